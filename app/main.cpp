#include <QApplication>

#include "app/frmsim.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Kelvane");
    kel::frmsim w;
    w.show();
    return app.exec();
}
