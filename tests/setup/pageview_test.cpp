// The set-up pages over the page logic: what the logic decides (grid colours, masks, frames,
// tab colours) shows in the widgets, and what a user does in the widgets reaches the logic.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "base/boxnumber.h"
#include "base/recordfile.h"
#include "fixture.h"
#include "setup/frmfa.h"
#include "state/programstate.h"
#include "setup/indexgrids.h"
#include "setup/pagelogic.h"
#include "setup/pagewidgets.h"
#include "setup/setupconv.h"
#include "setup/setuppages.h"
#include "tests/layoutcheck.h"
#include "tests/typednumbers.h"
#include "tests/userlocale.h"
#include "tests/windowfixture.h"

using namespace kel;
using namespace kel::setup;
using namespace kel::setup::test;

namespace {

QApplication& App() { return kel::test::App("setup_view_tests"); }

// A configuration with no table chosen but Hard DD and Hard H/S, nothing complex in force and
// the Standard simulator; `tweak` changes it further before it is loaded.
struct View {
    Env env;
    PageLogic logic;
    std::unique_ptr<SetupPages> pages;
    SetupModel& m;

    explicit View(const std::string& tag, const std::function<void(SimParamRecord&)>& tweak = {})
        : env(tag), logic(env.form), m(env.form.model())
    {
        App();
        MakeConfig({.seed = 77, .simType = 0, .players = 3}, env.P, env.S);
        for (size_t i = 1; i <= 6; ++i)
            env.P.setI16(4425, i, i == 1 || i == 6 ? -1 : 0);
        for (size_t off : {4497, 4505, 8971, 8051, 8053, 7955})
            env.P.setI16(off, 0);
        for (size_t i = 0; i < 7; ++i) {
            env.P.setI16(6259, i, 0);
            env.P.setI16(7975, i, 0);
        }
        for (size_t i = 0; i < 16; ++i)
            env.P.setI16(5745, i, 0);
        for (int r = 1; r <= 5; ++r)
            for (int c = 1; c <= 10; ++c)
                env.P.setByte(IndexSelectionOffset(false, 1, r, c), (r + c) % 2 ? 0 : 255);
        if (tweak)
            tweak(env.P);
        env.form.ConfigOpen = -1;
        pages = std::make_unique<SetupPages>(env.form, logic);
        env.form.getcfg();
    }

    template <class W>
    W* find(const char* name) const
    {
        W* w = pages->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QGroupBox* frame(const std::string& group) const
    {
        return pages->findChild<QGroupBox*>(QString::fromStdString("frame:" + group));
    }
    bool hidden(const char* name) const { return find<QWidget>(name)->isHidden(); }
    void click(QTableWidget* t, int row, int col) const
    {
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(t->model()->index(row, col)).center());
    }
};

QColor Background(QTableWidget* t, int row, int col) { return t->item(row, col)->background().color(); }

} // namespace

TEST(SetupView, IndexGridShowsAndTogglesTheRecord)
{
    View v("view-gi");
    auto* gi = v.find<QTableWidget>("GI");
    auto* tabs = v.find<QTabBar>("VTabI");
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), "Hard DD");
    EXPECT_EQ(tabs->tabText(1), "Hard H/S");
    EXPECT_FALSE(gi->isHidden());
    ASSERT_EQ(gi->rowCount(), 6);
    ASSERT_EQ(gi->columnCount(), 11);
    EXPECT_EQ(gi->item(0, 10)->text(), "A");
    EXPECT_EQ(gi->item(1, 0)->text(), "11");
    EXPECT_EQ(Background(gi, 1, 1), QColor(0, 255, 0));
    EXPECT_EQ(Background(gi, 1, 2), QColor(255, 0, 0));

    // A click toggles the cell and its byte together.
    const size_t byte = IndexSelectionOffset(false, 1, 1, 2);
    v.pages->resize(1100, 800);
    v.pages->show();
    v.pages->pageTabs()->setCurrentIndex(kIndexesPage);
    QApplication::processEvents();
    v.click(gi, 1, 2);
    EXPECT_EQ(v.env.P.byte(byte), 255);
    EXPECT_EQ(Background(gi, 1, 2), QColor(0, 255, 0));
    v.click(gi, 1, 0); // a row label is not a choice
    EXPECT_EQ(gi->item(1, 0)->text(), "11");

    // The tab row picks the table; a new table box adds its tab.
    tabs->setCurrentIndex(1);
    EXPECT_EQ(v.logic.ShownIndexTable, 6);
    EXPECT_EQ(gi->rowCount(), 7);
    v.find<QCheckBox>("optType(3)")->click();
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(1), "Split");

    // Hole-carding switched on lays the grid out by the dealer's two-card totals.
    v.find<QCheckBox>("HeatOn(2)")->click();
    EXPECT_EQ(gi->columnCount(), 24);
    EXPECT_EQ(gi->item(0, 18)->text(), "AA");
    EXPECT_TRUE(v.frame("Indexes")->isHidden());

    // No table chosen: no tab row and no grid.
    for (int i : {1, 3, 6})
        v.find<QCheckBox>(("optType(" + std::to_string(i) + ")").c_str())->click();
    EXPECT_TRUE(tabs->isHidden());
    EXPECT_TRUE(gi->isHidden());
}

TEST(SetupView, SimulatorTypeChosenOnThePageMasksAndIsStored)
{
    View v("view-mask");
    auto* sim = v.find<QComboBox>("cmbSim");
    EXPECT_TRUE(v.pages->findChild<QWidget*>("SSHalf(14)") != nullptr);
    EXPECT_EQ(v.pages->findChild<QWidget*>("SSHalf(15)"), nullptr);

    struct Case {
        int type;
        std::vector<const char*> hidden, shown;
        std::vector<std::string> hiddenFrames, shownFrames;
    };
    const Case cases[] = {
        {3,
         {"optx(85)", "BonusP(15)", "SSHalf(14)", "optx(17)", "optx(18)", "sp(3)", "sp(9)", "optTrueEdge"},
         {"GShoe", "optx(103)", "optx(34)", "sp(0)", "sp(12)"},
         {"Dealing", "Bonuses", "Payoffs", "Data Collection"},
         {"Shoe Contents", "Shoe", "Dealer"}},
        {2,
         {"GShoe", "SSBonus", "sp(0)", "sp(10)", "optnr", "sp(5)", "pnlbbbased", "optTrueEdge"},
         {"optx(85)", "BonusP(15)", "SSHalf(14)", "sp(12)", "optx(17)"},
         {"Data Collection", "Shoe Contents"},
         {"Shoe", "Bonuses"}},
        {0,
         {"opte(255)", "optTrueEdge"}, // the per-seat half-count flag is kept, never shown
         {"GShoe", "sp(0)", "sp(9)", "sp(14)", "optx(17)", "optx(85)", "SSHalf(14)", "sp(5)"},
         {},
         {"Dealing", "Data Collection", "Bonuses", "Payoffs", "Shoe"}},
    };
    for (const Case& c : cases) {
        sim->setCurrentIndex(c.type);
        EXPECT_EQ(v.env.P.i16(3717), c.type);
        FixedRecord<14443> onDisk;
        ASSERT_TRUE(ReadRecord(v.env.file(".zra"), 1, onDisk));
        EXPECT_EQ(onDisk.i16(3717), c.type);
        for (const char* name : c.hidden)
            EXPECT_TRUE(v.hidden(name)) << name << " under type " << c.type;
        for (const char* name : c.shown)
            EXPECT_FALSE(v.hidden(name)) << name << " under type " << c.type;
        for (const std::string& g : c.hiddenFrames)
            EXPECT_TRUE(v.frame(g)->isHidden()) << g << " under type " << c.type;
        for (const std::string& g : c.shownFrames)
            EXPECT_FALSE(v.frame(g)->isHidden()) << g << " under type " << c.type;
    }

    // The label of a masked spinner goes with it.
    sim->setCurrentIndex(1);
    auto* yourSeat = v.find<QWidget>("sp(82)");
    EXPECT_TRUE(yourSeat->isHidden());
    for (QLabel* l : v.pages->findChildren<QLabel*>()) {
        if (l->buddy() == yourSeat) {
            EXPECT_TRUE(l->isHidden());
        }
    }

    // Frames the Indexes page options show and hide.
    v.find<QCheckBox>("optIndOpt(1)")->click();
    EXPECT_TRUE(v.frame("Index Selection Tables")->isHidden());
    EXPECT_TRUE(v.frame("Table Sets")->isHidden());
    EXPECT_FALSE(v.frame("Composition Dependent Indexes")->isHidden());
    v.find<QCheckBox>("optIndOpt(1)")->click();
    EXPECT_FALSE(v.frame("Index Selection Tables")->isHidden());
    EXPECT_TRUE(v.frame("Composition Dependent Indexes")->isHidden());
}

TEST(SetupView, OptionGroupsKeepTheUsersChoiceThroughAStore)
{
    struct Case {
        const char* button;
        const char* group;
        int index;
        size_t offset;
    };
    const Case cases[] = {{"optSpeed(5)", "optSpeed", 5, 4439}, {"optSpeed(0)", "optSpeed", 0, 4439},
                          {"optCut(3)", "optCut", 3, 6239},     {"optCut(0)", "optCut", 0, 6239},
                          {"optP(2)", "optP", 2, 6237},         {"optP(1)", "optP", 1, 6237}};
    View v("view-options", [](SimParamRecord& P) {
        P.setI16(3717, 4); // the shuffle options are enabled for Real Shuffle only
        P.setI16(4439, 1);
        P.setI16(6239, 1);
        P.setI16(6237, 0);
    });
    for (const Case& c : cases) {
        auto* b = v.find<QRadioButton>(c.button);
        ASSERT_TRUE(b->isEnabled()) << c.button;
        b->click();
        EXPECT_EQ(v.env.P.i16(c.offset), c.index) << "written at once: " << c.button;
        ASSERT_TRUE(v.env.form.StoreConfig());
        EXPECT_EQ(v.m.selected(c.group), c.index) << c.button;
        EXPECT_TRUE(b->isChecked()) << c.button;
        FixedRecord<14443> onDisk;
        ASSERT_TRUE(ReadRecord(v.env.file(".zra"), 1, onDisk));
        EXPECT_EQ(onDisk.i16(c.offset), c.index) << c.button;
    }
}

TEST(SetupView, ComplexTabsAndCustomBonusButtonShowWhatIsInForce)
{
    View v("view-colours");
    auto* complex = v.find<ColourTabWidget>("VTABD");
    ColourTabBar* bar = complex->colourTabBar();
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(bar->tabColour(i).isValid()) << i;

    const QColor orange(255, 128, 64);
    complex->setCurrentIndex(3);
    v.find<QCheckBox>("optTeam")->click();
    EXPECT_EQ(bar->tabColour(3), orange);
    EXPECT_EQ(complex->currentIndex(), 3) << "recolouring keeps the sub-tab the user is on";
    v.find<QCheckBox>("OptDlrErr(4)")->click();
    EXPECT_EQ(bar->tabColour(1), orange);
    v.find<QCheckBox>("SessOpt1(1)")->click(); // not one of the session options that count
    EXPECT_FALSE(bar->tabColour(0).isValid());
    v.find<QCheckBox>("SessOpt1(5)")->click();
    EXPECT_EQ(bar->tabColour(0), orange);
    v.find<QCheckBox>("optTeam")->click();
    EXPECT_FALSE(bar->tabColour(3).isValid());

    auto* bonus = v.find<QPushButton>("SSBonus");
    EXPECT_EQ(bonus->property("attention").toInt(), 0);
    v.env.P.setI16(5745, 9, 1);
    v.logic.DoBlink1();
    EXPECT_EQ(bonus->property("attention").toInt(), 3);
    EXPECT_TRUE(bonus->font().bold());
    v.env.P.setI16(5745, 9, 0);
    v.logic.DoBlink1();
    EXPECT_EQ(bonus->property("attention").toInt(), 0);
    EXPECT_FALSE(bonus->font().bold());
}

TEST(SetupView, TypedInputGoesThroughTheChecks)
{
    View v("view-typed");
    v.pages->show();

    // Whole-number boxes: characters other than digits and a decimal sign never arrive (the
    // decimal sign does, so that a decimal is never read as its digits alone).
    auto* bankroll = v.find<QLineEdit>("SessText(0)");
    bankroll->setFocus();
    bankroll->end(false);
    QTest::keyClicks(bankroll, "2a-.5");
    EXPECT_EQ(bankroll->text(), "10002.5");
    EXPECT_EQ(v.m.text("SessText", 0), "10002.5");
    auto* heat = v.find<QLineEdit>("HeatText(0)");
    heat->end(false);
    QTest::keyClicks(heat, "7");
    QTest::keyClick(heat, Qt::Key_Backspace);
    QTest::keyClicks(heat, "x.");
    EXPECT_EQ(v.m.text("HeatText", 0), "90.");

    // The team-play percentages: rewritten, or refused with the cell kept.
    auto* g10 = v.find<QTableWidget>("G10");
    struct Case {
        const char* typed;
        const char* kept;
        bool refused;
    };
    const Case cases[] = {{"50%", "50", false}, {"5a", "50", true}, {"-12.7", "12", false}, {"%", "12", true}, {"", "", false}};
    for (const Case& c : cases) {
        v.env.messages.clear();
        g10->item(1, 2)->setText(c.typed);
        EXPECT_EQ(v.m.cell("G10", 1, 2), c.kept) << c.typed;
        EXPECT_EQ(g10->item(1, 2)->text(), c.kept) << c.typed;
        ASSERT_EQ(v.env.messages.size(), c.refused ? 1u : 0u) << c.typed;
        if (c.refused) {
            EXPECT_EQ(v.env.messages[0], "Non-numeric character");
        }
    }

    // A click on a count of the shoe makes the shoe a modified one.
    v.m.setChecked("optx", 103, false);
    v.pages->pageTabs()->setCurrentIndex(kPayoffsPage);
    QApplication::processEvents();
    auto* shoe = v.find<QTableWidget>("GShoe");
    v.click(shoe, 1, 3); // the rank row is a label
    EXPECT_FALSE(v.m.checked("optx", 103));
    v.click(shoe, 2, 3);
    EXPECT_TRUE(v.m.checked("optx", 103));
    EXPECT_TRUE(v.find<QCheckBox>("optx(103)")->isChecked());
}

// Decimals typed into the pages' boxes with the user's decimal sign or with a point are saved as
// the numbers they are, and the pages filled again show them with the user's sign; a text that is
// no number in any form of the locale is refused by the box's own message, and nothing is saved.
TEST(SetupView, DecimalsTypedInTheUsersLocaleAreSavedAndShownAgain)
{
    for (const char* locale : kel::test::kNumberLocales) {
        SCOPED_TRACE(locale);
        kel::test::UserLocale under(locale);
        View v(std::string("view-locale-") + locale);
        v.pages->show();
        auto type = [&](const char* name, const std::string& text) {
            auto* box = v.find<QLineEdit>(name);
            box->selectAll();
            QTest::keyClicks(box, QString::fromStdString(text));
        };
        type("Text5", BoxText("2.5"));
        type("Text2", "12.5");
        v.find<QTableWidget>("G10")->item(1, 3)->setText(QString::fromStdString(BoxText("-12.7")));
        v.env.messages.clear();
        v.env.form.SaveConfig();
        EXPECT_TRUE(v.env.messages.empty()) << v.env.messages.front();
        SimParamRecord onDisk;
        ASSERT_TRUE(ReadRecord(v.env.file(".zra"), 1, onDisk));
        EXPECT_EQ(onDisk.f32(4451), 2.5f);
        EXPECT_EQ(onDisk.currency(2850), 12500000.0);
        EXPECT_EQ(onDisk.i16(7959, 2), 12);

        v.env.form.getcfg();
        EXPECT_EQ(v.find<QLineEdit>("Text5")->text().toStdString(), BoxText("2.5"));
        EXPECT_EQ(v.find<QLineEdit>("Text2")->text().toStdString(), BoxText("12.5"));
        EXPECT_EQ(v.find<QTableWidget>("G10")->item(1, 3)->text(), QStringLiteral("12"));

        type("Text2", "1,2,3");
        std::filesystem::remove(v.env.file(".zra"));
        v.env.form.SaveConfig();
        EXPECT_EQ(v.env.messages, std::vector<std::string>{"Number of hands is not numeric"});
        EXPECT_FALSE(std::filesystem::exists(v.env.file(".zra")));
    }
}

// Rounds (Millions) reads what the user types in the user's form of numbers: digit groups ("1.000"
// is a thousand under a decimal comma), either decimal sign where it cannot be a group, the currency
// form, and any space where the locale groups with one. A text that is no number in the locale is
// refused by the box's message, and nothing is saved.
TEST(SetupView, RoundsTypedInTheUsersFormOfNumbersAreSavedAsWritten)
{
    for (const char* locale : {"en_US.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
        kel::test::UserLocale under(locale);
        View v(std::string("view-typed-") + locale);
        v.pages->show();
        auto* rounds = v.find<QLineEdit>("Text2");
        for (const kel::test::TypedNumber& t : kel::test::TypedNumbers()) {
            if (std::string(t.locale) != locale)
                continue;
            SCOPED_TRACE(std::string(locale) + " \"" + t.typed.toStdString() + "\"");
            rounds->selectAll();
            kel::test::TypeKeys(rounds, t.typed);
            ASSERT_EQ(rounds->text(), t.typed);
            std::filesystem::remove(v.env.file(".zra"));
            v.env.messages.clear();
            v.env.form.SaveConfig();
            if (!t.value) {
                EXPECT_EQ(v.env.messages, std::vector<std::string>{"Number of hands is not numeric"});
                EXPECT_FALSE(std::filesystem::exists(v.env.file(".zra")));
                continue;
            }
            EXPECT_TRUE(v.env.messages.empty()) << v.env.messages.front();
            SimParamRecord onDisk;
            ASSERT_TRUE(ReadRecord(v.env.file(".zra"), 1, onDisk));
            EXPECT_EQ(onDisk.currency(2850), *t.value * 1e6);
            EXPECT_EQ(rounds->text().toStdString(), RoundsText(*t.value * 1e6));
        }
    }
}

// A text that is no number typed into Ratio stores 1.0 and shows it, in every locale, whatever
// ratio was stored (one that shows as "1.0" too among them).
TEST(SetupView, ARatioThatIsNoNumberStoresOne)
{
    for (const char* locale : {"en_US.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"})
        for (const float stored : {1.02f, 0.96f, 2.5f}) {
            SCOPED_TRACE(std::string(locale) + " over " + std::to_string(stored));
            kel::test::UserLocale under(locale);
            View v("view-ratio", [stored](SimParamRecord& p) { p.setF32(4451, stored); });
            v.pages->show();
            auto* ratio = v.find<QLineEdit>("Text5");
            ratio->selectAll();
            kel::test::TypeKeys(ratio, QStringLiteral("abc"));
            v.env.messages.clear();
            v.env.form.SaveConfig();
            EXPECT_TRUE(v.env.messages.empty()) << v.env.messages.front();
            SimParamRecord onDisk;
            ASSERT_TRUE(ReadRecord(v.env.file(".zra"), 1, onDisk));
            EXPECT_EQ(onDisk.f32(4451), 1.0f);
            EXPECT_EQ(ratio->text().toStdString(), BoxText("1.0"));
        }
}

// A whole-number box whose keys are digits takes the decimal sign too, so a decimal typed is
// rounded as the box stores it, never read as the digits without their sign ("7,5" is not 75).
TEST(SetupView, AHeatPeriodTypedWithADecimalIsRoundedNotReadWithoutItsSign)
{
    for (const auto& [locale, typed] : {std::pair{"en_US.UTF-8", "7.5"}, {"de_DE.UTF-8", "7,5"}, {"fr_FR.UTF-8", "7,5"},
                                        {"de_DE.UTF-8", "6.5"}, {"de_DE.UTF-8", "1.000"}}) {
        SCOPED_TRACE(std::string(locale) + " \"" + typed + "\"");
        kel::test::UserLocale under(locale);
        View v("view-heat");
        v.pages->show();
        auto* hands = v.find<QLineEdit>("HeatText(1)");
        hands->selectAll();
        kel::test::TypeKeys(hands, QString::fromUtf8(typed));
        ASSERT_EQ(hands->text().toStdString(), typed);
        v.env.messages.clear();
        v.env.form.SaveConfig();
        EXPECT_TRUE(v.env.messages.empty()) << v.env.messages.front();
        SimParamRecord onDisk;
        ASSERT_TRUE(ReadRecord(v.env.file(".zra"), 1, onDisk));
        const int32_t want = std::string(typed) == "1.000" ? 1000 : std::string(typed) == "6.5" ? 6 : 8;
        EXPECT_EQ(onDisk.i32(8039), want); // halves to even
        EXPECT_EQ(hands->text().toStdString(), std::to_string(want));
    }
}

// A box may show a stored number with fewer digits than it holds (a Ratio of 1.25 shows "1.2",
// rounds of 12,345,678 "12.345678", a hand of 2, 0, 4 "2,4"). Left alone it keeps the stored number
// through a save; typed over, even with the very text it shows, it stores what it reads.
TEST(SetupView, ABoxTypedOverWithTheTextItShowsStoresWhatItReads)
{
    for (const char* locale : {"C.UTF-8", "de_DE.UTF-8"}) {
        SCOPED_TRACE(locale);
        kel::test::UserLocale under(locale);
        View v(std::string("view-retyped-") + locale, [](SimParamRecord& p) {
            p.setF32(4451, 1.25f);
            p.setCurrency(2850, 12345678);
            for (size_t j = 0; j < 5; ++j)
                p.setI16(5197 + 36 * j, 0, std::array<int16_t, 5>{2, 0, 4, 0, 0}[j]);
        });
        v.pages->show();
        v.pages->pageTabs()->setCurrentIndex(kIndexesPage);
        QApplication::processEvents();
        auto* ratio = v.find<QLineEdit>("Text5");
        auto* rounds = v.find<QLineEdit>("Text2");
        auto* hands = v.find<QTableWidget>("GCD");
        ASSERT_EQ(ratio->text().toStdString(), BoxText("1.2"));
        ASSERT_EQ(rounds->text().toStdString(), BoxText("12.345678"));
        ASSERT_EQ(hands->item(1, 1)->text(), QStringLiteral("2,4"));
        auto saved = [&] {
            v.env.messages.clear();
            v.env.form.SaveConfig();
            EXPECT_TRUE(v.env.messages.empty()) << v.env.messages.front();
            SimParamRecord onDisk;
            EXPECT_TRUE(ReadRecord(v.env.file(".zra"), 1, onDisk));
            return onDisk;
        };
        auto cards = [](const SimParamRecord& p) {
            std::array<int16_t, 5> c{};
            for (size_t j = 0; j < 5; ++j)
                c[j] = p.i16(5197 + 36 * j, 0);
            return c;
        };

        // Untouched, saved and filled again: the stored numbers stay.
        for (int round = 0; round < 2; ++round) {
            const SimParamRecord p = saved();
            EXPECT_EQ(p.f32(4451), 1.25f);
            EXPECT_EQ(p.currency(2850), 12345678.0);
            EXPECT_EQ(cards(p), (std::array<int16_t, 5>{2, 0, 4, 0, 0}));
            v.env.form.getcfg();
        }

        // Typed over with what they show.
        for (QLineEdit* box : {ratio, rounds}) {
            const QString shown = box->text();
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, shown);
            ASSERT_EQ(box->text(), shown);
        }
        hands->setCurrentCell(1, 1);
        hands->editItem(hands->item(1, 1));
        auto* editor = hands->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("2,4"));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents(); // the grid takes the edit when the editor closes
        ASSERT_EQ(hands->item(1, 1)->text(), QStringLiteral("2,4"));
        const SimParamRecord p = saved();
        EXPECT_EQ(p.f32(4451), 1.2f);
        EXPECT_EQ(p.currency(2850), 12345700.0); // 12.345678 read as currency: four decimals
        EXPECT_EQ(cards(p), (std::array<int16_t, 5>{2, 4, 0, 0, 0}));
    }
}

// Typing into a spinner: the digits on the way never reach the page, and a finished number
// outside the range is refused with a message naming the range.
TEST(SetupView, TypedSpinnerValuesOutsideTheRangeAreRefused)
{
    View v("view-spin");
    v.pages->show();
    auto* decks = v.find<QSpinBox>("sp(0)");
    ASSERT_EQ(decks->value(), 6);
    struct Case {
        const char* typed;
        int value;
        bool refused;
    } cases[] = {{"12", 6, true}, {"9", 6, true}, {"8", 8, false}, {"9", 8, true}, {"0", 8, true}, {"3", 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        v.env.messages.clear();
        const int before = decks->value();
        const int shufflePoint = v.m.spin(10);
        decks->selectAll();
        QTest::keyClicks(decks, c.typed);
        EXPECT_EQ(v.m.spin(0), before) << "nothing is taken before the typing is finished";
        QTest::keyClick(decks, Qt::Key_Return);
        EXPECT_EQ(decks->value(), c.value);
        EXPECT_EQ(decks->text(), QString::number(c.value));
        EXPECT_EQ(v.m.spin(0), c.value);
        // A taken deck count that pushes the shuffle point back says so.
        if (!c.refused && shufflePoint > 52 * c.value - 1) {
            ASSERT_EQ(v.env.messages.size(), 1u);
            EXPECT_EQ(v.env.messages[0], "The shuffle point was " + std::to_string(shufflePoint) + " cards, more than " +
                                             std::to_string(c.value) + " decks allow; it is now " +
                                             std::to_string(52 * c.value - 1) + " cards.");
            continue;
        }
        ASSERT_EQ(v.env.messages.size(), c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_EQ(v.env.messages[0],
                      std::string("Decks takes whole numbers from 1 to 8; ") + c.typed + " was not taken.");
        }
    }
    // The shuffle point follows a deck count that was taken, and only that one.
    EXPECT_EQ(v.m.spinMax(10), 3 * 52 - 1);
}

// A spinner reads what is typed by the user's form of numbers, as every box does: a decimal is
// rounded, and a text that is no number in the user's locale (a comma where it groups digits and
// cannot stand between one and two digits, points in no digit groups) leaves the spinner at its
// value, never read as the digits left once its signs are dropped ("2,6" is not 26).
TEST(SetupView, SpinnersNeverReadATypedNumberWithoutItsSigns)
{
    const struct {
        const char* locale;
        const char* typed;
        std::optional<int> taken; // none: the spinner keeps its value
    } cases[] = {
        {"en_US.UTF-8", "2,6", std::nullopt},  {"en_US.UTF-8", "1,2,3", std::nullopt}, {"en_US.UTF-8", "2.6", 3},
        {"en_US.UTF-8", "26", 26},             {"de_DE.UTF-8", "2,6", 3},              {"de_DE.UTF-8", "2.6", 3},
        {"de_DE.UTF-8", "1.2.3", std::nullopt}, {"de_DE.UTF-8", "26", 26},             {"fr_FR.UTF-8", "2,6", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " \"" + c.typed + "\"");
        kel::test::UserLocale under(c.locale);
        // The widgets take the system's locale, as the program's do.
        const QLocale before;
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale).section('.', 0, 0)));
        {
            View v("view-spin-signs");
            v.pages->show();
            auto* shufflePoint = v.find<QSpinBox>("sp(10)");
            const int was = shufflePoint->value();
            ASSERT_NE(was, c.taken.value_or(-1));
            shufflePoint->selectAll();
            QTest::keyClicks(shufflePoint, QString::fromLatin1(c.typed));
            QTest::keyClick(shufflePoint, Qt::Key_Return);
            EXPECT_EQ(shufflePoint->value(), c.taken.value_or(was));
            EXPECT_EQ(v.m.spin(10), c.taken.value_or(was));
        }
        QLocale::setDefault(before);
    }
}

// Strategy names written short end at a code-0 byte; the Nuances page shows the name alone,
// never the padding after it.
TEST(SetupView, NuancesStrategyNamesEndAtTheirPadding)
{
    auto put = [](SimParamRecord& P, size_t off, size_t width, const std::string& name) {
        for (size_t i = 0; i < width; ++i)
            P.setByte(off + i, i < name.size() ? static_cast<uint8_t>(name[i]) : (i % 7 == 3 ? 'x' : 0));
    };
    View v("view-nul", [&](SimParamRecord& P) {
        put(P, 8071, 50, "Basic Hi-Lo");
        put(P, 8121, 50, "Ramp 1-8");
        put(P, 8171, 50, "");
        put(P, 8885, 42, "Hole Card High");
        put(P, 8927, 42, "HC Low");
    });
    struct Case {
        const char* label;
        QString text;
    } cases[] = {{"SSPanel10(0)", "Basic Hi-Lo"}, {"SSPanel10(1)", "Ramp 1-8"}, {"SSPanel10(2)", ""},
                 {"pnlHC(0)", "Hole Card High"},  {"pnlHC(1)", "HC Low"}};
    for (const Case& c : cases) {
        auto* label = v.find<QLabel>(c.label);
        ASSERT_NE(label, nullptr) << c.label;
        EXPECT_EQ(label->text(), c.text) << c.label;
        EXPECT_FALSE(label->text().contains(QChar(0))) << c.label;
    }
}

TEST(SetupView, ScreenshotsOfEveryPage)
{
    View v("view-shots", [](SimParamRecord& P) {
        P.setI16(7955, -1); // team play on: its sub-tab is coloured
        P.setI16(5745, 2, 1);
        for (size_t off : {8071, 8171})
            P.setText(off, 50, "Basic Hi-Lo");
        for (size_t off : {8121, 8221})
            P.setText(off, 50, "Ramp 1-8");
        P.setText(8885, 42, "Hole Card High");
        P.setText(8927, 42, "Hole Card Low");
    });
    v.pages->resize(1100, 780);
    v.pages->show();
    const QString dir = QString(KELVANE_BINARY_DIR) + "/screenshots";
    QDir().mkpath(dir);
    const std::pair<int, const char*> shots[] = {
        {kConfigPage, "config"}, {kRulesPage, "rules"}, {kPayoffsPage, "payoffs"}, {kPlayingPage, "playing"},
        {kBettingPage, "betting"}, {kTcCalcPage, "tccalc"}, {kIndexesPage, "indexes"}, {kComplexPage, "complex"}};
    for (auto [page, name] : shots) {
        v.pages->pageTabs()->setCurrentIndex(page);
        QApplication::processEvents();
        EXPECT_TRUE(kel::test::LayoutIsWhole(v.pages.get(), name));
        EXPECT_TRUE(v.pages->grab().toImage().save(dir + "/setup-view-" + name + ".png")) << name;
    }
    auto* complex = v.find<QTabWidget>("VTABD");
    const char* subs[] = {"sessions", "dealererrs", "shuffling", "teamplay", "heat", "holecard"};
    for (int i = 1; i < 6; ++i) {
        complex->setCurrentIndex(i);
        QApplication::processEvents();
        EXPECT_TRUE(kel::test::LayoutIsWhole(v.pages.get(), std::string("complex ") + subs[i]));
        EXPECT_TRUE(v.pages->grab().toImage().save(dir + "/setup-view-complex-" + subs[i] + ".png"));
    }
    v.find<QCheckBox>("HeatOn(2)")->click();
    v.pages->pageTabs()->setCurrentIndex(kIndexesPage);
    QApplication::processEvents();
    EXPECT_TRUE(kel::test::LayoutIsWhole(v.pages.get(), "indexes with hole carding"));
    EXPECT_TRUE(v.pages->grab().toImage().save(dir + "/setup-view-indexes-holecard.png"));
    v.pages->pageTabs()->setCurrentIndex(kPlayingPage);
    v.find<QTabBar>("vtab3")->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_TRUE(kel::test::LayoutIsWhole(v.pages.get(), "other players"));
    EXPECT_TRUE(v.pages->grab().toImage().save(dir + "/setup-view-otherplayers.png"));
}

// The floating-advantage dialog: defaults for unset sections, pushes along the chain as the
// spinners change, "Save" stores the seven start cards, the close box leaves the record alone.
TEST(SetupView, FloatingAdvantageDialog)
{
    App();
    // A light scheme, as the program reads one at start-up.
    State().ColorBack = 0xE0E0E0;
    State().ColorAccent = 0xFFFFC0;
    State().ColorDark = 0x808080;
    SimParamRecord P;
    P.setFASectionStart(0, 77);
    P.setFASectionStart(4, 250);
    const SimParamRecord before = P;
    {
        frmFA dialog(P);
        EXPECT_EQ(dialog.windowTitle(), "Floating Advantage");
        const int shown[] = {0, 53, 105, 157, 250, 261, 313, 365};
        for (int i = 1; i <= 7; ++i)
            EXPECT_EQ(dialog.Spinner(i)->value(), shown[i]) << i;
        dialog.show();
        QApplication::processEvents();
        EXPECT_TRUE(kel::test::LayoutIsWhole(&dialog, "frmFA"));
        const QString dir = QString(KELVANE_BINARY_DIR) + "/screenshots";
        QDir().mkpath(dir);
        EXPECT_TRUE(dialog.grab().toImage().save(dir + "/frmFA.png"));

        // A typed start that overtakes the next sections pushes them on.
        auto* s2 = dialog.findChild<QSpinBox*>("sp99(1)");
        ASSERT_NE(s2, nullptr);
        s2->setValue(409);
        for (int i = 1; i <= 7; ++i)
            EXPECT_EQ(dialog.Spinner(i)->value(), 408 + i) << i;
        dialog.close(); // the close box: nothing stored
    }
    EXPECT_TRUE(P == before);

    frmFA dialog(P);
    dialog.Spinner(7)->setValue(8);
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(dialog.Spinner(i)->value(), i + 1) << i;
    dialog.findChild<QPushButton*>("cmdSave(1)")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    for (size_t i = 1; i <= 7; ++i)
        EXPECT_EQ(P.FASectionStart(i), static_cast<int16_t>(i + 1));
    EXPECT_EQ(P.FASectionStart(0), 77);
}

// Controls whose captions stand beside them carry the window's own texts.
TEST(SetupView, LabelledControlsCarryTheirCaptions)
{
    View v("view-captions");
    const std::pair<const char*, const char*> cases[] = {{"sp(20)", "Max bet @"}, {"G10", "Number of rounds to entry"}};
    for (const auto& [control, caption] : cases) {
        QWidget* w = v.find<QWidget>(control);
        ASSERT_NE(w, nullptr);
        QString found;
        for (QLabel* l : v.pages->findChildren<QLabel*>())
            if (l->buddy() == w)
                found = l->text();
        EXPECT_EQ(found, QString::fromUtf8(caption)) << control;
    }
}

// The hole-card tab's strategy buttons stand in their own frame.
TEST(SetupView, HoleCardStrategiesHaveTheirFrame)
{
    View v("view-holecard");
    QGroupBox* box = v.frame("Hole Carding Strategies");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title(), QStringLiteral("Hole Carding Strategies"));
    for (const char* control : {"cmdHC(0)", "cmdHC(1)"}) {
        QWidget* w = v.find<QWidget>(control);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(box->isAncestorOf(w)) << control;
    }
}

// At the start window's size the Complex page fits its width: no sideways scrolling.
TEST(SetupView, ComplexPageFitsTheStartWindowsWidth)
{
    View v("view-narrow");
    v.pages->resize(960, 560);
    v.pages->show();
    v.pages->pageTabs()->setCurrentIndex(kComplexPage);
    auto* scroll = qobject_cast<QScrollArea*>(v.pages->pageTabs()->currentWidget());
    ASSERT_NE(scroll, nullptr);
    auto* complex = v.find<QTabWidget>("VTABD");
    for (int i = 0; i < complex->count(); ++i) {
        complex->setCurrentIndex(i);
        QApplication::processEvents();
        EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0) << complex->tabText(i).toStdString();
    }
}

// Tab runs down each column of frames on a page: once it reaches the right column it does not go
// back to the left one (the Complex page's sub-tabs, one column pair each, included).
TEST(SetupView, TabRunsDownEachColumn)
{
    View v("view-taborder");
    v.pages->resize(1100, 780);
    v.pages->show();
    // The pages with frames side by side (the strategy pages have none).
    for (int page : {kConfigPage, kRulesPage, kPayoffsPage, kTcCalcPage, kIndexesPage, kComplexPage}) {
        v.pages->pageTabs()->setCurrentIndex(page);
        QApplication::processEvents();
        auto* scroll = qobject_cast<QScrollArea*>(v.pages->pageTabs()->currentWidget());
        ASSERT_NE(scroll, nullptr);
        QWidget* host = scroll->widget();
        // The controls Tab stops at, in the order it visits them, by the column of their frame.
        std::vector<std::pair<std::string, bool>> visited; // name, in the right column
        int frames = 0;
        QWidget* last = nullptr;
        for (QWidget* it = host->nextInFocusChain(); it != host; it = it->nextInFocusChain()) {
            if (!host->isAncestorOf(it) || !it->isVisibleTo(host) || !it->isEnabled() || !(it->focusPolicy() & Qt::TabFocus) ||
                it->objectName().isEmpty())
                continue;
            QWidget* box = it->parentWidget();
            while (box && box != host && !qobject_cast<QGroupBox*>(box))
                box = box->parentWidget();
            if (!box || box == host)
                continue; // the controls at the top of the page
            frames += box != last;
            last = box;
            const bool right = box->mapTo(host, QPoint(0, 0)).x() > host->width() * 2 / 5;
            visited.emplace_back(it->objectName().toStdString(), right);
        }
        SCOPED_TRACE(v.pages->pageTabs()->tabText(page).toStdString());
        EXPECT_GT(frames, 0);
        for (size_t i = 1; i < visited.size(); ++i)
            EXPECT_FALSE(visited[i - 1].second && !visited[i].second)
                << "from " << visited[i - 1].first << " on the right back to " << visited[i].first << " on the left";
    }
}

// Changing the simulator moves nothing on the Configuration page: the controls one type hides
// keep their room, so a click aimed at "Rounds (Millions)" does not land in "Hands per Hour".
TEST(SetupView, SimulatorChoiceMovesNoControlOfTheConfigurationPage)
{
    View v("view-steady");
    v.pages->resize(1100, 780);
    v.pages->show();
    v.pages->pageTabs()->setCurrentIndex(kConfigPage);
    auto* sim = v.find<QComboBox>("cmbSim");
    QWidget* host = qobject_cast<QScrollArea*>(v.pages->pageTabs()->currentWidget())->widget();
    auto where = [host](QWidget* w) { return QRect(w->mapTo(host, QPoint(0, 0)), w->size()); };
    const char* watched[] = {"Text2", "sp(1)", "cmbSim", "sp(0)", "sp(12)"};
    std::map<std::string, QRect> standard;
    QRect dataFrame;
    for (int type : {0, 1, 4, 2, 3, 0}) {
        sim->setCurrentIndex(type);
        QApplication::processEvents();
        SCOPED_TRACE("simulator " + std::to_string(type));
        for (const char* name : watched) {
            QWidget* w = v.find<QWidget>(name);
            if (w->isHidden())
                continue;
            if (!standard.count(name))
                standard[name] = where(w);
            EXPECT_EQ(where(w), standard[name]) << name;
        }
        if (type == 1 || type == 4) {
            EXPECT_FALSE(v.hidden("opte(255)"));
            EXPECT_TRUE(v.hidden("sp(82)"));
        }
        if (!v.frame("Data Collection")->isHidden()) {
            if (dataFrame.isNull())
                dataFrame = where(v.frame("Data Collection"));
            EXPECT_EQ(where(v.frame("Data Collection")), dataFrame);
        }
    }
    EXPECT_EQ(standard.size(), std::size(watched));
}
