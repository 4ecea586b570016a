/*
 * The steps that many commands share on one Session: messages shown through the views' dialogs,
 * result codes turned into exit statuses, usage errors, data lines, the choice of port and the
 * greeting of the desk. ExplainedStatus runs after an operation on a port and adds one hint line,
 * only for the Cannot Initialize status.
 */
#include "cli/session.h"

#include "cli/operationrunner.h"
#include "cli/portreport.h"
#include "cli/terminaltext.h"
#include "cli/terminalviews.h"
#include "link/getinfo.h"
#include "link/portaseriale.h"
#include "platform/portmap.h"
#include "platform/portprobe.h"
#include "platform/settingsstore.h"

namespace olk::cli {
namespace {

// The one line the command line adds to "Cannot initialize device!" when the port did not open:
// the port, its device and why. A port that opens now failed in its settings, which the system
// does not explain.
void ExplainUnopenedPort(Session& session, const std::string& port)
{
    // A port name that has no device in this process's map gets its own hint and stops here, so
    // the probe only ever sees a resolved device.
    const auto device = PortMap::ForCurrentProcess().Resolve(port);
    if (!device) {
        session.views.PrintHint(EscapeOnOneLine(port) + ": no device is mapped to it");
        return;
    }
    // An empty reason means the probe found nothing that kept the device closed; no line is added
    // and the system's message stands alone.
    const std::string why = WhyNotOpen(PortProbe().Examine(*device));
    if (why.empty())
        return;
    session.views.PrintHint(EscapeOnOneLine(PortAndDevice(port, *device)) + ": " + EscapeOnOneLine(why));
}

} // namespace

const std::string& Operand(const Session& session)
{
    return session.invocation.operands.front();
}

std::string QuestionText(ResultCode code)
{
    // Dereferenced without a check, so the code must be one that FindResultMessage knows.
    return FindResultMessage(code)->text;
}

int ShowMessage(Session& session, const DialogMessage& message, const std::string& text)
{
    // Returns the dialogs' answer: the single button's answer for a plain message, or kAnswerYes
    // or kAnswerNo for a question.
    return session.views.Dialogs().Show(text, message.kind, message.buttons);
}

int ShowWindowMessage(Session& session, WindowMessage code)
{
    const DialogMessage& message = *FindWindowMessage(code);
    return ShowMessage(session, message, message.text);
}

int ReportResultCode(Session& session, ResultCode code, const std::string& fileName)
{
    // The dialog's answer is dropped; the status is the code's own number whatever is chosen.
    ShowMessage(session, *FindResultMessage(code), ResultText(code, fileName));
    return CodeNumber(code);
}

int UsageError(Session& session, const std::string& error)
{
    // Written straight to the messages stream, not through the Reporter, so a usage error produces
    // no JSON event.
    std::fputs(UsageErrorText(error, session.invocation.command).c_str(), session.messages);
    return kExitUsage;
}

void PrintData(Session& session, const std::string& ansi)
{
    std::fprintf(session.data, "%s\n", ForTerminal(ansi).c_str());
}

std::optional<std::string> ChoosePort(const Invocation& invocation)
{
    // The order of preference is the port that was given, then a stored setting that is not empty,
    // then the first name in ComPortNames order that PortExists accepts.
    if (invocation.port)
        return invocation.port;
    if (auto stored = SettingsStore::ForCurrentUser().Read("", kComSetting, kComSettingLimit);
        stored && !stored->empty())
        return stored;
    for (const auto& name : ComPortNames())
        if (PortExists(name))
            return name;
    return std::nullopt;
}

int ExplainedStatus(Session& session, const std::string& port, int status)
{
    // Every status is returned unchanged; only Cannot Initialize also gets a line that explains
    // it.
    if (status == CodeNumber(result::kCannotInitialize))
        ExplainUnopenedPort(session, port);
    return status;
}

int GreetDesk(Session& session, const std::string& port)
{
    TerminalViews& views = session.views;
    return session.runner.Run(MakeOperation<GetInfo>(port, session.rate, views.Targets(), views.AsViews()));
}

} // namespace olk::cli
