/*
 * Reads the replies of an online conditions service and loads a chosen game into the option
 * settings. Request paths are built first, with outside text encoded or checked. A reply is then
 * cut into fields at line ends and "|", and the count it states is held to the data present before
 * anything is indexed. A chosen game passes from the parsed reply to the loader, which resets the
 * options and applies the rule codes one by one, first to the Vantor page if there is one and then
 * to the flags. No state is kept between calls.
 */
#include "vantor/tablewise.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

#include "base/vbnum.h"

namespace kel {

namespace {

constexpr const char* kQueryBase = "/conditions/zrlink.cgi?program=zr&version=22&mode=";
constexpr const char* kEmptySearch = "acxkfcdflanag";

// Works byte for byte, so the result has the length of the input and a position in one is valid in
// the other; ReplaceNoCase depends on this. The cast to unsigned char is needed because tolower is
// undefined for negative values.
std::string Lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Only spaces are cut off; tabs and line ends stay. A text of spaces alone gives an empty string.
std::string TrimBlanks(std::string_view s)
{
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string_view::npos)
        return {};
    const size_t b = s.find_last_not_of(' ');
    return std::string(s.substr(a, b - a + 1));
}

// Every occurrence of `what` (any case) replaced by `with`.
std::string ReplaceNoCase(std::string_view text, std::string_view what, std::string_view with)
{
    // The search runs on lower-case copies while the output is cut from the original, so the text
    // that is kept keeps its case. `what` must not be empty: an empty key would match at the same
    // place for ever.
    const std::string lower = Lower(text), key = Lower(what);
    std::string out;
    size_t from = 0;
    for (size_t at = lower.find(key); at != std::string::npos; at = lower.find(key, from)) {
        out.append(text.substr(from, at - from));
        out.append(with);
        // Continues behind the match in the source, so text put in by `with` is not searched
        // again.
        from = at + key.size();
    }
    out.append(text.substr(from));
    return out;
}

// Gives at least one part, even for an empty text, so callers may read part 0 unchecked. Empty
// parts are kept: "a||b" gives "a", "" and "b", which keeps field positions fixed.
std::vector<std::string> Split(std::string_view text, char sep)
{
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        const size_t at = text.find(sep, from);
        parts.emplace_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos)
            return parts;
        from = at + 1;
    }
}

// Line ends CR LF, LF or a lone CR, all as LF.
std::string Lines(std::string_view reply)
{
    std::string out;
    out.reserve(reply.size());
    for (size_t i = 0; i < reply.size(); ++i) {
        if (reply[i] == '\r') {
            out.push_back('\n');
            if (i + 1 < reply.size() && reply[i + 1] == '\n')
                ++i;
        } else {
            out.push_back(reply[i]);
        }
    }
    return out;
}

// A count as the reply states it; a text that is no whole number gives 0.
int Count(std::string_view text)
{
    if (!IsNumeric(text))
        return 0;
    // A negative count becomes 0, so the loops that run from 1 to the count do nothing.
    return std::max(0, static_cast<int>(CIntClamped(Val(text))));
}

bool OneOf(const std::string& code, std::initializer_list<const char*> codes)
{
    for (const char* c : codes)
        if (code == c)
            return true;
    return false;
}

// One row of the option table: `yes` lists the flags set to -1 (on), `no` those set to 0 (off).
// Both may be empty, as for "da2", which is then a known code that changes no flag.
struct OptionLine {
    std::initializer_list<const char*> codes;
    std::initializer_list<int> yes, no;
};

// The option step: the first line whose codes hold the code applies.
const OptionLine kOptionLines[] = {
    {{"2n"}, {30}, {}},           {{"5c21"}, {41}, {}},        {{"678"}, {72}, {}},
    {{"6c21"}, {42}, {}},         {{"777"}, {43}, {}},         {{"n1:1"}, {53}, {}},
    {{"n2:1"}, {30}, {}},         {{"21p"}, {19}, {}},         {{"6uw"}, {27}, {}},
    {{"hspa"}, {13}, {}},         {{"ni"}, {}, {20}},          {{"nsjq"}, {52}, {}},
    {{"nw"}, {92}, {}},           {{"eh"}, {23, 12}, {}},      {{"npk"}, {}, {12}},
    {{"pk"}, {}, {17}},           {{"21m"}, {97}, {}},         {{"da2"}, {}, {}},
    {{"dh2"}, {}, {1}},           {{"da3"}, {}, {50}},         {{"da4", "dax"}, {}, {15}},
    {{"sp3"}, {3}, {79}},         {{"sp2"}, {79}, {3}},        {{"sp1"}, {}, {3, 79}},
    {{"nspa"}, {69}, {4}},        {{"spa2", "spa3"}, {4}, {69}}, {{"spa1"}, {}, {4, 69}},
    {{"das"}, {0}, {}},           {{"d10", "d11"}, {}, {1, 24, 36, 33}}, {{"ajh"}, {37}, {}},
    {{"dbx"}, {14}, {}},          {{"d3"}, {15}, {}},          {{"d8"}, {}, {33, 1}},
    {{"d9"}, {}, {1, 33, 36}},    {{"es"}, {16}, {}},          {{"e10", "es10"}, {34}, {}},
    {{"fd"}, {7}, {}},            {{"fu", "fup"}, {}, {7}},    {{"h17"}, {6}, {}},
    {{"s17"}, {}, {6}},           {{"ls", "lsr"}, {2}, {}},    {{"ma"}, {38}, {}},
    {{"nh"}, {23}, {}},           {{"nr", "nrs"}, {}, {3}},    {{"o/u"}, {11}, {}},
    {{"ra"}, {4}, {}},            {{"rm"}, {39}, {}},          {{"td"}, {40}, {}},
    {{"s7"}, {55}, {}},           {{"b21"}, {30}, {}},         {{"rb"}, {56}, {}},
    {{"bo"}, {54}, {}},           {{"ma1"}, {38, 65}, {}},     {{"ma2"}, {38, 66}, {}},
    {{"ma3"}, {38, 67}, {}},      {{"aj2"}, {68}, {}},         {{"na"}, {69}, {}},
    {{"o/u*"}, {11, 70}, {}},     {{"tbj"}, {59}, {}},         {{"21w"}, {71}, {}},
    {{"dtt"}, {9}, {}},           {{"os"}, {77}, {}},          {{"bje"}, {53}, {}},
    {{"rsa"}, {4}, {}},
};

// The box is stored before the click handler runs, so the handler finds the page already in its
// new state, as after a click by the user.
void Tick(VantorRulesPage& page, int box, bool on)
{
    page.box[static_cast<size_t>(box)] = on;
    VantorRuleBoxClicked(page, box, on);
}

// Expects the code in lower case and before ApplyRuleCode shortens it, since "d8-11", "d9-11" and
// "d1011" are told apart here by their full form. A code not named here leaves the page as it is.
void VantorStep(const std::string& code, VantorRulesPage& v)
{
    if (code == "nsp")
        v.splitHands = 1;
    if (code == "sp1")
        v.splitHands = 2;
    if (code == "sp2")
        v.splitHands = 3;
    if (code == "da3")
        v.doubleCards = 3;
    if (code == "da4")
        v.doubleCards = 4;
    if (code == "dax")
        v.doubleCards = 8;
    if (code == "nspa")
        Tick(v, 4, true);
    if (code == "spa1") {
        Tick(v, 4, false);
        Tick(v, 5, false);
    }
    if (code == "spa2" || code == "spa3")
        Tick(v, 5, true);
    if (code == "eh")
        Tick(v, 23, true);
    if (code == "pk")
        Tick(v, 17, true);
    if (code == "d8-11")
        v.hardDouble = 4;
    if (code == "d9-11")
        v.hardDouble = 3;
    if (code == "d1011")
        v.hardDouble = 2;
    // "da2" and "dh2" share the hard doubling choice and differ only in the soft one, 2 against 0.
    if (code == "da2") {
        v.hardDouble = 5;
        v.softDouble = 2;
    }
    if (code == "dh2") {
        v.hardDouble = 5;
        v.softDouble = 0;
    }
}

// No value comes back both for text that is not numeric and for a number CLng cannot give, so the
// caller needs only one test.
std::optional<long> WholeNumber(const std::string& text)
{
    if (!IsNumeric(text))
        return std::nullopt;
    const std::optional<int32_t> v = CLng(Val(text));
    if (!v)
        return std::nullopt;
    return *v;
}

} // namespace

std::string PercentEncode(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Reading the bytes as unsigned keeps `c >> 4` within 0 to 15 for bytes above 127 too. A
    // blank, 0x20, becomes "%20".
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

std::string TablewiseSearchText(std::string_view typed)
{
    std::string text = TrimBlanks(typed);
    if (text.empty())
        text = kEmptySearch;
    // The replacement brings in "&" and ";", so the result must still be percent-encoded before it
    // goes into a query: "king's" becomes "king&apost;s" here and "king%26apost%3Bs" in the path.
    return ReplaceNoCase(text, "'", "&apost;");
}

std::string TablewiseSearchPath(std::string_view typed)
{
    return std::string(kQueryBase) + "search_casinos&casino_subtext=" + PercentEncode(TablewiseSearchText(typed));
}

std::string TablewiseMyConditionsPath()
{
    return std::string(kQueryBase) + "list_myconditions";
}

std::optional<std::string> TablewiseGamesPath(std::string_view casinoId)
{
    // The length is held to 1 to 18 digits. Digits need no percent-encoding, which is why the id
    // can be appended as it stands.
    if (casinoId.empty() || casinoId.size() > 18 ||
        !std::all_of(casinoId.begin(), casinoId.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::string(kQueryBase) + "list_games&casino_id=" + std::string(casinoId);
}

std::optional<std::string> TablewiseServiceBase(std::string_view address)
{
    std::string a = TrimBlanks(address);
    // The scheme is compared in lower case, but the address returned keeps the case the user
    // typed.
    const std::string lower = Lower(a);
    size_t hostStart = 0;
    if (lower.rfind("http://", 0) == 0)
        hostStart = 7;
    else if (lower.rfind("https://", 0) == 0)
        hostStart = 8;
    else
        return std::nullopt;
    while (!a.empty() && a.back() == '/')
        a.pop_back();
    const std::string host = a.substr(std::min(hostStart, a.size()));
    // `host` is all that follows the scheme, path included. "?" and "#" are refused because the
    // request path is appended to the base and would otherwise land in its query or fragment.
    if (host.empty() || host.front() == '/' || host.find_first_of(" \t\r\n\"<>\\^`{|}?#") != std::string::npos)
        return std::nullopt;
    return a;
}

std::string TablewiseAddressProblem(std::string_view address, std::string_view settingsFile)
{
    if (TablewiseServiceBase(address))
        return {};
    // An address of blanks alone counts as not set; one with text but no usable form, such as
    // another scheme, gets the second wording.
    const std::string what = TrimBlanks(address).empty()
                                 ? "The address of the online conditions service is not set."
                                 : "The address of the online conditions service is not set to an http or https address.";
    return what + " To set it, put the line\n" + kTablewiseAddressSetting +
           "=https://<service-host>\nunder [General] in " + std::string(settingsFile) +
           " (make the file if there is none), then open Tablewise again.";
}

std::optional<std::string> TablewiseDecodeAddress(std::string_view serviceAddress, int32_t gameId)
{
    const std::optional<std::string> base = TablewiseServiceBase(serviceAddress);
    if (!base)
        return std::nullopt;
    return *base + "/conditions/decode.shtml?game_id=" + std::to_string(gameId);
}

TablewiseCasinoReply ParseCasinoReply(std::string_view reply)
{
    TablewiseCasinoReply out;
    // The refusal is looked for in the whole reply and before any parsing, so a refused reply
    // returns with no casinos, header or hint.
    if (Lower(reply).find("401 authorization required") != std::string::npos) {
        out.refused = true;
        return out;
    }
    std::string text = Lines(reply);
    // Line ends become "|" so that the reply is one flat list of fields. This has to come before
    // "+|" is replaced, or a "+" at the end of a line would stay in the text.
    std::replace(text.begin(), text.end(), '\n', '|');
    text = ReplaceNoCase(text, "casino=", "");
    text = ReplaceNoCase(text, "casino_id=", "");
    text = ReplaceNoCase(text, "+|", "|");
    const std::vector<std::string> f = Split(text, '|');
    // The count the reply states, held to the casinos it really holds and to the list's capacity.
    const int held = static_cast<int>((f.size() - 1) / 3);
    // Field 0 is the count and each casino takes three fields, of which the last two are read:
    // fields 2 and 3 for the first, 5 and 6 for the second. A reply that states 5 but has 7 fields
    // gives (7 - 1) / 3 = 2, so index 3 * k stays inside the list.
    const int n = std::min({Count(f[0]), held, kTablewiseMaxCasinos});
    for (int k = 1; k <= n; ++k)
        out.casinos.push_back({f[static_cast<size_t>(3 * k - 1)], f[static_cast<size_t>(3 * k)]});
    if (n == 0) {
        out.header = "     Tablewise search Results: No casinos found.";
        out.hint = "Try another search.";
    } else {
        out.header = "     Tablewise search Results: " + std::to_string(n) + " casinos found.";
        out.hint = "Click on the desired casino below or try another search.";
    }
    return out;
}

TablewiseGamesReply ParseGamesReply(std::string_view reply)
{
    TablewiseGamesReply out;
    const std::vector<std::string> lines = Split(Lines(reply), '\n');
    // Game g stands on line 2g - 1: a game whose line is missing is not there.
    const int held = static_cast<int>(lines.size() / 2);
    const int n = std::min({Count(lines[0]), held, kTablewiseMaxGames});
    for (int g = 1; g <= n; ++g) {
        // A reply cut short ends with its last whole game.
        const std::string& line = lines[static_cast<size_t>(2 * g - 1)];
        if (line.empty())
            break;
        TablewiseGame game;
        const std::vector<std::string> fields = Split(line, '|');
        // Starts at 1, so the text before the first "|" is not read.
        for (size_t i = 1; i < fields.size(); ++i) {
            // A field without "=" becomes a key with an empty value, and an empty value is not
            // added as a code.
            const size_t eq = fields[i].find('=');
            const std::string key = Lower(fields[i].substr(0, eq));
            const std::string value = eq == std::string::npos ? std::string() : fields[i].substr(eq + 1);
            // These keys have to be passed over by name, because the last branch below takes the
            // value of any key it does not know as a rule code.
            if (OneOf(key, {"penetration", "pen_base", "pen_qual", "pen_var"}))
                continue;
            if (key == "pen_min")
                game.penMin = value;
            else if (key == "pen_max")
                game.penMax = value;
            else if (key == "min")
                game.betMin = value;
            else if (key == "max")
                game.betMax = value;
            else if (key == "game_id")
                game.id = CLngClamped(Val(value));
            else if (!value.empty())
                game.codes.push_back(value);
        }
        out.games.push_back(std::move(game));
    }
    return out;
}

std::vector<std::vector<std::string>> TablewiseGamesGrid(const TablewiseGamesReply& reply)
{
    size_t codeCols = 1;
    for (const TablewiseGame& g : reply.games)
        codeCols = std::max(codeCols, g.codes.size());
    // One number column, the code columns and three closing ones. If the longest game has 5 codes
    // the grid has 9 columns; shorter games leave cells empty, so the closing three line up. With
    // no codes at all one code column remains.
    const size_t cols = 1 + codeCols + 3;
    std::vector<std::vector<std::string>> grid;
    for (size_t r = 0; r < reply.games.size(); ++r) {
        const TablewiseGame& g = reply.games[r];
        std::vector<std::string> row(cols);
        row[0] = std::to_string(r + 1);
        for (size_t c = 0; c < g.codes.size(); ++c)
            row[1 + c] = g.codes[c];
        // The limits are compared as text: "75" and "75" show as "75%", while "70" and "80" show
        // as "70%-80%".
        row[cols - 3] = g.penMin == g.penMax ? g.penMin + "%" : g.penMin + "%-" + g.penMax + "%";
        row[cols - 2] = "$" + g.betMin + "-$" + g.betMax;
        row[cols - 1] = " ? ";
        grid.push_back(std::move(row));
    }
    return grid;
}

std::string TablewiseGamesHeader(const std::string& casinoName, size_t games)
{
    if (games == 0)
        return "     Tablewise search Results: No games found.";
    return "     " + casinoName + " : " + std::to_string(games) + " games found.";
}

void ApplyRuleCode(std::string code, UserSettingsRecord& settings, VantorRulesPage* vantor)
{
    code = Lower(code);
    // Has to run before the renaming below, which drops the difference between "d8-11" and "d8"
    // that the page needs.
    if (vantor)
        VantorStep(code, *vantor);
    // Range codes are mapped to the codes the option table knows: "ma1-3" becomes "ma1" and so
    // sets flags 38 and 65.
    if (code == "d8-11")
        code = "d8";
    else if (code == "d9-11")
        code = "d9";
    else if (code == "d1011")
        code = "d10";
    else if (code == "ma1-2")
        code = "ma2";
    else if (code == "ma1-3")
        code = "ma1";
    else if (code == "ma2-3")
        code = "ma3";
    // A digit from 1 to 8 followed by "d" is a deck count: "6d" sets 6. "d8" does not match, as
    // its second character is no "d". Only such a code sets the deck count.
    if (code.size() == 2 && code[1] == 'd' && code[0] >= '1' && code[0] <= '8') {
        settings.setDeckClass(static_cast<int16_t>(code[0] - '0'));
        return;
    }
    // A code found in no row changes no flag.
    for (const OptionLine& line : kOptionLines) {
        if (!OneOf(code, line.codes))
            continue;
        for (int n : line.yes)
            settings.SetFlag(n, -1);
        for (int n : line.no)
            settings.SetFlag(n, 0);
        return;
    }
}

int16_t LoadTablewiseGame(const TablewiseGame& game, UserSettingsRecord& settings, VantorRulesPage* vantor,
                          int16_t unchanged)
{
    // Flag 17 is carried over the reset: saved here, cleared with the others and put back before
    // the codes run.
    const int16_t peek10 = settings.GetFlag(17);
    for (int n = 0; n <= 87; ++n)
        settings.SetFlag(n, 0);
    settings.SetFlag(17, peek10);
    // Flags that are on unless a code says otherwise. They must be set before the codes, which
    // switch them off: "d10" clears 1, 24, 36 and 33.
    for (int n : {1, 3, 18, 20, 22, 24, 33, 36})
        settings.SetFlag(n, -1);
    // The page also starts from defaults before the codes run. These boxes are cleared directly,
    // without the click handler that Tick calls.
    if (vantor) {
        vantor->doubleCards = 2;
        vantor->splitHands = 4;
        for (int box : {13, 17, 23})
            vantor->box[static_cast<size_t>(box)] = false;
    }
    // Order matters: where two codes touch the same flag, the later one wins.
    for (const std::string& code : game.codes)
        ApplyRuleCode(code, settings, vantor);

    long pen = unchanged;
    const std::optional<long> lo = WholeNumber(game.penMin), hi = WholeNumber(game.penMax);
    // The limits are added as doubles, so the sum cannot overflow a long. 70 and 75 give 72.5 and
    // so 72; 75 and 80 give 77.5 and so 78.
    if (lo && hi)
        pen = static_cast<long>(RoundHalfEven((static_cast<double>(*lo) + static_cast<double>(*hi)) / 2));
    // The limits apply to `unchanged` as well. A value below 10 goes to 33, not to 10, so 5 gives
    // 33. The result lies within 10 to 100 and fits the 16-bit return value.
    if (pen < 10)
        pen = 33;
    if (pen > 100)
        pen = 100;
    return static_cast<int16_t>(pen);
}

} // namespace kel
