#pragma once
// Draws a ChartSpec with Qt Charts. The view decides nothing about the figures: it maps the
// spec's series, rows, axes and look onto chart items, and can save, copy and print what it shows.
#include <QChartView>
#include <QImage>
#include <QString>

#include "charts/chartplan.h"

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
    void print(QPrinter& printer) const;

    // Number of chart items drawn (series of the Qt chart), for tests.
    int drawnSeries() const;
    // The footnote drawn under the plot (empty when none), for tests.
    QString drawnFootnote() const;

private:
    ChartSpec spec_;
    QString footnote_;
};

// The label format of an axis for a number format of a ChartSpec ("0.0%" -> "%.1f%%") and the
// factor the values are drawn with (100 for percentages).
struct AxisLabelForm {
    QString printfFormat;
    double scale = 1;
};
AxisLabelForm AxisLabelFormOf(const std::string& format);

} // namespace kel
