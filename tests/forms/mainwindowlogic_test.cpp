// The main window's logic without a toolkit: a recording form in place of the window's controls,
// real operation threads, and the desk simulator on COM1 where a desk must answer.
#include "forms/mainwindowlogic.h"

#include "desk/desksimulator.h"
#include "shell/userguide.h"
#include "tests/support/cases.h"
#include "tests/support/deskoncom1.h"
#include "tests/support/hexfiles.h"
#include "tests/support/recordingfixtures.h"
#include "tests/support/recordingform.h"
#include "tests/support/recordingviews.h"
#include "tests/support/scriptedfiles.h"
#include "tests/support/settled.h"
#include "tests/support/testimages.h"
#include "tests/support/wirebytes.h"
#include "userdata/datafile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

namespace olk {
namespace {

using Bytes = std::vector<uint8_t>;
using test::PrintTo;

// Sixteen underscores: the mixer name box's text while no desk is on view. It is set at load and
// put back by an operation choice and by most operation ends.
const char* const kNoMixerName = "________________";
// The default names of the send and receive boxes. Start treats them as no file chosen, whatever
// their letter case.
const char* const kFirmwareSendName = "Send Firmware File to Mixer.HEX";
const char* const kReceiveName = "Receive File From Mixer and Backup.WRK";
// The warning Start shows when the box it needs still holds nothing or a default name.
const char* const kSelectFile = "Warning: Select the file, please !";

// The main window's controls as its Designer file loads them.
test::RecordingForm::Controls MainWindowControls()
{
    // Each listed control takes the recording form's default state; the lines below set the
    // exceptions.
    test::RecordingForm::Controls controls;
    for (const char* name : {"ButtonInfo", "ButtonFixture", "ListaCOM", "ListaBaudRate", "DescriptionReceive",
                             "SendFileEdit", "BrowseSend", "DescriptionSend", "InfoSendFile", "MixerName", "Release",
                             "BaudValue", "Start", "ManageDescription", "Bye", "Always", "Never", "DefaultDirectory1"})
        controls[name] = {};
    controls["ScegliProtocollo"].items = {"&Firmware Revision", "&Backup User Data", "&Restore User Data", "Fi&xtures"};
    // The backup-before-restore box starts checked, and the receive box and its browse button
    // start disabled, as Firmware Revision, the choice at open, leaves them.
    controls["AlwaysBackup"].checked = true;
    controls["ReceiveFileEdit"].enabled = false;
    controls["BrowseReceive"].enabled = false;
    controls["MixerName"].text = kNoMixerName;
    // The baud box reads 0 at load, and every operation end in OperationEndTest leaves it so.
    controls["BaudValue"].text = "0";
    return controls;
}

// The window's own life as the logic asks for it; the end-of-operation notice is handled by the
// recording views' loop, which it then stops.
class RecordingShell : public MainWindowShell {
public:
    explicit RecordingShell(test::RecordingViews& views) : views_(views) {}

    void Repaint() override {}
    // The end notice is posted to the views' loop rather than handled at once, so OperationEnded
    // runs on a later turn of the loop, as a window message would. Quit then stops the loop so
    // RunUntilEnded can return.
    void PostOperationEnded() override
    {
        views_.loop.Post([this] {
            // Only valid once Open has set the logic pointer; an operation that ends before that
            // would dereference null.
            logic->OperationEnded();
            views_.loop.Quit();
        });
    }
    // These record into the views' log, where tests count them with Matching.
    void ShowMainWindow() override { views_.Record("shell.showMainWindow"); }
    void Close() override { closed = true; }
    void CloseModalWindow() override { views_.Record("shell.closeModalWindow"); }
    void ShowUserGuide(const std::string& file) override { guide = file; }
    void FreeDescriptionManager() override { views_.Record("shell.freeDescriptionManager"); }
    void PrepareDescriptionEditor(int, const std::string&) override { views_.Record("editor.prepare"); }
    void ShowDescriptionEditor() override { views_.Record("editor.show"); }
    void FreeDescriptionEditor() override { views_.Record("editor.free"); }

    // Set by the test fixture right after the logic is constructed and before its Open, since the
    // posted end handler calls through it.
    MainWindowLogic* logic = nullptr;
    bool closed = false;
    std::string guide;

private:
    test::RecordingViews& views_;
};

// Stands in for the fixtures manager: its list is a recording fixtures view, and the held fixture
// and the chosen name are plain fields a test sets.
class RecordingPanel : public FixturesPanel {
public:
    explicit RecordingPanel(test::RecordingViews& views) : list(views) {}

    FixturesView& View() override { return list; }
    void Show() override { shown = true; }
    void Hide() override { shown = false; }
    void UnlockAfterOperation() override { ++unlocks; }
    bool AddRequested() const override { return addRequested; }
    void ClearAddRequest() override { addRequested = false; }
    // Counts whole records only: the fixture's size divided by datafile::kRecordSize, any
    // remainder dropped.
    int32_t DownloadedUnits() const override { return static_cast<int32_t>(fixture.size() / datafile::kRecordSize); }
    const std::vector<uint8_t>& DownloadedFixture() const override { return fixture; }
    const std::string& SelectedFixtureName() const override { return name; }

    test::RecordingFixtures list;
    bool shown = false;
    // Counts UnlockAfterOperation calls, one per fixture get or removal that ends.
    int unlocks = 0;
    // Set by a test to stand for the manager's Add having been pressed; BrowseForFixtureToAdd
    // reads it and may clear it.
    bool addRequested = false;
    std::vector<uint8_t> fixture;
    std::string name;
};

class MainWindowLogicTest : public testing::Test, public test::DeskOnCom1 {
protected:
    // Every COM name is listed unprobed unless a test says otherwise; without a desk started, each
    // leads nowhere and an operation ends at once on the port it cannot open.
    void Open(const std::vector<std::string>& arguments = {}, bool f12 = true)
    {
        logic = std::make_unique<MainWindowLogic>(
            MainWindowParts{form, shell, panel, files, views.Targets().greenBar, views.AsViews(), ProgramDirectory()});
        // Must come before Open, since Open can already start an operation, such as the list
        // request for a .fxt argument, whose end is posted back through this pointer.
        shell.logic = logic.get();
        logic->Open(f12, arguments);
    }

    // Where the program is taken to run from: the user guide is looked for from there.
    std::string ProgramDirectory() const { return environment.Directory() + "/bin"; }

    // Runs the user-interface loop until no operation is left, chained ones included.
    bool Settle()
    {
        // An operation's end may start another, such as a restore after its backup or a new list
        // after a removal, so the loop runs until none is current. A false from RunUntilEnded
        // stops the wait and is returned for ASSERT_TRUE to catch.
        while (logic->CurrentOperation())
            if (!views.RunUntilEnded())
                return false;
        return true;
    }

    // The current operation's class name, or empty while none runs.
    std::string Running() const { return logic->CurrentOperation() ? logic->CurrentOperation()->ClassName() : ""; }

    std::string File(const std::string& name, const Bytes& image) const
    {
        // The file is written under the environment's directory and its full path is returned for
        // the boxes.
        std::string path = PathOf(name);
        test::WriteFile(path, image);
        return path;
    }

    test::RecordingViews views;
    test::RecordingForm form{MainWindowControls()};
    RecordingShell shell{views};
    RecordingPanel panel{views};
    test::ScriptedFiles files;
    std::unique_ptr<MainWindowLogic> logic;
};

TEST_F(MainWindowLogicTest, OpensWithTheFirstPortAutoBaudFirmwareRevisionAndTheDefaultNames)
{
    Open();
    // With F12 held, all eight COM names are listed without probing any.
    EXPECT_EQ(form["ListaCOM"].items,
              (std::vector<std::string>{"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8"}));
    EXPECT_EQ(form["ListaCOM"].selected, 0);
    EXPECT_EQ(form["ListaBaudRate"].items.size(), 8u);
    // Auto, listed with leading spaces, is the selected baud rate.
    EXPECT_EQ(form.ItemText("ListaBaudRate", form.SelectedItem("ListaBaudRate")), "   Auto");
    EXPECT_EQ(logic->ChosenOperation(), MainWindowLogic::kFirmwareRevision);
    EXPECT_EQ(form["SendFileEdit"].text, kFirmwareSendName);
    EXPECT_EQ(form["ReceiveFileEdit"].text, kReceiveName);
    EXPECT_TRUE(form["SendFileEdit"].enabled);
    EXPECT_FALSE(form["ReceiveFileEdit"].enabled);
    // The open dialog starts on the send box's default name.
    EXPECT_EQ(logic->OpenDialog().fileName, kFirmwareSendName);
    EXPECT_EQ(logic->CurrentOperation(), nullptr);
    // Nothing is probed with F12 held, so no warning about missing devices appears.
    EXPECT_TRUE(views.dialogs.shown.empty());
    EXPECT_FALSE(panel.shown);
}

struct PortListCase {
    const char* name;
    bool f12;
    const char* deskOn; // the COM name the desk answers on, or null for none
    std::vector<std::string> listed;
    std::vector<std::string> shown;
};

class PortListTest : public MainWindowLogicTest, public testing::WithParamInterface<PortListCase> {};

TEST_P(PortListTest, ListsThePortsThatOpenOrAllWhileF12IsHeld)
{
    if (GetParam().deskOn) {
        // Only the mapped COM name leads to the simulator's device, so it is the only one that
        // opens when probed.
        StartDesk();
        environment.MapPorts({{GetParam().deskOn, desk->DevicePath()}});
    }
    Open({}, GetParam().f12);
    EXPECT_EQ(form["ListaCOM"].items, GetParam().listed);
    // With nothing listed, no item is selected and the selection is -1.
    EXPECT_EQ(form["ListaCOM"].selected, GetParam().listed.empty() ? -1 : 0);
    EXPECT_EQ(views.dialogs.shown, GetParam().shown);
}

// Without F12, only ports that open are listed: COM3 alone when the desk answers there. With none,
// the list is empty and the warning shows once.
INSTANTIATE_TEST_SUITE_P(
    Starts, PortListTest,
    testing::Values(PortListCase{"F12HeldWithoutDevices",
                                 true,
                                 nullptr,
                                 {"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8"},
                                 {}},
                    PortListCase{"OneThatOpens", false, "COM3", {"COM3"}, {}},
                    PortListCase{
                        "NoneThatOpens",
                        false,
                        nullptr,
                        {},
                        {"Warning: No Serial device available !\nPlese, check if any other program is using it !!\n"
                         "Check if any other instance of this program is running !!!"}}),
    test::CaseName);

// The backup-before-restore policy: as stored at start-up, then after clicks on its menu items.
// It reaches a restore only through the box.
struct PolicyCase {
    const char* name;
    // The value written to the settings before Open reads it.
    const char* stored;
    std::vector<const char*> clicks; // "Always" or "Never", in order
    // The backup box's checked and enabled state, then the check marks of the Always and Never
    // menu items.
    bool boxChecked;
    bool boxEnabled;
    bool always;
    bool never;
    const char* storedAfter;
};

class PolicyTest : public MainWindowLogicTest, public testing::WithParamInterface<PolicyCase> {};

TEST_P(PolicyTest, SetsTheBoxTheMenuAndTheStoredValue)
{
    const PolicyCase& policy = GetParam();
    // Written for the current user before Open, which reads the policy at start-up.
    SettingsStore::ForCurrentUser().Write("", kBackupSetting, policy.stored);
    Open();
    // Restore is chosen so that the receive box follows the backup box, checked at the end of the
    // test.
    logic->SelectOperation(MainWindowLogic::kRestoreUserData);
    for (const std::string click : policy.clicks)
        click == "Always" ? logic->AlwaysClick() : logic->NeverClick();

    EXPECT_EQ(form["AlwaysBackup"].checked, policy.boxChecked);
    EXPECT_EQ(form["AlwaysBackup"].enabled, policy.boxEnabled);
    EXPECT_EQ(form["Always"].checked, policy.always);
    EXPECT_EQ(form["Never"].checked, policy.never);
    // Read back with a limit of 16, to show what the clicks stored or that start-up left the
    // stored value alone.
    EXPECT_EQ(SettingsStore::ForCurrentUser().Read("", kBackupSetting, 16), policy.storedAfter);
    EXPECT_EQ(form["ReceiveFileEdit"].enabled, policy.boxChecked);
}

// A stored A checks and locks the box with Always marked; N unchecks and locks it with Never
// marked; any other value, AN included, leaves the box checked and free with neither item marked.
// A click on the unmarked item fixes that policy. A second click on a marked item stores ? again
// and frees the box, which keeps the check the first click gave it.
INSTANTIATE_TEST_SUITE_P(
    Policies, PolicyTest,
    testing::Values(PolicyCase{"Always", "A", {}, true, false, true, false, "A"},
                    PolicyCase{"Never", "N", {}, false, false, false, true, "N"},
                    PolicyCase{"NoFixedPolicy", "?", {}, true, true, false, false, "?"},
                    PolicyCase{"Unknown", "x", {}, true, true, false, false, "x"},
                    // Two characters do not fit the reader's two bytes with the terminator.
                    PolicyCase{"TooLong", "AN", {}, true, true, false, false, "AN"},
                    PolicyCase{"NeverWhileAlways", "A", {"Never"}, false, false, false, true, "N"},
                    PolicyCase{"AlwaysTwiceAfterNever", "N", {"Always", "Always"}, true, true, false, false, "?"},
                    PolicyCase{"NeverTwice", "?", {"Never", "Never"}, false, true, false, false, "?"}),
    test::CaseName);

// What choosing an operation does to the boxes, the names, the dialogs and the fixtures manager.
struct ChoiceCase {
    int item;
    bool sendEnabled;
    bool receiveEnabled;
    const char* sendName;
    // The filter index the open dialog takes for the choice; saveFilter is the same for the save
    // dialog.
    int openFilter;
    const char* openTitle;
    int saveFilter;
    const char* saveExtension;
    bool fixturesShown;

    std::string Name() const { return std::to_string(item); }
};

class OperationChoiceTest : public MainWindowLogicTest, public testing::WithParamInterface<ChoiceCase> {};

TEST_P(OperationChoiceTest, SetsTheBoxesNamesDialogsAndFixturesWindow)
{
    Open();
    // A typed send file and a padded desk name are set first, to show that the choice replaces
    // both.
    form["SendFileEdit"].text = "/shows/user typed.hex";
    form["MixerName"].text = "    Korvan 1  ";
    logic->SelectOperation(GetParam().item);

    EXPECT_EQ(form["SendFileEdit"].enabled, GetParam().sendEnabled);
    EXPECT_EQ(form["BrowseSend"].enabled, GetParam().sendEnabled);
    EXPECT_EQ(form["ReceiveFileEdit"].enabled, GetParam().receiveEnabled);
    EXPECT_EQ(form["BrowseReceive"].enabled, GetParam().receiveEnabled);
    EXPECT_EQ(form["SendFileEdit"].text, GetParam().sendName); // the typed file is replaced
    EXPECT_EQ(form["ReceiveFileEdit"].text, kReceiveName);
    EXPECT_EQ(logic->OpenDialog().fileName, GetParam().sendName);
    EXPECT_EQ(logic->OpenDialog().filterIndex, GetParam().openFilter);
    EXPECT_EQ(logic->OpenDialog().title, GetParam().openTitle);
    EXPECT_EQ(logic->SaveDialog().filterIndex, GetParam().saveFilter);
    EXPECT_EQ(logic->SaveDialog().defaultExtension, GetParam().saveExtension);
    EXPECT_EQ(panel.shown, GetParam().fixturesShown);
    EXPECT_EQ(form["MixerName"].text, kNoMixerName);
    EXPECT_EQ(form["Release"].text, "");
    // Only Fixtures starts an operation on its own choice: the list request, RichiediElencoFXT.
    EXPECT_EQ(Running(), GetParam().fixturesShown ? "RichiediElencoFXT" : "");
}

// Backup disables the send box but keeps the firmware name in it. Restore and Fixtures put in
// their own default names, and no operation disables both boxes. Fixtures alone titles the open
// dialog Add Fixture, uses filter 2 on both dialogs with the FXT extension, and shows the manager.
INSTANTIATE_TEST_SUITE_P(Items, OperationChoiceTest,
                         testing::Values(ChoiceCase{MainWindowLogic::kBackupUserData, false, true, kFirmwareSendName, 3,
                                                    "Open", 1, "WRK", false},
                                         ChoiceCase{MainWindowLogic::kRestoreUserData, true, true,
                                                    "Send File to Mixer.WRK", 1, "Open", 1, "WRK", false},
                                         ChoiceCase{MainWindowLogic::kFixtures, true, false,
                                                    "Send Fixture File to Mixer.FXT", 2, "Add Fixture", 2, "FXT", true},
                                         ChoiceCase{MainWindowLogic::kNoOperation, false, false, kFirmwareSendName, 3,
                                                    "Open", 1, "WRK", false}));

TEST_F(MainWindowLogicTest, LeavingFixturesTitlesTheOpenDialogOpenAgainAndHidesTheFixtures)
{
    Open();
    logic->SelectOperation(MainWindowLogic::kFixtures);
    ASSERT_EQ(logic->OpenDialog().title, "Add Fixture");
    // The list request started by the choice is let end before the next choice.
    ASSERT_TRUE(Settle());
    logic->SelectOperation(MainWindowLogic::kFirmwareRevision);
    EXPECT_EQ(logic->OpenDialog().title, "Open");
    EXPECT_EQ(logic->OpenDialog().filterIndex, 3);
    EXPECT_FALSE(panel.shown);
    // The save dialog keeps the FXT extension the Fixtures choice gave it, while the open dialog's
    // title and filter follow the new choice.
    EXPECT_EQ(logic->SaveDialog().defaultExtension, "FXT");
}

// The backup-before-restore box opens the receive box for a restore only.
struct BackupBoxCase {
    const char* name;
    int item;
    bool checked;
    bool receiveEnabled;
};

class BackupBoxTest : public MainWindowLogicTest, public testing::WithParamInterface<BackupBoxCase> {};

TEST_P(BackupBoxTest, OpensTheReceiveBoxForARestoreOnly)
{
    Open();
    logic->SelectOperation(GetParam().item);
    // The box is set as a click would leave it, and the handler reads it from there.
    form["AlwaysBackup"].checked = GetParam().checked;
    logic->AlwaysBackupClick();
    EXPECT_EQ(form["ReceiveFileEdit"].enabled, GetParam().receiveEnabled);
    EXPECT_EQ(form["BrowseReceive"].enabled, GetParam().receiveEnabled);
}

// Only a restore ties the receive box to the backup box. A backup keeps the receive box open even
// unchecked, and firmware never opens it.
INSTANTIATE_TEST_SUITE_P(
    Items, BackupBoxTest,
    testing::Values(BackupBoxCase{"RestoreChecked", MainWindowLogic::kRestoreUserData, true, true},
                    BackupBoxCase{"RestoreUnchecked", MainWindowLogic::kRestoreUserData, false, false},
                    BackupBoxCase{"BackupUnchecked", MainWindowLogic::kBackupUserData, false, true},
                    BackupBoxCase{"FirmwareChecked", MainWindowLogic::kFirmwareRevision, true, false}),
    test::CaseName);

// Start refused: the message, the control given the focus, and nothing constructed.
struct RefusalCase {
    const char* name;
    int item;
    bool backupFirst;
    const char* sendText; // null: the default name the choice put there
    // Null keeps the default receive name; an empty string clears the box.
    const char* receiveText;
    const char* message;
    const char* focus;
};

class StartRefusalTest : public MainWindowLogicTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(StartRefusalTest, ShowsItsMessageAndFocusesTheControlToFill)
{
    const RefusalCase& refusal = GetParam();
    Open();
    logic->SelectOperation(refusal.item);
    ASSERT_TRUE(Settle()); // Fixtures first fetches the list
    // Dialogs from the choice and the list request are dropped, so only Start's message is
    // compared.
    views.dialogs.shown.clear();
    form["AlwaysBackup"].checked = refusal.backupFirst;
    if (refusal.sendText)
        form["SendFileEdit"].text = refusal.sendText;
    if (refusal.receiveText)
        form["ReceiveFileEdit"].text = refusal.receiveText;

    logic->StartClick();

    EXPECT_EQ(views.dialogs.shown, std::vector<std::string>{refusal.message});
    EXPECT_EQ(form.focus, refusal.focus);
    // After a refusal, nothing is constructed and no restore is left pending.
    EXPECT_EQ(logic->CurrentOperation(), nullptr);
    EXPECT_FALSE(logic->ChainFlag());
}

// Operations that send check the send box; a backup, or a restore with the backup box checked,
// checks the receive box. Default names count as unchosen whatever their letter case, so a restore
// with a chosen send file is still refused on the default receive name while its box is checked.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, StartRefusalTest,
    testing::Values(RefusalCase{"NoOperation", MainWindowLogic::kNoOperation, true, nullptr, nullptr,
                                "Warning: Select the Operation, please !", "ScegliProtocollo"},
                    RefusalCase{"FirmwareDefaultNameInOtherCase", MainWindowLogic::kFirmwareRevision, true,
                                "send FIRMWARE file to mixer.hex", nullptr, kSelectFile, "SendFileEdit"},
                    RefusalCase{"RestoreDefaultName", MainWindowLogic::kRestoreUserData, false, nullptr, nullptr,
                                kSelectFile, "SendFileEdit"},
                    RefusalCase{"FixtureDefaultName", MainWindowLogic::kFixtures, true, nullptr, nullptr, kSelectFile,
                                "SendFileEdit"},
                    RefusalCase{"BackupIntoNothing", MainWindowLogic::kBackupUserData, true, nullptr, "", kSelectFile,
                                "ReceiveFileEdit"},
                    RefusalCase{"BackupIntoTheDefaultNameInOtherCase", MainWindowLogic::kBackupUserData, true, nullptr,
                                "RECEIVE file from mixer and backup.wrk", kSelectFile, "ReceiveFileEdit"},
                    RefusalCase{"BackupFirstUnnamed", MainWindowLogic::kRestoreUserData, true, "/shows/a.wrk", nullptr,
                                kSelectFile, "ReceiveFileEdit"}),
    test::CaseName);

// What Start constructs, and with the file of which box.
struct StartCase {
    const char* name;
    int item;
    bool backupFirst;
    const char* operation;
    bool fromSendBox; // else the receive box
    // The value ChainFlag should hold right after Start, set when a restore waits for its backup's
    // end.
    bool chain;
};

class StartTest : public MainWindowLogicTest, public testing::WithParamInterface<StartCase> {};

TEST_P(StartTest, StartsTheOperationOfTheChoiceWithTheFileOfItsBox)
{
    const StartCase& start = GetParam();
    Open();
    logic->SelectOperation(start.item);
    ASSERT_TRUE(Settle());
    // A large free figure on the manager's list, set before an add of a fixture is started.
    panel.list.deskFree = 100000;
    form["AlwaysBackup"].checked = start.backupFirst;
    // Firmware takes the hex file written next; Fixtures gets a generated fixture file and the
    // others a generated work file.
    const std::string send = start.item == MainWindowLogic::kFirmwareRevision ? PathOf("release.hex")
        : start.item == MainWindowLogic::kFixtures ? File("spot.fxt", desk::test::FixtureFile("SPOT", 300))
                                                   : File("show.wrk", desk::test::WorkFile(2, 4));
    // Written in every case, though only the firmware case reads it.
    std::ofstream(PathOf("release.hex")) << test::HexText(test::SignedImage(2));
    form["SendFileEdit"].text = send;
    form["ReceiveFileEdit"].text = PathOf("backup.wrk");

    logic->StartClick();

    // A restore with the backup box checked first constructs the backup, which takes the receive
    // box's file while the restore waits on the chain flag.
    ASSERT_EQ(Running(), start.operation);
    EXPECT_EQ(logic->CurrentOperation()->FileName(), start.fromSendBox ? send : PathOf("backup.wrk"));
    EXPECT_EQ(logic->ChainFlag(), start.chain);
    // Each operation is let end, so nothing is still running when the test finishes.
    ASSERT_TRUE(Settle());
}

INSTANTIATE_TEST_SUITE_P(
    Choices, StartTest,
    testing::Values(StartCase{"Firmware", MainWindowLogic::kFirmwareRevision, true, "AggiornaFirmware", true, false},
                    StartCase{"Backup", MainWindowLogic::kBackupUserData, false, "BackupUserData", false, false},
                    StartCase{"Restore", MainWindowLogic::kRestoreUserData, false, "RestoreUserData", true, false},
                    StartCase{"RestoreWithBackupFirst", MainWindowLogic::kRestoreUserData, true, "BackupUserData",
                              false, true},
                    StartCase{"Fixture", MainWindowLogic::kFixtures, true, "AddFixture", true, false}),
    test::CaseName);

// Info starts an operation that ends only when the loop runs, on the port it cannot open. Until
// then, Start, Info and a fixture get are all ignored without a message, even Start with No
// Operation chosen, which would otherwise warn.
TEST_F(MainWindowLogicTest, StartAndGetFirmwareInfoDoNothingWhileAnOperationRuns)
{
    Open();
    logic->ButtonInfoClick();
    ProtocolloMixer* running = logic->CurrentOperation();
    ASSERT_NE(running, nullptr);
    logic->SelectOperation(MainWindowLogic::kNoOperation);
    logic->StartClick();
    logic->ButtonInfoClick();
    logic->StartGetFixture("FIX1");
    EXPECT_EQ(logic->CurrentOperation(), running);
    EXPECT_TRUE(views.dialogs.shown.empty());
    EXPECT_TRUE(Settle());
}

// The backup before a restore, against a desk: the restore of the send box's file follows the
// backup's end, and a backup that fails is followed by nothing.
struct ChainCase {
    const char* name;
    bool backupFails;
    std::vector<std::string> operations; // as they ran, one after the other
};

class ChainTest : public MainWindowLogicTest, public testing::WithParamInterface<ChainCase> {};

TEST_P(ChainTest, TheRestoreFollowsOnlyABackupThatSucceeded)
{
    StartDesk();
    if (GetParam().backupFails) {
        // A fault set on the simulated desk before Open makes the backup fail.
        desk::Faults faults;
        faults.wrongDataSum = true;
        desk->SetFaults(faults);
    }
    // The desk's data before anything runs, to compare with the backup file or with the desk after
    // a failed backup.
    const Bytes before = desk->UserData();
    const Bytes image = desk::test::WorkFile(3, 8);
    Open();
    logic->SelectOperation(MainWindowLogic::kRestoreUserData);
    form["SendFileEdit"].text = File("send.wrk", image);
    form["ReceiveFileEdit"].text = PathOf("before.wrk");

    logic->StartClick();
    std::vector<std::string> ran;
    // Each operation is recorded as it becomes current, so a chained restore shows up as a second
    // entry.
    while (logic->CurrentOperation()) {
        ran.push_back(Running());
        ASSERT_TRUE(views.RunUntilEnded());
    }

    EXPECT_EQ(ran, GetParam().operations);
    EXPECT_FALSE(logic->ChainFlag());
    if (GetParam().backupFails) {
        // A failed backup ends the chain, so the desk keeps the data it had.
        EXPECT_EQ(desk->UserData(), before);
    } else {
        // The backup file holds the desk's earlier data; the desk's copy is polled until it holds
        // the sent image.
        EXPECT_EQ(test::ReadFile(PathOf("before.wrk")), before);
        EXPECT_TRUE(test::Eventually([&] { return desk->UserData() == image; }));
    }
}

INSTANTIATE_TEST_SUITE_P(Backups, ChainTest,
                         testing::Values(ChainCase{"Succeeds", false, {"BackupUserData", "RestoreUserData"}},
                                         ChainCase{"Fails", true, {"BackupUserData"}}),
                         test::CaseName);

// What stays on view when an operation has ended: the desk's name and release after Get Firmware
// Info, and while Fixtures is chosen; the placeholder after anything else.
struct EndCase {
    const char* name;
    int item;
    bool info;     // Get Firmware Info, else Start or the choice itself
    bool deskKept; // its name and release
};

class OperationEndTest : public MainWindowLogicTest, public testing::WithParamInterface<EndCase> {};

TEST_P(OperationEndTest, KeepsTheDeskOnViewAfterInfoAndFixturesOnly)
{
    // A desk of a given model with release 4.02; the box shows that model's name, padded, when the
    // desk stays on view.
    StartDesk(desk::test::DeskOfModel(0x14, 0xA6, "4.02"));
    Open();
    logic->SelectOperation(GetParam().item);
    form["ReceiveFileEdit"].text = PathOf("backup.wrk");
    // Info runs in both firmware-info cases; the backup case uses Start, and the fixtures case
    // relies on the list request its choice started.
    if (GetParam().info)
        logic->ButtonInfoClick();
    else if (GetParam().item == MainWindowLogic::kBackupUserData)
        logic->StartClick();
    ASSERT_NE(logic->CurrentOperation(), nullptr);
    ASSERT_TRUE(Settle());

    EXPECT_EQ(form["MixerName"].text, GetParam().deskKept ? "   Duvessa    " : kNoMixerName);
    EXPECT_EQ(form["Release"].text, GetParam().deskKept ? "4.02" : "");
    // Every end in these cases leaves the baud box at 0.
    EXPECT_EQ(form["BaudValue"].text, "0");
}

INSTANTIATE_TEST_SUITE_P(Operations, OperationEndTest,
                         testing::Values(EndCase{"FirmwareInfo", MainWindowLogic::kFirmwareRevision, true, true},
                                         EndCase{"FirmwareInfoWithBackupChosen", MainWindowLogic::kBackupUserData, true,
                                                 true},
                                         EndCase{"Backup", MainWindowLogic::kBackupUserData, false, false},
                                         EndCase{"FixtureList", MainWindowLogic::kFixtures, false, true}),
                         test::CaseName);

// A fetched or removed fixture gives the manager's list back; a removal has the list fetched anew.
TEST_F(MainWindowLogicTest, AFixtureOperationUnlocksTheListAndARemovalRequestsItAgain)
{
    desk::DeskConfig config;
    // The desk starts with three fixtures, so the first list has three names.
    config.fixtures = desk::test::Library(3);
    StartDesk(std::move(config));
    Open();
    logic->SelectOperation(MainWindowLogic::kFixtures);
    ASSERT_TRUE(Settle());
    ASSERT_EQ(panel.list.names.size(), 3u);

    logic->StartGetFixture("FIX1");
    ASSERT_EQ(Running(), "GetFixture");
    ASSERT_TRUE(views.RunUntilEnded());
    // A get's end unlocks the manager once and starts nothing after it.
    EXPECT_EQ(panel.unlocks, 1);
    EXPECT_EQ(logic->CurrentOperation(), nullptr);

    logic->StartRemoveFixture("FIX1");
    ASSERT_EQ(Running(), "RemoveFixture");
    ASSERT_TRUE(views.RunUntilEnded());
    EXPECT_EQ(panel.unlocks, 2);
    // A removal's end unlocks the manager and then requests the list again, which then holds one
    // name fewer.
    EXPECT_EQ(Running(), "RichiediElencoFXT");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(panel.list.names.size(), 2u);
}

// The file the shell opens the program with.
struct CommandLineCase {
    const char* name;
    const char* argument;
    int item;
    const char* focus;
    const char* firstInTabOrder;
};

class CommandLineTest : public MainWindowLogicTest, public testing::WithParamInterface<CommandLineCase> {};

TEST_P(CommandLineTest, ChoosesTheOperationOfTheExtensionAndPutsTheFileToSend)
{
    const CommandLineCase& line = GetParam();
    // Only the first argument is used; the second would send a different file if it were read.
    Open({line.argument, "/ignored/second.hex"});
    EXPECT_EQ(logic->ChosenOperation(), line.item);
    EXPECT_EQ(form["SendFileEdit"].text, line.argument);
    EXPECT_EQ(form.focus, line.focus);
    EXPECT_EQ(form.firstInTabOrder, line.firstInTabOrder);
    const bool fixtures = line.item == MainWindowLogic::kFixtures;
    EXPECT_EQ(panel.shown, fixtures);
    EXPECT_EQ(Running(), fixtures ? "RichiediElencoFXT" : "");
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(panel.shown); // the list request's end hides the manager again
}

// The extension after the last dot of the file name, whatever its letter case, picks the
// operation: .wrk picks Restore and .fxt picks Fixtures. Anything else, including a dot only in a
// folder's name, picks Firmware Revision. Fixtures makes Start first in the tab order instead of
// giving it the focus.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineTest,
    testing::Values(
        CommandLineCase{"WorkFile", "/shows/Gala Night.wrk", MainWindowLogic::kRestoreUserData, "Start", ""},
        CommandLineCase{"FixtureFileInMixedCase", "/lib/Spot.fXt", MainWindowLogic::kFixtures, "", "Start"},
        CommandLineCase{"FirmwareFile", "/fw/v5.HEX", MainWindowLogic::kFirmwareRevision, "Start", ""},
        CommandLineCase{"NoExtension", "/shows/notes", MainWindowLogic::kFirmwareRevision, "Start", ""},
        CommandLineCase{"DotInAFolderOnly", "/shows.wrk/show", MainWindowLogic::kFirmwareRevision, "Start", ""}),
    test::CaseName);

// Exit asks only while an operation runs; leaving stores the port and frees the description
// manager.
struct ExitCase {
    const char* name;
    bool running;
    int answer;
    bool asked;
    bool closed;
};

class ExitTest : public MainWindowLogicTest, public testing::WithParamInterface<ExitCase> {};

TEST_P(ExitTest, AsksWhileAnOperationRunsAndStoresThePortWhenLeaving)
{
    Open();
    // Item 4 is COM5, the value stored on leaving.
    form["ListaCOM"].selected = 4;
    if (GetParam().running)
        logic->ButtonInfoClick();
    // The answer is used only if the question is asked.
    views.dialogs.answers = {GetParam().answer};

    logic->ByeClick();

    EXPECT_EQ(views.dialogs.shown,
              GetParam().asked ? std::vector<std::string>{"Confirm: Are you sure you want to quit ?"}
                               : std::vector<std::string>{});
    EXPECT_EQ(shell.closed, GetParam().closed);
    // Freeing the description manager and storing the port happen only when the window closes.
    EXPECT_EQ(views.Matching("shell.freeDescriptionManager").size(), GetParam().closed ? 1u : 0u);
    EXPECT_EQ(SettingsStore::ForCurrentUser().Read("", kComSetting, kComSettingLimit),
              GetParam().closed ? std::optional<std::string>("COM5") : std::nullopt);
    // A refused exit leaves the operation running; Closing ends any operation, so none is current
    // afterwards.
    EXPECT_EQ(logic->CurrentOperation() != nullptr, GetParam().running);
    logic->Closing();
    EXPECT_EQ(logic->CurrentOperation(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Moments, ExitTest,
                         testing::Values(ExitCase{"Idle", false, kAnswerNo, false, true},
                                         ExitCase{"RunningAnsweredNo", true, kAnswerNo, true, false},
                                         ExitCase{"RunningAnsweredYes", true, kAnswerYes, true, true}),
                         test::CaseName);

TEST_F(MainWindowLogicTest, AnEndRequestQuitsAtOnceWhenIdleAndAfterTheRunningOperationOtherwise)
{
    Open();
    logic->ButtonInfoClick();
    // While Info runs, the end request closes the modal window at once, but the shell closes only
    // after the operation's end is handled on the loop.
    logic->EndRequested();
    EXPECT_FALSE(shell.closed);
    EXPECT_EQ(views.Matching("shell.closeModalWindow").size(), 1u);
    ASSERT_TRUE(views.RunUntilEnded());
    EXPECT_TRUE(shell.closed);
}

// The previews of the two boxes, from the header of a well-formed data file.
TEST_F(MainWindowLogicTest, TheBoxesPreviewTheirFilesTheReceiveSideWithoutModel)
{
    Bytes image = desk::test::WorkFile(2, 4);
    // The work file's header is patched at the datafile offsets: two model codes, a release and a
    // description with Latin-1 letters.
    image[datafile::kModelCodeOffset] = 0x18;
    image[datafile::kSubCodeOffset] = 0xA6;
    const std::string release = "3.1";
    const std::string description = "Theatre \xE9t\xE9";
    std::copy(release.begin(), release.end(), image.begin() + datafile::kReleaseOffset);
    std::copy(description.begin(), description.end(), image.begin() + datafile::kDescriptionOffset);
    const std::string path = File("show.wrk", image);
    Open();
    logic->SelectOperation(MainWindowLogic::kRestoreUserData);

    form["SendFileEdit"].text = path;
    logic->SendFileEditChange();
    form["ReceiveFileEdit"].text = path;
    logic->ReceiveFileEditChange();
    // The send preview names the model and release; the receive preview gives only the
    // description.
    EXPECT_EQ(form["InfoSendFile"].text, " Korvan 2/XT     Rel. 3.1");
    EXPECT_EQ(form["DescriptionSend"].text, "File Description: " + description);
    EXPECT_EQ(form["DescriptionReceive"].text, "File Description: " + description);

    // A path that does not exist empties both send previews.
    form["SendFileEdit"].text = path + ".missing";
    logic->SendFileEditChange();
    EXPECT_EQ(form["InfoSendFile"].text, "");
    EXPECT_EQ(form["DescriptionSend"].text, "");
}

// After the fixtures manager's Add, the file chosen is added at once; a cancelled dialog keeps the
// request for the next one.
TEST_F(MainWindowLogicTest, AFixtureChosenAfterTheManagersAddIsAddedAtOnce)
{
    Open();
    logic->SelectOperation(MainWindowLogic::kFixtures);
    ASSERT_TRUE(Settle());
    panel.list.deskFree = 100000;
    panel.addRequested = true;
    const std::string path = File("spot.fxt", desk::test::FixtureFile("SPOT", 300));
    // The scripted dialog first answers empty, as a cancel does, then with the fixture's path.
    files.answers = {"", path};

    // The cancel keeps the add request and starts nothing.
    logic->BrowseForFixtureToAdd();
    EXPECT_TRUE(panel.addRequested);
    EXPECT_EQ(logic->CurrentOperation(), nullptr);

    // The chosen file goes into the send box and its add starts at once, clearing the request.
    logic->BrowseForFixtureToAdd();
    EXPECT_FALSE(panel.addRequested);
    EXPECT_EQ(form["SendFileEdit"].text, path);
    ASSERT_EQ(Running(), "AddFixture");
    EXPECT_EQ(files.asked.back().title, "Add Fixture");
    EXPECT_TRUE(Settle());
}

TEST_F(MainWindowLogicTest, ContentsShowsTheGuideOrSaysWhereItShouldBe)
{
    Open();
    // With no guide at the expected place, nothing is shown and the warning gives the text for
    // that place.
    logic->Contents1Click();
    EXPECT_EQ(shell.guide, "");
    EXPECT_EQ(views.dialogs.shown, std::vector<std::string>{"Warning: " + UserGuideMissingText(ProgramDirectory())});

    const std::filesystem::path guide = UserGuideFile(ProgramDirectory());
    std::filesystem::create_directories(guide.parent_path());
    // The guide file is created where UserGuideFile puts it.
    std::ofstream(guide) << "# Guide\n";
    logic->Contents1Click();
    EXPECT_EQ(shell.guide, guide.string());
    // The second click opens the guide and adds no further warning.
    EXPECT_EQ(views.dialogs.shown.size(), 1u);
}

} // namespace
} // namespace olk
