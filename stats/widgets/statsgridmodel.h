#pragma once
// The statistics grids on Qt: a table model over a TableModel, and a QTableView that shows one
// with its widths, hidden columns, row heights and merged cells.
#include <QAbstractTableModel>
#include <QTableView>

#include "stats/tablemodel.h"

namespace kel {

// A cell with a flood (TableModel's Cell::flood) gives as its background a brush that fills the
// share of the cell's width from the left in green, the cell's background after it.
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
// columns, so the view's header sections stay hidden. The fixed rows and columns stay in view
// while the rest scrolls: three panes over the same model lie over the grid's top band, left
// band and the corner where they meet, and follow its scrolling, sizes and merged cells.
class StatsGrid : public QTableView {
    Q_OBJECT
public:
    explicit StatsGrid(QWidget* parent = nullptr);

    // Shows `table`; widths and heights in twips become pixels at `twipsPerPixel`.
    void showTable(TableModel table, int twipsPerPixel);
    const TableModel& table() const { return model_->table(); }

    // Link mode: no column stays fixed, so the table's heading column scrolls, is selected and
    // copied like any other; off again, the table's own fixed columns come back.
    void setNoFixedColumns(bool on);
    // The columns kept in view at the left: the table's fixed columns, none in link mode.
    int fixedColumns() const;

    // Scrolls as a plain grid does, but a body cell is brought into view below and beside the
    // fixed bands rather than under them, and a heading cell (always in view) scrolls nothing.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    void updateGeometries() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableView* makePane(const char* name);
    void syncPanes();  // sections, spans and look of the panes from the grid
    void placePanes(); // pane sizes from the fixed bands
    int bandHeight() const;
    int bandWidth() const;

    StatsGridModel* model_;
    bool noFixedColumns_ = false;
    QTableView* topPane_ = nullptr;    // fixed rows, scrolls across with the grid
    QTableView* leftPane_ = nullptr;   // fixed columns, scrolls up and down with the grid
    QTableView* cornerPane_ = nullptr; // fixed rows and columns, never scrolls
};

} // namespace kel
