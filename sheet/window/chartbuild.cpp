#include "sheet/window/chartbuild.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsLayout>
#include <QGuiApplication>
#include <QLineSeries>
#include <QScreen>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "base/cnum.h"
#include "base/fieldtable.h"
#include "state/programstate.h"
#include "ui/chartaxis.h"
#include "ui/charttitle.h"

namespace kel {

namespace {

QColor Q(const sheet::Rgb& c) { return QColor(c.r, c.g, c.b); }

// The y-axis picture as the form of the value axis's tick texts.
ValueLabelForm LabelForm(const std::string& picture)
{
    ValueLabelForm f;
    if (picture == "0.0%") {
        f.kind = ValueLabelForm::Kind::Percent;
        f.decimals = 1;
    } else if (picture == "0.0") {
        f.decimals = 1;
    }
    return f;
}

// How much of an area's fill colour shows: the grid lines behind the area stay visible.
constexpr int kAreaFillAlpha = 150;

// A text of the chart as it shows: control bytes replaced, on one line.
QString Shown(const std::string& text) { return QString::fromStdString(ShownLine(text)); }

// v times ten to the power k, for any k a double's exponent allows, in steps that neither
// overflow nor lose the figure in the smallest numbers.
double TimesPowerOfTen(double v, int k)
{
    for (; k > 300; k -= 300)
        v *= 1e300;
    for (; k < -300; k += 300)
        v *= 1e-300;
    return v * std::pow(10.0, k);
}

// The power of ten the values are drawn in units of: 0 for the figures themselves. Values too
// large for the plot to be worked out in (the span of two values near the largest double
// overflows) or too small for it (a span near nothing counts as none) are drawn as so many units
// of a power of ten, their ticks still written with the values' own figures.
int DrawnPowerOfTen(const sheet::ChartData& d, double scale)
{
    double most = 0;
    for (const sheet::ChartSeries& s : d.series)
        for (double v : s.values)
            if (std::isfinite(v))
                most = std::max(most, std::fabs(v));
    if (most == 0)
        return 0;
    const int e = static_cast<int>(std::floor(std::log10(most) + std::log10(scale)));
    return e > 200 || e < -6 ? e : 0;
}

// A value axis over lo..hi in units of ten to the power `shift`, its ticks written in the
// values' own figures (scientific form: "2.5E+307"), a percent sign after them for percentages.
QValueAxis* ShiftedValueAxis(double lo, double hi, int shift, bool percent, int lengthPx)
{
    const ValueTicks ticks = NiceValueTicks(lo, hi, ValueTickLimit(lengthPx));
    const std::vector<double> values = ticks.values();
    double largest = 0;
    for (double v : values)
        largest = std::max(largest, std::fabs(v));
    const int exponent = largest > 0 ? static_cast<int>(std::floor(std::log10(largest))) : 0;
    const int stepExponent = static_cast<int>(std::floor(std::log10(ticks.step) + 1e-9));
    const int decimals = std::clamp(exponent - stepExponent, 1, 6);
    auto* axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setStartValue(ticks.min);
    for (double v : values) {
        QString label = "0";
        if (v != 0) {
            // The mantissa as written for the drawn figure; the exponent raised by the shift.
            const std::string t = CFormat("%.*e", decimals, v);
            const size_t e = t.find('e');
            const int power = std::stoi(t.substr(e + 1)) + shift;
            label = QString::fromStdString(t.substr(0, e)) + (power < 0 ? "E-" : "E+") +
                    QString::number(std::abs(power)).rightJustified(2, '0');
        }
        if (percent)
            label += "%";
        axis->append(label, v);
    }
    axis->setRange(ticks.min, ticks.max);
    return axis;
}

} // namespace

QChart* BuildChart(const sheet::ChartData& data, const sheet::ChartLook& look, const QFont& base, int widthPx,
                   int heightPx)
{
    auto* chart = new QChart;
    const sheet::ChartData& d = data;
    const sheet::ChartLook& l = look;
    // The backdrop fills the whole chart, square, so that the title box at its top lies on it.
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setBackgroundRoundness(0);
    // The title in its box, drawn as the statistics charts draw theirs. The blanks before a
    // title give way to the box's own room: the words stand in its middle.
    if (!Shown(d.title).trimmed().isEmpty()) {
        ChartTitleStyle title;
        title.text = Shown(d.title).trimmed();
        title.font = base;
        title.font.setPointSize(l.titleFontSize);
        title.font.setBold(l.titleBold);
        title.textColour = Q(l.titleTextColour);
        title.fill = Q(l.titleBackColour);
        title.frameColour = Q(l.titleFrameColour);
        title.frameWidth = l.titleFrame ? 1 : 0;
        const QScreen* screen = QGuiApplication::primaryScreen();
        title.shadow = l.titleShadow * (screen ? screen->logicalDotsPerInchY() : 96.0) / 72;
        title.pictureFile = TitlePictureIn(State().AppFolder);
        AddTitleBox(chart, title);
    }
    if (l.backdropGradient) {
        QLinearGradient g(0, 0, 0, 1);
        g.setCoordinateMode(QGradient::ObjectBoundingMode);
        g.setColorAt(0, Q(l.backdropColour));
        g.setColorAt(1, Q(l.backdropEnd));
        chart->setBackgroundBrush(g);
    } else {
        chart->setBackgroundBrush(Q(l.backdropColour));
    }
    if (l.plotBaseColour) {
        chart->setPlotAreaBackgroundBrush(Q(*l.plotBaseColour));
        chart->setPlotAreaBackgroundVisible(true);
    }
    QFont labelFont = base;
    labelFont.setPointSize(l.axisLabelFontSize);
    labelFont.setBold(l.axisLabelsBold);
    const bool percent = d.yFormat == "0.0%";
    const double scale = percent ? 100 : 1;
    // Each value as drawn: a percentage in hundredths, in units of the power of ten when needed.
    const int shift = DrawnPowerOfTen(d, scale);
    auto drawn = [shift, scale](double v) { return shift == 0 ? v * scale : TimesPowerOfTen(v, -shift) * scale; };
    QStringList categories;
    for (const std::string& p : d.pointLabels)
        categories << Shown(p);
    const int points = d.series.empty() ? 0 : static_cast<int>(d.series.front().values.size());
    double lo = 0, hi = 0;
    for (const sheet::ChartSeries& s : d.series)
        for (double v : s.values) {
            lo = std::min(lo, drawn(v));
            hi = std::max(hi, drawn(v));
        }
    // Ticks at round numbers over the drawn values.
    const int length = heightPx > 0 ? heightPx : widthPx * 2 / 3;
    QValueAxis* y = shift == 0 ? ReadableValueAxis(lo, hi > lo ? hi : lo + 1, LabelForm(d.yFormat), length)
                               : ShiftedValueAxis(lo, hi > lo ? hi : lo + 1, shift, percent, length);
    QAbstractAxis* x = nullptr;
    if (d.type == sheet::ChartType::Bar2D) {
        auto* bars = new QBarSeries;
        for (const sheet::ChartSeries& s : d.series) {
            auto* set = new QBarSet(Shown(s.label));
            for (double v : s.values)
                *set << drawn(v);
            bars->append(set);
        }
        chart->addSeries(bars);
        x = ReadableRowAxis(categories, labelFont, false, true, widthPx);
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);
        bars->attachAxis(x);
        bars->attachAxis(y);
    } else {
        if (categories.size() == points && points > 0 && points <= 120) {
            x = ReadableRowAxis(categories, labelFont, false, false, widthPx);
        } else {
            auto* v = new QValueAxis;
            v->setRange(0, std::max(1, points - 1));
            x = v;
        }
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);
        for (const sheet::ChartSeries& s : d.series) {
            auto* line = new QLineSeries;
            for (int i = 0; i < static_cast<int>(s.values.size()); ++i)
                line->append(i, drawn(s.values[static_cast<size_t>(i)]));
            if (d.type == sheet::ChartType::Line2D) {
                line->setName(Shown(s.label));
                chart->addSeries(line);
                line->attachAxis(x);
                line->attachAxis(y);
            } else {
                auto* area = new QAreaSeries(line);
                line->setParent(area); // an area does not own its edge; it goes with the area
                area->setName(Shown(s.label));
                chart->addSeries(area);
                // The theme's colour, see-through, with the edge drawn solid.
                QColor fill = area->color();
                area->setBorderColor(fill);
                fill.setAlpha(kAreaFillAlpha);
                area->setColor(fill);
                area->attachAxis(x);
                area->attachAxis(y);
            }
        }
    }
    for (QAbstractAxis* a : {x, static_cast<QAbstractAxis*>(y)}) {
        a->setLabelsFont(labelFont);
        a->setLabelsBrush(Q(l.axisTextColour));
        a->setLabelsVisible(d.axisScalesShown);
        QFont atf = base;
        atf.setPointSize(l.axisTitleFontSize);
        a->setTitleFont(atf);
        a->setTitleBrush(Q(l.axisTextColour));
        a->setTitleVisible(d.axisTitlesShown);
    }
    x->setTitleText(Shown(d.xTitle));
    y->setTitleText(Shown(d.yTitle));
    if (l.yGridShown)
        y->setGridLineVisible(*l.yGridShown);
    chart->legend()->setVisible(d.legendShown && l.legendShown);
    chart->legend()->setAlignment(d.legendBottom ? Qt::AlignBottom : Qt::AlignRight);
    QFont leg = base;
    leg.setPointSize(l.legendFontSize);
    chart->legend()->setFont(leg);
    chart->legend()->setLabelColor(Q(l.legendTextColour));
    return chart;
}

} // namespace kel
