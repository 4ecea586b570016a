#pragma once
// Everything one command works with, and the steps many commands share: the operand, the
// system's messages and the exit statuses they give.
#include "cli/commandline.h"
#include "link/dialogmessage.h"
#include "link/resultcodes.h"
#include "shell/windowmessages.h"

#include <cstdio>
#include <optional>
#include <string>

namespace olk::cli {

class TerminalViews;
class OperationRunner;

struct Session {
    const Invocation& invocation;
    std::FILE* data;
    std::FILE* messages;
    TerminalViews& views;
    OperationRunner& runner;
    uint32_t rate; // to switch to after the greeting: --baud's, or a slower one on a retry
};

// The command's first operand; Parse admits no command without the operands its row names.
const std::string& Operand(const Session& session);

// The text of a result code that is a question, as an answer given beforehand names it.
std::string QuestionText(ResultCode code);

int ShowMessage(Session& session, const DialogMessage& message, const std::string& text);
int ShowWindowMessage(Session& session, WindowMessage code);
// Reports a result code of a step that runs no operation thread, and returns its exit status.
int ReportResultCode(Session& session, ResultCode code, const std::string& fileName);
int UsageError(Session& session, const std::string& error);

// The status of a run on the port, after a line that explains it when the port did not open.
int ExplainedStatus(Session& session, const std::string& port, int status);

// Greets the desk as Get Firmware Info does: the views then hold its model and release.
int GreetDesk(Session& session, const std::string& port);

// A line of the desk's or a file's Windows-1252 text on standard output, in the terminal's
// encoding with its controls escaped.
void PrintData(Session& session, const std::string& ansi);

// The port to use: the one given, else the one the program stored, else the first that opens.
std::optional<std::string> ChoosePort(const Invocation& invocation);

} // namespace olk::cli
