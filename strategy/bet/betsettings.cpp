// The settings beside the tables: count range, shuffle bet, multi-hand increment (spinners with
// their step-back and width rules and twins on the Basic and Advanced pages), entry and exit
// lists, and the check boxes.
#include <algorithm>
#include <set>

#include "records/betstrategy.h"
#include "state/programstate.h"
#include "strategy/bet/betform.h"

namespace kel::bet {

void BetForm::setSpin(int i, int v)
{
    auto it = sp.find(i);
    if (it == sp.end() || v < it->second.min || v > it->second.max)
        return;
    it->second.value = v;
}

bool BetForm::userSpin(int i, int value)
{
    auto it = sp.find(i);
    if (it == sp.end() || value < it->second.min || value > it->second.max)
        return false;
    if (it->second.value == value)
        return true;
    const int before = it->second.value;
    it->second.value = value;
    if (SpinBusy)
        return true;
    SpinBusy = true;
    auto v = [this](int k) { return sp[k].value; };
    // Step back: a change that would leave the range empty or the shuffle bet above 50 units is
    // undone and nothing else happens.
    const bool stepBack = ((i == 16 || i == 0) && v(16) > v(0)) || ((i == 4 || i == 3) && v(4) > v(3)) ||
                          ((i == 19 || i == 2) && v(19) * v(2) > 50) || ((i == 5 || i == 6) && v(5) * v(6) > 50);
    if (stepBack) {
        sp[i].value = before;
        SpinBusy = false;
        return true;
    }
    spinChange(i);
    return true;
}

void BetForm::spinChange(int i)
{
    auto v = [this](int k) { return sp[k].value; };
    // At most 22 count levels: the other end of the range follows.
    if (i == 3 && v(3) > v(4) + 21)
        setSpin(4, v(3) - 21);
    if (i == 0 && v(0) > v(16) + 21)
        setSpin(16, v(0) - 21);
    if (i == 4 && v(4) < v(3) - 21)
        setSpin(3, v(4) + 21);
    if (i == 16 && v(16) < v(0) - 21)
        setSpin(0, v(16) + 21);
    // Twins on the Basic and Advanced pages.
    if (i == 16 || i == 0) {
        setSpin(4, v(16));
        setSpin(3, v(0));
    } else if (i == 4 || i == 3) {
        setSpin(16, v(4));
        setSpin(0, v(3));
    }
    if (i == 19 || i == 5)
        setSpin(i == 19 ? 5 : 19, v(i));
    if (i == 2 || i == 6)
        setSpin(i == 2 ? 6 : 2, v(i));

    BetStrategyRecord& r = st_.BetStrategy;
    r.setCountOffset(static_cast<int16_t>(v(4) + 1));
    r.setLevelBase(static_cast<int16_t>(v(4) - r.CountOffset()));
    r.setEndLevel(static_cast<int16_t>(v(3)));
    r.setShuffleBet(static_cast<int16_t>(v(5)));
    r.setShuffleHands(static_cast<int16_t>(v(6)));
    r.setMultiHandIncrement(static_cast<int16_t>(v(10)));

    static const std::set<int> labelled{50, 51, 16, 0, 3, 4};
    if (labelled.count(i))
        DoFcnt();
    if (Showing) {
        SpinBusy = false;
        return;
    }
    StoreStrategy();
    SpinBusy = false;
    ShowStrategy();
}

void BetForm::listChanged(int i)
{
    Spin& s = sp[i == 3 ? 50 : 51];
    const int index = comb[i].index;
    s.enabled = index > 1;
    if (index == 2)
        s.min = 1, s.max = 100;
    else if (index == 0)
        s.min = 0, s.max = 100;
    else if (index > 2)
        s.min = -40, s.max = 40;
    s.value = std::clamp(s.value, s.min, s.max);
    DoFcnt();
    if (!Showing) {
        StoreStrategy();
        ShowStrategy();
    }
}

void BetForm::userList(int i, int index)
{
    if (!comb.count(i) || index < 0 || index > 4)
        return;
    comb[i].index = index;
    listChanged(i);
}

void BetForm::userCheck(const std::string& name, bool checked)
{
    auto it = boxes.find(name);
    if (it == boxes.end())
        return;
    if ((name == "optrun" || name == "optrun2") && RunCountBusy)
        return;
    it->second.checked = checked;
    if (name == "optr" || name == "optr2") {
        boxes[name == "optr" ? "optr2" : "optr"].checked = checked;
        StoreOnChange();
    } else if (name == "optrun" || name == "optrun2") {
        RunCountBusy = true;
        boxes[name == "optrun" ? "optrun2" : "optrun"].checked = checked;
        st_.BetStrategy.setRunningCount(checked ? -1 : 0);
        if (name == "optrun")
            ResetAndConvert();
        else
            Dog1();
        RunCountBusy = false;
    } else if (name != "optOnce" && name != "OptForce") {
        StoreOnChange();
    }
}

} // namespace kel::bet
