#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>
#include <QCoreApplication>
#include <QFile>
#include <QScreen>
#include <QSysInfo>
#include <QDir>
#include <QLockFile>
#include <QTemporaryDir>

#include "platform/assistant.h"
#include "platform/singleinstance.h"
#include "platform/usersetting.h"

namespace kel {
namespace {

TEST(UserSetting, WrittenValueReadsBack)
{
    // In the test process's own settings folder, where no other case running beside it writes.
    const QString own = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
    ASSERT_FALSE(own.isEmpty());
    EXPECT_TRUE(UserSettingFile().startsWith(own + QLatin1Char('/'))) << UserSettingFile().toStdString();
    WriteUserSetting(QStringLiteral("Loc"), QStringLiteral("/data/kelvane"));
    EXPECT_EQ(ReadUserSetting(QStringLiteral("Loc")), QStringLiteral("/data/kelvane"));
    WriteUserSetting(QStringLiteral("Loc"), QStringLiteral("/other"));
    EXPECT_EQ(ReadUserSetting(QStringLiteral("Loc")), QStringLiteral("/other"));
}

TEST(SingleInstance, SecondCopyInTheSameFolderIsRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        SingleInstance first(dir.path());
        EXPECT_TRUE(first.acquired());
        SingleInstance second(dir.path());
        EXPECT_FALSE(second.acquired());
        QTemporaryDir otherFolder;
        SingleInstance elsewhere(otherFolder.path());
        EXPECT_TRUE(elsewhere.acquired());
    }
    SingleInstance afterFirstEnded(dir.path());
    EXPECT_TRUE(afterFirstEnded.acquired());
}

TEST(SingleInstance, LockLeftByAnEndedProcessIsTakenOver)
{
    QTemporaryDir dir;
    // A lock file naming a process that does not run (pid 2^22 + 1 is above Linux's maximum).
    QFile f(QDir(dir.path()).filePath(QStringLiteral("kelvane.lock")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("4194305\nKelvane\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    f.close();
    SingleInstance copy(dir.path());
    EXPECT_TRUE(copy.acquired());
}

TEST(AssistantCharacter, LoadsOnlyOurCharacterFiles)
{
    int argc = 1;
    char name[] = "platform_tests";
    char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    std::unique_ptr<QApplication> own;
    if (!app)
        own = std::make_unique<QApplication>(argc, argv);

    QTemporaryDir dir;
    auto write = [&](const char* file, const QByteArray& content) {
        QFile f(QDir(dir.path()).filePath(QString::fromUtf8(file)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return f.fileName();
    };
    const QString good = write("good.chr", "KELVANE-CHARACTER\nname=Genie\n");
    const QString other = write("other.chr", "KELVANE-CHARACTER\nname=Robot\n");
    const QString foreign = write("foreign.acs", "\x01\x02binary");
    EXPECT_NE(AssistantCharacter::Load(good, QStringLiteral("Genie")), nullptr);
    EXPECT_EQ(AssistantCharacter::Load(other, QStringLiteral("Genie")), nullptr);
    EXPECT_EQ(AssistantCharacter::Load(foreign, QStringLiteral("Genie")), nullptr);
    EXPECT_EQ(AssistantCharacter::Load(QDir(dir.path()).filePath(QStringLiteral("none")), QStringLiteral("Genie")), nullptr);
}

// The character's window is cut to what it draws: its bubble, the figure's outline and its name,
// never the empty corners of its rectangle (which show as a dark box where the desktop cannot
// blend see-through windows).
TEST(AssistantCharacter, WindowIsCutToWhatItDraws)
{
    int argc = 1;
    char name[] = "platform_tests";
    char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    std::unique_ptr<QApplication> own;
    if (!app)
        own = std::make_unique<QApplication>(argc, argv);

    auto c = AssistantCharacter::Create(QStringLiteral("Sim Assistant"));
    c->show();
    c->speak(QStringLiteral("Welcome. A few words for the bubble."));
    QApplication::processEvents();
    auto* bubble = c->findChild<QLabel*>(QStringLiteral("AgentBubble"));
    ASSERT_NE(bubble, nullptr);
    ASSERT_TRUE(bubble->isVisible());
    const QRegion shape = c->mask();
    ASSERT_FALSE(shape.isEmpty());
    EXPECT_TRUE(shape.contains(bubble->geometry().center()));
    EXPECT_FALSE(shape.contains(bubble->geometry().topLeft())); // a rounded corner
    // The figure: its body is in, the empty corner beside its head is out.
    const QWidget* figure = nullptr;
    for (QWidget* w : c->findChildren<QWidget*>())
        if (w != bubble && w->size() == QSize(90, 110))
            figure = w;
    ASSERT_NE(figure, nullptr);
    EXPECT_TRUE(shape.contains(figure->mapTo(c.get(), QPoint(45, 90))));
    EXPECT_FALSE(shape.contains(figure->mapTo(c.get(), QPoint(2, 2))));
    EXPECT_FALSE(shape.contains(QPoint(c->width() - 1, bubble->geometry().bottom() + 4)));
    // Without its bubble the window keeps no room for it.
    c->stopAll();
    QApplication::processEvents();
    EXPECT_FALSE(bubble->isVisible());
    EXPECT_FALSE(c->mask().intersects(QRect(0, 0, c->width(), figure->y())));
    EXPECT_TRUE(c->mask().contains(figure->mapTo(c.get(), QPoint(45, 90))));
}

// The character's right-click menu offers Hide, which dismisses it, as a double-click does; a menu
// closed without a choice leaves it.
TEST(AssistantCharacter, RightClickMenuHidesIt)
{
    int argc = 1;
    char name[] = "platform_tests";
    char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QApplication> own;
    if (!QCoreApplication::instance())
        own = std::make_unique<QApplication>(argc, argv);
    auto c = AssistantCharacter::Create(QStringLiteral("Sim Assistant"));
    int dismissed = 0;
    QObject::connect(c.get(), &AssistantCharacter::dismissed, [&] { ++dismissed; });
    for (const bool choose : {false, true}) {
        c->show();
        QApplication::processEvents();
        QStringList offered;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* a : menu->actions())
                offered << a->text();
            if (choose)
                menu->actions().front()->trigger();
            menu->close();
        });
        const QPoint at = c->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, c->mapToGlobal(at));
        QApplication::sendEvent(c.get(), &event);
        EXPECT_EQ(offered, QStringList{QStringLiteral("&Hide")}) << choose;
        EXPECT_EQ(c->isVisible(), !choose);
        EXPECT_EQ(dismissed, choose ? 1 : 0);
    }
}

} // namespace
} // namespace kel

// The character is held inside the screen's available area, moved only as far as it must.
TEST(AssistantCharacter, PlacementHeldInsideTheArea)
{
    using kel::AssistantCharacter;
    using kel::HeldInside;
    const QRect area(0, 0, 1600, 870); // a 1600-pixel screen less its panel
    const QSize size(200, 300);
    struct Case {
        QPoint at, expected;
    } cases[] = {
        {{100, 100}, {100, 100}},   // inside: unchanged
        {{1940, 500}, {1400, 500}}, // right of the screen
        {{1500, 700}, {1400, 570}}, // over the right and bottom edges
        {{-50, -20}, {0, 0}},       // above and left of it
    };
    for (const Case& c : cases)
        EXPECT_EQ(HeldInside(area, c.at, size), c.expected) << c.at.x() << "," << c.at.y();
    // Larger than the area: its top-left corner.
    EXPECT_EQ(HeldInside(QRect(10, 20, 100, 100), {500, 500}, size), QPoint(10, 20));

    static int argc = 1;
    static char name[] = "platform_tests";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QApplication> own;
    if (!QCoreApplication::instance())
        own = std::make_unique<QApplication>(argc, argv);
    auto agent = AssistantCharacter::Create(QStringLiteral("Sim Assistant"));
    agent->show();
    agent->speak(QStringLiteral("A tip long enough to widen the bubble of the character a little."));
    const QRect screen = agent->screen()->availableGeometry();
    agent->moveTo(screen.right() + 340, screen.top() + 10);
    EXPECT_TRUE(screen.contains(agent->frameGeometry())) << agent->frameGeometry().x();
    EXPECT_EQ(agent->frameGeometry().top(), screen.top() + 10);
}
