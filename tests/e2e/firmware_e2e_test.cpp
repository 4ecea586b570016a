// The firmware update end to end: the .hex file read and checked before the desk is greeted,
// then the image streamed at 9600 baud against the desk simulator.
#include "desk/desksimulator.h"
#include "firmware/aggiornafirmware.h"
#include "link/commands.h"
#include "tests/support/cases.h"
#include "tests/support/deskoncom1.h"
#include "tests/support/hexfiles.h"
#include "tests/support/settled.h"
#include "tests/support/subprocess.h"
#include "tests/support/windowstart.h"
#include "tests/support/wirebytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace olk {
namespace {

using test::AsBytes;
using test::Bytes;
using test::Concat;
using Clock = std::chrono::steady_clock;
using test::PrintTo;

// Binary mode keeps "\r\n" as written on every platform. The temporary stream is closed at the end
// of the statement, so the text is on disk before the path is used.
void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

class FirmwareEndToEnd : public testing::Test, public test::DeskOnCom1 {
protected:
    // Runs AggiornaFirmware on COM1 with the path as its file argument and a 60-second limit, and
    // returns the code test::ReportedCode takes from the run.
    int Run(const std::string& path)
    {
        return test::ReportedCode(
            test::RunOnCom1<AggiornaFirmware>(views, {test::Takes::File, path, std::chrono::seconds(60)}));
    }

    // Always writes firmware.hex as the hex text of the member image, which is the image the desk
    // is expected to receive.
    std::string SignedHexFile()
    {
        std::string path = PathOf("firmware.hex");
        WriteText(path, test::HexText(image));
        return path;
    }

    test::RecordingViews views;
    Bytes image = test::SignedImage(3);
};

// One refused file: the file's text, the code expected and the only dialog expected.
struct FileCase {
    const char* name;
    std::string text;
    int code;
    const char* dialog;
};

class RefusedFirmwareTest : public FirmwareEndToEnd, public testing::WithParamInterface<FileCase> {};

TEST_P(RefusedFirmwareTest, IsRefusedBeforeTheDeskIsGreeted)
{
    // The desk is started so that the test can show nothing reached it.
    StartDesk();
    const std::string path = PathOf("bad.hex");
    WriteText(path, GetParam().text);

    EXPECT_EQ(Run(path), GetParam().code);

    // No byte reaches the desk, so the file is read and judged before any greeting.
    EXPECT_TRUE(test::SettledBytesFromPc(*desk).empty());
    EXPECT_EQ(views.Matching("dialog"), std::vector<std::string>{GetParam().dialog});
    EXPECT_EQ(views.endedNotices, 1);
}

// An empty file gives 2 and text without records gives 4. A record at 0xFFFF carrying two bytes
// puts its second byte at 0x10000, which gives 3.
INSTANTIATE_TEST_SUITE_P(
    Files, RefusedFirmwareTest,
    testing::Values(FileCase{"Empty", "", 2, "dialog Error: Error while reading the file"},
                    FileCase{"NoRecords", "just text\r\n", 4,
                             "dialog Error: CheckSum file error.\nFile is corrupted or wrong file has been chosen !"},
                    FileCase{"PastTheImage", test::HexRecord(0xFFFF, {1, 2}), 3,
                             "dialog Error: File is corrupted or wrong file has been chosen !"}),
    test::CaseName);

TEST_F(FirmwareEndToEnd, AMissingFileNamesItself)
{
    StartDesk();
    // A missing file gives 1 and a warning dialog, not an error, naming the path.
    EXPECT_EQ(Run(PathOf("none.hex")), 1);
    EXPECT_EQ(views.Matching("dialog"),
              std::vector<std::string>{"dialog Warning: " + PathOf("none.hex") + ": cannot open this file"});
}

TEST_F(FirmwareEndToEnd, AFileWrittenByObjcopyIsAccepted)
{
    const std::string binary = PathOf("image.bin");
    test::WriteFile(binary, image);
    const std::string hex = PathOf("objcopy.hex");
    // This test needs /usr/bin/objcopy, which converts the raw image into an ihex file.
    const auto converted = test::RunProgram("/usr/bin/objcopy", {"-I", "binary", "-O", "ihex", binary, hex});
    ASSERT_EQ(converted.exitStatus, 0) << converted.err;

    auto operation = MakeOperation<AggiornaFirmware>("COM1", views.Targets(), views.AsViews());
    // No desk is started: only Prepare runs, and the test takes its nonzero result as acceptance.
    ASSERT_NE(operation->Prepare(hex), 0);
    // objcopy's extended-address record lands in the unchecked first bytes; the rest is the image.
    EXPECT_TRUE(std::equal(image.begin() + 0x2800, image.end(), operation->Image().begin() + 0x2800));
}

TEST_F(FirmwareEndToEnd, TheImageGoesOutWholeAt9600WithoutABaudValue)
{
    StartDesk();
    // 11 is the code for a desk that confirms the update.
    EXPECT_EQ(Run(SignedHexFile()), 11);

    // The line carries the command and then the whole image, with no baud value between them.
    EXPECT_EQ(test::SettledBytesFromPc(*desk), Concat({AsBytes(command::kFirmware), image}));
    EXPECT_EQ(desk->ReceivedFirmware(), image);
    // Every transcript entry ran at 9600 on both the PC and the desk side.
    for (const auto& entry : desk->Transcript()) {
        EXPECT_EQ(entry.pcRate, 9600u);
        EXPECT_EQ(entry.deskRate, 9600u);
    }
    const auto positions = views.Matching("progress.position");
    // Progress must step to 99 and then reach 100 exactly once, as the last position.
    ASSERT_GE(positions.size(), 3u);
    EXPECT_EQ(positions[positions.size() - 2], "progress.position=99");
    EXPECT_EQ(positions.back(), "progress.position=100");
    EXPECT_EQ(std::count(positions.begin(), positions.end(), "progress.position=100"), 1);
    EXPECT_EQ(views.Matching("baudValue=57600"), std::vector<std::string>{});
    EXPECT_EQ(views.Matching("dialog"),
              std::vector<std::string>{"dialog Information: The mixer is updated well right !"});
}

struct VerdictCase {
    const char* name;
    // The byte the desk sends after the image, or std::nullopt for no answer.
    std::optional<uint8_t> verdict;
    int code;
};

class VerdictTest : public FirmwareEndToEnd, public testing::WithParamInterface<VerdictCase> {};

// The desk receives the whole image in every case, so only the final byte decides the code.
TEST_P(VerdictTest, TheConfirmationByteDecidesTheEnd)
{
    desk::DeskConfig config;
    config.firmwareVerdict = GetParam().verdict;
    StartDesk(config);
    EXPECT_EQ(Run(SignedHexFile()), GetParam().code);
    EXPECT_EQ(desk->ReceivedFirmware(), image);
}

// 0xA6 gives 11 and 0xA7 gives 12. A block acknowledgement, or any other byte, gives 13, and
// silence gives 10.
INSTANTIATE_TEST_SUITE_P(Verdicts, VerdictTest,
                         testing::Values(VerdictCase{"Accepted", 0xA6, 11}, VerdictCase{"Refused", 0xA7, 12},
                                         VerdictCase{"BlockAck", 0xE6, 13}, VerdictCase{"Other", 0x42, 13},
                                         VerdictCase{"Silent", std::nullopt, 10}),
                         test::CaseName);

TEST_F(FirmwareEndToEnd, CancelStopsAfterThePieceInFlight)
{
    // The desk stops reading for a while once a quarter of the image is in, so the Cancel pressed
    // at 10 % lands while pieces are still going out, however busy this machine is.
    desk::DeskConfig config;
    // 16384 bytes is a quarter of the image, and the stall of 1500 ms holds the transfer there.
    config.faults.firmwareStallAt = 16384;
    config.faults.firmwareStallMs = 1500;
    StartDesk(config);
    // The Cancel is simulated by calling Terminate on the attached view when progress records 10.
    views.onRecord = [this](const std::string& entry) {
        if (entry == "progress.position=10")
            views.attached->Terminate();
    };

    // 9 is the code for an update stopped by the user.
    EXPECT_EQ(Run(SignedHexFile()), 9);

    const Bytes sent = test::SettledBytesFromPc(*desk);
    ASSERT_GT(sent.size(), 3u);
    // The 3 bytes before the image are the command, and the rest are image bytes.
    const std::size_t imageBytes = sent.size() - 3;
    // The piece in flight still finishes, so whole 512-byte pieces went out, fewer than the whole
    // image.
    EXPECT_EQ(imageBytes % 512, 0u);
    EXPECT_LT(imageBytes, image.size());
    EXPECT_EQ(views.Matching("dialog"),
              std::vector<std::string>{"dialog Information: Transmission interrupted by user."});
}

TEST_F(FirmwareEndToEnd, APieceTheLineTakesOnlyInPartIsContinued)
{
    desk::DeskConfig config;
    // 1100 is not a multiple of 512, so the stall falls 76 bytes into the third piece (2 × 512 =
    // 1024).
    config.faults.firmwareStallAt = 1100; // the line then backs up mid-piece
    config.faults.firmwareStallMs = 2600;
    StartDesk(config);

    // Even after the partial write, the rest of the piece follows and the desk receives the image
    // whole.
    EXPECT_EQ(Run(SignedHexFile()), 11);
    EXPECT_EQ(desk->ReceivedFirmware(), image);
}

} // namespace
} // namespace olk
