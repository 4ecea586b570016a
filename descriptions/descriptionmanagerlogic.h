#pragma once
// The description manager's decisions, the same for every toolkit: the filters of its file list,
// what it shows of the chosen file (who created it, and its description, editable for a .WRK file,
// or a .FXT file's own fixture text, read-only), the edits it keeps pending and how they are
// stored, and what becomes of them when the user moves to another file or hides the window.
// The toolkit's window builds the controls (its drive, directory and file lists among them),
// hands every event to the handler of the same name here, and reports as FileListBoxChange every
// change of the file list the user brings about: a selection, and the list's refill after a move
// to another directory, drive or filter.
#include "forms/formview.h"
#include "link/views.h"

#include <string>

namespace olk {

// What the description manager asks of its toolkit beyond the form's controls: the window, its
// file list and how its description box looks. Paths are file names (see forms/formview.h).
class DescriptionManagerShell {
public:
    virtual ~DescriptionManagerShell() = default;
    // The full path of the file chosen in the file list; empty when none is chosen.
    virtual std::string ChosenFile() const = 0;
    virtual bool ListsFile(const std::string& path) const = 0;
    // Chooses the listed file, or nothing for a path that is not listed; runs no handler.
    virtual void ChooseFile(const std::string& path) = 0;
    // The file list lists the files matching a mask such as "*.WRK;*.FXT", in any letter case;
    // "*.*" lists every file. Its refill is reported as FileListBoxChange.
    virtual void SetFileMask(const std::string& mask) = 0;
    // The description box takes text or not, and looks it, each toolkit its own way.
    virtual void SetBoxActive(bool active) = 0;
    virtual void Hide() = 0;
};

class DescriptionManagerLogic {
public:
    // The kinds of message Ask shows.
    static constexpr int kAskOverwrite = 1;
    static constexpr int kAskWriteProtected = 2;
    static constexpr int kAskSaveDescription = 3;

    DescriptionManagerLogic(FormView& form, DescriptionManagerShell& shell, MessageDialogs& dialogs);

    // The window's start, once its controls exist: the filters, the first one chosen. The first
    // change of the file list after it is the list's first fill, which shows nothing.
    void Open();

    // Shows the message of the kind and returns the button pressed; 0 for an unknown kind.
    int Ask(int kind);

    // The file whose header the window shows; empty when none.
    const std::string& ShownFileName() const { return shownFile_; }

    // Handlers of the form's events; DiscardEdits is handled as FileListBoxChange, and
    // RichEditChange follows every change the user makes to the box.
    void FileListBoxChange();
    void FilterComboBoxChange();
    void RichEditChange();
    void ClearClick();
    void SaveClick();
    void HideButtonClick();

private:
    // Writes the box's text into the description field of the file shown.
    void WriteDescription(bool askFirst);
    bool SettlePendingEdits();
    void SelectInList(const std::string& path);
    void ShowFile(const std::string& path);
    void SetBoxActive(bool active);
    void SetEditsPending(bool pending);
    bool ShowsFixture() const;

    FormView& form_;
    DescriptionManagerShell& shell_;
    MessageDialogs& dialogs_;
    std::string shownFile_;
    bool ignoreFirstFill_ = true;
    bool boxActive_ = false;
    bool boxReadOnly_ = false;
    bool editsPending_ = false;
};

} // namespace olk
