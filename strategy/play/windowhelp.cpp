/*
 * Tries the playing help page under the program folder and turns a failed opening into a message
 * naming the path tried.
 */
#include "strategy/play/windowhelp.h"

#include <QApplication>
#include <QDir>

#include "platform/browser.h"
#include "state/programstate.h"
#include "ui/messages.h"

namespace kel {

void ShowPlayingHelp(QWidget* owner, ProgramState& st)
{
    const QString file = QDir(QString::fromStdString(st.AppFolder.string())).filePath(QStringLiteral("help/playing.html"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool opened = OpenHelpFile(file);
    // Restored before any message is shown, since the override covers the whole application and
    // would leave the wait cursor over it.
    QApplication::restoreOverrideCursor();
    if (!opened)
        ShowMessage("The help page " + file.toStdString() + " could not be opened.", owner);
}

} // namespace kel
