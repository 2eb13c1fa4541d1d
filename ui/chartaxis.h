#pragma once
// The axes every chart window draws, so their labels can always be read: the row (category)
// axis and the value axes with ticks at round numbers written out in full where they fit.
#include <QString>
#include <QStringList>
#include <vector>

class QAbstractAxis;
class QFont;
class QValueAxis;

namespace kel {

// The axis of a chart's rows labelled `labels` in `font`, for a chart `widthPx` pixels wide. The
// labels lie side by side, one per row, where they fit the plot's width (standing labels, when
// `standing`, each take a line's height); otherwise only some rows are labelled, so no label is
// cut short: rows numbered with whole numbers at an even spacing at round values (every 2nd,
// 5th, 10th, 20th ... number, 0 among them), other rows at every few rows, a row labelled "0"
// always among them. Empty labels are left out there. Bars stand on their rows, half a row
// either side.
QAbstractAxis* ReadableRowAxis(const QStringList& labels, const QFont& font, bool standing, bool bars, int widthPx);

// How the numbers of a value axis read.
struct ValueLabelForm {
    enum class Kind { Plain, Percent, Money, Scientific };
    Kind kind = Kind::Plain;
    int decimals = 0; // at least this many decimals where the numbers are written out
};

// Ticks over a range of values: a step of 1, 2 or 5 times a power of ten, the range widened to
// whole steps, at most `maxTicks` ticks (at least 2). An empty range (lo == hi) is widened
// around its value; a range without values (lo > hi) is 0 to 1.
struct ValueTicks {
    double min = 0, max = 1, step = 1;
    std::vector<double> values() const; // min, min + step, ..., max; a tick near 0 is 0
};
ValueTicks NiceValueTicks(double lo, double hi, int maxTicks);

// The texts of the ticks: written out with grouped thousands and as many decimals as the step
// needs ("430,000", "-1,100,000", "0.25", "1.5%", "$2,500") in the program's number locale,
// when the longest text keeps to 11 characters and the step is not too small for that;
// otherwise in scientific form ("4.3E+13"). Percent values are already in per cent.
QStringList ValueTickTexts(const ValueTicks& ticks, const ValueLabelForm& form);

// A value axis over lo..hi (the drawn values) with the ticks and texts above, for a plot about
// `lengthPx` pixels long.
QValueAxis* ReadableValueAxis(double lo, double hi, const ValueLabelForm& form, int lengthPx);
// The most ticks a value axis of a plot about `lengthPx` pixels long takes.
int ValueTickLimit(int lengthPx);
// A value axis with exactly the ticks `ticks` and their texts.
QValueAxis* ValueAxisOfTicks(const ValueTicks& ticks, const ValueLabelForm& form);

} // namespace kel
