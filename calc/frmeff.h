#pragma once
// The efficiency calculator: ten tag boxes opened with the point count of the playing strategy
// loaded last, and the count's betting correlation, playing efficiency and insurance correlation.
#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kel {

struct ProgramState;

class frmeff : public QDialog {
    Q_OBJECT
public:
    explicit frmeff(ProgramState& st, QWidget* owner = nullptr);

    void cmdCalculate_Click();
    void cmdClear_Click();

    std::array<QLineEdit*, 10> BoxCC{}; // BoxCC(1..10) at 0..9
    QLabel* a1 = nullptr;
    QLabel* a2 = nullptr;
    QLabel* a3 = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdCalculate = nullptr;
    QPushButton* cmdExit = nullptr;
    QPushButton* cmdhelp = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    ProgramState& st_;
};

} // namespace kel
