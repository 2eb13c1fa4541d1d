#include "platform/placement.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QScreen>
#include <QApplication>
#include <QVariant>
#include <QWidget>
#include <QWindow>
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

// The size a window had when it was last shown, kept on the window: a window still of that size
// when it is first exposed is one no window manager has resized.
constexpr const char* kShownSize = "kelvaneShownSize";
// Set on a shown window's window-system window until its first exposure.
constexpr const char* kAwaitingExposure = "kelvaneAwaitingExposure";

// The widget a window of the window system stands for (a top-level widget's own window).
QWidget* WidgetOf(QObject* window)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowHandle() == window)
            return w;
    return nullptr;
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
            window->setProperty(kShownSize, window->size());
            if (QWindow* handle = window->windowHandle())
                handle->setProperty(kAwaitingExposure, true);
        } else if (event->type() == QEvent::Expose && watched->property(kAwaitingExposure).toBool() &&
                   static_cast<QWindow*>(watched)->isExposed()) {
            // A window manager frames, places and maximises a window before it maps it, so the
            // first exposure shows what it has done; no timer can tell that from a busy one.
            watched->setProperty(kAwaitingExposure, false);
            if (QWidget* w = WidgetOf(watched)) {
                QTimer::singleShot(0, w, [w = QPointer<QWidget>(w)] {
                    if (w && w->isVisible()) {
                        KeepInsideScreen(w);
                        FillScreenIfUnframed(w);
                        KeepTitleBarOnScreen(w);
                    }
                });
            }
        } else if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && watched->isWidgetType() &&
                   static_cast<QWidget*>(watched)->isWindow() && static_cast<QWidget*>(watched)->isVisible()) {
            // Whoever moved or resized it, a framed window keeps its title bar where it can be taken.
            auto* window = static_cast<QWidget*>(watched);
            QTimer::singleShot(0, window, [w = QPointer<QWidget>(window)] {
                if (w && w->isVisible())
                    KeepTitleBarOnScreen(w);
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

bool FillsScreenItself(bool maximized, const QSize& frame, const QSize& client, const QSize& shown)
{
    // Maximising is the window manager's work; without one (no frame around the window, and the
    // window still of the size it was shown with) nobody else will. A window a window manager has
    // resized is its to place, even while its frame is not yet known here.
    return maximized && frame == client && client == shown;
}

void FillScreenIfUnframed(QWidget* window)
{
    if (!window || !window->isWindow())
        return;
    const QVariant shown = window->property(kShownSize);
    if (!FillsScreenItself(window->isMaximized(), window->frameGeometry().size(), window->size(),
                           shown.isValid() ? shown.toSize() : window->size()))
        return;
    if (QScreen* screen = ScreenOf(window); screen && window->geometry() != screen->availableGeometry())
        window->setGeometry(screen->availableGeometry());
}

QRect TitleBarOnScreen(const QRect& area, const QRect& frame, const QRect& client)
{
    if (frame.top() >= area.top() || frame == client)
        return client;
    const int bottom = frame.bottom() - client.bottom(); // lower border
    const int shift = area.top() - frame.top();
    QRect placed = client.translated(0, shift);
    // Moved down, a window as tall as the area keeps its bottom border inside it too.
    if (placed.bottom() + bottom > area.bottom())
        placed.setBottom(std::max(placed.top(), area.bottom() - bottom));
    return placed;
}

void KeepTitleBarOnScreen(QWidget* window)
{
    if (!window || !window->isWindow() || window->isFullScreen())
        return;
    switch (window->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::Desktop:
    case Qt::SubWindow:
        return;
    default:
        break;
    }
    QScreen* screen = ScreenOf(window);
    if (!screen)
        return;
    const QRect client = window->geometry();
    const QRect placed = TitleBarOnScreen(screen->availableGeometry(), window->frameGeometry(), client);
    if (placed != client)
        window->setGeometry(placed);
}

void InstallWindowPlacement(QCoreApplication& app)
{
    app.installEventFilter(new PlacementFilter(&app));
}

} // namespace kel
