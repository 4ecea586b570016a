/*
 * The main window's logic reads and sets the window only through FormView and turns the user's
 * choices into one desk operation at a time, held in currentOperation_. Choosing an operation in
 * the list sets which file boxes are enabled, the default file names and the file dialogs'
 * filters; Start checks the boxes and prepares and starts the matching operation. Every starter
 * first checks currentOperation_, and OperationEnded destroys the finished operation and then does
 * what chainFlag_, refreshListFlag_, hideFixturesFlag_ and quitWhenEnded_ ask for. Open must run
 * first: it fills the lists, reads the settings, then applies the command line.
 */
#include "forms/mainwindowlogic.h"

#include "firmware/aggiornafirmware.h"
#include "fixtures/addfixture.h"
#include "fixtures/getfixture.h"
#include "fixtures/removefixture.h"
#include "fixtures/richiedielencofxt.h"
#include "fixtures/savefixture.h"
#include "link/getinfo.h"
#include "link/linerates.h"
#include "link/portaseriale.h"
#include "platform/portmap.h"
#include "shell/userguide.h"
#include "userdata/backupuserdata.h"
#include "userdata/datafile.h"
#include "userdata/restoreuserdata.h"

#include <algorithm>
#include <cctype>

namespace olk {
namespace {

// Shown as the desk's name whenever ResetDeskInfo clears the desk information.
const char* const kNoMixerName = "________________";
// The default names fill the boxes until the user picks a file; a send box still holding its
// operation's default name fails SendCheckPasses.
const char* const kFirmwareSendName = "Send Firmware File to Mixer.HEX";
const char* const kWorkSendName = "Send File to Mixer.WRK";
const char* const kFixtureSendName = "Send Fixture File to Mixer.FXT";
const char* const kReceiveName = "Receive File From Mixer and Backup.WRK";

// Open dialog filter indexes: work, fixture and firmware files.
constexpr int kWorkFilter = 1;
constexpr int kFixtureFilter = 2;
constexpr int kFirmwareFilter = 3;

// Pairs of "label|pattern"; the dialogs' 1-based filter indexes count these pairs, so
// kFirmwareFilter (3) is the HEX pair here.
const char* const kOpenFilter =
    "Work files (*.WRK)|*.WRK|Fixture files (*.FXT)|*.FXT|Firmware files (*.HEX)|*.HEX|All (*.*)|*.*";
// Without a firmware pair index 3 would be "All" here, but only kWorkFilter and kFixtureFilter are
// ever given to the save dialog.
const char* const kSaveFilter = "Work files (*.WRK)|*.WRK|Fixture files (*.FXT)|*.FXT|All (*.*)|*.*";

// Object names of controls in the window's Designer file.
const char* const kOperations = "ScegliProtocollo";
const char* const kPorts = "ListaCOM";
const char* const kBaudRates = "ListaBaudRate";
const char* const kSendBox = "SendFileEdit";
const char* const kReceiveBox = "ReceiveFileEdit";

// Names and extensions compare as the system's file names do: ASCII letters in either case.
bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    // The four-iterator std::equal also compares lengths, so names of different lengths never
    // match; the casts keep negative chars out of std::toupper.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
    });
}

// What follows the last dot of the path's last part, without the dot; empty when there is none.
std::string Extension(const std::string& path)
{
    // A dot before the last separator belongs to a folder: "C:\a.b\file" gives empty, "x/fw.hex"
    // gives "hex", and "file." gives empty too.
    const std::size_t dot = path.rfind('.');
    const std::size_t separator = path.find_last_of("/\\");
    const bool inName = dot != std::string::npos && (separator == std::string::npos || dot > separator);
    return inName ? path.substr(dot + 1) : std::string();
}

} // namespace

// The open dialog starts on the firmware filter and name, matching the operation Open selects.
MainWindowLogic::MainWindowLogic(const MainWindowParts& parts)
    : form_(parts.form),
      shell_(parts.shell),
      fixtures_(parts.fixtures),
      files_(parts.files),
      greenBar_(parts.greenBar),
      views_(parts.views),
      programDirectory_(parts.programDirectory),
      defaultSendName_(kFirmwareSendName),
      defaultReceiveName_(kReceiveName),
      openDialog_{"Open", kOpenFilter, kFirmwareFilter, "HEX", kFirmwareSendName},
      saveDialog_{"Save File", kSaveFilter, kWorkFilter, "WRK", "Data User Backup.WRK"}
{
}

// Destroying a thread object stops its body and waits for it.
MainWindowLogic::~MainWindowLogic() = default;

// The ports are listed before the settings are read, because the saved port is matched against the
// list's items; the command line comes last so its file replaces the default name.
void MainWindowLogic::Open(bool f12Held, const std::vector<std::string>& arguments)
{
    FillPortList(f12Held);
    ReadSettings();
    for (const LineRate& entry : kLineRates)
        form_.AddItem(kBaudRates, entry.label);
    // Starts at the first line rate of kLineRates.
    form_.SelectItem(kBaudRates, 0);
    ApplyDefaultNames();
    SelectOperation(kFirmwareRevision);
    ApplyCommandLine(arguments);
}

// Lists the COM names that open now, or all eight while F12 is held at start-up, so that a port
// another program holds can still be chosen.
void MainWindowLogic::FillPortList(bool f12Held)
{
    for (const auto& name : ComPortNames())
        if (f12Held || PortExists(name))
            form_.AddItem(kPorts, name);
    // With no port the list selects none, so PortName gives an empty name.
    if (form_.ItemCount(kPorts) == 0) {
        ShowWindowMessage(kNoSerialDevice);
        form_.SelectItem(kPorts, -1);
    } else {
        form_.SelectItem(kPorts, 0);
    }
}

// Nothing here is reported: where the settings cannot be written, the program runs on with its
// defaults.
void MainWindowLogic::ReadSettings()
{
    // The saved policy is read by its first letter; "?" (written when a policy is dropped) or any
    // other start leaves no fixed policy.
    settings_.Create();
    if (const auto backup = settings_.Read("", kBackupSetting, kBackupSettingLimit)) {
        if (backup->rfind('A', 0) == 0)
            AlwaysClick();
        else if (backup->rfind('N', 0) == 0)
            NeverClick();
    }
    // A saved directory only checks the menu item; nothing checks here that it still exists.
    if (const auto directory = settings_.Read("", kDirectorySetting, kDirectorySettingLimit)) {
        form_.SetChecked("DefaultDirectory1", true);
        defaultDirectory_ = *directory;
    }
    if (const auto port = settings_.Read("", kComSetting, kComSettingLimit)) {
        // The first item equal to the saved port in either letter case is chosen; a port no longer
        // listed leaves none chosen.
        int found = -1;
        for (int i = 0; i < form_.ItemCount(kPorts) && found < 0; ++i)
            if (SameIgnoringCase(form_.ItemText(kPorts, i), *port))
                found = i;
        form_.SelectItem(kPorts, found);
    }
}

void MainWindowLogic::AlwaysClick()
{
    TogglePolicy("Always", "A", true);
}

void MainWindowLogic::NeverClick()
{
    TogglePolicy("Never", "N", false);
}

// A checked policy item goes back to no fixed policy and frees the box, whose state stays; an
// unchecked one fixes its policy, sets the box to match and locks it. The two items exclude each
// other.
void MainWindowLogic::TogglePolicy(const char* item, const char* value, bool backupFirst)
{
    // E.g. clicking "Always" while it is checked stores "?", unchecks it and unlocks the box,
    // which keeps its check.
    if (form_.Checked(item)) {
        settings_.Write("", kBackupSetting, "?");
        form_.SetChecked(item, false);
        form_.SetEnabled("AlwaysBackup", true);
        return;
    }
    settings_.Write("", kBackupSetting, value);
    // SetChecked runs no handler, so the box's own handler is run by hand to enable or disable the
    // receive side.
    if (form_.Checked("AlwaysBackup") != backupFirst) {
        form_.SetChecked("AlwaysBackup", backupFirst);
        AlwaysBackupClick();
    }
    form_.SetEnabled("AlwaysBackup", false);
    // The other policy item is unchecked so only one can be checked.
    form_.SetChecked(backupFirst ? "Never" : "Always", false);
    form_.SetChecked(item, true);
}

void MainWindowLogic::SetDefaultDirectory(const std::string& path)
{
    // An empty path drops the setting rather than storing an empty directory.
    if (path.empty()) {
        defaultDirectory_.clear();
        settings_.Remove("", kDirectorySetting);
        form_.SetChecked("DefaultDirectory1", false);
        return;
    }
    settings_.Write("", kDirectorySetting, path);
    defaultDirectory_ = path;
    form_.SetChecked("DefaultDirectory1", true);
}

void MainWindowLogic::ApplyDefaultNames()
{
    // Each setter runs its box's change handler by hand, since SetFileName runs none.
    SetReceiveFile(defaultReceiveName_);
    SetSendFile(defaultSendName_);
    openDialog_.fileName = defaultSendName_;
}

void MainWindowLogic::SetSendFile(const std::string& path)
{
    form_.SetFileName(kSendBox, path);
    SendFileEditChange();
}

void MainWindowLogic::SetReceiveFile(const std::string& path)
{
    form_.SetFileName(kReceiveBox, path);
    ReceiveFileEditChange();
}

// The shell opens a file with the program: a work file is to be restored, a fixture file added,
// any other file sent as firmware.
void MainWindowLogic::ApplyCommandLine(const std::vector<std::string>& arguments)
{
    // Only the first argument is used; the rest are ignored.
    if (arguments.empty())
        return;
    const std::string& path = arguments.front();
    const std::string extension = Extension(path);
    const bool fixture = SameIgnoringCase(extension, "FXT");
    // Any extension other than WRK and FXT keeps the operation Open chose, firmware.
    if (SameIgnoringCase(extension, "WRK"))
        SelectOperation(kRestoreUserData);
    if (fixture) {
        form_.PutFirstInTabOrder("Start");
        // Selecting fixtures starts the fixture list request when no operation runs; the flag
        // makes OperationEnded hide the fixtures manager once the next operation ends.
        hideFixturesFlag_ = true;
        SelectOperation(kFixtures);
    } else {
        form_.Focus("Start");
    }
    SetSendFile(path);
}

// An unknown code shows nothing; for any message other than Yes/No the answer is given as 0, so
// only a Yes/No question's answer reaches the caller.
int MainWindowLogic::ShowWindowMessage(WindowMessage code)
{
    const DialogMessage* message = FindWindowMessage(code);
    if (!message)
        return 0;
    const int answer = views_.dialogs.Show(message->text, message->kind, message->buttons);
    return message->buttons == DialogButtons::YesNo ? answer : 0;
}

uint32_t MainWindowLogic::SelectedBaudRate() const
{
    const int item = form_.SelectedItem(kBaudRates);
    // No rate chosen, or an index beyond kLineRates, gives kAutomaticRate.
    return item >= 0 && item < static_cast<int>(kLineRates.size()) ? kLineRates[static_cast<std::size_t>(item)].rate
                                                                   : kAutomaticRate;
}

void MainWindowLogic::SelectOperation(int item)
{
    // Choosing the operation already chosen does nothing, so the handler below (which resets the
    // desk information and may start a fixture list request) is not run again.
    if (item == ChosenOperation())
        return;
    form_.SelectItem(kOperations, item);
    ScegliProtocolloClick();
}

int MainWindowLogic::ChosenOperation() const
{
    return form_.SelectedItem(kOperations);
}

void MainWindowLogic::ResetDeskInfo()
{
    form_.SetText("MixerName", kNoMixerName);
    form_.SetText("Release", "");
}

// Every operation change resets the desk information, hides the fixtures manager and ends with
// ApplyDefaultNames, so a file chosen for the previous operation is replaced by the new
// operation's default name.
void MainWindowLogic::ScegliProtocolloClick()
{
    ResetDeskInfo();
    openDialog_.title = "Open";
    fixtures_.Hide();
    const int item = ChosenOperation();
    const bool sends = item == kFirmwareRevision || item == kRestoreUserData || item == kFixtures;
    // The receive side is used by a backup, and by a restore only while "AlwaysBackup" is checked.
    const bool receives = item == kBackupUserData || (item == kRestoreUserData && form_.Checked("AlwaysBackup"));
    form_.SetEnabled(kSendBox, sends);
    form_.SetEnabled("BrowseSend", sends);
    form_.SetEnabled(kReceiveBox, receives);
    form_.SetEnabled("BrowseReceive", receives);
    switch (item) {
    case kFirmwareRevision:
        defaultSendName_ = kFirmwareSendName;
        openDialog_.filterIndex = kFirmwareFilter;
        break;
    case kBackupUserData:
        defaultReceiveName_ = kReceiveName;
        saveDialog_.filterIndex = kWorkFilter;
        saveDialog_.defaultExtension = "WRK";
        break;
    case kRestoreUserData:
        defaultSendName_ = kWorkSendName;
        defaultReceiveName_ = kReceiveName;
        openDialog_.filterIndex = kWorkFilter;
        saveDialog_.filterIndex = kWorkFilter;
        saveDialog_.defaultExtension = "WRK";
        break;
    case kFixtures:
        defaultSendName_ = kFixtureSendName;
        openDialog_.filterIndex = kFixtureFilter;
        saveDialog_.filterIndex = kFixtureFilter;
        saveDialog_.defaultExtension = "FXT";
        fixtures_.Show();
        openDialog_.title = "Add Fixture";
        RequestFixtureList();
        break;
    // No operation chosen leaves both sides disabled and the previous default names in place.
    default: break;
    }
    ApplyDefaultNames();
}

void MainWindowLogic::AlwaysBackupClick()
{
    // The box changes the receive side only for a restore; other operations keep what
    // ScegliProtocolloClick set.
    if (ChosenOperation() != kRestoreUserData)
        return;
    const bool backupFirst = form_.Checked("AlwaysBackup");
    form_.SetEnabled(kReceiveBox, backupFirst);
    form_.SetEnabled("BrowseReceive", backupFirst);
}

bool MainWindowLogic::SendCheckPasses() const
{
    // Only the default name is refused here, so an empty send box passes and is left to the
    // operation's Prepare.
    return !SameIgnoringCase(form_.FileName(kSendBox), defaultSendName_);
}

bool MainWindowLogic::ReceiveCheckPasses() const
{
    const std::string name = form_.FileName(kReceiveBox);
    // The receive box must name something other than its default.
    return !name.empty() && !SameIgnoringCase(name, defaultReceiveName_);
}

void MainWindowLogic::RefuseStart(const char* focus)
{
    ShowWindowMessage(kSelectFile);
    form_.Focus(focus);
}

void MainWindowLogic::StartClick()
{
    // While an operation is held, Start does nothing.
    if (currentOperation_)
        return;
    const int item = ChosenOperation();
    if (item == kNoOperation) {
        ShowWindowMessage(kSelectOperation);
        form_.Focus(kOperations);
        return;
    }
    // A backup needs no file to send, so it skips the send check.
    if (item == kBackupUserData) {
        StartBackup();
        return;
    }
    if (!SendCheckPasses()) {
        RefuseStart(kSendBox);
        return;
    }
    // The firmware operation is made without a line rate; the last branch covers the fixtures
    // operation.
    if (item == kFirmwareRevision)
        PrepareAndStart(MakeOperation<AggiornaFirmware>(PortName(), Targets(), views_), kSendBox);
    else if (item == kRestoreUserData)
        StartRestore();
    else
        PrepareAndStart(MakeOperation<AddFixture>(PortName(), SelectedBaudRate(), Targets(), views_, fixtures_.View()),
                        kSendBox);
}

std::string MainWindowLogic::PortName() const
{
    const int item = form_.SelectedItem(kPorts);
    // Empty when no port is chosen.
    return item < 0 ? std::string() : form_.ItemText(kPorts, item);
}

// With the backup first, the first Start backs the desk up and the end of that backup presses
// Start again for the restore; a backup that fails clears the flag and no restore follows.
void MainWindowLogic::StartRestore()
{
    // Example: the first Start with the backup first starts a backup, and chainFlag_ becomes true
    // only if it started; when it ends OperationEnded calls StartClick, chainFlag_ is true, so
    // this branch is skipped and the restore starts.
    if (form_.Checked("AlwaysBackup") && !chainFlag_) {
        chainFlag_ = StartBackup(form_.FileName(kSendBox));
        return;
    }
    chainFlag_ = false;
    PrepareAndStart(MakeOperation<RestoreUserData>(PortName(), SelectedBaudRate(), Targets(), views_), kSendBox);
}

// Before a restore, the backup may not go into the very file the restore is to read.
bool MainWindowLogic::StartBackup(const std::string& restoredFile)
{
    // Refused when the receive box is empty or holds its default name; the restore chain then
    // stays unset.
    if (!ReceiveCheckPasses()) {
        RefuseStart(kReceiveBox);
        return false;
    }
    auto backup = MakeOperation<BackupUserData>(PortName(), SelectedBaudRate(), Targets(), views_);
    if (!restoredFile.empty())
        backup->ProtectFile(restoredFile);
    return PrepareAndStart(std::move(backup), kReceiveBox);
}

// The operation's file is the one the box names. A refused Prepare has reported already; its
// notice destroys the never-started thread.
bool MainWindowLogic::PrepareAndStart(OperationPtr<ProtocolloMixer> operation, const char* fileBox)
{
    // The operation is held before Prepare, so a refused one still blocks new starts until its
    // notice destroys it.
    currentOperation_ = std::move(operation);
    const bool prepared = currentOperation_->PrepareGuarded(form_.FileName(fileBox)) != 0;
    if (prepared)
        currentOperation_->StartOperation(true);
    else
        form_.Focus(fileBox);
    return prepared;
}

DisplayTargets MainWindowLogic::Targets()
{
    // The operation is given this object as one of its targets, which is how it reaches the calls
    // below.
    return DisplayTargets{mixerName_, *this, greenBar_, baudValue_};
}

void MainWindowLogic::ButtonInfoClick()
{
    if (currentOperation_)
        return;
    // The flag keeps the desk information GetInfo fills in: OperationEnded skips ResetDeskInfo
    // once.
    infoFlag_ = true;
    currentOperation_ = MakeOperation<GetInfo>(PortName(), SelectedBaudRate(), Targets(), views_);
    currentOperation_->StartOperation(true);
}

void MainWindowLogic::ButtonFixtureClick()
{
    // Shown first because SelectOperation does nothing when fixtures are already chosen.
    fixtures_.Show();
    SelectOperation(kFixtures);
}

void MainWindowLogic::Contents1Click()
{
    const auto guide = FindUserGuide(programDirectory_);
    // Without a user guide a warning naming the program directory is shown instead.
    if (guide)
        shell_.ShowUserGuide(*guide);
    else
        views_.dialogs.Show(UserGuideMissingText(programDirectory_), DialogKind::Warning, DialogButtons::Ok);
}

void MainWindowLogic::Repaint()
{
    shell_.Repaint();
}

void MainWindowLogic::SetRelease(const std::string& text)
{
    form_.SetText("Release", text);
}

void MainWindowLogic::PostOperationEnded()
{
    shell_.PostOperationEnded();
}

void MainWindowLogic::ClearChainFlag()
{
    chainFlag_ = false;
}

// OperationEnded requests the fixture list again after the current operation ends.
void MainWindowLogic::SetRefreshListFlag()
{
    refreshListFlag_ = true;
}

void MainWindowLogic::ShowReceivedDescription(const std::string& text)
{
    form_.SetText("DescriptionReceive", text);
}

void MainWindowLogic::PrepareDescriptionEditor(int fileHandle, const std::string& description)
{
    shell_.PrepareDescriptionEditor(fileHandle, description);
}

void MainWindowLogic::ShowDescriptionEditor()
{
    shell_.ShowDescriptionEditor();
}

void MainWindowLogic::FreeDescriptionEditor()
{
    shell_.FreeDescriptionEditor();
}

void MainWindowLogic::RequestFixtureList()
{
    // The list is cleared even when a running operation keeps the request from starting.
    fixtures_.View().ClearList();
    if (currentOperation_)
        return;
    currentOperation_ =
        MakeOperation<RichiediElencoFXT>(PortName(), SelectedBaudRate(), Targets(), views_, fixtures_.View());
    currentOperation_->StartOperation(true);
}

// The operations that take a fixture name start whatever Prepare said of it.
void MainWindowLogic::StartWithName(OperationPtr<ProtocolloMixer> operation, const std::string& name)
{
    currentOperation_ = std::move(operation);
    // The result of Prepare is ignored; the operation starts either way.
    currentOperation_->PrepareGuarded(name);
    currentOperation_->StartOperation(true);
}

void MainWindowLogic::StartGetFixture(const std::string& name)
{
    if (!currentOperation_)
        StartWithName(MakeOperation<GetFixture>(PortName(), SelectedBaudRate(), Targets(), views_, fixtures_.View()),
                      name);
}

void MainWindowLogic::StartRemoveFixture(const std::string& name)
{
    if (!currentOperation_)
        StartWithName(MakeOperation<RemoveFixture>(PortName(), SelectedBaudRate(), Targets(), views_), name);
}

void MainWindowLogic::SaveFixture()
{
    // Without a downloaded fixture there is nothing to save.
    if (fixtures_.DownloadedUnits() == 0)
        return;
    // A copy, so the fixture's name does not stay in the save dialog's settings.
    FileDialogSettings settings = saveDialog_;
    settings.fileName = fixtures_.SelectedFixtureName() + ".FXT";
    const std::string path = ChooseToSave(settings);
    if (path.empty())
        return;
    // Any answer other than No allows the overwrite; a returned message reports the save's
    // outcome.
    const auto overwriteAllowed = [this] { return ShowWindowMessage(kAskOverwriteFixture) != kAnswerNo; };
    if (const auto message = SaveFixtureFile(path, fixtures_.DownloadedFixture(), overwriteAllowed))
        ShowWindowMessage(*message);
}

void MainWindowLogic::ChooseOperationAgain()
{
    ScegliProtocolloClick();
}

void MainWindowLogic::BrowseForFixtureToAdd()
{
    BrowseSendClick();
}

void MainWindowLogic::ShowMainWindow()
{
    shell_.ShowMainWindow();
}

bool MainWindowLogic::OperationRunning() const
{
    return currentOperation_ != nullptr;
}

// A file chosen after the fixtures manager's Add is added to the desk at once.
void MainWindowLogic::BrowseSendClick()
{
    const std::string path = ChooseToOpen(openDialog_);
    // A cancelled dialog gives an empty path and leaves the send box as it was.
    if (path.empty())
        return;
    SetSendFile(path);
    if (ChosenOperation() == kFixtures && fixtures_.AddRequested()) {
        // The request is cleared before Start, so a later browse does not add again.
        fixtures_.ClearAddRequest();
        StartClick();
    }
}

void MainWindowLogic::BrowseReceiveClick()
{
    const std::string path = ChooseToSave(saveDialog_);
    if (!path.empty())
        SetReceiveFile(path);
}

std::string MainWindowLogic::ChooseToOpen(const FileDialogSettings& settings)
{
    // The dialog starts in the place StartIn derives from the default directory and the last
    // chosen file.
    return Chosen(files_.ChooseToOpen(settings, dialogDirectory_.StartIn(defaultDirectory_)));
}

std::string MainWindowLogic::ChooseToSave(const FileDialogSettings& settings)
{
    return Chosen(files_.ChooseToSave(settings, dialogDirectory_.StartIn(defaultDirectory_)));
}

// A cancelled dialog leaves the place the next one starts in as it was.
std::string MainWindowLogic::Chosen(const std::string& path)
{
    if (!path.empty())
        dialogDirectory_.Remember(path);
    return path;
}

// What the file to send holds, from its header, when it is a well-formed data file.
void MainWindowLogic::SendFileEditChange()
{
    // Both texts are cleared first, so a file without a well-formed header leaves them empty.
    form_.SetText("DescriptionSend", "");
    form_.SetText("InfoSendFile", "");
    const auto header = datafile::ReadWellFormedHeader(form_.FileName(kSendBox));
    if (!header)
        return;
    form_.SetText("InfoSendFile", datafile::ModelAndReleaseLine(header->data()));
    form_.SetText("DescriptionSend", datafile::PreviewText(datafile::Description(header->data())));
}

// The description of the file a backup would replace; the receive side shows no model.
void MainWindowLogic::ReceiveFileEditChange()
{
    form_.SetText("DescriptionReceive", "");
    const auto header = datafile::ReadWellFormedHeader(form_.FileName(kReceiveBox));
    if (header)
        form_.SetText("DescriptionReceive", datafile::PreviewText(datafile::Description(header->data())));
}

void MainWindowLogic::OperationEnded()
{
    // Checked before the reset, since the operation's class is asked of the object being
    // destroyed.
    if (currentOperation_ &&
        (currentOperation_->ClassNameIs("GetFixture") || currentOperation_->ClassNameIs("RemoveFixture")))
        fixtures_.UnlockAfterOperation();
    // Destroying a thread object stops its body and waits for it: a body still talking to the
    // desk gives up at its next read, so this never waits longer than one read timeout.
    currentOperation_.reset();
    // After EndRequested the window closes and none of the follow-ups below run.
    if (quitWhenEnded_) {
        shell_.Close();
        return;
    }
    // The desk information stays for the fixtures operation and after a GetInfo.
    if (ChosenOperation() != kFixtures && !infoFlag_)
        ResetDeskInfo();
    infoFlag_ = false;
    // The restore of a chain starts here, now that currentOperation_ is empty.
    if (chainFlag_)
        StartClick();
    // If the chained restore has just started, RequestFixtureList only clears the list, since an
    // operation is held.
    if (refreshListFlag_) {
        refreshListFlag_ = false;
        RequestFixtureList();
    }
    if (hideFixturesFlag_) {
        fixtures_.Hide();
        hideFixturesFlag_ = false;
    }
}

void MainWindowLogic::ByeClick()
{
    // While an operation runs, only an explicit No keeps the window open.
    if (currentOperation_ && ShowWindowMessage(kAskQuit) == kAnswerNo)
        return;
    // The chosen port is stored even when it is empty.
    SettingsStore::ForCurrentUser().Write("", kComSetting, PortName());
    shell_.FreeDescriptionManager();
    shell_.Close();
}

void MainWindowLogic::EndRequested()
{
    // When the terminated operation's OperationEnded runs, this flag makes it close the window.
    quitWhenEnded_ = true;
    views_.dialogs.EndAll();
    shell_.CloseModalWindow();
    if (currentOperation_)
        currentOperation_->Terminate();
    else
        shell_.Close();
}

// Closing asks nothing; a running operation is stopped before the window goes.
void MainWindowLogic::Closing()
{
    currentOperation_.reset();
    // The progress view is hidden only after the operation is gone.
    views_.progress.Hide();
}

} // namespace olk
