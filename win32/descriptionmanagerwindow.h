#pragma once
// olkmixer.exe's description manager: the form's controls, its drive, directory and file lists
// among them, for the shared description manager logic, which every notice of the controls is
// handed to. Hiding it loses nothing: it lives on, unsaved edits included, until the main window
// frees it.
#include "descriptions/descriptionmanagerlogic.h"
#include "win32/toolwindow.h"
#include "win32/win32dialogs.h"

#include <string>

namespace olk::win32 {

class DescriptionManagerWindow : public ToolWindow, private DescriptionManagerShell {
public:
    // A window owned by owner, hidden until shown, centred on the screen.
    explicit DescriptionManagerWindow(HWND owner);

    // Shows it in front; it comes back where the user left it.
    void Show() { ShowInFront(); }

private:
    void Command(std::string_view control, WORD code, HWND from) override;

    // DescriptionManagerShell
    std::string ChosenFile() const override { return files_.FileName(); }
    bool ListsFile(const std::string& path) const override { return files_.Lists(path); }
    void ChooseFile(const std::string& path) override { files_.SelectFile(path); }
    void SetFileMask(const std::string& mask) override { files_.SetMask(mask); }
    void SetBoxActive(bool active) override;
    void Hide() override { HideWindow(); }

    // Its questions are modal over it, not over the main window.
    Win32MessageDialogs dialogs_{window_.Handle()};
    FolderPicker folders_;
    FileList files_;
    DescriptionManagerLogic logic_;
};

} // namespace olk::win32
