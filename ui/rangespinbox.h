#pragma once
// Spinners of the windows. BoxSpinBox reads what is typed into it as every box reads a number
// (base/boxnumber.h); RangeSpinBox also refuses a typed number outside its range in so many words,
// for the windows whose boxes hold numbers with a range (the words: SpinRangeText of ui/helpers.h).
#include <QSpinBox>

#include <optional>

namespace kel {

// A spinner of whole numbers whose typed text is read by the user's form of numbers: a decimal
// sign, digit groups ("1.000" is a thousand under a decimal-comma locale grouping with a point),
// and a decimal typed is rounded to the whole number the spinner holds (halves to even), never read
// with its decimal sign dropped ("12,5" is 12, not 125); a finished text that is no number in the
// user's form ("2,6" where the comma groups digits) leaves it at its value. It shows plain digits.
class BoxSpinBox : public QSpinBox {
    Q_OBJECT
public:
    using QSpinBox::QSpinBox;

protected:
    QValidator::State validate(QString& text, int& pos) const override;
    int valueFromText(const QString& text) const override;
    QString textFromValue(int value) const override;
    void fixup(QString& input) const override;
    // The typed whole number of a text (its prefix and suffix aside), rounded; none when the text
    // is no number or past what a 64-bit number holds.
    std::optional<qlonglong> typedNumber(const QString& text) const;

private:
    QString typedBody(const QString& text) const;
};

// A spinner whose typed number is taken only when the typing is finished (Enter, the focus
// leaving, a step with the arrows), so the digits on the way ("1" of "12") never reach the
// window's logic. A whole number outside the range may be typed; when it is finished the box goes
// back to its value and reports the number, so the window can refuse it in so many words instead
// of taking another number.
class RangeSpinBox : public BoxSpinBox {
    Q_OBJECT
public:
    explicit RangeSpinBox(QWidget* parent = nullptr);

signals:
    void outOfRange(qlonglong typed);

protected:
    QValidator::State validate(QString& text, int& pos) const override;
    void fixup(QString& input) const override;

private:
    mutable std::optional<qlonglong> refused_;
};

} // namespace kel
