#pragma once
// olkmixer.exe's default-directory dialog: the form's controls, its drive and directory lists
// among them, for the shared default-directory logic. Made hidden with the main window, always on
// top of it, and left only through Ok or None, which hand the result to the main window.
#include "forms/choosedirectorylogic.h"
#include "win32/folderlists.h"
#include "win32/formwindow.h"
#include "win32/win32formview.h"

#include <functional>
#include <optional>
#include <string>

namespace olk::win32 {

class ChooseDirectoryWindow : private ChooseDirectoryShell {
public:
    // setDefaultDirectory: the main window's, given the chosen directory or an empty path.
    ChooseDirectoryWindow(HWND owner, std::function<void(const std::string&)> setDefaultDirectory);
    ~ChooseDirectoryWindow() override;

    // Moves the directory list there, as far as it exists, and shows the dialog in front.
    void Show(const std::string& directory);
    HWND Handle() const { return window_.Handle(); }

private:
    // ChooseDirectoryShell
    std::string ListedDirectory() const override { return directories_.Directory(); }
    void MoveListTo(const std::string& path) override { directories_.SetDirectory(path); }
    void Hide() override;

    std::optional<LRESULT> Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Command(WPARAM wParam, LPARAM lParam);

    FormWindow window_;
    Win32FormView form_{window_};
    DirectoryList directories_;
    DriveList drives_;
    ChooseDirectoryLogic logic_;
};

} // namespace olk::win32
