// olkmixer-cli on several desks at once: eight desk simulators on eight pseudo-terminals, COM1 to
// COM8 leading to them, backed up into a directory or greeted in one run.
#include "desk/desksimulator.h"
#include "link/commands.h"
#include "tests/e2e/cliprogram.h"
#include "tests/support/jsondocuments.h"
#include "tests/support/linkenvironment.h"
#include "tests/support/subprocess.h"
#include "tests/support/testimages.h"
#include "tests/support/wirebytes.h"
#include "userdata/datafile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>
#include <thread>

namespace olk {
namespace {

using test::JsonType;

// Eight digits, a T, six digits and a Z, the shape the strftime format "%Y%m%dT%H%M%SZ" in
// ATakenNameGetsANumber writes.
constexpr const char* kTimePattern = R"(\d{8}T\d{6}Z)";
// The message of each successful desk, in the table, in the JSON and on standard error.
constexpr const char* kBackupDone = "The Backup process is done !";

// The lines of a text, without their line feeds.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops each line feed; a last line without one is still kept, and an empty text gives
    // no lines.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The last part of a path as either system writes it.
std::string BaseName(const std::string& path)
{
    // Looks for both separators: "d\\x.WRK" and "d/x.WRK" both give "x.WRK", and a name with
    // neither comes back whole.
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A desk of the eight: how it names itself, what it holds, and how it fails, if it does.
struct FleetDesk {
    // modelCode, subCode and release are passed to DeskOfModel to build the desk.
    uint8_t modelCode;
    uint8_t subCode;
    std::string release;
    // How many blocks the desk's user data holds: the records column, and the last done count of
    // its progress.
    std::size_t records;
    std::string stem; // the file's name up to the time, or empty when the backup fails
    // The status expected for this desk in the JSON document and its result event: 0 on success.
    int status;
    // Expected verbatim in the JSON and, with its line feeds turned to spaces, in the table.
    std::string message;
    // Set into faults.silent: the desk answers nothing.
    bool silent = false;
    // Set into faults.wrongDataSum: the header's data sum is wrong.
    bool wrongSum = false;
};

// Two lines; the table shows them joined by a space, and standard error shows each as its own line
// after the port.
const std::string kChecksumText = "CheckSum file error.\nFile is corrupted or wrong file has been chosen !";

// Two of them fail: COM3 answers nothing, COM6 sends a header whose data sum is wrong. COM2
// names itself with a slash and holds a release with a slash and a colon.
const std::vector<FleetDesk> kFleet{
    {0x0C, 0x00, "2.10", 3, "Korvan-1_2.10_COM1_", 0, kBackupDone},
    {0x0C, 0xA6, "2/1:0", 4, "Korvan-1-XT_2-1-0_COM2_", 0, kBackupDone},
    {0x18, 0x00, "3.01", 2, "", 7, "Mixer not responding !", true},
    {0x18, 0xA6, "3.02", 3, "Korvan-2-XT_3.02_COM4_", 0, kBackupDone},
    {0x14, 0xA6, "1.5", 5, "Duvessa_1.5_COM5_", 0, kBackupDone},
    {0x0C, 0x00, "2.11", 3, "", 4, kChecksumText, false, true},
    {0x18, 0x00, "3.00", 2, "Korvan-2_3.00_COM7_", 0, kBackupDone},
    {0x14, 0xA6, "1.6", 4, "Duvessa_1.6_COM8_", 0, kBackupDone},
};

class DesksAnywhere : public testing::Test {
protected:
    DesksAnywhere()
    {
        // Overwrites any LC_ALL this process already had (the third argument is 1).
        setenv("LC_ALL", "C.UTF-8", 1);
        test::ForgetCliSettings();
        // The backups directory exists before every test, empty, under the environment's
        // directory.
        std::filesystem::create_directory(Into());
    }

    void StartDesks(const std::vector<desk::DeskConfig>& configs)
    {
        // Desks are numbered by position: the first config is COM1, the second COM2, and so on.
        std::map<std::string, std::string> ports;
        for (const desk::DeskConfig& config : configs) {
            desks.push_back(std::make_unique<desk::DeskSimulator>(config));
            ports["COM" + std::to_string(desks.size())] = desks.back()->DevicePath();
        }
        // Only after every simulator exists are the COM names handed to the environment, all at
        // once.
        environment.MapPorts(ports);
    }

    void StartFleet()
    {
        std::vector<desk::DeskConfig> configs;
        for (std::size_t i = 0; i < kFleet.size(); ++i) {
            const FleetDesk& fleet = kFleet[i];
            desk::DeskConfig config = desk::test::DeskOfModel(fleet.modelCode, fleet.subCode, fleet.release);
            // The second argument differs for each desk.
            config.userData = desk::test::WorkFile(fleet.records, static_cast<uint8_t>(i + 1));
            // The data's header holds the release its file is named by.
            std::fill_n(config.userData.begin() + datafile::kReleaseOffset, datafile::kReleaseSize, 0);
            std::copy(fleet.release.begin(), fleet.release.end(), config.userData.begin() + datafile::kReleaseOffset);
            config.faults.silent = fleet.silent;
            config.faults.wrongDataSum = fleet.wrongSum;
            configs.push_back(config);
        }
        StartDesks(configs);
    }

    // --port COM1 … for every desk started.
    std::vector<std::string> WithPorts(std::vector<std::string> arguments) const
    {
        // The ports go after everything else: with two desks, {"backup", "--into", d} becomes
        // {"backup", "--into", d, "--port", "COM1", "--port", "COM2"}.
        for (std::size_t i = 1; i <= desks.size(); ++i)
            arguments.insert(arguments.end(), {"--port", "COM" + std::to_string(i)});
        return arguments;
    }

    // Depends on environment, which is built before the constructor's body runs, so it can already
    // be used there.
    std::string Into() const { return environment.Directory() + "/backups"; }

    // Every entry of the directory, hidden ones too.
    std::vector<std::string> Backups() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Into()))
            names.push_back(entry.path().filename().string());
        // directory_iterator gives no order, so the names are sorted to compare and print the same
        // way every run.
        std::sort(names.begin(), names.end());
        return names;
    }

    // The file of the desk's backup, whose name is its stem and a time; the desk's user data is
    // in it byte for byte.
    void ExpectBackupOf(std::size_t desk, const std::string& name) const
    {
        // regex_match needs the whole name to fit: the stem, a time, then .WRK.
        EXPECT_TRUE(std::regex_match(name, std::regex(kFleet[desk].stem + kTimePattern + R"(\.WRK)"))) << name;
        // The file must equal the desk's user data byte for byte.
        EXPECT_EQ(test::ReadFile(Into() + "/" + name), desks[desk]->UserData()) << name;
    }

    test::LinkEnvironment environment;
    // Owns the simulators; they end with the fixture.
    std::vector<std::unique_ptr<desk::DeskSimulator>> desks;
};

TEST_F(DesksAnywhere, EightDesksAreBackedUpAtOnceAndTheFailedOnesLeaveNoFile)
{
    StartFleet();

    const auto result = test::RunCli(WithPorts({"backup", "--into", Into()}));

    // 68 when some desks fail, here two of eight; ATakenNameGetsANumber, where every desk
    // succeeds, expects 0.
    EXPECT_EQ(result.exitStatus, 68) << result.err;
    const std::vector<std::string> files = Backups();
    // Six files: none for COM3, which is silent, or for COM6, whose sum is wrong.
    ASSERT_EQ(files.size(), 6u) << testing::PrintToString(files);
    const std::vector<std::size_t> backedUp{0, 1, 3, 4, 6, 7};
    for (std::size_t desk : backedUp) {
        // A desk's file is found by its stem, since the time in its name is not known beforehand.
        const auto name = std::find_if(files.begin(), files.end(),
                                       [&](const std::string& file) { return file.starts_with(kFleet[desk].stem); });
        ASSERT_NE(name, files.end()) << kFleet[desk].stem;
        ExpectBackupOf(desk, *name);
    }
    // The table: a header, then each desk in the order given, its file in the directory given.
    const auto lines = Lines(result.out);
    // The header line and one row for each of the eight desks.
    ASSERT_EQ(lines.size(), 9u) << result.out;
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(PORT +MODEL +RELEASE +FILE +RECORDS +RESULT)"))) << lines[0];
    // Indexed like kFleet; the failed desks have no model, so their entries are empty.
    const std::string models[] = {"Korvan 1", "Korvan 1/XT", "", "Korvan 2/XT", "Duvessa", "", "Korvan 2", "Duvessa"};
    for (std::size_t desk = 0; desk < kFleet.size(); ++desk) {
        const FleetDesk& fleet = kFleet[desk];
        const std::string port = "COM" + std::to_string(desk + 1);
        std::string message = fleet.message;
        std::replace(message.begin(), message.end(), '\n', ' ');
        // A failed desk's row has four dashes, then its message with each . and ! escaped ("$&"
        // puts back the matched character): "Mixer not responding !" becomes "Mixer not responding
        // \!". Between the directory and the stem, the pattern "[/\\\\]" accepts either separator.
        const std::string row = fleet.stem.empty()
            ? port + R"( +- +- +- +- +)" + std::regex_replace(message, std::regex(R"([.!])"), R"(\$&)")
            : port + " +" + models[desk] + " +" + fleet.release + " +" + Into() + "[/\\\\]" + fleet.stem +
                kTimePattern + R"(\.WRK +)" + std::to_string(fleet.records) + " +" + kBackupDone;
        EXPECT_TRUE(std::regex_match(lines[desk + 1], std::regex(row))) << lines[desk + 1] << "\n" << row;
    }
    // Without a terminal, each desk's progress and messages are lines that start with its port.
    for (const char* expected :
         {"COM1: 100 %", "COM8: The Backup process is done !", "COM3: Mixer not responding !",
          "COM6: CheckSum file error.", "COM6: File is corrupted or wrong file has been chosen !"})
        EXPECT_NE(result.err.find(std::string(expected) + "\n"), std::string::npos) << expected << "\n" << result.err;
}

TEST_F(DesksAnywhere, TheJsonDocumentAndTheProgressLinesNameEachDesk)
{
    StartFleet();

    const auto result = test::RunCli(WithPorts({"--progress", "json", "backup", "--into", Into(), "--json"}));

    EXPECT_EQ(result.exitStatus, 68) << result.err;
    const QJsonObject document = test::JsonDocument(result.out);
    test::ExpectMembers(document, {{"desks", JsonType::Array}});
    const QJsonArray entries = document["desks"].toArray();
    // There is one entry for every desk, in port order, the failed ones too.
    ASSERT_EQ(entries.size(), static_cast<qsizetype>(kFleet.size())) << result.out;
    for (std::size_t desk = 0; desk < kFleet.size(); ++desk) {
        const QJsonObject entry = entries[static_cast<qsizetype>(desk)].toObject();
        const FleetDesk& fleet = kFleet[desk];
        // For a failed desk, model, release, file and records are null; the message is a string
        // either way.
        test::ExpectMembers(entry,
                            {{"port", JsonType::String},
                             {"status", JsonType::Number},
                             {"model", fleet.status == 0 ? JsonType::String : JsonType::Null},
                             {"release", fleet.status == 0 ? JsonType::String : JsonType::Null},
                             {"file", fleet.status == 0 ? JsonType::String : JsonType::Null},
                             {"records", fleet.status == 0 ? JsonType::Number : JsonType::Null},
                             {"message", JsonType::String}});
        EXPECT_EQ(test::Text(entry["port"]), "COM" + std::to_string(desk + 1));
        EXPECT_EQ(entry["status"].toInt(), fleet.status) << desk;
        EXPECT_EQ(test::Text(entry["message"]), fleet.message);
        if (fleet.status != 0)
            continue;
        EXPECT_EQ(test::Text(entry["release"]), fleet.release);
        EXPECT_EQ(entry["records"].toInt(), static_cast<int>(fleet.records));
        // The file member is a full path; only its last part is held against the stem.
        ExpectBackupOf(desk, BaseName(test::Text(entry["file"])));
    }
    EXPECT_EQ(Backups().size(), 6u);

    // Every event carries its desk's port; each desk's blocks count up to all of its records, and
    // each desk ends with one result.
    std::map<std::string, int> results;
    std::map<std::string, int> lastDone;
    for (const QJsonObject& event : test::JsonLines(result.err)) {
        const std::string kind = test::Text(event["event"]);
        const std::string port = test::Text(event["port"]);
        if (kind == "progress") {
            test::ExpectMembers(event,
                                {{"event", JsonType::String},
                                 {"port", JsonType::String},
                                 {"stage", JsonType::String},
                                 {"percent", JsonType::Number},
                                 {"rate", JsonType::Number},
                                 {"done", JsonType::Number},
                                 {"total", JsonType::Number}});
            // Each progress event overwrites the last, so what remains is the desk's final done
            // count.
            lastDone[port] = event["done"].toInt();
        } else if (kind == "result") {
            test::ExpectMembers(event,
                                {{"event", JsonType::String},
                                 {"port", JsonType::String},
                                 {"code", JsonType::Number},
                                 {"status", JsonType::Number},
                                 {"message", JsonType::StringOrNull}});
            results[port] = event["status"].toInt();
        } else {
            // Events other than progress and result are only required to carry their port.
            EXPECT_TRUE(event.contains("port")) << kind;
        }
    }
    for (std::size_t desk = 0; desk < kFleet.size(); ++desk) {
        const std::string port = "COM" + std::to_string(desk + 1);
        EXPECT_EQ(results[port], kFleet[desk].status) << port;
        if (kFleet[desk].status == 0) {
            // Only successful desks must have counted up to their records; failed ones may stop at
            // any block.
            EXPECT_EQ(lastDone[port], static_cast<int>(kFleet[desk].records)) << port;
        }
    }
}

// A name taken by another file makes the backup take the next number; the other file stays.
TEST_F(DesksAnywhere, ATakenNameGetsANumber)
{
    // A default desk is expected to name its backups with the "Korvan-1_2.10_COM1_" stem written
    // below.
    StartDesks({desk::DeskConfig{}});
    // The names of the seconds around the run, all taken.
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    const test::Bytes taken(300, 0x5A);
    // 33 names in UTC, from two seconds before now to thirty after, so whatever second the backup
    // is stamped with, its plain name is already taken.
    for (std::time_t second = now - 2; second <= now + 30; ++second) {
        char time[24];
        std::strftime(time, sizeof time, "%Y%m%dT%H%M%SZ", std::gmtime(&second));
        test::WriteFile(Into() + "/Korvan-1_2.10_COM1_" + time + ".WRK", taken);
    }

    const auto result = test::RunCli(WithPorts({"backup", "--into", Into()}));

    EXPECT_EQ(result.exitStatus, 0) << result.err;
    const auto files = Backups();
    // 33 taken files and the one backup.
    ASSERT_EQ(files.size(), 34u);
    std::vector<std::string> numbered;
    for (const std::string& name : files) {
        // Only the backup's name ends in "-2": the number goes after the time.
        if (name.ends_with("Z-2.WRK"))
            numbered.push_back(name);
        else
            EXPECT_EQ(test::ReadFile(Into() + "/" + name), taken) << name;
    }
    ASSERT_EQ(numbered.size(), 1u) << testing::PrintToString(files);
    EXPECT_EQ(test::ReadFile(Into() + "/" + numbered.front()), desks.front()->UserData());
    // Cutting "-2.WRK" (six characters) and adding ".WRK" gives the taken name it stepped around,
    // which must still be there: "...Z-2.WRK" becomes "...Z.WRK".
    EXPECT_NE(std::find(files.begin(), files.end(), numbered.front().substr(0, numbered.front().size() - 6) + ".WRK"),
              files.end());
}

TEST_F(DesksAnywhere, InfoGreetsEveryDeskAndNamesEachInTheOrderGiven)
{
    desk::DeskConfig silent;
    silent.faults.silent = true;
    StartDesks({desk::test::DeskOfModel(0x14, 0xA6, "1.5"), silent, desk::test::DeskOfModel(0x0C, 0xA6, "2.10")});

    const auto json = test::RunCli(WithPorts({"info", "--json"}));
    const auto text = test::RunCli(WithPorts({"info"}));

    // One desk of three stays silent, so the run ends with 68.
    EXPECT_EQ(json.exitStatus, 68) << json.err;
    const QJsonArray entries = test::JsonDocument(json.out)["desks"].toArray();
    ASSERT_EQ(entries.size(), 3);
    const struct {
        const char* port;
        int status;
        const char* model;
        const char* release;
    } expected[] = {{"COM1", 0, "Duvessa", "1.5"}, {"COM2", 7, nullptr, nullptr}, {"COM3", 0, "Korvan 1/XT", "2.10"}};
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QJsonObject entry = entries[i].toObject();
        const bool greeted = expected[i].model != nullptr;
        test::ExpectMembers(entry,
                            {{"port", JsonType::String},
                             {"status", JsonType::Number},
                             {"model", greeted ? JsonType::String : JsonType::Null},
                             {"release", greeted ? JsonType::String : JsonType::Null}});
        EXPECT_EQ(test::Text(entry["port"]), expected[i].port);
        EXPECT_EQ(entry["status"].toInt(), expected[i].status);
        if (greeted) {
            EXPECT_EQ(test::Text(entry["model"]), expected[i].model);
            EXPECT_EQ(test::Text(entry["release"]), expected[i].release);
        }
    }
    EXPECT_EQ(text.exitStatus, 68) << text.err;
    // Each column is as wide as its widest entry plus two spaces: "Korvan 1/XT" is 11 characters,
    // so MODEL takes 13; PORT takes 6 and RELEASE 9.
    EXPECT_EQ(text.out,
              "PORT  MODEL        RELEASE  RESULT\n"
              "COM1  Duvessa      1.5      done\n"
              "COM2  -            -        Mixer not responding !\n"
              "COM3  Korvan 1/XT  2.10     done\n");
}

TEST_F(DesksAnywhere, TheWordsOfARunOnSeveralDesksAreChecked)
{
    // No desk is started: each run is expected to stop on its arguments with status 64.
    const struct {
        std::vector<std::string> arguments;
        std::string error;
    } cases[] = {
        {{"backup", "a.wrk", "--into", "d"}, "'backup' takes an argument or --into, not both"},
        {{"backup"}, "'backup' needs an argument or --into"},
        {{"backup", "a.wrk", "--port", "COM1", "--port", "COM2"}, "several --port go with --into"},
        {{"backup", "a.wrk", "--json"}, "--json goes with --into"},
        {{"backup", "--into", "d", "--force"},
         "--force does not go with --into, which replaces no file and keeps the descriptions"},
        {{"backup", "--into", "d", "--description", "x"},
         "--description does not go with --into, which replaces no file and keeps the descriptions"},
        {{"backup", "--into", "d", "--verify"}, "--verify does not go with --into"},
        {{"backup", "--into", "d", "--fallback"}, "--fallback does not go with --into"},
        {{"info", "--fallback", "--port", "COM1", "--port", "COM2"}, "--fallback goes with one --port"},
        {{"info", "--trace", "t", "--port", "COM1", "--port", "COM2"}, "--trace follows one desk: give one --port"},
        {{"fixtures", "list", "--port", "COM1", "--port", "COM2"}, "'fixtures list' takes one --port"},
    };
    for (const auto& c : cases) {
        const auto result = test::RunCli(c.arguments);
        EXPECT_EQ(result.exitStatus, 64) << testing::PrintToString(c.arguments);
        // Only the first line is compared; what may follow it is not checked.
        EXPECT_EQ(Lines(result.err).front(), "olkmixer-cli: " + c.error);
    }
}

// The same fixture under a name of its own, which a gtest filter can select or leave out apart
// from DesksAnywhere.
class Desks : public DesksAnywhere {};

// At a terminal each desk keeps one line, rewritten where it stands: the cursor goes up to it,
// the line is erased and written anew, and the cursor goes back below the last desk's line.
TEST_F(Desks, AtATerminalEachDeskHasOneLineRewrittenInPlace)
{
    StartDesks({desk::DeskConfig{}, desk::DeskConfig{}});

    // Standard error is a terminal here, which switches the progress to lines rewritten in place.
    const auto result = test::RunProgramWithErrorsAtTerminal(OLKMIXER_CLI, WithPorts({"backup", "--into", Into()}));

    EXPECT_EQ(result.exitStatus, 0) << result.err;
    // Each desk first gets a line with its port name; later writes go back up to it.
    EXPECT_TRUE(result.err.starts_with("COM1\nCOM2\n")) << result.err;
    const auto rewritten = [](int up, const std::string& line) {
        // ESC[nA moves up n lines, \r goes to the line's start, ESC[K erases it, and after the new
        // text ESC[nB and \r come back down. COM1 is 2 lines up from below the last line, COM2 is
        // 1.
        return "\033[" + std::to_string(up) + "A\r\033[K" + line + "\033[" + std::to_string(up) + "B\r";
    };
    for (const std::string& expected :
         {rewritten(2, "COM1  100 %  57600 baud  0:00 left"), rewritten(1, "COM2  100 %  57600 baud  0:00 left"),
          rewritten(2, "COM1  The Backup process is done !"), rewritten(1, "COM2  The Backup process is done !")})
        EXPECT_NE(result.err.find(expected), std::string::npos) << testing::PrintToString(expected);
    // Nothing else: no line of its own for a step of the progress or a message.
    EXPECT_EQ(result.err.find("COM1:"), std::string::npos) << result.err;
    // The two line feeds are those of the initial lines; every rewrite returns without adding one.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 2) << result.err;
    EXPECT_EQ(Backups().size(), 2u);
}

// Ctrl-C stops every desk where it stands: no desk's file is left, whole or in part.
TEST_F(Desks, CtrlCDuringARunOnSeveralDesksLeavesNoFile)
{
    std::vector<desk::DeskConfig> configs(4);
    for (std::size_t i = 0; i < configs.size(); ++i) {
        configs[i].userData = desk::test::WorkFile(40, static_cast<uint8_t>(i + 1));
        // The pieces and their 30 ms delay slow every desk's sending, so the run is still under
        // way when the signal comes.
        configs[i].faults.pieces = {20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 18};
        configs[i].faults.pieceDelayMs = 30;
    }
    StartDesks(configs);
    // The command, the rate and two blocks acknowledged: every desk is in its transfer.
    const std::size_t twoBlocksAcknowledged = command::kBackup.size() + 4 + 2;

    const auto result = test::RunCli(WithPorts({"backup", "--into", Into(), "--json"}), [&](int pid) {
        // The 20-second deadline keeps a desk that never starts from hanging the test; the signal
        // is sent either way.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        const auto allTransferring = [&] {
            return std::all_of(desks.begin(), desks.end(),
                               [&](const auto& desk) { return desk->BytesFromPc().size() >= twoBlocksAcknowledged; });
        };
        while (!allTransferring() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        kill(pid, SIGINT);
    });

    EXPECT_EQ(result.exitStatus, 68) << result.err;
    // Neither a whole file nor a part of one is left for any desk.
    EXPECT_TRUE(Backups().empty()) << testing::PrintToString(Backups());
    const QJsonArray entries = test::JsonDocument(result.out)["desks"].toArray();
    ASSERT_EQ(entries.size(), 4);
    for (const auto& entry : entries) {
        // Every desk ends with status 9 and the same interruption message, not just the one that
        // was busiest.
        EXPECT_EQ(entry.toObject()["status"].toInt(), 9) << result.out;
        EXPECT_EQ(test::Text(entry.toObject()["message"]), "Transmission interrupted by user.");
    }
}

} // namespace
} // namespace olk
