#include "strategy/play/helptopics.h"

namespace kel::play {

const char* StrategyHelpPage(int topic)
{
    switch (topic) {
    case kOpenCreateTopic: return "playingopen.html";
    case kTypeTopic: return "playingtype.html";
    case kCountsTopic: return "playingcounts.html";
    case kInsuranceTopic: return "playinginsurance.html";
    case kGroupsTopic: return "playinggroups.html";
    case kPrimerTopic: return "playingprimer.html";
    case kTableSetsTopic: return "playingtablesets.html";
    case kCompDepTopic: return "playingcompdep.html";
    case kInferenceTopic: return "playinginference.html";
    case kAttachPlayTopic: return "playingattach.html";
    case kBetBasicTopic: return "bettingbasic.html";
    case kBetLastHandTopic: return "bettinglasthand.html";
    case kBetAdvancedTopic: return "bettingadvanced.html";
    case 33: // never given by the window (its library and start pages take 34); the same page
    case kBetLibraryTopic: return "bettinglibrary.html";
    case kBetWongingTopic: return "bettingwonging.html";
    case kBetAttachTopic: return "bettingattach.html";
    default: return "playingdefine.html";
    }
}

} // namespace kel::play
