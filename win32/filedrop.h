#pragma once
// A one-line edit box that also takes a file dropped on it from the desktop: the first dropped
// file's full path replaces the text, and the box tells its window of the change as typing does,
// once for the drop, even when the path is the one it shows already (a drop to preview again).
// The path is taken as it comes: a folder, or a file that is gone, is for the window's logic to
// find out about.
#include <windows.h>

namespace olk::win32 {

void AcceptDroppedFiles(HWND edit);

} // namespace olk::win32
