/*
 * Prepares an index run: it plans the passes, checks the shoe, works out the starting count and
 * explains when nothing would be generated. PlanPasses turns the options from OptionsOf into an
 * ordered list whose flags are those TableInPass and CellInPass test. CheckShoe and
 * InitialRunningCount read the shoe counts, so SetStandardShoe, where used, has to come before
 * them. Only SetStandardShoe and SwitchOffLastCustomRules change the record.
 */
#include "index/indexplan.h"

#include <algorithm>

#include "base/vbnum.h"

namespace kel::ind {

TableSetOptions OptionsOf(const SimParamRecord& p)
{
    return {p.IndexSets(0) != 0, p.IndexSets(1) != 0, p.IndexSets(2) != 0, p.IndexSets(3) != 0};
}

// Base passes come first and carry no flags, so they admit every table; the flagged ones admit
// only part of the cells. All four options together give 4 + 2 + 1 = 7 passes, and none gives a
// single pass without a suffix.
std::vector<PassSpec> PlanPasses(const TableSetOptions& o, int startDecks)
{
    // A start with 8 decks keeps 8, while a start with 2 uses 6 for the shoe passes.
    const int shoe = startDecks == 6 || startDecks == 8 ? startDecks : 6;
    std::vector<PassSpec> p;
    const PassFlags none, h17{true, false, false}, das{false, true, false}, nh{false, false, true};
    if (o.s17AndH17 && o.sdAndShoe) {
        p.push_back({1, ": S17, Shoe", shoe, 0, -1, -1, none});
        p.push_back({0, ": S17, SD", 1, -1, -1, -1, none});
        p.push_back({3, ": H17, Shoe", shoe, 1, -1, -1, h17});
        p.push_back({2, ": H17, SD", 1, -1, -1, -1, h17});
    } else if (o.sdAndShoe) {
        p.push_back({1, ": Shoe", shoe, -1, -1, -1, none});
        p.push_back({0, ": SD", 1, -1, -1, -1, none});
    } else if (o.s17AndH17) {
        p.push_back({0, ": S17", 0, 0, -1, -1, none});
        p.push_back({2, ": H17", 0, 1, -1, -1, h17});
    } else {
        p.push_back({0, "", 0, -1, -1, -1, none});
    }
    if (o.addDAS && o.sdAndShoe) {
        p.push_back({5, ": Shoe, DAS", shoe, -1, 1, -1, das});
        p.push_back({4, ": SD, DAS", 1, -1, -1, -1, das});
    } else if (o.addDAS) {
        p.push_back({4, ": DAS", 0, -1, 1, -1, das});
    }
    if (o.addENH)
        p.push_back({6, ": NH", 0, -1, -1, 1, nh});
    return p;
}

std::vector<int> InsuranceDecks(bool allDecks, int currentDecks)
{
    if (allDecks)
        return {1, 2, 4, 6, 8};
    return {currentDecks};
}

float DealtFraction(int shufflePointCards, int decks)
{
    // Guards the division below.
    if (decks <= 0)
        return 0;
    // A shuffle point of 78 cards in 6 decks gives 1 - 78 / 312 = 0.75; ShufflePointFor turns 0.75
    // back into 78.
    return 1.0f - static_cast<float>(shufflePointCards) / (52.0f * static_cast<float>(decks));
}

int16_t ShufflePointFor(float dealtFraction, int decks)
{
    return CIntClamped(static_cast<double>(1.0f - dealtFraction) * decks * 52);
}

void SetStandardShoe(SimParamRecord& param, int decks)
{
    for (size_t v = 0; v < 9; ++v)
        param.setShoeCounts(v, static_cast<int16_t>(4 * decks));
    // Slot 9 holds the ten-value cards, four ranks together: six decks give 9 * 24 + 96 = 312
    // cards.
    param.setShoeCounts(9, static_cast<int16_t>(16 * decks));
}

ShoeCheck CheckShoe(const SimParamRecord& param, float dealtFraction)
{
    int cards = 0;
    for (size_t v = 0; v < 10; ++v)
        cards += param.ShoeCounts(v);
    if (cards > 416)
        return {"Cannot specify more than 416 cards.", false};
    if (cards < 36)
        return {"Cannot specify fewer than 36 cards.", false};
    // At least three dealt cards must remain after the starting card: with 234 dealt, 231 passes
    // and 232 fails. Only this failure sets the second field.
    if (dealtFraction * static_cast<float>(cards) - static_cast<float>(param.IndexStartCard()) < 3.0f)
        return {"The Starting Card is too high.", true};
    return {};
}

int32_t InitialRunningCount(const SimParamRecord& param, const std::array<int32_t, 11>& tags,
                            const std::array<int32_t, 11>& tags2, bool redBlack)
{
    int64_t s = 0, s2 = 0;
    for (size_t v = 1; v <= 10; ++v) {
        // Tags are numbered from 1 and shoe slots from 0, hence v - 1.
        s += int64_t{tags[v]} * param.ShoeCounts(v - 1);
        s2 += int64_t{tags2[v]} * param.ShoeCounts(v - 1);
    }
    double sum = static_cast<double>(s);
    // The average of the two tag sets is rounded before the division by ten: sums of 3 and 2 give
    // 2.5, which becomes 2.
    if (redBlack)
        sum = RoundHalfEven((sum + static_cast<double>(s2)) / 2.0);
    // A full-shoe sum of 240 starts the count at -24; a balanced count starts at 0.
    return CLngClamped(-sum / 10.0);
}

int32_t RunningCountAdjust(int32_t irc, const StrategyRecord& strategy, int deckClass)
{
    return irc - strategy.StartCounts(std::clamp(deckClass, 1, 8) - 1);
}

// An empty result means there is something to generate. Otherwise the text covers either no choice
// at all or ticked tables without a usable cell.
std::string NothingToGenerate(const SimParamRecord& param, bool holeCard)
{
    // The tables as the set-up's check boxes name them.
    static const char* kBoxes[] = {"", "Hard DD", "Soft DD", "Split", "Soft H/S", "Surrender", "Hard H/S"};
    bool anyTable = false;
    std::vector<std::string> empty;
    for (TableKind kind : kPassTables) {
        if (param.IndexTables(static_cast<size_t>(kind)) == 0)
            continue;
        anyTable = true;
        const TableLayout layout = LayoutOf(kind, holeCard);
        bool cell = false;
        // The test of cell in the inner loop stops at the first hit, so a later unselected cell
        // cannot overwrite it. Rows that are only shown do not count, even when selected.
        for (const RowSpec& r : layout.rows)
            for (int c = layout.firstCol; c <= layout.lastCol && !cell; ++c)
                cell = r.generated && CellChosen(param, kind, r.gridRow, c, holeCard);
        if (!cell)
            empty.push_back(std::string("\"") + kBoxes[kind] + "\"");
    }
    // Insurance alone is enough to go on, as it has no cells to select.
    if (!anyTable && param.AddInsurance() == 0)
        return "No index table is chosen, so there is nothing to generate. Tick at least one table (or \"Add Ins.\") "
               "on the Indexes page of the set-up.";
    if (empty.empty())
        return {};
    std::string names = empty.front();
    for (size_t i = 1; i < empty.size(); ++i)
        names += (i + 1 == empty.size() ? " and " : ", ") + empty[i];
    const bool one = empty.size() == 1;
    return std::string("No cell of the ") + names + (one ? " table is" : " tables is") + " selected, so " +
           (one ? "it cannot be" : "they cannot be") +
           " generated. Select the cells to generate in the Index Selection Tables of the Indexes page (\"Check All\" "
           "selects every cell of a table), or clear the " + (one ? "table's box." : "tables' boxes.");
}

void SwitchOffLastCustomRules(SimParamRecord& param)
{
    for (size_t r = 10; r < 16; ++r) {
        param.setCustomRuleChecks(r, 0);          // "Enable Bonus"
        // Choices are stored in blocks of 16 rules, so rules 10 to 15 use slots 42 to 47 here.
        param.setCustomRuleChoices(r + 16 * 2, 0); // player-hand suits
    }
}

} // namespace kel::ind
