/*
 * Checks the program's main windows, message boxes and colours by driving real Qt widgets and
 * reading back what they show. The fixture gives each test a new program state, a fake dialog
 * service that records messages and questions, a clock the test sets by hand and a folder of its
 * own. Tests then set fields of the shared State(), put lambdas into Entries() where a window
 * would be opened, and call the form's methods directly. Form_Load has to succeed on a start
 * window before its tools, pages or activation are tried. Flags in State() and the settings follow
 * the convention -1 for on and 0 for off.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <set>
#include <fstream>

#include "ui/colors.h"
#include "state/entries.h"
#include "app/frmsim.h"
#include "ui/messages.h"
#include "ui/simwindows.h"
#include "app/startup.h"
#include "app/statswiring.h"
#include "setup/setupmodel.h"
#include "stats/window/frmparm.h"
#include <QSpinBox>
#include <QTableWidget>
#include "ui/theme.h"
#include "base/recordfile.h"
#include "tests/fakedialogs.h"
#include "tests/layoutcheck.h"
#include "tests/windowfixture.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

using test::FakeDialogs;

// A fresh program state and no entries for each test.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::App("app_window_tests");
        // The clock lambda captures the fixture, not a value, so a test that assigns now moves the
        // program's time at the next reading.
        test::FreshProgramState(dialogs, [this] { return now; });
        dir = test::TestFolder("kelvane-win-");
        // The temporary stream is closed at the end of this statement, so the marker is complete
        // on disk before a test calls Form_Load, which refuses a folder without it.
        std::ofstream(dir / kProgramFolderMarker) << "<html></html>";
    }
    void TearDown() override
    {
        test::CloseProgramState(dir);
    }
    QString Dir() const { return QString::fromStdString(dir.string()); }

    FakeDialogs dialogs;
    // In seconds; it stands still unless a test changes it.
    double now = 1000;
    fs::path dir;
};

// The current-parameters window reads a copy of the set-up taken when it opens: edits on the
// set-up pages while it is open change nothing it shows, even when it is activated again.
TEST_F(WindowTest, ParametersWindowShowsTheSetupAsItStoodWhenOpened)
{
    setup::SetupModel model;
    // Returns a reference into the model so that each call can set its value in place. The one
    // reference kept for longer, combo, comes from the last add, so no later add can move the
    // control under it.
    auto add = [&](setup::CtlKind kind, const char* name, int index, const char* label) -> setup::Control& {
        setup::Control c;
        c.kind = kind;
        c.name = name;
        c.index = index;
        c.label = label;
        return model.add(c);
    };
    add(setup::CtlKind::Spin, "sp", 0, "Decks").value = 6;
    add(setup::CtlKind::Spin, "sp", 13, "").value = 5;
    add(setup::CtlKind::Spin, "sp", 16, "").value = 3;
    add(setup::CtlKind::Check, "optx", 6, "Dealer hits soft 17").checked = true;
    add(setup::CtlKind::Check, "optx", 23, "No dealer hole card dealt").checked = false;
    // Checked in the model, yet expected without a tick below, because optx 23 just above is off.
    add(setup::CtlKind::Option, "OptNH", 0, "Blackjack Wins All").checked = true;
    auto& combo = add(setup::CtlKind::Combo, "cmbHDD", -1, "");
    // The value is a zero-based index: 1 picks "10 & 11", which gives the expected row "DD on 10 &
    // 11".
    combo.items = {"Any 2 Cards", "10 & 11"};
    combo.value = 1;
    State().SimParam.setSimType(4);
    State().SimParam.setPlayers(5);

    frmsimout::Hooks hooks;
    // The getter hands out the address of the live model, so the later edits are visible to anyone
    // who asks again; only a copy held by the window can keep the old numbers.
    FillStatsReportHooks(hooks, [&]() -> const setup::SetupModel* { return &model; });
    ASSERT_TRUE(hooks.frmParm);
    hooks.frmParm();
    frmParm* w = nullptr;
    // The hook's call gives the test no pointer to the window, so it is looked up among the
    // application's top-level widgets.
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<frmParm*>(t))
            w = p;
    ASSERT_NE(w, nullptr);
    // An empty cell has no item, and reads as an empty string instead of dereferencing null.
    auto text = [](QTableWidget* g, int r, int c) { return g->item(r, c) ? g->item(r, c)->text().toStdString() : ""; };
    // One string a row: the label from column 0, with " on" added if column 1 is ticked. A label
    // that itself ends in a space therefore shows two, as in "DD on  on".
    auto rows = [&] {
        std::vector<std::string> out;
        for (int r = 0; r < w->G9->rowCount(); ++r)
            out.push_back(text(w->G9, r, 0) + (w->G9->item(r, 1) && w->G9->item(r, 1)->checkState() == Qt::Checked ? " on" : ""));
        return out;
    };
    EXPECT_EQ(w->G8->rowCount(), 9);
    EXPECT_EQ(text(w->G8, 1, 0), "Rounds per shoe");
    EXPECT_EQ(text(w->G8, 1, 1), "5");
    EXPECT_EQ(text(w->G8, 4, 1), "6");
    EXPECT_EQ(w->sp15->maximum(), 5); // a Real Shuffle run of five players offers seats 1..5
    const std::vector<std::string> before = rows();
    // Dealer hits soft 17 on; the settlement option off while a hole card is dealt; doubling on.
    EXPECT_EQ(before, (std::vector<std::string>{"Rules", "Dealer hits soft 17 on", "No dealer hole card dealt",
                                                "Blackjack Wins All", "DD on 10 & 11 on", "DD on  on",
                                                "Split to 0 hands on", "DD on 0 cards on"}));

    // Changes the two controls added above as 6 decks and a ticked rule. Row 4 would turn to 8 and
    // the rule would lose its " on" if activation read the model again.
    model.setSpin(0, 8);
    model.setChecked("optx", 6, false);
    w->Form_Activate();
    EXPECT_EQ(text(w->G8, 4, 1), "6");
    EXPECT_EQ(rows(), before);
    // Opened again, it takes a fresh copy.
    hooks.frmParm();
    QApplication::processEvents();
    // The visibility test passes over a closed window that may still be listed, so w becomes the
    // one just opened.
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<frmParm*>(t); p && p->isVisible())
            w = p;
    EXPECT_EQ(text(w->G8, 4, 1), "8");
    EXPECT_FALSE(w->CmdPlay->isEnabled()); // no strategy table window in this test
    // Closed, with its pending events run, while the local model that the getter refers to still
    // exists.
    w->close();
    QApplication::processEvents();
}

TEST_F(WindowTest, SameMessageWithinFourTenthsOfASecondIsSwallowed)
{
    // The third step comes 0.39 s after the text was shown, still inside the limit. The fourth
    // sets the clock back to 1000.2, but a different text is shown whatever the time. The fifth
    // repeats it at the limit itself, which already lets it through. The last brings back the
    // first text 0.7 s after it was shown, with another in between.
    const struct {
        double at;
        const char* text;
        bool shown;
    } steps[] = {
        {1000.0, "Number of hands is not numeric", true},
        {1000.1, "Number of hands is not numeric", false},
        {1000.39, "Number of hands is not numeric", false},
        {1000.2, "Simulation Complete.", true},
        {1000.6, "Simulation Complete.", true}, // 0.4 s after the last close
        {1000.7, "Number of hands is not numeric", true},
    };
    size_t expected = 0;
    for (const auto& s : steps) {
        now = s.at;
        ShowMessage(s.text);
        expected += s.shown ? 1 : 0;
        // Stops at the first wrong count, since the running total would make every later step fail
        // as well.
        ASSERT_EQ(dialogs.messages.size(), expected) << s.at << " " << s.text;
        if (s.shown) {
            EXPECT_EQ(dialogs.last(), s.text);
        }
    }
}

TEST_F(WindowTest, AbortQuestionTextAndAnswer)
{
    dialogs.answer = AbortAnswer::Abort;
    EXPECT_EQ(AskAbort(), -1);
    EXPECT_EQ(State().AbortAnswer, -1);
    dialogs.answer = AbortAnswer::Continue;
    // This flag selects the second wording of the question; the recorded list below proves both
    // the texts and their order.
    State().VantorAbortQuestion = -1;
    EXPECT_EQ(AskAbort(), 0);
    EXPECT_EQ(dialogs.abortQuestions, (std::vector<std::string>{kAbortQuestion, kVantorAbortQuestion}));
}

// Closes the modal window that appears next, by a button or without one.
void CloseNextModal(const char* button)
{
    // Must be called before the modal window opens: AskAbort blocks until it is answered, so the
    // zero-delay timer waits in the queue and fires inside the window's own event loop. The button
    // name is kept as a bare pointer, which suits the string literals passed here.
    QTimer::singleShot(0, [button] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        if (button)
            w->findChild<QPushButton*>(QString::fromUtf8(button))->click();
        else
            w->close();
    });
}

TEST_F(WindowTest, AbortWindowClosedWithoutAButtonMeansContinue)
{
    AppDialogService real;
    SetDialogService(&real);
    // Starts from the abort value, so an answer of 0 has to come from closing the window and
    // cannot be a leftover.
    State().AbortAnswer = -1;
    CloseNextModal(nullptr);
    EXPECT_EQ(AskAbort(), 0);
    CloseNextModal("cmdexit");
    EXPECT_EQ(AskAbort(), -1);
    CloseNextModal("SSCommand1");
    EXPECT_EQ(AskAbort(), 0);
}

TEST_F(WindowTest, MessageWindowShowsTheText)
{
    Message m(QStringLiteral("Batch Complete."), nullptr);
    EXPECT_EQ(m.windowTitle(), QStringLiteral("Message"));
    EXPECT_EQ(m.SSPanel1->text(), QStringLiteral("Batch Complete."));
    Message2 q(QString::fromUtf8(kAbortQuestion), nullptr);
    // Continue is the answer before any button is pressed, which is why closing the window by
    // other means does not abort.
    EXPECT_EQ(q.answer(), AbortAnswer::Continue);
    // Every button says what it does, in full, beside its picture.
    const std::pair<QPushButton*, const char*> buttons[] = {
        {m.cmdexit, "&OK"}, {q.cmdexit, "&Abort"}, {q.SSCommand1, "&Continue"}};
    for (const auto& [button, caption] : buttons) {
        SCOPED_TRACE(caption);
        EXPECT_EQ(button->text(), QString::fromUtf8(caption));
        EXPECT_FALSE(button->icon().isNull());
        // text() returns a copy, so removing the shortcut marker leaves the button's caption
        // alone. The marker is not drawn and must not count towards the width.
        const int textWidth = button->fontMetrics().horizontalAdvance(button->text().remove(QLatin1Char('&')));
        EXPECT_GE(button->sizeHint().width(), textWidth + button->iconSize().width());
    }
}

TEST_F(WindowTest, ThemePaintsEachKindOfControl)
{
    ProgramState& st = State();
    SetColorScheme(st);
    QWidget form;
    auto* button = new QPushButton(&form);
    auto* label = new QLabel(&form);
    auto* bar = new QLabel(&form);
    bar->setObjectName(QStringLiteral("WebBar"));
    auto* combo = new QComboBox(&form);
    auto* check = new QCheckBox(&form);
    auto* frame = new QGroupBox(&form);
    auto* edit = new QLineEdit(&form);
    // Taken before the theme is applied, as the edit field's base colour and the button's font are
    // expected to come through unchanged.
    const QColor editBase = edit->palette().color(QPalette::Base);
    const QFont buttonFont = button->font();

    ApplyTheme(&form);
    EXPECT_EQ(form.palette().color(QPalette::Window), ToQColor(st.ColorBack));
    EXPECT_EQ(button->palette().color(QPalette::Button), ToQColor(st.ColorBack));
    EXPECT_EQ(button->font(), buttonFont);
    EXPECT_EQ(label->palette().color(QPalette::Window), ToQColor(st.ColorAccent));
    EXPECT_EQ(bar->palette().color(QPalette::Window), QColor(184, 48, 56));
    EXPECT_EQ(combo->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(check->palette().color(QPalette::Window), ToQColor(st.ColorAccent));
    EXPECT_EQ(frame->palette().color(QPalette::Window), ToQColor(st.ColorBack));
    EXPECT_EQ(edit->palette().color(QPalette::Base), editBase);
    EXPECT_EQ(st.TransitionTime, 800);

    // Large fonts shrink the command buttons; transitions off give a duration of 0.
    st.TwipsPerPixel = 12;
    st.UserSettings.setNoTransitions(-1);
    st.UserSettings.setGreyColours(-1);
    // Both calls are needed again: SetColorScheme works out the state's colours from the new
    // settings, and ApplyTheme carries them to the widgets.
    SetColorScheme(st);
    ApplyTheme(&form);
    EXPECT_EQ(button->font().pointSize(), 6);
    EXPECT_EQ(st.TransitionTime, 0);
    EXPECT_EQ(label->palette().color(QPalette::Window), QColor(192, 192, 192));
    EXPECT_EQ(bar->palette().color(QPalette::Window), QColor(Qt::black));
}

// The bar colour goes to every member of the "WebBar" array, labels and plain side strips alike,
// and to nothing that only starts with the name.
TEST_F(WindowTest, ThemePaintsEveryMemberOfTheTitleBarArray)
{
    ProgramState& st = State();
    SetColorScheme(st);
    // Accepted are the bare name and the name followed by a number, plain, after an underscore or
    // in closed parentheses. Refused are a letter after the name, empty or unclosed parentheses, a
    // prefix and a different case.
    const std::pair<const char*, bool> names[] = {
        {"WebBar", true},      {"WebBar(0)", true},     {"WebBar(6)", true},   {"WebBar(24)", true},
        {"WebBar0", true},     {"WebBar_10", true},     {"WebBarX", false},    {"WebBar()", false},
        {"WebBar(1", false},   {"xWebBar(1)", false},   {"webbar(1)", false},  {"SSPanel1", false},
    };
    QWidget form;
    std::vector<std::pair<QWidget*, bool>> controls;
    for (const auto& [name, dark] : names) {
        EXPECT_EQ(IsWebBar(QString::fromLatin1(name)), dark) << name;
        auto* label = new QLabel(&form);
        label->setObjectName(QString::fromLatin1(name));
        auto* strip = new QFrame(&form);
        strip->setObjectName(QString::fromLatin1(name));
        controls.push_back({label, dark});
        controls.push_back({strip, dark});
    }
    ApplyTheme(&form);
    for (const auto& [w, dark] : controls) {
        SCOPED_TRACE(w->objectName().toStdString() + " " + w->metaObject()->className());
        // Comparing with dark checks both directions: members must have the bar colour, and the
        // others must not.
        EXPECT_EQ(w->palette().color(QPalette::Window) == QColor(184, 48, 56), dark);
        EXPECT_EQ(w->palette().color(QPalette::WindowText) == QColor(Qt::white), dark);
    }
}

TEST_F(WindowTest, StatisticsWindowIsModalOnlyForIndexGeneratorRuns)
{
    QWidget start;
    start.show();
    // Starts as true, so a false afterwards proves that the entry ran and found the start window
    // hidden.
    bool modal = false, startVisibleMeanwhile = true;
    Entries().frmsimout = [&](bool m) {
        modal = m;
        startVisibleMeanwhile = start.isVisible();
    };
    ShowSimWindow(&start);
    EXPECT_FALSE(modal);
    EXPECT_FALSE(startVisibleMeanwhile);
    EXPECT_FALSE(start.isVisible());

    // The start window is still hidden from the first call, so finding it visible at the end shows
    // that the modal path brings it back once the entry returns.
    State().IndexGenRun = -1;
    ShowSimWindow(&start);
    EXPECT_TRUE(modal);
    EXPECT_FALSE(startVisibleMeanwhile);
    EXPECT_TRUE(start.isVisible());

    int16_t skipMeanwhile = 0;
    // Reads the flag while the index window's entry runs: it is raised for that time only, and
    // while raised the start window ignores activation.
    Entries().frmInd = [&] { skipMeanwhile = State().SkipSimActivate; };
    ShowIndexWindow();
    EXPECT_EQ(skipMeanwhile, -1);
    EXPECT_EQ(State().SkipSimActivate, 0);
}

TEST_F(WindowTest, StartWindowLoadsOpensTheSettingsAndOffersOnlyWhatExists)
{
    frmsim w;
    ASSERT_TRUE(w.Form_Load(QStringLiteral("Kelvane"), Dir()));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Kelvane Simulation Configurator"));
    // SetUp put only the marker in the folder, so the settings file comes from Form_Load.
    EXPECT_TRUE(fs::exists(dir / "namessim.dat"));
    EXPECT_EQ(w.CurrentPage(), PageOpening);
    EXPECT_TRUE(w.Tool("SBar", "Setup")->isEnabled());
    EXPECT_TRUE(w.Tool("mnuHelp", "Help")->isEnabled());
    EXPECT_FALSE(w.Tool("mnuTools", "Calculator")->isEnabled());
    EXPECT_FALSE(w.Tool("SBar", "Start Sim")->isEnabled());
    EXPECT_FALSE(w.Tool("SBar", "Indexes")->isVisible());
    EXPECT_EQ(w.Tool("SBar", "Complex")->text(), QStringLiteral("Nuances"));
    EXPECT_TRUE(w.Tool("mnuHelp", "Balloon Help")->isChecked());

    // A page command before any configuration is open is refused.
    w.Tool("SBar", "Rules")->trigger();
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{kMustOpen});
    EXPECT_FALSE(w.Tool("SBar", "Rules")->isChecked());

    // Ctrl+T in any control turns on the strategy file names.
    w.show();
    QApplication::setActiveWindow(&w);
    QTest::keyClick(&w, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(State().ShowStratFiles, -1);
}

TEST_F(WindowTest, MissingProgramFolderMarkerEndsTheStart)
{
    fs::remove(dir / kProgramFolderMarker);
    frmsim w;
    EXPECT_FALSE(w.Form_Load(QStringLiteral("Kelvane"), Dir()));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].find("incomplete"), std::string::npos);
    // A refused start must not leave the process's current directory inside the test folder.
    EXPECT_EQ(QDir::currentPath().toStdString().find(dir.string()), std::string::npos);
}

TEST_F(WindowTest, OpeningTimerMovesToTheStartPage)
{
    State().UserSettings.setNoTransitions(-1);
    frmsim w;
    ASSERT_TRUE(w.Form_Load(QStringLiteral("Kelvane"), Dir()));
    // Set again because Form_Load opens the settings file and may replace the value set before it;
    // DoMainColors then works from this one.
    State().UserSettings.setNoTransitions(-1);
    w.DoMainColors();
    // PageRequested names the target and DoTran1 makes the move, called here directly instead of
    // waiting for the timer.
    State().PageRequested = PageStart;
    w.DoTran1();
    EXPECT_EQ(w.CurrentPage(), PageStart);
    EXPECT_EQ(State().OpeningDone, -1);
    EXPECT_EQ(State().PreviousRank, 1);
}

TEST_F(WindowTest, BalloonTickWinsOverTheFlagOnActivation)
{
    frmsim w;
    ASSERT_TRUE(w.Form_Load(QStringLiteral("Kelvane"), Dir()));
    // The flag is inverted: -1 means no balloons, so a ticked menu item corresponds to 0.
    State().UserSettings.SetFlag(165, -1); // balloons off in the settings
    w.Tool("mnuHelp", "Balloon Help")->setChecked(true);
    w.doactivate();
    EXPECT_EQ(State().UserSettings.GetFlag(165), 0);
    EXPECT_TRUE(w.Tool("mnuHelp", "Balloon Help")->isChecked());
    // Read into a separate record, so the check proves that activation saved the change and did
    // not just alter it in memory.
    UserSettingsRecord onDisk;
    ASSERT_TRUE(ReadRecord(dir / "namessim.dat", 1, onDisk).ok());
    EXPECT_EQ(onDisk.GetFlag(165), 0);
}

void Activate(QWidget& w)
{
    QEvent e(QEvent::WindowActivate);
    // sendEvent delivers before it returns, so the event can live on the stack and the callers can
    // check the results at once.
    QApplication::sendEvent(&w, &e);
}

TEST_F(WindowTest, ContinuationStartsTheNextMultiSimRunOrBatchEntry)
{
    int runs = 0;
    Entries().cmdsim_click = [&] { ++runs; };
    frmsim w;
    ASSERT_TRUE(w.Form_Load(QStringLiteral("Kelvane"), Dir()));
    ProgramState& st = State();
    SimParamRecord multi;
    // From 1 to 4 in steps of 1 gives (4 - 1) / 1 + 1 = 4 runs.
    multi.setMultiSimRule(0, 1);
    multi.setMultiSimFrom(0, 1);
    multi.setMultiSimTo(0, 4);
    multi.setMultiSimStep(0, 1); // four runs
    ASSERT_TRUE(WriteRecord(dir / "Multi.zra", 1, multi).ok());
    st.UserSettings.setSimName("Multi");

    // After run k the run driver has raised BatchIndex to k + 1.
    for (int k = 1; k <= 4; ++k) {
        // The index takes the values 2, 3, 4 and 5. The first three each start a run; 5 lies past
        // the last run and starts none, which makes three in all.
        st.UserSettings.setBatchIndex(static_cast<int16_t>(k + 1));
        // Raised on each pass because activation uses the request up, even on the last pass, where
        // nothing is left to start.
        st.ContinueJob = -1;
        Activate(w);
    }
    EXPECT_EQ(runs, 3); // runs 2, 3 and 4 were started from here
    EXPECT_EQ(st.ContinueJob, 0);

    // A batch continues with the entry BatchOn names.
    ASSERT_TRUE(WriteRecord(dir / "Third.zra", 1, SimParamRecord()).ok());
    st.BatchEntries[3] = "Third";
    st.UserSettings.setBatchOn(3);
    st.ContinueJob = -1;
    Activate(w);
    EXPECT_EQ(runs, 4);
    EXPECT_EQ(st.UserSettings.SimName(), "Third");

    // While another window runs a modal step, activation does nothing.
    st.SkipSimActivate = -1;
    st.ContinueJob = -1;
    Activate(w);
    // The request is kept, not dropped, so it is still pending when the flag is lowered.
    EXPECT_EQ(st.ContinueJob, -1);
}

TEST_F(WindowTest, EveryPageHasAShippedHelpPage)
{
    frmsim w;
    ASSERT_TRUE(w.Form_Load(QStringLiteral("Kelvane"), Dir()));
    const QDir help(QStringLiteral(KELVANE_SOURCE_DIR "/data/shipped/help"));
    std::set<int> contexts;
    for (int page = 0; page < kPageCount; ++page) {
        State().PageRequested = static_cast<int16_t>(page);
        // With no transition time the page change is complete when DoTran1 returns, so CurrentPage
        // can be checked straight away.
        State().TransitionTime = 0;
        w.DoTran1();
        ASSERT_EQ(w.CurrentPage(), page);
        contexts.insert(w.HelpContext());
        EXPECT_TRUE(help.exists(HelpPage(1, w.HelpContext()))) << page;
    }
    // A set, so pages that share a help context count once.
    EXPECT_EQ(contexts, (std::set<int>{50, 51, 52, 53, 54, 55, 56, 59, 134, 218}));
    EXPECT_TRUE(help.exists(HelpPage(11, 50)));
}

TEST_F(WindowTest, ScreenshotOfTheStartWindow)
{
    State().UserSettings.setNoTransitions(-1);
    frmsim w;
    ASSERT_TRUE(w.Form_Load(QStringLiteral("Kelvane"), Dir()));
    w.resize(1000, 680);
    w.show();
    const QString folder = QDir(QApplication::applicationDirPath()).filePath(QStringLiteral("../screenshots"));
    // Creates the parent folders too, and succeeds if the folder is already there; save would not
    // create it.
    QDir().mkpath(folder);
    EXPECT_TRUE(test::LayoutIsWhole(&w, "the splash page"));
    EXPECT_TRUE(w.grab().save(QDir(folder).filePath(QStringLiteral("frmsim-splash.png"))));
    State().TransitionTime = 0;
    State().PageRequested = PageStart;
    w.DoTran1();
    // Lets the layout and paint events of the new page run before it is measured and grabbed.
    QApplication::processEvents();
    EXPECT_TRUE(test::LayoutIsWhole(&w, "the start page"));
    EXPECT_TRUE(w.grab().save(QDir(folder).filePath(QStringLiteral("frmsim.png"))));
}

} // namespace
} // namespace kel
