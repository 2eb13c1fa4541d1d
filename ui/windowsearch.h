#pragma once
// A search among the program's own top-level windows for one whose title contains a text: the
// statistics window asks whether a window of a given kind is open, the set-up window whether an
// engine window is.
#include <string>
#include <string_view>
#include <vector>

namespace kel {

// The first title (in the order given) that is not empty, contains `text` (letter case counts)
// and does not begin with "dozav32"; "X" when there is none.
std::string FindTitleIn(const std::vector<std::string>& titles, std::string_view text);

// The same over the titles of the program's top-level windows, hidden ones included, letting
// pending events run after each window that does not match.
std::string FindWindowTitle(std::string_view text);

// -1 while a window titled with "zodazude" exists, else 0.
int EngineRunning();

// Watches nothing: kept for the set-up window's activation, which calls it.
inline void SimMonitor() {}

} // namespace kel
