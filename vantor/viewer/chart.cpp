#include "vantor/viewer/chart.h"

#include <algorithm>
#include <optional>

#include "base/boxnumber.h"
#include "base/text1252.h"
#include "base/vbnum.h"

namespace kel {

namespace {

void Busy(const VantorChartHost& host, bool on)
{
    if (host.busy)
        host.busy(on);
}

} // namespace

void ChooseVantorChart(ChartHandOver& h, int16_t kind, const std::string& caption, const std::array<int, 3>& picked,
                       const std::vector<int32_t>& archives)
{
    h.ChartKind = kind;
    h.ChartKindCaption = caption;
    std::array<int16_t*, 3> sims{&h.ChartSim1, &h.ChartSim2, &h.ChartSim3};
    bool earlier = true;
    for (size_t k = 0; k < 3; ++k) {
        const int at = picked[k];
        earlier = earlier && at >= 0 && at < static_cast<int>(archives.size());
        *sims[k] = earlier ? static_cast<int16_t>(std::clamp<int32_t>(archives[static_cast<size_t>(at)], INT16_MIN,
                                                                      INT16_MAX))
                           : int16_t{-1};
    }
}

float VantorChartValue(std::string text)
{
    if (!text.empty() && text.back() == '%')
        text.pop_back();
    // The summary grid writes its money figures after a "$" of its own, whatever the locale's
    // currency ("$6.89", "$-0.40"): the sign goes before the number is read.
    if (!text.empty() && text.front() == '$')
        text.erase(0, 1);
    if (text.empty())
        return 0;
    const std::optional<double> v = BoxNumber(text);
    return v ? static_cast<float>(*v) : 0.0f;
}

std::string VantorChartTitle(const VantorViewer& v, const std::string& caption)
{
    const VantorViewState& s = v.calc();
    const std::string decks = kVantorDeckChoices[static_cast<size_t>(std::clamp(s.deckChoice, 0, 4))];
    const std::string rules = kVantorRuleChoices[static_cast<size_t>(std::clamp(s.ruleChoice, 0, 8))];
    return decks + " Deck " + rules + " Spread 1-" + std::to_string(v.MaxSpread) + " " + caption;
}

double SweepVantorChartSeries(VantorViewer& v, ChartHandOver& h, int series)
{
    VantorSpin& box = v.XP(vantorxp::ShufflePoint);
    const double remembered = box.value;
    const int lo = static_cast<int>(box.min), hi = static_cast<int>(box.max);
    int j = 0;
    for (int p = lo; p <= hi && j < ChartHandOver::kPoints; ++p, ++j) {
        // The box is set as a user would set it, without its own recalculation; then one
        // recalculation for the point.
        v.calc().calcOn = false;
        v.SetXP(vantorxp::ShufflePoint, p);
        v.calc().calcOn = true;
        v.docalc();
        h.ChartData2[static_cast<size_t>(j)] = static_cast<float>(box.value);
        h.Data(j, series) = v.game() ? VantorChartValue(v.calc().gb.text(2, h.ChartKind)) : 0.0f;
    }
    return remembered;
}

int RunVantorChartCommand(VantorViewer& v, ChartHandOver& h, const VantorChartHost& host)
{
    int shown = 0;
    for (;;) {
        host.choose(h);
        if (h.ChartKind == 0) {
            Busy(host, false);
            return shown;
        }
        Busy(host, true);
        h.ComputedChartMode = -1;
        h.ChartTitle = VantorChartTitle(v, h.ChartKindCaption);
        h.ChartXName = kVantorChartXName;
        h.ChartYName = h.ChartKindCaption;

        // The user's shuffle point is the one the first sweep found; the viewer returns to it.
        const double userPoint = SweepVantorChartSeries(v, h, 0);
        const std::array<int16_t, 3> sims{h.ChartSim1, h.ChartSim2, h.ChartSim3};
        for (int k = 1; k <= 3; ++k) {
            const int16_t n = sims[static_cast<size_t>(k - 1)];
            if (n == -1)
                continue;
            if (k == 1)
                h.ChartSeriesLabel[0] = Trim(v.run().title);
            VantorViewerOpening other;
            const Status opened = host.open ? host.open(n, other) : Status::Error("Compression error: ");
            if (!opened) {
                if (host.say)
                    host.say(opened.message());
                Busy(host, false);
                h.ComputedChartMode = 0;
                v.SetXP(vantorxp::ShufflePoint, userPoint);
                v.docalc();
                return shown;
            }
            // The viewed run waits in memory and comes back after the compared run's sweep.
            const VantorResultsFile viewedFile = *v.runFile();
            const VantorViewerRun viewedRun = v.run();
            const VantorViewerRun otherRun = other.run;
            v.ShowRun(std::move(other.file), otherRun);
            h.ChartSeriesLabel[static_cast<size_t>(k)] = Trim(otherRun.title);
            SweepVantorChartSeries(v, h, k);
            v.ShowRun(viewedFile, viewedRun);
        }

        Busy(host, false);
        if (host.showChart)
            host.showChart();
        ++shown;
        h.ComputedChartMode = 0;
        v.SetXP(vantorxp::ShufflePoint, userPoint);
        v.docalc();
    }
}

} // namespace kel
