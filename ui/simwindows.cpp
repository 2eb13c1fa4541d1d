#include "ui/simwindows.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "state/entries.h"
#include "ui/helpers.h"
#include "state/programstate.h"

namespace kel {

void ShowSimWindow(QWidget* startWindow)
{
    ProgramState& st = State();
    if (startWindow)
        startWindow->hide();
    const bool modal = st.IndexGenRun || st.AutoSimAfter;
    if (Entries().frmsimout)
        Entries().frmsimout(modal);
    if (modal && startWindow)
        startWindow->show();
}

void ShowIndexWindow()
{
    ProgramState& st = State();
    st.SkipSimActivate = -1;
    if (Entries().frmInd)
        Entries().frmInd();
    st.SkipSimActivate = 0;
}

void CenterForm(QWidget* form)
{
    QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = form->frameGeometry();
    const Point p = CenterFormPos(area.left(), area.top(), area.width(), area.height(), frame.width(),
                                  frame.height(), {form->x(), form->y()}, form->isMaximized());
    form->move(p.x, p.y);
}

void CenterOnOwner(QWidget* form, const QWidget* owner)
{
    const QWidget* window = owner ? owner->window() : nullptr;
    if (!window || !window->isVisible() || window == form) {
        CenterForm(form);
        return;
    }
    const QRect area = window->frameGeometry();
    const QRect frame = form->frameGeometry();
    const Point p = CenterFormPos(area.left(), area.top(), area.width(), area.height(), frame.width(),
                                  frame.height(), {form->x(), form->y()}, form->isMaximized());
    form->move(p.x, p.y);
}

} // namespace kel
