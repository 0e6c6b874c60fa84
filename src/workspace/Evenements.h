#pragma once

#include "grid/Grille.h"
#include "model/competition/Pages.h"

#include <QString>
#include <QVariant>

namespace qp::competition
{
class NodeCounter;
}

namespace qp::workspace
{

// The events of the workspace, each under the number its dispatcher knows it
// by: the tree and page dispatcher (GestionMyEvent_Tvw) takes 10 to 29, the
// data-entry dispatcher (GestionMyEvent_SaisieDonnee) 1, 2, 24, 30, 31, 35.
enum class Evenement : int {
    SaiseDonneeAffecteValeurListe = 1,              // a value chosen in the typing-help list
    SaisieDonneeAffecteValeur = 2,                  // a value typed or read into a grid cell
    SelectNode = 10,                                // a node is to be selected and its page shown
    ProprCompetChanged = 11,                        // a field of the competition page changed
    ProprEpreuveChanged = 12,                       // a field of the event page changed
    ProprInfoAthleteChanged = 13,                   // a field of the athlete panel changed
    EngagementCountChanged = 14,                    // the number of entries of an event changed
    EquipeCountChanged = 19,                        // the number of teams changed
    ProprInfoAthleteEngagementChanged = 20,         // a field of the entry form changed
    ModeSaisieChanged = 21,                         // the entries page switched between list and form
    ProprCourseChanged = 22,                        // a field of the race page changed (action bits)
    ResultatIndCountChanged = 23,                   // the number of individual results changed
    AddResultatInd = 24,                            // a new individual result row is requested
    GetParamCritereCourse = 25,                     // the race takes its default team criteria
    ProprCritereFiltreClassementEquipeChanged = 26, // a team-result filter criterion changed
    CalulParamCritereFiltreClassementEq1 = 27,      // a team size or minimum of the race page changed
    AthleteCountChanged = 28,                       // the number of athletes changed
    ResultatEqCountChanged = 29,                    // the number of team results changed
    AddAthleteRelais = 30,                          // a new relay runner row is requested
    AddResDetail = 31,                              // a new lap row is requested (`fin`: the last one)
    AddEngagement = 35,                             // a new entry row is requested
};

// True for the events of the data-entry dispatcher.
constexpr bool isSaisie(Evenement e)
{
    switch (e) {
    case Evenement::SaiseDonneeAffecteValeurListe:
    case Evenement::SaisieDonneeAffecteValeur:
    case Evenement::AddResultatInd:
    case Evenement::AddAthleteRelais:
    case Evenement::AddResDetail:
    case Evenement::AddEngagement:
        return true;
    default:
        return false;
    }
}

// The arguments an event carries; each event reads its own.
struct EvenementArgs {
    QString node = {};                           // SelectNode: the node's key
    competition::NodeCounter *counter = nullptr; // counter events: the counted object
    qint32 count = 0;                            // counter events: the count (-1: let it count itself)
    qint32 action = 0;                           // ProprCourseChanged: 1 team criteria, 2 cross type
    competition::Page pageEngagement = competition::Page::EntryList; // ModeSaisieChanged: list or form
    qint32 noEngagement = 0;                                         // ModeSaisieChanged: the entry to show
    grid::Grille grille = grid::Grille::EngagementListe;             // data-entry events: the grid
    bool fin = false;                                                // AddResDetail: the new lap is the last one
    QVariant valeur = {}; // SaiseDonneeAffecteValeurListe: the picked item's data
    // SaisieDonneeAffecteValeur: the field whose edit ended (Tab or a click
    // may have moved the current cell on since); the current cell's when empty.
    QString champ = {};
};

} // namespace qp::workspace
