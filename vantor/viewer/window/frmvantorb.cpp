#include "vantor/viewer/window/frmvantorb.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "platform/placement.h"
#include "vantor/vantorreports.h"
#include "print/window/ppv.h"
#include "state/entries.h"
#include "state/programstate.h"
#include "stats/widgets/statsgridmodel.h"
#include "ui/messages.h"
#include "ui/rangespinbox.h"
#include "ui/theme.h"
#include "ui/widgets.h"
#include "vantor/viewer/chart.h"
#include "vantor/viewer/tools.h"
#include "vantor/viewer/window/frmchartx.h"
#include "vantor/viewer/opener.h"
#include "stats/window/frmparm.h"
#include "vantor/viewer/columns.h"
#include "vantor/viewer/compare.h"
#include "vantor/viewer/runparams.h"
#include "vantor/viewer/window/frmcols.h"
#include "vantor/viewer/window/frmqvall.h"

namespace kel {

namespace {

frmVantorb* g_open = nullptr;

QString Q(const std::string& s) { return QString::fromStdString(s); }

QSpinBox* Spin(int i, QWidget* parent)
{
    auto* b = new BoxSpinBox(parent);
    b->setObjectName(QStringLiteral("XP(%1)").arg(i));
    return b;
}

QPushButton* Button(const char* text, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(QString::fromUtf8(name));
    return b;
}

QCheckBox* Check(const char* text, const char* name, QWidget* parent)
{
    auto* b = new QCheckBox(QString::fromUtf8(text), parent);
    b->setObjectName(QString::fromUtf8(name));
    return b;
}

QLabel* Label(const char* text, const char* name, QWidget* parent)
{
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(QString::fromUtf8(name));
    return l;
}

// Keeps covers over the text part of a spin box: the box's arrows step its value and a cover
// shows that value as the viewer reads it (the decks dealt, the bankroll in money). The covers
// follow the box's own text field wherever the layout puts it.
class SpinCover : public QObject {
public:
    SpinCover(QSpinBox* box, std::vector<QWidget*> covers) : QObject(box), covers_(std::move(covers))
    {
        field_ = box->findChild<QLineEdit*>();
        for (QWidget* c : covers_)
            c->setParent(box);
        if (field_)
            field_->installEventFilter(this);
        Place();
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Resize || e->type() == QEvent::Move || e->type() == QEvent::Show)
            Place();
        return false;
    }

private:
    void Place()
    {
        if (!field_)
            return;
        for (QWidget* c : covers_) {
            c->setGeometry(field_->geometry());
            c->raise();
        }
    }
    QLineEdit* field_ = nullptr;
    std::vector<QWidget*> covers_;
};

// Lays `covers` over the text part of `box`, the box wide enough for a cover to show `widest`
// whole beside the arrows.
void CoverSpinText(QSpinBox* box, std::vector<QWidget*> covers, const QString& widest)
{
    int text = 0;
    for (QWidget* c : covers) {
        const auto* e = qobject_cast<QLineEdit*>(c);
        const int frame = e && e->hasFrame() ? c->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
        text = std::max(text, QFontMetrics(c->font()).horizontalAdvance(widest) + 2 * (frame + 3));
    }
    // What the box takes beside its text part: its frame and arrows.
    QStyleOptionSpinBox opt;
    opt.initFrom(box);
    opt.rect = QRect(0, 0, 400, box->sizeHint().height());
    opt.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    opt.frame = box->hasFrame();
    opt.buttonSymbols = box->buttonSymbols();
    const QRect field = box->style()->subControlRect(QStyle::CC_SpinBox, &opt, QStyle::SC_SpinBoxEditField, box);
    box->setMinimumWidth(std::max(box->minimumSizeHint().width(), text + opt.rect.width() - field.width()));
    new SpinCover(box, std::move(covers));
}

void Disable(QPushButton* b)
{
    b->setEnabled(false);
    b->setToolTip(QString::fromUtf8(frmVantorb::kNotAvailable));
}

} // namespace

VantorViewer& SharedVantorViewer()
{
    static VantorViewer viewer;
    return viewer;
}

frmVantorb* OpenVantorViewerWindow()
{
    return g_open;
}

void ShowVantorViewer(VantorViewerOpening opening, QWidget* owner)
{
    // One viewer at a time: asked again while it is open, it comes to the front.
    if (g_open) {
        g_open->raise();
        g_open->activateWindow();
        return;
    }
    VantorViewer& v = SharedVantorViewer();
    v.SetRun(std::move(opening.file), opening.run);
    frmVantorb window(v, owner);
    window.exec();
}

frmVantorb::frmVantorb(VantorViewer& viewer, QWidget* owner) : QDialog(owner), v_(viewer)
{
    setObjectName(QStringLiteral("frmVantorb"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    g_open = this;
    Build();
    ApplyTheme(this);
    SizeToTexts();
    v_.say = [this](const std::string& text) { ShowMessage(text, this); };
    v_.Load(State().UserSettings);
    Connect();
    LoadCMB();
    Refresh();
}

frmVantorb::~frmVantorb()
{
    if (g_open == this)
        g_open = nullptr;
    v_.say = nullptr;
}

void frmVantorb::Build()
{
    auto* root = new QVBoxLayout(this);
    auto* title = Label("     Vantor It! Viewer", "WebBar(0)", this);
    root->addWidget(title);

    mainArea = new QWidget(this);
    mainArea->setObjectName(QStringLiteral("mainArea"));
    auto* main = new QVBoxLayout(mainArea);
    main->setContentsMargins(0, 0, 0, 0);
    root->addWidget(mainArea, 1);
    vtab2 = new QTabWidget(this);
    vtab2->setObjectName(QStringLiteral("vtab2"));
    main->addWidget(vtab2);

    // Rules.
    auto* rules = new QWidget;
    rules->setObjectName(QStringLiteral("VideoSoftElastic1(0)"));
    auto* rg = new QGridLayout(rules);
    Combo1 = new QComboBox(rules);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    for (const char* r : kVantorRuleChoices)
        Combo1->addItem(QString::fromUtf8(r));
    optDecks = new QComboBox(rules);
    optDecks->setObjectName(QStringLiteral("optDecks"));
    for (const char* d : kVantorDeckChoices)
        optDecks->addItem(QString::fromUtf8(d));
    rg->addWidget(Label("Rules", "Panel3D5(2)", rules), 0, 0);
    rg->addWidget(Combo1, 0, 1);
    rg->addWidget(Label("Decks", "Panel3D5(7)", rules), 1, 0);
    rg->addWidget(optDecks, 1, 1);
    Panel3D5_1 = Label("Shuffle Point:", "Panel3D5(1)", rules);
    rg->addWidget(Panel3D5_1, 0, 2);
    GDCP = new QWidget(rules);
    GDCP->setObjectName(QStringLiteral("GDCP"));
    auto* gd = new QGridLayout(GDCP);
    gd->setContentsMargins(0, 0, 0, 0);
    const char* heads[] = {"Decks", "Cards", "Percent"};
    for (int c = 0; c < 3; ++c)
        gd->addWidget(new QLabel(QString::fromUtf8(heads[c]), GDCP), 0, c, Qt::AlignCenter);
    for (int i = 0; i < static_cast<int>(vantorxp::Count); ++i)
        XP[static_cast<size_t>(i)] = Spin(i, this);
    // The decks read-out lies over the text part of the decks box, whose arrows step it.
    XPx = Label("XPx", "XPx", GDCP);
    XPx->setAlignment(Qt::AlignCenter);
    XPx->setAutoFillBackground(true);
    CoverSpinText(XP[14], {XPx}, QStringLiteral("0.00/8"));
    gd->addWidget(XP[14], 1, 0);
    gd->addWidget(XP[0], 1, 1);
    gd->addWidget(XP[13], 1, 2);
    rg->addWidget(GDCP, 1, 2, 2, 1);
    rg->addWidget(XP[12], 1, 3);
    OptRounds = Check("Penetration in Rounds", "OptRounds", rules);
    rg->addWidget(OptRounds, 2, 1);
    rg->addWidget(Label("Set the rules and shuffle at the right and the tables will change dynamically. Then click on "
                        "the Betting tab.",
                        "Panel3D2(2)", rules),
                  3, 0, 1, 4);
    vtab2->addTab(rules, QStringLiteral("Rules"));

    // Betting.
    auto* betting = new QWidget;
    betting->setObjectName(QStringLiteral("VideoSoftElastic1(1)"));
    auto* bg = new QGridLayout(betting);
    bg->addWidget(Label("Hands/Hour", "Panel3D5(14)", betting), 0, 0);
    bg->addWidget(XP[2], 0, 1);
    bg->addWidget(Label("Spread", "Panel3D5(10)", betting), 1, 0);
    bg->addWidget(XP[7], 1, 1);
    optBC = Check("Back-Counting", "optBC", betting);
    bg->addWidget(optBC, 0, 2);
    bg->addWidget(XP[1], 0, 3);
    Opt2 = Check("Play Two Hands", "Opt2", betting);
    bg->addWidget(Opt2, 1, 2);
    OptDD = Check("Departure Adjustment", "OptDD", betting);
    bg->addWidget(OptDD, 2, 2);
    bg->addWidget(XP[15], 2, 3);
    bg->addWidget(Label("Set your Betting Options at the right. The tables below will change dynamically as you do. "
                        "Then, click on the Bankroll tab.",
                        "Panel3D2(1)", betting),
                  3, 0, 1, 4);
    vtab2->addTab(betting, QStringLiteral("Betting"));

    // Bankroll.
    auto* bank = new QWidget;
    bank->setObjectName(QStringLiteral("VideoSoftElastic1(2)"));
    auto* kg = new QGridLayout(bank);
    auto text = [&](const char* name) {
        auto* e = new QLineEdit(QStringLiteral("Text1"), bank);
        e->setObjectName(QString::fromUtf8(name));
        e->setAlignment(Qt::AlignCenter);
        QFont f = e->font();
        f.setBold(true);
        e->setFont(f);
        return e;
    };
    txtBankroll = text("txtBankroll");
    txtRisk = text("txtRisk");
    txtKelly = text("txtKelly");
    txtFake[0] = text("txtFake(0)");
    txtFake[1] = text("txtFake(1)");
    for (QLineEdit* e : {txtRisk, txtKelly, txtFake[0], txtFake[1]})
        e->installEventFilter(this);
    txtFake[0]->setReadOnly(true);
    txtFake[1]->setReadOnly(true);
    // The text boxes lie over the text part of their spin boxes, whose arrows step them.
    CoverSpinText(XP[9], {txtBankroll}, QStringLiteral("$10,000,000.00"));
    CoverSpinText(XP[10], {txtRisk, txtFake[0]}, QStringLiteral("100.000%"));
    CoverSpinText(XP[11], {txtKelly, txtFake[1]}, QStringLiteral("0.000"));
    kg->addWidget(Label("Bankroll ($)", "Panel3D5(3)", bank), 0, 0);
    kg->addWidget(XP[9], 0, 1);
    Panel3D5_13 = Label("Risk of Ruin", "Panel3D5(13)", bank);
    kg->addWidget(Panel3D5_13, 1, 0);
    kg->addWidget(XP[10], 1, 1);
    Panel3D5_15 = Label("Kelly Factor", "Panel3D5(15)", bank);
    kg->addWidget(Panel3D5_15, 2, 0);
    kg->addWidget(XP[11], 2, 1);
    kg->addWidget(Label("Minimum Bet ($)", "Panel3D5(4)", bank), 0, 3);
    kg->addWidget(XP[4], 0, 4);
    OptAuto0 = Check("Manually Adjust Min Bet", "OptAuto(0)", bank);
    kg->addWidget(OptAuto0, 1, 3, 1, 2);
    optFreeze = Check("Freeze Custom Bets", "optFreeze", bank);
    kg->addWidget(optFreeze, 2, 3, 1, 2);
    kg->addWidget(XP[3], 3, 4);
    XP[3]->hide();
    kg->addWidget(Label("Set your Bankroll. Unit Size will be calculated. You can select the Manual option below to "
                        "tweak the Unit Size.",
                        "Panel3D2(0)", bank),
                  3, 0, 1, 3);
    vtab2->addTab(bank, QStringLiteral("Bankroll"));

    // Simplify.
    auto* simp = new QWidget;
    simp->setObjectName(QStringLiteral("VideoSoftElastic1(4)"));
    auto* sg = new QGridLayout(simp);
    auto* table = new QGroupBox(QStringLiteral("Simplify Table"), simp);
    table->setObjectName(QStringLiteral("SSPanel2(0)"));
    auto* tl = new QVBoxLayout(table);
    GSimp = new QTableWidget(1, 8, table);
    GSimp->setObjectName(QStringLiteral("GSimp"));
    GSimp->horizontalHeader()->hide();
    GSimp->verticalHeader()->hide();
    GSimp->setFixedHeight(GSimp->rowHeight(0) + 4);
    tl->addWidget(GSimp);
    sg->addWidget(table, 0, 0, 2, 1);
    static const std::array<std::pair<int, const char*>, 4> kSimp{
        {{2, "Only Min Chip Size"}, {0, "&& Min Bet Multiples"}, {1, "&& Use Simplify Table"}, {3, "Rational Bets"}}};
    auto* simpBox = new QVBoxLayout;
    for (const auto& [index, caption] : kSimp) {
        auto* b = new QRadioButton(QString::fromUtf8(caption), simp);
        b->setObjectName(QStringLiteral("OptSimp(%1)").arg(index));
        OptSimp[static_cast<size_t>(index)] = b;
        simpBox->addWidget(b);
    }
    sg->addLayout(simpBox, 0, 1, 2, 1);
    sg->addWidget(Label("Minimum Chip Size", "Panel3D5(6)", simp), 0, 2);
    sg->addWidget(XP[5], 0, 3);
    sg->addWidget(Label("Apply methods to simplify the betting patterns.", "Panel3D2(3)", simp), 1, 2, 1, 2);
    vtab2->addTab(simp, QStringLiteral("Simplify"));

    // Options.
    auto* opts = new QWidget;
    opts->setObjectName(QStringLiteral("VideoSoftElastic1(3)"));
    auto* og = new QGridLayout(opts);
    static const std::array<const char*, 4> kFunc{"Optimize for Bankroll Growth", "Set Risk of Ruin",
                                                  "Set Kelly Factor", "Optimize for Risk of Ruin"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(kFunc[static_cast<size_t>(i)]), opts);
        b->setObjectName(QStringLiteral("OptFunc(%1)").arg(i));
        OptFunc[static_cast<size_t>(i)] = b;
        og->addWidget(b, i, 1);
    }
    OptB = Check("", "OptB", opts);
    OptB->hide();
    cmdCustCol = Button("Customize Columns", "cmdCustCol", opts);
    og->addWidget(cmdCustCol, 0, 2);
    og->addWidget(Label("Use the options to the right to change the basic function of ZrQV.", "Panel3D2(4)", opts), 0,
                  0, 4, 1);
    vtab2->addTab(opts, QStringLiteral("Options"));

    // Advanced.
    auto* adv = new QWidget;
    adv->setObjectName(QStringLiteral("VideoSoftElastic1(5)"));
    auto* ag = new QGridLayout(adv);
    auto* advancedHelp = Label("Additional data will be added to the right as requested by users. Click the button "
                               "below to see the original sim settings.",
                               "Panel3D2(5)", adv);
    advancedHelp->setWordWrap(true);
    ag->addWidget(advancedHelp, 0, 0);
    cmsSP = Button("Simulation Parameters", "cmsSP", adv);
    ag->addWidget(cmsSP, 1, 0, Qt::AlignLeft);
    G11 = new StatsGrid(adv);
    G11->setObjectName(QStringLiteral("G11"));
    G11->horizontalHeader()->setStretchLastSection(true);
    ag->addWidget(G11, 0, 1, 2, 1);
    vtab2->addTab(adv, QStringLiteral("Advanced"));

    // Compare.
    auto* cmp = new QWidget;
    cmp->setObjectName(QStringLiteral("VideoSoftElastic1(6)"));
    auto* cg = new QGridLayout(cmp);
    cg->addWidget(Label("Sim File:", "Panel3D5(16)", cmp), 0, 0);
    CmbFiles = new QComboBox(cmp);
    CmbFiles->setObjectName(QStringLiteral("CmbFiles"));
    cg->addWidget(CmbFiles, 0, 1);
    cmdAll = Button("Compare All", "cmdAll", cmp);
    cg->addWidget(cmdAll, 0, 2);
    OptComp[0] = Check("Canned Sims", "OptComp(0)", cmp);
    OptComp[1] = Check("User Sims", "OptComp(1)", cmp);
    cg->addWidget(OptComp[0], 1, 2);
    cg->addWidget(OptComp[1], 2, 2);
    auto* compareHelp = Label(kVantorCompareHelp, "Panel3D2(6)", cmp);
    compareHelp->setWordWrap(true);
    cg->addWidget(compareHelp, 1, 0, 2, 2);
    vtab2->addTab(cmp, QStringLiteral("Compare"));

    // Summary grid, count table with its custom-bet column, and the buttons.
    GB = new StatsGrid(this);
    GB->setObjectName(QStringLiteral("GB"));
    GB->installEventFilter(this);
    main->addWidget(GB);
    auto* lower = new QHBoxLayout;
    GA = new StatsGrid(this);
    GA->setObjectName(QStringLiteral("GA"));
    // The count table's columns share the grid's width equally.
    GA->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    lower->addWidget(GA, 1);
    Panel3D5_0 = new QWidget(this);
    Panel3D5_0->setObjectName(QStringLiteral("Panel3D5(0)"));
    auto* pl = new QVBoxLayout(Panel3D5_0);
    pl->setContentsMargins(0, 0, 0, 0);
    GCB = new QTableWidget(16, 1, Panel3D5_0);
    GCB->setObjectName(QStringLiteral("GCB"));
    GCB->horizontalHeader()->hide();
    GCB->verticalHeader()->hide();
    // The column and the grid are sized to their texts once the theme has given the grid its
    // font (SizeToTexts).
    GCB->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pl->addWidget(GCB);
    lower->addWidget(Panel3D5_0);
    auto* buttons = new QVBoxLayout;
    cmdSumm = Button("&Summaries", "cmdSumm", this);
    cmdBets = Button("&Bet Report", "cmdBets", this);
    cmdRoR0 = Button("&Calculators", "cmdRoR(0)", this);
    cmdChart1 = Button("Chart &It!", "cmdChart(1)", this);
    cmdTW = Button("&Tablewise", "cmdTW", this);
    cmdPQA0 = Button("Vantor", "cmdPQA(0)", this);
    cmdSave1 = Button("E&xit", "cmdSave(1)", this);
    cmdprintM = Button("Print", "cmdprintM", this);
    cmdhelp0 = Button("Help", "cmdhelp(0)", this);
    for (QPushButton* b : {cmdSumm, cmdBets, cmdRoR0, cmdChart1, cmdTW, cmdPQA0, cmdSave1, cmdprintM, cmdhelp0})
        buttons->addWidget(b);
    buttons->addStretch();
    lower->addLayout(buttons);
    main->addLayout(lower, 1);

    // The notices over the tables.
    SSPanel1 = Label("", "SSPanel1", this);
    SSPanel1->setWordWrap(true);
    main->addWidget(SSPanel1);
    SSPanel3 = new QWidget(this);
    SSPanel3->setObjectName(QStringLiteral("SSPanel3"));
    auto* inc = new QHBoxLayout(SSPanel3);
    auto* decks = new QGroupBox(QStringLiteral("Included Decks"), SSPanel3);
    decks->setObjectName(QStringLiteral("SSPanel2(4)"));
    auto* dl = new QVBoxLayout(decks);
    static const std::array<std::pair<int, const char*>, 5> kDecks{
        {{8, "Eight Deck"}, {6, "Six Deck"}, {4, "Four Deck"}, {2, "Double Deck"}, {1, "Single Deck"}}};
    for (const auto& [n, caption] : kDecks) {
        auto* b = new QCheckBox(QString::fromUtf8(caption), decks);
        b->setObjectName(QStringLiteral("OptDeck(%1)").arg(n));
        b->setEnabled(false);
        OptDeck[static_cast<size_t>(n)] = b;
        dl->addWidget(b);
    }
    auto* rulesBox = new QGroupBox(QStringLiteral("Included Rules"), SSPanel3);
    rulesBox->setObjectName(QStringLiteral("SSPanel2(3)"));
    auto* rl = new QGridLayout(rulesBox);
    for (int i = 0; i <= 8; ++i) {
        const std::string caption = i == 8 ? "H17 D10 (Single Deck only)" : kVantorRuleChoices[static_cast<size_t>(i)];
        auto* b = new QCheckBox(Q(caption), rulesBox);
        b->setObjectName(QStringLiteral("OptRules(%1)").arg(i));
        b->setEnabled(false);
        OptRules[static_cast<size_t>(i)] = b;
        rl->addWidget(b, i % 5, i / 5);
    }
    inc->addWidget(decks);
    inc->addWidget(rulesBox);
    main->addWidget(SSPanel3);

    BuildSummaries(root);
    BuildBets(root);

    if (!Entries().frmDS16)
        Disable(cmdRoR0);

    // A command whose window the program lacks stays disabled.
    if (!Entries().ComputedChartWindow)
        Disable(cmdChart1);
    if (!Entries().frmTablewise)
        Disable(cmdTW);
    connect(cmdChart1, &QPushButton::clicked, this, &frmVantorb::cmdChart_Click);
    connect(cmdTW, &QPushButton::clicked, this, &frmVantorb::cmdTW_Click);
    for (QPushButton* b : {cmdhelp0, cmdhelp1, cmdhelp2})
        connect(b, &QPushButton::clicked, this, &frmVantorb::cmdhelp_Click);
    connect(cmdprintM, &QPushButton::clicked, this, [this] { DoPrint(rep::kConditionReport); });
    connect(cmdPrint0, &QPushButton::clicked, this, [this] { DoPrint(rep::kVantorBetReport); });
    connect(cmdPrint1, &QPushButton::clicked, this, [this] { DoPrint(rep::kVantorSummaryReport); });
    resize(760, 640);
}

void frmVantorb::BuildSummaries(QVBoxLayout* root)
{
    pnlSumm = new QWidget(this);
    pnlSumm->setObjectName(QStringLiteral("pnlSumm"));
    auto* v = new QVBoxLayout(pnlSumm);
    v->addWidget(Label("     Vantor It! Summaries", "WebBar(1)", pnlSumm));
    auto* bar = new QHBoxLayout;
    OptTable = new QComboBox(pnlSumm);
    OptTable->setObjectName(QStringLiteral("OptTable"));
    for (const char* t : kVantorTableChoices)
        OptTable->addItem(QString::fromUtf8(t));
    OptDecks2 = new QComboBox(pnlSumm);
    OptDecks2->setObjectName(QStringLiteral("OptDecks2"));
    for (const char* d : kVantorDeckChoices)
        OptDecks2->addItem(QString::fromUtf8(d));
    OptBC2 = Check("Back-Counting", "OptBC2", pnlSumm);
    optCBC = Check("Optimal Back-Count", "optCBC", pnlSumm);
    cmdBack0 = Button("&Back", "cmdBack(0)", pnlSumm);
    cmdPrint1 = Button("&Print", "cmdPrint(1)", pnlSumm);
    // The choices above the commands: in one row they would make the window wider than the main
    // view needs, and it would keep that width after "&Back".
    bar->addWidget(Label("Table", "Panel3D5(9)", pnlSumm));
    bar->addWidget(OptTable);
    bar->addWidget(Label("Decks", "Panel3D5(8)", pnlSumm));
    bar->addWidget(OptDecks2);
    bar->addWidget(OptBC2);
    bar->addWidget(XP[6]);
    bar->addWidget(optCBC);
    bar->addStretch();
    v->addLayout(bar);
    auto* commands = new QHBoxLayout;
    commands->addStretch();
    commands->addWidget(cmdBack0);
    commands->addWidget(cmdPrint1);
    cmdhelp1 = Button("Help", "cmdhelp(1)", pnlSumm);
    commands->addWidget(cmdhelp1);
    v->addLayout(commands);
    GS = new StatsGrid(pnlSumm);
    GS->setObjectName(QStringLiteral("GS"));
    v->addWidget(GS, 1);
    pnlSumm->hide();
    root->addWidget(pnlSumm, 1);
}

void frmVantorb::BuildBets(QVBoxLayout* root)
{
    pnlBets = new QWidget(this);
    pnlBets->setObjectName(QStringLiteral("pnlBets"));
    auto* v = new QVBoxLayout(pnlBets);
    v->addWidget(Label("     Vantor It! Optimal Betting Report", "WebBar(3)", pnlBets));
    auto* bar = new QHBoxLayout;
    OptRules3 = new QComboBox(pnlBets);
    OptRules3->setObjectName(QStringLiteral("OptRules3"));
    for (const char* r : kVantorRuleChoices)
        OptRules3->addItem(QString::fromUtf8(r));
    OptDecks3 = new QComboBox(pnlBets);
    OptDecks3->setObjectName(QStringLiteral("OptDecks3"));
    for (const char* d : kVantorDeckChoices)
        OptDecks3->addItem(QString::fromUtf8(d));
    OptBC3 = Check("Back-Counting", "OptBC3", pnlBets);
    cmdBack1 = Button("&Back", "cmdBack(1)", pnlBets);
    cmdPrint0 = Button("&Print", "cmdPrint(0)", pnlBets);
    bar->addWidget(Label("Rules", "Panel3D5(11)", pnlBets));
    bar->addWidget(OptRules3);
    bar->addWidget(Label("Decks", "Panel3D5(12)", pnlBets));
    bar->addWidget(OptDecks3);
    bar->addWidget(OptBC3);
    bar->addWidget(XP[8]);
    bar->addStretch();
    v->addLayout(bar);
    auto* commands = new QHBoxLayout;
    commands->addStretch();
    commands->addWidget(cmdBack1);
    commands->addWidget(cmdPrint0);
    cmdhelp2 = Button("Help", "cmdhelp(2)", pnlBets);
    commands->addWidget(cmdhelp2);
    v->addLayout(commands);
    GOP = new StatsGrid(pnlBets);
    GOP->setObjectName(QStringLiteral("GOP"));
    v->addWidget(GOP, 1);
    pnlBets->hide();
    root->addWidget(pnlBets, 1);
}

void frmVantorb::SizeToTexts()
{
    // The custom-bet column: its heading and a two-hand bet of five figures beside the grid's
    // scroll bar.
    const QFontMetrics fm(GCB->font());
    const int margin = GCB->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, GCB) + 1;
    int text = 0;
    for (const char* t : {"Custom", "Bets", "2x10000"})
        text = std::max(text, fm.horizontalAdvance(QString::fromUtf8(t)));
    const int column = text + 2 * margin + 2;
    GCB->setColumnWidth(0, column);
    GCB->setFixedWidth(column + GCB->verticalScrollBar()->sizeHint().width() + 2 * GCB->frameWidth());
}

void frmVantorb::KeepMainViewSize()
{
    if (!v_.summVisible && !v_.betsVisible)
        mainViewSize_ = size();
}

void frmVantorb::RestoreMainViewSize()
{
    if (v_.summVisible || v_.betsVisible || !mainViewSize_.isValid())
        return;
    // The layout takes the main view's controls back first; the window then gets the size it had
    // before the panel, or what those controls need if that is more.
    if (layout())
        layout()->activate();
    resize(mainViewSize_.expandedTo(minimumSizeHint()));
    KeepInsideScreen(this);
}

template <typename F>
void frmVantorb::Act(F&& f)
{
    if (syncing_)
        return;
    f();
    Refresh();
}

void frmVantorb::Connect()
{
    for (int i = 0; i < static_cast<int>(vantorxp::Count); ++i)
        connect(XP[static_cast<size_t>(i)], qOverload<int>(&QSpinBox::valueChanged), this,
                [this, i](int value) { Act([&] { v_.SetXP(i, value); }); });
    connect(Combo1, qOverload<int>(&QComboBox::activated), this, [this](int i) { Act([&] { v_.Combo1_Click(i); }); });
    connect(optDecks, qOverload<int>(&QComboBox::activated), this,
            [this](int i) { Act([&] { v_.optDecks_Click(i); }); });
    connect(OptRounds, &QCheckBox::clicked, this, [this](bool on) { Act([&] { v_.OptRounds_Click(on); }); });
    connect(Opt2, &QCheckBox::clicked, this, [this](bool on) { Act([&] { v_.Opt2_Click(on); }); });
    connect(optBC, &QCheckBox::clicked, this, [this](bool on) { Act([&] { v_.optBC_Click(on); }); });
    connect(OptDD, &QCheckBox::clicked, this, [this](bool on) { Act([&] { v_.OptDD_Click(on); }); });
    connect(OptAuto0, &QCheckBox::clicked, this, [this](bool on) { Act([&] { v_.OptAuto_Click(on); }); });
    connect(optFreeze, &QCheckBox::clicked, this, [this](bool on) { Act([&] { v_.calc().freeze = on; }); });
    connect(OptB, &QCheckBox::clicked, this, [this](bool on) { Act([&] { v_.OptB_Click(on); }); });
    for (int i = 0; i < 4; ++i) {
        connect(OptFunc[static_cast<size_t>(i)], &QRadioButton::clicked, this,
                [this, i] { Act([&] { v_.OptFunc_Click(i); }); });
        connect(OptSimp[static_cast<size_t>(i)], &QRadioButton::clicked, this,
                [this, i] { Act([&] { v_.OptSimp_Click(i); }); });
    }
    connect(txtBankroll, &QLineEdit::editingFinished, this,
            [this] { Act([&] { v_.txtBankroll_Enter(txtBankroll->text().toStdString()); }); });
    connect(txtRisk, &QLineEdit::textEdited, this,
            [this](const QString& t) { Act([&] { v_.SetRiskText(t.toStdString()); }); });
    connect(txtKelly, &QLineEdit::textEdited, this,
            [this](const QString& t) { Act([&] { v_.SetKellyText(t.toStdString()); }); });
    connect(GCB, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (syncing_)
            return;
        // A bet typed after a double-click is that cell's own: nothing is filled down.
        fillDownRow_ = -1;
        Act([&] {
            v_.SetCustomBetText(item->row(), item->text().toStdString());
            v_.GCB_CellEdited(item->row(), 0);
        });
    });
    // A double-click also opens the cell's editor. The cell's bet is filled down when that editor
    // closes without a new bet typed into it; a typed bet stays in its cell alone, and the grid is
    // not rebuilt under an open editor.
    connect(GCB, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        const QTableWidgetItem* item = GCB->item(row, 0);
        fillDownRow_ = item && (item->flags() & Qt::ItemIsEditable) ? row : -1;
    });
    connect(GCB, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row != fillDownRow_)
            fillDownRow_ = -1;
    });
    connect(GCB->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] {
        const int row = std::exchange(fillDownRow_, -1);
        if (row >= 0)
            Act([&] { v_.GCB_FillDown(row); });
    });
    connect(GSimp, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        Act([&] {
            v_.SetSimplifyText(item->column(), item->text().toStdString());
            v_.GSimp_CellEdited();
        });
    });
    // The custom-bet column scrolls with the count table, and the other way round.
    connect(GA->verticalScrollBar(), &QScrollBar::valueChanged, GCB->verticalScrollBar(), &QScrollBar::setValue);
    connect(GCB->verticalScrollBar(), &QScrollBar::valueChanged, GA->verticalScrollBar(), &QScrollBar::setValue);
    connect(cmdSave1, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSumm, &QPushButton::clicked, this, [this] {
        KeepMainViewSize();
        Act([&] { v_.cmdSumm_Click(); });
        KeepInsideScreen(this);
        if (v_.summVisible && Entries().AssistantSay)
            Entries().AssistantSay(121, this);
    });
    connect(cmdBack0, &QPushButton::clicked, this, [this] {
        Act([&] { v_.cmdBack_Click(); });
        RestoreMainViewSize();
    });
    connect(cmdPQA0, &QPushButton::clicked, this, [this] {
        Act([&] {
            v_.cmdPQA_Click([this](const TableModel& table) {
                frmPQA3 book(table, Combo1->currentText().toStdString(), this);
                book.exec();
            });
        });
    });
    connect(cmdBack1, &QPushButton::clicked, this, [this] {
        Act([&] { v_.cmdBack_Click(); });
        RestoreMainViewSize();
    });
    connect(cmdBets, &QPushButton::clicked, this, [this] {
        KeepMainViewSize();
        Act([&] { v_.cmdBets_Click(); });
        KeepInsideScreen(this);
        if (v_.betsVisible && Entries().AssistantSay)
            Entries().AssistantSay(127, this);
    });
    connect(OptRules3, qOverload<int>(&QComboBox::activated), this,
            [this](int i) { Act([&] { v_.OptRules3_Click(i); }); });
    connect(OptDecks3, qOverload<int>(&QComboBox::activated), this,
            [this](int i) { Act([&] { v_.OptDecks3_Click(i); }); });
    connect(OptBC3, &QCheckBox::clicked, this, [this](bool on) { Act([&] { v_.OptBC3_Click(on); }); });
    connect(OptTable, qOverload<int>(&QComboBox::activated), this,
            [this](int i) { Act([&] { v_.OptTable_Click(i); }); });
    connect(OptDecks2, qOverload<int>(&QComboBox::activated), this,
            [this](int i) { Act([&] { v_.OptDecks2_Click(i); }); });
    connect(OptBC2, &QCheckBox::clicked, this, [this](bool on) { Act([&] { v_.OptBC2_Click(on); }); });
    connect(optCBC, &QCheckBox::clicked, this, [this](bool on) { Act([&] { v_.optCBC_Click(on); }); });
    connect(cmdRoR0, &QPushButton::clicked, this, [] {
        if (!Entries().frmDS16)
            return;
        State().CalcFromVantor = -1;
        Entries().frmDS16();
    });
    ConnectCompare();
}

// ---- "Compare" page, column choice and run parameters ------------------------------------------

void frmVantorb::ConnectCompare()
{
    connect(CmbFiles, qOverload<int>(&QComboBox::activated), this, &frmVantorb::CmbFiles_Click);
    connect(cmdAll, &QPushButton::clicked, this, &frmVantorb::cmdAll_Click);
    connect(cmdCustCol, &QPushButton::clicked, this, &frmVantorb::cmdCustCol_Click);
    connect(cmsSP, &QPushButton::clicked, this, &frmVantorb::cmsSP_Click);
}

void frmVantorb::ShowRunInList()
{
    CmbFiles->setPlaceholderText(Q(v_.run().title));
    CmbFiles->setCurrentIndex(-1);
}

void frmVantorb::LoadCMB()
{
    const ProgramState& st = State();
    CmbFiles->clear();
    for (const VantorRunEntry& e : VantorRunList(st.DataFolder, {}, st.ShowStratFiles != 0))
        CmbFiles->addItem(Q(e.text), QVariant(static_cast<int>(e.archive)));
    ShowRunInList();
}

void frmVantorb::CmbFiles_Click(int index)
{
    if (syncing_ || index < 0)
        return;
    const int32_t n = CmbFiles->itemData(index).toInt();
    Status status = Status::Ok();
    Act([&] { status = VantorCompareRun(v_, State().DataFolder, n); });
    if (!status) {
        // The viewer keeps the run it had, and the list shows that run again.
        ShowRunInList();
        ShowMessage(status.message(), this);
        return;
    }
    State().SideBySidePath = "ul" + std::to_string(n) + ".SZP";
}

void frmVantorb::cmdAll_Click()
{
    const VantorRunKinds kinds{OptComp[0]->isChecked(), OptComp[1]->isChecked()};
    std::vector<VantorRunEntry> list;
    for (int i = 0; i < CmbFiles->count(); ++i)
        list.push_back({CmbFiles->itemText(i).toStdString(), CmbFiles->itemData(i).toInt(), 'N'});
    if (kinds.canned || kinds.user)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    VantorCompareAllResult result;
    Act([&] { result = VantorCompareAll(v_, State().DataFolder, list, kinds, State().ShowStratFiles != 0); });
    if (kinds.canned || kinds.user)
        QApplication::restoreOverrideCursor();
    for (const std::string& m : result.messages)
        ShowMessage(m, this);
    if (!result.ran)
        return;
    ShowRunInList();
    frmQVAll scores(VantorScoreTable(result.rows), this);
    scores.exec();
    if (result.listRebuilt)
        LoadCMB();
}

void frmVantorb::cmdCustCol_Click()
{
    frmCols cols(*this);
    cols.exec();
    ApplyVantorColumns(State().UserSettings, v_);
    Refresh();
}

void frmVantorb::cmsSP_Click()
{
    VantorRunParameters p;
    if (Status s = VantorRunParametersOf(v_, State().DataFolder, State().UserSettings, p); !s) {
        ShowMessage(s.message(), this);
        return;
    }
    frmParm parm(frmParm::Source{std::move(p.setup), p.simType, p.players, p.ruleOfX}, nullptr, this);
    // Opened from the viewer, the window lists the parameters alone (no seat choice, no strategy).
    if (auto* pnlh = parm.findChild<QWidget*>(QStringLiteral("pnlh")))
        pnlh->hide();
    FitParameterLabels(parm);
    parm.exec();
}

void frmVantorb::FitParameterLabels(frmParm& parm)
{
    // The values and the on/off marks take their own width; the labels take the rest, and the
    // window is made wide enough for the longest of them.
    int label = 0, value = 0;
    for (QTableWidget* g : {parm.G8, parm.G9}) {
        const QFontMetrics fm(g->font());
        const int pad = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1) + 8;
        for (int r = 1; r < g->rowCount(); ++r) {
            if (const QTableWidgetItem* i = g->item(r, 0))
                label = std::max(label, fm.horizontalAdvance(i->text()) + pad);
            if (const QTableWidgetItem* i = g->item(r, 1))
                value = std::max(value, fm.horizontalAdvance(i->text()) + pad);
        }
    }
    value = std::max(value, parm.G9->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, parm.G9) + 16);
    int frame = 0;
    for (QTableWidget* g : {parm.G8, parm.G9}) {
        g->horizontalHeader()->resizeSection(1, value);
        frame = std::max(frame, 2 * g->frameWidth() + g->verticalScrollBar()->sizeHint().width());
    }
    const QMargins m = parm.layout() ? parm.layout()->contentsMargins() : QMargins();
    const int width = label + value + frame + m.left() + m.right();
    if (parm.width() < width)
        parm.resize(width, parm.height());
}

void frmVantorb::ShowGcb()
{
    const TableModel& t = v_.calc().gcb;
    GCB->setRowCount(t.rows());
    for (int r = 0; r < t.rows(); ++r) {
        auto* item = new QTableWidgetItem(Q(t.text(r, 0)));
        item->setTextAlignment(Qt::AlignCenter);
        if (r < 2)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        GCB->setItem(r, 0, item);
    }
}

void frmVantorb::Refresh()
{
    syncing_ = true;
    const VantorViewState& s = v_.calc();
    setWindowTitle(Q(v_.caption));
    for (int i = 0; i < static_cast<int>(vantorxp::Count); ++i) {
        QSpinBox* b = XP[static_cast<size_t>(i)];
        const VantorSpin& x = v_.XP(i);
        b->setRange(static_cast<int>(x.min), static_cast<int>(x.max));
        b->setSingleStep(v_.xpStep[static_cast<size_t>(i)]);
        b->setValue(static_cast<int>(x.value));
        b->setEnabled(x.enabled);
    }
    Combo1->setCurrentIndex(s.ruleChoice);
    optDecks->setCurrentIndex(s.deckChoice);
    OptRounds->setChecked(s.penetrationInRounds);
    OptRounds->setVisible(v_.optRoundsVisible);
    OptRounds->setEnabled(v_.optRoundsEnabled);
    Opt2->setChecked(s.twoHands);
    Opt2->setEnabled(s.view.twoHandsEnabled);
    optBC->setChecked(s.backCounting);
    optBC->setText(Q(s.backCountingCaption));
    OptDD->setChecked(s.departureAdjust);
    OptDD->setVisible(v_.optDDVisible);
    XP[15]->setVisible(v_.optDDVisible);
    OptAuto0->setChecked(s.manualMinBet);
    optFreeze->setChecked(s.freeze);
    OptB->setChecked(v_.optB);
    for (int i = 0; i < 4; ++i) {
        OptFunc[static_cast<size_t>(i)]->setChecked(v_.optFunc == i);
        OptSimp[static_cast<size_t>(i)]->setChecked(v_.optSimp == i);
    }
    if (txtBankroll->text() != Q(v_.txtBankroll))
        txtBankroll->setText(Q(v_.txtBankroll));
    txtRisk->setText(Q(v_.txtRisk));
    txtKelly->setText(Q(v_.txtKelly));
    txtFake[0]->setText(Q(v_.txtFake[0]));
    txtFake[1]->setText(Q(v_.txtFake[1]));
    // The risk and Kelly controls show only while the minimum bet is calculated; the covers put a
    // blank box in place of the risk and Kelly boxes, and leave the arrows of XP(4) unusable.
    const bool riskKelly = s.view.riskKellyControls;
    for (QWidget* w : {static_cast<QWidget*>(Panel3D5_13), static_cast<QWidget*>(Panel3D5_15),
                       static_cast<QWidget*>(XP[10]), static_cast<QWidget*>(XP[11])})
        w->setVisible(riskKelly);
    txtRisk->setVisible(riskKelly && !s.view.riskCover);
    txtFake[0]->setVisible(riskKelly && s.view.riskCover);
    txtKelly->setVisible(riskKelly && !s.view.kellyCover);
    txtFake[1]->setVisible(riskKelly && s.view.kellyCover);
    XP[4]->setButtonSymbols(s.view.minBetCover ? QAbstractSpinBox::NoButtons : QAbstractSpinBox::UpDownArrows);
    XP[4]->setReadOnly(s.view.minBetCover);
    XPx->setText(Q(v_.xpxCaption));
    Panel3D5_1->setText(Q(v_.shufflePointCaption));
    GDCP->setVisible(!v_.xp12Visible);
    XP[12]->setVisible(v_.xp12Visible);
    XP[3]->hide();
    // The summaries and bets panels cover the window while they are open.
    mainArea->setVisible(!v_.summVisible && !v_.betsVisible);
    pnlBets->setVisible(v_.betsVisible && !v_.summVisible);
    OptRules3->setCurrentIndex(v_.optRules3);
    OptDecks3->setCurrentIndex(v_.optDecks3);
    OptBC3->setChecked(v_.optBC3);
    if (v_.betsVisible)
        GOP->showTable(v_.gop, State().TwipsPerPixel > 0 ? State().TwipsPerPixel : 15);
    pnlSumm->setVisible(v_.summVisible);
    OptTable->setCurrentIndex(v_.optTable);
    OptDecks2->setCurrentIndex(v_.optDecks2);
    OptBC2->setChecked(v_.optBC2);
    optCBC->setChecked(v_.optCBC);
    XP[6]->setVisible(!v_.optCBC);
    if (v_.summVisible)
        GS->showTable(v_.gs, State().TwipsPerPixel > 0 ? State().TwipsPerPixel : 15);

    const bool tables = s.view.tables && !v_.d10Notice;
    for (QWidget* w : {static_cast<QWidget*>(GA), static_cast<QWidget*>(GB), Panel3D5_0,
                       static_cast<QWidget*>(cmdRoR0), static_cast<QWidget*>(cmdChart1), static_cast<QWidget*>(cmdBets),
                       static_cast<QWidget*>(cmdPQA0), static_cast<QWidget*>(cmdSumm), static_cast<QWidget*>(cmdTW)})
        w->setVisible(tables);
    SSPanel1->setText(Q(v_.ssPanel1Caption));
    SSPanel1->setVisible(v_.ssPanel1Visible);
    SSPanel3->setVisible(v_.ssPanel3Visible);
    for (int n : {1, 2, 4, 6, 8})
        OptDeck[static_cast<size_t>(n)]->setChecked(v_.optDeck[static_cast<size_t>(n)]);
    for (int i = 0; i <= 8; ++i)
        OptRules[static_cast<size_t>(i)]->setChecked(v_.optRules[static_cast<size_t>(i)]);

    const int tpp = State().TwipsPerPixel > 0 ? State().TwipsPerPixel : 15;
    GA->showTable(s.ga, tpp);
    GB->showTable(s.gb, tpp);
    FitSummaryGridHeight();
    G11->showTable(s.g11, tpp);
    // The labels of the additional figures show whole, the figures take the rest.
    G11->resizeColumnsToContents();
    G11->setMinimumWidth(G11->horizontalHeader()->length() + 2 * G11->frameWidth());
    ShowGcb();
    for (int c = 0; c < 8; ++c) {
        auto* item = new QTableWidgetItem(Q(v_.gsimp[static_cast<size_t>(c)]));
        item->setTextAlignment(Qt::AlignCenter);
        GSimp->setItem(0, c, item);
    }
    syncing_ = false;
}

frmPQA3::frmPQA3(const TableModel& table, std::string rules, QWidget* owner) : QDialog(owner), rules_(std::move(rules))
{
    setObjectName(QStringLiteral("frmPQA3"));
    setWindowTitle(QStringLiteral("Vantor"));
    auto* v = new QVBoxLayout(this);
    // The grid runs the window's whole width.
    v->setContentsMargins(0, v->contentsMargins().top(), 0, v->contentsMargins().bottom());
    GA = new StatsGrid(this);
    GA->setObjectName(QStringLiteral("GA"));
    GA->showTable(table, State().TwipsPerPixel > 0 ? State().TwipsPerPixel : 15);
    v->addWidget(GA, 1);
    auto* buttons = new QHBoxLayout;
    cmdPrint = Button("&Print", "cmdPrint", this);
    SSCommand1 = Button("E&xit", "SSCommand1", this);
    buttons->addStretch();
    buttons->addWidget(cmdPrint);
    buttons->addWidget(SSCommand1);
    buttons->setContentsMargins(9, 0, 9, 0);
    v->addLayout(buttons);
    connect(SSCommand1, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdPrint, &QPushButton::clicked, this, &frmPQA3::cmdPrint_Click);
    ApplyTheme(this);
    resize(900, 480);
}

void frmPQA3::cmdPrint_Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    rep::ReportDocument doc(rep::ProgramPageSetup());
    rep::SetupPrinter(doc);
    QString why;
    bool ok = rep::PrintVantorBookTable(doc, rules_, GA->table());
    if (!ok)
        why = QStringLiteral("The table could not be printed: the printer could not start a document.");
    else
        ok = rep::PrintDocumentNow(doc, &why, this);
    QApplication::restoreOverrideCursor();
    if (!ok && !why.isEmpty())
        ShowMessage(why.toStdString(), this);
}

void frmPQA3::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    PlaceAcrossTheScreen();
    // A window manager frames the window once it is shown: place it again with its frame known.
    QTimer::singleShot(50, this, &frmPQA3::PlaceAcrossTheScreen);
}

void frmPQA3::PlaceAcrossTheScreen()
{
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = frameGeometry(), inner = geometry();
    const QMargins m(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                     frame.bottom() - inner.bottom());
    const int width = area.width() - m.left() - m.right();
    const int height = std::min(inner.height(), area.height() - m.top() - m.bottom());
    const int top = area.top() + (area.height() - (height + m.top() + m.bottom())) / 2;
    setGeometry(area.left() + m.left(), top + m.top(), width, height);
}

void frmPQA3::keyPressEvent(QKeyEvent* e)
{
    if (e->matches(QKeySequence::Copy)) {
        QGuiApplication::clipboard()->setText(QString::fromStdString(VantorTableClipText(GA->table())));
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmVantorb::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (Entries().AssistantSay)
        Entries().AssistantSay(120, this);
}

void frmVantorb::done(int r)
{
    if (!closed_) {
        closed_ = true;
        v_.Unload(State().UserSettings);
        if (Status s = State().SaveSettings(); !s)
            ShowMessage(s.message(), this);
    }
    QDialog::done(r);
}

void frmVantorb::FitSummaryGridHeight()
{
    // The summary grid shows its two lines whole whatever the tabs above it hold; the count table
    // takes what is left.
    const int frame = 2 * GB->frameWidth();
    const bool across = GB->horizontalHeader()->length() > GB->width() - frame;
    GB->setFixedHeight(GB->verticalHeader()->length() + frame + (across ? GB->horizontalScrollBar()->sizeHint().height() : 0));
}

bool frmVantorb::eventFilter(QObject* watched, QEvent* e)
{
    // The grid's width is known only once the window is laid out, and changes with it.
    if (watched == GB && e->type() == QEvent::Resize)
        FitSummaryGridHeight();
    if (e->type() == QEvent::MouseButtonPress) {
        if (watched == txtRisk)
            Act([&] { v_.txtRisk_Click(); });
        else if (watched == txtKelly)
            Act([&] { v_.txtKelly_Click(); });
        else if (watched == txtFake[0])
            Act([&] { v_.txtFake_Click(0); });
        else if (watched == txtFake[1])
            Act([&] { v_.txtFake_Click(1); });
    }
    return QDialog::eventFilter(watched, e);
}

// ---- Charts, reports and tool commands ----------------------------------------------------------

void frmVantorb::cmdChart_Click()
{
    if (!Entries().ComputedChartWindow)
        return;
    // The selection window lists the runs of the viewer's run list, each with its archive number.
    std::vector<std::pair<QString, int32_t>> runs;
    for (int i = 0; i < CmbFiles->count(); ++i)
        runs.emplace_back(CmbFiles->itemText(i), CmbFiles->itemData(i).toInt());
    bool busy = false;
    VantorChartHost host;
    host.choose = [this, &runs](ChartHandOver& h) {
        Refresh();
        frmChartx pick(h, runs, this);
        pick.exec();
        QApplication::processEvents();
    };
    host.open = [](int32_t n, VantorViewerOpening& out) { return OpenVantorArchiveRun(State().DataFolder, n, out); };
    host.showChart = [this] {
        Refresh();
        Entries().ComputedChartWindow(this);
    };
    host.busy = [&busy](bool on) {
        if (on == busy)
            return;
        busy = on;
        if (on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    host.say = [this](const std::string& text) { ShowMessage(text, this); };
    RunVantorChartCommand(v_, State().Chart, host);
    host.busy(false);
    Refresh();
}

void frmVantorb::cmdTW_Click()
{
    if (!Entries().frmTablewise)
        return;
    const int16_t penetration = Entries().frmTablewise();
    Act([&] { ApplyTablewiseGame(v_, penetration, State().UserSettings); });
}

void frmVantorb::cmdhelp_Click()
{
    ShowHelpPage(this, State(), VantorHelpPage(VantorHelpTopic(v_)));
}

void frmVantorb::DoPrint(int16_t kind)
{
    // A report of the game on view needs a game with rounds; say so rather than print an empty one.
    if (kind == rep::kConditionReport || kind == rep::kVantorBetReport)
        if (const std::string refusal = v_.GameReportRefusal(); !refusal.empty()) {
            ShowMessage(refusal, this);
            return;
        }
    const rep::ReportContext ctx = rep::CurrentReportContext();
    const std::string title = v_.run().title;
    rep::ReportProcedure draw;
    if (kind == rep::kConditionReport) {
        const rep::ConditionReportInput in =
            rep::ConditionInputOf(v_.calc(), v_.caption, Combo1->currentText().toStdString(),
                                  optDecks->currentText().toStdString(), v_.txtRisk, v_.txtKelly, v_.txtBankroll);
        draw = [in, ctx](rep::ReportDocument& doc) { rep::PrintZrQVReport(doc, in, ctx); };
    } else if (kind == rep::kVantorBetReport) {
        const rep::VantorBetInput in{title, OptDecks3->currentText().toStdString(),
                                     OptRules3->currentText().toStdString(), &v_.gop};
        draw = [in, ctx](rep::ReportDocument& doc) { rep::PrintVantorBets(doc, in, ctx); };
    } else if (kind == rep::kVantorSummaryReport) {
        const rep::VantorSummaryInput in{title, OptDecks2->currentText().toStdString(),
                                         OptTable->currentText().toStdString(), &v_.gs};
        draw = [in, ctx](rep::ReportDocument& doc) { rep::PrintVantorSummary(doc, in, ctx); };
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    rep::ShowPrintPreview(this, kind, true, std::move(draw));
    QApplication::beep();
    QApplication::restoreOverrideCursor();
}

} // namespace kel
