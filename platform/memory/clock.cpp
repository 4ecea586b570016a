/*
 * Sleep adds its duration to an atomic millisecond count instead of waiting, and VirtualTime reads
 * that count back.
 */
#include "platform/clock.h"
#include "platform/memory/virtualclock.h"

#include <atomic>

namespace olk::clock {
namespace {

std::atomic<std::chrono::milliseconds::rep> elapsed{0};

} // namespace

void Sleep(std::chrono::milliseconds duration)
{
    elapsed += duration.count();
}

std::chrono::milliseconds VirtualTime()
{
    return std::chrono::milliseconds(elapsed.load());
}

} // namespace olk::clock
