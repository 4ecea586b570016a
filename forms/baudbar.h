#pragma once
// Where the baud bar stands, the same in every toolkit's window: the bar is a control whose top
// edge moves inside its 100-pixel frame, so that its visible part grows with the rate.
#include "link/linerates.h"

#include <cmath>
#include <cstdint>

namespace olk {

// The top edge for a rate: the square root keeps the slow rates apart, and the fastest rate
// leaves a sliver of the frame above the bar.
inline int BaudBarTop(uint32_t rate)
{
    return static_cast<int>(
        102.0 - 100.0 * std::sqrt(static_cast<double>(rate)) / std::sqrt(static_cast<double>(kFastestRate)));
}

// With no operation the bar keeps a stub of two pixels, where a rate of 0 would leave none.
inline constexpr int kBaudBarIdleTop = 98;

} // namespace olk
