#pragma once
// The window "Custom Rules" (frmBonusNew), modal: ten bonuses and six side bets of the
// configuration in memory, one rule at a time on the same controls under a row of sixteen tabs.
// The rule shown is stored on a tab switch, by "Clear Rule" and whenever the window closes; the
// set-up window saves the configuration afterwards.
#include <QDialog>
#include <map>

#include "setup/customrules.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace kel {

struct ProgramState;
namespace setup {
class ColourTabBar;
}

class frmBonusNew : public QDialog {
    Q_OBJECT
public:
    // `indexGenerator`: the set-up window's simulator is the index generator, which has no side
    // bets.
    frmBonusNew(ProgramState& st, bool indexGenerator, QWidget* parent = nullptr);

    void LoadUp(int r);
    void SaveUp(int r);
    void DoOrange();
    void SSCommand1_Click(); // "&Clear Rule"
    void cmdClear_Click();   // "&Clear All"
    void done(int r) override;
    int currentRule() const { return current_; }
    setup::ColourTabBar* tabs() const { return VTabR_; }

    // A number box left: a refused amount shows its range and the box its value before; any
    // other number shows in the box's own form ("2" in "Fixed" becomes "2.0").
    void TX_LostFocus(int index);

private:
    void VTabR_Switch(int tab);
    // The box's text before the current edit (as loaded, or as last reformatted).
    std::string& shownText(int index);
    void CH_Click(int index);
    custom::RuleControls controls() const;

    ProgramState& st_;
    bool indexGenerator_;
    int current_ = 0;
    bool LoadingRule = false;
    bool switching_ = false;
    custom::RuleControls loaded_;
    setup::ColourTabBar* VTabR_ = nullptr;
    std::map<int, QComboBox*> combo_;   // 100..102 player, 200..213 cards, 300..302 dealer
    std::map<int, QCheckBox*> CH_;      // 0..4, 52, 139
    std::map<int, QLineEdit*> TX_;      // 10, 100, 101, 200
    std::map<int, QLabel*> labels_;     // by the index of their box
    QCheckBox* CH2_ = nullptr;
    QCheckBox* CH3_ = nullptr;
};

} // namespace kel
