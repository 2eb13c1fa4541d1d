// The standard engine, linked in statically, kept apart from the statistics headers (the engine
// has names of its own that clash with theirs).
#include <memory>

#include "engine/zrg.h"

namespace kel {

IZrG* StandardEngineForTest()
{
    static std::unique_ptr<ZrG> engine;
    engine = std::make_unique<ZrG>();
    return engine.get();
}

} // namespace kel
