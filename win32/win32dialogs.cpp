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
    int okAnswer; // what the box's OK answers
};

ButtonSet SetOf(DialogButtons buttons)
{
    switch (buttons) {
    case DialogButtons::Ok: return {MB_OK, kAnswerOk};
    case DialogButtons::YesNo: return {MB_YESNO, kAnswerOk};
    case DialogButtons::Yes: return {MB_OK, kAnswerYes};
    case DialogButtons::YesCancel: return {MB_OKCANCEL, kAnswerYes};
    case DialogButtons::OkCancel: return {MB_OKCANCEL, kAnswerOk};
    case DialogButtons::YesNoCancel: return {MB_YESNOCANCEL, kAnswerOk};
    }
    return {MB_OK, kAnswerOk};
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
    const ButtonSet set = SetOf(buttons);
    // The answers' numbers are the system's own button identifiers.
    const int pressed = MessageBoxA(owner_, text.c_str(), CaptionOf(kind), set.style | IconOf(kind) | MB_TOPMOST);
    if (ending_)
        return UnaskedAnswer(buttons);
    return pressed == IDOK ? set.okAnswer : pressed;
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
