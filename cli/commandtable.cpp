/*
 * Holds the table of every command the program knows and finds its rows by name. Each row ties a
 * command's name to its operand count, its options, its synopsis and help, an optional check of
 * the parsed invocation, whether a desk must be reached, and the function that runs it. Commands
 * builds the table once and hands out one reference for the whole run, so FindCommand can return
 * pointers into it that an Invocation keeps as its entry. The help texts are printed as written,
 * so a run that changes what it does needs its row's text changed by hand.
 */
#include "cli/commandtable.h"

#include "cli/commandruns.h"
#include "cli/filereport.h"

#include <algorithm>

namespace olk::cli {

// The rate fallback of the commands that only read from the desk.
#define FALLBACK_HELP                                                                                                  \
    "  --fallback  when the desk does not answer at the rate switched to, runs again once at\n"                        \
    "              each slower rate down to 9600, saying so\n"

// Row fields in order: the name as its joined words; the operand count (0, 1, 2, or
// kOneOrMoreOperands for show); each option with whether it takes a value (--output does, --force
// does not); synopsis; help; check or nullptr; whether a desk is needed; run. Only info and backup
// carry a further true, and backup also names --into; these are the two runs that serve several
// --port. A check refuses at parse time: backup FILE with two --port and no --into gets "several
// --port go with --into". FALLBACK_HELP joins by literal concatenation, so it must stay a string
// literal.
const std::vector<Command>& Commands()
{
    // One row per command, its fields in the order of Command; kept by hand so that each help
    // text reads as it prints.
    // clang-format off
    static const std::vector<Command> commands{
        {"ports", 0, {{"--json", false}}, "ports [--json]",
         "Lists COM1 to COM8 with the device each resolves to (through OLKMIXER_PORTS, the \"Ports\"\n"
         "settings group or the defaults) and whether it can be opened now. Below a port: the device\n"
         "a link leads to, its driver, a USB adapter's ids, serial number and by-id link, and why it\n"
         "does not open (missing, busy and who holds it, or the group that may use it).\n"
         "  --json  writes the listing as one JSON document instead (see the manual page)\n",
         nullptr, false, RunPorts},
        {"info", 0, {{"--json", false}, {"--fallback", false}}, "info [--json] [--fallback]",
         "Greets the desk and prints its model name and firmware release. With several --port,\n"
         "greets every desk at once and prints a table: port, model, release and the result.\n"
         "  --json      writes them as one JSON document instead (see the manual page)\n"
         FALLBACK_HELP,
         CheckFallback, true, RunInfo, true},
        {"backup", 1,
         {{"--force", false}, {"--description", true}, {"--verify", false}, {"--fallback", false}, {"--into", true},
          {"--json", false}},
         "backup FILE [--force] [--description TEXT] [--verify] [--fallback] | backup --into DIR [--json]",
         "Backs the desk's user data up into FILE (a .WRK file). An existing FILE is replaced only\n"
         "once the whole backup has arrived; a failed backup keeps it as it was.\n"
         "At a terminal it asks \"File already exist! Overwrite?\" when FILE exists and, once the\n"
         "backup has arrived, \"Would you Edit the description of the file ?\". On Yes it shows\n"
         "the desk's description and stores the lines typed up to a line holding only a dot\n"
         "(nothing typed keeps the desk's).\n"
         "  --force             answers Yes to \"File already exist! Overwrite?\" without a terminal\n"
         "  --description TEXT  answers Yes to the description question, at a terminal too, and\n"
         "                      stores TEXT (at most 127 bytes as stored; a line break takes two)\n"
         "  --verify            reads the desk twice, first into memory once the overwrite question\n"
         "                      is answered; FILE is written only when the two readings agree in\n"
         "                      the record count, the checksum, the description and every record,\n"
         "                      and the description question comes after that. Readings that\n"
         "                      differ name the records and exit 65, FILE left as it was\n"
         "  --fallback          when the desk does not answer at the rate switched to, runs again\n"
         "                      once at each slower rate down to 9600, saying so\n"
         "  --into DIR          backs up every desk given by --port (one or more) at once, each\n"
         "                      into a new file in DIR named from its model, release, port and\n"
         "                      the time (MODEL_RELEASE_PORT_YYYYMMDDTHHMMSSZ.WRK, UTC; -2, -3 …\n"
         "                      before .WRK when the name is taken). It replaces no file and\n"
         "                      keeps each desk's description; a table of the desks follows.\n"
         "                      Exit status 68 when any desk failed\n"
         "  --json              with --into: writes that table as one JSON document instead\n",
         CheckBackup, true, RunBackupCommand, true, "--into"},
        {"restore", 1, {{"--backup-first", true}, {"--force", false}, {"--verify", false}},
         "restore FILE [--backup-first BACKUP_FILE [--force]] [--verify]",
         "Checks FILE (a .WRK file) whole, then writes it into the desk. It asks nothing.\n"
         "  --backup-first BACKUP_FILE  backs the desk up into BACKUP_FILE first; the restore\n"
         "                              follows only when that backup is done. That backup asks\n"
         "                              \"File already exist! Overwrite?\" at a terminal when\n"
         "                              BACKUP_FILE exists, and keeps the desk's description\n"
         "  --force                     answers Yes to that question without a terminal\n"
         "  --verify                    once the restore is done, reads the desk's user data back\n"
         "                              into memory and compares it with FILE: the record count,\n"
         "                              the checksum, the description and every record. A\n"
         "                              difference names the records and exits 65\n",
         CheckRestore, true, RunRestore},
        {"firmware", 1, {}, "firmware FILE",
         "Sends the firmware image of FILE (a .hex file) to the desk at 9600 baud.\n",
         nullptr, true, RunFirmware},
        {"fixtures list", 0, {{"--json", false}, {"--fallback", false}}, "fixtures list [--json] [--fallback]",
         "Prints the names of the desk's fixtures, one a line, then their count and the desk's free\n"
         "fixture memory.\n"
         "  --json      writes them as one JSON document instead (see the manual page)\n"
         FALLBACK_HELP,
         nullptr, true, RunFixturesList},
        {"fixtures get", 1, {{"--output", true}, {"--force", false}, {"--fallback", false}},
         "fixtures get NAME [--output FILE] [--force] [--fallback]",
         "Downloads the fixture NAME, prints its text and saves it as a .FXT file: FILE, else\n"
         "NAME.FXT in the default directory (or the current one). At a terminal it asks \"File\n"
         "already exist! Overwrite?\" when that file exists.\n"
         "  --force     answers Yes to \"File already exist! Overwrite?\" without a terminal\n"
         FALLBACK_HELP,
         CheckFixtureName, true, RunFixturesGet},
        {"fixtures add", 1, {{"--replace", false}, {"--verify", false}}, "fixtures add FILE [--replace] [--verify]",
         "Fetches the fixture list, then sends the fixture of FILE (a .FXT file) to the desk. At a\n"
         "terminal it asks \"Fixture already exist: replace it ?\" when the desk has one of its name.\n"
         "  --replace  answers Yes to \"Fixture already exist: replace it ?\" without a terminal\n"
         "  --verify   once the fixture is added, fetches the fixture of its name back into memory\n"
         "             and compares it with FILE: the record count, the checksum and every record.\n"
         "             A difference names the records and exits 65\n",
         CheckFixturesAdd, true, RunFixturesAdd},
        {"fixtures remove", 1, {{"--yes", false}}, "fixtures remove NAME [--yes]",
         "Removes the fixture NAME from the desk. At a terminal it asks \"Remove Fixture ?\" first.\n"
         "  --yes  answers Yes to \"Remove Fixture ?\" without a terminal\n",
         CheckFixtureName, true, RunFixturesRemove},
        {"describe", 1, {{"--set", true}, {"--clear", false}}, "describe FILE [--set TEXT | --clear]",
         "Prints who created a data file and its description (a .FXT file: its fixture text), or\n"
         "rewrites the description of a .WRK file in place.\n"
         "  --set TEXT  stores TEXT (at most 127 bytes as stored; a line break takes two)\n"
         "  --clear     stores an empty description\n",
         CheckDescribe, false, RunDescribe},
        {"show", kOneOrMoreOperands, {{"--json", false}}, "show FILE... [--json]",
         "Reads each FILE without a desk and prints what it says of itself, a block a file: for a\n"
         ".WRK or .FXT file the model it was made for, release, description, record count, size\n"
         "against the length rule and the header checksum against the records' sum (a .FXT file's\n"
         "fixture name and text too); for a .hex file the firmware reader's verdict. A file of any\n"
         "other name is read as a data file. Exits 0 when every file is sound, else 66.\n"
         "  --json  one JSON document on standard output instead (see the manual page)\n",
         nullptr, false, RunShow},
        {"diff", 2, {{"--json", false}}, "diff A B [--json]",
         "Compares two .WRK files or two .FXT files that both keep the length rule: the header\n"
         "fields that differ, with both values, and the records that differ, as runs (a record only\n"
         "one file holds counts as differing). Exits 0 when they are the same, 67 when they differ,\n"
         "the result code of the file that cannot be read otherwise.\n"
         "  --json  one JSON document on standard output instead (see the manual page)\n",
         CheckDiff, false, RunDiff},
    };
    // clang-format on
    return commands;
}

// The match is exact and case-sensitive against the whole name, so a two-word command must arrive
// as its words joined by one space, as in "fixtures get". The word "fixtures" alone finds nothing
// here; listing the commands a name starts is left to HelpText. An unknown name gives nullptr.
const Command* FindCommand(const std::string& name)
{
    // The static table is built on the first call to Commands and lives until the program ends,
    // which is what lets the pointer returned below outlive this call.
    const auto& commands = Commands();
    // A linear search over the twelve rows. Every name in the table is distinct, so the first
    // match is the only one: "backup" finds the third row, with CheckBackup as its check and
    // RunBackupCommand as its run.
    const auto found =
        std::find_if(commands.begin(), commands.end(), [&](const Command& command) { return name == command.name; });
    // The address of the row inside the static vector, which nothing resizes after it is built, so
    // the pointer stays valid. nullptr tells the caller that the words name no command.
    return found == commands.end() ? nullptr : &*found;
}

} // namespace olk::cli
