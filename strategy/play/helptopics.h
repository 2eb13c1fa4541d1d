#pragma once
// The help topics of the strategy windows and the page of the shipped help (in the program's help
// folder) that shows each. A window keeps the topic of what it shows; its help button and its
// Help command open that topic's page.
namespace kel::play {

// The playing-strategy configurator: the open/create page, the strategy type, the counts (also
// the side-count cards), the insurance rules, the group indexes and the Quick Primer. Before a
// page was chosen the window's topic is kConfiguratorTopic.
inline constexpr int kConfiguratorTopic = 0;
inline constexpr int kOpenCreateTopic = 40;
inline constexpr int kTypeTopic = 41;
inline constexpr int kCountsTopic = 42;
inline constexpr int kInsuranceTopic = 43;
inline constexpr int kGroupsTopic = 212;
inline constexpr int kPrimerTopic = 89;
// The other playing-strategy windows: Modify Tables, the composition-dependent indexes, counting
// by inference and the attach window.
inline constexpr int kTableSetsTopic = 44;
inline constexpr int kCompDepTopic = 45;
inline constexpr int kInferenceTopic = 46;
inline constexpr int kAttachPlayTopic = 47;
// The betting-strategy window: its Basic, Last Hand, Advanced, library (also the start and the
// empty page) and Wonging pages, and the window in attach mode.
inline constexpr int kBetBasicTopic = 30;
inline constexpr int kBetLastHandTopic = 31;
inline constexpr int kBetAdvancedTopic = 32;
inline constexpr int kBetLibraryTopic = 34;
inline constexpr int kBetWongingTopic = 35;
inline constexpr int kBetAttachTopic = 21;

// The page file of a topic; a topic no window uses gives the configurator's page.
const char* StrategyHelpPage(int topic);

} // namespace kel::play
