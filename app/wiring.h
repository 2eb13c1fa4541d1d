#pragma once
// Connects the start window's commands to the windows and procedures of the other parts of the
// program that are in it.
namespace kel {

class frmsim;
namespace setup {
class SetupForm;
}

// Fills the program's entries (Entries()) with what the program holds.
void WireEntries();
// Installs the pages other parts build into the start window.
void WireStartWindow(frmsim& w);

// The set-up pages' form of the start window, for the parts that work on the open configuration
// (the start of a run); nullptr until the start window's start-up has built it.
setup::SetupForm* StartWindowSetupForm();

} // namespace kel
