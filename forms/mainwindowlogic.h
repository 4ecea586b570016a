#pragma once
// The main window's decisions, the same for every toolkit: which controls the chosen operation
// opens, the default file names and the file dialogs' settings, what a named file previews, what
// Start runs and with which file, the backup before a restore, which message follows which
// result, the end of an operation, the quit question, the settings kept between runs, the port
// list and the file the program was opened with. The toolkit's window builds the controls, hands
// every event to the handler of the same name here and supplies the views the operation threads
// draw into.
#include "fixtures/fixturesview.h"
#include "forms/filechooser.h"
#include "forms/formview.h"
#include "link/protocollomixer.h"
#include "link/views.h"
#include "platform/settingsstore.h"
#include "shell/dialogdirectory.h"
#include "shell/windowmessages.h"

#include <cstdint>
#include <string>
#include <vector>

namespace olk {

// What the main window asks of its toolkit beyond the form's controls: its own life and the
// windows it opens.
class MainWindowShell {
public:
    virtual ~MainWindowShell() = default;
    virtual void Repaint() = 0;
    // Posts the end-of-operation notice; the toolkit runs OperationEnded when it arrives, after
    // every update posted before it.
    virtual void PostOperationEnded() = 0;
    virtual void ShowMainWindow() = 0;
    // Closes the main window, which ends the program.
    virtual void Close() = 0;
    // Closes the modal window that is up over the main window, if any.
    virtual void CloseModalWindow() = 0;
    virtual void ShowUserGuide(const std::string& file) = 0;
    virtual void FreeDescriptionManager() = 0;
    // The description editor a backup fills, as the backup asks for it through MainWindowView.
    virtual void PrepareDescriptionEditor(int fileHandle, const std::string& description) = 0;
    virtual void ShowDescriptionEditor() = 0; // modal
    virtual void FreeDescriptionEditor() = 0;
};

// The fixtures manager as the main window drives it.
class FixturesPanel {
public:
    virtual ~FixturesPanel() = default;
    // What the fixture operations fill.
    virtual FixturesView& View() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Gives the list back to the user after a fixture was fetched or removed.
    virtual void UnlockAfterOperation() = 0;
    // Set by the manager's Add: the next file chosen to send while Fixtures is chosen is added at
    // once.
    virtual bool AddRequested() const = 0;
    virtual void ClearAddRequest() = 0;
    // The fixture last fetched, in 256-byte units, 0 while none is held, and its name.
    virtual int32_t DownloadedUnits() const = 0;
    virtual const std::vector<uint8_t>& DownloadedFixture() const = 0;
    virtual const std::string& SelectedFixtureName() const = 0;
};

// What the logic works with, all owned by the toolkit's window and living as long as the logic.
struct MainWindowParts {
    FormView& form;
    MainWindowShell& shell;
    FixturesPanel& fixtures;
    FileChooser& files;
    // The baud bar every operation thread moves; the labels it sets are the form's.
    BaudBarView& greenBar;
    // The rest of the program the operation threads reach; the window's own messages go to the
    // same dialogs.
    Views views;
    // Where the user guide is looked for from: the directory of the running program, a file name.
    std::string programDirectory;
};

class MainWindowLogic : public MainWindowView, public FixturesHost {
public:
    // The items of ScegliProtocollo.
    static constexpr int kNoOperation = -1;
    static constexpr int kFirmwareRevision = 0;
    static constexpr int kBackupUserData = 1;
    static constexpr int kRestoreUserData = 2;
    static constexpr int kFixtures = 3;

    explicit MainWindowLogic(const MainWindowParts& parts);
    ~MainWindowLogic() override;

    // The window's start, once its controls and the other windows exist: the port list (every
    // name, unprobed, while F12 is held), the settings, the baud list, the default names, the
    // first operation, then the file the program was opened with (the first argument).
    void Open(bool f12Held, const std::vector<std::string>& arguments);

    // Handlers of the form's events.
    void ScegliProtocolloClick();
    void AlwaysBackupClick();
    void StartClick();
    void ButtonInfoClick();
    void ButtonFixtureClick();
    void Contents1Click();
    void ByeClick();
    void BrowseSendClick();
    void BrowseReceiveClick();
    void SendFileEditChange();
    void ReceiveFileEditChange();
    void AlwaysClick();
    void NeverClick();
    // The end-of-operation notice has arrived.
    void OperationEnded();
    // A request from outside to end (SIGTERM, SIGHUP, Ctrl-C where it was started): a running
    // operation is cancelled as Cancel does and the window quits once it has ended, or at once
    // when none runs, asking nothing on the way.
    void EndRequested();
    // The window is closing, by Exit or by its frame: a running operation is stopped first.
    void Closing();

    void RequestFixtureList();
    int ShowWindowMessage(WindowMessage code);
    uint32_t SelectedBaudRate() const;
    // Chooses an item of ScegliProtocollo, as a click on it does.
    void SelectOperation(int item);
    int ChosenOperation() const;
    // Stores the default directory of the file dialogs; an empty path clears it.
    void SetDefaultDirectory(const std::string& path);

    ProtocolloMixer* CurrentOperation() const { return currentOperation_.get(); }
    const std::string& DefaultDirectory() const { return defaultDirectory_; }
    bool ChainFlag() const { return chainFlag_; }
    const FileDialogSettings& OpenDialog() const { return openDialog_; }
    const FileDialogSettings& SaveDialog() const { return saveDialog_; }

    // MainWindowView
    void Repaint() override;
    void SetRelease(const std::string& text) override;
    void PostOperationEnded() override;
    void ClearChainFlag() override;
    void SetRefreshListFlag() override;
    void ShowReceivedDescription(const std::string& text) override;
    void PrepareDescriptionEditor(int fileHandle, const std::string& description) override;
    void ShowDescriptionEditor() override;
    void FreeDescriptionEditor() override;

    // FixturesHost
    void StartGetFixture(const std::string& name) override;
    void StartRemoveFixture(const std::string& name) override;
    void SaveFixture() override;
    void ChooseOperationAgain() override;
    void BrowseForFixtureToAdd() override;
    void ShowMainWindow() override;
    bool OperationRunning() const override;

private:
    void FillPortList(bool f12Held);
    void ReadSettings();
    void TogglePolicy(const char* item, const char* value, bool backupFirst);
    void ApplyDefaultNames();
    void ApplyCommandLine(const std::vector<std::string>& arguments);
    void ResetDeskInfo();
    void SetSendFile(const std::string& path);
    void SetReceiveFile(const std::string& path);
    bool SendCheckPasses() const;
    bool ReceiveCheckPasses() const;
    void RefuseStart(const char* focus);
    bool StartBackup(const std::string& restoredFile = {});
    void StartRestore();
    bool PrepareAndStart(OperationPtr<ProtocolloMixer> operation, const char* fileBox);
    void StartWithName(OperationPtr<ProtocolloMixer> operation, const std::string& name);
    std::string ChooseToOpen(const FileDialogSettings& settings);
    std::string ChooseToSave(const FileDialogSettings& settings);
    std::string Chosen(const std::string& path);
    std::string PortName() const;
    DisplayTargets Targets();

    FormView& form_;
    MainWindowShell& shell_;
    FixturesPanel& fixtures_;
    FileChooser& files_;
    FormCaption mixerName_{form_, "MixerName"};
    BaudBarView& greenBar_;
    FormCaption baudValue_{form_, "BaudValue"};
    Views views_;
    std::string programDirectory_;
    SettingsStore settings_ = SettingsStore::ForCurrentUser();
    DialogDirectory dialogDirectory_{settings_};
    OperationPtr<ProtocolloMixer> currentOperation_;

    std::string defaultSendName_;
    std::string defaultReceiveName_;
    std::string defaultDirectory_;
    FileDialogSettings openDialog_;
    FileDialogSettings saveDialog_;
    bool chainFlag_ = false;
    bool refreshListFlag_ = false;
    bool infoFlag_ = false;
    bool hideFixturesFlag_ = false;
    bool quitWhenEnded_ = false;
};

} // namespace olk
