#pragma once
// A spinner that refuses a typed number outside its range in so many words, for the windows whose
// boxes hold numbers with a range (the words: SpinRangeText of ui/helpers.h).
#include <QSpinBox>

#include <optional>

namespace kel {

// A spinner whose typed number is taken only when the typing is finished (Enter, the focus
// leaving, a step with the arrows), so the digits on the way ("1" of "12") never reach the
// window's logic. A whole number outside the range may be typed; when it is finished the box goes
// back to its value and reports the number, so the window can refuse it in so many words instead
// of taking another number.
class RangeSpinBox : public QSpinBox {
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
