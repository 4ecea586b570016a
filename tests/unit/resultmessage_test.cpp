/*
 * Checks what ShowResultMessage does for each result code, using recording views that log every
 * view call as text. Codes that only report all follow one fixed path. They restore the cursor,
 * hide the progress window, set the green bar idle, zero the baud value, show at most one dialog,
 * then post the ended notice and return 0. Codes that ask a question instead return the queued
 * answer and post no notice. Both suites are driven by tables of codes and the exact dialog line
 * each one logs.
 */
#include "link/getinfo.h"
#include "link/resultcodes.h"
#include "tests/support/cases.h"
#include "tests/support/recordingviews.h"
#include "userdata/restoreuserdata.h"

#include <gtest/gtest.h>

namespace olk {
namespace {

using test::PrintTo;

struct MessageCase {
    int code;
    const char* dialog; // the recorded dialog, or null for none

    std::string Name() const { return std::to_string(code); }
};

class ResultMessageTest : public testing::TestWithParam<MessageCase> {};

// Each code hides the progress window, shows exactly its one dialog and then posts the notice.
TEST_P(ResultMessageTest, ShowsExactlyItsDialogThenPostsTheNotice)
{
    test::RecordingViews views;
    RestoreUserData operation("COM1", 0, views.Targets(), views.AsViews());
    operation.Prepare("/data/show.wrk"); // no such file: the name stays for the message
    // Running the loop and then clearing the log drops whatever Prepare queued, so the log
    // compared below holds only what ShowResultMessage caused.
    views.loop.RunPending();
    views.log.clear();

    EXPECT_EQ(operation.ShowResultMessage(ResultCode{GetParam().code}), 0);
    // The notice is posted to the loop, so running the loop is what brings "ended" into the log.
    views.loop.RunPending();

    // Every reporting code, with a dialog or without one, starts with these four view changes in
    // this order; a dialog, when there is one, comes between them and "ended".
    std::vector<std::string> expected{"cursor=arrow", "progress.hide", "greenBar=idle", "baudValue=0"};
    if (GetParam().dialog)
        expected.push_back(GetParam().dialog);
    expected.push_back("ended");
    EXPECT_EQ(views.log, expected);
}

// Codes 0, 14, 25, 43 and -1 show no dialog; each other code shows one, with its kind (Warning,
// Error or Information) written before the text.
INSTANTIATE_TEST_SUITE_P(
    Codes, ResultMessageTest,
    testing::Values(
        MessageCase{0, nullptr}, MessageCase{14, nullptr}, MessageCase{25, nullptr}, MessageCase{43, nullptr},
        MessageCase{-1, nullptr}, MessageCase{1, "dialog Warning: /data/show.wrk: cannot open this file"},
        MessageCase{4, "dialog Error: CheckSum file error.\nFile is corrupted or wrong file has been chosen !"},
        MessageCase{5, "dialog Error: Cannot initialize device!"},
        MessageCase{7, "dialog Error: Mixer not responding !"},
        MessageCase{9, "dialog Information: Transmission interrupted by user."},
        MessageCase{10, "dialog Error: Problems with communication or communication broken !\nControl the cable !"},
        MessageCase{12,
                    "dialog Error: Mixer revision not completed !\nProbably the file was wrong or the "
                    "trasmission has been lackfull !"},
        MessageCase{13,
                    "dialog Error: Communication lost !\nThe mixer has not confirmed the revision.\nControl "
                    "the cable, please!"},
        MessageCase{21,
                    "dialog Error: The User Data CheckSum returned by the mixer\n does not corrispond to the "
                    "CheckSum in the file!"},
        MessageCase{35, "dialog Information: The Backup process is done !"},
        MessageCase{37, "dialog Error: Fixture doesn't exist!"},
        MessageCase{39, "dialog Error: Insufficient space on desk !"},
        MessageCase{40, "dialog Information: Fixture removed !"},
        MessageCase{41,
                    "dialog Warning: Mixer returned error !  Fixture not removed ! \n\nProbably the fixture is "
                    "in patch."},
        MessageCase{42,
                    "dialog Warning: Unknown free memory space on desk!\nFirst try \"Refresh\" on Fixture "
                    "Manager."}));

struct QuestionCase {
    int code;
    int answer;
    const char* dialog;

    std::string Name() const { return std::to_string(code); }
};

class QuestionTest : public testing::TestWithParam<QuestionCase> {};

TEST_P(QuestionTest, ReturnsTheAnswerAndPostsNoNotice)
{
    test::RecordingViews views;
    GetInfo operation("COM1", 0, views.Targets(), views.AsViews());
    // The recording dialogs hand out queued answers, so the answer pushed here is what the
    // question dialog returns.
    views.dialogs.answers.push_back(GetParam().answer);

    EXPECT_EQ(operation.ShowResultMessage(ResultCode{GetParam().code}), GetParam().answer);
    views.loop.RunPending();

    // A question logs exactly one dialog, posts no notice and leaves the progress window hidden.
    EXPECT_EQ(views.Matching("dialog"), std::vector<std::string>{GetParam().dialog});
    EXPECT_EQ(views.endedNotices, 0);
    EXPECT_FALSE(views.progressVisible);
}

// Code 31 appears with both answers to show that the return value follows the user's choice, not
// the code.
INSTANTIATE_TEST_SUITE_P(
    Codes, QuestionTest,
    testing::Values(QuestionCase{31, kAnswerNo, "dialog Confirm: File already exist!\nOverwrite?"},
                    QuestionCase{31, kAnswerYes, "dialog Confirm: File already exist!\nOverwrite?"},
                    QuestionCase{36, kAnswerYes, "dialog Confirm: Would you Edit the description of the file ?"},
                    QuestionCase{38, kAnswerNo, "dialog Confirm: Fixture already exist: replace it ?"}));

} // namespace
} // namespace olk
