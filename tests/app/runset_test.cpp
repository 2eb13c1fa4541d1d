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
#include "configlib/frmrename.h"
#include "records/configfiles.h"
#include "records/keptfiles.h"
#include "base/datafolder.h"
#include "setup/frminc.h"
#include "setup/multisim.h"
#include "setup/setupform.h"
#include "setup/startrun.h"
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
using apptest::ToldNotPutBackButOpen;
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

// The seat file `before` with the field the start of a run stores from the Setup page's seats as
// the page shows them: the seat tabs left empty. A Save leaves it as the last start stored it.
// (The players at the table, Players that come and go and Your Seat go into the .zra at every
// Save as at every start.)
std::string AsStartStoresIt(std::string before, int simType, int players)
{
    const int v = 7 - (simType == 1 ? players : 2);
    before[1442] = static_cast<char>(v & 0xff);
    before[1443] = static_cast<char>((v >> 8) & 0xff);
    return before;
}

// The file holds `before`, byte for byte; where it does not, the first offsets that differ.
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
// Burn cards below the shuffle point `c` deals to (none, with a fixed number of rounds per shoe),
// which every run deals as set.
void BurnBelowTheShufflePoint(PageConfig& c, int point)
{
    if (!c.fixedRounds && point > 0)
        c.burn = std::min(c.burn, point - 1);
}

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
        // Burn cards dealt before every run's shuffle point, and below it.
        c.burn = Between(gen, 0, std::max(0, std::min(52 * c.decks - to, MostBurn(c.decks, c.simType, c.mostPlayers))));
        BurnBelowTheShufflePoint(c, from > 0 ? from : step); // the least shuffle point a run deals to
        c.point = std::min(c.point, 52 * c.decks - c.burn);
        BurnBelowTheShufflePoint(c, c.point);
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
    BurnBelowTheShufflePoint(c, c.point);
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
        if (!ended_.empty())
            fs::remove_all(ended_);
    }

    // The data folder as a program that ends at this moment (a crash, a power cut, a session
    // ended) leaves it.
    void NoteTheFolderAsAnEndLeavesIt()
    {
        ended_ = fs::path(dir.string() + "-ended");
        fs::remove_all(ended_);
        fs::copy(dir, ended_, fs::copy_options::recursive);
    }
    // The program ended where NoteTheFolderAsAnEndLeavesIt saw the folder, and is started again on it.
    void StartAgainAfterTheEnd()
    {
        ASSERT_FALSE(ended_.empty()) << "the program never ended midway";
        while (frmsimout* s = StatsWindow())
            delete s;
        w.reset();
        State().CloseAllFiles();
        fs::remove_all(dir);
        fs::copy(ended_, dir, fs::copy_options::recursive);
        fs::remove_all(ended_);
        ended_.clear();
        test::FreshProgramState(dialogs);
        SetMessageClock([this] { return clock_ += 10; });
        dialogs.messages.clear();
        WireEntries();
        Start();
        PlayOnTheTestEngine();
    }
    static bool AnythingKept(const fs::path& folder)
    {
        for (Keeper k : {Keeper::Set, Keeper::Generation, Keeper::Batch})
            if (ExistsInFolder(folder, KeptFileName(k)))
                return true;
        return false;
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
    // The shuffle point configuration `name` holds in its file.
    int ReadParamShufflePoint(const std::string& name)
    {
        SimParamRecord p;
        EXPECT_TRUE(ReadRecord(dir / (name + ".zra"), 1, p).ok()) << name;
        return p.ShufflePoint();
    }
    // A new configuration with Shuffle Point/Cards 100, saved with a set of two runs at 26 and 78.
    PageConfig NewShufflePointSet(const std::string& name)
    {
        NewFromSample(name);
        PageConfig config;
        config.point = 100;
        SetPage(config);
        ChooseSet({{multisim::kShufflePoint, 26, 78, 52}});
        Save();
        return config;
    }
    // Opens configuration `name` with the configuration library's Open.
    void Open(const std::string& name)
    {
        Click("SBar", "open");
        const auto found =
            Find<QTreeWidget>("SST")->findItems(QString::fromStdString(name), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty()) << name;
        Find<QTreeWidget>("SST")->setCurrentItem(found.front());
        Find<QPushButton>("cmdInit")->click();
        QApplication::processEvents();
    }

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
    // Waits for a batch to end: the last run's window stays until the user closes it.
    void WaitForTheBatchToEnd()
    {
        ASSERT_TRUE(QTest::qWaitFor(
            [] {
                return State().SimRunning == 0 && State().ContinueJob == 0 && State().UserSettings.BatchOn() == 0 &&
                       StatsWindow();
            },
            120'000))
            << engine.runs.size() << " runs; " << dialogs.last();
    }
    // The files of configurations `names` as they stand, byte for byte and as records.
    struct Files {
        std::vector<std::string> zra, cfa;
        std::vector<SimParamRecord> param;
        std::vector<SimSetupRecord> seats;
    };
    static Files FilesOf(const std::vector<std::string>& names)
    {
        Files f;
        for (const std::string& name : names) {
            const fs::path folder = State().DataFolder;
            f.zra.push_back(Bytes(folder / (name + ".zra")));
            f.cfa.push_back(Bytes(folder / (name + ".cfa")));
            f.param.emplace_back();
            f.seats.emplace_back();
            EXPECT_TRUE(ReadRecord(folder / (name + ".zra"), 1, f.param.back()).ok()) << name;
            EXPECT_TRUE(ReadRecord(folder / (name + ".cfa"), 1, f.seats.back()).ok()) << name;
        }
        return f;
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
    fs::path ended_;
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
            EXPECT_TRUE(SameBytes(dir / (name + ".zra"), zra));
            EXPECT_TRUE(SameBytes(dir / (name + ".cfa"), AsStartStoresIt(cfa, p.simType, p.players)));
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

// Shuffle Point 78 on six decks, Shuffle Point/Cards 26 to 78 by 52, started with Start Sim. Each
// run burns Burn Cards below the shuffle point it deals to: with 40, run 1 (26 cards) burns 25 and
// run 2 burns 40, said once before the first run; with 20 both burn 20 and nothing is said. The
// configuration comes back as saved. From 78 to 278 by 200 with 60 the second run leaves fewer
// cards dealt before its shuffle point than are burned: Start refuses the set by the rule, the run
// and Burn Cards before anything runs or is written, the configuration as it was.
TEST_F(RunSetTest, EachRunOfASetBurnsBelowItsShufflePointSaidOnce)
{
    Start();
    PlayOnTheTestEngine();
    NewFromSample("Burn Forty");
    const struct {
        int burn;
        int run1, run2;
        const char* said;
    } sets[] = {
        {40, 25, 40,
         "Burn Cards of 40 is not fewer than Shuffle Point/Cards in a run of the MultiSim set, which burns one card "
         "fewer than its shuffle point: run 1 (26 cards) burns 25. The other run burns 40. The configuration keeps "
         "Burn Cards 40."},
        {20, 20, 20, nullptr},
    };
    PageConfig c;
    c.point = 78;
    for (const auto& k : sets) {
        SCOPED_TRACE(k.burn);
        c.burn = k.burn;
        SetPage(c);
        ChooseSet({{multisim::kShufflePoint, 26, 78, 52}});
        Save();
        const std::string zra = Bytes(dir / "Burn Forty.zra"), cfa = Bytes(dir / "Burn Forty.cfa");
        engine.runs.clear();
        dialogs.messages.clear();
        Click("SBar", "Start Sim");
        WaitForTheEnd(3);
        if (HasFatalFailure())
            return;
        std::vector<std::string> said;
        if (k.said)
            said.push_back(k.said);
        said.push_back("Simulation Complete.");
        EXPECT_EQ(dialogs.messages, said);
        ASSERT_EQ(engine.runs.size(), 2u);
        EXPECT_EQ(engine.runs[0].param.ShufflePoint(), 26);
        EXPECT_EQ(engine.runs[0].param.BurnCards(), k.run1);
        EXPECT_EQ(engine.runs[1].param.ShufflePoint(), 78);
        EXPECT_EQ(engine.runs[1].param.BurnCards(), k.run2);
        CloseStats();
        EXPECT_TRUE(SameBytes(dir / "Burn Forty.zra", zra));
        EXPECT_TRUE(SameBytes(dir / "Burn Forty.cfa", AsStartStoresIt(cfa, 0, 1)));
        EXPECT_EQ(State().SimParam.BurnCards(), k.burn);
        EXPECT_EQ(State().SimParam.ShufflePoint(), 78);
        EXPECT_EQ(StartWindowSetupForm()->model().spin(12), k.burn);
    }

    c.burn = 60;
    SetPage(c);
    ChooseSet({{multisim::kShufflePoint, 78, 278, 200}});
    Save();
    const std::string zra = Bytes(dir / "Burn Forty.zra"), cfa = Bytes(dir / "Burn Forty.cfa");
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
    EXPECT_TRUE(SameBytes(dir / "Burn Forty.zra", zra));
    EXPECT_TRUE(SameBytes(dir / "Burn Forty.cfa", cfa));
    EXPECT_EQ(State().SimParam.BurnCards(), 60);
    EXPECT_EQ(State().SimParam.ShufflePoint(), 78);
}

// Burn Cards typed not below a shuffle point the shoe is dealt to come down under it when the page
// stores them: Save says so and writes what the runs deal, and the next Open finds nothing to
// change. Burn cards below it, or with the whole shoe dealt (Shuffle Point/Cards 0) or a fixed
// number of rounds per shoe, are saved as typed, and neither Save nor Open says a word.
TEST_F(RunSetTest, SaveTellsTheBurnCardsItBringsBelowTheShufflePoint)
{
    Start();
    PlayOnTheTestEngine();
    NewFromSample("Burn Saved");
    const struct {
        int point, burn, roundsPerShoe, saved;
        const char* said;
    } cases[] = {
        {78, 100, 0, 77, "Burn Cards was 100, not fewer than the 78 cards of Shuffle Point/Cards; it is now 77."},
        {78, 78, 0, 77, "Burn Cards was 78, not fewer than the 78 cards of Shuffle Point/Cards; it is now 77."},
        {78, 77, 0, 77, nullptr},
        {0, 100, 0, 100, nullptr},
        {78, 100, 5, 100, nullptr},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.burn) + " burned, shuffle point " + std::to_string(k.point) + ", rounds per shoe " +
                     std::to_string(k.roundsPerShoe));
        PageConfig c;
        c.point = k.point;
        c.burn = k.burn;
        c.fixedRounds = k.roundsPerShoe > 0;
        c.roundsPerShoe = k.roundsPerShoe;
        SetPage(c);
        dialogs.messages.clear();
        Save();
        EXPECT_EQ(dialogs.messages, k.said ? std::vector<std::string>{k.said} : std::vector<std::string>{});
        EXPECT_EQ(StartWindowSetupForm()->model().spin(12), k.saved);
        SimParamRecord saved;
        ASSERT_TRUE(ReadRecord(dir / "Burn Saved.zra", 1, saved).ok());
        EXPECT_EQ(saved.BurnCards(), k.saved);

        dialogs.messages.clear();
        Open("Burn Saved");
        EXPECT_EQ(dialogs.messages, std::vector<std::string>{});
        EXPECT_EQ(StartWindowSetupForm()->model().spin(12), k.saved);
        EXPECT_EQ(State().SimParam.BurnCards(), k.saved);
    }
}

// Outside MultiSim: Burn Cards 100 with Shuffle Point 78 comes down to 77 at Start Sim, said by the
// box's name, and the run and the saved file deal 77; with a shuffle point of 0 (the whole shoe
// dealt) burn cards that leave too few cards for a round are refused by Start Sim by the box's
// name, and nothing runs; the most that leave a round run as set.
TEST_F(RunSetTest, StartSimDealsTheBurnCardsAsSetOrRefusesThemByName)
{
    Start();
    PlayOnTheTestEngine();
    NewFromSample("Burn Alone");
    const struct {
        int point, burn, dealt;
        const char* said; // the refusal, or what Start said before the run
        bool runs;
    } cases[] = {
        {78, 100, 77, "Burn Cards was 100, not fewer than the 78 cards of Shuffle Point/Cards; it is now 77.", true},
        {78, 77, 77, "", true},
        {0, 300, 300,
         "Burn Cards is 300, more than the 294 cards a shoe of 312 cards can burn and still deal a round at this table. "
         "Lower Burn Cards on the Setup page and start again.",
         false},
        {0, 294, 294, "", true},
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
        std::vector<std::string> said;
        if (*k.said)
            said.push_back(k.said);
        if (!k.runs) {
            QApplication::processEvents();
            EXPECT_EQ(dialogs.messages, said);
            EXPECT_TRUE(engine.runs.empty());
            EXPECT_EQ(StatsWindow(), nullptr);
        } else {
            WaitForTheEnd(2);
            ASSERT_EQ(engine.runs.size(), 1u);
            EXPECT_EQ(engine.runs[0].param.BurnCards(), k.dealt);
            EXPECT_EQ(engine.runs[0].param.ShufflePoint(), k.point);
            said.push_back("Simulation Complete.");
            EXPECT_EQ(dialogs.messages, said);
            CloseStats();
        }
        SimParamRecord saved;
        ASSERT_TRUE(ReadRecord(dir / "Burn Alone.zra", 1, saved).ok());
        EXPECT_EQ(saved.BurnCards(), k.dealt);
        EXPECT_EQ(StartWindowSetupForm()->model().spin(12), k.dealt);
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
        Files before = FilesOf(names);
        zra = std::move(before.zra);
        cfa = std::move(before.cfa);
        saved = std::move(before.param);
        savedSeats = std::move(before.seats);
        for (const SimParamRecord& p : saved)
            runs += MultiSimCount(p);
        abortRun_ = batch == 3 ? Between(gen, 2, runs) : 0;
        engine.runs.clear();
        dialogs.messages.clear();
        dialogs.savePath = QString::fromStdString((dir / ("runs" + std::to_string(batch) + ".btc")).string());
        RunBatchOf(names);
        WaitForTheBatchToEnd();
        if (HasFatalFailure())
            return;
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

// A program that ends midway (a crash, a power cut, a session ended) in a MultiSim set, a batch or
// the pre-simulation of an index generation left the configuration's files as the run had them:
// the set's run label and its shuffle point of 26 in place of the user's 100; the batch's entries;
// the pre-simulation's Standard simulator, 150 million rounds and flat bet. What each keeps to put
// back at its end is kept on disk while it runs: at the next start it goes back, the user is told
// which configurations came back and why, and nothing is left kept (a further start says nothing).
TEST_F(RunSetTest, WhatARunKeptToPutBackGoesBackAtTheStartAfterTheProgramEndedMidway)
{
    Start();
    PlayOnTheTestEngine();
    struct Case {
        const char* what;
        std::vector<std::string> names;
        std::function<void()> make;  // the configurations, as the user saves them
        std::function<void()> start; // the run that ends midway
        std::string told;
    };
    QTimer closer; // the pre-simulation's window, closed by the user once its run has ended
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&closer] {
        if (frmsimout* stats = StatsWindow(); stats && State().SimRunning == 0 && State().IndexGenRun == -1) {
            closer.stop();
            stats->close();
        }
    });
    // A configuration of Shuffle Point/Cards 100 with a set of the shuffle points 26 and 78.
    auto withASet = [this](const char* name) {
        NewFromSample(name);
        PageConfig c;
        c.point = 100;
        SetPage(c);
        ChooseSet({{multisim::kShufflePoint, 26, 78, 52}});
        Save();
    };
    const Case cases[] = {
        {"a MultiSim set",
         {"Walk"},
         [&] { withASet("Walk"); },
         [&] {
             Click("SBar", "Start Sim");
             WaitForTheEnd(3);
             CloseStats();
         },
         "A MultiSim set had not put back what it kept when the program ended: the configuration \"Walk\" is back as "
         "it was before it."},
        {"a batch",
         {"Ended A", "Ended B"},
         [&] {
             withASet("Ended A");
             NewFromSample("Ended B");
             PageConfig b;
             b.h17 = true;
             SetPage(b);
             Save();
         },
         [&] {
             dialogs.savePath = QString::fromStdString((dir / "ended.btc").string());
             RunBatchOf({"Ended A", "Ended B"});
             WaitForTheBatchToEnd();
             CloseStats();
         },
         "A MultiSim set had not put back what it kept when the program ended: the configuration \"Ended A\" is back "
         "as it was before it.\nA batch had not put back what it kept when the program ended: the configurations "
         "\"Ended A\" and \"Ended B\" are back as they were before it."},
        {"an index generation's pre-simulation",
         {"Gen Ended"},
         [&] {
             NewFromSample("Gen Ended");
             setup::SetupModel& m = StartWindowSetupForm()->model();
             ASSERT_TRUE(m.setListIndex("cmbSim", -1, 3)); // ZeZurir
             m.setText("Text2", "10");
             for (int i = 0; i <= 7; ++i)
                 m.setChecked("optIndOpt", i, false);
             m.setChecked("optIndOpt", 3, true); // the insurance index
             m.setChecked("optIndOpt", 0, true); // RA Indexes
             m.setChecked("optCreate", true);
             m.setText("Text3", "Gen Ended");
             Save();
         },
         [&] {
             Entries().frmInd = [] {};
             closer.start();
             Click("SBar", "Start Sim");
             closer.stop();
         },
         "An index generation had not put back what it kept when the program ended: the configuration \"Gen Ended\" is "
         "back as it was before it."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        const Files before = FilesOf(c.names);
        const std::vector<std::string>& zra = before.zra;
        const std::vector<std::string>& cfa = before.cfa;
        const std::vector<SimParamRecord>& saved = before.param;
        const std::vector<SimSetupRecord>& savedSeats = before.seats;
        // The program ends in the first run's first part.
        engine.runs.clear();
        engine.onChunk = [this](int run, int chunk) {
            if (run == 1 && chunk == 1)
                NoteTheFolderAsAnEndLeavesIt();
        };
        dialogs.messages.clear();
        c.start();
        if (HasFatalFailure())
            return;
        ASSERT_FALSE(engine.runs.empty()) << dialogs.last();
        // Ended as it should, a run puts back what it kept, on disk too.
        EXPECT_FALSE(AnythingKept(dir));

        StartAgainAfterTheEnd();
        if (HasFatalFailure())
            return;
        EXPECT_EQ(dialogs.messages, std::vector<std::string>{c.told});
        EXPECT_FALSE(AnythingKept(dir));
        for (size_t i = 0; i < c.names.size(); ++i) {
            SCOPED_TRACE(c.names[i]);
            SimParamRecord back;
            SimSetupRecord backSeats;
            ASSERT_TRUE(ReadRecord(dir / (c.names[i] + ".zra"), 1, back).ok());
            ASSERT_TRUE(ReadRecord(dir / (c.names[i] + ".cfa"), 1, backSeats).ok());
            EXPECT_EQ(back.ShufflePoint(), saved[i].ShufflePoint());
            EXPECT_EQ(back.SimType(), saved[i].SimType());
            EXPECT_EQ(back.Rounds(), saved[i].Rounds());
            EXPECT_EQ(backSeats.BetStrat(0), savedSeats[i].BetStrat(0));
            EXPECT_EQ(TrimField(backSeats.Title()), TrimField(savedSeats[i].Title()));
            // Byte for byte as the user saved it, but for the seat tabs a start stores.
            EXPECT_TRUE(SameBytes(dir / (c.names[i] + ".zra"), zra[i]));
            const std::string seats = Bytes(dir / (c.names[i] + ".cfa"));
            EXPECT_TRUE(seats == cfa[i] || seats == AsStartStoresIt(cfa[i], saved[i].SimType(), savedSeats[i].Players()));
        }
        // Open Previous shows the configuration the program was running as the user saved it.
        Click("mnuFile", "Open Previous");
        ASSERT_EQ(w->Dispatcher().ConfigOpen, -1);
        const std::string open = TrimField(State().UserSettings.SimName());
        const auto at = std::find(c.names.begin(), c.names.end(), open);
        ASSERT_NE(at, c.names.end()) << open;
        const size_t e = static_cast<size_t>(at - c.names.begin());
        EXPECT_EQ(StartWindowSetupForm()->model().spin(10), saved[e].ShufflePoint());
        EXPECT_EQ(StartWindowSetupForm()->model().listIndex("cmbSim"), saved[e].SimType());
        EXPECT_EQ(TrimField(State().SimSetup.Title()), TrimField(savedSeats[e].Title()));
        // Nothing is left to put back at a further start.
        Restart();
        WireEntries();
        PlayOnTheTestEngine();
        SetMessageClock([this] { return clock_ += 10; });
        EXPECT_TRUE(dialogs.messages.empty()) << dialogs.last();
    }
}

// A set whose configuration cannot be written back at its end (its seat file cannot be replaced
// then) says so by name: the configuration is open as the user saved it, its copy stays on disk,
// and what becomes of it follows what the user does. The user edits and saves it once the file
// can be written again, and later quits: that save counts, and the next start says nothing and
// leaves it. The user quits at once: the quit's save writes it as it was kept. The program ends
// before any save: the next start puts it back and says so.
TEST_F(RunSetTest, AConfigurationNotPutBackGoesBackAtTheNextStartUnlessTheUserSavesIt)
{
    Start();
    PlayOnTheTestEngine();
    enum class Then { EditSaveQuit, Quit, EndsMidway };
    const struct {
        const char* name;
        Then then;
    } cases[] = {{"Unput Saved", Then::EditSaveQuit}, {"Unput Quit", Then::Quit}, {"Unput Ended", Then::EndsMidway}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        const PageConfig config = NewShufflePointSet(name);
        const std::string zra = Bytes(dir / (name + ".zra"));
        SimParamRecord saved;
        ASSERT_TRUE(ReadRecord(dir / (name + ".zra"), 1, saved).ok());
        Click("SBar", "Start Sim");
        WaitForTheEnd(3);
        if (HasFatalFailure())
            return;
        const fs::path blocker = dir / (name + ".cfa.part");
        fs::create_directories(blocker);
        dialogs.messages.clear();
        CloseStats();
        ASSERT_EQ(dialogs.messages.size(), 1u) << dialogs.last();
        EXPECT_TRUE(ToldNotPutBackButOpen(dialogs.messages[0], name));
        EXPECT_TRUE(State().SimParam == saved);
        EXPECT_EQ(StartWindowSetupForm()->model().spin(10), 100);
        EXPECT_TRUE(AnythingKept(dir));
        EXPECT_NE(Bytes(dir / (name + ".zra")), zra); // the last run's values

        std::string told;
        SimParamRecord expected = saved;
        switch (c.then) {
        case Then::EditSaveQuit: {
            fs::remove_all(blocker);
            StartWindowSetupForm()->model().setChecked("optx", 6, !config.h17);
            Save();
            EXPECT_FALSE(AnythingKept(dir));
            ASSERT_TRUE(ReadRecord(dir / (name + ".zra"), 1, expected).ok());
            EXPECT_EQ(expected.H17() != 0, !config.h17);
            Click("mnuFile", "exit");
            Restart();
            break;
        }
        case Then::Quit:
            Click("mnuFile", "exit");
            EXPECT_FALSE(AnythingKept(dir));
            Restart();
            break;
        case Then::EndsMidway:
            fs::remove_all(blocker);
            NoteTheFolderAsAnEndLeavesIt();
            StartAgainAfterTheEnd();
            told = "A MultiSim set had not put back what it kept when the program ended: the configuration \"" + name +
                   "\" is back as it was before it.";
            break;
        }
        if (HasFatalFailure())
            return;
        WireEntries();
        PlayOnTheTestEngine();
        EXPECT_EQ(dialogs.messages, told.empty() ? std::vector<std::string>{} : std::vector<std::string>{told});
        EXPECT_FALSE(AnythingKept(dir));
        SimParamRecord now;
        ASSERT_TRUE(ReadRecord(dir / (name + ".zra"), 1, now).ok());
        EXPECT_TRUE(now == expected);
        if (c.then != Then::EditSaveQuit) {
            EXPECT_TRUE(SameBytes(dir / (name + ".zra"), zra));
        }
        fs::remove_all(blocker);
    }
}

// A copy kept because it could not be put back follows the Open page's Rename and Delete. A set of
// Shuffle Point/Cards 26 to 78 by 52 on configuration W, the program ends during run 1; at the next
// start W's seat file cannot be replaced, so its copy stays kept and the start says so. The user
// renames W on the Open page (the file free again: the copy goes back first; still not: the copy
// goes with the new name) or deletes it, and quits. The next start brings back no W, and the
// renamed configuration holds what the user saved, not the run's shuffle point of 26.
TEST_F(RunSetTest, AKeptCopyFollowsTheOpenPagesRenameAndDelete)
{
    Start();
    PlayOnTheTestEngine();
    enum class Then { Rename, RenameStillUnwritable, Delete };
    const struct {
        const char* name;
        Then then;
    } cases[] = {{"Kept Renamed", Then::Rename}, {"Kept Carried", Then::RenameStillUnwritable}, {"Kept Deleted", Then::Delete}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name, renamed = name + " 2";
        NewShufflePointSet(name);
        const Files saved = FilesOf({name});
        engine.runs.clear();
        engine.onChunk = [this](int run, int chunk) {
            if (run == 1 && chunk == 1)
                NoteTheFolderAsAnEndLeavesIt();
        };
        Click("SBar", "Start Sim");
        WaitForTheEnd(3);
        if (HasFatalFailure())
            return;
        CloseStats();
        fs::create_directories(ended_ / (name + ".cfa.part")); // its seat file cannot be replaced
        StartAgainAfterTheEnd();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(dialogs.messages.size(), 1u);
        const std::string notBack = "A MultiSim set had not put back what it kept when the program ended: \"" + name + "\" (";
        EXPECT_EQ(dialogs.messages[0].rfind(notBack, 0), 0u) << dialogs.messages[0];
        ASSERT_TRUE(AnythingKept(dir));
        EXPECT_EQ(ReadParamShufflePoint(name), 26); // the run's
        if (c.then != Then::RenameStillUnwritable)
            fs::remove_all(dir / (name + ".cfa.part"));

        dialogs.messages.clear();
        Click("SBar", "open");
        QTreeWidgetItem* node = Node("SST", QString::fromStdString(name));
        ASSERT_NE(node, nullptr);
        Find<QTreeWidget>("SST")->setCurrentItem(node);
        if (c.then == Then::Delete) {
            dialogs.yes = true;
            Find<QPushButton>("CmdDel")->click();
        } else {
            QTimer::singleShot(0, [renamed] {
                auto* window = qobject_cast<frmRename*>(QApplication::activeModalWidget());
                ASSERT_NE(window, nullptr);
                window->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QString::fromStdString(renamed));
                window->findChild<QPushButton*>(QStringLiteral("cmdRename"))->click();
            });
            Find<QPushButton>("cmdRename")->click();
        }
        QApplication::processEvents();
        EXPECT_EQ(dialogs.messages, std::vector<std::string>{});
        EXPECT_FALSE(ExistsInFolder(dir, name + ".zra"));
        EXPECT_FALSE(ExistsInFolder(dir, name + ".cfa"));
        EXPECT_EQ(AnythingKept(dir), c.then == Then::RenameStillUnwritable);
        Click("mnuFile", "exit");
        fs::remove_all(dir / (name + ".cfa.part"));
        Restart();
        WireEntries();
        PlayOnTheTestEngine();

        // No W comes back; the renamed one is what the user saved, under its new name.
        EXPECT_EQ(dialogs.messages, c.then == Then::RenameStillUnwritable
                                        ? std::vector<std::string>{"A MultiSim set had not put back what it kept when the "
                                                                   "program ended: the configuration \"" + renamed +
                                                                   "\" is back as it was before it."}
                                        : std::vector<std::string>{});
        EXPECT_FALSE(AnythingKept(dir));
        EXPECT_FALSE(ExistsInFolder(dir, name + ".zra"));
        EXPECT_FALSE(ExistsInFolder(dir, name + ".cfa"));
        if (c.then == Then::Delete) {
            EXPECT_FALSE(ExistsInFolder(dir, renamed + ".zra"));
            continue;
        }
        EXPECT_TRUE(SameBytes(dir / (renamed + ".zra"), saved.zra[0]));
        SimSetupRecord seats;
        ASSERT_TRUE(ReadRecord(dir / (renamed + ".cfa"), 1, seats).ok());
        EXPECT_EQ(TrimField(seats.ConfigName()), renamed);
        // As saved but for its name (and the seat tabs a start stores).
        SimSetupRecord expected = saved.seats[0];
        expected.setConfigName(renamed);
        const auto text = [](const SimSetupRecord& r) {
            return std::string(reinterpret_cast<const char*>(r.raw().data()), r.raw().size());
        };
        EXPECT_TRUE(text(seats) == text(expected) ||
                    text(seats) == AsStartStoresIt(text(expected), saved.param[0].SimType(), saved.seats[0].Players()));
        Open(renamed);
        EXPECT_EQ(StartWindowSetupForm()->model().spin(10), 100);
    }
}

// A batch whose set could not write its configuration back (neither at the set's end nor at the
// batch's, its seat file cannot be replaced from the set's last run on) leaves the last run's
// values in its files and its copy kept, with another entry open at the end. The user opens it and
// starts it: the opening puts the copy back first (nothing said, no copy left), or, where the file
// still cannot be written, opens it as it was kept and says so. What the program saves of it from
// then on (as the Setup page comes up, before the run) is what the user had, and the set plays it
// and leaves it so.
TEST_F(RunSetTest, OpeningAConfigurationNotPutBackOpensItAsItWasKept)
{
    Start();
    PlayOnTheTestEngine();
    NewFromSample("Kept Other");
    Save();
    const struct {
        const char* name;
        bool stillUnwritable; // at the opening
    } cases[] = {{"Kept Back", false}, {"Kept Unwritable", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        NewShufflePointSet(name);
        const Files before = FilesOf({name});
        const fs::path blocker = dir / (name + ".cfa.part");
        engine.onChunk = [&](int run, int chunk) {
            if (run == 2 && chunk == 1)
                fs::create_directories(blocker);
        };
        engine.runs.clear();
        dialogs.messages.clear();
        dialogs.savePath = QString::fromStdString((dir / (std::string(c.stillUnwritable ? "unwritable" : "back") + ".btc")).string());
        RunBatchOf({name, "Kept Other"});
        WaitForTheBatchToEnd();
        if (HasFatalFailure())
            return;
        CloseStats();
        PlayOnTheTestEngine();
        ASSERT_TRUE(AnythingKept(dir));
        ASSERT_EQ(TrimField(State().UserSettings.SimName()), "Kept Other");
        ASSERT_FALSE(dialogs.messages.empty());
        EXPECT_EQ(dialogs.messages.back().rfind("The configuration \"" + name + "\" could not be put back", 0), 0u)
            << dialogs.last();
        EXPECT_TRUE(Bytes(dir / (name + ".zra")) != before.zra[0]); // the last run's values
        if (!c.stillUnwritable)
            fs::remove_all(blocker);

        dialogs.messages.clear();
        Open(name);
        ASSERT_EQ(TrimField(State().UserSettings.SimName()), name);
        setup::SetupModel& m = StartWindowSetupForm()->model();
        EXPECT_EQ(m.spin(10), 100);
        EXPECT_TRUE(State().SimParam == before.param[0]);
        if (c.stillUnwritable) {
            ASSERT_EQ(dialogs.messages.size(), 1u) << dialogs.last();
            EXPECT_TRUE(ToldNotPutBackButOpen(dialogs.messages[0], name));
            fs::remove_all(blocker);
        } else {
            EXPECT_EQ(dialogs.messages, std::vector<std::string>{});
        }
        // Opened, the configuration is written as the user had it: put back, or saved from memory
        // as the Setup page is shown (a save that writes in place, past the seat file's blocker).
        EXPECT_FALSE(AnythingKept(dir));
        EXPECT_TRUE(SameBytes(dir / (name + ".zra"), before.zra[0]));
        if (!c.stillUnwritable) {
            EXPECT_TRUE(SameBytes(dir / (name + ".cfa"), before.cfa[0]));
        }

        // Start Sim saves the configuration before its first run: that save is the user's.
        engine.runs.clear();
        Click("SBar", "Start Sim");
        WaitForTheEnd(3);
        if (HasFatalFailure())
            return;
        CloseStats();
        ASSERT_EQ(engine.runs.size(), 2u);
        for (int k = 1; k <= 2; ++k)
            ExpectPlays(engine.runs[static_cast<size_t>(k - 1)], name, before.param[0], before.seats[0], k,
                        before.param[0].i16(3719), before.param[0].i16(3715));
        EXPECT_FALSE(AnythingKept(dir));
        EXPECT_TRUE(SameBytes(dir / (name + ".zra"), before.zra[0]));
        SimParamRecord now;
        ASSERT_TRUE(ReadRecord(dir / (name + ".zra"), 1, now).ok());
        EXPECT_TRUE(now == before.param[0]);
        EXPECT_EQ(now.ShufflePoint(), 100);
    }
}

// Run Batch checks every entry before the first one runs, as a MultiSim set checks every run before
// the first: an entry whose set its start would refuse (a run leaving fewer cards dealt before its
// shuffle point than Burn Cards), or whose Burn Cards leave too few cards of its modified shoe for
// a round, is refused at Run Batch by number and name with its start's own reason, and nothing
// runs. Burn Cards are judged against the modified shoe's cards, not the decks': a shoe of 416
// cards on one deck burns 40. An entry's set whose first run burns fewer than Burn Cards (below its
// shuffle point of 26) is said at Run Batch, and the batch runs unattended.
TEST_F(RunSetTest, RunBatchChecksEveryEntryBeforeTheFirstRuns)
{
    Start();
    PlayOnTheTestEngine();
    NewFromSample("Batch First");
    SetPage(PageConfig{});
    Save();
    NewFromSample("Batch Set");
    PageConfig set;
    set.burn = 60;
    SetPage(set);
    ChooseSet({{multisim::kShufflePoint, 78, 278, 200}});
    Save();
    NewFromSample("Batch Lowered");
    set.burn = 40;
    SetPage(set);
    ChooseSet({{multisim::kShufflePoint, 26, 78, 52}});
    Save();
    // Modified shoes dealt to their end (Shuffle Point/Cards 0): one of 36 cards on six decks and
    // one of 416 cards on one deck.
    auto modifiedShoe = [this](const char* name, int decks, int each, int tens, int burn) {
        NewFromSample(name);
        PageConfig c;
        c.decks = decks;
        c.point = 0;
        c.burn = burn;
        SetPage(c);
        setup::SetupModel& m = StartWindowSetupForm()->model();
        m.setChecked("optx", 103, true);
        for (int v = 0; v < 10; ++v)
            m.setCell("GShoe", 2, v, std::to_string(v == 9 ? tens : each));
        Save();
        SimParamRecord saved;
        ASSERT_TRUE(ReadRecord(dir / (std::string(name) + ".zra"), 1, saved).ok());
        ASSERT_NE(saved.PayoffSwitch(23), 0);
        ASSERT_EQ(setup::ShoeCardsOf(saved), 9 * each + tens);
        ASSERT_EQ(saved.BurnCards(), burn);
    };
    modifiedShoe("Batch Small Shoe", 6, 3, 9, 30);
    modifiedShoe("Batch Large Shoe", 1, 32, 128, 40);

    const struct {
        std::vector<std::string> names;
        const char* refusal; // nullptr: the batch runs
        std::vector<int> burned; // by each run of the batch
        const char* said = nullptr; // at Run Batch
    } cases[] = {
        {{"Batch First", "Batch Set"},
         "Batch entry 2, \"Batch Set\": The MultiSim rule Shuffle Point/Cards gives run 2 of the set 278, which leaves "
         "34 cards dealt before the shuffle point of 6 decks, fewer than the 60 of Burn Cards. Lower Burn Cards on the "
         "Setup page or change the rule's range in the MultiSim window, and start again.",
         {}},
        {{"Batch First", "Batch Small Shoe"},
         "Batch entry 2, \"Batch Small Shoe\": Burn Cards is 30, more than the 18 cards a shoe of 36 cards can burn and "
         "still deal a round at this table. Lower Burn Cards on the Setup page and start again.",
         {}},
        {{"Batch First", "Batch Large Shoe"}, nullptr, {1, 40}},
        {{"Batch First", "Batch Lowered"}, nullptr, {1, 25, 40},
         "The configuration \"Batch Lowered\": Burn Cards of 40 is not fewer than Shuffle Point/Cards in a run of the "
         "MultiSim set, which burns one card fewer than its shuffle point: run 1 (26 cards) burns 25. The other run "
         "burns 40. The configuration keeps Burn Cards 40."},
    };
    int batch = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names.back());
        engine.runs.clear();
        dialogs.messages.clear();
        dialogs.savePath = QString::fromStdString((dir / ("first" + std::to_string(++batch) + ".btc")).string());
        RunBatchOf(c.names);
        if (c.refusal) {
            QApplication::processEvents();
            EXPECT_EQ(dialogs.messages, std::vector<std::string>{c.refusal});
            EXPECT_TRUE(engine.runs.empty());
            EXPECT_EQ(StatsWindow(), nullptr);
            EXPECT_EQ(State().UserSettings.BatchOn(), 0);
            continue;
        }
        WaitForTheBatchToEnd();
        if (HasFatalFailure())
            return;
        std::vector<std::string> said;
        if (c.said)
            said.push_back(c.said);
        said.push_back("Batch Complete.");
        EXPECT_EQ(dialogs.messages, said);
        ASSERT_EQ(engine.runs.size(), c.burned.size());
        for (size_t r = 0; r < c.burned.size(); ++r)
            EXPECT_EQ(engine.runs[r].param.BurnCards(), c.burned[r]) << "run " << r + 1;
        CloseStats();
    }
}

} // namespace
} // namespace kel
