/*
 * Builds the guide's path from the program directory and a relative path fixed at build time,
 * checks that a readable regular file is there, and words the message shown when it is not.
 */
#include "shell/userguide.h"

#include <filesystem>
#include <fstream>

namespace olk {

std::string UserGuideFile(const std::string& programDirectory)
{
    // OLK_GUIDE_FROM_PROGRAM: the package's documentation directory relative to its programs.
    const std::filesystem::path file = std::filesystem::path(programDirectory) / OLK_GUIDE_FROM_PROGRAM / "guide.md";
    // lexically_normal folds any '.' and '..' steps without touching the disk, so the path in the
    // message reads plainly.
    return file.lexically_normal().string();
}

std::optional<std::string> FindUserGuide(const std::string& programDirectory)
{
    const std::string file = UserGuideFile(programDirectory);
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error) || !std::ifstream(file))
        return std::nullopt;
    return file;
}

std::string UserGuideMissingText(const std::string& programDirectory)
{
    return "The user guide cannot be found.\nIt belongs in " + UserGuideFile(programDirectory);
}

} // namespace olk
