/*
 * Checks the one-time move of the bet tables from their older 51-row form to the 201-row form.
 * OldRecord fills both forms with different values, InitBetRamps copies or clears, and
 * TablesConverted, -1 once done, makes later calls do nothing.
 */
#include "records/betramps.h"

#include <gtest/gtest.h>

#include <memory>

namespace kel {
namespace {

using R = BetStrategyRecord;

// An older record: distinct values in both old tables and stale values in the new tables.
std::unique_ptr<R> OldRecord()
{
    auto r = std::make_unique<R>();
    for (int row = 0; row < R::kOldRows; ++row)
        for (int c = 0; c < R::kColumns; ++c) {
            // Each cell gets its own number, negated in the lost table, so a swapped row, column
            // or table shows up: row 50, column 21 holds 1 + 1100 + 21 = 1122, or -1122 when lost.
            r->setOldWonTable(row, c, static_cast<int16_t>(1 + row * 22 + c));
            r->setOldLostTable(row, c, static_cast<int16_t>(-1 - row * 22 - c));
        }
    for (int row = 0; row < R::kRows; ++row)
        for (int c = 0; c < R::kColumns; ++c) {
            r->setWonTable(row, c, 555);
            r->setLostTable(row, c, 666);
        }
    return r;
}

TEST(InitBetRamps, CopiesRowsZeroToFiftyAndClearsTheRest)
{
    auto r = OldRecord();
    InitBetRamps(*r);
    EXPECT_EQ(r->TablesConverted(), -1);
    for (int row = 0; row < R::kRows; ++row)
        for (int c = 0; c < R::kColumns; ++c) {
            const bool copied = row <= 50;
            ASSERT_EQ(r->WonTable(row, c), copied ? r->OldWonTable(row, c) : 0) << row << "," << c;
            ASSERT_EQ(r->LostTable(row, c), copied ? r->OldLostTable(row, c) : 0) << row << "," << c;
        }
    // The older tables keep their contents.
    EXPECT_EQ(r->OldWonTable(50, 21), 1 + 50 * 22 + 21);
}

TEST(InitBetRamps, IsIdempotent)
{
    auto r = OldRecord();
    InitBetRamps(*r);
    auto once = std::make_unique<R>(*r);
    InitBetRamps(*r);
    EXPECT_TRUE(*r == *once);
}

TEST(InitBetRamps, LeavesAConvertedRecordAlone)
{
    auto r = OldRecord();
    // The two forms still disagree here, so a conversion that ignored the marker would overwrite
    // the 555s.
    r->setTablesConverted(-1);
    auto before = std::make_unique<R>(*r);
    InitBetRamps(*r);
    EXPECT_TRUE(*r == *before);
    EXPECT_EQ(r->WonTable(100, 5), 555);
}

} // namespace
} // namespace kel
