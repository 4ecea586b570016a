// olkmixer.exe: the window on Windows, built from the same forms as the Qt window on Linux.
#include "win32/mainwindow.h"

#include <commctrl.h>
#include <objbase.h>

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int show)
{
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&classes);
    // The pictures are decoded by a COM component.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    try {
        olk::win32::MainWindow window;
        // Shown first, the window owns what its start has to say (no port, a file that cannot be
        // read) where the user sees it.
        ShowWindow(window.Handle(), show);
        // The port list is made unprobed while F12 is held at the start.
        std::vector<std::string> arguments(__argv + std::min(__argc, 1), __argv + __argc);
        window.Open((GetAsyncKeyState(VK_F12) & 0x8000) != 0, arguments);
        MSG message{};
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            // Tab and the arrow keys move between the controls of whichever window has them.
            if (HWND top = GetAncestor(message.hwnd, GA_ROOT); top && IsDialogMessageW(top, &message))
                continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        return static_cast<int>(message.wParam);
    } catch (const std::exception& error) {
        MessageBoxW(nullptr, olk::win32::Wide(error.what()).c_str(), L"Error", MB_OK | MB_ICONERROR);
        return 1;
    }
}
