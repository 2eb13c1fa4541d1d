#pragma once
// The chart pass of the calculators' chart tools: runs the calculators over a range of one input,
// stores the points in the chart hand-over state and has the chart window shown. The window is
// reached through ChartPassHost, so the pass runs the same over real boxes and in a test.
#include <string>

#include "state/charthandover.h"

namespace kel::calc {

class ChartPassHost {
public:
    virtual ~ChartPassHost() = default;
    virtual std::string Row(int row) = 0;                       // Text1(row)
    virtual void SetRow(int row, const std::string& text) = 0;  // Text1(row)
    virtual void SetCaption(int row, const std::string& text) = 0; // SSPanel2(row)
    // RunCalculator(code) over the rows as the window runs it (messages included); true when it
    // set AnswerReady.
    virtual bool Run(int code) = 0;
    // The same, run as the calculator `tool` runs it (the calculator on view stays as it is).
    virtual bool RunAs(int code, const std::string& tool) = 0;
    virtual void ShowProgress(double value) = 0; // ProgressBar1 shown with that value
    virtual void HideProgress() = 0;
    // Shows the chart window modally; returns when it has closed.
    virtual void ShowChart() = 0;
};

// Runs chart tool `tool` with `currentTool` the calculator chosen last. Returns true when a chart
// was shown. The charts of "Risk" plot the risk the chart names: the chance of losing the
// bankroll before the goal is reached within the hands played (the double-barrier calculator
// with a time constraint), over the range where the chance of reaching the goal runs from 1 to
// 99.5 per cent.
bool RunChartPass(const std::string& tool, const std::string& currentTool, ChartHandOver& h, ChartPassHost& host);

// The sampled charts' setting: varied row, bound code (-1 none) and number of points.
struct ChartSweep {
    const char* tool;
    const char* xName;
    const char* yName;
    int row;
    int boundCode;
    int points;
};
const ChartSweep* FindSweep(const std::string& tool);

} // namespace kel::calc
