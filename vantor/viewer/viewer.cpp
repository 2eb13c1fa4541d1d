/*
 * Drives the controls of the Vantor page without a window: each handler stores its choice, adjusts
 * the boxes linked to it and recalculates. Load puts stored settings on the controls with the
 * handlers held back, then reads the first game; Unload writes the settings back. A deck or rule
 * change goes through DoRead, which replaces the game, then DoSums, then docalc, which hands
 * controls, game and sums to the calculation. Summaries, bet report and reference book share the
 * state s_ with the main page, so they save or restore what they change. Busy flags stop linked
 * boxes from setting each other off in circles.
 */
#include "vantor/viewer/viewer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/boxnumber.h"
#include "base/format.h"
#include "base/vbnum.h"
#include "vantor/betreport.h"
#include "vantor/referencebook.h"
#include "vantor/summary.h"

namespace kel {

namespace {

// Colours are packed with red in the low byte, then green times 256, then blue times 65536; kCyan
// therefore has full green and blue and no red.
constexpr uint32_t kGrey = 192 + 192 * 256 + 192 * 65536;
constexpr uint32_t kCyan = 255 * 256 + 255 * 65536;

// Design value, lowest, highest and step of each spin box.
struct SpinDesign {
    double value, min, max;
    int step;
};
// The position in this list is the index used with XP(i), so an entry moved here changes which box
// gets the range.
constexpr std::array<SpinDesign, vantorxp::Count> kSpinDesign{{
    {130, 52, 130, 1}, {1, 0, 9, 1},   {100, 10, 600, 1}, {400, 100, 32000, 25}, {5, 1, 30000, 1},
    {1, 1, 10000, 1},  {1, 0, 9, 1},   {8, 1, 100, 1},    {1, 0, 9, 1},          {400, 0, 32000, 1},
    {20, 1, 242, 1},   {10, 1, 14, 1}, {130, 1, 130, 1},  {100, 0, 100, 1},      {130, 1, 250, 1},
    {1, 0, 50, 1},
}};

// Ramp of the custom bets by deck class, grid rows 2..13 (100 = as much as the spread allows).
constexpr std::array<int, 12> kRampOneDeck{1, 1, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100};
constexpr std::array<int, 12> kRampTwoDecks{1, 1, 1, 2, 100, 100, 100, 100, 100, 100, 100, 100};
// DoSpread reads entry r - 2 for grid row r: here row 6 is 4 units, row 7 is 6, and from row 8 on
// the 100 is cut to the spread.
constexpr std::array<int, 12> kRampShoe{1, 1, 1, 2, 4, 6, 100, 100, 100, 100, 100, 100};

// The widest shuffle-point range (cards behind the shuffle point) by deck index.
constexpr std::array<std::pair<double, double>, 5> kShufflePointRanges{
    {{52, 156}, {26, 130}, {26, 78}, {26, 52}, {13, 26}}};

// A negative index would turn into a huge one, so callers check or clamp their choice before
// indexing with it.
size_t At(int i) { return static_cast<size_t>(i); }

std::string Trim(const std::string& s)
{
    const size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    // Strips blanks and tabs alone; a text of nothing else has already returned empty, so neither
    // search can fail here.
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// A whole number of a cell as the custom-bet grid is read back, rounded: an empty cell reads 0,
// and a text that is no number, or a number with a sign in front, reads nothing.
std::optional<int32_t> ZeroPrefixedNumber(const std::string& text)
{
    const std::string t = Trim(text);
    // The empty test must come first, because the sign test below looks at the first character.
    if (t.empty())
        return 0;
    const std::optional<double> v = t[0] == '-' || t[0] == '+' ? std::nullopt : BoxNumber(t);
    if (!v)
        return std::nullopt;
    return CLng(*v);
}

// A percentage rounded to the one decimal the readout shows. The rounding is done on a text with a
// point, whatever the user's decimal sign.
double RoundedToTenths(double v) { return Val(Format(v, "#0.0", FormatLocale::EnglishUS())); }

} // namespace

// The steps grow with the index yet the pieces join up: 31 gives 3.875%, 32 gives 4.00%, 70 gives
// 13.50% and 71 gives 14.0%. The last character is the percent sign, which TakeInputs and Unload
// cut off before they read the number.
std::string VantorRiskText(int v)
{
    if (v < 32)
        return Format(v / 8.0, "#0.000") + "%";
    if (v < 71)
        return Format(v / 4.0 - 4, "#0.00") + "%";
    return Format(v / 2.0 + 13.5 - 35, "#0.0") + "%";
}

// Index 1 is the first text, so 10 gives "1.0"; an index outside 1 to 14 gives nothing and the
// caller leaves its text alone.
std::optional<std::string> VantorKellyText(int v)
{
    static constexpr std::array<const char*, 14> kTexts{".0625", ".125", ".25", ".4",  ".5",   ".6",  ".7",
                                                        ".8",    ".9",   "1.0", "1.25", "1.5", "1.75", "2"};
    if (v < 1 || v > 14)
        return std::nullopt;
    return std::string(kTexts[At(v - 1)]);
}

// The value 1 is spelled as the list in VantorKellyText spells it. SetKellyText compares texts, so
// another spelling of the same number would count as a change.
std::string VantorKellyStoredText(float kelly)
{
    return kelly == 1.0f ? std::string("1.0") : BoxText(SingleText(kelly));
}

std::string VantorBankrollText(double amount)
{
    return Format(amount, "Currency");
}

// Takes the first list position whose amount reaches the given one, so an amount between two
// positions goes to the upper one. An amount above the whole list gets the last position.
int VantorBankrollIndexOf(double amount)
{
    for (int v = 1; v <= kBookOptimalBankIndex; ++v)
        if (VantorBankrollOfIndex(v) >= amount)
            return v;
    return kBookOptimalBankIndex;
}

// The limits come from the settings field found by its offset, so the check follows the field's
// own definition. If no field has that offset, being finite is enough.
bool SimplifyLevelTaken(double typed)
{
    for (const FileField& f : UserSettingsFields())
        if (f.offset == kSimplifyLevelsOffset)
            return std::isfinite(typed) && FieldAccepts(f, static_cast<float>(typed));
    return std::isfinite(typed);
}

std::string SimplifyLevelRefusal(const std::string& typed)
{
    return "The Simplify Table takes numbers between -3.4E+38 and 3.4E+38; " + Trim(typed) + " was not taken.";
}

// Rewrites the caller's text in place, even when no number comes out of it. Digits, points and
// commas stay; a minus sign is blanked like other characters.
std::optional<float> VantorStripD(std::string& text)
{
    // One blank for each character, however many bytes it takes: the space that groups digits
    // ("1 234,50 €") stays one.
    std::string kept;
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are dropped. The three bytes of
    // the euro sign thus leave one blank, from the first byte.
    for (const char c : text)
        if ((c >= '0' && c <= '9') || c == '.' || c == ',')
            kept += c;
        else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            kept += ' ';
    text = kept;
    const std::optional<double> v = BoxNumber(text);
    if (!v)
        return std::nullopt;
    return static_cast<float>(*v);
}

// Copies depth columns 30 to 59 over columns 0 to 29 in place. The two halves do not overlap, so
// the order of copying does not matter, and the upper half stays whole: VantorLastFullRound, which
// reads from it, gives the same answer before and after. The histogram holds one block of cells()
// entries for each bin, hence the offset bin * cells.
void VantorShiftToRounds(VantorGame& g)
{
    const int cells = g.cells();
    for (int row = 0; row <= g.lastRow(); ++row)
        for (int d = 0; d < 30; ++d) {
            const size_t to = At(VantorGame::Cell(row, d)), from = At(VantorGame::Cell(row, d + 30));
            g.winLoss[to] = g.winLoss[from];
            g.occ[to] = g.occ[from];
            for (int bin = 0; bin < vantorgame::kBins; ++bin)
                g.hist[At(bin * cells) + to] = g.hist[At(bin * cells) + from];
        }
}

// Finds the last round before the first one that was reached less than half as often as round 1.
// With 1000 in round 1 and 480 in round 5 the limit is 500, so the answer is 4. If no round up to
// 9 falls below the limit, the answer is 9.
int VantorLastFullRound(const VantorGame& g)
{
    auto roundSum = [&](int r) {
        double s = 0;
        for (int row = 0; row <= g.lastRow(); ++row)
            s += g.occ[At(VantorGame::Cell(row, r + 30))];
        return s;
    };
    const double first = roundSum(1);
    for (int r = 2; r <= 9; ++r)
        if (first * 0.5 > roundSum(r))
            return r - 1;
    return 9;
}

std::vector<std::string> VantorRowLabels(const VantorGame& g)
{
    // Labels are indexed by grid row: game row 0 is grid row 2, and entries 0 and 1 stay empty for
    // the head rows. With a base of -3, row 2 reads "-1<=" and row 3 reads "0".
    const int base = VantorTopCount(g.header.lowestTCIndex);
    const int last = g.lastRow() + 2;
    std::vector<std::string> labels(At(last + 1));
    labels[2] = std::to_string(base + 2) + "<=";
    for (int r = 3; r <= last; ++r)
        labels[At(r)] = std::to_string(r + base);
    // In the old layout the last two rows carry no count, and row 13 is the open-ended top. Row 13
    // is set after the clearing, so its label stands even if it was one of the rows cleared.
    if (g.layout == VantorLayout::Old) {
        labels[At(last)].clear();
        labels[At(last - 1)].clear();
        labels[13] = std::to_string(base + 13) + ">=";
    } else {
        labels[At(last)] = std::to_string(base + last) + ">=";
    }
    return labels;
}

std::string VantorTableClipText(const TableModel& table)
{
    std::string out;
    for (int r = 0; r < table.rows(); ++r) {
        for (int c = 0; c < table.cols(); ++c) {
            if (c > 0)
                out += '\t';
            // A line break inside a cell becomes a blank, since in the pasted text it would start
            // a new row.
            for (char ch : table.text(r, c))
                out += ch == '\n' || ch == '\r' ? ' ' : ch;
        }
        out += '\n';
    }
    return out;
}

// ------------------------------------------------------------------------------------------------

VantorViewer::VantorViewer()
{
    // Gives the grids a size before a game has been read; Load writes and paints cells ahead of
    // the first read, and SizeVantorGrids fits them to the game later.
    s_.ga.resize(16, 7);
    s_.gcb.resize(16, 1);
    s_.gb.resize(4, 13);
    s_.g11.resize(4, 2);
}

void VantorViewer::Say(const std::string& text)
{
    // Without a callback the message is dropped, so the viewer can run with nobody to show
    // messages to.
    if (say)
        say(text);
}

void VantorViewer::SetRun(VantorResultsFile file, const VantorViewerRun& run)
{
    // Takes over the file and drops the game on show. Until DoRead succeeds there is no game, and
    // docalc, DoSums and DoGOP return at once.
    file_ = std::make_unique<VantorResultsFile>(std::move(file));
    run_ = run;
    game_.reset();
}

Status VantorViewer::SwitchRun(VantorResultsFile file, const VantorViewerRun& run)
{
    // Every game of the run must be readable: a game that is not would leave the viewer showing a
    // game of the previous run under the new run's title once it is chosen.
    auto probe = std::make_unique<VantorGame>();
    for (int deck = 0; deck < static_cast<int>(kVantorDeckCounts.size()); ++deck)
        for (int choice = 0; choice < static_cast<int>(kVantorRuleChoices.size()); ++choice) {
            const int slot = VantorSlotOfRuleChoice(choice);
            // Deck and slot pairs that CheckVantorGame turns down are passed over and do not count
            // as failures.
            if (!CheckVantorGame(deck, slot))
                continue;
            // Returns before anything of the viewer has changed, so the run on show stays complete
            // with its file, title and game.
            if (Status s = file.ReadGame(deck, slot, *probe); !s)
                return s;
        }
    ShowRun(std::move(file), run);
    return Status::Ok();
}

void VantorViewer::ShowRun(VantorResultsFile file, const VantorViewerRun& run)
{
    // The deck and rule choices on the controls carry over to the new run. After SetRun there is
    // no earlier game, so DoRead has nothing to go back to if the read fails.
    SetRun(std::move(file), run);
    caption = "Vantor It! - " + run_.title;
    DoRead();
    docalc();
}

// ---- Load ----------------------------------------------------------------------------------

void VantorViewer::Load(UserSettingsRecord& st)
{
    // The record is kept by pointer until Unload clears it, because OptB_Click and
    // GSimp_CellEdited write to it straight away. It must stay alive and in place that long.
    settings_ = &st;
    // Step 1: every opening starts from the design state of the controls; the members stay.
    s_.summaryMode = false;
    // With QVReady off DoRead stops before it touches the file; with calcOn off XP_Change stops
    // before its closing docalc.
    QVReady = false;
    s_.calcOn = false;
    // The boxes are written directly, not through SetXP, so no change handler runs and no old
    // range can refuse a design value.
    for (size_t i = 0; i < kSpinDesign.size(); ++i) {
        s_.xp[i] = {kSpinDesign[i].value, kSpinDesign[i].min, kSpinDesign[i].max};
        xpStep[i] = kSpinDesign[i].step;
    }
    s_.manualMinBet = s_.twoHands = s_.freeze = s_.backCounting = s_.departureAdjust = false;
    s_.penetrationInRounds = false;
    optFunc = -1;
    optSimp = -1;
    optB = false;
    optRoundsVisible = xp12Visible = optDDVisible = false;
    optRoundsEnabled = true;
    d10Notice = false;
    txtBankroll = txtRisk = txtKelly = "Text1";
    txtFake = {};
    xpxCaption = "XPx";
    shufflePointCaption = "Shuffle Point:";
    currentTab = 0;

    // Step 2.
    caption = "Vantor It! - " + run_.title;

    // Step 3: the simplify table's default.
    bool empty = true;
    // Only when all five levels are 0 do the first four become 2, 4, 6 and 8; the fifth stays 0.
    // One stored level is enough to keep the table as it is.
    for (size_t i = 0; i < 5; ++i)
        empty = empty && st.VantorSimplify(i) == 0;
    if (empty)
        for (size_t i = 0; i < 4; ++i)
            st.setVantorSimplify(i, static_cast<float>(2 * (i + 1)));

    // Steps 4 and 6: the lists; their handlers read and recalculate nothing yet.
    s_.updating = true;
    // While updating is set, up to step 15, XP_Change returns at once, so each SetXP below stores
    // its value and sets nothing else off.
    optRules3 = 0;
    Combo1_Click(0);
    optDecks_Click(0);
    optDecks2 = 0;
    optTable = 0;

    // Steps 7 and 8: the stored choices; a value a control refuses keeps the control as it is.
    if (st.VantorCustomBets(13) > 0) {
        // A positive stored bet for row 13 is taken as the sign that choices have been stored
        // before; without it only the simplify choice is set.
        const int rule = st.VantorOptions(0), deck = st.VantorOptions(1);
        if (rule >= 0 && rule <= 8)
            Combo1_Click(rule);
        if (deck >= 0 && deck <= 4)
            optDecks_Click(deck);
        // The shuffle point's range follows the deck count only once a game is read; the stored
        // point is taken within the widest range of the stored deck count, so that a one-, two- or
        // four-deck shuffle point is not lost to the eight-deck range of the design.
        if (deck >= 0 && deck <= 4)
            XP(0).SetRange(kShufflePointRanges[At(deck)].first, kShufflePointRanges[At(deck)].second);
        // Each pair is a box and the settings element that holds it, and must match the elements
        // Unload writes. The loop has to follow optDecks_Click, which sets box 7 to the deck
        // count's own spread and would overwrite the stored one.
        static constexpr std::array<std::pair<int, size_t>, 8> kSpins{
            {{0, 2}, {1, 3}, {2, 4}, {3, 5}, {4, 6}, {5, 7}, {7, 8}, {15, 17}}};
        for (const auto& [box, element] : kSpins)
            SetXP(box, st.VantorOptions(element));
        Opt2_Click(st.VantorOptions(10) != 0);
        optBC_Click(st.VantorOptions(11) != 0);
        if (const int i = st.VantorOptions(12); i >= 0 && i <= 3)
            OptSimp_Click(i);
        if (const int i = st.VantorOptions(16); i >= 0 && i <= 3)
            OptFunc_Click(i);
    } else {
        OptSimp_Click(2);
    }
    // Must come after the stored choices, which it may replace, and before the first read in step
    // 17.
    OpenOnAHeldGame();

    // Step 9: the bankroll page's defaults.
    static constexpr std::array<int16_t, 3> kBankDefaults{412, 70, 10};
    // A stored 0 stands for "not set". The defaults go to boxes 9, 10 and 11: 70 shows as a risk
    // of 13.50% and 10 as a Kelly factor of 1.0.
    for (size_t k = 0; k < 3; ++k)
        if (st.VantorOptions(13 + k) == 0)
            st.setVantorOptions(13 + k, kBankDefaults[k]);
    if (st.VantorBankroll() == 0)
        st.setVantorBankroll(2000);
    if (st.VantorRisk() == 0)
        st.setVantorRisk(13.5f);
    if (st.VantorKelly() == 0)
        st.setVantorKelly(1.0f);
    for (int k = 0; k < 3; ++k)
        SetXP(9 + k, st.VantorOptions(At(13 + k)));

    // Steps 10 to 13.
    SetRiskText(VantorRiskText(static_cast<int>(XP(10).value)));
    txtBankroll = VantorBankrollText(st.VantorBankroll());
    SetKellyText(VantorKellyStoredText(st.VantorKelly()));

    // Step 14: the stored custom bets; a row stored as 0 keeps the bet of the last opening.
    if (s_.gcb.rows() < 16)
        s_.gcb.resize(16, 1);
    for (int row = 2; row <= 15; ++row) {
        if (const int16_t b = st.VantorCustomBets(At(row)); b != 0)
            CustomBets[At(row)] = b;
        s_.gcb.setText(row, 0, std::to_string(CustomBets[At(row)]));
    }

    // Steps 15 and 16.
    s_.updating = false;
    WriteVantorGridHeads(s_);
    // A non-zero stored flag hides columns 1 to 19 by giving them width 0; column 0 is not tested
    // and keeps its automatic width.
    for (int c = 0; c < s_.gb.cols(); ++c)
        s_.gb.setColWidth(c, c < 20 && c > 0 &&
                                     st.VantorColumns(At(c)) != 0
                                 ? 0
                                 : TableModel::kAutoWidth);

    // Step 17: the first read.
    QVReady = true;
    // Chooses the rule already chosen: now that QVReady is set, the same handler gets through to
    // the file.
    Combo1_Click(s_.ruleChoice);

    // Step 18: the custom row's colour.
    s_.gb.paint(3, 1, 3, 12, CellLook{kCyan, colour::Black, std::nullopt, false});

    // Step 19: the hidden option, the complement of element 20.
    const bool tick = st.VantorOptions(20) == 0;
    // optB was reset to false above, so the handler runs only for a stored 0, and the 0 it writes
    // back changes nothing in the record.
    if (tick != optB)
        OptB_Click(tick);

    // Step 20: the simplify table.
    for (size_t c = 0; c < gsimp.size(); ++c)
        gsimp[c] = BoxText(SingleText(st.VantorSimplify(c)));
    for (size_t c = 0; c < s_.simplifyLevels.size(); ++c)
        s_.simplifyLevels[c] = st.VantorSimplify(c);

    // Steps 21 and 22: the default ramp, then the first recalculation.
    RampLoading = true;
    // DoSpread puts the ramp into CustomBets, but the numbers in the grid cells go into WorkBets
    // over it. The stored bets written in step 14 therefore win once docalc copies WorkBets back.
    DoSpread();
    RampLoading = false;
    s_.calcOn = true;
    docalc();
}

std::string VantorViewer::GameReportRefusal() const
{
    // An empty answer means the report may go ahead. One cell with rounds in it is enough, so the
    // loop stops at the first.
    bool rounds = false;
    if (game_ && tablesShown())
        for (int cell = 0; cell < game_->cells() && !rounds; ++cell)
            rounds = game_->occ[At(cell)] > 0;
    return rounds ? std::string() : kVantorNoRoundsToPrintText;
}

void VantorViewer::OpenOnAHeldGame()
{
    // A run that does not hold the game chosen (a six-deck run opened on the eight-deck default)
    // opens on a game it holds; a header that cannot be read is left to the first read to report.
    VantorHeaderFields header;
    if (!file_ || !file_->ReadHeader(header))
        return;
    const std::optional<VantorGameChoice> held = VantorHeldGame(header, {s_.deckChoice, s_.ruleChoice});
    if (!held)
        return;  // the run holds no game: the notice says so
    // The deck change goes through its handler so that QVDecks, the ramp and the spread box follow
    // it. QVReady is still off during Load, so neither handler reads the file.
    if (held->deckChoice != s_.deckChoice) {
        optDecks_Click(held->deckChoice);
        XP(0).SetRange(kShufflePointRanges[At(held->deckChoice)].first, kShufflePointRanges[At(held->deckChoice)].second);
    }
    if (held->ruleChoice != s_.ruleChoice)
        Combo1_Click(held->ruleChoice);
}

void VantorViewer::Unload(UserSettingsRecord& st)
{
    // Each value is held to the 16-bit range of a settings element. Flags are stored as -1 for on
    // and 0 for off; Load takes any non-zero value as on.
    auto put = [&](size_t element, double v) { st.setVantorOptions(element, CIntClamped(v)); };
    put(0, s_.ruleChoice);
    put(1, s_.deckChoice);
    put(2, XP(0).value);
    put(3, XP(1).value);
    put(4, XP(2).value);
    put(5, XP(3).value);
    put(6, XP(4).value);
    put(7, XP(5).value);
    put(8, XP(7).value);
    put(9, s_.backCounting ? -1 : 0);
    put(10, s_.twoHands ? -1 : 0);
    put(11, s_.backCounting ? -1 : 0);
    put(17, XP(15).value);
    // A choice of -1 means none was made, and the stored element keeps its value.
    if (optFunc >= 0)
        put(16, optFunc);
    if (optSimp >= 0)
        put(12, optSimp);
    put(13, XP(9).value);
    put(14, XP(10).value);
    put(15, XP(11).value);

    // The risk is stored as 13.5 divided by the percentage shown, so 13.50% is stored as 1. A text
    // that is no number, or a 0 that could not be divided by, leaves the stored risk alone.
    if (txtRisk.size() > 1)
        if (const std::optional<double> r = BoxNumber(txtRisk.substr(0, txtRisk.size() - 1)); r && *r != 0)
            st.setVantorRisk(static_cast<float>(13.5 / *r));
    if (const std::optional<double> b = BoxNumber(txtBankroll))
        st.setVantorBankroll(CLngClamped(*b));
    if (const std::optional<double> k = BoxNumber(txtKelly))
        st.setVantorKelly(static_cast<float>(*k));

    for (int row = 2; row <= 15; ++row) {
        // The cap is applied to the member as well as to the stored value, because CustomBets
        // outlives the closing and serves the next Load for rows stored as 0.
        int32_t& b = CustomBets[At(row)];
        b = std::min(b, kVantorStoredCustomBetCap);
        st.setVantorCustomBets(At(row), static_cast<int16_t>(std::max<int32_t>(b, INT16_MIN)));
    }
    for (size_t c = 0; c < gsimp.size(); ++c) {
        // A cell that is no number becomes "0" on the page too, so text and stored level agree.
        if (!BoxNumber(gsimp[c]))
            gsimp[c] = "0";
        st.setVantorSimplify(c, static_cast<float>(BoxNumber(gsimp[c]).value_or(0)));
    }
    st.setVantorOptions(20, optB ? 0 : -1);
    // From here on the handlers no longer write to the record, which may go away once the viewer
    // is closed.
    settings_ = nullptr;
}

// ---- Reading -----------------------------------------------------------------------------

void VantorViewer::DoRead()
{
    ++doReadCount;
    ssPanel1Visible = ssPanel3Visible = false;
    // Rounds mode belongs to one-deck games; for other deck counts its controls are hidden and the
    // mode is switched off before the game is read.
    const bool single = s_.deckChoice == kVantorOneDeckIndex;
    if (!single) {
        optRoundsVisible = false;
        s_.penetrationInRounds = false;
        xp12Visible = false;
        shufflePointCaption = "Shuffle Point:";
    } else {
        optRoundsVisible = true;
    }
    // The last rule choice exists for one deck alone. The test uses QVDecks, so DoSpread or
    // cmdBack_Click must have brought it up to date before this call. The game on show is kept;
    // only the tables are hidden behind the notice.
    if (s_.ruleChoice == kVantorD10Choice && QVDecks != 1) {
        s_.view.tables = false;
        d10Notice = true;
        ssPanel1Caption = kVantorD10Notice;
        ssPanel1Visible = true;
        return;
    }
    d10Notice = false;
    ssPanel1Caption = kVantorNotSimulatedNotice;
    // Two more than this count is the last grid row GCB_CellEdited takes bets from: row 20 or row
    // 15.
    QVRowCount = run_.kind != 'C' && run_.extended != 0 ? 18 : 13;
    if (!QVReady || !file_) {
        DoSums();
        return;
    }

    // The game is read whole into a game of its own; a game that cannot be read leaves the game
    // on show (and the lists that chose it) as they were.
    auto g = std::make_unique<VantorGame>();
    const Status status = file_->ReadGame(s_.deckChoice, VantorSlotOfRuleChoice(s_.ruleChoice), *g);
    if (!status) {
        Say(status.message());
        if (game_) {
            // The handlers changed the choices and QVDecks before calling, so all three go back
            // together to those of the game still on show.
            s_.deckChoice = shownDeck_;
            s_.ruleChoice = shownRule_;
            QVDecks = kVantorDeckCounts[At(shownDeck_)];
        }
        return;
    }
    if (file_->layout() != VantorLayout::Old)
        optRoundsEnabled = true;
    if (file_->layout() == VantorLayout::Old) {
        s_.penetrationInRounds = false;
        optRoundsEnabled = false;
    }
    // The shift overwrites the game's first columns, so leaving rounds mode needs a fresh read.
    // That is why OptRounds_Click ends with DoRead.
    if (single && s_.penetrationInRounds)
        VantorShiftToRounds(*g);
    game_ = std::move(g);
    shownDeck_ = s_.deckChoice;
    shownRule_ = s_.ruleChoice;

    // The grids for the game's rows, their colours and the count labels.
    SizeVantorGrids(s_, *game_);
    WriteVantorGridHeads(s_);
    const int last = s_.ga.rows() - 1;
    s_.ga.paint(2, 1, last, 4, CellLook{kGrey, colour::Black, std::nullopt, false});
    s_.ga.paint(2, 5, last, 6, CellLook{colour::Green, colour::Black, std::nullopt, false});
    s_.gb.paint(2, 1, 3, 12, CellLook{colour::Green, colour::Black, std::nullopt, false});
    s_.gb.paint(3, 1, 3, 12, CellLook{kCyan, colour::Black, std::nullopt, false});
    const std::vector<std::string> labels = VantorRowLabels(*game_);
    for (int r = 2; r <= last; ++r)
        s_.ga.setText(r, 0, labels[At(r)]);
    // Resizing can bring rows without text. An empty cell reads as 0 in ZeroPrefixedNumber and
    // would turn the row's bet into 0, so it gets the bet held for that row.
    for (int r = 2; r <= last; ++r)
        if (s_.gcb.text(r, 0).empty())
            s_.gcb.setText(r, 0, std::to_string(CustomBets[At(r)]));

    // The back-count entry range.
    const int base = VantorTopCount(game_->header.lowestTCIndex);
    // The range runs from the count of the first grid row to ten above it. The flag keeps
    // XP_Change from building a summary if box 6 moves with its new range.
    EntryRangeBusy = true;
    XP(1).SetRange(base + 2, base + 12);
    XP(6).SetRange(base + 2, base + 12);
    EntryRangeBusy = false;

    // The sums must be ready first, since docalc passes them to the calculation as they are.
    DoSums();
    docalc();

    for (int n : {1, 2, 4, 6, 8})
        optDeck[At(n)] = game_->header.decks[At(n)] != 0;
    // The complement is 0 for -1 alone, so a rule is offered unless its header entry is -1: 0
    // gives -1 and 1 gives -2, both non-zero.
    for (int i = 0; i <= 8; ++i)
        optRules[At(i)] = static_cast<int16_t>(~game_->header.rules[At(i)]) != 0;

    ReadoutBusy = true;
    // With 8 decks and a shuffle point of 104 cards, 104 of 416 is 25%, so the percentage is 75
    // and the caption reads "6.00/8".
    const double cards = QVDecks * 52.0;
    const double pct = RoundedToTenths(100 - XP(0).value * 100 / cards);
    // Written past SetXP on purpose: the handler of box 13 would work back from the rounded
    // percentage and could move the shuffle point.
    if (pct >= XP(13).min && pct <= XP(13).max)
        XP(13).value = RoundHalfEven(pct);
    xpxCaption = Format(QVDecks - XP(0).value / 52, "#0.00") + "/" + std::to_string(QVDecks);
    ReadoutBusy = false;
}

void VantorViewer::DoSums()
{
    if (!game_)
        return;
    // The sums depend on the entry row, so a change of back counting or of box 1 has to come
    // through here before the next docalc.
    sums_ = DepthSums(*game_, VantorEntryRow(*game_, s_.backCounting, static_cast<int>(XP(1).value)));
}

void VantorViewer::TakeInputs(VantorViewState& st) const
{
    // Fills the state it is given, not s_ itself, so that DoSumm can fill a copy. Texts that are
    // no numbers count as 0, and choices not yet made fall back to bankroll growth and minimum
    // chip only.
    st.custBets = CustomBets;
    st.bankroll = BoxNumber(txtBankroll).value_or(0);
    st.riskPercent = txtRisk.empty() ? 0 : BoxNumber(txtRisk.substr(0, txtRisk.size() - 1)).value_or(0);
    st.kellyFactor = BoxNumber(txtKelly).value_or(0);
    st.function = optFunc < 0 ? VantorFunction::BankrollGrowth : static_cast<VantorFunction>(optFunc);
    st.simplify = optSimp < 0 ? VantorSimplify::MinChipOnly : static_cast<VantorSimplify>(optSimp);
    st.hiddenCalcOff = !optB;
}

void VantorViewer::docalc()
{
    if (!game_)
        return;
    // WorkBets is the source of the bets: DoSpread and GCB_CellEdited fill it, and the copy below
    // overwrites whatever CustomBets held in the rows in use.
    ++docalcCount;
    // The calculation's inputs from the controls.
    for (int r = 2; r <= QVLastRow(); ++r)
        CustomBets[At(r)] = WorkBets[At(r)];
    TakeInputs(s_);
    s_.deckCount = kVantorDeckCounts[At(std::clamp(s_.deckChoice, 0, 4))];
    s_.viewReady = QVReady;
    s_.spreadMax = MaxSpread;

    DocalcHooks hooks;
    // Lets the calculation run the cell handler, which can come back into docalc with custEdited
    // set.
    hooks.customBetEdit = [this] { GCB_CellEdited(1, 0); };
    const DocalcOutcome out = Docalc(s_, *game_, sums_, hooks);
    if (!out.message.empty())
        Say(out.message);
    // The panel shows the notice the read left in it.
    if (out.ran)
        ssPanel1Visible = ssPanel3Visible = s_.view.notIncluded;
}

void VantorViewer::DoSumm()
{
    if (!QVReady || !file_)
        return;
    ++doSummCount;
    // The main page's back counting is switched to that of the summary, which is why cmdSumm_Click
    // saves the main choice first.
    if (s_.backCounting != optBC2)
        optBC_Click(optBC2);
    VantorSummaryChoice choice;
    choice.measure = optTable;
    choice.deckIndex = optDecks2;
    choice.backCounting = optBC2;
    choice.entryCount = static_cast<int>(XP(6).value);
    choice.optimalBackCount = optCBC;
    // The calculation reads the controls as `docalc` hands them over.
    auto view = std::make_unique<VantorViewState>(s_);
    TakeInputs(*view);
    const VantorSummaryOutcome out = BuildVantorSummary(*file_, *view, choice, gs);
    if (!out.message.empty())
        Say(out.message);
}

void VantorViewer::cmdSumm_Click()
{
    if (optFunc == static_cast<int>(VantorFunction::OptimizeRisk)) {
        Say("Not available when optimizing for risk.");
        return;
    }
    optDecks2 = s_.deckChoice;
    s_.summaryMode = true;
    // Must be saved before DoSumm, which may switch back counting; cmdBack_Click puts it back.
    savedBackCount = s_.backCounting;
    DoSumm();
    summVisible = true;
}

void VantorViewer::DoGOP()
{
    if (!QVReady || !game_)
        return;
    // Back counting follows the report's own choice, and optBC_Click then renews the sums and the
    // main calculation before the report is built.
    DoSums();
    if (s_.backCounting != optBC3)
        optBC_Click(optBC3);
    VantorBetReportChoice choice;
    choice.deckChoice = s_.deckChoice;
    choice.ruleChoice = s_.ruleChoice;
    choice.backCounting = optBC3;
    choice.entry = XP(8).value;
    // A maximum of 0 tells the report that the game is not in rounds mode.
    choice.roundsMax = s_.penetrationInRounds ? static_cast<int>(XP(12).max) : 0;
    // The report works on the viewer's own state: the unit its search settles on stays in the
    // minimum bet, and the main page's next calculation starts from it.
    TakeInputs(s_);
    s_.viewReady = QVReady;
    // The namespace is needed here: inside this method the bare name would find the method itself,
    // not the free function.
    gop = kel::DoGOP(s_, *game_, choice).gop;
    betsVisible = true;
}

void VantorViewer::cmdBets_Click()
{
    if (optFunc == static_cast<int>(VantorFunction::OptimizeRisk)) {
        Say("Not available when optimizing for risk.");
        return;
    }
    // While QVReady is off, DoGOP returns at once, so a handler set off by these changes cannot
    // build a report from half-set controls.
    QVReady = false;
    optDecks3 = s_.deckChoice;
    // The report's entry box takes the range of the main box first; its value is then copied and
    // held to that range.
    XP(8).SetRange(XP(1).min, XP(1).max);
    optBC3 = s_.backCounting;
    XP(8).value = std::clamp(XP(1).value, XP(8).min, XP(8).max);
    optRules3 = s_.ruleChoice;
    // "&Back" puts the main back-counting choice back, as after the summaries.
    savedBackCount = s_.backCounting;
    QVReady = true;
    DoGOP();
}

void VantorViewer::OptRules3_Click(int index)
{
    // The main page's handler reads the new game before the report is built from it, so the main
    // page keeps the rule chosen here.
    optRules3 = index;
    Combo1_Click(index);
    DoGOP();
}

void VantorViewer::OptDecks3_Click(int index)
{
    optDecks3 = index;
    optDecks_Click(index);
    DoGOP();
}

void VantorViewer::OptBC3_Click(bool on)
{
    optBC3 = on;
    DoGOP();
}

VantorBookRun VantorViewer::cmdPQA_Click(const std::function<void(const TableModel&)>& show)
{
    if (!game_)
        return {};
    TakeInputs(s_);
    s_.spreadMax = MaxSpread;
    // The book sets the controls for each of its blocks; the viewer shows what it showed before.
    const auto keptCustomBets = CustomBets, keptWorkBets = WorkBets;
    const int16_t keptMaxSpread = MaxSpread;
    const TableModel keptGcb = s_.gcb;
    VantorBookHooks hooks;
    hooks.docalc.customBetEdit = [this] { GCB_CellEdited(1, 0); };
    // DoSpread writes to the viewer's members, while the book works on s_; the new bets and spread
    // therefore have to be copied across for its next calculation.
    hooks.spreadChanged = [this](VantorViewState&) {
        RampLoading = true;
        DoSpread();
        RampLoading = false;
        s_.custBets = CustomBets;
        s_.spreadMax = MaxSpread;
    };
    hooks.show = show;
    const VantorBookRun run = BuildReferenceBook(s_, *game_, hooks);
    if (!run.message.empty())
        Say(run.message);
    // When no call was counted the kept bets are not put back and nothing is recalculated.
    if (run.calls == 0)
        return run;
    CustomBets = keptCustomBets;
    WorkBets = keptWorkBets;
    MaxSpread = keptMaxSpread;
    s_.gcb = keptGcb;
    // These two controls lie outside s_, so they are set again from the state the book hands back.
    optSimp = static_cast<int>(s_.simplify);
    optDDVisible = s_.backCounting;
    DoSums();
    docalc();
    return run;
}

void VantorViewer::cmdBack_Click()
{
    betsVisible = false;
    s_.summaryMode = false;
    // In the summaries DoSpread sets QVDecks from the summary's own deck choice. It has to match
    // the main choice again before DoRead tests it.
    QVDecks = kVantorDeckCounts[At(std::clamp(s_.deckChoice, 0, 4))];
    DoRead();
    // The saved choice goes back after the read, so optBC_Click sums the game that is now on show.
    if (s_.backCounting != savedBackCount)
        optBC_Click(savedBackCount);
    docalc();
    summVisible = false;
}

void VantorViewer::OptTable_Click(int index)
{
    optTable = index;
    if (QVReady)
        DoSumm();
}

void VantorViewer::OptDecks2_Click(int index)
{
    // Set before the main handler runs, because DoSpread takes its deck count from here while the
    // summaries are open.
    optDecks2 = index;
    optDecks_Click(index);
    DoSumm();
}

void VantorViewer::OptBC2_Click(bool on)
{
    optBC2 = on;
    DoSumm();
}

void VantorViewer::optCBC_Click(bool on)
{
    optCBC = on;
    // The optimal back count implies back counting, so switching it on switches that on too;
    // switching it off leaves back counting as it is.
    if (on)
        optBC2 = true;
    DoSumm();
}

// ---- Settings ----------------------------------------------------------------------------

bool VantorViewer::SetXP(int i, double value)
{
    // Rounds half to even first, so 2.5 becomes 2. A value outside the range is refused and the
    // box keeps what it had. An unchanged value succeeds without running the handler, which also
    // ends chains between linked boxes.
    VantorSpin& box = XP(i);
    value = RoundHalfEven(value);
    if (value < box.min || value > box.max)
        return false;
    if (value == box.value)
        return true;
    box.value = value;
    XP_Change(i);
    return true;
}

void VantorViewer::ShowReadouts()
{
    // Before a shoe size is known there is nothing to divide by, and the readouts stay. The caller
    // sets ReadoutBusy so that the percentage box does not drive the shuffle point back.
    const int shoe = s_.shoeCards;
    if (shoe == 0)
        return;
    const double pct = RoundedToTenths(100 - XP(0).value * 100 / shoe);
    SetXP(13, pct);
    xpxCaption = Format(QVDecks - XP(0).value / 52, "#0.00") + "/" + std::to_string(QVDecks);
}

void VantorViewer::XP_Change(int i)
{
    // One change can pass through several of the blocks below, and their order matters: linked
    // boxes and bets are settled before the closing docalc.
    if (s_.updating || UnitAdjusting || ReadoutBusy)
        return;
    if (i == 15)
        docalc();
    if (i == 0) {
        ReadoutBusy = true;
        ShowReadouts();
        ReadoutBusy = false;
    }
    if (i == 14) {
        ReadoutBusy = true;
        // Box 14 rests at 130 and serves as a pair of arrows: a value below that is a step down,
        // any other a step up. It is put back to 130 directly, without its handler.
        const bool down = XP(14).value < 130;
        double d = QVDecks - XP(0).value / 52;
        const double cards = XP(0).value;
        // Here d is the number of decks dealt. Stepping up with one deck goes from 26 cards behind
        // the shuffle point to 20 (0.624 dealt) and then to 13 (0.75). Larger shoes move by half
        // decks: 6.0 goes down to Fix(11.999) / 2 = 5.5 or up to 6.5, and 5.7 goes to 5.5 or 6.0.
        // Without the 0.001 an exact half deck would not step down.
        if (QVDecks == 1)
            d = down ? (cards >= 20 ? 0.5 : 0.624) : (cards > 20 ? 0.624 : 0.75);
        else if (QVDecks == 2)
            d = down ? (cards >= 39 ? 1.0 : 1.25) : (cards > 39 ? 1.25 : 1.5);
        else
            d = down ? Fix(2 * d - 0.001) / 2 : Fix(2 * d + 1) / 2;
        XP(14).value = 130;
        const double shoe = s_.shoeCards;
        if (shoe != 0) {
            // If the cards left behind fall outside the range of box 0, d is worked back from the
            // nearest limit; SetXP would otherwise refuse the value and nothing would move.
            double c = shoe - 52 * d;
            if (XP(0).max < c)
                d = (shoe - XP(0).max) / 52;
            c = shoe - 52 * d;
            if (XP(0).min > c)
                d = (shoe - XP(0).min) / 52;
            SetXP(0, shoe - 52 * d);
            const double pct = RoundedToTenths(100 - XP(0).value * 100 / shoe);
            SetXP(13, pct);
            xpxCaption = Format(d, "#0.00") + "/" + std::to_string(QVDecks);
        }
        ReadoutBusy = false;
    }
    if (i == 13) {
        ReadoutBusy = true;
        const double shoe = s_.shoeCards;
        if (shoe != 0) {
            // With 416 cards, 75% leaves 104 behind. The percentage is then worked out again from
            // the cards really used: 100% asks for 0 cards, is held to 52 where that is the
            // lowest, and comes back as 87.5, which the box rounds to 88.
            double c = RoundHalfEven(shoe - XP(13).value * shoe / 100);
            c = std::clamp(c, XP(0).min, XP(0).max);
            SetXP(0, c);
            SetXP(13, RoundedToTenths(100 - c * 100 / shoe));
            xpxCaption = Format(QVDecks - c / 52, "#0.00") + "/" + std::to_string(QVDecks);
        }
        ReadoutBusy = false;
    }
    if (i == 4 || i == 5 || i == 7) {
        RampLoading = true;
        DoSpread();
        RampLoading = false;
    }
    if (i == 1)
        DoSums();
    if (i == 4) {
        if (RampLoading)
            return;
        // RampCalc keeps GCB_CellEdited from starting another docalc while this one runs. Box 4
        // returns here, so its recalculation does not wait for calcOn.
        RampCalc = true;
        DoSpread();
        docalc();
        RampCalc = false;
        return;
    }
    if (i == 6 && !EntryRangeBusy)
        DoSumm();
    if (i == 8)
        DoGOP();
    if (i == 9) {
        txtBankroll = VantorBankrollText(VantorBankrollOfIndex(static_cast<int>(XP(9).value)));
        // Read back from the text, so the amount used is the amount shown, with its rounding.
        Bankroll = CLngClamped(BoxNumber(txtBankroll).value_or(0));
        if (XP(4).value != 0)
            BankrollUnits = CLngClamped(Bankroll / XP(4).value);
    }
    if (i == 10) {
        // Without the flag the changed text would call this handler for box 10 again.
        RiskTextSync = true;
        SetRiskText(VantorRiskText(static_cast<int>(XP(10).value)));
        RiskTextSync = false;
    }
    // A changed text calls this handler once more for box 11; that pass finds the text equal and
    // goes no deeper.
    if (i == 11)
        if (const std::optional<std::string> t = VantorKellyText(static_cast<int>(XP(11).value)))
            SetKellyText(*t);
    if (i == 5 || i == 7) {
        RampLoading = true;
        DoSpread();
        RampLoading = false;
    }
    if (!s_.calcOn)
        return;
    docalc();
    if (i == 5)
        XP_Change(7);
    if (i == 12) {
        // The round count maps to the shuffle point as 27 minus rounds, so 1 gives 26 cards and 4
        // gives 23.
        SetXP(0, 27 - XP(12).value);
        docalc();
    }
}

void VantorViewer::Combo1_Click(int index)
{
    s_.ruleChoice = index;
    DoRead();
}

void VantorViewer::optDecks_Click(int index)
{
    s_.deckChoice = index;
    RampLoading = true;
    s_.decksChanging = true;
    // The default spread is 2 for one deck, 4 for two and 8 otherwise. DoSpread is still called
    // below, because SetXP runs no handler when the value is unchanged or Load is under way; it
    // also sets QVDecks, which DoRead needs.
    SetXP(7, index == 4 ? 2 : index == 3 ? 4 : 8);
    DoSpread();
    RampLoading = false;
    s_.decksChanging = false;
    DoRead();
}

void VantorViewer::OptRounds_Click(bool on)
{
    s_.penetrationInRounds = on;
    if (on && game_) {
        XP(12).max = VantorLastFullRound(*game_);
        SetXP(12, 1);
        // Repeats what the handler of box 12 does, because that handler does not run when the box
        // already stands at 1.
        SetXP(0, 27 - XP(12).value);
        xp12Visible = true;
        shufflePointCaption = "Shuffle Point/Rounds";
    } else {
        xp12Visible = false;
        shufflePointCaption = "Shuffle Point:";
    }
    DoRead();
}

void VantorViewer::Opt2_Click(bool on)
{
    s_.twoHands = on;
    docalc();
}

void VantorViewer::optBC_Click(bool on)
{
    s_.backCounting = on;
    // The entry row depends on this choice, so the sums are renewed before the calculation uses
    // them.
    DoSums();
    docalc();
    optDDVisible = on;
}

void VantorViewer::OptDD_Click(bool on)
{
    s_.departureAdjust = on;
    docalc();
}

void VantorViewer::OptAuto_Click(bool on)
{
    s_.manualMinBet = on;
    docalc();
}

void VantorViewer::OptFunc_Click(int index)
{
    optFunc = index;
    docalc();
}

void VantorViewer::OptB_Click(bool on)
{
    optB = on;
    const int16_t element = on ? 0 : -1;
    if (settings_)
        settings_->setVantorOptions(20, element);
    // Forces the manual minimum bet when the option goes off or when risk is optimized; switching
    // the option on does not clear it again.
    if (element != 0 || optFunc == static_cast<int>(VantorFunction::OptimizeRisk))
        s_.manualMinBet = true;
    docalc();
}

void VantorViewer::txtBankroll_Enter(const std::string& typed)
{
    if (UnitAdjusting)
        return;
    std::string text = typed;
    // After the message 10000 stands in for the text, so the number read below is there.
    if (!BoxNumber(text)) {
        Say(kVantorBankrollNotNumeric);
        text = "10000";
    }
    double b = *BoxNumber(text);
    if (b > 1000000)
        b = 1000000;
    if (b < 100)
        b = 100;
    const int32_t amount = CLngClamped(b);
    // Box 9 moves to the nearest list position at or above the amount. The flag stops its handler
    // from replacing the typed amount with the list's, and also skips its recalculation, so docalc
    // is called at the end.
    UnitAdjusting = true;
    SetXP(9, VantorBankrollIndexOf(amount));
    txtBankroll = VantorBankrollText(amount);
    Bankroll = amount;
    if (XP(4).value != 0)
        BankrollUnits = CLngClamped(amount / XP(4).value);
    UnitAdjusting = false;
    docalc();
}

void VantorViewer::SetRiskText(const std::string& text)
{
    // Equal text ends the exchange between text and box; a real change is passed to the box's
    // handler unless that handler is the one writing.
    if (text == txtRisk)
        return;
    txtRisk = text;
    if (!RiskTextSync)
        XP_Change(10);
}

void VantorViewer::SetKellyText(const std::string& text)
{
    if (text == txtKelly)
        return;
    txtKelly = text;
    if (!RiskTextSync)
        XP_Change(11);
}

void VantorViewer::txtRisk_Click()
{
    Say(kVantorUseSpinners);
}

void VantorViewer::txtKelly_Click()
{
    Say(kVantorUseSpinners);
}

void VantorViewer::txtFake_Click(int index)
{
    Say(index == 0 ? kVantorRiskCover : kVantorKellyCover);
    txtFake = {};
}

// ---- Custom bets -------------------------------------------------------------------------

void VantorViewer::DoSpread()
{
    ++doSpreadCount;
    const double unit = XP(4).value, spread = XP(7).value;
    const int deck = SummOpen() ? optDecks2 : s_.deckChoice;
    // The percentage box moves by 2 for one and two decks and by 1 for larger shoes.
    xpStep[13] = deck >= 3 ? 2 : 1;
    if (deck >= 0 && deck <= 4) {
        const std::array<int, 12>& ramp = deck == 4 ? kRampOneDeck : deck == 3 ? kRampTwoDecks : kRampShoe;
        for (int r = 2; r <= 13; ++r)
            CustomBets[At(r)] = ramp[At(r - 2)];
        QVDecks = kVantorDeckCounts[At(deck)];
    }
    // The ramps end at row 13; the further rows of longer tables repeat its bet.
    for (int r = 14; r <= 20; ++r)
        CustomBets[At(r)] = CustomBets[13];
    for (int r = 2; r <= QVLastRow(); ++r) {
        int32_t& b = CustomBets[At(r)];
        // Cut to the spread first, then multiplied by the unit. With a spread of 8 and a unit of
        // 25, a ramp entry of 4 gives 100 and an entry of 100 gives 200.
        if (b > spread)
            b = static_cast<int32_t>(spread);
        b = CLngClamped(b * unit);
        WorkBets[At(r)] = b;
        // A number already in the grid cell takes precedence over the ramp in WorkBets, while
        // CustomBets holds the ramp until docalc copies WorkBets over it.
        if (r < s_.gcb.rows())
            if (const std::optional<int32_t> v = ZeroPrefixedNumber(s_.gcb.text(r, 0)))
                WorkBets[At(r)] = *v;
    }
    MaxSpread = CIntClamped(spread);
}

void VantorViewer::SetCustomBetText(int row, const std::string& text)
{
    // Stores the text alone; the bet counts once GCB_CellEdited has read the grid.
    if (row >= 0 && row < s_.gcb.rows())
        s_.gcb.setText(row, 0, text);
}

void VantorViewer::GCB_CellEdited(int, int col)
{
    bool refused = false, held = false;
    for (int r = 2; r < s_.gcb.rows(); ++r) {
        std::string t = Trim(s_.gcb.text(r, col));
        // Takes off a hands prefix, so "2x25" is read as 25; a prefix is written again below when
        // two hands are played.
        if (t.size() > 1) {
            for (const char* prefix : {"1x", "2x", "3x"})
                if (t.rfind(prefix, 0) == 0)
                    t.erase(0, 2);
        }
        const std::optional<double> v = BoxNumber(t);
        int32_t& bet = CustomBets[At(r)];
        if (!v) {
            // Not a number: the row keeps the bet it had.
            refused = true;
        } else {
            // The sign is dropped and halves round to even, so -12.5 becomes 12.
            double b = RoundHalfEven(std::fabs(*v));
            if (b > kVantorMaxCustomBet) {
                b = kVantorMaxCustomBet;
                held = true;
            }
            bet = static_cast<int32_t>(b);
        }
        s_.gcb.setText(r, col, (s_.twoHands ? "2x" : "") + std::to_string(bet));
    }
    if (refused)
        Say(kVantorCustomBetNotNumeric);
    if (held)
        Say("A custom bet is held to " + Format(kVantorMaxCustomBet, "#,###") + ".");
    // While a ramp is being set or the page is not ready, the cells are tidied and CustomBets
    // updated, but nothing is calculated.
    if (!QVReady || RampLoading || RampCalc)
        return;
    for (int r = 2; r <= QVRowCount + 2; ++r) {
        // docalc copies WorkBets into CustomBets, so without this step the edit would be
        // overwritten by the old working bets.
        WorkBets[At(r)] = CustomBets[At(r)];
        if (r < s_.gcb.rows())
            if (const std::optional<int32_t> v = ZeroPrefixedNumber(s_.gcb.text(r, 0)))
                WorkBets[At(r)] = *v;
    }
    s_.custEdited = true;
    docalc();
    s_.custEdited = false;
}

void VantorViewer::GCB_FillDown(int c)
{
    const int last = s_.gcb.rows() - 1;
    // Here c is a row. Head rows and the last row have nothing to fill from or to.
    if (c >= last || c < 2)
        return;
    for (int r = c + 1; r <= last; ++r)
        s_.gcb.setText(r, 0, s_.gcb.text(c, 0));
    // One call after the loop checks the whole column and recalculates once.
    GCB_CellEdited(0, 0);
}

void VantorViewer::SetSimplifyText(int col, const std::string& text)
{
    if (col >= 0 && col < static_cast<int>(gsimp.size()))
        gsimp[At(col)] = text;
}

void VantorViewer::GSimp_LostFocus()
{
    for (std::string& t : gsimp)
        if (!BoxNumber(t))
            t = "0";
}

void VantorViewer::GSimp_CellEdited()
{
    // Runs first so that texts that are no numbers count as 0 in the loop below.
    GSimp_LostFocus();
    for (size_t c = 0; c < gsimp.size(); ++c) {
        // A number the settings file cannot keep (beyond a single's range) is refused as typed:
        // the cell goes back to the level it held.
        const double typed = BoxNumber(gsimp[c]).value_or(0);
        if (!SimplifyLevelTaken(typed)) {
            Say(SimplifyLevelRefusal(gsimp[c]));
            gsimp[c] = BoxText(SingleText(s_.simplifyLevels[c]));
            // A refused cell does not hold up the others; they are still taken and calculated.
            continue;
        }
        const float v = static_cast<float>(typed);
        s_.simplifyLevels[c] = v;
        if (settings_)
            settings_->setVantorSimplify(c, v);
    }
    docalc();
}

void VantorViewer::OptSimp_Click(int index)
{
    optSimp = index;
    docalc();
    // Runs the spread box's pass as if it had changed, so the ramp is built again for the new
    // choice; during Load that pass returns at once.
    XP_Change(7);
}

} // namespace kel
