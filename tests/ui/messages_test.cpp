// The program's messages: the clock behind them, and the window that shows them.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "tests/windowfixture.h"
#include "ui/messages.h"

using namespace kel;

namespace {

struct MessageNotes : DialogService {
    std::vector<std::string> texts;
    void message(QWidget*, const QString& text) override { texts.push_back(text.toStdString()); }
};

} // namespace

// A test that gives its clock back leaves working messages to the next one.
TEST(MessageClock, AnEmptyClockPutsTheSteadyClockBack)
{
    test::App("ui_tests");
    MessageNotes notes;
    test::FreshProgramState(notes, [] { return 5.0; });
    ShowMessage("Saved.");
    ShowMessage("Saved."); // the same text at the same reading is a repeat: not shown
    ASSERT_EQ(notes.texts.size(), 1u);
    SetMessageClock(nullptr);
    EXPECT_NO_THROW(ShowMessage("Not saved."));
    EXPECT_EQ(notes.texts, (std::vector<std::string>{"Saved.", "Not saved."}));
    SetDialogService(nullptr);
}

// The message window shows a text as written: a tag a message quotes (a report template's "<body>",
// a name with "<" in it) is part of the text, not markup that swallows it.
TEST(MessageWindow, ShowsMarkupInATextAsWritten)
{
    test::App("ui_tests");
    AppDialogService service;
    test::FreshProgramState(service);
    for (const std::string text : {"The report template simhtml2.txt is damaged: it does not open the page's body "
                                   "(<body>). No report was written.",
                                   "The configuration \"<b>A</b> & B\" cannot be opened."}) {
        QString shown;
        Qt::TextFormat format = Qt::AutoText;
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<Message*>(QApplication::activeModalWidget());
            ASSERT_NE(w, nullptr) << "no message window opened";
            shown = w->SSPanel1->text();
            format = w->SSPanel1->textFormat();
            w->cmdexit->click();
        });
        ShowMessage(text);
        EXPECT_EQ(shown.toStdString(), text);
        EXPECT_EQ(format, Qt::PlainText) << text;
    }
    SetDialogService(nullptr);
}
