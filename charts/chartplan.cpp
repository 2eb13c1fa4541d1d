/*
 * Keeps a chart's data grid rectangular and sets its colours and fonts. Every method that changes
 * the size of a ChartSpec leaves each series with one value per row label, which is what lets set
 * and value check the row against the labels alone. DefaultLook gives the starting look;
 * SetPrintLook then overrides parts of it, so it has to run after any step that assigns the look.
 */
#include "charts/chartplan.h"

#include <algorithm>

namespace kel {

// Rows that remain keep their labels and values; a negative n counts as 0.
void ChartSpec::setRows(int n)
{
    n = std::max(n, 0);
    rowLabels.resize(static_cast<size_t>(n));
    for (ChartSeries& s : series)
        s.values.resize(static_cast<size_t>(n), kNone);
}

// Series that remain keep their label and settings as well as their values, so a reused spec is
// not reset by this.
void ChartSpec::setSeries(int n)
{
    series.resize(static_cast<size_t>(std::max(n, 0)));
    for (ChartSeries& s : series)
        s.values.resize(rowLabels.size(), kNone);
}

// Every series grows by an empty cell, so a builder may fill only some of them.
int ChartSpec::addRow(const std::string& label)
{
    rowLabels.push_back(label);
    for (ChartSeries& s : series)
        s.values.push_back(kNone);
    return rows() - 1;
}

// A position outside the grid is ignored; the grid never grows here.
void ChartSpec::set(int row, int s, double v)
{
    if (row < 0 || row >= rows() || s < 0 || s >= seriesCount())
        return;
    series[static_cast<size_t>(s)].values[static_cast<size_t>(row)] = v;
}

// Outside the grid the answer is NaN, the same as for an empty cell, so hasValue is false for
// both.
double ChartSpec::value(int row, int s) const
{
    if (row < 0 || row >= rows() || s < 0 || s >= seriesCount())
        return kNone;
    return series[static_cast<size_t>(s)].values[static_cast<size_t>(row)];
}

// With duplicate labels the first one wins.
int ChartSpec::seriesIndex(const std::string& label) const
{
    for (int i = 0; i < seriesCount(); ++i)
        if (series[static_cast<size_t>(i)].label == label)
            return i;
    return -1;
}

ChartLook DefaultLook(const LookInputs& in, bool* backdropAfter)
{
    ChartLook k;
    // Exactly 810 pixels still counts as narrow and gets the smaller fonts.
    const bool wide = in.windowWidthPx > 810;
    k.flat = in.flat;
    k.backdrop = in.flat ? false : in.backdrop;
    if (!in.flat) {
        k.axisFontPt = wide ? 12 : 10;
        k.legendFontPt = wide ? 10 : 8;
        k.axisBold = true;
        k.axisText = chart_colour::Yellow;
        k.walls = true;
        k.valueGridlines = true;
        k.plainBackground = chart_colour::Silver;
        k.footnoteText = k.backdrop ? chart_colour::Yellow : chart_colour::Blue;
    } else {
        k.axisFontPt = wide ? 10 : 8;
        k.legendFontPt = 8;
        k.axisBold = false;
        k.axisText = chart_colour::Black;
        k.walls = false;
        k.valueGridlines = false;
        k.plainBackground = chart_colour::LightYellow;
        k.wallFill = chart_colour::LightYellow;
        k.footnoteText = chart_colour::Black;
    }
    k.gradientFrom = chart_colour::Green;
    k.gradientTo = chart_colour::Black;
    // Depends on the backdrop computed above, not on the switch passed in: the flat look therefore
    // always gets the blue legend.
    k.legendText = k.backdrop ? chart_colour::Yellow : chart_colour::Blue;
    k.titleFontPt = 12;
    k.titleText = chart_colour::White;
    k.titleFill = chart_colour::Red;
    k.titleFrameColour = chart_colour::Red;
    k.titleShadow = true;
    // Without the title picture the title keeps its font, shadow and fill only.
    k.titlePicture = in.titlePicture;
    k.titlePictureFile = in.titlePicture ? in.titlePictureFile : std::string();
    k.titleFrame = in.titlePicture;
    k.titleBold = in.titlePicture;
    // Overrides the 12 points set above, and only when there is a title picture.
    if (in.titlePicture && in.twipsPerPixel != 15)
        k.titleFontPt = 10;
    if (backdropAfter)
        *backdropAfter = k.backdrop;
    return k;
}

void SetPrintLook(ChartSpec& spec)
{
    ChartLook& k = spec.look;
    k.backgroundFill = false;
    k.titlePicture = false;
    k.titlePictureFile.clear();
    k.titleFill = chart_colour::White;
    k.titleThickFrame = true;
    k.titleText = chart_colour::Black;
    k.axisText = chart_colour::Black;
    k.legendFill = false;
    k.legendText = chart_colour::Black;
    // The labels on the chart (a doughnut's shares) are written for its backdrop; on white paper
    // they are black, as the axis labels are.
    spec.pointLabelText = chart_colour::Black;
    // Each call appends four more spaces, so apply the print look once per spec.
    spec.title += "    ";
}

} // namespace kel
