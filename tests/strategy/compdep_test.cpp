// Composition-dependent indexes: typed rows converted into the record, shown back, and checked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/format.h"
#include "strategy/play/compdep.h"
#include "strategy/play/indextables.h"
#include "tests/processlocale.h"

namespace kel::play {
namespace {

// Feeds typed dealer, player and index text through a form and compares the record, the rewritten
// row and the messages with fixed expectations. Each case builds a fresh fixture, so no row or
// message carries over. Editing forms get their row through one helper, which sets the count,
// fills the row and runs the check; the view-only form is loaded from its record instead.
struct Typed {
    const char *dealer, *player, *index;
};

// A form of `kind` in edit mode with one row typed.
struct Fixture {
    // Declared before the form, so the record and the message list outlive it. The message hook
    // captures this fixture's address, so a fixture must stay where it was built.
    StrategyRecord s;
    std::vector<std::string> messages;
    std::unique_ptr<CompDepForm> form;
    Fixture(int kind, bool edit = true)
    {
        form = std::make_unique<CompDepForm>(s, kind, edit, CompDepHooks{[this](const std::string& t) { messages.push_back(t); }});
    }
    bool Check(const Typed& t)
    {
        form->spCount_Change(1);
        form->rows[0] = {t.dealer, t.player, t.index};
        return form->ChkIt();
    }
};

TEST(CompDepTest, TypedRowsAreConvertedAndShownBack)
{
    struct Case {
        Typed typed;
        // The index is stored as its value plus 100 after limiting it to -99..99: -3 gives 97, 150
        // gives 199. A half goes to the even number, so 2.5 gives 102. A missing or unrecognised
        // card is 0.
        int dealer, c1, c2, c3, indexByte;
        const char *showDealer, *showPlayer, *showIndex;
    } cases[] = {
        {{"x", "t,6", "0"}, 10, 10, 6, 0, 100, "10", "10,6", "0"},
        {{"A", "a,7", "-3"}, 1, 1, 7, 0, 97, "A", "A,7", "-3"},
        {{"5", "9,2,1,4", "150"}, 5, 9, 2, 1, 199, "5", "9,2,A", "99"},
        {{"12", "5,4", "-150"}, 10, 5, 4, 0, 1, "10", "5,4", "-99"},
        {{"7", ",8", "abc"}, 7, 0, 8, 0, 100, "7", ",8", "0"}, // a non-number keeps the stored index
        {{"q", "z,3", "2.5"}, 0, 0, 3, 0, 102, "", ",3", "2"},
    };
    for (const Case& c : cases) {
        Fixture f(0);
        // The result is ignored because only the conversion matters here.
        f.Check(c.typed);
        EXPECT_EQ(f.s.CDUpCard(0, 0), c.dealer) << c.typed.player;
        EXPECT_EQ(f.s.CDCards(0, 0, 0), c.c1) << c.typed.player;
        EXPECT_EQ(f.s.CDCards(0, 0, 1), c.c2) << c.typed.player;
        EXPECT_EQ(f.s.CDCards(0, 0, 2), c.c3) << c.typed.player;
        EXPECT_EQ(f.s.CDIndex(0, 0), c.indexByte) << c.typed.player;
        EXPECT_EQ(f.s.CDCount(0), 1);
        EXPECT_EQ(f.form->rows[0].dealer, c.showDealer);
        EXPECT_EQ(f.form->rows[0].player, c.showPlayer);
        EXPECT_EQ(f.form->rows[0].index, c.showIndex);
    }
}

// Under a decimal-comma locale an index is typed with a comma or a point, whatever locale the C
// library runs under; a comma among the player's cards still parts the cards.
TEST(CompDepTest, AnIndexTakesEitherDecimalSignUnderEveryLocale)
{
    FormatLocale comma = FormatLocale::EnglishUS();
    comma.decimalPoint = ",";
    comma.groupSeparator = ".";
    SetCurrentFormatLocale(comma);
    for (const char* locale : test::kNumberLocales) {
        SCOPED_TRACE(locale);
        test::ProcessLocale under(locale);
        // 3,5 rounds to 4 and is stored as 104, -2.5 rounds to -2 and is stored as 98; the
        // trailing x makes the last one a non-number, which leaves 100.
        const std::pair<const char*, int> indexes[] = {{"3,5", 104}, {"-2.5", 98}, {"3,5x", 100}};
        for (const auto& [typed, stored] : indexes) {
            Fixture f(0);
            f.Check({"6", "8,3", typed});
            EXPECT_EQ(f.s.CDIndex(0, 0), stored) << typed;
            EXPECT_EQ(f.s.CDCards(0, 0, 0), 8);
            EXPECT_EQ(f.s.CDCards(0, 0, 1), 3);
        }
    }
    // The format locale is shared by the whole process, so it must be put back for later tests.
    // The loop uses EXPECT, not ASSERT, because a fatal failure would return before this line.
    SetCurrentFormatLocale(FormatLocale::EnglishUS());
}

TEST(CompDepTest, ChecksInTheirOrder)
{
    struct Case {
        int kind;
        Typed typed;
        // Also decides the expected result: an empty text demands both a passing check and no
        // message at all.
        std::string message; // empty: passes
    } cases[] = {
        {0, {"10", "9,2,1", "0"}, ""},
        {1, {"10", "9,2,1", "0"}, "Row 1: Double Down, Insurance and Surrender can only have two player cards."},
        {0, {"10", "8", "0"}, "Row 1: Must have at least two player cards."},
        {0, {"", "10,6", "0"}, "Row 1: No dealer card specified."},
        {3, {"10", "10,6", "0"}, "Row 1: Dealer card must be Ace for Insurance."},
        {3, {"A", "2,3", "0"}, ""},
        {1, {"6", "6,6", "0"}, "Row 1: Player cards out of range for Hard DD."},
        {1, {"6", "2,2", "0"}, "Row 1: Player cards out of range for Hard DD."},
        {2, {"10", "5,6", "0"}, "Row 1: Player cards out of range for Surrender."},
        {0, {"10", "5,5", "0"}, "Row 1: Player cards out of range for Hard H/S."},
        {0, {"10", "5,6", "0"}, ""},
    };
    for (const Case& c : cases) {
        Fixture f(c.kind);
        EXPECT_EQ(f.Check(c.typed), c.message.empty()) << c.message;
        EXPECT_EQ(f.messages.empty() ? std::string() : f.messages.back(), c.message);
    }
}

TEST(CompDepTest, ViewCanAlwaysBeClosedEditOnlyWhenRowsPass)
{
    Fixture edit(0);
    edit.Check({"10", "8", "0"});
    EXPECT_FALSE(edit.form->CanClose());
    // Only the typed text changes, with no new check call, so closing has to examine the row again
    // itself.
    edit.form->rows[0].player = "8,8";
    EXPECT_TRUE(edit.form->CanClose());

    // A stored row that fails the checks: the view refuses changes but still closes.
    Fixture view(0, false);
    view.s.setCDCount(0, 1);
    view.s.setCDCards(0, 0, 0, 8);
    // Loads the stored row into the form, so it has to follow the direct writes to the record.
    view.form->DoIndMaskCD();
    view.form->spCount_Change(3);
    // Compared before the click below, so exactly one message must come from the refused count
    // change.
    EXPECT_EQ(view.messages, std::vector<std::string>{kViewOnly});
    EXPECT_EQ(view.form->count, 1);
    EXPECT_FALSE(view.form->GCD_Click());
    EXPECT_TRUE(view.form->CanClose());
    EXPECT_EQ(view.s.CDCount(0), 1);
}

} // namespace
} // namespace kel::play
