#pragma once
// A window's controls as data: what each toolkit needs to build the same form. The tables are
// made at build time from the Qt Designer files (tools/formtable), so the Qt window (built by uic
// from those files) and the Win32 window (built from these tables) cannot differ in geometry,
// captions or initial state. Only standard headers: the tables belong to no toolkit.
#include <cstdint>
#include <span>
#include <string_view>

namespace olk::forms {

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const Rect&, const Rect&) = default;
};

// A colour a form asks for; an undefined one leaves the system's colour.
struct Colour {
    bool defined = false;
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend bool operator==(const Colour&, const Colour&) = default;
};

// The face a control is drawn in on Windows: the form's font unless the control names its own.
// The height is the character height in pixels (a Win32 LOGFONT height of minus this).
struct FontSpec {
    std::string_view family;
    int pixelHeight = 0;
    bool bold = false;
    bool italic = false;

    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

enum class ControlKind {
    Button,
    CheckBox,
    RadioButton,
    GroupBox,
    Label,
    Panel,     // a frame or a filled rectangle holding other controls
    Separator, // a horizontal line
    Edit,      // one line of text
    TextBox,   // several lines of text
    ComboBox,
    ListBox,
    ProgressBar,
};

enum class Frame { None, Sunken, Raised };
enum class Alignment { Left, Centre, Right };

struct ControlSpec {
    ControlKind kind = ControlKind::Label;
    std::string_view uiClass; // the class the Designer file names, a custom one included
    std::string_view name;    // the object name the window's logic addresses the control by
    std::string_view parent;  // the name of the control holding it; empty for the client area
    Rect rect;                // in the parent
    Rect formRect;            // in the form's client area
    std::string_view text;    // caption, title or text; '&' marks the mnemonic, "&&" is one '&'
    std::string_view toolTip;
    std::string_view image; // the name of the picture it shows among the program's resources
    FontSpec font;
    Colour foreground;
    Colour background;
    Frame frame = Frame::None;
    Alignment alignment = Alignment::Left;
    int tabIndex = -1; // place in the tab order, -1 for none given
    bool tabStop = false;
    bool enabled = true;
    bool checked = false;
    bool visible = true;
    bool readOnly = false;
    bool isDefault = false; // the button Enter presses
    bool verticalScrollBar = false;
};

enum class MenuEntryKind { Menu, Item, Separator };

// One entry of the menu bar, in the order shown: a menu's entries follow it one level deeper.
struct MenuEntrySpec {
    MenuEntryKind kind = MenuEntryKind::Item;
    std::string_view name;
    std::string_view text;
    int depth = 0; // 0 for the menu bar's own menus
    bool checkable = false;
    bool checked = false;
};

struct FormSpec {
    std::string_view name;    // the form's object name
    std::string_view uiClass; // QMainWindow, QDialog or QWidget
    std::string_view title;
    std::string_view icon; // the name of the window's icon among the program's resources
    int clientWidth = 0;   // without the menu bar
    int clientHeight = 0;
    FontSpec font;
    std::span<const ControlSpec> controls; // parents before their children
    std::span<const MenuEntrySpec> menu;

    constexpr const ControlSpec* Find(std::string_view controlName) const
    {
        for (const ControlSpec& control : controls)
            if (control.name == controlName)
                return &control;
        return nullptr;
    }
};

// The identifier a toolkit gives a form's first control; each next control's is one more, in the
// table's order, so a control found by identifier is found in the table.
inline constexpr int kFirstControlId = 100;
// The command a toolkit gives a form's first menu entry; each next entry's is one more, in the
// table's order.
inline constexpr int kFirstMenuCommand = 1000;

// Every form of the program, made from its Designer file.
std::span<const FormSpec* const> AllForms();

} // namespace olk::forms
