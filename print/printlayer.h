#pragma once
// What every report shares: the report kinds and their dispatch, the printer defaults, the start
// of a report's document, the section start, the logo stamp and the date line, and the text and
// cell-index helpers the report procedures use.
#include <cstdint>
#include <functional>
#include <string>

#include "print/document.h"

namespace kel::rep {

// The report kinds `PrintReport` knows; every other kind draws nothing.
enum ReportKindValue : int16_t {
    kSimReport = 9,
    kStrategyReport = 10,
    kVantorSummaryReport = 19,
    kVantorBetReport = 20,
    kConditionReport = 77,
    kIndexReport = 120,
};
bool IsReportKind(int16_t kind);

// What the reports take from the program besides their data.
struct ReportContext {
    std::string appTitle = "Kelvane";
    std::string dateLine; // long date, ", ", medium time (the window computes it when it draws)
};

// Footer left part shared by the reports: the family name, "Simulator", the product, the version.
std::string ReportFooterTitle(const std::string& appTitle);

// A report procedure draws its whole document into `doc` (starting it itself).
using ReportProcedure = std::function<void(ReportDocument&)>;

// The printer defaults: Arial 40, not bold or italic, left, table lines, the layout default.
void SetupPrinter(ReportDocument& doc);

// The dispatcher: printer defaults, header and footer size (20 for the preview, 18 when the
// document goes to the printer), the report of `kind` (none for an unknown kind), end of document.
void PrintReport(int16_t kind, ReportDocument& doc, const ReportProcedure& draw);

// Steps every report takes to open its document: name, header, footer, output target, start.
// False (the document abandoned) when the print control failed to start it.
bool StartReport(ReportDocument& doc, const std::string& name, const std::string& header,
                 const std::string& footer);

// Right after the start: alignment 1, position 1,000 twips, the layout default 3, section start.
void ReportTop(ReportDocument& doc);

// A new page when the position lies within 800 twips of the page bottom, else 140 twips down.
void BeginReportSection(ReportDocument& doc);

// The logo at the bottom right of the current page, one printer dot per screen pixel, 100 twips
// inside the right and bottom margins.
void StampReportLogo(ReportDocument& doc);
inline constexpr const char* kLogoName = "logo";

// The date line under the page header (alignment 2, 12 points, bold), after an empty paragraph
// when `blankBefore`.
void DateLine(ReportDocument& doc, const ReportContext& ctx, bool blankBefore);

// Every occurrence of `find` in `text` replaced by `replacement`, left to right. Text inserted by
// a replacement is not searched again, so a replacement that holds the searched text is safe.
std::string& ReplaceAll(std::string& text, const std::string& find, const std::string& replacement);

// The linear index of cell (row, col) of a grid of `columns` columns.
int ReportCellIndex(int columns, int row, int col);

} // namespace kel::rep
