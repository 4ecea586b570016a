#pragma once
// Several desks backed up by one olkmixer-cli at once, against each desk backed up alone: what
// running the desks side by side costs over the slowest of them.
#include "tests/support/linkenvironment.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace olk::bench {

struct FleetFigures {
    std::vector<std::chrono::duration<double>> alone; // each desk's backup on its own, COM1 first
    std::vector<int> aloneStatus;
    std::chrono::duration<double> together{0}; // every desk in one run
    int togetherStatus = -1;
};

// Starts one paced olkdesk per port, COM1 onwards, holding the user data of deskOptions, and
// backs them up with `olkmixer-cli --baud RATE backup --into` into fresh directories under
// directory: each alone, then all in one run.
FleetFigures BackupFleet(test::LinkEnvironment& environment, const std::vector<std::string>& deskOptions,
                         std::size_t desks, uint32_t rate, const std::string& directory);

} // namespace olk::bench
