#pragma once
// The multi-strategy windows without widgets: frmMultB combines up to six betting strategies into
// one multi-betting strategy (sambet<n>.zr), frmMultP up to six playing strategies into one
// multi-depth playing strategy (RUZ<n>.dat, numbered from 20001). Row 0 holds the starting
// strategy; each of rows 1 to 5 takes over at its switch point: a start card (position in the
// shoe), a bankroll, or, for playing strategies only, the number of cards in the hand (rows 0..5
// for 2, 3, 4, 5, 6 and more than 6 cards).
//
// The form keeps the rows and options as the window shows them; the window hands every user action
// to the handler of the same name here. The records in the program state (`BetStrategy`,
// `Strategy`) are the working storage, as the engine reads exactly what Save writes.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace kel {
struct ProgramState;
}

namespace kel::bet {

enum class MultiKind { Betting, Playing };

inline constexpr int kMultiRows = 6;
inline constexpr int16_t kEndStartCard = 9999;
inline constexpr int32_t kEndBankroll = 999999999;
inline constexpr int16_t kFirstMultiPlayNo = 20001;

// The Decision Factor (`optSpeed`).
enum MultiSwitch : int { kByStartCard = 0, kByBankroll = 1, kByCards = 2 };

struct MultiRow {
    std::string name;       // SSName(k)
    int16_t stratNo = 0;    // RowStratNo(k): 0 at load, -1 after Remove
    int16_t hands = 0;      // SSHands(k), betting only
    bool enabled = false;   // sp99(k) and Bnk(k) enabled: rows 1..5 are in use while this is set
    int startCard = 53;     // sp99(k), 2..500
    std::string bankroll;   // Bnk(k), a whole number
};

// The design values of the switch column.
std::array<MultiRow, kMultiRows> DefaultMultiRows();

// The three component arrays of a saved multi-strategy, slots 0..7.
struct MultiSlots {
    std::array<int16_t, 8> number{};
    std::array<int16_t, 8> startCard{};
    std::array<int32_t, 8> bankroll{};
    int components = 0;
};

// Checks the rows and builds the slots Save writes. In Cards mode the rows are filled first (the
// filling stays even when a check then fails). Returns the refusal's text, empty when the rows
// can be saved.
std::string BuildMultiSlots(std::array<MultiRow, kMultiRows>& rows, int mode, const std::string& name,
                            MultiKind kind, MultiSlots& out);

// The window's hooks into the rest of the program.
struct MultiHooks {
    std::function<void(const std::string&)> message;
    // Betting: shows the betting-strategy window modally in the mode the program state's hand-over
    // values set (attach pick, edit of DefBetStratNo, display only).
    std::function<void()> betWindow;
    // Playing: shows the attach window for row `row` on the seat, with the seat's settings handed
    // over (and, for row 0, the pick's settings stored into the seat); returns the number the
    // window leaves (0 is the composite basic strategy), -1 when the window cannot be shown.
    std::function<int16_t(int row)> pickPlay;
    // The set-up window's caption of the seat's strategy (pnlbbbased / pnlbased).
    std::function<std::string()> seatCaption;
    std::function<void(const std::string&)> setSeatCaption;
    // Closes the window.
    std::function<void()> close;
};

class MultiForm {
public:
    MultiForm(ProgramState& st, MultiKind kind, int seat, MultiHooks hooks);

    // Reads the hand-over (BetAttachFlag, DefBetStratNo) and fills the rows, or takes a new number.
    void Form_Load();
    void cmdAtt_Click(int k);
    void cmdRem_Click(int k);
    void SSMod_Click(int k); // betting only
    void optSpeed_Click(int mode);
    void cmdSave_Click();
    void cmdExit_Click();

    // Label1(1): the heading of the switch column.
    std::string SwitchHeading() const;
    // SSHands(6): the seats the combined strategy needs.
    int MaxSeats() const;
    bool BankrollsVisible() const { return mode == kByBankroll; }
    bool CardCountsVisible() const { return mode == kByCards; }

    MultiKind kind;
    std::array<MultiRow, kMultiRows> rows = DefaultMultiRows();
    std::string name; // pnlbbname
    int mode = kByStartCard;
    int16_t MultiStratNo = 0;
    bool closed = false;
    bool saved = false;

private:
    void message(const std::string& text);
    void attachBet(int k);
    void attachPlay(int k);
    // Reads component n's name (and seats) for row k; false with a message when it cannot be read.
    bool readComponent(int k, int16_t n);
    bool takeNewNumber();

    ProgramState& st_;
    int seat_;
    MultiHooks hooks_;
};

} // namespace kel::bet
