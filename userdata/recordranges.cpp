/*
 * Gathers record numbers, given in ascending order, into runs of neighbours, then counts the runs
 * or writes them as text.
 */
#include "userdata/recordranges.h"

namespace olk {

void RecordRanges::Add(uint64_t record)
{
    // A number one past the last run extends it, and a larger number starts a new run. A number at
    // or below the last run's end is dropped. Adding 3, 4, 5 and 9 gives 3-5 and 9.
    if (!ranges_.empty() && ranges_.back().last + 1 == record)
        ranges_.back().last = record;
    else if (ranges_.empty() || ranges_.back().last < record)
        ranges_.push_back({record, record});
}

uint64_t RecordRanges::Count() const
{
    uint64_t count = 0;
    for (const RecordRange& range : ranges_)
        count += range.last - range.first + 1;
    return count;
}

std::string RecordRanges::Text() const
{
    // "record" is used only when the runs hold exactly one record.
    std::string text = Count() == 1 ? "record " : "records ";
    for (std::size_t i = 0; i < ranges_.size(); ++i) {
        const RecordRange& range = ranges_[i];
        if (i != 0)
            text.append(", ");
        text.append(std::to_string(range.first));
        if (range.last != range.first)
            text.append("-").append(std::to_string(range.last));
    }
    return text;
}

} // namespace olk
