// The reference-book table built by the book command on the ramp game: the calls it makes, the
// rows it records against the same calculations run by hand, the folded bet lists, the layout by
// deck count, two-hand play refused, and frozen custom bets recorded once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/format.h"
#include "base/vbnum.h"
#include "fixture.h"
#include "vantor/referencebook.h"
#include "vantor/summary.h"

namespace kel {
namespace {

constexpr int kSix = 1, kDouble = 3, kSingle = 4;  // deck choices

VantorViewState BookView(const VantorGame& g, int deckChoice)
{
    VantorViewState s = test::SixDeckView(g);
    WriteVantorGridHeads(s);
    s.deckChoice = deckChoice;
    s.deckCount = deckChoice == kSingle ? 1 : deckChoice == kDouble ? 2 : 6;
    s.XP(vantorxp::BankrollIndex) = {413, 0, 32000};
    return s;
}

struct Built {
    VantorViewState view;
    VantorBookRun run;
    std::vector<int> spreads;  // XP(7) each time the spread spinner changed
    int shown = 0;
};

Built Build(const VantorGame& g, int deckChoice, bool freeze = false)
{
    Built b{BookView(g, deckChoice), {}, {}, 0};
    VantorViewState& s = b.view;
    s.freeze = freeze;
    VantorBookHooks hooks;
    // The handler sees the spinner's new value; the spread of the calculation is the book's to set.
    hooks.spreadChanged = [&](VantorViewState& v) { b.spreads.push_back(static_cast<int>(v.XP(vantorxp::Spread).value)); };
    hooks.show = [&](const TableModel& t) {
        ++b.shown;
        EXPECT_EQ(t, s.book.table);
    };
    // The custom-bet edit handler, as the viewer runs it for frozen bets: the calculation once
    // more for the custom bets.
    hooks.docalc.customBetEdit = [&] {
        s.custEdited = true;
        const VantorDepthSums sums =
            DepthSums(g, VantorEntryRow(g, s.backCounting, static_cast<int>(s.XP(vantorxp::Entry).value)));
        Docalc(s, g, sums);
        s.custEdited = false;
    };
    b.run = BuildReferenceBook(s, g, hooks);
    return b;
}

std::vector<std::string> Split(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            return parts;
        start = comma + 1;
    }
}

TEST(VantorReferenceBook, SixDecksAgainstTheCalculationsByHand)
{
    const auto g = test::RampGame();
    const Built b = Build(*g, kSix);
    ASSERT_TRUE(b.run.built);
    EXPECT_EQ(b.shown, 1);
    // 6 play-all calls; per back-counting block 3 trials and a call at each bankroll.
    EXPECT_EQ(b.run.calls, 30);
    EXPECT_EQ(b.run.trials, 18);
    EXPECT_EQ(b.spreads, (std::vector<int>{8, 8, 12, 12, 16, 16, 2, 2, 3, 3, 4, 4}));
    const VantorViewState& s = b.view;
    EXPECT_FALSE(s.book.building);
    EXPECT_EQ(s.XP(vantorxp::BankrollIndex).value, 413);  // given back
    EXPECT_TRUE(s.calcOn);

    // The play-all blocks by hand, in the book's order: each at its own spread, "Rational Bets"
    // at 10,000 (recorded from its second pass), then "Only Min Chip Size" at 1,000,000.
    VantorViewState h = BookView(*g, kSix);
    h.XP(vantorxp::Entry).value = h.XP(vantorxp::Entry).min + 2;
    auto calc = [&](VantorSimplify simplify, int bankIndex) {
        h.simplify = simplify;
        h.XP(vantorxp::BankrollIndex).value = bankIndex;
        h.bankroll = VantorBankrollOfIndex(bankIndex);
        ASSERT_TRUE(Docalc(h, *g, DepthSums(*g, 0)).completed);
    };
    const TableModel& t = s.book.table;
    auto expectRow = [&](int row, bool optimal, int slot) {
        SCOPED_TRACE(row);
        const std::string bank = Format(VantorShownValue(h.qvKellyBank, "#,###,##0"), "##,###,###");
        EXPECT_EQ(t.text(row, 12), bank);
        const std::string ror = h.gb.text(2, 7);
        EXPECT_EQ(t.text(row, 18), ror.substr(0, ror.size() - 1));
        EXPECT_EQ(t.text(row, 19), Format(VantorShownValue(*h.optFigures.n0, "#,###,##0"), "##,###,###"));
        EXPECT_EQ(t.text(row, 20), h.gb.text(2, 8));
        EXPECT_EQ(t.text(row, 21), h.gb.text(2, 9));
        // Money per 100 hands: for a bankroll of 10,000 on the optimal row.
        const double perHour = Val(h.gb.text(2, 4).substr(1));
        EXPECT_NEAR(Val(t.text(row, 16)), optimal ? perHour / 100 : perHour, 0.006);
        for (int i = 3; i <= 15; ++i) {
            const std::string bet = h.ga.text(i - 1, 6);
            const std::vector<std::string> listed = Split(t.text(i, optimal ? 5 : 6));
            // A practical list of three equal bets shows one.
            const std::string shown = listed.size() == 3 ? listed[static_cast<size_t>(slot)] : listed[0];
            EXPECT_EQ(shown, optimal ? Format(Val(bet) / 100, "####0") : bet) << i;
        }
    };
    std::vector<std::string> di, bank;
    const int spreads[] = {8, 12, 16};
    for (int slot = 0; slot < 3; ++slot) {
        h.spreadMax = spreads[slot];
        calc(VantorSimplify::RationalBets, kBookPracticalBankIndex);
        EXPECT_EQ(h.passCode, 2);
        expectRow(4 + 2 * slot, false, slot);
        calc(VantorSimplify::MinChipOnly, kBookOptimalBankIndex);
        expectRow(3 + 2 * slot, true, slot);
        di.push_back(t.text(3 + 2 * slot, 20));
        bank.push_back(t.text(3 + 2 * slot, 12));
    }
    // A wider spread earns more: every block has figures of its own.
    EXPECT_LT(Val(di[0]), Val(di[1]));
    EXPECT_LT(Val(di[1]), Val(di[2]));
    EXPECT_NE(bank[0], bank[2]);
    // So do the back-counting blocks at spreads 2, 3 and 4.
    EXPECT_LT(Val(t.text(9, 20)), Val(t.text(11, 20)));
    EXPECT_LT(Val(t.text(11, 20)), Val(t.text(13, 20)));

    // Layout: 22 columns, 18 rows, hidden rows 0 and 17 and columns 3, 9, 10 and 15.
    EXPECT_EQ(t.cols(), 22);
    EXPECT_EQ(t.rows(), 18);
    EXPECT_EQ(t.rowHeight(0), 0);
    EXPECT_EQ(t.rowHeight(17), 0);
    for (int col = 0; col < t.cols(); ++col)
        EXPECT_EQ(t.colHidden(col), col == 3 || col == 9 || col == 10 || col == 15) << col;
    EXPECT_EQ(t.text(0, 0), "4.5/6 S17 DAS");
    EXPECT_EQ(t.text(1, 12), "Kelly\rBank");
    EXPECT_EQ(t.text(2, 17), "SD/100");
    const std::string labels[] = {"PA Opt. (1-8)",  "PA Pract. (1-8)", "PA Opt. (1-12)", "PA Pract. (1-12)",
                                  "PA Opt. (1-16)", "PA Pract. (1-16)", "BC Opt. (1-2)", "BC Pract. (1-2)",
                                  "BC Opt. (1-3)",  "BC Pract. (1-3)",  "BC Opt. (1-4)", "BC Pract. (1-4)"};
    for (int row = 3; row <= 14; ++row)
        EXPECT_EQ(t.text(row, 11), labels[row - 3]);
    // "Back-Count " and the played shares of the three entry candidates.
    const std::string head = t.text(1, 7);
    ASSERT_EQ(head.rfind("Back-Count ", 0), 0u) << head;
    EXPECT_EQ(head, "Back-Count " + Format(s.entryPlayedPct[5], "##0") + "% " + Format(s.entryPlayedPct[6], "##0") +
                        "% " + Format(s.entryPlayedPct[7], "##0") + "%");
    EXPECT_EQ(t.text(1, 8), head);
    EXPECT_GT(s.entryPlayedPct[5], s.entryPlayedPct[6]);
    EXPECT_GT(s.entryPlayedPct[6], s.entryPlayedPct[7]);

    // Every bet list holds three spreads; a practical list of equal bets shows one, an optimal
    // list of zeros shows "0", and the counts below the back-counting entry bet 0.
    for (int i = 3; i <= 16; ++i)
        for (int col = 5; col <= 8; ++col) {
            const std::vector<std::string> parts = Split(t.text(i, col));
            const bool practical = col % 2 == 0;
            if (parts.size() == 1) {
                EXPECT_TRUE(practical || parts[0] == "0") << i << "," << col << " " << t.text(i, col);
            } else {
                EXPECT_EQ(parts.size(), 3u) << i << "," << col << " " << t.text(i, col);
            }
            if (practical && parts.size() == 3) {
                EXPECT_FALSE(parts[0] == parts[1] && parts[1] == parts[2]) << t.text(i, col);
            }
        }
    EXPECT_EQ(t.text(3, 7), "0");  // -1 and below: never played when back-counting
    EXPECT_EQ(t.text(3, 8), "0");
}

TEST(VantorReferenceBook, LayoutByDeckCount)
{
    const auto g = test::RampGame();
    struct Case {
        const char* what;
        int deckChoice;
        int calls;
        std::vector<int> spreads;
        const char* firstLabel;
        const char* lastPlayAllLabel;
    };
    const Case cases[] = {
        {"one deck: play-all only", kSingle, 6, {2, 2, 3, 3, 4, 4}, "PA Opt. (1-2)", "PA Pract. (1-4)"},
        {"two decks", kDouble, 30, {4, 4, 6, 6, 8, 8, 2, 2, 3, 3, 4, 4}, "PA Opt. (1-4)", "PA Pract. (1-8)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Built b = Build(*g, c.deckChoice);
        ASSERT_TRUE(b.run.built);
        EXPECT_EQ(b.shown, 1);
        EXPECT_EQ(b.run.calls, c.calls);
        EXPECT_EQ(b.spreads, c.spreads);
        const TableModel& t = b.view.book.table;
        EXPECT_EQ(t.text(3, 11), c.firstLabel);
        EXPECT_EQ(t.text(8, 11), c.lastPlayAllLabel);
        EXPECT_EQ(t.text(3, 10), "1-8");  // the hidden spread column keeps the eight-deck spreads
        EXPECT_EQ(t.text(8, 10), "1-16");
        EXPECT_EQ(t.text(9, 11), "BC Opt. (1-2)");
        if (c.deckChoice == kSingle) {
            EXPECT_EQ(t.text(1, 7), "Back-Counting");
            for (int i = 3; i <= 16; ++i) {
                EXPECT_EQ(t.text(i, 7), "") << i;
                EXPECT_EQ(t.text(i, 8), "") << i;
            }
            for (int row = 9; row <= 14; ++row)
                EXPECT_EQ(t.text(row, 12), "") << row;
            // Spreads of 2 lose in this game: the money per 100 hands of the optimal row stays
            // negative after the division by 100.
            EXPECT_LT(Val(t.text(3, 16)), 0) << t.text(3, 16);
            EXPECT_EQ(t.text(3, 16)[0], '-');
        } else {
            EXPECT_NE(t.text(9, 12), "");
        }
    }
}

// The build sets spread, back-counting, entry, options and bankroll for its blocks; afterwards the
// controls are as the user left them.
TEST(VantorReferenceBook, TheControlsComeBackAfterTheBuild)
{
    const auto g = test::RampGame();
    VantorViewState s = BookView(*g, kSix);
    s.backCounting = true;
    s.XP(vantorxp::Spread) = {5, 1, 100};
    s.spreadMax = 5;
    s.XP(vantorxp::Entry).value = 4;
    s.simplify = VantorSimplify::MinBetMultiples;
    s.bankroll = 12345;
    s.custBets[5] = 70;
    const VantorViewState before = s;
    int shown = 0;
    VantorBookHooks hooks;
    hooks.spreadChanged = [](VantorViewState& v) { v.custBets[5] = 10 * static_cast<int>(v.XP(vantorxp::Spread).value); };
    hooks.show = [&](const TableModel&) { ++shown; };
    ASSERT_TRUE(BuildReferenceBook(s, *g, hooks).built);
    EXPECT_EQ(shown, 1);
    for (size_t i = 0; i < s.xp.size(); ++i) {
        EXPECT_EQ(s.xp[i].value, before.xp[i].value) << "XP(" << i << ")";
        EXPECT_EQ(s.xp[i].min, before.xp[i].min) << "XP(" << i << ")";
        EXPECT_EQ(s.xp[i].max, before.xp[i].max) << "XP(" << i << ")";
    }
    EXPECT_TRUE(s.backCounting);
    EXPECT_EQ(s.spreadMax, 5);
    EXPECT_EQ(s.simplify, VantorSimplify::MinBetMultiples);
    EXPECT_EQ(s.bankroll, 12345);
    EXPECT_EQ(s.custBets, before.custBets);
    EXPECT_FALSE(s.book.building);
}

TEST(VantorReferenceBook, TwoHandPlayIsRefused)
{
    const auto g = test::RampGame();
    VantorViewState s = BookView(*g, kSix);
    s.twoHands = true;
    s.hiddenCalcOff = false;
    int shown = 0;
    VantorBookHooks hooks;
    hooks.show = [&](const TableModel&) { ++shown; };
    const VantorBookRun run = BuildReferenceBook(s, *g, hooks);
    EXPECT_FALSE(run.built);
    EXPECT_EQ(run.message, "Vantor function is not available for two hand play.");
    EXPECT_EQ(run.calls, 0);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(s.XP(vantorxp::BankrollIndex).value, 413);
    EXPECT_FALSE(s.book.building);
}

// With frozen custom bets every call runs the calculation once more for the custom bets inside
// it; the book records each block once, from the call itself: every bet list still holds the
// three spreads, and the first call, which starts from the same state with or without the
// freeze, gives the same row. (The unit each call leaves for the next one differs with the
// freeze, so later rows may differ a little.)
TEST(VantorReferenceBook, FrozenCustomBetsAreRecordedOnce)
{
    const auto g = test::RampGame();
    const Built plain = Build(*g, kSix);
    const Built frozen = Build(*g, kSix, true);
    ASSERT_TRUE(frozen.run.built);
    EXPECT_EQ(frozen.shown, 1);
    EXPECT_EQ(frozen.run.calls, plain.run.calls);
    const TableModel& t = frozen.view.book.table;
    const TableModel& p = plain.view.book.table;
    for (int i = 3; i <= 16; ++i)
        for (int col = 5; col <= 8; ++col) {
            const size_t values = Split(t.text(i, col)).size();
            EXPECT_TRUE(values == 1 || values == 3) << i << "," << col << " " << t.text(i, col);
        }
    for (int col = 0; col < t.cols(); ++col)
        EXPECT_EQ(t.text(4, col), p.text(4, col)) << col;
    // The custom bets stay frozen: the custom column keeps what the user entered (nothing here),
    // where without the freeze it follows the optimal bets.
    EXPECT_EQ(frozen.view.gcb.text(15, 0), "");
    EXPECT_NE(plain.view.gcb.text(15, 0), "");
}

// Outside a build the step writes nothing.
TEST(VantorReferenceBook, NothingOutsideABuild)
{
    const auto g = test::RampGame();
    const test::CalcRun run = test::RunDocalc(*g, [](VantorViewState& s) {
        s.XP(vantorxp::BankrollIndex).value = kBookOptimalBankIndex;
        s.bankroll = 1000000;
    });
    ASSERT_TRUE(run.outcome.completed);
    EXPECT_FALSE(run.view.book.finished);
    EXPECT_EQ(run.view.book.table.rows(), 0);
}

} // namespace
} // namespace kel
