/*
 * Prints an index report by first having its records turned into a plain list of blocks and then
 * replaying that list on the document. Layout choices come with the blocks; only the drawing calls
 * happen here.
 */
#include "index/indexprint.h"

#include "base/text1252.h"

namespace kel::rep {

void PrintIndexReport(ReportDocument& doc, const std::vector<ind::IndexReportRecord>& records,
                      const ReportContext& ctx)
{
    const ind::PrintedReport r = ind::BuildPrintedIndexReport(records, ctx.appTitle, ctx.dateLine);
    doc.setHeaderFooterSize(16);
    doc.setOrientation(0);
    doc.setHeaderFooterSize(16);
    doc.setTitle(Trim(SplitFrame(r.header, 1).centre));
    if (!StartReport(doc, r.documentName, r.header, r.footer))
        return;
    ReportTop(doc);
    for (const ind::PrintedBlock& b : r.blocks) {
        doc.setTextAlign(b.align);
        doc.setFontSize(b.points);
        doc.setBold(b.bold);
        if (b.kind == ind::PrintedBlock::Paragraph) {
            doc.paragraph(b.text);
            continue;
        }
        // Paragraph blocks have left the loop by now, so only tables get a border.
        doc.setTableBorder(7);
        doc.tableCells(b.format, b.rows);
    }
    StampReportLogo(doc);
    doc.endDoc();
}

} // namespace kel::rep
