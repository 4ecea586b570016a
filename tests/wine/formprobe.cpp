// olkmixer-formprobe TITLE [OPENER]: what a form shows on Windows, as the system sees it. Waits for a
// top-level window of that title, prints its client area, whether it has a menu bar, and each of its child
// windows in their stacking order (which is the tab order), then closes it. With OPENER, the
// button or menu entry of that name in the window's form, it presses or chooses it as a user
// does and describes instead the window that opens, one the first window owns, with its title:
//   title TITLE                                 (with OPENER)
//   client WIDTH HEIGHT
//   menu bar yes|no
//   hints COUNT                                 (controls with a hint)
//   control ID CLASS X Y WIDTH HEIGHT STATE|TEXT   (the rectangle in the client area; the state
//                                                  a word of 0 and 1: enabled, visible, checked,
//                                                  read-only, tab stop, shows a picture)
//   end
#include "forms/formtables.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string Utf8(const wchar_t* text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), size, nullptr, nullptr);
    narrow.resize(narrow.size() - 1);
    return narrow;
}

// The number of controls the window's hint windows know.
BOOL CALLBACK CountHints(HWND candidate, LPARAM found)
{
    auto& [window, hints] = *reinterpret_cast<std::pair<HWND, LRESULT>*>(found);
    wchar_t className[64] = L"";
    GetClassNameW(candidate, className, 64);
    if (GetWindow(candidate, GW_OWNER) == window && lstrcmpiW(className, TOOLTIPS_CLASSW) == 0)
        hints += SendMessageW(candidate, TTM_GETTOOLCOUNT, 0, 0);
    return TRUE;
}

// Presses the button, or chooses the menu entry, of that name in the form of the window.
bool Open(HWND window, const std::string& title, std::string_view opener)
{
    for (const olk::forms::FormSpec* form : olk::forms::AllForms()) {
        if (form->title != title)
            continue;
        for (std::size_t i = 0; i < form->controls.size(); ++i)
            if (form->controls[i].name == opener)
                return PostMessageW(GetDlgItem(window, olk::forms::kFirstControlId + int(i)), BM_CLICK, 0, 0);
        for (std::size_t i = 0; i < form->menu.size(); ++i)
            if (form->menu[i].name == opener)
                return PostMessageW(window, WM_COMMAND, WPARAM(olk::forms::kFirstMenuCommand + int(i)), 0);
    }
    return false;
}

// Whether a window is one of the program's forms, not one of the system's boxes.
bool IsForm(HWND window)
{
    wchar_t caption[512] = L"";
    GetWindowTextW(window, caption, 512);
    const std::string title = Utf8(caption);
    for (const olk::forms::FormSpec* form : olk::forms::AllForms())
        if (form->title == title)
            return true;
    return false;
}

// The visible forms the owner owns.
struct Owned {
    HWND owner;
    std::vector<HWND> windows;
};

BOOL CALLBACK FindOwned(HWND candidate, LPARAM found)
{
    auto& owned = *reinterpret_cast<Owned*>(found);
    if (GetWindow(candidate, GW_OWNER) == owned.owner && IsWindowVisible(candidate) && IsForm(candidate))
        owned.windows.push_back(candidate);
    return TRUE;
}

std::vector<HWND> OwnedWindows(HWND owner)
{
    Owned owned{owner, {}};
    EnumWindows(FindOwned, reinterpret_cast<LPARAM>(&owned));
    return owned.windows;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: olkmixer-formprobe TITLE [OPENER]\n");
        return 2;
    }
    const int length = MultiByteToWideChar(CP_UTF8, 0, argv[1], -1, nullptr, 0);
    std::wstring title(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, argv[1], -1, title.data(), length);

    HWND window = nullptr;
    for (int tries = 0; tries < 600 && !(window && IsWindowVisible(window)); ++tries) {
        Sleep(100);
        window = FindWindowW(nullptr, title.c_str());
    }
    if (!window) {
        std::fprintf(stderr, "no window titled '%s' appeared\n", argv[1]);
        return 1;
    }

    if (argc == 3) {
        const std::vector<HWND> before = OwnedWindows(window);
        if (!Open(window, argv[1], argv[2])) {
            std::fprintf(stderr, "the window has no %s\n", argv[2]);
            return 1;
        }
        HWND opened = nullptr;
        for (int tries = 0; tries < 600 && !opened; ++tries) {
            Sleep(100);
            for (HWND candidate : OwnedWindows(window))
                if (std::find(before.begin(), before.end(), candidate) == before.end())
                    opened = candidate;
        }
        if (!opened) {
            std::fprintf(stderr, "%s opened no window\n", argv[2]);
            return 1;
        }
        window = opened;
        wchar_t caption[512] = L"";
        GetWindowTextW(window, caption, 512);
        std::printf("title %s\n", Utf8(caption).c_str());
    }

    RECT client{};
    GetClientRect(window, &client);
    std::printf("client %ld %ld\n", client.right, client.bottom);
    // Wine keeps a menu's entries, and a window's icon, in the process that made them, so only the
    // bar itself is seen.
    std::printf("menu bar %s\n", GetMenu(window) ? "yes" : "no");
    std::pair<HWND, LRESULT> hints{window, 0};
    EnumWindows(CountHints, reinterpret_cast<LPARAM>(&hints));
    std::printf("hints %lld\n", static_cast<long long>(hints.second));
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t className[64] = L"", text[512] = L"";
        GetClassNameW(child, className, 64);
        GetWindowTextW(child, text, 512);
        RECT rect{};
        GetWindowRect(child, &rect);
        MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&rect), 2);
        const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
        const bool edit = lstrcmpiW(className, WC_EDITW) == 0 || lstrcmpiW(className, L"RICHEDIT50W") == 0;
        const bool button = lstrcmpiW(className, WC_BUTTONW) == 0;
        const bool picture =
            lstrcmpiW(className, WC_STATICW) == 0 && SendMessageW(child, STM_GETIMAGE, IMAGE_BITMAP, 0);
        std::printf(
            "control %d %s %ld %ld %ld %ld %d%d%d%d%d%d|%s\n", GetDlgCtrlID(child), Utf8(className).c_str(), rect.left,
            rect.top, rect.right - rect.left, rect.bottom - rect.top, IsWindowEnabled(child) ? 1 : 0,
            (style & WS_VISIBLE) ? 1 : 0, button && SendMessageW(child, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0,
            edit && (style & ES_READONLY) ? 1 : 0, (style & WS_TABSTOP) ? 1 : 0, picture ? 1 : 0, Utf8(text).c_str());
    }
    std::printf("end\n");
    std::fflush(stdout);
    PostMessageW(window, WM_CLOSE, 0, 0);
    return 0;
}
