/*
 * Checks that backup file names are built from the desk's model, release, port and time, and that
 * the time text is UTC. The cases show that ends are trimmed, inner spaces and slashes become '-',
 * Windows reserved signs, controls and non-ASCII bytes are dropped or replaced, end dots go, and
 * only a port path's last part is kept.
 */
#include "tests/support/cases.h"
#include "userdata/backupname.h"

#include <gtest/gtest.h>

namespace olk {
namespace {

using test::PrintTo;

// name only labels the case; the other fields are FileName's input and the name it must give.
struct NameCase {
    std::string name;
    backupname::Parts parts;
    int number;
    std::string fileName;
};

class BackupNameTest : public testing::TestWithParam<NameCase> {};

// Whatever the desk calls itself, the name is one that Linux and Windows both take as it is.
TEST_P(BackupNameTest, IsSafeOnLinuxAndWindows)
{
    const NameCase& c = GetParam();
    EXPECT_EQ(backupname::FileName(c.parts, c.number), c.fileName);
}

// Written as TimeText writes it: date, 'T', time to the second, 'Z'.
constexpr const char* kTime = "20261213T154002Z";

// Number 1 adds nothing and 3 adds "-3" before ".WRK". A release that cleans down to nothing loses
// its field and its '_', while an empty model still leaves a leading '_'; "nul.1" and "Com3.x"
// come through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Parts, BackupNameTest,
    testing::Values(
        NameCase{
            "CentredModel", {"    Korvan 1  ", "2.10", "COM1", kTime}, 1, "Korvan-1_2.10_COM1_20261213T154002Z.WRK"},
        NameCase{
            "SlashInModel", {" Korvan 1/XT  ", "2.10", "COM8", kTime}, 1, "Korvan-1-XT_2.10_COM8_20261213T154002Z.WRK"},
        NameCase{"TakenNameNumbered",
                 {"   Duvessa    ", "1.0", "COM2", kTime},
                 3,
                 "Duvessa_1.0_COM2_20261213T154002Z-3.WRK"},
        NameCase{"WindowsReservedInRelease",
                 {"Korvan 2", "<a:b>|?*", "COM1", kTime},
                 1,
                 "Korvan-2_a-b_COM1_20261213T154002Z.WRK"},
        NameCase{"ControlsAndBackslash",
                 {"Korvan 2", "1\\2\t\x01", "COM1", kTime},
                 1,
                 "Korvan-2_1-2_COM1_20261213T154002Z.WRK"},
        NameCase{"WindowsText", {"Korvan 2", "v\xe9\xe8", "COM1", kTime}, 1, "Korvan-2_v_COM1_20261213T154002Z.WRK"},
        NameCase{"DotsAtTheEnds", {"Korvan 2", "..1.. ", "COM1", kTime}, 1, "Korvan-2_1_COM1_20261213T154002Z.WRK"},
        NameCase{"NothingLeftOfARelease", {"Korvan 2", " /. ", "COM1", kTime}, 1, "Korvan-2_COM1_20261213T154002Z.WRK"},
        NameCase{
            "DevicePath", {"Korvan 2", "2.10", "/dev/ttyUSB0", kTime}, 1, "Korvan-2_2.10_ttyUSB0_20261213T154002Z.WRK"},
        NameCase{"WindowsDeviceName", {"", "nul.1", "COM1", kTime}, 1, "_nul.1_COM1_20261213T154002Z.WRK"},
        NameCase{"WindowsPortDevice", {"", "Com3.x", "COM3", kTime}, 1, "_Com3.x_COM3_20261213T154002Z.WRK"}),
    test::CaseName);

TEST(BackupNameTime, IsUtcToTheSecond)
{
    using namespace std::chrono;
    const sys_days day = year{2026} / December / 3;
    // 07:05:09.999 gives "070509": the milliseconds are cut off, not rounded up to 10 seconds.
    EXPECT_EQ(backupname::TimeText(day + hours{7} + minutes{5} + seconds{9} + milliseconds{999}), "20261203T070509Z");
}

} // namespace
} // namespace olk
