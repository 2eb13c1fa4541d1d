#pragma once
// The deck sections of the floating-advantage tables: where sections 2 to 8 of the shoe begin
// (section 1 always begins with the first card). The start cards are kept in the configuration
// at SimParamRecord 3700..3712 (element k of the array at 3698 for section k + 1; element 0 is
// not touched); 0 there means "not set" and shows as one deck per section.
#include <array>

#include "records/simparam.h"

namespace kel::setup {

class FloatingSections {
public:
    static constexpr int kSections = 8;

    // The stored start cards, or the defaults 53, 105, ..., 365 for those not set.
    explicit FloatingSections(const SimParamRecord& P);

    // Start card of section i + 1 (i = 1..7).
    int start(int i) const { return start_[static_cast<size_t>(i)]; }
    static int minimum(int i) { return i + 1; }
    static int maximum(int i) { return 408 + i; }
    static int defaultStart(int i) { return 52 * i + 1; }

    // The start of section i + 1 set to v: a neighbour that no longer lies below (before) or above
    // (after) it is pushed one card away, and the push travels along the chain until the start
    // cards strictly increase again. A value outside the section's range is refused (false).
    bool set(int i, int v);

    // Stores the seven start cards into the record (offsets 3700..3712).
    void save(SimParamRecord& P) const;

private:
    std::array<int, kSections> start_{};
};

} // namespace kel::setup
