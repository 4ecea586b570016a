// olkmixer-formprobe TITLE: what a form shows on Windows, as the system sees it. Waits for a
// top-level window of that title, prints its client area, whether it has a menu bar, and each of its child
// windows in their stacking order (which is the tab order), then closes it:
//   client WIDTH HEIGHT
//   menu bar yes|no
//   control ID CLASS X Y WIDTH HEIGHT|TEXT     (the rectangle in the client area)
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string Utf8(const wchar_t* text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), size, nullptr, nullptr);
    narrow.resize(narrow.size() - 1);
    return narrow;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: olkmixer-formprobe TITLE\n");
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

    RECT client{};
    GetClientRect(window, &client);
    std::printf("client %ld %ld\n", client.right, client.bottom);
    // Wine keeps a menu's entries in the process that made it, so only the bar itself is seen.
    std::printf("menu bar %s\n", GetMenu(window) ? "yes" : "no");
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t className[64] = L"", text[512] = L"";
        GetClassNameW(child, className, 64);
        GetWindowTextW(child, text, 512);
        RECT rect{};
        GetWindowRect(child, &rect);
        MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&rect), 2);
        std::printf("control %d %s %ld %ld %ld %ld|%s\n", GetDlgCtrlID(child), Utf8(className).c_str(), rect.left,
                    rect.top, rect.right - rect.left, rect.bottom - rect.top, Utf8(text).c_str());
    }
    std::fflush(stdout);
    PostMessageW(window, WM_CLOSE, 0, 0);
    return 0;
}
