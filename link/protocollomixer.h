#pragma once
// The base of every operation thread: the serial port and the handshake that greets the desk,
// identifies it and switches both ends to a faster rate; the routines that show progress and the
// result on the user-interface thread; and the file and buffers the operations fill.
#include "link/elencomixer.h"
#include "link/linerates.h"
#include "link/littleendian.h"
#include "link/operationthread.h"
#include "link/portaseriale.h"
#include "link/resultcodes.h"
#include "link/views.h"
#include "platform/filehandle.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace olk {

// How a result code leaves a thread body or a Prepare: raised, and caught by the one handler.
struct RaisedCode {
    ResultCode code;
};

[[noreturn]] void Raise(ResultCode code);

// The two captions of the progress window, 12 blanks between the phrases.
inline constexpr const char* kTransmittingText = "Connected to the mixer...            transmitting data...";
inline constexpr const char* kReceivingText = "Connected to the mixer...            receiving data...";

// An exchange that brings no answer, and a transfer call that moves nothing, is tried again, up to
// this many tries in all.
inline constexpr int kLineAttempts = 3;

class ProtocolloMixer : public OperationThread {
public:
    // Runs on the user-interface thread; the thread is created suspended and attached to the
    // progress window's Cancel.
    ProtocolloMixer(std::string portName, uint32_t requestedBaudRate, const DisplayTargets& targets,
                    const Views& views);
    ~ProtocolloMixer() override;

    // The exact class name, for the behaviour that differs by class.
    virtual const char* ClassName() const = 0;
    bool ClassNameIs(const char* name) const;

    // Runs on the user-interface thread before the start: opens or reads the operation's file, or
    // stores a fixture name. Nonzero means the thread may be started; zero means the failure has
    // been reported already.
    virtual int Prepare(const std::string& argument) = 0;
    // Prepare as the windows and the command line call it: a failure nothing foresaw (memory
    // running out, say) ends it as a file that could not be read, never the program.
    int PrepareGuarded(const std::string& argument);

    // Shows 9600 in the baud display and, when start is true, resumes the thread.
    void StartOperation(bool start);

    // User-interface thread routines.
    void UpdateBaudDisplay();
    void ShowProgress();
    void HideProgress();
    void ReportResult();
    int ShowResultMessage(ResultCode code);

    // What the framing works with.
    PortaSeriale& SerialPort() { return *serialPort_; }
    uint8_t* Buffer() { return buffer_.data(); }
    // Moves the progress window to done × 100 ÷ total.
    void SetProgress(uint64_t done, uint64_t total);

    // The code the thread body ended with.
    ResultCode BodyCode() const { return resultCode_; }
    // The code whose report ended the operation, from the thread body or from a refused Prepare.
    ResultCode ReportedCode() const { return reportedCode_; }
    const std::string& PortName() const { return portName_; }
    const std::string& FileName() const { return fileName_; }
    uint32_t CurrentBaudRate() const { return currentBaudRate_; }
    // The rate the desk was told to switch to and the port did not take; 0 when there was none.
    uint32_t RefusedRate() const { return refusedRate_; }
    // True when both ends switched rate and the first exchange after it brought nothing sound:
    // the line may carry a slower rate where it failed at this one.
    bool FailedAtSwitchedRate() const;

    // done × 100 ÷ total, as the progress bar shows it; a transfer of nothing is complete.
    static unsigned ProgressPosition(uint64_t done, uint64_t total);

protected:
    // Greets the desk at 9600 baud and, unless this is a firmware upload, switches both ends to
    // the rate ChooseBaudRate gives. Raises 5, 6, 7, 20, 8 or 10.
    void Connect(const uint8_t* command, uint32_t length);
    uint32_t ChooseBaudRate();

    // Up to kLineAttempts tries of one exchange: send puts the request on the line (raising on a
    // failure), answered reads the answer and says whether one came. The program quitting ends
    // the tries with 9, since no one waits for the answer any more. Returns whether one came.
    bool TryExchange(const std::function<void()>& send, const std::function<bool()>& answered);

    // Runs a thread body or a Prepare and returns the code it raised (0 if it returned); a
    // failure nothing foresaw ends it with the code unexpected, so no exception leaves it.
    static ResultCode Guarded(const std::function<void()>& body, ResultCode unexpected = result::kLineFailure);

    // The end every thread body shares: stores the code and reports it on the user-interface
    // thread.
    void ReportEnd(ResultCode code);

    // Plain control updates from the operation thread, queued in order.
    void PostMixerName(const std::string& name);
    void PostRelease(const std::string& release);
    void PostCursor(Cursor cursor);

    // The first exchange at the switched rate went through.
    void NoteAnsweredAtRate() { answeredAtRate_ = true; }

    const Views& views() const { return views_; }
    const DisplayTargets& targets() const { return targets_; }

    uint32_t currentBaudRate_ = kGreetingRate;
    uint32_t requestedBaudRate_;
    uint32_t refusedRate_ = 0;
    bool rateSwitched_ = false;
    bool answeredAtRate_ = false;
    uint32_t expectedDataSum_ = 0;
    std::string portName_;
    std::string fileName_;
    std::string deskModel_; // as the models' table spells it, once the greeting named it
    std::string progressText_;
    std::vector<uint8_t> buffer_;
    std::array<uint8_t, 4> fileDeskModel_{};
    ElencoMixer deskModels_;
    DisplayTargets targets_;
    Views views_;
    std::unique_ptr<PortaSeriale> serialPort_;
    int fileHandle_ = file::kNoHandle;
    ResultCode resultCode_ = result::kQuietEnd;
    ResultCode reportedCode_ = result::kQuietEnd;

private:
    void ShowNoFlush();
};

} // namespace olk
