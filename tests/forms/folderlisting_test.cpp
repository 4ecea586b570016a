// What the drive, directory and file lists show, without a toolkit or a file system: the names a
// directory holds go in, the entries come out.
#include "forms/folderlisting.h"

#include "tests/support/cases.h"

#include <gtest/gtest.h>

namespace olk::folderlisting {
namespace {

using test::PrintTo;
using Names = std::vector<std::string>;

// One MatchesMask check: a file name, a mask of patterns separated by semicolons, whether the mask
// should accept the name, and a case name that test::CaseName turns into the test's name.
struct MaskCase {
    const char* name;
    const char* file;
    const char* mask;
    bool matches;
};

class MaskTest : public testing::TestWithParam<MaskCase> {};

TEST_P(MaskTest, Matches)
{
    // MatchesMask is called directly on the single name; nothing is listed or sorted here.
    EXPECT_EQ(MatchesMask(GetParam().file, GetParam().mask), GetParam().matches);
}

// The cases fix the rules. Letter case is ignored on both sides. Any one pattern of the mask is
// enough. A star must give back characters when its longest reach leaves the rest of the pattern
// unmatched, as a.b.wrk against *.b*.WRK shows. A question mark takes exactly one character. *.*
// also takes a name with no dot. A mask that is empty or holds only separators matches nothing.
INSTANTIATE_TEST_SUITE_P(Masks, MaskTest,
                         testing::Values(MaskCase{"ExtensionInItsOwnCase", "SHOW.WRK", "*.WRK", true},
                                         MaskCase{"ExtensionInLowerCase", "show.wrk", "*.WRK", true},
                                         MaskCase{"ExtensionInMixedCase", "Show.Fxt", "*.WRK;*.FXT", true},
                                         MaskCase{"AnotherExtension", "show.txt", "*.WRK;*.FXT", false},
                                         MaskCase{"ExtensionFollowedByMore", "show.wrk.bak", "*.WRK", false},
                                         MaskCase{"ExtensionAloneAsTheName", ".WRK", "*.WRK", true},
                                         MaskCase{"StarDotStarTakesANameWithoutDot", "README", "*.*", true},
                                         MaskCase{"StarDotStarAmongOthers", "README", "*.WRK;*.*", true},
                                         MaskCase{"QuestionMarkIsOneCharacter", "A1.WRK", "A?.WRK", true},
                                         MaskCase{"QuestionMarkIsNotTwo", "A12.WRK", "A?.WRK", false},
                                         MaskCase{"StarBacktracks", "a.b.wrk", "*.b*.WRK", true},
                                         MaskCase{"EmptyPatternsMatchNothing", "show.wrk", ";;", false},
                                         MaskCase{"EmptyMaskMatchesNothing", "show.wrk", "", false}),
                         test::CaseName);

// Only the accepted names remain, sorted with letter case ignored. Names that differ only in case,
// B.WRK and b.wrk, keep the upper-case one first, although b.wrk came first in the input.
TEST(FolderListing, FilesAreTheMatchingOnesByNameInAnyCase)
{
    EXPECT_EQ(MatchingFiles({"b.wrk", "notes.txt", "A.FXT", "a.wrk", "C.WRK", "B.WRK"}, "*.WRK;*.FXT"),
              (Names{"A.FXT", "a.wrk", "B.WRK", "b.wrk", "C.WRK"}));
}

// A directory, the separator its paths use and the names of the subdirectories it holds, with the
// entries FolderEntries should give for them.
struct EntriesCase {
    const char* name;
    const char* directory;
    char separator;
    Names subdirectories;
    // caption, path, depth, open
    std::vector<std::tuple<std::string, std::string, int, bool>> entries;
};

class EntriesTest : public testing::TestWithParam<EntriesCase> {};

TEST_P(EntriesTest, ChainThenSubdirectories)
{
    // Each entry is flattened into a tuple so the whole list compares in one expectation and a
    // mismatch prints every field.
    std::vector<std::tuple<std::string, std::string, int, bool>> entries;
    for (const FolderEntry& entry :
         FolderEntries(GetParam().directory, GetParam().subdirectories, GetParam().separator))
        entries.emplace_back(entry.caption, entry.path, entry.depth, entry.open);
    EXPECT_EQ(entries, GetParam().entries);
}

// The chain runs from the root, whose caption is the root itself, through each component of the
// directory. Each chain entry is open, one level deeper than the last, and its path is the
// parent's path joined by the separator, with no doubled separator after / or C:\. The
// subdirectories follow one level below, closed and sorted with letter case ignored, so Home goes
// before usr.
INSTANTIATE_TEST_SUITE_P(
    Directories, EntriesTest,
    testing::Values(EntriesCase{"PosixRoot",
                                "/",
                                '/',
                                {"usr", "Home"},
                                {{"/", "/", 0, true}, {"Home", "/Home", 1, false}, {"usr", "/usr", 1, false}}},
                    EntriesCase{"PosixDeep",
                                "/home/user",
                                '/',
                                {"shows"},
                                {{"/", "/", 0, true},
                                 {"home", "/home", 1, true},
                                 {"user", "/home/user", 2, true},
                                 {"shows", "/home/user/shows", 3, false}}},
                    EntriesCase{"DriveRoot",
                                "C:\\",
                                '\\',
                                {"b", "A"},
                                {{"C:\\", "C:\\", 0, true}, {"A", "C:\\A", 1, false}, {"b", "C:\\b", 1, false}}},
                    EntriesCase{"DriveDeep",
                                "D:\\Shows\\2024",
                                '\\',
                                {},
                                {{"D:\\", "D:\\", 0, true},
                                 {"Shows", "D:\\Shows", 1, true},
                                 {"2024", "D:\\Shows\\2024", 2, true}}}),
    test::CaseName);

// Each drive remembers where the list last stood on it; a volume mounted inside another is the
// drive of what lies below it.
TEST(FolderListing, DrivesFollowTheListAndRememberWhereItStood)
{
    // The separator tells DriveMemory how paths are split; with '/' the drives are mount points.
    DriveMemory drives('/');
    // The drives arrive out of order and with a duplicate; they are kept sorted, the duplicate
    // dropped, and each drive's current directory starts as its own root.
    drives.SetDrives({"/media/stick", "/", "/media/stick"});
    ASSERT_EQ(drives.Drives(), (Names{"/", "/media/stick"}));
    EXPECT_EQ(drives.CurrentDirectory(1), "/media/stick");

    // Follow gives the drive whose root is the deepest whole-component prefix of the directory and
    // remembers the directory there. /media/sticker shares characters with /media/stick but not a
    // component, so it falls to /, index 0.
    EXPECT_EQ(drives.Follow("/media/stick/shows"), 1);
    EXPECT_EQ(drives.Follow("/media/sticker"), 0);
    EXPECT_EQ(drives.Follow("/home/user"), 0);
    // Following /home/user moved only drive 0's memory; drive 1 keeps /media/stick/shows.
    EXPECT_EQ(drives.CurrentDirectory(0), "/home/user");
    EXPECT_EQ(drives.CurrentDirectory(1), "/media/stick/shows");
}

TEST(FolderListing, ADirectoryOnNoDriveHasNone)
{
    DriveMemory drives('\\');
    drives.SetDrives({"D:\\", "C:\\"});
    EXPECT_EQ(drives.Drives(), (Names{"C:\\", "D:\\"}));
    // A UNC path lies under neither drive root, so Follow returns -1.
    EXPECT_EQ(drives.Follow("\\\\server\\share"), -1);
    // A drive root followed as itself finds its own drive, index 1 after sorting.
    EXPECT_EQ(drives.Follow("D:\\"), 1);
}

} // namespace
} // namespace olk::folderlisting
