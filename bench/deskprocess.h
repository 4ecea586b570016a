#pragma once
// The desk simulator as a child process on a pseudo-terminal of its own, so that the CPU time
// this process spends is the program's alone; COM1 leads to it while it runs.
#include "tests/support/linkenvironment.h"
#include "tests/support/subprocess.h"

#include <string>
#include <vector>

namespace olk::bench {

class DeskProcess {
public:
    // Starts olkdesk with the options, waits until it has published its pseudo-terminal as COM1
    // and maps COM1 there; throws std::runtime_error when it does not publish it.
    DeskProcess(test::LinkEnvironment& environment, const std::vector<std::string>& options);
    // Maps COM1 to nothing again, then ends the simulator by closing its standard input, and
    // waits for it.
    ~DeskProcess();
    DeskProcess(const DeskProcess&) = delete;
    DeskProcess& operator=(const DeskProcess&) = delete;

private:
    test::LinkEnvironment& environment_;
    test::ChildProcess process_;
};

} // namespace olk::bench
