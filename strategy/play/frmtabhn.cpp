#include "strategy/play/frmtabhn.h"

#include <algorithm>

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "strategy/play/strategyreport.h"
#include "print/window/ppv.h"
#include "state/entries.h"
#include "state/programstate.h"
#include "strategy/play/frmcompdep.h"
#include "strategy/play/tablesprint.h"
#include "ui/messages.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace kel {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

QColor ColourOf(play::CellColour c) { return ToQColor(play::ColourValue(c)); }

QTableWidget* SmallGrid(QWidget* parent, const QString& name, int rows, int cols)
{
    auto* g = new QTableWidget(rows, cols, parent);
    g->setObjectName(name);
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSpan(0, 0, 1, cols);
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    return g;
}

void SetCell(QTableWidget* g, int r, int c, const std::string& text)
{
    auto* item = new QTableWidgetItem(Q(text));
    item->setTextAlignment(Qt::AlignCenter);
    g->setItem(r, c, item);
}

constexpr const char* kTabs[7] = {"Hard Hit/Stand", "Soft Hit/Stand", "Hard Double Down", "Soft Double Down",
                                  "Split", "Surrender", "Insurance/Counts"};
constexpr const char* kGroups[5] = {"Group I", "Group II", "Group III", "Group IV", "Group V"};

} // namespace

frmtabhn::frmtabhn(ProgramState& st, play::WorkingTables& tables, int tableSet, QWidget* parent)
    : QDialog(parent), st_(st)
{
    setObjectName(QStringLiteral("frmtabhn"));
    setWindowTitle(QStringLiteral("Strategy Tables"));
    setModal(true);
    const bool edit = st_.TabhnEdit == -1;
    const bool de = st_.LoadedTables[1] != 0;
    play::IndexTableHooks hooks;
    hooks.message = [this](const std::string& text) { ShowMessage(text, this); };
    hooks.popupMenu = [this](const std::vector<std::string>& items) { popupMenu(items); };
    form_ = std::make_unique<play::IndexTableForm>(tables, st_.Strategy, st_.SpecialCodeNames, edit, de,
                                                   st_.UserSettings.IndexRange(0), st_.UserSettings.IndexRange(1),
                                                   std::move(hooks));
    form_->set = tableSet;
    form_->kind = std::clamp<int>(st_.TabhnKind, 0, 6);
    form_->compDepKind = 0;

    auto* outer = new QVBoxLayout(this);
    title_ = TitleBar(QString(), QStringLiteral("WebBar(24)"), this);
    outer->addWidget(title_);
    vtab2_ = new QTabBar(this);
    vtab2_->setObjectName(QStringLiteral("vtab2"));
    const int tabs = st_.Strategy.MultiParameter() != 0 ? 6 : 7;
    for (int t = 0; t < tabs; ++t)
        vtab2_->addTab(QLatin1String(kTabs[t]));
    vtab2_->setVisible(!edit);
    outer->addWidget(vtab2_);
    if (edit) {
        auto* hint = new QLabel(QStringLiteral("Click on one of the colored boxes at the lower left. Then click on cells "
                                               "in the table to color in the table. "), this);
        hint->setObjectName(QStringLiteral("pnlsys(1)"));
        hint->setWordWrap(true);
        outer->addWidget(hint);
    }

    // The table page.
    tablePage_ = new QWidget(this);
    auto* tl = new QGridLayout(tablePage_);
    auto* up = new QLabel(QStringLiteral(" Dealer's Up Card "), tablePage_);
    up->setObjectName(QStringLiteral("ddd(0)"));
    up->setAlignment(Qt::AlignCenter);
    tl->addWidget(up, 0, 1);
    auto* have = new QLabel(QStringLiteral("You Have"), tablePage_);
    have->setObjectName(QStringLiteral("ddd(1)"));
    tl->addWidget(have, 1, 0);
    G1_ = new QTableWidget(play::IndexTableForm::kGridRows, form_->columns + 1, tablePage_);
    G1_->setObjectName(QStringLiteral("G1"));
    G1_->horizontalHeader()->hide();
    G1_->verticalHeader()->hide();
    G1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    G1_->setSelectionMode(QAbstractItemView::NoSelection);
    G1_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    G1_->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    G1_->viewport()->installEventFilter(this);
    G1_->setMinimumSize(de ? 760 : 420, 300);
    const QStringList heads = de ? QStringLiteral("|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19|20|AA|A2|A3|A4|A5|A6").split('|')
                                 : QStringLiteral("|2|3|4|5|6|7|8|9|X|A").split('|');
    for (int c = 0; c < heads.size() && c <= form_->columns; ++c)
        G1_->setItem(0, c, new QTableWidgetItem(heads[c]));
    tl->addWidget(G1_, 1, 1);
    bluebox_ = new QLineEdit(G1_->viewport());
    bluebox_->setObjectName(QStringLiteral("bluebox"));
    bluebox_->setAlignment(Qt::AlignCenter);
    bluebox_->hide();
    bluebox_->installEventFilter(this);
    connect(bluebox_, &QLineEdit::textEdited, this, [this](const QString& t) { form_->boxText = t.toStdString(); });

    auto* side = new QVBoxLayout;
    auto* key = new QGroupBox(QStringLiteral("Color Key"), tablePage_);
    key->setObjectName(QStringLiteral("Frame3D1(0)"));
    palette_ = key;
    auto* kl = new QVBoxLayout(key);
    for (int i : {4, 5, 6, 0}) {
        auto* b = new QPushButton(key);
        b->setObjectName(QStringLiteral("BoxT(%1)").arg(i));
        KeepOwnColours(b);
        kl->addWidget(b);
        BoxT_[static_cast<size_t>(i)] = b;
        connect(b, &QPushButton::clicked, this, [this, i] {
            form_->BoxT_Click(i);
            render();
        });
    }
    side->addWidget(key);
    auto* special = new QGroupBox(QStringLiteral("Special Actions"), tablePage_);
    special->setObjectName(QStringLiteral("Frame3D1(3)"));
    auto* sl = new QVBoxLayout(special);
    List1_ = new QListWidget(special);
    List1_->setObjectName(QStringLiteral("List1"));
    List1_->setStyleSheet(QStringLiteral("background:#00ffff;color:black;"));
    sl->addWidget(List1_);
    side->addWidget(special, 1);
    SSCommand1_ = new QPushButton(QStringLiteral("Composition Dependent"), tablePage_);
    SSCommand1_->setObjectName(QStringLiteral("SSCommand1"));
    connect(SSCommand1_, &QPushButton::clicked, this, [this] {
        frmCompDep window(st_, form_->compDepKind, form_->edit, this);
        window.exec();
        form_->DoComp();
        render();
    });
    side->addWidget(SSCommand1_);
    tl->addLayout(side, 1, 2);
    outer->addWidget(tablePage_, 1);

    countsPage_ = new QWidget(this);
    countsPage_->setObjectName(QStringLiteral("Panel3D1"));
    buildCountsPage(countsPage_);
    outer->addWidget(countsPage_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* print = new QPushButton(QStringLiteral("Print"), this);
    print->setObjectName(QStringLiteral("cmdprint"));
    print->setVisible(!edit && !de);
    buttons->addWidget(print);
    connect(print, &QPushButton::clicked, this, [this] { cmdprint_Click(); });
    auto* exit = new QPushButton(QStringLiteral("E&xit"), this);
    exit->setObjectName(QStringLiteral("cmdexit"));
    buttons->addWidget(exit);
    outer->addLayout(buttons);
    connect(exit, &QPushButton::clicked, this, [this] { cmdexit_Click(); });
    connect(vtab2_, &QTabBar::currentChanged, this, [this](int tab) {
        if (rendering_)
            return;
        form_->CommitCellEdit();
        bluebox_->hide();
        form_->vtab2_Click(tab);
        st_.TabhnKind = static_cast<int16_t>(form_->kind);
        render();
    });

    if (parent)
        move(parent->pos() + FormOffsetPixels(st_));
    ApplyTheme(this, st_);
    if (st_.BetAttachFlag != 0 && Entries().AssistantSay)
        Entries().AssistantSay(56, this);
    // The activation: the opening tab, or the table asked for.
    if (!edit && st_.TabhnCount > 0 && st_.TabhnCount < vtab2_->count())
        form_->kind = play::KindOfTab(st_.TabhnCount);
    form_->ShowIndexTable();
    render();
}

frmtabhn::~frmtabhn() = default;

void frmtabhn::buildCountsPage(QWidget* page)
{
    StrategyRecord& s = st_.Strategy;
    play::FillStartCounts(s);
    auto* l = new QGridLayout(page);
    const std::array<TableModel, 4> models = play::CountGrids(s);
    std::array<QTableWidget*, 4> grids{};
    for (size_t n = 0; n < models.size(); ++n) {
        const TableModel& m = models[n];
        QTableWidget* g = SmallGrid(page, QStringLiteral("G%1").arg(10 + static_cast<int>(n)), m.rows(), m.cols());
        SetCell(g, 0, 0, m.text(0, 0));
        for (int r = 1; r < m.rows(); ++r)
            for (int c = 0; c < m.cols(); ++c)
                SetCell(g, r, c, m.text(r, c));
        grids[n] = g;
    }
    l->addWidget(grids[0], 0, 0, 1, 2);
    l->addWidget(grids[1], 1, 0);
    l->addWidget(grids[2], 1, 1);
    l->addWidget(grids[3], 2, 0, 1, 2);
    const int16_t rule = s.InsuranceRule();
    auto* ins = new QGroupBox(QStringLiteral("Insurance Rule"), page);
    ins->setObjectName(QStringLiteral("SSPanel2(6)"));
    auto* il = new QHBoxLayout(ins);
    static constexpr const char* kRules[4] = {"Never Insure", "Red Seven Rule", "Use Insurance Decks Table",
                                              "Use Insurance Hand Table"};
    const int chosen = play::InsuranceOption(rule);
    for (int i = 0; i < 4; ++i) {
        auto* o = new QRadioButton(QLatin1String(kRules[i]), ins);
        o->setObjectName(QStringLiteral("opti(%1)").arg(i));
        o->setChecked(i == chosen);
        il->addWidget(o);
    }
    l->addWidget(ins, 3, 0, 1, 2);
}

void frmtabhn::render()
{
    rendering_ = true;
    const play::IndexTableForm& f = *form_;
    const bool counts = f.kind == play::kTabCounts;
    tablePage_->setVisible(!counts);
    countsPage_->setVisible(counts);
    if (vtab2_->isVisible() || !f.edit)
        vtab2_->setCurrentIndex(play::TabOfKind(f.kind));
    title_->setText(Q(f.Title(st_.CurStratName)));
    palette_->setVisible(st_.Strategy.MultiParameter() != -1);
    SSCommand1_->setVisible(f.compDepKind != -1);
    const std::vector<std::string> labels = f.RowLabels();
    for (int r = 1; r < play::IndexTableForm::kGridRows; ++r) {
        G1_->setItem(r, 0, new QTableWidgetItem(Q(labels[static_cast<size_t>(r - 1)])));
        for (int c = 1; c <= f.columns; ++c) {
            const play::GridCell& g = f.grid[static_cast<size_t>(r)][static_cast<size_t>(c)];
            auto* item = new QTableWidgetItem(Q(g.text));
            item->setTextAlignment(Qt::AlignCenter);
            item->setBackground(ColourOf(g.back));
            item->setForeground(g.whiteText ? Qt::white : Qt::black);
            G1_->setItem(r, c, item);
        }
    }
    List1_->clear();
    for (const std::string& line : f.legend)
        List1_->addItem(Q(line));
    const std::array<std::string, 4> captions = f.BoxCaptions();
    const int boxes[4] = {4, 5, 6, 0};
    const play::CellColour colours[4] = {play::CellColour::Green, play::CellColour::Red, play::CellColour::Cyan,
                                         captions[3].empty() ? play::CellColour::Black : play::CellColour::Blue};
    for (int i = 0; i < 4; ++i) {
        QPushButton* b = BoxT_[static_cast<size_t>(boxes[i])];
        std::string caption = captions[static_cast<size_t>(i)];
        if (i == 3 && caption.empty() && f.edit && f.set > 3)
            caption = "No Change";
        b->setText(Q(caption));
        b->setVisible(i < 3 || !caption.empty());
        const bool dark = colours[i] == play::CellColour::Blue || colours[i] == play::CellColour::Black;
        b->setStyleSheet(QStringLiteral("background:%1;color:%2;")
                             .arg(ColourOf(colours[i]).name(), dark ? QStringLiteral("white") : QStringLiteral("black")));
    }
    if (f.boxOpen)
        openBox();
    else
        bluebox_->hide();
    rendering_ = false;
}

void frmtabhn::openBox()
{
    const play::IndexTableForm& f = *form_;
    const QRect cell = G1_->visualRect(G1_->model()->index(f.boxRow, f.boxCol));
    bluebox_->setGeometry(cell.adjusted(0, 0, -1, -1));
    const bool blue = f.current.colour == play::CellColour::Blue;
    bluebox_->setStyleSheet(QStringLiteral("background:%1;color:%2;")
                                .arg(ColourOf(f.current.colour).name(), blue ? QStringLiteral("white") : QStringLiteral("black")));
    if (bluebox_->text() != Q(f.boxText))
        bluebox_->setText(Q(f.boxText));
    bluebox_->show();
    bluebox_->setFocus();
}

void frmtabhn::popupMenu(const std::vector<std::string>& items)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("Pop"));
    static const std::vector<std::pair<std::string, int>> kIds = {
        {"Hit", 1}, {"Stand", 2}, {"Double Down", 3}, {"No Double Down", 4}, {"Split", 5}, {"No Split", 6},
        {"Play", 7}, {"Surrender", 8}, {"Hit < Value", 9}, {"DD >= Value", 10}, {"Split >= Value", 11},
        {"Split < Value", 12}, {"Surrender >= Value", 13}, {"Surrender < Value", 17}};
    for (const auto& [name, id] : kIds)
        if (std::find(items.begin(), items.end(), name) != items.end())
            menu.addAction(Q(name))->setData(id);
    menu.addSeparator();
    for (int g = 0; g < 5; ++g)
        menu.addAction(QLatin1String(kGroups[g]))->setData(1043 + g);
    QMenu* spec = menu.addMenu(QStringLiteral("Special Conditions"));
    spec->setObjectName(QStringLiteral("Spec"));
    for (int code : {1040, 1041})
        spec->addAction(Q(st_.SpecialCodeNames[static_cast<size_t>(code - 1001)]).trimmed())->setData(code);
    const QAction* chosen = menu.exec(QCursor::pos());
    if (!chosen)
        return;
    const int id = chosen->data().toInt();
    std::string name = chosen->text().toStdString();
    form_->BBar_Click(name, id);
    render();
}

bool frmtabhn::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == G1_->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        const QModelIndex at = G1_->indexAt(me->position().toPoint());
        if (at.isValid()) {
            form_->boxText = bluebox_->text().toStdString();
            form_->G1_MouseDown(at.row(), at.column(), me->button() == Qt::RightButton ? 2 : 1);
            render();
        }
        return true;
    }
    if (watched == bluebox_) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                form_->boxText = bluebox_->text().toStdString();
                form_->CommitCellEdit();
                render();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut && form_->boxOpen && !rendering_) {
            form_->boxText = bluebox_->text().toStdString();
            form_->CommitCellEdit();
            render();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmtabhn::cmdexit_Click()
{
    form_->boxText = bluebox_->text().toStdString();
    form_->CommitCellEdit();
    st_.TabhnKind = static_cast<int16_t>(form_->kind);
    accept();
}

void frmtabhn::cmdprint_Click()
{
    form_->boxText = bluebox_->text().toStdString();
    form_->CommitCellEdit();
    // The hourglass until the preview has drawn the report and waits for the user.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QTimer::singleShot(0, this, [] { QApplication::restoreOverrideCursor(); });
    play::TableWindowView view(*form_, st_.Strategy, st_.CurStratName);
    rep::ShowPrintPreview(this, rep::kStrategyReport, true, [&view](rep::ReportDocument& doc) {
        rep::PrintStrategyReport(doc, view, rep::CurrentReportContext());
    });
    // The report drew every table into the form and went back to the tab on view.
    render();
}

void frmtabhn::reject() { cmdexit_Click(); }

} // namespace kel
