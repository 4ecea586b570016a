#pragma once
// The part of XML that Qt Designer writes: elements, attributes, text with the predefined and
// numeric entities, comments, CDATA and the declaration. Enough to read a form at build time
// without a toolkit; anything else is an error that names its line.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace olk::formtable {

// A fault in a file, with the line it is on; what() reads "LINE: MESSAGE".
class ReadError : public std::runtime_error {
public:
    ReadError(int line, const std::string& message);
    int line() const { return line_; }

private:
    int line_;
};

struct XmlElement {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string text; // the element's own character data, its children's left out
    std::vector<XmlElement> children;
    int line = 0;

    // The value of an attribute, empty when it is absent.
    std::string_view Attribute(std::string_view attributeName) const;
    // The first child of that name, or null.
    const XmlElement* Child(std::string_view childName) const;
};

// Reads a whole document and returns its root element; throws ReadError.
std::unique_ptr<XmlElement> ReadXml(std::string_view document);

} // namespace olk::formtable
