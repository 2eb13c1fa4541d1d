/*
 * Runs the batch window: clicks in the left list add entries to a BatchEditor, and the right list
 * is redrawn from what that editor holds. The tools all pass through HBar_ToolClick, which saves
 * before it looks at the tool's name. Run Batch works on a copy of the settings record and puts it
 * into the shared state only after its checks pass.
 */
#include "configlib/frmbatch.h"

#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "configlib/batch.h"
#include "configlib/configlibrary.h"
#include "platform/dialogs.h"
#include "state/programstate.h"
#include "ui/messages.h"
#include "ui/simwindows.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace kel {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

constexpr const char* kIntro =
    "Use New or Open above to create a new batch file or open an old one. The list on the left contains all "
    "current configurations. The list on the right contains the contents of this batch file. Click on items in "
    "the first list to copy them to the second list.";

} // namespace

// The program state is kept by reference and must outlive the window.
frmBatch::frmBatch(ProgramState& st, QWidget* parent)
    : QDialog(parent), st_(st), editor_(std::make_unique<BatchEditor>(st.BatchEntries))
{
    setObjectName(QStringLiteral("frmBatch"));
    setWindowTitle(QStringLiteral("Batch Processing"));
    setModal(true);
    auto* v = new QVBoxLayout(this);

    HBar_ = new QToolBar(this);
    HBar_->setObjectName(QStringLiteral("HBar"));
    HBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The names are the keys that HBar_ToolClick compares, case included ("open" but "Clear"), so
    // a change here needs the same change there.
    const struct {
        const char* name;
        const char* caption;
    } kTools[] = {{"new", "&New"},   {"open", "&Open"}, {"Clear", "&Clear"},
                  {"Run Batch", "&Run Batch"}, {"Help", "&Help"}, {"Exit", "E&xit"}};
    for (const auto& t : kTools) {
        QAction* a = HBar_->addAction(QString::fromUtf8(t.caption));
        a->setObjectName(QString::fromUtf8(t.name));
        // The lambda captures this string by value, because the table is local and gone by the
        // time a tool is clicked.
        const std::string name = t.name;
        connect(a, &QAction::triggered, this, [this, name] { HBar_ToolClick(name); });
    }
    v->addWidget(HBar_);

    auto* intro = new QLabel(QString::fromUtf8(kIntro), this);
    intro->setObjectName(QStringLiteral("text1"));
    intro->setWordWrap(true);
    intro->setFrameShape(QFrame::Panel);
    intro->setFrameShadow(QFrame::Sunken);
    intro->setMargin(6);
    v->addWidget(intro);

    auto* row = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(TitleBar(QStringLiteral("     Configurations"), QStringLiteral("WebBar(0)"), this, 1.0, 4));
    List1_ = new QListWidget(this);
    List1_->setObjectName(QStringLiteral("List1"));
    left->addWidget(List1_);
    auto* right = new QVBoxLayout;
    right->addWidget(TitleBar(QStringLiteral("     Batch File Contents"), QStringLiteral("WebBar(1)"), this, 1.0, 4));
    List2_ = new QListWidget(this);
    List2_->setObjectName(QStringLiteral("List2"));
    right->addWidget(List2_);
    row->addLayout(left);
    row->addLayout(right);
    v->addLayout(row, 1);
    resize(640, 460);

    // Filled once, when the window is built; later clicks read the names from these items.
    for (const std::string& name : ListConfigurations(st_.DataFolder, true))
        List1_->addItem(Q(name));
    connect(List1_, &QListWidget::itemClicked, this, &frmBatch::List1_Click);

    ApplyTheme(this);
    List2_->setStyleSheet(QStringLiteral("QListWidget{background:#ffffff;}"));
    // Centred on the screen, whichever window opened it.
    ensurePolished();
    layout()->activate();
    resize(size().expandedTo(minimumSizeHint()));
    CenterForm(this);
}

// Defined here, where BatchEditor is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete it.
frmBatch::~frmBatch() = default;

// A failure is shown but not returned, so the tool or the closing goes on regardless.
void frmBatch::Save()
{
    if (Status s = editor_->Save(); !s)
        ShowMessage(s.message(), this);
}

void frmBatch::ShowEntries()
{
    List2_->clear();
    for (const std::string& entry : editor_->Items())
        List2_->addItem(Q(entry));
}

void frmBatch::List1_Click(QListWidgetItem* item)
{
    if (!item)
        return;
    // A refused entry leaves the right list as it was drawn.
    if (Status s = editor_->Add(item->text().toStdString()); !s) {
        ShowMessage(s.message(), this);
        return;
    }
    ShowEntries();
}

void frmBatch::HBar_ToolClick(const std::string& name)
{
    // Has to come before the tool acts, because New and Open turn the editor to another file and
    // the entries belong to the former one.
    Save();
    const QString folder = Q(st_.DataFolder.string());
    if (name == "Exit") {
        st_.UserSettings.setBatchOn(0);
        // Calls the base class directly, past the override below, since the list was saved at the
        // top of this method. Run Batch closes the same way.
        QDialog::done(Accepted);
    } else if (name == "Clear") {
        if (!Dialogs().question(this, QStringLiteral("Delete Confirm"), QString::fromUtf8(kBatchClearQuestion)))
            return;
        // Only the editor's list is emptied here; the file follows at the next save, at the latest
        // when the window closes.
        editor_->Clear();
        ShowEntries();
    } else if (name == "open" || name == "new") {
        const QString title = name == "open" ? QStringLiteral("Open Batch File") : QStringLiteral("Create New Batch File");
        const QString filter = QStringLiteral("Batch files (*.btc)");
        // A typed name that does not exist yet is taken too: its file is made on the next save.
        QString path = name == "open" ? Dialogs().openFileName(this, title, folder, filter)
                                      : Dialogs().saveFileName(this, title, folder, filter);
        if (path.isEmpty()) {
            ShowMessage(kCanceled, this);
            return;
        }
        // "night" becomes "night.btc", while a name with a suffix of its own, such as "night.txt",
        // is kept.
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".btc");
        if (name == "open") {
            if (Status s = editor_->Open(path.toStdString()); !s)
                ShowMessage(s.message(), this);
        } else {
            editor_->New(path.toStdString());
        }
        // Also reached after a failed open, so the list shows what the editor holds then.
        ShowEntries();
    } else if (name == "Run Batch") {
        // Armed only when every entry can run as its own Start would run it.
        UserSettingsRecord armed = st_.UserSettings;
        if (Status s = editor_->Arm(armed); !s) {
            ShowMessage(s.message(), this);
            return;
        }
        if (Status s = editor_->CheckEntries(st_.DataFolder); !s) {
            ShowMessage(s.message(), this);
            return;
        }
        // Said now, while the user is here: the batch's step to a later entry says nothing.
        if (const std::string notices = editor_->PlayableRangeNotices(st_.DataFolder); !notices.empty())
            ShowMessage(notices, this);
        st_.UserSettings = armed;
        // A failed write is reported but the window still closes as accepted, with the armed
        // settings in memory.
        if (Status s = st_.SaveSettings(); !s)
            ShowMessage(s.message(), this);
        QDialog::done(Accepted);
    } else if (name == "Help") {
        ShowHelpPage(this, st_, "batch.html");
    }
}

void frmBatch::done(int result)
{
    // However the window goes (a tool, the close box, Escape), the open batch file keeps the list.
    Save();
    QDialog::done(result);
}

} // namespace kel
