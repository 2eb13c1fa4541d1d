#pragma once
// A modal window left through its own commands (Exit, Cancel, an attach); Leave() closes it.
// Escape and Enter do nothing. The window manager's close (its close box, Alt+F4) runs
// CloseBox(), the command the window names for it, so it is never a dead button.
#include <QDialog>

namespace kel {

class CommandDialog : public QDialog {
public:
    using QDialog::QDialog;

protected:
    // Closes the window as its commands do.
    void Leave();
    bool Leaving() const { return closing_; }
    // The window manager's close: what the window's own way out (its Exit) does.
    virtual void CloseBox() = 0;

    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    bool closing_ = false;
};

} // namespace kel
