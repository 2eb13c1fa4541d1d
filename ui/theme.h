#pragma once
// Painting a window in the current colour scheme.
#include <QColor>
#include <QString>
#include <cstdint>

class QWidget;

namespace kel {

struct ProgramState;

// Whether a control of this name is one of the dark title and side bars: "WebBar" or a member
// of the "WebBar" array.
bool IsWebBar(const QString& objectName);

// A stored colour value (blue * 65536 + green * 256 + red) as a QColor.
QColor ToQColor(uint32_t bgr);

// Paints `form` and every control on it in the scheme of `st` (ColorBack, ColorAccent,
// ColorDark) and sets TransitionTime from the preferences.
void ApplyTheme(QWidget* form, ProgramState& st);
// The same with the program's state.
void ApplyTheme(QWidget* form);

// A control that ApplyTheme leaves alone, as it does command bars and help buttons.
void KeepOwnColours(QWidget* w);

} // namespace kel
