/*
 * Turns parsed forms into three generated texts: a header declaring one FormSpec constant per
 * form, a source that defines each of them from per-form control and menu arrays and lists them in
 * AllForms(), and a resource script naming each picture once. Enum values become their enumerator
 * names through small switches, and every string passes through Literal so the generated code
 * holds its bytes unchanged. The header and source name constants through the same ConstantName,
 * so both must be written from the same forms for the declarations and definitions to match.
 */
#include "tools/formtable/tablewriter.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

namespace olk::formtable {

using forms::Alignment;
using forms::ControlKind;
using forms::Frame;
using forms::MenuEntryKind;

namespace {

// A C++ string literal of the bytes as they are; octal escapes, which take at most three digits,
// keep a following digit from joining an escape.
std::string Literal(std::string_view text)
{
    std::string literal = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Quote and backslash only need a backslash; every other byte outside printable ASCII
        // becomes an octal escape. For example, a newline followed by '1' comes out as \0121: the
        // escape stops after three digits, so the '1' stays a literal digit.
        if (c == '"' || c == '\\') {
            literal += '\\';
            literal += c;
        } else if (byte < 0x20 || byte >= 0x7F || c == '?') {
            char escape[8];
            // A byte is at most 377 in octal, so %03o always gives exactly three digits, and the
            // buffer holds the backslash, those digits and the terminator.
            std::snprintf(escape, sizeof escape, "\\%03o", byte);
            literal += escape;
        } else {
            literal += c;
        }
    }
    return literal + '"';
}

const char* Bool(bool value)
{
    return value ? "true" : "false";
}

const char* KindName(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Button: return "Button";
    case ControlKind::CheckBox: return "CheckBox";
    case ControlKind::RadioButton: return "RadioButton";
    case ControlKind::GroupBox: return "GroupBox";
    case ControlKind::Label: return "Label";
    case ControlKind::Panel: return "Panel";
    case ControlKind::Separator: return "Separator";
    case ControlKind::Edit: return "Edit";
    case ControlKind::TextBox: return "TextBox";
    case ControlKind::ComboBox: return "ComboBox";
    case ControlKind::ListBox: return "ListBox";
    case ControlKind::ProgressBar: return "ProgressBar";
    }
    // Reached only for a value that no case names; it falls back to a valid enumerator so the
    // generated source still compiles.
    return "Label";
}

const char* FrameName(Frame frame)
{
    switch (frame) {
    case Frame::None: return "None";
    case Frame::Sunken: return "Sunken";
    case Frame::Raised: return "Raised";
    }
    return "None";
}

const char* AlignmentName(Alignment alignment)
{
    switch (alignment) {
    case Alignment::Left: return "Left";
    case Alignment::Centre: return "Centre";
    case Alignment::Right: return "Right";
    }
    return "Left";
}

const char* MenuKindName(MenuEntryKind kind)
{
    switch (kind) {
    case MenuEntryKind::Menu: return "Menu";
    case MenuEntryKind::Item: return "Item";
    case MenuEntryKind::Separator: return "Separator";
    }
    return "Item";
}

// Appended piece by piece: GCC 12's Release build takes "{" + std::string for an overlapping copy.
std::string RectText(const forms::Rect& rect)
{
    std::ostringstream text;
    text << '{' << rect.x << ", " << rect.y << ", " << rect.width << ", " << rect.height << '}';
    return text.str();
}

std::string ColourText(const forms::Colour& colour)
{
    std::ostringstream text;
    // int{} makes each channel print as a number even when it is held in a character-sized type,
    // which the stream would otherwise write as a character.
    text << '{' << Bool(colour.defined) << ", " << int{colour.red} << ", " << int{colour.green} << ", "
         << int{colour.blue} << '}';
    return text.str();
}

std::string FontText(const forms::FontSpec& font)
{
    std::ostringstream text;
    text << '{' << Literal(font.family) << ", " << font.pixelHeight << ", " << Bool(font.bold) << ", "
         << Bool(font.italic) << '}';
    return text.str();
}

} // namespace

std::string ConstantName(const forms::FormSpec& form)
{
    // For example, a form whose object name is "Main" gets the constant kMainForm.
    std::string name = "k";
    name.append(form.name).append("Form");
    return name;
}

void WriteHeader(std::span<const UiForm> forms, std::ostream& out)
{
    out << "#pragma once\n// Made by formtable from the forms' Designer files: change those, not this.\n"
           "#include \"forms/formspec.h\"\n\nnamespace olk::forms {\n\n";
    for (const UiForm& form : forms)
        out << "extern const FormSpec " << ConstantName(form.form) << ";\n";
    out << "\n} // namespace olk::forms\n";
}

void WriteSource(std::span<const UiForm> forms, const std::string& headerName, std::ostream& out)
{
    out << "// Made by formtable from the forms' Designer files: change those, not this.\n#include \"" << headerName
        << "\"\n\nnamespace olk::forms {\nnamespace {\n";
    for (const UiForm& form : forms) {
        const std::string name(form.form.name);
        // A form without controls gets no array, because a zero-length constexpr array is
        // ill-formed; its FormSpec then takes {} for that field instead.
        if (!form.controls.empty()) {
            out << "\nconstexpr ControlSpec k" << name << "Controls[] = {\n";
            // C++ requires designated initializers in the order the members are declared, so this
            // order must follow ControlSpec. The array's order also sets the control ids: the
            // probe and driver find control i at kFirstControlId + i.
            for (const forms::ControlSpec& c : form.controls)
                out << "    {.kind = ControlKind::" << KindName(c.kind) << ", .uiClass = " << Literal(c.uiClass)
                    << ", .name = " << Literal(c.name) << ", .parent = " << Literal(c.parent)
                    << ",\n     .rect = " << RectText(c.rect) << ", .formRect = " << RectText(c.formRect)
                    << ", .text = " << Literal(c.text) << ", .toolTip = " << Literal(c.toolTip)
                    << ", .image = " << Literal(c.image) << ",\n     .font = " << FontText(c.font)
                    << ", .foreground = " << ColourText(c.foreground) << ", .background = " << ColourText(c.background)
                    << ", .frame = Frame::" << FrameName(c.frame)
                    << ", .alignment = Alignment::" << AlignmentName(c.alignment)
                    << ",\n     .tabIndex = " << c.tabIndex << ", .tabStop = " << Bool(c.tabStop)
                    << ", .enabled = " << Bool(c.enabled) << ", .checked = " << Bool(c.checked)
                    << ", .visible = " << Bool(c.visible) << ", .readOnly = " << Bool(c.readOnly)
                    << ", .isDefault = " << Bool(c.isDefault) << ", .verticalScrollBar = " << Bool(c.verticalScrollBar)
                    << ", .wrapsLines = " << Bool(c.wrapsLines) << "},\n";
            out << "};\n";
        }
        if (!form.menu.empty()) {
            out << "\nconstexpr MenuEntrySpec k" << name << "Menu[] = {\n";
            // Written positionally, so the fields must stay in MenuEntrySpec's member order. The
            // entry at index i is the one chosen with command kFirstMenuCommand + i.
            for (const forms::MenuEntrySpec& entry : form.menu)
                out << "    {MenuEntryKind::" << MenuKindName(entry.kind) << ", " << Literal(entry.name) << ", "
                    << Literal(entry.text) << ", " << entry.depth << ", " << Bool(entry.checkable) << ", "
                    << Bool(entry.checked) << "},\n";
            out << "};\n";
        }
    }
    out << "\n} // namespace\n";
    for (const UiForm& form : forms) {
        const std::string name(form.form.name);
        // Also positional; the array names here must be built exactly as at the arrays'
        // definitions, "k" + name + "Controls" and "k" + name + "Menu".
        out << "\nconst FormSpec " << ConstantName(form.form) << "{" << Literal(form.form.name) << ", "
            << Literal(form.form.uiClass) << ", " << Literal(form.form.title) << ", " << Literal(form.form.icon) << ", "
            << form.form.clientWidth << ", " << form.form.clientHeight << ", " << FontText(form.form.font) << ", "
            << (form.controls.empty() ? std::string("{}") : std::string("k").append(name).append("Controls")) << ", "
            << (form.menu.empty() ? std::string("{}") : std::string("k").append(name).append("Menu")) << "};\n";
    }
    // AllForms keeps the order the forms were given in. A lookup by title that stops at the first
    // match gets the earlier form, while one that scans the whole list gets the later.
    out << "\nstd::span<const FormSpec* const> AllForms()\n{\n    static const FormSpec* const forms[] = {";
    for (std::size_t i = 0; i < forms.size(); ++i)
        out << (i ? ", " : "") << "&" << ConstantName(forms[i].form);
    out << "};\n    return forms;\n}\n\n} // namespace olk::forms\n";
}

void WriteResources(std::span<const UiForm> forms, std::ostream& out)
{
    out << "// Made by formtable from the forms' Designer files: change those, not this.\n";
    std::vector<std::string_view> written;
    for (const UiForm& form : forms)
        for (const FormImage& image : form.images) {
            // A picture that several forms share by resource name is written only once, with the
            // file of the first form that names it. The string_views in written point into forms,
            // which outlive this loop.
            if (std::find(written.begin(), written.end(), image.resourceName) != written.end())
                continue;
            written.push_back(image.resourceName);
            // Each picture becomes one line of the form NAME RCDATA "file", where the file path is
            // escaped as in the C++ literals.
            out << image.resourceName << " RCDATA " << Literal(image.file) << "\n";
        }
}

} // namespace olk::formtable
