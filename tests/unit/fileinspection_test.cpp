// What a file on disk says of itself without a desk, and how two data files differ: real files,
// every size and offset they give taken at its word and bounded.
#include "userdata/fileinspection.h"

#include "link/littleendian.h"
#include "tests/support/cases.h"
#include "tests/support/datafiles.h"
#include "tests/support/hexfiles.h"
#include "tests/support/linkenvironment.h"
#include "tests/support/testimages.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace olk::inspection {
namespace {

using desk::test::Sealed;
using test::Bytes;
using test::PrintTo;
using test::WriteFile;

// A data file whose checksum Sealed fills in, so only the changes a case makes can break it.
Bytes Work(uint32_t records, const std::string& description = {})
{
    return Sealed(test::DataFile(records, description));
}

Bytes Resized(Bytes file, std::size_t size)
{
    file.resize(size, 0x55);
    return file;
}

// at() throws on an offset outside the file; the added value wraps within a byte.
Bytes Changed(Bytes file, std::size_t offset, int by)
{
    file.at(offset) = static_cast<uint8_t>(file.at(offset) + by);
    return file;
}

// A sealed fixture of two records: its name offset, and a text block at a record-area offset
// whose stored length may reach past the records.
Bytes Fixture(uint16_t nameOffset, uint16_t block, uint16_t storedLength, const std::string& text)
{
    Bytes file = test::DataFile(2);
    // The name offset is a word at byte 18 of the first record, which starts at 256.
    test::PutWord(file, 256 + 18, nameOffset);
    const std::string name = "Spot 575";
    // The name and its NUL are only written when both fit. At offset 508 of a 768-byte file, 256 +
    // 508 + 8 = 772 is not below 768, so nothing is written there, and FixtureNameCutByTheEnd
    // later puts "ABCD" at 764 to 767 with no NUL after it.
    if (256u + nameOffset + name.size() < file.size()) {
        std::copy(name.begin(), name.end(), file.begin() + 256 + nameOffset);
        file[256u + nameOffset + name.size()] = 0;
    }
    test::PutFixtureText(file, block, storedLength, text);
    return Sealed(file);
}

// Copies raw bytes, embedded NULs included, when the string was built with an explicit length.
Bytes WithHeaderBytes(Bytes file, std::size_t offset, const std::string& bytes)
{
    std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<long>(offset));
    return file;
}

// Only a final .hex makes firmware, so "/fw.hex.d/rig.WRK" stays Work; a name the description
// manager has no kind for is Data, and a bare "hex" has no ending.
TEST(FileKindTest, FirmwareByItsEndingElseAsTheDescriptionManagerDecides)
{
    const std::pair<const char*, FileKind> cases[] = {
        {"/show/rig.WRK", FileKind::Work},     {"/show/spot.fxt", FileKind::Fixture},
        {"/show/v2.hex", FileKind::Firmware},  {"/show/v2.HEX", FileKind::Firmware},
        {"/fw.hex.d/rig.WRK", FileKind::Work}, {"/show/rig.WRK.hex", FileKind::Firmware},
        {"/show/rig.bak", FileKind::Data},     {"hex", FileKind::Data},
    };
    for (const auto& [path, kind] : cases)
        EXPECT_EQ(KindOfFile(path), kind) << path;
}

// One inspection case: the file as written, the result code expected and every problem text, in
// order.
struct DataCase {
    const char* name;
    const char* fileName;
    Bytes bytes;
    ResultCode code;
    std::vector<std::string> problems;
};

// One record asks 256 + 256 = 512 bytes. The case claiming 4294967295 records asks 4294967295 ×
// 256 + 256 = 1099511627776, so the rule is computed without wrapping. An empty file is a read
// error rather than an unusable one. Fixture problems keep kQuietEnd as their code but still make
// the facts unsound; Work(0) read as a fixture reports the name problem before the text problem.
// The checksum case expects the header sum to read one higher after byte 0 is raised by one.
const DataCase kDataCases[] = {
    {"SoundWork", "rig.WRK", Work(3, "Gala"), result::kQuietEnd, {}},
    {"HeaderAlone", "rig.WRK", Work(0), result::kQuietEnd, {}},
    {"UnknownModel", "rig.WRK", WithHeaderBytes(Work(1), 4, "\x33\x01"), result::kQuietEnd, {}},
    {"ReleaseWithoutNul", "rig.WRK", WithHeaderBytes(Work(1), 12, "12345678"), result::kQuietEnd, {}},
    {"AnyOtherNameKeepingTheLayout", "rig.bak", Work(1), result::kQuietEnd, {}},
    {"OneByteLonger",
     "rig.WRK",
     Resized(Work(1), 513),
     result::kFileUnusable,
     {"the header counts 1 records: the length rule asks 512 bytes, the file has 513"}},
    {"OneByteShorter",
     "rig.WRK",
     Resized(Work(1), 511),
     result::kFileUnusable,
     {"the header counts 1 records: the length rule asks 512 bytes, the file has 511"}},
    {"ShorterThanAHeader",
     "rig.WRK",
     Bytes(100, 1),
     result::kFileUnusable,
     {"the file is 100 bytes long, shorter than a 256-byte header"}},
    {"Empty", "rig.WRK", Bytes{}, result::kReadError, {"Error while reading the file (the file is empty)"}},
    {"ChecksumOffByOne",
     "rig.WRK",
     Changed(Work(2), 0, 1),
     result::kChecksumMismatch,
     {"the header checksum is " + ChecksumText(desk::test::RecordSum(Work(2)) + 1) + ", the records sum to " +
      ChecksumText(desk::test::RecordSum(Work(2)))}},
    {"AllRecordsAnyDeskCouldHoldClaimed",
     "rig.WRK",
     WithHeaderBytes(Work(0), 8, "\xFF\xFF\xFF\xFF"),
     result::kFileUnusable,
     {"the header counts 4294967295 records: the length rule asks 1099511627776 bytes, the file has 256"}},
    {"SoundFixture", "spot.FXT", Fixture(64, 100, 4, "Wash"), result::kQuietEnd, {}},
    {"FixtureNamingNone", "spot.FXT", Fixture(0, 100, 4, "Wash"), result::kQuietEnd, {}},
    {"FixtureNameOutside",
     "spot.FXT",
     Fixture(0xFFF0, 100, 4, "Wash"),
     result::kQuietEnd,
     {"the fixture's name lies outside the records"}},
    {"FixtureNameCutByTheEnd",
     "spot.FXT",
     Sealed(WithHeaderBytes(Fixture(508, 100, 4, "Wash"), 256 + 508, "ABCD")),
     result::kQuietEnd,
     {"the fixture's name lies outside the records"}},
    {"FixtureTextOffsetOutside",
     "spot.FXT",
     Fixture(64, 0xFFF0, 4, "Wash"),
     result::kQuietEnd,
     {"the fixture text lies outside the records"}},
    {"FixtureTextLongerThanTheRecords",
     "spot.FXT",
     Fixture(64, 400, 200, "Wash"),
     result::kQuietEnd,
     {"the fixture text lies outside the records"}},
    {"FixtureWithoutRecords",
     "spot.FXT",
     Work(0),
     result::kQuietEnd,
     {"the fixture's name lies outside the records", "the fixture text lies outside the records"}},
};

class DataFileInspection : public testing::TestWithParam<DataCase> {
protected:
    test::LinkEnvironment environment;
};

TEST_P(DataFileInspection, GivesTheRestoresCodeAndEveryProblem)
{
    const DataCase& expected = GetParam();
    const std::string path = environment.Directory() + "/" + expected.fileName;
    WriteFile(path, expected.bytes);
    // The fixture flag comes from the kind of the path, so the same bytes under rig.WRK are not
    // checked as a fixture.
    const DataFileFacts facts = InspectDataFile(path, KindOfFile(path) == FileKind::Fixture);
    EXPECT_EQ(facts.code, expected.code);
    EXPECT_EQ(facts.problems, expected.problems);
    // Sound is expected to follow the problem list alone, not the code.
    EXPECT_EQ(facts.Sound(), expected.problems.empty());
    // length is the file's size in bytes, even when the file is refused.
    EXPECT_EQ(facts.length, static_cast<int64_t>(expected.bytes.size()));
    EXPECT_EQ(test::ReadFile(path), expected.bytes);
}

INSTANTIATE_TEST_SUITE_P(Files, DataFileInspection, testing::ValuesIn(kDataCases), test::CaseName);

TEST(DataFileFactsTest, TheHeaderFieldsAndTheFixtureFieldsAreReadWithinTheirBounds)
{
    test::LinkEnvironment environment;
    const std::string path = environment.Directory() + "/spot.FXT";
    // Release bytes 12 to 19 are set with no NUL among them, and the text claims 11 bytes with a
    // NUL after "Wash".
    const Bytes file = WithHeaderBytes(Fixture(64, 0x0100, 11, std::string("Wash\0beam", 9)), 12, "R7.12345");
    WriteFile(path, file);

    const DataFileFacts facts = InspectDataFile(path, true);

    ASSERT_TRUE(facts.headerRead);
    EXPECT_TRUE(facts.lengthRuleHolds);
    // All eight release bytes come back, so the read stops at the field's end when no NUL is
    // found.
    EXPECT_EQ(datafile::Release(facts.header.data()), "R7.12345");
    EXPECT_EQ(datafile::ModelName(facts.header.data()), "    Korvan 1  ");
    EXPECT_EQ(facts.recordSum, datafile::HeaderChecksum(file.data()));
    ASSERT_TRUE(facts.fixture.has_value());
    // The fixture size is the little-endian word at offset 256, the first two bytes of the first
    // record.
    EXPECT_EQ(facts.fixture->size, ReadWord(file.data(), 256));
    EXPECT_EQ(facts.fixture->name, "Spot 575");
    // The text ends at the NUL even though its stored length is 11.
    EXPECT_EQ(facts.fixture->text, "Wash");
}

TEST(DataFileFactsTest, WhatIsNotARegularFileIsRefusedWithoutWaitingOnIt)
{
    test::LinkEnvironment environment;
    const std::string fifo = environment.Directory() + "/pipe.WRK";
    // Opening a FIFO for reading blocks until a writer comes, so it has to be refused by its type
    // and never opened, or the test would hang.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::pair<std::string, std::string> cases[] = {
        {fifo, fifo + ": cannot open this file (not a regular file)"},
        {environment.Directory(), environment.Directory() + ": cannot open this file (not a regular file)"},
        {environment.Directory() + "/gone.WRK",
         environment.Directory() + "/gone.WRK: cannot open this file (no such file)"},
    };
    for (const auto& [path, problem] : cases) {
        const DataFileFacts facts = InspectDataFile(path, false);
        EXPECT_EQ(facts.code, result::kCannotOpenFile) << path;
        EXPECT_EQ(facts.problems, std::vector<std::string>{problem});
        // -1 stands for a length that was never measured.
        EXPECT_EQ(facts.length, -1);
        const FirmwareFacts firmware = InspectFirmwareFile(path);
        EXPECT_EQ(firmware.code, result::kCannotOpenFile) << path;
        // Both inspectors give the same message and code for each path.
        EXPECT_EQ(firmware.problems, std::vector<std::string>{problem});
        EXPECT_EQ(firmware.textLength, -1);
    }
}

// summed says whether the inspection is expected to produce an image sum at all.
struct FirmwareCase {
    const char* name;
    std::string text;
    ResultCode code;
    bool summed;
};

std::string BrokenImageText()
{
    std::vector<uint8_t> image = test::SignedImage();
    // Flips one bit inside the signed image, so the summed image no longer matches the sum it
    // carries.
    image[0x3000] ^= 1;
    return test::HexText(image);
}

// An empty text is a read error, and a record placing two bytes at 0xFFFF makes the file unusable
// before any sum is taken.
const FirmwareCase kFirmwareCases[] = {
    {"Signed", test::HexText(test::SignedImage()), result::kQuietEnd, true},
    {"ChecksumOff", BrokenImageText(), result::kChecksumMismatch, true},
    {"Empty", "", result::kReadError, false},
    {"BeyondTheImage", test::HexRecord(0xFFFF, {1, 2}), result::kFileUnusable, false},
};

class FirmwareInspection : public testing::TestWithParam<FirmwareCase> {};

TEST_P(FirmwareInspection, GivesTheReadersVerdictAndItsMessage)
{
    test::LinkEnvironment environment;
    const std::string path = environment.Directory() + "/fw.hex";
    const FirmwareCase& expected = GetParam();
    WriteFile(path, Bytes(expected.text.begin(), expected.text.end()));
    const FirmwareFacts facts = InspectFirmwareFile(path);
    EXPECT_EQ(facts.code, expected.code);
    EXPECT_EQ(facts.textLength, static_cast<int64_t>(expected.text.size()));
    EXPECT_EQ(facts.imageSum.has_value(), expected.summed);
    EXPECT_EQ(facts.Sound(), expected.code == result::kQuietEnd);
    if (expected.code != result::kQuietEnd) {
        // The only problem is the standard text for the code and path.
        EXPECT_EQ(facts.problems, std::vector<std::string>{ResultText(expected.code, path)});
    }
    if (expected.summed) {
        // When both sums exist, they match exactly when the verdict is kQuietEnd.
        EXPECT_EQ(facts.imageSum == facts.storedSum, expected.code == result::kQuietEnd);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, FirmwareInspection, testing::ValuesIn(kFirmwareCases), test::CaseName);

// ---- comparison ---------------------------------------------------------------------------

Bytes WithRecordsChanged(Bytes file, std::initializer_list<std::size_t> records)
{
    // Record n starts at 256 + n × 256; toggling bit 0x40 of its byte 17 changes that record, and
    // resealing keeps the file valid with a new checksum.
    for (const std::size_t record : records)
        file.at(256 + record * 256 + 17) ^= 0x40;
    return Sealed(file);
}

struct ComparisonCase {
    const char* name;
    Bytes a;
    Bytes b;
    std::vector<FieldDifference> fields;
    // records holds the expected RecordRanges text, such as "records 3-7, 12".
    std::string records; // as RecordRanges tells them, "" for none
};

const Bytes kFourteen = desk::test::WorkFile(14, 3);

std::string Checksum(const Bytes& file)
{
    return ChecksumText(datafile::HeaderChecksum(file.data()));
}

// The desk's own header bytes as a comparison shows them: "6:1F 7:26".
std::string OtherBytes(const Bytes& file, std::initializer_list<std::size_t> offsets)
{
    std::string text;
    for (const std::size_t offset : offsets) {
        char shown[16];
        // 16 characters cover a separating blank, a three-digit offset, the colon, two hex digits
        // and the NUL.
        std::snprintf(shown, sizeof shown, "%s%zu:%02X", text.empty() ? "" : " ", offset,
                      static_cast<unsigned>(file[offset]));
        text += shown;
    }
    return text;
}

// Records 3 to 7 and 12 are changed, which must come out as one run and one single record.
const Bytes kChanged = WithRecordsChanged(kFourteen, {3, 4, 5, 6, 7, 12});
// Two more records than kFourteen; the new records 14 and 15 count as differing, and the record
// count field reads 14 against 16.
const Bytes kLonger = Sealed(Resized(kFourteen, 256 + 16 * 256));

// Eleven bytes from offset 4 set the model pair, two bytes at 6 and 7, a record count of 1 at 8 to
// 11 and release "V3" with its NUL at 12; bytes 6 and 7 then show under other header bytes. Offset
// 148 lies just past the description field and 255 is the header's last byte, so changing them
// reports only other header bytes. Fields are expected in the order model, release, description,
// other header bytes.
const ComparisonCase kComparisonCases[] = {
    {"Same", kFourteen, kFourteen, {}, ""},
    {"RecordsInRuns", kFourteen, kChanged, {{"checksum", Checksum(kFourteen), Checksum(kChanged)}}, "records 3-7, 12"},
    {"ALongerFile",
     kFourteen,
     kLonger,
     {{"checksum", Checksum(kFourteen), Checksum(kLonger)}, {"records", "14", "16"}},
     "records 14-15"},
    {"ModelReleaseAndDescription",
     Work(1, "Rig A"),
     WithHeaderBytes(Work(1, "Rig B\r\nfront"), 4, std::string("\x14\xA6\x00\x00\x01\x00\x00\x00V3\0", 11)),
     {{"model", "Korvan 1 (0x0C 0x00)", "Duvessa (0x14 0xA6)"},
      {"release", "2.10", "V3"},
      {"description", "Rig A", "Rig B\r\nfront"},
      {"other header bytes", OtherBytes(Work(1), {6, 7}), "6:00 7:00"}},
     ""},
    {"TheDesksOwnBytes",
     Work(0),
     WithHeaderBytes(WithHeaderBytes(Work(0), 148, std::string(1, '\0')), 255, std::string(1, '\0')),
     {{"other header bytes", OtherBytes(Work(0), {148, 255}), "148:00 255:00"}},
     ""},
};

class DataFileComparison : public testing::TestWithParam<ComparisonCase> {
protected:
    test::LinkEnvironment environment;
};

TEST_P(DataFileComparison, TellsTheFieldsAndTheRecordsThatDiffer)
{
    const ComparisonCase& expected = GetParam();
    const std::string a = environment.Directory() + "/a.WRK";
    const std::string b = environment.Directory() + "/b.WRK";
    WriteFile(a, expected.a);
    WriteFile(b, expected.b);
    const Comparison comparison = CompareDataFiles(a, b);
    EXPECT_EQ(comparison.code, result::kQuietEnd) << comparison.problem;
    EXPECT_EQ(comparison.fields, expected.fields);
    // Text is only asked for when there are differing records, so an empty set compares as "".
    EXPECT_EQ(comparison.records.Empty() ? "" : comparison.records.Text(), expected.records);
    // Same holds only when neither a field nor a record differs.
    EXPECT_EQ(comparison.Same(), expected.fields.empty() && expected.records.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, DataFileComparison, testing::ValuesIn(kComparisonCases), test::CaseName);

TEST(DataFileComparisonTest, AFileThatCannotBeReadThroughIsNamedWithItsCode)
{
    test::LinkEnvironment environment;
    const std::string good = environment.Directory() + "/good.WRK";
    const std::string longer = environment.Directory() + "/long.WRK";
    const std::string gone = environment.Directory() + "/gone.WRK";
    WriteFile(good, Work(2));
    // 769 is one byte over the 3 × 256 = 768 a two-record file needs.
    WriteFile(longer, Resized(Work(2), 769));
    const struct {
        std::string a, b;
        ResultCode code;
        std::size_t failedFile;
    } cases[] = {
        {gone, good, result::kCannotOpenFile, 0},
        {good, gone, result::kCannotOpenFile, 1},
        {good, longer, result::kFileUnusable, 1},
        {longer, gone, result::kFileUnusable, 0},
    };
    for (const auto& item : cases) {
        const Comparison comparison = CompareDataFiles(item.a, item.b);
        EXPECT_EQ(comparison.code, item.code) << item.a << " " << item.b;
        EXPECT_EQ(comparison.failedFile, item.failedFile) << item.a << " " << item.b;
        EXPECT_FALSE(comparison.problem.empty());
    }
}

} // namespace
} // namespace olk::inspection
