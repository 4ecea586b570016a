/*
 * Checks PortaSeriale against a pseudo-terminal whose slave path the test environment gives as
 * COM1, with the test playing the far end on the master descriptor. The tests cover the line
 * settings and raw byte passage after opening, failure when the device is locked or unmapped, and
 * read timeouts taken from the construction rate. They also check that probing a rate leaves the
 * line as it was. A failed open shows in OpenFailed and in the name passed by reference, which
 * becomes "Ec1".
 */
#include "link/portaseriale.h"
#include "tests/support/linkenvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <stdexcept>
#include <sys/file.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace olk {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A bare pseudo-terminal: the test holds the master end and plays whatever the far end does.
class Pty {
public:
    Pty()
    {
        // No controlling terminal is taken, and grantpt and unlockpt must both succeed before the
        // slave side can be opened.
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
            throw std::runtime_error("no pseudo-terminal");
        path_ = ptsname(master_);
        // An extra slave descriptor keeps the line up while the port is closed and reopened.
        keeper_ = open(path_.c_str(), O_RDWR | O_NOCTTY);
    }
    ~Pty()
    {
        close(keeper_);
        close(master_);
    }
    const std::string& Path() const { return path_; }
    int Master() const { return master_; }
    // Settings are read through the kept slave descriptor, so they show what the port set, even
    // after the port has closed.
    speed_t LineSpeed() const
    {
        termios settings{};
        tcgetattr(keeper_, &settings);
        return cfgetospeed(&settings);
    }
    termios Settings() const
    {
        termios settings{};
        tcgetattr(keeper_, &settings);
        return settings;
    }

private:
    int master_ = -1;
    int keeper_ = -1;
    std::string path_;
};

class PortaSerialeTest : public testing::Test {
protected:
    Pty pty;
    // COM1 maps to this fixture's pseudo-terminal; members are built in declaration order, so pty
    // already exists when its path is read here.
    test::LinkEnvironment environment{{{"COM1", pty.Path()}}};
};

TEST_F(PortaSerialeTest, OpensRaw8N1WithoutFlowControlAtTheGivenRate)
{
    std::string name = "COM1";
    PortaSeriale port(name, 9600);
    ASSERT_EQ(name, "COM1");
    const termios settings = pty.Settings();
    EXPECT_EQ(cfgetospeed(&settings), B9600);
    EXPECT_EQ(settings.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(settings.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_NE(settings.c_cflag & CLOCAL, 0u);
    EXPECT_NE(settings.c_cflag & CREAD, 0u);
    EXPECT_EQ(settings.c_iflag & (IXON | IXOFF), 0u);
    EXPECT_EQ(settings.c_lflag & (ICANON | ECHO), 0u);

    const uint8_t bytes[] = {0xE5, 0x57, 0x00, 0x11, 0x13};
    // Every byte must arrive unchanged at the master, which relies on the raw, flow-control-free
    // settings checked above.
    EXPECT_EQ(port.Write(bytes, sizeof bytes), sizeof bytes);
    uint8_t received[sizeof bytes] = {};
    EXPECT_EQ(read(pty.Master(), received, sizeof received), static_cast<ssize_t>(sizeof received));
    EXPECT_EQ(std::vector<uint8_t>(received, received + sizeof received),
              std::vector<uint8_t>(bytes, bytes + sizeof bytes));
}

TEST_F(PortaSerialeTest, ADeviceHeldByAnotherProgramDoesNotOpen)
{
    const int holder = open(pty.Path().c_str(), O_RDWR | O_NOCTTY);
    // An exclusive non-blocking flock on another descriptor stands for another program, and
    // PortExists then reports COM1 as absent.
    ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
    EXPECT_FALSE(PortExists("COM1"));
    std::string name = "COM1";
    {
        PortaSeriale port(name, 9600);
        EXPECT_EQ(name, "Ec1");
        uint8_t byte = 0;
        // Writing to a port that failed to open sends nothing and returns zero.
        EXPECT_EQ(port.Write(&byte, 1), 0u);
    }
    close(holder);
    EXPECT_TRUE(PortExists("COM1"));
}

TEST_F(PortaSerialeTest, AnOpenPortKeepsOutEveryOtherOpener)
{
    std::string first = "COM1";
    PortaSeriale port(first, 9600);
    std::string second = "COM1";
    PortaSeriale other(second, 9600);
    EXPECT_EQ(second, "Ec1");
    EXPECT_TRUE(other.OpenFailed());
    EXPECT_FALSE(port.OpenFailed());
    // While one port holds the device, COM1 also counts as absent for PortExists.
    EXPECT_FALSE(PortExists("COM1"));
}

TEST_F(PortaSerialeTest, ANameThatMapsToNoDeviceFailsHarmlessly)
{
    std::string name = "COM5";
    {
        PortaSeriale port(name, 9600);
        EXPECT_TRUE(port.OpenFailed());
        // Changing the rate of a port that never opened fails rather than touching any device.
        EXPECT_FALSE(port.SetBaudRate(19200));
    }
    EXPECT_EQ(name, "Ec1");
    EXPECT_FALSE(PortExists("COM5"));
}

TEST_F(PortaSerialeTest, AReadWaitsItsTotalTimeoutAndReturnsWhatArrived)
{
    std::string name = "COM1";
    PortaSeriale port(name, 9600);
    uint8_t answer[3] = {};

    auto start = Clock::now();
    // Nothing arrives, so the read waits out its whole timeout: at least one second for three
    // bytes at 9600, and well under 2.5.
    EXPECT_EQ(port.Read(answer, 3), 0u);
    const double silent = SecondsSince(start);
    EXPECT_GE(silent, 1.0);
    EXPECT_LT(silent, 2.5);

    const uint8_t one = 0xE7;
    ASSERT_EQ(write(pty.Master(), &one, 1), 1);
    start = Clock::now();
    // One byte of the three is waiting, yet the read still runs to its full timeout before
    // returning that one byte.
    EXPECT_EQ(port.Read(answer, 3), 1u);
    EXPECT_GE(SecondsSince(start), 1.0);
    EXPECT_EQ(answer[0], 0xE7);
}

TEST_F(PortaSerialeTest, TimeoutsKeepTheConstructionRateAfterARateChange)
{
    std::string name = "COM1";
    PortaSeriale port(name, 9600);
    ASSERT_TRUE(port.SetBaudRate(57600));
    EXPECT_EQ(pty.LineSpeed(), B57600);
    uint8_t block[258];
    const auto start = Clock::now();
    // 258 bytes at 2 ms each give 516 ms, so with the added second the wait reaches at least 1.5
    // s.
    EXPECT_EQ(port.Read(block, sizeof block), 0u);
    EXPECT_GE(SecondsSince(start), 1.5); // 2 ms a byte plus one second, as at 9600
}

TEST_F(PortaSerialeTest, ProbingARateLeavesTheDeviceAsItWas)
{
    std::string name = "COM1";
    PortaSeriale port(name, 9600);
    // 12345 is not a standard rate and is refused; the line stays at 9600 whether a probe is
    // refused or accepted.
    EXPECT_FALSE(port.TestBaudRate(12345));
    EXPECT_EQ(pty.LineSpeed(), B9600);
    EXPECT_TRUE(port.TestBaudRate(57600));
    EXPECT_EQ(pty.LineSpeed(), B9600);
    // The refused rate was not kept: a later change from the kept settings works.
    EXPECT_TRUE(port.SetBaudRate(38400));
    EXPECT_EQ(pty.LineSpeed(), B38400);
}

} // namespace
} // namespace olk
