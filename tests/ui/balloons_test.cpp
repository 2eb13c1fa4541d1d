// Balloon help over the controls of a window of its groups.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QHelpEvent>
#include <QWidget>

#include "state/programstate.h"
#include "tests/windowfixture.h"
#include "ui/balloons.h"

using namespace kel;

// A control disabled with a tip that says why keeps that tip; other controls show their balloon.
TEST(BalloonHelp, ADisabledControlKeepsItsOwnTip)
{
    test::App("ui_tests");
    ProgramState st;
    st.SetupHwnd = 1;
    BalloonHelp balloons(st, {});
    QWidget window;
    window.setObjectName(QStringLiteral("frmsim"));
    auto* box = new QCheckBox(QStringLiteral("Keep a log"), &window);
    box->setObjectName(QStringLiteral("opte_188"));
    struct Case {
        bool enabled;
        const char* tip;
        bool balloon;
    };
    for (const Case& c : {Case{true, "", true}, Case{false, "", true}, Case{false, "This simulator keeps no log.", false},
                          Case{true, "A tip", true}}) {
        box->setEnabled(c.enabled);
        box->setToolTip(QString::fromUtf8(c.tip));
        QHelpEvent event(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
        EXPECT_EQ(balloons.eventFilter(box, &event), c.balloon) << c.enabled << " " << c.tip;
    }
    EXPECT_FALSE(balloons.TextFor(box).empty());
}
