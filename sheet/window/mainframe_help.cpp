// The spreadsheet window's Help menu and help tools: the window's own page, the worksheet
// functions, the contents and a search of the help pages.
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>

#include "sheet/window/helppages.h"
#include "sheet/window/mainframe.h"
#include "state/programstate.h"
#include "ui/widgets.h"

namespace kel {

// Maps a help key to a page, either directly or through a modal search of the help folder. Both
// ways end in ShowHelpPage with a page's file name, and the search gets there only when a hit is
// selected and the dialog accepted. The return value says whether the key was one of these, not
// whether a page was shown, so a cancelled search still gives true.
bool MainFrame::HelpCommand(const std::string& key)
{
    if (key == "Help" || key == "mnuHelp")
        Help();
    else if (key == "Functions")
        ShowHelpPage(this, st_, "functions.html");
    else if (key == "miHContents")
        ShowHelpPage(this, st_, "index.html");
    else if (key == "miHSearch")
        HelpSearchDialog();
    else
        return false;
    return true;
}

void MainFrame::Help() { ShowHelpPage(this, st_, "spreadsheet.html"); }

void MainFrame::HelpSearchDialog()
{
    const QString folder = QDir(QString::fromStdString(st_.AppFolder.string())).filePath("help");
    QDialog d(this);
    d.setObjectName("dlgHelpSearch");
    d.setWindowTitle("Search Help");
    auto* outer = new QVBoxLayout(&d);
    auto* row = new QHBoxLayout;
    auto* words = new QLineEdit(&d);
    words->setObjectName("txtSearch");
    words->setPlaceholderText("Words to look for");
    auto* find = new QPushButton("&Find", &d);
    find->setObjectName("cmdFind");
    // As the default button, Find takes Enter typed in the words box; otherwise the button box
    // would make Open the default and Enter would close the dialog.
    find->setDefault(true);
    row->addWidget(words, 1);
    row->addWidget(find);
    outer->addLayout(row);
    auto* list = new QListWidget(&d);
    list->setObjectName("lstPages");
    outer->addWidget(list, 1);
    auto* status = new QLabel(&d);
    status->setObjectName("lblFound");
    outer->addWidget(status);
    auto* buttons = new QDialogButtonBox(&d);
    QPushButton* open = buttons->addButton("&Open", QDialogButtonBox::AcceptRole);
    open->setObjectName("cmdOpen");
    buttons->addButton(QDialogButtonBox::Close);
    outer->addWidget(buttons);
    d.resize(420, 360);
    // Captures by reference are sound because the dialog, its widgets and the connections all end
    // with this function.
    auto search = [&] {
        list->clear();
        for (const HelpHit& h : SearchHelpPages(folder, words->text())) {
            auto* item = new QListWidgetItem(h.title, list);
            // The row shows the title, so the file name travels with it as item data and is read
            // back after the dialog closes.
            item->setData(Qt::UserRole, h.file);
        }
        // Selecting the first hit lets Open work without a click in the list.
        if (list->count() > 0)
            list->setCurrentRow(0);
        status->setText(words->text().trimmed().isEmpty() ? QString()
                        : list->count() == 0                ? QString("No help page holds these words.")
                        : list->count() == 1                ? QString("1 page found.")
                                                            : QString("%1 pages found.").arg(list->count()));
    };
    connect(find, &QPushButton::clicked, &d, search);
    connect(words, &QLineEdit::returnPressed, &d, search);
    connect(list, &QListWidget::itemDoubleClicked, &d, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    // Open can be pressed with an empty list, so acceptance alone does not mean there is a page.
    if (d.exec() != QDialog::Accepted || !list->currentItem())
        return;
    // The string is a named local so that the pointer from c_str() stays valid during the call.
    const std::string page = list->currentItem()->data(Qt::UserRole).toString().toStdString();
    ShowHelpPage(this, st_, page.c_str());
}

} // namespace kel
