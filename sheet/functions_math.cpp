// The worksheet functions of maths and statistics, and the conditional counts and sums.
#include "sheet/functions.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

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
        const std::optional<Range>& r = a.range(i);
        if (!r) {
            ++n;
            continue;
        }
        for (int row = r->r1; row <= r->r2; ++row)
            for (int col = r->c1; col <= r->c2; ++col)
                n += a.blank(row, col) ? 0 : 1;
    }
    return Value::Num(n);
}
// Empty cells and cells that show an empty text.
Value CountBlank(FunctionArgs& a)
{
    const std::optional<Range>& r = a.range(0);
    if (!r)
        return Value::Err("#VALUE!");
    double n = 0;
    for (int row = r->r1; row <= r->r2; ++row)
        for (int col = r->c1; col <= r->c2; ++col) {
            const Value v = a.cell(row, col);
            n += v.kind == Value::Empty || (v.kind == Value::Text && v.text.empty()) ? 1 : 0;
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
Value Int(FunctionArgs& a) { return OfNumber(a, 0, [](double x) { return Value::Num(std::floor(x)); }); }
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
// The remainder takes the sign of the divisor: MOD(-10,3) is 2.
Value Mod(FunctionArgs& a)
{
    return OfNumbers(a, [](double n, double d) {
        return d == 0 ? Value::Err("#DIV/0!") : Checked(n - d * std::floor(n / d));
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

// The cells of `range` that meet the criterion of argument 1, and for each (when `values`) the
// cell of argument 2's range at the same place (the range itself without one).
template <class F>
Value EachMatch(FunctionArgs& a, bool values, F f)
{
    const std::optional<Range>& r = a.range(0);
    if (!r)
        return Value::Err("#VALUE!");
    const Value c = a.value(1);
    if (c.kind == Value::Error)
        return c;
    const Criterion k = ReadCriterion(c);
    // The range summed has the shape of the range tested, from its own top-left cell.
    int dr = 0, dc = 0;
    if (a.size() > 2 && !a.omitted(2)) {
        const std::optional<Range>& s = a.range(2);
        if (!s)
            return Value::Err("#VALUE!");
        dr = s->r1 - r->r1;
        dc = s->c1 - r->c1;
    }
    for (int row = r->r1; row <= r->r2; ++row)
        for (int col = r->c1; col <= r->c2; ++col) {
            if (!Meets(k, a.cell(row, col)))
                continue;
            if (!values) {
                f(Value{});
                continue;
            }
            const int sr = row + dr, sc = col + dc;
            const Value v = sr <= kMaxRows && sc <= kMaxCols ? a.cell(sr, sc) : Value{};
            if (v.kind == Value::Error)
                return v;
            f(v);
        }
    return {};
}

Value CountIf(FunctionArgs& a)
{
    double n = 0;
    const Value e = EachMatch(a, false, [&](const Value&) { ++n; });
    return e.kind == Value::Error ? e : Value::Num(n);
}
Value SumIf(FunctionArgs& a)
{
    double s = 0;
    const Value e = EachMatch(a, true, [&](const Value& v) {
        if (v.kind == Value::Number)
            s += v.number;
    });
    return e.kind == Value::Error ? e : Value::Num(s);
}
Value AverageIf(FunctionArgs& a)
{
    double s = 0, n = 0;
    const Value e = EachMatch(a, true, [&](const Value& v) {
        if (v.kind == Value::Number) {
            s += v.number;
            ++n;
        }
    });
    if (e.kind == Value::Error)
        return e;
    return n == 0 ? Value::Err("#DIV/0!") : Value::Num(s / n);
}

// The sum of the products of the ranges' cells at the same places; the ranges must have one
// shape, and a cell that holds no number counts as 0.
Value SumProduct(FunctionArgs& a)
{
    const int rows = a.range(0) ? a.range(0)->r2 - a.range(0)->r1 + 1 : 1;
    const int cols = a.range(0) ? a.range(0)->c2 - a.range(0)->c1 + 1 : 1;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a.omitted(i))
            return Value::Err("#VALUE!");
        const std::optional<Range>& r = a.range(i);
        if ((r ? r->r2 - r->r1 + 1 : 1) != rows || (r ? r->c2 - r->c1 + 1 : 1) != cols)
            return Value::Err("#VALUE!");
    }
    double sum = 0;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) {
            double product = 1;
            for (size_t k = 0; k < a.size(); ++k) {
                const std::optional<Range>& r = a.range(k);
                const Value v = r ? a.cell(r->r1 + i, r->c1 + j) : a.item(k).v;
                if (v.kind == Value::Error)
                    return v;
                product *= v.kind == Value::Number ? v.number : 0;
            }
            sum += product;
        }
    return Value::Num(sum);
}

} // namespace

std::span<const SheetFunction> MathFunctions()
{
    // clang-format off
    static const SheetFunction table[] = {
        {"ABS", 1, 1, Abs, "number", "The number without its sign.", "ABS(-2.5)", "2.5"},
        {"AVERAGE", 1, kMany, Average, "number1, number2, ...", "The mean of the numbers; texts and empty cells of a range are left out; #DIV/0! when there are none.", "AVERAGE(B2:B5)", "9.5"},
        {"AVERAGEIF", 2, 3, AverageIf, "range, criteria, average_range", "The mean of the numbers of average_range (or of range) in the places where range meets the criteria (as in COUNTIF); #DIV/0! when none does.", "AVERAGEIF(B2:B5,\">0\")", "16.25"},
        {"COUNT", 1, kMany, Count, "value1, value2, ...", "How many numbers there are; texts, logical values, errors and empty cells of a range are not counted.", "COUNT(B2:B5)", "3"},
        {"COUNTA", 1, kMany, CountA, "value1, value2, ...", "How many of the values are not empty.", "COUNTA(B2:B5)", "4"},
        {"COUNTBLANK", 1, 1, CountBlank, "range", "How many cells of the range are empty or show an empty text.", "COUNTBLANK(C2:C5)", "1"},
        {"COUNTIF", 2, 2, CountIf, "range, criteria", "How many cells of the range meet the criteria: a value, or a text such as \">0\", \"<>win\", \"=\" (empty) or \"w*\" (* any characters, ? any one).", "COUNTIF(B2:B5,\">0\")", "2"},
        {"EXP", 1, 1, Exp, "number", "e raised to the power of the number.", "EXP(1)", "2.71828182845905"},
        {"INT", 1, 1, Int, "number", "The number rounded down to a whole number.", "INT(-2.5)", "-3"},
        {"LN", 1, 1, Ln, "number", "The natural logarithm of the number; #NUM! unless it is above 0.", "LN(1)", "0"},
        {"LOG10", 1, 1, Log10, "number", "The logarithm to base 10 of the number; #NUM! unless it is above 0.", "LOG10(1000)", "3"},
        {"MAX", 1, kMany, Max, "number1, number2, ...", "The largest of the numbers (0 when there are none).", "MAX(3,9,-1)", "9"},
        {"MEDIAN", 1, kMany, Median, "number1, number2, ...", "The middle of the numbers in order (the mean of the two middle ones for an even count); #NUM! when there are none.", "MEDIAN(1,2,3,10)", "2.5"},
        {"MIN", 1, kMany, Min, "number1, number2, ...", "The smallest of the numbers (0 when there are none).", "MIN(3,9,-1)", "-1"},
        {"MOD", 2, 2, Mod, "number, divisor", "The remainder of number divided by divisor, with the sign of the divisor; #DIV/0! for divisor 0.", "MOD(-10,3)", "2"},
        {"PI", 0, 0, Pi, "", "The number pi, 3.14159265358979.", "PI()", "3.14159265358979"},
        {"POWER", 2, 2, PowerOf, "number, power", "The number raised to the power, as number^power.", "POWER(2,10)", "1024"},
        {"ROUND", 2, 2, Round, "number, digits", "The number rounded to that many decimal places (to tens, hundreds... when digits is negative), halves away from zero.", "ROUND(2.567,2)", "2.57"},
        {"ROUNDDOWN", 2, 2, RoundDown, "number, digits", "The number rounded towards zero to that many decimal places.", "ROUNDDOWN(2.567,1)", "2.5"},
        {"ROUNDUP", 2, 2, RoundUp, "number, digits", "The number rounded away from zero to that many decimal places.", "ROUNDUP(2.512,1)", "2.6"},
        {"SQRT", 1, 1, Sqrt, "number", "The square root of the number; #NUM! for a negative number.", "SQRT(16)", "4"},
        {"STDEV", 1, kMany, StDev, "number1, number2, ...", "The standard deviation of the numbers as a sample (n - 1 in the divisor); #DIV/0! for fewer than two.", "STDEV(2,4,6)", "2"},
        {"STDEVP", 1, kMany, StDevP, "number1, number2, ...", "The standard deviation of the numbers as a whole population (n in the divisor).", "STDEVP(2,4,4,4,5,5,7,9)", "2"},
        {"SUM", 1, kMany, Sum, "number1, number2, ...", "The total of the numbers; texts and empty cells of a range are left out.", "SUM(1,2,3.5)", "6.5"},
        {"SUMIF", 2, 3, SumIf, "range, criteria, sum_range", "The total of the numbers of sum_range (or of range) in the places where range meets the criteria (as in COUNTIF).", "SUMIF(B2:B5,\">0\",C2:C5)", "220"},
        {"SUMPRODUCT", 1, kMany, SumProduct, "range1, range2, ...", "The sum of the products of the ranges' cells at the same places; the ranges must have one shape, and a cell without a number counts as 0.", "SUMPRODUCT(B2:B5,C2:C5)", "3330"},
        {"VAR", 1, kMany, Var, "number1, number2, ...", "The variance of the numbers as a sample (n - 1 in the divisor); #DIV/0! for fewer than two.", "VAR(2,4,6)", "4"},
        {"VARP", 1, kMany, VarP, "number1, number2, ...", "The variance of the numbers as a whole population (n in the divisor).", "VARP(2,4,6)", "2.66666666666667"},
    };
    // clang-format on
    return table;
}

} // namespace kel::sheet
