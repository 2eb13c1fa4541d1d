#pragma once
// What users type into number boxes under the locales whose ways of writing numbers differ, and
// the number each text is (none: no number in that locale). The window tests type these into a
// box of their window, as the user's keys would, and press the window's own command.
#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

namespace kel::test {

struct TypedNumber {
    const char* locale;
    QString typed;
    std::optional<double> value;
};

// Every text lies between 1,000 and 300,000, a number each box under test takes as it is.
inline std::vector<TypedNumber> TypedNumbers()
{
    const std::optional<double> none;
    const QString nbsp(QChar(0x00A0)), nnbsp(QChar(0x202F)), euro(QChar(0x20AC));
    return {
        {"en_US.UTF-8", "10,000", 10000},
        {"en_US.UTF-8", "12,345.5", 12345.5},
        {"en_US.UTF-8", " 5000 ", 5000},
        {"en_US.UTF-8", "2500.5", 2500.5},
        {"en_US.UTF-8", "$10,000.00", 10000},
        {"en_US.UTF-8", "10.000,5", none},
        {"en_US.UTF-8", "10 000", none},
        {"de_DE.UTF-8", "10.000", 10000},
        {"de_DE.UTF-8", "1.000", 1000},
        {"de_DE.UTF-8", "2.500,5", 2500.5},
        {"de_DE.UTF-8", "2500,5", 2500.5},
        {"de_DE.UTF-8", "2500.5", 2500.5},
        {"de_DE.UTF-8", "10.000,00 " + euro, 10000},
        {"de_DE.UTF-8", "1.2.3", none},
        {"de_DE.UTF-8", "12.34,5", none},
        {"fr_FR.UTF-8", "1 234,5", 1234.5},
        {"fr_FR.UTF-8", "1" + nbsp + "234,5", 1234.5},
        {"fr_FR.UTF-8", "1" + nnbsp + "234,5", 1234.5},
        {"fr_FR.UTF-8", "10 000", 10000},
        {"fr_FR.UTF-8", "2500.5", 2500.5},
        {"fr_FR.UTF-8", "10 000,00" + nbsp + euro, 10000},
        {"fr_FR.UTF-8", "12 34", none},
    };
}

// Types `text` into `box` key by key, each key carrying its character (any character, where the
// test library's key clicks take Latin-1 only).
inline void TypeKeys(QWidget* box, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &release);
    }
}

} // namespace kel::test
