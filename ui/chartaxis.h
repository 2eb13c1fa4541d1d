#pragma once
// The row (category) axis every chart window draws, so its labels can always be read.
#include <QStringList>

class QAbstractAxis;
class QFont;

namespace kel {

// The axis of a chart's rows labelled `labels` in `font`, for a chart `widthPx` pixels wide. The
// labels lie side by side, one per row, where they fit the plot's width (standing labels, when
// `standing`, each take a line's height); otherwise a label stands at every few rows, so no label
// is cut short. Empty labels are left out there. Bars stand on their rows, half a row either side.
QAbstractAxis* ReadableRowAxis(const QStringList& labels, const QFont& font, bool standing, bool bars, int widthPx);

} // namespace kel
