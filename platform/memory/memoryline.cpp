/*
 * Plays a scripted desk against the PC's writes: Answer and Write both call Play, which moves
 * every run whose turn has come into arrived_, and Read takes from there at readOffset_. The
 * plugged map, guarded by its mutex, ties each COM name to the live line for Open and Close.
 */
#include "platform/memory/memoryline.h"

#include "platform/memory/virtualclock.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace olk {
namespace {

// The lines plugged in, by COM name; opening and closing go through it, so that a line is opened
// by one port at a time whichever thread opens it.
std::mutex pluggedMutex;
std::map<std::string, MemoryLine*> plugged;

} // namespace

MemoryLine::MemoryLine(std::string portName) : portName_(std::move(portName)), silentSince_(clock::VirtualTime())
{
    std::lock_guard guard(pluggedMutex);
    plugged[portName_] = this;
}

MemoryLine::~MemoryLine()
{
    std::lock_guard guard(pluggedMutex);
    plugged.erase(portName_);
}

void MemoryLine::Answer(std::size_t afterPcBytes, std::vector<uint8_t> bytes)
{
    runs_.push_back({afterPcBytes, std::move(bytes)});
    Play();
}

MemoryLine* MemoryLine::Open(const std::string& portName)
{
    std::lock_guard guard(pluggedMutex);
    const auto found = plugged.find(portName);
    // open_ is set under the same mutex Close takes, so two threads racing to open one line cannot
    // both get it.
    if (found == plugged.end() || found->second->open_ || found->second->hungUp_)
        return nullptr;
    found->second->open_ = true;
    return found->second;
}

// An open or hung-up line gives false, as Open would refuse it; a free line is closed again at
// once, so asking does not hold it.
bool MemoryLine::CanOpen(const std::string& portName)
{
    MemoryLine* line = Open(portName);
    if (line)
        line->Close();
    return line != nullptr;
}

void MemoryLine::Close()
{
    std::lock_guard guard(pluggedMutex);
    open_ = false;
}

uint32_t MemoryLine::Read(uint8_t* buffer, uint32_t count)
{
    // readOffset_ never passes the size of arrived_, so the subtraction cannot wrap; a hang-up
    // resets both to zero.
    const std::size_t moved = std::min<std::size_t>(count, arrived_.size() - readOffset_);
    std::copy_n(arrived_.begin() + static_cast<std::ptrdiff_t>(readOffset_), moved, buffer);
    readOffset_ += moved;
    return static_cast<uint32_t>(moved);
}

uint32_t MemoryLine::Write(const uint8_t* bytes, uint32_t count)
{
    if (hungUp_)
        return 0;
    fromPc_.insert(fromPc_.end(), bytes, bytes + count);
    pcBytesSinceRun_ += count;
    Play();
    return count;
}

void MemoryLine::Play()
{
    // With runs waiting for 3 and then 2 PC bytes, one write of 6 sends both runs and leaves 1
    // byte counted, so the line then hangs up.
    while (!runs_.empty() && pcBytesSinceRun_ >= runs_.front().afterPcBytes) {
        pcBytesSinceRun_ -= runs_.front().afterPcBytes;
        arrived_.insert(arrived_.end(), runs_.front().bytes.begin(), runs_.front().bytes.end());
        runs_.pop_front();
        silentSince_ = clock::VirtualTime();
    }
    if (runs_.empty() && pcBytesSinceRun_ > 0) {
        // What the PC had not read yet goes with the line.
        hungUp_ = true;
        arrived_.clear();
        readOffset_ = 0;
    }
}

} // namespace olk
