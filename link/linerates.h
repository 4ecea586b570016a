#pragma once
// The line rates the program offers, in the order the main window lists them. The window's list,
// the command line's --baud, the rates an automatic choice probes and the baud bar's scale all
// read this one table.
#include <array>
#include <cstdint>
#include <vector>

namespace olk {

struct LineRate {
    uint32_t rate;     // baud; kAutomaticRate stands for the automatic choice
    const char* label; // the caption in the main window's list
    bool probedByAuto; // one of the rates an automatic choice tries
};

inline constexpr uint32_t kAutomaticRate = 0;

// Every operation greets the desk at this rate, and the desk waits at it between operations.
inline constexpr uint32_t kGreetingRate = 9600;

inline constexpr std::array<LineRate, 8> kLineRates{{
    {kAutomaticRate, "   Auto", false},
    {9600, "    9.600", false},
    {19200, "  19.200", true},
    {38400, "  38.400", true},
    {57600, "  57.600", true},
    {115200, "115.200", false},
    {230400, "230.400", false},
    {460800, "460.800", false},
}};

inline constexpr uint32_t kFastestRate = kLineRates.back().rate;

// The rates an automatic choice probes, fastest first. Faster rates are only ever chosen by hand.
std::vector<uint32_t> AutomaticRates();

// The fastest listed rate below this one and not below the greeting rate; 0 when there is none.
uint32_t NextSlowerRate(uint32_t rate);

} // namespace olk
