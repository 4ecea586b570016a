/*
 * Restores a data file to the desk. Prepare opens the file and checks its header. It reads every
 * record once to compare their sum with the header's checksum. The handle, header, record count
 * and expected sum stay in members for Execute, which connects with the restore command and sends
 * from that open handle. A failure during preparation is shown, and Prepare then returns 0.
 */
#include "userdata/restoreuserdata.h"

#include "link/commands.h"
#include "link/datablock.h"
#include "link/framing.h"
#include "link/resultcodes.h"
#include "userdata/datafile.h"

#include <algorithm>

namespace olk {

RestoreUserData::RestoreUserData(std::string portName, uint32_t requestedBaudRate, const DisplayTargets& targets,
                                 const Views& views)
    : ProtocolloMixer(std::move(portName), requestedBaudRate, targets, views)
{
    progressText_ = kTransmittingText;
}

int RestoreUserData::Prepare(const std::string& path)
{
    const ResultCode code =
        Guarded([&] { CheckRecordSum(OpenAndRead(path, [](const uint8_t*, uint32_t) {})); }, result::kReadError);
    if (code == result::kQuietEnd)
        return 1;
    ShowResultMessage(code);
    return 0;
}

uint32_t RestoreUserData::OpenAndRead(const std::string& path,
                                      const std::function<void(const uint8_t* record, uint32_t index)>& onRecord)
{
    fileName_ = path;
    views().cursor.SetCursor(Cursor::HourGlass);
    fileHandle_ = file::Open(path, file::OpenMode::ReadOnly);
    if (fileHandle_ == file::kNoHandle)
        Raise(result::kCannotOpenFile);
    // The header check's own code is raised unchanged.
    if (const ResultCode code = datafile::ReadCheckedHeader(fileHandle_, header_); code != result::kQuietEnd)
        Raise(code);
    blockCount_ = datafile::RecordCount(header_.data());
    expectedDataSum_ = datafile::HeaderChecksum(header_.data());
    // Reading one record at a time keeps the memory to a single record, whatever the count.
    uint8_t record[datafile::kRecordSize];
    uint32_t recordSum = 0;
    for (uint32_t index = 0; index < blockCount_; ++index) {
        if (const ResultCode code = datafile::ReadRecords(fileHandle_, record, 1); code != result::kQuietEnd)
            Raise(code);
        recordSum = AddToDataSum(recordSum, record);
        // onRecord sees each record after it has been added to the sum, with its index counted
        // from 0.
        onRecord(record, index);
    }
    return recordSum;
}

void RestoreUserData::CheckRecordSum(uint32_t recordSum)
{
    if (recordSum != expectedDataSum_)
        Raise(result::kChecksumMismatch);
    // The file's model bytes are copied only once the sum has matched.
    std::copy_n(header_.begin() + datafile::kModelCodeOffset, fileDeskModel_.size(), fileDeskModel_.begin());
}

void RestoreUserData::Execute()
{
    ReportEnd(Guarded([this] {
        SendFile(command::kRestore.data(), command::kRestore.size());
        // A send that returns normally ends as kUpdated, which Guarded hands to ReportEnd.
        Raise(result::kUpdated);
    }));
}

void RestoreUserData::SendFile(const uint8_t* command, uint32_t length)
{
    int budget = kRetryBudget;
    Connect(command, length);
    Synchronize([this] { ShowProgress(); });
    // Uses the handle, header, count and sum that OpenAndRead set, so Prepare must have succeeded
    // before Execute runs.
    SendDataFile(*this, fileHandle_, CheckedFile{header_.data(), blockCount_, expectedDataSum_}, budget);
}

} // namespace olk
