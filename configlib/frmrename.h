#pragma once
// The small rename window of every library: configurations, betting and playing strategies and
// shuffle procedures. The caller sets RenameName and RenameKind of the program state (see
// rename.h) and shows it modally; it rebuilds its own list afterwards. A kind it does not know
// makes the window only close.
#include <QDialog>

#include "base/status.h"

class QLineEdit;

namespace kel {

struct ProgramState;

class frmRename : public QDialog {
    Q_OBJECT
public:
    explicit frmRename(ProgramState& st, QWidget* parent = nullptr);

    // Shows the window modally; when the item cannot be read that is shown instead.
    int Show();
    // The Rename button: renames the item and closes the window; a refusal is shown first and
    // leaves the name as it was.
    void cmdRename_Click();

private:
    ProgramState& st_;
    QLineEdit* Text1_ = nullptr;
    Status loadError_ = Status::Ok();
};

} // namespace kel
