// The committed seed of the data folder is exactly what the generator writes, and holds what a
// complete program folder needs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <string>
#include <vector>
#include <algorithm>
#include <memory>

#include "records/configfiles.h"
#include "tests/shuffle/interpreter_fixture.h"
#include "inputs/shuffle/interpreter.h"
#include "shuffle/library.h"
#include "shuffle/replay.h"
#include "inputs/shuffle/steps.h"
#include "tools/shipgen/shipgen.h"

namespace fs = std::filesystem;

namespace {

const fs::path kShipped = fs::path(KELVANE_SOURCE_DIR) / "data" / "shipped";

std::string Bytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every random draw in the middle.
struct Half {
    double operator()() const { return 0.5; }
};

} // namespace

TEST(ShippedFiles, CommittedFilesMatchTheGenerator)
{
    const fs::path dir = fs::temp_directory_path() / ("kelvane-shipgen-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const kel::Status st = kel::shipgen::GenerateShippedData(dir);
    ASSERT_TRUE(st.ok()) << st.message();
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        const fs::path committed = kShipped / e.path().filename();
        ASSERT_TRUE(fs::exists(committed)) << committed << " is missing: run kelvane-shipgen";
        EXPECT_TRUE(Bytes(e.path()) == Bytes(committed)) << committed << " differs from the generator's output";
        ++files;
    }
    // Playing and betting strategies, the inference strategy, standard shuffles, two
    // configurations, sounds, title picture.
    EXPECT_EQ(files, 30 + 8 + 1 + 6 + 4 + 3 + 1);
    fs::remove_all(dir);
}

// The report templates: the first opens the page, the second closes it; simhtml3.txt also marks
// a complete program folder.
TEST(ShippedFiles, ReportTemplates)
{
    const std::string head = Bytes(kShipped / "simhtml2.txt"), tail = Bytes(kShipped / "simhtml3.txt");
    EXPECT_NE(head.find("<html>"), std::string::npos);
    EXPECT_NE(head.find("<body>"), std::string::npos);
    EXPECT_EQ(head.find("</body>"), std::string::npos);
    EXPECT_NE(tail.find("</body>"), std::string::npos);
    EXPECT_NE(tail.find("</html>"), std::string::npos);
}

// The included configurations open like any other and name strategies that ship.
TEST(ShippedFiles, SampleConfigurationsOpen)
{
    for (const char* name : {"Simple Sample Configuration", "QVd"}) {
        SCOPED_TRACE(name);
        kel::SimParamRecord param;
        kel::SimSetupRecord setup;
        const kel::ConfigReadResult r = kel::ReadConfigRecords(kShipped, name, param, setup);
        ASSERT_TRUE(r.opened);
        EXPECT_TRUE(r.status.ok()) << r.status.message();
        EXPECT_EQ(param.Decks(), 6);
        EXPECT_EQ(param.BonusPay(15), 15);   // blackjack pays 3 to 2
        EXPECT_EQ(param.PayScaleDone(), -1); // already in tenths: opening converts nothing
        EXPECT_EQ(setup.ConfigName(), name);
        for (size_t seat = 0; seat < kel::SimSetupRecord::kSeats; ++seat) {
            EXPECT_TRUE(fs::exists(kShipped / ("RUZ" + std::to_string(setup.PlayStrat(seat)) + ".dat")));
            EXPECT_TRUE(fs::exists(kShipped / ("sambet" + std::to_string(setup.BetStrat(seat)) + ".zr")));
        }
    }
}

// The standard shuffles of a fresh data folder: shuffle 0 and the casino procedures, listed by
// the library under their plain names, each passing the interpreter's check; the video editor's
// replay ends each with the whole shoe on one stack, the pile the interpreter ends on.
TEST(ShippedFiles, StandardShuffles)
{
    std::vector<std::pair<int32_t, std::string>> listed;
    for (const kel::ShuffleFileEntry& e : kel::ListShuffles(kShipped)) {
        listed.emplace_back(e.number, e.name);
        EXPECT_LE(e.number, kel::kLastStandardShuffle) << e.fileName;
        kel::ShuffleRecord rec;
        ASSERT_TRUE(kel::ReadShuffleFile(kShipped / e.fileName, rec).ok());
        const kel::Status st = kel::shipgen::CheckShuffle(rec);
        EXPECT_TRUE(st.ok()) << st.message();

        kel::ShuffleRecord work = rec;
        auto piles = std::make_unique<kel::ShufflePiles>();
        kel::ShuffleSettings exact;
        exact.precision = kel::PrecisionExact;
        Half half;
        ASSERT_EQ(kel::PrepareShuffle(work, exact, *piles, kel::ShuffleRandom::Of(half)), kel::ShuffleResult::Done);
        int steps = 1;
        while (steps < kel::ShuffleRecord::kLastStep && !kel::IsEmptyStep(rec.StepKind(steps + 1)))
            ++steps;
        kel::ShuffleRecord shown = rec;
        kel::ShuffleReplay replay(shown, 760, 508, 60);
        replay.NoDraw = true;
        replay.StepCount = steps;
        replay.ReplaySteps(0, steps);
        std::vector<kel::StackEntry> stacks;
        for (const kel::StackEntry& e : replay.table.e)
            if (e.Cards != 0)
                stacks.push_back(e);
        ASSERT_EQ(stacks.size(), 1u) << e.fileName;
        EXPECT_EQ(stacks[0].Cards, 52 * rec.Amount(1)) << e.fileName;
        EXPECT_EQ(stacks[0].Pile, piles->finalPile) << e.fileName;
    }
    std::sort(listed.begin(), listed.end());
    const std::vector<std::pair<int32_t, std::string>> expected = {
        {0, "Standard Shoe Shuffle"},   {1, "One-Deck Hand Shuffle"},   {2, "Two-Deck Hand Shuffle"},
        {6, "Six-Deck Shoe Shuffle"},   {8, "Eight-Deck Shoe Shuffle"}, {10, "Six-Deck Zone Shuffle"},
    };
    EXPECT_EQ(listed, expected);
}

// The check refuses a procedure that leaves cards off its final pile, always or only under one
// precision, and one that the import check refuses.
TEST(ShippedFiles, ShuffleCheckRefusesAnIncompleteProcedure)
{
    using Step = kel::shuffletest::StepSpec;
    struct Case {
        const char* what;
        std::vector<Step> steps;
        const char* refusal; // a piece of the message
    };
    const Case cases[] = {
        {"the discards are never picked up", {{'G', 2, 3, 0, 50, 0, 0, 0, 0}, {'R', 2, 3, 0, 0, 0, 0, 0, 0}},
         "does not end with all cards on one pile"},
        // A stepladder of one pair under the sloppy precision can grab more than the pile holds;
        // then four cards stay behind.
        {"a stepladder of one pair", {{'T', 2, 1, 0, 0, 0, 0, 0, 0}, {'L', 1, 5, 0, 0, 0, 4, 1, 3}},
         "does not end with all cards on one pile"},
        {"a pile off the table", {{'T', 2, 150, 0, 0, 0, 0, 0, 0}}, "not a pile on the table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kel::ShuffleRecord rec = kel::BlankShuffle("Faulty");
        int s = 2;
        for (const Step& st : c.steps)
            kel::shuffletest::PutStep(rec, s++, st);
        const kel::Status st = kel::shipgen::CheckShuffle(rec);
        ASSERT_FALSE(st.ok());
        EXPECT_NE(st.message().find(c.refusal), std::string::npos) << st.message();
    }
}
