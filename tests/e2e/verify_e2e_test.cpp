// --verify against the desk simulator on a pseudo-terminal: the read-back follows the transfer on
// the wire, a desk that keeps something else than it was sent is named record by record, a
// backup keeps its file only when two readings agree, and a read-back that fails is its own
// failure. No file appears or changes because of a verification.
#include "desk/desksimulator.h"
#include "link/commands.h"
#include "tests/e2e/cliexchanges.h"
#include "tests/e2e/cliprogram.h"
#include "tests/support/cases.h"
#include "tests/support/datafiles.h"
#include "tests/support/deskoncom1.h"
#include "tests/support/settled.h"
#include "tests/support/subprocess.h"
#include "tests/support/testimages.h"
#include "tests/support/wirebytes.h"
#include "userdata/datafile.h"

#include <gtest/gtest.h>

namespace olk {
namespace {

using test::AsBytes;
using test::Bytes;
using test::Concat;
using test::GetFixtureExchange;
using test::kBackupDone;
using test::kFourRecordProgress;
using test::kOneBlockProgress;
using test::kUpdated;
using test::ListExchange;
using test::PrintTo;
using test::ReadFile;
using test::ReceivingExchange;
using test::SendingExchange;
using test::WriteFile;

// The message the CLI prints when the desk stops answering; the failed-reading cases expect stderr
// to end with it.
const std::string kNotResponding = "Mixer not responding !\n";
// The content of a backup file that exists before a backup runs, 512 bytes of one repeated value,
// so a test can tell whether the file was replaced.
const Bytes kOldBackup(512, 0x5A);

// A desk holding a library of three fixtures and 5000 free memory, for the commands that list or
// fetch fixtures around an add.
desk::DeskConfig DeskWithFixtures()
{
    desk::DeskConfig config;
    config.fixtures = desk::test::Library(3);
    config.freeMemory = 5000;
    return config;
}

// A restore file of five records with a description, and a fixture file of three records.
Bytes RestoreFile()
{
    Bytes file = test::DataFile(5, "Verified show");
    // Sealing comes after building; any later change to the bytes needs a new seal, as the
    // nameless-fixture test does.
    desk::test::Seal(file);
    return file;
}

Bytes AddedFixture()
{
    // The fixture is named "Strobe", the name the read-back later fetches it by.
    return desk::test::FixtureFile("Strobe", 300, 3);
}

class VerifyAnywhere : public testing::Test, public test::DeskOnCom1 {
protected:
    VerifyAnywhere()
    {
        // A fixed locale is set in this process's environment and CLI settings are forgotten
        // before each test, so every run starts from the same state.
        setenv("LC_ALL", "C.UTF-8", 1);
        test::ForgetCliSettings();
    }

    test::ProcessResult Cli(std::vector<std::string> arguments)
    {
        // Each run targets COM1, where DeskOnCom1 puts the simulator, so tests pass only the
        // command and its options.
        arguments.insert(arguments.begin(), {"--port", "COM1"});
        return test::RunCli(arguments);
    }
};

TEST_F(VerifyAnywhere, ARestoreThatTheDeskKeepsIsReadBackAfterTheWrite)
{
    StartDesk();
    const Bytes file = RestoreFile();
    const std::string path = PathOf("show.wrk");
    WriteFile(path, file);

    const auto result = Cli({"restore", path, "--verify"});

    EXPECT_EQ(result.exitStatus, 0);
    // The five progress lines appear twice: once while the file is sent, once while the desk is
    // read back. The update notice comes between them and the verdict comes last.
    EXPECT_EQ(result.err,
              "20 %\n40 %\n60 %\n80 %\n100 %\n" + kUpdated + "20 %\n40 %\n60 %\n80 %\n100 %\n" +
                  "Verified: the desk holds what " + path + " holds.\n");
    EXPECT_EQ(result.out, "");
    // The wire shows exactly the restore followed by one backup reading, and no other exchange.
    EXPECT_EQ(
        test::SettledBytesFromPc(*desk),
        Concat({SendingExchange(AsBytes(command::kRestore), file), ReceivingExchange(AsBytes(command::kBackup), 6)}));
    // The source file is left byte for byte, and no other file appears in the directory.
    EXPECT_EQ(ReadFile(path), file);
    EXPECT_EQ(environment.FileNames(), std::vector<std::string>{"show.wrk"});
}

TEST_F(VerifyAnywhere, AnAddedFixtureIsFetchedBackByItsName)
{
    StartDesk(DeskWithFixtures());
    const Bytes file = AddedFixture();
    const std::string path = PathOf("strobe.fxt");
    WriteFile(path, file);

    const auto result = Cli({"fixtures", "add", path, "--verify"});

    EXPECT_EQ(result.exitStatus, 0);
    // The fixture's three progress lines appear once for the send and once for fetching the
    // fixture back by name.
    EXPECT_EQ(result.err,
              kOneBlockProgress + "30 %\n60 %\n100 %\n" + kUpdated + "30 %\n60 %\n100 %\n" +
                  "Verified: the desk holds the fixture of " + path + ".\n");
    EXPECT_EQ(result.out, "");
    // Listing comes first, then the send, then a fetch of "Strobe". The read-back uses the name
    // the file carries, which the last test relies on.
    EXPECT_EQ(test::SettledBytesFromPc(*desk),
              Concat({ListExchange(), SendingExchange(AsBytes(command::kAddFixture), file),
                      GetFixtureExchange("Strobe", 4)}));
    EXPECT_EQ(environment.FileNames(), std::vector<std::string>{"strobe.fxt"});
}

// ---- a desk that keeps something else than it was sent ------------------------------------

struct KeptOtherwiseCase {
    // Used by test::CaseName to name each instantiated case.
    std::string name;
    bool fixture; // else a restore
    // The records the simulator changes when it stores what it was sent.
    std::set<std::size_t> altered;
    // How the failure message names the differences. For example, altered {1, 2, 4} is expected as
    // "the checksum and records 1-2, 4", with the run 1-2 collapsed into a range.
    std::string differ;
};

class KeptOtherwiseAnywhere : public VerifyAnywhere, public testing::WithParamInterface<KeptOtherwiseCase> {};

TEST_P(KeptOtherwiseAnywhere, ExitsWith65NamingTheRecords)
{
    const KeptOtherwiseCase& c = GetParam();
    desk::DeskConfig config = DeskWithFixtures();
    config.faults.alterStored = c.altered;
    StartDesk(config);
    // Restore cases also run on the fixture desk; only the fixture case uses its library.
    const Bytes file = c.fixture ? AddedFixture() : RestoreFile();
    const std::string path = PathOf("sent");
    WriteFile(path, file);

    const auto result = c.fixture ? Cli({"fixtures", "add", path, "--verify"}) : Cli({"restore", path, "--verify"});

    EXPECT_EQ(result.exitStatus, 65);
    const std::string compared = c.fixture ? "the desk's fixture and " : "the desk and ";
    // Only the end of stderr is checked, since a fixture add prints list progress first. The end
    // shows that the read-back completed before the mismatch was reported.
    EXPECT_TRUE(result.err.ends_with(kUpdated +
                                     (c.fixture ? "30 %\n60 %\n100 %\n" : "20 %\n40 %\n60 %\n80 %\n100 %\n") +
                                     "Verification failed: " + compared + path + " differ in " + c.differ + ".\n"))
        << result.err;
    // Even after a mismatch, the sent file stays as it was and nothing else is written.
    EXPECT_EQ(ReadFile(path), file);
    EXPECT_EQ(environment.FileNames(), std::vector<std::string>{"sent"});
}

// One restore case with several altered records, one with a single record, and one fixture case.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeptOtherwiseAnywhere,
    testing::Values(KeptOtherwiseCase{"RestoreRun", false, {1, 2, 4}, "the checksum and records 1-2, 4"},
                    KeptOtherwiseCase{"RestoreOne", false, {3}, "the checksum and record 3"},
                    KeptOtherwiseCase{"Fixture", true, {2}, "the checksum and record 2"}),
    test::CaseName);

// ---- backup read twice --------------------------------------------------------------------

TEST_F(VerifyAnywhere, ABackupWhoseReadingsDifferLeavesTheOldFileAndAsksNothing)
{
    desk::DeskConfig config;
    // The desk alters record 2 of what it sends, from the reading alterSentFrom names on, so two
    // readings of the same desk disagree in that record.
    config.faults.alterSent = {2};
    config.faults.alterSentFrom = 1;
    StartDesk(config);
    const std::string path = PathOf("show.wrk");
    WriteFile(path, kOldBackup);

    // --force answers the overwrite question Yes, as stderr shows, yet the file must survive
    // because the readings disagree.
    const auto result = Cli({"backup", path, "--force", "--verify", "--description", "Never stored"});

    EXPECT_EQ(result.exitStatus, 65);
    // Both readings run to completion before the comparison, then the CLI says the file is left as
    // it was; no description question is asked.
    EXPECT_EQ(result.err,
              "File already exist!\nOverwrite? Yes\n" + kFourRecordProgress + kFourRecordProgress +
                  "Verification failed: two readings of the desk differ in the checksum and record 2.\n" +
                  "olkmixer-cli: " + path + " is left as it was\n");
    EXPECT_EQ(ReadFile(path), kOldBackup);
    EXPECT_EQ(environment.FileNames(), std::vector<std::string>{"show.wrk"});
    // Exactly two backup readings cross the wire, and nothing else.
    EXPECT_EQ(
        test::SettledBytesFromPc(*desk),
        Concat({ReceivingExchange(AsBytes(command::kBackup), 5), ReceivingExchange(AsBytes(command::kBackup), 5)}));
}

TEST_F(VerifyAnywhere, ABackupWhoseReadingsAgreeStoresTheDescriptionGiven)
{
    StartDesk();
    const std::string path = PathOf("gala.wrk");

    const auto result = Cli({"backup", path, "--verify", "--description", "Gala night"});

    EXPECT_EQ(result.exitStatus, 0);
    // The two readings come first, then the description question answered from --description, then
    // the backup notice and the verdict.
    EXPECT_EQ(result.err,
              kFourRecordProgress + kFourRecordProgress + "Would you Edit the description of the file ? Yes\n" +
                  kBackupDone + "Verified: two readings of the desk agree.\n");
    // The stored file is the desk's user data with only the description field replaced by the
    // given text, built here with "\r\n" appended.
    Bytes expected = desk->UserData();
    const Bytes field = datafile::DescriptionBytes("Gala night\r\n");
    std::copy(field.begin(), field.end(), expected.begin() + datafile::kDescriptionOffset);
    EXPECT_EQ(ReadFile(path), expected);
    EXPECT_EQ(environment.FileNames(), std::vector<std::string>{"gala.wrk"});
}

// ---- a reading that fails is not a mismatch ---------------------------------------------

struct FailedReadingCase {
    std::string name;
    std::vector<std::string> arguments; // the file's path follows
    // The command from which the simulator stops answering, -1 in the case that does not use it.
    int silentFromCommand;
    // The record count the desk announces in a reading, -1 in the cases that leave it alone.
    int64_t announcedRecords;
    int exitStatus;
    std::string message;
};

class FailedReadingAnywhere : public VerifyAnywhere, public testing::WithParamInterface<FailedReadingCase> {};

TEST_P(FailedReadingAnywhere, ExitsWithItsResultCode)
{
    const FailedReadingCase& c = GetParam();
    desk::DeskConfig config = DeskWithFixtures();
    config.faults.silentFromCommand = c.silentFromCommand;
    config.faults.announcedRecords = c.announcedRecords;
    StartDesk(config);
    // A backup creates its file, so only restore and fixture add get a file written beforehand;
    // the backup cases build a restore file they never use.
    const bool backup = c.arguments.front() == "backup";
    const Bytes file = c.arguments.front() == "fixtures" ? AddedFixture() : RestoreFile();
    const std::string path = PathOf("file");
    if (!backup)
        WriteFile(path, file);
    std::vector<std::string> arguments = c.arguments;
    // The path and --verify follow the command words, so "fixtures add" stays two words.
    arguments.insert(arguments.end(), {path, "--verify"});

    const auto result = Cli(arguments);

    EXPECT_EQ(result.exitStatus, c.exitStatus);
    EXPECT_TRUE(result.err.ends_with(c.message)) << result.err;
    // Neither "Verified" nor "Verification failed" may appear: a reading that fails ends the run
    // with its own status, never as a mismatch.
    EXPECT_EQ(result.err.find("Verif"), std::string::npos) << result.err;
    // A failed backup leaves no file behind; the other commands leave only the file they were
    // given.
    EXPECT_EQ(environment.FileNames(), backup ? std::vector<std::string>{} : std::vector<std::string>{"file"});
}

// The case names tell which exchange goes silent. The last case announces one record more than
// datafile::kMostRecords, and the CLI reports a broken communication with status 10 instead of not
// responding with 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedReadingAnywhere,
    testing::Values(FailedReadingCase{"RestoreReadBackUnanswered", {"restore"}, 1, -1, 7, kNotResponding},
                    FailedReadingCase{"FixtureFetchUnanswered", {"fixtures", "add"}, 3, -1, 7, kNotResponding},
                    FailedReadingCase{"BackupFirstReadingUnanswered", {"backup"}, 0, -1, 7, kNotResponding},
                    FailedReadingCase{"BackupFirstReadingBeyondAnyDesk",
                                      {"backup"},
                                      -1,
                                      int64_t{datafile::kMostRecords} + 1,
                                      10,
                                      "Problems with communication or communication broken !\nControl the cable !\n"}),
    test::CaseName);

TEST_F(VerifyAnywhere, AFixtureFileThatNamesNoFixtureCannotBeVerified)
{
    StartDesk(DeskWithFixtures());
    Bytes file = AddedFixture();
    // Zeroing the word at kHeaderSize + 18 makes the file name no fixture, as the test name says.
    // Resealing keeps the rest well-formed, so only the missing name is refused.
    test::PutWord(file, datafile::kHeaderSize + 18, 0);
    desk::test::Seal(file);
    WriteFile(PathOf("nameless.fxt"), file);

    const auto result = Cli({"fixtures", "add", PathOf("nameless.fxt"), "--verify"});

    // Status 64 with the --verify message, and nothing on the wire, not even the listing: the file
    // is refused before any exchange.
    EXPECT_EQ(result.exitStatus, 64);
    EXPECT_NE(result.err.find("--verify needs a fixture file that names its fixture"), std::string::npos) << result.err;
    EXPECT_TRUE(test::SettledBytesFromPc(*desk).empty());
}

} // namespace
} // namespace olk
