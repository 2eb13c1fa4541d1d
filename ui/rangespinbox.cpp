#include "ui/rangespinbox.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/boxnumber.h"
#include "base/vbnum.h"

namespace kel {

namespace {

// Whether a text holds only what a number may hold on the way to being typed: digits, signs,
// decimal signs, an exponent's letter and the separators of digit groups.
bool NumberCharacters(const QString& text)
{
    const FormatLocale& loc = CurrentFormatLocale();
    const QString allowed = QStringLiteral("+-.,eE \u00A0\u202F") + QString::fromStdString(loc.decimalPoint) +
                            QString::fromStdString(loc.groupSeparator);
    for (const QChar c : text)
        if (!c.isDigit() && !allowed.contains(c))
            return false;
    return true;
}

} // namespace

QString BoxSpinBox::typedBody(const QString& text) const
{
    QString body = text;
    if (!prefix().isEmpty() && body.startsWith(prefix()))
        body.remove(0, prefix().size());
    if (!suffix().isEmpty() && body.endsWith(suffix()))
        body.chop(suffix().size());
    return body.trimmed();
}

std::optional<qlonglong> BoxSpinBox::typedNumber(const QString& text) const
{
    const std::optional<double> v = BoxNumber(typedBody(text).toStdString());
    if (!v || !(std::fabs(*v) < 9e18))
        return std::nullopt;
    return static_cast<qlonglong>(RoundHalfEven(*v));
}

QValidator::State BoxSpinBox::validate(QString& text, int&) const
{
    const std::optional<qlonglong> v = typedNumber(text);
    if (!v)
        return NumberCharacters(typedBody(text)) ? QValidator::Intermediate : QValidator::Invalid;
    if (*v >= minimum() && *v <= maximum())
        return QValidator::Acceptable;
    // A number past the range that more typing cannot bring back into it is not taken.
    return (*v > maximum() && *v > 0) || (*v < minimum() && *v < 0) ? QValidator::Invalid : QValidator::Intermediate;
}

int BoxSpinBox::valueFromText(const QString& text) const
{
    const std::optional<qlonglong> v = typedNumber(text);
    return v ? static_cast<int>(std::clamp<qlonglong>(*v, minimum(), maximum())) : value();
}

QString BoxSpinBox::textFromValue(int value) const { return QString::number(value); }

// A finished text that is no number stays as typed, and the spinner goes back to its value: the
// digits left once its signs were dropped ("2,6" as 26) are not what the user typed.
void BoxSpinBox::fixup(QString&) const {}

RangeSpinBox::RangeSpinBox(QWidget* parent) : BoxSpinBox(parent)
{
    setKeyboardTracking(false);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    connect(this, &QAbstractSpinBox::editingFinished, this, [this] {
        if (auto v = std::exchange(refused_, std::nullopt))
            emit outOfRange(*v);
    });
}

QValidator::State RangeSpinBox::validate(QString& text, int& pos) const
{
    const QValidator::State s = BoxSpinBox::validate(text, pos);
    // A number past the maximum is still a number the user may mean: let it stand until the
    // typing is finished, then refuse it.
    if (s == QValidator::Invalid && typedNumber(text))
        return QValidator::Intermediate;
    return s;
}

void RangeSpinBox::fixup(QString& input) const
{
    // Called when finished text is not a value of the range; the box then keeps its value.
    if (auto v = typedNumber(input); v && (*v < minimum() || *v > maximum()))
        refused_ = v;
    BoxSpinBox::fixup(input);
}

} // namespace kel
