#pragma once
// Tables the set-up builds from the configuration and the strategy files (playing cells, index
// columns, betting tables, true-count table, composition-dependent lists) for the round loop.

namespace kel {

struct SetupTables {
};

} // namespace kel
