/*
 * Tests ScanRecords, which reads Intel HEX style text records into a fixed image of kImageSize
 * bytes that starts out filled with kFill, and the image checksum that is compared with the word
 * stored at kChecksumOffset. The cases pin a lenient reader: record types, record checksums and
 * letter case are all ignored, reading continues past end records, a NUL byte stops it, and a
 * record cut short keeps its whole data bytes. Only data from 0x2800 upward affects whether the
 * checksum matches.
 */
#include "firmware/hexreader.h"
#include "link/littleendian.h"
#include "tests/support/hexfiles.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace olk::firmware {
namespace {

using test::HexRecord;
using test::HexText;
using test::SignedImage;

struct Scanned {
    ScanResult result;
    std::vector<uint8_t> image;
};

Scanned Scan(const std::string& text)
{
    // The image is prefilled, so any byte no record wrote still reads as kFill.
    Scanned scanned{ScanResult::Complete, std::vector<uint8_t>(kImageSize, kFill)};
    // The scan is given a pointer and a length, so it does not depend on the text ending in a NUL.
    scanned.result = ScanRecords(reinterpret_cast<const uint8_t*>(text.data()), text.size(), scanned.image);
    return scanned;
}

TEST(HexReader, DigitsConvertWithoutRefusingAnyCharacter)
{
    // Characters that are not hex digits still get a value, and each pair fixes exactly what
    // DigitValue returns for that character.
    const std::pair<uint8_t, uint8_t> table[] = {{'0', 0},  {'9', 9},   {'A', 10},  {'F', 15}, {'a', 10},
                                                 {'f', 15}, {'G', 16},  {'g', 16},  {':', 11}, {' ', 0},
                                                 {0x80, 0}, {0xFF, 15}, {0x7F, 16}, {'Z', 11}};
    for (const auto& [character, value] : table)
        EXPECT_EQ(DigitValue(character), value) << int(character);
}

TEST(HexReader, ASignedImageIsAcceptedWhateverItsRecordTypes)
{
    const auto image = SignedImage();
    std::string text = HexText(image);
    // Types of every kind, and extended-address records at address 0 in the unchecked area.
    text = HexRecord(0x0000, {0x00, 0x00}, 0x04) + text + HexRecord(0x0000, {0x10, 0x00}, 0x02);
    Scanned scanned = Scan(text);
    EXPECT_EQ(scanned.result, ScanResult::Complete);
    EXPECT_TRUE(ImageChecksumMatches(scanned.image));
    EXPECT_TRUE(std::equal(image.begin() + 2, image.end(), scanned.image.begin() + 2));
}

TEST(HexReader, NoRecordAtAllLeavesTheFillAndFailsTheChecksum)
{
    Scanned scanned = Scan("nothing here\r\n");
    EXPECT_EQ(scanned.image, std::vector<uint8_t>(kImageSize, kFill));
    // The sum of an image that is all fill bytes.
    EXPECT_EQ(ImageChecksum(scanned.image), 14099460u);
    EXPECT_EQ(ReadDWord(scanned.image.data(), kChecksumOffset), 0xFFFFFFFFu);
    // The stored word and the computed sum differ, so an image with no records never passes.
    EXPECT_FALSE(ImageChecksumMatches(scanned.image));
}

TEST(HexReader, DataPastTheLastAddressIsRefusedAndDataUpToItIsNot)
{
    // The first byte lands at the last address before the second would fall past the image, so the
    // scan reports BeyondTheImage and keeps what it stored.
    Scanned beyond = Scan(HexRecord(0xFFFF, {0x12, 0x34}));
    EXPECT_EQ(beyond.result, ScanResult::BeyondTheImage);
    EXPECT_EQ(beyond.image[0xFFFF], 0x12);

    // Sixteen bytes from 0xFFF0 end exactly at 0xFFFF and are accepted, while the byte before them
    // is left as fill.
    Scanned toTheEnd = Scan(HexRecord(0xFFF0, std::vector<uint8_t>(16, 0x5A)));
    EXPECT_EQ(toTheEnd.result, ScanResult::Complete);
    EXPECT_EQ(toTheEnd.image[0xFFFF], 0x5A);
    EXPECT_EQ(toTheEnd.image[0xFFEF], kFill);
}

TEST(HexReader, LetterCaseAndRecordChecksumsDoNotMatter)
{
    const std::string upper = HexRecord(0x3000, {0xAB, 0xCD, 0xEF});
    std::string lower = upper;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    std::string wrongSum = upper;
    // Changes the record checksum's last digit, three characters from the end, just before the CR
    // LF.
    wrongSum[wrongSum.size() - 3] = wrongSum[wrongSum.size() - 3] == '0' ? '1' : '0';
    EXPECT_EQ(Scan(upper).image, Scan(lower).image);
    EXPECT_EQ(Scan(upper).image, Scan(wrongSum).image);
    EXPECT_EQ(Scan(upper).image[0x3001], 0xCD);
}

TEST(HexReader, RecordsAreReadPastAnEndRecordAndOverwriteEachOther)
{
    // The end record in the middle does not stop the scan, and the later record replaces 2 with 9
    // at 0x3001.
    const std::string text = HexRecord(0x3000, {1, 2}) + ":00000001FF\r\n" + HexRecord(0x3001, {9});
    const auto image = Scan(text).image;
    EXPECT_EQ(image[0x3000], 1);
    EXPECT_EQ(image[0x3001], 9);
}

TEST(HexReader, ANulByteEndsTheScan)
{
    std::string text = HexRecord(0x3000, {1});
    text += '\0';
    text += HexRecord(0x3001, {2});
    const auto image = Scan(text).image;
    EXPECT_EQ(image[0x3000], 1);
    EXPECT_EQ(image[0x3001], kFill);
}

// A record the file cuts short keeps the data bytes it carried whole, and nothing past the end
// of the text is read: the scan is given exactly the text's bytes, so a read past them would
// show under the sanitizers.
TEST(HexReader, ARecordCutShortEndsTheScanWithinTheText)
{
    const std::string whole = HexRecord(0x3000, {0x11, 0x22, 0x33, 0x44});
    for (std::size_t cut = 1; cut < whole.size(); ++cut) {
        const std::string text = whole.substr(0, cut);
        std::vector<uint8_t> exact(text.begin(), text.end());
        std::vector<uint8_t> image(kImageSize, kFill);
        // A record cut short still ends the scan as Complete.
        EXPECT_EQ(ScanRecords(exact.data(), exact.size(), image), ScanResult::Complete) << cut;
        // ':' plus the count, address and type take 9 characters, and each data byte takes 2. A
        // cut at 13 keeps (13-9)/2 = 2 bytes, and the result is capped at the record's 4 bytes.
        const std::size_t whole_pairs = cut > 9 ? std::min<std::size_t>((cut - 9) / 2, 4) : 0;
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(image[0x3000 + i], i < whole_pairs ? 0x11 * (i + 1) : kFill) << cut << " " << i;
    }
}

TEST(HexReader, DataBelowTheCheckedAreaNeverChangesTheVerdict)
{
    auto image = SignedImage();
    // Records at 0x0100 and from 0x27F0 to 0x27FF overwrite the data below 0x2800 and leave the
    // match intact.
    std::string text = HexText(image) + HexRecord(0x0100, std::vector<uint8_t>(32, 0x00)) +
        HexRecord(0x27F0, std::vector<uint8_t>(16, 0x77));
    EXPECT_TRUE(ImageChecksumMatches(Scan(text).image));
    // Changing one byte at 0x2800 breaks the match, which places 0x2800 as the first checked byte.
    text += HexRecord(0x2800, {static_cast<uint8_t>(image[0x2800] + 1)});
    EXPECT_FALSE(ImageChecksumMatches(Scan(text).image));
}

} // namespace
} // namespace olk::firmware
