// What two images of the same data must share: the record count, the checksum, every record and,
// for user data, the description; the bytes the desk fills for itself may differ. Records one
// image lacks count as differing, and a data file is read whole only when it keeps its layout.
#include "tests/support/datafiles.h"
#include "tests/support/linkenvironment.h"
#include "userdata/datafile.h"
#include "userdata/imagecomparison.h"

#include <gtest/gtest.h>

#include <functional>

namespace olk {
namespace {

// A well-formed image: its records' sum in the header.
test::Bytes Sealed(test::Bytes image)
{
    // The sum wraps modulo 2^32 and is stored low byte first in bytes 0 to 3. A sum of 0x0102
    // gives the bytes 02 01 00 00.
    uint32_t sum = 0;
    for (std::size_t i = datafile::kHeaderSize; i < image.size(); ++i)
        sum += image[i];
    for (std::size_t i = 0; i < 4; ++i)
        image[i] = static_cast<uint8_t>(sum >> (8 * i));
    return image;
}

TEST(ImageComparison, NamesTheFieldsAndRecordsThatDiffer)
{
    // The reference image has six records and the description "Show", with its checksum set.
    const test::Bytes sent = Sealed(test::DataFile(6, "Show"));
    const struct {
        const char* name;
        std::function<test::Bytes()> got;
        // Chooses whether the description counts: UserData compares it, and Fixture ignores it.
        HeaderAgreement agreement;
        std::string text; // empty: the two agree
    } cases[] = {
        {"same", [&] { return test::Bytes(sent); }, HeaderAgreement::UserData, ""},
        {"desk's own header bytes",
         [&] {
             test::Bytes got = sent;
             got[datafile::kModelCodeOffset] = 0x18;
             got[datafile::kReleaseOffset] = '3';
             // None of these changes touches bytes 0 to 3 or the records, so the image is not
             // resealed, and the comparison still reports agreement.
             got[7] ^= 1;
             got[200] ^= 1;
             return got;
         },
         HeaderAgreement::UserData, ""},
        {"description", [&] { return Sealed(test::DataFile(6, "Other")); }, HeaderAgreement::UserData,
         "the description"},
        {"description of a fixture's header", [&] { return Sealed(test::DataFile(6, "Other")); },
         HeaderAgreement::Fixture, ""},
        {"records",
         [&] {
             test::Bytes got = sent;
             // Flips one bit in records 1, 2 and 5 and reseals. The neighbouring records 1 and 2
             // are reported as the range "1-2".
             for (const std::size_t record : {std::size_t{1}, std::size_t{2}, std::size_t{5}})
                 got[datafile::kHeaderSize + record * datafile::kRecordSize + 9] ^= 0x10;
             return Sealed(got);
         },
         HeaderAgreement::Fixture, "the checksum and records 1-2, 5"},
        {"records with the same sum",
         [&] {
             test::Bytes got = sent;
             // Swapping two bytes within record 3 leaves the sum unchanged, so only the record is
             // reported and the checksum still agrees.
             std::swap(got[datafile::kHeaderSize + 3 * datafile::kRecordSize],
                       got[datafile::kHeaderSize + 3 * datafile::kRecordSize + 1]);
             return got;
         },
         HeaderAgreement::UserData, "record 3"},
        {"fewer records", [&] { return Sealed(test::DataFile(4, "Show")); }, HeaderAgreement::UserData,
         "the record count, the checksum and records 4-5"},
    };
    for (const auto& item : cases) {
        const ImageDifference difference = CompareImages(sent, item.got(), item.agreement);
        EXPECT_EQ(difference.Same(), item.text.empty()) << item.name;
        // Text is compared only when a difference is expected.
        EXPECT_EQ(item.text.empty() ? "" : difference.Text(), item.text) << item.name;
    }
}

TEST(ImageComparison, ReadsAWholeDataFileOnlyWhenItKeepsItsLayout)
{
    const test::LinkEnvironment environment;
    const std::string path = environment.Directory() + "/show.wrk";
    const test::Bytes good = Sealed(test::DataFile(3));
    // The whole file, the same file one byte short, and the file cut to 100 bytes. Only the whole
    // file is read.
    for (const auto& [bytes, reads] :
         std::vector<std::pair<test::Bytes, bool>>{{good, true},
                                                   {test::Bytes(good.begin(), good.end() - 1), false},
                                                   {test::Bytes(good.begin(), good.begin() + 100), false}}) {
        test::WriteFile(path, bytes);
        const std::optional<DataImage> image = ReadImageFile(path);
        EXPECT_EQ(image.has_value(), reads) << bytes.size();
        if (image) {
            // A file that is read comes back byte for byte as it was written.
            EXPECT_EQ(*image, good);
        }
    }
    // A missing file reads as an empty optional rather than throwing.
    EXPECT_FALSE(ReadImageFile(environment.Directory() + "/missing.wrk"));
}

} // namespace
} // namespace olk
