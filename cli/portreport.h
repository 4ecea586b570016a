#pragma once
// What the command line says about a port's device: the details under each port of the ports
// listing, and why a device does not open, there and after "Cannot initialize device!".
#include "platform/portprobe.h"

#include <string>
#include <vector>

namespace olk::cli {

// How a message names a port: "COM1 (/dev/ttyS1)", or the device alone when it was given as the
// port. Not escaped.
std::string PortAndDevice(const std::string& port, const std::string& device);

// Why the device does not open, with what to do about it; empty when it opens.
std::string WhyNotOpen(const PortFacts& facts);

// The lines under a port that resolves to path: the device behind it, its driver and USB
// identity, its by-id link, and why it does not open. Controls in names come escaped.
std::vector<std::string> PortDetails(const std::string& path, const PortFacts& facts);

} // namespace olk::cli
