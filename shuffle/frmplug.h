#pragma once
// The two step dialogs of the video editor: "Shuffle Plug" splits a plug into one to four plugs,
// "ZrShuffle Details" asks for the pairs of grabs of a riffle and restack or a stepladder. Both
// end only through OK; entries that fail a check keep the dialog open.
#include <QDialog>

#include <vector>

#include "shuffle/stepdialogs.h"

class QCheckBox;
class QSpinBox;
class QTableWidget;

namespace kel {

class frmPlug : public QDialog {
    Q_OBJECT
public:
    // `grabbed` cards taken from a pile that keeps `left`; `depth` the position pointed at.
    frmPlug(int grabbed, int left, int depth, bool grabByCards, bool plugByCards, QWidget* parent = nullptr);
    // Checks the entries; accepts the dialog when they pass, else shows the refusal.
    void cmdOptOK_Click();
    // The check of a cell when its edit ends: "" stays empty, a number (without its "%") becomes
    // the whole number of its absolute value; other text shows "Non-numeric character" and the
    // edit is refused (false; the cell keeps what it held).
    bool G10_ValidateEdit(QString& text);
    const std::vector<PlugResult>& plugs() const { return plugs_; }

    QSpinBox* optACC = nullptr;
    QTableWidget* G10 = nullptr;

protected:
    void reject() override {} // no Cancel and no close box: OK ends it

private:
    void Rows(int n);
    // Ends an edit still open in the grid; false when its check refused it.
    bool EndEdit();
    int grabbed_, left_;
    bool refused_ = false;
    bool grabByCards_, plugByCards_;
    std::vector<PlugResult> plugs_;
};

class frmSTRR : public QDialog {
    Q_OBJECT
public:
    explicit frmSTRR(bool stepladder, QWidget* parent = nullptr);
    // The pairs of grabs, negative when "Top First" is ticked.
    int value() const;

    QSpinBox* optACC = nullptr;
    QCheckBox* OptTop = nullptr;

protected:
    void reject() override {}
};

} // namespace kel
