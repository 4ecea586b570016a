#pragma once
// Turns the text of a .hex firmware file into the 64 KiB firmware image. The reader is lenient
// about syntax (every record counts as data, whatever its type; digits are converted without
// validation; record checksums are not read) and strict about content: the image must carry the
// sum of its bytes 0x2800..0xFFFB in its last four bytes.
#include "link/commands.h"
#include "link/resultcodes.h"
#include "platform/filehandle.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace olk::firmware {

inline constexpr std::size_t kImageSize = command::kFirmwareImageSize;
inline constexpr std::size_t kCheckedFrom = 0x2800;
inline constexpr std::size_t kChecksumOffset = 0xFFFC;
inline constexpr uint8_t kFill = 0xFF;
// A .hex text of a whole image takes about 190 KB; one beyond this cannot be a firmware file, and
// is refused before any of it is held in memory.
inline constexpr int64_t kLargestText = int64_t{16} * 1024 * 1024;

enum class ScanResult {
    Complete,       // the scan reached the end of the text, a NUL byte or a record cut short
    BeyondTheImage, // a data byte would land at address 65,536 or above
};

// The value of one hexadecimal digit as the desk's tools compute it: no character is refused.
uint8_t DigitValue(uint8_t character);

// Scans text (exactly length bytes, nothing past it is read) into image, which must hold
// kImageSize bytes already filled with kFill.
ScanResult ScanRecords(const uint8_t* text, std::size_t length, std::vector<uint8_t>& image);

// The sum of image bytes 0x2800..0xFFFB against the little-endian value in 0xFFFC..0xFFFF.
uint32_t ImageChecksum(const std::vector<uint8_t>& image);
bool ImageChecksumMatches(const std::vector<uint8_t>& image);

// A .hex file read whole and scanned into its image.
struct ImageFile {
    // kQuietEnd for an image whose checksum holds; otherwise 1 (no file opens), 2 (no byte read),
    // 3 (too long a text, or a byte beyond the image) or 4 (the image's checksum fails).
    ResultCode code = ResultCode::kQuietEnd;
    file::Failure openFailure = file::Failure::None; // why it did not open
    int64_t textLength = -1;                         // the file's length, -1 when it did not open
    // The image the scan built, its checksum failing or not; empty when no scan ran to its end.
    std::vector<uint8_t> image;
};

// The text buffer holds exactly what the file holds and is gone when this returns; a text too
// long to be firmware is refused before any of it is read.
ImageFile ReadImageFile(const std::string& path);

} // namespace olk::firmware
