// olkmixer-dropcheck: a file box of the Windows window takes a dropped file, as the system hands
// it one (WM_DROPFILES with the names in a DROPFILES block), and tells its window once per drop.
// Prints what failed, then "ended STATUS": 1 when a case failed, 0 when every one holds.
#include "win32/filedrop.h"

#include <shellapi.h>
#include <shlobj.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

int changes = 0;

LRESULT CALLBACK CountChanges(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE)
        ++changes;
    return DefWindowProcW(window, message, wParam, lParam);
}

// The block the shell hands over: the header, then each name ended by a zero byte, and one more.
HDROP DropOf(const std::vector<std::string>& files)
{
    std::string names;
    for (const std::string& file : files)
        names += file + '\0';
    names += '\0';
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + names.size());
    auto* header = static_cast<DROPFILES*>(GlobalLock(block));
    header->pFiles = sizeof(DROPFILES);
    std::memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), names.data(), names.size());
    GlobalUnlock(block);
    return static_cast<HDROP>(block);
}

std::string TextOf(HWND edit)
{
    char text[MAX_PATH] = "";
    GetWindowTextA(edit, text, sizeof text);
    return text;
}

struct DropCase {
    const char* what;
    std::vector<std::string> files;
    std::string shown;
    int changes;
};

} // namespace

int main()
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = CountChanges;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"olkmixer-dropcheck";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowW(L"olkmixer-dropcheck", L"", WS_OVERLAPPEDWINDOW, 0, 0, 300, 100, nullptr, nullptr,
                                windowClass.hInstance, nullptr);
    HWND edit = CreateWindowW(L"EDIT", L"", WS_CHILD | ES_AUTOHSCROLL, 0, 0, 200, 20, window,
                              reinterpret_cast<HMENU>(INT_PTR(100)), windowClass.hInstance, nullptr);
    olk::win32::AcceptDroppedFiles(edit);

    const DropCase cases[] = {
        {"a file", {"C:\\shows\\gala.WRK"}, "C:\\shows\\gala.WRK", 1},
        {"the same file again", {"C:\\shows\\gala.WRK"}, "C:\\shows\\gala.WRK", 1},
        {"several files", {"C:\\fw\\v5.HEX", "C:\\shows\\other.WRK"}, "C:\\fw\\v5.HEX", 1},
        {"a name in the ANSI code page", {"C:\\shows\\caf\xe9.WRK"}, "C:\\shows\\caf\xe9.WRK", 1},
    };
    int status = 0;
    for (const DropCase& drop : cases) {
        changes = 0;
        SendMessageW(edit, WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf(drop.files)), 0);
        if (TextOf(edit) != drop.shown || changes != drop.changes) {
            std::printf("%s: the box shows \"%s\" and told its window %d times, not \"%s\" and %d\n", drop.what,
                        TextOf(edit).c_str(), changes, drop.shown.c_str(), drop.changes);
            status = 1;
        }
    }
    DestroyWindow(window);
    std::printf("ended %d\n", status);
    return status;
}
