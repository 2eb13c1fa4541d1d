/*
 * Shows the shuffle defaults in a modal dialog and stores them as it closes. The constructor
 * builds the widgets, then Form_Load fills them from a ShuffleDefaults read out of the settings
 * and configuration records. Closing leads to done, which asks Form_Unload: it gathers the
 * controls into a fresh ShuffleDefaults, stores them, checks the riffle grid and, if that passes,
 * stores the grid and saves the settings. A refused grid makes done return early, so the window
 * stays open.
 */
#include "shuffle/frmstd.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "shuffle/defaults.h"
#include "state/programstate.h"
#include "ui/messages.h"
#include "ui/rangespinbox.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace kel {

namespace {

constexpr const char* kHint =
    "Whenever you add a shuffle step via the Video Editor, parameters are set according to the defaults below set "
    "at that time. You can overide these settings, step by step, on the Fine Tuning screen.";

// Builds the object name of a numbered control, for example "optCards(2)" from "optCards" and 2.
QString Indexed(const char* name, int i) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i); }

// The index goes into the object name only; the caller has to put the spinner into the slot of
// optCards_ with the same number.
QSpinBox* Spinner(int index, int lo, int hi, QWidget* parent)
{
    auto* spin = new BoxSpinBox(parent);
    spin->setObjectName(Indexed("optCards", index));
    spin->setRange(lo, hi);
    spin->setMinimumWidth(64);
    return spin;
}

QLabel* Caption(const char* text, int index, QWidget* parent)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(Indexed("SSPanel2", index));
    return label;
}

// A frame with the two options "By Percentage of Pile" and "By Number of Cards".
QGroupBox* ModeFrame(const char* title, int frameIndex, const char* optionName, QRadioButton* (&options)[2], QWidget* parent)
{
    auto* box = new QGroupBox(QString::fromUtf8(title), parent);
    box->setObjectName(Indexed("SSPanel1", frameIndex));
    auto* v = new QVBoxLayout(box);
    const char* captions[2] = {"By Percentage of Pile", "By Number of Cards"};
    for (int i = 0; i < 2; ++i) {
        // The array comes in by reference, so this fills the caller's member pointers. Option 0 is
        // the percentage and option 1 the number of cards, the same values grabMode and plugMode
        // use. Both buttons have the frame as parent, so they exclude each other but not the pair
        // in the other frame.
        options[i] = new QRadioButton(QString::fromUtf8(captions[i]), box);
        options[i]->setObjectName(Indexed(optionName, i));
        v->addWidget(options[i]);
    }
    return box;
}

QTableWidgetItem* Heading(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    // Enabled alone, without the selectable and editable flags, keeps the user from typing into a
    // heading.
    item->setFlags(Qt::ItemIsEnabled);
    item->setTextAlignment(Qt::AlignCenter);
    item->setBackground(QColor(224, 224, 224));
    return item;
}

} // namespace

frmstd::frmstd(ProgramState& st, QWidget* parent) : QDialog(parent), st_(st)
{
    setObjectName(QStringLiteral("frmstd"));
    setWindowTitle(QStringLiteral("Shuffle Defaults"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto* outer = new QVBoxLayout(this);
    auto* hint = new QLabel(QString::fromUtf8(kHint), this);
    hint->setObjectName(QStringLiteral("text1"));
    hint->setWordWrap(true);
    hint->setFrameShape(QFrame::Panel);
    hint->setFrameShadow(QFrame::Sunken);
    hint->setMargin(6);
    outer->addWidget(hint);

    auto* grid = new QGridLayout;
    outer->addLayout(grid);
    // Numbers the title bars in the order the sections are made, from WebBar(0) for the grab
    // section to WebBar(5) for the pickup order. A section inserted between them renames those
    // after it.
    int bar = 0;
    // One section: its title bar above a panel; sections fill two columns.
    auto section = [&](const char* title, int row, int col) {
        auto* panel = new QWidget(this);
        auto* v = new QVBoxLayout(panel);
        v->setContentsMargins(0, 0, 0, 0);
        v->addWidget(TitleBar(QString::fromUtf8(title), Indexed("WebBar", bar++), panel, 1.2, 6));
        auto* body = new QVBoxLayout;
        body->setContentsMargins(8, 0, 8, 4);
        v->addLayout(body);
        // Keeps a short section at the top of its grid cell when its neighbour in the same row is
        // taller.
        v->addStretch();
        grid->addWidget(panel, row, col);
        return body;
    };
    auto spinRow = [](QVBoxLayout* body, QLabel* label, QSpinBox* spin) {
        auto* h = new QHBoxLayout;
        h->addWidget(label);
        h->addStretch();
        h->addWidget(spin);
        body->addLayout(h);
    };

    QVBoxLayout* grab = section("     Grab Defaults", 0, 0);
    grab->addWidget(ModeFrame("Grab From Pile Quantities", 2, "optq", optq_, this));
    // The numbers are not consecutive: slots 3 and 4 of optCards_ stay null, so a loop over the
    // array would have to skip them.
    optCards_[2] = Spinner(2, 0, ShuffleDefaults::kPlusMinusMax, this);
    spinRow(grab, Caption("Plus or Minus", 0, this), optCards_[2]);

    QVBoxLayout* plug = section("     Plug Defaults", 0, 1);
    plug->addWidget(ModeFrame("Plug Position", 0, "optpq", optpq_, this));
    optCards_[5] = Spinner(5, 0, ShuffleDefaults::kPlusMinusMax, this);
    spinRow(plug, Caption("Plus or Minus", 1, this), optCards_[5]);

    QVBoxLayout* strip = section("     Strip Defaults", 1, 0);
    optCards_[0] = Spinner(0, ShuffleDefaults::kStripCardsMin, ShuffleDefaults::kStripCardsMax, this);
    optCards_[1] = Spinner(1, ShuffleDefaults::kStripCardsMin, ShuffleDefaults::kStripCardsMax, this);
    optCards_[6] = Spinner(6, 0, ShuffleDefaults::kStripPlusMinusMax, this);
    spinRow(strip, Caption(" Cards per top strip", 4, this), optCards_[0]);
    spinRow(strip, Caption(" Cards per bottom strip", 5, this), optCards_[1]);
    spinRow(strip, Caption("Plus or Minus", 6, this), optCards_[6]);

    QVBoxLayout* riffle = section("     Riffle Defaults", 1, 1);
    // Column 0 holds the row names and columns 1 to 4 the drops of one to four cards. Row 0 is the
    // title spanning those four columns, row 1 the numbers, and rows 2 and 3 are the two rows the
    // user edits.
    GRF_ = new QTableWidget(4, 5, this);
    GRF_->setObjectName(QStringLiteral("GRF"));
    GRF_->horizontalHeader()->hide();
    GRF_->verticalHeader()->hide();
    GRF_->setSpan(0, 1, 1, 4);
    GRF_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    GRF_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    GRF_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GRF_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both scroll bars are off, so the height has to take in the four rows, with 4 pixels to
    // spare.
    GRF_->setFixedHeight(4 * GRF_->verticalHeader()->defaultSectionSize() + 4);
    riffle->addWidget(GRF_);
    OptMatch_ = new QCheckBox(QStringLiteral("Match uneven grabs"), this);
    OptMatch_->setObjectName(QStringLiteral("OptMatch"));
    riffle->addWidget(OptMatch_);

    QVBoxLayout* general = section("     General", 2, 0);
    OptNeat_ = new QCheckBox(QStringLiteral("Keep piles in neat columns"), this);
    OptNeat_->setObjectName(QStringLiteral("OptNeat"));
    general->addWidget(OptNeat_);

    QVBoxLayout* pickup = section("     Pickup Order", 2, 1);
    OptPick1_ = new QCheckBox(QStringLiteral("Cards in Seat 1 discarded last"), this);
    OptPick1_->setObjectName(QStringLiteral("OptPick1"));
    OptPick2_ = new QCheckBox(QStringLiteral("Dealer's cards in order dealt"), this);
    OptPick2_->setObjectName(QStringLiteral("OptPick2"));
    pickup->addWidget(OptPick1_);
    pickup->addWidget(OptPick2_);

    auto* buttons = new QHBoxLayout;
    cmdball_ = new QPushButton(QStringLiteral("Balloons"), this);
    cmdball_->setObjectName(QStringLiteral("cmdball"));
    cmdball_->setToolTip(QStringLiteral("Switch balloon help on or off"));
    auto* cmdhelp = new QPushButton(QStringLiteral("?"), this);
    cmdhelp->setObjectName(QStringLiteral("cmdhelp"));
    cmdhelp->setFixedWidth(32);
    auto* cmdExit = new QPushButton(QStringLiteral("E&xit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    KeepOwnColours(cmdball_);
    KeepOwnColours(cmdhelp);
    buttons->addWidget(cmdball_);
    buttons->addWidget(cmdhelp);
    buttons->addStretch();
    buttons->addWidget(cmdExit);
    outer->addLayout(buttons);

    // QDialog turns close() into reject() and that into done(), where Form_Unload decides whether
    // the window may go. The title bar's close button and Esc end up there too.
    connect(cmdExit, &QPushButton::clicked, this, [this] { close(); });
    connect(cmdball_, &QPushButton::clicked, this, &frmstd::cmdball_Click);
    connect(cmdhelp, &QPushButton::clicked, this, &frmstd::cmdhelp_Click);

    // Has to come after the widgets are built, since it uses their pointers without testing them.
    Form_Load();
    // The wrapped hint makes the layout's height depend on the width, and its own minimum then
    // falls short of what the sections need: the window keeps the height that shows all of them,
    // so the riffle grid is never squeezed under "Match uneven grabs".
    setMinimumHeight(sizeHint().height());
}

void frmstd::Form_Load()
{
    ApplyTheme(this, st_);
    const ShuffleDefaults d = ShuffleDefaults::Read(st_.UserSettings, st_.SimParam);
    // A stored mode other than 1 is taken as 0. Checking one button of a frame unchecks the other.
    optq_[d.grabMode == 1 ? 1 : 0]->setChecked(true);
    optpq_[d.plugMode == 1 ? 1 : 0]->setChecked(true);
    // A spin box pulls a value into its range. A stored topStripCards of 0 therefore shows as 1,
    // and closing the window hands 1 to StoreControls even if the user touched nothing.
    optCards_[2]->setValue(d.grabPlusMinus);
    optCards_[5]->setValue(d.plugPlusMinus);
    optCards_[0]->setValue(d.topStripCards);
    optCards_[1]->setValue(d.bottomStripCards);
    optCards_[6]->setValue(d.stripPlusMinus);
    OptNeat_->setChecked(d.neatPiles);
    OptMatch_->setChecked(d.matchUnevenGrabs);
    OptPick1_->setChecked(d.seat1DiscardedLast);
    OptPick2_->setChecked(d.dealerInOrder);

    // The table owns the items given to it and deletes the one a new item replaces, so Form_Load
    // may run again without leaking.
    GRF_->setItem(0, 0, Heading(QString()));
    GRF_->setItem(0, 1, Heading(QStringLiteral("Cards Dropped")));
    GRF_->setItem(1, 0, Heading(QString()));
    GRF_->setItem(2, 0, Heading(QStringLiteral("Percent")));
    GRF_->setItem(3, 0, Heading(QStringLiteral("End")));
    // Column c belongs to index c - 1 of the arrays: column 1, drops of one card, shows riffle[0].
    for (int c = 1; c <= 4; ++c) {
        GRF_->setItem(1, c, Heading(QString::number(c)));
        GRF_->setItem(2, c, new QTableWidgetItem(QString::number(d.riffle[c - 1])));
        GRF_->setItem(3, c, new QTableWidgetItem(QString::number(d.riffleEnd[c - 1])));
        for (int r = 2; r <= 3; ++r)
            GRF_->item(r, c)->setTextAlignment(Qt::AlignCenter);
    }
}

// Works in two stages. The controls cannot hold an invalid value, so they go into the records at
// once; the grid follows only when its check passes. After a refusal the records thus already hold
// the new controls beside the old percentages, and the next attempt to close gathers everything
// again.
bool frmstd::Form_Unload()
{
    ShuffleDefaults d;
    d.grabMode = optq_[1]->isChecked() ? 1 : 0;
    d.plugMode = optpq_[1]->isChecked() ? 1 : 0;
    d.grabPlusMinus = static_cast<int16_t>(optCards_[2]->value());
    d.plugPlusMinus = static_cast<int16_t>(optCards_[5]->value());
    d.topStripCards = static_cast<int16_t>(optCards_[0]->value());
    d.bottomStripCards = static_cast<int16_t>(optCards_[1]->value());
    d.stripPlusMinus = static_cast<int16_t>(optCards_[6]->value());
    d.neatPiles = OptNeat_->isChecked();
    d.matchUnevenGrabs = OptMatch_->isChecked();
    d.seat1DiscardedLast = OptPick1_->isChecked();
    d.dealerInOrder = OptPick2_->isChecked();
    d.StoreControls(st_.UserSettings, st_.SimParam);

    // Leaving the current cell commits one being edited, so it counts with the text typed so far.
    GRF_->setCurrentItem(nullptr);
    // Filled after the current cell has been left, otherwise text still in an open editor would be
    // missed. A cell without an item counts as empty text.
    std::array<std::string, 4> percent, end;
    for (int c = 1; c <= 4; ++c) {
        percent[c - 1] = GRF_->item(2, c) ? GRF_->item(2, c)->text().toStdString() : std::string();
        end[c - 1] = GRF_->item(3, c) ? GRF_->item(3, c)->text().toStdString() : std::string();
    }
    // The check also fills d.riffle and d.riffleEnd, which StoreRiffle needs below. A "Percent"
    // row of 80, 17, 3, 0 adds to 100 and passes; 80, 17, 3, 5 adds to 105 and is refused.
    if (Status s = ParseRiffleRows(percent, end, d); !s) {
        ShowMessage(s.message(), this);
        return false;
    }
    d.StoreRiffle(st_.UserSettings);
    // A failed save is reported but does not hold the window open: the records in memory already
    // have the new values.
    if (Status s = st_.SaveSettings(); !s)
        ShowMessage(s.message(), this);
    return true;
}

void frmstd::done(int r)
{
    // Without the call to QDialog::done the dialog stays visible and exec() does not return, so
    // the user can correct the grid.
    if (!Form_Unload())
        return;
    QDialog::done(r);
}

bool frmstd::event(QEvent* e)
{
    const bool handled = QDialog::event(e);
    // Recolouring on each activation lets the button follow a change of the balloon setting made
    // while another window was in front.
    if (e->type() == QEvent::WindowActivate)
        Form_Activate();
    return handled;
}

void frmstd::Form_Activate()
{
    ColourBalloonButton();
}

void frmstd::ColourBalloonButton()
{
    // The qualified name is needed: unqualified, it would find this member, which takes no
    // arguments, and the call would not compile.
    kel::ColourBalloonButton(cmdball_, st_);
}

void frmstd::cmdball_Click()
{
    if (Status s = ToggleBalloonHelp(st_); !s)
        ShowMessage(s.message(), this);
    // Done after a failure as well, so the colour follows the setting as it now stands.
    ColourBalloonButton();
}

void frmstd::cmdhelp_Click()
{
    ShowHelpPage(this, st_, "shuffle.html");
}

} // namespace kel
