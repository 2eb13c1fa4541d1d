#pragma once
// The table of stacks of the animated shuffle editor and the replay of a shuffle's steps on it.
// The replay tracks how many cards each stack holds and where it lies, never which cards; the
// editor rebuilds whatever it shows from the steps with it, animated or silently (NoDraw).
#include <array>
#include <cstdint>
#include <vector>

#include "records/shufflerecord.h"

namespace kel {

inline constexpr int kStackWidth = 203;
inline constexpr int kStackFaceHeight = 80; // a stack of c cards is c + 80 pixels high
inline constexpr int kStackEntries = 100;
inline constexpr int kScratchSlot = 78;     // sub-steps of RIFFLE & RESTACK and STEPLADDER
inline constexpr int kLastEditableSlot = 77;

struct StackEntry {
    int16_t X = 0;
    int16_t Y = 0;     // top edge
    int16_t Cards = 0; // 0: a free entry
    int16_t Pile = 0;  // the pile number steps name
    bool operator==(const StackEntry&) const = default;
};

struct StackTable {
    std::array<StackEntry, kStackEntries> e{};
    std::array<int16_t, 3> Columns{}; // left, centre and right column x

    // Columns for a client area `width` pixels wide.
    void SetColumns(int width);
    // The first entry of that pile with cards, else entry 0.
    int FindStack(int pile) const;
    // The first entry of that pile, else entry 0.
    int FindStackAny(int pile) const;
    // The first free entry, else entry 0.
    int FreeSlot() const;
    // The redraw's order: by top edge, lowest on the screen first (stable).
    void Sort();
    // Cards of the stack of `pile` (0 when it has none).
    int CardsOf(int pile) const;
};

// Where a moving packet is drawn, frame by frame, from the start point to the end point (both
// included). The frame count goes by the distance (25 from 250 pixels, 15 from 100, 10 from 30,
// else 8), lowered to the longer axis's pixels so that no frame moves less than one pixel along
// it. A move across (|dx| > |dy|) steps x evenly and reaches the end's y one frame early; any
// other move steps y evenly. No frames for a move of 0 pixels.
struct FramePoint {
    int x = 0, y = 0;
    bool operator==(const FramePoint&) const = default;
};
std::vector<FramePoint> MoveFrames(int fromX, int fromY, int toX, int toY);

// The stacks drawn over a packet that passes behind them (`PassBehind`), in drawing order; only
// a move across has them. A plug's packet slides in under the part of the target lifted off
// (pile `nextStackId`) and then under the target, a bottom's under the target, any other
// packet (a riffle, a strip) under the step's source stack. Stacks without cards are left out.
std::vector<StackEntry> CoverStacks(const ShuffleRecord& sh, const StackTable& t, int replayStep, int nextStackId);

// What the replay asks of the window when it draws; the replay calls none of it while NoDraw is
// set, except Yield.
class ReplayView {
public:
    virtual ~ReplayView() = default;
    virtual void Yield() {}
    // Draws the table (only into the back buffer while `backOnly`).
    virtual void Redraw(const StackTable&, bool backOnly) { (void)backOnly; }
    virtual void MoveStack(int fromX, int fromY, int cards, int toX, int toY) { (void)fromX, (void)fromY, (void)cards, (void)toX, (void)toY; }
    virtual void RiffleSound() {}
    virtual void Pause(double seconds) { (void)seconds; }
    // The step list shows step `step` selected and, when `top` is 1 or more, scrolled so that
    // step `top` is its first item.
    virtual void SelectStep(int step, int top) { (void)step, (void)top; }
    // The floating label over the table is hidden (at the start of every replay, drawn or not).
    virtual void HideLabel() {}
};

class ShuffleReplay {
public:
    // `clientHeight` and `panelHeight` place START's stacks; `clientWidth` the columns.
    ShuffleReplay(ShuffleRecord& shuffle, int clientWidth, int clientHeight, int panelHeight, ReplayView* view = nullptr);

    // Executes steps from + 1 .. to (from 0: deals START afresh first).
    void ReplaySteps(int from, int to);
    // Executes step s alone on the table as it stands (a strip just added) and redraws.
    void RunStep(int s)
    {
        Execute(sh_.StepKind(s), s);
        Redraw();
    }
    // Draws the table as it stands.
    void RedrawTable() { Redraw(); }

    StackTable table;
    int NextStackId = 3;
    int NextStep = 1;
    int StepCount = 0;
    bool StripBusy = false;
    bool NoDraw = false;
    bool ReplayBusy = false;
    bool StopReplay = false;
    int ReplayStep = 0;
    bool PassBehind = false;
    bool BackOnly = false;

private:
    void DealStart();
    void Execute(char kind, int s);
    void Redraw();
    void Move(int fromX, int fromY, int cards, int toX, int toY);
    int AmountOf(int s, int base) const;
    void Grab(int s);
    void MoveStep(int s);
    void Top(int s);
    void Riffle(int s);
    void Bottom(int s);
    void Plug(int s);
    void Strip(int s);
    void Restack(int s, bool stepladder);
    void Sub(char kind, int from, int to, int byCards, int amount, int x, int y);

    ShuffleRecord& sh_;
    ReplayView ownView_;
    ReplayView* view_;
    int height_;
    int panel_;
};

} // namespace kel
