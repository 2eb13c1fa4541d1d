#include "shuffle/videoeditor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/vbnum.h"
#include "shuffle/library.h"
#include "shuffle/steppanel.h"
#include "shuffle/validate.h"
#include "inputs/shuffle/steps.h"

namespace kel {

namespace {

int Round(double v) { return static_cast<int>(RoundHalfEven(v)); }
int16_t I16(int v) { return static_cast<int16_t>(v); }

} // namespace

VideoEditor::VideoEditor(ShuffleRecord& shuffle, UserSettingsRecord& settings, fs::path dataFolder, int width,
                         int height, int panelHeight, Hooks hooks, ReplayView* view)
    : replay(shuffle, width, height, panelHeight, view), sh_(shuffle), us_(settings), folder_(std::move(dataFolder)),
      hooks_(std::move(hooks)), width_(width), height_(height)
{
}

void VideoEditor::Message(const std::string& text)
{
    if (hooks_.message)
        hooks_.message(text);
}

Status VideoEditor::WriteShuffle()
{
    if (us_.ShuffleNo() == 0) {
        unwritten_ = true;
        return Status::Ok();
    }
    const fs::path file = ShufflePath(folder_, us_.ShuffleNo());
    // A damaged file is never written over: the editor did not read it, so what it holds is not
    // the file's shuffle.
    if (const std::string damage = ShuffleDamage(folder_, us_.ShuffleNo()); !damage.empty()) {
        Message(damage + " The change is not kept.");
        return Status::Error(damage);
    }
    Status s = WriteShuffleFile(file, sh_);
    if (!s) {
        s = Status::Error("The shuffle could not be written to " + file.filename().string() + ": " + s.message());
        Message(s.message());
    }
    return s;
}

void VideoEditor::NoticeUnwritten()
{
    if (unwritten_ && !told_) {
        told_ = true;
        Message(kNotKept);
    }
    unwritten_ = false;
}

void VideoEditor::Load()
{
    // A blank shuffle starts with its START step, as the step list shows it.
    StartBlankShuffle(sh_, us_);
    List.clear();
    for (int s = 1; s <= 80; ++s)
        if (std::string t = ShuffleStepText(sh_, s); !t.empty())
            List.push_back(t);
    replay.StepCount = static_cast<int>(List.size());
    replay.ReplaySteps(0, 1);
    Selected = 0;
}

void VideoEditor::ShowStep(int s)
{
    if (std::string t = ShuffleStepText(sh_, s); !t.empty())
        List.push_back(t);
    Selected = static_cast<int>(List.size()) - 1;
    lastWrite = WriteShuffle();
    if (replay.StepCount < replay.NextStep)
        replay.StepCount = replay.NextStep;
}

bool VideoEditor::AtEnd()
{
    if (Selected != static_cast<int>(List.size()) - 1) {
        Message("You can only add steps to the end.");
        return false;
    }
    return true;
}

// Slots 78 to 80 are the editor's scratch; a procedure ends at slot 77.
bool VideoEditor::Room(int steps)
{
    if (replay.NextStep + steps - 1 > kLastEditableSlot) {
        Message("A shuffle holds at most " + std::to_string(kLastEditableSlot) + " steps.");
        return false;
    }
    return true;
}

// Each pile laid out takes the next number, and a shuffle whose step names a pile past the last
// of the table is no shuffle the library or a run takes.
bool VideoEditor::PilesFit(int highest)
{
    if (highest <= kLastShufflePile)
        return true;
    Message("The step is not added: it would lay out pile " + std::to_string(highest) + ", and the table has piles 1 to " +
            std::to_string(kLastShufflePile) + " only (every pile a shuffle lays out takes the next number).");
    return false;
}

// The table one step (or one joined pair) before `a` - 1, rebuilt silently: the back button also
// steps over a grab whose packet left the table, Erase does not.
void VideoEditor::Rebuild(int a, bool overLostGrab)
{
    replay.NoDraw = true;
    replay.NextStep = 1;
    replay.NextStackId = 3;
    replay.ReplaySteps(0, 1);
    if (a - 2 >= 1 && sh_.ToHand(a - 2) == -1)
        --a;
    if (overLostGrab && a > 2 && sh_.StepKind(a - 2) == 'G' && sh_.ToPile(a - 2) == 0)
        --a;
    if (a > 2)
        replay.ReplaySteps(replay.NextStep - 1, a - 2);
    replay.NoDraw = false;
    Selected = std::max(0, a - 3);
    replay.RedrawTable();
}

void VideoEditor::Back()
{
    if (replay.ReplayBusy)
        return;
    if (Selected == 0) {
        Message("Already at the start.");
        return;
    }
    Rebuild(replay.NextStep, true);
}

void VideoEditor::Forward()
{
    if (replay.ReplayBusy || replay.StepCount < replay.NextStep)
        return;
    replay.ReplaySteps(replay.NextStep - 1, replay.NextStep);
    Selected = replay.NextStep - 2;
}

void VideoEditor::ToEnd()
{
    if (replay.ReplayBusy)
        return;
    replay.NoDraw = true;
    replay.ReplaySteps(replay.NextStep - 1, replay.StepCount);
    replay.NoDraw = false;
    replay.RedrawTable();
    Selected = replay.StepCount - 1;
}

void VideoEditor::ToStart()
{
    if (replay.ReplayBusy)
        return;
    replay.NextStep = 1;
    replay.NextStackId = 3;
    replay.ReplaySteps(0, 1);
    Selected = 0;
}

void VideoEditor::Play()
{
    if (replay.ReplayBusy)
        return;
    replay.ReplaySteps(replay.NextStep - 1, replay.StepCount);
    Selected = replay.NextStep - 2;
}

void VideoEditor::ListClick(int item)
{
    if (replay.ReplayBusy || item < 0 || item >= static_cast<int>(List.size()))
        return;
    replay.NoDraw = true;
    replay.NextStep = 1;
    replay.NextStackId = 3;
    replay.ReplaySteps(0, item + 1);
    replay.NoDraw = false;
    replay.RedrawTable();
    Selected = item;
}

void VideoEditor::Erase()
{
    if (replay.ReplayBusy)
        return;
    const int count = static_cast<int>(List.size());
    if (count != Selected + 1) {
        Message("You can only erase the last step. Fast forward to the last step and try again.");
        return;
    }
    if (count == 1) {
        Message("You cannot erase the START step.");
        return;
    }
    if (count == 0) {
        Message("No steps to erase.");
        return;
    }
    Rebuild(replay.NextStep, false);
    for (int round = 0; round < 2; ++round) {
        if (round == 1 && static_cast<int>(List.size()) == Selected + 1)
            break;
        List.pop_back();
        sh_.setStepKind(replay.StepCount, ' ');
        --replay.StepCount;
    }
    lastWrite = WriteShuffle();
    NoticeUnwritten();
}

std::string VideoEditor::Hover(double x, double y)
{
    const StackTable& t = replay.table;
    const int rx = Round(x), ry = Round(y);
    for (int i = 0; i < kStackEntries; ++i) {
        const StackEntry& e = t.e[i];
        if (e.Cards <= 0)
            continue;
        if (e.X < rx && rx < e.X + kStackWidth && e.Y + 79 < ry && ry < e.Y + 80 + e.Cards) {
            PointStack = i;
            GrabCards = ry - e.Y - 80 + 1;
            if (e.Cards < GrabCards + 6)
                GrabCards = e.Cards;
            GrabPercent = Round(GrabCards * 100.0 / e.Cards);
            if (GrabCards == e.Cards)
                Caption = "All";
            else if (us_.GrabMode() != 1)
                Caption = std::to_string(Round(double(GrabCards) / e.Cards * 100)) + "%";
            else
                Caption = std::to_string(GrabCards);
            GrabStack = i;
            GrabX = rx;
            LabelShown = true;
            return Caption;
        }
    }
    LabelShown = false;
    return {};
}

void VideoEditor::Press(double x, double y)
{
    if (replay.StripBusy || !LabelShown || Dragging)
        return;
    if (!AtEnd())
        return;
    TargetSeen = false;
    StackEntry& e = replay.table.e[GrabStack];
    e.Y = I16(e.Y + GrabCards);
    e.Cards = I16(e.Cards - GrabCards);
    LabelShown = false;
    Caption.clear();
    Dragging = true;
    DragMove(x, y);
}

void VideoEditor::DragMove(double x, double y)
{
    if (!Dragging)
        return;
    const StackTable& t = replay.table;
    const int rx = Round(x), ry = Round(y);
    int target = -1;
    bool found = false;
    for (int i = 0; i < kStackEntries && !found; ++i) {
        const StackEntry& e = t.e[i];
        if (e.Cards <= 0 || !(e.X < rx && rx < e.X + kStackWidth))
            continue;
        if (e.Y + 85 < ry && ry < e.Y + 80 + e.Cards) {
            int h = ry - e.Y - 80 + 1;
            if (e.Cards < h + 6)
                h = e.Cards;
            if (h == e.Cards) {
                Caption = "Riffle";
            } else if (us_.PlugMode() == 1) {
                Caption = "Plug " + std::to_string(h);
                PlugDepth = h;
            } else {
                PlugDepth = Round(double(h) / e.Cards * 100);
                Caption = "Plug " + std::to_string(PlugDepth) + "%";
            }
            target = i;
            found = true;
        }
    }
    for (int i = 0; i < kStackEntries && !found; ++i) {
        const StackEntry& e = t.e[i];
        if (e.Cards <= 0 || !(e.X < rx && rx < e.X + kStackWidth))
            continue;
        if (e.Y + 160.0 / 3 < ry && ry < e.Y + 86) {
            found = true;
            if (!(i == GrabStack && !TargetSeen)) {
                Caption = "Top";
                target = i;
            }
        }
    }
    for (int i = 0; i < kStackEntries && !found; ++i) {
        const StackEntry& e = t.e[i];
        if (e.Cards <= 0 || !(e.X < rx && rx < e.X + kStackWidth))
            continue;
        if (e.Y + 80 + e.Cards <= ry && ry < e.Y + 86 + e.Cards) {
            Caption = "Bottom";
            target = i;
            found = true;
        }
    }
    if (!found && !(t.e[GrabStack].Cards > 0 && t.e[t.FreeSlot()].Cards != 0))
        Caption.clear();
    DropKind = Caption.empty() ? ' ' : Caption[0];
    if (DropKind != ' ')
        TargetSeen = true;
    PointStack = target;
    LabelShown = target >= 0;
}

int VideoEditor::DropX(double x) const
{
    const auto& col = replay.table.Columns;
    int nx = Round(replay.table.e[GrabStack].X - GrabX + x);
    if (us_.NeatPiles() != 0) {
        const int d0 = std::abs(nx - col[0]), d1 = std::abs(nx - col[1]), d2 = std::abs(nx - col[2]);
        nx = d0 < d1 ? col[0] : d1 < d2 ? col[1] : col[2];
    }
    if (nx < 0)
        nx = 1;
    if (nx + kStackWidth > width_)
        nx = width_ - kStackWidth - 1;
    return nx;
}

void VideoEditor::WriteGrab(int s, int source, int to, int x, int y, bool hand)
{
    sh_.setStepKind(s, 'G');
    sh_.setFromPile(s, I16(source));
    sh_.setToPile(s, I16(to));
    sh_.setByCards(s, us_.GrabMode());
    sh_.setAmount(s, I16(us_.GrabMode() == 0 ? GrabPercent : GrabCards));
    sh_.setPlusMinus(s, us_.GrabPlusMinus());
    sh_.setGrabsPlusMinus(s, I16(x));
    sh_.setGrabs(s, I16(y));
    sh_.setToHand(s, hand ? -1 : 0);
}

void VideoEditor::WriteDrop(int s, char kind, int from, int to)
{
    sh_.setStepKind(s, kind);
    sh_.setFromPile(s, I16(from));
    sh_.setToPile(s, I16(to));
    sh_.setByCards(s, us_.PlugMode());
    if (kind == 'P')
        sh_.setAmount(s, I16(PlugDepth));
    else if (kind == 'R')
        sh_.setAmount(s, us_.RiffleAmount());
    sh_.setPlusMinus(s, kind == 'R' ? us_.RifflePlusMinus() : us_.PlugPlusMinus());
    sh_.setToHand(s, 0);
    if (kind == 'R')
        for (int d = 1; d <= 4; ++d)
            sh_.setRifflePercent(s, d, us_.RifflePercent(d - 1));
}

// One drop of the packet on stack t.
void VideoEditor::DropOn(char kind, int t)
{
    StackTable& tab = replay.table;
    StackEntry& src = tab.e[GrabStack];
    if (src.Cards > 0) {
        const int f = tab.FreeSlot();
        tab.e[f] = {src.X, I16(src.Y - GrabCards), I16(GrabCards), I16(replay.NextStackId++)};
        const int temp = tab.e[f].Pile;
        WriteGrab(replay.NextStep, src.Pile, temp, src.X, src.Y - GrabCards, true);
        ShowStep(replay.NextStep);
        ++replay.NextStep;
        tab.e[t].Y = I16(tab.e[t].Y - GrabCards);
        tab.e[t].Cards = I16(tab.e[t].Cards + GrabCards);
        WriteDrop(replay.NextStep, kind, temp, tab.e[t].Pile);
        ShowStep(replay.NextStep);
        ++replay.NextStep;
        tab.e[f].Cards = 0;
    } else {
        if (kind == 'R' && hooks_.sound)
            hooks_.sound(6);
        tab.e[t].Y = I16(tab.e[t].Y - GrabCards);
        tab.e[t].Cards = I16(tab.e[t].Cards + GrabCards);
        WriteDrop(replay.NextStep, kind, src.Pile, tab.e[t].Pile);
        ShowStep(replay.NextStep);
        ++replay.NextStep;
    }
}

void VideoEditor::Drop(double x, double y)
{
    DropPacket(x, y);
    NoticeUnwritten();
}

void VideoEditor::DropPacket(double x, double y)
{
    if (!Dragging)
        return;
    Dragging = false;
    StackTable& tab = replay.table;
    StackEntry& src = tab.e[GrabStack];
    auto giveBack = [&] {
        src.Y = I16(src.Y - GrabCards);
        src.Cards = I16(src.Cards + GrabCards);
        replay.RedrawTable();
    };
    if (DropKind != 'R' && DropKind != 'P' && DropKind != 'T' && DropKind != 'B') {
        if (!Room(1) || (src.Cards > 0 && !PilesFit(replay.NextStackId)))
            return giveBack();
        const int nx = DropX(x);
        int ny = Round(y - GrabCards - 80);
        if (GrabCards + ny + 80 > height_)
            ny = height_ - (GrabCards + 80 + 2);
        if (src.Cards > 0) {
            const int i = tab.FreeSlot();
            if (tab.e[i].Cards != 0)
                return giveBack(); // no free place on the table
            tab.e[i] = {I16(nx), I16(ny), I16(GrabCards), I16(replay.NextStackId++)};
            WriteGrab(replay.NextStep, src.Pile, tab.e[i].Pile, nx, ny, false);
        } else {
            src.X = I16(nx);
            src.Y = I16(ny);
            src.Cards = I16(GrabCards);
            sh_.setStepKind(replay.NextStep, 'M');
            sh_.setFromPile(replay.NextStep, src.Pile);
            sh_.setToPile(replay.NextStep, 0);
            sh_.setAmount(replay.NextStep, I16(GrabCards));
            sh_.setGrabsPlusMinus(replay.NextStep, I16(nx));
            sh_.setGrabs(replay.NextStep, I16(ny));
            sh_.setToHand(replay.NextStep, 0);
        }
        ShowStep(replay.NextStep);
        ++replay.NextStep;
        replay.RedrawTable();
        return;
    }
    const int t = PointStack;
    if (DropKind != 'P') {
        // Part of a stack goes by the hand, on a pile of its own.
        if (!Room(src.Cards > 0 ? 2 : 1) || (src.Cards > 0 && !PilesFit(replay.NextStackId)))
            return giveBack();
        DropOn(DropKind, t);
        replay.RedrawTable();
        return;
    }
    std::vector<PlugResult> plugs;
    if (hooks_.plugDialog)
        plugs = hooks_.plugDialog(GrabCards, src.Cards, PlugDepth);
    if (plugs.empty())
        plugs.push_back({GrabPercent, PlugDepth, GrabCards});
    if (!Room(2 * static_cast<int>(plugs.size())))
        return giveBack();
    const int top = src.Y - GrabCards;
    const int total = src.Cards + GrabCards;
    // Each plug that leaves cards on the stack goes by the hand, on a pile of its own.
    int byHand = 0, left = total;
    for (const PlugResult& p : plugs) {
        left -= p.cards;
        if (p.percent == 100 || left <= 0)
            break;
        ++byHand;
    }
    if (byHand > 0 && !PilesFit(replay.NextStackId + byHand - 1))
        return giveBack();
    int taken = 0;
    for (const PlugResult& p : plugs) {
        if (p.cards <= 0 && p.percent != 100)
            continue; // a plug of no cards moves nothing and adds no step
        GrabPercent = p.percent;
        PlugDepth = p.position;
        GrabCards = p.cards;
        taken += p.cards;
        StackEntry& from = tab.e[GrabStack];
        from.Y = I16(top + taken);
        from.Cards = I16(GrabPercent == 100 ? 0 : total - taken);
        char kind = 'P';
        if (PlugDepth == 0)
            kind = 'T';
        if ((us_.PlugMode() == 1 && PlugDepth >= tab.e[t].Cards) || (us_.PlugMode() == 0 && PlugDepth == 100))
            kind = 'B';
        const bool rest = from.Cards <= 0;
        DropOn(kind, t);
        if (rest)
            break;
    }
    replay.RedrawTable();
}

void VideoEditor::MenuTool(const std::string& caption)
{
    AddByMenu(caption);
    NoticeUnwritten();
}

void VideoEditor::AddByMenu(const std::string& caption)
{
    const bool strip = caption == "Strip Top" || caption == "Strip Top and Bottom";
    const bool restack = caption == "Riffle & Restack" || caption == "Stepladder";
    if (!strip && !restack)
        return;
    if (!AtEnd())
        return;
    if (!LabelShown || PointStack < 0) {
        Message("You did not click a stack.");
        return;
    }
    if (!Room(1))
        return;
    const int s = replay.NextStep;
    const int pile = replay.table.e[PointStack].Pile;
    if (strip) {
        sh_.setStepKind(s, 'S');
        sh_.setFromPile(s, I16(pile));
        sh_.setByCards(s, caption == "Strip Top" ? 0 : 1);
        sh_.setAmount(s, us_.TopStripCards());
        sh_.setPlusMinus(s, us_.StripPlusMinus());
        sh_.setAmount2(s, us_.BottomStripCards());
        sh_.setToHand(s, 0);
        ShowStep(s);
        replay.RunStep(s);
        ++replay.NextStep;
        lastWrite = WriteShuffle();
        return;
    }
    const bool ladder = caption == "Stepladder";
    const int pairs = hooks_.restackDialog ? hooks_.restackDialog(ladder) : 4;
    // The top half goes on the next pile, the grabs on the piles after it.
    if (!PilesFit(std::max(replay.NextStackId, CompositeTopPile(ladder, replay.NextStackId + 1, std::abs(pairs)))))
        return;
    sh_.setStepKind(s, ladder ? 'L' : '&');
    sh_.setFromPile(s, I16(pile));
    sh_.setToPile(s, I16(replay.NextStackId + 1));
    sh_.setAmount(s, us_.RiffleAmount());
    sh_.setPlusMinus(s, us_.RifflePlusMinus());
    sh_.setAmount2(s, us_.GrabPlusMinus());
    sh_.setGrabsPlusMinus(s, us_.GrabPlusMinus());
    sh_.setGrabs(s, I16(pairs));
    sh_.setToHand(s, 0);
    for (int d = 1; d <= 4; ++d)
        sh_.setRifflePercent(s, d, us_.RifflePercent(d - 1));
    ShowStep(s);
    ++replay.NextStep;
    Back();
    sh_.setToPile(replay.NextStep, I16(replay.NextStackId + 1));
    Forward();
    lastWrite = WriteShuffle();
}

} // namespace kel
