/*
 * Builds and runs a window of four working pages and a timed opening page, on which a set of
 * simulations is chosen, started and stopped. Form_Load fills the shared program state and the
 * controls. The Rules page travels as one VantorRulesPage value, read by RulesPage, shown by
 * ShowRulesPage and stored by the two DoSave methods. cmdGo_Click copies the Setup page into a run
 * description and calls RunVantorSet, which works on the window through callbacks. Events are
 * handled during that call, so running_, closeAfterRun_ and the abort flags decide what a click or
 * a close may do meanwhile.
 */
#include "vantor/window/frmvantor.h"

#include <QApplication>
#include <algorithm>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "archive/widgets/vantorarchivepage.h"
#include "base/datafolder.h"
#include "base/fieldtable.h"
#include "base/version.h"
#include "base/recordfile.h"
#include "platform/assistant.h"
#include "platform/sound.h"
#include "platform/transition.h"
#include "records/configfiles.h"
#include "records/strategy.h"
#include "records/strategyfile.h"
#include "vantor/resultsfile.h"
#include "state/entries.h"
#include "state/programstate.h"
#include "ui/messages.h"
#include "ui/rangespinbox.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace kel {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
QString Q(const char* s) { return QString::fromUtf8(s); }

// Runs parallel to kVantorDeckCounts: entry d captions the box whose deck count is
// kVantorDeckCounts[d], so the two must keep the same order.
constexpr const char* kDeckCaptions[5] = {"Eight Deck", "Six Deck", "Four Deck", "Double Deck", "Single Deck"};
// The position is the rule number given to the run in run.rules. cmdTW_Click chooses among the
// first eight and leaves the ninth as it is.
constexpr const char* kRuleCaptions[9] = {"S17", "S17 DAS", "S17 LS", "S17 DAS LS", "H17",
                                          "H17 DAS", "H17 LS", "H17 DAS LS", "H17 D10 (Single Deck only)"};
// The list position itself is the stored resolution, so reordering the entries would change the
// meaning of saved configurations. The same holds for the two double down lists below.
constexpr const char* kResolutions[4] = {"Full Deck", "Half Deck", "Quarter Deck", "Exact Card"};
constexpr const char* kHardDoubles[6] = {"No hard hand", "11 only", "11 or 10", "11, 10 or 9", "11, 10, 9 or 8",
                                         "Any hard hand"};
constexpr const char* kSoftDoubles[3] = {"No soft hand", "A8 and A9 only", "Any soft hand"};
// Indexed by page number and compared by ChangePage to choose the wipe direction. Setup (40) ranks
// after Rules (30) although its page number is lower, because the user goes from Rules on to
// Setup.
constexpr int kOrder[4] = {10, 20, 40, 30};  // front, archives, Setup, Rules
// Lower than the ranks in kOrder and different from each, so it also serves as the mark that no
// page has been chosen since the opening page.
constexpr int kOpeningOrder = 4;
constexpr int kLowestTCMin = -20, kLowestTCMax = 20;
constexpr int kFirstPageHelp = 105;  // the help context of page t is 105 + t
// Lies outside the page contexts, which run from 105 for the front to 109 for the opening page.
constexpr int kPrimerHelp = 111;
constexpr const char* kNoStrategyCaption = " Click below to select playing strategy";

QPushButton* Button(const char* text, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(Q(text), parent);
    b->setObjectName(name);
    return b;
}

QCheckBox* Box(const char* text, const QString& name, QWidget* parent)
{
    auto* b = new QCheckBox(Q(text), parent);
    b->setObjectName(name);
    return b;
}

// The range is set before the value because a spin box clamps to its current range. Qt's default
// is 0 to 99, where a start value of -2 would become 0.
QSpinBox* Spin(const QString& name, int lo, int hi, int value, QWidget* parent)
{
    auto* s = new BoxSpinBox(parent);
    s->setObjectName(name);
    s->setRange(lo, hi);
    s->setValue(value);
    return s;
}

// Greys out a button whose window or hook is absent. The button stays visible, and its tool tip
// joins both texts, as in "The calculators window is not available yet."
void Unavailable(QPushButton* b, const char* what)
{
    b->setEnabled(false);
    b->setToolTip(Q(what) + Q(" is not available yet."));
}

} // namespace

// Turns a help context into a file name. With the Setup page at index 2 the context is 107, which
// gives vantorsetup.html; a context without a case gets the general page.
const char* VantorWindowHelpPage(int context)
{
    switch (context) {
    case kFirstPageHelp + frmVantor::PageArchives: return "vantorarchives.html";
    case kFirstPageHelp + frmVantor::PageSetup: return "vantorsetup.html";
    case kFirstPageHelp + frmVantor::PageRules: return "vantorrules.html";
    case kPrimerHelp: return "vantorprimer.html";
    default: return "vantor.html";  // the front and the opening page
    }
}

// The pages must be added in the order front, archives, Setup, Rules, opening, since their
// positions in the stack are the page numbers used by ChangePage, kOrder and the help contexts.
// The hooks are stored before the pages are built because the builders look at them to decide
// which buttons to disable.
frmVantor::frmVantor(ProgramState& st, Hooks hooks, QWidget* owner) : QDialog(owner), st_(st), hooks_(std::move(hooks))
{
    setObjectName(QStringLiteral("frmVantor"));
    setWindowTitle(QStringLiteral("Vantor It!"));
    auto* v = new QVBoxLayout(this);
    vtabx = new QStackedWidget(this);
    vtabx->setObjectName(QStringLiteral("vtabx"));
    vtabx->addWidget(BuildFront());
    // The archive page under its caption, as the other pages have theirs.
    auto* archives = new QWidget(vtabx);
    archives->setObjectName(QStringLiteral("ArchivesPage"));
    auto* av = new QVBoxLayout(archives);
    av->setContentsMargins(0, 0, 0, 0);
    av->addWidget(TitleBar(QStringLiteral("     Vantor It! Archives"), QStringLiteral("ArchivesTitle"), archives));
    archivePage = new VantorArchivePage(archives);
    av->addWidget(archivePage, 1);
    vtabx->addWidget(archives);
    vtabx->addWidget(BuildSetup());
    vtabx->addWidget(BuildRules());
    vtabx->addWidget(BuildOpening());
    v->addWidget(vtabx);
    transition_ = new PageTransition(vtabx);
    transition_->setParent(this);
    connect(archivePage, &VantorArchivePage::exitRequested, this, [this] { ChangePage(PageFront); });
    // Connected after the pages are in place, because a stacked widget also reports a change when
    // its first page is added. From here on helpContext_ follows the page shown, so one handler
    // serves the help buttons of the different pages.
    connect(vtabx, &QStackedWidget::currentChanged, this, [this](int t) {
        if (Entries().AssistantSay)
            Entries().AssistantSay(100 + t, this);
        helpContext_ = kFirstPageHelp + t;
    });
    // The number is the slot in cmdhelp and part of the object name, not the page number. The
    // opening page gets no help button.
    AddHelpButton(vtabx->widget(PageSetup), 0);
    AddHelpButton(vtabx->widget(PageFront), 1);
    AddHelpButton(archives, 2);
    AddHelpButton(vtabx->widget(PageRules), 4);
    // Ctrl+T anywhere in the window shows the file names in the strategy lists for the rest of
    // the run.
    auto* ctrlT = new QShortcut(QKeySequence(QStringLiteral("Ctrl+T")), this);
    ctrlT->setContext(Qt::WindowShortcut);
    connect(ctrlT, &QShortcut::activated, this, [this] { st_.ShowStratFiles = -1; });
    // Ends the opening page after a second and a half. showEvent starts it, and ChangePage stops
    // it when the user is quicker.
    Timer3 = new QTimer(this);
    Timer3->setObjectName(QStringLiteral("Timer3"));
    Timer3->setSingleShot(true);
    Timer3->setInterval(1500);
    connect(Timer3, &QTimer::timeout, this, [this] { ChangePage(PageFront); });
    // Comes last because it writes into the controls built above and switches the page, which
    // through the connection above gives helpContext_ its value.
    Form_Load();
}

// Runs before the base class deletes the window's child widgets; a character that still had this
// window as its parent would be deleted with them. One that has since moved to another parent is
// left where it is.
frmVantor::~frmVantor()
{
    // The character goes back to the window it stood above before.
    if (auto* agent = qobject_cast<AssistantCharacter*>(agent_.data()); agent && agent->parentWidget() == this)
        agent->standAbove(agentOwner_.data());
}

// Works once, in Vantor mode: agent_ stays set after the first find, so later show events return
// at once. If no character exists yet, the next show event looks again.
void frmVantor::KeepAssistantAbove()
{
    if (!st_.VantorMode || agent_)
        return;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* agent = qobject_cast<AssistantCharacter*>(w)) {
            agent_ = agent;
            // Read before standAbove is called, because the destructor needs the earlier parent to
            // hand the character back to.
            agentOwner_ = agent->parentWidget();
            agent->standAbove(this);
            return;
        }
}

QWidget* frmVantor::BuildFront()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("FrontPage"));
    auto* v = new QVBoxLayout(page);
    v->addWidget(TitleBar(QStringLiteral("     Vantor It!"), QStringLiteral("FrontTitle"), page));
    auto* grid = new QGridLayout;
    const char* captions[4] = {"Archives", "Introduction", "Rules and Sims", "Calculators"};
    for (int i = 0; i < 4; ++i) {
        cmdDo[static_cast<size_t>(i)] = Button(captions[i], QStringLiteral("cmdDo(%1)").arg(i), page);
        cmdDo[static_cast<size_t>(i)]->setMinimumHeight(60);
        // Lays the four buttons out in two columns: i = 2 gives row 1, column 0.
        grid->addWidget(cmdDo[static_cast<size_t>(i)], i / 2, i % 2);
    }
    v->addLayout(grid);
    auto* row = new QHBoxLayout;
    cmdPref = Button("&Preferences", QStringLiteral("cmdPref"), page);
    SSCommand3 = Button("&Quick Primer", QStringLiteral("SSCommand3"), page);
    SSCommand4 = Button("&About", QStringLiteral("SSCommand4"), page);
    for (QPushButton* b : {cmdPref, SSCommand3, SSCommand4})
        row->addWidget(b);
    v->addLayout(row);
    v->addStretch();

    connect(cmdDo[0], &QPushButton::clicked, this, [this] { ChangePage(PageArchives); });
    // Asks for the introduction directly, past the conditions with which Greet keeps it from
    // coming twice.
    connect(cmdDo[1], &QPushButton::clicked, this, [this] {
        if (st_.VantorMode)
            st_.TipShown.fill(0);
        AssistBesideWindow();
    });
    if (!AssistantAvailable(st_) || !Entries().AssistantAssist)
        Unavailable(cmdDo[1], "The assistant");
    connect(cmdDo[2], &QPushButton::clicked, this, [this] { ChangePage(PageRules); });
    // Calling an empty std::function throws, so this click relies on the button being disabled
    // below when the hook is missing. The Preferences and About buttons rely on the same
    // arrangement.
    connect(cmdDo[3], &QPushButton::clicked, this, [this] { hooks_.calculators(); });
    if (!hooks_.calculators)
        Unavailable(cmdDo[3], "The calculators window");
    connect(cmdPref, &QPushButton::clicked, this, [this] {
        Entries().frmAsst();
        // The preferences may have changed the look, so the open window is themed again as soon as
        // that call returns.
        ApplyTheme(this, st_);
    });
    if (!Entries().frmAsst)
        Unavailable(cmdPref, "The preferences window");
    connect(SSCommand3, &QPushButton::clicked, this, [this] { ShowHelp(kPrimerHelp); });
    connect(SSCommand4, &QPushButton::clicked, this, [] { Entries().frmabout(); });
    if (!Entries().frmabout)
        Unavailable(SSCommand4, "The About window");
    return page;
}

// Creates the controls of a run with their starting values; cmdGo_Click reads them when GO is
// pressed. The boxes for decks and rules start checked, so an untouched page asks for the full
// set.
QWidget* frmVantor::BuildSetup()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("SetupPage"));
    auto* v = new QVBoxLayout(page);
    v->addWidget(TitleBar(QStringLiteral("     Vantor It! Setup"), QStringLiteral("SetupTitle"), page));
    auto* hint = new QLabel(Q("Generate your own set of Tablecraft tables. Enter a name and the number of rounds to be "
                              "simmed per game. You can exclude some of the sims if you wish. A full set of 2,000 sims "
                              "at 400 million rounds per sim requires 4 to 5 hours on a 1 Ghz Pentium. Results are "
                              "stored in the Archives."),
                            page);
    hint->setObjectName(QStringLiteral("Label1(0)"));
    hint->setWordWrap(true);
    v->addWidget(hint);

    auto* form = new QGridLayout;
    Text3 = new QLineEdit(page);
    Text3->setObjectName(QStringLiteral("Text3"));
    // Plain text without a validator: the run receives it as typed and may put its own text back
    // through setRoundsText.
    Text2 = new QLineEdit(QStringLiteral("50"), page);
    Text2->setObjectName(QStringLiteral("Text2"));
    // XP(10) is the lowest true count, not a row for ten decks. The other XP names carry a deck
    // count.
    XP10 = Spin(QStringLiteral("XP(10)"), kLowestTCMin, kLowestTCMax, -2, page);
    form->addWidget(new QLabel(QStringLiteral("Sim Name:"), page), 0, 0);
    form->addWidget(Text3, 0, 1);
    form->addWidget(new QLabel(QStringLiteral(" Rounds (Millions):"), page), 1, 0);
    form->addWidget(Text2, 1, 1);
    form->addWidget(new QLabel(QStringLiteral(" Lowest True Count Tracked:"), page), 2, 0);
    form->addWidget(XP10, 2, 1);
    OptAuto = Box("Automatically calculate lowest count tracked", QStringLiteral("OptAuto"), page);
    OptExtend = Box("Extend Count Range", QStringLiteral("OptExtend"), page);
    form->addWidget(OptAuto, 3, 0, 1, 2);
    form->addWidget(OptExtend, 4, 0, 1, 2);
    v->addLayout(form);

    auto* games = new QHBoxLayout;
    auto* decks = new QGroupBox(page);
    decks->setObjectName(QStringLiteral("Panel3D6(0)"));
    auto* dg = new QGridLayout(decks);
    dg->addWidget(new QLabel(QStringLiteral("Players"), decks), 0, 1);
    // d is the place in the arrays, while the object names carry the deck count. The grid row is d
    // + 1 because row 0 holds the "Players" heading.
    for (size_t d = 0; d < 5; ++d) {
        const int count = kVantorDeckCounts[d];
        OptDecks[d] = Box(kDeckCaptions[d], QStringLiteral("OptDecks(%1)").arg(count), decks);
        OptDecks[d]->setChecked(true);
        XPPlayers[d] = Spin(QStringLiteral("XP(%1)").arg(count), 1, kVantorMaxPlayers, 1, decks);
        dg->addWidget(OptDecks[d], static_cast<int>(d) + 1, 0);
        dg->addWidget(XPPlayers[d], static_cast<int>(d) + 1, 1);
    }
    auto* rules = new QGroupBox(page);
    rules->setObjectName(QStringLiteral("Panel3D6(1)"));
    auto* rg = new QVBoxLayout(rules);
    for (size_t i = 0; i < 9; ++i) {
        OptRules[i] = Box(kRuleCaptions[i], QStringLiteral("OptRules(%1)").arg(i), rules);
        OptRules[i]->setChecked(true);
        rg->addWidget(OptRules[i]);
    }
    games->addWidget(decks);
    games->addWidget(rules);
    v->addLayout(games);

    // Stays hidden until the run calls runControls(true). The bar takes percentages, hence its
    // range of 0 to 100.
    PnlPP = new QFrame(page);
    PnlPP->setObjectName(QStringLiteral("PnlPP"));
    auto* pp = new QHBoxLayout(PnlPP);
    auto* inProgress = new QLabel(QStringLiteral("Sims Running"), PnlPP);
    inProgress->setObjectName(QStringLiteral("PnlInProgress"));
    Progress = new QProgressBar(PnlPP);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setRange(0, 100);
    pp->addWidget(inProgress);
    pp->addWidget(Progress, 1);
    PnlPP->hide();
    v->addWidget(PnlPP);

    auto* buttons = new QHBoxLayout;
    cmdGo = Button("&GO", QStringLiteral("cmdGo"), page);
    cmdExit = Button("E&xit", QStringLiteral("cmdExit"), page);
    cmdPause = Button("&Pause", QStringLiteral("cmdPause"), page);
    cmdAbort = Button("&Abort", QStringLiteral("cmdAbort"), page);
    cmdReset = Button("View Results", QStringLiteral("cmdReset"), page);
    for (QPushButton* b : {cmdGo, cmdExit, cmdPause, cmdAbort, cmdReset})
        buttons->addWidget(b);
    // Pause and Abort take the places of GO and Exit while a run is under way, and View Results
    // appears when the run asks for it. Until then these three are hidden.
    cmdPause->hide();
    cmdAbort->hide();
    cmdReset->hide();
    if (!hooks_.viewer)
        Unavailable(cmdReset, "The Vantor viewer");
    if (!hooks_.pause)
        Unavailable(cmdPause, "The pause dialog");
    v->addLayout(buttons);
    v->addStretch();

    connect(cmdGo, &QPushButton::clicked, this, &frmVantor::cmdGo_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmVantor::cmdExit_Click);
    connect(cmdPause, &QPushButton::clicked, this, &frmVantor::cmdPause_Click);
    connect(cmdAbort, &QPushButton::clicked, this, &frmVantor::cmdAbort_Click);
    connect(cmdReset, &QPushButton::clicked, this, &frmVantor::cmdReset_Click);
    return page;
}

// Creates the controls that RulesPage reads and ShowRulesPage sets. List positions and button
// numbers are the stored values, so the order of entries here is part of the data format.
QWidget* frmVantor::BuildRules()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("RulesPage"));
    auto* v = new QVBoxLayout(page);
    v->addWidget(TitleBar(QStringLiteral("     Vantor It! Rules"), QStringLiteral("RulesTitle"), page));
    auto* hint = new QLabel(QStringLiteral("Enter the Strategy and Rules and then click Sim Page."), page);
    v->addWidget(hint);
    auto* grid = new QGridLayout;

    auto* strat = new QGroupBox(QStringLiteral("Strategy"), page);
    auto* sv = new QVBoxLayout(strat);
    pnlbased = new QLabel(QString::fromUtf8(kNoStrategyCaption), strat);
    pnlbased->setObjectName(QStringLiteral("pnlbased"));
    pnlbased->setFrameShape(QFrame::StyledPanel);
    cmdsys = Button("Attach a Strategy", QStringLiteral("cmdsys"), strat);
    sp15 = Spin(QStringLiteral("sp(15)"), -100, 100, 0, strat);
    cmddefine = Button("Define/Edit Strategies", QStringLiteral("cmddefine"), strat);
    sv->addWidget(pnlbased);
    sv->addWidget(cmdsys);
    sv->addWidget(new QLabel(QStringLiteral(" Ace Side Count Adjustment:"), strat));
    sv->addWidget(sp15);
    sv->addWidget(cmddefine);
    auto* stratHint = new QLabel(QStringLiteral("Use the button below to create your own strategies. Note: Kelvane "
                                                "adds more pages of rules and options to this list."),
                                 strat);
    stratHint->setWordWrap(true);
    sv->addWidget(stratHint);
    grid->addWidget(strat, 0, 0);

    auto* tc = new QGroupBox(QStringLiteral("True Count Calculation"), page);
    auto* tv = new QVBoxLayout(tc);
    const char* rounding[3] = {"Round", "Truncate", "Floor"};
    for (int i = 0; i < 3; ++i) {
        opttcd[static_cast<size_t>(i)] = new QRadioButton(Q(rounding[i]), tc);
        opttcd[static_cast<size_t>(i)]->setObjectName(QStringLiteral("opttcd(%1)").arg(i));
        tv->addWidget(opttcd[static_cast<size_t>(i)]);
    }
    // Radio buttons with the same parent exclude one another, so with one checked from the start
    // RulesPage finds a rounding method.
    opttcd[0]->setChecked(true);
    const char* resLabels[2] = {"Resolution (1,2 decks)", "Resolution (4,6,8 decks)"};
    for (int i = 0; i < 2; ++i) {
        cmbTCRLabel[static_cast<size_t>(i)] = new QLabel(Q(resLabels[i]), tc);
        cmbTCRLabel[static_cast<size_t>(i)]->setObjectName(i == 0 ? QStringLiteral("LBLC(4)") : QStringLiteral("LBLC(0)"));
        auto* c = new QComboBox(tc);
        c->setObjectName(QStringLiteral("cmbTCR(%1)").arg(i));
        for (const char* item : kResolutions)
            c->addItem(Q(item));
        // Starts the box for one and two decks at entry 2, "Quarter Deck", and the one for four,
        // six and eight decks at entry 1, "Half Deck".
        c->setCurrentIndex(i == 0 ? 2 : 1);
        cmbTCR[static_cast<size_t>(i)] = c;
        tv->addWidget(cmbTCRLabel[static_cast<size_t>(i)]);
        tv->addWidget(c);
    }
    optCustTCOn = Box("Custom TC On", QStringLiteral("optCustTCOn"), tc);
    cmdCustTC = Button("Set Custom", QStringLiteral("cmdCustTC"), tc);
    tv->addWidget(optCustTCOn);
    tv->addWidget(cmdCustTC);
    grid->addWidget(tc, 0, 1);

    // Registers each box in optx under its rule number, the same number that indexes
    // VantorRulesPage::box. The toggled signal also comes when code changes a box, not just on a
    // click, which is why optx_Click tests updating_.
    auto addBox = [this](int index, const char* text, QWidget* parent, QLayout* layout) {
        QCheckBox* b = Box(text, QStringLiteral("optx(%1)").arg(index), parent);
        optx[index] = b;
        layout->addWidget(b);
        connect(b, &QCheckBox::toggled, this, [this, index] { optx_Click(index); });
    };
    auto* dealer = new QGroupBox(QStringLiteral("Dealer Actions"), page);
    auto* dv = new QVBoxLayout(dealer);
    sp12 = Spin(QStringLiteral("sp(12)"), 0, 52, 0, dealer);
    dv->addWidget(new QLabel(QStringLiteral(" Burn Cards"), dealer));
    dv->addWidget(sp12);
    addBox(8, "Dealer shows burn cards", dealer, dv);
    addBox(17, "Dealer peeks on 10", dealer, dv);
    addBox(18, "Dealer peeks on Ace", dealer, dv);
    addBox(23, "No dealer hole card dealt", dealer, dv);
    grid->addWidget(dealer, 1, 0);

    auto* splits = new QGroupBox(QStringLiteral("Splits"), page);
    auto* pv = new QVBoxLayout(splits);
    sp2 = Spin(QStringLiteral("sp(2)"), 1, 8, 4, splits);
    pv->addWidget(new QLabel(QStringLiteral(" Split to how many hands"), splits));
    pv->addWidget(sp2);
    addBox(5, "Resplit Aces", splits, pv);
    addBox(4, "No Ace splits", splits, pv);
    addBox(13, "Multiple draws after Ace split", splits, pv);
    grid->addWidget(splits, 1, 1);

    auto* doubles = new QGroupBox(QStringLiteral("Double Downs"), page);
    auto* ov = new QVBoxLayout(doubles);
    cmbHDD = new QComboBox(doubles);
    cmbHDD->setObjectName(QStringLiteral("cmbHDD"));
    for (const char* item : kHardDoubles)
        cmbHDD->addItem(Q(item));
    // Starts at entry 5, "Any hard hand"; the soft list below starts at entry 2, "Any soft hand".
    // Both are the widest choices, so doubling is unrestricted until the user narrows it.
    cmbHDD->setCurrentIndex(5);
    cmbSDD = new QComboBox(doubles);
    cmbSDD->setObjectName(QStringLiteral("cmbSDD"));
    for (const char* item : kSoftDoubles)
        cmbSDD->addItem(Q(item));
    cmbSDD->setCurrentIndex(2);
    sp3 = Spin(QStringLiteral("sp(3)"), 2, 10, 2, doubles);
    cmdTW = Button("&Tablewise", QStringLiteral("cmdTW"), doubles);
    ov->addWidget(new QLabel(QStringLiteral(" Hard DD on "), doubles));
    ov->addWidget(cmbHDD);
    ov->addWidget(new QLabel(QStringLiteral(" Soft DD on "), doubles));
    ov->addWidget(cmbSDD);
    ov->addWidget(new QLabel(QStringLiteral("  Max cards to Double down"), doubles));
    ov->addWidget(sp3);
    ov->addWidget(cmdTW);
    grid->addWidget(doubles, 1, 2);
    v->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    SSCommand1 = Button("Exit", QStringLiteral("SSCommand1"), page);
    SSCommand2 = Button("Sim Page", QStringLiteral("SSCommand2"), page);
    buttons->addStretch();
    buttons->addWidget(SSCommand1);
    buttons->addWidget(SSCommand2);
    v->addLayout(buttons);
    v->addStretch();

    // Hides or shows the resolution lists as soon as the box changes, whether by a click or from
    // ShowRulesPage.
    connect(optCustTCOn, &QCheckBox::toggled, this, &frmVantor::optCustTCOn_Click);
    connect(cmdsys, &QPushButton::clicked, this, &frmVantor::cmdsys_Click);
    connect(cmddefine, &QPushButton::clicked, this, &frmVantor::cmddefine_Click);
    connect(cmdCustTC, &QPushButton::clicked, this, &frmVantor::cmdCustTC_Click);
    connect(cmdTW, &QPushButton::clicked, this, &frmVantor::cmdTW_Click);
    connect(SSCommand1, &QPushButton::clicked, this, [this] { ChangePage(PageFront); });
    connect(SSCommand2, &QPushButton::clicked, this, [this] { ChangePage(PageSetup); });
    // Decided once, when the page is built. The click handlers test the same entries again before
    // calling them.
    if (!Entries().frmsystems)
        Unavailable(cmdsys, "The strategy attach window");
    if (!Entries().frmdefine)
        Unavailable(cmddefine, "The strategy configurator");
    if (!Entries().frmCustTC)
        Unavailable(cmdCustTC, "The custom true-count window");
    if (!hooks_.tablewise)
        Unavailable(cmdTW, "The online conditions lookup");
    return page;
}

QWidget* frmVantor::BuildOpening()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("OpeningPage"));
    auto* v = new QVBoxLayout(page);
    auto* release = new QLabel(QString::fromStdString(ShortVersion()), page);
    release->setObjectName(QStringLiteral("SSPanel8"));
    auto* version = new QLabel(QStringLiteral("ZrQV Version ") + QString::fromStdString(ProgramVersion()), page);
    version->setObjectName(QStringLiteral("SSPanel9"));
    v->addStretch();
    v->addWidget(release, 0, Qt::AlignHCenter);
    v->addWidget(version, 0, Qt::AlignHCenter);
    v->addStretch();
    return page;
}

// Puts the button at the end of the page's layout, aligned right. It opens help for helpContext_,
// the page shown at the time of the click, and not for a page remembered here. A page without a
// box layout gets the button as a child but no place for it.
void frmVantor::AddHelpButton(QWidget* page, int index)
{
    auto* b = Button("?", QStringLiteral("cmdhelp(%1)").arg(index), page);
    b->setFixedWidth(32);
    b->setToolTip(QStringLiteral("Help"));
    KeepOwnColours(b);
    if (auto* box = qobject_cast<QBoxLayout*>(page->layout()))
        box->addWidget(b, 0, Qt::AlignRight);
    connect(b, &QPushButton::clicked, this, [this] { ShowHelp(helpContext_); });
    cmdhelp[static_cast<size_t>(index)] = b;
}

void frmVantor::ShowHelp(int context)
{
    ShowHelpPage(this, st_, VantorWindowHelpPage(context));
}

// Prepares one of two forms of the window. In Vantor mode it loads the configuration "QVd" and
// opens on the opening page; otherwise it takes the configuration already in the program state and
// offers the Setup page alone.
void frmVantor::Form_Load()
{
    ProgramState& st = st_;
    if (st.VantorMode) {
        // The stem of the file names: DoSaveZra and DoSaveCfa add .zra and .cfa to it, so in this
        // mode they write back to the files read here.
        configName_ = "QVd";
        // QVd is checked as Open checks any configuration: a damaged one is refused by its field
        // and nothing of it is taken, as when its files are missing.
        if (Status s = CheckConfiguration(st.DataFolder, configName_); !s) {
            ShowMessage(s.message(), this);
        } else {
            if (Status s = ReadRecord(ResolveInFolder(st.DataFolder, "QVd.zra"), 1, st.SimParam); !s)
                ShowMessage(s.message(), this);
            if (Status s = ReadRecord(ResolveInFolder(st.DataFolder, "QVd.cfa"), 1, st.SimSetup); !s)
                ShowMessage(s.message(), this);
            // Done before ShowRulesPage below, so the controls are filled from the record as it
            // stands after this call. An empty text means there is nothing to tell the user.
            if (const std::string changed = PlayableRangeNotice("The configuration \"QVd\"", BringIntoPlayableRange(st.SimParam));
                !changed.empty())
                ShowMessage(changed, this);
        }
        // The seat is brought into 0 to 6, so a ChartSeat of 9 uses 6. cmdCustTC_Click clamps the
        // same way, so loading and saving address the same seat.
        if (Status s = LoadVantorCustomTable(st.DataFolder, std::clamp<int>(st.ChartSeat, 0, 6), customTable_, st.SimParam);
            !s)
            ShowMessage(s.message(), this);
        ShowRulesPage(VantorRulesFromRecords(st.SimParam, st.SimSetup));
        // A strategy must be attached before the first run, so the page offers the attaching
        // rather than the name of a strategy the run would not take.
        st.SimSetup.setPlayStrat(0, -1);
        // Must follow ShowRulesPage, which may just have put a stored strategy caption into this
        // label.
        pnlbased->setText(QString::fromUtf8(kNoStrategyCaption));
        // In this mode cmdExit_Click goes to the Rules page instead of closing, and the caption
        // says so.
        cmdExit->setText(QStringLiteral("&Back"));
    } else {
        configName_ = st.UserSettings.SimName();
        // Only the Setup page is offered: the run uses the start window's configuration.
        for (QPushButton* b : {SSCommand1, SSCommand2})
            b->setEnabled(false);
    }
    ApplyTheme(this, st);
    // Changes the page directly, without transition or sound. Both possible targets differ from
    // page 0, so currentChanged fires and the help context becomes 109 or 107.
    vtabx->setCurrentIndex(st.VantorMode ? PageOpening : PageSetup);
    // Gives ChangePage its starting point: the opening rank makes the first change a fade, and the
    // Setup rank of 40 makes a move to another page wipe to the right.
    lastOrder_ = st.VantorMode ? kOpeningOrder : kOrder[PageSetup];
    // The configuration as the window found it, given back when the window closes.
    (void)WriteRecord(st.DataFolder / "temp.zra", 1, st.SimParam);
    (void)WriteRecord(st.DataFolder / "temp.cfa", 1, st.SimSetup);
}

// Lets the character speak at the window's lower right corner, then compares the room it needs
// with the screen and moves the window left if needed. The place must be worked out after the
// call, since the character's size and visibility are known only then.
void frmVantor::AssistBesideWindow()
{
    if (!Entries().AssistantAssist)
        return;
    const QRect f = frameGeometry();
    // On a screen up to 800 pixels wide the character gets a set horizontal position, and the
    // window is not moved.
    const bool narrow = screen() && screen()->geometry().width() < 801;
    const int x = narrow ? 674 : f.right() + 1;
    Entries().AssistantAssist(110, x, f.bottom() + 1, AppEntries::AgentPlace::OnBottom);
    if (narrow || !screen())
        return;
    // The character, speaking now, stands beside the window. Where the screen leaves it no room
    // on the right it would cover the window's lower right corner (and its buttons): the window
    // moves left to make room, as far as the screen allows.
    QWidget* agent = agent_.data();
    // agent_ is filled by KeepAssistantAbove, in Vantor mode only. Otherwise the character is
    // looked for among the top-level windows.
    if (!agent)
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<AssistantCharacter*>(w))
                agent = w;
    if (!agent || !agent->isVisible())
        return;
    const QRect area = screen()->availableGeometry();
    const QRect a = agent->frameGeometry();
    // Its speech bubble widens it up to the bubble's widest.
    int width = a.width();
    if (const auto* bubble = agent->findChild<QLabel*>(QStringLiteral("AgentBubble"))) {
        const QMargins m = agent->layout() ? agent->layout()->contentsMargins() : QMargins();
        // Reserves room for the bubble at its widest, not at its present size. With a maximum of
        // 250 and margins of 10 on each side, 270 is used even if the character is now 120 wide.
        width = std::max(width, bubble->maximumWidth() + m.left() + m.right());
    }
    // QRect::right() is the last pixel inside, hence the + 1 on both sides. With f.right() 1500,
    // width 300 and area.right() 1679 the overlap is 1501 + 300 - 1680 = 121.
    const int overlap = f.right() + 1 + width - (area.right() + 1);
    if (overlap <= 0)
        return;
    // Limits the move so that the window does not leave the screen on the left: with an overlap of
    // 121 and 50 pixels free it moves by 50, and the character still covers a part of it.
    const int shift = std::min(overlap, f.left() - area.left());
    if (shift <= 0)
        return;
    move(pos().x() - shift, pos().y());
    // The frame is read again because f still holds the position before the move. The character
    // keeps its height on the screen.
    agent->move(frameGeometry().right() + 1, a.top());
}

// Gives the introduction once, and only in Vantor mode with the assistant enabled and present. It
// may be called repeatedly: event and showEvent both do so, and the first call that gets through
// blocks the later ones.
void frmVantor::Greet()
{
    if (!st_.VantorMode || st_.NoAgent || !Entries().AssistantAssist || st_.TipShown[110] != 0 ||
        st_.UserSettings.VantorIntroShown() != 0)
        return;
    // Set before the character speaks, so that an activation arriving during the call below finds
    // the mark and does not greet a second time.
    st_.UserSettings.setVantorIntroShown(-1);
    AssistBesideWindow();
}

// The base class handles the event first, so the window's own activation is done before the
// greeting. Its result is returned unchanged.
bool frmVantor::event(QEvent* e)
{
    const bool handled = QDialog::event(e);
    if (e->type() == QEvent::WindowActivate)
        Greet();
    return handled;
}

void frmVantor::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    KeepAssistantAbove();
    // The desktop need not activate the window: the greeting follows its first showing as well.
    QTimer::singleShot(0, this, &frmVantor::Greet);
    // A window can be shown more than once. The test of lastOrder_ keeps the timer from starting
    // again once ChangePage has chosen a page, even if the opening page is still the current one
    // at that moment.
    if (st_.VantorMode && vtabx->currentIndex() == PageOpening && !Timer3->isActive() && lastOrder_ == kOpeningOrder)
        Timer3->start();
}

int frmVantor::CurrentPage() const
{
    return vtabx->currentIndex();
}

// Goes to one of the pages 0 to 3 with wipe and sound. The opening page, number 4, is refused as a
// target, so there is no way back to it.
void frmVantor::ChangePage(int target)
{
    if (target < 0 || target > 3)
        return;
    // Otherwise the opening timer could still fire and take the user from the chosen page to the
    // front.
    Timer3->stop();
    const int order = kOrder[target];
    // A higher rank moves left, a lower one right: Rules (30) to Setup (40) goes left, and Setup
    // back to Rules goes right. Leaving the opening page replaces either with a fade.
    Wipe wipe = order >= lastOrder_ ? Wipe::ToLeft : Wipe::ToRight;
    if (lastOrder_ == kOpeningOrder)
        wipe = Wipe::Fade;
    const int duration = st_.UserSettings.NoTransitions() != 0 ? 0 : 800;
    transition_->run(vtabx->widget(target), duration, wipe);
    // -1 is the value for sound switched off; with another value the sound plays, provided the
    // file exists.
    if (st_.UserSettings.SoundOff() != -1) {
        const fs::path sound = ResolveInFolder(st_.DataFolder, "fl4.wav");
        if (fs::exists(sound))
            PlaySound(QString::fromStdString(sound.string()));
    }
    lastOrder_ = order;
}

// May return null, and callers must test for it. The error text is optional, so a caller that
// needs no reason can leave it out.
IZrG* frmVantor::Engine(std::string* error)
{
    if (!hooks_.engine) {
        if (error)
            *error = "the Vantor engine is not part of this program";
        return nullptr;
    }
    return hooks_.engine(error);
}

// Locks or frees the inputs that describe the set while a run uses them. It does not touch the
// buttons, which runControls switches.
void frmVantor::DoEnable(bool on)
{
    for (QCheckBox* b : OptRules)
        b->setEnabled(on);
    for (QCheckBox* b : OptDecks)
        b->setEnabled(on);
    for (QSpinBox* s : XPPlayers)
        s->setEnabled(on);
    // The list type is spelled out because these pointers have different classes and a plain
    // braced list would have no common type to deduce.
    for (QWidget* w : std::initializer_list<QWidget*>{XP10, OptAuto, OptExtend, Text2})
        w->setEnabled(on);
}

// Handles the waiting events at once so that the freed controls are drawn before the caller goes
// on. This can deliver clicks too, so callers must be ready for handlers running inside this call.
void frmVantor::Repaint()
{
    DoEnable(true);
    update();
    QCoreApplication::processEvents();
}

// Runs the whole set before it returns. The window stays alive because yield and repaint handle
// events in between, so Pause, Abort and close requests are carried out inside RunVantorSet, on
// the same thread.
void frmVantor::cmdGo_Click()
{
    // GO can be triggered again from the events handled during a run; a second set must not start
    // inside the first.
    if (running_)
        return;
    // The choices are copied before the run starts, so later changes to the controls do not alter
    // this description.
    VantorRunSetup run;
    // The run's title on one line, as every name box stores a name (blanks are a name here).
    run.simName = ShownLine(Text3->text().toStdString());
    run.roundsText = Text2->text().toStdString();
    for (size_t d = 0; d < 5; ++d) {
        run.decks[d] = OptDecks[d]->isChecked();
        run.players[d] = static_cast<int16_t>(XPPlayers[d]->value());
    }
    for (size_t i = 0; i < 9; ++i)
        run.rules[i] = OptRules[i]->isChecked();
    run.lowestTC = XP10->value();
    run.autoLowest = OptAuto->isChecked();
    run.extend = OptExtend->isChecked();
    run.custTCOn = optCustTCOn->isChecked();
    // The list for one and two decks comes first, the one for four, six and eight decks second.
    // With the starting values this is {2, 1}.
    run.tcRes = {static_cast<int16_t>(cmbTCR[0]->currentIndex()), static_cast<int16_t>(cmbTCR[1]->currentIndex())};

    VantorRunContext ctx{st_.DataFolder,  st_.VantorMode != 0, st_.SimParam, st_.SimSetup,
                         st_.UserSettings, st_.SettingsFile,   st_.SimAbort,
                         [this](std::string* error) { return Engine(error); }, st_.Results.get()};
    VantorRunHooks h;
    h.showMessage = [this](const std::string& text) { ShowMessage(text, this); };
    h.yield = [] { QCoreApplication::processEvents(); };
    // Lets the run store the Rules page in the program state and in both configuration files when
    // it needs them up to date.
    h.doSaveCfa = [this] { DoSaveCfa(); };
    h.setRoundsText = [this](const std::string& text) { Text2->setText(Q(text)); };
    // Refuses a value outside the box's range of -20 to 20 and reports it; setValue alone would
    // silently turn -25 into -20.
    h.setLowestTC = [this](int value) {
        if (value < XP10->minimum() || value > XP10->maximum())
            return false;
        XP10->setValue(value);
        return true;
    };
    h.showViewResults = [this](bool on) { cmdReset->setVisible(on); };
    h.runControls = [this](bool runningNow) {
        PnlPP->setVisible(runningNow);
        cmdAbort->setVisible(runningNow);
        cmdPause->setVisible(runningNow);
        cmdExit->setVisible(!runningNow);
        cmdGo->setVisible(!runningNow);
    };
    h.doEnable = [this](bool on) { DoEnable(on); };
    h.repaint = [this] { Repaint(); };
    h.progress = [this](int percent) { Progress->setValue(percent); };
    h.loadSSTX = [this] { archivePage->LoadSSTX(); };
    h.filesRefusal = hooks_.filesRefusal;

    // Covers exactly the time of the call. While it is set Form_Unload refuses to close, which
    // matters because the callbacks use this window and the local variables above.
    running_ = true;
    RunVantorSet(run, ctx, h, hooks_.runOptions);
    running_ = false;
    // Carries out a close that was requested during the run. running_ must be false by now, or
    // Form_Unload would refuse once more.
    if (closeAfterRun_) {
        closeAfterRun_ = false;
        close();
    }
}

void frmVantor::cmdPause_Click()
{
    if (hooks_.pause)
        hooks_.pause();
}

// Marks the question as open in VantorAbortQuestion, asks, and reads the reply from AbortAnswer,
// where 0 means go on. A yes does not end the run here: it sets flags, and the set returns to
// cmdGo_Click later.
void frmVantor::cmdAbort_Click()
{
    st_.VantorAbortQuestion = -1;
    AskAbort(this);
    st_.VantorAbortQuestion = 0;
    if (st_.AbortAnswer != 0) {
        // The engine may be missing, so its flag is set only when there is one. SimAbort is set in
        // both cases.
        if (IZrG* engine = Engine())
            engine->Abort = -1;
        st_.SimAbort = -1;
    }
}

void frmVantor::cmdReset_Click()
{
    if (hooks_.viewer)
        hooks_.viewer(Text3->text().toStdString(), OptExtend->isChecked());
}

void frmVantor::cmdExit_Click()
{
    if (st_.VantorMode)
        ChangePage(PageRules);
    else
        close();
}

// QDialog calls this for the Escape key and would hide the window without a close event. Going
// through close() makes Escape pass the questions and the clean-up in Form_Unload.
void frmVantor::reject()
{
    close();
}

// Calls QDialog::done itself instead of the base closeEvent, which would call reject and so
// close() again. done ends a modal exec with the result Rejected.
void frmVantor::closeEvent(QCloseEvent* e)
{
    if (Form_Unload()) {
        e->accept();
        QDialog::done(QDialog::Rejected);
    } else {
        e->ignore();
    }
}

// Returns whether the window may close now. During a run the answer is false even when the user
// agrees to stop, because cmdGo_Click is still on the call stack; outside Vantor mode the window
// then stays open after the run.
bool frmVantor::Form_Unload()
{
    if (running_) {
        if (st_.VantorMode) {
            // The program ends with the window: the run stops at its next check, then the
            // window closes.
            closeAfterRun_ = true;
        } else {
            AskAbort(this);
            if (st_.AbortAnswer == 0)
                return false;
        }
        if (IZrG* engine = Engine())
            engine->Abort = -1;
        st_.SimAbort = -1;
        return false;
    }
    // Outside Vantor mode the records belong to the rest of the program too, so the copies written
    // by Form_Load are read back and the abort flag is cleared. In Vantor mode the records stay as
    // the window left them.
    if (!st_.VantorMode) {
        st_.SimAbort = 0;
        (void)ReadRecord(st_.DataFolder / "temp.zra", 1, st_.SimParam);
        (void)ReadRecord(st_.DataFolder / "temp.cfa", 1, st_.SimSetup);
    }
    return true;
}

// Collects the page into one value without changing the program state. Boxes that are not on the
// page, and the rounding if no button were checked, keep the defaults of VantorRulesPage.
VantorRulesPage frmVantor::RulesPage() const
{
    VantorRulesPage p;
    p.strategyCaption = pnlbased->text().toStdString();
    p.aceAdjust = static_cast<int16_t>(sp15->value());
    for (int i = 0; i < 3; ++i)
        if (opttcd[static_cast<size_t>(i)]->isChecked())
            p.tcRound = static_cast<int16_t>(i);
    p.tcResSmall = static_cast<int16_t>(cmbTCR[0]->currentIndex());
    p.tcResLarge = static_cast<int16_t>(cmbTCR[1]->currentIndex());
    p.custTCOn = optCustTCOn->isChecked();
    p.burnCards = static_cast<int16_t>(sp12->value());
    p.splitHands = static_cast<int16_t>(sp2->value());
    p.hardDouble = static_cast<int16_t>(cmbHDD->currentIndex());
    p.softDouble = static_cast<int16_t>(cmbSDD->currentIndex());
    p.doubleCards = static_cast<int16_t>(sp3->value());
    for (const auto& [index, box] : optx)
        p.box[static_cast<size_t>(index)] = box->isChecked();
    return p;
}

// The counterpart of RulesPage. updating_ is set meanwhile, because each changed box would
// otherwise run optx_Click, which could alter boxes from a half-filled page.
void frmVantor::ShowRulesPage(const VantorRulesPage& p)
{
    updating_ = true;
    // An empty caption leaves the label as it is, so a page without a strategy name does not wipe
    // out the one shown.
    if (!p.strategyCaption.empty())
        pnlbased->setText(Q(p.strategyCaption));
    sp15->setValue(p.aceAdjust);
    // An out-of-range rounding value is brought to the nearest button: 5 selects "Floor", a
    // negative one "Round".
    opttcd[static_cast<size_t>(std::clamp<int>(p.tcRound, 0, 2))]->setChecked(true);
    optCustTCOn->setChecked(p.custTCOn);
    sp12->setValue(p.burnCards);
    sp2->setValue(p.splitHands);
    cmbHDD->setCurrentIndex(p.hardDouble);
    cmbSDD->setCurrentIndex(p.softDouble);
    sp3->setValue(p.doubleCards);
    for (const auto& [index, box] : optx)
        box->setChecked(p.box[static_cast<size_t>(index)]);
    updating_ = false;
    // Called directly because toggled is not sent when the box already had the wanted state, and
    // the lists must match it in that case too.
    optCustTCOn_Click();
}

// Does not block the signal itself: the caller must have set updating_, or the change would run
// optx_Click. A number without a box on the page is ignored.
void frmVantor::SetBoxQuietly(int index, bool on)
{
    if (auto it = optx.find(index); it != optx.end())
        it->second->setChecked(on);
}

// Applies the consequences of one box for the others. The box has already changed when the signal
// arrives, so p.box[index] is its new state. VantorRuleBoxClicked works on the copy p, and only
// its boxes are written back, not its numbers or lists.
void frmVantor::optx_Click(int index)
{
    if (updating_)
        return;
    VantorRulesPage p = RulesPage();
    VantorRuleBoxClicked(p, index, p.box[static_cast<size_t>(index)]);
    updating_ = true;
    for (int i : kVantorRuleBoxes)
        SetBoxQuietly(i, p.box[static_cast<size_t>(i)]);
    updating_ = false;
}

// Hiding does not change the lists' selection: RulesPage and cmdGo_Click still read it while the
// custom table is on.
void frmVantor::optCustTCOn_Click()
{
    const bool tables = !optCustTCOn->isChecked();
    for (size_t i = 0; i < 2; ++i) {
        cmbTCR[i]->setVisible(tables);
        cmbTCRLabel[i]->setVisible(tables);
    }
}

// Updates the record in memory first and then writes it under the current configuration name. If
// writing fails the user is told, and the record in memory keeps the new values.
void frmVantor::DoSaveZra()
{
    StoreVantorRules(RulesPage(), st_.SimParam);
    if (Status s = WriteRecord(st_.DataFolder / (configName_ + ".zra"), 1, st_.SimParam); !s)
        ShowMessage(s.message(), this);
}

// Saves both files, since it calls DoSaveZra on the way, so one call stores the rules and the seat
// together.
void frmVantor::DoSaveCfa()
{
    // at() requires box 23, which BuildRules creates, and would throw without it, where operator[]
    // would insert a null pointer.
    st_.UserSettings.SetFlag(23, optx.at(23)->isChecked() ? -1 : 0);
    DoSaveZra();
    StoreVantorSeat(RulesPage(), st_.SimSetup);
    if (Status s = WriteRecord(st_.DataFolder / (configName_ + ".cfa"), 1, st_.SimSetup); !s)
        ShowMessage(s.message(), this);
}

// The attach window exchanges its data through the user settings. The first seat's strategy, deck
// class and index range are copied there, the window runs, and the result is copied back to the
// seat and saved.
void frmVantor::cmdsys_Click()
{
    if (!Entries().frmsystems)
        return;
    SimSetupRecord& setup = st_.SimSetup;
    UserSettingsRecord& us = st_.UserSettings;
    // Remembers the strategy before the next lines change it, including -1 for none. If the window
    // is left without attaching, this value goes back.
    const int16_t kept = setup.PlayStrat(0);
    if (setup.PlayStrat(0) == -1)
        setup.setPlayStrat(0, 0);
    us.setStratNo(setup.PlayStrat(0));
    // Reduces the deck setting to two classes for the window: 6 for multiple decks, 1 otherwise.
    const int16_t deckClass = setup.MultiDeck(0) != 0 ? 6 : 1;
    us.setDeckClass(deckClass);
    st_.StratDecks = deckClass;
    // Without a stored range the window starts from 99 down to -99. Position 0 holds the upper
    // limit and position 1 the lower, and they are read back the same way below.
    const bool rangeSet = setup.IndexSet(0);
    us.setIndexRange(0, rangeSet ? setup.IndexHigh(0) : 99);
    us.setIndexRange(1, rangeSet ? setup.IndexLow(0) : -99);
    st_.IndexLimitMode = setup.IndexMode(0);
    Entries().frmsystems();
    // Left without attaching: the first seat keeps its strategy (none yet in Vantor mode).
    if (st_.AttachCancelled == -99) {
        setup.setPlayStrat(0, kept);
        return;
    }

    pnlbased->setText(Q(st_.CurStratName));
    // The way back is coarser than the class itself: a deck class of 6 gives -1 for multiple
    // decks, while 1 and 2 both give 0.
    setup.setMultiDeck(0, us.DeckClass() > 2 ? -1 : 0);
    setup.setRuleDAS(0, us.GetFlag(0));
    setup.setRuleH17(0, us.GetFlag(6));
    setup.setRuleNoHole(0, us.GetFlag(23));
    setup.setPlayStrat(0, us.StratNo());
    setup.setIndexHigh(0, us.IndexRange(0));
    setup.setIndexLow(0, us.IndexRange(1));
    setup.setIndexMode(0, st_.IndexLimitMode);
    // From now on the seat's own limits are offered when the window is opened again, instead of 99
    // and -99.
    setup.setIndexSet(0, true);
    StrategyRecord strategy;
    // Taken from the strategy's file, because the attach window does not hand it over in the
    // settings. If the file cannot be read the seat counts as having no half points, without a
    // message.
    const bool half = ReadRecord(StrategyPath(st_.DataFolder, us.StratNo()), 1, strategy).ok() && strategy.HalfPoints() != 0;
    setup.setHalfPoints(0, half);
    DoSaveCfa();
}

void frmVantor::cmddefine_Click()
{
    if (!Entries().frmdefine)
        return;
    // Set just for the duration of the call and cleared afterwards, so that other uses of the same
    // window are not affected.
    st_.StratListOnly = -1;
    Entries().frmdefine();
    st_.StratListOnly = 0;
    ShowMessage("Note: If you wish to set a user strategy for this player, you need to hit ATTACH A STRATEGY and click "
                "on a User Strategy.",
                this);
}

// Opens the editor for the custom table and then saves the table for the clamped seat. Saving does
// not depend on the option: with it off the user gets a reminder, and the table is stored all the
// same.
void frmVantor::cmdCustTC_Click()
{
    if (!Entries().frmCustTC)
        return;
    Entries().frmCustTC();
    if (!optCustTCOn->isChecked())
        ShowMessage("Set the Custom TC Calc On option on to use your Custom TC Calculation Table.", this);
    if (Status s = SaveVantorCustomTable(st_.DataFolder, std::clamp<int>(st_.ChartSeat, 0, 6), st_.SimParam, customTable_);
        !s)
        ShowMessage(s.message(), this);
}

// Hands a copy of the page to the lookup, which fills it in and returns true when a game was
// loaded. On false the copy is dropped and the controls stay untouched. The new rules reach the
// program state at the next DoSaveZra or DoSaveCfa.
void frmVantor::cmdTW_Click()
{
    if (!hooks_.tablewise)
        return;
    VantorRulesPage page = RulesPage();
    if (!hooks_.tablewise(page))
        return;
    ShowRulesPage(page);
    const UserSettingsRecord& us = st_.UserSettings;
    // The page carries the detailed rules; the deck count and the flags for the Setup page are
    // read from the user settings, so this must come after the lookup.
    const VantorTablewisePick pick = VantorPickOfGame(us.DeckClass(), us.GetFlag(6) != 0, us.GetFlag(2) != 0, us.GetFlag(0) != 0);
    // Checks the one matching rule set and clears the others of the first eight: a ruleBox of 5
    // leaves just "H17 DAS" of these. The ninth box keeps its state.
    for (int r = 0; r < 8; ++r)
        OptRules[static_cast<size_t>(r)]->setChecked(r == pick.ruleBox);
    // A deckIndex of 1 leaves only "Six Deck" checked. An index that matches no row would clear
    // the five boxes.
    for (size_t d = 0; d < 5; ++d)
        OptDecks[d]->setChecked(static_cast<int>(d) == pick.deckIndex);
}

} // namespace kel
