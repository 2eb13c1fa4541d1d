// Rows of the damaged-files table: see damagedfiles.h. The hand shuffles of the library (standard
// and user), an exported shuffle, and the tracking tables of the shuffle-tracking window, each
// through the set-up window's shuffle commands as the program wires them.
#include "damagedfiles.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QLabel>
#include <QTimer>
#include <QTreeWidget>

#include <memory>
#include <vector>

#include "base/recordfile.h"
#include "configlib/configlibrary.h"
#include "inputs/shuffle/steps.h"
#include "records/archivelog.h"
#include "records/shufflerecord.h"
#include "setup/setupform.h"
#include "shuffle/frmstrip.h"
#include "shuffle/library.h"
#include "shuffle/trackset.h"
#include "shuffle/validate.h"

namespace kel::apptest {

namespace fs = std::filesystem;

namespace {

// A new configuration from the shipped sample, on the Real Shuffle simulator, which alone offers
// the shuffle windows.
setup::SetupForm* ShuffleSetUp(DamagedFileTest& t)
{
    t.Click("SBar", "new");
    auto* tree = t.Find<QTreeWidget>("SST");
    const auto found = tree->findItems(QString::fromUtf8(kSampleConfigName), Qt::MatchExactly | Qt::MatchRecursive);
    EXPECT_FALSE(found.isEmpty());
    if (found.isEmpty())
        return nullptr;
    tree->setCurrentItem(found.front());
    t.Find<QLineEdit>("optname")->setText(QStringLiteral("Hand Shuffled"));
    t.Find<QPushButton>("cmdInit")->click();
    QApplication::processEvents();
    setup::SetupForm* form = StartWindowSetupForm();
    EXPECT_NE(form, nullptr);
    if (form) {
        EXPECT_TRUE(form->model().setListIndex("cmbSim", -1, 4)); // Real Shuffle
    }
    return form;
}

// Runs `inside` on the modal window that the set-up window's command `button` opens, then closes it.
void InShuffleModal(setup::SetupForm& form, const char* button, std::function<void(QWidget&)> inside)
{
    QTimer::singleShot(0, [inside] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        inside(*modal);
        modal->close();
    });
    form.model().raise(button, -1);
    QApplication::processEvents();
}

// The step list editor opens beside the set-up window after the library closes; it is closed here.
void CloseShuffleStepLists()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* list = qobject_cast<frmstrip*>(top); list && list->isVisible())
            list->close();
    QApplication::processEvents();
    // Released as the program's event loop would release it, so no closed window lingers.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The shuffle windows wired as the program wires them, before it starts; `file` is the row's file.
fs::path WiredShuffleFile(const fs::path& file)
{
    WireEntries();
    return file;
}

// A user shuffle 2001, a copy of the shipped six-deck shoe shuffle, made the current one once the
// program has started.
fs::path UserShuffle(DamagedFileTest& t)
{
    const fs::path file = WiredShuffleFile(t.dir / "USH2001.dat");
    fs::copy_file(t.dir / "USH6.dat", file);
    return file;
}

// What the shuffle windows showed while they were open.
struct ShuffleLibraryView {
    QStringList nodes;         // the library's tree, or the modal windows that opened
    std::vector<int> stepRows; // the rows of each step list editor
    int16_t shuffleBefore = -1;
};

QStringList ShuffleLibraryNodes(QWidget& library)
{
    QStringList texts;
    for (QTreeWidgetItem* item : library.findChild<QTreeWidget*>(QStringLiteral("SST"))
                                     ->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive))
        texts << item->text(0);
    return texts;
}


// A user shuffle 2001 with a step of every kind (a grab kept in the hand and the plug that takes
// it, a top-and-bottom strip, a move, a riffle & restack and a stepladder) and the work slot the
// interpreter leaves, for the field tests: every field a kind reads is walked on a step of it.
ShuffleRecord EveryKindShuffle()
{
    ShuffleRecord r;
    r.setName("Every Kind");
    auto step = [&r](int s, char kind, int from, int to, int byCards = 0, int amount = 0, int plusMinus = 0,
                     int amount2 = 0, int grabs = 0, int grabsPlusMinus = 0, int toHand = 0) {
        r.setStepKind(s, kind);
        r.setFromPile(s, int16_t(from));
        r.setToPile(s, int16_t(to));
        r.setByCards(s, int16_t(byCards));
        r.setAmount(s, int16_t(amount));
        r.setPlusMinus(s, int16_t(plusMinus));
        r.setAmount2(s, int16_t(amount2));
        r.setGrabs(s, int16_t(grabs));
        r.setGrabsPlusMinus(s, int16_t(grabsPlusMinus));
        r.setToHand(s, int16_t(toHand));
    };
    auto drops = [&r](int s, int16_t a, int16_t b, int16_t c, int16_t d) {
        r.setRifflePercent(s, 1, a);
        r.setRifflePercent(s, 2, b);
        r.setRifflePercent(s, 3, c);
        r.setRifflePercent(s, 4, d);
    };
    step(1, 'Z', 0, 0, 0, 6, 13, 75);
    step(2, 'T', 2, 1);
    step(3, 'G', 1, 3, 0, 50, 6, 0, 360, 12);
    step(4, 'R', 3, 1);
    drops(4, 70, 20, 8, 2);
    step(5, 'G', 1, 0, 1, 20, 6, 0, 100, 203, -1);
    step(6, 'P', 4, 1, 0, 30, 10);
    step(7, 'S', 1, 0, 1, 12, 3, 12);
    step(8, 'G', 1, 5, 0, 50, 4, 0, 360, 545);
    step(9, 'B', 5, 1);
    step(10, 'M', 1, 0, 0, 0, 0, 0, 200, 300);
    step(11, '&', 1, 7, 0, 0, 0, 8, 4, 4);
    drops(11, 80, 17, 3, 0);
    step(12, 'L', 7, 10, 0, 0, 0, 6, -3, 2);
    step(78, 'X', 9, 10, 1, 12, 2);
    return r;
}

// The set-up window on the Real Shuffle simulator a test made, once for the test's program.
struct KeptForm {
    const ::testing::TestInfo* test = nullptr;
    setup::SetupForm* form = nullptr;
};

setup::SetupForm* RealShuffleForm(DamagedFileTest& t, KeptForm& kept, bool complex = false)
{
    const ::testing::TestInfo* now = ::testing::UnitTest::GetInstance()->current_test_info();
    if (kept.test != now || !kept.form) {
        kept = {now, ShuffleSetUp(t)};
        if (kept.form && complex)
            t.Click("SBar", "Complex");
    }
    return kept.form;
}
} // namespace

// The shuffle's check names a step by its number ("Step 5 of the shuffle"), in words of its own for
// what is wrong with it: a field of the START step is one of step 1, one of a run of steps
// ("Steps 13 to 77 of the shuffle: ..., step 13") one of the step it ends with.
std::vector<std::string> ShuffleStepWords(const FileField& f, size_t i)
{
    const std::string name = f.ElementName(i);
    if (name.rfind("The START step", 0) == 0)
        return {"Step 1 of the shuffle"};
    if (name.rfind("Steps ", 0) == 0) {
        const size_t step = name.rfind(", step ");
        return {"Step " + name.substr(step + 7) + " of the shuffle"};
    }
    return {name.substr(0, name.find(" of the shuffle")) + " of the shuffle"};
}

std::vector<DamagedFileKind> ShuffleFileKinds()
{
    // Shared by a row's drive and expect; each case starts it afresh.
    auto view = std::make_shared<ShuffleLibraryView>();
    auto statsWindows = std::make_shared<int>(0);
    // The set-up window the field rows open their windows from, made once per program.
    auto form = std::make_shared<KeptForm>();
    // The tracking set-up right after a Load, as the record it copies.
    auto loaded = std::make_shared<std::vector<uint8_t>>();

    const ShuffleRecord everyKindRecord = EveryKindShuffle();
    const std::vector<uint8_t> everyKind(everyKindRecord.raw().begin(), everyKindRecord.raw().end());
    // The steps the step list of a shuffle file shows.
    auto stepsOf = [](const fs::path& file) {
        ShuffleRecord rec;
        EXPECT_TRUE(ReadShuffleFile(file, rec).ok());
        int steps = rec.StepKind(1) == '\0'; // a blank first slot is listed as START
        for (int s = 1; s <= ShuffleRecord::kSlots; ++s)
            steps += !ShuffleStepText(rec, s).empty();
        return steps;
    };

    return {
        // The library lists a damaged standard shuffle by its file name, marked damaged, and does
        // not make it the current shuffle.
        {"StandardShuffleInTheLibrary", "the standard shuffle USH6.dat in the shuffle library",
         [](DamagedFileTest& t) { return WiredShuffleFile(t.dir / "USH6.dat"); }, true,
         [view](DamagedFileTest& t) {
             *view = {};
             setup::SetupForm* form = ShuffleSetUp(t);
             ASSERT_NE(form, nullptr);
             view->shuffleBefore = State().UserSettings.ShuffleNo();
             InShuffleModal(*form, "SSCommand4", [view](QWidget& library) {
                 view->nodes = ShuffleLibraryNodes(library);
                 auto* tree = library.findChild<QTreeWidget*>(QStringLiteral("SST"));
                 const auto node = tree->findItems(QStringLiteral("USH6.dat (damaged)"), Qt::MatchExactly | Qt::MatchRecursive);
                 ASSERT_FALSE(node.isEmpty());
                 tree->setCurrentItem(node.front());
                 library.findChild<QPushButton*>(QStringLiteral("cmdAttach"))->click();
             });
             CloseShuffleStepLists();
         },
         "USH6.dat", false,
         [view](DamagedFileTest&, Damage) {
             EXPECT_TRUE(view->nodes.contains(QStringLiteral("USH6.dat (damaged)"))) << view->nodes.join(", ").toStdString();
             EXPECT_FALSE(view->nodes.contains(QStringLiteral("Six-Deck Shoe Shuffle")));
             EXPECT_EQ(State().UserSettings.ShuffleNo(), view->shuffleBefore);
         }},

        // A Real Shuffle run of a damaged current shuffle is refused before any window of the run
        // opens; nothing is archived.
        {"ShuffleOfARealShuffleRun", "the current user shuffle USH2001.dat at Start Sim", UserShuffle, true,
         [statsWindows](DamagedFileTest& t) {
             *statsWindows = 0;
             setup::SetupForm* form = ShuffleSetUp(t);
             ASSERT_NE(form, nullptr);
             State().UserSettings.setShuffleNo(2001);
             Entries().frmsimout = [statsWindows](bool) { ++*statsWindows; };
             t.Click("SBar", "Start Sim");
         },
         "USH2001.dat", false,
         [statsWindows](DamagedFileTest& t, Damage) {
             EXPECT_EQ(*statsWindows, 0);
             EXPECT_EQ(State().SimRunning, 0);
             for (const char* written : {"sl1.SZP", kArchiveLogFileName, "zrsimout.dat"})
                 EXPECT_FALSE(fs::exists(t.dir / written)) << written;
         }},

        // The step list editor and the video editor open on a damaged current shuffle: they say so
        // by its file name, list no step of it and write nothing over it.
        {"ShuffleInTheFineTuningWindow", "the current user shuffle USH2001.dat in Shuffle Fine-Tuning", UserShuffle,
         true,
         [view](DamagedFileTest& t) {
             *view = {};
             setup::SetupForm* form = ShuffleSetUp(t);
             ASSERT_NE(form, nullptr);
             State().UserSettings.setShuffleNo(2001);
             form->model().raise("SSCommand2", -1);
             QApplication::processEvents();
             for (QWidget* top : QApplication::topLevelWidgets())
                 if (auto* list = qobject_cast<frmstrip*>(top); list && list->isVisible()) {
                     view->stepRows.push_back(list->List1->count());
                     EXPECT_FALSE(list->Panel3D1->isEnabled());
                 }
             CloseShuffleStepLists();
         },
         "USH2001.dat", false,
         [view](DamagedFileTest&, Damage) { EXPECT_EQ(view->stepRows, std::vector<int>{0}); }},
        {"ShuffleInTheVideoEditor", "the current user shuffle USH2001.dat in the Shuffle Video Editor", UserShuffle,
         true,
         [view](DamagedFileTest& t) {
             *view = {};
             setup::SetupForm* form = ShuffleSetUp(t);
             ASSERT_NE(form, nullptr);
             State().UserSettings.setShuffleNo(2001);
             // The editor does not open on it: nothing is modal once the command is done.
             QTimer::singleShot(0, [view] {
                 if (QWidget* modal = QApplication::activeModalWidget()) {
                     view->nodes << modal->objectName();
                     modal->close();
                 }
             });
             form->model().raise("SSCommand1", -1);
             QApplication::processEvents();
         },
         "USH2001.dat", false,
         [view](DamagedFileTest&, Damage) { EXPECT_TRUE(view->nodes.isEmpty()) << view->nodes.join(", ").toStdString(); }},

        // An exported shuffle imported into the library is refused by its name; it stays where it
        // was and no library file is made of it.
        {"ExportedShuffle", "an exported shuffle Casino.shf imported into the library",
         [](DamagedFileTest& t) {
             fs::create_directories(t.dir / "exported");
             const fs::path file = WiredShuffleFile(t.dir / "exported" / "Casino.shf");
             fs::copy_file(t.dir / "USH6.dat", file);
             return file;
         },
         true,
         [view](DamagedFileTest& t) {
             *view = {};
             setup::SetupForm* form = ShuffleSetUp(t);
             ASSERT_NE(form, nullptr);
             t.dialogs.openPath = QString::fromStdString((t.dir / "exported" / "Casino.shf").string());
             InShuffleModal(*form, "SSCommand4", [view](QWidget& library) {
                 library.findChild<QPushButton*>(QStringLiteral("cmdImpExp(0)"))->click();
                 view->nodes = ShuffleLibraryNodes(library);
             });
             CloseShuffleStepLists();
         },
         "Casino.shf", false,
         [view](DamagedFileTest& t, Damage) {
             EXPECT_TRUE(fs::exists(t.dir / "exported" / "Casino.shf"));
             EXPECT_FALSE(fs::exists(t.dir / "USH2001.dat"));
             EXPECT_TRUE(view->nodes.contains(QStringLiteral("Six-Deck Shoe Shuffle")));
         }},

        // Tracking tables loaded into the shuffle-tracking window are refused by the file's name;
        // the set-up keeps what the window showed (its defaults), none of the file's values. With
        // every field in range the window takes the file as it is.
        {"TrackingTables", "tracking tables Slug.nrs loaded into the shuffle-tracking window",
         [](DamagedFileTest& t) {
             SimParamRecord own;
             SetTrackingDefaults(own);
             own.setI16(trk::kNeutralCount, 5);
             own.setI16(trk::kRows, 0, 3);
             own.setText(trk::kStratName, 24, "Zone Play");
             const fs::path file = WiredShuffleFile(t.dir / "Slug.nrs");
             EXPECT_TRUE(WriteTrackingFile(file, TrackingFromParam(own)).ok());
             return file;
         },
         true,
         [form, loaded](DamagedFileTest& t) {
             loaded->clear();
             setup::SetupForm* setUp = RealShuffleForm(t, *form, true);
             ASSERT_NE(setUp, nullptr);
             t.dialogs.openPath = QString::fromStdString((t.dir / "Slug.nrs").string());
             InShuffleModal(*setUp, "SSSTSetup", [loaded](QWidget& tracking) {
                 EXPECT_EQ(tracking.objectName(), QStringLiteral("frmSTSet"));
                 tracking.findChild<QPushButton*>(QStringLiteral("SSLoad"))->click();
                 const TrackingRecord now = TrackingFromParam(State().SimParam);
                 loaded->assign(now.raw().begin(), now.raw().end());
             });
         },
         "Slug.nrs", false,
         [](DamagedFileTest&, Damage) {
             const SimParamRecord& P = State().SimParam;
             EXPECT_EQ(P.i16(trk::kNeutralCount), 0);
             EXPECT_EQ(P.i16(trk::kRows, 0), 1);
             EXPECT_EQ(P.i16(trk::kMode, 0), 1); // the window's defaults, stored on closing
         },
         TrackingFields(), TrackingRecord::kLength, {}, {},
         // Loaded: the set-up holds the file's record, byte for byte.
         [loaded](DamagedFileTest& t, const FileField&, double) {
             std::string bytes;
             ASSERT_TRUE(ReadWholeFile(t.dir / "Slug.nrs", bytes).ok());
             EXPECT_TRUE(*loaded == std::vector<uint8_t>(bytes.begin(), bytes.end()));
         }},

        // The field tests of a shuffle file: every field of a step of each kind, alone past its
        // range, refused by the file's name when a Real Shuffle run starts (the library, Shuffle
        // Fine-Tuning, the video editor and Import make the same check) with no window of the run
        // opened; at each extreme, Shuffle Fine-Tuning lists every step of it.
        {"ShuffleFields", "the current user shuffle USH2001.dat at Start Sim and in Shuffle Fine-Tuning",
         [everyKind](DamagedFileTest& t) {
             const fs::path file = WiredShuffleFile(t.dir / "USH2001.dat");
             EXPECT_TRUE(WriteFileAtomic(file, std::string(everyKind.begin(), everyKind.end())).ok());
             return file;
         },
         true,
         [form, statsWindows](DamagedFileTest& t) {
             *statsWindows = 0;
             ASSERT_NE(RealShuffleForm(t, *form), nullptr);
             State().UserSettings.setShuffleNo(2001);
             Entries().frmsimout = [statsWindows](bool) { ++*statsWindows; };
             t.Click("SBar", "Start Sim");
         },
         "USH2001.dat", false,
         [statsWindows](DamagedFileTest& t, Damage) {
             EXPECT_EQ(*statsWindows, 0);
             EXPECT_EQ(State().SimRunning, 0);
             EXPECT_FALSE(fs::exists(t.dir / "sl1.SZP"));
         },
         ShuffleFields(everyKindRecord), ShuffleRecord::kLength, {}, {},
         [view, stepsOf](DamagedFileTest& t, const FileField&, double) {
             EXPECT_EQ(view->stepRows, std::vector<int>{stepsOf(t.dir / "USH2001.dat")});
         },
         [view, form](DamagedFileTest& t) {
             *view = {};
             setup::SetupForm* setUp = RealShuffleForm(t, *form);
             ASSERT_NE(setUp, nullptr);
             State().UserSettings.setShuffleNo(2001);
             setUp->model().raise("SSCommand2", -1);
             QApplication::processEvents();
             for (QWidget* top : QApplication::topLevelWidgets())
                 if (auto* list = qobject_cast<frmstrip*>(top); list && list->isVisible())
                     view->stepRows.push_back(list->List1->count());
             CloseShuffleStepLists();
         },
         {}, true, {}, ShuffleStepWords},
    };
}

} // namespace kel::apptest

namespace kel::apptest {
namespace {

// Texts of the shuffle files with control bytes in them (a name pasted from a word processor) are
// never a damage: the file is taken, and every place that shows the text shows it with those bytes
// replaced; the name box of the library stores a name the same way.
class ShuffleTextTest : public DamagedFileTest {};

TEST_F(ShuffleTextTest, ShuffleNamesWithControlBytesAreTakenAndShownReplaced)
{
    ShuffleRecord named = EveryKindShuffle();
    named.setName("Walk\x0B" "A\x0C" "B");
    ASSERT_TRUE(WriteShuffleFile(WiredShuffleFile(dir / "USH2001.dat"), named).ok());
    Start();
    setup::SetupForm* form = ShuffleSetUp(*this);
    ASSERT_NE(form, nullptr);
    State().UserSettings.setShuffleNo(2001);
    dialogs.messages.clear();

    // The library lists it by its name, and so does its "Current Shuffles" line; a new shuffle
    // named in the box with a control byte is stored with a blank in its place.
    QStringList nodes;
    QString current;
    InShuffleModal(*form, "SSCommand4", [&](QWidget& library) {
        nodes = ShuffleLibraryNodes(library);
        current = library.findChild<QLabel*>(QStringLiteral("SSPanel2(0)"))->text();
        library.findChild<QLineEdit*>(QStringLiteral("optname"))->setText(QStringLiteral("Mine\x0BToo"));
        library.findChild<QTreeWidget*>(QStringLiteral("SST"))->setCurrentItem(nullptr);
        library.findChild<QPushButton*>(QStringLiteral("cmdInit"))->click();
    });
    // The fine-tuning window that opens after the library shows the new current shuffle's name.
    QString fineTuning;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* list = qobject_cast<frmstrip*>(top); list && list->isVisible())
            fineTuning = list->SSPanel2->text();
    CloseShuffleStepLists();
    EXPECT_TRUE(nodes.contains(QStringLiteral("Walk A B"))) << nodes.join(", ").toStdString();
    EXPECT_EQ(current, QStringLiteral("Walk A B"));
    ShuffleRecord made;
    ASSERT_EQ(State().UserSettings.ShuffleNo(), 2002);
    ASSERT_TRUE(ReadShuffleFile(dir / "USH2002.dat", made).ok());
    EXPECT_EQ(made.Name(), "Mine Too");
    EXPECT_EQ(fineTuning, QStringLiteral("Mine Too"));

    // The fine-tuning window on the pasted name shows it replaced too.
    State().UserSettings.setShuffleNo(2001);
    form->model().raise("SSCommand2", -1);
    QApplication::processEvents();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* list = qobject_cast<frmstrip*>(top); list && list->isVisible()) {
            EXPECT_EQ(list->SSPanel2->text(), QStringLiteral("Walk A B"));
            EXPECT_EQ(list->List1->count(), 12);
        }
    CloseShuffleStepLists();
    for (const std::string& m : dialogs.messages)
        EXPECT_EQ(m.find("damaged"), std::string::npos) << m;
}

// The strategy names of a tracking file are texts: one with control bytes loads, and the window
// shows it with them replaced.
TEST_F(ShuffleTextTest, TrackingStrategyNamesWithControlBytesAreTakenAndShownReplaced)
{
    SimParamRecord own;
    SetTrackingDefaults(own);
    own.setText(trk::kStratName, 24, "Zone\x0BPlay");
    own.setText(trk::kStratName + 24 * 3, 24, "Rich\x0C" "Bets");
    ASSERT_TRUE(WriteTrackingFile(WiredShuffleFile(dir / "Texts.nrs"), TrackingFromParam(own)).ok());
    Start();
    setup::SetupForm* form = ShuffleSetUp(*this);
    ASSERT_NE(form, nullptr);
    Click("SBar", "Complex");
    dialogs.messages.clear();
    dialogs.openPath = QString::fromStdString((dir / "Texts.nrs").string());
    QString play, bet;
    InShuffleModal(*form, "SSSTSetup", [&](QWidget& tracking) {
        tracking.findChild<QPushButton*>(QStringLiteral("SSLoad"))->click();
        play = tracking.findChild<QLabel*>(QStringLiteral("SSPanel10(0)"))->text();
        bet = tracking.findChild<QLabel*>(QStringLiteral("SSPanel11(1)"))->text();
    });
    for (const std::string& m : dialogs.messages)
        EXPECT_EQ(m.find("Texts.nrs"), std::string::npos) << m;
    EXPECT_EQ(play.trimmed(), QStringLiteral("Zone Play"));
    EXPECT_EQ(bet.trimmed(), QStringLiteral("Rich Bets"));
    EXPECT_EQ(State().SimParam.text(trk::kStratName, 24).substr(0, 9), "Zone\x0BPlay"); // kept as the file has it
}

} // namespace
} // namespace kel::apptest
