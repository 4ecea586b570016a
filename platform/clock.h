#pragma once
// The pauses the line needs, such as those around a rate switch. Each system sleeps for real; the
// fuzz build's clock only adds the pause to its own time, so a pause there costs nothing.
#include <chrono>

namespace olk::clock {

void Sleep(std::chrono::milliseconds duration);

} // namespace olk::clock
