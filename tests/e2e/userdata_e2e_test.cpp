// Backup and restore end to end: real operation threads against the desk simulator on a
// pseudo-terminal, with the files in a temporary directory.
#include "desk/desksimulator.h"
#include "link/commands.h"
#include "link/datablock.h"
#include "tests/support/cases.h"
#include "tests/support/deskoncom1.h"
#include "tests/support/settled.h"
#include "tests/support/testimages.h"
#include "tests/support/windowstart.h"
#include "tests/support/wirebytes.h"
#include "userdata/backupuserdata.h"
#include "userdata/datafile.h"
#include "userdata/restoreuserdata.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace olk {
namespace {

using test::PrintTo;
using test::ReadFile;
using test::WriteFile;

using test::AsBytes;
using test::Bytes;
using test::Concat;

// Dialog texts as the recording views log them: the word dialog, the kind of dialog, then its
// message.
const std::string kOverwrite = "dialog Confirm: File already exist!\nOverwrite?";
const std::string kEditQuestion = "dialog Confirm: Would you Edit the description of the file ?";
const std::string kBackupDone = "dialog Information: The Backup process is done !";

// A user data image of the given model with its records sealed into the header.
Bytes WorkFileOfModel(uint8_t modelCode, std::size_t records = 2)
{
    // The image is built with the given record count, then only the byte at kModelCodeOffset is
    // overwritten; every other byte stays as WorkFile made it.
    Bytes image = desk::test::WorkFile(records, 5);
    image[datafile::kModelCodeOffset] = modelCode;
    return image;
}

class UserDataEndToEnd : public testing::Test, public test::DeskOnCom1 {
protected:
    // Names of the files now in the test's temporary directory; the failure tests use it to prove
    // no partial file is left behind.
    std::vector<std::string> FilesInDirectory() const { return environment.FileNames(); }

    template <typename Operation> int Run(const std::string& argument)
    {
        // Starts the operation on COM1 with the path as its file argument and returns the code it
        // reported: 35 is a finished backup, 11 a finished restore, 0 a backup whose overwrite was
        // declined.
        return test::ReportedCode(test::RunOnCom1<Operation>(views, {test::Takes::File, argument}));
    }

    // Holds the recorded view calls and the dialog answers the run will give, in order.
    test::RecordingViews views;
};

TEST_F(UserDataEndToEnd, ABackupWritesTheDesksDataWithProgressAndTheDescriptionQuestion)
{
    StartDesk();
    const std::string path = PathOf("show.wrk");

    // No file exists at the path yet, so there is no overwrite question and the run goes straight
    // to the transfer.
    EXPECT_EQ(Run<BackupUserData>(path), 35);

    // The file is the desk's user data byte for byte, since the description question was left
    // unanswered and nothing was edited.
    EXPECT_EQ(ReadFile(path), desk->UserData());
    EXPECT_EQ(test::SettledBytesFromPc(*desk).front(), 0xE5);
    // The position rises in quarter steps from 0 to 100 as the records arrive.
    EXPECT_EQ(views.Matching("progress.position"),
              (std::vector<std::string>{"progress.position=0", "progress.position=25", "progress.position=50",
                                        "progress.position=75", "progress.position=100"}));
    // With no answers queued the description question is declined, so the editor is prepared but
    // never shown, and the done message follows.
    EXPECT_EQ(views.Matching("dialog"), (std::vector<std::string>{kEditQuestion, kBackupDone}));
    EXPECT_EQ(views.Matching("progress.caption"),
              std::vector<std::string>{"progress.caption=Connected to the mixer...            receiving data..."});
    // The description arrives with the header, before the records, and fills the editor.
    const auto& log = views.log;
    // The description comes with the header: its log entry must precede the first progress step
    // past 0.
    const auto described = std::find(log.begin(), log.end(), "receivedDescription=File Description: Simulated desk");
    ASSERT_NE(described, log.end());
    EXPECT_LT(described - log.begin(), std::find(log.begin(), log.end(), "progress.position=25") - log.begin());
    EXPECT_NE(std::find(log.begin(), log.end(), "editor.prepare=Simulated desk"), log.end());
    EXPECT_EQ(views.Matching("editor.show"), std::vector<std::string>{});
    // The chain stays in place on success; every failed backup below clears it.
    EXPECT_FALSE(views.chainCleared);
}

TEST_F(UserDataEndToEnd, ABackupOfNoRecordsIsTheHeaderAloneAndStillAsksForADescription)
{
    desk::DeskConfig config;
    // An image with no records, so the desk sends its 256-byte header alone.
    config.userData = desk::test::WorkFile(0, 1);
    StartDesk(config);
    const std::string path = PathOf("empty.wrk");

    EXPECT_EQ(Run<BackupUserData>(path), 35);

    EXPECT_EQ(ReadFile(path).size(), 256u);
    // Without records the position never moves past 0, yet the description question is still
    // asked.
    EXPECT_EQ(views.Matching("progress.position"), std::vector<std::string>{"progress.position=0"});
    EXPECT_EQ(views.Matching("dialog"), (std::vector<std::string>{kEditQuestion, kBackupDone}));
}

TEST_F(UserDataEndToEnd, TheEditorWritesIntoTheNewBackup)
{
    StartDesk();
    const std::string path = PathOf("show.wrk");
    // An existing 700-byte file brings the overwrite question first; the two yes answers take the
    // overwrite, then the edit.
    WriteFile(path, Bytes(700, 0x11));
    views.dialogs.answers = {kAnswerYes, kAnswerYes};
    // The editor callback writes through the handle it is given, which belongs to the new backup.
    views.onEditDescription = [](int handle) { datafile::StoreDescription(handle, "Gala night\r\n"); };

    EXPECT_EQ(Run<BackupUserData>(path), 35);

    const Bytes file = ReadFile(path);
    // The stored field carries a trailing CR LF, and Description reads it back without them.
    EXPECT_EQ(datafile::Description(file.data()), "Gala night");
    // The expected file is the desk's data with only the description field replaced, so the edit
    // touches nothing else.
    Bytes expected = desk->UserData();
    ASSERT_EQ(file.size(), expected.size());
    const Bytes field = datafile::DescriptionBytes("Gala night\r\n");
    std::copy(field.begin(), field.end(), expected.begin() + datafile::kDescriptionOffset);
    EXPECT_EQ(file, expected);
    // No temporary file is left beside the backup.
    EXPECT_EQ(FilesInDirectory(), std::vector<std::string>{"show.wrk"});
}

TEST_F(UserDataEndToEnd, DecliningTheOverwriteLeavesTheFileAndTheDeskAlone)
{
    StartDesk();
    const std::string path = PathOf("keep.wrk");
    const Bytes old(512, 0x42);
    WriteFile(path, old);

    // With no answers the overwrite is declined: code 0, one ended notice, the old file untouched
    // and not a byte sent, since the question comes before the port opens.
    EXPECT_EQ(Run<BackupUserData>(path), 0);

    EXPECT_EQ(views.Matching("dialog"), std::vector<std::string>{kOverwrite});
    EXPECT_EQ(views.endedNotices, 1);
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_TRUE(test::SettledBytesFromPc(*desk).empty());
}

struct FailureCase {
    const char* name;
    // Applied to the desk's faults before the desk starts.
    std::function<void(desk::Faults&)> fault;
    int code;
    bool cancel;
};

class FailedBackupTest : public UserDataEndToEnd, public testing::WithParamInterface<FailureCase> {
protected:
    void StartFaultyDesk()
    {
        desk::DeskConfig config;
        // Four pieces of 64, 64, 64 and 66 bytes, 40 ms apart, make each block slow enough for the
        // cancel to arrive during the transfer.
        if (GetParam().cancel) { // slow blocks, so that Cancel lands mid-transfer
            config.faults.pieces = {64, 64, 64, 66};
            config.faults.pieceDelayMs = 40;
        }
        // Applied after the piece settings, so a case's fault is added on top of them.
        GetParam().fault(config.faults);
        StartDesk(config);
        if (GetParam().cancel)
            views.onRecord = [this](const std::string& entry) {
                if (entry == "progress.position=25")
                    views.attached->Terminate();
            };
    }
};

// A backup that fails never costs the previous file: the new one is written beside it and
// removed, and nothing else is left in the directory.
TEST_P(FailedBackupTest, KeepsTheOldFileByteForByteAndLeavesNoStrayFile)
{
    StartFaultyDesk();
    const std::string path = PathOf("previous.wrk");
    const Bytes old = desk::test::WorkFile(3, 9);
    WriteFile(path, old);
    // The one answer accepts the overwrite, so each failure happens after the old file could have
    // been replaced.
    views.dialogs.answers = {kAnswerYes};

    EXPECT_EQ(Run<BackupUserData>(path), GetParam().code);

    // The old file is unchanged byte for byte, no stray file remains, and the failure cleared the
    // chain.
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_EQ(FilesInDirectory(), std::vector<std::string>{"previous.wrk"});
    EXPECT_TRUE(views.chainCleared);
    EXPECT_EQ(views.Matching("editor.show"), std::vector<std::string>{});
    // Only the first dialog is checked, because those after the overwrite question differ from
    // case to case.
    EXPECT_EQ(views.Matching("dialog").front(), kOverwrite);
}

TEST_P(FailedBackupTest, IntoANewNameLeavesNoFileBehind)
{
    StartFaultyDesk();
    EXPECT_EQ(Run<BackupUserData>(PathOf("new.wrk")), GetParam().code);
    // A failed backup into a new name leaves the directory empty.
    EXPECT_TRUE(FilesInDirectory().empty());
}

// Codes per failure: 7 for a silent desk, 4 for a wrong data sum, 9 for a cancel, 10 for fifteen
// refusals.
INSTANTIATE_TEST_SUITE_P(Failures, FailedBackupTest,
                         testing::Values(FailureCase{"SilentDesk", [](desk::Faults& f) { f.silent = true; }, 7, false},
                                         FailureCase{"ChecksumMismatch", [](desk::Faults& f) { f.wrongDataSum = true; },
                                                     4, false},
                                         FailureCase{"Cancel", [](desk::Faults&) {}, 9, true},
                                         FailureCase{"FifteenRefusals",
                                                     [](desk::Faults& f) {
                                                         // As in the link tests, refusals count over the
                                                         // whole transfer and the fifteenth ends it.
                                                         f.corruptSum = {{0, 5}, {1, 5}, {2, 5}};
                                                     },
                                                     10, false}),
                         test::CaseName);

TEST_F(UserDataEndToEnd, AChecksumMismatchNeverAsksForADescription)
{
    desk::DeskConfig config;
    config.faults.wrongDataSum = true;
    StartDesk(config);
    // Code 4 and the checksum message alone: the data is refused before a description question
    // could be asked.
    EXPECT_EQ(Run<BackupUserData>(PathOf("x.wrk")), 4);
    EXPECT_EQ(views.Matching("dialog"),
              std::vector<std::string>{
                  "dialog Error: CheckSum file error.\nFile is corrupted or wrong file has been chosen !"});
}

TEST_F(UserDataEndToEnd, AFileThatCannotBeCreatedIsReportedWithoutTheOverwriteQuestion)
{
    StartDesk();
    // A path in a directory that does not exist fails with code 33, with no overwrite question and
    // not a byte sent.
    EXPECT_EQ(Run<BackupUserData>(PathOf("no such directory/x.wrk")), 33);
    EXPECT_EQ(views.Matching("dialog"), std::vector<std::string>{"dialog Error: Cannot create file!"});
    EXPECT_TRUE(test::SettledBytesFromPc(*desk).empty());
}

struct BadFileCase {
    const char* name;
    std::function<void(Bytes&)> spoil;
    int code;
    const char* dialog;
};

class RefusedRestoreTest : public UserDataEndToEnd, public testing::WithParamInterface<BadFileCase> {};

TEST_P(RefusedRestoreTest, IsRefusedBeforeThePortOpens)
{
    StartDesk();
    Bytes image = desk::test::WorkFile(3, 2);
    // The case spoils a three-record image before it is written to disk.
    GetParam().spoil(image);
    const std::string path = PathOf("bad.wrk");
    WriteFile(path, image);

    EXPECT_EQ(Run<RestoreUserData>(path), GetParam().code);

    EXPECT_TRUE(test::SettledBytesFromPc(*desk).empty());
    // Length faults give code 3, a changed byte gives code 4 with the checksum message, and an
    // empty file gives code 2; in each case nothing reaches the desk.
    EXPECT_EQ(views.Matching("dialog"), std::vector<std::string>{GetParam().dialog});
    EXPECT_EQ(views.endedNotices, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedRestoreTest,
    testing::Values(BadFileCase{"OneByteTooLong", [](Bytes& b) { b.push_back(0); }, 3,
                                "dialog Error: File is corrupted or wrong file has been chosen !"},
                    BadFileCase{"OneByteTooShort", [](Bytes& b) { b.pop_back(); }, 3,
                                "dialog Error: File is corrupted or wrong file has been chosen !"},
                    BadFileCase{"RecordCountFarTooLarge",
                                [](Bytes& b) {
                                    // The image is cut to the 256-byte header and its bytes at
                                    // offsets 8 to 11 are rewritten; the file is then refused with
                                    // code 3, as one byte too many or too few is.
                                    b.resize(256);
                                    b[8] = 0;
                                    b[9] = 0;
                                    b[10] = 0;
                                    b[11] = 1;
                                },
                                3, "dialog Error: File is corrupted or wrong file has been chosen !"},
                    BadFileCase{
                        "ChecksumOffByOne", [](Bytes& b) { ++b[0]; }, 4,
                        "dialog Error: CheckSum file error.\nFile is corrupted or wrong file has been chosen !"},
                    BadFileCase{"Empty", [](Bytes& b) { b.clear(); }, 2, "dialog Error: Error while reading the file"}),
    test::CaseName);

TEST_F(UserDataEndToEnd, AMissingFileNamesItselfInTheWarning)
{
    StartDesk();
    const std::string path = PathOf("gone.wrk");
    // Code 1 comes as a warning rather than an error, and the message names the path.
    EXPECT_EQ(Run<RestoreUserData>(path), 1);
    EXPECT_EQ(views.Matching("dialog"),
              std::vector<std::string>{"dialog Warning: " + path + ": cannot open this file"});
}

struct ModelCase {
    uint8_t fileModel;
    uint8_t deskModel;
    uint8_t deskSub;
    int code;

    std::string Name() const { return std::to_string(fileModel) + " into " + std::to_string(deskModel); }
};

class ModelFitTest : public UserDataEndToEnd, public testing::WithParamInterface<ModelCase> {};

// Files of model 20 fit only model 20 desks, and the other way round; 12 and 24 mix freely.
TEST_P(ModelFitTest, ChecksTheFileAgainstTheDeskRightAfterTheHandshake)
{
    // The desk reports the case's model and sub code, and the file carries its own model byte.
    desk::DeskConfig config;
    config.modelCode = GetParam().deskModel;
    config.subCode = GetParam().deskSub;
    StartDesk(config);
    const Bytes image = WorkFileOfModel(GetParam().fileModel);
    const std::string path = PathOf("models.wrk");
    WriteFile(path, image);

    EXPECT_EQ(Run<RestoreUserData>(path), GetParam().code);

    // Code 20 ends right after the handshake, so the PC has sent only the restore command.
    if (GetParam().code == 20) {
        EXPECT_EQ(test::SettledBytesFromPc(*desk), AsBytes(command::kRestore));
        EXPECT_EQ(views.Matching("dialog"),
                  std::vector<std::string>{"dialog Error: The User Data file is not compatible with this mixer type!"});
    } else {
        // Otherwise the desk ends holding the whole image; Eventually polls until its last write
        // has landed.
        EXPECT_TRUE(test::Eventually([&] { return desk->UserData() == image; }));
    }
}

// Model 20 fits only model 20, while 12 and 24 fit each other.
INSTANTIATE_TEST_SUITE_P(Models, ModelFitTest,
                         testing::Values(ModelCase{20, 12, 0x00, 20}, ModelCase{20, 24, 0xA6, 20},
                                         ModelCase{12, 20, 0xA6, 20}, ModelCase{24, 20, 0xA6, 20},
                                         ModelCase{12, 24, 0x00, 11}, ModelCase{24, 12, 0xA6, 11},
                                         ModelCase{20, 20, 0xA6, 11}));

TEST_F(UserDataEndToEnd, ARestoreSendsEveryBlockWithProgressAndReportsSuccess)
{
    StartDesk();
    const Bytes image = desk::test::WorkFile(4, 7);
    const std::string path = PathOf("send.wrk");
    WriteFile(path, image);

    // Code 11 is a finished restore.
    EXPECT_EQ(Run<RestoreUserData>(path), 11);

    EXPECT_TRUE(test::Eventually([&] { return desk->UserData() == image; }));
    // Position 0 is reported twice before the first record goes out, then rises in quarter steps
    // over the four records.
    EXPECT_EQ(views.Matching("progress.position"),
              (std::vector<std::string>{"progress.position=0", "progress.position=0", "progress.position=25",
                                        "progress.position=50", "progress.position=75", "progress.position=100"}));
    EXPECT_EQ(views.Matching("dialog"),
              std::vector<std::string>{"dialog Information: The mixer is updated well right !"});
    EXPECT_EQ(views.Matching("progress.caption"),
              std::vector<std::string>{"progress.caption=Connected to the mixer...            transmitting data..."});
}

TEST_F(UserDataEndToEnd, ARefusedBlockIsSentAgainAndTheRestoreGoesOn)
{
    desk::DeskConfig config;
    // Block 1, the first record after the header, is refused three times and accepted on its
    // fourth sending.
    config.faults.nakBlocks = {{1, 3}};
    StartDesk(config);
    const Bytes image = desk::test::WorkFile(2, 3);
    WriteFile(PathOf("send.wrk"), image);

    EXPECT_EQ(Run<RestoreUserData>(PathOf("send.wrk")), 11);

    EXPECT_TRUE(test::Eventually([&] { return desk->UserData() == image; }));
    // The refused record went out four times, the header and the other record once each.
    EXPECT_EQ(test::SettledBytesFromPc(*desk).size(), 4 + 4 + 6 * kBlockSize);
}

TEST_F(UserDataEndToEnd, AnAnswerThatIsNeitherAckNorNakEndsTheRestoreAtOnce)
{
    desk::DeskConfig config;
    // The desk answers block 0 with 0x00 instead of an acknowledgement; the restore ends with code
    // 10 after that one block and does not send it again.
    config.faults.answerByte = {{0, 0x00}};
    StartDesk(config);
    WriteFile(PathOf("send.wrk"), desk::test::WorkFile(2, 3));

    EXPECT_EQ(Run<RestoreUserData>(PathOf("send.wrk")), 10);
    EXPECT_EQ(test::SettledBytesFromPc(*desk).size(), 4 + 4 + kBlockSize);
}

TEST_F(UserDataEndToEnd, AHeaderWithoutRecordsIsRestoredAndShowsTheTransferComplete)
{
    StartDesk();
    // A header with no records is a single block, yet the progress still reaches 100.
    const Bytes image = desk::test::WorkFile(0, 1);
    WriteFile(PathOf("empty.wrk"), image);

    EXPECT_EQ(Run<RestoreUserData>(PathOf("empty.wrk")), 11);

    EXPECT_TRUE(test::Eventually([&] { return desk->UserData() == image; }));
    EXPECT_EQ(views.Matching("progress.position"),
              (std::vector<std::string>{"progress.position=0", "progress.position=100"}));
}

TEST_F(UserDataEndToEnd, CancelWhileTheLastBlockIsAcknowledgedStillEndsInterrupted)
{
    desk::DeskConfig config;
    // Each answer is held back 300 ms, which leaves a window after the last block arrives and
    // before it is acknowledged.
    config.faults.answerDelayMs = 300;
    StartDesk(config);
    const Bytes image = desk::test::WorkFile(4, 7);
    WriteFile(PathOf("send.wrk"), image);
    // Cancel once the desk holds the last block and is about to acknowledge it.
    const std::size_t everyBlock = 4 + 4 + 5 * kBlockSize;
    // The canceller waits until the desk holds every byte, then presses Cancel while the last
    // acknowledgement is still held back.
    std::thread canceller([&] {
        test::Eventually([&] { return desk->BytesFromPc().size() >= everyBlock; });
        views.PressCancel();
    });

    const int code = Run<RestoreUserData>(PathOf("send.wrk"));
    // Joined before the checks, so the cancel has been pressed by the time they run.
    canceller.join();

    // The cancel still decides the result: code 9, even though the desk ends up holding the whole
    // image.
    EXPECT_EQ(code, 9);
    EXPECT_TRUE(test::Eventually([&] { return desk->UserData() == image; })); // the desk took every block
    EXPECT_EQ(views.Matching("dialog"),
              std::vector<std::string>{"dialog Information: Transmission interrupted by user."});
}

} // namespace
} // namespace olk
