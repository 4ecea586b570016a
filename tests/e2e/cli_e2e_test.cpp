// olkmixer-cli as a script runs it: a child process, its output and exit status, against the
// desk simulator on a pseudo-terminal.
#include "desk/desksimulator.h"
#include "tests/e2e/cliprogram.h"
#include "tests/support/deskoncom1.h"
#include "tests/support/settled.h"
#include "tests/support/subprocess.h"
#include "tests/support/testimages.h"
#include "tests/support/wirebytes.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace olk {
namespace {

using Bytes = std::vector<uint8_t>;

const Bytes kInfoExchange = {0xE5, 0x57, 0xA4, 0x81, 0x00, 0xE1, 0x00, 0x00, 0xE6};

class CliEndToEnd : public testing::Test, public test::DeskOnCom1 {
protected:
    // Data goes out in the locale's encoding: these tests read it as UTF-8.
    CliEndToEnd()
    {
        // Set in this process so that every child the test starts inherits it, which makes the
        // CLI's locale conversion produce UTF-8.
        setenv("LC_ALL", "C.UTF-8", 1);
        // Clears stored settings so that a port or directory stored by an earlier test cannot
        // steer this one; the stored-port test depends on starting with none.
        test::ForgetCliSettings();
    }

    // Passes the arguments through unchanged. whileRunning receives the child's pid, which lets a
    // test signal the child mid-run.
    test::ProcessResult Cli(const std::vector<std::string>& arguments,
                            const std::function<void(int)>& whileRunning = {})
    {
        return test::RunCli(arguments, whileRunning);
    }
};

// What the command line does on any platform; its tests run against the Windows program under
// Wine too.
class CliAnywhere : public CliEndToEnd {};

TEST_F(CliAnywhere, InfoPrintsModelAndReleaseAsData)
{
    // Gives the desk a release string with a single 0xE9 byte, so the conversion to UTF-8 shows in
    // the output.
    StartDesk(desk::test::DeskOfModel(0x18, 0xA6, "1.2\xE9"));

    const auto result = Cli({"--port", "COM1", "info"});

    EXPECT_EQ(result.exitStatus, 0) << result.err;
    // The desk's single byte 0xE9 must come out as the two UTF-8 bytes C3 A9 under the C.UTF-8
    // locale.
    EXPECT_EQ(result.out, test::TerminalText("Model:   Korvan 2/XT\nRelease: 1.2\xC3\xA9\n"));
    // The whole exchange must hold exactly these bytes, with no retries or extra traffic.
    EXPECT_EQ(test::SettledBytesFromPc(*desk), kInfoExchange);
}

TEST_F(CliEndToEnd, APortCanBeADevicePathAndTheRateCanBeFixed)
{
    StartDesk();
    const auto result = Cli({"--baud", "19200", "--port", desk->DevicePath(), "info"});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    // This differs from kInfoExchange in one byte, because the rate is fixed instead of left to
    // auto.
    EXPECT_EQ(test::SettledBytesFromPc(*desk), (Bytes{0xE5, 0x57, 0xA4, 0x81, 0x00, 0x4B, 0x00, 0x00, 0xE6}));
}

TEST_F(CliAnywhere, WithoutAPortTheStoredOneIsUsedElseTheFirstThatOpens)
{
    StartDesk();
    desk::DeskSimulator second;
    // COM1 is left unmapped, so the first name that opens is COM2, the desk; COM5 leads to a
    // second simulator.
    environment.MapPorts({{"COM2", desk->DevicePath()}, {"COM5", second.DevicePath()}});

    EXPECT_EQ(Cli({"info"}).exitStatus, 0);
    EXPECT_EQ(test::SettledBytesFromPc(*desk), kInfoExchange);
    // The search stops at the first port that opens, so the later COM5 is never touched.
    EXPECT_TRUE(test::SettledBytesFromPc(second).empty());

    // The stored name is in lower case yet still picks COM5, so the stored name is matched without
    // regard to letter case.
    test::StoreCliSetting("COM", "com5");
    EXPECT_EQ(Cli({"info"}).exitStatus, 0);
    EXPECT_EQ(test::SettledBytesFromPc(second), kInfoExchange);

    // A stored name longer than its reader's 6 bytes, terminator included, counts as absent.
    test::StoreCliSetting("COM", "COM5ab");
    // With the stored name ignored, the search falls back to COM2. The desk then holds two
    // exchanges, while the second simulator still holds only its earlier one.
    EXPECT_EQ(Cli({"info"}).exitStatus, 0);
    EXPECT_EQ(test::SettledBytesFromPc(*desk), test::Concat({kInfoExchange, kInfoExchange}));
    EXPECT_EQ(test::SettledBytesFromPc(second), kInfoExchange);
}

TEST_F(CliAnywhere, NoPortThatOpensSaysSoAndCannotInitialise)
{
    // An empty map leaves no name with a device behind it.
    environment.MapPorts({});
    const auto result = Cli({"info"});
    EXPECT_EQ(result.exitStatus, 5);
    EXPECT_EQ(result.err,
              "No Serial device available !\nPlese, check if any other program is using it !!\n"
              "Check if any other instance of this program is running !!!\n");
    EXPECT_EQ(result.out, "");
}

TEST_F(CliAnywhere, AFailureExitsWithItsResultCodeAndItsMessage)
{
    desk::DeskConfig config;
    // The desk's handshake starts with a wrong lead byte, which the CLI reports with result code
    // 8.
    config.faults.handshakeLead = 0xE6;
    StartDesk(config);
    const auto result = Cli({"--port", "COM1", "info"});
    EXPECT_EQ(result.exitStatus, 8);
    EXPECT_EQ(result.err, "Bad answer code from mixer !\n");
    EXPECT_EQ(result.out, "");
}

// Three greetings, each waiting the total timeout of a 3-byte read, 2·3 + 1000 ms.
TEST_F(CliAnywhere, ASilentDeskIsGivenUpAfterThreeGreetingsOfOneTimeoutEach)
{
    desk::DeskConfig config;
    config.faults.silent = true;
    StartDesk(config);
    // 2 · 3 + 1000 = 1006 ms per greeting, so three greetings take at least about 3018 ms, less
    // the allowance.
    const auto readTimeout = std::chrono::milliseconds(1006);

    const auto start = std::chrono::steady_clock::now();
    const auto result = Cli({"--port", "COM1", "info"});
    const auto elapsed = std::chrono::steady_clock::now() - start;

    EXPECT_EQ(result.exitStatus, 7);
    EXPECT_EQ(result.err, "Mixer not responding !\n");
    // Each greeting is the first four bytes of the info exchange; the rest never goes out because
    // no answer comes.
    const Bytes greeting(kInfoExchange.begin(), kInfoExchange.begin() + 4);
    EXPECT_EQ(test::SettledBytesFromPc(*desk), test::Concat({greeting, greeting, greeting}));
    // TimeoutAllowance is taken off each of the three waits, so a slightly early timer does not
    // fail the test.
    EXPECT_GE(elapsed, 3 * (readTimeout - test::TimeoutAllowance()));
    // The 5 s margin covers process start-up and exit, so this only checks that the run does not
    // hang.
    EXPECT_LT(elapsed, 3 * readTimeout + std::chrono::seconds(5)); // it ends, start-up and all
}

TEST_F(CliEndToEnd, PortsListsEveryNameWithItsDeviceAndWhetherItOpens)
{
    StartDesk();
    desk::DeskSimulator held;
    environment.MapPorts({{"COM1", desk->DevicePath()}, {"COM3", held.DevicePath()}});
    // The device is opened and locked here, in the test's own process, so the CLI sees COM3 as
    // busy and names this process as its holder.
    const int holder = open(held.DevicePath().c_str(), O_RDWR | O_NOCTTY);
    // LOCK_NB makes the lock fail at once instead of blocking, so the assertion catches a lock
    // that is already taken.
    ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);

    const auto result = Cli({"ports"});
    // The lock is released only after the CLI has run, so it held for the whole listing.
    close(holder);

    EXPECT_EQ(result.exitStatus, 0);
    std::string thisTest;
    // The process name from /proc/self/comm is the holder name the CLI is expected to print.
    std::getline(std::ifstream("/proc/self/comm"), thisTest);
    char expected[512];
    std::snprintf(expected, sizeof expected,
                  "COM1  %-24s opens\nCOM2  %-24s no device\nCOM3  %-24s does not open\n"
                  "      busy, held by %s (pid %d)\nCOM4  %-24s no device\n",
                  desk->DevicePath().c_str(), "-", held.DevicePath().c_str(), thisTest.c_str(), getpid(), "-");
    // Only a prefix of the output is compared, so any lines after COM4 do not matter.
    EXPECT_EQ(result.out.substr(0, std::strlen(expected)), expected);
    // Listing ports opens them but must send nothing to the desk.
    EXPECT_TRUE(test::SettledBytesFromPc(*desk).empty());
}

// A usage error is one line and where the help is, so the error is not lost above a screenful.
TEST_F(CliAnywhere, UsageErrorsExitWith64)
{
    const struct {
        std::vector<std::string> arguments;
        const char* pointer;
    } cases[] = {{{}, "Try 'olkmixer-cli --help'.\n"},
                 {{"bogus"}, "Try 'olkmixer-cli --help'.\n"},
                 {{"--baud", "12345", "info"}, "Try 'olkmixer-cli --help'.\n"},
                 {{"--port", "LPT1", "info"}, "Try 'olkmixer-cli --help'.\n"},
                 {{"info", "extra"}, "Try 'olkmixer-cli info --help'.\n"},
                 {{"--port"}, "Try 'olkmixer-cli --help'.\n"}};
    // Each case must fail with 64. After the first newline the rest must be exactly the pointer,
    // so each error is the "olkmixer-cli: " line plus one pointer line.
    for (const auto& c : cases) {
        const auto result = Cli(c.arguments);
        EXPECT_EQ(result.exitStatus, 64) << testing::PrintToString(c.arguments);
        EXPECT_TRUE(result.err.starts_with("olkmixer-cli: ")) << result.err;
        EXPECT_EQ(result.err.substr(result.err.find('\n') + 1), c.pointer) << result.err;
    }
    EXPECT_EQ(Cli({"--help"}).exitStatus, 0);
    // The help of a command names what the command does; info --help must mention the model name
    // and firmware release.
    EXPECT_NE(Cli({"info", "--help"}).out.find("model name and firmware release"), std::string::npos);
}

// Every rate the window lists is a --baud word, and the texts that name the rates name them all.
TEST_F(CliEndToEnd, TheBaudWordsAreTheListedRates)
{
    // Every listed rate is accepted. --help is added so the run ends at once, with no port opened.
    for (const char* word : {"auto", "9600", "19200", "38400", "57600", "115200", "230400", "460800"})
        EXPECT_EQ(Cli({"--baud", word, "--help"}).exitStatus, 0) << word;
    // Matching is exact: a different letter case, an unlisted rate or a trailing space is refused
    // with 64.
    for (const char* word : {"0", "Auto", "4800", "921600", "57600 "})
        EXPECT_EQ(Cli({"--baud", word, "--help"}).exitStatus, 64) << word;
    EXPECT_EQ(Cli({"--baud", "12345", "info"}).err,
              "olkmixer-cli: --baud takes auto, 9600, 19200, 38400, 57600, 115200, 230400 or 460800\n"
              "Try 'olkmixer-cli --help'.\n");
    const std::string help = Cli({"--help"}).out;
    EXPECT_TRUE(
        help.starts_with("usage: olkmixer-cli [--port PORT] [--baud auto|9600|19200|38400|57600|115200|230400|460800]\n"
                         "                    [--trace FILE] [--progress json] COMMAND [ARGS]\n"))
        << help;
    EXPECT_NE(help.find("  --baud RATE   the rate to switch to after the greeting at 9600; auto (the default)\n"
                        "                takes the fastest of 57600, 38400 and 19200 the driver accepts.\n"),
              std::string::npos)
        << help;
}

TEST_F(CliEndToEnd, CtrlCActsAsCancel)
{
    // A slow list desk keeps the transfer going long enough for the signal to land inside it.
    StartDesk(desk::test::SlowListDesk());

    const auto result = Cli({"--port", "COM1", "info"}, [this](int pid) {
        // Once the header has been acknowledged the list blocks are flowing.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Waits until the desk has received at least as many bytes as the info exchange. The 20 s
        // deadline makes sure SIGINT is still sent if that never happens.
        while (desk->BytesFromPc().size() < kInfoExchange.size() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // SIGINT is what Ctrl-C delivers; the CLI must treat it as a cancel with code 9 rather
        // than die from the signal.
        kill(pid, SIGINT);
    });

    EXPECT_EQ(result.exitStatus, 9);
    EXPECT_NE(result.err.find("Transmission interrupted by user.\n"), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
}

} // namespace
} // namespace olk
