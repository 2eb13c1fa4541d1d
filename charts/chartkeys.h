#pragma once
// The chart keys of the charts window: every chart tool by band, with its caption and whether
// it belongs to the dealt-hand family (its title is centred).
#include <string>
#include <vector>

namespace kel {

struct ChartKeyTool {
    const char* band;    // pop-up band ("Dealt", "Percent", ...) or "GBar" for the summary
    const char* name;    // the chart key
    const char* caption; // what the user reads
    bool hidden = false; // laid out, never shown
};

// The drop-down tools of the tool bar in order: name, caption, band they open.
struct ChartBandTool {
    const char* name;
    const char* caption;
    const char* band;
};

const std::vector<ChartBandTool>& ChartBandTools();
// The chart tools in band order, "Summary Chart" first.
const std::vector<ChartKeyTool>& ChartKeyTools();
// The tool's tooltip: its caption without "&", or its name where the caption would mislead.
std::string ChartToolTip(const std::string& name, const std::string& caption);

// "Dealt Hands" for the eight dealt-hand keys, else empty.
std::string ChartSubtitleOf(const std::string& key);
bool IsDealtHandKey(const std::string& key);

} // namespace kel
