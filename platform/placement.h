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

// Whether a window (asked to open maximised or not, of frame and client size `frame` and `client`,
// shown at size `shown`) must take its screen's available area itself: asked to, and neither
// framed nor resized by a window manager since it was shown.
bool FillsScreenItself(bool maximized, const QSize& frame, const QSize& client, const QSize& shown);

// A window asked to open maximised where no window manager framed it (so none maximised it: it
// has no frame and still the size it was shown with) takes the available area of its screen.
void FillScreenIfUnframed(QWidget* window);

// Where a window of client area `client` and frame `frame` (title bar and borders included) stands
// with its frame's top inside `area`: moved down only as far as it must, and cut at the area's
// bottom where it is too tall for that. An unframed window stays as it is.
QRect TitleBarOnScreen(const QRect& area, const QRect& frame, const QRect& client);

// Moves a framed top-level window whose title bar lies above the available area of its screen
// (where it cannot be taken to move or close the window) back inside; maximised windows too.
void KeepTitleBarOnScreen(QWidget* window);

// Applies KeepInsideScreen to every window `app` shows from now on, and once the window is first
// exposed (when a window manager has framed, placed and maximised it) KeepInsideScreen,
// FillScreenIfUnframed and KeepTitleBarOnScreen; KeepTitleBarOnScreen again whenever a window
// moves or changes size (an event filter on the application, parented to it).
void InstallWindowPlacement(QCoreApplication& app);

} // namespace kel
