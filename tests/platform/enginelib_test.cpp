/*
 * Loads the engine libraries of kinds 1 to 5 through EngineObject and checks that each yields its
 * own object, the same one at every request, while other kinds give null and an error text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/enginelib.h"

namespace kel {
namespace {

TEST(EngineLibraries, EachLibraryGivesOneLastingObjectOfItsKind)
{
    for (int kind = 1; kind <= 5; ++kind) {
        ASSERT_TRUE(std::filesystem::exists(EngineLibraryFile(kind))) << EngineLibraryFile(kind);
        std::string error;
        IZrG* z = EngineObject(kind, &error);
        ASSERT_NE(z, nullptr) << error;
        EXPECT_EQ(z->BuildKind(), kind);
        EXPECT_EQ(EngineObject(kind), z) << "one object per library, kept";
        // Calls and fields reach the library's own object.
        z->Abort = -1;
        EXPECT_EQ(EngineObject(kind)->Abort, -1);
        EXPECT_EQ(z->CardIt(27), 1);
        EXPECT_EQ(z->zQVNocc(0), 0);
        // The object outlives this test, so the field is put back for whoever asks for it next.
        z->Abort = 0;
    }
    for (int kind = 1; kind <= 5; ++kind)
        for (int other = kind + 1; other <= 5; ++other)
            EXPECT_NE(EngineObject(kind), EngineObject(other));
}

TEST(EngineLibraries, UnknownKindIsAnError)
{
    // 0 and 6 lie just outside the valid range on either side.
    for (int kind : {0, 6, -1}) {
        std::string error;
        EXPECT_EQ(EngineObject(kind, &error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
} // namespace kel
