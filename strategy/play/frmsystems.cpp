#include "strategy/play/frmsystems.h"

#include <algorithm>
#include <optional>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "records/strategyfile.h"
#include "state/entries.h"
#include "state/programstate.h"
#include "strategy/play/definition.h"
#include "strategy/play/frmcinf.h"
#include "strategy/play/helptopics.h"
#include "strategy/play/library.h"
#include "strategy/play/programload.h"
#include "strategy/play/strategytree.h"
#include "ui/messages.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace kel {

using namespace play;

namespace {

constexpr const char* kHelpText =
    "Strategies are organized by author. Click on the desired strategy. for this player. You can click on DISPLAY "
    "TABLES to show the details of the strategy.";
constexpr const char* kAffectingNote =
    "The options enabled below right affect the selected system's tables. You do not need to set these options "
    "unless you intend to run a sim with the wrong tables.";
constexpr const char* kMultiNote =
    "NOTE: The Index Limits, Affecting Options and Index Ranges for a multi-Index or SC Table Strategy are set by the "
    "first of the multiple strategies.";
constexpr const char* kInferenceDescription =
    "Counting-by-inference tables adjust the count from what the other players' hands reveal in a game dealt "
    "face down. Click on the tables for this player; DISPLAY TABLES shows their values.";
constexpr const char* kWizardText =
    "Strategies are organized by author. Click on the desired strategy for this player. If you wish to define a new "
    "strategy, click on Define Strategy.";

QLabel* Text(const char* text, const QString& name, QWidget* parent)
{
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    return l;
}

QPushButton* Button(const char* caption, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

frmsystems::frmsystems(ProgramState& st, QWidget* parent) : QDialog(parent), st_(st)
{
    setObjectName(QStringLiteral("frmsystems"));
    setWindowTitle(QStringLiteral("Attach Playing Strategy"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    // The state as the opener left it, for a way out that attaches nothing.
    {
        entry_.settings = st_.UserSettings;
        entry_.stratDecks = st_.StratDecks;
        entry_.indexLimitMode = st_.IndexLimitMode;
        entry_.seatMultiDeck = st_.SimSetup.MultiDeck(static_cast<size_t>(std::clamp<int>(st_.PlaySeat, 0, 6)));
        entry_.loadedTables = st_.LoadedTables;
        entry_.curStratName = st_.CurStratName;
        entry_.strategy = st_.Strategy;
        entry_.multiParam = st_.MultiParam;
        entry_.inference = st_.Inference;
        st_.AttachCancelled = 0;
    }
    mode_ = st_.SideCountPick != 0  ? AttachMode::SideCount
            : st_.InferencePick != 0 ? AttachMode::Inference
                                     : AttachMode::Normal;
    // Inference tables are no playing strategy: the dialog says what it attaches.
    if (mode_ == AttachMode::Inference)
        setWindowTitle(QStringLiteral("Attach Inference Tables"));

    auto* outer = new QHBoxLayout(this);
    SST_ = new QTreeWidget(this);
    SST_->setObjectName(QStringLiteral("SST"));
    SST_->setHeaderHidden(true);
    SST_->setMinimumSize(300, 360);
    outer->addWidget(SST_, 1);
    auto* right = new QVBoxLayout;
    outer->addLayout(right, 1);

    help_ = Text(kHelpText, QStringLiteral("lblHelp"), this);
    right->addWidget(help_);
    wizardText_ = Text(kWizardText, QStringLiteral("lblWizard"), this);
    seatLabel_ = Text("Player 1", QStringLiteral("lblSeat"), this);
    right->addWidget(wizardText_);
    right->addWidget(seatLabel_);
    t1_ = Text(kBasicDescription, QStringLiteral("t1"), this);
    t1_->setFrameShape(QFrame::Panel);
    t1_->setFrameShadow(QFrame::Sunken);
    t1_->setMargin(4);
    right->addWidget(t1_);

    limitsPanel_ = new QGroupBox(QStringLiteral("Index Limits"), this);
    auto* lv = new QVBoxLayout(limitsPanel_);
    const std::pair<int, const char*> limitBoxes[] = {
        {kFullIndexes, "Full Indexes"}, {kIllustrious18, "Illustrious 18"}, {kSweet16, "Sweet 16"}, {kFab4, "Fab 4"}};
    for (const auto& [index, caption] : limitBoxes) {
        auto* b = new QCheckBox(QString::fromUtf8(caption), limitsPanel_);
        b->setObjectName(QStringLiteral("optx(%1)").arg(index));
        optx_[index] = b;
        lv->addWidget(b);
    }
    rangePanel_ = new QGroupBox(QStringLiteral("Index Range"), this);
    auto* rg = new QGridLayout(rangePanel_);
    txtrange2_ = new QLineEdit(rangePanel_);
    txtrange2_->setObjectName(QStringLiteral("txtrange2"));
    txtrange_ = new QLineEdit(rangePanel_);
    txtrange_->setObjectName(QStringLiteral("txtrange"));
    for (QLineEdit* e : {txtrange2_, txtrange_}) {
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(60);
    }
    rg->addWidget(new QLabel(QStringLiteral("From:"), rangePanel_), 0, 0);
    rg->addWidget(txtrange2_, 0, 1);
    rg->addWidget(new QLabel(QStringLiteral("To:"), rangePanel_), 1, 0);
    rg->addWidget(txtrange_, 1, 1);
    auto* panels = new QHBoxLayout;
    panels->addWidget(limitsPanel_);
    panels->addWidget(rangePanel_);
    right->addLayout(panels);

    affectingNote_ = Text(kAffectingNote, QStringLiteral("lblAffecting"), this);
    right->addWidget(affectingNote_);
    multiNote_ = Text(kMultiNote, QStringLiteral("lblMulti"), this);
    right->addWidget(multiNote_);
    affectingPanel_ = new QGroupBox(QStringLiteral("Affecting Options"), this);
    auto* av = new QVBoxLayout(affectingPanel_);
    const std::pair<int, const char*> ruleBoxes[] = {
        {0, "Double down after split"}, {200, "Multiple deck"}, {6, "Dealer hits soft 17"}, {23, "European no hole card"}};
    for (const auto& [index, caption] : ruleBoxes) {
        auto* b = new QCheckBox(QString::fromUtf8(caption), affectingPanel_);
        b->setObjectName(QStringLiteral("optx(%1)").arg(index));
        optx_[index] = b;
        av->addWidget(b);
    }
    right->addWidget(affectingPanel_);

    auto* buttons = new QHBoxLayout;
    auto* cmdDisplay = Button("&Display Tables", QStringLiteral("cmdDisplay"), this);
    auto* cmdDefine = Button("Define/Edit &Strategy", QStringLiteral("cmdDefine"), this);
    cmdAttach_ = Button("&Attach", QStringLiteral("cmdAttach"), this);
    cmdBack_ = Button("< Back", QStringLiteral("cmdBack"), this);
    cmdNext_ = Button("Next >", QStringLiteral("cmdNext"), this);
    auto* cmdhelp = Button("?", QStringLiteral("cmdhelp"), this);
    cmdhelp->setFixedSize(34, 36);
    KeepOwnColours(cmdhelp);
    for (QPushButton* b : {cmdDisplay, cmdDefine, cmdAttach_, cmdBack_, cmdNext_})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(cmdhelp);
    right->addStretch();
    right->addLayout(buttons);

    // Inference tables are shown in their own window; playing strategies in the table window.
    if (mode_ == AttachMode::Inference || Entries().frmtabhn) {
        connect(cmdDisplay, &QPushButton::clicked, this, &frmsystems::cmdDisplay_Click);
    } else {
        cmdDisplay->setEnabled(false);
        cmdDisplay->setToolTip(QStringLiteral("The Strategy Tables window is not part of the program yet."));
    }
    if (!Entries().frmdefine) {
        cmdDefine->setEnabled(false);
        cmdDefine->setToolTip(QStringLiteral("The playing-strategy configurator is not part of the program yet."));
    }
    wizardText_->hide();
    seatLabel_->hide();
    cmdBack_->hide();
    cmdNext_->hide();
    multiNote_->hide();

    connect(SST_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { SST_NodeClick(item); });
    for (auto& [index, box] : optx_)
        connect(box, &QCheckBox::toggled, this, [this, i = index](bool on) {
            if (!busy_)
                optx_Click(i, on);
        });
    for (QLineEdit* e : {txtrange_, txtrange2_})
        connect(e, &QLineEdit::editingFinished, this, &frmsystems::txtrange_Validate);
    connect(cmdDefine, &QPushButton::clicked, this, &frmsystems::cmdDefine_Click);
    connect(cmdAttach_, &QPushButton::clicked, this, &frmsystems::cmdAttach_Click);
    connect(cmdBack_, &QPushButton::clicked, this, [this] { cmdStep_Click(-1); });
    connect(cmdNext_, &QPushButton::clicked, this, [this] { cmdStep_Click(1); });
    connect(cmdhelp, &QPushButton::clicked, this,
            [this] { ShowHelpPage(this, st_, StrategyHelpPage(kAttachPlayTopic)); });

    // Loading.
    if (parent)
        move(parent->pos() + (st_.WizardOn ? QPoint() : FormOffsetPixels(st_)));
    ApplyTheme(this, st_);
    SST_->setStyleSheet(QStringLiteral("QTreeWidget{background:%1;}").arg(ToQColor(st_.ColorAccent).name()));
    BuildTree();
    const UserSettingsRecord& us = st_.UserSettings;
    const int seat = st_.PlaySeat;
    const int16_t initial = mode_ == AttachMode::SideCount   ? st_.SimSetup.SideCountStrat(static_cast<size_t>(seat))
                            : mode_ == AttachMode::Inference ? st_.SimSetup.InferenceStrat(static_cast<size_t>(seat))
                                                             : us.StratNo();
    const int initialNode = AttachInitialNode(nodes_, mode_, std::to_string(initial));
    SelectSilently(initialNode);
    // A strategy whose file is gone (deleted) or cannot be loaded, and so is not the one
    // highlighted, cannot stay the one to attach: the highlighted strategy is the one loaded and
    // attached, and the description says why.
    std::string replaced;
    const std::string initialKey = std::to_string(initial);
    if (mode_ == AttachMode::Normal && initialNode >= 0 && nodes_[static_cast<size_t>(initialNode)].key != initialKey) {
        const Status file = CheckStrategyFile(st_.DataFolder, initial);
        const std::optional<int16_t> n = StrategyKey(nodes_[static_cast<size_t>(initialNode)].key);
        if (!file && n) {
            st_.UserSettings.setStratNo(*n);
            st_.CurStratName = std::to_string(*n);
            replaced = "The strategy attached before (number " + initialKey + ") cannot be loaded: " + file.message();
            replaced += replaced.back() == '.' ? " " : ". ";
        }
    }
    if (st_.WizardOn) {
        cmdAttach_->hide();
        cmdBack_->show();
        cmdNext_->show();
        wizardText_->show();
        seatLabel_->show();
        help_->hide();
        seatLabel_->setText(QStringLiteral("Seat %1").arg(seat + 1));
    }
    txtrange_->setText(QString::fromStdString(RangeText(us.IndexRange(0))));
    txtrange2_->setText(QString::fromStdString(RangeText(us.IndexRange(1))));
    limits_ = IndexLimitsForMode(st_.IndexLimitMode);
    st_.IndexLimitMode = static_cast<int16_t>(IndexLimitModeOf(limits_, st_.IndexLimitMode));
    ShowLimits();
    busy_ = true;
    optx_[200]->setChecked(us.DeckClass() != 1);
    optx_[6]->setChecked(us.GetFlag(6) != 0);
    optx_[0]->setChecked(us.GetFlag(0) != 0);
    optx_[23]->setChecked(us.GetFlag(23) != 0);
    busy_ = false;
    if (mode_ == AttachMode::Inference)
        t1_->setText(QString::fromUtf8(kInferenceDescription));
    else
        ShowDescription(us.StratNo());
    if (!replaced.empty())
        t1_->setText(QString::fromStdString(replaced) + t1_->text());
    if (mode_ != AttachMode::Inference)
        Load();
    EnableAffecting();
    if (st_.UserStratTree > 1 || mode_ != AttachMode::Normal) {
        affectingPanel_->hide();
        limitsPanel_->hide();
        rangePanel_->hide();
        affectingNote_->hide();
        // The note speaks of playing strategies' index settings, which inference tables have not.
        multiNote_->setVisible(mode_ != AttachMode::Inference);
    }
    ShowPanels();
    if (Entries().AssistantSay)
        Entries().AssistantSay(48, this);
    QApplication::restoreOverrideCursor();
}

void frmsystems::BuildTree()
{
    nodes_ = AttachTree(st_.DataFolder, mode_, st_.UserStratTree != 0);
    items_ = ShowTree(SST_, nodes_);
}

void frmsystems::SelectSilently(int node)
{
    SST_->clearSelection();
    if (node < 0 || node >= static_cast<int>(items_.size()) || !items_[static_cast<size_t>(node)])
        return;
    QTreeWidgetItem* item = items_[static_cast<size_t>(node)];
    SST_->setCurrentItem(item);
    item->setSelected(true);
    SST_->scrollToItem(item);
}

bool frmsystems::Load()
{
    if (Status s = LoadStrategy(st_); !s) {
        ShowMessage(s.message(), this);
        return false;
    }
    return true;
}

void frmsystems::ShowPanels()
{
    // The index panels belong to the playing strategy loaded; inference tables have no indexes.
    const bool indexes = st_.LoadedTables[1] != -1 && mode_ != AttachMode::Inference;
    limitsPanel_->setVisible(indexes);
    rangePanel_->setVisible(indexes);
}

void frmsystems::EnableAffecting()
{
    for (int i = 0; i < 4; ++i)
        optx_[kAffectingBoxes[static_cast<size_t>(i)]]->setEnabled(st_.Strategy.TableSetFlags(i) != 0);
}

void frmsystems::ShowDescription(int n)
{
    if (const std::optional<std::string> text = StrategyDescription(n))
        t1_->setText(QString::fromStdString(*text));
}

void frmsystems::ShowLimits()
{
    busy_ = true;
    optx_[kFullIndexes]->setChecked(limits_.full);
    optx_[kIllustrious18]->setChecked(limits_.illustrious);
    optx_[kSweet16]->setChecked(limits_.sweet);
    optx_[kFab4]->setChecked(limits_.fab4);
    optx_[kFab4]->setEnabled(limits_.fab4Enabled);
    busy_ = false;
}

void frmsystems::SaveSettings()
{
    if (Status s = st_.SaveSettings(); !s)
        ShowMessage(s.message(), this);
}

void frmsystems::SST_NodeClick(QTreeWidgetItem* item)
{
    const int node = SettleOnStrategy(nodes_, ItemNode(item));
    if (node < 0) {
        ShowMessage("There are no strategies.", this);
        return;
    }
    SelectSilently(node);
    const std::optional<int16_t> n = StrategyKey(nodes_[static_cast<size_t>(node)].key);
    st_.UserSettings.setStratNo(*n);
    st_.CurStratName = std::to_string(*n);
    if (mode_ == AttachMode::Inference)
        return;
    Load();
    ShowPanels();
    EnableAffecting();
    SaveSettings();
    ShowDescription(*n);
}

// "Display Tables": the selected strategy loaded for the rules it is to be shown under, in the
// strategy table window's view. With "Use specified tables" ticked on the set-up window those are
// the rules the strategy of the set-up window's seat was attached for; otherwise this dialog's
// boxes and the set-up window's number of decks. The set-up window is read as it stands now,
// whichever window opened this dialog.
void frmsystems::cmdDisplay_Click()
{
    UserSettingsRecord& us = st_.UserSettings;
    if (mode_ != AttachMode::Normal && us.StratNo() == 0) {
        ShowMessage("Select a strategy.", this);
        return;
    }
    if (mode_ == AttachMode::Inference) {
        // The selected tables, read from their own file and shown without a way to change them.
        InferenceRecord shown;
        if (Status s = ReadInferenceStrategy(st_.DataFolder, us.StratNo(), shown); !s) {
            ShowMessage(s.message(), this);
            return;
        }
        frmCInf window(st_, shown, this);
        window.exec();
        return;
    }
    if (!Entries().frmtabhn)
        return;
    st_.TabhnEdit = 0;
    st_.TabhnKind = 0;
    st_.TabhnCount = 0;
    const std::optional<SetupTableRules> setup =
        Entries().SetupTableRulesNow ? Entries().SetupTableRulesNow() : std::nullopt;
    int16_t deckClass = 0;
    if (setup && setup->useSpecifiedTables) {
        const size_t seat = static_cast<size_t>(std::clamp(setup->seat, 0, 6));
        us.SetFlag(0, st_.SimSetup.RuleDAS(seat));
        us.SetFlag(6, st_.SimSetup.RuleH17(seat));
        us.SetFlag(23, st_.SimSetup.RuleNoHole(seat));
        deckClass = st_.SimSetup.MultiDeck(seat) != 0 ? 6 : 1;
    } else {
        us.SetFlag(0, optx_[0]->isChecked() ? -1 : 0);
        us.SetFlag(6, optx_[6]->isChecked() ? -1 : 0);
        us.SetFlag(23, optx_[23]->isChecked() ? -1 : 0);
        // Without a set-up window the dialog's deck class stands.
        deckClass = setup && setup->decks > 0 ? setup->decks : st_.StratDecks;
    }
    us.setDeckClass(deckClass);
    st_.StratDecks = deckClass;
    if (!Load())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Entries().frmtabhn();
    QApplication::restoreOverrideCursor();
}

void frmsystems::optx_Click(int index, bool ticked)
{
    UserSettingsRecord& us = st_.UserSettings;
    if (index >= kFullIndexes && index <= kFab4) {
        busy_ = true;
        limits_ = IndexLimitChanged(limits_, index, ticked);
        ShowLimits();
        st_.IndexLimitMode = static_cast<int16_t>(IndexLimitModeOf(limits_, st_.IndexLimitMode));
        busy_ = false;
        Load();
        SaveSettings();
        return;
    }
    if (index == 200) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const int16_t decks = DeckClassAfterMultipleDeck(st_.StratDecks, ticked);
        st_.StratDecks = decks;
        us.setDeckClass(decks);
        st_.SimSetup.setMultiDeck(static_cast<size_t>(st_.PlaySeat), SeatDeckClassFlag(decks));
        QApplication::restoreOverrideCursor();
    } else {
        // No hole card: the dealer does not peek.
        if (index == 23 && ticked) {
            us.SetFlag(17, 0);
            us.SetFlag(18, 0);
        }
        // The three rule boxes carry the numbers of their option flags.
        us.SetFlag(index, ticked ? -1 : 0);
    }
    Load();
    SaveSettings();
}

void frmsystems::txtrange_Validate()
{
    if (checkingRange_)
        return;
    checkingRange_ = true;
    UserSettingsRecord& us = st_.UserSettings;
    const IndexRangeCheck r = CheckIndexRange(txtrange_->text().toStdString(), txtrange2_->text().toStdString(),
                                              us.IndexRange(0), us.IndexRange(1));
    txtrange_->setText(QString::fromStdString(r.toText));
    txtrange2_->setText(QString::fromStdString(r.fromText));
    if (r.upperTaken)
        us.setIndexRange(0, r.upper);
    if (!r.ok) {
        ShowMessage(r.message, this);
        (r.refusedBox == 0 ? txtrange_ : txtrange2_)->setFocus();
        checkingRange_ = false;
        return;
    }
    us.setIndexRange(1, r.lower);
    SaveSettings();
    Load();
    checkingRange_ = false;
}

void frmsystems::cmdDefine_Click()
{
    if (!Entries().frmdefine)
        return;
    const int16_t chosen = st_.UserSettings.StratNo();
    st_.StratListOnly = -1;
    st_.DefineFromAttach = -1;
    st_.PlayStratNo[0] = 0;
    Entries().frmdefine();
    st_.DefineFromAttach = 0;
    st_.StratListOnly = 0;
    st_.BetStratDirty = -1;
    if (mode_ == AttachMode::Inference) {
        // A playing strategy the configurator created or opened is no inference table: the
        // tables chosen here stay the choice, and no playing strategy is loaded for them.
        st_.UserSettings.setStratNo(chosen);
    } else {
        // The strategy the configurator created or opened is the one chosen now: load it, so the
        // opener reads its name and tables, not those of the strategy shown before.
        Load();
    }
    SaveSettings();
    Finish();
}

// A strategy whose file cannot be loaded is not attached: the message names the file, and the
// dialog stays for another choice.
bool frmsystems::ReadyToAttach()
{
    if (st_.InferencePick == 0)
        return Load();
    if (const int16_t n = st_.UserSettings.StratNo(); n != 0) {
        if (Status s = CheckInferenceFile(st_.DataFolder, n); !s) {
            ShowMessage(s.message(), this);
            return false;
        }
    }
    return true;
}

void frmsystems::cmdAttach_Click()
{
    if (!ReadyToAttach())
        return;
    SaveSettings();
    Finish();
}

void frmsystems::cmdStep_Click(int delta)
{
    if (!ReadyToAttach())
        return;
    if (delta < 0)
        st_.WizardStep = static_cast<int16_t>(st_.WizardStep == 5 ? 3 : st_.WizardStep - 1);
    else
        st_.WizardStep = static_cast<int16_t>(st_.WizardStep + 1);
    SaveSettings();
    Finish();
}

void frmsystems::Finish()
{
    closing_ = true;
    accept();
}

void frmsystems::Cancel()
{
    if (closing_)
        return;
    // The settings record as it was: the strategy number, range, deck class and rule flags.
    st_.UserSettings = entry_.settings;
    st_.StratDecks = entry_.stratDecks;
    st_.IndexLimitMode = entry_.indexLimitMode;
    st_.SimSetup.setMultiDeck(static_cast<size_t>(std::clamp<int>(st_.PlaySeat, 0, 6)), entry_.seatMultiDeck);
    st_.LoadedTables = entry_.loadedTables;
    st_.CurStratName = entry_.curStratName;
    st_.Strategy = entry_.strategy;
    st_.MultiParam = entry_.multiParam;
    st_.Inference = entry_.inference;
    // The dialog wrote each change to the settings file as it went: the file is put back too.
    SaveSettings();
    st_.AttachCancelled = -99;
    closing_ = true;
    QDialog::reject();
}

void frmsystems::closeEvent(QCloseEvent* e)
{
    if (!closing_)
        Cancel();
    QDialog::closeEvent(e);
}

void frmsystems::reject()
{
    if (closing_)
        QDialog::reject();
    else
        Cancel();
}

} // namespace kel
