#include "archive/catalogue.h"

#include <gtest/gtest.h>

#include "archive/archiveentry.h"
#include "archive_fixture.h"

namespace kel {
namespace {

using archivetest::ArchiveFolderTest;
using archivetest::Entry;

class CatalogueTest : public ArchiveFolderTest {
protected:
    ArchiveTreeModel Tree(ArchiveTreeKind kind, int16_t sort = 0, bool showFiles = false)
    {
        ArchiveTreeOptions o;
        o.kind = kind;
        o.sort = sort;
        o.showFiles = showFiles;
        o.locale = FormatLocale::EnglishUS();
        return BuildArchiveTree(dir, o);
    }
    static std::vector<std::string> Keys(const std::vector<const ArchiveNode*>& nodes)
    {
        std::vector<std::string> keys;
        for (const ArchiveNode* n : nodes)
            keys.push_back(n->key);
        return keys;
    }
    static std::vector<std::string> Texts(const ArchiveTreeModel& t, const std::string& parent)
    {
        std::vector<std::string> texts;
        for (const ArchiveNode* n : t.children(parent))
            texts.push_back(n->text);
        return texts;
    }
};

TEST_F(CatalogueTest, AnEmptyFolderShowsTheCategoriesOfEachTree)
{
    const ArchiveTreeModel start = Tree(ArchiveTreeKind::Start);
    std::vector<std::string> keys;
    std::vector<std::string> expanded;
    for (const ArchiveNode& n : start.nodes) {
        keys.push_back(n.key);
        if (n.expanded)
            expanded.push_back(n.key);
        EXPECT_EQ(n.text, n.key);
        EXPECT_TRUE(n.bold);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{kArchiveRoot, kCatVantor, kCatIncluded, kCatUser, kCatOld, kCatIndex,
                                              kCatMulti, kCatBatch, kCatImported, kCatBasic}));
    EXPECT_EQ(expanded, (std::vector<std::string>{kArchiveRoot, kCatBasic}));

    const ArchiveTreeModel vantor = Tree(ArchiveTreeKind::Vantor);
    keys.clear();
    for (const ArchiveNode& n : vantor.nodes) {
        keys.push_back(n.key);
        EXPECT_TRUE(n.expanded) << n.key;
    }
    EXPECT_EQ(keys, (std::vector<std::string>{kArchiveRoot, kCatVantor, kCatIncluded, kCatUser, kCatOld}));
}

TEST_F(CatalogueTest, EachKindGoesToItsCategory)
{
    struct Case {
        const char* ext;
        char kind;
        const char* start;  // category in the start window's tree ("" = not listed)
        const char* vantor; // in the Vantor window's
    };
    const Case cases[] = {
        {".SZP", 'N', kCatIncluded, kCatIncluded}, {".SZP", 'U', kCatUser, kCatUser},
        {".SZP", 'C', kCatOld, kCatOld},           {".SZP", '\0', kCatOld, ""},
        {".SZP", 'I', kCatImported, ""},           {".SZP", ' ', kCatBasic, ""},
        {".SZP", 'X', kCatBasic, ""},              {".SZP", 'M', kCatMulti, ""},
        {".SZP", 'B', kCatBatch, ""},              {".REP", 'X', kCatIndex, ""},
    };
    int32_t n = 0;
    for (const Case& c : cases) {
        ++n;
        Archive(n, {"Run " + std::to_string(n), c.kind}, c.ext);
    }
    const ArchiveTreeModel start = Tree(ArchiveTreeKind::Start);
    const ArchiveTreeModel vantor = Tree(ArchiveTreeKind::Vantor);
    n = 0;
    for (const Case& c : cases) {
        const std::string key = "sl" + std::to_string(++n) + c.ext;
        SCOPED_TRACE(key + " kind " + std::string(1, c.kind));
        const ArchiveNode* node = start.find(key);
        if (*c.start == 0) {
            EXPECT_EQ(node, nullptr);
        } else {
            ASSERT_NE(node, nullptr);
            EXPECT_FALSE(node->bold);
            EXPECT_EQ(node->image, kImageRun);
            // Batch and MultiSim runs hang under a group of their set.
            const std::string category = c.kind == 'M' || c.kind == 'B' ? start.find(node->parent)->parent : node->parent;
            EXPECT_EQ(category, c.start);
        }
        const ArchiveNode* v = vantor.find(key);
        if (*c.vantor == 0) {
            EXPECT_EQ(v, nullptr);
        } else {
            ASSERT_TRUE(v && v->parent == c.vantor);
        }
    }
}

// An archive the catalogue holds no entry for (past the catalogue's end, in a record cut short, in
// the blank places the writer leaves, or with no catalogue at all) reads as the empty entry: it is
// listed by its file name, a basic run (an index report for sl<N>.REP), and nothing is said. The
// archive file decides whether a run is there.
TEST_F(CatalogueTest, ArchivesWithoutAnEntryAreListedAsEmptyEntries)
{
    Archive(1, {"Sound", 'U'});
    Archive(2, {"Report", 'X'}, ".REP");
    Archive(5, {"Last", ' '}); // records 3 and 4 are the blank places before it
    std::filesystem::copy_file(dir / "sl1.SZP", dir / "sl3.SZP");
    std::filesystem::copy_file(dir / "sl2.REP", dir / "sl4.REP");
    std::filesystem::copy_file(dir / "sl1.SZP", dir / "sl9.SZP"); // past the catalogue's end
    std::filesystem::resize_file(dir / "ARC.LOG", 4 * 212 + 100); // record 5 cut short after its texts

    const struct {
        const char* key;
        const char* parent;
        const char* text;
    } listed[] = {
        {"sl1.SZP", kCatUser, "24/03/05 14:07 - Sound (1,000,000)"},
        {"sl3.SZP", kCatBasic, "sl3.SZP (0)"},
        {"sl4.REP", kCatIndex, "sl4.REP"},
        {"sl5.SZP", kCatBasic, "Last (0)"}, // its title survived the cut, its date did not
        {"sl9.SZP", kCatBasic, "sl9.SZP (0)"},
    };
    const ArchiveTreeModel start = Tree(ArchiveTreeKind::Start);
    for (const auto& c : listed) {
        const ArchiveNode* node = start.find(c.key);
        ASSERT_NE(node, nullptr) << c.key;
        EXPECT_EQ(node->parent, c.parent) << c.key;
        EXPECT_EQ(node->text, c.text) << c.key;
    }
    EXPECT_TRUE(start.damage.empty()) << start.damage.front();
    EXPECT_EQ(CatalogueDamageText(start), "");
    EXPECT_EQ(CatalogueEntry(dir, 9).Kind(), ArchiveLogRecord::kBasicRun);

    // Without a catalogue every archive is listed so, and the Vantor tree, which cannot tell a
    // Vantor run without its entry from a file that is neither a run nor a set, lists none of them.
    std::filesystem::remove(dir / "ARC.LOG");
    const ArchiveTreeModel bare = Tree(ArchiveTreeKind::Start);
    EXPECT_EQ(bare.find("sl1.SZP")->text, "sl1.SZP (0)");
    EXPECT_EQ(bare.find("sl2.REP")->parent, kCatIndex);
    EXPECT_TRUE(bare.damage.empty());
    EXPECT_EQ(Tree(ArchiveTreeKind::Vantor).children(kCatUser).size(), 0u);
    EXPECT_TRUE(Tree(ArchiveTreeKind::Vantor).damage.empty());
}

// The archive file tells its kind: a run without a catalogue entry is listed as the kind of run its
// file holds (a Vantor set with the Vantor runs of its layout, in both trees), and every run shows
// the rounds its file holds, whatever its entry says. An entry that names another kind of run than
// its file holds is the catalogue's damage, unless it never named one: an entry without the moment
// of a run's archiving (what Notes made of an empty entry) and an imported run ("I") take the kind
// of their file. The oldest runs' kind of code 0 stays as it is.
TEST_F(CatalogueTest, ArchiveFilesTellTheirKindAndTheirRounds)
{
    const CivilDateTime when{2024, 3, 5, 14, 7, 9};
    VantorSetFile(dir, 1, VantorLayout::Extended, 5);   // no entry
    VantorSetFile(dir, 2, VantorLayout::Old, 0);        // no entry
    RunFile(dir, 3, 2e6f);                              // no entry
    RunArchive(4, {"Told wrong", ' ', when, 7e6f});
    RunFile(dir, 4, 5e6f);                              // the run holds 5,000,000 rounds
    VantorSetFile(dir, 5, VantorLayout::Normal, 3);
    CatalogueBefore(dir, 5);
    ASSERT_TRUE(WriteArchiveLog(dir, 5, Record({"Basic?", ' ', when})).ok());
    RunArchive(6, {"Vantor?", 'U', when});
    VantorSetFile(dir, 7, VantorLayout::Normal, 3);
    ArchiveLogRecord noted = EmptyArchiveLogEntry(); // Notes over an empty entry, before
    noted.setTitle("Noted");
    ASSERT_TRUE(WriteArchiveLog(dir, 7, noted).ok());
    VantorSetFile(dir, 8, VantorLayout::Normal, 3);
    ASSERT_TRUE(WriteArchiveLog(dir, 8, Record({"Came in", 'I', when, 0})).ok());
    VantorSetFile(dir, 9, VantorLayout::Old, 0);
    ASSERT_TRUE(WriteArchiveLog(dir, 9, Record({"New layout?", 'U', when})).ok());
    VantorSetFile(dir, 10, VantorLayout::Normal, 3);
    ASSERT_TRUE(WriteArchiveLog(dir, 10, Record({"Oldest kind", '\0', when})).ok());

    const struct {
        const char* key;
        const char* parent; // "": not listed
        const char* text;
        const char* vantorText; // "": not listed in the Vantor tree
    } listed[] = {
        {"sl1.SZP", kCatUser, "sl1.SZP (5,000,000)", "sl1.SZP (5,000,000)"},
        {"sl2.SZP", kCatOld, "sl2.SZP (0)", "sl2.SZP"},
        {"sl3.SZP", kCatBasic, "sl3.SZP (2,000,000)", ""},
        {"sl4.SZP", kCatBasic, "24/03/05 14:07 - Told wrong (5,000,000)", ""},
        {"sl5.SZP", kCatBasic, "sl5.SZP (damaged)", ""},
        {"sl6.SZP", kCatBasic, "sl6.SZP (damaged)", ""},
        {"sl7.SZP", kCatUser, "Noted (3,000,000)", "Noted (3,000,000)"},
        {"sl8.SZP", kCatUser, "24/03/05 14:07 - Came in (3,000,000)", "24/03/05 14:07 - Came in (3,000,000)"},
        {"sl9.SZP", kCatBasic, "sl9.SZP (damaged)", ""},
        {"sl10.SZP", kCatOld, "24/03/05 14:07 - Oldest kind (3,000,000)", ""},
    };
    const ArchiveTreeModel start = Tree(ArchiveTreeKind::Start);
    const ArchiveTreeModel vantor = Tree(ArchiveTreeKind::Vantor);
    for (const auto& c : listed) {
        SCOPED_TRACE(c.key);
        const ArchiveNode* node = start.find(c.key);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->parent, c.parent);
        EXPECT_EQ(node->text, c.text);
        const ArchiveNode* v = vantor.find(c.key);
        EXPECT_EQ(v ? v->text : "", c.vantorText);
    }
    EXPECT_EQ(start.damage, (std::vector<std::string>{
                                "its entry for sl5.SZP names a simulation run, but sl5.SZP holds a Vantor run of the "
                                "normal count range",
                                "its entry for sl6.SZP names a Vantor run, but sl6.SZP holds a simulation run",
                                "its entry for sl9.SZP names a Vantor run, but sl9.SZP holds a Vantor run of the old layout"}));

    // The commands read the same entries.
    const struct {
        int32_t n;
        char kind;
        int16_t flag;
        float rounds;
    } entries[] = {{1, 'U', -1, 5e6f}, {2, 'C', 0, 0}, {3, ' ', 0, 2e6f}, {4, ' ', 0, 5e6f},
                   {7, 'U', 0, 3e6f},  {8, 'U', 0, 3e6f}, {10, '\0', 0, 3e6f}};
    for (const auto& e : entries) {
        SCOPED_TRACE(e.n);
        ArchiveLogRecord rec;
        const Status s = ReadArchiveEntry(dir, e.n, "sl" + std::to_string(e.n) + ".SZP", rec);
        ASSERT_TRUE(s.ok()) << s.message();
        EXPECT_EQ(rec.Kind(), e.kind);
        EXPECT_EQ(rec.ExtendedRange(), e.flag);
        EXPECT_EQ(rec.Rounds(), e.rounds);
        EXPECT_EQ(CatalogueEntry(dir, e.n), rec);
    }
    ArchiveLogRecord rec;
    EXPECT_EQ(ReadArchiveEntry(dir, 6, "sl6.SZP", rec).message(),
              "The archive catalogue ARC.LOG is damaged: its entry for sl6.SZP names a Vantor run, but sl6.SZP holds a "
              "simulation run.");
}

// A run whose entry holds a field out of range is listed by its file name, marked damaged, under
// "Basic Simulations" in the start window's tree and not at all in the Vantor window's; the model
// says what is wrong with each. Nothing of a damaged entry shows. An index report whose entry was
// written for a run of another kind is damaged too, so that it is listed and can be deleted.
TEST_F(CatalogueTest, RunsWithADamagedEntryAreListedByTheirFileNames)
{
    Archive(1, {"Sound", 'U'});
    Archive(2, {"Garbled", 'U'});
    Archive(3, {"Report of a batch", 'B'}, ".REP");
    Archive(4, {"Far off", 'U', {9999, 12, 31, 0, 0, 0}});
    ArchiveLogRecord garbled = CatalogueEntry(dir, 2);
    garbled.setKind('\x93');
    ASSERT_TRUE(WriteArchiveLog(dir, 2, garbled).ok());
    ArchiveLogRecord farOff = CatalogueEntry(dir, 4);
    farOff.setDate(farOff.Date() + 1); // the day after the calendar's last
    ASSERT_TRUE(WriteArchiveLog(dir, 4, farOff).ok());

    const ArchiveTreeModel start = Tree(ArchiveTreeKind::Start);
    for (const char* key : {"sl2.SZP", "sl3.REP", "sl4.SZP"}) {
        const ArchiveNode* node = start.find(key);
        ASSERT_NE(node, nullptr) << key;
        EXPECT_EQ(node->text, std::string(key) + " (damaged)");
        EXPECT_EQ(node->parent, kCatBasic) << key;
    }
    EXPECT_EQ(start.find("sl1.SZP")->parent, kCatUser);
    EXPECT_EQ(start.damage, (std::vector<std::string>{
                                "its entry for sl2.SZP has the archive kind of code 147, which no archive has",
                                "its entry for sl3.REP is the entry of a batch run, not of an index report",
                                "its entry for sl4.SZP holds no date"}));
    EXPECT_EQ(CatalogueDamageText(start),
              "The archive catalogue ARC.LOG is damaged: its entry for sl2.SZP has the archive kind of code 147, which "
              "no archive has; its entry for sl3.REP is the entry of a batch run, not of an index report; its entry for "
              "sl4.SZP holds no date. The archive lists those runs by their file names, marked damaged; Delete removes a "
              "run.");

    const ArchiveTreeModel vantor = Tree(ArchiveTreeKind::Vantor);
    EXPECT_NE(vantor.find("sl1.SZP"), nullptr);
    EXPECT_EQ(vantor.find("sl2.SZP"), nullptr);
    EXPECT_EQ(vantor.damage.size(), 2u); // the Vantor tree reads no index report
    EXPECT_EQ(CatalogueDamageText(vantor).rfind("The archive catalogue ARC.LOG is damaged: its entry for sl2.SZP has the "
                                                "archive kind of code 147, which no archive has; its entry for sl4.SZP",
                                                0),
              0u);
    EXPECT_NE(CatalogueDamageText(vantor).find("This list leaves those runs out; the archive page of the start window lists "
                                               "them by their file names, marked damaged."),
              std::string::npos);
    Archive(2, {"Mended", 'U'});
    Archive(3, {"Report", 'X'}, ".REP");
    Archive(4, {"Near", 'U'});
    EXPECT_EQ(CatalogueDamageText(Tree(ArchiveTreeKind::Start)), "");
}

// A long catalogue written over with noise: every damaged run is listed marked damaged, and the
// page's message names the first few and counts the rest, so that it fits the screen.
TEST_F(CatalogueTest, ManyDamagedEntriesAreCountedInTheMessage)
{
    for (int n = 1; n <= 40; ++n)
        Archive(n, {"Run " + std::to_string(n)});
    for (int n = 11; n <= 40; ++n) {
        ArchiveLogRecord r = CatalogueEntry(dir, n);
        r.setRounds(-3e9f);
        ASSERT_TRUE(WriteArchiveLog(dir, n, r).ok());
    }

    const ArchiveTreeModel start = Tree(ArchiveTreeKind::Start);
    EXPECT_EQ(start.damage.size(), 30u);
    for (int n = 11; n <= 40; ++n) {
        const std::string key = "sl" + std::to_string(n) + ".SZP";
        ASSERT_NE(start.find(key), nullptr) << key;
        EXPECT_EQ(start.find(key)->text, key + " (damaged)");
    }
    const std::string text = CatalogueDamageText(start);
    EXPECT_EQ(text.rfind("The archive catalogue ARC.LOG is damaged: its entry for sl11.SZP: the number of rounds is "
                         "-3000000000; it must be a whole number from -2147483648 to 300000000000",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find("; and 25 more archives have no sound entry. The archive lists those runs"), std::string::npos)
        << text;
    size_t named = 0;
    for (size_t at = text.find("rounds is -3000000000"); at != std::string::npos; at = text.find("rounds is -3000000000", at + 1))
        ++named;
    EXPECT_EQ(named, kDamageNamed);
}

TEST_F(CatalogueTest, RunTextsAndTheirSuffix)
{
    // The whole text is trimmed, not the title inside it.
    Archive(1, {"  Six decks  ", ' ', {2024, 3, 5, 14, 7, 9}, 2'500'000, "", "  a note  "});
    Archive(2, {"Vantor", 'U', {2023, 12, 31, 9, 5, 0}, 0});
    Archive(3, {"Report", 'X', {2022, 1, 2, 3, 4, 5}, 77, "", "rep note"}, ".REP");
    Archive(4, {"Big", 'I', {2024, 1, 1, 0, 0, 0}, 1.5e9f});
    Archive(5, {"Edge", 'I', {2024, 1, 1, 0, 1, 0}, 999'999'936.0f}); // the largest float below 10^9 (seven digits shown)
    Archive(6, {"Blank note", 'I', {2024, 1, 1, 0, 2, 0}, 1e9f, "", std::string(80, ' ')});

    const ArchiveTreeModel t = Tree(ArchiveTreeKind::Start, 0, true);
    EXPECT_EQ(t.find("sl1.SZP")->text, "24/03/05 14:07 -   Six decks (2,500,000) [sl1.SZP] [a note]");
    EXPECT_EQ(t.find("sl2.SZP")->text, "23/12/31 09:05 - Vantor (0) [sl2.SZP]");
    EXPECT_EQ(t.find("sl3.REP")->text, "22/01/02 03:04 - Report [rep note]"); // no rounds, no file
    EXPECT_EQ(t.find("sl4.SZP")->text, "24/01/01 00:00 - Big (1.5000e09) [sl4.SZP]");
    EXPECT_EQ(t.find("sl5.SZP")->text, "24/01/01 00:01 - Edge (999,999,900) [sl5.SZP]");
    EXPECT_EQ(t.find("sl6.SZP")->text, "24/01/01 00:02 - Blank note (1.0000e09) [sl6.SZP]");

    // By name: the Vantor runs and the index reports put their title first.
    const ArchiveTreeModel byName = Tree(ArchiveTreeKind::Start, 2);
    EXPECT_EQ(byName.find("sl2.SZP")->text, "Vantor - 23/12/31 09:05 (0)");
    EXPECT_EQ(byName.find("sl3.REP")->text, "Report - 22/01/02 03:04 [rep note]");
    EXPECT_EQ(byName.find("sl1.SZP")->text, "24/03/05 14:07 -   Six decks (2,500,000) [a note]");

    // The Vantor window leaves out a rounds part of 0.
    EXPECT_EQ(Tree(ArchiveTreeKind::Vantor).find("sl2.SZP")->text, "23/12/31 09:05 - Vantor");
}

TEST_F(CatalogueTest, NoteWhoseFirstByteIsZeroAddsNothing)
{
    ArchiveLogRecord r;
    EXPECT_EQ(NotePart(r), "");
    r.setNote("x");
    EXPECT_EQ(NotePart(r), " [x]");
    r.setByte(ArchiveLogRecord::kNote, 0);
    EXPECT_EQ(NotePart(r), "");
}

TEST_F(CatalogueTest, SortOrdersOfBothTrees)
{
    Archive(1, {"Beta", 'N', {2024, 1, 1, 10, 0, 0}});
    Archive(2, {"Alpha", 'N', {2024, 1, 3, 10, 0, 0}});
    Archive(3, {"Gamma", 'N', {2024, 1, 2, 10, 0, 0}});
    Archive(4, {"Zed", ' ', {2024, 1, 3, 10, 0, 0}});
    Archive(5, {"Abe", ' ', {2024, 1, 1, 10, 0, 0}});
    auto titles = [](const ArchiveTreeModel& t, const char* cat) {
        std::vector<std::string> out;
        for (const ArchiveNode* n : t.children(cat))
            out.push_back(t.find(n->key)->key);
        return out;
    };
    const std::vector<std::string> newestFirst{"sl2.SZP", "sl3.SZP", "sl1.SZP"};
    const std::vector<std::string> oldestFirst{"sl1.SZP", "sl3.SZP", "sl2.SZP"};
    const std::vector<std::string> byTitle{"sl2.SZP", "sl1.SZP", "sl3.SZP"};
    EXPECT_EQ(titles(Tree(ArchiveTreeKind::Start, 0), kCatIncluded), newestFirst);
    EXPECT_EQ(titles(Tree(ArchiveTreeKind::Start, 1), kCatIncluded), oldestFirst);
    EXPECT_EQ(titles(Tree(ArchiveTreeKind::Start, 2), kCatIncluded), byTitle);
    EXPECT_EQ(titles(Tree(ArchiveTreeKind::Start, -1), kCatIncluded), oldestFirst);
    EXPECT_EQ(titles(Tree(ArchiveTreeKind::Vantor, 0), kCatIncluded), oldestFirst);
    EXPECT_EQ(titles(Tree(ArchiveTreeKind::Vantor, 1), kCatIncluded), newestFirst);
    EXPECT_EQ(titles(Tree(ArchiveTreeKind::Vantor, 2), kCatIncluded), byTitle);
    // Basic runs keep their date order in every setting.
    for (int16_t sort : {0, 1, 2})
        EXPECT_EQ(titles(Tree(ArchiveTreeKind::Start, sort), kCatBasic), (std::vector<std::string>{"sl5.SZP", "sl4.SZP"}));
}

TEST_F(CatalogueTest, RunsOfOneSetShareTheirGroup)
{
    Archive(1, {"batch.btc", 'B', {2024, 2, 1, 8, 30, 5}, 1e6f, "First config"});
    Archive(2, {"batch.btc", 'B', {2024, 2, 1, 8, 30, 50}, 2e6f, "Second config"});
    Archive(3, {"batch.btc", 'B', {2024, 2, 1, 8, 31, 1}, 3e6f, "Third config"});
    const ArchiveTreeModel t = Tree(ArchiveTreeKind::Start);
    EXPECT_EQ(Texts(t, kCatBatch), (std::vector<std::string>{"24/02/01 08:30 - batch.btc", "24/02/01 08:31 - batch.btc"}));
    EXPECT_EQ(Texts(t, "24/02/01 08:30 - batch.btc"),
              (std::vector<std::string>{"24/02/01 08:30 - First config #1 (1,000,000)",
                                        "24/02/01 08:30 - Second config #2 (2,000,000)"}));
    EXPECT_EQ(Keys(t.children("24/02/01 08:31 - batch.btc")), (std::vector<std::string>{"sl3.SZP"}));
}

// A batch group shows its file's name, also for catalogues that stored the whole path, and the
// runs of a group that share their minute and configuration are told apart by their numbers.
TEST_F(CatalogueTest, BatchGroupsShowTheFileNameAndRunsTheirNumbers)
{
    const struct {
        const char* stored;
        const char* shown;
    } titles[] = {
        {"/tmp/kelvane-x/batches/batch94.btc", "batch94.btc"},
        {"C:\\Sims\\night.btc", "night.btc"},
        {"  plain.btc  ", "plain.btc"},
        {"Walk94", "Walk94"}, // a MultiSim set's configuration name
        {"", ""},
    };
    for (const auto& c : titles)
        EXPECT_EQ(BatchFileTitle(c.stored), c.shown) << c.stored;

    for (int32_t n = 4; n <= 6; ++n)
        Archive(n, {"/tmp/kelvane-x/batches/batch94.btc", 'B', {2024, 2, 1, 8, 30, n}, 1e7f, "Walk94"});
    Archive(7, {"/tmp/kelvane-x/Walk.btc", 'M', {2024, 2, 1, 8, 40, 0}, 1e6f, "Walk Cards=52"});
    const ArchiveTreeModel t = Tree(ArchiveTreeKind::Start);
    EXPECT_EQ(Texts(t, kCatBatch), std::vector<std::string>{"24/02/01 08:30 - batch94.btc"});
    EXPECT_EQ(Texts(t, "24/02/01 08:30 - batch94.btc"),
              (std::vector<std::string>{"24/02/01 08:30 - Walk94 #4 (10,000,000)", "24/02/01 08:30 - Walk94 #5 (10,000,000)",
                                        "24/02/01 08:30 - Walk94 #6 (10,000,000)"}));
    EXPECT_EQ(Texts(t, kCatMulti), std::vector<std::string>{"24/02/01 08:40 - Walk.btc"});
    EXPECT_EQ(Keys(t.children("24/02/01 08:40 - Walk.btc")), std::vector<std::string>{"sl7.SZP"});
}

// Archive numbers are 32-bit: a run numbered above 32767 is listed like any other.
TEST_F(CatalogueTest, ArchiveNumbersOfFileNames)
{
    const std::pair<const char*, int32_t> cases[] = {
        {"sl17.SZP", 17}, {"SL9.rep", 9}, {"sl40000.SZP", 40000}, {"sl2147483647.SZP", 2147483647},
        {"sl007.SZP", 7}, {"slabc.SZP", 0}, {"sl0.SZP", 0}, {"sl-3.SZP", 0}, {"sl2147483648.SZP", 0},
        {"sl.SZP", 0},    {"sl5.SZZ", 0},   {"xl5.SZP", 0}, {"sl 5.SZP", 0},
    };
    for (const auto& [name, n] : cases)
        EXPECT_EQ(ArchiveNumberOf(name).value_or(0), n) << name;

    Archive(40000, {"Late", ' '});
    std::ofstream(dir / "slabc.SZP") << "x";
    const ArchiveTreeModel t = Tree(ArchiveTreeKind::Start);
    ASSERT_NE(t.find("sl40000.SZP"), nullptr);
    EXPECT_NE(t.find("sl40000.SZP")->text.find("Late"), std::string::npos);
    EXPECT_EQ(t.find("slabc.SZP"), nullptr);
}

TEST_F(CatalogueTest, SelectionCheckRejectsCategories)
{
    EXPECT_TRUE(SelectionIsAcceptable({}));
    EXPECT_TRUE(SelectionIsAcceptable({{"sl1.SZP", {}}, {"24/02/01 08:30 - batch.btc", {"sl2.SZP", "sl3.SZP"}}}));
    EXPECT_FALSE(SelectionIsAcceptable({{"sl1.SZP", {}}, {kCatVantor, {kCatIncluded}}}));
    EXPECT_FALSE(SelectionIsAcceptable({{kCatBasic, {"sl1.SZP"}}}));
    EXPECT_FALSE(SelectionIsAcceptable({{"Archivesx", {kArchiveRoot}}}));
    EXPECT_TRUE(SelectionIsAcceptable({{"archives", {}}})); // exact, case-sensitive
}

TEST_F(CatalogueTest, SortButtonCycle)
{
    const std::pair<int16_t, int16_t> cases[] = {{-1, 1}, {0, 1}, {1, 2}, {2, 0}, {7, 7}};
    for (const auto& [from, to] : cases)
        EXPECT_EQ(NextArchiveSort(from), to) << from;
}

} // namespace
} // namespace kel
