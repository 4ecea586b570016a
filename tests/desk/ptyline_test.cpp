/*
 * Drives PtyLine, the desk's end of a pseudo-terminal pair, against a PcPort opened on its device
 * path. The checks cover bytes garbled when the two rates differ, the transcript each crossing
 * leaves, what happens to unread bytes when the PC closes its port, paced line time in both
 * directions, a held PC, and RequestStop ending every wait. The tests run threads only where the
 * desk has to block while the PC acts.
 */
#include "desk/ptyline.h"

#include "link/commands.h"
#include "link/datablock.h"
#include "tests/desk/pcport.h"

#include <gtest/gtest.h>

#include <thread>

#include <sys/ioctl.h>

namespace olk::desk {
namespace {

using namespace std::chrono_literals;

// For every byte at positions 0 to 63, GarbleByte must change the byte and must never produce ACK,
// NAK or the first lead byte of a command, so a garbled byte cannot pass for an answer.
TEST(DeskLine, GarbageNeverEqualsTheByteSentNorPassesForAnAnswer)
{
    for (uint64_t position = 0; position < 64; ++position) {
        for (int value = 0; value < 256; ++value) {
            const auto byte = static_cast<uint8_t>(value);
            const uint8_t garbled = GarbleByte(byte, position);
            ASSERT_NE(garbled, byte) << "byte " << value << " at " << position;
            ASSERT_NE(garbled, kAck);
            ASSERT_NE(garbled, kNak);
            ASSERT_NE(garbled, command::kLead0);
        }
    }
}

TEST(DeskLine, BytesCrossIntactOnlyAtTheSameSpeed)
{
    // One line and one port serve all the cases; each case sets both rates and then sends the same
    // four bytes in both directions.
    PtyLine line(false);
    test::PcPort pc(line.DevicePath(), 9600);
    const std::vector<uint8_t> sent{0x01, 0x02, 0xE6, 0xFE};
    struct Case {
        uint32_t pcRate;
        uint32_t deskRate;
        bool garbled;
    };
    for (Case c :
         {Case{9600, 9600, false}, Case{57600, 57600, false}, Case{9600, 57600, true}, Case{115200, 9600, true}}) {
        SCOPED_TRACE(testing::Message() << "pc " << c.pcRate << " desk " << c.deskRate);
        pc.SetRate(c.pcRate);
        line.SetDeskRate(c.deskRate);
        line.Write(sent);
        const std::vector<uint8_t> atPc = pc.Receive(sent.size());
        pc.Send(sent);
        const std::vector<uint8_t> atDesk = line.ReadExactly(sent.size(), 2s);
        ASSERT_EQ(atPc.size(), sent.size());
        ASSERT_EQ(atDesk.size(), sent.size());
        for (std::size_t i = 0; i < sent.size(); ++i) {
            EXPECT_EQ(atPc[i] != sent[i], c.garbled) << "to the PC, byte " << i;
            EXPECT_EQ(atDesk[i] != sent[i], c.garbled) << "to the desk, byte " << i;
        }
        const std::vector<TranscriptEntry> entries = line.Log().Entries();
        ASSERT_GE(entries.size(), 2u);
        // The second-to-last entry is the desk's write to the PC; it keeps the bytes as sent, not
        // as garbled, together with the garbled flag and both rates.
        const TranscriptEntry& toPc = entries[entries.size() - 2];
        EXPECT_EQ(toPc.direction, TranscriptEntry::Direction::DeskToPc);
        EXPECT_EQ(toPc.bytes, sent) << "the transcript keeps what was sent";
        EXPECT_EQ(toPc.garbled, c.garbled);
        EXPECT_EQ(toPc.pcRate, c.pcRate);
        EXPECT_EQ(toPc.deskRate, c.deskRate);
        EXPECT_EQ(entries.back().direction, TranscriptEntry::Direction::PcToDesk);
        EXPECT_EQ(entries.back().garbled, c.garbled);
    }
}

TEST(DeskLine, ThePcClosingItsPortLosesWhatItDidNotReadAndFreesThePort)
{
    PtyLine line(false);
    // The desk writes three bytes and then blocks reading until RequestStop turns that read into
    // LineStopped.
    std::thread desk([&] {
        // The desk listens, as the simulator's worker does, so it follows the PC's openings.
        try {
            line.Write(std::vector<uint8_t>{0xE7, 0x0C, 0x00});
            line.ReadSome(1, std::nullopt);
        } catch (const LineStopped&) {
        }
    });
    {
        test::PcPort first(line.DevicePath());
        ioctl(first.Handle(), TIOCEXCL);
        // The first PC reads one of the three bytes and closes with two still unread, having
        // claimed the port for itself with TIOCEXCL.
        ASSERT_FALSE(first.Receive(1, 2s).empty()) << "the desk's bytes wait for the PC";
    }
    int exclusive = 1;
    std::unique_ptr<test::PcPort> second;
    // Reopens up to 200 times, 5 ms apart, until TIOCGEXCL reports that the claim has ended.
    for (int attempt = 0; attempt < 200 && exclusive != 0; ++attempt) {
        std::this_thread::sleep_for(5ms);
        second = std::make_unique<test::PcPort>(line.DevicePath()); // root may open an exclusive port
        ioctl(second->Handle(), TIOCGEXCL, &exclusive);
    }
    EXPECT_EQ(exclusive, 0) << "the exclusive claim ends with the PC's close";
    // Nothing is left to read, because the unread bytes went with the first PC's close.
    EXPECT_TRUE(second->Receive(1, 50ms).empty()) << "the two bytes the first PC left unread are gone";
    line.RequestStop();
    desk.join();
}

TEST(DeskLine, PacedBytesTakeAtLeastTheirLineTime)
{
    PtyLine line(true);
    test::PcPort pc(line.DevicePath(), 115200);
    line.SetDeskRate(115200);
    // At 10 bits a byte, 115200 baud moves 11520 bytes a second, so 1152 bytes take 0.1 s.
    const std::vector<uint8_t> bytes(1152, 0x33); // 100 ms of line time at 115200
    const auto start = std::chrono::steady_clock::now();
    line.Write(bytes);
    // A paced Write returns only after its line time has passed.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 100ms);
    EXPECT_EQ(pc.Receive(bytes.size()), bytes);
}

TEST(DeskLine, PacedBytesFromThePcReachTheDeskAfterTheirLineTime)
{
    PtyLine line(true);
    test::PcPort pc(line.DevicePath(), 115200);
    line.SetDeskRate(115200);
    const std::vector<uint8_t> bytes(1152, 0x5C); // 100 ms of line time at 115200
    const auto start = std::chrono::steady_clock::now();
    pc.Send(bytes);
    EXPECT_EQ(line.ReadExactly(bytes.size(), 1s), bytes);
    // The bytes from the PC are held back by the same line time before ReadSome delivers them to
    // the desk.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 100ms);
}

// Whether one byte from the PC gets into the pair at once, never waiting.
bool PcWriteGoesIn(const test::PcPort& pc)
{
    const uint8_t byte = 0x5A;
    // The descriptor does not block, so write returns something other than 1 when the pair will
    // not take the byte.
    return ::write(pc.Handle(), &byte, 1) == 1;
}

TEST(DeskLine, AHeldPcIsStoppedWhileMoreThanAFifoOfItsBytesTravels)
{
    // The second argument holds the PC back, so its writes go in only while the desk is listening
    // and the backlog is small.
    PtyLine line(true, true);
    test::PcPort pc(line.DevicePath(), 9600);
    EXPECT_FALSE(PcWriteGoesIn(pc)) << "the desk is not listening yet";
    // A short read with a 10 ms deadline starts the desk listening and finds nothing.
    EXPECT_TRUE(line.ReadSome(1, std::chrono::steady_clock::now() + 10ms).empty());
    // A second of line time in one write: more than a held UART sends, as a late look finds.
    const std::vector<uint8_t> burst(960, 0x33);
    const auto sent = std::chrono::steady_clock::now();
    pc.Send(burst);
    EXPECT_EQ(line.ReadSome(1, sent + 1s), std::vector<uint8_t>{0x33});
    EXPECT_FALSE(PcWriteGoesIn(pc)) << "more than a FIFO's worth still on its way";
    EXPECT_EQ(line.ReadExactly(burst.size() - 1, 2s), std::vector<uint8_t>(burst.size() - 1, 0x33));
    // The whole burst must take at least PtyLine::kLongestBacklog to cross.
    EXPECT_GE(std::chrono::steady_clock::now() - sent, PtyLine::kLongestBacklog) << "the burst travels";
    EXPECT_TRUE(PcWriteGoesIn(pc)) << "all of it arrived";
}

TEST(DeskLine, AHeldPcLosesNothing)
{
    PtyLine line(true, true);
    test::PcPort pc(line.DevicePath(), 115200);
    line.SetDeskRate(115200);
    std::vector<uint8_t> bytes(600);
    // Each byte is its index times 7, taken modulo 256, so a byte that is lost or out of order
    // shows up as a mismatch.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7);
    // Sends from a thread, because a held PC's writes wait while the desk reads.
    std::thread sender([&] { pc.Send(bytes); });
    EXPECT_EQ(line.ReadExactly(bytes.size(), 3s), bytes);
    sender.join();
}

TEST(DeskLine, StoppingEndsEveryWait)
{
    PtyLine line(false);
    // A read with no deadline waits until RequestStop and must then throw LineStopped.
    std::thread waiter([&] { EXPECT_THROW(line.ReadSome(1, std::nullopt), LineStopped); });
    line.RequestStop();
    waiter.join();
    // After a stop, a later Pause throws LineStopped as well.
    EXPECT_THROW(line.Pause(10s), LineStopped);
}

} // namespace
} // namespace olk::desk
