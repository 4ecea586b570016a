#include "userdata/readuserdata.h"

#include "link/commands.h"
#include "link/datablock.h"
#include "link/framing.h"
#include "link/resultcodes.h"
#include "userdata/datafile.h"

#include <algorithm>

namespace olk {

ReadUserData::ReadUserData(std::string portName, uint32_t requestedBaudRate, const DisplayTargets& targets,
                           const Views& views, DataImage& image)
    : BackupUserData(std::move(portName), requestedBaudRate, targets, views),
      image_(image)
{
}

void ReadUserData::Execute()
{
    ReportEnd(Guarded([this] { Read(); }));
}

// The image grows with the records that arrive, so a header that announces more than arrives
// costs nothing; one that announces more than any desk holds ends the reading at once.
void ReadUserData::Read()
{
    int budget = kRetryBudget;
    ReceiveHeader(command::kBackup.data(), command::kBackup.size(), "", budget);
    Synchronize([this] { ShowProgress(); });
    if (blockCount_ > datafile::kMostRecords)
        Raise(result::kLineFailure);
    DataImage image(Buffer(), Buffer() + kBlockDataSize);
    uint32_t recordSum = 0;
    ReceiveDataBlocks(budget, [&](const uint8_t* data, uint32_t) {
        image.insert(image.end(), data, data + kBlockDataSize);
        recordSum = AddToDataSum(recordSum, data);
    });
    Synchronize([this] { HideProgress(); });
    if (recordSum != expectedDataSum_)
        Raise(result::kChecksumMismatch);
    DataImage& target = image_;
    Post([&target, image = std::move(image)]() mutable { target = std::move(image); });
    Raise(result::kQuietEnd);
}

} // namespace olk
