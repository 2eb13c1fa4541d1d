#pragma once
// Small widgets the set-up pages need beyond the stock Qt ones: a tab row whose tabs can carry a
// background colour (the Complex page marks the sub-tabs whose settings are in force), and a key
// filter for the boxes that take digits only. The spinners are ui/rangespinbox.h's.
#include <QColor>
#include <QObject>
#include <QTabBar>
#include <QTabWidget>

#include <functional>

namespace kel::setup {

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
