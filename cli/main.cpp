// olkmixer-cli: the desk operations from a terminal, for scripts and batch work.
#include "cli/commandline.h"
#include "cli/commands.h"
#include "platform/standardstreams.h"

#include <clocale>
#include <cstdio>
#include <exception>

namespace {

// Whatever was printed must have reached its reader; a job that was done otherwise says so.
int WithOutputChecked(int status)
{
    const bool lost = std::fflush(stdout) != 0 || std::ferror(stdout) || std::ferror(stderr);
    return lost && status == olk::cli::kExitDone ? olk::cli::kExitOutputLost : status;
}

} // namespace

int main(int argc, char** argv)
{
    olk::SecureStandardStreams();
    std::setlocale(LC_ALL, "");
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const auto parsed = olk::cli::Parse(arguments);
    if (!parsed.invocation) {
        std::fputs(olk::cli::UsageErrorText(parsed.error, parsed.command).c_str(), stderr);
        return olk::cli::kExitUsage;
    }
    if (parsed.invocation->help) {
        std::fputs(olk::cli::HelpText(parsed.invocation->command).c_str(), stdout);
        return WithOutputChecked(olk::cli::kExitDone);
    }
    try {
        return WithOutputChecked(olk::cli::RunCommand(*parsed.invocation, stdout, stderr));
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "olkmixer-cli: %s\n", failure.what());
    } catch (...) {
        std::fprintf(stderr, "olkmixer-cli: an unexpected failure\n");
    }
    return olk::cli::kExitUnexpected;
}
