/*
 * Sleeps through the Win32 Sleep call, which counts whole milliseconds.
 */
#include "platform/clock.h"

#include <windows.h>

namespace olk::clock {

void Sleep(std::chrono::milliseconds duration)
{
    ::Sleep(static_cast<DWORD>(duration.count()));
}

} // namespace olk::clock
