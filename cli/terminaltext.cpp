/*
 * Converts text between Windows-1252, UTF-8 and the terminal's encoding. On the UTF-8 step,
 * control bytes are rewritten as \xNN escapes so that they cannot act on a terminal.
 */
#include "cli/terminaltext.h"

#include "platform/ansitext.h"
#include "platform/terminal.h"

#include <cstdio>

namespace olk::cli {

namespace {

// The C1 controls U+0080..U+009F in UTF-8: this lead byte, then the control's own low byte.
constexpr unsigned char kC1Lead = 0xC2;

bool IsC0OrDelete(unsigned char c, bool keepBreaks)
{
    // Tab and line feed pass through only when keepBreaks is set; every other byte below 0x20, and
    // 0x7F, is escaped.
    return (c < 0x20 && !(keepBreaks && (c == '\t' || c == '\n'))) || c == 0x7F;
}

bool IsC1Low(unsigned char c)
{
    return c >= 0x80 && c <= 0x9F;
}

std::string Escaped(unsigned char c)
{
    // Five bytes: the backslash, the x, two hex digits and the terminator.
    char text[5];
    std::snprintf(text, sizeof text, "\\x%02X", c);
    return text;
}

std::string Escape(const std::string& utf8, bool keepBreaks)
{
    std::string shown;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (IsC0OrDelete(c, keepBreaks)) {
            shown += Escaped(c);
        } else if (c == kC1Lead && i + 1 < utf8.size() && IsC1Low(static_cast<unsigned char>(utf8[i + 1]))) {
            shown += Escaped(static_cast<unsigned char>(utf8[++i]));
        } else {
            shown += utf8[i];
        }
    }
    return shown;
}

} // namespace

std::string EscapeControls(const std::string& utf8)
{
    return Escape(utf8, true);
}

std::string EscapeOnOneLine(const std::string& utf8)
{
    return Escape(utf8, false);
}

std::string ForTerminal(const std::string& ansi)
{
    // The text is converted to UTF-8 before it is escaped, because only in UTF-8 do the C1
    // controls take the C2-led form that Escape looks for.
    return Utf8ToTerminal(EscapeControls(AnsiToUtf8(ansi)));
}

std::string FromTerminal(const std::string& typed)
{
    return Utf8ToAnsi(TerminalToUtf8(typed));
}

std::string WithTerminalBreaks(const std::string& text)
{
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A CR is dropped only when an LF follows it; a lone CR stays.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        shown += text[i];
    }
    return shown;
}

} // namespace olk::cli
