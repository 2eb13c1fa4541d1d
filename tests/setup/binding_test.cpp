#include <gtest/gtest.h>

#include <limits>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <unistd.h>

#include "base/boxnumber.h"
#include "base/cnum.h"
#include "base/recordfile.h"
#include "setup/setupconv.h"
#include "fixture.h"
#include "tests/userlocale.h"

using namespace kel;
using namespace kel::setup;
using namespace kel::setup::test;

namespace {

struct Field { size_t off, width; };

// Fields every store writes whatever the pages show.
const Field kForcedP[] = {{8271, 2}, {11237, 10}, {1152, 1}, {1166, 1}, {1168, 1}, {1263, 1}, {1350, 2}, {1362, 4}};

bool InForced(size_t i, std::span<const Field> forced)
{
    return std::any_of(forced.begin(), forced.end(), [&](const Field& f) { return i >= f.off && i < f.off + f.width; });
}

std::vector<size_t> Differences(std::span<const uint8_t> a, std::span<const uint8_t> b, std::span<const Field> skip)
{
    std::vector<size_t> diff;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && !InForced(i, skip))
            diff.push_back(i);
    return diff;
}

template <typename Rec>
Rec ReadBack(const std::filesystem::path& file)
{
    Rec r;
    EXPECT_TRUE(ReadRecord(file, 1, r).ok()) << file;
    return r;
}

const ConfigSpec kSpecs[] = {
    {.seed = 1},
    {.seed = 2, .simType = 1, .players = 5, .decks = 2, .shufflePoint = 80, .burn = 3, .roundsPerShoe = 5,
     .surrender = 3, .hole = 1, .peek = 2, .aceJack = 6, .cdRows = 18},
    {.seed = 3, .simType = 4, .players = 7, .decks = 8, .shufflePoint = 300, .burn = 0, .roundsPerShoe = 0,
     .surrender = 0, .hole = 0, .peek = 0, .aceJack = 4, .cdRows = 1},
    {.seed = 4, .simType = 3, .players = 1, .decks = 1, .shufflePoint = 40, .burn = 2, .roundsPerShoe = 3,
     .surrender = 1, .hole = 1, .peek = 1, .aceJack = 0, .cdRows = 7},
};

} // namespace

TEST(Binding, LoadAndStoreKeepEveryByteButTheForcedOnes)
{
    for (const ConfigSpec& spec : kSpecs) {
        SCOPED_TRACE("seed " + std::to_string(spec.seed));
        Env env("rt" + std::to_string(spec.seed));
        MakeConfig(spec, env.P, env.S);
        env.P.setI32(1358, 62500);
        const SimParamRecord p0 = env.P;
        const SimSetupRecord s0 = env.S;

        env.form.getcfg();
        ASSERT_TRUE(env.form.StoreConfig());
        EXPECT_TRUE(env.messages.empty());

        EXPECT_EQ(Differences(p0.raw(), env.P.raw(), kForcedP), std::vector<size_t>{});
        EXPECT_EQ(Differences(s0.raw(), env.S.raw(), {}), std::vector<size_t>{});
        // The file holds exactly the record in memory.
        EXPECT_TRUE(ReadBack<SimParamRecord>(env.file(".zra")) == env.P);
        EXPECT_FALSE(std::filesystem::exists(env.file(".cfa")));
    }
}

// Loading a configuration shows where the card ranges of the deck estimation resolution start.
TEST(Binding, LoadShowsTheCardRangesOfTheDeckEstimation)
{
    Env env("ranges");
    MakeConfig({.seed = 1}, env.P, env.S);
    env.S.setI16(1569, 0, 26);
    env.S.setI16(1583, 0, 104);
    env.form.getcfg();
    EXPECT_EQ(env.form.model().text("LBLC", 0), "1 -");
    EXPECT_EQ(env.form.model().text("LBLC", 1), "27 -");
    EXPECT_EQ(env.form.model().text("LBLC", 2), "105 - End of Shoe");
}

TEST(Binding, ForcedFields)
{
    Env env("forced");
    MakeConfig({.seed = 5}, env.P, env.S);
    env.P.setI16(8271, 77);
    env.P.setText(11237, 10, "9.9.9");
    env.P.setByte(1152, 5);
    env.P.setByte(1166, 3);
    env.P.setByte(1168, 3);
    env.P.setByte(1263, 0);
    env.P.setI16(1350, 99);
    env.P.setI32(1358, 62500);
    env.P.setI32(1362, 1);
    env.form.getcfg();
    ASSERT_TRUE(env.form.StoreConfig());

    EXPECT_EQ(env.P.i16(8271), 0);
    EXPECT_EQ(env.P.text(11237, 10), "3.1.121   ");
    EXPECT_EQ(env.P.byte(1152), 0);
    EXPECT_EQ(env.P.byte(1166), 0);
    EXPECT_EQ(env.P.byte(1168), 0);
    EXPECT_EQ(env.P.byte(1263), 1);
    EXPECT_EQ(env.P.i16(1350), 50);
    EXPECT_EQ(env.P.i32(1362), 62500);
}

// A MultiSim set that varies the maximum bet keeps each run's value through the store; without
// such a set every store writes 50.
TEST(Binding, MaxBetOfAMultiSimRunSurvivesTheStore)
{
    Env env("maxbet");
    MakeConfig({.seed = 5}, env.P, env.S);
    for (size_t slot = 0; slot < 4; ++slot)
        env.P.setMultiSimRule(slot, 0);
    env.P.setMultiSimRule(2, 5);
    env.P.setI16(1350, 20);
    env.form.getcfg();
    ASSERT_TRUE(env.form.StoreConfig());
    EXPECT_EQ(env.P.i16(1350), 20);
    env.P.setMultiSimRule(2, 0);
    ASSERT_TRUE(env.form.StoreConfig());
    EXPECT_EQ(env.P.i16(1350), 50);
}

TEST(Binding, DefaultsForEmptySettings)
{
    Env env("defaults");
    MakeConfig({.seed = 6}, env.P, env.S);
    env.P.setI16(5453, 0);
    env.P.setF32(4451, 0);
    env.P.setI16(6279, 3, 0);
    for (size_t off : {6243, 6247, 6251, 6255})
        env.P.setI32(off, 0);
    env.P.setI32(8035, 0);
    env.P.setI32(8039, 7);
    for (size_t i = 0; i < 5; ++i)
        env.P.setI16(7959, i, 0);
    env.P.setI16(5449, 0);
    env.form.getcfg();
    SetupModel& m = env.form.model();

    EXPECT_EQ(m.spin(20), 6);
    EXPECT_EQ(m.text("Text5"), "1.0");
    EXPECT_EQ(m.spin(3, "spDE"), 1);
    EXPECT_EQ(m.text("TextShuf"), "50");
    EXPECT_EQ(m.text("SessText", 0), "500");
    EXPECT_EQ(m.text("SessText", 1), "600");
    EXPECT_EQ(m.text("SessText", 2), "400");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m.text("HeatText", i), std::to_string(std::array{100, 5, 300, 25}[i]));
    for (int c = 1; c <= 5; ++c)
        EXPECT_EQ(m.cell("G10", 1, c), std::to_string(std::array{20, 50, 10, 0, 20}[c - 1]));
    EXPECT_EQ(env.P.i16(7953), 6);
    EXPECT_FLOAT_EQ(env.P.f32(7761, 5), 2.0f);
    EXPECT_EQ(env.P.i16(7905, 5), 4);
    // An empty hand list still shows one row, and the record says so.
    EXPECT_EQ(env.P.i16(5449), 1);
    EXPECT_EQ(m.rows("GCD"), 2);

    // Defaults apply only to the first heat number and to all-zero team percentages.
    Env keep("defaults2");
    MakeConfig({.seed = 6}, keep.P, keep.S);
    keep.P.setI32(8035, 9);
    keep.P.setI32(8039, 0);
    for (size_t i = 0; i < 5; ++i)
        keep.P.setI16(7959, i, i == 3 ? 5 : 0);
    keep.form.getcfg();
    EXPECT_EQ(keep.form.model().text("HeatText", 1), "0");
    EXPECT_EQ(keep.form.model().cell("G10", 1, 1), "0");
    EXPECT_EQ(keep.form.model().cell("G10", 1, 4), "5");
}

TEST(Binding, RoundsText)
{
    Env env("rounds");
    MakeConfig({.seed = 7}, env.P, env.S);
    env.P.setCurrency(2850, 0);
    env.form.getcfg();
    SetupModel& m = env.form.model();
    EXPECT_EQ(m.text("Text2"), "0");
    ASSERT_TRUE(env.form.StoreConfig());
    EXPECT_DOUBLE_EQ(env.P.currency(2850), 5000000);
    EXPECT_EQ(m.text("Text2"), "5"); // the box shows what was stored
    env.form.getcfg();
    EXPECT_EQ(m.text("Text2"), "5");
    EXPECT_TRUE(env.messages.empty()); // a stored 0 was no number the user typed
    m.setText("Text2", "1");
    ASSERT_TRUE(env.form.StoreConfig());
    EXPECT_EQ(m.text("Text2"), "5");
    // A typed number brought into range is said, as the other values the pages bring into range are.
    EXPECT_EQ(env.messages,
              std::vector<std::string>{"Rounds (Millions) was 1, fewer than the 5 million rounds a run plays at least; it is now 5."});

    env.messages.clear();
    m.setText("Text2", "400000");
    ASSERT_TRUE(env.form.StoreConfig());
    EXPECT_DOUBLE_EQ(env.P.currency(2850), 300000000000.0);
    EXPECT_EQ(m.text("Text2"), "300000");
    EXPECT_EQ(env.messages, std::vector<std::string>{"Rounds (Millions) was 400000, more than the 300000 million rounds "
                                                     "a run plays at most; it is now 300000."});
    env.messages.clear();
    for (const char* inRange : {"5", "7.5", "300000"}) {
        m.setText("Text2", inRange);
        ASSERT_TRUE(env.form.StoreConfig());
    }
    EXPECT_TRUE(env.messages.empty()) << env.messages.front();
}

TEST(Binding, NonNumericTextsStopTheStore)
{
    struct Case { const char* box; const char* message; const char* textAfter; };
    const Case cases[] = {{"Text2", "Number of hands is not numeric", "12x"},
                          {"TextShuf", "Shuffles before new decks is not numeric", "1000"}};
    for (const Case& c : cases) {
        Env env(std::string("nn") + c.box);
        MakeConfig({.seed = 8}, env.P, env.S);
        env.form.getcfg();
        const int32_t shuffles = env.P.i32(6243);
        std::string focused;
        env.form.hooks().setFocus = [&](const std::string& key) { focused = key; };
        env.form.model().setText(c.box, "12x");
        EXPECT_FALSE(env.form.StoreConfig());
        EXPECT_EQ(env.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(env.form.model().text(c.box), c.textAfter);
        EXPECT_FALSE(std::filesystem::exists(env.file(".zra")));
        EXPECT_EQ(env.P.i32(6243), shuffles);
        if (std::string(c.box) == "TextShuf") {
            EXPECT_EQ(focused, "TextShuf");
        }

        // SaveConfig does not write a half-copied record either.
        env.form.ConfigOpen = -1;
        env.form.model().setText(c.box, "12x");
        env.form.SaveConfig();
        EXPECT_FALSE(std::filesystem::exists(env.file(".zra")));
        EXPECT_FALSE(std::filesystem::exists(env.file(".cfa")));
    }
}

TEST(Binding, NonNumericAmountsKeepTheStoredValue)
{
    Env env("bonus");
    MakeConfig({.seed = 9}, env.P, env.S);
    env.P.setI16(3640, 3, 45);
    env.P.setI16(3620, 4, 24);
    env.form.getcfg();
    SetupModel& m = env.form.model();
    m.setText("BonusP", 3, "");
    m.setCell("GShoe", 2, 4, "abc");
    m.setText("BonusP", 15, "12.5");
    m.setCell("GShoe", 2, 5, "-8");
    ASSERT_TRUE(env.form.StoreConfig());

    EXPECT_EQ(env.messages, (std::vector<std::string>{"Non-Numeric Bonus amount for AJ Suited",
                                                      "Non-numeric in Shoe Contents table"}));
    EXPECT_EQ(env.P.i16(3640, 3), 45);
    EXPECT_EQ(m.text("BonusP", 3), "45"); // the next store keeps 45 too
    EXPECT_EQ(env.P.i16(3620, 4), 24);
    EXPECT_EQ(m.cell("GShoe", 2, 4), "24");
    EXPECT_EQ(env.P.i16(3640, 15), 12);
    EXPECT_EQ(m.text("BonusP", 15), "12");
    EXPECT_EQ(env.P.i16(3620, 5), 8);
    EXPECT_EQ(m.cell("GShoe", 2, 5), "8");
    EXPECT_TRUE(std::filesystem::exists(env.file(".zra")));

    env.messages.clear();
    ASSERT_TRUE(env.form.StoreConfig());
    EXPECT_TRUE(env.messages.empty());
    EXPECT_EQ(env.P.i16(3640, 3), 45);
}

// "Blackjack pays" stores the amount typed, a negative one too (above 32000 it becomes 32000), and
// the stored amount passes the configuration's check when the file is read again.
TEST(Binding, BlackjackPaysStoresTheAmountTypedNegativeToo)
{
    Env env("bjpays");
    MakeConfig({.seed = 4}, env.P, env.S);
    env.P.setI16(3640, 15, 15);
    env.form.getcfg();
    SetupModel& m = env.form.model();
    const struct {
        const char* typed;
        int16_t stored;
    } cases[] = {{"-500", -500}, {"-0.6", -1}, {"-32500", -32500}, {"-40000", -32768}, {"0", 0}, {"12", 12}, {"40000", 32000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        env.messages.clear();
        m.setText("BonusP", 15, c.typed);
        ASSERT_TRUE(env.form.StoreConfig());
        EXPECT_TRUE(env.messages.empty());
        EXPECT_EQ(env.P.i16(3640, 15), c.stored);
        EXPECT_EQ(m.text("BonusP", 15), std::to_string(c.stored));
        EXPECT_EQ(SimParamFieldProblem(ReadBack<SimParamRecord>(env.file(".zra"))), "");
    }
}

TEST(Binding, TeamCellsStoredWhenTheyAreNumbersInRange)
{
    Env env("team");
    MakeConfig({.seed = 9}, env.P, env.S);
    for (size_t i = 0; i < 5; ++i)
        env.P.setI16(7959, i, 7);
    env.form.getcfg();
    SetupModel& m = env.form.model();
    const char* cells[] = {"30", "40000", "x", "", "12.5"};
    for (int c = 1; c <= 5; ++c)
        m.setCell("G10", 1, c, cells[c - 1]);
    ASSERT_TRUE(env.form.StoreConfig());
    const int16_t want[] = {30, 7, 7, 0, 12}; // out of range and non-numeric keep what was stored
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(env.P.i16(7959, i), want[i]) << cells[i];
    // The number the field cannot hold is refused as typed: the cell shows what is stored again.
    EXPECT_EQ(m.cell("G10", 1, 2), "7");
}

TEST(Binding, SharedRuleCodesThroughThePages)
{
    struct Case { uint8_t surrender, hole, peek, aceJack; uint8_t sur2, hole2, peek2, aj2; };
    // Codes the pages cannot show come back as the nearest code they can.
    const Case cases[] = {{2, 2, 1, 7, 0, 1, 1, 7}, {3, 0, 2, 6, 3, 0, 2, 6}, {1, 1, 0, 4, 1, 1, 0, 4},
                          {9, 0, 3, 5, 0, 0, 1, 0}};
    for (const Case& c : cases) {
        Env env("codes");
        MakeConfig({.seed = 10, .surrender = c.surrender, .hole = c.hole, .peek = c.peek, .aceJack = c.aceJack}, env.P, env.S);
        env.form.getcfg();
        ASSERT_TRUE(env.form.StoreConfig());
        EXPECT_EQ(env.P.byte(1161), c.sur2) << int(c.surrender);
        EXPECT_EQ(env.P.byte(1163), c.hole2) << int(c.hole);
        EXPECT_EQ(env.P.byte(1164), c.peek2) << int(c.peek);
        EXPECT_EQ(env.P.byte(1169), c.aj2) << int(c.aceJack);
    }

    // "AJ Spades" and "AJ Black" both checked: code 6, both elements kept, only Black on reload.
    Env env("aj");
    MakeConfig({.seed = 11, .aceJack = 0}, env.P, env.S);
    env.form.getcfg();
    SetupModel& m = env.form.model();
    m.setChecked("optx", 81, true);
    m.setChecked("optx", 82, true);
    m.setChecked("optx", 17, true); // peek on 10 alone is no peek
    m.setChecked("optx", 18, false);
    ASSERT_TRUE(env.form.StoreConfig());
    EXPECT_EQ(env.P.byte(1169), 6);
    EXPECT_EQ(env.P.i16(3538, 1), -1);
    EXPECT_EQ(env.P.i16(3538, 2), -1);
    EXPECT_EQ(env.P.byte(1164), 0);
    env.form.getcfg();
    EXPECT_FALSE(m.checked("optx", 81));
    EXPECT_TRUE(m.checked("optx", 82));
    EXPECT_FALSE(m.checked("optx", 17));
}

TEST(Binding, CompositionHandsFromTheGrid)
{
    Env env("cd");
    MakeConfig({.seed = 12, .cdRows = 3}, env.P, env.S);
    env.P.setI16(5413, 2, 4);
    env.form.getcfg();
    SetupModel& m = env.form.model();
    m.setCell("GCD", 1, 0, "x");
    m.setCell("GCD", 1, 1, "t,5");
    m.setCell("GCD", 2, 0, "12");
    m.setCell("GCD", 2, 1, "a,x");
    m.setCellCheck("GCD", 2, 3, 1);
    m.setCell("GCD", 3, 0, "a");
    m.setCell("GCD", 3, 1, "2,3,4,5,6,7");
    m.setCell("GCD", 3, 2, "");
    ASSERT_TRUE(env.form.StoreConfig());

    auto cards = [&](size_t r) {
        std::array<int16_t, 5> c{};
        for (size_t j = 0; j < 5; ++j)
            c[j] = env.P.i16(5197 + 36 * j, r);
        return c;
    };
    EXPECT_EQ(env.P.i16(5161, 0), 10);
    EXPECT_EQ(cards(0), (std::array<int16_t, 5>{10, 5, 0, 0, 0}));
    EXPECT_EQ(env.P.i16(5161, 1), 10);
    EXPECT_EQ(cards(1), (std::array<int16_t, 5>{1, 10, 0, 0, 0}));
    EXPECT_EQ(env.P.i16(7999, 1), -1);
    EXPECT_EQ(env.P.i16(5161, 2), 1);
    EXPECT_EQ(cards(2), (std::array<int16_t, 5>{2, 3, 4, 5, 6}));
    EXPECT_EQ(env.P.i16(5413, 2), 4); // an empty kind cell keeps the stored kind
    // The grid is redrawn from the record: aces as letters again.
    EXPECT_EQ(m.cell("GCD", 3, 0), "A");
    EXPECT_EQ(m.cell("GCD", 2, 1), "A,10");
}

TEST(Binding, CompositionRowCountHeldWithinTheList)
{
    Env env("cd18");
    MakeConfig({.seed = 13, .cdRows = 18}, env.P, env.S);
    const SimParamRecord before = env.P;
    env.P.setI16(5449, 40);
    env.form.getcfg();
    EXPECT_EQ(env.P.i16(5449), 18);
    EXPECT_EQ(env.form.model().spin(11), 18);
    EXPECT_EQ(env.form.model().rows("GCD"), 19);
    ASSERT_TRUE(env.form.StoreConfig());
    EXPECT_EQ(env.P.i16(5449), 18);
    // The fields beyond the 18 hands (the suited flags follow at 7999) are untouched.
    EXPECT_EQ(std::memcmp(before.raw().data() + 5449 + 2, env.P.raw().data() + 5449 + 2, 2), 0);
    EXPECT_EQ(std::memcmp(before.raw().data() + 7999 + 36, env.P.raw().data() + 7999 + 36, 40), 0);
}

TEST(Binding, StoreDuringLoadDoesNothing)
{
    Env env("guard");
    MakeConfig({.seed = 14}, env.P, env.S);
    int stores = 0;
    env.form.model().on("optx", [&](int) { stores += env.form.StoreConfig() ? 1 : 0; });
    env.form.getcfg();
    EXPECT_EQ(stores, 0);
    EXPECT_FALSE(std::filesystem::exists(env.file(".zra")));
    // After loading, a click stores.
    env.form.model().setChecked("optx", 6, !env.form.model().checked("optx", 6));
    EXPECT_EQ(stores, 1);
    EXPECT_TRUE(std::filesystem::exists(env.file(".zra")));
}

TEST(Binding, CaptionAndRuleOfX)
{
    Env env("rox");
    MakeConfig({.seed = 15, .players = 5, .roundsPerShoe = 3}, env.P, env.S);
    env.S.setText(1008, 50, "Downtown six deck");
    env.S.setText(1643, 29, "DAS on");
    env.form.getcfg();
    EXPECT_EQ(env.form.caption(), "Kelvane High Speed Simulator: Downtown six deck DAS on");
    // Without a run label the caption ends with the configuration's name, not a blank.
    env.S.setText(1643, 29, "");
    env.form.getcfg();
    EXPECT_EQ(env.form.caption(), "Kelvane High Speed Simulator: Downtown six deck");
    SetupModel& m = env.form.model();
    EXPECT_TRUE(m.checked("optnr"));
    m.setChecked("optrox", true);
    m.setSpin(16, 12);
    ASSERT_TRUE(env.form.StoreConfig());
    EXPECT_EQ(env.P.i16(1401), 7);
    m.setSpin(16, 4);
    ASSERT_TRUE(env.form.StoreConfig());
    EXPECT_EQ(env.P.i16(1401), 1);
}

TEST(Binding, ConfigurationNameMustBeAPlainFileName)
{
    Env env("name");
    MakeConfig({.seed = 16}, env.P, env.S);
    env.U.setText(455, 50, "../escape");
    env.form.getcfg();
    EXPECT_FALSE(env.form.StoreConfig());
    ASSERT_EQ(env.messages.size(), 1u);
    EXPECT_NE(env.messages[0].find("not a plain file name"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(env.dir.parent_path() / "escape.zra"));
}

TEST(Binding, SaveConfigWritesBothFiles)
{
    for (const ConfigSpec& spec : kSpecs) {
        SCOPED_TRACE("seed " + std::to_string(spec.seed));
        Env env("save" + std::to_string(spec.seed));
        MakeConfig(spec, env.P, env.S);
        env.P.setI32(1358, 62500);
        env.U.setI16(1152, 3);
        const SimParamRecord p0 = env.P;
        const SimSetupRecord s0 = env.S;
        env.form.ConfigOpen = -1;
        env.form.getcfg();
        env.form.SaveConfig();

        std::vector<Field> forced(std::begin(kForcedP), std::end(kForcedP));
        forced.push_back({6227, 4});
        EXPECT_EQ(Differences(p0.raw(), env.P.raw(), forced), std::vector<size_t>{});
        EXPECT_EQ(Differences(s0.raw(), env.S.raw(), {}), std::vector<size_t>{});
        EXPECT_EQ(env.P.i32(6227), 3); // all four bytes, so a patterned upper half is cleared
        EXPECT_TRUE(ReadBack<SimParamRecord>(env.file(".zra")) == env.P);
        EXPECT_TRUE(ReadBack<SimSetupRecord>(env.file(".cfa")) == env.S);
    }
}

TEST(Binding, RuleTableFlagsAndDeckClass)
{
    struct Case { int simType; int playTab, betTab; bool vary; int decks; int16_t shoe; int deckClass; char dasFlag; };
    const Case cases[] = {
        {0, 0, 0, false, 6, 0, 6, 'Y'},
        {0, 0, 0, false, 1, -1, 1, 'Y'},
        {0, 0, 0, false, 2, 0, 2, 'Y'},
        {0, 0, 0, true, 6, 0, 1, 'N'},  // the seat's own tables: single deck whatever the shoe
        {0, 0, 0, true, 1, -1, 6, 'N'},
        {1, 2, 1, true, 6, 0, 1, 'N'},  // the Betting page's seat decides
    };
    for (const Case& c : cases) {
        Env env("flags");
        MakeConfig({.seed = 17, .simType = c.simType, .players = 4, .decks = c.decks, .shufflePoint = 40}, env.P, env.S);
        env.P.setByte(1155, 1); // double after split on the Rules page
        for (size_t s = 0; s < 7; ++s) {
            env.S.setI16(1088, s, 0);
            env.S.setI16(420, s, 0);
            env.S.setI16(434, s, -1);
        }
        env.S.setI16(1088, c.betTab, c.vary ? -1 : 0);
        env.S.setI16(434, c.betTab, c.shoe);
        env.form.model().setCurrentTab("vtab3", c.playTab);
        env.form.model().setCurrentTab("vtab5", c.betTab);
        env.form.getcfg();
        EXPECT_EQ(env.U.i16(346), c.deckClass) << c.vary << " " << c.decks;
        EXPECT_EQ(env.U.ch(22 + 0), c.dasFlag);
        EXPECT_TRUE(SetupForm::GetFlag(env.U, 0) == (c.dasFlag == 'Y'));
    }
}

namespace {

// Every field of SimParamRecord a store writes (forced ones included), as the pages bind them.
std::vector<Field> StoredParamFields(int cdRows)
{
    std::vector<Field> f = {
        {8271, 2}, {11237, 10}, {4449, 2}, {6241, 2}, {5453, 2}, {5449, 2}, {4501, 2}, {4427, 12}, {4441, 8},
        {4455, 40}, {4451, 4}, {4497, 2}, {4499, 2}, {4503, 2}, {4505, 2}, {4507, 2}, {4509, 2}, {5159, 2},
        {5451, 2}, {5455, 2}, {4439, 2}, {7739, 2}, {6259, 14}, {6279, 14}, {7975, 14}, {1147, 1}, {1148, 2},
        {7735, 2}, {1151, 1}, {1152, 1}, {3692, 2}, {3530, 8}, {1155, 1}, {1158, 7}, {1264, 1}, {3721, 2},
        {7741, 2}, {7743, 2}, {7995, 2}, {1166, 1}, {1168, 2}, {1263, 1}, {1348, 2}, {1350, 2}, {1356, 2},
        {6243, 16}, {8035, 16}, {8051, 4}, {8971, 2}, {8969, 2}, {10583, 4}, {2850, 8}, {1362, 4}, {1367, 2},
        {3714, 1}, {3694, 2}, {3717, 2}, {11211, 2}, {1401, 2}, {3538, 48}, {3640, 28}, {3670, 2}, {3620, 20},
        {7955, 4}, {7959, 10},
        // The players at the table, Players that come and go and Your Seat, as the seat tabs store them.
        {1117, 1}, {3715, 2}, {3719, 2}};
    for (size_t base : {5161, 5413, 7999})
        f.push_back({base, 2 * static_cast<size_t>(cdRows)});
    for (size_t j = 0; j < 5; ++j)
        f.push_back({5197 + 36 * j, 2 * static_cast<size_t>(cdRows)});
    return f;
}

// Loads `from`, swaps in a differently patterned record holding only the fields a store reads
// back, stores, and returns the bytes that did not come out as expected: a bound field must
// hold the loaded value, every other byte the pattern.
template <typename Rec>
std::vector<size_t> UnexpectedBytes(const Rec& loaded, const Rec& pattern, const Rec& result,
                                    const std::vector<Field>& bound, std::span<const Field> forced)
{
    std::vector<size_t> bad;
    for (size_t i = 0; i < Rec::kLength; ++i) {
        if (InForced(i, forced))
            continue;
        uint8_t want = InForced(i, bound) ? loaded.raw()[i] : pattern.raw()[i];
        if (result.raw()[i] != want)
            bad.push_back(i);
    }
    return bad;
}

} // namespace

TEST(Binding, StoreWritesExactlyTheBoundFields)
{
    for (const ConfigSpec& spec : kSpecs) {
        SCOPED_TRACE("seed " + std::to_string(spec.seed));
        Env env("map" + std::to_string(spec.seed));
        MakeConfig(spec, env.P, env.S);
        env.form.getcfg();
        const SimParamRecord loadedP = env.P;
        const SimSetupRecord loadedS = env.S;

        SimParamRecord patternP;
        SimSetupRecord patternS;
        FillPattern(patternP.raw(), spec.seed + 500);
        FillPattern(patternS.raw(), spec.seed + 600);
        for (Field read : {Field{5449, 2}, {1358, 4}, {1117, 1}, {4439, 2}, {6237, 2}, {6239, 2}})
            std::copy_n(loadedP.raw().data() + read.off, read.width, patternP.raw().data() + read.off);
        env.P = patternP;
        env.S = patternS;
        ASSERT_TRUE(env.form.StoreConfig());

        std::vector<Field> boundP = StoredParamFields(spec.cdRows);
        boundP.push_back({5449, 2}); // read back as it was
        EXPECT_EQ(UnexpectedBytes(loadedP, patternP, env.P, boundP, kForcedP), std::vector<size_t>{});
        const std::vector<Field> boundS = {{1084, 2}, {1493, 2}, {1495, 4}, {1641, 2}};
        EXPECT_EQ(UnexpectedBytes(loadedS, patternS, env.S, boundS, {}), std::vector<size_t>{});
    }
}

TEST(Binding, SaveConfigWritesTheShownSeatOnly)
{
    Env env("mapseat");
    MakeConfig({.seed = 30, .simType = 1, .players = 5}, env.P, env.S);
    for (const char* tabs : {"vtab3", "vtab5", "VTab9"})
        env.form.model().setCurrentTab(tabs, 2);
    env.form.ConfigOpen = -1;
    env.form.getcfg();
    const SimParamRecord loadedP = env.P;
    const SimSetupRecord loadedS = env.S;

    SimParamRecord patternP;
    SimSetupRecord patternS;
    FillPattern(patternP.raw(), 700);
    FillPattern(patternS.raw(), 800);
    for (Field read : {Field{5449, 2}, {1358, 4}, {1117, 1}, {4439, 2}, {6237, 2}, {6239, 2}})
        std::copy_n(loadedP.raw().data() + read.off, read.width, patternP.raw().data() + read.off);
    patternS.setI16(1479, 2, loadedS.i16(1479, 2));
    patternS.setI16(1497, loadedS.i16(1497)); // stored first, then read by the rule of X
    env.P = patternP;
    env.S = patternS;
    env.form.SaveConfig();

    const size_t s = 2;
    std::vector<Field> boundP = StoredParamFields(3);
    for (size_t off : {1385, 7685, 7745, 1334, 1371})
        boundP.push_back({off + 2 * s, 2});
    std::vector<Field> forcedP(std::begin(kForcedP), std::end(kForcedP));
    forcedP.push_back({6227, 4});
    EXPECT_EQ(UnexpectedBytes(loadedP, patternP, env.P, boundP, forcedP), std::vector<size_t>{});

    std::vector<Field> boundS = {{1084, 2}, {1493, 2}, {1495, 4}, {1641, 2}, {1372 + s, 1}};
    for (size_t off : {210, 0, 1700, 1910, 784})
        boundS.push_back({off + 30 * s, 30});
    for (size_t off : {1088, 2134, 2148, 2162, 1513, 1527, 1541, 1555, 546, 1400, 1569, 1583, 1597, 1611, 1625, 476})
        boundS.push_back({off + 2 * s, 2});
    const Field forcedS[] = {{1499 + 2 * s, 2}}; // "Before betting" is always on
    EXPECT_EQ(UnexpectedBytes(loadedS, patternS, env.S, boundS, forcedS), std::vector<size_t>{});
    EXPECT_EQ(env.S.i16(1499, s), -1);
    EXPECT_TRUE(ReadBack<SimSetupRecord>(env.file(".cfa")) == env.S);
}

namespace {

// Texts typed into a box or a cell of the set-up pages: each end of what the fields hold and just
// past it, numbers too large for any field, decimals, a text that is no number, and numbers of
// every size drawn from `seed`.
std::vector<std::string> TypedTexts(unsigned seed)
{
    std::vector<std::string> texts = {"0",          "1",          "-1",         "12.5",           "-0.6",
                                      "32000",      "32767",      "32768",      "-32768",         "-32769",
                                      "40000",      "-40000",     "2000000000", "2100000000",     "2147483647",
                                      "2147483648", "-2147483649", "99999999999999", "-99999999999999", "1e39",
                                      "-1e39",      "1e-50",      "x",          ""};
    std::mt19937 gen(seed);
    for (int i = 0; i < 8; ++i) {
        const double v = (gen() % 2 ? -1.0 : 1.0) * (gen() % 1000) * std::pow(10.0, static_cast<double>(gen() % 40));
        texts.push_back(i % 2 ? CFormat("%.0f", v) : CFormat("%.3g", v));
    }
    return texts;
}

// The words a message about a box or cell names it by: its label, the caption of the check box an
// amount belongs to, the grid's title, or the message the store itself has for it.
std::vector<std::string> NamesOf(const SetupModel& m, const Control& c)
{
    std::string label = c.label;
    while (!label.empty() && (label.back() == ' ' || label.back() == ':'))
        label.pop_back();
    label.erase(0, label.find_first_not_of(' '));
    if (c.name == "BonusP")
        return {m.get("optx", 80 + c.index).label};
    if (c.name == "Text2")
        return {"Number of hands is not numeric", label};
    if (c.name == "GShoe")
        return {"Shoe Contents"};
    if (c.name == "G10")
        return {"to entry"};
    if (label.empty())
        return {};
    return {label};
}

} // namespace

// Whatever the set-up pages store, the configuration's field tables take when the files are read
// again: every spinner at its minimum and its maximum, every entry of every list, and every text
// box and grid cell holding each text of TypedTexts, each saved through the pages' own store. A
// value a page stores that its table refuses would make the user's own configuration unopenable:
// a box refuses such a value as it is typed, by a message that names the box.
TEST(Binding, EveryValueThePagesStorePassesTheFieldTables)
{
    Env env("extremes");
    MakeConfig({.seed = 11, .cdRows = 2}, env.P, env.S);
    env.form.ConfigOpen = -1;
    env.form.getcfg();
    SetupModel& m = env.form.model();
    auto saved = [&](const std::string& what) {
        SCOPED_TRACE(what);
        const SimParamRecord p = ReadBack<SimParamRecord>(env.file(".zra"));
        const SimSetupRecord s = ReadBack<SimSetupRecord>(env.file(".cfa"));
        EXPECT_EQ(SimParamFieldProblem(p), "");
        EXPECT_EQ(SimSetupFieldProblem(s), "");
    };
    std::vector<std::string> keys;
    for (const std::string& key : m.order())
        if (const Control& c = m.byKey(key); c.kind == CtlKind::Spin || c.kind == CtlKind::Combo)
            keys.push_back(key);
    ASSERT_GT(keys.size(), 20u);
    for (const std::string& key : keys) {
        const Control c = m.byKey(key);
        std::vector<int> values;
        if (c.kind == CtlKind::Spin)
            values = {c.min, c.max};
        else
            for (int i = 0; i < static_cast<int>(c.items.size()); ++i)
                values.push_back(i);
        for (int v : values) {
            if (c.kind == CtlKind::Spin)
                m.setSpin(c.index, v, c.name);
            else
                m.setListIndex(c.name, c.index, v);
            env.messages.clear();
            env.form.SaveConfig();
            saved(key + " = " + std::to_string(v));
        }
    }

    // Text boxes and the cells of the grids the store reads.
    struct Place {
        std::string key;
        int row = -1, col = -1; // a grid's cell
    };
    std::vector<Place> places;
    for (const std::string& key : m.order()) {
        const Control& c = m.byKey(key);
        if (c.kind == CtlKind::Text)
            places.push_back({key});
        if (c.name == "GShoe")
            for (int col = 0; col < 10; ++col)
                places.push_back({key, 2, col});
        if (c.name == "G10")
            for (int col = 1; col <= 5; ++col)
                places.push_back({key, 1, col});
        if (c.name == "GCD")
            for (int row = 1; row < c.rows; ++row)
                for (int col = 0; col < 3; ++col)
                    places.push_back({key, row, col});
    }
    ASSERT_GT(places.size(), 45u);
    unsigned seed = 1;
    for (const Place& at : places) {
        const Control& c = m.byKey(at.key);
        const std::vector<std::string> names = NamesOf(m, c);
        for (const std::string& typed : TypedTexts(seed++)) {
            const std::string what =
                at.key + (at.row < 0 ? "" : " cell " + std::to_string(at.row) + "," + std::to_string(at.col)) + " = \"" + typed + "\"";
            if (at.row < 0)
                m.setText(c.name, c.index, typed);
            else
                m.setCell(c.name, at.row, at.col, typed);
            env.messages.clear();
            env.form.SaveConfig();
            saved(what);
            for (const std::string& said : env.messages)
                EXPECT_TRUE(std::any_of(names.begin(), names.end(), [&](const std::string& n) { return said.find(n) != std::string::npos; }))
                    << what << ": " << said;
        }
    }
}

// The boxes the Parts store as typed keep what they are given; a number their field cannot hold
// is refused as typed, by the box's name and what it takes, and the stored value stays.
TEST(Binding, TextBoxesStoreWhatTheirFieldsTake)
{
    const struct {
        const char* name;
        int index;
        const char* typed;
        size_t offset;
        double stored; // the field's value afterwards; NaN: the value before
        const char* message;
    } cases[] = {
        {"HeatText", 0, "2100000000", 8035, 2100000000, ""},
        {"HeatText", 3, "2147483647", 8047, 2147483647, ""},
        {"HeatText", 2, "-5", 8043, NAN, "Every x Hands of Level 2 Heat takes whole numbers from 0 to 2147483647; -5 was not taken."},
        // Past the field's range: refused by name, never held at the range's end.
        {"HeatText", 0, "2147483648", 8035, NAN,
         "Every x Hands of Level 1 Heat takes whole numbers from 0 to 2147483647; 2147483648 was not taken."},
        {"HeatText", 1, "99999999999999", 8039, NAN,
         "For y Hands of Level 1 Heat takes whole numbers from 0 to 2147483647; 99999999999999 was not taken."},
        {"Text5", -1, "1e39", 4451, NAN, "Ratio takes numbers from -3.4E+38 to 3.4E+38; 1e39 was not taken."},
        {"Text5", -1, "-1e39", 4451, NAN, "Ratio takes numbers from -3.4E+38 to 3.4E+38; -1e39 was not taken."},
        {"Text5", -1, "3e38", 4451, 3e38f, ""},
        {"Text5", -1, "2.5", 4451, 2.5, ""},
        {"SessText", 0, "-1", 6247, NAN, "Session Bankroll takes whole numbers from 0 to 2147483647; -1 was not taken."},
        {"SessText", 2, "3000000000", 6255, 2000000000, ""},
        {"BonusP", 15, "-500", 3670, -500, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " = " + c.typed);
        Env env("typed");
        MakeConfig({.seed = 12}, env.P, env.S);
        env.form.getcfg();
        SetupModel& m = env.form.model();
        const double before = SimParamFieldAt(c.offset).type == FieldType::F32 ? env.P.f32(c.offset) : env.P.i32(c.offset);
        m.setText(c.name, c.index, c.typed);
        ASSERT_TRUE(env.form.StoreConfig());
        const SimParamRecord p = ReadBack<SimParamRecord>(env.file(".zra"));
        EXPECT_EQ(SimParamFieldProblem(p), "");
        const FileField& f = SimParamFieldAt(c.offset);
        const double after = ReadFieldValue(p.raw(), f, (c.offset - f.offset) / f.ElementWidth());
        EXPECT_EQ(after, std::isnan(c.stored) ? before : c.stored);
        if (*c.message) {
            EXPECT_EQ(env.messages, std::vector<std::string>{c.message});
        } else {
            EXPECT_TRUE(env.messages.empty()) << env.messages.front();
        }
    }
}

// A stored ratio is shown so that it can be read: "#0.0", and for one too large for that to show
// (its digits past what a float holds run off the box), the fewest digits in E notation that read
// back to the very number stored. Storing the pages again keeps the stored ratio as it was.
TEST(Binding, StoredRatioIsShownReadablyAndStoredBackAsItWas)
{
    const float most = std::numeric_limits<float>::max();
    const struct {
        float stored;
        const char* shown;
    } cases[] = {
        {most, "3.4028235E+38"}, {-most, "-3.4028235E+38"}, {3e38f, "3E+38"}, {1e15f, "1E+15"},
        {123456.0f, "123456.0"},  {1.5f, "1.5"},            {0.0f, "1.0"},   {2.5e20f, "2.5E+20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        Env env("ratio");
        MakeConfig({.seed = 14}, env.P, env.S);
        env.P.setF32(4451, c.stored);
        env.form.getcfg();
        EXPECT_EQ(env.form.model().text("Text5"), c.shown);
        const float shown = env.P.f32(4451); // a stored 0 became 1.0 as the page was filled
        ASSERT_TRUE(env.form.StoreConfig());
        EXPECT_TRUE(env.messages.empty()) << env.messages.front();
        const SimParamRecord p = ReadBack<SimParamRecord>(env.file(".zra"));
        EXPECT_EQ(p.f32(4451), shown);
    }
}

// Team-play cells take the percentages the field holds; a number it cannot hold (a pasted sign,
// more than a 16-bit number) is refused by the cell's name and the stored percentage stays.
TEST(Binding, TeamCellsRefuseWhatTheirFieldCannotHold)
{
    Env env("teamcells");
    MakeConfig({.seed = 13}, env.P, env.S);
    env.form.getcfg();
    SetupModel& m = env.form.model();
    const int16_t stored = env.P.i16(7959, 1);
    for (const char* typed : {"-5", "40000"}) {
        SCOPED_TRACE(typed);
        env.messages.clear();
        m.setCell("G10", 1, 2, typed);
        ASSERT_TRUE(env.form.StoreConfig());
        EXPECT_EQ(env.P.i16(7959, 1), stored);
        EXPECT_EQ(m.cell("G10", 1, 2), std::to_string(stored));
        EXPECT_EQ(env.messages, std::vector<std::string>{"Percent for 2 rounds to entry takes whole numbers from 0 to 32767; " +
                                                         std::string(typed) + " was not taken."});
    }
}

namespace {

// A number box of the set-up pages: a text box, or a cell of a grid the store reads.
struct NumberBox {
    std::string name;
    int index = -1;
    int row = -1, col = -1; // a grid's cell
    bool list = false;      // the cards of a composition hand: numbers joined by commas

    std::string what() const
    {
        return ControlKey(name, index) + (row < 0 ? "" : " cell " + std::to_string(row) + "," + std::to_string(col));
    }
    void type(SetupModel& m, const std::string& text) const
    {
        if (row < 0)
            m.setText(name, index, text);
        else
            m.setCell(name, row, col, text);
    }
};

std::vector<NumberBox> NumberBoxes(const SetupModel& m)
{
    std::vector<NumberBox> boxes;
    for (const std::string& key : m.order()) {
        const Control& c = m.byKey(key);
        if (c.kind == CtlKind::Text && c.name != "Text3") // Text3 holds a strategy's name
            boxes.push_back({c.name, c.index});
        if (c.name == "GShoe")
            for (int col = 0; col < 10; ++col)
                boxes.push_back({c.name, -1, 2, col});
        if (c.name == "G10")
            for (int col = 1; col <= 5; ++col)
                boxes.push_back({c.name, -1, 1, col});
        if (c.name == "GCD")
            for (int row = 1; row < c.rows; ++row)
                for (int col = 0; col < 3; ++col)
                    boxes.push_back({c.name, -1, row, col, col == 1});
    }
    return boxes;
}

// Both files a save writes, byte for byte; empty for a file not written.
std::string SavedBytes(const Env& env)
{
    std::string bytes;
    for (const char* ext : {".zra", ".cfa"}) {
        std::ifstream in(env.file(ext), std::ios::binary);
        bytes += std::string(std::istreambuf_iterator<char>(in), {}) + "|";
    }
    return bytes;
}

} // namespace

// Every number box of the set-up pages stores the same bytes for the same number under every
// locale the program runs in (the C library's and the user's settings of that locale, as
// start-up leaves them): typed with the locale's decimal sign or with a point, saved through the
// pages' own SaveConfig. A text that is no number in any locale stores nothing of itself, and what
// the store says of it names the box (the Ratio box takes 1.0 for it without a word, and a
// composition hand's card 0, as their page has it).
TEST(Binding, EveryNumberBoxStoresTheSameBytesUnderEveryLocale)
{
    const std::vector<std::string> numbers = {"12.5", "0.25", "-3.75", "7", "1234.5"};
    const std::vector<std::string> garbage = {"1,2,3", "2,5x"};
    std::map<std::string, std::string> reference; // box and number -> the bytes saved under C
    std::map<std::string, size_t> referenceSaid;
    size_t checked = 0;
    for (const char* locale : kel::test::kNumberLocales) {
        SCOPED_TRACE(locale);
        kel::test::UserLocale under(locale);
        Env env("locales");
        MakeConfig({.seed = 15, .cdRows = 2}, env.P, env.S);
        env.form.ConfigOpen = -1;
        const SimParamRecord p0 = env.P;
        const SimSetupRecord s0 = env.S;
        auto save = [&](const NumberBox* box, const std::string& text) {
            env.P = p0;
            env.S = s0;
            env.form.getcfg();
            if (box)
                box->type(env.form.model(), text);
            std::filesystem::remove(env.file(".zra"));
            std::filesystem::remove(env.file(".cfa"));
            env.messages.clear();
            env.form.SaveConfig();
            return SavedBytes(env);
        };
        const std::string untouched = save(nullptr, "");
        EXPECT_TRUE(env.messages.empty()) << env.messages.front();
        const std::vector<NumberBox> boxes = NumberBoxes(env.form.model());
        ASSERT_GT(boxes.size(), 40u);
        for (const NumberBox& box : boxes) {
            const Control& c = env.form.model().get(box.name, box.index);
            const std::vector<std::string> names = NamesOf(env.form.model(), c);
            int changed = 0;
            for (const std::string& number : numbers) {
                if (box.list && number.find('.') != std::string::npos)
                    continue; // a comma there parts two cards
                const std::string key = box.what() + " = " + number;
                std::vector<std::string> forms = {number};
                if (const std::string own = BoxText(number); own != number)
                    forms.push_back(own);
                for (const std::string& typed : forms) {
                    SCOPED_TRACE(box.what() + " typed \"" + typed + "\"");
                    const std::string bytes = save(&box, typed);
                    if (!reference.count(key)) {
                        reference[key] = bytes;
                        referenceSaid[key] = env.messages.size();
                    }
                    EXPECT_EQ(bytes, reference[key]);
                    EXPECT_EQ(env.messages.size(), referenceSaid[key]);
                    changed += bytes != untouched;
                    ++checked;
                }
            }
            EXPECT_GT(changed, 0) << box.what() << " stored none of the numbers typed";
            if (box.list)
                continue;
            for (const std::string& text : garbage) {
                SCOPED_TRACE(box.what() + " typed \"" + text + "\"");
                const std::string bytes = save(&box, text);
                const bool partTakesIt = box.name == "Text5" || (box.name == "GCD" && box.col == 0);
                if (!partTakesIt) {
                    EXPECT_TRUE(bytes == untouched || bytes == "||") << "the text was stored";
                }
                if (c.kind == CtlKind::Text && box.name != "Text5") {
                    EXPECT_FALSE(env.messages.empty()) << "nothing was said";
                }
                for (const std::string& said : env.messages)
                    EXPECT_TRUE(std::any_of(names.begin(), names.end(), [&](const std::string& n) { return said.find(n) != std::string::npos; }))
                        << said;
            }
        }
    }
    EXPECT_GT(checked, 400u);
}

// Every number box of the set-up pages reads back its own shown text: a number saved, shown by the
// pages filled again and typed over with the very text shown, saves the same bytes, under the C
// library's locale and the user's settings of en_US, de_DE and fr_FR. The numbers are generated:
// thousands (which a digit group could misread) and decimals of one place.
TEST(Binding, EveryNumberBoxReadsBackItsOwnShownText)
{
    std::mt19937 random(137);
    auto whole = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    size_t checked = 0;
    for (const char* locale : {"C.UTF-8", "en_US.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
        SCOPED_TRACE(locale);
        kel::test::UserLocale under(locale);
        Env env("shown");
        MakeConfig({.seed = 15, .cdRows = 2}, env.P, env.S);
        env.form.ConfigOpen = -1;
        const SimParamRecord p0 = env.P;
        const SimSetupRecord s0 = env.S;
        SetupModel& m = env.form.model();
        auto save = [&] {
            std::filesystem::remove(env.file(".zra"));
            std::filesystem::remove(env.file(".cfa"));
            env.form.SaveConfig();
            return SavedBytes(env);
        };
        for (const NumberBox& box : NumberBoxes(m)) {
            for (const double number : {static_cast<double>(whole(1000, 99999)), whole(0, 9999) / 10.0, -whole(1, 99) / 10.0}) {
                if (box.list && number != std::trunc(number))
                    continue; // a comma there parts two cards
                env.P = p0;
                env.S = s0;
                env.form.getcfg();
                box.type(m, BoxText(NumberText(number)));
                const std::string first = save();
                env.form.getcfg();
                const std::string shown = box.row < 0 ? m.text(box.name, box.index) : m.cell(box.name, box.row, box.col);
                if (box.row < 0)
                    m.typeText(box.name, box.index, shown);
                else
                    m.typeCell(box.name, box.row, box.col, shown);
                EXPECT_EQ(save(), first) << box.what() << " saved " << number << ", showed \"" << shown << "\"";
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 400u);
}

// Filling the pages from the records and saving them again changes no value the user did not
// edit, whatever its box shows of it: a ratio shown to one decimal (1.25 shows "1.2"), rounds whose
// millions have more digits than the currency read of the box keeps, a hand whose cards leave a
// place empty (2, 0, 4 shows "2,4"). What the user types is stored as typed.
TEST(Binding, ReloadingThePagesChangesNoValueTheUserDidNotEdit)
{
    std::vector<Field> forced(std::begin(kForcedP), std::end(kForcedP));
    forced.push_back({6227, 4}); // the current shuffle, which every save writes
    for (const char* locale : {"C.UTF-8", "de_DE.UTF-8"}) {
        kel::test::UserLocale under(locale);
        const bool comma = CurrentFormatLocale().decimalPoint == ",";
        const struct {
            float ratio;
            double rounds;
            const char* ratioShown;
            const char* roundsShown;
        } cases[] = {{1.25f, 12345678.5, "1.2", "12.3456785"},
                     {1.35f, 7000050, "1.4", "7.00005"},
                     {2.05f, 150000000, "2.0", "150"},
                     {-0.05f, 2500000000.25, "-0.1", "2500.00000025"}};
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(locale) + " " + c.ratioShown);
            Env env("reload");
            MakeConfig({.seed = 16, .cdRows = 2}, env.P, env.S);
            env.P.setF32(4451, c.ratio);
            env.P.setCurrency(2850, c.rounds);
            for (size_t j = 0; j < 5; ++j)
                env.P.setI16(5197 + 36 * j, 1, std::array<int16_t, 5>{2, 0, 4, 0, 0}[j]);
            env.form.ConfigOpen = -1;
            const SimParamRecord p0 = env.P;
            for (int reload = 0; reload < 2; ++reload) {
                env.form.getcfg();
                SetupModel& m = env.form.model();
                EXPECT_EQ(m.text("Text5"), BoxText(c.ratioShown));
                EXPECT_EQ(m.text("Text2"), BoxText(c.roundsShown));
                EXPECT_EQ(m.cell("GCD", 2, 1), "2,4");
                env.form.SaveConfig();
                EXPECT_TRUE(env.messages.empty()) << env.messages.front();
                EXPECT_EQ(Differences(p0.raw(), ReadBack<SimParamRecord>(env.file(".zra")).raw(), forced), std::vector<size_t>{});
            }

            // Typed, the box is read as the user wrote it, with a point or the locale's sign.
            SetupModel& m = env.form.model();
            const struct {
                const char* text;
                float ratio;
            } typed[] = {{"1.25", 1.25f}, {"2.05", 2.05f}, {comma ? "1,35" : "1.35", 1.35f}, {"1.2", 1.2f}};
            for (const auto& t : typed) {
                m.setText("Text5", t.text);
                env.form.SaveConfig();
                EXPECT_EQ(ReadBack<SimParamRecord>(env.file(".zra")).f32(4451), t.ratio) << t.text;
                env.form.getcfg(); // and kept through the next reload
                env.form.SaveConfig();
                EXPECT_EQ(ReadBack<SimParamRecord>(env.file(".zra")).f32(4451), t.ratio) << t.text;
            }
            m.setText("Text2", comma ? "12,5" : "12.5");
            m.setCell("GCD", 2, 1, "4,2");
            env.form.SaveConfig();
            const SimParamRecord p = ReadBack<SimParamRecord>(env.file(".zra"));
            EXPECT_EQ(p.currency(2850), 12500000.0);
            for (size_t j = 0; j < 5; ++j)
                EXPECT_EQ(p.i16(5197 + 36 * j, 1), (std::array<int16_t, 5>{4, 2, 0, 0, 0}[j])) << j;
        }
    }
}
