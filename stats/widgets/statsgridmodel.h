#pragma once
// The statistics grids on Qt: a table model over a TableModel, and a QTableView that shows one
// with its widths, hidden columns, row heights and merged cells.
#include <QAbstractTableModel>
#include <QTableView>

#include "stats/tablemodel.h"

namespace kel {

class StatsGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit StatsGridModel(QObject* parent = nullptr);

    // Replaces the whole table: nothing of the previous one stays.
    void setTable(TableModel table);
    const TableModel& table() const { return table_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    TableModel table_;
};

// A grid that shows one TableModel at a time. Headings are the table's own fixed rows and
// columns, so the view's header sections stay hidden.
class StatsGrid : public QTableView {
    Q_OBJECT
public:
    explicit StatsGrid(QWidget* parent = nullptr);

    // Shows `table`; widths and heights in twips become pixels at `twipsPerPixel`.
    void showTable(TableModel table, int twipsPerPixel);
    const TableModel& table() const { return model_->table(); }

private:
    StatsGridModel* model_;
};

} // namespace kel
