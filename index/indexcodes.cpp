/*
 * Describes the index tables as data and turns a search's result into a stored code and a grid
 * look. Spec and CompDepSpec give a table's search and captions, LayoutOf gives its rows and
 * columns, and CellChosen and CellInPass narrow those cells by the set-up's mask and the pass
 * flags. IndexCode encodes a result and LookOf decodes it with the same constants, so the two must
 * change together. The functions share only constant tables and can be called in any order.
 */
#include "index/indexcodes.h"

#include <algorithm>
#include <climits>

#include "inputs/play/reversed_plays.h"

namespace kel::ind {

namespace {

// The entries must stand in TableKind order, because Spec picks by kind - 1 without searching; a
// moved line would give a table another one's search and captions. The second field is a separate
// numbering, with -1 for insurance.
const TableSpec kTables[] = {
    {kHardDD, 3, "Hard Double Down", Search::Double, "HD", {"Double Down", "No Double Down", "DD >= Value", nullptr}, false},
    {kSoftDD, 2, "Soft Double Down", Search::Double, "SD", {"Double Down", "No Double Down", "DD >= Value", nullptr}, false},
    {kSplit, 0, "Splitting Pairs", Search::SplitTable, "*", {"Split", "No Split", "Split >= Value", "Split < Value"}, true},
    {kSoftHS, 4, "Soft Hit/Stand Table", Search::HitStandSoft, nullptr, {"Hit", "Stand", "Hit < Value", nullptr}, false},
    {kSurrender, 5, "Surrender Table", Search::Surrender, nullptr,
     {"Play", "Surrender", "Surrender >= Value", "Surrender < Value"}, true},
    {kHardHS, 1, "Hard Hit/Stand Table", Search::HitStand, nullptr, {"Hit", "Stand", "Hit < Value", nullptr}, false},
    {kInsurance, -1, "Insurance", Search::Insurance, nullptr, {"Insure", "Don't Insure", "Insure >= Value", nullptr}, false},
};

// The composition-dependent run: no rule suffix, its own split search, "Pass" for not insuring.
const TableSpec kCompDep[] = {
    {kHardDD, 3, "Hard Double Down", Search::Double, "HD", {"Double Down", "No Double Down", "DD >= Value", nullptr}, false},
    {kSoftDD, 2, "Soft Double Down", Search::Double, "SD", {"Double Down", "No Double Down", "DD >= Value", nullptr}, false},
    {kSplit, 0, "Splitting Pairs", Search::SplitCD, nullptr, {"Split", "No Split", "Split >= Value", "Split < Value"}, false},
    {kSoftHS, 4, "Soft Hit/Stand Table", Search::HitStandSoft, nullptr, {"Hit", "Stand", "Hit < Value", nullptr}, false},
    {kSurrender, 5, "Surrender Table", Search::Surrender, nullptr, {"Play", "Surrender", "Surrender >= Value", nullptr}, false},
    {kHardHS, 1, "Hard Hit/Stand Table", Search::HitStand, nullptr, {"Hit", "Stand", "Hit < Value", nullptr}, false},
    {kInsurance, -1, "Insurance", Search::Insurance, nullptr, {"Insure", "Pass", "Insure >= Value", nullptr}, false},
};

// Whether the first compared play is the better one at count 0, from the difference of the two
// plays there (the hit/stand and surrender searches compare standing or surrendering first, the
// others doubling, splitting or insuring). A tie favours the first play only when doubling or
// splitting.
bool FirstPlayBetter(TableKind kind, float adVan)
{
    return kind == kHardDD || kind == kSoftDD || kind == kSplit ? adVan >= 0 : adVan > 0;
}

// The tables where 32000 (the first play at no count) shows the legend of BoxT(5): doubling,
// splitting and insuring.
bool AlwaysIsSecondLegend(TableKind kind)
{
    return kind == kHardDD || kind == kSoftDD || kind == kSplit || kind == kInsurance;
}

} // namespace

const TableSpec& Spec(TableKind kind)
{
    // The clamp keeps the read inside the array: kind 0 gives the first entry and kind 8 the last,
    // with no error.
    return kTables[std::clamp(static_cast<int>(kind), 1, 7) - 1];
}

const TableSpec& CompDepSpec(TableKind kind)
{
    return kCompDep[std::clamp(static_cast<int>(kind), 1, 7) - 1];
}

int DataColumns(bool holeCard)
{
    // The 23 are the dealer totals 4 to 20 (17 columns) and the six ace hands AA to A6.
    return holeCard ? 23 : 10;
}

int DealerCode(int col, bool holeCard)
{
    // Totals keep their own number (column 1 is 4, column 17 is 20), and the ace hands follow as
    // 21 to 26.
    if (holeCard)
        return col + 3;
    // The ace stands last in the grid but has code 1, so column 9 gives 10 and column 10 gives 1.
    return col == 10 ? 1 : col + 1;
}

std::vector<std::string> DealerHeaders(bool holeCard)
{
    // The extra element is column 0, left empty above the row labels, so that an index here equals
    // the grid column.
    std::vector<std::string> h(static_cast<size_t>(DataColumns(holeCard) + 1));
    if (holeCard) {
        static const char* kHole[] = {"4",  "5",  "6",  "7",  "8",  "9",  "10", "11", "12", "13", "14", "15",
                                      "16", "17", "18", "19", "20", "AA", "A2", "A3", "A4", "A5", "A6"};
        for (size_t c = 1; c < h.size(); ++c)
            h[c] = kHole[c - 1];
    } else {
        for (size_t c = 1; c < h.size(); ++c)
            h[c] = std::to_string(c + 1);
        // Replaces the "10" and "11" that the loop has just written.
        h[9] = "X";
        h[10] = "A";
    }
    return h;
}

TableLayout LayoutOf(TableKind kind, bool holeCard)
{
    TableLayout t;
    t.lastCol = DataColumns(holeCard);
    // Rows carry their grid row explicitly, since a position in the vector need not match it (see
    // the surrender table).
    auto add = [&](int r, std::string label, int player, int pair = 0, bool generated = true) {
        t.rows.push_back({r, std::move(label), player, pair, generated});
    };
    switch (kind) {
    case kHardHS: {
        // Row 1 is one below top: 17 down to 12 normally, 21 down to 12 with hole-carding.
        const int top = holeCard ? 22 : 18;
        t.gridRows = holeCard ? 11 : 7;
        for (int r = 1; r < t.gridRows; ++r)
            add(r, std::to_string(top - r), top - r);
        break;
    }
    case kSoftHS: {
        // The player code is the soft total and the label takes 11 off it: 19 - 1 = 18 is shown as
        // A7.
        const int top = holeCard ? 20 : 19;
        t.gridRows = holeCard ? 3 : 2;
        for (int r = 1; r < t.gridRows; ++r)
            add(r, "A" + std::to_string(top - r - 11), top - r);
        break;
    }
    case kSurrender:
        t.gridRows = 10;
        for (int r = 1; r <= 6; ++r)
            add(r, std::to_string(18 - r), 18 - r);
        // Row 7 has no entry. The pairs use codes 10 and 9, which are not totals, so the card
        // itself travels in pairCard.
        add(8, "8,8", 10, 8);
        add(9, "7,7", 9, 7);
        // Column 6 is dealer 7, so the normal layout generates surrender against 7 to ace only.
        if (!holeCard)
            t.firstCol = 6;
        break;
    case kHardDD:
        t.gridRows = holeCard ? 8 : 6;
        for (int r = 1; r < t.gridRows; ++r)
            add(r, std::to_string(12 - r), 12 - r);
        break;
    case kSoftDD: {
        const int top = holeCard ? 12 : 11;
        t.gridRows = holeCard ? 10 : 9;
        for (int r = 1; r < t.gridRows; ++r) {
            // With hole-carding, row 1 gives 12 - 1 = 11, the AT row, which is shown but not
            // generated; the last row is A2 in both layouts.
            const int player = top - r; // the second card plus 1
            add(r, player == 11 ? "AT" : "A" + std::to_string(player - 1), player, 0, player != 11);
        }
        break;
    }
    case kSplit: {
        static const char* kPairs[] = {"A,A", "X,X", "9,9", "8,8", "7,7", "6,6", "5,5", "4,4", "3,3", "2,2"};
        t.gridRows = 11;
        for (int r = 1; r <= 10; ++r)
            add(r, kPairs[r - 1], r == 1 ? 1 : 12 - r);
        break;
    }
    case kInsurance:
        // Insurance has no RowSpec entries, so a loop over rows does nothing for it.
        t.gridRows = 2;
        break;
    }
    return t;
}

bool CellChosen(const SimParamRecord& param, TableKind kind, int gridRow, int col, bool holeCard)
{
    const int maskRow = gridRow - 1;
    // These limits also keep cells from sharing a slot: kind 7 in mask row 0 would land on slot 7,
    // which belongs to kind 0 in mask row 1.
    if (kind < 0 || kind > 6 || maskRow < 0 || maskRow > 9 || col < 1 || col > DataColumns(holeCard))
        return false;
    // Kind runs fastest, then row, then column: kind 6, grid row 2, column 3 gives 6 + 7 + 140 =
    // 153.
    const size_t i = static_cast<size_t>(kind + 7 * maskRow + 70 * (col - 1));
    return holeCard ? param.IndexSelectionHC(i) != 0 : param.IndexSelection(i) != 0;
}

int StoreRow(TableKind kind, int gridRow)
{
    return kind == kSoftHS ? gridRow + 2 : gridRow;
}

bool TableInPass(TableKind kind, PassFlags f)
{
    // A pass without flags runs every table; a flagged pass runs only those the switch admits.
    if (!f.h17 && !f.das && !f.nh)
        return true;
    switch (kind) {
    case kHardHS: return f.h17 && !f.das && !f.nh;
    case kHardDD: return !f.das;
    case kSplit: return true;
    default: return false;
    }
}

bool CellInPass(TableKind kind, PassFlags f, int player, int dealer)
{
    if (!TableInPass(kind, f))
        return false;
    if (f.nh) {
        if (kind == kHardDD)
            return (player == 10 || player == 11) && (dealer == 10 || dealer == 1);
        // Only splits get this far, as TableInPass has turned away the other tables and hard
        // doubling has returned. Nines count against an ace but not against a ten.
        return (dealer == 1 && (player == 8 || player == 9 || player == 1)) ||
               (dealer == 10 && (player == 8 || player == 1));
    }
    if (f.das)
        return true; // every split cell
    if (f.h17) {
        if (kind == kHardHS)
            return dealer == 6 || dealer == 1;
        if (kind == kHardDD)
            return player == 11 && (dealer == 10 || dealer == 1);
        return dealer == 1 && (player == 8 || player == 9 || player == 1);
    }
    return true;
}

bool ReversedCell(TableKind kind, int player, int dealer)
{
    if (kind == kSurrender)
        return play::IsReversedSurrender(player, dealer);
    if (kind == kSplit)
        return play::IsReversedSplit(player, dealer);
    return false;
}

// Takes the dealer before the player's card, the reverse of ReversedCell; swapped arguments would
// still compile.
bool ReversedCompDepCell(TableKind kind, int dealer, int cd1)
{
    return kind == kSplit && (dealer == 9 || dealer == 10) && cd1 == 8;
}

int IndexCode(TableKind kind, const SearchResult& r, bool noCount, int32_t ircAdjust, bool reversed, bool swapEdges)
{
    // 64 bits keep the subtraction of the offset from overflowing.
    int64_t v = r.iIndex;
    if (noCount)
        v = FirstPlayBetter(kind, r.adVan) ? -kEdgeIndex : kEdgeIndex;
    // The edge values are markers, not counts, so they must be left out of the offset or they
    // would no longer be recognised below.
    if (v != -kEdgeIndex && v < kEdgeIndex)
        v -= ircAdjust;
    // Must come before the edges become fixed codes, since it only knows plus and minus 38.
    if (swapEdges && (v == kEdgeIndex || v == -kEdgeIndex))
        v = -v;
    if (v == -kEdgeIndex)
        return kCodeNever;
    if (v >= kEdgeIndex)
        return kCodeAlways;
    // An index of 5 becomes -31495. The limit of 99 either way keeps encoded values inside the
    // range LookOf decodes and clear of -32000.
    if (reversed && v >= -99 && v <= 99)
        v -= kReversedOffset;
    return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

int16_t InsuranceStoreValue(int code)
{
    // The fixed codes are taken first because ten times 32000 does not fit 16 bits. Finite codes
    // are clamped to 9998 either way, so none can be read as a fixed one.
    if (code == kCodeNever)
        return -9999;
    if (code == kCodeAlways)
        return 9999;
    return static_cast<int16_t>(std::clamp(10 * code, -9998, 9998));
}

uint32_t ColourNumber(CellColour colour)
{
    switch (colour) {
    case CellColour::White: return 0xFFFFFF;
    case CellColour::Grey: return 0xC0C0C0;
    case CellColour::Green: return 65280;
    case CellColour::Red: return 255;
    case CellColour::Cyan: return 16776960;
    case CellColour::Blue: return 16711680;
    case CellColour::Default: break;
    }
    return 0xC4C4C4;
}

std::string LegendWithValue(const std::string& caption, int value)
{
    const std::string v = std::to_string(value);
    std::string out;
    size_t from = 0;
    // Continues five characters on, the length of "Value", so inserted digits are not searched
    // again. A caption without the word comes back unchanged.
    for (size_t at; (at = caption.find("Value", from)) != std::string::npos; from = at + 5)
        out += caption.substr(from, at - from) + v;
    return out + caption.substr(from);
}

CellLook LookOf(TableKind kind, int code, const std::array<std::string, 4>& legends)
{
    CellLook k;
    k.index = code;
    if (code == kCodeAlways || code == kCodeNever) {
        // For hard doubling -32000 selects the green "Double Down", while for hit/stand the same
        // code selects the red "Stand", because the two searches compare their plays in opposite
        // order.
        const bool second = (code == kCodeAlways) == AlwaysIsSecondLegend(kind);
        k.colour = second ? CellColour::Red : CellColour::Green;
        k.legend = second ? legends[1] : legends[0];
    } else if (code >= -31999 && code <= -31001) {
        // Undoes the offset of IndexCode: -31495 + 31500 = 5.
        k.index = code + kReversedOffset;
        k.colour = CellColour::Blue;
        k.setsText = true;
        k.text = std::to_string(k.index);
        k.whiteText = true;
        k.legend = LegendWithValue(legends[3], k.index);
    } else {
        k.colour = CellColour::Cyan;
        k.setsText = true;
        k.text = std::to_string(code);
        k.legend = LegendWithValue(legends[2], code);
    }
    return k;
}

std::string CardText(int card)
{
    return card == 1 ? "A" : std::to_string(card);
}

std::string HandText(const std::array<int, 5>& cards)
{
    std::string s = cards[0] != 0 ? CardText(cards[0]) : "";
    // Zeros are skipped wherever they stand: 10, 2, 0, 1, 0 gives "10,2,A".
    for (size_t k = 1; k < cards.size(); ++k)
        if (cards[k] != 0)
            s += "," + CardText(cards[k]);
    return s;
}

} // namespace kel::ind
