#include "calc/frmds16.h"

#include <QAction>
#include <algorithm>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "base/format.h"
#include "base/vbnum.h"
#include "calc/chartpass.h"
#include "calc/toolbar.h"
#include "state/entries.h"
#include "state/programstate.h"
#include "ui/messages.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace kel {

namespace {

constexpr int kChartTag = 111;

const char* const kIntro =
    "Twelve calculators and nine charts are offered on this screen. Using the tool bar, you can load data "
    "from the simulator and create charts. If you enter from a ZrQV table, the values will be defaulted to "
    "values from the currently displayed table. See Help for more info on the calculations. Click on one of "
    "the down arrows on the tool bar to begin.";
const char* const kIntroCtrlB =
    "Eleven calculators are offered on this screen. Using the tool bar, you can load data from the simulator "
    "and create charts. If you enter from a ZrQV table, the values will be defaulted to values from the "
    "currently displayed table. See Help for more info on the calculations. Click on one of the down arrows "
    "on the tool bar to begin.";

struct ToolDef {
    const char* name;
    const char* caption;
};
struct BandDef {
    const char* menu;    // the menu tool of the bar
    const char* caption; // its caption
    const char* band;
    std::vector<ToolDef> tools;
};

const std::vector<BandDef>& Bands()
{
    static const std::vector<BandDef> bands = {
        {"Load", "Load", "Players",
         {{"Player 1", "Player 1"}, {"Player 2", "Player 2"}, {"Player 3", "Player 3"}, {"Player 4", "Player 4"},
          {"Player 5", "Player 5"}, {"Player 6", "Player 6"}, {"Player 7", "Player 7"}}},
        {"Load2", "Load", "BLoad2", {{"from Optimal", "from Optimal"}, {"from Custom", "from Custom"}}},
        {"Risk2", "Risk", "BRisk",
         {{"Simple", "Given No Goal and No Time Constraint (Simple Risk of Ruin)"},
          {"Trip Risk", "Given No Goal but a Time Constraint (Trip Ruin)"},
          {"N1", "Given a Goal and Time Constraint (Double-Barrier)"},
          {"N2", "Given a Goal and No Time Constraint (Double-Barrier)"}}},
        {"Goal2", "Goal", "BGoal",
         {{"Risk", "Probability of Reaching Goal Given a Time Constraint"},
          {"N3", "Probability of Reaching Goal Given No Time Constraint"}}},
        {"Results2", "Results", "BResults",
         {{"Range", "Range of probable results"}, {"Goal", "Given Time and Prob. of Reaching Goal without Ruin"}}},
        {"Actual2", "Actual", "BActual", {{"Actual", "Probabilty of your actual results"}}},
        {"Bankroll2", "Bankroll", "BBank",
         {{"Bankroll", "Required Bankroll Given Goal and Time Constraint"},
          {"Invert N2", "Required Bankroll Given Goal and No Time Constraint"}}},
        {"Hands2", "Time", "BHands", {{"Hands", "Hands Required Given Probability of Reaching Goal"}}},
        {"Charts", "Charts", "Charts",
         {{"Goal/Risk", "Goal/Risk"},
          {"Win Rate/Risk", "Win Rate/Risk"},
          {"Bankroll/Risk", "Bankroll/Risk"},
          {"Hands/Risk", "Hands/Risk"},
          {"Goal/Hands", "Goal/Hands"},
          {"Bankroll/Hands", "Bankroll/Hands"},
          {"Goal/Bankroll/Risk", "Goal/Bankroll/Risk"},
          {"Actual Results Chart", "Actual Results Chart"},
          {"Range Chart", "Range of Results"}}},
    };
    return bands;
}

// The bands whose tools are calculators and carry the check mark of the current one.
bool CalculatorBand(const std::string& band)
{
    for (const char* b : {"BResults", "BGoal", "BRisk", "BBank", "BHands", "BActual"})
        if (band == b)
            return true;
    return false;
}

bool ChartTool(const std::string& name)
{
    for (const char* c : {"Goal/Risk", "Actual Results Chart", "Range Chart", "Goal/Bankroll/Risk", "Win Rate/Risk",
                          "Goal/Hands", "Bankroll/Hands", "Bankroll/Risk", "Hands/Risk"})
        if (name == c)
            return true;
    return false;
}

// How a calculator tool lays out the rows.
enum class Title { Caption, RiskOfRuin };
struct CalcLayout {
    const char* name;
    int code;
    int answer;
    Title title;
    const char* label5;
    int focus; // -1: none
};

const CalcLayout kLayouts[] = {
    {"Risk", 0, 5, Title::Caption, " Probability of reaching Goal:", 0},
    {"N3", 0, 5, Title::Caption, " Probability of reaching Goal:", 0},
    {"N1", 0, 5, Title::RiskOfRuin, " Risk of Ruin", 0},
    {"N2", 0, 5, Title::RiskOfRuin, " Risk of Ruin", 0},
    {"Simple", 9, 5, Title::RiskOfRuin, " Risk of Ruin:", 1},
    {"Trip Risk", 8, 5, Title::RiskOfRuin, nullptr, -1},
    {"Bankroll", 1, 1, Title::Caption, " Probability of reaching Goal:", 0},
    {"Invert N2", 1, 1, Title::Caption, " Probability of reaching Goal:", 0},
    {"Hands", 2, 4, Title::Caption, " Probability of reaching Goal:", 0},
    {"Goal", 3, 0, Title::Caption, " Probability of reaching Goal:", 1},
    {"Range", 13, 0, Title::Caption, " Confidence Probability:", 2},
    {"Actual", 12, 5, Title::Caption, " Probability of this result or better:", 1},
};

constexpr int kBoxWidth = 67;      // 1000 twips
constexpr int kRangeBoxWidth = 115; // 1720 twips

void SetBoxBackground(QLineEdit* box, const QColor& c)
{
    QPalette p = box->palette();
    p.setColor(QPalette::Base, c);
    box->setPalette(p);
}

} // namespace

CalcWindowFields& frmDS16::Fields()
{
    static CalcWindowFields fields;
    return fields;
}

frmDS16::frmDS16(ProgramState& st, Hooks hooks, QWidget* owner) : QDialog(owner), st_(st), hooks_(std::move(hooks))
{
    setObjectName("frmDS16");
    setWindowTitle("Calculators");
    setModal(true);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    BuildControls();
    BuildBar();
    LoadStep();
}

void frmDS16::BuildControls()
{
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 8, 8);
    ActiveBar1 = new QMenuBar(this);
    ActiveBar1->setObjectName("ActiveBar1");
    top->setMenuBar(ActiveBar1);
    auto* outer = new QHBoxLayout;
    top->addLayout(outer, 1);
    WebBar4 = new QFrame(this);
    WebBar4->setObjectName("WebBar4");
    WebBar4->setFixedWidth(14);
    WebBar4->setAutoFillBackground(true);
    KeepOwnColours(WebBar4);
    QPalette bar = WebBar4->palette();
    bar.setColor(QPalette::Window, QColor(0x00, 0x00, 0x80));
    WebBar4->setPalette(bar);
    outer->addWidget(WebBar4);

    auto* main = new QVBoxLayout;
    outer->addLayout(main, 1);

    WebBar0 = new QLabel("     Risk of Ruin/Bankroll/Estimated Results Calculator", this);
    WebBar0->setObjectName("WebBar0");
    QFont banner("Verdana");
    banner.setBold(true);
    banner.setPointSizeF(font().pointSizeF() * 1.2);
    WebBar0->setFont(banner);
    // Wide enough for the longest calculator title.
    WebBar0->setMinimumWidth(
        QFontMetrics(banner).horizontalAdvance("     Risk of Ruin Given No Goal and No Time Constraint (Simple Risk of Ruin)") + 8);
    main->addWidget(WebBar0);

    Panel3D2_0 = new QLabel("Enter the values in the Variable box below and click Calculate at the lower right to "
                            "obtain the desired result. ",
                            this);
    Panel3D2_0->setObjectName("Panel3D2_0");
    Panel3D2_0->setWordWrap(true);
    main->addWidget(Panel3D2_0);

    pages = new QStackedWidget(this);
    pages->setObjectName("pages");
    main->addWidget(pages, 1);

    SSPanel3 = new QLabel(pages);
    SSPanel3->setObjectName("SSPanel3");
    SSPanel3->setWordWrap(true);
    SSPanel3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SSPanel3->setMargin(12);
    SSPanel3->setAutoFillBackground(true);
    pages->addWidget(SSPanel3);

    auto* inputs = new QWidget(pages);
    inputs->setObjectName("inputs");
    pages->addWidget(inputs);
    auto* area = new QHBoxLayout(inputs);
    auto* frames = new QVBoxLayout;
    area->addLayout(frames, 1);
    SSPanel1_1 = new QGroupBox("Variables", inputs);
    SSPanel1_1->setObjectName("SSPanel1_1");
    varsGrid_ = new QGridLayout(SSPanel1_1);
    frames->addWidget(SSPanel1_1);
    SSPanel1_0 = new QGroupBox("Answer", inputs);
    SSPanel1_0->setObjectName("SSPanel1_0");
    answerGrid_ = new QGridLayout(SSPanel1_0);
    frames->addWidget(SSPanel1_0);
    opt1_3 = new QCheckBox("Hands Played", inputs);
    opt1_3->setObjectName("opt1_3");
    frames->addWidget(opt1_3);

    const char* captions[] = {" End Result in units/Goal:", " Bankroll in units:", " Win rate per 100 hands:",
                              " Std. Dev. per 100 hands:", " Hands:", " Probability of this result or better:"};
    const char* texts[] = {"1400", "1000", "2.15", "27.79", "50000", ""};
    for (int i = 0; i < calc::kRows; ++i) {
        SSPanel2[i] = new QLabel(captions[i], SSPanel1_1);
        SSPanel2[i]->setObjectName(QString("SSPanel2_%1").arg(i));
        Text1[i] = new QLineEdit(texts[i], SSPanel1_1);
        Text1[i]->setObjectName(QString("Text1_%1").arg(i));
        Text1[i]->setAlignment(Qt::AlignRight);
        Text1[i]->setFixedWidth(kBoxWidth);
        Text1[i]->installEventFilter(this);
        QGridLayout* grid = i == 5 ? answerGrid_ : varsGrid_;
        const int at = i == 5 ? 0 : i;
        grid->addWidget(SSPanel2[i], at, 0);
        grid->addWidget(Text1[i], at, 1, Qt::AlignRight);
        connect(Text1[i], &QLineEdit::textChanged, this, [this, i] { InputChanged(i); });
    }
    varsGrid_->setColumnStretch(0, 1);
    answerGrid_->setColumnStretch(0, 1);
    KeepLabelWidths();

    auto* buttons = new QVBoxLayout;
    area->addLayout(buttons);
    buttons->addStretch(1);
    ProgressBar1 = new QProgressBar(inputs);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->hide();
    buttons->addWidget(ProgressBar1);
    cmdChart = new QPushButton("Chart", inputs);
    cmdChart->setObjectName("cmdChart");
    cmdChart->setAutoDefault(false);
    cmdChart->hide();
    buttons->addWidget(cmdChart);
    cmdinit = new QPushButton("Calculate", inputs);
    cmdinit->setObjectName("cmdinit");
    cmdinit->setAutoDefault(false);
    buttons->addWidget(cmdinit);
    connect(cmdinit, &QPushButton::clicked, this, [this] { cmdinit_Click(); });
    connect(cmdChart, &QPushButton::clicked, this, [this] { cmdChart_Click(); });
    if (!hooks_.chartPass) {
        cmdChart->setEnabled(false);
        cmdChart->setToolTip(kChartsMissing);
    }

    auto* ctrlB = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_B), this);
    connect(ctrlB, &QShortcut::activated, this, [this] { CtrlB(); });
    // 8625 x 5685 twips, or what the captions need in the fonts at hand.
    const QSize need = sizeHint();
    resize(std::max(575, need.width()), std::max(379, need.height()));
}

void frmDS16::BuildBar()
{
    for (const BandDef& b : Bands()) {
        QMenu* menu = ActiveBar1->addMenu(b.caption);
        menu->setObjectName(b.band);
        menu->menuAction()->setObjectName(b.menu);
        if (std::string(b.menu) == "Load")
            LoadMenu = menu;
        if (std::string(b.menu) == "Load2")
            Load2Menu = menu;
        for (const ToolDef& t : b.tools) {
            QAction* a = menu->addAction(t.caption);
            a->setObjectName(t.name);
            a->setProperty("band", b.band);
            const bool chart = std::string(b.band) == "Charts";
            a->setProperty("tag", chart ? kChartTag : 0);
            a->setCheckable(CalculatorBand(b.band));
            if (chart && !hooks_.chartPass) {
                a->setEnabled(false);
                a->setToolTip(kChartsMissing);
            }
            if (std::string(b.band) == "BLoad2" && !hooks_.vantor) {
                a->setEnabled(false);
                a->setToolTip(kViewerMissing);
            }
            const std::string name = t.name;
            connect(a, &QAction::triggered, this, [this, name] { ToolClick(name); });
        }
        menu->setToolTipsVisible(true);
    }
    for (const ToolDef& t : {ToolDef{"Help", "&Help"}, ToolDef{"Exit", "Exit"}}) {
        QAction* a = ActiveBar1->addAction(t.caption);
        a->setObjectName(t.name);
        a->setProperty("tag", 0);
        const std::string name = t.name;
        connect(a, &QAction::triggered, this, [this, name] { ToolClick(name); });
    }
}

QAction* frmDS16::Tool(const std::string& name) const
{
    for (QAction* a : ActiveBar1->findChildren<QAction*>())
        if (a->objectName().toStdString() == name)
            return a;
    for (QMenu* m : ActiveBar1->findChildren<QMenu*>())
        for (QAction* a : m->actions())
            if (a->objectName().toStdString() == name)
                return a;
    return nullptr;
}

void frmDS16::LoadStep()
{
    st_.Chart.ChartSim1 = st_.Chart.ChartSim2 = st_.Chart.ChartSim3 = -1;
    Text1[5]->setText("95%");
    ActiveBar1->show();
    Fields().ShowToolTitle = -1;
    SSPanel3->setText(kIntro);

    // The player tools of the seats of the last simulation.
    std::array<int16_t, 7> perPlayer{};
    for (size_t i = 0; i < perPlayer.size(); ++i)
        perPlayer[i] = st_.SimSetup.SeatHands(i);
    const std::array<bool, 7> seats = calc::PlayerTools(st_.SimParam.SimType(), st_.SimParam.Players(), perPlayer);
    for (int k = 0; k < 7; ++k)
        if (QAction* a = Tool("Player " + std::to_string(k + 1)))
            a->setEnabled(seats[k]);
    // Results exist once a run has dealt rounds.
    const bool haveResults = st_.Results && st_.Results->Result004 > 0;
    LoadMenu->menuAction()->setEnabled(haveResults);
    if (!haveResults)
        LoadMenu->menuAction()->setToolTip("No simulation has been run yet.");
    Load2Menu->menuAction()->setVisible(false);

    ApplyTheme(this, st_);
    QPalette p = SSPanel3->palette();
    p.setColor(QPalette::Window, palette().color(QPalette::Window));
    SSPanel3->setPalette(p);
    opt1_3->setPalette(palette());
}

void frmDS16::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!activated_) {
        activated_ = true;
        Form_Activate();
    }
}

bool frmDS16::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
            return true; // Enter adds no line and runs nothing
    }
    return QDialog::eventFilter(watched, e);
}

void frmDS16::Form_Activate()
{
    CalcWindowFields& f = Fields();
    if (st_.CalcFromVantor) {
        Load2Menu->menuAction()->setVisible(true);
        LoadMenu->menuAction()->setVisible(false);
        opt1_3->hide();
        if (hooks_.vantor) {
            if (const std::optional<VantorFigures> v = hooks_.vantor()) {
                Text1[0]->setText(QString::fromStdString(Format(1.5 * v->bankroll, "")));
                Text1[1]->setText(QString::fromStdString(Format(v->bankroll, "")));
                Text1[2]->setText(QString::fromStdString(v->optimalWinRate));
                Text1[3]->setText(QString::fromStdString(v->optimalSd));
                Calculate(calc::kCodeBarrier);
            }
        }
        st_.CalcFromVantor = 0;
    }
    for (int i = 0; i < calc::kRows; ++i)
        f.SavedInputs[i] = Text1[i]->text().trimmed().toStdString();
    if (f.CurrentTool != "Range")
        Text1[5]->clear();
    if (Text1[0]->isVisibleTo(this))
        Text1[0]->setFocus();
    if (Entries().AssistantSay)
        Entries().AssistantSay(122, this);
}

void frmDS16::CtrlB()
{
    ActiveBar1->show();
    Fields().ShowToolTitle = -1;
    SSPanel3->setText(kIntroCtrlB);
}

void frmDS16::KeepLabelWidths()
{
    // The labels take the width of the longest caption any calculator gives them.
    const int labelWidth = QFontMetrics(font()).horizontalAdvance(" Probability of this result or better:") + 12;
    for (QLabel* l : SSPanel2)
        l->setMinimumWidth(labelWidth);
}

void frmDS16::ShowRow(int row, bool shown)
{
    SSPanel2[row]->setVisible(shown);
    Text1[row]->setVisible(shown);
}

void frmDS16::Calculate(int code)
{
    calc::CalcRows rows;
    for (int i = 0; i < calc::kRows; ++i)
        rows.text[i] = Text1[i]->text().toStdString();
    rows.currentTool = Fields().CurrentTool;
    rows.chartTitle = st_.Chart.ChartTitle;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const calc::CalcOutcome o = calc::RunCalculator(code, rows);
    QApplication::restoreOverrideCursor();
    ++rewriting_;
    for (int i = 0; i < calc::kRows; ++i)
        if (Text1[i]->text().toStdString() != rows.text[i])
            Text1[i]->setText(QString::fromStdString(rows.text[i]));
    --rewriting_;
    if (o.answered && answerRow_ >= 0) {
        answerShown_ = true;
        // The answer shows whole: a long one (a range over very many hands) widens its box.
        QLineEdit* answer = Text1[answerRow_];
        const int needed = answer->fontMetrics().horizontalAdvance(answer->text()) + 16;
        if (needed > answer->width()) {
            // Its label gives up the room kept for the longest caption, and the window grows
            // when that is not enough.
            QLabel* label = SSPanel2[answerRow_];
            label->setMinimumWidth(label->fontMetrics().horizontalAdvance(label->text()) + 12);
            answer->setFixedWidth(needed);
            if (QLayout* l = layout())
                l->activate();
            if (minimumSizeHint().width() > width())
                resize(minimumSizeHint().width(), height());
        }
    }
    if (o.caption5)
        SSPanel2[5]->setText(QString::fromStdString(*o.caption5));
    if (o.chartZ)
        st_.Chart.ChartZ = *o.chartZ;
    if (o.chartNote)
        st_.Chart.ChartNote = *o.chartNote;
    if (o.answerReady)
        AnswerReady = -1;
    if (!o.message.empty()) {
        ShowMessage(o.message, this);
        if (o.focusRow >= 0)
            Text1[o.focusRow]->setFocus();
    }
}

void frmDS16::InputChanged(int row)
{
    if (rewriting_ || !answerShown_ || row == answerRow_)
        return;
    answerShown_ = false;
    AnswerReady = 0;
    ++rewriting_;
    Text1[answerRow_]->clear();
    --rewriting_;
}

void frmDS16::cmdinit_Click()
{
    Calculate(static_cast<int>(RoundHalfEven(Fields().CalcCode)));
}

void frmDS16::Layout(const std::string& toolName, int answerRow, const std::string& title)
{
    CalcWindowFields& f = Fields();
    ++rewriting_;
    answerRow_ = answerRow;
    answerShown_ = false;
    // The answer row goes to the Answer frame, the others to the Variables frame in row order.
    int at = 0;
    for (int i = 0; i < calc::kRows; ++i) {
        QGridLayout* grid = i == answerRow ? answerGrid_ : varsGrid_;
        QWidget* frame = i == answerRow ? SSPanel1_0 : SSPanel1_1;
        varsGrid_->removeWidget(SSPanel2[i]);
        varsGrid_->removeWidget(Text1[i]);
        answerGrid_->removeWidget(SSPanel2[i]);
        answerGrid_->removeWidget(Text1[i]);
        const bool shownLabel = !SSPanel2[i]->isHidden(), shownBox = !Text1[i]->isHidden();
        SSPanel2[i]->setParent(frame);
        Text1[i]->setParent(frame);
        const int row = i == answerRow ? 0 : at++;
        grid->addWidget(SSPanel2[i], row, 0);
        grid->addWidget(Text1[i], row, 1, Qt::AlignRight);
        SSPanel2[i]->setVisible(shownLabel);
        Text1[i]->setVisible(shownBox);
        SetBoxBackground(Text1[i], Qt::white);
    }
    f.SavedInputs[answerRow] = Text1[answerRow]->text().toStdString();
    for (int i = 0; i < calc::kRows; ++i)
        if (Text1[i]->text().isEmpty())
            Text1[i]->setText(QString::fromStdString(f.SavedInputs[i]));
    SetBoxBackground(Text1[answerRow], palette().color(QPalette::Window));
    Text1[answerRow]->clear();
    --rewriting_;
    f.CurrentTool = toolName;
    pages->setCurrentIndex(1);
    const bool noHands = toolName == "N2" || toolName == "N3" || toolName == "Simple" || toolName == "Invert N2";
    ShowRow(4, !noHands);
    ShowRow(0, !(toolName == "Simple" || toolName == "Actual"));
    if (f.ShowToolTitle != 0)
        WebBar0->setText(QString::fromStdString("     " + title));
}

void frmDS16::DoBar(const std::string& toolName, const std::string& toolCaption)
{
    st_.Chart.ChartTitle = toolName;
    AnswerReady = 0;
    cmdChart->hide();
    ProgressBar1->hide();
    Text1[0]->setFixedWidth(kBoxWidth);
    KeepLabelWidths();
    ShowRow(0, true);
    ShowRow(1, true);
    QCoreApplication::processEvents();
    SSPanel2[1]->setText(" Bankroll in Units:");
    SSPanel2[0]->setText(" End Result in Units/Goal:");

    if (toolName == "Help") {
        ShowHelpPage(this, st_, "calculators.html");
        return;
    }
    for (const CalcLayout& c : kLayouts) {
        if (toolName != c.name)
            continue;
        const std::string title = c.title == Title::Caption ? toolCaption : "Risk of Ruin " + toolCaption;
        if (c.label5)
            SSPanel2[5]->setText(c.label5);
        if (toolName == "Range")
            SSPanel2[0]->setText(" Probable Results Range:");
        if (toolName == "Actual")
            SSPanel2[1]->setText(" Amount won/lost:");
        Fields().CalcCode = c.code;
        Layout(toolName, c.answer, title);
        if (toolName == "Trip Risk") {
            SSPanel2[5]->setText(" Risk of Trip Ruin");
            ShowRow(0, false);
        }
        if (toolName == "Range") {
            ShowRow(1, false);
            Text1[0]->setFixedWidth(kRangeBoxWidth);
        }
        if (toolName == "Range" || toolName == "Actual")
            cmdChart->show();
        if (c.focus >= 0)
            Text1[c.focus]->setFocus();
        return;
    }
    if (ChartTool(toolName)) {
        if (!hooks_.chartPass) {
            ShowMessage(kChartsMissing, this);
            return;
        }
        hooks_.chartPass(*this, toolName);
        // The chart window was modal over this one: coming back activates it again.
        Form_Activate();
        return;
    }
    if (toolName == "Exit")
        CloseCalculators();
}

void frmDS16::ChartPass(const std::string& tool, const std::function<void()>& showChart)
{
    // The rows of the result charts, as their calculators show them.
    if (tool == "Actual Results Chart") {
        ShowRow(0, false);
        cmdChart->show();
    } else if (tool == "Range Chart") {
        ShowRow(1, false);
        cmdChart->show();
        Text1[0]->setFixedWidth(kRangeBoxWidth);
    }
    struct Host : calc::ChartPassHost {
        frmDS16& w;
        const std::function<void()>& show;
        Host(frmDS16& window, const std::function<void()>& s) : w(window), show(s) {}
        std::string Row(int r) override { return w.Text1[static_cast<size_t>(r)]->text().toStdString(); }
        void SetRow(int r, const std::string& t) override { w.Text1[static_cast<size_t>(r)]->setText(QString::fromStdString(t)); }
        void SetCaption(int r, const std::string& t) override { w.SSPanel2[static_cast<size_t>(r)]->setText(QString::fromStdString(t)); }
        bool Run(int code) override
        {
            w.AnswerReady = 0;
            w.Calculate(code);
            return w.AnswerReady != 0;
        }
        bool RunAs(int code, const std::string& tool) override
        {
            std::string& current = frmDS16::Fields().CurrentTool;
            const std::string kept = current;
            current = tool;
            const bool ok = Run(code);
            current = kept;
            return ok;
        }
        void ShowProgress(double v) override
        {
            // Tenths of a percent: the family chart advances by halves.
            w.ProgressBar1->setRange(0, 1000);
            w.ProgressBar1->setValue(static_cast<int>(v * 10 + 0.5));
            w.ProgressBar1->show();
        }
        void HideProgress() override { w.ProgressBar1->hide(); }
        void ShowChart() override
        {
            if (show)
                show();
        }
    } host(*this, showChart);
    // The pass sets rows and runs calculators over them: none of that is the user's input.
    ++rewriting_;
    calc::RunChartPass(tool, Fields().CurrentTool, st_.Chart, host);
    --rewriting_;
}

void frmDS16::CloseCalculators()
{
    close();
}

void frmDS16::ToolClick(const std::string& name)
{
    if (name == "from Optimal" || name == "from Custom") {
        LoadFromVantor(name == "from Custom");
        return;
    }
    if (name.rfind("Player", 0) == 0) {
        SeatFigures(name);
        return;
    }
    if (const std::optional<std::string> refusal = calc::ChartRefusal(name, Fields().CurrentTool)) {
        ShowMessage(*refusal, this);
        return;
    }
    QAction* tool = Tool(name);
    const bool chart = tool && tool->property("tag").toInt() == kChartTag;
    if (!chart) {
        if (QAction* old = Tool(Fields().CurrentTool); old && CalculatorBand(old->property("band").toString().toStdString()))
            old->setChecked(false);
        if (tool && tool->isCheckable())
            tool->setChecked(true);
    }
    std::string caption = tool ? tool->text().toStdString() : name;
    caption.erase(std::remove(caption.begin(), caption.end(), '&'), caption.end());
    DoBar(name, caption);
    if (!chart)
        Fields().CurrentTool = name;
}

void frmDS16::cmdChart_Click()
{
    if (Fields().CurrentTool == "Actual")
        DoBar("Actual Results Chart", "Actual Results Chart");
    if (Fields().CurrentTool == "Range")
        DoBar("Range Chart", "Range Chart");
}

void frmDS16::SeatFigures(const std::string& name)
{
    const int seat = name.back() - '1';
    if (seat < 0 || seat > 6 || !st_.Results)
        return;
    const ResultSet& r = *st_.Results;
    const calc::SeatResults s{r.Result004, r.Result009(seat), r.Result011(seat), r.Result088(seat), r.Result134(seat)};
    const std::optional<calc::SeatFigures> fig = calc::SeatFiguresText(s, opt1_3->isChecked());
    if (!fig) {
        ShowMessage("No simulation has been run yet.", this);
        return;
    }
    if (fig->sd)
        Text1[3]->setText(QString::fromStdString(*fig->sd));
    Text1[2]->setText(QString::fromStdString(fig->winRate));
}

void frmDS16::LoadFromVantor(bool custom)
{
    const std::optional<VantorFigures> v = hooks_.vantor ? hooks_.vantor() : std::nullopt;
    if (!v) {
        ShowMessage(kViewerMissing, this);
        return;
    }
    Text1[2]->setText(QString::fromStdString(custom ? v->customWinRate : v->optimalWinRate));
    Text1[3]->setText(QString::fromStdString(custom ? v->customSd : v->optimalSd));
}

} // namespace kel
