// The baud bar as the main window draws it: a bar inside a 100-pixel frame whose top edge
// follows the rate the line runs at, and rests at a stub of its own with no operation.
#include "app/qtviews.h"
#include "tests/support/cases.h"

#include <QFrame>
#include <gtest/gtest.h>

#include <optional>

namespace olk {
namespace {

using test::PrintTo;

struct BarCase {
    std::optional<uint32_t> rate; // none for idle
    int top;

    std::string Name() const { return rate ? std::to_string(*rate) : "Idle"; }
};

class BaudBarTest : public testing::TestWithParam<BarCase> {};

TEST_P(BaudBarTest, PutsTheTopEdgeWhereTheRateSays)
{
    QFrame frame;
    frame.resize(8, 100);
    QFrame bar(&frame);
    bar.setGeometry(2, 50, 4, 100);
    MovingBar view(&bar);

    if (GetParam().rate)
        view.ShowRate(*GetParam().rate);
    else
        view.ShowIdle();

    EXPECT_EQ(bar.y(), GetParam().top);
    EXPECT_EQ(bar.x(), 2);
    EXPECT_EQ(bar.height(), 100);
}

// The visible part grows with the square root of the rate; idle keeps a stub that no rate gives.
INSTANTIATE_TEST_SUITE_P(Rates, BaudBarTest,
                         testing::Values(BarCase{std::nullopt, 98}, BarCase{9600, 87}, BarCase{19200, 81},
                                         BarCase{38400, 73}, BarCase{57600, 66}, BarCase{115200, 52},
                                         BarCase{230400, 31}, BarCase{460800, 2}),
                         test::CaseName);

} // namespace
} // namespace olk
