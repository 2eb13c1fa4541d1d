#pragma once
// The fields of a configuration's two records, each with the values the program writes and reads
// in it: the main record of <name>.zra (SimParamRecord) and the seat record of <name>.cfa
// (SimSetupRecord). A configuration is checked against them wherever its files are read (Open,
// New from a base, Open Previous, a batch, the start of a run) and where an archived run's
// configuration is loaded. The tables take every value the set-up pages store, and every value an
// earlier build of them stored; what the engines cannot play of those is brought into range when
// the configuration is read for use (BringIntoPlayableRange, configfiles.h).
#include <string>

#include "base/fieldtable.h"
#include "records/simparam.h"
#include "records/simsetup.h"

namespace kel {

// The captions of the Payoffs page's check boxes optx(80) to optx(103), in order; the first 16 (but
// "Bonus must win to pay") have an amount each.
inline constexpr const char* kPayoffBoxCaptions[24] = {
    "AJ Blackjack",       "AJ Spades",           "AJ Black",            "AJ Suited",           "Suited BJ",
    "Spades BJ",          "Five cards unbusted", "Six cards unbusted",  "Five card 21",        "Six card 21",
    "777",                "Suited 777",          "678",                 "Suited 678",          "Bonus must win to pay",
    "Blackjack pays",     "Tied Blackjack Wins", "Tied Blackjack Loses", "Dealer wins tied 17", "Dealer wins tied 18",
    "Dealer wins tied 19", "Dealer wins tied 20", "Dealer wins tied 21", "Use modified shoe"};

const FieldTable& SimParamFields();
const FieldTable& SimSetupFields();
// The field of SimParamFields that holds the byte at `offset` (a set-up box's field, found by the
// offset it is stored at).
const FileField& SimParamFieldAt(size_t offset);

// The first field of the record outside its range, in the user's words ("Decks is 9; it must be a
// number from 0 to 8"), or "" when every field is sound. The rows of the count tables (custom true
// count, big-player entry) are checked up to their row counts only.
std::string SimParamFieldProblem(const SimParamRecord& param);
std::string SimSetupFieldProblem(const SimSetupRecord& setup);

} // namespace kel
