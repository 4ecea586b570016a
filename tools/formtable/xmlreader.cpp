/*
 * Reads XML text into a tree of XmlElements, each holding its tag, its attributes in order, its
 * child elements, its accumulated text and the line its start tag begins on. ReadXml hands the
 * text to Parser, a recursive-descent reader that moves one position through the view. Every move
 * goes through Advance, so the line counter stays right for ReadError messages. Comments,
 * processing instructions and a DOCTYPE are skipped, while entity references and CDATA are folded
 * into text.
 */
#include "tools/formtable/xmlreader.h"

#include <cctype>
#include <cstdint>

namespace olk::formtable {

// The message is prefixed with "LINE: ", and the line is also kept on its own.
ReadError::ReadError(int line, const std::string& message)
    : std::runtime_error(std::to_string(line) + ": " + message),
      line_(line)
{
}

// Linear search that returns the first match. An absent attribute gives an empty view, which
// cannot be told apart from an empty value.
std::string_view XmlElement::Attribute(std::string_view attributeName) const
{
    for (const auto& [key, value] : attributes)
        if (key == attributeName)
            return value;
    return {};
}

// Searches direct children only and returns the first with that tag, or null.
const XmlElement* XmlElement::Child(std::string_view childName) const
{
    for (const XmlElement& child : children)
        if (child.name == childName)
            return &child;
    return nullptr;
}

namespace {

// Encodes one code point in one to four UTF-8 bytes, chosen by range: 0xE9 gives C3 A9, and 0x20AC
// gives E2 82 AC.
void AppendUtf8(std::string& out, std::uint32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

class Parser {
public:
    explicit Parser(std::string_view document) : text_(document) {}

    // Exactly one root element; only space, comments, processing instructions and a DOCTYPE may
    // surround it.
    std::unique_ptr<XmlElement> Document()
    {
        SkipMisc();
        if (AtEnd() || Peek() != '<')
            Fail("the document has no root element");
        auto root = std::make_unique<XmlElement>(Element());
        SkipMisc();
        if (!AtEnd())
            Fail("text after the root element");
        return root;
    }

private:
    [[noreturn]] void Fail(const std::string& message) const { throw ReadError(line_, message); }
    bool AtEnd() const { return position_ >= text_.size(); }
    // Peek has no bounds check, so every caller tests AtEnd first.
    char Peek() const { return text_[position_]; }
    // substr clamps at the end of the text, so near the end a shorter slice simply compares
    // unequal.
    bool LooksAt(std::string_view what) const { return text_.substr(position_, what.size()) == what; }

    // Each newline passed over bumps line_; the loop stops at the end of the text instead of
    // overrunning it.
    void Advance(std::size_t count = 1)
    {
        for (std::size_t i = 0; i < count && !AtEnd(); ++i)
            if (text_[position_++] == '\n')
                ++line_;
    }

    void Expect(std::string_view what)
    {
        if (!LooksAt(what))
            Fail("expected '" + std::string(what) + "'");
        Advance(what.size());
    }

    void SkipSpace()
    {
        while (!AtEnd() && std::isspace(static_cast<unsigned char>(Peek())))
            Advance();
    }

    // Skips to just past the terminator, failing with the construct's name at the end of input.
    void SkipPast(std::string_view terminator, const char* construct)
    {
        // A construct left open reports the line it started on, not the end of the input.
        const int start = line_;
        const std::size_t end = text_.find(terminator, position_);
        if (end == std::string_view::npos)
            throw ReadError(start, std::string("unterminated ") + construct);
        Advance(end + terminator.size() - position_);
    }

    // Space, comments, declarations and processing instructions outside the root element.
    void SkipMisc()
    {
        for (;;) {
            SkipSpace();
            if (LooksAt("<?"))
                SkipPast("?>", "processing instruction");
            else if (LooksAt("<!--"))
                SkipPast("-->", "comment");
            else if (LooksAt("<!DOCTYPE"))
                SkipPast(">", "document type");
            else
                return;
        }
    }

    // Accepts letters, digits, '_', '-', '.', ':' and any byte from 0x80 up, so UTF-8 names pass
    // through without decoding. An empty name throws.
    std::string Name()
    {
        const std::size_t start = position_;
        while (!AtEnd()) {
            const char c = Peek();
            if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == ':' ||
                static_cast<unsigned char>(c) >= 0x80)
                Advance();
            else
                break;
        }
        if (position_ == start)
            Fail("expected a name");
        return std::string(text_.substr(start, position_ - start));
    }

    // Decodes one reference into out. The ';' must come within 10 characters. The five named
    // entities and decimal or "x"-prefixed hex numbers are known, so "&#x41;" appends 'A' and
    // "&#233;" appends C3 A9.
    void Entity(std::string& out)
    {
        Expect("&");
        const std::size_t end = text_.find(';', position_);
        if (end == std::string_view::npos || end - position_ > 10)
            Fail("unterminated entity");
        const std::string_view entity = text_.substr(position_, end - position_);
        Advance(entity.size() + 1);
        if (entity == "amp")
            out += '&';
        else if (entity == "lt")
            out += '<';
        else if (entity == "gt")
            out += '>';
        else if (entity == "quot")
            out += '"';
        else if (entity == "apos")
            out += '\'';
        else if (entity.size() > 1 && entity[0] == '#') {
            const bool hex = entity[1] == 'x';
            const std::string_view digits = entity.substr(hex ? 2 : 1);
            std::uint32_t code = 0;
            for (const char c : digits) {
                const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                    : hex && std::isxdigit(static_cast<unsigned char>(c))
                    ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                    : -1;
                // Checking before each multiply keeps code at most 0x10FFFF × 16 + 15, which fits
                // in 32 bits, so a long run of digits fails instead of wrapping.
                if (digit < 0 || code > 0x10FFFF)
                    Fail("bad character reference '&" + std::string(entity) + ";'");
                code = code * (hex ? 16u : 10u) + static_cast<std::uint32_t>(digit);
            }
            if (digits.empty() || code == 0 || code > 0x10FFFF)
                Fail("bad character reference '&" + std::string(entity) + ";'");
            AppendUtf8(out, code);
        } else {
            Fail("unknown entity '&" + std::string(entity) + ";'");
        }
    }

    // Either quote may delimit a value, and the other kind may appear inside it. Entities are
    // decoded, and a raw '<' throws.
    std::string AttributeValue()
    {
        if (AtEnd() || (Peek() != '"' && Peek() != '\''))
            Fail("attribute value without quotes");
        const char quote = Peek();
        Advance();
        std::string value;
        while (!AtEnd() && Peek() != quote) {
            if (Peek() == '<')
                Fail("'<' in an attribute value");
            if (Peek() == '&')
                Entity(value);
            else {
                value += Peek();
                Advance();
            }
        }
        if (AtEnd())
            Fail("unterminated attribute value");
        Advance();
        return value;
    }

    XmlElement Element()
    {
        XmlElement element;
        // The line is taken before '<', so it is the line of the start tag; an empty-element tag
        // returns with no text or children.
        element.line = line_;
        Expect("<");
        element.name = Name();
        for (;;) {
            SkipSpace();
            if (AtEnd())
                Fail("unterminated start tag <" + element.name + ">");
            if (LooksAt("/>")) {
                Advance(2);
                return element;
            }
            if (Peek() == '>') {
                Advance();
                break;
            }
            std::string key = Name();
            // An attribute name given twice throws.
            for (const auto& attribute : element.attributes)
                if (attribute.first == key)
                    Fail("attribute '" + key + "' given twice");
            SkipSpace();
            Expect("=");
            SkipSpace();
            element.attributes.emplace_back(std::move(key), AttributeValue());
        }
        Content(element);
        return element;
    }

    // Reads until the matching end tag. All character data, including the whitespace between child
    // elements, is appended to text, which is why readers of the text trim it. CDATA is added
    // verbatim, and comments and processing instructions are dropped.
    void Content(XmlElement& element)
    {
        for (;;) {
            if (AtEnd())
                throw ReadError(element.line, "element <" + element.name + "> is not closed");
            if (LooksAt("</")) {
                Advance(2);
                // Taken after "</", so a mismatch is reported on the closing tag's line.
                const int closing = line_;
                const std::string name = Name();
                if (name != element.name)
                    throw ReadError(closing,
                                    "</" + name + "> closes <" + element.name + "> of line " +
                                        std::to_string(element.line));
                SkipSpace();
                Expect(">");
                return;
            }
            if (LooksAt("<!--"))
                SkipPast("-->", "comment");
            else if (LooksAt("<![CDATA[")) {
                Advance(9);
                const std::size_t end = text_.find("]]>", position_);
                if (end == std::string_view::npos)
                    Fail("unterminated CDATA section");
                element.text += text_.substr(position_, end - position_);
                Advance(end + 3 - position_);
            } else if (LooksAt("<?"))
                SkipPast("?>", "processing instruction");
            else if (Peek() == '<')
                element.children.push_back(Element());
            else if (Peek() == '&')
                Entity(element.text);
            else {
                element.text += Peek();
                Advance();
            }
        }
    }

    std::string_view text_;
    std::size_t position_ = 0;
    int line_ = 1;
};

} // namespace

std::unique_ptr<XmlElement> ReadXml(std::string_view document)
{
    return Parser(document).Document();
}

} // namespace olk::formtable
