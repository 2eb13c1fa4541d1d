// The worksheet functions of maths and statistics, and the conditional counts and sums.
#include "sheet/functions.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "base/normaldist.h"

namespace kel::sheet {

namespace {

// Sums and statistics over the numbers of all arguments.
template <class F>
Value OverNumbers(FunctionArgs& a, F f)
{
    std::vector<double> v;
    if (Value e = a.numbers(v); e.kind == Value::Error)
        return e;
    return f(v);
}

double Total(const std::vector<double>& v)
{
    double s = 0;
    for (double x : v)
        s += x;
    return s;
}

// The sum of squared deviations from the mean (two passes, for accuracy).
double SquaredDeviations(const std::vector<double>& v)
{
    const double mean = Total(v) / static_cast<double>(v.size());
    double s = 0;
    for (double x : v)
        s += (x - mean) * (x - mean);
    return s;
}

Value Sum(FunctionArgs& a)
{
    return OverNumbers(a, [](const std::vector<double>& v) { return Value::Num(Total(v)); });
}
Value Average(FunctionArgs& a)
{
    return OverNumbers(a, [](const std::vector<double>& v) {
        return v.empty() ? Value::Err("#DIV/0!") : Value::Num(Total(v) / static_cast<double>(v.size()));
    });
}
Value Min(FunctionArgs& a)
{
    return OverNumbers(a, [](const std::vector<double>& v) {
        return Value::Num(v.empty() ? 0 : *std::min_element(v.begin(), v.end()));
    });
}
Value Max(FunctionArgs& a)
{
    return OverNumbers(a, [](const std::vector<double>& v) {
        return Value::Num(v.empty() ? 0 : *std::max_element(v.begin(), v.end()));
    });
}
Value Median(FunctionArgs& a)
{
    return OverNumbers(a, [](std::vector<double> v) {
        if (v.empty())
            return Value::Err("#NUM!");
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return Value::Num(n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
    });
}
// The variance of a sample (n - 1 in the divisor) or of a whole population (n).
Value Variance(FunctionArgs& a, bool sample, bool root)
{
    return OverNumbers(a, [&](const std::vector<double>& v) {
        const size_t least = sample ? 2 : 1;
        if (v.size() < least)
            return Value::Err("#DIV/0!");
        const double var = SquaredDeviations(v) / static_cast<double>(v.size() - (sample ? 1 : 0));
        return Value::Num(root ? std::sqrt(var) : var);
    });
}
Value Var(FunctionArgs& a) { return Variance(a, true, false); }
Value VarP(FunctionArgs& a) { return Variance(a, false, false); }
Value StDev(FunctionArgs& a) { return Variance(a, true, true); }
Value StDevP(FunctionArgs& a) { return Variance(a, false, true); }

Value Count(FunctionArgs& a)
{
    std::vector<double> v;
    a.numbers(v, true);
    return Value::Num(static_cast<double>(v.size()));
}
Value CountA(FunctionArgs& a)
{
    double n = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const std::span<const Range> areas = a.areas(i);
        if (areas.empty()) {
            ++n;
            continue;
        }
        for (const Range& r : areas)
            a.eachCell(r, [&](int row, int col, const Value&) {
                n += a.blank(r, row, col) ? 0 : 1;
                return true;
            });
    }
    return Value::Num(n);
}
// Empty cells and cells that show an empty text.
Value CountBlank(FunctionArgs& a)
{
    const std::span<const Range> areas = a.areas(0);
    if (areas.empty())
        return a.notRange(0);
    // The cells passed over are empty: counted, not visited.
    double n = 0;
    for (const Range& r : areas) {
        n += double(r.r2 - r.r1 + 1) * double(r.c2 - r.c1 + 1);
        a.eachCell(r, [&](int, int, const Value& v) {
            n -= v.kind == Value::Empty || (v.kind == Value::Text && v.text.empty()) ? 0 : 1;
            return true;
        });
    }
    return Value::Num(n);
}

// One function of one number.
template <class F>
Value OfNumber(FunctionArgs& a, size_t i, F f)
{
    const Value x = a.number(i);
    return x.kind == Value::Error ? x : f(x.number);
}
// One function of two numbers.
template <class F>
Value OfNumbers(FunctionArgs& a, F f)
{
    return Arithmetic(a.value(0), a.value(1), f);
}

Value Abs(FunctionArgs& a) { return OfNumber(a, 0, [](double x) { return Value::Num(std::fabs(x)); }); }
Value Sqrt(FunctionArgs& a)
{
    return OfNumber(a, 0, [](double x) { return x < 0 ? Value::Err("#NUM!") : Value::Num(std::sqrt(x)); });
}
Value Int(FunctionArgs& a) { return OfNumber(a, 0, [](double x) { return Value::Num(std::floor(NearWhole(x))); }); }
Value Exp(FunctionArgs& a) { return OfNumber(a, 0, [](double x) { return Checked(std::exp(x)); }); }
Value Ln(FunctionArgs& a)
{
    return OfNumber(a, 0, [](double x) { return x <= 0 ? Value::Err("#NUM!") : Value::Num(std::log(x)); });
}
Value Log10(FunctionArgs& a)
{
    return OfNumber(a, 0, [](double x) { return x <= 0 ? Value::Err("#NUM!") : Value::Num(std::log10(x)); });
}
Value Pi(FunctionArgs&) { return Value::Num(std::numbers::pi); }
// The remainder takes the sign of the divisor: MOD(-10,3) is 2. A quotient that agrees with a
// whole number to 15 significant digits leaves nothing: MOD(0.3,0.1) is 0.
Value Mod(FunctionArgs& a)
{
    return OfNumbers(a, [](double n, double d) {
        if (d == 0)
            return Value::Err("#DIV/0!");
        n = NearWhole(n);
        const double q = NearWhole(n / d);
        return q == std::floor(q) ? Value::Num(0) : Checked(n - d * std::floor(q));
    });
}
Value PowerOf(FunctionArgs& a) { return OfNumbers(a, Power); }
Value Round(FunctionArgs& a)
{
    return OfNumbers(a, [](double x, double d) { return Value::Num(RoundDigits(x, d, 0)); });
}
Value RoundUp(FunctionArgs& a)
{
    return OfNumbers(a, [](double x, double d) { return Value::Num(RoundDigits(x, d, 1)); });
}
Value RoundDown(FunctionArgs& a)
{
    return OfNumbers(a, [](double x, double d) { return Value::Num(RoundDigits(x, d, -1)); });
}

// Conditional counts and sums

// What COUNTIF, SUMIF and AVERAGEIF and their forms of several criteria give of the places that
// meet their criteria: how many, the total of their numbers, or the mean of those.
enum class Tally { Count, Sum, Average };
struct Tallied {
    Tally t;
    double count = 0, sum = 0, numbers = 0;
    // A place that meets the criteria with `v` at its place of the range summed, or `times`
    // empty places alike.
    void operator()(const Value& v, double times)
    {
        count += times;
        if (v.kind == Value::Number) {
            sum += v.number;
            ++numbers;
        }
    }
    Value result() const
    {
        if (t == Tally::Count)
            return Value::Num(count);
        if (t == Tally::Sum)
            return Value::Num(sum);
        return numbers == 0 ? Value::Err("#DIV/0!") : Value::Num(sum / numbers);
    }
};

// The inputs of a conditional call spelt in full (FunctionArgs::keptResult): the function, the
// workbook's count of days (texts spell dates in it), its ranges and its criteria.
std::string CallKey(FunctionArgs& a, Tally t, bool several, const std::vector<Range>& ranges, const std::vector<Criterion>& criteria)
{
    std::string key;
    auto put = [&](const void* p, size_t n) { key.append(static_cast<const char*>(p), n); };
    const int head[5] = {static_cast<int>(t), several, a.dates1904(), static_cast<int>(ranges.size()), static_cast<int>(criteria.size())};
    put(head, sizeof head);
    for (const Range& r : ranges) {
        const int corners[4] = {r.r1, r.c1, r.r2, r.c2};
        put(&r.sheet, sizeof r.sheet);
        put(corners, sizeof corners);
    }
    for (const Criterion& k : criteria) {
        const int kind[3] = {static_cast<int>(k.op), static_cast<int>(k.v.kind), k.bare};
        const size_t n = k.v.text.size();
        put(kind, sizeof kind);
        put(&k.v.number, sizeof k.v.number);
        put(&n, sizeof n);
        key += k.v.text;
    }
    return key;
}

// EachMatch over one range `r`: the range summed is `sumFrom` (from its top-left cell), else `r`.
Value EachMatchIn(FunctionArgs& a, const Range& r, const std::optional<Range>& sumFrom, const Criterion& k, bool values,
                  Tallied& f)
{
    // The range summed has the shape of the range tested, from its own top-left cell.
    Range sum = r;
    if (sumFrom) {
        const Range& s = *sumFrom;
        sum = Range{s.r1, s.c1, std::min(kMaxRows, s.r1 + r.r2 - r.r1), std::min(kMaxCols, s.c1 + r.c2 - r.c1), s.sheet};
    }
    // A criterion a grouping of the range's cells by value answers (no empty cell meets it): the
    // places meeting it come from there, and only their cells of the range summed are read.
    if (const std::optional<std::vector<long>> met = a.placesMeeting(r, k)) {
        if (!values) {
            f(Value{}, static_cast<double>(met->size()));
            return {};
        }
        a.readsWhole(sum);
        const long width = r.c2 - r.c1 + 1;
        for (const long p : *met) {
            const int sr = sum.r1 + static_cast<int>(p / width), sc = sum.c1 + static_cast<int>(p % width);
            const Value v = sr <= kMaxRows && sc <= kMaxCols ? a.cell(sum, sr, sc) : Value{};
            if (v.kind == Value::Error)
                return v;
            f(v, 1.0);
        }
        return {};
    }
    const bool emptyMeets = Meets(k, Value{});
    // The places (from the top-left cell) that hold something in the range tested, and where an
    // empty cell meets the criterion those of the range summed, in order of rows.
    std::vector<std::pair<int, int>> places;
    a.eachCell(r, [&](int row, int col, const Value&) {
        places.emplace_back(row - r.r1, col - r.c1);
        return true;
    });
    if (values && emptyMeets) {
        a.eachCell(sum, [&](int row, int col, const Value&) {
            places.emplace_back(row - sum.r1, col - sum.c1);
            return true;
        });
        std::sort(places.begin(), places.end());
        places.erase(std::unique(places.begin(), places.end()), places.end());
    }
    a.tested(places.size());
    for (const auto& [i, j] : places) {
        if (!Meets(k, a.cell(r, r.r1 + i, r.c1 + j)))
            continue;
        if (!values) {
            f(Value{}, 1.0);
            continue;
        }
        const int sr = sum.r1 + i, sc = sum.c1 + j;
        const Value v = sr <= kMaxRows && sc <= kMaxCols ? a.cell(sum, sr, sc) : Value{};
        if (v.kind == Value::Error)
            return v;
        f(v, 1.0);
    }
    // The empty cells of the range tested that were passed over, counted; summed, they give nothing.
    const double area = double(r.r2 - r.r1 + 1) * double(r.c2 - r.c1 + 1);
    if (emptyMeets && !values)
        f(Value{}, area - double(places.size()));
    return {};
}

// COUNTIF, SUMIF and AVERAGEIF: the cells of the range of argument 0 (each area of a union) that
// meet the criterion of argument 1, taken with (but for COUNTIF) the cell of argument 2's range
// at the same place (the range itself without one), and the empty cells that meet it alike. Only
// the cells that hold something are visited; the first error met in a cell to be summed is the
// result. A union's cells are taken where they are tested alone; it has no place to match in a
// range summed: with one it is #VALUE! (the rule of EachMatchAll too).
Value EachMatch(FunctionArgs& a, Tally t)
{
    const std::span<const Range> areas = a.areas(0);
    if (areas.empty())
        return a.notRange(0);
    const Value c = a.value(1);
    if (c.kind == Value::Error)
        return c;
    const Criterion k = ReadCriterion(c);
    const bool sumRange = a.size() > 2 && !a.omitted(2);
    if (sumRange && !a.range(2))
        return a.notRange(2);
    if (sumRange && a.isUnion(0))
        return Value::Err("#VALUE!");
    const bool values = t != Tally::Count;
    auto work = [&]() -> Value {
        Tallied f{t};
        for (const Range& r : areas)
            if (Value e = EachMatchIn(a, r, sumRange ? a.range(2) : std::nullopt, k, values, f); e.kind == Value::Error)
                return e;
        return f.result();
    };
    // Over one range with a criterion a grouping answers, a call gives what one of the same
    // inputs gave before it (a total on every row for the value of its row).
    if (areas.size() == 1 && Groupable(k)) {
        std::vector<Range> over{areas.front()};
        if (sumRange)
            over.push_back(*a.range(2));
        return a.keptResult(CallKey(a, t, false, over, {k}), over, work);
    }
    return work();
}

// The sum of the products of the arguments' values at the same places: ranges, and expressions
// over ranges evaluated element by element ("(A1:A9=\"x\")*B1:B9", "--(A1:A9>0)"); all of one
// shape. A value that is no number (a text, a logical value, an empty cell) counts as 0; an error
// passes on.
Value SumProduct(FunctionArgs& a)
{
    auto shape = [&](size_t i) {
        const FunctionArgs::Item& it = a.item(i);
        if (const std::optional<Range>& r = it.range)
            return std::make_pair(r->r2 - r->r1 + 1, r->c2 - r->c1 + 1);
        return it.array.empty() ? std::make_pair(1, 1) : std::make_pair(it.arrayRows, it.arrayCols);
    };
    const auto [rows, cols] = shape(0);
    for (size_t i = 0; i < a.size(); ++i) {
        if (a.omitted(i) || a.isUnion(i))
            return Value::Err("#VALUE!");
        if (shape(i) != std::make_pair(rows, cols))
            return Value::Err("#VALUE!");
    }
    double sum = 0;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) {
            double product = 1;
            for (size_t k = 0; k < a.size(); ++k) {
                const FunctionArgs::Item& it = a.item(k);
                const std::optional<Range>& r = it.range;
                // An array worked out place by place ends at its first error, where the sum ends.
                const size_t at = static_cast<size_t>(i) * static_cast<size_t>(cols) + static_cast<size_t>(j);
                const Value v = r                  ? a.cell(*r, r->r1 + i, r->c1 + j)
                                : it.array.empty() ? it.v
                                : at < it.array.size() ? it.array[at]
                                                       : Value::Err("#N/A");
                if (v.kind == Value::Error)
                    return v;
                product *= v.kind == Value::Number ? v.number : 0;
            }
            sum += product;
        }
    return Value::Num(sum);
}

// Rounding to whole numbers and multiples. A number that agrees with a whole number to 15
// significant digits is taken as that number, as it is shown: INT(SQRT(3)^4) is 9.

Value Trunc(FunctionArgs& a)
{
    const Value x = a.number(0);
    if (x.kind == Value::Error)
        return x;
    const Value digits = a.number(1, 0);
    if (digits.kind == Value::Error)
        return digits;
    return Value::Num(RoundDigits(x.number, digits.number, -1));
}
Value Sign(FunctionArgs& a)
{
    return OfNumber(a, 0, [](double x) { return Value::Num(x > 0 ? 1 : x < 0 ? -1 : 0); });
}
// CEILING rounds up (towards plus infinity, away from zero when both are negative) to a multiple
// of the significance, FLOOR down; a positive number with a negative significance is #NUM!.
Value Multiple(FunctionArgs& a, bool up)
{
    return OfNumbers(a, [up](double x, double s) {
        if (x > 0 && s < 0)
            return Value::Err("#NUM!");
        if (s == 0)
            return up ? Value::Num(0) : Value::Err("#DIV/0!");
        const double q = NearWhole(x / s);
        return Checked((up ? std::ceil(q) : std::floor(q)) * s);
    });
}
Value Ceiling(FunctionArgs& a) { return Multiple(a, true); }
Value Floor(FunctionArgs& a) { return Multiple(a, false); }

Value Product(FunctionArgs& a)
{
    return OverNumbers(a, [](const std::vector<double>& v) {
        if (v.empty())
            return Value::Num(0);
        double p = 1;
        for (double x : v)
            p *= x;
        return Checked(p);
    });
}
Value SumSq(FunctionArgs& a)
{
    return OverNumbers(a, [](const std::vector<double>& v) {
        double s = 0;
        for (double x : v)
            s += x * x;
        return Checked(s);
    });
}

// The numbers of the first argument alone (a range, or one value), in ascending order, and the
// number of the second (the k of LARGE, SMALL, PERCENTILE and QUARTILE).
Value SortedAndK(FunctionArgs& a, std::vector<double>& v, double& k)
{
    if (Value e = a.numbers(v, false, 0, 1); e.kind == Value::Error)
        return e;
    std::sort(v.begin(), v.end());
    const Value n = a.number(1);
    if (n.kind == Value::Error)
        return n;
    k = n.number;
    return {};
}

// The k-th largest (LARGE) or smallest (SMALL) number, k from 1; a k between two whole numbers
// takes the next one up; #NUM! when there is no k-th number.
Value Kth(FunctionArgs& a, bool largest)
{
    std::vector<double> v;
    double k = 0;
    if (Value e = SortedAndK(a, v, k); e.kind == Value::Error)
        return e;
    const double n = std::ceil(NearWhole(k));
    if (n < 1 || n > static_cast<double>(v.size()))
        return Value::Err("#NUM!");
    const size_t i = static_cast<size_t>(n) - 1;
    return Value::Num(largest ? v[v.size() - 1 - i] : v[i]);
}
Value Large(FunctionArgs& a) { return Kth(a, true); }
Value Small(FunctionArgs& a) { return Kth(a, false); }

// The place of a number among the numbers of a range: 1 for the largest (order 0 or left out) or
// for the smallest (any other order); equal numbers share the best place; #N/A when the number
// is not among them.
Value Rank(FunctionArgs& a)
{
    const Value x = a.number(0);
    if (x.kind == Value::Error)
        return x;
    if (a.areas(1).empty())
        return a.notRange(1);
    std::vector<double> v;
    if (Value e = a.numbers(v, false, 1, 2); e.kind == Value::Error)
        return e;
    const Value order = a.number(2, 0);
    if (order.kind == Value::Error)
        return order;
    const bool ascending = order.number != 0;
    bool found = false;
    double before = 0;
    for (double y : v) {
        const int c = CompareNumbers(y, x.number);
        found = found || c == 0;
        before += (ascending ? c < 0 : c > 0) ? 1 : 0;
    }
    return found ? Value::Num(before + 1) : Value::Err("#N/A");
}

// The k-th percentile of sorted numbers, 0 <= k <= 1, between the two nearest by straight lines.
double PercentileOf(const std::vector<double>& v, double k)
{
    const double h = k * static_cast<double>(v.size() - 1);
    const size_t lo = static_cast<size_t>(std::floor(h));
    if (lo + 1 >= v.size())
        return v.back();
    return v[lo] + (h - static_cast<double>(lo)) * (v[lo + 1] - v[lo]);
}
Value Percentile(FunctionArgs& a)
{
    std::vector<double> v;
    double k = 0;
    if (Value e = SortedAndK(a, v, k); e.kind == Value::Error)
        return e;
    if (v.empty() || k < 0 || k > 1)
        return Value::Err("#NUM!");
    return Value::Num(PercentileOf(v, k));
}
// Quartile 0 is the smallest number, 2 the median, 4 the largest.
Value Quartile(FunctionArgs& a)
{
    std::vector<double> v;
    double q = 0;
    if (Value e = SortedAndK(a, v, q); e.kind == Value::Error)
        return e;
    const double n = std::trunc(NearWhole(q));
    if (v.empty() || n < 0 || n > 4)
        return Value::Err("#NUM!");
    return Value::Num(PercentileOf(v, n / 4));
}

// The pairs of numbers at the same places of two ranges (or two values) of as many cells, as
// CORREL, SLOPE and INTERCEPT take them: a place where either cell holds no number is left out;
// an error in either passes on; ranges of different sizes are #N/A.
Value Pairs(FunctionArgs& a, std::vector<double>& ys, std::vector<double>& xs)
{
    struct Side {
        std::optional<Range> r;
        Value v;
        long cells() const { return r ? static_cast<long>(r->r2 - r->r1 + 1) * (r->c2 - r->c1 + 1) : 1; }
    };
    Side s[2];
    for (size_t i = 0; i < 2; ++i) {
        s[i].r = a.range(i);
        if (!s[i].r) {
            s[i].v = a.number(i);
            if (s[i].v.kind == Value::Error)
                return s[i].v;
        }
    }
    if (s[0].cells() != s[1].cells())
        return Value::Err("#N/A");
    auto at = [&](const Side& side, long k) {
        if (!side.r)
            return side.v;
        const long w = side.r->c2 - side.r->c1 + 1;
        return a.cell(*side.r, side.r->r1 + static_cast<int>(k / w), side.r->c1 + static_cast<int>(k % w));
    };
    for (long k = 0; k < s[0].cells(); ++k) {
        const Value y = at(s[0], k), x = at(s[1], k);
        if (y.kind == Value::Error)
            return y;
        if (x.kind == Value::Error)
            return x;
        if (y.kind == Value::Number && x.kind == Value::Number) {
            ys.push_back(y.number);
            xs.push_back(x.number);
        }
    }
    return {};
}

// The sums of a straight-line fit of the pairs: the means, the sums of squared deviations and
// the sum of the products of the deviations.
struct Fit {
    double my = 0, mx = 0, syy = 0, sxx = 0, sxy = 0;
    size_t n = 0;
};
Value FitOf(FunctionArgs& a, Fit& f)
{
    std::vector<double> ys, xs;
    if (Value e = Pairs(a, ys, xs); e.kind == Value::Error)
        return e;
    f.n = ys.size();
    if (f.n == 0)
        return Value::Err("#DIV/0!");
    f.my = Total(ys) / static_cast<double>(f.n);
    f.mx = Total(xs) / static_cast<double>(f.n);
    for (size_t i = 0; i < f.n; ++i) {
        const double dy = ys[i] - f.my, dx = xs[i] - f.mx;
        f.syy += dy * dy;
        f.sxx += dx * dx;
        f.sxy += dx * dy;
    }
    return {};
}
Value Correl(FunctionArgs& a)
{
    Fit f;
    if (Value e = FitOf(a, f); e.kind == Value::Error)
        return e;
    if (f.sxx == 0 || f.syy == 0)
        return Value::Err("#DIV/0!");
    return Value::Num(std::clamp(f.sxy / std::sqrt(f.sxx * f.syy), -1.0, 1.0));
}
Value Slope(FunctionArgs& a)
{
    Fit f;
    if (Value e = FitOf(a, f); e.kind == Value::Error)
        return e;
    return f.sxx == 0 ? Value::Err("#DIV/0!") : Value::Num(f.sxy / f.sxx);
}
Value Intercept(FunctionArgs& a)
{
    Fit f;
    if (Value e = FitOf(a, f); e.kind == Value::Error)
        return e;
    return f.sxx == 0 ? Value::Err("#DIV/0!") : Value::Num(f.my - f.sxy / f.sxx * f.mx);
}

// The normal distribution.

double NormalCdf(double z) { return 0.5 * std::erfc(-z / std::numbers::sqrt2); }
double NormalDensity(double z) { return std::exp(-0.5 * z * z) / std::sqrt(2 * std::numbers::pi); }

// A standard deviation argument: #NUM! unless it is above 0.
Value Spread(FunctionArgs& a, size_t i)
{
    const Value s = a.number(i);
    if (s.kind == Value::Number && s.number <= 0)
        return Value::Err("#NUM!");
    return s;
}
Value NormDist(FunctionArgs& a)
{
    const Value x = a.number(0), m = a.number(1), s = Spread(a, 2), cumulative = a.logical(3);
    for (const Value* v : {&x, &m, &s, &cumulative})
        if (v->kind == Value::Error)
            return *v;
    const double z = (x.number - m.number) / s.number;
    return Checked(cumulative.number != 0 ? NormalCdf(z) : NormalDensity(z) / s.number);
}
Value NormSDist(FunctionArgs& a) { return OfNumber(a, 0, [](double z) { return Value::Num(NormalCdf(z)); }); }
// A probability argument: #NUM! unless it is strictly between 0 and 1.
Value Probability(FunctionArgs& a, size_t i)
{
    const Value p = a.number(i);
    if (p.kind == Value::Number && (p.number <= 0 || p.number >= 1))
        return Value::Err("#NUM!");
    return p;
}
Value NormInv(FunctionArgs& a)
{
    const Value p = Probability(a, 0), m = a.number(1), s = Spread(a, 2);
    for (const Value* v : {&p, &m, &s})
        if (v->kind == Value::Error)
            return *v;
    return Checked(m.number + s.number * NormalQuantile(p.number));
}
Value NormSInv(FunctionArgs& a)
{
    const Value p = Probability(a, 0);
    return p.kind == Value::Error ? p : Value::Num(NormalQuantile(p.number));
}

// COUNTIFS, SUMIFS and AVERAGEIFS: the places where every range from argument `first` on meets
// the criteria that follows it, taken with (when `first` is 1) the cell of argument 0's range at
// the same place, and the places empty in every range alike. The ranges must all have one shape
// and each is one rectangle: a union is #VALUE!, with one range and criteria too. Only the cells
// that hold something are visited.
Value EachMatchAll(FunctionArgs& a, size_t first, Tally t)
{
    if ((a.size() - first) % 2 != 0)
        return Value::Err("#VALUE!");
    std::vector<Range> ranges;
    std::vector<Criterion> criteria;
    for (size_t i = first; i < a.size(); i += 2) {
        if (!a.range(i))
            return a.notRange(i);
        ranges.push_back(*a.range(i));
        const Value c = a.value(i + 1);
        if (c.kind == Value::Error)
            return c;
        criteria.push_back(ReadCriterion(c));
    }
    if (first > 0) {
        if (!a.range(0))
            return a.notRange(0);
        ranges.push_back(*a.range(0));
    }
    const Range& shape = ranges.front();
    for (const Range& r : ranges)
        if (r.r2 - r.r1 != shape.r2 - shape.r1 || r.c2 - r.c1 != shape.c2 - shape.c1)
            return Value::Err("#VALUE!");
    // The first criterion a grouping of its range's cells by value answers: the places meeting
    // it are the only ones the others are tested at.
    const size_t served = static_cast<size_t>(std::find_if(criteria.begin(), criteria.end(), Groupable) - criteria.begin());
    auto work = [&]() -> Value {
        Tallied f{t};
        std::vector<std::pair<int, int>> places; // from the top-left cell, in order of rows
        if (served < criteria.size()) {
            const long width = shape.c2 - shape.c1 + 1;
            const std::optional<std::vector<long>> met = a.placesMeeting(ranges[served], criteria[served]);
            for (const long p : met ? *met : std::vector<long>{})
                places.emplace_back(static_cast<int>(p / width), static_cast<int>(p % width));
            for (size_t k = 0; k < ranges.size(); ++k)
                if (k != served)
                    a.readsWhole(ranges[k]);
        } else {
            for (const Range& r : ranges)
                a.eachCell(r, [&](int row, int col, const Value&) {
                    places.emplace_back(row - r.r1, col - r.c1);
                    return true;
                });
            std::sort(places.begin(), places.end());
            places.erase(std::unique(places.begin(), places.end()), places.end());
        }
        for (const auto& [i, j] : places) {
            bool all = true;
            for (size_t k = 0; k < criteria.size() && all; ++k)
                if (k != served) {
                    a.tested(1);
                    all = Meets(criteria[k], a.cell(ranges[k], ranges[k].r1 + i, ranges[k].c1 + j));
                }
            if (!all)
                continue;
            const Value v = first > 0 ? a.cell(ranges.back(), ranges.back().r1 + i, ranges.back().c1 + j) : Value{};
            if (v.kind == Value::Error)
                return v;
            f(v, 1.0);
        }
        // The places empty in every range, counted; summed, they give nothing. (No empty cell
        // meets a criterion a grouping answers.)
        bool emptyMeets = true;
        for (const Criterion& k : criteria)
            emptyMeets = emptyMeets && Meets(k, Value{});
        const double area = double(shape.r2 - shape.r1 + 1) * double(shape.c2 - shape.c1 + 1);
        if (emptyMeets && first == 0)
            f(Value{}, area - double(places.size()));
        return f.result();
    };
    if (served < criteria.size())
        return a.keptResult(CallKey(a, t, true, ranges, criteria), ranges, work);
    return work();
}

Value Conditional(FunctionArgs& a, Tally t, bool several) { return several ? EachMatchAll(a, t != Tally::Count ? 1 : 0, t) : EachMatch(a, t); }
Value CountIf(FunctionArgs& a) { return Conditional(a, Tally::Count, false); }
Value SumIf(FunctionArgs& a) { return Conditional(a, Tally::Sum, false); }
Value AverageIf(FunctionArgs& a) { return Conditional(a, Tally::Average, false); }
Value CountIfs(FunctionArgs& a) { return Conditional(a, Tally::Count, true); }
Value SumIfs(FunctionArgs& a) { return Conditional(a, Tally::Sum, true); }
Value AverageIfs(FunctionArgs& a) { return Conditional(a, Tally::Average, true); }

// SUBTOTAL: function_num 1 to 11 (AVERAGE, COUNT, COUNTA, MAX, MIN, PRODUCT, STDEV, STDEVP, SUM,
// VAR, VARP) over the cells of the references, leaving out the rows an autofilter hides, and for
// 101 to 111 every hidden row too. Cells holding a SUBTOTAL of their own are left out, so that a
// grand total over rows with subtotals among them counts each figure once. A value given in place
// of a reference counts as the figure it is (SUBTOTAL(9,5) is 5, TRUE counts 1); a text counts
// for COUNTA, and for COUNT when it reads as a number, and is #VALUE! for the others; an error
// value passes on.
Value Subtotal(FunctionArgs& a)
{
    const Value kind = a.number(0);
    if (kind.kind == Value::Error)
        return kind;
    // The code is checked as the figure it is before it is made a whole number (1E300 is no code).
    const double k = std::trunc(kind.number);
    if (!(k >= 1 && k <= 11) && !(k >= 101 && k <= 111))
        return Value::Err("#VALUE!");
    const bool visibleOnly = k > 100;
    const int f = static_cast<int>(visibleOnly ? k - 100 : k);
    std::vector<double> numbers;
    double filled = 0;
    Value error;
    for (size_t i = 1; i < a.size(); ++i) {
        if (a.omitted(i))
            continue;
        const std::span<const Range> areas = a.areas(i);
        if (areas.empty()) {
            const Value v = a.value(i);
            if (v.kind == Value::Error)
                return v;
            filled += 1;
            const Value n = AsNumber(v);
            if (n.kind == Value::Number && (v.kind != Value::Text || f == 2))
                numbers.push_back(n.number);
            else if (f != 2 && f != 3)
                return Value::Err("#VALUE!");
            continue;
        }
        for (const Range& r : areas)
            a.eachCellButSubtotals(r, [&](int row, int, const Value& v) {
                if (a.rowFiltered(r, row) || (visibleOnly && a.rowHidden(r, row)))
                    return true;
                filled += v.kind == Value::Empty ? 0 : 1;
                if (v.kind == Value::Number)
                    numbers.push_back(v.number);
                else if (v.kind == Value::Error && error.kind != Value::Error)
                    error = v;
                return true;
            });
    }
    if (f == 2)
        return Value::Num(static_cast<double>(numbers.size()));
    if (f == 3)
        return Value::Num(filled);
    if (error.kind == Value::Error)
        return error;
    const double n = static_cast<double>(numbers.size());
    switch (f) {
    case 1:
        return numbers.empty() ? Value::Err("#DIV/0!") : Value::Num(Total(numbers) / n);
    case 4:
        return Value::Num(numbers.empty() ? 0 : *std::max_element(numbers.begin(), numbers.end()));
    case 5:
        return Value::Num(numbers.empty() ? 0 : *std::min_element(numbers.begin(), numbers.end()));
    case 6: {
        double p = numbers.empty() ? 0 : 1;
        for (double x : numbers)
            p *= x;
        return Checked(p);
    }
    case 9:
        return Value::Num(Total(numbers));
    default: {
        // 7 and 10 of a sample, 8 and 11 of a whole population; 7 and 8 the root.
        const bool sample = f == 7 || f == 10;
        if (numbers.size() < (sample ? 2u : 1u))
            return Value::Err("#DIV/0!");
        const double var = SquaredDeviations(numbers) / (n - (sample ? 1 : 0));
        return Value::Num(f == 7 || f == 8 ? std::sqrt(var) : var);
    }
    }
}

} // namespace

bool TakesArrays(const SheetFunction& f) { return f.eval == SumProduct; }

bool TotalsArrays(const SheetFunction& f)
{
    for (Value (*e)(FunctionArgs&) : {Sum, Average, Min, Max, Median, Var, VarP, StDev, StDevP, Count, Product, SumSq,
                                      Large, Small, Percentile, Quartile})
        if (f.eval == e)
            return true;
    return false;
}

std::span<const SheetFunction> MathFunctions()
{
    // clang-format off
    static const SheetFunction table[] = {
        {"ABS", 1, 1, Abs, "number", "The number without its sign.", "ABS(-2.5)", "2.5"},
        {"AVERAGE", 1, kMany, Average, "number1, number2, ...", "The mean of the numbers; texts and empty cells of a range are left out; #DIV/0! when there are none.", "AVERAGE(B2:B5)", "9.5"},
        {"AVERAGEIF", 2, 3, AverageIf, "range, criteria, average_range", "The mean of the numbers of average_range (or of range) in the places where range meets the criteria (as in COUNTIF); #DIV/0! when none does.", "AVERAGEIF(B2:B5,\">0\")", "16.25"},
        {"AVERAGEIFS", 3, kMany, AverageIfs, "average_range, range1, criteria1, range2, criteria2, ...", "The mean of the numbers of average_range in the places where every range meets its criteria (as in COUNTIF); the ranges have one shape; #DIV/0! when no place does.", "AVERAGEIFS(C2:C5,A2:A5,\"T*\")", "100"},
        {"CEILING", 2, 2, Ceiling, "number, significance", "The number rounded up to a multiple of significance (away from zero when both are negative); #NUM! for a positive number with a negative significance.", "CEILING(2.3,0.5)", "2.5"},
        {"CORREL", 2, 2, Correl, "range1, range2", "The correlation coefficient of the numbers at the same places of two ranges of as many cells; places without a number on either side are left out; #DIV/0! when either side does not vary.", "CORREL(B2:B5,C2:C5)", "0.977355554850442"},
        {"COUNT", 1, kMany, Count, "value1, value2, ...", "How many numbers there are; texts, logical values, errors and empty cells of a range are not counted.", "COUNT(B2:B5)", "3"},
        {"COUNTA", 1, kMany, CountA, "value1, value2, ...", "How many of the values are not empty.", "COUNTA(B2:B5)", "4"},
        {"COUNTBLANK", 1, 1, CountBlank, "range", "How many cells of the range are empty or show an empty text.", "COUNTBLANK(C2:C5)", "1"},
        {"COUNTIF", 2, 2, CountIf, "range, criteria", "How many cells of the range meet the criteria: a value (an empty cell stands for 0), or a text such as \">0\", \"<>win\", \"=\" (empty) or \"w*\" (* any characters, ? any one).", "COUNTIF(B2:B5,\">0\")", "2"},
        {"COUNTIFS", 2, kMany, CountIfs, "range1, criteria1, range2, criteria2, ...", "How many places meet every criteria in its range (as in COUNTIF); the ranges have one shape, each one rectangle (a union of ranges gives #VALUE!).", "COUNTIFS(B2:B5,\">0\",C2:C5,\">100\")", "1"},
        {"EXP", 1, 1, Exp, "number", "e raised to the power of the number.", "EXP(1)", "2.71828182845905"},
        {"FLOOR", 2, 2, Floor, "number, significance", "The number rounded down to a multiple of significance (towards zero when both are negative); #NUM! for a positive number with a negative significance, #DIV/0! for significance 0.", "FLOOR(2.7,0.5)", "2.5"},
        {"INT", 1, 1, Int, "number", "The number rounded down to a whole number.", "INT(-2.5)", "-3"},
        {"INTERCEPT", 2, 2, Intercept, "known_y, known_x", "Where the straight line fitted to the pairs of numbers crosses x = 0 (the pairs taken as in CORREL).", "INTERCEPT(B2:B5,C2:C5)", "-50.5"},
        {"LARGE", 2, 2, Large, "range, k", "The k-th largest number of the range; #NUM! when there is no k-th.", "LARGE(C2:C5,2)", "100"},
        {"LN", 1, 1, Ln, "number", "The natural logarithm of the number; #NUM! unless it is above 0.", "LN(1)", "0"},
        {"LOG10", 1, 1, Log10, "number", "The logarithm to base 10 of the number; #NUM! unless it is above 0.", "LOG10(1000)", "3"},
        {"MAX", 1, kMany, Max, "number1, number2, ...", "The largest of the numbers (0 when there are none).", "MAX(3,9,-1)", "9"},
        {"MEDIAN", 1, kMany, Median, "number1, number2, ...", "The middle of the numbers in order (the mean of the two middle ones for an even count); #NUM! when there are none.", "MEDIAN(1,2,3,10)", "2.5"},
        {"MIN", 1, kMany, Min, "number1, number2, ...", "The smallest of the numbers (0 when there are none).", "MIN(3,9,-1)", "-1"},
        {"MOD", 2, 2, Mod, "number, divisor", "The remainder of number divided by divisor, with the sign of the divisor; #DIV/0! for divisor 0.", "MOD(-10,3)", "2"},
        {"NORMDIST", 4, 4, NormDist, "x, mean, standard_dev, cumulative", "The normal distribution of that mean and standard deviation at x: the probability of a value up to x when cumulative is TRUE, else the density; #NUM! unless standard_dev is above 0.", "NORMDIST(1,0,1,TRUE)", "0.841344746068543"},
        {"NORMINV", 3, 3, NormInv, "probability, mean, standard_dev", "The x up to which the normal distribution of that mean and standard deviation has that probability; #NUM! unless the probability is between 0 and 1.", "NORMINV(0.975,100,15)", "129.399459768101"},
        {"NORMSDIST", 1, 1, NormSDist, "z", "The probability of a value up to z in the standard normal distribution (mean 0, standard deviation 1).", "NORMSDIST(1.96)", "0.97500210485178"},
        {"NORMSINV", 1, 1, NormSInv, "probability", "The z up to which the standard normal distribution has that probability; #NUM! unless it is between 0 and 1.", "NORMSINV(0.975)", "1.95996398454005"},
        {"PERCENTILE", 2, 2, Percentile, "range, k", "The k-th percentile of the numbers of the range (k from 0 to 1), between the two nearest numbers; #NUM! for k outside 0 to 1 or no numbers.", "PERCENTILE(C2:C5,0.5)", "100"},
        {"PI", 0, 0, Pi, "", "The number pi, 3.14159265358979.", "PI()", "3.14159265358979"},
        {"POWER", 2, 2, PowerOf, "number, power", "The number raised to the power, as number^power.", "POWER(2,10)", "1024"},
        {"PRODUCT", 1, kMany, Product, "number1, number2, ...", "The numbers multiplied together; texts and empty cells of a range are left out (0 when there are no numbers).", "PRODUCT(2,3,4)", "24"},
        {"QUARTILE", 2, 2, Quartile, "range, quart", "A quartile of the numbers of the range: quart 0 the smallest, 1 the first quartile, 2 the median, 3 the third quartile, 4 the largest.", "QUARTILE(C2:C5,1)", "90"},
        {"RANK", 2, 3, Rank, "number, range, order", "The place of the number among the numbers of the range: 1 for the largest, or for the smallest when order is not 0; #N/A when it is not among them.", "RANK(B5,B2:B5)", "1"},
        {"ROUND", 2, 2, Round, "number, digits", "The number rounded to that many decimal places (to tens, hundreds... when digits is negative), halves away from zero.", "ROUND(2.567,2)", "2.57"},
        {"ROUNDDOWN", 2, 2, RoundDown, "number, digits", "The number rounded towards zero to that many decimal places.", "ROUNDDOWN(2.567,1)", "2.5"},
        {"ROUNDUP", 2, 2, RoundUp, "number, digits", "The number rounded away from zero to that many decimal places.", "ROUNDUP(2.512,1)", "2.6"},
        {"SIGN", 1, 1, Sign, "number", "1 for a positive number, -1 for a negative one, 0 for 0.", "SIGN(B3)", "-1"},
        {"SLOPE", 2, 2, Slope, "known_y, known_x", "The slope of the straight line fitted to the pairs of numbers (the pairs taken as in CORREL); #DIV/0! when the x do not vary.", "SLOPE(B2:B5,C2:C5)", "0.6"},
        {"SMALL", 2, 2, Small, "range, k", "The k-th smallest number of the range; #NUM! when there is no k-th.", "SMALL(B2:B5,1)", "-4"},
        {"SQRT", 1, 1, Sqrt, "number", "The square root of the number; #NUM! for a negative number.", "SQRT(16)", "4"},
        {"STDEV", 1, kMany, StDev, "number1, number2, ...", "The standard deviation of the numbers as a sample (n - 1 in the divisor); #DIV/0! for fewer than two.", "STDEV(2,4,6)", "2"},
        {"STDEVP", 1, kMany, StDevP, "number1, number2, ...", "The standard deviation of the numbers as a whole population (n in the divisor).", "STDEVP(2,4,4,4,5,5,7,9)", "2"},
        {"SUBTOTAL", 2, kMany, Subtotal, "function_num, range1, range2, ...", "A total of the ranges' numbers by function_num: 1 AVERAGE, 2 COUNT, 3 COUNTA, 4 MAX, 5 MIN, 6 PRODUCT, 7 STDEV, 8 STDEVP, 9 SUM, 10 VAR, 11 VARP, without the rows an autofilter hides; 101 to 111 the same without any hidden row; cells holding a SUBTOTAL are left out.", "SUBTOTAL(9,C2:C5)", "300"},
        {"SUM", 1, kMany, Sum, "number1, number2, ...", "The total of the numbers; texts and empty cells of a range are left out.", "SUM(1,2,3.5)", "6.5"},
        {"SUMIF", 2, 3, SumIf, "range, criteria, sum_range", "The total of the numbers of sum_range (or of range) in the places where range meets the criteria (as in COUNTIF).", "SUMIF(B2:B5,\">0\",C2:C5)", "220"},
        {"SUMIFS", 3, kMany, SumIfs, "sum_range, range1, criteria1, range2, criteria2, ...", "The total of the numbers of sum_range in the places where every range meets its criteria (as in COUNTIF); the ranges have one shape.", "SUMIFS(C2:C5,B2:B5,\">0\")", "220"},
        {"SUMPRODUCT", 1, kMany, SumProduct, "array1, array2, ...", "The sum of the products of the arrays' values at the same places. An array is a range, or an expression over ranges worked out cell by cell: SUMPRODUCT((A2:A5=\"Tue\")*C2:C5) adds the hands of Tuesdays, SUMPRODUCT(--(B2:B5>0)) counts the wins. The arrays must have one shape; a value without a number (a text, TRUE or FALSE, an empty cell) counts as 0.", "SUMPRODUCT(B2:B5,C2:C5)", "3330"},
        {"SUMSQ", 1, kMany, SumSq, "number1, number2, ...", "The sum of the squares of the numbers.", "SUMSQ(3,4)", "25"},
        {"TRUNC", 1, 2, Trunc, "number, digits", "The number cut to that many decimal places (0 when left out), towards zero.", "TRUNC(-2.567,1)", "-2.5"},
        {"VAR", 1, kMany, Var, "number1, number2, ...", "The variance of the numbers as a sample (n - 1 in the divisor); #DIV/0! for fewer than two.", "VAR(2,4,6)", "4"},
        {"VARP", 1, kMany, VarP, "number1, number2, ...", "The variance of the numbers as a whole population (n in the divisor).", "VARP(2,4,6)", "2.66666666666667"},
    };
    // clang-format on
    return table;
}

} // namespace kel::sheet
