#include "ui/chartaxis.h"

#include <QBarCategoryAxis>
#include <QCategoryAxis>
#include <QFont>
#include <QFontMetrics>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/format.h"

namespace kel {

namespace {

// Rows labelled with whole numbers at an even spacing (value of row r = first + r * spacing;
// empty labels are left aside): a shuffle point, a count, a depth.
struct NumberedRows {
    bool ok = false;
    long long first = 0, spacing = 0;
};

NumberedRows NumberedRowsOf(const QStringList& labels)
{
    NumberedRows out;
    int known = -1; // the first row with a number
    long long value = 0;
    for (int r = 0; r < labels.size(); ++r) {
        const QString text = labels[r].trimmed();
        if (text.isEmpty())
            continue;
        bool ok = false;
        const long long v = text.toLongLong(&ok);
        if (!ok)
            return {};
        if (known < 0) {
            known = r;
            value = v;
            continue;
        }
        if (out.spacing == 0) {
            const long long rise = v - value;
            const long long rows = r - known;
            if (rise == 0 || rise % rows != 0)
                return {};
            out.spacing = rise / rows;
            out.first = value - known * out.spacing;
        }
        if (v != out.first + r * out.spacing)
            return {};
    }
    out.ok = out.spacing != 0;
    return out;
}

// The smallest of 1, 2, 5, 10, 20, 50 ... that is at least `least`.
long long RoundStride(long long least)
{
    for (long long power = 1;; power *= 10)
        for (long long m : {1, 2, 5})
            if (m * power >= least)
                return m * power;
}

} // namespace

QAbstractAxis* ReadableRowAxis(const QStringList& labels, const QFont& font, bool standing, bool bars, int widthPx)
{
    const QFontMetrics fm(font);
    int longest = 1;
    for (const QString& l : labels)
        longest = std::max(longest, fm.horizontalAdvance(l));
    const int perLabel = standing ? fm.height() + 6 : longest + 16;
    // The plot takes about two thirds of the chart's width (value axes, margins).
    const int room = std::max(widthPx, 480) * 2 / 3;
    const int n = static_cast<int>(labels.size());
    if (n * perLabel <= room) {
        auto* x = new QBarCategoryAxis;
        x->append(labels);
        return x;
    }
    auto* x = new QCategoryAxis;
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    const int step = std::max(1, (n * perLabel + room - 1) / room);
    // Rows numbered at an even spacing are labelled at round numbers: every 5th, 10th, 20th ...
    // value (a count's 0 among them). Other rows are labelled at every step-th row counted from
    // the row "0" where there is one (the middle of a count axis), else from the first row.
    const NumberedRows numbered = NumberedRowsOf(labels);
    std::vector<int> labelled;
    if (numbered.ok) {
        const long long spacing = std::llabs(numbered.spacing);
        const long long every = RoundStride(step) * spacing;
        const long long offset = ((numbered.first % spacing) + spacing) % spacing;
        for (int r = 0; r < n; ++r) {
            const long long v = numbered.first + r * numbered.spacing - offset;
            if (v % every == 0)
                labelled.push_back(r);
        }
    } else {
        int first = 0;
        for (int r = 0; r < n; ++r)
            if (labels[r].trimmed() == QLatin1String("0")) {
                first = r % step;
                break;
            }
        for (int r = first; r < n; r += step)
            labelled.push_back(r);
    }
    QSet<QString> used;
    for (int r : labelled) {
        QString label = labels[r];
        if (label.trimmed().isEmpty())
            continue;
        while (used.contains(label))
            label += ' '; // labels of a category axis must differ
        used.insert(label);
        x->append(label, r);
    }
    if (bars)
        x->setRange(-0.5, std::max(n, 1) - 0.5);
    else
        x->setRange(0, std::max(n - 1, 1));
    return x;
}

namespace {

// Decimals a step of 1, 2 or 5 times 10^k needs: -k when k < 0.
int StepDecimals(double step)
{
    const int k = static_cast<int>(std::floor(std::log10(step) + 1e-9));
    return std::max(0, -k);
}

std::string Zeros(int n) { return std::string(static_cast<size_t>(std::max(n, 0)), '0'); }

} // namespace

std::vector<double> ValueTicks::values() const
{
    std::vector<double> v;
    if (!(step > 0) || !(max >= min))
        return v;
    const long long n = std::llround((max - min) / step);
    for (long long i = 0; i <= n; ++i) {
        double t = min + static_cast<double>(i) * step;
        // Whole steps: no "-0" and no 0.30000000000000004.
        t = std::round(t / step) * step;
        if (std::fabs(t) < step * 1e-9)
            t = 0;
        v.push_back(t);
    }
    return v;
}

ValueTicks NiceValueTicks(double lo, double hi, int maxTicks)
{
    maxTicks = std::max(maxTicks, 2);
    if (!std::isfinite(lo) || !std::isfinite(hi) || lo > hi) {
        lo = 0;
        hi = 1;
    }
    if (lo == hi) {
        const double pad = lo == 0 ? 1 : std::fabs(lo) * 0.1;
        lo -= lo == 0 ? 0 : pad;
        hi += pad;
    }
    const double raw = (hi - lo) / (maxTicks - 1);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    ValueTicks t;
    for (double m : {1.0, 2.0, 5.0, 10.0, 20.0}) {
        t.step = m * power;
        t.min = std::floor(lo / t.step + 1e-9) * t.step;
        t.max = std::ceil(hi / t.step - 1e-9) * t.step;
        if (std::llround((t.max - t.min) / t.step) + 1 <= maxTicks)
            break;
    }
    return t;
}

QStringList ValueTickTexts(const ValueTicks& ticks, const ValueLabelForm& form)
{
    using Kind = ValueLabelForm::Kind;
    const std::vector<double> values = ticks.values();
    const FormatLocale& loc = CurrentFormatLocale();
    const int decimals = std::max(form.kind == Kind::Scientific ? 0 : form.decimals, StepDecimals(ticks.step));
    auto written = [&](double v) {
        std::string number = Format(std::fabs(v), "#,##0" + (decimals > 0 ? "." + Zeros(decimals) : std::string()), loc);
        if (form.kind == Kind::Money) {
            const std::string& tmpl = v < 0 ? loc.currencyNegative : loc.currencyPositive;
            if (const size_t at = tmpl.find("{}"); at != std::string::npos)
                return std::string(tmpl).replace(at, 2, number);
            return (v < 0 ? "-$" : "$") + number;
        }
        if (v < 0 && number.find_first_not_of("0.,") != std::string::npos)
            number = "-" + number;
        if (form.kind == Kind::Percent)
            number += "%";
        return number;
    };
    QStringList out;
    bool fits = decimals <= 4;
    for (double v : values) {
        const std::string text = written(v);
        fits = fits && text.size() <= 11;
        out << QString::fromStdString(text);
    }
    if (fits)
        return out;
    // Scientific: as many mantissa decimals as tell the ticks apart.
    double largest = 0;
    for (double v : values)
        largest = std::max(largest, std::fabs(v));
    const int exponent = largest > 0 ? static_cast<int>(std::floor(std::log10(largest))) : 0;
    const int stepExponent = static_cast<int>(std::floor(std::log10(ticks.step) + 1e-9));
    const int mantissa = std::clamp(exponent - stepExponent, 1, 6);
    out.clear();
    for (double v : values) {
        std::string text = v == 0 ? "0" : Format(v, "0." + Zeros(mantissa) + "E+00", loc);
        if (form.kind == Kind::Money)
            text = (v < 0 ? "-$" : "$") + (v < 0 ? text.substr(1) : text);
        if (form.kind == Kind::Percent)
            text += "%";
        out << QString::fromStdString(text);
    }
    return out;
}

QValueAxis* ReadableValueAxis(double lo, double hi, const ValueLabelForm& form, int lengthPx)
{
    // About one tick every 50 pixels of the plot, 4 to 11 of them.
    return ValueAxisOfTicks(NiceValueTicks(lo, hi, ValueTickLimit(lengthPx)), form);
}

int ValueTickLimit(int lengthPx) { return std::clamp(lengthPx / 50, 4, 11); }

QValueAxis* ValueAxisOfTicks(const ValueTicks& ticks, const ValueLabelForm& form)
{
    const std::vector<double> values = ticks.values();
    const QStringList texts = ValueTickTexts(ticks, form);
    auto* axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setStartValue(ticks.min);
    QSet<QString> used;
    for (size_t i = 0; i < values.size(); ++i) {
        QString label = texts[static_cast<qsizetype>(i)];
        while (used.contains(label))
            label += ' '; // labels of a category axis must differ
        used.insert(label);
        axis->append(label, values[i]);
    }
    axis->setRange(ticks.min, ticks.max);
    return axis;
}

} // namespace kel
