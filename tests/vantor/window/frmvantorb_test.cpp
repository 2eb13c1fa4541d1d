// The Vantor viewer window on a real short Vantor run: the engine plays one two-deck game, the
// project's writer stores the set as the run leaves it in the data folder, and the viewer opens
// it offscreen on that game and shows its count table.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <memory>

#include "base/recordfile.h"
#include "engine/zrg.h"
#include "../../fakedialogs.h"
#include "../../windowfixture.h"
#include "records/simparam.h"
#include "records/simsetup.h"
#include "stats/widgets/statsgridmodel.h"
#include "vantor/resultsfile.h"
#include "vantor/viewer/opener.h"
#include "print/window/ppv.h"
#include "vantor/viewer/window/frmvantorb.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

class VantorViewerWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::App("vantor_viewer_window_tests");
        test::FreshProgramState(dialogs);
        dir = test::TestFolder("kel_vantorviewer_");
        ASSERT_TRUE(test::UseDataFolder(dir));
    }
    void TearDown() override { test::CloseProgramState(dir); }

    // One two-deck "S17 DAS" game of the shipped Vantor configuration, stored as temp.SZZ.
    void PlayShortRun()
    {
        for (const auto& entry : fs::directory_iterator(fs::path(KELVANE_SOURCE_DIR) / "data" / "shipped"))
            if (entry.is_regular_file() && !fs::exists(dir / entry.path().filename()))
                fs::copy_file(entry.path(), dir / entry.path().filename());
        SimParamRecord param;
        SimSetupRecord setup;
        ASSERT_TRUE(ReadRecord(dir / "QVd.zra", 1, param).ok());
        ASSERT_TRUE(ReadRecord(dir / "QVd.cfa", 1, setup).ok());
        VantorHeaderFields header;
        header.rules.fill(-1);
        header.rules[1] = 0;
        header.decks[2] = -1;
        header.players[2] = 2;
        header.layoutMark = 79;
        header.roundsM = 1;
        header.lowestTCIndex = 39;
        param.setLowestTCIndex(39);
        param.setExtendRange(0);
        param.setRoundsPerShoe(0);
        const fs::path file = dir / kVantorResultsFileName;
        ASSERT_TRUE(WriteVantorSetStart(file, VantorLayout::Normal, header, setup, param).ok());

        param.setDecks(2);
        for (size_t r = 0; r < 9; ++r)
            param.setShoeCounts(r, 8);
        param.setShoeCounts(9, 32);
        param.setFaceDown(1);
        setup.setPlayers(2);
        param.setYourSeat(2);
        param.setH17(0);
        param.setDAS(1);
        param.setSurrender(0);
        param.setHardDouble(5);
        ASSERT_TRUE(WriteRecord(dir / "QVt.zra", 1, param).ok());
        ASSERT_TRUE(WriteRecord(dir / "QVt.cfa", 1, setup).ok());
        ZrG engine;
        engine.InitSeeded(5);
        engine.CBI = 0;
        engine.Path = dir.string() + "/";
        engine.Mass = 0;
        ASSERT_TRUE(engine.NewSim("QVt")) << engine.LastError();
        engine.SDOn = 0;
        engine.QVNTop = 1;
        engine.FindBot = 0;
        VantorGameSums sums(VantorLayout::Normal);
        engine.DoSim();
        ASSERT_GT(engine.Rounds, 0);
        sums.AddEngineCells(engine);
        VantorGame game;
        game.layout = VantorLayout::Normal;
        game.header = header;
        sums.StoreInto(game);
        ASSERT_TRUE(WriteVantorGame(file, 3, 1, game).ok());
    }

    test::FakeDialogs dialogs;
    fs::path dir;
};

TEST_F(VantorViewerWindow, OpensARealRunOnItsFirstGame)
{
    PlayShortRun();
    // The viewer opens on the stored choice: two decks, "S17 DAS".
    UserSettingsRecord& st = State().UserSettings;
    st.setVantorCustomBets(13, 1);
    st.setVantorOptions(0, 1);
    st.setVantorOptions(1, 3);
    st.setVantorOptions(2, 26);

    VantorViewerOpening opening;
    ASSERT_TRUE(OpenVantorLastRun(dir, "Short run", false, opening).ok());
    VantorViewer& v = SharedVantorViewer();
    v.SetRun(std::move(opening.file), opening.run);
    auto w = std::make_unique<frmVantorb>(v);
    w->show();
    QApplication::processEvents();

    EXPECT_EQ(w->windowTitle(), QStringLiteral("Vantor It! - Short run"));
    EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("S17 DAS"));
    EXPECT_EQ(w->optDecks->currentText(), QStringLiteral("Double"));
    EXPECT_TRUE(w->GA->isVisible());
    EXPECT_FALSE(w->SSPanel1->isVisible());
    const TableModel& ga = w->GA->table();
    EXPECT_EQ(ga.rows(), 16);
    EXPECT_EQ(ga.text(2, 0), "-2<=");  // the run tracked counts from -2
    EXPECT_EQ(ga.text(1, 2), "Win/Loss");
    int filled = 0;
    for (int r = 2; r < ga.rows(); ++r)
        filled += !ga.text(r, 1).empty() && !ga.text(r, 2).empty() && !ga.text(r, 6).empty();
    EXPECT_GE(filled, 10);
    EXPECT_FALSE(w->GB->table().text(2, 3).empty());
    EXPECT_EQ(w->XP[0]->value(), 26);
    EXPECT_EQ(w->XPx->text(), QStringLiteral("1.50/2"));

    // The summaries panel over the window: the two-deck table of the run's one rule set.
    w->cmdSumm->click();
    QApplication::processEvents();
    EXPECT_TRUE(w->pnlSumm->isVisible());
    EXPECT_FALSE(w->mainArea->isVisible());
    EXPECT_EQ(w->OptDecks2->currentText(), QStringLiteral("Double"));
    const TableModel& gs = w->GS->table();
    EXPECT_EQ(gs.text(2, 0), "52");
    EXPECT_EQ(gs.text(2, 1), "1-4");
    EXPECT_FALSE(gs.text(2, 3).empty());   // "S17 DAS"
    EXPECT_FALSE(gs.text(18, 3).empty());  // block 4, spread 1, its difference to block 1
    EXPECT_TRUE(gs.text(2, 2).empty());    // "S17" is not in the run
    w->cmdBack0->click();
    QApplication::processEvents();
    EXPECT_FALSE(w->pnlSumm->isVisible());
    EXPECT_TRUE(w->GA->isVisible());
    EXPECT_EQ(w->GA->table().text(2, 0), "-2<=");

    // The bet report over the window, then back.
    w->cmdBets->click();
    QApplication::processEvents();
    EXPECT_TRUE(w->pnlBets->isVisible());
    EXPECT_GT(w->GOP->table().rows(), 2);
    w->cmdBack1->click();
    QApplication::processEvents();
    EXPECT_FALSE(w->pnlBets->isVisible());
    EXPECT_TRUE(w->GA->isVisible());

    // "Vantor": the reference-book table comes up in its own window; "&Print" sends it to the
    // printer under the rule set on view.
    int bookRows = 0;
    std::string printed;
    rep::ppv::DefaultPrinterSink() = [&](const rep::ReportDocument& doc, QString*) {
        printed = doc.DumpCalls();
        return true;
    };
    QTimer::singleShot(0, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* book = qobject_cast<frmPQA3*>(top); book && book->isVisible()) {
                bookRows = book->GA->table().rows();
                EXPECT_TRUE(book->cmdPrint->isEnabled());
                book->cmdPrint->click();
                book->SSCommand1->click();
            }
    });
    w->cmdPQA0->click();
    QApplication::processEvents();
    rep::ppv::DefaultPrinterSink() = nullptr;
    EXPECT_GE(bookRows, 15);
    EXPECT_NE(printed.find("paragraph " + w->Combo1->currentText().toStdString() + "\n"), std::string::npos)
        << printed;
    EXPECT_NE(printed.find("PA Opt. (1-8)"), std::string::npos);
    EXPECT_TRUE(w->GA->isVisible());

    // Another rule set that the run left out: the notice and the included games.
    w->Combo1->setCurrentIndex(0);
    emit w->Combo1->activated(0);
    QApplication::processEvents();
    EXPECT_FALSE(w->GA->isVisible());
    EXPECT_TRUE(w->SSPanel1->isVisible());
    EXPECT_TRUE(w->OptDeck[2]->isChecked());
    EXPECT_FALSE(w->OptDeck[8]->isChecked());
    EXPECT_TRUE(w->OptRules[1]->isChecked());

    // Closing stores the choices in the settings.
    w->close();
    EXPECT_EQ(st.VantorOptions(0), 0);
    EXPECT_EQ(st.VantorOptions(1), 3);
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.last();
}

// A run that cannot be read opens no viewer and says why.
TEST_F(VantorViewerWindow, AnUnreadableRunSaysWhy)
{
    VantorViewerOpening opening;
    const Status missing = OpenVantorArchiveRun(dir, 3, opening);
    EXPECT_FALSE(missing.ok());
    std::ofstream(dir / kVantorResultsFileName, std::ios::binary) << std::string(100, 'x');
    const Status damaged = OpenVantorLastRun(dir, "x", false, opening);
    EXPECT_FALSE(damaged.ok());
    EXPECT_NE(damaged.message().find("length"), std::string::npos) << damaged.message();
}

} // namespace
} // namespace kel
