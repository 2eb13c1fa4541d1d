#pragma once
// "Parameters for Current Sim": the game parameters and the state of every rule and option of the
// run on view, in two read-only grids, and the playing strategy one seat used in that run. The
// window reads a copy of the set-up taken when it opened, so edits made on the set-up pages
// meanwhile do not show up here.
#include <QDialog>

#include <functional>

#include "stats/report/reportsections.h"

class QPushButton;
class QSpinBox;
class QTableWidget;

namespace kel {

class frmParm : public QDialog {
    Q_OBJECT
public:
    struct Source {
        SetupSnapshot setup;  // the set-up window's controls
        int simType = 0;      // SimParamRecord: simulator type
        int players = 1;      // SimParamRecord: number of players
        bool ruleOfX = false; // SimSetupRecord: the "Rule of X" shuffle rule
    };
    // `frmtabhn` shows the strategy table window over the program's strategy; unset, the
    // "Strategy" button is disabled.
    frmParm(Source source, std::function<void()> frmtabhn, QWidget* parent = nullptr);

    // Rebuilds both grids from the copy (the window's activation).
    void Form_Activate();
    // Shows the chosen seat's playing strategy from the archived run file temp.SZZ.
    void CmdPlay_Click();

    QTableWidget* G8 = nullptr;
    QTableWidget* G9 = nullptr;
    QSpinBox* sp15 = nullptr;
    QPushButton* CmdPlay = nullptr;
    QPushButton* cmdcancel = nullptr;

protected:
    bool event(QEvent* e) override;

private:
    Source source_;
    std::function<void()> frmtabhn_;
};

} // namespace kel
