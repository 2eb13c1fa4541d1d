// The efficiency calculator window, offscreen, opened on shipped strategies: a red/black count
// opens with its own per-rank values and gives its own figures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include "calc/frmeff.h"

#include <QLineEdit>
#include <QTest>
#include "records/strategyfile.h"
#include "state/programstate.h"
#include "tests/fakedialogs.h"
#include "tests/layoutcheck.h"
#include "tests/userlocale.h"
#include "tests/windowfixture.h"
#include "platform/dialogs.h"

namespace kel {
namespace {

TEST(EfficiencyWindow, ShippedRedSevenOpensWithItsOwnValuesAndFigures)
{
    test::App("calc_window_tests");
    test::FakeDialogs dialogs;
    test::FreshProgramState(dialogs);
    const struct {
        int16_t strategy;
        const char* seven;
        const char* betting;
        const char* playing;
        const char* insurance;
    } cases[] = {
        // Red 7 (its sevens +1 red, 0 black): tags -1, +1 x5, 0.5, 0, 0, -1, worked in Python from
        // the calculator's weights: betting .98418, playing .54118, insurance .77986.
        {80, "0.5", ".984", ".541", ".780"},
        {81, "0.5", ".984", ".541", ".780"},
        // KO, which counts every seven +1: .97508, .54951, .78070.
        {73, "1", ".975", ".550", ".781"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strategy);
        const Status read = ReadStrategy(KELVANE_SOURCE_DIR "/data/shipped", c.strategy, State().Strategy);
        ASSERT_TRUE(read.ok()) << read.message();
        frmeff w(State());
        w.show();
        EXPECT_EQ(w.BoxCC[6]->text(), c.seven);
        EXPECT_EQ(w.BoxCC[1]->text(), "1");
        EXPECT_EQ(w.BoxCC[9]->text(), "-1");
        w.cmdCalculate_Click();
        EXPECT_EQ(w.a1->text(), c.betting);
        EXPECT_EQ(w.a2->text(), c.playing);
        EXPECT_EQ(w.a3->text(), c.insurance);
        // The figures show whole, in their large font.
        QApplication::processEvents();
        EXPECT_TRUE(test::LayoutIsWhole(&w, "the efficiency figures"));
        // A box shows the whole of what it takes: a longer entry is not taken, and the widest
        // tag a strategy holds fits the box.
        QLineEdit* box = w.BoxCC[0];
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("-3276.75"));
        EXPECT_EQ(box->text(), QStringLiteral("-3276.7"));
        EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()), box->contentsRect().width() - 4);
    }
    SetDialogService(nullptr);
}

// Under a decimal-comma locale the tags show with the locale's sign and are read with it or with
// a point; the figures are those of every other locale, written as the locale writes them. A text
// that is a number in no form of the locale stops the calculation with the window's message.
TEST(EfficiencyWindow, TagsAreShownAndReadInTheUsersLocale)
{
    test::App("calc_window_tests");
    test::FakeDialogs dialogs;
    test::FreshProgramState(dialogs);
    const Status read = ReadStrategy(KELVANE_SOURCE_DIR "/data/shipped", 80, State().Strategy); // Red 7
    ASSERT_TRUE(read.ok()) << read.message();
    for (const char* locale : test::kNumberLocales) {
        SCOPED_TRACE(locale);
        test::UserLocale under(locale);
        const bool comma = CurrentFormatLocale().decimalPoint == ",";
        frmeff w(State());
        w.show();
        EXPECT_EQ(w.BoxCC[6]->text(), comma ? "0,5" : "0.5");
        for (const char* seven : {"0.5", "0,5"}) {
            if (!comma && std::string(seven) == "0,5")
                continue;
            w.BoxCC[6]->setText(QString::fromUtf8(seven));
            w.cmdCalculate_Click();
            EXPECT_EQ(w.a1->text(), comma ? ",984" : ".984") << seven;
            EXPECT_EQ(w.a2->text(), comma ? ",541" : ".541") << seven;
            EXPECT_EQ(w.a3->text(), comma ? ",780" : ".780") << seven;
        }
        dialogs.messages.clear();
        w.BoxCC[6]->setText(QStringLiteral("0,5,0"));
        w.cmdCalculate_Click();
        EXPECT_TRUE(dialogs.said("Non-numeric character found in point count table"));
        EXPECT_EQ(w.a1->text(), comma ? ",984" : ".984"); // the figures shown stay
    }
    SetDialogService(nullptr);
}

} // namespace
} // namespace kel
