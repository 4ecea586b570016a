#include "platform/endrequests.h"

#include <windows.h>

namespace olk {
namespace {

std::function<void()>& Watcher()
{
    static std::function<void()> onRequest;
    return onRequest;
}

// The console calls this on a thread of its own for each Ctrl-C or Ctrl-Break.
BOOL WINAPI OnControlKey(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        return FALSE;
    Watcher()();
    return TRUE;
}

} // namespace

void WatchEndRequests(std::function<void()> onRequest)
{
    Watcher() = std::move(onRequest);
    SetConsoleCtrlHandler(OnControlKey, TRUE);
}

} // namespace olk
