// The included playing strategies: basic strategy for every rule combination from the calculator,
// the simple strategies, the hole-card strategy, and the counts with their tags, starting counts
// and insurance indexes.
#include <algorithm>
#include <map>
#include <vector>

#include "base/vbnum.h"
#include "data/catalogue.h"
#include "tools/shipgen/shipgen.h"

namespace kel::shipgen {

using bjcalc::kAce;

namespace {

// Table kinds and rows in the strategy file's order.
enum Kind { kSplit = 0, kHardStand = 1, kSoftDouble = 2, kHardDouble = 3, kSoftStand = 4, kSurrender = 5 };
constexpr int PairRank(int row) { return row == 0 ? kAce : 11 - row; }
constexpr int HardStandTotal(int row) { return 17 - row; }
// The surrender table's rows 0..5 hold the hard totals 17..12; rows 7 and 8 hold the pairs 8,8
// and 7,7, which the round loop asks after their total's row (row 6 is unused).
constexpr int kSurrender88Row = 7, kSurrender77Row = 8;
template <typename Strategy>
bool Surrenders(const Strategy& s, int row, int column)
{
    if (row == kSurrender88Row)
        return s.pairSurrender[8][column];
    if (row == kSurrender77Row)
        return s.pairSurrender[7][column];
    return s.surrender[HardStandTotal(row)][column];
}
constexpr int SoftTotal(int row) { return 20 - row; }
constexpr int HardDoubleTotal(int row) { return 11 - row; }
constexpr int16_t Code(bool act) { return act ? kAlwaysAct : kNeverAct; }

constexpr int kUp2 = 0, kUp6 = 4, kUp7 = 5, kUp9 = 7, kUp10 = 8, kUpAce = 9;

} // namespace

bjcalc::Rules ComboRules(int combo)
{
    bjcalc::Rules r;
    r.decks = (combo & 8) ? kMultiDeckDecks : kSingleDeckDecks;
    r.dealerHitsSoft17 = (combo & 4) != 0;
    r.doubleAfterSplit = (combo & 2) != 0;
    r.holeCard = (combo & 1) == 0;
    return r;
}

TableSet ToTableSet(const bjcalc::BasicStrategy& s)
{
    TableSet t{};
    for (int k = 0; k < 10; ++k) {
        for (int c = 0; c < 10; ++c) {
            t[kSplit][k][c] = Code(s.split[PairRank(k)][c]);
            t[kHardStand][k][c] = Code(s.hardStand[HardStandTotal(k)][c]);
            t[kSoftDouble][k][c] = Code(s.softDouble[SoftTotal(k)][c]);
            t[kHardDouble][k][c] = Code(s.hardDouble[HardDoubleTotal(k)][c]);
            t[kSoftStand][k][c] = Code(s.softStand[SoftTotal(k)][c]);
            t[kSurrender][k][c] = Code(Surrenders(s, k, c));
        }
    }
    return t;
}

ComboTables CalculateBasicTables()
{
    ComboTables out{};
    for (bool multi : {false, true}) {
        for (bool h17 : {false, true}) {
            bjcalc::Calculator calc(ComboRules(ComboIndex(multi, h17, false, false)));
            for (bool das : {false, true}) {
                for (bool noHole : {false, true}) {
                    const int combo = ComboIndex(multi, h17, das, noHole);
                    calc.SetRules(ComboRules(combo));
                    out[combo] = ToTableSet(calc.Strategy());
                }
            }
        }
    }
    return out;
}

namespace {

// The cell value that serves a set of combinations best: either "keep" (each combination then
// has its base value) or one stored value. Counts the combinations left wrong.
struct CellChoice {
    int16_t value = kKeep;
    int misses = 0;
};
CellChoice ChooseCell(const std::vector<std::pair<int16_t, int16_t>>& baseAndWanted)
{
    auto missesOf = [&](int16_t v) {
        int m = 0;
        for (const auto& [base, wanted] : baseAndWanted)
            m += (v == kKeep ? base : v) != wanted;
        return m;
    };
    CellChoice best{kKeep, missesOf(kKeep)};
    std::vector<int16_t> values;
    for (const auto& bw : baseAndWanted)
        values.push_back(bw.second);
    std::sort(values.begin(), values.end());
    for (int16_t v : values) {
        const int m = missesOf(v);
        if (m < best.misses)
            best = {v, m};
    }
    return best;
}

void PutSet(StrategyRecord& rec, int v, const TableSet& t)
{
    for (int j = 0; j < 6; ++j)
        for (int k = 0; k < 10; ++k)
            for (int c = 0; c < 10; ++c)
                rec.setIndexTables(v, j, k, c, t[j][k][c]);
}

// The table-set map the configurator derives from the four affecting options.
void PutTableSetMap(StrategyRecord& rec, bool das, bool multi, bool h17, bool noHole)
{
    for (int v = 0; v <= 6; ++v)
        for (int k = 0; k <= 6; ++k)
            rec.setTableSetMap(v, k, 4);
    if (das)
        rec.setTableSetMap(4, 4, 2);
    if (das && multi)
        rec.setTableSetMap(5, 4, 2);
    for (int k = 0; k <= 5; ++k)
        rec.setTableSetMap(0, k, 2);
    auto fullSet = [&](int v) {
        for (int k = 0; k <= 5; ++k)
            rec.setTableSetMap(v, k, 2);
        rec.setTableSetMap(v, 6, 3);
    };
    if (multi)
        fullSet(1);
    if (h17)
        fullSet(2);
    if (multi && h17)
        fullSet(3);
    if (noHole)
        for (int k = 0; k <= 5; ++k)
            rec.setTableSetMap(6, k, 2);
}

} // namespace

int EncodeTableSets(const ComboTables& wanted, StrategyRecord& rec)
{
    // Sets 0..3: single/multiple deck by stand/hit soft 17, with the hole card and no doubling
    // after a split.
    TableSet base[2][2];
    for (int multi = 0; multi < 2; ++multi)
        for (int h17 = 0; h17 < 2; ++h17)
            base[multi][h17] = wanted[ComboIndex(multi, h17, false, false)];
    PutSet(rec, 0, base[0][0]);
    PutSet(rec, 1, base[1][0]);
    PutSet(rec, 2, base[0][1]);
    PutSet(rec, 3, base[1][1]);

    int misses = 0;
    // Sets 4 and 5 change the single- and multiple-deck sets for doubling after a split,
    // whichever soft-17 set was chosen.
    TableSet afterDas[2][2][2];   // [multi][h17][das]
    for (int multi = 0; multi < 2; ++multi) {
        TableSet overlay{};
        for (int j = 0; j < 6; ++j) {
            for (int k = 0; k < 10; ++k) {
                for (int c = 0; c < 10; ++c) {
                    std::vector<std::pair<int16_t, int16_t>> bw;
                    for (int h17 = 0; h17 < 2; ++h17)
                        bw.emplace_back(base[multi][h17][j][k][c], wanted[ComboIndex(multi, h17, true, false)][j][k][c]);
                    const CellChoice ch = ChooseCell(bw);
                    overlay[j][k][c] = ch.value;
                    misses += ch.misses;
                }
            }
        }
        PutSet(rec, multi ? 5 : 4, overlay);
        for (int h17 = 0; h17 < 2; ++h17) {
            afterDas[multi][h17][0] = base[multi][h17];
            TableSet t = base[multi][h17];
            for (int j = 0; j < 6; ++j)
                for (int k = 0; k < 10; ++k)
                    for (int c = 0; c < 10; ++c)
                        if (overlay[j][k][c] > kKeep)
                            t[j][k][c] = overlay[j][k][c];
            afterDas[multi][h17][1] = t;
        }
    }
    // Set 6 changes whatever was chosen so far for a game without a hole card.
    TableSet noHole{};
    for (int j = 0; j < 6; ++j) {
        for (int k = 0; k < 10; ++k) {
            for (int c = 0; c < 10; ++c) {
                std::vector<std::pair<int16_t, int16_t>> bw;
                for (int multi = 0; multi < 2; ++multi)
                    for (int h17 = 0; h17 < 2; ++h17)
                        for (int das = 0; das < 2; ++das)
                            bw.emplace_back(afterDas[multi][h17][das][j][k][c],
                                            wanted[ComboIndex(multi, h17, das, true)][j][k][c]);
                const CellChoice ch = ChooseCell(bw);
                noHole[j][k][c] = ch.value;
                misses += ch.misses;
            }
        }
    }
    PutSet(rec, 6, noHole);

    for (int i = 0; i < 4; ++i)
        rec.setTableSetFlags(i, -1);
    rec.setDeckSplit(0);    // one deck takes the single-deck sets, two or more the multiple-deck ones
    PutTableSetMap(rec, true, true, true, true);
    return misses;
}

std::span<const IndexPlay> HiLoIndexPlays()
{
    // Row numbers: hard hit/stand and surrender 17 - total, hard double 11 - total, pairs 11 - rank.
    static const IndexPlay kPlays[] = {
        {kSplit, 1, 3, 5},  {kSplit, 1, 4, 4},                           // 10,10 v 5, 6
        {kHardStand, 1, kUp10, 0}, {kHardStand, 2, kUp10, 4},          // 16 v 10, 15 v 10
        {kHardStand, 1, kUp9, 5},                                        // 16 v 9
        {kHardStand, 4, kUp2, -1}, {kHardStand, 4, 1, -2},             // 13 v 2, 3
        {kHardStand, 5, kUp2, 3},  {kHardStand, 5, 1, 2},  {kHardStand, 5, 2, 0},
        {kHardStand, 5, 3, -2},    {kHardStand, 5, kUp6, -1},          // 12 v 2 .. 6
        {kHardDouble, 0, kUpAce, 1},                                     // 11 v A
        {kHardDouble, 1, kUp10, 4}, {kHardDouble, 1, kUpAce, 4},       // 10 v 10, A
        {kHardDouble, 2, kUp2, 1},  {kHardDouble, 2, kUp7, 3},         // 9 v 2, 7
        {kSurrender, 3, kUp10, 3},                                       // 14 v 10
        {kSurrender, 2, kUp10, 0}, {kSurrender, 2, kUp9, 2}, {kSurrender, 2, kUpAce, 1},  // 15 v 10, 9, A
    };
    return kPlays;
}

void ApplyIndexPlays(TableSet& t, std::span<const IndexPlay> plays)
{
    for (const IndexPlay& p : plays) {
        int16_t& cell = t[p.kind][p.row][p.column];
        const bool fits = (cell == kAlwaysAct && p.index <= 0) || (cell == kNeverAct && p.index >= 0);
        if (fits)
            cell = static_cast<int16_t>(p.index);
    }
}

std::span<const IndexPlay> GeneratedIndexCells()
{
    static const IndexPlay kCells[kGeneratedCells] = {
        {kHardStand, 1, kUp10, 0}, {kHardStand, 2, kUp10, 0}, {kHardStand, 5, 1, 0},   // 16, 15 v 10; 12 v 3
        {kHardStand, 5, kUp2, 0},  {kHardStand, 5, 2, 0},     {kHardStand, 5, 3, 0},   // 12 v 2, 4, 5
        {kHardStand, 5, kUp6, 0},  {kHardStand, 4, kUp2, 0},  {kHardStand, 4, 1, 0},   // 12 v 6; 13 v 2, 3
        {kHardStand, 1, kUp9, 0},                                                        // 16 v 9
        {kHardDouble, 1, kUp10, 0}, {kHardDouble, 0, kUpAce, 0}, {kHardDouble, 2, kUp2, 0}, // 10 v 10, 11 v A, 9 v 2
        {kHardDouble, 1, kUpAce, 0}, {kHardDouble, 2, kUp7, 0},                          // 10 v A, 9 v 7
        {kSplit, 1, 3, 0}, {kSplit, 1, 4, 0},                                            // 10,10 v 5, 6
    };
    return kCells;
}

std::span<const GeneratedIndexJob> GeneratedIndexJobs()
{
    // Each count on its shoe strategy at six decks (eight for the eight-deck strategy); the
    // indexes serve every game of two decks and more. Red 7's strategy for one and two decks takes
    // the table generated at two decks in its two-deck games. The single-deck strategies (UBZ11 and
    // Silver Fox single deck, KO and Red 7 for one and two decks) take a table generated on
    // themselves at one deck in their single-deck games. The generator files a hand under the count
    // that includes the player's cards and the dealer's up card; at one deck a card moves the true
    // count about two points, so there the stiff hands against 2 .. 6 come out about two points
    // above indexes taken on the count before the deal.
    static const GeneratedIndexJob kJobs[] = {
        {"Halves", 32, 6, {32}},
        {"Expert Count", 40, 6, {40}},
        {"KO", 76, 6, {73, 74, 75, 76}},
        {"KO", 77, 8, {77}},
        {"KO", 75, 1, {75}},
        {"Silver Fox", 71, 6, {70, 71}},
        {"Silver Fox", 70, 1, {70}},
        {"UBZ11", 60, 6, {60, 61}},
        {"UBZ11", 61, 1, {61}},
        {"Omega II", 7, 6, {6, 7}},
        {"Zen", 3, 6, {2, 3, 83}},
        {"Hi-Opt I", 20, 6, {20}},
        {"Hi-Opt II", 22, 6, {22}},
        {"Red 7", 81, 6, {81}},
        {"Red 7", 80, 2, {80}},
        {"Red 7", 80, 1, {80}},
    };
    return kJobs;
}

const GeneratedIndexTable* FindGeneratedIndexes(int seatStrategy, int decks)
{
    static const std::vector<GeneratedIndexTable> kTables = {
#include "tools/shipgen/generated_indexes.inc"
    };
    for (const GeneratedIndexTable& t : kTables)
        if (t.seatStrategy == seatStrategy && t.decks == decks)
            return &t;
    return nullptr;
}

std::vector<IndexPlay> GeneratedIndexPlays(const GeneratedIndexTable& t)
{
    constexpr int kGeneratorAlways = 32000;   // the generator's codes of a fixed play
    std::vector<IndexPlay> plays;
    const auto cells = GeneratedIndexCells();
    for (size_t i = 0; i < cells.size(); ++i) {
        IndexPlay p = cells[i];
        const int code = t.codes[i];
        p.index = code <= -kGeneratorAlways ? kAlwaysAct : code >= kGeneratorAlways ? kNeverAct : code;
        plays.push_back(p);
    }
    return plays;
}

namespace {

// ---- counts ---------------------------------------------------------------------------------

enum class Start { Zero, KnockOut, RedSeven };

struct CountSpec {
    std::array<int, 11> tenths{};   // point value x 10 by rank 1..10
    bool halfPoints = false;
    int divisor = 1;                 // 0 half decks, 1 full decks, 2 running count, 3 quarter decks
    Start start = Start::Zero;
    bool redSevens = false;          // red sevens count +1, black ones 0
    int insurance = 0;               // tenths; used with the decks table
    bool redSevenInsurance = false;
    bool hiLoIndexes = false;
};

// Point values by rank A, 2 .. 10 in tenths.
constexpr std::array<int, 11> Tags(std::array<int, 10> aTo10)
{
    std::array<int, 11> t{};
    for (int r = 1; r <= 10; ++r)
        t[r] = aTo10[r - 1];
    return t;
}

const std::array<int, 11> kHiLo = Tags({-10, 10, 10, 10, 10, 10, 0, 0, 0, -10});
const std::array<int, 11> kHalves = Tags({-10, 5, 10, 10, 15, 10, 5, 0, -5, -10});
const std::array<int, 11> kHiOpt1 = Tags({0, 0, 10, 10, 10, 10, 0, 0, 0, -10});
const std::array<int, 11> kHiOpt2 = Tags({0, 10, 10, 20, 20, 10, 10, 0, 0, -20});
const std::array<int, 11> kOmega2 = Tags({0, 10, 10, 20, 20, 20, 10, 0, -10, -20});
const std::array<int, 11> kZen = Tags({-10, 10, 10, 20, 20, 20, 10, 0, 0, -20});
const std::array<int, 11> kKnockOut = Tags({-10, 10, 10, 10, 10, 10, 10, 0, 0, -10});
const std::array<int, 11> kRedSeven = Tags({-10, 10, 10, 10, 10, 10, 10, 0, 0, -10});   // red sevens; black 0
const std::array<int, 11> kSilverFox = Tags({-10, 10, 10, 10, 10, 10, 10, 0, -10, -10});
const std::array<int, 11> kUnbalancedZen = Tags({-10, 10, 20, 20, 20, 20, 10, 0, 0, -20});
const std::array<int, 11> kPointCount3 = Tags({0, 10, 20, 20, 30, 20, 20, 10, -10, -30});

// Insurance index of a balanced count, in tenths of a true count per deck, by the linear estimate:
// with the count's tags c, a true count t leaves ten-valued cards at 4/13 x (1 - c(ten) t / sum c^2)
// of the shoe (sum over the 52 cards of one deck), and insurance pays from a third.
int InsuranceEstimate(const std::array<int, 11>& tenths)
{
    double sumSq = 0;
    for (int r = 1; r <= 10; ++r) {
        const double c = tenths[r] / 10.0;
        sumSq += (r == 10 ? 16 : 4) * c * c;
    }
    const double tenTag = std::abs(tenths[10] / 10.0);
    return static_cast<int>(RoundHalfEven(10.0 * sumSq / (12.0 * tenTag)));
}

CountSpec Balanced(const std::array<int, 11>& tags, bool halfPoints = false)
{
    CountSpec s;
    s.tenths = tags;
    s.halfPoints = halfPoints;
    s.insurance = InsuranceEstimate(tags);
    return s;
}

CountSpec HiLo()
{
    CountSpec s;
    s.tenths = kHiLo;
    s.insurance = 30;           // the published multi-deck Hi-Lo insurance index
    s.hiLoIndexes = true;
    return s;
}

// Unbalanced counts gaining four points a deck, counted from 4 - 4 x decks so that the key
// count is +4 whatever the number of decks; insurance at a running count of +3.
CountSpec PlusFourUnbalanced(const std::array<int, 11>& tags)
{
    CountSpec s;
    s.tenths = tags;
    s.divisor = 2;
    s.start = Start::KnockOut;
    s.insurance = 30;
    return s;
}

CountSpec RedSeven()
{
    CountSpec s;
    s.tenths = kRedSeven;
    s.redSevens = true;
    s.divisor = 2;
    s.start = Start::RedSeven;   // two points a deck below zero; the pivot is zero
    s.redSevenInsurance = true;
    return s;
}

const CountSpec* CountOf(int number)
{
    static const std::map<int, CountSpec> kCounts = {
        {30, HiLo()}, {31, HiLo()}, {35, HiLo()}, {82, HiLo()},
        {32, Balanced(kHalves, true)},
        {40, Balanced(kPointCount3)},
        {73, PlusFourUnbalanced(kKnockOut)}, {74, PlusFourUnbalanced(kKnockOut)},
        {75, PlusFourUnbalanced(kKnockOut)}, {76, PlusFourUnbalanced(kKnockOut)},
        {77, PlusFourUnbalanced(kKnockOut)},
        {70, Balanced(kSilverFox)}, {71, Balanced(kSilverFox)},
        {60, PlusFourUnbalanced(kUnbalancedZen)}, {61, PlusFourUnbalanced(kUnbalancedZen)},
        {6, Balanced(kOmega2)}, {7, Balanced(kOmega2)},
        {80, RedSeven()}, {81, RedSeven()},
        {2, Balanced(kZen)}, {3, Balanced(kZen)}, {83, Balanced(kZen)},
        {20, Balanced(kHiOpt1)}, {22, Balanced(kHiOpt2)},
    };
    auto it = kCounts.find(number);
    return it == kCounts.end() ? nullptr : &it->second;
}

void PutCount(StrategyRecord& rec, const CountSpec& s)
{
    for (int r = 1; r <= 10; ++r)
        rec.setPointValues(r, static_cast<int16_t>(s.tenths[r]));
    if (s.redSevens) {
        rec.setRedBlack(-1);
        for (int r = 1; r <= 10; ++r)
            rec.setBlackPointValues(r, static_cast<int16_t>(r == 7 ? 0 : s.tenths[r]));
    }
    rec.setHalfPoints(s.halfPoints ? -1 : 0);
    rec.setTrueCountDivisor(static_cast<int16_t>(s.divisor));
    for (int d = 1; d <= 8; ++d) {
        int start = 0;
        if (s.start == Start::KnockOut)
            start = 4 - 4 * d;
        else if (s.start == Start::RedSeven)
            start = -2 * d;
        rec.setStartCounts(d - 1, static_cast<int16_t>(start));
    }
    rec.setStartCount(rec.StartCounts(0));
    rec.setStartCountStep(static_cast<int16_t>(rec.StartCounts(1) - rec.StartCounts(0)));
    rec.setStartCountsSet(1);
    if (s.redSevenInsurance) {
        rec.setInsuranceRule(StrategyRecord::kRedSevenRule);
    } else {
        rec.setInsuranceRule(0);
        for (int d = 1; d <= 8; ++d)
            rec.setInsuranceDecks(d, static_cast<int16_t>(s.insurance));
    }
}

void PutNoCount(StrategyRecord& rec)
{
    rec.setTrueCountDivisor(1);
    rec.setInsuranceRule(StrategyRecord::kNeverInsure);
    rec.setStartCountsSet(1);
}

// ---- the simple strategies ------------------------------------------------------------------

enum class Simple { MimicDealer, NeverBust, AveragePlayer };

TableSet SimpleTables(Simple kind, bool h17, const TableSet& basic)
{
    TableSet t{};
    for (auto& table : t)
        for (auto& row : table)
            row.fill(kNeverAct);
    for (int k = 0; k < 10; ++k) {
        for (int c = 0; c < 10; ++c) {
            const int hard = HardStandTotal(k), soft = SoftTotal(k);
            const bool highUp = c >= kUp7;
            switch (kind) {
            case Simple::MimicDealer:   // the dealer's own rule, soft 17 as the game has it
                t[kHardStand][k][c] = Code(hard >= 17);
                t[kSoftStand][k][c] = Code(h17 ? soft >= 18 : soft >= 17);
                break;
            case Simple::NeverBust:     // never hits a hard hand that can bust; else basic strategy
                t = basic;
                break;
            case Simple::AveragePlayer: // basic against small cards, but stands on stiffs against
                                        // high ones, never doubles soft hands, splits only A,A and 8,8
                t[kHardStand][k][c] = Code(highUp ? hard >= 15 : (hard >= 13 || (hard == 12 && c >= 2)));
                t[kSoftStand][k][c] = Code(soft >= 18);
                t[kHardDouble][k][c] = Code((HardDoubleTotal(k) == 11 && c != kUpAce) ||
                                            (HardDoubleTotal(k) == 10 && c <= kUp9));
                t[kSplit][k][c] = Code(PairRank(k) == kAce || PairRank(k) == 8);
                break;
            }
        }
    }
    if (kind == Simple::NeverBust)
        for (int k = 0; k < 10; ++k)
            for (int c = 0; c < 10; ++c)
                if (HardStandTotal(k) >= 12)
                    t[kHardStand][k][c] = kAlwaysAct;
    return t;
}

// ---- the hole-card strategy -----------------------------------------------------------------

// Against a dealer hand the player has seen: hit/stand rows hold totals 21 - row, soft doubling
// soft 21 - row; the other tables keep their usual rows. 23 columns, 10..22 in record 2.
void PutHoleCardTables(const bjcalc::HoleCardStrategy& s, StrategyRecord& rec, MultiParamRecord& extra)
{
    auto put = [&](int j, int k, int col, bool act) {
        if (col < 10)
            rec.setIndexTables(0, j, k, col, Code(act));
        else
            extra.setIndexTables2(0, j, k, col - 10, Code(act));
    };
    for (int col = 0; col < bjcalc::kHoleColumns; ++col) {
        for (int k = 0; k < 10; ++k) {
            put(kSplit, k, col, s.split[PairRank(k)][col]);
            put(kHardStand, k, col, s.hardStand[21 - k][col]);
            put(kSoftStand, k, col, k <= 8 && s.softStand[21 - k][col]);
            put(kSoftDouble, k, col, k <= 8 && s.softDouble[21 - k][col]);
            put(kHardDouble, k, col, s.hardDouble[HardDoubleTotal(k)][col]);
            put(kSurrender, k, col, Surrenders(s, k, col));
        }
    }
    PutTableSetMap(rec, false, false, false, false);
    rec.setHasRecord2(1);
}

} // namespace

namespace {

// The generated tables of a count strategy: its table sets' cells and its insurance by decks.
void ApplyGeneratedIndexes(int number, const CountSpec& count, ComboTables& wanted, StrategyRecord& rec)
{
    for (const GeneratedIndexJob& job : GeneratedIndexJobs()) {
        if (std::find(job.strategies.begin(), job.strategies.end(), number) == job.strategies.end())
            continue;
        const GeneratedIndexTable* t = FindGeneratedIndexes(job.seatStrategy, job.decks);
        if (!t)
            continue;
        const std::vector<IndexPlay> plays = GeneratedIndexPlays(*t);
        const bool singleDeck = job.decks == 1;
        for (int combo = 0; combo < kCombos; ++combo) {
            if (((combo & 8) == 0) != singleDeck)
                continue;   // a table serves the deck class it was generated for
            if (count.divisor == 2) {
                // A running count has no zero at basic strategy: its indexes stand as generated.
                for (const IndexPlay& p : plays)
                    wanted[combo][p.kind][p.row][p.column] = static_cast<int16_t>(p.index);
            } else {
                ApplyIndexPlays(wanted[combo], plays);
            }
        }
        if (!count.redSevenInsurance)
            for (int d = singleDeck ? 1 : 2; d <= (singleDeck ? 1 : 8); ++d)
                rec.setInsuranceDecks(d, static_cast<int16_t>(t->insurance));
    }
}

} // namespace

Status BuildPlayingStrategy(int number, const ComboTables& basic, const bjcalc::HoleCardStrategy& hole,
                            StrategyRecord& rec, MultiParamRecord& extra, bool countIndexes)
{
    const catalogue::PlayingStrategyEntry* entry = catalogue::FindPlayingStrategy(number);
    if (!entry)
        return Status::Error("Strategy " + std::to_string(number) + " is not in the catalogue.");
    rec.clear();
    extra.clear();
    rec.setStrategyName(entry->text);

    const CountSpec* count = CountOf(number);
    if (count)
        PutCount(rec, *count);
    else
        PutNoCount(rec);

    if (number == 99) {
        PutHoleCardTables(hole, rec, extra);
        return Status::Ok();
    }
    if (number == 0) {
        // One table set for every game: multiple decks, dealer stands on soft 17, doubling
        // after a split, hole card.
        PutSet(rec, 0, basic[ComboIndex(true, false, true, false)]);
        PutTableSetMap(rec, false, false, false, false);
        return Status::Ok();
    }

    ComboTables wanted = basic;
    for (int combo = 0; combo < kCombos; ++combo) {
        const bool h17 = (combo & 4) != 0;
        if (number == 30112)
            wanted[combo] = SimpleTables(Simple::MimicDealer, h17, basic[combo]);
        else if (number == 30113)
            wanted[combo] = SimpleTables(Simple::NeverBust, h17, basic[combo]);
        else if (number == 30114)
            wanted[combo] = SimpleTables(Simple::AveragePlayer, h17, basic[combo]);
        else if (countIndexes && count && count->hiLoIndexes && (combo & 8))
            ApplyIndexPlays(wanted[combo], HiLoIndexPlays());   // published for shoe games
    }
    if (countIndexes && count && !count->hiLoIndexes)
        ApplyGeneratedIndexes(number, *count, wanted, rec);
    EncodeTableSets(wanted, rec);
    return Status::Ok();
}

std::array<int, 11> CountTenths(int number)
{
    const CountSpec* count = CountOf(number);
    return count ? count->tenths : std::array<int, 11>{};
}

} // namespace kel::shipgen
