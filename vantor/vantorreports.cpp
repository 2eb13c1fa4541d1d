/*
 * Prints the Vantor reports by turning grids and settings into table text for the report document.
 * In that text a first row gives the column widths, "|" parts the cells and ";" ends a row. Each
 * print function sets up the page and title, starts the document, gives up if that fails, and then
 * writes headings and tables in order. The condition report is fed from the view state through an
 * input record, and its three tables are built by separate text functions.
 */
#include "base/text1252.h"
#include "vantor/vantorreports.h"

#include <algorithm>

#include "base/cnum.h"
#include "base/vbnum.h"
#include "base/version.h"
#include "vantor/calcstate.h"

namespace kel::rep {

namespace {

// The right part of every Vantor report's footer: a report of several pages says which page
// each sheet is.
constexpr const char* kVantorPageFooter = "||Page %d";

// Columns the grid does not have print as empty cells, so a row always has lastCol + 1 cells and
// matches the width row: a grid of two columns with lastCol 2 gives "a|b|;".
std::string Row(const TableModel& g, int r, int lastCol)
{
    std::string s;
    for (int c = 0; c <= lastCol; ++c)
        s += (c < g.cols() ? g.text(r, c) : std::string()) + (c < lastCol ? "|" : ";");
    return s;
}

// The head of every Vantor report: the date line, then the title paragraph.
void DateAndTitle(ReportDocument& doc, const ReportContext& ctx, bool tallLine, const std::string& title)
{
    if (tallLine)
        doc.paragraph(""); // in the set-up font, one tall empty line
    DateLine(doc, ctx, !tallLine);
    doc.setTextAlign(1);
    doc.paragraph("");
    doc.setFontSize(16);
    doc.setBold(true);
    doc.paragraph(title);
    doc.setBold(true);
    doc.paragraph("");
}

std::string Number(double v)
{
    // Spinner values print as the number's plain text.
    if (v == static_cast<double>(static_cast<long long>(v)))
        return std::to_string(static_cast<long long>(v));
    // "%f" writes six decimals, and the zeros at the end are then cut: 2.5 becomes "2.500000" and
    // then "2.5".
    std::string s = CFormat("%f", v);
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    return s;
}

} // namespace

void PrintVantorSummary(ReportDocument& doc, const VantorSummaryInput& in, const ReportContext& ctx)
{
    doc.setHeaderFooterSize(16);
    doc.setOrientation(1);
    doc.setHeaderFooterSize(16);
    doc.setTitle(Trim("Vantor It! Summary " + Trim(in.archiveTitle)));
    // If the report cannot be started, nothing is drawn. The page settings and the title have to
    // be made before this call.
    if (!StartReport(doc, "Simulator", "|Vantor It! Summary " + Trim(in.archiveTitle),
                     ReportFooterTitle(ctx.appTitle) + kVantorPageFooter))
        return;
    ReportTop(doc);
    DateAndTitle(doc, ctx, false, in.decks + " Deck " + in.measure);
    std::string t = "^670|^670|^670|^670|^670|^670|^670|^670|^670|^670|^670|^670|^670|^670|^670|^670|^670;";
    doc.setFontSize(10);
    doc.setBold(false);
    doc.setTableBorder(7);
    // Without a grid the table consists of the width row alone. The last column is 16 because the
    // width row has 17 entries.
    if (in.GS)
        for (int r = 0; r < in.GS->rows(); ++r)
            t += Row(*in.GS, r, 16);
    doc.table(t);
    StampReportLogo(doc);
}

bool PrintVantorBookTable(ReportDocument& doc, const std::string& rules, const TableModel& ga)
{
    doc.setOrientation(1);
    doc.setDocumentName("Vantor");
    doc.setTitle("Vantor Reference Table - " + Trim(rules));
    doc.startDoc();
    // A failed start is seen only in the error state after startDoc. The document is then
    // abandoned, not ended, and the caller gets false.
    if (doc.error() != 0) {
        doc.abandonDoc();
        return false;
    }
    doc.setBold(true);
    doc.paragraph("");
    doc.paragraph(Trim(rules));
    // The grid as shown: hidden rows and columns are left out.
    std::vector<int> cols;
    for (int c = 0; c < ga.cols(); ++c)
        if (!ga.colHidden(c))
            cols.push_back(c);
    // Guards the division below against a grid whose columns are all hidden; the rules line is
    // still printed and the result is true. The division drops the remainder: 24 columns get 600
    // each, 7 get 2057.
    if (!cols.empty()) {
        // The landscape page's width shared out evenly over the columns.
        const std::string width = "^" + std::to_string(14400 / static_cast<int>(cols.size()));
        std::string t;
        for (size_t i = 0; i < cols.size(); ++i)
            t += width + (i + 1 < cols.size() ? "|" : ";");
        for (int r = 0; r < ga.rows(); ++r) {
            if (ga.rowHidden(r))
                continue;
            for (size_t i = 0; i < cols.size(); ++i) {
                std::string cell = ga.text(r, cols[i]);
                // "|" and ";" in a cell would be read as the end of the cell or row and shift all
                // that follows, and a line break would split it, so each becomes a blank.
                std::replace_if(cell.begin(), cell.end(), [](char ch) { return ch == '\r' || ch == '\n' || ch == '|' || ch == ';'; }, ' ');
                t += cell + (i + 1 < cols.size() ? "|" : ";");
            }
        }
        doc.table(t);
    }
    doc.endDoc();
    return true;
}

// Only a grid of 24 columns has its own widths. Any other count takes the second layout, including
// the 0 that PrintVantorBets passes when there is no grid.
std::string VantorBetFormat(int columns)
{
    if (columns == 24)
        return "^510|^590|^430|^420|^420|^420|^420|^420|^420|^420|^420|^420|^420|^420|^420|^420|^420|^420|^420|^440|"
               "^610|^580|^580|^610;";
    return "^600|^580|^480|^480|^480|^480|^480|^480|^480|^480|^480|^480|^480|^480|^480|^630|^640|^640|^680;";
}

void PrintVantorBets(ReportDocument& doc, const VantorBetInput& in, const ReportContext& ctx)
{
    doc.setHeaderFooterSize(16);
    doc.setOrientation(0);
    doc.setHeaderFooterSize(16);
    doc.setTitle(Trim("Vantor It! Bet Report " + Trim(in.archiveTitle)));
    if (!StartReport(doc, "Simulator", "|Vantor It! Bet Report " + Trim(in.archiveTitle),
                     ReportFooterTitle(ctx.appTitle) + kVantorPageFooter))
        return;
    ReportTop(doc);
    DateAndTitle(doc, ctx, true, in.decks + " Deck " + in.rules);
    std::string t = VantorBetFormat(in.GOP ? in.GOP->cols() : 0);
    doc.setFontSize(8);
    doc.setBold(false);
    doc.setTableBorder(7);
    // The last column comes from the grid itself, unlike the fixed 16 of the summary, so the rows
    // follow the column count that chose the widths.
    if (in.GOP && in.GOP->cols() > 0)
        for (int r = 0; r < in.GOP->rows(); ++r)
            t += Row(*in.GOP, r, in.GOP->cols() - 1);
    doc.table(t);
    StampReportLogo(doc);
}

std::string ConditionTableText(const ConditionReportInput& in)
{
    std::string t = "<2000|>1900;";
    t += "Rules|" + in.rules + ";";
    t += "Decks|" + in.decks + ";";
    // Either the rounds or the penetration is listed, not both; rounds need the box to be both
    // checked and enabled.
    if (in.roundsChecked && in.roundsEnabled)
        t += "Rounds|" + in.roundsValue + ";";
    else
        t += "Penetration|" + in.penetrationValue + "%;";
    // Function 1 adds the risk row and function 2 the Kelly row; any other value adds neither.
    if (in.function == 1)
        t += "Set RoR|" + in.riskText + ";";
    if (in.function == 2)
        t += "Set Kelly|" + in.kellyText + ";";
    t += "Hands/Hour|" + in.handsPerHour + ";";
    t += "Spread|" + in.spread + ";";
    if (in.backCounting)
        t += "Backcounting|" + in.backCountEntry + ";";
    t += std::string("Hands|") + (in.twoHands ? "2" : "1") + ";";
    t += "Bankroll|" + in.bankrollText + ";";
    return t;
}

std::string ResultsTableText(const TableModel& gb)
{
    std::string t = "^900|^900|^900|^900|^900|^900|^900|^900|^900|^900;";
    for (int r = 0; r < gb.rows(); ++r) {
        std::string row;
        int shown = 0;
        // The limit of ten, which matches the ten widths, counts visible columns. If column 3 is
        // hidden, columns 0 to 2 and 4 to 10 are printed; visible columns after the tenth are left
        // out.
        for (int c = 0; c < gb.cols() && shown < 10; ++c) {
            if (gb.colHidden(c))
                continue;
            row += gb.text(r, c) + "|";
            ++shown;
        }
        // Turns the separator after the last cell into the row end. With all columns hidden the
        // row is empty, and calling back() on it would be undefined.
        if (!row.empty())
            row.back() = ';';
        t += row;
    }
    return t;
}

// Joins two grids row by row: all columns of `ga`, hidden or not, then the first column of `gcb`
// as the last cell.
std::string PerCountTableText(const TableModel& ga, const TableModel& gcb)
{
    std::string t = "^900|^900|^900|^900|^900|^900|^900|^900;";
    for (int r = 0; r < ga.rows(); ++r) {
        for (int c = 0; c < ga.cols(); ++c)
            t += ga.text(r, c) + "|";
        // Where `gcb` has no such row the cell stays empty, but the ";" is still written, so the
        // next row does not run into this one.
        t += (r < gcb.rows() && gcb.cols() > 0 ? gcb.text(r, 0) : std::string()) + ";";
    }
    return t;
}

void PrintZrQVReport(ReportDocument& doc, const ConditionReportInput& in, const ReportContext& ctx)
{
    doc.setHeaderFooterSize(16);
    doc.setOrientation(0);
    doc.setHeaderFooterSize(16);
    doc.setTitle("Condition Report - " + Trim(in.caption));
    if (!StartReport(doc, "Simulator", "|" + in.caption, "Orvantis Simulator ZrQV " + ShortVersion() + kVantorPageFooter))
        return;
    ReportTop(doc);
    doc.paragraph(""); // the set-up font: one tall empty line
    DateLine(doc, ctx, false);
    doc.paragraph("");
    doc.setTextAlign(1);
    doc.paragraph("Configuration");
    // Font and border hold until they are changed, so they are set anew before each table and
    // heading; the configuration table has border 0, the two result tables 7.
    doc.setFontSize(10);
    doc.setBold(false);
    doc.setTableBorder(0);
    doc.table(ConditionTableText(in));
    doc.paragraph("");
    doc.setFontSize(12);
    doc.setBold(true);
    doc.paragraph("Results");
    doc.setFontSize(8);
    doc.setBold(false);
    doc.setTableBorder(7);
    doc.table(in.GB ? ResultsTableText(*in.GB) : std::string("^900|^900|^900|^900|^900|^900|^900|^900|^900|^900;"));
    doc.paragraph("");
    doc.setFontSize(8);
    doc.setBold(false);
    doc.setTableBorder(7);
    // An empty grid used in place of a null pointer, because PerCountTableText takes references.
    // With no `GA` it has no rows, and only the widths are written.
    static const TableModel kNone;
    doc.table(PerCountTableText(in.GA ? *in.GA : kNone, in.GCB ? *in.GCB : kNone));
    StampReportLogo(doc);
}

ConditionReportInput ConditionInputOf(const VantorViewState& s, const std::string& caption, const std::string& rules,
                                      const std::string& decks, const std::string& riskText,
                                      const std::string& kellyText, const std::string& bankrollText)
{
    ConditionReportInput in;
    in.caption = caption;
    in.rules = rules;
    in.decks = decks;
    in.roundsChecked = s.penetrationInRounds;
    in.roundsEnabled = s.penetrationInRounds; // the viewer enables the box only where it applies
    in.roundsValue = Number(s.XP(12).value);
    in.penetrationValue = Number(s.XP(13).value);
    // The number must keep to the values ConditionTableText tests: 1 for the risk row, 2 for the
    // Kelly row.
    in.function = static_cast<int>(s.function);
    in.riskText = riskText;
    in.kellyText = kellyText;
    in.bankrollText = bankrollText;
    in.handsPerHour = Number(s.XP(vantorxp::HandsPerHour).value);
    in.spread = Number(s.XP(vantorxp::Spread).value);
    in.backCountEntry = Number(s.XP(vantorxp::Entry).value);
    in.backCounting = s.backCounting;
    in.twoHands = s.twoHands;
    // The grids are pointed to, not copied: the view state must outlive the returned record, and
    // later changes to its grids show in the report.
    in.GA = &s.ga;
    in.GB = &s.gb;
    in.GCB = &s.gcb;
    return in;
}

} // namespace kel::rep
