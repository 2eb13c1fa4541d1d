// The rename window serving the shuffle and strategy libraries, and the batch window, offscreen
// on a data folder of their own.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <random>

#include "base/recordfile.h"
#include "configlib/batch.h"
#include "configlib/configlibrary.h"
#include "configlib/configlibrarypage.h"
#include "configlib/frmbatch.h"
#include "configlib/frmrename.h"
#include "records/batchlist.h"
#include "records/configfiles.h"
#include "records/strategy.h"
#include "records/strategyfile.h"
#include "shuffle/frmstsel.h"
#include "shuffle/library.h"
#include "state/entries.h"
#include "state/programstate.h"
#include "tests/fakedialogs.h"
#include "tests/layoutcheck.h"
#include "tests/windowfixture.h"
#include "ui/messages.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

class ConfigLibWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::App("configlib_window_tests");
        test::FreshProgramState(dialogs, [this] { return now += 1; }); // no message is swallowed as a repeat
        dir = test::TestFolder("kelvane-configlib-");
        ASSERT_TRUE(test::UseDataFolder(dir));
        // The rename window as the program wires it.
        Entries().frmRename = [] {
            frmRename window(State(), QApplication::activeWindow());
            window.Show();
        };
    }
    void TearDown() override { test::CloseProgramState(dir); }

    // Answers the next rename window with `name` once it shows, after checking what it shows first.
    void AnswerRename(const QString& shownFirst, const QString& name)
    {
        QTimer::singleShot(0, [=] {
            auto* dlg = qobject_cast<frmRename*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            EXPECT_TRUE(test::LayoutIsWhole(dlg, "the rename window"));
            auto* text = dlg->findChild<QLineEdit*>(QStringLiteral("Text1"));
            EXPECT_EQ(text->text(), shownFirst);
            text->setText(name);
            dlg->findChild<QPushButton*>(QStringLiteral("cmdRename"))->click();
        });
    }
    void Config(const std::string& name)
    {
        SimSetupRecord s;
        s.setConfigName(name);
        ASSERT_TRUE(WriteRecord(dir / (name + ".cfa"), 1, s).ok());
        SimParamRecord p;
        p.setHandsPerHour(100); // every run counts its hours
        ASSERT_TRUE(WriteRecord(dir / (name + ".zra"), 1, p).ok());
        // The seat's playing strategy and the basic strategy are in the data folder, as a run needs.
        for (int16_t n : {s.PlayStrat(0), int16_t{5}})
            ASSERT_TRUE(WriteRecord(StrategyPath(dir, n), 1, StrategyRecord()).ok());
    }
    static void Tool(frmBatch& w, const char* name)
    {
        QAction* a = w.findChild<QToolBar*>(QStringLiteral("HBar"))->findChild<QAction*>(QString::fromUtf8(name));
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
    }
    static QStringList Texts(QListWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }

    test::FakeDialogs dialogs;
    double now = 1000;
    fs::path dir;
};

// The shuffle library's Rename is on once the rename window is in the program, and renames
// through it.
TEST_F(ConfigLibWindows, ShuffleLibraryRenamesThroughTheRenameWindow)
{
    ASSERT_TRUE(WriteShuffleFile(dir / "USH2001.dat", BlankShuffle("Mine")).ok());
    frmSTSel w(State());
    w.show();
    auto* rename = w.findChild<QPushButton*>(QStringLiteral("cmdRename"));
    ASSERT_NE(rename, nullptr);
    EXPECT_TRUE(rename->isEnabled());
    auto* tree = w.findChild<QTreeWidget*>(QStringLiteral("SST"));
    const auto found = tree->findItems(QStringLiteral("Mine"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    found.first()->setSelected(true);

    AnswerRename(QStringLiteral("Mine"), QStringLiteral("Riffle twice"));
    rename->click();
    EXPECT_EQ(State().RenameKind, 3);
    EXPECT_EQ(ShuffleName(dir, 2001), "Riffle twice");
    EXPECT_EQ(tree->findItems(QStringLiteral("Riffle twice"), Qt::MatchExactly | Qt::MatchRecursive).size(), 1);
}

// A refused name is shown, the window closes and the stored name stays; an item that cannot be
// read is shown instead of the window.
TEST_F(ConfigLibWindows, RenameWindowRefusalsKeepTheStoredName)
{
    StrategyRecord play;
    play.setStrategyName("My count");
    ASSERT_TRUE(WriteRecord(dir / "RUZ150.dat", 1, play).ok());
    ProgramState& st = State();
    st.RenameKind = 2;
    st.RenameName = "150";
    AnswerRename(QStringLiteral("My count"), QStringLiteral("   "));
    Entries().frmRename();
    EXPECT_EQ(dialogs.last(), kMustEnterNewName);
    StrategyRecord after;
    ASSERT_TRUE(ReadRecord(dir / "RUZ150.dat", 1, after).ok());
    EXPECT_EQ(after.StrategyName(), "My count");

    AnswerRename(QStringLiteral("My count"), QStringLiteral("Hi/Lo & friends"));
    Entries().frmRename();
    ASSERT_TRUE(ReadRecord(dir / "RUZ150.dat", 1, after).ok());
    EXPECT_EQ(after.StrategyName(), "Hi/Lo & friends");

    dialogs.messages.clear();
    st.RenameName = "151"; // no such file: no window
    Entries().frmRename();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_FALSE(fs::exists(dir / "RUZ151.dat"));
}

// A batch made the way a user makes one: a new file, three clicked configurations, Run Batch.
// The batch window opens centred on the screen, not over the window that opened it.
TEST_F(ConfigLibWindows, BatchWindowOpensCentredOnTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget owner;
    owner.setGeometry(area.left(), area.top(), 300, 200);
    owner.show();
    frmBatch w(State(), &owner);
    w.show();
    QApplication::processEvents();
    // Placed before the window is framed: within the frame's borders of the exact centre.
    const QRect frame = w.frameGeometry();
    const QPoint slack((frame.width() - w.width()) / 2 + 1, (frame.height() - w.height()) / 2 + 1);
    EXPECT_LE(std::abs(frame.center().x() - area.center().x()), slack.x());
    EXPECT_LE(std::abs(frame.center().y() - area.center().y()), slack.y());
}

TEST_F(ConfigLibWindows, BatchWindowBuildsAndArmsABatch)
{
    for (const char* name : {"Alpha", "Beta", "Gamma"})
        Config(name);
    Config(kSampleConfigName);
    Config(kVantorConfigName); // the Vantor window's own, never listed
    Config("temp");            // the index generator's working copies, likewise
    Config("temp2");
    ProgramState& st = State();
    frmBatch w(st);
    w.show();
    QApplication::processEvents();
    EXPECT_TRUE(test::LayoutIsWhole(&w, "the batch window"));
    auto* list1 = w.findChild<QListWidget*>(QStringLiteral("List1"));
    auto* list2 = w.findChild<QListWidget*>(QStringLiteral("List2"));
    EXPECT_EQ(Texts(list1), (QStringList{"Alpha", "Beta", "Gamma", QString::fromUtf8(kSampleConfigName)}));

    // No file yet: a click is refused; a cancelled dialog says so.
    emit list1->itemClicked(list1->item(0));
    EXPECT_EQ(dialogs.last(), kBatchOpenFirst);
    Tool(w, "new");
    EXPECT_EQ(dialogs.last(), kCanceled);
    Tool(w, "Run Batch");
    EXPECT_EQ(dialogs.last(), kBatchNoneLoaded);

    dialogs.savePath = QString::fromStdString((dir / "jobs").string()); // the extension is added
    Tool(w, "new");
    for (int i : {2, 0, 1})
        emit list1->itemClicked(list1->item(i));
    EXPECT_EQ(list2->count(), 3);
    EXPECT_EQ(list2->item(0)->text().trimmed(), QStringLiteral("Gamma"));

    // Clear asks first; No keeps the list.
    dialogs.yes = false;
    Tool(w, "Clear");
    EXPECT_EQ(dialogs.questions.back(), kBatchClearQuestion);
    EXPECT_EQ(list2->count(), 3);

    Tool(w, "Run Batch");
    EXPECT_FALSE(w.isVisible());
    // The file holds the entries at offsets 50, 100 and 150.
    BatchList stored;
    ASSERT_TRUE(ReadBatchList(dir / "jobs.btc", stored).ok());
    EXPECT_EQ(stored.Entry(1), "Gamma" + std::string(45, ' '));
    EXPECT_EQ(stored.Entry(2), "Alpha" + std::string(45, ' '));
    EXPECT_EQ(stored.Entry(3), "Beta" + std::string(46, ' '));
    EXPECT_FALSE(stored.EntryUsed(4));
    // The settings record is armed and written.
    UserSettingsRecord us;
    ASSERT_TRUE(ReadRecord(dir / kSettingsFileName, 1, us).ok());
    EXPECT_EQ(us.BatchOn(), 1);
    EXPECT_EQ(us.SimName(), "Gamma");
    EXPECT_EQ(us.BatchCount(), 3);
    const std::string path = (dir / "jobs.btc").string();
    EXPECT_EQ(us.BatchFile(), path.size() <= 64 ? path : "jobs.btc");

    // A window opened again keeps the entries in memory: Exit disarms, and Run Batch with an
    // empty list says there are no jobs.
    frmBatch again(st);
    again.show();
    EXPECT_EQ(st.BatchEntries[1].substr(0, 5), "Gamma");
    Tool(again, "Run Batch");
    EXPECT_EQ(dialogs.last(), kBatchNoJobs);
    Tool(again, "Exit");
    EXPECT_EQ(st.UserSettings.BatchOn(), 0);
}

// The configuration library's Open on a damaged configuration: refused with a message naming it,
// and the configuration that was open stays open as it was (name, caption, records, files).
TEST_F(ConfigLibWindows, ADamagedConfigurationIsNotOpened)
{
    const fs::path shipped = fs::path(KELVANE_SOURCE_DIR) / "data" / "shipped";
    fs::copy_file(shipped / "Simple Sample Configuration.zra", dir / "Good.zra");
    fs::copy_file(shipped / "Simple Sample Configuration.cfa", dir / "Good.cfa");
    auto write = [&](const std::string& file, const std::string& bytes) {
        std::ofstream(dir / file, std::ios::binary) << bytes;
    };
    std::mt19937 gen(88);
    std::string noise(SimParamRecord::kLength, '\0');
    for (char& c : noise)
        c = static_cast<char>(gen());
    std::ifstream cfa(dir / "Good.cfa", std::ios::binary);
    const std::string goodCfa((std::istreambuf_iterator<char>(cfa)), std::istreambuf_iterator<char>());
    write("Random.zra", noise); // random bytes beside an empty seat file
    write("Random.cfa", "");
    fs::copy_file(dir / "Good.zra", dir / "Cut.zra"); // a seat file cut to 100 bytes
    write("Cut.cfa", goodCfa.substr(0, 100));

    ProgramState& st = State();
    st.UserSettings.setSimName("Good");
    ASSERT_TRUE(ReadConfigRecords(dir, "Good", st.SimParam, st.SimSetup).opened);
    const SimParamRecord param = st.SimParam;
    const SimSetupRecord setup = st.SimSetup;
    int opened = 0;
    Entries().OpenConfig = [&] { ++opened; };
    std::vector<std::string> captions;
    std::vector<int16_t> openFlags;
    LibraryPagePorts ports;
    ports.currentCommand = [] { return std::string("open"); };
    ports.setConfigOpen = [&](int16_t v) { openFlags.push_back(v); };
    ports.setOpeningConfig = [](int16_t) {};
    ports.setToolChecked = [](const std::string&, const std::string&, bool) {};
    ports.showPage = [](int) {};
    ports.setCaption = [&](const std::string& c) { captions.push_back(c); };
    ConfigLibraryPage page(ports);
    page.DoFlip2("open");
    auto* tree = page.findChild<QTreeWidget*>(QStringLiteral("SST"));
    ASSERT_NE(tree, nullptr);

    for (const char* name : {"Random", "Cut"}) {
        SCOPED_TRACE(name);
        const QList<QTreeWidgetItem*> found = tree->findItems(QString::fromUtf8(name), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        tree->setCurrentItem(found.front());
        dialogs.messages.clear();
        page.cmdInit_Click();
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.last().rfind("The configuration \"" + std::string(name) + "\" is damaged (", 0), 0u) << dialogs.last();
        EXPECT_EQ(st.UserSettings.SimName(), "Good");
        EXPECT_EQ(st.SimParam, param);
        EXPECT_EQ(st.SimSetup, setup);
        EXPECT_EQ(opened, 0);
        EXPECT_TRUE(captions.empty());
        EXPECT_TRUE(openFlags.empty());
    }
    EXPECT_EQ(fs::file_size(dir / "Random.cfa"), 0u);
    EXPECT_EQ(fs::file_size(dir / "Cut.cfa"), 100u);
    Entries().OpenConfig = nullptr;
}

// Run Batch checks every entry first: an entry of a simulator a batch cannot run (the index
// generator, Vantor It!), a damaged or a missing configuration and one that Start would refuse are
// named with the reason, and the batch is not armed. A batch of sound simulations arms.
TEST_F(ConfigLibWindows, RunBatchRefusesAnEntryItCannotRunAsItsOwnStartWould)
{
    const fs::path shipped = fs::path(KELVANE_SOURCE_DIR) / "data" / "shipped";
    auto copySample = [&](const std::string& name, int16_t simType) {
        SimParamRecord p;
        SimSetupRecord s;
        ASSERT_TRUE(ReadRecord(shipped / "Simple Sample Configuration.zra", 1, p).ok());
        ASSERT_TRUE(ReadRecord(shipped / "Simple Sample Configuration.cfa", 1, s).ok());
        p.setSimType(simType);
        s.setConfigName(name);
        ASSERT_TRUE(WriteConfigRecords(dir, name, p, s).ok());
    };
    copySample("Plain", 0);
    copySample("Shuffled", 4);
    copySample("Gen", 3);
    copySample("Tables", 2);
    copySample("Broken", 0);
    fs::resize_file(dir / "Broken.zra", 300);
    copySample("Orphan", 0);
    {
        SimSetupRecord s;
        ASSERT_TRUE(ReadRecord(dir / "Orphan.cfa", 1, s).ok());
        s.setPlayStrat(0, 111);
        s.setPlayStratName(0, "My Hi-Lo");
        ASSERT_TRUE(WriteRecord(dir / "Orphan.cfa", 1, s).ok());
    }
    // The strategy and betting files the program ships, as a new data folder holds them.
    for (const fs::directory_entry& e : fs::directory_iterator(shipped)) {
        const std::string f = e.path().filename().string();
        if (f.starts_with("RUZ") || f.starts_with("USC") || f.starts_with("USH") || f.starts_with("sambet"))
            fs::copy_file(e.path(), dir / f, fs::copy_options::overwrite_existing);
    }
    struct Case {
        std::vector<const char*> entries;
        const char* refusal; // the start of the message, "" when the batch arms
    };
    const Case cases[] = {
        {{"Plain", "Gen"}, "Batch entry 2, \"Gen\": its simulator is ZeZurir, the index generator"},
        {{"Tables", "Plain"}, "Batch entry 1, \"Tables\": its simulator is Vantor It!"},
        {{"Plain", "Broken"}, "Batch entry 2: The configuration \"Broken\" is damaged (its file Broken.zra is cut short"},
        {{"Plain", "Gone"}, "Batch entry 2, \"Gone\": there is no such configuration."},
        // What Start would refuse, with Start's own reason.
        {{"Plain", "Orphan"},
         "Batch entry 2, \"Orphan\": The playing strategy of Seat #1, \"My Hi-Lo\", cannot be used: File not found: "
         "RUZ111.dat."},
        {{"Plain", "Shuffled", "Plain"}, ""},
    };
    ProgramState& st = State();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries.back());
        st.UserSettings.setBatchOn(0);
        st.UserSettings.setSimName("Plain");
        BatchList list;
        for (size_t i = 0; i < c.entries.size(); ++i)
            list.setEntry(static_cast<int>(i + 1), c.entries[i]);
        ASSERT_TRUE(WriteFileAtomic(dir / "jobs.btc", std::span<const uint8_t>(list.raw())).ok());
        frmBatch w(st);
        w.show();
        dialogs.openPath = QString::fromStdString((dir / "jobs.btc").string());
        Tool(w, "open");
        dialogs.messages.clear();
        Tool(w, "Run Batch");
        if (*c.refusal != '\0') {
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_EQ(dialogs.last().rfind(c.refusal, 0), 0u) << dialogs.last();
            EXPECT_EQ(st.UserSettings.BatchOn(), 0);
            EXPECT_EQ(st.UserSettings.SimName(), "Plain");
            EXPECT_TRUE(w.isVisible());
            Tool(w, "Exit");
        } else {
            EXPECT_TRUE(dialogs.messages.empty()) << dialogs.last();
            EXPECT_EQ(st.UserSettings.BatchOn(), 1);
            EXPECT_EQ(st.UserSettings.BatchCount(), 3);
            EXPECT_FALSE(w.isVisible());
        }
    }
}

} // namespace
} // namespace kel
