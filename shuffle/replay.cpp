/*
 * Replays a shuffle's steps on a table of card stacks and works out the frames of a moving packet.
 * ReplaySteps, or RunStep for a single step, hands the step's kind to Execute, which calls the
 * method for it; that method changes the table and asks the view for the moves. Redraw sorts the
 * table, so after it an entry has to be looked up again by its pile number. Composite steps write
 * sub-steps into a scratch slot of the record and run them through Execute again. With NoDraw the
 * table changes stay the same and only the drawing is left out.
 */
#include "shuffle/replay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/vbnum.h"

namespace kel {

namespace {

// Rounds an exact half to the even neighbour: 22.5 gives 22, 23.5 gives 24. The result must fit 16
// bits.
int16_t R16(double v) { return static_cast<int16_t>(RoundHalfEven(v)); }

} // namespace

void StackTable::SetColumns(int width)
{
    // The right column leaves 215 - 203 = 12 pixels at the edge, the same margin as on the left. A
    // width of 800 gives 12, 298 (298.5 rounded to even) and 585.
    Columns = {12, R16((width - kStackWidth) / 2.0), static_cast<int16_t>(width - 215)};
}

// Emptied entries can keep their pile number, so those without cards are skipped. The fallback 0
// is also a valid index: a caller unsure of a match has to compare Pile.
int StackTable::FindStack(int pile) const
{
    for (int i = 0; i < kStackEntries; ++i)
        if (e[i].Pile == pile && e[i].Cards != 0)
            return i;
    return 0;
}

// Needed while a stack is lifted off: its count is 0 during the move, and FindStack would pass
// over it.
int StackTable::FindStackAny(int pile) const
{
    for (int i = 0; i < kStackEntries; ++i)
        if (e[i].Pile == pile)
            return i;
    return 0;
}

// A free entry may still hold an old pile number and position, so the methods that take one set
// all four fields.
int StackTable::FreeSlot() const
{
    for (int i = 0; i < kStackEntries; ++i)
        if (e[i].Cards == 0)
            return i;
    return 0;
}

// Moves entries between indices, so an index or reference taken before the sort may name another
// stack afterwards.
void StackTable::Sort()
{
    std::stable_sort(e.begin(), e.end(), [](const StackEntry& a, const StackEntry& b) { return a.Y > b.Y; });
}

int StackTable::CardsOf(int pile) const
{
    const StackEntry& s = e[FindStack(pile)];
    return s.Pile == pile ? s.Cards : 0;
}

std::vector<FramePoint> MoveFrames(int fromX, int fromY, int toX, int toY)
{
    const int dx = toX - fromX, dy = toY - fromY;
    const int d = std::abs(dx) + std::abs(dy);
    std::vector<FramePoint> out;
    if (d == 0)
        return out;
    int frames = d >= 250 ? 25 : d >= 100 ? 15 : d >= 30 ? 10 : 8;
    // d is above 0 here, so the longer axis has at least 1 pixel and frames can't become a zero
    // divisor. A move of 2 pixels across drops from 8 frames to 2; one of 40 straight down keeps
    // 10 frames of 4 pixels.
    frames = std::min(frames, std::max(std::abs(dx), std::abs(dy)));
    const double sx = static_cast<double>(dx) / frames, sy = static_cast<double>(dy) / frames;
    const double my = RoundHalfEven(std::abs(sy));
    auto round = [](double v) { return static_cast<int>(RoundHalfEven(v)); };
    if (std::abs(dx) > std::abs(dy)) {
        double y = fromY - my;
        for (int k = 0; k <= frames; ++k) {
            // From the frame whose next step reaches the end's x on, the packet is at the end's y.
            y = k + 1 >= frames ? toY : y + sy;
            out.push_back({k == frames ? toX : round(fromX + k * sx), round(y)});
        }
    } else {
        for (int k = 0; k <= frames; ++k)
            out.push_back({round(fromX + k * sx), k == frames ? toY : round(fromY + k * sy)});
    }
    return out;
}

std::vector<StackEntry> CoverStacks(const ShuffleRecord& sh, const StackTable& t, int replayStep, int nextStackId)
{
    std::vector<StackEntry> out;
    auto add = [&](int pile) {
        const StackEntry& e = t.e[t.FindStack(pile)];
        // The lookup may have fallen back to entry 0, so the pile number is compared before the
        // stack is taken.
        if (e.Pile == pile && e.Cards > 0)
            out.push_back(e);
    };
    if (replayStep < 1 || replayStep > 80)
        return out;
    const char kind = sh.StepKind(replayStep);
    if (kind == 'P') {
        add(nextStackId);
        add(sh.ToPile(replayStep));
    } else if (kind == 'B') {
        add(sh.ToPile(replayStep));
    } else {
        add(sh.FromPile(replayStep));
    }
    return out;
}

// Without a view the calls go to ownView_, whose methods do nothing, so view_ needs no null check.
// The record is held by reference and has to outlive this object.
ShuffleReplay::ShuffleReplay(ShuffleRecord& shuffle, int clientWidth, int clientHeight, int panelHeight, ReplayView* view)
    : sh_(shuffle), view_(view ? view : &ownView_), height_(clientHeight), panel_(panelHeight)
{
    table.SetColumns(clientWidth);
}

// Sorts even with NoDraw: lookups depend on the order of the entries, and a silent replay must
// reach the same table as a drawn one.
void ShuffleReplay::Redraw()
{
    table.Sort();
    if (!NoDraw)
        view_->Redraw(table, BackOnly);
}

void ShuffleReplay::Move(int fromX, int fromY, int cards, int toX, int toY)
{
    if (!NoDraw && cards >= 1)
        view_->MoveStack(fromX, fromY, cards, toX, toY);
}

// Piles 1 and 2 are dealt here, so new stacks count from 3. One deck at 70 % gives d = 36.4: 36
// cards for pile 1 and 15.6, rounded to 16, for pile 2, together 52.
void ShuffleReplay::DealStart()
{
    NextStackId = 3;
    StripBusy = false;
    NextStep = 1;
    table.e.fill(StackEntry{});
    const int32_t decks = sh_.Amount(1);
    const double d = static_cast<int32_t>(52 * decks * sh_.Amount2(1)) / 100.0;
    const double h = height_;
    StackEntry& discards = table.e[0];
    discards.X = table.Columns[1];
    discards.Cards = R16(d);
    discards.Y = R16(h - (d + 80 + 2) - 40);
    discards.Pile = 1;
    StackEntry& undealt = table.e[1];
    undealt.X = table.Columns[2];
    undealt.Cards = R16(52.0 * decks - d);
    undealt.Y = R16(h - (undealt.Cards + 80 + 2) - panel_ - 4 - 40);
    undealt.Pile = 2;
    Redraw();
}

void ShuffleReplay::ReplaySteps(int from, int to)
{
    view_->HideLabel();
    StopReplay = false;
    ReplayBusy = true;
    int last = to;
    // A step with ToHand set is not left as the last one: a replay to such a step 5 goes on to 6,
    // if StepCount allows. The range check keeps a number outside the 80 steps from being looked
    // up.
    if (last >= 1 && last <= 80 && sh_.ToHand(last) != 0)
        ++last;
    last = std::min(last, StepCount);
    if (from == 0)
        DealStart();
    for (int i = from + 1; i <= last; ++i) {
        view_->Yield();
        // StopReplay can be set during Yield. Step i has not run yet, so i - 1 is the last one
        // completed.
        if (StopReplay) {
            last = i - 1;
            break;
        }
        // Step i (item i - 1, items counted from 0) is selected; past the third step the list
        // shows item i - 3 (step i - 2) at its top.
        if (!NoDraw)
            view_->SelectStep(i, i > 3 ? i - 2 : -1);
        ReplayStep = i;
        Execute(sh_.StepKind(i), i);
        Redraw();
        if (!NoDraw)
            view_->Pause(0.2);
    }
    StopReplay = false;
    if (!NoDraw && last >= 1)
        view_->SelectStep(last, -1);
    NextStep = std::min(last + 1, StepCount + 1);
    ReplayBusy = false;
}

void ShuffleReplay::Execute(char kind, int s)
{
    switch (kind) {
    case 'G': Grab(s); break;
    case 'M': MoveStep(s); break;
    case 'R': Riffle(s); break;
    case 'P': Plug(s); break;
    case 'T': Top(s); break;
    case 'B': Bottom(s); break;
    case 'S': Strip(s); break;
    case '&': Restack(s, false); break;
    case 'L': Restack(s, true); break;
    default: break; // START and anything else change nothing
    }
}

// Turns a step's amount into a packet size for a stack of `base` cards. 30 % of 75 is 22.5 and
// gives 22; 60 cards asked of a stack of 50 give 46, while asking for exactly 50 takes them all.
int ShuffleReplay::AmountOf(int s, int base) const
{
    int n = sh_.ByCards(s) != 0 ? sh_.Amount(s) : R16(static_cast<int32_t>(sh_.Amount(s)) * base / 100.0);
    if (n > base)
        n = base - 4;
    return std::max(n, 0); // a stack of four cards or fewer: no packet
}

// Takes n cards off the top: the top edge moves down by n and the lower edge stays. With a ToPile
// above 0 the packet becomes a new stack under the next id, at x from GrabsPlusMinus and y from
// Grabs; otherwise it gets no entry.
void ShuffleReplay::Grab(int s)
{
    StackEntry& a = table.e[table.FindStack(sh_.FromPile(s))];
    const int x0 = a.X, y0 = a.Y;
    const int n = AmountOf(s, a.Cards);
    a.Cards = static_cast<int16_t>(a.Cards - n);
    a.Y = static_cast<int16_t>(a.Y + n);
    if (a.Cards == 0)
        a.Y = 0;
    BackOnly = true;
    Redraw();
    BackOnly = false;
    if (sh_.ToPile(s) > 0) {
        Move(x0, y0, n, sh_.GrabsPlusMinus(s), sh_.Grabs(s));
        StackEntry& f = table.e[table.FreeSlot()];
        f.Pile = static_cast<int16_t>(NextStackId++);
        f.Cards = static_cast<int16_t>(n);
        f.X = sh_.GrabsPlusMinus(s);
        f.Y = sh_.Grabs(s);
    }
}

// Setting the count to 0 lets the table be drawn without the stack while it travels; c0 restores
// it at the new place.
void ShuffleReplay::MoveStep(int s)
{
    StackEntry& a = table.e[table.FindStack(sh_.FromPile(s))];
    const int x0 = a.X, y0 = a.Y, c0 = a.Cards;
    a.Cards = 0;
    Redraw();
    Move(x0, y0, c0, sh_.GrabsPlusMinus(s), sh_.Grabs(s));
    StackEntry& m = table.e[table.FindStackAny(sh_.FromPile(s))];
    m.Cards = static_cast<int16_t>(c0);
    m.X = sh_.GrabsPlusMinus(s);
    m.Y = sh_.Grabs(s);
}

void ShuffleReplay::Top(int s)
{
    StackEntry& a = table.e[table.FindStack(sh_.FromPile(s))];
    const int x0 = a.X, y0 = a.Y, n = a.Cards;
    a.Cards = 0;
    Redraw();
    // Looked up only after Redraw, which may have moved the entries. The target's top edge then
    // rises by n while its lower edge stays.
    StackEntry& b = table.e[table.FindStack(sh_.ToPile(s))];
    Move(x0, y0, n, b.X, b.Y - n);
    b.Cards = static_cast<int16_t>(b.Cards + n);
    b.Y = static_cast<int16_t>(b.Y - n);
}

void ShuffleReplay::Riffle(int s)
{
    StackEntry& a = table.e[table.FindStack(sh_.FromPile(s))];
    const int x0 = a.X, y0 = a.Y, n = a.Cards;
    a.Cards = 0;
    Redraw();
    const StackEntry& b = table.e[table.FindStack(sh_.ToPile(s))];
    // Parks the packet on the source's side of the target. A target at x 298 reaches to 501, so a
    // source at 12 stops at 95 and one at 585 stops at 501.
    const int beside = x0 < b.X + kStackWidth ? b.X - kStackWidth : b.X + kStackWidth;
    const int bx = b.X, by = b.Y;
    Move(x0, y0, n, beside, by);
    PassBehind = true;
    Redraw();
    if (!NoDraw)
        view_->RiffleSound();
    Move(beside, by, n, bx, by);
    PassBehind = false;
    StackEntry& t = table.e[table.FindStack(sh_.ToPile(s))];
    t.Cards = static_cast<int16_t>(t.Cards + n);
    t.Y = static_cast<int16_t>(t.Y - n);
}

// Raises the target by the packet's n cards, then slides the packet in below it. For a target of
// 50 cards at y 400 and a packet of 20, the target goes to 380, the packet enters at 380 + 50 =
// 430, and the joined 70 cards keep the top edge 380.
void ShuffleReplay::Bottom(int s)
{
    StackEntry& b = table.e[table.FindStack(sh_.ToPile(s))];
    const int xb = b.X, yb = b.Y, cb = b.Cards, pb = b.Pile;
    b.Cards = 0;
    int n = table.e[table.FindStack(sh_.FromPile(s))].Cards;
    Redraw();
    Move(xb, yb, cb, xb, yb - n);
    StackEntry& raised = table.e[table.FindStackAny(sh_.ToPile(s))];
    raised.Y = static_cast<int16_t>(yb - n);
    raised.Cards = static_cast<int16_t>(cb);
    raised.X = static_cast<int16_t>(xb);
    raised.Pile = static_cast<int16_t>(pb);
    StackEntry& a = table.e[table.FindStack(sh_.FromPile(s))];
    const int x0 = a.X, y0 = a.Y;
    n = a.Cards;
    a.Cards = 0;
    Redraw();
    const StackEntry& t = table.e[table.FindStack(sh_.ToPile(s))];
    const int beside = x0 < t.X + kStackWidth ? t.X - kStackWidth : t.X + kStackWidth;
    const int tx = t.X, under = t.Y + cb;
    Move(x0, y0, n, beside, under);
    PassBehind = true;
    Redraw();
    Move(beside, under, n, tx, under);
    PassBehind = false;
    StackEntry& target = table.e[table.FindStack(sh_.ToPile(s))];
    target.Cards = static_cast<int16_t>(target.Cards + n);
}

// Lifts off the target's upper n cards, slides the packet into the gap and joins the parts into
// one stack. With a target of 100 cards at y 300, a packet of 20 and a depth of 30, the upper part
// goes to 280 and the gap starts at 310; the packet fills it down to 330, where the lower 70 cards
// begin. The result is 120 cards at 280.
void ShuffleReplay::Plug(int s)
{
    StackEntry& b = table.e[table.FindStack(sh_.ToPile(s))];
    const StackEntry& src = table.e[table.FindStack(sh_.FromPile(s))];
    const int xb = b.X, yb = b.Y;
    int m = src.Cards;
    const int total = b.Cards + m;
    const int newTop = yb - m;
    const int n = AmountOf(s, b.Cards);
    b.Cards = static_cast<int16_t>(b.Cards - n);
    b.Y = static_cast<int16_t>(b.Y + n);
    const bool lowerPartLeft = b.Cards != 0;
    if (!lowerPartLeft)
        b.Y = 0;
    BackOnly = true;
    Redraw();
    BackOnly = false;
    Move(xb, yb, n, xb, yb - m);
    StackEntry& raised = table.e[table.FreeSlot()];
    // The id is borrowed and not advanced: the raised part exists only during this step, and the
    // next new stack gets the same number.
    raised.Pile = static_cast<int16_t>(NextStackId);
    raised.Cards = static_cast<int16_t>(n);
    raised.X = static_cast<int16_t>(xb);
    raised.Y = static_cast<int16_t>(yb - m);
    const int gap = yb - m + n;
    StackEntry& a = table.e[table.FindStack(sh_.FromPile(s))];
    const int x0 = a.X, y0 = a.Y;
    m = a.Cards;
    a.Cards = 0;
    a.Y = 0;
    Redraw();
    const StackEntry& lower = table.e[table.FindStack(sh_.ToPile(s))];
    const int beside = x0 < lower.X + kStackWidth ? lower.X - kStackWidth : lower.X + kStackWidth;
    const int lx = lower.X;
    Move(x0, y0, m, beside, gap);
    PassBehind = true;
    Redraw();
    Move(beside, gap, m, lx, gap);
    PassBehind = false;
    // A depth that reaches the whole target leaves no lower part: the plug goes under it all.
    StackEntry& target = table.e[lowerPartLeft ? table.FindStack(sh_.ToPile(s)) : table.FindStackAny(sh_.ToPile(s))];
    target.Cards = static_cast<int16_t>(total);
    target.Y = static_cast<int16_t>(newTop);
    target.X = static_cast<int16_t>(xb);
    // With n = 0 no entry of this id holds cards, and FindStack's fallback would empty entry 0
    // instead.
    if (n > 0)
        table.e[table.FindStack(NextStackId)].Cards = 0;
}

// Builds a new stack in the centre column from packets of the source, then gives it the source's
// pile number so that later steps still find it. 40 cards in packets of 13 go as 13, 13, 13 and 1.
void ShuffleReplay::Strip(int s)
{
    StripBusy = true;
    ReplayStep = s;
    PassBehind = false;
    int src = table.FindStack(sh_.FromPile(s));
    int remaining = table.e[src].Cards;
    const int16_t srcPile = table.e[src].Pile;
    const int newPile = NextStackId++;
    int destTop = 310;
    // Wipes old numbers so that at the end, when the source is empty too, FindStackAny can't meet
    // a stale entry with the same number.
    for (StackEntry& e : table.e)
        if (e.Cards == 0)
            e.Pile = 0;
    StackEntry& dest = table.e[table.FreeSlot()];
    dest = {table.Columns[1], 310, 0, static_cast<int16_t>(newPile)};
    while (remaining > 0) {
        // A packet of no cards would never end the strip: at least one card goes each time.
        int packet = std::clamp<int>(PassBehind ? sh_.Amount2(s) : sh_.Amount(s), 1, remaining);
        remaining -= packet;
        src = table.FindStack(sh_.FromPile(s));
        StackEntry& from = table.e[src];
        if (PassBehind) {
            from.Cards = static_cast<int16_t>(from.Cards - packet);
            Redraw();
            const StackEntry& left = table.e[table.FindStack(sh_.FromPile(s))];
            const int bottom = left.Y + left.Cards;
            Move(left.X, bottom, packet, table.Columns[1], bottom);
            destTop -= packet;
            Move(table.Columns[1], bottom, packet, table.Columns[1], destTop);
        } else {
            // If the source's top lies lower on the screen than the new stack's, the packet rises
            // first and then crosses; otherwise it crosses first.
            const bool rising = from.Y > destTop;
            from.Cards = static_cast<int16_t>(from.Cards - packet);
            from.Y = static_cast<int16_t>(from.Y + packet);
            Redraw();
            const StackEntry& left = table.e[table.FindStack(sh_.FromPile(s))];
            if (rising) {
                destTop -= packet;
                Move(left.X, left.Y, packet, left.X, destTop);
                Move(left.X, destTop, packet, table.Columns[1], destTop);
            } else {
                Move(left.X, left.Y - packet, packet, table.Columns[1], left.Y - packet);
                destTop -= packet;
                Move(table.Columns[1], left.Y, packet, table.Columns[1], destTop);
            }
        }
        // Before its first packet lands the new stack has no cards, so FindStack would miss it.
        StackEntry& d = table.e[table.FindStackAny(newPile)];
        d.Cards = static_cast<int16_t>(d.Cards + packet);
        d.Y = static_cast<int16_t>(d.Y - packet);
        Redraw();
        // With ByCards at 1 the strip alternates between top and bottom, beginning at the top;
        // otherwise it stays at the top.
        PassBehind = sh_.ByCards(s) == 1 && !PassBehind;
    }
    table.e[table.FindStackAny(srcPile)].Pile = 0;
    table.e[table.FindStack(newPile)].Pile = srcPile;
    Redraw();
    StripBusy = false;
    PassBehind = false;
}

// Writes a sub-step into the scratch slot and runs it. The kind goes straight to Execute and is
// not stored; x and y land in the fields that Grab and MoveStep read as coordinates. The caller's
// record is overwritten there in a silent replay too.
void ShuffleReplay::Sub(char kind, int from, int to, int byCards, int amount, int x, int y)
{
    constexpr int w = kScratchSlot;
    sh_.setToHand(w, 0);
    sh_.setFromPile(w, static_cast<int16_t>(from));
    sh_.setToPile(w, static_cast<int16_t>(to));
    sh_.setByCards(w, static_cast<int16_t>(byCards));
    sh_.setAmount(w, static_cast<int16_t>(amount));
    sh_.setGrabsPlusMinus(w, static_cast<int16_t>(x));
    sh_.setGrabs(w, static_cast<int16_t>(y));
    Execute(kind, w);
}

// Splits pile F into halves, F on the right and H on the left, riffles packets together in the
// centre and collects them on stack w. A grab's new stack has the id NextStackId - 1 right
// afterwards.
void ShuffleReplay::Restack(int i, bool stepladder)
{
    const int F = sh_.FromPile(i);
    // No editor writes zero pairs of grabs; such a step is taken as one pair.
    const int g = std::max(1, std::abs(static_cast<int>(sh_.Grabs(i))));
    const int sel = sh_.Grabs(i) > 0 ? 0 : 1;
    const auto& col = table.Columns;
    // Keeps the other fields of a sub-step as the previous one left them.
    auto field = [&](int16_t (ShuffleRecord::*get)(int) const) { return (sh_.*get)(kScratchSlot); };

    Sub('G', F, 1, 0, 50, col[0], 210);
    const int H = NextStackId - 1;
    int remA = table.CardsOf(F);
    // 156 cards in 5 grabs make 31.2, so 31 each. In a restack four grabs take 124, and the last
    // round moves the remaining 32 whole.
    int gA = R16(static_cast<double>(remA) / g);
    int remB = table.CardsOf(H);
    int gB = R16(static_cast<double>(remB) / g);
    Redraw();
    Sub('M', F, field(&ShuffleRecord::ToPile), field(&ShuffleRecord::ByCards), field(&ShuffleRecord::Amount), col[2], 210);
    Redraw();
    // A stepladder's first round uses a packet from each half, every later one a packet from one
    // half only. With g = 3 that makes 5 rounds and 3 packets per half.
    const int n = stepladder ? 2 * g - 1 : g;
    int w = F;
    for (int k = 1; k <= n; ++k) {
        int v;
        if (!stepladder && k == n) {
            Sub('M', F, 1, 1, field(&ShuffleRecord::Amount), col[1], 60);
            Redraw();
            v = F;
            Sub('R', H, v, 1, field(&ShuffleRecord::Amount), field(&ShuffleRecord::GrabsPlusMinus), field(&ShuffleRecord::Grabs));
            Redraw();
        } else {
            // From round 2 on a stepladder grabs from w, so cards already riffled are riffled
            // again with fresh ones.
            const int source = stepladder && k >= 2 ? w : F;
            Sub('G', source, 1, 1, gA, col[1], 60);
            Redraw();
            v = NextStackId - 1;
            // With Grabs above 0 the right half feeds the even rounds and the left half the odd
            // ones; below 0 it is the reverse.
            const bool right = stepladder && k >= 2 && k % 2 == sel;
            const int Q = right ? F : H;
            const int qx = right ? col[2] : col[0];
            // With two or more pairs, the last two rounds each riffle in all that is left of one
            // half, so rounding leaves no cards behind.
            if (stepladder && k >= n - 1) {
                Sub('R', Q, v, 1, gA, field(&ShuffleRecord::GrabsPlusMinus), field(&ShuffleRecord::Grabs));
                Redraw();
            } else {
                Sub('G', Q, 1, 1, gB, qx, table.e[table.FindStack(Q)].Y);
                Redraw();
                Sub('R', NextStackId - 1, v, 1, gB, field(&ShuffleRecord::GrabsPlusMinus), field(&ShuffleRecord::Grabs));
                Redraw();
            }
        }
        if (k == 1) {
            Sub('M', v, field(&ShuffleRecord::ToPile), 1, field(&ShuffleRecord::Amount), col[1], 360);
            w = v;
        } else {
            Sub('T', v, w, 1, field(&ShuffleRecord::Amount), field(&ShuffleRecord::GrabsPlusMinus), field(&ShuffleRecord::Grabs));
        }
        Redraw();
        if (stepladder && k >= 2) {
            if (k % 2 == 1) {
                if (k >= n - 2)
                    gA = remA - gA;
                else
                    remA -= gA;
            } else {
                if (k >= n - 2)
                    gB = remB - gB;
                else
                    remB -= gB;
            }
        } else if (k == n - 1) {
            gA = remA - gA;
            gB = remB - gB;
        } else {
            remA -= gA;
            remB -= gB;
        }
    }
}

} // namespace kel
