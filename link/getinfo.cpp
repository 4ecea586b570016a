/*
 * Asks the desk for its fixture list and reads every block it sends without keeping any, between
 * showing and hiding the progress window.
 */
#include "link/getinfo.h"

#include "link/commands.h"
#include "link/framing.h"
#include "link/resultcodes.h"

namespace olk {

int GetInfo::Prepare(const std::string&)
{
    views().cursor.SetCursor(Cursor::HourGlass);
    return 0;
}

void GetInfo::Execute()
{
    const ResultCode code = Guarded([this] {
        int budget = kRetryBudget;
        ReceiveHeader(command::kFixtureList.data(), command::kFixtureList.size(), "", budget);
        Synchronize([this] { ShowProgress(); });
        ReceiveDataBlocks(budget, [](const uint8_t*, uint32_t) {});
        Synchronize([this] { HideProgress(); });
        // Even a complete read ends by raising the quiet-end code, which Guarded hands to
        // ReportEnd.
        Raise(result::kQuietEnd);
    });
    ReportEnd(code);
}

} // namespace olk
