#include "app/wiring.h"

#include "app/entries.h"
#include "app/frmsim.h"

namespace kel {

void WireEntries()
{
    // Each part of the program joins here as its windows land.
}

void WireStartWindow(frmsim& w)
{
    (void)w;
}

} // namespace kel
