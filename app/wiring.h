#pragma once
// Connects the start window's commands to the windows and procedures of the other parts of the
// program that are in it.
namespace kel {

class frmsim;

// Fills the program's entries (Entries()) with what the program holds.
void WireEntries();
// Installs the pages other parts build into the start window.
void WireStartWindow(frmsim& w);

} // namespace kel
