/*
 * Derives rate lists from the shared rate table.
 */
#include "link/linerates.h"

namespace olk {

std::vector<uint32_t> AutomaticRates()
{
    std::vector<uint32_t> rates;
    // Walking the table backwards lists the probed rates fastest first: 57600, 38400, 19200.
    for (auto entry = kLineRates.rbegin(); entry != kLineRates.rend(); ++entry)
        if (entry->probedByAuto)
            rates.push_back(entry->rate);
    return rates;
}

uint32_t NextSlowerRate(uint32_t rate)
{
    uint32_t slower = 0;
    // For example, 38400 gives 19200. 9600 gives 0, since no listed rate is at or above 9600 and
    // below it.
    for (const LineRate& entry : kLineRates)
        if (entry.rate >= kGreetingRate && entry.rate < rate && entry.rate > slower)
            slower = entry.rate;
    return slower;
}

} // namespace olk
