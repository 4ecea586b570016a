#pragma once
// The view interfaces over Win32: the user-interface thread as messages posted to the main
// window, the baud bar as a control that moves, and the mouse cursor over the program's windows.
#include "link/uithread.h"
#include "link/views.h"

#include <windows.h>

#include <optional>

namespace olk::win32 {

// Routines run, in the order posted, by the thread that owns the target window: each travels as a
// posted message that carries it.
class Win32UiThread : public UiThread {
public:
    static constexpr UINT kRunMessage = WM_APP + 1;

    explicit Win32UiThread(HWND target) : target_(target) {}
    void Post(std::function<void()> fn) override;
    // Runs a routine that has arrived; nullopt for any other message.
    static std::optional<LRESULT> Handle(UINT message, LPARAM lParam);

private:
    HWND target_;
};

// The baud bar: a control whose top edge moves inside its frame as forms/baudbar.h places it. The
// controls are all children of the client area, so the bar is cut at the frame's bottom itself.
class WindowBaudBar : public BaudBarView {
public:
    // frameTop and frameHeight: the frame's place in the client area.
    WindowBaudBar(HWND bar, int frameTop, int frameHeight);
    void ShowRate(uint32_t rate) override;
    void ShowIdle() override;

private:
    void MoveTo(int top);

    HWND bar_;
    int frameTop_;
    int frameHeight_;
    int left_ = 0;
    int width_ = 0;
    int height_ = 0;
};

// The cursor over the program's windows: they ask Current() when the mouse moves over them.
class WindowCursor : public CursorView {
public:
    void SetCursor(Cursor cursor) override;
    // A WM_SETCURSOR message: true when the cursor was set here, false to leave it to the system.
    bool Apply() const;

private:
    Cursor cursor_ = Cursor::Arrow;
};

} // namespace olk::win32
