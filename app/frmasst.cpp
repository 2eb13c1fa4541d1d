/*
 * Edits five option flags directly in the shared settings record, with no cancel: a click stores
 * all five, applies them to the running program and saves the record. The constructor fills the
 * boxes from that record, and closing the window saves it once more. The reset clears what the
 * assistant has already explained, then saves and ends the program through the caller's hooks. The
 * state is held by reference and must outlive the window.
 */
#include "app/frmasst.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/datafolder.h"
#include "state/programstate.h"
#include "ui/colors.h"
#include "ui/messages.h"
#include "ui/simwindows.h"
#include "ui/theme.h"

namespace kel {

namespace {

// The position here is also the index into optA_ and the number in the object name, so reordering
// means changing the loads and stores below too.
constexpr const char* kCaptions[5] = {"Suppress Sound Effects", "Battleship Gray colors", "HTML Style Help",
                                      "Remove page to page transitions", "Suppress Help Balloons"};

// The low byte is red and the third byte blue: 0xC08040 becomes "#4080c0". Padding to two digits
// keeps small values valid.
QString Colour(uint32_t c)
{
    return QStringLiteral("#%1%2%3")
        .arg(c & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((c >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((c >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

} // namespace

frmAsst::frmAsst(ProgramState& st, Hooks hooks, QWidget* parent) : QDialog(parent), st_(st), hooks_(std::move(hooks))
{
    setObjectName(QStringLiteral("frmAsst"));
    setWindowTitle(QStringLiteral("Preferences"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    // Until this is cleared at the end, optA_Click returns at once and cannot store half-filled
    // boxes.
    loading_ = true;

    auto* v = new QVBoxLayout(this);
    auto* head = new QLabel(QStringLiteral("The below options affect the global look and feel."), this);
    head->setObjectName(QStringLiteral("Panel3D2(0)"));
    v->addWidget(head);
    for (int i = 0; i < 5; ++i) {
        auto* box = new QCheckBox(QString::fromUtf8(kCaptions[i]), this);
        box->setObjectName(QStringLiteral("optA(%1)").arg(i));
        optA_[static_cast<size_t>(i)] = box;
        v->addWidget(box);
        // The clicked signal, unlike toggled, is not raised by the setChecked calls below.
        connect(box, &QCheckBox::clicked, this, [this] { optA_Click(); });
    }
    auto* explain = new QLabel(QStringLiteral("The Sim Assistant speaks only the first time a screen is entered unless you "
                                              "call it back. If you hit the RESET button below, it will forget that it "
                                              "has spoken before and re-explain each screen."),
                               this);
    explain->setObjectName(QStringLiteral("Panel3D2(1)"));
    explain->setWordWrap(true);
    v->addWidget(explain);
    auto* row = new QHBoxLayout;
    auto* reset = new QPushButton(QStringLiteral("Reset Assistant"), this);
    reset->setObjectName(QStringLiteral("cmdReset"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("cmdSave(1)"));
    row->addWidget(reset);
    row->addStretch();
    row->addWidget(close);
    v->addLayout(row);
    connect(reset, &QPushButton::clicked, this, &frmAsst::cmdReset_Click);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    ApplyTheme(this, st_);
    optA(4)->setVisible(st_.VantorMode != 0);
    // A hidden box is still loaded and stored with the others, so its flag survives a click on
    // another box.
    optA(2)->setVisible(false);
    for (QCheckBox* b : optA_)
        b->setStyleSheet(QStringLiteral("background:%1").arg(Colour(st_.ColorBack)));
    const UserSettingsRecord& us = st_.UserSettings;
    optA(0)->setChecked(us.SoundOff() != 0);
    optA(1)->setChecked(us.GreyColours() != 0);
    optA(2)->setChecked(us.HtmlHelp() != 0);
    optA(3)->setChecked(us.NoTransitions() != 0);
    optA(4)->setChecked(us.GetFlag(165) != 0);
    // Centred over the window that opened it, at the size its layout gives it.
    ensurePolished();
    // Centring uses the final size, so this has to come first.
    adjustSize();
    CenterOnOwner(this, parentWidget());
    loading_ = false;
}

void frmAsst::optA_Click()
{
    if (loading_)
        return;
    UserSettingsRecord& us = st_.UserSettings;
    // A ticked box is stored as -1 and a clear one as 0; loading accepts any nonzero value as
    // ticked.
    auto value = [this](int i) { return static_cast<int16_t>(optA(i)->isChecked() ? -1 : 0); };
    us.setSoundOff(value(0));
    us.setGreyColours(value(1));
    us.setHtmlHelp(value(2));
    us.setNoTransitions(value(3));
    us.SetFlag(165, value(4));
    // The grey flag must be stored by now, because the scheme is chosen from the state alone; the
    // repainting below then uses the new colours.
    SetColorScheme(st_);
    st_.TransitionTime = TransitionTimeFor(us.NoTransitions());
    ApplyTheme(this, st_);
    for (QCheckBox* b : optA_)
        b->setStyleSheet(QStringLiteral("background:%1").arg(Colour(st_.ColorBack)));
    // After a failed save the new options stay in force in memory.
    if (Status s = st_.SaveSettings(); !s)
        ShowMessage(s.message(), this);
    st_.HelpFilePath = (st_.AppFolder / (us.HtmlHelp() != 0 ? "Kelvane.chm" : st_.HelpFileName)).string();
}

void frmAsst::cmdReset_Click()
{
    UserSettingsRecord& us = st_.UserSettings;
    for (size_t i = 0; i < 61; ++i) // the 61 welcome entries
        us.setAssistantSeen(i, 0);
    // The start window gives its welcome only when both this mark and the saved one are 0, so both
    // are cleared.
    st_.TipShown.fill(0);
    // Everything is saved before the program ends: a settings record that cannot be written
    // would bring the welcome back as little as it keeps the user's data, so the program stays.
    if (Status s = st_.SaveSettings(); !s) {
        ShowMessage(s.message(), this);
        return;
    }
    // Either hook may be empty, and its step is then skipped.
    if (hooks_.saveConfig)
        hooks_.saveConfig();
    ShowMessage("The application will now close so that you can enter fresh. All data will be saved.", this);
    if (hooks_.endProgram)
        hooks_.endProgram();
}

// Close, Escape and the title bar's button all end here, so each saves the record. A failed save
// is reported but does not keep the window open.
void frmAsst::done(int r)
{
    if (Status s = st_.SaveSettings(); !s)
        ShowMessage(s.message(), this);
    QDialog::done(r);
}

} // namespace kel
