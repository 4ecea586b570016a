// The fixture library end to end: list, get, add and remove against the desk simulator, with a
// fixtures manager that records what the operations write into it.
#include "desk/desksimulator.h"
#include "fixtures/addfixture.h"
#include "fixtures/getfixture.h"
#include "fixtures/removefixture.h"
#include "fixtures/richiedielencofxt.h"
#include "link/commands.h"
#include "link/datablock.h"
#include "tests/support/cases.h"
#include "tests/support/deskoncom1.h"
#include "tests/support/recordingfixtures.h"
#include "tests/support/settled.h"
#include "tests/support/testimages.h"
#include "tests/support/windowstart.h"
#include "tests/support/wirebytes.h"

#include <gtest/gtest.h>

namespace olk {
namespace {

using test::AsBytes;
using test::Bytes;
using test::Concat;
using test::PrintTo;
using test::RecordingFixtures;

// The four baud-value bytes the list and get exchanges send after their command. The removal
// exchange never sends them.
const Bytes k57600 = {0x00, 0xE1, 0x00, 0x00};
// The single byte the PC sends after each block it accepts.
const Bytes kAck = {0xE6};

// Turns the command's fixed-size name field into Bytes, for comparison with what went out on the
// line.
Bytes NameBytes(const std::string& name)
{
    const auto bytes = command::FixtureNameBytes(name);
    return Bytes(bytes.begin(), bytes.end());
}

class FixturesEndToEnd : public testing::Test, public test::DeskOnCom1 {
protected:
    // Any extra arguments, here the recording fixtures manager, are passed to RunOnCom1 by
    // reference after the argument, with a 30-second limit.
    template <typename Operation, typename... Extra>
    int Run(test::Takes takes, const std::string& argument, Extra&... extra)
    {
        return test::ReportedCode(
            test::RunOnCom1<Operation>(views, {takes, argument, std::chrono::seconds(30)}, extra...));
    }

    int List() { return Run<RichiediElencoFXT>(test::Takes::Nothing, "", fixtures); }
    int Get(const std::string& name) { return Run<GetFixture>(test::Takes::FixtureName, name, fixtures); }
    int Add(const std::string& path) { return Run<AddFixture>(test::Takes::File, path, fixtures); }
    // Remove gets no fixtures manager, so its effect shows only in the refresh flag and in the
    // next list.
    int Remove(const std::string& name) { return Run<RemoveFixture>(test::Takes::FixtureName, name); }

    // Always writes add.fxt, replacing any earlier file of that name.
    std::string WriteFixture(const Bytes& image)
    {
        std::string path = PathOf("add.fxt");
        test::WriteFile(path, image);
        return path;
    }

    test::RecordingViews views;
    // Declared after views, so it is constructed from views that already exist.
    RecordingFixtures fixtures{views};
};

struct ListCase {
    int count;
    std::size_t blocks;

    std::string Name() const { return std::to_string(count) + " fixtures"; }
};

class FixtureListTest : public FixturesEndToEnd, public testing::WithParamInterface<ListCase> {};

// Names of 12 bytes run on across block boundaries: the 22nd is split between the first two
// blocks, and 64 names fill three blocks exactly.
TEST_P(FixtureListTest, ListsEveryNameAcrossTheBlocksThenAsksForFreeMemoryAt9600)
{
    desk::DeskConfig config;
    // Library(count) gives the desk count fixtures, whose names the listed names must match in
    // order.
    config.fixtures = desk::test::Library(GetParam().count);
    StartDesk(config);

    EXPECT_EQ(List(), 0);

    std::vector<std::string> expected;
    for (const auto& fixture : config.fixtures)
        expected.push_back(fixture.name);
    EXPECT_EQ(fixtures.names, expected);
    EXPECT_EQ(fixtures.numberFixtures, std::to_string(GetParam().count));
    EXPECT_EQ(fixtures.freeMemory, "195 KB");
    EXPECT_TRUE(fixtures.addEnabled);
    // The line carries the list command, the baud value, one acknowledgement per block plus one
    // more (4 for 64 names in 3 blocks), then the free memory request.
    EXPECT_EQ(test::SettledBytesFromPc(*desk),
              Concat({AsBytes(command::kFixtureList), k57600, Bytes(GetParam().blocks + 1, 0xE6),
                      AsBytes(command::kFreeMemory)}));
    EXPECT_EQ(views.Matching("dialog"), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Counts, FixtureListTest, testing::Values(ListCase{5, 1}, ListCase{22, 2}, ListCase{64, 3}));

TEST_F(FixturesEndToEnd, ANameIsTheEntryUpToItsFirstNul)
{
    desk::DeskConfig config;
    config.fixtures = {{"ABCD", desk::test::FixtureFile("ABCD", 100)},
                       {"\xC9tude\x80", desk::test::FixtureFile("\xC9tude\x80", 100)}};
    StartDesk(config);
    EXPECT_EQ(List(), 0);
    // Bytes above 0x7F pass through into the names unchanged.
    EXPECT_EQ(fixtures.names, (std::vector<std::string>{"ABCD", "\xC9tude\x80"}));
}

struct MemoryCase {
    uint32_t freeBytes;
    const char* caption;
    bool addEnabled;

    std::string Name() const { return std::to_string(freeBytes); }
};

class FreeMemoryTest : public FixturesEndToEnd, public testing::WithParamInterface<MemoryCase> {};

// 1048575 / 1024 rounds down to 1023 KB, and 1023 bytes shows 0 KB yet still enables Add. Only 0
// disables it for small counts.
TEST_P(FreeMemoryTest, ShowsKilobytesRoundedDownAndEnablesAddOnlyForAPositiveCount)
{
    desk::DeskConfig config;
    config.freeMemory = GetParam().freeBytes;
    StartDesk(config);
    EXPECT_EQ(List(), 0);
    EXPECT_EQ(fixtures.freeMemory, GetParam().caption);
    EXPECT_EQ(fixtures.addEnabled, GetParam().addEnabled);
    // deskFree holds the count as a signed 32-bit value, so 0x80000000 is negative and Add stays
    // disabled, while the caption uses the unsigned count: 2147483648 / 1024 = 2097152 KB.
    EXPECT_EQ(fixtures.deskFree, static_cast<int32_t>(GetParam().freeBytes));
}

INSTANTIATE_TEST_SUITE_P(Counts, FreeMemoryTest,
                         testing::Values(MemoryCase{1048575, "1023 KB", true}, MemoryCase{1023, "0 KB", true},
                                         MemoryCase{0, "0 KB", false}, MemoryCase{0x80000000u, "2097152 KB", false}));

TEST_F(FixturesEndToEnd, ADeskSilentAfterTheListLeavesTheNamesAndNoFreeMemory)
{
    desk::DeskConfig config;
    config.fixtures = desk::test::Library(3);
    config.faults.silentFreeMemory = true;
    StartDesk(config);

    // The list itself succeeds and its names are kept, but the unanswered free memory request
    // gives code 10, leaves the caption empty and sets deskFree to -1.
    EXPECT_EQ(List(), 10);

    EXPECT_EQ(fixtures.names.size(), 3u);
    EXPECT_EQ(fixtures.freeMemory, "");
    EXPECT_FALSE(fixtures.addEnabled);
    EXPECT_EQ(fixtures.deskFree, -1);
    const Bytes sent = test::SettledBytesFromPc(*desk);
    // std::search finds the first match, so landing 12 bytes before the end means no earlier free
    // memory request went out.
    EXPECT_EQ(std::search(sent.begin(), sent.end(), command::kFreeMemory.begin(), command::kFreeMemory.end()),
              sent.end() - 12); // asked three times, the last bytes on the line
}

TEST_F(FixturesEndToEnd, AListWhoseSumDoesNotMatchKeepsTheNames)
{
    desk::DeskConfig config;
    config.fixtures = desk::test::Library(4);
    config.faults.wrongDataSum = true;
    StartDesk(config);
    // deskFree is preset so the test can show that a bad sum leaves it untouched.
    fixtures.deskFree = 5000;

    // A sum mismatch gives 21 and the checksum error dialog, keeps the names and disables Add.
    EXPECT_EQ(List(), 21);

    EXPECT_EQ(fixtures.names.size(), 4u);
    EXPECT_EQ(fixtures.deskFree, 5000); // not asked again
    EXPECT_FALSE(fixtures.addEnabled);
    EXPECT_EQ(views.Matching("dialog"),
              std::vector<std::string>{"dialog Error: The User Data CheckSum returned by the mixer\n does not "
                                       "corrispond to the CheckSum in the file!"});
}

TEST_F(FixturesEndToEnd, AFixtureDownloadsWholeWithItsText)
{
    desk::DeskConfig config;
    config.fixtures = {{"SPOT 575", desk::test::FixtureFile("SPOT 575", 700)}};
    StartDesk(config);

    EXPECT_EQ(Get("SPOT 575"), 0);

    // The download is byte for byte the desk's file, 512 bytes long. After it, Remove and Save are
    // enabled and one memo entry is held.
    EXPECT_EQ(fixtures.downloaded, config.fixtures[0].file);
    EXPECT_EQ(fixtures.downloaded.size(), 512u);
    EXPECT_TRUE(fixtures.removeAndSaveEnabled);
    ASSERT_EQ(fixtures.memo.size(), 1u);
    // The line carries the get command, the baud value, the name and two acknowledgements.
    EXPECT_EQ(test::SettledBytesFromPc(*desk),
              Concat({AsBytes(command::kGetFixture), k57600, NameBytes("SPOT 575"), kAck, kAck}));
}

TEST_F(FixturesEndToEnd, AnUnknownNameIsReportedOnceAndNothingIsHeld)
{
    StartDesk();
    // An unknown name gives 37 with exactly one error dialog, and nothing is downloaded.
    EXPECT_EQ(Get("NOPE"), 37);
    EXPECT_EQ(views.Matching("dialog"), std::vector<std::string>{"dialog Error: Fixture doesn't exist!"});
    EXPECT_FALSE(fixtures.removeAndSaveEnabled);
    EXPECT_TRUE(fixtures.downloaded.empty());
    EXPECT_EQ(views.Matching("fixtures.free").size(), 1u);
}

TEST_F(FixturesEndToEnd, AHeaderAnnouncingMoreThanAnyDeskHoldsEndsTheDownloadUnread)
{
    desk::DeskConfig config;
    config.fixtures = {{"BIG", desk::test::FixtureFile("BIG", 100)}};
    // One record more than GetFixture::kMostRecords. The header is acknowledged once and nothing
    // more is read, giving code 10.
    config.faults.announcedRecords = GetFixture::kMostRecords + 1;
    StartDesk(config);
    EXPECT_EQ(Get("BIG"), 10);
    EXPECT_TRUE(fixtures.downloaded.empty());
    EXPECT_EQ(test::SettledBytesFromPc(*desk), Concat({AsBytes(command::kGetFixture), k57600, NameBytes("BIG"), kAck}));
}

TEST_F(FixturesEndToEnd, ANewFixtureIsSentEvenWithNoFreeMemoryAndTheListIsFetchedAgain)
{
    StartDesk();
    // With deskFree at 0 the fixture is still sent, so a fixture not yet in the names is not held
    // against the free memory.
    fixtures.deskFree = 0;
    const Bytes image = desk::test::FixtureFile("WASH", 3000, 2);

    EXPECT_EQ(Add(WriteFixture(image)), 11);

    EXPECT_TRUE(views.refreshListFlag);
    EXPECT_TRUE(fixtures.shown);
    // Polled, because the desk simulator may store the fixture after the operation has already
    // returned.
    EXPECT_TRUE(test::Eventually([&] { return !desk->Fixtures().empty(); }));
    EXPECT_EQ(desk->Fixtures().back().file, image);
    EXPECT_EQ(views.Matching("dialog"),
              std::vector<std::string>{"dialog Information: The mixer is updated well right !"});
}

TEST_F(FixturesEndToEnd, WithoutAListTheFreeMemoryIsUnknownAndNothingIsSent)
{
    StartDesk();
    // Without a list, the free memory is unknown: code 42, a warning, and nothing on the line.
    EXPECT_EQ(Add(WriteFixture(desk::test::FixtureFile("WASH", 30))), 42);
    EXPECT_TRUE(test::SettledBytesFromPc(*desk).empty());
    EXPECT_EQ(views.Matching("dialog"),
              std::vector<std::string>{"dialog Warning: Unknown free memory space on desk!\nFirst try \"Refresh\" on "
                                       "Fixture Manager."});
}

TEST_F(FixturesEndToEnd, AReplacementIsAskedForInAnyLetterCaseAndNoSendsNothing)
{
    StartDesk();
    // The name is lowercase while the file's is WASH, yet the replacement is still asked for.
    fixtures.names = {"wash"};
    fixtures.deskFree = 100000;
    // No answer is queued, the replacement is declined, and the result is code 0 with nothing
    // sent.
    EXPECT_EQ(Add(WriteFixture(desk::test::FixtureFile("WASH", 30))), 0);
    EXPECT_EQ(views.Matching("dialog"),
              std::vector<std::string>{"dialog Confirm: Fixture already exist: replace it ?"});
    EXPECT_TRUE(test::SettledBytesFromPc(*desk).empty());
    EXPECT_EQ(views.endedNotices, 1);
}

struct SpaceCase {
    uint16_t size;
    int code;

    std::string Name() const { return std::to_string(size); }
};

class ReplacementSpaceTest : public FixturesEndToEnd, public testing::WithParamInterface<SpaceCase> {};

// A replacement may use 4 bytes more than the desk reports free.
TEST_P(ReplacementSpaceTest, IsCheckedAgainstTheFreeMemory)
{
    StartDesk();
    fixtures.names = {"WASH"};
    fixtures.deskFree = 1000;
    // Answering yes lets the replacement go on to the space check.
    views.dialogs.answers = {kAnswerYes};
    EXPECT_EQ(Add(WriteFixture(desk::test::FixtureFile("WASH", GetParam().size))), GetParam().code);
}

// With deskFree at 1000, size 1004 is accepted with 11, and 1005 is refused with 39.
INSTANTIATE_TEST_SUITE_P(Sizes, ReplacementSpaceTest, testing::Values(SpaceCase{1004, 11}, SpaceCase{1005, 39}));

TEST_F(FixturesEndToEnd, FifteenRejectedBlocksEndTheAddWithoutARefresh)
{
    desk::DeskConfig config;
    // Blocks 0, 1 and 2 are each rejected five times, 15 rejections in all, ending the add with
    // code 10.
    config.faults.nakBlocks = {{0, 5}, {1, 5}, {2, 5}};
    StartDesk(config);
    fixtures.deskFree = 100000;
    EXPECT_EQ(Add(WriteFixture(desk::test::FixtureFile("WASH", 30, 2))), 10);
    // A failed add neither flags a refresh nor shows the list.
    EXPECT_FALSE(views.refreshListFlag);
    EXPECT_FALSE(fixtures.shown);
}

struct RemovalCase {
    const char* name;
    // Names the desk keeps because they belong to a patch.
    std::set<std::string> patched;
    bool silent;
    int code;
    // How many times the command and the name go out on the line.
    int attempts;
    bool refresh;
};

class RemovalTest : public FixturesEndToEnd, public testing::WithParamInterface<RemovalCase> {};

// The removal is its own short exchange at 9600: no handshake answer and no baud value, the
// command and the name padded to 12 bytes, once for every attempt.
TEST_P(RemovalTest, SendsTheCommandAndThePaddedNameAndReportsTheAnswer)
{
    desk::DeskConfig config;
    config.fixtures = desk::test::Library(2);
    config.patchedFixtures = GetParam().patched;
    config.faults.silent = GetParam().silent;
    StartDesk(config);

    EXPECT_EQ(Remove("FIX1"), GetParam().code);

    Bytes expected;
    for (int i = 0; i < GetParam().attempts; ++i)
        expected = Concat({expected, AsBytes(command::kRemoveFixture), NameBytes("FIX1")});
    EXPECT_EQ(test::SettledBytesFromPc(*desk), expected);
    EXPECT_EQ(views.refreshListFlag, GetParam().refresh);
}

// A removal gives 40 and flags a refresh, and a patched fixture gives 41. A silent desk gives 7
// after three attempts, with no refresh.
INSTANTIATE_TEST_SUITE_P(Answers, RemovalTest,
                         testing::Values(RemovalCase{"Removed", {}, false, 40, 1, true},
                                         RemovalCase{"InPatch", {"FIX1"}, false, 41, 1, false},
                                         RemovalCase{"Silent", {}, true, 7, 3, false}),
                         test::CaseName);

TEST_F(FixturesEndToEnd, ARemovedFixtureIsGoneFromTheNextList)
{
    desk::DeskConfig config;
    config.fixtures = desk::test::Library(3);
    StartDesk(config);
    EXPECT_EQ(Remove("FIX1"), 40);
    EXPECT_EQ(views.Matching("dialog"), std::vector<std::string>{"dialog Information: Fixture removed !"});
    EXPECT_EQ(List(), 0);
    // FIX1 is gone and the other names keep their order.
    EXPECT_EQ(fixtures.names, (std::vector<std::string>{"FIX0", "FIX2"}));
}

} // namespace
} // namespace olk
