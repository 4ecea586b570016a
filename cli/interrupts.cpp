#include "cli/interrupts.h"

#include "link/resultcodes.h"
#include "platform/endrequests.h"
#include "platform/unfinishedfiles.h"

#include <cstdlib>
#include <mutex>

namespace olk::cli {
namespace {

// Held while a request is answered, so that the views cannot go while one is cancelled.
std::mutex answeringMutex; // mingw-w64's mutex has no constant constructor
constinit TerminalViews* answeringViews = nullptr;

void AnswerInterrupt()
{
    const std::lock_guard lock(answeringMutex);
    if (answeringViews && answeringViews->CancelRunning())
        return;
    file::RemoveUnfinished();
    std::_Exit(CodeNumber(result::kInterrupted));
}

} // namespace

InterruptsTakenOver::InterruptsTakenOver(TerminalViews& views)
{
    static std::once_flag watching;
    std::call_once(watching, [] { WatchEndRequests(AnswerInterrupt); });
    const std::lock_guard lock(answeringMutex);
    answeringViews = &views;
}

InterruptsTakenOver::~InterruptsTakenOver()
{
    const std::lock_guard lock(answeringMutex);
    answeringViews = nullptr;
}

} // namespace olk::cli
