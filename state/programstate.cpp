#include "state/programstate.h"

#include "state/entries.h"

namespace kel {

Status ProgramState::SaveSettings()
{
    // A settings file left in place is stood for by the session's working copy (SettingsFile).
    return kel::SaveSettings(SettingsFile, UserSettings);
}

void ProgramState::CloseAllFiles()
{
    SettingsFile.close();
}

ProgramState& State()
{
    static ProgramState state;
    return state;
}

AppEntries& Entries()
{
    static AppEntries entries;
    return entries;
}

} // namespace kel
