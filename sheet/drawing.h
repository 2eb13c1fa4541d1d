#pragma once
// The graphical and forms objects drawn over a worksheet: lines, rectangles, ovals, arcs,
// polygons, charts, buttons, check boxes and drop-down lists. They are kept back to front, with a
// selection of any number of them, hit testing, and their reading and writing as text of their
// own.
//
// Positions are in sheet units: x counts columns and y rows from the sheet's top-left corner, so
// 1.5 is the middle of the second column (or row). An object thus stays over the cells it was
// drawn on, whatever their widths and heights and the zoom.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/status.h"
#include "sheet/chartmodel.h"

namespace kel::sheet {

// Object-insert modes of a worksheet; each drawn object takes the code of its mode as its type.
enum InsertMode : int {
    kModeNone = 0,
    kModeLine = 1,
    kModeRectangle = 2,
    kModeOval = 3,
    kModeArc = 4,
    kModeChart = 5,
    kModeButton = 7,
    kModePolygon = 8,
    kModeCheckBox = 9,
    kModeDropDown = 10,
};

enum class ObjectKind : int {
    Line = kModeLine,
    Rectangle = kModeRectangle,
    Oval = kModeOval,
    Arc = kModeArc,
    Chart = kModeChart,
    Button = kModeButton,
    Polygon = kModePolygon,
    CheckBox = kModeCheckBox,
    DropDown = kModeDropDown,
};

// Whether `code` is the code of an object kind (and so an insert mode that draws one).
bool IsObjectKind(int code);
// "Line", "Rectangle", "Oval", "Arc", "Chart", "Button", "Polygon", "Check box", "Drop-down list".
std::string KindName(ObjectKind kind);
// The kinds that have an options dialog: chart, button, check box and drop-down list.
bool HasOptions(ObjectKind kind);
// The kinds drawn as a closed area that can be filled.
bool IsClosed(ObjectKind kind);

// Object identifiers run from 1 to kMaxObjectId: a file holding another is refused, and new
// objects take identifiers within the range, so that no identifier overflows and every workbook
// saved reads again.
inline constexpr int kMaxObjectId = 1000000;

struct SheetPoint {
    double x = 0, y = 0;
    bool operator==(const SheetPoint&) const = default;
};

struct DrawObject {
    int id = 0;
    ObjectKind kind = ObjectKind::Line;
    // Line and arc: start and end. Rectangle, oval, chart and the forms objects: two opposite
    // corners. Polygon: its vertices (at least two), closed from the last to the first.
    std::vector<SheetPoint> points;
    Rgb lineColour{0, 0, 0};
    Rgb fillColour{255, 255, 255};
    bool filled = true; // closed kinds only
    int lineWidth = 1;  // pixels at 100 % zoom
    std::string text;   // caption of a button or check box; title of a chart
    bool checked = false;            // check box
    std::vector<std::string> items;  // drop-down list
    int chosen = -1;                 // drop-down list: index of the chosen item, -1 none
    std::string link;                // check box, drop-down list: the cell that takes its value
    std::string range;               // chart: the cells charted, such as A1:C6
    ChartType chartType = ChartType::Bar2D;
    bool operator==(const DrawObject&) const = default;

    // The corners of the box round the points.
    SheetPoint topLeft() const;
    SheetPoint bottomRight() const;
    // "Chart 3": the kind's name and the identifier.
    std::string name() const;
};

// The outline of an arc in sheet units: a quarter of the ellipse from the start to the end point
// whose centre is the corner below (or above) the start and level with the end.
std::vector<SheetPoint> ArcOutline(const DrawObject& arc, int steps = 24);

// Maps a sheet point to the plane in which hit tests measure (the view's pixels).
using ScreenMap = std::function<SheetPoint(SheetPoint)>;

class Drawing;
Status ReadDrawingXml(const std::string& xml, Drawing& out);

class Drawing {
public:
    const std::vector<DrawObject>& Objects() const { return objects_; }
    bool Empty() const { return objects_.empty(); }
    // Adds `o` in front of every other object with a new identifier, which it returns: the one
    // after the highest given so far, or once that would pass kMaxObjectId, the lowest free one.
    // The selection is left unchanged.
    int Add(DrawObject o);
    DrawObject* Find(int id);
    const DrawObject* Find(int id) const;

    // The first object (back to front) and the one after `id`; nothing when there is none.
    std::optional<int> First() const;
    std::optional<int> Next(int id) const;

    // Selection.
    int SelectedCount() const { return static_cast<int>(selected_.size()); }
    bool IsSelected(int id) const;
    // The selected objects, back to front.
    std::vector<int> Selected() const;
    // The first selected object (back to front), or nothing.
    std::optional<int> FirstSelected() const;
    // False when no object has the identifier; the selection is then unchanged.
    bool SelectOnly(int id);
    bool AddToSelection(int id);
    void Deselect(int id);
    void ClearSelection();
    void SelectAll();

    // Removes the selected objects; returns how many.
    int DeleteSelected();
    // Puts the selected objects in front of (behind) the others, keeping their own order; false
    // when nothing is selected.
    bool BringToFront();
    bool SendToBack();
    // Moves the selected objects by (dx, dy) sheet units, keeping each inside the sheet.
    void MoveSelected(double dx, double dy);
    // The objects follow an insertion (count > 0) or a deletion (count < 0: -count lines from
    // `at` on) of whole rows (`rows`) or columns, lines counted from 1: points past `at` move with
    // their cells, points within deleted lines go to the edge where those lines were, so an object
    // reaching into them shrinks. An object that lay wholly within the deleted lines, or is pushed
    // wholly off the sheet, goes. Returns how many objects went.
    int ShiftLines(bool rows, int at, int count);
    // Moves point `index` of object `id`; false when there is no such point.
    bool MovePoint(int id, size_t index, SheetPoint to);
    // Adds a vertex to polygon `id` after `index`; removes vertex `index` while the polygon keeps
    // three. False when refused.
    bool InsertPoint(int id, size_t index, SheetPoint at);
    bool RemovePoint(int id, size_t index);

    // The front-most object at (px, py) of the plane `toScreen` maps to, within `tolerance` of a
    // line or outline; nothing when none is there.
    std::optional<int> HitTest(double px, double py, const ScreenMap& toScreen, double tolerance) const;
    // The point of object `id` within `tolerance` of (px, py), or nothing.
    std::optional<size_t> HitPoint(int id, double px, double py, const ScreenMap& toScreen, double tolerance) const;

private:
    friend Status ReadDrawingXml(const std::string& xml, Drawing& out);
    std::vector<DrawObject> objects_; // back to front
    std::vector<int> selected_;
    int nextId_ = 1;
};

// The objects as text (XML) and read back. Reading refuses a damaged text with a message and
// leaves `out` unchanged; the selection is not kept.
std::string DrawingXml(const Drawing& d);
Status ReadDrawingXml(const std::string& xml, Drawing& out);

// "Line 1, Chart 2": the names of the objects, back to front.
std::string ObjectNames(const Drawing& d);

} // namespace kel::sheet
