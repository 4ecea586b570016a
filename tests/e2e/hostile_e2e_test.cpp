// The command line started as a careless script, launcher or user would start it: closed standard
// streams, readers that go away, signals mid-transfer, targets that are not plain files, a backup
// into the file being restored, inputs that are not files or are huge, text that would drive a
// terminal, and a medium that loses a flush. Each case demands that no file is lost, corrupted or
// left half written, that nothing hangs, and that the exit status tells the truth. With
// OLK_HOSTILE_REPORT naming a file, each case also appends its outcome there as a table row.
#include "desk/desksimulator.h"
#include "link/commands.h"
#include "tests/e2e/cliprogram.h"
#include "tests/support/cases.h"
#include "tests/support/deskoncom1.h"
#include "tests/support/hexfiles.h"
#include "tests/support/settled.h"
#include "tests/support/subprocess.h"
#include "tests/support/testimages.h"
#include "tests/support/wirebytes.h"
#include "userdata/datafile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace olk {
namespace {

using test::Bytes;
using test::ReadFile;
using test::WriteFile;

const Bytes kOldBackup(512, 0x5A);

// Quotes a word for the shell.
std::string Quoted(const std::string& word)
{
    std::string quoted = "'";
    for (const char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

void Report(const std::string& rule, const std::string& situation, const std::string& outcome, bool held)
{
    if (const char* path = std::getenv("OLK_HOSTILE_REPORT"))
        std::ofstream(path, std::ios::app)
            << "| " << rule << " | " << situation << " | " << outcome << " | " << (held ? "yes" : "NO") << " |\n";
}

class HostileCaller : public testing::Test, public test::DeskOnCom1 {
protected:
    HostileCaller() { setenv("LC_ALL", "C.UTF-8", 1); }

    // A desk whose backup takes long enough for a signal to arrive in the middle of it.
    void StartSlowDesk()
    {
        desk::DeskConfig config;
        config.userData = desk::test::WorkFile(40, 3);
        config.faults.pieces = {20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 18};
        config.faults.pieceDelayMs = 30;
        StartDesk(config);
    }

    // The program run by the shell as `olkmixer-cli --port COM1 ARGUMENTS REDIRECTIONS`; the
    // program's own exit status is kept in the file status, whatever the pipeline makes of it.
    test::ProcessResult Shell(const std::vector<std::string>& arguments, const std::string& redirections,
                              const std::string& environmentSettings = {})
    {
        std::string command = environmentSettings + " " + Quoted(OLKMIXER_CLI) + " --port COM1";
        for (const auto& argument : arguments)
            command += " " + Quoted(argument);
        const std::string script =
            command + " " + redirections.substr(0, redirections.find('|')) + "; echo $? > " + Quoted(PathOf(".status"));
        const auto pipe = redirections.find('|');
        const std::string whole =
            pipe == std::string::npos ? script : "{ " + script + "; } " + redirections.substr(pipe);
        auto result = test::RunProgram("/bin/sh", {"-c", whole});
        std::ifstream(PathOf(".status")) >> result.exitStatus;
        std::filesystem::remove(PathOf(".status"));
        return result;
    }

    test::ProcessResult Cli(std::vector<std::string> arguments, const std::function<void(int)>& whileRunning = {})
    {
        arguments.insert(arguments.begin(), {"--port", "COM1"});
        return test::RunCli(arguments, whileRunning);
    }

    void WaitForBlocks(std::size_t bytesFromPc) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (desk->BytesFromPc().size() < bytesFromPc && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    std::vector<std::string> Files() const { return environment.FileNames(); }
};

// ---- standard streams and readers ---------------------------------------------------------

struct StreamCase {
    std::string name;
    std::string redirections;
    int exitStatus;
};

class StreamTest : public HostileCaller, public testing::WithParamInterface<StreamCase> {};

// Whatever the streams, the backup holds the desk's bytes and nothing else: no progress line
// inside the file, none on the line to the desk.
TEST_P(StreamTest, ABackupHoldsTheDesksBytesAndTheStatusTellsWhatWasLost)
{
    StartDesk();
    const std::string path = PathOf("show.wrk");
    const auto result = Shell({"backup", path}, GetParam().redirections);
    const bool held = result.exitStatus == GetParam().exitStatus && ReadFile(path) == desk->UserData();
    EXPECT_EQ(result.exitStatus, GetParam().exitStatus) << result.err;
    EXPECT_EQ(ReadFile(path), desk->UserData());
    EXPECT_EQ(Files(), std::vector<std::string>{"show.wrk"});
    Report("1, 2", "backup with " + GetParam().name, "exit " + std::to_string(result.exitStatus), held);
}

INSTANTIATE_TEST_SUITE_P(Hostile, StreamTest,
                         testing::Values(StreamCase{"standard input closed", "0<&-", 0},
                                         StreamCase{"standard output closed", ">&-", 0},
                                         StreamCase{"standard error closed", "2>&-", 0},
                                         StreamCase{"all three closed", "0<&- >&- 2>&-", 0},
                                         StreamCase{"messages into a reader that stops at once", "2>&1 | true", 74},
                                         StreamCase{"messages into a full disk", "2>/dev/full", 74}),
                         test::CaseName);

TEST_F(HostileCaller, AFixtureIsSavedThoughItsTextFindsNoReader)
{
    desk::DeskConfig config;
    config.fixtures = desk::test::Library(2);
    StartDesk(config);
    const std::string path = PathOf("fix0.fxt");
    const auto result = Shell({"fixtures", "get", "FIX0", "--output", path}, "| true");
    EXPECT_EQ(result.exitStatus, 74);
    EXPECT_EQ(ReadFile(path), desk->Fixtures().front().file);
    Report("2", "fixture text piped into a reader that stops at once", "exit 74, fixture saved",
           result.exitStatus == 74 && ReadFile(path) == desk->Fixtures().front().file);

    const auto full = Shell({"fixtures", "list"}, "> /dev/full");
    EXPECT_EQ(full.exitStatus, 74);
    Report("2", "fixture list into a full disk", "exit " + std::to_string(full.exitStatus), full.exitStatus == 74);
}

// A trace goes to the end of its file: an earlier trace, or a file named by mistake, stays.
TEST_F(HostileCaller, ATraceAddsToItsFileAndNeverEmptiesIt)
{
    StartDesk();
    const std::string trace = PathOf("line.trace");
    WriteFile(trace, Bytes{'k', 'e', 'p', 't', '\n'});
    const auto result = Cli({"--trace", trace, "info"});
    EXPECT_EQ(result.exitStatus, 0);
    const Bytes written = ReadFile(trace);
    EXPECT_EQ(std::string(written.begin(), written.begin() + 5), "kept\n");
    EXPECT_NE(std::string(written.begin(), written.end()).find("PC->desk"), std::string::npos);
    Report("2, 3", "--trace naming an existing file", "added to its end", written.size() > 5);

    chmod(trace.c_str(), 0444);
    const auto refused = Cli({"--trace", trace, "info"});
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_EQ(ReadFile(trace), written);
    Report("3", "--trace naming a read-only file", "1, the file as it was",
           refused.exitStatus == 1 && ReadFile(trace) == written);
}

// ---- signals --------------------------------------------------------------------------------

struct SignalCase {
    std::string name;
    int signal;
    int times;
    bool existing;
};

class SignalTest : public HostileCaller, public testing::WithParamInterface<SignalCase> {};

TEST_P(SignalTest, CancelsTheBackupAndLeavesTheOldFileOrNothing)
{
    const SignalCase& c = GetParam();
    StartSlowDesk();
    const std::string path = PathOf("show.wrk");
    if (c.existing)
        WriteFile(path, kOldBackup);
    const std::size_t twoBlocksAcknowledged = command::kBackup.size() + 4 + 2;

    const auto result = Cli({"backup", path, "--force"}, [&](int pid) {
        WaitForBlocks(twoBlocksAcknowledged);
        for (int time = 0; time < c.times; ++time) {
            kill(pid, c.signal);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });

    EXPECT_EQ(result.exitStatus, 9) << result.err;
    EXPECT_NE(result.err.find("Transmission interrupted by user.\n"), std::string::npos) << result.err;
    const std::vector<std::string> expected =
        c.existing ? std::vector<std::string>{"show.wrk"} : std::vector<std::string>{};
    EXPECT_EQ(Files(), expected);
    if (c.existing) {
        EXPECT_EQ(ReadFile(path), kOldBackup);
    }
    Report("5", c.name + (c.existing ? " during a backup over a file" : " during a backup onto a new name"),
           "exit " + std::to_string(result.exitStatus) + (c.existing ? ", old file kept" : ", nothing left"),
           result.exitStatus == 9 && Files() == expected);
}

INSTANTIATE_TEST_SUITE_P(Hostile, SignalTest,
                         testing::Values(SignalCase{"SIGTERM", SIGTERM, 1, true},
                                         SignalCase{"SIGTERM", SIGTERM, 1, false},
                                         SignalCase{"SIGHUP", SIGHUP, 1, true}, SignalCase{"SIGHUP", SIGHUP, 1, false},
                                         SignalCase{"three SIGINTs", SIGINT, 3, true},
                                         SignalCase{"three SIGINTs", SIGINT, 3, false}),
                         [](const testing::TestParamInfo<SignalCase>& testCase) {
                             return std::to_string(testCase.param.signal) + "x" + std::to_string(testCase.param.times) +
                                 (testCase.param.existing ? "OverAFile" : "OntoANewName");
                         });

// Not even SIGKILL, which no program can answer, leaves part of a backup under any name: the new
// file has none until it is whole.
TEST_F(HostileCaller, SigkillMidBackupLeavesTheOldFileOrNothing)
{
    const std::string path = PathOf("show.wrk");
    for (const bool existing : {true, false}) {
        SCOPED_TRACE(existing);
        StartSlowDesk();
        if (existing)
            WriteFile(path, kOldBackup);
        const auto result = Cli({"backup", path, "--force"}, [&](int pid) {
            WaitForBlocks(command::kBackup.size() + 4 + 2);
            kill(pid, SIGKILL);
        });
        const std::vector<std::string> expected =
            existing ? std::vector<std::string>{"show.wrk"} : std::vector<std::string>{};
        const bool held =
            result.exitStatus == 128 + SIGKILL && Files() == expected && (!existing || ReadFile(path) == kOldBackup);
        EXPECT_EQ(result.exitStatus, 128 + SIGKILL);
        EXPECT_EQ(Files(), expected);
        if (existing) {
            EXPECT_EQ(ReadFile(path), kOldBackup);
            std::filesystem::remove(path);
        }
        Report("5", std::string("SIGKILL during a backup ") + (existing ? "over a file" : "onto a new name"),
               existing ? "old file kept, nothing beside" : "nothing left", held);
    }
}

// The window takes SIGTERM as the desktop sends it at logout: with no transfer running it quits
// at once and in order.
TEST_F(HostileCaller, TheWindowQuitsOnSigterm)
{
    StartDesk();
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const auto result = test::RunProgram(OLKMIXER_WINDOW, {}, [](int pid) {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        kill(pid, SIGTERM);
    });
    unsetenv("QT_QPA_PLATFORM");
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    Report("5", "SIGTERM to the idle window", "exit " + std::to_string(result.exitStatus), result.exitStatus == 0);
}

// ---- targets ---------------------------------------------------------------------------------

struct TargetCase {
    std::string name;
    std::function<void(const std::string& path)> make;
};

void MakeFifo(const std::string& path)
{
    mkfifo(path.c_str(), 0644);
}

void MakeSocket(const std::string& path)
{
    const int handle = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    if (bind(handle, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        ADD_FAILURE() << "no socket at " << path;
    close(handle);
}

void LinkTo(const std::string& target, const std::string& path)
{
    std::filesystem::create_symlink(target, path);
}

void MakeReadOnly(const std::string& path)
{
    WriteFile(path, kOldBackup);
    chmod(path.c_str(), 0444);
}

class TargetTest : public HostileCaller, public testing::WithParamInterface<TargetCase> {};

// Refused before the overwrite question and before any traffic, --force or not, as root too.
TEST_P(TargetTest, IsNeverReplacedByABackupOrAFixtureSave)
{
    desk::DeskConfig config;
    config.fixtures = desk::test::Library(1);
    StartDesk(config);
    const std::string path = PathOf("target");
    GetParam().make(path);
    struct stat before {};
    lstat(path.c_str(), &before);

    const auto backup = Cli({"backup", path, "--force"});
    const auto save = Cli({"fixtures", "get", "FIX0", "--output", path, "--force"});

    struct stat after {};
    lstat(path.c_str(), &after);
    for (const auto& result : {backup, save}) {
        EXPECT_EQ(result.exitStatus, 33);
        EXPECT_NE(result.err.find("Cannot create file!\nolkmixer-cli: "), std::string::npos) << result.err;
    }
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    // Nothing beside the target; a link counts as the file it leads to, as the listing follows it
    // (/proc/self/fd/1 is a plain file when the tests' output goes to one).
    EXPECT_EQ(Files().size(), std::filesystem::is_regular_file(path) ? 1u : 0u);
    const bool held = backup.exitStatus == 33 && save.exitStatus == 33 && after.st_ino == before.st_ino;
    Report("3", "backup and fixture save onto " + GetParam().name, "33, left as it was", held);
}

INSTANTIATE_TEST_SUITE_P(
    Hostile, TargetTest,
    testing::Values(TargetCase{"a FIFO", MakeFifo}, TargetCase{"a socket", MakeSocket},
                    TargetCase{"a link to a device", [](const std::string& p) { LinkTo("/dev/null", p); }},
                    TargetCase{"a link to /proc/self/fd/1", [](const std::string& p) { LinkTo("/proc/self/fd/1", p); }},
                    TargetCase{"a directory", [](const std::string& p) { std::filesystem::create_directory(p); }},
                    TargetCase{"a file without write permission", MakeReadOnly}),
    test::CaseName);

// A link is followed: the file it names is replaced in its own directory, and the link stays.
TEST_F(HostileCaller, ALinkedTargetReplacesTheFileItNamesAndStaysALink)
{
    StartDesk();
    std::filesystem::create_directory(PathOf("store"));
    const std::string real = PathOf("store/show.wrk");
    WriteFile(real, kOldBackup);
    LinkTo("store/show.wrk", PathOf("show.wrk"));

    const auto result = Cli({"backup", PathOf("show.wrk"), "--force"});

    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_TRUE(std::filesystem::is_symlink(PathOf("show.wrk")));
    EXPECT_EQ(ReadFile(real), desk->UserData());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(PathOf("store")), {}), 1);
    Report("3", "backup onto a link to a file elsewhere", "that file replaced, the link kept",
           result.exitStatus == 0 && std::filesystem::is_symlink(PathOf("show.wrk")));
}

// A restore never eats its own file, whatever name the backup before it is given.
TEST_F(HostileCaller, ABackupFirstIntoTheFileToRestoreIsRefusedBeforeAnyTraffic)
{
    StartDesk();
    const std::string path = PathOf("show.wrk");
    const Bytes file = desk::test::WorkFile(2, 9);
    WriteFile(path, file);
    LinkTo("show.wrk", PathOf("alias.wrk"));
    std::filesystem::create_hard_link(path, PathOf("hard.wrk"));
    for (const std::string& backup :
         {path, environment.Directory() + "/./show.wrk", PathOf("alias.wrk"), PathOf("hard.wrk")}) {
        SCOPED_TRACE(backup);
        const auto result = Cli({"restore", path, "--backup-first", backup, "--force"});
        EXPECT_EQ(result.exitStatus, 33);
        EXPECT_NE(result.err.find("it is the file to be restored"), std::string::npos) << result.err;
    }
    EXPECT_TRUE(test::SettledBytesFromPc(*desk).empty());
    EXPECT_EQ(ReadFile(path), file);
    Report("4", "restore F --backup-first F, by its path, another spelling, a link and a hard link",
           "33, no traffic, F intact", test::SettledBytesFromPc(*desk).empty() && ReadFile(path) == file);
}

// ---- inputs ----------------------------------------------------------------------------------

struct InputCase {
    std::string name;
    std::vector<std::string> command; // "IN" stands for the input's path
    std::function<void(const std::string& path)> make;
    int exitStatus;
};

class InputTest : public HostileCaller, public testing::WithParamInterface<InputCase> {};

// Refused at once, before the port opens, and never held in memory whole.
TEST_P(InputTest, IsRefusedAtOnceWithTheDefinedResult)
{
    StartDesk();
    const std::string path = PathOf("input");
    GetParam().make(path);
    std::vector<std::string> arguments = GetParam().command;
    std::replace(arguments.begin(), arguments.end(), std::string("IN"), path);
    const auto started = std::chrono::steady_clock::now();
    const auto result = Cli(arguments);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(result.exitStatus, GetParam().exitStatus) << result.err;
    EXPECT_TRUE(test::SettledBytesFromPc(*desk).empty());
    Report("7, 8", GetParam().name,
           "exit " + std::to_string(result.exitStatus) + " in " + std::to_string(static_cast<int>(seconds * 1000)) +
               " ms",
           result.exitStatus == GetParam().exitStatus);
}

void MakeSparse(const std::string& path)
{
    WriteFile(path, Bytes{':'});
    std::filesystem::resize_file(path, 64ULL << 30);
}

// A header announcing 2^28 records, and a file as long as the length rule then asks.
void MakeSparseWork(const std::string& path)
{
    Bytes header(datafile::kHeaderSize, 0);
    header[datafile::kRecordCountOffset + 3] = 0x10;
    WriteFile(path, header);
    std::filesystem::resize_file(path, (1ULL << 28) * datafile::kRecordSize + datafile::kHeaderSize);
}

INSTANTIATE_TEST_SUITE_P(
    Hostile, InputTest,
    testing::Values(InputCase{"a FIFO with no writer to restore", {"restore", "IN"}, MakeFifo, 1},
                    InputCase{"a FIFO with no writer as firmware", {"firmware", "IN"}, MakeFifo, 1},
                    InputCase{"a FIFO with no writer to describe", {"describe", "IN"}, MakeFifo, 1},
                    InputCase{"a directory to restore",
                              {"restore", "IN"},
                              [](const std::string& p) { std::filesystem::create_directory(p); },
                              1},
                    InputCase{"a link to a device to restore",
                              {"restore", "IN"},
                              [](const std::string& p) { LinkTo("/dev/zero", p); },
                              1},
                    InputCase{"a sparse 64 GiB .hex", {"firmware", "IN"}, MakeSparse, 3},
                    InputCase{"a sparse 64 GiB .WRK that keeps the length rule", {"restore", "IN"}, MakeSparseWork, 3}),
    test::CaseName);

// ---- text that would drive a terminal ------------------------------------------------------

TEST_F(HostileCaller, ControlsFromADeskOrAFileAreShownEscaped)
{
    desk::DeskConfig config;
    config.release = "2\x1B[2J";
    config.fixtures = {{"\x1B]0;pwn\x07", desk::test::FixtureFile("\x1B]0;pwn\x07", 300)}};
    StartDesk(config);
    const std::string path = PathOf("show.wrk");
    Bytes file = desk::test::WorkFile(1, 2);
    const std::string description = "a\x1B[31mred\x07\x81\x9B\r\nnext\rover";
    std::copy(description.begin(), description.end(), file.begin() + datafile::kDescriptionOffset);
    WriteFile(path, file);

    const std::string shown = Cli({"info"}).out + Cli({"fixtures", "list"}).out + Cli({"describe", path}).out;

    for (const char control : {'\x1B', '\x07', '\r'})
        EXPECT_EQ(shown.find(control), std::string::npos) << static_cast<int>(control);
    EXPECT_EQ(shown.find("\xC2\x81"), std::string::npos);
    for (const char* escaped :
         {"Release: 2\\x1B[2J", "\\x1B]0;pwn\\x07", "a\\x1B[31mred\\x07\\x81\xE2\x80\xBA\nnext\\x0Dover"})
        EXPECT_NE(shown.find(escaped), std::string::npos) << escaped << "\n" << shown;
    Report("9", "ESC, BEL, CR, C1 and undefined bytes in a release, a fixture name and a description", "shown as \\xNN",
           shown.find('\x1B') == std::string::npos);
}

// ---- a medium that loses a flush -----------------------------------------------------------

// Done means on disk: the new file is flushed before it takes the name, the directory after.
TEST_F(HostileCaller, ABackupIsFlushedBeforeItTakesItsNameAndTheDirectoryAfter)
{
    StartDesk();
    const std::string path = PathOf("show.wrk");
    WriteFile(path, kOldBackup);
    const std::string log = PathOf("sync.log");
    // A sanitizer's runtime would rather come first among the libraries; here it follows ours.
    const std::string preload = "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\" LD_PRELOAD=" +
        Quoted(OLK_SYNC_FAULTS) + " OLK_SYNC_LOG=" + Quoted(log);

    const auto done = Shell({"backup", path, "--force", "--description", "night"}, "2>/dev/null", preload);
    std::ifstream in(log);
    std::vector<std::string> events;
    for (std::string line; std::getline(in, line);)
        events.push_back(line);
    std::filesystem::remove(log);
    EXPECT_EQ(done.exitStatus, 0);
    const std::vector<std::string> expected{"sync file", "link", "rename", "sync directory", "sync file"};
    EXPECT_EQ(events, expected);
    Report("6", "order of flushes for a backup over a file, then its description",
           "file, link, rename, directory, description", events == expected);

    const Bytes firstBackup = ReadFile(path);
    const auto failed = Shell({"backup", path, "--force"}, "2>/dev/null", preload + " OLK_SYNC_FAIL=1");
    std::filesystem::remove(log);
    EXPECT_EQ(failed.exitStatus, 34);
    EXPECT_EQ(ReadFile(path), firstBackup);
    EXPECT_EQ(Files(), std::vector<std::string>{"show.wrk"});
    Report("6", "a flush the medium fails during a backup over a file", "34, the old file kept",
           failed.exitStatus == 34 && Files() == std::vector<std::string>{"show.wrk"});
}

} // namespace
} // namespace olk
