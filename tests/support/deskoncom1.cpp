/*
 * Starts the desk simulator and maps COM1 to its device, with every other COM name mapped to
 * nothing; PathOf joins a name onto the environment's directory.
 */
#include "tests/support/deskoncom1.h"

namespace olk::test {

void DeskOnCom1::StartDesk(desk::DeskConfig config)
{
    desk = std::make_unique<desk::DeskSimulator>(std::move(config));
    environment.MapPorts({{"COM1", desk->DevicePath()}});
}

std::string DeskOnCom1::PathOf(const std::string& name) const
{
    return environment.Directory() + "/" + name;
}

} // namespace olk::test
