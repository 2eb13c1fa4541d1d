/*
 * Translates between a shuffle step's record fields and the rows, options and riffle grid of an
 * editing panel, and supplies starting values for a blank shuffle and for unset user settings.
 * FillStepPanel builds the panel from a step, ChooseUnit adapts it when the option changes, and
 * StoreStepPanel writes it back. Filling and storing have to agree on which row stands for which
 * field, and that depends on the step's kind.
 */
#include "shuffle/steppanel.h"

#include <algorithm>
#include <cstdlib>

#include "inputs/shuffle/steps.h"
#include "shuffle/validate.h"

namespace kel {

namespace {

namespace lim = shufflelimits;

constexpr const char* kDetails = "The below details can be set for the highlighted step at the left.";

// Leaves the row's value alone; FillStepPanel sets it once the rows for the kind are chosen.
void Row(StepPanel& p, int k, const char* caption, int min, int max)
{
    p.rows[k].shown = true;
    p.rows[k].caption = caption;
    p.rows[k].min = min;
    p.rows[k].max = max;
}

} // namespace

// Only for grabs and plugs does the option choose a unit, so only they get a new caption and
// bound. A strip's option says where the cards come from and leaves its rows as they are. The
// row's value is not converted.
void ChooseUnit(StepPanel& p, char kind, int option)
{
    p.option = option;
    if (kind != 'G' && kind != 'P')
        return;
    p.rows[0].caption = option == 1 ? "Number of cards" : "Percentage of pile";
    p.rows[0].max = option == 1 ? lim::kMaxCardsAfterUnitChange : lim::kMaxGrabPercent;
}

// Chooses the rows and bounds by the step's kind first and loads the values afterwards. It can
// change the record: a riffle grid that is all 0 is replaced there by the default percentages.
StepPanel FillStepPanel(ShuffleRecord& sh, int s)
{
    StepPanel p;
    const char kind = sh.StepKind(s);
    p.option = sh.ByCards(s) != 0 ? 1 : 0;
    p.hint = kDetails;
    std::string part;
    switch (kind) {
    case 'G':
    case 'P': {
        const bool grab = kind == 'G';
        part = grab ? "Grab Parameters" : "Plug Parameters";
        p.optionsShown = true;
        p.optionsTitle = grab ? "Grab From Pile Quantities" : "Plug Position";
        p.options = {"By percentage of pile", "By number of cards"};
        if (sh.ByCards(s) == 1)
            Row(p, 0, "Number of cards", 1, lim::kEditorMaxCards);
        else
            Row(p, 0, "Percentage of pile", 1, grab ? lim::kMaxGrabPercent : lim::kMaxPlugPercent);
        Row(p, 2, "Plus or Minus", 0, grab ? lim::kEditorMaxGrabSpread : lim::kMaxPlugSpread);
        break;
    }
    case 'S':
        part = "Strip Parameters";
        p.optionsShown = true;
        p.optionsTitle = "Strip from";
        p.options = {"The Top", "The Top and Bottom"};
        Row(p, 0, "Cards per top strip", 1, lim::kMaxStripCards);
        Row(p, 1, "Cards per bottom strip", 1, lim::kMaxStripCards);
        Row(p, 2, "Plus or Minus", 0, lim::kMaxStripSpread);
        break;
    case 'Z':
        part = "Start Parameters";
        Row(p, 0, "Number of Decks", 1, lim::kMaxDecks);
        Row(p, 1, "Avg. Penetration %", 1, lim::kEditorMaxPenetration);
        Row(p, 2, "Plus or Minus", 0, lim::kMaxStartSpread);
        break;
    case 'R':
        part = "Riffle Parameters";
        p.gridShown = true;
        break;
    case 'L':
    case '&':
        part = kind == 'L' ? "Stepladder" : "Riffle & Restack";
        Row(p, 4, "Pairs of Grabs", lim::kEditorMinPairs, lim::kMaxPairs);
        Row(p, 3, "Plus or Minus Grabs", 0, lim::kEditorMaxPairsSpread);
        Row(p, 0, "Plus or Minus Split", 0, lim::kEditorMaxSplitSpread);
        p.topFirstShown = kind == 'L';
        p.gridShown = true;
        break;
    case 'T': part = "Top Parameters"; p.hint = "There are no Top parameters."; break;
    case 'B': part = "Bottom Parameters"; p.hint = "There are no Bottom parameters."; break;
    case 'M': part = "Move Parameters"; p.hint = "There are no Move parameters."; break;
    default: break;
    }
    p.caption = "Step " + std::to_string(s) + ": " + part;
    if (kind == 'L' || kind == '&') {
        p.rows[4].value = std::abs(sh.Grabs(s));
        p.rows[0].value = sh.Amount2(s);
        p.rows[3].value = sh.GrabsPlusMinus(s);
        // The sign of Grabs carries this flag and its size the number of pairs: -4 reads as 4
        // pairs with the flag set. It is read for '&' as well, though not shown, so storing the
        // panel keeps the sign.
        p.topFirst = sh.Grabs(s) < 0;
    } else {
        // Rows 0, 1 and 2 stand for Amount, Amount2 and PlusMinus in this order; StoreStepPanel
        // relies on the same order.
        const int values[3] = {sh.Amount(s), sh.Amount2(s), sh.PlusMinus(s)};
        for (int k = 0; k < 3; ++k)
            if (p.rows[k].shown) {
                p.rows[k].max = std::max(p.rows[k].max, values[k]); // a stored value above the bound raises it
                p.rows[k].value = values[k];
            }
    }
    if (p.gridShown) {
        bool zero = true;
        for (int d = 1; d <= 4; ++d)
            zero = zero && sh.RifflePercent(s, d) == 0;
        // One percentage other than 0 is enough to keep the stored grid. The defaults add up to
        // 100.
        if (zero) {
            const int16_t defaults[4] = {80, 17, 3, 0};
            for (int d = 1; d <= 4; ++d)
                sh.setRifflePercent(s, d, defaults[d - 1]);
        }
        for (int d = 1; d <= 4; ++d)
            p.riffle[d - 1] = sh.RifflePercent(s, d);
    }
    return p;
}

// Expects the panel that FillStepPanel made for the same step, since the kind is read from the
// record again. Fields that the kind does not show, such as a grab's Amount2, keep their stored
// values. The bounds are not applied here, so the values have to be in range already.
void StoreStepPanel(ShuffleRecord& sh, int s, const StepPanel& p)
{
    const char kind = sh.StepKind(s);
    auto v = [&](int k) { return static_cast<int16_t>(p.rows[k].value); };
    switch (kind) {
    case 'G':
    case 'P':
        sh.setByCards(s, static_cast<int16_t>(p.option));
        sh.setAmount(s, v(0));
        sh.setPlusMinus(s, v(2));
        break;
    case 'S':
        sh.setByCards(s, static_cast<int16_t>(p.option));
        sh.setAmount(s, v(0));
        sh.setAmount2(s, v(1));
        sh.setPlusMinus(s, v(2));
        break;
    case 'Z':
        sh.setAmount(s, v(0));
        sh.setAmount2(s, v(1));
        sh.setPlusMinus(s, v(2));
        break;
    case 'L':
    case '&':
        sh.setAmount2(s, v(0));
        sh.setGrabsPlusMinus(s, v(3));
        sh.setGrabs(s, static_cast<int16_t>(p.topFirst ? -p.rows[4].value : p.rows[4].value));
        break;
    default:
        break;
    }
    if (p.gridShown)
        for (int d = 1; d <= 4; ++d)
            sh.setRifflePercent(s, d, static_cast<int16_t>(p.riffle[d - 1]));
}

// A first step of kind '\0' marks a blank shuffle; anything else is left untouched. The new step
// has the deck count from the user's settings, 70 % penetration and a spread of 13, in the fields
// the 'Z' panel shows.
void StartBlankShuffle(ShuffleRecord& sh, const UserSettingsRecord& us)
{
    if (sh.StepKind(1) != '\0')
        return;
    sh.setStepKind(1, 'Z');
    sh.setAmount(1, us.DeckClass());
    sh.setAmount2(1, 70);
    sh.setPlusMinus(1, 13);
}

// A top strip of 0 cards stands for settings not yet filled in. The function itself sets that
// field to 13, so a second call changes nothing and settings the user has changed since are kept.
void FirstUseShuffleDefaults(UserSettingsRecord& us)
{
    if (us.TopStripCards() != 0)
        return;
    us.setGrabPlusMinus(6);
    us.setPlugPlusMinus(6);
    us.setGrabMode(1);
    us.setRifflePlusMinus(1);
    us.setStripPlusMinus(3);
    us.setTopStripCards(13);
    us.setBottomStripCards(13);
    us.setRiffleAmount(2);
    us.setNeatPiles(-1);
}

} // namespace kel
