// The viewer's "Compare" page, column choice and stored run parameters without the window: two
// fixture runs stored as archives of a data folder, the run list, the switch between them row by
// row, a run that cannot be taken out of its archive, "Compare All", the columns of the summary
// grid and the set-up a run was made with.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "fixture.h"
#include "records/vantorresults.h"
#include "storedruns.h"
#include "vantor/viewer/columns.h"
#include "vantor/viewer/compare.h"
#include "vantor/viewer/opener.h"
#include "vantor/viewer/runparams.h"

namespace kel {
namespace {

// The summary rows "Optimal" and "Custom" of the summary grid.
std::vector<std::string> SummaryRows(const VantorViewer& v)
{
    std::vector<std::string> out;
    for (int r = 2; r <= 3; ++r)
        for (int c = 0; c < v.calc().gb.cols(); ++c)
            out.push_back(v.calc().gb.text(r, c));
    return out;
}

// A data folder with two runs: "Canned run" (sl1.SZP, kind "N") and "User run" (ul2.SZP, kind
// "U", a larger edge), a damaged archive sl3.SZP, a run whose game cannot be read (ul4.SZP), an
// old-layout run (not listed) and a file without an archive number.
class StoredRuns : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::StoreVantorRun(dir(), {"sl1.SZP", 1, 'N', "Canned run"}, *test::StoredRunGame(0.02f));
        test::StoreVantorRun(dir(), {"ul2.SZP", 2, 'U', "User run"}, *test::StoredRunGame(0.03f));
        std::ofstream(dir() / "sl3.SZP", std::ios::binary) << std::string(300, 'x');
        ArchiveLogRecord log;
        log.setTitle("Damaged run");
        log.setKind('U');
        ASSERT_TRUE(WriteArchiveLog(dir(), 3, log).ok());
        // ul4.SZP: a readable archive whose first game names a lowest count far out of range.
        test::StoreVantorRun(dir(), {"ul4.SZP", 4, 'U', "Broken game"}, *test::StoredRunGame(0.02f));
        {
            std::vector<uint8_t> image;
            ASSERT_TRUE(ReadZipMember(dir() / "ul4.SZP", kVantorResultsFileName, image).ok());
            image[22600] = 0xF4;  // BottomRow 500
            image[22601] = 0x01;
            const std::vector<ZipMember> members{ZipMember::FromBytes(kVantorResultsFileName, image)};
            ASSERT_TRUE(WriteZip(dir() / "ul4.SZP", members).ok());
        }
        test::StoreVantorRun(dir(), {"sl5.SZP", 5, 'C', "Old run"}, *test::StoredRunGame(0.02f));
        std::ofstream(dir() / "slx.SZP") << "x";
    }
    const fs::path& dir() const { return folder.dir; }

    // A viewer on archive n's run with fresh settings, and `set` applied.
    std::unique_ptr<VantorViewer> Open(int32_t n, const std::function<void(VantorViewer&)>& set = {})
    {
        VantorViewerOpening opening;
        EXPECT_TRUE(OpenVantorArchiveRun(dir(), n, opening).ok());
        auto v = std::make_unique<VantorViewer>();
        v->say = [this](const std::string& m) { messages.push_back(m); };
        v->SetRun(std::move(opening.file), opening.run);
        settings.push_back(std::make_unique<UserSettingsRecord>());
        v->Load(*settings.back());
        if (set)
            set(*v);
        return v;
    }

    test::ScratchFolder folder;
    std::vector<std::unique_ptr<UserSettingsRecord>> settings;
    std::vector<std::string> messages;
};

// The user's choices made before the switch: hands per hour, back-counting and its entry count.
void Choices(VantorViewer& v)
{
    v.SetXP(2, 150);
    v.optBC_Click(true);
    v.SetXP(1, 2);
}

TEST_F(StoredRuns, SwitchingRunsKeepsTheSettingsAndShowsEachRunRowByRow)
{
    const auto canned = Open(1, Choices), user = Open(2, Choices);
    ASSERT_TRUE(canned->tablesShown());
    const std::vector<std::string> cannedRows = SummaryRows(*canned), userRows = SummaryRows(*user);
    ASSERT_FALSE(cannedRows[9].empty());
    ASSERT_NE(cannedRows, userRows);  // the larger edge shows in the rows

    auto v = Open(1, Choices);
    ASSERT_EQ(SummaryRows(*v), cannedRows);
    ASSERT_TRUE(VantorCompareRun(*v, dir(), 2).ok());
    EXPECT_EQ(v->run().title, "User run");
    EXPECT_EQ(v->run().kind, 'U');
    EXPECT_EQ(v->caption, "Vantor It! - User run");
    EXPECT_EQ(SummaryRows(*v), userRows);
    // Every setting stays, back-counting included.
    EXPECT_EQ(v->XP(2).value, 150);
    EXPECT_EQ(v->XP(1).value, 2);
    EXPECT_TRUE(v->calc().backCounting);

    ASSERT_TRUE(VantorCompareRun(*v, dir(), 1).ok());
    EXPECT_EQ(v->run().title, "Canned run");
    EXPECT_EQ(SummaryRows(*v), cannedRows);
    EXPECT_TRUE(v->calc().backCounting);
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(StoredRuns, ARunThatCannotBeLoadedLeavesTheRunOnView)
{
    const auto canned = Open(1);
    auto v = Open(2);
    const std::vector<std::string> userRows = SummaryRows(*v);
    const VantorGame* shown = v->game();
    // A damaged archive, an archive whose game cannot be read, an archive that is missing.
    ArchiveLogRecord missing;
    missing.setTitle("Missing run");
    missing.setKind('U');
    ASSERT_TRUE(WriteArchiveLog(dir(), 6, missing).ok());
    for (int32_t n : {3, 4, 6}) {
        SCOPED_TRACE(n);
        const Status s = VantorCompareRun(*v, dir(), n);
        ASSERT_FALSE(s.ok());
        if (n != 4) {
            EXPECT_EQ(s.message().rfind("Compression error: ", 0), 0u) << s.message();
        }
        EXPECT_NE(s.message().find(n == 4 ? "ul4.SZP" : "sl" + std::to_string(n) + ".SZP"), std::string::npos)
            << s.message();
        EXPECT_EQ(v->run().title, "User run");
        EXPECT_EQ(v->caption, "Vantor It! - User run");
        EXPECT_EQ(v->game(), shown);
        EXPECT_EQ(SummaryRows(*v), userRows);
    }
    // Later changes still read the run on view, not the failed one.
    v->optDecks_Click(0);
    v->Combo1_Click(5);
    EXPECT_EQ(v->run().title, "User run");
    EXPECT_TRUE(v->tablesShown());
    ASSERT_TRUE(VantorCompareRun(*v, dir(), 1).ok());
    v->Combo1_Click(0);
    EXPECT_EQ(SummaryRows(*v), SummaryRows(*canned));
}

TEST_F(StoredRuns, TheRunListAndItsEntries)
{
    const std::vector<VantorRunEntry> all = VantorRunList(dir(), {}, false);
    ASSERT_EQ(all.size(), 4u);  // no old run, no file without a number
    EXPECT_EQ(all[0].text, "Broken game - 25/12/09 12:00 (50,000,000)");
    EXPECT_EQ(all[0].archive, 4);
    EXPECT_EQ(all[1].text, "Canned run - 25/12/09 12:00 (50,000,000)");
    EXPECT_EQ(all[2].archive, 3);
    EXPECT_EQ(all[3].archive, 2);
    const std::vector<VantorRunEntry> user = VantorRunList(dir(), {false, true}, true);
    ASSERT_EQ(user.size(), 3u);
    EXPECT_EQ(user[2].text, "User run - 25/12/09 12:00 (50,000,000) [ul2.SZP]");
    EXPECT_EQ(VantorRunList(dir(), {true, false}, false).size(), 1u);

    // The entry text's rounds and note.
    struct Case {
        float rounds;
        std::string note;  // "\0" = never written
        std::string tail;
    };
    const Case cases[] = {
        {50e6f, std::string(80, ' '), " (50,000,000)"},
        {2e9f, std::string(80, ' '), " (2.0000e09)"},
        {1000, std::string(1, '\0'), " (1,000)"},
        {1000, "  a note  ", " (1,000) [a note]"},
    };
    for (const Case& c : cases) {
        ArchiveLogRecord log;
        log.setTitle("  Run  ");
        log.setDate(46000.5);
        log.setRounds(c.rounds);
        log.setNote(std::string(80, ' '));
        if (c.note[0] == '\0')
            log.raw()[ArchiveLogRecord::kNote] = 0;
        else
            log.setNote(c.note);
        EXPECT_EQ(VantorRunEntryText(log, "sl9.SZP", false), "Run - 25/12/09 12:00" + c.tail);
    }

    const std::pair<const char*, int32_t> names[] = {{"sl12.SZP", 12}, {"ul7.szp", 7}, {"xl3.SZP", 3},
                                                     {"slx.SZP", 0},   {"sl12.ZIP", 0}, {"ab12.SZP", 0},
                                                     {"sl.SZP", 0},    {"sl1a.SZP", 0}};
    for (const auto& [name, n] : names)
        EXPECT_EQ(VantorRunArchiveNumber(name).value_or(0), n) << name;
}

TEST_F(StoredRuns, CompareAllScoresEveryChosenRun)
{
    const auto canned = Open(1), user = Open(2);
    const std::string cannedScore = canned->calc().gb.text(2, 9), userScore = user->calc().gb.text(2, 9);
    ASSERT_GT(Val(userScore), Val(cannedScore));

    auto v = Open(1);
    const std::vector<VantorRunEntry> list = VantorRunList(dir(), {}, false);
    VantorCompareAllResult both = VantorCompareAll(*v, dir(), list, {true, true}, false);
    ASSERT_TRUE(both.ran);
    EXPECT_FALSE(both.listRebuilt);
    ASSERT_EQ(both.rows.size(), 2u);  // the damaged and the broken run are skipped
    EXPECT_EQ(both.rows[0].score, userScore);
    EXPECT_EQ(both.rows[0].text, list[3].text);
    EXPECT_EQ(both.rows[1].score, cannedScore);
    EXPECT_EQ(both.messages.size(), 2u);
    EXPECT_EQ(v->run().title, "User run");  // the last run of the list that could be loaded

    VantorCompareAllResult userOnly = VantorCompareAll(*v, dir(), list, {false, true}, false);
    EXPECT_TRUE(userOnly.listRebuilt);
    ASSERT_EQ(userOnly.rows.size(), 1u);
    EXPECT_EQ(userOnly.rows[0].score, userScore);

    VantorCompareAllResult none = VantorCompareAll(*v, dir(), list, {false, false}, false);
    EXPECT_FALSE(none.ran);
    ASSERT_EQ(none.messages.size(), 1u);
    EXPECT_EQ(none.messages[0], kVantorCompareNoKind);

    // "H17 D10" with eight decks: no run shows tables, no score; the broken run is still refused.
    v->Combo1_Click(8);
    const VantorCompareAllResult d10 = VantorCompareAll(*v, dir(), list, {true, true}, false);
    EXPECT_TRUE(d10.rows.empty());
    EXPECT_EQ(d10.messages.size(), 2u);
    EXPECT_EQ(v->run().title, "User run");

    std::vector<VantorScoreRow> rows{{"9.8", "a"}, {"12.5", "b"}, {"", "c"}, {"9.8", "d"}};
    SortVantorScores(rows);
    EXPECT_EQ(rows[0].text, "b");
    EXPECT_EQ(rows[1].text, "a");
    EXPECT_EQ(rows[2].text, "d");
    EXPECT_EQ(rows[3].text, "c");
    const TableModel t = VantorScoreTable(rows);
    EXPECT_EQ(t.rows(), 5);
    EXPECT_EQ(t.text(0, 0), "SCORE");
    EXPECT_EQ(t.text(0, 1), "Sim File");
    EXPECT_EQ(t.text(1, 0), "12.5");
}

TEST_F(StoredRuns, ColumnChoiceHidesColumnsAndIsKept)
{
    UserSettingsRecord st;
    VantorViewerOpening opening;
    ASSERT_TRUE(OpenVantorArchiveRun(dir(), 1, opening).ok());
    VantorViewer v;
    v.SetRun(std::move(opening.file), opening.run);
    v.Load(st);
    for (int k = 0; k < 12; ++k)
        EXPECT_TRUE(VantorColumnBoxSet(st, k)) << k;
    for (int c = 0; c < 13; ++c)
        EXPECT_NE(v.calc().gb.colWidth(c), 0) << c;

    VantorColumnBox_Click(st, v, 11, false);  // "N0"
    VantorColumnBox_Click(st, v, 0, false);   // "Average Bet"
    EXPECT_EQ(st.VantorColumns(12), -1);
    EXPECT_EQ(st.VantorColumns(1), -1);
    EXPECT_FALSE(VantorColumnBoxSet(st, 11));
    EXPECT_EQ(v.calc().gb.colWidth(12), 0);
    EXPECT_EQ(v.calc().gb.colWidth(1), 0);
    VantorColumnBox_Click(st, v, 0, true);
    EXPECT_EQ(st.VantorColumns(1), 0);
    EXPECT_EQ(v.calc().gb.colWidth(1), v.calc().gb.colWidth(0));
    ApplyVantorColumns(st, v);
    EXPECT_EQ(v.calc().gb.colWidth(12), 0);
    EXPECT_NE(v.calc().gb.colWidth(11), 0);

    // Another opening of the viewer keeps the choice; the hidden column still holds its figure.
    v.Unload(st);
    VantorViewer again;
    ASSERT_TRUE(OpenVantorArchiveRun(dir(), 1, opening).ok());
    again.SetRun(std::move(opening.file), opening.run);
    again.Load(st);
    EXPECT_EQ(again.calc().gb.colWidth(12), 0);
    EXPECT_NE(again.calc().gb.colWidth(1), 0);
    EXPECT_FALSE(again.calc().gb.text(2, 12).empty());
}

TEST(VantorRunParameters, TheSetUpOfTheRunWithTheViewersGame)
{
    test::ScratchFolder folder;
    SimSetupRecord setup;
    SimParamRecord param;
    param.setI16(3640, 0, 2);  // first bonus payoff, not yet converted
    param.setI16(3640, 1, 3);
    param.setI16(3530, 3);     // split to three hands
    test::StoreVantorRun(folder.dir, {"ul2.SZP", 2, 'U', "User run"}, *test::StoredRunGame(0.02f, 3), setup, param);
    param.setI16(6225, -1);    // converted
    test::StoreVantorRun(folder.dir, {"ul3.SZP", 3, 'U', "Converted"}, *test::StoredRunGame(0.02f, 3), setup, param);

    struct Case {
        int32_t run;
        int rule;
        const char* bonus;
        bool h17, das, ls;
    };
    const Case cases[] = {
        {2, 0, "10", false, false, false},  // S17
        {2, 5, "10", true, true, false},    // H17 DAS
        {3, 0, "2", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.run * 10 + c.rule);
        VantorViewerOpening opening;
        ASSERT_TRUE(OpenVantorArchiveRun(folder.dir, c.run, opening).ok());
        UserSettingsRecord st;
        VantorViewer v;
        v.SetRun(std::move(opening.file), opening.run);
        v.Load(st);
        v.Combo1_Click(c.rule);
        v.SetXP(2, 120);
        const UserSettingsRecord before = st;
        VantorRunParameters p;
        ASSERT_TRUE(VantorRunParametersOf(v, folder.dir, st, p).ok());
        const SetupSnapshot& s = p.setup;
        ASSERT_NE(s.find("sp", 0), nullptr);
        EXPECT_EQ(s.find("sp", 0)->value, 8);
        EXPECT_EQ(s.find("sp", 9)->value, 3);
        EXPECT_EQ(s.find("sp", 82)->value, 3);
        EXPECT_EQ(s.find("sp", 10)->value, static_cast<int>(v.XP(0).value));
        EXPECT_EQ(s.find("sp", 1)->value, 120);
        EXPECT_EQ(s.find("sp", 2)->value, 3);
        EXPECT_EQ(s.find("optx", 7)->value, 0);
        EXPECT_EQ(s.find("optx", 6)->value != 0, c.h17);
        EXPECT_EQ(s.find("optx", 0)->value != 0, c.das);
        EXPECT_EQ(s.find("optx", 2)->value != 0, c.ls);
        EXPECT_EQ(s.find("BonusP", 0)->text, c.bonus);
        // The parameters window's rows.
        const std::vector<ConfigRow> rows = ParameterRows(s, p.ruleOfX);
        EXPECT_EQ(rows[3].label, "Decks");
        EXPECT_EQ(rows[3].value, "8");
        EXPECT_EQ(rows[2].value, std::to_string(static_cast<int>(v.XP(0).value)));
        EXPECT_EQ(rows[4].value, "120");
        // The program's settings are not touched.
        EXPECT_EQ(std::memcmp(st.raw().data(), before.raw().data(), st.raw().size()), 0);
    }
}

// One and two decks are hand-held games: "Cards dealt face down" is ticked for them and cleared for
// the shoes, whatever the run's own set-up says.
TEST(VantorRunParameters, CardsAreDealtFaceDownForOneAndTwoDecks)
{
    test::ScratchFolder folder;
    test::StoreVantorRun(folder.dir, {"ul2.SZP", 2, 'U', "User run"}, *test::StoredRunGame(0.02f, 3));
    struct Case {
        int deckChoice, decks;
        bool faceDown;
    };
    for (const Case& c : {Case{4, 1, true}, Case{3, 2, true}, Case{2, 4, false}, Case{1, 6, false}, Case{0, 8, false}}) {
        SCOPED_TRACE(c.decks);
        VantorViewerOpening opening;
        ASSERT_TRUE(OpenVantorArchiveRun(folder.dir, 2, opening).ok());
        UserSettingsRecord st;
        VantorViewer v;
        v.SetRun(std::move(opening.file), opening.run);
        v.Load(st);
        v.optDecks_Click(c.deckChoice);
        VantorRunParameters p;
        ASSERT_TRUE(VantorRunParametersOf(v, folder.dir, st, p).ok());
        ASSERT_NE(p.setup.find("optx", 7), nullptr);
        EXPECT_EQ(p.setup.find("sp", 0)->value, c.decks);
        EXPECT_EQ(p.setup.find("optx", 7)->value != 0, c.faceDown);
        EXPECT_EQ(ParameterRows(p.setup, p.ruleOfX)[3].value, std::to_string(c.decks));
    }
}

TEST(VantorRunParameters, OldRunsHaveNone)
{
    VantorViewer v;
    std::vector<uint8_t> image(84 * kVantorOldRecordLength, 0);
    VantorResultsFile file;
    ASSERT_TRUE(VantorResultsFile::FromImage(image, VantorLayout::Old, file).ok());
    v.SetRun(std::move(file), {"Old", 'C', 0});
    VantorRunParameters p;
    const Status s = VantorRunParametersOf(v, fs::temp_directory_path(), UserSettingsRecord{}, p);
    EXPECT_FALSE(s.ok());
    EXPECT_EQ(s.message(), kVantorOldRunParameters);
}

} // namespace
} // namespace kel
