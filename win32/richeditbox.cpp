/*
 * Switches a rich edit box between taking text and looking inactive.
 */
#include "win32/richeditbox.h"

#include <richedit.h>

namespace olk::win32 {

void SetRichEditActive(HWND box, bool active)
{
    EnableWindow(box, active);
    SendMessageW(box, EM_SETBKGNDCOLOR, active, LPARAM(GetSysColor(COLOR_INACTIVECAPTION)));
}

} // namespace olk::win32
