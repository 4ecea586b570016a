#pragma once
// Whole data images (header and records, as a file holds them) read into memory, and what two of
// them disagree in: the header fields both must share and every record, told as ranges.
#include "userdata/recordranges.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace olk {

using DataImage = std::vector<uint8_t>;

// Which header fields two images of the same data must share. The desk fills the header, so its
// model bytes, release text and the bytes it keeps to itself may change when the data moves to
// another desk or firmware; the record count and the checksum never do for the same records.
enum class HeaderAgreement {
    // A desk's user data: its description travels with the restore and comes back with a backup.
    UserData,
    // A fixture: its own description lies in its records; the header's is the desk's.
    Fixture,
};

struct ImageDifference {
    std::vector<std::string> fields; // "the record count", "the checksum", "the description"
    RecordRanges records;            // records that differ, or that one image lacks

    bool Same() const { return fields.empty() && records.Empty(); }
    // "the checksum and records 3-7, 12".
    std::string Text() const;
};

// Both images keep the length rule.
ImageDifference CompareImages(std::span<const uint8_t> expected, std::span<const uint8_t> got,
                              HeaderAgreement agreement);

// The open data file read whole from its first byte; nullopt when it cannot be read, breaks the
// length rule or holds more than datafile::kMostRecords records.
std::optional<DataImage> ReadImage(int fileHandle);
// The same for the file at path, opened read-only and closed again.
std::optional<DataImage> ReadImageFile(const std::string& path);

} // namespace olk
