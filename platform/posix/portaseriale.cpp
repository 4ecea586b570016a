#include "link/portaseriale.h"

#include "link/linetrace.h"
#include "platform/portmap.h"
#include "platform/posix/lockeddevice.h"
#include "platform/posix/termiosspeed.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <functional>
#include <linux/serial.h>
#include <optional>
#include <poll.h>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

namespace olk {
namespace {

using Clock = std::chrono::steady_clock;

void MakeRaw8N1(termios& settings)
{
    cfmakeraw(&settings);
    settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS | HUPCL);
    settings.c_cflag |= CS8 | CLOCAL | CREAD;
    settings.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK | ISTRIP);
    settings.c_iflag |= IGNBRK;
}

// A driver may leave a rate it cannot run in place without an error (an on-board UART asked for
// more than its clock gives keeps the rate it had), so the settings count as applied only when the
// driver reads back the speed asked for. A refused change is undone, so the device keeps the kept
// settings whatever the driver half-applied.
bool ApplySettings(int fd, const termios& wanted, const termios& kept)
{
    termios applied{};
    if (tcsetattr(fd, TCSANOW, &wanted) == 0 && tcgetattr(fd, &applied) == 0 &&
        cfgetospeed(&applied) == cfgetospeed(&wanted) && cfgetispeed(&applied) == cfgetispeed(&wanted))
        return true;
    tcsetattr(fd, TCSANOW, &kept);
    return false;
}

// A USB adapter's device sits under a USB host controller in sysfs; an on-board UART or a
// pseudo-terminal does not.
bool IsUsbDevice(int fd)
{
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISCHR(status.st_mode))
        return false;
    const std::string link =
        "/sys/dev/char/" + std::to_string(major(status.st_rdev)) + ":" + std::to_string(minor(status.st_rdev));
    char resolved[PATH_MAX];
    return realpath(link.c_str(), resolved) && std::string_view(resolved).find("/usb") != std::string_view::npos;
}

// A USB adapter holds what it receives until its buffer fills or its latency timer runs out (16 ms
// by default on FTDI chips), and every block of the protocol waits for an answer: at 460800 baud,
// where a block takes 5.6 ms on the line, that timer alone would cut a transfer to a quarter of
// the line's speed. Low latency sets the timer to 1 ms. Returns the flags to give back at close,
// or nullopt when nothing was changed; a driver that refuses is not an error.
std::optional<int> AskForLowLatency(int fd)
{
    serial_struct serial{};
    if (!IsUsbDevice(fd) || ioctl(fd, TIOCGSERIAL, &serial) != 0 ||
        (static_cast<unsigned>(serial.flags) & ASYNC_LOW_LATENCY) != 0)
        return std::nullopt;
    const int previous = serial.flags;
    serial.flags |= ASYNC_LOW_LATENCY;
    if (ioctl(fd, TIOCSSERIAL, &serial) != 0)
        return std::nullopt;
    return previous;
}

void GiveBackLatency(int fd, int flags)
{
    serial_struct serial{};
    if (ioctl(fd, TIOCGSERIAL, &serial) != 0)
        return;
    serial.flags = flags;
    ioctl(fd, TIOCSSERIAL, &serial);
}

// Modem lines exist on real ports only; a pseudo-terminal refuses the request, which is fine.
void LowerDtrAndRts(int fd)
{
    int lines = TIOCM_DTR | TIOCM_RTS;
    ioctl(fd, TIOCMBIC, &lines);
}

int OpenLocked(const std::string& name)
{
    const auto path = PortMap::ForCurrentProcess().Resolve(name);
    return path ? OpenLockedDevice(*path) : -1;
}

int RemainingMs(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for the device until the deadline; false on a timeout, or when the line is gone.
bool WaitFor(int fd, short events, Clock::time_point deadline)
{
    for (;;) {
        pollfd entry{fd, events, 0};
        const int ready = poll(&entry, 1, RemainingMs(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        return (entry.revents & events) != 0;
    }
}

// Moves count bytes one way within the total timeout; step makes one read or write call for the
// bytes after the first done and returns what that call returned.
uint32_t Transfer(int fd, uint32_t multiplier, short direction, uint32_t count,
                  const std::function<long(uint32_t done)>& step)
{
    if (fd < 0)
        return 0;
    const auto deadline = Clock::now() + std::chrono::milliseconds(PortaSeriale::TotalTimeoutMs(multiplier, count));
    uint32_t done = 0;
    while (done < count && WaitFor(fd, direction, deadline)) {
        const ssize_t moved = step(done);
        if (moved > 0)
            done += static_cast<uint32_t>(moved);
        else if (moved == 0 ? direction == POLLIN : errno != EAGAIN && errno != EINTR)
            break; // the far end is gone, or the device failed
    }
    return done;
}

} // namespace

struct PortaSeriale::Device {
    int fd = -1;
    termios settings{}; // as read from the driver and changed for the line, kept for rate changes
    uint32_t rate = 0;  // the rate the kept settings ask for
    uint32_t multiplier = 0;
    std::optional<int> latencyFlags; // the driver's flags before low latency was asked for
};

PortaSeriale::DevicePtr PortaSeriale::NewDevice()
{
    return {new Device(), [](Device* device) { delete device; }};
}

const char* PortaSeriale::Open(const std::string& portName, uint32_t baudRate)
{
    Device& device = *device_;
    device.fd = OpenLocked(portName);
    if (device.fd < 0)
        return "Ec1";
    // Exclusive mode also keeps out openers that take no lock, unless they are root.
    ioctl(device.fd, TIOCEXCL);
    if (tcgetattr(device.fd, &device.settings) != 0)
        return "Ec2";
    device.rate = baudRate;
    const termios found = device.settings;
    MakeRaw8N1(device.settings);
    const std::optional<speed_t> speed = TermiosSpeed(baudRate);
    if (!speed || cfsetspeed(&device.settings, *speed) != 0 || !ApplySettings(device.fd, device.settings, found))
        return "Ec3";
    LowerDtrAndRts(device.fd);
    device.latencyFlags = AskForLowLatency(device.fd);
    // The total timeouts are counted in software; the driver must hand over whatever has arrived.
    device.multiplier = TimeoutMultiplier(baudRate);
    device.settings.c_cc[VMIN] = 0;
    device.settings.c_cc[VTIME] = 0;
    if (tcsetattr(device.fd, TCSANOW, &device.settings) != 0)
        return "Ec4";
    return nullptr;
}

PortaSeriale::~PortaSeriale()
{
    if (device_->fd < 0)
        return;
    if (device_->latencyFlags)
        GiveBackLatency(device_->fd, *device_->latencyFlags);
    // The flag outlives this descriptor while another one stays open on the device.
    ioctl(device_->fd, TIOCNXCL);
    ::close(device_->fd);
}

uint32_t PortaSeriale::Write(const uint8_t* buffer, uint32_t count)
{
    const Device& device = *device_;
    const uint32_t moved = Transfer(device.fd, device.multiplier, POLLOUT, count,
                                    [&](uint32_t done) { return ::write(device.fd, buffer + done, count - done); });
    ReportLineTransfer(LineTransfer::Direction::PcToDesk, buffer, count, moved, device.rate);
    return moved;
}

uint32_t PortaSeriale::Read(uint8_t* buffer, uint32_t count)
{
    const Device& device = *device_;
    const uint32_t moved = Transfer(device.fd, device.multiplier, POLLIN, count,
                                    [&](uint32_t done) { return ::read(device.fd, buffer + done, count - done); });
    ReportLineTransfer(LineTransfer::Direction::DeskToPc, buffer, count, moved, device.rate);
    return moved;
}

bool PortaSeriale::SetBaudRate(uint32_t rate)
{
    Device& device = *device_;
    device.rate = rate;
    if (device.fd < 0)
        return false;
    if (!Drain() && onFlushFailure_)
        onFlushFailure_();
    const std::optional<speed_t> speed = TermiosSpeed(rate);
    if (!speed)
        return false;
    termios changed = device.settings;
    if (cfsetspeed(&changed, *speed) != 0 || !ApplySettings(device.fd, changed, device.settings))
        return false;
    device.settings = changed;
    return true;
}

bool PortaSeriale::Drain()
{
    return device_->fd >= 0 && tcdrain(device_->fd) == 0;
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
    const int fd = OpenLocked(name);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

} // namespace olk
