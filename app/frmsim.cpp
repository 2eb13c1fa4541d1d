#include "app/frmsim.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kel {

frmsim::frmsim(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("frmsim");
    setWindowTitle(" Simulation Configurator");
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* title = new QLabel(tr("Kelvane"), central);
    title->setObjectName("lblTitle");
    QFont f = title->font();
    f.setPointSize(f.pointSize() * 2);
    f.setBold(true);
    title->setFont(f);
    layout->addWidget(title);
    layout->addStretch(1);
    setCentralWidget(central);
    resize(900, 640);
}

} // namespace kel
