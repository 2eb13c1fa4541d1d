#pragma once
// The "Floating Advantage" dialog (frmFA): where deck sections 2 to 8 of the floating-advantage
// tables begin. It works on the configuration's SimParamRecord; "Save" stores the start cards and
// closes, the close box leaves the record as it was. Nothing is written to a file here: the start
// cards reach <name>.zra with the next store of the configuration.
#include <QDialog>
#include <array>

#include "setup/floatadv.h"

class QSpinBox;

namespace kel::setup {

class frmFA : public QDialog {
    Q_OBJECT
public:
    explicit frmFA(SimParamRecord& param, QWidget* parent = nullptr);

    // The spinner of section i + 1 (i = 1..7).
    QSpinBox* Spinner(int i) const { return sp99_[static_cast<size_t>(i)]; }
    void sp99_Change(int index, int value);
    void cmdSave_Click();

private:
    void ShowStarts();

    SimParamRecord& param_;
    FloatingSections sections_;
    std::array<QSpinBox*, FloatingSections::kSections> sp99_{};
};

} // namespace kel::setup
