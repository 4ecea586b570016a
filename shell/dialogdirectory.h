#pragma once
// Where the Open and Save dialogs start. A default directory, when set, is where every one of
// them starts; without one, each starts where the user last chose a file, in this run or an
// earlier one, as the file dialogs of Windows remember it for a program. That place is kept in
// the settings, beside the values of the window.
#include "platform/settingsstore.h"

#include <string>

namespace olk {

inline constexpr const char* kFileDialogsGroup = "FileDialogs";
inline constexpr const char* kLastDirectorySetting = "LastDirectory";
// A path as long as Linux allows, its terminating NUL included.
inline constexpr std::size_t kLastDirectorySettingLimit = 4096;

class DialogDirectory {
public:
    explicit DialogDirectory(SettingsStore& settings) : settings_(settings) {}

    // defaultDirectory when it is not empty; else the directory of the file chosen last while it
    // is still a directory; else empty, which leaves the choice to the system.
    std::string StartIn(const std::string& defaultDirectory) const;

    // Keeps the directory of a file the user chose in a dialog.
    void Remember(const std::string& chosenFile);

private:
    SettingsStore& settings_;
};

} // namespace olk
