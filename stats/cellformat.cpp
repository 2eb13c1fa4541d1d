#include "stats/cellformat.h"

#include <cmath>
#include <cstdlib>

namespace kel {

namespace {

// Dealt-hands tables have twelve columns and go scientific earlier.
bool isDealtHandsType(int t) { return t >= 6 && t <= 11; }

struct Rule {
    double limit;
    const char* pattern;
};

enum class Kind { Sng, Dbl, Lng };

Rule ruleFor(Kind kind, const StatsFormatContext& ctx)
{
    bool wide = ctx.windowWidthTwips >= kWideStatsWindowTwips &&
                (kind == Kind::Lng || ctx.tableType != 0);
    bool dealt = isDealtHandsType(ctx.tableType);
    if (wide) {
        if (dealt)
            return {kind == Kind::Dbl ? 9999999.0 : 999999.0, "0.000e-0"};
        return {999999999.0, "0.0000e-0"};
    }
    if (dealt)
        return {99999.0, "0.00e-0"};
    return {9999999.0, "0.0000e-0"};
}

std::string byRule(double v, Kind kind, const StatsFormatContext& ctx, bool single)
{
    Rule rule = ruleFor(kind, ctx);
    const char* pattern = (v >= -rule.limit && v <= rule.limit) ? "###,###,###" : rule.pattern;
    return single ? FormatSingle(static_cast<float>(v), pattern, ctx.loc())
                  : Format(v, pattern, ctx.loc());
}

} // namespace

std::string FmtSng(float v, const StatsFormatContext& ctx) { return byRule(v, Kind::Sng, ctx, true); }
std::string FmtDbl(double v, const StatsFormatContext& ctx) { return byRule(v, Kind::Dbl, ctx, false); }
std::string FmtLng(int32_t v, const StatsFormatContext& ctx) { return byRule(v, Kind::Lng, ctx, false); }

std::string FmtPct(double v, const char* pattern, const StatsFormatContext& ctx)
{
    if (v == 0 || !std::isfinite(v))
        return {};
    return Format(v, v > 99 ? "#####0" : pattern, ctx.loc()) + "%";
}

std::string CountLabel(int16_t n)
{
    static const std::string half = "\u00bd";
    if (n % 2 == 0)
        return std::to_string(n / 2);
    if (n == -1)
        return "-" + half;
    if (n == 1)
        return "+" + half;
    return std::to_string(n / 2) + half; // division truncates toward zero
}

std::optional<int16_t> CellIndex(int cols, int row, int col)
{
    long long index = static_cast<long long>(cols) * row + col;
    if (index < INT16_MIN || index > INT16_MAX)
        return std::nullopt;
    return static_cast<int16_t>(index);
}

} // namespace kel
