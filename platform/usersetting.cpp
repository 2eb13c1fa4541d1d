/*
 * The three functions each open a short-lived QSettings with the same format, scope and name, so
 * they address one per-user store.
 */
#include "platform/usersetting.h"

#include <QSettings>

namespace kel {

void WriteUserSetting(const QString& name, const QString& value)
{
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Velmora"));
    s.setValue(name, value);
    // Writes the change out before returning, so other programs can read it straight away.
    s.sync();
}

QString ReadUserSetting(const QString& name)
{
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Velmora"));
    return s.value(name).toString();
}

QString UserSettingFile()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Velmora")).fileName();
}

} // namespace kel
