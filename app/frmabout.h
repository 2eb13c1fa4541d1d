#pragma once
// The about window (frmabout), modal: the program's title and version and its notice, laid over
// the lower part of the window that opens it and closed with OK.
#include <QDialog>

class QLabel;

namespace kel {

struct ProgramState;

class frmabout : public QDialog {
    Q_OBJECT
public:
    frmabout(const ProgramState& st, QWidget* parent = nullptr);

    QLabel* pnltour1 = nullptr; // the version line
    QLabel* Panel3D1 = nullptr; // the notice
};

// Top-left corner of the about window over its opener (all in one unit): centred across, its
// top at nine tenths of the height the opener has to spare.
struct AboutPos {
    int left = 0, top = 0;
    bool operator==(const AboutPos&) const = default;
};
AboutPos AboutPlacement(int ownerLeft, int ownerTop, int ownerWidth, int ownerHeight, int width, int height);

} // namespace kel
