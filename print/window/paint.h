#pragma once
// The painter back end of the report layer: replays a document's laid-out pages onto any paged
// device (the preview's printer, a real printer, a PDF file). Coordinates are twips from the
// top left corner of the paper.
#include <QString>

class QPagedPaintDevice;
class QPainter;

namespace kel::rep {

class ReportDocument;
struct Page;

// Draws one page; the painter's coordinates are device pixels from the paper's corner.
void PaintPage(QPainter& painter, const Page& page, double dotsPerInchX, double dotsPerInchY);

// Every page of `doc` onto `device` (its page orientation follows the document's). False when
// the device could not be painted on.
bool PaintDocument(QPagedPaintDevice& device, const ReportDocument& doc);

// The document as a PDF file.
bool WritePdf(const ReportDocument& doc, const QString& path);

} // namespace kel::rep
