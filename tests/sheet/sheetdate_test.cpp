#include "sheet/sheetdate.h"

#include <gtest/gtest.h>

namespace kel::sheet {
namespace {

// Serials as spreadsheets give them for =DATE(y,m,d) and WEEKDAY.
struct DateCase {
    long y, m, d;
    double serial;
    int weekday;
};

TEST(SheetDate, SerialsOfCalendarDaysAndBack)
{
    const DateCase cases[] = {
        {1900, 1, 1, 1, 1},        {1900, 2, 28, 59, 3},      {1900, 2, 29, 60, 4},
        {1900, 3, 1, 61, 5},       {1970, 1, 1, 25569, 5},    {2000, 2, 29, 36585, 3},
        {2024, 3, 15, 45366, 6},   {9999, 12, 31, 2958465, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serial);
        ASSERT_EQ(SerialFromDate(c.y, c.m, c.d), c.serial);
        auto back = DateFromSerial(c.serial);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->year, c.y);
        EXPECT_EQ(back->month, c.m);
        EXPECT_EQ(back->day, c.d);
        EXPECT_EQ(back->weekday, c.weekday);
    }
}

TEST(SheetDate, OutOfRangeMonthsAndDaysCarryOver)
{
    EXPECT_EQ(SerialFromDate(2023, 14, 1), SerialFromDate(2024, 2, 1));
    EXPECT_EQ(SerialFromDate(2024, 0, 1), SerialFromDate(2023, 12, 1));
    EXPECT_EQ(SerialFromDate(2024, -11, 1), SerialFromDate(2023, 1, 1));
    EXPECT_EQ(SerialFromDate(2024, 3, 0), SerialFromDate(2024, 2, 29));
    EXPECT_EQ(SerialFromDate(2024, 1, 366), SerialFromDate(2024, 12, 31));
    EXPECT_EQ(SerialFromDate(1900, 1, 0), 0.0);
    EXPECT_EQ(SerialFromDate(1900, 3, 0), 60.0);
    EXPECT_EQ(SerialFromDate(1900, 2, 30), 61.0);
    EXPECT_FALSE(SerialFromDate(1900, 1, -1));
    EXPECT_FALSE(SerialFromDate(10000, 1, 1));
}

TEST(SheetDate, TimeOfDayAndLimits)
{
    auto t = DateFromSerial(45366.5734375); // 13:45:45
    ASSERT_TRUE(t);
    EXPECT_EQ(t->hour, 13);
    EXPECT_EQ(t->minute, 45);
    EXPECT_EQ(t->second, 45);
    auto zero = DateFromSerial(0.25);
    ASSERT_TRUE(zero);
    EXPECT_EQ(zero->day, 0);
    EXPECT_EQ(zero->hour, 6);
    EXPECT_FALSE(DateFromSerial(-1));
    EXPECT_FALSE(DateFromSerial(2958466));
}

} // namespace
} // namespace kel::sheet
