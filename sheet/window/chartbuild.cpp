#include "sheet/window/chartbuild.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsLayout>
#include <QGuiApplication>
#include <QLineSeries>
#include <QScreen>
#include <QValueAxis>

#include <algorithm>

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
    if (!QString::fromStdString(d.title).trimmed().isEmpty()) {
        ChartTitleStyle title;
        title.text = QString::fromStdString(d.title).trimmed();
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
    QStringList categories;
    for (const std::string& p : d.pointLabels)
        categories << QString::fromStdString(p);
    const int points = d.series.empty() ? 0 : static_cast<int>(d.series.front().values.size());
    double lo = 0, hi = 0;
    for (const sheet::ChartSeries& s : d.series)
        for (double v : s.values) {
            lo = std::min(lo, v * scale);
            hi = std::max(hi, v * scale);
        }
    // Ticks at round numbers over the drawn values.
    QValueAxis* y = ReadableValueAxis(lo, hi > lo ? hi : lo + 1, LabelForm(d.yFormat),
                                      heightPx > 0 ? heightPx : widthPx * 2 / 3);
    QAbstractAxis* x = nullptr;
    if (d.type == sheet::ChartType::Bar2D) {
        auto* bars = new QBarSeries;
        for (const sheet::ChartSeries& s : d.series) {
            auto* set = new QBarSet(QString::fromStdString(s.label));
            for (double v : s.values)
                *set << v * scale;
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
                line->append(i, s.values[static_cast<size_t>(i)] * scale);
            if (d.type == sheet::ChartType::Line2D) {
                line->setName(QString::fromStdString(s.label));
                chart->addSeries(line);
                line->attachAxis(x);
                line->attachAxis(y);
            } else {
                auto* area = new QAreaSeries(line);
                line->setParent(area); // an area does not own its edge; it goes with the area
                area->setName(QString::fromStdString(s.label));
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
    x->setTitleText(QString::fromStdString(d.xTitle));
    y->setTitleText(QString::fromStdString(d.yTitle));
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
