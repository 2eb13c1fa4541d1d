#pragma once
// Shows a strategy tree's nodes (tree.h) in a tree control: each item keeps its node's key and
// its index in the node list, pictures by node kind, expansion as the nodes say.
#include <QString>
#include <string>
#include <vector>

#include "strategy/play/tree.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace kel::play {

// Clears `tree` and adds the nodes, children in the order the tree shows them. Returns the item
// of each node, by the node's index.
std::vector<QTreeWidgetItem*> ShowTree(QTreeWidget* tree, const std::vector<TreeNode>& nodes);

// The key and node index an item was given (empty / -1 for none).
std::string ItemKey(const QTreeWidgetItem* item);
int ItemNode(const QTreeWidgetItem* item);

// The tree's selected item, or nullptr.
QTreeWidgetItem* SelectedItem(const QTreeWidget* tree);

} // namespace kel::play
