/*
 * Moves the tracking settings between the configuration record and a separate tracking record,
 * checks them against one table of fields, and turns cell texts and bets into stored numbers and
 * back. Both opening a set-up and reading a file go through CheckTrackingRecord, so a value
 * refused in one place is refused in the other. The table is shared state, built once and then
 * read. The remaining functions keep nothing between calls and work on their arguments, or on the
 * file they are given.
 */
#include "shuffle/trackset.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <system_error>

#include "base/boxnumber.h"
#include "base/format.h"
#include "base/recordfile.h"
#include "base/vbnum.h"
#include "records/fieldrows.h"

namespace kel {

// The two stretches lie apart in the configuration and are joined without a gap: byte 8273 becomes
// byte 0, and byte 10587 becomes byte 608. TrackingToParam must use the same four constants, or a
// round trip would shift fields.
TrackingRecord TrackingFromParam(const SimParamRecord& param)
{
    TrackingRecord rec;
    auto src = param.raw();
    auto dst = rec.raw();
    std::copy_n(src.begin() + trk::kFirstBlock, trk::kFirstLength, dst.begin());
    std::copy_n(src.begin() + trk::kSecondBlock, trk::kSecondLength, dst.begin() + trk::kFirstLength);
    return rec;
}

// Overwrites just these 622 bytes of param. The values are not checked here, so a record from
// elsewhere should have passed CheckTrackingRecord first.
void TrackingToParam(const TrackingRecord& rec, SimParamRecord& param)
{
    auto src = rec.raw();
    auto dst = param.raw();
    std::copy_n(src.begin(), trk::kFirstLength, dst.begin() + trk::kFirstBlock);
    std::copy_n(src.begin() + trk::kFirstLength, trk::kSecondLength, dst.begin() + trk::kSecondBlock);
}

namespace {

// Index 0 is the poor slug and 1 the rich slug, the same case order the offsets below use.
const char* const kCase[2] = {"the poor slug", "the rich slug"};

std::string RowName(size_t i) { return "row " + std::to_string(i + 1); }

// The rows must go on covering bytes 0 to 621 without gap or overlap, so a changed offset or count
// needs its neighbours changed too. The names end up in the messages a user reads.
FieldTable MakeTrackingFields()
{
    using R = TrackingRecord;
    FieldTable t;
    // The play-zone table, columns Card and Error, of each case: rows Cut, Start Card, Length
    // (Playing), Pseudo-Length and Adjustment x 100, any 16-bit value its cells take; a sixth row
    // no one reads.
    static const char* const kZoneRows[5] = {"Cut", "Start Card", "Length (Playing)", "Pseudo-Length", "Adjustment"};
    for (size_t column = 0; column < 2; ++column)
        for (size_t c = 0; c < 2; ++c) {
            // Each case has six 16-bit values, hence 12 bytes: the Error column of the rich slug
            // starts at 24 + 12 = 36. Five of them are named rows and the sixth is reserved at at
            // + 10.
            const size_t at = (column == 0 ? R::kPlayZone : R::kPlayZoneError) + 12 * c;
            t.push_back(fieldrows::Range(std::string("The play zone of ") + kCase[c] + ", column " +
                                             (column == 0 ? "Card" : "Error"),
                                         FieldType::I16, at, INT16_MIN, INT16_MAX, 5,
                                         [](size_t i) { return std::string(kZoneRows[i]); }));
            t.push_back(fieldrows::Reserved(at + 10, 2, "the unused sixth play-zone row"));
        }
    // The tracking zones: Start Card and Length of zone 1 and zone 2, and the errors added to both.
    auto zoneRow = [](size_t i) { return std::string(i == 0 ? "Start Card" : "Length"); };
    t.push_back(fieldrows::Range("Tracking zone 1", FieldType::I16, R::kTrackZone1, INT16_MIN, INT16_MAX, 2,
                                 zoneRow));
    t.push_back(fieldrows::Reserved(R::kTrackZone1 + 4, 2, "the unused third entry of tracking zone 1"));
    t.push_back(fieldrows::Range("The error of the tracking zones", FieldType::I16, R::kTrackError, INT16_MIN,
                                 INT16_MAX, 2, zoneRow));
    t.push_back(fieldrows::Reserved(R::kTrackError + 4, 2, "the unused third error of the tracking zones"));
    // The count tables, stored as the negative of what the window shows: any finite number.
    for (size_t k = 0; k < 2; ++k)
        for (size_t c = 0; c < 2; ++c) {
            // Entries are 4 bytes, with 21 rows per case and 42 per column. The Add column of the
            // rich slug starts at 60 + 4 x 63 = 312 and ends at 396, where the fixed bets begin.
            // The bounds leave out the infinities.
            FileField f{std::string("The ") + (k == 0 ? "Mult" : "Add") + " column (stored negated) of the count table of " +
                            kCase[c],
                        FieldType::F32, R::kCountTable + 4 * (21 * c + 42 * k), size_t(trk::kTableRows),
                        -std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
            f.element = RowName;
            t.push_back(std::move(f));
        }
    // Fixed bets: units 0 to 999 and 1 hand or more, as units + 1000 x (hands - 1).
    for (size_t c = 0; c < 2; ++c)
        t.push_back(fieldrows::Range(std::string("The fixed bets of ") + kCase[c], FieldType::I16,
                                     R::kFixedBet + 2 * 21 * c, 0, INT16_MAX, size_t(trk::kTableRows), RowName));
    // The upper limit is 20 although the tables hold 21 rows. The lower limit of 1 is what lets
    // TrackingNeverSet use 0 as its mark.
    for (size_t c = 0; c < 2; ++c)
        t.push_back(fieldrows::Range(std::string("The number of rows of ") + kCase[c], FieldType::I16,
                                     R::kRows + 2 * c, 1, trk::kMaxRows));
    t.push_back(fieldrows::Reserved(R::kRows + 4, 2, "the unused third number of rows"));
    t.push_back(fieldrows::Reserved(R::kReserved1, 2, "the first carried field"));
    t.push_back(fieldrows::Range("The neutral count", FieldType::I16, R::kNeutralCount, -40, 40));
    // The tracking seat: (player - 1) x 10 for players 1 to 7.
    FileField seat{"The tracking seat code", FieldType::I16, R::kSeat, 1, 0, 0, {0, 10, 20, 30, 40, 50, 60}};
    t.push_back(std::move(seat));
    // Modes: 0 "Disabled", 1 "Counting", 2 "Fixed Bets".
    for (size_t c = 0; c < 2; ++c)
        t.push_back(fieldrows::Range(std::string("The mode of ") + kCase[c], FieldType::I16, R::kMode + 2 * c, 0,
                                     2));
    t.push_back(fieldrows::Reserved(R::kMode + 4, 2, "the unused third mode"));
    for (size_t c = 0; c < 2; ++c)
        t.push_back(fieldrows::Range(std::string("The skip of ") + kCase[c], FieldType::I16, R::kSkip + 2 * c, 0,
                                     10));
    t.push_back(fieldrows::Reserved(R::kSkip + 4, 2, "the unused third skip"));
    // The strategies of the two cases: playing strategies, then betting strategies, by number and
    // by name.
    static const char* const kStrategy[4] = {"the playing strategy of the poor slug", "the playing strategy of the rich slug",
                                             "the betting strategy of the poor slug", "the betting strategy of the rich slug"};
    for (size_t i = 0; i < 4; ++i)
        t.push_back(fieldrows::Range(std::string("The number of ") + kStrategy[i], FieldType::I16,
                                     R::kStratNo + 2 * i, 0, INT16_MAX));
    // Four names of 24 bytes fill bytes 512 to 607, up to the end of the first block.
    for (size_t i = 0; i < 4; ++i) {
        FileField name{std::string("The name of ") + kStrategy[i], FieldType::Text, R::kStratName + 24 * i};
        name.width = 24;
        t.push_back(std::move(name));
    }
    t.push_back(fieldrows::Range("Tracking zone 2", FieldType::I16, R::kTrackZone2, INT16_MIN, INT16_MAX, 2,
                                 zoneRow));
    t.push_back(fieldrows::Reserved(R::kTrackZone2 + 4, 2, "the unused third entry of tracking zone 2"));
    t.push_back(fieldrows::Reserved(R::kReserved2, 2, "the second carried field"));
    t.push_back(fieldrows::Range("The cut percentage", FieldType::I16, R::kCutPercent, 0, 100));
    t.push_back(fieldrows::Range("The second cut percentage", FieldType::I16, R::kCutPercent + 2, 0, 100));
    // The third 16-bit value at this offset is a count, not a percentage, so it may be negative
    // and has its own range.
    t.push_back(fieldrows::Range("The count for the second cut percentage", FieldType::I16, R::kCutPercent + 4,
                                 -70, 70));
    return t;
}

} // namespace

const FieldTable& TrackingFields()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const FieldTable table = MakeTrackingFields();
    return table;
}

Status CheckTrackingRecord(const TrackingRecord& r)
{
    if (const std::string why = FieldTableProblem(TrackingFields(), r.raw()); !why.empty())
        return Status::Error(why + ".");
    return Status::Ok();
}

Status ReadTrackingFile(const std::filesystem::path& file, TrackingRecord& rec)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return Status::Error("The tracking file " + file.filename().string() + " does not exist.");
    const auto size = std::filesystem::file_size(file, ec);
    // The length is tested before reading, so a longer file is refused too instead of having its
    // first 622 bytes taken. A failed size query sets ec and ends here as well.
    if (ec || size != TrackingRecord::kLength)
        return Status::Error("The file " + file.filename().string() + " is not a tracking file (it should hold " +
                             std::to_string(TrackingRecord::kLength) + " bytes).");
    // Read into a local record, so that the caller's rec changes only after the length, the read
    // and the field check have all succeeded.
    TrackingRecord read;
    if (Status st = ReadRecord(file, 1, read); !st)
        return st;
    if (Status st = CheckTrackingRecord(read); !st)
        return Status::Error("The tracking file " + file.filename().string() + " is damaged: " + st.message());
    rec = read;
    return Status::Ok();
}

// Writes the record as given, without a field check; one out of range would be refused when
// ReadTrackingFile reads it back.
Status WriteTrackingFile(const std::filesystem::path& file, const TrackingRecord& rec)
{
    if (Status st = WriteFileAtomic(file, rec.raw()); !st)
        return Status::Error("The tracking file " + file.filename().string() + " could not be written: " + st.message());
    return Status::Ok();
}

bool TrackingNeverSet(const SimParamRecord& param) { return param.i16(trk::kRows, 0) == 0; }

// Skips, the neutral count, strategies, tracking zone 2 and the count for the second cut
// percentage are not touched here. A caller that wants them blank must clear the record first, as
// OpenTrackingSetup does for a damaged one.
void SetTrackingDefaults(SimParamRecord& p)
{
    p.setI16(trk::kCutPercent, 0, 100);
    p.setI16(trk::kCutPercent, 1, 100);
    p.setI16(trk::kSeat, 0);
    // The zeroing loops must run before the single values below, which overwrite some of the same
    // entries.
    for (size_t i = 0; i < 3; ++i) {
        p.setI16(trk::kTrackError, i, 0);
        p.setI16(trk::kTrackZone1, i, 0);
    }
    for (size_t i = 0; i < 12; ++i) {
        p.setI16(trk::kPlayZoneError, i, 0);
        p.setI16(trk::kPlayZone, i, 0);
    }
    p.setI16(trk::kMode, 0, 1);
    p.setI16(trk::kMode, 1, 1);
    p.setI16(trk::kTrackZone1, 0, 1);
    p.setI16(trk::kTrackZone1, 1, 39);
    // One line per case, in the order Cut, Start Card, Length, Pseudo-Length. The Adjustment row
    // and the Error column stay at the 0 set above.
    const int16_t zones[2][4] = {{234, 312, 228, 312}, {52, 260, 72, 156}};
    for (int c = 0; c < 2; ++c)
        for (int r = 0; r < 4; ++r)
            p.setI16(trk::kPlayZone, trk::PlayZoneIndex(c, r), zones[c][r]);
    p.setI16(trk::kRows, 0, 1);
    p.setI16(trk::kRows, 1, 1);
    // All 21 rows are filled although one row is in use, so raising the number of rows uncovers
    // usable values.
    for (int b = 0; b < trk::kTableRows; ++b)
        for (int c = 0; c < 2; ++c) {
            // Stored negated: -1 shows as 1 for the poor slug, and 1.5 shows as -1.5 for the rich
            // slug.
            p.setF32(trk::kCountTable, trk::CountIndex(b, c, 0), c == 0 ? -1.0f : 1.5f);
            p.setF32(trk::kCountTable, trk::CountIndex(b, c, 1), 0.0f);
            // Code 16 is 16 units on one hand.
            p.setI16(trk::kFixedBet, trk::BetIndex(b, c), 16);
        }
}

std::string OpenTrackingSetup(SimParamRecord& p)
{
    // Must come before the check, which would report 0 rows as damage.
    if (TrackingNeverSet(p)) {
        SetTrackingDefaults(p);
        return {};
    }
    const Status st = CheckTrackingRecord(TrackingFromParam(p));
    if (st.ok())
        return {};
    // Nothing of a damaged set-up is kept: it starts as one never set.
    TrackingToParam(TrackingRecord(), p);
    SetTrackingDefaults(p);
    return st.message();
}

// Code 2016 gives 16 units and 2 + 1 = 3 hands. Expects a code of 0 or more, as the field table
// demands, since a negative one would give negative units.
FixedBet DecodeFixedBet(int16_t code) { return {code % 1000, code / 1000 + 1}; }

Status EncodeFixedBet(double units, double hands, int16_t& code)
{
    const double u = RoundHalfEven(units), h = RoundHalfEven(hands);
    // Written as a negated test so that a NaN, which fails every comparison, is refused too.
    if (!(u >= 0 && u <= trk::kMaxUnits))
        return Status::Error("Units must lie between 0 and 999.");
    if (!(h >= 1))
        return Status::Error("Hands must be at least 1.");
    const double v = u + (h - 1) * 1000;
    // The cap at 1e9 keeps the conversion to an integer defined for huge values and is still far
    // beyond 16 bits. The largest code, 32767, is 767 units on 33 hands; 768 units on 33 hands is
    // refused. The caller's code is left alone on refusal.
    if (!FitsInt16(static_cast<long long>(std::min(v, 1e9))))
        return Status::Error("Too many hands for these units.");
    code = static_cast<int16_t>(v);
    return Status::Ok();
}

// Rows count from 1. With 5 rows and a neutral count of 0, the poor slug shows 0, 1, 2, 3, >=4 and
// the rich slug -1, -2, -3, -4, <= -5.
std::string TrackRowLabel(int c, int row, int rows, int neutral)
{
    if (c == 0)
        return row < rows ? std::to_string(neutral + row - 1) : ">=" + std::to_string(neutral + rows - 1);
    return row < rows ? std::to_string(neutral - row) : "<= " + std::to_string(neutral - rows);
}

// The skip widens the gap between the cases: neutral 2 and skip 3 give >= 5 and < -1, so counts
// from -1 to 4 meet neither caption.
std::string TrackCaseCaption(int c, int neutral, int skip)
{
    if (c == 0)
        return "If Tracking Zone RC >= " + std::to_string(skip + neutral) + " (Poor slug)";
    return "If Tracking Zone RC < " + std::to_string(neutral - skip) + " (Rich slug)";
}

CellEdit EditTrackCell(const std::string& typed, bool wholeNumber)
{
    CellEdit e;
    if (typed.find_first_not_of(" \t") == std::string::npos) {
        e.ok = true;
        e.text = "0";
        return e;
    }
    // Read as every box reads a number (base/boxnumber.h).
    if (!IsBoxNumeric(typed)) {
        // On refusal text carries the message, not a cell text, so callers must look at ok first.
        e.text = "Non-numeric character";
        return e;
    }
    e.ok = true;
    e.value = BoxVal(typed);
    if (wholeNumber) {
        // The text is rebuilt from the cut value, so 3.7 is kept as 3 and -3.7 as -3; other cells
        // keep what was typed.
        e.value = Fix(e.value);
        e.text = Format(e.value, "0");
    } else {
        e.text = typed;
    }
    return e;
}

std::optional<int16_t> TrackCellToInt(const std::string& text) { return CInt(BoxVal(text)); }

// Two decimals are kept by scaling: 1.25 is stored as 125, and AdjustmentText divides by 100 to
// show it again. The scaled value must fit 16 bits, so 327.67 is the largest that does before
// rounding matters.
std::optional<int16_t> AdjustmentToInt(const std::string& text) { return CInt(BoxVal(text) * 100.0); }

std::string AdjustmentText(int16_t stored) { return BoxText(SingleText(static_cast<float>(stored) / 100.0f)); }

} // namespace kel
