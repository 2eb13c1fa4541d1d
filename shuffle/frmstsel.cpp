/*
 * Runs a modal dialog that picks the current shuffle and manages the shuffle files of the data
 * folder. LoadSST3 fills the tree and puts each shuffle's number on its node, and selectedShuffle
 * reads that number back for the button handlers. The handlers check the selection, leave the file
 * work to library functions and show the message of a failed Status. Their results go into the
 * settings record in st_, which done saves before open step lists are refreshed. Rebuilding the
 * tree drops the selection, so a handler must have finished with the selected node before it calls
 * LoadSST3.
 */
#include "shuffle/frmstsel.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/dialogs.h"
#include "shuffle/frmstrip.h"
#include "shuffle/library.h"
#include "state/entries.h"
#include "state/programstate.h"
#include "ui/messages.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace kel {

namespace {

constexpr int kNumberRole = Qt::UserRole;     // the shuffle's number, on shuffle nodes only
constexpr int kKeyRole = Qt::UserRole + 1;    // every node's key
constexpr const char* kHint =
    "Click on a shuffle and Open to select it. Click on a shuffle, type in a new name and hit New to create a new "
    "shuffle based on a current shuffle.";
constexpr const char* kStandard = "Standard Shuffles";
constexpr const char* kUser = "User Shuffles";

QString Q(const std::string& s) { return QString::fromStdString(s); }

QPushButton* Button(const char* caption, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(name);
    return b;
}

// A node picture, with its own picture while the node is selected.
QIcon Picture(QStyle::StandardPixmap normal, std::optional<QStyle::StandardPixmap> selected)
{
    QStyle* style = QApplication::style();
    QIcon icon = style->standardIcon(normal);
    // The selected picture is added once for each size the normal icon offers, so the tree finds a
    // match at the size it draws. An icon that reports no sizes keeps only its normal picture.
    if (selected)
        for (const QSize& size : icon.availableSizes())
            icon.addPixmap(style->standardIcon(*selected).pixmap(size), QIcon::Selected);
    return icon;
}

} // namespace

// Builds the widgets, then connects the buttons, and fills the tree last, because LoadSST3 writes
// to SST_ and current_[1], which must exist by then. The Qt parents own the widgets, so nothing is
// deleted by hand.
frmSTSel::frmSTSel(ProgramState& st, QWidget* parent) : QDialog(parent), st_(st)
{
    setObjectName(QStringLiteral("frmSTSel"));
    setWindowTitle(QStringLiteral("ZrShuffle Select Shuffle"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(TitleBar(QStringLiteral("     Create/Open a Shuffle"), QStringLiteral("WebBar(4)"), this, 1.2, 6));
    auto* row = new QHBoxLayout;
    outer->addLayout(row, 1);
    auto* side = new QFrame(this);
    side->setObjectName(QStringLiteral("WebBar(5)"));
    side->setFrameShape(QFrame::VLine);
    row->addWidget(side);

    auto* left = new QVBoxLayout;
    row->addLayout(left);
    auto* hint = new QLabel(QString::fromUtf8(kHint), this);
    hint->setObjectName(QStringLiteral("Panel3D8(0)"));
    hint->setWordWrap(true);
    hint->setFrameShape(QFrame::Panel);
    hint->setFrameShadow(QFrame::Sunken);
    hint->setMargin(6);
    hint->setMaximumWidth(300);
    left->addWidget(hint);

    auto* nameBox = new QGroupBox(QStringLiteral("New Shuffle Name"), this);
    nameBox->setObjectName(QStringLiteral("SSPanel1(2)"));
    auto* nameLayout = new QVBoxLayout(nameBox);
    // The box starts with one space, which cmdInit_Click treats like an empty name.
    optname_ = new QLineEdit(QStringLiteral(" "), nameBox);
    optname_->setObjectName(QStringLiteral("optname"));
    // The limit counts characters, not bytes: a name with accented letters can be longer than 50
    // bytes once it is a std::string.
    optname_->setMaxLength(50);
    nameLayout->addWidget(optname_);
    left->addWidget(nameBox);

    auto* currentBox = new QGroupBox(QStringLiteral("Current Shuffles"), this);
    currentBox->setObjectName(QStringLiteral("SSPanel1(0)"));
    auto* currentLayout = new QVBoxLayout(currentBox);
    // Label 0 shows the current shuffle's name as it was when the window opened; label 1 is
    // emptied at each fill of the tree.
    for (int i = 0; i < 2; ++i) {
        current_[i] = new QLabel(currentBox);
        current_[i]->setObjectName(QStringLiteral("SSPanel2(%1)").arg(i));
        current_[i]->setTextFormat(Qt::PlainText); // an ampersand in a name shows as written
        currentLayout->addWidget(current_[i]);
    }
    left->addWidget(currentBox);

    auto* cmdAttach = Button("&Open", QStringLiteral("cmdAttach"), this);
    auto* cmdInit = Button("&New", QStringLiteral("cmdInit"), this);
    cmdRename_ = Button("&Rename", QStringLiteral("cmdRename"), this);
    auto* CmdDel = Button("&Delete", QStringLiteral("CmdDel"), this);
    auto* cmdImport = Button("&Import", QStringLiteral("cmdImpExp(0)"), this);
    auto* cmdExport = Button("&Export", QStringLiteral("cmdImpExp(1)"), this);
    auto* cmdExit2 = Button("E&xit", QStringLiteral("cmdExit2"), this);
    auto* cmdhelp = Button("?", QStringLiteral("cmdhelp"), this);
    cmdhelp->setFixedWidth(32);
    KeepOwnColours(cmdhelp);
    auto* grid = new QGridLayout;
    grid->addWidget(cmdAttach, 0, 0);
    grid->addWidget(cmdInit, 0, 1);
    grid->addWidget(cmdRename_, 1, 0);
    grid->addWidget(CmdDel, 1, 1);
    grid->addWidget(cmdImport, 2, 0);
    grid->addWidget(cmdExport, 2, 1);
    grid->addWidget(cmdExit2, 3, 0);
    grid->addWidget(cmdhelp, 3, 1, Qt::AlignRight);
    left->addLayout(grid);
    left->addStretch();

    SST_ = new QTreeWidget(this);
    SST_->setObjectName(QStringLiteral("SST"));
    SST_->setHeaderHidden(true);
    SST_->setMinimumSize(320, 320);
    row->addWidget(SST_, 1);

    // Renaming goes through the program's rename window; until it handles shuffles the button
    // says so instead of doing nothing.
    if (!Entries().frmRename) {
        cmdRename_->setEnabled(false);
        cmdRename_->setToolTip(QStringLiteral("Renaming a shuffle needs the rename window's shuffle kind, which is not in "
                                              "the program yet."));
    }

    connect(cmdAttach, &QPushButton::clicked, this, &frmSTSel::cmdAttach_Click);
    connect(cmdInit, &QPushButton::clicked, this, &frmSTSel::cmdInit_Click);
    connect(cmdRename_, &QPushButton::clicked, this, &frmSTSel::cmdRename_Click);
    connect(CmdDel, &QPushButton::clicked, this, &frmSTSel::CmdDel_Click);
    connect(cmdImport, &QPushButton::clicked, this, [this] { cmdImpExp_Click(0); });
    connect(cmdExport, &QPushButton::clicked, this, [this] { cmdImpExp_Click(1); });
    // Closing leads to done, so Exit saves the settings just as the close box does.
    connect(cmdExit2, &QPushButton::clicked, this, [this] { close(); });
    connect(cmdhelp, &QPushButton::clicked, this, [this] { ShowHelpPage(this, st_, "shuffle.html"); });

    // Opening.
    ApplyTheme(this, st_);
    current_[0]->setText(Q(ShuffleName(st_.DataFolder, st_.UserSettings.ShuffleNo())));
    LoadSST3();
}

// Deletes all nodes and builds the tree again from the folder's list, on opening and after a
// rename, a delete or an import. Node pointers taken earlier are invalid afterwards and nothing is
// selected.
void frmSTSel::LoadSST3()
{
    SST_->clear();
    const QIcon folder = Picture(QStyle::SP_DirIcon, std::nullopt);
    const QIcon group = Picture(QStyle::SP_DirIcon, QStyle::SP_DirOpenIcon);
    const QIcon shuffle = Picture(QStyle::SP_FileIcon, QStyle::SP_DirOpenIcon);

    auto* root = new QTreeWidgetItem(SST_, {QStringLiteral("Shuffles")});
    root->setData(0, kKeyRole, QStringLiteral("Shuffles"));
    root->setIcon(0, folder);
    QTreeWidgetItem* groups[2] = {};
    const char* names[2] = {kStandard, kUser};
    for (int g = 0; g < 2; ++g) {
        groups[g] = new QTreeWidgetItem(root, {QString::fromUtf8(names[g])});
        groups[g]->setData(0, kKeyRole, QString::fromUtf8(names[g]));
        groups[g]->setIcon(0, group);
    }
    for (const ShuffleFileEntry& e : ListShuffles(st_.DataFolder)) {
        // The number alone decides the group: up to and including kLastStandardShuffle a shuffle
        // is standard, above it a user shuffle.
        QTreeWidgetItem* parent = groups[e.number <= kLastStandardShuffle ? 0 : 1];
        auto* node = new QTreeWidgetItem(parent, {Q(ShuffleNodeText(e, st_.ShowStratFiles != 0))});
        node->setData(0, kKeyRole, QString::number(e.number));
        node->setData(0, kNumberRole, e.number);
        node->setIcon(0, shuffle);
    }
    for (QTreeWidgetItem* g : groups)
        g->setExpanded(true);
    root->setExpanded(true);
    current_[1]->clear();
}

QTreeWidgetItem* frmSTSel::selectedNode() const
{
    // The tree keeps Qt's default single selection, so the list holds one node at most.
    const QList<QTreeWidgetItem*> items = SST_->selectedItems();
    return items.isEmpty() ? nullptr : items.first();
}

std::optional<int32_t> frmSTSel::selectedShuffle() const
{
    const QTreeWidgetItem* node = selectedNode();
    // The test is whether the role is set, not what it holds, so a shuffle numbered 0 still counts
    // as selected. Group nodes lack the role and give an invalid value.
    if (!node || !node->data(0, kNumberRole).isValid())
        return std::nullopt;
    return node->data(0, kNumberRole).toInt();
}

void frmSTSel::saveSettings()
{
    // A failed save is only reported. The caller carries on, so a window that is closing still
    // closes.
    if (Status s = st_.SaveSettings(); !s)
        ShowMessage(s.message(), this);
}

void frmSTSel::cmdAttach_Click()
{
    // Selection, damage and number limit are checked in this order. Until all three pass, the
    // settings stay as they were and the window stays open.
    const std::optional<int32_t> n = selectedShuffle();
    if (!n) {
        ShowMessage("You must select a shuffle first.", this);
        return;
    }
    // A damaged shuffle does not become current: nothing of it is shown, played or written back.
    if (const std::string damage = ShuffleDamage(st_.DataFolder, *n); !damage.empty()) {
        ShowMessage(damage + " It cannot be opened; choose another shuffle, or delete this one.", this);
        return;
    }
    // Node numbers are 32-bit but the setting takes 16 bits, so the limit has to be checked before
    // the cast below.
    if (*n > kHighestCurrentShuffle) {
        ShowMessage("Shuffle " + std::to_string(*n) + " can't be made the current shuffle: its number is above " +
                        std::to_string(kHighestCurrentShuffle) + ".",
                    this);
        return;
    }
    st_.UserSettings.setShuffleNo(static_cast<int16_t>(*n));
    saveSettings();
    close();
}

void frmSTSel::cmdInit_Click()
{
    const std::string name = optname_->text().toStdString();
    if (name.empty() || name == " ") {
        ShowMessage("Type in a shuffle name", this);
        optname_->setFocus();
        return;
    }
    // With nothing selected the base stays empty and the new shuffle is blank; a selected shuffle
    // becomes the base to copy. A selected group node is refused instead of being taken as "no
    // base".
    std::optional<int32_t> base;
    if (selectedNode()) {
        base = selectedShuffle();
        if (!base) {
            ShowMessage("You are not clicked on a shuffle.", this);
            return;
        }
    }
    ShuffleRecord shuffle;
    // NewShuffle takes the last number used in this variable and leaves the new shuffle's number
    // in it, which is why both settings are set from it. They are set only after success, so a
    // failed creation changes neither.
    int32_t last = st_.UserSettings.LastShuffleNo();
    if (Status s = NewShuffle(st_.DataFolder, name, base, shuffle, last); !s) {
        ShowMessage(s.message(), this);
        return;
    }
    st_.UserSettings.setLastShuffleNo(last);
    st_.UserSettings.setShuffleNo(static_cast<int16_t>(last));
    saveSettings();
    close();
}

void frmSTSel::cmdRename_Click()
{
    const std::optional<int32_t> n = selectedShuffle();
    if (!n) {
        ShowMessage("Select a shuffle from the list before hitting Rename.", this);
        return;
    }
    // The button is disabled when this entry is not set, but the method is public, so it tests
    // again before the call.
    if (!Entries().frmRename)
        return;
    // The rename window is called without arguments and gets the shuffle's number and the kind
    // through the program state, so both must be set before the call.
    st_.RenameName = std::to_string(*n);
    st_.RenameKind = 3;
    Entries().frmRename();
    QApplication::processEvents();
    LoadSST3();
}

void frmSTSel::CmdDel_Click()
{
    const std::optional<int32_t> n = selectedShuffle();
    if (!n) {
        ShowMessage("Select a shuffle from the list before hitting DELETE.", this);
        return;
    }
    // Asked before the confirmation, so the user does not confirm a deletion that is then refused.
    if (Status s = MayDeleteShuffle(*n); !s) {
        ShowMessage(s.message(), this);
        return;
    }
    if (!Dialogs().question(this, QStringLiteral("Delete Confirm"),
                            QStringLiteral("Are you sure you want to delete shuffle ") + selectedNode()->text(0)))
        return;
    if (Status s = DeleteShuffle(st_.DataFolder, *n); !s) {
        ShowMessage(s.message(), this);
        return;
    }
    // The current number must not go on naming a deleted shuffle, so it falls back to 0. This only
    // changes the record in memory; done saves it when the window closes.
    if (*n == st_.UserSettings.ShuffleNo())
        st_.UserSettings.setShuffleNo(0);
    LoadSST3();
}

void frmSTSel::cmdImpExp_Click(int index)
{
    const QString folder = Q(st_.DataFolder.string());
    if (index == 1) {
        const std::optional<int32_t> n = selectedShuffle();
        if (!n) {
            ShowMessage("You must select one of the shuffle to export.", this);
            return;
        }
        // A shuffle that cannot be exported is refused before a destination is asked for.
        if (Status s = CheckShuffleFile(ShufflePath(st_.DataFolder, *n)); !s) {
            ShowMessage(s.message(), this);
            return;
        }
        QString path = Dialogs().saveFileName(this, QStringLiteral("Export a shuffle"), folder, QStringLiteral("*.shf"));
        if (path.isEmpty()) {
            ShowMessage("Canceled", this);
            return;
        }
        // A name typed as "deck" becomes "deck.shf", while "deck.txt" stays as typed. The empty
        // path of a cancelled dialog has to be caught above, or it would become ".shf" here.
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".shf");
        if (Status s = ExportShuffle(st_.DataFolder, *n, path.toStdString()); !s)
            ShowMessage(s.message(), this);
        return;
    }

    const QString path = Dialogs().openFileName(this, QStringLiteral("Import a shuffle"), folder, QStringLiteral("*.shf"));
    if (path.isEmpty()) {
        ShowMessage("Canceled", this);
        return;
    }
    int32_t last = st_.UserSettings.LastShuffleNo();
    int32_t imported = 0;
    // The counter is written back and saved before the result is looked at, so the settings keep
    // whatever ImportShuffle left in it, even after a failure. The tree is refilled in both cases
    // too.
    const Status s = ImportShuffle(st_.DataFolder, path.toStdString(), last, imported);
    st_.UserSettings.setLastShuffleNo(last);
    saveSettings();
    if (!s)
        ShowMessage(s.message(), this);
    LoadSST3();
}

// The step lists are refreshed last because they compare themselves with the current number and
// its file, which must be final by then.
void frmSTSel::done(int r)
{
    saveSettings();
    QDialog::done(r);
    // Another shuffle may be current now, or the current one renamed or deleted.
    RefreshOpenStepLists();
}

} // namespace kel
