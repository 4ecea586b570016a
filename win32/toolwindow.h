#pragma once
// A window the main window opens that comes and goes without closing: owned by the main window,
// made hidden, shown in front, hidden again by its logic; the frame's close does nothing. Its
// folder lists take their notices and drawing first; every other notice of its controls the user
// brings about goes to the window's Command, while those of the program's own changes are dropped.
#include "win32/folderlists.h"
#include "win32/formwindow.h"
#include "win32/win32formview.h"

#include <optional>
#include <string_view>

namespace olk::win32 {

class ToolWindow {
public:
    ToolWindow(const ToolWindow&) = delete;
    ToolWindow& operator=(const ToolWindow&) = delete;

    HWND Handle() const { return window_.Handle(); }

protected:
    ToolWindow(const forms::FormSpec& form, HWND owner);
    virtual ~ToolWindow();

    // Starts handing over the window's messages, once the window's parts are made.
    void Listen(FolderPicker& folders);
    void ShowInFront();
    void HideWindow();
    HWND Control(std::string_view name) const { return window_.Controls().Control(name); }

    // A notice of one of the form's controls: its name, the notice's code and the control.
    virtual void Command(std::string_view control, WORD code, HWND from) = 0;

    FormWindow window_;
    Win32FormView form_{window_};

private:
    std::optional<LRESULT> Handle(UINT message, WPARAM wParam, LPARAM lParam);

    FolderPicker* folders_ = nullptr;
};

} // namespace olk::win32
