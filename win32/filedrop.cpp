/*
 * Subclasses an edit box so that the shell's dropped files reach it. The drop's first path is
 * copied out and the drop is freed. The path is then written into the box, or, when the box
 * already shows it, announced to the parent with an EN_CHANGE sent by hand.
 */
#include "win32/filedrop.h"

#include <commctrl.h>
#include <shellapi.h>

#include <string>

namespace olk::win32 {
namespace {

constexpr UINT_PTR kDropSubclass = 1;

// The first file's name in the ANSI code page, which the window's file boxes hold.
std::string FirstDroppedFile(HDROP drop)
{
    // A file index of 0xFFFFFFFF asks for the number of dropped files, so an empty drop gives an
    // empty path.
    if (DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0) == 0)
        return {};
    // Sized for the name plus its terminator; the resize keeps only the characters copied.
    std::string path(DragQueryFileA(drop, 0, nullptr, 0) + 1, '\0');
    path.resize(DragQueryFileA(drop, 0, path.data(), UINT(path.size())));
    return path;
}

std::string TextOf(HWND edit)
{
    std::string text(std::size_t(GetWindowTextLengthA(edit)) + 1, '\0');
    text.resize(std::size_t(GetWindowTextA(edit, text.data(), int(text.size()))));
    return text;
}

void TakeDrop(HWND edit, HDROP drop)
{
    const std::string path = FirstDroppedFile(drop);
    DragFinish(drop);
    if (path.empty())
        return;
    // Setting the same text again would tell the parent nothing, so the notice an edit sends is
    // sent by hand, with the box's id and handle.
    if (path != TextOf(edit))
        SetWindowTextA(edit, path.c_str()); // tells the window as typing does
    else
        SendMessageW(GetParent(edit), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(edit), EN_CHANGE), LPARAM(edit));
}

LRESULT CALLBACK DropProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    if (message == WM_DROPFILES) {
        TakeDrop(edit, reinterpret_cast<HDROP>(wParam));
        return 0;
    }
    // The subclass is taken off as the box is destroyed.
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(edit, DropProcedure, kDropSubclass);
    return DefSubclassProc(edit, message, wParam, lParam);
}

} // namespace

void AcceptDroppedFiles(HWND edit)
{
    SetWindowSubclass(edit, DropProcedure, kDropSubclass, 0);
    DragAcceptFiles(edit, TRUE);
}

} // namespace olk::win32
