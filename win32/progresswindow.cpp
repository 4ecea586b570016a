/*
 * Carries out the progress view's calls on the progress form: the caption becomes the window's
 * title, and the bar's position and visibility and the Cancel button's visibility are set
 * directly. Cancel stops whatever operation thread is attached.
 */
#include "win32/progresswindow.h"

#include "forms/formtables.h"
#include "link/protocollomixer.h"

#include <commctrl.h>

namespace olk::win32 {

ProgressWindow::ProgressWindow(HWND owner) : window_(forms::kProgressioneForm)
{
    // Destroying this window must not end the program.
    window_.EndProgramOnDestroy(false);
    // Owned by the main window, it stays above it.
    SetWindowLongPtrW(window_.Handle(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
    // Messages are handed over only once the owner is set.
    window_.SetHandler([this](UINT message, WPARAM wParam, LPARAM lParam) { return Handle(message, wParam, lParam); });
}

std::optional<LRESULT> ProgressWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Swallowing WM_CLOSE keeps the frame's close button from closing the window.
    if (message == WM_CLOSE)
        return 0;
    if (message == WM_COMMAND && reinterpret_cast<HWND>(lParam) == window_.Controls().Control("Button1") &&
        HIWORD(wParam) == BN_CLICKED) {
        // With no thread attached, Cancel does nothing.
        if (thread_)
            thread_->Terminate();
        return 0;
    }
    return std::nullopt;
}

void ProgressWindow::SetCaption(const std::string& text)
{
    SetWindowTextA(window_.Handle(), text.c_str());
}

void ProgressWindow::SetPosition(int position)
{
    SendMessageW(window_.Controls().Control("ProgressBar1"), PBM_SETPOS, WPARAM(position), 0);
}

void ProgressWindow::SetBarVisible(bool visible)
{
    ShowWindow(window_.Controls().Control("ProgressBar1"), visible ? SW_SHOW : SW_HIDE);
}

void ProgressWindow::SetCancelVisible(bool visible)
{
    ShowWindow(window_.Controls().Control("Button1"), visible ? SW_SHOW : SW_HIDE);
}

void ProgressWindow::Show()
{
    ShowWindow(window_.Handle(), SW_SHOWNORMAL);
}

void ProgressWindow::Hide()
{
    ShowWindow(window_.Handle(), SW_HIDE);
}

void ProgressWindow::Repaint()
{
    // UpdateWindow draws any invalid parts at once, without waiting for the message loop.
    UpdateWindow(window_.Handle());
}

} // namespace olk::win32
