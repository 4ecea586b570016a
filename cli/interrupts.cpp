#include "cli/interrupts.h"

#include "link/resultcodes.h"
#include "platform/endrequests.h"
#include "platform/unfinishedfiles.h"

#include <cstdlib>
#include <mutex>

namespace olk::cli {
namespace {

// Held while a request is answered, so that what answers it cannot go while one is cancelled.
// Never destroyed: a request may come while the program's statics are being destroyed.
std::mutex& AnsweringMutex()
{
    static auto* mutex = new std::mutex;
    return *mutex;
}

constinit Cancellable* answering = nullptr;

void AnswerInterrupt()
{
    const std::lock_guard lock(AnsweringMutex());
    if (answering && answering->CancelRunning())
        return;
    file::RemoveUnfinished();
    std::_Exit(CodeNumber(result::kInterrupted));
}

} // namespace

InterruptsTakenOver::InterruptsTakenOver(Cancellable& taking)
{
    static std::once_flag watching;
    std::call_once(watching, [] { WatchEndRequests(AnswerInterrupt); });
    const std::lock_guard lock(AnsweringMutex());
    before_ = answering;
    answering = &taking;
}

InterruptsTakenOver::~InterruptsTakenOver()
{
    const std::lock_guard lock(AnsweringMutex());
    answering = before_;
}

} // namespace olk::cli
