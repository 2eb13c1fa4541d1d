/*
 * Edits two text fields of a record that the dialog holds by reference, so the record must outlive
 * the dialog. The constructor fills the length-limited boxes from the record, and done writes both
 * back through SetArchiveNotes. Nothing reaches the record while the user is still typing.
 */
#include "archive/widgets/frmnotes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "archive/operations.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace kel {

namespace {

// A box that takes at most `chars` characters: what is typed or pasted beyond is dropped, so the
// box always shows what will be stored.
QPlainTextEdit* LimitedBox(const QString& name, int chars, QWidget* parent)
{
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setTabChangesFocus(true);
    box->setFixedHeight(box->fontMetrics().lineSpacing() * 3 + 12);
    // Runs after each change and keeps the first `chars` characters of the result. With a limit of
    // 80, pasting 5 characters into a text of 78 gives 83, and the last 3 of the whole text go,
    // even if the paste was in the middle.
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, chars] {
        const QString text = box->toPlainText();
        if (text.size() <= chars)
            return;
        // Without the blocker, setPlainText would emit textChanged and enter this handler again.
        // Replacing the text also puts the cursor at the start, so it is moved to the end for
        // typing to go on.
        const QSignalBlocker block(box);
        box->setPlainText(text.left(chars));
        box->moveCursor(QTextCursor::End);
    });
    return box;
}

QLabel* Panel(const QString& text, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMargin(4);
    return label;
}

} // namespace

frmNotes::frmNotes(ArchiveLogRecord& log, QWidget* parent) : QDialog(parent), log_(log)
{
    setObjectName(QStringLiteral("frmNotes"));
    setWindowTitle(QStringLiteral("Archive Notes"));
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                     Qt::WindowContextHelpButtonHint));
    auto* v = new QVBoxLayout(this);
    v->addWidget(TitleBar(QStringLiteral("     Add/Edit an Archive Note"), QStringLiteral("WebBar(3)"), this));
    v->addWidget(Panel(QStringLiteral("You can add an 80 character note to a sim below:"), QStringLiteral("text1(0)"), this));
    Text2 = LimitedBox(QStringLiteral("Text2"), kNoteChars, this);
    v->addWidget(Text2);
    v->addWidget(Panel(QStringLiteral("You can edit the sim name here"), QStringLiteral("text1(1)"), this));
    // The title field holds 60 characters: the box takes no more, so nothing typed is cut unseen.
    Text3 = LimitedBox(QStringLiteral("Text3"), kTitleChars, this);
    v->addWidget(Text3);
    auto* row = new QHBoxLayout;
    row->addStretch();
    optcc0 = new QPushButton(QStringLiteral("&Close"), this);
    optcc0->setObjectName(QStringLiteral("optcc(0)"));
    row->addWidget(optcc0);
    v->addLayout(row);
    connect(optcc0, &QPushButton::clicked, this, &QDialog::accept);

    ApplyTheme(this);
    // The limiters are already connected here, so a stored text longer than its box allows is cut
    // on loading, and closing then stores the cut text.
    Text2->setPlainText(QString::fromStdString(log_.Note()));
    Text3->setPlainText(QString::fromStdString(log_.Title()));
    resize(420, sizeHint().height());
}

void frmNotes::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    Text2->setFocus();
    Text2->moveCursor(QTextCursor::End);
}

// QDialog sends accept, reject and the title bar's close through done, so this one override covers
// them all; `r` plays no part in what is stored. The record is written before the base call, so it
// is up to date when a modal exec returns.
void frmNotes::done(int r)
{
    SetArchiveNotes(log_, Text3->toPlainText().toStdString(), Text2->toPlainText().toStdString());
    QDialog::done(r);
}

} // namespace kel
