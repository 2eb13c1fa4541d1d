#pragma once
#include <QMainWindow>

namespace kel {

// The start window: the place every user begins.
class frmsim : public QMainWindow {
    Q_OBJECT
public:
    explicit frmsim(QWidget* parent = nullptr);
};

} // namespace kel
