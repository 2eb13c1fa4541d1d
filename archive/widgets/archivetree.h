#pragma once
// An archive tree (the start window's SSTA, the Vantor window's SSTX): shows the nodes that
// BuildArchiveTree made, keeps each node's key in a data role, and hands a selection to the
// commands the way they read it.
#include <QTreeWidget>
#include <string>
#include <vector>

#include "archive/catalogue.h"

namespace kel {

class ArchiveTree : public QTreeWidget {
    Q_OBJECT
public:
    static constexpr int kKeyRole = Qt::UserRole;

    ArchiveTree(const QString& objectName, QWidget* parent = nullptr);

    // Clears the tree and shows `model` on the back colour `back`.
    void Show(const ArchiveTreeModel& model, const QColor& back);

    static std::string KeyOf(const QTreeWidgetItem* item);
    QTreeWidgetItem* FindKey(const std::string& key) const;

    // The selected nodes in the order they were selected, each with its children's keys.
    std::vector<SelectedNode> Selection() const;
    int SelectedCount() const { return static_cast<int>(selectedItems().size()); }
    // The first selected node (nullptr when none).
    QTreeWidgetItem* FirstSelected() const;
    // One run: fewer than two nodes selected and the first has no children.
    bool OneRun() const;
    // The key of the current node's parent (its category), empty when it has none.
    std::string CurrentCategory() const;

    // The selection check: shows "Cannot select a major category." and answers false when a
    // selected node, or a child of one, is the root or a category.
    bool CheckSelection(QWidget* owner) const;
};

} // namespace kel
