/*
 * Gives a betting-window test its own scratch folder and routes what the form would show or play
 * into plain vectors and counters. SetUp prepares folder and state; NewForm or OpenGiven then
 * builds a form over that state, and the test drives the form's handlers and reads results from
 * the state, the recordings or the files. The recordings run on across forms, so a test that opens
 * several clears them or compares with an earlier count. BasicRamp supplies records to write as
 * strategy files.
 */
#pragma once
// A data folder of its own with the built-in betting strategies, a program state over it and the
// betting window's headless form with every message and question it raises recorded.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/recordfile.h"
#include "records/betstrategy.h"
#include "records/usersettings.h"
#include "state/programstate.h"
#include "strategy/bet/betform.h"

namespace kel::test {

namespace fs = std::filesystem;

inline const fs::path kShippedFolder = fs::path(KELVANE_SOURCE_DIR) / "data" / "shipped";

class BetFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The names of a parameterised test hold slashes, which would make nested folders, so they
        // become underscores.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("kelvane-bet-") + info->test_suite_name() + "-" + info->name();
        for (char& c : name)
            if (c == '/')
                c = '_';
        dir = fs::temp_directory_path() / name;
        // An aborted run leaves its folder behind, and stale strategy files would change the
        // numbers and trees the tests expect.
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const auto& e : fs::directory_iterator(kShippedFolder))
            if (e.path().filename().string().rfind("sambet", 0) == 0)
                fs::copy_file(e.path(), dir / e.path().filename());
        st = std::make_unique<ProgramState>();
        st->DataFolder = dir;
        st->TransitionTime = 0;
        st->UserSettings.setSoundOff(-1);
        // A fatal failure here makes GoogleTest skip the test body; TearDown still runs.
        ASSERT_TRUE(st->SettingsFile.open(dir / kSettingsFileName, UserSettingsRecord::kLength, true));
    }
    void TearDown() override
    {
        // The form goes first because it works on the state, and the state goes before the folder
        // because it holds the settings file open.
        form.reset();
        st.reset();
        fs::remove_all(dir);
    }

    // A new form with its hooks recording what it shows; `yes` answers the questions.
    bet::BetForm& NewForm(bet::BetSetupLink link = {})
    {
        bet::BetFormHooks h;
        h.message = [this](const std::string& t) { messages.push_back(t); };
        h.message2 = [this](const std::string& t) { messages.push_back(t); };
        h.question = [this](const std::string& title, const std::string& text) {
            questions.push_back(title + ": " + text);
            return yes;
        };
        h.help = [this](int topic) { helpTopics.push_back(topic); };
        h.assistantSay = [this](int screen) { tips.push_back(screen); };
        h.transition = [this](int page, int effect) { effects.push_back(effect); };
        h.playSound = [this] { ++sounds; };
        h.close = [this] { ++closed; };
        // Replaces the form of an earlier call, so a reference returned by that call dangles from
        // here on.
        form = std::make_unique<bet::BetForm>(*st, std::move(h), std::move(link));
        return *form;
    }

    // Opens strategy n as the seat's "Modify Current Strategy" does.
    bet::BetForm& OpenGiven(int n, bool displayOnly = false)
    {
        // Seat 0 and the default number both name n; flags are -1 for on and 0 for off.
        st->SimSetup.setBetStrat(0, static_cast<int16_t>(n));
        st->DefBetStratNo = static_cast<int16_t>(n);
        st->BetAttachFlag = -1;
        st->BetDisplayOnly = displayOnly ? -1 : 0;
        bet::BetForm& f = NewForm();
        f.Form_Load();
        f.Form_Activate();
        return f;
    }

    void Write(int n, const BetStrategyRecord& rec)
    {
        // ASSERT leaves this helper but not the calling test, which goes on with the failure
        // recorded.
        ASSERT_TRUE(WriteRecord(dir / ("sambet" + std::to_string(n) + ".zr"), 1, rec).ok());
    }
    BetStrategyRecord Read(int n) const
    {
        BetStrategyRecord rec;
        EXPECT_TRUE(ReadRecord(dir / ("sambet" + std::to_string(n) + ".zr"), 1, rec).ok()) << n;
        return rec;
    }
    std::string Bytes(const fs::path& file) const
    {
        std::string s;
        EXPECT_TRUE(ReadWholeFile(file, s).ok()) << file;
        return s;
    }
    // Empty when nothing was said, so a passing case can be compared with an empty expected text.
    std::string LastMessage() const { return messages.empty() ? std::string() : messages.back(); }

    fs::path dir;
    std::unique_ptr<ProgramState> st;
    std::unique_ptr<bet::BetForm> form;
    std::vector<std::string> messages, questions;
    std::vector<int> helpTopics, tips, effects;
    int sounds = 0, closed = 0;
    bool yes = true;
};

// A Basic strategy over count levels `start` .. start + units.size() - 1 with one hand per level
// unless `hands` says otherwise; everything else as a strategy built by the window holds it.
inline BetStrategyRecord BasicRamp(int start, const std::vector<int>& units, const std::vector<int>& hands = {})
{
    // With start 1 and four units the levels are 1 to 4: CountOffset is 2, one above the lowest
    // level, and EndLevel is 1 + 4 - 1 = 4.
    BetStrategyRecord r;
    r.setStratName("Ramp");
    r.setTablesConverted(-1);
    r.setIsBasic(-1);
    r.setShuffleBet(1);
    r.setShuffleHands(1);
    r.setLevelBase(-1);
    r.setCountOffset(static_cast<int16_t>(start + 1));
    r.setEndLevel(static_cast<int16_t>(start + static_cast<int>(units.size()) - 1));
    for (size_t k = 0; k < units.size(); ++k) {
        r.setBasicUnits(static_cast<int>(k), static_cast<int16_t>(units[k]));
        r.setBasicHands(static_cast<int>(k), static_cast<int16_t>(k < hands.size() ? hands[k] : 1));
    }
    // Cells 0 to 6 get the values cmdReset_Click gives while the box opte is off.
    for (int i = 0; i < 6; ++i)
        r.setLastHandTable(i, 3);
    r.setLastHandTable(6, 1);
    return r;
}

} // namespace kel::test
