#include "sheet/window/frmmdichild.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QTableView>
#include <QVBoxLayout>
#include <stdexcept>

#include "platform/dialogs.h"
#include "sheet/sheetstate.h"
#include "sheet/window/drawlayer.h"
#include "sheet/window/mainframe.h"
#include "sheet/window/sheetmodel.h"

namespace kel {

frmMDIChild::frmMDIChild(MainFrame& frame, QWidget* parent) : QWidget(parent), frame_(frame)
{
    setObjectName("frmMDIChild");
    sheet::SheetState& shared = sheet::SheetShared();
    if (shared.SheetCounter == INT16_MAX)
        throw std::runtime_error("too many worksheets");
    ++shared.SheetCounter;
    const QString caption = "F1Book" + QString::number(shared.SheetCounter);
    setWindowTitle(caption);
    ws_.TableName = caption.toStdString();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ss = new QTableView(this);
    ss->setObjectName("ss");
    model_ = std::make_unique<sheet::SheetModel>(ws_);
    ss->setModel(model_.get());
    ss->horizontalHeader()->setDefaultSectionSize(72);
    ss->verticalHeader()->setDefaultSectionSize(20);
    ss->setSelectionMode(QAbstractItemView::ContiguousSelection);
    layout->addWidget(ss);
    ss->viewport()->installEventFilter(this);
    // Made after the filter above, the layer sees the mouse first.
    draw = new DrawLayer(ss, ws_);
    connect(ss->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { ss_SelChange(); });
    connect(ss->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { ss_SelChange(); });
    ss->setCurrentIndex(model_->index(0, 0));
    ws_.Modified = false;
}

frmMDIChild::~frmMDIChild() = default;

void frmMDIChild::Refresh()
{
    model_->Refresh();
    ss->setRowHidden(0, false);
}

void frmMDIChild::ShowSelection()
{
    showing_ = true;
    const sheet::Range r = ws_.Selection();
    const QModelIndex a = model_->index(r.r1 - 1, r.c1 - 1), b = model_->index(r.r2 - 1, r.c2 - 1);
    ss->selectionModel()->setCurrentIndex(model_->index(ws_.ActiveRow() - 1, ws_.ActiveCol() - 1),
                                          QItemSelectionModel::NoUpdate);
    ss->selectionModel()->select(QItemSelection(a, b), QItemSelectionModel::ClearAndSelect);
    showing_ = false;
}

void frmMDIChild::ss_SelChange()
{
    sheet::SheetState& shared = sheet::SheetShared();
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
            const bool wasModified = ws_.Modified;
            if (cur.isValid())
                ws_.SetActiveCell(cur.row() + 1, cur.column() + 1);
            ws_.SetSelection(r1 + 1, c1 + 1, r2 + 1, c2 + 1);
            ws_.Modified = wasModified;
        } else if (cur.isValid()) {
            const bool wasModified = ws_.Modified;
            ws_.SetActiveCell(cur.row() + 1, cur.column() + 1);
            ws_.Modified = wasModified;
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
    if (watched == ss->viewport() && e->type() == QEvent::MouseButtonRelease)
        ss_MouseUp(static_cast<QMouseEvent*>(e)->button());
    return QWidget::eventFilter(watched, e);
}

void frmMDIChild::closeEvent(QCloseEvent* e)
{
    if (!ws_.Modified) {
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
