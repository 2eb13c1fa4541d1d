#pragma once
// Where the program's windows open: every top-level window and dialog, the assistant's character
// among them, opens inside the available area of its screen, whether or not a window manager
// places it. One rule for all of them, applied when a window is shown.
#include <QPoint>
#include <QRect>
#include <QSize>

class QCoreApplication;
class QWidget;

namespace kel {

// The top-left corner at which a window of `size` asked for at `at` lies inside `area`: moved
// only as far as it must, and to the area's top-left corner when it is larger than the area.
QPoint HeldInside(const QRect& area, const QPoint& at, const QSize& size);

// The frame a window of frame `frame` (its title bar and borders included) takes inside `area`:
// shrunk to the area where it is larger (never below `minimum`, the smallest frame its layout
// allows), then moved only as far as it must.
QRect FrameInside(const QRect& area, const QRect& frame, const QSize& minimum);

// Moves, and where it is larger than the area shrinks, a top-level window so that its frame lies
// inside the available area of the screen it opens on. Maximised and full-screen windows, menus
// and tool tips are left alone.
void KeepInsideScreen(QWidget* window);

// A window asked to open maximised where no window manager framed it (so none maximised it) takes
// the available area of its screen.
void FillScreenIfUnframed(QWidget* window);

// Applies KeepInsideScreen (and, a moment after the window shows, FillScreenIfUnframed) to every
// window `app` shows from now on (an event filter on the
// application, parented to it).
void InstallWindowPlacement(QCoreApplication& app);

} // namespace kel
