/*
 * Turns a prepared node list into tree items and answers questions about the selection in terms of
 * node keys. Show stores each key in the item's kKeyRole data, and the lookups and selection
 * methods read it back from there, so captions never serve as identity. Show clears the tree
 * first, so item pointers taken before it are dead afterwards, while a key can be looked up again
 * with FindKey.
 */
#include "archive/widgets/archivetree.h"

#include <QApplication>
#include <QStyle>
#include <map>

#include "ui/messages.h"

namespace kel {

namespace {

QIcon NodeIcon(const QStyle* style, int image, int selectedImage)
{
    const QStyle::StandardPixmap normal = image == kImageRun ? QStyle::SP_FileIcon : QStyle::SP_DirIcon;
    QIcon icon = style->standardIcon(normal);
    if (selectedImage == kImageSelected)
        icon.addPixmap(style->standardIcon(QStyle::SP_DirOpenIcon).pixmap(16, 16), QIcon::Selected);
    return icon;
}

} // namespace

ArchiveTree::ArchiveTree(const QString& objectName, QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(objectName);
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    QFont f = font();
    f.setBold(true);
    setFont(f);
}

void ArchiveTree::Show(const ArchiveTreeModel& model, const QColor& back)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, back);
    setPalette(p);
    setUpdatesEnabled(false);
    clear();
    std::map<std::string, QTreeWidgetItem*> items;
    std::vector<QTreeWidgetItem*> expand;
    // Parents must come before their children in the model: a node whose parent key is not in the
    // map yet becomes a top-level item.
    for (const ArchiveNode& n : model.nodes) {
        QTreeWidgetItem* item = nullptr;
        const auto parent = items.find(n.parent);
        if (parent == items.end())
            item = new QTreeWidgetItem(this);
        else
            item = new QTreeWidgetItem(parent->second);
        item->setText(0, QString::fromStdString(n.text));
        item->setData(0, kKeyRole, QString::fromStdString(n.key));
        item->setIcon(0, NodeIcon(style(), n.image, n.selectedImage));
        // The constructor made the tree's own font bold, so a plain node has to switch bold off
        // explicitly.
        QFont f = font();
        f.setBold(n.bold);
        item->setFont(0, f);
        items[n.key] = item;
        if (n.expanded)
            expand.push_back(item);
    }
    // Expansion waits until every item is in place, so each node already has its children when it
    // opens.
    for (QTreeWidgetItem* item : expand)
        item->setExpanded(true);
    setUpdatesEnabled(true);
}

std::string ArchiveTree::KeyOf(const QTreeWidgetItem* item)
{
    return item ? item->data(0, kKeyRole).toString().toStdString() : std::string();
}

QTreeWidgetItem* ArchiveTree::FindKey(const std::string& key) const
{
    // The iterator wants a non-const tree, hence the cast; the walk itself changes nothing.
    for (QTreeWidgetItemIterator it(const_cast<ArchiveTree*>(this)); *it; ++it)
        if (KeyOf(*it) == key)
            return *it;
    return nullptr;
}

std::vector<SelectedNode> ArchiveTree::Selection() const
{
    std::vector<SelectedNode> out;
    for (const QTreeWidgetItem* item : selectedItems()) {
        SelectedNode n{KeyOf(item), {}};
        // Only direct children are listed, not grandchildren.
        for (int c = 0; c < item->childCount(); ++c)
            n.children.push_back(KeyOf(item->child(c)));
        out.push_back(std::move(n));
    }
    return out;
}

QTreeWidgetItem* ArchiveTree::FirstSelected() const
{
    const QList<QTreeWidgetItem*> items = selectedItems();
    return items.isEmpty() ? nullptr : items.front();
}

bool ArchiveTree::OneRun() const
{
    const QTreeWidgetItem* first = FirstSelected();
    return SelectedCount() < 2 && first && first->childCount() == 0;
}

std::string ArchiveTree::CurrentCategory() const
{
    // Follows the current item, which can differ from the selection. A top-level item has no
    // parent, and KeyOf turns that null into an empty string.
    const QTreeWidgetItem* item = currentItem();
    return item ? KeyOf(item->parent()) : std::string();
}

bool ArchiveTree::CheckSelection(QWidget* owner) const
{
    if (SelectionIsAcceptable(Selection()))
        return true;
    ShowMessage(kMajorCategoryMessage, owner);
    return false;
}

} // namespace kel
