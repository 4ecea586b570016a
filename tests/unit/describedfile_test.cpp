// What the description manager reads of a data file on disk and how it rewrites the description,
// on real files, with every size and offset the file gives taken at its word and bounded.
#include "descriptions/describedfile.h"
#include "tests/support/cases.h"
#include "tests/support/datafiles.h"
#include "tests/support/linkenvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace olk::describedfile {
namespace {

using test::Bytes;
using test::DataFile;
using test::PrintTo;
using test::PutFixtureText;
using test::ReadFile;
using test::WriteFile;

// The model line ReadShown is expected to give for a file built by DataFile whose model bytes are
// left alone; UnknownModel shows "0" taking the name's place while the release stays.
const std::string kKorvan1Line = "    Korvan 1     Rel. 2.10";

// A fixture ending anywhere in the path wins over a work ending, and a bare name with no dot, like
// WRK, is Other.
TEST(DescribedFileKind, IsTakenFromThePathInAnyLetterCase)
{
    const std::pair<const char*, Kind> cases[] = {
        {"/show/rig.WRK", Kind::Work},
        {"/show/rig.wrk", Kind::Work},
        {"/show/spot.FXT", Kind::Fixture},
        {"/show/spot.fXt", Kind::Fixture},
        {"/show/rig.bin", Kind::Other},
        {"/show/WRK", Kind::Other},
        {"/show.WRK/notes", Kind::Work}, // the full path decides, not the name alone
        {"/show/old.wrk.d/spot.FXT", Kind::Fixture},
        {"/show/old.fxt.d/rig.WRK", Kind::Fixture}, // never editable where Save would refuse
    };
    for (const auto& [path, kind] : cases)
        EXPECT_EQ(KindOf(path), kind) << path;
}

// The stored length is set apart from the text, so cases can claim fewer or more bytes than the
// text has, or place the block past the file's end.
Bytes Fixture(uint32_t records, uint16_t block, uint16_t storedLength, const std::string& text)
{
    Bytes file = DataFile(records);
    PutFixtureText(file, block, storedLength, text);
    return file;
}

// Overwrites header bytes 4 and 5, where ReadShown looks up the model.
Bytes WithModel(Bytes file, uint8_t model, uint8_t sub)
{
    file[4] = model;
    file[5] = sub;
    return file;
}

// Grows the file with 0x55 bytes or cuts it, so a size can miss the length rule by a single byte.
Bytes Resized(Bytes file, std::size_t size)
{
    file.resize(size, 0x55);
    return file;
}

// One ReadShown case. modelLine, text and editable are only checked when shown is true, and name
// labels the instance through CaseName.
struct ShownCase {
    const char* name;
    const char* fileName;
    Bytes bytes;
    bool shown;
    std::string modelLine;
    std::string text;
    bool editable;
};

// Longer than the 253 characters ReadShown gives back from a fixture text.
const std::string k300(300, 'q');
// The explicit length 11 keeps the embedded NUL and the bytes after it; built from the literal
// alone, the string would stop at the NUL.
const std::string kNulInside("Par 64\0rest", 11);

// DataFile(1) is 512 bytes, so 513 and 511 are not shown at all. A stored length of 5 gives
// "Strob" from "Strobe", and 200 bytes claimed at offset 200 of a one-record file give back only
// 54. A fixture with no records shows no text even though its header holds one, and rig.bin stays
// editable while showing no description.
const ShownCase kShownCases[] = {
    {"WorkDescription", "rig.WRK", DataFile(2, "Rig 1\r\nfront"), true, kKorvan1Line, "Rig 1\r\nfront", true},
    {"WorkWithoutDescription", "rig.wrk", DataFile(1), true, kKorvan1Line, "", true},
    {"HeaderAlone", "rig.WRK", DataFile(0, "empty"), true, kKorvan1Line, "empty", true},
    {"OneByteLonger", "rig.WRK", Resized(DataFile(1, "x"), 513), false, "", "", false},
    {"OneByteShorter", "rig.WRK", Resized(DataFile(1, "x"), 511), false, "", "", false},
    {"ShorterThanAHeader", "rig.WRK", Resized(DataFile(0), 100), false, "", "", false},
    {"UnknownModel", "rig.WRK", WithModel(DataFile(0), 0x33, 0x01), true, "0   Rel. 2.10", "", true},
    {"FixtureText", "spot.FXT", Fixture(1, 40, 15, "Moving head 575"), true, kKorvan1Line, "Moving head 575", false},
    {"FixtureInLowerCase", "spot.fxt", Fixture(1, 40, 4, "Wash"), true, kKorvan1Line, "Wash", false},
    {"FixtureTextInTheSecondRecord", "spot.FXT", Fixture(2, 0x0100, 5, "Strobe"), true, kKorvan1Line, "Strob", false},
    {"FixtureTextOf300ShowsItsFirst253", "spot.FXT", Fixture(3, 30, 300, k300), true, kKorvan1Line, k300.substr(0, 253),
     false},
    {"FixtureTextUpToANul", "spot.FXT", Fixture(1, 40, 11, kNulInside), true, kKorvan1Line, "Par 64", false},
    {"FixtureTextCutWhereTheFileEnds", "spot.FXT", Fixture(1, 200, 200, std::string(200, 'r')), true, kKorvan1Line,
     std::string(54, 'r'), false},
    {"FixtureBlockBeyondTheFile", "spot.FXT", Fixture(1, 0xFFF0, 50, "lost"), true, kKorvan1Line, "", false},
    {"FixtureWithoutRecords", "spot.FXT", DataFile(0, "header text"), true, kKorvan1Line, "", false},
    {"OtherDataFile", "rig.bin", DataFile(1, "not loaded"), true, kKorvan1Line, "", true},
    {"OtherFileBreakingTheRule", "notes.txt", Bytes(300, 'n'), false, "", "", false},
};

// LinkEnvironment provides the directory each case's file is written into.
class DescribedFileShown : public testing::TestWithParam<ShownCase> {
protected:
    test::LinkEnvironment environment;
};

TEST_P(DescribedFileShown, ShowsWhatTheFileHolds)
{
    const ShownCase& expected = GetParam();
    const std::string path = environment.Directory() + "/" + expected.fileName;
    WriteFile(path, expected.bytes);
    const std::optional<Shown> shown = ReadShown(path);
    ASSERT_EQ(shown.has_value(), expected.shown);
    if (shown) {
        EXPECT_EQ(shown->modelLine, expected.modelLine);
        EXPECT_EQ(shown->text, expected.text);
        EXPECT_EQ(shown->editable, expected.editable);
    }
    // Reading must leave the file byte for byte as it was written.
    EXPECT_EQ(ReadFile(path), expected.bytes);
}

INSTANTIATE_TEST_SUITE_P(Files, DescribedFileShown, testing::ValuesIn(kShownCases), test::CaseName);

TEST(DescribedFile, AMissingFileShowsNothing)
{
    test::LinkEnvironment environment;
    EXPECT_FALSE(ReadShown(environment.Directory() + "/gone.WRK").has_value());
    // An empty path also yields no value rather than failing some other way.
    EXPECT_FALSE(ReadShown("").has_value());
}

class DescriptionUpdateTest : public testing::Test {
protected:
    // path can use environment here because environment is declared first and is therefore built
    // first; before keeps the two-record "old text" file for later comparison.
    DescriptionUpdateTest() : path(environment.Directory() + "/rig.WRK"), before(DataFile(2, "old text"))
    {
        WriteFile(path, before);
    }

    test::LinkEnvironment environment;
    std::string path;
    Bytes before;
};

TEST_F(DescriptionUpdateTest, ChangesTheDescriptionFieldAlone)
{
    {
        DescriptionUpdate update(path);
        ASSERT_TRUE(update.Opened());
        ASSERT_TRUE(update.WellFormed());
        // The trailing line break given here is dropped, since only "new\r\ntext" is expected
        // back.
        EXPECT_TRUE(update.Store("new\r\ntext\r\n"));
    }
    const Bytes after = ReadFile(path);
    ASSERT_EQ(after.size(), before.size());
    // Only offsets 20 to 147, the 128-byte description field, may change; every other byte must
    // match before.
    for (std::size_t i = 0; i < after.size(); ++i)
        if (i < 20 || i >= 148) {
            EXPECT_EQ(after[i], before[i]) << "offset " << i;
        }
    EXPECT_EQ(datafile::Description(after.data()), "new\r\ntext");
}

TEST_F(DescriptionUpdateTest, AReadOnlyFileIsWriteProtectedEvenForRoot)
{
    // The test expects the 0444 mode to count as write protection even when run as root, whose
    // open for writing could succeed anyway.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    DescriptionUpdate update(path);
    EXPECT_FALSE(update.Opened());
    EXPECT_TRUE(update.WriteProtected());
    EXPECT_FALSE(update.Store("x\r\n"));
    EXPECT_EQ(ReadFile(path), before);
}

TEST_F(DescriptionUpdateTest, AMissingFileIsNoWriteProtection)
{
    // A missing file is not opened but is not write-protected either, so a caller can tell the two
    // failures apart.
    DescriptionUpdate update(path + ".gone");
    EXPECT_FALSE(update.Opened());
    EXPECT_FALSE(update.WriteProtected());
}

TEST_F(DescriptionUpdateTest, AFileBreakingTheLengthRuleIsNotWritten)
{
    // One extra byte breaks the length rule: the file still opens, but WellFormed is false and
    // Store must leave it as it was.
    before.push_back(0);
    WriteFile(path, before);
    DescriptionUpdate update(path);
    EXPECT_TRUE(update.Opened());
    EXPECT_FALSE(update.WellFormed());
    EXPECT_FALSE(update.Store("x\r\n"));
    EXPECT_EQ(ReadFile(path), before);
}

} // namespace
} // namespace olk::describedfile
