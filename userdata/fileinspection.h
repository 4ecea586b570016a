#pragma once
// What a data file or a firmware file on disk says of itself, read without a desk: the facts a
// keeper of many backups looks at, whether the file is sound, and how two data files differ.
// Reading is bounded: no more than the length rule asks is read, a count no desk holds is judged
// by the file's size alone, and only regular files are opened.
#include "link/resultcodes.h"
#include "platform/filehandle.h"
#include "userdata/datafile.h"
#include "userdata/recordranges.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace olk::inspection {

enum class FileKind {
    Work,     // .WRK
    Fixture,  // .FXT
    Firmware, // .hex
    Data,     // any other name: read as a data file, sound only when it keeps the layout
};

// A name ending in ".hex" in any letter case is firmware, as the file types register it;
// otherwise the description manager's rule decides between fixture, work and other files.
FileKind KindOfFile(const std::string& path);

// What the fixture fields of a .FXT file's records give. Offsets are checked against the record
// area before use: what lies outside is reported, never read.
struct FixtureFacts {
    std::optional<uint16_t> size;    // nullopt when the records do not hold its word
    std::optional<std::string> name; // Windows-1252; nullopt when the file names no fixture
    bool nameInside = true;          // the name offset and the name lie within the records
    std::optional<std::string> text; // Windows-1252, up to its first NUL; nullopt when outside
    bool textInside = true;          // the text block and its whole stored length lie within
};

struct DataFileFacts {
    // What the restore's check of the file ends with: kQuietEnd when it passes; otherwise 1 (it
    // does not open), 2 (nothing or not all of it reads), 3 (it breaks the length rule or holds
    // more records than any desk) or 4 (its records do not sum to the header's checksum).
    ResultCode code = ResultCode::kQuietEnd;
    file::Failure openFailure = file::Failure::None;
    bool headerRead = false; // all 256 header bytes; the header fields mean nothing otherwise
    datafile::Header header{};
    int64_t length = -1; // the file's length, -1 when it did not open
    bool lengthRuleHolds = false;
    std::optional<uint32_t> recordSum; // when every record was read
    std::optional<FixtureFacts> fixture;
    // Why the file is not sound, one text each; empty for a sound file.
    std::vector<std::string> problems;

    bool Sound() const { return problems.empty(); }
};

// Reads a data file's header and, when it keeps the length rule, streams its records to sum
// them; a fixture file's fields are read from the first records only.
DataFileFacts InspectDataFile(const std::string& path, bool fixture);

struct FirmwareFacts {
    ResultCode code = ResultCode::kQuietEnd; // as the firmware reader gives it
    int64_t textLength = -1;                 // the file's length, -1 when it did not open
    std::optional<uint32_t> imageSum;        // the sum the image's bytes give, when it was built
    std::optional<uint32_t> storedSum;       // the sum its last four bytes carry
    std::vector<std::string> problems;

    bool Sound() const { return problems.empty(); }
};

FirmwareFacts InspectFirmwareFile(const std::string& path);

// A checksum as it is shown: "0x" and eight upper-case hexadecimal digits.
std::string ChecksumText(uint32_t value);

// The system's text for a failure to open a file, with the reason the system gave.
std::string CannotOpenText(const std::string& path, file::Failure failure);

// One header field two files hold differently, shown as text: Windows-1252 for the release and
// the description, ASCII otherwise.
struct FieldDifference {
    std::string field; // "checksum", "model", "records", "release", "description", "other header bytes"
    std::string a;
    std::string b;
    bool operator==(const FieldDifference&) const = default;
};

struct Comparison {
    // kQuietEnd when both files were read through; else the code of the first that failed.
    ResultCode code = ResultCode::kQuietEnd;
    std::size_t failedFile = 0; // 0 for the first file, 1 for the second
    std::string problem;        // why that file could not be compared
    uint32_t recordsA = 0;
    uint32_t recordsB = 0;
    std::vector<FieldDifference> fields;
    RecordRanges records; // a record only one file holds counts as differing

    bool Same() const { return fields.empty() && records.Empty(); }
};

// Compares the headers field by field, then the records one by one as they stream in: memory
// stays bounded whatever the files' size.
Comparison CompareDataFiles(const std::string& a, const std::string& b);

} // namespace olk::inspection
