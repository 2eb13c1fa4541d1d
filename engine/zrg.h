#pragma once
// The engine class. One source set, compiled once per build kind (engine/build_kind.h); each
// library hands the program a `ZrG` behind `IZrG`. The state is plain fixed-size data inside the
// object, grouped by concern; nothing in the round loop allocates or calls through a virtual
// function (the class is final, so its own calls bind directly).
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/build_kind.h"
#include "engine/auxrandom.h"
#include "engine/config.h"
#include "engine/index_state.h"
#include "engine/izrg.h"
#include "engine/multiseat.h"
#include "engine/ranmar.h"
#include "engine/round_state.h"
#include "engine/setup_tables.h"
#include "engine/shoe.h"
#include "engine/stats_tables.h"
#include "engine/tracking.h"
#include "engine/winlosslog.h"
#include "records/inference.h"
#include "records/simparam.h"
#include "records/simsetup.h"

namespace kel {

class ZrG final : public IZrG {
public:
    ZrG() = default;
    ~ZrG() override = default;
    ZrG(const ZrG&) = delete;
    ZrG& operator=(const ZrG&) = delete;

    float decks_left(int32_t Cards) const override;
    void TCTable(int32_t ppk) override;
    void DoSim() override;
    void Init() override;

#define KEL_ZRG_OVERRIDE1(T, name) T name(int32_t i) const override;
#define KEL_ZRG_OVERRIDE2(T, name) T name(int32_t i, int32_t j) const override;
#define KEL_ZRG_OVERRIDE3(T, name) T name(int32_t i, int32_t j, int32_t k) const override;
    KEL_ZRG_ACCESSORS(KEL_ZRG_OVERRIDE1, KEL_ZRG_OVERRIDE2, KEL_ZRG_OVERRIDE3)
#undef KEL_ZRG_OVERRIDE1
#undef KEL_ZRG_OVERRIDE2
#undef KEL_ZRG_OVERRIDE3

    bool NewSim(const std::string& xx) override;
    bool ccload() override;
    void ZeZurir() override;
    void DoSimM() override;
    void oldDoIndex3() override;
    void DoIndexDouble() override;
    void DoIndexSurr() override;
    void DoIndexSplitxxx() override;
    void DoIndexHitStand() override;
    void DoIndexHitStandSoft() override;
    void DoIndexIns() override;
    void DoIndexSplit() override;
    void stshufClean() override;
    std::optional<int32_t> StShuf() override;
    int32_t PMIt(float ii, float jj) override;
    int32_t DoCust(int32_t& PT1, int32_t& WonOn, int32_t& UpCardSuit, int32_t& Split) override;
    void ConvBB() override;
    int32_t CardIt(int16_t j) const override;
    bool NewSim2() override;
    int32_t XTables(int16_t cc, int16_t rr, int16_t k, int16_t l) const override;
    bool PreSim(const std::string& xx) override;

    const std::string& LastError() const override { return lastError_; }
    void SetYield(YieldFn fn, void* context) override
    {
        yieldFn_ = fn;
        yieldContext_ = context;
    }
    int BuildKind() const override { return kBuildKind; }

    // Test seam: `Init` with the auxiliary generator seeded from `auxSeed` instead of the clock,
    // so both generators (the RANMAR seeds are drawn from it) repeat.
    void InitSeeded(uint64_t auxSeed);

    // Gives the user interface its turn; the round loops call it after every block of rounds.
    void Yield()
    {
        if (yieldFn_)
            yieldFn_(yieldContext_);
    }

    // The engine's own copies of the configuration records and the inference record.
    SimParamRecord sp;
    SimSetupRecord ss;
    InferenceRecord infRec;

    SimConfig config;
    OtherPlayerTables others;
    Shoe shoe;
    Ranmar ranmar;
    AuxRandom aux;
    StatsTables stats;
    SetupTables tables;
    RoundState round;
    WinLossLog log;
    // The index generator's settings and the working state of its searches.
    IndexSettings indexSettings;
    IndexSearch indexSearch;

    // The multi-seat builds: every seat's own set-up, the seating and the loop's carried state.
    std::array<SetupTables, kMultiSeatBuild ? kMaxSeats : 0> seatTables;
    MultiSeatSetup multi;
    MultiSeatState seats;
    TrackingZone zone;
    // Build 5: the hand shuffle, shuffle tracking and the custom rules (engine/tracking.h).
    TrackingSetup track;
    TrackingState trackState;

private:
    void ResetShoeAndSeedRanmar();

    // The set-up of one seat (`tables.CurrentSeat`, its player `config.SeatOrder`[seat]) and of
    // the whole table, in the order `NewSim` runs them; the multi-seat builds run the seat's
    // part once per seat.
    bool SetUpSeat();
    bool SetUpTable();
    bool NewSimMultiSeat(const std::string& xx);
    bool PreSimSeats();
    // Build 5's additions to the set-up (tracking_setup.cpp): after the configuration is read,
    // per seat (the zone strategies' sets, the suit tags, the tracking seat's zone tables).
    bool SetUpTracking();
    void SetSuitTags(size_t seat, const LoadedStrategy& ls, bool doubledTags);
    void BuildZoneTables();
    bool Fail(std::string message);

    // The seat's custom true-count table when "Custom TC On" asks for one: present, with every
    // row it uses in range. False (with the reason naming `configFile`) otherwise.
    bool CheckCustomTCTable(int32_t ppk, const std::string& configFile);
    // One "Set Decks" value of a table by decks remaining (the custom true-count and big-player
    // tables): a number above 0 and at most 8. False (with the reason, `where` naming the table
    // and its row) otherwise.
    bool CheckSetDecks(float decks, const std::string& where);

    // Set-up helpers of the strategy loaders.
    void IndexToColumn(int16_t& cell, int32_t& column);
    void ClampIndex(int16_t code, int16_t& result) const;
    void StrategyFileNumber(int32_t n, std::string& text) const;

    mutable std::string lastError_;
    std::string configFile_;  // the main configuration file of the last set-up, for messages
    YieldFn yieldFn_ = nullptr;
    void* yieldContext_ = nullptr;
};

} // namespace kel
