#include "shuffle/windowhelp.h"

#include <QApplication>
#include <QDir>
#include <QLabel>

#include "platform/browser.h"
#include "state/programstate.h"
#include "ui/messages.h"

namespace kel {

void ShowShuffleHelp(QWidget* owner, ProgramState& st)
{
    const QString file = QDir(QString::fromStdString(st.AppFolder.string())).filePath(QStringLiteral("help/shuffle.html"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool opened = OpenHelpFile(file);
    QApplication::restoreOverrideCursor();
    if (!opened)
        ShowMessage("The help page " + file.toStdString() + " could not be opened.", owner);
}

QLabel* ShuffleTitleBar(const QString& text, const QString& objectName, QWidget* parent)
{
    auto* bar = new QLabel(text, parent);
    bar->setObjectName(objectName);
    bar->setTextFormat(Qt::PlainText);
    QFont f = bar->font();
    f.setPointSizeF(f.pointSizeF() * 1.2);
    f.setBold(true);
    bar->setFont(f);
    bar->setMargin(6);
    return bar;
}

} // namespace kel
