#pragma once
// The window "Shuffle Defaults" (frmstd): the defaults of new shuffle steps, the grab and plug
// modes, the riffle drop percentages and the configuration's pickup and matching settings. Shown
// modally; reads the settings and the configuration in memory when it opens and stores them when
// it closes. A riffle grid that fails its check keeps the window open.
#include <QDialog>

class QCheckBox;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace kel {

struct ProgramState;

class frmstd : public QDialog {
    Q_OBJECT
public:
    explicit frmstd(ProgramState& st, QWidget* parent = nullptr);

    // Fills the controls from the records.
    void Form_Load();
    // Stores the controls; false (with the message shown) when the riffle grid is refused.
    bool Form_Unload();
    void cmdball_Click();
    void cmdhelp_Click();

    // Closing in any way goes through Form_Unload.
    void done(int r) override;

protected:
    bool event(QEvent* e) override;

private:
    void Form_Activate();
    void ColourBalloonButton();

    ProgramState& st_;
    QRadioButton* optq_[2] = {};
    QRadioButton* optpq_[2] = {};
    QSpinBox* optCards_[7] = {}; // indexes 0, 1, 2, 5 and 6 are used
    QCheckBox* OptNeat_ = nullptr;
    QCheckBox* OptMatch_ = nullptr;
    QCheckBox* OptPick1_ = nullptr;
    QCheckBox* OptPick2_ = nullptr;
    QTableWidget* GRF_ = nullptr;
    QPushButton* cmdball_ = nullptr;
};

} // namespace kel
