#pragma once
// The page logic of the set-up window that runs on top of the bound controls: the masks by
// simulator type, the index-selection grids, the rule and payoff dependencies, the small option
// handlers of the Configuration, TC Calc and Complex pages, and the spinner interlocks. Attaching
// a PageLogic to a SetupForm installs its handlers on the form's model, so a change from code
// cascades exactly like a click.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "setup/indexgrids.h"
#include "setup/setupform.h"

namespace kel::setup {

// What the command bar shows for the simulator type chosen.
struct SimTypeTools {
    bool indexesAvailable = false; // tool "Indexes"
    bool complexAvailable = true;  // tool "Complex"
    std::string startCaption = "Start Sim";
};

struct PageLogicHooks {
    // The command bar of the start window after a mask change.
    std::function<void(const SimTypeTools&)> simTypeTools;
    // Lets pending events run once (the seat-count refusal and the custom true-count panels).
    std::function<void()> yield;
    // A modal box with an OK button and the program's title (the seat-count refusal); unset: the
    // form's message box.
    std::function<void(const std::string&)> okBox;
};

// Colours the Complex page gives its sub-tabs.
inline constexpr uint32_t kOrange = 0xFF8040; // RGB 255, 128, 64
inline constexpr uint32_t kNoTabColour = 0;

class PageLogic {
public:
    // Build it before the form's view, so the controls it adds (the index grid) are laid out.
    explicit PageLogic(SetupForm& form, PageLogicHooks hooks = {});
    // Takes its handlers and hooks off the form again.
    ~PageLogic();
    PageLogic(const PageLogic&) = delete;
    PageLogic& operator=(const PageLogic&) = delete;

    // Masks by simulator type (the list index of cmbSim).
    void DoSimV();
    // A simulator type chosen on the page: stored, then masked and the sub-tabs recoloured.
    void cmbSim_Click();
    void CopyLit() {}

    // Index-selection grids and the Indexes page options.
    void optType_Click(int index);
    void DoIndMask();
    void DoIndMaskHC();
    void VTabI_Change() { DoIndMask(); }
    void GI_Click(int row, int col);
    CellColour GIColour(int row, int col) const;
    const std::vector<int>& GIColumnWidths() const { return giWidths_; }
    void optIndOpt_Click(int index);
    void optCreate_Click();
    void optSets_Click(int index);
    void optSpeed_Click(int index);

    // Rule and payoff dependencies.
    void optx_Click(int index);
    void GShoe_Click(int row, int col);
    void DoBlink1();
    int bonusAttention() const { return bonusAttention_; } // 3 while a custom rule is on, else 0

    // Configuration, TC Calc and Complex page options.
    void optnr_Click();
    void optrox_Click();
    void opte_Click(int index);
    void optCalc_Click(int index);
    void optCustTCOn_Click();
    void optCut_Click(int index);
    void optP_Click(int index);
    void HeatOn_Click(int index);
    void OrangeTabs();
    uint32_t complexTabColour(int subTab) const { return tabColours_.at(static_cast<size_t>(subTab)); }

    // Spinner interlocks and session inputs.
    void sp_Change(int index);
    void SessOpt1_Click();
    // The team-play grid's edit check: true to accept, with `text` rewritten; false refused
    // (message shown).
    bool G10_ValidateEdit(int row, int col, std::string& text);

    int CDGridBusy = 0;
    int SeatUndoBusy = 0;
    int ShownIndexTable = 0;

private:
    SetupModel& m() { return form_.model(); }
    SimParamRecord& P() { return *form_.context().simParam; }
    SimSetupRecord& S() { return *form_.context().simSetup; }
    void message(const std::string& text);
    bool holeCarding();
    void layoutIndexTable(bool holeCard);
    void setShoeStandard();
    void setSpinMin(int index, int min);

    SetupForm& form_;
    PageLogicHooks hooks_;
    std::vector<CellColour> giColours_;
    std::vector<int> giWidths_;
    int bonusAttention_ = 0;
    std::array<uint32_t, 6> tabColours_{};
};

// Key presses of the whole-number boxes (session and heat): true when the key is kept. Digits and a
// decimal sign pass; a decimal typed is rounded when the box is stored.
bool SessionKeyAccepted(int keyAscii);
bool HeatKeyAccepted(int keyAscii);

} // namespace kel::setup
