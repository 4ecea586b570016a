// The lines the ports listing shows under a port, from what the probe found: an adapter reached
// through its by-id link, an on-board port, and names that carry terminal controls.
#include "cli/portreport.h"

#include <gtest/gtest.h>

namespace olk::cli {
namespace {

struct DetailsCase {
    const char* what;
    std::string path;
    PortFacts facts;
    std::vector<std::string> lines;
};

// Builds facts as the probe would report them, with access defaulting to Opens.
PortFacts Facts(std::string device, std::string driver, std::optional<UsbIdentity> usb, std::string byId,
                PortAccess access = PortAccess::Opens)
{
    PortFacts facts;
    facts.device = std::move(device);
    facts.driver = std::move(driver);
    facts.usb = std::move(usb);
    facts.byId = std::move(byId);
    facts.access = access;
    return facts;
}

TEST(PortReport, EachLineTellsSomethingThePortsOwnLineDoesNot)
{
    const std::string link = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K3-if00-port0";
    const UsbIdentity ftdi{"0403", "6001", "A10K3"};
    // The path on the port's own line decides what is repeated: reached by its link, a device line
    // appears and no by-id line, and by kernel name the reverse. A missing port adds a reason, an
    // empty serial drops the serial part, a bare pseudo-terminal gets no lines, and control
    // characters become \xHH escapes.
    const DetailsCase cases[] = {
        {"an adapter by its link",
         link,
         Facts("/dev/ttyUSB0", "ftdi_sio", ftdi, link),
         {"device /dev/ttyUSB0, driver ftdi_sio", "USB 0403:6001, serial A10K3"}},
        {"the same adapter by its kernel name",
         "/dev/ttyUSB0",
         Facts("/dev/ttyUSB0", "ftdi_sio", ftdi, link),
         {"driver ftdi_sio", "USB 0403:6001, serial A10K3", "by-id " + link}},
        {"an adapter without a serial number, missing",
         "/dev/ttyACM0",
         Facts("/dev/ttyACM0", "", UsbIdentity{"2341", "0043", ""}, "", PortAccess::Missing),
         {"USB 2341:0043", "missing (is the adapter plugged in?)"}},
        {"an on-board port", "/dev/ttyS0", Facts("/dev/ttyS0", "serial8250", std::nullopt, ""), {"driver serial8250"}},
        {"a pseudo-terminal", "/dev/pts/3", Facts("/dev/pts/3", "", std::nullopt, ""), {}},
        {"controls in names",
         "/dev/x",
         Facts("/dev/\x1b[2Jy\n", "drv\t", UsbIdentity{"\x07", "1", "\xc2\x9b"}, ""),
         {"device /dev/\\x1B[2Jy\\x0A, driver drv\\x09", "USB \\x07:1, serial \\x9B"}},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(PortDetails(entry.path, entry.facts), entry.lines) << entry.what;
}

TEST(PortReport, ABusyPortNamesItsHoldersOrSaysTheyCannotBeNamed)
{
    PortFacts facts;
    facts.access = PortAccess::Busy;
    // With no holders known and none hidden, the reason is just busy.
    EXPECT_EQ(WhyNotOpen(facts), "busy");
    facts.holdersHidden = true;
    EXPECT_EQ(WhyNotOpen(facts), "busy, its holder cannot be named here");
    facts.holders = {{2817, "minicom"}, {3001, "\x1b]0;x\x07"}};
    EXPECT_EQ(WhyNotOpen(facts), "busy, held by minicom (pid 2817), \x1b]0;x\x07 (pid 3001)");
    // WhyNotOpen returns holder names raw, while PortDetails escapes them in its last line.
    EXPECT_EQ(PortDetails("/dev/ttyS1", facts).back(), "busy, held by minicom (pid 2817), \\x1B]0;x\\x07 (pid 3001)");
}

} // namespace
} // namespace olk::cli
