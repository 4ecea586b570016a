#pragma once
// The termios speed constants and the rates in baud they stand for. The PC's port sets a rate
// through them, and the desk simulator reads back whatever speed the PC's end was given, which
// may be one the program itself never offers.
#include <cstdint>
#include <optional>

#include <termios.h>

namespace olk {

// The constant for a rate; none for a rate termios cannot name, and none for 0, whose constant
// B0 would hang the line up instead of setting a speed.
std::optional<speed_t> TermiosSpeed(uint32_t rate);

// The rate a constant stands for; 0 for B0 and for a constant not known here.
uint32_t RateOfTermiosSpeed(speed_t speed);

} // namespace olk
