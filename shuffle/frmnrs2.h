#pragma once
// The tracking-zone calculator "NRS Calculate" (frmNRS2), modal; it hands nothing back. The
// formulas are in nrscalc.h.
#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace kel {

struct ProgramState;

class frmNRS2 : public QDialog {
    Q_OBJECT
public:
    explicit frmNRS2(ProgramState& st, QWidget* parent = nullptr);
    void optP_Click(int index);
    void SSSave_Click();

private:
    std::array<QRadioButton*, 3> optP_{};
    std::array<QLineEdit*, 4> NRSText_{};  // k, q, d, b
    std::array<QLabel*, 3> SSPanel1_{};    // n, r, f
    std::array<QLabel*, 4> inputCaption_{};
    std::array<QLabel*, 3> resultCaption_{};
};

} // namespace kel
