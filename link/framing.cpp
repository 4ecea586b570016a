/*
 * Moves fixed-size blocks over the serial line, each checked by its sum and answered with one ACK
 * or NAK byte, and sends a whole data file block by block. The piece helpers retry calls that move
 * nothing and raise on a silent line. The block functions handle the answer and the shared retry
 * budget. SendDataFile rereads the file against what was checked earlier.
 */
#include "link/framing.h"

#include "link/datablock.h"
#include "link/protocollomixer.h"
#include "link/resultcodes.h"
#include "platform/filehandle.h"

#include <algorithm>

namespace olk {
namespace {

// Reads the missing part of a block: up to three calls, stopping at the first that brings data.
uint32_t ReadPiece(ProtocolloMixer& thread, uint8_t* into, uint32_t missing)
{
    uint32_t got = 0;
    // Terminated is polled after every read, so a Cancel ends the wait within one read timeout.
    for (int attempt = 0; attempt < kLineAttempts && got == 0; ++attempt) {
        got = thread.SerialPort().Read(into, missing);
        if (thread.Terminated())
            Raise(result::kInterrupted);
    }
    return got;
}

void ReceiveWholeBlock(ProtocolloMixer& thread, uint8_t* buffer)
{
    uint32_t received = 0;
    while (received < kBlockSize) {
        // A read may fill only part of the block; the next one continues at the first missing
        // byte.
        const uint32_t got = ReadPiece(thread, buffer + received, static_cast<uint32_t>(kBlockSize) - received);
        if (got == 0)
            Raise(result::kLineFailure);
        received += got;
    }
}

void SendWholeBlock(ProtocolloMixer& thread, const uint8_t* buffer)
{
    uint32_t sent = 0;
    while (sent < kBlockSize) {
        const uint32_t put = WritePiece(thread.SerialPort(), buffer + sent, static_cast<uint32_t>(kBlockSize) - sent);
        if (put == 0)
            Raise(result::kLineFailure);
        sent += put;
    }
}

} // namespace

uint32_t WritePiece(PortaSeriale& port, const uint8_t* data, uint32_t count)
{
    uint32_t put = 0;
    for (int attempt = 0; attempt < kLineAttempts && put == 0; ++attempt)
        put = port.Write(data, count);
    return put;
}

void ReceiveBlock(ProtocolloMixer& thread, uint8_t* buffer, int& budget)
{
    for (;;) {
        ReceiveWholeBlock(thread, buffer);
        const bool accepted = BlockSumMatches(buffer);
        // Only a bad sum costs budget, and the NAK still goes out before the budget is checked, so
        // the desk hears the rejection.
        if (!accepted)
            --budget;
        const uint8_t answer = accepted ? kAck : kNak;
        thread.SerialPort().Write(&answer, 1);
        if (accepted)
            return;
        if (budget <= 0)
            Raise(result::kLineFailure);
    }
}

bool SendBlock(ProtocolloMixer& thread, uint8_t* buffer, int& budget)
{
    // The sum is stored once, so every resend after a NAK carries the same bytes.
    StoreBlockSum(buffer);
    for (;;) {
        SendWholeBlock(thread, buffer);
        uint8_t answer = 0;
        if (thread.SerialPort().Read(&answer, 1) == 0)
            Raise(result::kLineFailure);
        if (answer == kAck)
            return true;
        if (answer != kNak)
            Raise(result::kLineFailure);
        // With a budget of 1, the first NAK returns false at once.
        if (--budget <= 0)
            return false;
    }
}

void SendDataFile(ProtocolloMixer& thread, int fileHandle, const CheckedFile& checked, int& budget)
{
    const uint32_t blockCount = checked.blockCount;
    // For example, a file of 3 records gives 4 blocks, and blocksToSend runs 4 (the header), 3, 2,
    // 1.
    uint64_t blocksToSend = static_cast<uint64_t>(blockCount) + 1; // the header, then every record
    uint8_t* buffer = thread.Buffer();
    uint32_t recordSum = 0;
    file::Seek(fileHandle, 0);
    while (blocksToSend != 0 && budget > 0) {
        if (file::Read(fileHandle, buffer, kBlockDataSize) < static_cast<long long>(kBlockDataSize))
            Raise(result::kReadError);
        if (blocksToSend > blockCount && !std::equal(buffer, buffer + kBlockDataSize, checked.header))
            Raise(result::kChecksumMismatch);
        if (blocksToSend <= blockCount)
            recordSum = AddToDataSum(recordSum, buffer);
        // When blockCount is 0, the block at blocksToSend 1 is the header itself, so no record sum
        // is compared.
        if (blocksToSend == 1 && blockCount != 0 && recordSum != checked.recordSum)
            Raise(result::kChecksumMismatch);
        // A false return means the budget is spent: blocksToSend stays, the loop ends, and the
        // line failure below follows.
        if (SendBlock(thread, buffer, budget))
            --blocksToSend;
        // Until the header is accepted nothing counts as done.
        const uint64_t done = blocksToSend > blockCount ? 0 : blockCount - blocksToSend;
        thread.SetProgress(done, blockCount);
        if (thread.Terminated())
            Raise(result::kInterrupted);
    }
    if (blocksToSend != 0)
        Raise(result::kLineFailure);
}

} // namespace olk
