// Why a port does not open, as olkmixer-cli tells it: in the ports listing and in the line after
// "Cannot initialize device!", for devices that are missing, held by another program, or refused
// to an ordinary user. The devices are the simulator's pseudo-terminals and paths in the test's
// own directory.
#include "desk/desksimulator.h"
#include "tests/e2e/cliprogram.h"
#include "tests/support/deskoncom1.h"
#include "tests/support/subprocess.h"
#include "tests/support/testimages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace olk {
namespace {

constexpr const char* kCannotInitialize = "Cannot initialize device!\n";

class PortDiagnosis : public testing::Test, public test::DeskOnCom1 {
protected:
    PortDiagnosis()
    {
        setenv("LC_ALL", "C.UTF-8", 1);
        StartDesk();
    }

    void MapCom1(const std::string& device) { environment.MapPorts({{"COM1", device}}); }

    // The line of the listing for a port and the lines below it.
    static std::string ListingOf(const std::string& listing, const std::string& name)
    {
        const auto start = listing.find(name + " ");
        const auto next = listing.find("\nCOM", start);
        return listing.substr(start, next == std::string::npos ? std::string::npos : next + 1 - start);
    }
};

// A copy of the program that is using the port holds its lock; the lock table names it to anyone.
TEST_F(PortDiagnosis, TheCopyUsingAPortIsNamedInTheListingAndToASecondCopy)
{
    desk::DeskSimulator slow(desk::test::SlowListDesk());
    MapCom1(slow.DevicePath());
    test::ProcessResult listing, second;
    std::string holder;

    const auto first = test::RunCli({"--port", "COM1", "fixtures", "list"}, [&](int pid) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (slow.BytesFromPc().size() < 9 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        holder = "olkmixer-cli (pid " + std::to_string(pid) + ")";
        listing = test::RunCli({"ports"});
        second = test::RunCli({"--port", "COM1", "info"});
        kill(pid, SIGINT);
    });

    EXPECT_EQ(first.exitStatus, 9) << first.err;
    EXPECT_EQ(listing.exitStatus, 0);
    char line[256];
    std::snprintf(line, sizeof line, "COM1  %-24s does not open\n      busy, held by %s\n", slow.DevicePath().c_str(),
                  holder.c_str());
    EXPECT_EQ(ListingOf(listing.out, "COM1"), line);
    EXPECT_EQ(second.exitStatus, 5);
    EXPECT_EQ(second.err,
              std::string(kCannotInitialize) + "olkmixer-cli: COM1 (" + slow.DevicePath() + "): busy, held by " +
                  holder + "\n");
}

struct UnopenedCase {
    const char* what;
    std::string mapped; // COM1's device, "" for none
    std::string port;
    std::string hint;
};

TEST_F(PortDiagnosis, APortThatDoesNotOpenIsExplainedOnceAfterTheSystemsMessage)
{
    const std::string directory = environment.Directory();
    std::ofstream(directory + "/plain").put('x');
    const UnopenedCase cases[] = {
        {"a name mapped to nothing", "", "COM1", "COM1: no device is mapped to it"},
        {"an adapter unplugged", directory + "/ttyUSB0", "COM1",
         "COM1 (" + directory + "/ttyUSB0): missing (is the adapter plugged in?)"},
        {"a device path", directory + "/ttyUSB0", directory + "/ttyUSB0",
         directory + "/ttyUSB0: missing (is the adapter plugged in?)"},
        {"a plain file", directory + "/plain", "com1", "com1 (" + directory + "/plain): not a serial device"},
        {"a directory", directory, "COM1", "COM1 (" + directory + "): cannot be opened (Is a directory)"},
        {"a name with terminal controls", directory + "/usb-\x1b[31m\x07\n-if00", "COM1",
         "COM1 (" + directory + "/usb-\\x1B[31m\\x07\\x0A-if00): missing (is the adapter plugged in?)"},
    };
    for (const auto& entry : cases) {
        MapCom1(entry.mapped);
        const auto result = test::RunCli({"--port", entry.port, "info"});
        EXPECT_EQ(result.exitStatus, 5) << entry.what;
        EXPECT_EQ(result.err, kCannotInitialize + ("olkmixer-cli: " + entry.hint + "\n")) << entry.what;
        EXPECT_EQ(result.out, "") << entry.what;
    }
}

TEST_F(PortDiagnosis, TheListingShowsWhyEachPortDoesNotOpenWithNamesEscaped)
{
    const std::string directory = environment.Directory();
    const std::string odd = directory + "/odd\x1b[2J\tname";
    environment.MapPorts({{"COM1", desk->DevicePath()}, {"COM2", directory + "/gone"}, {"COM4", odd}});

    const auto result = test::RunCli({"ports"});

    EXPECT_EQ(result.exitStatus, 0);
    char expected[1024];
    std::snprintf(expected, sizeof expected,
                  "COM1  %-24s opens\n"
                  "COM2  %-24s does not open\n      missing (is the adapter plugged in?)\n"
                  "COM3  %-24s no device\n"
                  "COM4  %-24s does not open\n      missing (is the adapter plugged in?)\n"
                  "COM5  %-24s no device\n",
                  desk->DevicePath().c_str(), (directory + "/gone").c_str(), "-",
                  (directory + "/odd\\x1B[2J\\x09name").c_str(), "-");
    EXPECT_EQ(result.out.substr(0, std::strlen(expected)), expected);
}

// Tests run as root, to whom every device opens: the refusals an ordinary user meets are seen
// through a copy of the program started as nobody.
class DroppedUser : public PortDiagnosis {
protected:
    void SetUp() override
    {
        if (geteuid() != 0 || access("/usr/bin/setpriv", X_OK) != 0)
            GTEST_SKIP() << "needs root and setpriv to start the program as another user";
    }

    test::ProcessResult RunAsNobody(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> command{"--reuid=nobody", "--regid=nogroup", "--clear-groups", OLKMIXER_CLI};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return test::RunProgram("/usr/bin/setpriv", command);
    }

    void Expect(const std::string& why)
    {
        const auto listing = RunAsNobody({"ports"});
        char line[256];
        std::snprintf(line, sizeof line, "COM1  %-24s does not open\n      %s\n", desk->DevicePath().c_str(),
                      why.c_str());
        EXPECT_EQ(ListingOf(listing.out, "COM1"), line);
        const auto result = RunAsNobody({"--port", "COM1", "info"});
        EXPECT_EQ(result.exitStatus, 5);
        EXPECT_EQ(result.err, kCannotInitialize + ("olkmixer-cli: COM1 (" + desk->DevicePath() + "): " + why + "\n"));
    }
};

TEST_F(DroppedUser, ARefusedDeviceNamesTheGroupToJoinWhenItsGroupMayUseIt)
{
    const struct group* dialout = getgrnam("dialout");
    ASSERT_NE(dialout, nullptr);
    MapCom1(desk->DevicePath());
    ASSERT_EQ(chown(desk->DevicePath().c_str(), 0, dialout->gr_gid), 0);
    ASSERT_EQ(chmod(desk->DevicePath().c_str(), 0660), 0);
    Expect("permission denied, join the group dialout (sudo adduser $USER dialout, then log in again)");

    ASSERT_EQ(chmod(desk->DevicePath().c_str(), 0600), 0);
    Expect("permission denied, only its owner may use it");
}

// Kept exclusive without a lock, by a process of root's: nobody cannot look into it, and the
// program says so instead of naming a process that merely has the device open.
TEST_F(DroppedUser, AHolderThatCannotBeLookedIntoIsNotGuessedAt)
{
    MapCom1(desk->DevicePath());
    ASSERT_EQ(chmod(desk->DevicePath().c_str(), 0666), 0);
    const int holder = open(desk->DevicePath().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_EQ(ioctl(holder, TIOCEXCL), 0);
    Expect("busy, its holder cannot be named here");
    close(holder);
}

} // namespace
} // namespace olk
