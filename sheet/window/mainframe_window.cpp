// The spreadsheet window's Window menu: a new worksheet window, the arrangements of the
// worksheet windows and the list of the open workbooks, the one on view checked.
#include <QAction>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTableView>
#include <algorithm>
#include <string>

#include "sheet/window/frmmdichild.h"
#include "sheet/window/mainframe.h"

namespace kel {

bool MainFrame::WindowMenuCommand(const std::string& name)
{
    if (name == "mnuWindowNew")
        NewSheetWindow();
    else if (name == "mnuWindowCascade")
        mdi->cascadeSubWindows();
    else if (name == "mnuWindowTile")
        mdi->tileSubWindows();
    else if (name == "mnuWindowArrangeIcons")
        ArrangeIcons();
    else
        return false;
    return true;
}

void MainFrame::ArrangeIcons()
{
    const QRect area = mdi->viewport()->rect();
    int x = 0, bottom = area.bottom() + 1;
    int rowHeight = 0;
    for (QMdiSubWindow* sub : mdi->subWindowList()) {
        if (!sub->isMinimized() || !sub->isVisible())
            continue;
        const QSize size = sub->size();
        if (x > 0 && x + size.width() > area.width()) {
            x = 0;
            bottom -= rowHeight;
            rowHeight = 0;
        }
        sub->move(x, bottom - size.height());
        sub->raise(); // in sight over an open window that reaches the bottom
        x += size.width();
        rowHeight = std::max(rowHeight, size.height());
    }
}

QMdiSubWindow* MainFrame::WindowOfFile(const QString& path, const frmMDIChild* except) const
{
    // The same file by any spelling of its path: through links and "..", in its real case.
    auto same = [](const QFileInfo& a, const QFileInfo& b) {
        const QString ca = a.canonicalFilePath(), cb = b.canonicalFilePath();
        return !ca.isEmpty() && !cb.isEmpty() ? ca == cb : a.absoluteFilePath() == b.absoluteFilePath();
    };
    const QFileInfo wanted(path);
    for (QMdiSubWindow* sub : mdi->subWindowList()) {
        auto* c = qobject_cast<frmMDIChild*>(sub->widget());
        // A workbook never saved ("F1Book...") has no file.
        if (!c || c == except || c->sheet().TableName.rfind("F1Book", 0) == 0 ||
            !same(QFileInfo(QString::fromStdString(c->sheet().TableName)), wanted))
            continue;
        return sub;
    }
    return nullptr;
}

bool MainFrame::BringFileForward(const QString& path)
{
    QMdiSubWindow* sub = WindowOfFile(path);
    if (!sub)
        return false;
    if (sub->isMinimized())
        sub->showMaximized();
    mdi->setActiveSubWindow(sub);
    if (auto* c = qobject_cast<frmMDIChild*>(sub->widget()))
        c->ss->setFocus();
    return true;
}

void MainFrame::WindowMenuOpening()
{
    auto* menu = menuBar()->findChild<QMenu*>("mnuWindow");
    if (!menu)
        return;
    for (QAction* a : menu->actions())
        if (a->objectName().startsWith("mnuWindowList"))
            delete a;
    const QList<QMdiSubWindow*> open = mdi->subWindowList();
    if (open.isEmpty())
        return;
    menu->addSeparator()->setObjectName("mnuWindowListSep");
    QMdiSubWindow* current = mdi->currentSubWindow();
    for (int i = 0; i < open.size(); ++i) {
        QPointer<QMdiSubWindow> sub = open[i];
        const QString caption = sub->widget() ? sub->widget()->windowTitle() : sub->windowTitle();
        // The first nine have a number to choose them by.
        QAction* a = menu->addAction(i < 9 ? QString("&%1 %2").arg(i + 1).arg(caption) : caption);
        a->setObjectName(QString("mnuWindowList%1").arg(i + 1));
        a->setCheckable(true);
        a->setChecked(sub == current);
        connect(a, &QAction::triggered, this, [this, sub] {
            if (sub) {
                mdi->setActiveSubWindow(sub);
                if (frmMDIChild* c = ActiveChild())
                    c->ss->setFocus();
            }
        });
    }
}

} // namespace kel
