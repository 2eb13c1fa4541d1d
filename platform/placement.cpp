#include "platform/placement.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace kel {

QPoint HeldInside(const QRect& area, const QPoint& at, const QSize& size)
{
    const int x = std::max(area.left(), std::min(at.x(), area.left() + area.width() - size.width()));
    const int y = std::max(area.top(), std::min(at.y(), area.top() + area.height() - size.height()));
    return {x, y};
}

QRect FrameInside(const QRect& area, const QRect& frame, const QSize& minimum)
{
    const QSize size(std::max(minimum.width(), std::min(frame.width(), area.width())),
                     std::max(minimum.height(), std::min(frame.height(), area.height())));
    return {HeldInside(area, frame.topLeft(), size), size};
}

namespace {

bool Placed(const QWidget* w)
{
    if (!w->isWindow() || w->isMaximized() || w->isFullScreen())
        return false;
    switch (w->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::Desktop:
    case Qt::SubWindow:
        return false;
    default:
        return true;
    }
}

QScreen* ScreenOf(const QWidget* w)
{
    if (QScreen* s = QGuiApplication::screenAt(w->frameGeometry().center()))
        return s;
    return w->screen() ? w->screen() : QGuiApplication::primaryScreen();
}

class PlacementFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The show event reaches a window after its layout has given it its size and before it is
        // mapped, so the window appears where it is put here.
        if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
            auto* window = static_cast<QWidget*>(watched);
            KeepInsideScreen(window);
            // A window manager's title bar and borders are known only once it has framed the
            // window: look again then.
            QTimer::singleShot(150, window, [w = QPointer<QWidget>(window)] {
                if (w && w->isVisible()) {
                    KeepInsideScreen(w);
                    FillScreenIfUnframed(w);
                }
            });
        }
        return false;
    }
};

} // namespace

void KeepInsideScreen(QWidget* window)
{
    if (!window || !Placed(window))
        return;
    QScreen* screen = ScreenOf(window);
    if (!screen)
        return;
    const QRect frame = window->frameGeometry();
    // The title bar and borders a window manager adds (none without one, and none known before a
    // window is first mapped).
    const QSize margins = frame.size() - window->size();
    const QSize minimum = window->minimumSizeHint().expandedTo(window->minimumSize()).boundedTo(window->maximumSize());
    const QRect inside = FrameInside(screen->availableGeometry(), frame, minimum + margins);
    if (inside.size() != frame.size())
        window->resize(inside.size() - margins);
    if (inside.topLeft() != frame.topLeft())
        window->move(inside.topLeft());
}

void FillScreenIfUnframed(QWidget* window)
{
    // Maximising is the window manager's work; without one (no frame around the window) a window
    // that asked to open maximised is given the screen's available area itself.
    if (!window || !window->isWindow() || !window->isMaximized() || window->frameGeometry().size() != window->size())
        return;
    if (QScreen* screen = ScreenOf(window); screen && window->geometry() != screen->availableGeometry())
        window->setGeometry(screen->availableGeometry());
}

void InstallWindowPlacement(QCoreApplication& app)
{
    app.installEventFilter(new PlacementFilter(&app));
}

} // namespace kel
