// The ranges the tracking window's Load applies to a tracking file, at both edges: the value at
// each edge is loaded and one past it is refused, naming the field.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../records/recordlayout_testutil.h"
#include "shuffle/trackset.h"
#include "tests/rangeedges.h"

namespace kel {
namespace {

using TrackingFileEdges = testing::TempDirTest;

// Starts from settings that load, changes one field at a time, and sends the result through a real
// file, so a refusal can come only from the changed field.
TEST_F(TrackingFileEdges, EveryRangeAtBothEdges)
{
    using R = TrackingRecord;
    // The first text is the field name looked for in the refusal. The entries of kCutPercent do
    // not share one range: 0 and 1 run from 0 to 100, while entry 2 is a signed count from -70 to
    // 70.
    const std::vector<test::Edges<R>> ranges = {
        {"The neutral count", [](R& r, long long v) { r.setI16(R::kNeutralCount, static_cast<int16_t>(v)); }, -40, 40},
        {"The cut percentage", [](R& r, long long v) { r.setI16(R::kCutPercent, 0, static_cast<int16_t>(v)); }, 0, 100},
        {"The second cut percentage", [](R& r, long long v) { r.setI16(R::kCutPercent, 1, static_cast<int16_t>(v)); },
         0, 100},
        {"The count for the second cut percentage",
         [](R& r, long long v) { r.setI16(R::kCutPercent, 2, static_cast<int16_t>(v)); }, -70, 70},
        // 0 "Disabled", 1 "Counting", 2 "Fixed Bets".
        {"The mode of the poor slug", [](R& r, long long v) { r.setI16(R::kMode, 0, static_cast<int16_t>(v)); }, 0, 2},
        {"The mode of the rich slug", [](R& r, long long v) { r.setI16(R::kMode, 1, static_cast<int16_t>(v)); }, 0, 2},
        {"The skip of the poor slug", [](R& r, long long v) { r.setI16(R::kSkip, 0, static_cast<int16_t>(v)); }, 0, 10},
        {"The skip of the rich slug", [](R& r, long long v) { r.setI16(R::kSkip, 1, static_cast<int16_t>(v)); }, 0, 10},
        {"The number of rows of the poor slug", [](R& r, long long v) { r.setI16(R::kRows, 0, static_cast<int16_t>(v)); },
         1, 20},
        {"The number of rows of the rich slug", [](R& r, long long v) { r.setI16(R::kRows, 1, static_cast<int16_t>(v)); },
         1, 20},
    };
    SimParamRecord defaults;
    SetTrackingDefaults(defaults);
    const TrackingRecord whole = TrackingFromParam(defaults);
    // Returns the read's message, which is empty when the file loads. The write has to succeed
    // even for a value out of range, because the ranges are applied on reading; a loaded record
    // must equal the one written.
    auto load = [&](const TrackingRecord& rec) -> std::string {
        EXPECT_TRUE(WriteTrackingFile(dir / "edges.nrs", rec).ok());
        TrackingRecord loaded;
        const Status st = ReadTrackingFile(dir / "edges.nrs", loaded);
        if (st.ok()) {
            EXPECT_EQ(loaded, rec);
        }
        return st.message();
    };
    test::ExpectEdges(ranges, [&](auto set, long long v) {
        // A fresh copy for each value, so an earlier bad value cannot cause a later refusal.
        TrackingRecord rec = whole;
        set(rec, v);
        return load(rec);
    });

    // The tracking seat: (Player - 1) x 10 for players 1 to 7.
    for (auto [code, passes] : {std::pair{0, true}, {60, true}, {-10, false}, {70, false}}) {
        // Valid codes are ten apart, so the nearest steps outside are -10 and 70, not -1 and 61.
        // Code 60 is player 7.
        SCOPED_TRACE(code);
        TrackingRecord rec = whole;
        rec.setI16(R::kSeat, static_cast<int16_t>(code));
        const std::string no = load(rec);
        // A refusal has to quote the code itself, so 70 must appear in the message as "The
        // tracking seat code is 70".
        if (passes)
            EXPECT_EQ(no, "");
        else
            EXPECT_NE(no.find("The tracking seat code is " + std::to_string(code)), std::string::npos) << no;
    }
}

} // namespace
} // namespace kel
