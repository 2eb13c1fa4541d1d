#pragma once
// Opening web pages in the user's browser and help pages shipped with the program.
#include <QString>
#include <QUrl>
#include <functional>

namespace kel {

// The address as a web URL: an address without a scheme is taken as http. Only http and https
// are accepted; anything else gives an invalid URL.
QUrl WebUrl(const QString& address);

// Opens a web page in the default browser; false when the address is not a web address or no
// browser could be started.
bool OpenWebPage(const QString& address);

// Opens a local file (a report, a document) with the desktop's default application for its kind;
// false when the file is missing or nothing could open it.
bool OpenLocalFile(const QString& path);

// Opens a help page (a local HTML file) in the default browser, or, when the desktop cannot open
// it, in the program's own help window; false only when the file is missing. The desktop's opener
// runs on its own: when it is missing or ends in failure (no browser behind it), the help window
// shows the page as soon as that is known. The wait cursor shows while the opener works (until it
// ends, the program gives way to another window, or a few seconds have passed).
bool OpenHelpFile(const QString& path);

// Replaces the desktop's opening of help pages (a test sees which page a command opens, or, with
// an opener that answers false, plays a desktop that cannot open one); only existing files reach
// it. An empty function gives the desktop back.
void SetHelpOpener(std::function<bool(const QString& path)> opener);

// The program the desktop opens help pages with (a name looked up on the PATH, or a full path),
// given the page as its one argument and judged by its exit code; an empty name gives "xdg-open"
// back. For a test that plays an opener without a browser behind it.
void SetHelpOpenerProgram(const QString& program);

} // namespace kel
