/*
 * Checks a start request, launches the run, and prepares two inputs of the index generator.
 * CheckStartSim turns the window's input and the configuration record into a decision, touching no
 * control; StartSim carries that decision out through the hooks. The team-play percentages reach
 * the record during the checks, so a refused start can still have changed it. The row check and
 * the risk-averse tables are separate steps that read or fill the same record.
 */
#include "run/startsim.h"

#include <algorithm>
#include <optional>

#include "base/boxnumber.h"
#include "base/text1252.h"
#include "base/vbnum.h"

namespace kel {

namespace {

// Simulator types that are treated apart here; a type outside these three takes the ordinary path
// to Simulate.
constexpr int kSimVantor = 2, kSimIndexGen = 3, kSimRealShuffle = 4;

} // namespace

StartSimDecision CheckStartSim(const StartSimInput& in, SimParamRecord& param)
{
    // A new decision is already Refused, so an early return needs no more than its message. These
    // first two refusals come before the team-play loop and leave the record untouched.
    StartSimDecision d;
    if (in.configOpen != -1) {
        d.message = "Must Open or create a New configuration first.";
        d.restorePreviousCommand = true;
        return d;
    }
    const int simType = param.SimType();
    if (simType == kSimVantor) {
        d.message = "You have the Simulator set to Vantor It! on the Setup screen. You must use the Tools menu to "
                    "enter the Vantor It! screen to run this sim.";
        return d;
    }

    // Each cell that holds a whole number of the field's range is stored, with Team Play on or
    // off; an empty cell is no entry. Only with Team Play on is a bad cell, or a sum other than
    // 100, a reason to refuse the run; a bad cell keeps the value stored before.
    std::string badCell;
    int sum = 0;
    for (size_t i = 0; i < in.teamEntry.size(); ++i) {
        const std::string cell = TrimField(in.teamEntry[i]);
        // Starts as 0 so that an empty cell is stored as 0. No value means the text is not numeric
        // or CInt found it out of range, and the stored percentage then stays.
        std::optional<int16_t> v = int16_t{0};
        if (!cell.empty())
            v = IsBoxNumeric(cell) ? CInt(BoxVal(cell)) : std::nullopt;
        if (v)
            param.setTeamGrid(i, *v);
        else if (badCell.empty())
            badCell = "Team Play: \"" + cell +
                      (IsBoxNumeric(cell) ? "\" is out of range for the rounds to entry."
                                       : "\" is not a whole number of rounds to entry.");
        // Adds what the record now holds, not what was typed: a bad cell counts with its old
        // value.
        sum += param.TeamGrid(i);
    }
    // Must come before the total. With 20, 50, 10, 0, 20 stored and "abc" typed over the 10, the
    // sum is still 100 and the run would use a percentage the window does not show.
    if (in.teamPlayOn && !badCell.empty()) {
        d.message = badCell;
        return d;
    }
    if (in.teamPlayOn && sum != 100) {
        d.message = "When using Team Play, the Number of Rounds to entry must total 100%";
        return d;
    }

    if (simType == kSimRealShuffle && in.useTrackingCut) {
        param.setRemoveSeatEffect(0);
        d.clearSeatEffectBox = true;
    }
    d.step = simType == kSimIndexGen ? StartSimStep::IndexGenerator : StartSimStep::Simulate;
    return d;
}

// Applies the decision in a fixed order: box first, then the branch for the step. An unset hook is
// skipped, since calling an empty std::function throws.
StartSimStep StartSim(const StartSimInput& in, SimParamRecord& param, UserSettingsRecord& settings,
                      const StartSimHooks& hooks)
{
    const StartSimDecision d = CheckStartSim(in, param);
    if (d.clearSeatEffectBox && hooks.clearSeatEffectBox)
        hooks.clearSeatEffectBox();
    switch (d.step) {
    case StartSimStep::Refused:
        if (hooks.showMessage)
            hooks.showMessage(d.message);
        if (d.restorePreviousCommand && hooks.restorePreviousCommand)
            hooks.restorePreviousCommand();
        break;
    case StartSimStep::Simulate:
        // Set before the launch, so that cmdsim_click already finds the index at the first run.
        settings.setBatchIndex(1);
        if (hooks.cmdsim_click)
            hooks.cmdsim_click();
        break;
    case StartSimStep::IndexGenerator:
        if (hooks.startIndexGenerator)
            hooks.startIndexGenerator();
        break;
    }
    return d.step;
}

// Stops at the first faulty row and numbers it from 1. No rows in use gives the empty answer as
// well.
std::string CheckCompDependentRows(const SimParamRecord& param)
{
    enum Decision { HardDD = 1, SoftDD = 2, Split = 3, SoftHS = 4, Surrender = 5, HardHS = 6, Insurance = 7 };
    const int rows = std::clamp<int>(param.CDHandCount(), 0, 18);
    for (int r = 0; r < rows; ++r) {
        const size_t ri = static_cast<size_t>(r);
        const int decision = param.CDKind(ri);
        const int dealer = param.CDDealer(ri);
        // Cards are stored by column, 18 rows to each: the second card of the third row is element
        // 1 * 18 + 2 = 20. This layout is also why the row count is held to 18.
        const auto card = [&](size_t k) { return static_cast<int>(param.CDCards(k * 18 + ri)); };
        int total = 0;
        for (size_t k = 0; k < 5; ++k)
            total += card(k);
        const bool twoCardOnly =
            decision == HardDD || decision == SoftDD || decision == Split || decision == Surrender || decision == Insurance;

        // The first matching test names the fault, so the general tests precede those of a
        // decision. An ace counts 1 in the total: 10 and 2 make 12, too high for Hard DD. Soft DD
        // needs exactly one ace in the first two cards, while Soft H/S also takes a pair of aces.
        const char* fault = nullptr;
        if (decision == 0)
            fault = ": Select a Decision.";
        else if (card(2) != 0 && twoCardOnly)
            fault = ": Hard DD, Soft DD, Split, Insurance and Surrender can only have two player cards.";
        else if (card(1) == 0)
            fault = ": Must have at least two player cards.";
        else if (dealer == 0)
            fault = ": No dealer card specified.";
        else if (decision == Split && card(0) != card(1))
            fault = ": Player cards must be the same for Split.";
        else if (decision == Insurance && dealer != 1)
            fault = ": Dealer card must be Ace for Insurance.";
        else if (decision == HardDD && (total > 11 || total < 6))
            fault = ": Player cards out of range for Hard DD.";
        else if (decision == SoftDD && card(0) != 1 && card(1) != 1)
            fault = ": Incorrect cards for Soft DD.";
        else if (decision == SoftDD && card(0) == 1 && card(1) == 1)
            fault = ": Incorrect cards for Soft DD.";
        else if (decision == SoftHS && card(0) != 1 && card(1) != 1)
            fault = ": Incorrect cards for Soft H/S.";
        else if (decision == HardHS && (total > 17 || total < 11))
            fault = ": Player cards out of range for Hard H/S.";
        if (fault)
            return "Row " + std::to_string(r + 1) + fault;
    }
    return {};
}

void FillRiskAverseTables(const ResultSet& r, SimParamRecord& param)
{
    std::array<float, 81> adv{}, var{};
    // Counts outside the table would index past it; the index page keeps the value in range.
    const int m = std::clamp<int>(param.MaxBetCount(), -40, 40);
    constexpr int seat = 0;
    // Result rows run down from count +40 and table elements run up from -40: count 2 is row 38
    // and element 42. A count without results keeps advantage 0 and gets variance 1.
    for (int t = m; t >= -40; --t) {
        const int f = 40 - t;
        const size_t j = static_cast<size_t>(t + 40);
        if (r.Result089(f, seat) != 0)
            adv[j] = static_cast<float>(100.0 * r.Result083(f, seat) / (2.0 * r.Result089(f, seat)));
        var[j] = r.Result087(f, seat) != 0
                     ? static_cast<float>(r.Result086(f, seat) / 100.0 / r.Result087(f, seat))
                     : 1.0f;
    }
    // Counts above the maximum-bet count take its variance; with a maximum of 10, elements 51 to
    // 80 copy element 50.
    for (int j = 41 + m; j <= 80; ++j)
        var[static_cast<size_t>(j)] = var[static_cast<size_t>(40 + m)];
    // Finds the first count from -15 up that starts four positive advantages in a row and copies
    // its pair to all lower counts. Stopping at 77 keeps i + 3 inside the table; without such a
    // run nothing changes.
    for (size_t i = 25; i <= 77; ++i) {
        if (adv[i] > 0 && adv[i + 1] > 0 && adv[i + 2] > 0 && adv[i + 3] > 0) {
            for (size_t e = 0; e < i; ++e) {
                adv[e] = adv[i];
                var[e] = var[i];
            }
            break;
        }
    }
    // Has to follow the copy above, which overwrites element 0. The running maximum then lifts
    // 0.05, -0.3, 0.2, 0.1 to 0.05, 0.05, 0.2, 0.2 and also fills the counts above the maximum.
    adv[0] = 0.05f;
    for (size_t j = 1; j <= 80; ++j)
        adv[j] = std::max(adv[j], adv[j - 1]);
    for (size_t j = 0; j <= 80; ++j) {
        param.setRAAdvantageTable(j, adv[j]);
        param.setRAVarianceTable(j, var[j]);
    }
}

} // namespace kel
