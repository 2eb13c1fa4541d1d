// The eight built-in betting strategies. Ramps are turned into won/lost tables the way the
// betting-strategy window converts a Basic strategy, then the tables are completed the way it
// stores one, so the files read exactly like strategies made in the window.
#include <algorithm>
#include <utility>
#include <vector>

#include "data/catalogue.h"
#include "tools/shipgen/shipgen.h"

namespace kel::shipgen {

namespace {

using Rec = BetStrategyRecord;

struct Level {
    int hands, units;
};

int16_t CodeOf(const Level& l) { return static_cast<int16_t>((l.hands - 1) * 1000 + l.units); }

// Count levels start .. start + n - 1; each level's ramp entry at column level - start.
void PutRamp(Rec& rec, int start, const std::vector<Level>& levels)
{
    rec.setLevelBase(-1);
    rec.setCountOffset(static_cast<int16_t>(start + 1));
    rec.setEndLevel(static_cast<int16_t>(start + static_cast<int>(levels.size()) - 1));
    for (size_t k = 0; k < levels.size(); ++k) {
        rec.setBasicHands(static_cast<int>(k), static_cast<int16_t>(levels[k].hands));
        rec.setBasicUnits(static_cast<int>(k), static_cast<int16_t>(levels[k].units));
    }
}

void DefaultLastHand(Rec& rec)
{
    for (int i = 0; i < 6; ++i)
        rec.setLastHandTable(i, Rec::kLastHandStatus);
    const bool push = rec.SameBetAfterPush() != 0;
    rec.setLastHandTable(6, push ? Rec::kLastBet : Rec::kCountAsLost);
    rec.setLastHandTable(7, push ? Rec::kLastBet : Rec::kCountAsWon);
}

// The ramp's won/lost tables with the cover options: row = the previous round's total bet.
void ConvertRamp(Rec& rec, const std::vector<Level>& levels)
{
    for (int r = 0; r < Rec::kRows; ++r)
        for (int c = 0; c < Rec::kColumns; ++c) {
            rec.setWonTable(r, c, 0);
            rec.setLostTable(r, c, 0);
        }
    const int n = static_cast<int>(levels.size());
    const int base = rec.LevelBase();
    for (int j = 1; j <= n; ++j) {
        const Level& prev = levels[j - 1];
        const int total = prev.hands * prev.units;
        const int16_t e = CodeOf(prev);
        for (int k = 1; k <= n; ++k) {
            const int c = base + k;
            const int16_t code = CodeOf(levels[k - 1]);
            if (e > 1000 && j == 1) {
                rec.setWonTable(1, c, code);
                rec.setLostTable(1, c, code);
            }
            int16_t won = code, lost = code;
            if (rec.NoIncreaseAfterLoss() && lost > e)
                lost = e;
            if (rec.NoDecreaseAfterWin() && won < e)
                won = e;
            if (rec.NoLargeIncreases() && j < n) {
                const int16_t f = CodeOf(levels[j]);
                won = std::min(won, f);
                lost = std::min(lost, f);
            }
            if (rec.NoLargeDecreases() && j > 1) {
                const int16_t g = CodeOf(levels[j - 2]);
                won = std::max(won, g);
                lost = std::max(lost, g);
            }
            rec.setWonTable(total, c, won);
            rec.setLostTable(total, c, lost);
        }
    }
    const int shuffleRow = rec.ShuffleHands() * rec.ShuffleBet();
    for (int c = base + 1; c < Rec::kColumns; ++c) {
        if (rec.WonTable(shuffleRow, c) == 0)
            rec.setWonTable(shuffleRow, c, CodeOf(levels[0]));
        if (rec.LostTable(shuffleRow, c) == 0)
            rec.setLostTable(shuffleRow, c, CodeOf(levels[0]));
    }
}

// Completion on storing: counts beyond the range bet like its ends, and a last bet without a row
// of its own bets like the nearest higher one that has one.
void CompleteTables(Rec& rec)
{
    const int high = rec.HighestColumn();
    const int low = rec.LowestColumn();
    for (int r = 1; r < Rec::kRows; ++r) {
        for (int c = high + 1; c < Rec::kColumns; ++c) {
            rec.setWonTable(r, c, rec.WonTable(r, high));
            rec.setLostTable(r, c, rec.LostTable(r, high));
        }
        for (int c = 0; c < low; ++c) {
            rec.setWonTable(r, c, rec.WonTable(r, low));
            rec.setLostTable(r, c, rec.LostTable(r, low));
        }
    }
    for (int r = Rec::kRows - 2; r >= 1; --r) {
        for (int c = 0; c < Rec::kColumns; ++c) {
            if (rec.WonTable(r, c) == 0)
                rec.setWonTable(r, c, rec.WonTable(r + 1, c));
            if (rec.LostTable(r, c) == 0)
                rec.setLostTable(r, c, rec.LostTable(r + 1, c));
        }
    }
    int hands = std::max<int>(1, rec.ShuffleHands());
    for (int r = 1; r < Rec::kRows; ++r)
        for (int c = 0; c < Rec::kColumns; ++c)
            for (int code : {rec.WonTable(r, c), rec.LostTable(r, c)})
                if (code > 0)
                    hands = std::max(hands, code / 1000 + 1);
    rec.setMaxHands(static_cast<int16_t>(hands));
}

void StartRecord(Rec& rec, int number)
{
    rec.clear();
    rec.setShortName("");
    for (const auto& e : catalogue::BettingStrategies())
        if (e.number == number)
            rec.setStratName(e.caption);
    rec.setShuffleBet(1);
    rec.setShuffleHands(1);
    rec.setTablesConverted(-1);
    rec.setIsBasic(-1);
}

void FromRamp(Rec& rec, int start, const std::vector<Level>& levels)
{
    PutRamp(rec, start, levels);
    DefaultLastHand(rec);
    ConvertRamp(rec, levels);
    CompleteTables(rec);
}

} // namespace

Status BuildBettingStrategy(int number, BetStrategyRecord& rec)
{
    StartRecord(rec, number);
    const std::vector<Level> oneToSix{{1, 1}, {1, 2}, {1, 4}, {1, 6}};   // true count 1 or less .. 4 or more
    switch (number) {
    case 30006:   // one unit whatever the count
        FromRamp(rec, 0, {{1, 1}});
        break;
    case 30000:
        FromRamp(rec, 1, oneToSix);
        break;
    case 30001:   // the same ramp, moving one step at a time and never against the last result
        rec.setNoIncreaseAfterLoss(-1);
        rec.setNoDecreaseAfterWin(-1);
        rec.setSameBetAfterPush(-1);
        rec.setNoLargeIncreases(-1);
        rec.setNoLargeDecreases(-1);
        FromRamp(rec, 1, oneToSix);
        break;
    case 30002:   // a second hand from a true count of +1
        FromRamp(rec, 0, {{1, 1}, {2, 1}, {2, 2}, {2, 3}, {2, 4}});
        break;
    case 30003:   // backcounting: sits in at a true count of +2, leaves at -1 or below
        rec.setStartPlayMode(4);
        rec.setStartPlayValue(2);
        rec.setStopPlayMode(4);
        rec.setStopPlayValue(-1);
        rec.setEnterShoeMultipleTimes(-1);
        FromRamp(rec, 1, oneToSix);
        break;
    case 30004:   // raises on the running count, which rises in value as the shoe is dealt down
        rec.setRunningCount(-1);
        rec.setIsBasic(0);
        FromRamp(rec, 0, {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}});
        break;
    case 30005: { // 1-2-3-5 after wins, back to 1 after a loss or a finished run; no count
        rec.setIsBasic(0);
        PutRamp(rec, 0, {{1, 1}});
        DefaultLastHand(rec);
        const std::pair<int, int> wins[] = {{1, 2}, {2, 3}, {3, 5}, {5, 1}};
        for (const auto& [row, next] : wins) {
            rec.setWonTable(row, 0, static_cast<int16_t>(next));
            rec.setLostTable(row, 0, 1);
        }
        CompleteTables(rec);
        break;
    }
    case 30007: { // true count + 1 units, from 1 at zero or below to 10 at +9 or above
        rec.setIsBasic(0);
        std::vector<Level> levels;
        for (int u = 1; u <= 10; ++u)
            levels.push_back({1, u});
        FromRamp(rec, 0, levels);
        break;
    }
    default:
        return Status::Error("Betting strategy " + std::to_string(number) + " is not a built-in strategy.");
    }
    return Status::Ok();
}

} // namespace kel::shipgen
