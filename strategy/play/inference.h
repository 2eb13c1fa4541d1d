#pragma once
// Counting-by-inference tables ("Counting by Inference", frmCInf) without widgets: the method and
// the two value tables of an inference record, shown, edited cell by cell and saved back.
#include <algorithm>
#include <array>
#include <string>

#include "records/inference.h"

namespace kel::play {

enum InferenceMethod : int { kMethodA = 0, kMethodB = 1, kMethodAB = 2 };

inline constexpr const char* kCellNotUsed = "Cell not used for current method";
inline constexpr const char* kNotNumeric = "Not numeric";

class InferenceForm {
public:
    explicit InferenceForm(const InferenceRecord& rec);

    // Method A cells: up card u = 1..10, column k = 0..6 (k 2, 4 and 6 are never shown); method B
    // cells: up card u, drawn card d = 0 (ace) .. 9 (ten).
    bool UsedA(int k) const;
    bool UsedB() const { return method != kMethodA; }
    // An edit of a cell: refused with a message (empty when taken); a taken value is limited to
    // -50..50 and rounded half to even.
    std::string EditA(int u, int k, const std::string& text);
    std::string EditB(int u, int d, const std::string& text);
    // A method chosen: from then on the "Three" headings of method A show green where used.
    void OptM_Click(int m)
    {
        method = std::clamp(m, 0, 2);
        methodClicked = true;
    }
    // Writes the tables and the method into `rec`.
    void cmdSave_Click(InferenceRecord& rec) const;

    int method = kMethodA;
    bool methodClicked = false;
    std::array<std::array<int, 7>, 11> a{};  // [u][k]
    std::array<std::array<int, 10>, 11> b{}; // [u][d]
};

} // namespace kel::play
