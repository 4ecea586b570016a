/*
 * Drives a DeskSimulator from the PC's end of its serial device and checks what it sends, stores
 * and records: handshakes, block transfers with ACK, NAK and resends, rate switches, injected
 * faults and the transcript. The DeskOnLine fixture holds one simulator and one PcPort, and Start
 * makes both anew, so a test can loop over cases with a fresh desk each time. Its helpers play the
 * PC's side: Negotiate for the handshake and rate, ReceiveTransfer and SendTransfer for blocks,
 * and AskFreeMemory as a probe that the desk is idle at 9600 again. HeardFromPc and BackToIdle
 * poll the desk where timing matters.
 */
#include "desk/desksimulator.h"

#include "link/commands.h"
#include "link/datablock.h"
#include "link/littleendian.h"
#include "tests/desk/pcport.h"
#include "tests/support/testimages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <thread>

#include <sys/ioctl.h>

namespace olk::desk {
namespace {

using namespace std::chrono_literals;
using test::Bytes;
using test::PcPort;
using Direction = TranscriptEntry::Direction;

// Every test that must see the desk stay silent waits this long, once.
constexpr auto kSilence = 150ms;

// Four bytes, little-endian, as the PC announces a rate; 19200 (0x4B00) becomes 00 4B 00 00.
Bytes Value32(uint32_t value)
{
    Bytes bytes(4);
    WriteDWord(bytes.data(), 0, value);
    return bytes;
}

// Pads with NULs, or cuts, to the fixed field of command::kFixtureNameSize bytes that the desk
// reads after a removal or get-fixture command.
Bytes NameField(std::string name)
{
    name.resize(command::kFixtureNameSize, '\0');
    return Bytes(name.begin(), name.end());
}

// The 256-byte slice at index, made into a block with its sum; the slice must lie wholly inside
// the image, so the images sent here are whole multiples of 256 bytes.
Bytes Block(const Bytes& image, std::size_t index)
{
    return test::BlockOf(std::span(image).subspan(index * 256, 256));
}

// What a PC makes of one transfer from the desk.
struct Reception {
    Bytes image;                // the data bytes of every accepted block
    std::map<int, int> badSums; // block -> copies that arrived with a wrong sum
};

// Each call to Start discards the previous desk and port, so every case of a looping test talks to
// a fresh desk.
class DeskOnLine : public testing::Test {
protected:
    void Start(DeskConfig config = {})
    {
        desk_ = std::make_unique<DeskSimulator>(std::move(config));
        // The PC opens the device that the simulator made, so the port comes after the desk.
        pc_ = std::make_unique<PcPort>(desk_->DevicePath());
    }

    DeskSimulator& Desk() { return *desk_; }
    PcPort& Pc() { return *pc_; }

    // The PC's side of a handshake: command at 9600, the desk's answer, the rate announced, and
    // the PC's own switch to it unless told to stay.
    Bytes Negotiate(std::span<const uint8_t> command, uint32_t rate, bool pcSwitches = true)
    {
        // Always from 9600: an earlier transfer may have left the PC at another rate, and commands
        // go out at 9600.
        Pc().SetRate(9600);
        Pc().Send(command);
        Bytes answer = Pc().Receive(3);
        if (answer.size() != 3)
            throw std::runtime_error("no handshake answer");
        Pc().Send(Value32(rate));
        // With pcSwitches false the PC stays at 9600 while the desk moves on, which is how the
        // garbling and late-switch tests make the two speeds differ.
        if (pcSwitches)
            Pc().SetRate(rate);
        return answer;
    }

    Bytes ReceiveBlock(int index, Reception& reception)
    {
        // Loops until a copy with a good sum arrives: each bad copy is counted under its index and
        // NAKed, so the desk sends the same block again; a short read throws instead.
        for (;;) {
            Bytes block = Pc().Receive(kBlockSize);
            if (block.size() != kBlockSize)
                throw std::runtime_error("block " + std::to_string(index) + " did not arrive");
            if (BlockSumMatches(block.data())) {
                Pc().Send(kAck);
                // Only the data bytes are kept; the sum bytes after them are dropped.
                return Bytes(block.begin(), block.begin() + kBlockDataSize);
            }
            ++reception.badSums[index];
            Pc().Send(kNak);
        }
    }

    // Receives a header block and the blocks it announces, answering as a PC does.
    Reception ReceiveTransfer()
    {
        Reception reception;
        reception.image = ReceiveBlock(0, reception);
        // The header's dword at offset 8 counts the record blocks that follow; the header's own
        // data stays first in the image.
        const uint32_t count = ReadDWord(reception.image.data(), 8);
        // Records are numbered from 1, the header being 0, so the badSums keys line up with the
        // block numbers in the corruptSum faults.
        for (uint32_t i = 1; i <= count; ++i) {
            Bytes record = ReceiveBlock(static_cast<int>(i), reception);
            reception.image.insert(reception.image.end(), record.begin(), record.end());
        }
        return reception;
    }

    // Sends the image block by block, resending after a NAK; the blocks listed in badOnce go out
    // once with a wrong sum first. Returns every answer the desk gave, stopping at one that is
    // neither ACK nor NAK, or at none.
    Bytes SendTransfer(const Bytes& image, const std::set<std::size_t>& badOnce = {})
    {
        Bytes answers;
        std::set<std::size_t> spoiled;
        // index moves on only after an ACK: a NAK resends the same slice, and any other byte, or
        // silence, stops the loop.
        for (std::size_t index = 0; index * 256 < image.size();) {
            Bytes block = Block(image, index);
            // insert succeeds only the first time, so a listed block is spoiled once and its
            // resend after the NAK carries a true sum; bumping byte 256 touches the sum, never the
            // data.
            if (badOnce.count(index) != 0 && spoiled.insert(index).second)
                ++block[256];
            Pc().Send(block);
            Bytes answer = Pc().Receive(1);
            if (answer.empty())
                return answers;
            answers.push_back(answer[0]);
            if (answer[0] == kAck)
                ++index;
            else if (answer[0] != kNak)
                return answers;
        }
        return answers;
    }

    uint32_t AskFreeMemory()
    {
        // A desk still in a transfer would send its own bytes first, so a plausible four-byte
        // answer shows the desk idle at 9600.
        Pc().SetRate(9600);
        Pc().Send(command::kFreeMemory);
        Bytes answer = Pc().Receive(4);
        if (answer.size() != 4)
            throw std::runtime_error("no free memory answer");
        return ReadDWord(answer.data(), 0);
    }

    // True once the desk has heard this many bytes from the PC. A PC changes its speed only after
    // the desk took what it sent at the old one; a test that switches must wait for that too.
    bool HeardFromPc(std::size_t count)
    {
        // Polls every 5 ms for at most 400 rounds, about two seconds, before giving up.
        for (int i = 0; i < 400; ++i) {
            if (Desk().BytesFromPc().size() >= count)
                return true;
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }

    // True once the desk is back at 9600; transfers end there by themselves.
    bool BackToIdle()
    {
        for (int i = 0; i < 400; ++i) {
            // The same two-second poll, on the desk's current rate.
            if (Desk().Rate() == 9600)
                return true;
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }

    std::vector<TranscriptEntry> EntriesToPc()
    {
        std::vector<TranscriptEntry> entries = Desk().Transcript();
        // Keeps only what the desk sent, in transcript order.
        std::erase_if(entries, [](const TranscriptEntry& e) { return e.direction != Direction::DeskToPc; });
        return entries;
    }

private:
    std::unique_ptr<DeskSimulator> desk_;
    std::unique_ptr<PcPort> pc_;
};

// Each case starts a fresh desk with its model and sub codes; the faults can replace the lead
// byte, or cut the answer to two or one bytes, as the last three cases do.
TEST_F(DeskOnLine, AnswersTheHandshakeWithLeadModelAndSubCode)
{
    struct Case {
        const char* what;
        std::span<const uint8_t> command;
        uint8_t model;
        uint8_t sub;
        std::optional<uint8_t> lead;
        std::size_t length;
        Bytes expected;
    };
    const Case cases[] = {
        {"backup, default desk", command::kBackup, 0x0C, 0x00, std::nullopt, 3, {0xE7, 0x0C, 0x00}},
        {"fixture list, Korvan 2/XT", command::kFixtureList, 0x18, 0xA6, std::nullopt, 3, {0xE7, 0x18, 0xA6}},
        {"firmware", command::kFirmware, 0x14, 0xA6, std::nullopt, 3, {0xE7, 0x14, 0xA6}},
        {"restore with a wrong lead byte", command::kRestore, 0x0C, 0x00, 0xE6, 3, {0xE6, 0x0C, 0x00}},
        {"get fixture, cut to two bytes", command::kGetFixture, 0x0C, 0x00, std::nullopt, 2, {0xE7, 0x0C}},
        {"add fixture, cut to one byte", command::kAddFixture, 0x0C, 0x00, std::nullopt, 1, {0xE7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeskConfig config;
        config.modelCode = c.model;
        config.subCode = c.sub;
        config.faults.handshakeLead = c.lead;
        config.faults.handshakeLength = c.length;
        Start(config);
        Pc().Send(c.command);
        EXPECT_EQ(Pc().Receive(c.expected.size()), c.expected);
        EXPECT_EQ(Desk().BytesToPc(), c.expected) << "the answer went out in one run, nothing more";
    }
}

TEST_F(DeskOnLine, BacksUpItsUserDataAtTheAnnouncedRate)
{
    DeskConfig config;
    // This work file comes out as four blocks here, which with the handshake answer makes the five
    // entries counted below.
    config.userData = test::WorkFile(3, 5);
    Start(config);
    Negotiate(command::kBackup, 57600);
    EXPECT_EQ(ReceiveTransfer().image, config.userData);
    EXPECT_TRUE(BackToIdle());

    std::vector<TranscriptEntry> toPc = EntriesToPc();
    ASSERT_EQ(toPc.size(), 5u) << "the handshake answer and four blocks";
    // The handshake answer goes out before the switch; every block after it goes at 57600, with
    // the PC already there.
    EXPECT_EQ(toPc[0].deskRate, 9600u);
    for (std::size_t i = 1; i < toPc.size(); ++i) {
        EXPECT_EQ(toPc[i].deskRate, 57600u);
        EXPECT_EQ(toPc[i].pcRate, 57600u) << "the desk waited for the PC to follow";
        EXPECT_FALSE(toPc[i].garbled);
    }
}

TEST_F(DeskOnLine, GeneratedUserDataArrivesWithATrueHeader)
{
    DeskConfig config;
    // No userData is given, so the desk makes its own; its header must still carry the true sum,
    // count and release.
    config.release = "5.55";
    Start(config);
    Negotiate(command::kBackup, 115200);
    const Bytes image = ReceiveTransfer().image;
    EXPECT_EQ(image, Desk().UserData());
    // Header layout: the record sum at offset 0, the record count at 8 (size / 256 less the
    // header), and the release as NUL-terminated text at 12.
    EXPECT_EQ(ReadDWord(image.data(), 0), test::RecordSum(image));
    EXPECT_EQ(ReadDWord(image.data(), 8), image.size() / 256 - 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(image.data() + 12), "5.55");
}

TEST_F(DeskOnLine, ResendsTheWholeBlockAfterANak)
{
    Start();
    Negotiate(command::kBackup, 38400);
    const Bytes first = Pc().Receive(kBlockSize);
    // A NAK for the header must bring back the identical block, sum included; the ACK after it
    // moves on to the first record, bytes 256 to 511 of the user data.
    Pc().Send(kNak);
    const Bytes second = Pc().Receive(kBlockSize);
    EXPECT_EQ(second, first);
    Pc().Send(kAck);
    const Bytes next = Pc().Receive(kBlockSize);
    ASSERT_EQ(next.size(), kBlockSize);
    EXPECT_TRUE(std::equal(next.begin(), next.begin() + 256, Desk().UserData().begin() + 256))
        << "then the first record";
}

TEST_F(DeskOnLine, SendsChosenBlocksWithAWrongSumSoManyTimes)
{
    // Each map takes a block index to the number of bad-sum copies sent before a good one; the
    // PC's tally must equal it exactly, 15 copies of block 2 included.
    for (const std::map<int, int>& corrupt :
         {std::map<int, int>{{0, 1}}, std::map<int, int>{{1, 2}, {4, 1}}, std::map<int, int>{{2, 15}}}) {
        DeskConfig config;
        config.faults.corruptSum = corrupt;
        Start(config);
        Negotiate(command::kBackup, 19200);
        Reception reception = ReceiveTransfer();
        EXPECT_EQ(reception.badSums, corrupt);
        EXPECT_EQ(reception.image, Desk().UserData()) << "the data bytes were never touched";
    }
}

TEST_F(DeskOnLine, WritesEveryBlockInTheGivenPiecesWithPauses)
{
    DeskConfig config;
    // A block of kBlockSize bytes splits as 100 + 100 + 50 plus the 8 left over, a fourth piece;
    // the default user data is five blocks, so 1 + 5 × 4 desk entries.
    config.faults.pieces = {100, 100, 50};
    config.faults.pieceDelayMs = 15;
    Start(config);
    Negotiate(command::kBackup, 57600);
    EXPECT_EQ(ReceiveTransfer().image, Desk().UserData());

    std::vector<TranscriptEntry> toPc = EntriesToPc();
    ASSERT_EQ(toPc.size(), 1u + 5u * 4u) << "the handshake, then four pieces for each of five blocks";
    for (std::size_t block = 0; block < 5; ++block) {
        const TranscriptEntry* pieces = &toPc[1 + block * 4];
        EXPECT_EQ(pieces[0].bytes.size(), 100u);
        EXPECT_EQ(pieces[1].bytes.size(), 100u);
        EXPECT_EQ(pieces[2].bytes.size(), 50u);
        EXPECT_EQ(pieces[3].bytes.size(), 8u) << "what the pieces leave goes out as one more";
        // Each piece leaves at least pieceDelayMs after the one before it.
        for (int i = 1; i < 4; ++i)
            EXPECT_GE(pieces[i].time - pieces[i - 1].time, 15ms);
    }
}

TEST_F(DeskOnLine, ListsTwentyTwoFixturesInTwoBlocksThenAnswersFreeMemoryAt9600)
{
    DeskConfig config;
    config.freeMemory = 1048575;
    // Twenty-two 12-byte entries take 264 bytes, more than one 256-byte record holds, so the list
    // needs two records after the header: 3 × 256 bytes in all.
    for (int i = 0; i < 22; ++i) {
        std::string name = "FIXTURE" + std::to_string(i);
        config.fixtures.push_back(Fixture{name, test::FixtureFile(name, 10)});
    }
    Start(config);
    Negotiate(command::kFixtureList, 38400);
    const Bytes list = ReceiveTransfer().image;
    ASSERT_EQ(list.size(), 3u * 256u);
    EXPECT_EQ(ReadDWord(list.data(), 8), 2u);
    // The word at offset 156 of the header holds the fixture count.
    EXPECT_EQ(ReadWord(list.data(), 156), 22u);
    EXPECT_EQ(ReadDWord(list.data(), 0), test::RecordSum(list));
    // Entries begin at the first record, 12 bytes apiece: the 22nd starts at 256 + 252 = 508, and
    // the 0xFF end mark follows the last entry at 256 + 264 = 520.
    constexpr std::ptrdiff_t kTwentySecondEntry = 256 + 21 * 12;
    EXPECT_EQ(std::string(list.begin() + kTwentySecondEntry, list.begin() + kTwentySecondEntry + 9), "FIXTURE21");
    EXPECT_EQ(list[256 + 22 * 12], 0xFF) << "the end of the list";

    EXPECT_EQ(AskFreeMemory(), 1048575u) << "the desk went back to 9600 by itself";
    EXPECT_EQ(Desk().Rate(), 9600u);
}

TEST_F(DeskOnLine, AnEmptyLibraryIsAHeaderAlone)
{
    Start();
    Negotiate(command::kFixtureList, 57600);
    const Bytes list = ReceiveTransfer().image;
    EXPECT_EQ(list.size(), 256u);
    EXPECT_EQ(ReadWord(list.data(), 156), 0u);
    // 200000 is the free memory a desk reports when the config gives none; the later tests rely on
    // it too.
    EXPECT_EQ(AskFreeMemory(), 200000u);
}

TEST_F(DeskOnLine, AnswersRemovalsByWhatItHolds)
{
    struct Case {
        const char* name;
        std::optional<uint8_t> override;
        uint8_t answer;
        std::vector<std::string> left;
    };
    // PAR64 is removed and ACKed; WASH is patched, so it is NAKed and kept; an unknown name is
    // NAKed; removeAnswer forces 0x42 back while nothing is removed.
    const Case cases[] = {
        {"PAR64", std::nullopt, kAck, {"WASH"}},
        {"WASH", std::nullopt, kNak, {"PAR64", "WASH"}},
        {"NOSUCH", std::nullopt, kNak, {"PAR64", "WASH"}},
        {"PAR64", 0x42, 0x42, {"PAR64", "WASH"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeskConfig config;
        config.fixtures = {Fixture{"PAR64", test::FixtureFile("PAR64", 300)},
                           Fixture{"WASH", test::FixtureFile("WASH", 400)}};
        config.patchedFixtures = {"WASH"};
        config.removeAnswer = c.override;
        Start(config);
        Pc().Send(command::kRemoveFixture);
        Pc().Send(NameField(c.name));
        EXPECT_EQ(Pc().Receive(1), Bytes{c.answer});
        std::vector<std::string> left;
        for (const Fixture& fixture : Desk().Fixtures())
            left.push_back(fixture.name);
        EXPECT_EQ(left, c.left);
        // Removing PAR64 gives back its 300 bytes, 200000 + 300 = 200300; every other case leaves
        // the default 200000.
        EXPECT_EQ(Desk().FreeMemory(), c.left.size() == 1 ? 200300u : 200000u);
    }
}

TEST_F(DeskOnLine, GivesItsVerdictAfterTheWholeFirmwareImage)
{
    Start();
    Bytes image(command::kFirmwareImageSize);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<uint8_t>(i * 31 + i / 512);
    for (const uint8_t verdict : std::array<uint8_t, 3>{0xA6, 0xA7, 0xE6}) {
        SCOPED_TRACE(int(verdict));
        // One desk serves all three verdicts: each round is a whole firmware exchange at 9600 and
        // leaves it ready for the next.
        Desk().SetFirmwareVerdict(verdict);
        Pc().Send(command::kFirmware);
        // The default desk's handshake answer; firmware takes no rate value, and the image follows
        // at once.
        EXPECT_EQ(Pc().Receive(3), (Bytes{0xE7, 0x0C, 0x00}));
        Pc().Send(std::span(image).first(image.size() - 1));
        if (verdict == 0xA6) {
            // Checked only in the first round, so the kSilence wait is paid once.
            EXPECT_TRUE(Pc().Receive(1, kSilence).empty()) << "no verdict before the last byte";
        }
        Pc().Send(image.back());
        EXPECT_EQ(Pc().Receive(1), Bytes{verdict});
        EXPECT_EQ(Desk().ReceivedFirmware(), image);
        EXPECT_EQ(Desk().Rate(), 9600u) << "the firmware stays at 9600 throughout";
    }
}

TEST_F(DeskOnLine, GarblesBothWaysWhileTheSpeedsDiffer)
{
    struct Case {
        const char* what;
        bool pcSwitches;
        bool deskIgnoresSwitch;
    };
    // Two ways for the speeds to differ: the PC stays at 9600 while the desk moves to 57600, or
    // the PC moves while the desk ignores the switch.
    for (Case c : {Case{"the PC does not switch", false, false}, Case{"the desk does not switch", true, true}}) {
        SCOPED_TRACE(c.what);
        DeskConfig config;
        config.faults.ignoreRateSwitch = c.deskIgnoresSwitch;
        Start(config);
        Negotiate(command::kBackup, 57600, c.pcSwitches);
        const Bytes heard = Pc().Receive(kBlockSize);
        ASSERT_EQ(heard.size(), kBlockSize);
        Pc().Send(kNak); // garbage to the desk as well: neither ACK nor NAK, so the transfer ends
        // The desk must have taken the command, the four-byte rate and the NAK before
        // AskFreeMemory, back at 9600, asks it anything.
        ASSERT_TRUE(HeardFromPc(4 + 4 + 1));
        EXPECT_EQ(AskFreeMemory(), 200000u) << "the desk gave up the transfer";

        const std::vector<TranscriptEntry> entries = Desk().Transcript();
        // The header is the first entry a whole block long; the transcript holds what the desk
        // sent, not what the PC heard.
        auto header = std::find_if(entries.begin(), entries.end(),
                                   [](const TranscriptEntry& e) { return e.bytes.size() == kBlockSize; });
        ASSERT_NE(header, entries.end());
        EXPECT_TRUE(std::equal(header->bytes.begin(), header->bytes.begin() + 256, Desk().UserData().begin()))
            << "the transcript keeps the bytes as sent";
        // Garbling changes every byte, so no position of the heard block may match the sent one.
        for (std::size_t i = 0; i < kBlockSize; ++i)
            ASSERT_NE(heard[i], header->bytes[i]) << "byte " << i << " crossed intact";
        EXPECT_TRUE(header->garbled);
        EXPECT_EQ(header->pcRate, c.pcSwitches ? 57600u : 9600u);
        EXPECT_EQ(header->deskRate, c.deskIgnoresSwitch ? 9600u : 57600u);
        // The NAK is the very next entry; crossing at the other speed, it is marked garbled too.
        const TranscriptEntry& nak = *(header + 1);
        EXPECT_EQ(nak.direction, Direction::PcToDesk);
        EXPECT_EQ(nak.bytes, Bytes{kNak});
        EXPECT_TRUE(nak.garbled);
    }
}

TEST_F(DeskOnLine, WaitsForAPcThatSwitchesLate)
{
    DeskConfig config;
    // The desk waits up to 10 s for the PC to follow; here the PC comes 50 ms late and the whole
    // transfer still arrives.
    config.switchSettleMs = 10000;
    Start(config);
    Negotiate(command::kBackup, 115200, false);
    std::this_thread::sleep_for(50ms);
    Pc().SetRate(115200);
    EXPECT_EQ(ReceiveTransfer().image, Desk().UserData());
}

TEST_F(DeskOnLine, AnswersEachBlockItReceives)
{
    const Bytes original = test::WorkFile(2, 1);
    const Bytes restored = test::WorkFile(3, 77);
    struct Case {
        const char* what;
        std::map<int, int> nakBlocks;
        std::map<int, uint8_t> answerByte;
        std::set<std::size_t> badOnce;
        Bytes answers;
        bool stored;
    };
    // Block 2 spoiled once gives ACK ACK NAK ACK ACK; nakBlocks makes the desk refuse a good
    // header twice; answerByte 0x00 at block 2 ends the transfer and keeps the original data; a
    // forced ACK takes block 1 with a wrong sum, and the data is still stored, since only a sum
    // byte was spoiled.
    const Case cases[] = {
        {"every block accepted", {}, {}, {}, {kAck, kAck, kAck, kAck}, true},
        {"a bad sum is refused once", {}, {}, {2}, {kAck, kAck, kNak, kAck, kAck}, true},
        {"the header refused twice", {{0, 2}}, {}, {}, {kNak, kNak, kAck, kAck, kAck, kAck}, true},
        {"a strange answer ends it", {}, {{2, 0x00}}, {}, {kAck, kAck, 0x00}, false},
        {"a forced ACK takes a bad block", {}, {{1, kAck}}, {1}, {kAck, kAck, kAck, kAck}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeskConfig config;
        config.userData = original;
        config.faults.nakBlocks = c.nakBlocks;
        config.faults.answerByte = c.answerByte;
        Start(config);
        Negotiate(command::kRestore, 57600);
        EXPECT_EQ(SendTransfer(restored, c.badOnce), c.answers);
        EXPECT_EQ(AskFreeMemory(), 200000u) << "the desk is idle at 9600 again";
        EXPECT_EQ(Desk().UserData(), c.stored ? restored : original);
    }
}

TEST_F(DeskOnLine, SilentStepsEndTheTransferAndLeaveTheDeskIdle)
{
    struct Case {
        const char* what;
        bool deskSends; // a backup, else a restore
        Faults faults;
        std::size_t blocksThrough; // blocks the PC sees, or gets answered
    };
    Faults afterBaud;
    afterBaud.silentAfterBaudValue = true;
    Faults atHeader;
    atHeader.silentAtBlock = 0;
    Faults atThird;
    atThird.silentAtBlock = 2;
    Faults answerAtSecond;
    answerAtSecond.silentAnswerAtBlock = 1;
    // For a backup, blocksThrough counts the blocks the PC gets before the desk falls silent; for
    // a restore, the PC sends blocksThrough + 1 blocks and only the first blocksThrough are ACKed.
    const Case cases[] = {
        {"after the baud value", true, afterBaud, 0},
        {"at the header", true, atHeader, 0},
        {"after two blocks", true, atThird, 2},
        {"no answer to the first record", false, answerAtSecond, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeskConfig config;
        config.faults = c.faults;
        Start(config);
        // Both branches are made spans, so the conditional has a single type.
        Negotiate(c.deskSends ? std::span(command::kBackup) : std::span(command::kRestore), 57600);
        if (c.deskSends) {
            Reception reception;
            for (std::size_t i = 0; i < c.blocksThrough; ++i)
                ReceiveBlock(static_cast<int>(i), reception);
        } else {
            const Bytes image = test::WorkFile(3, 3);
            // The header and the first record go out, and only the header's ACK comes back.
            for (std::size_t i = 0; i <= c.blocksThrough; ++i)
                Pc().Send(Block(image, i));
            EXPECT_EQ(Pc().Receive(c.blocksThrough), Bytes(c.blocksThrough, kAck));
        }
        // Had the desk gone on, its next bytes would come before the free memory answer.
        EXPECT_EQ(AskFreeMemory(), 200000u);
    }
}

TEST_F(DeskOnLine, SilentFaultsSendNothing)
{
    struct Case {
        const char* what;
        Faults faults;
        std::optional<uint8_t> verdict;
        std::function<void(PcPort&)> ask;
    };
    Faults silent;
    silent.silent = true;
    Faults noFreeMemory;
    noFreeMemory.silentFreeMemory = true;
    // The last case leaves firmwareVerdict unset, so the desk takes the whole image and stays
    // silent; the other desks are silenced by their faults instead.
    const std::vector<Case> cases = {
        {"a silent desk and the backup", silent, 0xA6, [](PcPort& pc) { pc.Send(command::kBackup); }},
        {"a silent desk and a removal", silent, 0xA6,
         [](PcPort& pc) {
             pc.Send(command::kRemoveFixture);
             pc.Send(NameField("X"));
         }},
        {"no free memory answer", noFreeMemory, 0xA6, [](PcPort& pc) { pc.Send(command::kFreeMemory); }},
        {"no firmware verdict",
         {},
         std::nullopt,
         [](PcPort& pc) {
             pc.Send(command::kFirmware);
             // The image goes out only after a full handshake answer, so a silent handshake would
             // show in the final check instead.
             if (pc.Receive(3).size() == 3)
                 pc.Send(Bytes(command::kFirmwareImageSize, 0x5A));
         }},
    };
    // All desks are asked first and then watched over one common wait.
    std::vector<std::unique_ptr<DeskSimulator>> desks;
    std::vector<std::unique_ptr<PcPort>> pcs;
    for (const Case& c : cases) {
        DeskConfig config;
        config.faults = c.faults;
        config.firmwareVerdict = c.verdict;
        desks.push_back(std::make_unique<DeskSimulator>(config));
        pcs.push_back(std::make_unique<PcPort>(desks.back()->DevicePath()));
        c.ask(*pcs.back());
    }
    // One kSilence for all four desks; the reads after it do not wait at all.
    std::this_thread::sleep_for(kSilence);
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_TRUE(pcs[i]->Receive(1, 0ms).empty()) << cases[i].what;
    // desks.back() is the firmware case.
    EXPECT_EQ(desks.back()->ReceivedFirmware().size(), command::kFirmwareImageSize) << "the image was taken whole";
}

TEST_F(DeskOnLine, CutsTheFreeMemoryAnswerWhenTold)
{
    for (std::size_t length : {1u, 2u, 3u}) {
        DeskConfig config;
        // Sent little-endian as 01 02 03 04 and cut to length bytes: 01 02 for a length of 2.
        config.freeMemory = 0x04030201;
        config.faults.freeMemoryLength = length;
        Start(config);
        Pc().Send(command::kFreeMemory);
        Bytes expected{0x01, 0x02, 0x03, 0x04};
        expected.resize(length);
        EXPECT_EQ(Pc().Receive(length), expected);
        // A second request shows that the desk dropped the rest rather than sending it late.
        Pc().Send(command::kFreeMemory);
        EXPECT_EQ(Pc().Receive(length), expected) << "and nothing more came between the two";
    }
}

TEST_F(DeskOnLine, RefusesAHeaderAnnouncingMoreThanItCanHoldWithoutAnswering)
{
    Start();
    // A restore at 9600, so the PC need not switch; the header announces 0xFFFFFFFF records.
    Negotiate(command::kRestore, 9600);
    Bytes header(256, 0);
    WriteDWord(header.data(), 8, 0xFFFFFFFF);
    Pc().Send(test::BlockOf(header));
    EXPECT_EQ(AskFreeMemory(), 200000u) << "the first byte back is the free memory, not an answer";
}

TEST_F(DeskOnLine, StoresAnAddedFixtureAndSendsItBack)
{
    DeskConfig config;
    config.fixtures = {Fixture{"SPOT", test::FixtureFile("SPOT", 100)}};
    Start(config);
    const Bytes added = test::FixtureFile("MOVER", 700, 3);
    const Bytes replacement = test::FixtureFile("SPOT", 250, 2);
    // MOVER is added at the end, and SPOT sent again replaces the stored SPOT in place, keeping
    // the order of the list.
    for (const Bytes& file : {added, replacement}) {
        Negotiate(command::kAddFixture, 19200);
        // One ACK for each 256-byte block, the header included.
        EXPECT_EQ(SendTransfer(file), Bytes(file.size() / 256, kAck));
        ASSERT_TRUE(BackToIdle());
    }
    ASSERT_EQ(Desk().Fixtures().size(), 2u);
    EXPECT_EQ(Desk().Fixtures()[0].name, "SPOT");
    EXPECT_EQ(Desk().Fixtures()[0].file, replacement);
    EXPECT_EQ(Desk().Fixtures()[1].name, "MOVER");
    // 200000 − 700 for MOVER, then −250 + 100 for SPOT's swap, is 199150; the configured SPOT does
    // not lower the starting 200000.
    EXPECT_EQ(Desk().FreeMemory(), 200000u - 700u - 250u + 100u);

    // Each fixture comes back byte for byte from a get-fixture at 115200, with its name sent after
    // the handshake.
    for (const auto& [name, file] : {std::pair<std::string, Bytes>{"MOVER", added}, {"SPOT", replacement}}) {
        Negotiate(command::kGetFixture, 115200);
        Pc().Send(NameField(name));
        EXPECT_EQ(ReceiveTransfer().image, file) << name;
        ASSERT_TRUE(BackToIdle());
    }
}

TEST_F(DeskOnLine, AnUnknownFixtureIsAHeaderWithoutRecords)
{
    Start();
    Negotiate(command::kGetFixture, 57600);
    Pc().Send(NameField("NOSUCH"));
    const Bytes header = ReceiveTransfer().image;
    ASSERT_EQ(header.size(), 256u);
    // Zero records, and a record sum of 0 over none.
    EXPECT_EQ(ReadDWord(header.data(), 8), 0u);
    EXPECT_EQ(ReadDWord(header.data(), 0), 0u);
    EXPECT_EQ(AskFreeMemory(), 200000u) << "nothing more was sent";
}

TEST_F(DeskOnLine, SilenceFromThePcEndsATransfer)
{
    DeskConfig config;
    // With no PC answer for 100 ms, the desk gives up the transfer and returns to 9600.
    config.transferIdleResetMs = 100;
    Start(config);
    Negotiate(command::kBackup, 57600);
    ASSERT_EQ(Pc().Receive(kBlockSize).size(), kBlockSize);
    EXPECT_TRUE(BackToIdle()) << "no answer to the header for 100 ms";
    EXPECT_EQ(AskFreeMemory(), 200000u);
}

TEST_F(DeskOnLine, RecordsEveryRunOfBytesWithItsTimeAndRates)
{
    Start();
    // Free memory at 9600 first, then the list of an empty library at 19200, which is one header
    // block.
    Pc().Send(command::kFreeMemory);
    ASSERT_EQ(Pc().Receive(4).size(), 4u);
    Negotiate(command::kFixtureList, 19200);
    ReceiveTransfer();
    ASSERT_TRUE(BackToIdle()) << "the desk took the last ACK";

    Bytes fromPc(command::kFreeMemory.begin(), command::kFreeMemory.end());
    fromPc.insert(fromPc.end(), command::kFixtureList.begin(), command::kFixtureList.end());
    const Bytes rate = Value32(19200);
    fromPc.insert(fromPc.end(), rate.begin(), rate.end());
    // Everything the PC sent: two commands, the four-byte rate and one ACK for the header.
    fromPc.push_back(kAck);
    EXPECT_EQ(Desk().BytesFromPc(), fromPc);
    const Bytes toPc = Desk().BytesToPc();
    // The four-byte free memory, the three-byte handshake answer and one block of kBlockSize, 258
    // bytes.
    ASSERT_EQ(toPc.size(), 4u + 3u + 258u);
    EXPECT_EQ(ReadDWord(toPc.data(), 0), 200000u);

    const std::vector<TranscriptEntry> entries = Desk().Transcript();
    for (std::size_t i = 1; i < entries.size(); ++i)
        EXPECT_LE(entries[i - 1].time, entries[i].time);
    for (const TranscriptEntry& entry : entries)
        EXPECT_FALSE(entry.garbled);
    // The first entry is the free memory command, at 9600 on both sides; the last is the ACK, at
    // 19200 on both.
    EXPECT_EQ(entries.front().pcRate, 9600u);
    EXPECT_EQ(entries.front().deskRate, 9600u);
    EXPECT_EQ(entries.back().bytes, Bytes{kAck});
    EXPECT_EQ(entries.back().pcRate, 19200u);
    EXPECT_EQ(entries.back().deskRate, 19200u);

    // ClearTranscript empties BytesFromPc along with the transcript.
    Desk().ClearTranscript();
    EXPECT_TRUE(Desk().Transcript().empty());
    EXPECT_TRUE(Desk().BytesFromPc().empty());
}

TEST_F(DeskOnLine, AnswersAPcThatReopensItsPortBetweenAttempts)
{
    Start();
    for (int attempt = 0; attempt < 3; ++attempt) {
        // A new port for each attempt, held with TIOCEXCL as a PC program holds its port; it goes
        // out of scope at the end of the attempt, before the next attempt opens the device again.
        PcPort again(Desk().DevicePath());
        ioctl(again.Handle(), TIOCEXCL);
        again.Send(command::kFreeMemory);
        EXPECT_EQ(again.Receive(4).size(), 4u) << "attempt " << attempt;
    }
}

} // namespace
} // namespace olk::desk
