#pragma once
// Printing a chart: every window that prints a chart lays it out for the page and draws it here,
// so the printed chart is the screen's chart fitted to the paper, with its texts at the size
// they have on screen.
#include <QRect>
#include <QSize>
#include <functional>

class QChart;
class QPainter;
class QPrinter;

namespace kel {

// The area a chart is printed on, in the coordinates of a painter on `printer`: the paper inside
// its margins, and at least half an inch inside the paper's edges where the margins are smaller.
QRect PrintArea(const QPrinter& printer);

// The size in screen pixels that `area` of a page printed at `dpi` dots per inch has: a chart laid
// out at this size and drawn over the area keeps its texts and lines as large as on screen.
QSize PrintLayoutSize(const QRect& area, int dpi);

// Draws `chart` over `area` of the painter's page, laid out at PrintLayoutSize(area, dpi). The
// chart is put back to its own size afterwards.
void PaintChartOnto(QPainter& painter, QChart& chart, const QRect& area, int dpi);

// Prints one chart on one page of `printer`: `make` builds the chart for the layout size it is
// given (the row labels and value ticks it chooses fit that size) and hands it over. False when
// the printer cannot start the page.
bool PrintChartPage(QPrinter& printer, const std::function<QChart*(QSize layout)>& make);

} // namespace kel
