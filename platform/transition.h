#pragma once
// Page transitions: the page switch itself always happens at once; with a duration the picture of
// the page left behind then slides or fades away over the new one.
#include <QObject>
#include <QPointer>

class QLabel;
class QStackedWidget;
class QWidget;

namespace kel {

enum class Wipe {
    Fade,       // the first transition
    ToRight,    // moving to a page further left: the old page slides out to the right
    ToLeft,     // moving to a page further right: the old page slides out to the left
};

class PageTransition : public QObject {
    Q_OBJECT
public:
    explicit PageTransition(QStackedWidget* stack);
    // Makes `page` the current page of the stack and animates the change over `durationMs`
    // (0: no animation).
    void run(QWidget* page, int durationMs, Wipe wipe);
    // True while an animation is running.
    bool running() const { return !overlay_.isNull(); }

signals:
    // The page has been switched.
    void switched();

private:
    QStackedWidget* stack_;
    QPointer<QLabel> overlay_;
};

} // namespace kel
