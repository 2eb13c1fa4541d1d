#pragma once
// The window "MultiSim" (frmInc), modal: the four rule slots of the configuration in memory,
// each a varied rule with its range (from, to, by), and the number of runs the set will hold.
// Every edit goes straight into the configuration record in memory; the opener stores it.
#include <QDialog>
#include <array>

#include "setup/multisim.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace kel {

struct ProgramState;

class frmInc : public QDialog {
    Q_OBJECT
public:
    // `limits`: the ranges of the set-up window's spinners the rules take theirs from;
    // `fixedRounds`: "Fixed Number of Rounds" is checked, so the list offers "Rounds/Shoe".
    frmInc(ProgramState& st, const multisim::SetupLimits& limits, bool fixedRounds, QWidget* parent = nullptr);

    // Shows the four slots of the record in the controls.
    void DoSet();
    // Stores the twelve spinner values into the slots and shows the new count.
    void DoABZ();
    // Click of cmbR(i): the rule chosen in the slot's list.
    void cmbR_Click(int i);

    QComboBox* cmbR(int i) const { return cmbR_[static_cast<size_t>(i)]; }
    QSpinBox* spA(int i) const { return spA_[static_cast<size_t>(i)]; }
    QSpinBox* spB(int i) const { return spB_[static_cast<size_t>(i)]; }
    QSpinBox* spZ(int i) const { return spZ_[static_cast<size_t>(i)]; }
    QLabel* SSPanel1 = nullptr;   // the number of runs
    QLabel* lblProblem = nullptr; // why the set cannot run as it stands

private:
    void showCount();

    ProgramState& st_;
    multisim::SetupLimits limits_;
    // The limits each slot's rule last gave its spinners (a rule without limits of its own keeps
    // them), before a stored value outside them widens the spinners to show it.
    std::array<multisim::Limits, multisim::kSlots> ruleLimits_{};
    bool loading_ = false;
    std::array<QGroupBox*, multisim::kSlots> Frame1_{};
    std::array<QComboBox*, multisim::kSlots> cmbR_{};
    std::array<QSpinBox*, multisim::kSlots> spA_{}, spB_{}, spZ_{};
    std::array<QLabel*, multisim::kSlots> lblA_{}, lblB_{}, lblZ_{};
};

} // namespace kel
