#pragma once
// A form's multi-line box, which the form's builder makes a plain-text rich edit control that
// tells its changes, as the description boxes use it: a look for a box that takes no text.
#include <windows.h>

namespace olk::win32 {

// Active, the box takes text and has the window colour; inactive, it takes none and has an
// inactive caption's colour.
void SetRichEditActive(HWND box, bool active);

} // namespace olk::win32
