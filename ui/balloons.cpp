#include "ui/balloons.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

#include "state/programstate.h"
#include "ui/balloontexts.h"

namespace kel {

BalloonHelp::BalloonHelp(ProgramState& st, std::function<std::string(int)> statsTableHelp, QObject* parent)
    : QObject(parent), st_(st), statsTableHelp_(std::move(statsTableHelp))
{
}

std::string BalloonHelp::TextFor(const QWidget* widget) const
{
    if (!widget || st_.UserSettings.GetFlag(165) != 0)
        return {};
    const QWidget* window = widget->window();
    const BalloonGroup group = BalloonGroupOf(window->objectName().toStdString());
    // The start window's balloons stay silent while a dialog it opened has taken its handle away,
    // until its next activation stores the handle again.
    if (group == BalloonGroup::None || (group == BalloonGroup::Setup && st_.SetupHwnd == 0))
        return {};
    BalloonContext ctx;
    ctx.wizardOn = st_.WizardOn != 0;
    ctx.appTitle = st_.AppTitle;
    ctx.statsTableType = st_.UserSettings.StatsTableType();
    ctx.statsTableHelp = statsTableHelp_;
    for (const QWidget* w = widget; w && w != window; w = w->parentWidget())
        if (auto text = BalloonText(group, BalloonKeyOf(w->objectName().toStdString()), ctx))
            return *text;
    return {};
}

bool BalloonHelp::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
        return false;
    // A disabled control's own tip says why it is disabled: it is not covered by the balloon.
    if (auto* w = static_cast<QWidget*>(watched); !w->isEnabled() && !w->toolTip().isEmpty())
        return false;
    const std::string text = TextFor(static_cast<QWidget*>(watched));
    if (text.empty())
        return false;
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), QString::fromStdString(text),
                       static_cast<QWidget*>(watched));
    return true;
}

namespace {

BalloonHelp*& Installed()
{
    static BalloonHelp* filter = nullptr;
    return filter;
}

} // namespace

const BalloonHelp* InstalledBalloonHelp()
{
    return Installed();
}

void InstallBalloonHelp(ProgramState& st, std::function<std::string(int)> statsTableHelp)
{
    BalloonHelp*& filter = Installed();
    if (filter || !qApp)
        return;
    filter = new BalloonHelp(st, std::move(statsTableHelp), qApp);
    qApp->installEventFilter(filter);
}

} // namespace kel
