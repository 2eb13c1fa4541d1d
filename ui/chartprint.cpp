#include "ui/chartprint.h"

#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <algorithm>
#include <memory>

namespace kel {

namespace {

// The dots per inch the screen's fonts are measured at.
int ScreenDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int dpi = screen ? qRound(screen->logicalDotsPerInchY()) : 96;
    return dpi > 0 ? dpi : 96;
}

} // namespace

QRect PrintArea(const QPrinter& printer)
{
    const int dpi = printer.resolution();
    const QPageLayout layout = printer.pageLayout();
    const QRect paper = layout.fullRectPixels(dpi);
    const QMargins margins = layout.marginsPixels(dpi);
    // Painter coordinates start at the paper's corner on a full-page printer, else at the margins.
    const QPoint origin = printer.fullPage() ? QPoint(0, 0) : QPoint(-margins.left(), -margins.top());
    const int least = dpi / 2;
    return QRect(origin, paper.size())
        .adjusted(std::max(margins.left(), least), std::max(margins.top(), least), -std::max(margins.right(), least),
                  -std::max(margins.bottom(), least));
}

QSize PrintLayoutSize(const QRect& area, int dpi)
{
    if (area.isEmpty() || dpi <= 0)
        return {};
    const int screen = ScreenDpi();
    return QSize(std::max(1, area.width() * screen / dpi), std::max(1, area.height() * screen / dpi));
}

void PaintChartOnto(QPainter& painter, QChart& chart, const QRect& area, int dpi)
{
    const QSize layout = PrintLayoutSize(area, dpi);
    if (layout.isEmpty())
        return;
    // A chart without a view is drawn from a scene of its own for the time being.
    std::unique_ptr<QGraphicsScene> own;
    if (!chart.scene()) {
        own = std::make_unique<QGraphicsScene>();
        own->addItem(&chart);
    }
    const QRectF before = chart.geometry();
    chart.setGeometry(QRectF(QPointF(0, 0), QSizeF(layout)));
    if (chart.layout())
        chart.layout()->activate(); // the plot and the axes take the page's shape now, not later
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(area);
    chart.scene()->render(&painter, QRectF(area), QRectF(chart.geometry()), Qt::IgnoreAspectRatio);
    painter.restore();
    chart.setGeometry(before);
    if (own)
        own->removeItem(&chart);
}

bool PrintChartPage(QPrinter& printer, const std::function<QChart*(QSize layout)>& make)
{
    const int dpi = printer.resolution();
    const QRect area = PrintArea(printer);
    std::unique_ptr<QChart> chart(make(PrintLayoutSize(area, dpi)));
    if (!chart)
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    PaintChartOnto(painter, *chart, area, dpi);
    return painter.end();
}

} // namespace kel
