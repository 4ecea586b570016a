#pragma once
// The command line of olkmixer-cli: global options, a command with its operands and options.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace olk::cli {

inline constexpr int kExitDone = 0;
inline constexpr int kExitDeclined = 100;
inline constexpr int kExitUsage = 64;
// The job ended as it should, but some of what it had to print could not be written (a full
// disk, a reader that went away): a script must not take the output as whole.
inline constexpr int kExitOutputLost = 74;
// A failure nothing foresaw stopped the command.
inline constexpr int kExitUnexpected = 70;
// What the desk holds after a verified transfer is not what was sent, or two readings of the desk
// disagree: the transfer itself reported success.
inline constexpr int kExitVerifyMismatch = 65;
// A file shown is not sound: it breaks its layout, its checksum or its image.
inline constexpr int kExitFilesUnsound = 66;
// The two files compared differ.
inline constexpr int kExitFilesDiffer = 67;
// A command run on several desks failed on at least one of them.
inline constexpr int kExitSomeDesksFailed = 68;

struct Command;

struct Invocation {
    std::optional<std::string> port;  // the first port given: a COM name or a device path
    std::vector<std::string> ports;   // every port given, in order
    bool jsonProgress = false;        // --progress json: events as JSON lines on standard error
    uint32_t baud = 0;                // 0 is the automatic choice
    std::optional<std::string> trace; // a file, or "-" for standard error
    std::string command;              // "info", "backup", "fixtures get" …
    const Command* entry = nullptr;   // its row in the command table; null only for help
    std::vector<std::string> operands;
    std::map<std::string, std::string> options; // "--force" -> "", "--output" -> its value
    bool help = false;

    bool Has(const std::string& option) const { return options.count(option) != 0; }
    // The value of an option given, or nullopt.
    std::optional<std::string> Value(const std::string& option) const;
};

struct ParseResult {
    std::optional<Invocation> invocation;
    std::string error;   // a usage error when there is no invocation
    std::string command; // with an error: the command the words named, if any
};

ParseResult Parse(const std::vector<std::string>& arguments);

// The help of the program, or of the commands a name starts ("fixtures" gives all four).
std::string HelpText(const std::string& command = {});

// A usage error as the program prints it: the error in one line, then where its help is (the
// command's own, when one was named), rather than the whole help.
std::string UsageErrorText(const std::string& error, const std::string& command);

} // namespace olk::cli
