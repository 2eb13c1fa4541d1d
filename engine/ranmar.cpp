#include "engine/ranmar.h"

namespace kel {

void Ranmar::Seed(int32_t ij, int32_t kl)
{
    int32_t i = (ij / 177) % 177 + 2;
    int32_t j = ij % 177 + 2;
    int32_t k = (kl / 169) % 178 + 1;
    int32_t l = kl % 169;
    for (int n = 1; n <= 97; ++n) {
        double s = 0.0;
        double t = 0.5;
        for (int bit = 0; bit < 24; ++bit) {
            int32_t m = ((i * j) % 179 * k) % 179;
            i = j;
            j = k;
            k = m;
            l = (53 * l + 1) % 169;
            if ((l * m) % 64 >= 32)
                s += t;
            t *= 0.5;
        }
        RanmarU[n] = s;
    }
    RanmarI97 = 97;
    RanmarJ97 = 33;
    RanmarC = 362436.0 / 16777216.0;
    RanmarCD = 7654321.0 / 16777216.0;
    RanmarCM = 16777213.0 / 16777216.0;
}

} // namespace kel
