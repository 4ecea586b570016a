/*
 * Turns the text of a Qt Designer .ui form into a UiForm. ReadForm parses the XML, checks the
 * window, and reads its title, icon, size and defined font. It flattens a main window's menu bar
 * into entries tagged with their depth, then lets FormReader walk the widget tree depth first,
 * building each ControlSpec through the small property readers above it. Stored texts point into
 * the parsed tree the result owns, and image names point into its deque, so both must stay where
 * they are once reading starts. ReadFormFile adds reading the file, errors prefixed with its path,
 * and the location of each picture on disk.
 */
#include "tools/formtable/uiform.h"

#include <array>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace olk::formtable {

using forms::Alignment;
using forms::Colour;
using forms::ControlKind;
using forms::ControlSpec;
using forms::FontSpec;
using forms::Frame;
using forms::MenuEntryKind;
using forms::MenuEntrySpec;
using forms::Rect;

namespace {

// Narrows the view from both ends, so an all-space text becomes empty. The cast to unsigned char
// keeps isspace defined for bytes above 0x7F.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// Splits at every separator and trims each piece. Empty pieces are kept, so "a;;b;" yields "a",
// "", "b", "". A text with no separator comes back as a single part.
std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = text.find(separator);
        // When at is npos, substr takes the rest, so the last part is pushed before the loop
        // returns.
        parts.push_back(Trim(text.substr(0, at)));
        if (at == std::string_view::npos)
            return parts;
        text.remove_prefix(at + 1);
    }
}

// Returns the first <property> child whose name attribute matches, or null; later properties of
// the same name are never seen.
const XmlElement* Property(const XmlElement& widget, std::string_view name)
{
    for (const XmlElement& child : widget.children)
        if (child.name == "property" && child.Attribute("name") == name)
            return &child;
    return nullptr;
}

// The one value element a property holds: <string>, <bool>, <rect>, <font>...
const XmlElement& Value(const XmlElement& property)
{
    // A property with zero or several child elements is rejected rather than guessing which one to
    // read; its own text is not consulted.
    if (property.children.size() != 1)
        throw ReadError(property.line,
                        "property '" + std::string(property.Attribute("name")) + "' has no single value");
    return property.children.front();
}

// Like Value, but the value element must also have the given tag, so a <string> where a <bool> is
// wanted fails with both tags in the message.
const XmlElement& ValueOf(const XmlElement& property, std::string_view type)
{
    const XmlElement& value = Value(property);
    if (value.name != type)
        throw ReadError(value.line,
                        "property '" + std::string(property.Attribute("name")) + "' is a <" + value.name +
                            ">, not a <" + std::string(type) + ">");
    return value;
}

// Reads a decimal int from the trimmed text, and from_chars must consume all of it: " 12 " gives
// 12, while "12px", "+3" or an out-of-range number throw.
int Number(const XmlElement& element)
{
    const std::string_view digits = Trim(element.text);
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc{} || end != digits.data() + digits.size())
        throw ReadError(element.line, "<" + element.name + "> is not a number: '" + std::string(digits) + "'");
    return number;
}

// After trimming, only the exact lowercase words count; "True" or "1" throw.
bool Boolean(const XmlElement& element)
{
    const std::string_view word = Trim(element.text);
    if (word != "true" && word != "false")
        throw ReadError(element.line, "<" + element.name + "> is neither true nor false");
    return word == "true";
}

// An absent property reads as an empty view. A present one must hold a <string>, and its text is
// returned untrimmed as a view into the document.
std::string_view StringProperty(const XmlElement& widget, std::string_view name)
{
    const XmlElement* property = Property(widget, name);
    return property ? std::string_view(ValueOf(*property, "string").text) : std::string_view();
}

// otherwise is used only when the property is absent; a present property that is not a valid
// <bool> throws instead of falling back.
bool BoolProperty(const XmlElement& widget, std::string_view name, bool otherwise)
{
    const XmlElement* property = Property(widget, name);
    return property ? Boolean(ValueOf(*property, "bool")) : otherwise;
}

// An <enum> or <set> property's text, empty when absent.
std::string_view EnumProperty(const XmlElement& widget, std::string_view name)
{
    const XmlElement* property = Property(widget, name);
    if (!property)
        return {};
    const XmlElement& value = Value(*property);
    if (value.name != "enum" && value.name != "set")
        throw ReadError(value.line, "property '" + std::string(name) + "' is not an enumeration");
    return Trim(value.text);
}

// Geometry is mandatory: a widget without it, or a <rect> lacking any of x, y, width or height,
// throws at the widget's or the rect's line.
Rect Geometry(const XmlElement& widget)
{
    const XmlElement* property = Property(widget, "geometry");
    if (!property)
        throw ReadError(widget.line, "'" + std::string(widget.Attribute("name")) + "' has no geometry");
    const XmlElement& rect = ValueOf(*property, "rect");
    const auto field = [&rect](std::string_view name) {
        const XmlElement* element = rect.Child(name);
        if (!element)
            throw ReadError(rect.line, "<rect> has no <" + std::string(name) + ">");
        return Number(*element);
    };
    return Rect{field("x"), field("y"), field("width"), field("height")};
}

// Accepts one of the listed names (case-sensitive) or exactly "#" plus six hex digits. For
// example, "#336699" reads as 0x336699 and splits into 0x33, 0x66 and 0x99. A short form like
// "#369", rgb() and anything else throw at the given line.
Colour ParseColour(std::string_view text, int line)
{
    static const std::map<std::string_view, std::array<std::uint8_t, 3>> kNamed{
        {"black", {0, 0, 0}},      {"white", {255, 255, 255}},  {"red", {255, 0, 0}},       {"lime", {0, 255, 0}},
        {"green", {0, 128, 0}},    {"blue", {0, 0, 255}},       {"yellow", {255, 255, 0}},  {"aqua", {0, 255, 255}},
        {"cyan", {0, 255, 255}},   {"fuchsia", {255, 0, 255}},  {"magenta", {255, 0, 255}}, {"gray", {128, 128, 128}},
        {"grey", {128, 128, 128}}, {"silver", {192, 192, 192}}, {"maroon", {128, 0, 0}},    {"navy", {0, 0, 128}},
        {"olive", {128, 128, 0}},  {"purple", {128, 0, 128}},   {"teal", {0, 128, 128}},
    };
    if (const auto named = kNamed.find(text); named != kNamed.end())
        return Colour{true, named->second[0], named->second[1], named->second[2]};
    unsigned value = 0;
    if (text.size() == 7 && text[0] == '#') {
        // Base-16 from_chars over the six digits; end must reach the seventh character, so
        // "#12345g" falls through to the error.
        const auto [end, error] = std::from_chars(text.data() + 1, text.data() + 7, value, 16);
        if (error == std::errc{} && end == text.data() + 7)
            return Colour{true, static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                          static_cast<std::uint8_t>(value)};
    }
    throw ReadError(line, "unknown colour '" + std::string(text) + "'");
}

// Wants a positive integer followed directly by "px" and nothing more. "13px" gives 13, while
// "13", "13 px", "0px" and "-2px" throw.
int PixelSize(std::string_view text, int line)
{
    int pixels = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), pixels);
    if (error != std::errc{} ||
        std::string_view(end, static_cast<std::size_t>(text.data() + text.size() - end)) != "px" || pixels <= 0)
        throw ReadError(line, "'" + std::string(text) + "' is not a size in pixels");
    return pixels;
}

// A font written as CSS writes one: "[bold] [italic] SIZEpx FAMILY".
FontSpec DefinedFont(std::string_view text, int line)
{
    FontSpec font;
    text = Trim(text);
    // Consumes leading "bold" and "italic" words in any order, any number of times; the first
    // other word ends the loop. A word runs up to the first space, or is the whole text when there
    // is none. For example, "bold 13px Sans Serif" sets bold, then reads 13 and the family "Sans
    // Serif".
    for (;;) {
        const std::string_view word = text.substr(0, text.find(' '));
        if (word == "bold")
            font.bold = true;
        else if (word == "italic")
            font.italic = true;
        else
            break;
        text = Trim(text.substr(word.size()));
    }
    // Size and family must be separated by a space, so "13px" alone, or a text of flags only,
    // throws. The family is the trimmed rest and may contain spaces.
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos)
        throw ReadError(line, "definedFont wants '[bold] [italic] SIZEpx FAMILY'");
    font.pixelHeight = PixelSize(text.substr(0, space), line);
    font.family = Trim(text.substr(space + 1));
    return font;
}

// The picture an <iconset> or <pixmap> names, recorded once per form; returns its resource name.
std::string_view Image(const XmlElement& value, std::deque<FormImage>& images)
{
    // An <iconset> names its picture in <normaloff>, while a <pixmap> holds the path as its own
    // text.
    const XmlElement* normal = value.Child("normaloff");
    const std::string path(Trim(normal ? normal->text : value.text));
    // rfind from position 0 tests for the ":/" prefix; only paths inside a resource collection are
    // taken.
    if (path.rfind(":/", 0) != 0)
        throw ReadError(value.line, "picture '" + path + "' is not in a resource collection");
    // A path seen before returns the earlier record's name, so each picture is recorded once
    // however many widgets use it.
    for (const FormImage& image : images)
        if (image.path == path)
            return image.resourceName;
    std::string name;
    // The name is built from the path after ":/": letters and digits are uppercased and every
    // other byte becomes '_', so ":/icons/app-16.png" gives "ICONS_APP_16_PNG".
    for (const char c : path.substr(2))
        name += std::isalnum(static_cast<unsigned char>(c))
            ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
            : '_';
    // A deque keeps earlier records in place when one is appended, so names already handed out
    // stay valid. The resource attribute becomes the collection, and file stays empty until
    // ReadFormFile resolves it.
    images.push_back(FormImage{name, path, std::string(value.Attribute("resource")), {}});
    return images.back().resourceName;
}

// The class chain of a widget's class: custom classes lead to the Qt class they extend.
class Classes {
public:
    // Maps each custom widget's class to the class it extends, from <customwidgets>. Entries
    // lacking either child are skipped, and a class listed twice keeps its last extends. Keys and
    // values are views into the document.
    explicit Classes(const XmlElement& root)
    {
        if (const XmlElement* custom = root.Child("customwidgets"))
            for (const XmlElement& widget : custom->children)
                if (const XmlElement* name = widget.Child("class"), *extends = widget.Child("extends"); name && extends)
                    extends_[Trim(name->text)] = Trim(extends->text);
    }

    // Follows extends links from the given class: MyButton extending FancyButton extending
    // QPushButton gives {MyButton, FancyButton, QPushButton}. The first element is always the name
    // itself, and the 16-entry cap ends the walk if the links form a loop.
    std::vector<std::string_view> Chain(std::string_view name) const
    {
        std::vector<std::string_view> chain{name};
        for (auto next = extends_.find(name); next != extends_.end() && chain.size() < 16;
             next = extends_.find(next->second))
            chain.push_back(next->second);
        return chain;
    }

private:
    std::map<std::string_view, std::string_view> extends_;
};

// The kind comes from the chain's last class, the one that extends nothing known, so a custom
// class takes its Qt base's kind. The error names the class as the form wrote it.
ControlKind KindOf(const std::vector<std::string_view>& chain, const XmlElement& widget)
{
    static const std::map<std::string_view, ControlKind> kKinds{
        {"QPushButton", ControlKind::Button},
        {"QCheckBox", ControlKind::CheckBox},
        {"QRadioButton", ControlKind::RadioButton},
        {"QGroupBox", ControlKind::GroupBox},
        {"QLabel", ControlKind::Label},
        {"QFrame", ControlKind::Panel},
        {"QLineEdit", ControlKind::Edit},
        {"QTextEdit", ControlKind::TextBox},
        {"QPlainTextEdit", ControlKind::TextBox},
        {"QComboBox", ControlKind::ComboBox},
        {"QListWidget", ControlKind::ListBox},
        {"QProgressBar", ControlKind::ProgressBar},
    };
    const auto kind = kKinds.find(chain.back());
    if (kind == kKinds.end())
        throw ReadError(widget.line,
                        "class '" + std::string(chain.front()) + "' has no counterpart among the controls");
    // Only a QFrame shaped as a horizontal line becomes a separator; other shapes, vertical lines
    // included, stay panels.
    if (kind->second == ControlKind::Panel && EnumProperty(widget, "frameShape") == "QFrame::HLine")
        return ControlKind::Separator;
    return kind->second;
}

// What a style sheet asks of the widget itself: its colours and its size of text. Rules for
// other widgets, descendants or sub-controls do not apply to it.
struct Style {
    Colour foreground;
    Colour background;
    // Zero means the sheet set no font-size; Control overrides the inherited height only when this
    // is non-zero.
    int pixelHeight = 0;
};

// Decides whether one selector of a rule reaches this widget. "*" always does. Selectors
// containing a space, ':', '>', '[' or '.' never do. "Type#name" needs both parts to match,
// "#name" needs only the name, and a bare type may match any class in the chain, so "QPushButton"
// reaches a custom button built on it.
bool SelectsWidget(std::string_view selector, const std::vector<std::string_view>& chain, std::string_view name)
{
    if (selector == "*")
        return true;
    if (selector.find_first_of(" :>[.") != std::string_view::npos)
        return false;
    const std::size_t hash = selector.find('#');
    const std::string_view type = selector.substr(0, hash);
    if (hash != std::string_view::npos && selector.substr(hash + 1) != name)
        return false;
    if (type.empty())
        return true;
    for (const std::string_view className : chain)
        if (className == type)
            return true;
    return false;
}

// Applies "property: value" pieces in order, so a later one overrides an earlier one. Pieces
// without a colon and unknown properties are skipped. Background keeps only its first word, so
// "background: #ffffff url(x)" reads "#ffffff". A bad colour or size throws.
void ApplyDeclarations(std::string_view declarations, Style& style, int line)
{
    for (const std::string_view declaration : Split(declarations, ';')) {
        const std::size_t colon = declaration.find(':');
        if (colon == std::string_view::npos)
            continue;
        const std::string_view property = Trim(declaration.substr(0, colon));
        const std::string_view value = Trim(declaration.substr(colon + 1));
        if (property == "color")
            style.foreground = ParseColour(value, line);
        else if (property == "background" || property == "background-color")
            style.background = ParseColour(value.substr(0, value.find(' ')), line);
        else if (property == "font-size")
            style.pixelHeight = PixelSize(value, line);
    }
}

Style StyleOf(const XmlElement& widget, const std::vector<std::string_view>& chain, std::string_view name)
{
    Style style;
    const XmlElement* property = Property(widget, "styleSheet");
    if (!property)
        return style;
    const XmlElement& value = ValueOf(*property, "string");
    std::string_view sheet = value.text;
    // A sheet with no '{' is taken as bare declarations aimed at the widget itself, with no
    // selector.
    if (sheet.find('{') == std::string_view::npos) {
        ApplyDeclarations(sheet, style, value.line);
        return style;
    }
    // Reads "selectors { declarations }" rules in sheet order. A rule applies if any of its
    // comma-separated selectors matches, and later rules overwrite earlier ones. Any non-space
    // text left after the last '}' throws, as does a '{' with no '}'.
    for (;;) {
        const std::size_t open = sheet.find('{');
        if (open == std::string_view::npos) {
            if (!Trim(sheet).empty())
                throw ReadError(value.line, "style sheet ends in '" + std::string(Trim(sheet)) + "'");
            return style;
        }
        const std::size_t close = sheet.find('}', open);
        if (close == std::string_view::npos)
            throw ReadError(value.line, "style sheet rule without '}'");
        bool applies = false;
        for (const std::string_view selector : Split(sheet.substr(0, open), ','))
            applies = applies || SelectsWidget(selector, chain, name);
        if (applies)
            ApplyDeclarations(sheet.substr(open + 1, close - open - 1), style, value.line);
        // Drops the rule just read, so the next search for '{' starts after its '}'.
        sheet.remove_prefix(close + 1);
    }
}

// Consulted only when a widget gives no focusPolicy: these kinds take tab focus by default, and
// the rest, such as labels and panels, do not.
bool TakesFocusByTab(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Button:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
    case ControlKind::Edit:
    case ControlKind::TextBox:
    case ControlKind::ComboBox:
    case ControlKind::ListBox: return true;
    default: return false;
    }
}

// The text a control shows: a caption, a group's title or an edit's contents.
std::string_view TextOf(const XmlElement& widget, ControlKind kind)
{
    switch (kind) {
    case ControlKind::GroupBox: return StringProperty(widget, "title");
    case ControlKind::TextBox: return StringProperty(widget, "plainText");
    default: return StringProperty(widget, "text");
    }
}

// Appends one ControlSpec per widget to form_.controls in depth-first preorder, so a parent always
// precedes its children. Controls must run before TabOrder, which looks controls up by name among
// those already appended.
class FormReader {
public:
    FormReader(UiForm& form, const XmlElement& root) : form_(form), classes_(root) {}

    // Each widget child becomes a control, and its own children are then read with that control as
    // parent and its final font as the inherited one. Menu bars and menus are skipped along with
    // their subtrees, other non-widget children are ignored, and any layout throws.
    void Controls(const XmlElement& container, const ControlSpec* parent, const FontSpec& font)
    {
        for (const XmlElement& child : container.children) {
            if (child.name == "layout")
                throw ReadError(child.line, "layouts are not supported: controls are placed by geometry");
            if (child.name != "widget")
                continue;
            const std::vector<std::string_view> chain = classes_.Chain(child.Attribute("class"));
            if (chain.front() == "QMenuBar" || chain.front() == "QMenu")
                continue;
            const ControlSpec control = Control(child, chain, parent, font);
            form_.controls.push_back(control);
            // back() points into the vector. ReadForm reserved room for every widget beforehand,
            // so the pushes made during this recursion do not reallocate and the parent pointer
            // stays valid.
            Controls(child, &form_.controls.back(), control.font);
        }
    }

    // Gives tabIndex 0, 1, 2… in <tabstops> order; controls not listed keep their default, and a
    // name listed twice ends with its later index. A name matching no control throws.
    void TabOrder(const XmlElement& root)
    {
        const XmlElement* tabstops = root.Child("tabstops");
        if (!tabstops)
            return;
        int index = 0;
        for (const XmlElement& tabstop : tabstops->children) {
            ControlSpec* control = Find(Trim(tabstop.text));
            if (!control)
                throw ReadError(tabstop.line, "tab stop '" + std::string(Trim(tabstop.text)) + "' names no control");
            control->tabIndex = index++;
        }
    }

private:
    // Linear search over the controls read so far. It also rejects a duplicate name before the new
    // control is appended.
    ControlSpec* Find(std::string_view name)
    {
        for (ControlSpec& control : form_.controls)
            if (control.name == name)
                return &control;
        return nullptr;
    }

    // parent is null for controls placed directly on the form, and inherited is the parent's font,
    // or the form's.
    ControlSpec Control(const XmlElement& widget, const std::vector<std::string_view>& chain, const ControlSpec* parent,
                        const FontSpec& inherited)
    {
        ControlSpec control;
        control.uiClass = chain.front();
        control.name = widget.Attribute("name");
        if (control.name.empty())
            throw ReadError(widget.line, "a widget without a name");
        if (Find(control.name))
            throw ReadError(widget.line, "a second widget named '" + std::string(control.name) + "'");
        control.kind = KindOf(chain, widget);
        control.parent = parent ? parent->name : std::string_view();
        control.rect = Geometry(widget);
        // rect is relative to the parent, and the parent's formRect already includes its
        // ancestors, so adding it gives form coordinates: a parent at (10, 20) with a child at (5,
        // 5) puts the child at (15, 25).
        control.formRect = control.rect;
        if (parent) {
            control.formRect.x += parent->formRect.x;
            control.formRect.y += parent->formRect.y;
        }
        control.text = TextOf(widget, control.kind);
        control.toolTip = StringProperty(widget, "toolTip");
        if (const XmlElement* pixmap = Property(widget, "pixmap"))
            control.image = Image(ValueOf(*pixmap, "pixmap"), form_.images);

        const Style style = StyleOf(widget, chain, control.name);
        control.foreground = style.foreground;
        control.background = style.background;
        // Font steps run in this order: the inherited font, then <font> bold and italic, then the
        // style sheet's font-size, and last a definedFont, which replaces the whole font and
        // discards the earlier steps.
        control.font = inherited;
        // A <font> names the face Linux draws in; only its weight and slant hold on Windows.
        if (const XmlElement* property = Property(widget, "font")) {
            const XmlElement& font = ValueOf(*property, "font");
            if (const XmlElement* bold = font.Child("bold"))
                control.font.bold = Boolean(*bold);
            if (const XmlElement* italic = font.Child("italic"))
                control.font.italic = Boolean(*italic);
        }
        if (style.pixelHeight)
            control.font.pixelHeight = style.pixelHeight;
        if (const XmlElement* defined = Property(widget, "definedFont"))
            control.font = DefinedFont(ValueOf(*defined, "string").text, defined->line);

        const std::string_view shape = EnumProperty(widget, "frameShape");
        const std::string_view shadow = EnumProperty(widget, "frameShadow");
        // A frame is set only for a shape other than NoFrame on a non-separator. Sunken and Raised
        // shadows map across, and any other shadow gives Frame::None; without a shape the field
        // keeps its default.
        if (!shape.empty() && shape != "QFrame::NoFrame" && control.kind != ControlKind::Separator)
            control.frame = shadow == "QFrame::Sunken" ? Frame::Sunken
                : shadow == "QFrame::Raised"           ? Frame::Raised
                                                       : Frame::None;
        const std::string_view alignment = EnumProperty(widget, "alignment");
        // Matches substrings of the set's text: "Qt::AlignRight|Qt::AlignVCenter" gives Right. A
        // centre flag wins over a right flag, and anything else, including an absent property,
        // gives Left. Vertical flags play no part.
        control.alignment = alignment.find("AlignCenter") != std::string_view::npos ||
                alignment.find("AlignHCenter") != std::string_view::npos
            ? Alignment::Centre
            : alignment.find("AlignRight") != std::string_view::npos ? Alignment::Right
                                                                     : Alignment::Left;
        const std::string_view focus = EnumProperty(widget, "focusPolicy");
        // Without a focusPolicy the kind decides; with one, every policy except NoFocus and
        // ClickFocus counts as a tab stop.
        control.tabStop =
            focus.empty() ? TakesFocusByTab(control.kind) : focus != "Qt::NoFocus" && focus != "Qt::ClickFocus";
        control.enabled = BoolProperty(widget, "enabled", true);
        control.checked = BoolProperty(widget, "checked", false);
        control.visible = BoolProperty(widget, "visible", true);
        control.readOnly = BoolProperty(widget, "readOnly", false);
        control.isDefault = BoolProperty(widget, "default", false);
        control.verticalScrollBar = EnumProperty(widget, "verticalScrollBarPolicy") == "Qt::ScrollBarAlwaysOn";
        // An absent lineWrapMode is an empty text, which does not end in "::NoWrap", so such a
        // control wraps.
        control.wrapsLines = !EnumProperty(widget, "lineWrapMode").ends_with("::NoWrap");
        return control;
    }

    UiForm& form_;
    Classes classes_;
};

// Searches direct children only and returns the first widget of that class, or null.
const XmlElement* ChildWidget(const XmlElement& parent, std::string_view className)
{
    for (const XmlElement& child : parent.children)
        if (child.name == "widget" && child.Attribute("class") == className)
            return &child;
    return nullptr;
}

// The menu bar's menus in the order they show, each followed by its entries one level deeper.
void Menu(const XmlElement& menu, const XmlElement& window, int depth, std::vector<MenuEntrySpec>& entries)
{
    // Each <addaction>, in order, yields one entry. "separator" adds a separator. A name matching
    // a widget child of this menu is a submenu: it gets a Menu entry with its title, followed by
    // its own entries at depth + 1. Otherwise the name must match an <action> of the window, which
    // becomes an Item. For example, a bar holding File with Open gives (Menu File, 0) and (Item
    // Open, 1).
    for (const XmlElement& child : menu.children) {
        if (child.name != "addaction")
            continue;
        const std::string_view name = child.Attribute("name");
        if (name == "separator") {
            entries.push_back(MenuEntrySpec{MenuEntryKind::Separator, {}, {}, depth, false, false});
            continue;
        }
        const XmlElement* submenu = nullptr;
        // If several candidates share the name, the last one found is used; the same holds for the
        // action search below.
        for (const XmlElement& candidate : menu.children)
            if (candidate.name == "widget" && candidate.Attribute("name") == name)
                submenu = &candidate;
        if (submenu) {
            entries.push_back(
                MenuEntrySpec{MenuEntryKind::Menu, name, StringProperty(*submenu, "title"), depth, false, false});
            Menu(*submenu, window, depth + 1, entries);
            continue;
        }
        const XmlElement* action = nullptr;
        for (const XmlElement& candidate : window.children)
            if (candidate.name == "action" && candidate.Attribute("name") == name)
                action = &candidate;
        if (!action)
            throw ReadError(child.line, "menu entry '" + std::string(name) + "' names no menu and no action");
        entries.push_back(MenuEntrySpec{MenuEntryKind::Item, name, StringProperty(*action, "text"), depth,
                                        BoolProperty(*action, "checkable", false),
                                        BoolProperty(*action, "checked", false)});
    }
}

} // namespace

UiForm ReadForm(std::string_view document)
{
    UiForm form;
    // The parsed tree is owned by the result, and every view stored below points into it; the
    // unique_ptr keeps the tree at the same address when the UiForm is moved.
    form.document = ReadXml(document);
    const XmlElement& root = *form.document;
    if (root.name != "ui")
        throw ReadError(root.line, "the root element is <" + root.name + ">, not <ui>");
    // The first widget child of <ui> is the window. Only a main window, a dialog or a plain widget
    // is accepted.
    const XmlElement* window = root.Child("widget");
    if (!window)
        throw ReadError(root.line, "the form has no widget");
    const std::string_view windowClass = window->Attribute("class");
    if (windowClass != "QMainWindow" && windowClass != "QDialog" && windowClass != "QWidget")
        throw ReadError(window->line, "a form of class '" + std::string(windowClass) + "'");

    form.form.name = window->Attribute("name");
    form.form.uiClass = windowClass;
    form.form.title = StringProperty(*window, "windowTitle");
    if (const XmlElement* icon = Property(*window, "windowIcon"))
        form.form.icon = Image(ValueOf(*icon, "iconset"), form.images);
    // Only the window's width and height are used; its x and y are ignored.
    const Rect geometry = Geometry(*window);
    form.form.clientWidth = geometry.width;
    form.form.clientHeight = geometry.height;
    // definedFont is mandatory on the window, because every control starts from this font.
    const XmlElement* font = Property(*window, "definedFont");
    if (!font)
        throw ReadError(window->line, "the form gives no definedFont, the font its controls are drawn in");
    form.form.font = DefinedFont(ValueOf(*font, "string").text, font->line);

    // A main window's controls lie on its central widget, below the menu bar.
    const XmlElement* client = window;
    if (windowClass == "QMainWindow") {
        // The central widget is taken to be the window's first widget child, and it must be a
        // plain QWidget.
        client = window->Child("widget");
        if (!client || client->Attribute("class") != "QWidget")
            throw ReadError(window->line, "a main window without a central widget");
        if (const XmlElement* bar = ChildWidget(*window, "QMenuBar")) {
            // The menu bar's height comes off the client height: a 400-high window with a 22-high
            // bar leaves 378.
            form.form.clientHeight -= Geometry(*bar).height;
            Menu(*bar, *window, 0, form.menu);
        }
    }

    // Children are added after their parent, which the vector must not move meanwhile.
    std::size_t widgets = 0;
    // A lambda that passes itself in order to recurse. It counts every widget at any depth below
    // the client, including menus that Controls skips, so the count is never below the number of
    // controls appended.
    const auto count = [&widgets](const auto& self, const XmlElement& element) -> void {
        for (const XmlElement& child : element.children)
            if (child.name == "widget") {
                ++widgets;
                self(self, child);
            }
    };
    count(count, *client);
    form.controls.reserve(widgets);
    FormReader reader(form, root);
    reader.Controls(*client, nullptr, form.form.font);
    // Must follow Controls, since tab stops are matched by name against controls already read.
    reader.TabOrder(root);
    // Filled last, once controls and menu will no longer change.
    form.form.controls = form.controls;
    form.form.menu = form.menu;
    return form;
}

UiForm ReadFormFile(const std::string& path)
{
    // Binary mode hands the bytes to the XML reader unchanged.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error(path + ": cannot be read");
    std::ostringstream contents;
    contents << file.rdbuf();
    UiForm form;
    try {
        form = ReadForm(contents.str());
    } catch (const ReadError& error) {
        // ReadError's text already begins with "LINE: ", so the message reads "PATH:LINE:
        // MESSAGE".
        throw std::runtime_error(path + ":" + error.what());
    }
    // A collection's files are named relative to it, and the collection relative to the form.
    const std::filesystem::path formDirectory = std::filesystem::absolute(path).parent_path();
    // The collection is resolved against the form's directory, and the picture against the
    // collection's directory with ":/" dropped. A form in /p/ui naming "../res/app.qrc" and
    // ":/img/a.png" resolves to /p/res/img/a.png after lexical normalization. A picture with no
    // collection, or one that is not a regular file, throws.
    for (FormImage& image : form.images) {
        const std::filesystem::path collection = formDirectory / image.collection;
        const std::filesystem::path picture = (collection.parent_path() / image.path.substr(2)).lexically_normal();
        if (image.collection.empty() || !std::filesystem::is_regular_file(picture))
            throw std::runtime_error(path + ": picture " + image.path + " is not at " + picture.string());
        image.file = picture.string();
    }
    return form;
}

} // namespace olk::formtable
