// The one entry point of an engine library: a new engine object of this library's build kind.
#include "engine/zrg.h"

extern "C" __attribute__((visibility("default"))) kel::IZrG* CreateZrG()
{
    return new kel::ZrG();
}
