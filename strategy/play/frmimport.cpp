#include "strategy/play/frmimport.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include "state/programstate.h"
#include "ui/messages.h"
#include "ui/rangespinbox.h"
#include "ui/theme.h"

namespace kel {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

QLabel* Panel(const char* text, QWidget* parent)
{
    auto* l = new QLabel(QLatin1String(text), parent);
    l->setObjectName(QStringLiteral("Label2"));
    l->setWordWrap(true);
    return l;
}

QPushButton* Button(const QString& name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

fs::path FolderOf(const QLineEdit* text) { return fs::path(text->text().trimmed().toStdString()); }

} // namespace

frmImport2::frmImport2(ProgramState& st, QWidget* parent) : QDialog(parent), st_(st)
{
    setObjectName(QStringLiteral("frmImport2"));
    setWindowTitle(QStringLiteral("Import VaVer Strategy"));
    setModal(true);
    auto* l = new QGridLayout(this);
    l->addWidget(Panel("A VaVer User Strategy can be imported here. Fill in the directory for VaVer in the box below "
                       "and click on List. Then, select all desired strategies in the list and click on Import.",
                       this),
                 0, 0, 1, 3);
    auto* label = new QLabel(QStringLiteral("Directory:"), this);
    label->setObjectName(QStringLiteral("Label1(0)"));
    l->addWidget(label, 1, 0);
    Text1_ = new QLineEdit(QStringLiteral("C:\\Program Files\\Velmora\\VaVer"), this);
    Text1_->setObjectName(QStringLiteral("Text1"));
    l->addWidget(Text1_, 1, 1);
    auto* list = Button(QStringLiteral("cmdList(1)"), QStringLiteral("List"), this);
    l->addWidget(list, 1, 2);
    List1_ = new QListWidget(this);
    List1_->setObjectName(QStringLiteral("List1"));
    List1_->setSelectionMode(QAbstractItemView::MultiSelection);
    l->addWidget(List1_, 2, 0, 1, 3);
    auto* import = Button(QStringLiteral("cmdImport(0)"), QStringLiteral("Import"), this);
    auto* exit = Button(QStringLiteral("cmdExit(1)"), QStringLiteral("Exit"), this);
    l->addWidget(import, 3, 1, Qt::AlignRight);
    l->addWidget(exit, 3, 2);
    connect(list, &QPushButton::clicked, this, [this] { cmdList_Click(); });
    connect(import, &QPushButton::clicked, this, [this] { cmdImport_Click(); });
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    ApplyTheme(this, st_);
}

void frmImport2::cmdList_Click()
{
    List1_->clear();
    ImportFiles_.clear();
    std::vector<std::string> errors;
    if (Status s = play::ListImportable(st_.DataFolder, FolderOf(Text1_), ImportFiles_, errors); !s) {
        ShowMessage(s.message(), this);
        return;
    }
    for (const play::ImportEntry& e : ImportFiles_)
        List1_->addItem(Q(e.name));
    for (const std::string& e : errors)
        ShowMessage(e, this);
}

void frmImport2::cmdImport_Click()
{
    const fs::path folder = FolderOf(Text1_);
    for (int i = 0; i < List1_->count() && i < static_cast<int>(ImportFiles_.size()); ++i) {
        if (!List1_->item(i)->isSelected())
            continue;
        int16_t n = 0;
        if (Status s = play::ImportStrategy(st_, folder / ImportFiles_[static_cast<size_t>(i)].file,
                                            play::ImportForm::Current, n);
            !s)
            ShowMessage(s.message(), this);
    }
    ShowMessage("Done", this);
}

frmImport::frmImport(ProgramState& st, QWidget* parent) : QDialog(parent), st_(st)
{
    setObjectName(QStringLiteral("frmImport"));
    setWindowTitle(QStringLiteral("Import Zr Strategy"));
    setModal(true);
    auto* l = new QGridLayout(this);
    l->addWidget(Panel("A Zr User Strategy can be imported here. Fill in the directory for Zr in the box below, set "
                       "the spin control to the number of the Zr strategy, and click on Import. The strategy will be "
                       "imported and will appear in the list of strategies under its name.",
                       this),
                 0, 0, 1, 3);
    auto* label = new QLabel(QStringLiteral("Directory:"), this);
    label->setObjectName(QStringLiteral("Label1(0)"));
    l->addWidget(label, 1, 0);
    Text1_ = new QLineEdit(QStringLiteral("C:\\Orvantis"), this);
    Text1_->setObjectName(QStringLiteral("Text1"));
    l->addWidget(Text1_, 1, 1, 1, 2);
    auto* label2 = new QLabel(QStringLiteral("Strategy:"), this);
    label2->setObjectName(QStringLiteral("Label1(1)"));
    l->addWidget(label2, 2, 0);
    sp_ = new BoxSpinBox(this);
    sp_->setObjectName(QStringLiteral("sp(0)"));
    sp_->setRange(1, 10);
    sp_->setValue(1);
    l->addWidget(sp_, 2, 1);
    auto* import = Button(QStringLiteral("cmdImport(0)"), QStringLiteral("Import"), this);
    auto* exit = Button(QStringLiteral("cmdExit(1)"), QStringLiteral("Exit"), this);
    l->addWidget(import, 3, 1, Qt::AlignRight);
    l->addWidget(exit, 3, 2);
    connect(import, &QPushButton::clicked, this, [this] { cmdImport_Click(); });
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    ApplyTheme(this, st_);
}

void frmImport::cmdImport_Click()
{
    const fs::path source = play::OldStrategyFile(FolderOf(Text1_), sp_->value());
    std::error_code ec;
    if (!fs::is_regular_file(source, ec)) {
        ShowMessage("Not found", this);
        return;
    }
    int16_t n = 0;
    if (Status s = play::ImportStrategy(st_, source, play::ImportForm::Old, n); !s) {
        ShowMessage(s.message(), this);
        return;
    }
    ShowMessage("Done", this);
    accept();
}

} // namespace kel
