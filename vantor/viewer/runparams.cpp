#include "vantor/viewer/runparams.h"

#include <algorithm>

#include "setup/setupform.h"
#include "setup/snapshot.h"
#include "vantor/resultsfile.h"

namespace kel {

namespace {

// Bonus payoffs of SimParamRecord: 26 16-bit values, and the flag of their conversion.
constexpr size_t kBonusPayoffs = 3640;
constexpr size_t kBonusConverted = 6225;
// SimSetupRecord: the "Rule of X" shuffle rule.
constexpr size_t kRuleOfX = 1497;

} // namespace

VantorParmGame VantorParmGameOf(const VantorViewer& v)
{
    VantorParmGame g;
    const VantorViewState& s = v.calc();
    g.decks = kVantorDeckCounts[static_cast<size_t>(std::clamp(s.deckChoice, 0, 4))];
    if (const VantorGame* game = v.game())
        g.players = game->header.players[static_cast<size_t>(g.decks)];
    g.shufflePoint = static_cast<int>(v.XP(vantorxp::ShufflePoint).value);
    g.handsPerHour = static_cast<int>(v.XP(vantorxp::HandsPerHour).value);
    g.ruleChoice = s.ruleChoice;
    return g;
}

void ConvertVantorBonusPayoffs(SimParamRecord& param)
{
    if (param.i16(kBonusConverted) == -1)
        return;
    for (size_t k = 0; k < 16; ++k)
        param.setI16(kBonusPayoffs, k, static_cast<int16_t>(std::clamp(param.i16(kBonusPayoffs, k) * 5, -32768, 32767)));
    param.setI16(kBonusConverted, -1);
}

Status VantorRunConfig(const VantorViewer& v, SimSetupRecord& setup, SimParamRecord& param)
{
    const VantorResultsFile* file = v.runFile();
    if (!file)
        return Status::Error("No stored run is on view.");
    if (v.run().kind == 'C' || file->layout() == VantorLayout::Old)
        return Status::Error(kVantorOldRunParameters);
    if (Status s = file->ReadConfig(setup, param); !s)
        return s;
    ConvertVantorBonusPayoffs(param);
    return Status::Ok();
}

void LayVantorGameOver(setup::SetupModel& m, const VantorParmGame& g)
{
    auto spin = [&](int index, int value) {
        if (m.has("sp", index))
            m.setSpin(index, value);
    };
    auto check = [&](int index, bool on) {
        if (m.has("optx", index))
            m.setChecked("optx", index, on);
    };
    spin(0, g.decks);
    spin(9, g.players);
    // Hand-held games, one deck and two, are dealt face down.
    check(7, g.decks == 1 || g.decks == 2);
    if (m.has("sp", 9))
        spin(82, m.spin(9));
    spin(10, g.shufflePoint);
    spin(1, g.handsPerHour);
    if (g.ruleChoice >= 0 && g.ruleChoice <= 7) {
        check(6, g.ruleChoice >= 4);
        check(0, (g.ruleChoice & 1) != 0);
        check(2, (g.ruleChoice & 2) != 0);
    }
}

Status VantorRunParametersOf(const VantorViewer& v, const fs::path& dataFolder, const UserSettingsRecord& settings,
                             VantorRunParameters& out)
{
    SimSetupRecord setup;
    SimParamRecord param;
    if (Status s = VantorRunConfig(v, setup, param); !s)
        return s;
    UserSettingsRecord scratchSettings = settings;
    setup::SetupContext ctx;
    ctx.simParam = &param;
    ctx.simSetup = &setup;
    ctx.userSettings = &scratchSettings;
    ctx.dataFolder = dataFolder;
    auto form = std::make_unique<setup::SetupForm>(ctx);
    form->getcfg();
    LayVantorGameOver(form->model(), VantorParmGameOf(v));
    out.setup = SnapshotOf(form->model());
    out.simType = param.SimType();
    out.players = param.Players();
    out.ruleOfX = setup.i16(kRuleOfX) != 0;
    return Status::Ok();
}

} // namespace kel
