// The archive pages and the notes window offscreen, on a data folder of their own, with the
// dialogs answered by a fake that records what was said.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "archive/catalogue.h"
#include "archive/widgets/archivecommands.h"
#include "archive/widgets/archivepage.h"
#include "archive/widgets/archivetree.h"
#include "archive/widgets/frmnotes.h"
#include "archive/widgets/vantorarchivepage.h"
#include "archive_fixture.h"
#include "platform/dialogs.h"
#include "records/simarchive.h"
#include "print/window/ppv.h"
#include "state/entries.h"
#include "state/programstate.h"
#include "tests/fakedialogs.h"
#include "tests/windowfixture.h"

namespace kel {
namespace {

using archivetest::ArchiveFolderTest;
using archivetest::Entry;
using archivetest::ReadAll;

using test::FakeDialogs;

// Fixture for both archive pages: a folder from the base class, program state started afresh on
// the fake dialogs, and a settings file on disk. State and dialog service are global, so each test
// sets them up and takes them down again.
class ArchiveWidgetsTest : public ArchiveFolderTest {
protected:
    void SetUp() override
    {
        // Comes first because Qt needs its application object before any widget is built.
        test::App("archive_widgets_tests");
        ArchiveFolderTest::SetUp();
        test::FreshProgramState(dialogs);
        ProgramState& st = State();
        st.DataFolder = dir;
        // -1 means that no sort order was ever chosen: the start page then marks no sort tool, and
        // the Vantor page counts on from 0.
        st.UserSettings.setArchiveView(-1);
        // The settings go to a real file in the test folder, so that a test can read record 1 back
        // and see that a change was saved, not just held in memory.
        ASSERT_TRUE(st.SettingsFile.open(dir / "namessim.dat", UserSettingsRecord::kLength, true).ok());
        ASSERT_TRUE(st.SaveSettings().ok());
    }
    void TearDown() override
    {
        // The fake is a member of this fixture and dies with it, so the global service must let go
        // of it first.
        SetDialogService(nullptr);
        // The open settings file lies in the test folder, so it is closed before the base class
        // takes its turn.
        State().CloseAllFiles();
        ArchiveFolderTest::TearDown();
    }
    // Selects the nodes of `keys` in that order, the last one current.
    static void Select(ArchiveTree& tree, const std::vector<std::string>& keys)
    {
        tree.clearSelection();
        for (const std::string& k : keys) {
            QTreeWidgetItem* item = tree.FindKey(k);
            // A failed ASSERT leaves only this helper, not the test that called it; the key is
            // printed to tell which node was missing.
            ASSERT_NE(item, nullptr) << k;
            item->setSelected(true);
            // NoUpdate moves the current item without touching the selection. The default would
            // select anew and could drop the nodes picked before.
            tree.setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
        }
    }
    // Answers the next modal window (the notes window) with a new title and note.
    void AnswerNotes(const QString& title, const QString& note)
    {
        // Call this before the command that opens the window: the command blocks in the window's
        // own event loop, and the zero timer fires there. Queued afterwards, it would come too
        // late and the test would hang.
        QTimer::singleShot(0, [title, note] {
            auto* notes = qobject_cast<frmNotes*>(QApplication::activeModalWidget());
            ASSERT_NE(notes, nullptr);
            notes->Text3->setPlainText(title);
            notes->Text2->setPlainText(note);
            // Closing both stores the two boxes and ends the modal loop, so the waiting command
            // goes on.
            notes->close();
        });
    }
    // Tests steer it through `yes`, `savePath` and `openPath`. Questions are answered Yes unless a
    // test says otherwise, and a path left empty counts as Cancel.
    FakeDialogs dialogs;
};

TEST_F(ArchiveWidgetsTest, NotesWindowStoresBothBoxesHoweverItIsClosed)
{
    ArchiveLogRecord log = Record({"Six decks", ' ', {2024, 1, 1, 0, 0, 0}, 1, "", ""});
    {
        frmNotes notes(log);
        notes.show();
        EXPECT_EQ(notes.windowTitle(), "Archive Notes");
        EXPECT_EQ(notes.Text2->toPlainText(), ""); // a note of 80 blanks shows empty
        EXPECT_EQ(notes.Text3->toPlainText(), "Six decks");
        notes.Text3->clear();
        // Typed key by key, as a user would: 70 keys against a box of 60 leave 60, and the last
        // ten are dropped.
        QTest::keyClicks(notes.Text3, QString(70, QLatin1Char('t')));
        EXPECT_EQ(notes.Text3->toPlainText().size(), kTitleChars); // the box takes 60, as the field
        notes.Text2->setPlainText(QString(80, QLatin1Char('n')));
        notes.close(); // the window's own close box stores as "&Close" does
    }
    EXPECT_EQ(log.Title(), std::string(60, 't'));
    EXPECT_EQ(log.Note(), std::string(80, 'n'));

    // A second window on the same record, this time left with Escape, which must store as well.
    frmNotes again(log);
    again.show();
    again.Text2->setPlainText(QStringLiteral("  spaced  "));
    QTest::keyClick(&again, Qt::Key_Escape);
    // The raw field is compared, not the trimmed note: 8 characters with their leading blanks,
    // then 72 blanks of padding, make 80. The trailing blanks typed cannot be told from the
    // padding.
    EXPECT_EQ(log.text(ArchiveLogRecord::kNote, 80), "  spaced" + std::string(72, ' '));
}

TEST_F(ArchiveWidgetsTest, VantorPageListsVantorRunsAndKeepsViewDisabled)
{
    Archive(1, {"Included", 'N'});
    Archive(2, {"User", 'U'});
    Archive(3, {"Basic", ' '});
    Archive(4, {"Old", 'C'});
    // Built after the archives are written, since the page fills its tree on construction and the
    // test never asks for a reload.
    VantorArchivePage page;
    EXPECT_NE(page.SSTX->FindKey("sl1.SZP"), nullptr);
    EXPECT_NE(page.SSTX->FindKey("sl4.SZP"), nullptr);
    EXPECT_EQ(page.SSTX->FindKey("sl3.SZP"), nullptr);
    EXPECT_FALSE(page.cmdInit->isEnabled());
    EXPECT_EQ(page.cmdInit->toolTip().toStdString(), kViewerMissing);

    // The double-click reaches View: it says what is missing, after its own checks.
    page.cmdInit_Click();
    EXPECT_EQ(dialogs.last(), kNoSimSelected);
    Select(*page.SSTX, {"sl2.SZP"});
    page.cmdInit_Click();
    EXPECT_EQ(dialogs.last(), kViewerMissing);

    // Sort: -1 counts as 0, so one press gives 1, saved at once.
    page.SSCommand5_Click();
    EXPECT_EQ(State().UserSettings.ArchiveView(), 1);
    // Read from the file into a record of its own, so the check does not see the copy in memory.
    UserSettingsRecord saved;
    ASSERT_TRUE(ReadRecord(dir / "namessim.dat", 1, saved).ok());
    EXPECT_EQ(saved.ArchiveView(), 1);

    // A category in the selection stops Delete; two runs go after one question; records stay.
    Select(*page.SSTX, {"sl1.SZP", kCatUser});
    // One category among the nodes refuses the whole selection: sl1 is still there to be selected
    // again below.
    page.CmdDel_Click();
    EXPECT_EQ(dialogs.last(), kMajorCategoryMessage);
    Select(*page.SSTX, {"sl1.SZP", "sl2.SZP"});
    page.CmdDel_Click();
    EXPECT_EQ(dialogs.questions.back(), kDeleteMany);
    EXPECT_FALSE(fs::exists(dir / "sl1.SZP"));
    EXPECT_FALSE(fs::exists(dir / "sl2.SZP"));
    // Delete removes the archive file but leaves its catalogue entry. The tree goes by the files,
    // so the run vanishes from it all the same.
    EXPECT_EQ(CatalogueEntry(dir, 1).Title(), "Included");
    EXPECT_EQ(page.SSTX->FindKey("sl1.SZP"), nullptr);

    // Add Note on one run.
    Select(*page.SSTX, {"sl4.SZP"});
    AnswerNotes(QStringLiteral("Old layout"), QStringLiteral("kept"));
    page.cmdNote_Click();
    EXPECT_EQ(CatalogueEntry(dir, 4).Title(), "Old layout");
    EXPECT_NE(page.SSTX->FindKey("sl4.SZP")->text(0).indexOf(QStringLiteral("Old layout")), -1);
}

// Puts the fixture in the place of the main window: each port the page calls reads or writes a
// member here, so a test sees what the page asked for without that window.
class StartPageTest : public ArchiveWidgetsTest {
protected:
    void SetUp() override
    {
        ArchiveWidgetsTest::SetUp();
        ArchivePagePorts p;
        p.currentPage = [this] { return page_; };
        p.showPage = [this](int page) { page_ = page; };
        p.setArchiveMode = [this](bool on) { archiveMode = on; };
        // Keeps the name of the tool last switched off, and is emptied when one is switched on.
        p.setToolChecked = [this](const std::string&, const std::string& tool, bool on) { unchecked = on ? "" : tool; };
        p.configOpen = [this] { return configOpen; };
        p.setConfigOpen = [this](int16_t v) { configOpen = v; };
        p.startCommand = [this](const std::string&, const std::string& name) { started.push_back(name); };
        p.showRounds = [this](double r) { rounds = r; };
        page = std::make_unique<frmArchivePage>(std::move(p));
    }
    void TearDown() override
    {
        // The page goes first, while the program state, the dialog service and the members its
        // ports refer to are all still in place.
        page.reset();
        ArchiveWidgetsTest::TearDown();
    }
    ArchiveTree& tree() { return *page->SSTA; }
    std::unique_ptr<frmArchivePage> page;
    int page_ = PageSetup;
    bool archiveMode = false;
    std::string unchecked;
    // Holds -1 for open and 0 for closed, the program's 16-bit truth values.
    int16_t configOpen = 0;
    std::vector<std::string> started;
    double rounds = 0;
};

TEST_F(StartPageTest, FindAndExitSwitchArchiveMode)
{
    // Find has to remember both the tool and the page it was called from, so both are set to
    // something Exit can be seen to restore.
    State().CurrentTool = "Rules";
    page_ = PageRules;
    page->Command("Find");
    EXPECT_EQ(page_, PageArchive);
    EXPECT_TRUE(archiveMode);
    EXPECT_EQ(State().CurrentTool, "Find");
    EXPECT_EQ(State().ReturnPage, PageRules);

    // With a configuration open, Exit returns to the page shown before.
    configOpen = -1;
    page->Command("Exit2");
    EXPECT_FALSE(archiveMode);
    EXPECT_EQ(page_, PageRules);
    EXPECT_EQ(State().CurrentTool, "Rules");

    // Without one, to the start page with no page tool checked.
    configOpen = 0;
    // The first Exit brought back the tool "Rules", so this round starts from it again, and that
    // is the tool Exit must uncheck.
    page->Command("Find");
    page->Command("Exit2");
    EXPECT_EQ(page_, PageStart);
    EXPECT_EQ(unchecked, "Rules");
    EXPECT_EQ(State().CurrentTool, "");

    // Help is not handled by the page itself but handed on through the startCommand port.
    page->Command("Help");
    EXPECT_EQ(started, (std::vector<std::string>{"Help"}));
    EXPECT_FALSE(page->Tool("Wizard")->isEnabled()); // no assistant in this program
    EXPECT_FALSE(page->Tool("Extend")->isVisible());
}

TEST_F(StartPageTest, SortToolsSetTheOrderAndItsMark)
{
    Archive(1, {"B", 'N', {2024, 1, 1, 0, 0, 0}});
    // The newer run also has the earlier title, so by name and newest first both put sl2 on top;
    // only oldest first puts sl1 there.
    Archive(2, {"A", 'N', {2024, 1, 2, 0, 0, 0}});
    page->LoadSSTA();
    for (const char* t : {"by Date Descending", "by Date Ascending", "by Name"})
        EXPECT_FALSE(page->Tool(t)->isChecked()) << t; // -1: no mark
    page->Tool("by Name")->trigger();
    EXPECT_EQ(State().UserSettings.ArchiveView(), 2);
    EXPECT_TRUE(page->Tool("by Name")->isChecked());
    EXPECT_FALSE(page->Tool("by Date Descending")->isChecked());
    QTreeWidgetItem* included = tree().FindKey(kCatIncluded);
    EXPECT_EQ(ArchiveTree::KeyOf(included->child(0)), "sl2.SZP");
    page->Command("by Date Descending");
    // The category is looked up again after each command, so the check does not rest on an item
    // pointer from before the tree was sorted.
    EXPECT_EQ(ArchiveTree::KeyOf(tree().FindKey(kCatIncluded)->child(0)), "sl2.SZP");
    page->Command("by Date Ascending");
    EXPECT_EQ(ArchiveTree::KeyOf(tree().FindKey(kCatIncluded)->child(0)), "sl1.SZP");
}

TEST_F(StartPageTest, StatsOfWhatIsNotBuiltSaysSo)
{
    Archive(1, {"Report", 'X'}, ".REP");
    Archive(2, {"Vantor", 'U'});
    Archive(3, {"Run a", ' '});
    Archive(4, {"Run b", ' '});
    Archive(5, {"Vantor b", 'U'});
    page->LoadSSTA();

    page->Command("Stats");
    EXPECT_EQ(dialogs.last(), kNoFileSelected);

    // An index report is copied to temp.rep and shown in the print preview.
    Select(tree(), {"sl1.REP"});
    std::string previewHeader;
    // The preview is modal, so the command returns only once it is closed. The timer keeps looking
    // from inside the preview's event loop, whenever the window appears.
    QTimer poll;
    poll.start(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* p = qobject_cast<rep::ppv*>(QApplication::activeModalWidget())) {
            // Stopped before the window is closed, so that the handler cannot run a second time on
            // a window already going away.
            poll.stop();
            for (const rep::Call& c : p->document().calls())
                if (c.op == "header")
                    previewHeader = c.arg;
            p->cmdExit_Click();
        }
    });
    page->Command("Stats");
    EXPECT_EQ(ReadAll(dir / "temp.rep"), ReadAll(dir / "sl1.REP"));
    EXPECT_EQ(previewHeader, "|ZeZurir Report ");

    Select(tree(), {"sl2.SZP"});
    page->Command("Stats");
    EXPECT_EQ(dialogs.last(), kViewerMissing);

    // Several runs at once take another path than one: basic runs ask for the comparison window,
    // Vantor runs are refused outright.
    Select(tree(), {"sl3.SZP", "sl4.SZP"});
    page->Command("Stats");
    EXPECT_EQ(dialogs.last(), "The MultiSim comparison window is not part of this program yet.");
    Select(tree(), {"sl5.SZP", "sl2.SZP"});
    page->Command("Stats");
    EXPECT_EQ(dialogs.last(), "Cannot display multiple Vantor It! sims.");

    Select(tree(), {kCatBasic});
    page->Command("Stats");
    EXPECT_EQ(dialogs.last(), kMajorCategoryMessage);

    // A damaged run archive gives the reason after the heading, as Load does.
    std::ofstream(dir / "sl3.SZP", std::ios::binary | std::ios::trunc) << std::string(600, '\x5a');
    Select(tree(), {"sl3.SZP"});
    page->Command("Stats");
    const std::string said = dialogs.last();
    // rfind with position 0 finds the text only at the very start, so 0 means "begins with".
    EXPECT_EQ(said.rfind("Compression error: ", 0), 0u) << said;
    EXPECT_GT(said.size(), std::string("Compression error: ").size()) << said;
}

// The catalogue's damage is said when the page finds damage it has not said yet: not again after
// a Delete of one of the runs it named, again when another entry is damaged.
TEST_F(StartPageTest, CatalogueDamageIsSaidOnceForEachNewDamage)
{
    for (int n = 1; n <= 3; ++n)
        Archive(n, {"Run " + std::to_string(n), n == 1 ? ' ' : 'Q'}); // runs 2 and 3 of no kind
    page->LoadSSTA();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.last().rfind("The archive catalogue ARC.LOG is damaged: its entry for sl2.SZP has the archive kind "
                                   "\"Q\"",
                                   0),
              0u)
        << dialogs.last();

    Select(tree(), {"sl2.SZP"});
    page->Command("Delete");
    EXPECT_FALSE(fs::exists(dir / "sl2.SZP"));
    EXPECT_NE(tree().FindKey("sl3.SZP"), nullptr);
    // The reload after Delete still finds sl3 damaged, but that was said before. The question
    // Delete asks is kept apart from the messages and does not count here.
    EXPECT_EQ(dialogs.messages.size(), 1u) << dialogs.last();

    // -3e9 lies below the smallest 32-bit number, -2147483648, so the entry is out of range. A
    // float holds it exactly, hence the plain digits in the message.
    Archive(1, {"Run 1", ' ', {2024, 3, 5, 14, 7, 9}, -3e9f}); // run 1's entry is damaged too
    page->LoadSSTA();
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_NE(dialogs.last().find("its entry for sl1.SZP: the number of rounds is -3000000000"), std::string::npos)
        << dialogs.last();
}

TEST_F(StartPageTest, DozAvadeNotesAndDeleteOfAGroup)
{
    RunArchive(1, {"  Padded title  ", ' '});
    Archive(2, {"batch.btc", 'B', {2024, 2, 1, 8, 30, 5}});
    // One second after the run before: groups go by the minute, so both hang under "24/02/01 08:30
    // - batch.btc".
    Archive(3, {"batch.btc", 'B', {2024, 2, 1, 8, 30, 6}});
    Archive(4, {"Report", 'X'}, ".REP");
    page->LoadSSTA();

    page->Command("DozAvade"); // nothing selected: refused without a word
    EXPECT_TRUE(dialogs.messages.empty());
    Select(tree(), {"sl4.REP"});
    page->Command("DozAvade");
    EXPECT_EQ(dialogs.last(), "Function not available for ZeZurir sims.");
    Select(tree(), {"sl1.SZP"});
    page->Command("DozAvade");
    EXPECT_EQ(State().DozAvadePath, "sl1.SZP");
    // Named with its number and date: runs may share a title.
    EXPECT_EQ(dialogs.last(), "DozAvade file set to Padded title (run 1, 24/03/05 14:07).");
    // The run file is read when the run is chosen, as the statistics window reads it: an archive
    // that cannot be read is refused by the run's name, and the run chosen before stays.
    const std::string sound = ReadAll(dir / "sl1.SZP");
    std::string noise(sound.size(), '\0');
    // Noise by formula, the same in every run: the first bytes are 13, 151 and 38. It has the
    // sound archive's length, so only the content is wrong.
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 7919 + 13) % 251);
    const struct {
        int32_t n;
        std::string bytes; // empty with `member`: a zip whose run file is cut short
        bool member;
    } damages[] = {{5, noise, false}, {6, "", false}, {7, sound.substr(0, sound.size() / 2), false}, {8, "", true}};
    for (const auto& d : damages) {
        const std::string key = "sl" + std::to_string(d.n) + ".SZP";
        SCOPED_TRACE(key);
        if (d.member) {
            Archive(d.n, {"Damaged", ' '});
        } else {
            RunArchive(d.n, {"Damaged", ' '});
            // RunArchive has just written a sound catalogue entry; only the archive file is
            // overwritten, so the refusal can still name the run by title, number and date.
            std::ofstream(dir / key, std::ios::binary | std::ios::trunc) << d.bytes;
        }
        const std::string before = ReadAll(dir / key);
        page->LoadSSTA();
        Select(tree(), {key});
        // Cleared after the reload, so that the count below covers the command alone.
        dialogs.messages.clear();
        page->Command("DozAvade");
        ASSERT_EQ(dialogs.messages.size(), 1u);
        const std::string refusal =
            "Damaged (run " + std::to_string(d.n) + ", 24/03/05 14:07) cannot be set as the DozAvade file. ";
        // A zip that opens but holds a short run file is no compression error, so its reason
        // follows without that heading.
        EXPECT_EQ(dialogs.last().rfind(refusal + (d.member ? "" : "Compression error: "), 0), 0u) << dialogs.last();
        // The heading "Compression error: " is 19 characters long, so more than 20 means that a
        // reason stands behind it too.
        EXPECT_GT(dialogs.last().size(), refusal.size() + 20) << "the reason follows";
        EXPECT_EQ(State().DozAvadePath, "sl1.SZP");
        EXPECT_EQ(ReadAll(dir / key), before);
    }
    EXPECT_FALSE(fs::exists(dir / "temp.SZZ")); // the run on view's file is never written
    RunArchive(5, {"Second run", ' '});
    page->LoadSSTA();
    Select(tree(), {"sl5.SZP"});
    page->Command("DozAvade");
    EXPECT_EQ(dialogs.last(), "DozAvade file set to Second run (run 5, 24/03/05 14:07).");
    EXPECT_EQ(State().DozAvadePath, "sl5.SZP");
    Select(tree(), {"sl1.SZP"});

    AnswerNotes(QStringLiteral("Renamed run"), QStringLiteral("a note"));
    page->Command("Notes");
    EXPECT_EQ(CatalogueEntry(dir, 1).Title(), "Renamed run");
    EXPECT_NE(tree().FindKey("sl1.SZP")->text(0).indexOf(QStringLiteral("Renamed run (1,000,000) [a note]")), -1);

    // A group node stands for the runs under it: with two of them, Notes refuses and Delete asks
    // the question for many.
    Select(tree(), {"24/02/01 08:30 - batch.btc"});
    page->Command("Notes");
    EXPECT_EQ(dialogs.last(), kOneNoteOnly);
    dialogs.yes = false;
    page->Command("Delete");
    EXPECT_EQ(dialogs.questions.back(), kDeleteMany);
    EXPECT_TRUE(fs::exists(dir / "sl2.SZP"));
    dialogs.yes = true;
    // The answer No left the selection alone, so Delete can be repeated without selecting again.
    // With its last run gone the group leaves the tree too.
    page->Command("Delete");
    EXPECT_FALSE(fs::exists(dir / "sl2.SZP"));
    EXPECT_FALSE(fs::exists(dir / "sl3.SZP"));
    EXPECT_EQ(tree().FindKey("24/02/01 08:30 - batch.btc"), nullptr);
}

TEST_F(StartPageTest, ExportAndImportThroughTheDialogs)
{
    SoundArchive(1, {"Carried", ' ', {2024, 4, 5, 6, 7, 8}, 7e6f});
    // Number 1 is taken by the archive just written, so the next one claimed is 2.
    State().UserSettings.setArchiveCount(1);
    page->LoadSSTA();

    page->Command("Export");
    EXPECT_EQ(dialogs.last(), kNoFileSelected);
    Select(tree(), {"sl1.SZP"});
    page->Command("Export");
    EXPECT_EQ(dialogs.last(), kCanceled);
    // Given without an extension; the export adds .HST.
    dialogs.savePath = QString::fromStdString((dir / "carried").string());
    page->Command("Export");
    EXPECT_EQ(dialogs.last(), kDone);
    ASSERT_TRUE(fs::exists(dir / "carried.HST"));

    page->Command("Import"); // cancelled: the claimed number stays used
    EXPECT_EQ(dialogs.last(), kCanceled);
    EXPECT_EQ(State().UserSettings.ArchiveCount(), 2);
    dialogs.openPath = QString::fromStdString((dir / "carried.HST").string());
    // Number 2 was used up by the cancelled import, so this one lands in sl3.SZP. The exported
    // file is gone afterwards.
    page->Command("Import");
    EXPECT_EQ(dialogs.last(), "Imported Carried.");
    EXPECT_EQ(ReadAll(dir / "sl3.SZP"), ReadAll(dir / "sl1.SZP"));
    EXPECT_FALSE(fs::exists(dir / "carried.HST"));
    QTreeWidgetItem* imported = tree().FindKey("sl3.SZP");
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(ArchiveTree::KeyOf(imported->parent()), kCatImported);
}

TEST_F(StartPageTest, LoadPutsTheArchivedConfigurationInPlace)
{
    // 3,000,000 are the rounds played and 9,000,000 the rounds requested. They differ so that the
    // checks below can tell which one was carried over.
    const std::vector<uint8_t> image = archivetest::RunImage("From the archive", 3'000'000, 9'000'000);
    ASSERT_TRUE(WriteArchiveLog(dir, 6, Record({"Archived", ' '})).ok());
    const ZipMember m = ZipMember::FromBytes("temp.SZZ", image);
    ASSERT_TRUE(WriteZip(dir / "sl6.SZP", {&m, 1}).ok());
    Archive(7, {"Vantor", 'N'});
    page->LoadSSTA();
    int getcfg = 0;
    Entries().getcfg = [&] { ++getcfg; };

    Select(tree(), {"sl6.SZP"});
    page->Command("Load");
    EXPECT_EQ(dialogs.last(), "You must open or create a new configuration first.");
    configOpen = -1;
    dialogs.yes = false;
    page->Command("Load");
    EXPECT_FALSE(fs::exists(dir / "temp.SZZ")); // answered No: nothing unpacked
    dialogs.yes = true;
    State().UserSettings.setSimName("Open One");
    page->Command("Load");
    EXPECT_EQ(dialogs.last(), "Loaded.");
    // The run's set-up is the open configuration's now, under that configuration's name.
    EXPECT_EQ(State().SimSetup.ConfigName(), "Open One");
    EXPECT_DOUBLE_EQ(State().SimParam.Rounds(), 9'000'000);
    EXPECT_EQ(State().ArchiveVersionMarker, kSimArchiveMarker);
    EXPECT_EQ(State().ResultsPath, dir / "temp.SZZ");
    // One call for three Load commands: neither the refusal without a configuration nor the answer
    // No reached it.
    EXPECT_EQ(getcfg, 1);

    Select(tree(), {"sl7.SZP"});
    page->Command("Load");
    EXPECT_EQ(dialogs.last(), "Cannot load a Vantor It! sim.");

    // Extend loads without asking, clears the results but for the rounds played, and launches.
    int launches = 0;
    // ExtendingRun is -1 only while the launch is under way and 0 again afterwards, so it has to
    // be checked from inside the hook.
    Entries().cmdsim_click = [&] {
        ++launches;
        EXPECT_EQ(State().ExtendingRun, -1);
        EXPECT_EQ(State().Results->Result004, 3'000'000);
    };
    Select(tree(), {"sl6.SZP"});
    // A mark in the results that Extend must wipe, while the rounds played stay.
    State().Results->Result010(0) = 99;
    page->cmdext_Click();
    EXPECT_EQ(launches, 1);
    EXPECT_EQ(State().ExtendingRun, 0);
    EXPECT_EQ(configOpen, 0);
    EXPECT_EQ(State().Results->Result010(0), 0);
    // Load had pointed the results at the unpacked temp.SZZ; Extend turns them to the program's
    // own output file.
    EXPECT_EQ(State().ResultsPath, dir / "zrsimout.dat");
    EXPECT_EQ(rounds, 9'000'000); // the archived run's requested rounds
}

} // namespace
} // namespace kel
