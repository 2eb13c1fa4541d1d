// The Vantor window offscreen: opened from the start window it shows the Setup page and gives the
// start window's records back when it closes; a short set of two games run from the window on the
// Vantor engine is archived and reads back; Abort during a run ends it with nothing archived; in
// Vantor mode the Rules page keeps its boxes consistent, stores them into QVd and takes a game
// from the online lookup; every help button, the Quick Primer and Ctrl+T do what they say.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QApplication>
#include <QFileInfo>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "../fakedialogs.h"
#include "../windowfixture.h"
#include "base/recordfile.h"
#include "engine/zrg.h"
#include "platform/assistant.h"
#include "platform/browser.h"
#include "records/archivelog.h"
#include "records/customtable.h"
#include "vantor/archiveset.h"
#include "vantor/window/frmvantor.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

class VantorWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::App("vantor_window_tests");
        test::FreshProgramState(dialogs);
        dir = test::TestFolder("kel_frmvantor_");
        ASSERT_TRUE(test::UseDataFolder(dir));
        for (const auto& entry : fs::directory_iterator(fs::path(KELVANE_SOURCE_DIR) / "data" / "shipped"))
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), dir / entry.path().filename());
        ProgramState& st = State();
        ASSERT_TRUE(ReadRecord(dir / "QVd.zra", 1, st.SimParam).ok());
        ASSERT_TRUE(ReadRecord(dir / "QVd.cfa", 1, st.SimSetup).ok());
        st.UserSettings.setSoundOff(-1);
        st.UserSettings.setNoTransitions(-1);
        engine.InitSeeded(3);
    }
    void TearDown() override { test::CloseProgramState(dir); }

    std::unique_ptr<frmVantor> Open()
    {
        frmVantor::Hooks hooks;
        hooks.engine = [this](std::string*) -> IZrG* { return &engine; };
        hooks.runOptions.chunkTop = 1;
        hooks.tablewise = tablewise;
        return std::make_unique<frmVantor>(State(), std::move(hooks));
    }

    // One deck: "S17 DAS" and "H17 D10".
    static void TwoGames(frmVantor& w, const char* name)
    {
        w.Text3->setText(QString::fromUtf8(name));
        for (QCheckBox* b : w.OptDecks)
            b->setChecked(false);
        for (QCheckBox* b : w.OptRules)
            b->setChecked(false);
        w.OptDecks[4]->setChecked(true);
        w.OptRules[1]->setChecked(true);
        w.OptRules[8]->setChecked(true);
    }

    test::FakeDialogs dialogs;
    fs::path dir;
    ZrG engine;
    std::function<bool(VantorRulesPage&)> tablewise;
};

TEST_F(VantorWindow, FromTheStartWindowRunsTwoGamesAndGivesTheRecordsBack)
{
    ProgramState& st = State();
    st.UserSettings.setSimName("Mine");
    const SimParamRecord before = st.SimParam;
    auto w = Open();
    EXPECT_EQ(w->CurrentPage(), frmVantor::PageSetup);
    EXPECT_EQ(w->VantorConfigName(), "Mine");
    EXPECT_EQ(w->cmdExit->text(), QStringLiteral("E&xit"));
    EXPECT_FALSE(w->cmdReset->isVisibleTo(w.get()));

    TwoGames(*w, "Window set");
    w->cmdGo->click();
    ASSERT_EQ(dialogs.messages, std::vector<std::string>{"Simulation Complete."});
    EXPECT_TRUE(w->cmdReset->isVisibleTo(w.get()));
    EXPECT_FALSE(w->cmdReset->isEnabled());  // the viewer is not in the program
    EXPECT_TRUE(w->cmdGo->isVisibleTo(w.get()));
    EXPECT_FALSE(w->cmdAbort->isVisibleTo(w.get()));
    EXPECT_TRUE(w->Text2->isEnabled());
    EXPECT_FALSE(fs::exists(dir / "Mine.zra"));  // the user's configuration is not written

    ArchiveLogRecord log;
    ASSERT_TRUE(ReadArchiveLog(dir, 1, log).ok());
    EXPECT_EQ(log.Title(), "Window set");
    EXPECT_EQ(log.Kind(), 'U');
    VantorResultsFile set;
    ASSERT_TRUE(ReadVantorArchive(dir, 1, VantorLayoutOf(log), set).ok());
    for (int slot : {1, 9}) {
        auto g = std::make_unique<VantorGame>();
        ASSERT_TRUE(set.ReadGame(4, slot, *g).ok());
        double rounds = 0;
        for (int i = 0; i < g->cells(); ++i)
            rounds += g->occ[static_cast<size_t>(i)];
        EXPECT_GT(rounds, 1.5e6) << slot;
    }
    // The records in memory hold the last game; closing gives the start window its own back.
    EXPECT_EQ(st.SimParam.HardDouble(), 2);
    w->close();
    EXPECT_TRUE(st.SimParam == before);
}

TEST_F(VantorWindow, AbortDuringARunLeavesNoArchive)
{
    auto w = Open();
    TwoGames(*w, "Aborted set");
    dialogs.answer = AbortAnswer::Abort;
    engine.Abort = 0;
    // Pressed while the run yields for the first time.
    QTimer::singleShot(0, w.get(), [&w] { w->cmdAbort->click(); });
    w->cmdGo->click();
    EXPECT_EQ(dialogs.abortQuestions, std::vector<std::string>{kVantorAbortQuestion});
    EXPECT_EQ(dialogs.last(), "Aborted");
    EXPECT_EQ(State().SimAbort, 0);
    EXPECT_FALSE(fs::exists(dir / "sl1.SZP"));
    EXPECT_FALSE(fs::exists(dir / kArchiveLogFileName));

    // The next run goes to its end.
    dialogs.messages.clear();
    w->cmdGo->click();
    EXPECT_EQ(dialogs.last(), "Simulation Complete.");
}

TEST_F(VantorWindow, VantorModeRulesPageStoresIntoQVd)
{
    ProgramState& st = State();
    st.VantorMode = -1;
    st.UserSettings.setDeckClass(6);
    tablewise = [&st](VantorRulesPage& page) {
        page.box[17] = true;
        st.UserSettings.SetFlag(6, -1);  // H17
        st.UserSettings.SetFlag(2, -1);  // late surrender
        st.UserSettings.SetFlag(0, 0);   // no DAS
        return true;
    };
    auto w = Open();
    EXPECT_EQ(w->CurrentPage(), frmVantor::PageOpening);
    EXPECT_EQ(w->cmdExit->text(), QStringLiteral("&Back"));
    EXPECT_EQ(st.SimSetup.PlayStrat(0), -1);
    // QVd names a strategy, but none is attached until the user attaches one: the page says so
    // rather than show a strategy that GO would refuse.
    EXPECT_FALSE(st.SimSetup.PlayStratName(0).empty());
    EXPECT_EQ(w->pnlbased->text(), QStringLiteral(" Click below to select playing strategy"));
    // No ctc.def: the ten-row default table.
    EXPECT_EQ(st.SimParam.CustomTCRows(0), 10);
    EXPECT_EQ(st.SimParam.CustomTCFactor(0), 12.0f);

    w->ChangePage(frmVantor::PageRules);
    EXPECT_EQ(w->CurrentPage(), frmVantor::PageRules);
    w->optx[23]->setChecked(true);
    w->optx[17]->setChecked(true);  // peeking on 10 means peeking on Ace, and a hole card
    EXPECT_TRUE(w->optx[18]->isChecked());
    EXPECT_FALSE(w->optx[23]->isChecked());
    w->DoSaveCfa();
    SimParamRecord saved;
    ASSERT_TRUE(ReadRecord(dir / "QVd.zra", 1, saved).ok());
    EXPECT_EQ(saved.Peek(), 1);
    w->optx[17]->setChecked(false);
    w->DoSaveCfa();
    ASSERT_TRUE(ReadRecord(dir / "QVd.zra", 1, saved).ok());
    EXPECT_EQ(saved.Peek(), 2);
    w->optx[18]->setChecked(false);
    w->optx[4]->setChecked(false);
    w->optx[5]->setChecked(true);
    w->optx[4]->setChecked(true);  // no Ace splits: no resplits
    EXPECT_FALSE(w->optx[5]->isChecked());
    w->cmbTCR[0]->setCurrentIndex(3);
    w->DoSaveCfa();
    ASSERT_TRUE(ReadRecord(dir / "QVd.zra", 1, saved).ok());
    EXPECT_EQ(saved.Peek(), 0);
    EXPECT_EQ(saved.NoAceSplit(), 1);
    EXPECT_EQ(saved.ResplitAces(), 0);
    SimSetupRecord savedSetup;
    ASSERT_TRUE(ReadRecord(dir / "QVd.cfa", 1, savedSetup).ok());
    EXPECT_EQ(savedSetup.TCRes1(0), 3);

    // Without a strategy attached the run refuses.
    w->cmdGo->click();
    EXPECT_EQ(dialogs.last(), "You must select a strategy on the Rules page.");

    // A six-deck H17 LS game from the lookup ticks "Six Deck" and "H17 LS" alone.
    w->cmdTW->click();
    for (size_t d = 0; d < 5; ++d)
        EXPECT_EQ(w->OptDecks[d]->isChecked(), d == 1) << d;
    for (size_t r = 0; r < 8; ++r)
        EXPECT_EQ(w->OptRules[r]->isChecked(), r == 6) << r;
    EXPECT_TRUE(w->optx[17]->isChecked());  // the page as the lookup left it
}

// In Vantor mode the window's own configuration QVd is checked as Open checks any: one field out of
// its range (Decks 9 in QVd.zra, a True Count Divisor of 5 in QVd.cfa) is refused by the
// configuration's name and the field, nothing of either file is taken, and opening writes nothing;
// the shipped QVd opens without a word.
TEST_F(VantorWindow, VantorModeRefusesADamagedQVd)
{
    ProgramState& st = State();
    st.VantorMode = -1;
    SimParamRecord soundParam;
    SimSetupRecord soundSetup;
    ASSERT_TRUE(ReadRecord(dir / "QVd.zra", 1, soundParam).ok());
    ASSERT_TRUE(ReadRecord(dir / "QVd.cfa", 1, soundSetup).ok());
    // The QVd the program ships opens without a word.
    {
        dialogs.messages.clear();
        auto w = Open();
        EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front();
        EXPECT_EQ(st.SimParam.Decks(), soundParam.Decks());
    }
    struct Case {
        const char* what;
        size_t zraOffset, cfaOffset; // the byte set to `value` (0: none)
        uint8_t value;
        const char* field;
    } const cases[] = {
        {"Decks 9", 1147, 0, 9, "Decks is 9"},
        {"a True Count Divisor of 5", 0, 1555, 5, "the True Count Divisor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimParamRecord param = soundParam;
        SimSetupRecord setup = soundSetup;
        if (c.zraOffset != 0)
            param.raw()[c.zraOffset] = c.value;
        if (c.cfaOffset != 0)
            setup.raw()[c.cfaOffset] = c.value;
        ASSERT_TRUE(WriteRecord(dir / "QVd.zra", 1, param).ok());
        ASSERT_TRUE(WriteRecord(dir / "QVd.cfa", 1, setup).ok());
        std::string zraBefore, cfaBefore;
        ASSERT_TRUE(ReadWholeFile(dir / "QVd.zra", zraBefore).ok());
        ASSERT_TRUE(ReadWholeFile(dir / "QVd.cfa", cfaBefore).ok());
        st.SimParam = SimParamRecord{};
        st.SimSetup = SimSetupRecord{};
        dialogs.messages.clear();
        auto w = Open();
        bool refused = false;
        for (const std::string& m : dialogs.messages)
            refused = refused || (m.find("\"QVd\" is damaged") != std::string::npos && m.find(c.field) != std::string::npos);
        EXPECT_TRUE(refused) << (dialogs.messages.empty() ? std::string("nothing said") : dialogs.messages.front());
        EXPECT_EQ(st.SimParam.Decks(), 0);
        EXPECT_EQ(st.SimSetup.TCBasis(0), 0);
        w.reset();
        std::string zraAfter, cfaAfter;
        ASSERT_TRUE(ReadWholeFile(dir / "QVd.zra", zraAfter).ok());
        ASSERT_TRUE(ReadWholeFile(dir / "QVd.cfa", cfaAfter).ok());
        EXPECT_TRUE(zraAfter == zraBefore && cfaAfter == cfaBefore);
    }
}

// In Vantor mode the window reads its custom true-count tables from ctc.def: the seat's own column
// when it has one, else the ten-row default; a column of another seat does not stand in for it. A
// file that holds no tables the window writes is refused by its name and nothing of it is kept.
TEST_F(VantorWindow, VantorModeReadsTheSeatsTableFromCtcDef)
{
    State().VantorMode = -1;
    auto column = [](int seat, int rows, float decks) {
        CustomTableRecord rec;
        rec.setTableRows(static_cast<size_t>(seat), static_cast<int16_t>(rows));
        for (int r = 0; r < rows && r < 24; ++r) {
            rec.setTableDecks(static_cast<size_t>(7 * r + seat), decks - 0.5f * static_cast<float>(r));
            rec.setTableValues(static_cast<size_t>(7 * r + seat), 3.0f);
        }
        return rec;
    };
    struct Case {
        const char* what;
        std::optional<CustomTableRecord> file; // nullopt: no ctc.def
        int rows;                               // seat 1's rows after the window opened
        float firstDecks;
        const char* refusal;                    // nullptr: nothing said of ctc.def
    };
    const Case cases[] = {
        {"no file", std::nullopt, 10, 6.0f, nullptr},
        {"the seat's own table", column(0, 4, 5.0f), 4, 5.0f, nullptr},
        {"another seat's table only", column(3, 4, 5.0f), 10, 6.0f, nullptr},
        {"a column of 30 rows", column(5, 30, 8.0f), 10, 6.0f,
         "The file ctc.def is damaged: the number of rows, Seat #6 is 30; it must be a number from 0 to 24."},
        {"a Set Decks of 9", column(2, 3, 9.0f), 10, 6.0f,
         "The file ctc.def is damaged: \"Set Decks\", Seat #3, row 1 is 9; it must be a number from 0 to 8."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(dir / "ctc.def");
        if (c.file) {
            ASSERT_TRUE(WriteCustomTable(dir / "ctc.def", *c.file).ok());
        }
        const std::string before = c.file ? std::string(c.file->raw().begin(), c.file->raw().end()) : std::string();
        ASSERT_TRUE(ReadRecord(dir / "QVd.zra", 1, State().SimParam).ok());
        State().SimParam.setCustomTCRows(0, 0);
        dialogs.messages.clear();
        auto w = Open();
        EXPECT_EQ(State().SimParam.CustomTCRows(0), c.rows);
        EXPECT_EQ(State().SimParam.CustomTCDecks(0), c.firstDecks);
        bool said = false;
        for (const std::string& m : dialogs.messages)
            said = said || m.find("ctc.def") != std::string::npos;
        EXPECT_EQ(said, c.refusal != nullptr);
        if (c.refusal) {
            EXPECT_TRUE(dialogs.said(std::string(c.refusal) + " The custom true-count tables start from their "
                                     "defaults; \"Set Custom\" writes a new ctc.def."));
        }
        if (c.file) {
            std::string after;
            ASSERT_TRUE(ReadWholeFile(dir / "ctc.def", after).ok());
            EXPECT_TRUE(after == before); // reading changes nothing
        }
    }
}

// In Vantor mode the window is the main window: the assistant's character stands above it while it
// is open (its greeting is not covered by the window), and goes back to its owner afterwards.
TEST_F(VantorWindow, AssistantStandsAboveTheWindowInVantorMode)
{
    QWidget owner;
    std::unique_ptr<AssistantCharacter> agent = AssistantCharacter::Create(QStringLiteral("Sim Assistant"));
    agent->standAbove(&owner);
    State().VantorMode = -1;
    {
        auto w = Open();
        w->show();
        QApplication::processEvents();
        EXPECT_EQ(agent->parentWidget(), w.get());
        EXPECT_TRUE(agent->isWindow());
    }
    EXPECT_EQ(agent->parentWidget(), &owner);
    // Opened from the start window it is a dialog of that window: the character stays where it is.
    State().VantorMode = 0;
    auto w = Open();
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(agent->parentWidget(), &owner);
    // A window opened while the character was the active window stands on the character: the
    // character keeps its owner rather than standing on a window of its own.
    w.reset();
    QWidget onCharacter(agent.get(), Qt::Window);
    agent->standAbove(&onCharacter);
    EXPECT_EQ(agent->parentWidget(), &owner);
}

// Every page has its caption, the archive page too.
TEST_F(VantorWindow, PagesHaveTheirCaptions)
{
    State().VantorMode = -1;
    auto w = Open();
    struct Case {
        int page;
        const char* caption;
    };
    for (const Case& c : {Case{frmVantor::PageArchives, "     Vantor It! Archives"},
                          Case{frmVantor::PageSetup, "     Vantor It! Setup"},
                          Case{frmVantor::PageRules, "     Vantor It! Rules"}}) {
        QStringList captions;
        for (const QLabel* l : w->vtabx->widget(c.page)->findChildren<QLabel*>())
            captions << l->text();
        EXPECT_TRUE(captions.contains(QString::fromUtf8(c.caption))) << c.caption;
    }
}

// Each page's help button opens the page of the window's help context, 105 + the page on view
// (107 when opened from the start window); the Quick Primer opens the primer; Ctrl+T turns the
// strategy file names on.
TEST_F(VantorWindow, HelpButtonsPrimerAndCtrlT)
{
    ProgramState& st = State();
    st.AppFolder = fs::path(KELVANE_SOURCE_DIR) / "data" / "shipped";
    std::vector<std::string> opened;
    SetHelpOpener([&opened](const QString& path) {
        opened.push_back(QFileInfo(path).fileName().toStdString());
        return true;
    });
    {
        auto w = Open();
        EXPECT_EQ(w->HelpContext(), 107);
        w->cmdhelp[0]->click();
        EXPECT_EQ(opened, std::vector<std::string>{"vantorsetup.html"});
    }
    opened.clear();
    st.VantorMode = -1;
    auto w = Open();
    w->show();
    EXPECT_EQ(w->HelpContext(), 109);  // the opening page
    struct Case {
        int page, button;
        const char* help;
    };
    for (const Case& c : {Case{frmVantor::PageFront, 1, "vantor.html"}, Case{frmVantor::PageArchives, 2, "vantorarchives.html"},
                          Case{frmVantor::PageRules, 4, "vantorrules.html"}, Case{frmVantor::PageSetup, 0, "vantorsetup.html"}}) {
        w->ChangePage(c.page);
        ASSERT_EQ(w->CurrentPage(), c.page);
        EXPECT_EQ(w->HelpContext(), 105 + c.page);
        QPushButton* b = w->cmdhelp[static_cast<size_t>(c.button)];
        ASSERT_NE(b, nullptr) << c.help;
        EXPECT_TRUE(b->isVisible()) << c.help;
        b->click();
        ASSERT_FALSE(opened.empty());
        EXPECT_EQ(opened.back(), c.help);
    }
    EXPECT_EQ(opened.size(), 4u);

    w->ChangePage(frmVantor::PageFront);
    EXPECT_TRUE(w->SSCommand3->isEnabled());
    w->SSCommand3->click();
    EXPECT_EQ(opened.back(), "vantorprimer.html");
    EXPECT_EQ(w->HelpContext(), 105);  // the primer leaves the context alone
    EXPECT_TRUE(dialogs.messages.empty());

    EXPECT_EQ(st.ShowStratFiles, 0);
    QApplication::setActiveWindow(w.get());
    QTest::keyClick(w.get(), Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(st.ShowStratFiles, -1);
    SetHelpOpener(nullptr);
}

// Every page the Vantor window, the online conditions, the video editor and the plug dialog name
// ships with the program.
TEST(VantorHelp, EveryHelpPageShips)
{
    const fs::path help = fs::path(KELVANE_SOURCE_DIR) / "data" / "shipped" / "help";
    for (int context : {105, 106, 107, 108, 109, 111})
        EXPECT_TRUE(fs::is_regular_file(help / VantorWindowHelpPage(context))) << context;
    for (const char* page : {"tablewise.html", "shufflevideo.html", "shuffleplug.html"})
        EXPECT_TRUE(fs::is_regular_file(help / page)) << page;
}

} // namespace
} // namespace kel
