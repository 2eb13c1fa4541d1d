/*
 * Turns a DefinitionPages model into five pages of Qt controls and carries user input back into
 * it. The constructor builds the pages and ends with render(), which copies the model into the
 * controls. A user's change goes the other way, to a model handler, to CheckCell or straight into
 * a model field, and render() follows where other controls depend on the result. The flag
 * rendering_ separates the two directions: while it is set, signals raised by the code's own
 * writes are ignored. The grids share one layout, with the title in row 0, labels in row 1 and
 * values from row 2, and modelCell() ties a value cell to its string in the model.
 */
#include "strategy/play/definitionpages.h"

#include "strategy/play/configurator.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace kel::play {

namespace {

constexpr const char* kTypeText =
    "A Single Srategy has one set of index tables. A simulation only requires one set of tables. However, if you "
    "wish to run different sims with different rules, you may want to add tables for the different rules. In this "
    "case, select Advanced and click on the options that require extra tables.";
constexpr const char* kCountsText =
    "Most counts start at zero. Use the grid below to enter starting counts for unbalanced strategies. The bottom "
    "grid is used for the point count values. Click on Half point support if there are fractional count values.";
constexpr const char* kSideCountText =
    "Select the cards to be side-counted. One side count is kept combining all of the selected cards.";
constexpr const char* kInsuranceText =
    "Normally, your insurance count value will be set according to the number of decks. Enter the values in the grid "
    "below. For complex insurance cover, you can use the bottom grid to vary the insurance count according to your "
    "hand.";
constexpr const char* kGroupsText =
    "Group Indexes are an alternate method of specifying indexes useful for simplified, unbalanced strategies. You "
    "can specify up to five groups. For each group, you can specify an index for each number of decks. When you "
    "specify indexes on the Tables page, just indicate which group the hand is in.";

// The plain text format keeps Qt from guessing at markup in the wording, and word wrap lets a long
// paragraph follow the width of the page. The parent owns the label.
QLabel* Instruction(const char* text, QWidget* parent)
{
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    return l;
}

// The page number becomes part of the object name, so page 5 is "pnlW(5)". The parent owns the
// page.
QWidget* Page(int number, QWidget* parent)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QStringLiteral("pnlW(%1)").arg(number));
    return w;
}

// Gives a control the object name of an array element: base "optx" with index 200 gives
// "optx(200)".
QString Name(const char* base, int index) { return QStringLiteral("%1(%2)").arg(QString::fromUtf8(base)).arg(index); }

// A grid as high as its rows.
void FitRows(QTableWidget* g) { g->setFixedHeight(g->rowCount() * 30 + 4); }

// Labels "1" .. "n" of the columns from `from`, after `before`.
std::vector<std::string> Numbered(int from, int n, std::vector<std::string> before = {})
{
    // The list passed in is a copy that grows and is returned. Numbered(2, 10, {"", "A"}) gives
    // eleven labels: an empty corner, "A", then "2" to "10". A list starting above n adds nothing.
    for (int i = from; i <= n; ++i)
        before.push_back(std::to_string(i));
    return before;
}

// Selects option `chosen` of a group (none for -1) without the group's own exclusivity getting in
// the way of clearing it.
template <size_t N>
void SelectOption(const std::array<QRadioButton*, N>& group, int chosen)
{
    // Qt ignores setChecked(false) on the checked button of an auto-exclusive group, so
    // exclusivity must be off for the whole group before a button is changed. The changes still
    // emit toggled, so callers keep rendering_ set meanwhile.
    for (QRadioButton* b : group)
        b->setAutoExclusive(false);
    // With chosen 2 in a group of four, button 2 is set and 0, 1 and 3 are cleared. With -1 no
    // index matches, so the group ends with nothing chosen.
    for (size_t i = 0; i < N; ++i)
        group[i]->setChecked(static_cast<int>(i) == chosen);
    for (QRadioButton* b : group)
        b->setAutoExclusive(true);
}

} // namespace

// The model and the record are held by reference and must outlive this object. The page widgets
// belong to the same parent as the view.
DefinitionPagesView::DefinitionPagesView(DefinitionPages& model, const StrategyRecord& record, MessageFn message,
                                         QWidget* parent)
    : QObject(parent), m_(model), rec_(record), message_(std::move(message))
{
    pages_[kTypePage] = buildTypePage(parent);
    pages_[kCountsPage] = buildCountsPage(parent);
    pages_[kSideCountPage] = buildSideCountPage(parent);
    pages_[kInsurancePage] = buildInsurancePage(parent);
    pages_[kGroupsPage] = buildGroupsPage(parent);
    // Has to come after the five builders, because render() uses controls from all of the pages
    // without testing for null.
    render();
}

// The labels decide the number of columns. titleFrom is the first column under the title: 0 lets
// it span the full width, while 1 leaves a corner above the row labels. With eleven labels and
// titleFrom 1 the title spans ten columns. Value rows stay without items until render() or the
// caller fills them.
QTableWidget* DefinitionPagesView::makeGrid(const QString& name, int rows, const std::vector<std::string>& labels,
                                            const QString& title, int titleFrom, QWidget* parent)
{
    const int cols = static_cast<int>(labels.size());
    auto* g = new QTableWidget(rows, cols, parent);
    g->setObjectName(name);
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing may start from a single click or a key press. What keeps the title and label cells
    // from being edited is the flags setCell() gives them, not this setting.
    g->setEditTriggers(QAbstractItemView::AllEditTriggers);
    for (int c = 0; c < titleFrom; ++c)
        setCell(g, 0, c, "", false);
    g->setSpan(0, titleFrom, 1, cols - titleFrom);
    setCell(g, 0, titleFrom, title.toStdString(), false);
    for (int c = 0; c < cols; ++c)
        setCell(g, 1, c, labels[static_cast<size_t>(c)], false);
    FitRows(g);
    // Greys the text of a disabled grid. render() disables the two insurance grids according to
    // the chosen rule, and their values stay readable.
    g->setStyleSheet(QStringLiteral("QTableWidget:disabled{color:rgb(192,192,192);}"));
    // Connected last, so filling the title and label rows above doesn't reach cellEdited().
    connect(g, &QTableWidget::itemChanged, this, [this, g](QTableWidgetItem* item) { cellEdited(g, item); });
    return g;
}

// Creates the item on first use and afterwards only updates it, so a repeated render() keeps the
// same items. Changing flags or text can emit itemChanged, so value cells are written only with
// rendering_ set; otherwise the write would be handled as user input.
void DefinitionPagesView::setCell(QTableWidget* grid, int row, int col, const std::string& text, bool editable)
{
    QTableWidgetItem* item = grid->item(row, col);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignCenter);
        grid->setItem(row, col, item);
    }
    item->setFlags(editable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable : Qt::ItemIsEnabled);
    item->setText(QString::fromStdString(text));
}

QWidget* DefinitionPagesView::buildTypePage(QWidget* parent)
{
    QWidget* w = Page(kTypePage, parent);
    auto* v = new QVBoxLayout(w);
    v->addWidget(Instruction(kTypeText, w));
    auto* pair = new QHBoxLayout;
    optcc_[1] = new QPushButton(QStringLiteral("&Single"), w);
    optcc_[1]->setObjectName(Name("optcc", 1));
    optcc_[0] = new QPushButton(QStringLiteral("&Advanced"), w);
    optcc_[0]->setObjectName(Name("optcc", 0));
    for (QPushButton* b : {optcc_[1], optcc_[0]}) {
        b->setCheckable(true);
        // In a dialog an auto-default button can be pressed by the Enter key, which would switch
        // the strategy type while the user is typing elsewhere.
        b->setAutoDefault(false);
        pair->addWidget(b);
    }
    // A click flips a checkable button by itself, even the one already pressed. The render() that
    // follows sets both buttons from the model, so one of the pair stays pressed. The clicked
    // signal isn't emitted by setChecked(), so no rendering_ test is needed here.
    connect(optcc_[1], &QPushButton::clicked, this, [this] {
        ChooseSingle(m_);
        render();
    });
    connect(optcc_[0], &QPushButton::clicked, this, [this] {
        ChooseAdvanced(m_);
        render();
    });
    pair->addStretch();
    v->addLayout(pair);
    auto* frame = new QGroupBox(QStringLiteral("Affecting Options"), w);
    auto* fv = new QVBoxLayout(frame);
    // The captions follow the order of AffectingOption, because the loop index chooses the
    // caption, the box number and the model entry together.
    const char* captions[4] = {"Double down after split", "Multiple deck", "Dealer hits soft 17", "European no hole card"};
    for (int i = 0; i < 4; ++i) {
        auto* box = new QCheckBox(QString::fromUtf8(captions[i]), frame);
        box->setObjectName(Name("optx", kAffectingBoxes[i]));
        optx_[kAffectingBoxes[i]] = box;
        fv->addWidget(box);
        // The handler passes the option 0..3, not the box number: the "Multiple deck" box is named
        // optx(200) but sets option 1.
        connect(box, &QCheckBox::toggled, this, [this, i](bool on) {
            if (rendering_)
                return;
            SetAffecting(m_, i, on);
            render();
        });
    }
    v->addWidget(frame);
    v->addStretch();
    return w;
}

QWidget* DefinitionPagesView::buildCountsPage(QWidget* parent)
{
    QWidget* w = Page(kCountsPage, parent);
    auto* v = new QVBoxLayout(w);
    v->addWidget(Instruction(kCountsText, w));
    G11_ = makeGrid(QStringLiteral("G11"), 3, Numbered(1, 8), QStringLiteral("Starting Count by Decks"), 0, w);
    v->addWidget(G11_);
    // Column r holds rank r, with the ace in column 1 and row labels in column 0. The fourth row
    // is for the black values; render() removes it while they are off.
    G10_ = makeGrid(QStringLiteral("G10"), 4, Numbered(2, 10, {"", "A"}), QStringLiteral("Card Point Values"), 1, w);
    v->addWidget(G10_);

    auto* row = new QHBoxLayout;
    auto* divisor = new QGroupBox(QStringLiteral("True Count Divisor"), w);
    auto* dv = new QVBoxLayout(divisor);
    // The order on screen differs from the stored option numbers. "No Adjustment" is listed last
    // but stores 2, and "Full decks remaining" is listed first but stores 1. Reordering the list
    // is harmless as long as the numbers stay with their captions.
    const std::pair<int, const char*> divisors[4] = {
        {1, "Full decks remaining"}, {0, "Half decks remaining"}, {3, "Quarter decks remaining"}, {2, "No Adjustment"}};
    for (const auto& [index, caption] : divisors) {
        optd_[static_cast<size_t>(index)] = new QRadioButton(QString::fromUtf8(caption), divisor);
        optd_[static_cast<size_t>(index)]->setObjectName(Name("optd", index));
        dv->addWidget(optd_[static_cast<size_t>(index)]);
        // Changing the choice emits toggled twice, once for the button going off and once for the
        // one going on; only the latter is stored. The index is copied into the lambda, since the
        // loop's binding is gone by the time the signal comes.
        connect(optd_[static_cast<size_t>(index)], &QRadioButton::toggled, this, [this, i = index](bool on) {
            if (!rendering_ && on)
                m_.divisor = i;
        });
    }
    row->addWidget(divisor);
    auto* options = new QGroupBox(QStringLiteral("Options"), w);
    auto* ov = new QVBoxLayout(options);
    optHalves_ = new QCheckBox(QStringLiteral("Half point support"), options);
    optHalves_->setObjectName(QStringLiteral("optHalves"));
    optRB_ = new QCheckBox(QStringLiteral("Separate Red/Black Values"), options);
    optRB_->setObjectName(QStringLiteral("optRB"));
    ov->addWidget(optHalves_);
    ov->addWidget(optRB_);
    connect(optHalves_, &QCheckBox::toggled, this, [this](bool on) {
        if (rendering_)
            return;
        // Unticking rewrites the point values in the model, so the grid has to be shown again.
        SetHalves(m_, on);
        render();
    });
    connect(optRB_, &QCheckBox::toggled, this, [this](bool on) {
        if (rendering_)
            return;
        // The number of rows in the point grid depends on this option, so the grid is rebuilt
        // through render().
        SetRedBlack(m_, on, rec_);
        render();
    });
    row->addWidget(options);
    v->addLayout(row);
    v->addStretch();
    return w;
}

QWidget* DefinitionPagesView::buildSideCountPage(QWidget* parent)
{
    QWidget* w = Page(kSideCountPage, parent);
    auto* v = new QVBoxLayout(w);
    v->addWidget(Instruction(kSideCountText, w));
    auto* frame = new QGroupBox(QStringLiteral("Cards"), w);
    auto* fv = new QVBoxLayout(frame);
    const char* captions[10] = {"Ace's", "Two's", "Three's", "Four's", "Five's",
                                "Six's", "Seven's", "Eights'", "Nine's", "Ten's"};
    // Box j stands for rank j + 1, so "Ace's" is entry 0 and "Ten's" entry 9 of the model. No
    // other control depends on these ticks, so the handler stores them without a render().
    for (int j = 0; j < 10; ++j) {
        OptSC_[static_cast<size_t>(j)] = new QCheckBox(QString::fromUtf8(captions[j]), frame);
        OptSC_[static_cast<size_t>(j)]->setObjectName(Name("OptSC", j));
        fv->addWidget(OptSC_[static_cast<size_t>(j)]);
        connect(OptSC_[static_cast<size_t>(j)], &QCheckBox::toggled, this, [this, j](bool on) {
            if (!rendering_)
                m_.sideCount[static_cast<size_t>(j)] = on;
        });
    }
    v->addWidget(frame);
    v->addStretch();
    return w;
}

QWidget* DefinitionPagesView::buildInsurancePage(QWidget* parent)
{
    QWidget* w = Page(kInsurancePage, parent);
    auto* v = new QVBoxLayout(w);
    v->addWidget(Instruction(kInsuranceText, w));
    G12_ = makeGrid(QStringLiteral("G12"), 3, Numbered(1, 8), QStringLiteral("Insurance Decks Table"), 0, w);
    v->addWidget(G12_);
    // Gives ten columns: "<13", then "13" to "20", then "BJ". They must match the ten entries of
    // insuranceHands, as modelCell() uses the column as the index.
    std::vector<std::string> hands = Numbered(13, 20, {"<13"});
    hands.push_back("BJ");
    G13_ = makeGrid(QStringLiteral("G13"), 3, hands, QStringLiteral("Insurance Hands Table"), 0, w);
    v->addWidget(G13_);
    auto* row = new QHBoxLayout;
    auto* frame = new QGroupBox(QStringLiteral("Insurance Rule"), w);
    auto* fv = new QVBoxLayout(frame);
    // The order is that of InsuranceOption, since the position of a button is the option number
    // passed to SelectInsuranceRule().
    const char* captions[4] = {"Never Insure", "Red Seven Rule", "Use Insurance Decks Table", "Use Insurance Hand Table"};
    for (int i = 0; i < 4; ++i) {
        opti_[static_cast<size_t>(i)] = new QRadioButton(QString::fromUtf8(captions[i]), frame);
        opti_[static_cast<size_t>(i)]->setObjectName(Name("opti", i));
        fv->addWidget(opti_[static_cast<size_t>(i)]);
        connect(opti_[static_cast<size_t>(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            // The button that loses the choice also emits toggled, with false, and is skipped.
            // Otherwise the old rule would be selected again.
            if (rendering_ || !on)
                return;
            SelectInsuranceRule(m_, i);
            render();
        });
    }
    row->addWidget(frame);
    // This class gives the button no click handler; it is handed out by compositionButton().
    SSCommand2_ = new QPushButton(QStringLiteral("Composition Dependent"), w);
    SSCommand2_->setObjectName(QStringLiteral("SSCommand2"));
    SSCommand2_->setAutoDefault(false);
    row->addWidget(SSCommand2_, 0, Qt::AlignBottom);
    row->addStretch();
    v->addLayout(row);
    v->addStretch();
    return w;
}

QWidget* DefinitionPagesView::buildGroupsPage(QWidget* parent)
{
    QWidget* w = Page(kGroupsPage, parent);
    auto* v = new QVBoxLayout(w);
    v->addWidget(Instruction(kGroupsText, w));
    GG_ = makeGrid(QStringLiteral("GG"), 7, Numbered(1, 8, {"Group"}), QStringLiteral("Number of Decks"), 1, w);
    const char* groups[5] = {"I", "II", "III", "IV", "V"};
    // The grid is already connected here, so these writes do reach cellEdited(). They have no
    // effect there because modelCell() returns null for column 0.
    for (int g = 0; g < 5; ++g)
        setCell(GG_, g + 2, 0, groups[g], false);
    v->addWidget(GG_);
    v->addStretch();
    return w;
}

// Returns the model string behind a value cell, or null for titles, labels and other cells outside
// the value range. Row and column offsets are removed here: row 3, column 5 of G10 is
// blackValues[4], the black five, and row 4, column 3 of GG is groups[2][2], group III with three
// decks. The pointer refers into the model itself, so writing through it changes the model.
std::string* DefinitionPagesView::modelCell(QTableWidget* grid, int row, int col)
{
    if (grid == G10_ && (row == 2 || row == 3) && col >= 1 && col <= 10)
        return row == 2 ? &m_.pointValues[static_cast<size_t>(col - 1)] : &m_.blackValues[static_cast<size_t>(col - 1)];
    if (row == 2 && col >= 0 && col < 8 && (grid == G11_ || grid == G12_))
        return grid == G11_ ? &m_.startCounts[static_cast<size_t>(col)] : &m_.insuranceDecks[static_cast<size_t>(col)];
    if (grid == G13_ && row == 2 && col >= 0 && col < 10)
        return &m_.insuranceHands[static_cast<size_t>(col)];
    if (grid == GG_ && row >= 2 && row <= 6 && col >= 1 && col <= 8)
        return &m_.groups[static_cast<size_t>(row - 2)][static_cast<size_t>(col - 1)];
    return nullptr;
}

// Takes one changed cell from the grid to the model. The text is checked first, then stored, and
// the cell is rewritten only if the check changed it.
void DefinitionPagesView::cellEdited(QTableWidget* grid, QTableWidgetItem* item)
{
    if (rendering_)
        return;
    std::string* cell = modelCell(grid, item->row(), item->column());
    if (!cell)
        return;
    const std::string typed = item->text().toStdString();
    // Group index cells have no entry in DefinitionGrid, so their text goes into the model as
    // typed.
    if (grid == GG_) {
        *cell = typed;
        return;
    }
    const DefinitionGrid which = grid == G10_   ? DefinitionGrid::G10
                                 : grid == G11_ ? DefinitionGrid::G11
                                 : grid == G12_ ? DefinitionGrid::G12
                                                : DefinitionGrid::G13;
    // The half-point setting matters for G10: 2.5 stays "2.5" with it and becomes "2" without. A
    // refused text comes back unchanged and is stored too, so a render() before the correction
    // still shows what the user typed.
    const CellCheck check = CheckCell(which, typed, m_.halves);
    *cell = check.text;
    if (check.refused) {
        message_(check.message);
        // The cell stays as typed and takes the focus again until it is corrected or emptied.
        QTimer::singleShot(0, grid, [grid, row = item->row(), col = item->column()] {
            // Runs from the event loop, once handling of the current edit has finished. The item
            // is looked up again by position because it may be gone by then, for example when the
            // black row has been removed. With the grid as context object, the call is dropped if
            // the grid is destroyed first.
            if (QTableWidgetItem* again = grid->item(row, col)) {
                grid->setFocus();
                grid->setCurrentItem(again);
                grid->editItem(again);
            }
        });
        return;
    }
    // Shows the text as the check left it, for example "3" after 2.6 was typed into an insurance
    // grid. The flag keeps this setText() from entering cellEdited() a second time.
    if (check.text != typed) {
        rendering_ = true;
        item->setText(QString::fromStdString(check.text));
        rendering_ = false;
    }
}

// Copies the whole model into the controls and reads nothing back. It may be called after any
// change to the model, from the handlers here or from outside.
void DefinitionPagesView::render()
{
    rendering_ = true;
    // Strategy type: the chosen button is drawn pressed with a blue caption.
    optcc_[0]->setChecked(m_.advanced);
    optcc_[1]->setChecked(!m_.advanced);
    optcc_[0]->setStyleSheet(m_.advanced ? QStringLiteral("color:#0000ff;") : QStringLiteral("color:#000000;"));
    optcc_[1]->setStyleSheet(m_.advanced ? QStringLiteral("color:#000000;") : QStringLiteral("color:#0000ff;"));
    for (int i = 0; i < 4; ++i) {
        // Boxes are found by their control number, and at() throws if buildTypePage() hasn't
        // created one.
        QCheckBox* box = optx_.at(kAffectingBoxes[static_cast<size_t>(i)]);
        box->setChecked(m_.affecting[static_cast<size_t>(i)]);
        box->setEnabled(m_.affectingEnabled);
    }

    // Counts.
    SelectOption(optd_, m_.divisor);
    optHalves_->setChecked(m_.halves);
    optRB_->setChecked(m_.redBlack);
    // The row count is set before the black row is written. Going from 4 rows to 3 deletes that
    // row's items; when it comes back, setCell() creates new ones, filled from the model.
    G10_->setRowCount(m_.pointRows());
    setCell(G10_, 2, 0, m_.redBlack ? "Red" : "", false);
    if (m_.redBlack)
        setCell(G10_, 3, 0, "Black", false);
    for (int r = 1; r <= 10; ++r) {
        setCell(G10_, 2, r, m_.pointValues[static_cast<size_t>(r - 1)], true);
        if (m_.redBlack)
            setCell(G10_, 3, r, m_.blackValues[static_cast<size_t>(r - 1)], true);
    }
    // The height follows the new row count: 94 pixels for three rows and 124 for four.
    FitRows(G10_);
    for (int d = 0; d < 8; ++d)
        setCell(G11_, 2, d, m_.startCounts[static_cast<size_t>(d)], true);

    // Side counts.
    for (int j = 0; j < 10; ++j)
        OptSC_[static_cast<size_t>(j)]->setChecked(m_.sideCount[static_cast<size_t>(j)]);

    // Insurance.
    SelectOption(opti_, m_.insuranceRule);
    // Only the choice is blocked when the hand table isn't offered; a rule already stored in the
    // model is still shown as chosen.
    opti_[kHandsTable]->setEnabled(m_.handsTableOffered);
    for (int d = 0; d < 8; ++d)
        setCell(G12_, 2, d, m_.insuranceDecks[static_cast<size_t>(d)], true);
    for (int j = 0; j < 10; ++j)
        setCell(G13_, 2, j, m_.insuranceHands[static_cast<size_t>(j)], true);
    G12_->setEnabled(m_.decksTableEnabled());
    G13_->setEnabled(m_.handsTableEnabled());

    // Group indexes.
    for (int g = 0; g < 5; ++g)
        for (int d = 1; d <= 8; ++d)
            setCell(GG_, g + 2, d, m_.groups[static_cast<size_t>(g)][static_cast<size_t>(d - 1)], true);
    // Cleared only after the last write. If it were cleared earlier, the remaining writes would be
    // taken for user edits.
    rendering_ = false;
}

} // namespace kel::play
