#pragma once
// What the system tells about the device behind a port, for a technician finding out why a port
// does not open: the device itself, its driver and USB identity, and who holds it. On Linux from
// /dev, /sys and /proc; Windows tells little more than whether the port opens.
#include <optional>
#include <string>
#include <vector>

namespace olk {

enum class PortAccess { Opens, Missing, Busy, Denied, NotATerminal, Fails };

struct PortHolder {
    long pid = 0;
    std::string command;
};

struct UsbIdentity {
    std::string vendorId;
    std::string productId;
    std::string serial; // empty when the adapter has none
};

struct PortFacts {
    std::string device;             // the device the path leads to, links followed
    std::string driver;             // the kernel's driver, empty when unknown
    std::optional<UsbIdentity> usb; // for a USB adapter
    std::string byId;               // the adapter's /dev/serial/by-id link, empty when none
    PortAccess access = PortAccess::Fails;
    std::string failure; // the system's words, when the open Fails
    // For a Busy device: the processes seen holding it, and whether some processes could not be
    // looked into (those of another user, unless this one is root).
    std::vector<PortHolder> holders;
    bool holdersHidden = false;
    // For a Denied device: its group, and whether members of that group may read and write it.
    std::string group;
    bool groupMayOpen = false;
};

class PortProbe {
public:
    // root: where the system's dev, sys and proc directories are; "" for the system's own.
    explicit PortProbe(std::string root = "") : root_(std::move(root)) {}

    // Opens the device as the serial port would, closes it again, and gathers what else is known.
    PortFacts Examine(const std::string& path) const;

private:
    std::string root_;
};

} // namespace olk
