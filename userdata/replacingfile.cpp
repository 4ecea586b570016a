/*
 * Writes a new file under a hidden name beside its destination and gives it that name only at
 * Commit. Create inspects the target and refuses protected or unreplaceable paths. For an existing
 * file it stops at Exists, so the caller can ask before calling CreateBeside. CreateNew leaves the
 * name for CommitNamed to choose. Discard, which the destructor also runs, removes the hidden file
 * unless a commit happened.
 */
#include "userdata/replacingfile.h"

namespace olk {

ReplacingFile::ReplacingFile(std::string target, std::string protectedFile)
    : target_(std::move(target)),
      protected_(std::move(protectedFile))
{
}

ReplacingFile::~ReplacingFile()
{
    Discard();
}

std::string ReplacingFile::Refusal(const std::string& path, const std::string& protectedFile)
{
    return RefusalOf(file::InspectTarget(path), path, protectedFile);
}

std::string ReplacingFile::RefusalOf(const file::Target& target, const std::string& path,
                                     const std::string& protectedFile)
{
    // The protected file is checked before the target's state, so it is refused even when it could
    // be replaced; an empty protectedFile skips this check.
    if (!protectedFile.empty() && file::SameFile(path, protectedFile))
        return "it is the file to be restored";
    switch (target.state) {
    case file::TargetState::ReadOnly: return "the file is read-only";
    case file::TargetState::NotAFile: return "not a regular file";
    // A missing target and a replaceable one both pass; Create tells them apart.
    case file::TargetState::Missing:
    case file::TargetState::Replaceable: break;
    }
    return {};
}

ReplacingFile::Opening ReplacingFile::Opened(file::Failure failure) const
{
    // A valid handle means the file was created, whatever the failure holds; otherwise only a
    // write-protected medium is told apart.
    if (handle_ != file::kNoHandle)
        return Opening::Created;
    return failure == file::Failure::WriteProtected ? Opening::WriteProtected : Opening::CannotCreate;
}

ReplacingFile::Opening ReplacingFile::Create()
{
    const file::Target target = file::InspectTarget(target_);
    if (!RefusalOf(target, target_, protected_).empty())
        return Opening::CannotCreate;
    // The target with its links followed, so the new file lands in the linked file's directory;
    // CreateBeside reuses this place.
    place_ = target.path;
    // Nothing is created yet: after asking the user, the caller must call CreateBeside.
    if (target.state == file::TargetState::Replaceable)
        return Opening::Exists;
    file::Failure failure;
    handle_ = file::CreateBeside(place_, &unfinished_, &failure);
    return Opened(failure);
}

ReplacingFile::Opening ReplacingFile::CreateBeside()
{
    // Commit passes this on to Place, allowing the existing file to be overwritten.
    replaces_ = true;
    file::Failure failure;
    handle_ = file::CreateBeside(place_, &unfinished_, &failure);
    return Opened(failure);
}

ReplacingFile::Opening ReplacingFile::CreateNew()
{
    // Only the directory of this path matters here; CommitNamed sets the final name.
    place_ = target_;
    file::Failure failure;
    handle_ = file::CreateBeside(place_, &unfinished_, &failure);
    return Opened(failure);
}

// A name that is taken is given up for the next; any other failure ends the search, since every
// name would fail alike. The count only bounds a directory that fills as fast as names are tried.
bool ReplacingFile::CommitNamed(const std::function<std::string(int number)>& nameFor)
{
    constexpr int kNamesTried = 1000;
    // If nameFor(1) is taken and nameFor(2) is free, the commit at 2 succeeds and Path() names
    // that file.
    for (int number = 1; number <= kNamesTried && !committed_; ++number) {
        place_ = nameFor(number);
        if (Commit())
            return true;
        if (file::InspectTarget(place_).state == file::TargetState::Missing)
            return false;
    }
    return committed_;
}

bool ReplacingFile::Commit()
{
    // A second Commit returns true without placing the file again.
    if (committed_)
        return true;
    committed_ = file::Place(handle_, unfinished_, place_, replaces_);
    // Once the file is placed it has no hidden name left.
    if (committed_)
        unfinished_.clear();
    return committed_;
}

bool ReplacingFile::Close()
{
    const bool closed = file::Close(handle_);
    // The handle is reset whether or not closing succeeded, so a later Discard gets kNoHandle
    // rather than the closed handle.
    handle_ = file::kNoHandle;
    return closed;
}

void ReplacingFile::Discard()
{
    if (committed_)
        file::Close(handle_);
    else
        file::Abandon(handle_, unfinished_);
    handle_ = file::kNoHandle;
    unfinished_.clear();
}

} // namespace olk
