// The set-up controls by simulator type.
#include "setup/masks.h"

#include <string>
#include <vector>

#include "base/datafolder.h"
#include "base/fixedrecord.h"
#include "base/recordfile.h"
#include "base/text1252.h"
#include "setup/pagelogic.h"
#include "setup/setupform.h"
#include "shuffle/library.h"

namespace kel::setup {

namespace {

std::vector<MaskRow> BuildMask()
{
    const uint8_t only0 = SimTypes({0});
    const uint8_t multiSeat = SimTypes({1, 4});
    const uint8_t no2 = AllSimTypesBut({2});
    const uint8_t no3 = AllSimTypesBut({3});
    const uint8_t no23 = AllSimTypesBut({2, 3});
    std::vector<MaskRow> rows = {
        // Configuration page.
        {"Panel3D5", 9, only0}, {"sp", 14, only0},
        {"Panel3D5", 3, only0}, {"sp", 82, only0},
        {"opte", 255, multiSeat},
        {"Panel3D5", 0, no23}, {"sp", 9, no23},
        {"SSPanel2", 10, no23},
        {"SSPanel2", 13, no2},
        {"optx", 79, no3}, {"optx", 8, no3}, {"opte", 174, no3},
        {"optx", 7, no23},
        // Rules page.
        {"optx", 0, no2}, {"optx", 6, no2},
        {"optx", 4, no3}, {"optx", 52, no3},
        {"Panel3D5", 5, no3}, {"sp", 3, no3},
        {"optx", 20, no3},
        {"Panel3D5", 16, no3},
        {"optx", 200, SimTypes({0, 2})}, {"optx", 201, SimTypes({0, 2})},
        {"optx", 202, AllSimTypesBut({4})},
        // Payoffs page.
        {"optx", 103, no2}, {"GShoe", -1, no2},
        {"SSBonus", -1, no2},
        // Playing page.
        {"SSPanel2", 0, no3},
        {"Panel3D6", 3, no2}, {"sp", 7, no2},
        {"lblInfNote", -1, multiSeat},
        // Betting page.
        {"SSPanel2", 15, no2}, {"Panel3D2", 1, no2}, {"SSPanel1", 0, no2},
        {"Label1", 6, no2}, {"pnlbbbased", -1, no2}, {"SSAttBet", -1, no2},
        {"Panel3D5", 1, no23}, {"sp", 5, no23},
        {"Panel3D6", 2, no23}, {"sp", 6, no23},
        {"Panel3D6", 6, no23}, {"pnlh", -1, no23},
        // TC Calc page.
        {"SSPanel2", 6, no3}, {"SSPanel2", 5, no3},
        {"SSPanel2", 17, no2},
    };
    for (int i = 0; i <= 3; ++i)
        rows.push_back({"OptNH", i, no3});
    for (int i = 80; i <= 102; ++i)
        rows.push_back({"optx", i, no3});
    for (int i = 0; i <= 15; ++i)
        if (i != 14)
            rows.push_back({"BonusP", i, no3});
    for (int i = 0; i <= 14; ++i)
        rows.push_back({"SSHalf", i, no3});
    return rows;
}

} // namespace

std::string CurrentShuffleName(const fs::path& folder, int n)
{
    // A damaged file shows by its file name and mark, never by what it holds.
    if (!ShuffleDamage(folder, n).empty())
        return ShuffleName(folder, n);
    FixedRecord<4696> rec;
    fs::path file = ResolveInFolder(folder, "ush" + std::to_string(n) + ".dat");
    if (!ReadRecord(file, 1, rec))
        return {};
    return RTrimField(rec.text(3696, 50));
}

void SetupForm::ShowCurrentShuffle()
{
    // Qt shows a label's text literally, so an ampersand in the name needs no doubling.
    model_.setText("SSPanel2", 2, CurrentShuffleName(ctx_.dataFolder, ctx_.userSettings->ShuffleNo()));
}

std::span<const MaskRow> SimTypeMask()
{
    static const std::vector<MaskRow> rows = BuildMask();
    return rows;
}

bool VisibleUnder(std::string_view name, int index, int simType)
{
    for (const MaskRow& r : SimTypeMask())
        if (r.name == name && r.index == index)
            return simType >= 0 && simType < kSimTypes && (r.visible >> simType & 1) != 0;
    return true;
}

void PageLogic::DoSimV()
{
    SetupModel& mm = m();
    int t = mm.listIndex("cmbSim");
    for (const MaskRow& r : SimTypeMask()) {
        std::string name(r.name);
        if (mm.has(name, r.index))
            mm.setVisible(name, r.index, t >= 0 && t < kSimTypes && (r.visible >> t & 1) != 0);
    }
    // "Early Surrender vs. 10" is offered to the index generator; the other types leave it as is.
    if (t == 3)
        mm.setVisible("optx", 34, true);

    SimTypeTools tools;
    tools.indexesAvailable = t == 3;
    tools.complexAvailable = t != 3;
    tools.startCaption = t == 3 ? "Start Gen" : "Start Sim";

    if (t == 4)
        form_.ShowCurrentShuffle();
    CopyLit();
    if (hooks_.simTypeTools)
        hooks_.simTypeTools(tools);

    if (t == 3)
        mm.setChecked("optnr", false);
    mm.setEnabled("optnr", -1, t != 3);
    for (int i = 0; i <= 4; ++i)
        mm.setEnabled("optCut", i, t == 4);
    for (int i = 0; i <= 2; ++i)
        mm.setEnabled("optP", i, t == 4);
    mm.setEnabled("TextShuf", -1, t == 4);
    // Only the Standard simulator keeps the win/loss log; the others leave the last one as it was.
    mm.setEnabled("opte", 188, t == 0);
    mm.setToolTip("opte", 188, t == 0 ? std::string() : kNoLogTip);
}

void PageLogic::cmbSim_Click()
{
    form_.StoreConfig(); // does nothing while a configuration is loading
    DoSimV();
    OrangeTabs();
}

} // namespace kel::setup
