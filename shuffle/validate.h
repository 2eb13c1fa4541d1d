#pragma once
// The one check of a shuffle procedure, for a file of the library and an imported *.shf file
// alike: every field of the record against the table of its fields (ShuffleFields), and the piles
// of every executed step against the table of piles (composite steps with the piles they build
// on), so that the interpreter never meets a step it can't carry out. Whatever the editors build
// passes.
#include "base/fieldtable.h"
#include "base/status.h"
#include "records/shufflerecord.h"

namespace kel {

// Ok, or the first fault found, in words for the user.
Status ValidateShuffle(const ShuffleRecord& shuffle);

// The fields of a shuffle record (base/fieldtable.h), every byte of it. What a step's fields mean,
// so which of them are read and the values they may hold, follows from its kind (and its unit,
// and for its piles from the piles it names beside them): the table is made for the record it
// describes. A field of a step is one row of its own, named by the step; a field its kind does not
// read is reserved; the empty steps of a run share their rows. A row's range is the values the
// field may hold with every other field as it is, so each value of it is taken on its own.
FieldTable ShuffleFields(const ShuffleRecord& shuffle);

// The last pile of the table. Piles are numbered as a procedure lays them out, never twice.
inline constexpr int kLastShufflePile = 149;

// The amounts of the steps. The step list editor offers the "Editor" ranges; a step's range is
// wider where another editor writes more (the video editor copies the spreads of the shuffle
// defaults, 0 to 26, into its steps, and measures a grab of part of a stack as its rounded share,
// 0 % for a card of a large stack, 99 % for all but a few; the plug dialog takes up to 32000 cards,
// and a plug that grabs none of its pile is a grab of 0 cards), and the step list editor then shows
// the stored value beyond its own bound. A share of a pile lies between 0 and 100 %. A riffle's
// "Cards Dropped" percentages are kept as typed, whatever whole numbers they are: they need not
// add to 100, and under Sloppy precision values above 100 still change the drops.
namespace shufflelimits {
inline constexpr int kMaxDecks = 8;                  // START "Number of Decks", from 1
inline constexpr int kMaxPenetration = 100;          // START: the interpreter deals at most the shoe
inline constexpr int kEditorMaxPenetration = 90;     // START "Avg. Penetration %" in the editor, from 1
inline constexpr int kMaxStartSpread = 40;           // START "Plus or Minus"
inline constexpr int kMaxCards = 32000;              // GRAB and PLUG by number of cards, from 0 (the plug
                                                     // dialog's cap; beyond the pile, all but 4 cards go)
inline constexpr int kEditorMaxCards = 500;          // "Number of cards" in the editor, from 1
inline constexpr int kMaxCardsAfterUnitChange = 200; // the same, right after the unit is chosen
inline constexpr int kMaxPercent = 100;              // GRAB and PLUG "Percentage of pile", from 0
inline constexpr int kMaxGrabPercent = 98;           // GRAB "Percentage of pile" in the editor, from 1
inline constexpr int kMaxPlugPercent = 99;           // PLUG "Percentage of pile" in the editor, from 1
inline constexpr int kMaxDefaultSpread = 26;         // spreads the shuffle defaults hand to new steps
inline constexpr int kEditorMaxGrabSpread = 20;      // GRAB "Plus or Minus" in the editor
inline constexpr int kMaxPlugSpread = 104;           // PLUG "Plus or Minus"
inline constexpr int kMaxStripCards = 26;            // STRIP cards per top and bottom strip, from 1
inline constexpr int kMaxStripSpread = 6;            // STRIP "Plus or Minus"
inline constexpr int kMaxPairs = 16;                 // RIFFLE & RESTACK and STEPLADDER "Pairs of Grabs"
inline constexpr int kEditorMinPairs = 2;            // the same in the step list editor
inline constexpr int kEditorMaxPairsSpread = 13;     // "Plus or Minus Grabs" in the editor
inline constexpr int kEditorMaxSplitSpread = 20;     // "Plus or Minus Split" in the editor
inline constexpr int kMinDropPercent = -32768;      // a riffle's "Cards Dropped" percent of each size: any
inline constexpr int kMaxDropPercent = 32767;       // whole number its field holds
} // namespace shufflelimits

// The highest pile a RIFFLE & RESTACK (or, with `stepladder`, a STEPLADDER) step of `pairs` pairs
// of grabs builds on when its first new pile is `base`; the pile below `base` takes its pile's top
// half.
int CompositeTopPile(bool stepladder, int base, int pairs);

} // namespace kel
