#include "platform/clock.h"

#include <cerrno>
#include <ctime>

namespace olk::clock {

// A signal that interrupts the pause does not shorten it.
void Sleep(std::chrono::milliseconds duration)
{
    timespec left{static_cast<time_t>(duration.count() / 1000), static_cast<long>(duration.count() % 1000) * 1000000};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {}
}

} // namespace olk::clock
