// The spinners that bound one another (players, seats, shoe, burn cards, rounds per shoe, the
// true-count card ranges), the shuffle-point displays, and the session and team-play inputs.
#include <algorithm>
#include <cmath>

#include "base/boxnumber.h"
#include "base/cnum.h"
#include "base/format.h"
#include "base/vbnum.h"
#include "setup/pagelogic.h"

namespace kel::setup {

namespace {
constexpr const char* kSevenSeats =
    "You have players using multiple seats. You cannot use more than seven seats.";
}

void PageLogic::setSpinMin(int index, int min) { m().setSpinMin(index, min); }

void PageLogic::sp_Change(int i)
{
    if (CDGridBusy == -1 || SeatUndoBusy == -1)
        return;
    SetupModel& mm = m();

    if (i == 11) {
        CDGridBusy = -1;
        P().setI16(5449, static_cast<int16_t>(mm.spin(11)));
        mm.setRows("GCD", mm.spin(11) + 1);
        form_.StoreConfig();
        form_.DoIndMaskCD();
        CDGridBusy = 0;
        return;
    }

    const int type = P().i16(3717);
    if (i == 9 && (type == 1 || type == 4)) {
        auto seatsTaken = [&](int players) {
            int hands = 0;
            for (int s = 0; s < std::min(players, 7); ++s)
                hands += S().i16(1070, static_cast<size_t>(s));
            return hands;
        };
        if (seatsTaken(mm.spin(9)) > 7) {
            // Back to the most players whose hands still fit (one step for a spinner click; a
            // typed jump comes back as far as it must).
            int fit = mm.spin(9) - 1;
            while (fit > 1 && seatsTaken(fit) > 7)
                --fit;
            SeatUndoBusy = -1;
            if (hooks_.yield)
                hooks_.yield();
            mm.setSpin(9, fit);
            if (hooks_.yield)
                hooks_.yield();
            SeatUndoBusy = 0;
            if (hooks_.okBox)
                hooks_.okBox(kSevenSeats);
            else
                message(kSevenSeats);
            return;
        }
        form_.doseats();
    }

    // A value the change pushes back is said, unless a configuration is being loaded into the
    // pages (its own values are set one after another there).
    const bool userChange = form_.LoadingCfg == 0;
    if ((i == 82 || i == 9) && mm.spin(9) < mm.spin(82)) {
        mm.setSpin(82, mm.spin(9));
        if (userChange)
            message("Your Seat cannot lie beyond the " + std::to_string(mm.spin(9)) +
                    (mm.spin(9) == 1 ? " player" : " players") + "; it is now seat " + std::to_string(mm.spin(82)) + ".");
    }
    if ((i == 14 || i == 9) && mm.spin(9) < mm.spin(14) + 1)
        mm.setSpin(14, mm.spin(9) - 1);
    const int decks = mm.spin(0);
    if (i == 0) {
        const int shufflePoint = mm.spin(10);
        mm.setSpinMax(10, 52 * decks - 1);
        if (userChange && mm.spin(10) != shufflePoint)
            message("The shuffle point was " + std::to_string(shufflePoint) + " cards, more than " +
                    std::to_string(decks) + (decks == 1 ? " deck allows" : " decks allow") + "; it is now " +
                    std::to_string(mm.spin(10)) + " cards.");
    }
    if (i == 0 && !mm.checked("optx", 103))
        setShoeStandard();
    if (mm.spinMax(5) > 500)
        mm.setSpinMax(5, 500);
    // No more burn cards than are dealt before the shuffle point (none when it lies past the
    // shoe's cards). A change that takes them below the burn cards brings these down, and says so.
    const int burn = mm.spin(12);
    const int dealt = std::max(0, 52 * decks - mm.spin(10));
    mm.setSpinMax(12, dealt);
    if (userChange && mm.spin(12) != burn)
        message("Burn Cards was " + std::to_string(burn) + ", more than the " + std::to_string(dealt) +
                (dealt == 1 ? " card" : " cards") + " dealt before the shuffle point; it is now " +
                std::to_string(mm.spin(12)) + ".");
    if (form_.BetSeat >= 0 && form_.BetSeat <= 6)
        P().setI16(1334, static_cast<size_t>(form_.BetSeat), static_cast<int16_t>(mm.spin(5)));
    mm.setSpinMax(13, static_cast<int>(std::trunc((52.0 * decks - 1) / (2.8 * (mm.spin(9) + 1)))));
    if (decks > 0) {
        mm.setText("Panel3D8", -1, Format(1.0 - mm.spin(10) / (52.0 * decks), "#0.0%"));
        mm.setText("Panel3D9", -1, Format(mm.spin(10) / 52.0, "#0.00"));
    }
    if (i == 8 && mm.spin(4) <= mm.spin(8))
        mm.setSpin(4, mm.spin(8) + 1);
    if (i == 4 && mm.spin(8) >= mm.spin(4))
        mm.setSpin(8, mm.spin(4) - 1);
    if (i == 8 || i == 4)
        ShowCardRanges(mm);
}

void PageLogic::SessOpt1_Click()
{
    m().setEnabled("SessText", 1, !m().checked("SessOpt1", 0));
    m().setEnabled("SessText", 2, !m().checked("SessOpt1", 1));
    OrangeTabs();
}

bool SessionKeyAccepted(int keyAscii)
{
    return keyAscii == 8 || (keyAscii >= '0' && keyAscii <= '9') || IsBoxDecimalKey(keyAscii);
}

bool PageLogic::G10_ValidateEdit(int, int, std::string& text)
{
    if (text.empty())
        return true;
    std::string rest;
    for (char ch : text)
        if (ch != '%')
            rest += ch;
    if (!IsBoxNumeric(rest)) {
        message("Non-numeric character");
        return false;
    }
    text = CFormat("%.0f", std::fabs(Fix(BoxVal(rest))));
    return true;
}

} // namespace kel::setup
