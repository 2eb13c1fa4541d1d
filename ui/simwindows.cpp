#include "ui/simwindows.h"

#include <optional>

#include <QEventLoopLocker>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include "state/entries.h"
#include "ui/helpers.h"
#include "state/programstate.h"

namespace kel {

void ShowSimWindow(QWidget* startWindow)
{
    ProgramState& st = State();
    const bool modal = st.IndexGenRun || st.AutoSimAfter;
    // A modal run belongs to a command that goes on once the statistics window closes, and the
    // start window, hidden meanwhile, comes back only then: that close is not the last window of
    // the program closing, so the program must not end on it.
    std::optional<QEventLoopLocker> goingOn;
    if (modal)
        goingOn.emplace();
    if (startWindow)
        startWindow->hide();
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

namespace {

// Centres `form` (its frame) over `area`; a maximised window stays as it is.
void CenterOver(QWidget* form, const QRect& area)
{
    const QRect frame = form->frameGeometry();
    const Point p = CenterFormPos(area.left(), area.top(), area.width(), area.height(), frame.width(),
                                  frame.height(), {form->x(), form->y()}, form->isMaximized());
    form->move(p.x, p.y);
}

} // namespace

void CenterForm(QWidget* form)
{
    QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (screen)
        CenterOver(form, screen->availableGeometry());
}

void CenterOnOwner(QWidget* form, const QWidget* owner)
{
    const QWidget* window = owner ? owner->window() : nullptr;
    if (!window || !window->isVisible() || window == form)
        CenterForm(form);
    else
        CenterOver(form, window->frameGeometry());
}

} // namespace kel
