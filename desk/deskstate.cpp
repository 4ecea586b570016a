/*
 * Holds the desk's data: its identity, the user-data image, the fixture library, the free-memory
 * count and the set of patched names. It also builds the images the desk sends. An image is a
 * header of kHeaderSize bytes followed by records of kRecordSize. SealHeader writes the record
 * count and the data sum, so it runs after the content is laid out. Fixture names are compared
 * through FixtureKey, so two names alike up to their first NUL and the field size are the same
 * fixture.
 */
#include "desk/deskstate.h"

#include "link/commands.h"
#include "link/datablock.h"
#include "link/littleendian.h"
#include "userdata/datafile.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace olk::desk {

namespace {

constexpr std::size_t kGeneratedRecords = 4;
constexpr char kGeneratedDescription[] = "Simulated desk";
constexpr std::size_t kFixtureSizeOffset = 0;  // in the record area
constexpr std::size_t kFixtureNameOffset = 18; // in the record area
constexpr uint8_t kEndOfList = 0xFF;
// The fixture count goes out as a 16-bit word, so the list stops at 65535 names.
constexpr std::size_t kMostListedFixtures = std::numeric_limits<uint16_t>::max(); // the count field's reach

std::size_t RecordCountFor(std::size_t imageSize)
{
    // Rounds up, so an image of kHeaderSize + kRecordSize + 1 bytes counts two records. Callers
    // pass at least kHeaderSize.
    return (imageSize - datafile::kHeaderSize + datafile::kRecordSize - 1) / datafile::kRecordSize;
}

// Writes the record count and the sum of the record bytes into the header of a whole image.
void SealHeader(std::vector<uint8_t>& image)
{
    uint32_t sum = 0;
    // Sums one record at a time from the end of the header. Callers pad to whole records before
    // sealing.
    for (std::size_t offset = datafile::kHeaderSize; offset < image.size(); offset += datafile::kRecordSize)
        sum = AddToDataSum(sum, image.data() + offset);
    WriteDWord(image.data(), datafile::kRecordCountOffset, static_cast<uint32_t>(RecordCountFor(image.size())));
    WriteDWord(image.data(), datafile::kChecksumOffset, sum);
}

void WriteText(std::vector<uint8_t>& image, std::size_t offset, std::size_t fieldSize, std::string_view text)
{
    // Into a five-byte field, "2.10.3" is cut to "2.10" followed by a NUL.
    std::size_t length = std::min(text.size(), fieldSize - 1); // the NUL must fit the field
    std::memcpy(image.data() + offset, text.data(), length);
    image[offset + length] = 0;
}

uint32_t SaturatingAdd(uint32_t a, uint32_t b)
{
    // Caps at the 32-bit maximum instead of wrapping.
    return a > std::numeric_limits<uint32_t>::max() - b ? std::numeric_limits<uint32_t>::max() : a + b;
}

std::span<const uint8_t> RecordArea(std::span<const uint8_t> image)
{
    // A header-only image, or one too short for a header, has an empty record area.
    return image.size() > datafile::kHeaderSize ? image.subspan(datafile::kHeaderSize) : std::span<const uint8_t>();
}

} // namespace

std::vector<uint8_t> GeneratedUserData(const DeskIdentity& identity)
{
    std::vector<uint8_t> image(datafile::kHeaderSize + kGeneratedRecords * datafile::kRecordSize, 0);
    image[datafile::kModelCodeOffset] = identity.modelCode;
    image[datafile::kSubCodeOffset] = identity.subCode;
    WriteText(image, datafile::kReleaseOffset, datafile::kReleaseSize, identity.release);
    WriteText(image, datafile::kDescriptionOffset, datafile::kDescriptionSize, kGeneratedDescription);
    // Each record has its own bytes and its own sum, so a record lost, doubled or swapped shows.
    for (std::size_t i = datafile::kHeaderSize; i < image.size(); ++i) {
        const std::size_t record = i / datafile::kRecordSize;
        // The record number counts from the start of the image, so the first record after the
        // header does not get zero.
        image[i] = static_cast<uint8_t>((i % datafile::kRecordSize) * record / 3 + record * 11);
    }
    SealHeader(image);
    return image;
}

std::vector<uint8_t> OutgoingImage(std::span<const uint8_t> image)
{
    std::vector<uint8_t> outgoing(image.begin(), image.end());
    // An image shorter than a header is first grown to one, then zero-padded to whole records and
    // sealed again, so the count and sum match what is sent. An empty input becomes a zeroed
    // header with a count of zero.
    outgoing.resize(std::max(outgoing.size(), datafile::kHeaderSize));
    outgoing.resize(datafile::kHeaderSize + RecordCountFor(outgoing.size()) * datafile::kRecordSize, 0);
    SealHeader(outgoing);
    return outgoing;
}

std::vector<uint8_t> WithRecordsChanged(std::vector<uint8_t> image, const std::set<std::size_t>& records)
{
    for (const std::size_t record : records) {
        // Flips the last byte of each listed record. Records past the image's end are skipped.
        const std::size_t last = datafile::kHeaderSize + (record + 1) * datafile::kRecordSize - 1;
        if (last < image.size())
            image[last] ^= 0xFF;
    }
    return image;
}

std::optional<std::string> FixtureNameInFile(std::span<const uint8_t> image)
{
    std::span<const uint8_t> records = RecordArea(image);
    if (records.size() < kFixtureNameOffset + 2)
        return std::nullopt;
    // The word at kFixtureNameOffset gives where the name lies within the record area. A zero
    // offset, an offset out of range or an empty name yields none.
    std::size_t offset = ReadWord(records.data(), kFixtureNameOffset);
    if (offset == 0 || offset >= records.size())
        return std::nullopt;
    std::span<const uint8_t> field =
        records.subspan(offset, std::min(command::kFixtureNameSize, records.size() - offset));
    std::string name(field.begin(), std::find(field.begin(), field.end(), 0));
    if (name.empty())
        return std::nullopt;
    return name;
}

uint32_t FixtureSizeInFile(std::span<const uint8_t> image)
{
    std::span<const uint8_t> records = RecordArea(image);
    // The size word at the start of the record area, or zero when the area is too short to hold
    // it.
    return records.size() < kFixtureSizeOffset + 2 ? 0 : ReadWord(records.data(), kFixtureSizeOffset);
}

std::string FixtureKey(std::string_view name)
{
    // find returns npos when there is no NUL, so min leaves kFixtureNameSize as the cut.
    name = name.substr(0, std::min(name.find('\0'), command::kFixtureNameSize));
    return std::string(name);
}

DeskState::DeskState(const DeskConfig& config)
    : identity_{config.modelCode, config.subCode, config.release},
      userData_(config.userData.empty() ? GeneratedUserData(identity_) : config.userData),
      fixtures_(config.fixtures),
      freeMemory_(config.freeMemory)
{
    // Patched names are keyed the same way as IndexOf keys them, so the two lookups agree.
    for (const std::string& name : config.patchedFixtures)
        patched_.insert(FixtureKey(name));
}

std::vector<uint8_t> DeskState::FixtureListImage() const
{
    const std::size_t listed = std::min(fixtures_.size(), kMostListedFixtures);
    std::vector<uint8_t> stream;
    stream.reserve(listed * command::kFixtureNameSize);
    for (std::size_t i = 0; i < listed; ++i) {
        std::string key = FixtureKey(fixtures_[i].name);
        // Each name is padded with NULs to the full field. The rest of the last record is filled
        // with kEndOfList. With no fixtures, the image is only the header.
        key.resize(command::kFixtureNameSize, '\0');
        stream.insert(stream.end(), key.begin(), key.end());
    }
    std::vector<uint8_t> image = EmptyHeader();
    image.resize(datafile::kHeaderSize + RecordCountFor(datafile::kHeaderSize + stream.size()) * datafile::kRecordSize,
                 kEndOfList);
    std::copy(stream.begin(), stream.end(), image.begin() + datafile::kHeaderSize);
    WriteWord(image.data(), datafile::kFixtureCountOffset, static_cast<uint16_t>(listed));
    SealHeader(image);
    return image;
}

std::vector<uint8_t> DeskState::FixtureImage(std::string_view name) const
{
    const std::size_t index = IndexOf(name);
    // An unknown name yields a bare header whose record count and sum are zero.
    return index == fixtures_.size() ? EmptyHeader() : OutgoingImage(fixtures_[index].file);
}

bool DeskState::StoreFixture(std::vector<uint8_t> image)
{
    std::optional<std::string> name = FixtureNameInFile(image);
    if (!name)
        return false;
    const uint32_t size = FixtureSizeInFile(image);
    const std::size_t index = IndexOf(*name);
    // Replacing a fixture first gives back the old file's size, then takes the new one's. A new
    // name is added at the end of the list. Free memory stops at zero.
    if (index < fixtures_.size()) {
        freeMemory_ = SaturatingAdd(freeMemory_, FixtureSizeInFile(fixtures_[index].file));
        fixtures_[index].file = std::move(image);
    } else {
        fixtures_.push_back(Fixture{*name, std::move(image)});
    }
    freeMemory_ = freeMemory_ >= size ? freeMemory_ - size : 0;
    return true;
}

Removal DeskState::RemoveFixture(std::string_view name)
{
    const std::size_t index = IndexOf(name);
    // The name is checked for existence before patching, so a patched name that is not in the
    // library reports Unknown.
    if (index == fixtures_.size())
        return Removal::Unknown;
    if (patched_.count(FixtureKey(name)) != 0)
        return Removal::Patched;
    freeMemory_ = SaturatingAdd(freeMemory_, FixtureSizeInFile(fixtures_[index].file));
    fixtures_.erase(fixtures_.begin() + static_cast<std::ptrdiff_t>(index));
    return Removal::Removed;
}

std::vector<uint8_t> DeskState::EmptyHeader() const
{
    std::vector<uint8_t> header(datafile::kHeaderSize, 0);
    header[datafile::kModelCodeOffset] = identity_.modelCode;
    header[datafile::kSubCodeOffset] = identity_.subCode;
    WriteText(header, datafile::kReleaseOffset, datafile::kReleaseSize, identity_.release);
    return header;
}

std::size_t DeskState::IndexOf(std::string_view name) const
{
    const std::string key = FixtureKey(name);
    auto found = std::find_if(fixtures_.begin(), fixtures_.end(),
                              [&](const Fixture& fixture) { return FixtureKey(fixture.name) == key; });
    // Returns fixtures_.size() when nothing matches. Callers compare against that value.
    return static_cast<std::size_t>(found - fixtures_.begin());
}

} // namespace olk::desk
