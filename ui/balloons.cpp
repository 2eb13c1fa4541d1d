#include "ui/balloons.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

#include "state/programstate.h"
#include "ui/balloontexts.h"

namespace kel {

BalloonHelp::BalloonHelp(ProgramState& st, QObject* parent) : QObject(parent), st_(st) {}

std::string BalloonHelp::TextFor(const QWidget* widget) const
{
    if (!widget || st_.UserSettings.GetFlag(165) != 0)
        return {};
    const QWidget* window = widget->window();
    const BalloonGroup group = BalloonGroupOf(window->objectName().toStdString());
    if (group == BalloonGroup::None)
        return {};
    BalloonContext ctx;
    ctx.wizardOn = st_.WizardOn != 0;
    ctx.appTitle = st_.AppTitle;
    ctx.statsTableType = st_.UserSettings.StatsTableType();
    for (const QWidget* w = widget; w && w != window; w = w->parentWidget())
        if (auto text = BalloonText(group, BalloonKeyOf(w->objectName().toStdString()), ctx))
            return *text;
    return {};
}

bool BalloonHelp::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
        return false;
    const std::string text = TextFor(static_cast<QWidget*>(watched));
    if (text.empty())
        return false;
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), QString::fromStdString(text),
                       static_cast<QWidget*>(watched));
    return true;
}

void InstallBalloonHelp(ProgramState& st)
{
    static BalloonHelp* filter = nullptr;
    if (filter || !qApp)
        return;
    filter = new BalloonHelp(st, qApp);
    qApp->installEventFilter(filter);
}

} // namespace kel
