// The assistant's script and gates, the preferences window and the about window.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <vector>

#include "app/assistantscript.h"
#include "app/frmabout.h"
#include "app/frmasst.h"
#include "app/frmsim.h"
#include "state/entries.h"
#include "app/startup.h"
#include "platform/assistant.h"
#include "base/recordfile.h"
#include "tests/fakedialogs.h"
#include "tests/windowfixture.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

TEST(AssistantScript, ScreensAndTheirActions)
{
    using A = AssistantAction;
    const std::vector<A> s0 = AssistantScript(0, false);
    ASSERT_EQ(s0.size(), 7u);
    EXPECT_EQ(s0[0].kind, A::MoveToScreen0);
    EXPECT_EQ(s0[1], (A{A::Speak, "Here we have the first of seven screens in the Sim Configurator. ", 0}));
    EXPECT_EQ(s0[2], (A{A::Play, "GestureRight", 0}));
    // The count of the screens agrees with the screens it names.
    EXPECT_EQ(s0[3].text, "Use the Tool Bar to switch between the seven screens: Setup, Rules, Payoffs, Playing, "
                          "Betting, TC Calculation and Nuances (Indexes when you generate indexes).");
    EXPECT_EQ(s0.back(), (A{A::Play, "RestPose", 0}));
    // The welcome lengthens the opening delay first.
    EXPECT_EQ(AssistantScript(40, false).front(), (A{A::OpeningDelay, "", 23000}));
    EXPECT_EQ(AssistantScript(110, true).front(), (A{A::OpeningDelay, "", 18000}));
    // Screen 25 speaks of Vantor runs only in Vantor mode; 43 and 44 share their text.
    EXPECT_NE(AssistantScript(25, true)[0].text, AssistantScript(25, false)[0].text);
    EXPECT_EQ(AssistantScript(43, false), AssistantScript(44, false));
    // A screen without a row only rests.
    for (int screen : {8, 12, 60})
        EXPECT_EQ(AssistantScript(screen, false), (std::vector<A>{{A::Play, "RestPose", 0}})) << screen;
    // Every row speaks (screen 132 an empty text) and names no one.
    for (int screen : AssistantScreens()) {
        bool speaks = false;
        for (const A& a : AssistantScript(screen, false)) {
            speaks = speaks || a.kind == A::Speak;
            EXPECT_EQ(a.text.find("Tablecraft"), std::string::npos) << screen;
        }
        EXPECT_TRUE(speaks) << screen;
    }
}

TEST(AssistantScript, GatesOfAScreen)
{
    std::array<int16_t, 161> tips{};
    int16_t active = -1;
    // Screen 100 stands for none: nothing, and the permission stays.
    EXPECT_FALSE(AssistantPresents(100, {tips, 0, active}, true));
    EXPECT_EQ(active, -1);
    // Presented once per run.
    EXPECT_TRUE(AssistantPresents(3, {tips, 0, active}, false));
    EXPECT_EQ(active, 0);
    EXPECT_EQ(tips[3], -1);
    EXPECT_FALSE(AssistantPresents(3, {tips, 0, active}, true));
    // A hidden character without permission presents nothing and leaves the screen unmarked.
    EXPECT_FALSE(AssistantPresents(4, {tips, 0, active}, false));
    EXPECT_EQ(tips[4], 0);
    EXPECT_TRUE(AssistantPresents(4, {tips, 0, active}, true));
    // No character: nothing ever.
    EXPECT_FALSE(AssistantPresents(5, {tips, -1, active}, true));
}

TEST(About, VersionLineAndPlacement)
{
    EXPECT_EQ(AboutVersionLine("Kelvane", false), "Orvantis Kelvane Version " + ProgramVersion());
    EXPECT_EQ(AboutVersionLine("Kelvane", true), "Orvantis ZrQV Version " + ProgramVersion());
    // One version, the project's: the about line, the opening page and the report footers agree.
    EXPECT_EQ(ProgramVersion(), "3.1.121");
    EXPECT_EQ(ShortVersion(), "V3.1");
    EXPECT_EQ(AboutPlacement(100, 50, 800, 600, 475, 296), (AboutPos{262, 324}));
    // An owner smaller than the window: the formula still holds.
    EXPECT_EQ(AboutPlacement(0, 0, 300, 200, 475, 296), (AboutPos{-87, -86}));
}

class PrefsWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::App("app_window_tests");
        test::FreshProgramState(dialogs);
        dir = test::TestFolder("kel-prefs-");
        ASSERT_TRUE(test::UseDataFolder(dir));
        State().UserSettings.SetFlag(165, 0); // balloons on, stored as "N"
        ASSERT_TRUE(State().SettingsFile.write(1, State().UserSettings).ok());
        State().AppTitle = "Kelvane";
    }
    void TearDown() override { test::CloseProgramState(dir); }

    std::vector<uint8_t> SettingsBytes()
    {
        UserSettingsRecord back;
        EXPECT_TRUE(State().SettingsFile.read(1, back).ok());
        return std::vector<uint8_t>(back.raw().begin(), back.raw().end());
    }

    test::FakeDialogs dialogs;
    fs::path dir;
};

TEST_F(PrefsWindows, AboutWindowShowsTheVersion)
{
    frmabout w(State());
    EXPECT_EQ(w.pnltour1->text().toStdString(), "Orvantis Kelvane Version 3.1.121");
    EXPECT_EQ(w.windowTitle(), "Orvantis Blackjack");
}

// Each option lands at its own bytes of the settings record: the four 16-bit fields at 864..871
// and option flag 165 at byte 248 of the second flag array.
TEST_F(PrefsWindows, PreferencesRoundTripThroughTheSettingsRecord)
{
    State().VantorMode = -1; // the balloon option shows in Vantor mode
    struct Case {
        int box;
        size_t offset;
        std::vector<uint8_t> on;
    };
    const Case cases[] = {
        {0, 864, {0xFF, 0xFF}}, {1, 866, {0xFF, 0xFF}}, {3, 870, {0xFF, 0xFF}}, {4, 248, {'Y'}},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> before = SettingsBytes();
        {
            frmAsst w(State());
            EXPECT_TRUE(w.optA(4)->isVisibleTo(&w));
            EXPECT_FALSE(w.optA(2)->isVisibleTo(&w));
            w.optA(c.box)->click();
            w.accept();
        }
        const std::vector<uint8_t> after = SettingsBytes();
        for (size_t i = 0; i < after.size(); ++i) {
            const bool inField = i >= c.offset && i < c.offset + c.on.size();
            if (inField)
                EXPECT_EQ(after[i], c.on[i - c.offset]) << "box " << c.box << " byte " << i;
            else
                EXPECT_EQ(after[i], before[i]) << "box " << c.box << " byte " << i;
        }
        // A new window shows the stored state.
        frmAsst again(State());
        EXPECT_TRUE(again.optA(c.box)->isChecked()) << c.box;
    }
    // Switched off again: the fields go back to 0 and "N".
    frmAsst w(State());
    for (int box : {0, 1, 3, 4})
        w.optA(box)->click();
    EXPECT_EQ(State().UserSettings.SoundOff(), 0);
    EXPECT_EQ(State().UserSettings.GetFlag(165), 0);
    EXPECT_EQ(SettingsBytes()[248], 'N');
    EXPECT_EQ(State().TransitionTime, 800);
}

TEST_F(PrefsWindows, NormalModeHidesTheBalloonOptionAndClosingSaves)
{
    frmAsst w(State());
    EXPECT_FALSE(w.optA(4)->isVisibleTo(&w));
    State().UserSettings.setSoundOff(-1); // changed elsewhere, saved when the window closes
    w.reject();
    EXPECT_EQ(SettingsBytes()[864], 0xFF);
}

// Reset Assistant forgets every screen, saves the settings and the open configuration, says so
// and only then ends the program.
TEST_F(PrefsWindows, ResetAssistantSavesFirstThenEnds)
{
    ProgramState& st = State();
    st.UserSettings.setAssistantSeen(40, -1);
    st.UserSettings.setAssistantSeen(2, -1);
    st.TipShown[7] = -1;
    std::vector<std::string> order;
    frmAsst::Hooks hooks;
    hooks.saveConfig = [&] { order.push_back("config"); };
    hooks.endProgram = [&] {
        order.push_back("end:" + dialogs.last());
        UserSettingsRecord back;
        ASSERT_TRUE(st.SettingsFile.read(1, back).ok());
        EXPECT_EQ(back.AssistantSeen(40), 0);
        EXPECT_EQ(back.AssistantSeen(2), 0);
    };
    frmAsst w(st, hooks);
    w.findChild<QPushButton*>("cmdReset")->click();
    EXPECT_EQ(st.TipShown[7], 0);
    EXPECT_EQ(order, (std::vector<std::string>{
                         "config", "end:The application will now close so that you can enter fresh. All data will be saved."}));

    // A settings file that cannot be written keeps the program going, with the reason.
    st.SettingsFile.close();
    order.clear();
    frmAsst w2(st, hooks);
    w2.findChild<QPushButton*>("cmdReset")->click();
    EXPECT_TRUE(order.empty());
    EXPECT_FALSE(dialogs.messages.empty());
}

// Preferences opens centred over the window that opens it, wherever that window stands.
TEST_F(PrefsWindows, PreferencesOpenCentredOnTheirOwner)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect owners[] = {{area.left() + 10, area.top() + 10, 700, 500},
                            {area.right() - 620, area.bottom() - 430, 600, 400}};
    for (const QRect& at : owners) {
        QWidget owner;
        owner.setGeometry(at);
        owner.show();
        frmAsst w(State(), {}, &owner);
        w.show();
        // Placed before the window is framed: within the frame's borders of the exact centre.
        const QRect frame = w.frameGeometry();
        const QPoint slack((frame.width() - w.width()) / 2 + 1, (frame.height() - w.height()) / 2 + 1);
        const QPoint ownerCentre = owner.frameGeometry().center();
        EXPECT_LE(std::abs(frame.center().x() - ownerCentre.x()), slack.x()) << at.x();
        EXPECT_LE(std::abs(frame.center().y() - ownerCentre.y()), slack.y()) << at.y();
        // Far from where the screen's centre would put it.
        const QPoint screenCentre = area.center();
        EXPECT_GT((frame.center() - screenCentre).manhattanLength(), 50) << at.x();
        w.reject();
    }
}

// The start window's assistant: our own character, always there; each screen is presented once a
// run, only while the character is in view or was just called.
TEST(StartWindowAssistant, PresentsEachScreenOnce)
{
    test::App("app_window_tests");
    test::FakeDialogs dialogs;
    test::FreshProgramState(dialogs);
    const fs::path dir = test::TestFolder("kel-assist-");
    std::ofstream(dir / kProgramFolderMarker) << "<html></html>";
    {
        frmsim w;
        ASSERT_TRUE(w.Form_Load(QStringLiteral("Kelvane"), QString::fromStdString(dir.string())));
        ASSERT_NE(w.Agent(), nullptr);
        EXPECT_EQ(State().NoAgent, 0);
        State().AgentActive = -1; // called back
        w.AssistantSay(3);
        EXPECT_EQ(State().TipShown[3], -1);
        EXPECT_EQ(State().AgentActive, 0);
        EXPECT_EQ(w.Agent()->bubbleText().toStdString(), AssistantScript(3, false)[0].text);
        EXPECT_EQ(w.Agent()->queued(), QStringList{QStringLiteral("play:RestPose")});
        w.Agent()->stopAll();
        w.AssistantSay(3); // presented already
        EXPECT_TRUE(w.Agent()->queued().isEmpty());
        EXPECT_TRUE(w.Agent()->bubbleText().isEmpty());
        // The words of a page go when another page comes into view; a page presented before
        // says nothing again. The welcome carries on into the start page, whose tip it ends with.
        w.Agent()->show();
        Entries().AssistantSay = [&w](int screen, QWidget* window) { w.AssistantSay(screen, window); };
        State().OpeningDone = -1;
        State().TransitionTime = 0;
        w.ShowPage(PageArchive);
        EXPECT_EQ(w.Agent()->bubbleText().toStdString(), AssistantScript(5, false)[0].text);
        w.ShowPage(PageRules);
        EXPECT_EQ(w.Agent()->bubbleText().toStdString(), AssistantScript(1, false)[0].text);
        w.ShowPage(PageArchive);
        EXPECT_TRUE(w.Agent()->bubbleText().isEmpty());
        EXPECT_TRUE(w.Agent()->queued().isEmpty());
        State().TipShown[40] = 0;
        State().AgentActive = -1;
        w.AssistantSay(40);
        const QStringList welcome = w.Agent()->queued();
        ASSERT_FALSE(welcome.isEmpty());
        w.ShowPage(PageStart);
        EXPECT_EQ(w.Agent()->queued(), welcome);
        Entries().AssistantSay = nullptr;
        w.Agent()->hide(); // dismissed: page changes present nothing and leave the page unmarked
        w.AssistantSay(4);
        EXPECT_EQ(State().TipShown[4], 0);
    }
    test::CloseProgramState(dir);
}

} // namespace
} // namespace kel
