// The index searches against the published Hi-Lo indexes for six decks, dealer stands on soft 17,
// double after split, true count per deck remaining: the Illustrious 18 and the four surrenders.
// Each search runs at the standard speed setting (up to about a billion samples); the index must
// lie within one count of the published one, and the search's own standard error of where the
// two plays cross must be small enough for that to mean something. Minutes in all: label `long`.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

#include "base/cnum.h"
#include "index_fixture.h"

namespace kel {
namespace {

struct PublishedCase {
    const char* name;
    void (ZrG::*search)();
    int player, dealer;
    int published;
    bool surrender = false;
    const char* tableSet = "";
};

void PrintTo(const PublishedCase& c, std::ostream* os) { *os << c.name; }

class PublishedIndex : public test::IndexEngine, public ::testing::WithParamInterface<PublishedCase> {};

TEST_P(PublishedIndex, WithinOneCount)
{
    const PublishedCase& c = GetParam();
    Load(benchcfg::HiLoIndexes(1, c.surrender));
    z->TableSet = c.tableSet;
    z->iPlayer = c.player;
    z->iDealer = c.dealer;
    (z.get()->*c.search)();
    const test::Crossing x = test::LocateCrossing(*z);
    RecordProperty("index", z->iIndex);
    RecordProperty("published", c.published);
    RecordProperty("crossing", CFormat("%f", x.row - 40));
    RecordProperty("crossing_se", CFormat("%f", x.se));
    RecordProperty("samples", CFormat("%.0f", x.samples));
    RecordProperty("passes", z->Loops);
    double samples = 0;
    for (int64_t n : z->indexSearch.RowHands)
        samples += static_cast<double>(n);
    // The crossing in rows: row n holds true counts n to n + 1 (counts are rounded down).
    std::printf("%-15s index %+3d  published %+3d  crossing row %+6.2f +- %.2f  samples %.3g (%.3g near it)  passes %d\n",
                c.name, z->iIndex, c.published, x.row - 40, x.se, samples, x.samples, z->Loops);
    EXPECT_LT(x.se, 0.34) << "too few samples to place the index within one count";
    EXPECT_LE(std::abs(z->iIndex - c.published), 1) << c.name << ": crossing at " << x.row - 40 << " +- " << x.se;
}

const PublishedCase kCases[] = {
    {"Insurance", &ZrG::DoIndexIns, 0, 1, 3},
    {"Hard16v10", &ZrG::DoIndexHitStand, 16, 10, 0},
    {"Hard15v10", &ZrG::DoIndexHitStand, 15, 10, 4},
    {"Hard12v3", &ZrG::DoIndexHitStand, 12, 3, 2},
    {"Hard12v2", &ZrG::DoIndexHitStand, 12, 2, 3},
    {"Hard12v4", &ZrG::DoIndexHitStand, 12, 4, 0},
    {"Hard12v5", &ZrG::DoIndexHitStand, 12, 5, -2},
    {"Hard12v6", &ZrG::DoIndexHitStand, 12, 6, -1},
    {"Hard13v2", &ZrG::DoIndexHitStand, 13, 2, -1},
    {"Hard13v3", &ZrG::DoIndexHitStand, 13, 3, -2},
    {"Hard16v9", &ZrG::DoIndexHitStand, 16, 9, 5},
    {"Double10v10", &ZrG::DoIndexDouble, 10, 10, 4},
    {"Double11vA", &ZrG::DoIndexDouble, 11, 1, 1},
    {"Double9v2", &ZrG::DoIndexDouble, 9, 2, 1},
    {"Double9v7", &ZrG::DoIndexDouble, 9, 7, 3},
    {"Double10vA", &ZrG::DoIndexDouble, 10, 1, 4},
    {"SplitTensv5", &ZrG::DoIndexSplitxxx, 10, 5, 5, false, "DAS"},
    {"SplitTensv6", &ZrG::DoIndexSplitxxx, 10, 6, 4, false, "DAS"},
    {"Surrender14v10", &ZrG::DoIndexSurr, 14, 10, 3, true},
    {"Surrender15v10", &ZrG::DoIndexSurr, 15, 10, 0, true},
    {"Surrender15v9", &ZrG::DoIndexSurr, 15, 9, 2, true},
    {"Surrender15vA", &ZrG::DoIndexSurr, 15, 1, 1, true},
};

INSTANTIATE_TEST_SUITE_P(HiLoSixDecks, PublishedIndex, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kel
