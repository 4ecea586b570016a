#pragma once
// Ctrl-C at the terminal, and the end a system or a launcher asks for (SIGTERM, SIGHUP), act as
// the progress window's Cancel: each cancels the operation running in the views, which ends as
// a cancelled transfer does, its files whole; one while no operation runs leaves at once, with
// nothing half written left behind.
#include "cli/terminalviews.h"

namespace olk::cli {

// While it lives, requests are answered through the views; once it is gone, a request leaves
// at once. The requests keep coming on a thread of ours until the program ends, so the views
// must never be reached after they are gone. The first one must be made before any other thread
// starts.
class InterruptsTakenOver {
public:
    explicit InterruptsTakenOver(TerminalViews& views);
    ~InterruptsTakenOver();
    InterruptsTakenOver(const InterruptsTakenOver&) = delete;
    InterruptsTakenOver& operator=(const InterruptsTakenOver&) = delete;
};

} // namespace olk::cli
