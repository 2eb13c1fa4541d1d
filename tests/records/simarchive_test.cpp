/*
 * Checks the single image that packs the results, the setup and parameter records and seven seat
 * blocks one after another. BuildSimArchive writes the current layout; the readers get the whole
 * image and find their part according to the layout, which DetectSimArchiveLayout tells from the
 * marker at byte 300,000. The tests imitate the two older layouts by placing markers and single
 * bytes in a blank image. A seat block is 5007 betting bytes followed by the strategy, which is
 * shorter in the older layouts.
 */
#include "records/simarchive.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/lefield.h"

namespace kel {
namespace {

// Source data with a recognisable value in each part. The parameter record and the strategies are
// marked at their last byte, so a block cut short or shifted by one is noticed.
struct Fixture {
    std::unique_ptr<ResultSet> results = std::make_unique<ResultSet>();
    SimSetupRecord setup;
    SimParamRecord param;
    std::unique_ptr<std::array<SimArchiveSeat, 7>> seats = std::make_unique<std::array<SimArchiveSeat, 7>>();

    Fixture()
    {
        results->Result004 = 1e6;
        setup.setConfigName("sixdeck");
        param.raw()[0] = 'P';
        param.raw()[SimParamRecord::kLength - 1] = 'Z';
        for (int s = 0; s < 7; ++s) {
            (*seats)[s].bet.setStratName("bet seat " + std::to_string(s));
            (*seats)[s].bet.setWonTable(200, 21, 77); // beyond the betting block
            (*seats)[s].strategy.setStrategyName("play seat " + std::to_string(s));
            (*seats)[s].strategy.raw()[StrategyRecord::kLength - 1] = static_cast<uint8_t>('0' + s);
        }
    }
    std::vector<uint8_t> build() const { return BuildSimArchive(*results, setup, param, *seats); }
};

TEST(SimArchive, CurrentLayout)
{
    Fixture f;
    std::vector<uint8_t> img = f.build();
    // The parts add up to this: 317123 bytes before the seats plus 7 * 22015 for the seat blocks.
    ASSERT_EQ(img.size(), 471228u);
    EXPECT_EQ(le::I32(&img[300000]), -12345679);
    EXPECT_EQ(le::F32(&img[12]), 1e6f); // rounds, from the results at the front
    // The space between the last result item and the marker must be zero.
    for (size_t i = kResultItemsBytes; i < 300000; ++i)
        ASSERT_EQ(img[i], 0) << i;
    EXPECT_EQ(img[302680], 'P');
    EXPECT_EQ(img[302680 + 14443 - 1], 'Z');
    for (size_t s = 0; s < 7; ++s) {
        // The setup begins at 300004 and takes 2676 bytes, the parameters begin at 302680 and take
        // 14443, which puts seat 0 at 317123. A seat takes 5007 + 17008 = 22015 bytes, so an
        // overlong betting record would damage the strategy behind it.
        const size_t block = 317123 + s * 22015;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&img[block + 12]), 10), "bet seat " + std::to_string(s));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&img[block + 5007]), 11), "play seat " + std::to_string(s));
        EXPECT_EQ(img[block + 5007 + 17007], '0' + s);
    }
    EXPECT_EQ(DetectSimArchiveLayout(img), SimArchiveLayout::Current);

    SimSetupRecord setup;
    SimParamRecord param;
    ASSERT_TRUE(ReadSimArchiveConfig(img, setup, param).ok());
    EXPECT_TRUE(setup == f.setup);
    EXPECT_TRUE(param == f.param);
    StrategyRecord strat;
    ASSERT_TRUE(ReadSimArchiveStrategy(img, 3, strat).ok());
    EXPECT_TRUE(strat == (*f.seats)[3].strategy);
    auto results = std::make_unique<ResultSet>();
    ASSERT_TRUE(ReadSimArchiveResults(img, *results).ok());
    // The value passed through single precision, but 1e6 is exact there and returns unchanged.
    EXPECT_EQ(results->Result004, 1e6);
}

TEST(SimArchive, OlderLayouts)
{
    struct Case {
        int32_t marker;
        SimArchiveLayout layout;
        size_t setupAt, seatStep;
    };
    // Any marker other than the two known ones means the oldest layout, hence both 0 and 12345.
    // The older seat step is 5007 + 14082 = 19089.
    const Case cases[] = {
        {-12345678, SimArchiveLayout::Previous, 300004, 19089},
        {0, SimArchiveLayout::Oldest, 254000, 19089},
        {12345, SimArchiveLayout::Oldest, 254000, 19089},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marker);
        std::vector<uint8_t> img(471228, 0);
        le::PutI32(&img[300000], c.marker);
        img[c.setupAt + 1008] = 'S'; // first character of the configuration name
        // The setup and parameter records keep their lengths in the oldest layout, so its seats
        // start at 254000 + 2676 + 14443 = 271119.
        const size_t seats = c.layout == SimArchiveLayout::Oldest ? 271119 : 317123;
        for (size_t k = 0; k < 7; ++k) {
            img[seats + k * c.seatStep + 5007] = static_cast<uint8_t>('a' + k);
            // Marks the last byte of the shorter strategy, 14081, to catch a read that stops early
            // or uses the wrong seat step.
            img[seats + k * c.seatStep + 5007 + 14081] = static_cast<uint8_t>('A' + k);
        }
        ASSERT_EQ(DetectSimArchiveLayout(img), c.layout);
        SimSetupRecord setup;
        SimParamRecord param;
        ASSERT_TRUE(ReadSimArchiveConfig(img, setup, param).ok());
        EXPECT_EQ(setup.ConfigName(), "S");
        for (size_t k = 0; k < 7; ++k) {
            StrategyRecord strat;
            // A leftover beyond the older strategy's length, which the read has to clear.
            strat.raw()[16000] = 1;
            ASSERT_TRUE(ReadSimArchiveStrategy(img, k, strat).ok());
            EXPECT_EQ(strat.raw()[0], 'a' + k);
            EXPECT_EQ(strat.raw()[14081], 'A' + k);
            EXPECT_EQ(strat.raw()[16000], 0); // beyond the older block: zero
        }
    }
}

// The oldest layout's configuration starts at 254,000, inside the span the current results
// take: its bytes must not turn up in the late result items.
TEST(SimArchive, OldestLayoutResultsStopWhereItsConfigurationStarts)
{
    Fixture f;
    std::vector<uint8_t> img = EncodeResults(*f.results);
    img.resize(471228, 0);
    // The fill stops just before the marker, which stays zero, so the image is still taken for the
    // oldest layout.
    std::fill(img.begin() + 254000, img.begin() + 300000, uint8_t{0x41});
    ASSERT_EQ(DetectSimArchiveLayout(img), SimArchiveLayout::Oldest);
    auto naive = std::make_unique<ResultSet>();
    (void)DecodeResults(img, *naive);

    auto results = std::make_unique<ResultSet>();
    results->Result122 = 5; // a stale value from an earlier read
    ASSERT_TRUE(ReadSimArchiveResults(img, *results).ok());
    EXPECT_EQ(results->Result004, 1e6);
    int lateItems = 0;
    size_t compared = 0;
    // Pairs the two result sets by item number. Each item must be zero in the careful read, except
    // Result004, which holds the real value; the plain read serves to prove that the bytes were
    // there to be picked up.
    naive->forEachItem([&](const ResultItemInfo& info, auto naiveElements) {
        results->forEachItem([&](const ResultItemInfo& other, auto elements) {
            if (other.number != info.number || info.name == std::string("Result004"))
                return;
            for (size_t i = 0; i < elements.size(); ++i) {
                ++compared;
                EXPECT_EQ(elements[i], 0) << info.name << "[" << i << "]";
            }
            for (auto v : naiveElements)
                if (v != 0) {
                    ++lateItems;
                    break;
                }
        });
    });
    EXPECT_GT(compared, 0u);
    EXPECT_GT(lateItems, 0); // reading the whole span would have picked up configuration bytes

    // An oldest-layout image cut short of its results is reported.
    img.resize(200000);
    EXPECT_FALSE(ReadSimArchiveResults(img, *results).ok());
}

TEST(SimArchive, ShortImageIsReported)
{
    Fixture f;
    std::vector<uint8_t> img = f.build();
    // Cuts inside seat 6: its betting block is whole, but only 6000 - 5007 = 993 bytes of its
    // strategy remain.
    img.resize(317123 + 22015 * 6 + 6000);
    StrategyRecord strat;
    EXPECT_TRUE(ReadSimArchiveStrategy(img, 5, strat).ok());
    EXPECT_FALSE(ReadSimArchiveStrategy(img, 6, strat).ok());
    // A short read still delivers the bytes it has, here the first letter of "play seat 6", and
    // zeroes the rest. Byte 17007 held '5' from the read of seat 5 just before.
    EXPECT_EQ(strat.raw()[0], 'p');
    EXPECT_EQ(strat.raw()[17007], 0);
    // Seats are numbered 0 to 6, so 7 is refused.
    EXPECT_FALSE(ReadSimArchiveStrategy(img, 7, strat).ok());

    img.resize(1000);
    SimSetupRecord setup;
    SimParamRecord param;
    EXPECT_FALSE(ReadSimArchiveConfig(img, setup, param).ok());
}

} // namespace
} // namespace kel
