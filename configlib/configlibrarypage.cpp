/*
 * Holds the page's controls and turns clicks on them into calls on the configuration library and
 * the program's shared entries. DoFlip2 sets the page up for a command and shows it; from then on
 * the buttons, Enter and a double click act on whatever the tree has selected. The mode is not
 * stored here: it is asked of the host through the currentCommand port each time it is needed. The
 * chosen configuration travels through the shared ProgramState, so its name has to be in the
 * settings record before the OpenConfig entry runs.
 */
#include "configlib/configlibrarypage.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "configlib/configlibrary.h"
#include "state/entries.h"
#include "configlib/rename.h"
#include "records/configfiles.h"
#include "records/keptfiles.h"
#include "ui/messages.h"
#include "ui/theme.h"
#include "base/text1252.h"
#include "platform/dialogs.h"

namespace kel {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

constexpr int kKeyRole = Qt::UserRole;

constexpr const char* kOpenText = "Click on the configuration that you wish to modify and hit OPEN.";
constexpr const char* kOpenWizardText = "Click on the configuration that you wish to modify and hit NEXT.";
constexpr const char* kNewText =
    "You may base a new configuration on an existing included or user configuration. Enter a new name "
    "below, click on a configuration at the right if you wish, and press INIT.";
constexpr const char* kNewWizardText =
    "You may base a new configuration on an existing included or user configuration. Enter a new name "
    "below, click on a configuration at the right if you wish, and press NEXT.";

// Calling an empty std::function throws, so an entry that has not been filled in is skipped
// instead.
void Call(const std::function<void()>& f)
{
    if (f)
        f();
}

} // namespace

// The currentCommand, setConfigOpen and jobUnderWay ports may be left empty, since their wrappers
// below test them. The setOpeningConfig, setToolChecked, showPage and setCaption ports are called
// untested, so the host must fill them before the page is used.
ConfigLibraryPage::ConfigLibraryPage(LibraryPagePorts ports, QWidget* parent)
    : QWidget(parent), ports_(std::move(ports))
{
    setObjectName(QStringLiteral("page7"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    auto* header = new QLabel(QStringLiteral("     Create/Open Sim Configuration"), this);
    header->setObjectName(QStringLiteral("WebBar"));
    QFont f = header->font();
    f.setPointSizeF(f.pointSizeF() * 1.35);
    f.setBold(true);
    header->setFont(f);
    header->setMargin(10);
    outer->addWidget(header);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnlW(2)"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(24, 12, 24, 12);
    row->setSpacing(24);

    auto* left = new QVBoxLayout;
    instructions_ = new QLabel(panel);
    instructions_->setObjectName(QStringLiteral("SSPanel1(2)"));
    instructions_->setWordWrap(true);
    instructions_->setFrameShape(QFrame::Panel);
    instructions_->setFrameShadow(QFrame::Sunken);
    instructions_->setMargin(8);
    instructions_->setMinimumWidth(300);
    instructions_->setMaximumWidth(380);
    left->addWidget(instructions_);

    nameFrame_ = new QGroupBox(QStringLiteral("Sim Name"), panel);
    nameFrame_->setObjectName(QStringLiteral("Frame3D1(2)"));
    auto* nameLayout = new QVBoxLayout(nameFrame_);
    optname_ = new QLineEdit(nameFrame_);
    optname_->setObjectName(QStringLiteral("optname"));
    // A configuration's name is kept in 50 characters: the box takes no more, so the name is
    // never cut unseen.
    optname_->setMaxLength(kConfigNameWidth);
    nameLayout->addWidget(optname_);
    left->addWidget(nameFrame_);

    cmdInit_ = new QPushButton(QStringLiteral("Init"), panel);
    cmdInit_->setObjectName(QStringLiteral("cmdInit"));
    CmdDel_ = new QPushButton(QStringLiteral("&Delete"), panel);
    CmdDel_->setObjectName(QStringLiteral("CmdDel"));
    cmdRename_ = new QPushButton(QStringLiteral("&Rename"), panel);
    cmdRename_->setObjectName(QStringLiteral("cmdRename"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdInit_);
    buttons->addWidget(CmdDel_);
    buttons->addWidget(cmdRename_);
    buttons->addStretch();
    left->addLayout(buttons);
    left->addStretch();
    row->addLayout(left);

    SST_ = new QTreeWidget(panel);
    SST_->setObjectName(QStringLiteral("SST"));
    SST_->setHeaderHidden(true);
    SST_->setMinimumWidth(320);
    row->addWidget(SST_, 1);
    outer->addWidget(panel, 1);

    connect(cmdInit_, &QPushButton::clicked, this, &ConfigLibraryPage::cmdInit_Click);
    connect(CmdDel_, &QPushButton::clicked, this, &ConfigLibraryPage::CmdDel_Click);
    connect(cmdRename_, &QPushButton::clicked, this, &ConfigLibraryPage::cmdRename_Click);
    // The lambda drops the item and column that the signal carries, because cmdInit_Click reads
    // the selection itself. This connection and the Enter one also work in the wizard, where the
    // Init button is hidden.
    connect(SST_, &QTreeWidget::itemDoubleClicked, this, [this] { cmdInit_Click(); });
    connect(optname_, &QLineEdit::returnPressed, this, &ConfigLibraryPage::cmdInit_Click);
}

// Without a port the mode is empty, which counts as neither "new" nor "open" in LoadSST2 but takes
// the creating branch in cmdInit_Click, since that tests only for "open".
std::string ConfigLibraryPage::mode() const
{
    return ports_.currentCommand ? ports_.currentCommand() : std::string();
}

// An empty port counts as no job, so Delete and Rename then deal with the kept copies themselves.
bool ConfigLibraryPage::jobUnderWay() const
{
    return ports_.jobUnderWay && ports_.jobUnderWay();
}

void ConfigLibraryPage::setConfigOpen(int16_t value)
{
    if (ports_.setConfigOpen)
        ports_.setConfigOpen(value);
}

void ConfigLibraryPage::DoFlip2(const std::string& command)
{
    if (command != "new" && command != "open")
        return;
    ProgramState& st = State();
    // Runs for both commands, before the page, the tools or CurrentTool change.
    Call(Entries().SaveConfig);

    // In the wizard Init, Delete and Rename are all hidden, and the instructions speak of NEXT
    // instead of a button on this page.
    const bool wizard = st.WizardOn != 0;
    if (command == "open") {
        instructions_->setText(QString::fromUtf8(wizard ? kOpenWizardText : kOpenText));
        cmdInit_->setText(QStringLiteral("Open"));
        nameFrame_->hide();
        CmdDel_->setVisible(!wizard);
        cmdRename_->setVisible(!wizard);
    } else {
        instructions_->setText(QString::fromUtf8(wizard ? kNewWizardText : kNewText));
        cmdInit_->setText(QStringLiteral("Init"));
        nameFrame_->show();
        CmdDel_->hide();
        cmdRename_->hide();
    }
    cmdInit_->setVisible(!wizard);
    // The tree is built from mode(), not from the command passed in, so the host's current command
    // must already equal it. Otherwise the texts would be for one mode and the tree for the other.
    LoadSST2();

    // The new tool is checked first and the former one released after it. The comparison matters
    // when the same command comes twice: with CurrentTool "open" and command "open", releasing the
    // former tool would uncheck the one just checked.
    ports_.setToolChecked("SBar", command, true);
    if (!st.CurrentTool.empty() && st.CurrentTool != command)
        ports_.setToolChecked("SBar", st.CurrentTool, false);
    st.CurrentTool = command;

    ports_.showPage(PageLibrary);
    if (command == "open") {
        cmdInit_->setFocus();
        // Pending events are handled here, before the call returns, so other slots may run inside
        // it. The page's state is already complete at this point.
        QCoreApplication::processEvents();
    } else {
        // Each new configuration starts from an empty name, not the one typed for the last.
        optname_->clear();
        optname_->setFocus();
    }
}

// Clearing the tree deletes its items, so a QTreeWidgetItem pointer taken earlier is dead after
// this call; callers copy the name out first. Updates are off while the tree is rebuilt, so a
// return added in between would leave the widget unpainted.
void ConfigLibraryPage::LoadSST2()
{
    const std::string m = mode();
    SST_->setUpdatesEnabled(false);
    SST_->clear();
    const QIcon nodeIcon = style()->standardIcon(QStyle::SP_FileIcon);
    const QIcon groupIcon = style()->standardIcon(QStyle::SP_DirIcon);

    auto* root = new QTreeWidgetItem(SST_, {QStringLiteral("Configurations")});
    root->setData(0, kKeyRole, QStringLiteral("Configurations"));
    root->setIcon(0, groupIcon);
    if (m == "new") {
        auto* included = new QTreeWidgetItem(root, {QStringLiteral("Included Configurations")});
        included->setData(0, kKeyRole, QStringLiteral("Included Configurations"));
        included->setIcon(0, groupIcon);
        auto* sample = new QTreeWidgetItem(included, {QString::fromUtf8(kSampleConfigName)});
        sample->setData(0, kKeyRole, QStringLiteral("0"));
        sample->setIcon(0, nodeIcon);
        included->setExpanded(true);
    }
    auto* user = new QTreeWidgetItem(root, {QStringLiteral("User Configurations")});
    user->setData(0, kKeyRole, QStringLiteral("User Configurations"));
    user->setIcon(0, groupIcon);
    // The sample has key 0 and user configurations count up from 10, in the order the folder
    // listing gives them. Three names get 10, 11 and 12 before the sort below, so keys need not
    // rise down the displayed list.
    int key = 10;
    for (const std::string& name : ListUserConfigurations(State().DataFolder)) {
        auto* node = new QTreeWidgetItem(user, {Q(name)});
        node->setData(0, kKeyRole, QString::number(key++));
        node->setIcon(0, nodeIcon);
    }
    user->sortChildren(0, Qt::AscendingOrder);
    if (m == "open")
        user->setExpanded(true);

    if (m == "open") {
        // The configuration named in the settings record is preselected, so Open can be pressed at
        // once. The match is on the exact text, including case, and is made after the sort because
        // sorting moves the rows. With no match nothing is selected here.
        const QString current = Q(TrimField(State().UserSettings.SimName()));
        for (int i = 0; i < user->childCount(); ++i) {
            if (user->child(i)->text(0) == current) {
                SST_->setCurrentItem(user->child(i));
                break;
            }
        }
    }
    root->setExpanded(true);
    SST_->setUpdatesEnabled(true);
}

QTreeWidgetItem* ConfigLibraryPage::selectedConfiguration() const
{
    // The tree keeps its default single selection, so the list has one item at most. "User
    // Configurations" has the root as parent but no grandparent, and so gives nullptr; a name
    // below it has both and is returned.
    const QList<QTreeWidgetItem*> picked = SST_->selectedItems();
    if (picked.isEmpty())
        return nullptr;
    QTreeWidgetItem* item = picked.front();
    // Configuration nodes are the third level: root, group, configuration.
    return item->parent() && item->parent()->parent() ? item : nullptr;
}

// Opens the selected configuration or creates a new one, by mode; both ways then share the opening
// steps below. Each refusal returns before those steps, so the page stays up with the user's input
// in place.
void ConfigLibraryPage::cmdInit_Click()
{
    ProgramState& st = State();
    const std::string name = CleanConfigName(optname_->text().toStdString());
    // The cleaned name is written back, so the box shows the very name that is used for creating.
    optname_->setText(Q(name));

    if (mode() == "open") {
        QTreeWidgetItem* node = selectedConfiguration();
        if (!node) {
            ShowMessage(kMustSelectConfig, this);
            return;
        }
        // A damaged configuration is refused before anything of the open one changes.
        if (Status s = CheckConfiguration(st.DataFolder, node->text(0).toStdString()); !s) {
            ShowMessage(s.message(), this);
            return;
        }
        // OpenConfig takes no argument, so the choice is handed over through the settings record.
        st.UserSettings.setSimName(node->text(0).toStdString());
    } else {
        QTreeWidgetItem* node = selectedConfiguration();
        // Unlike in "open", a missing selection is no error here: with nothing, the root or a
        // group selected, the base is passed as an empty name.
        const std::string base = node ? node->text(0).toStdString() : std::string();
        if (Status s = CreateConfiguration(st.DataFolder, name, base, st.UserSettings, st.SimParam, st.SimSetup); !s) {
            ShowMessage(s.message(), this);
            return;
        }
        ports_.setCaption(st.SimSetup.SetupCaption(st.AppTitle));
    }

    // The flag must enclose the OpenConfig call: set before it, or the configuration open until
    // now would be saved first, and cleared straight after it, before getcfg runs.
    ports_.setOpeningConfig(-1);
    Call(Entries().OpenConfig);
    ports_.setOpeningConfig(0);
    Call(Entries().getcfg);

    ports_.showPage(PageSetup);
    setConfigOpen(-1);

    // The former tool is released before "Setup" is checked, the reverse of DoFlip2. That needs no
    // comparison: if the current tool is already "Setup", it goes off and on again and ends up
    // checked.
    if (!st.CurrentTool.empty())
        ports_.setToolChecked("SBar", st.CurrentTool, false);
    ports_.setToolChecked("SBar", "Setup", true);
    st.CurrentTool = "Setup";
    // Done after the opening steps, so that the setup record carries the same name as the settings
    // record.
    st.SimSetup.setConfigName(st.UserSettings.SimName());
}

void ConfigLibraryPage::CmdDel_Click()
{
    QTreeWidgetItem* node = selectedConfiguration();
    if (!node) {
        ShowMessage(kMustSelectConfig, this);
        return;
    }
    // Copied because LoadSST2 below deletes the node.
    const QString name = node->text(0);
    if (!Dialogs().question(this, QString::fromUtf8(kDeleteConfirmTitle), QString::fromUtf8(kDeleteConfirmText) + name))
        return;
    // A copy of it kept to be put back would bring it back at the next start.
    if (!jobUnderWay())
        if (Status s = DropKeptCopies(State().DataFolder, name.toStdString()); !s) {
            ShowMessage("The configuration \"" + name.toStdString() +
                            "\" was not deleted: the copy of it kept to be put back cannot be dropped (" + s.message() + ").",
                        this);
            return;
        }
    DeleteConfiguration(State().DataFolder, name.toStdString());
    LoadSST2();
    // Reported whichever configuration was deleted, so the host then counts none as open.
    setConfigOpen(0);
}

void ConfigLibraryPage::cmdRename_Click()
{
    QTreeWidgetItem* node = selectedConfiguration();
    if (!node) {
        ShowMessage(kMustSelectConfig, this);
        return;
    }
    ProgramState& st = State();
    // The rename window is called without arguments; the old name and the kind of thing to rename
    // reach it through the shared state, so both must be set before the call.
    st.RenameName = node->text(0).toStdString();
    st.RenameKind = RenameKindConfiguration;
    // A copy of it waiting to be put back (its files hold the last run of a set, a batch or a
    // generation) goes back first, as Open puts it back: what is renamed is what the user had. One
    // that still cannot be written goes with the rename to the new name.
    if (!jobUnderWay()) {
        Status notBack;
        (void)PutBackKeptCopy(st.DataFolder, st.RenameName, notBack);
    }
    if (Entries().frmRename)
        Entries().frmRename();
    // The tree is rebuilt however the rename window ended, since this method gets no result from
    // it.
    LoadSST2();
    setConfigOpen(0);
}

} // namespace kel
