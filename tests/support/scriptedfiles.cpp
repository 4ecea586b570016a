/*
 * Answers open and save dialogs alike from a queue of scripted answers, remembering what each call
 * asked for.
 */
#include "tests/support/scriptedfiles.h"

namespace olk::test {

std::string ScriptedFiles::ChooseToOpen(const FileDialogSettings& settings, const std::string& directory)
{
    return Next(settings, directory);
}

std::string ScriptedFiles::ChooseToSave(const FileDialogSettings& settings, const std::string& directory)
{
    return Next(settings, directory);
}

std::string ScriptedFiles::Next(const FileDialogSettings& settings, const std::string& directory)
{
    // Settings and directory are recorded before answering, so a test can check the questions even
    // after the answers run out and an empty path is returned.
    asked.push_back(settings);
    directories.push_back(directory);
    if (answers.empty())
        return {};
    std::string answer = answers.front();
    answers.pop_front();
    return answer;
}

} // namespace olk::test
