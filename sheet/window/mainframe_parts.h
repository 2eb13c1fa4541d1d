#pragma once
// What the files of the spreadsheet window share: the drawing tools, the small dialogs and the
// pieces the dialogs are built of, and the reading of numbers and lines typed into them.
#include <QDialog>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

#include "sheet/window/mainframe.h"
#include "sheet/worksheet.h"

class QComboBox;
class QFormLayout;
class QRadioButton;
class QWidget;

namespace kel::sheetwin {

// The eight drawing tools of the drawing bar.
inline constexpr const char* kDrawTools[] = {"Line", "Rectangle", "Oval", "Arc", "Polygon", "Button", "Checkbox", "Listbox"};

// The hooks the spreadsheet window was given.
const MainFrame::Hooks& FrameHooks();

// The number at the start of a text typed into a box ("150%" gives 150, "abc" 0), read as every
// box reads a number ("10,5" is 10.5 and "1.000" a thousand under a decimal-comma locale).
double LeadingNumber(const QString& text);

// OK and Cancel under a dialog's form.
void AddButtons(QDialog& d, QFormLayout* form);
// A dialog whose OK first checks what was typed: `check` says what is wrong and returns false,
// and the dialog then stays open for a correction, the keyboard in it.
class CheckedDialog : public QDialog {
public:
    using QDialog::QDialog;
    std::function<bool()> check;
    void accept() override;
};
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
// A reference as a name's "refers to" writes it: the sheet's name and the cells with "$" signs
// ("Data!$A$1", "'Session results'!$A$2:$B$9").
QString NameRefText(const std::string& sheetName, const sheet::Range& r);
// What the name box and Go To take: a cell, a range, whole columns ("C:C", "B:D") or whole rows
// ("3:3", "2:5"); nothing for anything else.
std::optional<sheet::Range> ParsePlace(const QString& text);

// A dialog asking for one size in pixels ("dlgLineSize", its box "txtSize"): the size typed, from
// 0 to `most`, or nothing when it was cancelled.
std::optional<int> AskSize(QWidget* owner, const QString& title, const QString& label, int now, int most);

} // namespace kel::sheetwin
