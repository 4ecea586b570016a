#include "cli/commands.h"

#include "cli/commandruns.h"
#include "cli/descriptiontext.h"
#include "cli/desks.h"
#include "cli/interrupts.h"
#include "cli/jsondocuments.h"
#include "cli/linetracefile.h"
#include "cli/operationrunner.h"
#include "cli/portreport.h"
#include "cli/session.h"
#include "cli/terminalfixtures.h"
#include "cli/terminaltext.h"
#include "cli/terminalviews.h"
#include "cli/verification.h"
#include "descriptions/describedfile.h"
#include "firmware/aggiornafirmware.h"
#include "fixtures/addfixture.h"
#include "fixtures/getfixture.h"
#include "fixtures/removefixture.h"
#include "fixtures/richiedielencofxt.h"
#include "fixtures/savefixture.h"
#include "link/commands.h"
#include "link/portaseriale.h"
#include "link/resultcodes.h"
#include "platform/ansitext.h"
#include "platform/filehandle.h"
#include "platform/portmap.h"
#include "platform/portprobe.h"
#include "platform/settingsstore.h"
#include "platform/terminal.h"
#include "shell/windowmessages.h"
#include "userdata/backupuserdata.h"
#include "userdata/replacingfile.h"
#include "userdata/restoreuserdata.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace olk::cli {

namespace {

// The one line the command line adds to "Cannot create file!": why the file stays as it is.
void ExplainRefusal(Session& session, const std::string& path, const std::string& protectedFile)
{
    if (const std::string why = ReplacingFile::Refusal(path, protectedFile); !why.empty())
        session.views.PrintHint(path + ": " + why);
}

// A fixture name typed at the terminal as the desk's bytes; nullopt when the desk cannot hold it.
std::optional<std::string> FixtureName(const std::string& typed)
{
    const std::string name = FromTerminal(typed);
    if (name.empty() || name.size() > command::kFixtureNameSize)
        return std::nullopt;
    return name;
}

// NAME.FXT in the default directory, or the current one: a plain file name, whatever the name
// holds, so that it never leads out of that directory.
std::string DefaultFixturePath(const std::string& typedName)
{
    std::string fileName = typedName + ".FXT";
    std::replace_if(fileName.begin(), fileName.end(), file::IsReservedInFileName, '_');
    const auto directory = SettingsStore::ForCurrentUser().Read("", kDirectorySetting, kDirectorySettingLimit);
    if (!directory || directory->empty())
        return fileName;
    return (std::filesystem::path(*directory) / fileName).string();
}

// A backup as Start runs it. The description question is answered Yes when there is a text to
// store, and No in the backup before a restore, which keeps the desk's description; otherwise it
// is asked at the terminal. The overwrite question is answered by --force without a terminal.
// A verified backup reads the desk first, once the overwrite question is answered.
int RunBackup(Session& session, const std::string& port, const std::string& path,
              std::optional<std::string> editedDescription, const std::optional<std::string>& restoredFile = {},
              BackupVerification* verification = nullptr)
{
    TerminalViews& views = session.views;
    if (session.invocation.Has("--force"))
        views.AnswerYesWithoutTerminal(QuestionText(result::kAskOverwrite));
    if (editedDescription || restoredFile)
        views.AnswerAlways(QuestionText(result::kAskEditDescription), editedDescription.has_value());
    views.SetDescriptionToStore(std::move(editedDescription));
    auto backup = MakeOperation<BackupUserData>(port, session.rate, views.Targets(), views.AsViews());
    if (restoredFile)
        backup->ProtectFile(*restoredFile);
    if (verification)
        backup->SetKeepCheck(verification->Check());
    const int status = session.runner.RunPrepared(
        std::move(backup), path, [verification] { return verification ? verification->FirstReading() : kExitDone; });
    if (status == CodeNumber(result::kCannotCreate))
        ExplainRefusal(session, path, restoredFile.value_or(""));
    const int kept = status == kExitDone && views.DescriptionLost() ? CodeNumber(result::kWriteError) : status;
    return verification ? verification->Outcome(kept, path) : kept;
}

// The list request as Refresh makes it, into the terminal's fixtures manager.
int RequestFixtureList(Session& session, const std::string& port, TerminalFixtures& fixtures)
{
    TerminalViews& views = session.views;
    fixtures.ClearList();
    return session.runner.Run(
        MakeOperation<RichiediElencoFXT>(port, session.rate, views.Targets(), views.AsViews(), fixtures));
}

// Saves a downloaded fixture as Save does, with the main window's messages; the overwrite
// question is answered by --force.
int SaveDownloadedFixture(Session& session, const std::string& path, const std::vector<uint8_t>& fixture)
{
    if (session.invocation.Has("--force"))
        session.views.AnswerYesWithoutTerminal(WindowMessageText(kAskOverwriteFixture));
    const auto overwriteAllowed = [&session] { return ShowWindowMessage(session, kAskOverwriteFixture) != kAnswerNo; };
    const std::optional<WindowMessage> message = SaveFixtureFile(path, fixture, overwriteAllowed);
    if (!message)
        return kExitDeclined;
    ShowWindowMessage(session, *message);
    if (message == kCannotCreateFixture)
        ExplainRefusal(session, path, "");
    return message == kFixtureSaved ? kExitDone : MessageNumber(*message);
}

// A file the description manager shows nothing of: one that cannot be opened, or one that is
// not a data file.
int ReportUnshownFile(Session& session, const std::string& path)
{
    const int handle = file::Open(path, file::OpenMode::ReadOnly);
    file::Close(handle);
    return ReportResultCode(session, handle == file::kNoHandle ? result::kCannotOpenFile : result::kFileUnusable, path);
}

int ShowDescription(Session& session, const std::string& path)
{
    const auto shown = describedfile::ReadShown(path);
    if (!shown)
        return ReportUnshownFile(session, path);
    std::fprintf(session.data, "File created by: %s\n", ForTerminal(shown->modelLine).c_str());
    if (!shown->text.empty())
        PrintData(session, WithTerminalBreaks(shown->text));
    return kExitDone;
}

int RewriteDescription(Session& session, const std::string& path, const std::string& typed)
{
    if (describedfile::KindOf(path) == describedfile::Kind::Fixture)
        return UsageError(session, "the text of a fixture file is not a description to rewrite");
    const std::string edited = *EditedDescription(typed);
    describedfile::DescriptionUpdate update(path);
    if (!update.Opened() && update.WriteProtected()) {
        session.views.Dialogs().Show(describedfile::kWriteProtectedText, DialogKind::Error, DialogButtons::Ok);
        return CodeNumber(result::kWriteProtected);
    }
    if (!update.Opened())
        return ReportResultCode(session, result::kCannotOpenFile, path);
    if (!update.WellFormed())
        return ReportResultCode(session, result::kFileUnusable, path);
    if (!update.Store(edited))
        return ReportResultCode(session, result::kWriteError, path);
    return kExitDone;
}

// A command that only reads from the desk, whose first exchange at the switched rate brought
// nothing sound, runs again once at each slower rate down to the greeting rate. What it asked
// before its first exchange it has been answered already: a backup's overwrite question stays Yes.
int WithFallback(Session& session, const std::string& port, CommandRun run)
{
    int status = run(session, port);
    for (uint32_t failed = session.runner.RateThatFailed(); failed != 0; failed = session.runner.RateThatFailed()) {
        const uint32_t slower = NextSlowerRate(failed);
        if (slower == 0)
            break;
        session.views.PrintHint(EscapeOnOneLine(port) + " did not answer at " + std::to_string(failed) +
                                " baud; trying " + std::to_string(slower));
        session.views.AnswerAlways(QuestionText(result::kAskOverwrite), true);
        session.rate = slower;
        status = run(session, port);
    }
    return status;
}

int RunWithDesk(Session& session, CommandRun run)
{
    const auto port = ChoosePort(session.invocation);
    if (!port) {
        ShowWindowMessage(session, kNoSerialDevice);
        return CodeNumber(result::kCannotInitialize);
    }
    const int status = session.invocation.Has("--fallback") ? WithFallback(session, *port, run) : run(session, *port);
    return ExplainedStatus(session, *port, status);
}

// Parse gives every invocation it admits its command's row, and has run the row's check.
int Dispatch(Session& session)
{
    const Command& command = *session.invocation.entry;
    return command.needsDesk ? RunWithDesk(session, command.run) : command.run(session, {});
}

} // namespace

// Each port's first line keeps the layout scripts read; what is known of its device follows on
// indented lines.
void PrintPorts(Session& session, const std::vector<PortListing>& ports, const std::vector<std::string>& unnamed)
{
    for (const PortListing& port : ports) {
        std::fprintf(session.data, "%-5s %-24s %s\n", port.name.c_str(),
                     port.device ? EscapeOnOneLine(*port.device).c_str() : "-", PortState(port));
        for (const auto& line : port.facts ? PortDetails(*port.device, *port.facts) : std::vector<std::string>{})
            std::fprintf(session.data, "      %s\n", line.c_str());
    }
    for (const auto& adapter : unnamed)
        std::fprintf(session.data, "-     %-24s has no name: COM5 to COM8 are taken (delete one in [Ports])\n",
                     EscapeOnOneLine(adapter).c_str());
}

int RunPorts(Session& session, const std::string&)
{
    const PortMap map = PortMap::ForCurrentProcess();
    const PortProbe probe;
    std::vector<PortListing> ports;
    for (const auto& name : ComPortNames()) {
        const auto device = map.Resolve(name);
        ports.push_back({name, device, device ? std::optional(probe.Examine(*device)) : std::nullopt});
    }
    if (session.invocation.Has("--json"))
        std::fputs(PortsDocument(ports, map.UnnamedAdapters()).c_str(), session.data);
    else
        PrintPorts(session, ports, map.UnnamedAdapters());
    return kExitDone;
}

int RunInfo(Session& session, const std::string& port)
{
    if (session.invocation.ports.size() > 1)
        return InfoOnEveryDesk(session);
    TerminalViews& views = session.views;
    const int status = GreetDesk(session, port);
    // The name loses the blanks that centre it in the window's caption.
    const std::string model = Trim(views.MixerName());
    if (session.invocation.Has("--json")) {
        std::fputs(DesksDocument({DeskInfo{port, model, views.Release(), status}}).c_str(), session.data);
    } else if (status == kExitDone) {
        std::fprintf(session.data, "Model:   %s\n", ForTerminal(model).c_str());
        std::fprintf(session.data, "Release: %s\n", ForTerminal(views.Release()).c_str());
    }
    return status;
}

int RunBackupCommand(Session& session, const std::string& port)
{
    if (const auto directory = session.invocation.Value("--into"))
        return BackupIntoDirectory(session, port, *directory);
    const auto typed = session.invocation.Value("--description");
    const auto edited = typed ? EditedDescription(*typed) : std::nullopt;
    if (!session.invocation.Has("--verify"))
        return RunBackup(session, port, Operand(session), edited);
    BackupVerification verification(session, port);
    return RunBackup(session, port, Operand(session), edited, std::nullopt, &verification);
}

// With a backup first, the restore follows only a backup that is done, as the chain of Start
// does; the desk's description is kept in that backup.
int RunRestore(Session& session, const std::string& port)
{
    TerminalViews& views = session.views;
    if (const auto backupFile = session.invocation.Value("--backup-first")) {
        if (const int status = RunBackup(session, port, *backupFile, std::nullopt, Operand(session));
            status != kExitDone)
            return status;
    }
    const int status = session.runner.RunPrepared(
        MakeOperation<RestoreUserData>(port, session.rate, views.Targets(), views.AsViews()), Operand(session));
    if (status != kExitDone || !session.invocation.Has("--verify"))
        return status;
    return VerifyRestore(session, port, Operand(session));
}

int RunFirmware(Session& session, const std::string& port)
{
    TerminalViews& views = session.views;
    return session.runner.RunPrepared(MakeOperation<AggiornaFirmware>(port, views.Targets(), views.AsViews()),
                                      Operand(session));
}

int RunFixturesList(Session& session, const std::string& port)
{
    TerminalFixtures fixtures;
    const int status = RequestFixtureList(session, port, fixtures);
    if (status != kExitDone)
        return status;
    if (session.invocation.Has("--json")) {
        std::fputs(FixturesDocument(fixtures).c_str(), session.data);
        return kExitDone;
    }
    for (const auto& name : fixtures.SortedNames())
        PrintData(session, name);
    std::fprintf(session.data, "N. FXT: %s\n", fixtures.NumberFixtures().c_str());
    std::fprintf(session.data, "Free mem.: %s (%u bytes)\n", fixtures.FreeMemoryCaption().c_str(),
                 static_cast<uint32_t>(fixtures.DeskFreeMemory()));
    return kExitDone;
}

int RunFixturesGet(Session& session, const std::string& port)
{
    const std::string name = *FixtureName(Operand(session));
    const std::string path = session.invocation.Value("--output").value_or(DefaultFixturePath(Operand(session)));
    TerminalViews& views = session.views;
    TerminalFixtures fixtures;
    const int status = session.runner.RunWithName(
        MakeOperation<GetFixture>(port, session.rate, views.Targets(), views.AsViews(), fixtures), name);
    if (status != kExitDone)
        return status;
    PrintData(session, WithTerminalBreaks(fixtures.FixtureText()));
    return SaveDownloadedFixture(session, path, fixtures.Downloaded());
}

// The list comes first, so that the replacement question and the free-memory checks see what
// the fixtures manager would show; a list that fails ends the command.
int RunFixturesAdd(Session& session, const std::string& port)
{
    TerminalFixtures fixtures;
    if (const int status = RequestFixtureList(session, port, fixtures); status != kExitDone)
        return status;
    TerminalViews& views = session.views;
    if (session.invocation.Has("--replace"))
        views.AnswerYesWithoutTerminal(QuestionText(result::kAskReplaceFixture));
    const int status = session.runner.RunPrepared(
        MakeOperation<AddFixture>(port, session.rate, views.Targets(), views.AsViews(), fixtures), Operand(session));
    if (status != kExitDone || !session.invocation.Has("--verify"))
        return status;
    return VerifyAddedFixture(session, port, Operand(session));
}

int RunFixturesRemove(Session& session, const std::string& port)
{
    const std::string name = *FixtureName(Operand(session));
    TerminalViews& views = session.views;
    if (session.invocation.Has("--yes"))
        views.AnswerYesWithoutTerminal(kRemoveFixtureQuestion);
    if (views.Dialogs().Show(kRemoveFixtureQuestion, DialogKind::Confirmation, DialogButtons::YesNo) == kAnswerNo)
        return kExitDeclined;
    return session.runner.RunWithName(
        MakeOperation<RemoveFixture>(port, session.rate, views.Targets(), views.AsViews()), name);
}

int RunDescribe(Session& session, const std::string&)
{
    const Invocation& invocation = session.invocation;
    if (invocation.Has("--clear"))
        return RewriteDescription(session, Operand(session), "");
    if (const auto text = invocation.Value("--set"))
        return RewriteDescription(session, Operand(session), *text);
    return ShowDescription(session, Operand(session));
}

std::string CheckFixtureName(const Invocation& invocation)
{
    return FixtureName(invocation.operands.front()) ? "" : "a fixture name has 1 to 12 characters";
}

std::string CheckDescription(const Invocation& invocation)
{
    for (const char* option : {"--description", "--set"})
        if (const auto typed = invocation.Value(option); typed && !EditedDescription(*typed))
            return std::string(option) + " holds more than the 127 bytes a description keeps (a line break takes two)";
    return {};
}

// A run into a directory asks nothing: it replaces no file and keeps each desk's description.
std::string CheckBackup(const Invocation& invocation)
{
    if (!invocation.Has("--into")) {
        if (invocation.ports.size() > 1)
            return "several --port go with --into";
        if (invocation.Has("--json"))
            return "--json goes with --into";
        return CheckDescription(invocation);
    }
    for (const char* option : {"--force", "--description"})
        if (invocation.Has(option))
            return std::string(option) + " does not go with --into, which replaces no file and keeps the descriptions";
    for (const char* option : {"--verify", "--fallback"})
        if (invocation.Has(option))
            return std::string(option) + " does not go with --into";
    return {};
}

// Several desks are served each by its own operation, which a retry of the whole command would
// repeat for the desks that were done.
std::string CheckFallback(const Invocation& invocation)
{
    return invocation.Has("--fallback") && invocation.ports.size() > 1 ? "--fallback goes with one --port" : "";
}

std::string CheckRestore(const Invocation& invocation)
{
    return invocation.Has("--force") && !invocation.Has("--backup-first") ? "--force goes with --backup-first" : "";
}

std::string CheckFixturesAdd(const Invocation& invocation)
{
    return invocation.Has("--verify") ? CheckVerifiableFixture(invocation.operands.front()) : "";
}

std::string CheckDescribe(const Invocation& invocation)
{
    if (invocation.Has("--set") && invocation.Has("--clear"))
        return "--set and --clear exclude each other";
    return CheckDescription(invocation);
}

// The trace goes to the end of its file, so that no earlier trace or other file is ever emptied.
int RunCommand(const Invocation& invocation, std::FILE* data, std::FILE* messages)
{
    TextReporter text(messages, IsTerminal(messages));
    JsonReporter json(messages);
    Reporter& reporter = invocation.jsonProgress ? static_cast<Reporter&>(json) : text;
    TerminalViews views(reporter, messages, IsTerminal(stdin) && !invocation.jsonProgress);
    const InterruptsTakenOver interrupts(views);
    OperationRunner runner(views);
    Session session{invocation, data, messages, views, runner, invocation.baud};
    if (!invocation.trace)
        return Dispatch(session);
    const bool toMessages = *invocation.trace == "-";
    const int handle = toMessages ? fileno(messages) : file::Open(*invocation.trace, file::OpenMode::Append);
    if (handle == file::kNoHandle)
        return ReportResultCode(session, result::kCannotOpenFile, *invocation.trace);
    int status;
    bool traced;
    {
        const LineTraceFile trace(handle);
        status = Dispatch(session);
        traced = !trace.Failed();
    }
    if (!toMessages && !file::Close(handle))
        traced = false;
    return traced || status != kExitDone ? status : kExitOutputLost;
}

} // namespace olk::cli
