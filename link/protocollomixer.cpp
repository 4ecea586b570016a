/*
 * Runs the steps every desk operation shares on its operation thread. It greets the desk at the
 * greeting rate, identifies the model and switches to the chosen line rate. Failures travel as
 * RaisedCode exceptions from Raise, which Guarded turns back into a result code that ReportEnd
 * shows through Synchronize. Operations are told apart by ClassName, which changes what Connect
 * checks and whether it switches rate.
 */
#include "link/protocollomixer.h"

#include "link/commands.h"
#include "link/datablock.h"
#include "link/resultcodes.h"
#include "platform/clock.h"

#include <cstring>

namespace olk {
namespace {

// The handshake answer is the three-byte key ModelName reads: lead byte, model code, sub-code.
constexpr uint32_t kHandshakeAnswerSize = 3;
constexpr auto kPauseBeforeSwitch = std::chrono::milliseconds(5);
constexpr auto kPauseAfterSwitch = std::chrono::milliseconds(20);
constexpr uint8_t kSingleModelCode = 20; // its files fit only its own desks, and the other way round

} // namespace

void Raise(ResultCode code)
{
    throw RaisedCode{code};
}

ProtocolloMixer::ProtocolloMixer(std::string portName, uint32_t requestedBaudRate, const DisplayTargets& targets,
                                 const Views& views)
    : OperationThread(views.ui),
      requestedBaudRate_(requestedBaudRate),
      portName_(std::move(portName)),
      targets_(targets),
      views_(views)
{
    views_.progress.AttachThread(this);
}

ProtocolloMixer::~ProtocolloMixer()
{
    serialPort_.reset();
    file::Close(fileHandle_);
}

bool ProtocolloMixer::ClassNameIs(const char* name) const
{
    return std::strcmp(ClassName(), name) == 0;
}

void ProtocolloMixer::StartOperation(bool start)
{
    views_.cursor.SetCursor(Cursor::AppStart);
    UpdateBaudDisplay();
    if (start)
        Resume();
}

unsigned ProtocolloMixer::ProgressPosition(uint64_t done, uint64_t total)
{
    // With no total the bar shows full; otherwise, for example, 3 of 8 done gives 37.
    if (total == 0)
        return 100;
    return static_cast<unsigned>(done * 100 / total);
}

void ProtocolloMixer::UpdateBaudDisplay()
{
    targets_.greenBar.ShowRate(currentBaudRate_);
    targets_.baudValue.SetCaption(std::to_string(currentBaudRate_));
}

void ProtocolloMixer::ShowProgress()
{
    UpdateBaudDisplay();
    targets_.mainWindow.Repaint();
    views_.progress.SetCaption(progressText_);
    views_.progress.SetPosition(0);
    views_.progress.SetBarVisible(true);
    views_.progress.Show();
    views_.progress.SetCancelVisible(true);
    views_.progress.Repaint();
    views_.cursor.SetCursor(Cursor::Arrow);
}

void ProtocolloMixer::HideProgress()
{
    views_.cursor.SetCursor(Cursor::Arrow);
    views_.progress.Hide();
    targets_.greenBar.ShowIdle();
    targets_.baudValue.SetCaption("0");
}

void ProtocolloMixer::ReportResult()
{
    ShowResultMessage(resultCode_);
}

int ProtocolloMixer::ShowResultMessage(ResultCode code)
{
    HideProgress();
    const DialogMessage* message = FindResultMessage(code);
    // A question's button choice is returned as it is, without storing the code or posting the
    // operation's end.
    if (IsQuestion(code))
        return views_.dialogs.Show(message->text, message->kind, message->buttons);
    reportedCode_ = code;
    if (message)
        views_.dialogs.Show(ResultText(code, fileName_), message->kind, message->buttons);
    targets_.mainWindow.PostOperationEnded();
    return 0;
}

void ProtocolloMixer::SetProgress(uint64_t done, uint64_t total)
{
    ProgressView& progress = views_.progress;
    const unsigned position = ProgressPosition(done, total);
    // The position is worked out here on the operation thread; only the view calls run on the
    // user-interface thread.
    Post([&progress, position, done, total] {
        progress.SetAmount(done, total);
        progress.SetPosition(static_cast<int>(position));
    });
}

void ProtocolloMixer::PostMixerName(const std::string& name)
{
    CaptionView& label = targets_.mixerName;
    Post([&label, name] { label.SetCaption(name); });
}

void ProtocolloMixer::PostRelease(const std::string& release)
{
    MainWindowView& window = targets_.mainWindow;
    Post([&window, release] { window.SetRelease(release); });
}

void ProtocolloMixer::PostCursor(Cursor cursor)
{
    CursorView& view = views_.cursor;
    Post([&view, cursor] { view.SetCursor(cursor); });
}

ResultCode ProtocolloMixer::Guarded(const std::function<void()>& body, ResultCode unexpected)
{
    // A RaisedCode gives its own code, any other exception gives the unexpected code, and a normal
    // return gives the quiet end.
    try {
        body();
    } catch (const RaisedCode& raised) {
        return raised.code;
    } catch (...) {
        return unexpected;
    }
    return result::kQuietEnd;
}

int ProtocolloMixer::PrepareGuarded(const std::string& argument)
{
    try {
        return Prepare(argument);
    } catch (...) {
        // A Prepare that throws is reported as a read error, and 0 goes back as its result.
        ShowResultMessage(result::kReadError);
        return 0;
    }
}

void ProtocolloMixer::ReportEnd(ResultCode code)
{
    resultCode_ = code;
    // resultCode_ is set before the wait, so ReportResult on the user-interface thread reads the
    // final code.
    Synchronize([this] { ReportResult(); });
}

void ProtocolloMixer::ShowNoFlush()
{
    MessageDialogs& dialogs = views_.dialogs;
    Synchronize([&dialogs] { dialogs.Show("No flush", DialogKind::Confirmation, DialogButtons::Yes); });
}

void ProtocolloMixer::Connect(const uint8_t* command, uint32_t length)
{
    // Bytes a cut answer leaves unfilled keep this text, which names no desk.
    uint8_t answer[kHandshakeAnswerSize + 1] = {'E', 'r', 'r', 0};
    const bool answered = TryExchange(
        [&] {
            // Each attempt opens the device afresh at the greeting rate; on an open failure, the
            // constructor has already put its failure text into portName_.
            serialPort_ = std::make_unique<PortaSeriale>(portName_, kGreetingRate, [this] { ShowNoFlush(); });
            if (serialPort_->OpenFailed())
                Raise(result::kCannotInitialize);
            if (serialPort_->Write(command, length) == 0)
                Raise(result::kCannotCommunicate);
        },
        [&] {
            if (serialPort_->Read(answer, kHandshakeAnswerSize) >= 1)
                return true;
            serialPort_.reset(); // the next try opens the device afresh
            return false;
        });
    if (!answered)
        Raise(result::kNotResponding);
    // For RestoreUserData, the file's model and the desk must both be, or both not be,
    // kSingleModelCode; this is checked before the lead byte.
    if (ClassNameIs("RestoreUserData") && ((fileDeskModel_[0] == kSingleModelCode) != (answer[1] == kSingleModelCode)))
        Raise(result::kIncompatibleModel);
    if (answer[0] != command::kHandshakeLead)
        Raise(result::kBadAnswer);
    const std::string modelName = deskModels_.ModelName(answer);
    // A lead byte that passed above still fails here when the model code and sub-code pair is
    // unlisted.
    if (modelName == ElencoMixer::kUnknown)
        Raise(result::kBadAnswer);
    deskModel_ = modelName;
    PostMixerName(modelName);
    if (ClassNameIs("AggiornaFirmware"))
        return; // the firmware goes out at 9600 baud and needs no block buffer
    currentBaudRate_ = ChooseBaudRate();
    uint8_t rateValue[4];
    // The desk is told the rate in four little-endian bytes; for example, 38400 goes out as 00 96
    // 00 00.
    WriteDWord(rateValue, 0, currentBaudRate_);
    if (serialPort_->Write(rateValue, sizeof rateValue) == 0)
        Raise(result::kLineFailure);
    clock::Sleep(kPauseBeforeSwitch);
    // The desk has switched already, so a refusal is not acted on here: the first exchange at the
    // new rate ends the operation. It is kept for whoever explains that end. A rate of 0 (no
    // rate probed well) is refused by every port and leaves both ends at 9600, as meant.
    if (!serialPort_->SetBaudRate(currentBaudRate_) && currentBaudRate_ != 0)
        refusedRate_ = currentBaudRate_;
    // rateSwitched_ is set whether or not the port took the rate, so FailedAtSwitchedRate can tie
    // a later line failure to the switch.
    rateSwitched_ = true;
    buffer_.assign(kBlockSize, 0);
    clock::Sleep(kPauseAfterSwitch);
}

bool ProtocolloMixer::FailedAtSwitchedRate() const
{
    // True only when the rate was switched, no answer came at the new rate, and the code shown was
    // the line failure.
    return rateSwitched_ && !answeredAtRate_ && reportedCode_ == result::kLineFailure;
}

bool ProtocolloMixer::TryExchange(const std::function<void()>& send, const std::function<bool()>& answered)
{
    // Each attempt sends and then checks for an answer. Abandoned is looked at only after a failed
    // attempt, so an owner being destroyed ends the retries early.
    for (int attempt = 0; attempt < kLineAttempts; ++attempt) {
        send();
        if (answered())
            return true;
        if (Abandoned())
            Raise(result::kInterrupted);
    }
    return false;
}

uint32_t ProtocolloMixer::ChooseBaudRate()
{
    // A hand-chosen rate is used untested. An automatic choice probes 57600, 38400, then 19200 and
    // takes the first the driver accepts, or 0 when it accepts none.
    if (requestedBaudRate_ != kAutomaticRate)
        return requestedBaudRate_;
    for (const uint32_t rate : AutomaticRates())
        if (serialPort_->TestBaudRate(rate))
            return rate;
    return 0;
}

} // namespace olk
