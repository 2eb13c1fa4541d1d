// Index codes, cell looks, table layouts and pass restrictions of the index generator, on the
// worked cases of its tables.
#include <gtest/gtest.h>

#include "index/indexcodes.h"
#include "index/indexplan.h"

namespace kel::ind {
namespace {

struct CodeCase {
    const char* name;
    TableKind kind;
    int iIndex;
    float adVan;
    bool noCount;
    int irc;
    int player, dealer;
    int expected;
};

TEST(IndexCode, WorkedCases)
{
    const CodeCase cases[] = {
        {"plain index less the offset", kHardHS, 5, 0, false, 2, 16, 10, 3},
        {"37 with offset -2 is beyond the range", kHardHS, 37, 0, false, -2, 16, 10, kCodeAlways},
        {"-37 with offset 2 stays finite", kHardHS, -37, 0, false, 2, 16, 10, -39},
        {"edge -38 never shifted", kHardDD, -38, 0, false, 5, 11, 10, kCodeNever},
        {"edge 38 never shifted", kHardDD, 38, 0, false, -5, 11, 10, kCodeAlways},
        {"split 8,8 v ten, no index upward", kSplit, 38, 0, false, 0, 8, 10, kCodeNever},
        {"split 8,8 v ten, no index downward", kSplit, -38, 0, false, 0, 8, 10, kCodeAlways},
        {"split 8,8 v ten, less-than index", kSplit, 5, 0, false, 0, 8, 10, 5 - kReversedOffset},
        {"split 3,3 v 7, less-than index", kSplit, -2, 0, false, 1, 3, 7, -3 - kReversedOffset},
        {"split 8,8 v nine is ordinary", kSplit, 5, 0, false, 0, 8, 9, 5},
        {"surrender 17 v ace, less-than", kSurrender, 10, 0, false, 0, 17, 1, 10 - kReversedOffset},
        {"surrender 17 v ace, none", kSurrender, 38, 0, false, 0, 17, 1, kCodeAlways},
        {"no count, hit/stand tie", kHardHS, 3, 0, true, 0, 16, 10, kCodeAlways},
        {"no count, stand better", kSoftHS, 3, 0.5f, true, 0, 18, 9, kCodeNever},
        {"no count, surrender tie", kSurrender, 3, 0, true, 0, 15, 10, kCodeAlways},
        {"no count, double tie", kHardDD, 3, 0, true, 0, 11, 10, kCodeNever},
        {"no count, split worse", kSplit, 3, -0.1f, true, 0, 9, 7, kCodeAlways},
        // Insurance compares insuring first: a tie or a loss at count 0 means never insure.
        {"no count, insurance tie", kInsurance, 3, 0, true, 0, 0, 1, kCodeAlways},
        {"no count, insurance pays", kInsurance, 3, 0.2f, true, 0, 0, 1, kCodeNever},
        {"insurance never (engine 9999)", kInsurance, 9999, 0, false, 3, 0, 1, kCodeAlways},
        {"insurance edge not shifted into a count", kInsurance, 38, 0, false, 2, 0, 1, kCodeAlways},
        {"insurance index", kInsurance, 3, 0, false, -1, 0, 1, 4},
    };
    for (const CodeCase& c : cases) {
        const bool reversed = ReversedCell(c.kind, c.player, c.dealer);
        const bool swap = c.kind == kSplit && c.player == 8 && c.dealer == 10;
        EXPECT_EQ(IndexCode(c.kind, {c.iIndex, c.adVan}, c.noCount, c.irc, reversed, swap), c.expected) << c.name;
    }
}

TEST(IndexCode, InsuranceStoreValues)
{
    EXPECT_EQ(InsuranceStoreValue(kCodeAlways), 9999);  // never insure, as the loader reads it
    EXPECT_EQ(InsuranceStoreValue(kCodeNever), -9999);
    EXPECT_EQ(InsuranceStoreValue(3), 30);
    EXPECT_EQ(InsuranceStoreValue(-2), -20);
}

TEST(CellLook, ColoursLegendsAndTexts)
{
    const std::array<std::string, 4> hs{"Hit", "Stand", "Hit < Value", ""};
    const std::array<std::string, 4> dd{"Double Down", "No Double Down", "DD >= Value", ""};
    const std::array<std::string, 4> sp{"Split", "No Split", "Split >= Value", "Split < Value"};
    const std::array<std::string, 4> ins{"Insure", "Don't Insure", "Insure >= Value", ""};

    CellLook k = LookOf(kHardHS, kCodeAlways, hs);
    EXPECT_EQ(k.colour, CellColour::Green);
    EXPECT_EQ(k.legend, "Hit");
    EXPECT_FALSE(k.setsText);
    EXPECT_EQ(LookOf(kHardHS, kCodeNever, hs).legend, "Stand");
    EXPECT_EQ(LookOf(kHardDD, kCodeAlways, dd).colour, CellColour::Red);
    EXPECT_EQ(LookOf(kHardDD, kCodeNever, dd).legend, "Double Down");
    EXPECT_EQ(LookOf(kInsurance, kCodeAlways, ins).legend, "Don't Insure");
    EXPECT_EQ(LookOf(kInsurance, kCodeNever, ins).colour, CellColour::Green);

    k = LookOf(kSplit, 3 - kReversedOffset, sp);
    EXPECT_EQ(k.colour, CellColour::Blue);
    EXPECT_EQ(k.text, "3");
    EXPECT_TRUE(k.whiteText);
    EXPECT_EQ(k.legend, "Split < 3");
    EXPECT_EQ(k.index, 3);

    k = LookOf(kHardDD, -4, dd);
    EXPECT_EQ(k.colour, CellColour::Cyan);
    EXPECT_EQ(k.text, "-4");
    EXPECT_EQ(k.legend, "DD >= -4");
    EXPECT_EQ(LegendWithValue("Value to Value", 7), "7 to 7");
    EXPECT_EQ(ColourNumber(CellColour::Cyan), 16776960u);
    EXPECT_EQ(ColourNumber(CellColour::Blue), 16711680u);
}

TEST(TableLayout, RowsLabelsAndPlayerCodes)
{
    TableLayout t = LayoutOf(kHardHS, false);
    EXPECT_EQ(t.gridRows, 7);
    EXPECT_EQ(t.rows.front().label, "17");
    EXPECT_EQ(t.rows.back().player, 12);
    EXPECT_EQ(LayoutOf(kHardHS, true).rows.front().label, "21");

    t = LayoutOf(kSoftHS, true);
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(t.rows[0].label, "A8");
    EXPECT_EQ(t.rows[1].player, 18);
    EXPECT_EQ(StoreRow(kSoftHS, 1), 3);
    EXPECT_EQ(StoreRow(kHardDD, 1), 1);

    t = LayoutOf(kSurrender, false);
    EXPECT_EQ(t.firstCol, 6);
    ASSERT_EQ(t.rows.size(), 8u);
    EXPECT_EQ(t.rows[6].gridRow, 8);
    EXPECT_EQ(t.rows[6].label, "8,8");
    EXPECT_EQ(t.rows[6].player, 10);
    EXPECT_EQ(t.rows[7].pairCard, 7);
    EXPECT_EQ(LayoutOf(kSurrender, true).firstCol, 1);

    t = LayoutOf(kSoftDD, true);
    EXPECT_EQ(t.rows[0].label, "AT");
    EXPECT_FALSE(t.rows[0].generated);
    EXPECT_EQ(t.rows[1].label, "A9");
    EXPECT_EQ(t.rows[1].player, 10);
    EXPECT_EQ(LayoutOf(kSoftDD, false).rows.back().label, "A2");

    t = LayoutOf(kSplit, false);
    EXPECT_EQ(t.rows[0].player, 1);
    EXPECT_EQ(t.rows[1].player, 10);
    EXPECT_EQ(t.rows[9].label, "2,2");
    EXPECT_EQ(t.rows[9].player, 2);

    EXPECT_EQ(DealerCode(1, false), 2);
    EXPECT_EQ(DealerCode(9, false), 10);
    EXPECT_EQ(DealerCode(10, false), 1);
    EXPECT_EQ(DealerCode(23, true), 26);
    const auto h = DealerHeaders(false);
    EXPECT_EQ(h[9], "X");
    EXPECT_EQ(h[10], "A");
    EXPECT_EQ(DealerHeaders(true)[18], "AA");
}

TEST(TableLayout, SelectionMask)
{
    SimParamRecord p;
    p.setIndexSelection(static_cast<size_t>(kSplit + 7 * 3 + 70 * 8), 1);       // 8,8 against a ten
    p.setIndexSelectionHC(static_cast<size_t>(kHardHS + 7 * 0 + 70 * 22), 1);   // 21 against A,6
    EXPECT_TRUE(CellChosen(p, kSplit, 4, 9, false));
    EXPECT_FALSE(CellChosen(p, kSplit, 4, 9, true));
    EXPECT_FALSE(CellChosen(p, kSplit, 4, 10, false));
    EXPECT_TRUE(CellChosen(p, kHardHS, 1, 23, true));
}

TEST(PassRestriction, WhichCellsRunAgain)
{
    const PassFlags base, h17{true, false, false}, das{false, true, false}, nh{false, false, true};
    EXPECT_TRUE(CellInPass(kSoftHS, base, 18, 9));
    EXPECT_FALSE(TableInPass(kSoftHS, h17));
    EXPECT_FALSE(TableInPass(kSurrender, das));
    EXPECT_TRUE(CellInPass(kHardHS, h17, 16, 6));
    EXPECT_TRUE(CellInPass(kHardHS, h17, 12, 1));
    EXPECT_FALSE(CellInPass(kHardHS, h17, 16, 10));
    EXPECT_FALSE(CellInPass(kHardHS, das, 16, 6));
    EXPECT_TRUE(CellInPass(kHardDD, h17, 11, 1));
    EXPECT_FALSE(CellInPass(kHardDD, h17, 10, 1));
    EXPECT_FALSE(CellInPass(kHardDD, das, 11, 1));
    EXPECT_TRUE(CellInPass(kHardDD, nh, 10, 10));
    EXPECT_FALSE(CellInPass(kHardDD, nh, 9, 10));
    EXPECT_TRUE(CellInPass(kSplit, das, 2, 4));
    EXPECT_TRUE(CellInPass(kSplit, h17, 9, 1));
    EXPECT_FALSE(CellInPass(kSplit, h17, 8, 10));
    EXPECT_TRUE(CellInPass(kSplit, nh, 8, 10));
    EXPECT_TRUE(CellInPass(kSplit, nh, 1, 10));
    EXPECT_FALSE(CellInPass(kSplit, nh, 9, 10));
}

TEST(CompDepText, HandsAndCards)
{
    EXPECT_EQ(HandText({10, 2, 4, 0, 0}), "10,2,4");
    EXPECT_EQ(HandText({0, 5, 0, 0, 0}), ",5");
    EXPECT_EQ(HandText({1, 7, 0, 0, 1}), "A,7,A");
    EXPECT_TRUE(ReversedCompDepCell(kSplit, 9, 8));
    EXPECT_FALSE(ReversedCompDepCell(kSplit, 9, 7));
    EXPECT_FALSE(ReversedCompDepCell(kHardHS, 10, 8));
}

} // namespace
} // namespace kel::ind
