/*
 * Builds the description manager from its form and wires its lists to the shared logic. Moving the
 * directory list refills the file list, and each refill or file choice runs the logic's
 * file-change handler. A command notice goes to the file list first, and through the notice table
 * by control name otherwise.
 */
#include "win32/descriptionmanagerwindow.h"

#include "forms/formtables.h"
#include "win32/noticetable.h"
#include "win32/richeditbox.h"

namespace olk::win32 {
namespace {

constexpr const char* kBox = "RichEdit";

// The lists' own notices are theirs.
constexpr std::array kNotices{
    Notice{"FilterComboBox", CBN_SELCHANGE, &DescriptionManagerLogic::FilterComboBoxChange},
    Notice{"DiscardEdits", BN_CLICKED, &DescriptionManagerLogic::FileListBoxChange},
    Notice{"RichEdit", EN_CHANGE, &DescriptionManagerLogic::RichEditChange},
    Notice{"Clear", BN_CLICKED, &DescriptionManagerLogic::ClearClick},
    Notice{"Save", BN_CLICKED, &DescriptionManagerLogic::SaveClick},
    Notice{"Close", BN_CLICKED, &DescriptionManagerLogic::HideButtonClick},
};

} // namespace

DescriptionManagerWindow::DescriptionManagerWindow(HWND owner)
    : ToolWindow(forms::kDescriptionManagerForm, owner),
      folders_(Control("DirectoryListBox"), Control("DriveComboBox")),
      files_(Control("FileListBox")),
      logic_(form_, *this, dialogs_)
{
    // Only the minimise box: the window goes away through Hide.
    DeleteMenu(GetSystemMenu(window_.Handle(), FALSE), SC_CLOSE, MF_BYCOMMAND);
    // Open runs before the file list's handler is attached, so a refill it causes calls back into
    // no logic.
    logic_.Open();
    folders_.Directories().OnChanged([this] { files_.SetDirectory(folders_.Directories().Directory()); });
    // Attached before the first fill below, so that fill is announced to the logic too.
    files_.OnChange([this] { logic_.FileListBoxChange(); });
    Listen(folders_);
    // The first fill, in the directory the lists stand at.
    files_.SetDirectory(folders_.Directories().Directory());
}

void DescriptionManagerWindow::Command(std::string_view control, WORD code, HWND from)
{
    // The file list claims its own control's notices; any other control's goes through the table.
    if (!files_.Notice(from, code))
        RunNotice(kNotices, logic_, control, code);
}

void DescriptionManagerWindow::SetBoxActive(bool active)
{
    SetRichEditActive(Control(kBox), active);
}

} // namespace olk::win32
