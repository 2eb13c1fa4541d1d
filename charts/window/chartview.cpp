#include "charts/window/chartview.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QSet>
#include <QChart>
#include <QClipboard>
#include <QFontMetrics>
#include <QGraphicsItem>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QGuiApplication>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrinter>
#include <QRadialGradient>
#include <QScatterSeries>
#include <QSplineSeries>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <utility>

#include "base/boxnumber.h"
#include "ui/chartaxis.h"
#include "ui/charttitle.h"

namespace kel {

namespace {

QColor C(const Rgb& c) { return QColor(c.r, c.g, c.b); }

bool IsPie(const ChartSpec& s) { return s.type == ChartType::Doughnut3D; }

// Which ring of a doughnut is which: "Inner ring: Positive Counts   Outer ring: Negative Counts",
// or "Ring: Positive Counts" for a single one. Rings drawn without a value or a name are left out.
QString RingKey(const ChartSpec& s)
{
    QStringList names;
    for (int r = 0; r < s.rows(); ++r) {
        bool drawn = false;
        for (int k = 0; k < s.seriesCount(); ++k)
            drawn = drawn || s.hasValue(r, k);
        const QString name = QString::fromStdString(s.rowLabels[static_cast<size_t>(r)]).trimmed();
        if (drawn && !name.isEmpty())
            names << name;
    }
    if (names.size() == 1)
        return QStringLiteral("Ring: %1").arg(names.front());
    if (names.size() == 2)
        return QStringLiteral("Inner ring: %1     Outer ring: %2").arg(names[0], names[1]);
    return {};
}

// Values as drawn: stacked percentage rows become shares of their row, stacked series are
// drawn on top of the ones before them.
std::vector<std::vector<double>> DrawnValues(const ChartSpec& s, double scale)
{
    std::vector<std::vector<double>> v(static_cast<size_t>(s.seriesCount()));
    for (int k = 0; k < s.seriesCount(); ++k)
        v[static_cast<size_t>(k)] = s.series[static_cast<size_t>(k)].values;
    if (s.valueAxis.percentOfRow) {
        for (int r = 0; r < s.rows(); ++r) {
            double sum = 0;
            for (int k = 0; k < s.seriesCount(); ++k)
                if (!std::isnan(v[static_cast<size_t>(k)][static_cast<size_t>(r)]))
                    sum += v[static_cast<size_t>(k)][static_cast<size_t>(r)];
            for (int k = 0; k < s.seriesCount(); ++k) {
                double& x = v[static_cast<size_t>(k)][static_cast<size_t>(r)];
                x = sum > 0 && !std::isnan(x) ? x / sum * 100 : ChartSpec::kNone;
            }
        }
        return v;
    }
    for (auto& series : v)
        for (double& x : series)
            if (!std::isnan(x))
                x *= scale;
    return v;
}

void StyleAxis(QAbstractAxis* axis, const ChartLook& look)
{
    QFont f = axis->labelsFont();
    f.setPointSize(look.axisFontPt);
    f.setBold(look.axisBold);
    axis->setLabelsFont(f);
    axis->setLabelsColor(C(look.axisText));
    axis->setTitleBrush(C(look.axisText));
}

// The axis's title, where the chart names one (the unit of its values).
void TitleAxis(QAbstractAxis* axis, const ChartAxis& a, const ChartLook& look)
{
    if (a.title.empty())
        return;
    QFont f = axis->titleFont();
    f.setPointSize(look.axisFontPt);
    f.setBold(false);
    axis->setTitleFont(f);
    axis->setTitleText(QString::fromStdString(a.title));
    axis->setTitleVisible(true);
}

// The lowest and highest value drawn against an axis.
struct Extent {
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    void add(double v)
    {
        if (std::isfinite(v)) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
};

AxisLabelForm FormOfAxis(const ChartAxis& a)
{
    if (a.percentOfRow)
        return AxisLabelForm{"%.0f%%", 1, ValueLabelForm{ValueLabelForm::Kind::Percent, 0}};
    return AxisLabelFormOf(a.format);
}

// A value axis over the values drawn against it: round ticks written out in full where they fit
// (a logarithmic axis keeps its powers of ten).
QAbstractAxis* ValueAxisFor(const ChartAxis& a, const ChartLook& look, Extent e, int lengthPx)
{
    const AxisLabelForm form = FormOfAxis(a);
    if (a.logarithmic) {
        auto* axis = new QLogValueAxis;
        // Labels stand at the powers of ten; the axis runs from the power at or below the lowest
        // value to the one at or above the highest, so every point lies inside the plot and the
        // lowest decade is labelled too. Small percentages are written as they are (0.01%), not
        // cut to a fixed number of decimals.
        const LogAxisRange range = LogRangeOf(e.lo, e.hi);
        QString format = form.printfFormat;
        if (form.ticks.kind == ValueLabelForm::Kind::Percent)
            format = QStringLiteral("%g%%");
        else if (form.ticks.kind == ValueLabelForm::Kind::Plain && e.lo >= 1)
            format = QStringLiteral("%.0f"); // whole numbers written out, never "1e+06"
        axis->setLabelFormat(format);
        axis->setBase(10);
        axis->setRange(range.min, range.max);
        StyleAxis(axis, look);
        TitleAxis(axis, a, look);
        return axis;
    }
    if (a.percentOfRow)
        e = Extent{0, 100};
    QValueAxis* axis = ReadableValueAxis(e.lo, e.hi, form.ticks, lengthPx);
    axis->setGridLineVisible(look.valueGridlines);
    StyleAxis(axis, look);
    TitleAxis(axis, a, look);
    return axis;
}

// Two value axes over the values drawn against each, with their ticks at the same heights: as
// many ticks on each, and the zero of each on the same tick. The right axis draws no grid lines
// of its own, so the plot has one set of lines and both axes read against it.
std::pair<QAbstractAxis*, QAbstractAxis*> AlignedValueAxes(const ChartAxis& left, const ChartAxis& right,
                                                           const ChartLook& look, Extent e0, Extent e1, int lengthPx)
{
    const AlignedTicks t = AlignValueTicks(e0.lo, e0.hi, e1.lo, e1.hi, ValueTickLimit(lengthPx));
    QValueAxis* y = ValueAxisOfTicks(t.left, FormOfAxis(left).ticks);
    QValueAxis* y2 = ValueAxisOfTicks(t.right, FormOfAxis(right).ticks);
    y->setGridLineVisible(look.valueGridlines);
    y2->setGridLineVisible(false);
    y2->setMinorGridLineVisible(false);
    StyleAxis(y, look);
    StyleAxis(y2, look);
    TitleAxis(y, left, look);
    TitleAxis(y2, right, look);
    return {y, y2};
}

// The row axis at the look's axis font.
QAbstractAxis* RowAxis(const ChartSpec& s, const QStringList& categories, bool bars, int widthPx)
{
    QFont font;
    font.setPointSize(s.look.axisFontPt);
    font.setBold(s.look.axisBold);
    return ReadableRowAxis(categories, font, s.categoryLabelsStanding, bars, widthPx);
}

// The axis of rows standing at the values of their labels: round steps written out as a value
// axis writes them, as many as fit the plot's width side by side.
QAbstractAxis* RowValueAxis(const ChartSpec& s, const std::vector<double>& at, int widthPx)
{
    Extent e;
    for (double x : at)
        e.add(x);
    QFont font;
    font.setPointSize(s.look.axisFontPt);
    font.setBold(s.look.axisBold);
    const QFontMetrics fm(font);
    // The plot takes about two thirds of the chart's width (value axes, margins).
    const int room = std::max(widthPx, 480) * 2 / 3;
    ValueTicks ticks;
    for (int limit = ValueTickLimit(room); limit >= 2; --limit) {
        ticks = NiceValueTicks(e.lo, e.hi, limit);
        const QStringList texts = ValueTickTexts(ticks, ValueLabelForm{});
        int widest = 1;
        for (const QString& t : texts)
            widest = std::max(widest, fm.horizontalAdvance(t));
        if (static_cast<int>(texts.size()) * (widest + 16) <= room)
            break;
    }
    return ValueAxisOfTicks(ticks, ValueLabelForm{});
}

// The label of the bottom axis nearest the plot's right edge runs past that edge by up to half
// its width; where no axis stands to the right of the plot to take it, the chart's right margin
// leaves room for it, so the label is drawn whole.
void KeepLastBottomLabelInside(QChart* c, int widthPx)
{
    for (QAbstractAxis* a : c->axes(Qt::Vertical))
        if (a->alignment() == Qt::AlignRight)
            return;
    const QList<QAbstractAxis*> bottom = c->axes(Qt::Horizontal);
    auto* x = bottom.isEmpty() ? nullptr : qobject_cast<QCategoryAxis*>(bottom.front());
    if (!x || x->labelsPosition() != QCategoryAxis::AxisLabelsPositionOnValue || x->count() == 0 || !(x->max() > x->min()))
        return;
    const QFontMetrics fm(x->labelsFont());
    const QString last = x->categoriesLabels().back();
    const int half = (x->labelsAngle() != 0 ? fm.height() : fm.horizontalAdvance(last.trimmed())) / 2 + 4;
    // The plot takes at least about two thirds of the chart's width: the label's distance from the
    // edge is taken no larger than that gives.
    const double fromEdge = (x->max() - x->endValue(last)) / (x->max() - x->min()) * (std::max(widthPx, 1) * 2 / 3);
    const int need = half - static_cast<int>(fromEdge);
    QMargins m = c->margins();
    if (need > m.right()) {
        m.setRight(need);
        c->setMargins(m);
    }
}

// Colours of the series, the same in every ring and chart.
QColor SeriesColour(int k)
{
    static const QColor palette[] = {QColor(0, 160, 255), QColor(255, 210, 0), QColor(220, 40, 40), QColor(170, 170, 170),
                                     QColor(255, 128, 0), QColor(160, 90, 220), QColor(0, 128, 0), QColor(0, 200, 180),
                                     QColor(240, 110, 170), QColor(140, 100, 60)};
    return palette[k % 10];
}

} // namespace

namespace {

// The chart's title box in the chart's look: its picture, frame and shadow, its place at the
// top left or the top centre.
ChartTitleStyle TitleStyleOf(const ChartSpec& s, qreal dpi)
{
    const ChartLook& look = s.look;
    ChartTitleStyle t;
    t.text = QString::fromStdString(s.title);
    t.font.setPointSize(look.titleFontPt);
    t.font.setBold(look.titleBold);
    t.textColour = C(look.titleText);
    t.fill = C(look.titleFill);
    t.frameColour = C(look.titleFrameColour);
    if (look.titlePicture)
        t.pictureFile = QString::fromStdString(look.titlePictureFile);
    t.frameWidth = look.titleThickFrame ? std::max(3.0, dpi / 32) : look.titleFrame ? 1.0 : 0.0;
    t.shadow = look.titleShadow ? 2.5 * dpi / 72 : 0;
    t.left = s.titlePlace == TitlePlace::TopLeft;
    return t;
}

} // namespace

AlignedTicks AlignValueTicks(double lo0, double hi0, double lo1, double hi1, int maxTicks)
{
    maxTicks = std::max(maxTicks, 3);
    // Both ranges hold 0, so each axis has a tick at 0.
    auto withZero = [](double& lo, double& hi) {
        if (!std::isfinite(lo) || !std::isfinite(hi) || lo > hi)
            lo = hi = 0;
        lo = std::min(lo, 0.0);
        hi = std::max(hi, 0.0);
    };
    withZero(lo0, hi0);
    withZero(lo1, hi1);
    AlignedTicks out;
    // The finest steps whose ticks below and above 0, taken the larger on either axis, fit.
    for (int m = maxTicks; m >= 2; --m) {
        ValueTicks a = NiceValueTicks(lo0, hi0, m), b = NiceValueTicks(lo1, hi1, m);
        const long long below = std::max(std::llround(-a.min / a.step), std::llround(-b.min / b.step));
        const long long above = std::max(std::llround(a.max / a.step), std::llround(b.max / b.step));
        a.min = -static_cast<double>(below) * a.step;
        a.max = static_cast<double>(above) * a.step;
        b.min = -static_cast<double>(below) * b.step;
        b.max = static_cast<double>(above) * b.step;
        out = {a, b};
        if (below + above + 1 <= maxTicks)
            break;
    }
    return out;
}

LogAxisRange LogRangeOf(double lo, double hi)
{
    if (!(lo > 0) || !std::isfinite(lo) || !(hi >= lo) || !std::isfinite(hi))
        return {};
    LogAxisRange r;
    r.min = std::pow(10.0, std::floor(std::log10(lo) + 1e-9));
    r.max = std::pow(10.0, std::ceil(std::log10(hi) - 1e-9));
    if (!(r.max > r.min))
        r.max = r.min * 10;
    // A hair beyond the powers, so that rounding in the axis's own logarithms never drops the
    // label of the first or last power.
    r.min *= 1 - 1e-9;
    r.max *= 1 + 1e-9;
    return r;
}

AxisLabelForm AxisLabelFormOf(const std::string& format)
{
    if (format.empty())
        return {"%g", 1, {}};
    const bool percent = format.find('%') != std::string::npos;
    const bool sci = format.find('E') != std::string::npos || format.find('e') != std::string::npos;
    const bool money = format.find('$') != std::string::npos;
    int decimals = 0;
    if (const size_t point = format.find('.'); point != std::string::npos)
        for (size_t i = point + 1; i < format.size() && (format[i] == '0' || format[i] == '#'); ++i)
            ++decimals;
    QString f;
    if (sci)
        f = QStringLiteral("%.%1e").arg(std::max(decimals, 1));
    else
        f = QStringLiteral("%.%1f").arg(decimals);
    if (money)
        f.prepend('$');
    if (percent)
        f += QStringLiteral("%%");
    using Kind = ValueLabelForm::Kind;
    const Kind kind = percent ? Kind::Percent : money ? Kind::Money : sci ? Kind::Scientific : Kind::Plain;
    return {f, percent ? 100.0 : 1.0, ValueLabelForm{kind, decimals}};
}

void FindTitlePicture(LookInputs& look, const std::filesystem::path& appFolder)
{
    const QString file = TitlePictureIn(appFolder);
    look.titlePicture = !file.isEmpty();
    look.titlePictureFile = file.toStdString();
}

ChartView::ChartView(QWidget* parent) : QChartView(new QChart, parent)
{
    setRenderHint(QPainter::Antialiasing);
}

int ChartView::drawnSeries() const { return static_cast<int>(chart()->series().size()); }

QRectF ChartView::titleRect() const { return title_ ? title_->mapRectToScene(title_->box()) : QRectF(); }

QString ChartView::drawnFootnote() const { return footnote_; }

QString ChartView::drawnRingKey() const { return ringKey_; }

void ChartView::draw(const ChartSpec& s)
{
    spec_ = s;
    auto* c = new QChart;
    const ChartLook& look = s.look;

    // Background.
    if (!look.backgroundFill) {
        c->setBackgroundBrush(Qt::white);
    } else if (look.backdrop) {
        if (look.ovalGradient) {
            QRadialGradient g(0.5, 0.5, 0.7);
            g.setCoordinateMode(QGradient::ObjectBoundingMode);
            g.setColorAt(0, C(look.gradientFrom));
            g.setColorAt(1, C(look.gradientTo));
            c->setBackgroundBrush(g);
        } else {
            QLinearGradient g(0, 0, 0, 1);
            g.setCoordinateMode(QGradient::ObjectBoundingMode);
            g.setColorAt(0, C(look.gradientFrom));
            g.setColorAt(1, C(look.gradientTo));
            c->setBackgroundBrush(g);
        }
    } else {
        c->setBackgroundBrush(C(look.plainBackground));
    }
    c->setBackgroundPen(Qt::NoPen);
    if (look.wallFill) {
        c->setPlotAreaBackgroundBrush(C(*look.wallFill));
        c->setPlotAreaBackgroundVisible(true);
    }

    // Legend.
    QLegend* legend = c->legend();
    legend->setVisible(s.legend != LegendPlace::Hidden);
    legend->setAlignment(Qt::AlignBottom);
    QFont lf = legend->font();
    lf.setPointSize(look.legendFontPt);
    legend->setFont(lf);
    legend->setLabelColor(C(look.legendText));

    const AxisLabelForm primary = AxisLabelFormOf(s.valueAxis.format);
    const AxisLabelForm secondary = AxisLabelFormOf(s.secondaryAxis.format);
    // The plot takes about two thirds of the chart's height.
    const int plotHeight = std::max(height(), 360) * 2 / 3;
    QStringList categories;
    for (const std::string& l : s.rowLabels)
        categories << QString::fromStdString(l);
    QString ringKey;

    if (IsPie(s)) {
        // One ring per row, the first inside.
        const int rings = std::max(s.rows(), 1);
        // Slice labels stand outside the outer ring: the rings leave them room.
        bool labels = false;
        for (const ChartSeries& cs : s.series)
            labels = labels || cs.pointLabels;
        const double outer = labels ? 0.55 : 0.8;
        for (int r = 0; r < s.rows(); ++r) {
            auto* pie = new QPieSeries;
            const double inner = s.interiorRatio * outer;
            const double step = (outer - inner) / rings;
            pie->setHoleSize(inner + step * r);
            pie->setPieSize(inner + step * (r + 1));
            pie->setName(QString::fromStdString(s.rowLabels[static_cast<size_t>(r)]));
            for (int k = 0; k < s.seriesCount(); ++k) {
                const double v = s.value(r, k);
                if (std::isnan(v))
                    continue;
                const ChartSeries& cs = s.series[static_cast<size_t>(k)];
                QPieSlice* slice = pie->append(QString::fromStdString(cs.label), v);
                slice->setColor(SeriesColour(k).darker(100 + 25 * r));
                if (cs.pointLabels) {
                    // The outer ring's labels stand outside it with the series' names; an inner
                    // ring's stand in its slices, in black on the slice's colour.
                    const bool outside = r == s.rows() - 1;
                    if (outside) {
                        slice->setLabel(QStringLiteral("%1 %2%").arg(QString::fromStdString(cs.label)).arg(v, 0, 'f', 1));
                        slice->setLabelColor(C(s.pointLabelText));
                    } else {
                        slice->setLabel(QStringLiteral("%1%").arg(v, 0, 'f', 1));
                        slice->setLabelPosition(QPieSlice::LabelInsideHorizontal);
                        slice->setLabelColor(Qt::black);
                    }
                    slice->setLabelVisible(outside || v > 0);
                    QFont pf = slice->labelFont();
                    pf.setPointSize(s.pointLabelFontPt);
                    slice->setLabelFont(pf);
                }
                if (cs.pullOut > 0) {
                    slice->setExploded(true);
                    slice->setExplodeDistanceFactor(cs.pullOut);
                }
            }
            c->addSeries(pie);
        }
        ringKey = RingKey(s);
    } else if (s.type == ChartType::HiLo2D && s.seriesCount() >= 2) {
        // One band from each row's low (series 1) to its high (series 2); rows without values
        // leave a gap.
        QAbstractAxis* x = RowAxis(s, categories, false, width());
        x->setGridLineVisible(false);
        StyleAxis(x, look);
        c->addAxis(x, Qt::AlignBottom);
        auto* high = new QLineSeries;
        auto* low = new QLineSeries;
        Extent e;
        for (int r = 0; r < s.rows(); ++r) {
            if (!s.hasValue(r, 0) || !s.hasValue(r, 1))
                continue;
            low->append(r, s.value(r, 0) * primary.scale);
            high->append(r, s.value(r, 1) * primary.scale);
            e.add(s.value(r, 0) * primary.scale);
            e.add(s.value(r, 1) * primary.scale);
        }
        QAbstractAxis* y = ValueAxisFor(s.valueAxis, look, e, plotHeight);
        c->addAxis(y, Qt::AlignLeft);
        auto* band = new QAreaSeries(high, low);
        high->setParent(band); // an area does not own its edges; they go with the area
        low->setParent(band);
        band->setName(QString::fromStdString(s.series[0].label));
        QPen pen = band->pen();
        pen.setWidth(std::max(s.series[0].penWidth, 1));
        band->setPen(pen);
        c->addSeries(band);
        band->attachAxis(x);
        band->attachAxis(y);
    } else if (s.type == ChartType::Bubble2D) {
        // Series come in threes per bubble: x, y, size.
        Extent ex, ey;
        for (int k = 0; k + 2 < s.seriesCount(); k += 3)
            for (int r = 0; r < s.rows(); ++r)
                if (s.hasValue(r, k) && s.hasValue(r, k + 1)) {
                    ex.add(s.value(r, k));
                    ey.add(s.value(r, k + 1) * primary.scale);
                }
        QValueAxis* x = ReadableValueAxis(ex.lo, ex.hi, ValueLabelForm{}, std::max(width(), 480) * 2 / 3);
        QAbstractAxis* y = ValueAxisFor(s.valueAxis, look, ey, plotHeight);
        StyleAxis(x, look);
        c->addAxis(x, Qt::AlignBottom);
        c->addAxis(y, Qt::AlignLeft);
        for (int k = 0; k + 2 < s.seriesCount(); k += 3) {
            if (s.series[static_cast<size_t>(k)].absent)
                continue;
            auto* dots = new QScatterSeries;
            dots->setName(QString::fromStdString(s.series[static_cast<size_t>(k)].label));
            dots->setMarkerSize(24);
            for (int r = 0; r < s.rows(); ++r)
                if (s.hasValue(r, k) && s.hasValue(r, k + 1))
                    dots->append(s.value(r, k), s.value(r, k + 1) * primary.scale);
            dots->setPointLabelsVisible(s.series[static_cast<size_t>(k)].pointLabels);
            dots->setPointLabelsFormat(dots->name());
            c->addSeries(dots);
            dots->attachAxis(x);
            dots->attachAxis(y);
        }
    } else {
        bool anyBars = false;
        int areas = 0;
        for (const ChartSeries& cs : s.series) {
            anyBars = anyBars || cs.kind == SeriesKind::Bar || (cs.kind == SeriesKind::Default && s.type == ChartType::Bar3D);
            areas += cs.kind == SeriesKind::Area || (cs.kind == SeriesKind::Default && s.type == ChartType::Area3D);
        }
        // Areas that are not stacked would lie over each other and hide the smaller ones (a
        // flat view has no depth to set them apart): two or more of them stand as bars side by
        // side instead, so every series stays in view.
        const bool areasAsBars = !s.stacked && areas >= 2;
        anyBars = anyBars || areasAsBars;
        // Where each row is drawn along the bottom axis: side by side, or at its label's value.
        const bool rowsAtValues = s.rowsAtLabelValues && !anyBars;
        std::vector<double> at(static_cast<size_t>(s.rows()));
        for (int r = 0; r < s.rows(); ++r) {
            // A label is written in the user's locale ("-2,5" under a decimal comma).
            const std::string& label = s.rowLabels[static_cast<size_t>(r)];
            at[static_cast<size_t>(r)] = rowsAtValues && IsBoxNumeric(label) ? BoxVal(label) : r;
        }
        QAbstractAxis* x = rowsAtValues ? RowValueAxis(s, at, width()) : RowAxis(s, categories, anyBars, width());
        StyleAxis(x, look);
        if (s.categoryLabelsStanding)
            x->setLabelsAngle(-90);
        c->addAxis(x, Qt::AlignBottom);
        const bool twoAxes = s.secondaryAxis.shown;
        const auto primaryValues = DrawnValues(s, primary.scale);
        const auto secondaryValues = DrawnValues(s, secondary.scale);

        // The series are made first and put on the chart after, areas and bars before lines, so
        // that a line is drawn over the areas and bars (the advantage over the won/lost area).
        // Bars of one axis share one bar series.
        struct Made {
            QAbstractSeries* series;
            bool secondary;
        };
        std::vector<Made> filled, lines;
        Extent extent[2];
        Extent positive[2]; // the values above 0, which a logarithmic axis spans
        QAbstractBarSeries* bars[2] = {nullptr, nullptr};
        std::vector<double> stackBase(static_cast<size_t>(s.rows()), 0.0);
        std::vector<double> barUp[2], barDown[2];
        for (int a = 0; a < 2; ++a) {
            barUp[a].assign(static_cast<size_t>(s.rows()), 0.0);
            barDown[a].assign(static_cast<size_t>(s.rows()), 0.0);
        }
        for (int k = 0; k < s.seriesCount(); ++k) {
            const ChartSeries& cs = s.series[static_cast<size_t>(k)];
            if (cs.absent)
                continue;
            const bool onSecondary = cs.secondaryAxis && twoAxes;
            const int a = onSecondary ? 1 : 0;
            const auto& vals = cs.secondaryAxis ? secondaryValues[static_cast<size_t>(k)] : primaryValues[static_cast<size_t>(k)];
            SeriesKind kind = cs.kind;
            if (kind == SeriesKind::Default) {
                switch (s.type) {
                case ChartType::Bar3D: kind = SeriesKind::Bar; break;
                case ChartType::Area3D: kind = SeriesKind::Area; break;
                default: kind = SeriesKind::Line; break;
                }
            }
            if (kind == SeriesKind::Area && areasAsBars)
                kind = SeriesKind::Bar;
            const QString name = QString::fromStdString(cs.label);
            if (kind == SeriesKind::Bar) {
                QAbstractBarSeries*& into = bars[a];
                if (!into) {
                    into = s.stacked ? static_cast<QAbstractBarSeries*>(new QStackedBarSeries)
                                     : static_cast<QAbstractBarSeries*>(new QBarSeries);
                }
                auto* set = new QBarSet(name);
                for (size_t r = 0; r < vals.size(); ++r) {
                    const double v = std::isnan(vals[r]) ? 0.0 : vals[r];
                    *set << v;
                    if (s.stacked)
                        (v >= 0 ? barUp[a][r] : barDown[a][r]) += v;
                    else
                        extent[a].add(v);
                    if (v > 0 && !s.stacked)
                        positive[a].add(v);
                }
                extent[a].add(0);
                const QColor colour = cs.fill ? C(*cs.fill) : SeriesColour(k);
                set->setColor(colour);
                set->setBorderColor(colour.darker(130)); // thin bars keep their colour
                into->append(set);
                continue;
            }
            QLineSeries* line = cs.smoothed ? new QSplineSeries : new QLineSeries;
            QLineSeries* lower = nullptr;
            const bool logAxis = cs.secondaryAxis ? s.secondaryAxis.logarithmic : s.valueAxis.logarithmic;
            const bool stack = s.stacked && kind == SeriesKind::Area;
            // An area stands on the one below it, or on 0 (a loss fills down to 0, not to the
            // foot of the plot).
            if (kind == SeriesKind::Area && (stack || !logAxis))
                lower = new QLineSeries;
            for (int r = 0; r < s.rows(); ++r) {
                double v = vals[static_cast<size_t>(r)];
                if (std::isnan(v) || (logAxis && v <= 0))
                    continue;
                const double base = stack ? stackBase[static_cast<size_t>(r)] : 0.0;
                const double rowAt = at[static_cast<size_t>(r)];
                line->append(rowAt, base + v);
                extent[a].add(base + v);
                if (base + v > 0)
                    positive[a].add(base + v);
                if (kind == SeriesKind::Area && !logAxis)
                    extent[a].add(base); // a logarithmic axis has no 0 to stand on
                if (lower)
                    lower->append(rowAt, base);
                if (stack)
                    stackBase[static_cast<size_t>(r)] += v;
            }
            if (kind == SeriesKind::Area) {
                auto* area = new QAreaSeries(line, lower);
                line->setParent(area); // an area does not own its edges; they go with the area
                if (lower)
                    lower->setParent(area);
                area->setName(name);
                const QColor colour = cs.fill ? C(*cs.fill) : SeriesColour(k);
                area->setColor(colour);
                area->setBorderColor(colour.darker(150));
                filled.push_back({area, onSecondary});
            } else {
                line->setName(name);
                QPen pen = line->pen();
                if (cs.penWidth > 0)
                    pen.setWidth(cs.penWidth);
                pen.setColor(cs.fill ? C(*cs.fill) : SeriesColour(k));
                line->setPen(pen);
                lines.push_back({line, onSecondary});
            }
        }
        for (int a = 0; a < 2; ++a) {
            for (size_t r = 0; r < barUp[a].size() && s.stacked && bars[a]; ++r) {
                extent[a].add(barUp[a][r]);
                extent[a].add(barDown[a][r]);
                if (barUp[a][r] > 0)
                    positive[a].add(barUp[a][r]);
            }
            if (bars[a])
                filled.push_back({bars[a], a == 1});
        }

        QAbstractAxis* y = nullptr;
        QAbstractAxis* y2 = nullptr;
        const auto linear = [](const ChartAxis& a) { return !a.logarithmic && !a.percentOfRow; };
        if (twoAxes && linear(s.valueAxis) && linear(s.secondaryAxis)) {
            std::tie(y, y2) = AlignedValueAxes(s.valueAxis, s.secondaryAxis, look, extent[0], extent[1], plotHeight);
        } else {
            y = ValueAxisFor(s.valueAxis, look, s.valueAxis.logarithmic ? positive[0] : extent[0], plotHeight);
            if (twoAxes)
                y2 = ValueAxisFor(s.secondaryAxis, look, s.secondaryAxis.logarithmic ? positive[1] : extent[1], plotHeight);
        }
        c->addAxis(y, Qt::AlignLeft);
        if (y2)
            c->addAxis(y2, Qt::AlignRight);
        for (const std::vector<Made>* group : {&filled, &lines})
            for (const Made& m : *group) {
                c->addSeries(m.series);
                m.series->attachAxis(x);
                m.series->attachAxis(m.secondary ? y2 : y);
            }
    }
    for (QLegendMarker* m : legend->markers())
        m->setLabelBrush(C(look.legendText));
    KeepLastBottomLabelInside(c, width());

    // Title: a box of its own at the top, the plot kept below it (the margins set above kept).
    title_ = nullptr;
    if (!QString::fromStdString(s.title).trimmed().isEmpty()) {
        title_ = AddTitleBox(c, TitleStyleOf(s, logicalDpiY()));
    }

    // Footnote, and under a chart of rings the key to its rings: centred at the foot of the chart
    // (the key above the note), kept there as the chart is resized.
    footnote_ = QString::fromStdString(s.footnote);
    ringKey_ = ringKey;
    qreal below = 8;
    for (const bool key : {false, true}) {
        const QString& text = key ? ringKey_ : footnote_;
        if (text.isEmpty())
            continue;
        auto* note = new QGraphicsSimpleTextItem(text, c);
        // The key reads like a legend, in the legend's colour.
        note->setBrush(C(key ? look.legendText : look.footnoteText));
        QFont nf = note->font();
        nf.setPointSize(look.legendFontPt);
        note->setFont(nf);
        auto place = [c, note, below] {
            const QRectF box = note->boundingRect();
            note->setPos((c->size().width() - box.width()) / 2, c->size().height() - box.height() - below);
        };
        QObject::connect(c, &QGraphicsWidget::geometryChanged, c, place);
        place();
        below += note->boundingRect().height() + 4;
    }

    QChart* old = chart();
    setChart(c);
    delete old;
}

QImage ChartView::image(QSize size) const
{
    if (size.isEmpty())
        size = this->size();
    QImage img(size, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Lay the chart out at the picture's size, then put it back.
    const QRectF before = chart()->geometry();
    chart()->resize(size);
    chart()->scene()->render(&p, QRectF(QPointF(0, 0), size), QRectF(QPointF(0, 0), size));
    chart()->setGeometry(before);
    return img;
}

bool ChartView::savePng(const QString& path, QSize size) const
{
    return image(size).save(path, "PNG");
}

void ChartView::copyToClipboard() const
{
    QGuiApplication::clipboard()->setImage(image());
}

bool ChartView::print(QPrinter& printer) const
{
    const ChartSpec spec = spec_;
    return PrintChartPage(printer, [&spec](QSize layout) {
        ChartView paper;
        paper.resize(layout);
        paper.draw(spec);
        return paper.takeChart();
    });
}

void ChartView::paintOnto(QPainter& painter, const QRect& area, int dpi) const
{
    ChartView paper;
    paper.resize(PrintLayoutSize(area, dpi));
    paper.draw(spec_);
    PaintChartOnto(painter, *paper.chart(), area, dpi);
}

QChart* ChartView::takeChart()
{
    QChart* c = chart();
    setChart(new QChart);
    title_ = nullptr;
    if (c->scene())
        c->scene()->removeItem(c);
    return c;
}

} // namespace kel
