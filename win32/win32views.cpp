/*
 * Carries out the Win32 views. Post sends a heap-held routine to the target window's thread as a
 * message, and Handle takes it back, runs it and deletes it. The baud bar keeps the size it had
 * when built and moves only its top edge, cut at the frame's bottom. The cursor keeps the last
 * shape set, and Apply sets that shape again.
 */
#include "win32/win32views.h"

#include "forms/baudbar.h"

#include <algorithm>
#include <memory>

namespace olk::win32 {

void Win32UiThread::Post(std::function<void()> fn)
{
    auto routine = std::make_unique<std::function<void()>>(std::move(fn));
    // The routine is released only once the post succeeds; if the post fails, the unique_ptr frees
    // it here.
    if (PostMessageW(target_, kRunMessage, 0, reinterpret_cast<LPARAM>(routine.get())))
        routine.release(); // the message owns it now
}

std::optional<LRESULT> Win32UiThread::Handle(UINT message, LPARAM lParam)
{
    if (message != kRunMessage)
        return std::nullopt;
    // The routine is deleted after it runs, even if it throws.
    const std::unique_ptr<std::function<void()>> routine(reinterpret_cast<std::function<void()>*>(lParam));
    (*routine)();
    return 0;
}

WindowBaudBar::WindowBaudBar(HWND bar, int frameTop, int frameHeight)
    : bar_(bar),
      frameTop_(frameTop),
      frameHeight_(frameHeight)
{
    RECT rect{};
    GetWindowRect(bar_, &rect);
    // The two POINTs of the RECT go from screen coordinates to the parent's client coordinates.
    MapWindowPoints(nullptr, GetParent(bar_), reinterpret_cast<POINT*>(&rect), 2);
    left_ = rect.left;
    width_ = rect.right - rect.left;
    height_ = rect.bottom - rect.top;
}

void WindowBaudBar::ShowRate(uint32_t rate)
{
    MoveTo(BaudBarTop(rate));
}

void WindowBaudBar::ShowIdle()
{
    MoveTo(kBaudBarIdleTop);
}

void WindowBaudBar::MoveTo(int top)
{
    // With frameHeight 100, top 70 and height 50, 30 pixels show; with top 120, none show.
    const int shown = std::clamp(frameHeight_ - top, 0, height_);
    SetWindowPos(bar_, nullptr, left_, frameTop_ + top, width_, shown, SWP_NOZORDER | SWP_NOACTIVATE);
}

void WindowCursor::SetCursor(Cursor cursor)
{
    cursor_ = cursor;
    // For Arrow, Apply returns false, so the arrow is set here.
    if (!Apply())
        ::SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32512))); // IDC_ARROW
}

bool WindowCursor::Apply() const
{
    const wchar_t* shape = nullptr;
    if (cursor_ == Cursor::HourGlass)
        shape = MAKEINTRESOURCEW(32514); // IDC_WAIT
    else if (cursor_ == Cursor::AppStart)
        shape = MAKEINTRESOURCEW(32650); // IDC_APPSTARTING
    if (!shape)
        return false;
    ::SetCursor(LoadCursorW(nullptr, shape));
    return true;
}

} // namespace olk::win32
