#pragma once
// What the files of the spreadsheet window share: the drawing tools, the small dialogs and the
// pieces the dialogs are built of, and the reading of numbers and lines typed into them.
#include <QList>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <utility>

#include "sheet/window/mainframe.h"
#include "sheet/worksheet.h"

class QComboBox;
class QDialog;
class QFormLayout;
class QRadioButton;
class QWidget;

namespace kel::sheetwin {

// The eight drawing tools of the drawing bar.
inline constexpr const char* kDrawTools[] = {"Line", "Rectangle", "Oval", "Arc", "Polygon", "Button", "Checkbox", "Listbox"};

// The hooks the spreadsheet window was given.
const MainFrame::Hooks& FrameHooks();

// The number at the start of a text ("150%" gives 150, "abc" 0).
double LeadingNumber(const QString& text);

// OK and Cancel under a dialog's form.
void AddButtons(QDialog& d, QFormLayout* form);
// A group of radio buttons, the first checked.
QList<QRadioButton*> AddChoices(QDialog& d, QFormLayout* form, std::initializer_list<std::pair<const char*, const char*>> items);
// The index of the checked one.
int Checked(const QList<QRadioButton*>& buttons);
// A list of colours after "Automatic" (kNoColor), `current` chosen.
QComboBox* ColourBox(QDialog& d, const char* name, int32_t current);

// "1:2" or "3" (rows), "A:B" or "C" (columns): the lines named, or nothing; and the other way.
std::optional<std::pair<int, int>> ParseLines(const QString& text, bool rows);
QString LinesText(const std::optional<std::pair<int, int>>& lines, bool rows);
// "A1:C9".
QString RangeText(const sheet::Range& r);

// A dialog asking for one size in pixels ("dlgLineSize", its box "txtSize"): the size typed, from
// 0 to `most`, or nothing when it was cancelled.
std::optional<int> AskSize(QWidget* owner, const QString& title, const QString& label, int now, int most);

} // namespace kel::sheetwin
