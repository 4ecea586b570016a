/*
 * Carries out the form view's calls on a window's controls, each found by name through the form's
 * table of controls and menu. Every change the program makes holds a Quietly guard while it runs.
 * This lets the window tell the notices that change sends apart from the user's. CommandSource
 * turns a WM_COMMAND back into a name. A radio group is a group box whose radio buttons are its
 * items, and choices_ keeps each group's last known choice so ChoiceChanged can tell a real change
 * from a repeated notice. Any name the form lacks throws.
 */
#include "win32/win32formview.h"

#include <richedit.h>

#include <stdexcept>

namespace olk::win32 {

using forms::ControlKind;

namespace {

// A misnamed control is a fault of the program, which a test of the window finds at once.
[[noreturn]] void NoSuchControl(std::string_view name)
{
    throw std::invalid_argument("the form has no control named " + std::string(name));
}

} // namespace

// Works as a count rather than a flag, so guards can nest; the view stays quiet until the
// outermost guard ends.
class Win32FormView::Quietly {
public:
    explicit Quietly(Win32FormView& view) : view_(view) { ++view_.quiet_; }
    ~Quietly() { --view_.quiet_; }
    Quietly(const Quietly&) = delete;
    Quietly& operator=(const Quietly&) = delete;

private:
    Win32FormView& view_;
};

// The control's entry in the form's table; throws for an unknown name.
const forms::ControlSpec& Win32FormView::Described(std::string_view control) const
{
    const forms::ControlSpec* entry = window_.Controls().Form().Find(control);
    if (!entry)
        NoSuchControl(control);
    return *entry;
}

HWND Win32FormView::Control(std::string_view control) const
{
    // Throws when no window was made under that name.
    HWND window = window_.Controls().Control(control);
    if (!window)
        NoSuchControl(control);
    return window;
}

// A menu item's command is kFirstMenuCommand plus its place in the form's menu list, with entries
// of every kind counted: the fourth entry gets kFirstMenuCommand + 3. The result is 0 for a name
// that is not an item, and callers take 0 to mean the name is a control.
UINT Win32FormView::MenuCommand(std::string_view control) const
{
    const auto menu = window_.Controls().Form().menu;
    for (std::size_t i = 0; i < menu.size(); ++i)
        if (menu[i].kind == forms::MenuEntryKind::Item && menu[i].name == control)
            return UINT(forms::kFirstMenuCommand) + UINT(i);
    return 0;
}

std::string_view Win32FormView::CommandSource(WPARAM wParam, LPARAM lParam) const
{
    const int id = LOWORD(wParam);
    const forms::FormSpec& form = window_.Controls().Form();
    // A menu item's notice comes with no control window and a zero code. Anything else belongs to
    // a control, whose id is kFirstControlId plus its place in the form's controls. An id outside
    // either range gives an empty name.
    if (lParam == 0 && HIWORD(wParam) == 0) {
        const int entry = id - forms::kFirstMenuCommand;
        if (entry >= 0 && std::size_t(entry) < form.menu.size())
            return form.menu[std::size_t(entry)].name;
        return {};
    }
    const int index = id - forms::kFirstControlId;
    if (index >= 0 && std::size_t(index) < form.controls.size())
        return form.controls[std::size_t(index)].name;
    return {};
}

std::string_view Win32FormView::RadioGroupOf(std::string_view control) const
{
    const forms::ControlSpec* entry = window_.Controls().Form().Find(control);
    // Only a radio button whose parent is a group box has a group; any other control gives an
    // empty name.
    if (!entry || entry->kind != ControlKind::RadioButton)
        return {};
    const forms::ControlSpec* group = window_.Controls().Form().Find(entry->parent);
    return group && group->kind == ControlKind::GroupBox ? group->name : std::string_view{};
}

// Before any change, the item the form checks.
int Win32FormView::KnownChoice(std::string_view group) const
{
    // Once the group has been set or seen to change, the recorded choice takes the place of the
    // form's default.
    if (const auto known = choices_.find(group); known != choices_.end())
        return known->second;
    // Counts only the group's radio buttons, in the form's order: if the form checks the third of
    // them, the result is 2; if it checks none, the result is -1.
    int index = 0;
    for (const forms::ControlSpec& entry : window_.Controls().Form().controls)
        if (entry.kind == ControlKind::RadioButton && entry.parent == group) {
            if (entry.checked)
                return index;
            ++index;
        }
    return -1;
}

bool Win32FormView::ChoiceChanged(std::string_view group)
{
    // The buttons are read as they now stand. A notice of a choice already known gives false, so
    // clicking the chosen button again, or a second notice of one change, is not counted.
    const int chosen = SelectedItem(group);
    if (chosen == KnownChoice(group))
        return false;
    choices_.insert_or_assign(std::string(group), chosen);
    return true;
}

// A group box's radio buttons, in the form's order; none for any other control.
std::vector<HWND> Win32FormView::RadioItems(std::string_view control) const
{
    std::vector<HWND> items;
    // Described throws for an unknown name before the kind is tested.
    if (Described(control).kind != ControlKind::GroupBox)
        return items;
    for (const forms::ControlSpec& entry : window_.Controls().Form().controls)
        if (entry.kind == ControlKind::RadioButton && entry.parent == control)
            items.push_back(Control(entry.name));
    return items;
}

bool Win32FormView::IsComboBox(std::string_view control) const
{
    const ControlKind kind = Described(control).kind;
    // Throws for any control other than a combo box or a list box.
    if (kind != ControlKind::ComboBox && kind != ControlKind::ListBox)
        throw std::invalid_argument("the control " + std::string(control) + " holds no items");
    return kind == ControlKind::ComboBox;
}

std::string Win32FormView::Text(HWND control) const
{
    // Makes room for the text and its ending zero. The count the copy returns then trims the
    // string to the text alone, or to nothing when the copy fails.
    std::string text(std::size_t(GetWindowTextLengthA(control)) + 1, '\0');
    text.resize(std::size_t(GetWindowTextA(control, text.data(), int(text.size()))));
    return text;
}

void Win32FormView::SetText(std::string_view control, const std::string& text)
{
    // The guard lasts until SetWindowTextA returns, so the change notice the control sends during
    // the call arrives while the view is quiet.
    const Quietly quiet(*this);
    SetWindowTextA(Control(control), text.c_str());
}

std::string Win32FormView::Text(std::string_view control) const
{
    return Text(Control(control));
}

void Win32FormView::SetReadOnly(std::string_view control, bool readOnly)
{
    SendMessageA(Control(control), EM_SETREADONLY, readOnly, 0);
}

// The character before the caret is selected and replaced by nothing, as an edit the box can
// undo. A multi-line box is a rich edit, whose places count a line break as one character where
// its text has two.
void Win32FormView::TakeBackTyped(std::string_view control)
{
    const Quietly quiet(*this);
    HWND box = Control(control);
    DWORD start = 0;
    // Only the selection's start is read; for a bare caret it is the caret's place.
    SendMessageA(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    GETTEXTLENGTHEX characters{GTL_NUMCHARS | GTL_PRECISE, 1200}; // 1200: counted in UTF-16
    const auto length =
        static_cast<DWORD>(SendMessageW(box, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&characters), 0));
    // A caret at the very start takes back the last character instead: with the caret at 0 in a
    // 5-character box, the fifth character goes. An empty box is left alone.
    const DWORD end = start > 0 ? start : length;
    if (end == 0)
        return;
    SendMessageA(box, EM_SETSEL, end - 1, end);
    // TRUE makes the removal an edit the box can undo.
    SendMessageA(box, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(""));
}

void Win32FormView::SetFileName(std::string_view control, const std::string& path)
{
    SetText(control, path);
}

std::string Win32FormView::FileName(std::string_view control) const
{
    return Text(Control(control));
}

void Win32FormView::SetEnabled(std::string_view control, bool enabled)
{
    // A menu item is changed through the window's menu bar by its command; any other name must be
    // a control's.
    if (const UINT command = MenuCommand(control)) {
        EnableMenuItem(GetMenu(window_.Handle()), command, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
        return;
    }
    EnableWindow(Control(control), enabled);
}

void Win32FormView::SetChecked(std::string_view control, bool checked)
{
    if (const UINT command = MenuCommand(control)) {
        CheckMenuItem(GetMenu(window_.Handle()), command, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
        return;
    }
    // Only the button's change is made quietly, since changing a menu item's check sends no
    // notice.
    const Quietly quiet(*this);
    SendMessageA(Control(control), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool Win32FormView::Checked(std::string_view control) const
{
    if (const UINT command = MenuCommand(control))
        return (GetMenuState(GetMenu(window_.Handle()), command, MF_BYCOMMAND) & MF_CHECKED) != 0;
    return SendMessageA(Control(control), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Win32FormView::Focus(std::string_view control)
{
    // For a radio group the focus goes to its checked button, or to the first button when none is
    // checked.
    const std::vector<HWND> items = RadioItems(control);
    if (items.empty()) {
        SetFocus(Control(control));
        return;
    }
    const int chosen = SelectedItem(control);
    SetFocus(items[std::size_t(chosen < 0 ? 0 : chosen)]);
}

// The tab order is the order of the client area's children: the control goes just above the
// first one with a tab stop, under the lines and captions the form stacks on top.
void Win32FormView::PutFirstInTabOrder(std::string_view control)
{
    HWND first = Control(control);
    HWND client = window_.Handle();
    // Walks the children from the top of the z-order down, and the first one with a tab stop
    // decides. If that child is already the control, nothing moves. Otherwise the control is
    // placed just under the window above that child, or at the top when the child is first.
    for (HWND child = GetWindow(client, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!(GetWindowLongPtrA(child, GWL_STYLE) & WS_TABSTOP))
            continue;
        if (child != first) {
            HWND above = GetWindow(child, GW_HWNDPREV);
            SetWindowPos(first, above ? above : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
        return;
    }
}

void Win32FormView::AddItem(std::string_view control, const std::string& text)
{
    const Quietly quiet(*this);
    // The new item goes at the end unless the control sorts its items.
    SendMessageA(Control(control), IsComboBox(control) ? CB_ADDSTRING : LB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(text.c_str()));
}

void Win32FormView::InsertItem(std::string_view control, int index, const std::string& text)
{
    const Quietly quiet(*this);
    // An index of -1 adds the item at the end.
    SendMessageA(Control(control), IsComboBox(control) ? CB_INSERTSTRING : LB_INSERTSTRING, WPARAM(index),
                 reinterpret_cast<LPARAM>(text.c_str()));
}

void Win32FormView::ClearItems(std::string_view control)
{
    const Quietly quiet(*this);
    SendMessageA(Control(control), IsComboBox(control) ? CB_RESETCONTENT : LB_RESETCONTENT, 0, 0);
}

int Win32FormView::ItemCount(std::string_view control) const
{
    // A radio group counts its buttons; any other control must hold items, or IsComboBox throws.
    const std::vector<HWND> items = RadioItems(control);
    if (!items.empty())
        return int(items.size());
    return int(SendMessageA(Control(control), IsComboBox(control) ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
}

std::string Win32FormView::ItemText(std::string_view control, int index) const
{
    const std::vector<HWND> items = RadioItems(control);
    // at throws for an index outside the group.
    if (!items.empty())
        return Text(items.at(std::size_t(index)));
    const bool combo = IsComboBox(control);
    HWND list = Control(control);
    // For a bad index, both the length and the copy answer with a negative error value, and the
    // result is an empty string.
    const LRESULT length = SendMessageA(list, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, WPARAM(index), 0);
    if (length < 0)
        return {};
    // One more byte for the ending zero the control writes.
    std::string text(std::size_t(length) + 1, '\0');
    const LRESULT copied =
        SendMessageA(list, combo ? CB_GETLBTEXT : LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(copied < 0 ? 0 : std::size_t(copied));
    return text;
}

void Win32FormView::SelectItem(std::string_view control, int index)
{
    const Quietly quiet(*this);
    const std::vector<HWND> items = RadioItems(control);
    if (items.empty()) {
        // An index of -1 clears the selection.
        SendMessageA(Control(control), IsComboBox(control) ? CB_SETCURSEL : LB_SETCURSEL, WPARAM(index), 0);
        return;
    }
    // Only the button at index is checked and every other one is cleared. An index out of range
    // clears them all and is recorded as -1, so a later ChoiceChanged compares against that
    // instead of the form's default.
    for (std::size_t i = 0; i < items.size(); ++i)
        SendMessageA(items[i], BM_SETCHECK, int(i) == index ? BST_CHECKED : BST_UNCHECKED, 0);
    choices_.insert_or_assign(std::string(control), index >= 0 && std::size_t(index) < items.size() ? index : -1);
}

int Win32FormView::SelectedItem(std::string_view control) const
{
    const std::vector<HWND> items = RadioItems(control);
    // A control with nothing selected answers -1.
    if (items.empty())
        return int(SendMessageA(Control(control), IsComboBox(control) ? CB_GETCURSEL : LB_GETCURSEL, 0, 0));
    // The first checked button is the answer; with none checked, the result is -1.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (SendMessageA(items[i], BM_GETCHECK, 0, 0) == BST_CHECKED)
            return int(i);
    return -1;
}

} // namespace olk::win32
