// The online conditions service without the network: request paths with the search text
// encoded, casino and games replies (CR LF or LF, counts held to what the reply holds), the
// games grid, rule codes into the option flags and the Vantor Rules page, the penetration, and
// the addresses that may be opened.
#include <gtest/gtest.h>

#include <string>

#include "vantor/tablewise.h"

namespace kel {
namespace {

// Feeds literal strings and plain records to the functions behind the conditions window, so no
// event loop, window or socket is needed. The path and address builders give text or, for input
// they reject, an empty optional. Reply text is parsed into structs, which the grid function turns
// into rows of text, and a game's codes and penetration go through LoadTablewiseGame into a
// UserSettingsRecord and, when one is passed, a VantorRulesPage. Only the LoadingAGame test
// carries state from one call to the next: it reuses one record, game and page, so the order of
// its steps matters.
constexpr const char* kBase = "/conditions/zrlink.cgi?program=zr&version=22&mode=";

TEST(Tablewise, RequestPaths)
{
    EXPECT_EQ(TablewiseSearchPath("  Alpha  "), std::string(kBase) + "search_casinos&casino_subtext=Alpha");
    // An empty search still sends a value: a fixed word takes the place of the text, so the
    // parameter is never left blank.
    EXPECT_EQ(TablewiseSearchPath(""), std::string(kBase) + "search_casinos&casino_subtext=acxkfcdflanag");
    // Encoding has two stages. The apostrophe first becomes "&apost;", then the path builder
    // percent-encodes that, turning "&" into %26 and ";" into %3B, which gives Lucky%26apost%3Bs.
    EXPECT_EQ(TablewiseSearchText("Lucky's"), "Lucky&apost;s");
    // Outside text cannot add keys or break the query.
    EXPECT_EQ(TablewiseSearchPath("Lucky's"), std::string(kBase) + "search_casinos&casino_subtext=Lucky%26apost%3Bs");
    EXPECT_EQ(TablewiseSearchPath("a b&mode=x#y"),
              std::string(kBase) + "search_casinos&casino_subtext=a%20b%26mode%3Dx%23y");
    EXPECT_EQ(TablewiseMyConditionsPath(), std::string(kBase) + "list_myconditions");
    EXPECT_EQ(TablewiseGamesPath("23"), std::string(kBase) + "list_games&casino_id=23");
    // Digits only: "-5" and "1e3" would pass a lenient number parser, yet they are refused like
    // the ids that would add a key or climb a folder.
    for (const char* bad : {"", "2 3", "23&x=1", "-5", "1e3", "../1"})
        EXPECT_FALSE(TablewiseGamesPath(bad).has_value()) << bad;
}

TEST(Tablewise, ServiceAndDecodeAddresses)
{
    // The trailing slash goes because the request paths begin with one; keeping it would double
    // the slash when the two are joined.
    EXPECT_EQ(TablewiseServiceBase("https://conditions.example/"), "https://conditions.example");
    // The scheme is matched without regard to case, but the address comes back as it was written.
    EXPECT_EQ(TablewiseServiceBase("HTTP://127.0.0.1:8080"), "HTTP://127.0.0.1:8080");
    for (const char* bad : {"", "conditions.example", "ftp://x", "javascript:alert(1)", "file:///etc/passwd",
                            "http://", "http:///path", "http://a b"})
        EXPECT_FALSE(TablewiseServiceBase(bad).has_value()) << bad;
    EXPECT_EQ(TablewiseDecodeAddress("http://h.example", 412), "http://h.example/conditions/decode.shtml?game_id=412");
    EXPECT_FALSE(TablewiseDecodeAddress("h.example", 412).has_value());
}

// Nothing in the program sets the service's address: when it is missing or unusable the message
// names the setting, the line to write and the file it goes in.
TEST(Tablewise, AddressMessageSaysHowToSetIt)
{
    const std::string file = "/home/player/.config/Velmora.conf";
    // An empty message means the address is usable, so a caller can test the result for emptiness.
    EXPECT_EQ(TablewiseAddressProblem("https://conditions.example", file), "");
    const std::string howTo = " To set it, put the line\nTablewiseAddress=https://<service-host>\nunder "
                              "[General] in /home/player/.config/Velmora.conf (make the file if there is none), then "
                              "open Tablewise again.";
    EXPECT_EQ(TablewiseAddressProblem("", file), "The address of the online conditions service is not set." + howTo);
    EXPECT_EQ(TablewiseAddressProblem("  ", file), "The address of the online conditions service is not set." + howTo);
    EXPECT_EQ(TablewiseAddressProblem("ftp://x", file),
              "The address of the online conditions service is not set to an http or https address." + howTo);
}

TEST(Tablewise, CasinoReplies)
{
    // Each row's header counts the casinos actually parsed, not the number the reply claims: a
    // claim of 5 with one row gives "1 casinos found."
    struct Case {
        const char* what;
        const char* reply;
        std::vector<std::string> ids, names;
        const char* header;
    };
    // The "+" after Alpha is not part of the name and is dropped. A row that breaks off before its
    // name is left out whole, so a partial id such as 2 never reaches the list.
    const Case cases[] = {
        {"LF", "2\nx|casino_id=17|casino=Alpha+\ny|casino_id=23|casino=Beta", {"17", "23"}, {"Alpha", "Beta"},
         "     Tablewise search Results: 2 casinos found."},
        {"CR LF", "2\r\nx|casino_id=17|casino=Alpha+\r\ny|casino_id=23|casino=Beta\r\n", {"17", "23"},
         {"Alpha", "Beta"}, "     Tablewise search Results: 2 casinos found."},
        {"none", "0", {}, {}, "     Tablewise search Results: No casinos found."},
        {"claims more than it holds", "5\nx|casino_id=17|casino=Alpha", {"17"}, {"Alpha"},
         "     Tablewise search Results: 1 casinos found."},
        {"cut inside a casino", "2\nx|casino_id=17|casino=Alpha\ny|casino_id=2", {"17"}, {"Alpha"},
         "     Tablewise search Results: 1 casinos found."},
        {"not a number", "lots\nx|casino_id=17|casino=Alpha", {}, {}, "     Tablewise search Results: No casinos found."},
        {"negative", "-3\nx|casino_id=17|casino=Alpha", {}, {}, "     Tablewise search Results: No casinos found."},
        {"empty", "", {}, {}, "     Tablewise search Results: No casinos found."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TablewiseCasinoReply r = ParseCasinoReply(c.reply);
        EXPECT_FALSE(r.refused);
        // An ASSERT, because the loop below indexes both lists by the expected size.
        ASSERT_EQ(r.casinos.size(), c.ids.size());
        for (size_t k = 0; k < c.ids.size(); ++k) {
            EXPECT_EQ(r.casinos[k].id, c.ids[k]);
            EXPECT_EQ(r.casinos[k].name, c.names[k]);
        }
        EXPECT_EQ(r.header, c.header);
    }
    EXPECT_TRUE(ParseCasinoReply("<h1>401 AUTHORIZATION Required</h1>").refused);

    // At most 100 casinos are held.
    std::string many = "150\n";
    for (int k = 0; k < 150; ++k)
        many += "x|casino_id=" + std::to_string(k) + "|casino=C" + std::to_string(k) + "\n";
    // The claim and the rows both reach 150, so only the cap can bring the size down to 100.
    EXPECT_EQ(ParseCasinoReply(many).casinos.size(), 100u);
}

TEST(Tablewise, GamesRepliesAndGrid)
{
    // A game takes two lines, and the second adds no codes: "ls" is absent from the result. The
    // empty r3 adds none either.
    const TablewiseGamesReply r =
        ParseGamesReply("1\r\nx|game_id=5|pen_min=70|pen_max=75|min=10|max=500|r1=h17|r2=das|r3=\r\nskipped|r9=ls\r\n");
    ASSERT_EQ(r.games.size(), 1u);
    EXPECT_EQ(r.games[0].id, 5);
    EXPECT_EQ(r.games[0].codes, (std::vector<std::string>{"h17", "das"}));
    const auto grid = TablewiseGamesGrid(r);
    // The penetration follows the codes, so its column moves: 3 here with two codes, 2 in the
    // one-code game below.
    EXPECT_EQ(grid[0], (std::vector<std::string>{"1", "h17", "das", "70%-75%", "$10-$500", " ? "}));
    EXPECT_EQ(TablewiseGamesHeader("Beta", 1), "     Beta : 1 games found.");

    // More games claimed than the reply holds, a field without "=", equal penetration ends.
    const TablewiseGamesReply cut = ParseGamesReply("3\nx|game_id=7|pen_min=75|pen_max=75|odd|r=s17\n\n");
    ASSERT_EQ(cut.games.size(), 1u);
    EXPECT_EQ(cut.games[0].codes, std::vector<std::string>{"s17"});
    EXPECT_EQ(TablewiseGamesGrid(cut)[0][2], "75%");
    EXPECT_EQ(ParseGamesReply("0").games.size(), 0u);
    EXPECT_EQ(ParseGamesReply("x").games.size(), 0u);
    EXPECT_EQ(TablewiseGamesHeader("Beta", 0), "     Tablewise search Results: No games found.");
    std::string many = "80\n";
    for (int g = 0; g < 80; ++g)
        many += "x|game_id=" + std::to_string(g) + "\n\n";
    // The cap for games is 51, unlike the 100 for casinos.
    EXPECT_EQ(ParseGamesReply(many).games.size(), 51u);
}

TEST(Tablewise, LoadingAGame)
{
    UserSettingsRecord us;
    // Flags 0 to 99 start on (-1), so that those the load turns off, such as flag 2, can be seen.
    for (int n = 0; n < 100; ++n)
        us.SetFlag(n, -1);
    // Starts opposite to the others, so a load that turned it on would show.
    us.SetFlag(17, 0);
    TablewiseGame game;
    game.codes = {"H17", "das", "6D"};
    game.penMin = "70";
    game.penMax = "75";
    // The midpoint of 70 and 75 is 72.5, and a half goes to the even number, giving 72. The page
    // may be null; the record is still filled.
    EXPECT_EQ(LoadTablewiseGame(game, us, nullptr, 0), 72);
    EXPECT_EQ(us.GetFlag(6), -1);
    EXPECT_EQ(us.GetFlag(0), -1);
    EXPECT_EQ(us.GetFlag(2), 0);
    EXPECT_EQ(us.GetFlag(17), 0);  // kept across the reset
    for (int n : {1, 3, 18, 20, 22, 24, 33, 36})
        EXPECT_EQ(us.GetFlag(n), -1) << n;
    EXPECT_EQ(us.GetFlag(92), -1);  // beyond 87: untouched
    EXPECT_EQ(us.DeckClass(), 6);

    struct Pen {
        const char* lo;
        const char* hi;
        int16_t want;
    };
    // Halves go to the even number again: 67.5 gives 68, and so does 68.5. A midpoint of 105 is
    // held to 100, while 8-9 and an end that is empty or not a number give 33.
    for (const Pen& p : {Pen{"65", "70", 68}, Pen{"66", "71", 68}, Pen{"8", "9", 33}, Pen{"100", "110", 100},
                         Pen{"", "70", 33}, Pen{"x", "70", 33}}) {
        game.penMin = p.lo;
        game.penMax = p.hi;
        EXPECT_EQ(LoadTablewiseGame(game, us, nullptr, 0), p.want) << p.lo << "-" << p.hi;
    }

    // A later code undoes an earlier one; "pk" clears option 17; codes rewrite.
    game.codes = {"h17", "s17", "pk", "d1011", "ls"};
    // Turned on first, since a load keeps this flag: without it the 0 expected below would not
    // prove that "pk" clears it.
    us.SetFlag(17, -1);
    VantorRulesPage page;
    page.box[23] = true;
    LoadTablewiseGame(game, us, &page, 0);
    EXPECT_EQ(us.GetFlag(6), 0);
    EXPECT_EQ(us.GetFlag(17), 0);
    EXPECT_EQ(us.GetFlag(2), -1);
    for (int n : {1, 24, 36, 33})
        EXPECT_EQ(us.GetFlag(n), 0) << n;
    EXPECT_EQ(page.hardDouble, 2);
    EXPECT_TRUE(page.box[17]);
    EXPECT_TRUE(page.box[18]);  // the page's own reaction to "peeks on 10"
    EXPECT_FALSE(page.box[23]);
    EXPECT_EQ(page.splitHands, 4);
    EXPECT_EQ(page.doubleCards, 2);

    // From the Vantor window: "nspa" ticks "No Ace splits"; "spa2" ticks "Resplit Aces".
    page = VantorRulesPage{};
    // Codes can drive the flag and the page in opposite directions: "nspa" ticks box 4 while flag
    // 4 goes to 0.
    game.codes = {"nspa", "nsp", "dax"};
    LoadTablewiseGame(game, us, &page, 0);
    EXPECT_TRUE(page.box[4]);
    EXPECT_EQ(us.GetFlag(4), 0);
    EXPECT_EQ(us.GetFlag(69), -1);
    EXPECT_EQ(page.splitHands, 1);
    EXPECT_EQ(page.doubleCards, 8);
    // The page is deliberately not renewed here, so box 4, ticked by the previous load, must be
    // cleared by this one.
    game.codes = {"spa2"};
    LoadTablewiseGame(game, us, &page, 0);
    EXPECT_TRUE(page.box[5]);
    EXPECT_FALSE(page.box[4]);
    EXPECT_EQ(us.GetFlag(4), -1);
}

} // namespace
} // namespace kel
