#include "shuffle/trackset.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "base/format.h"
#include "base/recordfile.h"
#include "base/vbnum.h"

namespace kel {

TrackingRecord TrackingFromParam(const SimParamRecord& param)
{
    TrackingRecord rec;
    auto src = param.raw();
    auto dst = rec.raw();
    std::copy_n(src.begin() + trk::kFirstBlock, trk::kFirstLength, dst.begin());
    std::copy_n(src.begin() + trk::kSecondBlock, trk::kSecondLength, dst.begin() + trk::kFirstLength);
    return rec;
}

void TrackingToParam(const TrackingRecord& rec, SimParamRecord& param)
{
    auto src = rec.raw();
    auto dst = param.raw();
    std::copy_n(src.begin(), trk::kFirstLength, dst.begin() + trk::kFirstBlock);
    std::copy_n(src.begin() + trk::kFirstLength, trk::kSecondLength, dst.begin() + trk::kSecondBlock);
}

namespace {

Status OutOfRange(const std::string& what, long long v, long long lo, long long hi)
{
    if (v >= lo && v <= hi)
        return Status::Ok();
    return Status::Error(what + " is " + std::to_string(v) + "; it must lie between " + std::to_string(lo) +
                         " and " + std::to_string(hi) + ".");
}

const char* CaseName(int c) { return c == 0 ? "poor slug" : "rich slug"; }

} // namespace

Status CheckTrackingRecord(const TrackingRecord& r)
{
    using R = TrackingRecord;
    Status s;
    auto check = [&](Status next) {
        if (s.ok())
            s = std::move(next);
    };
    check(OutOfRange("The neutral count", r.i16(R::kNeutralCount), -40, 40));
    const int seat = r.i16(R::kSeat);
    if (seat % 10 != 0)
        check(Status::Error("The tracking seat code " + std::to_string(seat) + " is not a multiple of 10."));
    check(OutOfRange("The tracking seat code", seat, 0, 60));
    check(OutOfRange("The cut percentage", r.i16(R::kCutPercent, 0), 0, 100));
    check(OutOfRange("The second cut percentage", r.i16(R::kCutPercent, 1), 0, 100));
    check(OutOfRange("The count for the second cut percentage", r.i16(R::kCutPercent, 2), -70, 70));
    for (int c = 0; c < 2; ++c) {
        const std::string name = CaseName(c);
        check(OutOfRange("The mode of the " + name, r.i16(R::kMode, size_t(c)), 0, 2));
        check(OutOfRange("The skip of the " + name, r.i16(R::kSkip, size_t(c)), 0, 10));
        const int rows = r.i16(R::kRows, size_t(c));
        check(OutOfRange("The number of rows of the " + name, rows, 1, trk::kMaxRows));
        if (!s.ok())
            return s;
        for (int b = 0; b < rows; ++b) {
            for (int k = 0; k < 2; ++k)
                if (!std::isfinite(r.f32(R::kCountTable, trk::CountIndex(b, c, k))))
                    return Status::Error("Row " + std::to_string(b + 1) + " of the count table of the " + name +
                                         " is not a number.");
            const int16_t code = r.i16(R::kFixedBet, trk::BetIndex(b, c));
            if (code < 0)
                return Status::Error("Row " + std::to_string(b + 1) + " of the fixed bets of the " + name +
                                     " has no valid units and hands (code " + std::to_string(code) + ").");
        }
    }
    return s;
}

Status ReadTrackingFile(const std::filesystem::path& file, TrackingRecord& rec)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return Status::Error("The tracking file " + file.filename().string() + " does not exist.");
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size != TrackingRecord::kLength)
        return Status::Error("The file " + file.filename().string() + " is not a tracking file (it should hold " +
                             std::to_string(TrackingRecord::kLength) + " bytes).");
    TrackingRecord read;
    if (Status st = ReadRecord(file, 1, read); !st)
        return st;
    if (Status st = CheckTrackingRecord(read); !st)
        return Status::Error("The tracking file " + file.filename().string() + " is damaged: " + st.message());
    rec = read;
    return Status::Ok();
}

Status WriteTrackingFile(const std::filesystem::path& file, const TrackingRecord& rec)
{
    if (Status st = WriteFileAtomic(file, rec.raw()); !st)
        return Status::Error("The tracking file " + file.filename().string() + " could not be written: " + st.message());
    return Status::Ok();
}

bool TrackingNeverSet(const SimParamRecord& param) { return param.i16(trk::kRows, 0) == 0; }

void SetTrackingDefaults(SimParamRecord& p)
{
    p.setI16(trk::kCutPercent, 0, 100);
    p.setI16(trk::kCutPercent, 1, 100);
    p.setI16(trk::kSeat, 0);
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
    const int16_t zones[2][4] = {{234, 312, 228, 312}, {52, 260, 72, 156}};
    for (int c = 0; c < 2; ++c)
        for (int r = 0; r < 4; ++r)
            p.setI16(trk::kPlayZone, trk::PlayZoneIndex(c, r), zones[c][r]);
    p.setI16(trk::kRows, 0, 1);
    p.setI16(trk::kRows, 1, 1);
    for (int b = 0; b < trk::kTableRows; ++b)
        for (int c = 0; c < 2; ++c) {
            p.setF32(trk::kCountTable, trk::CountIndex(b, c, 0), c == 0 ? -1.0f : 1.5f);
            p.setF32(trk::kCountTable, trk::CountIndex(b, c, 1), 0.0f);
            p.setI16(trk::kFixedBet, trk::BetIndex(b, c), 16);
        }
}

std::string OpenTrackingSetup(SimParamRecord& p)
{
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

FixedBet DecodeFixedBet(int16_t code) { return {code % 1000, code / 1000 + 1}; }

Status EncodeFixedBet(double units, double hands, int16_t& code)
{
    const double u = RoundHalfEven(units), h = RoundHalfEven(hands);
    if (!(u >= 0 && u <= trk::kMaxUnits))
        return Status::Error("Units must lie between 0 and 999.");
    if (!(h >= 1))
        return Status::Error("Hands must be at least 1.");
    const double v = u + (h - 1) * 1000;
    if (!FitsInt16(static_cast<long long>(std::min(v, 1e9))))
        return Status::Error("Too many hands for these units.");
    code = static_cast<int16_t>(v);
    return Status::Ok();
}

std::string TrackRowLabel(int c, int row, int rows, int neutral)
{
    if (c == 0)
        return row < rows ? std::to_string(neutral + row - 1) : ">=" + std::to_string(neutral + rows - 1);
    return row < rows ? std::to_string(neutral - row) : "<= " + std::to_string(neutral - rows);
}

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
    if (!IsNumeric(typed)) {
        e.text = "Non-numeric character";
        return e;
    }
    e.ok = true;
    e.value = Val(typed);
    if (wholeNumber) {
        e.value = Fix(e.value);
        e.text = Format(e.value, "0");
    } else {
        e.text = typed;
    }
    return e;
}

std::optional<int16_t> TrackCellToInt(const std::string& text) { return CInt(Val(text)); }

std::optional<int16_t> AdjustmentToInt(const std::string& text) { return CInt(Val(text) * 100.0); }

std::string AdjustmentText(int16_t stored) { return SingleText(static_cast<float>(stored) / 100.0f); }

} // namespace kel
