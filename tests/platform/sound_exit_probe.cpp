// Starts a sound and ends the process a few milliseconds later, as a user who quits right after
// a message box's sound would. Arguments: the wave file and the milliseconds to wait.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>

#include "platform/sound.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    kel::PlaySound(QString::fromLocal8Bit(argv[1]));
    const int wait = QString::fromLatin1(argv[2]).toInt();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < wait)
        app.processEvents(QEventLoop::AllEvents, 1);
    return 0;
}
