#include "ui/rangespinbox.h"

#include <utility>

namespace kel {

namespace {

std::optional<qlonglong> WholeNumber(const QString& text)
{
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qlonglong>(v) : std::nullopt;
}

} // namespace

RangeSpinBox::RangeSpinBox(QWidget* parent) : QSpinBox(parent)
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
    const QValidator::State s = QSpinBox::validate(text, pos);
    // A number past the maximum is still a number the user may mean: let it stand until the
    // typing is finished, then refuse it.
    if (s == QValidator::Invalid && WholeNumber(text))
        return QValidator::Intermediate;
    return s;
}

void RangeSpinBox::fixup(QString& input) const
{
    // Called when finished text is not a value of the range; the box then keeps its value.
    if (auto v = WholeNumber(input); v && (*v < minimum() || *v > maximum()))
        refused_ = v;
    QSpinBox::fixup(input);
}

} // namespace kel
