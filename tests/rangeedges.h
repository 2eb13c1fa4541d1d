#pragma once
// A table of the ranges a check applies, each probed at both edges: the value at each edge passes
// and the value one past it is refused, by a message that names the setting and the value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kel::test {

// One range of a record `Rec`: the setting as a refusal names it ("<what> is <value>"), how a
// value is put where the check reads it, and the edges.
template <typename Rec>
struct Edges {
    const char* what;
    void (*set)(Rec&, long long);
    long long lo, hi;
    bool belowLo = true, aboveHi = true; // false where the stored type itself ends at the edge
    bool tenths = false;                 // the refusal shows the value in units with one decimal
};

inline std::string EdgeValueShown(long long v, bool tenths)
{
    if (!tenths)
        return std::to_string(v);
    const long long whole = v < 0 ? -v : v;
    return (v < 0 ? "-" : "") + std::to_string(whole / 10) + "." + std::to_string(whole % 10);
}

// Runs `refusal(range.set, value)` (the check with the value in place: "" when it passes) at both
// edges of every range and one past each.
template <typename Rec, typename Refusal>
void ExpectEdges(const std::vector<Edges<Rec>>& ranges, Refusal refusal)
{
    for (const Edges<Rec>& r : ranges) {
        struct Probe {
            long long v;
            bool passes;
        };
        std::vector<Probe> probes = {{r.lo, true}, {r.hi, true}};
        if (r.belowLo)
            probes.push_back({r.lo - 1, false});
        if (r.aboveHi)
            probes.push_back({r.hi + 1, false});
        for (const Probe& p : probes) {
            SCOPED_TRACE(std::string(r.what) + " = " + std::to_string(p.v));
            const std::string no = refusal(r.set, p.v);
            if (p.passes)
                EXPECT_EQ(no, "");
            else
                EXPECT_NE(no.find(std::string(r.what) + " is " + EdgeValueShown(p.v, r.tenths)), std::string::npos)
                    << no;
        }
    }
}

} // namespace kel::test
