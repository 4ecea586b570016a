#pragma once
// Runs one operation thread from the terminal as the main window would: prepare it, start it,
// keep the user-interface loop going until its end-of-operation notice, destroy it, and turn its
// result code into an exit status. Ctrl-C, SIGTERM and SIGHUP act as Cancel; one while no
// operation runs, or while a question waits at the terminal, leaves at once.
#include "cli/terminalviews.h"
#include "link/protocollomixer.h"

#include <functional>

namespace olk::cli {

// 0 for the codes that mean the job was done, 100 when a declined question left it undone,
// otherwise the result code.
int ExitStatusFor(ResultCode resultCode, bool declined);

class OperationRunner {
public:
    explicit OperationRunner(TerminalViews& views) : views_(views) {}

    // As Start does: Prepare with the argument, and the thread only when Prepare lets it.
    int RunPrepared(OperationPtr<ProtocolloMixer> operation, const std::string& argument);
    // The same with a step of the command between a Prepare that let the thread start and the
    // start, such as another operation on the same desk; an exit status other than 0 from it ends
    // the operation unstarted, with that status.
    int RunPrepared(OperationPtr<ProtocolloMixer> operation, const std::string& argument,
                    const std::function<int()>& beforeStart);
    // As the fixtures window does: Prepare with the fixture name, then the thread whatever
    // Prepare returned.
    int RunWithName(OperationPtr<ProtocolloMixer> operation, const std::string& name);
    // Without Prepare, as Get Firmware Info and the list request do.
    int Run(OperationPtr<ProtocolloMixer> operation);

    // The rate the last operation switched to, when its first exchange there brought nothing
    // sound; 0 otherwise.
    uint32_t RateThatFailed() const { return rateThatFailed_; }
    // Shown every operation once it has ended and reported, before it is destroyed.
    void InspectEnded(std::function<void(const ProtocolloMixer&)> inspect) { inspect_ = std::move(inspect); }

private:
    int RunToEnd(OperationPtr<ProtocolloMixer> operation, bool start);
    void HintRefusedRate(const std::string& port, uint32_t rate);

    TerminalViews& views_;
    uint32_t rateThatFailed_ = 0;
    std::function<void(const ProtocolloMixer&)> inspect_;
};

} // namespace olk::cli
