// The fault matrix: every operation against a desk, a line or a disk that fails in one way, end to
// end over a pseudo-terminal. Each row demands the defined result code, an end within the line's
// own timeouts (the run is bounded), and no file lost or left half-written. With
// OLK_RELIABILITY_REPORT naming a file, each row also appends its outcome there as a table row.
#include "desk/desksimulator.h"
#include "firmware/aggiornafirmware.h"
#include "fixtures/addfixture.h"
#include "fixtures/getfixture.h"
#include "fixtures/removefixture.h"
#include "fixtures/richiedielencofxt.h"
#include "fixtures/savefixture.h"
#include "link/resultcodes.h"
#include "tests/support/cases.h"
#include "tests/support/deskoncom1.h"
#include "tests/support/hexfiles.h"
#include "tests/support/recordingfixtures.h"
#include "tests/support/testimages.h"
#include "tests/support/windowstart.h"
#include "tests/support/wirebytes.h"
#include "userdata/backupuserdata.h"
#include "userdata/restoreuserdata.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <sys/mount.h>
#include <thread>

namespace olk {
namespace {

using test::Bytes;
using Clock = std::chrono::steady_clock;

// The order of these values matches the names in OperationName, which indexes by the enum's
// integer value.
enum class Op { Backup, Restore, Firmware, List, Get, Add, Remove, SaveFixture };

// What happens to the line or the disk, beyond the desk's own faults.
enum class Trouble {
    None,
    LineGoneAfterPcBytes,   // the far end closes once the PC has sent so many bytes
    LineGoneAfterDeskBytes, // the far end closes once the desk has sent so many bytes
    MissingDevice,          // COM1 names a device that does not exist
    DiskFull,               // the target directory is a full medium
    ReadOnlyDirectory,      // the target directory is on a read-only medium
    FileTruncated,          // the file to send loses its end between Prepare and the transfer
    FileAltered,            // a byte of the file to send changes between Prepare and the transfer
};

// One row of the matrix: name gives the case name, and situation and expected also go into the
// report table.
struct Row {
    const char* name;
    const char* situation;
    Op operation;
    Trouble trouble;
    // Applied to the desk's configuration before the desk starts; rows that give {} leave TheDesk
    // as it is.
    std::function<void(desk::DeskConfig&)> fault;
    // Compared with the run's reported number: a CodeNumber for most rows, and for the SaveFixture
    // rows whatever MessageNumber gives for the save.
    int expected;
    std::size_t bytes = 0; // for the line going: how many bytes pass first
};

const char* OperationName(Op operation)
{
    // Same order as Op, so Op::SaveFixture, the eighth value, maps to "fixture save".
    static const char* const names[] = {"backup",      "restore",     "firmware",       "fixture list",
                                        "get fixture", "add fixture", "remove fixture", "fixture save"};
    return names[static_cast<int>(operation)];
}

desk::DeskConfig TheDesk()
{
    desk::DeskConfig config;
    // Byte 4 takes the desk's own model code before Seal, and Written does the same for files sent
    // to the desk. A row that then changes modelCode, such as to 20, sets the two apart.
    config.userData = desk::test::WorkFile(64, 3);
    config.userData[4] = config.modelCode;
    desk::test::Seal(config.userData);
    config.fixtures = desk::test::Library(3);
    return config;
}

class FaultMatrixTest : public testing::TestWithParam<Row>, public test::DeskOnCom1 {
protected:
    // Unmounts the medium MountTarget left, whether read-only or full, once the case ends.
    void TearDown() override
    {
        if (!mountPoint_.empty())
            umount(mountPoint_.c_str());
    }

    // A file in the target directory.
    std::string TargetPath(const std::string& name) const { return directory_ + "/" + name; }

    // Files that stand there before the fault: an earlier backup and an earlier fixture file.
    void WriteEarlierFiles()
    {
        // Both files go into directory_, so they land on the medium once MountTarget has switched
        // it there.
        test::WriteFile(TargetPath("earlier.wrk"), earlierBackup_);
        test::WriteFile(TargetPath("earlier.fxt"), earlierFixture_);
    }

    // The target directory on a medium of its own, where the system lets a test mount one.
    bool MountTarget(unsigned long flags, const char* options)
    {
        // Mounts a tmpfs of its own, whose size the options bound; the test passes 64k.
        mountPoint_ = environment.Directory() + "/medium";
        std::filesystem::create_directory(mountPoint_);
        // Mounting needs rights the system may withhold. In that case mountPoint_ is cleared, so
        // TearDown unmounts nothing, and the caller skips the case.
        if (mount("olkfault", mountPoint_.c_str(), "tmpfs", 0, options) != 0) {
            mountPoint_.clear();
            return false;
        }
        // From here on, TargetPath, Listing and FilesIntact all work on the medium.
        directory_ = mountPoint_;
        // The earlier files are written while the medium can still take them, before it is made
        // read-only or filled.
        WriteEarlierFiles();
        if (flags & MS_RDONLY)
            mount("olkfault", mountPoint_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, options);
        else
            FillUp();
        return true;
    }

    // Writes 4096-byte chunks until a write fails, and flushing each chunk makes the medium's
    // refusal show on the stream. The filler file stays and is part of the listing taken before
    // the run.
    void FillUp()
    {
        std::ofstream filler(TargetPath("filler"), std::ios::binary);
        const std::vector<char> chunk(4096, 'x');
        while (filler.write(chunk.data(), static_cast<std::streamsize>(chunk.size())))
            filler.flush();
    }

    void StartDeskFor(const Row& row)
    {
        desk::DeskConfig config = TheDesk();
        if (row.fault)
            row.fault(config);
        StartDesk(std::move(config));
        // MissingDevice points COM1 at a path in the target directory that is never created, after
        // the desk has started.
        if (row.trouble == Trouble::MissingDevice)
            environment.MapPorts({{"COM1", directory_ + "/no such device"}});
    }

    // The far end goes away once the given traffic has passed, as a pulled cable would.
    void CutTheLineLater(const Row& row)
    {
        // The thread takes the fixture's desk over by move, so the desk ends when the thread
        // resets it, and that closes the far end as the cut.
        cutter_ = std::thread([row, desk = std::move(desk)]() mutable {
            const auto passed = [&] {
                // Counts the PC's bytes or the desk's bytes against row.bytes, as the row's
                // trouble says.
                return (row.trouble == Trouble::LineGoneAfterPcBytes ? desk->BytesFromPc() : desk->BytesToPc()).size();
            };
            // The 30 s bound lets the thread end even if the traffic stops short of row.bytes; the
            // desk is dropped either way.
            const auto giveUp = Clock::now() + std::chrono::seconds(30);
            while (passed() < row.bytes && Clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            desk.reset();
        });
    }

    void ChangeFileToSend(Trouble trouble, const std::string& path)
    {
        // FileTruncated drops the last 300 bytes and FileAltered overwrites the byte at offset
        // 600; any other trouble leaves the file alone.
        if (trouble == Trouble::FileTruncated)
            std::filesystem::resize_file(path, std::filesystem::file_size(path) - 300);
        if (trouble == Trouble::FileAltered) {
            std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
            file.seekp(600);
            file.put('\x5A');
        }
    }

    // Runs one operation kind on COM1 and records whether it ended. Extra, the recording fixtures
    // where a kind needs them, passes straight to RunOnCom1.
    template <typename Kind, typename... Extra>
    int RunOperation(const Row& row, test::Takes takes, const std::string& argument, Extra&... extra)
    {
        // The 60 s window bounds the run, so a hung operation still comes back.
        test::WindowStart start(takes, argument, std::chrono::seconds(60));
        // The hook captures row and argument by reference; both outlive the run. Only
        // FileTruncated and FileAltered rows change anything here.
        start.beforeStart = [&] { ChangeFileToSend(row.trouble, argument); };
        const test::OperationEnd end = test::RunOnCom1<Kind>(views, start, extra...);
        ended_ = end.ended;
        return end.reportedCode;
    }

    // The argument of the operation's Prepare, with the file it names written first.
    std::string Argument(const Row& row)
    {
        switch (row.operation) {
        // A backup is aimed at the earlier backup itself, so FilesIntact catches a failed run that
        // touched it.
        case Op::Backup: return TargetPath("earlier.wrk");
        case Op::Restore: return Written("show.wrk", desk::test::WorkFile(64, 5));
        case Op::Firmware: return WrittenText("update.hex", test::HexText(test::SignedImage()));
        case Op::Add: return Written("lamp.fxt", desk::test::FixtureFile("LAMP", 600, 3));
        case Op::List: return "";
        // Get, Remove and SaveFixture all ask for FIX1.
        default: return "FIX1";
        }
    }

    int Run(const Row& row, const std::string& argument)
    {
        switch (row.operation) {
        case Op::Backup: return RunOperation<BackupUserData>(row, test::Takes::File, argument);
        case Op::Restore: return RunOperation<RestoreUserData>(row, test::Takes::File, argument);
        case Op::Firmware: return RunOperation<AggiornaFirmware>(row, test::Takes::File, argument);
        case Op::List: return RunOperation<RichiediElencoFXT>(row, test::Takes::Nothing, argument, fixtures);
        case Op::Get: return RunOperation<GetFixture>(row, test::Takes::FixtureName, argument, fixtures);
        case Op::Add: return RunOperation<AddFixture>(row, test::Takes::File, argument, fixtures);
        case Op::Remove: return RunOperation<RemoveFixture>(row, test::Takes::FixtureName, argument);
        // Fetches the fixture first. Only after kQuietEnd is the downloaded fixture saved over
        // earlier.fxt, with a callback that always returns true, and the save's message number
        // becomes the result.
        case Op::SaveFixture: {
            const int got = RunOperation<GetFixture>(row, test::Takes::FixtureName, argument, fixtures);
            if (got != CodeNumber(result::kQuietEnd))
                return got;
            return MessageNumber(*SaveFixtureFile(TargetPath("earlier.fxt"), fixtures.downloaded, [] { return true; }));
        }
        }
        // Reached only for a value outside the cases above.
        return -1;
    }

    std::string Written(const std::string& name, Bytes bytes)
    {
        // bytes is a copy, so the caller's image stays as it was; byte 4 and the seal are set as
        // in TheDesk.
        bytes[4] = TheDesk().modelCode;
        desk::test::Seal(bytes);
        test::WriteFile(TargetPath(name), bytes);
        return TargetPath(name);
    }

    std::string WrittenText(const std::string& name, const std::string& text)
    {
        std::ofstream(TargetPath(name), std::ios::binary) << text;
        return TargetPath(name);
    }

    // The files of the directory that an operation must leave as they were, and nothing beside.
    bool FilesIntact(const std::vector<std::string>& before) const
    {
        return Listing() == before && test::ReadFile(TargetPath("earlier.wrk")) == earlierBackup_ &&
            test::ReadFile(TargetPath("earlier.fxt")) == earlierFixture_;
    }

    std::vector<std::string> Listing() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(directory_))
            names.push_back(entry.path().filename().string());
        // Sorted so that comparisons do not depend on the directory's own order.
        std::sort(names.begin(), names.end());
        return names;
    }

    static void Report(const Row& row, const std::string& outcome)
    {
        // Appends one table row per call, opening the file each time; with the variable unset,
        // nothing is written.
        if (const char* path = std::getenv("OLK_RELIABILITY_REPORT"))
            std::ofstream(path, std::ios::app) << "| " << OperationName(row.operation) << " | " << row.situation
                                               << " | " << row.expected << " | " << outcome << " |\n";
    }

    void Report(const Row& row, int observed, double seconds, bool intact) const
    {
        std::ostringstream outcome;
        // The outcome fills four columns: the observed number, whether the run ended, its seconds
        // to one decimal, and whether the files are intact.
        outcome << observed << " | " << (ended_ ? "yes" : "NO") << " | " << std::fixed << std::setprecision(1)
                << seconds << " s | " << (intact ? "yes" : "NO");
        Report(row, outcome.str());
    }

    // views is declared before fixtures, so it is built first and fixtures can take it.
    test::RecordingViews views;
    test::RecordingFixtures fixtures{views};
    // The environment's directory, unless MountTarget moves it to the medium.
    std::string directory_ = environment.Directory();
    std::string mountPoint_;
    std::thread cutter_;
    bool ended_ = false;
    const Bytes earlierBackup_ = desk::test::WorkFile(2, 8);
    const Bytes earlierFixture_ = desk::test::FixtureFile("OLD", 300);

public:
    // Joins the cutter, which may still be waiting out its 30 s; destroying a joinable std::thread
    // without a join would end the program.
    ~FaultMatrixTest() override
    {
        if (cutter_.joinable())
            cutter_.join();
    }
};

TEST_P(FaultMatrixTest, EndsAsDefinedWithinItsTimeoutsAndLosesNothing)
{
    const Row& row = GetParam();
    const bool needsMedium = row.trouble == Trouble::DiskFull || row.trouble == Trouble::ReadOnlyDirectory;
    // A full or read-only medium is mounted first, 64k in size. DiskFull passes no flags, so
    // MountTarget fills the medium.
    if (needsMedium && !MountTarget(row.trouble == Trouble::ReadOnlyDirectory ? MS_RDONLY : 0, "size=64k")) {
        // The trailing empty cells keep this row as wide as the row of a case that ran.
        Report(row, "not run: this system refuses the test a medium of its own | | |");
        GTEST_SKIP() << "this system refuses to mount a medium for the test";
    }
    // Without a medium, the earlier files go into the environment's directory.
    if (mountPoint_.empty())
        WriteEarlierFiles();
    views.dialogs.answers = {kAnswerYes, kAnswerYes, kAnswerNo};
    fixtures.SetDeskFreeMemory(200000); // as the list before an add leaves it
    StartDeskFor(row);
    // The cut is armed before the operation starts, so it counts the traffic from the first byte.
    if (row.trouble == Trouble::LineGoneAfterPcBytes || row.trouble == Trouble::LineGoneAfterDeskBytes)
        CutTheLineLater(row);
    // Argument writes the input file first, so the listing taken next already holds it and
    // FilesIntact does not count it as new.
    const std::string argument = Argument(row);
    const std::vector<std::string> before = Listing();

    // Only the operation itself is timed; the seconds go into the report, not into any assertion.
    const auto start = Clock::now();
    const int observed = Run(row, argument);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Kept for the failure message; FilesIntact lists the directory again itself.
    const std::vector<std::string> after = Listing();
    const bool intact = FilesIntact(before);
    Report(row, observed, seconds, intact);

    // RunOperation sets ended_ from the operation's end; false means the run never reached its
    // end.
    EXPECT_TRUE(ended_);
    EXPECT_EQ(observed, row.expected) << testing::PrintToString(views.log);
    EXPECT_TRUE(intact) << testing::PrintToString(after);
}

using C = desk::DeskConfig;

// Blocks the desk sends go out in pieces with pauses; blocks it receives are answered late.
void SlowBlocks(C& config)
{
    config.faults.pieces = {64, 64, 64, 66};
    config.faults.pieceDelayMs = 5;
}

void SlowAnswers(C& config)
{
    // Each answer the desk gives is held back 20 ms.
    config.faults.answerDelayMs = 20;
}

// One row per line, so that the table reads down its columns.
// clang-format off
const Row kRows[] = {
    // The line vanishes mid-transfer: the desk takes its time, so the cut lands inside the data.
    {"BackupLineGone", "the line goes mid-transfer", Op::Backup, Trouble::LineGoneAfterDeskBytes, SlowBlocks, CodeNumber(result::kLineFailure), 5000},
    {"RestoreLineGone", "the line goes mid-transfer", Op::Restore, Trouble::LineGoneAfterPcBytes, SlowAnswers, CodeNumber(result::kLineFailure), 5000},
    {"FirmwareLineGone", "the line goes mid-transfer", Op::Firmware, Trouble::LineGoneAfterPcBytes, [](C& c) { c.faults.firmwareStallAt = 20000; c.faults.firmwareStallMs = 1000; }, CodeNumber(result::kLineFailure), 20000},
    {"ListLineGone", "the line goes mid-transfer", Op::List, Trouble::LineGoneAfterDeskBytes, SlowBlocks, CodeNumber(result::kLineFailure), 300},
    {"GetLineGone", "the line goes mid-transfer", Op::Get, Trouble::LineGoneAfterDeskBytes, SlowBlocks, CodeNumber(result::kLineFailure), 300},
    {"AddLineGone", "the line goes mid-transfer", Op::Add, Trouble::LineGoneAfterPcBytes, SlowAnswers, CodeNumber(result::kLineFailure), 300},
    // Silence at every step.
    {"BackupSilent", "no answer to the command", Op::Backup, Trouble::None, [](C& c) { c.faults.silent = true; }, CodeNumber(result::kNotResponding)},
    {"BackupSilentAfterRate", "silent after the rate is agreed", Op::Backup, Trouble::None, [](C& c) { c.faults.silentAfterBaudValue = true; }, CodeNumber(result::kLineFailure)},
    {"BackupSilentAfterHeader", "silent after the header block", Op::Backup, Trouble::None, [](C& c) { c.faults.silentAtBlock = 0; }, CodeNumber(result::kLineFailure)},
    {"BackupSilentMidData", "silent in the middle of the data", Op::Backup, Trouble::None, [](C& c) { c.faults.silentAtBlock = 30; }, CodeNumber(result::kLineFailure)},
    {"RestoreSilent", "no answer to the command", Op::Restore, Trouble::None, [](C& c) { c.faults.silent = true; }, CodeNumber(result::kNotResponding)},
    {"RestoreSilentAtHeader", "no answer to the header block", Op::Restore, Trouble::None, [](C& c) { c.faults.silentAnswerAtBlock = 0; }, CodeNumber(result::kLineFailure)},
    {"RestoreSilentMidData", "no answer to a data block", Op::Restore, Trouble::None, [](C& c) { c.faults.silentAnswerAtBlock = 30; }, CodeNumber(result::kLineFailure)},
    {"FirmwareSilent", "no answer to the command", Op::Firmware, Trouble::None, [](C& c) { c.faults.silent = true; }, CodeNumber(result::kNotResponding)},
    {"FirmwareNoConfirmation", "no confirmation after the image", Op::Firmware, Trouble::None, [](C& c) { c.firmwareVerdict = std::nullopt; }, CodeNumber(result::kLineFailure)},
    {"ListSilent", "no answer to the command", Op::List, Trouble::None, [](C& c) { c.faults.silent = true; }, CodeNumber(result::kNotResponding)},
    {"ListSilentFreeMemory", "no answer to the free-memory question", Op::List, Trouble::None, [](C& c) { c.faults.silentFreeMemory = true; }, CodeNumber(result::kLineFailure)},
    {"GetSilent", "no answer to the command", Op::Get, Trouble::None, [](C& c) { c.faults.silent = true; }, CodeNumber(result::kNotResponding)},
    {"AddSilentMidData", "no answer to a data block", Op::Add, Trouble::None, [](C& c) { c.faults.silentAnswerAtBlock = 1; }, CodeNumber(result::kLineFailure)},
    {"RemoveSilent", "no answer to the command", Op::Remove, Trouble::None, [](C& c) { c.faults.silent = true; }, CodeNumber(result::kNotResponding)},
    // A storm of refusals.
    {"BackupNakStorm", "every block sent with a wrong sum", Op::Backup, Trouble::None, [](C& c) { for (int b = 0; b < 65; ++b) c.faults.corruptSum[b] = 100; }, CodeNumber(result::kLineFailure)},
    {"RestoreNakStorm", "every block refused", Op::Restore, Trouble::None, [](C& c) { for (int b = 0; b < 65; ++b) c.faults.nakBlocks[b] = 100; }, CodeNumber(result::kLineFailure)},
    // A wrong byte at every answer point.
    {"BackupWrongLead", "a wrong lead byte in the handshake", Op::Backup, Trouble::None, [](C& c) { c.faults.handshakeLead = 0x55; }, CodeNumber(result::kBadAnswer)},
    {"BackupCutHandshake", "a handshake answer cut short", Op::Backup, Trouble::None, [](C& c) { c.faults.handshakeLength = 2; }, CodeNumber(result::kBadAnswer)},
    {"BackupWrongSum", "a header announcing a wrong data sum", Op::Backup, Trouble::None, [](C& c) { c.faults.wrongDataSum = true; }, CodeNumber(result::kChecksumMismatch)},
    {"RestoreWrongAnswer", "a data block answered neither ACK nor NAK", Op::Restore, Trouble::None, [](C& c) { c.faults.answerByte[3] = 0x55; }, CodeNumber(result::kLineFailure)},
    {"RestoreOtherModel", "a desk of another model", Op::Restore, Trouble::None, [](C& c) { c.modelCode = 20; }, CodeNumber(result::kIncompatibleModel)},
    {"FirmwareWrongConfirmation", "a confirmation byte of no meaning", Op::Firmware, Trouble::None, [](C& c) { c.firmwareVerdict = 0x55; }, CodeNumber(result::kNotConfirmed)},
    {"ListCutFreeMemory", "a free-memory answer cut short", Op::List, Trouble::None, [](C& c) { c.faults.freeMemoryLength = 1; }, CodeNumber(result::kQuietEnd)},
    {"RemoveWrongAnswer", "a removal answered with a byte of no meaning", Op::Remove, Trouble::None, [](C& c) { c.removeAnswer = 0x55; }, CodeNumber(result::kNotConfirmed)},
    // The disk.
    {"BackupDiskFull", "the disk fills up", Op::Backup, Trouble::DiskFull, {}, CodeNumber(result::kWriteError)},
    {"FixtureSaveDiskFull", "the disk fills up", Op::SaveFixture, Trouble::DiskFull, {}, 34},
    {"BackupReadOnly", "the target directory is read-only", Op::Backup, Trouble::ReadOnlyDirectory, {}, CodeNumber(result::kWriteProtected)},
    {"FixtureSaveReadOnly", "the target directory is read-only", Op::SaveFixture, Trouble::ReadOnlyDirectory, {}, 32},
    // The file to send changes after its check.
    {"RestoreFileTruncated", "the file is cut short after its check", Op::Restore, Trouble::FileTruncated, {}, CodeNumber(result::kReadError)},
    {"RestoreFileAltered", "the file changes after its check", Op::Restore, Trouble::FileAltered, {}, CodeNumber(result::kChecksumMismatch)},
    {"AddFileTruncated", "the file is cut short after its check", Op::Add, Trouble::FileTruncated, {}, CodeNumber(result::kReadError)},
    {"AddFileAltered", "the file changes after its check", Op::Add, Trouble::FileAltered, {}, CodeNumber(result::kChecksumMismatch)},
    // The port.
    {"BackupMissingDevice", "COM1 names a device that is not there", Op::Backup, Trouble::MissingDevice, {}, CodeNumber(result::kCannotInitialize)},
    {"ListMissingDevice", "COM1 names a device that is not there", Op::List, Trouble::MissingDevice, {}, CodeNumber(result::kCannotInitialize)},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Matrix, FaultMatrixTest, testing::ValuesIn(kRows), test::CaseName);

} // namespace
} // namespace olk
