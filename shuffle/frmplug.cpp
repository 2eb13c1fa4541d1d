/*
 * Asks for the details of a shuffle step in two modal dialogs. The plug dialog starts with one row
 * holding the grab and the position pointed at, lets the user ask for up to four rows, and checks
 * a cell's text with PlugCellValue when its edit ends and again on OK. ComputePlugs then judges
 * the rows together, and its plugs are kept for the caller to fetch with plugs() after the dialog
 * has closed. The other dialog answers with a single number whose sign carries its check box.
 */
#include "shuffle/frmplug.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <optional>

#include "base/vbnum.h"
#include "ui/messages.h"
#include "state/programstate.h"
#include "ui/rangespinbox.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace kel {

namespace {

// The plug grid's editing: a cell is checked, and rewritten, when its edit ends.
class PlugCellDelegate : public QStyledItemDelegate {
public:
    // The dialog is also the delegate's parent and so deletes it; a table does not take ownership
    // of a delegate set on it.
    explicit PlugCellDelegate(frmPlug& w) : QStyledItemDelegate(&w), w_(w) {}

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (!line || checking_)
            return QStyledItemDelegate::setModelData(editor, model, index);
        // The refusal's message takes the focus from the editor, which ends the edit once more:
        // that second end stores nothing.
        checking_ = true;
        QString text = line->text();
        const bool ok = w_.G10_ValidateEdit(text);
        checking_ = false;
        // The check may have rewritten the text, so the model receives the whole number and not
        // the characters typed.
        if (ok)
            model->setData(index, text, Qt::EditRole);
    }

private:
    frmPlug& w_;
    mutable bool checking_ = false;
};

} // namespace

frmPlug::frmPlug(int grabbed, int left, int depth, bool grabByCards, bool plugByCards, QWidget* parent)
    : QDialog(parent), grabbed_(grabbed), left_(left), grabByCards_(grabByCards), plugByCards_(plugByCards)
{
    setObjectName(QStringLiteral("frmPlug"));
    setWindowTitle(QStringLiteral("Shuffle Plug"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    const int total = grabbed + left;
    auto* layout = new QVBoxLayout(this);
    auto* hint = new QLabel(QStringLiteral("Click OK to perform the Plug as specified. If you wish to perform a multi-Plug, fill "
                                           "in the fields below. The total number of cards in the from pile is %1").arg(total),
                            this);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Number of Plugs"), this));
    optACC = new BoxSpinBox(this);
    optACC->setObjectName(QStringLiteral("optACC"));
    // The new range moves the box from 0 to 1. Rows must not be connected yet at this point,
    // because it uses G10, which is created below.
    optACC->setRange(1, 4);
    row->addWidget(optACC);
    layout->addLayout(row);
    G10 = new QTableWidget(1, 2, this);
    G10->setObjectName(QStringLiteral("G10"));
    G10->setHorizontalHeaderLabels({grabByCards ? QStringLiteral("Grab #") : QStringLiteral("Grab %"),
                                    plugByCards ? QStringLiteral("Plug #") : QStringLiteral("Plug %")});
    // By cards the cell holds the count itself. By percentage the share left in the pile is
    // rounded and taken from 100: 1 card grabbed with 2 left gives 66.67, rounded to 67, so the
    // cell shows 33. Testing for a total of 0 first keeps an empty pile from dividing by zero.
    const int grabCell = grabByCards || total == 0 ? grabbed : 100 - static_cast<int>(RoundHalfEven(left * 100.0 / total));
    G10->setItem(0, 0, new QTableWidgetItem(QString::number(grabCell)));
    G10->setItem(0, 1, new QTableWidgetItem(QString::number(depth)));
    G10->setItemDelegate(new PlugCellDelegate(*this));
    layout->addWidget(G10);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("cmdOptOK"));
    auto* help = new QPushButton(QStringLiteral("?"), this);
    help->setObjectName(QStringLiteral("cmdhelp"));
    help->setFixedWidth(32);
    help->setAutoDefault(false);
    KeepOwnColours(help);
    buttons->addWidget(ok, 1);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &frmPlug::cmdOptOK_Click);
    connect(help, &QPushButton::clicked, this, [this] { ShowHelpPage(this, State(), "shuffleplug.html"); });
    connect(optACC, &QSpinBox::valueChanged, this, [this](int n) { Rows(n); });
    // The box already stands at 1, so no valueChanged will come for the first row and its label
    // has to be set here.
    Rows(1);
    ApplyTheme(this);
    move(0, 0);
}

void frmPlug::Rows(int n)
{
    // Rows beyond n are dropped with their contents. Added rows have no items until something is
    // typed, which is why cmdOptOK_Click tests for null.
    G10->setRowCount(n);
    QStringList labels;
    for (int i = 1; i <= n; ++i)
        labels << QStringLiteral("Plug %1").arg(i);
    G10->setVerticalHeaderLabels(labels);
}

bool frmPlug::G10_ValidateEdit(QString& text)
{
    // The outer optional is empty when the text is not a number; the inner one is empty when the
    // cell is blank, which is allowed.
    const std::optional<std::optional<int>> value = PlugCellValue(text.toStdString());
    if (!value) {
        // The commit runs inside Qt's view and hands no result back, so EndEdit learns of a
        // refusal through this flag.
        refused_ = true;
        ShowMessage("Non-numeric character", this);
        return false;
    }
    text = *value ? QString::number(**value) : QString();
    return true;
}

bool frmPlug::EndEdit()
{
    // Cleared first, or a refusal from an earlier edit would still block OK.
    refused_ = false;
    G10->setCurrentIndex(QModelIndex()); // leaving the cell commits an editor open on it
    return !refused_;
}

void frmPlug::cmdOptOK_Click()
{
    // The check has already shown its message; going on would compute with text the user did not
    // mean to keep.
    if (!EndEdit())
        return;
    std::vector<PlugRow> rows;
    for (int r = 0; r < G10->rowCount(); ++r) {
        PlugRow row;
        for (int c = 0; c < 2; ++c) {
            const std::string text = G10->item(r, c) ? G10->item(r, c)->text().toStdString() : std::string();
            const auto value = PlugCellValue(text);
            if (!value) {
                ShowMessage("Non-numeric character", this);
                return;
            }
            // A blank grab stays empty, so ComputePlugs can tell it from a 0, while a blank
            // position becomes 0.
            if (c == 0)
                row.grab = *value;
            else
                row.position = value->value_or(0);
        }
        rows.push_back(row);
    }
    // A refusal leaves plugs_ as it was and the dialog open, so the user can correct the rows and
    // press OK again.
    const PlugAnswer answer = ComputePlugs(grabbed_, left_, grabByCards_, plugByCards_, rows);
    if (!answer.refusal.empty()) {
        ShowMessage(answer.refusal, this);
        return;
    }
    plugs_ = answer.plugs;
    accept();
}

frmSTRR::frmSTRR(bool stepladder, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSTRR"));
    setWindowTitle(QStringLiteral("ZrShuffle Details"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    auto* hint = new QLabel(QStringLiteral("Set the number of PAIRS of grabs from each stack and click OK. You can fine-tune the "
                                           "details from the ZrShuffle main page."),
                            this);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Pairs of Grabs"), this));
    optACC = new BoxSpinBox(this);
    optACC->setObjectName(QStringLiteral("optACC"));
    // The lower limit of 1 matters to value(): a 0 could not carry the sign.
    optACC->setRange(1, 16);
    optACC->setValue(4);
    row->addWidget(optACC);
    layout->addLayout(row);
    OptTop = new QCheckBox(QStringLiteral("Top First"), this);
    OptTop->setObjectName(QStringLiteral("OptTop"));
    // Without a stepladder the box stays hidden and unticked, so value() is positive.
    OptTop->setVisible(stepladder);
    layout->addWidget(OptTop);
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("cmdOptOK"));
    layout->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    ApplyTheme(this);
    move(0, 0);
}

// With 4 pairs the answer is 4 when the box is unticked and -4 when it is ticked.
int frmSTRR::value() const { return OptTop->isChecked() ? -optACC->value() : optACC->value(); }

} // namespace kel
