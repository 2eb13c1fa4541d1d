/*
 * Builds widgets and runs small actions that windows share. The configurator start page is put
 * together from TitleBar and AssistantAvailable, and hands its clicks to the caller's function.
 * ColourBalloonButton and ToggleBalloonHelp meet only in option flag 165: toggling does not
 * repaint a button, so the caller must colour it afterwards. Help pages and web addresses that
 * fail to open end in a message over the owner.
 */
#include "ui/widgets.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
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
    // Plain text keeps the leading blanks of a caption and shows any markup characters as they
    // are.
    bar->setTextFormat(Qt::PlainText);
    QFont f = bar->font();
    // Works on the point size, so the inherited font must be sized in points: 10 points at scale
    // 1.35 become 13.5.
    f.setPointSizeF(f.pointSizeF() * scale);
    f.setBold(true);
    bar->setFont(f);
    bar->setMargin(margin);
    return bar;
}

QPoint FormOffsetPixels(const ProgramState& st)
{
    // The division rounds to the nearest pixel: 400 twips at 15 per pixel give 27. The lower limit
    // of 1 prevents a division by zero.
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
    // The index is part of the button's name and is what `clicked` receives; it is not the
    // position, so the third button reports 3.
    const int indexes[] = {0, 2, 3};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(captions[i], w);
        b->setObjectName(QStringLiteral("cmdDo(%1)").arg(indexes[i]));
        // In a dialog, an auto-default button could be pressed by the Enter key.
        b->setAutoDefault(false);
        b->setMinimumHeight(48);
        row->addWidget(b);
        // `clicked` is copied because the reference ends with this call. The page is the
        // connection's context, so the connection goes when the page is destroyed; whatever
        // `clicked` refers to must live as long as the page.
        QObject::connect(b, &QPushButton::clicked, w, [clicked, index = indexes[i]] { clicked(index); });
        // Asked once, while the page is built; a later change does not enable the button.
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
    // The style sheet wins over the palette, so ApplyTheme's button colour does not show on this
    // button.
    button->setStyleSheet(off ? QStringLiteral("QPushButton{background:rgb(192,192,192);color:#ffffff;padding:3px 10px;}")
                              : QStringLiteral("QPushButton{background:#0000ff;color:#00ffff;padding:3px 10px;}"));
}

void ShowHelpPage(QWidget* owner, const ProgramState& st, const char* page)
{
    const QString file = QDir(QString::fromStdString(st.AppFolder.string())).filePath(QStringLiteral("help/") + QString::fromUtf8(page));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool opened = OpenHelpFile(file);
    // Override cursors stack, so each one set must be restored; doing it before the message keeps
    // the hourglass off the message box.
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
    // The flag has already changed in memory, and stays changed if saving fails.
    return st.SaveSettings();
}

long CoveredControls(QWidget* page, const QRect& spot)
{
    auto area = [&spot](const QRect& r) {
        const QRect hidden = r.intersected(spot);
        return hidden.isEmpty() ? 0L : static_cast<long>(hidden.width()) * hidden.height();
    };
    long covered = 0;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        // isVisibleTo asks whether the control would show if the page did, so a page not yet on
        // screen can be measured and controls on hidden tabs do not count.
        if (!w->isVisibleTo(page) || !(qobject_cast<QGroupBox*>(w) || qobject_cast<QAbstractItemView*>(w) ||
                                       qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                                       qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w)))
            continue;
        // Widgets inside an item view are children of its viewport, so the view is their
        // grandparent.
        if (qobject_cast<QGroupBox*>(w->parentWidget()) || qobject_cast<QAbstractItemView*>(w->parentWidget()) ||
            qobject_cast<QAbstractItemView*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
            continue; // counted with its frame or view
        if (auto* tree = qobject_cast<QTreeView*>(w)) {
            // Each row the tree shows, across the tree's whole width (where it is selected and
            // read); its empty part below the rows counts a sixteenth, so a spot beside the tree
            // still does better than one on it.
            QWidget* view = tree->viewport();
            long rows = 0;
            // Starts at the topmost row in view and steps through the rows as expanded; an empty
            // tree gives no valid index and so no rows.
            for (QModelIndex i = tree->indexAt(QPoint(1, 1)); i.isValid(); i = tree->indexBelow(i)) {
                const QRect row = tree->visualRect(i);
                if (row.top() >= view->height())
                    break;
                rows += area(QRect(view->mapToGlobal(QPoint(0, row.top())), QSize(view->width(), row.height())));
            }
            const long whole = area(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
            // With 160 pixels on rows out of 1000 covered, the other 840 add 53, making 213.
            // Adding 15 rounds up, so even one pixel counts. A last row cut off by the view can
            // make the rows exceed the whole, hence the lower limit of 0.
            covered += rows + (std::max(0L, whole - rows) + 15) / 16;
            continue;
        }
        covered += area(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
    }
    return covered;
}

int ExecMaximized(QDialog& dialog)
{
    dialog.setWindowState((dialog.windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    // Without a window manager nothing gives the new window the keyboard: ask for it once shown.
    QTimer::singleShot(0, &dialog, [&dialog] {
        dialog.raise();
        dialog.activateWindow();
    });
    // exec() shows the dialog and runs the event loop in which the timer fires, so the timer has
    // to be set first.
    return dialog.exec();
}

} // namespace kel
