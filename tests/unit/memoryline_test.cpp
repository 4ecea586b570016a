// The in-memory line the link's fuzz target and corpus replay run on: when the desk's runs go out,
// when it hangs up, and what the port on it does with timeouts and names.
#include "link/portaseriale.h"
#include "platform/memory/memoryline.h"
#include "platform/memory/virtualclock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace olk {
namespace {

std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::string ReadAll(MemoryLine& line)
{
    uint8_t buffer[64];
    const uint32_t got = line.Read(buffer, sizeof buffer);
    return std::string(buffer, buffer + got);
}

struct DeskRun {
    std::size_t after;
    std::string bytes;
};

struct SessionCase {
    const char* what;
    std::vector<DeskRun> runs;
    std::vector<std::size_t> pcWrites; // sizes of the PC's writes, in order
    std::string arrived;               // what the PC can read then
    bool hungUp;
};

TEST(MemoryLine, PlaysTheDeskAsThePcWrites)
{
    const SessionCase cases[] = {
        {"a run that waits for nothing is there at once", {{0, "AB"}}, {}, "AB", false},
        {"a run waits until the PC has written its count", {{0, "A"}, {3, "B"}}, {2}, "A", false},
        {"bytes beyond one run's count go towards the next", {{2, "A"}, {1, "B"}}, {3}, "AB", false},
        {"a write past the last run hangs up, unread bytes going with the line", {{1, "A"}}, {1, 1}, "", true},
        {"a desk with nothing to say hangs up at the first byte", {}, {1}, "", true},
    };
    for (const SessionCase& session : cases) {
        SCOPED_TRACE(session.what);
        MemoryLine line("COM1");
        for (const DeskRun& run : session.runs)
            line.Answer(run.after, Bytes(run.bytes));
        for (const std::size_t size : session.pcWrites)
            line.Write(std::vector<uint8_t>(size, 0x55).data(), static_cast<uint32_t>(size));
        EXPECT_EQ(ReadAll(line), session.arrived);
        EXPECT_EQ(line.HungUp(), session.hungUp);
    }
}

TEST(MemoryLine, OpensLikeADeviceThatIsLocked)
{
    std::string unplugged = "COM2";
    PortaSeriale none(unplugged, 9600);
    EXPECT_EQ(unplugged, "Ec1");

    MemoryLine line("COM1");
    std::string first = "COM1";
    std::string second = "COM1";
    auto port = std::make_unique<PortaSeriale>(first, 9600);
    PortaSeriale held(second, 9600);
    EXPECT_EQ(first, "COM1");
    EXPECT_EQ(second, "Ec1");
    EXPECT_FALSE(PortExists("COM1"));
    port.reset();
    EXPECT_TRUE(PortExists("COM1"));

    std::string noRate = "COM1";
    PortaSeriale refused(noRate, 0);
    EXPECT_EQ(noRate, "Ec3");
}

TEST(MemoryLine, AShortReadWaitsOutItsTimeoutOnTheClockUntilTheLineIsGone)
{
    MemoryLine line("COM1");
    line.Answer(0, Bytes("X"));
    std::string name = "COM1";
    PortaSeriale port(name, 9600);
    uint8_t buffer[4];

    auto before = clock::VirtualTime();
    EXPECT_EQ(port.Read(buffer, 4), 1u);
    EXPECT_EQ((clock::VirtualTime() - before).count(), 2 * 4 + 1000); // m is 2 at 9600 baud

    const uint8_t byte = 0;
    EXPECT_EQ(port.Write(&byte, 1), 1u); // past the last run: the desk hangs up
    before = clock::VirtualTime();
    EXPECT_EQ(port.Read(buffer, 4), 0u);
    EXPECT_EQ(port.Write(&byte, 1), 0u);
    EXPECT_EQ(clock::VirtualTime(), before);
    EXPECT_FALSE(port.Drain());
    EXPECT_FALSE(PortExists("COM1"));
}

} // namespace
} // namespace olk
