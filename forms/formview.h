#pragma once
// A window's controls as its logic reaches them, whatever toolkit built them: each toolkit's
// window implements this over its own controls, the tests over a recorder. A control is named by
// its object name in the window's Designer file ("BrowseSend"); a menu item is a control too. A
// radio group is one control, named as its group box, whose items are chosen by index like a
// list's.
//
// Texts cross this interface as the bytes the rest of the core keeps:
// - texts, captions and list items are the system's 8-bit text, Windows-1252: the bytes a desk
//   sends and a data file holds. A toolkit shows them in its own encoding and gives typed text
//   back in these bytes (Qt converts with platform/ansitext).
// - file names, the text of the boxes that name a file, are the bytes the file system takes: on
//   Linux the local 8-bit encoding (UTF-8), on Windows the ANSI code page.
//
// A change made through this interface runs no handler of the control: the logic runs the one
// that follows the change itself, so no toolkit has to tell a change by program from the user's.
#include "link/views.h"

#include <string>
#include <string_view>

namespace olk {

class FormView {
public:
    virtual ~FormView() = default;

    // A label's or a text box's text. In a multi-line box each CR LF of the text is a line break
    // (as in the text of a Windows edit control); the box then shows the text's end.
    virtual void SetText(std::string_view control, const std::string& text) = 0;
    // A multi-line box's text: its lines joined by CR LF, without one after the last. Only the
    // breaks in the text count: a line the box merely wraps to fit stays one line.
    virtual std::string Text(std::string_view control) const = 0;
    // A text box the user can read, select and copy from but not type in; the program still sets
    // its text.
    virtual void SetReadOnly(std::string_view control, bool readOnly) = 0;
    // Takes back from a multi-line box the character just put in before its cursor (the last
    // one when the cursor is at the start), as part of the edit that put it in, so that one undo
    // takes back both: how a box refuses what goes beyond its limit.
    virtual void TakeBackTyped(std::string_view control) = 0;
    // The text of a box that names a file. A label can be set to name one too: it shows a name
    // wider than itself shortened in the middle, so its logic keeps the whole name; FileName reads
    // a box only.
    virtual void SetFileName(std::string_view control, const std::string& path) = 0;
    virtual std::string FileName(std::string_view control) const = 0;

    virtual void SetEnabled(std::string_view control, bool enabled) = 0;
    // A check box, or a menu item's check mark.
    virtual void SetChecked(std::string_view control, bool checked) = 0;
    virtual bool Checked(std::string_view control) const = 0;

    // A radio group gives the focus to its chosen item, or to its first one when none is chosen.
    virtual void Focus(std::string_view control) = 0;
    // Moves the control to the front of the tab order; the others keep theirs.
    virtual void PutFirstInTabOrder(std::string_view control) = 0;

    // Lists, drop-down lists and radio groups: items in order, the chosen one by index, -1 for none.
    virtual void AddItem(std::string_view control, const std::string& text) = 0;
    // Puts an item before the one at index (at the end for the item count); a list keeps the
    // chosen item chosen wherever it moves.
    virtual void InsertItem(std::string_view control, int index, const std::string& text) = 0;
    virtual void ClearItems(std::string_view control) = 0;
    virtual int ItemCount(std::string_view control) const = 0;
    virtual std::string ItemText(std::string_view control, int index) const = 0;
    virtual void SelectItem(std::string_view control, int index) = 0;
    virtual int SelectedItem(std::string_view control) const = 0;
};

// A label of a form as an operation thread sets its caption.
class FormCaption : public CaptionView {
public:
    FormCaption(FormView& form, std::string control) : form_(form), control_(std::move(control)) {}
    void SetCaption(const std::string& text) override { form_.SetText(control_, text); }

private:
    FormView& form_;
    std::string control_;
};

} // namespace olk
