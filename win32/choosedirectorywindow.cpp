#include "win32/choosedirectorywindow.h"

#include "forms/formtables.h"

#include <utility>

namespace olk::win32 {

ChooseDirectoryWindow::ChooseDirectoryWindow(HWND owner, std::function<void(const std::string&)> setDefaultDirectory)
    : window_(forms::kChooseDirectoryForm, owner),
      directories_(window_.Controls().Control("DirectoryListBox")),
      drives_(window_.Controls().Control("DriveComboBox1")),
      logic_(form_, *this, std::move(setDefaultDirectory))
{
    window_.EndProgramOnDestroy(false);
    // No border icons: the dialog is left through its buttons only.
    const HWND handle = window_.Handle();
    SetWindowLongPtrW(handle, GWL_STYLE, GetWindowLongPtrW(handle, GWL_STYLE) & ~LONG_PTR(WS_SYSMENU | WS_MINIMIZEBOX));
    SetWindowPos(handle, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // The label shortens a name wider than itself in the middle, as a label naming a file does.
    const HWND label = window_.Controls().Control("Directory");
    SetWindowLongPtrW(label, GWL_STYLE, GetWindowLongPtrW(label, GWL_STYLE) | SS_PATHELLIPSIS);
    drives_.Link(directories_);
    // A move of the list is told as a click is.
    directories_.OnChanged([this] { logic_.DirectoryListBoxClick(); });
    directories_.OnClicked([this] { logic_.DirectoryListBoxClick(); });
    window_.SetHandler([this](UINT message, WPARAM wParam, LPARAM lParam) { return Handle(message, wParam, lParam); });
    logic_.Open();
}

ChooseDirectoryWindow::~ChooseDirectoryWindow()
{
    window_.SetHandler({});
}

// An empty default leaves the list where it stands; the label then names that directory.
void ChooseDirectoryWindow::Show(const std::string& directory)
{
    logic_.SetDirectory(directory);
    ShowWindow(window_.Handle(), SW_SHOW);
    SetForegroundWindow(window_.Handle());
}

void ChooseDirectoryWindow::Hide()
{
    ShowWindow(window_.Handle(), SW_HIDE);
}

std::optional<LRESULT> ChooseDirectoryWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND: Command(wParam, lParam); return 0;
    case WM_DRAWITEM:
        if (directories_.Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)))
            return TRUE;
        return std::nullopt;
    // Neither the frame nor Escape is a way out.
    case WM_CLOSE: return 0;
    default: return std::nullopt;
    }
}

void ChooseDirectoryWindow::Command(WPARAM wParam, LPARAM lParam)
{
    if (form_.Quiet())
        return;
    const auto from = reinterpret_cast<HWND>(lParam);
    const WORD code = HIWORD(wParam);
    if (drives_.Notice(from, code) || directories_.Notice(from, code) || code != BN_CLICKED)
        return;
    const std::string_view control = form_.CommandSource(wParam, lParam);
    if (control == "Ok")
        logic_.OkClick();
    else if (control == "None")
        logic_.NoneClick();
}

} // namespace olk::win32
