#include "win32/win32dialogs.h"

#include "link/dialogmessage.h"

#include <commdlg.h>

namespace olk::win32 {
namespace {

UINT IconOf(DialogKind kind)
{
    switch (kind) {
    case DialogKind::Warning: return MB_ICONWARNING;
    case DialogKind::Error: return MB_ICONERROR;
    case DialogKind::Information: return MB_ICONINFORMATION;
    case DialogKind::Confirmation: return MB_ICONQUESTION;
    }
    return 0;
}

struct ButtonSet {
    UINT style;
    bool okIsYes; // the box's OK stands for a Yes, and is captioned so
};

ButtonSet SetOf(DialogButtons buttons)
{
    switch (buttons) {
    case DialogButtons::Ok: return {MB_OK, false};
    case DialogButtons::YesNo: return {MB_YESNO, false};
    case DialogButtons::Yes: return {MB_OK, true};
    case DialogButtons::YesCancel: return {MB_OKCANCEL, true};
    case DialogButtons::OkCancel: return {MB_OKCANCEL, false};
    case DialogButtons::YesNoCancel: return {MB_YESNOCANCEL, false};
    }
    return {MB_OK, false};
}

// The system's boxes have no single Yes, nor Yes with Cancel: a box shown with OK in its place
// has its OK captioned Yes as the box comes up, caught by a hook on the thread showing it.
thread_local HHOOK okToYesHook = nullptr;

void StopCaptioningOkAsYes()
{
    if (okToYesHook)
        UnhookWindowsHookEx(okToYesHook);
    okToYesHook = nullptr;
}

LRESULT CALLBACK CaptionOkAsYes(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE) {
        SetDlgItemTextA(HWND(wParam), IDOK, "&Yes");
        StopCaptioningOkAsYes();
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

int ShowBox(HWND owner, const std::string& text, DialogKind kind, const ButtonSet& set)
{
    if (set.okIsYes)
        okToYesHook = SetWindowsHookExA(WH_CBT, CaptionOkAsYes, nullptr, GetCurrentThreadId());
    const int pressed = MessageBoxA(owner, text.c_str(), CaptionOf(kind), set.style | IconOf(kind) | MB_TOPMOST);
    StopCaptioningOkAsYes();
    if (pressed != IDOK)
        return pressed;
    return set.okIsYes ? kAnswerYes : kAnswerOk;
}

// "Text|*.ext|..." as the dialog takes it: the parts ended by zero bytes, and the list by another.
std::string FilterOf(const std::string& filter)
{
    std::string parts = filter;
    for (char& c : parts)
        if (c == '|')
            c = '\0';
    parts.append(2, '\0');
    return parts;
}

} // namespace

int Win32MessageDialogs::Show(const std::string& text, DialogKind kind, DialogButtons buttons)
{
    if (ending_)
        return UnaskedAnswer(buttons);
    // The answers' numbers are the system's own button identifiers.
    const int pressed = ShowBox(owner_, text, kind, SetOf(buttons));
    if (ending_)
        return UnaskedAnswer(buttons);
    return pressed;
}

std::string Win32FileChooser::ChooseToOpen(const FileDialogSettings& settings, const std::string& directory)
{
    return Choose(settings, directory, true);
}

std::string Win32FileChooser::ChooseToSave(const FileDialogSettings& settings, const std::string& directory)
{
    return Choose(settings, directory, false);
}

std::string Win32FileChooser::Choose(const FileDialogSettings& settings, const std::string& directory, bool toOpen)
{
    const std::string filter = FilterOf(settings.filter);
    std::string file = settings.fileName;
    file.resize(MAX_PATH * 4, '\0');
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner_;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = DWORD(settings.filterIndex);
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = DWORD(file.size());
    dialog.lpstrInitialDir = directory.empty() ? nullptr : directory.c_str();
    dialog.lpstrTitle = settings.title.c_str();
    dialog.lpstrDefExt = settings.defaultExtension.empty() ? nullptr : settings.defaultExtension.c_str();
    // The logic asks before a file is overwritten.
    dialog.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | (toOpen ? OFN_FILEMUSTEXIST : 0);
    const BOOL chosen = toOpen ? GetOpenFileNameA(&dialog) : GetSaveFileNameA(&dialog);
    if (!chosen)
        return {};
    file.resize(file.find('\0'));
    return file;
}

} // namespace olk::win32
