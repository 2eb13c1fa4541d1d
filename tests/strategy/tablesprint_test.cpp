// The strategy table window's tables read by the printed strategy tables: the form's drawing of
// a shipped strategy prints as the loaded strategy does, edits print their new values, and the
// tab on view is left as it was.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "strategy/play/strategyreport.h"
#include "strategy/play/tablesprint.h"

namespace kel::play {
namespace {

const rep::ReportContext kCtx{"Kelvane", "Monday, December 14, 2026, 5:30 PM"};

std::array<std::string, 60> Names()
{
    std::array<std::string, 60> n;
    for (auto& s : n)
        s = std::string(53, ' ');
    n[1040 - 1001] = "*KC - Key Count" + std::string(38, ' ');
    return n;
}

std::string Print(rep::StrategyTablesView& view)
{
    rep::ReportDocument doc;
    rep::PrintReport(rep::kStrategyReport, doc, [&](rep::ReportDocument& d) { rep::PrintStrategyReport(d, view, kCtx); });
    return doc.DumpCalls();
}

// The decision-table rows of the printed table titled `title` (the second table after it).
std::string TableRows(const std::string& dump, const std::string& title)
{
    std::istringstream in(dump.substr(dump.find("paragraph " + title + "\n")));
    int tables = 0;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("table ", 0) == 0 && ++tables == 2)
            return line.substr(line.find(';') + 1);
    return {};
}

std::unique_ptr<IndexTableForm> Form(WorkingTables& tables, const StrategyRecord& s, const std::array<std::string, 60>& names,
                                     bool edit, int16_t upper = 99, int16_t lower = -99)
{
    auto form = std::make_unique<IndexTableForm>(tables, s, names, edit, false, upper, lower, IndexTableHooks{});
    form->ShowIndexTable();
    return form;
}

TEST(TableWindowPrint, ShippedStrategyPrintsAsTheLoadedStrategysReport)
{
    LoadRequest req = ProgramRequest();
    req.deckClass = 6;
    req.das = true;
    StrategyRecord rec;
    LoadResult loaded;
    ASSERT_TRUE(LoadStrategyFromFolder(std::filesystem::path(KELVANE_SOURCE_DIR) / "data" / "shipped", 31, req, loaded, &rec).ok());
    // The window shows a stored 9999 as an index at the range's limit; as the fixed plays of the
    // window's own codes the tables print as the loaded strategy's report does.
    WorkingTables tables = loaded.tables;
    for (auto& table : tables.t)
        for (int16_t& code : table)
            if (code == 9999 || code == -9999)
                code = static_cast<int16_t>(code > 0 ? kNever : -kNever);
    const std::array<std::string, 60> names = Names();
    auto form = Form(tables, rec, names, false, static_cast<int16_t>(loaded.indexUpper), static_cast<int16_t>(loaded.indexLower));
    form->vtab2_Click(3);
    TableWindowView view(*form, rec, loaded.name);
    std::ifstream in(std::string(KELVANE_SOURCE_DIR) + "/tests/strategy/golden/strategy_report_31.txt", std::ios::binary);
    std::stringstream golden;
    golden << in.rdbuf();
    ASSERT_FALSE(golden.str().empty());
    EXPECT_EQ(Print(view), golden.str());
    EXPECT_EQ(view.currentTab(), 3);
    EXPECT_EQ(form->kind, kTabSoftDouble);
}

TEST(TableWindowPrint, CellsPrintAsTheWindowShowsThem)
{
    WorkingTables tables;
    for (int k = 0; k < 6; ++k)
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c)
                tables.at(k, r, c) = static_cast<int16_t>(kNever);
    tables.at(kHardStand, 0, 0) = -kNever;              // 17 against a 2: stand
    tables.at(kHardStand, 1, 8) = 5;                    // 16 against a ten
    tables.at(kHardStand, 2, 8) = 1040;                 // 15 against a ten: the key count
    tables.at(kSplit, 7, 2) = static_cast<int16_t>(2 - kReversedBase); // 4,4 against a 4: below 2
    tables.at(kSurrender, 1, 8) = -kNever;              // surrender 16 against a ten
    StrategyRecord s;
    s.setCDCount(0, 1); // 10,6 against a ten is composition dependent
    s.setCDCards(0, 0, 0, 10);
    s.setCDCards(0, 0, 1, 6);
    s.setCDUpCard(0, 0, 10);
    const std::array<std::string, 60> names = Names();
    auto form = Form(tables, s, names, false);
    form->vtab2_Click(6); // the "Insurance/Counts" page is on view
    TableWindowView view(*form, s, "Mine");
    const std::string dump = Print(view);
    EXPECT_EQ(TableRows(dump, "Hard Hit/Stand").rfind("17|Stand|Hit|Hit|Hit|Hit|Hit|Hit|Hit|Hit|Hit;"
                                                      "16|Hit|Hit|Hit|Hit|Hit|Hit|Hit|Hit|5&|Hit;", 0),
              0u);
    EXPECT_NE(TableRows(dump, "Hard Hit/Stand").find("15|Hit|Hit|Hit|Hit|Hit|Hit|Hit|Hit|KC|Hit;"), std::string::npos);
    EXPECT_NE(dump.find("paragraph KC - Key Count"), std::string::npos);
    EXPECT_NE(TableRows(dump, "Split").find("4,4|||2|||||||;"), std::string::npos);
    EXPECT_NE(TableRows(dump, "Surrender").find("16|||||||||Surr.|;"), std::string::npos);
    EXPECT_NE(dump.find("header |Mine\n"), std::string::npos);
    EXPECT_EQ(view.currentTab(), 6);
    EXPECT_EQ(form->kind, kTabCounts);

    // An edit in the working tables (as the Modify Tables window makes them) prints its value.
    auto editing = Form(tables, s, names, true);
    editing->BoxT_Click(6);
    editing->G1_MouseDown(2, 9, 1);
    editing->boxText = "-3";
    TableWindowView edited(*editing, s, "Mine");
    EXPECT_NE(TableRows(Print(edited), "Hard Hit/Stand").find("16|Hit|Hit|Hit|Hit|Hit|Hit|Hit|Hit|-3&|Hit;"),
              std::string::npos);
    EXPECT_EQ(tables.at(kHardStand, 1, 8), -3);
}

TEST(TableWindowPrint, CountGridsHoldThePageTexts)
{
    StrategyRecord s;
    s.setRedBlack(1);
    s.setPointValues(1, -10);
    s.setPointValues(5, 15);
    s.setBlackPointValues(5, 5);
    s.setStartCount(-4);
    s.setStartCountStep(-4);
    s.setInsuranceRule(StrategyRecord::kRedSevenRule);
    s.setInsuranceHands(9, 25);
    FillStartCounts(s);
    const std::array<TableModel, 4> g = CountGrids(s);
    ASSERT_EQ(g[0].rows(), 4);
    EXPECT_EQ(g[0].text(0, 2), "Card Point Values");
    EXPECT_EQ(g[0].text(2, 1), "-1");
    EXPECT_EQ(g[0].text(2, 5), "1.5");
    EXPECT_EQ(g[0].text(3, 0), "Black");
    EXPECT_EQ(g[0].text(3, 5), ".5");
    EXPECT_EQ(g[1].text(2, 1), "-8");
    EXPECT_EQ(g[2].text(0, 2), "Insurance Decks Table");
    EXPECT_EQ(g[2].text(2, 0), ""); // the red seven rule uses no decks table
    EXPECT_EQ(g[3].text(1, 9), "BJ");
    EXPECT_EQ(g[3].text(2, 9), "2");
}

} // namespace
} // namespace kel::play
