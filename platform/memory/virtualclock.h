#pragma once
// The fuzz build's own time: every pause and every read timeout of the in-memory line adds to it
// instead of passing, so that a desk which keeps the PC waiting costs no real time.
#include <chrono>

namespace olk::clock {

// The time the pauses have added up to since the program started.
std::chrono::milliseconds VirtualTime();

} // namespace olk::clock
