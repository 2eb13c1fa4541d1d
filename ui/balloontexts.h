#pragma once
// Balloon help: the sentence shown for a control while the pointer rests on it and balloon help
// is on. One fixed table, keyed by the group of the window that owns the balloons and the
// control's key ("Text2", or a member of a control array as "sp(10)"); keys compare without
// regard to case and the first matching entry of a group wins. A few texts are built when asked.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kel {

enum class BalloonGroup {
    None,   // a window without texts: no balloons
    Setup,  // the start window
    Vantor, // the Vantor window: the set-up group, then its own texts over it
    Stats,  // the statistics window
    Viewer, // the Vantor viewer
};

// What the texts built on request read.
struct BalloonContext {
    bool wizardOn = false;            // the guided set-up runs
    std::string appTitle = "Kelvane";
    int statsTableType = 0;           // the statistics table shown
    std::function<std::string(int)> statsTableHelp; // help text of a table type
};

// The text of `key` for the owner's group; none when the group has no entry (or, on the Vantor
// window, for "SSPanel2(4)").
std::optional<std::string> BalloonText(BalloonGroup owner, const std::string& key, const BalloonContext& ctx = {});

// The keys of one group's own table, in table order (the Vantor group without the set-up group).
std::vector<std::string> BalloonKeys(BalloonGroup group);

// The windows that own balloon texts, by their object names, with their groups.
struct BalloonWindow {
    const char* name;
    BalloonGroup group;
};
const std::vector<BalloonWindow>& BalloonWindows();

// The group of a window by its object name ("frmsim", "frmVantor", "frmsimout", "frmVantorb");
// None for any other window.
BalloonGroup BalloonGroupOf(const std::string& windowName);

// A control's key from its object name: "sp(10)" stays, "ppb_3" becomes "ppb(3)".
std::string BalloonKeyOf(const std::string& objectName);

} // namespace kel
