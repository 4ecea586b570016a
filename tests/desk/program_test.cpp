// The olkdesk program run as a script runs it: read its first lines, talk to the device it names,
// then stop it by closing its input or by a signal.
#include "link/commands.h"
#include "link/datablock.h"
#include "link/littleendian.h"
#include "tests/desk/pcport.h"
#include "tests/support/subprocess.h"
#include "tests/support/testimages.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace olk::desk {
namespace {

// olkdesk with the arguments, read and stopped as a script does.
class Program : public olk::test::ChildProcess {
public:
    explicit Program(const std::vector<std::string>& arguments) : ChildProcess(OLKDESK_PROGRAM, arguments) {}
};

std::string TempPath(const std::string& name)
{
    // The process id in the name keeps concurrent runs from sharing a file.
    return testing::TempDir() + "olkdesk_" + std::to_string(getpid()) + "_" + name;
}

TEST(DeskProgram, PublishesItsDeviceServesTheDeskAndLeavesATranscript)
{
    const std::string fixturePath = TempPath("par.fxt");
    const test::Bytes fixture = test::FixtureFile("PAR64", 64);
    std::ofstream(fixturePath, std::ios::binary)
        .write(reinterpret_cast<const char*>(fixture.data()), static_cast<std::streamsize>(fixture.size()));
    const std::string transcriptPath = TempPath("transcript.txt");

    Program desk({"--publish", "COM3", "--until-stdin-eof", "--free-memory", "777", "--fixture", fixturePath,
                  "--transcript", transcriptPath});
    // The first printed line is the device path, and the second maps the published name to it.
    const std::string path = desk.ReadLine();
    ASSERT_EQ(path.rfind("/dev/pts/", 0), 0u) << path;
    EXPECT_EQ(desk.ReadLine(), "COM3=" + path);
    {
        test::PcPort pc(path);
        pc.Send(command::kFreeMemory);
        // The free-memory answer is four bytes holding the configured 777 as a little-endian
        // dword.
        const test::Bytes answer = pc.Receive(4);
        ASSERT_EQ(answer.size(), 4u);
        EXPECT_EQ(ReadDWord(answer.data(), 0), 777u);
        pc.Send(command::kRemoveFixture);
        std::string name = "PAR64";
        // The name is sent as a twelve-byte field padded with NULs.
        name.resize(12, '\0');
        pc.Send(std::span(reinterpret_cast<const uint8_t*>(name.data()), name.size()));
        EXPECT_EQ(pc.Receive(1), test::Bytes{kAck}) << "the fixture from the file, under the name the file gives";
    }
    // With --until-stdin-eof, closing its input is what ends the program, and it must exit with 0.
    desk.CloseInput();
    EXPECT_EQ(desk.Wait(), 0);

    std::ifstream transcript(transcriptPath);
    std::vector<std::string> lines;
    for (std::string line; std::getline(transcript, line);)
        lines.push_back(line);
    ASSERT_GE(lines.size(), 4u);
    // Each transcript line shows the direction, both line rates and the bytes in hex; 777 is
    // 0x309, which is sent as 09 03 00 00.
    EXPECT_NE(lines[0].find("PC->desk  pc 9600  desk 9600  E5 57 A4 84"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("desk->PC  pc 9600  desk 9600  09 03 00 00"), std::string::npos) << lines[1];
    std::remove(fixturePath.c_str());
    std::remove(transcriptPath.c_str());
}

TEST(DeskProgram, EndsCleanlyOnASignal)
{
    // Reading the first line makes sure the program is running before the signal is sent, and both
    // signals must lead to exit code 0.
    for (int signal : {SIGTERM, SIGINT}) {
        Program desk({});
        ASSERT_FALSE(desk.ReadLine().empty());
        desk.Signal(signal);
        EXPECT_EQ(desk.Wait(), 0) << strsignal(signal);
    }
}

TEST(DeskProgram, ExitCodesForHelpAndForWhatItCannotRun)
{
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
    };
    // Help exits with 0, option errors with 2, and a user-data file that cannot be read with 1.
    const Case cases[] = {
        {{"--help"}, 0},
        {{"--no-such-option"}, 2},
        {{"--model", "300"}, 2},
        {{"--user-data", "/nonexistent/desk.wrk"}, 1},
    };
    for (const Case& c : cases) {
        Program desk(c.arguments);
        const std::string printed = desk.ReadAll();
        EXPECT_EQ(desk.Wait(), c.exitCode) << c.arguments.front();
        if (c.exitCode == 0) {
            // Only the help run is checked for its output, which must mention the published port
            // form.
            EXPECT_NE(printed.find("--publish COMn"), std::string::npos);
        }
    }
}

} // namespace
} // namespace olk::desk
