// The spreadsheet window's page set-up, default font, sort, edit bar and help search.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/dialogs.h"
#include "sheet/window/frmmdichild.h"
#include "sheet/window/helppages.h"
#include "sheet/window/mainframe.h"
#include "state/programstate.h"
#include "ui/messages.h"
#include "ui/widgets.h"

namespace kel {

namespace {

// The workbook format's paper codes and the page sizes they stand for.
const std::pair<int, QPageSize::PageSizeId> kPapers[] = {
    {1, QPageSize::Letter}, {5, QPageSize::Legal}, {7, QPageSize::Executive},
    {8, QPageSize::A3},     {9, QPageSize::A4},    {11, QPageSize::A5},
};

// Finds the code by scanning the table, so A4 gives 9. A size the table lacks gives 0, which
// matches none of its rows, so ApplyPageSetup later leaves the printer's page size as it is.
int PaperCode(QPageSize::PageSizeId id)
{
    for (const auto& [code, size] : kPapers)
        if (size == id)
            return code;
    return 0;
}

} // namespace

// Carries the sheet's stored set-up over to a printer. Only differences the sheet can express are
// set: a paper code that isn't in the table changes nothing, while the orientation is set each
// time.
void MainFrame::ApplyPageSetup(QPrinter& printer, const sheet::Worksheet& ws)
{
    const sheet::Worksheet::PageSetup& p = ws.Page;
    for (const auto& [code, size] : kPapers)
        if (code == p.paper)
            printer.setPageSize(QPageSize(size));
    printer.setPageOrientation(p.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Margins the sheet was never given leave the printer's own.
    const sheet::Worksheet::PageSetup plain;
    // The test compares with a default-built set-up, and one differing margin is enough to send
    // all four. A sheet with only its left margin changed therefore also imposes its default
    // right, top and bottom margins on the printer.
    if (p.left != plain.left || p.right != plain.right || p.top != plain.top || p.bottom != plain.bottom)
        printer.setPageMargins(QMarginsF(p.left, p.top, p.right, p.bottom), QPageLayout::Inch);
}

// Runs the set-up as a round trip: the sheet's settings go onto a temporary printer, the dialog
// edits that printer, and the resulting layout is read back into the sheet. Nothing is written to
// the sheet until the dialog has been accepted.
void MainFrame::FilePageSetup()
{
    frmMDIChild* c = ActiveChild();
    if (!c)
        return;
    sheet::Worksheet& ws = c->sheet();
    QPrinter printer(QPrinter::HighResolution);
    ApplyPageSetup(printer, ws);
    if (!Dialogs().pageSetup(this, printer))
        return;
    const QPageLayout layout = printer.pageLayout();
    const QMarginsF m = layout.margins(QPageLayout::Inch);
    sheet::Worksheet::PageSetup p;
    p.landscape = layout.orientation() == QPageLayout::Landscape;
    p.paper = PaperCode(layout.pageSize().id());
    // Margins in hundredths of an inch are plenty.
    auto inches = [](double v) { return std::round(std::max(0.0, v) * 100) / 100; };
    // Each margin is clamped at zero and rounded before the comparison below, so 0.7083 is kept as
    // 0.71 and a negative margin as 0. Without the rounding, tiny remainders from the layout's
    // unit conversion could count as an edit.
    p.left = inches(m.left());
    p.right = inches(m.right());
    p.top = inches(m.top());
    p.bottom = inches(m.bottom());
    // Modified is set only for a real difference, so accepting a set-up equal to the stored one
    // doesn't mark the workbook as changed.
    if (!(p == ws.Page)) {
        ws.Page = p;
        ws.Modified = true;
    }
}

// Builds the PDF's path from the workbook's name by swapping the last extension only:
// "sales.north.xls" gives "sales.north.pdf". An absolute name keeps its own folder.
QString MainFrame::PdfPathFor(const frmMDIChild& c) const
{
    // The cast is there because sheet() is called on a non-const child; the name is only read
    // through it.
    const std::string& table = const_cast<frmMDIChild&>(c).sheet().TableName;
    const QFileInfo file(QString::fromStdString(table));
    // A workbook not yet saved has no folder of its own: the data folder, where saving starts.
    const QString folder = file.isAbsolute() ? file.absolutePath() : QString::fromStdString(st_.DataFolder.string());
    return QDir(folder).filePath(file.completeBaseName() + ".pdf");
}

// Edits a copy of the sheet's default font in a modal dialog. The controls are children of the
// local dialog, so they can still be read after exec() returns and are destroyed with it.
void MainFrame::DefaultFontDialog()
{
    frmMDIChild* c = ActiveChild();
    if (!c)
        return;
    sheet::Worksheet& ws = c->sheet();
    const sheet::Worksheet::Font now = ws.DefaultFont;
    QDialog d(this);
    d.setObjectName("dlgDefaultFont");
    d.setWindowTitle("Default Font");
    auto* form = new QFormLayout(&d);
    auto* name = new QComboBox(&d);
    name->setObjectName("fontName");
    name->setEditable(true);
    name->addItems(QFontDatabase::families());
    // An empty stored name means that the sheet has no font family of its own, so the box starts
    // with this window's family instead.
    name->setEditText(QString::fromStdString(now.name.empty() ? font().family().toStdString() : now.name));
    form->addRow("&Font:", name);
    auto* size = new QComboBox(&d);
    size->setObjectName("fontSize");
    size->setEditable(true);
    size->addItems({"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"});
    // Sizes are stored in twentieths of a point: 210 is shown as 10.5. A stored size of 0 means
    // none was set, and the box then starts at 10.
    size->setEditText(QString::number(now.size > 0 ? now.size / 20.0 : 10));
    form->addRow("&Size:", size);
    auto* bold = new QCheckBox("&Bold", &d);
    bold->setObjectName("chkBold");
    bold->setChecked(now.bold);
    auto* italic = new QCheckBox("&Italic", &d);
    italic->setObjectName("chkItalic");
    italic->setChecked(now.italic);
    form->addRow(bold);
    form->addRow(italic);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    if (d.exec() != QDialog::Accepted)
        return;
    bool ok = false;
    const double points = size->currentText().trimmed().toDouble(&ok);
    // Since the size box is editable, its text may be anything. Writing the range test as a
    // negated "inside" also turns away "nan", which parses as a number but fails both comparisons.
    if (!ok || !(points >= 1 && points <= 409)) {
        ShowMessage("The font size must be a number from 1 to 409.", this);
        return;
    }
    sheet::Worksheet::Font f;
    f.name = name->currentText().trimmed().toStdString();
    // Converts back to twentieths, rounding to the nearest: 10.5 becomes 210, and 8.33 becomes 167
    // rather than the 166 that truncation would give.
    f.size = static_cast<int>(std::lround(points * 20));
    f.bold = bold->isChecked();
    f.italic = italic->isChecked();
    // An unchanged font ends here, leaving Modified alone and sparing the redraw.
    if (f == ws.DefaultFont)
        return;
    ws.DefaultFont = f;
    ws.Modified = true;
    c->Refresh();
}

// Collects a direction and up to three keys, then hands them to SortLines. The range is copied
// before the dialog opens, so the keys offered and the cells sorted come from the same selection.
void MainFrame::SortDialog()
{
    frmMDIChild* c = ActiveChild();
    if (!c)
        return;
    sheet::Worksheet& ws = c->sheet();
    const sheet::Range r = ws.Selection();
    if (r.r1 == r.r2 && r.c1 == r.c2) {
        ShowMessage("Select the cells to sort first.", this);
        return;
    }
    QDialog d(this);
    d.setObjectName("dlgSort");
    d.setWindowTitle("Sort");
    auto* outer = new QVBoxLayout(&d);
    auto* direction = new QGroupBox("Sort", &d);
    auto* dirRow = new QHBoxLayout(direction);
    auto* byRows = new QRadioButton("By &rows", direction);
    byRows->setObjectName("optByRows");
    auto* byCols = new QRadioButton("By &columns", direction);
    byCols->setObjectName("optByColumns");
    // Checked before the toggled signal is connected, so the first filling comes from the direct
    // call to fill() and not from this line.
    byRows->setChecked(true);
    dirRow->addWidget(byRows);
    dirRow->addWidget(byCols);
    outer->addWidget(direction);
    auto* keysBox = new QGroupBox("Keys", &d);
    auto* keys = new QFormLayout(keysBox);
    outer->addWidget(keysBox);
    QComboBox* key[3];
    QComboBox* order[3];
    for (int k = 0; k < 3; ++k) {
        key[k] = new QComboBox(keysBox);
        key[k]->setObjectName(QString("cboKey%1").arg(k + 1));
        order[k] = new QComboBox(keysBox);
        order[k]->setObjectName(QString("cboOrder%1").arg(k + 1));
        order[k]->addItems({"Ascending", "Descending"});
        auto* line = new QHBoxLayout;
        line->addWidget(key[k], 1);
        line->addWidget(order[k]);
        keys->addRow(k == 0 ? "First key:" : k == 1 ? "Second key:" : "Third key:", line);
    }
    // The keys offered are the selection's columns (sorting rows) or its rows (sorting columns);
    // the second and third may be left out. Each item carries its column or row number.
    auto fill = [&] {
        const bool rows = byRows->isChecked();
        for (int k = 0; k < 3; ++k) {
            key[k]->clear();
            // Rows and columns are numbered from 1, which leaves 0 free to mean "no key" when the
            // choices are read back.
            if (k > 0)
                key[k]->addItem("(none)", 0);
            const int lo = rows ? r.c1 : r.r1, hi = rows ? r.c2 : r.r2;
            // At most 256 lines are offered for a key, counted from the start of the selection:
            // sorting columns over rows 10 to 400 offers rows 10 to 265.
            for (int i = lo; i <= hi && i - lo < 256; ++i)
                key[k]->addItem(rows ? "Column " + QString::fromStdString(sheet::ColumnName(i)) : "Row " + QString::number(i), i);
        }
    };
    fill();
    // One connection covers both directions, because the two buttons exclude each other and this
    // one toggles whichever is clicked. Refilling resets the chosen keys, as a column number has
    // no meaning as a row; the ascending or descending choices stay.
    connect(byRows, &QRadioButton::toggled, &d, [&] { fill(); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    outer->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    if (d.exec() != QDialog::Accepted)
        return;
    std::vector<sheet::Worksheet::SortKey> chosen;
    for (int k = 0; k < 3; ++k) {
        const int line = key[k]->currentData().toInt();
        // Keys left at "(none)" are skipped and the rest close up, so a third key chosen without a
        // second is passed as the second. Index 1 of the order box is "Descending".
        if (line > 0)
            chosen.push_back({line, order[k]->currentIndex() == 1});
    }
    ws.SortLines(r, byRows->isChecked(), chosen);
    c->Refresh();
}

void MainFrame::ShowEditBar(bool show)
{
    if (frmMDIChild* c = ActiveChild())
        c->ShowEditBar(show);
}

// Searches the help folder as often as the user likes within one modal dialog, and opens the
// chosen page only after the dialog has closed. Each list item shows a page's title and carries
// its file name as user data.
void MainFrame::HelpSearchDialog()
{
    const QString folder = QDir(QString::fromStdString(st_.AppFolder.string())).filePath("help");
    QDialog d(this);
    d.setObjectName("dlgHelpSearch");
    d.setWindowTitle("Search Help");
    auto* outer = new QVBoxLayout(&d);
    auto* row = new QHBoxLayout;
    auto* words = new QLineEdit(&d);
    words->setObjectName("txtSearch");
    words->setPlaceholderText("Words to look for");
    auto* find = new QPushButton("&Find", &d);
    find->setObjectName("cmdFind");
    // With a default button set here, the button box doesn't promote Open to default when the
    // dialog is shown, so Enter in the search field doesn't close the dialog.
    find->setDefault(true);
    row->addWidget(words, 1);
    row->addWidget(find);
    outer->addLayout(row);
    auto* list = new QListWidget(&d);
    list->setObjectName("lstPages");
    outer->addWidget(list, 1);
    auto* status = new QLabel(&d);
    status->setObjectName("lblFound");
    outer->addWidget(status);
    auto* buttons = new QDialogButtonBox(&d);
    QPushButton* open = buttons->addButton("&Open", QDialogButtonBox::AcceptRole);
    open->setObjectName("cmdOpen");
    buttons->addButton(QDialogButtonBox::Close);
    outer->addWidget(buttons);
    d.resize(420, 360);
    auto search = [&] {
        list->clear();
        for (const HelpHit& h : SearchHelpPages(folder, words->text())) {
            auto* item = new QListWidgetItem(h.title, list);
            item->setData(Qt::UserRole, h.file);
        }
        // Selecting the first hit lets Open work straight after a search.
        if (list->count() > 0)
            list->setCurrentRow(0);
        // Blank input clears the status line instead of reporting that nothing was found.
        status->setText(words->text().trimmed().isEmpty() ? QString()
                        : list->count() == 0                ? QString("No help page holds these words.")
                        : list->count() == 1                ? QString("1 page found.")
                                                            : QString("%1 pages found.").arg(list->count()));
    };
    connect(find, &QPushButton::clicked, &d, search);
    connect(words, &QLineEdit::returnPressed, &d, search);
    connect(list, &QListWidget::itemDoubleClicked, &d, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    // Open can be pressed with an empty list, before a search or after one without hits; there is
    // no current item then and the dialog just closes.
    if (d.exec() != QDialog::Accepted || !list->currentItem())
        return;
    const std::string page = list->currentItem()->data(Qt::UserRole).toString().toStdString();
    ShowHelpPage(this, st_, page.c_str());
}

} // namespace kel
