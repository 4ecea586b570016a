/*
 * Compares two data images held in memory and reads a data file whole into one. CompareImages
 * checks the header's record count and checksum, and the description only for user data. It then
 * walks the records: those both images hold are compared byte for byte, and those past the shorter
 * image's end are all reported. Record numbers therefore reach RecordRanges in ascending order,
 * the only order its Add keeps. ReadImage checks the header before sizing the image from it, then
 * reads the records in after the header; ReadImageFile adds the opening and closing.
 */
#include "userdata/imagecomparison.h"

#include "link/resultcodes.h"
#include "platform/filehandle.h"
#include "userdata/datafile.h"

#include <algorithm>
#include <cstring>

namespace olk {
namespace {

// Counts whole records after the header; the image must hold at least the header.
uint64_t RecordsIn(std::span<const uint8_t> image)
{
    return (image.size() - datafile::kHeaderSize) / datafile::kRecordSize;
}

// Record 2, for example, starts at kHeaderSize + 2 * kRecordSize and spans one kRecordSize.
std::span<const uint8_t> Record(std::span<const uint8_t> image, uint64_t index)
{
    return image.subspan(datafile::kHeaderSize + static_cast<std::size_t>(index) * datafile::kRecordSize,
                         datafile::kRecordSize);
}

} // namespace

std::string ImageDifference::Text() const
{
    std::vector<std::string> parts = fields;
    if (!records.Empty())
        parts.push_back(records.Text());
    std::string text;
    // Parts are joined with commas, and the last with " and ": {"the record count", "the
    // checksum", "records 1"} gives "the record count, the checksum and records 1".
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i != 0)
            text += i + 1 == parts.size() ? " and " : ", ";
        text += parts[i];
    }
    return text;
}

ImageDifference CompareImages(std::span<const uint8_t> expected, std::span<const uint8_t> got,
                              HeaderAgreement agreement)
{
    ImageDifference difference;
    if (datafile::RecordCount(expected.data()) != datafile::RecordCount(got.data()))
        difference.fields.push_back("the record count");
    if (datafile::HeaderChecksum(expected.data()) != datafile::HeaderChecksum(got.data()))
        difference.fields.push_back("the checksum");
    if (agreement == HeaderAgreement::UserData &&
        datafile::Description(expected.data()) != datafile::Description(got.data()))
        difference.fields.push_back("the description");
    // With 10 and 12 records, records 0-9 are compared and records 10-11 are reported as lacking
    // in one image.
    const uint64_t common = std::min(RecordsIn(expected), RecordsIn(got));
    for (uint64_t index = 0; index < common; ++index)
        if (!std::ranges::equal(Record(expected, index), Record(got, index)))
            difference.records.Add(index);
    for (uint64_t index = common; index < std::max(RecordsIn(expected), RecordsIn(got)); ++index)
        difference.records.Add(index);
    return difference;
}

std::optional<DataImage> ReadImage(int fileHandle)
{
    datafile::Header header{};
    // Seeking to 0 lets a handle that was already read from be read again from its start. The
    // header check rejects a bad length or count before any memory is sized from it.
    if (!file::Seek(fileHandle, 0) || datafile::ReadCheckedHeader(fileHandle, header) != result::kQuietEnd)
        return std::nullopt;
    // ExpectedLength of the checked header sizes the image to the header plus every record.
    DataImage image(static_cast<std::size_t>(datafile::ExpectedLength(header.data())));
    std::copy(header.begin(), header.end(), image.begin());
    if (datafile::ReadRecords(fileHandle, image.data() + header.size(), datafile::RecordCount(header.data())) !=
        result::kQuietEnd)
        return std::nullopt;
    return image;
}

std::optional<DataImage> ReadImageFile(const std::string& path)
{
    const int handle = file::Open(path, file::OpenMode::ReadOnly);
    if (handle == file::kNoHandle)
        return std::nullopt;
    std::optional<DataImage> image = ReadImage(handle);
    // The handle is closed whether or not the reading succeeded.
    file::Close(handle);
    return image;
}

} // namespace olk
