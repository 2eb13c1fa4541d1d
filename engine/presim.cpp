// Configuration loading: reads the two configuration records (and the inference record when
// counting by inference) and derives the settings the set-up and the round loop use.
#include <cmath>
#include <string>

#include "base/datafolder.h"
#include "base/recordfile.h"
#include "engine/index_settings.h"
#include "engine/zrg.h"

namespace kel {

namespace {

// Field offsets of the main configuration record.
enum SP : size_t {
    kSpFaceDown = 1151,
    kSpShufflePoint = 1148,
    kSpDoubleAfterSplit = 1155,
    kSpSplitTensSame = 1158,
    kSpDealerHitsSoft17 = 1162,
    kSpResplitAces = 1264,
    kSpBurnCards = 1356,
    kSpShowBurnCards = 1367,
    kSpRoundsPerShoe = 1401,
    kSpSplitHands = 3530,
    kSpMaxDoubleCards = 3536,
    kSpBonusSwitches = 3538,
    kSpBonusMustWin = 3566,
    kSpBlackjackPays = 3568,
    kSpTiedBJWins = 3570,
    kSpTiedBJLoses = 3572,
    kSpDealerWinsTie17 = 3574,
    kSpShoeComposition = 3620,
    kSpBonusPayoffs = 3640,
    kSpBlackjackPayoff = 3670,
    kSpDrawAfterAceSplit = 3693,
    kSpMass = 3694,
    kSpBurnEachRound = 3714,
    kSpComeAndGo = 3715,
    kSpPlayerSeat = 3719,
    kSpOtherStyle = 3721,
    kSpKeepLog = 5455,
    kSpCountByRound = 7745,
    kSpHeat1Every = 8035,
    kSpHeat1For = 8039,
    kSpHeat2Every = 8043,
    kSpHeat2For = 8047,
    kSpHeat1On = 8051,
    kSpHeat2On = 8053,
    kSpHoleCarding = 8971,
};

// Field offsets of the seat set-up record (seat 0's entry of the per-seat arrays).
enum SS : size_t {
    kSsPlayers = 1084,
    kSsRecountInsurance = 1513,
    kSsRecountFirst = 1527,
    kSsRecountClose = 1541,
    kSsDivisorBasis = 1555,
    kSsInferenceData = 1641,
    kSsInferenceStrategy = 2120,
    kSsPeekRight = 2148,
    kSsPeekLeft = 2162,
};

int32_t Flag(bool on) { return on ? -1 : 0; }

constexpr int32_t kMaxHeatHands = 2'000'000'000;

} // namespace

bool ZrG::PreSim(const std::string& xx)
{
    SimConfig& c = config;
    lastError_.clear();

    // 1. Tables that survive between calls made without the detailed statistics start afresh.
    stats.ClearForNewSim();

    // 2., 3. Fixed tables; a new set-up always runs to its end, whatever an earlier run left.
    c.ByDeckIndex = {0, 2, 1, -1, -2, -3, -4, -5, -6};
    Abort = 0;
    round.FloatCellValid = 0;
    c.DepthStep[0] = 0;
    for (int j = 1; j <= 500; ++j)
        c.DepthStep[j] = static_cast<int16_t>(std::nearbyint(j / 13.0));

    // 4. The two configuration records. A missing file is an error naming it; reading never
    // creates one.
    if (!IsBareName(xx))
        return Fail("Not a valid configuration name: \"" + xx + "\"");
    configFile_ = xx + ".zra";
    const fs::path folder = Path.empty() ? fs::path(".") : fs::path(Path);
    if (Status s = ReadRecord(ResolveInFolder(folder, xx + ".zra"), 1, sp); !s)
        return Fail(s.message());
    if (Status s = ReadRecord(ResolveInFolder(folder, xx + ".cfa"), 1, ss); !s)
        return Fail(s.message());

    // 5. Heat, hole carding, seat order.
    c.Heat1On = Flag(sp.i16(kSpHeat1On) != 0);
    c.Heat2On = Flag(sp.i16(kSpHeat2On) != 0);
    c.HeatOn = c.Heat1On | c.Heat2On;
    c.Heat1Every = sp.i32(kSpHeat1Every);
    c.Heat1For = sp.i32(kSpHeat1For);
    c.Heat2Every = sp.i32(kSpHeat2Every);
    c.Heat2For = sp.i32(kSpHeat2For);
    // Heat periods are whole hands, 0..2,000,000,000 as the set-up takes them; a level that is on
    // with anything else (only a damaged file holds it) is refused.
    const struct {
        int32_t on, hands;
        const char* field;
        int level;
    } periods[] = {{c.Heat1On, c.Heat1Every, "Every x Hands", 1}, {c.Heat1On, c.Heat1For, "For y Hands", 1},
                   {c.Heat2On, c.Heat2Every, "Every x Hands", 2}, {c.Heat2On, c.Heat2For, "For y Hands", 2}};
    for (const auto& p : periods)
        if (p.on != 0 && (p.hands < 0 || p.hands > kMaxHeatHands))
            return Fail("The heat setting \"" + std::string(p.field) + "\" of level " + std::to_string(p.level) +
                        " is " + std::to_string(p.hands) + "; it must lie between 0 and 2,000,000,000.");
    c.HoleCarding = sp.i16(kSpHoleCarding);
    c.SeatOrder.fill(0);
    const int32_t players = ss.i16(kSsPlayers);
    for (int32_t j = 0; j < players && j < 7; ++j)
        c.SeatOrder[j] = static_cast<int16_t>(j);

    // 6. Rules.
    c.DoubleAfterSplit = Flag(sp.byte(kSpDoubleAfterSplit) == 1);
    c.BurnCards = sp.i16(kSpBurnCards);
    c.ShowBurnCards = -static_cast<int32_t>(sp.byte(kSpShowBurnCards));
    c.BurnEachRound = -static_cast<int32_t>(sp.byte(kSpBurnEachRound));
    c.DrawAfterAceSplit = Flag(sp.byte(kSpDrawAfterAceSplit) == 1);
    c.ResplitAces = Flag(sp.byte(kSpResplitAces) == 1);
    Mass = sp.i16(kSpMass);
    c.DealerHitsSoft17 = Flag(sp.byte(kSpDealerHitsSoft17) == 1);
    // With "Blackjack pays" off a blackjack pays the standard 3 to 2.
    c.BlackjackPayoff = sp.i16(kSpBlackjackPays) == -1 ? sp.i16(kSpBlackjackPayoff) : 15;
    c.FaceDownDeal = -static_cast<int32_t>(sp.byte(kSpFaceDown));
    const bool faceDown = c.FaceDownDeal == -1;
    CBI = Flag(faceDown && ss.i16(kSsInferenceStrategy) != 0);
    c.InferenceData = faceDown ? ss.i16(kSsInferenceData) : 0;
    c.MaxDoubleCards = sp.i16(kSpMaxDoubleCards);
    c.SplitTensSameValue = -static_cast<int32_t>(sp.byte(kSpSplitTensSame));
    c.LogOn = sp.i16(kSpKeepLog);
    c.MaxSplits = sp.i16(kSpSplitHands) - 1;

    // 8. Players.
    c.MaxPlayers = players;
    c.PlayersNow = players;
    c.MinPlayers = players - sp.i16(kSpComeAndGo);
    c.CountByRound = sp.i16(kSpCountByRound);
    c.PlayerSeat = sp.i16(kSpPlayerSeat);
    c.PeekRight = faceDown ? ss.i16(kSsPeekRight) : 0;
    c.PeekLeft = faceDown ? ss.i16(kSsPeekLeft) : 0;
    if (c.PlayerSeat == 1)
        c.PeekRight = 0;
    if (c.PlayerSeat == c.MaxPlayers)
        c.PeekLeft = 0;
    c.PeekAny = c.PeekRight | c.PeekLeft;
    c.RecountBeforeInsurance = ss.i16(kSsRecountInsurance);
    c.RecountBeforeFirstDecision = ss.i16(kSsRecountFirst);
    c.RecountBeforeCloseDecision = ss.i16(kSsRecountClose);
    c.DivisorCardsSeen = Flag(ss.i16(kSsDivisorBasis) == 0);
    c.DivisorCardsInTray = Flag(ss.i16(kSsDivisorBasis) == 1);

    // 9. The shoe in rank order, aces first. The shoe array holds 416 cards and the
    // wrap-around copy; a larger composition is refused rather than written past it.
    int32_t n = 0;
    for (int v = 1; v <= 10; ++v) {
        int32_t count = sp.i16(kSpShoeComposition + 2 * (v - 1));
        if (count < 0)
            return Fail("The number of cards of value " + std::to_string(v) + " cannot be negative.");
        n += count;
    }
    if (n > kMaxShoeCards)
        return Fail("The shoe cannot hold more than " + std::to_string(kMaxShoeCards) + " cards.");
    int32_t p = 0;
    for (int v = 1; v <= 10; ++v)
        for (int32_t k = sp.i16(kSpShoeComposition + 2 * (v - 1)); k > 0; --k)
            shoe.ShoeCards[++p] = static_cast<int16_t>(v);
    shoe.Mixed = false;
    c.ShoeSize = c.ShoeSizeCopy = n;
    c.ShoeSizeF = static_cast<float>(n);
    c.ShoeSizeScaled = static_cast<int32_t>(std::nearbyint(n * 48.0 / 52.0));
    if (n > 0) {
        static constexpr int32_t kBounds[] = {400, 300, 196, 150, 100, 0};
        static constexpr int32_t kDecks[] = {8, 6, 4, 3, 2, 1};
        for (int b = 0; b < 6; ++b)
            if (n > kBounds[b]) {
                Decks = kDecks[b];
                break;
            }
    }
    const int32_t fixedRounds = sp.i16(kSpRoundsPerShoe);
    c.RoundsPerShoe = fixedRounds >= 1 ? fixedRounds : 1000;
    c.CutPosition = (fixedRounds >= 1 ? n : n - sp.i16(kSpShufflePoint)) + 1;

    // 10. Card bonuses (payoff when switched on), their chances, ties, dealer's soft stop.
    c.BonusesOn = 0;
    for (int k = 0; k < kCardBonusCount; ++k) {
        int32_t on = sp.i16(kSpBonusSwitches + 2 * k);
        c.BonusPay[k] = sp.i16(kSpBonusPayoffs + 2 * k) * -on;
        if (on != 0)
            ++c.BonusesOn;
    }
    auto chance = [&](int k, float value) { return c.BonusPay[k] != 0 ? value : 0.0f; };
    c.AJBlackjackChance = chance(AJBlackjackPay, 1.0f / 4);
    c.AJSpadesChance = chance(AJSpadesPay, 1.0f / 64);
    c.AJBlackChance = chance(AJBlackPay, 1.0f / 16);
    c.AJSuitedChance = chance(AJSuitedPay, 1.0f / 16);
    c.SuitedBJChance = chance(SuitedBJPay, 1.0f / 4);
    c.SpadesBJChance = chance(SpadesBJPay, 1.0f / 16);
    c.Suited678Chance = chance(Suited678Pay, 1.0f / 16);
    // The second and third seven share the first one's suit; no 7-7-7 exists below three sevens.
    const double sevens = sp.i16(kSpShoeComposition + 2 * 6);
    c.Suited777Chance = sevens >= 3 ? chance(Suited777Pay, static_cast<float>(((sevens / 4 - 2) / (sevens - 2)) *
                                                                            ((sevens / 4 - 1) / (sevens - 1))))
                                    : 0.0f;
    c.TenPairOdds = c.SplitTensSameValue != 0 && n > 0
        ? static_cast<float>((c.ShoeSizeF / 13.0 - 1) / (4.0 * c.ShoeSizeF / 13.0 - 1))
        : 0.0f;
    c.BonusMustWin = sp.i16(kSpBonusMustWin);
    c.TiedBJLoses = sp.i16(kSpTiedBJLoses);
    c.TiedBJWins = sp.i16(kSpTiedBJWins);
    c.DealerWinsTie17 = sp.i16(kSpDealerWinsTie17);
    c.DealerWinsTie18 = sp.i16(kSpDealerWinsTie17 + 2);
    c.DealerWinsTie19 = sp.i16(kSpDealerWinsTie17 + 4);
    c.DealerWinsTie20 = sp.i16(kSpDealerWinsTie17 + 6);
    c.DealerWinsTie21 = sp.i16(kSpDealerWinsTie17 + 8);
    c.DealerWinsAnyTie = static_cast<int16_t>(c.DealerWinsTie17 | c.DealerWinsTie18 | c.DealerWinsTie19 |
                                              c.DealerWinsTie20 | c.DealerWinsTie21);
    c.DealerSoftStop = c.DealerHitsSoft17 ? 8 : 7;

    // 11. The other players.
    others.Build(sp.i16(kSpOtherStyle));

    // The multi-seat builds seat every player's hands, each with his own counting settings, and
    // leave out heat and counting by inference.
    if constexpr (kMultiSeatBuild)
        if (!PreSimSeats())
            return false;

    // 12. The counting-by-inference record.
    if (CBI != 0) {
        const std::string name = "USC" + std::to_string(ss.i16(kSsInferenceStrategy)) + ".dat";
        if (Status s = ReadRecord(ResolveInFolder(folder, name), 1, infRec); !s)
            return Fail(s.message());
    }
    // 7. The win/loss log, emptied for the new run; opened last, so a set-up that fails leaves
    // the previous run's log as it was. The temporary configuration of a seat switch never logs,
    // nor does any build but the standard one, whose round loop alone writes the log: their
    // set-up leaves the last run's log.
    log.Stop();
    if (kStandardBuild && xx != "Temp" && c.LogOn != 0) {
        if (!log.Start(ResolveInFolder(folder, "KLog.ZR")))
            return Fail(log.error());
    }
    if constexpr (kIndexGenBuild)
        idx::ReadSettings(*this);
    return true;
}

} // namespace kel
