#pragma once
// The default-directory dialog's decisions, the same for every toolkit: the label names where the
// directory list stands, Ok stores that directory and None clears the default, each closing the
// dialog. The toolkit's window builds the controls (its drive and directory lists among them),
// hands every event to the handler of the same name here, and reports as DirectoryListBoxClick
// every click on the directory list and every move of it.
#include "forms/formview.h"

#include <functional>
#include <string>

namespace olk {

// What the dialog asks of its toolkit beyond the form's controls: the directory list and the
// window. Paths are file names (see forms/formview.h).
class ChooseDirectoryShell {
public:
    virtual ~ChooseDirectoryShell() = default;
    // Where the directory list stands.
    virtual std::string ListedDirectory() const = 0;
    // Moves the directory list there; a path that does not exist leaves it where it is. A move is
    // reported as DirectoryListBoxClick, as the user's are.
    virtual void MoveListTo(const std::string& path) = 0;
    virtual void Hide() = 0;
};

class ChooseDirectoryLogic {
public:
    // setDefaultDirectory: the main window's, given the chosen directory or an empty path.
    ChooseDirectoryLogic(FormView& form, ChooseDirectoryShell& shell,
                         std::function<void(const std::string&)> setDefaultDirectory);

    // The dialog's start, once its controls exist: the label names where the list stands.
    void Open();
    // Moves the directory list there, as far as it exists; the label then names where the list
    // stands, also when it stays: after None the label is empty, and reopening must show where the
    // list stands, which Ok then stores.
    void SetDirectory(const std::string& path);
    // The full path the Directory label stands for, even when the label shows it shortened.
    const std::string& ShownDirectory() const { return shownDirectory_; }

    // Handlers of the form's events.
    void OkClick();
    void NoneClick();
    void DirectoryListBoxClick();

private:
    void ShowDirectory(const std::string& path);

    FormView& form_;
    ChooseDirectoryShell& shell_;
    std::function<void(const std::string&)> setDefaultDirectory_;
    std::string shownDirectory_;
};

} // namespace olk
