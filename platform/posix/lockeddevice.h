#pragma once
// How the program opens a serial device on POSIX systems, shared by the serial port and by the
// diagnosis of a port that does not open, so that both judge a device the same way.
#include <string>

namespace olk {

// Opens the device for reading and writing, never as the controlling terminal and without
// waiting for a modem line, and locks it for this program: the lock keeps out every other
// program that locks it, root included. Returns the descriptor, or -1 with errno telling why:
// EWOULDBLOCK when another program holds the lock, ENOTTY when the path is no terminal.
int OpenLockedDevice(const std::string& path);

} // namespace olk
