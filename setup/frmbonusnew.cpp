/*
 * Edits the custom bonuses and side bets one rule at a time, moving each between the configuration
 * record and a single set of controls. LoadUp copies a rule into loaded_ and the controls;
 * controls() gathers them again and SaveUp stores them into the record. current_ names the rule on
 * screen, so a tab switch saves the old rule before it changes current_ and loads the new one.
 * loaded_ keeps the texts and codes last shown, the fallback for refused amounts and for codes the
 * lists cannot show.
 */
#include "setup/frmbonusnew.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/dialogs.h"
#include "setup/pagewidgets.h"
#include "state/programstate.h"
#include "ui/helpers.h"
#include "ui/messages.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace kel {

namespace {

const QColor kOrange(255, 128, 64);

QString Indexed(const char* name, int i) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i); }

// An item's position in the list is the code stored for it, so the order of the items must match
// the codes in the record.
QComboBox* Combo(const char* name, int index, const std::vector<std::string>& items, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(Indexed(name, index));
    for (const std::string& s : items)
        c->addItem(QString::fromStdString(s));
    return c;
}

} // namespace

frmBonusNew::frmBonusNew(ProgramState& st, bool indexGenerator, QWidget* parent)
    : QDialog(parent), st_(st), indexGenerator_(indexGenerator)
{
    setObjectName(QStringLiteral("frmBonusNew"));
    setWindowTitle(QStringLiteral("Custom Rules"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto* outer = new QVBoxLayout(this);
    auto* text1 = new QLabel(QStringLiteral("Define up to 10 bonuses and 6 side bets. The Enable Rule option of each bonus must "
                                            "be checked to activate the bonus. Click on a tab to change or add new bonuses and "
                                            "side bets."),
                             this);
    text1->setObjectName(QStringLiteral("text1"));
    text1->setWordWrap(true);
    text1->setFrameShape(QFrame::Panel);
    text1->setFrameShadow(QFrame::Sunken);
    text1->setMargin(6);
    outer->addWidget(text1);

    VTabR_ = new setup::ColourTabBar(this);
    VTabR_->setObjectName(QStringLiteral("VTabR"));
    VTabR_->setExpanding(false);
    VTabR_->setUsesScrollButtons(true);
    for (int r = 0; r < custom::kRules; ++r)
        VTabR_->addTab(QString::fromStdString(custom::RuleCaption(r)));
    outer->addWidget(VTabR_);

    // Each control is filed under its index, by which LoadUp, controls() and the handlers find it.
    // clicked fires for the user's clicks but not for setChecked, so code that sets a box calls
    // CH_Click itself where it is needed.
    auto check = [this](int index, const char* caption, QWidget* parent) {
        auto* b = new QCheckBox(QString::fromUtf8(caption), parent);
        b->setObjectName(Indexed("CH", index));
        CH_[index] = b;
        connect(b, &QCheckBox::clicked, this, [this, index] { CH_Click(index); });
        return b;
    };
    auto text = [this](int index, const char* caption, QWidget* parent, QFormLayout* form) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(Indexed("TX", index));
        e->setAlignment(Qt::AlignCenter);
        e->setMaximumWidth(90);
        auto* l = new QLabel(QString::fromUtf8(caption), parent);
        labels_[index] = l;
        TX_[index] = e;
        form->addRow(l, e);
        connect(e, &QLineEdit::editingFinished, this, [this, index] { TX_LostFocus(index); });
    };
    auto panel = [this](const char* title) {
        auto* g = new QGroupBox(QString::fromUtf8(title), this);
        return g;
    };

    outer->addWidget(check(0, "Enable Bonus 1", this));
    auto* grid = new QGridLayout;
    outer->addLayout(grid);

    // Column 1: "Dealer Initial Cards" above "Side Bet".
    auto* initial = panel("Dealer Initial Cards");
    auto* initialForm = new QFormLayout(initial);
    // The two lists keep their own width whatever the side-bet boxes below make of the column.
    initialForm->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    // Entries 0 to 11 of the rule's cards are the exact cards built further down; the upcard and
    // downcard are entries 12 and 13, under keys 212 and 213.
    for (int k = 12; k <= 13; ++k) {
        combo_[200 + k] = Combo("CME", 200 + k, custom::CardItems(), initial);
        initialForm->addRow(k == 12 ? QStringLiteral("Upcard") : QStringLiteral("Downcard"), combo_[200 + k]);
    }
    grid->addWidget(initial, 0, 0);
    auto* side = panel("Side Bet");
    auto* sideForm = new QFormLayout(side);
    text(200, "Bet", side, sideForm);
    // The box has no caption of its own: its label is separate, and LoadUp hides both on a bonus.
    auto* lessCount = check(52, "", side);
    labels_[52] = new QLabel(QStringLiteral("< Count"), side);
    sideForm->addRow(labels_[52], lessCount);
    text(10, "Count", side, sideForm);
    grid->addWidget(side, 1, 0);

    // Column 2: "Payoffs" above "Conditions".
    auto* payoffs = panel("Payoffs");
    auto* payForm = new QFormLayout(payoffs);
    payForm->addRow(check(4, "Automatic Win", payoffs));
    text(100, ":10 Variable", payoffs, payForm);
    text(101, "Fixed", payoffs, payForm);
    grid->addWidget(payoffs, 0, 1);
    auto* conditions = panel("Conditions");
    auto* condBox = new QVBoxLayout(conditions);
    condBox->addWidget(check(1, "Split Hands Count", conditions));
    condBox->addWidget(check(139, "DD Hands Count", conditions));
    condBox->addWidget(check(2, "Hand must Win", conditions));
    condBox->addWidget(check(3, "Ace Counts as 1", conditions));
    grid->addWidget(conditions, 1, 1);

    // Columns 3 and 4: the player's and the dealer's hand above their exact cards.
    const char* handLabels[2][3] = {{"# of Cards", "Hand Total", "Suits"}, {"# of Cards", "Dealer Total", "Suits"}};
    for (int who = 0; who < 2; ++who) {
        auto* hand = panel(who == 0 ? "Player Hand" : "Dealer Hand");
        auto* handForm = new QFormLayout(hand);
        const std::vector<std::string>* lists[3] = {&custom::CardCountItems(), &custom::TotalItems(), &custom::SuitItems()};
        for (int k = 0; k < 3; ++k) {
            // Keys 100 to 102 are the player's lists and 300 to 302 the dealer's, while the object
            // names number both from 100: the dealer's total is key 301 but DM(101).
            const int key = (who == 0 ? 100 : 300) + k;
            combo_[key] = Combo(who == 0 ? "CM" : "DM", 100 + k, *lists[k], hand);
            handForm->addRow(QString::fromUtf8(handLabels[who][k]), combo_[key]);
        }
        grid->addWidget(hand, 0, 2 + who);
        auto* exact = panel(who == 0 ? "Player Exact Cards" : "Dealer Exact Cards");
        auto* exactGrid = new QGridLayout(exact);
        for (int k = 0; k < 6; ++k) {
            // The player takes keys 200 to 205 and the dealer 206 to 211, filled down the columns:
            // the dealer's k = 4 is key 210, in row 1 of column 1.
            const int key = 200 + 6 * who + k;
            combo_[key] = Combo("CME", key, custom::CardItems(), exact);
            exactGrid->addWidget(combo_[key], k % 3, k / 3);
        }
        grid->addWidget(exact, 1, 2 + who);
    }

    auto* bottom = new QHBoxLayout;
    CH2_ = new QCheckBox(QStringLiteral("First two cards only"), this);
    CH2_->setObjectName(QStringLiteral("CH2"));
    CH3_ = new QCheckBox(QStringLiteral("Side Bets are Merged"), this);
    CH3_->setObjectName(QStringLiteral("CH3"));
    bottom->addWidget(CH2_);
    bottom->addWidget(CH3_);
    bottom->addStretch();
    const std::pair<const char*, const char*> named[] = {
        {"SSCommand1", "&Clear Rule"}, {"cmdClear", "&Clear All"}, {"cmdInit", "E&xit"}, {"cmdhelp", "?"}};
    QPushButton* b[4];
    for (int i = 0; i < 4; ++i) {
        b[i] = new QPushButton(QString::fromUtf8(named[i].second), this);
        b[i]->setObjectName(QString::fromUtf8(named[i].first));
        bottom->addWidget(b[i]);
    }
    b[3]->setFixedWidth(32);
    KeepOwnColours(b[3]);
    outer->addLayout(bottom);

    connect(b[0], &QPushButton::clicked, this, &frmBonusNew::SSCommand1_Click);
    connect(b[1], &QPushButton::clicked, this, &frmBonusNew::cmdClear_Click);
    connect(b[2], &QPushButton::clicked, this, [this] { close(); });
    connect(b[3], &QPushButton::clicked, this, [this] { ShowHelpPage(this, st_, "payoffs.html"); });
    // Connected only now because adding the first tab already emits currentChanged, which would
    // reach VTabR_Switch before the controls exist.
    connect(VTabR_, &QTabBar::currentChanged, this, &frmBonusNew::VTabR_Switch);

    ApplyTheme(this, st_);
    custom::InitSideBetCounts(st_.SimParam);
    LoadUp(0);
    // Even when hidden, the box takes part in loading and saving, so its stored setting is carried
    // along.
    CH3_->setVisible(!indexGenerator_);
}

void frmBonusNew::LoadUp(int r)
{
    const bool side = r >= custom::kFirstSideBet;
    for (int i : {200, 10, 52}) {
        (i == 52 ? static_cast<QWidget*>(CH_[52]) : TX_[i])->setVisible(side);
        labels_[i]->setVisible(side);
    }
    loaded_ = custom::LoadUp(st_.SimParam, r);
    // A code outside the list selects nothing: with 5 items a code of 7 gives -1, and controls()
    // later returns the 7 from loaded_.
    auto show = [](QComboBox* c, int code) { c->setCurrentIndex(code >= 0 && code < c->count() ? code : -1); };
    for (int k = 0; k < 3; ++k) {
        show(combo_[100 + k], loaded_.hand[static_cast<size_t>(k)]);
        show(combo_[300 + k], loaded_.dealer[static_cast<size_t>(k)]);
    }
    for (int k = 0; k < 14; ++k)
        show(combo_[200 + k], loaded_.cards[static_cast<size_t>(k)]);
    // While this is set, CH_Click still shows or hides the payoff boxes by Automatic Win but does
    // not write the enabled flag back into the record.
    LoadingRule = true;
    const std::pair<int, bool> checks[] = {{0, loaded_.enabled},        {1, loaded_.splitHandsCount}, {2, loaded_.handMustWin},
                                           {3, loaded_.aceCountsAsOne}, {4, loaded_.automaticWin},    {139, loaded_.ddHandsCount},
                                           {52, loaded_.lessCount}};
    for (auto [i, on] : checks) {
        CH_[i]->setChecked(on);
        CH_Click(i);
    }
    LoadingRule = false;
    TX_[100]->setText(QString::fromStdString(loaded_.variable));
    TX_[101]->setText(QString::fromStdString(loaded_.fixed));
    TX_[10]->setText(QString::fromStdString(loaded_.count));
    TX_[200]->setText(QString::fromStdString(loaded_.stake));
    CH2_->setChecked(loaded_.firstTwoOnly);
    CH3_->setChecked(loaded_.sideBetsMerged);
    DoOrange();
}

custom::RuleControls frmBonusNew::controls() const
{
    custom::RuleControls c;
    // A code the lists do not hold shows no item and is kept as it was stored.
    auto code = [](QComboBox* box, int stored) { return box->currentIndex() >= 0 ? box->currentIndex() : stored; };
    for (int k = 0; k < 3; ++k) {
        c.hand[static_cast<size_t>(k)] = code(combo_.at(100 + k), loaded_.hand[static_cast<size_t>(k)]);
        c.dealer[static_cast<size_t>(k)] = code(combo_.at(300 + k), loaded_.dealer[static_cast<size_t>(k)]);
    }
    for (int k = 0; k < 14; ++k)
        c.cards[static_cast<size_t>(k)] = code(combo_.at(200 + k), loaded_.cards[static_cast<size_t>(k)]);
    c.enabled = CH_.at(0)->isChecked();
    c.splitHandsCount = CH_.at(1)->isChecked();
    c.handMustWin = CH_.at(2)->isChecked();
    c.aceCountsAsOne = CH_.at(3)->isChecked();
    c.automaticWin = CH_.at(4)->isChecked();
    c.ddHandsCount = CH_.at(139)->isChecked();
    c.lessCount = CH_.at(52)->isChecked();
    c.variable = TX_.at(100)->text().toStdString();
    c.fixed = TX_.at(101)->text().toStdString();
    c.count = TX_.at(10)->text().toStdString();
    c.stake = TX_.at(200)->text().toStdString();
    c.firstTwoOnly = CH2_->isChecked();
    c.sideBetsMerged = CH3_->isChecked();
    return c;
}

namespace {

// Indexes pair with boxes as in shownText, where 10 also falls to the default; a further box would
// need its case in both.
custom::Box BoxOf(int index)
{
    switch (index) {
    case 100: return custom::Box::Variable;
    case 101: return custom::Box::Fixed;
    case 200: return custom::Box::Stake;
    default: return custom::Box::Count;
    }
}

} // namespace

// Returns a reference so that TX_LostFocus can put the reformatted text back into loaded_, against
// which SaveUp later looks for an unfinished edit.
std::string& frmBonusNew::shownText(int index)
{
    switch (index) {
    case 100: return loaded_.variable;
    case 101: return loaded_.fixed;
    case 200: return loaded_.stake;
    default: return loaded_.count;
    }
}

void frmBonusNew::TX_LostFocus(int index)
{
    QLineEdit* box = TX_.at(index);
    const std::string text = box->text().toStdString();
    std::string& before = shownText(index);
    const std::string refusal = custom::BoxRefusal(BoxOf(index), text);
    // The box shows its value again before the message takes the focus (which leaves the box
    // once more).
    before = custom::BoxShown(BoxOf(index), text, before);
    box->setText(QString::fromStdString(before));
    if (!refusal.empty())
        ShowMessage(refusal, this);
}

void frmBonusNew::SaveUp(int r)
{
    // A box still holding a refused amount (the tab clicked or the window closed without leaving
    // it) says so and keeps the rule's value.
    for (int index : {100, 101, 10, 200}) {
        const std::string text = TX_.at(index)->text().toStdString();
        // Hidden boxes are passed over, such as the payoffs under Automatic Win or the stake on a
        // bonus. So is a text equal to the one last shown, which keeps a stored amount from
        // raising a message when nobody edited it.
        if (!TX_.at(index)->isHidden() && text != shownText(index) && !custom::BoxRefusal(BoxOf(index), text).empty())
            TX_LostFocus(index);
    }
    // controls() is called after the loop, when a refused box has its earlier value back.
    custom::SaveUp(controls(), r, st_.SimParam);
    DoOrange();
}

// Colours come from the record and not from the check boxes, so a changed enabled flag must be
// stored before this is called.
void frmBonusNew::DoOrange()
{
    for (int r = 0; r < custom::kRules; ++r)
        VTabR_->setTabColour(r, custom::RuleEnabled(st_.SimParam, r) ? kOrange : QColor());
    QPalette pal = CH_[0]->palette();
    pal.setColor(QPalette::Window, custom::RuleEnabled(st_.SimParam, current_) ? kOrange : ToQColor(st_.ColorBack));
    // A check box leaves its background to the parent unless it is told to fill it, and the orange
    // would not show.
    CH_[0]->setAutoFillBackground(true);
    CH_[0]->setPalette(pal);
}

void frmBonusNew::VTabR_Switch(int tab)
{
    // switching_ marks the code's own jump back to the old tab; a negative tab means the bar has
    // no current one.
    if (switching_ || tab < 0)
        return;
    // The bar has already moved on, but current_ and the controls still belong to the rule being
    // left.
    SaveUp(current_);
    if (tab >= custom::kFirstSideBet && indexGenerator_) {
        ShowMessage("Side Bets not available in index generator", this);
        // setCurrentIndex emits currentChanged again; the flag stops that inner call from saving
        // the rule a second time. The controls were not reloaded, so they already fit the tab
        // returned to.
        switching_ = true;
        VTabR_->setCurrentIndex(current_);
        switching_ = false;
        return;
    }
    // Set before LoadUp, whose DoOrange colours the enable box by current_.
    current_ = tab;
    LoadUp(tab);
    CH_[0]->setText(QStringLiteral("Enable ") + VTabR_->tabText(tab));
    DoOrange();
}

void frmBonusNew::CH_Click(int index)
{
    // Whichever box was clicked, the two payoff amounts are hidden while Automatic Win is checked.
    const bool payoffs = !CH_[4]->isChecked();
    for (int i : {100, 101}) {
        TX_[i]->setVisible(payoffs);
        labels_[i]->setVisible(payoffs);
    }
    // The other boxes wait for SaveUp; the enable box is stored now so the tab takes its colour at
    // the click.
    if (LoadingRule || index != 0)
        return;
    custom::SetRuleEnabled(st_.SimParam, current_, CH_[0]->isChecked());
    DoOrange();
}

void frmBonusNew::SSCommand1_Click()
{
    if (!Dialogs().question(this, QStringLiteral("Delete Clear"), QStringLiteral("Are you sure you want to reset this rule?")))
        return;
    const custom::RuleControls c = custom::ClearedRule(controls());
    // loaded_ takes the same texts the boxes get below, so SaveUp finds no unfinished edit in
    // them.
    loaded_ = c;
    for (auto& [key, box] : combo_)
        box->setCurrentIndex(0);
    for (auto& [i, box] : CH_)
        box->setChecked(false);
    CH_Click(0); // the enabled flag goes off at once
    CH_Click(4);
    TX_[100]->setText(QString::fromStdString(c.variable));
    TX_[10]->setText(QString::fromStdString(c.count));
    TX_[101]->setText(QString::fromStdString(c.fixed));
    TX_[200]->setText(QString::fromStdString(c.stake));
    SaveUp(current_);
    LoadUp(current_);
}

void frmBonusNew::cmdClear_Click()
{
    if (!Dialogs().question(this, QStringLiteral("Delete Clear"), QStringLiteral("Are you sure you want to reset all rules?")))
        return;
    custom::ClearAll(st_.SimParam);
    // Without this reload the old controls would stay, and the next tab switch or close would save
    // them over the cleared rule.
    LoadUp(current_);
}

void frmBonusNew::done(int r)
{
    // Saved while the window is still open, since a refused amount may bring up a message on it.
    SaveUp(current_);
    QDialog::done(r);
}

} // namespace kel
