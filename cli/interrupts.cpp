#include "cli/interrupts.h"

#include "link/resultcodes.h"
#include "platform/endrequests.h"
#include "platform/unfinishedfiles.h"

#include <cstdlib>

namespace olk::cli {

void TakeOverInterrupts(TerminalViews& views)
{
    WatchEndRequests([&views] { AnswerInterrupt(views); });
}

void AnswerInterrupt(TerminalViews& views)
{
    if (views.CancelRunning())
        return;
    file::RemoveUnfinished();
    std::_Exit(CodeNumber(result::kInterrupted));
}

} // namespace olk::cli
