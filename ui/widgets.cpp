#include "ui/widgets.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFont>
#include <QLabel>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/browser.h"
#include "state/entries.h"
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

QPoint FormOffsetPixels(const ProgramState& st)
{
    return QPoint(st.FormOffset, st.FormOffset) / std::max<int>(1, st.TwipsPerPixel);
}

bool AssistantAvailable(const ProgramState& st) { return st.NoAgent == 0 && bool(Entries().AssistantSay); }

QWidget* ConfiguratorStartPage(QWidget* parent, const QString& pageName, const QString& title,
                               const QString& titleName, QStyle::StandardPixmap picture,
                               const QString (&captions)[3], const ProgramState& st,
                               const std::function<void(int index)>& clicked)
{
    auto* w = new QWidget(parent);
    w->setObjectName(pageName);
    auto* v = new QVBoxLayout(w);
    auto* bar = TitleBar(title, titleName, w, 1.6, 10);
    bar->setAlignment(Qt::AlignCenter);
    v->addWidget(bar);
    auto* image = new QLabel(w);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(QApplication::style()->standardIcon(picture).pixmap(64, 64));
    image->setAlignment(Qt::AlignCenter);
    v->addWidget(image);
    auto* row = new QHBoxLayout;
    const int indexes[] = {0, 2, 3};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(captions[i], w);
        b->setObjectName(QStringLiteral("cmdDo(%1)").arg(indexes[i]));
        b->setAutoDefault(false);
        b->setMinimumHeight(48);
        row->addWidget(b);
        QObject::connect(b, &QPushButton::clicked, w, [clicked, index = indexes[i]] { clicked(index); });
        if (indexes[i] == 3 && !AssistantAvailable(st)) {
            b->setEnabled(false);
            b->setToolTip(QStringLiteral("The assistant is not available."));
        }
    }
    v->addLayout(row);
    v->addStretch();
    return w;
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

int ExecMaximized(QDialog& dialog)
{
    dialog.setWindowState((dialog.windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    // Without a window manager nothing gives the new window the keyboard: ask for it once shown.
    QTimer::singleShot(0, &dialog, [&dialog] {
        dialog.raise();
        dialog.activateWindow();
    });
    return dialog.exec();
}

} // namespace kel
