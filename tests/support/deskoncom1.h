#pragma once
// A desk on COM1 for a test that drives the program against it: the desk simulator on a
// pseudo-terminal, COM1 leading there and every other COM name to nothing, with the settings and
// the files of the test in the environment's own directory.
#include "desk/desksimulator.h"
#include "tests/support/linkenvironment.h"

#include <memory>
#include <string>

namespace olk::test {

class DeskOnCom1 {
public:
    // Starts a desk with the configuration, in place of any desk before it, and maps COM1 to it.
    void StartDesk(desk::DeskConfig config = {});

    // A file in the test's own directory.
    std::string PathOf(const std::string& name) const;

    LinkEnvironment environment;
    std::unique_ptr<desk::DeskSimulator> desk;
};

} // namespace olk::test
