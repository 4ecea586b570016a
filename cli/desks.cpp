#include "cli/desks.h"

#include "cli/commandline.h"
#include "cli/interrupts.h"
#include "cli/jsondocuments.h"
#include "cli/operationrunner.h"
#include "cli/reporter.h"
#include "cli/terminaltext.h"
#include "cli/terminalviews.h"
#include "link/resultcodes.h"
#include "platform/ansitext.h"
#include "platform/terminal.h"
#include "userdata/backupname.h"
#include "userdata/backupuserdata.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace olk::cli {
namespace {

// A desk's result in words on one line: the system's message for it, or for a result that shows
// none, whether it was done.
std::string ResultWords(const std::string& message, int status)
{
    if (message.empty())
        return status == kExitDone ? "done" : "exit status " + std::to_string(status);
    std::string line = message;
    std::replace(line.begin(), line.end(), '\n', ' ');
    return EscapeOnOneLine(line);
}

// The stream every desk tells its progress on. At a terminal each desk has a line of its own,
// rewritten in place below the lines of the desks after it; elsewhere each change is a line that
// starts with the desk's port. A line is written whole under the lock.
class DeskBoard {
public:
    DeskBoard(std::FILE* out, bool inPlace, const std::vector<std::string>& ports)
        : out_(out),
          inPlace_(inPlace),
          ports_(ports)
    {
        for (const std::string& port : ports_)
            width_ = std::max(width_, EscapeOnOneLine(port).size());
        if (!inPlace_)
            return;
        for (std::size_t desk = 0; desk < ports_.size(); ++desk)
            std::fprintf(out_, "%s\n", Lead(desk).c_str());
        std::fflush(out_);
    }

    // A text of several lines (a message of the system may have two) is one line in place, and
    // a line each, each with the port, elsewhere.
    void Show(std::size_t desk, const std::string& text)
    {
        const std::lock_guard lock(mutex_);
        if (inPlace_) {
            std::string line = Lead(desk) + "  " + text;
            std::replace(line.begin(), line.end(), '\n', ' ');
            // Up to the desk's line, rewritten from its start, then back below the last one.
            const std::size_t up = ports_.size() - desk;
            std::fprintf(out_, "\033[%zuA\r\033[K%s\033[%zuB\r", up, Fitted(line).c_str(), up);
        } else {
            for (std::size_t start = 0; start <= text.size();) {
                const std::size_t end = std::min(text.find('\n', start), text.size());
                std::fprintf(out_, "%s: %s\n", EscapeOnOneLine(ports_[desk]).c_str(),
                             text.substr(start, end - start).c_str());
                start = end + 1;
            }
        }
        std::fflush(out_);
    }

    bool InPlace() const { return inPlace_; }
    std::mutex& Lock() { return mutex_; }

private:
    // A line that wrapped would move every line below it: it is cut to 79 bytes, which take no
    // more columns than the narrowest usual terminal has, at the start of a UTF-8 character. The
    // table says it all.
    static std::string Fitted(std::string line)
    {
        constexpr std::size_t kColumns = 79;
        if (line.size() <= kColumns)
            return line;
        std::size_t end = kColumns;
        while (end > 0 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80)
            --end;
        line.resize(end);
        return line;
    }

    std::string Lead(std::size_t desk) const
    {
        std::string lead = EscapeOnOneLine(ports_[desk]);
        return lead + std::string(width_ - lead.size(), ' ');
    }

    std::FILE* out_;
    bool inPlace_;
    std::vector<std::string> ports_;
    std::size_t width_ = 0;
    std::mutex mutex_;
};

// What one desk's operations tell, on the board: its messages and answers, its progress (in
// place, or at each 10 % step), and at a terminal its result last; or, for --progress json, the
// JSON lines with its port, each under the board's lock. It keeps the message of the result.
class DeskReporter final : public Reporter {
public:
    DeskReporter(DeskBoard& board, std::size_t desk, std::FILE* out, const std::string& port, bool json)
        : board_(board),
          desk_(desk)
    {
        if (json)
            json_.emplace(out, port);
    }

    void Message(const std::string& text) override
    {
        if (json_)
            return Locked([&] { json_->Message(text); });
        board_.Show(desk_, EscapeControls(text));
    }
    void Answered(const std::string& question, bool yes) override
    {
        if (json_)
            return Locked([&] { json_->Answered(question, yes); });
        board_.Show(desk_, question + (yes ? " Yes" : " No"));
    }
    void TransferStarted(TransferStage stage) override
    {
        progress_.Start();
        if (json_)
            Locked([&] { json_->TransferStarted(stage); });
    }
    void Progress(const TransferFigures& figures) override
    {
        if (json_)
            return Locked([&] { json_->Progress(figures); });
        if (board_.InPlace())
            board_.Show(desk_, progress_.InPlace(figures));
        else if (const auto step = progress_.NextStep(figures))
            board_.Show(desk_, *step);
    }
    void TransferEnded() override
    {
        if (json_)
            Locked([&] { json_->TransferEnded(); });
    }
    void Result(ResultCode code, const std::string& message, int exitStatus) override
    {
        message_ = message;
        if (json_)
            return Locked([&] { json_->Result(code, message, exitStatus); });
        if (board_.InPlace())
            board_.Show(desk_, ResultWords(message, exitStatus));
    }

    const std::string& ResultMessage() const { return message_; }

private:
    template <typename Write> void Locked(Write write)
    {
        const std::lock_guard lock(board_.Lock());
        write();
    }

    DeskBoard& board_;
    std::size_t desk_;
    std::optional<JsonReporter> json_;
    ProgressText progress_;
    std::string message_;
};

// One desk's own session: nothing in it is shared with another desk's.
struct Desk {
    Desk(const Session& fleet, DeskBoard& board, std::size_t index, const std::string& port)
        : reporter(board, index, fleet.messages, port, fleet.invocation.jsonProgress),
          views(reporter, fleet.messages, false),
          runner(views),
          session{fleet.invocation, fleet.data, fleet.messages, views, runner, fleet.rate}
    {
    }

    DeskReporter reporter;
    TerminalViews views;
    OperationRunner runner;
    Session session;
    DeskBackup outcome;
};

// Ctrl-C, SIGTERM and SIGHUP while the desks run: every desk stops what it does, and what was
// still to start does not.
class EveryDesk final : public Cancellable {
public:
    explicit EveryDesk(std::vector<std::unique_ptr<Desk>>& desks) : desks_(desks) {}
    bool CancelRunning() override
    {
        for (const auto& desk : desks_)
            desk->views.CancelFromNowOn();
        return true;
    }

private:
    std::vector<std::unique_ptr<Desk>>& desks_;
};

// Runs one desk's job on its port through the desk's own session; fills what it learns of the
// desk beyond the model, release, status and message, and returns the exit status.
using DeskJob = std::function<int(Session& desk, const std::string& port, DeskBackup& outcome)>;

// Runs the job on every port at once, the desks' progress on the messages stream (a line a desk
// redrawn in place at a terminal, lines prefixed with the port elsewhere, JSON lines with
// --progress json), and returns what each desk ended with, in the order of the ports.
std::vector<DeskBackup> RunOnEveryDesk(Session& session, const std::vector<std::string>& ports, const DeskJob& job)
{
    DeskBoard board(session.messages, RewritesLines(session.messages) && !session.invocation.jsonProgress, ports);
    std::vector<std::unique_ptr<Desk>> desks;
    for (std::size_t index = 0; index < ports.size(); ++index)
        desks.push_back(std::make_unique<Desk>(session, board, index, ports[index]));
    EveryDesk every(desks);
    const InterruptsTakenOver interrupts(every);
    std::vector<std::thread> threads;
    for (std::size_t index = 0; index < ports.size(); ++index)
        threads.emplace_back([&desk = *desks[index], &port = ports[index], &job] {
            desk.outcome.desk.port = port;
            desk.outcome.desk.status = job(desk.session, port, desk.outcome);
            // The name loses the blanks that centre it in the window's caption.
            desk.outcome.desk.model = Trim(desk.views.MixerName());
            desk.outcome.desk.release = desk.views.Release();
            desk.outcome.message = desk.reporter.ResultMessage();
        });
    for (std::thread& thread : threads)
        thread.join();
    std::vector<DeskBackup> outcomes;
    outcomes.reserve(desks.size());
    for (const auto& desk : desks)
        outcomes.push_back(desk->outcome);
    return outcomes;
}

// 0 when every desk was done, else kExitSomeDesksFailed.
int DesksExitStatus(const std::vector<DeskBackup>& desks)
{
    const bool allDone = std::all_of(desks.begin(), desks.end(),
                                     [](const DeskBackup& backup) { return backup.desk.status == kExitDone; });
    return allDone ? kExitDone : kExitSomeDesksFailed;
}

// The closing table: port, model, release, then for a backup the file and its records, and the
// result. Columns as wide as their widest cell; the last one, the result, as long as it is.
void PrintDesksTable(Session& session, const std::vector<DeskBackup>& desks, bool withFiles)
{
    std::vector<std::vector<std::string>> rows{{"PORT", "MODEL", "RELEASE"}};
    if (withFiles)
        rows.front().insert(rows.front().end(), {"FILE", "RECORDS"});
    rows.front().push_back("RESULT");
    for (const DeskBackup& backup : desks) {
        const DeskInfo& desk = backup.desk;
        const bool greeted = desk.status == kExitDone;
        std::vector<std::string> row{EscapeOnOneLine(desk.port), greeted ? ForTerminal(desk.model) : "-",
                                     greeted ? ForTerminal(desk.release) : "-"};
        if (withFiles)
            row.insert(row.end(),
                       {backup.file ? EscapeOnOneLine(*backup.file) : "-",
                        backup.records ? std::to_string(*backup.records) : "-"});
        row.push_back(ResultWords(backup.message, desk.status));
        rows.push_back(std::move(row));
    }
    std::vector<std::size_t> widths(rows.front().size(), 0);
    for (const auto& row : rows)
        for (std::size_t column = 0; column < row.size(); ++column)
            widths[column] = std::max(widths[column], row[column].size());
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t column = 0; column + 1 < row.size(); ++column)
            line += row[column] + std::string(widths[column] - row[column].size() + 2, ' ');
        std::fprintf(session.data, "%s%s\n", line.c_str(), row.back().c_str());
    }
}

} // namespace

int InfoOnEveryDesk(Session& session)
{
    const auto desks =
        RunOnEveryDesk(session, session.invocation.ports, [](Session& desk, const std::string& port, DeskBackup&) {
            return ExplainedStatus(desk, port, GreetDesk(desk, port));
        });
    if (session.invocation.Has("--json")) {
        std::vector<DeskInfo> greeted;
        greeted.reserve(desks.size());
        for (const DeskBackup& desk : desks)
            greeted.push_back(desk.desk);
        std::fputs(DesksDocument(greeted).c_str(), session.data);
    } else {
        PrintDesksTable(session, desks, false);
    }
    return DesksExitStatus(desks);
}

// Each desk's file is named once its greeting and header have told its model and release, so a
// desk is greeted once, and the name tells what the file holds rather than what the desk said in
// an earlier greeting. The name is given only to a whole file, and never one a file holds.
int BackupIntoDirectory(Session& session, const std::string& chosenPort, const std::string& directory)
{
    const std::vector<std::string> ports =
        session.invocation.ports.empty() ? std::vector<std::string>{chosenPort} : session.invocation.ports;
    const std::string time = backupname::TimeText(std::chrono::system_clock::now());
    const auto desks = RunOnEveryDesk(session, ports, [&](Session& desk, const std::string& port, DeskBackup& outcome) {
        TerminalViews& views = desk.views;
        views.AnswerAlways(QuestionText(result::kAskEditDescription), false);
        auto backup = MakeOperation<BackupUserData>(port, desk.rate, views.Targets(), views.AsViews());
        backup->NameOnArrival([&](const std::string& model, const std::string& release, int number) {
            const std::string name = backupname::FileName({model, release, port, time}, number);
            return (std::filesystem::path(directory) / name).string();
        });
        desk.runner.InspectEnded([&outcome](const ProtocolloMixer& ended) {
            const auto& made = static_cast<const BackupUserData&>(ended);
            outcome.file = made.FileName();
            outcome.records = made.RecordCount();
        });
        const int status = ExplainedStatus(desk, port, desk.runner.RunPrepared(std::move(backup), directory));
        if (status != kExitDone) {
            outcome.file.reset();
            outcome.records.reset();
        }
        return status;
    });
    if (session.invocation.Has("--json"))
        std::fputs(BackupsDocument(desks).c_str(), session.data);
    else
        PrintDesksTable(session, desks, true);
    return DesksExitStatus(desks);
}

} // namespace olk::cli
