/*
 * Runs the benchmarked desk operations (backup, restore, fixture list, firmware upload) against
 * recording views, timing each from the moment it is built until its end-of-operation notice is
 * handled. Measure sets up a LineRecord, reads both clocks and builds and starts the operation
 * through the caller's lambda. It then runs the views until the operation ends and reads the
 * reported code. Only after destroying the operation does it derive figures from the recorded line
 * calls: the line bound under the given pauses and the count of one-byte answers. FirmwareUpload
 * also watches each recorded call so it can press Cancel after a chosen number of paced pieces.
 */
#include "bench/runs.h"

#include "firmware/aggiornafirmware.h"
#include "fixtures/richiedielencofxt.h"
#include "tests/support/recordingfixtures.h"
#include "tests/support/windowstart.h"
#include "userdata/backupuserdata.h"
#include "userdata/restoreuserdata.h"

#include <sys/resource.h>

namespace olk::bench {
namespace {

constexpr const char* kPort = "COM1";

// Process-wide CPU time as user plus system time from getrusage; each timeval becomes seconds as
// tv_sec plus tv_usec over 1e6, so 2 s and 250000 us give 2.25.
std::chrono::duration<double> CpuTime()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    };
    return std::chrono::duration<double>(seconds(usage.ru_utime) + seconds(usage.ru_stime));
}

// Counts calls that asked for exactly one byte and got it; a one-byte request that returned
// nothing, or any larger transfer, is not counted.
std::size_t AnsweredBlocks(const std::vector<CallRecord>& calls)
{
    std::size_t blocks = 0;
    for (const CallRecord& call : calls)
        if (call.requested == 1 && call.count == 1)
            ++blocks;
    return blocks;
}

// start constructs the operation, prepares it and starts it; the clocks run from there to the
// handled end-of-operation notice.
template <typename Start>
RunFigures Measure(test::RecordingViews& views, std::chrono::milliseconds pauses, Start start,
                   std::function<void(const CallRecord&)> onCall = {})
{
    RunFigures figures;
    // Built before the operation exists, so every call the operation makes on the line is
    // recorded.
    LineRecord record(std::move(onCall));
    const auto cpuBefore = CpuTime();
    const auto wallBefore = Clock::now();
    auto operation = start();
    views.RunUntilEnded(kLongestRun);
    figures.wall = Clock::now() - wallBefore;
    figures.cpu = CpuTime() - cpuBefore;
    figures.resultCode = CodeNumber(operation->ReportedCode());
    // The operation is destroyed before Calls is read, so anything it does on the line while being
    // torn down is already in the record.
    operation.reset();
    figures.calls = record.Calls();
    figures.bound = LineBound(figures.calls, pauses);
    figures.blocks = AnsweredBlocks(figures.calls);
    return figures;
}

template <typename Operation>
auto PreparedAndStarted(test::RecordingViews& views, uint32_t rate, const std::string& path)
{
    // Every run uses the same port name, and the rate handed in is passed to the operation
    // unchanged.
    auto operation = MakeOperation<Operation>(kPort, rate, views.Targets(), views.AsViews());
    test::StartAsTheWindows(*operation, {test::Takes::File, path});
    return operation;
}

} // namespace

RunFigures Backup(uint32_t rate, const std::string& path)
{
    test::RecordingViews views; // no edit of the description, as a scripted No answers
    return Measure(views, kHandshakePauses, [&] { return PreparedAndStarted<BackupUserData>(views, rate, path); });
}

RunFigures Restore(uint32_t rate, const std::string& path)
{
    test::RecordingViews views;
    return Measure(views, kHandshakePauses, [&] { return PreparedAndStarted<RestoreUserData>(views, rate, path); });
}

RunFigures FixtureList(uint32_t rate)
{
    test::RecordingViews views;
    test::RecordingFixtures fixtures(views);
    return Measure(views, kHandshakePauses, [&] {
        auto operation = MakeOperation<RichiediElencoFXT>(kPort, rate, views.Targets(), views.AsViews(), fixtures);
        test::StartAsTheWindows(*operation, test::WindowStart());
        return operation;
    });
}

RunFigures FirmwareUpload(const std::string& hexPath, std::size_t cancelAfterPacedPieces)
{
    test::RecordingViews views;
    Clock::time_point lastPiece{};
    std::size_t pacedPieces = 0;
    // Presses Cancel, as the user does in the progress window, once enough pieces had to wait
    // for the line.
    auto watchPieces = [&](const CallRecord& call) {
        // A cancelAfterPacedPieces of 0 turns the watch off; otherwise only desk-bound writes of a
        // full firmware piece are looked at.
        if (cancelAfterPacedPieces == 0 || call.direction != LineTransfer::Direction::PcToDesk ||
            call.requested != kFirmwarePieceSize)
            return;
        // A piece counts as paced when the gap since the previous piece returned exceeds half its
        // own line time; if LineTime gives 10 ms, a gap over 5 ms counts. The first piece never
        // counts, because lastPiece still holds the default time point.
        const bool paced =
            lastPiece != Clock::time_point{} && (call.returned - lastPiece) * 2 > LineTime(call.count, call.rate);
        // The equality test presses Cancel exactly once, on the piece that brings the count to the
        // requested number.
        if (paced && ++pacedPieces == cancelAfterPacedPieces)
            views.PressCancel();
        // Updated for every piece, paced or not, so each gap is measured from the immediately
        // preceding piece.
        lastPiece = call.returned;
    };
    // Firmware runs are bounded with zero pauses, unlike the other operations, which use
    // kHandshakePauses.
    return Measure(
        views, std::chrono::milliseconds(0),
        [&] {
            auto operation = MakeOperation<AggiornaFirmware>(kPort, views.Targets(), views.AsViews());
            test::StartAsTheWindows(*operation, {test::Takes::File, hexPath});
            return operation;
        },
        watchPieces);
}

} // namespace olk::bench
