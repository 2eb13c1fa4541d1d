// The strategy table window's index tables: drawing codes into cells and colours, the edit box's
// commit, the palette and the action menu, the legend and the composition-dependent marks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "strategy/play/indextables.h"

namespace kel::play {
namespace {

std::array<std::string, 60> Names()
{
    std::array<std::string, 60> n;
    for (auto& s : n)
        s = std::string(53, ' ');
    auto set = [&n](int code, const std::string& text) { n[static_cast<size_t>(code - 1001)] = text + std::string(53 - text.size(), ' '); };
    set(1010, "*J - Pivot");
    set(1017, "*VR - 21 + 3 * remaining decks");
    set(1040, "*KC - Key Count");
    set(1041, "*SC - Starting Count");
    set(1043, "*G1 - Group I");
    set(1045, "*G3 - Group III");
    return n;
}

class IndexTableTest : public ::testing::Test {
protected:
    IndexTableForm& Form(bool edit, int kind, int16_t upper = 99, int16_t lower = -99)
    {
        IndexTableHooks h;
        h.message = [this](const std::string& t) { messages.push_back(t); };
        h.popupMenu = [this](const std::vector<std::string>& items) { menus.push_back(items); };
        form = std::make_unique<IndexTableForm>(tables, strategy, names, edit, false, upper, lower, h);
        form->kind = kind;
        form->ShowIndexTable();
        return *form;
    }
    WorkingTables tables;
    StrategyRecord strategy;
    std::array<std::string, 60> names = Names();
    std::unique_ptr<IndexTableForm> form;
    std::vector<std::string> messages;
    std::vector<std::vector<std::string>> menus;
};

TEST(CommitCellEditTest, TypedTextBecomesTheStoredValue)
{
    struct Case {
        const char* text;
        int16_t offset;
        int want;
    } cases[] = {
        {"12.5", 0, 12}, {"13.5", 0, 14}, {"-2.5", 0, -2}, {" 7 ", 0, 7}, {"", 0, 0}, {"abc", 0, 0}, {"3x", 0, 0},
        {"400", 0, 300}, {"-1000", 0, -300}, {"1e400", 0, 300}, {"99999999999999999999", 0, 300},
        {"1040", 0, 1040}, {"1041", 0, 1041}, {"1010", 0, 1010}, {"1043", 0, 300},
        // Under "Split < Value" the special codes are plain values and limited like any other.
        {"2", -31500, 2}, {"1040", -31500, 300}, {"-1010", -31500, -300},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommittedValue(c.text, c.offset), c.want) << '"' << c.text << "\" offset " << c.offset;
}

TEST_F(IndexTableTest, CellsOfEachKindOfCode)
{
    const int hs = kHardStand;
    tables.at(hs, 0, 0) = 32000;   // hit
    tables.at(hs, 0, 1) = -32000;  // stand
    tables.at(hs, 1, 8) = 4;
    tables.at(hs, 1, 9) = 15;      // beyond the range of 10
    tables.at(hs, 2, 9) = -15;
    tables.at(hs, 3, 0) = 1004;    // a special code shown as "hit"
    tables.at(hs, 4, 0) = 1040;
    tables.at(hs, 4, 1) = 1043;
    tables.at(hs, 4, 2) = 1043;
    IndexTableForm& f = Form(false, kTabHardHit, 10, -10);
    EXPECT_EQ(f.grid[1][1].back, CellColour::Green);
    EXPECT_EQ(f.grid[1][1].text, "");
    EXPECT_EQ(f.grid[1][2].back, CellColour::Red);
    EXPECT_EQ(f.grid[2][9].text, "4");
    EXPECT_EQ(f.grid[2][9].back, CellColour::Cyan);
    EXPECT_EQ(f.grid[2][10].text, "10");
    EXPECT_EQ(f.grid[3][10].text, "-10");
    EXPECT_EQ(f.grid[4][1].back, CellColour::Green);
    EXPECT_EQ(f.grid[4][1].text, "");
    EXPECT_EQ(f.grid[5][1].text, "KC");
    EXPECT_EQ(f.grid[5][2].text, "G1");
    EXPECT_EQ(f.legend, (std::vector<std::string>{names[39].substr(1), names[42].substr(1)}));
    EXPECT_EQ(f.RowLabels()[7], "2-10");
    EXPECT_EQ(f.grid[9][1].back, CellColour::Grey);

    // Double tables colour the other way round; split shows reversed indexes on blue.
    tables.at(kSplit, 1, 4) = 2 - 31500;
    tables.at(kSplit, 2, 4) = -32000;
    IndexTableForm& s = Form(false, kTabSplit);
    EXPECT_EQ(s.grid[2][5].text, "2");
    EXPECT_EQ(s.grid[2][5].back, CellColour::Blue);
    EXPECT_TRUE(s.grid[2][5].whiteText);
    EXPECT_EQ(s.grid[3][5].back, CellColour::Green);
    // Surrender: grid row 7 has no hand.
    IndexTableForm& r = Form(false, kTabSurrender);
    EXPECT_EQ(r.grid[7][3].back, CellColour::Grey);
    EXPECT_NE(r.grid[8][3].back, CellColour::Grey);
}

TEST_F(IndexTableTest, ViewModeRefusesEveryEdit)
{
    IndexTableForm& f = Form(false, kTabHardHit);
    const WorkingTables before = tables;
    f.G1_MouseDown(2, 3, 1);
    f.G1_MouseDown(2, 3, 2);
    EXPECT_EQ(messages, (std::vector<std::string>{kViewOnly, kViewOnly}));
    EXPECT_TRUE(menus.empty());
    EXPECT_EQ(tables, before);
}

TEST_F(IndexTableTest, PaletteMenuAndEditBoxWriteTheWorkingTable)
{
    IndexTableForm& f = Form(true, kTabSurrender);
    EXPECT_EQ(f.current.offset, 32000); // "Play", the first action
    f.BoxT_Click(5);                    // "Surrender"
    f.G1_MouseDown(2, 9, 1);            // 16 against a ten
    EXPECT_EQ(tables.at(kSurrender, 1, 8), -32000);
    EXPECT_EQ(f.grid[2][9].back, CellColour::Red);
    f.G1_MouseDown(7, 9, 1);            // the row without a hand
    EXPECT_EQ(tables.at(kSurrender, 6, 8), 0);

    f.BoxT_Click(0);                    // "Surrender < Value"
    f.G1_MouseDown(3, 10, 1);
    ASSERT_TRUE(f.boxOpen);
    f.boxText = "2";
    f.G1_MouseDown(4, 10, 1);           // the next click commits the open box first
    EXPECT_EQ(tables.at(kSurrender, 2, 9), 2 - 31500);
    EXPECT_EQ(f.grid[3][10].text, "2");
    EXPECT_TRUE(f.boxOpen);
    f.boxText = "*";                    // blocks the commit
    f.CommitCellEdit();
    EXPECT_TRUE(f.boxOpen);
    f.boxText = "1040";
    f.CommitCellEdit();
    EXPECT_EQ(tables.at(kSurrender, 3, 9), 300 - 31500);

    f.BoxT_Click(6);
    f.G1_MouseDown(1, 1, 2);            // the menu: this table's actions
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0], (std::vector<std::string>{"Play", "Surrender", "Surrender >= Value", "Surrender < Value"}));
    f.BBar_Click("Group III", 1045);
    EXPECT_EQ(tables.at(kSurrender, 0, 0), 1045);
    EXPECT_EQ(f.grid[1][1].text, "G3");
    EXPECT_FALSE(f.boxOpen);
    EXPECT_EQ(f.current.offset, 0);     // value entry stays the current action
    f.BBar_Click("Stand", 2);           // not an action of this table: value entry
    EXPECT_TRUE(f.boxOpen);
    f.boxText = "-3";
    f.CommitCellEdit();
    EXPECT_EQ(tables.at(kSurrender, 0, 0), -3);
    EXPECT_EQ(f.legend.size(), 0u);
}

TEST_F(IndexTableTest, OverlaySetsOfferNoChange)
{
    tables.at(kHardStand, 0, 0) = -32222;
    IndexTableForm& view = Form(false, kTabHardHit);
    EXPECT_EQ(view.grid[1][1].back, CellColour::Cyan);
    form->set = 4;
    form->edit = true;
    form->ShowIndexTable();
    EXPECT_EQ(form->grid[1][1].back, CellColour::Black);
    form->BoxT_Click(0);
    form->G1_MouseDown(2, 2, 1);
    EXPECT_EQ(tables.at(kHardStand, 1, 1), -32222);
}

TEST_F(IndexTableTest, CompositionDependentMarksAndUnnamedCodes)
{
    // Hard hit/stand: 10 and 6 against a ten is grid row 2, column 9; hard double 6 and 4
    // against an ace is grid row 2, column 10.
    strategy.setCDCount(0, 2);
    strategy.setCDUpCard(0, 0, 10);
    strategy.setCDCards(0, 0, 0, 10);
    strategy.setCDCards(0, 0, 1, 6);
    strategy.setCDUpCard(0, 1, 5);
    strategy.setCDCards(0, 1, 0, 40); // addresses no cell: ignored
    strategy.setCDCount(1, 1);
    strategy.setCDUpCard(1, 0, 1);
    strategy.setCDCards(1, 0, 0, 6);
    strategy.setCDCards(1, 0, 1, 4);
    tables.at(kHardStand, 1, 8) = 3;
    IndexTableForm& f = Form(false, kTabHardHit);
    EXPECT_EQ(f.grid[2][9].text, "3&");
    f.DoComp();
    EXPECT_EQ(f.grid[2][9].text, "3&");
    EXPECT_TRUE(f.activationDone);
    IndexTableForm& d = Form(false, kTabHardDouble);
    EXPECT_EQ(d.grid[2][10].text, "0&");

    // A code past the named ones shows its number and adds no legend line.
    IndexTableForm& e = Form(true, kTabHardHit);
    e.BoxT_Click(6);
    e.G1_MouseDown(1, 3, 2);
    e.BBar_Click("Special", 1055);
    EXPECT_EQ(e.grid[1][3].text, "1055");
    EXPECT_TRUE(e.legend.empty());
}

} // namespace
} // namespace kel::play

namespace kel::play {
namespace {

TEST(CountsPageTest, TextsAndInsuranceRule)
{
    struct Case {
        int tenths;
        const char *point, *hand, *decks;
    } cases[] = {{10, "1", "1", " 1"}, {15, "1.5", "2", " 2"}, {25, "2.5", "2", " 2"}, {5, ".5", "0", " 0"},
                 {-5, "-.5", "0", " 0"}, {-15, "-1.5", "-2", "-2"}, {0, "0", "0", " 0"}};
    for (const Case& c : cases) {
        EXPECT_EQ(PointValueText(c.tenths), c.point) << c.tenths;
        EXPECT_EQ(InsuranceHandText(c.tenths), c.hand) << c.tenths;
        EXPECT_EQ(InsuranceDecksText(c.tenths), c.decks) << c.tenths;
    }
    EXPECT_EQ(InsuranceOption(9999), 0);
    EXPECT_EQ(InsuranceOption(-9999), 1);
    EXPECT_EQ(InsuranceOption(9998), 3);
    EXPECT_EQ(InsuranceOption(30), 2);
    EXPECT_EQ(InsuranceOption(12000), -1);

    StrategyRecord s;
    s.setStartCountStep(-4);
    FillStartCounts(s);
    EXPECT_EQ(s.StartCountsSet(), 1);
    EXPECT_EQ(StartCountText(s.StartCounts(0)), " 0");
    EXPECT_EQ(StartCountText(s.StartCounts(7)), "-28");
    s.setStartCount(5);
    FillStartCounts(s); // filled once only
    EXPECT_EQ(s.StartCounts(0), 0);
}

} // namespace
} // namespace kel::play
