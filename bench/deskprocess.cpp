/*
 * Starts olkdesk with --publish PORT and --until-stdin-eof ahead of the caller's options. It then
 * reads the simulator's output until a line begins "PORT=" and maps the port to the path that
 * follows. Closing its standard input is what ends it. If reading or mapping fails, the
 * constructor ends and waits for the child before rethrowing, because a constructor that throws
 * runs no destructor.
 */
#include "bench/deskprocess.h"

#include <stdexcept>

namespace olk::bench {
namespace {

std::vector<std::string> Arguments(const std::vector<std::string>& options, const std::string& port)
{
    std::vector<std::string> arguments{"--publish", port, "--until-stdin-eof"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return arguments;
}

// The simulator prints its device path, then the port, "=" and the path again.
std::string PublishedPath(test::ChildProcess& process, const std::string& port)
{
    const std::string published = port + "=";
    // An empty line is taken as the end of the simulator's output.
    for (std::string line = process.ReadLine(); !line.empty(); line = process.ReadLine())
        if (line.starts_with(published))
            return line.substr(published.size());
    throw std::runtime_error("olkdesk ended before it published its port");
}

} // namespace

DeskProcess::DeskProcess(test::LinkEnvironment& environment, const std::vector<std::string>& options,
                         const std::string& port)
    : environment_(environment),
      process_(OLKDESK_PROGRAM, Arguments(options, port))
{
    try {
        device_ = PublishedPath(process_, port);
        environment_.MapPorts({{port, device_}});
    } catch (...) {
        process_.CloseInput();
        process_.Wait();
        throw;
    }
}

DeskProcess::~DeskProcess()
{
    environment_.MapPorts({});
    process_.CloseInput();
    process_.Wait();
}

} // namespace olk::bench
