#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QFileInfo>
#include <QPushButton>
#include <QStringList>
#include <QTextBrowser>
#include <memory>

#include "platform/browser.h"
#include "platform/helpwindow.h"

namespace kel {
namespace {

// An offscreen application for the windows of a test, unless the program has one already.
std::unique_ptr<QApplication> OffscreenApp()
{
    static int argc = 1;
    static char name[] = "platform_tests";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance())
        return nullptr;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QApplication>(argc, argv);
}

TEST(WebUrl, OnlyWebAddressesAreOpened)
{
    const std::pair<const char*, const char*> cases[] = {
        {"www.example.com/downloads.htm#free", "http://www.example.com/downloads.htm#free"},
        {"https://example.com/a?b=1", "https://example.com/a?b=1"},
        {"HTTP://Example.com", "http://example.com"},
        {"  example.com  ", "http://example.com"},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"ftp://example.com/x", ""},
        {"mailto:someone@example.com", ""},
        {"", ""},
        {"http://", ""},
    };
    for (const auto& [address, want] : cases) {
        const QUrl url = WebUrl(QString::fromUtf8(address));
        EXPECT_EQ(url.isValid() ? url.toString().toStdString() : std::string(), want) << address;
    }
}

TEST(OpenHelpFile, MissingFileIsNotOpened)
{
    EXPECT_FALSE(OpenHelpFile(QStringLiteral("/nonexistent/kelvane/help/index.html")));
}

// With an opener set, an existing page goes to it; a missing one never does.
TEST(OpenHelpFile, GoesToTheOpenerSet)
{
    QStringList seen;
    SetHelpOpener([&](const QString& path) {
        seen << path;
        return true;
    });
    const QString page = QStringLiteral(KELVANE_SOURCE_DIR "/data/shipped/help/index.html");
    EXPECT_TRUE(OpenHelpFile(page));
    EXPECT_FALSE(OpenHelpFile(QStringLiteral("/nonexistent/kelvane/help/index.html")));
    SetHelpOpener(nullptr);
    EXPECT_EQ(seen, (QStringList{page}));
}

// A desktop that cannot open the page (the opener answers false): the program's own help window
// shows it, and its links, Back and Contents move between the shipped pages.
TEST(OpenHelpFile, DesktopWithoutABrowserShowsThePageInTheHelpWindow)
{
    const std::unique_ptr<QApplication> own = OffscreenApp();

    SetHelpOpener([](const QString&) { return false; });
    const QString folder = QStringLiteral(KELVANE_SOURCE_DIR "/data/shipped/help/");
    EXPECT_TRUE(OpenHelpFile(folder + QStringLiteral("shuffle.html")));
    SetHelpOpener(nullptr);
    HelpWindow* w = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QStringLiteral("frmHelp") && top->isVisible())
            w = static_cast<HelpWindow*>(top);
    ASSERT_NE(w, nullptr);
    auto pageName = [w] { return QFileInfo(w->page().toLocalFile()).fileName(); };
    EXPECT_EQ(pageName(), QStringLiteral("shuffle.html"));
    EXPECT_TRUE(w->browser()->toPlainText().contains(QStringLiteral("A hand shuffle is a list of steps")));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Hand shuffles - Help"));

    // The page's own link to the contents, as a click on it delivers it.
    emit w->browser()->anchorClicked(QUrl(QStringLiteral("index.html")));
    EXPECT_EQ(pageName(), QStringLiteral("index.html"));
    EXPECT_TRUE(w->browser()->toPlainText().contains(QStringLiteral("Hand shuffles")));
    // A link of the contents, then Back twice ends where it began.
    emit w->browser()->anchorClicked(QUrl(QStringLiteral("vantor.html")));
    EXPECT_EQ(pageName(), QStringLiteral("vantor.html"));
    auto* back = w->findChild<QPushButton*>(QStringLiteral("cmdBack"));
    ASSERT_TRUE(back && back->isEnabled());
    back->click();
    back->click();
    EXPECT_EQ(pageName(), QStringLiteral("shuffle.html"));
    EXPECT_FALSE(back->isEnabled());
    w->findChild<QPushButton*>(QStringLiteral("cmdContents"))->click();
    EXPECT_EQ(pageName(), QStringLiteral("index.html"));

    // A second page reuses the window.
    SetHelpOpener([](const QString&) { return false; });
    EXPECT_TRUE(OpenHelpFile(folder + QStringLiteral("batch.html")));
    SetHelpOpener(nullptr);
    EXPECT_EQ(pageName(), QStringLiteral("batch.html"));
    int windows = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        windows += top->objectName() == QStringLiteral("frmHelp") ? 1 : 0;
    EXPECT_EQ(windows, 1);
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The desktop's own opener, run as a program and judged by how it ends: one that has no browser
// behind it ("no method available", exit 3), one that cannot be found, and one that opens the page.
// Only the first two leave the page to the program's help window. The wait cursor shows while an
// opener works, and goes when it has ended.
TEST(OpenHelpFile, OpenerThatFailsLeavesThePageToTheHelpWindow)
{
    const std::unique_ptr<QApplication> own = OffscreenApp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString seen = dir.filePath(QStringLiteral("seen.txt"));
    auto script = [&](const char* name, const QString& body) {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("#!/bin/sh\nprintf '%s' \"$1\" > '" + seen + "'\n" + body + "\n").toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    };
    struct Case {
        QString program;
        bool helpWindow;
        bool reachesOpener;
    };
    const Case cases[] = {
        {script("no-browser", QStringLiteral("echo \"xdg-open: no method available for opening '$1'\" >&2; exit 3")), true, true},
        {dir.filePath(QStringLiteral("no-such-opener")), true, false},
        {script("browser", QStringLiteral("exit 0")), false, true},
    };
    const QString page = QStringLiteral(KELVANE_SOURCE_DIR "/data/shipped/help/batch.html");
    auto helpWindow = []() -> HelpWindow* {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QStringLiteral("frmHelp") && top->isVisible())
                return static_cast<HelpWindow*>(top);
        return nullptr;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program.toStdString());
        QFile::remove(seen);
        if (HelpWindow* w = helpWindow())
            w->hide();
        SetHelpOpenerProgram(c.program);
        EXPECT_TRUE(OpenHelpFile(page));
        const QCursor* during = QApplication::overrideCursor();
        EXPECT_EQ(during && during->shape() == Qt::WaitCursor, c.reachesOpener);
        // Until the opener has ended (its process object goes when it has).
        EXPECT_TRUE(QTest::qWaitFor([] { return QCoreApplication::instance()->findChildren<QProcess*>().isEmpty(); }, 20000));
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        HelpWindow* w = helpWindow();
        EXPECT_EQ(w != nullptr, c.helpWindow);
        if (w) {
            EXPECT_EQ(QFileInfo(w->page().toLocalFile()).fileName(), QStringLiteral("batch.html"));
        }
        QFile f(seen);
        EXPECT_EQ(f.exists(), c.reachesOpener);
        if (f.open(QIODevice::ReadOnly)) {
            EXPECT_EQ(QString::fromUtf8(f.readAll()), QFileInfo(page).absoluteFilePath());
        }
    }

    // An opener that runs as long as the browser it started: the wait cursor does not stay with it.
    SetHelpOpenerProgram(script("browser-kept", QStringLiteral("exec sleep 60")));
    EXPECT_TRUE(OpenHelpFile(page));
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::overrideCursor() == nullptr; }, 20000));
    const QList<QProcess*> running = QCoreApplication::instance()->findChildren<QProcess*>();
    ASSERT_EQ(running.size(), 1);
    EXPECT_EQ(running.front()->state(), QProcess::Running);
    running.front()->kill();
    EXPECT_TRUE(QTest::qWaitFor([] { return QCoreApplication::instance()->findChildren<QProcess*>().isEmpty(); }, 20000));

    SetHelpOpenerProgram({});
    if (HelpWindow* w = helpWindow())
        w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Help asked for from a modal window belongs to that window, so that the window does not block it.
TEST(OpenHelpFile, HelpFromAModalWindowTakesInput)
{
    const std::unique_ptr<QApplication> own = OffscreenApp();

    const QString page = QStringLiteral(KELVANE_SOURCE_DIR "/data/shipped/help/vantor.html");
    QWidget* owner = nullptr;
    bool visible = false;
    {
        QDialog dialog;
        QTimer::singleShot(0, &dialog, [&] {
            HelpWindow* w = ShowHelpWindow(page);
            owner = w->parentWidget();
            visible = w->isVisible() && w->isWindow();
            dialog.accept();
        });
        dialog.exec();
        EXPECT_EQ(owner, &dialog);
        EXPECT_TRUE(visible);
    }
    // Without a modal window it stands on its own again.
    HelpWindow* w = ShowHelpWindow(page);
    EXPECT_EQ(w->parentWidget(), nullptr);
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
} // namespace kel
