// What the files of the spreadsheet window share.
#include "sheet/window/mainframe_parts.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QIcon>
#include <QPixmap>
#include <QRadioButton>
#include <QSpinBox>
#include <QStringList>
#include <cctype>
#include <string>
#include <vector>

#include "base/boxnumber.h"
#include "sheet/formula.h"
#include "ui/rangespinbox.h"

namespace kel::sheetwin {

// Builds and reads the controls that the window's dialogs share, and converts between typed text
// and numbers, lines and ranges. The builders parent each control to the dialog passed in, so Qt
// deletes it with that dialog. Text that cannot be read gives nothing from the range and line
// parsers, but 0 from LeadingNumber. AddButtons and CheckedDialog work together: OK calls accept,
// whose override runs the dialog's check before closing.
double LeadingNumber(const QString& text)
{
    // The longest beginning of the text that a box reads as a number.
    const std::string t = text.trimmed().toStdString();
    // Counting down from the full length matters: counting up would stop at "1" for "150%" instead
    // of reaching "150".
    for (size_t n = t.size(); n > 0; --n)
        if (const std::optional<double> v = BoxNumber(std::string_view(t).substr(0, n)))
            return *v;
    // Blank text also ends here, so a caller cannot tell it from a typed 0.
    return 0;
}

// OK and Cancel under a dialog's form.
void AddButtons(QDialog& d, QFormLayout* form)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    buttons->setObjectName("buttons");
    form->addRow(buttons);
    // accept is virtual, so this connection reaches CheckedDialog's override even though it names
    // QDialog's.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
}

// A group of radio buttons, the first checked; returns the index of the checked one.
QList<QRadioButton*> AddChoices(QDialog& d, QFormLayout* form, std::initializer_list<std::pair<const char*, const char*>> items)
{
    QList<QRadioButton*> out;
    for (const auto& [name, caption] : items) {
        auto* b = new QRadioButton(caption, &d);
        b->setObjectName(name);
        form->addRow(b);
        out.push_back(b);
    }
    // The list must hold at least one item, since front() on an empty list is undefined. Radio
    // buttons with the same parent exclude each other, so a second group placed directly on the
    // same dialog would share this one's single choice.
    out.front()->setChecked(true);
    return out;
}

// The index follows the order of the items given to AddChoices; with none checked, or an empty
// list, it is 0.
int Checked(const QList<QRadioButton*>& buttons)
{
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isChecked())
            return i;
    return 0;
}

// The colours the colour lists offer, after "Automatic" (no colour of the cell's own).
const std::pair<const char*, int32_t> kColours[] = {
    {"Black", 0x000000}, {"White", 0xFFFFFF},  {"Red", 0xFF0000},    {"Green", 0x008000},  {"Blue", 0x0000FF},
    {"Yellow", 0xFFFF00}, {"Magenta", 0xFF00FF}, {"Cyan", 0x00FFFF},  {"Gray", 0x808080},   {"Silver", 0xC0C0C0},
    {"Maroon", 0x800000}, {"Olive", 0x808000},  {"Navy", 0x000080},   {"Purple", 0x800080}, {"Teal", 0x008080},
    {"Lime", 0x00FF00},
};

// Each entry carries its colour as int item data; the search for the current colour relies on
// that, whatever the caption says.
QComboBox* ColourBox(QDialog& d, const char* name, int32_t current)
{
    auto* box = new QComboBox(&d);
    box->setObjectName(name);
    box->addItem("Automatic", QVariant::fromValue<int>(sheet::kNoColor));
    for (const auto& [caption, rgb] : kColours) {
        QPixmap swatch(12, 12);
        swatch.fill(QColor(QRgb(0xFF000000u | static_cast<uint32_t>(rgb))));
        box->addItem(QIcon(swatch), caption, QVariant::fromValue<int>(rgb));
    }
    const int at = box->findData(QVariant::fromValue<int>(current));
    // A colour outside the list gets its own entry so that the box can show and keep it: 0x00AB12
    // is added as "#00ab12".
    if (at >= 0) {
        box->setCurrentIndex(at);
    } else {
        // A colour read from a file that the list does not name.
        box->addItem(QString("#%1").arg(current, 6, 16, QChar('0')), QVariant::fromValue<int>(current));
        box->setCurrentIndex(box->count() - 1);
    }
    return box;
}

// "1:2" or "3" (rows), "A:B" or "C" (columns): the lines named, or nothing.
std::optional<std::pair<int, int>> ParseLines(const QString& text, bool rows)
{
    // Dropping "$" makes "$A:$B" read as "A:B". The split keeps empty parts, so "1:" yields "1"
    // and "", and the empty part is refused below.
    const QStringList parts = text.trimmed().remove('$').split(':');
    if (parts.isEmpty() || parts.size() > 2)
        return std::nullopt;
    std::vector<int> v;
    for (const QString& p : parts) {
        if (rows) {
            bool ok = false;
            const int r = p.trimmed().toInt(&ok);
            if (!ok || r < 1 || r > sheet::kMaxRows)
                return std::nullopt;
            v.push_back(r);
        } else {
            // A column is read as the cell in its first row: "C" becomes "C1", and only the column
            // of the result is kept.
            const auto ref = sheet::ParseRef(p.trimmed().toStdString() + "1");
            if (!ref || p.trimmed().isEmpty() || p.trimmed().at(0).isDigit())
                return std::nullopt;
            v.push_back(ref->second);
        }
    }
    // A single line gives the same number twice, and a reversed pair is put in order: "3" gives 3
    // and 3, "5:2" gives 2 and 5.
    return std::pair{std::min(v.front(), v.back()), std::max(v.front(), v.back())};
}

// A single line is written in full, as "3:3", which ParseLines reads back as the same pair.
QString LinesText(const std::optional<std::pair<int, int>>& lines, bool rows)
{
    if (!lines)
        return QString();
    auto one = [rows](int v) { return QString::fromStdString(rows ? std::to_string(v) : sheet::ColumnName(v)); };
    return one(lines->first) + ":" + one(lines->second);
}

// Unlike NameRefText, this writes one cell as a pair too: "A1:A1".
QString RangeText(const sheet::Range& r)
{
    return QString::fromStdString(sheet::RefText(r.r1, r.c1) + ":" + sheet::RefText(r.r2, r.c2));
}

QString NameRefText(const std::string& sheetName, const sheet::Range& r)
{
    auto abs = [](int row, int col) { return "$" + sheet::ColumnName(col) + "$" + std::to_string(row); };
    const std::string cells = r.r1 == r.r2 && r.c1 == r.c2 ? abs(r.r1, r.c1) : abs(r.r1, r.c1) + ":" + abs(r.r2, r.c2);
    return QString::fromStdString(sheet::SheetRefName(sheetName) + "!" + cells);
}

std::optional<sheet::Range> ParsePlace(const QString& text)
{
    const std::string t = text.trimmed().toStdString();
    if (const std::optional<sheet::Range> r = sheet::ParseRange(t))
        return r;
    const std::optional<sheet::AreaToken> a = sheet::AreaAt(t, 0);
    // The token must reach the end of the text, so "B:D" passes but trailing characters refuse it.
    // A sheet prefix is refused as well, because the returned range has no place for a sheet.
    if (!a || a->end != t.size() || a->hasSheet || (a->kind != sheet::AreaToken::Cols && a->kind != sheet::AreaToken::Rows))
        return std::nullopt;
    return a->range();
}

void CheckedDialog::accept()
{
    // Without a check this behaves as a plain dialog. Cancel goes through reject, so it never runs
    // the check.
    if (!check || check())
        QDialog::accept();
}


std::optional<int> AskSize(QWidget* owner, const QString& title, const QString& label, int now, int most)
{
    QDialog d(owner);
    d.setObjectName("dlgLineSize");
    d.setWindowTitle(title);
    auto* form = new QFormLayout(&d);
    auto* size = new BoxSpinBox(&d);
    size->setObjectName("txtSize");
    // The range is set before the value because a spin box clamps to the range in force; a larger
    // current size would otherwise be cut to the default maximum.
    size->setRange(0, most);
    size->setValue(now);
    size->setSuffix(" px");
    form->addRow(label, size);
    AddButtons(d, form);
    // Cancelling gives nothing rather than 0, since 0 is a size that can be typed.
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    return size->value();
}

} // namespace kel::sheetwin
