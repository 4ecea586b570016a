/*
 * Gives the main window's tool windows their shared life. Each one is made without ending the
 * program when destroyed, and is shown and hidden on request. Its messages go first to the folder
 * picker, and its controls' notices then go to Command.
 */
#include "win32/toolwindow.h"

namespace olk::win32 {

ToolWindow::ToolWindow(const forms::FormSpec& form, HWND owner) : window_(form, owner)
{
    window_.EndProgramOnDestroy(false);
}

ToolWindow::~ToolWindow()
{
    // Clearing the handler first keeps messages sent during teardown from reaching Command, whose
    // derived class is already destroyed by the time this destructor runs.
    window_.SetHandler({});
}

void ToolWindow::Listen(FolderPicker& folders)
{
    folders_ = &folders;
    // Until Listen is called no handler is set, so folders_ is never read while it is still null.
    window_.SetHandler([this](UINT message, WPARAM wParam, LPARAM lParam) { return Handle(message, wParam, lParam); });
}

void ToolWindow::ShowInFront()
{
    // A minimized window is restored; otherwise it is just shown.
    ShowWindow(window_.Handle(), IsIconic(window_.Handle()) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(window_.Handle());
}

void ToolWindow::HideWindow()
{
    ShowWindow(window_.Handle(), SW_HIDE);
}

std::optional<LRESULT> ToolWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (const std::optional<LRESULT> taken = folders_->Handle(message, wParam, lParam))
        return taken;
    switch (message) {
    case WM_COMMAND:
        // A change the program made runs no handler: the logic follows its own changes.
        if (!form_.Quiet())
            if (const std::string_view control = form_.CommandSource(wParam, lParam); !control.empty())
                Command(control, HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        // Every WM_COMMAND counts as handled, even one whose control is unknown.
        return 0;
    case WM_CLOSE: return 0;
    default: return std::nullopt;
    }
}

} // namespace olk::win32
