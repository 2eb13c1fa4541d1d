#pragma once
// The start window's "Export": asks for the zip file (default send.zip in the data folder) and
// exports the current configuration with its first seat's strategies (export.h).
class QWidget;

namespace kel {

struct ProgramState;

void DoExport(ProgramState& st, QWidget* owner);

} // namespace kel
