#include "tests/support/faketools.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace olk::test {

FakeTools::FakeTools(const std::string& directory, const std::map<std::string, std::string>& tools)
    : path_(std::getenv("PATH") ? std::getenv("PATH") : "")
{
    std::filesystem::create_directories(directory);
    for (const auto& [name, script] : tools) {
        const std::string file = directory + "/" + name;
        std::ofstream(file) << "#!/bin/sh\n" << script;
        // Replaces the file's mode with owner read, write and execute, so the shell can run the
        // script by name.
        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    }
    // With the directory first, these scripts are found before any program of the same name.
    setenv("PATH", (directory + ":" + path_).c_str(), 1);
}

FakeTools::~FakeTools()
{
    setenv("PATH", path_.c_str(), 1);
}

} // namespace olk::test
