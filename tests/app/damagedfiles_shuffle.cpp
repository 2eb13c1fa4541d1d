// Rows of the damaged-files table: see damagedfiles.h. The hand shuffles of the library (standard
// and user), an exported shuffle, and the tracking tables of the shuffle-tracking window, each
// through the set-up window's shuffle commands as the program wires them.
#include "damagedfiles.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <memory>
#include <vector>

#include "base/recordfile.h"
#include "configlib/configlibrary.h"
#include "records/archivelog.h"
#include "records/shufflerecord.h"
#include "setup/setupform.h"
#include "shuffle/frmstrip.h"
#include "shuffle/library.h"
#include "shuffle/trackset.h"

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

} // namespace

std::vector<DamagedFileKind> ShuffleFileKinds()
{
    // Shared by a row's drive and expect; each case starts it afresh.
    auto view = std::make_shared<ShuffleLibraryView>();
    auto statsWindows = std::make_shared<int>(0);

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
        // the set-up keeps what the window showed (its defaults), none of the file's values.
        {"TrackingTables", "tracking tables Slug.nrs loaded into the shuffle-tracking window",
         [](DamagedFileTest& t) {
             SimParamRecord own;
             SetTrackingDefaults(own);
             own.setI16(trk::kNeutralCount, 5);
             own.setI16(trk::kRows, 0, 3);
             const fs::path file = WiredShuffleFile(t.dir / "Slug.nrs");
             EXPECT_TRUE(WriteTrackingFile(file, TrackingFromParam(own)).ok());
             return file;
         },
         true,
         [](DamagedFileTest& t) {
             setup::SetupForm* form = ShuffleSetUp(t);
             ASSERT_NE(form, nullptr);
             t.Click("SBar", "Complex");
             t.dialogs.openPath = QString::fromStdString((t.dir / "Slug.nrs").string());
             InShuffleModal(*form, "SSSTSetup", [](QWidget& tracking) {
                 EXPECT_EQ(tracking.objectName(), QStringLiteral("frmSTSet"));
                 tracking.findChild<QPushButton*>(QStringLiteral("SSLoad"))->click();
             });
         },
         "Slug.nrs", false,
         [](DamagedFileTest&, Damage) {
             const SimParamRecord& P = State().SimParam;
             EXPECT_EQ(P.i16(trk::kNeutralCount), 0);
             EXPECT_EQ(P.i16(trk::kRows, 0), 1);
             EXPECT_EQ(P.i16(trk::kMode, 0), 1); // the window's defaults, stored on closing
         }},
    };
}

} // namespace kel::apptest
