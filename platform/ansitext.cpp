/*
 * Converts between Windows-1252 bytes and UTF-8, and compares and trims such byte texts. CodePoint
 * maps each byte to a character, and only 0x80..0x9F go through the table. ToAnsi maps back
 * through the same ranges and table, so every byte turned into UTF-8 comes back as itself.
 * Malformed UTF-8 never stops a conversion: the lead byte stands for itself.
 */
#include "platform/ansitext.h"

#include <algorithm>
#include <cstdint>

namespace olk {
namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F. The five positions it leaves undefined
// map to the control characters of the same number, so that they too come back unchanged.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// For example, byte 0x85 reads table entry 5, which is U+2026.
char32_t CodePoint(unsigned char byte)
{
    return byte >= 0x80 && byte <= 0x9F ? kHighControls[byte - 0x80] : byte;
}

// Three bytes are enough here, since every character CodePoint gives is below 0x10000. For
// example, U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one UTF-8 sequence at text[i], advancing i; a malformed byte stands for itself.
char32_t NextCodePoint(const std::string& text, std::size_t& i)
{
    const auto lead = static_cast<unsigned char>(text[i++]);
    // A stray continuation byte (0x80..0xBF) as the lead gives extra 0 and comes back as itself,
    // and so does a sequence cut short by the end of the text.
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (extra == 0 || i + static_cast<std::size_t>(extra) > text.size())
        return lead;
    // The mask keeps the lead's payload bits: 0x1F for two-byte, 0x0F for three-byte and 0x07 for
    // four-byte sequences.
    char32_t c = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
        // Here i still points just past the lead, so the offending byte is read again as the next
        // lead.
        if ((next & 0xC0) != 0x80)
            return lead;
        c = (c << 6) | (next & 0x3F);
    }
    i += static_cast<std::size_t>(extra);
    return c;
}

bool ToAnsi(char32_t c, unsigned char* byte)
{
    // Any C1 character U+0080..U+009F misses this test and is found only if the table holds it.
    // That is the case for the five undefined positions.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        *byte = static_cast<unsigned char>(c);
        return true;
    }
    for (unsigned k = 0; k < 32; ++k) {
        if (kHighControls[k] == c) {
            *byte = static_cast<unsigned char>(0x80 + k);
            return true;
        }
    }
    return false;
}

// The character's case folding, over the characters Windows-1252 holds.
char32_t Folded(unsigned char byte)
{
    const char32_t c = CodePoint(byte);
    // The range skips 0xD7, the multiplication sign, and stops before 0xDF, so ß folds to itself.
    // For example, 0xC9 (É) folds to 0xE9.
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return c + 0x20;
    switch (c) {
    case 0x0160: // S caron
    case 0x0152: // OE
    case 0x017D: // Z caron
        // Each capital sits one below its small letter: 0x160→0x161, 0x152→0x153, 0x17D→0x17E.
        return c + 1;
    case 0x0178: // Y diaeresis
        return 0xFF;
    case 0xB5: // the micro sign folds to the Greek small mu
        return 0x03BC;
    default: return c;
    }
}

} // namespace

std::string AnsiToUtf8(const std::string& ansi)
{
    std::string utf8;
    for (const char byte : ansi)
        AppendUtf8(utf8, CodePoint(static_cast<unsigned char>(byte)));
    return utf8;
}

std::string Utf8ToAnsi(const std::string& utf8, bool* lossless)
{
    std::string ansi;
    bool exact = true;
    // NextCodePoint moves i past the whole sequence it decodes.
    for (std::size_t i = 0; i < utf8.size();) {
        unsigned char byte;
        if (!ToAnsi(NextCodePoint(utf8, i), &byte)) {
            // For example, U+0100 has no Windows-1252 byte and becomes '?', while '€' becomes
            // 0x80.
            byte = '?';
            exact = false;
        }
        ansi += static_cast<char>(byte);
    }
    if (lossless)
        *lossless = exact;
    return ansi;
}

int CompareIgnoringCase(const std::string& a, const std::string& b)
{
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const char32_t left = Folded(static_cast<unsigned char>(a[i]));
        const char32_t right = Folded(static_cast<unsigned char>(b[i]));
        if (left != right)
            return left < right ? -1 : 1;
    }
    // When the common part matches, the shorter text comes first, so "ab" sorts before "abc".
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

std::string Trim(const std::string& text)
{
    // Line feeds are not in the set and stay at the ends. A text that is empty or all blanks gives
    // an empty result.
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

} // namespace olk
