#pragma once
// The window "Select" (frmWhich), modal: after a seat was given another strategy, asks whether
// the seat keeps its previous strategy or takes the new one. Opens with the new one chosen.
#include <QDialog>
#include <string>

class QRadioButton;

namespace kel {

class frmWhich : public QDialog {
    Q_OBJECT
public:
    frmWhich(const std::string& previous, const std::string& fresh, QWidget* parent = nullptr);
    // 0 keep the previous strategy, 1 take the new one; set whenever the window closes.
    int16_t StratChoice() const { return StratChoice_; }
    QRadioButton* option(int i) const { return optFrom_[i]; }
    void done(int r) override;

private:
    QRadioButton* optFrom_[2] = {};
    int16_t StratChoice_ = 1;
};

} // namespace kel
