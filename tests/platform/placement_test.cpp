#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

#include "platform/placement.h"

namespace kel {
namespace {

TEST(FrameInside, MovedAndShrunkOnlyAsFarAsItMust)
{
    const QRect area(0, 30, 1280, 970); // a 1000-pixel screen less a 30-pixel panel at its top
    struct Case {
        const char* what;
        QRect frame;
        QSize minimum;
        QRect expected;
    } cases[] = {
        {"inside", {100, 100, 400, 300}, {0, 0}, {100, 100, 400, 300}},
        {"below the screen", {200, 570, 500, 488}, {0, 0}, {200, 512, 500, 488}},
        {"over the right edge", {1000, 100, 400, 300}, {0, 0}, {880, 100, 400, 300}},
        {"above and left", {-40, 0, 400, 300}, {0, 0}, {0, 30, 400, 300}},
        {"taller than the area", {10, 50, 400, 1200}, {0, 0}, {10, 30, 400, 970}},
        {"wider and taller", {-5, -5, 2000, 1500}, {300, 200}, {0, 30, 1280, 970}},
        // A window whose layout needs more than the area keeps its smallest size at the corner.
        {"minimum larger", {50, 50, 1500, 400}, {1400, 100}, {0, 50, 1400, 400}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FrameInside(area, c.frame, c.minimum), c.expected) << c.what;
}

TEST(TitleBarOnScreen, MovedDownOnlyAsFarAsItMust)
{
    const QRect area(0, 30, 1280, 970); // a 1000-pixel screen less a 30-pixel panel at its top
    struct Case {
        const char* what;
        QRect frame, client, expected;
    } cases[] = {
        {"inside", {100, 100, 400, 300}, {102, 120, 396, 278}, {102, 120, 396, 278}},
        {"title bar just inside", {100, 30, 400, 300}, {102, 50, 396, 278}, {102, 50, 396, 278}},
        {"title bar above the area", {100, 10, 400, 300}, {102, 30, 396, 278}, {102, 50, 396, 278}},
        // The client filling the area: moved below its title bar and cut at the area's bottom.
        {"client filling the area", {0, 11, 1280, 989}, {0, 30, 1280, 970}, {0, 49, 1280, 951}},
        {"far above the screen", {0, -500, 800, 600}, {2, -480, 796, 578}, {2, 50, 796, 578}},
        // Nothing framed it: nothing to take, nothing moved.
        {"unframed", {0, 0, 400, 300}, {0, 0, 400, 300}, {0, 0, 400, 300}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TitleBarOnScreen(area, c.frame, c.client), c.expected) << c.what;
}

// Filling the screen is the window manager's work: a window does it itself only when nothing
// framed it and nothing resized it since it was shown (a busy window manager may have maximised
// it before its frame is known here).
TEST(FillsScreenItself, OnlyWhereNoWindowManagerTookTheWindow)
{
    const QSize shown(1000, 680);
    struct Case {
        const char* what;
        bool maximized;
        QSize frame, client;
        bool fills;
    } cases[] = {
        {"no window manager", true, shown, shown, true},
        {"framed and maximised", true, {1280, 1024}, {1280, 1005}, false},
        {"maximised, frame not known yet", true, {1280, 1005}, {1280, 1005}, false},
        {"framed, not yet maximised", true, {1000, 699}, shown, false},
        {"not asked to", false, shown, shown, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FillsScreenItself(c.maximized, c.frame, c.client, shown), c.fills) << c.what;
}

// An application on a small screen of 640 x 480 pixels (the offscreen platform's screen when the
// test makes the application; otherwise the one there is).
QApplication& SmallScreenApp(std::unique_ptr<QApplication>& own, QTemporaryDir& dir)
{
    if (!QCoreApplication::instance()) {
        const QString config = dir.filePath(QStringLiteral("screen.json"));
        QFile f(config);
        if (f.open(QIODevice::WriteOnly))
            f.write(R"({"screens":[{"name":"small","x":0,"y":0,"width":640,"height":480,"logicalDpi":96,"dpr":1}]})");
        f.close();
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toUtf8());
        static int argc = 1;
        static char name[] = "platform_tests";
        static char* argv[] = {name, nullptr};
        own = std::make_unique<QApplication>(argc, argv);
    }
    return *qApp;
}

// With the rule installed, windows asked to open off the screen, larger than it, modeless or
// modal, open inside its available area; menus and maximised windows keep their own place.
TEST(WindowPlacement, EveryKindOfWindowOpensInsideTheScreen)
{
    QTemporaryDir dir;
    std::unique_ptr<QApplication> own;
    QApplication& app = SmallScreenApp(own, dir);
    InstallWindowPlacement(app);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    auto inside = [&](QWidget* w) { return area.contains(w->frameGeometry()); };

    QMainWindow main;
    main.resize(area.width() + 300, area.height() + 200);
    main.move(area.left() + 50, area.top() + 60);
    main.show();
    EXPECT_TRUE(inside(&main)) << "main window";

    // A dialog placed below its owner, as a window that opens at an offset from its opener does.
    QDialog below(&main);
    auto* v = new QVBoxLayout(&below);
    v->addWidget(new QLabel(QStringLiteral("Strategies"), &below));
    v->addWidget(new QPushButton(QStringLiteral("Attach"), &below));
    below.resize(500, area.height() - 10);
    below.move(area.left() + 100, area.bottom() - 20);
    below.show();
    EXPECT_TRUE(inside(&below)) << "dialog below the screen";
    EXPECT_EQ(below.frameGeometry().bottom(), area.bottom()) << "moved no further than it must";
    below.hide();

    // A modal dialog at the right of the screen, looked at while its own loop runs.
    QDialog modal;
    modal.resize(300, 200);
    modal.move(area.right() + 200, area.top() + 40);
    bool seenInside = false;
    QTimer::singleShot(0, &modal, [&] {
        seenInside = modal.isVisible() && inside(&modal);
        modal.reject();
    });
    modal.exec();
    EXPECT_TRUE(seenInside) << "modal dialog";
    // Only moved sideways (the platform's frame may shift it by its border).
    EXPECT_NEAR(modal.frameGeometry().top(), area.top() + 40, 4);

    // Shown a second time after being moved away: placed again.
    modal.move(area.left() - 500, area.top() - 500);
    modal.show();
    EXPECT_TRUE(inside(&modal)) << "shown again";
    modal.hide();

    // A maximised window is the window system's to place.
    QWidget max;
    max.showMaximized();
    EXPECT_TRUE(max.isMaximized());

    // Without a window manager to frame and maximise it, a window asked to open maximised takes
    // the available area itself; one not asked keeps its size. (The offscreen platform frames
    // every window but a frameless one, which stands here for a window nothing framed.)
    QWidget unframed, plain;
    for (QWidget* w : {&unframed, &plain}) {
        w->setWindowFlag(Qt::FramelessWindowHint);
        w->resize(400, 300);
        w->move(area.left() + 20, area.top() + 20);
    }
    unframed.setWindowState(Qt::WindowMaximized);
    ASSERT_TRUE(unframed.isMaximized());
    ASSERT_EQ(unframed.frameGeometry().size(), unframed.size());
    FillScreenIfUnframed(&unframed);
    FillScreenIfUnframed(&plain);
    EXPECT_EQ(unframed.geometry(), area);
    EXPECT_EQ(plain.size(), QSize(400, 300));

    // Shown, the unframed maximised window fills the area once it is first exposed.
    QWidget shownUnframed;
    shownUnframed.setWindowFlag(Qt::FramelessWindowHint);
    shownUnframed.resize(300, 200);
    shownUnframed.setWindowState(Qt::WindowMaximized);
    shownUnframed.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shownUnframed));
    // The placement follows the exposure through the event loop: waited for, however busy the machine.
    (void)QTest::qWaitFor([&] { return shownUnframed.geometry() == area; }, 20000);
    EXPECT_EQ(shownUnframed.geometry(), area);
}

// A framed window opened again and again, maximised or not, and each time put (as a window
// manager or a late placement may put it) with its title bar above the screen, is brought back
// with the title bar on the screen every time.
TEST(WindowPlacement, TitleBarStaysOnTheScreenAtEveryOpening)
{
    QTemporaryDir dir;
    std::unique_ptr<QApplication> own;
    QApplication& app = SmallScreenApp(own, dir);
    InstallWindowPlacement(app);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (int opening = 1; opening <= 5; ++opening) {
        SCOPED_TRACE(opening);
        auto window = std::make_unique<QMainWindow>();
        window->resize(400, 300);
        if (opening % 2 == 0)
            window->setWindowState(Qt::WindowMaximized);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->frameGeometry() != window->geometry(); }, 20000))
            << "the platform frames its windows";
        // The client put where the whole screen is: the title bar above it.
        window->setGeometry(QRect(area.topLeft(), opening % 2 == 0 ? area.size() : QSize(400, 300)));
        (void)QTest::qWaitFor([&] { return window->frameGeometry().top() >= area.top(); }, 20000);
        EXPECT_GE(window->frameGeometry().top(), area.top());
        EXPECT_LE(window->frameGeometry().bottom(), area.bottom());
        window->close();
    }
}

} // namespace
} // namespace kel
