#pragma once
// Ends a spreadsheet window test: every open workbook, with whatever was being typed in it, is
// marked unchanged, so closing asks nothing, and the window is closed and deleted.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "sheet/window/frmmdichild.h"
#include "sheet/window/mainframe.h"

namespace kel::test {

inline void CloseSheetWindow()
{
    MainFrame* f = MainFrame::Instance();
    if (!f)
        return;
    for (QMdiSubWindow* s : f->mdi->subWindowList())
        if (auto* c = qobject_cast<frmMDIChild*>(s->widget())) {
            c->EndEntry();
            c->SetModified(false);
        }
    f->close();
    QApplication::processEvents();
    delete MainFrame::Instance();
}

} // namespace kel::test
