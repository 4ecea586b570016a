#include "platform/portprobe.h"

#include "platform/posix/lockeddevice.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace olk {
namespace {

namespace fs = std::filesystem;

// From a tty's device in sysfs up to the USB device that carries idVendor: the interface above a
// CDC ACM tty, the interface and the device above a usb-serial one.
constexpr int kLevelsUpToUsbDevice = 2;

PortAccess AccessAfter(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENXIO:
    case ENODEV: return PortAccess::Missing;
    case EACCES:
    case EPERM: return PortAccess::Denied;
    case EBUSY:
    case EWOULDBLOCK: return PortAccess::Busy;
    case ENOTTY: return PortAccess::NotATerminal;
    default: return PortAccess::Fails;
    }
}

// The first line of a small file of sysfs or proc, or empty.
std::string FirstLine(const fs::path& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

bool SameDevice(const struct stat& a, const struct stat& b)
{
    if (S_ISCHR(a.st_mode) && S_ISCHR(b.st_mode))
        return a.st_rdev == b.st_rdev;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The entries of a directory, or none. Processes come and go while /proc is read, so a failure
// ends the listing rather than the examination; error tells whether the directory was readable.
std::vector<fs::path> Entries(const fs::path& directory, std::error_code& error)
{
    std::vector<fs::path> entries;
    for (fs::directory_iterator entry(directory, error), end; !error && entry != end; entry.increment(error))
        entries.push_back(entry->path());
    return entries;
}

bool IsProcessId(const std::string& name)
{
    return !name.empty() && name.find_first_not_of("0123456789") == std::string::npos;
}

void ReadUsbIdentity(const fs::path& ttyDevice, PortFacts& facts)
{
    std::error_code error;
    fs::path level = fs::canonical(ttyDevice, error);
    for (int up = 0; !error && up <= kLevelsUpToUsbDevice; ++up, level = level.parent_path()) {
        if (fs::exists(level / "idVendor", error)) {
            facts.usb =
                UsbIdentity{FirstLine(level / "idVendor"), FirstLine(level / "idProduct"), FirstLine(level / "serial")};
            return;
        }
    }
}

void ReadGroup(const std::string& path, PortFacts& facts)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return;
    const struct group* entry = ::getgrgid(status.st_gid);
    facts.group = entry ? entry->gr_name : std::to_string(status.st_gid);
    facts.groupMayOpen = (status.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
}

PortHolder HolderOf(const fs::path& process)
{
    return {std::strtol(process.filename().c_str(), nullptr, 10), FirstLine(process / "comm")};
}

// Whether a line of /proc/locks is a granted flock on the file: "1: FLOCK ADVISORY WRITE 4242
// 00:18:3 0 EOF", the file given as its file system's major and minor in hex and its inode; a
// waiter's line has "->" after the number.
bool LocksFile(const std::string& line, const struct stat& file, std::string* pid)
{
    std::istringstream fields(line);
    std::string number, kind, mode, access, where;
    if (!(fields >> number >> kind >> mode >> access >> *pid >> where) || kind != "FLOCK")
        return false;
    unsigned systemMajor = 0, systemMinor = 0;
    unsigned long long inode = 0;
    return std::sscanf(where.c_str(), "%x:%x:%llu", &systemMajor, &systemMinor, &inode) == 3 &&
        systemMajor == major(file.st_dev) && systemMinor == minor(file.st_dev) && inode == file.st_ino;
}

// The lock table names the process that took the lock, whoever runs it: every user may read it.
void FindLockers(const std::string& root, const struct stat& file, PortFacts& facts)
{
    std::ifstream locks(root + "/proc/locks");
    std::string pid;
    for (std::string line; std::getline(locks, line);)
        if (LocksFile(line, file, &pid) && IsProcessId(pid))
            facts.holders.push_back(HolderOf(fs::path(root + "/proc") / pid));
}

// A device kept exclusive without a lock is held by one of the processes that have it open; only
// those this user may look into can be named.
void FindOpeners(const std::string& root, const struct stat& file, PortFacts& facts)
{
    const std::string self = std::to_string(::getpid());
    std::error_code error;
    for (const auto& process : Entries(root + "/proc", error)) {
        const std::string pid = process.filename().string();
        if (!IsProcessId(pid) || pid == self)
            continue;
        std::error_code hidden;
        for (const auto& descriptor : Entries(process / "fd", hidden)) {
            struct stat held {};
            if (::stat(descriptor.c_str(), &held) == 0 && SameDevice(held, file)) {
                facts.holders.push_back(HolderOf(process));
                break;
            }
        }
        if (hidden == std::errc::permission_denied)
            facts.holdersHidden = true;
    }
}

void FindHolders(const std::string& root, const std::string& path, PortFacts& facts)
{
    struct stat file {};
    if (::stat(path.c_str(), &file) != 0)
        return;
    FindLockers(root, file, facts);
    if (facts.holders.empty())
        FindOpeners(root, file, facts);
}

} // namespace

PortFacts PortProbe::Examine(const std::string& path) const
{
    PortFacts facts;
    std::error_code unresolved;
    const fs::path device = fs::canonical(path, unresolved);
    facts.device = unresolved ? path : device.string();

    const int fd = OpenLockedDevice(path);
    const int why = errno;
    facts.access = fd >= 0 ? PortAccess::Opens : AccessAfter(why);
    if (fd >= 0)
        ::close(fd);
    if (facts.access == PortAccess::Fails)
        facts.failure = std::strerror(why);

    if (!unresolved) {
        const fs::path tty = fs::path(root_ + "/sys/class/tty") / device.filename() / "device";
        std::error_code noDriver;
        facts.driver = fs::read_symlink(tty / "driver", noDriver).filename().string();
        ReadUsbIdentity(tty, facts);
    }
    std::error_code noUdev;
    for (const auto& link : Entries(root_ + "/dev/serial/by-id", noUdev)) {
        std::error_code unknown;
        if (fs::equivalent(link, path, unknown))
            facts.byId = link.string();
    }
    if (facts.access == PortAccess::Busy)
        FindHolders(root_, path, facts);
    if (facts.access == PortAccess::Denied)
        ReadGroup(path, facts);
    return facts;
}

} // namespace olk
