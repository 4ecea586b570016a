// The desk link end to end: real operation threads on a real pseudo-terminal against the desk
// simulator, asserting what crossed the line, the result code and what the views showed.
#include "desk/desksimulator.h"
#include "link/commands.h"
#include "link/datablock.h"
#include "link/getinfo.h"
#include "tests/support/cases.h"
#include "tests/support/deskoncom1.h"
#include "tests/support/settled.h"
#include "tests/support/testimages.h"
#include "tests/support/windowstart.h"
#include "tests/support/wirebytes.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace olk {
namespace {

using test::AsBytes;
using test::Bytes;
using test::Concat;
using test::Repeat;
using Clock = std::chrono::steady_clock;
using test::PrintTo;

// The four bytes of the list command; PcBytesAfter(4) skips exactly these, so its results begin
// with the rate value.
const Bytes kListCommand = AsBytes(command::kFixtureList);
// The rate goes out least significant byte first: 0x0000E100 is 57600, just as 460800 goes out
// below as 0x00, 0x08, 0x07, 0x00.
const Bytes k57600 = {0x00, 0xE1, 0x00, 0x00};
// One byte answers each block: kAck accepts it and kNak asks for it again, as the refusal tests
// show by counting each.
const Bytes kAck = {0xE6};
const Bytes kNak = {0xE7};

class LinkEndToEnd : public testing::Test, public test::DeskOnCom1 {
protected:
    // Runs GetInfo on COM1 to its end and returns its result code; baud 0 leaves the rate to
    // negotiation, which the first test shows settling on 57600, while any other value is sent as
    // a fixed rate.
    int RunGetInfo(uint32_t baud = 0)
    {
        test::WindowStart start;
        start.baud = baud;
        const test::OperationEnd end = test::RunOnCom1<GetInfo>(views, start);
        EXPECT_TRUE(end.ended);
        return end.resultCode;
    }

    // Bytes the PC sent after the handshake: the baud value, then its answers to the blocks.
    Bytes PcBytesAfter(std::size_t skip) const
    {
        const Bytes all = test::SettledBytesFromPc(*desk);
        // A skip at or past the end gives an empty result rather than an iterator beyond end().
        return all.size() <= skip ? Bytes{} : Bytes(all.begin() + static_cast<std::ptrdiff_t>(skip), all.end());
    }

    // Records every call on the views in order; log keeps the whole sequence and Matching picks
    // the entries with a given prefix.
    test::RecordingViews views;
};

TEST_F(LinkEndToEnd, GetInfoShowsModelAndReleaseAndTheNegotiatedRateWhileItRuns)
{
    desk::DeskConfig config;
    config.release = "3.07b";
    config.fixtures = desk::test::Library(5);
    StartDesk(config);

    // Result code 0 is success for GetInfo; the failures below end with 5, 7, 8, 9 or 10.
    EXPECT_EQ(RunGetInfo(), 0);

    EXPECT_EQ(views.mixerName, "    Korvan 1  ");
    EXPECT_EQ(views.release, "3.07b");
    // Five fixtures fit into one list block, so the PC acknowledges twice: once for the header and
    // once for that block.
    EXPECT_EQ(test::SettledBytesFromPc(*desk), Concat({kListCommand, k57600, kAck, kAck}));
    EXPECT_EQ(views.Matching("dialog"), std::vector<std::string>{});
    // While the progress window is up the display shows 57600; the end puts it back to 0.
    const auto& log = views.log;
    // Entries before progress.show are what the views held when the window appeared, so both rate
    // displays must already read 57600 there.
    const auto shown = std::find(log.begin(), log.end(), "progress.show");
    ASSERT_NE(shown, log.end());
    EXPECT_NE(std::find(log.begin(), shown, "baudValue=57600"), shown);
    EXPECT_NE(std::find(log.begin(), shown, "greenBar=57600"), shown);
    // With a single list block the position goes from 0 straight to 100.
    EXPECT_EQ(views.Matching("progress.position"),
              (std::vector<std::string>{"progress.position=0", "progress.position=100"}));
    EXPECT_EQ(views.baudValue, "0");
    EXPECT_EQ(views.baudBar, "idle");
    EXPECT_EQ(views.endedNotices, 1);
    // Every full-sized block the desk sent went out at the negotiated rate.
    for (const auto& entry : desk->Transcript()) {
        if (entry.direction == desk::TranscriptEntry::Direction::DeskToPc && entry.bytes.size() == kBlockSize) {
            EXPECT_EQ(entry.deskRate, 57600u);
        }
    }
}

TEST_F(LinkEndToEnd, AFixedRateIsSentWithoutProbingAndBothEndsSwitch)
{
    StartDesk();
    EXPECT_EQ(RunGetInfo(460800), 0);
    // After the list command the PC sends the requested rate as is and a single acknowledgement,
    // since a desk without fixtures sends the header alone.
    EXPECT_EQ(PcBytesAfter(4), Concat({{0x00, 0x08, 0x07, 0x00}, kAck}));
    // Keeps the loop from passing vacuously when no full block was recorded.
    bool sawHeader = false;
    for (const auto& entry : desk->Transcript()) {
        if (entry.direction == desk::TranscriptEntry::Direction::DeskToPc && entry.bytes.size() == kBlockSize) {
            sawHeader = true;
            EXPECT_EQ(entry.deskRate, 460800u);
            EXPECT_EQ(entry.pcRate, 460800u);
            // Equal rates at both ends mean the desk's bytes arrived intact.
            EXPECT_FALSE(entry.garbled);
        }
    }
    EXPECT_TRUE(sawHeader);
}

// Shapes the desk's handshake answer: the model and sub code it reports, an optional lead byte in
// place of the usual one, and how many bytes of the answer it sends.
struct AnswerCase {
    const char* name;
    uint8_t modelCode;
    uint8_t subCode;
    std::optional<uint8_t> lead;
    std::size_t length;
};

class BadHandshakeTest : public LinkEndToEnd, public testing::WithParamInterface<AnswerCase> {};

// 0xE6 would name a model in the table, but a handshake must lead with 0xE7; a cut answer leaves
// part of the buffer's "Err", which names no desk.
TEST_P(BadHandshakeTest, EndsWithBadAnswerAndLeavesTheNameAlone)
{
    desk::DeskConfig config;
    config.modelCode = GetParam().modelCode;
    config.subCode = GetParam().subCode;
    config.faults.handshakeLead = GetParam().lead;
    config.faults.handshakeLength = GetParam().length;
    StartDesk(config);
    views.mixerName = "previous";

    // Code 8 ends before the rate is sent: the PC's only bytes are the one list command, and the
    // view keeps the name set before the run.
    EXPECT_EQ(RunGetInfo(), 8);

    EXPECT_EQ(test::SettledBytesFromPc(*desk), kListCommand);
    EXPECT_EQ(views.mixerName, "previous");
    EXPECT_EQ(views.Matching("dialog"), std::vector<std::string>{"dialog Error: Bad answer code from mixer !"});
}

INSTANTIATE_TEST_SUITE_P(Answers, BadHandshakeTest,
                         testing::Values(AnswerCase{"lead E6", 0x0C, 0x00, 0xE6, 3},
                                         AnswerCase{"unknown pair", 0x0C, 0x30, std::nullopt, 3},
                                         AnswerCase{"one byte", 0x0C, 0x00, std::nullopt, 1},
                                         AnswerCase{"two bytes", 0x0C, 0x00, std::nullopt, 2}),
                         [](const auto& testCase) {
                             // Test names may hold only letters, digits and underscores, so the
                             // spaces in the case names are replaced.
                             std::string name = testCase.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST_F(LinkEndToEnd, ASilentDeskIsGreetedThreeTimesThenNotResponding)
{
    desk::DeskConfig config;
    config.faults.silent = true;
    StartDesk(config);

    const auto start = Clock::now();
    // Code 7 follows three unanswered greetings, and the waits between them add up to at least
    // three seconds.
    EXPECT_EQ(RunGetInfo(), 7);

    EXPECT_GE(std::chrono::duration<double>(Clock::now() - start).count(), 3.0);
    EXPECT_EQ(test::SettledBytesFromPc(*desk), Concat({kListCommand, kListCommand, kListCommand}));
    EXPECT_EQ(views.Matching("dialog"), std::vector<std::string>{"dialog Error: Mixer not responding !"});
}

TEST_F(LinkEndToEnd, AHeldDeviceCannotBeInitialisedAndNothingIsSent)
{
    StartDesk();
    // The test opens the pseudo-terminal itself and takes an exclusive lock without blocking, so
    // GetInfo finds the device held and ends with code 5 before writing any byte.
    const int holder = open(desk->DevicePath().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);

    EXPECT_EQ(RunGetInfo(), 5);
    // Released only after the run, so the lock is held for all of it.
    close(holder);

    EXPECT_EQ(test::SettledBytesFromPc(*desk), Bytes{});
    EXPECT_EQ(views.Matching("dialog"), std::vector<std::string>{"dialog Error: Cannot initialize device!"});
}

TEST_F(LinkEndToEnd, AWrongSumIsRefusedAndTheBlockReadAfresh)
{
    desk::DeskConfig config;
    config.fixtures = desk::test::Library(5);
    // Index 0 is the header, so {1, 1} spoils the first list block's sum once: the PC acknowledges
    // the header, refuses the block, then accepts the copy sent again.
    config.faults.corruptSum = {{1, 1}};
    StartDesk(config);

    EXPECT_EQ(RunGetInfo(), 0);
    EXPECT_EQ(PcBytesAfter(4), Concat({k57600, kAck, kNak, kAck}));
}

TEST_F(LinkEndToEnd, FifteenRefusalsSpreadOverTheTransferEndItRightAfterTheLast)
{
    desk::DeskConfig config;
    config.fixtures = desk::test::Library(64); // exactly three list blocks
    // Refusals count across the whole transfer: the header and the first list block are each
    // refused five times and then accepted, and the fifteenth refusal, on the second list block,
    // ends the run with code 10 and no acknowledgement, so the third list block is never asked
    // for.
    config.faults.corruptSum = {{0, 5}, {1, 5}, {2, 5}};
    StartDesk(config);

    EXPECT_EQ(RunGetInfo(), 10);
    EXPECT_EQ(PcBytesAfter(4), Concat({k57600, Repeat(0xE7, 5), kAck, Repeat(0xE7, 5), kAck, Repeat(0xE7, 5)}));
    EXPECT_EQ(views.Matching("dialog"),
              std::vector<std::string>{
                  "dialog Error: Problems with communication or communication broken !\nControl the cable !"});
}

TEST_F(LinkEndToEnd, ABlockArrivingInPiecesIsAcceptedWhole)
{
    desk::DeskConfig config;
    config.fixtures = desk::test::Library(5);
    // One block is written in three pieces of 100, 100 and 58 bytes, 40 ms apart; the PC keeps
    // reading until the block is whole and acknowledges it once.
    config.faults.pieces = {100, 100, 58};
    config.faults.pieceDelayMs = 40;
    StartDesk(config);

    EXPECT_EQ(RunGetInfo(), 0);
    EXPECT_EQ(PcBytesAfter(4), Concat({k57600, kAck, kAck}));
}

TEST_F(LinkEndToEnd, AHeaderAnnouncingNoBlocksEndsTheLoopAtOnce)
{
    StartDesk(); // no fixtures: no list blocks
    EXPECT_EQ(RunGetInfo(), 0);
    // A header announcing zero blocks gets its acknowledgement and nothing more, and the progress
    // window shows once and never leaves position 0.
    EXPECT_EQ(PcBytesAfter(4), Concat({k57600, kAck}));
    EXPECT_EQ(views.Matching("progress.position"), std::vector<std::string>{"progress.position=0"});
    EXPECT_EQ(views.Matching("progress.show").size(), 1u);
}

TEST_F(LinkEndToEnd, CancelDuringAReceiveEndsWithinOneReadAndSendsNothingMore)
{
    StartDesk(desk::test::SlowListDesk());
    Clock::time_point cancelledAt;
    // Cancels from inside the view callback as soon as the progress window shows, which is after
    // the header was acknowledged and while the first list block is being read.
    views.onRecord = [&](const std::string& entry) {
        if (entry == "progress.show") {
            cancelledAt = Clock::now();
            views.attached->Terminate();
        }
    };

    EXPECT_EQ(RunGetInfo(), 9);

    // The slow desk keeps its block in flight, so ending within three seconds shows the receive
    // noticed the cancel instead of waiting out the whole block.
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - cancelledAt).count(), 3.0);
    // The header was accepted before the progress window showed; the list block in flight is not.
    EXPECT_EQ(test::SettledBytesFromPc(*desk), Concat({kListCommand, k57600, kAck}));
    EXPECT_EQ(views.Matching("dialog"),
              std::vector<std::string>{"dialog Information: Transmission interrupted by user."});
    // The handshake set the name before the cancel, and code 9 leaves it as it was.
    EXPECT_EQ(views.mixerName, "    Korvan 1  ");
}

struct MismatchCase {
    const char* name;
    uint32_t requested;
    bool deskIgnoresSwitch;
};

class RateMismatchTest : public LinkEndToEnd, public testing::WithParamInterface<MismatchCase> {};

// Both ends must run at one rate after the switch; when they do not, every byte arrives garbled
// and the first exchange at the new rate fails.
TEST_P(RateMismatchTest, EndsWithALineFailure)
{
    desk::DeskConfig config;
    // Either the PC asks for a rate it will not switch to, or the desk keeps its own rate; either
    // way the next exchange reads garbled bytes and GetInfo ends with code 10.
    config.faults.ignoreRateSwitch = GetParam().deskIgnoresSwitch;
    StartDesk(config);
    EXPECT_EQ(RunGetInfo(GetParam().requested), 10);
    bool sawGarble = false;
    // A single garbled entry anywhere in the transcript is enough.
    for (const auto& entry : desk->Transcript())
        sawGarble = sawGarble || entry.garbled;
    EXPECT_TRUE(sawGarble);
}

INSTANTIATE_TEST_SUITE_P(Ends, RateMismatchTest,
                         testing::Values(MismatchCase{"PcRefusesTheRate", 12345, false},
                                         MismatchCase{"DeskStaysAt9600", 0, true}),
                         test::CaseName);

} // namespace
} // namespace olk
