#pragma once
// The formatter's regional settings taken from a Qt locale (the system's at start-up).
#include <QLocale>

#include "base/format.h"

namespace kel {

FormatLocale FormatLocaleFromQt(const QLocale& locale);

} // namespace kel
