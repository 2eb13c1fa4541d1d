/*
 * Carries a strategy's definition between its record and the texts and ticks of the pages.
 * ShowDefinition fills the pages, the Choose, Set and Select functions change the pages alone, and
 * CollectDefinition writes them to the record. Each Collect helper compares a cell or tick with
 * what the stored value would show and keeps the stored value if they agree, so a display that
 * drops detail does not alter the record. The pages must be filled before they are collected,
 * because the table-set map is copied back whole.
 */
#include "strategy/play/definition.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "base/boxnumber.h"
#include "base/cnum.h"
#include "base/text1252.h"
#include "base/vbnum.h"

namespace kel::play {

namespace {

constexpr int16_t kNever = StrategyRecord::kNeverInsure;
constexpr int16_t kRedSevenRule = StrategyRecord::kRedSevenRule;
constexpr int16_t kHands = StrategyRecord::kUseInsuranceHands;

std::string ShowWhole(int16_t v) { return std::to_string(v); }

// The value a cell asks for, or none when it is empty or not a number (the stored value stays).
// A cell is typed with the user's decimal sign or a point.
std::optional<double> CellValue(std::string_view cell)
{
    // The test comes first so that an empty or unreadable cell gives no value instead of a 0 that
    // would be stored.
    if (!IsBoxNumeric(cell))
        return std::nullopt;
    return BoxVal(cell);
}

// The cell is trimmed but the shown text is not, so blanks typed around an unaltered number do not
// count as a change.
bool Unchanged(std::string_view cell, const std::string& shown) { return Trim(cell) == shown; }

} // namespace

// Fills the whole 7 by 7 map from the ticked options, starting with 4 everywhere. With H17 alone,
// rows 0 and 2 get 2 in columns 0 to 5, cell [2][6] gets 3 and the rest stay 4. Row 0 is filled
// whatever is ticked.
void BuildTableSetMap(const AffectingOptions& o, TableSetMapWork& work)
{
    for (int v = 0; v <= 6; ++v)
        for (int k = 0; k <= 6; ++k)
            work[v][k] = 4;
    if (o[kOptDas])
        work[4][4] = 2;
    if (o[kOptDas] && o[kOptMultiDeck])
        work[5][4] = 2;
    auto variant = [&work](int v, int16_t seventh) {
        for (int k = 0; k <= 5; ++k)
            work[v][k] = 2;
        // A seventh of 0 means that column 6 keeps its 4, as in rows 0 and 6.
        if (seventh)
            work[v][6] = seventh;
    };
    variant(0, 0);
    if (o[kOptMultiDeck])
        variant(1, 3);
    if (o[kOptH17])
        variant(2, 3);
    if (o[kOptMultiDeck] && o[kOptH17])
        variant(3, 3);
    if (o[kOptNoHole])
        variant(6, 0);
}

// Rebuilds the map for new options but carries over a 0 or 1 wherever the new map would have 2. If
// [1][2] was 1 and the multiple-deck option is unticked, the cell becomes 4; ticking it again
// gives 2, as the 1 is gone by then.
void RebuildTableSetMap(const AffectingOptions& o, TableSetMapWork& work)
{
    // Copied first, because BuildTableSetMap overwrites every cell.
    const TableSetMapWork before = work;
    BuildTableSetMap(o, work);
    bool built = false;
    for (int v = 0; v <= 6; ++v)
        for (int k = 0; k <= 6; ++k)
            built = built || before[v][k] >= 2;
    // BuildTableSetMap leaves a 4 in [0][6], so a map with nothing from 2 upward was not made by
    // it, and its zeros and ones are not carried over.
    if (!built)
        return;
    for (int v = 0; v <= 6; ++v)
        for (int k = 0; k <= 6; ++k)
            if (work[v][k] == 2 && (before[v][k] == 0 || before[v][k] == 1))
                work[v][k] = before[v][k];
}

std::string ShowTenths(int16_t tenths)
{
    // The sign is written separately because -5 / 10 is 0 in integers and would lose it: -5 shows
    // as "-0.5" and 30 as "3". Widening to int first lets -32768 be negated.
    const int a = std::abs(static_cast<int>(tenths));
    std::string s = (tenths < 0 ? "-" : "") + std::to_string(a / 10);
    if (a % 10 != 0)
        s += "." + std::to_string(a % 10);
    return s;
}

// Tenths are not shown: 14 appears as "1". CollectInsurance relies on this same text to recognise
// an untouched cell and keep the 14.
std::string ShowInsurance(int16_t tenths) { return ShowWhole(CIntClamped(tenths / 10.0)); }

std::string ShowNumber(double v)
{
    // The size limit keeps the cast to long long in range; larger or fractional values are written
    // with up to seven significant digits.
    if (v == std::trunc(v) && std::fabs(v) < 1e15)
        return std::to_string(static_cast<long long>(v));
    return CFormat("%.7g", v);
}

int16_t CollectWhole(std::string_view cell, int16_t stored)
{
    const std::optional<double> v = CellValue(cell);
    if (!v || Unchanged(cell, ShowWhole(stored)))
        return stored;
    return CIntClamped(*v);
}

// The typed number is rounded to a whole one before it is multiplied, so "2.5" becomes 2 and is
// stored as 20 tenths.
int16_t CollectInsurance(std::string_view cell, int16_t stored)
{
    const std::optional<double> v = CellValue(cell);
    if (!v || Unchanged(cell, ShowInsurance(stored)))
        return stored;
    return CIntClamped(RoundHalfEven(*v) * 10);
}

int16_t CollectPointValue(std::string& cell, int16_t stored)
{
    const std::optional<double> v = CellValue(cell);
    if (!v || Unchanged(cell, ShowTenths(stored)))
        return stored;
    const double clamped = std::clamp<double>(*v, -kPointLimit, kPointLimit);
    // A value beyond the limit is also corrected in the caller's cell, so the page agrees with
    // what is stored.
    if (clamped != *v)
        cell = ShowNumber(clamped);
    return CIntClamped(clamped * 10);
}

int16_t CollectFlag(bool ticked, int16_t stored)
{
    // A stored value such as 1 also counts as ticked and is kept; -1 is written only when the tick
    // differs from the stored state.
    if (ticked == (stored != 0))
        return stored;
    return ticked ? -1 : 0;
}

// Checks one typed cell and returns the text it should then hold. Empty cells pass, and a refused
// cell gets its own text back with a message. Nothing is stored here.
CellCheck CheckCell(DefinitionGrid grid, std::string_view text, bool halves)
{
    CellCheck r{false, std::string(text), {}};
    if (Trim(text).empty())
        return r;
    const std::optional<double> typed = CellValue(text);
    if (!typed) {
        r.refused = true;
        r.message = kNonNumeric;
        return r;
    }
    const double v = *typed;
    switch (grid) {
    case DefinitionGrid::G10:
        // Without half points the fraction is cut toward zero, so 1.7 becomes 1 and -1.7 becomes
        // -1. The size is not checked here; CollectPointValue limits it.
        if (!halves)
            r.text = ShowNumber(Fix(v));
        break;
    case DefinitionGrid::G11:
        if (!CInt(v)) {
            r.refused = true;
            r.message = "A starting count must lie between -32768 and 32767.";
        }
        break;
    case DefinitionGrid::G12:
    case DefinitionGrid::G13:
        // Whole numbers, stored in tenths.
        if (const std::optional<int16_t> t = CInt(RoundHalfEven(v) * 10)) {
            r.text = ShowWhole(static_cast<int16_t>(*t / 10));
        } else {
            r.refused = true;
            r.message = "An insurance index must lie between -3276 and 3276.";
        }
        break;
    }
    return r;
}

void ShowDefinition(StrategyRecord& rec, DefinitionPages& p)
{
    // An unknown divisor becomes -1, which CollectDefinition skips, so the record keeps its value.
    p.divisor = rec.TrueCountDivisor() >= 0 && rec.TrueCountDivisor() <= 3 ? rec.TrueCountDivisor() : -1;
    p.redBlack = rec.RedBlack() != 0;
    for (int r = 1; r <= 10; ++r) {
        p.pointValues[r - 1] = ShowTenths(rec.PointValues(r));
        // Black values are blank while red and black are not told apart. CollectDefinition skips
        // them in that state, so the stored ones survive.
        p.blackValues[r - 1] = p.redBlack ? ShowTenths(rec.BlackPointValues(r)) : std::string();
    }
    for (int j = 0; j < 10; ++j)
        p.insuranceHands[j] = ShowInsurance(rec.InsuranceHands(j));

    // The three codes are compared for equality before the less-than test, so a code below kHands
    // would not be taken for the decks table. A rule that fits nothing gives -1, and collecting
    // then leaves it alone.
    const int16_t rule = rec.InsuranceRule();
    if (rule == kNever)
        p.insuranceRule = kNeverInsure;
    else if (rule == kRedSevenRule)
        p.insuranceRule = kRedSeven;
    else if (rule == kHands)
        p.insuranceRule = kHandsTable;
    else if (rule < kHands)
        p.insuranceRule = kDecksTable;
    else
        p.insuranceRule = -1;
    // The decks table shows what the record holds whatever the rule, so a strategy that does not
    // insure keeps its table through a save.
    for (int d = 1; d <= 8; ++d)
        p.insuranceDecks[d - 1] = ShowInsurance(rec.InsuranceDecks(d));

    // Showing can change the record: if the list of starting counts is not set, it is filled from
    // the first count and the step. With 4 and -4, entry 3 is 4 + 3 * -4 = -8. The flag is set so
    // that later edits of the list are not computed over.
    if (rec.StartCountsSet() == 0) {
        rec.setStartCountsSet(1);
        rec.setStartCounts(0, rec.StartCount());
        for (int d = 1; d <= 7; ++d)
            rec.setStartCounts(d, CIntClamped(rec.StartCount() + d * static_cast<double>(rec.StartCountStep())));
    }
    for (int d = 0; d < 8; ++d)
        p.startCounts[d] = ShowWhole(rec.StartCounts(d));

    for (int i = 0; i < 4; ++i)
        p.affecting[i] = rec.TableSetFlags(i) != 0;
    for (int j = 0; j < 10; ++j)
        p.sideCount[j] = rec.SideCountCards(j) != 0;
    p.halves = rec.HalfPoints() != 0;
    // The stored map is copied and not rebuilt from the options, which keeps its individual cells.
    TakeTableSetMap(rec, p);
    p.advanced = std::any_of(p.affecting.begin(), p.affecting.end(), [](bool b) { return b; });
    p.affectingEnabled = p.advanced;
    for (int g = 0; g < 5; ++g)
        for (int d = 1; d <= 8; ++d)
            p.groups[g][d - 1] = ShowWhole(rec.GroupIndexes(d, g));
}

void CollectDefinition(DefinitionPages& p, StrategyRecord& rec)
{
    for (int d = 1; d <= 8; ++d)
        rec.setInsuranceDecks(d, CollectInsurance(p.insuranceDecks[d - 1], rec.InsuranceDecks(d)));
    for (int r = 1; r <= 10; ++r) {
        rec.setPointValues(r, CollectPointValue(p.pointValues[r - 1], rec.PointValues(r)));
        if (p.redBlack)
            rec.setBlackPointValues(r, CollectPointValue(p.blackValues[r - 1], rec.BlackPointValues(r)));
    }
    for (int j = 0; j < 10; ++j)
        rec.setInsuranceHands(j, CollectInsurance(p.insuranceHands[j], rec.InsuranceHands(j)));
    rec.setRedBlack(CollectFlag(p.redBlack, rec.RedBlack()));

    // Read before the switch so that a stored decks-table value other than 0 can be recognised and
    // kept.
    const int16_t rule = rec.InsuranceRule();
    switch (p.insuranceRule) {
    case kNeverInsure: rec.setInsuranceRule(kNever); break;
    case kRedSeven: rec.setInsuranceRule(kRedSevenRule); break;
    case kHandsTable: rec.setInsuranceRule(kHands); break;
    case kDecksTable:
        // Any value other than the three codes means the decks table; a stored one stays.
        if (rule == kNever || rule == kRedSevenRule || rule >= kHands)
            rec.setInsuranceRule(0);
        break;
    default: break;
    }
    if (p.divisor >= 0)
        rec.setTrueCountDivisor(static_cast<int16_t>(p.divisor));
    for (int i = 0; i < 4; ++i)
        rec.setTableSetFlags(i, CollectFlag(p.affecting[i], rec.TableSetFlags(i)));

    // The older pair (1-deck count and the step per deck) follows the first two starting counts;
    // it keeps its stored values while those two cells are as shown.
    const int16_t start0 = rec.StartCounts(0), start1 = rec.StartCounts(1);
    // This has to be worked out before the starting counts are stored further down; after that the
    // cells would match the record and the older pair would not follow.
    const bool firstTwoShown = Unchanged(p.startCounts[0], ShowWhole(start0)) &&
                               Unchanged(p.startCounts[1], ShowWhole(start1));
    // A cell that is not a number falls back to its stored count, so the step can still be worked
    // out from the other one.
    const double v0 = CellValue(p.startCounts[0]).value_or(start0);
    const double v1 = CellValue(p.startCounts[1]).value_or(start1);
    if (!Unchanged(p.startCounts[0], ShowWhole(start0)) && CellValue(p.startCounts[0]))
        rec.setStartCount(CIntClamped(v0));
    for (int j = 0; j < 10; ++j)
        rec.setSideCountCards(j, CollectFlag(p.sideCount[j], rec.SideCountCards(j)));
    // The step is the second count less the first: cells "4" and "0" give -4. Changing the second
    // cell alone alters the step and leaves the first count as it was.
    if (!firstTwoShown)
        rec.setStartCountStep(CIntClamped(v1 - v0));
    for (int v = 0; v <= 6; ++v)
        for (int k = 0; k <= 6; ++k)
            rec.setTableSetMap(v, k, p.work[v][k]);
    for (int d = 0; d < 8; ++d)
        rec.setStartCounts(d, CollectWhole(p.startCounts[d], rec.StartCounts(d)));
    for (int g = 0; g < 5; ++g)
        for (int d = 1; d <= 8; ++d)
            rec.setGroupIndexes(d, g, CollectWhole(p.groups[g][d - 1], rec.GroupIndexes(d, g)));
    rec.setHalfPoints(CollectFlag(p.halves, rec.HalfPoints()));
}

// Replaces the working map, so map changes not yet collected are lost.
void TakeTableSetMap(const StrategyRecord& rec, DefinitionPages& p)
{
    for (int v = 0; v <= 6; ++v)
        for (int k = 0; k <= 6; ++k)
            p.work[v][k] = rec.TableSetMap(v, k);
}

void ChooseSingle(DefinitionPages& p)
{
    p.advanced = false;
    // Must be read before the ticks are cleared. With none ticked the options do not change, and
    // the map is left as it stands.
    const bool anyTicked = std::any_of(p.affecting.begin(), p.affecting.end(), [](bool b) { return b; });
    p.affecting = {};
    p.affectingEnabled = false;
    if (anyTicked)
        RebuildTableSetMap(p.affecting, p.work);
}

// Ticks nothing itself, so the map stays the same until SetAffecting changes an option.
void ChooseAdvanced(DefinitionPages& p)
{
    p.advanced = true;
    p.affectingEnabled = true;
}

void SetAffecting(DefinitionPages& p, int option, bool ticked)
{
    // A tick that changes nothing returns early, as does an option outside 0..3, which would index
    // past the array.
    if (option < 0 || option > 3 || p.affecting[option] == ticked)
        return;
    p.affecting[option] = ticked;
    RebuildTableSetMap(p.affecting, p.work);
}

// Ticking fills the black values from the record, so values typed but not collected are lost when
// the box is unticked and ticked again.
void SetRedBlack(DefinitionPages& p, bool ticked, const StrategyRecord& rec)
{
    p.redBlack = ticked;
    for (int r = 1; r <= 10; ++r)
        p.blackValues[r - 1] = ticked ? ShowTenths(rec.BlackPointValues(r)) : std::string();
}

void SetHalves(DefinitionPages& p, bool ticked)
{
    p.halves = ticked;
    if (ticked)
        return;
    // Cuts the fraction toward zero, so "1.5" becomes "1" and "-0.5" becomes "0". A cell without a
    // number is left as typed.
    auto whole = [](std::string& cell) {
        if (const std::optional<double> v = CellValue(cell))
            cell = ShowNumber(Fix(*v));
    };
    for (std::string& c : p.pointValues)
        whole(c);
    if (p.redBlack)
        for (std::string& c : p.blackValues)
            whole(c);
}

void SelectInsuranceRule(DefinitionPages& p, int option)
{
    // Any other number is ignored, so the current choice stays, including the -1 of an
    // unrecognised rule.
    if (option >= 0 && option <= 3)
        p.insuranceRule = option;
}

} // namespace kel::play
