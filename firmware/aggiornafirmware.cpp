#include "firmware/aggiornafirmware.h"

#include "firmware/hexreader.h"
#include "link/commands.h"
#include "link/framing.h"
#include "link/resultcodes.h"

#include <algorithm>

namespace olk {
namespace {

constexpr uint32_t kPieceSize = 512;

} // namespace

AggiornaFirmware::AggiornaFirmware(std::string portName, const DisplayTargets& targets, const Views& views)
    : ProtocolloMixer(std::move(portName), kGreetingRate, targets, views)
{
    progressText_ = kTransmittingText;
}

int AggiornaFirmware::Prepare(const std::string& path)
{
    const ResultCode code = Guarded([&] { ReadFirmwareFile(path); }, result::kReadError);
    if (code == result::kQuietEnd)
        return 1;
    buffer_.clear();
    ShowResultMessage(code);
    return 0;
}

void AggiornaFirmware::ReadFirmwareFile(const std::string& path)
{
    fileName_ = path;
    views().cursor.SetCursor(Cursor::HourGlass);
    firmware::ImageFile read = firmware::ReadImageFile(path);
    if (read.code != result::kQuietEnd)
        Raise(read.code);
    buffer_ = std::move(read.image);
}

void AggiornaFirmware::Execute()
{
    ReportEnd(Guarded([this] {
        Connect(command::kFirmware.data(), command::kFirmware.size());
        Synchronize([this] { ShowProgress(); });
        SendImage();
        Raise(Confirmation());
    }));
}

// No piece is answered; a piece the line takes only in part is continued from its first byte
// not taken, and one it refuses three times ends the sending.
void AggiornaFirmware::SendImage()
{
    uint32_t sent = 0;
    bool going = true;
    constexpr auto imageSize = static_cast<uint32_t>(firmware::kImageSize);
    while (sent < imageSize && going) {
        const uint32_t piece = std::min(kPieceSize, imageSize - sent);
        const uint32_t put = WritePiece(*serialPort_, buffer_.data() + sent, piece);
        going = put != 0;
        sent += put;
        SetProgress(sent, imageSize);
        if (Terminated())
            Raise(result::kInterrupted);
    }
}

ResultCode AggiornaFirmware::Confirmation()
{
    // The desk answers once the whole image has reached it; the wait for that answer starts when
    // the last byte has left, not when the driver took it.
    serialPort_->Drain();
    uint8_t answer = 0;
    if (serialPort_->Read(&answer, 1) == 0)
        return result::kLineFailure;
    if (answer == command::kFirmwareAccepted)
        return result::kUpdated;
    if (answer == command::kFirmwareRefused)
        return result::kRevisionRefused;
    return result::kNotConfirmed;
}

} // namespace olk
