#include "strategy/play/frmmodify.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/placement.h"
#include "state/entries.h"
#include "state/programstate.h"
#include "strategy/play/helptopics.h"
#include "strategy/play/frmtabhn.h"
#include "ui/messages.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace kel {

namespace {

// What a cell of each state shows.
constexpr const char* kStateText[5] = {"Edited", "Copied", "Open", "Copy", ""};

} // namespace

frmmodify::frmmodify(ProgramState& st, QWidget* parent, std::function<void(play::WorkingTables&, int, int)> editTable)
    : QDialog(parent), st_(st)
{
    setObjectName(QStringLiteral("frmmodify"));
    setWindowTitle(QStringLiteral("Modify Tables"));
    setModal(true);
    play::TableSetHooks hooks;
    hooks.message = [this](const std::string& text) { ShowMessage(text, this); };
    if (!editTable)
        editTable = [this](play::WorkingTables& tables, int kind, int set) {
            st_.TabhnEdit = -1;
            st_.TabhnKind = static_cast<int16_t>(kind);
            st_.CurStratName = st_.Strategy.StrategyName();
            st_.LoadedTables[1] = static_cast<int16_t>(form_->doubleExposure ? -1 : 0);
            frmtabhn window(st_, tables, set, this);
            window.exec();
            st_.TabhnEdit = 0;
        };
    // The table window can take a moment to build: "Loading" shows until it closes again.
    hooks.editTable = [this, show = std::move(editTable)](play::WorkingTables& tables, int kind, int set) {
        loading_->show();
        loading_->repaint();
        show(tables, kind, set);
        loading_->hide();
    };
    form_ = std::make_unique<play::TableSetForm>(st_.Strategy, st_.MultiParam, st_.DataFolder, st_.PlayStratNo[0],
                                                 std::move(hooks));

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(TitleBar(QStringLiteral("     Index Table Selection"), QStringLiteral("WebBar"), this));
    outer->addWidget(new QLabel(QStringLiteral("Select a table for modification"), this));
    auto* grid = new QGridLayout;
    static constexpr const char* kBands[7] = {"Stand Soft 17", "Stand Soft 17", "Hit Soft 17", "Hit Soft 17",
                                              "DD after Split", "DD after Split", "No Hole Card"};
    grid->addWidget(new QLabel(QStringLiteral("Full Tables"), this), 0, 1, 1, 4, Qt::AlignCenter);
    grid->addWidget(new QLabel(QStringLiteral("Modification Tables"), this), 0, 5, 1, 3, Qt::AlignCenter);
    grid->addWidget(new QLabel(QStringLiteral("Decks:"), this), 2, 0);
    for (int c = 0; c < play::kSetColumns; ++c) {
        grid->addWidget(new QLabel(QLatin1String(kBands[c]), this), 1, c + 1, Qt::AlignCenter);
        if (c < 6) {
            decks_[static_cast<size_t>(c)] = new QLabel(this);
            grid->addWidget(decks_[static_cast<size_t>(c)], 2, c + 1, Qt::AlignCenter);
        }
    }
    static constexpr const char* kRows[7] = {" Hard Hit/Stand", " Soft Hit/Stand", " Hard Double", " Soft Double",
                                             " Split", " Surrender", " Copy"};
    for (int r = 0; r < play::kSetRows; ++r) {
        grid->addWidget(new QLabel(QLatin1String(kRows[r]), this), r + 3, 0);
        for (int c = 0; c < play::kSetColumns; ++c) {
            auto* b = new QPushButton(this);
            b->setObjectName(QStringLiteral("cell(%1,%2)").arg(c).arg(r));
            grid->addWidget(b, r + 3, c + 1);
            cells_[static_cast<size_t>(c)][static_cast<size_t>(r)] = b;
            KeepOwnColours(b);
            connect(b, &QPushButton::clicked, this, [this, c, r] {
                form_->Grid_Click(c, r);
                render();
            });
        }
    }
    outer->addLayout(grid);
    notice_ = new QLabel(QLatin1String(play::kSingleStrategyNotice), this);
    notice_->setWordWrap(true);
    outer->addWidget(notice_);
    loading_ = new QLabel(QStringLiteral("Loading"), this);
    loading_->setObjectName(QStringLiteral("lblLoading"));
    loading_->setAlignment(Qt::AlignCenter);
    loading_->hide();
    outer->addWidget(loading_);

    auto* lower = new QHBoxLayout;
    auto* decks = new QGroupBox(this);
    auto* dl = new QVBoxLayout(decks);
    auto* o0 = new QRadioButton(QStringLiteral("Columns 1, 3  && 5 indicate single deck"), decks);
    auto* o1 = new QRadioButton(QStringLiteral("Columns 1, 3  && 5 indicate 1 or 2 decks"), decks);
    o0->setObjectName(QStringLiteral("optDecks(0)"));
    o1->setObjectName(QStringLiteral("optDecks(1)"));
    (form_->deckSplit == 0 ? o0 : o1)->setChecked(true);
    dl->addWidget(o0);
    dl->addWidget(o1);
    connect(o0, &QRadioButton::toggled, this, [this](bool on) {
        form_->optDecks_Click(on ? 0 : 1);
        render();
    });
    lower->addWidget(decks);
    auto* de = new QCheckBox(QStringLiteral("Double Exposure"), this);
    de->setObjectName(QStringLiteral("chkDE"));
    de->setChecked(form_->doubleExposure);
    connect(de, &QCheckBox::toggled, this, [this](bool on) { form_->chkDE_Click(on); });
    lower->addWidget(de);
    lower->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    lower->addWidget(cancel);
    auto* help = new QPushButton(QStringLiteral("?"), this);
    help->setObjectName(QStringLiteral("cmdhelp"));
    KeepOwnColours(help);
    connect(help, &QPushButton::clicked, this,
            [this] { ShowHelpPage(this, st_, play::StrategyHelpPage(play::kTableSetsTopic)); });
    lower->addWidget(help);
    outer->addLayout(lower);

    if (parent)
        move(parent->pos() + FormOffsetPixels(st_));
    ApplyTheme(this, st_);
    render();
    if (Entries().AssistantSay)
        Entries().AssistantSay(54, this);
}

frmmodify::~frmmodify() = default;

QPushButton* frmmodify::cell(int column, int row) const
{
    return cells_[static_cast<size_t>(column)][static_cast<size_t>(row)];
}

void frmmodify::render()
{
    for (int c = 0; c < play::kSetColumns; ++c)
        for (int r = 0; r < play::kSetRows; ++r) {
            const int state = form_->State(c, r);
            QPushButton* b = cell(c, r);
            const bool active = state >= 0 && state <= 3;
            b->setText(active ? QLatin1String(kStateText[state]) : QString());
            b->setEnabled(active);
            // The buttons of the index tables are red, as the assistant describes them.
            b->setStyleSheet(active && r < play::kSetRows - 1 ? QStringLiteral("QPushButton { background: #d00000; color: white; }") : QString());
        }
    for (int c = 0; c < 6; ++c)
        decks_[static_cast<size_t>(c)]->setText(QString::fromStdString(play::DeckHeading(c, form_->deckSplit)));
    notice_->setVisible(form_->SingleStrategy());
    // The notice and the marks change the window's size once its layout has run: it stays inside the screen.
    if (isVisible())
        QTimer::singleShot(0, this, [this] { KeepInsideScreen(this); });
}

} // namespace kel
