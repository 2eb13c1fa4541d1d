#pragma once
// A modal window without a close box, left only through its own commands (Exit, Cancel, an
// attach): the window manager's close, Escape and Enter do nothing; Leave() closes it.
#include <QDialog>

namespace kel {

class CommandDialog : public QDialog {
public:
    using QDialog::QDialog;

protected:
    // Closes the window as its commands do.
    void Leave();
    bool Leaving() const { return closing_; }

    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    bool closing_ = false;
};

} // namespace kel
