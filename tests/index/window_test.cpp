// The index window, offscreen: its layout and buttons over a fake engine, and a short generation
// through the window's run path with the real index-generator engine at its quickest setting.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>

#include "print/window/ppv.h"
#include "base/recordfile.h"
#include "bench/engine_configs.h"
#include "engine/zrg.h"
#include "fakeindexengine.h"
#include "index_options.h"
#include "index/indexreport.h"
#include "index/window/frmind.h"
#include "tests/layoutcheck.h"
#include "platform/dialogs.h"
#include "records/archivelog.h"
#include "state/entries.h"
#include "state/programstate.h"
#include "ui/messages.h"
#include "ui/theme.h"
#include "tests/fakedialogs.h"
#include "tests/windowfixture.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

using test::FakeDialogs;

class IndexWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::App("index_window_tests");
        test::FreshProgramState(dialogs, [this] { return now += 1; });
        ProgramState& st = State();
        dir = test::TestFolder("kelvane-indexwin-", false);
        ASSERT_TRUE(benchcfg::WriteEngineConfig(KELVANE_SOURCE_DIR, dir, "Gen", benchcfg::HiLoIndexes(3)));
        st.AppTitle = "Kelvane";
        ASSERT_TRUE(test::UseDataFolder(dir));
        ASSERT_TRUE(ReadRecord(dir / "Gen.zra", 1, st.SimParam));
        ASSERT_TRUE(ReadRecord(dir / "Gen.cfa", 1, st.SimSetup));
        st.UserSettings.setSimName("Gen");
        st.SimSetup.setConfigName("Gen");
        SimParamRecord& p = st.SimParam;
        test::ClearIndexOptions(p);
        p.setCreateStrategy(-1);
        p.setIndexStrategyName("Window Generated");
        st.IndexStrategyNumber = 400;
        ASSERT_TRUE(WriteRecord(dir / "Gen.zra", 1, st.SimParam));
        ASSERT_TRUE(WriteRecord(dir / "Gen.cfa", 1, st.SimSetup));
    }
    void TearDown() override
    {
        SetMessageClock({});
        test::CloseProgramState(dir);
    }
    void Choose(ind::TableKind kind, int row, int col)
    {
        State().SimParam.setIndexTables(static_cast<size_t>(kind), -1);
        State().SimParam.setIndexSelection(static_cast<size_t>(kind + 7 * (row - 1) + 70 * (col - 1)), 1);
    }
    QColor Back(QTableWidget* g, int r, int c) { return g->item(r, c)->background().color(); }

    fs::path dir;
    FakeDialogs dialogs;
    double now = 0;
};

TEST_F(IndexWindow, LayoutButtonsAndColouredCells)
{
    Choose(ind::kHardDD, 1, 10); // 11 against an ace
    Choose(ind::kHardDD, 2, 9);  // 10 against a ten
    testing::FakeIndexEngine engine;
    engine.index = [&](const std::string&, int32_t, int32_t) { return engine.calls.size() == 1 ? 38 : 4; };
    frmInd w(State(), nullptr, [&](std::string*) -> IZrG* { return &engine; });
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_TRUE(w.cmdAbort->isVisible());
    EXPECT_FALSE(w.cmdExit->isVisible());
    EXPECT_FALSE(w.GCD->isVisible());

    w.Form_Activate();
    EXPECT_EQ(dialogs.messages.back(), "Done");
    EXPECT_EQ(w.windowTitle(), QStringLiteral("ZeZurir Results: Hard Double Down"));
    EXPECT_FALSE(w.cmdAbort->isVisible());
    EXPECT_TRUE(w.cmdExit->isVisible());
    EXPECT_TRUE(w.cmdPrint->isVisible());
    EXPECT_TRUE(w.cmdPrint->isEnabled());
    // The Report button previews the printed index report drawn from temp.rep.
    int pages = 0;
    std::string calls;
    QTimer poll;
    poll.start(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* p = qobject_cast<rep::ppv*>(QApplication::activeModalWidget())) {
            poll.stop();
            pages = p->document().pageCount();
            calls = p->document().DumpCalls();
            p->cmdExit_Click();
        }
    });
    w.cmdPrint_Click();
    EXPECT_EQ(pages, 1);
    EXPECT_NE(calls.find("header |ZeZurir Report \n"), std::string::npos) << calls;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), '\n') > 5, true);
    EXPECT_FALSE(w.cmdTables->isEnabled());
    EXPECT_NE(w.cmdTables->toolTip().indexOf(QStringLiteral("not part of this program yet")), -1);
    EXPECT_EQ(w.BoxT[0]->text(), QStringLiteral("Double Down"));
    EXPECT_FALSE(w.BoxT[3]->isVisible());
    EXPECT_TRUE(test::LayoutIsWhole(&w, "after a run"));

    ASSERT_EQ(w.G1->rowCount(), 6);
    ASSERT_EQ(w.G1->columnCount(), 11);
    EXPECT_EQ(w.G1->item(0, 10)->text(), QStringLiteral("A"));
    EXPECT_EQ(w.G1->item(1, 0)->text(), QStringLiteral("11"));
    EXPECT_EQ(Back(w.G1, 1, 10), ToQColor(255)); // never doubled: red
    EXPECT_EQ(w.G1->item(2, 9)->text(), QStringLiteral("4"));
    EXPECT_EQ(Back(w.G1, 2, 9), ToQColor(16776960));

    // Closing files the report in the archive.
    State().UserSettings.setArchiveCount(0);
    w.close();
    EXPECT_EQ(w.archiveNumber(), 1);
    EXPECT_TRUE(fs::exists(dir / "sl1.REP"));
    ArchiveLogRecord log;
    ASSERT_TRUE(ReadArchiveLog(dir, 1, log));
    EXPECT_EQ(log.Kind(), 'X');
}

TEST_F(IndexWindow, TablesWithoutStrategyAndAbortQuestion)
{
    State().SimParam.setCreateStrategy(0);
    Choose(ind::kHardHS, 2, 9);
    ASSERT_TRUE(WriteRecord(dir / "Gen.zra", 1, State().SimParam)); // the run reads it back at its end
    testing::FakeIndexEngine engine;
    frmInd w(State(), nullptr, [&](std::string*) -> IZrG* { return &engine; });
    w.show();
    dialogs.answer = AbortAnswer::Continue;
    engine.during = [&] { w.cmdAbort_Click(); };
    w.Form_Activate();
    EXPECT_EQ(dialogs.abortQuestions.size(), 1u);
    EXPECT_EQ(dialogs.messages.back(), "Done"); // "Continue" changed nothing
    EXPECT_TRUE(w.cmdTables->isEnabled());
    w.cmdTables_Click();
    EXPECT_EQ(dialogs.messages.back(), "No strategy file created.");
    EXPECT_FALSE(fs::exists(dir / "RUZ400.dat"));

    // The Report button without temp.rep, or with one cut short within a record: a message, and
    // no report is previewed.
    bool previewed = false;
    QTimer poll;
    poll.start(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* p = qobject_cast<rep::ppv*>(QApplication::activeModalWidget())) {
            previewed = true;
            p->cmdExit_Click();
        }
    });
    const std::string whole = [&] {
        std::string bytes;
        EXPECT_TRUE(ReadWholeFile(dir / "temp.rep", bytes));
        return bytes;
    }();
    fs::remove(dir / "temp.rep");
    w.cmdPrint_Click();
    EXPECT_EQ(dialogs.messages.back(), "The index report temp.rep does not exist.");
    ASSERT_TRUE(WriteFileAtomic(dir / "temp.rep", whole + "cut short"));
    w.cmdPrint_Click();
    EXPECT_NE(dialogs.messages.back().find("The index report temp.rep is damaged"), std::string::npos)
        << dialogs.messages.back();
    EXPECT_FALSE(previewed);
    w.close();
}

// A chosen table without a selected cell: the window says so before any pass and offers only
// Exit; closing it files no report of a run that never was.
TEST_F(IndexWindow, SaysWhyNothingCanBeGenerated)
{
    State().SimParam.setIndexTables(ind::kSurrender, -1);
    testing::FakeIndexEngine engine;
    frmInd w(State(), nullptr, [&](std::string*) -> IZrG* { return &engine; });
    w.show();
    w.Form_Activate();
    EXPECT_EQ(w.run().end(), ind::RunEnd::NothingChosen);
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_NE(dialogs.messages.back().find("\"Surrender\" table"), std::string::npos) << dialogs.messages.back();
    EXPECT_TRUE(engine.calls.empty());
    EXPECT_FALSE(w.cmdAbort->isVisible());
    EXPECT_TRUE(w.cmdExit->isVisible());
    EXPECT_FALSE(w.cmdPrint->isVisible());
    EXPECT_FALSE(w.cmbTables->isVisible());
    EXPECT_FALSE(w.BoxT[0]->isVisible());
    w.cmdExit_Click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.archiveNumber(), 0);
}

// Three indexes through the window with the real engine at its quickest speed: hitting and
// surrendering 16 against a ten, doubling 11 against an ace. Quick searches are coarse, so only a
// loose band around the published Hi-Lo values (0, 0 and +1) is asked for; the published-index
// test checks precision.
TEST_F(IndexWindow, GeneratesWithTheEngine)
{
    Choose(ind::kHardHS, 2, 9);
    Choose(ind::kSurrender, 2, 9); // 16 against a ten, at the quickest speed too
    Choose(ind::kHardDD, 1, 10);
    ZrG engine;
    engine.InitSeeded(20261214);
    frmInd w(State(), nullptr, [&](std::string*) -> IZrG* { return &engine; });
    w.show();
    w.Form_Activate();
    ASSERT_EQ(w.run().end(), ind::RunEnd::Completed) << (dialogs.messages.empty() ? "" : dialogs.messages.back());
    EXPECT_EQ(dialogs.messages.back(), "Done");
    EXPECT_EQ(w.run().reportRecords(), 3);

    StrategyRecord written;
    ASSERT_TRUE(ReadRecord(dir / "RUZ400.dat", 1, written));
    const int hard16v10 = written.IndexTables(0, 1, 1, 8);
    const int double11vA = written.IndexTables(0, 3, 0, 9);
    EXPECT_GE(hard16v10, -3);
    EXPECT_LE(hard16v10, 3);
    EXPECT_GE(double11vA, -3);
    EXPECT_LE(double11vA, 4);
    EXPECT_EQ(written.StrategyName(), "Window Generated");
    // The grid shows the last table's index as stored.
    EXPECT_EQ(w.G1->item(1, 10)->text().toInt(), double11vA);

    const int surrender16vX = written.IndexTables(0, 5, 1, 8);
    EXPECT_GE(surrender16vX, -5);
    EXPECT_LE(surrender16vX, 5);

    std::vector<ind::IndexReportRecord> recs;
    ASSERT_TRUE(ind::ReadReportFile(dir / "temp.rep", recs));
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(TrimField(recs[0].Title()).rfind("Hard Hit/Stand Table - 16 vs. X: Hit < ", 0), 0u) << recs[0].Title();
    EXPECT_NE(recs[0].Counts(0), ind::kEmptyCount);
    EXPECT_EQ(TrimField(recs[1].Title()).rfind("Surrender Table - 16 vs. X: Surrender >= ", 0), 0u) << recs[1].Title();
    EXPECT_NE(recs[1].Counts(0), ind::kEmptyCount);

    // Each table of the run can be shown again: the chooser lists them; the surrender table
    // brings its cell and its blue legend, readable in white.
    ASSERT_TRUE(w.cmbTables->isVisible());
    ASSERT_EQ(w.cmbTables->count(), 3);
    EXPECT_EQ(w.cmbTables->itemText(1), QStringLiteral("Surrender Table"));
    EXPECT_EQ(w.cmbTables->currentIndex(), 2);
    EXPECT_FALSE(w.BoxT[3]->isVisible());
    w.cmbTables_Click(1);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("ZeZurir Results: Surrender Table"));
    EXPECT_EQ(w.G1->item(2, 9)->text().toInt(), surrender16vX);
    EXPECT_TRUE(w.BoxT[3]->isVisible());
    EXPECT_EQ(w.BoxT[3]->text(), QStringLiteral("Surrender < Value"));
    EXPECT_EQ(w.BoxT[3]->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(w.BoxT[3]->palette().color(QPalette::Window), ToQColor(16711680));
    w.cmbTables_Click(2);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("ZeZurir Results: Hard Double Down"));
    EXPECT_FALSE(w.BoxT[3]->isVisible());
    w.close();
    EXPECT_TRUE(fs::exists(dir / "sl1.REP"));
}

} // namespace
} // namespace kel
