#pragma once
// Short sound effects. A missing file or a machine without an audio device plays nothing and
// reports nothing.
#include <QString>

namespace kel {

// Starts playing a wave file and returns at once.
void PlaySound(const QString& path);

} // namespace kel
