// olkmixer-windowdriver CLICK WATCH: drives the Windows main window as a user would. Waits for
// the window, presses the button named CLICK, waits up to a minute for the control named WATCH
// to change its text, prints that text between bars, then closes the window:
//   WATCH|TEXT|
// The controls are found by their object names through the form's table, as the window made
// them. The text is printed as the window holds it, in the ANSI code page.
#include "forms/formtables.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace {

using olk::forms::kOLKmixerForm;

HWND ControlOf(HWND window, std::string_view name)
{
    for (std::size_t i = 0; i < kOLKmixerForm.controls.size(); ++i)
        if (kOLKmixerForm.controls[i].name == name)
            return GetDlgItem(window, olk::forms::kFirstControlId + static_cast<int>(i));
    return nullptr;
}

std::string TextOf(HWND control)
{
    char text[512] = "";
    GetWindowTextA(control, text, sizeof text);
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: olkmixer-windowdriver CLICK WATCH\n");
        return 2;
    }
    const std::string title(kOLKmixerForm.title);
    HWND window = nullptr;
    for (int tries = 0; tries < 600 && !(window && IsWindowVisible(window)); ++tries) {
        Sleep(100);
        window = FindWindowA(nullptr, title.c_str());
    }
    HWND click = window ? ControlOf(window, argv[1]) : nullptr;
    HWND watch = window ? ControlOf(window, argv[2]) : nullptr;
    if (!click || !watch) {
        std::fprintf(stderr, "no window with %s and %s appeared\n", argv[1], argv[2]);
        return 1;
    }
    const std::string before = TextOf(watch);
    SendMessageA(click, BM_CLICK, 0, 0);
    std::string now = before;
    for (int tries = 0; tries < 600 && now == before; ++tries) {
        Sleep(100);
        now = TextOf(watch);
    }
    std::printf("%s|%s|\n", argv[2], now.c_str());
    std::fflush(stdout);
    PostMessageA(window, WM_CLOSE, 0, 0);
    return now == before ? 1 : 0;
}
