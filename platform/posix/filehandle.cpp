#include "platform/filehandle.h"

#include "platform/unfinishedfiles.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace olk::file {
namespace {

constexpr mode_t kReadWritePermission = 0666; // narrowed by the user's umask

int Flags(OpenMode mode)
{
    switch (mode) {
    case OpenMode::ReadOnly: return O_RDONLY;
    case OpenMode::ReadWrite: return O_RDWR;
    case OpenMode::CreateNew: return O_RDWR | O_CREAT | O_EXCL;
    case OpenMode::CreateAlways: return O_RDWR | O_CREAT | O_TRUNC;
    case OpenMode::Append: return O_WRONLY | O_CREAT | O_APPEND;
    }
    return O_RDONLY;
}

Failure FailureOf(int error)
{
    switch (error) {
    case EROFS: return Failure::WriteProtected;
    case EACCES:
    case EPERM: return Failure::AccessDenied;
    case EEXIST: return Failure::Exists;
    case ENOENT: return Failure::Missing;
    default: return Failure::Other;
    }
}

// A file that grants nobody write permission is a read-only file to the user, even for root,
// whom the system lets write it anyway: updating it in place must be refused as it would be on a
// read-only file elsewhere.
bool GrantsNoWrite(int handle)
{
    struct stat status {};
    return ::fstat(handle, &status) == 0 && (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

bool IsRegularFile(int handle)
{
    struct stat status {};
    return ::fstat(handle, &status) == 0 && S_ISREG(status.st_mode);
}

// Opened without waiting, so that a FIFO or a device never holds the caller up; a regular file,
// the only kind kept, is then read and written as usual.
bool MakeBlocking(int handle)
{
    const int flags = ::fcntl(handle, F_GETFL);
    return flags >= 0 && ::fcntl(handle, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

} // namespace

int Open(const std::string& path, OpenMode mode, Failure* failure)
{
    int handle;
    do
        handle = ::open(path.c_str(), Flags(mode) | O_CLOEXEC | O_NONBLOCK, kReadWritePermission);
    while (handle < 0 && errno == EINTR);
    Failure reason = handle < 0 ? FailureOf(errno) : Failure::None;
    if (handle >= 0 && !IsRegularFile(handle))
        reason = Failure::NotRegular;
    else if (handle >= 0 && (mode == OpenMode::ReadWrite || mode == OpenMode::Append) && GrantsNoWrite(handle))
        reason = Failure::AccessDenied;
    if (handle >= 0 && (reason != Failure::None || !MakeBlocking(handle))) {
        ::close(handle);
        handle = -1;
    }
    if (failure)
        *failure = reason;
    return handle < 0 ? kNoHandle : handle;
}

long long Read(int handle, void* buffer, std::size_t count)
{
    auto* bytes = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::read(handle, bytes + done, count - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return done > 0 ? static_cast<long long>(done) : -1;
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<long long>(done);
}

long long Write(int handle, const void* buffer, std::size_t count)
{
    const auto* bytes = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t put = ::write(handle, bytes + done, count - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return done > 0 ? static_cast<long long>(done) : -1;
        done += static_cast<std::size_t>(put);
    }
    return static_cast<long long>(done);
}

bool Seek(int handle, int64_t offset)
{
    return ::lseek(handle, static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
}

int64_t Length(int handle)
{
    struct stat status {};
    if (::fstat(handle, &status) != 0)
        return -1;
    return static_cast<int64_t>(status.st_size);
}

bool Sync(int handle)
{
    int done;
    do
        done = ::fsync(handle);
    while (done != 0 && errno == EINTR);
    return done == 0;
}

// A close interrupted by a signal has released the handle all the same, and must not be repeated.
bool Close(int handle)
{
    if (handle == kNoHandle)
        return true;
    return ::close(handle) == 0 || errno == EINTR;
}

namespace {

// A symbolic link is followed at most this many times; a longer chain counts as a loop.
constexpr int kLinkHops = 40;
// Room left in a file name for the hidden name's own part, within the usual 255 bytes.
constexpr std::size_t kHiddenBaseLimit = 200;

std::string DirectoryOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A link in /proc (or /dev/fd, which leads there) names a handle of the process that opens it,
// such as its standard output: never a file to replace.
bool IsProcessHandleDirectory(const std::string& directory)
{
    struct statfs system {};
    return ::statfs(directory.c_str(), &system) == 0 && system.f_type == PROC_SUPER_MAGIC;
}

std::string LinkTarget(const std::string& link)
{
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(link.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size())
        return {};
    target.resize(static_cast<std::size_t>(length));
    return target.front() == '/' ? target : DirectoryOf(link) + "/" + target;
}

// The directory and name of a path with the directory's own links resolved, so that two
// spellings of one place compare equal; the path as it is when its directory does not exist.
std::string PlaceOf(const std::string& path)
{
    char* directory = ::realpath(DirectoryOf(path).c_str(), nullptr);
    if (!directory)
        return path;
    std::string place = std::string(directory) + "/" + BaseNameOf(path);
    std::free(directory);
    return place;
}

// A fresh hidden name beside the target that says what the file is; each call gives another.
std::string HiddenNameBeside(const std::string& target, const char* what)
{
    static std::atomic<unsigned> made{0};
    std::string base = BaseNameOf(target);
    if (base.size() > kHiddenBaseLimit)
        base.resize(kHiddenBaseLimit);
    return DirectoryOf(target) + "/." + base + ".olkmixer-" + what + "-" + std::to_string(::getpid()) + "-" +
        std::to_string(made++);
}

// Gives a file opened with O_TMPFILE a name. Through /proc the link needs no privilege; the
// handle itself is accepted only from a process that may search any directory.
bool LinkUnnamed(int handle, const std::string& path)
{
    const std::string self = "/proc/self/fd/" + std::to_string(handle);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    return errno != EEXIST && ::linkat(handle, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0;
}

// Tries fresh hidden names until one is free: make(name) is true once it took one, and leaves
// errno at EEXIST when the name was taken.
std::string TakeHiddenName(const std::string& target, const char* what,
                           const std::function<bool(const std::string&)>& make)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string hidden = HiddenNameBeside(target, what);
        if (make(hidden))
            return hidden;
        if (errno != EEXIST)
            break;
    }
    return {};
}

// A hidden name for an unnamed file, just before it is renamed over the file it replaces.
std::string LinkUnnamedHidden(int handle, const std::string& target)
{
    return TakeHiddenName(target, "new", [handle](const std::string& name) { return LinkUnnamed(handle, name); });
}

// Gives the file at from the name to, failing when a file already stands there, also one that
// appears there at the same moment. A file system without the kernel's no-replace rename (an old
// kernel, some network shares) gets a hard link, which fails on an existing name too, and loses
// the old name after it.
bool RenameWithoutReplacing(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    return ::link(from.c_str(), to.c_str()) == 0 && ::unlink(from.c_str()) == 0;
}

// A named file for a file system without unnamed ones (FAT on a memory stick, some network
// shares); its permissions are those of any new file.
int CreateHidden(const std::string& target, std::string* unfinished)
{
    int handle = -1;
    *unfinished = TakeHiddenName(target, "unfinished", [&handle](const std::string& name) {
        handle = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, kReadWritePermission);
        return handle >= 0;
    });
    if (handle >= 0)
        RememberUnfinished(*unfinished);
    return handle;
}

// A directory's entries reach the medium only when the directory itself is flushed; a file
// system that cannot flush a directory says so with EINVAL and keeps its entries anyway.
bool SyncDirectory(const std::string& directory)
{
    const int handle = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return false;
    const bool synced = Sync(handle) || errno == EINVAL;
    ::close(handle);
    return synced;
}

// The replacement takes the old file's permissions and, where the system lets it, its owner.
void TakeOverAttributes(int handle, const std::string& target)
{
    struct stat old {};
    if (::stat(target.c_str(), &old) != 0)
        return;
    ::fchmod(handle, old.st_mode & 07777);
    // Only an administrator may hand a file to another user; anyone else keeps the new file.
    if (::fchown(handle, old.st_uid, old.st_gid) != 0)
        return;
}

} // namespace

Target InspectTarget(const std::string& path)
{
    std::string current = path;
    for (int hop = 0; hop < kLinkHops; ++hop) {
        if (IsProcessHandleDirectory(DirectoryOf(current)))
            return {TargetState::NotAFile, current};
        struct stat status {};
        // Nothing to be seen there: whether a file can be made is for the creation to tell.
        if (::lstat(current.c_str(), &status) != 0)
            return {TargetState::Missing, current};
        if (S_ISREG(status.st_mode)) {
            const bool grantsNoWrite = (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
            return {grantsNoWrite ? TargetState::ReadOnly : TargetState::Replaceable, current};
        }
        if (!S_ISLNK(status.st_mode))
            return {TargetState::NotAFile, current};
        current = LinkTarget(current);
        if (current.empty())
            return {TargetState::NotAFile, path};
    }
    return {TargetState::NotAFile, current};
}

bool SameFile(const std::string& a, const std::string& b)
{
    const std::string first = PlaceOf(InspectTarget(a).path);
    const std::string second = PlaceOf(InspectTarget(b).path);
    if (first == second)
        return true;
    struct stat one {
    }, other{};
    return ::stat(first.c_str(), &one) == 0 && ::stat(second.c_str(), &other) == 0 && one.st_dev == other.st_dev &&
        one.st_ino == other.st_ino;
}

int CreateBeside(const std::string& target, std::string* unfinished, Failure* failure)
{
    unfinished->clear();
    int handle = ::open(DirectoryOf(target).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, kReadWritePermission);
    if (handle < 0 && errno != EROFS && errno != EACCES && errno != ENOENT && errno != ENOTDIR)
        handle = CreateHidden(target, unfinished);
    if (failure)
        *failure = handle < 0 ? FailureOf(errno) : Failure::None;
    return handle < 0 ? kNoHandle : handle;
}

bool Place(int handle, const std::string& unfinished, const std::string& target, bool replace)
{
    if (replace)
        TakeOverAttributes(handle, target);
    if (!Sync(handle))
        return false;
    if (unfinished.empty() && !replace)
        return LinkUnnamed(handle, target) && SyncDirectory(DirectoryOf(target));
    const std::string named = unfinished.empty() ? LinkUnnamedHidden(handle, target) : unfinished;
    const bool placed = !named.empty() &&
        (replace ? ::rename(named.c_str(), target.c_str()) == 0 : RenameWithoutReplacing(named, target));
    if (!placed && unfinished.empty() && !named.empty())
        ::unlink(named.c_str());
    if (placed && !unfinished.empty())
        ForgetUnfinished(unfinished);
    return placed && SyncDirectory(DirectoryOf(target));
}

void Abandon(int handle, const std::string& unfinished)
{
    Close(handle);
    if (unfinished.empty())
        return;
    ::unlink(unfinished.c_str());
    ForgetUnfinished(unfinished);
}

bool IsReservedInFileName(char c)
{
    return c == '/' || c == '\0';
}

} // namespace olk::file
