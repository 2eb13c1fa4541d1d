/*
 * Moves composition-dependent rows between the strategy record and editable texts. DoIndMaskCD
 * fills the rows from the record, and DoInd parses them into the record and then calls
 * DoIndMaskCD, so what is shown is what was stored. ChkIt and the spinner both go through DoInd,
 * which means the checks run on stored values and a failed check does not undo the storing. The
 * record is held by reference and must outlive the form.
 */
#include "strategy/play/compdep.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/boxnumber.h"
#include "strategy/play/indextables.h"

namespace kel::play {

namespace {

std::string Trim(const std::string& s)
{
    // A text of nothing but blanks and tabs ends here; without this test substr would be given
    // npos as its start and throw.
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return {};
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// A typed text as a number (base/boxnumber.h); false when it is not one.
bool Number(const std::string& text, double& out)
{
    // The caller's variable is overwritten even when there is no number, with 0, so the returned
    // flag has to be tested.
    const std::optional<double> v = BoxNumber(text);
    out = v.value_or(0);
    return v && std::isfinite(*v);
}

// A card text as a card value 0..10: above 10 is a ten, not a number (or below 1) no card.
uint8_t Card(const std::string& text)
{
    double v = 0;
    if (!Number(text, v))
        return 0;
    // Under the default rounding mode nearbyint takes halves to the even number, so 2.5 is card 2
    // and 3.5 is card 4.
    const long r = std::lround(std::nearbyint(v));
    return static_cast<uint8_t>(std::clamp<long>(r, 0, 10));
}

// Card 0 stands for no card and gives an empty text, and a ten is written "10", so a typed T or X
// comes back as 10 after conversion.
std::string CardText(int c)
{
    if (c == 0)
        return {};
    return c == 1 ? "A" : std::to_string(c);
}

// The letter is given in lower case and its upper-case form is matched too. A replacement may be
// longer than one character, which is why the result is built in a second string.
std::string Replace(std::string s, char from, const std::string& to)
{
    std::string out;
    for (char c : s)
        if (c == from || c == static_cast<char>(std::toupper(static_cast<unsigned char>(from))))
            out += to;
        else
            out += c;
    return out;
}

} // namespace

std::string CompDepKindName(int kind)
{
    static constexpr const char* kNames[4] = {"Hard Hit/Stand", "Hard Double", "Surrender", "Insurance"};
    return kNames[std::clamp(kind, 0, 3)];
}

// The kind is clamped before the body runs, because DoIndMaskCD uses it at once to address the
// record.
CompDepForm::CompDepForm(StrategyRecord& strategy, int k, bool e, CompDepHooks hooks)
    : kind(std::clamp(k, 0, 3)), edit(e), s_(strategy), hooks_(std::move(hooks))
{
    DoIndMaskCD();
}

void CompDepForm::message(const std::string& text)
{
    // Calling an empty std::function throws, so a form without a message hook stays silent.
    if (hooks_.message)
        hooks_.message(text);
}

std::string CompDepForm::Instruction() const
{
    return "Use this table to add or edit " + CompDepKindName(kind) +
           " composition dependent indexes. First, set the spinner below to the number of CD indexes desired.";
}

// Discards whatever is typed in the rows, so unsaved texts must go through DoInd first.
void CompDepForm::DoIndMaskCD()
{
    count = std::clamp<int>(s_.CDCount(kind), 0, kMaxCompDepRows);
    rows.assign(static_cast<size_t>(count), {});
    for (int e = 0; e < count; ++e) {
        CompDepRow& r = rows[static_cast<size_t>(e)];
        r.dealer = CardText(s_.CDUpCard(kind, e));
        const int c1 = s_.CDCards(kind, e, 0), c2 = s_.CDCards(kind, e, 1), c3 = s_.CDCards(kind, e, 2);
        r.player = CardText(c1);
        // The second place is written even when empty if there is a third card, so cards 5, 0, 2
        // show as "5,,2" and parse back into the same places.
        if (c2 != 0 || c3 != 0)
            r.player += "," + CardText(c2);
        if (c3 != 0)
            r.player += "," + CardText(c3);
        // The index is stored 100 higher to fit an unsigned byte: 88 shows as -12.
        r.index = std::to_string(static_cast<int>(s_.CDIndex(kind, e)) - 100);
    }
}

void CompDepForm::DoInd()
{
    for (int e = 0; e < count && e < static_cast<int>(rows.size()); ++e) {
        CompDepRow& r = rows[static_cast<size_t>(e)];
        std::string d = Trim(r.dealer);
        if (d == "A" || d == "a")
            d = "1";
        else if (d == "T" || d == "t" || d == "X" || d == "x")
            d = "10";
        s_.setCDUpCard(kind, e, Card(d));

        // Letters become numbers before the text is split, so "T,a" is read as "10,1".
        std::string p = Replace(Replace(Replace(r.player, 't', "10"), 'x', "10"), 'a', "1");
        // Emptied first so that a hand shortened from three cards to two does not keep its old
        // third card.
        for (int c = 0; c < 3; ++c)
            s_.setCDCards(kind, e, c, 0);
        size_t start = 0;
        for (int c = 0; c < 3; ++c) {
            // Takes up to three parts between commas: "10,6" gives "10" and then "6", where the
            // missing comma ends the loop. Anything after a third comma is ignored.
            const size_t comma = p.find(',', start);
            s_.setCDCards(kind, e, c, Card(p.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }

        // A stored 0 would show as -100, below the lowest index that can be typed, so it is first
        // made 100, which is index 0.
        if (s_.CDIndex(kind, e) == 0)
            s_.setCDIndex(kind, e, 100);
        double v = 0;
        // A text that is not a number leaves the stored index alone, and the redisplay at the end
        // shows that index again.
        if (!Number(r.index, v)) {
            r.index.clear();
            continue;
        }
        // The inner clamp comes before the cast because converting a double outside the range of
        // int is undefined. The outer one keeps the stored byte within 1..199: "250" becomes 99
        // and is stored as 199.
        const int i = std::clamp(static_cast<int>(std::nearbyint(std::clamp(v, -1e6, 1e6))), -99, 99);
        s_.setCDIndex(kind, e, static_cast<uint8_t>(i + 100));
    }
    // The count must be stored before the redisplay, which takes its number of rows from the
    // record; otherwise newly added rows would vanish.
    s_.setCDCount(kind, static_cast<int16_t>(count));
    DoIndMaskCD();
}

bool CompDepForm::ChkIt()
{
    DoInd();
    for (int e = 0; e < count; ++e) {
        const int c1 = s_.CDCards(kind, e, 0), c2 = s_.CDCards(kind, e, 1), c3 = s_.CDCards(kind, e, 2);
        const int dealer = s_.CDUpCard(kind, e);
        // An ace counts as 1 in the sum, so for Surrender 10,6 passes with 16 while A,6 fails with
        // 7.
        const int sum = c1 + c2 + c3;
        const char* fault = nullptr;
        // The tests run in order and one fault is reported per row, so the sum ranges are reached
        // once the number of cards and the dealer card have passed.
        if (c3 != 0 && kind != 0)
            fault = ": Double Down, Insurance and Surrender can only have two player cards.";
        else if (c2 == 0)
            fault = ": Must have at least two player cards.";
        else if (dealer == 0)
            fault = ": No dealer card specified.";
        else if (kind == 3 && dealer != 1)
            fault = ": Dealer card must be Ace for Insurance.";
        else if (kind == 1 && (sum > 11 || sum < 5))
            fault = ": Player cards out of range for Hard DD.";
        else if (kind == 2 && (sum > 17 || sum < 12))
            fault = ": Player cards out of range for Surrender.";
        else if (kind == 0 && (sum > 17 || sum < 11))
            fault = ": Player cards out of range for Hard H/S.";
        if (fault) {
            message("Row " + std::to_string(e + 1) + fault);
            return false;
        }
    }
    return true;
}

void CompDepForm::spCount_Change(int n)
{
    if (!edit) {
        message(kViewOnly);
        return;
    }
    count = std::clamp(n, 0, kMaxCompDepRows);
    // Resizing keeps the typed texts of the remaining rows and adds blank ones. DoInd then stores
    // them, where a plain redisplay would lose them.
    rows.resize(static_cast<size_t>(count));
    DoInd();
}

bool CompDepForm::GCD_Click()
{
    if (edit)
        return true;
    message(kViewOnly);
    return false;
}

// In edit mode this also stores the typed rows, since ChkIt begins with DoInd.
bool CompDepForm::CanClose() { return !edit || ChkIt(); }

} // namespace kel::play
