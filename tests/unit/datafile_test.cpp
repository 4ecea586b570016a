// The data file header: the length rule, the text fields, the model line and the storing of an
// edited description into a real file.
#include "platform/filehandle.h"
#include "tests/support/cases.h"
#include "tests/support/linkenvironment.h"
#include "tests/support/wirebytes.h"
#include "userdata/datafile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace olk::datafile {
namespace {

using test::PrintTo;
using test::ReadFile;
using test::WriteFile;

using Bytes = std::vector<uint8_t>;

// A header whose record count is written byte by byte, least significant first, as a desk does.
Header HeaderWithRecordCount(uint32_t count)
{
    // Bytes 8 to 11 hold the count; every other byte stays zero.
    Header header{};
    for (std::size_t i = 0; i < 4; ++i)
        header[8 + i] = static_cast<uint8_t>(count >> (8 * i));
    return header;
}

void Put(Header& header, std::size_t offset, const std::string& text)
{
    // No NUL is copied, so a header field ends only where a zero byte already stands.
    std::memcpy(header.data() + offset, text.data(), text.size());
}

// Bytes that differ from their neighbours and are never NUL, so that any stray write shows.
Bytes Patterned(std::size_t size)
{
    Bytes bytes(size);
    // (i × 7) mod 251 runs from 0 to 250, so each byte is 1 to 251; for example i = 36 gives 252
    // mod 251 + 1 = 2.
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(1 + (i * 7) % 251);
    return bytes;
}

Bytes FileOf(const Header& header, std::size_t extraBytes)
{
    Bytes bytes(header.begin(), header.end());
    const Bytes records = Patterned(extraBytes);
    bytes.insert(bytes.end(), records.begin(), records.end());
    return bytes;
}

struct LengthCase {
    uint32_t recordCount;
    int64_t fileLength;
    bool holds;

    std::string Name() const
    {
        return std::to_string(recordCount) + " records, " + std::to_string(fileLength) + " bytes";
    }
};

class DataFileLengthRule : public testing::TestWithParam<LengthCase> {};

TEST_P(DataFileLengthRule, HoldsForTheExactLengthOnly)
{
    const Header header = HeaderWithRecordCount(GetParam().recordCount);
    EXPECT_EQ(LengthRuleHolds(header.data(), GetParam().fileLength), GetParam().holds);
}

// The rule is length = 256 + count × 256. 0x0201 is 513 records, 131584 bytes; 2^24 records need
// 2^32 + 256 bytes, so a length of 256 must fail even though 32-bit arithmetic would wrap to it.
INSTANTIATE_TEST_SUITE_P(Lengths, DataFileLengthRule,
                         testing::Values(LengthCase{0, 256, true}, // the header alone
                                         LengthCase{0, 255, false}, LengthCase{0, 257, false},
                                         LengthCase{3, 1024, true}, LengthCase{3, 1023, false},
                                         LengthCase{3, 1025, false},
                                         LengthCase{0x0201, 256 + 0x0201 * 256, true}, // the count is little-endian
                                         LengthCase{16777216, 256, false},             // 2^24 records: 2^32 + 256 bytes
                                         LengthCase{16777216, 4294967552, true}, LengthCase{0xFFFFFFFF, 0, false},
                                         LengthCase{0, -1, false})); // a length that could not be read

struct StoredCase {
    const char* name;
    std::string edited; // as the edit box gives it
    std::string stored; // the text before the NUL
};

const std::string k127(127, 'd');

// Only whole CR LF pairs at the end are dropped, and the dropping comes before the cut at 127: in
// the last case 126 'e' + CR LF + 'f' is 129 bytes, and the cut leaves the lone CR.
const StoredCase kStoredCases[] = {
    {"TrailingPairsDropped", "abc\r\n\r\n", "abc"},
    {"BareLineFeedKept", "abc\n", "abc\n"},
    {"LoneCarriageReturnBeforeThePairKept", "abc\r\r\n", "abc\r"},
    {"OneByteLineFeedKept", "\n", "\n"},
    {"LineFeedLeftAfterDroppingKept", "\n\r\n", "\n"},
    {"InnerPairsKept", "one\r\ntwo\r\nthree\r\n", "one\r\ntwo\r\nthree"},
    {"OnlyPairsLeaveAnEmptyText", "\r\n\r\n", ""},
    {"LongestTextKept", k127 + "\r\n", k127},
    {"LongerTextCut", k127 + "xyz", k127},
    {"CutAfterDroppingPairs", std::string(126, 'e') + "\r\nf\r\n", std::string(126, 'e') + "\r"},
};

class DataFileStoredText : public testing::TestWithParam<StoredCase> {};

TEST_P(DataFileStoredText, FillTheWholeFieldWithTheTextAndANul)
{
    // Only the text and the NUL after it are checked; the bytes after that NUL are not.
    const Bytes bytes = DescriptionBytes(GetParam().edited);
    ASSERT_EQ(bytes.size(), kDescriptionSize);
    const std::string& stored = GetParam().stored;
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + static_cast<long>(stored.size())), stored);
    EXPECT_EQ(bytes[stored.size()], 0);
}

INSTANTIATE_TEST_SUITE_P(Texts, DataFileStoredText, testing::ValuesIn(kStoredCases), test::CaseName);

TEST(DataFileDescriptionBytes, AnEmptyTextIsASingleNul)
{
    // Only a text that is empty as given is a single byte; one that becomes empty by dropping
    // pairs still fills the whole field.
    EXPECT_EQ(DescriptionBytes(""), Bytes{0});
}

// A header of one record whose every other byte is patterned, the description field included.
Header PatternedHeader()
{
    Header header = HeaderWithRecordCount(1);
    const Bytes pattern = Patterned(kHeaderSize);
    // Bytes before kReleaseOffset stay as HeaderWithRecordCount made them, so the count of 1 holds
    // and the 512-byte file meets the length rule.
    std::copy(pattern.begin() + kReleaseOffset, pattern.end(), header.begin() + kReleaseOffset);
    return header;
}

// A .WRK file of one record on disk, open for reading and writing.
class DataFileStoreDescription : public testing::Test {
protected:
    DataFileStoreDescription() : path(environment.Directory() + "/user.wrk"), before(FileOf(PatternedHeader(), 256))
    {
        WriteFile(path, before);
        handle = file::Open(path, file::OpenMode::ReadWrite);
    }

    ~DataFileStoreDescription() override { file::Close(handle); }

    Bytes Store(const std::string& edited)
    {
        // The backup's handle stands wherever its last write left it.
        file::Seek(handle, static_cast<int64_t>(before.size()));
        // The handle stands at the end of the file, so StoreDescription has to move to the field
        // on its own for the bytes to land there.
        EXPECT_TRUE(StoreDescription(handle, edited));
        return ReadFile(path);
    }

    // Every byte outside the description field is as it was.
    void ExpectOnlyTheFieldChanged(const Bytes& after) const
    {
        // Any byte outside the field that differs from the file as first written fails the test.
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < after.size(); ++i)
            if (i < kDescriptionOffset || i >= kDescriptionOffset + kDescriptionSize) {
                EXPECT_EQ(after[i], before[i]) << "offset " << i;
            }
    }

    // Declared before path, and so built before it, because the constructor takes the directory
    // from it.
    test::LinkEnvironment environment;
    std::string path;
    Bytes before;
    int handle = file::kNoHandle;
};

TEST_F(DataFileStoreDescription, EveryTextLandsInTheFieldAndReadsBack)
{
    // All cases write in turn into the same file; Description stops at the NUL, so leftovers of an
    // earlier, longer text past it do not matter.
    for (const StoredCase& stored : kStoredCases) {
        SCOPED_TRACE(stored.name);
        const Bytes after = Store(stored.edited);
        ExpectOnlyTheFieldChanged(after);
        EXPECT_EQ(Description(after.data()), stored.stored);
    }
}

TEST_F(DataFileStoreDescription, TheLongestTextPutsItsNulAtOffset147)
{
    // 127 bytes from the field's start end at 146, so the field starts at offset 20 and the NUL
    // lands at 147.
    const Bytes after = Store(k127);
    EXPECT_EQ(after[146], 'd');
    EXPECT_EQ(after[147], 0);
    ExpectOnlyTheFieldChanged(after);
}

TEST_F(DataFileStoreDescription, AnEmptyTextWritesOneNulAndLeavesTheRestOfTheField)
{
    // Like DescriptionBytes(""), one NUL is written and the old pattern stays in the rest of the
    // field.
    const Bytes after = Store("");
    EXPECT_EQ(after[kDescriptionOffset], 0);
    for (std::size_t i = 0; i < after.size(); ++i)
        if (i != kDescriptionOffset) {
            EXPECT_EQ(after[i], before[i]) << "offset " << i;
        }
    EXPECT_EQ(Description(after.data()), "");
}

TEST_F(DataFileStoreDescription, FailsWithoutAFile)
{
    EXPECT_FALSE(StoreDescription(file::kNoHandle, "abc"));
}

struct ModelLineCase {
    uint8_t modelCode;
    uint8_t subCode;
    const char* line;

    const char* Name() const { return line; }
};

class DataFileModelLine : public testing::TestWithParam<ModelLineCase> {};

TEST_P(DataFileModelLine, NamesTheModelThenTheRelease)
{
    // Byte 4 takes the model code and byte 5 the sub code.
    Header header{};
    header[4] = GetParam().modelCode;
    header[5] = GetParam().subCode;
    Put(header, kReleaseOffset, "2.05b");
    EXPECT_EQ(ModelAndReleaseLine(header.data()), GetParam().line);
}

// Code 20 names Duvessa with sub code 0xA6 but not with 0x00, so the sub code takes part in the
// choice; pairs the line does not know give "0" in place of a name.
INSTANTIATE_TEST_SUITE_P(Models, DataFileModelLine,
                         testing::Values(ModelLineCase{12, 0x00, "    Korvan 1     Rel. 2.05b"},
                                         ModelLineCase{24, 0xA6, " Korvan 2/XT     Rel. 2.05b"},
                                         ModelLineCase{20, 0xA6, "   Duvessa       Rel. 2.05b"},
                                         ModelLineCase{20, 0x00, "0   Rel. 2.05b"},
                                         ModelLineCase{99, 0x00, "0   Rel. 2.05b"}));

TEST(DataFileTextFields, StopAtTheFirstNul)
{
    Header header{};
    // The explicit length of 8 keeps the NUL and "junk" in the string; a plain literal would stop
    // at the NUL.
    Put(header, kReleaseOffset, std::string("1.0\0junk", 8));
    Put(header, kDescriptionOffset, std::string("Show A\r\nrow 2\0old text", 22));
    EXPECT_EQ(Release(header.data()), "1.0");
    EXPECT_EQ(Description(header.data()), "Show A\r\nrow 2");
}

TEST(DataFileTextFields, WithoutANulEndAtTheirField)
{
    Header header{};
    Put(header, kReleaseOffset, std::string(kReleaseSize, 'R'));
    Put(header, kDescriptionOffset, std::string(kDescriptionSize, 'D'));
    // The byte just past the description field is set to 'X', so a read that ran beyond the field
    // would show it.
    header[kDescriptionOffset + kDescriptionSize] = 'X';
    EXPECT_EQ(Release(header.data()), std::string(kReleaseSize, 'R'));
    EXPECT_EQ(Description(header.data()), std::string(kDescriptionSize, 'D'));
    const uint8_t field[3] = {'a', 'b', 'c'};
    // FieldText stops at its given length when no NUL comes before it.
    EXPECT_EQ(FieldText(field, 2), "ab");
}

TEST(DataFilePreviewText, NamesTheDescriptionOrItsAbsence)
{
    EXPECT_EQ(PreviewText(""), "<NO DESCRIPTION>");
    EXPECT_EQ(PreviewText("Rig 1\r\nfront"), "File Description: Rig 1\r\nfront");
}

class DataFileReadHeader : public testing::Test {
protected:
    std::string Path(const std::string& name) const { return environment.Directory() + "/" + name; }

    test::LinkEnvironment environment;
};

TEST_F(DataFileReadHeader, ReturnsTheHeaderOfAWellFormedFile)
{
    Header header = HeaderWithRecordCount(2);
    Put(header, kDescriptionOffset, "Theatre");
    // Two records and 512 bytes after the header make 768 bytes, which meets the length rule.
    WriteFile(Path("good.wrk"), FileOf(header, 512));
    const auto read = ReadWellFormedHeader(Path("good.wrk"));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, header);
}

TEST_F(DataFileReadHeader, RefusesFilesThatBreakTheLayout)
{
    struct Refused {
        const char* name;
        Bytes content;
    };
    // 100 bytes is shorter than a header; 257 and 255 miss one record by a byte each way; 2^24
    // records with no bytes after the header match only if count × 256 wraps in 32 bits.
    const Refused refused[] = {
        {"short.wrk", Bytes(100, 0)},
        {"longer.wrk", FileOf(HeaderWithRecordCount(1), 257)},
        {"shorter.wrk", FileOf(HeaderWithRecordCount(1), 255)},
        {"wrapping.wrk", FileOf(HeaderWithRecordCount(16777216), 0)},
    };
    for (const Refused& file : refused) {
        WriteFile(Path(file.name), file.content);
        EXPECT_FALSE(ReadWellFormedHeader(Path(file.name)).has_value()) << file.name;
    }
    EXPECT_FALSE(ReadWellFormedHeader(Path("missing.wrk")).has_value());
}

} // namespace
} // namespace olk::datafile
