#pragma once
// The description editor's window on Windows: the controls for its logic
// (descriptions/descriptioneditorlogic), shown modally over the main window after a backup.
#include "descriptions/descriptioneditorlogic.h"
#include "win32/formwindow.h"
#include "win32/win32dialogs.h"
#include "win32/win32formview.h"

#include <functional>
#include <optional>
#include <string>

namespace olk::win32 {

class DescriptionEditorWindow : private DescriptionEditorShell {
public:
    DescriptionEditorWindow(HWND owner, std::function<void()> onDescriptionWritten);
    ~DescriptionEditorWindow() override;

    void SetFileHandle(int handle) { logic_.SetFileHandle(handle); }
    // The description, as Windows-1252 bytes.
    void SetText(const std::string& ansiText) { logic_.SetText(ansiText); }
    // Returns when the logic closes the editor.
    void ShowModal();

private:
    // DescriptionEditorShell
    void Close(bool saved) override;

    std::optional<LRESULT> Handle(UINT message, WPARAM wParam, LPARAM lParam);

    FormWindow window_;
    Win32FormView form_{window_};
    Win32MessageDialogs dialogs_{window_.Handle()};
    DescriptionEditorLogic logic_;
};

} // namespace olk::win32
