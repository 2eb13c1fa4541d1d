/*
 * Builds the data of a chart from a calculator's hand-over, a sheet selection or pasted text, and
 * writes and reads that data as a JSON chart file. Tables from a sheet and from pasted text end in
 * one routine; their callers differ in how they decide that the first row is a title. The reader
 * leans on a table of fields that gives each its name, kind and limits, so a refusal can name the
 * field, show its value and say what is allowed. The writer's keys, that table and the reader must
 * agree: a key changed in one has to change in all three.
 */
#include "sheet/chartmodel.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "base/fieldtable.h"
#include "base/format.h"
#include "base/vbnum.h"
#include "sheet/typedentry.h"
#include "sheet/worksheet.h"

namespace kel::sheet {

namespace {

// Strips spaces only, so tabs and line ends stay. A text of nothing but spaces gives an empty one;
// past that test a non-space is known to exist, so the search from the end cannot fail.
std::string Trimmed(const std::string& s)
{
    const size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

} // namespace

// A number that is not negative gets a space where the minus sign would stand, so 5 becomes " 5"
// and -5 stays "-5". Labels made here therefore differ from plain number texts when they are
// compared.
std::string PointLabel(double v)
{
    const std::string t = Format(v, "General Number", FormatLocale::EnglishUS());
    return v < 0 ? t : " " + t;
}

// Formats at single precision: widened to a double, 0.1f would be 0.100000001490116 and the extra
// digits could show in the label.
std::string PointLabel(float v)
{
    const std::string t = FormatSingle(v, "General Number", FormatLocale::EnglishUS());
    return v < 0 ? t : " " + t;
}

// Starts from the previous look, so whatever is not set here carries over. That includes fields
// set by one branch alone: the base colour and grid switch belong to the flat branch, the
// backdrop's end colour to the other, and each survives a change to the other style.
ChartLook DefaultLook(int16_t flatCharts, int widthPixels, int twipsPerPixel, const ChartLook& previous)
{
    ChartLook l = previous;
    const bool flat = flatCharts != 0;
    const bool wide = widthPixels > 810;
    l.flat = flat;
    // At 1440 twips to the inch, 15 twips a pixel means 96 pixels to the inch; at any other
    // density the title takes the smaller size.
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
    // Copies the size chosen in the branches above, so it must follow them: 8 or 10 for a flat
    // chart, 10 or 12 otherwise.
    l.zTitleFontSize = l.axisLabelFontSize;
    return l;
}

// Turns z into a position among the 1201 points of a density curve, counted from 1 with the middle
// at 601 and 200 points to each unit of z. A z of 1 gives 801, or 401 for a range chart, which
// needs the left edge of its middle part. The result is not limited to 1..1201: a z of 4 gives
// 1401, past the last point.
int DensitySplit(float z, bool range)
{
    // Single-precision arithmetic, as the hand-over holds it, rounded with halves to even.
    const float s = range ? 601.0f - z * 200.0f : z * 200.0f + 601.0f;
    return static_cast<int>(RoundHalfEven(static_cast<double>(s)));
}

// Sets up title, type, series and labels for the general case first; the branches on the title or
// x name further down then fill in the points, and two of them throw the series away and build
// their own.
ChartData ComputedChart(const ChartHandOver& h, int shuffleMin, int shuffleMax)
{
    ChartData c;
    c.title = "     " + h.ChartTitle;
    c.elevation = 20;
    c.rotation = 10;
    c.type = h.ChartSim1 != -1 ? ChartType::Line2D : ChartType::Area3D;
    // The count follows the highest run present, not how many there are, because run k always
    // belongs to series k + 1. With the first and third present and the second at -1 there are
    // four series, and the third of them keeps an empty label and zero values.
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
        // Every series gets its full length of zeros first, so that the series of an absent run is
        // still as long as the others.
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
        // Drops the series prepared above. The ten new ones run from the last data column to the
        // first, with labels rising to the goal: for a goal of 1200, series 1 reads column 9 and
        // is labelled 300, and series 10 reads column 0 and is labelled 1200.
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
        // Both ends count, so 10 to 14 gives 5 points. The clamp turns a reversed range into no
        // points and keeps a long one within the points of the hand-over.
        fillPoints(std::clamp(shuffleMax - shuffleMin + 1, 0, ChartHandOver::kPoints));
    } else if (h.ChartXName == "Actual" || h.ChartXName == "Range Chart") {
        const bool range = h.ChartXName == "Range Chart";
        c.axisTitlesShown = false;
        c.axisScalesShown = false;
        // The two series share one curve: each point has its height in one of them and 0 in the
        // other, so they can be coloured apart. No point labels are made, which the chart file
        // reader accepts.
        c.series.assign(2, {});
        c.series[0].values.assign(1201, 0.0);
        c.series[1].values.assign(1201, 0.0);
        const int split = DensitySplit(h.ChartZ, range);
        const double root = static_cast<double>(2.5066283f);
        for (int k = 600; k >= 0; --k) {
            // The height of the normal curve k / 200 standard deviations from the middle, about
            // 0.399 at k = 0. The curve is symmetric, so one height serves the points on both
            // sides.
            const double d = std::exp(-std::pow(k / 200.0, 2) / 2) / root;
            for (int r : {601 - k, 601 + k}) {
                c.series[0].values[static_cast<size_t>(r - 1)] = 0;
                c.series[1].values[static_cast<size_t>(r - 1)] = 0;
                // A range chart tests the left point for both sides, which makes the split
                // symmetric: with a split of 401, points 402 to 800 go to the second series and
                // both tails to the first. Otherwise each point is tested by itself: with a split
                // of 801, points 802 to 1201 go to the second series.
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
        // A column of "Wins", 3, 5 gives the series "Wins" with points 1 and 2; a column of 3, 5
        // gives the same points without a label. A lone cell that is no number leaves no points,
        // and so no chart.
        const int first = numeric(r1, c1) ? r1 : r1 + 1;
        if (first > r2)
            return std::nullopt;
        d.series.resize(1);
        d.series[0].label = first > r1 ? ws.Text(r1, c1) : std::string();
        for (int i = first; i <= r2; ++i) {
            d.pointLabels.push_back(std::to_string(i - first + 1));
            const std::optional<double> v = EntryNumber(ws.Text(i, c1));
            // A cell that is no number counts as 0 instead of being skipped, so that values and
            // point labels stay in step.
            d.series[0].values.push_back(v ? *v : 0.0);
        }
        return d;
    }
    // The row of series labels and the column of point labels are not data. Rows 1 to 5 with a
    // title row (h = 1) leave 3 data rows: row 1 is the title, row 2 the labels, rows 3 to 5 the
    // values.
    const int rows = r2 - r1 - h, cols = c2 - c1;
    if (rows < 1 || cols < 1)
        return std::nullopt;
    d.series.resize(static_cast<size_t>(cols));
    for (int j = c1 + 1; j <= c2; ++j)
        d.series[static_cast<size_t>(j - c1 - 1)].label = ws.Text(r1 + h, j);
    for (int i = r1 + h + 1; i <= r2; ++i) {
        d.pointLabels.push_back(ws.Text(i, c1));
        // Reading goes row by row, and each row adds one value to every series, so all series end
        // with the same number of values as there are point labels.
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
    // The limit is the address 300, not a count of 300: rows 200 to 400 are cut to 200 to 300, and
    // a selection that starts past row or column 300 gives no chart.
    const int c2 = std::min(sel.c2, 300), r2 = std::min(sel.r2, 300);
    // Set before the table is looked at, so the caller gets the cut range even when no chart comes
    // back. A null pointer is allowed.
    if (limited)
        *limited = Range{r1, c1, r2, c2};
    // The first row is a title when any cell of the second, its row label included, is no number.
    int h = 0;
    for (int c = c1; c <= c2 && c1 != c2; ++c)
        if (!EntryNumber(ws.Text(r1 + 1, c))) {
            // One such cell is enough. The series labels are then taken from the second row and
            // the values start at the third.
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
    // Stays true only while each cell past the first is empty, as in a row of "Sales" and blanks.
    // A single column starts at false and passes both loops untouched.
    for (int c = c1 + 1; c <= c2 && title; ++c)
        title = ws.Text(r1, c).empty();
    // Runs only when the first row was not found to be a title. Empty cells are passed over here,
    // so a second row of "Jan", 5 and a blank leaves the first row as the series labels.
    for (int c = c1 + 1; c <= c2 && !title; ++c)
        title = !ws.Text(r1 + 1, c).empty() && !EntryNumber(ws.Text(r1 + 1, c));
    return TableChart(ws, r1, c1, r2, c2, title ? 1 : 0);
}

// Lays the text out in a temporary sheet, so pasted tables follow the same title and label rules
// as a range of a real sheet.
std::optional<ChartData> PastedChart(const std::string& text)
{
    Worksheet table;
    table.PasteText(1, 1, text, nullptr, Worksheet::PieceAs::Text);
    // The lower limit of 1 keeps the range at one cell or more when the paste filled nothing.
    return RangeChart(table, {1, 1, std::max(1, table.UsedRows()), std::max(1, table.UsedCols())});
}

// ---------------------------------------------------------------------------------------------
// Chart files

std::string ChartFileText(const ChartData& c)
{
    QJsonObject o;
    o["kind"] = "chart";
    // The type is stored as the number of its enumerator, so reordering the enumerators would
    // change the meaning of files already saved.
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
        // The file holds numbers only: an infinite figure (a single-precision figure of a
        // calculator that overflowed) goes in as the largest number of its sign, one that is no
        // number at all as 0.
        for (double x : s.values)
            v.append(std::isnan(x) ? 0.0 : std::clamp(x, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max()));
        so["values"] = v;
        // The list takes a copy, so the group must be complete before it is added.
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

const std::vector<ChartFileField>& ChartFileFields()
{
    using K = ChartFileField::Kind;
    constexpr double kMost = std::numeric_limits<double>::max();
    // Most series a chart holds: a pasted table of 300 columns less its column of row labels.
    // Most points: the density charts' 1201 (a pasted table gives at most 300).
    constexpr double kSeries = 299, kPoints = 1201;
    // Built once and kept to the end of the program, so references to its rows stay valid. A key
    // ending in "[]" describes one element of a list. The two limits bound the value of a number
    // but the length of a list. The "points" row has no field in the file: it lends its name and
    // limits to the check that compares the lengths.
    static const std::vector<ChartFileField> fields{
        {"kind", "the kind of file", K::Code, 0, 0, {"chart"}},
        {"type", "the chart type", K::Whole, 0, 3},
        {"title", "the chart title", K::Text},
        {"pointLabels", "the point labels", K::List, 0, kPoints},
        {"pointLabels[]", "point label {p}", K::Text},
        {"series", "the series", K::List, 0, kSeries},
        {"series[]", "series {s}", K::Record},
        {"series[].label", "the label of series {s}", K::Text},
        {"series[].values", "the values of series {s}", K::List, 1, kPoints},
        {"series[].values[]", "value {p} of series {s}", K::Number, -kMost, kMost},
        {"points", "the number of points", K::Count, 1, kPoints},
        {"xTitle", "the x-axis title", K::Text},
        {"yTitle", "the y-axis title", K::Text},
        {"axisTitlesShown", "whether the axis titles show", K::Flag},
        {"axisScalesShown", "whether the axis scales show", K::Flag},
        {"yFormat", "the y-axis number format", K::Code, 0, 0, {"", "0", "0.0", "0.0%"}},
        {"legendShown", "whether the legend shows", K::Flag},
        {"legendBottom", "whether the legend stands below the chart", K::Flag},
        {"footnote", "the footnote", K::Text},
        {"elevation", "the elevation of the three-dimensional view", K::Whole, 0, 90},
        {"rotation", "the rotation of the three-dimensional view", K::Whole, 0, 360},
    };
    return fields;
}

// An unknown key is a mistake in the program, not in a file, and so it throws instead of giving a
// refusal.
const ChartFileField& ChartFileFieldOf(const std::string& key)
{
    for (const ChartFileField& f : ChartFileFields())
        if (f.key == key)
            return f;
    throw std::logic_error("no chart file field " + key);
}

// Puts the series and point numbers, counted from 1, into the name: "value {p} of series {s}" with
// s = 2 and p = 7 becomes "value 7 of series 2". A name without marks comes back unchanged, so
// callers may leave the numbers out.
std::string ChartFieldName(const ChartFileField& f, size_t s, size_t p)
{
    std::string out = f.name;
    for (const auto& [mark, n] : {std::pair<std::string, size_t>{"{s}", s}, {"{p}", p}})
        if (const size_t at = out.find(mark); at != std::string::npos)
            out.replace(at, mark.size(), std::to_string(n));
    return out;
}

namespace {

// A number the JSON reader cannot hold (past the largest double, or no number at all, as NaN)
// stands in the parsed file as an object of this one member, holding the number as written, so
// that the field it stands in is named when it is refused.
const QString kBadNumber = QString(QChar(1)) + QStringLiteral("number");

// A value as a refusal shows it.
std::string Shown(const QJsonValue& v)
{
    auto number = [](double d) { return QByteArray::number(d, 'g', QLocale::FloatingPointShortest).toStdString(); };
    switch (v.type()) {
    case QJsonValue::Undefined:
        return "missing";
    case QJsonValue::Null:
        return "empty";
    case QJsonValue::Bool:
        return v.toBool() ? "true" : "false";
    case QJsonValue::Double:
        return number(v.toDouble());
    case QJsonValue::String: {
        std::string t = ShownLine(v.toString().toStdString());
        if (t.size() > 40)
            t = t.substr(0, 37) + "...";
        return "\"" + t + "\"";
    }
    case QJsonValue::Array:
        return "a list";
    case QJsonValue::Object: {
        const QJsonObject o = v.toObject();
        if (o.size() == 1 && o.contains(kBadNumber))
            return ShownLine(o[kBadNumber].toString().toStdString());
        return "a group of fields";
    }
    }
    return "unreadable";
}

std::string Bound(double v) { return QByteArray::number(v, 'g', QLocale::FloatingPointShortest).toStdString(); }

// Checks one value against its row: why it is refused, or nothing.
std::optional<std::string> FieldProblem(const ChartFileField& f, const QJsonValue& v, size_t s = 0, size_t p = 0)
{
    using K = ChartFileField::Kind;
    const bool plural = f.kind == K::List; // "the point labels", "the values of series 2"
    // The opening shared by all refusals. An elevation of 120 ends as "the elevation of the
    // three-dimensional view is 120; it must be a whole number between 0 and 90".
    const std::string is = ChartFieldName(f, s, p) + (plural ? " are " : " is ") + Shown(v) + (plural ? "; they must be " : "; it must be ");
    switch (f.kind) {
    case K::Code: {
        const std::string t = v.toString().toStdString();
        // The type is tested as well as the text, because a value that is no string reads as an
        // empty one, and an empty y-axis format is among those allowed.
        if (v.isString() && std::find(f.codes.begin(), f.codes.end(), t) != f.codes.end())
            return std::nullopt;
        std::string set;
        // The last code is known by its address, which works because the loop goes over references
        // to the elements. The formats come out as "", "0", "0.0" or "0.0%".
        for (const std::string& c : f.codes)
            set += (set.empty() ? "" : (&c == &f.codes.back() ? " or " : ", ")) + ("\"" + c + "\"");
        return is + (f.codes.size() > 1 ? "one of " : "") + set;
    }
    case K::Whole:
    case K::Number:
        // A whole number is judged by its value, so 20.0 passes and 20.5 does not. A number in
        // quotes is a string and is refused.
        if (v.isDouble() && v.toDouble() >= f.lo && v.toDouble() <= f.hi &&
            (f.kind == K::Number || v.toDouble() == std::floor(v.toDouble())))
            return std::nullopt;
        return is + (f.kind == K::Whole ? "a whole number" : "a number") + " between " + Bound(f.lo) + " and " + Bound(f.hi);
    case K::Flag:
        return v.isBool() ? std::nullopt : std::optional<std::string>(is + "true or false");
    case K::Text:
        return v.isString() ? std::nullopt : std::optional<std::string>(is + "a text");
    // Only the kind is checked here; the length of a list is left to the reader.
    case K::List:
        return v.isArray() ? std::nullopt : std::optional<std::string>(is + "a list");
    case K::Record:
        return v.isObject() && !v.toObject().contains(kBadNumber) ? std::nullopt
                                                                  : std::optional<std::string>(is + "a label with its values");
    case K::Count:
        break;
    }
    return std::nullopt;
}

// How many elements a list holds, refused past its row's largest.
std::optional<std::string> CountProblem(const ChartFileField& f, qsizetype n)
{
    if (n <= static_cast<qsizetype>(f.hi))
        return std::nullopt;
    return ChartFieldName(f) + " number " + std::to_string(n) + "; they must number at most " + Bound(f.hi);
}

} // namespace

// Takes the chart only if every check passes; the first failure ends the reading with its reason.
// The reason is written on failure alone, so the caller's string is untouched on success, and it
// may be null. Fields that are not in the table are ignored.
std::optional<ChartData> ReadChartFileText(const std::string& text, std::string* problem)
{
    auto refuse = [problem](const std::string& why) -> std::optional<ChartData> {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    QByteArray bytes = QByteArray::fromStdString(text);
    QJsonParseError err{};
    QJsonDocument doc;
    // A number past what a double holds is taken in as the marker object, so that its field is
    // named; a file full of them is refused as the reader found it.
    for (int tries = 0;; ++tries) {
        doc = QJsonDocument::fromJson(bytes, &err);
        // Up to 16 numbers are replaced, with a new parse after each; a file with more leaves the
        // loop with the error still set and is refused below.
        if (err.error != QJsonParseError::IllegalNumber || tries == 16)
            break;
        auto numberByte = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'; };
        qsizetype begin = err.offset, end = err.offset;
        while (end < bytes.size() && numberByte(bytes[end]))
            ++end;
        // The reported position may lie inside the number or just after it, so the search widens
        // both ways to take in the whole of it.
        while (begin > 0 && numberByte(bytes[begin - 1]))
            --begin;
        if (begin == end)
            break;
        const QByteArray written = bytes.mid(begin, end - begin);
        // The control character goes in as an escape, since JSON allows none raw in a string; the
        // parser turns it back into the name looked for later. The number needs no escaping, being
        // made of letters, digits, signs and points. No line break is added, so line numbers in
        // error messages still fit the user's file.
        bytes.replace(begin, end - begin, "{\"\\u0001number\":\"" + written + "\"}");
    }
    if (err.error != QJsonParseError::NoError) {
        const qsizetype at = std::clamp<qsizetype>(err.offset, 0, bytes.size());
        const auto line = 1 + std::count(bytes.begin(), bytes.begin() + at, '\n');
        return refuse("it is no chart file (" + err.errorString().toStdString() + " on line " + std::to_string(line) + ")");
    }
    if (!doc.isObject())
        return refuse("it is no chart file (it holds no group of fields)");
    // Held as const so that looking up a missing key gives an undefined value, shown as "missing";
    // on an object that can be changed, the same lookup could insert the key.
    const QJsonObject o = doc.object();
    auto field = [](const char* key) -> const ChartFileField& { return ChartFileFieldOf(key); };
    ChartData c;
    // The fields in the order of the table, each checked before it is taken.
    for (const char* key : {"kind", "type", "title", "pointLabels"})
        if (auto why = FieldProblem(field(key), o[key]))
            return refuse(*why);
    // The cast relies on the check just made, which let through only whole numbers from 0 to 3.
    c.type = static_cast<ChartType>(o["type"].toInt());
    c.title = o["title"].toString().toStdString();
    // How many point labels and values there are is checked with the points, below.
    const QJsonArray labels = o["pointLabels"].toArray();
    for (qsizetype p = 0; p < labels.size(); ++p) {
        if (auto why = FieldProblem(field("pointLabels[]"), labels[p], 0, static_cast<size_t>(p + 1)))
            return refuse(*why);
        c.pointLabels.push_back(labels[p].toString().toStdString());
    }
    if (auto why = FieldProblem(field("series"), o["series"]))
        return refuse(*why);
    const QJsonArray series = o["series"].toArray();
    // Checked before the loop, so an overlong list is refused without reading its elements.
    if (auto why = CountProblem(field("series"), series.size()))
        return refuse(*why);
    for (qsizetype k = 0; k < series.size(); ++k) {
        const size_t s = static_cast<size_t>(k + 1);
        if (auto why = FieldProblem(field("series[]"), series[k], s))
            return refuse(*why);
        const QJsonObject so = series[k].toObject();
        ChartSeries cs;
        for (const char* key : {"label", "values"})
            if (auto why = FieldProblem(field((std::string("series[].") + key).c_str()), so[key], s))
                return refuse(*why);
        cs.label = so["label"].toString().toStdString();
        const QJsonArray values = so["values"].toArray();
        for (qsizetype p = 0; p < values.size(); ++p) {
            if (auto why = FieldProblem(field("series[].values[]"), values[p], s, static_cast<size_t>(p + 1)))
                return refuse(*why);
            cs.values.push_back(values[p].toDouble());
        }
        c.series.push_back(std::move(cs));
    }
    // The points: every series holds one value for each, and the point labels are none or one
    // for each; a chart without series has none.
    if (c.series.empty()) {
        if (!labels.isEmpty())
            return refuse(ChartFieldName(field("pointLabels")) + " number " + std::to_string(labels.size()) +
                          "; a chart without series has none");
    } else {
        const ChartFileField& points = field("points");
        const size_t first = c.series.front().values.size();
        // The point labels set the number of points if there are any, otherwise the first series
        // does, as for a density curve with 1201 values and no labels.
        const size_t n = labels.isEmpty() ? first : static_cast<size_t>(labels.size());
        // This also refuses a first series without values when there are no labels, since the
        // number of points is then 0.
        if (n < points.lo || n > points.hi)
            return refuse(points.name + " is " + std::to_string(n) + "; it must lie between " + Bound(points.lo) + " and " +
                          Bound(points.hi));
        // Can differ only when there are labels; without them both numbers come from the first
        // series.
        if (n != first)
            return refuse(ChartFieldName(field("pointLabels")) + " number " + std::to_string(n) + " and " +
                          ChartFieldName(field("series[].values"), 1) + " number " + std::to_string(first) +
                          ": each series holds one value for each point label");
        for (size_t s = 0; s < c.series.size(); ++s)
            if (c.series[s].values.size() != n)
                return refuse(ChartFieldName(field("series[].values"), s + 1) + " number " +
                              std::to_string(c.series[s].values.size()) + "; they must number one for each of the " +
                              std::to_string(n) + " points");
    }
    for (const char* key : {"xTitle", "yTitle", "axisTitlesShown", "axisScalesShown", "yFormat", "legendShown",
                            "legendBottom", "footnote", "elevation", "rotation"})
        if (auto why = FieldProblem(field(key), o[key]))
            return refuse(*why);
    c.xTitle = o["xTitle"].toString().toStdString();
    c.yTitle = o["yTitle"].toString().toStdString();
    c.axisTitlesShown = o["axisTitlesShown"].toBool();
    c.axisScalesShown = o["axisScalesShown"].toBool();
    c.yFormat = o["yFormat"].toString().toStdString();
    c.legendShown = o["legendShown"].toBool();
    c.legendBottom = o["legendBottom"].toBool();
    c.footnote = o["footnote"].toString().toStdString();
    // The conversions to int lose nothing, because both angles have passed as whole numbers within
    // their limits.
    c.elevation = o["elevation"].toInt();
    c.rotation = o["rotation"].toInt();
    return c;
}

} // namespace kel::sheet

#include "sheet/sheetstate.h"

namespace kel::sheet {

// Gives every caller the same object, made at the first call and kept until the program ends, so a
// change made through the reference is seen by all.
SheetState& SheetShared()
{
    static SheetState state;
    return state;
}

} // namespace kel::sheet
