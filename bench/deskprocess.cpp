#include "bench/deskprocess.h"

#include <stdexcept>
#include <string_view>

namespace olk::bench {
namespace {

std::vector<std::string> Arguments(const std::vector<std::string>& options)
{
    std::vector<std::string> arguments{"--publish", "COM1", "--until-stdin-eof"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return arguments;
}

// The simulator prints its device path, then "COM1=" and the path again.
std::string PublishedPath(test::ChildProcess& process)
{
    constexpr std::string_view kPublished = "COM1=";
    for (std::string line = process.ReadLine(); !line.empty(); line = process.ReadLine())
        if (line.starts_with(kPublished))
            return line.substr(kPublished.size());
    throw std::runtime_error("olkdesk ended before it published its port");
}

} // namespace

DeskProcess::DeskProcess(test::LinkEnvironment& environment, const std::vector<std::string>& options)
    : environment_(environment),
      process_(OLKDESK_PROGRAM, Arguments(options))
{
    try {
        environment_.MapPorts({{"COM1", PublishedPath(process_)}});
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
