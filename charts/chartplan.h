#pragma once
// A chart as data: type, rows (categories) with their labels, series with one value per row,
// axes, legend, view and the look. Builders fill it from the results without any widget; a thin
// view draws it. Tests read the ChartSpec, never pixels.
//
// Values are doubles; NaN marks a cell that holds no value (a row the builder did not write).
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace kel {

struct Rgb {
    int r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

namespace chart_colour {
inline constexpr Rgb Black{0, 0, 0};
inline constexpr Rgb White{255, 255, 255};
inline constexpr Rgb Yellow{255, 255, 0};
inline constexpr Rgb Blue{0, 0, 255};
inline constexpr Rgb Red{255, 0, 0};
inline constexpr Rgb Green{0, 255, 0};
inline constexpr Rgb DarkGreen{0, 128, 0};
inline constexpr Rgb Silver{192, 192, 192};
inline constexpr Rgb LightYellow{255, 255, 192};
inline constexpr Rgb Orange{255, 128, 0};
} // namespace chart_colour

enum class ChartType {
    Bar3D,
    Line3D,
    Area3D,
    Combination3D, // each series says how it is drawn
    Doughnut3D,
    Surface3D,
    Contour2D,
    Bubble2D,
    HiLo2D,
    Line2D,
};

enum class SeriesKind { Default, Line, Area, Bar };
enum class BarShape { Default, Cylinder, Hexagon };
enum class LegendPlace { Hidden, BottomLeft, BottomRight };
enum class TitlePlace { TopCentre, TopLeft };

struct ChartSeries {
    std::string label;
    std::vector<double> values; // one per row; NaN: no value
    SeriesKind kind = SeriesKind::Default;
    bool secondaryAxis = false;
    int penWidth = 0; // 0: the view's default
    bool smoothed = false;
    std::optional<Rgb> fill;
    BarShape shape = BarShape::Default;
    // Each point carries a label with the series name and its share of the row (doughnuts), or
    // the series name (bubbles).
    bool pointLabels = false;
    double pullOut = 0; // how far a slice stands out from its ring
    // Nothing stands behind the series (a seat that played no hand): it is neither drawn nor
    // listed in the legend.
    bool absent = false;
};

struct ChartAxis {
    bool shown = true;
    std::string format;        // number format of the labels ("0.0%"); empty: plain numbers
    bool logarithmic = false;
    bool percentOfRow = false; // each row's stacked values fill 100 per cent
    std::string title;         // written along the axis (empty: none)
};

struct View3D {
    double rotation = 0;
    double elevation = 0;
    friend bool operator==(const View3D&, const View3D&) = default;
};

// The house look every chart starts from (see DefaultLook).
struct ChartLook {
    bool flat = false;
    bool backdrop = true;          // gradient background
    Rgb gradientFrom = chart_colour::Green;
    Rgb gradientTo = chart_colour::Black;
    bool ovalGradient = false;
    Rgb plainBackground = chart_colour::Silver;
    Rgb axisText = chart_colour::Yellow;  // labels and titles of the axes
    Rgb legendText = chart_colour::Yellow;
    Rgb footnoteText = chart_colour::Yellow;
    std::optional<Rgb> wallFill;    // unset: the view's default
    bool walls = true;              // thick walls with an outline, a floor
    bool valueGridlines = true;
    int axisFontPt = 12;
    int legendFontPt = 10;
    bool axisBold = true;
    int titleFontPt = 12;
    bool titleBold = true;
    Rgb titleText = chart_colour::White;
    Rgb titleFill = chart_colour::Red;
    Rgb titleFrameColour = chart_colour::Red;
    bool titlePicture = true;       // the title picture is tiled behind the title
    std::string titlePictureFile;   // the picture's file (empty: none to tile)
    bool titleFrame = true;
    bool titleShadow = true;
    bool titleThickFrame = false;   // the print look
    bool backgroundFill = true;     // false in the print look: white paper
    bool legendFill = false;
};

struct ChartSpec {
    std::string title;
    TitlePlace titlePlace = TitlePlace::TopCentre;
    ChartType type = ChartType::Bar3D;
    std::vector<std::string> rowLabels;
    std::vector<ChartSeries> series;
    bool stacked = false;
    ChartAxis valueAxis;
    ChartAxis secondaryAxis{false, {}, false, false, {}};
    ChartAxis seriesAxis{false, {}, false, false, {}};
    bool categoryLabelsStanding = false;
    // The rows stand at the numbers their labels give (rounds played, say), along an axis of round
    // steps, instead of side by side one per row. Lines and areas only.
    bool rowsAtLabelValues = false;
    LegendPlace legend = LegendPlace::Hidden;
    std::optional<View3D> view;    // unset: the look's view (flat: straight on)
    double plotRatio = 2.0;        // plot width to height
    ChartLook look;
    // Doughnuts: sides of a ring and the size of the hole.
    int ringSides = 0;
    double interiorRatio = 0;
    // Bubbles: size of the largest bubble as a share of the axis.
    double bubbleScale = 0;
    std::string footnote;
    // Point labels (where a series asks for them).
    Rgb pointLabelText = chart_colour::Yellow;
    int pointLabelFontPt = 10;

    static constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

    int rows() const { return static_cast<int>(rowLabels.size()); }
    int seriesCount() const { return static_cast<int>(series.size()); }
    // Sets the number of rows; rows added have an empty label and no values, rows dropped go.
    void setRows(int n);
    // Sets the number of series, each with one cell per row.
    void setSeries(int n);
    // Adds a row at the end with its label; returns its index.
    int addRow(const std::string& label);
    void set(int row, int series, double v);
    double value(int row, int series) const;
    bool hasValue(int row, int series) const { return !std::isnan(value(row, series)); }
    // Index of the series labelled `label`, -1 when none.
    int seriesIndex(const std::string& label) const;
};

// The inputs of the house look: the two switches and the screen.
struct LookInputs {
    bool flat = false;        // UserSettings.ChartFlat is -1
    bool backdrop = true;     // the window's Backdrop switch
    int windowWidthPx = 1024;
    int twipsPerPixel = 15;
    bool titlePicture = true; // the title picture could be loaded
    std::string titlePictureFile; // where it lies
};

// The house look. The flat look switches the backdrop off: `backdropAfter` tells the window
// what its switch becomes.
ChartLook DefaultLook(const LookInputs& in, bool* backdropAfter = nullptr);
// The black-on-white look for printing, over the house look.
void SetPrintLook(ChartSpec& spec);

} // namespace kel
