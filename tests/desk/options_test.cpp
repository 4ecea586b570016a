/*
 * Checks that ParseOptions maps each command-line argument to its field in ProgramOptions, and
 * that it throws OptionError for argument lists it cannot run with. In the first test each case
 * pairs a list of arguments with a lambda that checks only the fields those arguments set. In the
 * second test each list must throw on its own. Parse exists only so that braced lists of
 * string_view can be passed directly.
 */
#include "desk/options.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

namespace olk::desk {
namespace {

// Takes the vector by value so a braced list of arguments converts at the call site.
ProgramOptions Parse(std::vector<std::string_view> arguments)
{
    return ParseOptions(arguments);
}

TEST(DeskOptions, EachOptionReachesItsSetting)
{
    struct Case {
        std::vector<std::string_view> arguments;
        std::function<void(const ProgramOptions&)> check;
    };
    const Case cases[] = {
        {{"--model", "0x18", "--sub", "166"},
         [](const ProgramOptions& o) {
             // Numbers are read as hexadecimal with 0x or as decimal otherwise: "166" is 0xA6.
             EXPECT_EQ(o.config.modelCode, 0x18);
             EXPECT_EQ(o.config.subCode, 0xA6);
         }},
        {{"--release=3.1"}, [](const ProgramOptions& o) { EXPECT_EQ(o.config.release, "3.1"); }},
        {{"--user-data", "a.wrk", "--fixture", "x.fxt", "--fixture", "y.fxt"},
         [](const ProgramOptions& o) {
             EXPECT_EQ(o.userDataFile, "a.wrk");
             // A repeated --fixture appends, keeping the order the files were given in.
             EXPECT_EQ(o.fixtureFiles, (std::vector<std::string>{"x.fxt", "y.fxt"}));
         }},
        {{"--free-memory", "4294967295"}, [](const ProgramOptions& o) { EXPECT_EQ(o.config.freeMemory, 4294967295u); }},
        {{"--firmware", "refuse"}, [](const ProgramOptions& o) { EXPECT_EQ(o.config.firmwareVerdict, 0xA7); }},
        {{"--firmware", "accept"}, [](const ProgramOptions& o) { EXPECT_EQ(o.config.firmwareVerdict, 0xA6); }},
        {{"--firmware", "silent"}, [](const ProgramOptions& o) { EXPECT_FALSE(o.config.firmwareVerdict); }},
        {{"--firmware", "0xE6"}, [](const ProgramOptions& o) { EXPECT_EQ(o.config.firmwareVerdict, 0xE6); }},
        {{"--patched", "PAR64", "--patched", "WASH"},
         [](const ProgramOptions& o) {
             // Repeated --patched names are collected into a set.
             EXPECT_EQ(o.config.patchedFixtures, (std::set<std::string>{"PAR64", "WASH"}));
         }},
        {{"--remove-answer", "0x00"}, [](const ProgramOptions& o) { EXPECT_EQ(o.config.removeAnswer, 0x00); }},
        {{"--pace", "--switch-settle", "40", "--idle-reset", "300"},
         [](const ProgramOptions& o) {
             // --pace takes no value; the settle and idle-reset times are given in milliseconds.
             EXPECT_TRUE(o.config.pace);
             EXPECT_EQ(o.config.switchSettleMs, 40);
             EXPECT_EQ(o.config.transferIdleResetMs, 300);
             EXPECT_FALSE(o.config.holdPc);
         }},
        {{"--hold-pc"},
         [](const ProgramOptions& o) {
             EXPECT_TRUE(o.config.pace) << "holding the PC back is part of pacing";
             EXPECT_TRUE(o.config.holdPc);
         }},
        {{"--silent", "--silent-after-baud", "--ignore-switch", "--silent-free-memory"},
         [](const ProgramOptions& o) {
             // Each fault flag takes no value and sets only its own field.
             EXPECT_TRUE(o.config.faults.silent);
             EXPECT_TRUE(o.config.faults.silentAfterBaudValue);
             EXPECT_TRUE(o.config.faults.ignoreRateSwitch);
             EXPECT_TRUE(o.config.faults.silentFreeMemory);
         }},
        {{"--silent-at-block", "3", "--silent-answer-at-block", "2"},
         [](const ProgramOptions& o) {
             // Both block-number options take a plain count.
             EXPECT_EQ(o.config.faults.silentAtBlock, 3);
             EXPECT_EQ(o.config.faults.silentAnswerAtBlock, 2);
         }},
        {{"--silent-from-command", "1", "--alter-stored", "4", "--alter-stored", "2", "--alter-sent", "3",
          "--alter-sent-from", "1"},
         [](const ProgramOptions& o) {
             EXPECT_EQ(o.config.faults.silentFromCommand, 1);
             // Repeated --alter-stored values go into a set, so 4 then 2 compares equal to {2, 4}.
             EXPECT_EQ(o.config.faults.alterStored, (std::set<std::size_t>{2, 4}));
             EXPECT_EQ(o.config.faults.alterSent, (std::set<std::size_t>{3}));
             EXPECT_EQ(o.config.faults.alterSentFrom, 1);
         }},
        {{"--lead", "0xE6", "--handshake-length", "2", "--free-memory-length", "1"},
         [](const ProgramOptions& o) {
             // --lead takes a byte, and the two lengths take small counts; 2 and 1 are accepted,
             // while 4 and 5 are refused in the next test.
             EXPECT_EQ(o.config.faults.handshakeLead, 0xE6);
             EXPECT_EQ(o.config.faults.handshakeLength, 2u);
             EXPECT_EQ(o.config.faults.freeMemoryLength, 1u);
         }},
        {{"--corrupt-sum", "1", "--corrupt-sum", "0:3", "--nak-block", "2:15", "--nak-block", "4"},
         [](const ProgramOptions& o) {
             // A block number alone gets a count of 1, so "1" gives {1, 1} while "0:3" gives {0,
             // 3}; --nak-block reads its values the same way.
             EXPECT_EQ(o.config.faults.corruptSum, (std::map<int, int>{{0, 3}, {1, 1}}));
             EXPECT_EQ(o.config.faults.nakBlocks, (std::map<int, int>{{2, 15}, {4, 1}}));
         }},
        {{"--answer-byte", "3:0x00", "--answer-byte", "0:0xE6"},
         [](const ProgramOptions& o) {
             // Each value is an index and a byte joined by a colon, keyed by the index.
             EXPECT_EQ(o.config.faults.answerByte, (std::map<int, uint8_t>{{0, 0xE6}, {3, 0x00}}));
         }},
        {{"--pieces", "100,100,58", "--piece-delay", "20"},
         [](const ProgramOptions& o) {
             // --pieces takes sizes separated by commas, kept in their given order.
             EXPECT_EQ(o.config.faults.pieces, (std::vector<std::size_t>{100, 100, 58}));
             EXPECT_EQ(o.config.faults.pieceDelayMs, 20);
         }},
        {{"--transcript", "t.txt", "--publish", "COM3", "--until-stdin-eof"},
         [](const ProgramOptions& o) {
             EXPECT_EQ(o.transcriptFile, "t.txt");
             // COM3 is accepted as a published name, while COM9 and LPT1 are refused below.
             EXPECT_EQ(o.publishedPort, "COM3");
             EXPECT_TRUE(o.untilStdinEof);
         }},
        {{"-h"}, [](const ProgramOptions& o) { EXPECT_TRUE(o.help); }},
    };
    for (const Case& c : cases) {
        // Traces each case by its first argument, which names the option under check.
        SCOPED_TRACE(c.arguments.front());
        c.check(Parse(c.arguments));
    }
}

TEST(DeskOptions, RefusesWhatItCannotRunWith)
{
    // Cases refused: an unknown option, a bare word, an option missing its value, 256 for a byte,
    // a value that is not a number, "0x" with no digits, a value given to a flag, an
    // eight-character release, an unknown firmware word, lengths out of range, an answer byte
    // without its colon, an empty or 259-byte piece, the two port names, and a count after a colon
    // that is not a number.
    const std::vector<std::vector<std::string_view>> cases = {
        {"--bogus"},
        {"stray"},
        {"--model"},
        {"--model", "256"},
        {"--model", "twelve"},
        {"--sub", "0x"},
        {"--pace=yes"},
        {"--release", "12345678"},
        {"--firmware", "maybe"},
        {"--handshake-length", "4"},
        {"--free-memory-length", "5"},
        {"--answer-byte", "3"},
        {"--pieces", "100,,58"},
        {"--pieces", "259"},
        {"--publish", "COM9"},
        {"--publish", "LPT1"},
        {"--corrupt-sum", "1:x"},
    };
    // The message shows the first and last argument of the list that failed to throw.
    for (const auto& arguments : cases)
        EXPECT_THROW(Parse(arguments), OptionError) << arguments.front() << " " << arguments.back();
}

} // namespace
} // namespace olk::desk
