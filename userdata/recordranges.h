#pragma once
// Which records of two data images differ, told as runs of neighbouring record numbers: what a
// comparison of two files, or of a file with what a desk holds, reports.
#include <cstdint>
#include <string>
#include <vector>

namespace olk {

struct RecordRange {
    uint64_t first; // record numbers count from 0, as the file layout does
    uint64_t last;
    bool operator==(const RecordRange&) const = default;
};

// Collects differing records given in ascending order into runs.
class RecordRanges {
public:
    void Add(uint64_t record);
    bool Empty() const { return ranges_.empty(); }
    const std::vector<RecordRange>& Ranges() const { return ranges_; }
    // How many records the runs hold.
    uint64_t Count() const;
    // "records 3-7, 12" or "record 4".
    std::string Text() const;

private:
    std::vector<RecordRange> ranges_;
};

} // namespace olk
