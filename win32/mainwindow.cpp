#include "win32/mainwindow.h"

#include "forms/formtables.h"
#include "win32/noticetable.h"

#include <shellapi.h>

#include <array>

namespace olk::win32 {
namespace {

// The directory of the running program, where the user guide is looked for from.
std::string ProgramDirectory()
{
    std::string path(MAX_PATH * 4, '\0');
    path.resize(GetModuleFileNameA(nullptr, path.data(), DWORD(path.size())));
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// The baud bar moves inside the frame the form puts it in.
std::unique_ptr<WindowBaudBar> BaudBarOf(const FormBuilder& controls)
{
    const forms::FormSpec& form = controls.Form();
    const forms::ControlSpec* bar = form.Find("GreenBar");
    const forms::ControlSpec* frame = bar ? form.Find(bar->parent) : nullptr;
    if (!frame)
        throw std::logic_error("the main form has no baud bar in a frame");
    return std::make_unique<WindowBaudBar>(controls.Control("GreenBar"), frame->formRect.y, frame->formRect.height);
}

using MainNotice = Notice<MainWindowLogic>;

constexpr std::array kNotices{
    MainNotice{"Start", BN_CLICKED, &MainWindowLogic::StartClick},
    MainNotice{"ButtonInfo", BN_CLICKED, &MainWindowLogic::ButtonInfoClick},
    MainNotice{"ButtonFixture", BN_CLICKED, &MainWindowLogic::ButtonFixtureClick},
    MainNotice{"Bye", BN_CLICKED, &MainWindowLogic::ByeClick},
    MainNotice{"BrowseSend", BN_CLICKED, &MainWindowLogic::BrowseSendClick},
    MainNotice{"BrowseReceive", BN_CLICKED, &MainWindowLogic::BrowseReceiveClick},
    MainNotice{"AlwaysBackup", BN_CLICKED, &MainWindowLogic::AlwaysBackupClick},
    MainNotice{"SendFileEdit", EN_CHANGE, &MainWindowLogic::SendFileEditChange},
    MainNotice{"ReceiveFileEdit", EN_CHANGE, &MainWindowLogic::ReceiveFileEditChange},
    MainNotice{"Always", kMenuItem, &MainWindowLogic::AlwaysClick},
    MainNotice{"Never", kMenuItem, &MainWindowLogic::NeverClick},
    MainNotice{"Contents1", kMenuItem, &MainWindowLogic::Contents1Click},
};

} // namespace

MainWindow::MainWindow() : window_(forms::kOLKmixerForm), greenBar_(BaudBarOf(window_.Controls()))
{
    logic_ = std::make_unique<MainWindowLogic>(MainWindowParts{
        form_, *this, *this, files_, *greenBar_, Views{uiThread_, progress_, dialogs_, cursor_}, ProgramDirectory()});
    chooseDirectory_ = std::make_unique<ChooseDirectoryWindow>(
        window_.Handle(), [this](const std::string& path) { logic_->SetDefaultDirectory(path); });
    fixtures_ = std::make_unique<FixturesManagerWindow>(window_.Handle(), *logic_, dialogs_);
    window_.SetHandler([this](UINT message, WPARAM wParam, LPARAM lParam) { return Handle(message, wParam, lParam); });
}

MainWindow::~MainWindow()
{
    window_.SetHandler({});
}

void MainWindow::Open(bool f12Held, const std::vector<std::string>& arguments)
{
    logic_->Open(f12Held, arguments);
}

std::optional<LRESULT> MainWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (std::optional<LRESULT> ran = Win32UiThread::Handle(message, lParam))
        return ran;
    switch (message) {
    case kOperationEndedMessage: logic_->OperationEnded(); return 0;
    case WM_SETCURSOR:
        if (cursor_.Apply())
            return TRUE;
        return std::nullopt;
    case WM_COMMAND: Command(wParam, lParam); return 0;
    case WM_CLOSE:
        // While a box or a window of its own is up (an operation's result waiting to be read), the
        // window stays, as no user can close it then: what runs under the box belongs to it.
        if (!IsWindowEnabled(window_.Handle()))
            return 0;
        logic_->Closing();
        return std::nullopt;
    case WM_ENDSESSION:
        if (wParam)
            EndWithTheSession();
        return 0;
    default: return std::nullopt;
    }
}

// A change the program made runs no handler: the logic follows its own changes.
void MainWindow::Command(WPARAM wParam, LPARAM lParam)
{
    if (form_.Quiet())
        return;
    const std::string_view control = form_.CommandSource(wParam, lParam);
    const WORD code = HIWORD(wParam);
    if (control.empty())
        return;
    // A radio item runs the group's handler when it becomes the chosen one.
    if (code == BN_CLICKED && form_.RadioGroupOf(control) == "ScegliProtocollo") {
        if (form_.ChoiceChanged("ScegliProtocollo"))
            logic_->ScegliProtocolloClick();
        return;
    }
    // The windows the main window opens are its own, not its logic's.
    if (control == "ManageDescription" && code == BN_CLICKED) {
        ManageDescriptionClick();
        return;
    }
    if (control == "DefaultDirectory1" && code == kMenuItem) {
        DefaultDirectoryClick();
        return;
    }
    if (control == "About1" && code == kMenuItem) {
        About1Click();
        return;
    }
    RunNotice(kNotices, *logic_, control, code);
}

void MainWindow::ManageDescriptionClick()
{
    if (!descriptionManager_)
        descriptionManager_ = std::make_unique<DescriptionManagerWindow>(window_.Handle());
    descriptionManager_->Show();
}

void MainWindow::DefaultDirectoryClick()
{
    chooseDirectory_->Show(logic_->DefaultDirectory());
}

// The session ends (log-off, shut-down): as a request to end from outside, the running operation
// is cancelled and the window closes once it has ended, its files whole. The system ends the
// program when this returns, so the messages are taken here until the window has gone, for as
// long as the system waits for a program that is ending.
void MainWindow::EndWithTheSession()
{
    const HWND window = window_.Handle();
    logic_->EndRequested();
    const ULONGLONG deadline = GetTickCount64() + kSessionEndWait;
    MSG message{};
    while (IsWindow(window) && GetTickCount64() < deadline) {
        if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
            continue;
        }
        if (message.message == WM_QUIT) {
            PostQuitMessage(int(message.wParam)); // for the program's own loop
            break;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void MainWindow::Repaint()
{
    RedrawWindow(window_.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void MainWindow::PostOperationEnded()
{
    PostMessageW(window_.Handle(), kOperationEndedMessage, 0, 0);
}

void MainWindow::ShowMainWindow()
{
    ShowWindow(window_.Handle(), SW_SHOW);
    SetForegroundWindow(window_.Handle());
}

// As the frame's close: the logic's Closing runs on the way.
void MainWindow::Close()
{
    PostMessageW(window_.Handle(), WM_CLOSE, 0, 0);
}

// A modal window disables the main window; the fixtures manager, a window it owns too, does not.
void MainWindow::CloseModalWindow()
{
    HWND modal = GetLastActivePopup(window_.Handle());
    if (modal && modal != window_.Handle() && !IsWindowEnabled(window_.Handle()))
        PostMessageW(modal, WM_CLOSE, 0, 0);
}

void MainWindow::About1Click()
{
    about_.ShowModal();
}

// The editor belongs to the backup that fills it: each backup gets a fresh one.
void MainWindow::PrepareDescriptionEditor(int fileHandle, const std::string& description)
{
    if (!editor_)
        editor_ =
            std::make_unique<DescriptionEditorWindow>(window_.Handle(), [this] { logic_->ReceiveFileEditChange(); });
    editor_->SetFileHandle(fileHandle);
    editor_->SetText(description);
}

void MainWindow::ShowDescriptionEditor()
{
    if (editor_)
        editor_->ShowModal();
}

void MainWindow::FreeDescriptionEditor()
{
    editor_.reset();
}

// The guide opens in the system's viewer for its kind of file.
void MainWindow::ShowUserGuide(const std::string& file)
{
    ShellExecuteA(window_.Handle(), "open", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

FixturesView& MainWindow::View()
{
    return fixtures_->Logic();
}

void MainWindow::Show()
{
    fixtures_->Show();
}

void MainWindow::Hide()
{
    fixtures_->Hide();
}

void MainWindow::UnlockAfterOperation()
{
    fixtures_->Logic().UnlockAfterOperation();
}

bool MainWindow::AddRequested() const
{
    return fixtures_->Logic().AddRequested();
}

void MainWindow::ClearAddRequest()
{
    fixtures_->Logic().ClearAddRequest();
}

int32_t MainWindow::DownloadedUnits() const
{
    return fixtures_->Logic().DownloadedUnits();
}

const std::vector<uint8_t>& MainWindow::DownloadedFixture() const
{
    return fixtures_->Logic().DownloadedFixture();
}

const std::string& MainWindow::SelectedFixtureName() const
{
    return fixtures_->Logic().SelectedFixtureName();
}

} // namespace olk::win32
