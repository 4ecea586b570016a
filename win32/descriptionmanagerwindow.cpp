#include "win32/descriptionmanagerwindow.h"

#include "forms/formtables.h"
#include "win32/richeditbox.h"

#include <array>
#include <string_view>

namespace olk::win32 {
namespace {

constexpr const char* kBox = "RichEdit";

// Which notice of which control runs which handler; the lists' own notices are theirs.
struct Notice {
    std::string_view control;
    WORD code;
    void (DescriptionManagerLogic::*handler)();
};

constexpr std::array kNotices{
    Notice{"FilterComboBox", CBN_SELCHANGE, &DescriptionManagerLogic::FilterComboBoxChange},
    Notice{"DiscardEdits", BN_CLICKED, &DescriptionManagerLogic::FileListBoxChange},
    Notice{"RichEdit", EN_CHANGE, &DescriptionManagerLogic::RichEditChange},
    Notice{"Clear", BN_CLICKED, &DescriptionManagerLogic::ClearClick},
    Notice{"Save", BN_CLICKED, &DescriptionManagerLogic::SaveClick},
    Notice{"Close", BN_CLICKED, &DescriptionManagerLogic::HideButtonClick},
};

HWND ControlOf(const FormWindow& window, std::string_view name)
{
    return window.Controls().Control(name);
}

} // namespace

DescriptionManagerWindow::DescriptionManagerWindow(HWND owner)
    : window_(forms::kDescriptionManagerForm, owner),
      directories_(ControlOf(window_, "DirectoryListBox")),
      drives_(ControlOf(window_, "DriveComboBox")),
      files_(ControlOf(window_, "FileListBox")),
      logic_(form_, *this, dialogs_)
{
    window_.EndProgramOnDestroy(false);
    // Only the minimise box: the window goes away through Hide.
    DeleteMenu(GetSystemMenu(window_.Handle(), FALSE), SC_CLOSE, MF_BYCOMMAND);
    PrepareRichEdit(ControlOf(window_, kBox));
    logic_.Open();
    drives_.Link(directories_);
    directories_.OnChanged([this] { files_.SetDirectory(directories_.Directory()); });
    files_.OnChange([this] { logic_.FileListBoxChange(); });
    window_.SetHandler([this](UINT message, WPARAM wParam, LPARAM lParam) { return Handle(message, wParam, lParam); });
    // The first fill, in the directory the lists stand at.
    files_.SetDirectory(directories_.Directory());
}

DescriptionManagerWindow::~DescriptionManagerWindow()
{
    window_.SetHandler({});
}

void DescriptionManagerWindow::Show()
{
    ShowWindow(window_.Handle(), IsIconic(window_.Handle()) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(window_.Handle());
}

void DescriptionManagerWindow::SetBoxActive(bool active)
{
    SetRichEditActive(ControlOf(window_, kBox), active);
}

void DescriptionManagerWindow::Hide()
{
    ShowWindow(window_.Handle(), SW_HIDE);
}

std::optional<LRESULT> DescriptionManagerWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND: Command(wParam, lParam); return 0;
    case WM_DRAWITEM:
        if (directories_.Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)))
            return TRUE;
        return std::nullopt;
    // No close box, and no other way out but Hide.
    case WM_CLOSE: return 0;
    default: return std::nullopt;
    }
}

// A change the program made runs no handler: the logic follows its own changes.
void DescriptionManagerWindow::Command(WPARAM wParam, LPARAM lParam)
{
    if (form_.Quiet())
        return;
    const auto from = reinterpret_cast<HWND>(lParam);
    const WORD code = HIWORD(wParam);
    if (drives_.Notice(from, code) || directories_.Notice(from, code) || files_.Notice(from, code))
        return;
    const std::string_view control = form_.CommandSource(wParam, lParam);
    for (const Notice& notice : kNotices)
        if (notice.control == control && notice.code == code) {
            (logic_.*notice.handler)();
            return;
        }
}

} // namespace olk::win32
