// The viewer window's "Compare" page, "Customize Columns" and "Simulation Parameters", offscreen,
// on two fixture runs stored as archives of the data folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../../fakedialogs.h"
#include "../../windowfixture.h"
#include "../storedruns.h"
#include "state/programstate.h"
#include "stats/widgets/statsgridmodel.h"
#include "stats/window/frmparm.h"
#include "vantor/viewer/opener.h"
#include "vantor/viewer/window/frmcols.h"
#include "vantor/viewer/window/frmqvall.h"
#include "vantor/viewer/window/frmvantorb.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

// Looks through the top-level windows, modal ones included, and returns the first visible one of
// type W. A window that exists but is hidden does not count; null means none is on show yet.
template <typename W>
W* OpenWindow()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* w = qobject_cast<W*>(top); w && w->isVisible())
            return w;
    return nullptr;
}

// Runs `act` on window W once it is shown (a modal window opens after messages may have been
// shown, which run the event loop themselves).
template <typename W, typename F>
void WhenOpen(F act)
{
    // Polls every 10 ms until the window is up. It has to be armed before the click that opens a
    // modal window, since that click does not return until the window closes.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act]() mutable {
        if (W* w = OpenWindow<W>()) {
            // Stopped before `act` runs, because `act` may click buttons and let events run, and a
            // further tick would then apply it a second time. The deletion is deferred since this
            // code runs inside the timer's own signal.
            timer->stop();
            timer->deleteLater();
            act(w);
        }
    });
    timer->start();
}

class VantorViewerCompareWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::App("vantor_viewer_compare_window_tests");
        test::FreshProgramState(dialogs);
        dir = test::TestFolder("kel_vantorcompare_");
        ASSERT_TRUE(test::UseDataFolder(dir));
        SimParamRecord param;
        param.setI16(3530, 3);  // split to three hands
        test::StoreVantorRun(dir, {"sl1.SZP", 1, 'N', "Canned run"}, *test::StoredRunGame(0.02f, 2), {}, param);
        test::StoreVantorRun(dir, {"ul2.SZP", 2, 'U', "User run"}, *test::StoredRunGame(0.03f, 2), {}, param);
        // These 300 bytes are no zip archive, so loading run 3 fails. Its log record below is
        // sound, which is why the run still appears in the list.
        std::ofstream(dir / "sl3.SZP", std::ios::binary) << std::string(300, 'x');
        ArchiveLogRecord log;
        log.setTitle("Damaged run");
        log.setKind('U');
        ASSERT_TRUE(WriteArchiveLog(dir, 3, log).ok());
    }
    void TearDown() override
    {
        // The window goes first, while the program state it works on is still there.
        window.reset();
        test::CloseProgramState(dir);
    }

    // Shows archive 1, the "Canned run", in the shared viewer. The viewer outlives the window, so
    // a test may drop the window and call this again.
    void Open()
    {
        VantorViewerOpening opening;
        ASSERT_TRUE(OpenVantorArchiveRun(dir, 1, opening).ok());
        VantorViewer& v = SharedVantorViewer();
        v.SetRun(std::move(opening.file), opening.run);
        window = std::make_unique<frmVantorb>(v);
        window->show();
        QApplication::processEvents();
    }

    // Index of the first list entry whose text begins with `title`, or -1. Text after the title
    // does not matter.
    int Entry(const QString& title) const
    {
        for (int i = 0; i < window->CmbFiles->count(); ++i)
            if (window->CmbFiles->itemText(i).startsWith(title))
                return i;
        return -1;
    }

    // Rows 2 and 3 of the summary grid, columns 1 to 12, in one flat list. The cell (r, c) is at
    // (r - 2) * 12 + c - 1, so index 8 is row 2, column 9.
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> out;
        for (int r = 2; r <= 3; ++r)
            for (int c = 1; c <= 12; ++c)
                out.push_back(window->GB->table().text(r, c));
        return out;
    }

    test::FakeDialogs dialogs;
    fs::path dir;
    std::unique_ptr<frmVantorb> window;
};

TEST_F(VantorViewerCompareWindow, ComparesTwoRunsAndKeepsTheRunWhenOneCannotBeLoaded)
{
    Open();
    frmVantorb& w = *window;
    EXPECT_TRUE(w.CmbFiles->isEnabled());
    // The damaged run is listed too, as the list is made without loading the runs' results.
    EXPECT_EQ(w.CmbFiles->count(), 3);
    // No entry is selected; the run on view is named by the placeholder text instead.
    EXPECT_EQ(w.CmbFiles->currentIndex(), -1);
    EXPECT_EQ(w.CmbFiles->placeholderText(), QStringLiteral("Canned run"));
    const std::vector<std::string> canned = Rows();

    const int user = Entry(QStringLiteral("User run"));
    ASSERT_GE(user, 0);
    // setCurrentIndex does not emit activated(), which Qt keeps for the user's own choice, so the
    // test emits it itself.
    w.CmbFiles->setCurrentIndex(user);
    emit w.CmbFiles->activated(user);
    QApplication::processEvents();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Vantor It! - User run"));
    EXPECT_EQ(State().SideBySidePath, "ul2.SZP");
    const std::vector<std::string> userRows = Rows();
    EXPECT_NE(userRows, canned);

    // The damaged run: a message, and the viewer and the list stay on the user run.
    const int damaged = Entry(QStringLiteral("Damaged run"));
    w.CmbFiles->setCurrentIndex(damaged);
    emit w.CmbFiles->activated(damaged);
    QApplication::processEvents();
    EXPECT_EQ(dialogs.last().rfind("Compression error: ", 0), 0u) << dialogs.last();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Vantor It! - User run"));
    EXPECT_EQ(w.CmbFiles->currentIndex(), -1);
    EXPECT_EQ(w.CmbFiles->placeholderText(), QStringLiteral("User run"));
    EXPECT_EQ(Rows(), userRows);
    EXPECT_EQ(State().SideBySidePath, "ul2.SZP");

    const int back = Entry(QStringLiteral("Canned run"));
    w.CmbFiles->setCurrentIndex(back);
    emit w.CmbFiles->activated(back);
    QApplication::processEvents();
    EXPECT_EQ(Rows(), canned);

    // "Compare All" without a kind chosen, then with both.
    dialogs.messages.clear();
    // With neither kind checked only a message comes, so no WhenOpen is armed here.
    w.cmdAll->click();
    EXPECT_EQ(dialogs.last(), "First you must click on Canned Sims and/or User Sims");
    w.OptComp[0]->setChecked(true);
    w.OptComp[1]->setChecked(true);
    std::vector<std::string> scores;
    // The texts are copied while the window is open, because its grid may be gone once the click
    // on cmdAll returns.
    WhenOpen<frmQVAll>([&](frmQVAll* all) {
        EXPECT_EQ(all->windowTitle(), QStringLiteral("ZrQV - Compare All"));
        // Starts at the heading row 0. Names are cut to 8 characters: "User run" stays whole,
        // "Canned run" becomes "Canned r".
        for (int r = 0; r < all->GA->table().rows(); ++r)
            scores.push_back(all->GA->table().text(r, 0) + "|" + all->GA->table().text(r, 1).substr(0, 8));
        all->cmdSave1->click();
    });
    w.cmdAll->click();
    QApplication::processEvents();
    // The heading and the two readable runs; the damaged one gets no row.
    ASSERT_EQ(scores.size(), 3u);
    EXPECT_EQ(scores[0], "SCORE|Sim File");
    // Index 8 of Rows() is the cell this window must repeat as the run's SCORE.
    EXPECT_EQ(scores[1], userRows[8] + "|User run");
    EXPECT_EQ(scores[2], canned[8] + "|Canned r");
    EXPECT_EQ(w.CmbFiles->count(), 3);
}

TEST_F(VantorViewerCompareWindow, ColumnChoiceIsShownAtOnceAndKept)
{
    Open();
    EXPECT_TRUE(window->cmdCustCol->isEnabled());
    bool allSet = true;
    WhenOpen<frmCols>([&](frmCols* cols) {
        EXPECT_EQ(cols->windowTitle(), QStringLiteral("Select Columns to Display"));
        for (QCheckBox* b : cols->OptCol)
            allSet = allSet && b->isChecked();
        // The boxes count from 0 and the grid's column 0 has no box, so box 11 stands for grid
        // column 12.
        EXPECT_EQ(cols->OptCol[11]->text(), QStringLiteral("N0"));
        cols->OptCol[11]->click();
        // Checked while the choice window is still open: the click itself hides the column, not
        // the closing.
        EXPECT_TRUE(window->GB->isColumnHidden(12));
        cols->cmdExit1->click();
    });
    window->cmdCustCol->click();
    QApplication::processEvents();
    EXPECT_TRUE(allSet);
    EXPECT_TRUE(window->GB->isColumnHidden(12));
    EXPECT_FALSE(window->GB->isColumnHidden(11));
    // -1 marks a hidden column in the settings.
    EXPECT_EQ(State().UserSettings.VantorColumns(12), -1);

    // Another opening of the viewer keeps column 12 hidden.
    window->close();
    // Only the window is destroyed; the program state stays, so the hidden column must come from
    // the settings.
    window.reset();
    Open();
    EXPECT_TRUE(window->GB->isColumnHidden(12));
    EXPECT_FALSE(window->GB->isColumnHidden(1));
}

TEST_F(VantorViewerCompareWindow, ParametersOfTheStoredRun)
{
    Open();
    EXPECT_TRUE(window->cmsSP->isEnabled());
    std::map<std::string, std::string> rows;
    std::set<std::string> rules;
    bool seatPanelShown = true;
    std::vector<std::string> cut;
    WhenOpen<frmParm>([&](frmParm* parm) {
        // Every label shows whole.
        for (QTableWidget* g : {parm->G8, parm->G9}) {
            // A label counts as cut when its column is narrower than the text plus 4 pixels. Row 0
            // is skipped in both grids.
            const QFontMetrics fm(g->font());
            for (int r = 1; r < g->rowCount(); ++r) {
                const QString text = g->item(r, 0)->text();
                if (g->visualRect(g->model()->index(r, 0)).width() < fm.horizontalAdvance(text) + 4)
                    cut.push_back(text.toStdString());
            }
        }
        for (int r = 1; r < parm->G8->rowCount(); ++r)
            rows[parm->G8->item(r, 0)->text().toStdString()] = parm->G8->item(r, 1)->text().toStdString();
        for (int r = 1; r < parm->G9->rowCount(); ++r)
            rules.insert(parm->G9->item(r, 0)->text().toStdString());
        seatPanelShown = parm->findChild<QWidget*>(QStringLiteral("pnlh"))->isVisible();
        parm->close();
    });
    // The program's own configuration records stay the user's.
    State().SimParam.setI16(3530, 4);
    // Copies taken after the 4 was set, so the byte comparison below shows whether opening the
    // parameters wrote the run's 3 over it.
    const SimParamRecord param = State().SimParam;
    const SimSetupRecord setup = State().SimSetup;
    window->cmsSP->click();
    QApplication::processEvents();
    EXPECT_TRUE(std::equal(param.raw().begin(), param.raw().end(), State().SimParam.raw().begin()));
    EXPECT_TRUE(std::equal(setup.raw().begin(), setup.raw().end(), State().SimSetup.raw().begin()));
    EXPECT_TRUE(rules.count("Split to 3 hands"));  // the run's rule, not the user's 4
    EXPECT_FALSE(seatPanelShown);
    EXPECT_TRUE(cut.empty()) << cut.size() << " cut, the first \"" << (cut.empty() ? "" : cut.front()) << "\"";
    // A label missing from the grid reads as an empty string here, so the check fails without a
    // crash.
    EXPECT_EQ(rows["Decks"], "8");
    EXPECT_EQ(rows["Players"], "2");
    // Shuffle point and hands per hour must follow the viewer's spin boxes as they stand now.
    EXPECT_EQ(rows["Shuffle point"], std::to_string(window->XP[0]->value()));
    EXPECT_EQ(rows["Hands per hour"], std::to_string(window->XP[2]->value()));
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.last();
}

} // namespace
} // namespace kel
