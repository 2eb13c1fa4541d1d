#pragma once
// A counting-by-inference strategy, record 1 of USC<n>.dat (1002 bytes). Table values are whole
// numbers as entered.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/fieldtable.h"
#include "base/fixedrecord.h"
#include "base/text1252.h"
#include "records/nametext.h"

namespace kel {

class InferenceRecord : public FixedRecord<1002> {
public:
    static constexpr size_t kInferenceTableA = 0;   // 80 Integers
    static constexpr size_t kInferenceTableB = 160; // 200 Integers
    static constexpr size_t kInferenceMethod = 560;
    static constexpr size_t kInferenceName = 562, kInferenceNameWidth = 40;

    // Element 0..79; (up card i = 1..10, column j = 0..6) is element 7 (i - 1) + j.
    int16_t InferenceTableA(int e) const { return i16(kInferenceTableA, e); }
    void setInferenceTableA(int e, int16_t x) { setI16(kInferenceTableA, e, x); }
    int16_t InferenceTableA(int i, int j) const { return InferenceTableA(7 * (i - 1) + j); }
    void setInferenceTableA(int i, int j, int16_t x) { setInferenceTableA(7 * (i - 1) + j, x); }

    // Element 0..199; (up card i = 1..10, drawn card j = 0..9) is element 20 (i - 1) + j.
    int16_t InferenceTableB(int e) const { return i16(kInferenceTableB, e); }
    void setInferenceTableB(int e, int16_t x) { setI16(kInferenceTableB, e, x); }
    int16_t InferenceTableB(int i, int j) const { return InferenceTableB(20 * (i - 1) + j); }
    void setInferenceTableB(int i, int j, int16_t x) { setInferenceTableB(20 * (i - 1) + j, x); }

    // 0, 1 or 2.
    int16_t InferenceMethod() const { return i16(kInferenceMethod); }
    void setInferenceMethod(int16_t x) { setI16(kInferenceMethod, x); }

    // The name as it is shown and written out, control characters standing as blanks (see
    // StrategyRecord::StrategyName).
    std::string InferenceName() const { return TrimField(ShownLine(text(kInferenceName, kInferenceNameWidth))); }
    void setInferenceName(std::string_view s) { setText(kInferenceName, kInferenceNameWidth, ShownLine(s)); }
    void BlankNameControls() { BlankControls(raw().subspan(kInferenceName, kInferenceNameWidth)); }
};

} // namespace kel
