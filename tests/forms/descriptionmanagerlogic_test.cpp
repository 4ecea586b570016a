// The description manager's logic without a toolkit: a recording form in place of the window's
// controls and a file list that lists what a test says, on real .WRK and .FXT files in a private
// directory.
#include "descriptions/descriptionmanagerlogic.h"

#include "link/dialogmessage.h"
#include "tests/support/cases.h"
#include "tests/support/datafiles.h"
#include "tests/support/linkenvironment.h"
#include "tests/support/recordingdialogs.h"
#include "tests/support/recordingform.h"
#include "userdata/datafile.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace olk {
namespace {

using test::Bytes;
using test::DataFile;
using test::PrintTo;
using test::ReadFile;
using test::WriteFile;
using Texts = std::vector<std::string>;

// The questions as the recording dialogs log them, with a "Confirm: " prefix. Save is asked before
// leaving a file with an edit, Overwrite before writing the field.
const std::string kSaveQuestion = "Confirm: Save description?";
const std::string kOverwriteQuestion = "Confirm: Overwrite file description?";
// The model line InfoMixer shows for any file the box shows; it stays empty otherwise.
const std::string kKorvan1Line = "    Korvan 1     Rel. 2.10";
// A two-line description with its break as "\r\n", followed by the same text edited.
const std::string kRig = "Rig 1\r\nfront";
const std::string kEditedRig = "Rig 1\r\nfront and back";

// The controls the logic reads and writes. Save and DiscardEdits start disabled, since nothing is
// pending before a file is edited.
test::RecordingForm::Controls ManagerControls()
{
    test::RecordingForm::Controls controls;
    for (const char* name : {"RichEdit", "InfoMixer", "FilterComboBox", "Clear", "Close"})
        controls[name] = {};
    for (const char* name : {"Save", "DiscardEdits"})
        controls[name].enabled = false;
    return controls;
}

// The file list and the window as the logic asks for them.
class RecordingManagerWindow : public DescriptionManagerShell {
public:
    // An empty chosen path stands for nothing chosen in the list.
    std::string ChosenFile() const override { return chosen; }
    bool ListsFile(const std::string& path) const override
    {
        return std::find(listed.begin(), listed.end(), path) != listed.end();
    }
    // Only a listed path can be chosen and any other clears the choice, as a list box cannot
    // select what it does not list. The moved-directory test relies on this.
    void ChooseFile(const std::string& path) override { chosen = ListsFile(path) ? path : std::string(); }
    void SetFileMask(const std::string& value) override { mask = value; }
    void SetBoxActive(bool active) override { boxActive = active; }
    void Hide() override { hidden = true; }

    Texts listed;
    std::string chosen;
    std::string mask;
    // Starts true, so the test sees Open and the first fill turn the box off.
    bool boxActive = true;
    bool hidden = false;
};

class DescriptionManagerLogicTest : public testing::Test {
protected:
    DescriptionManagerLogicTest()
    {
        // Five files cover the cases: a .WRK with a description, one with no records, a short and
        // a long fixture text, and a .WRK one byte short that breaks the length rule. gone.WRK is
        // never written.
        Write("rig.WRK", DataFile(1, kRig));
        Write("empty.WRK", DataFile(0));
        Write("spot.FXT", test::FixtureTextFile(15, "Moving head 575"));
        Write("long.FXT", test::FixtureTextFile(300, std::string(300, 'q')));
        Bytes broken = DataFile(1, "never shown");
        broken.pop_back();
        Write("bad.WRK", broken);
        for (const char* name : {"rig.WRK", "empty.WRK", "spot.FXT", "long.FXT", "bad.WRK"})
            window.listed.push_back(Path(name));
        manager.Open();
        // The first fill comes with nothing chosen, so nothing is shown until a test chooses a
        // file.
        manager.FileListBoxChange(); // the list's first fill
    }

    std::string Path(const char* name) const { return environment.Directory() + "/" + name; }
    void Write(const char* name, const Bytes& bytes) const { WriteFile(Path(name), bytes); }
    std::string DescriptionOnDisk(const char* name) const { return datafile::Description(ReadFile(Path(name)).data()); }

    // The user chooses the file in the list.
    void Choose(const char* name)
    {
        // The choice is set before the change fires, the order in which the list reports a click.
        window.chosen = Path(name);
        manager.FileListBoxChange();
    }

    // The user leaves the box holding this text.
    void Type(const std::string& text)
    {
        form["RichEdit"].text = text;
        manager.RichEditChange();
    }

    // Save and Discard Edits always go on and off together.
    bool Pending() const
    {
        // Checked on every call, so any test that reads Pending also proves the two buttons move
        // together.
        EXPECT_EQ(form["Save"].enabled, form["DiscardEdits"].enabled);
        return form["Save"].enabled;
    }

    test::LinkEnvironment environment;
    test::RecordingForm form{ManagerControls()};
    RecordingManagerWindow window;
    test::RecordingDialogs dialogs;
    DescriptionManagerLogic manager{form, window, dialogs};
};

TEST_F(DescriptionManagerLogicTest, OpensWithItsFiltersAndShowsNothingOnTheFirstFill)
{
    EXPECT_EQ(
        form["FilterComboBox"].items,
        Texts({"Work and Fixture files (*.WRK *.FXT)", "Work files (*.WRK)", "Fixture files (*.FXT)", "All (*.*)"}));
    // Opening selects the first filter and sets the combined mask; each later selection changes
    // the mask to that filter's patterns.
    EXPECT_EQ(form["FilterComboBox"].selected, 0);
    EXPECT_EQ(window.mask, "*.WRK;*.FXT");
    EXPECT_FALSE(window.boxActive);
    EXPECT_FALSE(Pending());
    EXPECT_EQ(manager.ShownFileName(), "");

    // The last entry goes back to index 0 to prove the combined mask is restored, not left at
    // "*.*".
    const std::pair<int, const char*> filters[] = {{1, "*.WRK"}, {2, "*.FXT"}, {3, "*.*"}, {0, "*.WRK;*.FXT"}};
    for (const auto& [index, mask] : filters) {
        form.SelectItem("FilterComboBox", index);
        manager.FilterComboBoxChange();
        EXPECT_EQ(window.mask, mask);
    }
}

// What a chosen file shows: a .WRK file's description to edit, a .FXT file's text read-only and
// whole, beyond what a description holds; nothing in an inactive box for a file that breaks the
// length rule or that no longer exists.
struct ShowCase {
    const char* name;
    const char* file;
    // Whether the box is active and the model line shown; readOnly is only checked when it is.
    bool shown;
    std::string text;
    bool readOnly;
};

class DescriptionManagerLogicShowing : public DescriptionManagerLogicTest,
                                       public testing::WithParamInterface<ShowCase> {};

TEST_P(DescriptionManagerLogicShowing, ShowsTheModelLineAndTheTextOfTheChosenFile)
{
    const ShowCase& expected = GetParam();
    Choose(expected.file);
    EXPECT_EQ(manager.ShownFileName(), Path(expected.file));
    EXPECT_EQ(window.boxActive, expected.shown);
    EXPECT_EQ(form["InfoMixer"].text, expected.shown ? kKorvan1Line : "");
    // For a file that is not shown, the box stays empty and nothing is pending.
    EXPECT_EQ(form["RichEdit"].text, expected.text);
    if (expected.shown) {
        EXPECT_EQ(form["RichEdit"].readOnly, expected.readOnly);
    }
    EXPECT_FALSE(Pending());
}

INSTANTIATE_TEST_SUITE_P(Files, DescriptionManagerLogicShowing,
                         testing::Values(ShowCase{"Work", "rig.WRK", true, kRig, false},
                                         ShowCase{"Fixture", "spot.FXT", true, "Moving head 575", true},
                                         ShowCase{"LongFixtureText", "long.FXT", true, std::string(253, 'q'), true},
                                         ShowCase{"BreakingTheLengthRule", "bad.WRK", false, "", false},
                                         ShowCase{"Missing", "gone.WRK", false, "", false}),
                         test::CaseName);

// Clear empties the box as an edit; on a fixture, or with no file shown, it does nothing.
TEST_F(DescriptionManagerLogicTest, ClearIsAnEditOnlyOfAWorkFilesDescription)
{
    // A fixture is read-only and a broken file is not shown, so Clear does nothing on either; only
    // on empty.WRK does it make an edit and take the focus.
    const std::pair<const char*, bool> files[] = {{"spot.FXT", false}, {"bad.WRK", false}, {"empty.WRK", true}};
    for (const auto& [file, clears] : files) {
        SCOPED_TRACE(file);
        Choose(file);
        // The focus is cleared each round, so only this round's Clear can set it.
        form.focus.clear();
        manager.ClearClick();
        EXPECT_EQ(Pending(), clears);
        EXPECT_EQ(form.focus, clears ? "RichEdit" : "");
    }
}

TEST_F(DescriptionManagerLogicTest, SaveAsksThenWritesTheFieldAndTheEditIsSettled)
{
    Choose("rig.WRK");
    Type(kEditedRig);
    // Cancel on the overwrite question leaves the disk unchanged and the edit pending, so Save can
    // be tried again.
    dialogs.answers = {kAnswerCancel};
    manager.SaveClick();
    EXPECT_EQ(DescriptionOnDisk("rig.WRK"), kRig);
    EXPECT_TRUE(Pending());

    dialogs.answers = {kAnswerYes};
    manager.SaveClick();
    // Both attempts asked only the overwrite question, never the save question; Yes writes the
    // field and clears the pending state.
    EXPECT_EQ(dialogs.shown, Texts({kOverwriteQuestion, kOverwriteQuestion}));
    EXPECT_EQ(DescriptionOnDisk("rig.WRK"), kEditedRig);
    EXPECT_FALSE(Pending());
}

// Choosing another file with an edit pending asks first; Cancel keeps the edited file shown and
// chosen, Yes stores the edit before the next file shows.
struct SelectCase {
    const char* name;
    int answer;
    // Whether rig.WRK holds the edit afterwards; chosenAfter is the file chosen and shown once the
    // answer is taken.
    bool written;
    const char* chosenAfter;
};

class DescriptionManagerLogicSelectingWithAnEdit : public DescriptionManagerLogicTest,
                                                   public testing::WithParamInterface<SelectCase> {};

TEST_P(DescriptionManagerLogicSelectingWithAnEdit, AsksWhetherToSaveTheFileBeingEdited)
{
    const SelectCase& expected = GetParam();
    Choose("rig.WRK");
    Type(kEditedRig);
    dialogs.answers = {expected.answer};
    // Choosing another file while the edit is pending asks the save question before the new file
    // shows.
    Choose("empty.WRK");

    EXPECT_EQ(dialogs.shown, Texts{kSaveQuestion});
    EXPECT_EQ(window.chosen, Path(expected.chosenAfter));
    EXPECT_EQ(manager.ShownFileName(), Path(expected.chosenAfter));
    // Only Cancel keeps the edit pending; No drops it, and Yes stores it here with the save
    // question alone.
    EXPECT_EQ(Pending(), expected.answer == kAnswerCancel);
    EXPECT_EQ(DescriptionOnDisk("rig.WRK"), expected.written ? kEditedRig : kRig);
}

INSTANTIATE_TEST_SUITE_P(Answers, DescriptionManagerLogicSelectingWithAnEdit,
                         testing::Values(SelectCase{"Cancel", kAnswerCancel, false, "rig.WRK"},
                                         SelectCase{"No", kAnswerNo, false, "empty.WRK"},
                                         SelectCase{"Yes", kAnswerYes, true, "empty.WRK"}),
                         test::CaseName);

// After a move to another directory the edited file is no longer listed: while the question is
// asked nothing is chosen, and Cancel leaves it so, the edited file still shown.
TEST_F(DescriptionManagerLogicTest, AMoveAwayFromTheEditedFileLeavesTheListWhereTheUserMovedIt)
{
    Choose("rig.WRK");
    Type(kEditedRig);
    // A directory move: the list now holds another file and nothing is chosen, as the list stands
    // after the move.
    window.listed = {Path("elsewhere.WRK")};
    window.chosen.clear();
    dialogs.answers = {kAnswerCancel};
    // Cancel would bring the edited file back as chosen, but it is not listed, so ChooseFile
    // leaves the choice empty.
    manager.FileListBoxChange();

    EXPECT_EQ(dialogs.shown, Texts{kSaveQuestion});
    EXPECT_EQ(window.chosen, "");
    EXPECT_EQ(manager.ShownFileName(), Path("rig.WRK"));
    EXPECT_TRUE(Pending());
}

TEST_F(DescriptionManagerLogicTest, HideAsksAboutPendingEditsAndKeepsThemOnNo)
{
    struct HideCase {
        std::deque<int> answers;
        Texts asked;
        bool hidden;
        bool pending;
        bool written;
    };
    const HideCase cases[] = {
        {{}, {}, true, false, false}, // nothing pending
        {{kAnswerNo}, {kSaveQuestion}, true, true, false},
        {{kAnswerCancel}, {kSaveQuestion}, false, true, false},
        {{kAnswerYes, kAnswerYes}, {kSaveQuestion, kOverwriteQuestion}, true, false, true},
        // Declining the overwrite still settles the edit.
        {{kAnswerYes, kAnswerCancel}, {kSaveQuestion, kOverwriteQuestion}, true, false, false},
    };
    for (const HideCase& hide : cases) {
        SCOPED_TRACE(testing::PrintToString(hide.asked));
        // Each round restores rig.WRK on disk, so an earlier round's write does not show.
        Write("rig.WRK", DataFile(1, kRig));
        window.chosen.clear();
        // Firing a change with nothing chosen and No ready drops, unwritten, any edit a previous
        // round left pending, so each round starts with nothing pending.
        dialogs.answers = {kAnswerNo};
        manager.FileListBoxChange();
        Choose("rig.WRK");
        // Only the cases that ask something get an edit typed; the first hides with nothing
        // pending.
        if (!hide.asked.empty())
            Type(kEditedRig);
        // Earlier questions are cleared, so only the hide's own questions are compared.
        dialogs.shown.clear();
        dialogs.answers = hide.answers;
        window.hidden = false;
        manager.HideButtonClick();
        EXPECT_EQ(dialogs.shown, hide.asked);
        EXPECT_EQ(window.hidden, hide.hidden);
        EXPECT_EQ(Pending(), hide.pending);
        EXPECT_EQ(DescriptionOnDisk("rig.WRK"), hide.written ? kEditedRig : kRig);
    }
}

// Moved from the window's tests.
TEST(DescriptionManager, AsksItsThreeMessagesAndNothingElse)
{
    using Message = test::ButtonRecordingDialogs::Message;
    // Kinds 1 to 3 show one dialog each and return its answer, Ok from these dialogs; 0 and 4 show
    // nothing and return 0.
    const std::pair<int, std::vector<Message>> cases[] = {
        {1, {{"Overwrite file description?", DialogKind::Confirmation, DialogButtons::YesCancel}}},
        {2, {{"File is write protected !", DialogKind::Error, DialogButtons::Ok}}},
        {3, {{"Save description?", DialogKind::Confirmation, DialogButtons::YesNoCancel}}},
        {0, {}},
        {4, {}},
    };
    for (const auto& [kind, shown] : cases) {
        SCOPED_TRACE(kind);
        test::ButtonRecordingDialogs dialogs;
        test::RecordingForm form(ManagerControls());
        RecordingManagerWindow window;
        DescriptionManagerLogic manager(form, window, dialogs);
        EXPECT_EQ(manager.Ask(kind), shown.empty() ? 0 : kAnswerOk);
        EXPECT_EQ(dialogs.shown, shown);
    }
    // The YesNoCancel buttons in order, with their captions including accelerator marks.
    const std::vector<DialogButton> buttons = ButtonsOf(DialogButtons::YesNoCancel);
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(std::string(buttons[0].caption) + buttons[1].caption + buttons[2].caption, "&Yes&NoCancel");
    // Packing the three answers as digits, 672 reads as Yes 6, No 7, Cancel 2, given that each
    // answer is a single digit.
    EXPECT_EQ(buttons[0].answer * 100 + buttons[1].answer * 10 + buttons[2].answer, 672);
}

} // namespace
} // namespace olk
