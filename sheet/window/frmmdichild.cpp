#include "sheet/window/frmmdichild.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

#include "platform/dialogs.h"
#include "sheet/sheetstate.h"
#include "sheet/window/drawlayer.h"
#include "sheet/window/mainframe.h"
#include "sheet/window/mainframe_parts.h"
#include "sheet/window/sheetmodel.h"
#include "ui/messages.h"

namespace kel {

namespace {
std::function<void(SheetPage&)> g_pageCreated;

// The table view of a sheet. Enter moves to the next row (Shift+Enter to the row before), after
// an entry as well as without one, and Tab to the next column (Shift+Tab back), as in every
// spreadsheet program. A cell moved to under the frozen panes is scrolled out from under them.
class SheetView : public QTableView {
public:
    using QTableView::QTableView;
    // Set by the page: the size of the frozen rows and columns and the first line after them.
    int frozenHeight = 0, frozenWidth = 0, firstScrollRow = 0, firstScrollCol = 0;

    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override
    {
        QTableView::scrollTo(index, hint);
        if (!index.isValid())
            return;
        if (frozenHeight > 0 && index.row() >= firstScrollRow && rowViewportPosition(index.row()) < frozenHeight) {
            // The top line such that the lines above the cell fill the frozen rows' height.
            int top = index.row(), above = 0;
            while (top > verticalScrollBar()->minimum() && above < frozenHeight)
                above += rowHeight(--top);
            verticalScrollBar()->setValue(top);
        }
        if (frozenWidth > 0 && index.column() >= firstScrollCol && columnViewportPosition(index.column()) < frozenWidth) {
            int left = index.column(), before = 0;
            while (left > horizontalScrollBar()->minimum() && before < frozenWidth)
                before += columnWidth(--left);
            horizontalScrollBar()->setValue(left);
        }
    }

protected:
    // Ctrl+End goes to the last used cell: the last row and the last column that hold anything
    // (A1 on an empty sheet), the nearest shown one where that line is hidden.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override
    {
        auto* m = qobject_cast<sheet::SheetModel*>(model());
        if (action != MoveEnd || !(modifiers & Qt::ControlModifier) || !m)
            return QTableView::moveCursor(action, modifiers);
        int row = std::max(1, m->sheet().UsedRows()) - 1, col = std::max(1, m->sheet().UsedCols()) - 1;
        while (row > 0 && isRowHidden(row))
            --row;
        while (col > 0 && isColumnHidden(col))
            --col;
        return m->index(row, col);
    }
    bool sheetProtected() const
    {
        auto* m = qobject_cast<sheet::SheetModel*>(model());
        return m && m->sheet().Protected;
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        // Typing into a protected sheet says why nothing is typed.
        const bool typing = e->key() == Qt::Key_F2 ||
                            (!e->text().isEmpty() && e->text().at(0).isPrint() &&
                             !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)));
        if (typing && state() != EditingState && sheetProtected()) {
            ShowMessage(MainFrame::kProtectedText, this);
            return;
        }
        // Cut, copy and paste keys that reach the sheet (the frame's shortcuts take them only
        // while the frame is the active window) run the Edit menu's commands, with their refusal
        // on a protected sheet.
        if (state() != EditingState) {
            const char* item = e->matches(QKeySequence::Paste) ? "mnuEditPast"
                               : e->matches(QKeySequence::Copy) ? "mnuEditCopy"
                               : e->matches(QKeySequence::Cut)  ? "mnuEditCut"
                                                                : nullptr;
            if (item) {
                if (MainFrame* f = MainFrame::Instance())
                    f->MenuCommand(item);
                return;
            }
        }
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && state() != EditingState) {
            step((e->modifiers() & Qt::ShiftModifier) ? -1 : 1, 0);
            return;
        }
        QTableView::keyPressEvent(e);
    }

public:
    // Ends an entry being typed into a cell as Enter does, without moving on; false when no cell
    // was being edited.
    bool EndEntry()
    {
        if (state() != EditingState)
            return false;
        QWidget* editor = indexWidget(currentIndex());
        if (!editor)
            return false;
        commitData(editor);
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        return true;
    }

protected:
    // A drag selects only when its button went down in the sheet: a button still held from a
    // dialog that closed under the pointer (a double click on a file to open) moves nothing.
    void mousePressEvent(QMouseEvent* e) override
    {
        pressedHere_ = true;
        QTableView::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        const bool here = pressedHere_;
        pressedHere_ = false;
        if (here)
            QTableView::mouseReleaseEvent(e);
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if ((e->buttons() & Qt::LeftButton) && !pressedHere_)
            return;
        QTableView::mouseMoveEvent(e);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        if (sheetProtected() && indexAt(e->position().toPoint()).isValid()) {
            ShowMessage(MainFrame::kProtectedText, this);
            return;
        }
        QTableView::mouseDoubleClickEvent(e);
    }
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        // The entry is in the cell already; Enter and Tab move on without opening the next cell.
        switch (hint) {
        case QAbstractItemDelegate::SubmitModelCache:
            QTableView::closeEditor(editor, hint);
            step(1, 0);
            break;
        case QAbstractItemDelegate::EditNextItem:
        case QAbstractItemDelegate::EditPreviousItem:
            QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
            step(0, hint == QAbstractItemDelegate::EditNextItem ? 1 : -1);
            break;
        default:
            QTableView::closeEditor(editor, hint);
        }
    }

private:
    bool pressedHere_ = false;
    void step(int down, int right)
    {
        const QModelIndex cur = currentIndex();
        if (!cur.isValid())
            return;
        int row = cur.row(), col = cur.column();
        do {
            row += down;
            col += right;
        } while (row >= 0 && row < model()->rowCount() && col >= 0 && col < model()->columnCount() &&
                 (isRowHidden(row) || isColumnHidden(col)));
        if (row < 0 || row >= model()->rowCount() || col < 0 || col >= model()->columnCount())
            return;
        const QModelIndex next = model()->index(row, col);
        selectionModel()->setCurrentIndex(next, QItemSelectionModel::ClearAndSelect);
        scrollTo(next);
    }
};
}

// ---------------------------------------------------------------------------------------------
// One sheet

SheetPage::SheetPage(QWidget* parent) : QWidget(parent)
{
    setObjectName("SheetPage");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ss = new SheetView(this);
    ss->setObjectName("ss");
    model_ = std::make_unique<sheet::SheetModel>(ws);
    ss->setModel(model_.get());
    connect(model_.get(), &sheet::SheetModel::ColumnWidened, this, [this] { ApplySizes(); });
    ss->setItemDelegate(new sheet::SheetCellDelegate(ws, ss));
    for (QHeaderView* h : {ss->horizontalHeader(), ss->verticalHeader()})
        h->setMinimumSectionSize(1);
    ss->horizontalHeader()->setDefaultSectionSize(sheet::kStandardColWidth);
    ss->verticalHeader()->setDefaultSectionSize(sheet::kStandardRowHeight);
    ss->setSelectionMode(QAbstractItemView::ContiguousSelection);
    layout->addWidget(ss);
    // The frozen panes follow the view's size, scrolling and line sizes.
    ss->installEventFilter(this);
    connect(ss->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { keepScrollOutOfFrozen(); });
    connect(ss->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { keepScrollOutOfFrozen(); });
    connect(ss->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { layoutFrozen(); });
    connect(ss->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { layoutFrozen(); });
    for (QHeaderView* h : {ss->horizontalHeader(), ss->verticalHeader()}) {
        // A line dragged to a new size keeps it in the worksheet.
        const bool rows = h == ss->verticalHeader();
        connect(h, &QHeaderView::sectionResized, this, [this, rows](int logical, int, int size) {
            if (!applyingSizes_)
                lineDragged(rows, logical + 1, size);
        });
        // A change of the default size resizes every line one by one: the frozen views follow
        // once, after the last.
        connect(h, &QHeaderView::sectionResized, this, [this] {
            if (syncPending_ || !(frozenTop || frozenLeft))
                return;
            syncPending_ = true;
            QTimer::singleShot(0, this, [this] {
                syncPending_ = false;
                syncFrozenLines();
                layoutFrozen();
            });
        });
        connect(h, &QHeaderView::geometriesChanged, this, [this] { layoutFrozen(); });
    }
}

SheetPage::~SheetPage()
{
    // The view goes before the model it shows.
    delete ss;
    ss = nullptr;
}

bool SheetPage::EndEntry() { return static_cast<SheetView*>(ss)->EndEntry(); }

void SheetPage::ApplyOptions()
{
    const sheet::Worksheet::Options& o = ws.ViewOptions;
    // The cells draw the grid lines themselves when the sheet shows them (a text running over
    // into empty cells hides the lines it covers); the view draws none.
    ss->setShowGrid(false);
    ss->viewport()->update();
    ss->horizontalHeader()->setVisible(o.headings);
    ss->verticalHeader()->setVisible(o.headings);
    applyingSizes_ = true; // hiding and showing lines resizes them
    for (int r = 1; r <= sheet::kMaxRows; ++r)
        if (ss->isRowHidden(r - 1) != ws.RowHidden(r))
            ss->setRowHidden(r - 1, ws.RowHidden(r));
    for (int c = 1; c <= sheet::kMaxCols; ++c)
        if (ss->isColumnHidden(c - 1) != ws.ColHidden(c))
            ss->setColumnHidden(c - 1, ws.ColHidden(c));
    applyingSizes_ = false;
    ApplySizes();
    ApplyProtection();
    model_->Refresh();
    ApplyFrozenPanes();
    ApplyMerged();
}

void SheetPage::ApplyMerged()
{
    const bool changed = mergedShown_ != ws.Merged;
    mergedShown_ = ws.Merged;
    for (QTableView* v : {ss, frozenTop, frozenLeft, frozenCorner}) {
        if (!v || (!changed && v->property("mergedShown").toBool()))
            continue;
        v->clearSpans();
        for (const sheet::Range& m : ws.Merged)
            v->setSpan(m.r1 - 1, m.c1 - 1, m.r2 - m.r1 + 1, m.c2 - m.c1 + 1);
        v->setProperty("mergedShown", true);
    }
}

void SheetPage::SetZoom(int percent)
{
    zoom_ = std::clamp(percent, 10, 400);
    QFont f = QApplication::font(ss);
    f.setPointSizeF(std::max(1.0, f.pointSizeF() * zoom_ / 100.0));
    ss->setFont(f);
    ApplySizes();
}

void SheetPage::ApplySizes()
{
    auto scaled = [this](int px) { return std::max(1, (px * zoom_ + 50) / 100); };
    QHeaderView* rows = ss->verticalHeader();
    QHeaderView* cols = ss->horizontalHeader();
    applyingSizes_ = true;
    // Without updates each line is resized on its own, not the whole header after each.
    rows->setUpdatesEnabled(false);
    cols->setUpdatesEnabled(false);
    // The default resizes every line on view; a hidden line keeps the size it is to show at.
    rows->setDefaultSectionSize(scaled(ws.DefaultRowHeight));
    cols->setDefaultSectionSize(scaled(ws.DefaultColWidth));
    for (int r : ws.HiddenRows)
        ss->setRowHeight(r - 1, scaled(ws.RowHeight(r)));
    for (int c : ws.HiddenCols)
        ss->setColumnWidth(c - 1, scaled(ws.ColWidth(c)));
    for (const auto& [row, px] : ws.RowHeights)
        ss->setRowHeight(row - 1, scaled(px));
    for (const auto& [col, px] : ws.ColWidths)
        ss->setColumnWidth(col - 1, scaled(px));
    rows->setUpdatesEnabled(true);
    cols->setUpdatesEnabled(true);
    applyingSizes_ = false;
    ss->viewport()->update();
    syncFrozenLines();
    layoutFrozen();
}

void SheetPage::lineDragged(bool rows, int line, int size)
{
    if (size <= 0)
        return;
    // At the zoom a pixel on screen may stand for less than one of the sheet's.
    const int px = std::max(1, (size * 100 + zoom_ / 2) / zoom_);
    if (px != (rows ? ws.RowHeight(line) : ws.ColWidth(line)))
        rows ? ws.SetRowHeight(line, line, px) : ws.SetColWidth(line, line, px);
}

void SheetPage::ApplyProtection()
{
    // The view's own edit triggers, kept from before the first protection.
    static const QAbstractItemView::EditTriggers kEditing =
        QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed;
    ss->setEditTriggers(ws.Protected ? QAbstractItemView::NoEditTriggers : kEditing);
    for (QHeaderView* h : {ss->horizontalHeader(), ss->verticalHeader()})
        h->setSectionResizeMode(ws.Protected ? QHeaderView::Fixed : QHeaderView::Interactive);
}

// ---------------------------------------------------------------------------------------------
// Frozen panes

QTableView* SheetPage::makeFrozenView(const char* name)
{
    auto* v = new QTableView(ss);
    v->setObjectName(name);
    v->setModel(model_.get());
    v->setSelectionModel(ss->selectionModel());
    v->setItemDelegate(new sheet::SheetCellDelegate(ws, v));
    v->setSelectionMode(ss->selectionMode());
    // The keys stay with the sheet's own view; a click selects there as well.
    v->setFocusPolicy(Qt::NoFocus);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A frozen view stays where it is when the active cell moves elsewhere.
    v->setAutoScroll(false);
    v->setFrameShape(QFrame::NoFrame);
    v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->setCornerButtonEnabled(false);
    // Lines are resized on the sheet's own headings; these follow them.
    v->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    v->horizontalHeader()->setMinimumSectionSize(1);
    v->verticalHeader()->setMinimumSectionSize(1);
    v->viewport()->installEventFilter(this);
    // Objects are drawn, and drawn over, across the frozen panes as well.
    if (draw)
        draw->Watch(v->viewport());
    v->show();
    return v;
}

void SheetPage::ApplyFrozenPanes()
{
    const int firstRow = std::clamp(ws.FirstFrozenRow, 1, sheet::kMaxRows) - 1;
    const int firstCol = std::clamp(ws.FirstFrozenCol, 1, sheet::kMaxCols) - 1;
    // At least one line scrolls.
    const int rows = std::clamp(ws.FrozenRows, 0, sheet::kMaxRows - 1 - firstRow);
    const int cols = std::clamp(ws.FrozenCols, 0, sheet::kMaxCols - 1 - firstCol);
    frozenRow0_ = rows > 0 ? firstRow : 0;
    frozenRows_ = rows;
    frozenCol0_ = cols > 0 ? firstCol : 0;
    frozenCols_ = cols;
    auto keep = [this](QTableView*& v, bool wanted, const char* name) {
        if (wanted && !v)
            v = makeFrozenView(name);
        else if (!wanted && v) {
            delete v;
            v = nullptr;
        }
    };
    keep(frozenTop, rows > 0, "frozenTop");
    keep(frozenLeft, cols > 0, "frozenLeft");
    keep(frozenCorner, rows > 0 && cols > 0, "frozenCorner");
    syncFrozenLines();
    ss->verticalScrollBar()->setMinimum(0);
    ss->horizontalScrollBar()->setMinimum(0);
    keepScrollOutOfFrozen();
    syncFrozenLines();
    layoutFrozen();
}

void SheetPage::keepScrollOutOfFrozen()
{
    // The lines before the first frozen ones are out of view: the scrolling part starts at the
    // first frozen line, whose cells the frozen views cover.
    QScrollBar* v = ss->verticalScrollBar();
    if (frozenRows_ > 0 && v->minimum() < frozenRow0_)
        v->setMinimum(frozenRow0_);
    QScrollBar* h = ss->horizontalScrollBar();
    if (frozenCols_ > 0 && h->minimum() < frozenCol0_)
        h->setMinimum(frozenCol0_);
}

void SheetPage::syncFrozenLines()
{
    for (QTableView* v : {frozenTop, frozenLeft, frozenCorner}) {
        if (!v)
            continue;
        v->setFont(ss->font());
        v->setShowGrid(ss->showGrid());
        v->horizontalHeader()->setDefaultSectionSize(ss->horizontalHeader()->defaultSectionSize());
        v->verticalHeader()->setDefaultSectionSize(ss->verticalHeader()->defaultSectionSize());
        // Whether the sheet shows its headings, also before the window is first shown (a workbook
        // read from a file is laid out before it shows).
        v->horizontalHeader()->setVisible(v == frozenLeft && !ss->horizontalHeader()->isHidden());
        v->verticalHeader()->setVisible(v == frozenTop && !ss->verticalHeader()->isHidden());
        for (int c = 0; c < sheet::kMaxCols; ++c) {
            if (v->isColumnHidden(c) != ss->isColumnHidden(c))
                v->setColumnHidden(c, ss->isColumnHidden(c));
            if (!ss->isColumnHidden(c) && v->columnWidth(c) != ss->columnWidth(c))
                v->setColumnWidth(c, ss->columnWidth(c));
        }
        // The frozen rows' own view shows only them; the others follow the sheet's rows.
        const int from = v == frozenLeft ? 0 : frozenRow0_;
        const int to = v == frozenLeft ? sheet::kMaxRows : frozenRow0_ + frozenRows_;
        for (int r = from; r < to; ++r) {
            if (v->isRowHidden(r) != ss->isRowHidden(r))
                v->setRowHidden(r, ss->isRowHidden(r));
            if (!ss->isRowHidden(r) && v->rowHeight(r) != ss->rowHeight(r))
                v->setRowHeight(r, ss->rowHeight(r));
        }
    }
}

void SheetPage::layoutFrozen()
{
    auto* view = static_cast<SheetView*>(ss);
    int height = 0, width = 0;
    for (int r = frozenRow0_; r < frozenRow0_ + frozenRows_; ++r)
        height += ss->rowHeight(r);
    for (int c = frozenCol0_; c < frozenCol0_ + frozenCols_; ++c)
        width += ss->columnWidth(c);
    view->frozenHeight = frozenRows_ > 0 ? height : 0;
    view->frozenWidth = frozenCols_ > 0 ? width : 0;
    view->firstScrollRow = frozenRow0_ + frozenRows_;
    view->firstScrollCol = frozenCol0_ + frozenCols_;
    const QRect vp = ss->viewport()->geometry();
    height = std::min(height, vp.height());
    width = std::min(width, vp.width());
    const int headW = !ss->verticalHeader()->isHidden() ? ss->verticalHeader()->width() : 0;
    const int headH = !ss->horizontalHeader()->isHidden() ? ss->horizontalHeader()->height() : 0;
    if (frozenTop) {
        frozenTop->verticalHeader()->setFixedWidth(headW);
        frozenTop->setGeometry(vp.x() - headW, vp.y(), headW + vp.width(), height);
        frozenTop->verticalScrollBar()->setValue(frozenRow0_);
        frozenTop->horizontalScrollBar()->setValue(ss->horizontalScrollBar()->value());
        frozenTop->raise();
    }
    if (frozenLeft) {
        frozenLeft->horizontalHeader()->setFixedHeight(headH);
        frozenLeft->setGeometry(vp.x(), vp.y() - headH, width, headH + vp.height());
        frozenLeft->horizontalScrollBar()->setValue(frozenCol0_);
        frozenLeft->verticalScrollBar()->setValue(ss->verticalScrollBar()->value());
        frozenLeft->raise();
    }
    if (frozenCorner) {
        frozenCorner->setGeometry(vp.x(), vp.y(), width, height);
        frozenCorner->verticalScrollBar()->setValue(frozenRow0_);
        frozenCorner->horizontalScrollBar()->setValue(frozenCol0_);
        frozenCorner->raise();
    }
    // The drawing objects lie over the frozen panes too.
    if (draw)
        draw->raise();
    // The line sizes may have changed since a view was scrolled: each shows its first line at
    // its edge again.
    for (QTableView* v : {frozenTop, frozenLeft, frozenCorner})
        if (v) {
            v->horizontalHeader()->setOffsetToSectionPosition(v->horizontalScrollBar()->value());
            v->verticalHeader()->setOffsetToSectionPosition(v->verticalScrollBar()->value());
            v->viewport()->update();
        }
}

bool SheetPage::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == ss && (e->type() == QEvent::Resize || e->type() == QEvent::Show || e->type() == QEvent::LayoutRequest))
        layoutFrozen();
    // The wheel over a frozen pane scrolls the sheet, which the panes follow; the pane itself
    // stays where it is.
    if (e->type() == QEvent::Wheel && watched != ss->viewport())
        for (QTableView* v : {frozenTop, frozenLeft, frozenCorner})
            if (v && watched == v->viewport()) {
                QCoreApplication::sendEvent(ss->viewport(), e);
                return true;
            }
    return QWidget::eventFilter(watched, e);
}

// ---------------------------------------------------------------------------------------------
// The workbook window

void frmMDIChild::SetPageCreated(std::function<void(SheetPage&)> hook) { g_pageCreated = std::move(hook); }

frmMDIChild::frmMDIChild(MainFrame& frame, QWidget* parent) : QWidget(parent), frame_(frame)
{
    setObjectName("frmMDIChild");
    sheet::SheetState& shared = sheet::SheetShared();
    if (shared.SheetCounter == INT16_MAX)
        throw std::runtime_error("too many worksheets");
    ++shared.SheetCounter;
    const QString caption = "F1Book" + QString::number(shared.SheetCounter);
    setWindowTitle(caption);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildEditBar();
    layout->addWidget(EditBar);
    tabs = new QTabWidget(this);
    tabs->setObjectName("tabs");
    tabs->setTabPosition(QTabWidget::South);
    tabs->setDocumentMode(true);
    layout->addWidget(tabs);
    sheet::Worksheet first;
    first.TableName = caption.toStdString();
    addPage(0, std::move(first));
    connect(tabs, &QTabWidget::currentChanged, this, [this] { tabChanged(); });
    tabChanged();
    SetModified(false);
}

frmMDIChild::~frmMDIChild() = default;

SheetPage& frmMDIChild::addPage(int at, sheet::Worksheet ws)
{
    auto* page = new SheetPage(tabs);
    page->ws = std::move(ws);
    book_.Insert(page->ws, at);
    QTableView* view = page->ss;
    view->viewport()->installEventFilter(this);
    // Made after the filter above, the drawing layer sees the mouse first.
    page->draw = new DrawLayer(*page);
    page->draw->objectDrawn = [this] {
        // The insert mode has ended: no drawing tool stays pressed.
        frame_.EnableDrawBar("C", false);
        frame_.SetPressed("BBar", "Chart", false);
    };
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, page] {
        if (tabs->currentWidget() == page)
            ss_SelChange();
    });
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this, [this, page] {
        if (tabs->currentWidget() == page)
            ss_SelChange();
    });
    connect(&page->model(), &QAbstractItemModel::dataChanged, this, [this, page] {
        if (tabs->currentWidget() == page)
            SyncEditBar();
    });
    // The edit bar shows what is typed into a cell as it is typed, and what the cell holds once
    // the entry ends, taken or given up.
    auto* cells = static_cast<sheet::SheetCellDelegate*>(view->itemDelegate());
    cells->editorText = [this, page](const QString& text) {
        if (tabs->currentWidget() == page && !editEntry->hasFocus())
            editEntry->setText(text);
    };
    connect(cells, &QAbstractItemDelegate::closeEditor, this, [this, page] {
        if (tabs->currentWidget() == page)
            SyncEditBar();
    });
    const bool wasModified = page->ws.Modified;
    view->setCurrentIndex(page->model().index(page->ws.ActiveRow() - 1, page->ws.ActiveCol() - 1));
    page->ws.Modified = wasModified;
    tabs->insertTab(at, page, QString::fromStdString(page->ws.Name));
    page->ApplyOptions();
    if (g_pageCreated)
        g_pageCreated(*page);
    return *page;
}

void frmMDIChild::tabChanged()
{
    if (auto* p = qobject_cast<SheetPage*>(tabs->currentWidget())) {
        ss = p->ss;
        setFocusProxy(ss); // the window's keyboard goes to the sheet on view
        ShowSelection();
        SyncEditBar();
        frame_.SyncFontBoxes();
        frame_.SyncFormatBar();
        frame_.SyncProtection();
    }
}

SheetPage& frmMDIChild::page() { return *qobject_cast<SheetPage*>(tabs->currentWidget()); }
sheet::Worksheet& frmMDIChild::sheet() { return page().ws; }
sheet::SheetModel& frmMDIChild::model() { return page().model(); }
int frmMDIChild::PageCount() const { return tabs->count(); }
SheetPage& frmMDIChild::Page(int i) { return *qobject_cast<SheetPage*>(tabs->widget(i)); }
int frmMDIChild::ActiveIndex() const { return tabs->currentIndex(); }
void frmMDIChild::SetActiveIndex(int i) { tabs->setCurrentIndex(i); }

SheetPage& frmMDIChild::InsertSheet(int at)
{
    // The next "SheetN" that no sheet of the workbook carries.
    int n = 1;
    auto taken = [this](const std::string& name) {
        for (int i = 0; i < PageCount(); ++i)
            if (Page(i).ws.Name == name)
                return true;
        return false;
    };
    while (taken("Sheet" + std::to_string(n)))
        ++n;
    sheet::Worksheet ws;
    ws.Name = "Sheet" + std::to_string(n);
    ws.TableName = Page(0).ws.TableName;
    ws.Tag = Page(0).ws.Tag;
    ws.Dates1904 = Page(0).ws.Dates1904; // the workbook's count of days
    SheetPage& p = addPage(std::clamp(at, 0, PageCount()), std::move(ws));
    p.ws.Modified = true;
    tabs->setCurrentWidget(&p);
    return p;
}

SheetPage& frmMDIChild::AppendSheet(sheet::Worksheet ws) { return addPage(PageCount(), std::move(ws)); }

bool frmMDIChild::DeleteSheet(int i)
{
    if (PageCount() <= 1 || i < 0 || i >= PageCount())
        return false;
    QWidget* w = tabs->widget(i);
    book_.Remove(Page(i).ws); // formulas naming the sheet give #REF!
    tabs->removeTab(i);
    delete w;
    // The workbook lost a sheet: it differs from its file.
    Page(0).ws.Modified = true;
    tabChanged();
    return true;
}

bool frmMDIChild::Modified() const
{
    for (int i = 0; i < tabs->count(); ++i)
        if (qobject_cast<SheetPage*>(tabs->widget(i))->ws.Modified)
            return true;
    return false;
}

void frmMDIChild::SetModified(bool m)
{
    for (int i = 0; i < PageCount(); ++i)
        Page(i).ws.Modified = m;
}

void frmMDIChild::SetFile(const std::string& tableName, int tag)
{
    for (int i = 0; i < PageCount(); ++i) {
        Page(i).ws.TableName = tableName;
        Page(i).ws.Tag = tag;
    }
    setWindowTitle(QString::fromStdString(tableName));
}

void frmMDIChild::Refresh()
{
    SheetPage& p = page();
    p.ApplyMerged();
    p.model().Refresh();
    SyncEditBar();
    tabs->setTabText(tabs->currentIndex(), QString::fromStdString(p.ws.Name));
}

void frmMDIChild::ShowSelection()
{
    showing_ = true;
    sheet::Worksheet& ws = sheet();
    sheet::SheetModel& m = model();
    const sheet::Range r = ws.Selection();
    const QModelIndex a = m.index(r.r1 - 1, r.c1 - 1), b = m.index(r.r2 - 1, r.c2 - 1);
    ss->selectionModel()->setCurrentIndex(m.index(ws.ActiveRow() - 1, ws.ActiveCol() - 1), QItemSelectionModel::NoUpdate);
    ss->selectionModel()->select(QItemSelection(a, b), QItemSelectionModel::ClearAndSelect);
    showing_ = false;
}

void frmMDIChild::ss_SelChange()
{
    sheet::SheetState& shared = sheet::SheetShared();
    sheet::Worksheet& ws = sheet();
    if (!showing_) {
        // The worksheet takes the view's selection and current cell.
        const QModelIndexList sel = ss->selectionModel()->selectedIndexes();
        const QModelIndex cur = ss->currentIndex();
        if (!sel.isEmpty()) {
            int r1 = sel.front().row(), r2 = r1, c1 = sel.front().column(), c2 = c1;
            for (const QModelIndex& i : sel) {
                r1 = std::min(r1, i.row());
                r2 = std::max(r2, i.row());
                c1 = std::min(c1, i.column());
                c2 = std::max(c2, i.column());
            }
            const bool wasModified = ws.Modified;
            if (cur.isValid())
                ws.SetActiveCell(cur.row() + 1, cur.column() + 1);
            ws.SetSelection(r1 + 1, c1 + 1, r2 + 1, c2 + 1);
            ws.Modified = wasModified;
        } else if (cur.isValid()) {
            const bool wasModified = ws.Modified;
            ws.SetActiveCell(cur.row() + 1, cur.column() + 1);
            ws.Modified = wasModified;
        }
    }
    SyncEditBar();
    if (shared.ChartPasteBusy != 0)
        return;
    frame_.SyncFontBoxes();
    frame_.SyncFormatBar();
    if (shared.FormatPainterState == 1) {
        shared.FormatPainterState = 2;
        ss->setFocus();
    }
}

void frmMDIChild::ss_MouseUp(Qt::MouseButton button)
{
    if (button != Qt::LeftButton) {
        frame_.PopupContextMenu();
        return;
    }
    sheet::SheetState& shared = sheet::SheetShared();
    if (shared.FormatPainterState == 2) {
        frame_.ApplyPaintedFormats();
        shared.FormatPainterState = 0;
        frame_.SetPressed("BBar", "Format Painter", false);
    }
    for (const char* t : {"Line", "Rectangle", "Oval", "Arc", "Polygon", "Button", "Checkbox", "Listbox"})
        frame_.SetPressed("DBar", t, false);
}

bool frmMDIChild::eventFilter(QObject* watched, QEvent* e)
{
    // Esc in the edit bar gives back what the cell holds.
    if ((watched == editEntry || watched == editRef) && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        editEntry->setModified(false);
        SyncEditBar();
        ss->setFocus();
        return true;
    }
    if (ss && watched == ss->viewport() && e->type() == QEvent::MouseButtonRelease)
        ss_MouseUp(static_cast<QMouseEvent*>(e)->button());
    return QWidget::eventFilter(watched, e);
}

void frmMDIChild::EndEntry()
{
    for (int i = 0; i < PageCount(); ++i)
        Page(i).EndEntry();
    if (editEntry && editEntry->isModified())
        commitEditBar();
}

QString frmMDIChild::BookName() const { return QFileInfo(windowTitle()).fileName(); }

void frmMDIChild::ShowFirst()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        if (sub->isMinimized())
            sub->showNormal();
        frame_.mdi->setActiveSubWindow(sub);
    }
    if (frame_.isMinimized())
        frame_.showNormal();
    frame_.raise();
}

void frmMDIChild::closeEvent(QCloseEvent* e)
{
    // An entry still being typed is part of the workbook's changes.
    EndEntry();
    if (!Modified()) {
        e->accept();
        return;
    }
    // The window closes with its changes written, or when the user chose not to save them; any
    // other end of the questions keeps it open with its changes (a Save As cancelled, refused or
    // failed, and a workbook saved as CSV without its other sheets). The question stands over the
    // workbook it asks about, named in its title: the frame may be closing several.
    ShowFirst();
    const int answer = Dialogs().questionYesNoCancel(this, BookName(), "Save changes before closing?");
    if (answer == -1 || (answer == 1 && (frame_.SaveSheetAs(this) != MainFrame::kSaved || Modified()))) {
        e->ignore();
        return;
    }
    e->accept();
}

// ---------------------------------------------------------------------------------------------
// The edit bar

void frmMDIChild::buildEditBar()
{
    EditBar = new QWidget(this);
    EditBar->setObjectName("EditBar");
    auto* row = new QHBoxLayout(EditBar);
    row->setContentsMargins(2, 2, 2, 2);
    editRef = new QLineEdit(EditBar);
    editRef->setObjectName("editRef");
    editRef->setToolTip("Cell reference");
    editRef->setFixedWidth(editRef->fontMetrics().horizontalAdvance("XXXX99999") + 12);
    editEntry = new QLineEdit(EditBar);
    editEntry->setObjectName("editEntry");
    editEntry->setToolTip("Contents of the active cell");
    sheet::HoldToCellLimit(editEntry);
    row->addWidget(editRef);
    row->addWidget(editEntry, 1);
    // The keyboard starts in the sheet: the bar takes it only when clicked.
    editRef->setFocusPolicy(Qt::ClickFocus);
    editEntry->setFocusPolicy(Qt::ClickFocus);
    editEntry->installEventFilter(this);
    editRef->installEventFilter(this);
    connect(editEntry, &QLineEdit::returnPressed, this, [this] { commitEditBar(); });
    connect(editRef, &QLineEdit::returnPressed, this, [this] { goToEditBarRef(); });
}

void frmMDIChild::ShowEditBar(bool show)
{
    editBarShown_ = show;
    EditBar->setVisible(show);
}

bool frmMDIChild::EditBarShown() const { return editBarShown_; }

void frmMDIChild::SyncEditBar()
{
    if (!editEntry || !tabs || tabs->count() == 0)
        return;
    const sheet::Worksheet& ws = sheet();
    editEntry->setReadOnly(ws.Protected);
    editRef->setText(QString::fromStdString(sheet::RefText(ws.ActiveRow(), ws.ActiveCol())));
    if (!editEntry->hasFocus() || !editEntry->isModified()) {
        editEntry->setText(model().data(model().index(ws.ActiveRow() - 1, ws.ActiveCol() - 1), Qt::EditRole).toString());
        editEntry->setModified(false);
    }
}

void frmMDIChild::commitEditBar()
{
    sheet::Worksheet& ws = sheet();
    if (ws.Protected) {
        ShowMessage(MainFrame::kProtectedText, this);
        editEntry->setModified(false);
        SyncEditBar();
        return;
    }
    const QModelIndex at = model().index(ws.ActiveRow() - 1, ws.ActiveCol() - 1);
    editEntry->setModified(false);
    model().setData(at, editEntry->text(), Qt::EditRole);
    SyncEditBar();
    ss->setFocus();
}

void frmMDIChild::goToEditBarRef()
{
    const std::optional<sheet::Range> r = sheetwin::ParsePlace(editRef->text());
    if (!r) {
        ShowMessage("Reference is not valid.", this);
        SyncEditBar();
        return;
    }
    sheet::Worksheet& ws = sheet();
    const bool wasModified = ws.Modified;
    ws.SetActiveCell(r->r1, r->c1);
    ws.SetSelection(*r);
    ws.Modified = wasModified;
    ShowSelection();
    ss->scrollTo(model().index(r->r1 - 1, r->c1 - 1));
    SyncEditBar();
    ss->setFocus();
}

} // namespace kel
