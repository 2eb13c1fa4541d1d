#include "sheet/window/frmmdichild.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <stdexcept>

#include "platform/dialogs.h"
#include "sheet/sheetstate.h"
#include "sheet/window/drawlayer.h"
#include "sheet/window/mainframe.h"
#include "sheet/window/sheetmodel.h"

namespace kel {

namespace {
std::function<void(SheetPage&)> g_pageCreated;
}

// ---------------------------------------------------------------------------------------------
// One sheet

SheetPage::SheetPage(QWidget* parent) : QWidget(parent)
{
    setObjectName("SheetPage");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ss = new QTableView(this);
    ss->setObjectName("ss");
    model_ = std::make_unique<sheet::SheetModel>(ws);
    ss->setModel(model_.get());
    ss->setItemDelegate(new sheet::SheetCellDelegate(ws, ss));
    ss->horizontalHeader()->setDefaultSectionSize(72);
    ss->verticalHeader()->setDefaultSectionSize(20);
    ss->setSelectionMode(QAbstractItemView::ContiguousSelection);
    layout->addWidget(ss);
}

SheetPage::~SheetPage()
{
    // The view goes before the model it shows.
    delete ss;
    ss = nullptr;
}

void SheetPage::ApplyOptions()
{
    const sheet::Worksheet::Options& o = ws.ViewOptions;
    ss->setShowGrid(o.gridlines);
    ss->horizontalHeader()->setVisible(o.headings);
    ss->verticalHeader()->setVisible(o.headings);
    for (int r = 1; r <= sheet::kMaxRows; ++r)
        if (ss->isRowHidden(r - 1) != ws.RowHidden(r))
            ss->setRowHidden(r - 1, ws.RowHidden(r));
    for (int c = 1; c <= sheet::kMaxCols; ++c)
        if (ss->isColumnHidden(c - 1) != ws.ColHidden(c))
            ss->setColumnHidden(c - 1, ws.ColHidden(c));
    model_->Refresh();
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
        ShowSelection();
        frame_.SyncFontBoxes();
        frame_.SyncFormatBar();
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
    p.model().Refresh();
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
    if (ss && watched == ss->viewport() && e->type() == QEvent::MouseButtonRelease)
        ss_MouseUp(static_cast<QMouseEvent*>(e)->button());
    return QWidget::eventFilter(watched, e);
}

void frmMDIChild::closeEvent(QCloseEvent* e)
{
    if (!Modified()) {
        e->accept();
        return;
    }
    const int answer = Dialogs().questionYesNoCancel(this, "RaVavuvo", "Save changes before closing?");
    if (answer == 1 && frame_.SaveSheetAs(this) == 2) {
        e->ignore();
        return;
    }
    if (answer == -1) {
        e->ignore();
        return;
    }
    e->accept();
}

} // namespace kel
