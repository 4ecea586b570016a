#pragma once
// olkmixer.exe's main window: the form's controls, the views the operation threads draw into and
// the shared main-window logic, which every notice of the controls is handed to. The windows the
// main window opens besides the progress window, the system's dialogs, the description manager
// and editor, the default-directory dialog and the about box (the fixtures manager) are not made
// on Windows yet: what the fixture operations write is kept without being shown.
#include "cli/terminalfixtures.h"
#include "forms/mainwindowlogic.h"
#include "win32/aboutbox.h"
#include "win32/choosedirectorywindow.h"
#include "win32/descriptioneditorwindow.h"
#include "win32/descriptionmanagerwindow.h"
#include "win32/formwindow.h"
#include "win32/progresswindow.h"
#include "win32/win32dialogs.h"
#include "win32/win32formview.h"
#include "win32/win32views.h"

#include <memory>
#include <string>
#include <vector>

namespace olk::win32 {

class MainWindow : public MainWindowShell, public FixturesPanel {
public:
    // The end-of-operation notice, posted after every update before it.
    static constexpr UINT kOperationEndedMessage = WM_APP + 2;

    MainWindow();
    ~MainWindow() override;

    HWND Handle() const { return window_.Handle(); }
    // The logic's start: the port list, the settings and the file the program was opened with.
    void Open(bool f12Held, const std::vector<std::string>& arguments);

    // MainWindowShell
    void Repaint() override;
    void PostOperationEnded() override;
    void ShowMainWindow() override;
    void Close() override;
    void CloseModalWindow() override;
    void ShowUserGuide(const std::string& file) override;
    void FreeDescriptionManager() override { descriptionManager_.reset(); }
    void PrepareDescriptionEditor(int fileHandle, const std::string& description) override;
    void ShowDescriptionEditor() override;
    void FreeDescriptionEditor() override;

    // FixturesPanel
    FixturesView& View() override { return fixtures_; }
    void Show() override {}
    void Hide() override {}
    void UnlockAfterOperation() override {}
    bool AddRequested() const override { return false; }
    void ClearAddRequest() override {}
    int32_t DownloadedUnits() const override { return 0; }
    const std::vector<uint8_t>& DownloadedFixture() const override { return noFixture_; }
    const std::string& SelectedFixtureName() const override { return noName_; }

private:
    // How long a program that is ending may take before the system ends it anyway, in ms.
    static constexpr ULONGLONG kSessionEndWait = 5000;

    std::optional<LRESULT> Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void EndWithTheSession();
    void Command(WPARAM wParam, LPARAM lParam);
    void ManageDescriptionClick();
    void DefaultDirectoryClick();
    void About1Click();

    FormWindow window_;
    Win32FormView form_{window_};
    Win32UiThread uiThread_{window_.Handle()};
    std::unique_ptr<WindowBaudBar> greenBar_;
    WindowCursor cursor_;
    Win32MessageDialogs dialogs_{window_.Handle()};
    Win32FileChooser files_{window_.Handle()};
    ProgressWindow progress_{window_.Handle()};
    cli::TerminalFixtures fixtures_;
    const std::vector<uint8_t> noFixture_;
    const std::string noName_;
    std::unique_ptr<MainWindowLogic> logic_;
    std::unique_ptr<ChooseDirectoryWindow> chooseDirectory_;
    // Made at its first use and kept until Exit, so edits left in it survive hiding it.
    std::unique_ptr<DescriptionManagerWindow> descriptionManager_;
    std::unique_ptr<DescriptionEditorWindow> editor_; // the running backup's, while it has one
    AboutBox about_{window_.Handle()};
};

} // namespace olk::win32
