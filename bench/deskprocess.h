#pragma once
// The desk simulator as a child process on a pseudo-terminal of its own, so that the CPU time
// this process spends is the program's alone; its port (COM1 unless another is named) leads to
// it while it runs.
#include "tests/support/linkenvironment.h"
#include "tests/support/subprocess.h"

#include <string>
#include <vector>

namespace olk::bench {

class DeskProcess {
public:
    // Starts olkdesk with the options, waits until it has published its pseudo-terminal as the
    // port and maps the port there alone (several desks' ports are mapped together by their
    // caller, from Device()); throws std::runtime_error when it does not publish it.
    DeskProcess(test::LinkEnvironment& environment, const std::vector<std::string>& options,
                const std::string& port = "COM1");
    // Maps every port to nothing again, then ends the simulator by closing its standard input,
    // and waits for it.
    ~DeskProcess();
    DeskProcess(const DeskProcess&) = delete;
    DeskProcess& operator=(const DeskProcess&) = delete;

    const std::string& Device() const { return device_; }

private:
    test::LinkEnvironment& environment_;
    test::ChildProcess process_;
    std::string device_;
};

} // namespace olk::bench
