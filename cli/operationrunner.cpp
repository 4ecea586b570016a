#include "cli/operationrunner.h"

#include "cli/commandline.h"
#include "cli/portreport.h"
#include "link/resultcodes.h"
#include "platform/portmap.h"

namespace olk::cli {

int ExitStatusFor(ResultCode resultCode, bool declined)
{
    switch (resultCode) {
    case result::kQuietEnd: return declined ? kExitDeclined : kExitDone;
    case result::kUpdated:
    case result::kBackupDone:
    case result::kFixtureRemoved: return kExitDone;
    default: return CodeNumber(resultCode);
    }
}

int OperationRunner::RunPrepared(OperationPtr<ProtocolloMixer> operation, const std::string& argument)
{
    return RunPrepared(std::move(operation), argument, [] { return kExitDone; });
}

int OperationRunner::RunPrepared(OperationPtr<ProtocolloMixer> operation, const std::string& argument,
                                 const std::function<int()>& beforeStart)
{
    views_.BeginOperation();
    if (operation->PrepareGuarded(argument) == 0)
        return RunToEnd(std::move(operation), false);
    if (const int status = beforeStart(); status != kExitDone)
        return status;
    views_.BeginOperation();
    return RunToEnd(std::move(operation), true);
}

int OperationRunner::RunWithName(OperationPtr<ProtocolloMixer> operation, const std::string& name)
{
    views_.BeginOperation();
    operation->PrepareGuarded(name);
    return RunToEnd(std::move(operation), true);
}

int OperationRunner::Run(OperationPtr<ProtocolloMixer> operation)
{
    views_.BeginOperation();
    return RunToEnd(std::move(operation), true);
}

// A driver that cannot run a rate keeps the one it had while the desk switches, so every byte
// after is garbled; the system's message then only says the line failed.
void OperationRunner::HintRefusedRate(const std::string& port, uint32_t rate)
{
    const std::string device = PortMap::ForCurrentProcess().Resolve(port).value_or(port);
    views_.PrintHint(PortAndDevice(port, device) + " refused " + std::to_string(rate) +
                     " baud; try a lower rate or Auto");
}

// A refused Prepare has reported already. A Ctrl-C that came while an earlier operation of the
// same command was ending stops this one before it reaches the desk.
int OperationRunner::RunToEnd(OperationPtr<ProtocolloMixer> operation, bool start)
{
    if (start && !views_.SetRunning(operation.get()))
        operation->ShowResultMessage(result::kInterrupted);
    else if (start)
        operation->StartOperation(true);
    views_.RunUntilEnded();
    views_.SetRunning(nullptr);
    if (const uint32_t refused = operation->RefusedRate())
        HintRefusedRate(operation->PortName(), refused);
    rateThatFailed_ = operation->FailedAtSwitchedRate() ? operation->CurrentBaudRate() : 0;
    const ResultCode code = operation->ReportedCode();
    const DialogMessage* message = FindResultMessage(code);
    const int status = ExitStatusFor(code, views_.Declined());
    views_.Report().Result(code, message ? ResultText(code, operation->FileName()) : "", status);
    if (inspect_)
        inspect_(*operation);
    operation.reset();
    return status;
}

} // namespace olk::cli
