#include "platform/wholefile.h"

#include "platform/filehandle.h"

#include <cerrno>
#include <sys/stat.h>

namespace olk {

bool MakeParentDirectories(const std::string& path)
{
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string directory = path.substr(0, slash);
        if (::mkdir(directory.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

// A file the user has made read-only, or put something else than a file in place of, stays.
// A symbolic link (a configuration kept elsewhere) is followed and stays a link.
bool WriteWholeFile(const std::string& path, const std::string& bytes)
{
    if (!MakeParentDirectories(path))
        return false;
    const file::Target target = file::InspectTarget(path);
    if (target.state == file::TargetState::ReadOnly || target.state == file::TargetState::NotAFile)
        return false;
    std::string unfinished;
    const int handle = file::CreateBeside(target.path, &unfinished);
    if (handle == file::kNoHandle)
        return false;
    if (file::Write(handle, bytes.data(), bytes.size()) != static_cast<long long>(bytes.size()) ||
        !file::Place(handle, unfinished, target.path, target.state == file::TargetState::Replaceable)) {
        file::Abandon(handle, unfinished);
        return false;
    }
    return file::Close(handle);
}

} // namespace olk
