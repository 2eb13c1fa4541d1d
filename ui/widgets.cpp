#include "ui/widgets.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QLabel>
#include <QPushButton>

#include "platform/browser.h"
#include "state/programstate.h"
#include "ui/messages.h"

namespace kel {

QLabel* TitleBar(const QString& text, const QString& objectName, QWidget* parent, double scale, int margin)
{
    auto* bar = new QLabel(text, parent);
    bar->setObjectName(objectName);
    bar->setTextFormat(Qt::PlainText);
    QFont f = bar->font();
    f.setPointSizeF(f.pointSizeF() * scale);
    f.setBold(true);
    bar->setFont(f);
    bar->setMargin(margin);
    return bar;
}

void ColourBalloonButton(QPushButton* button, const ProgramState& st)
{
    const bool off = st.UserSettings.GetFlag(165) != 0;
    button->setStyleSheet(off ? QStringLiteral("QPushButton{background:rgb(192,192,192);color:#ffffff;padding:3px 10px;}")
                              : QStringLiteral("QPushButton{background:#0000ff;color:#00ffff;padding:3px 10px;}"));
}

void ShowHelpPage(QWidget* owner, const ProgramState& st, const char* page)
{
    const QString file = QDir(QString::fromStdString(st.AppFolder.string())).filePath(QStringLiteral("help/") + QString::fromUtf8(page));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool opened = OpenHelpFile(file);
    QApplication::restoreOverrideCursor();
    if (!opened)
        ShowMessage("The help page " + file.toStdString() + " could not be opened.", owner);
}

void OpenUrl(const std::string& address, QWidget* owner)
{
    if (!OpenWebPage(QString::fromStdString(address)))
        ShowMessage("Web Page not Opened", owner);
}

Status ToggleBalloonHelp(ProgramState& st)
{
    UserSettingsRecord& us = st.UserSettings;
    us.SetFlag(165, us.GetFlag(165) ? 0 : -1);
    return st.SaveSettings();
}

} // namespace kel
