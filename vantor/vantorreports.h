#pragma once
// The printed Vantor reports of the Vantor viewer: the summary of one measure over rules,
// penetrations and spreads (kind 19, landscape), the optimal bets by penetration (kind 20) and the
// condition report of the game on display (kind 77). Each takes what it prints as it stands in
// the viewer's controls and grids.
#include <string>

#include "print/printlayer.h"
#include "stats/tablemodel.h"

namespace kel {
struct VantorViewState;
}

namespace kel::rep {

struct VantorSummaryInput {
    std::string archiveTitle;        // ArchiveLog title (60 characters as stored)
    std::string decks;               // OptDecks2 text
    std::string measure;             // OptTable text
    const TableModel* GS = nullptr;  // the Summaries grid
};
void PrintVantorSummary(ReportDocument& doc, const VantorSummaryInput& in, const ReportContext& ctx);

struct VantorBetInput {
    std::string archiveTitle;        // ArchiveLog title
    std::string decks;               // OptDecks3 text
    std::string rules;               // OptRules3 text
    const TableModel* GOP = nullptr; // the bets grid
};
void PrintVantorBets(ReportDocument& doc, const VantorBetInput& in, const ReportContext& ctx);
// The column format of a bets grid of `columns` columns.
std::string VantorBetFormat(int columns);

struct ConditionReportInput {
    std::string caption;             // the viewer's caption
    std::string rules;               // Combo1 text
    std::string decks;               // optDecks text
    bool roundsChecked = false;      // OptRounds "Penetration in Rounds"
    bool roundsEnabled = true;
    std::string roundsValue;         // XP(12)
    std::string penetrationValue;    // XP(13)
    int function = 0;                // OptFunc: 1 "Set Risk of Ruin", 2 "Set Kelly Factor"
    std::string riskText, kellyText, bankrollText; // txtRisk, txtKelly, txtBankroll as typed
    std::string handsPerHour;        // XP(2)
    std::string spread;              // XP(7)
    std::string backCountEntry;      // XP(1)
    bool backCounting = false;       // optBC
    bool twoHands = false;           // Opt2
    const TableModel* GA = nullptr;
    const TableModel* GB = nullptr;
    const TableModel* GCB = nullptr;
};
void PrintZrQVReport(ReportDocument& doc, const ConditionReportInput& in, const ReportContext& ctx);
std::string ConditionTableText(const ConditionReportInput& in);
std::string ResultsTableText(const TableModel& gb);
std::string PerCountTableText(const TableModel& ga, const TableModel& gcb);

// The reference-book table as its window prints it: landscape, bold, an empty paragraph, the
// trimmed rule-set text, then the grid's cells as shown (a line break in a heading prints as a
// blank). The document is started and ended here; false when it could not be started.
bool PrintVantorBookTable(ReportDocument& doc, const std::string& rules, const TableModel& ga);

// The condition report's input from the viewer's calculation state; the three text boxes as the
// user typed them.
ConditionReportInput ConditionInputOf(const VantorViewState& s, const std::string& caption, const std::string& rules,
                                      const std::string& decks, const std::string& riskText,
                                      const std::string& kellyText, const std::string& bankrollText);

} // namespace kel::rep
