#pragma once
// Requests from outside to end the program: Ctrl-C at a terminal, SIGTERM from the system or a
// launcher, SIGHUP when the terminal goes away (on Windows, Ctrl-C and Ctrl-Break at the console).
// None of them ends the program where it stands, which could leave a transfer half done; each is
// handed to the program, which cancels what runs and ends in order.
#include <functional>

namespace olk {

// Calls onRequest, on a thread of its own, for each request. Call it before any other thread
// starts, so that every thread leaves the requests to that one.
void WatchEndRequests(std::function<void()> onRequest);

} // namespace olk
