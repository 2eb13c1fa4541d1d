/*
 * Builds the betting strategy dialog as a stack of pages under a command bar, and ties it to a
 * BetForm that holds the state and carries out the commands. Controls are registered by name or
 * number in maps, and the form describes its controls under the same keys, so render() can match
 * the two without knowing each page. User input mostly goes through Run(), which calls the form
 * and then renders everything again unless the window is leaving. In the other direction the form
 * reaches the window through the hooks, for messages, page transitions, sound and closing. The
 * rendering_ flag is raised while render() works, so that handlers do not mistake its changes for
 * user input.
 */
#include "strategy/bet/frmsimbet.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <set>

#include "base/datafolder.h"
#include "platform/dialogs.h"
#include "platform/sound.h"
#include "platform/transition.h"
#include "state/entries.h"
#include "state/programstate.h"
#include "strategy/play/helptopics.h"
#include "strategy/play/strategytree.h"
#include "ui/messages.h"
#include "ui/rangespinbox.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace kel {

using namespace bet;

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

constexpr const char* kBasicText =
    "You can create a Standard Betting Strategy here based on True Count or Running Count. 98% of sims use standard "
    "strategies. If you wish, you can add additional features like complex cover plays by clicking on Advanced on "
    "the tool bar. This will convert the parameters below into Advanced Strategy format.";
constexpr const char* kLastHandText =
    "This screen contains the Last Hand Activity Table. This table is used to define the Last Hand Status used in "
    "the second column of the Bet Table. It is useful when trying to camouflage your bet size.";
constexpr const char* kBetTableText = "This screen contains the actual bet to place for each count vs. each previous bet.";
constexpr const char* kWongingText =
    "You can set the player to backcount here. If you set either parameter; you must set both. You can control the "
    "hands played by running count, true count, or hand depth. Note, at least one player must NOT be a backcounter.";
constexpr const char* kWarning =
    "Warning: You cannot modify included or displayed strategies. All changes will be discarded.";
constexpr const char* kRenameMissing = "Renaming a betting strategy needs the rename window, which is not part of the "
                                       "program yet.";
constexpr const char* kAssistantMissing = "The assistant is not available.";

// The position in each list is the index that userList() receives and that render() sets from the
// form, so the order carries meaning.
const char* const kStartItems[] = {"Off", "Shuffle", "Hand #", "RC>=", "TC>="};
const char* const kStopItems[] = {"Off", "Shuffle", "Hand #", "RC<=", "TC<="};

// Labels whose text the form sets; the others keep their captions.
const std::set<std::string> kTextFromForm = {"SSPanel1(2)", "WizTxt3", "FCnt(10)", "FCnt(11)"};

// Texts are shown as plain text, so characters such as < are not taken for markup. The label is
// not entered in ctls_; a caller whose label the form controls must add it.
QLabel* Wrapped(const char* text, const QString& name, QWidget* parent)
{
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    return l;
}

// The Qt headers are hidden because the headings are ordinary cells, which RenderGrid() makes bold
// and read-only.
QTableWidget* Grid(const QString& name, QWidget* parent)
{
    auto* t = new QTableWidget(parent);
    t->setObjectName(name);
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    return t;
}

} // namespace

// Everything render() touches has to exist before the first render at the end, so the bar, the
// pages and the bottom row are all built before the form is loaded.
FRMSIMBET::FRMSIMBET(ProgramState& st, BetSetupLink link, QWidget* parent) : CommandDialog(parent), st_(st)
{
    setObjectName(QStringLiteral("FRMSIMBET"));
    setWindowTitle(QStringLiteral("Betting Strategy"));
    // Left through Exit, Cancel or an attach; the close box (see CloseBox) is Exit, or Cancel in an
    // attach. Only a close box: a window manager gives minimise and maximise to one asking for none.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    // The form is created before the pages. That works because the hooks capture this and look up
    // pages_ and transition_ only when they are called.
    form_ = std::make_unique<BetForm>(st_, Hooks(), std::move(link));

    auto* outer = new QVBoxLayout(this);
    BuildCommandBar();
    outer->addWidget(SBar_);
    header_ = TitleBar(QString(), QStringLiteral("WebBar"), this, 1.3, 6);
    outer->addWidget(header_);
    vtab2_ = new QStackedWidget(this);
    vtab2_->setObjectName(QStringLiteral("vtab2"));
    outer->addWidget(vtab2_, 1);
    transition_ = new PageTransition(vtab2_);
    // The order is the form's page numbering: render() and the transition hook index pages_ with
    // the form's page, so page 3 is what BuildLibraryPage() returned. A new page in the middle
    // would shift the ones after it.
    pages_ = {BuildBasicPage(), BuildLastHandPage(), BuildBetTablePage(), BuildLibraryPage(), BuildStartPage(),
              BuildWongingPage(), new QWidget(vtab2_)};
    pages_[kNullPage]->setObjectName(QStringLiteral("pnlNull"));
    for (QWidget* p : pages_)
        vtab2_->addWidget(p);

    auto* bottom = new QHBoxLayout;
    auto* warning = Wrapped(kWarning, QStringLiteral("text1(2)"), this);
    // Registered by hand, so that the form's visible flag for this name reaches the label.
    ctls_["text1(2)"] = warning;
    bottom->addWidget(warning, 1);
    bottom->addStretch(1); // keeps the buttons at the right while the warning is hidden
    auto* seat = Label("WizTxt3", QString(), this);
    bottom->addWidget(seat);
    bottom->addWidget(Button("wiz(0)", "< Back", this));
    bottom->addWidget(Button("wiz(1)", "Next >", this));
    auto* cmdhelp = Button("cmdhelp", "?", this);
    cmdhelp->setFixedSize(34, 36);
    KeepOwnColours(cmdhelp);
    bottom->addWidget(cmdhelp);
    outer->addLayout(bottom);
    connect(qobject_cast<QPushButton*>(ctls_["wiz(0)"]), &QPushButton::clicked, this, [this] { Run([this] { form_->wiz_Click(0); }); });
    connect(qobject_cast<QPushButton*>(ctls_["wiz(1)"]), &QPushButton::clicked, this, [this] { Run([this] { form_->wiz_Click(1); }); });
    connect(cmdhelp, &QPushButton::clicked, this, [this] { Run([this] { form_->cmdhelp_Click(); }); });

    resize(820, 560);
    // In an attach with the wizard on, the window lies exactly over its parent; otherwise it is
    // shifted by the usual form offset.
    if (parent)
        move(parent->pos() + (st_.WizardOn != 0 && st_.AttachMode != 0 ? QPoint() : FormOffsetPixels(st_)));
    ApplyTheme(this, st_);
    SST_->setStyleSheet(QStringLiteral("QTreeWidget{background:%1;}").arg(ToQColor(st_.ColorAccent).name()));

    form_->Form_Load();
    form_->Form_Activate();
    render();
    // Takes off one override cursor, if one was pushed before the window was built; Qt ignores the
    // call when there is none.
    QApplication::restoreOverrideCursor();
}

FRMSIMBET::~FRMSIMBET() = default;

// The hooks capture this, which outlives them because the dialog owns the form that holds them.
BetFormHooks FRMSIMBET::Hooks()
{
    BetFormHooks h;
    h.message = [this](const std::string& text) { ShowMessage(text, this); };
    h.message2 = [this](const std::string& text) { ShowMessage2(text, this); };
    h.question = [this](const std::string& title, const std::string& text) {
        return Dialogs().question(this, Q(title), Q(text));
    };
    h.help = [this](int topic) { ShowHelpPage(this, st_, play::StrategyHelpPage(topic)); };
    h.assistantSay = [this](int screen) {
        if (Entries().AssistantSay)
            Entries().AssistantSay(screen, this);
    };
    // Unlike assistantSay, which is set in any case and tests its entry when called, this hook
    // stays empty if the entry is missing now. The same goes for rename below.
    if (Entries().AssistantAssist)
        h.assistantAssist = [this](int screen) {
            Entries().AssistantAssist(screen, st_.AgentPosX, 0, AppEntries::AgentPlace::BelowStartTop);
        };
    // A page number outside pages_ is ignored. Effect 9 wipes to the right and any other value to
    // the left.
    h.transition = [this](int page, int effect) {
        if (page >= 0 && page < static_cast<int>(pages_.size()))
            transition_->run(pages_[static_cast<size_t>(page)], st_.TransitionTime, effect == 9 ? Wipe::ToRight : Wipe::ToLeft);
    };
    h.playSound = [this] { PlaySound(Q(ResolveInFolder(st_.DataFolder, "fl4.wav").string())); };
    // Pending events are handled in the middle of a form method, so a click or repaint can arrive
    // before that method returns.
    h.yield = [] { QCoreApplication::processEvents(); };
    h.close = [this] { Leave(); };
    if (Entries().frmRename)
        h.rename = [] { Entries().frmRename(); };
    return h;
}

void FRMSIMBET::BuildCommandBar()
{
    SBar_ = new QToolBar(this);
    SBar_->setObjectName(QStringLiteral("SBar"));
    SBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const ToolSpec& t : kBetTools) {
        QAction* a = SBar_->addAction(QString::fromUtf8(t.caption));
        a->setObjectName(QString::fromUtf8(t.name));
        a->setToolTip(QString::fromUtf8(t.tip));
        // Qt flips a checkable action when it is clicked, but that is not the final word: render()
        // sets the checked state again from the form's pressed flag.
        a->setCheckable(true);
        tools_[t.name] = a;
        // triggered is not sent by setChecked(), so render() cannot set off a command and no
        // rendering_ test is needed.
        connect(a, &QAction::triggered, this, [this, name = std::string(t.name)] { DoFlip2(name); });
    }
    // render() leaves the enabled state of this tool alone while the assistant is unavailable, so
    // what is set here lasts.
    if (!AssistantAvailable(st_)) {
        tools_["Wizard"]->setEnabled(false);
        tools_["Wizard"]->setToolTip(QStringLiteral("Invoke the Sim Assistant (") + QString::fromUtf8(kAssistantMissing) + ")");
    }
}

// The index is the spinner's key in sp_ and must be unique over all pages, because they share one
// map.
QSpinBox* FRMSIMBET::Spinner(int index, QWidget* parent)
{
    auto* s = new BoxSpinBox(parent);
    s->setObjectName(QStringLiteral("sp(%1)").arg(index));
    // Without this, typing 120 would report 1, 12 and 120, and each report would run the form and
    // render over the half-typed number.
    s->setKeyboardTracking(false);
    s->setMinimumWidth(70);
    sp_[index] = s;
    connect(s, qOverload<int>(&QSpinBox::valueChanged), this, [this, index](int v) {
        if (rendering_)
            return;
        Run([this, index, v] { form_->userSpin(index, v); });
    });
    return s;
}

// The name is copied into the handler as a string. toggled also fires when render() sets the box,
// which is why the flag is tested.
QCheckBox* FRMSIMBET::Box(const char* name, const char* caption, QWidget* parent)
{
    auto* b = new QCheckBox(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromUtf8(name));
    boxes_[name] = b;
    connect(b, &QCheckBox::toggled, this, [this, n = std::string(name)](bool on) {
        if (rendering_)
            return;
        Run([this, n, on] { form_->userCheck(n, on); });
    });
    return b;
}

QPushButton* FRMSIMBET::Button(const char* name, const char* caption, QWidget* parent)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromUtf8(name));
    // Buttons in a QDialog are auto-default unless told otherwise, so Enter in a spinner or the
    // name box would press one of them.
    b->setAutoDefault(false);
    ctls_[name] = b;
    return b;
}

// Registers the label, so its visibility follows the form. Its text does so only if the name is
// also in kTextFromForm.
QLabel* FRMSIMBET::Label(const std::string& name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(Q(name));
    l->setTextFormat(Qt::PlainText);
    ctls_[name] = l;
    return l;
}

QWidget* FRMSIMBET::BuildBasicPage()
{
    auto* w = new QWidget(vtab2_);
    w->setObjectName(QStringLiteral("pnlBasic"));
    auto* v = new QVBoxLayout(w);
    v->addWidget(Wrapped(kBasicText, QStringLiteral("text1(4)"), w));
    auto* h = new QHBoxLayout;
    v->addLayout(h, 1);
    auto* table = new QGroupBox(QStringLiteral("Standard Bet Table"), w);
    table->setObjectName(QStringLiteral("fraBetTable"));
    auto* tv = new QVBoxLayout(table);
    GB_ = Grid(QStringLiteral("GB"), table);
    // A single click starts editing. Headings are kept out of it by their item flags, not by this
    // setting.
    GB_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    GB_->setMinimumWidth(240);
    tv->addWidget(GB_);
    h->addWidget(table, 1);

    auto* right = new QVBoxLayout;
    auto* grid = new QGridLayout;
    const std::pair<int, const char*> spins[] = {
        {4, " Count Range Start:"}, {3, " Count Range End:"}, {5, " Shuffle Bet:"}, {6, " Shuffle Hands:"}};
    int row = 0;
    for (const auto& [i, caption] : spins) {
        // The labels of spinners 5 and 6 have names of their own, while the rest follow the
        // number: spinner 4 gets "lblsp(4)". They must match the form's keys or the form cannot
        // show or hide them.
        const std::string label = i == 5 ? "Panel3D5(5)" : i == 6 ? "Panel3D5(7)" : "lblsp(" + std::to_string(i) + ")";
        grid->addWidget(Label(label, QString::fromUtf8(caption), w), row, 0);
        grid->addWidget(Spinner(i, w), row++, 1);
    }
    right->addLayout(grid);
    right->addWidget(Box("optr", "Reset after shuffle", w));
    right->addWidget(Box("optrun", "Running Count", w));
    auto* cover = new QGroupBox(QStringLiteral("Standard Cover Options"), w);
    cover->setObjectName(QStringLiteral("SSPanel1(1)"));
    ctls_["SSPanel1(1)"] = cover;
    auto* cv = new QVBoxLayout(cover);
    cv->addWidget(Box("opta", "No increase after a loss", cover));
    cv->addWidget(Box("optb", "No decrease after a win", cover));
    cv->addWidget(Box("opte", "Same bet after a push", cover));
    cv->addWidget(Box("optf", "No large increases", cover));
    cv->addWidget(Box("optf2", "No large decreases", cover));
    right->addWidget(cover);
    right->addStretch();
    h->addLayout(right);

    // Changes render() makes to text, flags or font also raise itemChanged, so they are filtered
    // out. Position and text are copied first because the render after the edit may rewrite this
    // very item.
    connect(GB_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (rendering_)
            return;
        const int r = item->row(), c = item->column();
        const std::string text = item->text().toStdString();
        Run([this, r, c, text] { form_->GB_AfterEdit(r, c, text); });
    });
    return w;
}

// Cells here are not typed into. A click goes to the form, which may ask for the combo box with
// the allowed choices, and render() lays that over the cell.
QWidget* FRMSIMBET::BuildLastHandPage()
{
    auto* w = new QWidget(vtab2_);
    w->setObjectName(QStringLiteral("pnlLastHand"));
    auto* v = new QVBoxLayout(w);
    v->addWidget(Wrapped(kLastHandText, QStringLiteral("text1(3)"), w));
    G2_ = Grid(QStringLiteral("G2"), w);
    G2_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    G2_->setMinimumHeight(200);
    v->addWidget(G2_, 1);
    // A child of the viewport, not of the table, so that the cell rectangle from visualItemRect()
    // can be used as its geometry unchanged.
    G2in_ = new QComboBox(G2_->viewport());
    G2in_->setObjectName(QStringLiteral("G2in"));
    G2in_->hide();
    auto* reset = Button("cmdReset", "Set to Defaults", w);
    v->addWidget(reset, 0, Qt::AlignLeft);
    connect(reset, &QPushButton::clicked, this, [this] { Run([this] { form_->cmdReset_Click(); }); });
    connect(G2_, &QTableWidget::cellClicked, this, [this](int r, int c) { Run([this, r, c] { form_->G2_CellPicked(r, c); }); });
    connect(G2in_, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        if (!rendering_)
            Run([this, i] { form_->G2in_Click(i); });
    });
    // Scrolling either way is reported to the form, and the render that follows places or hides
    // the combo box from the form's state.
    for (QScrollBar* bar : {G2_->verticalScrollBar(), G2_->horizontalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] { Run([this] { form_->G2_AfterScroll(); }); });
    return w;
}

// Laid out like the basic page, but with its own spinner numbers and its own two check boxes, so
// both pages can be rendered from the same maps.
QWidget* FRMSIMBET::BuildBetTablePage()
{
    auto* w = new QWidget(vtab2_);
    w->setObjectName(QStringLiteral("pnlBetTable"));
    auto* v = new QVBoxLayout(w);
    v->addWidget(Wrapped(kBetTableText, QStringLiteral("text1(1)"), w));
    auto* h = new QHBoxLayout;
    v->addLayout(h, 1);
    G1_ = Grid(QStringLiteral("G1"), w);
    G1_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    h->addWidget(G1_, 1);
    auto* right = new QVBoxLayout;
    auto* grid = new QGridLayout;
    const std::pair<int, const char*> spins[] = {{16, " Starting Index:"}, {0, " Ending Index:"}, {19, " Shuffle Bet:"},
                                                 {2, " Shuffle Hands:"},   {10, " Multi-Hand Bet Increment:"}};
    int row = 0;
    for (const auto& [i, caption] : spins) {
        // Spinners 19 and 2 are the ones whose labels do not follow the "lblsp" pattern.
        const std::string label = i == 19 ? "Panel3D5(11)" : i == 2 ? "Panel3D5(2)" : "lblsp(" + std::to_string(i) + ")";
        grid->addWidget(Label(label, QString::fromUtf8(caption), w), row, 0);
        grid->addWidget(Spinner(i, w), row++, 1);
    }
    right->addLayout(grid);
    right->addWidget(Box("optr2", "Reset after shuffle", w));
    right->addWidget(Box("optrun2", "Running Count", w));
    right->addStretch();
    h->addLayout(right);
    connect(G1_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (rendering_)
            return;
        // Row and column count the headings too: the first cell that can be edited is row 2,
        // column 2.
        const int r = item->row(), c = item->column();
        const std::string text = item->text().toStdString();
        Run([this, r, c, text] { form_->G1_AfterEdit(r, c, text); });
    });
    return w;
}

QWidget* FRMSIMBET::BuildLibraryPage()
{
    auto* w = new QWidget(vtab2_);
    w->setObjectName(QStringLiteral("pnlW(2)"));
    auto* h = new QHBoxLayout(w);
    auto* left = new QVBoxLayout;
    h->addLayout(left);
    // Starts empty; its text is one of those render() takes from the form.
    auto* instruction = Wrapped("", QStringLiteral("SSPanel1(2)"), w);
    instruction->setMaximumWidth(260);
    instruction->setMinimumWidth(260);
    ctls_["SSPanel1(2)"] = instruction;
    left->addWidget(instruction);
    auto* nameFrame = new QGroupBox(QStringLiteral("Strategy Name"), w);
    nameFrame->setObjectName(QStringLiteral("Frame3D1(4)"));
    ctls_["Frame3D1(4)"] = nameFrame;
    auto* nv = new QVBoxLayout(nameFrame);
    optname_ = new QLineEdit(nameFrame);
    optname_->setObjectName(QStringLiteral("optname"));
    // The record keeps a betting strategy's name in 26 characters: the box takes no more, so
    // the name is never cut unseen.
    optname_->setMaxLength(static_cast<int>(BetStrategyRecord::kStratNameWidth));
    nv->addWidget(optname_);
    left->addWidget(nameFrame);
    for (const auto& [name, caption] : std::initializer_list<std::pair<const char*, const char*>>{
             {"cmdAttach", "Attach Existing Strategy"},
             {"cmdInit", "Init"},
             {"CmdDel", "&Delete"},
             {"cmdRename", "&Rename"},
             {"cmdDefine", "Define/Edit Strategy"},
             {"cmdExit2", "Cancel"}})
        left->addWidget(Button(name, caption, w));
    left->addStretch();
    SST_ = new QTreeWidget(w);
    SST_->setObjectName(QStringLiteral("SST"));
    SST_->setHeaderHidden(true);
    SST_->setMinimumWidth(300);
    h->addWidget(SST_, 1);

    // Without a rename entry the button stays disabled, and render() skips its enabled state for
    // the same reason.
    if (!Entries().frmRename) {
        ctls_["cmdRename"]->setEnabled(false);
        ctls_["cmdRename"]->setToolTip(QString::fromUtf8(kRenameMissing));
    }
    // The action is copied into the connection, so the temporary lambdas passed below may go out
    // of scope. The button must already be in ctls_.
    auto click = [this](const char* name, auto action) {
        connect(qobject_cast<QPushButton*>(ctls_[name]), &QPushButton::clicked, this, [this, action] { Run(action); });
    };
    // Attach and Init lead to the same form method.
    click("cmdAttach", [this] { form_->cmdInit_Click(); });
    click("cmdInit", [this] { form_->cmdInit_Click(); });
    click("CmdDel", [this] { form_->CmdDel_Click(); });
    click("cmdRename", [this] { form_->cmdRename_Click(); });
    click("cmdDefine", [this] { form_->cmdDefine_Click(); });
    click("cmdExit2", [this] { form_->cmdExit2_Click(); });
    // Typing is stored without Run(), so the page is not rendered at each key. The setText() in
    // render() does not raise textEdited.
    connect(optname_, &QLineEdit::textEdited, this, [this](const QString& t) { form_->setName(t.toStdString()); });
    // RenderTree() changes the current item itself; the flag stops that from being sent back to
    // the form as a new selection.
    connect(SST_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!rendering_)
            form_->SelectNode(play::ItemNode(item));
    });
    return w;
}

// The captions are in button order, and the index of the button pressed is passed on to
// cmdDo_Click().
QWidget* FRMSIMBET::BuildStartPage()
{
    const QString captions[3] = {QStringLiteral("Create a new Betting Strategy"),
                                 QStringLiteral("Open an existing Betting Strategy"),
                                 QStringLiteral("Invoke the Assistant")};
    return ConfiguratorStartPage(vtab2_, QStringLiteral("pnlStart"), QStringLiteral("Betting Strategy Configurator"),
                                 QStringLiteral("SSPanel5"), QStyle::SP_FileDialogContentsView, captions, st_,
                                 [this](int i) { Run([this, i] { form_->cmdDo_Click(i); }); });
}

QWidget* FRMSIMBET::BuildWongingPage()
{
    auto* w = new QWidget(vtab2_);
    w->setObjectName(QStringLiteral("pnlWonging"));
    auto* v = new QVBoxLayout(w);
    v->addWidget(Wrapped(kWongingText, QStringLiteral("text1(0)"), w));
    auto* grid = new QGridLayout;
    // The form knows the two rows by the numbers 3 and 4, and the rest is derived from them: 3
    // gives row 0, spinner 50 and label "FCnt(10)", while 4 gives row 1, spinner 51 and label
    // "FCnt(11)".
    for (int i : {3, 4}) {
        const int row = i - 3;
        grid->addWidget(Label("lblcomb(" + std::to_string(i) + ")", i == 3 ? QStringLiteral(" Start Play @")
                                                                           : QStringLiteral(" Stop Play @"), w),
                        row, 0);
        auto* c = new QComboBox(w);
        c->setObjectName(QStringLiteral("comb(%1)").arg(i));
        for (const char* item : i == 3 ? kStartItems : kStopItems)
            c->addItem(QString::fromUtf8(item));
        comb_[i] = c;
        connect(c, qOverload<int>(&QComboBox::activated), this, [this, i](int index) {
            if (!rendering_)
                Run([this, i, index] { form_->userList(i, index); });
        });
        grid->addWidget(c, row, 1);
        grid->addWidget(Spinner(i == 3 ? 50 : 51, w), row, 2);
        auto* label = Label("FCnt(" + std::to_string(i + 7) + ")", QString(), w);
        label->setMinimumWidth(50);
        grid->addWidget(label, row, 3);
    }
    // Column 4 is empty and takes up the spare width, which keeps the controls together at the
    // left.
    grid->setColumnStretch(4, 1);
    v->addLayout(grid);
    v->addWidget(Box("optOnce", "Enter shoe multiple times", w));
    v->addWidget(Box("OptForce", "Force Shuffle on exit", w));
    v->addStretch();
    return w;
}

// Uses find() so that an unknown name gives null and does not add an empty entry to the map.
QAction* FRMSIMBET::Tool(const std::string& name) const
{
    const auto it = tools_.find(name);
    return it == tools_.end() ? nullptr : it->second;
}

void FRMSIMBET::DoFlip2(const std::string& name)
{
    // Capturing the name by reference is enough because Run() calls the action before it returns.
    Run([this, &name] { form_->DoFlip2(name); });
}

// Escape closes nothing by itself. The form decides first, and the base class ends the dialog only
// once the window is leaving.
void FRMSIMBET::reject()
{
    if (Leaving())
        CommandDialog::reject();
    else
        Run([this] { form_->Escape_Click(); });
}

void FRMSIMBET::CloseBox()
{
    // An attach is left without attaching, as Escape leaves it; otherwise the close is Exit.
    Run([this] {
        // A false result means the form did not take the close as leaving an attach. The form's
        // DoFlip2() is called, not the window's, because this already runs inside Run() and would
        // otherwise render twice.
        if (!form_->Escape_Click())
            form_->DoFlip2("Exit");
    });
}

// A window that is leaving is not rendered again after the action.
void FRMSIMBET::Run(const std::function<void()>& action)
{
    action();
    if (!Leaving())
        render();
}

// Cells inside the first headRows rows or headCols columns are headings. With 2 and 2, cells (1,5)
// and (6,0) are headings and (2,2) is the first body cell. Items are created once and reused in
// later renders.
void FRMSIMBET::RenderGrid(QTableWidget* table, const TextGrid& grid, int headRows, int headCols)
{
    if (table->rowCount() != grid.rows())
        table->setRowCount(grid.rows());
    if (table->columnCount() != grid.cols())
        table->setColumnCount(grid.cols());
    for (int r = 0; r < grid.rows(); ++r)
        for (int c = 0; c < grid.cols(); ++c) {
            QTableWidgetItem* item = table->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                table->setItem(r, c, item);
            }
            const QString text = Q(grid.cell(r, c));
            if (item->text() != text)
                item->setText(text);
            const bool heading = r < headRows || c < headCols;
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            // G2 is changed through its combo box, so even its body cells are not editable in
            // place.
            if (!heading && table != G2_)
                flags |= Qt::ItemIsEditable;
            item->setFlags(flags);
            item->setTextAlignment(Qt::AlignCenter);
            QFont f = item->font();
            f.setBold(heading);
            item->setFont(f);
        }
}

void FRMSIMBET::RenderTree()
{
    const std::vector<play::TreeNode>& nodes = form_->nodes;
    // The tree is rebuilt only when the nodes differ from those shown last, since a rebuild
    // replaces the items and would lose the user's place in the tree on each render.
    if (nodes != shownNodes_) {
        items_ = play::ShowTree(SST_, nodes);
        shownNodes_ = nodes;
    }
    const int sel = form_->selectedNode;
    // items_ runs parallel to the form's nodes, so a node number is also an index. A number
    // outside the list, such as -1, gives no item and clears the selection below.
    QTreeWidgetItem* item = sel >= 0 && sel < static_cast<int>(items_.size()) ? items_[static_cast<size_t>(sel)] : nullptr;
    // When the right node is already current nothing is done, so an ordinary render does not
    // scroll the tree under the user.
    if (play::ItemNode(SST_->currentItem()) != sel || !item) {
        SST_->clearSelection();
        SST_->setCurrentItem(item);
        if (item) {
            item->setSelected(true);
            SST_->scrollToItem(item);
        }
    }
}

// Copies the entire form state into the controls, whichever page is showing. It can run after any
// action, as it depends on nothing but the form and what is already displayed.
void FRMSIMBET::render()
{
    rendering_ = true;
    const BetForm& f = *form_;
    setWindowTitle(Q(f.caption));
    SBar_->setVisible(f.bandVisible);
    for (const auto& [name, tool] : f.tools)
        if (QAction* a = Tool(name)) {
            a->setChecked(tool.pressed);
            if (name != "Wizard" || AssistantAvailable(st_))
                a->setEnabled(tool.enabled);
        }
    // The library page can bring its own header; other pages, and a library page without one, use
    // the fixed text. An empty header hides the bar.
    const std::string head = f.page == kLibraryPage && !f.libraryHeader.empty() ? f.libraryHeader : PageHeader(f.page);
    header_->setText(Q(head));
    header_->setVisible(!head.empty());
    // While a transition runs the page is left alone, as switching here would cut into the wipe.
    if (f.page >= 0 && f.page < static_cast<int>(pages_.size()) && !transition_->running() &&
        vtab2_->currentWidget() != pages_[static_cast<size_t>(f.page)])
        vtab2_->setCurrentWidget(pages_[static_cast<size_t>(f.page)]);

    for (const auto& [i, spin] : f.sp)
        if (QSpinBox* s = sp_[i]) {
            // The range goes first because setValue() clamps to the range in force: with an old
            // range of 0 to 10, a new value of 25 would be cut to 10 before the wider range
            // arrived.
            s->setRange(spin.min, spin.max);
            s->setValue(spin.value);
            s->setEnabled(spin.enabled);
        }
    for (const auto& [name, box] : f.boxes)
        if (QCheckBox* b = boxes_[name]) {
            b->setChecked(box.checked);
            b->setEnabled(box.enabled);
        }
    for (const auto& [i, list] : f.comb)
        if (QComboBox* c = comb_[i]) {
            c->setCurrentIndex(list.index);
            c->setEnabled(list.enabled);
        }
    for (const auto& [name, ctl] : f.ctls) {
        // Form entries that have no widget registered here are passed over.
        auto it = ctls_.find(name);
        if (it == ctls_.end())
            continue;
        QWidget* w = it->second;
        w->setVisible(ctl.visible);
        if (name != "cmdRename" || Entries().frmRename)
            w->setEnabled(ctl.enabled);
        // A button keeps its built-in caption when the form's text is empty. A listed label takes
        // the form's text even if empty, which is how it gets cleared.
        if (auto* b = qobject_cast<QPushButton*>(w); b && !ctl.text.empty())
            b->setText(Q(ctl.text));
        else if (auto* l = qobject_cast<QLabel*>(w); l && kTextFromForm.count(name))
            l->setText(Q(ctl.text));
    }
    // Compared first so that the cursor does not jump while a name is typed. at() throws if the
    // form has no "optname" entry, so that entry is required.
    if (optname_->text().toStdString() != f.ctls.at("optname").text)
        optname_->setText(Q(f.ctls.at("optname").text));

    RenderGrid(GB_, f.GB, 1, 1);
    RenderGrid(G1_, f.G1, 2, 2);
    RenderGrid(G2_, f.G2, 2, 1);
    // Spans from the last render stay in the table and may not fit a changed number of columns, so
    // they are cleared before being set again.
    G1_->clearSpans();
    // The top heading covers all columns from 2 on: with 12 columns it spans 10. With 3 columns
    // there is just one cell and nothing to join.
    if (f.G1.cols() > 3)
        G1_->setSpan(0, 2, 1, f.G1.cols() - 2);
    // Body rows come in pairs, 2 with 3, 4 with 5 and so on, and each pair shares one cell in
    // column 0. A last row without a partner is not joined.
    for (int r = 2; r + 1 < f.G1.rows(); r += 2)
        G1_->setSpan(r, 0, 2, 1);
    // Shades the second row of each pair, beginning at column 1 because column 0 belongs to the
    // joined cell.
    for (int r = 3; r < f.G1.rows(); r += 2)
        for (int c = 1; c < f.G1.cols(); ++c)
            if (QTableWidgetItem* item = G1_->item(r, c))
                item->setBackground(QColor(224, 224, 224));
    for (int c = 0; c < f.G1.cols(); ++c)
        G1_->setColumnWidth(c, 65);
    G2_->clearSpans();
    G2_->setSpan(0, 1, 1, 2);
    // The three columns share the visible width but do not go below 80 pixels: a width of 600
    // gives 200 each, while 210 gives 80.
    for (int c = 0; c < 3; ++c)
        G2_->setColumnWidth(c, std::max(80, G2_->viewport()->width() / 3));
    // The current cell is moved only if the form's position lies in the body, so a heading is
    // never made current here.
    if (f.G1Row >= 2 && f.G1Row < f.G1.rows() && f.G1Col >= 2 && f.G1Col < f.G1.cols())
        G1_->setCurrentCell(f.G1Row, f.G1Col);

    // Hidden while it is refilled, and shown again only if the form asks for it.
    G2in_->setVisible(false);
    if (f.G2inVisible) {
        G2in_->clear();
        for (const std::string& item : f.G2inItems)
            G2in_->addItem(Q(item));
        G2in_->setCurrentIndex(f.G2inIndex);
        const int row = (f.LastHandCell + 5) / 2, col = f.LastHandCell + 5 - 2 * row;
        G2in_->setGeometry(G2_->visualItemRect(G2_->item(row, col)));
        G2in_->setVisible(true);
    }

    RenderTree();
    rendering_ = false;

    // The form can ask for a cell to be opened for editing again. This comes after the flag is
    // lowered, as the last step of the render.
    if (!f.reopen.grid.empty()) {
        QTableWidget* table = f.reopen.grid == "GB" ? GB_ : G1_;
        // Copied before the request is cleared, since f refers to the same form. Clearing it keeps
        // the next render from opening the cell again.
        const int r = f.reopen.row, c = f.reopen.col;
        form_->reopen = {};
        // Editing starts from the event loop because this render may be running inside the signal
        // of an editor that is still closing. With the table as context, the call is dropped if
        // the table is destroyed first.
        QTimer::singleShot(0, table, [table, r, c] {
            if (QTableWidgetItem* item = table->item(r, c)) {
                table->setCurrentItem(item);
                table->editItem(item);
            }
        });
    }
}

} // namespace kel
