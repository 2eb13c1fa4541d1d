/*
 * Checks that a date written as text under a locale's patterns is read back by the same patterns,
 * to the second. Fixed tables pin the written form, the texts that convert and those that must be
 * refused; a random run then sends dates through GeneralDateText and ParseLocaleDate in turn. The
 * locale constants are shared by these tests, so changing a pattern changes what several tables
 * expect. Two parsers that take no locale, and the removal of the time zone from a time pattern,
 * are checked on their own.
 */
#include "base/datetext.h"

#include <gtest/gtest.h>

#include <random>

#include "base/oledate.h"

namespace kel {
namespace {

// Regional settings of the kinds the system gives (the patterns are those Qt gives for them).
FormatLocale Locale(const char* shortDate, const char* longTime, const char* am = "AM", const char* pm = "PM")
{
    FormatLocale l;
    l.shortDate = shortDate;
    l.longTime = longTime;
    l.amText = am;
    l.pmText = pm;
    return l;
}
const FormatLocale kUS = FormatLocale::EnglishUS();
const FormatLocale kUK = Locale("dd/MM/yyyy", "HH:mm:ss", "am", "pm");
// Differs from kUK in the time pattern alone. The marks are given in lower case, but the capital
// AP in the pattern writes them as AM and PM.
const FormatLocale kUK12 = Locale("dd/MM/yyyy", "h:mm:ss AP", "am", "pm");
const FormatLocale kGerman = Locale("dd.MM.yy", "HH:mm:ss");
const FormatLocale kISO = Locale("yyyy-MM-dd", "HH:mm:ss");
const FormatLocale kNamed = Locale("d MMM yyyy", "HH:mm:ss");
// The mark for the half of the day stands before the hour, and each number of the time is followed
// by text of its own instead of a colon.
const FormatLocale kKorean = Locale("yy. M. d.", "AP h\xEC\x8B\x9C m\xEB\xB6\x84 s\xEC\xB4\x88", "\xEC\x98\xA4\xEC\xA0\x84",
                                    "\xEC\x98\xA4\xED\x9B\x84");
// The date itself holds a space and quoted text, so the first space in the written form does not
// part the date from the time.
const FormatLocale kBulgarian = Locale("d.MM.yy '\xD0\xB3'.", "H:mm:ss");

// Leaving the time out gives midnight, which GeneralDateText writes as the date alone.
double At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return ToOleDate({y, mo, d, h, mi, s}); }

TEST(GeneralDateText, WritesTheLocalesShortDateAndLongTime)
{
    const struct {
        const FormatLocale* locale;
        double date;
        const char* text;
    } cases[] = {
        {&kUS, At(2001, 10, 16, 22, 9, 26), "10/16/2001 10:09:26 PM"},
        {&kUS, At(2001, 10, 8), "10/8/2001"}, // midnight: the date alone
        {&kUK, At(2025, 12, 25, 22, 0, 0), "25/12/2025 22:00:00"},
        {&kUK12, At(2025, 12, 25, 22, 0, 0), "25/12/2025 10:00:00 PM"},
        {&kUK12, At(2025, 3, 5, 0, 30, 0), "05/03/2025 12:30:00 AM"},
        {&kGerman, At(2025, 3, 5, 9, 5, 7), "05.03.2025 09:05:07"}, // the year in full
        {&kGerman, At(1899, 12, 30), "30.12.1899"},                 // the empty entry's date
        {&kISO, At(100, 1, 1, 23, 59, 59), "0100-01-01 23:59:59"},
        {&kNamed, At(2025, 3, 5, 22, 0, 7), "5 Mar 2025 22:00:07"},
        {&kKorean, At(2025, 3, 5, 22, 0, 7), "2025. 3. 5. \xEC\x98\xA4\xED\x9B\x84 10\xEC\x8B\x9C 0\xEB\xB6\x84 7\xEC\xB4\x88"},
        {&kBulgarian, At(2025, 3, 5, 8, 0, 7), "5.03.2025 \xD0\xB3. 8:00:07"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GeneralDateText(c.date, *c.locale), c.text);
}

// Two-digit years turn over between 29 and 30: 5.3.29 is 2029, 5.3.30 is 1930. Other years need
// four digits and start at 100, so 202, 12025 and 0099 are refused. A day and month that do not
// fit the locale's order are not tried the other way round. A time needs at least hours and
// minutes, and with a mark the hour runs from 1 to 12, so 13:00 PM and 0:10 AM fail.
TEST(ParseLocaleDate, ReadsByTheLocalesOrder)
{
    const struct {
        const FormatLocale* locale;
        const char* text;
        double date; // -1: does not convert
    } cases[] = {
        // The order of the locale decides: 5/3/2025 is 5 March where the day comes first.
        {&kUK, "5/3/2025", At(2025, 3, 5)},
        {&kUS, "5/3/2025", At(2025, 5, 3)},
        {&kUK12, "25/12/2025 10:00:00 PM", At(2025, 12, 25, 22, 0, 0)},
        {&kUK, "25/12/2025 10:00:00 pm", At(2025, 12, 25, 22, 0, 0)},
        {&kUK, "25/12/2025 22:00", At(2025, 12, 25, 22, 0, 0)},
        {&kUS, "25/12/2025 10:00:00 PM", -1},
        {&kUK, "12/25/2025 10:00:00 PM", -1},
        {&kGerman, "05.03.25 22:00:07", At(2025, 3, 5, 22, 0, 7)},
        {&kGerman, "05.03.1925", At(1925, 3, 5)},
        {&kGerman, "5.3.29", At(2029, 3, 5)},
        {&kGerman, "5.3.30", At(1930, 3, 5)},
        {&kISO, "2025-03-05 07:08:09", At(2025, 3, 5, 7, 8, 9)},
        {&kNamed, "5 mar 2025 22:00:07", At(2025, 3, 5, 22, 0, 7)},
        {&kNamed, "5 March 2025", At(2025, 3, 5)},
        {&kNamed, "5 3 2025", At(2025, 3, 5)},
        {&kKorean, "25. 3. 5. \xEC\x98\xA4\xED\x9B\x84 10\xEC\x8B\x9C 0\xEB\xB6\x84 7\xEC\xB4\x88", At(2025, 3, 5, 22, 0, 7)},
        {&kBulgarian, "5.03.25 \xD0\xB3. 8:00:07", At(2025, 3, 5, 8, 0, 7)},
        // Not dates: past the calendar, a time out of range, words that are none of the locale's.
        {&kUK, "29/2/2023", -1},
        {&kUK, "31/4/2025", -1},
        {&kUK, "1/1/0099", -1},
        {&kUK, "1/1/12025", -1},
        {&kUK, "1/1/202", -1},
        {&kUK, "5/3/2025 24:00", -1},
        {&kUK, "5/3/2025 13:00 PM", -1},
        {&kUK, "5/3/2025 0:10 AM", -1},
        {&kUK, "5/3/2025 10:60", -1},
        {&kUK, "5/3/2025 10", -1},
        {&kUK, "5/3/2025 PM", -1},
        {&kUK, "5/3/2025 10:00:00:00", -1},
        {&kUK, "5/3/2025 10:00 XM", -1},
        {&kUK, "Walk 5/3/2025", -1},
        {&kUK, "5/3", -1},
        {&kUK, "", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<double> d = ParseLocaleDate(c.text, *c.locale);
        // The mark for refusal is a negative number, and OLE dates before 30 December 1899 are
        // negative too, so a row expecting such an early date would be taken for a refusal.
        if (c.date < 0) {
            // The streamed *d is evaluated only when the check fails, which means there is a value
            // to show; an empty result is not dereferenced.
            EXPECT_FALSE(d.has_value()) << *d;
        } else {
            // ASSERT leaves the test at once, so the next line cannot read an empty optional; the
            // rows after a failure here are not run.
            ASSERT_TRUE(d.has_value());
            EXPECT_EQ(*d, c.date);
        }
    }
    // The parser with the month first takes no locale, yet must read the text that kUS writes for
    // this moment.
    ASSERT_TRUE(ParseMonthDayYear("10/16/2001 10:09:26 PM").has_value());
    EXPECT_EQ(*ParseMonthDayYear("10/16/2001 10:09:26 PM"), At(2001, 10, 16, 22, 9, 26));
}

// Day first, with a 24-hour time or one with an AM/PM mark; what month first alone can be is no
// concern of it, nor is a year written first.
TEST(ParseDayMonthYear, ReadsTheDayFirstWithEitherTime)
{
    const struct {
        const char* text;
        double date; // -1: does not convert
    } cases[] = {
        {"17/12/2026 22:57:02", At(2026, 12, 17, 22, 57, 2)},
        {"25/12/2025 10:00:00 PM", At(2025, 12, 25, 22, 0, 0)},
        {"25/12/2025 10:00:00 pm", At(2025, 12, 25, 22, 0, 0)},
        {"5/3/2025 12:30:00 AM", At(2025, 3, 5, 0, 30, 0)},
        {"25.12.25 22:00", At(2025, 12, 25, 22, 0, 0)},
        {"31/12/9999", At(9999, 12, 31)},
        {"12/31/2025", -1},
        {"29/2/2023", -1},
        {"2026-12-17 22:57:02", -1},
        {"17/12/2026 13:00:00 PM", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // No locale is passed, so the separator is free: 25.12.25 is read like 25/12/2025, its
        // short year becoming 2025.
        const std::optional<double> d = ParseDayMonthYear(c.text);
        if (c.date < 0) {
            EXPECT_FALSE(d.has_value()) << *d;
        } else {
            ASSERT_TRUE(d.has_value());
            EXPECT_EQ(*d, c.date);
        }
    }
}

// Whatever the locale, a date written in its general form reads back as the same second, over the
// whole calendar a catalogue date may name.
TEST(GeneralDateText, ReadsBackToTheSecondInEveryLocale)
{
    std::mt19937 rng(15120);
    // Days stop at 28 so that any drawn month and year make a real date, February included. Years
    // start at 100, the lowest the parser takes.
    std::uniform_int_distribution<int> year(100, 9999), month(1, 12), day(1, 28), hour(0, 23), minute(0, 59), second(0, 59),
        midnight(0, 9);
    for (const FormatLocale* locale : {&kUS, &kUK, &kUK12, &kGerman, &kISO, &kNamed, &kKorean, &kBulgarian}) {
        for (int i = 0; i < 2000; ++i) {
            // About one date in ten is put at midnight, since a random time would hardly ever hit
            // it and the text then has no time part to read.
            const bool atMidnight = midnight(rng) == 0;
            const double date = At(year(rng), month(rng), day(rng), atMidnight ? 0 : hour(rng), atMidnight ? 0 : minute(rng),
                                   atMidnight ? 0 : second(rng));
            // Some of these patterns have a two-digit year, but the text carries it in full;
            // otherwise 1825 and 2025 would read back as the same year.
            const std::string text = GeneralDateText(date, *locale);
            const std::optional<double> back = ParseLocaleDate(text, *locale);
            ASSERT_TRUE(back.has_value()) << locale->shortDate << ": " << text;
            // The doubles must be equal to the last bit, so reading has to arrive at the very
            // number At made, not one a rounding step away.
            ASSERT_EQ(*back, date) << locale->shortDate << ": " << text;
        }
    }
}

// An unquoted t goes together with the brackets, comma or space that set it off, at either end of
// the pattern. Quoted text stays as it is: in H:mm:ss 'it''s' t the last t is dropped, while the
// one inside the quotes and the doubled quote remain.
TEST(WithoutTimeZone, LeavesTheTimeAlone)
{
    const std::pair<const char*, const char*> cases[] = {
        {"h:mm:ss AP t", "h:mm:ss AP"},
        {"HH:mm:ss t", "HH:mm:ss"},
        {"h:mm:ss AP, t", "h:mm:ss AP"},
        {"HH:mm:ss (t)", "HH:mm:ss"},
        {"APh:mm:ss [t]", "APh:mm:ss"},
        {"t HH:mm:ss", "HH:mm:ss"},
        {"t APh:mm:ss", "APh:mm:ss"},
        {"'kl'. HH:mm:ss t", "'kl'. HH:mm:ss"},
        {"H 'h' mm 'min' ss 's' t", "H 'h' mm 'min' ss 's'"},
        {"'Klock' H.mm:ss (t)", "'Klock' H.mm:ss"},
        {"H:mm:ss 'it''s' t", "H:mm:ss 'it''s'"},
        {"HH:mm:ss", "HH:mm:ss"},
    };
    for (const auto& [pattern, without] : cases)
        EXPECT_EQ(WithoutTimeZone(pattern), without) << pattern;
}

} // namespace
} // namespace kel
