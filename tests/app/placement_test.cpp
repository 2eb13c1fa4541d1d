// Every window and dialog of the program opens inside the screen's available area, on a small
// screen and with no window manager to move it, also when the window that opens it stands low on
// the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/frmsim.h"
#include "strategy/bet/frmsimbet.h"
#include "strategy/play/frmtabhn.h"
#include "configlib/configlibrary.h"
#include "platform/assistant.h"
#include "platform/placement.h"
#include "startwindow_fixture.h"

namespace kel {
namespace {

using apptest::StartWindowFixture;

// Smaller than any screen the program is used on today. (At 800 x 600 every window fits but the
// Vantor window, whose pages need 642 pixels of height.)
constexpr int kScreenWidth = 1024, kScreenHeight = 700;

class PlacementTest : public StartWindowFixture {
protected:
    PlacementTest() : StartWindowFixture("app_placement_tests", "kelvane-place-") {}

    void SetUp() override
    {
        test::OffscreenScreenSize(kScreenWidth, kScreenHeight);
        StartWindowFixture::SetUp();
        static bool installed = false;
        if (!installed)
            InstallWindowPlacement(*qApp);
        installed = true;
    }
};

// Every window the program's entries open, looked at while it is open, then hidden (which also
// ends a modal window's own loop).
class WindowWatch {
public:
    explicit WindowWatch(std::set<QWidget*> known) : known_(std::move(known))
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
        timer_.start();
    }

    // One window seen: its name and where it opened.
    struct Seen {
        std::string name;
        QRect frame;
    };
    std::vector<Seen> seen;

    // Looks at the windows open now; hides the modal one on top, and with `all` every other.
    void Look(bool all = false)
    {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible() || known_.count(top) || top->windowType() == Qt::Popup || top->windowType() == Qt::ToolTip)
                continue;
            if (!looked_.count(top)) {
                looked_.insert(top);
                seen.push_back({top->objectName().toStdString() + " \"" + top->windowTitle().toStdString() + "\"",
                                top->frameGeometry()});
            }
        }
        if (QWidget* modal = QApplication::activeModalWidget(); modal && !known_.count(modal))
            modal->hide();
        if (all)
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible() && !known_.count(top))
                    top->hide();
    }

private:
    std::set<QWidget*> known_;
    std::set<QWidget*> looked_;
    QTimer timer_;
};

TEST_F(PlacementTest, EveryWindowOpensInsideTheScreen)
{
    WireEntries();
    Start();
    State().UserSettings.setSimName(kSampleConfigName);
    Click("mnuFile", "Open Previous");
    ASSERT_EQ(w->Dispatcher().ConfigOpen, -1);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(area.width(), kScreenWidth);
    // The start window dragged to the lower right: windows placed from it would open off the screen.
    w->showNormal();
    w->resize(900, 560);
    w->move(area.right() - 300, area.bottom() - 200);
    QApplication::processEvents();

    AppEntries& e = Entries();
    const std::vector<std::pair<const char*, std::function<void()>>> windows = {
        {"frmabout", e.frmabout},     {"frmAsst", e.frmAsst},       {"frmeff", e.frmeff},
        {"frmDS16", e.frmDS16},       {"frmInc", e.frmInc},         {"frmdefine", e.frmdefine},
        {"FRMSIMBET", e.FRMSIMBET},   {"frmBatch", e.frmBatch},     {"frmstd", e.frmstd},
        {"frmSTSel", e.frmSTSel},     {"frmstdef", e.frmstdef},     {"frmSTSet", e.frmSTSet},
        {"frmstrip", e.frmstrip},     {"frmBetSC", e.frmBetSC},     {"frmCustTC", e.frmCustTC},
        {"frmBonusNew", e.frmBonusNew}, {"frmCustBP", e.frmCustBP}, {"frmMultP", e.frmMultP},
        {"frmMultB", e.frmMultB},     {"frmImport2", e.frmImport2}, {"frmCInf", e.frmCInf},
        {"frmVantor", e.frmVantor},   {"MainFrame", e.MainFrame},
        {"frmsystems", [] { if (Entries().frmsystems) Entries().frmsystems(); }},
        {"frmWhich", [] { if (Entries().frmWhich) Entries().frmWhich("Basic Strategy", "Hi-Lo"); }},
    };
    std::set<QWidget*> known;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible())
            known.insert(top);
    if (w->Agent())
        known.insert(w->Agent());
    size_t opened = 0;
    for (const auto& [entry, open] : windows) {
        if (!open)
            continue; // not part of the program
        WindowWatch watch(known);
        open();
        watch.Look(true);
        QApplication::processEvents();
        watch.Look(true);
        EXPECT_FALSE(watch.seen.empty()) << entry << " opened no window";
        for (const WindowWatch::Seen& s : watch.seen) {
            ++opened;
            EXPECT_TRUE(area.contains(s.frame)) << entry << ": " << s.name << " opened at " << s.frame.x() << ","
                                                << s.frame.y() << " " << s.frame.width() << "x" << s.frame.height();
        }
    }
    EXPECT_GE(opened, windows.size());
}

// The strategy windows open a small step below and right of the window that opens them (the
// step is kept in twips: 28 pixels at 15 twips a pixel), not with their corner at its centre.
TEST_F(PlacementTest, StrategyWindowsOpenAStepFromTheirOwnersCorner)
{
    WireEntries();
    Start();
    State().UserSettings.setSimName(kSampleConfigName);
    Click("mnuFile", "Open Previous");
    ASSERT_EQ(w->Dispatcher().ConfigOpen, -1);
    const ProgramState& st = State();
    ASSERT_GT(st.TwipsPerPixel, 0);
    const int step = st.FormOffset / st.TwipsPerPixel;
    EXPECT_LE(step, 28);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    w->showNormal();
    w->resize(700, 500);
    w->move(area.left() + 40, area.top() + 30);
    QApplication::processEvents();
    play::WorkingTables tables;
    FRMSIMBET bet(State(), {}, w.get());
    frmtabhn table(State(), tables, 0, w.get());
    for (QWidget* window : {static_cast<QWidget*>(&bet), static_cast<QWidget*>(&table)}) {
        window->show();
        QApplication::processEvents();
        const QRect f = window->frameGeometry();
        EXPECT_EQ(f.topLeft(), HeldInside(area, w->pos() + QPoint(step, step), f.size())) << window->windowTitle().toStdString();
        EXPECT_TRUE(area.contains(f)) << window->windowTitle().toStdString();
        window->hide();
    }
}

} // namespace
} // namespace kel
