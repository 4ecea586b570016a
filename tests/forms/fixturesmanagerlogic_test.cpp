// The fixtures manager's logic without a toolkit: a recording form in place of the window's
// controls, and a main window and a window shell that record what they are asked.
#include "fixtures/fixturesmanagerlogic.h"

#include "tests/support/cases.h"
#include "tests/support/recordingdialogs.h"
#include "tests/support/recordingform.h"

#include <gtest/gtest.h>

namespace olk {
namespace {

using Bytes = std::vector<uint8_t>;
using Names = std::vector<std::string>;
using test::PrintTo;

// The manager's controls as its Designer file loads them.
test::RecordingForm::Controls FixturesManagerControls()
{
    test::RecordingForm::Controls controls;
    for (const char* name :
         {"ListFixtures", "NumberFixtures", "Free_mem", "ButtonHide", "ButtonRefresh", "MemoFixtureDescription"})
        controls[name] = {};
    for (const char* name : {"ButtonAdd", "ButtonRemove", "ButtonSave"})
        controls[name].enabled = false;
    return controls;
}

class RecordingWindow : public FixturesManagerShell {
public:
    void ShowInFront() override { shown = true; }
    void Hide() override { shown = false; }
    void SetWindowEnabled(bool value) override { enabled = value; }

    bool shown = false;
    bool enabled = true;
};

class RecordingHost : public FixturesHost {
public:
    void StartGetFixture(const std::string& name) override { calls.push_back("get " + name); }
    void StartRemoveFixture(const std::string& name) override { calls.push_back("remove " + name); }
    void SaveFixture() override { calls.push_back("save"); }
    void ChooseOperationAgain() override { calls.push_back("choose again"); }
    void BrowseForFixtureToAdd() override { calls.push_back("browse"); }
    void ShowMainWindow() override { calls.push_back("main window"); }
    bool OperationRunning() const override { return operationRunning; }

    std::vector<std::string> calls;
    bool operationRunning = false;
};

// A fixture of one record as a get leaves it: header and record, each byte its own position.
Bytes OneRecordFixture()
{
    Bytes fixture(512);
    for (std::size_t i = 0; i < fixture.size(); ++i)
        fixture[i] = static_cast<uint8_t>(i * 31);
    return fixture;
}

class FixturesManagerLogicTest : public testing::Test {
protected:
    void ListNames(const Names& names)
    {
        for (const std::string& name : names)
            logic.AddListedName(name);
    }

    // The user chooses the listed name at this place.
    void Choose(int index)
    {
        form.SelectItem("ListFixtures", index);
        logic.ListFixturesClick();
    }

    // The chosen name's get succeeds as the operation ends it.
    void Download(int index)
    {
        Choose(index);
        logic.HoldDownloadedFixture(OneRecordFixture());
        logic.AddDescriptionLine("Moving head");
        logic.SetRemoveAndSaveEnabled(true);
        logic.UnlockAfterOperation();
        host.calls.clear();
    }

    // Locked for an operation: nothing of a fixture shown or held.
    void ExpectLocked() const
    {
        EXPECT_FALSE(window.enabled);
        EXPECT_FALSE(form["ListFixtures"].enabled);
        EXPECT_EQ(form["MemoFixtureDescription"].text, "");
        EXPECT_FALSE(form["ButtonRemove"].enabled);
        EXPECT_FALSE(form["ButtonSave"].enabled);
        EXPECT_TRUE(logic.DownloadedFixture().empty());
        EXPECT_EQ(logic.DownloadedUnits(), 0);
    }

    test::RecordingForm form{FixturesManagerControls()};
    RecordingWindow window;
    RecordingHost host;
    test::RecordingDialogs dialogs;
    FixturesManagerLogic logic{form, window, host, dialogs};
};

// The list's order is a Windows list box's: by the characters the desk's bytes show as, letter
// case aside; a name goes before those it equals, and duplicates stay.
struct OrderCase {
    const char* name;
    Names added;
    Names listed;
};

class FixturesManagerOrder : public FixturesManagerLogicTest, public testing::WithParamInterface<OrderCase> {};

TEST_P(FixturesManagerOrder, ListsNamesInAListBoxsOrder)
{
    ListNames(GetParam().added);
    EXPECT_EQ(form["ListFixtures"].items, GetParam().listed);
}

INSTANTIATE_TEST_SUITE_P(
    , FixturesManagerOrder,
    testing::Values(OrderCase{"LetterCaseAside",
                              {"wash", "Spot", "beam", "Atom", "Spot"},
                              {"Atom", "beam", "Spot", "Spot", "wash"}},
                    OrderCase{"AShorterNameFirst", {"Spot 575", "Spot", "Spot 5"}, {"Spot", "Spot 5", "Spot 575"}},
                    OrderCase{"AnEqualNameBeforeThoseItEquals", {"spot", "SPOT", "Spot"}, {"Spot", "SPOT", "spot"}},
                    // An accented letter after every plain one, in either case; the euro sign
                    // and the S caron after the Latin-1 letters, as their characters stand.
                    OrderCase{"WindowsLettersByTheirCharacters",
                              {"\x80uro", "Zoom", "\xC9\x63lair", "\x8Aoko", "\xE9t\xE9", "Eco"},
                              {"Eco", "Zoom", "\xC9\x63lair", "\xE9t\xE9", "\x8Aoko", "\x80uro"}}),
    test::CaseName);

// Moved from the window's tests: the list box's exact search.
TEST_F(FixturesManagerLogicTest, ListHasNameMatchesWholeNamesInAnyLetterCase)
{
    ListNames({"Spot 575", "Caf\xE9"});
    const std::pair<std::string, bool> lookups[] = {
        {"Spot 575", true}, {"SPOT 575", true},   {"spot 575", true},   {"CAF\xC9", true},
        {"Spot", false},    {"Spot 5750", false}, {"Spot 575 ", false}, {"", false},
    };
    for (const auto& [name, listed] : lookups)
        EXPECT_EQ(logic.ListHasName(name), listed) << testing::PrintToString(name);
}

// Moved from the window's tests.
TEST_F(FixturesManagerLogicTest, HoldsTheDownloadedFixtureAsWholeUnitsUntilFreed)
{
    logic.HoldDownloadedFixture(OneRecordFixture());
    EXPECT_EQ(logic.DownloadedFixture(), OneRecordFixture());
    EXPECT_EQ(logic.DownloadedUnits(), 2);
    logic.FreeDownloadedFixture();
    EXPECT_TRUE(logic.DownloadedFixture().empty());
    EXPECT_EQ(logic.DownloadedUnits(), 0);
}

// The name chosen is the desk's bytes at the place chosen, wherever names arriving later put it.
TEST_F(FixturesManagerLogicTest, AChoiceLocksTheWindowThenAsksForTheDownloadOfTheNameChosen)
{
    ListNames({"wash", "Caf\xE9 \x80"});
    Download(1);
    ListNames({"Atom"});
    EXPECT_EQ(form["ListFixtures"].selected, 2);
    Choose(0);

    EXPECT_EQ(host.calls, Names({"get Atom"}));
    EXPECT_EQ(logic.SelectedFixtureName(), "Atom");
    ExpectLocked();

    logic.UnlockAfterOperation();
    EXPECT_TRUE(window.enabled);
    EXPECT_TRUE(form["ListFixtures"].enabled);
    EXPECT_EQ(form.focus, "ListFixtures");

    host.calls.clear();
    Choose(1);
    EXPECT_EQ(host.calls, Names({"get Caf\xE9 \x80"}));
}

TEST_F(FixturesManagerLogicTest, AChoiceWhileAnOperationRunsOrOfNothingIsIgnored)
{
    ListNames({"Spot", "Wash"});
    Download(0);
    host.operationRunning = true;
    Choose(1);
    host.operationRunning = false;
    Choose(-1);

    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(window.enabled);
    EXPECT_EQ(logic.SelectedFixtureName(), "Spot");
    EXPECT_EQ(logic.DownloadedFixture(), OneRecordFixture());
    EXPECT_TRUE(form["ButtonSave"].enabled);
}

// The description box holds every added text as a line of its own, an empty text too, until a
// lock empties it.
TEST_F(FixturesManagerLogicTest, EachDescriptionTextIsALineOfItsOwn)
{
    logic.AddDescriptionLine("");
    logic.AddDescriptionLine("Moving head");
    EXPECT_EQ(form["MemoFixtureDescription"].text, "\r\nMoving head\r\n");
    logic.LockForOperation();
    EXPECT_EQ(form["MemoFixtureDescription"].text, "");
}

TEST_F(FixturesManagerLogicTest, ARefreshEmptiesTheListAndItsCaptionsButKeepsTheFixture)
{
    ListNames({"Spot", "Wash"});
    Download(1);
    logic.SetNumberFixtures("2");
    logic.SetFreeMemoryCaption("1023 KB");
    logic.ClearList();

    EXPECT_TRUE(form["ListFixtures"].items.empty());
    EXPECT_EQ(form["ListFixtures"].selected, -1);
    EXPECT_EQ(form["NumberFixtures"].text, "");
    EXPECT_EQ(form["Free_mem"].text, "");
    EXPECT_FALSE(logic.ListHasName("Spot"));
    EXPECT_EQ(logic.DownloadedUnits(), 2);
    EXPECT_EQ(form["MemoFixtureDescription"].text, "Moving head\r\n");
}

// Delete asks only with a fixture held, and only Yes on a chosen name locks the window and asks
// for the removal.
struct RemoveCase {
    const char* name;
    bool downloaded;
    bool refreshedAfterDownload; // the list came again, so no name is chosen
    std::deque<int> answers;
    bool asks;
    bool removes;
};

class FixturesManagerRemoving : public FixturesManagerLogicTest, public testing::WithParamInterface<RemoveCase> {};

TEST_P(FixturesManagerRemoving, AsksThenRemovesOnlyWhatItShould)
{
    const RemoveCase& remove = GetParam();
    ListNames({"Spot", "Wash"});
    if (remove.downloaded) {
        Download(1);
    } else {
        Choose(1);
        logic.UnlockAfterOperation();
        logic.SetRemoveAndSaveEnabled(true);
        host.calls.clear();
    }
    if (remove.refreshedAfterDownload) {
        logic.ClearList();
        ListNames({"Spot", "Wash"});
    }
    dialogs.answers = remove.answers;
    logic.ButtonRemoveClick();

    EXPECT_EQ(dialogs.shown, remove.asks ? Names{"Confirm: Remove Fixture ?"} : Names{});
    if (remove.removes) {
        EXPECT_EQ(host.calls, Names({"remove Wash"}));
        ExpectLocked();
    } else {
        EXPECT_TRUE(host.calls.empty());
        EXPECT_TRUE(window.enabled);
        EXPECT_EQ(logic.DownloadedUnits(), remove.downloaded ? 2 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(, FixturesManagerRemoving,
                         testing::Values(RemoveCase{"NothingDownloaded", false, false, {kAnswerYes}, false, false},
                                         RemoveCase{"AnsweredNo", true, false, {kAnswerNo}, true, false},
                                         RemoveCase{"AnsweredYes", true, false, {kAnswerYes}, true, true},
                                         RemoveCase{"DialogClosedCountsAsYes", true, false, {0}, true, true},
                                         RemoveCase{
                                             "NoNameChosenAfterARefresh", true, true, {kAnswerYes}, true, false}),
                         test::CaseName);

// What each of the other buttons asks of the main window and of the window itself.
TEST_F(FixturesManagerLogicTest, TheOtherButtonsHandTheirWorkToTheMainWindow)
{
    struct ButtonCase {
        const char* name;
        void (FixturesManagerLogic::*click)();
        Names calls;
        bool addRequested;
        bool shown;
    };
    const ButtonCase buttons[] = {
        {"Add", &FixturesManagerLogic::ButtonAddClick, {"main window", "browse"}, true, true},
        {"Save", &FixturesManagerLogic::ButtonSaveClick, {"save"}, false, true},
        {"Refresh", &FixturesManagerLogic::ButtonRefreshClick, {"choose again"}, false, true},
        {"Hide", &FixturesManagerLogic::ButtonHideClick, {"main window"}, false, false},
    };
    for (const ButtonCase& button : buttons) {
        SCOPED_TRACE(button.name);
        logic.ClearAddRequest();
        logic.ShowWindow();
        host.calls.clear();
        (logic.*button.click)();
        EXPECT_EQ(host.calls, button.calls);
        EXPECT_EQ(logic.AddRequested(), button.addRequested);
        EXPECT_EQ(window.shown, button.shown);
    }
}

} // namespace
} // namespace olk
