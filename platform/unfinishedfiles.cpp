/*
 * Keeps a process-wide set of paths of files still being written. Remembering, forgetting and
 * removing all take the same mutex, so threads may call them at once.
 */
#include "platform/unfinishedfiles.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace olk::file {
namespace {

std::mutex unfinishedMutex;
// The set is a function-local static, built on its first call.
std::set<std::string>& Unfinished()
{
    static std::set<std::string> files;
    return files;
}

} // namespace

void RememberUnfinished(const std::string& path)
{
    const std::lock_guard lock(unfinishedMutex);
    Unfinished().insert(path);
}

void ForgetUnfinished(const std::string& path)
{
    const std::lock_guard lock(unfinishedMutex);
    Unfinished().erase(path);
}

void RemoveUnfinished()
{
    const std::lock_guard lock(unfinishedMutex);
    // A failed removal is not checked; the set is cleared either way, so no path is tried twice.
    for (const std::string& path : Unfinished())
        std::remove(path.c_str());
    Unfinished().clear();
}

} // namespace olk::file
