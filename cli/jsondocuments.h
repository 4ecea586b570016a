#pragma once
// The documents --json writes for the ports listing, the desks greeted and the fixture list: one
// JSON object on one line each, in the shapes the manual page gives.
#include "platform/portprobe.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace olk::cli {

class TerminalFixtures;

// One port of the listing: its name, the device it resolves to and what is known of that device.
struct PortListing {
    std::string name;
    std::optional<std::string> device;
    std::optional<PortFacts> facts;
};

// "opens", "does not open" or "no device".
const char* PortState(const PortListing& port);

// A desk as info found it: its model and release (Windows-1252), valid when status is 0.
struct DeskInfo {
    std::string port;
    std::string model;
    std::string release;
    int status = 0;
};

// A desk as a backup into a directory left it: the file it made and the records in it (when it
// was backed up), and the system's message for its result.
struct DeskBackup {
    DeskInfo desk;
    std::optional<std::string> file;
    std::optional<uint32_t> records;
    std::string message;
};

std::string PortsDocument(const std::vector<PortListing>& ports, const std::vector<std::string>& unnamedAdapters);
std::string DesksDocument(const std::vector<DeskInfo>& desks);
std::string BackupsDocument(const std::vector<DeskBackup>& desks);
std::string FixturesDocument(const TerminalFixtures& fixtures);

} // namespace olk::cli
