#include "stats/widgets/statsgridmodel.h"

#include <QColor>
#include <QFont>
#include <QHeaderView>

#include "base/vbnum.h"

namespace kel {

namespace {

QColor toQColor(uint32_t c) { return QColor(colour::RedOf(c), colour::GreenOf(c), colour::BlueOf(c)); }

bool looksNumeric(const std::string& s)
{
    for (char ch : s) {
        if (ch >= '0' && ch <= '9')
            return true;
        if (ch != '-' && ch != '+' && ch != '$' && ch != '.' && ch != '(' && ch != ' ')
            return false;
    }
    return false;
}

Qt::Alignment toQtAlignment(CellAlign a, const std::string& text)
{
    switch (a) {
    case CellAlign::LeftTop: return Qt::AlignLeft | Qt::AlignTop;
    case CellAlign::LeftCenter: return Qt::AlignLeft | Qt::AlignVCenter;
    case CellAlign::LeftBottom: return Qt::AlignLeft | Qt::AlignBottom;
    case CellAlign::CenterTop: return Qt::AlignHCenter | Qt::AlignTop;
    case CellAlign::CenterCenter: return Qt::AlignCenter;
    case CellAlign::CenterBottom: return Qt::AlignHCenter | Qt::AlignBottom;
    case CellAlign::RightTop: return Qt::AlignRight | Qt::AlignTop;
    case CellAlign::RightCenter: return Qt::AlignRight | Qt::AlignVCenter;
    case CellAlign::RightBottom: return Qt::AlignRight | Qt::AlignBottom;
    case CellAlign::General: break;
    }
    return (looksNumeric(text) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

int toPixels(int twips, int twipsPerPixel)
{
    return twipsPerPixel > 0 ? CLngClamped(static_cast<double>(twips) / twipsPerPixel) : twips;
}

} // namespace

StatsGridModel::StatsGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void StatsGridModel::setTable(TableModel table)
{
    beginResetModel();
    table_ = std::move(table);
    endResetModel();
}

int StatsGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : table_.rows();
}

int StatsGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : table_.cols();
}

QVariant StatsGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= table_.rows() || index.column() >= table_.cols())
        return {};
    const Cell& cell = table_.cell(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole: {
        // Two-line headings are written with a carriage return.
        QString text = QString::fromUtf8(cell.text.data(), static_cast<qsizetype>(cell.text.size()));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        return text;
    }
    case Qt::BackgroundRole:
        return cell.look.back ? QVariant(toQColor(*cell.look.back)) : QVariant();
    case Qt::ForegroundRole:
        return cell.look.fore ? QVariant(toQColor(*cell.look.fore)) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(
            toQtAlignment(table_.alignmentAt(index.row(), index.column()), cell.text));
    case Qt::FontRole:
        if (cell.look.bold) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    default:
        return {};
    }
}

StatsGrid::StatsGrid(QWidget* parent) : QTableView(parent), model_(new StatsGridModel(this))
{
    setModel(model_);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void StatsGrid::showTable(TableModel table, int twipsPerPixel)
{
    setUpdatesEnabled(false);
    clearSpans();
    model_->setTable(std::move(table));
    const TableModel& t = model_->table();
    for (int c = 0; c < t.cols(); ++c) {
        int w = t.colWidth(c);
        setColumnHidden(c, w == 0);
        if (w == TableModel::kAutoWidth)
            resizeColumnToContents(c);
        else if (w > 0)
            setColumnWidth(c, toPixels(w, twipsPerPixel));
    }
    for (int r = 0; r < t.rows(); ++r)
        if (t.rowHeight(r) > 0)
            setRowHeight(r, toPixels(t.rowHeight(r), twipsPerPixel));
    for (const CellSpan& s : t.mergedSpans())
        setSpan(s.row, s.col, s.rows, s.cols);
    setUpdatesEnabled(true);
}

} // namespace kel
