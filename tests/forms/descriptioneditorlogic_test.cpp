// The description editor's logic without a toolkit: a recording form in place of the window's
// box and buttons, writing into a real .WRK file through an open handle as the backup hands it
// over.
#include "descriptions/descriptioneditorlogic.h"

#include "tests/support/cases.h"
#include "tests/support/datafiles.h"
#include "tests/support/linkenvironment.h"
#include "tests/support/recordingdialogs.h"
#include "tests/support/recordingform.h"
#include "userdata/datafile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

namespace olk {
namespace {

using Bytes = std::vector<uint8_t>;
using Texts = std::vector<std::string>;
using test::PrintTo;
using test::ReadFile;

const std::string kDeskDescription = "Rig 1\r\nfront";

class RecordingEditorWindow : public DescriptionEditorShell {
public:
    void Close(bool saved) override { closed = saved; }
    std::optional<bool> closed; // saved or not, once closed
};

// The editor as the backup leaves it before asking: filled with the desk's description and
// writing into the backup's open file.
class DescriptionEditorLogicTest : public testing::Test {
protected:
    DescriptionEditorLogicTest()
        : path(environment.Directory() + "/backup.wrk"),
          before(test::DataFile(1, kDeskDescription))
    {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(before.data()), static_cast<std::streamsize>(before.size()));
        handle = file::Open(path, file::OpenMode::ReadWrite);
        editor.SetFileHandle(handle);
        editor.SetText(kDeskDescription);
    }

    ~DescriptionEditorLogicTest() override { file::Close(handle); }

    static test::RecordingForm::Controls EditorControls()
    {
        test::RecordingForm::Controls controls;
        for (const char* name : {"RichEdit", "Clear", "Save", "Exit"})
            controls[name] = {};
        return controls;
    }

    // The user leaves the box holding this text.
    void Type(const std::string& text)
    {
        form["RichEdit"].text = text;
        editor.RichEditChange();
    }

    std::string DescriptionOnDisk() const { return datafile::Description(ReadFile(path).data()); }

    test::LinkEnvironment environment;
    std::string path;
    Bytes before;
    int handle = file::kNoHandle;
    test::RecordingForm form{EditorControls()};
    RecordingEditorWindow window;
    test::RecordingDialogs dialogs;
    std::vector<std::string> rereads;
    DescriptionEditorLogic editor{form, window, dialogs, [this] { rereads.push_back(DescriptionOnDisk()); }};
};

// Moved from the window's tests.
TEST(DescriptionEditor, AsksItsThreeQuestionsAndNothingElse)
{
    using Question = test::ButtonRecordingDialogs::Message;
    struct AskCase {
        int kind;
        std::vector<Question> shown;
        int answer; // the dialog's, passed on; none without a dialog
    };
    const AskCase cases[] = {
        {1, {{"Write file description?", DialogKind::Confirmation, DialogButtons::YesCancel}}, kAnswerOk},
        {2, {{"Exit without save?", DialogKind::Confirmation, DialogButtons::OkCancel}}, kAnswerOk},
        {3, {{"Exit without Edit?", DialogKind::Confirmation, DialogButtons::YesNo}}, kAnswerOk},
        {0, {}, 0},
        {4, {}, 0},
    };
    for (const AskCase& ask : cases) {
        SCOPED_TRACE(ask.kind);
        test::ButtonRecordingDialogs dialogs;
        test::RecordingForm form(test::RecordingForm::Controls{{"RichEdit", {}}});
        RecordingEditorWindow window;
        DescriptionEditorLogic editor(form, window, dialogs, {});
        EXPECT_EQ(editor.Ask(ask.kind), ask.answer);
        EXPECT_EQ(dialogs.shown, ask.shown);
    }
}

// How Save and Exit ask, close and write, with and without an edit.
struct LeaveCase {
    const char* name;
    bool edited; // " and back" typed at the end before leaving
    void (DescriptionEditorLogic::*leave)();
    int answer;
    const char* question; // null when none is asked
    std::optional<bool> closed;
    bool writes;
};

class DescriptionEditorLogicLeaving : public DescriptionEditorLogicTest,
                                      public testing::WithParamInterface<LeaveCase> {};

TEST_P(DescriptionEditorLogicLeaving, AsksClosesAndWritesAsTheAnswerSays)
{
    const LeaveCase& leave = GetParam();
    if (leave.edited)
        Type(kDeskDescription + " and back");
    dialogs.answers = {leave.answer};
    (editor.*leave.leave)();

    EXPECT_EQ(dialogs.shown, leave.question ? Texts{leave.question} : Texts{});
    EXPECT_EQ(window.closed, leave.closed);
    if (leave.writes)
        EXPECT_EQ(DescriptionOnDisk(), kDeskDescription + " and back");
    else
        EXPECT_EQ(ReadFile(path), before);
    // Leaving through Save has the owner reread the file, whether or not anything was written.
    EXPECT_EQ(rereads.size(), leave.closed == true ? 1u : 0u);
}

constexpr auto kSave = &DescriptionEditorLogic::SaveClick;
constexpr auto kExit = &DescriptionEditorLogic::ExitClick;

INSTANTIATE_TEST_SUITE_P(
    Ways, DescriptionEditorLogicLeaving,
    testing::Values(
        LeaveCase{"SaveUneditedYes", false, kSave, kAnswerYes, "Confirm: Exit without Edit?", true, false},
        LeaveCase{"SaveUneditedNo", false, kSave, kAnswerNo, "Confirm: Exit without Edit?", std::nullopt, false},
        LeaveCase{"SaveEditedYes", true, kSave, kAnswerYes, "Confirm: Write file description?", true, true},
        LeaveCase{"SaveEditedCancel", true, kSave, kAnswerCancel, "Confirm: Write file description?", std::nullopt,
                  false},
        LeaveCase{"ExitUnedited", false, kExit, kAnswerOk, nullptr, false, false},
        LeaveCase{"ExitEditedOk", true, kExit, kAnswerOk, "Confirm: Exit without save?", false, false},
        LeaveCase{"ExitEditedCancel", true, kExit, kAnswerCancel, "Confirm: Exit without save?", std::nullopt, false}),
    test::CaseName);

// Clear empties the box and counts as an edit even when the box was empty; the box has the focus.
TEST_F(DescriptionEditorLogicTest, ClearIsAnEditAndSavingItWritesOneNul)
{
    editor.SetText("");
    editor.ClearClick();
    EXPECT_EQ(form["RichEdit"].text, "");
    EXPECT_EQ(form.focus, "RichEdit");
    dialogs.answers = {kAnswerYes};
    editor.SaveClick();

    EXPECT_EQ(dialogs.shown, Texts{"Confirm: Write file description?"});
    Bytes expected = before;
    expected[datafile::kDescriptionOffset] = 0;
    EXPECT_EQ(ReadFile(path), expected);
    EXPECT_EQ(rereads, Texts{""});
}

// The box keeps what the field keeps whole, a line break taking two bytes, refusing the
// characters put in last; filling it by program is held to the same limit and is no edit.
struct LimitCase {
    const char* name;
    std::string text;
    std::string kept;
    std::string stored; // without the breaks at the end
};

std::string Lines(int count, const std::string& last)
{
    std::string text;
    for (int line = 0; line < count; ++line)
        text += "x\r\n";
    return text + last;
}

class DescriptionEditorLogicLimit : public DescriptionEditorLogicTest, public testing::WithParamInterface<LimitCase> {};

TEST_P(DescriptionEditorLogicLimit, KeepsWhatTheFieldKeepsWholeAndStoresItSo)
{
    editor.SetText(GetParam().text);
    EXPECT_EQ(form["RichEdit"].text, GetParam().kept);
    dialogs.answers = {kAnswerNo};
    editor.SaveClick();
    EXPECT_EQ(dialogs.shown, Texts{"Confirm: Exit without Edit?"});

    Type(GetParam().text);
    EXPECT_EQ(form["RichEdit"].text, GetParam().kept);
    dialogs.answers = {kAnswerYes};
    editor.SaveClick();
    EXPECT_EQ(DescriptionOnDisk(), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(
    , DescriptionEditorLogicLimit,
    testing::Values(LimitCase{"Fits", std::string(127, 'a'), std::string(127, 'a'), std::string(127, 'a')},
                    LimitCase{"OneByteOver", std::string(128, 'c'), std::string(127, 'c'), std::string(127, 'c')},
                    LimitCase{"BreaksAtTheEndAreNotStored", Lines(64, ""), Lines(43, ""), Lines(42, "x")},
                    LimitCase{"TheCharactersAfterTheLastBreak", Lines(42, "xyz"), Lines(42, "x"), Lines(42, "x")}),
    test::CaseName);

} // namespace
} // namespace olk
