// The index report: composing a line from the engine's per-row results, the printed report,
// filing temp.rep in the archive, and the strategy output.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "base/recordfile.h"
#include "index/indexreport.h"
#include "index/indexstrategy.h"
#include "records/archivelog.h"

namespace kel::ind {
namespace {

namespace fs = std::filesystem;

// Builds a complete input for one report line, from which each test changes only the fields it is
// about. The look is computed from the legends here, so a test that replaces the legends must call
// LookOf again.
ReportLineInput Line(TableKind kind, int code, bool full = false)
{
    ReportLineInput in;
    in.kind = kind;
    in.code = code;
    in.legends = {"Double Down", "No Double Down", "DD >= Value", "Split < Value"};
    in.look = LookOf(kind, code, in.legends);
    in.caption = "ZeZurir Results: Hard Double Down: S17";
    in.hand = "11";
    in.dealer = "A";
    in.fullReport = full;
    // The first two values grow with the engine row, so reading a wrong row changes the
    // expectations. The third is the number they are divided by, and it also decides whether a row
    // is shown at all.
    in.report1 = [](int r) { return 100.0 * r; };
    in.report2 = [](int r) { return 10.0 * r; };
    in.report3 = [](int r) { return 40000.0; };
    return in;
}

std::vector<int> Counts(const IndexReportRecord& rec)
{
    std::vector<int> c;
    for (int i = 0; i < kReportRows; ++i)
        if (rec.Counts(i) != kEmptyCount)
            c.push_back(rec.Counts(i));
    return c;
}

std::vector<int> Range(int from, int to)
{
    std::vector<int> v;
    // Both ends are included: Range(-7, 13) has 21 values, as many as a full report line can show.
    for (int i = from; i <= to; ++i)
        v.push_back(i);
    return v;
}

TEST(ReportLine, CountsAroundTheIndex)
{
    IndexReportRecord rec;
    ComposeReportLine(Line(kHardDD, 3), rec);
    // The short report shows the index with one count on either side.
    EXPECT_EQ(Counts(rec), (std::vector<int>{2, 3, 4}));
    // The title drops the caption's text up to the results heading, adds hand and dealer card, and
    // puts the index in place of Value in the legend. Blanks pad the field, hence the three at the
    // end.
    EXPECT_EQ(rec.Title().substr(0, 44), "Hard Double Down: S17 - 11 vs. A: DD >= 3   ");
    EXPECT_EQ(rec.Play1Name(), "Double Down    ");
    // Rows are count + offset + 40: at count 2 row 42.
    EXPECT_FLOAT_EQ(rec.Play1EV(0), 2 * 4200.0f / 40000);
    // At row 42 the plays give 0.21 and 0.021, so the difference is 0.189.
    EXPECT_FLOAT_EQ(rec.EVDiff(0), 2 * 4200.0f / 40000 - 2 * 420.0f / 40000);

    ComposeReportLine(Line(kHardDD, 3, true), rec);
    // The full report reaches ten counts to either side of the index, 3 - 10 to 3 + 10.
    EXPECT_EQ(Counts(rec), Range(-7, 13));
    ComposeReportLine(Line(kHardDD, -35, true), rec);
    // The span would be -45 to -25, but no count below -38 is shown, which leaves 14 rows.
    EXPECT_EQ(Counts(rec), Range(-38, -25));
    ComposeReportLine(Line(kHardDD, kCodeAlways), rec);
    // A cell that is always played has no index to centre on: the short report shows no counts,
    // and the full one below centres on 0.
    EXPECT_TRUE(Counts(rec).empty());
    ComposeReportLine(Line(kHardDD, kCodeAlways, true), rec);
    EXPECT_EQ(Counts(rec), Range(-10, 10));
    // A reversed index is stored with kReversedOffset subtracted. It must be decoded to 3 before
    // the counts are chosen, and it selects the fourth legend instead of the third.
    ReportLineInput blue = Line(kSplit, 3 - kReversedOffset);
    ComposeReportLine(blue, rec);
    EXPECT_EQ(Counts(rec), (std::vector<int>{2, 3, 4}));
    EXPECT_NE(rec.Title().find("Split < 3"), std::string::npos);

    ReportLineInput nc = Line(kHardDD, 3, true);
    // Without a count only count 0 has a meaning, so the full report shrinks to that one row.
    nc.noCount = true;
    ComposeReportLine(nc, rec);
    EXPECT_EQ(Counts(rec), (std::vector<int>{0}));
}

TEST(ReportLine, ThinRowsAndRowsOutsideTheEngineAreLeftOut)
{
    IndexReportRecord rec;
    ReportLineInput in = Line(kHardDD, 3, true);
    // The limit lies between the two values: 30000 is too few and 30001 is enough. Row 43 is count
    // 3 + 40.
    in.report3 = [](int r) { return r == 43 ? 30000.0 : 30001.0; }; // count 3 has too few hands
    ComposeReportLine(in, rec);
    std::vector<int> want = Range(-7, 13);
    want.erase(std::find(want.begin(), want.end(), 3));
    EXPECT_EQ(Counts(rec), want); // no gap left in the entries
    // A large offset puts counts past the engine's 81 rows: those are skipped, never read.
    in = Line(kHardDD, 30, true);
    // The row becomes count + 15 + 40, so count 20 reads row 75 and count 25 reads row 80, the
    // last one. The span wanted from 26 on falls away.
    in.ircAdjust = 15;
    // The checks sit inside the callback, so a row that is read and then discarded would fail the
    // test as well.
    in.report3 = [](int r) {
        EXPECT_GE(r, 0);
        EXPECT_LE(r, 80);
        return 40000.0;
    };
    ComposeReportLine(in, rec);
    EXPECT_EQ(Counts(rec), Range(20, 25));
}

TEST(ReportLine, PlayNamesAndInsuranceFormula)
{
    IndexReportRecord rec;
    ReportLineInput in = Line(kHardHS, 4);
    in.legends = {"Hit", "Stand", "Hit < Value", ""};
    // The look made by Line() still carries the double-down legends, so it is computed anew from
    // the ones just set.
    in.look = LookOf(kHardHS, 4, in.legends);
    ComposeReportLine(in, rec);
    // The first play is the one taken at or above the index. For hit/stand that is the second
    // legend, so the names change places.
    EXPECT_EQ(TrimField(rec.Play1Name()), "Stand");
    EXPECT_EQ(TrimField(rec.Play2Name()), "Hit");

    in = Line(kInsurance, 3);
    in.legends = {"Insure", "Don't Insure", "Insure >= Value", ""};
    in.look = LookOf(kInsurance, 3, in.legends);
    ComposeReportLine(in, rec);
    EXPECT_EQ(TrimField(rec.Play1Name()), "Insure");
    // The insurance expectation is not doubled: 4200 / 40000 = 0.105. The second term of the
    // difference still is, which gives 0.105 - 0.021 = 0.084.
    EXPECT_FLOAT_EQ(rec.Play1EV(0), 4200.0f / 40000);
    EXPECT_FLOAT_EQ(rec.EVDiff(0), 4200.0f / 40000 - 2 * 420.0f / 40000);
}

TEST(PrintedReport, TitlesTablesAndFormats)
{
    IndexReportRecord none, three;
    ComposeReportLine(Line(kHardDD, kCodeAlways), none);
    ReportLineInput in = Line(kHardDD, 3);
    in.report1 = [](int) { return 5000.0; };   // 2 x 5000 / 40000 = 0.25
    in.report2 = [](int) { return -400.0; };   // -0.02
    ComposeReportLine(in, three);
    const PrintedReport r = BuildPrintedIndexReport({none, three}, "Kelvane", "Monday, 14 December 2026");
    EXPECT_EQ(r.header, "|ZeZurir Report ");
    EXPECT_EQ(r.footer, "Orvantis Simulator Kelvane V3.1|");
    ASSERT_EQ(r.blocks.size(), 3u + 1 + 3); // frame, date, blank; a title alone; title, table, blank
    EXPECT_EQ(r.blocks[3].text.size(), 80u);
    // The first line has no counts and so no table, and block 4 is already the title of the second
    // line.
    EXPECT_EQ(r.blocks[4].kind, PrintedBlock::Paragraph);
    const PrintedBlock& t = r.blocks[5];
    ASSERT_EQ(t.kind, PrintedBlock::Table);
    EXPECT_EQ(t.format, (std::vector<std::string>{"^600", "^2000", "^2000", "^2000"}));
    // A heading row and one row for each of the counts 2, 3 and 4.
    ASSERT_EQ(t.rows.size(), 4u);
    EXPECT_EQ(t.rows[0], (std::vector<std::string>{"Index", "Double Down", "No Double Down", "Diff"}));
    EXPECT_EQ(t.rows[1], (std::vector<std::string>{"2", "0.250000", "-0.020000", "0.270000"}));

    // Texts pasted with control characters are printed with blanks in their place.
    three.setTitle("Walk\x0B" "title\x0C");
    three.setPlay1Name("Dou\tble");
    const PrintedReport cleaned = BuildPrintedIndexReport({three}, "Kelvane", "Monday, 14 December 2026");
    // The control character at the end has become a blank too, which TrimField then takes off
    // together with the padding.
    EXPECT_EQ(TrimField(cleaned.blocks[3].text), "Walk title");
    EXPECT_EQ(cleaned.blocks[4].rows[0][1], "Dou ble");
}

// Gives each test an empty folder of its own, named after the test, and an open settings file,
// which filing a report needs in order to store the new archive number.
class ReportFiling : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("kelvane-indexreport-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Removes what an interrupted earlier run may have left, since a stray report or archive
        // file would change the numbers found.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // A fatal failure in SetUp keeps the test body from running, so no test works with a
        // settings file that did not open.
        ASSERT_TRUE(settingsFile.open(dir / "namessim.dat", UserSettingsRecord::kLength, true));
    }
    void TearDown() override
    {
        // Closed first because some platforms refuse to delete a file that is still open.
        settingsFile.close();
        fs::remove_all(dir);
    }
    fs::path dir;
    OpenRecordFile settingsFile;
    UserSettingsRecord settings;
};

TEST_F(ReportFiling, NextFreeNumberRenameAndCatalogue)
{
    IndexReportFile f;
    ASSERT_TRUE(f.create(dir));
    IndexReportRecord rec;
    ComposeReportLine(Line(kHardDD, 3), rec);
    ASSERT_TRUE(f.append(rec));
    ASSERT_TRUE(f.append(rec));
    // The report must be complete on disk and released before it is renamed into the archive.
    f.close();
    // The search starts at 3. A number counts as used if either kind of file has it, so sl3.SZP
    // and sl4.REP push the report on to 5.
    settings.setArchiveCount(2);
    for (const char* used : {"sl3.SZP", "sl4.REP"})
        ASSERT_TRUE(WriteFileAtomic(dir / used, std::string("x")));
    int32_t n = 0;
    ASSERT_TRUE(FileIndexReport(dir, settings, settingsFile, "My Config", n));
    EXPECT_EQ(n, 5);
    EXPECT_EQ(settings.ArchiveCount(), 5);
    EXPECT_FALSE(fs::exists(dir / "temp.rep"));
    std::vector<IndexReportRecord> back;
    ASSERT_TRUE(ReadReportFile(dir / "sl5.REP", back));
    EXPECT_EQ(back.size(), 2u);
    ArchiveLogRecord log;
    ASSERT_TRUE(ReadArchiveLog(dir, 5, log));
    EXPECT_EQ(log.Kind(), 'X');
    EXPECT_EQ(log.Title(), "My Config");
    EXPECT_EQ(log.Rounds(), 0);
}

TEST_F(ReportFiling, AMissingOrCutShortReportIsAnError)
{
    // Starts with one record, so that the checks for an empty list show that the reader clears it
    // on failure.
    std::vector<IndexReportRecord> back(1);
    Status s = ReadReportFile(dir / "temp.rep", back);
    EXPECT_EQ(s.message(), "The index report temp.rep does not exist.");
    EXPECT_TRUE(back.empty());
    EXPECT_FALSE(fs::exists(dir / "temp.rep")); // nothing is created

    IndexReportRecord rec;
    ComposeReportLine(Line(kHardDD, 3), rec);
    // The record's raw bytes are its image in the file, so repeating or cutting this string gives
    // files with whole or broken records.
    std::string bytes(reinterpret_cast<const char*>(rec.raw().data()), rec.raw().size());
    const struct {
        std::string contents;
        const char* message; // empty: read
        size_t records;
    } cases[] = {
        {"", "", 0},
        {bytes + bytes, "", 2},
        {bytes + bytes.substr(0, 7), "is damaged", 0},
        {"x", "is damaged", 0},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteFileAtomic(dir / "temp.rep", c.contents));
        s = ReadReportFile(dir / "temp.rep", back);
        EXPECT_EQ(s.ok(), *c.message == 0) << s.message();
        // An empty string is found in every text, so this line tests only the cases that expect a
        // message.
        EXPECT_NE(s.message().find(c.message), std::string::npos) << s.message();
        EXPECT_EQ(back.size(), c.records);
    }
}

// What the generator composes is read back; each row spoils one part of a full report's line.
TEST_F(ReportFiling, ALineTheGeneratorCannotWriteIsRefusedByTheFile)
{
    // The sound line has counts -7 to 13 in all 21 rows. The cases below start from it or from the
    // line without counts, whichever makes the single change the only thing to judge.
    IndexReportRecord sound;
    ComposeReportLine(Line(kHardDD, 3, true), sound);
    ASSERT_EQ(Counts(sound).size(), 21u);
    IndexReportRecord empty; // every row too thin to show: no count at all
    ReportLineInput thin = Line(kHardDD, 3);
    thin.report3 = [](int) { return 0.0; };
    ComposeReportLine(thin, empty);
    ASSERT_TRUE(Counts(empty).empty());
    const float most = static_cast<float>(kMostExpectation);
    // Messages number rows from 1 while the setters count from 0: copying row index 3, count -4,
    // into index 4 is reported as row 5. A difference of 0 from 0.5 and 0.25 is accepted because
    // 0.5 - 2 x 0.25 fits the insurance formula. Values behind the last filled row are not judged,
    // not even if they are no numbers.
    const struct {
        const char* what;
        const IndexReportRecord& from;
        std::function<void(IndexReportRecord&)> change;
        const char* problem; // "" when the line is read
    } cases[] = {
        {"a full line", sound, [](IndexReportRecord&) {}, ""},
        {"a line without counts", empty, [](IndexReportRecord&) {}, ""},
        // Texts are never refused: they are shown with their control characters replaced.
        {"a control character in the title", sound, [](IndexReportRecord& r) { r.setByte(0, 5, 7); }, ""},
        {"a play's name never written", sound, [](IndexReportRecord& r) { r.setByte(IndexReportRecord::kPlay2Name, 0, 0); }, ""},
        {"the lowest counts", empty, [](IndexReportRecord& r) { for (int i = 0; i < 21; ++i) r.setCounts(i, static_cast<int16_t>(-38 + i)); }, ""},
        {"the highest counts", empty, [](IndexReportRecord& r) { for (int i = 0; i < 21; ++i) r.setCounts(i, static_cast<int16_t>(18 + i)); }, ""},
        {"the largest expectations", sound, [most](IndexReportRecord& r) { r.setPlay1EV(0, most); r.setPlay2EV(0, most); r.setEVDiff(0, 0); }, ""},
        {"the insurance table's difference", sound, [](IndexReportRecord& r) { r.setPlay1EV(2, 0.5f); r.setPlay2EV(2, 0.25f); r.setEVDiff(2, 0); }, ""},
        {"anything behind the last filled row", empty, [](IndexReportRecord& r) { r.setPlay1EV(4, std::nanf("")); r.setEVDiff(20, 1e30f); }, ""},
        {"counts out of order", sound, [](IndexReportRecord& r) { r.setCounts(4, r.Counts(3)); }, "its count of row 5, -4, does not follow the row before, -4"},
        {"a count past the span", empty, [](IndexReportRecord& r) { r.setCounts(0, 39); }, "the count, row 1 is 39; it must be a number from -38 to 38 or -999"},
        {"a count below it", sound, [](IndexReportRecord& r) { r.setCounts(0, -39); }, "the count, row 1 is -39;"},
        {"a count after an empty one", empty, [](IndexReportRecord& r) { r.setCounts(3, 0); }, "its row 4 holds a count after an empty row"},
        {"an expectation that is no number", sound, [](IndexReportRecord& r) { r.setEVDiff(20, std::nanf("")); },
         "the difference of the expectations, row 21 is not a number"},
        {"an expectation no play can have", sound, [](IndexReportRecord& r) { r.setPlay1EV(0, 1e30f); },
         "the first play's expectation, row 1 is 1e+30; it must be a number from -4"},
        {"a difference that is not the expectations'", sound, [](IndexReportRecord& r) { r.setEVDiff(7, r.EVDiff(7) + 0.01f); },
         "its difference of row 8, "},
    };
    for (const auto& c : cases) {
        // Works on a copy, because several cases start from the same record.
        IndexReportRecord rec = c.from;
        c.change(rec);
        const std::string bytes(reinterpret_cast<const char*>(rec.raw().data()), rec.raw().size());
        ASSERT_TRUE(WriteFileAtomic(dir / "temp.rep", bytes + bytes).ok());
        // Three records to begin with, a number no case expects, so a list left untouched is
        // noticed.
        std::vector<IndexReportRecord> back(3);
        const Status s = ReadReportFile(dir / "temp.rep", back);
        if (*c.problem == 0) {
            EXPECT_TRUE(s.ok()) << c.what << ": " << s.message();
            EXPECT_EQ(back.size(), 2u) << c.what;
            continue;
        }
        // Searching backwards from position 0 can only match at the start, so this demands the
        // prefix. The changed record is in the file twice, and the first one must be named.
        EXPECT_EQ(s.message().rfind("The index report temp.rep is damaged: in its line 1, ", 0), 0u) << c.what << ": " << s.message();
        EXPECT_NE(s.message().find(c.problem), std::string::npos) << c.what << ": " << s.message();
        EXPECT_TRUE(back.empty()) << c.what;
    }
}

TEST_F(ReportFiling, NoReportNoCatalogueEntry)
{
    int32_t n = 0;
    // With no temp.rep to file, the call must fail before it hands out a number or creates the
    // catalogue.
    EXPECT_FALSE(FileIndexReport(dir, settings, settingsFile, "My Config", n));
    EXPECT_EQ(n, 0);
    EXPECT_FALSE(fs::exists(dir / "ARC.LOG"));
}

TEST(StrategyOutput, TableSetMap)
{
    StrategyRecord s;
    InitTableSetMap(s);
    // With no flags set, only columns 0 to 5 of row 0 map to 2; the rest of the 7 x 7 block maps
    // to 4. Row 7 lies outside and stays 0.
    for (int i = 0; i <= 6; ++i)
        for (int j = 0; j <= 6; ++j)
            EXPECT_EQ(s.TableSetMap(i, j), i == 0 && j <= 5 ? 2 : 4) << i << "," << j;
    EXPECT_EQ(s.TableSetMap(7, 0), 0);
    // With all four flags set the map is built again over the old one: column 6 of rows 1 to 3
    // goes from 4 to 3, and the cells checked in rows 4 to 6 go to 2, except the last, which keeps
    // its 4.
    for (int k = 0; k < 4; ++k)
        s.setTableSetFlags(k, -1);
    InitTableSetMap(s);
    EXPECT_EQ(s.TableSetMap(1, 6), 3);
    EXPECT_EQ(s.TableSetMap(2, 6), 3);
    EXPECT_EQ(s.TableSetMap(3, 6), 3);
    EXPECT_EQ(s.TableSetMap(4, 4), 2);
    EXPECT_EQ(s.TableSetMap(5, 4), 2);
    EXPECT_EQ(s.TableSetMap(6, 5), 2);
    EXPECT_EQ(s.TableSetMap(6, 6), 4);
}

TEST(StrategyOutput, CellsSetsAndRecordTwo)
{
    const fs::path dir = fs::temp_directory_path() / "kelvane-indexstrategy-cells";
    // A failed ASSERT leaves the test before the removal at its end, so leftovers are cleared
    // here.
    fs::remove_all(dir);
    fs::create_directories(dir);
    StrategyRecord seat;
    seat.setIndexTables(2, 3, 0, 0, 77);
    // Holds a value that must not reach the output as long as the seat's strategy does not claim a
    // second record.
    MultiParamRecord stale;
    stale.setIndexTables2(0, 0, 0, 0, 55);
    StrategyOutput out;
    out.file = dir / "RUZ123.dat";
    const int16_t flags[4] = {-1, 0, 0, 0};
    StartStrategy(out, seat, &stale, "A name longer than thirty characters here", flags);
    EXPECT_EQ(out.strategy.StrategyName(), "A name longer than thirty char");
    EXPECT_EQ(out.multi.IndexTables2(0, 0, 0, 0), 0); // the seat's strategy has no record 2
    EXPECT_EQ(out.strategy.TableSetMap(4, 4), 2);

    // Arguments are set, table, row, column and code. Row and column count from 1 here and from 0
    // in the record, so 5, 3 is stored at 4, 2.
    ASSERT_TRUE(StoreIndex(out, 0, 3, 5, 3, 32000));
    EXPECT_EQ(out.strategy.IndexTables(0, 3, 4, 2), 32000);
    EXPECT_EQ(out.strategy.IndexTables(2, 3, 4, 2), 32000); // S17 stands in for H17
    ASSERT_TRUE(StoreIndex(out, 1, 0, 4, 9, 5 - kReversedOffset));
    // The twin of set 1 is set 3, two further on, just as set 2 is the twin of set 0.
    EXPECT_EQ(out.strategy.IndexTables(3, 0, 3, 8), 5 - kReversedOffset);
    // Storing an index writes the file at once, with both records, each taking one strategy
    // record's length.
    EXPECT_EQ(fs::file_size(out.file), 2u * StrategyRecord::kLength);

    out.holeCard = true;
    ASSERT_TRUE(StoreIndex(out, 0, 1, 2, 10, 4));
    EXPECT_EQ(out.strategy.IndexTables(0, 1, 1, 9), 4);
    EXPECT_EQ(out.strategy.IndexTables(2, 1, 1, 9), 0); // not in the hole-card layout
    // The strategy record holds ten dealer columns. Column 11 is the first to go to record 2, at
    // index 0, and storing it marks the strategy as having that record.
    ASSERT_TRUE(StoreIndex(out, 0, 1, 2, 11, -6));
    EXPECT_EQ(out.multi.IndexTables2(0, 1, 1, 0), -6);
    EXPECT_NE(out.strategy.HasRecord2(), 0);
    ASSERT_TRUE(StoreInsurance(out, 6, InsuranceStoreValue(3)));
    // Insurance indexes are kept in tenths, so 3 is stored as 30, in the slot of the deck number
    // itself.
    EXPECT_EQ(out.strategy.InsuranceDecks(6), 30);
    EXPECT_EQ(out.strategy.InsuranceRule(), 0);

    StrategyRecord r1;
    MultiParamRecord r2;
    // Records are numbered from 1. Reading both back shows that the file agrees with what is held
    // in memory after the last store.
    ASSERT_TRUE(ReadRecord(out.file, 1, r1));
    ASSERT_TRUE(ReadRecord(out.file, 2, r2));
    EXPECT_EQ(r1, out.strategy);
    EXPECT_EQ(r2.IndexTables2(0, 1, 1, 0), -6);

    // A seat strategy with a record 2 of its own passes it on.
    seat.setHasRecord2(-1);
    StartStrategy(out, seat, &stale, "x", flags);
    EXPECT_EQ(out.multi.IndexTables2(0, 0, 0, 0), 55);
    fs::remove_all(dir);
}

} // namespace
} // namespace kel::ind
