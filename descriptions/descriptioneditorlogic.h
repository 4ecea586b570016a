#pragma once
// The description editor's decisions, the same for every toolkit: after a backup the user may
// rewrite the description of the new .WRK file. The backup fills the editor with the description
// the desk sent and shows it modally; the editor writes into the backup's open file, so the file
// is never reopened or rewritten whole. The toolkit's window builds the controls (the box
// "RichEdit", the buttons "Save", "Clear" and "Exit"), hands every event to the handler of the
// same name here, and Escape to ExitClick.
#include "forms/formview.h"
#include "link/views.h"
#include "platform/filehandle.h"

#include <functional>
#include <string>

namespace olk {

// What the editor asks of its toolkit beyond the form's controls.
class DescriptionEditorShell {
public:
    virtual ~DescriptionEditorShell() = default;
    // Ends the modal window, with its result: saved (accepted) or left without saving.
    virtual void Close(bool saved) = 0;
};

class DescriptionEditorLogic {
public:
    // The kinds of question Ask shows.
    static constexpr int kAskWriteDescription = 1;
    static constexpr int kAskExitUnsaved = 2;
    static constexpr int kAskExitUnedited = 3;

    // onDescriptionWritten runs as the editor closes after Save: the owner rereads the file's
    // header so that what it shows matches what is now on disk.
    DescriptionEditorLogic(FormView& form, DescriptionEditorShell& shell, MessageDialogs& dialogs,
                           std::function<void()> onDescriptionWritten);

    // The open file the description is written into.
    void SetFileHandle(int handle);

    // Empties the box and puts in a description given as Windows-1252 bytes.
    void SetText(const std::string& ansiText);

    // Shows the question of the kind and returns the button pressed; 0 for an unknown kind.
    int Ask(int kind);

    // Handlers of the form's events; RichEditChange follows every change the user makes to the box.
    void SaveClick();
    void ClearClick();
    void ExitClick();
    void RichEditChange();

private:
    FormView& form_;
    DescriptionEditorShell& shell_;
    MessageDialogs& dialogs_;
    std::function<void()> onDescriptionWritten_;
    int fileHandle_ = file::kNoHandle;
    bool modified_ = false;
};

} // namespace olk
