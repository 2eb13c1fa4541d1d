/*
 * Turns the Vantor window's house rules and count settings into the run's configuration records
 * and back, and keeps the rule boxes from contradicting each other. VantorRulesFromRecords fills a
 * page, with defaults for list codes out of range; StoreVantorRules and StoreVantorSeat write it
 * into two separate records. The custom true-count table lives in a file of its own, and loading
 * it gives the seat either the file's rows or the defaults.
 */
#include "vantor/rulespage.h"

#include "base/datafolder.h"
#include "vantor/resultsfile.h"

namespace kel {

// The caller has already set box `index`; this changes its partners alone. Ticking 17 brings 18
// with it, and clearing 18 takes 17 away, because VantorPeekCode has no code for a peek on 10
// without the Ace. Ticking 23 clears both peeks.
void VantorRuleBoxClicked(VantorRulesPage& page, int index, bool value)
{
    auto& b = page.box;
    if (!value) {
        if (index == 18)
            b[17] = false;
        return;
    }
    switch (index) {
    case 17:
        b[18] = true;
        b[23] = false;
        break;
    case 18:
        b[23] = false;
        break;
    case 23:
        b[17] = b[18] = false;
        break;
    case 4:
        b[5] = b[13] = false;
        break;
    case 5:
    case 13:
        b[4] = false;
        break;
    default:
        break;
    }
}

uint8_t VantorPeekCode(bool peekAce, bool peek10)
{
    if (!peekAce)
        return 0;
    return peek10 ? 1 : 2;
}

VantorRulesPage VantorRulesFromRecords(const SimParamRecord& param, const SimSetupRecord& setup)
{
    VantorRulesPage p;
    p.strategyCaption = setup.PlayStratName(0);
    p.aceAdjust = setup.AceAdjust(0);
    p.tcRound = setup.TCRound(0) >= 0 && setup.TCRound(0) <= 2 ? setup.TCRound(0) : 0;
    p.custTCOn = param.CustomTCOn(0) != 0;
    p.burnCards = param.BurnCards();
    p.splitHands = param.SplitHands();
    // A code outside the list's range leaves the page's default standing: 5 for hard doubles, 2
    // for soft ones.
    if (param.HardDouble() >= 0 && param.HardDouble() <= 5)
        p.hardDouble = param.HardDouble();
    if (param.SoftDouble() >= 0 && param.SoftDouble() <= 2)
        p.softDouble = param.SoftDouble();
    p.doubleCards = param.DoubleCards();
    p.box[4] = param.NoAceSplit() != 0;
    p.box[5] = param.ResplitAces() != 0;
    p.box[8] = param.ShowBurn() != 0;
    p.box[13] = param.AceSplitDraws() != 0;
    // Undoes VantorPeekCode: 1 ticks both boxes, 2 ticks 18 alone, other codes neither.
    p.box[18] = param.Peek() == 1 || param.Peek() == 2;
    p.box[17] = param.Peek() == 1;
    p.box[23] = param.NoHoleCard() != 0;
    return p;
}

void StoreVantorRules(const VantorRulesPage& p, SimParamRecord& param)
{
    param.setRuleSelector(0);
    param.setSplitHands(p.splitHands);
    param.setHardDouble(p.hardDouble);
    param.setSoftDouble(p.softDouble);
    param.setDoubleCards(p.doubleCards);
    param.setNoAceSplit(p.box[4] ? 1 : 0);
    param.setResplitAces(p.box[5] ? 1 : 0);
    param.setAceSplitDraws(p.box[13] ? 1 : 0);
    param.setNoHoleCard(p.box[23] ? 1 : 0);
    param.setPeek(VantorPeekCode(p.box[18], p.box[17]));
    param.setBurnCards(p.burnCards);
    param.setShowBurn(p.box[8] ? 1 : 0);
}

void StoreVantorSeat(const VantorRulesPage& p, SimSetupRecord& setup)
{
    setup.setPlayStratName(0, p.strategyCaption);
    setup.setAceAdjust(0, p.aceAdjust);
    setup.setTCRound(0, p.tcRound);
    // The small-deck resolution goes in whatever the deck count; in Vantor mode ApplyVantorGame
    // overwrites it with the one for the game's decks.
    setup.setTCRes1(0, p.tcResSmall);
    setup.setTCRes2(0, p.tcResSmall);
    setup.setTCRes3(0, p.tcResSmall);
}

Status LoadVantorCustomTable(const std::filesystem::path& folder, int seat, CustomTableRecord& table,
                             SimParamRecord& param)
{
    table = CustomTableRecord{};
    const std::filesystem::path file = ResolveInFolder(folder, kVantorCustomTableFile);
    std::error_code ec;
    Status sound = Status::Ok();
    bool loaded = false;
    if (std::filesystem::exists(file, ec)) {
        // Every seat's column is the window's own: each must be a table it could have written, a
        // column never edited holding none.
        CustomTableRecord read;
        sound = ReadCustomTable(file, read);
        if (sound)
            if (const std::string why = CustomTableProblem(read, false); !why.empty())
                sound = Status::Error("The file " + std::string(kVantorCustomTableFile) + " is damaged: " + why + ".");
        if (sound) {
            table = read;
            loaded = read.TableRows(static_cast<size_t>(seat)) > 0 && LoadTrueCountTable(read, seat, param).ok();
        }
    }
    // Defaults go in for a missing or refused file, for a column without rows and for one that
    // LoadTrueCountTable rejects, so a returned error still leaves the seat with a table.
    if (!loaded || param.CustomTCRows(static_cast<size_t>(seat)) == 0)
        StoreDefaultTrueCountTable(seat, param);
    if (sound)
        return Status::Ok();
    return Status::Error(sound.message() + " The custom true-count tables start from their defaults; \"Set Custom\" "
                         "writes a new " + kVantorCustomTableFile + ".");
}

Status SaveVantorCustomTable(const std::filesystem::path& folder, int seat, const SimParamRecord& param,
                             CustomTableRecord& table)
{
    table = TrueCountTable(param, seat);
    return WriteCustomTable(ResolveInFolder(folder, kVantorCustomTableFile), table);
}

VantorTablewisePick VantorPickOfGame(int deckCount, bool h17, bool ls, bool das)
{
    VantorTablewisePick pick;
    // Zero decks with H17 and DAS give deck index 4 and rule box 5; a count such as 5 finds no
    // index and keeps -1.
    if (const auto d = VantorDeckIndex(deckCount == 0 ? 1 : deckCount))
        pick.deckIndex = *d;
    pick.ruleBox = 4 * (h17 ? 1 : 0) + 2 * (ls ? 1 : 0) + (das ? 1 : 0);
    return pick;
}

} // namespace kel
