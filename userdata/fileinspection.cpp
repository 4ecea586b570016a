/*
 * Inspects data files, firmware files and pairs of data files to report what they hold and what is
 * wrong with them, rather than to transfer them. DataFileReader opens a file and runs the
 * restore's header checks in its constructor, keeping what it found and a problem text.
 * InspectDataFile then streams the records through SumRecords to compare their sum with the header
 * checksum, and for fixture files keeps the first bytes for ReadFixtureFields. CompareDataFiles
 * reads two files in step, 256 records at a time, listing the header fields and the record indexes
 * that differ. KindOfFile chooses the inspection a path gets.
 */
#include "userdata/fileinspection.h"

#include "descriptions/describedfile.h"
#include "firmware/hexreader.h"
#include "fixtures/fixturefile.h"
#include "link/commands.h"
#include "link/datablock.h"
#include "link/littleendian.h"
#include "platform/ansitext.h"

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cstdio>

namespace olk::inspection {
namespace {

// Records are streamed in runs of this many, 64 KiB at a time.
constexpr std::size_t kRecordsAtOnce = 256;

// Every fixture field lies within this much of the record area's start: a 16-bit offset T, the
// length word there and at most 65,535 text bytes after it; the name's 16-bit offset and its 12
// bytes reach less far.
constexpr std::size_t kFixtureReach = 0xFFFF + 2 + 0xFFFF;

std::string Hex8(uint8_t value)
{
    // Room for "0x", two hex digits and the NUL, with some to spare.
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(value));
    return text;
}

const char* FailureReason(file::Failure failure)
{
    // Only three failures add a reason; the others leave ResultText's message as it stands.
    switch (failure) {
    case file::Failure::Missing: return " (no such file)";
    case file::Failure::AccessDenied: return " (access denied)";
    case file::Failure::NotRegular: return " (not a regular file)";
    case file::Failure::None:
    case file::Failure::WriteProtected:
    case file::Failure::Exists:
    case file::Failure::Other: break;
    }
    return "";
}

// A data file opened for reading, checked as the restore checks it before it reads the records:
// it opens (else 1), its header reads (else 2), it keeps the length rule (else 3) and holds no
// more records than a desk (else 3). Closed when the object goes.
class DataFileReader {
public:
    // handle_ is declared after failure, so failure already holds None when file::Open writes
    // through its address; declaring handle_ first would let the default overwrite the failure
    // Open reported. Check runs in the body, once every member is set.
    explicit DataFileReader(const std::string& path) : handle_(file::Open(path, file::OpenMode::ReadOnly, &failure))
    {
        code = Check(path);
    }
    ~DataFileReader() { file::Close(handle_); }
    DataFileReader(const DataFileReader&) = delete;
    DataFileReader& operator=(const DataFileReader&) = delete;

    // Failed reads also set code, so Readable turns false at the first failure and stays false.
    bool Readable() const { return code == result::kQuietEnd; }
    uint32_t Records() const { return datafile::RecordCount(header.data()); }

    // Reads the next count records into buffer; false, with the code and the problem set, when
    // the file fails or ends before them.
    bool ReadRecords(uint8_t* buffer, std::size_t count)
    {
        const ResultCode read = datafile::ReadRecords(handle_, buffer, count);
        if (read != result::kQuietEnd)
            Fail(read, read == result::kReadError ? ResultText(read, "") : "the file ended before its last record");
        return Readable();
    }

    file::Failure failure = file::Failure::None;
    ResultCode code = result::kQuietEnd;
    std::string problem;
    datafile::Header header{};
    bool headerRead = false;
    int64_t length = -1;
    bool lengthRuleHolds = false;

private:
    // Returns the code, so that Check can end every failing branch with a single return Fail(...).
    ResultCode Fail(ResultCode failed, std::string why)
    {
        problem = std::move(why);
        return code = failed;
    }

    // The restore's checks, then what the file broke told in its own numbers.
    ResultCode Check(const std::string& path)
    {
        if (handle_ == file::kNoHandle)
            return Fail(result::kCannotOpenFile, CannotOpenText(path, failure));
        // The length is read separately because ReadCheckedHeader reports only a verdict, and the
        // messages below need the actual byte count.
        length = file::Length(handle_);
        const ResultCode checked = datafile::ReadCheckedHeader(handle_, header);
        // Requires 256 bytes on file as well, because ReadCheckedHeader treats a short positive
        // read as read: a 100-byte file fails here and gets the "shorter than a header" message.
        headerRead = checked != result::kReadError && length >= static_cast<int64_t>(datafile::kHeaderSize);
        lengthRuleHolds = headerRead && datafile::LengthRuleHolds(header.data(), length);
        const std::string counted = "the header counts " + std::to_string(Records()) + " records";
        if (checked == result::kReadError)
            return Fail(checked, ResultText(checked, path) + (length == 0 ? " (the file is empty)" : ""));
        if (checked == result::kQuietEnd)
            return checked;
        if (!headerRead)
            return Fail(checked,
                        "the file is " + std::to_string(length) + " bytes long, shorter than a 256-byte header");
        // For example, a header counting 3 records asks for 1024 bytes, and a 1000-byte file
        // breaks the rule.
        if (!lengthRuleHolds)
            return Fail(checked,
                        counted + ": the length rule asks " + std::to_string(datafile::ExpectedLength(header.data())) +
                            " bytes, the file has " + std::to_string(length));
        // The only case left: the length matches, but the count is above 1,048,576 records.
        return Fail(checked,
                    counted + ", more than any desk holds (at most " + std::to_string(datafile::kMostRecords) + ")");
    }

    int handle_;
};

// The fixture fields of the record area's first held bytes, which are the whole area when it is
// shorter than kFixtureReach: no field can reach past that many bytes.
FixtureFacts ReadFixtureFields(const std::vector<uint8_t>& held)
{
    const uint8_t* records = held.data();
    const std::size_t size = held.size();
    // FixtureSize is only asked for when at least two bytes are held.
    FixtureFacts facts;
    if (size >= 2)
        facts.size = fixturefile::FixtureSize(records, size);
    const auto nameOffset = fixturefile::NameOffset(records, size);
    // The name is outside when its offset cannot be read, or when it is nonzero and at or beyond
    // the held bytes; an offset of 0 takes neither branch, leaving name and nameInside as
    // FixtureFacts starts them.
    if (!nameOffset || (*nameOffset != 0 && *nameOffset >= size)) {
        facts.nameInside = false;
    } else if (*nameOffset != 0) {
        facts.name = fixturefile::FixtureName(records, size);
        // A name the records cut before its NUL or its twelfth byte runs out of them.
        const std::size_t room = size - *nameOffset;
        // With 1000 bytes held and the name at 995, room is 5: a 4-character name has its NUL
        // inside and counts, while a 5-character one does not and is dropped.
        facts.nameInside = room >= command::kFixtureNameSize || facts.name->size() < room;
        if (!facts.nameInside)
            facts.name.reset();
    }
    const auto block = fixturefile::FixtureTextBlock(records, size);
    // The text block counts only when its whole length ends within the held bytes.
    facts.textInside = block && block->start + block->length <= size;
    if (facts.textInside)
        facts.text = fixturefile::FixtureText(records, size);
    return facts;
}

// Streams every record into their sum, keeping the record area's first `keep` bytes in held;
// nullopt when the file fails or ends before its last record.
std::optional<uint32_t> SumRecords(DataFileReader& reader, std::size_t keep, std::vector<uint8_t>& held)
{
    // One 64 KiB buffer is reused for every run, so memory stays flat whatever the record count.
    std::vector<uint8_t> records(kRecordsAtOnce * datafile::kRecordSize);
    uint32_t sum = 0;
    for (uint32_t left = reader.Records(); left > 0;) {
        const uint32_t count = std::min<uint32_t>(left, kRecordsAtOnce);
        if (!reader.ReadRecords(records.data(), count))
            return std::nullopt;
        for (uint32_t i = 0; i < count; ++i)
            sum = AddToDataSum(sum, records.data() + i * datafile::kRecordSize);
        // held never grows past keep, so the subtraction cannot wrap: with keep at 131,072, two
        // full runs fill it and each later run adds nothing; with keep 0 nothing is held.
        const std::size_t more = std::min(keep - held.size(), count * datafile::kRecordSize);
        held.insert(held.end(), records.begin(), records.begin() + static_cast<long>(more));
        left -= count;
    }
    return sum;
}

// The desk's own header bytes, 6-7 and 148-255, that differ: "6:01 150:FF" for each file.
void CompareOtherBytes(const datafile::Header& a, const datafile::Header& b, Comparison& comparison)
{
    std::string textA, textB;
    // Both texts grow together with the same separator, so the nth entry of each names the same
    // offset.
    const auto compare = [&](std::size_t offset) {
        if (a[offset] == b[offset])
            return;
        const std::string separator = textA.empty() ? "" : " ";
        char byteA[8], byteB[8];
        std::snprintf(byteA, sizeof byteA, "%02X", static_cast<unsigned>(a[offset]));
        std::snprintf(byteB, sizeof byteB, "%02X", static_cast<unsigned>(b[offset]));
        textA += separator + std::to_string(offset) + ":" + byteA;
        textB += separator + std::to_string(offset) + ":" + byteB;
    };
    // Offsets 6 and 7, which lie between the sub-code and the record count.
    for (std::size_t offset = datafile::kSubCodeOffset + 1; offset < datafile::kRecordCountOffset; ++offset)
        compare(offset);
    // Offsets 148 to 255, after the description field.
    for (std::size_t offset = datafile::kDescriptionOffset + datafile::kDescriptionSize; offset < datafile::kHeaderSize;
         ++offset)
        compare(offset);
    if (!textA.empty())
        comparison.fields.push_back({"other header bytes", textA, textB});
}

std::string ModelText(const datafile::Header& header)
{
    // Both raw codes are added to the trimmed name, so two models the table does not know still
    // differ when their bytes do.
    return Trim(datafile::ModelName(header.data())) + " (" + Hex8(header[datafile::kModelCodeOffset]) + " " +
        Hex8(header[datafile::kSubCodeOffset]) + ")";
}

void CompareHeaders(const datafile::Header& a, const datafile::Header& b, Comparison& comparison)
{
    // Only fields that differ are added, in the order of the calls below; checksums are compared
    // as their hex text.
    const auto field = [&](const char* name, const std::string& textA, const std::string& textB) {
        if (textA != textB)
            comparison.fields.push_back({name, textA, textB});
    };
    field("checksum", ChecksumText(datafile::HeaderChecksum(a.data())),
          ChecksumText(datafile::HeaderChecksum(b.data())));
    field("model", ModelText(a), ModelText(b));
    field("records", std::to_string(datafile::RecordCount(a.data())), std::to_string(datafile::RecordCount(b.data())));
    field("release", datafile::Release(a.data()), datafile::Release(b.data()));
    field("description", datafile::Description(a.data()), datafile::Description(b.data()));
    CompareOtherBytes(a, b, comparison);
}

} // namespace

FileKind KindOfFile(const std::string& path)
{
    constexpr std::string_view kHex = ".hex";
    // Only the path's characters are lowered, so ".hex", ".HEX" and ".Hex" all match; this test
    // comes first, so a hex file is firmware whatever describedfile::KindOf would say.
    const bool hex = path.size() >= kHex.size() &&
        std::equal(kHex.begin(), kHex.end(), path.end() - static_cast<long>(kHex.size()),
                   [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
    if (hex)
        return FileKind::Firmware;
    switch (describedfile::KindOf(path)) {
    case describedfile::Kind::Work: return FileKind::Work;
    case describedfile::Kind::Fixture: return FileKind::Fixture;
    case describedfile::Kind::Other: break;
    }
    // Anything describedfile does not recognise is treated as a plain data file.
    return FileKind::Data;
}

std::string ChecksumText(uint32_t value)
{
    char text[16];
    // "0x", eight hex digits and the NUL take 11 of the 16 bytes.
    std::snprintf(text, sizeof text, "0x%08" PRIX32, value);
    return text;
}

std::string CannotOpenText(const std::string& path, file::Failure failure)
{
    return ResultText(result::kCannotOpenFile, path) + FailureReason(failure);
}

DataFileFacts InspectDataFile(const std::string& path, bool fixture)
{
    DataFileReader reader(path);
    DataFileFacts facts;
    // These are copied whatever the outcome, so a file that failed still reports its length, the
    // failure and any header bytes it read.
    facts.openFailure = reader.failure;
    facts.headerRead = reader.headerRead;
    facts.header = reader.header;
    facts.length = reader.length;
    facts.lengthRuleHolds = reader.lengthRuleHolds;
    if (reader.Readable()) {
        // The record area comes from the 64-bit expected length and is capped at kFixtureReach
        // before narrowing to size_t, so a large count cannot overflow the kept size.
        const uint64_t area = datafile::ExpectedLength(reader.header.data()) - datafile::kHeaderSize;
        std::vector<uint8_t> held;
        facts.recordSum =
            SumRecords(reader, fixture ? static_cast<std::size_t>(std::min<uint64_t>(area, kFixtureReach)) : 0, held);
        // Fixture fields are read only when every record was read.
        if (facts.recordSum && fixture)
            facts.fixture = ReadFixtureFields(held);
    }
    facts.code = reader.code;
    const uint32_t checksum = datafile::HeaderChecksum(reader.header.data());
    // A failed SumRecords also fails the reader, so the else branch runs only with a sum present,
    // and the dereference has a value.
    if (!reader.Readable()) {
        facts.problems.push_back(reader.problem);
    } else if (facts.recordSum != checksum) {
        facts.code = result::kChecksumMismatch;
        facts.problems.push_back("the header checksum is " + ChecksumText(checksum) + ", the records sum to " +
                                 ChecksumText(*facts.recordSum));
    }
    // Fixture problems are added after any checksum mismatch, so one report can hold both.
    if (facts.fixture && !facts.fixture->nameInside)
        facts.problems.push_back("the fixture's name lies outside the records");
    if (facts.fixture && !facts.fixture->textInside)
        facts.problems.push_back("the fixture text lies outside the records");
    return facts;
}

FirmwareFacts InspectFirmwareFile(const std::string& path)
{
    const firmware::ImageFile read = firmware::ReadImageFile(path);
    FirmwareFacts facts;
    facts.code = read.code;
    facts.textLength = read.textLength;
    // Both sums are taken only from a non-empty image; the stored sum is read from inside the
    // image at the firmware checksum offset.
    if (!read.image.empty()) {
        facts.imageSum = firmware::ImageChecksum(read.image);
        facts.storedSum = ReadDWord(read.image.data(), firmware::kChecksumOffset);
    }
    // Only an open failure gets the reason text; any other code gets ResultText's message for the
    // path.
    if (read.code == result::kCannotOpenFile)
        facts.problems.push_back(CannotOpenText(path, read.openFailure));
    else if (read.code != result::kQuietEnd)
        facts.problems.push_back(ResultText(read.code, path));
    return facts;
}

Comparison CompareDataFiles(const std::string& a, const std::string& b)
{
    Comparison comparison;
    // Both files are opened and checked before either result is read; failedFile is 0 for a and 1
    // for b.
    DataFileReader readerA(a);
    DataFileReader readerB(b);
    // Returns a copy of the comparison with the failing file's code and problem set, ending the
    // comparison there.
    const auto failed = [&](const DataFileReader& reader, std::size_t which) {
        comparison.code = reader.code;
        comparison.failedFile = which;
        comparison.problem = reader.problem;
        return comparison;
    };
    if (!readerA.Readable())
        return failed(readerA, 0);
    if (!readerB.Readable())
        return failed(readerB, 1);
    comparison.recordsA = readerA.Records();
    comparison.recordsB = readerB.Records();
    CompareHeaders(readerA.header, readerB.header, comparison);
    std::vector<uint8_t> recordsA(kRecordsAtOnce * datafile::kRecordSize);
    std::vector<uint8_t> recordsB(recordsA.size());
    // For example, with 300 and 200 records, the loop compares records 0 to 199 in one run, and
    // the loop after it adds 200 to 299.
    const uint32_t common = std::min(comparison.recordsA, comparison.recordsB);
    for (uint32_t first = 0; first < common;) {
        // Both readers take the same count each run, so their positions stay level and record
        // first + i is the same index in both.
        const uint32_t count = std::min<uint32_t>(common - first, kRecordsAtOnce);
        if (!readerA.ReadRecords(recordsA.data(), count))
            return failed(readerA, 0);
        if (!readerB.ReadRecords(recordsB.data(), count))
            return failed(readerB, 1);
        for (uint32_t i = 0; i < count; ++i) {
            // The byte offset of record i within this run's buffers.
            const auto record = static_cast<long>(i * datafile::kRecordSize);
            if (!std::equal(recordsA.begin() + record, recordsA.begin() + record + datafile::kRecordSize,
                            recordsB.begin() + record))
                comparison.records.Add(first + i);
        }
        first += count;
    }
    // The longer file's own records are not read: each counts as differing whatever it holds.
    for (uint32_t record = common; record < std::max(comparison.recordsA, comparison.recordsB); ++record)
        comparison.records.Add(record);
    return comparison;
}

} // namespace olk::inspection
