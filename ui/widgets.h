#pragma once
// Small pieces that many windows share: the large section title bars and the balloon-help button.
#include <QPoint>
#include <QRect>
#include <QString>
#include <string>
#include <QStyle>
#include <functional>

class QDialog;
class QLabel;
class QPushButton;
class QWidget;

namespace kel {

struct ProgramState;
class Status;

// A section title bar: large bold plain text (the captions start with five blanks). `scale` is the
// font size against the window's own.
QLabel* TitleBar(const QString& text, const QString& objectName, QWidget* parent, double scale = 1.35,
                 int margin = 10);

// Blue with a cyan text while balloons are on, grey with white text while they are off.
void ColourBalloonButton(QPushButton* button, const ProgramState& st);

// Opens a help page of the program folder's help/ (e.g. "shuffle.html"), with the hourglass while it
// opens; a page that can't be opened is reported.
void ShowHelpPage(QWidget* owner, const ProgramState& st, const char* page);

// Opens a web address (http or https; a host and path without a scheme is taken as http) in the
// default browser for `owner`; "Web Page not Opened" when it is no web address or no browser
// could be started. The address is never handed to a command line.
void OpenUrl(const std::string& address, QWidget* owner);
// Whether the animated assistant can be called: not switched off, and part of the program.
bool AssistantAvailable(const ProgramState& st);
// How far down and across from its owner a window opened over it stands: the program's form
// offset (kept in twips) in pixels.
QPoint FormOffsetPixels(const ProgramState& st);

// The start page of a strategy configurator: the title panel `titleName` over a picture and three
// large buttons cmdDo(0) (new), cmdDo(2) (open) and cmdDo(3) (the assistant) with `captions` in
// that order; `clicked` gets the button's index. The assistant's button is disabled, with a tooltip
// saying why, while the assistant is not available.
QWidget* ConfiguratorStartPage(QWidget* parent, const QString& pageName, const QString& title,
                               const QString& titleName, QStyle::StandardPixmap picture,
                               const QString (&captions)[3], const ProgramState& st,
                               const std::function<void(int index)>& clicked);

// Shows `dialog` maximized and modal in front of its owner, active, and returns its result. The
// maximized state is set before the window is shown: a window already on screen when exec() runs
// is not made modal, so the modal window beneath would keep the input and stay in front.
int ExecMaximized(QDialog& dialog);

// How much of the controls of `page` a window standing at `spot` (screen coordinates) would hide,
// in square pixels: frames, buttons, boxes and lists by their whole area, a tree by the rows it
// shows (its empty part below them by a sixteenth of its area).
long CoveredControls(QWidget* page, const QRect& spot);

// Switches balloon help on or off (option flag 165 set means off) and saves the settings.
Status ToggleBalloonHelp(ProgramState& st);

} // namespace kel
