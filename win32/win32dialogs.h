#pragma once
// The system's dialogs as the windows' logic asks for them: message boxes and the Open and Save
// dialogs, each modal over the main window.
#include "forms/filechooser.h"
#include "link/views.h"

#include <windows.h>

namespace olk::win32 {

// A kind's title is link/dialogmessage.h's, its icon the system's own. A box's buttons are the
// system's nearest set: a single Yes is its OK captioned Yes, and Yes with Cancel likewise.
class Win32MessageDialogs : public MessageDialogs {
public:
    explicit Win32MessageDialogs(HWND owner) : owner_(owner) {}
    int Show(const std::string& text, DialogKind kind, DialogButtons buttons) override;
    // A box that is up stays until answered; every later one answers without being shown.
    void EndAll() override { ending_ = true; }

private:
    HWND owner_;
    bool ending_ = false;
};

class Win32FileChooser : public FileChooser {
public:
    explicit Win32FileChooser(HWND owner) : owner_(owner) {}
    std::string ChooseToOpen(const FileDialogSettings& settings, const std::string& directory) override;
    std::string ChooseToSave(const FileDialogSettings& settings, const std::string& directory) override;

private:
    std::string Choose(const FileDialogSettings& settings, const std::string& directory, bool toOpen);

    HWND owner_;
};

} // namespace olk::win32
