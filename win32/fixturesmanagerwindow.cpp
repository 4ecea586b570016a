#include "win32/fixturesmanagerwindow.h"

#include "forms/formtables.h"
#include "win32/noticetable.h"

namespace olk::win32 {
namespace {

using FixturesNotice = Notice<FixturesManagerLogic>;

// The list's change notice comes only from a choice the user makes: the program's own changes of
// the list send none.
constexpr std::array kNotices{
    FixturesNotice{"ListFixtures", LBN_SELCHANGE, &FixturesManagerLogic::ListFixturesClick},
    FixturesNotice{"ButtonAdd", BN_CLICKED, &FixturesManagerLogic::ButtonAddClick},
    FixturesNotice{"ButtonRemove", BN_CLICKED, &FixturesManagerLogic::ButtonRemoveClick},
    FixturesNotice{"ButtonSave", BN_CLICKED, &FixturesManagerLogic::ButtonSaveClick},
    FixturesNotice{"ButtonHide", BN_CLICKED, &FixturesManagerLogic::ButtonHideClick},
    FixturesNotice{"ButtonRefresh", BN_CLICKED, &FixturesManagerLogic::ButtonRefreshClick},
};

} // namespace

FixturesManagerWindow::FixturesManagerWindow(HWND owner, FixturesHost& host, MessageDialogs& dialogs)
    : window_(forms::kFormElencoFixtureForm),
      logic_(form_, *this, host, dialogs)
{
    window_.EndProgramOnDestroy(false);
    // Owned by the main window, it stays above it and goes with it.
    SetWindowLongPtrW(window_.Handle(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
    // A dialog's frame, as the Qt window's: a close box only, since a window that goes with its
    // owner is not minimised on its own.
    const LONG_PTR style = GetWindowLongPtrW(window_.Handle(), GWL_STYLE);
    SetWindowLongPtrW(window_.Handle(), GWL_STYLE, style & ~LONG_PTR(WS_MINIMIZEBOX));
    SetWindowPos(window_.Handle(), nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    window_.SetHandler([this](UINT message, WPARAM wParam, LPARAM lParam) { return Handle(message, wParam, lParam); });
}

FixturesManagerWindow::~FixturesManagerWindow()
{
    window_.SetHandler({});
}

std::optional<LRESULT> FixturesManagerWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND: Command(wParam, lParam); return 0;
    case WM_CLOSE: Hide(); return 0;
    default: return std::nullopt;
    }
}

void FixturesManagerWindow::Command(WPARAM wParam, LPARAM lParam)
{
    if (form_.Quiet())
        return;
    const std::string_view control = form_.CommandSource(wParam, lParam);
    if (!control.empty())
        RunNotice(kNotices, logic_, control, HIWORD(wParam));
}

void FixturesManagerWindow::Show()
{
    ShowWindow(window_.Handle(), SW_SHOW);
}

void FixturesManagerWindow::ShowInFront()
{
    ShowWindow(window_.Handle(), SW_SHOW);
    SetWindowPos(window_.Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void FixturesManagerWindow::Hide()
{
    ShowWindow(window_.Handle(), SW_HIDE);
}

void FixturesManagerWindow::SetWindowEnabled(bool enabled)
{
    EnableWindow(window_.Handle(), enabled);
}

} // namespace olk::win32
