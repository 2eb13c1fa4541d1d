// The shuffle video editor without its window: a procedure built with the mouse-editing
// handlers, saved, opened again and replayed.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "inputs/shuffle/steps.h"
#include "shuffle/validate.h"
#include "shuffle/videoeditor.h"

using namespace kel;
namespace fs = std::filesystem;

namespace {

std::map<int, int> Piles(const StackTable& t)
{
    std::map<int, int> out;
    for (const StackEntry& e : t.e)
        if (e.Cards != 0)
            out[e.Pile] += e.Cards;
    return out;
}

struct EditorTest : ::testing::Test {
    void SetUp() override
    {
        dir = fs::temp_directory_path() / "kel_video_editor";
        fs::remove_all(dir);
        fs::create_directories(dir);
        settings.setShuffleNo(2001);
        settings.setDeckClass(1);
        settings.setGrabMode(1);
        settings.setPlugMode(1);
        settings.setNeatPiles(0);
        settings.setRiffleAmount(2);
        settings.setRifflePlusMinus(1);
    }
    void TearDown() override { fs::remove_all(dir); }
    VideoEditor::Hooks Hooks()
    {
        VideoEditor::Hooks h;
        h.message = [this](const std::string& m) { messages.push_back(m); };
        return h;
    }
    fs::path dir;
    UserSettingsRecord settings;
    std::vector<std::string> messages;
};

TEST_F(EditorTest, ThreeStepsByMouseSavedReopenedAndReplayed)
{
    ShuffleRecord shuffle; // blank: the editor starts it with START, one deck at 70 %
    VideoEditor ed(shuffle, settings, dir, 800, 600, 40, Hooks());
    ed.Load();
    ASSERT_EQ(ed.List.size(), 1u);
    EXPECT_EQ(Piles(ed.replay.table), (std::map<int, int>{{1, 36}, {2, 16}}));

    // 1. The whole undealt stack (pile 2, top at 418) on top of the discards (pile 1, top at 442).
    EXPECT_EQ(ed.Hover(600, 512), "All");
    ed.Press(600, 512);
    ed.DragMove(400, 500);
    EXPECT_EQ(ed.Caption, "Top");
    ed.Drop(400, 500);
    // 2. 26 cards off pile 1 (now 52 cards, top at 426) to the empty table on the left.
    EXPECT_EQ(ed.Hover(400, 531), "26");
    ed.Press(400, 531);
    ed.DragMove(100, 200);
    EXPECT_EQ(ed.Caption, "");
    ed.Drop(100, 200);
    // 3. That new pile 3 (top at 94) riffled, all of it, into pile 1 at its foot.
    EXPECT_EQ(ed.Hover(100, 199), "All");
    ed.Press(100, 199);
    ed.DragMove(400, 555);
    EXPECT_EQ(ed.Caption, "Riffle");
    ed.Drop(400, 555);

    EXPECT_TRUE(messages.empty()) << messages.front();
    ASSERT_TRUE(ed.lastWrite.ok());
    EXPECT_EQ(ed.List, (std::vector<std::string>{ShuffleStepText(shuffle, 1), ShuffleStepText(shuffle, 2),
                                                 ShuffleStepText(shuffle, 3), ShuffleStepText(shuffle, 4)}));
    const std::string kinds{shuffle.StepKind(2), shuffle.StepKind(3), shuffle.StepKind(4)};
    EXPECT_EQ(kinds, "TGR");
    EXPECT_EQ(shuffle.FromPile(2), 2);
    EXPECT_EQ(shuffle.ToPile(2), 1);
    EXPECT_EQ(shuffle.Amount(3), 26);
    EXPECT_EQ(shuffle.GrabsPlusMinus(3), 1); // dropped beyond the left edge: x 1
    EXPECT_EQ(shuffle.FromPile(4), 3);
    EXPECT_EQ(Piles(ed.replay.table), (std::map<int, int>{{1, 52}}));

    // Opened again from the file and replayed: the same piles after every step.
    ShuffleRecord reread;
    ASSERT_TRUE(ReadShuffleFile(ShufflePath(dir, 2001), reread).ok());
    VideoEditor again(reread, settings, dir, 800, 600, 40, Hooks());
    again.Load();
    EXPECT_EQ(again.List, ed.List);
    const std::vector<std::map<int, int>> after = {{{1, 36}, {2, 16}}, {{1, 52}}, {{1, 26}, {3, 26}}, {{1, 52}}};
    for (int k = 0; k < 4; ++k) {
        again.ListClick(k);
        EXPECT_EQ(Piles(again.replay.table), after[k]) << "after step " << k + 1;
    }
    again.ToStart();
    again.Play();
    EXPECT_EQ(Piles(again.replay.table), after.back());
    EXPECT_EQ(again.Selected, 3);

    // Erase takes the last step back off the list, the record and the file.
    again.Erase();
    EXPECT_EQ(again.List.size(), 3u);
    EXPECT_EQ(Piles(again.replay.table), after[2]);
    ShuffleRecord erased;
    ASSERT_TRUE(ReadShuffleFile(ShufflePath(dir, 2001), erased).ok());
    EXPECT_TRUE(IsEmptyStep(erased.StepKind(4)));
}

TEST_F(EditorTest, RefusalsAndAFailedWrite)
{
    ShuffleRecord shuffle;
    VideoEditor ed(shuffle, settings, dir / "missing", 800, 600, 40, Hooks());
    ed.Load();
    // Steps are added only at the end.
    ed.ListClick(0);
    ed.Selected = -1;
    ed.Hover(600, 512);
    ed.Press(600, 512);
    EXPECT_EQ(messages.back(), "You can only add steps to the end.");
    EXPECT_FALSE(ed.Dragging);
    ed.Selected = 0;
    ed.Back();
    EXPECT_EQ(messages.back(), "Already at the start.");
    ed.Erase();
    EXPECT_EQ(messages.back(), "You cannot erase the START step.");
    ed.Hover(10, 10); // no stack under the pointer
    ed.MenuTool("Strip Top");
    EXPECT_EQ(messages.back(), "You did not click a stack.");

    // A write into a folder that does not exist is reported.
    messages.clear();
    ed.Hover(600, 512);
    ed.Press(600, 512);
    ed.Drop(100, 200); // the whole stack moved: an "M" step
    EXPECT_EQ(shuffle.StepKind(2), 'M');
    EXPECT_FALSE(ed.lastWrite.ok());
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages.back().find("could not be written"), std::string::npos);

    // No step goes beyond slot 77; the packet goes back on its stack.
    messages.clear();
    ed.replay.NextStep = kLastEditableSlot + 1;
    const auto before = Piles(ed.replay.table);
    ed.Hover(400, 540);
    ed.Press(400, 540);
    ed.Drop(700, 100);
    EXPECT_EQ(messages.back(), "A shuffle holds at most 77 steps.");
    EXPECT_EQ(Piles(ed.replay.table), before);
    EXPECT_TRUE(IsEmptyStep(shuffle.StepKind(kLastEditableSlot + 1)));
}

// A damaged file of the current shuffle is never written over: a step made in an editor that was
// given it says so and the file keeps its bytes.
TEST_F(EditorTest, ADamagedFileIsNotWrittenOver)
{
    const std::string cut(2000, 'x');
    std::FILE* f = std::fopen((dir / "USH2001.dat").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(cut.data(), 1, cut.size(), f);
    std::fclose(f);
    ShuffleRecord shuffle;
    VideoEditor ed(shuffle, settings, dir, 800, 600, 40, Hooks());
    ed.Load();
    ed.Hover(600, 512);
    ed.Press(600, 512);
    ed.Drop(100, 200);
    EXPECT_FALSE(ed.lastWrite.ok());
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "The shuffle file USH2001.dat is damaged: it holds 2000 bytes, not the 4696 of one "
                               "shuffle. The change is not kept.");
    EXPECT_EQ(fs::file_size(dir / "USH2001.dat"), 2000u);
}

// Shuffle 0, the standard shuffle, is never written: the first change the user makes to it in
// the editor (a step added or erased, by the mouse or the menu) says so, once; no file appears.
TEST_F(EditorTest, ChangesToTheStandardShuffleAreSaidNotToBeKept)
{
    settings.setShuffleNo(0);
    settings.setTopStripCards(13);
    settings.setBottomStripCards(13);
    const std::vector<std::string> told{VideoEditor::kNotKept};
    for (const char* action : {"drop", "menu", "erase"}) {
        SCOPED_TRACE(action);
        messages.clear();
        ShuffleRecord shuffle;
        VideoEditor ed(shuffle, settings, dir, 800, 600, 40, Hooks());
        ed.Load();
        ed.ToEnd();
        EXPECT_TRUE(messages.empty());
        if (std::string(action) == "erase") {
            shuffle.setStepKind(2, 'M'); // a shuffle with one step, as stored
            shuffle.setFromPile(2, 2);
            ed.Load();
            ed.ToEnd();
            ed.Erase();
            EXPECT_EQ(ed.List.size(), 1u);
        } else {
            ASSERT_EQ(ed.Hover(600, 512), "All");
            if (std::string(action) == "menu") {
                ed.MenuTool("Strip Top");
            } else {
                ed.Press(600, 512);
                ed.Drop(100, 200);
            }
            EXPECT_EQ(ed.List.size(), 2u);
        }
        EXPECT_EQ(messages, told);
        // A second change in the same editor is not told again.
        ed.Hover(400, 540);
        ed.Press(400, 540);
        ed.Drop(700, 100);
        EXPECT_EQ(messages, told);
        EXPECT_FALSE(fs::exists(ShufflePath(dir, 0)));
    }
    // A user shuffle is written without a word.
    messages.clear();
    settings.setShuffleNo(2001);
    ShuffleRecord shuffle;
    VideoEditor ed(shuffle, settings, dir, 800, 600, 40, Hooks());
    ed.Load();
    ed.Hover(600, 512);
    ed.Press(600, 512);
    ed.Drop(100, 200);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(fs::exists(ShufflePath(dir, 2001)));
}

// Grabs measured in percent of the stack: a share that rounds to 0 % (a card of a large stack) or
// to 99 % (all but a few of 415 cards) is stored as shown, and the shuffle stays one the library
// accepts.
TEST_F(EditorTest, AGrabsShareOfALargeStackIsStoredAsShown)
{
    settings.setDeckClass(8);
    settings.setGrabMode(0); // by percentage of the pile
    ShuffleRecord shuffle;
    VideoEditor ed(shuffle, settings, dir, 800, 600, 40, Hooks());
    ed.Load();
    auto stack = [&ed](int pile) {
        for (const StackEntry& e : ed.replay.table.e)
            if (e.Cards != 0 && e.Pile == pile)
                return e;
        ADD_FAILURE() << "no pile " << pile;
        return StackEntry{};
    };
    // The whole undealt stack on top of the discards: one stack of 416 cards.
    const StackEntry undealt = stack(2), discards = stack(1);
    EXPECT_EQ(ed.Hover(undealt.X + 100, undealt.Y + 80 + undealt.Cards - 1), "All");
    ed.Press(undealt.X + 100, undealt.Y + 80 + undealt.Cards - 1);
    ed.DragMove(discards.X + 100, discards.Y + 60);
    ASSERT_EQ(ed.Caption, "Top");
    ed.Drop(discards.X + 100, discards.Y + 60);
    ASSERT_EQ(stack(1).Cards, 416);

    // Its top card, then 409 of the 415 left, each to the empty table.
    const struct {
        int cards;
        const char* shown;
        int stored;
    } grabs[] = {{1, "0%", 0}, {409, "99%", 99}};
    int slot = 3;
    for (const auto& g : grabs) {
        SCOPED_TRACE(g.cards);
        const StackEntry pile = stack(1);
        EXPECT_EQ(ed.Hover(pile.X + 100, pile.Y + 80 + g.cards - 1), g.shown);
        ed.Press(pile.X + 100, pile.Y + 80 + g.cards - 1);
        ed.DragMove(pile.X + 100 < 400 ? 650 : 100, 30 + g.cards);
        ASSERT_EQ(ed.Caption, "");
        ed.Drop(pile.X + 100 < 400 ? 650 : 100, 30 + g.cards);
        ASSERT_EQ(shuffle.StepKind(slot), 'G');
        EXPECT_EQ(shuffle.ByCards(slot), 0);
        EXPECT_EQ(shuffle.Amount(slot), g.stored);
        ++slot;
    }
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_TRUE(ValidateShuffle(shuffle)) << ValidateShuffle(shuffle).message();
}

} // namespace
