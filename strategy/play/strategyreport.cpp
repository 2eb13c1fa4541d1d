#include "strategy/play/strategyreport.h"

#include <cstdlib>

#include "base/vbnum.h"
#include "records/strategy.h"
#include "records/strategyfile.h"
#include "inputs/play/playloader.h"

namespace kel::rep {

namespace {

constexpr const char* kDecisionFormat = "<800|^800|^800|^800|^800|^800|^800|^800|^800|^800|^800;";
constexpr const char* kTenFormat = "^800|^800|^800|^800|^800|^800|^800|^800|^800|^800;";
constexpr const char* kEightFormat = "^800|^800|^800|^800|^800|^800|^800|^800;";
constexpr uint32_t kCyan = 16776960; // 00FFFF
constexpr uint32_t kBlue = colour::Blue;

// The strategy record's table kind of each tab.
constexpr std::array<int, 6> kTabKind{play::kHardStand, play::kSoftStand, play::kHardDouble,
                                      play::kSoftDouble,  play::kSplit,     play::kSurrender};

std::vector<std::string> RowLabels(int tab)
{
    switch (tab) {
    case 0: return {"17", "16", "15", "14", "13", "12", "11", "2-10"};
    case 1:
    case 3: return {"A9", "A8", "A7", "A6", "A5", "A4", "A3", "A2"};
    case 2: return {"11", "10", "9", "8", "7", "6", "5"};
    case 4: return {"A,A", "10,10", "9,9", "8,8", "7,7", "6,6", "5,5", "4,4", "3,3", "2,2"};
    default: return {"17", "16", "15", "14", "13", "12", "", "8,8", "7,7"};
    }
}

// Point values in their shortest decimal form without a leading zero (15 "1.5", -5 "-.5").
std::string Tenths(int v)
{
    const int a = std::abs(v);
    std::string s = v < 0 ? "-" : "";
    if (a % 10 == 0)
        return v == 0 ? "0" : s + std::to_string(a / 10);
    if (a >= 10)
        s += std::to_string(a / 10);
    return s + "." + std::to_string(a % 10);
}

std::string Blanked(int v) { return (v >= 0 ? " " : "") + std::to_string(v); }
int RoundTenths(int v) { return static_cast<int>(RoundHalfEven(v / 10.0)); }

TableModel Grid(int cols, const char* title, const std::vector<std::string>& heads)
{
    TableModel g(3, cols);
    for (int c = 0; c < cols; ++c)
        g.setText(0, c, title);
    for (size_t c = 0; c < heads.size(); ++c)
        g.setText(1, static_cast<int>(c) + (cols == 11 ? 1 : 0), heads[c]);
    return g;
}

} // namespace

const char* StrategyTableTitle(int tab)
{
    static constexpr const char* kTitles[6] = {"Hard Hit/Stand",   "Soft Hit/Stand", "Hard Double Down",
                                               "Soft Double Down", "Split",          "Surrender"};
    return tab >= 0 && tab < 6 ? kTitles[tab] : "";
}

std::string EmptyCellDecision(int tab, uint32_t back)
{
    const bool red = back == colour::Red, green = back == colour::Green;
    switch (tab) {
    case 0:
    case 1: return red ? "Stand" : green ? "Hit" : "";
    case 2:
    case 3: return green ? "Double" : "";
    case 4: return green ? "Split" : "";
    case 5: return red ? "Surr." : "";
    default: return "";
    }
}

void PrintStrategyTable(ReportDocument& doc, StrategyTablesView& view, int tab)
{
    doc.setFontSize(16);
    doc.setBold(true);
    doc.setTextAlign(1);
    const std::string title = StrategyTableTitle(tab);
    doc.paragraph("");
    doc.paragraph(title);
    doc.setFontSize(12);
    doc.setBold(true);
    doc.setTextAlign(1);
    doc.paragraph("");
    doc.setFontSize(10);
    doc.setBold(true);
    doc.table(std::string(kDecisionFormat) + "|2|3|4|5|6|7|8|9|X|A;");
    doc.setFontSize(10);
    doc.setBold(false);
    doc.setTableBorder(7);
    const TableModel& g = view.G1();
    std::string t = kDecisionFormat;
    for (int i = 1; i < g.rows(); ++i) {
        if (g.text(i, 0).empty())
            continue;
        t += g.text(i, 0) + "|";
        for (int c = 1; c <= 10; ++c) {
            if (c < g.cols() && !g.text(i, c).empty())
                t += g.text(i, c);
            else if (c < g.cols())
                t += EmptyCellDecision(tab, g.cell(i, c).look.back.value_or(colour::White));
            t += c < 10 ? "|" : ";";
        }
    }
    doc.table(t);
    doc.paragraph("");
    doc.setFontSize(10);
    doc.setBold(false);
    doc.setTextAlign(1);
    for (const std::string& line : view.List1())
        doc.paragraph(line);
}

void PrintStrategyReport(ReportDocument& doc, StrategyTablesView& view, const ReportContext& ctx)
{
    doc.setTitle("Strategy Tables - " + view.strategyName());
    if (!StartReport(doc, "Statistics", "|" + view.strategyName(), ReportFooterTitle(ctx.appTitle) + "||Page %d"))
        return;
    ReportTop(doc);
    DateLine(doc, ctx, true);
    const int remembered = view.currentTab();
    for (int tab = 0; tab < 6; ++tab) {
        view.selectTab(tab);
        PrintStrategyTable(doc, view, tab);
    }
    view.selectTab(remembered);
    for (int n = 10; n <= 13; ++n) {
        const TableModel& g = view.grid(n);
        doc.setFontSize(16);
        doc.setBold(true);
        doc.setTextAlign(1);
        doc.paragraph("");
        doc.paragraph(g.cols() > 2 ? g.text(0, 2) : std::string());
        doc.setFontSize(12);
        doc.setBold(true);
        doc.setTextAlign(1);
        doc.paragraph("");
        doc.setFontSize(10);
        doc.setBold(true);
        doc.setTableBorder(7);
        // G10's label column is not printed; the others print every column.
        std::string t = n == 10 ? kTenFormat : n == 13 ? kTenFormat : kEightFormat;
        const int first = n == 10 ? 1 : 0;
        for (int r = 1; r < g.rows(); ++r) {
            for (int c = first; c < g.cols(); ++c)
                t += g.text(r, c) + (c == g.cols() - 1 ? ";" : "|");
            doc.setFontSize(10);
            doc.setBold(false);
        }
        doc.table(t);
        doc.paragraph("");
    }
    if (!doc.preview())
        doc.endDoc();
}

StrategyTables::StrategyTables(const StrategyRecord& rec, const play::LoadResult& loaded,
                               std::vector<std::string> specialNames)
    : name_(loaded.name.empty() ? rec.StrategyName() : loaded.name)
{
    static const std::vector<std::string> kCards{"2", "3", "4", "5", "6", "7", "8", "9", "X", "A"};
    for (int tab = 0; tab < 6; ++tab) {
        TableModel g(11, 11);
        for (int c = 1; c <= 10; ++c)
            g.setText(0, c, kCards[static_cast<size_t>(c - 1)]);
        const std::vector<std::string> labels = RowLabels(tab);
        const bool hitFirst = tab == 0 || tab == 1 || tab == 5; // green is 32000 there
        const bool reversible = tab == 4 || tab == 5;
        std::vector<std::string>& legend = legends_[static_cast<size_t>(tab)];
        for (int r = 0; r < 10; ++r) {
            const std::string label = r < static_cast<int>(labels.size()) ? labels[static_cast<size_t>(r)] : "";
            g.setText(r + 1, 0, label);
            for (int c = 0; c < 10; ++c) {
                Cell& cell = g.cell(r + 1, c + 1);
                if (label.empty()) {
                    cell.look.back = colour::Silver;
                    continue;
                }
                int raw = loaded.tables.at(kTabKind[static_cast<size_t>(tab)], r, c);
                // The fixed plays as strategy files also store them.
                if (raw == 9999 || raw == -9999)
                    raw = raw > 0 ? 32000 : -32000;
                const int v = ClampIndexCode(static_cast<int16_t>(raw), static_cast<int16_t>(loaded.indexUpper),
                                             static_cast<int16_t>(loaded.indexLower));
                if (v == 32000 || v == -32000) {
                    cell.look.back = (v == 32000) == hitFirst ? colour::Green : colour::Red;
                } else if (reversible && v >= -31999 && v <= -31001) {
                    cell.text = std::to_string(v + 31500);
                    cell.look.back = kBlue;
                    cell.look.fore = colour::White;
                } else {
                    cell.text = std::to_string(v);
                    cell.look.back = kCyan;
                    if (v >= 1001 && v - 1001 < static_cast<int>(specialNames.size())) {
                        const std::string& name = specialNames[static_cast<size_t>(v - 1001)];
                        bool listed = false;
                        for (const std::string& l : legend)
                            listed = listed || l == name;
                        if (!listed && !name.empty())
                            legend.push_back(name);
                    }
                }
            }
        }
        tables_[static_cast<size_t>(tab)] = std::move(g);
    }

    const bool redBlack = rec.RedBlack() != 0;
    TableModel g10 = Grid(11, "Card Point Values", {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
    g10.resize(redBlack ? 4 : 3, 11);
    g10.setText(2, 0, redBlack ? "Red" : "");
    for (int c = 1; c <= 10; ++c)
        g10.setText(2, c, Tenths(rec.PointValues(c)));
    if (redBlack) {
        g10.setText(3, 0, "Black");
        for (int c = 1; c <= 10; ++c)
            g10.setText(3, c, Tenths(rec.BlackPointValues(c)));
    }
    TableModel g11 = Grid(8, "Starting Count by Decks", {"1", "2", "3", "4", "5", "6", "7", "8"});
    for (int d = 0; d < 8; ++d)
        g11.setText(2, d, Blanked(rec.StartCounts(d)));
    TableModel g12 = Grid(8, "Insurance Decks Table", {"1", "2", "3", "4", "5", "6", "7", "8"});
    const int rule = rec.InsuranceRule();
    if (rule != StrategyRecord::kRedSevenRule && rule < StrategyRecord::kNeverInsure)
        for (int d = 1; d <= 8; ++d)
            g12.setText(2, d - 1, Blanked(RoundTenths(rec.InsuranceDecks(d))));
    TableModel g13 = Grid(10, "Insurance Hands Table", {"<13", "13", "14", "15", "16", "17", "18", "19", "20", "BJ"});
    for (int i = 0; i < 10; ++i)
        g13.setText(2, i, std::to_string(RoundTenths(rec.InsuranceHands(i))));
    grids_ = {std::move(g10), std::move(g11), std::move(g12), std::move(g13)};
}

void StrategyTables::selectTab(int tab)
{
    tab_ = tab;
    ++selections_;
}

} // namespace kel::rep
