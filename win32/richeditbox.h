#pragma once
// A form's multi-line box, which the form's builder makes a rich edit control, as the description
// boxes use it: plain text, every change told to its parent as EN_CHANGE (a rich edit tells none
// unless asked), and a look for a box that takes no text.
#include <windows.h>

namespace olk::win32 {

// Once, while the box is still empty.
void PrepareRichEdit(HWND box);
// Active, the box takes text and has the window colour; inactive, it takes none and has an
// inactive caption's colour.
void SetRichEditActive(HWND box, bool active);

} // namespace olk::win32
