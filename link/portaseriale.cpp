#include "link/portaseriale.h"

#include <utility>

namespace olk {

PortaSeriale::PortaSeriale(std::string& portName, uint32_t baudRate, FlushFailureHandler onFlushFailure)
    : device_(NewDevice()),
      onFlushFailure_(std::move(onFlushFailure))
{
    if (const char* failure = Open(portName, baudRate)) {
        portName = failure;
        openFailed_ = true;
    }
}

uint32_t PortaSeriale::TimeoutMultiplier(uint32_t constructionRate)
{
    return constructionRate <= 9600 ? 16000 / constructionRate + 1 : 1;
}

uint32_t PortaSeriale::TotalTimeoutMs(uint32_t multiplier, uint32_t count)
{
    return multiplier * count + kTimeoutConstantMs;
}

// A probe sends no byte: it tries the rate, then goes back, draining the transmit queue twice.
bool PortaSeriale::TestBaudRate(uint32_t rate)
{
    const uint32_t previous = StoredRate();
    if (!SetBaudRate(rate)) {
        StoreRate(previous);
        return false;
    }
    SetBaudRate(previous);
    return true;
}

} // namespace olk
