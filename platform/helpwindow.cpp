#include "platform/helpwindow.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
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

void HelpWindow::updateButtons()
{
    back_->setEnabled(browser_->isBackwardAvailable());
    forward_->setEnabled(browser_->isForwardAvailable());
}

HelpWindow* ShowHelpWindow(const QString& path)
{
    static QPointer<HelpWindow> window;
    // A modal window blocks every window but its own: the help asked for from one belongs to it
    // while it is open, or the page could be neither scrolled nor closed.
    QWidget* modal = QApplication::activeModalWidget();
    if (!window)
        window = new HelpWindow(modal);
    else if (window->parentWidget() != modal)
        window->setParent(modal, window->windowFlags());
    window->showPage(path);
    window->show();
    window->raise();
    return window;
}

} // namespace kel
