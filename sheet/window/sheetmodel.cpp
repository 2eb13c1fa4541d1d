#include "sheet/window/sheetmodel.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QTableView>
#include <QToolTip>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "sheet/typedentry.h"
#include "sheet/worksheet.h"
#include "ui/messages.h"

namespace kel::sheet {

void PaintCellBorders(QPainter& p, const QRectF& cell, const CellFormat& f, double scale)
{
    if (!(f.borders & kBorderAll))
        return;
    const QColor colour = f.borderColor == kNoColor ? QColor(Qt::black) : QColor(QRgb(0xFF000000u | static_cast<uint32_t>(f.borderColor)));
    const bool twin = f.borderLine == kLineDouble;
    const double w = scale * (f.borderLine == kLineThick ? 3 : f.borderLine == kLineMedium ? 2 : 1);
    QPen pen(colour, w, f.borderLine == kLineDashed ? Qt::DashLine : Qt::SolidLine, Qt::SquareCap);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Each side lies just inside the cell, so that the neighbouring cells and the grid leave it
    // whole; a double line has a second thin line two pixels further in.
    const QRectF in = cell.adjusted(w / 2, w / 2, -w / 2, -w / 2);
    const double gap = 2 * scale + w;
    auto side = [&](int bit, QPointF a, QPointF b, QPointF inward) {
        if (!(f.borders & bit))
            return;
        p.drawLine(a, b);
        if (twin)
            p.drawLine(a + inward * gap, b + inward * gap);
    };
    side(kBorderLeft, in.topLeft(), in.bottomLeft(), {1, 0});
    side(kBorderRight, in.topRight(), in.bottomRight(), {-1, 0});
    side(kBorderTop, in.topLeft(), in.topRight(), {0, 1});
    side(kBorderBottom, in.bottomLeft(), in.bottomRight(), {0, -1});
    p.restore();
}

namespace {

// Where a text runs over: the part of the row it may use (x0 to x1) and where it starts.
struct Overflow {
    int x0 = 0, x1 = 0, textX = 0, textWidth = 0;
};

// Whether a cell stops a text running over from its neighbour.
bool Holds(const Worksheet& ws, int row, int col)
{
    return ws.MergedAt(row, col) || ws.ValueAt(row, col).kind != Value::Empty;
}

// How the text of the cell at view row `row0`, column `col0` (its style option `src`) runs over,
// by the sheet's rule for it (Worksheet::RunOver); nothing when it does not.
std::optional<Overflow> OverflowOf(const QTableView& view, const Worksheet& ws, const QStyleOptionViewItem& src,
                                   int row0, int col0, int margin)
{
    if (src.text.isEmpty())
        return std::nullopt;
    Overflow o;
    o.textWidth = QFontMetrics(src.font).horizontalAdvance(src.text);
    const std::optional<Worksheet::TextRun> run = ws.RunOver(row0 + 1, col0 + 1, o.textWidth, margin, [&](int col) {
        return view.isColumnHidden(col - 1) ? 0.0 : double(view.columnWidth(col - 1));
    });
    if (!run)
        return std::nullopt;
    const int x = view.columnViewportPosition(col0);
    o.x0 = x + static_cast<int>(run->x0);
    o.x1 = x + static_cast<int>(run->x1);
    o.textX = x + static_cast<int>(run->textX);
    return o;
}

} // namespace

// A text that runs over, with the style it is drawn in.
struct OverflowRun {
    QStyleOptionViewItem style;
    Overflow o;
};

bool SheetCellDelegate::OverflowsAt(const QStyleOptionViewItem& option, const QModelIndex& index, std::vector<OverflowRun>& runs) const
{
    const auto* view = qobject_cast<const QTableView*>(option.widget);
    const int row = index.row() + 1, col = index.column() + 1;
    if (!view || ws_.ViewOptions.showFormulas || ws_.MergedAt(row, col))
        return false;
    QStyle* style = view->style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const Value::Kind kind = ws_.ValueAt(row, col).kind;
    if (kind == Value::Text) {
        QStyleOptionViewItem own = option;
        initStyleOption(&own, index);
        const std::optional<Overflow> o = OverflowOf(*view, ws_, own, index.row(), index.column(), margin);
        if (!o)
            return false;
        runs.push_back({own, *o});
        return true;
    }
    if (kind != Value::Empty)
        return false;
    // The nearest cell on each side that holds something may run over into this one.
    for (int step : {-1, 1}) {
        for (int k = index.column() + step; k >= 0 && k < kMaxCols && std::abs(k - index.column()) <= kRunOverReach; k += step) {
            if (view->isColumnHidden(k) || !Holds(ws_, row, k + 1))
                continue;
            QStyleOptionViewItem src = option;
            initStyleOption(&src, index.sibling(index.row(), k));
            const std::optional<Overflow> o = OverflowOf(*view, ws_, src, index.row(), k, margin);
            if (o && o->x0 < option.rect.right() + 1 && o->x1 > option.rect.left())
                runs.push_back({src, *o});
            break;
        }
    }
    return !runs.empty();
}

void SheetCellDelegate::PaintOverflow(QPainter& p, const QStyleOptionViewItem& option, const QModelIndex& index,
                                      const std::vector<OverflowRun>& runs) const
{
    // The cell as the view draws it, without a text; then each text's part within the cell.
    const QWidget* view = option.widget;
    QStyle* style = view->style();
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    cell.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, &p, view);
    const bool selected = option.state & QStyle::State_Selected;
    for (const auto& [src, o] : runs) {
        p.save();
        p.setClipRect(QRect(o.x0, option.rect.top(), o.x1 - o.x0, option.rect.height()) & option.rect);
        p.setFont(src.font);
        p.setPen(selected ? option.palette.color(QPalette::HighlightedText) : src.palette.color(QPalette::Text));
        p.drawText(QRect(o.textX, option.rect.top(), o.textWidth + 1, option.rect.height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, src.text);
        p.restore();
    }
}

void SheetCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    std::vector<OverflowRun> runs;
    const bool over = OverflowsAt(option, index, runs);
    const bool grid = ws_.ViewOptions.gridlines && option.widget;
    // A text running on into the next cell covers the line between them.
    bool coveredRight = false;
    for (const OverflowRun& r : runs)
        coveredRight |= r.o.x0 <= option.rect.left() && r.o.x1 > option.rect.right() + 1;
    // The grid lines take the last pixel of the cell's width and height, as the view's own grid
    // does; the cell is drawn within the rest (and over its right line where a text covers it).
    QStyleOptionViewItem cell = option;
    if (grid)
        cell.rect.adjust(0, 0, coveredRight ? 0 : -1, -1);
    if (over) {
        PaintOverflow(*painter, cell, index, runs);
    } else {
        // A number is fitted to the whole cell, as a text is measured for running over; only
        // then does the grid line take its pixel off the area the text is drawn in.
        QStyleOptionViewItem shown = option;
        initStyleOption(&shown, index);
        shown.rect = cell.rect;
        const QWidget* widget = option.widget;
        (widget ? widget->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &shown, painter, widget);
    }
    const QRect inner = grid ? option.rect.adjusted(0, 0, -1, -1) : option.rect;
    PaintCellBorders(*painter, QRectF(inner), ws_.Format(index.row() + 1, index.column() + 1), 1.0);
    if (!grid)
        return;
    const QRect& r = option.rect;
    const int hint = option.widget->style()->styleHint(QStyle::SH_Table_GridLineColor, &option, option.widget);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(QColor::fromRgba(static_cast<QRgb>(hint)), 0));
    painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    if (!coveredRight)
        painter->drawLine(r.right(), r.top(), r.right(), r.bottom());
    painter->restore();
}

void HoldToCellLimit(QLineEdit* edit)
{
    edit->setMaxLength(static_cast<int>(kMaxCellText));
    QObject::connect(edit, &QLineEdit::inputRejected, edit, [edit] {
        QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())),
                           QStringLiteral("A cell holds at most 32,767 characters; the rest was not taken."), edit);
    });
}

QWidget* SheetCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        HoldToCellLimit(line);
        if (editorText)
            QObject::connect(line, &QLineEdit::textChanged, line, editorText);
    }
    return editor;
}

QSize SheetCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem wide = option;
    wide.rect.setWidth(1 << 20);
    return QStyledItemDelegate::sizeHint(wide, index);
}

void SheetCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // A text too long for its cell (a merged cell's included) is cut at the cell's edge, never
    // ended with "...", and never wrapped at its blanks (in a cell of one line's height a wrapped
    // text would show its first line ended with "...").
    option->textElideMode = Qt::ElideNone;
    option->features &= ~QStyleOptionViewItem::WrapText;
    const int r = index.row() + 1, c = index.column() + 1;
    if (option->text.isEmpty() || (ws_.ViewOptions.showFormulas && ws_.HasFormula(r, c)))
        return;
    const NumberText shown = ws_.Shown(r, c);
    if (!shown.number)
        return;
    // The text's room: the cell less the margins the style draws it within.
    const QStyle* style = option->widget ? option->widget->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option->widget) + 1;
    const int room = option->rect.width() - 2 * margin;
    const QFontMetrics metrics(option->font);
    option->text = QString::fromStdString(FitNumberText(shown, [&](std::string_view t) {
        return metrics.horizontalAdvance(QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()))) <= room;
    }));
}

int SheetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kMaxRows; }
int SheetModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kMaxCols; }

QVariant SheetModel::data(const QModelIndex& index, int role) const
{
    const int r = index.row() + 1, c = index.column() + 1;
    switch (role) {
    case Qt::DisplayRole: {
        const Worksheet::Options& o = ws_.ViewOptions;
        if (o.showFormulas && ws_.HasFormula(r, c))
            return QString::fromStdString(ShownEntry(ws_.Entry(r, c), LinkedFiles()));
        if (!o.showZeros) {
            const Value v = ws_.ValueAt(r, c);
            if (v.kind == Value::Number && v.number == 0)
                return QString();
        }
        return QString::fromStdString(ws_.Text(r, c));
    }
    case Qt::BackgroundRole: {
        const CellFormat& f = ws_.Format(r, c);
        if (f.fillColor == kNoColor)
            return {};
        return QColor(QRgb(0xFF000000u | static_cast<uint32_t>(f.fillColor)));
    }
    case Qt::ForegroundRole: {
        // A colour the number format gives for the value comes before the font's.
        if (const int32_t shown = ws_.Shown(r, c).color; shown >= 0)
            return QColor(QRgb(0xFF000000u | static_cast<uint32_t>(shown)));
        const CellFormat& f = ws_.Format(r, c);
        if (f.fontColor == kNoColor)
            return {};
        return QColor(QRgb(0xFF000000u | static_cast<uint32_t>(f.fontColor)));
    }
    case Qt::EditRole:
        return QString::fromStdString(ShownEntry(ws_.Entry(r, c), LinkedFiles()));
    case Qt::TextAlignmentRole: {
        const CellFormat& f = ws_.Format(r, c);
        Qt::Alignment h = Qt::AlignLeft;
        switch (f.hAlign) {
        case kAlignLeft:
            h = Qt::AlignLeft;
            break;
        case kAlignRight:
            h = Qt::AlignRight;
            break;
        case kAlignCenter:
        case kAlignAcross:
            h = Qt::AlignHCenter;
            break;
        default: {
            // General alignment: numbers to the right, logical values and errors centred, text left.
            const Value::Kind k = ws_.ValueAt(r, c).kind;
            h = k == Value::Number                            ? Qt::AlignRight
                : k == Value::Logical || k == Value::Error ? Qt::AlignHCenter
                                                           : Qt::AlignLeft;
            break;
        }
        }
        return QVariant::fromValue(h | Qt::AlignVCenter);
    }
    case Qt::FontRole: {
        const CellFormat& f = ws_.Format(r, c);
        // A cell without a font of its own shows the sheet's default font.
        const Worksheet::Font& d = ws_.DefaultFont;
        const bool sheetFont = !(d == Worksheet::Font{});
        if (!sheetFont && (f.plain() || (!f.bold && !f.italic && !f.underline && f.fontName.empty() && f.fontSize == 0)))
            return {};
        QFont font;
        if (!f.fontName.empty())
            font.setFamily(QString::fromStdString(f.fontName));
        else if (!d.name.empty())
            font.setFamily(QString::fromStdString(d.name));
        if (f.fontSize > 0)
            font.setPointSizeF(f.fontSize / 20.0);
        else if (d.size > 0)
            font.setPointSizeF(d.size / 20.0);
        font.setBold(f.bold || d.bold);
        font.setItalic(f.italic || d.italic);
        font.setUnderline(f.underline);
        return font;
    }
    default:
        return {};
    }
}

bool SheetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || ws_.Protected)
        return false;
    const int r = index.row() + 1, c = index.column() + 1;
    const std::string typed = value.toString().toStdString();
    const std::string was = ws_.Entry(r, c);
    const std::vector<std::string> links = LinkedFiles();
    // The entry given back as it was shown changes nothing: a number shows to 15 digits and a time
    // to the second, so entering that text again would round what the cell holds.
    if (typed == ShownEntry(was, links))
        return true;
    const std::string entry = KeptEntry(typed, links, was);
    // An array formula over several cells is one block: typing changes it only as a whole, by
    // its formula in braces typed into any of its cells.
    if (const std::optional<Range> block = ws_.ArrayBlock(r, c)) {
        const std::string array = KeptEntry(typed, links, ws_.Entry(block->r1, block->c1));
        if (!(array.size() > 3 && array.compare(0, 2, "{=") == 0 && array.back() == '}')) {
            ShowMessage(Worksheet::kPartOfArray);
            return false;
        }
        ws_.SetArrayFormula(block->r1, block->c1, array.substr(2, array.size() - 3), block->r2 - block->r1 + 1,
                            block->c2 - block->c1 + 1);
        Refresh();
        return true;
    }
    ws_.SetEntry(r, c, entry);
    FitTypedDate(r, c, entry);
    if (ws_.HasFormula(r, c) && (ws_.ValueAt(r, c), ws_.InLoop(r, c)))
        ShowMessage(CircularNotice(ws_, r, c));
    Refresh();
    return true;
}

std::vector<std::string> SheetModel::LinkedFiles() const
{
    std::vector<std::string> out;
    if (ws_.FileParts)
        for (const Worksheet::BookParts::Link& link : ws_.FileParts->links)
            out.push_back(LinkedFileName(link.rels));
    return out;
}

void SheetModel::FitTypedDate(int r, int c, const std::string& entry)
{
    if (!ReadTypedDate(entry) || ws_.ColHidden(c) || ws_.ValueAt(r, c).kind != Value::Number)
        return;
    const QVariant f = data(index(r - 1, c - 1), Qt::FontRole);
    const QFontMetrics fm(f.isValid() ? f.value<QFont>() : QApplication::font("QTableView"));
    // The text, the cell's margins on either side and its grid line.
    const int need = fm.horizontalAdvance(QString::fromStdString(ws_.Text(r, c))) + 10;
    if (need > ws_.ColWidth(c)) {
        ws_.SetColWidth(c, c, std::min(need, kMaxColWidth));
        emit ColumnWidened(c);
    }
}

QVariant SheetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return QString::fromStdString(ColumnName(section + 1));
    return section + 1;
}

Qt::ItemFlags SheetModel::flags(const QModelIndex& index) const
{
    // A protected sheet's cells take no entries.
    return ws_.Protected ? QAbstractTableModel::flags(index) : QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

void SheetModel::Refresh()
{
    // Formulas anywhere may have changed: the whole sheet is shown again.
    emit dataChanged(index(0, 0), index(kMaxRows - 1, kMaxCols - 1));
}

} // namespace kel::sheet
