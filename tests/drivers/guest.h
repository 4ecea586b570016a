#pragma once
// The real-driver rig's guest: a QEMU machine that boots the Debian kernel and busybox that
// make-guest.sh laid out, with olkmixer-cli inside. Its second on-board UART (16550, /dev/ttyS1)
// and an emulated FTDI adapter (/dev/ttyUSB0) lead to two pseudo-terminals of the host, where the
// desk simulators wait. A scenario is a shell script the guest runs once it has loaded the USB
// modules; what it leaves in /results comes back when the guest has powered off.
#include "tests/support/wirebytes.h"

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace olk::test {

// A file the scenario finds in its working directory, /scenario.
struct GuestFile {
    std::string name;
    Bytes bytes;
};

struct GuestLines {
    std::string uart; // the host end of the guest's ttyS1
    std::string ftdi; // the host end of the guest's ttyUSB0
};

// What one boot left behind.
struct GuestRun {
    std::map<std::string, Bytes> results; // the files of /results by name
    std::string problem;                  // why the run did not report to its end; empty if it did
    std::string console;                  // the guest's console, for a failure's message
    std::chrono::milliseconds took{0};

    // A result file as text; empty when there is none.
    std::string Text(const std::string& name) const;
    // The exit status of the command run as name, or -1 when it left none.
    int Status(const std::string& name) const;
};

// Boots the guest, runs script with files beside it, and returns once the guest has powered off
// or limit has passed. In the script, run NAME COMMAND... records a command's output, errors and
// exit status as NAME.out, NAME.err and NAME.status; start and finish do the same in the
// background; await_holder DEVICE waits until a program holds DEVICE open; modem_lines NAME
// LINE keeps the 8250 driver's view of UART LINE (guest-init.sh). COM1 is the UART, COM2 the
// adapter.
GuestRun RunGuest(const GuestLines& lines, const std::string& script, const std::vector<GuestFile>& files = {},
                  std::chrono::seconds limit = std::chrono::seconds(90));

} // namespace olk::test
