// The assistant's character beside the program's windows, balloon help over the real windows and
// the Help commands' topics, on a started program with the shipped files.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTreeWidget>
#include <QTimer>
#include <QGroupBox>
#include <QDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QWindow>
#include <functional>
#include <memory>

#include "app/frmsim.h"
#include "configlib/configlibrary.h"
#include "platform/assistant.h"
#include "platform/browser.h"
#include "shuffle/frmstrip.h"
#include "startwindow_fixture.h"
#include "stats/window/catalogue.h"
#include "stats/window/frmsimout.h"
#include "strategy/bet/frmsimbet.h"
#include "strategy/play/frmdefine.h"
#include "ui/balloons.h"
#include "ui/balloontexts.h"
#include "vantor/viewer/window/frmvantorb.h"
#include "vantor/window/frmvantor.h"

namespace kel {
namespace {

using apptest::StartWindowFixture;

class AssistantTest : public StartWindowFixture {
protected:
    AssistantTest() : StartWindowFixture("app_assistant_tests", "kelvane-assist-") {}

    void SetUp() override
    {
        // A screen wide and high enough for every placement to be the one asked for.
        test::OffscreenScreenSize(1600, 1200);
        StartWindowFixture::SetUp();
    }

    void TearDown() override
    {
        SetHelpOpener(nullptr);
        StartWindowFixture::TearDown();
    }

    // The started program with the sample configuration open.
    void StartWithSample()
    {
        Start();
        State().UserSettings.setSimName(kSampleConfigName);
        Click("mnuFile", "Open Previous");
        ASSERT_EQ(w->Dispatcher().ConfigOpen, -1);
        if (!State().Results)
            State().Results = std::make_unique<ResultSet>();
    }

    // What the character says now and has still to say.
    static QString Said(const AssistantCharacter& a) { return a.bubbleText() + QLatin1Char('|') + a.queued().join(QLatin1Char('|')); }

    std::unique_ptr<frmVantor> Vantor()
    {
        frmVantor::Hooks hooks;
        hooks.engine = [](std::string*) -> IZrG* { return nullptr; };
        return std::make_unique<frmVantor>(State(), std::move(hooks));
    }

    // The help pages the program asked to open, by file name.
    QStringList opened;
    void WatchHelp()
    {
        SetHelpOpener([this](const QString& path) {
            opened << QFileInfo(path).fileName();
            return true;
        });
    }
};

// The character is a tool window of the start window: above it, and never a window kept above
// all others (it comes in front of a dialog only when it speaks of it, below).
TEST_F(AssistantTest, CharacterStaysAboveTheStartWindowOnly)
{
    Start();
    AssistantCharacter* a = w->Agent();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isWindow());
    EXPECT_EQ(a->windowType(), Qt::Tool);
    EXPECT_FALSE(a->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(a->parentWidget(), w.get());
    a->show();
    QApplication::processEvents();
    ASSERT_NE(a->windowHandle(), nullptr);
    EXPECT_EQ(a->windowHandle()->transientParent(), w->windowHandle());
    EXPECT_FALSE(a->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
}

// Each window's Assist command shows the hidden character where its window asks for it and
// speaks the page's tip again, although it was spoken before.
TEST_F(AssistantTest, AssistCommandsShowTheCharacterAndSpeakAgain)
{
    StartWithSample();
    AssistantCharacter* a = w->Agent();
    ASSERT_NE(a, nullptr);
    ProgramState& st = State();

    frmdefine define(st);
    define.move(200, 60);
    define.show();
    FRMSIMBET bet(st, {});
    bet.show();
    auto vantor = Vantor();
    vantor->move(40, 30);
    vantor->show();
    QApplication::processEvents();
    st.AgentPosX = 120;

    struct Case {
        const char* what;
        int screen;
        const char* tip; // a piece of the screen's text
        std::function<void()> command;
        std::function<QPoint(int height)> spot; // where the character goes, by its height
    };
    const Case cases[] = {
        {"configurator", 53, "The Playing Strategy Configurator", [&] { define.DoFlip("Wizard"); },
         [&](int h) { return QPoint(120, define.frameGeometry().top() + h - 9); }},
        {"betting window", 41, "The Betting Strategy Configurator", [&] { bet.DoFlip2("Wizard"); },
         [&](int h) { return QPoint(120, w->frameGeometry().top() + h - 9); }},
        {"Vantor window", 110, "Welcome. I am the Sim Assistant", [&] { vantor->cmdDo[1]->click(); },
         [&](int h) {
             const QRect f = vantor->frameGeometry();
             const int x = vantor->screen()->geometry().width() < 801 ? 674 : f.right() + 1;
             return QPoint(x, f.bottom() + 1 - h);
         }},
    };
    for (const Case& c : cases) {
        a->stopAll();
        a->hide();
        st.AgentActive = 0;
        st.TipShown[static_cast<size_t>(c.screen)] = -1; // spoken before
        const QSize size = a->frameGeometry().size();
        const QRect area = a->screen()->availableGeometry();
        c.command();
        EXPECT_TRUE(a->isVisible()) << c.what;
        EXPECT_EQ(st.AgentActive, 0) << c.what << ": the permission was used";
        EXPECT_EQ(st.TipShown[static_cast<size_t>(c.screen)], -1) << c.what;
        EXPECT_TRUE(Said(*a).contains(QString::fromUtf8(c.tip))) << c.what << ": " << Said(*a).toStdString();
        // Placed as asked, held inside the screen.
        EXPECT_EQ(a->pos(), HeldInside(area, c.spot(size.height()), size)) << c.what;
    }
}

// On a screen the start window fills there is no room beside it: the character stands over the
// window, clear of the Open page's tree and the Setup page's frames.
TEST_F(AssistantTest, CharacterStandsClearOfTheOpenTreeAndTheSetupPage)
{
    StartWithSample();
    AssistantCharacter* a = w->Agent();
    ASSERT_NE(a, nullptr);
    const QRect area = a->screen()->availableGeometry();
    w->move(area.topLeft());
    w->resize(area.width(), area.height() - 30);
    QApplication::processEvents();
    auto covered = [&](const char* what) {
        std::vector<std::string> out;
        const QRect agent = a->frameGeometry();
        for (QWidget* c : w->findChildren<QWidget*>()) {
            if (!c->isVisible() || !(qobject_cast<QTreeWidget*>(c) || qobject_cast<QGroupBox*>(c)))
                continue;
            if (QRect(c->mapToGlobal(QPoint(0, 0)), c->size()).intersects(agent))
                out.push_back(std::string(what) + ": " + c->objectName().toStdString());
        }
        return out;
    };
    for (const char* page : {"open", "Setup"}) {
        Click("SBar", page);
        // Asked to stand beside the window, as its activation places it: held inside the screen
        // it lands on the window.
        State().AgentPosX = static_cast<int16_t>(w->frameGeometry().right() + 1 + a->width());
        w->AssistantAssist(-1, State().AgentPosX, w->frameGeometry().bottom(), AppEntries::AgentPlace::OnBottom);
        a->speak(QStringLiteral("A tip long enough to fill the bubble of the character over a few lines of text."));
        QApplication::processEvents();
        ASSERT_TRUE(a->isVisible());
        EXPECT_TRUE(area.contains(a->frameGeometry()));
        EXPECT_EQ(covered(page), std::vector<std::string>{});
    }
}

// What the character says as a dialog opens goes when that dialog closes.
TEST_F(AssistantTest, SpeechOfADialogEndsWhenItCloses)
{
    StartWithSample();
    AssistantCharacter* a = w->Agent();
    ASSERT_NE(a, nullptr);
    QDialog dialog(w.get());
    QString during;
    QTimer::singleShot(0, &dialog, [&] {
        State().TipShown[54] = 0;
        w->AssistantAssist(54, 100, w->frameGeometry().top(), AppEntries::AgentPlace::BelowStartTop);
        QTimer::singleShot(20, &dialog, [&] {
            during = a->bubbleText();
            dialog.reject();
        });
    });
    dialog.exec();
    QApplication::processEvents();
    EXPECT_TRUE(during.contains(QStringLiteral("Each red button"))) << during.toStdString();
    EXPECT_TRUE(a->bubbleText().isEmpty()) << a->bubbleText().toStdString();
    EXPECT_TRUE(a->queued().isEmpty());
}

// What the character says of the statistics window, which stays open beside the program's other
// windows (no dialog), goes when that window closes.
TEST_F(AssistantTest, SpeechOfTheStatisticsWindowEndsWhenItCloses)
{
    StartWithSample();
    AssistantCharacter* a = w->Agent();
    ASSERT_NE(a, nullptr);
    a->show();
    State().TipShown[45] = 0;
    ASSERT_TRUE(Entries().frmsimout);
    Entries().frmsimout(false);
    frmsimout* stats = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<frmsimout*>(top); found && found->isVisible())
            stats = found;
    ASSERT_NE(stats, nullptr);
    ASSERT_EQ(QApplication::activeModalWidget(), nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(Said(*a).contains(QStringLiteral("There are 42 tables"))) << Said(*a).toStdString();
    EXPECT_EQ(a->windowHandle()->transientParent(), stats->windowHandle());
    stats->close();
    QApplication::processEvents();
    EXPECT_TRUE(a->bubbleText().isEmpty()) << a->bubbleText().toStdString();
    EXPECT_TRUE(a->queued().isEmpty());
}

// The character speaks of a dialog in front of it, as that dialog's tool window (so a window
// manager keeps it there), and goes back to the start window when the dialog closes; the dialog
// never owns it, so deleting the dialog takes nothing with it.
TEST_F(AssistantTest, CharacterStandsInFrontOfTheDialogItSpeaksOf)
{
    StartWithSample();
    AssistantCharacter* a = w->Agent();
    ASSERT_NE(a, nullptr);
    auto dialog = std::make_unique<QDialog>(w.get());
    dialog->resize(600, 400);
    QWindow* during = nullptr;
    QWindow* dialogWindow = nullptr;
    bool visibleDuring = false;
    QTimer::singleShot(0, dialog.get(), [&] {
        State().TipShown[54] = 0;
        w->AssistantAssist(54, 100, w->frameGeometry().top(), AppEntries::AgentPlace::BelowStartTop);
        QTimer::singleShot(20, dialog.get(), [&] {
            dialogWindow = dialog->windowHandle();
            during = a->windowHandle() ? a->windowHandle()->transientParent() : nullptr;
            visibleDuring = a->isVisible();
            dialog->reject();
        });
    });
    dialog->exec();
    QApplication::processEvents();
    ASSERT_NE(dialogWindow, nullptr);
    EXPECT_EQ(during, dialogWindow);
    EXPECT_TRUE(visibleDuring);
    EXPECT_EQ(a->windowHandle()->transientParent(), w->windowHandle());
    dialog.reset();
    QApplication::processEvents();
    EXPECT_EQ(a->parentWidget(), w.get());
    EXPECT_TRUE(a->isVisible());
}

// A dialog opened while the character was the active window (a desktop that activates it) is the
// character's own: the character speaking of it does not become its tool window, which would make
// each the other's and leave no way to show a further dialog over them.
TEST_F(AssistantTest, CharacterSpeakingOfADialogOverItselfLeavesItAbove)
{
    StartWithSample();
    AssistantCharacter* a = w->Agent();
    ASSERT_NE(a, nullptr);
    a->show();
    QDialog dialog(a);
    dialog.resize(400, 300);
    QWindow* during = nullptr;
    bool inner = false;
    QTimer::singleShot(0, &dialog, [&] {
        a->standInFrontOf(&dialog);
        during = a->windowHandle()->transientParent();
        // A further dialog over it opens and closes (not tried over a loop, where it would hang).
        if (during != dialog.windowHandle()) {
            QDialog over(&dialog);
            QTimer::singleShot(0, &over, [&] {
                inner = over.isVisible();
                over.reject();
            });
            over.exec();
        }
        dialog.reject();
    });
    dialog.exec();
    EXPECT_NE(during, dialog.windowHandle());
    EXPECT_TRUE(inner);
    a->standInFrontOf(nullptr);
    EXPECT_EQ(a->windowHandle()->transientParent(), w->windowHandle());
}

// Keeps every activation from a window, as a desktop without a window manager does.
class NoActivation : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::WindowActivate; }
};

// The start window greets once it is on the screen, although nothing activates it (no window
// manager): once per installation, not when the settings record says the welcome was given, never
// without a character; the opening page then gives way to the start page. Shown again later, it
// does not greet again.
TEST_F(AssistantTest, StartWindowGreetsOnceShownWithoutBeingActivated)
{
    NoActivation noActivation;
    struct Case {
        const char* what;
        int16_t seen, noAgent;
        bool greets;
    } cases[] = {
        {"first start", 0, 0, true},
        {"welcome given before", -1, 0, false},
        {"no character", 0, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w = std::make_unique<frmsim>();
        WireStartWindow(*w);
        ASSERT_TRUE(w->Form_Load(QString(), QString::fromStdString(dir.string())));
        ProgramState& st = State();
        st.TipShown.fill(0);
        st.UserSettings.setAssistantSeen(40, c.seen);
        st.NoAgent = c.noAgent;
        st.OpeningDone = 0;
        w->installEventFilter(&noActivation);
        w->resize(1100, 780);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        QApplication::processEvents();
        AssistantCharacter* a = w->Agent();
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->isVisible(), c.greets);
        EXPECT_EQ(Said(*a).contains(QStringLiteral("Welcome. I am the Sim Assistant")), c.greets);
        EXPECT_EQ(st.UserSettings.AssistantSeen(40), c.greets ? -1 : c.seen);
        if (c.greets) {
            UserSettingsRecord saved; // the next start knows
            ASSERT_TRUE(ReadRecord(dir / kSettingsFileName, 1, saved).ok());
            EXPECT_EQ(saved.AssistantSeen(40), -1);
        }
        // The move from the opening page to the start page is on its way.
        EXPECT_TRUE(w->findChild<QTimer*>(QStringLiteral("Timer3"))->isActive());

        a->stopAll();
        a->hide();
        w->hide();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        QApplication::processEvents();
        EXPECT_FALSE(a->isVisible()) << "greeted again";
        st.UserSettings.setAssistantSeen(40, 0); // the next case starts a fresh installation
        ASSERT_TRUE(st.SaveSettings().ok());
        w.reset();
        State().CloseAllFiles();
    }
}

// In Vantor mode the Vantor window greets once per installation: the welcome is remembered in the
// settings record's field at 746 (entry 2 of the welcomes given).
TEST_F(AssistantTest, VantorWindowGreetsOnceInVantorMode)
{
    UserSettingsRecord r;
    r.setVantorIntroShown(-1);
    EXPECT_EQ(r.AssistantSeen(2), -1);
    EXPECT_EQ(r.i16(746), -1);

    Start();
    AssistantCharacter* a = w->Agent();
    ASSERT_NE(a, nullptr);
    ProgramState& st = State();
    struct Case {
        const char* what;
        int16_t vantorMode, introShown, tipShown;
        bool greets;
    } cases[] = {
        {"first start in Vantor mode", -1, 0, 0, true},
        {"welcome given before", -1, -1, 0, false},
        {"tip spoken in this run", -1, 0, -1, false},
        {"not in Vantor mode", 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        a->stopAll();
        a->hide();
        st.VantorMode = c.vantorMode;
        st.UserSettings.setVantorIntroShown(c.introShown);
        st.TipShown[110] = c.tipShown;
        auto vantor = Vantor();
        vantor->show();
        QApplication::processEvents();
        EXPECT_EQ(a->isVisible(), c.greets) << c.what;
        EXPECT_EQ(Said(*a).contains(QStringLiteral("Welcome. I am the Sim Assistant")), c.greets) << c.what;
        if (c.greets) {
            EXPECT_EQ(st.UserSettings.VantorIntroShown(), -1) << c.what;
            EXPECT_EQ(st.TipShown[110], -1) << c.what;
            // The settings were saved: the next start knows.
            UserSettingsRecord saved;
            ASSERT_TRUE(ReadRecord(dir / kSettingsFileName, 1, saved).ok());
            EXPECT_EQ(saved.AssistantSeen(2), -1) << c.what;
        }
        // Shown again later: no second greeting.
        a->hide();
        vantor->hide();
        vantor->show();
        QApplication::processEvents();
        EXPECT_FALSE(a->isVisible()) << c.what << " (again)";
        vantor->close();
    }
    st.VantorMode = 0;
}

// Every window of the balloon groups is a window of the program, named as the program names it,
// and its controls get their balloons.
TEST_F(AssistantTest, BalloonGroupsNameTheProgramsWindows)
{
    StartWithSample();
    auto vantor = Vantor();
    frmsimout stats;
    frmVantorb viewer(SharedVantorViewer());
    struct Case {
        BalloonGroup group;
        QWidget* window;
        const char* control; // a control of the window with a text in the group
    } cases[] = {
        {BalloonGroup::Setup, w.get(), "cmdball"},
        {BalloonGroup::Vantor, vantor.get(), "cmdDo(1)"},
        {BalloonGroup::Stats, &stats, "ppb_3"},
        {BalloonGroup::Viewer, &viewer, "txtKelly"},
    };
    const BalloonHelp* balloons = InstalledBalloonHelp();
    ASSERT_NE(balloons, nullptr);
    ASSERT_EQ(BalloonWindows().size(), std::size(cases));
    for (const Case& c : cases) {
        const std::string name = c.window->objectName().toStdString();
        EXPECT_EQ(BalloonGroupOf(name), c.group) << name;
        auto* control = c.window->findChild<QWidget*>(QString::fromUtf8(c.control));
        ASSERT_NE(control, nullptr) << name << " " << c.control;
        EXPECT_EQ(balloons->TextFor(control), BalloonText(c.group, BalloonKeyOf(c.control)).value_or("")) << name;
        EXPECT_FALSE(balloons->TextFor(control).empty()) << name;
    }
}

// The statistics grids' balloons are the statistics window's table descriptions: the table on
// view for G1, the summary's for G2.
TEST_F(AssistantTest, StatisticsGridBalloonsReadTheTableDescriptions)
{
    StartWithSample();
    frmsimout stats;
    const BalloonHelp* balloons = InstalledBalloonHelp();
    ASSERT_NE(balloons, nullptr);
    const auto help = StatsHelpTexts();
    auto* g1 = stats.findChild<QTableView*>(QStringLiteral("G1"));
    auto* g2 = stats.findChild<QTableView*>(QStringLiteral("G2"));
    ASSERT_TRUE(g1 && g2);
    for (int type : {1, 12, 0}) {
        State().UserSettings.setStatsTableType(static_cast<int16_t>(type));
        ASSERT_FALSE(help[static_cast<size_t>(type)].empty()) << type;
        // The pointer rests on the grid's cells.
        EXPECT_EQ(balloons->TextFor(g1->viewport()), help[static_cast<size_t>(type)]) << type;
        EXPECT_EQ(balloons->TextFor(g2->viewport()), help[0]) << type;
    }
}

// While a dialog the start window opened holds its handle (SetupHwnd 0), the start window shows no
// balloons; its next activation brings them back.
TEST_F(AssistantTest, NoStartWindowBalloonsWhileSetupHwndIsZero)
{
    Start();
    const BalloonHelp* balloons = InstalledBalloonHelp();
    ASSERT_NE(balloons, nullptr);
    auto* cmdball = w->findChild<QWidget*>(QStringLiteral("cmdball"));
    ASSERT_NE(cmdball, nullptr);
    w->doactivate();
    EXPECT_NE(State().SetupHwnd, 0);
    EXPECT_EQ(balloons->TextFor(cmdball), "Click to turn Help Balloons off.");
    State().SetupHwnd = 0;
    EXPECT_EQ(balloons->TextFor(cmdball), "");
    w->doactivate();
    EXPECT_EQ(balloons->TextFor(cmdball), "Click to turn Help Balloons off.");
}

// Help opens the window's own topic: the statistics view and the report options of the
// statistics window, the contents from its Contents entry, the shuffle page from the step list
// editor. Every page named ships with the program.
TEST_F(AssistantTest, HelpOpensTheWindowsOwnTopic)
{
    std::filesystem::copy(std::filesystem::path(KELVANE_SOURCE_DIR) / "data" / "shipped" / "help", dir / "help");
    StartWithSample();
    WatchHelp();
    {
        frmsimout stats;
        stats.OBar_ToolClick(QStringLiteral("Help"));
        stats.setProperty("helpContext", 79); // as the report options panel sets it
        stats.OBar_ToolClick(QStringLiteral("Help"));
        stats.setProperty("helpContext", 69);
        stats.OBar_ToolClick(QStringLiteral("Help"));
        stats.OBar_ToolClick(QStringLiteral("miHContents"));
    }
    {
        frmstrip editor(State());
        editor.BetBar_ToolClick(QStringLiteral("help"));
    }
    EXPECT_EQ(opened, (QStringList{"statistics.html", "reportoptions.html", "statistics.html", "index.html", "shuffle.html"}));
    EXPECT_TRUE(dialogs.messages.empty());
    const QDir help(QStringLiteral(KELVANE_SOURCE_DIR "/data/shipped/help"));
    for (const QString& page : opened)
        EXPECT_TRUE(help.exists(page)) << page.toStdString();
}

} // namespace
} // namespace kel
