// The shipped counting-by-inference strategy: its values are what the engine itself sees the
// other seats' face-down cards count on average, and a run with it attached and the cards dealt
// face down plays by it.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "base/recordfile.h"
#include "engine/zrg.h"
#include "records/inference.h"
#include "records/simparam.h"
#include "records/simsetup.h"
#include "records/strategyfile.h"
#include "tools/shipgen/shipgen.h"
#include "tests/shippedfolder.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSample = "Simple Sample Configuration";

class ShippedInference : public test::ShippedFolderTest {
protected:
    ShippedInference() : ShippedFolderTest("kelvane_shipped_inference_") {}

    // The sample configuration (High-Low, six decks) at a full table of seven, the player last,
    // the cards dealt face down, the inference statistics on, and `inference` attached (0 none).
    // One call of a million rounds from `seed`.
    std::unique_ptr<ZrG> Run(int16_t inference, uint64_t seed)
    {
        SimParamRecord sp;
        SimSetupRecord ss;
        EXPECT_TRUE(ReadRecord(dir_ / (std::string(kSample) + ".zra"), 1, sp).ok());
        EXPECT_TRUE(ReadRecord(dir_ / (std::string(kSample) + ".cfa"), 1, ss).ok());
        sp.setPlayers(7);
        ss.setPlayers(7);
        sp.setYourSeat(7);
        sp.setFaceDown(1);
        ss.setInferenceData(-1);
        ss.setInferenceStrat(0, inference);
        // The true count is worked out again before insurance, the first and the closing
        // decisions (the TC Calc. page's boxes): what the player infers counts there.
        ss.setCalcBeforeInsurance(0, -1);
        ss.setCalcBeforeFirst(0, -1);
        ss.setCalcBeforeClose(0, -1);
        EXPECT_TRUE(WriteRecord(dir_ / "Inferred.zra", 1, sp).ok());
        EXPECT_TRUE(WriteRecord(dir_ / "Inferred.cfa", 1, ss).ok());
        auto z = std::make_unique<ZrG>();
        z->Path = dir_.string() + "/";
        z->InitSeeded(seed);
        z->CBI = inference != 0 ? -1 : 0;
        EXPECT_TRUE(z->NewSim("Inferred")) << z->LastError();
        z->DoSim();
        return z;
    }
    static double Won(ZrG& z)
    {
        double won = 0;
        for (int i = 0; i <= 80; ++i)
            won += z.zxsttccnttwl(i);
        return won;
    }

};

TEST_F(ShippedInference, FileLoadsAsTheGeneratorMadeIt)
{
    ASSERT_TRUE(CheckInferenceFile(dir_, shipgen::kInferenceStrategy).ok());
    InferenceRecord rec, made;
    ASSERT_TRUE(ReadRecord(dir_ / "USC30100.dat", 1, rec).ok());
    ASSERT_TRUE(shipgen::BuildInferenceStrategy(shipgen::kInferenceStrategy, made).ok());
    EXPECT_TRUE(rec == made);
    EXPECT_EQ(rec.InferenceName(), "High-Low Inference, 6 Decks");
    EXPECT_EQ(rec.InferenceMethod(), 0);
    // A pat hand against a ten holds high cards (minus in High-Low), a hand that had to draw three
    // cards or more against a ten low ones.
    EXPECT_LT(rec.InferenceTableA(10, 0), -5);
    EXPECT_GT(rec.InferenceTableA(10, 5), 5);
    // Columns no hand length selects are not used.
    for (int up = 1; up <= 10; ++up)
        for (int step : {2, 4, 6})
            EXPECT_EQ(rec.InferenceTableA(up, step), 0) << up << "/" << step;
}

// Every cell the engine sees often enough averages, in its own statistics of the seats before the
// player's, what the shipped table says, within the rounding of the table and the spread of the
// sample.
TEST_F(ShippedInference, ValuesAreWhatTheEngineSeesTheHiddenCardsCount)
{
    InferenceRecord rec;
    ASSERT_TRUE(ReadRecord(dir_ / "USC30100.dat", 1, rec).ok());
    // The engine hands back each call's own statistics: three calls added up.
    std::array<double, 70> sum{}, seats{};
    std::array<double, 200> sumB{}, seatsB{};
    const auto z = Run(0, 11);
    for (int call = 0; call < 3; ++call) {
        if (call > 0)
            z->DoSim();
        for (int c = 0; c < 70; ++c) {
            sum[static_cast<size_t>(c)] += z->zxinf(c);
            seats[static_cast<size_t>(c)] += z->zxinfn(c);
        }
        for (int g = 0; g < 200; ++g) {
            sumB[static_cast<size_t>(g)] += z->zxinfb(g);
            seatsB[static_cast<size_t>(g)] += z->zxinfnb(g);
        }
    }
    int checked = 0;
    for (int up = 1; up <= 10; ++up) {
        for (int step : {0, 1, 3, 5}) {
            const size_t cell = static_cast<size_t>(7 * (up - 1) + step);
            const double n = seats[cell];
            if (n < 20000)
                continue;
            // The count of two cards spreads by well under 2 points.
            const double seen = 10.0 * sum[cell] / n;
            const double spread = 4 * 10.0 * 1.5 / std::sqrt(n);
            EXPECT_NEAR(rec.InferenceTableA(up, step), seen, 0.5 + spread + 0.5) << "up " << up << ", step " << step;
            ++checked;
        }
        for (int d = 1; d <= 10; ++d) {
            const size_t cell = static_cast<size_t>(20 * (up - 1) + d - 1);
            const double n = seatsB[cell];
            if (n < 20000)
                continue;
            const double seen = 10.0 * sumB[cell] / n;
            EXPECT_NEAR(rec.InferenceTableB(up, d - 1), seen, 0.5 + 4 * 10.0 * 1.5 / std::sqrt(n) + 0.5)
                << "up " << up << ", drawn " << d;
            ++checked;
        }
    }
    EXPECT_GT(checked, 60);
}

// Attached with the cards dealt face down the strategy changes the player's play; with its tables
// emptied the same run plays exactly as without it.
TEST_F(ShippedInference, AFaceDownRunPlaysByIt)
{
    const auto without = Run(0, 5);
    const auto with = Run(shipgen::kInferenceStrategy, 5);
    EXPECT_EQ(with->CBI, -1);
    EXPECT_NE(Won(*with), Won(*without));

    InferenceRecord blank;
    blank.setInferenceName("Nothing inferred");
    ASSERT_TRUE(WriteRecord(dir_ / "USC30100.dat", 1, blank).ok());
    const auto zero = Run(shipgen::kInferenceStrategy, 5);
    EXPECT_EQ(zero->CBI, -1);
    EXPECT_EQ(Won(*zero), Won(*without));
}

} // namespace
} // namespace kel
