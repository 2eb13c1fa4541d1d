#include "platform/sound.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace kel {

void PlaySound(const QString& path)
{
    if (!QCoreApplication::instance() || !QFileInfo(path).isFile())
        return;
    // One effect object for the program: a new sound replaces the one still playing.
    static QSoundEffect* effect = new QSoundEffect(QCoreApplication::instance());
    effect->stop();
    effect->setSource(QUrl::fromLocalFile(path));
    effect->play();
}

} // namespace kel
