#pragma once
// Balloon help on Qt: while option flag 165 is off ("N"), resting the pointer on a control of a
// window that has balloon texts shows the control's text as its tooltip; a control without a text
// keeps its own tooltip, and with balloon help off every tooltip is the control's own.
#include <QObject>
#include <functional>
#include <string>

namespace kel {

struct ProgramState;

class BalloonHelp : public QObject {
    Q_OBJECT
public:
    // `statsTableHelp` gives the help text of a statistics table type (the statistics grids' texts).
    BalloonHelp(ProgramState& st, std::function<std::string(int type)> statsTableHelp = {}, QObject* parent = nullptr);
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The balloon text of a widget as the filter finds it: the text of the widget, or of the
    // nearest enclosing control that has one, in the group of the widget's window. Empty when
    // balloon help is off or nothing has a text.
    std::string TextFor(const class QWidget* widget) const;

private:
    ProgramState& st_;
    std::function<std::string(int)> statsTableHelp_;
};

// Watches every widget of the application (once); `statsTableHelp` as for BalloonHelp.
void InstallBalloonHelp(ProgramState& st, std::function<std::string(int type)> statsTableHelp = {});
// The balloon help installed, or nullptr.
const BalloonHelp* InstalledBalloonHelp();

} // namespace kel
