/*
 * Prepares a report document, runs the report's drawing procedure and closes it, and supplies the
 * steps such a procedure calls on the way. PrintReport sets the printer defaults first, so they
 * hold until the procedure changes them. StartReport gives the document its texts before starting
 * it, and its result tells the caller whether to go on drawing. The other helpers act on the
 * document's current position and settings, so their order in a report matters.
 */
#include "print/printlayer.h"

#include "base/version.h"

namespace kel::rep {

bool IsReportKind(int16_t kind)
{
    switch (kind) {
    case kSimReport:
    case kStrategyReport:
    case kVantorSummaryReport:
    case kVantorBetReport:
    case kConditionReport:
    case kIndexReport: return true;
    default: return false;
    }
}

std::string ReportFooterTitle(const std::string& appTitle) { return "Orvantis Simulator " + appTitle + " " + ShortVersion(); }

void SetupPrinter(ReportDocument& doc)
{
    doc.setFontName("Arial");
    doc.setFontSize(40);
    doc.setBold(false);
    doc.setItalic(false);
    doc.setTextAlign(0);
    doc.setTableBorder(7);
    doc.setLayoutDefault(3);
}

void PrintReport(int16_t kind, ReportDocument& doc, const ReportProcedure& draw)
{
    SetupPrinter(doc);
    doc.setHeaderFooterSize(doc.preview() ? 20 : 18);
    if (IsReportKind(kind) && draw)
        draw(doc);
    // Also reached for an unknown kind or after StartReport gave up; ending a document that is not
    // open does nothing.
    doc.endDoc();
}

bool StartReport(ReportDocument& doc, const std::string& name, const std::string& header, const std::string& footer)
{
    doc.setDocumentName(name);
    doc.setHeader(header);
    doc.setFooter(footer);
    doc.startDoc();
    if (doc.error() != 0) {
        doc.abandonDoc();
        return false;
    }
    return true;
}

void ReportTop(ReportDocument& doc)
{
    doc.setTextAlign(1);
    doc.setCurrentY(1000);
    doc.setLayoutDefault(3);
    BeginReportSection(doc);
}

void BeginReportSection(ReportDocument& doc)
{
    // On a page 15,840 twips high the limit is 15,040: a section at 15,040 still moves down to
    // 15,180, one at 15,041 starts a new page.
    if (doc.currentY() > doc.pageHeight() - 800)
        doc.newPage();
    else
        doc.setCurrentY(doc.currentY() + 140);
}

void StampReportLogo(ReportDocument& doc)
{
    // At 4.8 twips per dot the logo is 576 by 172 twips, the fraction of 172.8 being dropped.
    const int w = static_cast<int>(kLogoWidth * doc.twipsPerDotX());
    const int h = static_cast<int>(kLogoHeight * doc.twipsPerDotY());
    const int left = doc.pageWidth() - doc.marginRight() - w - 100;
    const int top = doc.pageHeight() - doc.marginBottom() - h - 100;
    doc.picture(kLogoName, {left, top, w, h});
}

void DateLine(ReportDocument& doc, const ReportContext& ctx, bool blankBefore)
{
    doc.setTextAlign(2);
    doc.setFontSize(12);
    doc.setBold(true);
    if (blankBefore)
        doc.paragraph("");
    doc.paragraph(ctx.dateLine);
}

std::string& ReplaceAll(std::string& text, const std::string& find, const std::string& replacement)
{
    // An empty search text is found at every position, so the loop below would never end.
    if (find.empty())
        return text;
    size_t pos = 0;
    while ((pos = text.find(find, pos)) != std::string::npos) {
        text.replace(pos, find.size(), replacement);
        pos += replacement.size();
    }
    return text;
}

// Cells count row by row from 0: with 5 columns, row 2, column 3 is cell 13.
int ReportCellIndex(int columns, int row, int col) { return columns * row + col; }

} // namespace kel::rep
