#pragma once
// The engine object as the program sees it. Each engine library (libDravo1.so .. libDravo5.so)
// exports one factory, `CreateZrG`, that returns a `ZrG` of its build kind behind this interface.
// Every build has the same members in the same order; a member a build does not have is an empty
// method, or a get that returns 0.
//
// The public variables are plain fields: the program sets and reads them directly (the engine
// reads `Abort` after every block of rounds). The virtual methods are for the program's calls
// only; the engine itself never calls through this interface.
//
// Members that can fail (reading the configuration and the strategy files) return false and leave
// the reason in `LastError()`.
#include <cstdint>
#include <optional>
#include <string>

namespace kel {

// The statistics accessors in interface order: X1 takes one index, X2 (i, j = seat),
// X3 (i, j = seat, k = true-count index).
#define KEL_ZRG_ACCESSORS(X1, X2, X3) \
    X1(int32_t, zxsttccntocc) \
    X1(int32_t, zxsttccnthdw) \
    X1(int32_t, zxsttccnthdt) \
    X1(int32_t, zxsttccntpbj) \
    X1(double, zxsttccnttub) \
    X1(double, zxsttccnttwl) \
    X1(int32_t, zxsttccntspl) \
    X1(float, zxsttccntsqr) \
    X1(int32_t, zxsttccntsqh) \
    X1(double, zxsttccntsqn) \
    X1(int32_t, zxstrccntocc) \
    X1(int32_t, zxstrccnthdw) \
    X1(int32_t, zxstrccnthdt) \
    X1(int32_t, zxstrccntpbj) \
    X1(double, zxstrccnttub) \
    X1(double, zxstrccnttwl) \
    X1(int32_t, zxstrccntspl) \
    X1(double, zxply1tablup) \
    X1(double, zxply1tabdpu) \
    X1(int32_t, zxhtvdocctab) \
    X1(int32_t, zxspvdocctab) \
    X1(double, zxtotunbethd) \
    X1(double, zxtotunbetsp) \
    X1(int32_t, zxwnbyhandtp) \
    X1(double, GetReport1) \
    X1(double, GetReport2) \
    X1(double, GetReport3) \
    X1(int32_t, zxpsbyhandtp) \
    X1(int32_t, zxwnbyhandsp) \
    X1(int32_t, zxpsbyhandsp) \
    X1(int32_t, zHardHitI) \
    X1(int32_t, zHardHitn) \
    X1(int32_t, zQVNwlsq) \
    X1(int32_t, zQVNwlsqDAS) \
    X1(int32_t, zQVNwlDAS) \
    X1(double, zxstatuwlhnd) \
    X1(double, zxstatbethnd) \
    X1(int32_t, zxstatwindep) \
    X1(int32_t, zxstattiedep) \
    X1(int32_t, zxstatTCdep) \
    X1(int32_t, zxstatRCdep) \
    X1(int32_t, zxstatspldep) \
    X1(int32_t, zxstatskidep) \
    X1(int32_t, zxply1tableu1) \
    X1(int32_t, zxply1tableu2) \
    X1(int32_t, zxply1tableu4) \
    X1(double, zxply1tableu5) \
    X1(double, zxply1tableu6) \
    X1(int32_t, zxstatcrddep) \
    X1(int32_t, zxstathndcnt) \
    X1(int32_t, zxstathndocc) \
    X1(int32_t, zxstathndocc2) \
    X2(int32_t, zxstreakunhr) \
    X2(int32_t, zxstreakhurs) \
    X2(int32_t, zxstreakhnds) \
    X2(int32_t, zxplymdeutab) \
    X1(int32_t, zxhndskptot1) \
    X1(int32_t, zxsttccntoccf) \
    X1(int32_t, zxsttccnthdwf) \
    X1(int32_t, zxsttccnthdtf) \
    X1(int32_t, zxsttccntpbjf) \
    X1(double, zxsttccnttubf) \
    X1(double, zxsttccnttwlf) \
    X1(int32_t, zxsttccntsplf) \
    X1(float, zxsttccntsqrf) \
    X1(int32_t, zxsttccntsqhf) \
    X1(int32_t, zxsttccntsqnf) \
    X1(int32_t, zxinf) \
    X1(int32_t, zxinfn) \
    X1(int32_t, zxinfu) \
    X1(int32_t, zxinfb) \
    X1(int32_t, zxinfnb) \
    X1(int32_t, zxinfub) \
    X1(int32_t, zxstrccnttubI) \
    X1(int32_t, zxstrccntINS) \
    X1(int32_t, zxstrccntDD) \
    X1(int32_t, zxstrccntINSub) \
    X1(int32_t, zxstrccntDDub) \
    X1(int32_t, zxsttccnttubI) \
    X1(int32_t, zxsttccntINS) \
    X1(int32_t, zxsttccntDD) \
    X1(int32_t, zxsttccntINSub) \
    X1(int32_t, zxsttccntDDub) \
    X1(int32_t, zxsttccntsplub) \
    X1(int32_t, zxstrccntsplub) \
    X1(int32_t, zxstrccntpbjub) \
    X1(int32_t, zxsttccntpbjub) \
    X1(double, zxsttccntDDwl) \
    X1(int32_t, zxsttccntINSwl) \
    X1(double, zxsttccntSPLwl) \
    X1(double, zxstrccntDDwl) \
    X1(int32_t, zxstrccntINSwl) \
    X1(double, zxstrccntSPLwl) \
    X1(int32_t, zxBonusN2) \
    X1(int32_t, zxBonusN3) \
    X1(int32_t, zxBonusN1) \
    X2(int32_t, zyBonusN) \
    X3(int32_t, zzBonusN) \
    X3(double, zzBonusN2) \
    X1(double, zxBonusU2) \
    X1(double, zxBonusU3) \
    X1(double, zxBonusU1) \
    X2(double, zyBonusU) \
    X3(double, zzBonusU) \
    X1(int32_t, zMiscPots) \
    X1(int32_t, zSessBankrupt) \
    X1(int32_t, zSessNum) \
    X1(int32_t, zSessTarget) \
    X1(int32_t, zSessLost) \
    X1(int32_t, zSessWon) \
    X1(int32_t, zQVNocc) \
    X1(int32_t, zQVNspl) \
    X1(int32_t, zQVNwl) \
    X1(int32_t, zindexDD)

class IZrG {
public:
    virtual ~IZrG() = default;

    // Public variables, in interface order.
    int32_t IRCAdjust = 0;
    int32_t DealtCards1 = 0, DealtCards2 = 0, DealtCards3 = 0, DealtCards4 = 0, DealtCards5 = 0;
    int32_t DealtCards6 = 0, DealtCards7 = 0, DealtCards8 = 0, DealtCards9 = 0, DealtCards10 = 0;
    int32_t FindBot = 0;
    int32_t namtcd = 0;
    int32_t Loops = 0;
    std::string Path;  // the data folder; every file the engine opens lies in it
    int32_t SDOn = 0;
    int32_t Mass = 0;
    int32_t CBI = 0;
    int32_t Abort = 0;
    int32_t Rounds = 0;
    int32_t QVNTop = 0;
    int32_t Continue = 0;
    int32_t DoCC = 0;
    int32_t Decks = 0;
    int32_t iPlayer = 0;
    int32_t iDealer = 0;
    int32_t iIndex = 0;
    std::string TableSet;
    // The index generator's variables; the other builds carry them unused.
    float AdVan = 0, AdVan1 = 0, AdVan2 = 0;
    int32_t CDOn = 0;
    int32_t CD1 = 0, CD2 = 0, CD3 = 0, CD4 = 0, CD5 = 0;
    int32_t On88 = 0, On77 = 0;
    int32_t SuitedCDOn = 0;
    int32_t xnumshuffle = 0;

    // Methods and property gets, in interface order.
    virtual float decks_left(int32_t Cards) const = 0;
    virtual void TCTable(int32_t ppk) = 0;
    virtual void DoSim() = 0;
    virtual void Init() = 0;

#define KEL_ZRG_DECLARE1(T, name) virtual T name(int32_t i) const = 0;
#define KEL_ZRG_DECLARE2(T, name) virtual T name(int32_t i, int32_t j) const = 0;
#define KEL_ZRG_DECLARE3(T, name) virtual T name(int32_t i, int32_t j, int32_t k) const = 0;
    KEL_ZRG_ACCESSORS(KEL_ZRG_DECLARE1, KEL_ZRG_DECLARE2, KEL_ZRG_DECLARE3)
#undef KEL_ZRG_DECLARE1
#undef KEL_ZRG_DECLARE2
#undef KEL_ZRG_DECLARE3

    virtual bool NewSim(const std::string& xx) = 0;
    virtual bool ccload() = 0;
    virtual void ZeZurir() = 0;
    virtual void DoSimM() = 0;
    virtual void oldDoIndex3() = 0;
    virtual void DoIndexDouble() = 0;
    virtual void DoIndexSurr() = 0;
    virtual void DoIndexSplitxxx() = 0;
    virtual void DoIndexHitStand() = 0;
    virtual void DoIndexHitStandSoft() = 0;
    virtual void DoIndexIns() = 0;
    virtual void DoIndexSplit() = 0;
    virtual void stshufClean() = 0;
    virtual std::optional<int32_t> StShuf() = 0;
    virtual int32_t PMIt(float ii, float jj) = 0;
    virtual int32_t DoCust(int32_t& PT1, int32_t& WonOn, int32_t& UpCardSuit, int32_t& Split) = 0;
    virtual void ConvBB() = 0;
    virtual int32_t CardIt(int16_t j) const = 0;
    virtual bool NewSim2() = 0;
    virtual int32_t XTables(int16_t cc, int16_t rr, int16_t k, int16_t l) const = 0;
    virtual bool PreSim(const std::string& xx) = 0;

    // Our own additions for the desktop: the reason of the last failed call, the program's
    // yield (it runs the event loop; the round loops call it after every block of rounds) and
    // the build kind 1..5 of the library that made the object.
    using YieldFn = void (*)(void* context);
    virtual const std::string& LastError() const = 0;
    virtual void SetYield(YieldFn fn, void* context) = 0;
    virtual int BuildKind() const = 0;
};

// The factory every engine library exports (looked up by this name).
using CreateZrGFn = IZrG* (*)();
inline constexpr const char* kCreateZrGSymbol = "CreateZrG";

} // namespace kel
