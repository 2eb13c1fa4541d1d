// The spreadsheet window's File menu: new, open, close, save, page set-up, print and preview,
// exit, and the reading and writing of workbooks.
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMarginsF>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "base/text1252.h"
#include "platform/dialogs.h"
#include "sheet/printlayout.h"
#include "sheet/sheetcsv.h"
#include "sheet/sheetfile.h"
#include "sheet/window/drawlayer.h"
#include "sheet/window/frmmdichild.h"
#include "sheet/window/mainframe.h"
#include "sheet/window/mainframe_parts.h"
#include "sheet/window/sheetmodel.h"
#include "state/programstate.h"
#include "ui/messages.h"

namespace kel {

namespace {

// Where the file dialogs start: the folder of the workbook's file, or the data folder for a
// workbook never saved (and when no workbook is open).
QString DialogFolder(frmMDIChild* c, const std::filesystem::path& dataFolder)
{
    if (c) {
        const QFileInfo file(QString::fromStdString(c->sheet().TableName));
        if (file.isAbsolute())
            return file.absolutePath();
    }
    return QString::fromStdString(dataFolder.string());
}

// Whether two paths name the same file.
bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code ec;
    return a == b || std::filesystem::equivalent(a, b, ec);
}

// The first cell whose text the Windows-1252 code page cannot hold, when the sheet is written in
// that code page; empty when it can hold every one (or the sheet is written in another).
std::string CodePageLacks(const sheet::Worksheet& ws)
{
    if (ws.Csv.charset != sheet::Worksheet::CsvLayout::Windows1252)
        return {};
    const std::string text = sheet::CsvText(ws);
    if (Cp1252ToUtf8(Utf8ToCp1252(text)) == text)
        return {};
    std::string first = "the cells";
    ws.ForEachCell(sheet::Range{1, 1, sheet::kMaxRows, sheet::kMaxCols}, [&](int r, int col) {
        const std::string t = ws.Text(r, col);
        if (Cp1252ToUtf8(Utf8ToCp1252(t)) == t)
            return true;
        first = sheet::RefText(r, col);
        return false;
    });
    return first;
}

// What the workbook file the sheets were read from holds that the worksheet does not keep, said as
// saving over that file says it, for a file of another name; empty when nothing is left out.
std::string PartsLeftOut(const std::vector<const sheet::Worksheet*>& sheets)
{
    std::string list, file;
    std::set<const sheet::Worksheet::BookParts*> books;
    auto join = [](const std::vector<std::string>& kinds) {
        std::string out;
        for (size_t i = 0; i < kinds.size(); ++i)
            out += (i == 0 ? "" : "; ") + kinds[i];
        return out;
    };
    for (const sheet::Worksheet* ws : sheets) {
        if (ws->FileParts && file.empty())
            file = ws->FileParts->file;
        if (!ws->NotKept.empty())
            list += "\n- sheet \"" + ws->Name + "\": " + join(ws->NotKept);
        if (ws->FileParts && !ws->FileParts->notKept.empty() && books.insert(ws->FileParts.get()).second)
            list += "\n- the workbook: " + join(ws->FileParts->notKept);
    }
    if (list.empty())
        return {};
    return (file.empty() ? std::string("The workbook file this workbook was read from") : file) +
           " holds what this worksheet does not keep; a file saved from it leaves out:" + list;
}

// Writes the active sheet of `c` as a CSV file, saying which sheets it leaves out; a failure shows
// `failText` and the path and changes nothing.
bool WriteCsv(QWidget* owner, frmMDIChild& c, const std::string& path, const std::string& failText)
{
    // A CSV file holds one sheet: the active one.
    sheet::Worksheet& ws = c.sheet();
    if (const std::string lost = sheet::ObjectsNotKept(ws, sheet::kFileCsv);
        !lost.empty() && !Dialogs().question(owner, "RaVavuvo", QString::fromStdString(lost + " Save anyway?")))
        return false;
    // The file the sheet was read from went on past the sheet: saving over it leaves that out.
    if (ws.Csv.beyondRow > 0 && SameFile(path, ws.TableName) &&
        !Dialogs().question(owner, "RaVavuvo",
                            QString::fromStdString(sheet::BeyondSheetText(ws.Csv.beyondRow, ws.Csv.beyondCol) + " Saving over " +
                                                   path + " leaves out what the file holds beyond the sheet, which was not read. "
                                                   "Save anyway?")))
        return false;
    // A file in the Windows-1252 code page that cannot hold every character of the cells is
    // written in UTF-8 instead, once the user agreed to it.
    const sheet::Worksheet::CsvLayout::Charset was = ws.Csv.charset;
    if (const std::string lacking = CodePageLacks(ws); !lacking.empty()) {
        if (!Dialogs().question(owner, "RaVavuvo",
                                QString::fromStdString(path + " is written in the Windows-1252 code page, which has not every "
                                                       "character the cells hold (the first in " + lacking +
                                                       "). Yes writes the file in UTF-8 with a byte-order mark instead; No "
                                                       "saves nothing.")))
            return false;
        ws.Csv.charset = sheet::Worksheet::CsvLayout::Utf8Bom;
    }
    std::string notice;
    sheet::Worksheet::CsvLayout::Charset written = ws.Csv.charset;
    if (const Status s = sheet::SaveCsv(ws, path, &notice, &written); !s) {
        ws.Csv.charset = was;
        ShowMessage(failText + path, owner);
        return false;
    }
    ws.Csv.charset = written;
    ws.Csv.beyondRow = ws.Csv.beyondCol = 0; // the file holds the sheet now
    std::vector<std::string> others;
    for (int i = 0; i < c.PageCount(); ++i)
        if (i != c.ActiveIndex())
            others.push_back("\"" + c.Page(i).ws.Name + "\"");
    c.SetFile(path, sheet::kFileCsv);
    // The sheets left out are saved nowhere: closing the workbook still asks.
    c.SetModified(!others.empty());
    if (!others.empty()) {
        std::string names;
        for (size_t i = 0; i < others.size(); ++i)
            names += (i == 0 ? "" : i + 1 == others.size() ? " and " : ", ") + others[i];
        notice = path + " holds only the sheet \"" + ws.Name + "\": a CSV file holds one sheet. " +
                 (others.size() == 1 ? "The sheet " + names + " is" : "The sheets " + names + " are") +
                 " not in it; save the workbook as .xlsx to keep every sheet." + (notice.empty() ? "" : "\n\n" + notice);
    }
    if (!notice.empty())
        ShowMessage(notice, owner);
    return true;
}

} // namespace

bool MainFrame::FileMenuCommand(const std::string& name)
{
    if (name == "mnuFileNew") {
        NewSheetWindow();
    } else if (name == "mnuFileOpen") {
        OpenSheet();
    } else if (name == "mnuFileExit") {
        Exit();
    } else if (name == "mnuFileClose") {
        if (QMdiSubWindow* sub = mdi->currentSubWindow())
            sub->close();
    } else if (name == "mnuFileSave") {
        SaveSheet();
    } else if (name == "mnuFileSaveAs") {
        SaveSheetAs();
    } else if (name == "mnuFilePageSetup") {
        FilePageSetup();
    } else if (name == "mnuFilePrintPreview") {
        PrintPreview();
    } else if (name == "mnuFilePrint") {
        FilePrint(true);
    } else {
        return false;
    }
    return true;
}

void MainFrame::OpenSheet()
{
    // The open dialog starts from a worksheet: an empty frame gets one first. It is kept when
    // the dialog is cancelled and closed again, untouched, once the file has come up beside it.
    const QString folder = DialogFolder(ActiveChild(), st_.DataFolder);
    frmMDIChild* helper = nullptr;
    if (!IsSheetActive()) {
        helper = NewSheetWindow();
        if (frmMDIChild* c = ActiveChild())
            c->setFocus();
    }
    const QString path = Dialogs().openFileName(this, "Open", folder, "Worksheets (*.xlsx *.csv);;All files (*)");
    // A workbook already open comes forward: a second window over the same file would let the
    // older one's Save write over what was saved from the newer.
    if (path.isEmpty() || BringFileForward(path))
        return;
    frmMDIChild* child = ReadBook(path.toStdString());
    if (!child)
        return;
    QMdiSubWindow* sub = mdi->addSubWindow(child);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->showMaximized();
    mdi->setActiveSubWindow(sub);
    child->ss->setFocus();
    child->Refresh();
    SyncFontBoxes();
    SyncFormatBar();
    SyncProtection();
    if (helper && !helper->Modified())
        for (QMdiSubWindow* s : mdi->subWindowList())
            if (s->widget() == helper)
                s->close();
}

bool MainFrame::SaveSheet()
{
    frmMDIChild* c = ActiveChild();
    if (!c)
        return false;
    c->EndEntry(); // what is being typed is saved with the rest
    sheet::Worksheet& ws = c->sheet();
    if (ws.TableName.rfind("F1Book", 0) == 0)
        return SaveSheetAs(c) == kSaved;
    return WriteBook(*c, ws.TableName, ws.Tag, "Unable to save ");
}

int MainFrame::SaveSheetAs(frmMDIChild* child, bool warned)
{
    frmMDIChild* c = child ? child : ActiveChild();
    if (!c)
        return kNoFile;
    c->EndEntry();
    const QString workbook = "Workbook (*.xlsx)", csv = "CSV (*.csv)";
    QString type = workbook; // the workbook format is the one offered first
    const QString chosen = Dialogs().saveFileNameOfType(c, "RaVavuvo", DialogFolder(c, st_.DataFolder), workbook + ";;" + csv, type);
    if (chosen.isEmpty())
        return kNoFile;
    // The type chosen decides, unless the name was typed with the other type's extension; a name
    // without the extension of its type gets it, so that the file opens again as what it is.
    std::filesystem::path path = chosen.toStdString();
    const QString ext = QString::fromStdString(path.extension().string()).toLower();
    const int fileType = ext == ".csv" ? sheet::kFileCsv : ext == ".xlsx" ? sheet::kFileXlsx : type == csv ? sheet::kFileCsv : sheet::kFileXlsx;
    if (ext != ".csv" && ext != ".xlsx")
        path += fileType == sheet::kFileCsv ? ".csv" : ".xlsx";
    // A file another window holds stays that window's: two windows over one file would each
    // write over what the other saved. That is said before anything is asked of the file.
    if (WindowOfFile(QString::fromStdString(path.string()), c)) {
        ShowMessage(path.string() + " is open in another window. Close that window first, or save under another name.", this);
        return kNotSaved;
    }
    // The save dialog leaves the question of replacing a file to here: asked once the name is
    // complete and the file is known to be free.
    std::error_code ec;
    if (std::filesystem::exists(path, ec) &&
        !Dialogs().questionDefaultNo(this, "RaVavuvo", QString::fromStdString(path.string() + " already exists. Replace it?")))
        return kNotSaved;
    return WriteBook(*c, path.string(), fileType, "Unable to write ", warned) ? kSaved : kNotSaved;
}

namespace {

// The drawing objects over one printed page, each where its cells are printed: the page's four
// blocks (title rows and columns, and the page's own) each show the part of the objects that lies
// over their cells. `xs` and `ys` are the printed lines' edges in the printer's pixels.
template <class Width, class Height>
void paintPrintedObjects(QPainter& p, DrawLayer& layer, const sheet::Worksheet& ws, const sheet::PrintPage& pg,
                         const std::vector<int>& xs, const std::vector<int>& ys, Width colW, Height rowH, double scale)
{
    const std::function<double(int)> colSize = [&](int col) {
        return col < 1 || col > sheet::kMaxCols || ws.ColHidden(col) ? 0.0 : double(colW(col));
    };
    const std::function<double(int)> rowSize = [&](int row) {
        return row < 1 || row > sheet::kMaxRows || ws.RowHidden(row) ? 0.0 : double(rowH(row));
    };
    struct Block {
        std::vector<int> lines;
        std::vector<double> starts;
        int from = 0, to = 0; // printed extent in the printer's pixels
    };
    // An axis of the page in its title block and its own block.
    auto blocks = [](const std::vector<int>& lines, int titles, const std::vector<int>& edges) {
        std::vector<Block> out;
        for (auto [lo, hi] : {std::pair{0, titles}, std::pair{titles, static_cast<int>(lines.size())}}) {
            if (lo == hi)
                continue;
            Block b;
            for (int k = lo; k < hi; ++k) {
                b.lines.push_back(lines[static_cast<size_t>(k)]);
                b.starts.push_back(edges[static_cast<size_t>(k)]);
            }
            b.from = edges[static_cast<size_t>(lo)];
            b.to = edges[static_cast<size_t>(hi)];
            out.push_back(std::move(b));
        }
        return out;
    };
    for (const Block& across : blocks(pg.cols, pg.titleCols, xs))
        for (const Block& down : blocks(pg.rows, pg.titleRows, ys)) {
            p.save();
            p.setClipRect(QRect(across.from, down.from, across.to - across.from, down.to - down.from));
            // The layer paints in view pixels.
            p.scale(scale, scale);
            layer.PaintObjects(p, [&](sheet::SheetPoint q) {
                return QPointF(sheet::PrintedPos(across.lines, across.starts, colSize, q.x),
                               sheet::PrintedPos(down.lines, down.starts, rowSize, q.y)) / scale;
            });
            p.restore();
        }
}

} // namespace

void MainFrame::PaintSheet(QPrinter& printer)
{
    frmMDIChild* c = ActiveChild();
    if (!c)
        return;
    const sheet::Worksheet& ws = c->sheet();
    QPainter p(&printer);
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const double scale = printer.resolution() / 96.0; // the view's pixels to the printer's
    const sheet::Worksheet::Options& o = ws.ViewOptions;
    const int headW = o.printHeadings ? static_cast<int>(40 * scale) : 0;
    const int headH = o.printHeadings ? static_cast<int>(20 * scale) : 0;
    // Every line prints at the sheet's own size of it, whatever the zoom on screen.
    auto colW = [&](int col) { return std::max(1, static_cast<int>(ws.ColWidth(col) * scale)); };
    auto rowH = [&](int row) { return std::max(1, static_cast<int>(ws.RowHeight(row) * scale)); };
    sheet::PageMetrics m;
    m.pageWidth = page.width() - headW;
    m.pageHeight = page.height() - headH;
    m.rowHeight = std::max(1, static_cast<int>(ws.DefaultRowHeight * scale));
    m.colWidth = std::max(1, static_cast<int>(ws.DefaultColWidth * scale));
    m.rowSize = rowH;
    m.colSize = colW;
    QFont base = p.font();
    base.setPointSizeF(10);
    // Texts are laid out on paper as the sheet's view lays them out at 100 %: in the font each
    // cell shows in, measured on the screen and scaled to the printer, with the view's margins; so
    // a text runs over, is cut and ends on paper where the screen shows it, and the page takes in
    // only the characters the screen shows.
    QTableView* view = c->ss;
    const QFont viewFont = QApplication::font(view);
    const double marginOnScreen = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const double margin = marginOnScreen * scale;
    auto fontOf = [&](int r, int col) {
        const QVariant v = c->model().data(c->model().index(r - 1, col - 1), Qt::FontRole);
        return v.isValid() ? v.value<QFont>() : viewFont;
    };
    // The same font on paper: as large against the lines as on the screen, whatever the screen's
    // resolution (a view pixel prints as `scale` printer pixels, at 96 of them an inch).
    auto printedFont = [&](const QFont& onScreen) {
        QFont f = onScreen;
        f.setPointSizeF(QFontInfo(onScreen).pixelSize() * 72.0 / 96.0);
        return f;
    };
    // A cell's text as the view shows it: a number fitted to its column (in view pixels).
    auto textOf = [&](int r, int col, const QFont& font, double width) {
        QString text = c->model().data(c->model().index(r - 1, col - 1), Qt::DisplayRole).toString();
        if (const sheet::NumberText shown = ws.Shown(r, col); !text.isEmpty() && shown.number && !(o.showFormulas && ws.HasFormula(r, col))) {
            const QFontMetrics fm(font, view);
            const double room = width - 2 * marginOnScreen;
            text = QString::fromStdString(sheet::FitNumberText(shown, [&](std::string_view t) {
                return fm.horizontalAdvance(QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()))) <= room;
            }));
        }
        return text;
    };
    // Widths on paper: as measured on the screen, scaled.
    const std::function<double(int, int)> textWidth = [&](int r, int col) {
        const QString text = c->model().data(c->model().index(r - 1, col - 1), Qt::DisplayRole).toString();
        return text.isEmpty() ? 0.0 : QFontMetrics(fontOf(r, col), view).horizontalAdvance(text) * scale;
    };
    m.textWidth = textWidth;
    m.margin = margin;
    const std::vector<sheet::PrintPage> pages = sheet::PaginateSheet(ws, m);
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i > 0)
            printer.newPage();
        const sheet::PrintPage& pg = pages[i];
        std::vector<int> xs{headW}, ys{headH};
        for (int col : pg.cols)
            xs.push_back(xs.back() + colW(col));
        for (int r : pg.rows)
            ys.push_back(ys.back() + rowH(r));
        p.setFont(base);
        if (o.printHeadings) {
            for (size_t j = 0; j < pg.cols.size(); ++j)
                p.drawText(QRect(xs[j], 0, xs[j + 1] - xs[j], headH), Qt::AlignCenter, QString::fromStdString(sheet::ColumnName(pg.cols[j])));
            for (size_t k = 0; k < pg.rows.size(); ++k)
                p.drawText(QRect(0, ys[k], headW, ys[k + 1] - ys[k]), Qt::AlignCenter, QString::number(pg.rows[k]));
        }
        const std::vector<double> xEdges(xs.begin(), xs.end()), yEdges(ys.begin(), ys.end());
        const std::vector<sheet::PrintedCell> cells = sheet::PageCells(ws, pg, xEdges, yEdges, margin, textWidth);
        // The boxes first, then the texts over them, so that a text running over a neighbour's
        // fill stays on top.
        for (const sheet::PrintedCell& pc : cells) {
            const QRectF box(QPointF(pc.x0, pc.y0), QPointF(pc.x1, pc.y1));
            const sheet::CellFormat& f = ws.Format(pc.row, pc.col);
            if (f.fillColor != sheet::kNoColor)
                p.fillRect(box, QColor(QRgb(0xFF000000u | static_cast<uint32_t>(f.fillColor))));
            if (o.printGridlines) {
                p.setPen(QPen(Qt::lightGray, 0));
                p.drawLine(box.topLeft(), box.topRight());
                p.drawLine(box.bottomLeft(), box.bottomRight());
                if (!pc.coveredLeft)
                    p.drawLine(box.topLeft(), box.bottomLeft());
                if (!pc.coveredRight)
                    p.drawLine(box.topRight(), box.bottomRight());
            }
            sheet::PaintCellBorders(p, box, f, scale);
        }
        for (const sheet::PrintedCell& pc : cells) {
            if (!pc.text)
                continue;
            const QRectF box(QPointF(pc.x0, pc.y0), QPointF(pc.x1, pc.y1));
            const QFont font = fontOf(pc.row, pc.col);
            const QString text = textOf(pc.row, pc.col, font, box.width() / scale);
            if (text.isEmpty())
                continue;
            const QModelIndex at = c->model().index(pc.row - 1, pc.col - 1);
            p.setFont(printedFont(font));
            const QVariant fg = c->model().data(at, Qt::ForegroundRole);
            p.setPen(fg.isValid() ? fg.value<QColor>() : QColor(Qt::black));
            const auto align = Qt::Alignment(c->model().data(at, Qt::TextAlignmentRole).toInt());
            if (text.contains('\n')) {
                p.save();
                p.setClipRect(box);
                p.drawText(box.adjusted(margin, 0, -margin, 0), align, text);
                p.restore();
                continue;
            }
            // One line: where the view draws it and what of it the view shows.
            const QFontMetricsF fm(font, view);
            const double width = QFontMetrics(font, view).horizontalAdvance(text) * scale;
            // The view's grid line takes the last pixel of the cell a text ends in.
            const double grid = ws.ViewOptions.gridlines ? scale : 0;
            double start = 0, from = box.left(), to = box.right() - grid;
            if (const std::optional<sheet::Worksheet::TextRun>& run = pc.run) {
                // Running over the empty cells beside it, as on screen.
                start = run->textX;
                from = run->x0;
                to = run->x1 - grid;
            } else if (align & Qt::AlignRight) {
                start = box.right() - margin - width;
            } else if (align & Qt::AlignHCenter) {
                start = box.center().x() - width / 2;
            } else {
                start = box.left() + margin;
            }
            auto [first, end] = sheet::ShownChars(
                static_cast<size_t>(text.size()), [&](size_t n) { return fm.horizontalAdvance(text.left(static_cast<qsizetype>(n))) * scale; },
                start, from, to);
            if (first >= end)
                continue;
            // Whole characters of two units are kept whole.
            if (first > 0 && text.at(static_cast<qsizetype>(first)).isLowSurrogate())
                --first;
            if (end < static_cast<size_t>(text.size()) && text.at(static_cast<qsizetype>(end)).isLowSurrogate())
                ++end;
            const QString shown = text.mid(static_cast<qsizetype>(first), static_cast<qsizetype>(end - first));
            const double x = start + fm.horizontalAdvance(text.left(static_cast<qsizetype>(first))) * scale;
            p.save();
            p.setClipRect(QRectF(from, box.top(), to - from, box.height()));
            p.drawText(QRectF(x, box.top(), QFontMetricsF(p.font(), p.device()).horizontalAdvance(shown) + 1, box.height()),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
            p.restore();
        }
        if (c->page().draw && !ws.Objects.Empty())
            paintPrintedObjects(p, *c->page().draw, ws, pg, xs, ys, colW, rowH, scale);
    }
}

void MainFrame::FilePrint(bool showDialog)
{
    frmMDIChild* c = ActiveChild();
    if (!c)
        return;
    QPrinter printer(QPrinter::HighResolution);
    ApplyPageSetup(printer, c->sheet());
    // The print dialog suggests the workbook's own name, as a PDF file beside it.
    printer.setDocName(QFileInfo(QString::fromStdString(c->sheet().TableName)).completeBaseName());
    // Without the dialog the sheet goes to the default printer; with none installed the dialog
    // offers a PDF file instead.
    const bool noPrinter = QPrinterInfo::defaultPrinter().isNull();
    if (noPrinter)
        printer.setOutputFileName(PdfPathFor(*c));
    if (showDialog || noPrinter) {
        if (!Dialogs().print(this, printer))
            return;
    }
    PaintSheet(printer);
}

void MainFrame::PrintPreview()
{
    if (!IsSheetActive())
        return;
    QPrinter printer(QPrinter::HighResolution);
    ApplyPageSetup(printer, *ActiveSheet());
    QPrintPreviewDialog dlg(&printer, this);
    dlg.setObjectName("dlgPrintPreview");
    connect(&dlg, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* pr) { PaintSheet(*pr); });
    // The preview closes from its own tool bar too: without a window manager it has no title bar.
    if (auto* bar = dlg.findChild<QToolBar*>()) {
        bar->addSeparator();
        QAction* close = bar->addAction("Close", &dlg, &QDialog::reject);
        close->setObjectName("cmdClose");
        close->setToolTip("Close the preview");
    }
    dlg.exec();
}

bool MainFrame::WriteBook(frmMDIChild& c, const std::string& path, int type, const std::string& failText, bool warned)
{
    if (type == sheet::kFileCsv)
        return WriteCsv(this, c, path, failText);
    std::vector<const sheet::Worksheet*> sheets;
    for (int i = 0; i < c.PageCount(); ++i)
        sheets.push_back(&c.Page(i).ws);

    // Saving over the workbook file the sheets were read from names first what of the file the
    // worksheet does not keep, and offers to save under another name instead; so does Save As
    // back over that file once the workbook was saved as CSV.
    const bool overRead = SameFile(path, c.sheet().TableName) ||
                          std::any_of(sheets.begin(), sheets.end(), [&](const sheet::Worksheet* ws) {
                              return ws->FileParts && !ws->FileParts->file.empty() && SameFile(path, ws->FileParts->file);
                          });
    if (type == sheet::kFileXlsx && overRead) {
        if (const std::string parts = sheet::PartsNotKept(sheets, path); !parts.empty()) {
            const int answer = Dialogs().questionYesNoCancel(this, "RaVavuvo", QString::fromStdString(parts));
            // No: the workbook goes under another name; what happened there is what happened.
            if (answer == 0)
                return SaveSheetAs(&c, true) == kSaved;
            if (answer != 1)
                return false;
        }
    } else if (type == sheet::kFileXlsx && !warned) {
        // Written under a new name, the workbook leaves out the same: said the same way first.
        if (const std::string parts = PartsLeftOut(sheets); !parts.empty() &&
            !Dialogs().question(this, "RaVavuvo", QString::fromStdString(parts + "\n\nSave it as " + path + " all the same?")))
            return false;
    }

    // A format that cannot keep the drawing objects says which it leaves out before it writes.
    std::string lost;
    for (const sheet::Worksheet* ws : sheets)
        lost += sheet::ObjectsNotKept(*ws, type);
    if (!lost.empty() && !Dialogs().question(this, "RaVavuvo", QString::fromStdString(lost + " Save anyway?")))
        return false;
    if (const Status s = sheet::SaveBookFile(sheets, path, type); !s) {
        const std::string limit = sheet::LimitMet(s); // a limit met is said beside the failure
        ShowMessage(failText + path + (limit.empty() ? "" : "\n\n" + limit), this);
        return false;
    }
    c.SetFile(path, type);
    c.SetModified(false);
    for (int i = 0; i < c.PageCount(); ++i)
        sheet::ForgetPartsNotKept(c.Page(i).ws);
    return true;
}

frmMDIChild* MainFrame::ReadBook(const std::string& path)
{
    std::vector<sheet::Worksheet> sheets;
    int type = 0;
    // Everything is read before any window changes: a damaged file leaves the workbooks as they were.
    Status s = Status::Ok();
    std::string notice; // what reading changed to open the file
    try {
        s = sheet::LoadBookFile(sheets, path, type, &notice);
    } catch (const std::exception& e) {
        s = Status::Error("Cannot read " + path + ": " + e.what());
    }
    if (!s) {
        // The reader's reason follows on its own line: which part of the file it could not take.
        ShowMessage("Unable to load " + path + (s.message().empty() ? "" : "\n\n" + s.message()), this);
        return nullptr;
    }
    frmMDIChild* child = nullptr;
    try {
        child = new frmMDIChild(*this);
    } catch (const std::exception&) {
        ShowMessage("Unable to load " + path, this);
        return nullptr;
    }
    child->Page(0).ws = std::move(sheets.front());
    child->tabs->setTabText(0, QString::fromStdString(child->Page(0).ws.Name));
    child->Page(0).ApplyOptions();
    for (size_t i = 1; i < sheets.size(); ++i)
        child->AppendSheet(std::move(sheets[i]));
    child->SetFile(path, type);
    if (type == sheet::kFileCsv) {
        // A CSV file has no column widths: a column whose dates do not fit widens to them, as it
        // does when they are typed.
        sheet::Worksheet& ws = child->Page(0).ws;
        ws.ForEachCell(sheet::Range{1, 1, sheet::kMaxRows, sheet::kMaxCols}, [&](int r, int col) {
            if (sheet::IsDateFormat(ws.Format(r, col).numberFormat))
                child->Page(0).model().FitTypedDate(r, col, ws.Entry(r, col));
            return true;
        });
    }
    child->SetModified(false);
    if (!notice.empty())
        ShowMessage(path + ":\n" + notice, this);
    for (int i = 0; i < child->PageCount(); ++i)
        if (const auto loop = child->Page(i).ws.CircularCells(); !loop.empty()) {
            ShowMessage(sheet::CircularNotice(child->Page(i).ws, loop.front().first, loop.front().second), this);
            break;
        }
    return child;
}

bool MainFrame::CloseSheetWindows()
{
    for (QMdiSubWindow* sub : mdi->subWindowList())
        if (!sub->close())
            return false;
    return mdi->subWindowList().isEmpty();
}

void MainFrame::Exit()
{
    // Every changed worksheet asks its save question first; a cancelled question keeps the window
    // and the program.
    if (!CloseSheetWindows())
        return;
    close();
    if (sheetwin::FrameHooks().endProgram)
        sheetwin::FrameHooks().endProgram();
    else
        QCoreApplication::quit();
}

namespace {

// The workbook format's paper codes and the page sizes they stand for.
const std::pair<int, QPageSize::PageSizeId> kPapers[] = {
    {1, QPageSize::Letter}, {5, QPageSize::Legal}, {7, QPageSize::Executive},
    {8, QPageSize::A3},     {9, QPageSize::A4},    {11, QPageSize::A5},
};

int PaperCode(QPageSize::PageSizeId id)
{
    for (const auto& [code, size] : kPapers)
        if (size == id)
            return code;
    return 0;
}

} // namespace

void MainFrame::ApplyPageSetup(QPrinter& printer, const sheet::Worksheet& ws)
{
    const sheet::Worksheet::PageSetup& p = ws.Page;
    for (const auto& [code, size] : kPapers)
        if (code == p.paper)
            printer.setPageSize(QPageSize(size));
    printer.setPageOrientation(p.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Margins the sheet was never given leave the printer's own.
    const sheet::Worksheet::PageSetup plain;
    if (p.left != plain.left || p.right != plain.right || p.top != plain.top || p.bottom != plain.bottom)
        printer.setPageMargins(QMarginsF(p.left, p.top, p.right, p.bottom), QPageLayout::Inch);
}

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
    p.left = inches(m.left());
    p.right = inches(m.right());
    p.top = inches(m.top());
    p.bottom = inches(m.bottom());
    if (!(p == ws.Page)) {
        ws.Page = p;
        ws.Modified = true;
    }
}

QString MainFrame::PdfPathFor(const frmMDIChild& c) const
{
    const std::string& table = const_cast<frmMDIChild&>(c).sheet().TableName;
    const QFileInfo file(QString::fromStdString(table));
    // A workbook not yet saved has no folder of its own: the data folder, where saving starts.
    const QString folder = file.isAbsolute() ? file.absolutePath() : QString::fromStdString(st_.DataFolder.string());
    return QDir(folder).filePath(file.completeBaseName() + ".pdf");
}

} // namespace kel
