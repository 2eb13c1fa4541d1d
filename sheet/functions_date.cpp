// The worksheet functions of dates and times.
#include "sheet/functions.h"

namespace kel::sheet {

std::span<const SheetFunction> DateFunctions() { return {}; }

} // namespace kel::sheet
