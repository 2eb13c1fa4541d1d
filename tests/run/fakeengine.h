#pragma once
// A fake engine for the run driver's tests. Every accessor returns a code made of its name and
// its indexes, so a test can tell which accessor element landed in which result cell; `value`
// replaces the codes where a test needs figures of its own. DoSim and DoSimM play 16 blocks as
// the real loops do: yield after each block, return at once when `Abort` is then set.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/izrg.h"

namespace kel::testing {

// A code per (accessor, i, j, k): distinct within an accessor for every index it is read at.
inline int32_t AccessorCode(std::string_view name, int32_t i, int32_t j = 0, int32_t k = 0)
{
    uint32_t h = 2166136261u;
    for (char ch : name)
        h = (h ^ static_cast<uint8_t>(ch)) * 16777619u;
    const int32_t code = static_cast<int32_t>(h % 89 + 1) * 10000 + i * 7 + j * 3 + k + 1;
    // The squared-count tables also give zero and negative cells: those must add nothing.
    if (name == "zxsttccntsqn" || name == "zxsttccntsqnf")
        return i % 3 == 0 ? -code : (i % 3 == 1 ? code : 0);
    return code;
}

class FakeZrG : public IZrG {
public:
    std::function<double(std::string_view name, int32_t i, int32_t j, int32_t k)> value =
        [](std::string_view name, int32_t i, int32_t j, int32_t k) { return AccessorCode(name, i, j, k); };

    // What the driver did to the engine.
    int initCalls = 0;
    int doSimCalls = 0;
    int doSimMCalls = 0;
    std::vector<std::string> newSimNames;
    std::vector<int32_t> sdOnAtCall; // SDOn at the start of every call
    bool newSimFails = false;
    int32_t shufflesPerCall = 17;

    float decks_left(int32_t) const override { return 0; }
    void TCTable(int32_t) override {}
    void DoSim() override
    {
        ++doSimCalls;
        Play();
    }
    void Init() override { ++initCalls; }

#define KEL_FAKE1(T, name) \
    T name(int32_t i) const override { return static_cast<T>(value(#name, i, 0, 0)); }
#define KEL_FAKE2(T, name) \
    T name(int32_t i, int32_t j) const override { return static_cast<T>(value(#name, i, j, 0)); }
#define KEL_FAKE3(T, name) \
    T name(int32_t i, int32_t j, int32_t k) const override { return static_cast<T>(value(#name, i, j, k)); }
    KEL_ZRG_ACCESSORS(KEL_FAKE1, KEL_FAKE2, KEL_FAKE3)
#undef KEL_FAKE1
#undef KEL_FAKE2
#undef KEL_FAKE3

    bool NewSim(const std::string& xx) override
    {
        newSimNames.push_back(xx);
        if (newSimFails) {
            error_ = "cannot open " + xx + ".zra";
            return false;
        }
        Abort = 0;
        return true;
    }
    bool ccload() override { return true; }
    void ZeZurir() override {}
    void DoSimM() override
    {
        ++doSimMCalls;
        Play();
    }
    void oldDoIndex3() override {}
    void DoIndexDouble() override {}
    void DoIndexSurr() override {}
    void DoIndexSplitxxx() override {}
    void DoIndexHitStand() override {}
    void DoIndexHitStandSoft() override {}
    void DoIndexIns() override {}
    void DoIndexSplit() override {}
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
    int BuildKind() const override { return 1; }

private:
    void Play()
    {
        sdOnAtCall.push_back(SDOn);
        xnumshuffle = shufflesPerCall;
        for (int32_t b = 1; b <= 16; ++b) {
            if (yield_)
                yield_(context_);
            if (Abort != 0) {
                Rounds = 62'500 * b;
                return;
            }
        }
        Rounds = 1'000'000;
    }

    std::string error_;
    YieldFn yield_ = nullptr;
    void* context_ = nullptr;
};

} // namespace kel::testing
