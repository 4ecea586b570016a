// show and diff as a script runs them over real files, without a desk: the exit status, the text
// and the JSON documents, each held against the shapes the manual page gives.
#include "link/littleendian.h"
#include "tests/e2e/cliprogram.h"
#include "tests/support/cases.h"
#include "tests/support/datafiles.h"
#include "tests/support/hexfiles.h"
#include "tests/support/jsondocuments.h"
#include "tests/support/linkenvironment.h"
#include "tests/support/testimages.h"
#include "tests/support/wirebytes.h"
#include "userdata/datafile.h"

#include <QJsonArray>
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace olk {
namespace {

using desk::test::Sealed;
using test::Bytes;
using test::ExpectMembers;
using test::JsonType;
using test::PrintTo;
using test::WriteFile;

// Copies each character of the text into a byte vector, so that hex text can be written as a
// file's bytes.
Bytes TextBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// Formats the header checksum of the file's bytes as "0x" and eight uppercase hex digits, the form
// the text report prints. For example, a sum of 0x1234 gives "0x00001234". The 16-character buffer
// holds those 10 characters and the terminator.
std::string Checksum(const Bytes& file)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(datafile::HeaderChecksum(file.data())));
    return text;
}

// Each test gets its own LinkEnvironment directory. The constructor prepares the process before
// any run of the program.
class FileReport : public testing::Test {
protected:
    FileReport()
    {
        // The third argument 1 overwrites any LC_ALL already set, so every run of the program sees
        // the same C.UTF-8 locale whatever the machine's setting.
        setenv("LC_ALL", "C.UTF-8", 1);
        test::ForgetCliSettings();
    }

    // Only joins the test directory and the name and creates nothing, so a path such as gone.WRK
    // can name a file that does not exist.
    std::string PathOf(const std::string& name) const { return environment.Directory() + "/" + name; }

    // Writes the bytes and returns the same path, so a test can build its argument list in one
    // expression.
    std::string Written(const std::string& name, const Bytes& bytes) const
    {
        WriteFile(PathOf(name), bytes);
        return PathOf(name);
    }

    test::LinkEnvironment environment;
};

// What holds for the Windows program too: the suite runs against it under Wine.
class FileReportAnywhere : public FileReport {};

// Holds one entry of the show document against its member names and types. data, fixture and image
// may each be an object or null, and a part's inner members are checked only when it is an object.
void ExpectShownFile(const QJsonObject& file)
{
    ExpectMembers(file,
                  {{"file", JsonType::String},
                   {"kind", JsonType::String},
                   {"sound", JsonType::Bool},
                   {"code", JsonType::Number},
                   {"problems", JsonType::Array},
                   {"data", JsonType::ObjectOrNull},
                   {"fixture", JsonType::ObjectOrNull},
                   {"image", JsonType::ObjectOrNull}});
    // Every problem in the array must be a string, even when the array is empty or holds several.
    for (const auto problem : file["problems"].toArray())
        EXPECT_TRUE(problem.isString());
    // A null data part passes without this inner check, as it does for a file that could not be
    // opened.
    if (file["data"].isObject())
        ExpectMembers(file["data"].toObject(),
                      {{"model", JsonType::String},
                       {"modelCode", JsonType::Number},
                       {"subCode", JsonType::Number},
                       {"release", JsonType::String},
                       {"description", JsonType::String},
                       {"records", JsonType::Number},
                       {"size", JsonType::Number},
                       {"expectedSize", JsonType::Number},
                       {"lengthRuleHolds", JsonType::Bool},
                       {"checksum", JsonType::Number},
                       {"recordSum", JsonType::NumberOrNull},
                       {"checksumHolds", JsonType::Bool}});
    if (file["fixture"].isObject())
        ExpectMembers(file["fixture"].toObject(),
                      {{"size", JsonType::NumberOrNull},
                       {"name", JsonType::StringOrNull},
                       {"nameInside", JsonType::Bool},
                       {"text", JsonType::StringOrNull},
                       {"textInside", JsonType::Bool}});
    if (file["image"].isObject())
        ExpectMembers(file["image"].toObject(),
                      {{"textSize", JsonType::Number},
                       {"imageSize", JsonType::Number},
                       {"checksum", JsonType::NumberOrNull},
                       {"imageSum", JsonType::NumberOrNull},
                       {"checksumHolds", JsonType::Bool}});
}

// The files of a show document, each held against its shape.
QJsonArray ShownFiles(const std::string& out)
{
    // The document must carry a files array. Each entry is checked as an object before its members
    // are, and the array is returned for the test's own value checks.
    const QJsonObject document = test::JsonDocument(out);
    ExpectMembers(document, {{"files", JsonType::Array}});
    QJsonArray files = document["files"].toArray();
    for (const auto file : files) {
        EXPECT_TRUE(file.isObject());
        ExpectShownFile(file.toObject());
    }
    return files;
}

// Holds a diff document against its shape. The a and b sides each name their file and record
// count. Each differing field carries both sides as strings, so a record count of 15 appears as
// "15". Each record run has a first and a last record.
void ExpectDiffDocument(const QJsonObject& document)
{
    ExpectMembers(document,
                  {{"a", JsonType::Object},
                   {"b", JsonType::Object},
                   {"same", JsonType::Bool},
                   {"fields", JsonType::Array},
                   {"records", JsonType::Array},
                   {"differingRecords", JsonType::Number}});
    for (const char* side : {"a", "b"})
        ExpectMembers(document[side].toObject(), {{"file", JsonType::String}, {"records", JsonType::Number}});
    for (const auto field : document["fields"].toArray())
        ExpectMembers(field.toObject(),
                      {{"field", JsonType::String}, {"a", JsonType::String}, {"b", JsonType::String}});
    // A single differing record is a run whose first equals its last, as 12 and 14 show in the
    // diff test.
    for (const auto range : document["records"].toArray())
        ExpectMembers(range.toObject(), {{"first", JsonType::Number}, {"last", JsonType::Number}});
}

// ---- show ---------------------------------------------------------------------------------

TEST_F(FileReportAnywhere, AFolderOfBackupsWithOneBadFileGives66AndNamesIt)
{
    // The good file has two records and a description with a CRLF line break and a byte 0xE9. The
    // expected text shows that byte as the UTF-8 pair C3 A9, and the second line indented under
    // the value column.
    Bytes good = test::DataFile(2);
    const Bytes field = datafile::DescriptionBytes("Gala\r\nCaf\xE9\r\n");
    std::copy(field.begin(), field.end(), good.begin() + datafile::kDescriptionOffset);
    // Sealing follows the edit, so the header checksum covers the new description and the first
    // file reports its checksum as holding.
    desk::test::Seal(good);
    const std::string first = Written("desk-041.WRK", good);
    // The bad file is the good one plus one trailing byte: 769 bytes where the length rule asks
    // 256 + 2 × 256 = 768. Its records are then not summed, and it is unsound.
    const std::string bad = Written("desk-042.WRK", [&] {
        Bytes file = good;
        file.push_back(0);
        return file;
    }());
    // The lowercase .wrk extension is still reported as a work file (.WRK). This third file has
    // zero records.
    const std::string third = Written("desk-043.wrk", Sealed(test::DataFile(0)));

    const auto result = test::RunCli({"show", first, bad, third});

    // A single unsound file among three gives 66, and its problem goes into its block on standard
    // output, leaving standard error empty.
    EXPECT_EQ(result.exitStatus, 66);
    EXPECT_EQ(result.err, "");
    // The two blocks share the header's lines; they part at the size and the verdict.
    const auto block = [&](const std::string& path, const std::string& size, const std::string& end) {
        // Labels are padded to a 14-character column. The two blocks differ only in the size and
        // in what follows the checksum.
        return "File:         " + path +
            "\n"
            "Kind:         work file (.WRK)\n"
            "Model:        Korvan 1 (code 0x0C, sub-code 0x00)\n"
            "Release:      2.10\n"
            "Description:  Gala\n"
            "              Caf\xC3\xA9\n"
            "Records:      2\n"
            "Size:         " +
            size + " bytes (the length rule asks 768)\nChecksum:     " + Checksum(good) + end;
    };
    // When the length rule holds, the checksum line ends with the sum of the records, which here
    // equals the stored checksum.
    const std::string firstBlock =
        block(first, "768", " (the records sum to " + Checksum(good) + ")\nSound:        yes\n");
    // When the length rule fails, the checksum line says the records were not summed, and the
    // Problem line gives the counted records, the asked size and the actual size.
    const std::string badBlock = block(bad, "769",
                                       " (the records were not summed)\n"
                                       "Sound:        no\n"
                                       "Problem:      the header counts 2 records: the length rule asks 768 "
                                       "bytes, the file has 769\n");
    const std::string thirdStart = "File:         " + third + "\nKind:         work file (.WRK)\n";
    // Blocks are separated by one blank line, and the files appear in the order they were given.
    const std::string shown = test::TerminalText(firstBlock + "\n" + badBlock + "\n" + thirdStart);
    // Only the prefix up to the third file's Kind line is compared exactly. The rest of the third
    // block is checked by its record line and its final line.
    EXPECT_EQ(result.out.substr(0, shown.size()), shown);
    EXPECT_NE(result.out.find("Records:      0\n"), std::string::npos);
    const std::string lastLine = "\nSound:        yes\n";
    // The output ends with the third file's verdict, so the third file is sound and nothing
    // follows it.
    EXPECT_EQ(result.out.substr(result.out.size() - lastLine.size()), lastLine);
}

TEST_F(FileReportAnywhere, EverySoundFileGivesZero)
{
    const std::string work = Written("a.WRK", Sealed(test::DataFile(1)));
    // The firmware file is the signed image written as hex text. Its report gives the kind and the
    // image size, 65536 bytes.
    const std::string firmware = Written("v2.hex", TextBytes(test::HexText(test::SignedImage())));
    const auto result = test::RunCli({"show", work, firmware});
    // The status is 0 only because every file given is sound.
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_NE(result.out.find("Kind:         firmware file (.hex)\n"), std::string::npos);
    EXPECT_NE(result.out.find("Image:        65536 bytes\n"), std::string::npos);
}

TEST_F(FileReportAnywhere, TheDocumentHoldsEveryKindInItsShape)
{
    // Three records make 256 + 3 × 256 = 1024 bytes, which both size and expectedSize report
    // below.
    const Bytes work = Sealed(test::DataFile(3, "Tour"));
    Bytes fixture = desk::test::FixtureFile("Beam", 300, 2);
    // The text "Moving beam" is 11 characters long, matching the length argument. The file is
    // sealed again after the write so its checksum still holds.
    test::PutFixtureText(fixture, 64, 11, "Moving beam");
    desk::test::Seal(fixture);
    Bytes outside = fixture;
    // The copy's 16-bit word 18 bytes past the first 256 is set to 0xFFF0 and then resealed. The
    // checksum still holds, and the only problem left is that the name lies outside the records.
    test::PutWord(outside, 256 + 18, 0xFFF0);
    desk::test::Seal(outside);
    std::vector<uint8_t> image = test::SignedImage();
    // Flipping the low bit of one image byte breaks the image sum, so the firmware entry has code
    // 4 and the checksum problem.
    image[0x4000] ^= 1;
    // The fifth path is never written, so the program cannot open it. It is still reported as a
    // work file, by its name.
    const std::vector<std::string> paths = {
        Written("rig.WRK", work),     Written("beam.FXT", fixture),
        Written("lost.FXT", outside), Written("bad.hex", TextBytes(test::HexText(image))),
        PathOf("gone.WRK"),
    };
    std::vector<std::string> arguments{"show", "--json"};
    arguments.insert(arguments.end(), paths.begin(), paths.end());

    const auto result = test::RunCli(arguments);

    EXPECT_EQ(result.exitStatus, 66);
    EXPECT_EQ(result.err, "");
    const QJsonArray files = ShownFiles(result.out);
    ASSERT_EQ(files.size(), 5);
    // The expected kind, soundness and code for each entry, in argument order. The unsound fixture
    // keeps code 0, so a problem does not always bring a nonzero code. An unopenable file gives 1,
    // as it does in the firmware dialogs.
    const struct {
        const char* kind;
        bool sound;
        int code;
    } expected[] = {
        {"work", true, 0}, {"fixture", true, 0}, {"fixture", false, 0}, {"firmware", false, 4}, {"work", false, 1}};
    for (int i = 0; i < 5; ++i) {
        const QJsonObject file = files[i].toObject();
        EXPECT_EQ(test::Text(file["file"]), paths[static_cast<std::size_t>(i)]);
        EXPECT_EQ(test::Text(file["kind"]), expected[i].kind) << i;
        EXPECT_EQ(file["sound"].toBool(), expected[i].sound) << i;
        EXPECT_EQ(file["code"].toInt(), expected[i].code) << i;
        // Problems are empty exactly when the file is sound.
        EXPECT_EQ(file["problems"].toArray().isEmpty(), expected[i].sound) << i;
    }
    const QJsonObject data = files[0].toObject()["data"].toObject();
    EXPECT_EQ(test::Text(data["model"]), "Korvan 1");
    EXPECT_EQ(data["modelCode"].toInt(), 0x0C);
    EXPECT_EQ(test::Text(data["description"]), "Tour");
    EXPECT_EQ(data["records"].toInt(), 3);
    EXPECT_EQ(data["size"].toInt(), 1024);
    EXPECT_EQ(data["expectedSize"].toInt(), 1024);
    // JSON numbers are compared as doubles. A sound work file's records sum to its stored
    // checksum.
    EXPECT_EQ(data["recordSum"].toDouble(), data["checksum"].toDouble());
    EXPECT_TRUE(data["checksumHolds"].toBool());
    const QJsonObject beam = files[1].toObject()["fixture"].toObject();
    EXPECT_EQ(test::Text(beam["name"]), "Beam");
    EXPECT_EQ(test::Text(beam["text"]), "Moving beam");
    EXPECT_EQ(beam["size"].toInt(), 300);
    const QJsonObject lost = files[2].toObject();
    EXPECT_TRUE(lost["fixture"].toObject()["name"].isNull());
    EXPECT_FALSE(lost["fixture"].toObject()["nameInside"].toBool());
    EXPECT_EQ(test::Text(lost["problems"].toArray()[0]), "the fixture's name lies outside the records");
    const QJsonObject firmware = files[3].toObject();
    EXPECT_FALSE(firmware["image"].toObject()["checksumHolds"].toBool());
    // This is the same message the firmware update shows as a dialog for code 4.
    EXPECT_EQ(test::Text(firmware["problems"].toArray()[0]),
              "CheckSum file error.\nFile is corrupted or wrong file has been chosen !");
    const QJsonObject gone = files[4].toObject();
    EXPECT_TRUE(gone["data"].isNull());
    // rfind with position 0 is a prefix test: the message starts with the path and "cannot open
    // this file", whatever reason follows.
    EXPECT_EQ(test::Text(gone["problems"].toArray()[0]).rfind(paths[4] + ": cannot open this file", 0), 0u);
}

TEST_F(FileReportAnywhere, ShowWithoutAFileIsAUsageError)
{
    // With no file, the status is 64 and standard output stays empty, with no document at all.
    const auto result = test::RunCli({"show", "--json"});
    EXPECT_EQ(result.exitStatus, 64);
    EXPECT_EQ(result.out, "");
}

// Linux alone: the FIFO, the sparse files and a name holding controls.
TEST_F(FileReport, AFifoAndHugeSparseFilesAreJudgedWithoutReadingThem)
{
    const std::string fifo = PathOf("pipe.WRK");
    // Opening a FIFO for reading would block until a writer appears. The report must judge it as
    // not a regular file, with code 1, without reading it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A header that claims 4294967295 records, on a file that long, and on one of a gigabyte.
    Bytes header = test::DataFile(0);
    // The record count 0xFFFFFFFF is stored little-endian at the header's record count field.
    WriteDWord(header.data(), datafile::kRecordCountOffset, 0xFFFFFFFFu);
    const std::string huge = Written("huge.WRK", header);
    // The size is computed in 64 bits: 256 + 256 × 4294967295 = 1099511627776 bytes, exactly what
    // the length rule asks. Resizing makes a sparse file, so the test needs no disk space. The
    // count still exceeds 1048576, giving code 3.
    std::filesystem::resize_file(huge, 256 + 256 * uint64_t{0xFFFFFFFF});
    const std::string gigabyte = Written("gigabyte.WRK", header);
    // 2^30 = 1073741824 bytes, so here the length rule fails rather than the record limit.
    std::filesystem::resize_file(gigabyte, uint64_t{1} << 30);
    const std::string hex = Written("huge.hex", {});
    // An all-zero hex file of 2^40 bytes. Its textSize is reported, but no image is found in it,
    // giving code 3.
    std::filesystem::resize_file(hex, uint64_t{1} << 40);

    const auto result = test::RunCli({"show", "--json", fifo, huge, gigabyte, hex});

    EXPECT_EQ(result.exitStatus, 66);
    const QJsonArray files = ShownFiles(result.out);
    ASSERT_EQ(files.size(), 4);
    const std::pair<int, std::string> expected[] = {
        {1, fifo + ": cannot open this file (not a regular file)"},
        {3, "the header counts 4294967295 records, more than any desk holds (at most 1048576)"},
        {3, "the header counts 4294967295 records: the length rule asks 1099511627776 bytes, the file has 1073741824"},
        {3, "File is corrupted or wrong file has been chosen !"},
    };
    for (int i = 0; i < 4; ++i) {
        const QJsonObject file = files[i].toObject();
        EXPECT_EQ(file["code"].toInt(), expected[i].first) << i;
        EXPECT_EQ(test::Text(file["problems"].toArray()[0]), expected[i].second) << i;
    }
    // 256 × 4294967296 is beyond a 32-bit int, so the size is read as a double, which holds
    // integers exactly up to 2^53.
    EXPECT_EQ(files[1].toObject()["data"].toObject()["size"].toDouble(), 256.0 * 4294967296.0);
    EXPECT_EQ(files[3].toObject()["image"].toObject()["textSize"].toDouble(), 1099511627776.0);
}

TEST_F(FileReport, AFileNameHoldingControlsIsShownEscaped)
{
    // The file name holds ESC, BEL and a newline. The report writes each control byte as \x and
    // two uppercase hex digits.
    const std::string path = Written("bad\x1B]0;owned\x07\n.WRK", Sealed(test::DataFile(0)));
    const auto result = test::RunCli({"show", path});
    EXPECT_EQ(result.exitStatus, 0);
    // Only the first line is compared, up to and including its first newline. The name's own
    // newline shows as \x0A, so it does not split the File line.
    EXPECT_EQ(result.out.substr(0, result.out.find('\n') + 1),
              "File:         " + environment.Directory() + "/bad\\x1B]0;owned\\x07\\x0A.WRK\n");
    // No raw ESC byte appears anywhere in the output.
    EXPECT_EQ(result.out.find('\x1B'), std::string::npos);
}

// ---- diff ---------------------------------------------------------------------------------

Bytes WithRecordsChanged(Bytes file, std::initializer_list<std::size_t> records)
{
    // Records are numbered from 0 and start at byte 256 + record × 256. The bits 0x11 of each
    // record's sixth byte are flipped. at() throws if a record lies past the end, and the result
    // is resealed.
    for (const std::size_t record : records)
        file.at(256 + record * 256 + 5) ^= 0x11;
    return Sealed(file);
}

TEST_F(FileReportAnywhere, DiffTellsTheFieldsAndTheRecordsAsRuns)
{
    const Bytes before = desk::test::WorkFile(14, 7);
    // Records 3 to 7 and 12 change, and 256 bytes of 0x21 are appended as record 14, making 15
    // records. The second seal covers the appended record.
    Bytes after = WithRecordsChanged(before, {3, 4, 5, 6, 7, 12});
    after.resize(after.size() + 256, 0x21);
    desk::test::Seal(after);
    const std::string a = Written("before.WRK", before);
    const std::string b = Written("after.WRK", after);

    const auto text = test::RunCli({"diff", a, b});
    // Differing files give 67 in both the text and the JSON form.
    EXPECT_EQ(text.exitStatus, 67);
    EXPECT_EQ(text.err, "");
    // Only the fields that differ are listed, checksum then records. Changed records are grouped
    // into runs: 3-7, 12, and the appended 14, for 5 + 1 + 1 = 7 records in all.
    EXPECT_EQ(text.out,
              "checksum:\n"
              "  a:          " +
                  Checksum(before) +
                  "\n"
                  "  b:          " +
                  Checksum(after) +
                  "\n"
                  "records:\n"
                  "  a:          14\n"
                  "  b:          15\n"
                  "Differing records 3-7, 12, 14 (7 in all)\n");

    const auto json = test::RunCli({"diff", "--json", a, b});
    EXPECT_EQ(json.exitStatus, 67);
    const QJsonObject document = test::JsonDocument(json.out);
    ExpectDiffDocument(document);
    EXPECT_FALSE(document["same"].toBool());
    EXPECT_EQ(test::Text(document["a"].toObject()["file"]), a);
    EXPECT_EQ(document["b"].toObject()["records"].toInt(), 15);
    const QJsonArray fields = document["fields"].toArray();
    // fields[1] is the records field because the checksum field comes first.
    ASSERT_EQ(fields.size(), 2);
    EXPECT_EQ(test::Text(fields[1].toObject()["field"]), "records");
    EXPECT_EQ(test::Text(fields[1].toObject()["b"]), "15");
    const QJsonArray records = document["records"].toArray();
    ASSERT_EQ(records.size(), 3);
    const std::pair<int, int> runs[] = {{3, 7}, {12, 12}, {14, 14}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(records[i].toObject()["first"].toInt(), runs[i].first);
        EXPECT_EQ(records[i].toObject()["last"].toInt(), runs[i].second);
    }
    // differingRecords counts records, not runs: 3 runs give 7.
    EXPECT_EQ(document["differingRecords"].toInt(), 7);
}

TEST_F(FileReportAnywhere, DiffOfTheSameContentsGivesZero)
{
    // The same bytes are written under two names, one with a lowercase extension. The diff
    // compares contents, so the file names never appear as a differing field.
    const Bytes fixture = desk::test::FixtureFile("Beam", 300, 3);
    const std::string a = Written("a.FXT", fixture);
    const std::string b = Written("b.fxt", fixture);
    const auto text = test::RunCli({"diff", a, b});
    EXPECT_EQ(text.exitStatus, 0);
    EXPECT_EQ(text.out, "The files are the same.\n");
    // --json is also accepted after the paths.
    const auto json = test::RunCli({"diff", a, b, "--json"});
    EXPECT_EQ(json.exitStatus, 0);
    const QJsonObject document = test::JsonDocument(json.out);
    ExpectDiffDocument(document);
    EXPECT_TRUE(document["same"].toBool());
    EXPECT_TRUE(document["fields"].toArray().isEmpty());
    EXPECT_TRUE(document["records"].toArray().isEmpty());
}

// One refused diff. The name is used by test::CaseName to name the case, and exitStatus is the
// status expected from the program.
struct UnreadableCase {
    std::string name;
    std::string a; // a file name in the test's directory; "long" ones break the length rule
    std::string b;
    int exitStatus;
    std::string named; // the file named on standard error, "" for none
};

class DiffRefusalAnywhere : public FileReport, public testing::WithParamInterface<UnreadableCase> {};

TEST_P(DiffRefusalAnywhere, NamesTheFileAndGivesItsCode)
{
    // The three files are written fresh for each case. a.hex, b.hex and gone.WRK are never
    // written.
    WriteFile(PathOf("good.WRK"), Sealed(test::DataFile(2)));
    WriteFile(PathOf("long.WRK"), [] {
        Bytes file = Sealed(test::DataFile(2));
        // One byte past what the length rule asks for two records.
        file.push_back(1);
        return file;
    }());
    WriteFile(PathOf("good.FXT"), desk::test::FixtureFile("Beam", 300));
    const auto result = test::RunCli({"diff", PathOf(GetParam().a), PathOf(GetParam().b), "--json"});
    EXPECT_EQ(result.exitStatus, GetParam().exitStatus);
    // No case writes anything to standard output.
    EXPECT_EQ(result.out, "");
    if (!GetParam().named.empty()) {
        // Standard error must start with the program name, the refused file's path and ": ".
        EXPECT_EQ(result.err.rfind("olkmixer-cli: " + PathOf(GetParam().named) + ": ", 0), 0u) << result.err;
    }
}

// The codes follow show: 1 for a missing file and 3 for a broken length rule, each naming that
// file. Different kinds, or files that are not data files, give 64 with no file named.
INSTANTIATE_TEST_SUITE_P(Files, DiffRefusalAnywhere,
                         testing::Values(UnreadableCase{"SecondMissing", "good.WRK", "gone.WRK", 1, "gone.WRK"},
                                         UnreadableCase{"FirstBreaksTheLengthRule", "long.WRK", "good.WRK", 3,
                                                        "long.WRK"},
                                         UnreadableCase{"KindsDiffer", "good.WRK", "good.FXT", 64, ""},
                                         UnreadableCase{"NotDataFiles", "a.hex", "b.hex", 64, ""}),
                         test::CaseName);

} // namespace
} // namespace olk
