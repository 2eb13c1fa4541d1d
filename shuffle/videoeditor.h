#pragma once
// What the shuffle video editor does, without its window: the step list, the buttons that move
// through the procedure, and the mouse editing that appends steps to the current shuffle. The
// window draws the table and forwards its mouse events and buttons here.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/status.h"
#include "records/usersettings.h"
#include "shuffle/replay.h"
#include "shuffle/stepdialogs.h"

namespace kel {

namespace fs = std::filesystem;

class VideoEditor {
public:
    struct Hooks {
        std::function<void(const std::string&)> message;
        // The plug dialog: the cards grabbed, the cards left, the position pointed at; returns
        // the plugs (empty: one plug as pointed at).
        std::function<std::vector<PlugResult>(int grabbed, int left, int depth)> plugDialog;
        // The riffle-and-restack dialog: pairs of grabs, negative for "Top First".
        std::function<int(bool stepladder)> restackDialog;
        // A sound of the table (6: the riffle).
        std::function<void(int code)> sound;
    };

    VideoEditor(ShuffleRecord& shuffle, UserSettingsRecord& settings, fs::path dataFolder, int width, int height,
                int panelHeight, Hooks hooks, ReplayView* view = nullptr);

    // Fills the list with the shuffle's steps and shows START.
    void Load();

    // Buttons.
    void Back();
    void Forward();
    void ToEnd();
    void ToStart();
    void Erase();
    void Play();
    void ListClick(int item);

    // Mouse editing on the table. Hover returns the label's caption (empty: no stack).
    std::string Hover(double x, double y);
    void Press(double x, double y);
    void DragMove(double x, double y);
    void Drop(double x, double y);
    // The context menu's tools: "Strip Top", "Strip Top and Bottom", "Riffle & Restack", "Stepladder".
    void MenuTool(const std::string& caption);

    ShuffleReplay replay;
    std::vector<std::string> List;
    int Selected = -1;
    std::string Caption; // the floating label
    bool LabelShown = false;
    bool Dragging = false;
    int GrabStack = 0, GrabCards = 0, GrabPercent = 0, GrabX = 0, PointStack = -1, PlugDepth = 0;
    char DropKind = ' ';
    bool TargetSeen = false;
    // The last write of the shuffle file.
    Status lastWrite;
    // Said once per editor when a change is made to shuffle 0, the standard shuffle, which this
    // editor never writes. The fine-tuning window does write it, the steps in memory with it.
    static constexpr const char* kNotKept =
        "This is the standard shuffle (number 0). This editor does not store the steps you add or erase here; they "
        "are stored only if you then change a step in Shuffle Fine-Tuning, which stores the whole shuffle as it "
        "stands. To build a shuffle of your own, create one with New in the shuffle library.";

private:
    void Message(const std::string& text);
    bool AtEnd();
    bool Room(int steps);
    // Whether the step about to be added lays out no pile past the last of the table (its highest
    // new pile is `highest`); else the user is told and nothing of the step is written.
    bool PilesFit(int highest);
    void ShowStep(int s);
    Status WriteShuffle();
    void Rebuild(int a, bool overLostGrab);
    int DropX(double x) const;
    void WriteGrab(int s, int source, int to, int x, int y, bool hand);
    void WriteDrop(int s, char kind, int from, int to);
    void DropOn(char kind, int t);
    void DropPacket(double x, double y);
    void AddByMenu(const std::string& caption);
    // After an action that changed the shuffle: kNotKept, the first time shuffle 0 was changed.
    void NoticeUnwritten();

    ShuffleRecord& sh_;
    UserSettingsRecord& us_;
    fs::path folder_;
    Hooks hooks_;
    int width_, height_;
    bool unwritten_ = false; // shuffle 0 was changed and not written
    bool told_ = false;
};

} // namespace kel
