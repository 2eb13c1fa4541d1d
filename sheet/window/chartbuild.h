#pragma once
// One chart as the chart window draws it: the chart data and the look made into a Qt chart. The
// chart window and the chart objects on a worksheet both draw with it.
#include <QFont>

#include "sheet/chartmodel.h"

class QChart;

namespace kel {

// A new chart (the caller owns it) of `data` in `look`; `base` is the font the chart's texts
// start from, `widthPx` and `heightPx` the size it is drawn at (the row labels are spaced to fit
// the width, the value ticks to the height; a height of 0 takes two thirds of the width).
QChart* BuildChart(const sheet::ChartData& data, const sheet::ChartLook& look, const QFont& base, int widthPx,
                   int heightPx = 0);

} // namespace kel
