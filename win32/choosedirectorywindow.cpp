#include "win32/choosedirectorywindow.h"

#include "forms/formtables.h"

#include <utility>

namespace olk::win32 {

ChooseDirectoryWindow::ChooseDirectoryWindow(HWND owner, std::function<void(const std::string&)> setDefaultDirectory)
    : ToolWindow(forms::kChooseDirectoryForm, owner),
      folders_(Control("DirectoryListBox"), Control("DriveComboBox1")),
      logic_(form_, *this, std::move(setDefaultDirectory))
{
    // No border icons: the dialog is left through its buttons only.
    const HWND handle = window_.Handle();
    SetWindowLongPtrW(handle, GWL_STYLE, GetWindowLongPtrW(handle, GWL_STYLE) & ~LONG_PTR(WS_SYSMENU | WS_MINIMIZEBOX));
    SetWindowPos(handle, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // The label shortens a name wider than itself in the middle, as a label naming a file does.
    const HWND label = Control("Directory");
    SetWindowLongPtrW(label, GWL_STYLE, GetWindowLongPtrW(label, GWL_STYLE) | SS_PATHELLIPSIS);
    // A move of the list is told as a click is.
    folders_.Directories().OnChanged([this] { logic_.DirectoryListBoxClick(); });
    folders_.Directories().OnClicked([this] { logic_.DirectoryListBoxClick(); });
    Listen(folders_);
    logic_.Open();
}

// An empty default leaves the list where it stands; the label then names that directory.
void ChooseDirectoryWindow::Show(const std::string& directory)
{
    logic_.SetDirectory(directory);
    // Centred each time it shows, on the desktop as it is then.
    window_.Centre();
    ShowInFront();
}

void ChooseDirectoryWindow::Command(std::string_view control, WORD code, HWND)
{
    if (code == BN_CLICKED && control == "Ok")
        logic_.OkClick();
    else if (code == BN_CLICKED && control == "None")
        logic_.NoneClick();
}

} // namespace olk::win32
