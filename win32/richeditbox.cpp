#include "win32/richeditbox.h"

#include <richedit.h>

namespace olk::win32 {

void PrepareRichEdit(HWND box)
{
    SendMessageW(box, EM_SETTEXTMODE, TM_PLAINTEXT | TM_MULTILEVELUNDO, 0);
    SendMessageW(box, EM_SETEVENTMASK, 0, ENM_CHANGE);
}

void SetRichEditActive(HWND box, bool active)
{
    EnableWindow(box, active);
    SendMessageW(box, EM_SETBKGNDCOLOR, active, LPARAM(GetSysColor(COLOR_INACTIVECAPTION)));
}

} // namespace olk::win32
