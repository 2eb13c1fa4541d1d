#pragma once
// A fake index-generator engine: every search reports its own index (distinct in call order
// unless a test says otherwise), records the inputs it was called with and what it reported, and
// gives per-row results a test sets.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/izrg.h"

namespace kel::testing {

class FakeIndexEngine final : public IZrG {
public:
    struct Call {
        std::string search;
        int32_t player, dealer, cdOn, cd1, cd2, on88, on77, irc;
        std::string tableSet;
        int32_t result = 0; // the index reported
    };
    std::vector<Call> calls;
    std::vector<std::string> newSims;
    int initCalls = 0;
    // The index a search reports; default: -30, -29, ... in call order (distinct for 60 calls).
    std::function<int32_t(const std::string& search, int32_t player, int32_t dealer)> index =
        [this](const std::string&, int32_t, int32_t) { return static_cast<int32_t>(calls.size() % 60) - 31; };
    float advantage = 0;
    std::function<double(int which, int row)> report = [](int which, int row) {
        return which == 3 ? 40000.0 : static_cast<double>(which * 1000 + row);
    };
    // Run before a search returns (a test may press Abort here).
    std::function<void()> during;

    float decks_left(int32_t) const override { return 0; }
    void TCTable(int32_t) override {}
    void DoSim() override {}
    void Init() override { ++initCalls; }
#define KEL_FAKE1(T, name) \
    T name(int32_t i) const override { return static_cast<T>(Report(#name, i)); }
#define KEL_FAKE2(T, name) \
    T name(int32_t, int32_t) const override { return T{}; }
#define KEL_FAKE3(T, name) \
    T name(int32_t, int32_t, int32_t) const override { return T{}; }
    KEL_ZRG_ACCESSORS(KEL_FAKE1, KEL_FAKE2, KEL_FAKE3)
#undef KEL_FAKE1
#undef KEL_FAKE2
#undef KEL_FAKE3
    bool NewSim(const std::string& xx) override
    {
        newSims.push_back(xx);
        Abort = 0;
        return true;
    }
    bool ccload() override { return true; }
    void ZeZurir() override {}
    void DoSimM() override {}
    void oldDoIndex3() override {}
    void DoIndexDouble() override { Search("Double"); }
    void DoIndexSurr() override { Search("Surr"); }
    void DoIndexSplitxxx() override { Search("Splitxxx"); }
    void DoIndexHitStand() override { Search("HitStand"); }
    void DoIndexHitStandSoft() override { Search("HitStandSoft"); }
    void DoIndexIns() override { Search("Ins"); }
    void DoIndexSplit() override { Search("Split"); }
    void stshufClean() override {}
    std::optional<int32_t> StShuf() override { return std::nullopt; }
    int32_t PMIt(float, float) override { return 0; }
    int32_t DoCust(int32_t&, int32_t&, int32_t&, int32_t&) override { return 0; }
    void ConvBB() override {}
    int32_t CardIt(int16_t) const override { return 0; }
    bool NewSim2() override { return true; }
    int32_t XTables(int16_t, int16_t, int16_t, int16_t) const override { return 0; }
    bool PreSim(const std::string&) override { return true; }
    const std::string& LastError() const override { return error_; }
    void SetYield(YieldFn fn, void* context) override
    {
        yield_ = fn;
        context_ = context;
    }
    int BuildKind() const override { return 4; }

private:
    double Report(const char* name, int32_t i) const
    {
        const std::string n = name;
        if (n == "GetReport1")
            return report(1, i);
        if (n == "GetReport2")
            return report(2, i);
        if (n == "GetReport3")
            return report(3, i);
        return 0;
    }
    void Search(const std::string& s)
    {
        calls.push_back({s, iPlayer, iDealer, CDOn, CD1, CD2, On88, On77, IRCAdjust, TableSet});
        if (yield_)
            yield_(context_);
        if (during)
            during();
        iIndex = index(s, iPlayer, iDealer);
        AdVan = advantage;
        calls.back().result = iIndex;
    }
    std::string error_;
    YieldFn yield_ = nullptr;
    void* context_ = nullptr;
};

} // namespace kel::testing
