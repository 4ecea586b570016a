#pragma once
// The main window on Qt: it builds the form, shows what the main window's logic decides through
// the form's widgets, hands every event to the logic, and owns the windows it opens.
#include "app/filedialogs.h"
#include "app/qtformview.h"
#include "app/qtviews.h"
#include "forms/mainwindowlogic.h"

#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <future>
#include <memory>

class QAction;
class QButtonGroup;

namespace Ui {
class TOLKmixer;
}

namespace olk {

class TChooseDirectory;
class TDescriptionManager;
class TEditDescription;
class TFormElencoFixture;
class TGuideWindow;
class TProgressione;

// What the main window starts with: the dialog layers (tests give recorders), how it reads the
// F12 key, the program's arguments after its name, and the directory the user guide is found from.
struct MainWindowStart {
    MessageDialogs* dialogs = nullptr; // null: real message boxes
    FileChooser* files = nullptr;      // null: real file dialogs
    std::function<bool()> f12Held;     // null: read from the window system
    QStringList arguments;
    QString programDirectory; // empty: the directory of the running program
};

class TOLKmixer : public QMainWindow, private MainWindowShell, private FixturesPanel {
    Q_OBJECT
public:
    static constexpr int kNoOperation = MainWindowLogic::kNoOperation;
    static constexpr int kFirmwareRevision = MainWindowLogic::kFirmwareRevision;
    static constexpr int kBackupUserData = MainWindowLogic::kBackupUserData;
    static constexpr int kRestoreUserData = MainWindowLogic::kRestoreUserData;
    static constexpr int kFixtures = MainWindowLogic::kFixtures;

    explicit TOLKmixer(const MainWindowStart& start = {});
    ~TOLKmixer() override;

    uint32_t SelectedBaudRate() const { return logic_->SelectedBaudRate(); }
    void SelectOperation(int item) { logic_->SelectOperation(item); }
    int ChosenOperation() const { return logic_->ChosenOperation(); }
    // Stores the default directory of the file dialogs; an empty path clears it.
    void SetDefaultDirectory(const QString& path);

    ProtocolloMixer* CurrentOperation() const { return logic_->CurrentOperation(); }
    TProgressione* Progress() const { return progress_; }
    TFormElencoFixture* FixturesWindow() const { return fixtures_; }
    TEditDescription* DescriptionEditor() const { return editor_; }
    TChooseDirectory* ChooseDirectory() const { return chooseDirectory_; }
    TDescriptionManager* DescriptionManager() const { return descriptionManager_; }
    TGuideWindow* GuideWindow() const { return guide_; }
    QString DefaultDirectory() const;
    bool ChainFlag() const { return logic_->ChainFlag(); }
    const FileDialogSettings& OpenDialog() const { return logic_->OpenDialog(); }
    const FileDialogSettings& SaveDialog() const { return logic_->SaveDialog(); }
    Ui::TOLKmixer& Form() const { return *ui_; }

public slots:
    void ScegliProtocolloClick() { logic_->ScegliProtocolloClick(); }
    void AlwaysBackupClick() { logic_->AlwaysBackupClick(); }
    void StartClick() { logic_->StartClick(); }
    void ButtonInfoClick() { logic_->ButtonInfoClick(); }
    void ButtonFixtureClick() { logic_->ButtonFixtureClick(); }
    void ManageDescriptionClick();
    void Contents1Click() { logic_->Contents1Click(); }
    void About1Click();
    void ByeClick() { logic_->ByeClick(); }
    void BrowseSendClick() { logic_->BrowseSendClick(); }
    void BrowseReceiveClick() { logic_->BrowseReceiveClick(); }
    void SendFileEditChange() { logic_->SendFileEditChange(); }
    void ReceiveFileEditChange() { logic_->ReceiveFileEditChange(); }
    void AlwaysClick() { logic_->AlwaysClick(); }
    void NeverClick() { logic_->NeverClick(); }
    void DefaultDirectoryClick();
    // A request from outside to end (SIGTERM, SIGHUP, Ctrl-C where it was started); see
    // MainWindowLogic::EndRequested.
    void EndRequested() { logic_->EndRequested(); }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void RegisterFileTypes();
    void ConnectMenuItem(QAction* item, void (TOLKmixer::*handler)());
    void SetUpLook();
    void ConnectHandlers();

    // MainWindowShell
    void Repaint() override;
    void PostOperationEnded() override;
    void ShowMainWindow() override;
    void Close() override;
    void CloseModalWindow() override;
    void ShowUserGuide(const std::string& file) override;
    void FreeDescriptionManager() override;
    void PrepareDescriptionEditor(int fileHandle, const std::string& description) override;
    void ShowDescriptionEditor() override;
    void FreeDescriptionEditor() override;

    // FixturesPanel
    FixturesView& View() override;
    void Show() override;
    void Hide() override;
    void UnlockAfterOperation() override;
    bool AddRequested() const override;
    void ClearAddRequest() override;
    int32_t DownloadedUnits() const override;
    const std::vector<uint8_t>& DownloadedFixture() const override;
    const std::string& SelectedFixtureName() const override;

    std::unique_ptr<Ui::TOLKmixer> ui_;
    std::unique_ptr<MessageDialogs> ownDialogs_;
    MessageDialogs& dialogs_;
    std::unique_ptr<FileChooser> ownFiles_;
    FileChooser& files_;
    QButtonGroup* operations_;
    TProgressione* progress_ = nullptr;
    TFormElencoFixture* fixtures_ = nullptr;
    TEditDescription* editor_ = nullptr;
    TChooseDirectory* chooseDirectory_ = nullptr;
    TDescriptionManager* descriptionManager_ = nullptr;
    TGuideWindow* guide_ = nullptr;
    QtUiThread uiThread_{this};
    OverrideCursor cursor_;
    QtFormView form_{this};
    std::unique_ptr<MovingBar> greenBar_;
    // The writing of the desktop files and the rebuilding of the desktop's databases: the window
    // does not wait for them, its end does.
    std::future<void> fileTypes_;
    std::unique_ptr<MainWindowLogic> logic_;
};

} // namespace olk
