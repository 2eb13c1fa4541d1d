// Rows of the damaged-files table: see damagedfiles.h. The files a configuration's set-up reads:
// the configuration's two files (as New's base), counting-by-inference tables (the attach window and
// the configurator), the custom table files of the big-player and true-count windows, the Vantor
// window's ctc.def, and the playing and betting strategies a run reads.
#include "damagedfiles.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <memory>

#include "app/wiring.h"
#include "base/recordfile.h"
#include "configlib/configlibrary.h"
#include "records/customtable.h"
#include "records/simparam.h"
#include "setup/frmcusttables.h"
#include "setup/setupform.h"
#include "state/entries.h"
#include "state/programstate.h"
#include "strategy/play/frmdefine.h"
#include "strategy/play/frmsystems.h"
#include "vantor/window/frmvantor.h"

namespace kel::apptest {

namespace setuprows {

namespace fs = std::filesystem;

constexpr const char* kBase = "Base Config";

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
        *seen = Seen{};
        t.dialogs.openPath = QString::fromStdString((t.dir / file).string());
        InWindowOf<W>(
            Button(button),
            [seen](W& w) {
                seen->param = State().SimParam; // as the window shows it
                w.template findChild<QPushButton*>(QStringLiteral("SSLoad"))->click();
                w.template findChild<QPushButton*>(QStringLiteral("ssCancel"))->click();
            },
            seen->strays);
    };
    row.names = file;
    row.expect = [seen](DamagedFileTest&, Damage) {
        EXPECT_EQ(seen->strays, 0);
        EXPECT_TRUE(State().SimParam == seen->param) << "the table changed";
    };
    return row;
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
    row.drive = [seen](DamagedFileTest&) {
        *seen = Seen{};
        InWindowOf<frmVantor>(
            [] {
                State().VantorMode = -1; // as the program started with "/QV" opens it
                Entries().frmVantor();
            },
            [seen](frmVantor& v) {
                seen->param = State().SimParam;
                State().VantorMode = 0; // the program goes on when the window closes
                v.close();
            },
            seen->strays);
    };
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
    };
}

} // namespace kel::apptest
