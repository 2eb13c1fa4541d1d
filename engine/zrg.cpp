#include "engine/zrg.h"

#include "inputs/shuffle/interpreter.h"

#include <cmath>
#include <limits>

namespace kel {

namespace {
int32_t RoundToLong(float x)
{
    double r = std::nearbyint(static_cast<double>(x));  // halves to even
    if (r >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (r <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}
} // namespace

void ZrG::Init()
{
    aux.Randomize();
    ResetShoeAndSeedRanmar();
}

void ZrG::InitSeeded(uint64_t auxSeed)
{
    aux.Seed(auxSeed);
    ResetShoeAndSeedRanmar();
}

void ZrG::ResetShoeAndSeedRanmar()
{
    for (int p = 1; p <= kShoeSlots; ++p)
        shoe.ShoeCards[p] = 10;
    shoe.Mixed = false;
    int32_t ij = RoundToLong(aux() * 30000.0f);
    int32_t kl = RoundToLong(aux() * 30000.0f);
    ranmar.Seed(ij, kl);
}

int32_t ZrG::PMIt(float ii, float jj)
{
    // The grab size of a hand-shuffle step by the "Shuffle Precision", as the interpreter takes it.
    return GrabSize(ii, jj, sp.i16(6237), ShuffleRandom::Of(aux));
}

int32_t ZrG::CardIt(int16_t j) const
{
    int32_t v = j;
    for (int n = 0; n < 3 && v > 13; ++n)
        v -= 13;
    return v > 10 ? 10 : v;
}

// Kept in the member order; they do nothing in any build.
void ZrG::ZeZurir() {}
void ZrG::oldDoIndex3() {}

bool ZrG::Fail(std::string message)
{
    lastError_ = std::move(message);
    return false;
}

} // namespace kel
