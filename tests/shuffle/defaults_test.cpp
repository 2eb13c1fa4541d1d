/*
 * Checks how riffle percentages and the seat-one flag pass between two settings records and a
 * ShuffleDefaults, and how rows of typed text become percentages. Read builds the defaults from
 * both records, StoreControls writes back into the same pair, and ParseRiffleRows fills a
 * ShuffleDefaults and returns a Status. Each test builds its own records, so none relies on
 * another having run.
 */
#include "shuffle/defaults.h"

#include <gtest/gtest.h>

namespace kel {
namespace {

TEST(ShuffleDefaults, RifflePercentsNeverSetOpenAsTheStandardPattern)
{
    UserSettingsRecord us;
    SimParamRecord param;
    ShuffleDefaults d = ShuffleDefaults::Read(us, param);
    EXPECT_EQ(d.riffle, (std::array<int16_t, 4>{80, 17, 3, 0}));
    EXPECT_EQ(d.riffleEnd, (std::array<int16_t, 4>{0, 0, 0, 0}));

    // The standard pattern gives way as a whole, not slot by slot: with 70 and 30 stored, the
    // third share reads 0 and not the standard 3.
    us.setRifflePercent(0, 70);
    us.setRifflePercent(1, 30);
    EXPECT_EQ(ShuffleDefaults::Read(us, param).riffle, (std::array<int16_t, 4>{70, 30, 0, 0}));
}

TEST(ShuffleDefaults, SeatOneBoxIsStoredInverted)
{
    UserSettingsRecord us;
    SimParamRecord param;
    ShuffleDefaults d;
    d.seat1DiscardedLast = true;
    d.StoreControls(us, param);
    // The raw field is checked as well as the round trip, which would still pass if both
    // directions dropped the inversion.
    EXPECT_EQ(param.Seat1NotLast(), 0);
    EXPECT_TRUE(ShuffleDefaults::Read(us, param).seat1DiscardedLast);
    d.seat1DiscardedLast = false;
    d.StoreControls(us, param);
    EXPECT_EQ(param.Seat1NotLast(), -1);
    EXPECT_FALSE(ShuffleDefaults::Read(us, param).seat1DiscardedLast);
}

TEST(ShuffleDefaults, RiffleGridChecks)
{
    using Row = std::array<std::string, 4>;
    struct Case {
        Row percent, end;
        const char* message; // empty: accepted
        std::array<int16_t, 4> riffle, riffleEnd;
    };
    // Cells are rounded before they are added: 80.4, 17 and 2.6 become 80 + 17 + 3 = 100. Range
    // comes before the sum, since 100, 0, 0, -1 adds to 99 yet gets the range message.
    const Case cases[] = {
        {{"80", "17", "3", "0"}, {"0", "0", "0", "0"}, "", {80, 17, 3, 0}, {0, 0, 0, 0}},
        {{"80", "17", "3", "0"}, {"50", "50", "0", "0"}, "", {80, 17, 3, 0}, {50, 50, 0, 0}},
        {{"80.4", "17", "2.6", "0"}, {"0", "0", "0", "0"}, "", {80, 17, 3, 0}, {0, 0, 0, 0}},
        {{"80", "17", "3", "0"}, {"50", "40", "0", "0"}, "Riffle End percents do not add to 100% or 0%", {}, {}},
        {{"80", "16", "3", "0"}, {"0", "0", "0", "0"}, "Riffle percents do not add to 100%", {}, {}},
        {{"80", "18", "3", "0"}, {"0", "0", "0", "0"}, "Riffle percents do not add to 100%", {}, {}},
        {{"33.5", "33.5", "33", "0"}, {"0", "0", "0", "0"}, "Riffle percents do not add to 100%", {}, {}}, // 34 + 34 + 33
        {{"80", "1x", "3", "0"}, {"0", "0", "0", "0"}, "Invalid character in Riffle array.", {}, {}},
        {{"80", "17", "3", "0"}, {"", "0", "0", "0"}, "Invalid character in Riffle array.", {}, {}},
        {{"150", "-50", "0", "0"}, {"0", "0", "0", "0"}, "Riffle percents must lie between 0 and 100.", {}, {}},
        {{"30000", "17", "3", "0"}, {"0", "0", "0", "0"}, "Riffle percents must lie between 0 and 100.", {}, {}},
        {{"80", "17", "3", "0"}, {"100", "0", "0", "-1"}, "Riffle percents must lie between 0 and 100.", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent[0] + " " + c.percent[1] + " / " + c.end[0] + " " + c.end[1]);
        ShuffleDefaults d;
        Status s = ParseRiffleRows(c.percent, c.end, d);
        EXPECT_EQ(s.message(), c.message);
        // A refused row's empty expectations are never compared, so nothing is promised about d
        // after a failure.
        if (s) {
            EXPECT_EQ(d.riffle, c.riffle);
            EXPECT_EQ(d.riffleEnd, c.riffleEnd);
        }
    }
}

} // namespace
} // namespace kel
