/*
 * Makes data file images, wire blocks and desk set-ups for the desk tests. FixtureFile and
 * WorkFile fill the record bytes and then call Seal, which writes the record count and a checksum
 * that RecordSum adds up record by record after the header; Sealed does the same on a copy.
 * BlockOf cuts a block from the front of its data and appends the sum. Library and SlowListDesk
 * put fixture images into desk configurations.
 */
#include "tests/support/testimages.h"

#include "link/datablock.h"
#include "link/littleendian.h"
#include "userdata/datafile.h"

#include <algorithm>

namespace olk::desk::test {

Bytes FixtureFile(const std::string& name, uint16_t size, std::size_t records)
{
    // Every byte the code below does not write keeps 0x11, header included, apart from the count
    // and checksum that Seal stores.
    Bytes image(datafile::kHeaderSize + records * datafile::kRecordSize, 0x11);
    uint8_t* area = image.data() + datafile::kHeaderSize;
    WriteWord(area, 0, size);
    WriteWord(area, 18, 32);
    // The 12 cleared bytes end a shorter name with NULs, since the copy below writes no
    // terminator.
    std::fill_n(area + 32, 12, 0);
    std::copy(name.begin(), name.end(), area + 32);
    Seal(image);
    return image;
}

Bytes WorkFile(std::size_t records, uint8_t seed)
{
    Bytes image(datafile::kHeaderSize + records * datafile::kRecordSize, 0);
    image[datafile::kModelCodeOffset] = 0x0C;
    // Byte i is seed + 13i + i/256, mod 256; 13 × 256 wraps to 0, so only the i/256 term sets one
    // record apart from the next, e.g. with seed 0 byte 256 is 1 and byte 512 is 2.
    for (std::size_t i = datafile::kHeaderSize; i < image.size(); ++i)
        image[i] = static_cast<uint8_t>(seed + i * 13 + i / 256);
    Seal(image);
    return image;
}

void Seal(Bytes& image)
{
    // A trailing part shorter than a record is not counted, just as RecordSum skips it.
    WriteDWord(image.data(), datafile::kRecordCountOffset,
               static_cast<uint32_t>((image.size() - datafile::kHeaderSize) / datafile::kRecordSize));
    WriteDWord(image.data(), datafile::kChecksumOffset, RecordSum(image));
}

Bytes Sealed(Bytes image)
{
    Seal(image);
    return image;
}

Bytes BlockOf(std::span<const uint8_t> data)
{
    // The data must hold at least kBlockDataSize bytes, and any beyond those are ignored; resize
    // appends zeros where StoreBlockSum then writes the sum.
    Bytes block(data.begin(), data.begin() + kBlockDataSize);
    block.resize(kBlockSize);
    StoreBlockSum(block.data());
    return block;
}

uint32_t RecordSum(std::span<const uint8_t> image)
{
    uint32_t sum = 0;
    // The bound stops before a partial record, so an image of the header alone sums to 0.
    for (std::size_t offset = datafile::kHeaderSize; offset + datafile::kRecordSize <= image.size();
         offset += datafile::kRecordSize)
        sum = AddToDataSum(sum, image.data() + offset);
    return sum;
}

std::vector<Fixture> Library(int count)
{
    std::vector<Fixture> fixtures;
    for (int i = 0; i < count; ++i) {
        const std::string name = "FIX" + std::to_string(i);
        fixtures.push_back({name, FixtureFile(name, 300)});
    }
    return fixtures;
}

DeskConfig DeskOfModel(uint8_t modelCode, uint8_t subCode, const std::string& release)
{
    DeskConfig config;
    config.modelCode = modelCode;
    config.subCode = subCode;
    config.release = release;
    return config;
}

DeskConfig SlowListDesk()
{
    DeskConfig config;
    config.fixtures = Library(64);
    // The piece sizes add up to 12 × 20 + 18 = 258 bytes.
    config.faults.pieces = {20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 18};
    config.faults.pieceDelayMs = 60;
    return config;
}

} // namespace olk::desk::test
