#include "engine/ranmar.h"

#include <algorithm>

namespace kel {

void Ranmar::Seed(int32_t ij, int32_t kl)
{
    int32_t i = (ij / 177) % 177 + 2;
    int32_t j = ij % 177 + 2;
    int32_t k = (kl / 169) % 178 + 1;
    int32_t l = kl % 169;
    // The 97 seed fractions of 24 bits, the first bit worth 1/2; the published table holds the
    // n-th of them at index n and steps down from index 97, so the oldest value is the 97th.
    std::array<int32_t, kLag + 1> u{};
    for (int n = 1; n <= kLag; ++n) {
        int32_t s = 0;
        for (int bit = 0; bit < 24; ++bit) {
            int32_t m = ((i * j) % 179 * k) % 179;
            i = j;
            j = k;
            k = m;
            l = (53 * l + 1) % 169;
            s = 2 * s + ((l * m) % 64 >= 32 ? 1 : 0);
        }
        u[static_cast<std::size_t>(n)] = s;
    }
    for (int age = 0; age < kLag; ++age)
        RanmarU[static_cast<std::size_t>(age)] = u[static_cast<std::size_t>(kLag - age)];
    RanmarC = 362436;
    RanmarCD = 7654321;
    RanmarCM = 16777213;
    nextReady = readyEnd = 0;
}

void Ranmar::MakeBatch()
{
    const int32_t kept = readyEnd - nextReady;
    std::copy(ready.begin() + nextReady, ready.begin() + readyEnd, ready.begin());
    int32_t* x = RanmarU.data();
    // x(n) = x(n - 97) - x(n - 33) mod 1: each value reaches 33 back at least, so the steps run
    // side by side.
    for (int n = 0; n < kBatch; ++n) {
        int32_t v = x[n] - x[n + kLag - 33];
        v += (v >> 31) & kOne;
        x[n + kLag] = v;
    }
    // The carry falls by CD modulo CM at every value. Four values apart it falls by 4 CD, so the
    // carries too are stepped side by side from the first four.
    const int32_t cm = RanmarCM, cd = RanmarCD;
    const auto cd4 = static_cast<int32_t>((4LL * cd) % cm);
    std::array<int32_t, kBatch> carry;
    int32_t c = RanmarC;
    for (int n = 0; n < 4; ++n) {
        c -= cd;
        c += (c >> 31) & cm;
        carry[static_cast<std::size_t>(n)] = c;
    }
    for (int n = 4; n < kBatch; ++n) {
        int32_t v = carry[static_cast<std::size_t>(n - 4)] - cd4;
        v += (v >> 31) & cm;
        carry[static_cast<std::size_t>(n)] = v;
    }
    RanmarC = carry[kBatch - 1];
    int32_t* out = ready.data() + kept;
    for (int n = 0; n < kBatch; ++n) {
        int32_t v = x[n + kLag] - carry[static_cast<std::size_t>(n)];
        v += (v >> 31) & kOne;
        out[n] = v;
    }
    std::copy(x + kBatch, x + kBatch + kLag, x);
    nextReady = 0;
    readyEnd = kept + kBatch;
}

} // namespace kel
