#include "run/indexgenstart.h"

#include <algorithm>
#include <cctype>

#include "archive/catalogue.h"
#include "base/datafolder.h"
#include "base/fieldtable.h"
#include "base/text1252.h"
#include "base/vbnum.h"
#include "records/betstrategy.h"
#include "records/configfiles.h"
#include "records/customamounts.h"
#include "records/keptfiles.h"
#include "records/strategyfile.h"
#include "run/startsim.h"
#include "strategy/play/library.h"

namespace kel {

namespace {

constexpr const char* kSnapshot = "temp";

void Call(const std::function<void()>& f)
{
    if (f)
        f();
}

// The number between "ruz" and ".dat" of a strategy file name, any letter case.
std::optional<int> StrategyNumberOf(const std::string& file)
{
    if (file.size() <= 7)
        return std::nullopt;
    std::string lower = file;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower.rfind("ruz", 0) != 0 || !EndsWithNoCase(lower, ".dat"))
        return std::nullopt;
    const std::string middle = file.substr(3, file.size() - 7);
    if (middle.empty() || middle.size() > 6 || !std::all_of(middle.begin(), middle.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    return std::stoi(middle);
}

// The risk-averse pre-simulation and the tables it fills; false when its launch refused to run
// it (the launch said why), with the configuration back in the index generator's state and the
// tables as they were.
bool PreSimulation(const IndexGenContext& c, const IndexGenHooks& h, int16_t startBet)
{
    c.indexGenRun = -1;
    Call(h.processEvents);
    const int16_t batch = c.settings.BatchIndex();
    c.settings.setBatchIndex(1);
    c.param.setSimType(0);
    c.setup.setBetStrat(0, kFlatBetStrategy);
    c.simAbort = 0;
    const double rounds = c.param.Rounds();
    const int16_t engineSwitch = c.param.EngineSwitch();
    const double millions = RoundHalfEven(rounds / 1e6);
    c.param.setRounds(PreSimRounds(c.param.IndexSpeed(), rounds));
    if (Status s = WriteConfigRecords(c.dataFolder, c.settings.SimName(), c.param, c.setup); !s && h.showMessage)
        h.showMessage(s.message());
    c.playStratNo = c.setup.PlayStrat(0);
    Call(h.loadStrategy);
    const bool played = !h.launchRun || h.launchRun();
    // A run leaves the rounds in whole millions and the engine switch cleared; a refused launch
    // ran nothing, and gives the configuration back as it was.
    c.param.setEngineSwitch(played ? int16_t{0} : engineSwitch);
    c.param.setRounds(played ? millions * 1e6 : rounds);
    c.setup.setBetStrat(0, startBet);
    c.param.setSimType(3);
    c.settings.setBatchIndex(batch);
    c.indexGenRun = 0;
    // The pages showed the pre-simulation's configuration to its run; they show the user's again
    // before they are stored, or the store would put the pre-simulation's simulator and rounds
    // back into the records and, at the finish, into the configuration's files.
    Call(h.getcfg);
    if (!played)
        return false;
    if (c.results)
        FillRiskAverseTables(*c.results, c.param);
    // The configuration's files, written in the pre-simulation's state for its run, hold the
    // index generator's again: the index window reads them back at its end, and the finish saves
    // what it read (seat 1 would keep the flat bet, the simulator and rounds the run's).
    Call(h.saveConfig);
    return true;
}

// The configuration's files as the generation found them, kept on disk from the first time it
// writes a state of its own into them (the pre-simulation's, the automatic simulation's) to its
// end: a program ended in between puts them back at its next start.
class KeptWhileGenerating {
public:
    explicit KeptWhileGenerating(const IndexGenContext& c) : c_(c) {}
    KeptWhileGenerating(const KeptWhileGenerating&) = delete;
    KeptWhileGenerating& operator=(const KeptWhileGenerating&) = delete;
    ~KeptWhileGenerating()
    {
        if (kept_)
            (void)KeepOnDisk(c_.dataFolder, Keeper::Generation, {});
    }
    Status Keep()
    {
        if (kept_)
            return Status::Ok();
        ConfigFilesCopy copy;
        if (Status s = KeepConfigFiles(c_.dataFolder, c_.settings.SimName(), copy); !s)
            return s;
        if (Status s = KeepOnDisk(c_.dataFolder, Keeper::Generation, {copy}); !s)
            return s;
        kept_ = true;
        return Status::Ok();
    }
    // The configuration's files could not be written back at the end: what was kept stays on disk
    // for the next start, unless the user saves the configuration before then. True when there is
    // such a copy.
    bool StaysKept()
    {
        const bool kept = kept_;
        kept_ = false;
        return kept;
    }

private:
    const IndexGenContext& c_;
    bool kept_ = false;
};

constexpr const char* kNotKept =
    "the configuration's files cannot be kept to be put back should the program end before the index generator does. ";

} // namespace

double PreSimRounds(int speed, double rounds)
{
    switch (speed) {
    case 0: return 150e6;
    case 1: return 300e6;
    case 2: return 500e6;
    case 5: return 700e6;
    default: return rounds;
    }
}

std::optional<int16_t> ChooseIndexStrategyNumber(const IndexGenContext& c, const IndexGenHooks& h)
{
    const std::string wanted = c.param.IndexStrategyName();
    for (const fs::path& file : FolderFiles(c.dataFolder)) {
        const std::optional<int> n = StrategyNumberOf(file.filename().string());
        if (!n || *n <= 99 || *n >= 20000)
            continue;
        if (!ReadStrategy(c.dataFolder, static_cast<int16_t>(*n), c.strategy))
            continue;
        if (!c.strategy.NamedAs(wanted))
            continue;
        const std::string name = c.strategy.StrategyName();
        if (h.question && !h.question("Overwrite Confirm", "Strategy " + name + " already exists. Do you wish to overwrite it?"))
            return std::nullopt;
        return static_cast<int16_t>(*n);
    }
    // A new strategy takes a free number of the user range, as the strategy editors give out:
    // never a number an existing strategy or inference file holds, never one past the range.
    int16_t last = c.settings.LastUserStratNo();
    if (Status s = play::NextUserStrategyNo(c.dataFolder, last); !s) {
        if (h.showMessage)
            h.showMessage(s.message());
        return std::nullopt;
    }
    c.settings.setLastUserStratNo(last);
    if (Status s = SaveSettings(c.settingsFile, c.settings); !s && h.showMessage)
        h.showMessage(s.message());
    return last;
}

IndexGenEnd StartIndexGenerator(const IndexGenContext& c, const IndexGenHooks& h)
{
    auto refuse = [&](const std::string& text) {
        if (h.showMessage)
            h.showMessage(text);
        return IndexGenEnd::Refused;
    };
    Call(h.storeConfig);
    const bool modifiedShoe = c.param.PayoffSwitch(23) != 0;
    if (modifiedShoe && c.param.IndexSets(1) != 0)
        return refuse("You cannot specify the Shoe && SD option with a modified deck.");
    if (modifiedShoe && c.param.AllIndexes() != 0)
        return refuse("You cannot specify the ALL option with a modified deck.");
    if (const std::string no = CustomAmountRefusal(c.param); !no.empty())
        return refuse(no);
    // The strategy to create is known by its name: a blank one would make a strategy no list can
    // tell apart.
    if (c.param.CreateStrategy() != 0 && c.param.CompDependent() == 0 && OneLineName(c.param.IndexStrategyName()).empty())
        return refuse(kNoStrategyName);
    if (h.filesRefusal)
        if (const std::string no = h.filesRefusal(); !no.empty())
            return refuse(no);
    // Burn cards not below the shuffle point come down under it (and it is said), as at the start
    // of every run: before the snapshot, so the generation's runs play them so and they stay so
    // when the snapshot comes back at the end, on the pages, in the records and in the files.
    Call(h.doseats);
    Call(h.storeConfig);
    const bool ra = c.param.RAIndexes() != 0;
    // The runs the generation launches (the pre-simulation, the automatic simulation) are Standard
    // runs of these records.
    const bool preSim = ra && c.param.SkipRAPreSim() == 0;
    const bool launchesRuns = preSim || c.param.AutoSim() != 0;
    if (Status s = WriteConfigRecords(c.dataFolder, kSnapshot, c.param, c.setup); !s)
        return refuse(s.message());
    if (ra && !(c.param.RiskAversion() >= 1.0f))
        return refuse("Risk Aversion Ratio cannot be under 1.0");
    const bool compDep = c.param.CompDependent() != 0;
    if (compDep)
        if (const std::string fault = CheckCompDependentRows(c.param); !fault.empty())
            return refuse(fault);
    // A run the index window would refuse at its start writes nothing: no strategy is overwritten
    // or started, no report is filed.
    if (!compDep && h.shoeRefusal)
        if (const std::string no = h.shoeRefusal(); !no.empty())
            return refuse(no);
    // The risk-averse pre-simulation bets flat with the included strategy.
    if (preSim)
        if (Status s = CheckBetStrategyFile(c.dataFolder, kFlatBetStrategy); !s) {
            std::string why = s.message();
            if (!why.empty() && why.back() != '.')
                why += '.';
            return refuse("The betting strategy of the risk-averse pre-simulation, \"Flat Bet\", cannot be used: " + why +
                          " Check \"Skip RA PreSim\" on the Indexes page, or put the program's own file back, and start "
                          "again.");
        }
    // Burn cards the launch of those runs would refuse are refused before anything is asked.
    if (launchesRuns && h.burnRefusal)
        if (const std::string no = h.burnRefusal(); !no.empty())
            return refuse(no);
    if (c.param.CreateStrategy() != 0 && !compDep) {
        const std::optional<int16_t> n = ChooseIndexStrategyNumber(c, h);
        if (!n) {
            if (h.showMessage)
                h.showMessage("ZeZurir terminated.");
            return IndexGenEnd::Terminated;
        }
        c.indexStrategyNumber = *n;
    }
    const int16_t startStrategy = c.setup.PlayStrat(0);
    int16_t startBet = c.setup.BetStrat(0);
    auto restore = [&] {
        ReadRecord(ResolveInFolder(c.dataFolder, "temp.zra"), 1, c.param);
        ReadRecord(ResolveInFolder(c.dataFolder, "temp.cfa"), 1, c.setup);
    };
    KeptWhileGenerating kept(c);
    // The configuration's files hold what memory holds again (the snapshot). When they cannot be
    // written, what was kept of them stays for the next start, and the message says so.
    auto writeBack = [&] {
        if (Status s = WriteConfigRecords(c.dataFolder, c.settings.SimName(), c.param, c.setup); !s) {
            const bool stays = kept.StaysKept();
            if (h.showMessage)
                h.showMessage(stays ? NotPutBackText(TrimField(c.settings.SimName()), s.message(), true) : s.message());
        }
    };
    // A pre-simulation its launch refused measured nothing: no index is generated from tables
    // of no run, and the configuration, written in the pre-simulation's state for its run, is
    // the user's again, in memory, in its files and on the pages.
    auto preSimRefused = [&] {
        restore();
        ReadStrategy(c.dataFolder, c.setup.PlayStrat(0), c.strategy);
        writeBack();
        Call(h.getcfg);
        return IndexGenEnd::Refused;
    };
    if (preSim) {
        Call(h.saveConfig);
        Call(h.doseats);
        Call(h.saveConfig);
        startBet = c.setup.BetStrat(0);
        if (Status s = kept.Keep(); !s)
            return refuse(std::string("The index generator cannot start: ") + kNotKept + s.message());
        if (!PreSimulation(c, h, startBet))
            return preSimRefused();
    }
    Call(h.showIndexWindow);

    const bool multiPass = c.param.MultiPassRA() != 0;
    if (c.multiPassDone == 0 && multiPass && ra && c.simAbort != -1 && !compDep) {
        c.multiPassDone = -1;
        Call(h.processEvents);
        c.setup.setPlayStrat(0, c.indexStrategyNumber);
        // The first pass's strategy stands when the second pass's pre-simulation is refused.
        if (PreSimulation(c, h, startBet))
            Call(h.showIndexWindow);
    }

    if (c.multiPassDone == -1 && multiPass)
        c.setup.setPlayStrat(0, startStrategy);
    c.multiPassDone = 0;
    ReadStrategy(c.dataFolder, c.setup.PlayStrat(0), c.strategy);
    Call(h.saveConfig);
    bool autoSim = c.param.AutoSim() != 0;
    restore();
    if (Status s = autoSim ? kept.Keep() : Status::Ok(); !s) {
        autoSim = false;
        if (h.showMessage)
            h.showMessage(std::string("The generated strategy is not simulated: ") + kNotKept + s.message());
    }
    if (autoSim) {
        c.param.setSimType(0);
        c.settings.setBatchIndex(1);
        c.setup.setPlayStrat(0, c.indexStrategyNumber);
        WriteConfigRecords(c.dataFolder, c.settings.SimName(), c.param, c.setup);
        c.autoSimAfter = -1;
        if (h.launchRun)
            h.launchRun();
        c.autoSimAfter = 0;
        restore();
    }
    // The configuration's files hold what memory holds again: the pre-simulation's run left its
    // whole millions of rounds and its cleared engine switch in them, and the finish's save the
    // index generator's state.
    writeBack();
    Call(h.getcfg);
    return IndexGenEnd::Done;
}

} // namespace kel
