/*
 * Shows the counting-by-inference settings in a modal dialog, either for editing or for display
 * only. An InferenceForm holds the method and the two value tables, and the widgets are a picture
 * of it that render() draws afresh. Method clicks and cell edits go to the form first and are then
 * rendered, so the grids show what the form kept. Save passes the form's content to the program
 * state. While rendering_ is set, item changes made by render() itself are not treated as edits.
 */
#include "strategy/play/frmcinf.h"

#include <algorithm>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "state/programstate.h"
#include "strategy/play/helptopics.h"
#include "ui/messages.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace kel {

namespace {

const QColor kGreen(0, 255, 0), kRed(255, 0, 0), kGrey(192, 192, 192), kYellow(255, 255, 0);
// Index 0 is the ace, so card u is at u - 1. The same names label the upcard rows of both grids
// and the drawn-card columns of GB.
constexpr const char* kCards[10] = {"Ace", "2", "3", "4", "5", "6", "7", "8", "9", "10"};

// Twelve rows: a title, the column headings and ten upcards. Column 0 is for row labels, so the
// title spans the others, seven of them in an eight-column grid.
QTableWidget* Grid(QWidget* parent, const QString& name, int cols)
{
    auto* g = new QTableWidget(12, cols, parent);
    g->setObjectName(name);
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->setSpan(0, 1, 1, cols - 1);
    // A click on a value cell opens it for editing at once.
    QObject::connect(g, &QTableWidget::cellClicked, g, [g](int row, int col) {
        // editItem() works regardless of the grid's edit triggers, so the editable flag is what
        // protects headings and, in display-only mode, the values. A cell without an item is
        // skipped.
        if (QTableWidgetItem* item = g->item(row, col); item && (item->flags() & Qt::ItemIsEditable))
            g->editItem(item);
    });
    return g;
}

// The grid shows every row and every visible column at once, without scroll bars: the value
// columns share one width, the rows one compact height.
void FitGrid(QTableWidget* g, int columnWidth)
{
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without this the header's own minimum size could make the rows taller than asked, and the
    // last ones would no longer fit the fixed height.
    g->verticalHeader()->setMinimumSectionSize(1);
    const int rowHeight = g->fontMetrics().height() + 3;
    int width = 0;
    for (int c = 0; c < g->columnCount(); ++c) {
        if (g->isColumnHidden(c))
            continue;
        g->setColumnWidth(c, columnWidth);
        width += columnWidth;
    }
    for (int r = 0; r < g->rowCount(); ++r)
        g->setRowHeight(r, rowHeight);
    // The frame takes space on both sides; leaving it out would cut into the last row and column.
    const int frame = 2 * g->frameWidth();
    g->setFixedSize(width + frame, rowHeight * g->rowCount() + frame);
}

QTableWidgetItem* Fixed(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    item->setTextAlignment(Qt::AlignCenter);
    // Headings keep their own white whatever colour the grid's background takes.
    item->setBackground(QColor(Qt::white));
    return item;
}

// The grid's background (where no cell is): green while the method uses the grid, grey when it
// uses none of its cells.
void PaintBackground(QTableWidget* g, bool used)
{
    // Works on a copy of the palette, so the grid's other colours are kept.
    QPalette p = g->palette();
    p.setColor(QPalette::Base, used ? kGreen : kGrey);
    g->setPalette(p);
}

// Use comes before sign: an unused cell is grey with black text whatever its value. A used cell
// with -3 is red with yellow text, and one with 0 counts as non-negative, so it is green with
// black text.
void Paint(QTableWidgetItem* item, int value, bool used)
{
    item->setTextAlignment(Qt::AlignCenter);
    item->setBackground(!used ? kGrey : value >= 0 ? kGreen : kRed);
    item->setForeground(used && value < 0 ? kYellow : QColor(Qt::black));
}

} // namespace

frmCInf::frmCInf(ProgramState& st, QWidget* parent) : QDialog(parent), st_(st)
{
    // The form has to exist before build(), which measures its values and renders it.
    form_ = std::make_unique<play::InferenceForm>(st_.Inference);
    build();
}

// Shows a given record instead of the one in the program state. displayOnly_ must be set before
// build(), where the controls are locked.
frmCInf::frmCInf(ProgramState& st, const InferenceRecord& shown, QWidget* parent)
    : QDialog(parent), st_(st), displayOnly_(true)
{
    form_ = std::make_unique<play::InferenceForm>(shown);
    build();
}

void frmCInf::build()
{
    setObjectName(QStringLiteral("frmCInf"));
    setWindowTitle(QStringLiteral("Counting by Inference"));
    setModal(true);
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    auto* outer = new QVBoxLayout(this);
    auto* text = new QLabel(QStringLiteral("Counting by Inference is only valid for Face-Down, Hand-Held games. Click ? for Help."), this);
    text->setObjectName(QStringLiteral("text1(0)"));
    outer->addWidget(text);
    auto* methods = new QGroupBox(QStringLiteral("Inferential Method"), this);
    auto* ml = new QHBoxLayout(methods);
    const char* names[3] = {"Method A", "Method B", "Method AB"};
    for (int m = 0; m < 3; ++m) {
        OptM_[static_cast<size_t>(m)] = new QRadioButton(QLatin1String(names[m]), methods);
        OptM_[static_cast<size_t>(m)]->setObjectName(QStringLiteral("OptM(%1)").arg(m));
        ml->addWidget(OptM_[static_cast<size_t>(m)]);
        // A click, also on the method already chosen, recolours the grids.
        connect(OptM_[static_cast<size_t>(m)], &QRadioButton::clicked, this, [this, m] {
            if (!rendering_) {
                form_->OptM_Click(m);
                render();
            }
        });
    }
    outer->addWidget(methods);
    outer->addWidget(TitleBar(QStringLiteral("     Method A: Cards in Hand"), QStringLiteral("WebBar(0)"), this));
    // One label column and seven value columns, so column c holds entry c - 1 of a row of the
    // form's table a.
    GA_ = Grid(this, QStringLiteral("GA"), 8);
    GA_->setItem(0, 1, Fixed(QStringLiteral("Cards in Unbusted Hand")));
    const char* headsA[8] = {"Upcard", "Pat Hand", "Three", "Three", "Four", "Four", "More", "More"};
    for (int c = 0; c < 8; ++c)
        GA_->setItem(1, c, Fixed(QLatin1String(headsA[c])));
    // The second column of each pair holds values that are kept but never shown.
    for (int c : {3, 5, 7})
        GA_->setColumnHidden(c, true);
    outer->addWidget(GA_);
    outer->addWidget(TitleBar(QStringLiteral("     Method B: Three Card Hands"), QStringLiteral("WebBar(1)"), this));
    GB_ = Grid(this, QStringLiteral("GB"), 11);
    GB_->setItem(0, 1, Fixed(QStringLiteral("Drawn Card")));
    for (int d = 0; d < 10; ++d)
        GB_->setItem(1, d + 1, Fixed(QLatin1String(kCards[d])));
    outer->addWidget(GB_);
    // Upcard u sits in row u + 1, below the title and heading rows: the ace in row 2 and the ten
    // in row 11. render() and cellChanged() rely on the same offset.
    for (int u = 1; u <= 10; ++u) {
        GA_->setItem(u + 1, 0, Fixed(QLatin1String(kCards[u - 1])));
        GB_->setItem(u + 1, 0, Fixed(QLatin1String(kCards[u - 1])));
    }
    GA_->setItem(0, 0, Fixed(QString()));
    GB_->setItem(0, 0, Fixed(QString()));
    GB_->setItem(1, 0, Fixed(QString()));
    const int cell = fontMetrics().horizontalAdvance(QStringLiteral("Pat Hand")) + 24;
    FitGrid(GA_, cell);
    // Wide enough for the widest value loaded: a file may hold values past the -50 to 50 typed here.
    int widestB = fontMetrics().horizontalAdvance(QStringLiteral("-50"));
    for (const auto& row : form_->b)
        for (int v : row)
            widestB = std::max(widestB, fontMetrics().horizontalAdvance(QString::number(v)));
    // The width is settled once, from the values as loaded; render() doesn't measure again.
    FitGrid(GB_, widestB + 24);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* save = new QPushButton(QStringLiteral("Save"), this);
    save->setObjectName(QStringLiteral("cmdSave(1)"));
    auto* help = new QPushButton(QStringLiteral("?"), this);
    help->setObjectName(QStringLiteral("cmdhelp"));
    KeepOwnColours(help);
    buttons->addWidget(save);
    buttons->addWidget(help);
    outer->addLayout(buttons);
    // Locking takes more than one step: the edit triggers go here, but a click calls editItem()
    // directly, so render() also removes the editable flag from the value items.
    if (displayOnly_) {
        save->hide();
        for (QRadioButton* m : OptM_)
            m->setEnabled(false);
        for (QTableWidget* g : {GA_, GB_})
            g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    connect(save, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(help, &QPushButton::clicked, this,
            [this] { ShowHelpPage(this, st_, play::StrategyHelpPage(play::kInferenceTopic)); });
    // Connected after the headings are in place. Both grids share one handler, and the flag tells
    // it which table was edited.
    connect(GA_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) { cellChanged(item, true); });
    connect(GB_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) { cellChanged(item, false); });
    ApplyTheme(this, st_);
    // Comes last, so the grid backgrounds it sets are applied after the theme.
    render();
}

frmCInf::~frmCInf() = default;

// Builds new items for the value cells, and setItem() deletes the ones they replace. Pointers to
// value items are therefore invalid after this call.
void frmCInf::render()
{
    rendering_ = true;
    const play::InferenceForm& f = *form_;
    // The method is used as an index, so it must be 0, 1 or 2.
    OptM_[static_cast<size_t>(f.method)]->setChecked(true);
    for (int u = 1; u <= 10; ++u) {
        for (int k = 0; k < 7; ++k) {
            // Table rows are addressed by upcard from 1, columns from 0. Upcard 10 with k = 6 goes
            // to row 11, column 7, the last cell of GA.
            const int v = f.a[static_cast<size_t>(u)][static_cast<size_t>(k)];
            auto* item = new QTableWidgetItem(QString::number(v));
            Paint(item, v, f.UsedA(k));
            // Needed as well as the disabled edit triggers, because new items are editable by
            // default and a click opens editable ones.
            if (displayOnly_)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            GA_->setItem(u + 1, k + 1, item);
        }
        for (int d = 0; d < 10; ++d) {
            const int v = f.b[static_cast<size_t>(u)][static_cast<size_t>(d)];
            auto* item = new QTableWidgetItem(QString::number(v));
            Paint(item, v, f.UsedB());
            if (displayOnly_)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            GB_->setItem(u + 1, d + 1, item);
        }
    }
    // GA stays green under Method A even if some of its columns are unused; those are greyed cell
    // by cell in Paint().
    PaintBackground(GA_, f.method != play::kMethodB);
    PaintBackground(GB_, f.UsedB());
    // The "Three" headings: grey where the method does not use the column; a method click turns
    // them green first.
    const bool three = f.UsedA(1);
    // An unused column comes first, then a click on a method, and black is left for a dialog just
    // opened. The loop below tests for null because the cells covered by the title's span have no
    // items.
    const QColor heading = !three ? kGrey : f.methodClicked ? kGreen : QColor(Qt::black);
    for (int r = 0; r < 2; ++r)
        for (int c : {2, 3})
            if (QTableWidgetItem* h = GA_->item(r, c))
                h->setForeground(heading);
    // Colouring the headings also emits itemChanged, so the flag is held until that is done.
    rendering_ = false;
}

// Turns the cell position back into table indexes: row 3, column 5 of GB is upcard 2 with drawn
// card 5, passed as u = 2 and index 4. Title, heading and label cells are ignored.
void frmCInf::cellChanged(QTableWidgetItem* item, bool methodA)
{
    if (rendering_ || item->row() < 2 || item->column() < 1)
        return;
    const int u = item->row() - 1;
    // The text is copied now because render() below replaces the item; the pointer must not be
    // used after that.
    const std::string text = item->text().toStdString();
    const std::string refusal =
        methodA ? form_->EditA(u, item->column() - 1, text) : form_->EditB(u, item->column() - 1, text);
    // The grids show what is kept before any message: a refused edit its old value, not the text
    // the message refuses.
    render();
    // An empty string from the form means the edit was accepted.
    if (!refusal.empty())
        ShowMessage(refusal, this);
}

void frmCInf::cmdSave_Click()
{
    // A record that is only displayed must not replace the one in the program state, so this holds
    // even though the Save button is hidden in that mode.
    if (displayOnly_)
        return;
    form_->cmdSave_Click(st_.Inference);
    accept();
}

} // namespace kel
