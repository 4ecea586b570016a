#include "link/portaseriale.h"

#include "link/linetrace.h"
#include "platform/clock.h"
#include "platform/memory/memoryline.h"

namespace olk {

struct PortaSeriale::Device {
    MemoryLine* line = nullptr;
    uint32_t rate = 0;
    uint32_t multiplier = 0;
};

PortaSeriale::DevicePtr PortaSeriale::NewDevice()
{
    return {new Device(), [](Device* device) { delete device; }};
}

// Any rate but none is one the line takes.
const char* PortaSeriale::Open(const std::string& portName, uint32_t baudRate)
{
    Device& device = *device_;
    device.line = MemoryLine::Open(portName);
    if (!device.line)
        return "Ec1";
    device.rate = baudRate;
    if (baudRate == 0)
        return "Ec3";
    device.multiplier = TimeoutMultiplier(baudRate);
    return nullptr;
}

PortaSeriale::~PortaSeriale()
{
    if (device_->line)
        device_->line->Close();
}

uint32_t PortaSeriale::Write(const uint8_t* buffer, uint32_t count)
{
    const Device& device = *device_;
    const uint32_t moved = device.line ? device.line->Write(buffer, count) : 0;
    ReportLineTransfer(LineTransfer::Direction::PcToDesk, buffer, count, moved, device.rate);
    return moved;
}

// A read the desk leaves short waits out its whole total timeout, on the clock, unless the line
// is gone, which ends every wait at once.
uint32_t PortaSeriale::Read(uint8_t* buffer, uint32_t count)
{
    const Device& device = *device_;
    const uint32_t moved = device.line ? device.line->Read(buffer, count) : 0;
    if (moved < count && device.line && !device.line->HungUp())
        clock::Sleep(std::chrono::milliseconds(TotalTimeoutMs(device.multiplier, count)));
    ReportLineTransfer(LineTransfer::Direction::DeskToPc, buffer, count, moved, device.rate);
    return moved;
}

bool PortaSeriale::SetBaudRate(uint32_t rate)
{
    device_->rate = rate;
    if (!device_->line)
        return false;
    if (!Drain() && onFlushFailure_)
        onFlushFailure_();
    return rate != 0;
}

// Nothing waits on the way out; only a line that is gone cannot tell.
bool PortaSeriale::Drain()
{
    return device_->line && !device_->line->HungUp();
}

uint32_t PortaSeriale::StoredRate() const
{
    return device_->rate;
}

void PortaSeriale::StoreRate(uint32_t rate)
{
    device_->rate = rate;
}

bool PortExists(const std::string& name)
{
    return MemoryLine::CanOpen(name);
}

} // namespace olk
