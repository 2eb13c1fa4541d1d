#include "shuffle/frmstrip.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>
#include <tuple>
#include <random>

#include "base/boxnumber.h"
#include "base/fieldtable.h"
#include "base/vbnum.h"
#include "platform/browser.h"
#include "platform/dialogs.h"
#include "inputs/shuffle/interpreter.h"
#include "inputs/shuffle/steps.h"
#include "shuffle/library.h"
#include "shuffle/validate.h"
#include "state/entries.h"
#include "state/programstate.h"
#include "ui/helpers.h"
#include "ui/messages.h"
#include "ui/rangespinbox.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace kel {

// The two blue lines between the list and the step panel, drawn over the window and letting the
// mouse through.
class StepLines : public QWidget {
public:
    explicit StepLines(frmstrip& w) : QWidget(&w), w_(w) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QPen(QColor(0, 0, 255), 2));
        for (const QLine& l : w_.Line1)
            if (!l.isNull())
                p.drawLine(l);
    }

private:
    frmstrip& w_;
};

namespace {

// The step list editors that are open, to bring up to date when another window changed the
// current shuffle.
std::vector<frmstrip*>& OpenLists()
{
    static std::vector<frmstrip*> open;
    return open;
}

} // namespace

frmstrip::frmstrip(ProgramState& st, QWidget* parent) : QDialog(parent), st_(st)
{
    setObjectName(QStringLiteral("frmstrip"));
    setWindowTitle(QStringLiteral("Shuffle Fine-Tuning"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    // The command bar: each tool with its tip, and its description in the status line while the
    // pointer rests on it.
    struct Tool {
        const char* name;
        const char* caption;
        const char* tip;
        const char* description;
    };
    static constexpr Tool kTools[] = {{"open", "New/&Open", "Open", "Opens or finds a file"},
                                      {"Defaults", "&Defaults", "Defaults", ""},
                                      {"Editor", "&Editor", "Editor", ""},
                                      {"clear", "Clear", "Clear", "Clear current selection"},
                                      {"Help", "&Help", "Help", ""},
                                      {"Exit", "E&xit", "Exit", "Closes active file"}};
    for (const Tool& tool : kTools) {
        const char* const name = tool.name;
        auto* b = new QPushButton(QString::fromLatin1(tool.caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        b->setToolTip(QString::fromLatin1(tool.tip));
        b->setStatusTip(QString::fromLatin1(tool.description));
        connect(b, &QPushButton::clicked, this, [this, name] { BetBar_ToolClick(QString::fromLatin1(name)); });
        bar->addWidget(b);
    }
    layout->addLayout(bar);
    auto* text = new QLabel(QStringLiteral("The steps of the currently selected shuffle appear on the left below. Click on a step to "
                                           "see or edit the details of that step. Use New/Open for shuffle selection and Editor to "
                                           "build or watch a shuffle."),
                            this);
    text->setWordWrap(true);
    layout->addWidget(text);
    // The list on the left, the step's panel on the right, each under its heading; two lines
    // join the selected row to the panel.
    auto* middle = new QHBoxLayout;
    middle->setSpacing(70);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    left->setSpacing(4); // not the gap between the columns
    right->setSpacing(4);
    for (auto [column, name, caption] : {std::tuple{left, "Label2(2)", "Shuffle Steps"}, std::tuple{right, "Label2(3)", "Step Details"}}) {
        auto* heading = new QLabel(QString::fromLatin1(caption), this);
        heading->setObjectName(QString::fromLatin1(name));
        heading->setAlignment(Qt::AlignCenter);
        heading->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        column->addWidget(heading);
    }
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setMinimumSize(220, 250);
    left->addWidget(List1);
    middle->addLayout(left);
    Panel3D1 = new QGroupBox(this);
    Panel3D1->setObjectName(QStringLiteral("Panel3D1"));
    auto* panel = new QVBoxLayout(Panel3D1);
    Panel3D8 = new QLabel(Panel3D1);
    Panel3D8->setWordWrap(true);
    panel->addWidget(Panel3D8);
    OptTop = new QCheckBox(QStringLiteral("Top First"), Panel3D1);
    OptTop->setObjectName(QStringLiteral("OptTop"));
    panel->addWidget(OptTop);
    Frame3D1 = new QGroupBox(Panel3D1);
    auto* opts = new QVBoxLayout(Frame3D1);
    for (int i = 0; i < 2; ++i) {
        optFrom[i] = new QRadioButton(Frame3D1);
        optFrom[i]->setObjectName(QStringLiteral("optFrom_%1").arg(i));
        opts->addWidget(optFrom[i]);
        connect(optFrom[i], &QRadioButton::clicked, this, [this, i] { optFrom_Click(i); });
    }
    panel->addWidget(Frame3D1);
    for (int k : {4, 3, 0, 1, 2}) {
        auto* row = new QHBoxLayout;
        Panel3D4[k] = new QLabel(Panel3D1);
        auto* spin = new RangeSpinBox(Panel3D1);
        optCards[k] = spin;
        optCards[k]->setObjectName(QStringLiteral("optCards_%1").arg(k));
        row->addWidget(Panel3D4[k]);
        row->addWidget(optCards[k]);
        panel->addLayout(row);
        connect(optCards[k], &QSpinBox::valueChanged, this, [this] { StoreStep(); });
        // A number typed outside the row's range is refused in words; the box and the step keep
        // their value and nothing is written.
        connect(spin, &RangeSpinBox::outOfRange, this, [this, k](qlonglong typed) {
            ShowMessage(SpinRangeText(panel_.rows[k].caption, optCards[k]->minimum(), optCards[k]->maximum(), typed),
                        this);
        });
    }
    connect(OptTop, &QCheckBox::clicked, this, [this] { StoreStep(); });
    // The riffle grid: "Cards Dropped" over the four drop sizes, then the percentages.
    GRF = new QTableWidget(3, 5, Panel3D1);
    GRF->setObjectName(QStringLiteral("GRF"));
    GRF->horizontalHeader()->hide();
    GRF->verticalHeader()->hide();
    GRF->setSpan(0, 1, 1, 4);
    auto fixed = [this](int r, int c, const QString& text) {
        auto* item = new QTableWidgetItem(text);
        item->setFlags(Qt::ItemIsEnabled);
        item->setTextAlignment(Qt::AlignCenter);
        item->setBackground(QColor(192, 192, 192));
        GRF->setItem(r, c, item);
    };
    fixed(0, 0, QString());
    fixed(0, 1, QStringLiteral("Cards Dropped"));
    fixed(1, 0, QString());
    for (int d = 1; d <= 4; ++d)
        fixed(1, d, QString::number(d));
    fixed(2, 0, QStringLiteral("Percent"));
    const int rowHeight = GRF->fontMetrics().height() + 6;
    for (int r = 0; r < 3; ++r)
        GRF->setRowHeight(r, rowHeight);
    GRF->setFixedSize(190, 3 * rowHeight + 2 * GRF->frameWidth());
    GRF->setColumnWidth(0, 190 - 4 * 30 - 2 * GRF->frameWidth());
    for (int d = 1; d <= 4; ++d)
        GRF->setColumnWidth(d, 30);
    GRF->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GRF->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    panel->addWidget(GRF);
    connect(GRF, &QTableWidget::cellChanged, this, [this](int r, int c) {
        if (r == 2 && c >= 1)
            GRF_AfterEdit(c);
    });
    right->addWidget(Panel3D1);
    right->addStretch(1); // the panel stays level with the list's top
    middle->addLayout(right);
    layout->addLayout(middle);
    // The current shuffle's name in its frame.
    SSPanel1 = new QGroupBox(QStringLiteral("Current Shuffles"), this);
    SSPanel1->setObjectName(QStringLiteral("SSPanel1(0)"));
    auto* names = new QVBoxLayout(SSPanel1);
    SSPanel2 = new QLabel(SSPanel1);
    SSPanel2->setObjectName(QStringLiteral("SSPanel2_0"));
    SSPanel2->setFrameShape(QFrame::Panel);
    SSPanel2->setFrameShadow(QFrame::Sunken);
    names->addWidget(SSPanel2);
    auto* spare = new QLabel(SSPanel1);
    spare->setObjectName(QStringLiteral("SSPanel2_1"));
    names->addWidget(spare);
    layout->addWidget(SSPanel1, 0, Qt::AlignHCenter);
    SSPanel1->setMinimumWidth(345);
    status_ = new QStatusBar(this);
    status_->setObjectName(QStringLiteral("status"));
    status_->setSizeGripEnabled(false);
    layout->addWidget(status_);
    lines_ = new StepLines(*this);
    connect(List1->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { PlaceLines(); });
    connect(List1, &QListWidget::currentRowChanged, this, [this] { List1_Click(); });

    loading_ = true;
    LoadStepList();
    ApplyTheme(this);
    FirstUseShuffleDefaults(st_.UserSettings);
    SSPanel2->setText(QString::fromStdString(ShownName()));
    loading_ = false;
    OpenLists().push_back(this);
}

frmstrip::~frmstrip()
{
    auto& open = OpenLists();
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
}

namespace {

// The file of shuffle n as it stands; none when it cannot be read.
std::optional<ShuffleRecord> StoredShuffle(const fs::path& folder, int n)
{
    ShuffleRecord rec;
    if (!ReadShuffleFile(ShufflePath(folder, n), rec))
        return std::nullopt;
    return rec;
}

} // namespace

void RefreshOpenStepLists()
{
    const std::vector<frmstrip*> open = OpenLists();
    for (frmstrip* w : open)
        w->Refresh();
}

bool frmstrip::Current() const
{
    return st_.UserSettings.ShuffleNo() == number_ && StoredShuffle(st_.DataFolder, number_) == stored_;
}

void frmstrip::Reload(bool keepRow)
{
    const int row = List1->currentRow();
    const bool wasLoading = loading_;
    loading_ = true;
    LoadStepList();
    loading_ = wasLoading;
    if (keepRow && row > 0 && row < List1->count())
        List1->setCurrentRow(row);
    SSPanel2->setText(QString::fromStdString(ShownName()));
}

std::string frmstrip::ShownName() const
{
    return damage_.empty() ? ShownLine(shuffle_.Name()) : ShuffleName(st_.DataFolder, number_);
}

void frmstrip::Refresh()
{
    if (Current())
        return;
    Reload(st_.UserSettings.ShuffleNo() == number_);
}

bool frmstrip::Save()
{
    // A store goes to the shuffle the list shows, as the list shows it: when another window has
    // chosen another shuffle or changed this one's file, the list shows that first.
    if (!Current()) {
        Reload(st_.UserSettings.ShuffleNo() == number_);
        ShowMessage("The shuffle was changed in another window. The list now shows it as it is stored; make your "
                    "change again.",
                    this);
        return false;
    }
    if (const std::string damage = ShuffleDamage(st_.DataFolder, number_); !damage.empty()) {
        ShowMessage(damage + " Nothing is written over it.", this);
        return false;
    }
    const fs::path file = ShufflePath(st_.DataFolder, number_);
    if (Status s = WriteShuffleFile(file, shuffle_); !s) {
        ShowMessage("The shuffle could not be written to " + file.filename().string() + ": " + s.message(), this);
        stored_ = StoredShuffle(st_.DataFolder, number_);
        return false;
    }
    stored_ = shuffle_;
    return true;
}

void frmstrip::LoadStepList()
{
    if (!loading_ && damage_.empty())
        Save();
    number_ = st_.UserSettings.ShuffleNo();
    damage_ = ShuffleDamage(st_.DataFolder, number_);
    stored_ = StoredShuffle(st_.DataFolder, number_);
    // A damaged file of the right length reads, but what it holds are no steps to list.
    shuffle_ = damage_.empty() ? stored_.value_or(ShuffleRecord()) : ShuffleRecord();
    if (damage_.empty())
        StartBlankShuffle(shuffle_, st_.UserSettings);
    filling_ = true;
    List1->clear();
    for (int s = 1; s <= 80; ++s)
        if (std::string t = ShuffleStepText(shuffle_, s); !t.empty())
            List1->addItem(QString::fromStdString(t));
    filling_ = false;
    Panel3D1->setEnabled(damage_.empty());
    List1->setCurrentRow(0);
    List1_Click();
    if (shuffleShown)
        shuffleShown();
    // Said once for each damaged shuffle the list is given, not again at every reload.
    if (damage_.empty())
        toldDamage_ = -1;
    if (!damage_.empty() && toldDamage_ != number_) {
        toldDamage_ = number_;
        const std::string text = damage_ + " Its steps are not shown; choose another shuffle with New/Open.";
        // Said over the window: once it is on the screen when it is being opened.
        if (isVisible())
            ShowMessage(text, this);
        else
            QTimer::singleShot(0, this, [this, text] { ShowMessage(text, this); });
    }
}

namespace {

// A caption whose "&" is text, not a shortcut marker ("Riffle & Restack").
QString Literal(const std::string& s)
{
    return QString::fromStdString(s).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

void frmstrip::Show(const StepPanel& p)
{
    Panel3D1->setTitle(Literal(p.caption));
    Panel3D8->setText(QString::fromStdString(p.hint));
    Frame3D1->setVisible(p.optionsShown);
    Frame3D1->setTitle(Literal(p.optionsTitle));
    for (int i = 0; i < 2; ++i)
        optFrom[i]->setText(Literal(p.options[i]));
    optFrom[p.option == 1 ? 1 : 0]->setChecked(true);
    for (int k = 0; k < 5; ++k) {
        Panel3D4[k]->setVisible(p.rows[k].shown);
        optCards[k]->setVisible(p.rows[k].shown);
        Panel3D4[k]->setText(QString::fromStdString(p.rows[k].caption));
        optCards[k]->setRange(p.rows[k].min, std::max(p.rows[k].min, p.rows[k].max));
        optCards[k]->setValue(p.rows[k].value);
    }
    OptTop->setVisible(p.topFirstShown);
    OptTop->setChecked(p.topFirst);
    GRF->setVisible(p.gridShown);
    for (int d = 1; d <= 4; ++d) {
        auto* item = new QTableWidgetItem(QString::number(p.riffle[d - 1]));
        item->setTextAlignment(Qt::AlignCenter);
        GRF->setItem(2, d, item);
    }
}

StepPanel frmstrip::Panel() const
{
    StepPanel p = panel_;
    p.option = optFrom[1]->isChecked() ? 1 : 0;
    for (int k = 0; k < 5; ++k)
        p.rows[k].value = optCards[k]->value();
    p.topFirst = OptTop->isChecked();
    return p;
}

void frmstrip::List1_Click()
{
    if (filling_ || List1->currentRow() < 0)
        return;
    current_ = List1->currentRow() + 1;
    filling_ = true;
    panel_ = FillStepPanel(shuffle_, current_);
    Show(panel_);
    filling_ = false;
    PlaceLines();
}

void frmstrip::PlaceLines()
{
    // From the right edge of the list, at the top and the bottom of the selected row, to the
    // top and the bottom corner of the panel's left edge.
    if (!lines_)
        return;
    QListWidgetItem* item = List1->currentItem();
    if (!item) {
        Line1 = {};
        lines_->update();
        return;
    }
    const QRect row = List1->visualItemRect(item);
    const QPoint at = List1->viewport()->mapTo(this, row.topLeft());
    const int x0 = List1->mapTo(this, QPoint(List1->width(), 0)).x() + 1;
    const QPoint panel = Panel3D1->mapTo(this, QPoint(0, 0));
    const int x1 = panel.x() - 3;
    Line1[0] = QLine(x0, at.y() + 2, x1, panel.y() + 2);
    Line1[1] = QLine(x0, at.y() + row.height() + 4, x1, panel.y() + Panel3D1->height() - 4);
    lines_->setGeometry(rect());
    lines_->raise();
    lines_->update();
}

void frmstrip::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    PlaceLines();
}

void frmstrip::StoreStep()
{
    if (loading_ || filling_ || List1->currentRow() < 0)
        return;
    // A change made on a list that no longer shows the current shuffle as stored is not stored:
    // the list shows the current one instead (Save says so).
    if (!Current()) {
        Save();
        return;
    }
    const int s = List1->currentRow() + 1;
    const ShuffleRecord before = shuffle_;
    panel_ = Panel();
    StoreStepPanel(shuffle_, s, panel_);
    // A change that makes the shuffle one the library and a run refuse (more pairs of grabs than
    // the table has piles for) is not stored: the panel shows the step as it was.
    if (Status fault = ValidateShuffle(shuffle_); !fault) {
        shuffle_ = before;
        List1_Click();
        ShowMessage(fault.message() + " The change is not kept.", this);
        return;
    }
    List1->item(s - 1)->setText(QString::fromStdString(ShuffleStepText(shuffle_, s)));
    Save();
}

void frmstrip::optFrom_Click(int index)
{
    const char kind = shuffle_.StepKind(current_);
    ChooseUnit(panel_, kind, index);
    if (kind == 'G' || kind == 'P') {
        filling_ = true;
        Panel3D4[0]->setText(QString::fromStdString(panel_.rows[0].caption));
        optCards[0]->setMaximum(panel_.rows[0].max);
        filling_ = false;
    }
    StoreStep();
}

void frmstrip::GRF_AfterEdit(int d)
{
    if (filling_ || d < 1 || d > 4 || !GRF->item(2, d))
        return;
    const std::string text = GRF->item(2, d)->text().toStdString();
    if (IsBoxNumeric(text)) {
        const double v = RoundHalfEven(BoxVal(text));
        // Stored as typed, rounded: the four need not add to 100, and any whole number the field
        // holds is taken. Past that the cell shows the stored one again.
        if (!(v >= shufflelimits::kMinDropPercent && v <= shufflelimits::kMaxDropPercent)) {
            filling_ = true;
            GRF->item(2, d)->setText(QString::number(panel_.riffle[d - 1]));
            filling_ = false;
            ShowMessage(SpinRangeText("The \"Cards Dropped\" percent of " + std::to_string(d) +
                                          (d == 1 ? " card" : " cards"),
                                      shufflelimits::kMinDropPercent, shufflelimits::kMaxDropPercent,
                                      static_cast<long long>(std::clamp(v, -1e15, 1e15))),
                        this);
            return;
        }
        panel_.riffle[d - 1] = static_cast<int>(v);
    }
    StoreStep();
}

void frmstrip::ClearShuffle()
{
    // Clearing keeps the name of the shuffle the list shows: it must be the current one as stored.
    if (!Current()) {
        Save();
        return;
    }
    if (st_.UserSettings.ShuffleNo() < 2000) {
        Dialogs().information(this, QStringLiteral("Clear"), QStringLiteral("You cannot erase a standard strategy."));
        return;
    }
    if (!Dialogs().questionDefaultNo(this, QStringLiteral("Clear"), QStringLiteral("Are you sure that you want to erase the current shuffle")))
        return;
    const std::string name = shuffle_.Name();
    shuffle_ = ShuffleRecord();
    shuffle_.setName(name);
    if (!Save())
        return;
    loading_ = true;
    LoadStepList();
    loading_ = false;
}

void frmstrip::BetBar_ToolClick(const QString& name)
{
    const QString n = name.toLower();
    if (n == QStringLiteral("open")) {
        if (Entries().frmSTSel)
            Entries().frmSTSel();
        loading_ = true; // the library may have made another shuffle current
        LoadStepList();
        loading_ = false;
        SSPanel2->setText(QString::fromStdString(ShownName()));
    } else if (n == QStringLiteral("defaults")) {
        if (Entries().frmstd)
            Entries().frmstd();
    } else if (n == QStringLiteral("editor")) {
        // The editor reads the shuffle from its file: it gets what the list shows.
        Refresh();
        if (damage_.empty())
            Save();
        if (Entries().frmstdef)
            Entries().frmstdef();
        loading_ = true;
        LoadStepList();
        loading_ = false;
    } else if (n == QStringLiteral("clear")) {
        ClearShuffle();
    } else if (n == QStringLiteral("help")) {
        ShowHelpPage(this, st_, "shuffle.html");
    } else if (n == QStringLiteral("exit")) {
        close();
    }
}

void frmstrip::Form_Unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    Refresh(); // the check is of the current shuffle as stored
    if (!damage_.empty()) {
        (void)st_.SaveSettings();
        return; // nothing was shown, nothing to check
    }
    auto piles = std::make_unique<ShufflePiles>();
    std::mt19937 gen(std::random_device{}());
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    auto draw = [&] { return uniform(gen); };
    ShuffleRecord run = shuffle_;
    const ShuffleResult r = PrepareShuffle(run, ShuffleSettings::From(st_.SimParam, st_.UserSettings), *piles,
                                           ShuffleRandom::Of(draw));
    if (r != ShuffleResult::Done || !ShuffleComplete(*piles, 52 * shuffle_.Amount(1)))
        ShowMessage("The current shuffle is not complete. There can only be one pile at the end of a shuffle.", this);
    (void)st_.SaveSettings();
}

void frmstrip::closeEvent(QCloseEvent* e)
{
    Form_Unload();
    QDialog::closeEvent(e);
}

void frmstrip::done(int r)
{
    Form_Unload();
    QDialog::done(r);
}

void frmstrip::showEvent(QShowEvent* e)
{
    unloaded_ = false;
    QDialog::showEvent(e);
}

void frmstrip::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    // Activated again (for instance after a window of the set-up window closed): the list shows
    // the current shuffle as stored.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && !loading_)
        Refresh();
}

bool frmstrip::event(QEvent* e)
{
    if (e->type() == QEvent::StatusTip) {
        status_->showMessage(static_cast<QStatusTipEvent*>(e)->tip());
        return true;
    }
    return QDialog::event(e);
}

} // namespace kel
