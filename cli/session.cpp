#include "cli/session.h"

#include "cli/terminaltext.h"
#include "cli/terminalviews.h"
#include "link/portaseriale.h"
#include "platform/portmap.h"
#include "platform/settingsstore.h"

namespace olk::cli {

const std::string& Operand(const Session& session)
{
    return session.invocation.operands.front();
}

int ShowMessage(Session& session, const DialogMessage& message, const std::string& text)
{
    return session.views.Dialogs().Show(text, message.kind, message.buttons);
}

int ShowWindowMessage(Session& session, WindowMessage code)
{
    const DialogMessage& message = *FindWindowMessage(code);
    return ShowMessage(session, message, message.text);
}

int ReportResultCode(Session& session, ResultCode code, const std::string& fileName)
{
    ShowMessage(session, *FindResultMessage(code), ResultText(code, fileName));
    return CodeNumber(code);
}

int UsageError(Session& session, const std::string& error)
{
    std::fputs(UsageErrorText(error, session.invocation.command).c_str(), session.messages);
    return kExitUsage;
}

void PrintData(Session& session, const std::string& ansi)
{
    std::fprintf(session.data, "%s\n", ForTerminal(ansi).c_str());
}

std::optional<std::string> ChoosePort(const Invocation& invocation)
{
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

} // namespace olk::cli
