/*
 * Exercises SettingsStore, which keeps named values in sections of an INI file at a given path,
 * through a store built in a fresh test directory. The tests cover round trips and the exact file
 * text, and reads bounded by a size. They also cover removal, files in the layout QSettings
 * writes, and a path that cannot be written. The last ones claim a key for a value and wait on a
 * lock another holder keeps on the directory.
 */
#include "platform/settingsstore.h"
#include "tests/support/linkenvironment.h"
#include "tests/support/wirebytes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace olk {
namespace {

class SettingsStoreTest : public testing::Test {
protected:
    test::LinkEnvironment environment;
    std::string path = environment.Directory() + "/OLK/settings.conf";
    SettingsStore store{path};
};

TEST_F(SettingsStoreTest, ValuesRoundTripInTheIniLayout)
{
    EXPECT_TRUE(store.Write("", "Backup", "A"));
    EXPECT_TRUE(store.Write("", "Directory", "/home/tech/shows, old; \"best\""));
    EXPECT_TRUE(store.Write("Ports", "COM2", "/dev/ttyACM0"));
    EXPECT_TRUE(store.Write("", "Backup", "N"));

    EXPECT_EQ(store.Read("", "Backup", 2), "N");
    EXPECT_EQ(store.Read("", "Directory", 256), "/home/tech/shows, old; \"best\"");
    EXPECT_EQ(store.Read("Ports", "COM2", 4096), "/dev/ttyACM0");
    EXPECT_EQ(store.Read("Ports", "COM3", 4096), std::nullopt);
    // The empty section is written as [General] and sections are parted by a blank line; a value
    // holding commas, semicolons or quotes is quoted, with each inner quote escaped by a
    // backslash.
    EXPECT_EQ(test::ReadText(path),
              "[General]\nBackup=N\nDirectory=\"/home/tech/shows, old; \\\"best\\\"\"\n\n"
              "[Ports]\nCOM2=/dev/ttyACM0\n");
}

TEST_F(SettingsStoreTest, AValueThatDoesNotFitTheReaderCountsAsAbsent)
{
    store.Write("", "COM", "COM12");
    // The size acts like a buffer that needs room for a terminating zero: five characters fit in 6
    // and six do not, and a value that does not fit reads as absent rather than cut short.
    EXPECT_EQ(store.Read("", "COM", 6), "COM12");
    store.Write("", "COM", "COM123");
    EXPECT_EQ(store.Read("", "COM", 6), std::nullopt);
}

TEST_F(SettingsStoreTest, RemoveDeletesOnlyThatValue)
{
    store.Write("", "Directory", "/x");
    store.Write("", "COM", "COM1");
    EXPECT_TRUE(store.Remove("", "Directory"));
    EXPECT_EQ(store.Read("", "Directory", 256), std::nullopt);
    EXPECT_EQ(store.Read("", "COM", 6), "COM1");
}

TEST_F(SettingsStoreTest, ReadsWhatQSettingsWrites)
{
    const std::string qsettingsPath = environment.Directory() + "/q.conf";
    {
        std::ofstream out(qsettingsPath);
        out << "[General]\nCOM=COM3\nDirectory=\"/a b/c,d\"\nBackup=@@x\n";
    }
    const SettingsStore written(qsettingsPath);
    EXPECT_EQ(written.Read("", "COM", 6), "COM3");
    EXPECT_EQ(written.Read("", "Directory", 256), "/a b/c,d");
    // A doubled leading @ reads back as a single one, and a quoted value loses its quotes.
    EXPECT_EQ(written.Read("", "Backup", 3), "@x");
}

TEST_F(SettingsStoreTest, AnUnwritableLocationFailsQuietly)
{
    const SettingsStore nowhere("/proc/olk-cannot-exist/settings.conf");
    // The copy keeps the unusable path, and both calls fail without throwing.
    SettingsStore copy = nowhere;
    EXPECT_FALSE(copy.Write("", "COM", "COM1"));
    EXPECT_EQ(copy.Read("", "COM", 6), std::nullopt);
}

TEST_F(SettingsStoreTest, ClaimTakesTheFirstFreeKeyUnlessOneHoldsTheValueAlready)
{
    store.Write("Ports", "COM5", "/dev/ttyS9");
    EXPECT_EQ(store.Claim("Ports", {"COM5", "COM6", "COM7"}, "/dev/serial/by-id/a"), "COM6");
    EXPECT_EQ(store.Claim("Ports", {"COM5", "COM6", "COM7"}, "/dev/serial/by-id/b"), "COM7");
    // COM7 already holds this value, so Claim returns it instead of looking for a free key; when
    // every listed key holds another value the result is nullopt and nothing is written.
    EXPECT_EQ(store.Claim("Ports", {"COM5", "COM7"}, "/dev/serial/by-id/b"), "COM7");
    EXPECT_EQ(store.Claim("Ports", {"COM5", "COM6", "COM7"}, "/dev/serial/by-id/c"), std::nullopt);
    EXPECT_EQ(test::ReadText(path), "[Ports]\nCOM5=/dev/ttyS9\nCOM6=/dev/serial/by-id/a\nCOM7=/dev/serial/by-id/b\n");
}

// A copy stopped in the middle of an edit keeps the lock; the others wait a moment, then go on.
TEST_F(SettingsStoreTest, ALockHeldForeverDelaysAnEditButNeverStopsIt)
{
    ASSERT_TRUE(store.Create());
    // An exclusive flock on the OLK directory, held through the write below, is the lock a copy
    // stopped mid-edit would keep.
    const int stopped = open((environment.Directory() + "/OLK").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(flock(stopped, LOCK_EX), 0);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(store.Write("", "Backup", "A"));
    const auto waited = std::chrono::steady_clock::now() - start;
    close(stopped);

    EXPECT_EQ(store.Read("", "Backup", 2), "A");
    // The write waits at least a second for the lock but stops waiting well before ten seconds,
    // and still succeeds.
    EXPECT_GE(waited, std::chrono::seconds(1));
    EXPECT_LT(waited, std::chrono::seconds(10));
}

} // namespace
} // namespace olk
