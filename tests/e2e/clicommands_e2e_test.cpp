// Every olkmixer-cli command as a script or a user at a terminal runs it, against the desk
// simulator on a pseudo-terminal: what crossed the line, the exit status, the texts on standard
// output and standard error byte for byte, and the files.
#include "desk/desksimulator.h"
#include "link/commands.h"
#include "link/datablock.h"
#include "tests/e2e/cliexchanges.h"
#include "tests/e2e/cliprogram.h"
#include "tests/support/cases.h"
#include "tests/support/datafiles.h"
#include "tests/support/deskoncom1.h"
#include "tests/support/hexfiles.h"
#include "tests/support/settled.h"
#include "tests/support/subprocess.h"
#include "tests/support/testimages.h"
#include "tests/support/wirebytes.h"
#include "userdata/datafile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace olk {
namespace {

using test::AsBytes;
using test::Bytes;
using test::Concat;
using test::k57600;
using test::kBackupDone;
using test::kFourRecordProgress;
using test::kOneBlockProgress;
using test::kUpdated;
using test::ListExchange;
using test::NameBytes;
using test::PrintTo;
using test::ReadFile;
using test::ReceivingExchange;
using test::SendingExchange;
using test::WriteFile;

// The line written when no description is given on a run that is not at a terminal: the question
// is answered No.
const std::string kNoDescription = "Would you Edit the description of the file ? No\n";

std::size_t RecordsOf(const Bytes& image)
{
    // Integer division drops any bytes beyond whole records. Callers add 1 for the header block to
    // get the number of blocks in a backup.
    return (image.size() - datafile::kHeaderSize) / datafile::kRecordSize;
}

// A fixture file with a text the window would show.
Bytes FixtureWithText(const std::string& name, const std::string& text)
{
    // The 300 is passed through to FixtureFile unchanged.
    Bytes file = desk::test::FixtureFile(name, 300);
    // Writes the text at offset 64 with its length, in the form the window reads.
    test::PutFixtureText(file, 64, static_cast<uint16_t>(text.size()), text);
    // Seal comes after the text is written, so it is applied to the file's final contents.
    desk::test::Seal(file);
    return file;
}

class CliCommands : public testing::Test, public test::DeskOnCom1 {
protected:
    CliCommands()
    {
        setenv("LC_ALL", "C.UTF-8", 1);
        test::ForgetCliSettings();
    }

    // Every command here targets the desk that DeskOnCom1 starts; the describe tests call
    // test::RunCli directly because they need no port.
    test::ProcessResult Cli(std::vector<std::string> arguments, const std::function<void(int)>& whileRunning = {})
    {
        arguments.insert(arguments.begin(), {"--port", "COM1"});
        return test::RunCli(arguments, whileRunning);
    }

    // At a terminal the questions read the typed lines and show "[y/N] " in place of a printed
    // answer.
    test::ProcessResult CliAtTerminal(std::vector<std::string> arguments, const std::string& typed)
    {
        arguments.insert(arguments.begin(), {"--port", "COM1"});
        return test::RunCliAtTerminal(arguments, typed);
    }

    // Lets tests check that no temporary or stray files are left beside the output.
    std::vector<std::string> FilesInDirectory() const { return environment.FileNames(); }
};

// The commands as they work on any platform: the suites named ...Anywhere run against the Windows
// program under Wine too; the others rest on Linux (a terminal, the locale, device paths).
class CliCommandsAnywhere : public CliCommands {};

// ---- backup -------------------------------------------------------------------------------

const Bytes kOldBackup(512, 0x5A);

// One backup scenario: whether show.wrk already exists, the extra flags, and the expected status
// and standard error.
struct BackupCase {
    std::string name;
    bool fileExists;
    std::vector<std::string> flags;
    int exitStatus;
    std::string err;
    bool backupArrives; // else nothing is sent and the old file stays
};

class BackupCommandAnywhere : public CliCommands, public testing::WithParamInterface<BackupCase> {};

TEST_P(BackupCommandAnywhere, AnswersTheQuestionsByItsFlags)
{
    const BackupCase& c = GetParam();
    StartDesk();
    // The file sits in the test's own directory, so FilesInDirectory can check that nothing else
    // is left there.
    const std::string path = PathOf("show.wrk");
    if (c.fileExists)
        WriteFile(path, kOldBackup);
    std::vector<std::string> arguments{"backup", path};
    arguments.insert(arguments.end(), c.flags.begin(), c.flags.end());

    const auto result = Cli(arguments);

    EXPECT_EQ(result.exitStatus, c.exitStatus);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out, "");
    if (c.backupArrives) {
        EXPECT_EQ(ReadFile(path), desk->UserData());
        // ReceivingExchange is given the header block plus one block per record: 1 + RecordsOf.
        EXPECT_EQ(test::SettledBytesFromPc(*desk),
                  ReceivingExchange(AsBytes(command::kBackup), 1 + RecordsOf(desk->UserData())));
    } else {
        EXPECT_EQ(ReadFile(path), kOldBackup);
        EXPECT_TRUE(test::SettledBytesFromPc(*desk).empty());
    }
    // A refused or finished backup leaves only the target itself, with no partial or temporary
    // file.
    EXPECT_EQ(FilesInDirectory(), std::vector<std::string>{"show.wrk"});
}

// Code 100 means a question was answered No. Without a terminal the answers come only from flags,
// and the progress lines come before the description question.
INSTANTIATE_TEST_SUITE_P(
    Answers, BackupCommandAnywhere,
    testing::Values(
        BackupCase{"NewFile", false, {}, 0, kFourRecordProgress + kNoDescription + kBackupDone, true},
        BackupCase{"ExistingFileWithoutForce", true, {}, 100, "File already exist!\nOverwrite? No\n", false},
        BackupCase{"ExistingFileWithForce",
                   true,
                   {"--force"},
                   0,
                   "File already exist!\nOverwrite? Yes\n" + kFourRecordProgress + kNoDescription + kBackupDone,
                   true}),
    test::CaseName);

TEST_F(CliCommandsAnywhere, ABackupStoresTheDescriptionGivenAsTheEditorWould)
{
    StartDesk();
    const std::string path = PathOf("gala.wrk");

    // The description holds a newline and UTF-8 é, to check how both are stored.
    const auto result = Cli({"backup", path, "--description", "Gala night\nCaf\xC3\xA9 stage"});

    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.err, kFourRecordProgress + "Would you Edit the description of the file ? Yes\n" + kBackupDone);
    Bytes expected = desk->UserData();
    // In the file each line ends in \r\n, the last one included, and é is stored as the single
    // byte 0xE9.
    const Bytes field = datafile::DescriptionBytes("Gala night\r\nCaf\xE9 stage\r\n");
    // The expected file is the desk's data with only the description field replaced.
    std::copy(field.begin(), field.end(), expected.begin() + datafile::kDescriptionOffset);
    EXPECT_EQ(ReadFile(path), expected);
}

// The field keeps 127 bytes, a line break taking two: what does not fit whole is refused, never cut.
TEST_F(CliCommands, ADescriptionTheFieldCannotHoldWholeIsAUsageErrorBeforeAnyTraffic)
{
    StartDesk();
    std::string lines;
    // 43 lines of "xx" are 129 bytes typed and 172 stored, since each line break takes two bytes.
    for (int line = 0; line < 43; ++line)
        lines += "xx\n";
    // Both texts are too long: a single 128-byte line, and the many short lines.
    for (const std::string& typed : {std::string(128, 'x'), lines}) {
        const auto result = Cli({"backup", PathOf("long.wrk"), "--description", typed});
        EXPECT_EQ(result.exitStatus, 64);
        EXPECT_NE(result.err.find("more than the 127 bytes"), std::string::npos);
    }
    // The check happens before the port opens, so the desk sees nothing and no file is made.
    EXPECT_TRUE(test::SettledBytesFromPc(*desk).empty());
    EXPECT_TRUE(FilesInDirectory().empty());
}

// One typed session: the lines typed at the terminal, the expected status and standard error, and
// the description read back from the new file.
struct TypedAnswer {
    std::string name;
    std::string typed;
    int exitStatus;
    std::string err;
    std::string description; // the description the new file holds
};

class AtATerminalTest : public CliCommands, public testing::WithParamInterface<TypedAnswer> {};

// Both questions of a backup are asked at the terminal, and a description is typed there as the
// editor would take it.
TEST_P(AtATerminalTest, TheQuestionsAndTheDescriptionAreTypedThere)
{
    desk::DeskConfig config;
    // The desk's data gets its own description, so the tests can tell keeping the desk's text
    // apart from replacing it.
    config.userData = desk::test::WorkFile(3, 9);
    const Bytes field = datafile::DescriptionBytes("From the desk\r\n");
    std::copy(field.begin(), field.end(), config.userData.begin() + datafile::kDescriptionOffset);
    StartDesk(config);
    const std::string path = PathOf("show.wrk");
    WriteFile(path, kOldBackup);

    const auto result = CliAtTerminal({"backup", path}, GetParam().typed);

    EXPECT_EQ(result.exitStatus, GetParam().exitStatus);
    EXPECT_EQ(result.err, GetParam().err);
    // A refused overwrite leaves the old file byte for byte.
    if (GetParam().exitStatus != 0) {
        EXPECT_EQ(ReadFile(path), kOldBackup);
        return;
    }
    const Bytes written = ReadFile(path);
    ASSERT_GE(written.size(), datafile::kHeaderSize);
    // Description returns the stored text without its final \r\n, so "From the desk\r\n" reads
    // back as "From the desk".
    EXPECT_EQ(datafile::Description(written.data()), GetParam().description);
}

const std::string kThreeRecordProgress = "30 %\n60 %\n100 %\n";
// At a terminal the prompt ends with "[y/N] " and the typed answer is not echoed into standard
// error.
const std::string kOverwriteAsked = "File already exist!\nOverwrite? [y/N] ";
const std::string kDescriptionAsked = "Would you Edit the description of the file ? [y/N] ";
const std::string kEditorShown = "The desk's description:\nFrom the desk\n"
                                 "Type the new one and end it with a line holding only a dot (at most 127\n"
                                 "bytes as stored; a line break takes two; nothing typed keeps the desk's):\n";
const std::string kTooLong = "That holds more than the 127 bytes a description keeps.\n";

// JustEnter shows that an empty line counts as No. TooLongIsAskedAgain shows that after kTooLong
// only the part from "Type" is shown again, without the desk's description.
INSTANTIATE_TEST_SUITE_P(
    Typed, AtATerminalTest,
    testing::Values(TypedAnswer{"OverwriteNoEdit", "y\nn\n", 0,
                                kOverwriteAsked + kThreeRecordProgress + kDescriptionAsked + kBackupDone,
                                "From the desk"},
                    TypedAnswer{"No", "n\n", 100, kOverwriteAsked, ""},
                    TypedAnswer{"JustEnter", "\n", 100, kOverwriteAsked, ""},
                    TypedAnswer{"TwoLinesTyped", "y\ny\nGala night\n\nstage\n.\n", 0,
                                kOverwriteAsked + kThreeRecordProgress + kDescriptionAsked + kEditorShown + kBackupDone,
                                "Gala night\r\n\r\nstage"},
                    TypedAnswer{"NothingTypedKeepsTheDesks", "y\ny\n.\n", 0,
                                kOverwriteAsked + kThreeRecordProgress + kDescriptionAsked + kEditorShown + kBackupDone,
                                "From the desk"},
                    TypedAnswer{"TooLongIsAskedAgain", "y\ny\n" + std::string(128, 'x') + "\n.\nShort\n.\n", 0,
                                kOverwriteAsked + kThreeRecordProgress + kDescriptionAsked + kEditorShown + kTooLong +
                                    kEditorShown.substr(kEditorShown.find("Type")) + kBackupDone,
                                "Short"}),
    test::CaseName);

TEST_F(CliCommands, CtrlCDuringABackupKeepsTheOldFileAndLeavesNoPartOfTheNewOne)
{
    desk::DeskConfig config;
    config.userData = desk::test::WorkFile(40, 3);
    // The desk sends its answer in pieces with 30 ms between them, which slows the backup enough
    // for SIGINT to arrive in the middle of it.
    config.faults.pieces = {20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 18};
    config.faults.pieceDelayMs = 30;
    StartDesk(config);
    const std::string path = PathOf("show.wrk");
    WriteFile(path, kOldBackup);
    // The command bytes, the k57600 bytes and two single-byte acknowledgements: the point at which
    // two blocks have been acknowledged.
    const std::size_t twoBlocksAcknowledged = command::kBackup.size() + k57600.size() + 2;

    const auto result = Cli({"backup", path, "--force"}, [&](int pid) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (desk->BytesFromPc().size() < twoBlocksAcknowledged && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        kill(pid, SIGINT);
    });

    EXPECT_EQ(result.exitStatus, 9);
    EXPECT_NE(result.err.find("Transmission interrupted by user.\n"), std::string::npos) << result.err;
    // The done message must not appear once the run was cancelled.
    EXPECT_EQ(result.err.find("The Backup process is done !"), std::string::npos);
    EXPECT_EQ(ReadFile(path), kOldBackup);
    // No partial new file stays beside the old one.
    EXPECT_EQ(FilesInDirectory(), std::vector<std::string>{"show.wrk"});
    // Nothing more went to the desk after the cancel: no ACK for the rest of the 41 blocks.
    EXPECT_LT(test::SettledBytesFromPc(*desk).size(), twoBlocksAcknowledged + 5);
}

TEST_F(CliCommandsAnywhere, ABackupTheDeskBreaksOffKeepsTheOldFile)
{
    desk::DeskConfig config;
    config.userData = desk::test::WorkFile(8, 3);
    // The desk goes silent at block 3, which breaks off the transfer after it has started.
    config.faults.silentAtBlock = 3;
    StartDesk(config);
    const std::string path = PathOf("show.wrk");
    WriteFile(path, kOldBackup);

    const auto result = Cli({"backup", path, "--force"});

    // Code 10 reports broken communication; the old file must survive it.
    EXPECT_EQ(result.exitStatus, 10);
    EXPECT_NE(result.err.find("Problems with communication or communication broken !\nControl the cable !\n"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(ReadFile(path), kOldBackup);
    EXPECT_EQ(FilesInDirectory(), std::vector<std::string>{"show.wrk"});
}

// ---- restore ------------------------------------------------------------------------------

TEST_F(CliCommandsAnywhere, ARestoreSendsTheWholeFile)
{
    StartDesk();
    const Bytes file = desk::test::WorkFile(4, 9);
    const std::string path = PathOf("show.wrk");
    WriteFile(path, file);

    const auto result = Cli({"restore", path});

    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.err, kFourRecordProgress + kUpdated);
    // The command is followed by the whole file exactly as it is on disk.
    EXPECT_EQ(test::SettledBytesFromPc(*desk), SendingExchange(AsBytes(command::kRestore), file));
    EXPECT_EQ(desk->UserData(), file);
}

TEST_F(CliCommandsAnywhere, ABackupFirstSavesTheDeskThenRestores)
{
    StartDesk();
    const Bytes before = desk->UserData();
    const Bytes file = desk::test::WorkFile(4, 9);
    WriteFile(PathOf("new.wrk"), file);

    const auto result = Cli({"restore", PathOf("new.wrk"), "--backup-first", PathOf("before.wrk")});

    EXPECT_EQ(result.exitStatus, 0);
    // The standard error holds the whole backup's messages first and the restore's after them.
    EXPECT_EQ(result.err, kFourRecordProgress + kNoDescription + kBackupDone + kFourRecordProgress + kUpdated);
    EXPECT_EQ(ReadFile(PathOf("before.wrk")), before);
    EXPECT_EQ(desk->UserData(), file);
    EXPECT_EQ(
        test::SettledBytesFromPc(*desk),
        Concat({ReceivingExchange(AsBytes(command::kBackup), 5), SendingExchange(AsBytes(command::kRestore), file)}));
}

TEST_F(CliCommandsAnywhere, ABackupFirstThatIsNotDoneStopsTheRestore)
{
    StartDesk();
    const Bytes before = desk->UserData();
    WriteFile(PathOf("new.wrk"), desk::test::WorkFile(4, 9));
    // before.wrk already exists and there is no --force, so the backup is refused.
    WriteFile(PathOf("before.wrk"), kOldBackup);

    const auto result = Cli({"restore", PathOf("new.wrk"), "--backup-first", PathOf("before.wrk")});

    EXPECT_EQ(result.exitStatus, 100);
    EXPECT_EQ(result.err, "File already exist!\nOverwrite? No\n");
    // A refused backup stops the restore before any byte is sent.
    EXPECT_TRUE(test::SettledBytesFromPc(*desk).empty());
    EXPECT_EQ(desk->UserData(), before);
}

TEST_F(CliCommandsAnywhere, ARestoreOfAFileThatBreaksTheLengthRuleIsRefusedBeforeThePortOpens)
{
    StartDesk();
    Bytes file = desk::test::WorkFile(2, 9);
    // One extra byte is enough for the file to fail the length check.
    file.push_back(0);
    WriteFile(PathOf("long.wrk"), file);

    const auto result = Cli({"restore", PathOf("long.wrk")});

    EXPECT_EQ(result.exitStatus, 3);
    EXPECT_EQ(result.err, "File is corrupted or wrong file has been chosen !\n");
    // The file is checked before the port opens, so the desk receives nothing.
    EXPECT_TRUE(test::SettledBytesFromPc(*desk).empty());
}

// ---- firmware -----------------------------------------------------------------------------

TEST_F(CliCommandsAnywhere, FirmwareGoesOutWholeAndTheDeskConfirmsIt)
{
    StartDesk();
    const auto image = test::SignedImage(3);
    const std::string path = PathOf("desk.hex");
    // The file holds the image as hex text, while the desk must receive the binary image.
    const std::string hex = test::HexText(image);
    WriteFile(path, Bytes(hex.begin(), hex.end()));

    const auto result = Cli({"firmware", path});

    EXPECT_EQ(result.exitStatus, 0);
    // Only the end of standard error is checked, because the progress lines before it depend on
    // the image.
    EXPECT_EQ(result.err.substr(result.err.size() - kUpdated.size()), kUpdated);
    // The desk receives the firmware command followed directly by the image bytes, not the hex
    // text.
    EXPECT_EQ(test::SettledBytesFromPc(*desk), Concat({AsBytes(command::kFirmware), image}));
    EXPECT_EQ(desk->ReceivedFirmware(), image);
}

TEST_F(CliCommandsAnywhere, AMissingFirmwareFileNamesItself)
{
    StartDesk();
    const std::string path = PathOf("none.hex");
    const auto result = Cli({"firmware", path});
    // Code 1 is followed by the file's own path in the message.
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, path + ": cannot open this file\n");
    EXPECT_TRUE(test::SettledBytesFromPc(*desk).empty());
}

// ---- fixtures -----------------------------------------------------------------------------

desk::DeskConfig DeskWithFixtures()
{
    desk::DeskConfig config;
    // Names in mixed case, to show the sort order; Beam alone carries a text.
    config.fixtures = {{"spot", desk::test::FixtureFile("spot", 300)},
                       {"Beam", FixtureWithText("Beam", "Moving beam")},
                       {"WASH", desk::test::FixtureFile("WASH", 300)}};
    // 5000 bytes are printed as 4 KB: 5000 / 1024 is about 4.88, truncated to 4.
    config.freeMemory = 5000;
    return config;
}

TEST_F(CliCommandsAnywhere, TheListIsPrintedAsTheWindowSortsItWithCountAndFreeMemory)
{
    StartDesk(DeskWithFixtures());

    const auto result = Cli({"fixtures", "list"});

    EXPECT_EQ(result.exitStatus, 0);
    // The sort ignores letter case (Beam, spot, WASH), and the count and free memory follow the
    // names.
    EXPECT_EQ(result.out, "Beam\nspot\nWASH\nN. FXT: 3\nFree mem.: 4 KB (5000 bytes)\n");
    EXPECT_EQ(result.err, kOneBlockProgress);
    EXPECT_EQ(test::SettledBytesFromPc(*desk), ListExchange());
}

TEST_F(CliCommandsAnywhere, AFixtureIsSavedUnderItsNameInTheDefaultDirectory)
{
    StartDesk(DeskWithFixtures());
    const std::string directory = PathOf("library");
    std::filesystem::create_directory(directory);
    // With no --output, the stored Directory setting decides where the file goes.
    test::StoreCliSetting("Directory", directory);

    const auto result = Cli({"fixtures", "get", "Beam"});

    EXPECT_EQ(result.exitStatus, 0);
    // The fixture's text goes to standard output; the progress and the saved message go to
    // standard error.
    EXPECT_EQ(result.out, "Moving beam\n");
    EXPECT_EQ(result.err, kOneBlockProgress + "The Fixture has been saved !\n");
    // Index 1 is Beam, in the order DeskWithFixtures lists the fixtures.
    EXPECT_EQ(ReadFile(directory + "/Beam.FXT"), desk->Fixtures()[1].file);
    EXPECT_EQ(test::SettledBytesFromPc(*desk), test::GetFixtureExchange("Beam", 2));
}

TEST_F(CliCommands, ANameThatHoldsAPathStillMakesAFileInTheDirectory)
{
    desk::DeskConfig config;
    // A fixture name holding a path separator, to check where the file lands.
    config.fixtures = {{"../up", desk::test::FixtureFile("../up", 300)}};
    StartDesk(config);
    std::filesystem::create_directory(PathOf("library"));
    test::StoreCliSetting("Directory", PathOf("library"));

    const auto result = Cli({"fixtures", "get", "../up"});

    EXPECT_EQ(result.exitStatus, 0) << result.err;
    // The slash becomes an underscore, so the file stays inside library as .._up.FXT rather than
    // going up a level.
    EXPECT_EQ(ReadFile(PathOf("library/.._up.FXT")), desk->Fixtures()[0].file);
    EXPECT_EQ(FilesInDirectory(), std::vector<std::string>{});
}

struct SaveCase {
    std::string name;
    std::vector<std::string> flags;
    int exitStatus;
    std::string err;
    bool replaced;
};

class FixtureSaveAnywhere : public CliCommands, public testing::WithParamInterface<SaveCase> {};

TEST_P(FixtureSaveAnywhere, AnExistingOutputIsReplacedOnlyWhenAllowed)
{
    StartDesk(DeskWithFixtures());
    const std::string path = PathOf("beam.fxt");
    // The output already exists, so the save has to ask whether to overwrite it.
    WriteFile(path, kOldBackup);
    std::vector<std::string> arguments{"fixtures", "get", "Beam", "--output", path};
    arguments.insert(arguments.end(), GetParam().flags.begin(), GetParam().flags.end());

    const auto result = Cli(arguments);

    EXPECT_EQ(result.exitStatus, GetParam().exitStatus);
    EXPECT_EQ(result.err, GetParam().err);
    EXPECT_EQ(ReadFile(path), GetParam().replaced ? desk->Fixtures()[1].file : kOldBackup);
    EXPECT_EQ(FilesInDirectory(), std::vector<std::string>{"beam.fxt"});
}

// The progress comes before the question, so the fixture is fetched before anything is asked.
INSTANTIATE_TEST_SUITE_P(
    Answers, FixtureSaveAnywhere,
    testing::Values(
        SaveCase{"WithoutForce", {}, 100, kOneBlockProgress + "File already exist!\nOverwrite? No\n", false},
        SaveCase{"WithForce",
                 {"--force"},
                 0,
                 kOneBlockProgress + "File already exist!\nOverwrite? Yes\nThe Fixture has been saved !\n",
                 true}),
    test::CaseName);

TEST_F(CliCommandsAnywhere, AnUnknownFixtureIsReportedAndNothingIsSaved)
{
    StartDesk(DeskWithFixtures());
    const auto result = Cli({"fixtures", "get", "Strobe", "--output", PathOf("strobe.fxt")});
    // Code 37 reports an unknown name, and no output file is created.
    EXPECT_EQ(result.exitStatus, 37);
    EXPECT_EQ(result.err, "Fixture doesn't exist!\n");
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(FilesInDirectory().empty());
}

TEST_F(CliCommandsAnywhere, AnAddedFixtureFollowsTheListAndNothingIsAskedAfterIt)
{
    StartDesk(DeskWithFixtures());
    const Bytes file = desk::test::FixtureFile("Strobe", 300);
    WriteFile(PathOf("strobe.fxt"), file);

    const auto result = Cli({"fixtures", "add", PathOf("strobe.fxt")});

    EXPECT_EQ(result.exitStatus, 0);
    // Two progress lines: one for the list that is read first, one for the fixture that is sent.
    EXPECT_EQ(result.err, kOneBlockProgress + kOneBlockProgress + kUpdated);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(test::SettledBytesFromPc(*desk),
              Concat({ListExchange(), SendingExchange(AsBytes(command::kAddFixture), file)}));
    // The new fixture is added after the three already on the desk.
    ASSERT_EQ(desk->Fixtures().size(), 4u);
    EXPECT_EQ(desk->Fixtures().back().file, file);
}

struct ReplaceCase {
    std::string name;
    std::vector<std::string> flags;
    int exitStatus;
    std::string err;
    bool sent;
};

class FixtureReplaceAnywhere : public CliCommands, public testing::WithParamInterface<ReplaceCase> {};

// The file is named "wash" while the desk holds "WASH", so the name check must ignore letter case.
TEST_P(FixtureReplaceAnywhere, ANameOnTheDeskInAnyLetterCaseIsReplacedOnlyWhenAllowed)
{
    StartDesk(DeskWithFixtures());
    const Bytes file = desk::test::FixtureFile("wash", 300);
    WriteFile(PathOf("wash.fxt"), file);
    std::vector<std::string> arguments{"fixtures", "add", PathOf("wash.fxt")};
    arguments.insert(arguments.end(), GetParam().flags.begin(), GetParam().flags.end());

    const auto result = Cli(arguments);

    EXPECT_EQ(result.exitStatus, GetParam().exitStatus);
    EXPECT_EQ(result.err, GetParam().err);
    EXPECT_EQ(test::SettledBytesFromPc(*desk),
              GetParam().sent ? Concat({ListExchange(), SendingExchange(AsBytes(command::kAddFixture), file)})
                              : ListExchange());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, FixtureReplaceAnywhere,
    testing::Values(
        ReplaceCase{"WithoutReplace", {}, 100, kOneBlockProgress + "Fixture already exist: replace it ? No\n", false},
        ReplaceCase{"WithReplace",
                    {"--replace"},
                    0,
                    kOneBlockProgress + "Fixture already exist: replace it ? Yes\n" + kOneBlockProgress + kUpdated,
                    true}),
    test::CaseName);

struct RemoveCase {
    std::string name;
    std::string fixture;
    std::vector<std::string> flags;
    int exitStatus;
    std::string err;
    bool sent;
};

class FixtureRemoveAnywhere : public CliCommands, public testing::WithParamInterface<RemoveCase> {};

TEST_P(FixtureRemoveAnywhere, AsksFirstThenSendsTheNameAndReportsTheAnswer)
{
    desk::DeskConfig config = DeskWithFixtures();
    // spot is marked as patched, so the desk refuses to remove it.
    config.patchedFixtures = {"spot"};
    StartDesk(config);
    std::vector<std::string> arguments{"fixtures", "remove", GetParam().fixture};
    arguments.insert(arguments.end(), GetParam().flags.begin(), GetParam().flags.end());

    const auto result = Cli(arguments);

    EXPECT_EQ(result.exitStatus, GetParam().exitStatus);
    EXPECT_EQ(result.err, GetParam().err);
    EXPECT_EQ(test::SettledBytesFromPc(*desk),
              GetParam().sent ? Concat({AsBytes(command::kRemoveFixture), NameBytes(GetParam().fixture)}) : Bytes{});
}

// InThePatch shows that the name is sent and the desk's refusal comes back as code 41.
INSTANTIATE_TEST_SUITE_P(
    Answers, FixtureRemoveAnywhere,
    testing::Values(RemoveCase{"WithoutYes", "WASH", {}, 100, "Remove Fixture ? No\n", false},
                    RemoveCase{"WithYes", "WASH", {"--yes"}, 0, "Remove Fixture ? Yes\nFixture removed !\n", true},
                    RemoveCase{"InThePatch",
                               "spot",
                               {"--yes"},
                               41,
                               "Remove Fixture ? Yes\nMixer returned error !  Fixture not removed ! \n\nProbably the "
                               "fixture is in patch.\n",
                               true}),
    test::CaseName);

TEST_F(CliCommands, TheRemovalQuestionIsAskedAtATerminal)
{
    StartDesk(DeskWithFixtures());
    // The full word "yes" typed at the terminal is accepted as yes.
    const auto result = CliAtTerminal({"fixtures", "remove", "WASH"}, "yes\n");
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.err, "Remove Fixture ? [y/N] Fixture removed !\n");
    // Three fixtures less the removed one leaves two.
    EXPECT_EQ(desk->Fixtures().size(), 2u);
}

// ---- describe -----------------------------------------------------------------------------

TEST_F(CliCommandsAnywhere, DescribeShowsWhoMadeAWorkFileAndItsDescription)
{
    const std::string path = PathOf("show.wrk");
    // Describe reads a local file, so no desk is started and test::RunCli runs without a port.
    Bytes file = test::DataFile(1);
    const Bytes field = datafile::DescriptionBytes("Gala\r\nCaf\xE9\r\n");
    std::copy(field.begin(), field.end(), file.begin() + datafile::kDescriptionOffset);
    WriteFile(path, file);

    const auto result = test::RunCli({"describe", path});

    EXPECT_EQ(result.exitStatus, 0);
    // In the output the stored \r\n becomes \n, and the byte 0xE9 becomes UTF-8 C3 A9.
    EXPECT_EQ(result.out, test::TerminalText("File created by:     Korvan 1     Rel. 2.10\nGala\nCaf\xC3\xA9\n"));
    EXPECT_EQ(result.err, "");
}

TEST_F(CliCommands, DescribeShowsAFixturesText)
{
    const std::string path = PathOf("beam.FXT");
    WriteFile(path, FixtureWithText("Beam", "Moving beam"));
    const auto result = test::RunCli({"describe", path});
    EXPECT_EQ(result.exitStatus, 0);
    // The first line is skipped, so only the fixture's text is compared.
    EXPECT_EQ(result.out.substr(result.out.find('\n') + 1), "Moving beam\n");
}

struct RewriteCase {
    std::string name;
    std::vector<std::string> flags;
    std::string editedText;
};

class DescriptionRewriteAnywhere : public CliCommands, public testing::WithParamInterface<RewriteCase> {};

TEST_P(DescriptionRewriteAnywhere, ChangesTheDescriptionFieldAndNothingElse)
{
    const std::string path = PathOf("show.wrk");
    const Bytes file = test::DataFile(2, "Old text");
    WriteFile(path, file);
    std::vector<std::string> arguments{"describe", path};
    arguments.insert(arguments.end(), GetParam().flags.begin(), GetParam().flags.end());

    const auto result = test::RunCli(arguments);

    EXPECT_EQ(result.exitStatus, 0) << result.err;
    Bytes expected = file;
    const Bytes field = datafile::DescriptionBytes(GetParam().editedText);
    // The expected file is the original with only the description field rewritten; any other
    // changed byte fails the test.
    std::copy(field.begin(), field.end(), expected.begin() + datafile::kDescriptionOffset);
    EXPECT_EQ(ReadFile(path), expected);
}

// --set turns each newline into \r\n and ends the text with one; --clear stores an empty
// description.
INSTANTIATE_TEST_SUITE_P(Texts, DescriptionRewriteAnywhere,
                         testing::Values(RewriteCase{"Set", {"--set", "Tour 2025\nRig B"}, "Tour 2025\r\nRig B\r\n"},
                                         RewriteCase{"Clear", {"--clear"}, ""}),
                         test::CaseName);

struct UnusableCase {
    std::string name;
    std::vector<std::string> flags;
    int exitStatus;
    // For code 1 the expected standard error is the path followed by this text.
    std::string err; // after the path for code 1
};

class UnusableFileTest : public CliCommands, public testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusableFileTest, IsReportedWithTheSystemsText)
{
    const std::string path = PathOf("show.wrk");
    // The case's name prefix decides the setup: Missing writes no file, Long adds one byte, and
    // ReadOnly makes the file read-only.
    if (GetParam().name.rfind("Missing", 0) != 0) {
        Bytes file = test::DataFile(1);
        if (GetParam().name.rfind("Long", 0) == 0)
            file.push_back(0);
        WriteFile(path, file);
    }
    if (GetParam().name == "ReadOnly")
        chmod(path.c_str(), 0444);
    // The contents are read before the run to check that a failing run leaves the file untouched.
    const Bytes before = ReadFile(path);
    std::vector<std::string> arguments{"describe", path};
    arguments.insert(arguments.end(), GetParam().flags.begin(), GetParam().flags.end());

    const auto result = test::RunCli(arguments);

    EXPECT_EQ(result.exitStatus, GetParam().exitStatus);
    EXPECT_EQ(result.err, GetParam().exitStatus == 1 ? path + GetParam().err : GetParam().err);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(ReadFile(path), before);
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnusableFileTest,
    testing::Values(UnusableCase{"MissingShown", {}, 1, ": cannot open this file\n"},
                    UnusableCase{"MissingSet", {"--set", "x"}, 1, ": cannot open this file\n"},
                    UnusableCase{"LongShown", {}, 3, "File is corrupted or wrong file has been chosen !\n"},
                    UnusableCase{"LongSet", {"--set", "x"}, 3, "File is corrupted or wrong file has been chosen !\n"},
                    UnusableCase{"ReadOnly", {"--set", "x"}, 32, "File is write protected !\n"}),
    test::CaseName);

TEST_F(CliCommands, AFixturesTextIsNotRewritten)
{
    const std::string path = PathOf("beam.fxt");
    const Bytes file = FixtureWithText("Beam", "Moving beam");
    WriteFile(path, file);
    const auto result = test::RunCli({"describe", path, "--set", "x"});
    // A fixture's text cannot be set with describe: the run is a usage error and the file stays as
    // it was.
    EXPECT_EQ(result.exitStatus, 64);
    EXPECT_EQ(ReadFile(path), file);
}

// ---- trace and encoding -------------------------------------------------------------------

TEST_F(CliCommands, TheTraceShowsEveryCallWithItsTimeRateAndBytes)
{
    StartDesk();
    const std::string path = PathOf("line.trace");

    const auto result = Cli({"--trace", path, "info"});

    EXPECT_EQ(result.exitStatus, 0);
    // Each line holds a time with six decimals, a direction, a rate, two counts and the bytes,
    // each byte as a space and two hex digits.
    const std::regex line(R"( *\d+\.\d{6} s  (PC->desk|desk->PC) +(\d+) baud +(\d+)/(\d+) *((?: [0-9A-F]{2})*))");
    std::istringstream trace(test::ReadText(path));
    Bytes sent;
    std::vector<std::string> rates;
    for (std::string text; std::getline(trace, text);) {
        std::smatch parts;
        ASSERT_TRUE(std::regex_match(text, parts, line)) << text;
        // Each byte takes three characters, so the third group's count × 3 must equal the length
        // of the byte text.
        EXPECT_EQ(std::stoul(parts[3]) * 3, parts[5].length());
        if (parts[1] == "PC->desk") {
            std::istringstream hex(parts[5]);
            for (unsigned byte; hex >> std::hex >> byte;)
                sent.push_back(static_cast<uint8_t>(byte));
            rates.push_back(parts[2]);
        }
    }
    // The trace holds every byte, so a refusal that a busy machine's timing caused shows in it
    // too, at the fast rate.
    EXPECT_EQ(sent, test::AllBytesFromPcOnceQuiet(*desk));
    ASSERT_GE(rates.size(), 3u);
    EXPECT_EQ(rates[0], "9600");
    EXPECT_EQ(rates[1], "9600");
    // The first two writes go out at 9600 and every later one at 57600.
    EXPECT_TRUE(std::all_of(rates.begin() + 2, rates.end(), [](const std::string& rate) { return rate == "57600"; }))
        << testing::PrintToString(rates);
}

TEST_F(CliCommands, DataIsConvertedToTheTerminalsEncoding)
{
    desk::DeskConfig config;
    config.release = "1.2\xE9";
    StartDesk(config);
    // Set after StartDesk and before the CLI starts, so only the child runs in the C locale.
    setenv("LC_ALL", "C", 1);

    const auto result = Cli({"info"});

    EXPECT_EQ(result.exitStatus, 0);
    // The Release line must be the second line, whatever the é turned into.
    EXPECT_EQ(result.out.find("Release: 1.2"), result.out.find('\n') + 1);
    // Under the C locale the desk's 0xE9 must not reach standard output as a byte above 0x7F.
    EXPECT_TRUE(std::all_of(result.out.begin(), result.out.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x80;
    })) << result.out;
}

TEST_F(CliCommandsAnywhere, CommandUsageErrorsExitWith64)
{
    // Every case must fail with 64 and exactly two lines: the error and a pointer to --help.
    for (const auto& arguments : std::vector<std::vector<std::string>>{{"backup"},
                                                                       {"backup", "a", "b"},
                                                                       {"backup", "a", "--yes"},
                                                                       {"fixtures"},
                                                                       {"fixtures", "bogus"},
                                                                       {"fixtures", "get"},
                                                                       {"fixtures", "get", "THIRTEENCHARS"},
                                                                       {"restore", "a", "--force"},
                                                                       {"describe", "a", "--set", "x", "--clear"},
                                                                       {"--trace"}}) {
        const auto result = test::RunCli(arguments);
        EXPECT_EQ(result.exitStatus, 64) << testing::PrintToString(arguments);
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 2) << result.err;
        EXPECT_NE(result.err.find(" --help'.\n"), std::string::npos) << result.err;
    }
    const auto help = test::RunCli({"fixtures", "--help"});
    EXPECT_EQ(help.exitStatus, 0);
    // The fixtures help names the synopsis of all four subcommands.
    for (const char* synopsis : {"fixtures list", "fixtures get NAME", "fixtures add FILE", "fixtures remove NAME"})
        EXPECT_NE(help.out.find(synopsis), std::string::npos) << synopsis;
}

} // namespace
} // namespace olk
