// Rows of the damaged-files table: see damagedfiles.h. The field tables of playing strategies
// RUZ<n>.dat (both records), betting strategies sambet<n>.zr and counting-by-inference tables
// USC<n>.dat, each walked through the window that lists and opens or attaches the file; and the
// tests of a strategy refused where it is listed, attached and played, and of names holding
// control characters.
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
#include "configlib/frmrename.h"
#include "records/betstrategy.h"
#include "records/strategyfile.h"
#include "setup/setupform.h"
#include "state/entries.h"
#include "state/programstate.h"
#include "strategy/bet/frmsimbet.h"
#include "strategy/play/frmdefine.h"
#include "strategy/play/frmsystems.h"

namespace kel::apptest {

namespace strategyrows {

namespace fs = std::filesystem;

constexpr int16_t kPlaying = 150, kExtraColumns = 151, kBetting = 120, kInference = 120;

QTreeWidgetItem* NodeOfKey(QTreeWidget* tree, const std::string& key)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString().toStdString() == key)
            return *it;
    return nullptr;
}

void Select(QTreeWidget* tree, QTreeWidgetItem* item)
{
    tree->clearSelection();
    tree->setCurrentItem(item);
    item->setSelected(true);
}

// Runs `open`, then `act` on the modal window of type W it shows. A window of type W still open
// afterwards is closed and counted in `strays`, and so is any further modal window that opens
// over it (the counting-by-inference window, a table window).
template <typename W>
void InWindow(const std::function<void()>& open, const std::function<void(W&)>& act, int& strays)
{
    bool seen = false;
    QTimer watch, strayWatch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget()); w && !seen) {
            seen = true;
            watch.stop();
            act(*w);
            if (w->isVisible()) {
                ++strays;
                w->close();
            }
        }
    });
    // A further window is closed once it has stood for a few ticks, so a window the act itself
    // answers (WhenShown) is left to it.
    QWidget* standing = nullptr;
    int ticks = 0;
    QObject::connect(&strayWatch, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!seen || !modal || qobject_cast<W*>(modal)) {
            standing = nullptr;
            return;
        }
        ticks = modal == standing ? ticks + 1 : 1;
        standing = modal;
        if (ticks >= 3) {
            ++strays;
            standing = nullptr;
            modal->close();
        }
    });
    watch.start(0);
    strayWatch.start(5);
    open();
    QApplication::processEvents();
    EXPECT_TRUE(seen);
}

// A configuration of the user's own, open on the set-up page (made once per program).
void OpenWork(DamagedFileTest& t)
{
    if (State().UserSettings.SimName() == "Work")
        return;
    t.Click("SBar", "new");
    auto* tree = t.Find<QTreeWidget>("SST");
    const auto found = tree->findItems(QString::fromUtf8(kSampleConfigName), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(found.isEmpty());
    Select(tree, found.front());
    t.Find<QLineEdit>("optname")->setText(QStringLiteral("Work"));
    t.Find<QPushButton>("cmdInit")->click();
    QApplication::processEvents();
    ASSERT_EQ(State().UserSettings.SimName(), "Work");
}

std::function<void()> Button(const char* button)
{
    return [button] { StartWindowSetupForm()->model().raise(button, -1); };
}

// What a row's command showed: the list entry of the file, the window's caption once it opened
// the strategy, and the windows left open.
struct Seen {
    std::string node, caption;
    bool opened = false;
    int strays = 0;
};

std::string Text(QTreeWidgetItem* item) { return item ? item->text(0).toStdString() : std::string("(not listed)"); }

// A user playing strategy: the shipped "Complete High-Low" as RUZ<n>.dat, with a second record
// of zeros behind it, so that the flag that makes the second record read can be set alone. With
// `extraColumns` the flag is set.
fs::path UserPlayingStrategy(DamagedFileTest& t, int16_t n, bool extraColumns)
{
    WireEntries();
    StrategyRecord rec;
    EXPECT_TRUE(ReadRecord(t.dir / "RUZ31.dat", 1, rec).ok());
    rec.setHasRecord2(extraColumns ? -1 : 0);
    std::string bytes(rec.raw().begin(), rec.raw().end());
    bytes += std::string(StrategyRecord::kLength, '\0');
    const fs::path file = t.dir / ("RUZ" + std::to_string(n) + ".dat");
    EXPECT_TRUE(WriteFileAtomic(file, bytes).ok());
    return file;
}

// The playing-strategy configurator, as the start window's Tools menu opens it: Open lists the
// user strategies and opens strategy n, then Exit.
void OpenInConfigurator(DamagedFileTest& t, int16_t n, Seen& seen)
{
    seen = Seen{};
    InWindow<frmdefine>(
        [&t] { t.Click("mnuTools", "Define Playing Strategy"); },
        [&seen, n](frmdefine& w) {
            w.DoFlip("open");
            QTreeWidgetItem* node = NodeOfKey(w.Tree(), std::to_string(n));
            seen.node = Text(node);
            if (!node)
                return;
            Select(w.Tree(), node);
            w.cmdInit_Click();
            seen.opened = w.StrategyOpen();
            seen.caption = w.windowTitle().toStdString();
            w.DoFlip("Exit");
        },
        seen.strays);
}

DamagedFileKind PlayingStrategyRow(bool extraColumns)
{
    auto seen = std::make_shared<Seen>();
    const int16_t n = extraColumns ? kExtraColumns : kPlaying;
    const std::string file = "RUZ" + std::to_string(n) + ".dat";
    DamagedFileKind row;
    row.id = extraColumns ? "PlayingStrategyExtraColumnsFields" : "PlayingStrategyFields";
    row.kind = extraColumns ? "a playing strategy's second record (the columns 11 to 23), in the configurator"
                            : "a playing strategy RUZ<n>.dat, in the configurator";
    row.fieldsOnly = true;
    row.prepare = [n, extraColumns](DamagedFileTest& t) { return UserPlayingStrategy(t, n, extraColumns); };
    row.drive = [seen, n](DamagedFileTest& t) { OpenInConfigurator(t, n, *seen); };
    row.names = file;
    row.expect = [seen, file](DamagedFileTest&, Damage) {
        EXPECT_EQ(seen->node, file + " (cannot be read)");
        EXPECT_FALSE(seen->opened);
        EXPECT_EQ(seen->strays, 0);
    };
    row.taken = [seen](DamagedFileTest&, const FileField&, double) {
        EXPECT_EQ(seen->node, "Complete High-Low");
        EXPECT_TRUE(seen->opened);
        EXPECT_NE(seen->caption.find(": Complete High-Low"), std::string::npos) << seen->caption;
        EXPECT_EQ(seen->strays, 0);
    };
    if (extraColumns) {
        row.fields = MultiParamFields();
        row.recordLength = MultiParamRecord::kLength;
        row.readRecord = [](const fs::path& f) {
            std::string bytes;
            EXPECT_TRUE(ReadWholeFile(f, bytes).ok());
            bytes.resize(2 * StrategyRecord::kLength);
            return std::vector<uint8_t>(bytes.begin() + StrategyRecord::kLength, bytes.end());
        };
        row.writeRecord = [](const fs::path& f, const std::vector<uint8_t>& rec) {
            std::string bytes;
            ASSERT_TRUE(ReadWholeFile(f, bytes).ok());
            bytes.resize(2 * StrategyRecord::kLength);
            bytes.replace(StrategyRecord::kLength, rec.size(), reinterpret_cast<const char*>(rec.data()), rec.size());
            ASSERT_TRUE(WriteFileAtomic(f, bytes).ok());
        };
    } else {
        row.fields = StrategyFields();
        row.recordLength = StrategyRecord::kLength;
        // The loader names the settings it acts on in the words of the strategy windows' users.
        row.fieldWords = [](const FileField& f, size_t i) -> std::vector<std::string> {
            static const char* const kSetFlags[4] = {"the double-after-split table-set flag", "the multiple-deck table-set flag",
                                                     "the soft-17 table-set flag", "the no-hole-card table-set flag"};
            if (f.name == "the table-set flag")
                return {kSetFlags[i]};
            if (f.name == "the number of composition-dependent indexes")
                return {"the number of composition-dependent entries of kind " + std::to_string(i + 1)};
            return {};
        };
    }
    return row;
}

// The attach window opened by a set-up page button ("cmdsys", "Attach a Strategy": the user
// playing strategies; "cmdInf", "Attach Inference Tables": counting-by-inference tables): it lists
// file n and attaches it to the seat.
void AttachFrom(const char* button, DamagedFileTest& t, int16_t n, Seen& seen)
{
    OpenWork(t);
    seen = Seen{};
    InWindow<frmsystems>(
        Button(button),
        [&seen, n](frmsystems& w) {
            QTreeWidgetItem* node = NodeOfKey(w.Tree(), std::to_string(n));
            seen.node = Text(node);
            if (!node)
                return;
            w.SST_NodeClick(node);
            w.cmdAttach_Click();
            seen.opened = !w.isVisible();
            if (w.isVisible())
                w.close(); // refused: the dialog stays for another choice
        },
        seen.strays);
}

void AttachInference(DamagedFileTest& t, int16_t n, Seen& seen) { AttachFrom("cmdInf", t, n, seen); }

DamagedFileKind InferenceRow()
{
    auto seen = std::make_shared<Seen>();
    DamagedFileKind row;
    row.id = "InferenceTablesFields";
    row.kind = "counting-by-inference tables USC<n>.dat, in the attach window";
    row.fieldsOnly = true;
    row.prepare = [](DamagedFileTest& t) {
        WireEntries();
        fs::copy_file(t.dir / "USC30100.dat", t.dir / "USC120.dat");
        return t.dir / "USC120.dat";
    };
    row.drive = [seen](DamagedFileTest& t) { AttachInference(t, kInference, *seen); };
    row.names = "USC120.dat";
    row.expect = [seen](DamagedFileTest&, Damage) {
        EXPECT_EQ(seen->node, "USC120.dat (cannot be read)");
        EXPECT_FALSE(seen->opened);
        EXPECT_EQ(State().SimSetup.InferenceStrat(0), 0);
    };
    row.taken = [seen](DamagedFileTest& t, const FileField&, double) {
        InferenceRecord shipped;
        ASSERT_TRUE(ReadRecord(t.dir / "USC30100.dat", 1, shipped).ok());
        EXPECT_EQ(seen->node, shipped.InferenceName());
        EXPECT_TRUE(seen->opened);
        EXPECT_EQ(State().SimSetup.InferenceStrat(0), kInference);
        State().SimSetup.setInferenceStrat(0, 0); // the next field starts from a seat without it
    };
    row.fields = InferenceFields();
    row.recordLength = InferenceRecord::kLength;
    return row;
}

// A user betting strategy: the shipped "1-6 Spread" as sambet<n>.zr, its first component slot
// naming a strategy, so that the multi-betting flag can be set alone.
fs::path UserBettingStrategy(DamagedFileTest& t, int n)
{
    WireEntries();
    BetStrategyRecord rec;
    EXPECT_TRUE(ReadRecord(t.dir / "sambet30000.zr", 1, rec).ok());
    rec.setComponentNo(0, 30000);
    const fs::path file = t.dir / ("sambet" + std::to_string(n) + ".zr");
    EXPECT_TRUE(WriteRecord(file, 1, rec).ok());
    return file;
}

// The betting-strategy window from the set-up page's "Attach a Strategy": it lists the file and
// attaches it to the seat ("Attach Existing Strategy").
void AttachBetting(DamagedFileTest& t, int n, Seen& seen)
{
    OpenWork(t);
    seen = Seen{};
    InWindow<FRMSIMBET>(
        Button("SSAttBet"),
        [&seen, n](FRMSIMBET& w) {
            auto* tree = w.findChild<QTreeWidget*>(QStringLiteral("SST"));
            QTreeWidgetItem* node = tree ? NodeOfKey(tree, std::to_string(n)) : nullptr;
            seen.node = Text(node);
            if (!node)
                return;
            Select(tree, node);
            w.findChild<QPushButton*>(QStringLiteral("cmdAttach"))->click();
            QApplication::processEvents();
            seen.opened = !w.isVisible();
            if (w.isVisible())
                w.findChild<QPushButton*>(QStringLiteral("cmdExit2"))->click(); // refused: Cancel
        },
        seen.strays);
}

DamagedFileKind BettingRow()
{
    auto seen = std::make_shared<Seen>();
    DamagedFileKind row;
    row.id = "BettingStrategyFields";
    row.kind = "a betting strategy sambet<n>.zr, in the betting window's attach";
    row.fieldsOnly = true;
    row.prepare = [](DamagedFileTest& t) { return UserBettingStrategy(t, kBetting); };
    row.drive = [seen](DamagedFileTest& t) { AttachBetting(t, kBetting, *seen); };
    row.names = "sambet120.zr";
    row.expect = [seen](DamagedFileTest&, Damage) {
        EXPECT_EQ(seen->node, "sambet120.zr (cannot be read)");
        EXPECT_FALSE(seen->opened);
        EXPECT_EQ(seen->strays, 0);
        EXPECT_NE(State().SimSetup.BetStrat(0), kBetting);
    };
    row.taken = [seen](DamagedFileTest&, const FileField&, double) {
        EXPECT_EQ(seen->node, "1-6 Spread");
        EXPECT_TRUE(seen->opened);
        EXPECT_EQ(State().SimSetup.BetStrat(0), kBetting);
        EXPECT_EQ(State().SimSetup.BetStratName(0), "1-6 Spread");
        EXPECT_EQ(seen->strays, 0);
    };
    row.fields = BetStrategyFields();
    row.recordLength = BetStrategyRecord::kLength;
    // The betting check names the tables' cells in the words of the betting window's users.
    row.fieldWords = [](const FileField& f, size_t i) -> std::vector<std::string> {
        if (f.name == "the last-hand table")
            return {"entry " + std::to_string(i + 1) + " of the last-hand table"};
        if (f.name == "the won table" || f.name == "the lost table")
            return {f.name + " holds", "after a bet of " + std::to_string(i / BetStrategyRecord::kColumns + 1) + " units"};
        return {};
    };
    return row;
}

void AttachPlaying(DamagedFileTest& t, int16_t n, Seen& seen) { AttachFrom("cmdsys", t, n, seen); }

// Acts on the next modal window of type W that opens while the caller waits in its own.
template <typename W>
std::unique_ptr<QTimer> WhenShown(std::function<void(W&)> act)
{
    auto timer = std::make_unique<QTimer>();
    QTimer* raw = timer.get();
    QObject::connect(raw, &QTimer::timeout, [raw, act] {
        if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget())) {
            raw->stop();
            act(*w);
        }
    });
    timer->start(0);
    return timer;
}

// The bytes of a stored name, up to the code-0 byte that ends a text written short.
std::string StoredName(const fs::path& file, size_t offset, size_t width)
{
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(file, bytes).ok());
    std::string name = bytes.substr(offset, width);
    return name.substr(0, name.find('\0'));
}

// Whether a text holds the vertical tab or form feed of a pasted name.
bool HoldsControls(const std::string& s) { return s.find_first_of("\x0B\x0C") != std::string::npos; }

} // namespace strategyrows

namespace {

using namespace strategyrows;

class StrategyFilesTest : public DamagedFileTest {};

// A playing strategy whose five counts 30000 tenths (the editor keeps point values within -67 and
// 67) is refused by name in the configurator's list and Open, in the attach window's list and
// Attach, and at Start Sim, with the file left as it is.
TEST_F(StrategyFilesTest, AFiveCountingThirtyThousandTenthsIsRefusedWhereListedAttachedAndPlayed)
{
    const fs::path file = UserPlayingStrategy(*this, kPlaying, false);
    Start();
    Seen seen;
    AttachPlaying(*this, kPlaying, seen); // while the file is sound
    ASSERT_TRUE(seen.opened);
    ASSERT_EQ(State().SimSetup.PlayStrat(0), kPlaying);
    Click("mnuFile", "save");

    StrategyRecord rec;
    ASSERT_TRUE(ReadRecord(file, 1, rec).ok());
    rec.setPointValues(5, 30000);
    ASSERT_TRUE(WriteRecord(file, 1, rec).ok());
    std::string damaged;
    ASSERT_TRUE(ReadWholeFile(file, damaged).ok());
    const std::string why = "The strategy file RUZ150.dat is damaged: the card point value (in tenths), card 5 is 30000";
    auto said = [this, &why](const char* where) {
        EXPECT_NE(Said().find(why), std::string::npos) << where << ": " << Said();
        dialogs.messages.clear();
        State().LastMessage.clear();
    };

    OpenInConfigurator(*this, kPlaying, seen);
    EXPECT_EQ(seen.node, "RUZ150.dat (cannot be read)");
    EXPECT_FALSE(seen.opened);
    said("the configurator's Open");

    AttachPlaying(*this, kPlaying, seen);
    EXPECT_EQ(seen.node, "RUZ150.dat (cannot be read)");
    EXPECT_FALSE(seen.opened) << "the attach window took it";
    said("the attach window");

    int statsWindows = 0;
    Entries().frmsimout = [&statsWindows](bool) { ++statsWindows; };
    Click("SBar", "Start Sim");
    said("Start Sim");
    EXPECT_EQ(statsWindows, 0);
    EXPECT_EQ(State().SimRunning, 0);
    EXPECT_FALSE(fs::exists(dir / "sl1.SZP"));

    std::string after;
    ASSERT_TRUE(ReadWholeFile(file, after).ok());
    EXPECT_TRUE(after == damaged) << "the refused file was changed";
}

// The bytes of a stored name set as they are, padded with blanks to the field's width.
void StoreRawName(const fs::path& file, size_t offset, size_t width, const std::string& name)
{
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(file, bytes).ok());
    bytes.replace(offset, width, name + std::string(width - name.size(), ' '));
    ASSERT_TRUE(WriteFileAtomic(file, bytes).ok());
}

// A playing strategy whose name holds a vertical tab and a form feed (pasted into its name box) is
// listed, opened and attached by its name with blanks in their place, and written out so.
TEST_F(StrategyFilesTest, APlayingStrategyNameWithControlCharactersIsTakenAndShownCleaned)
{
    const fs::path playing = UserPlayingStrategy(*this, kPlaying, false);
    StoreRawName(playing, StrategyRecord::kName, StrategyRecord::kNameWidth, "My\x0B" "Count\x0C");
    Start();
    Seen seen;
    OpenInConfigurator(*this, kPlaying, seen);
    EXPECT_EQ(seen.node, "My Count");
    EXPECT_TRUE(seen.opened);
    EXPECT_NE(seen.caption.find(": My Count"), std::string::npos) << seen.caption;
    EXPECT_EQ(StoredName(playing, StrategyRecord::kName, 9), "My Count ") << "the configurator's save";
    EXPECT_TRUE(CheckStrategyFile(dir, kPlaying)) << CheckStrategyFile(dir, kPlaying).message();

    StoreRawName(playing, StrategyRecord::kName, StrategyRecord::kNameWidth, "My\x0B" "Count");
    AttachPlaying(*this, kPlaying, seen);
    EXPECT_EQ(seen.node, "My Count");
    EXPECT_TRUE(seen.opened);
    EXPECT_EQ(TrimField(State().SimSetup.PlayStratName(0)), "My Count");
    EXPECT_FALSE(HoldsControls(Said())) << Said();
}

// A betting strategy whose name holds a vertical tab is listed by its name with a blank in its
// place; attaching it gives the seat that name and writes the strategy out with it.
TEST_F(StrategyFilesTest, ABettingStrategyNameWithControlCharactersIsTakenAndShownCleaned)
{
    const fs::path betting = UserBettingStrategy(*this, kBetting);
    StoreRawName(betting, BetStrategyRecord::kStratName, BetStrategyRecord::kStratNameWidth, "Ramp\x0B" "1-8");
    Start();
    Seen seen;
    AttachBetting(*this, kBetting, seen);
    EXPECT_EQ(seen.node, "Ramp 1-8");
    EXPECT_TRUE(seen.opened);
    EXPECT_EQ(TrimField(State().SimSetup.BetStratName(0)), "Ramp 1-8");
    EXPECT_EQ(StoredName(betting, BetStrategyRecord::kStratName, 8), "Ramp 1-8");
    EXPECT_TRUE(CheckBetStrategyFile(dir, kBetting)) << CheckBetStrategyFile(dir, kBetting).message();
    EXPECT_FALSE(HoldsControls(Said())) << Said();
}

// Counting-by-inference tables whose name holds a form feed are listed by their name with a blank
// in its place, Rename shows that name and renames them, and the attach window gives the seat
// that name; a new strategy named in the configurator's name box with a form feed is stored with
// a blank, so its file is taken.
TEST_F(StrategyFilesTest, AnInferenceNameWithControlCharactersIsTakenAndShownCleaned)
{
    fs::copy_file(dir / "USC30100.dat", dir / "USC120.dat");
    const fs::path inference = dir / "USC120.dat";
    StoreRawName(inference, InferenceRecord::kInferenceName, InferenceRecord::kInferenceNameWidth, "Face\x0C" "down");
    WireEntries();
    Start();

    std::string listed, renameShows, renamed, created;
    int strays = 0;
    InWindow<frmdefine>(
        [this] { Click("mnuTools", "Define Playing Strategy"); },
        [&](frmdefine& w) {
            w.DoFlip("open");
            QTreeWidgetItem* node = NodeOfKey(w.Tree(), "-120");
            listed = Text(node);
            ASSERT_NE(node, nullptr);
            Select(w.Tree(), node);
            auto rename = WhenShown<frmRename>([&renameShows](frmRename& r) {
                auto* box = r.findChild<QLineEdit*>(QStringLiteral("Text1"));
                renameShows = box->text().toStdString();
                box->setText(QStringLiteral("Face Renamed"));
                r.cmdRename_Click();
            });
            w.cmdRename_Click();
            renamed = Text(NodeOfKey(w.Tree(), "-120"));
            w.DoFlip("new");
            QTreeWidgetItem* shipped = NodeOfKey(w.Tree(), "-30100");
            ASSERT_NE(shipped, nullptr);
            Select(w.Tree(), shipped);
            w.findChild<QLineEdit*>(QStringLiteral("optname"))->setText(QStringLiteral("Deal\x0C" "made"));
            w.cmdInit_Click(); // the counting-by-inference window opens and is closed unchanged
            created = Text(NodeOfKey(w.Tree(), "-" + std::to_string(State().UserSettings.LastUserStratNo())));
            w.DoFlip("Exit");
        },
        strays);
    EXPECT_EQ(listed, "Face down");
    EXPECT_EQ(renameShows, "Face down");
    EXPECT_EQ(renamed, "Face Renamed");
    EXPECT_EQ(created, "Deal made");
    EXPECT_EQ(strays, 1) << "the counting-by-inference window of the new strategy";
    const int16_t made = State().UserSettings.LastUserStratNo();
    EXPECT_TRUE(CheckInferenceFile(dir, made)) << CheckInferenceFile(dir, made).message();
    EXPECT_EQ(StoredName(dir / InferenceFileName(made), InferenceRecord::kInferenceName, 9), "Deal made");

    StoreRawName(inference, InferenceRecord::kInferenceName, InferenceRecord::kInferenceNameWidth, "Face\x0C" "down");
    Seen seen;
    AttachInference(*this, kInference, seen);
    EXPECT_EQ(seen.node, "Face down");
    EXPECT_TRUE(seen.opened);
    EXPECT_EQ(TrimField(State().SimSetup.InferenceName(0)), "Face down");
    EXPECT_FALSE(HoldsControls(Said())) << Said();
}

} // namespace

std::vector<DamagedFileKind> StrategyFileKinds()
{
    using namespace strategyrows;
    return {PlayingStrategyRow(false), PlayingStrategyRow(true), BettingRow(), InferenceRow()};
}

} // namespace kel::apptest
