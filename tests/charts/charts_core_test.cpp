// The chart specs of the charts window: house look, finishing layout, summary chart, seat choice
// and folding seats.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "charts/builders.h"
#include "charts/chartkeys.h"
#include "charts/seatchoice.h"

namespace kel {
namespace {

// Builds chart specs from hand-filled figures and compares their fields, without opening a window.
// The chart tests write into a ResultSet, let DrawChartSpec pick the builder and finish the
// layout, then read back the ChartSpec; the look tests call DefaultLook directly. The seat tests
// push one ChartSeatChoice through a series of selections, so their expectations depend on the
// steps before. The folding tests pass figures to FoldedResults and check both the returned copy
// and the source. Seats count from 0 in the figures and from 1 in the texts shown; running-count
// index i stands for count 70 - i.
struct Fixture {
    std::unique_ptr<ResultSet> r = std::make_unique<ResultSet>();
    StatsConfig config;
    // The spec shows the figures r holds at the time of the call, so a test fills r first and
    // draws again after changing it.
    ChartSpec Draw(const std::string& key, int seat = 0, LookInputs look = {})
    {
        ChartInputs in{*r, config};
        in.seat = seat;
        return DrawChartSpec(key, in, look);
    }
};

// ---------------------------------------------------------------------------------------------
// House look

TEST(ChartLook, SizesFollowTheWindowWidthAndTheLook)
{
    // The two widths stand on either side of the size step. In the house look 811 pixels raise the
    // axis font from 10 to 12 and the legend from 8 to 10; in the flat look the axis goes from 8
    // to 10 while the legend stays at 8.
    struct Case {
        bool flat;
        int width;
        int axis, legend;
        bool bold;
    } cases[] = {{false, 810, 10, 8, true}, {false, 811, 12, 10, true}, {true, 810, 8, 8, false}, {true, 811, 10, 8, false}};
    for (const Case& c : cases) {
        LookInputs in;
        in.flat = c.flat;
        in.windowWidthPx = c.width;
        const ChartLook k = DefaultLook(in);
        EXPECT_EQ(k.axisFontPt, c.axis) << c.flat << " " << c.width;
        EXPECT_EQ(k.legendFontPt, c.legend) << c.flat << " " << c.width;
        EXPECT_EQ(k.axisBold, c.bold);
    }
}

TEST(ChartLook, FlatLookSwitchesTheBackdropOffAndColoursPlainly)
{
    LookInputs in;
    in.flat = true;
    in.backdrop = true;
    // Starts as true so that the false read back can only have been written by DefaultLook: the
    // flat look overrules the backdrop requested above and reports that through this pointer.
    bool after = true;
    const ChartLook k = DefaultLook(in, &after);
    EXPECT_FALSE(after);
    EXPECT_FALSE(k.backdrop);
    EXPECT_EQ(k.plainBackground, chart_colour::LightYellow);
    // Must be an ASSERT: the next check dereferences wallFill, and an EXPECT would carry on into
    // an empty value.
    ASSERT_TRUE(k.wallFill);
    EXPECT_EQ(*k.wallFill, chart_colour::LightYellow);
    EXPECT_EQ(k.axisText, chart_colour::Black);
    EXPECT_EQ(k.legendText, chart_colour::Blue);
    EXPECT_FALSE(k.walls);
    EXPECT_FALSE(k.valueGridlines);

    in.flat = false;
    in.backdrop = false;
    const ChartLook plain = DefaultLook(in);
    EXPECT_EQ(plain.plainBackground, chart_colour::Silver);
    EXPECT_EQ(plain.legendText, chart_colour::Blue);
    EXPECT_EQ(plain.footnoteText, chart_colour::Blue);
    EXPECT_EQ(plain.axisText, chart_colour::Yellow);

    // With the backdrop on, legend and footnote turn from blue to yellow, since they now stand on
    // a gradient from green to black instead of plain silver.
    in.backdrop = true;
    const ChartLook gradient = DefaultLook(in);
    EXPECT_EQ(gradient.gradientFrom, chart_colour::Green);
    EXPECT_EQ(gradient.gradientTo, chart_colour::Black);
    EXPECT_EQ(gradient.legendText, chart_colour::Yellow);
    EXPECT_EQ(gradient.footnoteText, chart_colour::Yellow);
}

TEST(ChartLook, TitleOnLargeFontsAndWithoutItsPicture)
{
    LookInputs in;
    // A twip is 1/1440 inch, so 12 twips per pixel means 120 dots per inch and 15 means 96. The
    // denser screen takes the smaller title font.
    in.twipsPerPixel = 12;
    EXPECT_EQ(DefaultLook(in).titleFontPt, 10);
    in.twipsPerPixel = 15;
    EXPECT_EQ(DefaultLook(in).titleFontPt, 12);
    // Without the picture the title keeps its font, shadow and fill, nothing more.
    in.twipsPerPixel = 12;
    in.titlePicture = false;
    const ChartLook k = DefaultLook(in);
    // The font is 12 points although the same 12 twips per pixel gave 10 above: the reduction
    // applies only when the title has its picture.
    EXPECT_EQ(k.titleFontPt, 12);
    EXPECT_FALSE(k.titleBold);
    EXPECT_FALSE(k.titleFrame);
    EXPECT_TRUE(k.titleShadow);
    EXPECT_EQ(k.titleFill, chart_colour::Red);
}

TEST(ChartLook, PrintLookIsBlackOnWhite)
{
    Fixture f;
    ChartSpec spec = f.Draw("Summary Chart");
    // Copied before the call, because SetPrintLook changes the spec in place and lengthens its
    // title by four blanks.
    const std::string title = spec.title;
    SetPrintLook(spec);
    EXPECT_FALSE(spec.look.backgroundFill);
    EXPECT_FALSE(spec.look.titlePicture);
    EXPECT_TRUE(spec.look.titleThickFrame);
    EXPECT_EQ(spec.look.titleText, chart_colour::Black);
    EXPECT_EQ(spec.look.axisText, chart_colour::Black);
    EXPECT_EQ(spec.look.legendText, chart_colour::Black);
    EXPECT_EQ(spec.pointLabelText, chart_colour::Black); // the doughnut's shares read on paper
    EXPECT_EQ(spec.title, title + "    ");
}

TEST(ChartFrame, FinishingPlacesTheTitleAndColoursTheText)
{
    Fixture f;
    const ChartSpec summary = f.Draw("Summary Chart");
    // The seven leading blanks come from finishing, as "Bet Size" below gets the same seven. The
    // trailing blank is absent there, so it belongs to the summary chart's own title.
    EXPECT_EQ(summary.title, "       Plus Counts vs. Minus Counts ");
    EXPECT_EQ(summary.titlePlace, TitlePlace::TopLeft);
    EXPECT_EQ(summary.look.titleText, chart_colour::White);

    // A key without a builder keeps the house look: one series, no rows, the key as title.
    const ChartSpec none = f.Draw("Bet Size");
    EXPECT_EQ(none.title, "       Bet Size");
    EXPECT_EQ(none.seriesCount(), 1);
    EXPECT_EQ(none.rows(), 0);

    EXPECT_EQ(ChartSubtitleOf("Win Rate"), "Dealt Hands");
    EXPECT_EQ(ChartSubtitleOf("Summary Chart"), "");

    // Flat look: black legend, blue axis text (the backdrop is off).
    LookInputs flat;
    flat.flat = true;
    const ChartSpec f2 = f.Draw("Summary Chart", 0, flat);
    // DefaultLook alone gives the flat look a blue legend and black axis text. Finishing swaps the
    // two, so these colours have to be checked on a drawn spec.
    EXPECT_EQ(f2.look.legendText, chart_colour::Black);
    EXPECT_EQ(f2.look.axisText, chart_colour::Blue);
}

TEST(ChartKeys, EveryToolHasAKeyAndTheToolTipsAreAsLaidOut)
{
    // Both totals are pinned: adding or removing a tool in either table means changing the number
    // here.
    EXPECT_EQ(ChartKeyTools().size(), 42u);
    EXPECT_EQ(ChartBandTools().size(), 9u);
    // The key and the caption go in and the tip comes out: "&Summary Chart" loses its mnemonic
    // mark, "Print Setup..." its dots, and "MP Hand Depth Advantage" its last word.
    EXPECT_EQ(ChartToolTip("Summary Chart", "&Summary Chart"), "Summary Chart");
    EXPECT_EQ(ChartToolTip("MP Hand Depth", "MP Hand Depth Advantage"), "MP Hand Depth");
    EXPECT_EQ(ChartToolTip("Units Bet Percentages", "Units Bet Percentages"), "Units BetPercentages");
    EXPECT_EQ(ChartToolTip("printsetup", "Print Setup..."), "Print Setup");
}

// ---------------------------------------------------------------------------------------------
// Summary chart

TEST(SummaryChart, WorkedExample)
{
    Fixture f;
    const int s = 2;
    // 40 won, 45 lost, 10 tied, 5 blackjacks, spread over counts +70 .. 0.
    f.r->Result070(0, s) = 30;
    // Index 70 is count 0, the last of the plus half, and index 0 is count +70, the first.
    // Splitting the wins 30 and 10 over both ends makes a sum that misses either one fall short of
    // 40.
    f.r->Result070(70, s) = 10;
    f.r->Result071(35, s) = 45;
    f.r->Result072(70, s) = 10;
    f.r->Result073(10, s) = 5;
    const ChartSpec spec = f.Draw("Summary Chart", s);
    EXPECT_EQ(spec.type, ChartType::Doughnut3D);
    ASSERT_EQ(spec.seriesCount(), 4);
    // The series do not follow the numbering of the arrays: Result070 comes first, then Result073
    // (blackjacks), Result071 and Result072.
    EXPECT_EQ(spec.series[0].label, "Won");
    EXPECT_EQ(spec.series[1].label, "BJ's");
    EXPECT_EQ(spec.series[2].label, "Lost");
    EXPECT_EQ(spec.series[3].label, "Tied");
    // No hands at minus counts: one ring.
    ASSERT_EQ(spec.rows(), 1);
    EXPECT_EQ(spec.rowLabels[0], "Positive Counts");
    // The figures add up to 40 + 5 + 45 + 10 = 100, so each percentage equals the number of hands
    // entered.
    EXPECT_DOUBLE_EQ(spec.value(0, 0), 40);
    EXPECT_DOUBLE_EQ(spec.value(0, 1), 5);
    EXPECT_DOUBLE_EQ(spec.value(0, 2), 45);
    EXPECT_DOUBLE_EQ(spec.value(0, 3), 10);
    EXPECT_EQ(spec.ringSides, 5);
    EXPECT_DOUBLE_EQ(spec.interiorRatio, 0.5);
    EXPECT_EQ(spec.legend, LegendPlace::Hidden);
    ASSERT_TRUE(spec.view);
    EXPECT_EQ(*spec.view, (View3D{46, 30}));
    EXPECT_TRUE(spec.series[0].pointLabels);
    EXPECT_DOUBLE_EQ(spec.series[0].pullOut, 0.1);
    EXPECT_EQ(spec.pointLabelText, chart_colour::Yellow);
    EXPECT_EQ(spec.look.gradientFrom, chart_colour::DarkGreen);
    EXPECT_TRUE(spec.look.ovalGradient);
}

TEST(SummaryChart, CountZeroIsPlusAndMinusOneIsMinus)
{
    Fixture f;
    f.r->Result070(70, 0) = 3; // running count 0
    f.r->Result071(71, 0) = 1; // running count -1
    f.r->Result072(71, 0) = 1;
    const ChartSpec spec = f.Draw("Summary Chart");
    ASSERT_EQ(spec.rows(), 2);
    EXPECT_EQ(spec.rowLabels[1], "Negative Counts");
    // Each ring is a whole of its own: the plus ring is 3 of 3 hands, 100 percent, not 3 of all 5.
    // The minus ring has one loss and one tie, so each takes 1 / 2 = 50 percent.
    EXPECT_DOUBLE_EQ(spec.value(0, 0), 100);
    EXPECT_DOUBLE_EQ(spec.value(1, 0), 0);
    EXPECT_DOUBLE_EQ(spec.value(1, 2), 50);
    EXPECT_DOUBLE_EQ(spec.value(1, 3), 50);
}

TEST(SummaryChart, EmptyHalvesWriteNoRing)
{
    Fixture f;
    // No running-count statistics: the first ring is not written, and the chart keeps one row
    // and says why it is empty.
    ChartSpec spec = f.Draw("Summary Chart");
    ASSERT_EQ(spec.rows(), 1);
    EXPECT_FALSE(spec.hasValue(0, 0));
    EXPECT_EQ(spec.footnote, kNoRunningCountHands);
    // Blackjacks alone make no ring.
    f.r->Result073(5, 0) = 4;
    spec = f.Draw("Summary Chart");
    EXPECT_FALSE(spec.hasValue(0, 1));
    // Plus counts empty, minus counts played: the second ring stands alone, the first is empty.
    f.r->Result070(100, 0) = 2;
    spec = f.Draw("Summary Chart");
    ASSERT_EQ(spec.rows(), 2);
    // The minus ring keeps row 1 even when it is the only one, so a row number always means the
    // same half. The four blackjacks are still at index 5 and still do not fill row 0.
    EXPECT_EQ(spec.rowLabels[0], "");
    EXPECT_DOUBLE_EQ(spec.value(1, 0), 100);
    EXPECT_EQ(spec.footnote, ""); // a ring to draw: no note
}

TEST(SummaryChart, FlatLookSeesTheRingsFromAboveWithBlueLabels)
{
    Fixture f;
    f.r->Result070(0, 0) = 1;
    LookInputs flat;
    flat.flat = true;
    // The backdrop is requested too, yet the labels turn blue instead of the house look's yellow:
    // the flat look decides.
    flat.backdrop = true;
    const ChartSpec spec = f.Draw("Summary Chart", 0, flat);
    ASSERT_TRUE(spec.view);
    EXPECT_EQ(*spec.view, (View3D{90, 90}));
    EXPECT_EQ(spec.pointLabelText, chart_colour::Blue);
}

TEST(SummaryChart, LargeCountsKeepTheirPrecision)
{
    Fixture f;
    // Sums far beyond the 32-bit range and the seven digits of single precision.
    for (int i = 0; i <= 70; ++i) {
        // Single precision steps by 64 near 1e9 and would lose the added 1. Doubles hold the sum
        // 71,000,000,071 exactly, which moves the share from 33.33333333 to about 33.33333336
        // percent.
        f.r->Result070(i, 0) = 1e9 + 1;
        f.r->Result072(i, 0) = 1e9;
        f.r->Result073(i, 0) = 1e9;
    }
    const ChartSpec spec = f.Draw("Summary Chart");
    const double total = 71 * (1e9 + 1) + 71 * 1e9 + 71 * 1e9;
    EXPECT_DOUBLE_EQ(spec.value(0, 0), 71 * (1e9 + 1) / total * 100);
    EXPECT_DOUBLE_EQ(spec.value(0, 1) + spec.value(0, 0) + spec.value(0, 2) + spec.value(0, 3), 100);
}

TEST(SummaryChart, SeatOutsideTheRowsDrawsNothing)
{
    Fixture f;
    // One seat before the first, the first one past the seven seats 0 to 6, and one further on.
    for (int seat : {-1, 7, 8}) {
        ChartInputs in{*f.r, f.config};
        in.seat = seat;
        ChartSpec spec;
        spec.setSeries(1);
        // The builder is called directly because Draw does not hand on its return value; false
        // must come with a spec that still has no rows.
        EXPECT_FALSE(BuildStatsChart("Summary Chart", in, spec)) << seat;
        EXPECT_EQ(spec.rows(), 0);
    }
}

// ---------------------------------------------------------------------------------------------
// Seat choice

StatsConfig Seats(int n, std::array<int, kSeats> hands = {1, 1, 1, 1, 1, 1, 1})
{
    StatsConfig c;
    c.simType = 1;
    c.seatCount = n;
    // The list keeps seven entries whatever n is: Seats(3) still holds seven ones, so the number
    // of seats in the run has to be taken from seatCount.
    c.handsPerSeat = hands;
    return c;
}

TEST(ChartSeatChoice, LoadListsEverySeatAndChartsTheStatisticsSeat)
{
    ChartSeatChoice c;
    // The first argument is a number of seats, the second a seat counted from 0: seat 2 is shown
    // as "3".
    c.Load(3, 2);
    EXPECT_EQ(c.ChartSeat, 2);
    EXPECT_EQ(c.seatText(), "3");
    EXPECT_EQ(c.listItems(), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(c.playerCount, 3);
    EXPECT_EQ(c.view(), SeatView::PerSeat);
}

TEST(ChartSeatChoice, AllSeatsThenOneSeat)
{
    const StatsConfig cfg = Seats(3);
    ChartSeatChoice c;
    c.Load(3, 2);
    EXPECT_TRUE(c.Select(kChartAllSeats, cfg));
    EXPECT_EQ(c.view(), SeatView::AllSeats);
    // Row 0 is where FoldedResults puts the sum over all seats, so choosing all of them has to
    // move the charted seat there from 2.
    EXPECT_EQ(c.ChartSeat, 0);
    EXPECT_EQ(c.seatText(), "All");
    EXPECT_EQ(c.listItems(), (std::vector<std::string>{"1", "2", "3"}));
    // All again changes nothing.
    EXPECT_FALSE(c.Select(kChartAllSeats, cfg));
    // The text counts from 1, so "2" charts seat 1; PrevChartSeat keeps the 0 that was charted
    // before.
    EXPECT_TRUE(c.SelectText("2", cfg));
    EXPECT_EQ(c.view(), SeatView::PerSeat);
    EXPECT_EQ(c.ChartSeat, 1);
    EXPECT_EQ(c.PrevChartSeat, 0);
    // Texts that name no seat of the run are refused.
    EXPECT_FALSE(c.SelectText("4", cfg));
    EXPECT_FALSE(c.SelectText("x", cfg));
    EXPECT_EQ(c.ChartSeat, 1);
}

TEST(ChartSeatChoice, OneSeatAllSeats)
{
    const StatsConfig cfg = Seats(1);
    ChartSeatChoice c;
    c.Load(1, 0);
    // "All" is accepted even when the run has a single seat; the list still shows just that seat.
    EXPECT_TRUE(c.SelectText("All", cfg));
    EXPECT_EQ(c.ChartSeat, 0);
    EXPECT_EQ(c.listItems(), (std::vector<std::string>{"1"}));
}

TEST(ChartSeatChoice, MultiHandPlayersOnAndOff)
{
    const StatsConfig cfg = Seats(4, {2, 0, 1, 1, 1, 1, 1});
    ChartSeatChoice c;
    c.Load(4, 0);
    EXPECT_TRUE(c.Select(kChartMultiHand, cfg));
    EXPECT_TRUE(c.multiHandOn());
    EXPECT_EQ(c.view(), SeatView::MultiHand);
    // The rows are players (the first plays two hands, all in his row): every one is listed.
    EXPECT_EQ(c.listItems(), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(c.playerCount, 4);
    // A single seat keeps the players summed.
    EXPECT_TRUE(c.Select(2, cfg));
    EXPECT_EQ(c.view(), SeatView::MultiHand);
    // Choosing this entry again switches it off, whereas a repeated choice of all seats is refused
    // with false. The charted seat 2 survives the switch.
    EXPECT_TRUE(c.Select(kChartMultiHand, cfg));
    EXPECT_FALSE(c.multiHandOn());
    EXPECT_EQ(c.listItems(), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(c.ChartSeat, 2);

    // Switched on while all seats were on: seat 1, all seats off.
    c.Select(kChartAllSeats, cfg);
    EXPECT_TRUE(c.Select(kChartMultiHand, cfg));
    EXPECT_FALSE(c.allOn());
    EXPECT_EQ(c.ChartSeat, 0);
    EXPECT_EQ(c.view(), SeatView::MultiHand);
}

TEST(FoldSeats, AllSeatsSumOrKeepTheExtremesOnACopy)
{
    auto r = std::make_unique<ResultSet>();
    const StatsConfig cfg = Seats(3);
    for (int s = 0; s < 3; ++s) {
        r->Result011(s) = 10.0 * (s + 1);
        r->Result024(s) = 100.0 * (s + 1);
        // The largest value sits in seat 1, and the lowest of the next figure in seat 2, so a fold
        // that merely kept row 0 would give 5 and -1 instead of 50 and -70.
        r->Result014(s) = s == 1 ? 50 : 5;
        r->Result015(s) = s == 2 ? -70 : -1;
        r->Result025(s) = s + 3;
        // Three billion is already beyond a signed 32-bit number, and the folded nine billion is
        // beyond an unsigned one, so the sum must be made in 64 bits.
        r->Result040(s) = 3'000'000'000LL;
        for (int b = 0; b < 10; ++b)
            r->Result047(b, s) = b + s;
        r->Result070(3, s) = 2;
        r->Result060(5, s) = 1;
    }
    r->Result011(5) = 999; // a seat beyond the run stays out
    const auto folded = FoldedResults(*r, SeatView::AllSeats, cfg);
    EXPECT_DOUBLE_EQ(folded->Result011(0), 60);
    EXPECT_DOUBLE_EQ(folded->Result024(0), 600);
    EXPECT_DOUBLE_EQ(folded->Result014(0), 50);
    EXPECT_DOUBLE_EQ(folded->Result015(0), -70);
    // Result025 keeps the highest of 3, 4 and 5; adding them would give 12.
    EXPECT_EQ(folded->Result025(0), 5);
    EXPECT_EQ(folded->Result040(0), 9'000'000'000LL);
    // The seats hold b, b + 1 and b + 2, which add up to 3b + 3: for b = 4 that is 4 + 5 + 6 = 15.
    for (int b = 0; b < 10; ++b)
        EXPECT_DOUBLE_EQ(folded->Result047(b, 0), 3 * b + 3) << b;
    EXPECT_DOUBLE_EQ(folded->Result070(3, 0), 6);
    EXPECT_DOUBLE_EQ(folded->Result060(5, 0), 3);
    // Other rows keep their own figures, and the run's results are untouched.
    EXPECT_DOUBLE_EQ(folded->Result011(1), 20);
    EXPECT_DOUBLE_EQ(folded->Result011(2), 30);
    // The fold wrote 60 and 6 into row 0 of its copy; the source must keep 10 and 2, so that
    // another view can be folded from the same run afterwards.
    EXPECT_DOUBLE_EQ(r->Result011(0), 10);
    EXPECT_DOUBLE_EQ(r->Result070(3, 0), 2);
}

TEST(FoldSeats, MultiHandPlayersKeepTheirOwnRows)
{
    // The rows are players, each holding all of his hands: the player after a two-hand player
    // is never folded into him.
    auto r = std::make_unique<ResultSet>();
    const StatsConfig cfg = Seats(4, {2, 0, 1, 1, 1, 1, 1});
    for (int s = 0; s < 4; ++s) {
        r->Result006(s) = s + 1;
        r->Result077(40, s) = 10 * (s + 1);
    }
    const auto folded = FoldedResults(*r, SeatView::MultiHand, cfg);
    for (int s = 0; s < 4; ++s) {
        // Taking the first player's two hands for two rows would add the second player to him and
        // give 1 + 2 = 3 in row 0.
        EXPECT_DOUBLE_EQ(folded->Result006(s), s + 1) << s;
        EXPECT_DOUBLE_EQ(folded->Result077(40, s), 10 * (s + 1)) << s;
    }
    // One hand each: nothing folds.
    const auto single = FoldedResults(*r, SeatView::MultiHand, Seats(4));
    EXPECT_DOUBLE_EQ(single->Result006(0), 1);
}

} // namespace
} // namespace kel
