/*
 * Checks the texts of two tables keyed by decks, the true-count table and the big-player table,
 * and stores them in the simulation record; it also derives the card and deck ranges shown beside
 * the Set Decks column. Both savers run cell checks first, then the check on the decks column, and
 * write to the record only once nothing has failed. A failure comes back as a code with a row
 * counted from 1 and a column, so the caller can point at the cell.
 */
#include "setup/customtables.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "base/boxnumber.h"
#include "base/format.h"
#include "base/vbnum.h"

namespace kel::custom {

namespace {

// Seven seats lie side by side within a row, so row 2, seat 3 is element 17. The seat must be 0 to
// 6, or it would spill into another row.
size_t At(int row, int seat) { return static_cast<size_t>(7 * row + seat); }

std::optional<double> Number(const std::string& text)
{
    if (!IsBoxNumeric(text))
        return std::nullopt;
    return BoxVal(text);
}

// A Set Decks text that gives card numbers: a number of decks a table can hold.
std::optional<double> Decks(const std::string& text)
{
    const std::optional<double> d = Number(text);
    if (!d || !SetDecksFit(*d))
        return std::nullopt;
    return d;
}

std::string Whole(double v) { return std::to_string(static_cast<long long>(v)); }

// A number of decks as the Deck Range shows it. A whole number keeps its decimal point ("8."), but
// not a decimal comma, which would read as the end of a list ("6,02-8", not "6,02-8,").
std::string DecksText(double decks, const char* pattern)
{
    std::string t = Format(decks, pattern);
    const std::string& sign = CurrentFormatLocale().decimalPoint;
    if (sign != "." && t.size() > sign.size() && t.compare(t.size() - sign.size(), sign.size(), sign) == 0)
        t.resize(t.size() - sign.size());
    return t;
}

// Step 1 of both checks for one cell: empty, then not a number, then too large for a Single.
std::optional<CheckFailure> CellCheck(const std::string& text, int row, int col)
{
    if (text.empty())
        return CheckFailure{kEmptyCell, row, col};
    const std::optional<double> v = Number(text);
    if (!v)
        return CheckFailure{kNonNumeric, row, col};
    // Later steps cast these values to float, so anything beyond the range of a float has to be
    // stopped here.
    if (std::fabs(*v) > FLT_MAX)
        return CheckFailure{kTooLarge, row, col};
    return std::nullopt;
}

// Step 2 of both checks: every Set Decks within (0, 8] and lower than the row above.
template <typename Row>
std::optional<CheckFailure> DecksCheck(const std::vector<Row>& rows)
{
    // Starting above the limit of 8 means the first row can never fail the comparison with a row
    // above it.
    float last = 100;
    for (size_t i = 0; i < rows.size(); ++i) {
        // The comparison uses floats because floats are what gets stored: "5.00000001" above "5"
        // is refused, as both become the same Single. BoxVal needs no test of its own here, since
        // CellCheck has already passed the text.
        const float d = static_cast<float>(BoxVal(rows[i].setDecks));
        const int row = static_cast<int>(i) + 1;
        if (!SetDecksFit(d))
            return CheckFailure{kDecksRange, row, 0};
        if (d >= last)
            return CheckFailure{kDecksDecrease, row, 0};
        last = d;
    }
    return std::nullopt;
}

} // namespace

std::string CellText(float v) { return BoxText(SingleText(v)); }

bool SetDecksFit(double decks) { return decks > 0 && decks <= 8; }

bool SetDecksOutOfRange(const std::string& text)
{
    const std::optional<double> d = Number(text);
    // Text that is not a number gives false, so it is not mistaken for a number outside the range.
    return d && !SetDecksFit(*d);
}

std::vector<DerivedRow> DoStuff(const std::vector<std::string>& setDecks)
{
    std::vector<DerivedRow> out(setDecks.size());
    // Each row but the last reaches down to the row below it, so it needs both numbers, the lower
    // one strictly smaller. Otherwise its ranges stay blank.
    for (size_t i = 0; i + 1 < setDecks.size(); ++i) {
        const std::optional<double> d = Decks(setDecks[i]);
        const std::optional<double> n = Decks(setDecks[i + 1]);
        if (!d || !n || !(*n < *d))
            continue;
        // With 8 decks above 6, the first row gives 312-416 cards and 6.02-8. decks. The next
        // row's upper end is Fix(6 * 52 - 1) = 311, one card below this low end, so neighbouring
        // rows neither overlap nor leave a gap. The first row's upper end omits the - 1 so that it
        // includes the full 416 cards.
        const double low = Fix(*n * 52 - 1) + 1;
        const double high = i == 0 ? Fix(*d * 52) : Fix(*d * 52 - 1);
        out[i].cardRange = Whole(low) + "-" + Whole(high);
        out[i].deckRange = DecksText((*n * 52 + 1) / 52, "0.##") + "-" + DecksText(*d, "0.###");
    }
    // The last row has no row below it and runs down to 0; it depends on its own text alone.
    if (!setDecks.empty())
        if (const std::optional<double> d = Decks(setDecks.back())) {
            out.back().cardRange = "0-" + Whole(Fix(*d * 52 - 1));
            out.back().deckRange = "0-" + DecksText(*d, "0.###");
        }
    return out;
}

std::optional<CheckFailure> ChkSaveTrueCount(const std::vector<TrueCountRow>& rows, bool divide, int seat,
                                             SimParamRecord& param)
{
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        if (auto f = CellCheck(rows[i].setDecks, row, 0))
            return f;
        if (auto f = CellCheck(rows[i].factor, row, 3))
            return f;
    }
    if (auto f = DecksCheck(rows))
        return f;
    // Tested as a float, so a tiny factor that would be stored as 0 is refused too. When the
    // factor is not a divisor, zero is allowed.
    if (divide)
        for (size_t i = 0; i < rows.size(); ++i)
            if (static_cast<float>(BoxVal(rows[i].factor)) == 0)
                return CheckFailure{kZeroDivisor, static_cast<int>(i) + 1, 3};

    // A seat outside 0 to 6 is moved to the nearest end, so 9 writes to seat 6.
    const int s = std::clamp(seat, 0, 6);
    param.setCustomTCRows(static_cast<size_t>(s), static_cast<int16_t>(rows.size()));
    param.setCustomTCMode(static_cast<size_t>(s), divide ? 1 : 0);
    for (size_t i = 0; i < rows.size() && i < static_cast<size_t>(kMaxRows); ++i) {
        const int r = static_cast<int>(i);
        param.setCustomTCDecks(At(r, s), static_cast<float>(BoxVal(rows[i].setDecks)));
        param.setCustomTCFactor(At(r, s), static_cast<float>(BoxVal(rows[i].factor)));
    }
    return std::nullopt;
}

std::optional<CheckFailure> ChkSaveBigPlayer(std::vector<BigPlayerRow>& rows, SimParamRecord& param)
{
    // The converted counts wait here until the decks check has passed, which keeps the record
    // unchanged on failure.
    std::vector<int16_t> count1(rows.size()), count2(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        if (auto f = CellCheck(rows[i].setDecks, row, 0))
            return f;
        const std::pair<std::string*, int16_t*> counts[] = {{&rows[i].count1, &count1[i]}, {&rows[i].count2, &count2[i]}};
        int col = 3;
        // Each count text is replaced by its converted whole number as soon as it passes. Those
        // edits to rows remain even when a later cell or the decks check fails.
        for (auto [text, stored] : counts) {
            if (auto f = CellCheck(*text, row, col))
                return f;
            // A value can pass CellCheck as a Single and still not fit a 16-bit count, as 40000
            // does; that gets its own failure code.
            const std::optional<int16_t> v = CInt(BoxVal(*text));
            if (!v)
                return CheckFailure{kCountRange, row, col};
            *text = std::to_string(*v);
            *stored = *v;
            ++col;
        }
    }
    if (auto f = DecksCheck(rows))
        return f;

    param.setBigPlayerRows(static_cast<int16_t>(rows.size()));
    for (size_t i = 0; i < rows.size() && i < static_cast<size_t>(kMaxRows); ++i) {
        param.setBigPlayerDecks(i, static_cast<float>(BoxVal(rows[i].setDecks)));
        param.setBigPlayerCol3(i, count1[i]);
        param.setBigPlayerCol4(i, count2[i]);
    }
    return std::nullopt;
}

} // namespace kel::custom
