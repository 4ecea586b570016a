#pragma once
// One JSON document written as compact text on one line, for the programs that read what the
// command line prints: objects and arrays nested by calls, commas placed by the writer.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace olk::cli {

class JsonWriter {
public:
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    // The name of the next member of the object being written.
    JsonWriter& Key(std::string_view name);
    // Text in UTF-8; a byte that is not part of valid UTF-8 becomes U+FFFD, so that the document
    // stays valid whatever a file name or a desk holds.
    JsonWriter& String(std::string_view utf8);
    // Text in the desk's Windows-1252.
    JsonWriter& AnsiString(std::string_view ansi);
    JsonWriter& Number(int64_t value);
    JsonWriter& Number(uint64_t value);
    JsonWriter& Number(uint32_t value) { return Number(static_cast<uint64_t>(value)); }
    JsonWriter& Number(int value) { return Number(static_cast<int64_t>(value)); }
    JsonWriter& Bool(bool value);
    JsonWriter& Null();

    // The document with a line feed after it.
    std::string Line() const { return text_ + "\n"; }

private:
    void BeforeValue();
    JsonWriter& Open(char bracket);
    JsonWriter& Close(char bracket);

    std::string text_;
    std::vector<bool> hasMembers_; // one entry per open object or array
    bool afterKey_ = false;
};

// The text as a JSON string literal, quotes included.
std::string JsonQuoted(std::string_view utf8);

} // namespace olk::cli
