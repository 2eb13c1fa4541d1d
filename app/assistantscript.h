#pragma once
// The animated assistant's words: what it does on each screen, and the gates that decide whether
// a screen is presented. Headless; the start window's character performs the actions.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/version.h"

namespace kel {

// One action of the character, in the order performed.
struct AssistantAction {
    enum Kind {
        Speak,         // speaks `text` in the bubble
        Play,          // plays the animation `text`: "Greet", "RestPose", "GestureRight", "GestureDown"
        MoveToScreen0, // the placement of the Setup page: near the start window's top
        MoveToBottom,  // the placement of the library pages: on the start window's bottom edge
        OpeningDelay,  // the opening timer of the window gets `value` ms
    };
    Kind kind = Speak;
    std::string text;
    int value = 0;
    bool operator==(const AssistantAction&) const = default;
};

// The actions of screen `screen` (0..160), the closing "RestPose" included. A screen without
// a row only plays "RestPose". `vantorMode` picks the Vantor text of screen 25.
std::vector<AssistantAction> AssistantScript(int screen, bool vantorMode);

// The screens that have a row of their own.
std::vector<int> AssistantScreens();

// The assistant's state of one run.
struct AssistantGateState {
    std::array<int16_t, 161>& tipShown; // -1 once the screen was presented in this run
    int16_t noAgent;                    // -1: no character
    int16_t& agentActive;               // -1: the next call may speak though the character is hidden
};
// Whether screen `screen` is presented now: not screen 100, not presented before, a character,
// and the character visible or called back. When it is, the screen is marked and `agentActive`
// cleared.
bool AssistantPresents(int screen, AssistantGateState st, bool characterVisible);

// The about window's version line: "Orvantis <title> Version <major>.<minor>.<revision>", or in
// Vantor mode "Orvantis ZrQV Version ..." (the version from base/version.h).
std::string AboutVersionLine(const std::string& appTitle, bool vantorMode);

} // namespace kel
