// The standard engine, linked in statically, kept apart from the statistics headers (the engine
// has names of its own that clash with theirs).
#include <memory>

#include "engine/zrg.h"

namespace kel {

IZrG* StandardEngineForTest()
{
    // The run driver seeds the engine from the clock; here each run of the test process takes the
    // next of a fixed sequence of seeds instead, so a test's runs are the same at every try (one
    // run's figures never hang on the moment it started) and two runs of one test still differ.
    SetRandomizeSource([]() -> uint64_t {
        static uint64_t next = 0;
        return 0x6B656C76616E65ull + ++next;
    });
    static std::unique_ptr<ZrG> engine;
    engine = std::make_unique<ZrG>();
    return engine.get();
}

} // namespace kel
