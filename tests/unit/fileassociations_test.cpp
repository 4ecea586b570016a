/*
 * Checks what FileAssociations writes under a data directory (the desktop entry, the MIME subclass
 * list and icon files) and when it asks the desktop to rebuild its databases. Each test builds one
 * FileAssociations from a data directory, a config directory, the program path and a list of icon
 * images, registers file types and publishes. RegisterOlkFileTypes needs no Publish call after it,
 * because the tests read its files straight away. The last test runs three starts in a row against
 * the same directories, with tools that log each run, to show that rebuilding depends on whether
 * the written files changed.
 */
#include "platform/fileassociations.h"
#include "shell/filetypes.h"
#include "tests/support/cases.h"
#include "tests/support/faketools.h"
#include "tests/support/linkenvironment.h"
#include "tests/support/wirebytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace olk {
namespace {

// The line of the entry that starts with key, or "" when it has none.
std::string EntryLine(const std::string& entry, const std::string& key)
{
    // Searching for a newline followed by the key only matches at the start of a line, so looking
    // up "Exec=" never lands inside "TryExec=".
    const auto start = entry.find("\n" + key);
    // For "[X]\nExec=a\n", start is 3, the line begins at 4, the next newline is at 10, and the
    // length 10 - 3 - 1 = 6 gives "Exec=a"; on a last line with no newline, npos makes substr take
    // the rest.
    return start == std::string::npos ? "" : entry.substr(start + 1, entry.find('\n', start + 1) - start - 1);
}

// One program path and the exact Exec= and TryExec= lines expected for it; name labels the case.
struct ProgramPath {
    const char* name;
    const char* path;
    const char* exec;
    const char* tryExec;
};

class ExecLineTest : public testing::TestWithParam<ProgramPath> {};

// The file manager must start the very program file, whatever characters its path holds, and
// menus must find that file to keep offering it.
TEST_P(ExecLineTest, QuotesTheProgramSoThePathComesThroughWhole)
{
    test::LinkEnvironment environment;
    const std::string data = environment.Directory() + "/data";
    // An empty icon list, so only the entry itself matters here; the third field of the registered
    // type is an icon index.
    FileAssociations associations(data, environment.Directory() + "/config", GetParam().path, {});
    associations.RegisterFileType({".wrk", "OLK User data", 3});
    associations.Publish();
    const std::string entry = test::ReadText(data + "/applications/olkmixer.desktop");
    EXPECT_EQ(EntryLine(entry, "Exec="), GetParam().exec);
    EXPECT_EQ(EntryLine(entry, "TryExec="), GetParam().tryExec);
}

// In Exec, % is doubled and ", $ and ` get a backslash, and each backslash is then doubled again
// by the entry's string escaping. TryExec only gets the string escaping, and a line break turns
// into the two characters \n in both lines.
INSTANTIATE_TEST_SUITE_P(
    Paths, ExecLineTest,
    testing::Values(
        ProgramPath{"Plain", "/usr/bin/olkmixer", R"(Exec="/usr/bin/olkmixer" %f)", "TryExec=/usr/bin/olkmixer"},
        ProgramPath{"Blanks", "/opt/OLK mixer/olkmixer", R"(Exec="/opt/OLK mixer/olkmixer" %f)",
                    "TryExec=/opt/OLK mixer/olkmixer"},
        ProgramPath{"Percent", "/opt/100%/olkmixer", R"(Exec="/opt/100%%/olkmixer" %f)", "TryExec=/opt/100%/olkmixer"},
        ProgramPath{"Reserved", "/opt/a\"b$c`d/olkmixer", R"(Exec="/opt/a\\"b\\$c\\`d/olkmixer" %f)",
                    "TryExec=/opt/a\"b$c`d/olkmixer"},
        ProgramPath{"Backslash", "/opt/a\\b/olkmixer", R"(Exec="/opt/a\\\\b/olkmixer" %f)",
                    R"(TryExec=/opt/a\\b/olkmixer)"},
        ProgramPath{"LineBreak", "/opt/a\nb/olkmixer", R"(Exec="/opt/a\nb/olkmixer" %f)",
                    R"(TryExec=/opt/a\nb/olkmixer)"}),
    test::CaseName);

// The desktop's own tools read what is written: the entry passes desktop-file-validate, and
// shared-mime-info's database knows a firmware file for text, so text editors stay on offer.
TEST(FileAssociationsTest, TheDesktopsToolsTakeTheEntryAndKnowFirmwareForText)
{
    test::LinkEnvironment environment;
    const std::string data = environment.Directory() + "/data";
    FileAssociations associations(data, environment.Directory() + "/config", "/usr/bin/olkmixer", {});
    RegisterOlkFileTypes(associations);
    // 2>&1 folds the validator's warnings into said, so any complaint fails the empty check as
    // well as the exit status.
    const std::string validate = "desktop-file-validate '" + data + "/applications/olkmixer.desktop' 2>&1";
    std::string said;
    if (FILE* tool = popen(validate.c_str(), "r")) {
        char line[512];
        while (fgets(line, sizeof line, tool))
            said += line;
        EXPECT_EQ(pclose(tool), 0) << said;
    }
    EXPECT_EQ(said, "");
    // Exactly one subclass line is expected, making the firmware type a kind of text/plain.
    EXPECT_EQ(test::ReadText(data + "/mime/subclasses"), "application/x-olk-hex text/plain\n");
}

TEST(FileAssociationsTest, LocationsThatCannotBeWrittenAreLeftSilently)
{
    test::LinkEnvironment environment;
    const std::string plain = environment.Directory() + "/plain";
    // A regular file stands where both directories should be, so every write under it must fail.
    std::ofstream(plain) << "not a directory";
    FileAssociations associations(plain + "/data", plain + "/config", "/usr/bin/olkmixer", {"icon"});
    associations.RegisterFileType({".hex", "OLK Firmware", 2});
    associations.Publish();
    // Publishing must leave that file untouched and must not throw.
    EXPECT_EQ(test::ReadText(plain), "not a directory");
}

TEST(FileAssociationsTest, AnIconIndexWithoutAnImageWritesNoIcon)
{
    test::LinkEnvironment environment;
    const std::string data = environment.Directory() + "/data";
    // One icon image only, so the index 7 used below points past the list.
    FileAssociations associations(data, environment.Directory() + "/config", "/usr/bin/olkmixer", {"main"});
    associations.RegisterFileType({".fxt", "OLK Fixture", 7});
    associations.Publish();
    EXPECT_FALSE(std::filesystem::exists(data + "/icons/hicolor/32x32/mimetypes/application-x-olk-fxt.png"));
    // The image strings are written as the icon files' contents, which is why the application icon
    // reads "main".
    EXPECT_EQ(test::ReadText(data + "/icons/hicolor/96x96/apps/olkmixer.png"), "main");
}

// Every start writes the same files; rebuilding the desktop's databases costs the start far more
// than the writing, so they are rebuilt only when a file changed.
TEST(FileAssociationsTest, TheDatabasesAreRebuiltOnlyWhenAFileChanged)
{
    test::LinkEnvironment environment;
    const std::string ran = environment.Directory() + "/ran";
    // Each tool, found under these names in the tools directory, appends its own name to the ran
    // file, so the file records every rebuild in order.
    const test::FakeTools tools(environment.Directory() + "/tools",
                                {{"update-mime-database", "echo update-mime-database >> '" + ran + "'\n"},
                                 {"update-desktop-database", "echo update-desktop-database >> '" + ran + "'\n"}});
    // Each start builds a fresh FileAssociations with all four images, registers every type and
    // returns the whole log so far.
    const auto start = [&](const char* program) {
        FileAssociations associations(environment.Directory() + "/data", environment.Directory() + "/config", program,
                                      {"main", "fxt", "hex", "wrk"});
        RegisterOlkFileTypes(associations);
        return test::ReadText(ran);
    };
    const std::string first = start("/usr/bin/olkmixer");
    const std::string again = start("/usr/bin/olkmixer");
    // Moving the program changes the Exec= and TryExec= lines, so the written files differ and
    // both databases are rebuilt once more.
    const std::string moved = start("/opt/olkmixer/olkmixer");
    EXPECT_EQ(first, "update-mime-database\nupdate-desktop-database\n");
    EXPECT_EQ(again, first);
    // The second identical start adds nothing to the log, while the moved one repeats the first
    // two lines.
    EXPECT_EQ(moved, first + first);
}

} // namespace
} // namespace olk
