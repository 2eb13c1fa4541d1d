/*
 * Replays laid-out pages through a QPainter scaled so that one unit is one twip. WritePdf prepares
 * a PDF device and hands it to PaintDocument, which opens the painter and calls PaintPage for each
 * page. Positions and line breaks come from the layout; only the width of a text is measured again
 * here, since the real font may differ from the layout's width table.
 */
#include "print/window/paint.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include "print/document.h"

namespace kel::rep {

namespace {

QFont QtFont(const FontSpec& f)
{
    QFont q(QString::fromStdString(f.name));
    // A 12 point font becomes 240 units high. A size in points would be scaled by the device
    // resolution a second time, and Qt refuses a pixel size below 1.
    q.setPixelSize(std::max(1, f.points * 20)); // twips: the painter is scaled to twips
    q.setBold(f.bold);
    q.setItalic(f.italic);
    return q;
}

void DrawLogo(QPainter& p, const QRectF& r)
{
    // PaintPage sets its pen and brush once per page, so the logo's colours must not reach the
    // lines and boxes drawn after it.
    p.save();
    p.setPen(QPen(QColor(0, 0, 128), 8));
    p.setBrush(QColor(230, 230, 250));
    p.drawRoundedRect(r, r.height() / 5, r.height() / 5);
    QFont f("Arial");
    f.setPixelSize(std::max(1, static_cast<int>(r.height() * 0.55)));
    f.setBold(true);
    p.setFont(f);
    p.drawText(r, Qt::AlignCenter, QStringLiteral("Kelvane"));
    p.restore();
}

} // namespace

void PaintPage(QPainter& p, const Page& page, double dpiX, double dpiY)
{
    p.save();
    // An inch is 1,440 twips: at 600 dpi a paper width of 12,240 twips covers 5,100 device pixels.
    p.scale(dpiX / 1440.0, dpiY / 1440.0);
    p.setPen(QPen(Qt::black, 10));
    p.setBrush(Qt::NoBrush);
    for (const DrawOp& o : page.ops) {
        const QRectF r(o.r.x, o.r.y, o.r.w, o.r.h);
        switch (o.kind) {
        case DrawOp::Text: {
            const QFont f = QtFont(o.font);
            p.setFont(f);
            const QString text = QString::fromStdString(o.text);
            const double width = QFontMetricsF(f).horizontalAdvance(text);
            const int flags = Qt::AlignVCenter | (o.align == HAlign::Left    ? Qt::AlignLeft
                                                  : o.align == HAlign::Right ? Qt::AlignRight
                                                                             : Qt::AlignHCenter);
            if (width > r.width() && width > 0) {
                // A font wider than the layout's measure is squeezed into the box, never past it.
                p.save();
                // Moving the origin to the box's left edge keeps that edge in place while x
                // shrinks. A text 1,200 wide in a box of 1,000 is drawn at 5/6 of its width and
                // full height.
                p.translate(r.x(), 0);
                p.scale(r.width() / width, 1.0);
                p.drawText(QRectF(0, r.y(), width, r.height()), flags, text);
                p.restore();
            } else {
                p.drawText(r, flags | Qt::TextDontClip, text);
            }
            break;
        }
        case DrawOp::Line: p.drawLine(QPointF(o.r.x, o.r.y), QPointF(o.r.x + o.r.w, o.r.y + o.r.h)); break;
        case DrawOp::Box: p.drawRect(r); break;
        case DrawOp::Picture: DrawLogo(p, r); break;
        }
    }
    p.restore();
}

bool PaintDocument(QPagedPaintDevice& device, const ReportDocument& doc)
{
    // Orientation and margins come before begin so that they hold for the first page; zero margins
    // put the origin at the paper's corner.
    device.setPageOrientation(doc.orientation() == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
    device.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const auto& pages = doc.pages();
    for (size_t i = 0; i < pages.size(); ++i) {
        // begin has already opened the first page, so a new one is needed only between pages.
        if (i > 0)
            device.newPage();
        PaintPage(painter, pages[i], device.logicalDpiX(), device.logicalDpiY());
    }
    painter.end();
    return true;
}

bool WritePdf(const ReportDocument& doc, const QString& path)
{
    QPdfWriter writer(path);
    writer.setResolution(600);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    writer.setTitle(QString::fromStdString(doc.title()));
    return PaintDocument(writer, doc);
}

} // namespace kel::rep
