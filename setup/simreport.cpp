#include "setup/simreport.h"

#include <algorithm>
#include <span>

#include "base/boxnumber.h"
#include "base/format.h"
#include "base/text1252.h"
#include "setup/setupmodel.h"

namespace kel::rep {

const char* const kCumulativeNote = " This is a cumulative table. Each row includes the data from the previous or "
                                    "next row according to the setting of the Accumulation Arrow.";

namespace {

std::string Text(const TableModel* g, int r, int c)
{
    return g && r >= 0 && c >= 0 && r < g->rows() && c < g->cols() ? g->text(r, c) : std::string();
}

// A cell's number as the tables write it in the user's locale, read as a box reads one
// (base/boxnumber.h), with a percent sign behind.
bool ReadNumber(const std::string& text, double& value)
{
    std::string s = Trim(text);
    if (!s.empty() && s.back() == '%')
        s.pop_back();
    const std::optional<double> v = BoxNumber(s);
    value = v.value_or(0);
    return v.has_value();
}

bool IsCumulative(int s) { return s == 18 || s == 19 || s == 21 || s == 22 || s == 23 || s == 116 || s == 117; }

std::string SpinText(const setup::SetupModel& m, int index)
{
    return m.has("sp", index) ? std::to_string(m.spin(index)) : std::string();
}

std::string ComboText(const setup::SetupModel& m, const std::string& name)
{
    if (!m.has(name))
        return {};
    const setup::Control& c = m.get(name);
    if (c.value >= 0 && c.value < static_cast<int>(c.items.size()))
        return c.items[static_cast<size_t>(c.value)];
    return c.text;
}

// The summary grid's columns as its two printed tables hold them.
constexpr int kSummaryFirstColumns[] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
constexpr int kSummarySecondColumns[] = {0, 9, 10, 11, 12, 13, 14, 15, 16};

// Heading row `r` (0 the group headings, 1 the column headings) of the summary grid over
// `columns`, ended by ";". A heading the screen draws over both rows (its two cells hold the same
// text) stands once, in the lower row; headings are trimmed.
std::string SummaryHeadRow(const TableModel* g, int r, std::span<const int> columns)
{
    std::string row;
    for (size_t i = 0; i < columns.size(); ++i) {
        const int c = columns[i];
        const bool spansBoth = r == 0 && !Text(g, 0, c).empty() && Text(g, 0, c) == Text(g, 1, c);
        row += (spansBoth ? std::string() : Trim(Text(g, r, c))) + (i + 1 < columns.size() ? "|" : ";");
    }
    return row;
}

// Whether the grid draws equal neighbouring headings of row `r` as one cell spanning their
// columns; the print then spans them too.
bool JoinsAcross(const TableModel* g, int r)
{
    if (!g)
        return false;
    const std::vector<CellSpan> spans = g->mergedSpans();
    return std::any_of(spans.begin(), spans.end(), [r](const CellSpan& s) { return s.row == r && s.cols > 1; });
}

struct RuleCells {
    std::string text = "<3500|<3500|<3500;";
    int counter = 0;
    void append(bool marked, const std::string& cell)
    {
        text += (marked ? "X   " : "      ") + cell;
        if (++counter == 3) {
            text += ";";
            counter = 0;
        } else {
            text += "|";
        }
    }
};

} // namespace

std::string SeatLabel(const std::array<bool, 9>& pressed, int tableType)
{
    if (tableType == 0 || tableType == 16 || tableType == 17)
        return {};
    if (pressed[7])
        return "Table Totals: ";
    std::string label = pressed[8] ? "Player #" : "Seat #";
    for (int i = 0; i < 7; ++i)
        if (pressed[static_cast<size_t>(i)])
            label += std::to_string(i + 1) + ": ";
    return label;
}

std::string ConfigurationTableText(const setup::SetupModel& m)
{
    std::string t = "<3200|>500;";
    const std::pair<const char*, int> rows[] = {{"Rounds per shoe", 13}, {"Burn cards", 12}, {"Shuffle point", 10},
                                                {"Decks", 0},            {"Hands per hour", 1}, {"Players", 9},
                                                {"Players come and go", 14}, {"Your Seat", 82}};
    for (const auto& [label, index] : rows)
        t += std::string(label) + "|" + SpinText(m, index) + ";";
    return t;
}

std::string RulesTableText(const setup::SetupModel& m)
{
    RuleCells cells;
    auto box = [&](const char* name, int i, const std::string& suffix = {}) {
        if (m.has(name, i))
            cells.append(m.checked(name, i), m.get(name, i).label + suffix);
    };
    auto bonus = [&](int i) { return m.has("BonusP", i) ? m.text("BonusP", i) : std::string(); };
    for (int i = 0; i <= 79; ++i)
        box("optx", i);
    for (int i = 173; i <= 178; ++i)
        box("opte", i);
    for (int i = 80; i <= 93; ++i)
        box("optx", i, " pays " + bonus(i - 80) + ":10");
    box("optx", 94);
    box("optx", 95, " " + bonus(15) + ":10");
    for (int i = 96; i <= 102; ++i)
        box("optx", i);
    for (int i = 200; i <= 202; ++i)
        box("optx", i);
    cells.append(true, "DD on " + ComboText(m, "cmbHDD"));
    cells.append(true, "DD on " + ComboText(m, "cmbSDD"));
    cells.append(true, "Split to " + SpinText(m, 2) + " hands");
    cells.append(true, "DD on " + SpinText(m, 3) + " cards");
    const bool noHole = m.has("optx", 23) && m.checked("optx", 23);
    for (int i = 0; i <= 3; ++i)
        if (m.has("OptNH", i))
            cells.append(noHole && m.checked("OptNH", i), m.get("OptNH", i).label);
    return cells.text;
}

std::vector<int> PrintedColumns(const TableModel& g, int t)
{
    if (t == 103)
        return {0, 1, 2, 4, 6};
    std::vector<int> cols;
    for (int c = 0; c < g.cols(); ++c)
        if (!g.colHidden(c))
            cols.push_back(c);
    return cols;
}

bool RowPrinted(const TableModel& g, int r, int t)
{
    if (g.rowHidden(r))
        return false;
    return g.everyRowReported() || RowHasData(g, r, t);
}

bool HeadingRow(const TableModel& g, int r)
{
    if (r >= g.fixedRows() || g.cols() == 0)
        return false;
    const auto& back = g.cell(r, std::min(2, g.cols() - 1)).look.back;
    return !back || *back == 0 || *back == colour::Silver;
}

std::string PrintColumnFormat(int t, const TableModel& g, const std::vector<int>& columns)
{
    const int n = static_cast<int>(columns.size());
    if (t == 103 || t == 1 || (n >= 7 && n <= 14))
        return StatsColumnFormat(t, n);
    // A width the report has no format for: the columns as wide as the table draws them (equal
    // columns where it sizes them to their contents), narrowed to the printable width, each
    // aligned as the table aligns it.
    std::vector<int> widths;
    long total = 0;
    for (int c : columns) {
        const int w = g.colWidth(c) > 0 ? g.colWidth(c) : 1350;
        widths.push_back(w);
        total += w;
    }
    std::string f;
    for (size_t i = 0; i < columns.size(); ++i) {
        const long w = total > 10300 ? widths[i] * 10300L / total : widths[i];
        const auto a = g.colAlign(columns[i]);
        const bool left = a && (*a == CellAlign::LeftTop || *a == CellAlign::LeftCenter || *a == CellAlign::LeftBottom);
        f += (i ? "|" : "") + std::string(left ? "<" : "^") + std::to_string(w);
    }
    return f.empty() ? StatsColumnFormat(t, n) : f + ";";
}

std::string StatsColumnFormat(int t, int columns)
{
    if (t == 103)
        return "^1350|^1350|^1350|^1350|^1350;";
    if (t == 1 && columns != 7 && columns != 8)
        return "^1050|^1250|^1250|^1350|^1250|^1250|^1350|^1100|^800;";
    switch (columns) {
    case 14: return "^500|^500|^780|^780|^780|^780|^780|^780|^780|^780|^780|^780|^780|^800;";
    case 13: return "^500|^600|^820|^820|^820|^820|^1000|^820|^820|^820|^820|^780|^800;";
    case 12: return "^600|^900|^900|^900|^900|^900|^900|^900|^900|^900|^900|^1000;";
    case 11: return "^600|^1000|^1000|^1000|^1000|^1000|^1000|^1000|^1000|^1000|^1000;";
    case 10: return "^550|^1150|^1150|^1150|^1200|^1150|^1100|^950|^1100|^1050;";
    case 9: return "^1150|^1150|^1150|^1150|^1150|^1150|^1150|^1150|^1150;";
    case 8: return "^1250|^1250|^1250|^1250|^1250|^1250|^1250|^1250;";
    case 7: return "^1350|^1350|^1350|^1350|^1350|^1350|^1350;";
    default: break;
    }
    // Any other width: equal columns, 1,350 twips each up to the printable width.
    const int n = std::max(1, columns);
    const int w = std::min(1350, 10300 / n);
    std::string f;
    for (int c = 0; c < n; ++c)
        f += (c ? "|^" : "^") + std::to_string(w);
    return f + ";";
}

bool RowHasData(const TableModel& g, int r, int t)
{
    for (int c = 1; c < g.cols(); ++c) {
        if ((t == 5 && c == 5) || g.colHidden(c))
            continue;
        const std::string& s = g.text(r, c);
        if (s.empty() || s == "-" || (t == 5 && s == " "))
            continue;
        double v = 0;
        if (!ReadNumber(s, v) || v != 0)
            return true;
    }
    return false;
}

void PrintSimStatistics(ReportDocument& doc, const SimReportInput& in, const std::string& seatLabel)
{
    const int t = in.tableType, s = in.tableShown;
    doc.paragraph(seatLabel + in.title);
    doc.setFontSize(in.reportFontSize);
    doc.setBold(true);
    std::string description = in.help;
    if (IsCumulative(s))
        description += kCumulativeNote;
    if (in.optdoc) {
        doc.paragraph(description);
        if (s == 20)
            doc.paragraph(kCumulativeNote);
    }

    bool passFlag = false;
    do {
        doc.setBold(true);
        doc.paragraph("");
        if (t != 0) {
            const TableModel* g = in.G1;
            if (!g)
                break;
            // The columns and rows the table shows.
            const std::vector<int> columns = PrintedColumns(*g, t);
            const std::string format = PrintColumnFormat(t, *g, columns);
            doc.setFontSize(in.reportFontSize);
            doc.setBold(false);
            doc.setTableBorder(7);
            doc.setHeaderFooterSize(16);
            for (int r = 0; r < g->rows(); ++r) {
                if (!RowPrinted(*g, r, t))
                    continue;
                if (r <= 8) {
                    const auto back = g->cell(r, std::min(2, g->cols() - 1)).look.back;
                    doc.setBold(!back || *back == 0 || *back == colour::Silver);
                }
                std::string row = format;
                for (size_t i = 0; i < columns.size(); ++i)
                    row += Text(g, r, columns[i]) + (i + 1 < columns.size() ? "|" : ";");
                if (r == 0) {
                    ReplaceAll(row, "Advantage", "Adv.");
                    ReplaceAll(row, "Distribution", "Dist.");
                    ReplaceAll(row, "Including Ties", "Inc Ties");
                    ReplaceAll(row, "Excluding Ties", "Exc Ties");
                    ReplaceAll(row, "Blackjacks", "BJs");
                    ReplaceAll(row, "Dollars/Hour", "$/Hour");
                }
                // The table's heading rows go over as headings, so a page the table continues on
                // repeats every one of them.
                if (HeadingRow(*g, r))
                    doc.tableHeading(row, JoinsAcross(g, r));
                else
                    doc.table(row);
            }
        } else if (!passFlag) {
            passFlag = true;
            const std::string f = "^1150|^1150|^1150|^1150|^1150|^1150|^1150|^1150|^1150;";
            // Each of the two tables carries both heading rows of its columns: the group headings
            // over the headings of their columns, each spanning its columns as the screen shows it.
            const bool joined = JoinsAcross(in.G2, 0);
            doc.tableHeading(f + SummaryHeadRow(in.G2, 0, kSummaryFirstColumns) + SummaryHeadRow(in.G2, 1, kSummaryFirstColumns),
                             joined);
            doc.setFontSize(in.reportFontSize);
            doc.setBold(false);
            doc.setTableBorder(7);
            doc.setHeaderFooterSize(16);
            const int rows = in.G2 ? in.G2->rows() : 0;
            for (int i = 2; i < rows; ++i) {
                std::string row = f;
                for (int c = 0; c <= 8; ++c) {
                    const std::string cell = c <= 1 ? Trim(Text(in.G2, i, c)) : Text(in.G2, i, c);
                    row += cell + (c < 8 ? "|" : ";");
                }
                doc.table(row);
            }
            doc.paragraph("");
            doc.setBold(true);
            doc.tableHeading(f + SummaryHeadRow(in.G2, 0, kSummarySecondColumns) + SummaryHeadRow(in.G2, 1, kSummarySecondColumns),
                             joined);
            doc.setBold(false);
            for (int i = 2; i < rows; ++i) {
                std::string row = f + Trim(Text(in.G2, i, 0));
                for (int c = 9; c <= 16; ++c)
                    row += "|" + (c == 9 ? Trim(Text(in.G2, i, c)) : Text(in.G2, i, c));
                doc.table(row + ";");
            }
        } else {
            passFlag = false;
            const std::string f = "^600|<4200|<4200;";
            doc.table(f + Text(in.G2b, 0, 0) + "|" + Text(in.G2b, 0, 1) + "|" + Text(in.G2b, 0, 2) + ";");
            doc.setFontSize(in.reportFontSize);
            doc.setBold(false);
            doc.setTableBorder(7);
            doc.setHeaderFooterSize(16);
            const int g2Rows = in.G2 ? in.G2->rows() : 0;
            for (int i = 1; i < 8 && i < g2Rows; ++i) {
                if (!in.G2b || i >= in.G2b->rows())
                    break;
                doc.table(f + Trim(Text(in.G2b, i, 0)) + "|" + Trim(Text(in.G2b, i, 1)) + "|" +
                          Trim(Text(in.G2b, i, 2)) + ";");
            }
            doc.paragraph("");
            doc.setBold(true);
            doc.setFontSize(16);
            doc.paragraph("");
            doc.paragraph("Totals");
            doc.setFontSize(in.reportFontSize);
            doc.setBold(false);
            doc.paragraph("");
            doc.setTableBorder(0);
            std::string totals = "^3200;";
            for (int r = 2; r <= 5; ++r)
                totals += Text(in.G4, r, 0) + ";";
            doc.table(totals);
        }
    } while (passFlag);
}

void PrintSimReport(ReportDocument& doc, const SimReportInput& in, const ReportContext& ctx)
{
    doc.setHeaderFooterSize(16);
    doc.setHeaderFooterBold(true);
    if (in.orientation == 0 || in.orientation == 1)
        doc.setOrientation(in.orientation);
    doc.setTitle("Simulation Report - " + Trim(in.configName) + " - " +
                 (in.tableType == -1 ? std::string("Configuration") : SeatLabel(in.pressed, in.tableType) + in.title));
    if (!StartReport(doc, "Simulator", "|" + Trim(in.configName), ReportFooterTitle(ctx.appTitle) + "||Page %d"))
        return;
    ReportTop(doc);
    DateLine(doc, ctx, true);
    doc.paragraph("");
    doc.setTextAlign(1);
    doc.paragraph("");
    doc.setFontSize(16);
    doc.setBold(true);
    const std::string label = SeatLabel(in.pressed, in.tableType);
    if (in.tableType == -1) {
        doc.paragraph("Configuration");
        doc.setFontSize(in.reportFontSize);
        doc.setBold(false);
        doc.paragraph("");
        doc.setTableBorder(0);
        if (in.setup)
            doc.table(ConfigurationTableText(*in.setup));
        doc.setFontSize(16);
        doc.setBold(true);
        doc.paragraph("");
        doc.paragraph("Rules");
        doc.setFontSize(in.reportFontSize);
        doc.paragraph("");
        doc.setTableBorder(0);
        if (in.setup)
            doc.table(RulesTableText(*in.setup));
    } else {
        PrintSimStatistics(doc, in, label);
    }
    StampReportLogo(doc);
}

} // namespace kel::rep
