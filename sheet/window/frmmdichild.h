#pragma once
// The worksheet window: one worksheet `ss` filling a child window of the spreadsheet window. It
// numbers and names a new sheet, asks whether to save a changed sheet when it closes and turns
// the sheet's selection and mouse events into toolbar updates, the format painter and the
// context menu.
#include <QWidget>
#include <memory>

#include "sheet/worksheet.h"

class QTableView;

namespace kel {

class DrawLayer;
class MainFrame;

namespace sheet {
class SheetModel;
}

class frmMDIChild : public QWidget {
    Q_OBJECT
public:
    // Load: numbers the sheet (F1Book1, F1Book2, ...). Throws std::runtime_error when the number
    // would pass 32767.
    explicit frmMDIChild(MainFrame& frame, QWidget* parent = nullptr);
    ~frmMDIChild() override;

    sheet::Worksheet& sheet() { return ws_; }
    QTableView* ss = nullptr;
    // The sheet's drawing and forms objects over the cells.
    DrawLayer* draw = nullptr;
    sheet::SheetModel& model() { return *model_; }

    // Shows what the worksheet holds again after a change made from outside the view.
    void Refresh();
    // Puts the worksheet's selection into the view.
    void ShowSelection();

    void ss_SelChange();
    void ss_MouseUp(Qt::MouseButton button);

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    MainFrame& frame_;
    sheet::Worksheet ws_;
    std::unique_ptr<sheet::SheetModel> model_;
    bool showing_ = false; // the view's selection is being set from the worksheet
};

} // namespace kel
