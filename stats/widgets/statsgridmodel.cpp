/*
 * Shows a TableModel in a Qt table view whose heading rows and columns stay in place.
 * StatsGridModel turns the plain cells into the values Qt asks for by role. StatsGrid takes a
 * table through showTable, which sets the sizes, hidden sections and spans on the grid itself and
 * then has syncPanes copy them to three overlay panes. The grid is the master: the panes share its
 * model and selection, and placePanes lays them over the bands again whenever a size or the
 * viewport changes.
 */
#include "stats/widgets/statsgridmodel.h"

#include <QBrush>
#include <QColor>
#include <QLinearGradient>
#include <QFont>
#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>

#include "base/vbnum.h"

namespace kel {

namespace {

const QColor kFloodColour(0, 255, 0);

QColor toQColor(uint32_t c) { return QColor(colour::RedOf(c), colour::GreenOf(c), colour::BlueOf(c)); }

// Decides on the first digit: true if only signs, a dollar sign, points, opening brackets or
// spaces stand before it. "-$1.50" and "16 vs 10" count as numeric, since nothing after the first
// digit is read; "A5", "-" and an empty text do not.
bool looksNumeric(const std::string& s)
{
    for (char ch : s) {
        if (ch >= '0' && ch <= '9')
            return true;
        if (ch != '-' && ch != '+' && ch != '$' && ch != '.' && ch != '(' && ch != ' ')
            return false;
    }
    return false;
}

Qt::Alignment toQtAlignment(CellAlign a, const std::string& text)
{
    switch (a) {
    case CellAlign::LeftTop: return Qt::AlignLeft | Qt::AlignTop;
    case CellAlign::LeftCenter: return Qt::AlignLeft | Qt::AlignVCenter;
    case CellAlign::LeftBottom: return Qt::AlignLeft | Qt::AlignBottom;
    case CellAlign::CenterTop: return Qt::AlignHCenter | Qt::AlignTop;
    case CellAlign::CenterCenter: return Qt::AlignCenter;
    case CellAlign::CenterBottom: return Qt::AlignHCenter | Qt::AlignBottom;
    case CellAlign::RightTop: return Qt::AlignRight | Qt::AlignTop;
    case CellAlign::RightCenter: return Qt::AlignRight | Qt::AlignVCenter;
    case CellAlign::RightBottom: return Qt::AlignRight | Qt::AlignBottom;
    case CellAlign::General: break;
    }
    // Only General reaches this line, the one alignment that depends on the cell's text.
    return (looksNumeric(text) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

int toPixels(int twips, int twipsPerPixel)
{
    // At 15 twips per pixel, 1440 twips become 96 pixels. A scale of zero or less would make the
    // division meaningless, so the twips are then passed on as pixels.
    return twipsPerPixel > 0 ? CLngClamped(static_cast<double>(twips) / twipsPerPixel) : twips;
}

} // namespace

StatsGridModel::StatsGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void StatsGridModel::setTable(TableModel table)
{
    // The swap has to stand between the two reset calls: attached views then drop the indexes they
    // hold into the old table and ask for the new row and column counts.
    beginResetModel();
    table_ = std::move(table);
    endResetModel();
}

int StatsGridModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells have no children in a flat table, so only the invalid
    // root index reports rows.
    return parent.isValid() ? 0 : table_.rows();
}

int StatsGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : table_.cols();
}

QVariant StatsGridModel::data(const QModelIndex& index, int role) const
{
    // cell() checks its range by assert only, so an index outside the table is turned away here
    // with an empty value.
    if (!index.isValid() || index.row() >= table_.rows() || index.column() >= table_.cols())
        return {};
    const Cell& cell = table_.cell(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole: {
        // Two-line headings are written with a carriage return.
        QString text = QString::fromUtf8(cell.text.data(), static_cast<qsizetype>(cell.text.size()));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        return text;
    }
    case Qt::BackgroundRole:
        if (cell.flood) {
            // The bar: the flood colour up to the share, the cell's own background after it.
            const int percent = std::clamp(*cell.flood, 0, 100);
            const QColor back = cell.look.back ? toQColor(*cell.look.back) : QColor(Qt::white);
            // The two ends are plain brushes. At 100 the third stop below would fall at 1.000001,
            // outside the 0 to 1 range a gradient accepts.
            if (percent == 0 || percent == 100)
                return QBrush(percent == 0 ? back : kFloodColour);
            QLinearGradient bar(0, 0, 1, 0);
            // Object mode stretches 0 to 1 over the painted cell, so the share holds at any column
            // width. A flood of 25 puts stops at 0.25 and 0.250001; the tiny gap gives a hard edge
            // where a single pair of stops would blend the colours.
            bar.setCoordinateMode(QGradient::ObjectMode);
            bar.setStops({{0.0, kFloodColour}, {percent / 100.0, kFloodColour}, {percent / 100.0 + 1e-6, back}, {1.0, back}});
            return QBrush(bar);
        }
        // An empty QVariant leaves the colour to the view's own default.
        return cell.look.back ? QVariant(toQColor(*cell.look.back)) : QVariant();
    case Qt::ForegroundRole:
        return cell.look.fore ? QVariant(toQColor(*cell.look.fore)) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(
            toQtAlignment(table_.alignmentAt(index.row(), index.column()), cell.text));
    case Qt::FontRole:
        if (cell.look.bold) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    default:
        return {};
    }
}

StatsGrid::StatsGrid(QWidget* parent) : QTableView(parent), model_(new StatsGridModel(this))
{
    // Setting the model also creates the selection model that makePane hands to the panes, so this
    // comes first.
    setModel(model_);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Pixel scrolling lets a body row sit right below the fixed rows whatever their heights.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);

    leftPane_ = makePane("frozenCols");
    topPane_ = makePane("frozenRows");
    // The corner is made last, and placePanes takes a non-null cornerPane_ as the sign that all
    // three panes exist.
    cornerPane_ = makePane("frozenCorner");

    // The panes scroll along their free direction with the grid, both ways round so that a
    // selection dragged inside a pane moves the grid too.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, topPane_->horizontalScrollBar(),
            &QScrollBar::setValue);
    // The two-way links settle by themselves, because a scroll bar emits valueChanged only when
    // its value really changes.
    connect(topPane_->horizontalScrollBar(), &QScrollBar::valueChanged, horizontalScrollBar(),
            &QScrollBar::setValue);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, leftPane_->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(leftPane_->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(),
            &QScrollBar::setValue);
    // Sizes set on the grid after a table is shown (fit to contents, a window's own widths).
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int c, int, int size) {
        for (QTableView* p : {topPane_, leftPane_, cornerPane_})
            p->setColumnWidth(c, size);
        placePanes();
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, this, [this](int r, int, int size) {
        for (QTableView* p : {topPane_, leftPane_, cornerPane_})
            p->setRowHeight(r, size);
        placePanes();
    });
}

// Builds one overlay as a child of the grid, which therefore owns it. It stays hidden until
// placePanes finds a band for it to cover.
QTableView* StatsGrid::makePane(const char* name)
{
    auto* p = new QTableView(this);
    p->setObjectName(QString::fromLatin1(name));
    p->setModel(model_);
    // This must follow setModel, which gives the pane a selection model of its own. Sharing the
    // grid's makes a selection look continuous across the bands.
    p->setSelectionModel(selectionModel());
    p->horizontalHeader()->hide();
    p->verticalHeader()->hide();
    p->setFrameShape(QFrame::NoFrame);
    p->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    p->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    p->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    p->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    p->setSelectionMode(QAbstractItemView::ContiguousSelection);
    p->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Keyboard focus stays with the grid, so keys are handled in one place.
    p->setFocusPolicy(Qt::NoFocus);
    p->setAutoScroll(false);
    // The wheel scrolls the grid, wherever the pointer is.
    p->viewport()->installEventFilter(this);
    p->hide();
    return p;
}

bool StatsGrid::eventFilter(QObject* watched, QEvent* event)
{
    // The event type is tested first because pane pointers can still be null while the constructor
    // runs, and only a wheel event needs them.
    if (event->type() == QEvent::Wheel &&
        (watched == topPane_->viewport() || watched == leftPane_->viewport() ||
         watched == cornerPane_->viewport())) {
        QCoreApplication::sendEvent(viewport(), event);
        // Returning true keeps the pane from handling the same wheel turn itself.
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

int StatsGrid::bandHeight() const
{
    int h = 0;
    // The smaller count protects rowHeight from a table that declares more fixed rows than it has.
    for (int r = 0; r < std::min(table().fixedRows(), table().rows()); ++r)
        if (!isRowHidden(r))
            h += rowHeight(r);
    return h;
}

void StatsGrid::setNoFixedColumns(bool on)
{
    noFixedColumns_ = on;
    // Only the band's width depends on this switch, so laying out the panes again is enough.
    placePanes();
}

int StatsGrid::fixedColumns() const { return noFixedColumns_ ? 0 : table().fixedCols(); }

int StatsGrid::bandWidth() const
{
    int w = 0;
    for (int c = 0; c < std::min(fixedColumns(), table().cols()); ++c)
        if (!isColumnHidden(c))
            w += columnWidth(c);
    return w;
}

void StatsGrid::syncPanes()
{
    const TableModel& t = table();
    const std::vector<CellSpan> spans = t.mergedSpans();
    for (QTableView* p : {topPane_, leftPane_, cornerPane_}) {
        p->setWordWrap(wordWrap());
        p->setShowGrid(showGrid());
        p->setGridStyle(gridStyle());
        // setSpan adds to the spans already present, so those of the previous table go first.
        p->clearSpans();
        for (int c = 0; c < t.cols(); ++c) {
            p->setColumnHidden(c, isColumnHidden(c));
            p->setColumnWidth(c, columnWidth(c));
        }
        for (int r = 0; r < t.rows(); ++r) {
            p->setRowHidden(r, isRowHidden(r));
            p->setRowHeight(r, rowHeight(r));
        }
        for (const CellSpan& s : spans)
            p->setSpan(s.row, s.col, s.rows, s.cols);
    }
    topPane_->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
    leftPane_->verticalScrollBar()->setValue(verticalScrollBar()->value());
    placePanes();
}

void StatsGrid::placePanes()
{
    if (!cornerPane_)
        return; // sections resized while the grid is being built
    // The panes are children of the grid and not of its viewport, so they need the viewport's
    // rectangle in the grid's coordinates.
    const QRect vp = viewport()->geometry();
    const int h = std::min(bandHeight(), vp.height());
    const int w = std::min(bandWidth(), vp.width());
    auto place = [](QTableView* p, const QRect& r) {
        p->setVisible(!r.isEmpty());
        if (!r.isEmpty()) {
            p->setGeometry(r);
            p->raise();
        }
    };
    // Each pane is raised as it is placed, so the corner has to come last to cover the overlap of
    // the other two. With a band 100 wide and 40 high in a 600 by 300 viewport, the left pane is
    // 100 by 300, the top 600 by 40 and the corner 100 by 40. A band of zero size hides its panes.
    place(leftPane_, QRect(vp.x(), vp.y(), w, vp.height()));
    place(topPane_, QRect(vp.x(), vp.y(), vp.width(), h));
    place(cornerPane_, QRect(vp.x(), vp.y(), w, h));
    // A pane shown at a new size takes the grid's scroll position again.
    topPane_->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
    leftPane_->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void StatsGrid::updateGeometries()
{
    // The base class can change the viewport's size here, so the panes are placed after it.
    QTableView::updateGeometries();
    placePanes();
}

void StatsGrid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid())
        return;
    const bool headingRow = index.row() < table().fixedRows();
    const bool headingCol = index.column() < fixedColumns();
    // Saved because the base scrollTo may move both directions, and a heading cell must get its
    // old position back.
    const int across = horizontalScrollBar()->value();
    const int down = verticalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    if (headingRow) {
        verticalScrollBar()->setValue(down);
    } else {
        const int top = rowViewportPosition(index.row());
        const int band = bandHeight();
        // The base class counts the area under the band as visible. With a band of 40 and a row
        // left at 10, the value changes by 10 - 40 = -30, which brings the row down to 40, just
        // below the band.
        if (hint == PositionAtTop || top < band)
            verticalScrollBar()->setValue(verticalScrollBar()->value() + top - band);
    }
    if (headingCol) {
        horizontalScrollBar()->setValue(across);
    } else {
        const int left = columnViewportPosition(index.column());
        const int band = bandWidth();
        if (left < band)
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() + left - band);
    }
}

void StatsGrid::showTable(TableModel table, int twipsPerPixel)
{
    // Repainting is held back so that no half-configured table shows between the steps.
    setUpdatesEnabled(false);
    clearSpans();
    model_->setTable(std::move(table));
    // The parameter has been moved from and also hides the table() method, so everything below
    // reads the model's copy.
    const TableModel& t = model_->table();
    for (int c = 0; c < t.cols(); ++c) {
        int w = t.colWidth(c);
        setColumnHidden(c, w == 0);
        if (w == TableModel::kAutoWidth)
            resizeColumnToContents(c);
        else if (w > 0)
            setColumnWidth(c, toPixels(w, twipsPerPixel));
    }
    for (int r = 0; r < t.rows(); ++r) {
        setRowHidden(r, t.rowHidden(r));
        if (t.rowHeight(r) > 0)
            setRowHeight(r, toPixels(t.rowHeight(r), twipsPerPixel));
    }
    for (const CellSpan& s : t.mergedSpans())
        setSpan(s.row, s.col, s.rows, s.cols);
    // Runs after all sizes and spans are set, because it copies them from the grid.
    syncPanes();
    setUpdatesEnabled(true);
}

} // namespace kel
