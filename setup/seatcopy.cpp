// Copying the strategies of the seat shown to every seat, and clearing a seat's side-count
// strategy, inference tables or betting side count.
#include <algorithm>
#include <cstring>
#include <string>

#include "setup/launchers.h"

namespace kel::setup {

namespace {

// The players the Betting copy counts: the seat tabs, less the seats whose code takes them out.
int CopiedPlayers(const SetupModel& m, const SimParamRecord& P)
{
    // All seven seat codes are checked: with 7 tabs and two seats coded 4, the copy counts 5
    // players.
    int out = 0;
    for (int k = 0; k < 7; ++k)
        if (P.byte(1110 + static_cast<size_t>(k)) == 4)
            ++out;
    return m.tabCount("vtab5") - out;
}

int Number(const std::string& text)
{
    // stoi reads the leading digits, so "3 x" gives 3; empty text, text without a number or an
    // overflowing one throws and counts as 0.
    try {
        return std::stoi(text);
    } catch (...) {
        return 0;
    }
}

} // namespace

void Launchers::cmdCopy_Click()
{
    const int type = simType();
    if (type != 1 && type != 4)
        return message(kCopyMultiSeatOnly);
    SetupModel& mm = m();
    const int page = form_.page();
    auto confirmed = [this](const char* question) {
        // Without a way to ask, nothing is copied.
        return ports_.confirm && ports_.confirm("Confirm Copy", question);
    };

    if (page == kPlayingPage) {
        if (!confirmed("Are you sure you want to copy this Playing Strategy to all seats?"))
            return;
        // The seat copied from, held within 0 to 6 because the seat fields have room for seven.
        const int e = std::clamp(mm.currentTab("vtab3"), 0, 6);
        const int tde = mm.selected("opttde");
        for (int i = 0; i < 7; ++i) {
            const size_t si = static_cast<size_t>(i);
            // Values with a control come from the page and go to all seven seats, the source
            // included, so what is shown there is what spreads.
            S().setText(210 + 30 * si, 30, mm.text("pnlbased"));
            S().setText(0 + 30 * si, 30, mm.text("pnlSC"));
            S().setText(1700 + 30 * si, 30, mm.text("pnlSCB"));
            S().setI16(1088, i, static_cast<int16_t>(mm.checkValue("optvary")));
            S().setI16(2134, i, static_cast<int16_t>(mm.checkValue("OptTenSC")));
            S().setI16(2148, i, static_cast<int16_t>(mm.checkValue("optPeekRL", 1)));
            S().setI16(2162, i, static_cast<int16_t>(mm.checkValue("optPeekRL", 0)));
            if (tde >= 0)
                S().setI16(1400, i, static_cast<int16_t>(tde));
            S().setI16(490, i, static_cast<int16_t>(mm.spin(14)));
            P().setI16(1385, i, static_cast<int16_t>(mm.spin(7)));
            if (i == e)
                continue;
            // The remaining fields are copied from the source seat's record, field by field, which
            // is why the source itself is skipped above.
            for (size_t off : {560, 462, 448, 420, 546, 504, 1444, 1465})
                S().setI16(off, i, S().i16(off, e));
            S().setCh(1365 + si, S().ch(1365 + static_cast<size_t>(e)));
            if (S().i16(1479, i) != 0) {
                // The table has 18 rows of seven seats, two characters each: row 2, seat 3 lies at
                // 1106 + 2 * 17 = 1140.
                for (size_t j = 0; j < 18; ++j)
                    S().setText(1106 + 2 * (7 * j + si), 2, S().text(1106 + 2 * (7 * j + static_cast<size_t>(e)), 2));
                S().setCh(1358 + si, S().ch(1358 + static_cast<size_t>(e)));
            }
            S().setI16(1479, i, S().i16(1479, e));
        }
    } else if (page == kTcCalcPage) {
        if (!confirmed("Are you sure you want to copy this TC Calculation Strategy to all seats?"))
            return;
        const int e = std::clamp(mm.currentTab("VTab9"), 0, 6);
        // The division choice is copied unless the seat the Playing page holds has it locked; with
        // no seat held there, the seat copied from decides.
        const int guard = form_.PlaySeat >= 0 && form_.PlaySeat <= 6 ? form_.PlaySeat : e;
        // -1 is the locking value, the same one loadPlayingSeat reads to disable the division
        // options.
        const bool division = S().i16(1479, guard) != -1;
        const int seen = mm.selected("optseen"), tde = mm.selected("opttde"), tcd = mm.selected("opttcd");
        for (int i = 0; i < 7; ++i) {
            // The four choices lie 14 bytes apart, one 16-bit field for each of seven seats, so
            // choice 3 starts at 1499 + 42 = 1541.
            for (int k = 0; k < 4; ++k)
                S().setI16(1499 + 14 * static_cast<size_t>(k), i, static_cast<int16_t>(mm.checkValue("optCalc", k)));
            if (seen >= 0)
                S().setI16(1555, i, static_cast<int16_t>(seen));
            if (tde >= 0)
                S().setI16(1400, i, static_cast<int16_t>(tde));
            if (division && tcd >= 0)
                S().setI16(546, i, static_cast<int16_t>(tcd));
            S().setI16(1569, i, static_cast<int16_t>(mm.spin(8)));
            S().setI16(1583, i, static_cast<int16_t>(mm.spin(4)));
            for (int k = 0; k < 3; ++k)
                S().setI16(1597 + 14 * static_cast<size_t>(k), i, static_cast<int16_t>(mm.listIndex("cmbTCR", k)));
            P().setI16(7685, i, static_cast<int16_t>(mm.checkValue("optCustTCOn")));
            P().setI16(7745, i, static_cast<int16_t>(mm.checkValue("optRoundCount")));
            if (i == e)
                continue;
            // Two tables of 24 rows by seven seats with 4-byte entries lie end to end, the second
            // starting at 6299 + 672 = 6971. Their entries are moved as raw bytes, so no
            // conversion can alter them.
            for (size_t j = 0; j < 24; ++j)
                for (size_t base : {6299, 6971})
                    std::memcpy(P().raw().data() + base + 4 * (7 * j + static_cast<size_t>(i)),
                                P().raw().data() + base + 4 * (7 * j + static_cast<size_t>(e)), 4);
            P().setI16(7643, i, P().i16(7643, e));
            P().setI16(7657, i, P().i16(7657, e));
        }
    } else {
        const int players = CopiedPlayers(mm, P());
        const int hands = Number(mm.text("pnlh"));
        // All seats get the same hands, so 4 players with 2 hands need 8 places and are refused,
        // while 3 with 2 need 6 and pass.
        if (players * hands > 7)
            return message(kCopyTooManySeats);
        if (!confirmed("Are you sure you want to copy this Betting Strategy to all seats?"))
            return;
        const int e = std::clamp(mm.currentTab("vtab5"), 0, 6);
        // A strategy whose file cannot be read is not handed to every seat.
        if (!readBet(S().i16(994, e), bet_, true))
            return;
        // All seven seats are written, tabbed or not, so a seat whose tab appears later already
        // holds the strategy.
        for (int i = 0; i < 7; ++i) {
            const size_t si = static_cast<size_t>(i);
            S().setI16(1070, i, static_cast<int16_t>(hands));
            S().setCh(1372 + si, mm.checked("optTrueEdge") ? 'Y' : 'N');
            S().setText(784 + 30 * si, 30, mm.text("pnlbbbased"));
            P().setI16(1334, i, static_cast<int16_t>(mm.spin(5)));
            P().setI16(1371, i, static_cast<int16_t>(mm.spin(6)));
            S().setI16(476, i, static_cast<int16_t>(mm.spin(15)));
            if (i == e)
                continue;
            S().setI16(994, i, S().i16(994, e));
            for (int c = 1; c <= 10; ++c)
                S().setI16(2190 + 2 * static_cast<size_t>(i + 7 * c), S().i16(2190 + 2 * static_cast<size_t>(e + 7 * c)));
            S().setI16(2358, i, S().i16(2358, e));
        }
        // Spinner 9 must hold the new count before doseats, which builds the tabs from it.
        mm.setSpin(9, players);
        form_.doseats();
        form_.vtab5_Change();
    }
    // Reached only after a copy; the refusals above return before anything is written.
    form_.WriteSeatFile();
}

void Launchers::cmdClear_Click(int index)
{
    SetupModel& mm = m();
    if (index == 0 || index == 1) {
        // Indexes 0 and 1 clear the Playing page's seat, 2 the Betting page's; each empties the
        // panel together with the stored number, so the two do not disagree.
        const size_t s = static_cast<size_t>(playSeat());
        if (index == 0) {
            mm.setText("pnlSC", "");
            S().setI16(1672, s, 0);
            S().setText(0 + 30 * s, 30, "");
        } else {
            mm.setText("pnlInf", "");
            S().setI16(2120, s, 0);
            S().setText(1910 + 30 * s, 30, "");
        }
    } else if (index == 2) {
        const int s = betSeat();
        mm.setText("pnlSCB", "");
        for (int c = 1; c <= 10; ++c)
            S().setI16(2190 + 2 * static_cast<size_t>(s + 7 * c), 0);
        S().setI16(2358, s, 0);
    } else {
        // An unknown index leaves without saving.
        return;
    }
    form_.SaveConfig();
}

} // namespace kel::setup
