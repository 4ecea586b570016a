#pragma once
// Files by low-level handle, in binary mode. A handle is a signed 32-bit value, -1 when none.
#include <cstddef>
#include <cstdint>
#include <string>

namespace olk::file {

inline constexpr int kNoHandle = -1;

enum class OpenMode {
    ReadOnly,     // an existing file, for reading
    ReadWrite,    // an existing file, for reading and writing
    CreateNew,    // a new file for reading and writing; fails when the path exists
    CreateAlways, // a file for reading and writing, truncated when it exists
    Append,       // a file for writing at its end, created when missing, never truncated
};

enum class Failure {
    None,
    WriteProtected, // the medium is read-only
    AccessDenied,
    Exists,
    Missing,
    NotRegular, // a directory, device, FIFO or socket where a file was wanted
    Other,
};

// Opens the path; returns the handle, or kNoHandle with the reason in *failure. Only a regular
// file opens: anything else is refused at once, without waiting on it (a FIFO with no writer, a
// device that does not answer).
int Open(const std::string& path, OpenMode mode, Failure* failure = nullptr);

// Reads up to count bytes, fewer only at the end of the file; -1 on an error.
long long Read(int handle, void* buffer, std::size_t count);

// Writes count bytes, fewer only when the medium refuses more (full, removed); -1 on an error
// before the first byte.
long long Write(int handle, const void* buffer, std::size_t count);

bool Seek(int handle, int64_t offset);

// The file's length in bytes, or -1.
int64_t Length(int handle);

// Waits until the file's contents are on the medium; false when the medium refused them.
bool Sync(int handle);

// False when the system reported a failure of a write it had still to complete.
bool Close(int handle);

// What stands at a path a new file is to be put at.
enum class TargetState {
    Missing,     // nothing yet: the new file takes the name
    Replaceable, // a regular file with a write permission bit: it may be replaced
    ReadOnly,    // a regular file that grants nobody write permission: it stays
    NotAFile,    // a directory, device, FIFO, socket, or a link into the process's own handles
};

struct Target {
    TargetState state = TargetState::Missing;
    std::string path; // where the file is put: the end of the symbolic links the path names
};

// Follows the path's symbolic links to the place a file written there would take.
Target InspectTarget(const std::string& path);

// Whether two paths name one file: the same place, or the same file on the same device.
bool SameFile(const std::string& a, const std::string& b);

// Creates a new file for reading and writing in the directory of target, which is put at target
// by Place. Where the file system allows it has no name, so that nothing is left of it however
// the program ends; otherwise its hidden name in *unfinished says what it is. Returns kNoHandle
// with the reason in *failure when it cannot be created.
int CreateBeside(const std::string& target, std::string* unfinished, Failure* failure = nullptr);

// Flushes the file made by CreateBeside to the medium and gives it the target's name, replacing
// the file there when replace is set and failing when one stands there otherwise (also one that
// appears there while the name is given, so a file is never lost to a race); the directory
// is flushed after. The handle stays open on the file, now at target.
bool Place(int handle, const std::string& unfinished, const std::string& target, bool replace);

// Removes the unnamed-or-hidden file of CreateBeside that was never placed, and closes it.
void Abandon(int handle, const std::string& unfinished);

// Whether the character cannot stand in a file name, as a separator or otherwise: '/' on Linux;
// on Windows also the backslash, ':' and the others the system refuses.
bool IsReservedInFileName(char c);

} // namespace olk::file
