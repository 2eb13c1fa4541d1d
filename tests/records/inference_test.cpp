/*
 * Pins the byte layout of the inference record by setting single fields in empty records, then
 * checks that an overlong name stays inside its own 40 bytes.
 */
#include "records/inference.h"

#include <gtest/gtest.h>

#include "recordlayout_testutil.h"

namespace kel {
namespace {

using testing::LE16;
using testing::Text;
using R = InferenceRecord;

TEST(InferenceRecord, EveryFieldAtItsOffset)
{
    // With two indices, table A's element is 7 * (first - 1) + second, so (10,6) is element 69 at
    // byte 138; table B's is 10 * first + second, so (2,3) is element 23 at byte 206.
    std::vector<testing::ValueCase<R>> cases = {
        {"InferenceTableA(1,0)", 0, LE16(-3), [](R& r) { r.setInferenceTableA(1, 0, -3); },
         [](const R& r) { return r.InferenceTableA(0) == -3; }},
        {"InferenceTableA(10,6)", 138, LE16(7), [](R& r) { r.setInferenceTableA(10, 6, 7); },
         [](const R& r) { return r.InferenceTableA(69) == 7; }},
        {"InferenceTableA(79)", 158, LE16(1), [](R& r) { r.setInferenceTableA(79, 1); },
         [](const R& r) { return r.InferenceTableA(79) == 1; }},
        {"InferenceTableB(2,3)", 160 + 2 * 23, LE16(11), [](R& r) { r.setInferenceTableB(2, 3, 11); },
         [](const R& r) { return r.InferenceTableB(23) == 11; }},
        {"InferenceTableB(199)", 558, LE16(-1), [](R& r) { r.setInferenceTableB(199, -1); },
         [](const R& r) { return r.InferenceTableB(199) == -1; }},
        {"InferenceMethod", 560, LE16(2), [](R& r) { r.setInferenceMethod(2); },
         [](const R& r) { return r.InferenceMethod() == 2; }},
        {"InferenceName", 562, Text("Face-down game", 40), [](R& r) { r.setInferenceName("Face-down game"); },
         [](const R& r) { return r.InferenceName() == "Face-down game"; }},
    };
    testing::CheckFields(cases);
}

TEST(InferenceRecord, NameKeepsTheReservedTextBehindIt)
{
    R r;
    // Filled before the name is set, so any of the 5 surplus characters spilling past byte 601
    // would replace a lowercase letter with 'N' and fail the last loop.
    for (size_t i = 602; i < 1002; ++i)
        r.raw()[i] = static_cast<uint8_t>('a' + i % 26);
    r.setInferenceName(std::string(45, 'N'));
    EXPECT_EQ(r.InferenceName(), std::string(40, 'N'));
    for (size_t i = 602; i < 1002; ++i)
        ASSERT_EQ(r.raw()[i], 'a' + i % 26) << i;
}

} // namespace
} // namespace kel
