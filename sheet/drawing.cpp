/*
 * Keeps the shapes, charts and form controls drawn on a worksheet as one list in stacking order,
 * the last object lying in front. Points are held in sheet units, one unit per column or row
 * counted from 0 at the top left, and edits clamp them to the sheet. Callers refer to objects by
 * identifier, and the selection is a separate list of identifiers, so code that removes objects
 * must also take them out of the selection. Hit testing maps the points to screen coordinates
 * first and walks the list from the front. The XML pair at the end saves the list and rebuilds it,
 * replacing the caller's drawing only once the whole text has been accepted.
 */
#include "sheet/drawing.h"

#include <QString>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

#include "sheet/worksheet.h"

namespace kel::sheet {

namespace {

// Projects p on the line through a and b; t is the place of the foot, 0 at a and 1 at b. Clamping
// t makes the nearer end count when the foot falls outside the segment.
double SegmentDistance(SheetPoint p, SheetPoint a, SheetPoint b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // When a and b coincide the division would be by zero, so t stays 0 and the result is the
    // distance to a.
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Takes the smallest distance to any segment, with the closing one from last to first if asked
// for. No points at all give HUGE_VAL, which is within no finite tolerance.
double PolylineDistance(SheetPoint p, const std::vector<SheetPoint>& pts, bool closed)
{
    double best = HUGE_VAL;
    for (size_t i = 0; i + 1 < pts.size(); ++i)
        best = std::min(best, SegmentDistance(p, pts[i], pts[i + 1]));
    if (closed && pts.size() > 2)
        best = std::min(best, SegmentDistance(p, pts.back(), pts.front()));
    // One point makes no segment, so the loop has left the distance infinite and the point itself
    // is measured.
    if (pts.size() == 1)
        best = std::hypot(p.x - pts[0].x, p.y - pts[0].y);
    return best;
}

// Even-odd test: counts the edges that a ray from p towards greater x crosses, and an odd count
// means inside. Where a polygon crosses itself, doubly enclosed parts therefore count as outside.
bool InsidePolygon(SheetPoint p, const std::vector<SheetPoint>& pts)
{
    bool in = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const SheetPoint& a = pts[i];
        const SheetPoint& b = pts[j];
        // The first comparison takes an edge only when its ends lie on different sides of p.y.
        // This counts a corner shared by two edges once when the outline passes through it, and
        // keeps b.y - a.y from being zero in the division.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

// Each component must lie in 0 to 255 to take two digits; ReadColour accepts exactly seven
// characters.
QString Colour(const Rgb& c) { return QString::asprintf("#%02x%02x%02x", c.r, c.g, c.b); }

std::optional<Rgb> ReadColour(QStringView text)
{
    if (text.size() != 7 || text[0] != u'#')
        return std::nullopt;
    bool ok = false;
    const unsigned v = text.mid(1).toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    // The shift binds tighter than the mask: "#ff8000" gives 0xff, 0x80 and 0x00, so 255, 128, 0.
    return Rgb{static_cast<int>(v >> 16 & 0xff), static_cast<int>(v >> 8 & 0xff), static_cast<int>(v & 0xff)};
}

// Seventeen significant digits are enough for a double to read back as the same value, so saving
// and loading does not move a point.
QString Number(double v) { return QString::number(v, 'g', 17); }

} // namespace

// The kinds share their numbers with the drawing modes, in two separate runs. The reader calls
// this before casting a number from a file to ObjectKind.
bool IsObjectKind(int code)
{
    return (code >= kModeLine && code <= kModeChart) || (code >= kModeButton && code <= kModeDropDown);
}

std::string KindName(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Line: return "Line";
    case ObjectKind::Rectangle: return "Rectangle";
    case ObjectKind::Oval: return "Oval";
    case ObjectKind::Arc: return "Arc";
    case ObjectKind::Chart: return "Chart";
    case ObjectKind::Button: return "Button";
    case ObjectKind::Polygon: return "Polygon";
    case ObjectKind::CheckBox: return "Check box";
    case ObjectKind::DropDown: return "Drop-down list";
    }
    return "Object";
}

bool HasOptions(ObjectKind kind)
{
    return kind == ObjectKind::Chart || kind == ObjectKind::Button || kind == ObjectKind::CheckBox ||
           kind == ObjectKind::DropDown;
}

bool IsClosed(ObjectKind kind) { return kind != ObjectKind::Line && kind != ObjectKind::Arc; }

// Smallest x and smallest y over the points, which need not both come from the same point. The
// infinite start values let the first point win; without points a default SheetPoint is returned
// instead of infinity.
SheetPoint DrawObject::topLeft() const
{
    SheetPoint p{HUGE_VAL, HUGE_VAL};
    for (const SheetPoint& q : points)
        p = {std::min(p.x, q.x), std::min(p.y, q.y)};
    return points.empty() ? SheetPoint{} : p;
}

SheetPoint DrawObject::bottomRight() const
{
    SheetPoint p{-HUGE_VAL, -HUGE_VAL};
    for (const SheetPoint& q : points)
        p = {std::max(p.x, q.x), std::max(p.y, q.y)};
    return points.empty() ? SheetPoint{} : p;
}

std::string DrawObject::name() const { return KindName(kind) + " " + std::to_string(id); }

// Traces a quarter ellipse from the first point to the second as steps + 1 points, with at least
// two steps. Fewer than two points give an empty outline.
std::vector<SheetPoint> ArcOutline(const DrawObject& arc, int steps)
{
    std::vector<SheetPoint> out;
    if (arc.points.size() < 2)
        return out;
    const SheetPoint s = arc.points[0], e = arc.points[1];
    // The centre lies straight below or above the start, level with the end: the arc leaves the
    // start horizontally and meets the end vertically.
    const SheetPoint c{s.x, e.y};
    // The radii keep their signs, so the same formula serves an end in any direction. From (0,0)
    // to (4,2) the centre is (0,2), rx is 4 and ry is -2; halfway the curve passes about (2.83,
    // 0.59).
    const double rx = e.x - s.x, ry = s.y - e.y;
    steps = std::max(steps, 2);
    for (int i = 0; i <= steps; ++i) {
        const double t = std::numbers::pi / 2 * i / steps;
        out.push_back({c.x + rx * std::sin(t), c.y + ry * std::cos(t)});
    }
    return out;
}

// Puts the object in front of all others and returns its identifier. Whatever identifier the
// object came with is overwritten from nextId_, the first free number from there on.
int Drawing::Add(DrawObject o)
{
    // Once the identifiers have run out, they are taken again from the lowest free one on.
    while (nextId_ <= kMaxObjectId && Find(nextId_))
        ++nextId_;
    if (nextId_ > kMaxObjectId) {
        // The identifiers in use are gathered once, so the search from 1 need not walk the object
        // list for each number tried.
        std::set<int> used;
        for (const DrawObject& x : objects_)
            used.insert(x.id);
        nextId_ = 1;
        while (used.count(nextId_))
            ++nextId_;
    }
    o.id = nextId_++;
    objects_.push_back(std::move(o));
    // The parameter has been moved from by now, so the identifier is read from the stored object.
    return objects_.back().id;
}

// The pointer leads into the object list itself, so it must not be kept across calls that add,
// remove or reorder objects.
DrawObject* Drawing::Find(int id)
{
    for (DrawObject& o : objects_)
        if (o.id == id)
            return &o;
    return nullptr;
}

const DrawObject* Drawing::Find(int id) const { return const_cast<Drawing*>(this)->Find(id); }

std::optional<int> Drawing::First() const
{
    if (objects_.empty())
        return std::nullopt;
    return objects_.front().id;
}

// The object next in stacking order, towards the front. Nothing comes back for the frontmost
// object or an unknown identifier, so a caller wanting to go round must start again with First.
std::optional<int> Drawing::Next(int id) const
{
    // Written as i + 1 < size because size() - 1 would wrap round to a huge number for an empty
    // list.
    for (size_t i = 0; i + 1 < objects_.size(); ++i)
        if (objects_[i].id == id)
            return objects_[i + 1].id;
    return std::nullopt;
}

bool Drawing::IsSelected(int id) const { return std::find(selected_.begin(), selected_.end(), id) != selected_.end(); }

// Walks the objects instead of the selection list, so the result is in stacking order, not in the
// order of selecting.
std::vector<int> Drawing::Selected() const
{
    std::vector<int> out;
    for (const DrawObject& o : objects_)
        if (IsSelected(o.id))
            out.push_back(o.id);
    return out;
}

std::optional<int> Drawing::FirstSelected() const
{
    for (const DrawObject& o : objects_)
        if (IsSelected(o.id))
            return o.id;
    return std::nullopt;
}

// An unknown identifier is refused before anything changes, so the earlier selection stays.
bool Drawing::SelectOnly(int id)
{
    if (!Find(id))
        return false;
    selected_ = {id};
    return true;
}

// Returns true for an object already selected as well, without entering it twice; false means
// there is no such object.
bool Drawing::AddToSelection(int id)
{
    if (!Find(id))
        return false;
    if (!IsSelected(id))
        selected_.push_back(id);
    return true;
}

void Drawing::Deselect(int id) { selected_.erase(std::remove(selected_.begin(), selected_.end(), id), selected_.end()); }

void Drawing::ClearSelection() { selected_.clear(); }

void Drawing::SelectAll()
{
    selected_.clear();
    for (const DrawObject& o : objects_)
        selected_.push_back(o.id);
}

int Drawing::DeleteSelected()
{
    const size_t before = objects_.size();
    // The predicate reads the selection, so the selection may be cleared only after the erase.
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [this](const DrawObject& o) { return IsSelected(o.id); }),
                   objects_.end());
    selected_.clear();
    return static_cast<int>(before - objects_.size());
}

// Moves the selected objects to the end of the list. The stable partition keeps the order within
// both groups: with 1 and 3 selected, 1 2 3 4 becomes 2 4 1 3. False means nothing was selected.
bool Drawing::BringToFront()
{
    if (selected_.empty())
        return false;
    std::stable_partition(objects_.begin(), objects_.end(), [this](const DrawObject& o) { return !IsSelected(o.id); });
    return true;
}

// The mirror of BringToFront: with 2 and 4 selected, 1 2 3 4 becomes 2 4 1 3.
bool Drawing::SendToBack()
{
    if (selected_.empty())
        return false;
    std::stable_partition(objects_.begin(), objects_.end(), [this](const DrawObject& o) { return IsSelected(o.id); });
    return true;
}

void Drawing::MoveSelected(double dx, double dy)
{
    for (DrawObject& o : objects_) {
        if (!IsSelected(o.id) || o.points.empty())
            continue;
        // The whole object stays on the sheet: the move is cut short at its edges.
        const SheetPoint tl = o.topLeft(), br = o.bottomRight();
        // The bounds are the room left on each side: an object reaching from column position 2 to
        // 5 moves by -2 when asked for -3. Each object is limited by its own box, so objects moved
        // together can change their spacing at an edge. The clamp needs an object that already
        // lies on the sheet, or its bounds would cross.
        const double mx = std::clamp(dx, -tl.x, kMaxCols - br.x);
        const double my = std::clamp(dy, -tl.y, kMaxRows - br.y);
        for (SheetPoint& p : o.points)
            p = {p.x + mx, p.y + my};
    }
}

// Adjusts the objects when lines are inserted (count above 0) or deleted (count below 0) at the
// line `at`, counted from 1. Points move singly, so an object spanning the place stretches or
// shrinks. Returns how many objects were removed.
int Drawing::ShiftLines(bool rows, int at, int count)
{
    if (count == 0)
        return 0;
    // Line L covers [L - 1, L) in sheet units.
    const double from = at - 1, limit = rows ? kMaxRows : kMaxCols;
    const double deletedEnd = count < 0 ? from - count : from;
    auto gone = [&](const DrawObject& o) {
        bool allDeleted = !o.points.empty(), allOff = !o.points.empty();
        for (const SheetPoint& p : o.points) {
            const double v = rows ? p.y : p.x;
            // Both ends are included, so an object that exactly fills the deleted lines goes with
            // them, while one point outside keeps it.
            allDeleted = allDeleted && count < 0 && v >= from && v <= deletedEnd;
            allOff = allOff && count > 0 && v + count >= limit;
        }
        return allDeleted || allOff;
    };
    const size_t before = objects_.size();
    // Removal comes before the shift because the test needs the old coordinates. Deselect changes
    // only the selection list, so calling it while the objects are being erased does not disturb
    // the erase.
    std::erase_if(objects_, [&](const DrawObject& o) {
        if (!gone(o))
            return false;
        Deselect(o.id);
        return true;
    });
    for (DrawObject& o : objects_)
        for (SheetPoint& p : o.points) {
            double& v = rows ? p.y : p.x;
            if (count > 0 && v >= from)
                v = std::min(v + count, limit);
            else if (count < 0 && v >= deletedEnd)
                v += count;
            else if (count < 0 && v > from)
                v = from;
        }
    return static_cast<int>(before - objects_.size());
}

// Sets one point of an object of any kind, clamped to the sheet. False means an unknown object or
// an index past its points.
bool Drawing::MovePoint(int id, size_t index, SheetPoint to)
{
    DrawObject* o = Find(id);
    if (!o || index >= o->points.size())
        return false;
    o->points[index] = {std::clamp(to.x, 0.0, double(kMaxCols)), std::clamp(to.y, 0.0, double(kMaxRows))};
    return true;
}

// Puts the new point after `index`, on the edge leading to the next point; after the last index it
// falls on the closing edge. Other kinds are refused because they are defined by exactly two
// points.
bool Drawing::InsertPoint(int id, size_t index, SheetPoint at)
{
    DrawObject* o = Find(id);
    if (!o || o->kind != ObjectKind::Polygon || index >= o->points.size())
        return false;
    o->points.insert(o->points.begin() + static_cast<std::ptrdiff_t>(index) + 1,
                     {std::clamp(at.x, 0.0, double(kMaxCols)), std::clamp(at.y, 0.0, double(kMaxRows))});
    return true;
}

// A polygon keeps at least three points, the same minimum ReadDrawingXml demands.
bool Drawing::RemovePoint(int id, size_t index)
{
    DrawObject* o = Find(id);
    if (!o || o->kind != ObjectKind::Polygon || index >= o->points.size() || o->points.size() <= 3)
        return false;
    o->points.erase(o->points.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

// Finds the frontmost object at a screen position. The points go through toScreen before
// measuring, so the tolerance is in screen units and does not vary with the size of the columns
// and rows.
std::optional<int> Drawing::HitTest(double px, double py, const ScreenMap& toScreen, double tolerance) const
{
    const SheetPoint p{px, py};
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
        const DrawObject& o = *it;
        if (o.points.size() < 2)
            continue;
        std::vector<SheetPoint> pts;
        // An arc stores just its two ends, so its curve is worked out in sheet units and then
        // mapped point by point.
        if (o.kind == ObjectKind::Arc)
            for (const SheetPoint& q : ArcOutline(o))
                pts.push_back(toScreen(q));
        else
            for (const SheetPoint& q : o.points)
                pts.push_back(toScreen(q));
        bool hit = false;
        switch (o.kind) {
        case ObjectKind::Line:
        case ObjectKind::Arc:
            hit = PolylineDistance(p, pts, false) <= tolerance;
            break;
        case ObjectKind::Polygon:
            // A filled polygon is also hit inside; an unfilled one just near its outline, the
            // closing edge included.
            hit = PolylineDistance(p, pts, true) <= tolerance || (o.filled && pts.size() > 2 && InsidePolygon(p, pts));
            break;
        case ObjectKind::Oval: {
            // The two points are opposite corners in either order, so they are sorted before use.
            const double x1 = std::min(pts[0].x, pts[1].x), x2 = std::max(pts[0].x, pts[1].x);
            const double y1 = std::min(pts[0].y, pts[1].y), y2 = std::max(pts[0].y, pts[1].y);
            const double rx = (x2 - x1) / 2 + tolerance, ry = (y2 - y1) / 2 + tolerance;
            // Scaling by the radii, widened by the tolerance, turns the oval into a unit circle,
            // and r is the squared distance from its centre.
            const double nx = (p.x - (x1 + x2) / 2) / rx, ny = (p.y - (y1 + y2) / 2) / ry;
            const double r = nx * nx + ny * ny;
            // The inner edge of the border as a share of the shorter radius. An oval 100 by 60
            // with tolerance 3 has radii 53 and 33, so inner is 1 - 6/33, about 0.82, and an
            // unfilled oval is hit where r lies between 0.67 and 1. In a very small oval inner
            // drops to 0 and the whole area counts.
            const double inner = std::max(0.0, 1 - 2 * tolerance / std::max(1e-9, std::min(rx, ry)));
            hit = r <= 1 && (o.filled || r >= inner * inner);
            break;
        }
        default: {
            const double x1 = std::min(pts[0].x, pts[1].x), x2 = std::max(pts[0].x, pts[1].x);
            const double y1 = std::min(pts[0].y, pts[1].y), y2 = std::max(pts[0].y, pts[1].y);
            const bool inOuter = p.x >= x1 - tolerance && p.x <= x2 + tolerance && p.y >= y1 - tolerance && p.y <= y2 + tolerance;
            // The part farther than the tolerance from all four sides; a rectangle no wider than
            // twice the tolerance has none, so it is hit throughout.
            const bool inInner = p.x > x1 + tolerance && p.x < x2 - tolerance && p.y > y1 + tolerance && p.y < y2 - tolerance;
            // An unfilled rectangle is hit on its border only; charts and forms are always solid.
            hit = inOuter && (o.filled || o.kind != ObjectKind::Rectangle || !inInner);
            break;
        }
        }
        if (hit)
            return o.id;
    }
    return std::nullopt;
}

// Finds a point of one object within a square of the tolerance around the position. Where points
// overlap, the one with the lowest index wins.
std::optional<size_t> Drawing::HitPoint(int id, double px, double py, const ScreenMap& toScreen, double tolerance) const
{
    const DrawObject* o = Find(id);
    if (!o)
        return std::nullopt;
    for (size_t i = 0; i < o->points.size(); ++i) {
        const SheetPoint q = toScreen(o->points[i]);
        if (std::abs(q.x - px) <= tolerance && std::abs(q.y - py) <= tolerance)
            return i;
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// Text form

std::string DrawingXml(const Drawing& d)
{
    QString out;
    QXmlStreamWriter x(&out);
    x.setAutoFormatting(true);
    x.writeStartDocument();
    x.writeStartElement("objects");
    x.writeAttribute("version", "1");
    for (const DrawObject& o : d.Objects()) {
        x.writeStartElement("object");
        x.writeAttribute("id", QString::number(o.id));
        x.writeAttribute("kind", QString::number(static_cast<int>(o.kind)));
        x.writeAttribute("line", Colour(o.lineColour));
        x.writeAttribute("fill", Colour(o.fillColour));
        x.writeAttribute("filled", o.filled ? "1" : "0");
        x.writeAttribute("width", QString::number(o.lineWidth));
        // Attributes that matter to one kind are written for that kind alone; the reader supplies
        // a default where one is absent.
        if (o.kind == ObjectKind::CheckBox)
            x.writeAttribute("checked", o.checked ? "1" : "0");
        if (o.kind == ObjectKind::DropDown)
            x.writeAttribute("chosen", QString::number(o.chosen));
        if (!o.link.empty())
            x.writeAttribute("link", QString::fromStdString(o.link));
        if (o.kind == ObjectKind::Chart) {
            x.writeAttribute("range", QString::fromStdString(o.range));
            x.writeAttribute("chart", QString::number(static_cast<int>(o.chartType)));
        }
        // The child elements follow all the attributes, since the stream writer can add attributes
        // only while the start tag is still open.
        for (const SheetPoint& p : o.points) {
            x.writeStartElement("p");
            x.writeAttribute("x", Number(p.x));
            x.writeAttribute("y", Number(p.y));
            x.writeEndElement();
        }
        if (!o.text.empty())
            x.writeTextElement("text", QString::fromStdString(o.text));
        for (const std::string& item : o.items)
            x.writeTextElement("item", QString::fromStdString(item));
        x.writeEndElement();
    }
    x.writeEndElement();
    x.writeEndDocument();
    return out.toStdString();
}

// Reads the text one token at a time: `cur` holds the object whose element is open, its children
// fill it, and its end tag checks it and adds it to `d`. Any refusal returns at once and leaves
// `out` as it was.
Status ReadDrawingXml(const std::string& xml, Drawing& out)
{
    QXmlStreamReader x(QString::fromStdString(xml));
    Drawing d;
    std::set<int> ids;
    int maxId = 0;
    std::optional<DrawObject> cur;
    auto bad = [](const std::string& why) { return Status::Error("the drawing objects are damaged: " + why); };
    bool sawRoot = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            const auto a = x.attributes();
            const QStringView n = x.name();
            if (n == u"objects") {
                sawRoot = true;
                if (a.value(QLatin1String("version")) != u"1")
                    return bad("unknown version");
            } else if (n == u"object" && sawRoot && !cur) {
                cur.emplace();
                bool ok1 = false, ok2 = false, ok3 = false;
                cur->id = a.value(QLatin1String("id")).toInt(&ok1);
                const int kind = a.value(QLatin1String("kind")).toInt(&ok2);
                cur->lineWidth = a.value(QLatin1String("width")).toInt(&ok3);
                // The identifier is checked first because the later refusals name the object by
                // it. The insert fails for a number already seen, which refuses duplicates.
                if (!ok1 || cur->id <= 0 || cur->id > kMaxObjectId || !ids.insert(cur->id).second)
                    return bad("an object has no valid identifier");
                if (!ok2 || !IsObjectKind(kind))
                    return bad("object " + std::to_string(cur->id) + " is of no known kind");
                cur->kind = static_cast<ObjectKind>(kind);
                if (!ok3 || cur->lineWidth < 1 || cur->lineWidth > 20)
                    return bad("object " + std::to_string(cur->id) + " has no valid line width");
                const auto line = ReadColour(a.value(QLatin1String("line")));
                const auto fill = ReadColour(a.value(QLatin1String("fill")));
                if (!line || !fill)
                    return bad("object " + std::to_string(cur->id) + " has no valid colours");
                cur->lineColour = *line;
                cur->fillColour = *fill;
                // A missing attribute compares as empty text, so an object without "filled" is
                // filled, while one without "checked" is unchecked.
                cur->filled = a.value(QLatin1String("filled")) != u"0";
                cur->checked = a.value(QLatin1String("checked")) == u"1";
                cur->chosen = a.hasAttribute(QLatin1String("chosen")) ? a.value(QLatin1String("chosen")).toInt() : -1;
                cur->link = a.value(QLatin1String("link")).toString().toStdString();
                cur->range = a.value(QLatin1String("range")).toString().toStdString();
                const int chart = a.hasAttribute(QLatin1String("chart")) ? a.value(QLatin1String("chart")).toInt()
                                                                          : static_cast<int>(ChartType::Bar2D);
                // The cast below needs a number of the enum, which runs from 0 for Line2D to 3 for
                // Bar2D.
                if (chart < 0 || chart > static_cast<int>(ChartType::Bar2D))
                    return bad("chart " + std::to_string(cur->id) + " is of no known type");
                cur->chartType = static_cast<ChartType>(chart);
                maxId = std::max(maxId, cur->id);
            } else if (n == u"p" && cur) {
                bool okx = false, oky = false;
                const double px = a.value(QLatin1String("x")).toDouble(&okx);
                const double py = a.value(QLatin1String("y")).toDouble(&oky);
                // The finite test is needed besides the range: comparisons with NaN are false, so
                // NaN would pass the limits.
                if (!okx || !oky || !std::isfinite(px) || !std::isfinite(py) || px < 0 || py < 0 || px > kMaxCols || py > kMaxRows)
                    return bad("object " + std::to_string(cur->id) + " has a point off the sheet");
                cur->points.push_back({px, py});
            } else if (n == u"text" && cur) {
                cur->text = x.readElementText().toStdString();
            } else if (n == u"item" && cur) {
                cur->items.push_back(x.readElementText().toStdString());
            } else {
                return bad("unexpected element " + n.toString().toStdString());
            }
        } else if (x.isEndElement() && x.name() == u"object" && cur) {
            // Polygons need three points or more and the other kinds exactly two, which the hit
            // test and the arc outline rely on when they take the first two points.
            const size_t need = cur->kind == ObjectKind::Polygon ? 3 : 2;
            if (cur->points.size() < need || (cur->kind != ObjectKind::Polygon && cur->points.size() != 2))
                return bad("object " + std::to_string(cur->id) + " has the wrong number of points");
            // This has to wait for the end tag, as the items come after the attribute. With three
            // items -1 to 2 are accepted; with none, just -1, which stands for no choice.
            if (cur->chosen < -1 || cur->chosen >= static_cast<int>(cur->items.size()))
                return bad("list " + std::to_string(cur->id) + " has chosen no item it holds");
            // Add numbers from nextId_ and skips numbers in use; as the identifier is known to be
            // unused and within the limit, Add takes it unchanged.
            d.nextId_ = cur->id; // the object keeps the identifier the file gave it
            d.Add(std::move(*cur));
            cur.reset();
        }
    }
    // The loop also ends on a parser error, for example in a text cut short, so this must be asked
    // before the result is accepted.
    if (x.hasError())
        return bad(x.errorString().toStdString());
    if (!sawRoot)
        return bad("they are not drawing objects");
    // Add left nextId_ one past the last object read, which need not have the highest number:
    // after objects 5 and 2 it is 3, and this makes it 6. Past the limit, the next Add falls back
    // to the lowest free number.
    d.nextId_ = maxId + 1;
    out = std::move(d);
    return Status::Ok();
}

std::string ObjectNames(const Drawing& d)
{
    std::string out;
    for (const DrawObject& o : d.Objects())
        out += (out.empty() ? "" : ", ") + o.name();
    return out;
}

} // namespace kel::sheet
