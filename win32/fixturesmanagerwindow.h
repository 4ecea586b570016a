#pragma once
// The fixtures manager on Windows: a modeless window owned by the main window, shown and hidden by
// it. The form's controls are the window of the fixtures manager's logic
// (fixtures/fixturesmanagerlogic), which lists the fixtures on the desk, holds the one last
// downloaded and hands every action to the main window; the fixture operations write their
// results back through the logic's FixturesView. Closing the window hides it, as Hide does
// without bringing the main window forward.
#include "fixtures/fixturesmanagerlogic.h"
#include "win32/formwindow.h"
#include "win32/win32formview.h"

namespace olk::win32 {

class FixturesManagerWindow : private FixturesManagerShell {
public:
    FixturesManagerWindow(HWND owner, FixturesHost& host, MessageDialogs& dialogs);
    ~FixturesManagerWindow() override;

    HWND Handle() const { return window_.Handle(); }
    FixturesManagerLogic& Logic() { return logic_; }
    const FixturesManagerLogic& Logic() const { return logic_; }
    // Shows the window; one shown already stays where it is among the others.
    void Show();
    void Hide() override;

private:
    // FixturesManagerShell
    void ShowInFront() override;
    void SetWindowEnabled(bool enabled) override;

    std::optional<LRESULT> Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Command(WPARAM wParam, LPARAM lParam);

    FormWindow window_;
    Win32FormView form_{window_};
    FixturesManagerLogic logic_;
};

} // namespace olk::win32
