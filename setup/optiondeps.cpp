// The rule and payoff boxes that exclude or imply one another. Each box set from here raises its
// own Click again, so one click can cascade (peeks on 10 -> peeks on Ace -> no hole card
// cleared); no chain of rules undoes the change that started it.
#include "setup/pagelogic.h"

namespace kel::setup {

void PageLogic::setShoeStandard()
{
    int decks = m().spin(0);
    for (int c = 0; c < 10; ++c)
        m().setCell("GShoe", 2, c, std::to_string((c == 9 ? 16 : 4) * decks));
}

void PageLogic::optx_Click(int index)
{
    SetupModel& mm = m();
    const bool on = mm.checked("optx", index);
    auto set = [&](int box, bool v) {
        if (mm.has("optx", box))
            mm.setChecked("optx", box, v);
    };

    // Tied blackjack: wins or loses, never both.
    if (index == 96 && on)
        set(97, false);
    if (index == 97 && on)
        set(96, false);

    // The settlement choices only mean something without a hole card.
    bool noHole = mm.checked("optx", 23);
    for (int i = 0; i <= 3; ++i)
        mm.setEnabled("OptNH", i, noHole);

    if (index == 103 && !on)
        setShoeStandard();

    if (index >= 80 && index <= 95 && index != 94) {
        mm.setEnabled("BonusP", index - 80, on);
        if (index <= 93)
            mm.setEnabled("SSHalf", index - 80, on);
    }

    // Ace splits.
    if (index == 4 && on) {
        set(5, false);
        set(13, false);
    }
    if ((index == 5 || index == 13) && on)
        set(4, false);

    // Peeking needs a hole card; a peek on a ten implies a peek on an ace.
    if (index == 17 && on)
        set(18, true);
    if (index == 20 && on && SetupForm::GetFlag(*form_.context().userSettings, 14))
        set(20, false);
    if (index == 18 && !on)
        set(17, false);
    if ((index == 17 || index == 18) && on)
        set(23, false);
    if (index == 23 && on) {
        set(17, false);
        set(18, false);
    }

    // Late surrender excludes both early surrenders; an early surrender against a ten cannot
    // stand beside a peek on a ten.
    if (index == 2 && on) {
        set(34, false);
        set(202, false);
    }
    if (index == 34 && on) {
        set(2, false);
        set(17, false);
    }
    if (index == 202 && on)
        set(2, false);
    if ((index == 18 || index == 17) && on)
        set(34, false);
}

void PageLogic::GShoe_Click(int row, int col)
{
    // Editing a count makes the shoe a modified one; the view opens the cell for editing.
    (void)row;
    (void)col;
    m().setChecked("optx", 103, true);
}

void PageLogic::DoBlink1()
{
    bool any = false;
    for (size_t i = 0; i < 16; ++i)
        any = any || P().i16(5745, i) != 0;
    bonusAttention_ = any ? 3 : 0;
    m().notify("SSBonus");
}

} // namespace kel::setup
