// What olkmixer-cli writes for other programs, against the desk simulator on a pseudo-terminal:
// every document and every line of JSON progress is parsed as a program would parse it and held
// against the shape the manual page gives.
#include "desk/desksimulator.h"
#include "tests/e2e/cliprogram.h"
#include "tests/support/datafiles.h"
#include "tests/support/deskoncom1.h"
#include "tests/support/jsondocuments.h"
#include "tests/support/testimages.h"
#include "tests/support/wirebytes.h"

#include <gtest/gtest.h>

namespace olk {
namespace {

using test::JsonType;

class CliJson : public testing::Test, public test::DeskOnCom1 {
protected:
    // Runs before each test's body, so every test starts from the same CLI settings, whatever an
    // earlier test or run left behind.
    CliJson() { test::ForgetCliSettings(); }

    // The arguments are taken by value, so adding the port leaves the caller's list alone;
    // {"info", "--json"} goes out as {"--port", "COM1", "info", "--json"}, with the port ahead of
    // the subcommand.
    test::ProcessResult Cli(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), {"--port", "COM1"});
        return test::RunCli(arguments);
    }
};

// Adds nothing to CliJson; the tests under it differ only by the fixture name they are grouped
// under, which a gtest filter can select or leave out apart from those under CliJson.
class CliJsonAnywhere : public CliJson {};

// Each event of --progress json by its name, with the members it carries.
void ExpectEventShape(const QJsonObject& event)
{
    const std::string name = test::Text(event["event"]);
    // The members, and the JSON type of each, depend on the event's name; a name outside these
    // five fails the test through ADD_FAILURE, which does not stop it, so the remaining events are
    // still checked.
    if (name == "stage")
        test::ExpectMembers(event, {{"event", JsonType::String}, {"stage", JsonType::String}});
    else if (name == "progress")
        test::ExpectMembers(event,
                            {{"event", JsonType::String},
                             {"stage", JsonType::String},
                             {"percent", JsonType::Number},
                             {"rate", JsonType::Number},
                             {"done", JsonType::Number},
                             {"total", JsonType::Number}});
    else if (name == "message")
        test::ExpectMembers(event, {{"event", JsonType::String}, {"text", JsonType::String}});
    else if (name == "question")
        test::ExpectMembers(event,
                            {{"event", JsonType::String}, {"text", JsonType::String}, {"answer", JsonType::Bool}});
    else if (name == "result")
        test::ExpectMembers(event,
                            {{"event", JsonType::String},
                             {"code", JsonType::Number},
                             {"status", JsonType::Number},
                             {"message", JsonType::StringOrNull}});
    else
        ADD_FAILURE() << "an event the schema does not name: " << name;
}

// The events in order, each shortened to its name and what tells it apart.
std::vector<std::string> EventSummary(const std::vector<QJsonObject>& events)
{
    // One string per event, in the order the events came, so a whole run compares as one vector.
    std::vector<std::string> summary;
    for (const QJsonObject& event : events) {
        // Every summarised event is also held against its schema here; a wrong shape is reported,
        // but the summary is still built so the comparison shows what came.
        ExpectEventShape(event);
        const std::string name = test::Text(event["event"]);
        // A progress event with done 2, total 4, percent 50 and rate 57600 becomes "progress 2/4
        // 50% at 57600"; any name not matched before falls to the last branch and is summarised as
        // a result.
        if (name == "stage")
            summary.push_back("stage " + test::Text(event["stage"]));
        else if (name == "progress")
            summary.push_back("progress " + std::to_string(event["done"].toInt()) + "/" +
                              std::to_string(event["total"].toInt()) + " " + std::to_string(event["percent"].toInt()) +
                              "% at " + std::to_string(event["rate"].toInt()));
        else if (name == "message")
            summary.push_back("message " + test::Text(event["text"]));
        else if (name == "question")
            summary.push_back("question " + test::Text(event["text"]) + (event["answer"].toBool() ? " yes" : " no"));
        else
            summary.push_back("result " + std::to_string(event["code"].toInt()) + " " +
                              std::to_string(event["status"].toInt()));
    }
    return summary;
}

TEST_F(CliJsonAnywhere, ABackupTellsEveryBlockTheQuestionAndTheResultAsJsonLines)
{
    desk::DeskConfig config;
    // The expected events below count four blocks for this work file, one progress event each, at
    // 25 % apiece.
    config.userData = desk::test::WorkFile(4, 3);
    StartDesk(config);

    // The file name is resolved by PathOf; the CLI gets --port COM1 from Cli.
    const auto result = Cli({"--progress", "json", "backup", PathOf("show.wrk")});

    EXPECT_EQ(result.exitStatus, 0);
    // With --progress json nothing goes to standard output: every event is a line on standard
    // error.
    EXPECT_EQ(result.out, "");
    const std::vector<std::string> expected{"stage receiving",
                                            "progress 1/4 25% at 57600",
                                            "progress 2/4 50% at 57600",
                                            "progress 3/4 75% at 57600",
                                            "progress 4/4 100% at 57600",
                                            "stage ended",
                                            "question Would you Edit the description of the file ? no",
                                            "message The Backup process is done !",
                                            "result 35 0"};
    // On a mismatch, the raw standard error is printed so the lines that failed to parse or match
    // can be read.
    EXPECT_EQ(EventSummary(test::JsonLines(result.err)), expected) << result.err;
}

TEST_F(CliJsonAnywhere, AFailedRestoreEndsWithItsCodeAndMessage)
{
    const std::string path = PathOf("short.wrk");
    // 300 zero bytes: a file the restore refuses, as the exit status and the two events below
    // show.
    test::WriteFile(path, test::Bytes(300, 0));

    const auto result = Cli({"--progress", "json", "restore", path});

    EXPECT_EQ(result.exitStatus, 3);
    const auto events = test::JsonLines(result.err);
    // Exactly two events: a message, then the result.
    ASSERT_EQ(EventSummary(events).size(), 2u) << result.err;
    // The failure gives 3 as both the result's code and its status, the same as the exit status.
    EXPECT_EQ(EventSummary(events).back(), "result 3 3");
    // The result's message repeats the text of the message event that came before it.
    EXPECT_EQ(events.back()["message"], events.front()["text"]);
}

TEST_F(CliJsonAnywhere, InfoNamesTheDeskOrTheStatusThatStoppedIt)
{
    desk::DeskConfig config;
    // The desk's release ends in the single byte 0xE9; the JSON must carry it as the two UTF-8
    // bytes of é, checked below.
    config.release = "3.1\xe9";
    StartDesk(config);
    const auto found = Cli({"info", "--json"});
    // Destroying the simulator leaves COM1 with nobody answering, so the second run shows the
    // document of a desk that did not answer.
    desk.reset();
    const auto silent = Cli({"info", "--json"});

    EXPECT_EQ(found.exitStatus, 0);
    EXPECT_NE(silent.exitStatus, 0);
    // Both documents have the same shape, and the status each gives for its desk equals the exit
    // status of its run.
    for (const auto* result : {&found, &silent}) {
        const QJsonObject document = test::JsonDocument(result->out);
        test::ExpectMembers(document, {{"desks", JsonType::Array}});
        ASSERT_EQ(document["desks"].toArray().size(), 1);
        const QJsonObject one = document["desks"].toArray()[0].toObject();
        test::ExpectMembers(one,
                            {{"port", JsonType::String},
                             {"status", JsonType::Number},
                             {"model", JsonType::StringOrNull},
                             {"release", JsonType::StringOrNull}});
        EXPECT_EQ(test::Text(one["port"]), "COM1");
        EXPECT_EQ(one["status"].toInt(), result->exitStatus);
    }
    const QJsonObject named = test::JsonDocument(found.out)["desks"].toArray()[0].toObject();
    EXPECT_FALSE(test::Text(named["model"]).empty());
    EXPECT_EQ(test::Text(named["release"]), "3.1\xc3\xa9");
    // The silent desk's model is null, not an empty string.
    EXPECT_TRUE(test::JsonDocument(silent.out)["desks"].toArray()[0].toObject()["model"].isNull());
}

TEST_F(CliJsonAnywhere, TheFixtureListCarriesTheNamesAsSortedAndTheFreeMemory)
{
    desk::DeskConfig config;
    // The quote and the backslash must survive JSON escaping and parsing.
    config.fixtures = {{"spot", desk::test::FixtureFile("spot", 300)},
                       {"Beam", desk::test::FixtureFile("Beam", 300)},
                       {"W\"A\\SH", desk::test::FixtureFile("W\"A\\SH", 300)}};
    config.freeMemory = 5000;
    // The freeMemory of 5000 set above is expected back below as "4 KB": 5000 / 1024 is 4.88, and
    // the caption keeps only the whole part.
    StartDesk(config);

    const auto result = Cli({"fixtures", "list", "--json"});

    EXPECT_EQ(result.exitStatus, 0);
    const QJsonObject document = test::JsonDocument(result.out);
    test::ExpectMembers(document,
                        {{"fixtures", JsonType::Array},
                         {"count", JsonType::Number},
                         {"freeMemory", JsonType::Number},
                         {"freeMemoryCaption", JsonType::String}});
    std::vector<std::string> names;
    for (const auto& name : document["fixtures"].toArray())
        names.push_back(test::Text(name));
    // The order is by letter, not by byte: in byte order "W\"A\\SH" ('W' is 87) would come before
    // "spot" ('s' is 115).
    EXPECT_EQ(names, (std::vector<std::string>{"Beam", "spot", "W\"A\\SH"}));
    EXPECT_EQ(document["count"].toInt(), 3);
    EXPECT_EQ(document["freeMemory"].toInt(), 5000);
    EXPECT_EQ(test::Text(document["freeMemoryCaption"]), "4 KB");
}

TEST_F(CliJsonAnywhere, NoTraceMixesWithTheJsonLines)
{
    const auto result = Cli({"--progress", "json", "--trace", "-", "info"});

    // 64 is the usage-error status. Tracing to "-" would put trace lines on standard error among
    // the JSON lines, so the combination is refused before anything runs.
    EXPECT_EQ(result.exitStatus, 64);
    EXPECT_EQ(result.err,
              "olkmixer-cli: --progress json writes to standard error: give --trace a file\n"
              "Try 'olkmixer-cli info --help'.\n");
}

TEST_F(CliJson, ThePortsListingNamesEachPortItsDeviceAndWhyItDoesNotOpen)
{
    StartDesk();

    // RunCli is called directly, without Cli's --port, so the listing covers every port and not
    // just COM1.
    const auto result = test::RunCli({"ports", "--json"});

    EXPECT_EQ(result.exitStatus, 0);
    const QJsonObject document = test::JsonDocument(result.out);
    test::ExpectMembers(document, {{"ports", JsonType::Array}, {"unnamed", JsonType::Array}});
    const QJsonArray ports = document["ports"].toArray();
    // Eight entries are expected; the first is the one that leads to the simulator.
    ASSERT_EQ(ports.size(), 8);
    for (const auto& value : ports) {
        const QJsonObject port = value.toObject();
        test::ExpectMembers(port,
                            {{"name", JsonType::String},
                             {"device", JsonType::StringOrNull},
                             {"state", JsonType::String},
                             {"details", port["details"].isNull() ? JsonType::Null : JsonType::Object}});
        if (port["details"].isObject())
            test::ExpectMembers(port["details"].toObject(),
                                {{"resolved", JsonType::String},
                                 {"driver", JsonType::StringOrNull},
                                 {"usb", JsonType::Null},
                                 {"byId", JsonType::StringOrNull},
                                 {"why", JsonType::StringOrNull}});
    }
    // The first port names the simulator's pseudo-terminal as its device, and it opens because the
    // desk is there.
    EXPECT_EQ(test::Text(ports[0].toObject()["device"]), desk->DevicePath());
    EXPECT_EQ(test::Text(ports[0].toObject()["state"]), "opens");
}

} // namespace
} // namespace olk
