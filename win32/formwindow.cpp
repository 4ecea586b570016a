/*
 * Builds and runs a form's top-level window. The constructor registers one window class for every
 * form, sizes the frame so the client area matches the form's size, centres the window, sets its
 * icon and font, then has the FormBuilder make the controls. The window procedure reaches its
 * FormWindow through the pointer passed at creation and kept in the window's user data. It offers
 * each message to the handler first, then gives colour and owner-draw messages to the builder.
 * RunModal runs its own message loop until EndModal clears modal_, with the owner disabled
 * meanwhile.
 */
#include "win32/formwindow.h"
#include "win32/pictures.h"

#include <stdexcept>

namespace olk::win32 {

namespace {

constexpr const wchar_t* kWindowClass = L"OLKmixerForm";

// No style has WS_THICKFRAME or WS_MAXIMIZEBOX, so the border stays fixed; None drops WS_SYSMENU
// and with it the close box.
DWORD StyleWith(FormWindow::TitleBoxes boxes)
{
    switch (boxes) {
    case FormWindow::TitleBoxes::CloseAndMinimise: return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    case FormWindow::TitleBoxes::Close: return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    case FormWindow::TitleBoxes::None: return WS_OVERLAPPED | WS_CAPTION;
    }
    // Reached only for a value outside the enum.
    return WS_OVERLAPPED | WS_CAPTION;
}

void RegisterFormClass(HINSTANCE instance, WNDPROC procedure)
{
    WNDCLASSEXW windowClass{};
    // Once registered, the class is reused by later forms along with the procedure it was first
    // given.
    if (GetClassInfoExW(instance, kWindowClass, &windowClass))
        return;
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = kWindowClass;
    if (!RegisterClassExW(&windowClass))
        throw std::runtime_error("cannot register the window class");
}

} // namespace

FormWindow::FormWindow(const forms::FormSpec& form, HWND owner, TitleBoxes boxes) : builder_(form)
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    RegisterFormClass(instance, Procedure);
    HMENU menu = builder_.CreateMenuBar();
    const DWORD style = StyleWith(boxes);
    RECT frame{0, 0, form.clientWidth, form.clientHeight};
    // Grows the client rectangle to the whole frame, counting the menu bar only when there is one,
    // so the controls' places fit the client area exactly.
    AdjustWindowRectEx(&frame, style, menu != nullptr, 0);
    // this goes in as the creation parameter, which the procedure stores at WM_NCCREATE.
    window_ = CreateWindowExW(0, kWindowClass, Wide(form.title).c_str(), style, 0, 0, frame.right - frame.left,
                              frame.bottom - frame.top, owner, menu, instance, this);
    if (!window_) {
        // Without a window nothing owns the menu, so it is freed here; on success the window
        // destroys it.
        if (menu)
            DestroyMenu(menu);
        throw std::runtime_error("cannot create the window " + std::string(form.name));
    }
    // Needs the created window's real frame size.
    Centre();
    if (!form.icon.empty())
        icon_ = LoadPictureIcon(form.icon);
    if (icon_) {
        SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
        SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
    }
    SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(builder_.FormFont()), FALSE);
    builder_.CreateControls(window_);
}

FormWindow::~FormWindow()
{
    // The window may already have been destroyed, for example by closing it.
    if (IsWindow(window_))
        DestroyWindow(window_);
    if (icon_)
        DestroyIcon(icon_);
}

void FormWindow::Centre()
{
    RECT frame{};
    GetWindowRect(window_, &frame);
    RECT desktop{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &desktop, 0);
    // With a work area 1920 wide from 0 and a frame 400 wide, left = (1920 - 400) / 2 = 760.
    const int left = desktop.left + (desktop.right - desktop.left - (frame.right - frame.left)) / 2;
    const int top = desktop.top + (desktop.bottom - desktop.top - (frame.bottom - frame.top)) / 2;
    SetWindowPos(window_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormWindow::RunModal(std::string_view focus, const std::function<void()>& onEscape)
{
    HWND owner = GetWindow(window_, GW_OWNER);
    // Disabled after the window shows, so that the activation passes from the owner to it.
    ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
    if (HWND control = builder_.Control(focus))
        SetFocus(control);
    if (owner)
        EnableWindow(owner, FALSE);
    modal_ = true;
    MSG message{};
    bool quit = false;
    while (modal_) {
        // GetMessage gives 0 for WM_QUIT and -1 on error; either ends the loop as a quit.
        if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
            quit = true;
            break;
        }
        // Only Escape aimed at this window or one of its controls is caught, and it is not
        // dispatched further.
        const bool here = message.hwnd == window_ || IsChild(window_, message.hwnd);
        if (here && message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) {
            if (onEscape)
                onEscape();
            continue;
        }
        // Handles Tab and the arrow keys between the form's controls.
        if (IsDialogMessageW(window_, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // The owner enabled before the window hides takes the activation back.
    if (owner)
        EnableWindow(owner, TRUE);
    ShowWindow(window_, SW_HIDE);
    // Also covers a loop left by a quit rather than by EndModal.
    modal_ = false;
    // The program's end, asked for meanwhile, goes on to the loop the window was shown from.
    if (quit)
        PostQuitMessage(static_cast<int>(message.wParam));
}

// Asked for by a message sent from another thread, which GetMessage handles without returning,
// the end is seen once a message posted after it arrives.
void FormWindow::EndModal()
{
    modal_ = false;
    PostMessageW(window_, WM_NULL, 0, 0);
}

LRESULT CALLBACK FormWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages before WM_NCCREATE find no pointer, which is why every later use checks self.
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    const auto* self = reinterpret_cast<const FormWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && self->handler_)
        if (const std::optional<LRESULT> result = self->handler_(message, wParam, lParam))
            return *result;
    switch (message) {
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
        // A null brush falls through to DefWindowProcW, which gives the system colours.
        if (self)
            if (HBRUSH brush =
                    self->builder_.ControlColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)))
                return reinterpret_cast<LRESULT>(brush);
        break;
    case WM_DRAWITEM:
        // TRUE tells the system the item was drawn.
        if (self && self->builder_.DrawButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)))
            return TRUE;
        break;
    case WM_DESTROY:
        // Only a window marked to end the program posts the quit; DefWindowProcW is skipped either
        // way.
        if (self && self->endsProgram_)
            PostQuitMessage(0);
        return 0;
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace olk::win32
