#pragma once
// The notes window "Archive Notes": edits the title and the note of one catalogue record. The
// caller reads the record, shows the window modally and writes the record back; every way of
// closing the window stores both boxes (there is no cancel).
#include <QDialog>

#include "records/archivelog.h"

class QPlainTextEdit;
class QPushButton;

namespace kel {

inline constexpr int kNoteChars = 80;
inline constexpr int kTitleChars = 60;

class frmNotes : public QDialog {
    Q_OBJECT
public:
    frmNotes(ArchiveLogRecord& log, QWidget* parent = nullptr);

    QPlainTextEdit* Text2 = nullptr; // the note
    QPlainTextEdit* Text3 = nullptr; // the title
    QPushButton* optcc0 = nullptr;   // "&Close"

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    ArchiveLogRecord& log_;
};

} // namespace kel
