#include "platform/portprobe.h"

#include <windows.h>

namespace olk {

// Windows names no driver and no holder of a port; a port another program holds is refused as
// access denied.
PortFacts PortProbe::Examine(const std::string& path) const
{
    PortFacts facts;
    facts.device = path;
    const HANDLE handle =
        CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
        facts.access = PortAccess::Opens;
        return facts;
    }
    switch (const DWORD error = GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: facts.access = PortAccess::Missing; break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        facts.access = PortAccess::Busy;
        facts.holdersHidden = true;
        break;
    default: facts.failure = "Windows error " + std::to_string(error);
    }
    return facts;
}

} // namespace olk
