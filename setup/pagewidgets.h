#pragma once
// Small widgets the set-up pages need beyond the stock Qt ones: a spinner that refuses a typed
// number outside its range, a tab row whose tabs can carry a background colour (the Complex
// page marks the sub-tabs whose settings are in force), and a key filter for the boxes that
// take digits only.
#include <QColor>
#include <QObject>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>

#include <functional>
#include <optional>

namespace kel::setup {

// A spinner whose typed number is taken only when the typing is finished (Enter, the focus
// leaving, a step with the arrows), so the digits on the way ("1" of "12") never reach the
// page logic. A whole number outside the range may be typed; when it is finished the box goes
// back to its value and reports the number, so the page can refuse it in so many words instead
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

// A tab row that paints a tab's background in the colour kept in its tab data (a QColor; none
// or an invalid colour leaves the tab as the style draws it).
class ColourTabBar : public QTabBar {
    Q_OBJECT
public:
    using QTabBar::QTabBar;
    void setTabColour(int index, const QColor& colour);
    QColor tabColour(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class ColourTabWidget : public QTabWidget {
    Q_OBJECT
public:
    explicit ColourTabWidget(QWidget* parent = nullptr);
    ColourTabBar* colourTabBar() const { return bar_; }

private:
    ColourTabBar* bar_;
};

// Drops the key presses a text box does not take. `accept` gets the key's character code as a
// key press handler sees it (8 for Backspace); keys without a character (arrows, Delete, Home)
// always pass, as they never reach a key press handler.
class KeyFilter : public QObject {
    Q_OBJECT
public:
    KeyFilter(std::function<bool(int keyAscii)> accept, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool(int)> accept_;
};

} // namespace kel::setup
