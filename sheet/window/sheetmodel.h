#pragma once
// The worksheet as a table model: what the worksheet window's table view shows and edits.
#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <functional>
#include <string>
#include <vector>

class QLineEdit;
class QPainter;

namespace kel::sheet {

class Worksheet;
struct CellFormat;
struct OverflowRun;

// The borders of a cell drawn inside `cell` (on screen or on a printed page); `scale` is the size
// of one screen pixel in the painter's units.
void PaintCellBorders(QPainter& p, const QRectF& cell, const CellFormat& f, double scale);

// Makes `edit` take no more characters than a cell holds (kMaxCellText); typing or pasting beyond
// that says so beside it, and the rest is not taken.
void HoldToCellLimit(QLineEdit* edit);

// Paints each cell of the worksheet's view as the standard delegate does, then the cell's borders
// and, when the sheet shows gridlines, its right and bottom grid lines (the view draws none of its
// own): the line between a cell and an empty one that a text runs over into is left out.
class SheetCellDelegate : public QStyledItemDelegate {
public:
    SheetCellDelegate(const Worksheet& ws, QObject* parent) : QStyledItemDelegate(parent), ws_(ws) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Called with the text of a cell's editor each time it changes, from the text it opens with on.
    std::function<void(const QString&)> editorText;
    // The room a cell asks for (a double click on a column's edge fits the column to it): its
    // whole text, a number's included, never the text fitted to the column as it is.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    // A number's text fitted to the cell: the general form shortened, a fill repeated, "#" marks
    // for a fixed format too wide (never the view's "..." cut).
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    // Text longer than its cell runs over into the empty cells beside it (to the right, to the
    // left for right-aligned text, both ways for centred text) and is cut at the first cell that
    // holds something. Finds the texts that reach the cell, its own or a neighbour's; false when
    // the cell is drawn as the standard delegate draws it.
    bool OverflowsAt(const QStyleOptionViewItem& option, const QModelIndex& index, std::vector<OverflowRun>& runs) const;
    // Paints the cell (within option.rect) with its part of those texts.
    void PaintOverflow(QPainter& p, const QStyleOptionViewItem& option, const QModelIndex& index,
                       const std::vector<OverflowRun>& runs) const;

    const Worksheet& ws_;
};

class SheetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SheetModel(Worksheet& ws, QObject* parent = nullptr) : QAbstractTableModel(parent), ws_(ws) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // After `entry` was put into (r, c), typed or pasted: a date or a time too wide for its
    // column widens it (ColumnWidened).
    void FitTypedDate(int r, int c, const std::string& entry);
    // The worksheet changed from outside the view: everything is shown again.
    void Refresh();
    Worksheet& sheet() { return ws_; }
    // The file names of the workbook's links to other workbooks, in order: the entries shown
    // (EditRole, and the edit bar) name the other workbooks by them (ShownEntry).
    std::vector<std::string> LinkedFiles() const;

signals:
    // A typed date or time widened its column to the width the date needs, as spreadsheets do
    // (never narrowed): the view applies the sheet's line sizes again.
    void ColumnWidened(int col);

private:
    Worksheet& ws_;
};

} // namespace kel::sheet
