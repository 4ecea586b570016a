#pragma once
// The commands of olkmixer-cli, one row each: what the parser admits, what the help says, what is
// checked before anything runs, whether a desk is needed, and the function that runs it.
#include "cli/commandline.h"

#include <cstddef>
#include <string>
#include <vector>

namespace olk::cli {

struct Session;

struct CommandOption {
    const char* name;
    bool takesValue;
};

// A usage error in the words given to a command, or an empty text.
using CommandCheck = std::string (*)(const Invocation&);
// Runs the command on a port (empty for a command that needs no desk); returns the exit status.
using CommandRun = int (*)(Session&, const std::string& port);

// A command that takes one operand or more, as many files as are given.
inline constexpr std::size_t kOneOrMoreOperands = static_cast<std::size_t>(-1);

struct Command {
    const char* name;     // "info", "fixtures get" …
    std::size_t operands; // how many, or kOneOrMoreOperands
    std::vector<CommandOption> options;
    const char* synopsis;
    const char* help;
    CommandCheck check; // null: nothing to check beyond the words
    bool needsDesk;     // a port is chosen and opened for it
    CommandRun run;
    bool severalPorts = false; // --port may be given more than once
    // An option with a value that stands in place of the one operand: the command takes either.
    const char* operandOption = nullptr;
};

const std::vector<Command>& Commands();
const Command* FindCommand(const std::string& name);

} // namespace olk::cli
