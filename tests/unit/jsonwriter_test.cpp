// What the command line writes for other programs must parse whatever a desk or a file name
// holds: controls, quotes, 8-bit text and bytes that are not UTF-8.
#include "cli/jsonwriter.h"

#include <gtest/gtest.h>

namespace olk::cli {
namespace {

TEST(JsonWriter, AStringLiteralEscapesWhatJsonForbidsAndReplacesWhatIsNotUtf8)
{
    const struct {
        const char* name;
        std::string text;
        std::string literal;
    } cases[] = {
        {"plain", "COM1", "\"COM1\""},
        {"quote and backslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
        {"line breaks and tab", "a\r\nb\tc", "\"a\\r\\nb\\tc\""},
        {"escape and bell", "\x1b[2J\x07", "\"\\u001b[2J\\u0007\""},
        {"DEL", "\x7f", "\"\\u007f\""},
        {"valid UTF-8 stays", "\xe2\x82\xac \xf0\x9f\x8e\x9b", "\"\xe2\x82\xac \xf0\x9f\x8e\x9b\""},
        {"a lone Windows-1252 byte", "caf\xe9", "\"caf\xef\xbf\xbd\""},
        {"an overlong slash", "\xc0\xaf", "\"\xef\xbf\xbd\xef\xbf\xbd\""},
        {"a surrogate", "\xed\xa0\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
        {"a sequence cut at the end", "\xe2\x82", "\"\xef\xbf\xbd\xef\xbf\xbd\""},
    };
    for (const auto& item : cases)
        EXPECT_EQ(JsonQuoted(item.text), item.literal) << item.name;
}

TEST(JsonWriter, MembersAndElementsAreSeparatedAtEveryDepth)
{
    JsonWriter writer;
    writer.BeginObject().Key("a").Number(1).Key("b").BeginArray();
    writer.BeginObject().Key("c").Bool(true).EndObject().BeginObject().EndObject().Null().EndArray();
    writer.Key("d").AnsiString("\x80").Key("e").Number(int64_t{-2}).EndObject();
    EXPECT_EQ(writer.Line(), "{\"a\":1,\"b\":[{\"c\":true},{},null],\"d\":\"\xe2\x82\xac\",\"e\":-2}\n");
}

} // namespace
} // namespace olk::cli
