// The user guide is looked for where the package puts it: prefix/share/doc/olkmixer for a
// program in prefix/bin.
#include "shell/userguide.h"
#include "tests/support/cases.h"
#include "tests/support/linkenvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace olk {
namespace {

namespace fs = std::filesystem;

// One prefix layout: what make builds at the guide's place, the program directory to look from,
// and whether FindUserGuide should find the guide.
struct GuideLayout {
    const char* name;
    const char* programDirectory; // below the prefix
    // Makes what the prefix's guide place holds: guide is prefix/share/doc/olkmixer/guide.md.
    std::function<void(const fs::path& guide)> make;
    bool found;
};

class UserGuideTest : public testing::TestWithParam<GuideLayout> {
protected:
    test::LinkEnvironment environment;
};

TEST_P(UserGuideTest, IsFoundOnlyAsAFileInTheDocumentationOfTheProgramsPrefix)
{
    const fs::path prefix = environment.Directory() + "/usr";
    const fs::path guide = prefix / "share/doc/olkmixer/guide.md";
    fs::create_directories(prefix / "bin");
    fs::create_directories(guide.parent_path());
    GetParam().make(guide);

    // UserGuideFile names the guide's place whether or not anything is there, also for a program
    // directory ending in a slash; only FindUserGuide checks that a regular file stands there,
    // reached directly or through links.
    const std::string programDirectory = (prefix / GetParam().programDirectory).string();
    EXPECT_EQ(UserGuideFile(programDirectory), guide.string());
    EXPECT_EQ(FindUserGuide(programDirectory), GetParam().found ? std::optional(guide.string()) : std::nullopt);
}

// Any content will do; the checks only need a regular file at the path.
void WriteGuide(const fs::path& file)
{
    std::ofstream(file) << "# Guide\n";
}

// A directory named guide.md and a link to a missing file both count as not found, just like no
// file at all.
INSTANTIATE_TEST_SUITE_P(
    Layouts, UserGuideTest,
    testing::Values(GuideLayout{"Installed", "bin", WriteGuide, true},
                    GuideLayout{"ProgramDirectoryWithASlash", "bin/", WriteGuide, true},
                    // The build tree reaches the source tree's documentation through a link.
                    GuideLayout{"ThroughALinkedFolder", "bin",
                                [](const fs::path& guide) {
                                    // The olkmixer folder, still empty here, is replaced by a link
                                    // to a sibling folder holding the guide, so the guide path
                                    // resolves only through that link.
                                    const fs::path source = guide.parent_path().parent_path() / "source";
                                    fs::create_directory(source);
                                    WriteGuide(source / "guide.md");
                                    fs::remove(guide.parent_path());
                                    fs::create_directory_symlink(source, guide.parent_path());
                                },
                                true},
                    GuideLayout{"Missing", "bin", [](const fs::path&) {}, false},
                    GuideLayout{"AFolderOfThatName", "bin", [](const fs::path& guide) { fs::create_directory(guide); },
                                false},
                    GuideLayout{"ALinkToNothing", "bin",
                                [](const fs::path& guide) { fs::create_symlink("gone.md", guide); }, false}),
    test::CaseName);

} // namespace
} // namespace olk
