#include "sheet/chartmodel.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

#include "base/format.h"
#include "base/vbnum.h"
#include "sheet/typedentry.h"
#include "sheet/worksheet.h"

namespace kel::sheet {

namespace {

std::string Trimmed(const std::string& s)
{
    const size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

} // namespace

std::string PointLabel(double v)
{
    const std::string t = Format(v, "General Number", FormatLocale::EnglishUS());
    return v < 0 ? t : " " + t;
}

std::string PointLabel(float v)
{
    const std::string t = FormatSingle(v, "General Number", FormatLocale::EnglishUS());
    return v < 0 ? t : " " + t;
}

ChartLook DefaultLook(int16_t flatCharts, int widthPixels, int twipsPerPixel, const ChartLook& previous)
{
    ChartLook l = previous;
    const bool flat = flatCharts != 0;
    const bool wide = widthPixels > 810;
    l.flat = flat;
    l.titleFontSize = twipsPerPixel != 15 ? 10 : 12;
    l.titleBold = true;
    l.titleTextColour = {255, 255, 255};
    l.titleBackColour = {255, 0, 0};
    l.titleFrame = true;
    l.titleFrameColour = {255, 0, 0};
    l.titleShadow = 2.5;
    l.legendShown = true;
    l.axisTitleFontSize = 10;
    if (flat) {
        l.elevation = 90;
        l.rotation = 0;
        l.plotBaseHeight = 0;
        l.plotBaseEdge = false;
        l.plotBaseColour = Rgb{255, 255, 192};
        l.wallWidth = 0;
        l.backdropGradient = false;
        l.backdropColour = {255, 255, 192};
        l.yGridShown = false;
        l.axisTextColour = {0, 0, 255};
        l.axisLabelsBold = false;
        l.legendTextColour = {0, 0, 0};
        l.footnoteTextColour = {0, 0, 0};
        l.legendFontSize = 8;
        l.axisLabelFontSize = wide ? 10 : 8;
    } else {
        l.elevation = 20;
        l.rotation = 10;
        l.plotBaseHeight = 6;
        l.plotBaseEdge = true;
        l.wallWidth = 6;
        l.backdropGradient = true;
        l.backdropColour = {0, 255, 0};
        l.backdropEnd = {0, 0, 0};
        l.axisTextColour = {255, 255, 0};
        l.axisLabelsBold = true;
        l.legendTextColour = {255, 255, 0};
        l.footnoteTextColour = {255, 255, 0};
        l.legendFontSize = wide ? 10 : 8;
        l.axisLabelFontSize = wide ? 12 : 10;
    }
    l.zTitleFontSize = l.axisLabelFontSize;
    return l;
}

int DensitySplit(float z, bool range)
{
    // Single-precision arithmetic, as the hand-over holds it, rounded with halves to even.
    const float s = range ? 601.0f - z * 200.0f : z * 200.0f + 601.0f;
    return static_cast<int>(RoundHalfEven(static_cast<double>(s)));
}

ChartData ComputedChart(const ChartHandOver& h, int shuffleMin, int shuffleMax)
{
    ChartData c;
    c.title = "     " + h.ChartTitle;
    c.elevation = 20;
    c.rotation = 10;
    c.type = h.ChartSim1 != -1 ? ChartType::Line2D : ChartType::Area3D;
    int seriesCount = h.ChartSim1 == -1 ? 1 : 2;
    if (h.ChartSim2 != -1)
        seriesCount = 3;
    if (h.ChartSim3 != -1)
        seriesCount = 4;
    c.series.resize(static_cast<size_t>(seriesCount));
    c.series[0].label = Trimmed(h.ChartSeriesLabel[0]);
    const std::array<int16_t, 3> sims{h.ChartSim1, h.ChartSim2, h.ChartSim3};
    for (int k = 0; k < 3; ++k)
        if (sims[static_cast<size_t>(k)] != -1 && k + 1 < seriesCount)
            c.series[static_cast<size_t>(k + 1)].label = Trimmed(h.ChartSeriesLabel[static_cast<size_t>(k + 1)]);
    c.xTitle = h.ChartXName;
    c.yTitle = h.ChartYName;
    c.legendShown = false;
    c.yFormat = h.ChartTitle == "Goal/Hands" || h.ChartTitle == "Bankroll/Hands" ? "0" : "0.0%";
    if (h.ChartSim1 != -1) {
        c.legendShown = true;
        c.legendBottom = true;
    }

    // Points of series 1 and of the compared runs that are present.
    auto fillPoints = [&](int n) {
        for (ChartSeries& s : c.series)
            s.values.assign(static_cast<size_t>(n), 0.0);
        for (int i = 0; i < n; ++i) {
            c.pointLabels.push_back(PointLabel(h.ChartData2[static_cast<size_t>(i)]));
            c.series[0].values[static_cast<size_t>(i)] = h.Data(i, 0);
            for (int k = 0; k < 3; ++k)
                if (sims[static_cast<size_t>(k)] != -1 && k + 1 < seriesCount)
                    c.series[static_cast<size_t>(k + 1)].values[static_cast<size_t>(i)] = h.Data(i, k + 1);
        }
    };

    if (h.ChartTitle == "Goal/Bankroll/Risk") {
        c.type = ChartType::Area2D;
        c.legendShown = true;
        c.series.assign(10, {});
        for (int p = 1; p <= 10; ++p) {
            const int s = 10 - p;
            ChartSeries& cs = c.series[static_cast<size_t>(p - 1)];
            cs.label = PointLabel(h.ChartGoal - h.ChartGoal * static_cast<float>(s) / 12.0f);
            for (int i = 0; i < 19; ++i)
                cs.values.push_back(h.Data(i, s));
        }
        for (int i = 0; i < 19; ++i)
            c.pointLabels.push_back(PointLabel(h.ChartData2[static_cast<size_t>(i)]));
    } else if (h.ChartXName == "Shuffle Point (Cards)") {
        c.yFormat = "0.0";
        fillPoints(std::clamp(shuffleMax - shuffleMin + 1, 0, ChartHandOver::kPoints));
    } else if (h.ChartXName == "Actual" || h.ChartXName == "Range Chart") {
        const bool range = h.ChartXName == "Range Chart";
        c.axisTitlesShown = false;
        c.axisScalesShown = false;
        c.series.assign(2, {});
        c.series[0].values.assign(1201, 0.0);
        c.series[1].values.assign(1201, 0.0);
        const int split = DensitySplit(h.ChartZ, range);
        const double root = static_cast<double>(2.5066283f);
        for (int k = 600; k >= 0; --k) {
            const double d = std::exp(-std::pow(k / 200.0, 2) / 2) / root;
            for (int r : {601 - k, 601 + k}) {
                c.series[0].values[static_cast<size_t>(r - 1)] = 0;
                c.series[1].values[static_cast<size_t>(r - 1)] = 0;
                const bool upper = range ? (601 - k) > split : r > split;
                c.series[upper ? 1 : 0].values[static_cast<size_t>(r - 1)] = d;
            }
        }
        c.footnote = h.ChartNote;
    } else {
        fillPoints(h.ChartTitle == "Bankroll/Hands" ? 20 : 19);
    }
    return c;
}

namespace {

// The chart of the table r1..r2, c1..c2 of `ws` whose first `h` rows are a title left out: the
// first column holds the point labels, the next row the series' labels. A single column is one
// series with its points numbered 1, 2, ... (a first cell that is no number labels the series).
std::optional<ChartData> TableChart(const Worksheet& ws, int r1, int c1, int r2, int c2, int h)
{
    auto numeric = [&](int r, int c) { return EntryNumber(ws.Text(r, c)).has_value(); };
    ChartData d;
    d.type = ChartType::Bar2D;
    d.title = "    Custom Chart";
    d.legendShown = true;
    if (c1 == c2) {
        const int first = numeric(r1, c1) ? r1 : r1 + 1;
        if (first > r2)
            return std::nullopt;
        d.series.resize(1);
        d.series[0].label = first > r1 ? ws.Text(r1, c1) : std::string();
        for (int i = first; i <= r2; ++i) {
            d.pointLabels.push_back(std::to_string(i - first + 1));
            const std::optional<double> v = EntryNumber(ws.Text(i, c1));
            d.series[0].values.push_back(v ? *v : 0.0);
        }
        return d;
    }
    const int rows = r2 - r1 - h, cols = c2 - c1;
    if (rows < 1 || cols < 1)
        return std::nullopt;
    d.series.resize(static_cast<size_t>(cols));
    for (int j = c1 + 1; j <= c2; ++j)
        d.series[static_cast<size_t>(j - c1 - 1)].label = ws.Text(r1 + h, j);
    for (int i = r1 + h + 1; i <= r2; ++i) {
        d.pointLabels.push_back(ws.Text(i, c1));
        for (int j = c1 + 1; j <= c2; ++j) {
            const std::optional<double> v = EntryNumber(ws.Text(i, j));
            d.series[static_cast<size_t>(j - c1 - 1)].values.push_back(v ? *v : 0.0);
        }
    }
    return d;
}

} // namespace

std::optional<ChartData> SelectionChart(const Worksheet& ws, const Range& sel, Range* limited)
{
    const int c1 = sel.c1, r1 = sel.r1;
    const int c2 = std::min(sel.c2, 300), r2 = std::min(sel.r2, 300);
    if (limited)
        *limited = Range{r1, c1, r2, c2};
    // The first row is a title when any cell of the second, its row label included, is no number.
    int h = 0;
    for (int c = c1; c <= c2 && c1 != c2; ++c)
        if (!EntryNumber(ws.Text(r1 + 1, c))) {
            h = 1;
            break;
        }
    return TableChart(ws, r1, c1, r2, c2, h);
}

std::optional<ChartData> RangeChart(const Worksheet& ws, const Range& r)
{
    const int c1 = r.c1, r1 = r.r1;
    const int c2 = std::min(r.c2, 300), r2 = std::min(r.r2, 300);
    // A row label is a text in most tables, and a figure may be missing: only a first row holding
    // nothing past its first field, or a text among the figures of the second row, tells a title.
    bool title = c2 > c1;
    for (int c = c1 + 1; c <= c2 && title; ++c)
        title = ws.Text(r1, c).empty();
    for (int c = c1 + 1; c <= c2 && !title; ++c)
        title = !ws.Text(r1 + 1, c).empty() && !EntryNumber(ws.Text(r1 + 1, c));
    return TableChart(ws, r1, c1, r2, c2, title ? 1 : 0);
}

std::optional<ChartData> PastedChart(const std::string& text)
{
    Worksheet table;
    table.PasteText(1, 1, text, nullptr, Worksheet::PieceAs::Text);
    return RangeChart(table, {1, 1, std::max(1, table.UsedRows()), std::max(1, table.UsedCols())});
}

// ---------------------------------------------------------------------------------------------
// Chart files

std::string ChartFileText(const ChartData& c)
{
    QJsonObject o;
    o["kind"] = "chart";
    o["type"] = static_cast<int>(c.type);
    o["title"] = QString::fromStdString(c.title);
    QJsonArray labels;
    for (const std::string& l : c.pointLabels)
        labels.append(QString::fromStdString(l));
    o["pointLabels"] = labels;
    QJsonArray series;
    for (const ChartSeries& s : c.series) {
        QJsonObject so;
        so["label"] = QString::fromStdString(s.label);
        QJsonArray v;
        for (double x : s.values)
            v.append(x);
        so["values"] = v;
        series.append(so);
    }
    o["series"] = series;
    o["xTitle"] = QString::fromStdString(c.xTitle);
    o["yTitle"] = QString::fromStdString(c.yTitle);
    o["axisTitlesShown"] = c.axisTitlesShown;
    o["axisScalesShown"] = c.axisScalesShown;
    o["yFormat"] = QString::fromStdString(c.yFormat);
    o["legendShown"] = c.legendShown;
    o["legendBottom"] = c.legendBottom;
    o["footnote"] = QString::fromStdString(c.footnote);
    o["elevation"] = c.elevation;
    o["rotation"] = c.rotation;
    return QJsonDocument(o).toJson().toStdString();
}

std::optional<ChartData> ReadChartFileText(const std::string& text)
{
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject() || doc.object()["kind"].toString() != "chart")
        return std::nullopt;
    const QJsonObject o = doc.object();
    ChartData c;
    const int type = o["type"].toInt(-1);
    if (type < 0 || type > static_cast<int>(ChartType::Bar2D))
        return std::nullopt;
    c.type = static_cast<ChartType>(type);
    c.title = o["title"].toString().toStdString();
    for (const QJsonValue& v : o["pointLabels"].toArray())
        c.pointLabels.push_back(v.toString().toStdString());
    for (const QJsonValue& sv : o["series"].toArray()) {
        ChartSeries s;
        s.label = sv.toObject()["label"].toString().toStdString();
        for (const QJsonValue& v : sv.toObject()["values"].toArray())
            s.values.push_back(v.toDouble());
        c.series.push_back(std::move(s));
    }
    c.xTitle = o["xTitle"].toString().toStdString();
    c.yTitle = o["yTitle"].toString().toStdString();
    c.axisTitlesShown = o["axisTitlesShown"].toBool(true);
    c.axisScalesShown = o["axisScalesShown"].toBool(true);
    c.yFormat = o["yFormat"].toString().toStdString();
    c.legendShown = o["legendShown"].toBool();
    c.legendBottom = o["legendBottom"].toBool();
    c.footnote = o["footnote"].toString().toStdString();
    c.elevation = o["elevation"].toInt(20);
    c.rotation = o["rotation"].toInt(10);
    return c;
}

} // namespace kel::sheet

#include "sheet/sheetstate.h"

namespace kel::sheet {

SheetState& SheetShared()
{
    static SheetState state;
    return state;
}

} // namespace kel::sheet
