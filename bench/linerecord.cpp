/*
 * Records every transfer the line trace reports, under a mutex so that Calls can be read while
 * transfers are still reported. From a record it derives the time the bytes need on the line at 10
 * bits each, the lowest count of bytes the writer stayed ahead of the line, and the gaps between a
 * block and its answer.
 */
#include "bench/linerecord.h"

#include "link/datablock.h"

#include <algorithm>
#include <limits>

namespace olk::bench {
namespace {

constexpr double kBitsPerByte = 10; // start bit, 8 data bits, stop bit

double MicrosecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::micro>(to - from).count();
}

bool IsAnswerWrite(const CallRecord& call)
{
    return call.direction == LineTransfer::Direction::PcToDesk && call.requested == 1;
}

bool IsAnswerRead(const CallRecord& call)
{
    return call.direction == LineTransfer::Direction::DeskToPc && call.requested == 1 && call.count == 1;
}

bool IsBlockWrite(const CallRecord& call)
{
    return call.direction == LineTransfer::Direction::PcToDesk && call.requested == kBlockSize;
}

} // namespace

LineRecord::LineRecord(std::function<void(const CallRecord&)> onCall) : onCall_(std::move(onCall))
{
    // Receives the line trace for as long as this record lives; the destructor turns it off.
    SetLineTraceObserver(this);
}

LineRecord::~LineRecord()
{
    SetLineTraceObserver(nullptr);
}

void LineRecord::Transferred(const LineTransfer& transfer)
{
    const CallRecord call{transfer.direction, transfer.time, transfer.rate, transfer.requested, transfer.count};
    {
        std::lock_guard lock(mutex_);
        calls_.push_back(call);
    }
    // Called outside the lock, so a slow callback holds up no reader of Calls.
    if (onCall_)
        onCall_(call);
}

std::vector<CallRecord> LineRecord::Calls() const
{
    std::lock_guard lock(mutex_);
    return calls_;
}

std::chrono::duration<double> LineTime(uint32_t count, uint32_t rate)
{
    // For example, 1024 bytes at 9600 baud take 10240 / 9600, about 1.07 s. A rate of 0 counts as
    // no time.
    return std::chrono::duration<double>(rate == 0 ? 0 : count * kBitsPerByte / rate);
}

std::chrono::duration<double> LineBound(const std::vector<CallRecord>& calls, std::chrono::milliseconds pauses)
{
    // Starts from the handshake pauses, then adds each call's bytes at the rate that call moved
    // at.
    std::chrono::duration<double> bound = pauses;
    for (const CallRecord& call : calls)
        bound += LineTime(call.count, call.rate);
    return bound;
}

// Counts only writes of pieceSize. The first such write's return is time zero, and its bytes count
// as written. For example, with 256-byte pieces at 9600 baud (960 bytes/s), a second piece
// returning 0.1 s after the first gives 512 − 96 = 416 bytes ahead. Fewer than two pieces give 0.
double LeastBytesAhead(const std::vector<CallRecord>& calls, uint32_t pieceSize)
{
    double least = 0;
    const CallRecord* first = nullptr;
    uint64_t written = 0;
    for (const CallRecord& call : calls) {
        if (call.direction != LineTransfer::Direction::PcToDesk || call.requested != pieceSize)
            continue;
        written += call.count;
        if (!first) {
            first = &call;
            least = std::numeric_limits<double>::max();
            continue;
        }
        const double taken =
            std::chrono::duration<double>(call.returned - first->returned).count() * call.rate / kBitsPerByte;
        least = std::min(least, static_cast<double>(written) - taken);
    }
    return least == std::numeric_limits<double>::max() ? 0 : least;
}

Turnarounds TurnaroundsOf(const std::vector<CallRecord>& calls)
{
    Turnarounds found;
    for (std::size_t i = 1; i < calls.size(); ++i) {
        const CallRecord& before = calls[i - 1];
        const CallRecord& call = calls[i];
        // A one-byte answer written right after a read that got bytes: the gap in µs between the
        // two calls' returns.
        if (IsAnswerWrite(call) && before.direction == LineTransfer::Direction::DeskToPc && before.count > 0)
            found.blockToAnswer.push_back(MicrosecondsBetween(before.returned, call.returned));
        // A full block written right after a one-byte answer was read.
        if (IsBlockWrite(call) && IsAnswerRead(before))
            found.answerToNextBlock.push_back(MicrosecondsBetween(before.returned, call.returned));
    }
    return found;
}

} // namespace olk::bench
