/*
 * Starts the desks COM1 to COMn, then maps all their ports in one call, because each DeskProcess
 * maps only its own port and replaces the map before it. It times olkmixer-cli backing up each
 * port on its own, in port order, and then every port in one run, each into a directory of its
 * own. The desks end, and the port map is cleared, when processes goes out of scope on return.
 */
#include "bench/fleetrun.h"

#include "bench/deskprocess.h"
#include "tests/support/subprocess.h"

#include <filesystem>
#include <map>
#include <memory>

namespace olk::bench {
namespace {

struct CliRun {
    std::chrono::duration<double> wall{0};
    // -1 until a run's exit status is stored.
    int status = -1;
};

// The command line as a user starts it, from its start to its end.
CliRun RunBackupInto(const std::vector<std::string>& ports, uint32_t rate, const std::string& into)
{
    std::filesystem::create_directories(into);
    std::vector<std::string> arguments{"--baud", std::to_string(rate), "backup", "--into", into};
    for (const std::string& port : ports)
        arguments.insert(arguments.end(), {"--port", port});
    // Timed around the whole child process, its start-up and exit included.
    const auto start = std::chrono::steady_clock::now();
    // A run is given at most 600 seconds.
    const test::ProcessResult result = test::RunProgram(OLKMIXER_CLI, arguments, {}, std::chrono::seconds(600));
    return {std::chrono::steady_clock::now() - start, result.exitStatus};
}

} // namespace

FleetFigures BackupFleet(test::LinkEnvironment& environment, const std::vector<std::string>& deskOptions,
                         std::size_t desks, uint32_t rate, const std::string& directory)
{
    std::vector<std::unique_ptr<DeskProcess>> processes;
    std::map<std::string, std::string> ports;
    std::vector<std::string> names;
    for (std::size_t i = 1; i <= desks; ++i) {
        names.push_back("COM" + std::to_string(i));
        processes.push_back(std::make_unique<DeskProcess>(environment, deskOptions, names.back()));
        ports[names.back()] = processes.back()->Device();
    }
    environment.MapPorts(ports);
    FleetFigures figures;
    for (const std::string& port : names) {
        // Each desk's own backup goes to alone-COMn, apart from the joint run's directory.
        const CliRun run = RunBackupInto({port}, rate, directory + "/alone-" + port);
        figures.alone.push_back(run.wall);
        figures.aloneStatus.push_back(run.status);
    }
    const CliRun together = RunBackupInto(names, rate, directory + "/together");
    figures.together = together.wall;
    figures.togetherStatus = together.status;
    return figures;
}

} // namespace olk::bench
