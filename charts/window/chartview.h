#pragma once
// Draws a ChartSpec with Qt Charts. The view decides nothing about the figures: it maps the
// spec's series, rows, axes and look onto chart items, and can save, copy and print what it shows.
#include <QChartView>
#include <QImage>
#include <QString>
#include <filesystem>

#include "charts/chartplan.h"
#include "ui/chartaxis.h"
#include "ui/chartprint.h"

class QPainter;
class QPrinter;

namespace kel {

class ChartView : public QChartView {
    Q_OBJECT
public:
    explicit ChartView(QWidget* parent = nullptr);

    void draw(const ChartSpec& spec);
    const ChartSpec& spec() const { return spec_; }

    // The chart as a picture of `size` (the view's own size when empty).
    QImage image(QSize size = {}) const;
    // Writes the picture as PNG; false when the file cannot be written.
    bool savePng(const QString& path, QSize size = {}) const;
    void copyToClipboard() const;
    // Prints the chart over the printable area of the page (see PrintArea); false when the
    // printer cannot start the page.
    bool print(QPrinter& printer) const;
    // Draws the chart over `area` of a page printed at `dpi` dots per inch: the chart is drawn
    // anew at the area's shape and at the size the area has on screen (PrintLayoutSize), so it
    // fills the area, its row labels and value ticks are chosen for that size, and its texts keep
    // their size on paper.
    void paintOnto(QPainter& painter, const QRect& area, int dpi) const;

    // Number of chart items drawn (series of the Qt chart), for tests.
    int drawnSeries() const;
    // The footnote drawn under the plot (empty when none), for tests.
    QString drawnFootnote() const;
    // The key to the rings of a doughnut drawn at the foot of the chart (empty when none).
    QString drawnRingKey() const;
    // Where the title box lies in the chart's own coordinates once laid out (empty when the
    // chart has no title), and the text colour it is written in.
    QRectF titleRect() const;

private:
    // Hands the chart drawn over to the caller; the view keeps an empty one.
    QChart* takeChart();

    ChartSpec spec_;
    QString footnote_, ringKey_;
    class ChartTitleBox* title_ = nullptr;
};

// The label format of an axis for a number format of a ChartSpec ("0.0%" -> "%.1f%%", the form
// of its tick texts) and the factor the values are drawn with (100 for percentages).
struct AxisLabelForm {
    QString printfFormat;
    double scale = 1;
    ValueLabelForm ticks;
};
AxisLabelForm AxisLabelFormOf(const std::string& format);

// The ticks of a chart's two value axes (left and right) over the ranges their values take:
// round steps on each, the same number of ticks on both, and 0 on the same tick of both (each
// range is widened to hold 0), at most `maxTicks` ticks where the ranges allow it.
struct AlignedTicks {
    ValueTicks left, right;
};
AlignedTicks AlignValueTicks(double lo0, double hi0, double lo1, double hi1, int maxTicks);

// A logarithmic axis over lo..hi: from the power of ten at or below lo to the one at or above hi
// (1 to 10 when there is no positive range), each widened by a hair so both are labelled.
struct LogAxisRange {
    double min = 1, max = 10;
};
LogAxisRange LogRangeOf(double lo, double hi);

// The title picture "title5.bmp" of the program folder, tiled behind every chart title: sets the
// look's switch and file when the folder holds it (in any case of its name).
void FindTitlePicture(LookInputs& look, const std::filesystem::path& appFolder);

} // namespace kel
