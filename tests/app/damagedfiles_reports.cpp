// Rows of the damaged-files table: see damagedfiles.h. The field tables of the records the archive
// page opens for Vantor runs (a game's header and block records inside sl<N>.SZP), walked through
// the archive page's Stats, which opens the Vantor viewer on the run; and the index report
// sl<N>.REP, whose lines the same command shows in the printed index report.
#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <cmath>
#include <functional>
#include <memory>
#include <set>

#include "base/fieldtable.h"
#include "app/wiring.h"
#include "base/oledate.h"
#include "base/recordfile.h"
#include "damagedfiles.h"
#include "index/indexreport.h"
#include "platform/zip.h"
#include "records/archivelog.h"
#include "vantor/resultsfile.h"

namespace kel::apptest {

namespace reportrows {

namespace fs = std::filesystem;

// The modal windows a command opened, by class, each closed as soon as it shows.
struct Modals {
    std::vector<std::string> seen;
};

// Runs `command` with a watch that closes every modal window it opens.
template <typename Fixture>
void WithModalsClosed(Fixture& t, Modals& modals, const std::function<void()>& command)
{
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, t.w.get(), [&modals] {
        if (QWidget* m = QApplication::activeModalWidget(); m && m->isVisible()) {
            modals.seen.push_back(m->metaObject()->className());
            m->close();
        }
    });
    watch.start(5);
    command();
    QApplication::processEvents();
}

// The archive page's Stats on `key` (sl1.SZP, sl1.REP).
template <typename Fixture>
void StatsOnArchive(Fixture& t, const std::string& key)
{
    t.Click("SBar", "Find");
    auto* tree = t.template Find<QTreeWidget>("SSTA");
    ASSERT_NE(tree, nullptr);
    QTreeWidgetItem* node = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it && !node; ++it)
        if ((*it)->data(0, Qt::UserRole).toString().toStdString() == key)
            node = *it;
    ASSERT_NE(node, nullptr) << key << " is not listed";
    tree->clearSelection();
    node->setSelected(true);
    tree->setCurrentItem(node, 0, QItemSelectionModel::NoUpdate);
    QAction* stats = t.template Find<QToolBar>("FBar")->template findChild<QAction*>(QStringLiteral("Stats"));
    ASSERT_NE(stats, nullptr);
    stats->trigger();
    QApplication::processEvents();
}

void CatalogueEntry(const fs::path& dir, int n, const std::string& title, char kind)
{
    ArchiveLogRecord log;
    log.setTitle(title);
    log.setSubtitle("");
    log.setNote("");
    log.setDate(ToOleDate({2026, 5, 4, 10, n, 0}));
    log.setKind(kind);
    ASSERT_TRUE(WriteArchiveLog(dir, n, log).ok());
}

// The Vantor game of the rows: six decks, S17 (deck index 1, slot 0), the only game of its set.
constexpr int kDeck = 1, kSlot = 0;

// Archive 1: a user's Vantor set holding one game with rounds in every cell.
void VantorSetArchive(const fs::path& dir)
{
    VantorHeaderFields header;
    header.rules.fill(-1);
    header.rules[0] = 0;
    header.decks[6] = -1;
    header.players[6] = 3;
    header.layoutMark = 79;
    header.lowestTCIndex = 20;
    header.roundsM = 50;
    const fs::path set = dir / "vantor-set.tmp";
    ASSERT_TRUE(WriteVantorSetStart(set, VantorLayout::Normal, header, SimSetupRecord{}, SimParamRecord{}).ok());
    auto game = std::make_unique<VantorGame>();
    game->layout = VantorLayout::Normal;
    game->header = header;
    // Every cell holds the most rounds a cell can, so each field can be put at its extremes
    // alone: the win/loss of a cell is bounded by its rounds.
    std::fill(game->occ.begin(), game->occ.end(), static_cast<float>(kVantorMaxCellRounds));
    std::fill(game->hist.begin(), game->hist.end(), 1000.0f);
    ASSERT_TRUE(WriteVantorGame(set, kDeck, kSlot, *game).ok());
    const ZipMember m = ZipMember::FromFile(kVantorResultsFileName, set);
    ASSERT_TRUE(WriteZip(dir / "sl1.SZP", {&m, 1}).ok());
    fs::remove(set);
    CatalogueEntry(dir, 1, "Walk Vantor", 'U');
}

// Record `number` of temp.SZZ inside sl1.SZP, read and written back.
std::vector<uint8_t> SetRecord(const fs::path& archive, long number)
{
    std::vector<uint8_t> image;
    EXPECT_TRUE(ReadZipMember(archive, kVantorResultsFileName, image).ok());
    const size_t at = static_cast<size_t>(number - 1) * kVantorRecordLength;
    if (image.size() < at + kVantorRecordLength)
        return {};
    return {image.begin() + static_cast<std::ptrdiff_t>(at),
            image.begin() + static_cast<std::ptrdiff_t>(at + kVantorRecordLength)};
}

void PutSetRecord(const fs::path& archive, long number, const std::vector<uint8_t>& record)
{
    std::vector<uint8_t> image;
    ASSERT_TRUE(ReadZipMember(archive, kVantorResultsFileName, image).ok());
    std::copy(record.begin(), record.end(), image.begin() + static_cast<std::ptrdiff_t>(number - 1) * kVantorRecordLength);
    const ZipMember m = ZipMember::FromBytes(kVantorResultsFileName, image);
    ASSERT_TRUE(WriteZip(archive, {&m, 1}).ok());
}

DamagedFileKind VantorRecordRow(std::string id, std::string kind, const FieldTable& table, int part)
{
    const long number = VantorRecordNumber(VantorLayout::Normal, kDeck, kSlot, part);
    auto modals = std::make_shared<Modals>();
    DamagedFileKind row;
    row.id = std::move(id);
    row.kind = std::move(kind);
    row.names = "sl1.SZP: The Vantor results file is damaged: ";
    row.prepare = [](DamagedFileTest& t) {
        WireEntries();
        VantorSetArchive(t.dir);
        return t.dir / "sl1.SZP";
    };
    row.drive = [modals](DamagedFileTest& t) {
        modals->seen.clear();
        State().UserSettings.setVantorArchive("");
        WithModalsClosed(t, *modals, [&t] { StatsOnArchive(t, "sl1.SZP"); });
    };
    row.expect = [modals](DamagedFileTest&, Damage) {
        EXPECT_TRUE(modals->seen.empty()) << "a window opened on the refused run: " << modals->seen.front();
        EXPECT_NE(State().UserSettings.VantorArchive(), "sl1.SZP");
    };
    row.taken = [modals](DamagedFileTest&, const FileField&, double) {
        EXPECT_EQ(modals->seen, std::vector<std::string>{"kel::frmVantorb"}) << "the viewer did not open the run";
        EXPECT_EQ(State().UserSettings.VantorArchive(), "sl1.SZP");
    };
    row.fields = table;
    row.recordLength = kVantorRecordLength;
    row.readRecord = [number](const fs::path& file) { return SetRecord(file, number); };
    row.writeRecord = [number](const fs::path& file, const std::vector<uint8_t>& rec) { PutSetRecord(file, number, rec); };
    row.fieldsOnly = true;
    return row;
}

// An index report line of the generator's full report: 21 filled rows, counts -10 to 10, as the
// generator composes it (the difference is the first expectation less the second).
ind::IndexReportRecord FullReportLine()
{
    ind::IndexReportRecord line;
    line.setTitle("Hard Hit/Stand - 16 vs. 10: Stand at 0");
    line.setPlay1Name("Stand");
    line.setPlay2Name("Hit");
    for (int i = 0; i < ind::kReportRows; ++i) {
        line.setCounts(i, static_cast<int16_t>(i - 10));
        const float a = -0.54f + 0.01f * static_cast<float>(i), b = -0.53f;
        line.setPlay1EV(i, a);
        line.setPlay2EV(i, b);
        line.setEVDiff(i, static_cast<float>(double{a} - double{b}));
    }
    return line;
}

class IndexReportLineTest : public StartWindowFixture {
public:
    IndexReportLineTest() : StartWindowFixture("app_files_tests", "kelvane-repline-") {}
    using StartWindowFixture::Click;
    using StartWindowFixture::w;
    template <typename T>
    T* Find(const char* name) { return StartWindowFixture::Find<T>(name); }
};

// A line of an archived index report, one field changed at a time, through the archive page's
// Stats: a line the generator cannot write is refused by the report's name and no preview opens;
// every line it can write (each field at its extremes, texts with control characters, anything
// behind the last filled row) opens the printed report.
TEST_F(IndexReportLineTest, EachFieldIsCheckedWhereTheArchivePageReadsTheReport)
{
    WireEntries();
    CatalogueEntry(dir, 1, "Walk indexes", ArchiveLogRecord::kIndexRun);
    Start();
    using Rec = ind::IndexReportRecord;
    const float most = static_cast<float>(ind::kMostExpectation);
    const struct {
        const char* what;
        std::function<void(Rec&)> change;
        const char* problem; // "" when the report is shown
    } cases[] = {
        {"as the generator writes it", [](Rec&) {}, ""},
        {"texts with control characters", [](Rec& r) { r.setTitle("Walk\x0B" "title\x0C"); r.setPlay2Name("H\x01it"); }, ""},
        {"the lowest counts", [](Rec& r) { for (int i = 0; i < 21; ++i) r.setCounts(i, static_cast<int16_t>(i - 38)); }, ""},
        {"the highest counts", [](Rec& r) { for (int i = 0; i < 21; ++i) r.setCounts(i, static_cast<int16_t>(i + 18)); }, ""},
        {"no row filled", [](Rec& r) { for (int i = 0; i < 21; ++i) r.setCounts(i, ind::kEmptyCount); }, ""},
        {"rows behind the last filled", [](Rec& r) { r.setCounts(20, ind::kEmptyCount); r.setPlay1EV(20, std::nanf("")); }, ""},
        {"the largest expectations", [most](Rec& r) { r.setPlay1EV(3, -most); r.setPlay2EV(3, -most); r.setEVDiff(3, 0); }, ""},
        {"a count below the span", [](Rec& r) { r.setCounts(0, -39); }, "the count, row 1 is -39"},
        {"a count above the span", [](Rec& r) { r.setCounts(20, 39); }, "the count, row 21 is 39"},
        {"counts out of order", [](Rec& r) { r.setCounts(5, -7); }, "its count of row 6, -7, does not follow"},
        {"a filled row after an empty one", [](Rec& r) { r.setCounts(2, ind::kEmptyCount); }, "its row 4 holds a count after an empty row"},
        {"an expectation of 1e30", [](Rec& r) { r.setPlay1EV(0, 1e30f); }, "the first play's expectation, row 1 is 1e+30"},
        {"an expectation past the largest", [most](Rec& r) { r.setPlay2EV(20, std::nextafter(most, 1e38f)); }, "the second play's expectation, row 21 is"},
        {"a difference that is not a number", [](Rec& r) { r.setEVDiff(10, std::nanf("")); }, "the difference of the expectations, row 11 is not a number"},
        {"a difference that disagrees", [](Rec& r) { r.setEVDiff(10, 0.5f); }, "its difference of row 11, 0.500000, is not the difference"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Rec line = FullReportLine();
        c.change(line);
        const std::string bytes(reinterpret_cast<const char*>(line.raw().data()), line.raw().size());
        ASSERT_TRUE(WriteFileAtomic(dir / "sl1.REP", bytes + bytes).ok());
        dialogs.messages.clear();
        State().LastMessage.clear();
        Modals modals;
        WithModalsClosed(*this, modals, [this] { StatsOnArchive(*this, "sl1.REP"); });
        std::string said = State().LastMessage;
        for (const std::string& m : dialogs.messages)
            said += "\n" + m;
        if (*c.problem == 0) {
            EXPECT_EQ(said.find("damaged"), std::string::npos) << said;
            EXPECT_EQ(modals.seen.size(), 1u) << "no printed report: " << said;
            continue;
        }
        EXPECT_NE(said.find("The index report sl1.REP is damaged: in its line 1, " + std::string(c.problem)), std::string::npos)
            << said;
        EXPECT_TRUE(modals.seen.empty()) << modals.seen.front();
    }
}

} // namespace reportrows

std::vector<DamagedFileKind> ReportFileKinds()
{
    using namespace reportrows;
    return {
        VantorRecordRow("VantorGameHeader", "a Vantor game's header record in sl<N>.SZP",
                        VantorHeaderFieldTable(VantorLayout::Normal), 1),
        VantorRecordRow("VantorGameBlock", "a Vantor game's block record in sl<N>.SZP",
                        VantorBlockFieldTable(VantorLayout::Normal), 2),
    };
}

} // namespace kel::apptest
