/*
 * Turns the facts probed about a port's device into short English lines for the command line.
 * WhyNotOpen picks one reason from the access result, refining busy and denied with the holders
 * and group found. PortDetails gathers the device, USB, by-id and reason lines, leaves out what
 * only repeats the path, and escapes each line last. PortAndDevice names a port in messages and
 * leaves escaping to its caller.
 */
#include "cli/portreport.h"

#include "cli/terminaltext.h"

namespace olk::cli {
namespace {

std::string Holders(const PortFacts& facts)
{
    std::string named;
    for (const auto& holder : facts.holders)
        named += (named.empty() ? "" : ", ") + holder.command + " (pid " + std::to_string(holder.pid) + ")";
    return named;
}

// A holder that cannot be seen is not guessed at: without root, the processes of other users
// (a modem manager, a getty) cannot be looked into.
std::string WhyBusy(const PortFacts& facts)
{
    if (!facts.holders.empty())
        return "busy, held by " + Holders(facts);
    if (facts.holdersHidden)
        return "busy, its holder cannot be named here";
    return "busy";
}

std::string WhyDenied(const PortFacts& facts)
{
    // When the group may not open it, joining the group would not help, so no group advice is
    // given.
    if (!facts.groupMayOpen)
        return "permission denied, only its owner may use it";
    // "$USER" stays literal, for the user's shell to expand.
    return "permission denied, join the group " + facts.group + " (sudo adduser $USER " + facts.group +
        ", then log in again)";
}

std::string UsbLine(const UsbIdentity& usb)
{
    std::string line = "USB " + usb.vendorId + ":" + usb.productId;
    if (!usb.serial.empty())
        line += ", serial " + usb.serial;
    return line;
}

// The device and its driver on one line, either left out when it tells nothing new.
std::string DeviceLine(const std::string& path, const PortFacts& facts)
{
    std::string line;
    // When the path already is the device, no device is named; with no driver either, the line
    // stays empty and PortDetails drops it.
    if (facts.device != path)
        line = "device " + facts.device;
    if (!facts.driver.empty())
        line += (line.empty() ? "" : ", ") + std::string("driver ") + facts.driver;
    return line;
}

} // namespace

std::string PortAndDevice(const std::string& port, const std::string& device)
{
    // "COM1" resolving to "/dev/ttyS1" gives "COM1 (/dev/ttyS1)"; "/dev/ttyS1" given as the port
    // gives just "/dev/ttyS1".
    return device == port ? device : port + " (" + device + ")";
}

std::string WhyNotOpen(const PortFacts& facts)
{
    switch (facts.access) {
    case PortAccess::Opens: return {};
    case PortAccess::Missing: return "missing (is the adapter plugged in?)";
    case PortAccess::Busy: return WhyBusy(facts);
    case PortAccess::Denied: return WhyDenied(facts);
    case PortAccess::NotATerminal: return "not a serial device";
    // Fails leaves the switch, so its reason carries the system's failure text.
    case PortAccess::Fails: break;
    }
    return "cannot be opened (" + facts.failure + ")";
}

std::vector<std::string> PortDetails(const std::string& path, const PortFacts& facts)
{
    std::vector<std::string> lines;
    if (const std::string device = DeviceLine(path, facts); !device.empty())
        lines.push_back(device);
    if (facts.usb)
        lines.push_back(UsbLine(*facts.usb));
    // The by-id link is shown only when it is not the path the port resolves to.
    if (!facts.byId.empty() && facts.byId != path)
        lines.push_back("by-id " + facts.byId);
    if (const std::string why = WhyNotOpen(facts); !why.empty())
        lines.push_back(why);
    // Escaping comes after the lines are built, so holder commands, drivers and device names are
    // escaped in the same pass.
    for (auto& line : lines)
        line = EscapeOnOneLine(line);
    return lines;
}

} // namespace olk::cli
