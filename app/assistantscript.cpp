#include "app/assistantscript.h"

#include <map>


namespace kel {

namespace {

using A = AssistantAction;

A Say(const char* text) { return {A::Speak, text, 0}; }
A Play(const char* animation) { return {A::Play, animation, 0}; }

const char* const kLibraryText43 =
    "You can assemble up to six strategies into one with this page. Use the Start Card spinners to indicate when a "
    "strategy is to take effect and the Attach buttons to select each strategy.";

const std::map<int, std::vector<A>>& Table()
{
    static const std::map<int, std::vector<A>> kTable = {
        {0,
         {{A::MoveToScreen0, "", 0}, Say("Here we have the first of seven screens in the Sim Configurator. "),
          Play("GestureRight"),
          Say("Use the Tool Bar to switch between the seven screens: Setup, Rules, Payoffs, Playing, Betting, TC "
              "Calculation and Nuances (Indexes when you generate indexes)."),
          Play("GestureDown"),
          Say("Use this screen to set the basic parameters. The most important is the first. If you want stats and "
              "different strategies for every player, set the Simulator to Multi-Track. Most of the time you will "
              "only care about one player and will use the Standard Simulator.")}},
        {1, {Say("Here you can set the casino rules. When complete, move on to the Payoffs page.")}},
        {2,
         {Say("Bonus rules and payoffs are set on this page. Most important is the Blackjack payoff. This is nearly "
              "always checked and set for a 3 to 2 payoff."),
          Play("GestureDown"), Say("You can also modify the contents of the deck if you wish.")}},
        {3,
         {Say("Now the Playing Strategies should be set. At least one is required. Many side-strategies can also be "
              "added. Click on Attach a Strategy to set the primary strategy. If you are tracking multiple players, "
              "use the tabs to set each player.")}},
        {4, {Say("Betting strategies come next. Again, click on Attach a Strategy to select the primary strategy.")}},
        {5,
         {Say("When you run a sim, the output is saved. You can retrieve the sim here. The list of sims is displayed "
              "below. You can select multiple sims by using Control click or a range of sims using Shift click.")}},
        {7,
         {{A::MoveToBottom, "", 0}, Play("GestureRight"),
          Say("You are now in the New Sim screen. Enter a new name and hit Init to create a new configuration. If you "
              "wish, you may click on an existing configuration first to copy its contents to the new "
              "configuration.")}},
        {9,
         {Say("There are many methods of calculating the true count. Set the options on this page to match your "
              "style. If you wish, you can set the accuracy of your remaining deck estimates differently for "
              "different deck depths.")}},
        {10, {Say("Here you specify the options for generating indexes.")}},
        {11,
         {Say("More advanced options are on this page. You will need to click on the Help button for additional "
              "information.")}},
        {22,
         {Say("You are now in the New playing strategy screen. Select an existing strategy, enter a new name and hit "
              "Init to create a new strategy. Playing strategies are always based on existing strategies.")}},
        {23,
         {Say("Most counts start at zero. Use the top grid to enter starting counts for unbalanced strategies. The "
              "bottom grid is used for the point count values.")}},
        {24,
         {Say("Normally, your insurance count value will be set according to the number of decks. Enter the values "
              "in the grid below. For complex insurance cover, you can use the bottom grid to vary the insurance "
              "count according to your hand.")}},
        {30,
         {Say("Most betting strategies require only this screen. Click Advanced for highly complex strategies. The "
              "Sit Out button is used for Wonging."),
          Say("To start, set the range of counts at the top of the screen. Then, fill in the units bet in the table "
              "on the left and the cover options on the right. Far more complex cover is available on the Advanced "
              "page.")}},
        {32, {Say("This page is too complicated for me. Click on Help for more info.")}},
        {33,
         {Say("You are now in the New betting strategy screen. Select an existing strategy, enter a new name and hit "
              "Init to create a new strategy. Betting strategies are always based on existing strategies.")}},
        {35, {Say("You can set the controls on this page to limit play to specified hands or counts.")}},
        {40,
         {{A::OpeningDelay, "", 23000}, Play("Greet"),
          Say("Welcome. I am the Sim Assistant. If you require assistance, just click the 'Assist' icon on the Tool "
              "Bar. If you wish to dismiss me, simply right-click on me and select Hide."),
          Play("RestPose"),
          Say("I will appear only the first time you visit each screen. You can further control me by selecting File "
              "- Preferences from the menu."),
          Play("GestureRight"),
          Say("You are now in the Sim Configurator. Click on New to create a new configuration or Open to open an "
              "old one. You can also select File then Previous to open the last opened sim config.")}},
        {41,
         {Say("The Betting Strategy Configurator is used to maintain betting strategies. Click on New to create a "
              "strategy or Open to modify an existing strategy.")}},
        {43, {Say(kLibraryText43)}},
        {44, {Say(kLibraryText43)}},
        {45,
         {Say("There are 42 tables that can be selected using the data bar. The Tools bar provides many tools for "
              "manipulating and displaying the data.")}},
        {48,
         {Say("Click on the strategy that you wish to attach and Exit. You can easily limit a strategy to specified "
              "index sets or ranges without modifying the strategy.")}},
        {49, {Say("Click on the strategy that you wish to attach and hit Attach.")}},
        {50,
         {{A::MoveToBottom, "", 0}, Play("GestureRight"),
          Say("You are now in the Open Sim screen. Click on a configuration and then Open to modify it.")}},
        {52, {Say("You are now in the Open playing strategy screen. Click on a strategy and then Open to modify it.")}},
        {53,
         {Say("The Playing Strategy Configurator is used to maintain playing strategies. Click on New to create a "
              "strategy or Open to modify an existing strategy.")}},
        {54, {Say("Each red button represents an index table. Click on each to modify the associated table.")}},
        {56,
         {Say("Click on a color in the lower left corner to select the value that you would like to place in each "
              "cell. Then, click on the cells to paint them. To set an index value, click on the light blue, then on "
              "a cell and enter a number.")}},
        {57, {Say("You are now in the Open betting strategy screen. Click on a strategy and then Open to modify it.")}},
        {101,
         {Say("Sims can be retrieved here. You will see a list of sims that have been included with the "
              "application, sims that you have downloaded from the Web and sims that you have run. Click on a file "
              "name and click View to display the contents. Click on Web to download more files.")}},
        {102,
         {Say("To run your own sim, enter a name and the rounds of Blackjack in millions. Click on the desired sims "
              "and hit Go.")}},
        {103,
         {Say("Enter the rules for your own sim. When you are finished, hit Sim Page. You can create your own "
              "playing strategies by clicking on Define Edit Strategies.")}},
        {110,
         {{A::OpeningDelay, "", 18000}, Play("Greet"),
          Say("Welcome. I am the Sim Assistant. If you require assistance, just click the 'Sim Assistant' button. If "
              "you wish to dismiss me, simply right-click on me and select Hide."),
          Play("RestPose"), Say("I will appear only the first time you visit each screen."), Play("GestureRight"),
          Say("You are now on the main page. Click on Open an Archived sim to view a standard set of tables or "
              "Create a Sim to create your own custom tables.")}},
        {120,
         {Play("GestureRight"),
          Say("The Viewer allows interactive display of a file. As you change the parameters at the top and bets at "
              "the right side of the page, the desired tables are dynamically displayed. In this manner, over one "
              "million tables can be displayed per file.")}},
        {121,
         {Say("The Summary pages show one measure over rules, penetrations and spreads. Change the settings at the "
              "top of the page to display different summaries.")}},
        {122, {Say("Many calculations can be performed by the risk calculator. Click on the question mark for details.")}},
        {127,
         {Say("Here the optimal bets will be displayed for every available penetration for the currently displayed "
              "number of decks and rules. You may alter the decks, rules or back-counting to display a new "
              "summary.")}},
        {132, {Say("")}},
    };
    return kTable;
}

} // namespace

std::vector<AssistantAction> AssistantScript(int screen, bool vantorMode)
{
    std::vector<AssistantAction> out;
    if (screen == 25) {
        out.push_back(vantorMode
                          ? Say("Most simulations only require one set of tables. However, a Vantor It sim can run many "
                                "different rules and decks at once. If you wish to have different index tables for "
                                "different rules, you may want to add additional tables. In this case, select Advanced "
                                "and click on the options that require extra tables.")
                          : Say("A simulation only requires one set of tables. However, if you wish to run different "
                                "sims with different rules without setting up separate strategies, you may want to add "
                                "tables for the different rules. In this case, select Advanced and click on the "
                                "options that require extra tables."));
    } else if (auto it = Table().find(screen); it != Table().end()) {
        out = it->second;
    }
    out.push_back(Play("RestPose"));
    return out;
}

std::vector<int> AssistantScreens()
{
    std::vector<int> screens;
    for (const auto& [screen, actions] : Table())
        screens.push_back(screen);
    screens.push_back(25);
    return screens;
}

bool AssistantPresents(int screen, AssistantGateState st, bool characterVisible)
{
    if (screen == 100 || screen < 0 || screen >= static_cast<int>(st.tipShown.size()))
        return false;
    if (st.tipShown[static_cast<size_t>(screen)] != 0 || st.noAgent != 0)
        return false;
    if (st.agentActive == 0 && !characterVisible)
        return false;
    st.agentActive = 0;
    st.tipShown[static_cast<size_t>(screen)] = -1;
    return true;
}

std::string AboutVersionLine(const std::string& appTitle, bool vantorMode)
{
    return std::string("Orvantis ") + (vantorMode ? "ZrQV" : appTitle) + " Version " + ProgramVersion();
}

} // namespace kel
