// Rows of the damaged-files table: see damagedfiles.h. The files a configuration's set-up reads:
// the configuration's two files (as New's base), counting-by-inference tables (the attach window and
// the configurator), the custom table files of the big-player and true-count windows, the Vantor
// window's ctc.def, and the playing and betting strategies a run reads.
#include "damagedfiles.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QToolBar>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QLabel>
#include <QSpinBox>
#include <QTest>
#include <memory>

#include "app/wiring.h"
#include "ui/messages.h"
#include "base/recordfile.h"
#include "base/vbnum.h"
#include "configlib/configlibrary.h"
#include "base/text1252.h"
#include "records/archivelog.h"
#include "records/batchlist.h"
#include "records/configfields.h"
#include "records/customtable.h"
#include "records/simparam.h"
#include "setup/frmcusttables.h"
#include "setup/setupform.h"
#include "stats/window/frmsimout.h"
#include "state/entries.h"
#include "state/programstate.h"
#include "strategy/play/frmdefine.h"
#include "strategy/play/frmsystems.h"
#include "vantor/window/frmvantor.h"

namespace kel::apptest {

namespace setuprows {

namespace fs = std::filesystem;

constexpr const char* kBase = "Base Config";
// The configuration of the fixtures the earlier build wrote.
constexpr const char* kEarlierConfig = "Earlier Walk";

QTreeWidgetItem* NodeOfKey(QTreeWidget* tree, const std::string& key)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString().toStdString() == key)
            return *it;
    return nullptr;
}

QTreeWidgetItem* NodeOfText(QTreeWidget* tree, const char* text)
{
    const auto found = tree->findItems(QString::fromUtf8(text), Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
}

void Select(QTreeWidget* tree, QTreeWidgetItem* item)
{
    ASSERT_NE(item, nullptr);
    tree->clearSelection();
    tree->setCurrentItem(item);
    item->setSelected(true);
}

// A configuration of the user's: a copy of the shipped sample. Returns its file `ext`.
fs::path UserConfiguration(DamagedFileTest& t, const char* ext)
{
    for (const char* e : {".zra", ".cfa"})
        fs::copy_file(t.dir / (std::string(kSampleConfigName) + e), t.dir / (std::string(kBase) + e));
    return t.dir / (std::string(kBase) + ext);
}

// New from the configuration `base`, named `name`, with the New page's own button.
void NewFrom(DamagedFileTest& t, const char* base, const char* name)
{
    t.Click("SBar", "new");
    auto* tree = t.Find<QTreeWidget>("SST");
    Select(tree, NodeOfText(tree, base));
    t.Find<QLineEdit>("optname")->setText(QString::fromUtf8(name));
    t.Find<QPushButton>("cmdInit")->click();
    QApplication::processEvents();
}

// A configuration of the user's own, open on the set-up page.
void OpenWork(DamagedFileTest& t)
{
    NewFrom(t, kSampleConfigName, "Work");
    ASSERT_EQ(State().UserSettings.SimName(), "Work");
}

// Runs `open` and `act` on the modal window of type W it shows; `act` closes it. A window of type W
// that is still open afterwards, or a Counting by Inference window that opens meanwhile (it would
// show the damaged file), is closed and counted in `strays`.
template <typename W>
void InWindowOf(const std::function<void()>& open, const std::function<void(W&)>& act, int& strays)
{
    bool seen = false;
    // Two watches: a timer does not fire again while its own handler waits in a window it opened.
    QTimer watch, strayWatch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget()); w && !seen) {
            seen = true;
            act(*w);
            if (w->isVisible()) {
                ++strays;
                w->close();
            }
        }
    });
    QObject::connect(&strayWatch, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->objectName() == QStringLiteral("frmCInf")) {
            ++strays;
            modal->close();
        }
    });
    watch.start(10);
    strayWatch.start(10);
    open();
    QApplication::processEvents();
    EXPECT_TRUE(seen);
}

// The set-up page's button `button`, as the user clicks it.
std::function<void()> Button(const char* button)
{
    return [button] { StartWindowSetupForm()->model().raise(button, -1); };
}

// What a row's command left: the records it may have changed, the windows it opened.
struct Seen {
    int strays = 0, statsWindows = 0;
    SimParamRecord param;
    SimSetupRecord setup;
};

// The command that reads the configuration `kBase` as a base: New from it.
DamagedFileKind ConfigurationRow(const char* id, const char* ext)
{
    DamagedFileKind row;
    row.id = id;
    row.kind = std::string("a configuration's ") + ext + " file, as the base of New";
    row.prepare = [ext](DamagedFileTest& t) { return UserConfiguration(t, ext); };
    row.drive = [](DamagedFileTest& t) { NewFrom(t, kBase, "From Damaged"); };
    row.names = std::string("The configuration \"") + kBase + "\"";
    row.expect = [](DamagedFileTest& t, Damage) {
        for (const char* e : {".zra", ".cfa"})
            EXPECT_FALSE(fs::exists(t.dir / (std::string("From Damaged") + e))) << e;
        EXPECT_NE(State().UserSettings.SimName(), "From Damaged");
    };
    return row;
}

// The configuration library's Open, on the configuration `kBase` whose .zra is damaged: refused by
// the configuration's name, nothing opened, its seat file left as it was.
DamagedFileKind OpenedConfigurationRow()
{
    DamagedFileKind row;
    row.id = "ConfigurationOpened";
    row.kind = "a configuration's .zra file, opened from the configuration library";
    auto seats = std::make_shared<std::string>();
    row.prepare = [seats](DamagedFileTest& t) {
        const fs::path zra = UserConfiguration(t, ".zra");
        EXPECT_TRUE(ReadWholeFile(t.dir / (std::string(kBase) + ".cfa"), *seats).ok());
        return zra;
    };
    row.drive = [](DamagedFileTest& t) {
        t.Click("SBar", "open");
        auto* tree = t.Find<QTreeWidget>("SST");
        Select(tree, NodeOfText(tree, kBase));
        t.Find<QPushButton>("cmdInit")->click();
        QApplication::processEvents();
    };
    row.names = std::string("The configuration \"") + kBase + "\" is damaged";
    row.expect = [seats](DamagedFileTest& t, Damage) {
        EXPECT_NE(State().UserSettings.SimName(), kBase);
        std::string after;
        ASSERT_TRUE(ReadWholeFile(t.dir / (std::string(kBase) + ".cfa"), after).ok());
        EXPECT_TRUE(after == *seats) << "the seat file was written";
    };
    return row;
}

// A user's counting-by-inference tables, USC120.dat: a copy of the shipped ones.
fs::path UserInference(DamagedFileTest& t)
{
    WireEntries();
    fs::copy_file(t.dir / "USC30100.dat", t.dir / "USC120.dat");
    return t.dir / "USC120.dat";
}

constexpr const char* kUnreadable = "USC120.dat (cannot be read)";

// "Attach Inference Tables": the list shows the file by its name marked unreadable; Attach and
// Display Tables refuse it by name.
DamagedFileKind InferenceAttachRow()
{
    auto seen = std::make_shared<Seen>();
    DamagedFileKind row;
    row.id = "InferenceTablesAttach";
    row.kind = "counting-by-inference tables USC<n>.dat, in the attach window";
    row.prepare = UserInference;
    row.drive = [seen](DamagedFileTest& t) {
        OpenWork(t);
        *seen = Seen{};
        seen->setup = State().SimSetup;
        InWindowOf<frmsystems>(
            Button("cmdInf"),
            [](frmsystems& w) {
                QTreeWidgetItem* node = NodeOfKey(w.Tree(), "120");
                ASSERT_NE(node, nullptr);
                EXPECT_EQ(node->text(0).toStdString(), kUnreadable);
                w.SST_NodeClick(node);
                w.cmdDisplay_Click();
                w.cmdAttach_Click();
                EXPECT_TRUE(w.isVisible()); // the dialog stays for another choice
                w.close();
            },
            seen->strays);
    };
    row.names = "USC120.dat";
    row.expect = [seen](DamagedFileTest&, Damage) {
        EXPECT_EQ(seen->strays, 0);
        EXPECT_EQ(State().SimSetup.InferenceStrat(0), seen->setup.InferenceStrat(0));
    };
    return row;
}

// The playing-strategy configurator's Open: the list shows the file by its name marked unreadable,
// and opening it is refused by name.
DamagedFileKind InferenceConfiguratorRow()
{
    auto seen = std::make_shared<Seen>();
    DamagedFileKind row;
    row.id = "InferenceTablesConfigurator";
    row.kind = "counting-by-inference tables USC<n>.dat, in the configurator";
    row.prepare = UserInference;
    row.drive = [seen](DamagedFileTest& t) {
        OpenWork(t);
        *seen = Seen{};
        InWindowOf<frmdefine>(
            Button("cmddefine"),
            [](frmdefine& w) {
                w.DoFlip("open");
                QTreeWidgetItem* node = NodeOfKey(w.Tree(), "-120");
                ASSERT_NE(node, nullptr);
                EXPECT_EQ(node->text(0).toStdString(), kUnreadable);
                Select(w.Tree(), node);
                w.cmdInit_Click();
                w.DoFlip("Exit");
            },
            seen->strays);
    };
    row.names = "USC120.dat";
    row.expect = [seen](DamagedFileTest&, Damage) { EXPECT_EQ(seen->strays, 0); };
    return row;
}

// The custom table window `button` opens, with `file` chosen for its Load: Load, then Cancel;
// `seen` keeps the configuration as the window left it.
template <typename W>
void LoadInTableWindow(DamagedFileTest& t, Seen& seen, const std::string& file, const char* button)
{
    seen = Seen{};
    t.dialogs.openPath = QString::fromStdString((t.dir / file).string());
    InWindowOf<W>(
        Button(button),
        [&seen](W& w) {
            seen.param = State().SimParam; // as the window shows it
            w.template findChild<QPushButton*>(QStringLiteral("SSLoad"))->click();
            w.template findChild<QPushButton*>(QStringLiteral("ssCancel"))->click();
        },
        seen.strays);
}

// Load in the big-player or custom true-count window (`button` opens it) of a custom table file:
// refused by the file's name, and the configuration's table stays as the window found it.
template <typename W>
DamagedFileKind CustomTableRow(const char* id, const char* file, const char* button)
{
    auto seen = std::make_shared<Seen>();
    DamagedFileKind row;
    row.id = id;
    row.kind = std::string("a custom table file *") + fs::path(file).extension().string() + ", loaded in its window";
    row.prepare = [file](DamagedFileTest& t) {
        WireEntries();
        SimParamRecord tables;
        StoreDefaultBigPlayerTable(tables);
        StoreDefaultTrueCountTable(0, tables);
        const bool bigPlayer = fs::path(file).extension() == ".cbp";
        EXPECT_TRUE(WriteCustomTable(t.dir / file, bigPlayer ? BigPlayerTable(tables) : TrueCountTable(tables, 0)).ok());
        return t.dir / file;
    };
    row.drive = [seen, file, button](DamagedFileTest& t) {
        OpenWork(t);
        LoadInTableWindow<W>(t, *seen, file, button);
    };
    row.names = file;
    row.expect = [seen](DamagedFileTest&, Damage) {
        EXPECT_EQ(seen->strays, 0);
        EXPECT_TRUE(State().SimParam == seen->param) << "the table changed";
    };
    return row;
}

// The Vantor window opened as the program started with "/QV" opens it, and closed again;
// `seen` keeps the configuration as the window found it.
void OpenVantorModeWindow(Seen& seen)
{
    seen = Seen{};
    InWindowOf<frmVantor>(
        [] {
            State().VantorMode = -1;
            Entries().frmVantor();
        },
        [&seen](frmVantor& v) {
            seen.param = State().SimParam;
            State().VantorMode = 0; // the program goes on when the window closes
            v.close();
        },
        seen.strays);
}

// ctc.def, read when the Vantor window opens in Vantor mode: refused by name, and the seat's table
// is the window's default, nothing of the file's.
DamagedFileKind VantorCustomTableRow()
{
    auto seen = std::make_shared<Seen>();
    DamagedFileKind row;
    row.id = "VantorCustomTables";
    row.kind = "the Vantor window's custom true-count tables ctc.def";
    row.prepare = [](DamagedFileTest& t) {
        WireEntries();
        CustomTableRecord rec;
        rec.setTableRows(0, 3);
        for (size_t r = 0; r < 3; ++r) {
            rec.setTableDecks(7 * r, 6.0f - static_cast<float>(r));
            rec.setTableValues(7 * r, 3.0f);
        }
        EXPECT_TRUE(WriteCustomTable(t.dir / "ctc.def", rec).ok());
        return t.dir / "ctc.def";
    };
    row.drive = [seen](DamagedFileTest&) { OpenVantorModeWindow(*seen); };
    row.names = "ctc.def";
    row.expect = [seen](DamagedFileTest&, Damage) {
        EXPECT_EQ(seen->strays, 0);
        EXPECT_EQ(seen->param.CustomTCRows(0), 10);
        EXPECT_EQ(seen->param.CustomTCDecks(0), 6.0f);
        EXPECT_EQ(seen->param.CustomTCFactor(0), 12.0f);
    };
    return row;
}

// Start Sim with the user's strategy `number` on seat 1 (`play`: a playing strategy, else a
// betting one): refused by the file's name before any window of the run opens.
DamagedFileKind StrategyRow(const char* id, bool play, int number, const char* copyOf)
{
    auto seen = std::make_shared<Seen>();
    const std::string file = play ? "RUZ" + std::to_string(number) + ".dat" : "sambet" + std::to_string(number) + ".zr";
    DamagedFileKind row;
    row.id = id;
    row.kind = play ? "a playing strategy RUZ<n>.dat, at Start Sim" : "a betting strategy sambet<n>.zr, at Start Sim";
    row.prepare = [file, copyOf](DamagedFileTest& t) {
        WireEntries();
        fs::copy_file(t.dir / copyOf, t.dir / file);
        return t.dir / file;
    };
    row.drive = [seen, play, number](DamagedFileTest& t) {
        OpenWork(t);
        *seen = Seen{};
        if (play) {
            State().SimSetup.setPlayStrat(0, static_cast<int16_t>(number));
            State().SimSetup.setPlayStratName(0, "My Strategy");
        } else {
            State().SimSetup.setBetStrat(0, static_cast<int16_t>(number));
            State().SimSetup.setBetStratName(0, "My Strategy");
        }
        Entries().getcfg();
        t.Click("mnuFile", "save");
        Entries().frmsimout = [seen](bool) { ++seen->statsWindows; };
        t.Click("SBar", "Start Sim");
    };
    row.names = file;
    row.expect = [seen](DamagedFileTest& t, Damage) {
        EXPECT_EQ(seen->statsWindows, 0);
        EXPECT_EQ(State().SimRunning, 0);
        for (const char* written : {"sl1.SZP", "ARC.LOG", "zrsimout.dat"})
            EXPECT_FALSE(fs::exists(t.dir / written)) << written;
    };
    return row;
}

// ---- The field tests ------------------------------------------------------------------------

// The count tables of the configuration `kBase` made full: every seat's custom true-count table
// and the big-player entry table hold 24 rows, so that every row of them is read.
void FillCountTables(DamagedFileTest& t)
{
    SimParamRecord p;
    EXPECT_TRUE(ReadRecord(t.dir / (std::string(kBase) + ".zra"), 1, p).ok());
    for (size_t s = 0; s < 7; ++s) {
        p.setCustomTCRows(s, 24);
        for (size_t r = 0; r < 24; ++r) {
            p.setCustomTCDecks(7 * r + s, 8.0f - 0.25f * static_cast<float>(r));
            p.setCustomTCFactor(7 * r + s, 2.0f);
        }
    }
    p.setBigPlayerRows(24);
    for (size_t r = 0; r < 24; ++r)
        p.setBigPlayerDecks(r, 8.0f - 0.25f * static_cast<float>(r));
    EXPECT_TRUE(WriteRecord(t.dir / (std::string(kBase) + ".zra"), 1, p).ok());
}

// A user's configuration whose count tables are full.
fs::path FullTablesConfiguration(DamagedFileTest& t, const char* ext)
{
    const fs::path file = UserConfiguration(t, ext);
    FillCountTables(t);
    return file;
}

// The configuration the earlier build of the set-up pages wrote at the ends of its boxes (kept in
// fixtures/earlier): a one-deck configuration whose shuffle point lies past its deck, so that its
// burn-card spinner stored -26, split to 10 hands, "Blackjack pays" -500, heat every 2,100,000,000
// hands and a Risk Aversion Ratio typed as 1e39 (stored as infinity). Its count tables made full.
fs::path EarlierBuildConfiguration(DamagedFileTest& t, const char* ext)
{
    const fs::path earlier = fs::path(KELVANE_SOURCE_DIR) / "tests" / "app" / "fixtures" / "earlier";
    for (const char* e : {".zra", ".cfa"})
        fs::copy_file(earlier / (std::string(kEarlierConfig) + e), t.dir / (std::string(kBase) + e));
    FillCountTables(t);
    return t.dir / (std::string(kBase) + ext);
}

// The configuration this build's set-up pages store with every spinner and list at one end
// (`high`: its largest value, else its smallest) and every text box and grid cell holding the
// largest or smallest number it takes, made from the sample through the pages' own store. Its count
// tables made full.
fs::path PagesAtTheirEnds(DamagedFileTest& t, const char* ext, bool high)
{
    UserConfiguration(t, ext);
    SimParamRecord p;
    SimSetupRecord s;
    UserSettingsRecord u;
    EXPECT_TRUE(ReadRecord(t.dir / (std::string(kBase) + ".zra"), 1, p).ok());
    EXPECT_TRUE(ReadRecord(t.dir / (std::string(kBase) + ".cfa"), 1, s).ok());
    u.setSimName(kBase);
    std::vector<std::string> said;
    setup::SetupForm form(setup::SetupContext{&p, &s, &u, t.dir, "Kelvane", [&said](const std::string& m) { said.push_back(m); }});
    form.ConfigOpen = -1;
    form.getcfg();
    setup::SetupModel& m = form.model();
    for (const std::string& key : m.order()) {
        const setup::Control c = m.byKey(key);
        if (c.kind == setup::CtlKind::Spin)
            m.setSpin(c.index, high ? c.max : c.min, c.name);
        else if (c.kind == setup::CtlKind::Combo && !c.items.empty())
            m.setListIndex(c.name, c.index, high ? static_cast<int>(c.items.size()) - 1 : 0);
        else if (c.kind == setup::CtlKind::Text && c.name != "Text3")
            m.setText(c.name, c.index, high ? "99999999999999" : c.name == "Text5" ? "-3e38" : "-99999999999999");
    }
    for (int col = 0; col < 10; ++col)
        m.setCell("GShoe", 2, col, high ? "32000" : "0");
    for (int col = 1; col <= 5; ++col)
        m.setCell("G10", 1, col, high ? "32767" : "0");
    for (int row = 1; row < m.get("GCD").rows; ++row)
        m.setCell("GCD", row, 2, high ? "99" : "-32768");
    if (high)
        m.setText("Text5", -1, "3e38");
    form.SaveConfig();
    FillCountTables(t);
    return t.dir / (std::string(kBase) + ext);
}

constexpr const char* kFromFields = "From Fields";

// New from the configuration `kBase` with one of its files changed: a field past its range is
// refused by the configuration's name before anything is written; fields at their extremes are
// copied into the new configuration, which opens.
DamagedFileKind ConfigurationFieldsRow(const char* id, const char* ext,
                                       std::function<fs::path(DamagedFileTest&, const char*)> base = FullTablesConfiguration,
                                       const char* from = "")
{
    const bool seats = std::string(ext) == ".cfa";
    DamagedFileKind row;
    row.id = id;
    row.kind = std::string("a configuration's ") + ext + " file" + from + ", as the base of New";
    row.fieldsOnly = true;
    row.fields = seats ? SimSetupFields() : SimParamFields();
    row.recordLength = seats ? SimSetupRecord::kLength : SimParamRecord::kLength;
    row.prepare = [ext, base](DamagedFileTest& t) {
        WireEntries();
        return base(t, ext);
    };
    row.drive = [](DamagedFileTest& t) {
        State().UserSettings.setSoundOff(-1); // many page changes to come: no sound for each
        // After a refusal the New page still shows the base chosen and the name typed: Init again.
        auto* init = t.Find<QPushButton>("cmdInit");
        if (t.w->Dispatcher().ConfigOpen == 0 && init->isVisible() && init->text() == QStringLiteral("Init") &&
            t.Find<QLineEdit>("optname")->text() == QString::fromUtf8(kFromFields)) {
            init->click();
            QApplication::processEvents();
            return;
        }
        NewFrom(t, kBase, kFromFields);
    };
    row.names = std::string("The configuration \"") + kBase + "\" is damaged";
    row.expect = [](DamagedFileTest& t, Damage) {
        for (const char* e : {".zra", ".cfa"})
            EXPECT_FALSE(fs::exists(t.dir / (std::string(kFromFields) + e))) << e;
        EXPECT_NE(State().UserSettings.SimName(), kFromFields);
    };
    row.taken = [ext, seats](DamagedFileTest& t, const FileField& f, double) {
        EXPECT_EQ(State().UserSettings.SimName(), kFromFields);
        EXPECT_EQ(t.w->Dispatcher().ConfigOpen, -1);
        // The new configuration's file holds the field as the base did (the payoff scale's mark
        // is the one field a base's upgrade changes; the seat file takes the new name).
        std::string base, copy;
        ASSERT_TRUE(ReadWholeFile(t.dir / (std::string(kBase) + ext), base).ok());
        ASSERT_TRUE(ReadWholeFile(t.dir / (std::string(kFromFields) + ext), copy).ok());
        const bool changed = (!seats && (f.offset == 6225 || (f.offset >= 3640 && f.offset < 3672))) ||
                             (seats && f.offset == 1008);
        if (!changed) {
            for (size_t i : {size_t{0}, f.count - 1})
                EXPECT_EQ(copy.substr(f.ElementOffset(i), f.ElementWidth()), base.substr(f.ElementOffset(i), f.ElementWidth()))
                    << f.ElementName(i);
        }
    };
    row.reset = [](DamagedFileTest& t) {
        t.w->Dispatcher().ConfigOpen = 0; // nothing open that the next New would save
        for (const char* e : {".zra", ".cfa"})
            fs::remove(t.dir / (std::string(kFromFields) + e));
    };
    return row;
}

// Load in the big-player or custom true-count window of a file whose every row is in use: a
// field past its range is refused as damaged by the file's name and the window's table is not
// touched; fields at their extremes are loaded into the configuration.
template <typename W>
DamagedFileKind CustomTableFieldsRow(const char* id, const char* file, const char* button)
{
    const bool bigPlayer = fs::path(file).extension() == ".cbp";
    auto seen = std::make_shared<Seen>();
    DamagedFileKind row;
    row.id = id;
    row.kind = std::string("a custom table file *") + fs::path(file).extension().string() + ", loaded in its window";
    row.fieldsOnly = true;
    row.fields = CustomTableFields(bigPlayer);
    row.recordLength = CustomTableRecord::kLength;
    row.prepare = [file, bigPlayer](DamagedFileTest& t) {
        WireEntries();
        CustomTableRecord rec;
        for (size_t r = 0; r < 24; ++r)
            for (size_t s = 0; s < (bigPlayer ? 1u : 7u); ++s) {
                rec.setTableDecks(7 * r + s, 8.0f - 0.25f * static_cast<float>(r));
                rec.setTableValues(7 * r + s, bigPlayer ? 3.0f : 2.5f);
            }
        for (size_t s = 0; s < (bigPlayer ? 1u : 7u); ++s)
            rec.setTableRows(s, 24);
        if (bigPlayer)
            for (size_t r = 0; r < 24; ++r)
                rec.setTableCount2(r, 2.0f);
        EXPECT_TRUE(WriteCustomTable(t.dir / file, rec).ok());
        return t.dir / file;
    };
    row.drive = [seen, file, button](DamagedFileTest& t) {
        State().UserSettings.setSoundOff(-1);
        if (State().UserSettings.SimName() != "Work")
            OpenWork(t);
        LoadInTableWindow<W>(t, *seen, file, button);
    };
    row.names = std::string(file) + " is damaged";
    row.expect = [seen](DamagedFileTest&, Damage) {
        EXPECT_EQ(seen->strays, 0);
        EXPECT_TRUE(State().SimParam == seen->param) << "the table changed";
    };
    row.taken = [seen, file, bigPlayer](DamagedFileTest& t, const FileField& f, double v) {
        EXPECT_EQ(seen->strays, 0);
        CustomTableRecord rec;
        ASSERT_TRUE(ReadCustomTable(t.dir / file, rec).ok());
        const SimParamRecord& p = State().SimParam;
        // A file without rows has no table to load, and says so.
        if (f.offset == 1358 && v == 0) {
            EXPECT_NE(t.Said().find(bigPlayer ? "holds no big-player table" : "holds no custom true-count table"),
                      std::string::npos)
                << t.Said();
            return;
        }
        if (bigPlayer) {
            EXPECT_EQ(p.BigPlayerRows(), rec.TableRows(0));
            EXPECT_EQ(p.BigPlayerCol4(23), static_cast<int16_t>(rec.TableCount2(23)));
            return;
        }
        EXPECT_EQ(p.CustomTCRows(0), rec.TableRows(0));
        EXPECT_EQ(p.CustomTCMode(0), rec.TableMode(0));
        EXPECT_EQ(p.CustomTCDecks(7 * 23), rec.TableDecks(7 * 23));
    };
    return row;
}

// ctc.def, read when the Vantor window opens in Vantor mode: a field past its range is refused
// by name and the window starts from its default table; fields at their extremes give the window
// the file's first table.
DamagedFileKind VantorCustomTableFieldsRow()
{
    auto seen = std::make_shared<Seen>();
    DamagedFileKind row = CustomTableFieldsRow<frmCustTC>("VantorCustomTableFields", "ctc.def", "cmdCustTC");
    row.id = "VantorCustomTableFields";
    row.kind = "the Vantor window's custom true-count tables ctc.def";
    row.drive = [seen](DamagedFileTest&) { OpenVantorModeWindow(*seen); };
    row.expect = [seen](DamagedFileTest&, Damage) {
        EXPECT_EQ(seen->strays, 0);
        EXPECT_EQ(seen->param.CustomTCRows(0), 10); // the window's default
        EXPECT_EQ(seen->param.CustomTCFactor(0), 12.0f);
    };
    row.taken = [seen](DamagedFileTest& t, const FileField& f, double v) {
        EXPECT_EQ(seen->strays, 0);
        CustomTableRecord rec;
        ASSERT_TRUE(ReadCustomTable(t.dir / "ctc.def", rec).ok());
        // A seat without rows in the file starts from the default table.
        const int16_t rows = rec.TableRows(0) > 0 ? rec.TableRows(0) : 10;
        EXPECT_EQ(seen->param.CustomTCRows(0), rows) << f.name << " = " << v;
    };
    return row;
}

// The batch window's "open": a batch file whose unused first entry holds a character is refused
// by name and lists nothing; one whose entries are sound is listed.
DamagedFileKind BatchFieldsRow()
{
    auto listed = std::make_shared<int>(0);
    DamagedFileKind row;
    row.id = "BatchFileFields";
    row.kind = "a batch file *.btc, opened in the batch window";
    row.fieldsOnly = true;
    row.fields = BatchListFields();
    row.recordLength = BatchList::kLength;
    row.prepare = [](DamagedFileTest& t) {
        WireEntries();
        BatchList list;
        list.setEntry(1, kSampleConfigName);
        list.setEntry(200, kSampleConfigName);
        EXPECT_TRUE(WriteBatchList(t.dir / "fields.btc", list).ok());
        return t.dir / "fields.btc";
    };
    row.drive = [listed](DamagedFileTest& t) {
        *listed = -1;
        t.dialogs.openPath = QString::fromStdString((t.dir / "fields.btc").string());
        QTimer::singleShot(0, [listed] {
            QWidget* batch = QApplication::activeModalWidget();
            ASSERT_NE(batch, nullptr);
            auto tool = [batch](const char* name) {
                batch->findChild<QToolBar*>(QStringLiteral("HBar"))->findChild<QAction*>(QString::fromUtf8(name))->trigger();
            };
            tool("open");
            *listed = batch->findChild<QListWidget*>(QStringLiteral("List2"))->count();
            tool("Exit");
        });
        t.Click("mnuTools", "Batch");
    };
    row.names = "The batch file fields.btc is damaged";
    row.expect = [listed](DamagedFileTest&, Damage) { EXPECT_EQ(*listed, 0); };
    row.taken = [listed](DamagedFileTest&, const FileField&, double) { EXPECT_EQ(*listed, 2); };
    return row;
}

// ---- Points of the configuration's files, through the windows' own commands ------------------

std::string ConfigPointsSaid(const FakeDialogs& d)
{
    std::string said;
    for (const std::string& m : d.messages)
        said += m + "\n";
    return said + State().LastMessage;
}

class ConfigPointsTest : public StartWindowFixture {
protected:
    ConfigPointsTest() : StartWindowFixture("app_files_tests", "kelvane-config-") {}

    void NewConfiguration(const char* name)
    {
        Click("SBar", "new");
        auto* tree = Find<QTreeWidget>("SST");
        Select(tree, NodeOfText(tree, kSampleConfigName));
        Find<QLineEdit>("optname")->setText(QString::fromUtf8(name));
        Find<QPushButton>("cmdInit")->click();
        QApplication::processEvents();
        ASSERT_EQ(State().UserSettings.SimName(), name);
    }
    void OpenConfiguration(const char* name)
    {
        Click("SBar", "open");
        auto* tree = Find<QTreeWidget>("SST");
        Select(tree, NodeOfText(tree, name));
        Find<QPushButton>("cmdInit")->click();
        QApplication::processEvents();
    }
    // The sample's two files copied by hand under `name`.
    void CopyOfTheSample(const std::string& name)
    {
        for (const char* e : {".zra", ".cfa"})
            fs::copy_file(dir / (std::string(kSampleConfigName) + e), dir / (name + e), fs::copy_options::overwrite_existing);
    }
};

// "Blackjack pays" below 0 and "Split to how many hands" past the eight hands the engines play are
// taken as they are typed and saved; read from a file, any such value opens without a word and
// shows on the pages as the file holds it.
TEST_F(ConfigPointsTest, ANegativeBlackjackPayoffAndSplitsPastEightAreTakenAsTyped)
{
    WireEntries();
    Start();
    NewConfiguration("Typed");

    auto* split = Find<QSpinBox>("sp(2)");
    ASSERT_NE(split, nullptr);
    dialogs.messages.clear();
    split->setFocus();
    split->selectAll();
    QTest::keyClicks(split, QStringLiteral("99"));
    QTest::keyClick(split, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(split->value(), 99);

    auto* amount = Find<QLineEdit>("BonusP(15)");
    ASSERT_NE(amount, nullptr);
    amount->selectAll();
    QTest::keyClicks(amount, QStringLiteral("-500"));
    Click("mnuFile", "save");
    EXPECT_TRUE(dialogs.messages.empty()) << ConfigPointsSaid(dialogs);
    EXPECT_EQ(amount->text().toStdString(), "-500");
    SimParamRecord saved;
    ASSERT_TRUE(ReadRecord(dir / "Typed.zra", 1, saved).ok());
    EXPECT_EQ(saved.BonusPay(15), -500);
    EXPECT_EQ(saved.SplitHands(), 99);

    // Read from a file, each is taken at the ends of what the field holds.
    for (auto [pays, hands] : {std::pair<int16_t, int16_t>{-32768, 32767}, {-1, 9}, {32767, 0}}) {
        SCOPED_TRACE(std::to_string(pays) + ", " + std::to_string(hands));
        SimParamRecord p = saved;
        p.setBonusPay(15, pays);
        p.setSplitHands(hands);
        ASSERT_TRUE(WriteRecord(dir / "Typed.zra", 1, p).ok());
        w->Dispatcher().ConfigOpen = 0;
        dialogs.messages.clear();
        OpenConfiguration("Typed");
        EXPECT_TRUE(dialogs.messages.empty()) << ConfigPointsSaid(dialogs);
        EXPECT_EQ(State().SimParam.BonusPay(15), pays);
        EXPECT_EQ(amount->text().toStdString(), std::to_string(pays));
        EXPECT_EQ(split->value(), hands);
    }
}

// Texts of a configuration with a word processor's control characters (vertical tab, page break)
// are taken: the configuration opens, and its title, strategy names and the name of the strategy
// to create show with blanks in their place, as the boxes then store them.
TEST_F(ConfigPointsTest, TextsWithControlCharactersAreTakenAndShownCleaned)
{
    WireEntries();
    CopyOfTheSample("Texts");
    SimSetupRecord setup;
    ASSERT_TRUE(ReadRecord(dir / "Texts.cfa", 1, setup).ok());
    setup.setTitle("Walk\x0Btitle");
    setup.setPlayStratName(0, "Basic\x0C" "Strategy");
    ASSERT_TRUE(WriteRecord(dir / "Texts.cfa", 1, setup).ok());
    SimParamRecord param;
    ASSERT_TRUE(ReadRecord(dir / "Texts.zra", 1, param).ok());
    param.setHeatStratName(0, "Heat\x0Bone");
    param.setHoleCardStratName(1, "Low\x0C" "cards");
    param.setIndexStrategyName("Made\x0B" "by\x0C" "gen");
    ASSERT_TRUE(WriteRecord(dir / "Texts.zra", 1, param).ok());

    Start();
    OpenConfiguration("Texts");
    EXPECT_EQ(ConfigPointsSaid(dialogs).find("damaged"), std::string::npos) << ConfigPointsSaid(dialogs);
    ASSERT_EQ(State().UserSettings.SimName(), "Texts");
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral("Texts Walk title"))) << w->windowTitle().toStdString();
    EXPECT_EQ(Find<QLineEdit>("Text3")->text().toStdString(), "Made by gen");
    EXPECT_EQ(Find<QLabel>("SSPanel10(0)")->text().trimmed().toStdString(), "Heat one");
    EXPECT_EQ(Find<QLabel>("pnlHC(1)")->text().trimmed().toStdString(), "Low cards");
    Click("SBar", "Playing");
    EXPECT_EQ(Find<QLabel>("pnlbased")->text().trimmed().toStdString(), "Basic Strategy");
    // What the boxes store is the text shown.
    Click("mnuFile", "save");
    ASSERT_TRUE(ReadRecord(dir / "Texts.cfa", 1, setup).ok());
    EXPECT_EQ(TrimField(setup.PlayStratName(0)), "Basic Strategy");
    ASSERT_TRUE(ReadRecord(dir / "Texts.zra", 1, param).ok());
    EXPECT_EQ(TrimField(param.IndexStrategyName()), "Made by gen");
}

// A configuration's pair of files copied by hand under another name is that configuration: it is
// opened, shown, run and catalogued under its files' name, not the name its seat file carries.
TEST_F(ConfigPointsTest, APairCopiedByHandRunsAndIsCataloguedUnderItsFilesName)
{
    WireEntries();
    CopyOfTheSample("Copied Pair");
    Start();
    OpenConfiguration("Copied Pair");
    ASSERT_EQ(State().UserSettings.SimName(), "Copied Pair");
    EXPECT_EQ(State().SimSetup.ConfigName(), "Copied Pair");
    EXPECT_TRUE(w->windowTitle().contains(QStringLiteral(": Copied Pair"))) << w->windowTitle().toStdString();
    EXPECT_FALSE(w->windowTitle().contains(QString::fromUtf8(kSampleConfigName))) << w->windowTitle().toStdString();

    // Open Previous (the settings name it) reads it the same way.
    State().SimSetup.setConfigName("something else");
    w->Dispatcher().ConfigOpen = 0;
    Click("mnuFile", "Open Previous");
    EXPECT_EQ(State().SimSetup.ConfigName(), "Copied Pair");

    auto* rounds = Find<QLineEdit>("Text2");
    rounds->selectAll();
    QTest::keyClicks(rounds, QStringLiteral("1"));
    Click("SBar", "Start Sim");
    ASSERT_TRUE(QTest::qWaitFor([] { return State().SimRunning == 0; }, 600'000));
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* stats = qobject_cast<frmsimout*>(top); stats && stats->isVisible())
            stats->close();
    QApplication::processEvents();
    ArchiveLogRecord entry;
    ASSERT_TRUE(ReadRecord(dir / kArchiveLogFileName, 1, entry).ok());
    EXPECT_EQ(TrimField(entry.Title()), "Copied Pair");
}

// The Team Play refusal of Start Sim is the program's message window over the start window: its
// owner is the program window and it stands inside it, not at the screen's corner.
TEST_F(ConfigPointsTest, TheTeamPlayRefusalOpensOverTheProgramWindow)
{
    WireEntries();
    Start();
    NewConfiguration("Team Walk");
    setup::SetupForm* form = StartWindowSetupForm();
    ASSERT_NE(form, nullptr);
    form->model().setEnabled("optTeam", -1, true);
    form->model().setChecked("optTeam", true);
    form->model().setCell("G10", 1, 5, "30"); // 110 %
    w->move(150, 120);
    QApplication::processEvents();
    AppDialogService real;
    SetDialogService(&real);
    QRect shown;
    QWidget* owner = nullptr;
    QString text;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* m = qobject_cast<Message*>(QApplication::activeModalWidget())) {
            shown = m->frameGeometry();
            owner = m->parentWidget();
            text = m->SSPanel1->text();
            m->accept();
        }
    });
    watch.start(10);
    Click("SBar", "Start Sim");
    watch.stop();
    SetDialogService(&dialogs);
    EXPECT_EQ(text.toStdString(), "When using Team Play, the Number of Rounds to entry must total 100%");
    EXPECT_EQ(owner, w.get());
    EXPECT_TRUE(w->frameGeometry().contains(shown.center())) << shown.x() << "," << shown.y();
    EXPECT_NE(shown.topLeft(), QPoint(0, 0));
}

// Load in the custom tables' windows takes a table as stored. A table of the other kind saved by
// the program and renamed loads as the window reads it: a big-player table as .ctc gives its Set
// Decks and its Count 1 values as Multipliers, true-count tables (Divide) as .cbp give the first
// seat's Set Decks and its factors, rounded, as Count 1. A calculation type other than Multiply and
// Divide is kept as stored and shown as Multiply, the way the engines take it. Cancel keeps what
// Load stored, and the configuration saved with it opens again.
TEST_F(ConfigPointsTest, CustomTablesOfAnotherKindOrCalculationTypeAreLoaded)
{
    WireEntries();
    SimParamRecord tables;
    StoreDefaultBigPlayerTable(tables);
    StoreDefaultTrueCountTable(0, tables);
    CustomTableRecord seven = TrueCountTable(tables, 0);
    seven.setTableMode(0, 7);
    ASSERT_TRUE(WriteCustomTable(dir / "seven.ctc", seven).ok());
    ASSERT_TRUE(WriteCustomTable(dir / "team.ctc", BigPlayerTable(tables)).ok());
    ASSERT_TRUE(WriteCustomTable(dir / "count.cbp", TrueCountTable(tables, 0)).ok());
    Start();
    NewConfiguration("Tables");

    struct Shown {
        bool multiply = false;
        QString heading;
        int rows = 0;
    };
    const struct {
        const char* file;
        bool bigPlayerWindow;
        std::function<void(const SimParamRecord&, const Shown&)> check;
    } cases[] = {
        {"team.ctc", false,
         [&tables](const SimParamRecord& p, const Shown& shown) {
             EXPECT_EQ(p.CustomTCRows(0), 6);
             EXPECT_EQ(p.CustomTCMode(0), 0);
             for (size_t r = 0; r < 6; ++r) {
                 EXPECT_EQ(p.CustomTCDecks(7 * r), tables.BigPlayerDecks(r)) << r;
                 EXPECT_EQ(p.CustomTCFactor(7 * r), static_cast<float>(tables.BigPlayerCol3(r))) << r;
             }
             EXPECT_TRUE(shown.multiply);
             EXPECT_EQ(shown.heading, QStringLiteral("Multiplier"));
             EXPECT_EQ(shown.rows, 6);
         }},
        {"count.cbp", true,
         [&tables](const SimParamRecord& p, const Shown& shown) {
             EXPECT_EQ(p.BigPlayerRows(), 10);
             for (size_t r = 0; r < 10; ++r) {
                 EXPECT_EQ(p.BigPlayerDecks(r), tables.CustomTCDecks(7 * r)) << r;
                 EXPECT_EQ(p.BigPlayerCol3(r), static_cast<int16_t>(RoundHalfEven(tables.CustomTCFactor(7 * r)))) << r;
                 EXPECT_EQ(p.BigPlayerCol4(r), 0) << r;
             }
             EXPECT_EQ(shown.rows, 10);
         }},
        {"seven.ctc", false,
         [](const SimParamRecord& p, const Shown& shown) {
             EXPECT_EQ(p.CustomTCMode(0), 7);
             EXPECT_EQ(p.CustomTCRows(0), 10);
             EXPECT_EQ(p.CustomTCFactor(0), 12.0f);
             EXPECT_TRUE(shown.multiply);
             EXPECT_EQ(shown.heading, QStringLiteral("Multiplier"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        dialogs.messages.clear();
        dialogs.openPath = QString::fromStdString((dir / c.file).string());
        Shown shown;
        int strays = 0;
        auto load = [&shown](QDialog& w) {
            w.findChild<QPushButton*>(QStringLiteral("SSLoad"))->click();
            if (auto* multiply = w.findChild<QRadioButton*>(QStringLiteral("opttde(0)")))
                shown.multiply = multiply->isChecked();
            auto* grid = w.findChild<QTableWidget*>(QStringLiteral("G10"));
            if (grid && grid->item(0, 3))
                shown.heading = grid->item(0, 3)->text();
            shown.rows = grid ? grid->rowCount() - 1 : 0;
            w.findChild<QPushButton*>(QStringLiteral("ssCancel"))->click();
        };
        if (c.bigPlayerWindow)
            InWindowOf<frmCustBP>(Button("SSCommand5"), [&](frmCustBP& w) { load(w); }, strays);
        else
            InWindowOf<frmCustTC>(Button("cmdCustTC"), [&](frmCustTC& w) { load(w); }, strays);
        // Nothing but the reminder the count page gives after the window while "Custom TC On" is clear.
        for (const std::string& m : dialogs.messages)
            EXPECT_EQ(m, "Set the Custom TC Calc On option on to use your Custom TC Calculation Table.");
        c.check(State().SimParam, shown);
        EXPECT_EQ(strays, 0);
    }

    // Saved with the seventh calculation type, the configuration opens again and keeps it.
    dialogs.messages.clear();
    Click("mnuFile", "save");
    w->Dispatcher().ConfigOpen = 0;
    State().SimParam.setCustomTCMode(0, 0);
    OpenConfiguration("Tables");
    EXPECT_EQ(ConfigPointsSaid(dialogs).find("damaged"), std::string::npos) << ConfigPointsSaid(dialogs);
    EXPECT_EQ(State().UserSettings.SimName(), "Tables");
    EXPECT_EQ(State().SimParam.CustomTCMode(0), 7);
    EXPECT_EQ(State().SimParam.BigPlayerRows(), 10);
}

} // namespace setuprows

std::vector<DamagedFileKind> SetupFileKinds()
{
    using namespace setuprows;
    return {
        ConfigurationRow("ConfigurationMainFile", ".zra"),
        ConfigurationRow("ConfigurationSeatFile", ".cfa"),
        OpenedConfigurationRow(),
        InferenceAttachRow(),
        InferenceConfiguratorRow(),
        CustomTableRow<frmCustBP>("BigPlayerTable", "team.cbp", "SSCommand5"),
        CustomTableRow<frmCustTC>("CustomTrueCountTable", "count.ctc", "cmdCustTC"),
        VantorCustomTableRow(),
        StrategyRow("PlayingStrategy", true, 150, "RUZ31.dat"),
        StrategyRow("BettingStrategy", false, 12, "sambet30000.zr"),
        ConfigurationFieldsRow("ConfigurationMainFileFields", ".zra"),
        ConfigurationFieldsRow("ConfigurationSeatFileFields", ".cfa"),
        // The walk started from files the program wrote at the ends of what its boxes take.
        ConfigurationFieldsRow("EarlierBuildMainFileFields", ".zra", EarlierBuildConfiguration, " the earlier build wrote"),
        ConfigurationFieldsRow("EarlierBuildSeatFileFields", ".cfa", EarlierBuildConfiguration, " the earlier build wrote"),
        ConfigurationFieldsRow("HighEndsMainFileFields", ".zra",
                               [](DamagedFileTest& t, const char* ext) { return PagesAtTheirEnds(t, ext, true); },
                               " the set-up pages wrote at the high ends of their boxes"),
        ConfigurationFieldsRow("LowEndsMainFileFields", ".zra",
                               [](DamagedFileTest& t, const char* ext) { return PagesAtTheirEnds(t, ext, false); },
                               " the set-up pages wrote at the low ends of their boxes"),
        CustomTableFieldsRow<frmCustBP>("BigPlayerTableFields", "fields.cbp", "SSCommand5"),
        CustomTableFieldsRow<frmCustTC>("CustomTrueCountTableFields", "fields.ctc", "cmdCustTC"),
        VantorCustomTableFieldsRow(),
        BatchFieldsRow(),
    };
}

} // namespace kel::apptest
