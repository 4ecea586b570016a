/*
 * Keeps the fixture list's names and the downloaded fixture as the logic changes them, recording
 * each change into the views' log as it happens.
 */
#include "tests/support/recordingfixtures.h"

#include <algorithm>
#include <cctype>

namespace olk::test {

void RecordingFixtures::AddListedName(const std::string& name)
{
    names.push_back(name);
    views_.Record("fixtures.name=" + name);
}

bool RecordingFixtures::ListHasName(const std::string& name) const
{
    return std::any_of(names.begin(), names.end(), [&](const std::string& listed) {
        // Names match regardless of letter case and must be the same length, so Stage matches
        // STAGE but not Stage1.
        return listed.size() == name.size() &&
            std::equal(listed.begin(), listed.end(), name.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
               });
    });
}

void RecordingFixtures::FreeDownloadedFixture()
{
    downloaded.clear();
    views_.Record("fixtures.free");
}

} // namespace olk::test
