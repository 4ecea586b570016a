/*
 * Writes JSON text step by step: each Begin pushes a flag on hasMembers_, each value asks
 * BeforeValue whether a comma is due, and Key lets the one value after it skip that check. Strings
 * pass through JsonQuoted, which checks UTF-8 sequence by sequence and escapes quotes, backslashes
 * and controls, so any bytes still give a valid literal. Close checks nothing: each Begin needs
 * its matching End, and each Key exactly one value after it.
 */
#include "cli/jsonwriter.h"

#include "platform/ansitext.h"

#include <cstdio>

namespace olk::cli {
namespace {

// U+FFFD in UTF-8.
constexpr const char* kReplacement = "\xEF\xBF\xBD";

// The length of the valid UTF-8 sequence at text[i], or 0 when none starts there: no overlong
// forms, no surrogates, nothing above U+10FFFF.
std::size_t ValidSequenceLength(std::string_view text, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 could only start overlong two-byte forms, so two-byte leads begin at C2; leads
    // from F5 up fall to the else branch.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // The second byte's range is narrowed for these leads: after E0 it must be A0 or more, so
        // "E0 80 80", an overlong U+0000, fails; after ED at most 9F, so "ED A0 80", the surrogate
        // U+D800, fails; F0 and F4 bound the four-byte forms to U+10000..U+10FFFF.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid, so only its lead byte is replaced and
    // the loop goes on at the next byte.
    if (i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char next = byte(i + k);
        // Only the second byte takes the narrowed range; later continuation bytes take the full
        // 80..BF.
        if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF))
            return 0;
    }
    return length;
}

} // namespace

std::string JsonQuoted(std::string_view utf8)
{
    std::string quoted = "\"";
    for (std::size_t i = 0; i < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = ValidSequenceLength(utf8, i);
        // Each invalid byte becomes one U+FFFD and the scan moves on by one byte: "C3 28" gives
        // U+FFFD then "(".
        if (length == 0) {
            quoted += kReplacement;
            ++i;
            continue;
        }
        // These escapes can only match single-byte sequences; a multibyte sequence is copied whole
        // below.
        if (byte == '"' || byte == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(byte);
        } else if (byte == '\n') {
            quoted += "\\n";
        } else if (byte == '\r') {
            quoted += "\\r";
        } else if (byte == '\t') {
            quoted += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            quoted += escaped;
        } else {
            quoted.append(utf8.substr(i, length));
        }
        i += length;
    }
    return quoted + "\"";
}

void JsonWriter::BeforeValue()
{
    // The value after a key takes no comma; the key already placed one if needed.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    // At the top level, with no container open, no comma is written.
    if (!hasMembers_.empty()) {
        if (hasMembers_.back())
            text_ += ',';
        hasMembers_.back() = true;
    }
}

JsonWriter& JsonWriter::BeginObject()
{
    return Open('{');
}

JsonWriter& JsonWriter::EndObject()
{
    return Close('}');
}

JsonWriter& JsonWriter::BeginArray()
{
    return Open('[');
}

JsonWriter& JsonWriter::EndArray()
{
    return Close(']');
}

JsonWriter& JsonWriter::Open(char bracket)
{
    // A nested object or array is itself a value of its parent, so it gets its comma there before
    // its own flag is pushed.
    BeforeValue();
    text_ += bracket;
    hasMembers_.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::Close(char bracket)
{
    // The stack must not be empty here: each Close must match an earlier Open.
    text_ += bracket;
    hasMembers_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::Key(std::string_view name)
{
    BeforeValue();
    text_ += JsonQuoted(name) + ':';
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view utf8)
{
    BeforeValue();
    text_ += JsonQuoted(utf8);
    return *this;
}

JsonWriter& JsonWriter::AnsiString(std::string_view ansi)
{
    // The text is converted before quoting, so the UTF-8 check sees the converted bytes.
    return String(AnsiToUtf8(std::string(ansi)));
}

JsonWriter& JsonWriter::Number(int64_t value)
{
    BeforeValue();
    text_ += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::Number(uint64_t value)
{
    BeforeValue();
    text_ += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value)
{
    BeforeValue();
    text_ += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::Null()
{
    BeforeValue();
    text_ += "null";
    return *this;
}

} // namespace olk::cli
