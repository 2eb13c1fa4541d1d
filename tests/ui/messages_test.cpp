// The clock behind the program's messages: a test's own, then the steady clock once given back.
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
