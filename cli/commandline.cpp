/*
 * Turns olkmixer-cli's words into an Invocation and builds the help and usage-error texts. Parse
 * handles global options before the command, looks the command's name up in the command table,
 * then hands the remaining words to ParseCommandWords. That function takes operands, the command's
 * own options and further global options, then checks port count, trace and progress clashes and
 * operand count. The row's own check runs last. Rate words for --baud, its error and the help all
 * come from the line-rate table, with the automatic rate spelled "auto".
 */
#include "cli/commandline.h"

#include "cli/commandtable.h"
#include "link/linerates.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace olk::cli {
namespace {

// A rate as --baud names it.
std::string RateWord(uint32_t rate)
{
    // 19200 becomes "19200"; only kAutomaticRate is spelled as a word.
    return rate == kAutomaticRate ? "auto" : std::to_string(rate);
}

// The words of rates joined as a sentence lists them: "a, b or c".
std::string Listed(const std::vector<std::string>& words, const std::string& last)
{
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i)
        text += (i == 0 ? "" : i + 1 == words.size() ? " " + last + " " : ", ") + words[i];
    return text;
}

std::vector<std::string> OfferedRateWords()
{
    std::vector<std::string> words;
    // One word per table entry, in table order.
    words.reserve(std::size(kLineRates));
    for (const LineRate& entry : kLineRates)
        words.push_back(RateWord(entry.rate));
    return words;
}

std::string JoinedRateWords()
{
    std::string text;
    for (const std::string& word : OfferedRateWords())
        text += (text.empty() ? "" : "|") + word;
    return text;
}

std::string AutomaticRateWords()
{
    std::vector<std::string> words;
    for (const uint32_t rate : AutomaticRates())
        words.push_back(RateWord(rate));
    return Listed(words, "and");
}

const CommandOption* FindOption(const Command& command, const std::string& name)
{
    // Linear search for an exact name match; the first matching row wins.
    for (const auto& option : command.options)
        if (name == option.name)
            return &option;
    return nullptr;
}

std::optional<uint32_t> ParseBaud(const std::string& text)
{
    // Accepts exactly the words RateWord gives for table entries and nothing else, with case
    // significant; a rate missing from kLineRates is refused.
    for (const LineRate& entry : kLineRates)
        if (text == RateWord(entry.rate))
            return entry.rate;
    return std::nullopt;
}

bool IsComName(const std::string& text)
{
    // The letters may be any case, but the digit must be 1 to 8, so "com3" passes while "COM9" and
    // "COM10" fail.
    return text.size() == 4 && std::toupper(static_cast<unsigned char>(text[0])) == 'C' &&
        std::toupper(static_cast<unsigned char>(text[1])) == 'O' &&
        std::toupper(static_cast<unsigned char>(text[2])) == 'M' && text[3] >= '1' && text[3] <= '8';
}

bool IsOption(const std::string& word)
{
    // Only "--" words and "-h" are options; "-" or "-x" fall through as operands.
    return word.rfind("--", 0) == 0 || word == "-h";
}

// A usage error; command is the one the words named, when they got that far.
ParseResult Failure(std::string error, std::string command = {})
{
    return ParseResult{std::nullopt, std::move(error), std::move(command)};
}

// A global option at words[i], taking its value; an empty text when it was one, else the error.
std::optional<std::string> ParseGlobalOption(Invocation& invocation, const std::vector<std::string>& words,
                                             std::size_t& i)
{
    // nullopt means the word is not global, so the caller handles it. When a value is taken, i is
    // moved onto it so the caller's ++i skips past it.
    const std::string& word = words[i];
    if (word == "--help" || word == "-h") {
        invocation.help = true;
        return std::string();
    }
    if (word != "--port" && word != "--baud" && word != "--trace" && word != "--progress")
        return std::nullopt;
    // A global option as the last word has no value to take.
    if (i + 1 >= words.size())
        return word + " needs a value";
    const std::string& value = words[++i];
    if (word == "--port") {
        // Anything containing '/' is taken as a device path without further checks.
        if (!IsComName(value) && value.find('/') == std::string::npos)
            return "--port takes COM1 to COM8 or a device path, not '" + value + "'";
        // The first --port becomes the port; every --port, the first included, is kept in ports in
        // order.
        if (!invocation.port)
            invocation.port = value;
        invocation.ports.push_back(value);
    } else if (word == "--progress") {
        if (value != "json")
            return "--progress takes json";
        invocation.jsonProgress = true;
    } else if (word == "--baud") {
        const auto baud = ParseBaud(value);
        if (!baud)
            return "--baud takes " + Listed(OfferedRateWords(), "or");
        invocation.baud = *baud;
    } else {
        invocation.trace = value;
    }
    return std::string();
}

// The words after the command: its operands and its options, with the global options anywhere.
std::string ParseCommandWords(Invocation& invocation, const std::vector<std::string>& words, std::size_t& i)
{
    const Command& command = *invocation.entry;
    for (; i < words.size(); ++i) {
        const std::string& word = words[i];
        // Global options are accepted anywhere among the command's words, with the same value
        // handling as before the command.
        if (const auto global = ParseGlobalOption(invocation, words, i)) {
            if (!global->empty())
                return *global;
            continue;
        }
        // Any non-option word is an operand; whether the count is right is checked only after the
        // loop.
        if (!IsOption(word)) {
            invocation.operands.push_back(word);
            continue;
        }
        const CommandOption* option = FindOption(command, word);
        if (!option)
            return "'" + invocation.command + "' has no option '" + word + "'";
        if (option->takesValue && i + 1 >= words.size())
            return word + " needs a value";
        // A repeated option keeps its last value; a flag is stored with an empty value, so Has and
        // Value can find it.
        invocation.options[word] = option->takesValue ? words[++i] : std::string();
    }
    // With help, none of the count and clash checks run, so an incomplete command can still ask
    // for help.
    if (invocation.help)
        return {};
    if (invocation.ports.size() > 1 && !command.severalPorts)
        return "'" + invocation.command + "' takes one --port";
    // The trace has one line of transfers, which could not tell one desk's bytes from another's.
    if (invocation.ports.size() > 1 && invocation.trace)
        return "--trace follows one desk: give one --port";
    // A program reads every line there as JSON.
    if (invocation.jsonProgress && invocation.trace == "-")
        return "--progress json writes to standard error: give --trace a file";
    // Commands taking one or more operands only need at least one; their operandOption is not
    // consulted.
    if (command.operands == kOneOrMoreOperands)
        return invocation.operands.empty() ? "'" + invocation.command + "' needs an argument" : "";
    const std::string standIn = command.operandOption ? command.operandOption : "";
    const bool stoodIn = !standIn.empty() && invocation.Has(standIn);
    // A given operandOption stands in for one operand: with one operand expected and the option
    // given, wanted is 0. One operand plus the option is the "not both" error; neither gives
    // "needs an argument or" followed by the option.
    const std::size_t wanted = command.operands - (stoodIn ? 1 : 0);
    if (stoodIn && invocation.operands.size() == command.operands)
        return "'" + invocation.command + "' takes an argument or " + standIn + ", not both";
    if (invocation.operands.size() > wanted)
        return "'" + invocation.command + "' takes no argument '" + invocation.operands[wanted] + "'";
    if (invocation.operands.size() < wanted)
        return "'" + invocation.command + "' needs " + (wanted == 1 ? "an argument" : "arguments") +
            (standIn.empty() ? "" : " or " + standIn);
    return {};
}

// What the command's row finds wrong in the words, before anything runs; help asks nothing of them.
std::string CheckedWords(const Invocation& invocation)
{
    // A row without a check function accepts any words that got through ParseCommandWords.
    if (invocation.help || !invocation.entry->check)
        return {};
    return invocation.entry->check(invocation);
}

// The command name at words[i]: one word, or "fixtures" and the word after it.
std::string CommandName(const std::vector<std::string>& words, std::size_t& i)
{
    std::string name = words[i];
    // "fixtures list" becomes one two-word name; if the next word is an option or missing, the
    // name stays "fixtures".
    if (name == "fixtures" && i + 1 < words.size() && !IsOption(words[i + 1]))
        name += " " + words[++i];
    return name;
}

} // namespace

std::optional<std::string> Invocation::Value(const std::string& option) const
{
    const auto found = options.find(option);
    // An absent option gives nullopt, while a flag that was given gives an empty string.
    return found == options.end() ? std::nullopt : std::optional<std::string>(found->second);
}

ParseResult Parse(const std::vector<std::string>& arguments)
{
    Invocation invocation;
    // Help wins wherever it stands, also after a command that is not complete yet.
    invocation.help = std::any_of(arguments.begin(), arguments.end(),
                                  [](const std::string& word) { return word == "--help" || word == "-h"; });
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (const auto global = ParseGlobalOption(invocation, arguments, i)) {
            if (!global->empty())
                return Failure(*global);
            continue;
        }
        // Before the command, only the global options are known, so any other option word is an
        // error.
        if (IsOption(arguments[i]))
            return Failure("unknown option '" + arguments[i] + "'");
        invocation.command = CommandName(arguments, i);
        invocation.entry = FindCommand(invocation.command);
        if (!invocation.entry) {
            // Only a bare "fixtures" gets the subcommand message; "fixtures bogus" was read as one
            // name and fails as an unknown command.
            if (invocation.command != "fixtures")
                return Failure("unknown command '" + invocation.command + "'");
            return invocation.help ? ParseResult{invocation, {}, {}}
                                   : Failure("'fixtures' needs list, get, add or remove", "fixtures");
        }
        // Moves past the command name, including the second word of a two-word name.
        ++i;
        if (std::string error = ParseCommandWords(invocation, arguments, i); !error.empty())
            return Failure(std::move(error), invocation.command);
        if (std::string error = CheckedWords(invocation); !error.empty())
            return Failure(std::move(error), invocation.command);
        // Parse returns at the first command word; the loop only repeats for global options ahead
        // of it.
        return ParseResult{invocation, {}, {}};
    }
    // With no command, help on its own is still a successful parse.
    if (invocation.help)
        return ParseResult{invocation, {}, {}};
    return Failure("no command given");
}

std::string UsageErrorText(const std::string& error, const std::string& command)
{
    // The error "x" for command "backup" gives "olkmixer-cli: x" and then "Try 'olkmixer-cli
    // backup --help'." on its own line.
    return "olkmixer-cli: " + error + "\nTry 'olkmixer-cli " + (command.empty() ? "" : command + " ") + "--help'.\n";
}

std::string HelpText(const std::string& command)
{
    std::string text;
    for (const auto& entry : Commands()) {
        // Rows whose name starts with the given command are included, so "fixtures" shows every
        // "fixtures ..." row. An empty command skips them all.
        if (command.empty() || std::string(entry.name).rfind(command, 0) != 0)
            continue;
        text += std::string("usage: olkmixer-cli [--port PORT] [--baud RATE] [--trace FILE] [--progress json]\n"
                            "                    ") +
            entry.synopsis + "\n\n" + entry.help + "\n";
    }
    // When no row matched, including for an unknown name, the general help follows.
    if (!text.empty())
        return text;
    text = "usage: olkmixer-cli [--port PORT] [--baud " + JoinedRateWords() +
        "]\n"
        "                    [--trace FILE] [--progress json] COMMAND [ARGS]\n"
        "\n"
        "Services a lighting desk on a serial line from a terminal.\n"
        "\n"
        "  --port PORT   COM1 to COM8, resolved through the port map, or a device path.\n"
        "                Without it: the port stored by the program, else the first that opens.\n"
        "                Given more than once, info and backup --into serve every desk at once.\n"
        "  --baud RATE   the rate to switch to after the greeting at 9600; auto (the default)\n"
        "                takes the fastest of " +
        AutomaticRateWords() +
        " the driver accepts.\n"
        "  --trace FILE  adds every byte each way with its time and the line rate to the end of FILE\n"
        "                (- for standard error).\n"
        "  --progress json\n"
        "                writes what a transfer shows (its progress, the messages, the answers to\n"
        "                the questions, the result) to standard error as one JSON object a line,\n"
        "                and answers the questions as without a terminal.\n"
        "\n"
        "Commands:\n";
    for (const auto& entry : Commands())
        text += std::string("  ") + entry.synopsis + "\n";
    // The exit statuses listed here are text only; this function does not enforce them.
    text += "\n"
            "Messages go to standard error, data to standard output. Questions are asked at the\n"
            "terminal; without one, a command's flag answers Yes and its absence No. Exit status:\n"
            "0 when the job was done, the result code (1 to 42) when it failed, 100 when a declined\n"
            "question left it undone, 64 for a usage error, 65 when --verify found a difference, 66\n"
            "when show found a file that is not sound, 67 when diff found the files differ, 68 when a\n"
            "command run on several desks failed on any of them. Ctrl-C stops a transfer as Cancel\n"
            "does.\n"
            "'olkmixer-cli COMMAND --help' describes one command.\n";
    return text;
}

} // namespace olk::cli
