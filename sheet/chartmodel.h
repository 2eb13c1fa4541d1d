#pragma once
// What the chart window draws, independent of the drawing: the chart (type, series, points,
// labels, axis titles, legend, footnote) and its look (colours, fonts, view). The computed charts
// are built here from the chart hand-over state; the pasted-data charts from a worksheet range.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "state/charthandover.h"

namespace kel::sheet {

class Worksheet;
struct Range;

enum class ChartType { Line2D, Area3D, Area2D, Bar2D };

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

struct ChartSeries {
    std::string label;
    std::vector<double> values; // one per point
    bool operator==(const ChartSeries&) const = default;
};

struct ChartData {
    ChartType type = ChartType::Bar2D;
    std::string title;
    std::vector<std::string> pointLabels; // empty: no point labels
    std::vector<ChartSeries> series;
    std::string xTitle, yTitle;
    bool axisTitlesShown = true;
    bool axisScalesShown = true;
    std::string yFormat;  // number format of the y-axis labels ("0.0%", "0", "0.0"); empty: general
    bool legendShown = false;
    bool legendBottom = false;
    std::string footnote;
    int elevation = 20, rotation = 10; // the three-dimensional view
    bool operator==(const ChartData&) const = default;
};

// The default look (flat or three-dimensional).
struct ChartLook {
    bool flat = false;
    int elevation = 20, rotation = 10;
    int plotBaseHeight = 6, wallWidth = 6;
    bool plotBaseEdge = true;
    std::optional<Rgb> plotBaseColour;  // not set by the three-dimensional look
    bool backdropGradient = true;        // gradient from green to black, else a solid fill
    Rgb backdropColour{0, 255, 0}, backdropEnd{0, 0, 0};
    std::optional<bool> yGridShown;      // the flat look switches the y grid line off
    Rgb axisTextColour{255, 255, 0};
    bool axisLabelsBold = true;
    Rgb legendTextColour{255, 255, 0}, footnoteTextColour{255, 255, 0};
    // The title stands in a box filled with titleBackColour (the title picture tiled over it), in
    // a single-line frame, with a black shadow titleShadow points to the right and down.
    Rgb titleTextColour{255, 255, 255}, titleBackColour{255, 0, 0};
    bool titleFrame = true;
    Rgb titleFrameColour{255, 0, 0};
    double titleShadow = 2.5;
    int titleFontSize = 12;
    bool titleBold = true;
    int legendFontSize = 10, axisLabelFontSize = 12, zTitleFontSize = 12, axisTitleFontSize = 10;
    bool legendShown = true;
    bool operator==(const ChartLook&) const = default;
};

// The default look for `flatCharts` (-1 flat, 0 three-dimensional), a window `widthPixels` wide
// and a display of `twipsPerPixel`. `previous` is the look the chart had: the few settings that
// one look leaves unset keep their earlier values.
ChartLook DefaultLook(int16_t flatCharts, int widthPixels, int twipsPerPixel, const ChartLook& previous = {});

// The computed chart of the hand-over state; `shuffleMin`, `shuffleMax` bound the points of the
// shuffle-point chart.
ChartData ComputedChart(const ChartHandOver& h, int shuffleMin = 0, int shuffleMax = 0);

// The split point of a density chart: the index at which its curve changes series.
int DensitySplit(float z, bool range);

// A point label: the number in its shortest general form, with a blank before it when it is not
// negative (1400 reads " 1400").
std::string PointLabel(double v);
// The same for a single-precision value (the hand-over's points and goal), read with the seven
// digits it holds: 1.46f reads " 1.46", as the calculators' boxes show it.
std::string PointLabel(float v);

// The pasted-data chart of a worksheet selection with row labels (paste mode 0): the first
// selected column holds the row labels; when the second selected row holds a text, the first row
// is a title row left out. The selection is limited to 300 rows and columns (`limited` gets it).
// A single selected column is one series with its points numbered 1, 2, ... (a first cell that is
// no number labels the series). Nothing when it yields no data row or column.
std::optional<ChartData> SelectionChart(const Worksheet& ws, const Range& sel, Range* limited = nullptr);
// The chart of a table in the range `r` of `ws`, as a chart drawn on a sheet takes it: the first
// column holds the point labels and the first row the series' labels. The first row is a title
// left out only when it holds nothing past its first field, or when the figures of the second row
// hold a text (the second row then holds the series' labels); a text row label or a missing
// figure does not make it one. Up to 300 rows and columns; a single column is one series as above.
// Nothing when the range yields no data row or column.
std::optional<ChartData> RangeChart(const Worksheet& ws, const Range& r);
// The same for a table pasted from the clipboard (tab- and line-separated text), as the chart
// window's Paste and its Data Only mode take it: each field is the text pasted ("6/5" stays "6/5").
std::optional<ChartData> PastedChart(const std::string& text);

// Chart files *.vtc: the chart written whole as text (a JSON object, a member for each field),
// and read back.
std::string ChartFileText(const ChartData& c);

// The fields of a chart file, each with the values the program writes in it and a chart file may
// hold. The reader checks every field against this table as it reads it and refuses the file
// naming the first field out of range, so nothing of a damaged file reaches the chart; tests walk
// the same table. Texts are never refused for what they hold: a text with control bytes is taken
// and shown with them replaced (ShownLine).
struct ChartFileField {
    enum class Kind {
        Code,   // a text that must be one of `codes`
        Whole,  // a whole number from lo to hi
        Number, // a number from lo to hi (every number a double holds)
        Flag,   // true or false
        Text,   // a text
        List,   // a list of lo to hi elements
        Record, // an object holding the fields named "<key>.<member>"
        Count,  // a number of elements the lists share (the points), lo to hi
    };
    // Where the field stands: a member of the chart ("title"), of each series
    // ("series[].label"), or each element of a list ("series[].values[]"); "points" is the number
    // of values each series holds.
    std::string key;
    // As a refusal names it; "{s}" stands for the series' number, "{p}" for the point's.
    std::string name;
    Kind kind = Kind::Text;
    double lo = 0, hi = 0;
    std::vector<std::string> codes = {};
};
const std::vector<ChartFileField>& ChartFileFields();
// The row of `key`; every key the reader uses has one.
const ChartFileField& ChartFileFieldOf(const std::string& key);
// The field's name for series `s` and point `p` (both from 1).
std::string ChartFieldName(const ChartFileField& f, size_t s = 0, size_t p = 0);

// The chart a chart file holds; nothing when the file is no chart or a field of it is out of
// range, with `problem` saying which and why ("the chart type is 7; it must be a whole number
// between 0 and 3").
std::optional<ChartData> ReadChartFileText(const std::string& text, std::string* problem = nullptr);

} // namespace kel::sheet
