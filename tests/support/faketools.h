#pragma once
// Programs that the code under test runs by name, replaced for a test: shell scripts in a
// directory of their own, put first on PATH until the object goes.
#include <map>
#include <string>

namespace olk::test {

class FakeTools {
public:
    // tools: program name -> the script that stands in for it (run by /bin/sh).
    FakeTools(const std::string& directory, const std::map<std::string, std::string>& tools);
    ~FakeTools();
    FakeTools(const FakeTools&) = delete;
    FakeTools& operator=(const FakeTools&) = delete;

private:
    std::string path_;
};

} // namespace olk::test
