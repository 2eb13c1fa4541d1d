#include "strategy/play/strategytree.h"

#include <QApplication>
#include <QStyle>
#include <QTreeWidget>

namespace kel::play {

namespace {

constexpr int kKeyRole = Qt::UserRole;
constexpr int kNodeRole = Qt::UserRole + 1;

QIcon Picture(int picture, int selected)
{
    QStyle* style = QApplication::style();
    QIcon icon = style->standardIcon(picture == kStrategyPicture ? QStyle::SP_FileIcon : QStyle::SP_DirIcon);
    if (selected != kNoPicture)
        for (const QSize& size : icon.availableSizes())
            icon.addPixmap(style->standardIcon(QStyle::SP_DirOpenIcon).pixmap(size), QIcon::Selected);
    return icon;
}

void AddChildren(const std::vector<TreeNode>& nodes, int parent, QTreeWidgetItem* parentItem, QTreeWidget* tree,
                 std::vector<QTreeWidgetItem*>& items)
{
    for (int i : ShownChildren(nodes, parent)) {
        const TreeNode& n = nodes[static_cast<size_t>(i)];
        auto* item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(tree);
        item->setText(0, QString::fromStdString(n.text));
        item->setData(0, kKeyRole, QString::fromStdString(n.key));
        item->setData(0, kNodeRole, i);
        item->setIcon(0, Picture(n.picture, n.selectedPicture));
        items[static_cast<size_t>(i)] = item;
        AddChildren(nodes, i, item, tree, items);
    }
}

} // namespace

std::vector<QTreeWidgetItem*> ShowTree(QTreeWidget* tree, const std::vector<TreeNode>& nodes)
{
    tree->setUpdatesEnabled(false);
    tree->clear();
    std::vector<QTreeWidgetItem*> items(nodes.size(), nullptr);
    AddChildren(nodes, -1, nullptr, tree, items);
    for (size_t i = 0; i < nodes.size(); ++i)
        if (items[i] && nodes[i].expanded)
            items[i]->setExpanded(true);
    tree->setUpdatesEnabled(true);
    return items;
}

std::string ItemKey(const QTreeWidgetItem* item)
{
    return item ? item->data(0, kKeyRole).toString().toStdString() : std::string();
}

int ItemNode(const QTreeWidgetItem* item)
{
    return item && item->data(0, kNodeRole).isValid() ? item->data(0, kNodeRole).toInt() : -1;
}

QTreeWidgetItem* SelectedItem(const QTreeWidget* tree)
{
    const QList<QTreeWidgetItem*> items = tree->selectedItems();
    return items.isEmpty() ? nullptr : items.first();
}

} // namespace kel::play
