#pragma once
// A file the program writes for the user, which never costs an existing file its contents: the
// new file is written beside its final name, flushed to the medium and given that name only
// once it is complete, so that any end of the program leaves the old file or the new one. Only a
// regular file that grants a write permission is ever replaced, and a symbolic link is followed
// to the file it names, which is replaced in its own directory.
#include "platform/filehandle.h"

#include <functional>
#include <string>

namespace olk {

class ReplacingFile {
public:
    enum class Opening {
        Created,        // open for writing
        Exists,         // the target exists: ask before replacing it
        WriteProtected, // the medium is read-only
        CannotCreate,   // any other failure, or a target that may not be replaced
    };

    // protectedFile: a file that must not be replaced by this one (the file a restore reads).
    explicit ReplacingFile(std::string target, std::string protectedFile = {});
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // A new file for the target, or the reason there is none.
    Opening Create();
    // After the user agreed to replace the existing target: a new file beside it.
    Opening CreateBeside();

    // A new file for the target's directory that never replaces one: it takes its name only at
    // CommitNamed, which chooses it then. The target names no file; it only says where.
    Opening CreateNew();

    int Handle() const { return handle_; }

    // Puts the new file, flushed to the medium, in the target's place; false when that failed.
    // The handle stays open on it.
    bool Commit();
    // For CreateNew: puts the file, flushed to the medium, at the first of nameFor(1),
    // nameFor(2) … that no file holds, even one that takes that name at the same moment; false
    // when that failed. Path() then names the file.
    bool CommitNamed(const std::function<std::string(int number)>& nameFor);
    // Where the file is, or will be once committed.
    const std::string& Path() const { return place_; }
    // Closes the file; false when the system reports a write it could not complete.
    bool Close();
    // Closes and removes what was written unless it was committed; the target stays as it was.
    void Discard();

    // Why a file may not be put at path, in a few words for the command line; empty when it
    // may (it may still fail for reasons only the attempt tells).
    static std::string Refusal(const std::string& path, const std::string& protectedFile = {});

private:
    // The same, for a target already inspected.
    static std::string RefusalOf(const file::Target& target, const std::string& path, const std::string& protectedFile);
    Opening Opened(file::Failure failure) const;

    std::string target_;
    std::string protected_;
    std::string place_;      // where the file goes: the target with its links followed
    std::string unfinished_; // the hidden name of the new file while it has one
    bool replaces_ = false;
    bool committed_ = false;
    int handle_ = file::kNoHandle;
};

} // namespace olk
