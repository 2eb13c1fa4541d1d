#include "state/programstate.h"

#include "state/entries.h"

namespace kel {

Status ProgramState::SaveSettings()
{
    if (SettingsLeftInPlace)
        return Status::Ok();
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
