#include "platform/helpwindow.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace kel {

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Help"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* v = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    back_ = new QPushButton(QStringLiteral("Back"), this);
    back_->setObjectName(QStringLiteral("cmdBack"));
    forward_ = new QPushButton(QStringLiteral("Forward"), this);
    forward_->setObjectName(QStringLiteral("cmdForward"));
    contents_ = new QPushButton(QStringLiteral("Contents"), this);
    contents_->setObjectName(QStringLiteral("cmdContents"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    row->addWidget(back_);
    row->addWidget(forward_);
    row->addWidget(contents_);
    row->addStretch();
    row->addWidget(close);
    v->addLayout(row);
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("HelpPage"));
    // Pages of the help folder open here; anything else (a web address) goes to the desktop.
    browser_->setOpenLinks(false);
    v->addWidget(browser_);
    resize(720, 640);

    connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(contents_, &QPushButton::clicked, this, [this] {
        const QString index = QFileInfo(page().toLocalFile()).dir().filePath(QStringLiteral("index.html"));
        if (QFileInfo(index).isFile())
            showPage(index);
    });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        const QUrl target = browser_->source().resolved(link);
        if (target.isLocalFile() || target.scheme().isEmpty())
            browser_->setSource(target);
        else
            QDesktopServices::openUrl(target);
    });
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = browser_->documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("Help") : title + QStringLiteral(" - Help"));
        updateButtons();
    });
    connect(browser_, &QTextBrowser::historyChanged, this, &HelpWindow::updateButtons);
    updateButtons();
}

void HelpWindow::showPage(const QString& path)
{
    browser_->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

QUrl HelpWindow::page() const
{
    return browser_->source();
}

void HelpWindow::attachTo(QWidget* owner)
{
    if (owner == parentWidget())
        return;
    if (QWidget* old = parentWidget())
        old->removeEventFilter(this);
    const bool shown = isVisible();
    const QPoint at = pos();
    // A window of its own is blocked by every modal dialog; a window of the dialog is not.
    setParent(owner, windowFlags() | Qt::Window);
    if (owner)
        owner->installEventFilter(this);
    if (shown) {
        move(at);
        show();
    }
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The dialog that owns the window closes (a dialog is hidden before it is destroyed): the
    // window goes to the modal dialog below it, or becomes a window of its own, before the
    // dialog can take it along.
    if (watched == parentWidget() && event->type() == QEvent::Hide && !static_cast<QWidget*>(watched)->isVisible()) {
        QWidget* next = QApplication::activeModalWidget();
        attachTo(next == watched ? nullptr : next);
    }
    return QWidget::eventFilter(watched, event);
}

void HelpWindow::updateButtons()
{
    back_->setEnabled(browser_->isBackwardAvailable());
    forward_->setEnabled(browser_->isForwardAvailable());
}

HelpWindow* ShowHelpWindow(const QString& path)
{
    static QPointer<HelpWindow> window;
    if (!window)
        window = new HelpWindow;
    // Help asked for while a modal dialog is open belongs to that dialog; otherwise the dialog
    // would block it until it closed.
    window->attachTo(QApplication::activeModalWidget());
    window->showPage(path);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

} // namespace kel
