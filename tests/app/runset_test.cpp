// MultiSim sets and batches over generated configurations, made and started the way a user makes
// and starts them: the configuration is made from the sample in the configuration library, set on
// the Setup page, saved, its set chosen in the MultiSim window, and "Start Sim" (or the batch
// window's "Run Batch") starts it. Each run plays in the statistics window on an engine that reads
// the configuration's files as the engine library does and plays no rounds of its own, so a set
// takes a moment. Property: each run plays what its caption says (the varied rules at the run's
// values, everything else as the user left it), Start refuses nothing it can play and cuts
// nothing, and once the set or batch has ended, completed or aborted, the configuration's files
// are byte for byte as the user saved them, and so is the configuration in memory.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/wiring.h"
#include "base/recordfile.h"
#include "base/text1252.h"
#include "configlib/configlibrary.h"
#include "records/configfiles.h"
#include "setup/frminc.h"
#include "setup/multisim.h"
#include "setup/setupform.h"
#include "state/entries.h"
#include "stats/window/frmsimout.h"
#include "startwindow_fixture.h"
#include "tests/run/fakeengine.h"
#include "ui/helpers.h"
#include "ui/messages.h"

namespace kel {
namespace {

namespace fs = std::filesystem;
using apptest::StartWindowFixture;
using multisim::Slot;

// The engine of the test: it reads the configuration's files when a run is set up, as the engine
// library does, keeps what it read, and plays no rounds. `onChunk` runs before each engine call.
class ReadingEngine : public testing::FakeZrG {
public:
    struct Read {
        std::string name;
        SimParamRecord param;
        SimSetupRecord setup;
    };
    std::vector<Read> runs;
    std::function<void(int run, int chunk)> onChunk;

    ReadingEngine()
    {
        value = [](std::string_view, int32_t, int32_t, int32_t) { return 0.0; };
    }
    bool NewSim(const std::string& name) override
    {
        Read r;
        r.name = name;
        EXPECT_TRUE(ReadRecord(fs::path(Path) / (name + ".zra"), 1, r.param).ok()) << name;
        EXPECT_TRUE(ReadRecord(fs::path(Path) / (name + ".cfa"), 1, r.setup).ok()) << name;
        runs.push_back(std::move(r));
        chunk_ = 0;
        return FakeZrG::NewSim(name);
    }
    void DoSim() override
    {
        Chunk();
        FakeZrG::DoSim();
    }
    void DoSimM() override
    {
        Chunk();
        FakeZrG::DoSimM();
    }

private:
    void Chunk()
    {
        if (onChunk)
            onChunk(static_cast<int>(runs.size()), ++chunk_);
    }
    int chunk_ = 0;
};

frmsimout* StatsWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<frmsimout*>(w); s && s->isVisible())
            return s;
    return nullptr;
}

std::string Bytes(const fs::path& file)
{
    std::string b;
    EXPECT_TRUE(ReadWholeFile(file, b).ok()) << file;
    return b;
}

// The file holds `before`, byte for byte; where it does not, the first offsets that differ.
// `before` with the fields the start of a run stores from the Setup page's seats as the page shows
// them (`c`): the players at the table, Players that come and go and Your Seat (.zra), and the
// seat tabs left empty (.cfa). A Save stores these only as the seat tabs last stored them; every
// run's start, a single run's too, stores them as the page shows them.
std::string AsStartStoresIt(std::string before, bool seats, int simType, int players, int seat, int comeAndGo)
{
    auto put16 = [&](size_t at, int v) {
        before[at] = static_cast<char>(v & 0xff);
        before[at + 1] = static_cast<char>((v >> 8) & 0xff);
    };
    if (seats) {
        put16(1442, 7 - (simType == 1 ? players : 2));
    } else {
        before[1117] = static_cast<char>(players);
        put16(3715, std::min(comeAndGo, players - 1));
        put16(3719, std::min(seat, players));
    }
    return before;
}

::testing::AssertionResult SameBytes(const fs::path& file, const std::string& before)
{
    const std::string now = Bytes(file);
    if (now == before)
        return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << file.filename().string() << " of " << now.size() << " bytes, "
                                                 << before.size() << " before; differs at";
    int shown = 0;
    for (size_t i = 0; i < std::min(now.size(), before.size()) && shown < 8; ++i)
        if (now[i] != before[i]) {
            failure << " " << i << " (" << int(uint8_t(before[i])) << " -> " << int(uint8_t(now[i])) << ")";
            ++shown;
        }
    return failure;
}

// A configuration as the Setup page sets it.
struct PageConfig {
    int simType = 0, decks = 6, players = 1, seat = 1, comeAndGo = 0, point = 78, burn = 1;
    int mostPlayers = 1; // the most players any run of the set seats
    bool fixedRounds = false;
    int roundsPerShoe = 0;
    bool h17 = false, das = false, ls = false;
};

bool MultiSeat(int simType) { return simType == 1; }
// The burn cards the start of a run deals at the table of `players` players.
int MostBurn(int decks, int simType, int players) { return 52 * decks - 6 * ((MultiSeat(simType) ? players : 2) + 1); }

// A set to try: its slots, and the run (and engine call) at which the user aborts it, 0 for none.
struct SetCase {
    PageConfig config;
    std::vector<Slot> ruleSlots;
    int abortRun = 0;
};

int Between(std::mt19937& gen, int lo, int hi) { return lo + static_cast<int>(gen() % static_cast<unsigned>(hi - lo + 1)); }

// A slot varying `code` over two or three values the Setup page holds in `c`'s game, with `c`
// brought to where the rule's limiting fields let every run play: the players against Your Seat,
// Players that come and go and the burn cards; the shuffle point against the decks and the burn
// cards; the rounds per shoe against the decks and the players. Slots are made limiting rules
// first (MakeSlots), so a later rule keeps within what an earlier one set.
Slot MakeSlot(std::mt19937& gen, int code, PageConfig& c)
{
    switch (code) {
    case multisim::kPlayers: {
        const int from = Between(gen, 1, 4);
        const int step = Between(gen, 1, 3);
        const int to = std::min(7, from + step * Between(gen, 1, 2));
        c.mostPlayers = to;
        c.seat = Between(gen, 1, 7);
        c.players = std::max(c.players, c.seat);
        c.comeAndGo = Between(gen, 0, c.players - 1);
        c.burn = std::max(0, std::min(c.burn, MostBurn(c.decks, c.simType, to)));
        return {code, from, to, step};
    }
    case multisim::kShufflePoint: {
        c.fixedRounds = false;
        c.roundsPerShoe = 0;
        const int top = 52 * c.decks - 1;
        const int from = Between(gen, 0, top / 2);
        const int step = Between(gen, 1, std::max(top / 3, 1));
        const int to = std::min(top, from + step * Between(gen, 1, 2));
        // Burn cards dealt before every run's shuffle point, often past some of them.
        c.burn = Between(gen, 0, std::max(0, std::min(52 * c.decks - to, MostBurn(c.decks, c.simType, c.mostPlayers))));
        c.point = std::min(c.point, 52 * c.decks - c.burn);
        return {code, from, std::max(to, from + step), step};
    }
    case multisim::kRoundsPerShoe: {
        // A shoe of up to four decks asks for no least number of rounds; the most rounds are
        // those of a full table, whatever the spinner's rule.
        c.decks = Between(gen, 1, 4);
        c.point = std::min(c.point, 52 * c.decks - 1);
        c.burn = std::max(0, std::min({c.burn, 52 * c.decks - c.point, MostBurn(c.decks, c.simType, c.mostPlayers)}));
        c.fixedRounds = true;
        const int top = std::min(static_cast<int>((52.0 * c.decks - 1) / (2.8 * 8)),
                                 (52 * c.decks - 2) / static_cast<int>(2.8 * 8 + 0.99));
        c.roundsPerShoe = Between(gen, 1, top);
        const int from = Between(gen, 1, top - 1);
        return {code, from, top, 1};
    }
    case multisim::kMinBet:
    case multisim::kMaxSpread: {
        const int from = Between(gen, 0, 40);
        return {code, from, from + 20, 10};
    }
    case multisim::kMaxBet: {
        const int from = Between(gen, 1, 30);
        return {code, from, std::min(50, from + 20), 10};
    }
    case multisim::kPlayErrors:
    case multisim::kBetErrors: {
        const int from = Between(gen, 0, 20);
        return {code, from, from + 10, 5};
    }
    default:
        return {code, 0, 0, 0};
    }
}

// The slots of `codes`, made limiting rules first, kept in the order given.
std::vector<Slot> MakeSlots(std::mt19937& gen, const std::vector<int>& codes, PageConfig& c)
{
    auto rank = [](int code) {
        return code == multisim::kPlayers ? 0 : code == multisim::kShufflePoint || code == multisim::kRoundsPerShoe ? 1 : 2;
    };
    std::vector<size_t> order(codes.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return rank(codes[a]) < rank(codes[b]); });
    std::vector<Slot> ruleSlots(codes.size());
    for (size_t i : order)
        ruleSlots[i] = MakeSlot(gen, codes[i], c);
    return ruleSlots;
}

PageConfig MakeConfig(std::mt19937& gen)
{
    PageConfig c;
    c.simType = Between(gen, 0, 1);
    c.decks = Between(gen, 1, 8);
    c.players = Between(gen, 1, 7);
    c.mostPlayers = c.players;
    c.seat = Between(gen, 1, c.players);
    c.comeAndGo = Between(gen, 0, c.players - 1);
    c.point = Between(gen, 0, 52 * c.decks - 1);
    c.burn = Between(gen, 0, std::max(0, std::min(52 * c.decks - c.point, MostBurn(c.decks, c.simType, c.players))));
    c.h17 = gen() % 2 == 1;
    c.das = gen() % 2 == 1;
    c.ls = gen() % 2 == 1;
    return c;
}

class RunSetTest : public StartWindowFixture {
protected:
    RunSetTest() : StartWindowFixture("app_runset_tests", "kelvane-runset-") {}

    void SetUp() override
    {
        StartWindowFixture::SetUp();
        WireEntries();
        // Every message is shown: none counts as a repeat of the one before, however fast they come.
        SetMessageClock([this] { return clock_ += 10; });
    }
    void TearDown() override
    {
        while (frmsimout* s = StatsWindow())
            delete s;
        SetMessageClock({});
        StartWindowFixture::TearDown();
    }

    // The statistics window plays each run on the test's engine.
    void PlayOnTheTestEngine()
    {
        Entries().frmsimout = [this](bool modal) {
            frmsimout::Hooks hooks;
            hooks.engineFor = [this](int, std::string*) -> IZrG* { return &engine; };
            hooks.closed = [this] { w->StatsWindowClosed(); };
            OpenStatsWindow(modal, w.get(), std::move(hooks));
        };
        // The user aborts run `abortRun_` in its second engine call, with the window's own command.
        engine.onChunk = [this](int run, int chunk) {
            if (run != abortRun_ || chunk != 2)
                return;
            frmsimout* stats = StatsWindow();
            ASSERT_NE(stats, nullptr);
            dialogs.answer = AbortAnswer::Abort;
            stats->Tools(QStringLiteral("Abort Sim")).front()->trigger();
            dialogs.answer = AbortAnswer::Continue;
        };
    }

    QTreeWidgetItem* Node(const char* tree, const QString& key)
    {
        for (QTreeWidgetItemIterator it(Find<QTreeWidget>(tree)); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == key || (*it)->text(0) == key)
                return *it;
        return nullptr;
    }
    // A new configuration from the shipped sample, open on the Setup page.
    void NewFromSample(const std::string& name)
    {
        Click("SBar", "new");
        Find<QLineEdit>("optname")->setText(QString::fromStdString(name));
        QTreeWidgetItem* sample = Node("SST", QString::fromUtf8(kSampleConfigName));
        ASSERT_NE(sample, nullptr);
        Find<QTreeWidget>("SST")->setCurrentItem(sample);
        Find<QPushButton>("cmdInit")->click();
        QApplication::processEvents();
        ASSERT_EQ(w->Dispatcher().ConfigOpen, -1);
    }
    // The configuration set on the Setup page, as a user sets it, and saved.
    void SetPage(const PageConfig& c)
    {
        setup::SetupForm* form = StartWindowSetupForm();
        ASSERT_NE(form, nullptr);
        setup::SetupModel& m = form->model();
        ASSERT_TRUE(m.setListIndex("cmbSim", -1, c.simType));
        ASSERT_TRUE(m.setSpin(0, c.decks));
        ASSERT_TRUE(m.setSpin(9, c.players));
        ASSERT_TRUE(m.setSpin(82, c.seat));
        ASSERT_TRUE(m.setSpin(14, c.comeAndGo));
        ASSERT_TRUE(m.setSpin(10, c.point));
        ASSERT_TRUE(m.setSpin(12, c.burn)) << c.burn << " burned, shuffle point " << c.point;
        m.setChecked("optnr", c.fixedRounds);
        if (c.fixedRounds) {
            ASSERT_TRUE(m.setSpin(13, c.roundsPerShoe)) << c.roundsPerShoe << " of " << m.spinMax(13);
        }
        m.setChecked("optx", 6, c.h17);
        m.setChecked("optx", 0, c.das);
        m.setChecked("optx", 2, c.ls);
        m.setText("Text2", "5");
        QApplication::processEvents();
    }
    // The set chosen in the MultiSim window (a rule the window does not offer is stored in the
    // record, as a file may hold it), stored as the window's command stores it.
    void ChooseSet(const std::vector<Slot>& ruleSlots)
    {
        QTimer::singleShot(0, [ruleSlots] {
            auto* rules = qobject_cast<frmInc*>(QApplication::activeModalWidget());
            ASSERT_NE(rules, nullptr);
            for (size_t i = 0; i < ruleSlots.size(); ++i) {
                const std::string entry = multisim::EntryOfCode(ruleSlots[i].code);
                if (entry.empty())
                    continue;
                const int k = static_cast<int>(i);
                rules->cmbR(k)->setCurrentText(QString::fromStdString(entry));
                rules->cmbR_Click(k);
                if (!multisim::IsNumberRule(ruleSlots[i].code))
                    continue;
                rules->spZ(k)->setValue(ruleSlots[i].step);
                rules->spA(k)->setValue(ruleSlots[i].from);
                rules->spB(k)->setValue(ruleSlots[i].to);
            }
            rules->close();
        });
        Click("mnuTools", "Multi");
        for (size_t i = 0; i < ruleSlots.size(); ++i)
            if (multisim::EntryOfCode(ruleSlots[i].code).empty())
                multisim::WriteSlot(State().SimParam, static_cast<int>(i), ruleSlots[i]);
        Entries().StoreConfig();
        // The window stores every slot's spinners (an on/off rule's are hidden): the rule and the
        // range of a number rule are the user's.
        for (size_t i = 0; i < ruleSlots.size(); ++i) {
            const Slot stored = multisim::ReadSlot(State().SimParam, static_cast<int>(i));
            ASSERT_EQ(stored.code, ruleSlots[i].code) << "slot " << i;
            if (multisim::IsNumberRule(ruleSlots[i].code)) {
                ASSERT_EQ(stored, ruleSlots[i]) << "slot " << i;
            }
        }
    }
    void Save() { Click("mnuFile", "save"); }

    // Waits for the chain to end: the last run's window stays until the user closes it.
    void WaitForTheEnd(int batchIndexAtTheEnd)
    {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return State().SimRunning == 0 && State().ContinueJob == 0 &&
                       State().UserSettings.BatchIndex() == batchIndexAtTheEnd && StatsWindow();
            },
            120'000))
            << engine.runs.size() << " runs; " << dialogs.last();
    }
    void CloseStats()
    {
        QPointer<frmsimout> stats(StatsWindow());
        ASSERT_FALSE(stats.isNull());
        stats->close();
        ASSERT_TRUE(QTest::qWaitFor([] { return State().ContinueJob == 0; }, 10'000));
        delete stats.data();
        QApplication::processEvents();
    }

    // The run read by the engine plays `name` as the user saved it (`saved`) with run k of its
    // set applied: each varied rule at the run's value, its label the caption, and the fields the
    // runs may not touch as saved; Your Seat and the players that come and go are the user's
    // (`seat`, `comeAndGo`), within the run's players.
    static void ExpectPlays(const ReadingEngine::Read& run, const std::string& name, const SimParamRecord& saved,
                            const SimSetupRecord& savedSeats, int k, int seat, int comeAndGo)
    {
        SCOPED_TRACE(name + " run " + std::to_string(k));
        EXPECT_EQ(run.name, name);
        SimParamRecord want = saved;
        SimSetupRecord wantSeats = savedSeats;
        const bool set = MultiSimCount(saved) > 1;
        const std::string label = set ? multisim::ApplyRun(want, wantSeats, k) : TrimField(savedSeats.Title());
        EXPECT_EQ(TrimField(run.setup.Title()), TrimField(label.substr(0, 29)));
        const int players = wantSeats.Players();
        EXPECT_EQ(run.setup.Players(), players);
        EXPECT_EQ(run.param.Players(), players);
        EXPECT_EQ(run.param.i16(3719), std::min(seat, players));
        EXPECT_EQ(run.param.i16(3715), std::min(comeAndGo, players - 1));
        const struct {
            const char* what;
            size_t offset, width;
        } fields[] = {
            {"simulator", 3717, 2},  {"decks", 1147, 1},         {"shuffle point", 1148, 2}, {"burn cards", 1356, 2},
            {"DAS", 1155, 1},        {"late surrender", 1161, 1}, {"H17", 1162, 1},          {"rounds per shoe", 1401, 2},
            {"minimum bet", 1352, 2}, {"maximum spread", 1354, 2}, {"betting errors", 1371, 14},
            {"playing errors", 1385, 14}, {"hands per hour", 1348, 2}, {"shoe", 3620, 20},
            {"the ruleSlots", 2868, 35},
        };
        for (const auto& f : fields) {
            const auto a = run.param.raw().subspan(f.offset, f.width);
            const auto b = std::as_const(want).raw().subspan(f.offset, f.width);
            EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin())) << f.what;
        }
    }

    ReadingEngine engine;
    int abortRun_ = 0;
    double clock_ = 0;
};

// Sets of every rule the MultiSim window offers, and of the two it does not (a file may hold
// them), each over a generated configuration with the fields that limit the rule set so that every
// run plays, beside a second rule drawn at random; some are aborted in a run of their own. Each
// set runs to its end (or the abort) with no message but its last, each run plays what its caption
// says, and the configuration comes back byte for byte.
TEST_F(RunSetTest, EverySetPlaysItsRunsAndLeavesTheConfigurationAsItFoundIt)
{
    Start();
    PlayOnTheTestEngine();
    std::mt19937 gen(126);
    const int rules[] = {multisim::kPlayers,    multisim::kShufflePoint, multisim::kRoundsPerShoe, multisim::kMinBet,
                         multisim::kMaxBet,     multisim::kMaxSpread,    multisim::kPlayErrors,    multisim::kBetErrors,
                         multisim::kDAS,        multisim::kH17,          multisim::kLS};
    int n = 0, aborted = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (int rule : rules) {
            SetCase c;
            c.config = MakeConfig(gen);
            std::vector<int> codes = {rule};
            // A second rule of its own, in a slot before or after, now and then.
            if (gen() % 2 == 0) {
                int other = rules[gen() % std::size(rules)];
                // Rounds/Shoe and Shuffle Point/Cards are never offered together.
                while (other == rule || (other == multisim::kRoundsPerShoe && rule == multisim::kShufflePoint) ||
                       (other == multisim::kShufflePoint && rule == multisim::kRoundsPerShoe))
                    other = rules[gen() % std::size(rules)];
                codes.insert(gen() % 2 == 0 ? codes.begin() : codes.end(), other);
            }
            c.ruleSlots = MakeSlots(gen, codes, c.config);
            const std::string name = "Set " + std::to_string(++n);
            SCOPED_TRACE(name);
            NewFromSample(name);
            SetPage(c.config);
            ChooseSet(c.ruleSlots);
            Save();
            const std::string zra = Bytes(dir / (name + ".zra")), cfa = Bytes(dir / (name + ".cfa"));
            SimParamRecord saved;
            SimSetupRecord savedSeats;
            ASSERT_TRUE(ReadRecord(dir / (name + ".zra"), 1, saved).ok());
            ASSERT_TRUE(ReadRecord(dir / (name + ".cfa"), 1, savedSeats).ok());
            const int runs = MultiSimCount(saved);
            ASSERT_GT(runs, 1);
            abortRun_ = pass == 1 && gen() % 3 == 0 ? Between(gen, 1, runs) : 0;
            aborted += abortRun_ != 0;

            engine.runs.clear();
            dialogs.messages.clear();
            Click("SBar", "Start Sim");
            WaitForTheEnd(abortRun_ ? 9999 : runs + 1);
            if (HasFatalFailure())
                return;
            EXPECT_EQ(dialogs.messages, std::vector<std::string>{abortRun_ ? "Aborted" : "Simulation Complete."});
            ASSERT_EQ(engine.runs.size(), static_cast<size_t>(abortRun_ ? abortRun_ : runs));
            for (int k = 1; k <= static_cast<int>(engine.runs.size()); ++k)
                ExpectPlays(engine.runs[static_cast<size_t>(k - 1)], name, saved, savedSeats, k, c.config.seat,
                            c.config.comeAndGo);

            // Until the user closes the last run's window the set is not over; then the
            // configuration is as the user saved it, in its files and in memory.
            CloseStats();
            const PageConfig& p = c.config;
            EXPECT_TRUE(SameBytes(dir / (name + ".zra"), AsStartStoresIt(zra, false, p.simType, p.players, p.seat, p.comeAndGo)));
            EXPECT_TRUE(SameBytes(dir / (name + ".cfa"), AsStartStoresIt(cfa, true, p.simType, p.players, p.seat, p.comeAndGo)));
            SimParamRecord file;
            SimSetupRecord fileSeats;
            ASSERT_TRUE(ReadRecord(dir / (name + ".zra"), 1, file).ok());
            ASSERT_TRUE(ReadRecord(dir / (name + ".cfa"), 1, fileSeats).ok());
            EXPECT_TRUE(State().SimParam == file);
            EXPECT_TRUE(State().SimSetup == fileSeats);
            EXPECT_EQ(StartWindowSetupForm()->model().spin(12), c.config.burn);
        }
    EXPECT_GT(aborted, 0);
}

// The set: Shuffle Point 78 and Burn Cards 60 on six decks, Shuffle Point/Cards 26 to 78
// by 52: both runs deal the 60 burn cards, and the configuration keeps them. From 78 to 278 by 200
// the second run cannot deal them: Start refuses the set by the rule, the run and Burn Cards before
// anything runs or is written, the configuration as it was.
TEST_F(RunSetTest, BurnCardsOfTheUsersOwnInEveryRunOrTheSetIsRefused)
{
    Start();
    PlayOnTheTestEngine();
    NewFromSample("Burn Sixty");
    PageConfig c;
    c.point = 78;
    c.burn = 60;
    SetPage(c);
    ChooseSet({{multisim::kShufflePoint, 26, 78, 52}});
    Save();
    const std::string zra = Bytes(dir / "Burn Sixty.zra"), cfa = Bytes(dir / "Burn Sixty.cfa");
    dialogs.messages.clear();
    Click("SBar", "Start Sim");
    WaitForTheEnd(3);
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Simulation Complete."});
    ASSERT_EQ(engine.runs.size(), 2u);
    EXPECT_EQ(engine.runs[0].param.ShufflePoint(), 26);
    EXPECT_EQ(engine.runs[1].param.ShufflePoint(), 78);
    for (const auto& run : engine.runs)
        EXPECT_EQ(run.param.BurnCards(), 60);
    CloseStats();
    EXPECT_TRUE(SameBytes(dir / "Burn Sixty.zra", AsStartStoresIt(zra, false, 0, 1, 1, 0)));
    EXPECT_TRUE(SameBytes(dir / "Burn Sixty.cfa", AsStartStoresIt(cfa, true, 0, 1, 1, 0)));
    EXPECT_EQ(State().SimParam.BurnCards(), 60);

    ChooseSet({{multisim::kShufflePoint, 78, 278, 200}});
    Save();
    const std::string zra2 = Bytes(dir / "Burn Sixty.zra"), cfa2 = Bytes(dir / "Burn Sixty.cfa");
    engine.runs.clear();
    dialogs.messages.clear();
    Click("SBar", "Start Sim");
    QApplication::processEvents();
    EXPECT_EQ(dialogs.messages,
              std::vector<std::string>{
                  "The MultiSim rule Shuffle Point/Cards gives run 2 of the set 278, which leaves 34 cards dealt before "
                  "the shuffle point of 6 decks, fewer than the 60 of Burn Cards. Lower Burn Cards on the Setup page or "
                  "change the rule's range in the MultiSim window, and start again."});
    EXPECT_TRUE(engine.runs.empty());
    EXPECT_EQ(StatsWindow(), nullptr);
    EXPECT_TRUE(SameBytes(dir / "Burn Sixty.zra", zra2));
    EXPECT_TRUE(SameBytes(dir / "Burn Sixty.cfa", cfa2));
    EXPECT_EQ(State().SimParam.BurnCards(), 60);
    EXPECT_EQ(State().SimParam.ShufflePoint(), 78);
}

// Outside MultiSim: Burn Cards 100 with Shuffle Point 78 is dealt as it stands, in the run and the
// saved file; burn cards that leave too few cards for a round are refused by Start Sim by the box's
// name, and nothing runs; the most that leave a round run as set.
TEST_F(RunSetTest, StartSimDealsTheBurnCardsAsSetOrRefusesThemByName)
{
    Start();
    PlayOnTheTestEngine();
    NewFromSample("Burn Alone");
    const struct {
        int point, burn;
        const char* refusal;
    } cases[] = {
        {78, 100, ""},
        {0, 300,
         "Burn Cards is 300, more than the 294 cards a shoe of 312 cards can burn and still deal a round at this table. "
         "Lower Burn Cards on the Setup page and start again."},
        {0, 294, ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.burn) + " burned, shuffle point " + std::to_string(k.point));
        PageConfig c;
        c.point = k.point;
        c.burn = k.burn;
        SetPage(c);
        engine.runs.clear();
        dialogs.messages.clear();
        Click("SBar", "Start Sim");
        if (*k.refusal) {
            QApplication::processEvents();
            EXPECT_EQ(dialogs.messages, std::vector<std::string>{k.refusal});
            EXPECT_TRUE(engine.runs.empty());
            EXPECT_EQ(StatsWindow(), nullptr);
        } else {
            WaitForTheEnd(2);
            ASSERT_EQ(engine.runs.size(), 1u);
            EXPECT_EQ(engine.runs[0].param.BurnCards(), k.burn);
            EXPECT_EQ(engine.runs[0].param.ShufflePoint(), k.point);
            EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Simulation Complete."});
            CloseStats();
        }
        SimParamRecord saved;
        ASSERT_TRUE(ReadRecord(dir / "Burn Alone.zra", 1, saved).ok());
        EXPECT_EQ(saved.BurnCards(), k.burn);
        EXPECT_EQ(StartWindowSetupForm()->model().spin(12), k.burn);
    }
}

// Batches of generated configurations, some carrying a set of their own, run from the batch
// window: every run plays its entry as saved with its set's values, "Batch Complete." comes once
// (or "Aborted" when the user aborts a run), and every entry's files are byte for byte as they were
// before the batch, the configuration in memory (the last entry run) too.
TEST_F(RunSetTest, EveryBatchLeavesItsConfigurationsAsItFoundThem)
{
    Start();
    PlayOnTheTestEngine();
    std::mt19937 gen(1260);
    const int setRules[] = {multisim::kPlayers, multisim::kShufflePoint, multisim::kH17, multisim::kPlayErrors};
    for (int batch = 1; batch <= 3; ++batch) {
        SCOPED_TRACE("batch " + std::to_string(batch));
        std::vector<std::string> names;
        std::vector<std::string> zra, cfa;
        std::vector<SimParamRecord> saved;
        std::vector<SimSetupRecord> savedSeats;
        int runs = 0;
        for (int e = 1; e <= 3; ++e) {
            names.push_back("Batch " + std::to_string(batch) + " Entry " + std::to_string(e));
            PageConfig c = MakeConfig(gen);
            std::vector<Slot> ruleSlots;
            if (gen() % 2 == 0)
                ruleSlots = MakeSlots(gen, {setRules[gen() % std::size(setRules)]}, c);
            NewFromSample(names.back());
            SetPage(c);
            if (!ruleSlots.empty())
                ChooseSet(ruleSlots);
            Save();
        }
        for (const std::string& name : names) {
            zra.push_back(Bytes(dir / (name + ".zra")));
            cfa.push_back(Bytes(dir / (name + ".cfa")));
            saved.emplace_back();
            savedSeats.emplace_back();
            ASSERT_TRUE(ReadRecord(dir / (name + ".zra"), 1, saved.back()).ok());
            ASSERT_TRUE(ReadRecord(dir / (name + ".cfa"), 1, savedSeats.back()).ok());
            runs += MultiSimCount(saved.back());
        }
        abortRun_ = batch == 3 ? Between(gen, 2, runs) : 0;
        engine.runs.clear();
        dialogs.messages.clear();
        dialogs.savePath = QString::fromStdString((dir / ("runs" + std::to_string(batch) + ".btc")).string());
        RunBatchOf(names);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return State().SimRunning == 0 && State().ContinueJob == 0 && State().UserSettings.BatchOn() == 0 &&
                       StatsWindow();
            },
            120'000))
            << engine.runs.size() << " runs; " << dialogs.last();
        EXPECT_EQ(dialogs.messages, std::vector<std::string>{abortRun_ ? "Aborted" : "Batch Complete."});
        ASSERT_EQ(engine.runs.size(), static_cast<size_t>(abortRun_ ? abortRun_ : runs));
        size_t at = 0;
        for (size_t e = 0; e < names.size() && at < engine.runs.size(); ++e)
            for (int k = 1; k <= MultiSimCount(saved[e]) && at < engine.runs.size(); ++k)
                ExpectPlays(engine.runs[at++], names[e], saved[e], savedSeats[e], k, saved[e].i16(3719),
                            saved[e].i16(3715));

        CloseStats();
        for (size_t e = 0; e < names.size(); ++e) {
            SCOPED_TRACE(names[e]);
            EXPECT_TRUE(SameBytes(dir / (names[e] + ".zra"), zra[e]));
            EXPECT_TRUE(SameBytes(dir / (names[e] + ".cfa"), cfa[e]));
        }
        const std::string open = TrimField(State().UserSettings.SimName());
        const auto it = std::find(names.begin(), names.end(), open);
        ASSERT_NE(it, names.end()) << open;
        const size_t e = static_cast<size_t>(it - names.begin());
        // In memory as opening it gives: its file's records, with the seats the Setup page shows.
        SimParamRecord file;
        ASSERT_TRUE(ReadRecord(dir / (names[e] + ".zra"), 1, file).ok());
        file.setByte(1117, State().SimParam.byte(1117));
        file.setI16(3715, State().SimParam.i16(3715));
        file.setI16(3719, State().SimParam.i16(3719));
        EXPECT_TRUE(State().SimParam == file);
    }
}

// Configuration files opened with the configuration library's Open: one of 2 decks with its
// shuffle point at 150 and 1 burn card has the shuffle point brought to the shoe's last card, said
// by the box's name, and the page shows what the run then plays; one whose custom true-count tables
// hold an infinite factor in every row of all seven seats is told in one sentence for the field,
// naming the seats and rows. Save stores what was said.
TEST_F(RunSetTest, WhatOpeningBringsIntoRangeIsToldByNameOnce)
{
    SimParamRecord p;
    SimSetupRecord s;
    ASSERT_TRUE(ReadRecord(dir / (std::string(kSampleConfigName) + ".zra"), 1, p).ok());
    ASSERT_TRUE(ReadRecord(dir / (std::string(kSampleConfigName) + ".cfa"), 1, s).ok());
    SimParamRecord factors = p;
    for (size_t seat = 0; seat < 7; ++seat) {
        factors.setCustomTCRows(seat, 24);
        for (size_t r = 0; r < 24; ++r) {
            factors.setCustomTCDecks(7 * r + seat, 8.0f - 0.25f * static_cast<float>(r));
            factors.setCustomTCFactor(7 * r + seat, std::numeric_limits<float>::infinity());
        }
    }
    s.setConfigName("Factors");
    ASSERT_TRUE(WriteConfigRecords(dir, "Factors", factors, s).ok());
    p.setDecks(2);
    p.setShufflePoint(150);
    p.setBurnCards(1);
    s.setConfigName("Two Decks");
    ASSERT_TRUE(WriteConfigRecords(dir, "Two Decks", p, s).ok());
    Start();
    PlayOnTheTestEngine();
    auto open = [this](const char* name) {
        Click("SBar", "open");
        const auto found = Find<QTreeWidget>("SST")->findItems(QString::fromUtf8(name), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty());
        Find<QTreeWidget>("SST")->setCurrentItem(found.front());
        dialogs.messages.clear();
        Find<QPushButton>("cmdInit")->click();
        QApplication::processEvents();
    };
    open("Factors");
    EXPECT_EQ(dialogs.messages,
              std::vector<std::string>{"The configuration \"Factors\" held what no run can play, and was changed: The "
                                       "Multiplier or Divisor of the custom true-count table was infinite in Seats #1 "
                                       "to #7 (rows 1 to 24); it is now 3.4E+38."});
    EXPECT_EQ(State().SimParam.CustomTCFactor(7 * 23 + 6), std::numeric_limits<float>::max());

    open("Two Decks");
    EXPECT_EQ(dialogs.messages,
              std::vector<std::string>{"The configuration \"Two Decks\" held what no run can play, and was changed: "
                                       "Shuffle Point/Cards was 150, past the 104 cards of 2 decks; it is now 103."});
    setup::SetupModel& m = StartWindowSetupForm()->model();
    EXPECT_EQ(m.spin(0), 2);
    EXPECT_EQ(m.spin(10), 103);
    EXPECT_EQ(m.spin(12), 1);

    m.setText("Text2", "5");
    dialogs.messages.clear();
    Click("SBar", "Start Sim");
    WaitForTheEnd(2);
    ASSERT_EQ(engine.runs.size(), 1u);
    EXPECT_EQ(engine.runs[0].param.ShufflePoint(), 103);
    EXPECT_EQ(engine.runs[0].param.BurnCards(), 1);
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Simulation Complete."});
    CloseStats();
    Save();
    SimParamRecord saved;
    ASSERT_TRUE(ReadRecord(dir / "Two Decks.zra", 1, saved).ok());
    EXPECT_EQ(saved.ShufflePoint(), 103);
    EXPECT_EQ(saved.BurnCards(), 1);
}

} // namespace
} // namespace kel
