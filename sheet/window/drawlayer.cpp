/*
 * Lays a transparent widget over the worksheet's table, paints the drawing objects on it and edits
 * them with the mouse and keys. Input reaches it through an event filter on the table and on the
 * frozen panes' viewports; the handlers return true to keep an event from the cells. Objects are
 * stored in sheet units, columns and rows from 0 with fractions, and ToView and ToSheet convert
 * them to and from pixels. While one pane is painted or hit-tested, pane_ names it so that ToView
 * uses that pane's headers. Edits end in Changed, and changes of selection in selectionDone.
 */
#include "sheet/window/drawlayer.h"

#include <QApplication>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGraphicsScene>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <algorithm>
#include <cmath>
#include <optional>

#include "sheet/window/chartbuild.h"
#include "sheet/window/frmmdichild.h"
#include "sheet/window/mainframe.h"
#include "sheet/worksheet.h"
#include "state/programstate.h"
#include "ui/messages.h"
#include "ui/rangespinbox.h"

namespace kel {

using sheet::DrawObject;
using sheet::ObjectKind;
using sheet::SheetPoint;

namespace {

QColor Q(const sheet::Rgb& c) { return QColor(c.r, c.g, c.b); }

// Viewport position of sheet coordinate `v` along a header: the section's start plus the fraction
// of its size. A hidden section has no size: the position is the start of the next shown one.
double ViewPos(const QHeaderView* h, double v)
{
    const int count = h->count();
    if (count == 0)
        return 0;
    // The whole part picks the section and the rest is the share of its size: 2.25 lies a quarter
    // of the way into section 2. The sheet's far edge, v equal to count, becomes the last section
    // with a fraction of 1, which is its end.
    const int i = std::clamp(static_cast<int>(std::floor(v)), 0, count - 1);
    double frac = std::clamp(v - i, 0.0, 1.0);
    // When section i is hidden the search goes on to the next shown one and drops the fraction,
    // which belonged to the hidden section.
    for (int j = i; j < count; ++j)
        if (!h->isSectionHidden(j))
            return h->sectionViewportPosition(j) + (j == i ? frac : 0.0) * h->sectionSize(j);
    // Everything from i on is hidden, so the position is the end of the header's content, less
    // what is scrolled away.
    return h->length() - h->offset();
}

// The sheet coordinate of viewport position `px` along a header.
double SheetPos(const QHeaderView* h, double px, int count)
{
    // logicalIndexAt gives -1 where no section lies. Past the end that means the sheet's far edge;
    // before the start the section at pixel 0 is used, and the pixels before it then count
    // backwards, down to 0 at the lowest.
    int i = h->logicalIndexAt(static_cast<int>(std::floor(px)));
    if (i < 0) {
        if (px >= h->length() - h->offset())
            return count;
        i = h->logicalIndexAt(0);
        if (i < 0)
            return 0;
    }
    // With section 3 starting at pixel 100 and 50 wide, pixel 125 gives 3 + 25/50 = 3.5. The lower
    // bound of 1 keeps a section without size from dividing by zero.
    const double size = std::max(1, h->sectionSize(i));
    return std::clamp(i + (px - h->sectionViewportPosition(i)) / size, 0.0, static_cast<double>(count));
}

// Size of an object drawn by a click without a drag, in sheet units.
SheetPoint DefaultSize(ObjectKind kind)
{
    // The first figure is in columns and the second in rows, so a chart takes 5 columns by 12 rows
    // and its size in pixels depends on the cells beneath.
    switch (kind) {
    case ObjectKind::Chart: return {5, 12};
    case ObjectKind::Button: return {1.25, 1.5};
    case ObjectKind::CheckBox:
    case ObjectKind::DropDown: return {1.5, 1};
    default: return {1, 3};
    }
}

// The colours the format dialog offers.
const std::pair<const char*, sheet::Rgb> kColours[] = {
    {"Black", {0, 0, 0}},     {"White", {255, 255, 255}}, {"Red", {255, 0, 0}},     {"Green", {0, 128, 0}},
    {"Blue", {0, 0, 255}},    {"Yellow", {255, 255, 0}},  {"Grey", {128, 128, 128}}, {"Light blue", {204, 236, 255}},
};

// Lists kColours in table order, so that the index chosen leads back to the colour. With `none`
// set, "No fill" is entry 0 and each colour stands one place later: Red is table entry 2 and box
// entry 3.
QComboBox* ColourBox(QWidget* parent, const char* name, const sheet::Rgb& now, bool none)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    if (none)
        box->addItem("No fill");
    for (const auto& [label, c] : kColours) {
        box->addItem(label);
        if (c == now)
            box->setCurrentIndex(box->count() - 1);
    }
    return box;
}

// Adds the buttons as the form's last row and runs the dialog modally, so the other rows must be
// in place before the call. The dialog is the caller's, and its fields can still be read after the
// return.
bool OkCancel(QDialog& d, QFormLayout* form)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    return d.exec() == QDialog::Accepted;
}

} // namespace

// The layer is a child of the table view, beside its viewport. The page receives callbacks into
// this object, through which the rest of the window can count, delete and identify objects; they
// capture `this` and so depend on the layer being alive.
DrawLayer::DrawLayer(SheetPage& page) : QWidget(page.ss), page_(page), view_(page.ss), ws_(page.ws)
{
    page.objectCount = [this] { return static_cast<int>(ws_.Objects.Objects().size()); };
    page.selectedObjectCount = [this] { return ws_.Objects.SelectedCount(); };
    page.deleteSelectedObjects = [this] { DeleteObjects(); };
    // Gives the kind of the first selected object as a number, or 0 when nothing is selected.
    page.selectedObjectType = [this] {
        const std::optional<int> id = ws_.Objects.FirstSelected();
        return id ? static_cast<int>(ws_.Objects.Find(*id)->kind) : 0;
    };
    setObjectName("DrawLayer");
    // The layer covers the cells but takes no mouse events itself: they go to the viewport below,
    // where the event filter sees them first and can let the cells have them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    view_->viewport()->installEventFilter(this);
    view_->installEventFilter(this);
    // Without tracking, moves come only while a button is held, and the line from a polygon's last
    // vertex to the mouse could not follow between clicks.
    view_->viewport()->setMouseTracking(true);
    // The objects are tied to cells, so scrolling, resized rows or columns and changed data all
    // alter what must be painted.
    auto repaint = [this] { update(); };
    connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    connect(view_->horizontalHeader(), &QHeaderView::sectionResized, this, repaint);
    connect(view_->verticalHeader(), &QHeaderView::sectionResized, this, repaint);
    if (QAbstractItemModel* m = view_->model()) {
        connect(m, &QAbstractItemModel::dataChanged, this, repaint);
        connect(m, &QAbstractItemModel::modelReset, this, repaint);
    }
    place();
    raise();
}

sheet::Drawing& DrawLayer::objects() { return ws_.Objects; }

// The viewport's geometry is given in the view's coordinates, and the view is this layer's parent
// too, so the rectangle fits as it is. The layer's pixels are then the viewport's pixels.
void DrawLayer::place() { setGeometry(view_->viewport()->geometry()); }

// Frozen columns are numbered from 1 and sheet coordinates from 0: with FirstFrozenCol 1 and
// FrozenCols 2 the frozen span is 0 to 2. Both ends count as frozen, so an edge lying exactly on
// the dividing line is placed by the frozen header.
const QHeaderView* DrawLayer::colHeaderAt(double x) const
{
    const double first = ws_.FirstFrozenCol - 1;
    if (page_.frozenLeft && x >= first && x <= first + ws_.FrozenCols)
        return page_.frozenLeft->horizontalHeader();
    return view_->horizontalHeader();
}

// The same choice for rows, by the top pane's vertical header.
const QHeaderView* DrawLayer::rowHeaderAt(double y) const
{
    const double first = ws_.FirstFrozenRow - 1;
    if (page_.frozenTop && y >= first && y <= first + ws_.FrozenRows)
        return page_.frozenTop->verticalHeader();
    return view_->verticalHeader();
}

// With pane_ set, both coordinates use that pane's headers, even for points beyond it; the clip in
// paintEvent cuts off what falls outside. Without it, the column and the row each choose the
// frozen or the scrolling header by their own value.
QPointF DrawLayer::ToView(SheetPoint p) const
{
    if (pane_)
        return {ViewPos(pane_->cols, p.x), ViewPos(pane_->rows, p.y)};
    return {ViewPos(colHeaderAt(p.x), p.x), ViewPos(rowHeaderAt(p.y), p.y)};
}

// Splits the layer into up to four areas: the scrolling cells, the frozen rows above, the frozen
// columns at the left and the corner where both are frozen. The scrolling pane must stay first,
// since paneAt falls back on the front entry. The frozen sizes are capped at the layer's own, so
// no area gets a negative size.
std::vector<DrawLayer::Pane> DrawLayer::panes() const
{
    const qreal w = width(), h = height();
    const qreal fw = page_.frozenLeft ? std::min<qreal>(page_.frozenLeft->width(), w) : 0;
    const qreal fh = page_.frozenTop ? std::min<qreal>(page_.frozenTop->height(), h) : 0;
    const QHeaderView* cols = view_->horizontalHeader();
    const QHeaderView* rows = view_->verticalHeader();
    std::vector<Pane> out{{QRectF(fw, fh, w - fw, h - fh), cols, rows}};
    if (page_.frozenTop)
        out.push_back({QRectF(fw, 0, w - fw, fh), cols, page_.frozenTop->verticalHeader()});
    if (page_.frozenLeft)
        out.push_back({QRectF(0, fh, fw, h - fh), page_.frozenLeft->horizontalHeader(), rows});
    if (page_.frozenTop && page_.frozenLeft)
        out.push_back({QRectF(0, 0, fw, fh), page_.frozenLeft->horizontalHeader(), page_.frozenTop->verticalHeader()});
    return out;
}

// Searches from the back because QRectF::contains counts the edges in: a point on a shared border
// goes to the frozen pane. A point outside all areas, as when a drag leaves the window, counts as
// the scrolling pane.
DrawLayer::Pane DrawLayer::paneAt(QPointF v) const
{
    const std::vector<Pane> all = panes();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (it->area.contains(v))
            return *it;
    return all.front();
}

// Chooses the headers by the pixel position and not by pane_, so the two ends of a drag may lie in
// different panes and each is still read by the lines under it.
SheetPoint DrawLayer::ToSheet(QPointF v) const
{
    // The frozen panes lie over the viewport's top and left edges, each as wide (high) as its lines.
    const QHeaderView* cols = page_.frozenLeft && v.x() < page_.frozenLeft->width() ? page_.frozenLeft->horizontalHeader()
                                                                                     : view_->horizontalHeader();
    const QHeaderView* rows = page_.frozenTop && v.y() < page_.frozenTop->height() ? page_.frozenTop->verticalHeader()
                                                                                   : view_->verticalHeader();
    return {SheetPos(cols, v.x(), sheet::kMaxCols), SheetPos(rows, v.y(), sheet::kMaxRows)};
}

// Registers the viewport of a frozen pane. eventFilter looks it up in watched_ to know that its
// mouse positions must be mapped to the main viewport first.
void DrawLayer::Watch(QWidget* viewport)
{
    viewport->installEventFilter(this);
    viewport->setMouseTracking(true);
    watched_.emplace_back(viewport);
}

// The map calls ToView when it is used, not when it is made, so pane_ has to stay set for as long
// as hit tests run with it.
sheet::ScreenMap DrawLayer::screen() const
{
    return [this](SheetPoint p) {
        const QPointF v = ToView(p);
        return SheetPoint{v.x(), v.y()};
    };
}

QRectF DrawLayer::box(const DrawObject& o) const { return QRectF(ToView(o.topLeft()), ToView(o.bottomRight())); }

int DrawLayer::Mode() const { return page_.Mode; }

// Drops an unfinished polygon and an unfinished drag, neither of which would fit the new mode. The
// selection stays.
void DrawLayer::SetMode(int mode)
{
    poly_.clear();
    drag_ = Drag::None;
    page_.Mode = mode;
    update();
}

int DrawLayer::PolyEditMode() const { return page_.PolyEditMode; }

void DrawLayer::SetPolyEditMode(int mode)
{
    page_.PolyEditMode = mode;
    update();
}

// To be called after an edit of the objects. It marks the sheet as modified and drops the cached
// chart pictures whose object is gone. erase returns the next entry, so the loop advances in its
// own expression and never steps from an erased one.
void DrawLayer::Changed()
{
    ws_.Modified = true;
    for (auto it = charts_.begin(); it != charts_.end();)
        it = objects().Find(it->first) ? std::next(it) : charts_.erase(it);
    update();
}

// To be called after a change of selection. Point editing ends unless exactly one polygon is
// selected, and the listeners are told last, when that mode is already right.
void DrawLayer::selectionDone()
{
    // Point editing belongs to the one selected polygon.
    const std::optional<int> first = objects().FirstSelected();
    // The count is tested first: `first` is dereferenced only when one object is selected and so
    // is known to hold an id.
    if (objects().SelectedCount() != 1 || objects().Find(*first)->kind != ObjectKind::Polygon)
        page_.PolyEditMode = 0;
    update();
    if (selectionChanged)
        selectionChanged();
}

bool DrawLayer::SelectAllObjects()
{
    // The first object becomes the only selected one, and each after it joins the selection.
    sheet::Drawing& d = objects();
    std::optional<int> id = d.First();
    if (!id)
        return false;
    d.SelectOnly(*id);
    // Next gives no id after the last object, which ends the loop.
    while ((id = d.Next(*id)))
        d.AddToSelection(*id);
    selectionDone();
    return true;
}

// Returns false and leaves the sheet unmodified when nothing was selected. Otherwise selectionDone
// follows, since the deleted objects were the selection.
bool DrawLayer::DeleteObjects()
{
    if (objects().DeleteSelected() == 0)
        return false;
    Changed();
    selectionDone();
    return true;
}

// False means the drawing changed nothing, and then the sheet is not marked as modified.
// SendToBack follows the same rule.
bool DrawLayer::BringToFront()
{
    if (!objects().BringToFront())
        return false;
    Changed();
    return true;
}

bool DrawLayer::SendToBack()
{
    if (!objects().SendToBack())
        return false;
    Changed();
    return true;
}

// True for exactly one selected object of a kind that has options. ObjectOptions relies on this
// test when it dereferences the selected id without checks of its own.
bool DrawLayer::OptionsObjectSelected() const
{
    const sheet::Drawing& d = ws_.Objects;
    if (d.SelectedCount() != 1)
        return false;
    const DrawObject* o = d.Find(*d.FirstSelected());
    return o && sheet::HasOptions(o->kind);
}

// Builds a dialog from the fields the object's kind has, and copies them back only after OK and
// after both references have been checked. A refused reference closes the dialog with a message
// and leaves the object as it was. Returns true only when the object was updated.
bool DrawLayer::ObjectOptions()
{
    if (!OptionsObjectSelected())
        return false;
    DrawObject& o = *objects().Find(*objects().FirstSelected());
    QDialog d(this);
    d.setObjectName("ObjectOptions");
    d.setWindowTitle(QString::fromStdString(o.name()));
    auto* form = new QFormLayout(&d);
    auto line = [&](const char* name, const char* label, const std::string& text) {
        auto* e = new QLineEdit(QString::fromStdString(text), &d);
        e->setObjectName(name);
        form->addRow(label, e);
        return e;
    };
    // A pointer left null means that this kind has no such field; the checks and the copying below
    // test the pointers instead of the kind.
    QLineEdit *range = nullptr, *title = nullptr, *caption = nullptr, *link = nullptr;
    QComboBox* type = nullptr;
    QCheckBox* checked = nullptr;
    QPlainTextEdit* items = nullptr;
    switch (o.kind) {
    case ObjectKind::Chart:
        range = line("range", "Data range:", o.range);
        type = new QComboBox(&d);
        type->setObjectName("chartType");
        // The index is cast to ChartType and back, so the entries must keep the order of its
        // values.
        type->addItems({"Line", "3D Area", "Area", "Bar"});
        type->setCurrentIndex(static_cast<int>(o.chartType));
        form->addRow("Chart type:", type);
        title = line("title", "Title:", o.text);
        break;
    case ObjectKind::Button:
        caption = line("caption", "Caption:", o.text);
        break;
    case ObjectKind::CheckBox:
        caption = line("caption", "Caption:", o.text);
        checked = new QCheckBox("Checked", &d);
        checked->setObjectName("checked");
        checked->setChecked(o.checked);
        form->addRow(checked);
        link = line("link", "Cell link:", o.link);
        break;
    default: {
        items = new QPlainTextEdit(&d);
        items->setObjectName("items");
        QStringList lines;
        for (const std::string& i : o.items)
            lines << QString::fromStdString(i);
        items->setPlainText(lines.join('\n'));
        form->addRow("Items (one a line):", items);
        link = line("link", "Cell link:", o.link);
        break;
    }
    }
    if (!OkCancel(d, form))
        return false;
    if (range && !sheet::ParseRange(range->text().trimmed().toStdString())) {
        ShowMessage("The data range is not a valid reference.", this);
        return false;
    }
    // An empty link is accepted and stored as it is: the object is then tied to no cell.
    if (link && !link->text().trimmed().isEmpty() && !sheet::ParseRef(link->text().trimmed().toStdString())) {
        ShowMessage("The cell link is not a valid reference.", this);
        return false;
    }
    if (range) {
        // References are trimmed and put in upper case, so "b2:e10" is stored as "B2:E10".
        o.range = range->text().trimmed().toUpper().toStdString();
        o.chartType = static_cast<sheet::ChartType>(type->currentIndex());
        o.text = title->text().toStdString();
    }
    if (caption)
        o.text = caption->text().toStdString();
    if (checked)
        o.checked = checked->isChecked();
    if (link)
        o.link = link->text().trimmed().toUpper().toStdString();
    // Blank lines do not become items; the others keep their spaces. If the list has become too
    // short for the item chosen, nothing is chosen any more: item 4, counted from 0, with three
    // lines left gives -1. paintObject uses the number as an index and depends on this.
    if (items) {
        o.items.clear();
        for (const QString& i : items->toPlainText().split('\n'))
            if (!i.trimmed().isEmpty())
                o.items.push_back(i.toStdString());
        if (o.chosen >= static_cast<int>(o.items.size()))
            o.chosen = -1;
    }
    Changed();
    return true;
}

// The dialog starts from the first selected object's values, but OK writes all of them to the
// whole selection, fields the user did not touch included.
bool DrawLayer::FormatObjects()
{
    sheet::Drawing& d = objects();
    const std::optional<int> first = d.FirstSelected();
    if (!first)
        return false;
    const DrawObject& f = *d.Find(*first);
    QDialog dlg(this);
    dlg.setObjectName("FormatObject");
    dlg.setWindowTitle("Format Object");
    auto* form = new QFormLayout(&dlg);
    QComboBox* line = ColourBox(&dlg, "lineColour", f.lineColour, false);
    form->addRow("Line colour:", line);
    auto* width = new BoxSpinBox(&dlg);
    width->setObjectName("lineWidth");
    width->setRange(1, 20);
    width->setValue(f.lineWidth);
    form->addRow("Line width:", width);
    QComboBox* fill = ColourBox(&dlg, "fillColour", f.fillColour, true);
    // An object without fill still holds a fill colour, which ColourBox has preselected; entry 0,
    // "No fill", takes its place.
    if (!f.filled)
        fill->setCurrentIndex(0);
    form->addRow("Fill:", fill);
    if (!OkCancel(dlg, form))
        return false;
    for (int id : d.Selected()) {
        DrawObject& o = *d.Find(id);
        o.lineColour = kColours[line->currentIndex()].second;
        o.lineWidth = width->value();
        // Entry 0 switches the fill off and keeps the stored colour. From entry 1 on, the table
        // index is one lower, because "No fill" stands before the colours.
        o.filled = fill->currentIndex() > 0;
        if (o.filled)
            o.fillColour = kColours[fill->currentIndex() - 1].second;
    }
    Changed();
    return true;
}

// Does what a double click on an object asks for: a check box flips, a drop-down takes an item, a
// chart or button opens its options. `pick` matters for a drop-down alone: it is the item's number
// from 0, or -2 to ask with a menu.
void DrawLayer::Activate(int id, int pick)
{
    sheet::Drawing& d = objects();
    DrawObject* o = d.Find(id);
    if (!o)
        return;
    // A linked cell takes the value: 1 checked and 0 not; the number of the chosen item from 1.
    auto writeLink = [this](const std::string& link, double v) {
        // A link that is no reference, such as an empty one, writes nothing. The row and column
        // count from 1 and the model's from 0, hence the subtraction; the signal makes the views
        // read the cell again.
        if (const auto ref = sheet::ParseRef(link)) {
            ws_.SetNumber(ref->first, ref->second, v);
            if (QAbstractItemModel* m = view_->model())
                emit m->dataChanged(m->index(ref->first - 1, ref->second - 1), m->index(ref->first - 1, ref->second - 1));
        }
    };
    switch (o->kind) {
    case ObjectKind::CheckBox:
        o->checked = !o->checked;
        writeLink(o->link, o->checked ? 1 : 0);
        Changed();
        break;
    case ObjectKind::DropDown: {
        int chosen = pick;
        // Closing the menu without a choice leaves -2, as does an empty list, for which no menu
        // opens. The range check below turns both away before anything is changed.
        if (chosen == -2) {
            QMenu menu(this);
            for (size_t i = 0; i < o->items.size(); ++i)
                menu.addAction(QString::fromStdString(o->items[i]))->setData(static_cast<int>(i));
            QAction* a = o->items.empty() ? nullptr : menu.exec(mapToGlobal(box(*o).bottomLeft().toPoint()));
            chosen = a ? a->data().toInt() : -2;
        }
        if (chosen < 0 || chosen >= static_cast<int>(o->items.size()))
            return;
        o->chosen = chosen;
        // The cell gets the item's number from 1, so the first item writes 1 although it is stored
        // as 0.
        writeLink(o->link, chosen + 1);
        Changed();
        break;
    }
    case ObjectKind::Chart:
    case ObjectKind::Button:
        // ObjectOptions works on the single selected object, so this one has to be selected first.
        d.SelectOnly(id);
        selectionDone();
        ObjectOptions();
        break;
    default:
        break;
    }
}

// Turns the collected vertices into an object if there are at least three, and otherwise throws
// them away. Either way drawing ends: the mode goes back to none and objectDrawn reports it. The
// vertices are already in sheet units and need no conversion.
void DrawLayer::finishPolygon()
{
    if (poly_.size() >= 3) {
        DrawObject o;
        o.kind = ObjectKind::Polygon;
        o.points = poly_;
        const int id = objects().Add(o);
        objects().SelectOnly(id);
    }
    poly_.clear();
    page_.Mode = sheet::kModeNone;
    Changed();
    selectionDone();
    if (objectDrawn)
        objectDrawn();
}

// ---------------------------------------------------------------------------------------------
// Mouse and keys

bool DrawLayer::eventFilter(QObject* watched, QEvent* e)
{
    // While the sheet's view is taken down, its viewport's last events still pass here, when the
    // view is no longer a table view: there is nothing left to draw on.
    if (!qobject_cast<QTableView*>(static_cast<QObject*>(view_)))
        return false;
    // Keys come through the view itself, mouse events through its viewport. Escape, Return, Enter
    // and Delete are taken only when there is something for them to act on; otherwise the table
    // gets them.
    if (watched == view_) {
        if (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            sheet::Drawing& d = objects();
            // Counts as drawing while any drawing mode is on, even before the first click. Escape
            // then leaves the mode and keeps the selection; a second Escape clears the selection.
            // Delete is not taken meanwhile.
            const bool drawing = page_.Mode != sheet::kModeNone || !poly_.empty();
            const bool takes = !ws_.Protected &&
                               ((k->key() == Qt::Key_Escape && (drawing || d.SelectedCount() > 0)) ||
                                ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && poly_.size() >= 3) ||
                                (k->key() == Qt::Key_Delete && d.SelectedCount() > 0 && !drawing));
            if (!takes)
                return false;
            // Qt asks with this event before it tries shortcuts. Accepting it makes the key arrive
            // as an ordinary KeyPress, which does the work; acting here as well would do it twice.
            if (e->type() == QEvent::ShortcutOverride) {
                e->accept(); // the key comes here instead of to a menu shortcut
                return true;
            }
            if (k->key() == Qt::Key_Delete) {
                DeleteObjects();
            } else if (k->key() == Qt::Key_Escape && drawing) {
                SetMode(sheet::kModeNone);
                if (objectDrawn)
                    objectDrawn();
            } else if (k->key() == Qt::Key_Escape) {
                d.ClearSelection();
                selectionDone();
            } else {
                finishPolygon();
            }
            return true;
        }
        return false;
    }
    const bool pane = std::find(watched_.begin(), watched_.end(), watched) != watched_.end();
    if (watched != view_->viewport() && !pane)
        return false;
    if (pane) {
        // A frozen pane's mouse, in the sheet's viewport's pixels.
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: {
            auto* m = static_cast<QMouseEvent*>(e);
            // A frozen pane has its own origin, so the position goes through global coordinates
            // into the viewport's. The handlers then need only one coordinate system, and paneAt
            // finds the pane again from the position.
            const QPointF at = view_->viewport()->mapFromGlobal(static_cast<QWidget*>(watched)->mapToGlobal(m->position()));
            // The copy lives only for the direct call below and is never posted, so it may stand
            // on the stack.
            QMouseEvent mapped(m->type(), at, m->globalPosition(), m->button(), m->buttons(), m->modifiers());
            return e->type() == QEvent::MouseButtonPress     ? mousePress(&mapped)
                   : e->type() == QEvent::MouseMove          ? mouseMove(&mapped)
                   : e->type() == QEvent::MouseButtonRelease ? mouseRelease(&mapped)
                                                             : doubleClick(&mapped);
        }
        default:
            return false;
        }
    }
    // Resizes and moves are only noted, and the viewport still handles them itself, hence the
    // false.
    switch (e->type()) {
    case QEvent::Resize:
    case QEvent::Move:
        place();
        return false;
    case QEvent::MouseButtonPress:
        return mousePress(static_cast<QMouseEvent*>(e));
    case QEvent::MouseMove:
        return mouseMove(static_cast<QMouseEvent*>(e));
    case QEvent::MouseButtonRelease:
        return mouseRelease(static_cast<QMouseEvent*>(e));
    case QEvent::MouseButtonDblClick:
        return doubleClick(static_cast<QMouseEvent*>(e));
    default:
        return false;
    }
}

// Tries the possible meanings of a press in a fixed order: another button than the left, a polygon
// vertex, a new object, a handle of the selected object, an object, and last the bare sheet. A
// true result keeps the press from the cells. Most branches only record the start of a drag, which
// mouseRelease completes.
bool DrawLayer::mousePress(QMouseEvent* e)
{
    // The objects of a protected sheet are neither drawn, moved nor selected: the cells take the
    // mouse.
    if (ws_.Protected)
        return false;
    sheet::Drawing& d = objects();
    const QPointF pos = e->position();
    // Objects are hit where the pane under the mouse shows them.
    const Pane under = paneAt(pos);
    // pane_ points to a local variable here, so it must be cleared on every way out. The Reset
    // object does so in its destructor, whichever return is taken.
    pane_ = &under;
    struct Reset {
        const Pane*& p;
        ~Reset() { p = nullptr; }
    } reset{pane_};
    const sheet::ScreenMap map = screen();
    if (e->button() != Qt::LeftButton) {
        // A right click on an object selects it; the context menu follows on the release.
        if (const auto id = d.HitTest(pos.x(), pos.y(), map, kTolerance)) {
            // An object already selected leaves the selection alone, so that the menu can apply to
            // the whole group.
            if (!d.IsSelected(*id)) {
                d.SelectOnly(*id);
                selectionDone();
            }
            return true;
        }
        return false;
    }
    if (page_.Mode != sheet::kModePolygon)
        poly_.clear(); // the mode changed while a polygon was being drawn
    if (page_.Mode == sheet::kModePolygon) {
        const QPointF first = poly_.empty() ? QPointF() : ToView(poly_.front());
        // A click close to the first vertex closes the polygon once it has three, and adds no
        // further vertex. With fewer, the click becomes a vertex like any other.
        if (poly_.size() >= 3 && std::abs(first.x() - pos.x()) <= kTolerance && std::abs(first.y() - pos.y()) <= kTolerance) {
            finishPolygon();
            return true;
        }
        poly_.push_back(ToSheet(pos));
        now_ = pos;
        update();
        return true;
    }
    if (sheet::IsObjectKind(page_.Mode)) {
        drag_ = Drag::Draw;
        // Nothing is added to the drawing yet: paintEvent shows an outline between the two points,
        // and the object is made on release.
        start_ = now_ = pos;
        update();
        return true;
    }
    // Dragging a point: the selected polygon's vertices while its points are edited, the ends or
    // corners of one other selected object.
    if (d.SelectedCount() == 1) {
        const int id = *d.FirstSelected();
        const DrawObject& o = *d.Find(id);
        // Handles are tried before the objects themselves, because a handle usually lies on its
        // object and the press would otherwise start a move. A polygon's vertices can be caught
        // only in point editing.
        if (o.kind != ObjectKind::Polygon || page_.PolyEditMode == 1)
            if (const auto i = d.HitPoint(id, pos.x(), pos.y(), map, kTolerance)) {
                drag_ = Drag::Point;
                dragId_ = id;
                dragPoint_ = *i;
                start_ = now_ = pos;
                return true;
            }
    }
    if (const auto id = d.HitTest(pos.x(), pos.y(), map, kTolerance)) {
        // With Ctrl or Shift the press adds the object to the selection or takes it out, and
        // starts no drag.
        if (e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) {
            if (d.IsSelected(*id))
                d.Deselect(*id);
            else
                d.AddToSelection(*id);
            selectionDone();
            return true;
        }
        // Pressing an object that is already selected keeps the group together, so that a drag
        // moves all of it. If no drag follows, mouseRelease narrows the selection to this object.
        if (!d.IsSelected(*id)) {
            d.SelectOnly(*id);
            selectionDone();
        }
        drag_ = Drag::Move;
        dragId_ = *id;
        start_ = now_ = pos;
        moved_ = false;
        return true;
    }
    // A press beside all objects clears their selection and still goes on to the cells, which
    // select as usual.
    if (d.SelectedCount() > 0) {
        d.ClearSelection();
        selectionDone();
    }
    return false;
}

// Records the position and repaints; the objects keep their coordinates until the release. Without
// a drag, moves matter only while a polygon has vertices, for the line that follows the mouse.
bool DrawLayer::mouseMove(QMouseEvent* e)
{
    if (drag_ == Drag::None) {
        if (!poly_.empty()) {
            now_ = e->position();
            update();
            return true;
        }
        return false;
    }
    now_ = e->position();
    // Two pixels in all, such as one right and one down, make it a move and not a shaky click.
    // Once set it stays set, so dragging an object back to its start still counts as moved.
    moved_ = moved_ || (now_ - start_).manhattanLength() >= 2;
    update();
    return true;
}

// Completes the drag begun in mousePress. The drag state is reset before anything else, because
// Changed and selectionDone repaint and call listeners, which must not find the drag still
// running.
bool DrawLayer::mouseRelease(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || drag_ == Drag::None)
        return false;
    sheet::Drawing& d = objects();
    const Drag was = drag_;
    drag_ = Drag::None;
    now_ = e->position();
    if (was == Drag::Draw) {
        DrawObject o;
        // The mode's number doubles as the object's kind; mousePress starts this drag only for
        // modes that are kinds.
        o.kind = static_cast<ObjectKind>(page_.Mode);
        SheetPoint a = ToSheet(start_), b = ToSheet(now_);
        // A drag shorter than the tolerance in both directions counts as a click and gives the
        // default size, cut off at the sheet's last column and row. A long, flat drag, as for a
        // level line, keeps its own size.
        if (std::abs(now_.x() - start_.x()) < kTolerance && std::abs(now_.y() - start_.y()) < kTolerance) {
            const SheetPoint size = DefaultSize(o.kind);
            b = {std::min(a.x + size.x, double(sheet::kMaxCols)), std::min(a.y + size.y, double(sheet::kMaxRows))};
        }
        o.points = {a, b};
        // Counts the objects of all kinds, this one included: a button drawn as the fourth object
        // is "Button 4" even if it is the first button.
        const int n = static_cast<int>(d.Objects().size()) + 1;
        if (o.kind == ObjectKind::Button)
            o.text = "Button " + std::to_string(n);
        else if (o.kind == ObjectKind::CheckBox)
            o.text = "Check Box " + std::to_string(n);
        else if (o.kind == ObjectKind::Chart) {
            // The chart shows the cells selected when it was drawn.
            const sheet::Range r = ws_.Selection();
            o.range = sheet::RefText(r.r1, r.c1) + ":" + sheet::RefText(r.r2, r.c2);
        }
        const int id = d.Add(o);
        d.SelectOnly(id);
        page_.Mode = sheet::kModeNone;
        Changed();
        selectionDone();
        if (objectDrawn)
            objectDrawn();
    } else if (was == Drag::Move && moved_) {
        // The distance is taken in sheet units, so all selected objects move by the same number of
        // columns and rows, even where those differ in size.
        const SheetPoint a = ToSheet(start_), b = ToSheet(now_);
        d.MoveSelected(b.x - a.x, b.y - a.y);
        Changed();
    } else if (was == Drag::Move && d.SelectedCount() > 1) {
        // A click without a drag on one of several selected objects selects that one alone.
        d.SelectOnly(dragId_);
        selectionDone();
    } else if (was == Drag::Point && (now_ - start_).manhattanLength() >= 2) {
        // The point goes to where the mouse was released. A shorter movement than two pixels
        // leaves it alone, so a click on a handle does not shift it.
        d.MovePoint(dragId_, dragPoint_, ToSheet(now_));
        Changed();
    }
    update();
    // The release goes on to the worksheet window, which releases the drawing tools.
    return false;
}

// Qt delivers an ordinary press before the double click, so in polygon mode the vertex at this
// spot has already been added. With three or more vertices the polygon is finished; with fewer,
// drawing goes on.
bool DrawLayer::doubleClick(QMouseEvent* e)
{
    if (ws_.Protected)
        return false;
    sheet::Drawing& d = objects();
    if (page_.Mode == sheet::kModePolygon) {
        if (poly_.size() >= 3)
            finishPolygon();
        return true;
    }
    if (page_.Mode != sheet::kModeNone)
        return true;
    const QPointF pos = e->position();
    const Pane under = paneAt(pos);
    // Set for the hit test alone and cleared before Activate, which may open a menu or dialog.
    // Painting continues behind those and sets pane_ for itself.
    pane_ = &under;
    const std::optional<int> hit = d.HitTest(pos.x(), pos.y(), screen(), kTolerance);
    pane_ = nullptr;
    if (hit) {
        Activate(*hit);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Painting

std::optional<sheet::ChartData> DrawLayer::ChartOf(const DrawObject& o) const
{
    // Reads the cells anew at each call, so the chart follows them. No data comes back when the
    // text is not a range or the range gives no chart; paintChart then shows a message in the box.
    const std::optional<sheet::Range> range = sheet::ParseRange(o.range);
    std::optional<sheet::ChartData> data = range ? sheet::RangeChart(ws_, *range) : std::nullopt;
    if (data) {
        data->type = o.chartType;
        // A title typed for the object replaces the one taken from the cells; an empty one lets
        // that stand.
        if (!o.text.empty())
            data->title = o.text;
    }
    return data;
}

// Uses the same look and builder as the chart window, with the width of the object's box in place
// of the window's. The caller owns the result.
QChart* DrawLayer::ObjectChart(const sheet::ChartData& data, QSize size) const
{
    const int tpp = State().TwipsPerPixel > 0 ? State().TwipsPerPixel : 15;
    return BuildChart(data, sheet::DefaultLook(State().UserSettings.ChartFlat(), size.width(), tpp), font(), size.width(),
                      size.height());
}

// Charts go through an image because a QChart is a graphics item and needs a scene to be rendered.
// The frame in the object's line colour is drawn last, over the picture's edge.
void DrawLayer::paintChart(QPainter& p, const DrawObject& o, const QRectF& r, bool print)
{
    const QSize size = r.size().toSize();
    // A box under 8 pixels either way has no room for a chart and is left blank, frame included.
    if (size.width() < 8 || size.height() < 8)
        return;
    const std::optional<sheet::ChartData> data = ChartOf(o);
    if (!data) {
        p.setPen(Qt::black);
        p.setBrush(Qt::white);
        p.drawRect(r);
        p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, QString::fromStdString("No data to chart in " + o.range));
        return;
    }
    // The chart drawn as a picture of the box's size in view pixels: on screen kept until the
    // chart or its size changes, on paper drawn afresh at three times the detail.
    auto picture = [&](qreal ratio) {
        // The scene takes ownership of the chart and deletes it when the lambda ends, so the chart
        // needs no delete of its own.
        QGraphicsScene scene;
        QChart* chart = ObjectChart(*data, size);
        scene.addItem(chart);
        chart->setGeometry(QRectF(QPointF(0, 0), QSizeF(size)));
        // At a ratio of 3 a box of 200 by 100 gets an image of 600 by 300. The device pixel ratio
        // set on it lets the painter still work in the box's own units, so fonts and lines keep
        // their proportions.
        QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        QPainter ip(&image);
        ip.setRenderHint(QPainter::Antialiasing);
        scene.render(&ip, QRectF(QPointF(0, 0), QSizeF(size)), QRectF(QPointF(0, 0), QSizeF(size)));
        // The painter must let go of the image before it is returned.
        ip.end();
        return image;
    };
    if (print) {
        p.drawImage(QRectF(r.topLeft(), QSizeF(size)), picture(3));
    } else {
        // A chart seen for the first time gets an empty entry here, whose null image makes the
        // test below draw it. The data is compared too, so a changed cell in the range renews the
        // picture although the object itself is the same. Changed removes entries of deleted
        // objects.
        ChartPicture& pic = charts_[o.id];
        if (pic.image.isNull() || pic.size != size || !(pic.data == *data))
            pic = {*data, size, picture(1)};
        p.drawImage(r.topLeft(), pic.image);
    }
    p.setPen(QPen(Q(o.lineColour), o.lineWidth));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

// Draws one object through `at`, which turns sheet units into the painter's; the same code so
// serves the screen and the printed page. `print` affects charts alone.
void DrawLayer::paintObject(QPainter& p, const DrawObject& o, const PointMap& at, bool print)
{
    if (o.points.size() < 2)
        return;
    p.setPen(QPen(Q(o.lineColour), o.lineWidth));
    // Lines and other open kinds are never filled, even when their fill flag is set.
    p.setBrush(o.filled && sheet::IsClosed(o.kind) ? QBrush(Q(o.fillColour)) : Qt::NoBrush);
    const QRectF r = QRectF(at(o.topLeft()), at(o.bottomRight()));
    switch (o.kind) {
    case ObjectKind::Line:
        p.drawLine(at(o.points[0]), at(o.points[1]));
        break;
    case ObjectKind::Rectangle:
        p.drawRect(r);
        break;
    case ObjectKind::Oval:
        p.drawEllipse(r);
        break;
    case ObjectKind::Arc: {
        QPolygonF line;
        for (const SheetPoint& q : sheet::ArcOutline(o))
            line << at(q);
        p.drawPolyline(line);
        break;
    }
    case ObjectKind::Polygon: {
        QPolygonF poly;
        for (const SheetPoint& q : o.points)
            poly << at(q);
        p.drawPolygon(poly);
        break;
    }
    case ObjectKind::Chart:
        paintChart(p, o, r, print);
        break;
    case ObjectKind::Button: {
        QStyleOptionButton opt;
        // initFrom copies this widget's own rectangle and state into the option, so the object's
        // must be set after it. The same holds for the check box and the drop-down.
        opt.initFrom(this);
        opt.rect = r.toRect();
        opt.text = QString::fromStdString(o.text);
        opt.state = QStyle::State_Enabled | QStyle::State_Raised;
        style()->drawControl(QStyle::CE_PushButton, &opt, &p, this);
        break;
    }
    case ObjectKind::CheckBox: {
        if (o.filled)
            p.fillRect(r, Q(o.fillColour));
        QStyleOptionButton opt;
        opt.initFrom(this);
        opt.rect = r.toRect();
        opt.text = QString::fromStdString(o.text);
        opt.state = QStyle::State_Enabled | (o.checked ? QStyle::State_On : QStyle::State_Off);
        style()->drawControl(QStyle::CE_CheckBox, &opt, &p, this);
        break;
    }
    case ObjectKind::DropDown: {
        QStyleOptionComboBox opt;
        opt.initFrom(this);
        opt.rect = r.toRect();
        opt.state = QStyle::State_Enabled;
        opt.editable = false;
        // A negative number means that nothing is chosen and the box shows empty. Otherwise the
        // number must lie within the items; Activate and ObjectOptions keep it so.
        opt.currentText = o.chosen >= 0 ? QString::fromStdString(o.items[static_cast<size_t>(o.chosen)]) : QString();
        style()->drawComplexControl(QStyle::CC_ComboBox, &opt, &p, this);
        style()->drawControl(QStyle::CE_ComboBoxLabel, &opt, &p, this);
        break;
    }
    }
}

// Paints all objects without selection marks, at positions given by the caller. The painter's
// state is saved and restored, so the caller's font, pen and hints are unchanged afterwards.
void DrawLayer::PaintObjects(QPainter& p, const PointMap& at)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The forms objects' captions at the size they have on screen.
    QFont f = font();
    // A size in points would grow with the resolution of the device painted on. QFontInfo gives
    // the pixels actually used on screen, and these are set instead.
    f.setPixelSize(QFontInfo(font()).pixelSize());
    p.setFont(f);
    for (const DrawObject& o : ws_.Objects.Objects())
        paintObject(p, o, at, true);
    p.restore();
}

// Paints the layer in two passes: first each pane with the objects, selection marks and cut frame,
// then once, without a clip, the outline of what the mouse is doing.
void DrawLayer::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const sheet::Drawing& d = ws_.Objects;
    const PointMap view = [this](SheetPoint q) { return ToView(q); };
    // Each pane shows the objects as its own lines lie.
    for (const Pane& pane : panes()) {
        if (pane.area.isEmpty())
            continue;
        // The clip holds for one pane, and restore lifts it before the next. An object reaching
        // across the frozen border is thus painted once in each pane it touches, at that pane's
        // scroll position.
        p.save();
        p.setClipRect(pane.area);
        // Read by ToView, and so by box and the `view` map as well. It points to the loop's
        // current pane and is cleared before the loop moves on.
        pane_ = &pane;
        for (const DrawObject& o : d.Objects())
            paintObject(p, o, view, false);

        // Selection: a dashed box round each selected object and a handle on each of its points
        // that can be dragged (a polygon's only while they are edited).
        const QColor handle(0, 90, 200);
        for (int id : d.Selected()) {
            const DrawObject& o = *d.Find(id);
            p.setPen(QPen(handle, 1, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(box(o).adjusted(-2, -2, 2, 2));
            if (o.kind == ObjectKind::Polygon && page_.PolyEditMode != 1)
                continue;
            p.setPen(QPen(handle, 1));
            // Handles are squares of 6 pixels centred on the point: white for a polygon's vertices
            // in editing, filled for other objects.
            p.setBrush(o.kind == ObjectKind::Polygon ? QBrush(Qt::white) : QBrush(handle));
            for (const SheetPoint& q : o.points)
                p.drawRect(QRectF(ToView(q) - QPointF(3, 3), QSizeF(6, 6)));
        }
        // Cells cut and not yet pasted: a dashed frame round them.
        if (const MainFrame* frame = MainFrame::Instance())
            if (const std::optional<sheet::Range> cut = frame->PendingCut(ws_)) {
                // Cells count from 1 and sheet coordinates from 0, so a block starts one lower but
                // ends at its own number: B2:C3 reaches from 1,1 to 3,3. The frame is drawn one
                // pixel inside the block.
                const QRectF block = QRectF(ToView({cut->c1 - 1.0, cut->r1 - 1.0}), ToView({double(cut->c2), double(cut->r2)}))
                                         .normalized()
                                         .adjusted(1, 1, -1, -1);
                QPen marquee(Qt::black, 2, Qt::CustomDashLine);
                // Dash lengths count in pen widths: at width 2 the dashes and the gaps are 4
                // pixels long.
                marquee.setDashPattern({2, 2});
                p.setPen(marquee);
                p.setBrush(Qt::NoBrush);
                p.drawRect(block);
            }
        pane_ = nullptr;
        p.restore();
    }

    // What the mouse is drawing or moving.
    p.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    // A line and an oval are previewed in their own shape, all other kinds as their rectangle.
    // normalized() puts the corners in order when the drag goes up or to the left.
    if (drag_ == Drag::Draw) {
        const auto mode = static_cast<ObjectKind>(page_.Mode);
        if (mode == ObjectKind::Line)
            p.drawLine(start_, now_);
        else if (mode == ObjectKind::Oval)
            p.drawEllipse(QRectF(start_, now_).normalized());
        else
            p.drawRect(QRectF(start_, now_).normalized());
    } else if (drag_ == Drag::Move && moved_) {
        // The preview shifts the boxes by the mouse's pixels, while the release moves the objects
        // by columns and rows. Where these differ in size, the final place can differ a little
        // from the preview.
        for (int id : d.Selected())
            p.drawRect(box(*d.Find(id)).translated(now_ - start_));
    } else if (drag_ == Drag::Point) {
        // pane_ is null here, so the point's header is chosen by its own column and row.
        p.drawLine(ToView(d.Find(dragId_)->points[dragPoint_]), now_);
    }
    // The vertices are kept in sheet units and converted at each paint, so they stay on their
    // cells when the sheet is scrolled between clicks. The last stretch runs to the mouse, and the
    // outline stays open until the polygon is finished.
    if (!poly_.empty()) {
        QPolygonF line;
        for (const SheetPoint& q : poly_)
            line << ToView(q);
        line << now_;
        p.drawPolyline(line);
    }
}

} // namespace kel
