#pragma once
// The per-user setting that records where the program's data folder is ("Loc"), so that other
// programs of the same maker can find it.
#include <QString>

namespace kel {

// Writes `value` as the text value `name` of the maker's settings; failures are ignored.
void WriteUserSetting(const QString& name, const QString& value);
// Reads it back; an empty text when it was never written.
QString ReadUserSetting(const QString& name);
// The file these values are kept in (the values stand in its [General] section).
QString UserSettingFile();

} // namespace kel
