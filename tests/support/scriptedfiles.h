#pragma once
// A file chooser for the tests of the windows: it answers each dialog from a script and records
// what each dialog was asked with.
#include "forms/filechooser.h"

#include <deque>
#include <string>
#include <vector>

namespace olk::test {

class ScriptedFiles : public FileChooser {
public:
    std::string ChooseToOpen(const FileDialogSettings& settings, const std::string& directory) override;
    std::string ChooseToSave(const FileDialogSettings& settings, const std::string& directory) override;

    std::deque<std::string> answers; // an empty name cancels, as does an empty script
    std::vector<FileDialogSettings> asked;
    std::vector<std::string> directories; // the initial directory of each dialog

private:
    std::string Next(const FileDialogSettings& settings, const std::string& directory);
};

} // namespace olk::test
