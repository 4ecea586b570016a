/*
 * Implements the program's file handles on Windows: files are opened with CreateFileA and handed
 * to the C runtime, whose small integer descriptors are what callers hold, and each operation
 * turns one back into the system handle. Reads and writes loop in chunks until the count is done,
 * the file ends or an error stops them. A file written whole goes through CreateBeside, Write and
 * Place, or Abandon on failure; between creation and placing or abandoning, its temporary name
 * stays in the unfinished set, so an abnormal end can still remove it.
 */
#include "platform/filehandle.h"

#include "platform/unfinishedfiles.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace olk::file {
namespace {

// A single ReadFile or WriteFile moves at most this much, well inside a DWORD.
constexpr std::size_t kLargestCall = 1u << 30;

// The access rights and creation rule CreateFileA gets for one OpenMode.
struct Disposition {
    DWORD access;
    DWORD creation;
};

Disposition DispositionOf(OpenMode mode)
{
    switch (mode) {
    case OpenMode::ReadOnly: return {GENERIC_READ, OPEN_EXISTING};
    case OpenMode::ReadWrite: return {GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING};
    case OpenMode::CreateNew: return {GENERIC_READ | GENERIC_WRITE, CREATE_NEW};
    case OpenMode::CreateAlways: return {GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS};
    // FILE_APPEND_DATA alone makes every write land at the end of the file, and OPEN_ALWAYS
    // creates the file when it is missing.
    case OpenMode::Append: return {FILE_APPEND_DATA, OPEN_ALWAYS};
    }
    // Reached only for a value outside the enum; it falls back to opening for reading.
    return {GENERIC_READ, OPEN_EXISTING};
}

// A sharing violation counts as access denied, and any code not listed is Other.
Failure FailureOf(DWORD error)
{
    switch (error) {
    case ERROR_WRITE_PROTECT: return Failure::WriteProtected;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: return Failure::AccessDenied;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return Failure::Exists;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return Failure::Missing;
    default: return Failure::Other;
    }
}

// failure may be null, and then the reason is dropped.
void Report(Failure* failure, Failure reason)
{
    if (failure)
        *failure = reason;
}

// The system's handle behind one of ours: the C runtime keeps the table, so our handles stay
// small non-negative numbers as on every platform.
HANDLE SystemHandle(int handle)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(handle));
}

// When the C runtime cannot take the handle it does not own it, so it is closed here rather than
// leaked.
int Adopt(HANDLE system)
{
    const int handle = _open_osfhandle(reinterpret_cast<intptr_t>(system), _O_BINARY);
    if (handle < 0)
        CloseHandle(system);
    return handle < 0 ? kNoHandle : handle;
}

// Others may read the file meanwhile; and it may be renamed while open, as a backup is put in
// place before its description is written through the same handle.
int OpenSystem(const std::string& path, Disposition disposition, Failure* failure)
{
    // Without FILE_SHARE_WRITE, a second opener asking to write gets a sharing violation, which
    // FailureOf reports as AccessDenied.
    const HANDLE system = CreateFileA(path.c_str(), disposition.access, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                      disposition.creation, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (system == INVALID_HANDLE_VALUE) {
        Report(failure, FailureOf(GetLastError()));
        return kNoHandle;
    }
    const int handle = Adopt(system);
    // Adopt has already closed the system handle and leaves no Win32 error to map, so the failure
    // is Other.
    Report(failure, handle == kNoHandle ? Failure::Other : Failure::None);
    return handle;
}

std::string DirectoryOf(const std::string& path)
{
    // The directory keeps its trailing separator, and a colon counts too: "C:\\a\\b.conf" gives
    // "C:\\a\\", "C:b" gives "C:", "b" gives ".".
    const auto separator = path.find_last_of("/\\:");
    return separator == std::string::npos ? "." : path.substr(0, separator + 1);
}

} // namespace

// Only a file on a disk is a file here: a console, a pipe or a device opened by name is refused.
int Open(const std::string& path, OpenMode mode, Failure* failure)
{
    const int handle = OpenSystem(path, DispositionOf(mode), failure);
    // A device name such as COM1 opens like a file, so only the type of the open handle tells them
    // apart; _close also closes the system handle.
    if (handle != kNoHandle && GetFileType(SystemHandle(handle)) != FILE_TYPE_DISK) {
        _close(handle);
        Report(failure, Failure::NotRegular);
        return kNoHandle;
    }
    return handle;
}

long long Read(int handle, void* buffer, std::size_t count)
{
    auto* bytes = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        DWORD got = 0;
        // Each call asks for at most kLargestCall: 1.5 GiB is read as 1 GiB, then 0.5 GiB.
        const DWORD ask = static_cast<DWORD>(std::min(count - done, kLargestCall));
        if (!ReadFile(SystemHandle(handle), bytes + done, ask, &got, nullptr))
            return done > 0 ? static_cast<long long>(done) : -1;
        // Zero bytes means end of file, so the result may fall short of count.
        if (got == 0)
            break;
        done += got;
    }
    return static_cast<long long>(done);
}

long long Write(int handle, const void* buffer, std::size_t count)
{
    const auto* bytes = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        DWORD put = 0;
        const DWORD ask = static_cast<DWORD>(std::min(count - done, kLargestCall));
        // A call that moves no byte is taken as failure, which also keeps the loop from spinning.
        if (!WriteFile(SystemHandle(handle), bytes + done, ask, &put, nullptr) || put == 0)
            return done > 0 ? static_cast<long long>(done) : -1;
        done += put;
    }
    return static_cast<long long>(done);
}

bool Seek(int handle, int64_t offset)
{
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    // offset is counted from the start of the file.
    return SetFilePointerEx(SystemHandle(handle), distance, nullptr, FILE_BEGIN) != 0;
}

int64_t Length(int handle)
{
    LARGE_INTEGER size;
    if (!GetFileSizeEx(SystemHandle(handle), &size))
        return -1;
    return size.QuadPart;
}

bool Sync(int handle)
{
    return FlushFileBuffers(SystemHandle(handle)) != 0;
}

bool Close(int handle)
{
    // Closing kNoHandle succeeds without doing anything, so a handle whose open failed may be
    // closed unchecked.
    return handle == kNoHandle || _close(handle) == 0;
}

Target InspectTarget(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // Any failure to read the attributes reports Missing, not only an absent file.
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return {TargetState::Missing, path};
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))
        return {TargetState::NotAFile, path};
    // A name such as CON or COM1 leads to a device wherever it stands.
    const int handle = OpenSystem(path, {0, OPEN_EXISTING}, nullptr);
    // An open asking for no access rights is enough to learn the type.
    const bool onDisk = handle != kNoHandle && GetFileType(SystemHandle(handle)) == FILE_TYPE_DISK;
    Close(handle);
    if (!onDisk)
        return {TargetState::NotAFile, path};
    // Only the read-only attribute decides; a file refused to the user for other reasons still
    // counts as Replaceable.
    return {attributes & FILE_ATTRIBUTE_READONLY ? TargetState::ReadOnly : TargetState::Replaceable, path};
}

bool SameFile(const std::string& a, const std::string& b)
{
    char first[MAX_PATH], second[MAX_PATH];
    // Full path names that match, ignoring case, settle it without opening either file.
    if (GetFullPathNameA(a.c_str(), MAX_PATH, first, nullptr) != 0 &&
        GetFullPathNameA(b.c_str(), MAX_PATH, second, nullptr) != 0 && lstrcmpiA(first, second) == 0)
        return true;
    // Otherwise the names are one file when volume serial and file index agree, which also catches
    // hard links; a name that cannot be opened makes the answer false.
    const int one = OpenSystem(a, {0, OPEN_EXISTING}, nullptr);
    const int other = OpenSystem(b, {0, OPEN_EXISTING}, nullptr);
    BY_HANDLE_FILE_INFORMATION oneInfo{}, otherInfo{};
    const bool same = one != kNoHandle && other != kNoHandle &&
        GetFileInformationByHandle(SystemHandle(one), &oneInfo) &&
        GetFileInformationByHandle(SystemHandle(other), &otherInfo) &&
        oneInfo.dwVolumeSerialNumber == otherInfo.dwVolumeSerialNumber &&
        oneInfo.nFileIndexHigh == otherInfo.nFileIndexHigh && oneInfo.nFileIndexLow == otherInfo.nFileIndexLow;
    Close(one);
    Close(other);
    return same;
}

int CreateBeside(const std::string& target, std::string* unfinished, Failure* failure)
{
    // Cleared first, so unfinished is empty on every failing path.
    unfinished->clear();
    const std::string directory = DirectoryOf(target);
    // Receives the generated path; GetTempFileNameA needs a directory shorter than MAX_PATH - 14,
    // so longer ones are refused before the call, and unique 0 has it pick the name and create the
    // file.
    char name[MAX_PATH];
    // GetTempFileNameA makes the file, so the name is ours; it is then opened for writing.
    if (directory.size() >= MAX_PATH - 14 || GetTempFileNameA(directory.c_str(), "olk", 0, name) == 0) {
        Report(failure, FailureOf(GetLastError()));
        return kNoHandle;
    }
    // Opens the file just created; when that fails, the empty file is deleted so nothing stays
    // behind.
    const int handle = OpenSystem(name, {GENERIC_READ | GENERIC_WRITE, TRUNCATE_EXISTING}, failure);
    if (handle == kNoHandle) {
        DeleteFileA(name);
        return kNoHandle;
    }
    *unfinished = name;
    // Remembered only once its handle is open, until Place or Abandon forgets it.
    RememberUnfinished(name);
    return handle;
}

bool Place(int handle, const std::string& unfinished, const std::string& target, bool replace)
{
    // MOVEFILE_WRITE_THROUGH returns only once the move is on disk; without replace, an existing
    // target makes the move fail.
    const DWORD how = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
    // Contents are flushed before the rename, which works on the open handle because it shares
    // delete access. On failure the name stays remembered, for Abandon to remove; the caller
    // closes the handle afterwards.
    if (!Sync(handle) || MoveFileExA(unfinished.c_str(), target.c_str(), how) == 0)
        return false;
    ForgetUnfinished(unfinished);
    return true;
}

void Abandon(int handle, const std::string& unfinished)
{
    // The handle is closed before the delete, and the name is forgotten whether or not the delete
    // succeeds.
    Close(handle);
    DeleteFileA(unfinished.c_str());
    ForgetUnfinished(unfinished);
}

bool IsReservedInFileName(char c)
{
    // Control characters below 0x20 and the nine characters in the list are reserved.
    return static_cast<unsigned char>(c) < 0x20 || std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos;
}

} // namespace olk::file
