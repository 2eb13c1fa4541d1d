#pragma once
// The worksheet as a table model: what the worksheet window's table view shows and edits.
#include <QAbstractTableModel>

namespace kel::sheet {

class Worksheet;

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

    // The worksheet changed from outside the view: everything is shown again.
    void Refresh();
    Worksheet& sheet() { return ws_; }

private:
    Worksheet& ws_;
};

} // namespace kel::sheet
