#include "tests/support/settled.h"

#include "link/datablock.h"

#include <chrono>
#include <thread>

namespace olk::test {

namespace {

using Direction = desk::TranscriptEntry::Direction;
using Bytes = std::vector<uint8_t>;

// The transcript as alternating runs: each run is what one side sent before the other spoke.
struct Run {
    Direction direction;
    Bytes bytes;
};

std::vector<Run> RunsOf(const std::vector<desk::TranscriptEntry>& transcript)
{
    std::vector<Run> runs;
    for (const desk::TranscriptEntry& entry : transcript) {
        if (runs.empty() || runs.back().direction != entry.direction)
            runs.push_back({entry.direction, {}});
        runs.back().bytes.insert(runs.back().bytes.end(), entry.bytes.begin(), entry.bytes.end());
    }
    return runs;
}

bool IsSoundBlock(const Bytes& bytes)
{
    return bytes.size() == kBlockSize && BlockSumMatches(bytes.data());
}

// A refusal the machine's timing caused: the PC gave up waiting for a sound block the desk sent
// whole, refused it, and the desk sent the very same block again. A refusal the test asked for
// answers a block with a wrong sum, and stays.
bool IsTimingRefusal(const std::vector<Run>& runs, std::size_t index)
{
    const Run& run = runs[index];
    return run.direction == Direction::PcToDesk && run.bytes == Bytes{kNak} && index > 0 && index + 1 < runs.size() &&
        IsSoundBlock(runs[index - 1].bytes) && runs[index - 1].bytes == runs[index + 1].bytes;
}

Bytes PcBytesWithoutTimingRefusals(const std::vector<desk::TranscriptEntry>& transcript)
{
    const std::vector<Run> runs = RunsOf(transcript);
    Bytes bytes;
    for (std::size_t index = 0; index < runs.size(); ++index)
        if (runs[index].direction == Direction::PcToDesk && !IsTimingRefusal(runs, index))
            bytes.insert(bytes.end(), runs[index].bytes.begin(), runs[index].bytes.end());
    return bytes;
}

} // namespace

std::vector<uint8_t> AllBytesFromPcOnceQuiet(const desk::DeskSimulator& desk)
{
    using Clock = std::chrono::steady_clock;
    constexpr auto kQuiet = std::chrono::milliseconds(60);
    const auto deadline = Clock::now() + std::chrono::seconds(3);
    auto bytes = desk.BytesFromPc();
    auto lastChange = Clock::now();
    while (Clock::now() - lastChange < kQuiet && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        auto now = desk.BytesFromPc();
        if (now.size() != bytes.size()) {
            bytes = std::move(now);
            lastChange = Clock::now();
        }
    }
    return bytes;
}

std::vector<uint8_t> SettledBytesFromPc(const desk::DeskSimulator& desk)
{
    AllBytesFromPcOnceQuiet(desk);
    return PcBytesWithoutTimingRefusals(desk.Transcript());
}

bool Eventually(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace olk::test
