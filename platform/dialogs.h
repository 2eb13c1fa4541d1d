#pragma once
// The one way the program asks the user something outside its own windows: message boxes,
// questions and file dialogs. Windows call Dialogs(); a test installs its own service to answer.
#include <QString>

class QPrinter;
class QWidget;

namespace kel {

// Answer of the abort question: closing it without a button means continue.
enum class AbortAnswer { Continue, Abort };

class DialogService {
public:
    virtual ~DialogService() = default;
    // The program's one-button message window, modal; returns when the user closed it.
    virtual void message(QWidget* owner, const QString& text);
    // The abort question of a running simulation.
    virtual AbortAnswer abortQuestion(QWidget* owner, const QString& text);
    // A message box with an OK button.
    virtual void information(QWidget* owner, const QString& title, const QString& text);
    virtual void warning(QWidget* owner, const QString& title, const QString& text);
    // A yes/no question; true for yes.
    virtual bool question(QWidget* owner, const QString& title, const QString& text);
    // The same with No as the default button, for questions before something is destroyed.
    virtual bool questionDefaultNo(QWidget* owner, const QString& title, const QString& text);
    // A question with Yes, No and Cancel: 1 yes, 0 no, -1 cancel (also when the box is closed).
    // The box shows its title inside it too, above the question.
    virtual int questionYesNoCancel(QWidget* owner, const QString& title, const QString& text);
    // File dialogs; an empty text when the user cancelled.
    virtual QString openFileName(QWidget* owner, const QString& caption, const QString& folder,
                                 const QString& filter);
    virtual QString saveFileName(QWidget* owner, const QString& caption, const QString& suggestedPath,
                                 const QString& filter);
    // The same where the filter offers several file types: `type` comes in as the one shown first
    // and goes out as the one the user chose. It does not ask before replacing a file: the
    // caller asks once it has the whole name.
    virtual QString saveFileNameOfType(QWidget* owner, const QString& caption, const QString& suggestedPath,
                                       const QString& filter, QString& type);
    // The print dialog over `printer`: the user picks a printer or, always offered and the only
    // choice where no printer is installed, a PDF file. True when the user chose to print; the
    // printer then holds the choice.
    virtual bool print(QWidget* owner, QPrinter& printer);
    // The page set-up dialog over `printer` (paper, orientation, margins); true when accepted.
    virtual bool pageSetup(QWidget* owner, QPrinter& printer);
};

// The service in use. Installing nullptr restores the plain one; the caller keeps ownership.
DialogService& Dialogs();
void SetDialogService(DialogService* service);

} // namespace kel
