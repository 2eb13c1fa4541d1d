#pragma once
// The records of the Vantor results file (temp.SZZ of a Vantor set, zipped as sl<N>.SZP). Each
// game (deck count x rule set) has a header record holding its cells' rounds, win/loss and the
// tail of its result histogram, followed by block records with the rest of the histogram. Two
// layouts are written, normal (14 count rows) and extended (19 rows), both with 24,004-byte
// records; the old layout (28,162-byte records, 12 rows of 79 depth cells) is only read.
//
// Every header ends with the set's small fields (rule sets and deck counts included, players,
// layout mark, lowest true count tracked, rounds requested); vantor/ reads and checks them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "base/fixedrecord.h"

namespace kel {

inline constexpr size_t kVantorRecordLength = 24004;
inline constexpr size_t kVantorOldRecordLength = 28162;

// The stored layouts: normal (14 count rows), extended (19 rows) and the old layout, which is
// only read (12 rows of 79 depth cells).
enum class VantorLayout { Normal, Extended, Old };
// Game slots of a set: 5 deck counts x 8 slots, the last two of one deck.
inline constexpr int kVantorGameSlots = 42;
// Records of one game: a header and its block records.
constexpr int VantorRecordsPerGame(VantorLayout layout)
{
    return layout == VantorLayout::Extended ? 4 : layout == VantorLayout::Old ? 2 : 3;
}
constexpr size_t VantorRecordLengthOf(VantorLayout layout)
{
    return layout == VantorLayout::Old ? kVantorOldRecordLength : kVantorRecordLength;
}
// The layout of a set `bytes` long: a set holds all its game records from the start of its run
// and at most the two configuration records after them, and the three layouts' lengths do not
// overlap. None for a length no set has.
constexpr std::optional<VantorLayout> VantorLayoutOfLength(uint64_t bytes)
{
    for (VantorLayout layout : {VantorLayout::Normal, VantorLayout::Extended, VantorLayout::Old}) {
        const uint64_t games = static_cast<uint64_t>(kVantorGameSlots * VantorRecordsPerGame(layout));
        const uint64_t length = VantorRecordLengthOf(layout);
        if (bytes >= games * length && bytes <= (games + 2) * length)
            return layout;
    }
    return std::nullopt;
}

// Where the fields of a header lie, per layout. `kRoundsM` is 0 where the layout has none.
struct VantorNormalHeaderLayout {
    static constexpr size_t kLength = kVantorRecordLength;
    static constexpr size_t kTailCount = 2700, kCells = 1470;
    static constexpr size_t kRules = 22560, kPlayers = 22580, kLayoutMark = 22598;
    static constexpr size_t kLowestTCIndex = 22600, kDecks = 22602, kRoundsM = 22620;
};
struct VantorExtendedHeaderLayout {
    static constexpr size_t kLength = kVantorRecordLength;
    static constexpr size_t kTailCount = 1950, kCells = 1995;
    static constexpr size_t kRules = 23760, kPlayers = 23780, kLayoutMark = 23798;
    static constexpr size_t kLowestTCIndex = 23800, kDecks = 23802, kRoundsM = 23820;
};
struct VantorOldHeaderLayout {
    static constexpr size_t kLength = kVantorOldRecordLength;
    static constexpr size_t kTailCount = 2480, kCells = 948;
    static constexpr size_t kRules = 28100, kPlayers = 28120, kLayoutMark = 28138;
    static constexpr size_t kLowestTCIndex = 28142, kDecks = 28144, kRoundsM = 0;
};

// The small fields of a header. `rules[i]` is 0 when rule set i (8 = "H17 D10") was included and
// -1 when not; `decks[d]` is -1 when deck count d (1, 2, 4, 6, 8) was included, else 0;
// `players[d]` the players at the table for deck count d. `lowestTCIndex` is the lowest true
// count tracked + 41 (0 in sets that predate it); `roundsM` the rounds per game in millions.
struct VantorHeaderFields {
    std::array<int16_t, 10> rules{};
    std::array<int16_t, 9> players{};
    int16_t layoutMark = 0;
    int16_t lowestTCIndex = 0;
    std::array<int16_t, 9> decks{};
    int32_t roundsM = 0;
    bool operator==(const VantorHeaderFields&) const = default;
};

template <class L>
class VantorHeaderRecordOf : public FixedRecord<L::kLength> {
public:
    using Layout = L;
    static constexpr size_t kTailCount = L::kTailCount, kCells = L::kCells;
    static constexpr size_t kHistTail = 0;
    static constexpr size_t kOcc = 4 * kTailCount;
    static constexpr size_t kWinLoss = kOcc + 4 * kCells;

    float HistTail(size_t i) const { return this->f32(kHistTail, index(i, kTailCount)); }
    void setHistTail(size_t i, float v) { this->setF32(kHistTail, index(i, kTailCount), v); }
    float Occ(size_t i) const { return this->f32(kOcc, index(i, kCells)); }
    void setOcc(size_t i, float v) { this->setF32(kOcc, index(i, kCells), v); }
    float WinLoss(size_t i) const { return this->f32(kWinLoss, index(i, kCells)); }
    void setWinLoss(size_t i, float v) { this->setF32(kWinLoss, index(i, kCells), v); }

    VantorHeaderFields Fields() const
    {
        VantorHeaderFields f;
        for (size_t i = 0; i < f.rules.size(); ++i)
            f.rules[i] = this->i16(L::kRules, i);
        for (size_t i = 0; i < f.players.size(); ++i)
            f.players[i] = this->i16(L::kPlayers, i);
        f.layoutMark = this->i16(L::kLayoutMark);
        f.lowestTCIndex = this->i16(L::kLowestTCIndex);
        for (size_t i = 0; i < f.decks.size(); ++i)
            f.decks[i] = this->i16(L::kDecks, i);
        if constexpr (L::kRoundsM != 0)
            f.roundsM = this->i32(L::kRoundsM);
        return f;
    }
    void setFields(const VantorHeaderFields& f)
    {
        for (size_t i = 0; i < f.rules.size(); ++i)
            this->setI16(L::kRules, i, f.rules[i]);
        for (size_t i = 0; i < f.players.size(); ++i)
            this->setI16(L::kPlayers, i, f.players[i]);
        this->setI16(L::kLayoutMark, f.layoutMark);
        this->setI16(L::kLowestTCIndex, f.lowestTCIndex);
        for (size_t i = 0; i < f.decks.size(); ++i)
            this->setI16(L::kDecks, i, f.decks[i]);
        if constexpr (L::kRoundsM != 0)
            this->setI32(L::kRoundsM, f.roundsM);
    }

private:
    static size_t index(size_t i, size_t count)
    {
        if (i >= count)
            __builtin_trap();
        return i;
    }
};

// A block record: one slice of a game's histogram from offset 0; the rest of the record is an
// unused text tail.
template <size_t N, size_t Count>
class VantorBlockRecordOf : public FixedRecord<N> {
public:
    static constexpr size_t kCount = Count;
    float Hist(size_t i) const { return this->f32(0, index(i)); }
    void setHist(size_t i, float v) { this->setF32(0, index(i), v); }

private:
    static size_t index(size_t i)
    {
        if (i >= Count)
            __builtin_trap();
        return i;
    }
};

using VantorHeaderRecord = VantorHeaderRecordOf<VantorNormalHeaderLayout>;
using VantorHeaderExtRecord = VantorHeaderRecordOf<VantorExtendedHeaderLayout>;
using VantorOldHeaderRecord = VantorHeaderRecordOf<VantorOldHeaderLayout>;
using VantorBlockRecord = VantorBlockRecordOf<kVantorRecordLength, 6000>;
using VantorOldBlockRecord = VantorBlockRecordOf<kVantorOldRecordLength, 7000>;

} // namespace kel
