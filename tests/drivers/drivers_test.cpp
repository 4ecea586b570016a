// olkmixer-cli on the Linux kernel's own serial drivers: inside a QEMU guest, on the 8250 driver's
// 16550 (COM1, /dev/ttyS1) and on ftdi_sio's USB adapter (COM2, /dev/ttyUSB0), each line led to a
// desk simulator here. QEMU applies the guest's line settings to the simulator's
// pseudo-terminal, so a rate the driver did not apply garbles as on a real line. Each suite boots
// the guest once and runs its commands in a row; its tests then read the exit statuses, the files
// and what crossed each line.
#include "desk/desksimulator.h"
#include "desk/transcript.h"
#include "link/commands.h"
#include "link/datablock.h"
#include "tests/drivers/guest.h"
#include "tests/support/hexfiles.h"
#include "tests/support/testimages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace olk {
namespace {

using desk::TranscriptEntry;
using test::Bytes;
using test::GuestFile;
using test::GuestRun;

const std::string kInfoOut = "Model:   Korvan 1\nRelease: 2.10\n";
const std::string kUpdated = "The mixer is updated well right !\n";

// The two desks one boot of the guest talks to, and what the guest left.
struct RigBoot {
    std::unique_ptr<desk::DeskSimulator> uart;
    std::unique_ptr<desk::DeskSimulator> usb;
    GuestRun run;
};

RigBoot Boot(desk::DeskConfig uartDesk, desk::DeskConfig usbDesk, const std::string& script,
             const std::vector<GuestFile>& files = {}, std::chrono::seconds limit = std::chrono::seconds(150))
{
    RigBoot boot;
    boot.uart = std::make_unique<desk::DeskSimulator>(std::move(uartDesk));
    boot.usb = std::make_unique<desk::DeskSimulator>(std::move(usbDesk));
    boot.run = test::RunGuest({boot.uart->DevicePath(), boot.usb->DevicePath()}, script, files, limit);
    return boot;
}

// A suite's boot happens once, before its first test; a boot that did not report fails each test
// with the reason.
template <class Suite> class GuestSuite : public testing::Test {
protected:
    static void SetUpTestSuite() { boot = std::make_unique<RigBoot>(Suite::Start()); }
    static void TearDownTestSuite() { boot.reset(); }
    void SetUp() override
    {
        ASSERT_TRUE(boot->run.problem.empty()) << boot->run.problem;
        std::printf("guest run: %.1f s, the scenario from %.1f s of the guest's uptime\n",
                    static_cast<double>(boot->run.took.count()) / 1000,
                    std::atof(boot->run.Text("guest.booted").c_str()));
    }

    static const GuestRun& Run() { return boot->run; }
    static desk::DeskSimulator& UartDesk() { return *boot->uart; }
    static desk::DeskSimulator& UsbDesk() { return *boot->usb; }

    // What a command left, for a failure's message.
    static std::string Said(const std::string& name)
    {
        return "\n" + name + ": status " + std::to_string(Run().Status(name)) + ", stdout:\n" +
            Run().Text(name + ".out") + "stderr:\n" + Run().Text(name + ".err");
    }

private:
    static inline std::unique_ptr<RigBoot> boot;
};

bool IsHandshake(const TranscriptEntry& entry)
{
    return entry.direction == TranscriptEntry::Direction::DeskToPc && entry.bytes.size() == 3 &&
        entry.bytes[0] == command::kHandshakeLead;
}

// The transcript in one piece per command, from the desk's handshake answer to the next one: the
// desk answers in one run, where the 16550 hands the PC's bytes over one at a time. What the PC
// sent before the first answer is left out.
std::vector<std::vector<TranscriptEntry>> Commands(const std::vector<TranscriptEntry>& transcript)
{
    std::vector<std::vector<TranscriptEntry>> commands;
    for (const TranscriptEntry& entry : transcript) {
        if (IsHandshake(entry))
            commands.emplace_back();
        if (!commands.empty())
            commands.back().push_back(entry);
    }
    return commands;
}

// The rate a command's exchange ran at once the desk had switched: the highest it used.
uint32_t RateOf(const std::vector<TranscriptEntry>& command)
{
    uint32_t rate = 0;
    for (const TranscriptEntry& entry : command)
        rate = std::max(rate, entry.deskRate);
    return rate;
}

std::vector<TranscriptEntry> GarbledFromPc(const std::vector<TranscriptEntry>& transcript)
{
    std::vector<TranscriptEntry> garbled;
    std::copy_if(transcript.begin(), transcript.end(), std::back_inserter(garbled), [](const TranscriptEntry& entry) {
        return entry.garbled && entry.direction == TranscriptEntry::Direction::PcToDesk;
    });
    return garbled;
}

// Blocks the PC heard garbled and did not answer with a NAK, so that the desk sends them again.
std::vector<TranscriptEntry> GarbageTakenByThePc(const std::vector<TranscriptEntry>& transcript)
{
    std::vector<TranscriptEntry> taken;
    for (auto entry = transcript.begin(); entry != transcript.end(); ++entry) {
        if (!entry->garbled || entry->direction != TranscriptEntry::Direction::DeskToPc)
            continue;
        const auto answer = std::find_if(entry + 1, transcript.end(), [](const TranscriptEntry& next) {
            return next.direction == TranscriptEntry::Direction::PcToDesk;
        });
        if (answer == transcript.end() || answer->bytes != Bytes{kNak})
            taken.push_back(*entry);
    }
    return taken;
}

std::string Shown(const std::vector<TranscriptEntry>& entries)
{
    std::string shown;
    for (const TranscriptEntry& entry : entries)
        shown += desk::FormatTranscriptEntry(entry) + "\n";
    return shown;
}

desk::DeskConfig SilentAfterTheRate()
{
    desk::DeskConfig config;
    config.faults.silentAfterBaudValue = true; // the program then waits for its read timeout, port held
    return config;
}

// ---- info and backup at every rate ------------------------------------------------------

struct RateCase {
    std::string name;
    std::string port;
    std::string baud;
    uint32_t onTheLine; // auto takes the first rate of its list the driver accepts
};

const std::vector<RateCase> kRateCases = {
    {"uart-9600", "COM1", "9600", 9600},
    {"uart-115200", "COM1", "115200", 115200},
    {"uart-auto", "COM1", "auto", 57600},
    {"usb-460800", "COM2", "460800", 460800},
};

class Rates : public GuestSuite<Rates> {
public:
    static RigBoot Start()
    {
        std::string script;
        for (const RateCase& c : kRateCases) {
            const std::string cli = "olkmixer-cli --port " + c.port + " --baud " + c.baud;
            script += "run info-" + c.name + " " + cli + " info\n";
            script += "run backup-" + c.name + " " + cli + " backup /results/" + c.name + ".WRK\n";
        }
        desk::DeskConfig config;
        config.userData = desk::test::WorkFile(8, 0x31);
        return Boot(config, config, script);
    }
};

TEST_F(Rates, InfoAndBackupSucceedAtEveryRateOnBothDrivers)
{
    for (const RateCase& c : kRateCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run().Status("info-" + c.name), 0) << Said("info-" + c.name);
        EXPECT_EQ(Run().Text("info-" + c.name + ".out"), kInfoOut);
        EXPECT_EQ(Run().Status("backup-" + c.name), 0) << Said("backup-" + c.name);
        desk::DeskSimulator& desk = c.port == "COM1" ? UartDesk() : UsbDesk();
        EXPECT_EQ(Run().results.at(c.name + ".WRK"), desk.UserData()) << "the backup is the desk's data";
    }
}

// On the adapter the new rate reaches the line only after a few USB control transfers, at times
// after the desk has sent its first block at the new rate: the PC hears it garbled, refuses it,
// and the desk sends it again, as on a real line.
TEST_F(Rates, EveryExchangeRunsAtTheRateAskedForAndNoGarbagePasses)
{
    for (desk::DeskSimulator* desk : {&UartDesk(), &UsbDesk()}) {
        std::vector<uint32_t> expected, seen;
        for (const RateCase& c : kRateCases)
            if ((c.port == "COM1") == (desk == &UartDesk()))
                expected.insert(expected.end(), 2, c.onTheLine); // info, then backup
        const auto transcript = desk->Transcript();
        for (const auto& command : Commands(transcript))
            seen.push_back(RateOf(command));
        EXPECT_EQ(seen, expected) << Shown(transcript);
        EXPECT_EQ(Shown(GarbledFromPc(transcript)), "");
        EXPECT_EQ(Shown(GarbageTakenByThePc(transcript)), "");
    }
}

// ---- the other operations, across the two drivers -----------------------------------------

const Bytes kRestored = desk::test::WorkFile(6, 0x52);
const Bytes kAddedFixture = desk::test::FixtureFile("Strobe", 300);

class Operations : public GuestSuite<Operations> {
public:
    static RigBoot Start()
    {
        desk::DeskConfig library;
        library.fixtures = desk::test::Library(3);
        return Boot({}, library,
                    "run restore olkmixer-cli --port COM1 restore /scenario/show.WRK\n"
                    "run list olkmixer-cli --port COM2 fixtures list\n"
                    "run get olkmixer-cli --port COM2 fixtures get FIX1 --output /results/FIX1.FXT\n"
                    "run add olkmixer-cli --port COM2 fixtures add /scenario/strobe.fxt\n"
                    "run remove olkmixer-cli --port COM2 fixtures remove FIX0 --yes\n",
                    {{"show.WRK", kRestored}, {"strobe.fxt", kAddedFixture}});
    }
};

TEST_F(Operations, ARestoreOverTheUartLeavesTheDeskHoldingTheFileByteForByte)
{
    EXPECT_EQ(Run().Status("restore"), 0) << Said("restore");
    EXPECT_EQ(UartDesk().UserData(), kRestored);
}

TEST_F(Operations, TheLibraryIsListedFetchedAddedToAndPrunedOverTheAdapter)
{
    EXPECT_EQ(Run().Status("list"), 0) << Said("list");
    EXPECT_EQ(Run().Text("list.out").substr(0, 25), "FIX0\nFIX1\nFIX2\nN. FXT: 3\n");
    EXPECT_EQ(Run().Status("get"), 0) << Said("get");
    EXPECT_EQ(Run().results.at("FIX1.FXT"), desk::test::Library(3)[1].file);
    EXPECT_EQ(Run().Status("add"), 0) << Said("add");
    EXPECT_EQ(Run().Status("remove"), 0) << Said("remove");
    std::vector<std::string> names;
    for (const desk::Fixture& fixture : UsbDesk().Fixtures()) {
        names.push_back(fixture.name);
        if (fixture.name == "Strobe") {
            EXPECT_EQ(fixture.file, kAddedFixture) << "the desk holds the added fixture byte for byte";
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"FIX1", "FIX2", "Strobe"}));
}

// ---- firmware at 9600 against a desk that takes the line's time ---------------------------

const Bytes kFirmwareImage = test::SignedImage(7);

class Firmware : public GuestSuite<Firmware> {
public:
    static RigBoot Start()
    {
        desk::DeskConfig paced;
        paced.pace = true;
        paced.holdPc = true; // so the 16550 empties, and tcdrain returns, as the bytes reach the desk
        const std::string hex = test::HexText(kFirmwareImage);
        return Boot(paced, {}, "run firmware olkmixer-cli --port COM1 firmware /scenario/desk.hex\n",
                    {{"desk.hex", Bytes(hex.begin(), hex.end())}}, std::chrono::seconds(240));
    }
};

// How close to the line's own time the image reached the desk: the desk holds the guest's UART
// back only as fast as this machine lets it notice the UART's bytes.
void PrintUploadPace(const std::vector<TranscriptEntry>& transcript)
{
    const auto handshake = std::find_if(transcript.begin(), transcript.end(), IsHandshake);
    if (handshake == transcript.end() || handshake + 1 == transcript.end())
        return;
    const auto firstImageByte = handshake + 1;
    const double took = std::chrono::duration<double>(transcript.back().time - firstImageByte->time).count();
    const double lineTime = command::kFirmwareImageSize * 10.0 / 9600;
    std::printf("image to verdict: %.1f s on the desk's side; the line's own time is %.1f s (%.0f %%)\n", took,
                lineTime, 100 * took / lineTime);
}

TEST_F(Firmware, APacedUploadOverTheUartDrainsAndEndsWithTheDesksVerdict)
{
    EXPECT_EQ(Run().Status("firmware"), 0) << Said("firmware");
    const std::string err = Run().Text("firmware.err");
    EXPECT_TRUE(err.ends_with(kUpdated)) << err;
    EXPECT_EQ(UartDesk().ReceivedFirmware(), kFirmwareImage);
    const auto transcript = UartDesk().Transcript();
    ASSERT_FALSE(transcript.empty());
    PrintUploadPace(transcript);
    EXPECT_EQ(transcript.back().direction, TranscriptEntry::Direction::DeskToPc);
    EXPECT_EQ(transcript.back().bytes, Bytes{command::kFirmwareAccepted}) << "the verdict ends the exchange";
    for (const TranscriptEntry& entry : transcript)
        ASSERT_TRUE(entry.pcRate == 9600 && entry.deskRate == 9600 && !entry.garbled) << Shown({entry});
}

// ---- a held port: exclusive, and its modem lines ------------------------------------------

struct SecondCase {
    std::string name;
    std::string port;
};

const std::vector<SecondCase> kSecondPrograms = {
    {"second-uart", "COM1"},
    {"second-uart-path", "/dev/ttyS1"},
    {"second-usb-path", "/dev/ttyUSB0"},
};

class Holding : public GuestSuite<Holding> {
public:
    // Each holder waits for an answer that never comes; the checks run while it does. DTR and RTS
    // are read before the second program's open, which raises them again.
    static RigBoot Start()
    {
        return Boot(SilentAfterTheRate(), SilentAfterTheRate(),
                    "start hold-uart olkmixer-cli --port COM1 --baud 9600 info\n"
                    "await_holder /dev/ttyS1\n"
                    "sleep 0.3\n"
                    "modem_lines uart-lines 1\n"
                    "run second-uart olkmixer-cli --port COM1 info\n"
                    "run second-uart-path olkmixer-cli --port /dev/ttyS1 info\n"
                    "finish hold-uart\n"
                    "start hold-usb olkmixer-cli --port COM2 --baud 9600 info\n"
                    "await_holder /dev/ttyUSB0\n"
                    "sleep 0.3\n"
                    "run second-usb-path olkmixer-cli --port /dev/ttyUSB0 info\n"
                    "finish hold-usb\n");
    }
};

TEST_F(Holding, ASecondProgramOnAHeldPortEndsWithResult5EvenAsRoot)
{
    for (const SecondCase& c : kSecondPrograms) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run().Status(c.name), 5) << Said(c.name);
    }
    for (const char* holder : {"hold-uart", "hold-usb"})
        EXPECT_NE(Run().Status(holder), 5) << "the first program had the port" << Said(holder);
}

TEST_F(Holding, DtrAndRtsAreLowWhileTheProgramHoldsTheUart)
{
    const std::string lines = Run().Text("uart-lines");
    ASSERT_TRUE(lines.starts_with("1: uart:16550A")) << lines;
    EXPECT_EQ(lines.find("DTR"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("RTS"), std::string::npos) << lines;
}

// ---- settings the driver must be asked back -----------------------------------------------

class ReadBack : public GuestSuite<ReadBack> {
public:
    static RigBoot Start()
    {
        return Boot({}, SilentAfterTheRate(),
                    "run uart-460800 olkmixer-cli --port COM1 --baud 460800 info\n"
                    "start hold-usb olkmixer-cli --port COM2 --baud 9600 info\n"
                    "await_holder /dev/ttyUSB0\n"
                    "sleep 0.3\n"
                    "cat /sys/bus/usb-serial/devices/ttyUSB0/latency_timer >/results/latency 2>&1\n"
                    "finish hold-usb\n");
    }
};

// The 16550's clock allows 115200 at most: the driver keeps its old rate and says so only to a
// program that reads the settings back. The desk has switched all the same, so the first exchange
// fails (10), and the command line names the rate the port refused.
TEST_F(ReadBack, TheUartRefuses460800AndTheProgramNamesTheRefusedRate)
{
    EXPECT_EQ(Run().Status("uart-460800"), 10) << Said("uart-460800");
    EXPECT_EQ(Run().Text("uart-460800.out"), "") << "no answer heard at the wrong rate passes for the desk's";
    EXPECT_NE(Run().Text("uart-460800.err").find("olkmixer-cli: COM1 (/dev/ttyS1) refused 460800 baud"),
              std::string::npos)
        << Said("uart-460800");
    EXPECT_EQ(Shown(GarbageTakenByThePc(UartDesk().Transcript())), "");
}

TEST_F(ReadBack, TheAdaptersLatencyTimerIs1msWhileTheProgramHoldsIt)
{
    EXPECT_EQ(Run().Text("latency"), "1\n");
}

} // namespace
} // namespace olk
