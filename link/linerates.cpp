#include "link/linerates.h"

namespace olk {

std::vector<uint32_t> AutomaticRates()
{
    std::vector<uint32_t> rates;
    for (auto entry = kLineRates.rbegin(); entry != kLineRates.rend(); ++entry)
        if (entry->probedByAuto)
            rates.push_back(entry->rate);
    return rates;
}

} // namespace olk
