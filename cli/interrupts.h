#pragma once
// Ctrl-C at the terminal, and the end a system or a launcher asks for (SIGTERM, SIGHUP), act as
// the progress window's Cancel: each cancels the operation running in the views, which ends as
// a cancelled transfer does, its files whole; one while no operation runs leaves at once, with
// nothing half written left behind.
#include "cli/terminalviews.h"

namespace olk::cli {

// Makes one thread of ours take every such request; call before any other thread starts.
void TakeOverInterrupts(TerminalViews& views);

// What a request does; leaves the program when no operation runs.
void AnswerInterrupt(TerminalViews& views);

} // namespace olk::cli
