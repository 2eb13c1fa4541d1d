// The program's own help window opened from modal dialogs: it takes clicks at once, while the
// dialog that asked for it is open, and after that dialog has closed (with and without another
// modal window below it, as the Vantor window is in Vantor mode).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <memory>

#include "platform/browser.h"
#include "platform/helpwindow.h"

namespace kel {
namespace {

const QString kFolder = QStringLiteral(KELVANE_SOURCE_DIR "/data/shipped/help/");

HelpWindow* OpenHelp(const char* page)
{
    SetHelpOpener([](const QString&) { return false; }); // a desktop with nothing to open it
    EXPECT_TRUE(OpenHelpFile(kFolder + QString::fromUtf8(page)));
    SetHelpOpener(nullptr);
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == QStringLiteral("frmHelp") && w->isVisible())
            return static_cast<HelpWindow*>(w);
    return nullptr;
}

QString PageName(HelpWindow* w)
{
    return QFileInfo(w->page().toLocalFile()).fileName();
}

// A click as the window system delivers it: a window that a modal dialog blocks never gets it.
void SystemClick(HelpWindow* w, const char* button)
{
    auto* b = w->findChild<QPushButton*>(QString::fromUtf8(button));
    ASSERT_NE(b, nullptr) << button;
    ASSERT_NE(w->windowHandle(), nullptr);
    QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, b->mapTo(w, b->rect().center()));
    QApplication::processEvents();
}

TEST(HelpWindow, HelpFromAModalDialogTakesClicksAtOnceAndAfterTheDialogCloses)
{
    static int argc = 1;
    static char name[] = "platform_tests";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QApplication> own;
    if (!QCoreApplication::instance())
        own = std::make_unique<QApplication>(argc, argv);

    // The outer dialog stays modal throughout, as the Vantor window does in Vantor mode; the
    // inner one is the dialog whose "?" asks for help.
    QDialog outer;
    outer.setObjectName(QStringLiteral("outer"));
    outer.resize(300, 200);
    QPointer<HelpWindow> help;
    bool innerRan = false, outerRan = false;
    QTimer::singleShot(0, &outer, [&] {
        {
            QDialog inner(&outer);
            inner.resize(200, 100);
            QTimer::singleShot(0, &inner, [&] {
                innerRan = true;
                help = OpenHelp("shuffle.html");
                EXPECT_TRUE(help);
                if (help) {
                    EXPECT_EQ(PageName(help), QStringLiteral("shuffle.html"));
                    SystemClick(help, "cmdContents");
                    EXPECT_EQ(PageName(help), QStringLiteral("index.html")) << "blocked while the dialog is open";
                }
                inner.accept();
            });
            inner.exec();
        }
        // The dialog is gone; the help window stays, and the outer modal dialog does not block it.
        outerRan = true;
        EXPECT_TRUE(help);
        if (help) {
            EXPECT_TRUE(help->isVisible());
            SystemClick(help, "cmdBack");
            EXPECT_EQ(PageName(help), QStringLiteral("shuffle.html")) << "blocked by the modal window below";
        }
        outer.accept();
    });
    outer.exec();
    EXPECT_TRUE(innerRan && outerRan);

    // No modal window left: still one help window, and it takes clicks.
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->isVisible());
    SystemClick(help, "cmdContents");
    EXPECT_EQ(PageName(help), QStringLiteral("index.html"));
    EXPECT_EQ(OpenHelp("batch.html"), help.data());
    help->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
} // namespace kel
