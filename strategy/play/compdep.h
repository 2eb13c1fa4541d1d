#pragma once
// Composition-dependent indexes ("Composition Dependent Indexes ", frmCompDep) without widgets:
// the rows of one kind (0 hard hit/stand, 1 hard double, 2 surrender, 3 insurance) of the strategy
// in memory, shown as texts, typed back, converted and checked.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "records/strategy.h"

namespace kel::play {

inline constexpr int kMaxCompDepRows = 100;

// The name of a kind in the window's instruction.
std::string CompDepKindName(int kind);

struct CompDepRow {
    std::string dealer, player, index; // the grid's "Dlr", "Player" and "Index" cells
};

struct CompDepHooks {
    std::function<void(const std::string&)> message;
};

class CompDepForm {
public:
    // `edit`: rows may be changed (TabhnEdit -1); otherwise the window only shows them.
    CompDepForm(StrategyRecord& strategy, int kind, bool edit, CompDepHooks hooks);

    // Shows the stored rows of the kind.
    void DoIndMaskCD();
    // Converts the typed rows into the stored rows.
    void DoInd();
    // Converts, then checks every row; the first failure is shown and gives false.
    bool ChkIt();
    // The spinner changed by the user to `count` rows.
    void spCount_Change(int count);
    // A click on the grid: refused in view mode.
    bool GCD_Click();
    // Whether the window may close now. A view can always be closed: nothing in it can be changed,
    // so a stored row that fails the checks must not keep it open.
    bool CanClose();

    std::string Instruction() const;
    int kind;
    bool edit;
    int count = 0;
    std::vector<CompDepRow> rows; // rows 1..count at 0..count-1

private:
    void message(const std::string& text);
    StrategyRecord& s_;
    CompDepHooks hooks_;
};

} // namespace kel::play
