#pragma once
// The shuffle-tracking settings of a set-up (fields of the configuration record) and the tracking
// file *.nrs that keeps them apart from any set-up: one record of 622 bytes, the same bytes as the
// configuration's 8273..8880 followed by its 10587..10600. Also the rules of the settings window
// that a test needs: defaults, row labels, case captions, cell texts and bet codes.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "base/fieldtable.h"
#include "base/fixedrecord.h"
#include "base/status.h"
#include "records/simparam.h"

namespace kel {

class TrackingRecord : public FixedRecord<622> {
public:
    // Offsets inside the tracking file.
    static constexpr size_t kPlayZone = 0, kPlayZoneError = 24, kTrackZone1 = 48, kTrackError = 54;
    static constexpr size_t kCountTable = 60, kFixedBet = 396, kRows = 480, kReserved1 = 486;
    static constexpr size_t kNeutralCount = 488, kSeat = 490, kMode = 492, kSkip = 498;
    static constexpr size_t kStratNo = 504, kStratName = 512, kTrackZone2 = 608, kReserved2 = 614;
    static constexpr size_t kCutPercent = 616;
};

// Where the tracking fields lie in the configuration record, and the number of cases and rows.
namespace trk {
constexpr size_t kFirstBlock = 8273, kFirstLength = 608;   // .nrs 0..607
constexpr size_t kSecondBlock = 10587, kSecondLength = 14; // .nrs 608..621
constexpr size_t kPlayZone = 8273, kPlayZoneError = 8297, kTrackZone1 = 8321, kTrackError = 8327;
constexpr size_t kCountTable = 8333, kFixedBet = 8669, kRows = 8753, kNeutralCount = 8761;
constexpr size_t kSeat = 8763, kMode = 8765, kSkip = 8771, kStratNo = 8777, kStratName = 8785;
constexpr size_t kTrackZone2 = 10587, kCutPercent = 10595, kStatsShown = 11235;
constexpr int kTableRows = 21, kMaxRows = 20;
constexpr int kMaxUnits = 999;

// Element indexes of the arrays (case c, row r, column k as the file lays them out).
constexpr size_t PlayZoneIndex(int c, int r) { return size_t(r + 6 * c); }
constexpr size_t CountIndex(int r, int c, int k) { return size_t(r + 21 * c + 42 * k); }
constexpr size_t BetIndex(int r, int c) { return size_t(r + 21 * c); }
} // namespace trk

// Copies between the configuration record and a tracking record (the statistics filter is not
// in the file and is left alone).
TrackingRecord TrackingFromParam(const SimParamRecord& param);
void TrackingToParam(const TrackingRecord& rec, SimParamRecord& param);

// The fields of a tracking record (base/fieldtable.h), every byte of it, with the values the
// settings window writes and the engine plays: the counts, cut chances, modes, skips and rows in
// the ranges of their boxes, the tracking seat a player's code, the count table's entries finite,
// each fixed bet a code of units and hands. Entries no case reads (the third of each pair, the
// sixth play-zone row) and the two carried fields are reserved; the strategy names are texts.
const FieldTable& TrackingFields();

// Checks the record against TrackingFields; the message names the first field found out of range.
Status CheckTrackingRecord(const TrackingRecord& rec);

// Reads a tracking file: a missing file, a file that is not exactly one 622-byte record, or a
// record whose fields are out of range is refused with a message and `rec` is left unchanged.
Status ReadTrackingFile(const std::filesystem::path& file, TrackingRecord& rec);
// Writes the record as the whole file (replacing it); a failure is reported.
Status WriteTrackingFile(const std::filesystem::path& file, const TrackingRecord& rec);

// Sets the defaults of a set-up whose tracking settings were never set (rows of case 0 are 0).
void SetTrackingDefaults(SimParamRecord& param);
bool TrackingNeverSet(const SimParamRecord& param);

// The tracking set-up as the settings window opens it: one never set gets the defaults; a damaged
// one (a field out of range, CheckTrackingRecord) is cleared and gets them too, as one never set
// (no strategies), and the damage is returned for the window to say. "" when the set-up was sound
// or never set.
std::string OpenTrackingSetup(SimParamRecord& param);

// Fixed bets: units 0..999 and hands >= 1, kept as units + 1000 x (hands - 1) in 16 bits.
struct FixedBet {
    int units = 0;
    int hands = 1;
};
FixedBet DecodeFixedBet(int16_t code);
// The code of a bet, or a message when units or hands are out of range or the code does not fit.
Status EncodeFixedBet(double units, double hands, int16_t& code);

// Column 0 of the count and bet tables: case 0 rows 1..R-1 show N + b - 1 and row R ">=" N+R-1;
// case 1 rows 1..R-1 show N - b and row R "<= " N-R.
std::string TrackRowLabel(int c, int row, int rows, int neutral);
// Captions of the two case panels.
std::string TrackCaseCaption(int c, int neutral, int skip);

// A cell edit: empty text is 0; text that is not a number is refused ("Non-numeric character");
// whole-number cells keep the integer part (truncated toward zero).
struct CellEdit {
    bool ok = false;
    std::string text; // the text the cell keeps
    double value = 0;
};
CellEdit EditTrackCell(const std::string& typed, bool wholeNumber);

// Cell text to a 16-bit field (half to even), the Adjustment row x 100; nullopt when it does not fit.
std::optional<int16_t> TrackCellToInt(const std::string& text);
std::optional<int16_t> AdjustmentToInt(const std::string& text);
std::string AdjustmentText(int16_t stored);

} // namespace kel
