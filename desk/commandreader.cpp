/*
 * Recognises the PC's commands in a byte stream, one byte at a time. Feed keeps in heard_ only the
 * tail that could still grow into a known command. Bytes that rule out every command are dropped
 * from the front, so noise before a command is skipped.
 */
#include "desk/commandreader.h"

#include "link/commands.h"

#include <algorithm>
#include <span>
#include <utility>

namespace olk::desk {

namespace {

struct KnownCommand {
    std::span<const uint8_t> bytes;
    Command command;
};

constexpr KnownCommand kKnownCommands[] = {
    {command::kFirmware, Command::Firmware},     {command::kBackup, Command::Backup},
    {command::kRestore, Command::Restore},       {command::kFixtureList, Command::FixtureList},
    {command::kGetFixture, Command::GetFixture}, {command::kAddFixture, Command::AddFixture},
    {command::kFreeMemory, Command::FreeMemory}, {command::kRemoveFixture, Command::RemoveFixture},
};

bool BeginsACommand(std::span<const uint8_t> heard)
{
    // True while heard is a prefix of some command, or the whole of one. An empty span counts as a
    // prefix of every command.
    return std::any_of(std::begin(kKnownCommands), std::end(kKnownCommands), [&](const KnownCommand& known) {
        return heard.size() <= known.bytes.size() && std::equal(heard.begin(), heard.end(), known.bytes.begin());
    });
}

std::optional<Command> CompletedCommand(std::span<const uint8_t> heard)
{
    for (const KnownCommand& known : kKnownCommands)
        if (std::equal(heard.begin(), heard.end(), known.bytes.begin(), known.bytes.end()))
            return known.command;
    return std::nullopt;
}

} // namespace

std::optional<Command> CommandReader::Feed(uint8_t byte)
{
    heard_.push_back(byte);
    // If the bytes A then B arrive, no command starts with A, and one starts with B, then A is
    // dropped and B is kept.
    while (!heard_.empty() && !BeginsACommand(heard_))
        heard_.erase(heard_.begin());
    std::optional<Command> command = CompletedCommand(heard_);
    // Clearing the tail after a match makes the next command start from an empty tail.
    if (command)
        heard_.clear();
    return command;
}

} // namespace olk::desk
