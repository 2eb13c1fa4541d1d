// The Vantor viewer window on a real short Vantor run: the engine plays one two-deck game, the
// project's writer stores the set as the run leaves it in the data folder, and the viewer opens
// it offscreen on that game and shows its count table; every text of it shows whole at its
// design size; typed custom bets land in their cells; the reference-book table window spans the
// screen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "base/format.h"
#include "base/recordfile.h"
#include "base/vbnum.h"
#include "engine/zrg.h"
#include "../../fakedialogs.h"
#include "../../layoutcheck.h"
#include "../../typednumbers.h"
#include "../../userlocale.h"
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

// What of `window` as shown now does not show its whole text: the layout check of the screenshot
// tests (controls inside their parents, no overlaps, labels whole), then every button, check box
// and option button, spin box and text box.
std::vector<std::string> CutControls(const QWidget* window)
{
    std::vector<std::string> out = test::LayoutProblems(window);
    auto name = [](const QWidget* w) { return w->objectName().toStdString(); };
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (w->isWindow() || !w->isVisibleTo(window))
            continue;
        const QFontMetrics fm(w->font());
        if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && !b->text().isEmpty()) {
            QString text = b->text();
            text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
            text.remove(QLatin1Char('&'));
            text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
            const int need = qobject_cast<const QPushButton*>(w)
                                 ? fm.horizontalAdvance(text) + 2 * (w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 2)
                                 : b->sizeHint().width();
            if (b->width() < need)
                out.push_back("button " + name(w) + " cuts \"" + text.toStdString() + "\" (" +
                              std::to_string(b->width()) + " of " + std::to_string(need) + " pixels)");
        }
        if (const auto* box = qobject_cast<const QAbstractSpinBox*>(w);
            box && box->width() < box->minimumSizeHint().width())
            out.push_back("spin box " + name(w) + " squashed to " + std::to_string(box->width()) + " of " +
                          std::to_string(box->minimumSizeHint().width()) + " pixels");
        if (const auto* e = qobject_cast<const QLineEdit*>(w);
            e && !e->text().isEmpty() && e->objectName() != QLatin1String("qt_spinbox_lineedit")) {
            const int frame = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
            const int need = fm.horizontalAdvance(e->text()) + 2 * (frame + 2);
            if (e->width() < need)
                out.push_back("text box " + name(w) + " cuts \"" + e->text().toStdString() + "\" (" +
                              std::to_string(e->width()) + " of " + std::to_string(need) + " pixels)");
        }
        // A read-out laid over a spin box's text (the toolkit's own check leaves composite
        // controls alone).
        if (const auto* l = qobject_cast<const QLabel*>(w);
            l && qobject_cast<const QAbstractSpinBox*>(w->parentWidget()) && test::layout_detail::Clipped(l))
            out.push_back("read-out " + name(w) + " cuts \"" + l->text().toStdString() + "\"");
    }
    return out;
}

// The heading cells of a grid (its first `headRows` rows and `headCols` columns) whose text does
// not fit the cell it is drawn in, or that lie outside a grid that cannot scroll to them.
std::vector<std::string> CutHeadings(const QTableView* view, int headRows, int headCols)
{
    std::vector<std::string> out;
    const QAbstractItemModel* m = view->model();
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const QRect shown = view->viewport()->rect();
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c) {
            if ((r >= headRows && c >= headCols) || view->isRowHidden(r) || view->isColumnHidden(c))
                continue;
            const QModelIndex i = m->index(r, c);
            const QString text = m->data(i).toString();
            if (text.trimmed().isEmpty())
                continue;
            QFont font = view->font();
            if (const QVariant f = m->data(i, Qt::FontRole); f.isValid())
                font = f.value<QFont>();
            const QFontMetrics fm(font);
            int wide = 0;
            const QStringList lines = text.split(QLatin1Char('\n'));
            for (const QString& line : lines)
                wide = std::max(wide, fm.horizontalAdvance(line));
            const QRect cell = view->visualRect(i);
            const bool fits = cell.width() >= wide + 2 * margin && cell.height() >= fm.height() * lines.size();
            // A heading column never scrolls across, nor a heading row up and down; other cells
            // must lie in view only where the grid cannot scroll to them.
            const bool across = c >= headCols && view->horizontalScrollBar()->maximum() > 0;
            const bool down = r >= headRows && view->verticalScrollBar()->maximum() > 0;
            const bool inView = (across || (cell.left() >= shown.left() && cell.right() <= shown.right())) &&
                                (down || (cell.top() >= shown.top() && cell.bottom() <= shown.bottom()));
            if (!fits || !inView)
                out.push_back(view->objectName().toStdString() + " (" + std::to_string(r) + ", " + std::to_string(c) +
                              ") cuts \"" + text.toStdString() + "\" in " + std::to_string(cell.width()) + "x" +
                              std::to_string(cell.height()) + (inView ? "" : " outside the grid"));
        }
    return out;
}

::testing::AssertionResult ShowsWhole(frmVantorb& w, const std::string& where)
{
    std::vector<std::string> cut = CutControls(&w);
    auto grid = [&](const QTableView* g, int rows, int cols) {
        if (g->isVisibleTo(&w))
            for (std::string& p : CutHeadings(g, rows, cols))
                cut.push_back(std::move(p));
    };
    grid(w.GA, w.GA->table().fixedRows(), w.GA->table().fixedCols());
    grid(w.GB, w.GB->table().fixedRows(), w.GB->table().fixedCols());
    grid(w.G11, 0, 1);
    grid(w.GCB, 2, 0);
    grid(w.GS, w.GS->table().fixedRows(), w.GS->table().fixedCols());
    grid(w.GOP, w.GOP->table().fixedRows(), w.GOP->table().fixedCols());
    if (cut.empty())
        return ::testing::AssertionSuccess();
    ::testing::AssertionResult r = ::testing::AssertionFailure();
    r << where << ": " << cut.size() << " cut";
    for (const std::string& p : cut)
        r << "\n  " << p;
    return r;
}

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

    // The viewer window shown on the short run.
    std::unique_ptr<frmVantorb> ShowShortRun()
    {
        PlayShortRun();
        return ShowPlayedRun();
    }
    // The viewer window shown on the short run played before.
    std::unique_ptr<frmVantorb> ShowPlayedRun()
    {
        VantorViewerOpening opening;
        EXPECT_TRUE(OpenVantorLastRun(dir, "Short run", false, opening).ok());
        VantorViewer& v = SharedVantorViewer();
        v.SetRun(std::move(opening.file), opening.run);
        auto w = std::make_unique<frmVantorb>(v);
        w->show();
        QApplication::processEvents();
        return w;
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
    EXPECT_EQ(w->SSPanel1->text(), QStringLiteral("Sims were not included for the selected decks or rules."));
    EXPECT_TRUE(w->OptDeck[2]->isChecked());
    EXPECT_FALSE(w->OptDeck[8]->isChecked());
    EXPECT_TRUE(w->OptRules[1]->isChecked());

    // Closing stores the choices in the settings.
    w->close();
    EXPECT_EQ(st.VantorOptions(0), 0);
    EXPECT_EQ(st.VantorOptions(1), 3);
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.last();
}

// At its design size every text of the viewer shows whole: the controls of each page, the
// headings of the count table, the summary grid and the custom-bet column, the labels of the
// "Advanced" page.
TEST_F(VantorViewerWindow, EveryTextShowsWholeAtTheDefaultSize)
{
    PlayShortRun();
    VantorViewerOpening opening;
    ASSERT_TRUE(OpenVantorLastRun(dir, "Short run", false, opening).ok());
    VantorViewer& v = SharedVantorViewer();
    v.SetRun(std::move(opening.file), opening.run);
    auto w = std::make_unique<frmVantorb>(v);
    w->show();
    QApplication::processEvents();
    for (int tab = 0; tab < w->vtab2->count(); ++tab) {
        w->vtab2->setCurrentIndex(tab);
        QApplication::processEvents();
        EXPECT_TRUE(ShowsWhole(*w, "tab " + w->vtab2->tabText(tab).toStdString()));
    }
    // With back-counting on the "Betting" page shows the departure option and its box too.
    w->vtab2->setCurrentIndex(1);
    w->optBC->click();
    QApplication::processEvents();
    EXPECT_TRUE(ShowsWhole(*w, "back-counting"));
    // The summaries and bet-report panels over the window.
    w->cmdSumm->click();
    QApplication::processEvents();
    ASSERT_TRUE(w->GS->isVisible());
    EXPECT_TRUE(ShowsWhole(*w, "summaries"));
    w->cmdBack0->click();
    w->cmdBets->click();
    QApplication::processEvents();
    ASSERT_TRUE(w->GOP->isVisible());
    EXPECT_TRUE(ShowsWhole(*w, "bet report"));
    w->cmdBack1->click();
    w->close();
}

// The summary grid shows both its lines whole on every tab, and a visit to the summaries or the bet
// report leaves the window as large as it was (the panels do not make it wider).
TEST_F(VantorViewerWindow, SummaryGridStaysWholeAndPanelsGiveTheWindowBack)
{
    auto w = ShowShortRun();
    const QSize size = w->size();
    auto gbWhole = [&] {
        QApplication::processEvents();
        return w->GB->verticalScrollBar()->maximum() == 0 &&
               w->GB->viewport()->height() >= w->GB->verticalHeader()->length();
    };
    for (int tab = 0; tab < w->vtab2->count(); ++tab) {
        w->vtab2->setCurrentIndex(tab);
        EXPECT_TRUE(gbWhole()) << w->vtab2->tabText(tab).toStdString();
    }
    w->cmdSumm->click();
    QApplication::processEvents();
    ASSERT_TRUE(w->pnlSumm->isVisible());
    EXPECT_LE(w->width(), size.width());
    w->cmdBack0->click();
    QApplication::processEvents();
    EXPECT_EQ(w->size(), size);
    w->cmdBets->click();
    QApplication::processEvents();
    ASSERT_TRUE(w->pnlBets->isVisible());
    EXPECT_LE(w->width(), size.width());
    w->cmdBack1->click();
    QApplication::processEvents();
    EXPECT_EQ(w->size(), size);
    EXPECT_TRUE(gbWhole());
    w->close();
}

// The "Risk of Ruin" and "Kelly Factor" labels, boxes and spin boxes show only while the minimum
// bet is calculated; "Manually Adjust Min Bet" hides them, and the covers with them.
TEST_F(VantorViewerWindow, RiskAndKellyShowOnlyWhileTheUnitIsCalculated)
{
    auto w = ShowShortRun();
    w->vtab2->setCurrentIndex(2);
    QApplication::processEvents();
    const std::vector<QWidget*> controls{w->Panel3D5_13, w->Panel3D5_15, w->XP[10], w->XP[11]};
    auto shown = [&] {
        int n = 0;
        for (QWidget* c : controls)
            n += c->isVisible();
        // A text box or the blank cover over it.
        n += w->txtRisk->isVisible() || w->txtFake[0]->isVisible();
        n += w->txtKelly->isVisible() || w->txtFake[1]->isVisible();
        return n;
    };
    ASSERT_FALSE(w->OptAuto0->isChecked());
    EXPECT_EQ(shown(), 6);
    w->OptAuto0->click();
    QApplication::processEvents();
    EXPECT_EQ(shown(), 0);
    for (QWidget* cover : {static_cast<QWidget*>(w->txtFake[0]), static_cast<QWidget*>(w->txtFake[1]),
                           static_cast<QWidget*>(w->txtRisk), static_cast<QWidget*>(w->txtKelly)})
        EXPECT_FALSE(cover->isVisible()) << cover->objectName().toStdString();
    w->OptAuto0->click();
    QApplication::processEvents();
    EXPECT_EQ(shown(), 6);
    w->close();
}

// A custom bet typed into its cell is taken in that cell alone, whichever way the editing starts:
// double-clicked, everything selected and typed over; or typed straight over the current cell. A
// double-click whose editor closes with no new bet fills the cell's bet down the column.
TEST_F(VantorViewerWindow, TypedCustomBetLandsInItsCellAlone)
{
    PlayShortRun();
    VantorViewerOpening opening;
    ASSERT_TRUE(OpenVantorLastRun(dir, "Short run", false, opening).ok());
    VantorViewer& v = SharedVantorViewer();
    v.SetRun(std::move(opening.file), opening.run);
    auto w = std::make_unique<frmVantorb>(v);
    w->show();
    QApplication::processEvents();
    auto column = [&] {
        std::vector<std::string> texts;
        for (int r = 0; r < w->GCB->rowCount(); ++r)
            texts.push_back(w->GCB->item(r, 0) ? w->GCB->item(r, 0)->text().toStdString() : "");
        return texts;
    };
    auto typeInto = [&](int row, bool doubleClick, const QString& text) {
        w->GCB->scrollToItem(w->GCB->item(row, 0));
        const QPoint at = w->GCB->visualItemRect(w->GCB->item(row, 0)).center();
        QTest::mouseClick(w->GCB->viewport(), Qt::LeftButton, {}, at);
        if (doubleClick)
            QTest::mouseDClick(w->GCB->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
        // Each key goes where the user's would: to the cell's editor once one is open.
        auto target = [&]() -> QWidget* {
            for (QLineEdit* e : w->GCB->findChildren<QLineEdit*>())
                if (e->isVisible())
                    return e;
            return w->GCB;
        };
        if (doubleClick)
            QTest::keyClick(target(), Qt::Key_A, Qt::ControlModifier);
        for (const QChar ch : text)
            QTest::keyClick(target(), ch.toLatin1());
        QTest::keyClick(target(), Qt::Key_Return);
        QApplication::processEvents();
    };

    // Different bets down the column first, so that a fill-down shows.
    for (int r = 2; r < w->GCB->rowCount(); ++r)
        typeInto(r, false, QString::number(10 + r));
    std::vector<std::string> expect = column();
    ASSERT_GE(expect.size(), 8u);
    for (int r = 2; r < static_cast<int>(expect.size()); ++r)
        ASSERT_EQ(expect[static_cast<size_t>(r)], std::to_string(10 + r));

    typeInto(3, true, QStringLiteral("2"));
    expect[3] = "2";
    EXPECT_EQ(column(), expect);
    EXPECT_EQ(v.calc().gcb.text(3, 0), "2");

    typeInto(6, false, QStringLiteral("40"));
    expect[6] = "40";
    EXPECT_EQ(column(), expect);
    EXPECT_EQ(v.calc().gcb.text(6, 0), "40");

    // Double-clicked and left as it is: the bet of row 4 fills the rows below it.
    typeInto(4, true, QString());
    for (size_t r = 5; r < expect.size(); ++r)
        expect[r] = expect[4];
    EXPECT_EQ(column(), expect);
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.last();
    w->close();
}

// The bankroll box reads what the user types in the user's form of numbers, ended with Enter: the
// amount written (rounded to a whole one), shown again in the locale's currency form. A text that
// is no number in the locale is refused by the box's message, and the bankroll becomes 10,000.
TEST_F(VantorViewerWindow, BankrollTypedInTheUsersFormOfNumbersIsTakenAsWritten)
{
    PlayShortRun();
    for (const char* locale : {"en_US.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
        test::UserLocale under(locale);
        auto w = ShowPlayedRun();
        const VantorViewer& v = SharedVantorViewer();
        auto* box = w->findChild<QLineEdit*>(QStringLiteral("txtBankroll"));
        ASSERT_NE(box, nullptr);
        for (const test::TypedNumber& t : test::TypedNumbers()) {
            if (std::string(t.locale) != locale)
                continue;
            SCOPED_TRACE(std::string(locale) + " \"" + t.typed.toStdString() + "\"");
            dialogs.messages.clear();
            box->selectAll();
            test::TypeKeys(box, t.typed);
            QTest::keyClick(box, Qt::Key_Return);
            QApplication::processEvents();
            if (t.value) {
                EXPECT_TRUE(dialogs.messages.empty()) << dialogs.last();
                EXPECT_EQ(v.Bankroll, RoundHalfEven(*t.value));
            } else {
                EXPECT_EQ(dialogs.messages, std::vector<std::string>{kVantorBankrollNotNumeric});
                EXPECT_EQ(v.Bankroll, 10000);
            }
            EXPECT_EQ(box->text().toStdString(), Format(v.Bankroll, "Currency"));
        }
        w->close();
    }
}

// A number typed into the Simplify table that the settings file cannot keep (past a single's
// range, as 1e39) is refused as it is typed, by the table's name and range: the cell goes back to
// the level it held, and the settings the next start reads stay sound.
TEST_F(VantorViewerWindow, ASimplifyLevelTheSettingsCannotKeepIsRefusedAsTyped)
{
    PlayShortRun();
    VantorViewerOpening opening;
    ASSERT_TRUE(OpenVantorLastRun(dir, "Short run", false, opening).ok());
    VantorViewer& v = SharedVantorViewer();
    v.SetRun(std::move(opening.file), opening.run);
    auto w = std::make_unique<frmVantorb>(v);
    w->show();
    QApplication::processEvents();
    // What the cell's editor hands the grid when the typing is done.
    auto typeInto = [&](int column, const QString& text) {
        w->GSimp->item(0, column)->setText(text);
        QApplication::processEvents();
    };
    const QString before = w->GSimp->item(0, 2)->text();
    const float level = State().UserSettings.VantorSimplify(2);
    typeInto(2, QStringLiteral("1e39"));
    EXPECT_EQ(dialogs.last(), "The Simplify Table takes numbers between -3.4E+38 and 3.4E+38; 1e39 was not taken.");
    EXPECT_EQ(w->GSimp->item(0, 2)->text(), before);
    EXPECT_EQ(State().UserSettings.VantorSimplify(2), level);
    EXPECT_EQ(SettingsDamage(State().UserSettings), "");

    dialogs.messages.clear();
    typeInto(3, QStringLiteral("3e38"));
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.last();
    EXPECT_EQ(State().UserSettings.VantorSimplify(3), 3e38f);
    EXPECT_EQ(SettingsDamage(State().UserSettings), "");
    w->close();
}

// The reference-book table window stands at the screen's left edge as wide as the screen, its
// 25-column grid as wide as the window, all of it inside the screen.
TEST_F(VantorViewerWindow, BookTableTakesTheScreenWidth)
{
    TableModel table(18, 25);
    for (int r = 0; r < 18; ++r)
        for (int c = 0; c < 25; ++c)
            table.setText(r, c, std::to_string(r * 100 + c));
    frmPQA3 book(table, "S17");
    book.show();
    QApplication::processEvents();
    const QRect area = book.screen()->availableGeometry();
    EXPECT_EQ(book.frameGeometry().left(), area.left());
    EXPECT_EQ(book.frameGeometry().width(), area.width());
    EXPECT_TRUE(area.contains(book.frameGeometry()));
    EXPECT_EQ(book.GA->width(), book.width());
    EXPECT_EQ(book.GA->mapTo(&book, QPoint(0, 0)).x(), 0);
    book.close();
}

// The reference-book table leaves the viewer as it found it: the tabs above, the summary grid
// and the count table keep their places and sizes, the summary grid its rows whole and no room
// for a scroll bar its columns do not need.
TEST_F(VantorViewerWindow, BookTableLeavesTheViewerLayoutAsItWas)
{
    auto w = ShowShortRun();
    auto places = [&] {
        QApplication::processEvents();
        std::vector<QRect> out;
        for (QWidget* x : std::initializer_list<QWidget*>{w->vtab2, w->GB, w->GA})
            out.emplace_back(x->mapTo(w.get(), QPoint(0, 0)), x->size());
        return out;
    };
    const std::vector<QRect> before = places();
    ASSERT_LE(w->GB->horizontalHeader()->length(), w->GB->viewport()->width());
    EXPECT_EQ(w->GB->height(), w->GB->verticalHeader()->length() + 2 * w->GB->frameWidth());
    QTimer::singleShot(0, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* book = qobject_cast<frmPQA3*>(top); book && book->isVisible())
                book->SSCommand1->click();
    });
    w->cmdPQA0->click();
    const std::vector<QRect> after = places();
    const char* names[] = {"tabs", "summary grid", "count table"};
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i], before[i]) << names[i];
    w->close();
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
