#pragma once
// The Marsaglia-Zaman universal generator (RANMAR): a lagged-Fibonacci sequence of 24-bit
// fractions combined with an arithmetic carry sequence. It supplies the shuffle positions; it is
// seeded once per run and then only advanced, so consecutive calls continue one stream.
#include <array>
#include <cstdint>

namespace kel {

struct Ranmar {
    std::array<double, 98> RanmarU{};  // the lag table, elements 1..97
    int32_t RanmarI97 = 97;
    int32_t RanmarJ97 = 33;
    double RanmarC = 0, RanmarCD = 0, RanmarCM = 0;
    double RanmarUni = 0;              // the last value drawn

    // Seeds from two numbers ij in 0..31328 and kl in 0..30081 (the round loop's seeds lie in
    // 0..30000).
    void Seed(int32_t ij, int32_t kl);

    // The next value in [0, 1).
    double RanmarNext()
    {
        double uni = RanmarU[RanmarI97] - RanmarU[RanmarJ97];
        if (uni < 0.0)
            uni += 1.0;
        RanmarU[RanmarI97] = uni;
        if (--RanmarI97 == 0)
            RanmarI97 = 97;
        if (--RanmarJ97 == 0)
            RanmarJ97 = 97;
        RanmarC -= RanmarCD;
        if (RanmarC < 0.0)
            RanmarC += RanmarCM;
        uni -= RanmarC;
        if (uni < 0.0)
            uni += 1.0;
        RanmarUni = uni;
        return uni;
    }
};

} // namespace kel
