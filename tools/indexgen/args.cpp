/*
 * Reads the arguments in one pass from left to right and stops at the first help option or the
 * first mistake, so whichever comes first decides the result. A repeated -j or --only keeps its
 * last value.
 */
#include "tools/indexgen/args.h"

#include <charconv>
#include <optional>

namespace kel::indexgen {

namespace {

std::optional<int> PositiveNumber(const std::string& s)
{
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops at the first character it cannot use, so "4x" yields 4 and is refused only
    // because end falls short. Empty or overflowing text sets ec.
    if (ec != std::errc() || end != s.data() + s.size() || v < 1)
        return std::nullopt;
    return v;
}

} // namespace

ParsedArgs ParseArgs(const std::vector<std::string>& args)
{
    ParsedArgs out;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-h" || a == "--help") {
            out.help = true;
            return out;
        }
        if (a == "-j" || a == "--only") {
            const std::optional<int> n = i + 1 < args.size() ? PositiveNumber(args[i + 1]) : std::nullopt;
            if (!n) {
                out.error = a + " needs a whole number of 1 or more";
                return out;
            }
            (a == "-j" ? out.args.parallel : out.args.only) = *n;
            // Steps over the value, which would otherwise be taken as the output file.
            ++i;
        } else if (!a.empty() && a[0] == '-') {
            out.error = "unknown option " + a;
            return out;
        } else if (!out.args.output.empty()) {
            out.error = "more than one output file: " + out.args.output.string() + " and " + a;
            return out;
        } else if (a.empty()) {
            out.error = "the output file name is empty";
            return out;
        } else {
            out.args.output = a;
        }
    }
    return out;
}

} // namespace kel::indexgen
