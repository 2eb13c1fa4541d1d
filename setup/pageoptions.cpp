// Small option handlers of the Configuration, TC Calc and Complex pages, and the colouring of the
// Complex page's sub-tabs by the features in force on them.
#include "setup/pagelogic.h"

#include "base/boxnumber.h"

namespace kel::setup {

void PageLogic::optnr_Click()
{
    SetupModel& mm = m();
    const int16_t stored = P().i16(1401);
    const bool f = mm.checked("optnr");
    const bool x = mm.checked("optrox");
    mm.setVisible("sp", 16, f && x);
    mm.setVisible("Panel3D6", 5, f && !x);
    mm.setVisible("sp", 13, f && !x);
    for (auto [name, index] : {std::pair{"Panel3D3", 0}, {"Panel3D3", 1}, {"Panel3D6", 7}, {"sp", 10},
                               {"Panel3D8", -1}, {"Panel3D9", -1}})
        mm.setVisible(name, index, !f);
    mm.setVisible("optrox", -1, f);
    if (!f) {
        setSpinMin(13, 0);
        mm.setSpin(13, 0);
    } else {
        // A fixed number of rounds is at least one round a shoe; a stored "none" shows as 1.
        setSpinMin(13, 1);
        mm.setSpin(13, stored); // refused (and ignored) when outside the spinner's range
    }
    mm.setVisible("Panel3D6", 8, f && x);
}

void PageLogic::optrox_Click()
{
    SetupModel& mm = m();
    const bool f = mm.checked("optnr");
    const bool x = mm.checked("optrox");
    mm.setVisible("Panel3D6", 8, x && f);
    mm.setVisible("sp", 16, x && f);
    mm.setVisible("Panel3D6", 5, f && !x);
    mm.setVisible("sp", 13, f && !x);
}

void PageLogic::opte_Click(int index)
{
    // Inference data is collected from the detailed statistics.
    if (index == 0 && m().checked("opte", 0))
        m().setChecked("opte", 1, true);
}

void PageLogic::optCalc_Click(int index)
{
    if (index == 0 && !m().checked("optCalc", 0)) {
        message("This option is always set.");
        m().setChecked("optCalc", 0, true);
    }
}

void PageLogic::optCustTCOn_Click()
{
    bool custom = m().checked("optCustTCOn");
    m().setVisible("SSPanel2", 8, !custom);
    m().setVisible("SSPanel2", 4, !custom);
    if (hooks_.yield)
        hooks_.yield();
}

void PageLogic::optCut_Click(int index)
{
    if (m().selected("optCut") == index)
        P().setI16(6239, static_cast<int16_t>(index));
}

void PageLogic::optP_Click(int index)
{
    if (m().selected("optP") == index)
        P().setI16(6237, static_cast<int16_t>(index));
}

void PageLogic::HeatOn_Click(int index)
{
    // The record takes the switch first, so the index grid is laid out for the new state.
    form_.StoreConfig();
    if (index == 2)
        DoIndMask();
    OrangeTabs();
}

void PageLogic::OrangeTabs()
{
    SetupModel& mm = m();
    auto any = [&](const char* name, int from, int to) {
        for (int i = from; i <= to; ++i)
            if (mm.checked(name, i))
                return true;
        return false;
    };
    auto colour = [](bool on) { return on ? kOrange : kNoTabColour; };
    tabColours_[3] = colour(mm.checked("optTeam"));
    tabColours_[0] = colour(any("SessOpt1", 3, 6));
    tabColours_[1] = colour(any("OptDlrErr", 0, 6));
    tabColours_[2] = colour(P().i16(3717) == 4);
    tabColours_[4] = colour(any("HeatOn", 0, 1));
    tabColours_[5] = colour(mm.checked("HeatOn", 2));
    mm.notify("VTABD");
}

bool HeatKeyAccepted(int keyAscii) { return keyAscii == 8 || (keyAscii >= '0' && keyAscii <= '9') || IsBoxDecimalKey(keyAscii); }

} // namespace kel::setup
