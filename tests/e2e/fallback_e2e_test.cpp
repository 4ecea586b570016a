// The rate fallback of the commands that only read: a desk at the end of a line that carries no
// faster rate than a given one is served at each slower rate in turn, and nothing but a first
// exchange that failed at the switched rate starts another try. Against the desk simulator on a
// pseudo-terminal.
#include "desk/desksimulator.h"
#include "link/commands.h"
#include "link/littleendian.h"
#include "tests/e2e/cliprogram.h"
#include "tests/support/cases.h"
#include "tests/support/deskoncom1.h"
#include "tests/support/settled.h"
#include "tests/support/testimages.h"
#include "tests/support/wirebytes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace olk {
namespace {

using test::PrintTo;

// The rates the PC announced after each time it sent this command, in order.
std::vector<uint32_t> AnnouncedRates(const test::Bytes& fromPc, std::span<const uint8_t> command)
{
    // Collects one rate per occurrence of the command bytes in what the PC sent, so a run that
    // tried 57600 and then 38400 yields {57600, 38400}.
    std::vector<uint32_t> rates;
    for (auto at = fromPc.begin();;) {
        at = std::search(at, fromPc.end(), command.begin(), command.end());
        // When no match is left, std::search returns the end and the distance is zero, so the scan
        // returns; a match without four bytes after it is not counted either.
        if (fromPc.end() - at < static_cast<std::ptrdiff_t>(command.size() + 4))
            return rates;
        at += static_cast<std::ptrdiff_t>(command.size());
        // ReadDWord takes the four bytes right after the command, and the next search starts from
        // these rate bytes.
        rates.push_back(ReadDWord(&*at, 0));
    }
}

// The text expected on stderr before every hint, once for each try that failed.
const std::string kLineFailureMessage = "Problems with communication or communication broken !\nControl the cable !\n";

// Hint(115200, 57600) gives the line that names 115200 as the rate that failed and 57600 as the
// one tried next.
std::string Hint(uint32_t failed, uint32_t slower)
{
    return "olkmixer-cli: COM1 did not answer at " + std::to_string(failed) + " baud; trying " +
        std::to_string(slower) + "\n";
}

// One run of the CLI: the arguments that follow --port COM1, the faults the desk is given, and
// what the run must show.
struct FallbackCase {
    const char* name;
    std::vector<std::string> arguments;
    std::span<const uint8_t> command;
    uint32_t fastestCarried; // 0: every rate
    // Goes into the desk's faults unchanged; it is -1 in every row but the last, which sets block
    // 2.
    int silentAtBlock;
    int exitStatus;
    // The rates the PC must have announced, in order; each neighbouring pair is also a hint
    // expected on stderr.
    std::vector<uint32_t> rates;
};

const std::vector<FallbackCase>& FallbackCases()
{
    // Built once, on the first call. With fastestCarried 1 no rate the run tries is carried, and
    // with 0 every rate is, so in the last row only silentAtBlock makes the run fail.
    static const std::vector<FallbackCase> cases{
        {"InfoStepsDownToTheRateTheLineCarries",
         {"--baud", "115200", "info", "--fallback"},
         command::kFixtureList,
         57600,
         -1,
         0,
         {115200, 57600}},
        {"AutoStepsDownFromTheRateItChose",
         {"info", "--fallback"},
         command::kFixtureList,
         19200,
         -1,
         0,
         {57600, 38400, 19200}},
        {"TheListStepsDownToTheGreetingRate",
         {"--baud", "19200", "fixtures", "list", "--fallback"},
         command::kFixtureList,
         9600,
         -1,
         0,
         {19200, 9600}},
        {"AFixtureIsFetchedAtTheSlowerRate",
         {"--baud", "57600", "fixtures", "get", "spot", "--fallback", "--force"},
         command::kGetFixture,
         38400,
         -1,
         0,
         {57600, 38400}},
        {"ABackupIsTakenAtTheSlowerRate",
         {"--baud", "57600", "backup", "{dir}/show.wrk", "--fallback"},
         command::kBackup,
         38400,
         -1,
         0,
         {57600, 38400}},
        {"WithoutTheFlagOneTryIsAll", {"--baud", "57600", "info"}, command::kFixtureList, 38400, -1, 10, {57600}},
        {"NoRateAnswersAndTheLastFailureStands",
         {"--baud", "19200", "info", "--fallback"},
         command::kFixtureList,
         1,
         -1,
         10,
         {19200, 9600}},
        {"ATransferThatBrokeOffLaterIsNotTriedAgain",
         {"--baud", "57600", "backup", "{dir}/show.wrk", "--fallback"},
         command::kBackup,
         0,
         2,
         10,
         {57600}},
    };
    return cases;
}

class RateFallbackAnywhere : public testing::TestWithParam<FallbackCase>, public test::DeskOnCom1 {
protected:
    // Runs before each case, so whatever ForgetCliSettings clears cannot carry over from an
    // earlier case.
    RateFallbackAnywhere() { test::ForgetCliSettings(); }
};

TEST_P(RateFallbackAnywhere, TriesEachSlowerRateOnlyAfterAFirstExchangeThatFailed)
{
    const FallbackCase& c = GetParam();
    desk::DeskConfig config;
    // The desk stays silent above this rate, so every try above it fails at its first exchange.
    config.faults.silentAboveRate = c.fastestCarried;
    config.faults.silentAtBlock = c.silentAtBlock;
    config.fixtures = {{"spot", desk::test::FixtureFile("spot", 300)}};
    StartDesk(config);
    std::vector<std::string> arguments{"--port", "COM1"};
    for (std::string argument : c.arguments) {
        // Only the first {dir}, five characters long, is replaced by PathOf(""), so {dir}/show.wrk
        // names show.wrk in the test's directory.
        if (const auto at = argument.find("{dir}"); at != std::string::npos)
            argument.replace(at, 5, PathOf(""));
        arguments.push_back(argument);
    }

    const auto result = test::RunCli(arguments);

    EXPECT_EQ(result.exitStatus, c.exitStatus) << result.err;
    EXPECT_EQ(AnnouncedRates(test::SettledBytesFromPc(*desk), c.command), c.rates);
    // Each failed try shows the system's message, then says which rate comes next.
    std::size_t at = 0;
    // With rates {57600, 38400, 19200}, this looks for the 57600-to-38400 text and then the
    // 38400-to-19200 text. Each search starts where the previous text began, so the texts must
    // appear in that order.
    for (std::size_t i = 1; i < c.rates.size(); ++i) {
        const std::string said = kLineFailureMessage + Hint(c.rates[i - 1], c.rates[i]);
        at = result.err.find(said, at);
        ASSERT_NE(at, std::string::npos) << said << " in\n" << result.err;
    }
    // A run that announced a single rate must name no failed rate at all, whatever its exit
    // status.
    if (c.rates.size() == 1) {
        EXPECT_EQ(result.err.find("did not answer at"), std::string::npos) << result.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, RateFallbackAnywhere, testing::ValuesIn(FallbackCases()), test::CaseName);

TEST(RateFallbackWords, CommandsThatWriteToTheDeskTakeNoFallback)
{
    // No desk is started for these runs. Each must end with status 64, and front() names the
    // command in the failure message.
    for (const auto& arguments : std::vector<std::vector<std::string>>{{"restore", "a.wrk", "--fallback"},
                                                                       {"firmware", "a.hex", "--fallback"},
                                                                       {"fixtures", "add", "a.fxt", "--fallback"},
                                                                       {"fixtures", "remove", "spot", "--fallback"}})
        EXPECT_EQ(test::RunCli(arguments).exitStatus, 64) << arguments.front();
}

} // namespace
} // namespace olk
