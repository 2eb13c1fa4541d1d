// Playing the round: the deal, hole carding, insurance and even money, the peek, the player's
// decisions from the cell tables (surrender, split, double, hit or stand), split hands, the other
// seats with counting by inference, and the dealer's hand.
#include <algorithm>
#include <cmath>

#include "engine/roundloop.h"

namespace kel {

namespace {
// Marks cells that a card-by-card table decides. As +9876 in a stand cell it is out of any index's
// reach, so the plain test fails and the composition table is asked. As -9876 in a double or
// surrender cell the plain test passes, and the composition table can still refuse.
constexpr int16_t kCDMark = 9876;
} // namespace

// Plays one round from the card at cp_. It clears the round's state, deals by position, then runs
// insurance, the peek, the seats in order and the dealer. Later steps rely on seatFirst,
// seatSecond, UpCard and HoleCard, so the deal has to be complete before any decision.
void RoundLoop::PlayHand()
{
    const int P = c.PlayersNow, seat = c.PlayerSeat;
    const int32_t c0 = cp_;
    RoundResult = InsuranceResult = InsuranceBet = 0;
    SplitCount = DoubleCount = 0;
    DealerTotal = dealerDraws = 0;
    DeferredRunning = DeferredSideA = DeferredBettingSide = DeferredAces = DeferredTens = 0;
    InferenceAdjust = inferenceApplied = 0;
    inferenceCount = 0;
    PlayerDone = DealerPeekBJ = false;
    MainDoubled = MainSoftDoubled = false;
    handEnd = HandEnd::Played;
    HoleCardSeenSet = 0;
    CDSet = 0;
    PlayerBusted = 0;
    hardDoubles = softDoubles = splitSurrenders = 0;
    NextCard = 0;
    FinalTotal = 0;
    DecisionIndex = roundIndex;

    // 1. The deal: one card to each seat, the up card, a second card to each seat, the hole card.
    // A player who sits out gets no cards; the others close up.
    const int dealt = sitOut ? P - 1 : P;
    // The empty chair counts as a hand already busted, so that DealerHand can compare BustedHands
    // with PlayersNow whether or not the player sits out.
    BustedHands = sitOut ? 1 : 0;
    for (int k = 1; k <= P; ++k) {
        if (sitOut && k == seat)
            continue;
        // With three seats and c0 = 100, the first cards are 100 to 102, the up card 103, the
        // second cards 104 to 106 and the hole card 107. If seat 2 sits out, dealt is 2 and seat 3
        // moves up to j = 2: cards 101 and 104, up card 102, hole card 105.
        const int j = sitOut && k > seat ? k - 1 : k;
        seatFirst[static_cast<size_t>(k)] = c0 + j - 1;
        seatSecond[static_cast<size_t>(k)] = c0 + dealt + j;
    }
    UpCard = Card(c0 + dealt);
    const int hole = Card(c0 + 2 * dealt + 1);
    if (s.noHole) {
        // Without a hole card an ace up still takes the dealer's second card at once, unseen.
        HoleCard = UpCard == 1 ? hole : 0;
        // cp_ must end on the first card not yet dealt. Without a hole card that position still
        // belongs to the shoe, unless an ace up has already claimed it.
        cp_ = c0 + 2 * dealt + (UpCard == 1 ? 2 : 1);
    } else {
        HoleCard = hole;
        cp_ = c0 + 2 * dealt + 2;
    }
    if (!sitOut) {
        FirstCard = PlayerFirst = Card(seatFirst[static_cast<size_t>(seat)]);
        PlayerSecond = Card(seatSecond[static_cast<size_t>(seat)]);
    }

    // 3. Hole carding.
    if (s.holeCarding && !sitOut && HoleCard != 0) {
        const float u = z.aux();
        // The chance is a percentage. holeWhen 1 limits the glimpse to an ace or ten up, 2 to an
        // ace up. The value stored is the cell offset where ComputeCellBase starts its hole-card
        // columns, so zero also means that the card was not seen.
        if (static_cast<float>(s.holeChance) > 100.0f * u && !(s.holeWhen == 1 && UpCard != 1 && UpCard != 10) &&
            !(s.holeWhen == 2 && UpCard != 1))
            HoleCardSeenSet = (UpCard == 1 || UpCard > 6) ? 690 : 1380;
    }

    // 4. Insurance and even money, only where the rules offer insurance.
    if (!sitOut && UpCard == 1 && s.insuranceOffered)
        Insurance(c0);

    // 5. The peek: every card of the deal but the hole card is seen now, the hole card at the end.
    if ((s.peekAce && UpCard == 1 && HoleCard == 10) || (s.peekTen && UpCard == 10 && HoleCard == 1)) {
        // The loop stops at c0 + 2 * dealt, one short of the hole card. The player's own cards are
        // included, which is why PlayerHand is called with false below; true would count them
        // twice.
        for (int32_t p = c0; p <= c0 + 2 * dealt; ++p)
            Count(Card(p));
        DealerPeekBJ = true;
        if (sitOut) {
            handEnd = HandEnd::DealerBlackjack;
            return;
        }
        PlayerHand(false);
        return;
    }

    // 6. The deal is counted: alone, the player's cards and the up card; otherwise the up card,
    // and each seat's cards when its turn comes.
    if (P == 1 && !sitOut) {
        // Alone, both cards are counted here and PlayerHand gets false from P > 1. At a fuller
        // table they wait for the player's turn, so each card enters the count once.
        Count(PlayerFirst);
        Count(PlayerSecond);
    }
    Count(UpCard);

    for (int k = 1; k <= P; ++k) {
        // Seats before the player change the count he decides with, and the seats after him play
        // once his hand is finished. This order also lets OtherSeat collect inference data before
        // PlayerHand applies it.
        if (k != seat)
            OtherSeat(k);
        else if (!sitOut)
            PlayerHand(P > 1);
    }

    // 15. The dealer; alone, a hand that ended early leaves him nothing to play for.
    if (!sitOut && s.alone && handEnd != HandEnd::Played)
        return;
    DealerHand();
}

// Decides on insurance from the count plus the cards in view, and settles it at once. It runs
// before the deal is counted, so the visible cards are added here as a temporary correction and
// the running count stays untouched. DecisionIndex keeps the value found here until a later
// recount replaces it.
void RoundLoop::Insurance(int32_t c0)
{
    const int P = c.PlayersNow, seat = c.PlayerSeat;
    // The cards of the deal the player has seen.
    int tens = (PlayerFirst == 10) + (PlayerSecond == 10);
    int32_t tags = tags_[UpCard] + tags_[PlayerFirst] + tags_[PlayerSecond];
    auto see = [&](int k) {
        const int a = Card(seatFirst[static_cast<size_t>(k)]), b = Card(seatSecond[static_cast<size_t>(k)]);
        tens += (a == 10) + (b == 10);
        tags += tags_[a] + tags_[b];
    };
    // Alone or with cards dealt face down, the player knows only his own cards, the up card and
    // what he peeks from a neighbour. Otherwise the cards of all the other seats are in view.
    if (P == 1 || s.faceDown) {
        if (s.peekRight && seat > 1)
            see(seat - 1);
        if (s.peekLeft && seat < P)
            see(seat + 1);
    } else {
        for (int k = 1; k <= P; ++k)
            if (k != seat)
                see(k);
    }

    bool insure;
    // Insurance pays 2 to 1 and so breaks even when one unseen card in three is a ten. That is why
    // tens carry a factor of 3 on the way to being compared with the number of unseen cards.
    if (s.tenCount) {
        const int32_t c3 = s.recountIns ? 3 * tens : 0;
        const int32_t unseen = s.divTray ? s.N - TrayCount + 1 : s.N + Unseen - 2 * P - c0 + 1;
        insure = c.ShoeSizeScaled - 3 * rs.TensSeen - c3 > unseen;
    } else {
        // Counts outside 0 to 140 are pinned to the nearest end and not converted by TC.
        const int32_t rc = rs.RunningCount;
        if (rc > 140) {
            DecisionIndex = 140;
        } else if (rc < 0) {
            DecisionIndex = 0;
        } else {
            int32_t a = s.recountIns ? tags : 0;
            if (s.rcAsTC) {
                DecisionIndex = rc + a;
            } else {
                // The correction is dropped if it would leave the range: a count of 138 with
                // visible tags of +5 would give 143, so 138 is used alone.
                if (rc + a < 0 || rc + a > 140)
                    a = 0;
                DecisionIndex = TC(rc + a, s.divTray ? TrayCount : c0 + 2 * P - Unseen);
            }
        }
        const int32_t index = DecisionIndex;
        // The cell is the hand total with one ace as 11: 10-6 reads cell 16, A-7 reads 18 and A-A
        // reads 12. Depth, bankroll tier and heat offsets then shift it to their own block of the
        // table.
        int32_t cell = PlayerFirst + PlayerSecond;
        if (PlayerFirst == 1 || PlayerSecond == 1)
            cell += 10;
        int32_t set = 0;
        if (s.tableSetsOn) {
            const auto at = static_cast<size_t>(Position(cp_, kCardPositions - 1));
            if (s.multiDepth) {
                cell += t.DepthInsOffsets[at];
                set = t.DepthSetNumbers[at];
            }
            if (s.bankTiers) {
                cell += rs.TierInsOffset;
                set = playTier;
            }
            if (s.heatSets)
                cell += heat1Active ? 22 : heat2Active ? 44 : 0;
        }
        cell = std::clamp<int32_t>(cell, 0, static_cast<int32_t>(t.InsuranceTable.size()) - 1);
        set = std::clamp(set, 0, kMaxTableSets - 1);
        // A nonzero composition entry takes precedence over both the hole card and the plain
        // table. Entries are stored 60 too high: an entry of 130 means insure from index 70. Zero
        // means that there is no entry for these two cards.
        const uint8_t cd = s.cdIns ? t.CDInsurance[static_cast<size_t>(CDIns(set, PlayerFirst, PlayerSecond))] : 0;
        if (cd != 0) {
            insure = index + 60 >= cd;
        } else if (HoleCardSeenSet != 0) {
            const float u = z.aux();
            // A glimpsed hole card is read correctly holeAccuracy percent of the time. On a
            // misreading the decision is turned round: a ten is left uninsured and any other card
            // is insured.
            insure = static_cast<float>(s.holeAccuracy) >= 100.0f * u ? HoleCard == 10 : HoleCard != 10;
        } else {
            insure = index >= t.InsuranceTable[static_cast<size_t>(cell)];
        }
    }
    if (insure) {
        InsuranceBet = bet;
        EnsureHole();
        // Results are in tenths of the bet. Insurance costs half a bet, so a loss is -5 and a win
        // at 2 to 1 is +10.
        InsuranceResult = HoleCard == 10 ? 10 : -5;
    }
}

// Renews DecisionIndex from the running count. With on false, a count inside 0 to 140 leaves the
// earlier index standing, but a count beyond either end still forces 0 or 140.
int32_t RoundLoop::Recount(bool on)
{
    const int32_t rc = rs.RunningCount;
    if (rc > 140)
        DecisionIndex = 140;
    else if (rc < 0)
        DecisionIndex = 0;
    else if (on)
        DecisionIndex = s.rcAsTC ? rc : TC(rc, s.divTray ? TrayCount : cp_ - Unseen);
    return DecisionIndex;
}

// Corrects the index by the side count's surplus over what is expected at this depth. With a
// running count of 70, 5 side cards counted, 3 expected and a multiplier of 2, TC gets 74. It
// starts from the running count each time, so repeated calls do not add up.
void RoundLoop::Refine(const std::array<int16_t, kPlayCells>& mult, int32_t cell)
{
    if (!s.sideA)
        return;
    const int32_t column = cp_ - Unseen;
    const int32_t expected = t.ExpectedSideA[static_cast<size_t>(Position(column, 500))];
    const int32_t r = rs.RunningCount + (rs.SideCountA - expected) * mult[static_cast<size_t>(cell)];
    // A corrected count of 20 or less, or 120 or more, is discarded and the previous index
    // remains.
    if (r > 20 && r < 120)
        DecisionIndex = TC(r, column);
}

// Finds where the column for this up card begins; adding the hand total gives the cell. Against a
// ten the base is 270, so a hard 16 reads cell 286. Must run after HoleCardSeenSet is settled and
// before TableCell is formed.
void RoundLoop::ComputeCellBase()
{
    int32_t base = 30 * (UpCard - 1);
    CDSet = 0;
    if (s.tableSetsOn) {
        if (HoleCardSeenSet != 0) {
            const int u = UpCard, h = HoleCard;
            // A seen hole card selects the column by the dealer's total. The extra 300 is ten
            // columns of 30, an ace counted as 11, so A-7 and 10-8 both land 420 past the set's
            // start. An ace with 6 or less gets a column of its own further on: A-6 is 660 past
            // it.
            if (u == 1 && h < 7)
                base = HoleCardSeenSet + 30 * h + 480;
            else if (h == 1 && u < 7)
                base = HoleCardSeenSet + 30 * u + 480;
            else
                base = HoleCardSeenSet + 30 * (u + h - 4) + (u == 1 || h == 1 ? 300 : 0);
        }
        const auto at = static_cast<size_t>(Position(cp_, kCardPositions - 1));
        if (s.multiDepth) {
            base += t.DepthSetOffsets[at];
            CDSet = t.DepthSetNumbers[at];
        }
        if (s.bankTiers) {
            // The tier comes after depth: the offsets add up, but the composition set is replaced
            // by the tier's.
            base += rs.TierPlayOffset;
            CDSet = playTier;
        }
        if (s.heatSets)
            base += heat1Active ? 300 : heat2Active ? 600 : 0;
    }
    CDSet = std::clamp(CDSet, 0, kMaxTableSets - 1);
    // A hand's value adds at most 30 to the base; the cells stay inside the tables.
    cellBase = std::clamp(base, 0, kPlayCells - 31);
}

// Settles a natural. A dealer blackjack overrides the payoff: a losing-tie rule is checked first,
// then a winning-tie rule, and otherwise it is a push. Alone, handEnd makes PlayHand stop; with
// other seats, PlayerDone tells DealerHand that there is nothing left to settle.
void RoundLoop::PlayerBlackjack()
{
    FinalTotal = 21;
    RoundResult = s.bjPayoff;
    EnsureHole();
    if (DealerHasBlackjack())
        RoundResult = s.tiedBJLoses ? -10 : s.tiedBJWins ? s.bjPayoff : 0;
    handEnd = HandEnd::Blackjack;
    if (!s.alone)
        PlayerDone = true;
}

// Settles the round against a dealer blackjack. It is called before play after a peek, or from
// DealerHand once splits and doubles are made. Unless a no-hole rule says otherwise, only the
// original bet is lost and the split and double counts are cleared.
void RoundLoop::DealerBlackjack()
{
    RoundResult = -10;
    if (s.noHole && s.nhRule != 2) {
        switch (s.nhRule) {
        // One split and one double give -10 * (1 + 1 + 1) = -30. This case returns early so that
        // SplitCount and DoubleCount survive, unlike the others.
        case 0:
            // Blackjack wins all: every hand and every double is lost.
            RoundResult = -10 * (1 + DoubleCount + SplitCount);
            FinalTotal = 1;
            for (int h = 1; h <= SplitCount + 1; ++h)
                SplitHandTotals[static_cast<size_t>(h)] = 1;
            handEnd = HandEnd::DealerBlackjack;
            return;
        case 1:
            RoundResult = FinalTotal > 21 ? -10 * PlayerBusted : -10 * (1 + PlayerBusted);
            FinalTotal = 1;
            break;
        case 3:
            RoundResult = PlayerBusted == SplitCount + DoubleCount + 1 ? -10 * PlayerBusted : -10 * (1 + PlayerBusted);
            FinalTotal = 1;
            break;
        default: break;
        }
    }
    SplitCount = DoubleCount = 0;
    handEnd = HandEnd::DealerBlackjack;
}

// Takes the player's hand from its two cards to an outcome: blackjack, dealer blackjack,
// surrender, split, then double, hit or stand. countOwnCards is true only if the caller has not
// counted them yet. Aces count 1 in HandTotal throughout.
void RoundLoop::PlayerHand(bool countOwnCards)
{
    if (countOwnCards) {
        Count(PlayerFirst);
        Count(PlayerSecond);
    }
    HandTotal = PlayerFirst + PlayerSecond;
    HandSoft = handHasAce = PlayerFirst == 1 || PlayerSecond == 1;
    HandCards = 2;
    if (s.cbi) {
        // The seats' inference sums are in tenths of a count: 26 adds 3 to the running count. It
        // has to happen before Recount, or the index would miss it.
        inferenceApplied = static_cast<int32_t>(std::nearbyint(InferenceAdjust / 10.0));
        rs.RunningCount += inferenceApplied;
    }
    // The player's blackjack is tested ahead of the dealer's, so that when both have one the tie
    // rules in PlayerBlackjack apply.
    if (HandTotal == 11 && HandSoft) {
        PlayerBlackjack();
        return;
    }
    if (DealerPeekBJ) {
        DealerBlackjack();
        return;
    }
    Recount(s.recountFirst);
    ComputeCellBase();
    TableCell = cellBase + HandTotal;
    if (TrySurrender())
        return;
    // Looks at the card without taking it, so cp_ does not move. If the hand hits, it is the third
    // card that StandHard uses for the three-card table.
    NextCard = Card(cp_);
    if (PlayerFirst == PlayerSecond && s.maxSplits > 0 && TrySplit()) {
        PlaySplitHands();
        return;
    }
    PlayFirstHand();
}

// A dealer blackjack beats surrender, except where early surrender is allowed against that up
// card. A refused hand is played on.
bool RoundLoop::SurrenderIsRefused()
{
    EnsureHole();
    if (!DealerHasBlackjack())
        return false;
    return !((UpCard == 1 && s.earlySurrAce) || (UpCard == 10 && s.earlySurrTen));
}

// Surrenders if the index reaches the cell's number and the other conditions hold. The refusal
// test stands last because it calls EnsureHole, which should not run for a hand that would not
// surrender anyway.
bool RoundLoop::TrySurrender()
{
    if (HandTotal <= s.surrenderFloor)
        return false;
    const int32_t v = t.SurrenderTable[static_cast<size_t>(TableCell)];
    const int32_t index = DecisionIndex;
    if (index < v)
        return false;
    if (s.cdSurr) {
        // A marked cell passes the plain test above, so the composition entry decides alone: with
        // 130 stored, an index below 70 refuses.
        if (v == -kCDMark &&
            index + 60 < t.CDSurrender[static_cast<size_t>(CD2(CDSet, UpCard, PlayerFirst, PlayerSecond))])
            return false;
    } else if (HandTotal < 12) {
        // Without composition tables, totals under 12 are not surrendered.
        return false;
    }
    if (!UpperBoundOk(v, index) || SurrenderIsRefused())
        return false;
    // These pairs must clear two numbers, that of the total and that of the pair. For 8-8 against
    // a ten without table sets, they are cells 286 and 280.
    if (PlayerFirst == PlayerSecond && (PlayerFirst == 8 || PlayerFirst == 7)) {
        // 8-8 and 7-7 have rows of their own: 10 and 9 of the column.
        const int row = PlayerFirst == 8 ? 10 : 9;
        int32_t cell;
        if (HoleCardSeenSet != 0) {
            const int u = UpCard, h = HoleCard;
            if (u == 1 && h < 7)
                cell = 690 + 30 * h + 480 + row;
            else if (h == 1 && u < 7)
                cell = 690 + 30 * u + 480 + row;
            else
                cell = 690 + 30 * (u + h - 4) + (u == 1 || h == 1 ? 300 : 0) + row;
        } else {
            cell = 30 * (UpCard - 1) + row;
        }
        if (index < t.SurrenderTable[static_cast<size_t>(cell)])
            return false;
    }
    Surrender(HandEnd::Surrendered);
    return true;
}

void RoundLoop::Surrender(HandEnd how)
{
    // Half a bet is -5. After a double the stake was two bets, so half of it is -10; callers take
    // the double back first.
    RoundResult = how == HandEnd::Surrendered ? -5 : -10;
    NextCard = 0;
    if (how == HandEnd::Surrendered)
        rs.LastSurrendered = -1;
    handEnd = how;
    if (!s.alone)
        PlayerDone = true;
}

// Decides on the first split. The cell uses one card of the pair, not the total: 8-8 against a ten
// reads base 270 + 8.
bool RoundLoop::TrySplit()
{
    const int pair = PlayerFirst;
    // All ten-valued cards are stored as 10, so whether two of them match in rank is drawn at
    // random. The draw is made only for tens under this rule.
    if (pair == 10 && s.splitTensSame && z.aux() > s.tenPairOdds)
        return false;
    const int32_t cell = cellBase + pair;
    Refine(t.SplitSideMult, cell);
    const int32_t v = t.SplitTable[static_cast<size_t>(cell)];
    if (DecisionIndex < v || !UpperBoundOk(v, DecisionIndex))
        return false;
    SplitCount = 1;
    HandCards = 100;
    // The value 11 tells PlaySplitHands that split aces get one card each. That is why it takes
    // the pair from FirstCard, which keeps the real card.
    if (pair == 1 && !s.resplitAces && !s.drawAfterAceSplit)
        PlayerFirst = 11;
    return true;
}

// Draws a card and moves TableCell with the total. With multi-card tables each hit also steps to
// the next set, until there is no further set and the last one serves for longer hands.
int RoundLoop::Hit()
{
    const int v = DrawCounted();
    HandTotal += v;
    handHasAce |= v == 1;
    TableCell += v;
    if (s.multiCard && TableCell + kPlaySetCells <= s.tableLastCell)
        TableCell += kPlaySetCells;
    ++HandCards;
    return v;
}

bool RoundLoop::StandHard() const
{
    const int32_t v = t.HardHitTable[static_cast<size_t>(TableCell)];
    const int32_t index = DecisionIndex;
    if (index >= v)
        return true;
    if (!s.cdHit)
        return false;
    // At two or three cards a composition table, if in use, answers alone: an unmarked cell means
    // hit. Longer hands fall through to the plain numbers, since a marked cell holds no usable
    // index for them.
    if (s.cd2 && HandCards == 2)
        return v == kCDMark && index + 60 >= t.CDHardHit2[static_cast<size_t>(CD2(CDSet, UpCard, PlayerFirst, PlayerSecond))];
    if (s.cd3 && HandCards == 3)
        return v == kCDMark &&
               index + 60 >= t.CDHardHit3[static_cast<size_t>(CD3(CDSet, UpCard, PlayerFirst, PlayerSecond, NextCard))];
    return index >= t.HardHitPlainTable[static_cast<size_t>(TableCell)];
}

// Fixes the final total for a standing or a busted hand. An ace becomes 11 only if that keeps the
// hand at 21 or less: A-7 is 8 here and ends as 18.
void RoundLoop::StandFirstHand()
{
    int32_t total = HandTotal;
    if (handHasAce && total < 12)
        total += 10;
    if (total > 21) {
        ++BustedHands;
        ++PlayerBusted;
    }
    FinalTotal = total;
}

void RoundLoop::DoubleFirstHand(bool soft)
{
    ++DoubleCount;
    MainDoubled = true;
    if (soft) {
        MainSoftDoubled = true;
        ++softDoubles;
    } else {
        ++hardDoubles;
    }
    const int v = DrawCounted();
    HandTotal += v;
    handHasAce |= v == 1;
    ++HandCards;
    // An ace counts 11 while the hand stays at 21 or less; "soft double counts as hard" forces it.
    if ((soft && s.softDoubleHard) || (handHasAce && HandTotal < 12))
        HandTotal += 10;
    if (!soft && s.surrAfterDouble && HandTotal > s.surrenderFloor && HandTotal > 11) {
        // The lookup cell advances as in Hit, by the card and then by a set. Both the double and
        // its hard-double tally are undone, because the surrender result already covers the
        // doubled stake.
        int32_t cell = TableCell + v;
        if (s.multiCard && cell + kPlaySetCells <= s.tableLastCell)
            cell += kPlaySetCells;
        const int32_t sv = t.SurrenderTable[static_cast<size_t>(std::min(cell, kPlayCells - 1))];
        if (DecisionIndex >= sv && UpperBoundOk(sv, DecisionIndex) && !SurrenderIsRefused()) {
            --DoubleCount;
            --hardDoubles;
            MainDoubled = false;
            Surrender(HandEnd::SurrenderedAfterDouble);
            return;
        }
    }
    FinalTotal = HandTotal;
    if (HandTotal > 21) {
        ++BustedHands;
        ++PlayerBusted;
    }
}

// Plays an unsplit hand as a small state machine. It starts at Double, moves to the hard or soft
// hit step, and goes back to Double after a hit while the card count still permits doubling. It
// ends by standing, busting, doubling or surrendering.
void RoundLoop::PlayFirstHand()
{
    enum class Step { Double, HardHit, SoftHit };
    Step step = Step::Double;
    // Says that the index still needs the side-count multipliers of the current step. A change of
    // step sets it, as each step has its own multiplier table.
    bool refine = true;
    for (;;) {
        switch (step) {
        case Step::Double:
            if (!HandSoft) {
                Refine(t.HardDoubleSideMult, TableCell);
                const int32_t v = t.HardDoubleTable[static_cast<size_t>(TableCell)];
                if (DecisionIndex >= v &&
                    !(s.cdDouble && v == -kCDMark &&
                      DecisionIndex + 60 < t.CDDouble[static_cast<size_t>(CD2(CDSet, UpCard, PlayerFirst, PlayerSecond))])) {
                    DoubleFirstHand(false);
                    return;
                }
                step = Step::HardHit;
            } else {
                Refine(t.SoftDoubleSideMult, TableCell);
                if (DecisionIndex >= t.SoftDoubleTable[static_cast<size_t>(TableCell)]) {
                    DoubleFirstHand(true);
                    return;
                }
                step = Step::SoftHit;
            }
            refine = true;
            break;
        case Step::HardHit: {
            if (refine)
                Refine(t.HardHitSideMult, TableCell);
            if (HandTotal > 21 || StandHard()) {
                StandFirstHand();
                return;
            }
            const int v = Hit();
            // A busted hand is done before any table is read: no table holds a play for it, and
            // its cell may lie past the last one (a hard 21 that draws a ten in the last hole-card
            // column).
            if (HandTotal > 21) {
                StandFirstHand();
                return;
            }
            if (s.sideA)
                Refine(t.HardHitSideMult, TableCell);
            else
                Recount(s.recountIns);
            refine = false;
            // A hard hand that draws an ace can turn soft: 2-3 plus an ace is 6 here, a soft 16,
            // and needs the soft table.
            if (v == 1 && HandTotal < 12) {
                step = Step::SoftHit;
                refine = true;
            } else if (HandCards <= s.maxDoubleCards) {
                step = Step::Double;
            } else if (s.multiCardSurr && HandTotal > s.surrenderFloor && HandTotal > 11) {
                const int32_t sv = t.SurrenderTable[static_cast<size_t>(TableCell)];
                if (DecisionIndex >= sv && UpperBoundOk(sv, DecisionIndex) && !SurrenderIsRefused()) {
                    Surrender(HandEnd::Surrendered);
                    return;
                }
            }
            break;
        }
        case Step::SoftHit:
            if (refine)
                Refine(t.SoftHitSideMult, TableCell);
            if (HandTotal > 21 || DecisionIndex >= t.SoftHitTable[static_cast<size_t>(TableCell)]) {
                StandFirstHand();
                return;
            }
            Hit();
            refine = false;
            // Past 11 the ace can no longer count 11: A-6 is 7, and drawing an 8 makes a hard 15.
            if (HandTotal > 11) {
                step = Step::HardHit;
                refine = true;
            } else if (HandCards <= s.maxDoubleCards) {
                step = Step::Double;
            }
            break;
        }
    }
}

// Plays the split hands one after another and stores totals and doubles from slot 1 up. The loop
// limit is read afresh on each pass, so a resplit adds a hand that starts from the pair card.
void RoundLoop::PlaySplitHands()
{
    const int pair = FirstCard;
    const bool oneCardAces = PlayerFirst == 11;
    const int32_t pairCell = cellBase + pair;
    for (int h = 1; h <= SplitCount + 1; ++h) {
        const auto hi = static_cast<size_t>(h);
        SplitHandDoubled[hi] = SplitHandSoftDoubled[hi] = false;
        int second = DrawCounted();
        Recount(s.recountClose);
        int32_t total;
        if (oneCardAces) {
            total = 11 + second;
        } else {
            // Resplits, as long as the rules, the ten rule and the split index allow.
            while (SplitCount < s.maxSplits && second == pair && !(pair == 10 && s.splitTensSame && z.aux() > s.tenPairOdds) &&
                   (pair != 1 || s.resplitAces) && DecisionIndex >= t.SplitTable[static_cast<size_t>(pairCell)] &&
                   UpperBoundOk(t.SplitTable[static_cast<size_t>(pairCell)], DecisionIndex)) {
                // With 8-8, if hand 1 draws an 8 and then a 3, SplitCount becomes 2: hand 1 goes
                // on with 11 and two more hands follow, each starting from an 8.
                ++SplitCount;
                second = DrawCounted();
            }
            if (pair == 1 && !s.drawAfterAceSplit) {
                total = 11 + second;
            } else {
                total = pair + second;
                bool hasAce = pair == 1 || second == 1;
                // Kept apart from hasAce, which may change with the double card, so that the
                // double is recorded by the type it was made on.
                const bool soft = hasAce;
                int32_t cell = cellBase + total;
                bool doubled = false;
                if (s.das) {
                    if (!soft) {
                        const int32_t v = t.HardDoubleTable[static_cast<size_t>(cell)];
                        doubled = DecisionIndex >= v &&
                                  !(s.cdDouble && v == -kCDMark &&
                                    DecisionIndex + 60 < t.CDDouble[static_cast<size_t>(CD2(CDSet, UpCard, pair, second))]);
                    } else {
                        doubled = DecisionIndex >= t.SoftDoubleTable[static_cast<size_t>(cell)];
                    }
                }
                if (doubled) {
                    SplitHandDoubled[hi] = true;
                    SplitHandSoftDoubled[hi] = soft;
                    ++DoubleCount;
                    ++(soft ? softDoubles : hardDoubles);
                    const int v = DrawCounted();
                    total += v;
                    hasAce |= v == 1;
                    if (hasAce && total < 12)
                        total += 10;
                    if (!soft && s.surrAfterDouble && total > s.surrenderFloor && total > 11) {
                        int32_t scell = cell + v;
                        if (s.multiCard && scell + kPlaySetCells <= s.tableLastCell)
                            scell += kPlaySetCells;
                        const int32_t sv = t.SurrenderTable[static_cast<size_t>(std::min(scell, kPlayCells - 1))];
                        if (DecisionIndex >= sv && UpperBoundOk(sv, DecisionIndex)) {
                            // A total of 22 sends the hand through the bust branch below. With its
                            // double taken back it stands as one undoubled loss, half of the
                            // doubled stake.
                            total = 22;
                            SplitHandDoubled[hi] = false;
                            --DoubleCount;
                            --hardDoubles;
                            ++splitSurrenders;
                        }
                    }
                } else {
                    // Hit or stand by the plain tables, hard or soft as the cards make it.
                    while (total <= 21) {
                        const bool softNow = hasAce && total <= 11;
                        const int32_t v = softNow ? t.SoftHitTable[static_cast<size_t>(cell)]
                                                  : t.HardHitPlainTable[static_cast<size_t>(cell)];
                        if (DecisionIndex >= v)
                            break;
                        const int card = DrawCounted();
                        total += card;
                        hasAce |= card == 1;
                        cell += card;
                        if (s.multiCard && cell + kPlaySetCells <= s.tableLastCell)
                            cell += kPlaySetCells;
                    }
                    if (hasAce && total < 12)
                        total += 10;
                }
            }
        }
        if (total > 21) {
            ++BustedHands;
            ++PlayerBusted;
        }
        SplitHandTotals[hi] = total;
    }
    // The first split hand also stands in the fields used for an unsplit hand.
    FinalTotal = SplitHandTotals[1];
    MainDoubled = SplitHandDoubled[1];
    MainSoftDoubled = SplitHandSoftDoubled[1];
}

// Plays another seat by its own fixed tables, where nonzero means take the action. Face-down cards
// go to the deferred totals and join the real count only when the hand is turned up, on a double
// or a bust.
void RoundLoop::OtherSeat(int k)
{
    const int a = Card(seatFirst[static_cast<size_t>(k)]);
    const int b = Card(seatSecond[static_cast<size_t>(k)]);
    if (s.faceDown) {
        Defer(a);
        Defer(b);
    } else {
        Count(a);
        Count(b);
    }
    // Turning the seat's face-down cards up moves their counts out of the deferred totals.
    auto turnUp = [&](bool sideCounts) {
        const int32_t tg = tags_[a] + tags_[b];
        DeferredRunning -= tg;
        rs.RunningCount += tg;
        if (sideCounts && s.sideCounts) {
            const int32_t undoA = s.sideA ? t.SideCountATags[a] + t.SideCountATags[b] : 0;
            const int32_t undoB = s.bettingSide ? t.BettingSideTags[a] + t.BettingSideTags[b] : 0;
            const int32_t aces = s.aceCount ? (a == 1) + (b == 1) : 0;
            const int32_t tens = s.tenCount ? (a == 10) + (b == 10) : 0;
            DeferredSideA -= undoA;
            rs.SideCountA += undoA;
            DeferredBettingSide -= undoB;
            rs.BettingSideCount += undoB;
            DeferredAces -= aces;
            rs.AcesSeen += aces;
            DeferredTens -= tens;
            rs.TensSeen += tens;
        }
        if (s.divSeen)
            Unseen -= 2;
    };

    const int32_t column = 30 * (UpCard - 1);
    int32_t total = a + b;
    bool soft = a == 1 || b == 1;
    bool counted = true;  // the seat can feed counting by inference
    int drawn = 0, lastDrawn = 0;
    const OtherPlayerTables& o = z.others;
    if (soft && total == 11) {
        counted = false;  // blackjack
    } else if (a == b && o.OtherSplit[static_cast<size_t>(a + column)] != 0) {
        // A split is not played out: it draws two cards for aces and three for other pairs. No
        // totals are formed, so the seat is not added to BustedHands.
        DrawCounted();
        DrawCounted();
        if (a != 1)
            DrawCounted();
        counted = false;
    } else if (!soft && o.OtherHardDouble[static_cast<size_t>(total + column)] != 0) {
        Defer(Draw());  // the double card is dealt face down
        if (s.faceDown)
            turnUp(false);
        counted = false;
    } else {
        // Each up card has 30 cells, so the limit of 30 keeps the lookup inside its column: hard
        // 12 against a 6 reads cell 162.
        while (total < 30 && (soft && total <= 11 ? o.OtherSoftHit[static_cast<size_t>(total + column)]
                                                 : o.OtherHardHit[static_cast<size_t>(total + column)]) != 0) {
            const int v = DrawCounted();
            total += v;
            ++drawn;
            lastDrawn = v;
            if (total > 11)
                soft = false;
            else if (v == 1)
                soft = true;
        }
        if (soft && total < 12)
            total += 10;
        if (total > 21) {
            ++BustedHands;
            if (s.faceDown)
                turnUp(true);
            // Two cards cannot exceed 20, so a busted hand has at least three; that number is
            // added however many were drawn.
            if (s.divTray)
                TrayCount += 3;
        }
    }

    // 14. Counting by inference from the seats that act before the player.
    if (counted && k < c.PlayerSeat && total <= 21 && (s.inferenceData || s.cbi)) {
        // No draw gives step 0, one gives 1, two give 3, and three or more give 5. Against a ten,
        // two draws lead to cell 7 * 9 + 3 = 66.
        const int step = drawn >= 1 ? std::min(2 * drawn, 6) - 1 : 0;
        const int cell = 7 * (UpCard - 1) + step;
        inferenceSeats[static_cast<size_t>(inferenceCount++)] =
            InferenceSeat{static_cast<int16_t>(cell), static_cast<int16_t>(step), static_cast<int16_t>(lastDrawn),
                          static_cast<int16_t>(tags_[a] + tags_[b])};
        if (s.cbi) {
            // Mode 0 uses the cell for every recorded seat, mode 1 a flat value only for seats
            // that drew nothing, and mode 2 the flat value for those and the cell for the rest.
            switch (s.inferenceMode) {
            case 0: InferenceAdjust += z.infRec.InferenceTableA(cell); break;
            case 1:
                if (drawn == 0)
                    InferenceAdjust += z.infRec.InferenceTableB(0);
                break;
            case 2:
                InferenceAdjust += drawn == 0 ? z.infRec.InferenceTableB(0) : z.infRec.InferenceTableA(cell);
                break;
            default: break;
            }
        }
    }
}

// Finishes the round for the dealer. It needs the final BustedHands and SplitCount, so it runs
// after all seats.
void RoundLoop::DealerHand()
{
    if (PlayerDone) {
        ++cp_;
        return;
    }
    // A dealer who checks for blackjack with an ace or ten up goes on even when all hands are
    // busted, because a blackjack changes the settlement.
    const bool checks = s.nhDealerChecks && (UpCard == 1 || UpCard == 10);
    // Each split adds a hand: three seats with one split need four busts. DealerTotal then stays
    // 0.
    if (!checks && BustedHands >= c.PlayersNow + SplitCount)
        return;  // every hand at the table has busted
    EnsureHole();
    int32_t total = UpCard + HoleCard;
    bool soft = UpCard == 1 || HoleCard == 1;
    if (soft && total == 11) {
        if (!sitOut)
            DealerBlackjack();
        else
            handEnd = HandEnd::DealerBlackjack;
        DealerTotal = 21;
        return;
    }
    total = DealerDrawsToStop(total, soft, s.dealerSoftStop, dealerDraws, [this] { return DrawCounted(); });
    DealerTotal = LongHandErrors(total, dealerDraws, s.err3, s.thr3, s.err6, s.thr6, z.aux, st.seat.zMiscPots);
}

} // namespace kel
