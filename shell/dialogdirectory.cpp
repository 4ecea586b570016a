#include "shell/dialogdirectory.h"

#include <filesystem>

namespace olk {

std::string DialogDirectory::StartIn(const std::string& defaultDirectory) const
{
    if (!defaultDirectory.empty())
        return defaultDirectory;
    const auto last = settings_.Read(kFileDialogsGroup, kLastDirectorySetting, kLastDirectorySettingLimit);
    std::error_code error;
    // A directory removed since, or on a medium no longer there, leaves the choice to the system.
    if (!last || !std::filesystem::is_directory(*last, error))
        return {};
    return *last;
}

void DialogDirectory::Remember(const std::string& chosenFile)
{
    const std::string directory = std::filesystem::path(chosenFile).parent_path().string();
    if (!directory.empty())
        settings_.Write(kFileDialogsGroup, kLastDirectorySetting, directory);
}

} // namespace olk
