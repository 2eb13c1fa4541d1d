// The index-selection grid and the options of the Indexes page.
#include "setup/indexgrids.h"

#include <algorithm>
#include <array>

#include "setup/pagelogic.h"

namespace kel::setup {

namespace {

// The position is the kind number and also the index of the matching optType box, so the order is
// fixed. Slot 0 stays blank for "no table".
constexpr std::array<std::string_view, 8> kTableNames = {"", "Hard DD", "Soft DD", "Split", "Soft H/S",
                                                         "Surrender", "Hard H/S", "Insurance"};

// The blank seventh label still takes a grid row, so 8,8 sits in grid row 8 and its choice byte is
// addressed with row 8. Dropping the blank would shift the bytes used for both pairs.
constexpr std::string_view kSurrenderRows[] = {"17", "16", "15", "14", "13", "12", "", "8,8", "7,7"};
constexpr std::string_view kSplitRows[] = {"A,A", "X,X", "9,9", "8,8", "7,7", "6,6", "5,5", "4,4", "3,3", "2,2"};
constexpr std::string_view kHardDDRows[] = {"11", "10", "9", "8", "7"};
constexpr std::string_view kSoftDDRows[] = {"A9", "A8", "A7", "A6", "A5", "A4", "A3", "A2"};
constexpr std::string_view kSoftHSRows[] = {"A7"};
constexpr std::string_view kHardHSRows[] = {"17", "16", "15", "14", "13", "12"};

constexpr std::string_view kHardDDRowsHC[] = {"11", "10", "9", "8", "7", "6", "5"};
constexpr std::string_view kSoftDDRowsHC[] = {"AT", "A9", "A8", "A7", "A6", "A5", "A4", "A3", "A2"};
constexpr std::string_view kSoftHSRowsHC[] = {"A8", "A7"};
// Ten rows is the limit for a table: choice bytes step 7 per row and 70 per column, so an eleventh
// row would land on row 1 of the next column.
constexpr std::string_view kHardHSRowsHC[] = {"21", "20", "19", "18", "17", "16", "15", "14", "13", "12"};

// The row count includes the header, so five labels give 6. The span only points at the labels,
// which must therefore outlive the layout.
template <size_t N>
constexpr IndexTableLayout Layout(int kind, const std::string_view (&rows)[N], int firstColumn = 1, int greyRow = 0)
{
    return IndexTableLayout{kind, static_cast<int>(N) + 1, std::span<const std::string_view>(rows), firstColumn, greyRow};
}

// Kinds 1..6 at their index; surrender against a dealer 7 to ace only in the normal layout.
const std::array<IndexTableLayout, 7> kNormal = {
    IndexTableLayout{},         Layout(1, kHardDDRows),        Layout(2, kSoftDDRows), Layout(3, kSplitRows),
    Layout(4, kSoftHSRows),     Layout(5, kSurrenderRows, 6), Layout(6, kHardHSRows)};
// Soft doubling has its first row, "AT", greyed here, and surrender is open from column 1.
const std::array<IndexTableLayout, 7> kHoleCard = {
    IndexTableLayout{},         Layout(1, kHardDDRowsHC),  Layout(2, kSoftDDRowsHC, 1, 1), Layout(3, kSplitRows),
    Layout(4, kSoftHSRowsHC),   Layout(5, kSurrenderRows), Layout(6, kHardHSRowsHC)};

constexpr std::string_view kHeader[] = {"", "2", "3", "4", "5", "6", "7", "8", "9", "X", "A"};
constexpr std::string_view kHeaderHC[] = {"",   "4",  "5",  "6",  "7",  "8",  "9",  "10", "11", "12", "13", "14",
                                          "15", "16", "17", "18", "19", "20", "AA", "A2", "A3", "A4", "A5", "A6"};

// "Hard DD|Split" gives two titles; an empty caption gives one empty title, so the result has at
// least one element.
std::vector<std::string> SplitTabs(const std::string& caption)
{
    std::vector<std::string> out(1);
    for (char ch : caption) {
        if (ch == '|')
            out.emplace_back();
        else
            out.back() += ch;
    }
    return out;
}

} // namespace

std::string_view IndexTableName(int kind)
{
    return kind >= 1 && kind <= 7 ? kTableNames[static_cast<size_t>(kind)] : std::string_view{};
}

int IndexTableKindOf(std::string_view caption)
{
    for (int k = 1; k <= 7; ++k)
        if (kTableNames[static_cast<size_t>(k)] == caption)
            return k;
    return 0;
}

// A kind outside 1 to 6, Insurance included, gets the blank entry 0, whose zero rows make
// IndexCellSelectable refuse every cell.
const IndexTableLayout& IndexLayout(int kind, bool holeCard)
{
    const auto& t = holeCard ? kHoleCard : kNormal;
    return t[static_cast<size_t>(kind >= 1 && kind <= 6 ? kind : 0)];
}

int IndexGridColumns(bool holeCard) { return holeCard ? 24 : 11; }

std::string_view IndexGridHeader(bool holeCard, int col)
{
    if (col < 0 || col >= IndexGridColumns(holeCard))
        return {};
    return holeCard ? kHeaderHC[col] : kHeader[col];
}

// The row test guards the label lookup below it. In the normal surrender table column 5 (header 6)
// is refused and column 6 (header 7) accepted.
bool IndexCellSelectable(const IndexTableLayout& l, int row, int col)
{
    if (row < 1 || row >= l.gridRows || col < l.firstColumn)
        return false;
    return !l.labels[static_cast<size_t>(row - 1)].empty();
}

// ---------------------------------------------------------------------------------------------

bool PageLogic::holeCarding() { return P().i16(8971) != 0; }

void PageLogic::optType_Click(int)
{
    if (form_.IndexTypesLoading)
        return;
    std::string caption;
    bool first = true;
    for (int i = 1; i <= 6; ++i)
        if (m().checked("optType", i)) {
            if (!first)
                caption += '|';
            caption += IndexTableName(i);
            first = false;
        }
    // With boxes 1 and 3 checked this is "Hard DD|Split". It must be set before DoIndMask, which
    // finds the table to show from these tabs.
    m().setText("VTabI", caption);
    DoIndMask();
    form_.DoIndMaskCD();
}

void PageLogic::DoIndMask()
{
    bool hc = holeCarding();
    m().setVisible("Panel3D5", 22, !hc);
    m().setVisible("Panel3D5", 29, !m().checked("optIndOpt", 0) && !m().checked("optIndOpt", 1) && !hc);
    if (hc) {
        DoIndMaskHC();
        return;
    }
    layoutIndexTable(false);
}

void PageLogic::DoIndMaskHC() { layoutIndexTable(true); }

// Cuts the grid to its header, then adds the rows of the table named by the current tab; without a
// usable tab the grid stays header-only and hidden. giColours_ is resized along with it, being
// indexed by row times columns plus column.
void PageLogic::layoutIndexTable(bool hc)
{
    SetupModel& mm = m();
    const int cols = IndexGridColumns(hc);
    if (mm.get("GI").cols != cols)
        mm.setCols("GI", cols);
    giWidths_.assign(static_cast<size_t>(cols), hc ? 300 : 330);
    if (hc)
        giWidths_[0] = 400;
    mm.setRows("GI", 1);
    for (int c = 0; c < cols; ++c)
        mm.setCell("GI", 0, c, std::string(IndexGridHeader(hc, c)));
    giColours_.assign(static_cast<size_t>(cols), CellColour::Plain);

    // A tab removed from the end leaves the last one current.
    int last = mm.tabCount("VTabI") - 1;
    if (mm.currentTab("VTabI") > last)
        mm.setCurrentTab("VTabI", last);
    std::vector<std::string> titles = SplitTabs(mm.text("VTabI"));
    // A negative current tab is read as the first title, which is empty when no type is checked,
    // and so hides the grid.
    int tab = std::max(0, mm.currentTab("VTabI"));
    std::string caption = tab < static_cast<int>(titles.size()) ? titles[static_cast<size_t>(tab)] : "";
    int kind = IndexTableKindOf(caption);
    if (caption.empty() || kind < 1 || kind > 6) {
        mm.setVisible("GI", -1, false);
        return;
    }

    const IndexTableLayout& l = IndexLayout(kind, hc);
    mm.setVisible("GI", -1, true);
    mm.setRows("GI", l.gridRows);
    giColours_.assign(static_cast<size_t>(l.gridRows * cols), CellColour::Plain);
    // GI_Click needs the kind later to find the choice byte of the clicked cell.
    ShownIndexTable = kind;
    for (int r = 1; r < l.gridRows; ++r) {
        mm.setCell("GI", r, 0, std::string(l.labels[static_cast<size_t>(r - 1)]));
        for (int c = 1; c < cols; ++c) {
            if (!IndexCellSelectable(l, r, c))
                continue;
            // Normal grid, Split (3), row 2, column 4: 3725 + 3 + 7 + 210 = byte 3945, with its
            // colour at 2 * 11 + 4 = 26.
            bool on = P().byte(IndexSelectionOffset(hc, kind, r, c)) != 0;
            giColours_[static_cast<size_t>(r * cols + c)] = on ? CellColour::Green : CellColour::Red;
        }
    }
    // Painted after the loop so that grey replaces the green or red just set; the stored bytes are
    // left alone.
    if (l.greyRow > 0)
        for (int c = 1; c < cols; ++c)
            giColours_[static_cast<size_t>(l.greyRow * cols + c)] = CellColour::Grey;
    mm.notify("GI");
}

CellColour PageLogic::GIColour(int row, int col) const
{
    const Control& g = form_.model().get("GI");
    // The column needs its own test, since one too large would otherwise pick a cell of the next
    // row.
    if (row < 0 || col < 0 || row >= g.rows || col >= g.cols)
        return CellColour::Plain;
    size_t i = static_cast<size_t>(row * g.cols + col);
    return i < giColours_.size() ? giColours_[i] : CellColour::Plain;
}

void PageLogic::GI_Click(int row, int col)
{
    // The colour doubles as the permission to toggle: header, unlabelled, closed and grey cells
    // are neither green nor red, so they are ignored.
    CellColour now = GIColour(row, col);
    if (now != CellColour::Green && now != CellColour::Red)
        return;
    bool hc = holeCarding();
    bool on = now == CellColour::Red;
    giColours_[static_cast<size_t>(row * m().get("GI").cols + col)] = on ? CellColour::Green : CellColour::Red;
    // Choosing writes 255, but layoutIndexTable takes any nonzero byte as chosen.
    P().setByte(IndexSelectionOffset(hc, ShownIndexTable, row, col), on ? 255 : 0);
    m().notify("GI");
}

void PageLogic::optIndOpt_Click(int index)
{
    SetupModel& mm = m();
    bool on = mm.checked("optIndOpt", index);
    if (index == 1) {
        mm.setVisible("Panel3D5", 19, !on);
        for (int i = 0; i < 4; ++i)
            mm.setVisible("SSInd", i, !on);
        for (int i : {3, 4, 6, 7})
            mm.setVisible("optIndOpt", i, !on);
        mm.setVisible("Panel3D5", 20, !on);
        mm.setVisible("Panel3D5", 21, on);
    }
    // The same condition stands in DoIndMask; the two must agree, or the panel's visibility would
    // depend on which ran last.
    if (index == 0 || index == 1)
        mm.setVisible("Panel3D5", 29,
                      !mm.checked("optIndOpt", 0) && !mm.checked("optIndOpt", 1) && !holeCarding());
    // Option 4 depends on option 3: clearing 3 clears 4, and checking 4 checks 3.
    if (index == 3 && !on)
        mm.setChecked("optIndOpt", 4, false);
    if (index == 4 && on)
        mm.setChecked("optIndOpt", 3, true);
    // Options 5 and 6 exclude each other, while 6 and 7 each need optCreate; optCreate_Click holds
    // the reverse, clearing both when it is switched off.
    if (index == 5 && on)
        mm.setChecked("optIndOpt", 6, false);
    if (index == 6 && on) {
        mm.setChecked("optIndOpt", 5, false);
        mm.setChecked("optCreate", true);
    }
    if (index == 7 && on)
        mm.setChecked("optCreate", true);
    // Option 0 excludes all four optSets boxes; optSets_Click clears it in turn when one of them
    // is checked.
    if (index == 0 && on)
        for (int i = 0; i < 4; ++i)
            mm.setChecked("optSets", i, false);
}

void PageLogic::optSets_Click(int index)
{
    if (m().checked("optSets", index))
        m().setChecked("optIndOpt", 0, false);
}

void PageLogic::optCreate_Click()
{
    SetupModel& mm = m();
    bool on = mm.checked("optCreate");
    mm.setVisible("Text3", -1, on);
    mm.setVisible("SSShow", -1, on);
    if (!on) {
        mm.setChecked("optIndOpt", 7, false);
        mm.setChecked("optIndOpt", 6, false);
    }
}

void PageLogic::optSpeed_Click(int index)
{
    // Stores the index only if that button is the selected one, so a call for a button that is not
    // selected leaves the record unchanged.
    if (m().selected("optSpeed") == index)
        P().setI16(4439, static_cast<int16_t>(index));
}

} // namespace kel::setup
