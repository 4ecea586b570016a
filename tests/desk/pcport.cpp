/*
 * Acts as the PC end of a serial line: opens a device path without blocking, puts it in raw mode
 * at a chosen rate, and owns the descriptor until destruction. Send writes every byte, waiting for
 * the line whenever it takes no more. Receive collects up to a count of bytes before a deadline
 * and returns what it has when time runs out.
 */
#include "tests/desk/pcport.h"

#include "platform/posix/termiosspeed.h"

#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace olk::desk::test {

namespace {

// Throws for a rate that has no termios speed, so a bad rate fails before any settings are
// applied.
speed_t SpeedOf(uint32_t rate)
{
    const std::optional<speed_t> speed = TermiosSpeed(rate);
    if (!speed)
        throw std::invalid_argument("no such line speed");
    return *speed;
}

} // namespace

// O_NOCTTY keeps the terminal from becoming the process's controlling terminal, and O_NONBLOCK
// makes read and write return at once, which Send and Receive need for their poll waits.
PcPort::PcPort(const std::string& path, uint32_t rate) : fd_(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK))
{
    if (fd_ < 0)
        throw std::runtime_error("cannot open " + path);
    SetRate(rate);
}

PcPort::~PcPort()
{
    ::close(fd_);
}

void PcPort::SetRate(uint32_t rate)
{
    termios settings{};
    tcgetattr(fd_, &settings);
    // Raw mode passes bytes unchanged, with no line editing or character translation; CLOCAL
    // ignores the modem control lines and CREAD turns the receiver on.
    cfmakeraw(&settings);
    settings.c_cflag |= CLOCAL | CREAD;
    cfsetspeed(&settings, SpeedOf(rate));
    if (tcsetattr(fd_, TCSANOW, &settings) != 0)
        throw std::runtime_error("cannot set the line speed");
}

void PcPort::Send(std::span<const uint8_t> bytes)
{
    while (!bytes.empty()) {
        ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written > 0) {
            bytes = bytes.subspan(static_cast<std::size_t>(written));
            continue;
        }
        // A write that took nothing waits up to 3 s for room; running out of time, or a poll
        // error, throws instead of looping forever.
        pollfd writable{fd_, POLLOUT, 0};
        if (poll(&writable, 1, 3000) <= 0)
            throw std::runtime_error("the line takes no more bytes");
    }
}

// The result can be shorter than count, or empty, when the deadline passes first.
std::vector<uint8_t> PcPort::Receive(std::size_t count, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::vector<uint8_t> bytes;
    while (bytes.size() < count) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd readable{fd_, POLLIN, 0};
        // Time already used up or a poll timeout ends the loop with the bytes gathered so far.
        if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) <= 0)
            break;
        uint8_t buffer[4096];
        // Reads no more than is still wanted, so bytes past count stay in the line for the next
        // call.
        ssize_t got = ::read(fd_, buffer, std::min(sizeof buffer, count - bytes.size()));
        if (got > 0)
            bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return bytes;
}

} // namespace olk::desk::test
