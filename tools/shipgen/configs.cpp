// The included configurations: "Simple Sample Configuration", the base every new configuration
// starts from, and "QVd", the Vantor window's default. A six-deck shoe dealt to 75 %, dealer
// stands on soft 17, double any two cards and after a split, split to four hands, late surrender,
// 3:2 blackjacks; one player at the table playing the Basic High-Low strategy with a 1-6 spread.
#include "data/catalogue.h"
#include "tools/shipgen/shipgen.h"

namespace kel::shipgen {

namespace {

constexpr int kDecks = 6;
constexpr int kSampleStrategy = 30;      // "Basic High-Low"
constexpr int kSampleBetting = 30000;    // "1-6 Spread"

void SampleParam(SimParamRecord& p, bool vantor)
{
    p.clear();
    p.setPlayers(1);
    p.setDecks(kDecks);
    p.setShufflePoint(52 * kDecks / 4);
    p.setDAS(1);
    p.setInsurance(1);
    p.setSurrender(1);
    p.setH17(0);
    p.setNoHoleCard(0);
    p.setPeek(1);
    p.setAlwaysOne(1);
    p.setResplitAces(0);
    for (size_t s = 0; s < SimSetupRecord::kSeats; ++s)
        p.setUnitSize(s, 10);
    p.setHandsPerHour(100);
    p.setMaxBetUnits(50);
    p.setBurnCards(1);
    p.setRoundsPerShoe(0);
    p.setRounds(10'000'000.0);
    p.setSplitHands(4);
    p.setHardDouble(5);     // any hard hand
    p.setSoftDouble(2);     // any soft hand
    p.setDoubleCards(2);
    p.setPayoffSwitch(15, -1);  // "Blackjack pays"
    p.setBonusPay(15, 15);      // 3 to 2, in tenths of the bet
    p.setPayScaleDone(-1);
    for (int r = 0; r < 10; ++r)
        p.setShoeCounts(static_cast<size_t>(r), static_cast<int16_t>(r == 9 ? 16 * kDecks : 4 * kDecks));
    p.setSimType(vantor ? 2 : 0);
    p.setYourSeat(1);
    p.setOtherPlayers(0);
    p.setCutChoice(0);
}

void SampleSetup(SimSetupRecord& s, std::string_view name)
{
    s.clear();
    const auto* play = catalogue::FindPlayingStrategy(kSampleStrategy);
    std::string_view betName;
    for (const auto& b : catalogue::BettingStrategies())
        if (b.number == kSampleBetting)
            betName = b.caption;
    for (size_t seat = 0; seat < SimSetupRecord::kSeats; ++seat) {
        s.setSideCountName(seat, "");
        s.setPlayStratName(seat, play->text);
        s.setPlayStrat(seat, kSampleStrategy);
        s.setBetStratName(seat, betName);
        s.setBetStratName2(seat, betName);
        s.setBetStrat(seat, kSampleBetting);
        s.setEngineCopyB(seat, 1);
        s.setIndexHigh(seat, 99);
        s.setIndexLow(seat, -99);
        s.setSeatHands(seat, 1);
        s.setHalfPoints(seat, false);
        s.setTrueEdge(seat, false);
        s.setIndexSet(seat, false);
        s.setBetSideCountName(seat, "");
        s.setInferenceName(seat, "");
    }
    s.setConfigName(name);
    s.setPlayers(1);
    s.setTitle("");
}

} // namespace

Status BuildConfiguration(std::string_view name, SimParamRecord& param, SimSetupRecord& setup)
{
    const bool vantor = name == kVantorConfiguration;
    if (name != kSampleConfiguration && !vantor)
        return Status::Error("No included configuration is called " + std::string(name) + ".");
    SampleParam(param, vantor);
    SampleSetup(setup, name);
    return Status::Ok();
}

} // namespace kel::shipgen
