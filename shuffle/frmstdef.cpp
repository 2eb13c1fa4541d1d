/*
 * Runs the window of the animated shuffle editor: it paints the card stacks, passes mouse, button,
 * list and menu input to a VideoEditor, and shows what that editor plays back. The editor answers
 * through the hooks set in the constructor and through the replay view methods such as Redraw,
 * MoveStack and Pause. Animation waits by running events, so input can arrive in the middle of a
 * replay; the buttons, the list and the menu therefore test ReplayBusy, and a close is put off
 * until the replay has stopped. SyncList copies the editor's list, selection and table back into
 * the widgets.
 */
#include "shuffle/frmstdef.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include "base/datafolder.h"
#include "base/vbnum.h"
#include "platform/sound.h"
#include "shuffle/frmplug.h"
#include "shuffle/library.h"
#include "shuffle/frmstrip.h"
#include "state/programstate.h"
#include "inputs/shuffle/steps.h"
#include "ui/messages.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace kel {

namespace {

constexpr int kTableWidth = 760;
constexpr int kTableHeight = 508;
constexpr int kPanelHeight = 74;
// The floating label over the table (pnlNum), in pixels.
constexpr int kLabelWidth = 81;
constexpr int kLabelHeight = 31;

// Waits while letting events run (the animation's frames and pauses).
void Wait(double seconds)
{
    QElapsedTimer t;
    t.start();
    // Running events here can re-enter the window's own handlers before Wait returns. The short
    // sleep keeps the loop from occupying a processor core, and the wait may overrun a little:
    // Wait(0.025) takes at least 25 ms.
    while (t.elapsed() < seconds * 1000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
}

} // namespace

StackCanvas::StackCanvas(frmstdef& w) : QWidget(&w), w_(w)
{
    setObjectName(QStringLiteral("table"));
    // The editor is given the same two constants, so mouse positions and stack positions share
    // this widget's pixels without any scaling.
    setFixedSize(kTableWidth, kTableHeight);
    // Without tracking, Qt reports moves only while a button is held, and the hover label would
    // not appear.
    setMouseTracking(true);
}

// Paints from the canvas's own fields and not from the editor, so the picture changes only when
// the window hands over new ones. The order sets what lies on top: stacks, then the packet, then
// the stacks covering it, then the label.
void StackCanvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 128, 0));
    const QColor dark(64, 64, 64), white(255, 255, 255), grey(200, 200, 200);
    auto stack = [&](int x, int y, int cards) {
        // The back of the top card: red in a black outline, a white printed frame.
        p.fillRect(x, y, kStackWidth, kStackFaceHeight, Qt::black);
        p.fillRect(x + 1, y + 1, kStackWidth - 2, kStackFaceHeight - 2, QColor(160, 20, 20));
        p.setPen(white);
        p.setBrush(Qt::NoBrush);
        // A one-pixel outline covers one column more than the width given: from x + 6 it ends at x
        // + kStackWidth - 7, where the diagonals end too, leaving six pixels free on either side.
        p.drawRect(x + 6, y + 6, kStackWidth - 13, kStackFaceHeight - 13);
        p.drawLine(x + 6, y + 6, x + kStackWidth - 7, y + kStackFaceHeight - 7);
        p.drawLine(x + 6, y + kStackFaceHeight - 7, x + kStackWidth - 7, y + 6);
        // One pixel row per card below it.
        for (int c = 0; c < cards; ++c) {
            // Card c lies c rows below the face, so a stack of 52 is kStackFaceHeight + 52 pixels
            // high. Alternating white and grey lets single cards be told apart.
            const int row = y + kStackFaceHeight + c;
            p.fillRect(x, row, kStackWidth, 1, c % 2 == 0 ? white : grey);
            p.fillRect(x, row, 1, 1, dark);
            p.fillRect(x + kStackWidth - 1, row, 1, 1, dark);
        }
    };
    for (const StackEntry& e : shown.e)
        if (e.Cards > 0)
            stack(e.X, e.Y, e.Cards);
    if (!packet.isNull()) {
        // The packet's height is its number of cards, not its height in pixels; stack() adds the
        // face itself.
        stack(packet.x(), packet.y(), packet.height());
        // A packet passing behind a stack: that stack over it.
        for (const StackEntry& e : covers)
            stack(e.X, e.Y, e.Cards);
    }
    if (!label.isEmpty()) {
        p.setPen(Qt::black);
        p.setBrush(QColor(192, 192, 192));
        const QRect r(labelAt, QSize(kLabelWidth, kLabelHeight));
        p.drawRect(r);
        p.drawText(r, Qt::AlignCenter, label);
    }
}

void StackCanvas::mouseMoveEvent(QMouseEvent* e) { w_.Table_MouseMove(e->position().x(), e->position().y()); }

void StackCanvas::mousePressEvent(QMouseEvent* e)
{
    w_.Table_MouseDown(e->position().x(), e->position().y(), e->button() == Qt::RightButton);
}

void StackCanvas::mouseReleaseEvent(QMouseEvent* e) { w_.Table_MouseUp(e->position().x(), e->position().y()); }

frmstdef::frmstdef(ProgramState& st, QWidget* parent) : QDialog(parent), st_(st)
{
    setObjectName(QStringLiteral("frmstdef"));
    setWindowTitle(QStringLiteral("Shuffle Video Editor"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    table = new StackCanvas(*this);
    layout->addWidget(table);
    auto* bottom = new QHBoxLayout;
    auto* buttons = new QVBoxLayout;
    auto* row1 = new QHBoxLayout;
    auto* row2 = new QHBoxLayout;
    auto button = [this](const QString& caption, const QString& name, QHBoxLayout* row) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        // QDialog makes its push buttons auto-default, and Enter would then press one of them.
        b->setAutoDefault(false);
        row->addWidget(b);
        return b;
    };
    cmdExit = button(QStringLiteral("Exit"), QStringLiteral("cmdExit"), row1);
    // The index is the action cmdVCR1_Click switches on, not the place on screen: 4 erases, 3 goes
    // to the start, 0 back, 1 forward and 2 to the end.
    cmdVCR1[4] = button(QStringLiteral("Erase"), QStringLiteral("cmdVCR1_4"), row1);
    cmdPlay = button(QStringLiteral("Play"), QStringLiteral("cmdPlay"), row1);
    cmdHelp = button(QStringLiteral("Help"), QStringLiteral("cmdHelp"), row1);
    cmdVCR1[3] = button(QStringLiteral("<<"), QStringLiteral("cmdVCR1_3"), row2);
    cmdVCR1[0] = button(QStringLiteral("<"), QStringLiteral("cmdVCR1_0"), row2);
    cmdVCR1[1] = button(QStringLiteral(">"), QStringLiteral("cmdVCR1_1"), row2);
    cmdVCR1[2] = button(QStringLiteral(">>"), QStringLiteral("cmdVCR1_2"), row2);
    buttons->addLayout(row1);
    buttons->addLayout(row2);
    bottom->addLayout(buttons);
    bottom->addStretch(1);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFixedSize(230, 60);
    bottom->addWidget(List1);
    layout->addLayout(bottom);
    for (int i = 0; i < 5; ++i)
        connect(cmdVCR1[i], &QPushButton::clicked, this, [this, i] { cmdVCR1_Click(i); });
    connect(cmdPlay, &QPushButton::clicked, this, &frmstdef::cmdPlay_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmstdef::cmdExit_Click);
    connect(cmdHelp, &QPushButton::clicked, this, [this] { ShowHelpPage(this, st_, "shufflevideo.html"); });
    connect(List1, &QListWidget::itemClicked, this, [this] { List1_Click(); });

    strip_ = new QMenu(QStringLiteral("Strip"), this);
    strip_->setObjectName(QStringLiteral("Strip"));
    for (const char* tool : {"Riffle & Restack", "Stepladder", "Strip Top", "Strip Top and Bottom"}) {
        // The caption shows its "&" as text; the tool is known by its name.
        QAction* a = strip_->addAction(QString::fromLatin1(tool).replace(QLatin1Char('&'), QStringLiteral("&&")));
        a->setObjectName(QString::fromLatin1(tool));
        connect(a, &QAction::triggered, this, [this, a] { SBar_ToolClick(a->objectName()); });
    }

    playSound = [](const QString& path) { PlaySound(path); };
    // The shuffle as stored; a missing file starts blank, a damaged one is not read.
    damage_ = ShuffleDamage(st_.DataFolder, st_.UserSettings.ShuffleNo());
    if (damage_.empty())
        (void)ReadShuffleFile(ShufflePath(st_.DataFolder, st_.UserSettings.ShuffleNo()), shuffle_);
    VideoEditor::Hooks hooks;
    hooks.message = [this](const std::string& m) { Message(m); };
    // The drop of a whole stack as a riffle sounds whether or not the table animates.
    hooks.sound = [this](int code) {
        if (code == 6)
            PlayRiffle();
    };
    hooks.restackDialog = [this](bool stepladder) {
        frmSTRR dialog(stepladder, this);
        dialog.exec();
        return dialog.value();
    };
    // The two modes are read at each call, so a change in the defaults counts from the next plug
    // on.
    hooks.plugDialog = [this](int grabbed, int left, int depth) {
        frmPlug dialog(grabbed, left, depth, st_.UserSettings.GrabMode() == 1, st_.UserSettings.PlugMode() == 1, this);
        dialog.exec();
        return dialog.plugs();
    };
    editor_ = std::make_unique<VideoEditor>(shuffle_, st_.UserSettings, st_.DataFolder, kTableWidth, kTableHeight,
                                            kPanelHeight, std::move(hooks), static_cast<ReplayView*>(this));
    ApplyTheme(this);
    // With animate off, MoveStack, Pause and RiffleSound return at once, so whatever Load plays
    // through them takes no time and makes no sound. The caller's setting is put back afterwards.
    const bool keep = animate;
    animate = false;
    editor_->Load();
    animate = keep;
    SyncList();
}

frmstdef::~frmstdef() = default;

int frmstdef::exec()
{
    // The constructor found the damage but cannot refuse to open, so the refusal comes here. This
    // window is not on screen yet, hence the parent as the message's owner.
    if (!damage_.empty()) {
        ShowMessage(damage_ + " Choose another shuffle in the shuffle library before editing.", parentWidget());
        return Rejected;
    }
    return QDialog::exec();
}

void frmstdef::Message(const std::string& text)
{
    // The word on a change that is not kept follows the change, once the list shows it.
    if (text == VideoEditor::kNotKept) {
        // A timer of 0 fires once control is back in the event loop, after the caller has brought
        // the list up to date. The text is captured by value, because the reference would be dead
        // by then.
        QTimer::singleShot(0, this, [this, text] { ShowMessage(text, this); });
        return;
    }
    ShowMessage(text, this);
}

void frmstdef::SyncList()
{
    // While this is set, List1_Click ignores what reaches it, so a row selected by the program is
    // not taken for the user's choice.
    syncing_ = true;
    if (List1->count() != static_cast<int>(editor_->List.size())) {
        List1->clear();
        for (const std::string& t : editor_->List)
            List1->addItem(QString::fromStdString(t));
    }
    List1->setCurrentRow(editor_->Selected);
    syncing_ = false;
    table->shown = editor_->replay.table;
    table->update();
}

void frmstdef::AfterReplay()
{
    SyncList();
    // A close asked for during the replay happens once the table is whole again.
    if (closePending_) {
        // Cleared before close(), which comes back into Form_Unload; a flag left set would close
        // the window again after a later replay.
        closePending_ = false;
        close();
    }
}

void frmstdef::cmdVCR1_Click(int index)
{
    // The button stays clickable during a replay. Such a click is dropped, not queued, since the
    // editor is still inside the earlier action.
    if (editor_->replay.ReplayBusy)
        return;
    switch (index) {
    case 0: editor_->Back(); break;
    case 1: editor_->Forward(); break;
    case 2: editor_->ToEnd(); break;
    case 3: editor_->ToStart(); break;
    case 4: editor_->Erase(); break;
    default: return;
    }
    AfterReplay();
}

void frmstdef::cmdPlay_Click()
{
    if (editor_->replay.ReplayBusy)
        return;
    editor_->Play();
    AfterReplay();
}

void frmstdef::cmdExit_Click()
{
    // Exit does nothing during a replay, whereas the title bar's close button reaches Form_Unload,
    // which stops the replay and remembers the wish.
    if (!editor_->replay.ReplayBusy)
        close();
}

void frmstdef::List1_Click()
{
    if (syncing_ || editor_->replay.ReplayBusy)
        return;
    editor_->ListClick(List1->currentRow());
    AfterReplay();
}

void frmstdef::Table_MouseMove(double x, double y)
{
    if (editor_->Dragging) {
        editor_->DragMove(x, y);
        table->shown = editor_->replay.table;
        const StackEntry& src = editor_->replay.table.e[editor_->GrabStack];
        // Across, the packet keeps its distance from the mouse: with the stack at X 100, GrabX 130
        // and the mouse at 200, its left edge is 170. Down, its top rises with the cards it
        // carries: 20 cards with the mouse at 300 put it at 200.
        table->packet = QRect(static_cast<int>(src.X - editor_->GrabX + x), static_cast<int>(y - editor_->GrabCards - 80),
                              kStackWidth, editor_->GrabCards);
    } else {
        editor_->Hover(x, y);
        table->packet = QRect();
    }
    // An empty text is how the canvas knows there is no label to draw.
    table->label = QString::fromStdString(editor_->LabelShown ? editor_->Caption : std::string());
    if (editor_->LabelShown && editor_->PointStack >= 0) {
        // For hovering, the lower limit of 0 keeps the label on the table when a stack lies near
        // the top edge.
        const StackEntry& e = editor_->replay.table.e[editor_->PointStack];
        // Hovering: centred on the stack's face. Dragging: its lower edge on the target's foot.
        table->labelAt = editor_->Dragging ? QPoint(e.X, kStackFaceHeight - kLabelHeight + e.Y + e.Cards)
                                           : QPoint(static_cast<int>(RoundHalfEven((kStackWidth - kLabelWidth) / 2.0 + e.X)),
                                                    std::max(0, static_cast<int>(RoundHalfEven((kStackFaceHeight - kLabelHeight) / 2.0 + e.Y))));
    }
    table->update();
}

void frmstdef::Table_MouseDown(double x, double y, bool right)
{
    if (right) {
        // popup() returns at once; the tool chosen arrives later in SBar_ToolClick. That is where
        // ReplayBusy is tested for the menu, so it may open during a replay.
        strip_->popup(table->mapToGlobal(QPoint(static_cast<int>(x), static_cast<int>(y))));
        return;
    }
    if (editor_->replay.ReplayBusy)
        return;
    editor_->Press(x, y);
    // Runs the move handler once so that packet and label appear at the press itself, before the
    // mouse has moved.
    Table_MouseMove(x, y);
}

void frmstdef::Table_MouseUp(double x, double y)
{
    // A release without a drag, such as the one after a right click, has nothing to drop.
    if (!editor_->Dragging)
        return;
    editor_->Drop(x, y);
    // Packet and label go before SyncList, whose repaint then shows the table without them.
    table->packet = QRect();
    table->label.clear();
    SyncList();
}

void frmstdef::SBar_ToolClick(const QString& caption)
{
    if (editor_->replay.ReplayBusy)
        return;
    editor_->MenuTool(caption.toStdString());
    AfterReplay();
}

bool frmstdef::Form_Unload()
{
    // Never in the middle of a replay step: the replay stops after the step it is in, the window
    // closes as soon as it has.
    if (editor_->replay.ReplayBusy) {
        editor_->replay.StopReplay = true;
        closePending_ = true;
        return false;
    }
    // One close can come here twice: from closeEvent, and again from done, which
    // QDialog::closeEvent reaches through reject(). The flag lets the save happen once for each
    // showing of the window.
    if (!unloaded_) {
        unloaded_ = true;
        (void)st_.SaveSettings();
        // The step list shows the steps written here.
        RefreshOpenStepLists();
    }
    return true;
}

void frmstdef::closeEvent(QCloseEvent* e)
{
    // Ignoring the event keeps the window open; AfterReplay calls close() again once the replay
    // has ended.
    if (!Form_Unload()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void frmstdef::done(int r)
{
    // Esc comes here without a close event, so the test in closeEvent alone would not cover it.
    if (!Form_Unload())
        return;
    QDialog::done(r);
}

void frmstdef::showEvent(QShowEvent* e)
{
    // A window shown again has to save again when it next closes.
    unloaded_ = false;
    QDialog::showEvent(e);
}

void frmstdef::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Z && (e->modifiers() & Qt::ControlModifier)) {
        // Ctrl+Z arrives while the replay is running events. It only raises the flag; stopping is
        // left to the replay, so no step is cut off from here.
        editor_->replay.StopReplay = true;
        return;
    }
    QDialog::keyPressEvent(e);
}

// Handlers can run before this returns, including a close request, which then finds ReplayBusy
// set.
void frmstdef::Yield() { QCoreApplication::processEvents(); }

void frmstdef::Redraw(const StackTable& t, bool backOnly)
{
    // The table is always the scene the next frame draws; a back-buffer-only redraw leaves the
    // window's picture as it is until then (a packet taken off its stack shows only once it flies).
    table->shown = t;
    if (!backOnly)
        table->update();
}

void frmstdef::MoveStack(int fromX, int fromY, int cards, int toX, int toY)
{
    if (!animate || cards < 1)
        return;
    const ShuffleReplay& r = editor_->replay;
    // While the packet passes behind a stack (a move across only), that stack is drawn over it.
    table->covers.clear();
    // A move counts as across when it goes further sideways than down: from (100, 50) to (400, 90)
    // is 300 against 40, so the covering stacks are looked up.
    if (r.PassBehind && std::abs(toX - fromX) > std::abs(toY - fromY))
        table->covers = CoverStacks(shuffle_, r.table, r.ReplayStep, r.NextStackId);
    // update() only asks for a repaint; the frame is painted while Wait runs events. At 25 ms or
    // more each, 20 frames take at least half a second.
    for (const FramePoint& f : MoveFrames(fromX, fromY, toX, toY)) {
        table->packet = QRect(f.x, f.y, kStackWidth, cards);
        table->update();
        Wait(0.025);
    }
    // No repaint is asked for here, so the last frame stays on screen until the table is next
    // painted.
    table->packet = QRect();
    table->covers.clear();
}

void frmstdef::RiffleSound()
{
    // The editor's sound hook calls PlayRiffle directly and so passes this test by.
    if (animate)
        PlayRiffle();
}

void frmstdef::PlayRiffle()
{
    // Calling an empty std::function would throw, so playSound may be cleared to silence the
    // window.
    if (playSound)
        playSound(QString::fromStdString(ResolveInFolder(st_.DataFolder, "shuf.wav").string()));
}

void frmstdef::HideLabel()
{
    // The pointer is set only after the editor's constructor has returned, so a call made from
    // within that constructor finds it null.
    if (editor_)
        editor_->LabelShown = false;
    if (!table->label.isEmpty()) {
        table->label.clear();
        table->update();
    }
}

void frmstdef::Pause(double seconds)
{
    if (animate)
        Wait(seconds);
}

void frmstdef::SelectStep(int step, int top)
{
    syncing_ = true;
    // Steps count from 1 and rows from 0, so step 3 selects row 2. A step outside the list leaves
    // the selection alone.
    if (step >= 1 && step <= List1->count())
        List1->setCurrentRow(step - 1);
    // The replay keeps the step it plays a few rows below the top of the list.
    if (top >= 1 && top <= List1->count())
        List1->scrollToItem(List1->item(top - 1), QAbstractItemView::PositionAtTop);
    syncing_ = false;
}

} // namespace kel
