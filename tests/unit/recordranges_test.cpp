// Differing records told as runs: neighbours join, a gap starts a new run, a record given twice
// counts once.
#include "userdata/recordranges.h"

#include <gtest/gtest.h>

namespace olk {
namespace {

TEST(RecordRanges, NeighboursJoinIntoRunsAndTheTextNamesThem)
{
    const struct {
        std::vector<uint64_t> records;
        std::vector<RecordRange> ranges;
        std::string text;
    } cases[] = {
        {{4}, {{4, 4}}, "record 4"},
        {{0, 1, 2}, {{0, 2}}, "records 0-2"},
        {{3, 4, 5, 6, 7, 12}, {{3, 7}, {12, 12}}, "records 3-7, 12"},
        {{1, 3, 5}, {{1, 1}, {3, 3}, {5, 5}}, "records 1, 3, 5"},
        {{9, 9, 10}, {{9, 10}}, "records 9-10"},
        {{4294967294u, 4294967295u, 4294967296u}, {{4294967294u, 4294967296u}}, "records 4294967294-4294967296"},
    };
    for (const auto& item : cases) {
        RecordRanges ranges;
        for (const uint64_t record : item.records)
            ranges.Add(record);
        EXPECT_EQ(ranges.Ranges(), item.ranges) << item.text;
        EXPECT_EQ(ranges.Text(), item.text);
    }
    EXPECT_TRUE(RecordRanges().Empty());
}

} // namespace
} // namespace olk
