// The configurator and the attach window, offscreen, on a data folder of their own seeded with
// the shipped strategies.
#include <array>
#include <gtest/gtest.h>

#include <QAction>
#include <QGroupBox>
#include <QImage>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <functional>
#include <memory>

#include "base/format.h"
#include "base/recordfile.h"
#include "platform/browser.h"
#include "platform/dialogs.h"
#include "records/strategyfile.h"
#include "state/entries.h"
#include "state/programstate.h"
#include "strategy/play/configurator.h"
#include "strategy/play/frmcinf.h"
#include "strategy/play/frmcompdep.h"
#include "strategy/play/frmdefine.h"
#include "strategy/play/frmmodify.h"
#include "strategy/play/frmsystems.h"
#include "strategy/play/helptopics.h"
#include "strategy/play/library.h"
#include "strategy/play/programload.h"
#include "tests/fakedialogs.h"
#include "tests/processlocale.h"
#include "tests/windowfixture.h"
#include "ui/messages.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

using test::FakeDialogs;

class StrategyWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::App("play_window_tests");
        test::FreshProgramState(dialogs, [this] { return now += 1; }); // no message is swallowed as a repeat
        ProgramState& st = State();
        dir = test::TestFolder("kelvane-play-");
        for (const auto& e : fs::directory_iterator(fs::path(KELVANE_SOURCE_DIR) / "data" / "shipped"))
            if (e.path().filename().string().rfind("RUZ", 0) == 0)
                fs::copy_file(e.path(), dir / e.path().filename());
        st.AppFolder = dir;
        st.TransitionTime = 0;
        st.UserSettings.setSoundOff(-1);
        st.UserSettings.setIndexRange(0, 99);
        st.UserSettings.setIndexRange(1, -99);
        ASSERT_TRUE(test::UseDataFolder(dir));
    }
    void TearDown() override { test::CloseProgramState(dir); }

    UserSettingsRecord Stored() const
    {
        UserSettingsRecord us;
        EXPECT_TRUE(ReadRecord(dir / kSettingsFileName, 1, us));
        return us;
    }
    std::string Bytes(const fs::path& file) const
    {
        std::string s;
        EXPECT_TRUE(ReadWholeFile(file, s)) << file;
        return s;
    }
    template <typename T>
    static T* Find(QWidget& w, const char* name)
    {
        T* c = w.findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static QTreeWidgetItem* Node(QTreeWidget* tree, const std::string& key)
    {
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString().toStdString() == key)
                return *it;
        return nullptr;
    }
    static void Select(QTreeWidget* tree, const std::string& key)
    {
        tree->clearSelection();
        QTreeWidgetItem* item = Node(tree, key);
        ASSERT_NE(item, nullptr) << key;
        tree->setCurrentItem(item);
        item->setSelected(true);
    }
    // Types into a grid cell as the user does: the cell check runs on the change.
    static void Type(QWidget& w, const char* grid, int row, int col, const char* text)
    {
        QTableWidgetItem* item = Find<QTableWidget>(w, grid)->item(row, col);
        ASSERT_NE(item, nullptr) << grid << row << col;
        item->setText(QString::fromUtf8(text));
    }
    static std::string Cell(QWidget& w, const char* grid, int row, int col)
    {
        return Find<QTableWidget>(w, grid)->item(row, col)->text().toStdString();
    }
    // Creates strategy `name` from `base` in a configurator opened as the attach window opens it.
    void CreateFrom(frmdefine& w, const std::string& base, const std::string& name)
    {
        w.DoFlip("new");
        Select(w.Tree(), base);
        Find<QLineEdit>(w, "optname")->setText(QString::fromStdString(name));
        w.cmdInit_Click();
    }

    FakeDialogs dialogs;
    double now = 1000;
    fs::path dir;
};

// A new strategy made from the shipped High-Low strategy, its point values changed, then attached
// through the attach window's Define/Edit button.
TEST_F(StrategyWindows, CreateFromHighLowChangeTagsAndAttach)
{
    ProgramState& st = State();
    st.UserSettings.setLastUserStratNo(110);
    Entries().frmdefine = [this, &st] {
        frmdefine w(st);
        w.show();
        CreateFrom(w, "30", "My Hi-Lo");
        EXPECT_TRUE(w.StrategyOpen());
        EXPECT_EQ(st.PlayStratNo[0], 111);
        EXPECT_EQ(Stored().LastUserStratNo(), 111); // the settings file holds the number at once
        EXPECT_FALSE(fs::exists(dir / "RUZ111.dat")); // written by the next command
        EXPECT_EQ(w.CurrentPage(), play::kTypePage);
        EXPECT_EQ(w.windowTitle().toStdString(), "Define Playing Strategy: My Hi-Lo" + std::string(22, ' '));
        EXPECT_TRUE(w.Tool("Rules")->isChecked());

        w.DoFlip("Counts");
        EXPECT_EQ(w.CurrentPage(), play::kCountsPage);
        EXPECT_FALSE(w.Tool("Rules")->isChecked());
        EXPECT_TRUE(w.Tool("Counts")->isChecked());
        Find<QCheckBox>(w, "optHalves")->setChecked(true);
        Type(w, "G10", 2, 7, "0.5");  // sevens count half a point
        Type(w, "G10", 2, 1, "-1.7"); // kept as typed with half points, stored as -17
        Type(w, "G10", 2, 9, "70");   // nines beyond the limit: 67
        w.DoFlip("Insure");
        Type(w, "G12", 2, 5, "2.5"); // insurance indexes are whole numbers: 2.5 becomes 2
        EXPECT_EQ(Cell(w, "G12", 2, 5), "2");
        w.DoFlip("Exit");
        EXPECT_EQ(Cell(w, "G10", 2, 9), "67");
        EXPECT_FALSE(w.isVisible());
    };

    st.PlaySeat = 0;
    frmsystems attach(st);
    EXPECT_EQ(attach.Tree()->currentItem()->text(0).toStdString(), "Composite Basic Strategy");
    Find<QPushButton>(attach, "cmdDefine")->click();

    const AttachResult r = AttachResultOf(st);
    EXPECT_EQ(r.number, 111);
    EXPECT_EQ(r.name, "My Hi-Lo");
    EXPECT_TRUE(r.defined);
    EXPECT_EQ(Stored().StratNo(), 111);
    EXPECT_EQ(st.DefineFromAttach, 0);
    EXPECT_EQ(st.StratListOnly, 0);

    // The new file is the High-Low strategy with its new name, tags and insurance index.
    StrategyRecord hiLo, mine;
    MultiParamRecord extra;
    ASSERT_TRUE(play::ReadPlayingStrategy(dir, 30, hiLo, extra));
    ASSERT_TRUE(play::ReadPlayingStrategy(dir, 111, mine, extra));
    EXPECT_EQ(mine.StrategyName(), "My Hi-Lo");
    EXPECT_EQ(mine.PointValues(7), 5);
    EXPECT_EQ(mine.PointValues(1), -17);
    EXPECT_EQ(mine.PointValues(9), 670);
    EXPECT_EQ(mine.HalfPoints(), -1);
    EXPECT_EQ(mine.InsuranceDecks(6), 20);
    StrategyRecord expected = hiLo;
    expected.setStrategyName("My Hi-Lo");
    expected.setPointValues(7, 5);
    expected.setPointValues(1, -17);
    expected.setPointValues(9, 670);
    expected.setHalfPoints(-1);
    expected.setInsuranceDecks(6, 20);
    EXPECT_TRUE(mine == expected);

    // Attached again by a click on its node: the tables load for the chosen limits.
    st.IndexLimitMode = 1;
    frmsystems again(st);
    EXPECT_EQ(again.Tree()->currentItem()->text(0).toStdString(), "My Hi-Lo");
    again.SST_NodeClick(Node(again.Tree(), "30"));
    EXPECT_EQ(st.CurStratName, "Basic High-Low");
    again.SST_NodeClick(Node(again.Tree(), "111"));
    Find<QPushButton>(again, "cmdAttach")->click();
    EXPECT_FALSE(again.isVisible());
    const AttachResult r2 = AttachResultOf(st);
    EXPECT_EQ(r2.number, 111);
    EXPECT_EQ(r2.name, "My Hi-Lo");
    EXPECT_EQ(r2.indexLimitMode, 1);
}

// Open, change nothing, save: every shipped strategy, opened as a user strategy through the
// configurator, is written back byte for byte.
TEST_F(StrategyWindows, OpenAndExitKeepsEveryShippedStrategy)
{
    std::vector<std::pair<int16_t, fs::path>> copies;
    int16_t n = 100;
    for (const auto& e : play::ListStrategyFiles(dir, play::StrategyFileKind::Playing)) {
        if (e.number >= 100)
            continue;
        fs::copy_file(e.path, dir / ("RUZ" + std::to_string(n) + ".dat"));
        copies.emplace_back(n++, e.path);
    }
    ASSERT_EQ(copies.size(), 27u);
    copies.emplace_back(n, dir / "RUZ30112.dat");
    fs::copy_file(dir / "RUZ30112.dat", dir / ("RUZ" + std::to_string(n) + ".dat"));
    ProgramState& st = State();
    for (const auto& [number, shipped] : copies) {
        frmdefine w(st);
        w.DoFlip("open");
        Select(w.Tree(), std::to_string(number));
        w.cmdInit_Click();
        ASSERT_TRUE(w.StrategyOpen()) << shipped;
        w.DoFlip("Groups");
        w.DoFlip("Exit");
        EXPECT_TRUE(Bytes(dir / ("RUZ" + std::to_string(number) + ".dat")) == Bytes(shipped)) << shipped;
    }
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.last();
}

// The point values are typed with the user's decimal sign or with a point, whatever locale the
// program runs under; a text that is no number is refused by name. What one locale saved opens and
// is saved again byte for byte under every other.
TEST_F(StrategyWindows, PointValuesTypedWithEitherDecimalSignAreTakenUnderEveryLocale)
{
    struct Way {
        const char* process;
        const char* decimalSign;
        const char* groupSeparator;
    };
    const Way ways[] = {{"C.UTF-8", ".", ","}, {"de_DE.UTF-8", ",", "."}, {"fr_FR.UTF-8", ",", "\xE2\x80\xAF"}};
    auto localeOf = [](const Way& way) {
        FormatLocale l = FormatLocale::EnglishUS();
        l.decimalPoint = way.decimalSign;
        l.groupSeparator = way.groupSeparator;
        return l;
    };
    ProgramState& st = State();
    const auto open = [](frmdefine& w) {
        w.DoFlip("open");
        Select(w.Tree(), "100");
        w.cmdInit_Click();
        ASSERT_TRUE(w.StrategyOpen());
        w.DoFlip("Counts");
    };
    std::string saved;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.process);
        test::ProcessLocale under(way.process);
        SetCurrentFormatLocale(localeOf(way));
        fs::copy_file(dir / "RUZ30.dat", dir / "RUZ100.dat", fs::copy_options::overwrite_existing);
        {
            frmdefine w(st);
            w.show();
            open(w);
            Find<QCheckBox>(w, "optHalves")->setChecked(true);
            Type(w, "G10", 2, 7, (std::string("0") + way.decimalSign + "5").c_str()); // half a point
            Type(w, "G10", 2, 1, "-1.7");                                            // a point, always
            dialogs.messages.clear();
            Type(w, "G10", 2, 4, "1x5");
            EXPECT_EQ(dialogs.last(), play::kNonNumeric);
            Type(w, "G10", 2, 4, "1");
            w.DoFlip("Exit");
        }
        StrategyRecord rec;
        MultiParamRecord extra;
        ASSERT_TRUE(play::ReadPlayingStrategy(dir, 100, rec, extra));
        EXPECT_EQ(rec.PointValues(7), 5);
        EXPECT_EQ(rec.PointValues(1), -17);
        EXPECT_EQ(rec.PointValues(4), 10);
        if (saved.empty())
            saved = Bytes(dir / "RUZ100.dat");
        EXPECT_TRUE(Bytes(dir / "RUZ100.dat") == saved);
    }
    // Opened and saved unchanged under each locale, the file stays as it was.
    for (const Way& way : ways) {
        SCOPED_TRACE(way.process);
        test::ProcessLocale under(way.process);
        SetCurrentFormatLocale(localeOf(way));
        frmdefine w(st);
        open(w);
        EXPECT_EQ(Cell(w, "G10", 2, 7), "0.5");
        EXPECT_EQ(Cell(w, "G10", 2, 1), "-1.7");
        w.DoFlip("Exit");
        EXPECT_TRUE(Bytes(dir / "RUZ100.dat") == saved);
    }
    SetCurrentFormatLocale(FormatLocale::EnglishUS());
}

// A window manager gives the configurator a close box (and Alt+F4) whatever it asks for: that close
// is Exit, with or without a strategy open, never a dead button.
TEST_F(StrategyWindows, CloseBoxLeavesTheConfiguratorAsExitDoes)
{
    ProgramState& st = State();
    fs::copy_file(dir / "RUZ0.dat", dir / "RUZ100.dat");
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open ? "strategy open" : "no strategy open");
        frmdefine w(st);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        if (open) {
            w.DoFlip("open");
            Select(w.Tree(), "100");
            w.cmdInit_Click();
            ASSERT_TRUE(w.StrategyOpen());
            w.DoFlip("Groups");
        }
        EXPECT_FALSE(w.close()); // the window leaves through Exit, not the window manager's close
        EXPECT_FALSE(w.isVisible());
    }
    EXPECT_TRUE(Bytes(dir / "RUZ100.dat") == Bytes(dir / "RUZ0.dat"));
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.last();
}

TEST_F(StrategyWindows, ConfiguratorRefusesPageCommandsUntilAStrategyIsOpen)
{
    ProgramState& st = State();
    frmdefine w(st);
    w.show();
    for (const char* command : {"Counts", "Insure", "Rules", "Groups", "Tables"}) {
        dialogs.messages.clear();
        w.DoFlip(command);
        EXPECT_EQ(dialogs.last(), play::kMustOpenFirst) << command;
        EXPECT_EQ(w.CurrentPage(), 0) << command;
    }
    // Windows this program does not have are disabled and say so.
    for (const char* tool : {"Import", "Import2", "Tables"}) {
        EXPECT_FALSE(w.Tool(tool)->isEnabled()) << tool;
        EXPECT_NE(w.Tool(tool)->toolTip().indexOf(QStringLiteral("not part of the program yet")), -1) << tool;
    }
    EXPECT_TRUE(Find<QPushButton>(w, "SSCommand2")->isEnabled()); // the composition-dependent window is here
    EXPECT_FALSE(Find<QPushButton>(w, "cmdRename")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(w, "cmdRename")->toolTip().isEmpty());

    w.DoFlip("new");
    EXPECT_EQ(w.CurrentPage(), play::kOpenCreatePage);
    EXPECT_EQ(w.DefinePage(), play::kOpenCreatePage);
    EXPECT_TRUE(Node(w.Tree(), "30") != nullptr);
    // A group node, a missing name and an inference strategy are refused; no number is used up.
    Select(w.Tree(), "User Strategies");
    w.cmdInit_Click();
    EXPECT_EQ(dialogs.last(), play::kMustSelect);
    Select(w.Tree(), "30");
    w.cmdInit_Click();
    EXPECT_EQ(dialogs.last(), play::kFillName);
    InferenceRecord inf;
    inf.setInferenceName("Inference A");
    ASSERT_TRUE(play::WriteInferenceStrategy(dir, 105, inf));
    w.LoadSST();
    Select(w.Tree(), "-105");
    Find<QLineEdit>(w, "optname")->setText("Copy");
    w.cmdInit_Click();
    EXPECT_NE(dialogs.last().find("Counting by Inference window"), std::string::npos);
    EXPECT_EQ(st.UserSettings.LastUserStratNo(), 0);
    EXPECT_FALSE(w.StrategyOpen());

    w.DoFlip("open");
    EXPECT_EQ(Node(w.Tree(), "30"), nullptr); // included strategies are never offered for editing
    w.DoFlip("Exit");
    EXPECT_FALSE(w.isVisible());
}

TEST_F(StrategyWindows, InsuranceCompositionRowsAreSavedWithTheStrategy)
{
    fs::copy_file(dir / "RUZ31.dat", dir / "RUZ150.dat");
    ProgramState& st = State();
    frmdefine w(st);
    w.show();
    w.DoFlip("open");
    Select(w.Tree(), "150");
    w.cmdInit_Click();
    ASSERT_TRUE(w.StrategyOpen());
    w.DoFlip("Insure");
    bool opened = false;
    QTimer poll;
    poll.start(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* cd = qobject_cast<frmCompDep*>(QApplication::activeModalWidget());
        if (!cd)
            return;
        poll.stop();
        opened = true;
        EXPECT_EQ(st.TabhnEdit, -1);
        cd->spinner()->setValue(1);
        cd->grid()->item(1, 0)->setText(QStringLiteral("A"));
        cd->grid()->item(1, 1)->setText(QStringLiteral("t,6"));
        cd->grid()->item(1, 2)->setText(QStringLiteral("3"));
        Find<QPushButton>(*cd, "cmdExit")->click();
    });
    Find<QPushButton>(w, "SSCommand2")->click();
    ASSERT_TRUE(opened);
    w.DoFlip("Exit");
    StrategyRecord rec;
    MultiParamRecord extra;
    ASSERT_TRUE(play::ReadPlayingStrategy(dir, 150, rec, extra));
    EXPECT_EQ(rec.CDCount(3), 1);
    EXPECT_EQ(rec.CDUpCard(3, 0), 1);
    EXPECT_EQ(rec.CDCards(3, 0, 0), 10);
    EXPECT_EQ(rec.CDCards(3, 0, 1), 6);
    EXPECT_EQ(rec.CDIndex(3, 0), 103);
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.last();
}

TEST_F(StrategyWindows, NewNumbersStopAtTheLastUserNumber)
{
    ProgramState& st = State();
    st.UserSettings.setLastUserStratNo(19998);
    fs::copy_file(dir / "RUZ30.dat", dir / "RUZ19999.dat");
    frmdefine w(st);
    CreateFrom(w, "30", "Too many");
    EXPECT_NE(dialogs.last().find("19999"), std::string::npos);
    EXPECT_FALSE(w.StrategyOpen());
    EXPECT_EQ(st.UserSettings.LastUserStratNo(), 19998);
}

TEST_F(StrategyWindows, DeleteAsksAndRemovesTheFile)
{
    fs::copy_file(dir / "RUZ31.dat", dir / "RUZ150.dat");
    ProgramState& st = State();
    frmdefine w(st);
    w.DoFlip("open");
    Select(w.Tree(), "150");
    dialogs.yes = false;
    w.CmdDel_Click();
    EXPECT_TRUE(fs::exists(dir / "RUZ150.dat"));
    dialogs.yes = true;
    w.CmdDel_Click();
    EXPECT_EQ(dialogs.questions.back(), "Are you sure you want to delete strategy Complete High-Low");
    EXPECT_FALSE(fs::exists(dir / "RUZ150.dat"));
    EXPECT_EQ(Node(w.Tree(), "150"), nullptr);
    Select(w.Tree(), "User Strategies");
    w.CmdDel_Click();
    EXPECT_EQ(dialogs.last(), play::kSelectBeforeDelete);
}

TEST_F(StrategyWindows, MultiParameterStrategyShowsSideCountCards)
{
    ProgramState& st = State();
    StrategyRecord rec;
    MultiParamRecord extra;
    ASSERT_TRUE(play::ReadPlayingStrategy(dir, 30, rec, extra));
    rec.setMultiParameter(-1);
    rec.setStrategyName("Side");
    ASSERT_TRUE(WriteStrategy(dir, 160, rec, extra));
    frmdefine w(st);
    w.DoFlip("open");
    Select(w.Tree(), "160");
    w.cmdInit_Click();
    EXPECT_FALSE(w.Tool("Insure")->isEnabled());
    EXPECT_EQ(w.windowTitle().toStdString().rfind("Define Multi-Parameter Playing Tables: Side", 0), 0u);
    w.DoFlip("Counts");
    EXPECT_EQ(w.CurrentPage(), play::kSideCountPage);
    EXPECT_EQ(w.DefinePage(), play::kCountsPage);
    Find<QCheckBox>(w, "OptSC(0)")->setChecked(true); // aces
    w.DoFlip("Exit");
    ASSERT_TRUE(play::ReadPlayingStrategy(dir, 160, rec, extra));
    EXPECT_EQ(rec.SideCountCards(0), -1);
    // Opened from anywhere but the attach window, the selected strategy is not touched.
    EXPECT_EQ(st.UserSettings.StratNo(), 0);
}

TEST_F(StrategyWindows, AttachWindowLimitsRangeAndGroups)
{
    ProgramState& st = State();
    st.IndexLimitMode = 101;
    st.UserSettings.setStratNo(0);
    st.UserSettings.setDeckClass(6);
    st.StratDecks = 6;
    frmsystems w(st);
    EXPECT_TRUE(w.Box(play::kIllustrious18)->isChecked());
    EXPECT_TRUE(w.Box(play::kFab4)->isChecked());
    EXPECT_TRUE(w.Box(play::kFab4)->isEnabled());
    EXPECT_TRUE(w.Box(200)->isChecked());
    EXPECT_EQ(Find<QLabel>(w, "t1")->text().toStdString(), play::kBasicDescription);

    w.Box(play::kIllustrious18)->setChecked(false);
    EXPECT_TRUE(w.Box(play::kFullIndexes)->isChecked());
    EXPECT_FALSE(w.Box(play::kFab4)->isChecked());
    EXPECT_FALSE(w.Box(play::kFab4)->isEnabled());
    EXPECT_EQ(st.IndexLimitMode, 0);

    // The range boxes: 150 is held at 99, 12 becomes -12, text is refused.
    auto* to = Find<QLineEdit>(w, "txtrange");
    auto* from = Find<QLineEdit>(w, "txtrange2");
    to->setText("150");
    from->setText("12");
    w.txtrange_Validate();
    EXPECT_EQ(Stored().IndexRange(0), 99);
    EXPECT_EQ(Stored().IndexRange(1), -12);
    EXPECT_EQ(from->text().toStdString(), " -12");
    to->setText("abc");
    w.txtrange_Validate();
    EXPECT_EQ(dialogs.last(), play::kRangeNotNumeric);
    EXPECT_EQ(st.UserSettings.IndexRange(0), 99);

    // Multiple deck off: single-deck class, the seat's flag follows.
    st.PlaySeat = 2;
    st.SimSetup.setMultiDeck(2, -1);
    w.Box(200)->setChecked(false);
    EXPECT_EQ(st.UserSettings.DeckClass(), 1);
    EXPECT_EQ(st.SimSetup.MultiDeck(2), 0);
    // No hole card clears the peek rules.
    st.UserSettings.SetFlag(17, -1);
    w.Box(23)->setChecked(true);
    EXPECT_EQ(Stored().GetFlag(23), -1);
    EXPECT_EQ(st.UserSettings.GetFlag(17), 0);

    // An empty user group falls back to the composite basic strategy.
    w.SST_NodeClick(Node(w.Tree(), "User Strategies"));
    EXPECT_EQ(st.UserSettings.StratNo(), 0);
    w.SST_NodeClick(Node(w.Tree(), "75"));
    EXPECT_NE(Find<QLabel>(w, "t1")->text().indexOf(QStringLiteral("KO")), -1);
    EXPECT_EQ(Stored().StratNo(), 75);
}

TEST_F(StrategyWindows, AttachSideCountModeWithoutStrategies)
{
    ProgramState& st = State();
    st.SideCountPick = -1;
    frmsystems w(st);
    EXPECT_EQ(w.Mode(), play::AttachMode::SideCount);
    EXPECT_TRUE(w.Tree()->selectedItems().isEmpty());
    w.SST_NodeClick(Node(w.Tree(), "Multi-Parameter Strategies"));
    EXPECT_EQ(dialogs.last(), "There are no strategies.");
}

// "Display Tables" loads the strategy for the rules it is shown under: the seat's stored rules with
// "Use specified tables" ticked on the set-up window, else this dialog's boxes and the set-up
// window's decks. The set-up window is read as it stands at the click, not as it stood when the
// dialog was opened (from the Vantor window or a tracking zone it was not even asked then).
TEST_F(StrategyWindows, AttachDisplayTablesLoadsForTheRulesItShows)
{
    struct Case {
        const char* name;
        play::AttachMode mode;
        int16_t stratNo;
        bool setupWindow;
        bool useSpecified;
        int16_t gameDecks;
        bool shown;
        std::array<int16_t, 3> flags; // option flags 0, 6, 23 when shown
        int16_t deckClass;
    };
    const Case cases[] = {
        {"side count, none chosen", play::AttachMode::SideCount, 0, true, false, 6, false, {0, 0, 0}, 6},
        {"inference, none chosen", play::AttachMode::Inference, 0, true, false, 6, false, {0, 0, 0}, 6},
        {"seat's stored rules", play::AttachMode::Normal, 30, true, true, 8, true, {-1, 0, -1}, 1},
        {"dialog's boxes, game's decks", play::AttachMode::Normal, 30, true, false, 2, true, {0, -1, 0}, 2},
        {"no set-up window: the dialog's decks", play::AttachMode::Normal, 30, false, true, 2, true, {0, -1, 0}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramState& st = State();
        st.SideCountPick = c.mode == play::AttachMode::SideCount ? -1 : 0;
        st.InferencePick = c.mode == play::AttachMode::Inference ? -1 : 0;
        st.PlaySeat = 4; // the opener's seat; the set-up window shows seat 1 by the time of the click
        for (size_t seat : {1u, 4u}) {
            st.SimSetup.setRuleDAS(seat, seat == 1 ? -1 : 0);
            st.SimSetup.setRuleH17(seat, seat == 1 ? 0 : -1);
            st.SimSetup.setRuleNoHole(seat, seat == 1 ? -1 : 0);
            st.SimSetup.setMultiDeck(seat, seat == 1 ? 0 : -1);
            st.SimSetup.setInferenceStrat(seat, c.stratNo);
        }
        st.UserSettings.setStratNo(c.stratNo);
        st.UserSettings.setDeckClass(6);
        st.StratDecks = 6;
        // The set-up window as it stands when the dialog opens: nothing ticked, one deck, seat 5.
        SetupTableRules now{false, 1, 4};
        Entries().SetupTableRulesNow = [&]() -> std::optional<SetupTableRules> {
            if (!c.setupWindow)
                return std::nullopt;
            return now;
        };
        int shown = 0;
        std::array<int16_t, 3> flags{};
        int16_t deckClass = 0;
        std::string loaded;
        Entries().frmtabhn = [&] {
            ++shown;
            flags = {st.UserSettings.GetFlag(0), st.UserSettings.GetFlag(6), st.UserSettings.GetFlag(23)};
            deckClass = st.UserSettings.DeckClass();
            loaded = st.CurStratName;
        };
        frmsystems w(st);
        // The dialog's boxes say the opposite of the seat's stored rules.
        w.Box(0)->setChecked(false);
        w.Box(6)->setChecked(true);
        w.Box(23)->setChecked(false);
        // Meanwhile the set-up window changed.
        now = SetupTableRules{c.useSpecified, c.gameDecks, 1};
        st.CurStratName = "before";
        Find<QPushButton>(w, "cmdDisplay")->click();
        EXPECT_EQ(shown, c.shown ? 1 : 0);
        if (!c.shown) {
            EXPECT_EQ(dialogs.last(), "Select a strategy.");
            continue;
        }
        EXPECT_EQ(flags, c.flags);
        EXPECT_EQ(deckClass, c.deckClass);
        EXPECT_EQ(st.StratDecks, c.deckClass);
        EXPECT_NE(loaded, "before");
    }
    Entries().SetupTableRulesNow = nullptr;
}

// Attaching inference tables: the dialog is captioned for them, shows none of the playing
// strategies' panels, and "Display Tables" shows the selected tables (read from their own file)
// in the Counting by Inference window without a way to change them.
TEST_F(StrategyWindows, AttachInferenceTablesShowsTheirOwnTables)
{
    fs::copy_file(fs::path(KELVANE_SOURCE_DIR) / "data" / "shipped" / "USC30100.dat", dir / "USC30100.dat");
    InferenceRecord shipped;
    ASSERT_TRUE(play::ReadInferenceStrategy(dir, 30100, shipped));
    ProgramState& st = State();
    st.InferencePick = -1;
    st.PlaySeat = 0;
    st.SimSetup.setInferenceStrat(0, 30100);
    st.UserSettings.setStratNo(30100);
    int tableWindows = 0;
    Entries().frmtabhn = [&] { ++tableWindows; };
    frmsystems w(st);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Attach Inference Tables"));
    for (const char* panel : {"Index Limits", "Index Range", "Affecting Options"})
        for (QGroupBox* g : w.findChildren<QGroupBox*>())
            if (g->title() == QLatin1String(panel)) {
                EXPECT_FALSE(g->isVisible()) << panel;
            }
    EXPECT_FALSE(Find<QLabel>(w, "t1")->text().contains(QStringLiteral("Basic Strateg")));
    EXPECT_FALSE(Find<QLabel>(w, "lblMulti")->isVisible());

    const size_t messages = dialogs.messages.size();
    bool opened = false;
    QTimer poll;
    poll.start(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* shown = qobject_cast<frmCInf*>(QApplication::activeModalWidget());
        if (!shown)
            return;
        poll.stop();
        opened = true;
        EXPECT_TRUE(shown->displayOnly());
        EXPECT_FALSE(Find<QPushButton>(*shown, "cmdSave(1)")->isVisible());
        // Up card 10, "Pat Hand"; up card 2, drawn ace.
        EXPECT_EQ(Cell(*shown, "GA", 11, 1), std::to_string(shipped.InferenceTableA(63)));
        EXPECT_EQ(Cell(*shown, "GB", 3, 1), std::to_string(shipped.InferenceTableB(20)));
        EXPECT_FALSE(shown->gridA()->item(11, 1)->flags() & Qt::ItemIsEditable);
        shown->reject();
    });
    Find<QPushButton>(w, "cmdDisplay")->click();
    EXPECT_TRUE(opened);
    EXPECT_EQ(tableWindows, 0);
    EXPECT_EQ(dialogs.messages.size(), messages) << dialogs.last();
    w.cmdAttach_Click();
    EXPECT_EQ(AttachResultOf(st).number, 30100);
    st.InferencePick = 0;
    Entries().frmtabhn = nullptr;
}

// Define/Edit Strategy while attaching inference tables: whether the configurator is left at once
// or after making a playing strategy, nothing is said, and the inference tables chosen stay the
// ones attached (no playing strategy is looked for under their number).
TEST_F(StrategyWindows, DefineFromTheInferenceAttachKeepsTheTablesWithoutAWord)
{
    fs::copy_file(fs::path(KELVANE_SOURCE_DIR) / "data" / "shipped" / "USC30100.dat", dir / "USC30100.dat");
    ProgramState& st = State();
    st.UserSettings.setLastUserStratNo(110);
    const std::pair<const char*, std::function<void(frmdefine&)>> cases[] = {
        {"Exit at once", [](frmdefine&) {}},
        {"a playing strategy made first", [this](frmdefine& w) { CreateFrom(w, "30", "My Hi-Lo"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        const std::function<void(frmdefine&)>& inConfigurator = c.second;
        st.InferencePick = -1;
        st.PlaySeat = 0;
        st.SimSetup.setInferenceStrat(0, 30100);
        st.UserSettings.setStratNo(30100);
        Entries().frmdefine = [&st, &inConfigurator] {
            frmdefine w(st);
            w.show();
            inConfigurator(w);
            w.DoFlip("Exit");
        };
        dialogs.messages.clear();
        frmsystems a(st);
        a.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&a));
        Find<QPushButton>(a, "cmdDefine")->click();
        EXPECT_FALSE(a.isVisible());
        EXPECT_TRUE(dialogs.messages.empty()) << dialogs.last();
        EXPECT_EQ(st.UserSettings.StratNo(), 30100);
        EXPECT_EQ(Stored().StratNo(), 30100);
        EXPECT_NE(st.AttachCancelled, -99);
    }
    st.InferencePick = 0;
    Entries().frmdefine = nullptr;
}

// Escape and the close box leave the attach window without attaching: the choice, the limits, the
// range, the deck class and the rule boxes changed in it are all put back, in memory and in the
// settings file, and the opener is told (AttachCancelled). So is an inference pick with no
// inference strategies to attach.
TEST_F(StrategyWindows, AttachWindowLeftByEscapeOrCloseBoxAttachesNothing)
{
    enum class Way { Escape, CloseBox };
    for (const Way way : {Way::Escape, Way::CloseBox}) {
        SCOPED_TRACE(way == Way::Escape ? "Escape" : "close box");
        ProgramState& st = State();
        st.SideCountPick = st.InferencePick = 0;
        st.PlaySeat = 2;
        st.SimSetup.setMultiDeck(2, -1);
        st.UserSettings.setStratNo(30);
        st.UserSettings.setDeckClass(6);
        st.StratDecks = 6;
        st.IndexLimitMode = 0;
        st.UserSettings.setIndexRange(0, 99);
        st.UserSettings.setIndexRange(1, -99);
        for (int f : {0, 6, 17, 18, 23})
            st.UserSettings.SetFlag(f, f == 17 ? -1 : 0);
        ASSERT_TRUE(LoadStrategy(st));
        ASSERT_TRUE(st.SaveSettings());
        const UserSettingsRecord before = st.UserSettings;
        const std::string name = st.CurStratName;
        st.AttachCancelled = 0;

        frmsystems w(st);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.SST_NodeClick(Node(w.Tree(), "75"));
        w.Box(play::kSweet16)->setChecked(true);
        w.Box(200)->setChecked(false);
        w.Box(23)->setChecked(true);
        Find<QLineEdit>(w, "txtrange")->setText("5");
        w.txtrange_Validate();
        ASSERT_EQ(Stored().StratNo(), 75);
        ASSERT_EQ(st.SimSetup.MultiDeck(2), 0);

        if (way == Way::Escape)
            QTest::keyClick(&w, Qt::Key_Escape);
        else
            w.close();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(st.AttachCancelled, -99);
        EXPECT_TRUE(st.UserSettings == before);
        EXPECT_TRUE(Stored() == before);
        EXPECT_EQ(st.StratDecks, 6);
        EXPECT_EQ(st.IndexLimitMode, 0);
        EXPECT_EQ(st.SimSetup.MultiDeck(2), -1);
        EXPECT_EQ(st.CurStratName, name);
        EXPECT_EQ(st.Strategy.StrategyName(), name);
        const AttachResult r = AttachResultOf(st);
        EXPECT_EQ(r.number, 30);
    }

    // An inference pick with nothing to pick: Attach cannot settle, Escape leaves.
    ProgramState& st = State();
    st.InferencePick = -1;
    st.UserSettings.setStratNo(0);
    frmsystems w(st);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.SST_NodeClick(Node(w.Tree(), "Counting by Inference Strategies"));
    EXPECT_EQ(dialogs.last(), "There are no strategies.");
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(st.AttachCancelled, -99);
    EXPECT_EQ(st.UserSettings.StratNo(), 0);
}

// Deleting a strategy that a seat of the open configuration plays says so in the question and
// names the seats; one no seat uses gets the plain question.
TEST_F(StrategyWindows, DeleteNamesTheSeatsThatUseTheStrategy)
{
    fs::copy_file(dir / "RUZ31.dat", dir / "RUZ150.dat");
    InferenceRecord inf;
    inf.setInferenceName("Tables");
    ASSERT_TRUE(play::WriteInferenceStrategy(dir, 160, inf));
    ProgramState& st = State();
    st.SimParam.setPlayers(4);
    st.SimSetup.setPlayStrat(0, 150);
    st.SimSetup.setSideCountStrat(2, 150);
    st.SimSetup.setPlayStrat(5, 150); // a seat past the players at the table does not count
    st.SimSetup.setInferenceStrat(1, 160);
    frmdefine w(st);
    w.DoFlip("open");
    dialogs.yes = false;
    Select(w.Tree(), "150");
    w.CmdDel_Click();
    EXPECT_EQ(dialogs.questions.back(),
              "Are you sure you want to delete strategy Complete High-Low?\n\nIt is in use: Seat 1 and Seat 3 of the "
              "open configuration use it. A run will be refused until those seats have another strategy attached.");
    Select(w.Tree(), "-160");
    w.CmdDel_Click();
    EXPECT_NE(dialogs.questions.back().find("Seat 2 of the open configuration uses it. A run with the cards dealt "
                                            "face down will be refused until that seat has another strategy"),
              std::string::npos)
        << dialogs.questions.back();
    EXPECT_TRUE(fs::exists(dir / "RUZ150.dat"));
    EXPECT_TRUE(fs::exists(dir / "USC160.dat"));
    st.SimSetup.setInferenceStrat(1, 0);
    dialogs.yes = true;
    w.CmdDel_Click();
    EXPECT_EQ(dialogs.questions.back(), "Are you sure you want to delete strategy Tables");
    EXPECT_FALSE(fs::exists(dir / "USC160.dat"));
}

// The attach window opened for a seat whose strategy was deleted: the strategy highlighted is the
// one loaded and attached (the composite basic strategy), the description says why, and Attach
// works without a message.
TEST_F(StrategyWindows, AttachWindowForADeletedStrategyAttachesTheHighlightedOne)
{
    ProgramState& st = State();
    st.UserSettings.setStratNo(111); // RUZ111.dat is not in the folder
    st.UserSettings.setDeckClass(6);
    st.StratDecks = 6;
    frmsystems w(st);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.last();
    ASSERT_NE(w.Tree()->currentItem(), nullptr);
    EXPECT_EQ(w.Tree()->currentItem()->data(0, Qt::UserRole).toString(), QStringLiteral("0"));
    EXPECT_EQ(st.UserSettings.StratNo(), 0);
    EXPECT_NE(Find<QLabel>(w, "t1")->text().indexOf(
                  QStringLiteral("(number 111) cannot be loaded: File not found: RUZ111.dat.")),
              -1);
    w.cmdAttach_Click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.last();
    const AttachResult r = AttachResultOf(st);
    EXPECT_EQ(r.number, 0);
    EXPECT_EQ(r.name, "Composite Basic Strategy");
}

// A strategy whose file was emptied or cut short is refused by name when it is chosen and when
// Attach is pressed; the window stays for another choice.
TEST_F(StrategyWindows, AttachRefusesADamagedStrategyFile)
{
    const std::string whole = Bytes(dir / "RUZ30.dat");
    for (const std::string& bytes : {std::string(), whole.substr(0, 5000)}) {
        SCOPED_TRACE(bytes.size());
        ASSERT_TRUE(WriteFileAtomic(dir / "RUZ30.dat", bytes));
        ProgramState& st = State();
        st.UserSettings.setStratNo(0);
        frmsystems w(st);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.SST_NodeClick(Node(w.Tree(), "30"));
        const std::string named = bytes.empty() ? "The strategy file RUZ30.dat is empty."
                                                : "The strategy file RUZ30.dat is damaged: it holds 5000 bytes";
        EXPECT_NE(dialogs.last().find(named), std::string::npos) << dialogs.last();
        dialogs.messages.clear();
        w.cmdAttach_Click();
        EXPECT_NE(dialogs.last().find(named), std::string::npos) << dialogs.last();
        EXPECT_TRUE(w.isVisible());
        w.SST_NodeClick(Node(w.Tree(), "31"));
        w.cmdAttach_Click();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(AttachResultOf(st).number, 31);
        EXPECT_EQ(AttachResultOf(st).name, "Complete High-Low");
    }
}

// The shipped counting-by-inference strategy is offered as the base of a new strategy, never for
// opening and changing in place; a new strategy copies its tables under the new name, and the
// attach window attaches it in inference mode.
TEST_F(StrategyWindows, ShippedInferenceStrategyCopiesAndAttaches)
{
    const fs::path shipped = fs::path(KELVANE_SOURCE_DIR) / "data" / "shipped" / "USC30100.dat";
    fs::copy_file(shipped, dir / "USC30100.dat");
    ProgramState& st = State();
    int inferenceWindows = 0;
    Entries().frmCInf = [&] {
        ++inferenceWindows;
        frmCInf w(st);
        Find<QPushButton>(w, "cmdSave(1)")->click();
    };
    frmdefine w(st);
    w.DoFlip("open");
    EXPECT_EQ(Node(w.Tree(), "-30100"), nullptr);
    w.DoFlip("new");
    QTreeWidgetItem* base = Node(w.Tree(), "-30100");
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->text(0), QStringLiteral("High-Low Inference, 6 Decks"));
    CreateFrom(w, "-30100", "My Inference");
    EXPECT_EQ(inferenceWindows, 1);
    const int16_t made = st.UserSettings.LastUserStratNo();
    ASSERT_GE(made, play::kFirstUserStrategy);
    InferenceRecord copy, shippedRecord;
    ASSERT_TRUE(play::ReadInferenceStrategy(dir, made, copy));
    ASSERT_TRUE(play::ReadInferenceStrategy(dir, 30100, shippedRecord));
    EXPECT_EQ(copy.InferenceName(), "My Inference");
    EXPECT_EQ(shippedRecord.InferenceName(), "High-Low Inference, 6 Decks");
    EXPECT_TRUE(std::equal(copy.raw().begin(), copy.raw().begin() + InferenceRecord::kInferenceName,
                           shippedRecord.raw().begin()));
    EXPECT_NE(Node(w.Tree(), "-" + std::to_string(made)), nullptr);
    w.DoFlip("Exit");

    st.InferencePick = -1;
    st.PlaySeat = 0;
    st.SimSetup.setInferenceStrat(0, 0);
    frmsystems a(st);
    a.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&a));
    ASSERT_NE(Node(a.Tree(), std::to_string(made)), nullptr);
    a.SST_NodeClick(Node(a.Tree(), "30100"));
    a.cmdAttach_Click();
    EXPECT_FALSE(a.isVisible());
    EXPECT_EQ(AttachResultOf(st).number, 30100);
    st.InferencePick = 0;
}

// Each page of the configurator opens its own help topic (the open/create page 40, the type 41,
// the counts and the side-count cards 42, insurance 43, the groups 212), the Quick Primer topic 89
// without changing the page's topic, and the other playing-strategy windows theirs; each topic is
// a shipped page that speaks of what the window shows.
TEST_F(StrategyWindows, EachPageAndWindowOpensItsOwnHelpTopic)
{
    const fs::path shippedHelp = fs::path(KELVANE_SOURCE_DIR) / "data" / "shipped" / "help";
    fs::copy(shippedHelp, dir / "help");
    std::vector<std::string> opened;
    SetHelpOpener([&opened](const QString& path) {
        opened.push_back(path.toStdString());
        return true;
    });
    struct ResetOpener {
        ~ResetOpener() { SetHelpOpener({}); }
    } resetOpener;
    // The page last opened, and whether it names what it is about.
    auto last = [&opened, &shippedHelp](const char* says) {
        if (opened.empty())
            return std::string("nothing opened");
        const fs::path page = opened.back();
        std::string text;
        EXPECT_TRUE(ReadWholeFile(shippedHelp / page.filename(), text)) << page;
        EXPECT_NE(text.find(says), std::string::npos) << page << " does not say " << says;
        return page.filename().string();
    };
    fs::copy_file(dir / "RUZ30.dat", dir / "RUZ150.dat");
    StrategyRecord side;
    MultiParamRecord extra;
    ASSERT_TRUE(play::ReadPlayingStrategy(dir, 30, side, extra));
    side.setMultiParameter(-1);
    ASSERT_TRUE(WriteStrategy(dir, 160, side, extra));

    ProgramState& st = State();
    frmdefine w(st);
    w.show();
    w.DoFlip("Help");
    EXPECT_EQ(last("Define Playing Strategy"), "playingdefine.html");
    w.DoFlip("open");
    w.DoFlip("Help");
    EXPECT_EQ(last("Open/Create a playing strategy"), "playingopen.html");
    Select(w.Tree(), "150");
    w.cmdInit_Click();
    w.DoFlip("Help");
    EXPECT_EQ(last("Single"), "playingtype.html");
    const std::pair<const char*, std::pair<const char*, const char*>> pages[] = {
        {"Counts", {"playingcounts.html", "Card Point Values"}},
        {"Insure", {"playinginsurance.html", "Insurance Decks Table"}},
        {"Groups", {"playinggroups.html", "Group indexes"}},
        {"Rules", {"playingtype.html", "Affecting Options"}},
    };
    for (const auto& [command, page] : pages) {
        w.DoFlip(command);
        w.DoFlip("Help");
        EXPECT_EQ(last(page.second), page.first) << command;
        EXPECT_EQ(w.HelpTopic(), play::PageForCommand(command, false)->helpTopic);
    }
    Find<QPushButton>(w, "SSCommand3")->click();
    EXPECT_EQ(last("quick primer"), "playingprimer.html");
    w.DoFlip("Help"); // the primer left the page's topic alone
    EXPECT_EQ(last("Affecting Options"), "playingtype.html");
    // The side-count page of a multi-parameter strategy is the counts topic.
    w.DoFlip("open");
    Select(w.Tree(), "160");
    w.cmdInit_Click();
    w.DoFlip("Counts");
    EXPECT_EQ(w.CurrentPage(), play::kSideCountPage);
    w.DoFlip("Help");
    EXPECT_EQ(last("Set Side Count Cards"), "playingcounts.html");
    w.DoFlip("Exit");

    // The other windows' help buttons.
    struct Other {
        const char* page;
        const char* says;
        std::function<std::unique_ptr<QDialog>()> make;
    };
    st.PlayStratNo[0] = 150;
    const Other others[] = {
        {"playingtablesets.html", "Modify Tables", [&st] { return std::make_unique<frmmodify>(st); }},
        {"playingcompdep.html", "Number of CD Indexes", [&st] { return std::make_unique<frmCompDep>(st, 0, false); }},
        {"playinginference.html", "Method A", [&st] { return std::make_unique<frmCInf>(st); }},
        {"playingattach.html", "Index Limits", [&st] { return std::make_unique<frmsystems>(st); }},
    };
    for (const Other& o : others) {
        std::unique_ptr<QDialog> d = o.make();
        Find<QPushButton>(*d, "cmdhelp")->click();
        EXPECT_EQ(last(o.says), o.page);
    }
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.last();
}

// A strategy made with New is stored under the typed name without the blank the name box starts
// with, and named so in the window's title.
TEST_F(StrategyWindows, NewStrategyNameLosesTheNameBoxBlank)
{
    ProgramState& st = State();
    st.UserSettings.setLastUserStratNo(120);
    frmdefine w(st);
    w.show();
    w.DoFlip("new");
    auto* name = Find<QLineEdit>(w, "optname");
    EXPECT_EQ(name->text(), QStringLiteral(" "));
    EXPECT_EQ(name->selectedText(), QStringLiteral(" ")); // typing replaces it
    name->setText(QStringLiteral(" Walk HiLo"));          // typed after the blank
    Select(w.Tree(), "30");
    w.cmdInit_Click();
    ASSERT_TRUE(w.StrategyOpen());
    EXPECT_EQ(w.windowTitle().toStdString(), "Define Playing Strategy: Walk HiLo" + std::string(21, ' '));
    w.DoFlip("Exit");
    StrategyRecord rec;
    MultiParamRecord extra;
    ASSERT_TRUE(play::ReadPlayingStrategy(dir, 121, rec, extra));
    EXPECT_EQ(rec.text(StrategyRecord::kName, StrategyRecord::kNameWidth), "Walk HiLo" + std::string(21, ' '));
}

// Help, or a page command refused on the New page, leaves it a page for new strategies: Init then
// makes a copy, and the included strategy it was based on is never opened for editing.
TEST_F(StrategyWindows, TheNewPageStaysNewThroughHelpAndRefusedCommands)
{
    ProgramState& st = State();
    st.UserSettings.setLastUserStratNo(130);
    const std::string shipped = Bytes(dir / "RUZ30.dat");
    frmdefine w(st);
    w.show();
    w.DoFlip("new");
    Find<QLineEdit>(w, "optname")->setText(QStringLiteral("Copy of High-Low"));
    Select(w.Tree(), "30");
    w.DoFlip("Help");
    w.DoFlip("Counts"); // refused: no strategy is open
    EXPECT_EQ(dialogs.last(), play::kMustOpenFirst);
    EXPECT_NE(Node(w.Tree(), "30"), nullptr);
    Select(w.Tree(), "30");
    w.cmdInit_Click();
    ASSERT_TRUE(w.StrategyOpen());
    EXPECT_EQ(st.PlayStratNo[0], 131);
    w.DoFlip("Counts");
    Type(w, "G10", 2, 7, "2");
    w.DoFlip("Exit");
    EXPECT_TRUE(Bytes(dir / "RUZ30.dat") == shipped);
    StrategyRecord rec;
    MultiParamRecord extra;
    ASSERT_TRUE(play::ReadPlayingStrategy(dir, 131, rec, extra));
    EXPECT_EQ(rec.StrategyName(), "Copy of High-Low");
    EXPECT_EQ(rec.PointValues(7), 20);
}

// Modify Tables marks a table it opened "Edited" and writes the map after every click; the mark
// stays through Cancel, the configurator's next save and a new opening of the strategy.
TEST_F(StrategyWindows, ModifyTablesKeepsItsEditedMark)
{
    fs::copy_file(dir / "RUZ30.dat", dir / "RUZ150.dat");
    ProgramState& st = State();
    std::vector<std::string> seen; // the text of hard hit/stand's base button at each opening
    bool edit = true;
    Entries().frmmodify = [&] {
        frmmodify m(st, nullptr, [](play::WorkingTables& tables, int, int) { tables.at(play::kHardStand, 1, 8) = 3; });
        m.show();
        seen.push_back(m.cell(0, 0)->text().toStdString());
        if (edit)
            m.cell(0, 0)->click();
        seen.push_back(m.cell(0, 0)->text().toStdString());
        Find<QPushButton>(m, "cmdCancel")->click();
    };
    auto open = [&](frmdefine& w) {
        w.DoFlip("open");
        Select(w.Tree(), "150");
        w.cmdInit_Click();
        ASSERT_TRUE(w.StrategyOpen());
    };
    {
        frmdefine w(st);
        w.show();
        open(w);
        w.DoFlip("Tables");
        edit = false;
        w.DoFlip("Tables"); // the configurator saved the strategy first
        w.DoFlip("Exit");
    }
    frmdefine w(st);
    w.show();
    open(w);
    w.DoFlip("Tables");
    EXPECT_EQ(seen, (std::vector<std::string>{"Open", "Edited", "Edited", "Edited", "Edited", "Edited"}));
    w.DoFlip("Exit");
    StrategyRecord rec;
    MultiParamRecord extra;
    ASSERT_TRUE(play::ReadPlayingStrategy(dir, 150, rec, extra));
    EXPECT_EQ(rec.TableSetMap(0, 0), play::kOpenedHere);
    EXPECT_EQ(rec.IndexTables(0, play::kHardStand, 1, 8), 3);
    Entries().frmmodify = nullptr;
}

// The buttons of the index tables in Modify Tables are red, as the assistant says of them; the
// copy row and the tables the strategy lacks are not.
TEST_F(StrategyWindows, ModifyTablesShowsTheIndexTablesAsRedButtons)
{
    ProgramState& st = State();
    for (int c = 0; c < play::kSetColumns; ++c)
        for (int r = 0; r < play::kSetRows; ++r)
            st.Strategy.setTableSetMap(c, r, 4);
    for (int r = 0; r < 6; ++r)
        st.Strategy.setTableSetMap(0, r, 2);
    st.Strategy.setTableSetMap(1, 6, 3);
    frmmodify m(st, nullptr, [](play::WorkingTables&, int, int) {});
    m.show();
    QApplication::processEvents();
    auto reddish = [](QPushButton* b) {
        const QImage img = b->grab().toImage();
        const QColor c = img.pixelColor(6, img.height() / 2);
        return c.red() > 150 && c.red() - c.green() > 100 && c.red() - c.blue() > 100;
    };
    for (int r = 0; r < 6; ++r)
        EXPECT_TRUE(reddish(m.cell(0, r))) << "row " << r;
    EXPECT_FALSE(reddish(m.cell(1, 6))) << "the copy button";
    EXPECT_FALSE(reddish(m.cell(2, 0))) << "a table the strategy lacks";
}

// The composition-dependent window shows its columns at 20, 50 and 20 per cent of the grid's width,
// opened to display (as from "Display Tables") as well as to edit, and after a resize.
TEST_F(StrategyWindows, CompositionDependentColumnsFillTheGrid)
{
    ProgramState& st = State();
    st.Strategy.setCDCount(0, 2);
    for (const bool editing : {false, true}) {
        SCOPED_TRACE(editing ? "edit" : "view");
        frmCompDep w(st, 0, editing);
        w.resize(520, 420);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        for (const int width : {0, 760}) {
            if (width) {
                w.resize(width, 420);
                QApplication::processEvents();
            }
            QTableWidget* g = w.grid();
            const int full = g->viewport()->width();
            ASSERT_GT(full, 300);
            EXPECT_EQ(g->columnWidth(0), full / 5);
            EXPECT_EQ(g->columnWidth(1), full / 2);
            EXPECT_EQ(g->columnWidth(2), full / 5);
        }
    }
}

} // namespace
} // namespace kel
