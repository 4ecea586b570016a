#pragma once
// olkmixer.exe's default-directory dialog: the form's controls, its drive and directory lists
// among them, for the shared default-directory logic. Made hidden with the main window, always on
// top, and left only through Ok or None, which hand the result to the main window.
#include "forms/choosedirectorylogic.h"
#include "win32/toolwindow.h"

#include <functional>
#include <string>

namespace olk::win32 {

class ChooseDirectoryWindow : public ToolWindow, private ChooseDirectoryShell {
public:
    // setDefaultDirectory: the main window's, given the chosen directory or an empty path.
    ChooseDirectoryWindow(HWND owner, std::function<void(const std::string&)> setDefaultDirectory);

    // Moves the directory list there, as far as it exists, and shows the dialog in front.
    void Show(const std::string& directory);

private:
    void Command(std::string_view control, WORD code, HWND from) override;

    // ChooseDirectoryShell
    std::string ListedDirectory() const override { return folders_.Directories().Directory(); }
    void MoveListTo(const std::string& path) override { folders_.Directories().SetDirectory(path); }
    void Hide() override { HideWindow(); }

    FolderPicker folders_;
    ChooseDirectoryLogic logic_;
};

} // namespace olk::win32
