// olkbench: how close the operations come to the line's own limit, how quickly the program turns
// a block round, and how responsive the window stays meanwhile. It prints markdown tables; it is
// not a test and asserts nothing.
#include "app/appearance.h"
#include "bench/deskprocess.h"
#include "bench/fleetrun.h"
#include "bench/report.h"
#include "bench/runs.h"
#include "bench/windowstall.h"
#include "tests/support/hexfiles.h"
#include "tests/support/linkenvironment.h"
#include "tests/support/testimages.h"

#include <QApplication>
#include <algorithm>
#include <fstream>
#include <numeric>
#include <set>
#include <stdexcept>

namespace olk::bench {
namespace {

// The rates of the full paced matrix, lowest first. --quick keeps only kFastRates.
constexpr uint32_t kAllRates[] = {9600, 19200, 38400, 57600, 115200, 230400, 460800};
constexpr uint32_t kFastRates[] = {115200, 230400, 460800};
constexpr uint32_t kFastestRate = 460800;
// The firmware upload runs at this rate with or without --quick.
constexpr uint32_t kFirmwareRate = 9600;
// The small file is restored into the desk and then backed up again. The desks always start out
// holding the large one.
constexpr std::size_t kSmallRecords = 64;
constexpr std::size_t kLargeRecords = 512;
constexpr int kListedFixtures = 64;
// Passed to FirmwareUpload under --quick; otherwise 0 is passed.
constexpr std::size_t kQuickPacedPieces = 4;
constexpr std::size_t kFleetDesks = 8;
constexpr uint32_t kFleetRate = 115200;

constexpr const char* kUsage = "usage: olkbench [--quick] [--only paced|unpaced|window|firmware|fleet]...\n"
                               "  --quick  the paced runs at 115200 baud and faster, the firmware upload\n"
                               "           only until a few pieces have waited for the line, and the\n"
                               "           desks of the fleet with 64 records instead of 512\n"
                               "  --only   just this table; repeatable\n";

struct Options {
    bool quick = false;
    std::set<std::string> only; // empty: every table

    // An empty set wants every table.
    bool Wants(const std::string& table) const { return only.empty() || only.count(table) != 0; }
};

Options ParseOptions(int argc, char** argv)
{
    static const std::set<std::string> kTables{"paced", "unpaced", "window", "firmware", "fleet"};
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--quick")
            options.quick = true;
        else if (argument == "--only" && i + 1 < argc && kTables.count(argv[i + 1]) != 0)
            options.only.insert(argv[++i]);
        else
            throw std::runtime_error("cannot take " + argument + "\n" + kUsage);
    }
    return options;
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A single check after the write covers both a file that would not open and a write that
    // failed.
    if (!file)
        throw std::runtime_error(path + ": cannot write");
}

// The files the desks and the operations start from, in the private directory.
class Files {
public:
    explicit Files(const std::string& directory) : directory_(directory)
    {
        WriteFile(LargeUserData(), desk::test::WorkFile(kLargeRecords, 3));
        WriteFile(SmallUserData(), desk::test::WorkFile(kSmallRecords, 7));
        for (const desk::Fixture& fixture : desk::test::Library(kListedFixtures)) {
            // Each fixture is written as NAME.fxt, and its path is kept for DeskOptions.
            fixtures_.push_back(directory_ + "/" + fixture.name + ".fxt");
            WriteFile(fixtures_.back(), fixture.file);
        }
        const std::string hex = test::HexText(test::SignedImage());
        // The signed image is written as hex text.
        WriteFile(Firmware(), std::vector<uint8_t>(hex.begin(), hex.end()));
    }

    std::string LargeUserData() const { return directory_ + "/desk512.wrk"; }
    std::string SmallUserData() const { return directory_ + "/desk64.wrk"; }
    std::string Firmware() const { return directory_ + "/firmware.hex"; }
    // Where the fleet's backups go, a directory for each run.
    std::string FleetDirectory() const { return directory_ + "/fleet"; }
    // A path no backup has written yet.
    std::string NewBackup(const std::string& label) const { return directory_ + "/backup-" + label + ".wrk"; }

    std::vector<std::string> DeskOptions(bool paced) const
    {
        std::vector<std::string> options{"--user-data", LargeUserData()};
        if (paced)
            options.push_back("--pace");
        // Every fixture, in library order, goes as its own --fixture option.
        for (const std::string& fixture : fixtures_) {
            options.push_back("--fixture");
            options.push_back(fixture);
        }
        return options;
    }

private:
    std::string directory_;
    std::vector<std::string> fixtures_;
};

std::string Label(uint32_t rate, std::size_t records)
{
    // For example, Label(115200, 512) is "115200-512", so each rate and size backs up into a file
    // of its own.
    return std::to_string(rate) + "-" + std::to_string(records);
}

double Efficiency(const RunFigures& run)
{
    // The line bound over the wall time. A bound of 4.9 s in a 5 s run gives 98 %, just the
    // target. The printed note explains how a short receiving run can exceed 100 %.
    return run.bound / run.wall;
}

std::string CpuPerBlock(const RunFigures& run)
{
    // "-" when the run moved no blocks, instead of dividing by zero.
    return run.blocks == 0 ? "-" : Milliseconds(run.cpu / static_cast<double>(run.blocks), 3);
}

void AddPacedRow(Table& table, uint32_t rate, const char* operation, const std::string& records, const RunFigures& run)
{
    table.Add({std::to_string(rate), operation, records, std::to_string(run.resultCode), Seconds(run.wall, 3),
               Seconds(run.bound, 3), Percent(Efficiency(run)), CpuPerBlock(run), Percent(run.cpu / run.wall, 2)});
}

// One line per target: what was measured against what was asked.
class Summary {
public:
    void Add(std::string figure, std::string value, std::string target, bool met)
    {
        table_.Add({std::move(figure), std::move(value), std::move(target), met ? "met" : "missed"});
    }
    void Print() const
    {
        std::printf("### Targets\n\n");
        table_.Print(stdout);
    }

private:
    // The last column holds "met" or "missed" and has no heading.
    Table table_{{"figure", "measured", "target", ""}};
};

// The summary rows spell these out in words ("at least 98 %", "below 5 %", "below 1 ms", "at most
// 20 ms"); change a number and its words together.
constexpr double kEfficiencyTarget = 0.98;
constexpr double kCpuTarget = 0.05;
constexpr double kTurnaroundTargetUs = 1000;
constexpr auto kStallTarget = std::chrono::milliseconds(20);

void PacedMatrix(test::LinkEnvironment& environment, const Files& files, bool quick, Summary& summary)
{
    std::printf("### Paced: olkdesk --pace, every byte at its line time both ways\n\n");
    Table table({"rate", "operation", "records", "result", "wall s", "line bound s", "efficiency", "CPU ms/block",
                 "CPU of one core"});
    double highestCpuShare = 0;
    const std::vector<uint32_t> rates = quick ? std::vector<uint32_t>(std::begin(kFastRates), std::end(kFastRates))
                                              : std::vector<uint32_t>(std::begin(kAllRates), std::end(kAllRates));
    for (const uint32_t rate : rates) {
        // A fresh paced desk for each rate, ended when the iteration's scope closes.
        const DeskProcess desk(environment, files.DeskOptions(true));
        const std::string large = files.NewBackup(Label(rate, kLargeRecords));
        const std::string small = files.NewBackup(Label(rate, kSmallRecords));
        // A braced list is evaluated left to right, so each restore reads the backup just written.
        // The 64-record backup saves what the small restore has just put on the desk.
        const RunFigures runs[] = {Backup(rate, large), Restore(rate, large), Restore(rate, files.SmallUserData()),
                                   Backup(rate, small), FixtureList(rate)};
        // Parallel to runs: these arrays must keep the same order and length.
        const char* operations[] = {"backup", "restore", "restore", "backup", "fixture list"};
        const std::string records[] = {"512", "512", "64", "64", std::to_string(kListedFixtures) + " names"};
        for (std::size_t i = 0; i < std::size(runs); ++i) {
            AddPacedRow(table, rate, operations[i], records[i], runs[i]);
            // The highest share over every run at every rate.
            highestCpuShare = std::max(highestCpuShare, runs[i].cpu / runs[i].wall);
        }
        // The target is judged on the 512-record backup and restore only, by the lower of the two.
        const double backup = Efficiency(runs[0]);
        const double restore = Efficiency(runs[1]);
        summary.Add("efficiency, 512 records at " + std::to_string(rate) + ": backup / restore",
                    Percent(backup) + " / " + Percent(restore), "at least 98 %",
                    std::min(backup, restore) >= kEfficiencyTarget);
    }
    table.Print(stdout);
    std::printf("Wall: from Start to the end-of-operation notice. Line bound: every byte the port moved, 10 bits at "
                "the rate it moved at, plus the 5 ms and 20 ms pauses of the handshake; the desk may send while the "
                "PC waits its 20 ms, so a short receiving transfer can beat it. CPU: user and system time of "
                "olkbench alone (operation thread and user-interface loop); olkdesk is a separate process.\n\n");
    summary.Add("CPU during a paced transfer, highest", Percent(highestCpuShare, 2) + " of one core", "below 5 %",
                highestCpuShare < kCpuTarget);
}

// Blocks per second over the transfer itself, from the first call at the negotiated rate.
double BlocksPerSecond(const RunFigures& run, uint32_t rate)
{
    // The first call at the negotiated rate marks the start of the transfer, so calls at other
    // rates before the switch are left out.
    const auto first =
        std::find_if(run.calls.begin(), run.calls.end(), [rate](const CallRecord& call) { return call.rate == rate; });
    // 0 when no call used the rate or no block moved.
    if (first == run.calls.end() || run.blocks == 0)
        return 0;
    const std::chrono::duration<double> span = run.calls.back().returned - first->returned;
    return static_cast<double>(run.blocks) / span.count();
}

void Unpaced(test::LinkEnvironment& environment, const Files& files, Summary& summary)
{
    std::printf("### Unpaced: olkdesk answering at once, %u records at %u baud\n\n",
                static_cast<unsigned>(kLargeRecords), kFastestRate);
    const DeskProcess desk(environment, files.DeskOptions(false));
    const std::string path = files.NewBackup("unpaced");
    const RunFigures backup = Backup(kFastestRate, path);
    const RunFigures restore = Restore(kFastestRate, path);
    // In a backup the desk sends blocks and the PC answers each; in a restore the PC sends each
    // block after the desk's answer.
    const std::vector<double> received = TurnaroundsOf(backup.calls).blockToAnswer;
    const std::vector<double> sent = TurnaroundsOf(restore.calls).answerToNextBlock;
    Table table({"operation", "result", "blocks/s", "turnaround", "median µs", "p99 µs", "max µs"});
    table.Add({"backup", std::to_string(backup.resultCode), Fixed(BlocksPerSecond(backup, kFastestRate), 0),
               "block read → answer written", Fixed(Percentile(received, 0.5), 1), Fixed(Percentile(received, 0.99), 1),
               Fixed(Percentile(received, 1), 1)});
    table.Add({"restore", std::to_string(restore.resultCode), Fixed(BlocksPerSecond(restore, kFastestRate), 0),
               "answer read → next block written", Fixed(Percentile(sent, 0.5), 1), Fixed(Percentile(sent, 0.99), 1),
               Fixed(Percentile(sent, 1), 1)});
    table.Print(stdout);
    std::printf("Times are those at which the port's Read and Write calls returned, from the line trace; blocks/s "
                "over the calls at %u baud.\n\n",
                kFastestRate);
    summary.Add("turnaround p99 unpaced, block read → answer written", Fixed(Percentile(received, 0.99), 1) + " µs",
                "below 1 ms", Percentile(received, 0.99) < kTurnaroundTargetUs);
    summary.Add("turnaround p99 unpaced, answer read → next block written", Fixed(Percentile(sent, 0.99), 1) + " µs",
                "below 1 ms", Percentile(sent, 0.99) < kTurnaroundTargetUs);
}

void Window(test::LinkEnvironment& environment, const Files& files, Summary& summary)
{
    std::printf("### Window: the main window (offscreen), Start on a %u-record backup at %u baud, paced\n\n",
                static_cast<unsigned>(kLargeRecords), kFastestRate);
    // Paced, so the window's timer runs through a transfer of full length.
    const DeskProcess desk(environment, files.DeskOptions(true));
    const WindowFigures figures = BackupInTheWindow(kFastestRate, files.NewBackup("window"));
    Table table({"ended with", "wall s", "timer ticks", "progress positions seen", "longest stall ms"});
    table.Add({figures.lastMessage, Seconds(figures.wall, 3), std::to_string(figures.ticks),
               std::to_string(figures.progressSteps), Milliseconds(figures.longestStall, 2)});
    table.Print(stdout);
    std::printf("The window is shown and has painted itself; then a 1 ms precise timer ticks on the "
                "user-interface thread from Start until the operation is gone. A stall is the gap between two ticks "
                "less the 1 ms.\n\n");
    summary.Add("longest stall of the user-interface thread", Milliseconds(figures.longestStall, 2) + " ms",
                "at most 20 ms", figures.longestStall <= kStallTarget);
}

// The pieces that had to wait for the line show whether the upload keeps it busy; the whole
// image also shows how its end is confirmed.
void Firmware(test::LinkEnvironment& environment, const Files& files, bool quick)
{
    std::printf("### Firmware: %s at %u baud, paced\n\n",
                quick ? "the first pieces that wait for the line, then Cancel" : "65,536 bytes", kFirmwareRate);
    // This desk is paced only; it holds no user data or fixtures of the bench's own.
    const DeskProcess desk(environment, {"--pace"});
    const RunFigures run = FirmwareUpload(files.Firmware(), quick ? kQuickPacedPieces : 0);
    Table table(
        {"result", "wall s", "line bound s", "efficiency", "least bytes queued ahead of the line", "CPU of one core"});
    table.Add({std::to_string(run.resultCode), Seconds(run.wall, 3), Seconds(run.bound, 3),
               quick ? "- (cancelled)" : Percent(Efficiency(run)),
               Fixed(LeastBytesAhead(run.calls, kFirmwarePieceSize), 0), Percent(run.cpu / run.wall, 2)});
    table.Print(stdout);
    std::printf("Queued ahead: what the program had written less what the line could have carried since the first "
                "piece; above 0 throughout, the line never waited for the program. A pseudo-terminal takes about "
                "20 KB ahead of the line and cannot tell when it has gone (tcdrain returns at once), so the "
                "confirmation wait can start while that much is still on its way.\n\n");
}

constexpr double kFleetOverheadTarget = 0.10;

// The same desks, each backed up alone and then all at once by one olkmixer-cli: side by side
// they should take no longer than the slowest one alone, give or take the target.
void Fleet(test::LinkEnvironment& environment, const Files& files, bool quick, Summary& summary)
{
    // --quick shrinks only the records; the number of desks and the rate stay.
    const std::size_t records = quick ? kSmallRecords : kLargeRecords;
    std::printf("### Fleet: %zu desks paced at %u baud, %zu records each, backed up by olkmixer-cli alone and at "
                "once\n\n",
                kFleetDesks, kFleetRate, records);
    // The fleet's desks are given no fixtures, unlike those from DeskOptions.
    const std::vector<std::string> options{"--pace", "--user-data",
                                           quick ? files.SmallUserData() : files.LargeUserData()};
    const FleetFigures figures = BackupFleet(environment, options, kFleetDesks, kFleetRate, files.FleetDirectory());
    Table table({"run", "exit status", "wall s"});
    for (std::size_t i = 0; i < figures.alone.size(); ++i)
        table.Add({"COM" + std::to_string(i + 1) + " alone", std::to_string(figures.aloneStatus[i]),
                   Seconds(figures.alone[i], 3)});
    table.Add({std::to_string(kFleetDesks) + " desks at once", std::to_string(figures.togetherStatus),
               Seconds(figures.together, 3)});
    table.Print(stdout);
    // figures.alone holds one entry per desk, kFleetDesks of them, so it is never empty here.
    const auto slowest = *std::max_element(figures.alone.begin(), figures.alone.end());
    // For example, a slowest desk of 10 s and a joint run of 10.5 s give 0.05, printed as 105 %
    // and summarised as "+5 %".
    const double overhead = figures.together / slowest - 1;
    std::printf("Wall: from the start of `olkmixer-cli --baud %u backup --into DIR --port ...` to its exit, "
                "its start-up included; each desk is its own olkdesk process on its own pseudo-terminal. The "
                "desks at once took %s of the slowest alone (%s s), %s of the sum of the desks alone.\n\n",
                kFleetRate, Percent(1 + overhead).c_str(), Seconds(slowest, 3).c_str(),
                Percent(figures.together /
                        std::accumulate(figures.alone.begin(), figures.alone.end(), std::chrono::duration<double>(0)))
                    .c_str());
    summary.Add(std::to_string(kFleetDesks) + " desks at once over the slowest alone",
                (overhead < 0 ? "" : "+") + Percent(overhead), "at most +10 %", overhead <= kFleetOverheadTarget);
}

} // namespace
} // namespace olk::bench

int main(int argc, char** argv)
{
    using namespace olk::bench;
    // Set before the QApplication is made, so Qt takes the offscreen platform and needs no
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    try {
        // Parsed first, so a bad argument ends the run before any file or desk exists.
        const Options options = ParseOptions(argc, argv);
        olk::test::LinkEnvironment environment; // no COM name reaches this machine's own devices
        QApplication application(argc, argv);
        olk::ApplyAppearance(application);
        // The files are written into the environment's own directory.
        const Files files(environment.Directory());
        Summary summary;
        if (options.Wants("paced"))
            PacedMatrix(environment, files, options.quick, summary);
        if (options.Wants("unpaced"))
            Unpaced(environment, files, summary);
        if (options.Wants("window"))
            Window(environment, files, summary);
        if (options.Wants("firmware"))
            Firmware(environment, files, options.quick);
        if (options.Wants("fleet"))
            Fleet(environment, files, options.quick, summary);
        // Printed after every table that ran, with a row for each target those tables judged; the
        // firmware table adds none.
        summary.Print();
        return 0;
    } catch (const std::exception& error) {
        // Any std::exception, a usage error or a desk that never published its port among them,
        // ends the run with status 1.
        std::fprintf(stderr, "olkbench: %s\n", error.what());
        return 1;
    }
}
