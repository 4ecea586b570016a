/*
 * Translates between termios speed constants and rates in baud through the one table kSpeeds,
 * which both lookups search from its start.
 */
#include "platform/posix/termiosspeed.h"

#include <utility>

namespace olk {
namespace {

// No entry holds B0, so TermiosSpeed(0) finds nothing and RateOfTermiosSpeed(B0) gives 0, as for
// any constant missing here.
constexpr std::pair<speed_t, uint32_t> kSpeeds[] = {
    {B300, 300},       {B600, 600},       {B1200, 1200},     {B2400, 2400},      {B4800, 4800},     {B9600, 9600},
    {B19200, 19200},   {B38400, 38400},   {B57600, 57600},   {B115200, 115200},  {B230400, 230400}, {B460800, 460800},
    {B500000, 500000}, {B576000, 576000}, {B921600, 921600}, {B1000000, 1000000}};

} // namespace

std::optional<speed_t> TermiosSpeed(uint32_t rate)
{
    for (const auto& [speed, named] : kSpeeds)
        if (named == rate)
            return speed;
    return std::nullopt;
}

uint32_t RateOfTermiosSpeed(speed_t speed)
{
    for (const auto& [constant, rate] : kSpeeds)
        if (constant == speed)
            return rate;
    return 0;
}

} // namespace olk
