/*
 * Checks that the set-up pages and the model behind them agree in both directions, and saves a
 * picture of each page. Each test fills the Env records, builds SetupPages over the form and then
 * calls getcfg, so loaded values must reach widgets that already exist. Widgets are looked up by
 * object name, and the index in a name such as "optx(0)" is the one passed to the model.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

#include "fixture.h"
#include "setup/setuppages.h"
#include "tests/layoutcheck.h"
#include "tests/windowfixture.h"

using namespace kel;
using namespace kel::setup;
using namespace kel::setup::test;

namespace {
QApplication& App() { return kel::test::App("setup_pages_tests"); }
} // namespace

TEST(SetupPages, MirrorTheModelBothWays)
{
    // Qt needs its application object before the first widget is constructed, so this comes ahead
    // of SetupPages.
    App();
    Env env("pages");
    MakeConfig({.seed = 40, .simType = 1, .players = 4}, env.P, env.S);
    env.form.ConfigOpen = -1;
    SetupPages pages(env.form);
    env.form.getcfg();
    SetupModel& m = env.form.model();

    // Model into widgets.
    auto* decks = pages.findChild<QSpinBox*>("sp(0)");
    ASSERT_NE(decks, nullptr);
    EXPECT_EQ(decks->value(), 6);
    auto* das = pages.findChild<QCheckBox*>("optx(0)");
    ASSERT_NE(das, nullptr);
    EXPECT_EQ(das->isChecked(), m.checked("optx", 0));
    EXPECT_EQ(pages.findChild<QLineEdit*>("Text2")->text(), QString::fromStdString(m.text("Text2")));
    EXPECT_EQ(pages.findChild<QComboBox*>("cmbSim")->currentIndex(), 1);
    EXPECT_EQ(pages.findChild<QTabBar*>("vtab3")->count(), 4);
    // Six decks hold 6 * 16 = 96 ten-valued cards.
    EXPECT_EQ(pages.findChild<QTableWidget*>("GShoe")->item(2, 9)->text(), "96");

    // Widgets into the model, raising the same handlers.
    int clicks = 0;
    m.on("optx", [&](int) { ++clicks; });
    das->click();
    EXPECT_EQ(m.checked("optx", 0), das->isChecked());
    // Exactly one call: a change echoed back between widget and model could raise the handler
    // again.
    EXPECT_EQ(clicks, 1);
    decks->setValue(2);
    EXPECT_EQ(m.spin(0), 2);
    pages.findChild<QRadioButton*>("optCut(3)")->click();
    EXPECT_EQ(m.selected("optCut"), 3);
    pages.findChild<QRadioButton*>("optCut(3)")->click(); // clicking it again keeps it selected
    EXPECT_EQ(m.selected("optCut"), 3);
    EXPECT_TRUE(pages.findChild<QRadioButton*>("optCut(3)")->isChecked());

    // Page and seat tabs run the seat handlers.
    pages.pageTabs()->setCurrentIndex(kPlayingPage);
    EXPECT_EQ(env.form.PlaySeat, 0);
    // Seats count from 0 and captions from 1, so tab 2 gives PlaySeat 2 and "Player #3".
    pages.findChild<QTabBar*>("vtab3")->setCurrentIndex(2);
    EXPECT_EQ(env.form.PlaySeat, 2);
    EXPECT_EQ(pages.findChild<QLabel*>("SSPanel2(11)")->text(), "Player #3 Playing Strategies");
    EXPECT_TRUE(std::filesystem::exists(env.file(".cfa")));
}

TEST(SetupPages, RenderEveryPage)
{
    App();
    Env env("shots");
    MakeConfig({.seed = 41, .simType = 0, .players = 3}, env.P, env.S);
    env.S.setText(1008, 50, "Six deck H17");
    env.form.ConfigOpen = -1;
    SetupPages pages(env.form);
    QString caption;
    // Connected before getcfg, since a caption emitted during the load would not reach a later
    // connection.
    QObject::connect(&pages, &SetupPages::captionChanged, [&](const QString& c) { caption = c; });
    env.form.getcfg();
    EXPECT_TRUE(caption.startsWith("Kelvane High Speed Simulator: Six deck H17"));
    pages.resize(1100, 760);
    pages.show();

    const QString dir = QString(KELVANE_BINARY_DIR) + "/screenshots";
    // QImage::save does not create directories, so the folder must exist before the first picture
    // is written.
    QDir().mkpath(dir);
    const std::pair<int, const char*> shots[] = {
        {kConfigPage, "config"}, {kRulesPage, "rules"}, {kPayoffsPage, "payoffs"}, {kPlayingPage, "playing"},
        {kBettingPage, "betting"}, {kTcCalcPage, "tccalc"}, {kIndexesPage, "indexes"}, {kComplexPage, "complex"}};
    for (auto [page, name] : shots) {
        pages.pageTabs()->setCurrentIndex(page);
        // Lets the pending layout and show events of the newly chosen page run before it is
        // measured and grabbed.
        QApplication::processEvents();
        EXPECT_TRUE(kel::test::LayoutIsWhole(&pages, name));
        QImage img = pages.grab().toImage();
        EXPECT_FALSE(img.isNull());
        EXPECT_TRUE(img.save(dir + "/setup-" + name + ".png")) << name;
    }
    // The "Other Players" tab covers the Playing page with its message and the general strategy.
    pages.pageTabs()->setCurrentIndex(kPlayingPage);
    pages.findChild<QTabBar*>("vtab3")->setCurrentIndex(1);
    QApplication::processEvents();
    // isVisible also needs every ancestor shown, so this relies on the earlier show() and on the
    // Playing page being current.
    EXPECT_TRUE(pages.findChild<QComboBox*>("cmbOther")->isVisible());
    EXPECT_TRUE(kel::test::LayoutIsWhole(&pages, "other players"));
    EXPECT_TRUE(pages.grab().toImage().save(dir + "/setup-otherplayers.png"));
}
