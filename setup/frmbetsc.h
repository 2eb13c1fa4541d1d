#pragma once
// The window "Betting Side Count" (frmBetSC), modal: the point values of a side count kept for
// betting only, and its initial running count, for the seat of the set-up window's Betting page.
// Stores the values into the seat set-up in memory whenever it closes.
#include <QDialog>

class QTableWidget;

namespace kel {

struct ProgramState;

class frmBetSC : public QDialog {
    Q_OBJECT
public:
    frmBetSC(ProgramState& st, int seat, QWidget* parent = nullptr);
    QTableWidget* grid() const { return G10_; }
    // The check of the current cell as the grid loses the focus; false (with the message shown)
    // keeps the focus in the grid.
    bool G10_Validate();
    void cmdExit2_Click();
    void done(int r) override;

private:
    ProgramState& st_;
    int seat_;
    QTableWidget* G10_ = nullptr;
};

} // namespace kel
