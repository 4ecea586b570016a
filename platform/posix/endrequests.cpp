#include "platform/endrequests.h"

#include <csignal>
#include <pthread.h>
#include <thread>

namespace olk {
namespace {

sigset_t EndSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    return signals;
}

} // namespace

// The signals are blocked in this thread, and so in every thread started after it, so that only
// the watcher's sigwait takes them.
void WatchEndRequests(std::function<void()> onRequest)
{
    const sigset_t signals = EndSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::thread([signals, onRequest = std::move(onRequest)] {
        for (;;) {
            int signal = 0;
            if (sigwait(&signals, &signal) == 0)
                onRequest();
        }
    }).detach();
}

} // namespace olk
