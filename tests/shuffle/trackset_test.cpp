/*
 * Checks the shuffle-tracking settings and the arithmetic behind their windows. Settings live in
 * two separate blocks of the configuration record; they are gathered into a TrackingRecord,
 * written as a 622-byte file, checked on reading and copied back. The remaining tests cover the
 * defaults of a new set-up, the row labels and captions, the packing of a bet into one number, the
 * clean-up of typed cells and the calculator's results as displayed.
 */
#include "shuffle/trackset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "../records/recordlayout_testutil.h"
#include "base/recordfile.h"
#include "shuffle/nrscalc.h"

namespace kel {
namespace {

namespace fs = std::filesystem;
using TrackingFile = testing::TempDirTest;

// A configuration whose every tracking byte differs (unused entries and reserved fields
// included), with the ranges the file check requires.
SimParamRecord Distinct()
{
    SimParamRecord p;
    auto raw = p.raw();
    // The byte values wrap at 256: index 36 gives 255 and index 37 gives 262 - 256 = 6. As 7 is
    // odd, 256 bytes in a row are all different, so a shifted copy shows up.
    for (size_t i = 0; i < raw.size(); ++i)
        raw[i] = static_cast<uint8_t>(i * 7 + 3);
    // The defaults must follow the fill and precede the values below, which would otherwise be
    // overwritten. They leave the neutral count and entry 2 of kCutPercent as found, so both are
    // set by hand to keep the fill's bytes out of them.
    SetTrackingDefaults(p);
    p.setI16(trk::kRows, 0, 3);
    p.setI16(trk::kRows, 1, 20);
    p.setI16(trk::kNeutralCount, -2);
    p.setI16(trk::kSeat, 30);
    p.setI16(trk::kSkip, 0, 1);
    p.setI16(trk::kSkip, 1, 10);
    p.setI16(trk::kMode, 1, 2);
    p.setI16(trk::kCutPercent, 2, -5);
    // Counts are stored negated: -2 here is a 2 in the window's table.
    p.setF32(trk::kCountTable, trk::CountIndex(1, 0, 0), -2.0f);
    // 25 units on 2 hands: 25 + 1000 x (2 - 1).
    p.setI16(trk::kFixedBet, trk::BetIndex(2, 0), 1025);
    p.setText(trk::kStratName, 24, "Hi-Lo rich");
    return p;
}

TEST_F(TrackingFile, SaveThenLoadGivesBackEveryByte)
{
    const SimParamRecord src = Distinct();
    const TrackingRecord rec = TrackingFromParam(src);
    // File layout: the two blocks of the configuration, back to back.
    EXPECT_EQ(rec.i16(TrackingRecord::kRows, 1), 20);
    EXPECT_EQ(rec.i16(TrackingRecord::kSeat), 30);
    // Plain numbers are byte offsets in the configuration. The first block starts at 8273, so 8759
    // is file byte 486; the second starts at 10587 and follows the 608 bytes of the first, so
    // 10593 is file byte 614.
    EXPECT_EQ(rec.i16(TrackingRecord::kReserved1), src.i16(8759));
    EXPECT_EQ(rec.i16(TrackingRecord::kReserved2), src.i16(10593));
    EXPECT_EQ(rec.i16(TrackingRecord::kTrackZone1, 2), src.i16(8325)); // unused entry carried
    EXPECT_EQ(rec.i16(TrackingRecord::kCutPercent, 2), -5);
    EXPECT_EQ(rec.f32(TrackingRecord::kCountTable, trk::CountIndex(1, 0, 0)), -2.0f);

    const fs::path file = dir / "mine.nrs";
    ASSERT_TRUE(WriteTrackingFile(file, rec));
    // 608 + 14 bytes, with no header or padding.
    EXPECT_EQ(fs::file_size(file), 622u);
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(file, bytes));
    EXPECT_EQ(0, std::memcmp(bytes.data(), src.raw().data() + 8273, 608));
    EXPECT_EQ(0, std::memcmp(bytes.data() + 608, src.raw().data() + 10587, 14));

    SimParamRecord dst;
    // A setting outside the file, given a value beforehand to show that loading leaves it alone.
    dst.setI16(trk::kStatsShown, 3);
    TrackingRecord back;
    ASSERT_TRUE(ReadTrackingFile(file, back));
    TrackingToParam(back, dst);
    EXPECT_EQ(TrackingFromParam(dst), rec);
    EXPECT_EQ(dst.i16(trk::kStatsShown), 3); // not in the file
    // The two bytes just before the first block; 10601 is the first byte after the second, 10587 +
    // 14.
    EXPECT_EQ(dst.i16(8271), 0);             // bytes outside the two blocks untouched
    EXPECT_EQ(dst.i16(10601), 0);
}

TEST_F(TrackingFile, DamagedFilesAreRefusedAndChangeNothing)
{
    const TrackingRecord good = TrackingFromParam(Distinct());
    // off is a byte offset, so adding 2 reaches the next 16-bit entry: kRows + 2 is the rich
    // slug's row count and kCutPercent + 4 is entry 2.
    struct Case {
        size_t off;
        int16_t value;
        const char* says;
    };
    // Mostly values one past an edge. Seat code 5 lies between valid codes and is refused too,
    // since codes go in tens.
    const Case cases[] = {
        {TrackingRecord::kRows, 0, "rows of the poor slug"},
        {TrackingRecord::kRows + 2, 21, "rows of the rich slug"},
        {TrackingRecord::kNeutralCount, 41, "neutral count"},
        {TrackingRecord::kSeat, 70, "tracking seat"},
        {TrackingRecord::kSeat, 5, "The tracking seat code is 5; it must be one of 0, 10, 20, 30, 40, 50 or 60"},
        {TrackingRecord::kMode + 2, 3, "mode of the rich slug"},
        {TrackingRecord::kSkip, -1, "skip of the poor slug"},
        {TrackingRecord::kCutPercent, 101, "cut percentage"},
        {TrackingRecord::kCutPercent + 4, 71, "second cut percentage"},
        {TrackingRecord::kFixedBet + 2 * 2, -5, "fixed bets of the poor slug"},
    };
    for (const Case& c : cases) {
        TrackingRecord bad = good;
        bad.setI16(c.off, c.value);
        const fs::path file = dir / "bad.nrs";
        ASSERT_TRUE(WriteTrackingFile(file, bad));
        TrackingRecord rec = good;
        // A mark in a reserved field, so that copying the file into rec before refusing it would
        // show even outside the spoilt field.
        rec.setI16(TrackingRecord::kReserved2, 77);
        const TrackingRecord before = rec;
        const Status st = ReadTrackingFile(file, rec);
        EXPECT_FALSE(st) << c.says;
        EXPECT_NE(st.message().find(c.says), std::string::npos) << st.message();
        EXPECT_NE(st.message().find("damaged"), std::string::npos) << st.message();
        EXPECT_EQ(rec, before) << c.says;
    }

    // A count that is not a number, in a data row.
    TrackingRecord bad = good;
    // A NaN compares false with every bound, so a check written only as "below minimum or above
    // maximum" would let it through. The row is in use, as the rich slug has 20.
    bad.setF32(TrackingRecord::kCountTable, trk::CountIndex(0, 1, 1), std::nanf(""));
    ASSERT_TRUE(WriteTrackingFile(dir / "nan.nrs", bad));
    TrackingRecord rec;
    EXPECT_FALSE(ReadTrackingFile(dir / "nan.nrs", rec));

    // Short, long and missing files.
    ASSERT_TRUE(WriteFileAtomic(dir / "short.nrs", std::string(621, '\0')));
    // Twice the file length; the short file lacks one byte of 622.
    ASSERT_TRUE(WriteFileAtomic(dir / "long.nrs", std::string(1244, '\0')));
    for (const char* name : {"short.nrs", "long.nrs", "missing.nrs"}) {
        rec = good;
        const Status st = ReadTrackingFile(dir / name, rec);
        EXPECT_FALSE(st) << name;
        EXPECT_FALSE(st.message().empty());
        EXPECT_EQ(rec, good) << name;
    }
}

TEST(TrackingSettings, DefaultsOfANewSetUp)
{
    // The neutral count and the last cut entry are filled in first: they must neither make the
    // set-up count as already set nor be replaced by the defaults.
    SimParamRecord p;
    p.setI16(trk::kNeutralCount, 4);
    p.setI16(trk::kCutPercent, 2, 9);
    ASSERT_TRUE(TrackingNeverSet(p));
    SetTrackingDefaults(p);
    EXPECT_FALSE(TrackingNeverSet(p));
    EXPECT_EQ(p.i16(trk::kNeutralCount), 4);
    EXPECT_EQ(p.i16(trk::kCutPercent, 2), 9);
    EXPECT_EQ(p.i16(trk::kCutPercent, 0), 100);
    EXPECT_EQ(p.i16(trk::kTrackZone1, 0), 1);
    EXPECT_EQ(p.i16(trk::kTrackZone1, 1), 39);
    const int zones[2][4] = {{234, 312, 228, 312}, {52, 260, 72, 156}};
    for (int c = 0; c < 2; ++c) {
        for (int r = 0; r < 4; ++r)
            EXPECT_EQ(p.i16(trk::kPlayZone, trk::PlayZoneIndex(c, r)), zones[c][r]);
        EXPECT_EQ(p.i16(trk::kMode, size_t(c)), 1);
        // The sign is turned back before comparing, so the defaults show as 1 and -1.5. Row index
        // 20 lies beyond the 20 rows a file may use (0 to 19), so the defaults reach past the
        // visible rows.
        EXPECT_EQ(-p.f32(trk::kCountTable, trk::CountIndex(20, c, 0)), c == 0 ? 1.0f : -1.5f);
        EXPECT_EQ(p.i16(trk::kFixedBet, trk::BetIndex(20, c)), 16);
    }
    // The defaults must pass the same check as a file, or a new set-up could not be saved and
    // loaded again.
    EXPECT_TRUE(CheckTrackingRecord(TrackingFromParam(p)));
}

// Row b is counted from 1. Poor rows climb from the neutral count, neutral + b - 1, and rich rows
// fall from just below it, neutral - b; the last row is open-ended. For neutral 2 and row 3 of 3
// that gives ">=4" and "<= -1". Captions apply the skip as well: 2 + 1 = 3 and 2 - 1 = 1.
TEST(TrackingSettings, RowLabelsAndCaptions)
{
    EXPECT_EQ(TrackRowLabel(0, 1, 1, 0), ">=0");
    EXPECT_EQ(TrackRowLabel(1, 1, 1, 0), "<= -1");
    const char* poor[] = {"2", "3", ">=4"};
    const char* rich[] = {"1", "0", "<= -1"};
    for (int b = 1; b <= 3; ++b) {
        EXPECT_EQ(TrackRowLabel(0, b, 3, 2), poor[b - 1]);
        EXPECT_EQ(TrackRowLabel(1, b, 3, 2), rich[b - 1]);
    }
    EXPECT_EQ(TrackCaseCaption(0, 2, 1), "If Tracking Zone RC >= 3 (Poor slug)");
    EXPECT_EQ(TrackCaseCaption(1, 2, 1), "If Tracking Zone RC < 1 (Rich slug)");
}

// A code is units + 1000 x (hands - 1), so units stop at 999 to stay out of the hands part, and
// hands start at 1. The total must fit 16 bits: 767 + 32 x 1000 = 32767 is the largest, and one
// unit more is refused. Fractions are rounded first: 24.6 and 1.5 become 25 and 2, giving 1025.
TEST(TrackingSettings, FixedBetCodes)
{
    struct Case {
        double units, hands;
        bool ok;
        int16_t code;
    };
    const Case cases[] = {
        {25, 2, true, 1025}, {16, 1, true, 16},  {0, 1, true, 0},      {999, 1, true, 999},
        {767, 33, true, 32767}, {768, 33, false, 0}, {-5, 1, false, 0}, {1000, 1, false, 0},
        {16, 0, false, 0},   {16, -2, false, 0}, {24.6, 1.5, true, 1025},
    };
    for (const Case& c : cases) {
        int16_t code = -1;
        EXPECT_EQ(bool(EncodeFixedBet(c.units, c.hands, code)), c.ok) << c.units << " " << c.hands;
        if (c.ok) {
            EXPECT_EQ(code, c.code);
            const FixedBet back = DecodeFixedBet(code);
            // Decoding is checked by packing the parts again.
            EXPECT_EQ(back.units + 1000 * (back.hands - 1), code);
            EXPECT_GE(back.hands, 1);
        }
    }
}

// An empty cell becomes 0. Whole-number cells drop the fraction toward zero, so -3.5 gives -3, not
// -4. One stray character refuses the entire text.
TEST(TrackingSettings, CellEdits)
{
    struct Case {
        const char* typed;
        bool whole, ok;
        const char* text;
    };
    const Case cases[] = {
        {"", true, true, "0"},         {"", false, true, "0"},     {"12.7", true, true, "12"},
        {"-3.5", true, true, "-3"},    {"0.25", false, true, "0.25"}, {"1x", true, false, "Non-numeric character"},
        {"abc", false, false, "Non-numeric character"},
    };
    for (const Case& c : cases) {
        const CellEdit e = EditTrackCell(c.typed, c.whole);
        EXPECT_EQ(e.ok, c.ok) << c.typed;
        EXPECT_EQ(e.text, c.text) << c.typed;
    }
    // Adjustments are stored in hundredths in 16 bits, so 327.68 would need 32768, one over the
    // limit.
    EXPECT_EQ(AdjustmentToInt("0.25"), int16_t(25));
    EXPECT_EQ(AdjustmentText(25), "0.25");
    EXPECT_FALSE(AdjustmentToInt("327.68"));
    EXPECT_EQ(TrackCellToInt("2.5"), int16_t(2));
    EXPECT_FALSE(TrackCellToInt("40000"));
}

TEST(NrsCalculator, WorkedExamples)
{
    struct Case {
        NrsSituation sit;
        NrsInputs in;
        // Results are compared as displayed text with three decimals; a null f leaves that result
        // unchecked.
        const char *n, *r, *f;
    };
    const Case cases[] = {
        // b is not used when the rich slug is cut to the top.
        {NrsSituation::CutRichSlugToTop, {312, 39, 72, 52}, "120.589", "-1.472", nullptr},
        {NrsSituation::CutRichSlugToMiddle, {312, 39, 72, 52}, "118.012", "-1.394", "0.176"},
        // k is not used when the poor slug is cut out.
        {NrsSituation::CutPoorSlugOut, {312, 39, 72, 52}, "260.000", "1.000", nullptr},
        // Empty inputs: every denominator is zero.
        {NrsSituation::CutRichSlugToTop, {0, 0, 0, 0}, kNrsUndefined, kNrsUndefined, kNrsUndefined},
    };
    for (const Case& c : cases) {
        const NrsResult res = NrsCalculate(c.sit, c.in);
        EXPECT_EQ(NrsText(res.n), c.n);
        EXPECT_EQ(NrsText(res.r), c.r);
        if (c.f) {
            EXPECT_EQ(NrsText(res.f), c.f);
        }
    }
    // Text that is not wholly a number counts as 0: "7x" gives 0, not 7. Empty fields therefore
    // reach the calculator as the zeros of the last case, which must show the undefined text.
    EXPECT_EQ(NrsInput("72"), 72.0f);
    EXPECT_EQ(NrsInput(""), 0.0f);
    EXPECT_EQ(NrsInput("7x"), 0.0f);
}

} // namespace
} // namespace kel
