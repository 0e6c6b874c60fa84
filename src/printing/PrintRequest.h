#pragma once

#include "core/HelpersSql.h"
#include "core/Runtime.h"
#include "printing/PrintCodes.h"
#include "reference/ListFillers.h"
#include "rules/CriteresQualif.h"
#include "rules/Dossards.h"
#include "rules/ReglesEquipe.h"

#include <QPageLayout>
#include <QString>
#include <optional>

namespace qp::printing
{

// What the print dialog hands to a results print (frames 0, 1 and 4).
struct OptionsResultats {
    bool triImpressionCateg = false;     // "avec rupture par catégorie"
    bool triImpressionEquipe = false;    // "avec rupture par équipe"
    bool affichClEqImp = false;          // team ranking under the results
    qint32 impPlaceMax = 0;              // last place printed; 0 every place
    qint32 impNbAthlete = -1;            // press print: athletes (0: none given); -1 other prints
    qint32 impNbEquipe = -1;             // press print: teams
    bool impFiltreEnreg = false;         // once per stored filter of the race
    std::optional<qint32> impNoFiltreEq; // stored team filter printed under the results
    QString impNomFiltreSelected;        // name of the stored filter chosen in the dialog
    bool filtreImp = false;              // the rows are a filtered subset: number them anew
    bool tempsReel = false;              // "imprimer les temps réels" shown and ticked
};

// What the print dialog hands to an entries print (frames 3 and 8).
struct OptionsEngagements {
    quint8 impSpecif = 0;   // 0 list, 1 posting, 2 disputes, 3 labels, 4 missing from the results
    quint8 impTypeEtiq = 0; // label content (0 address, 1 bib, 2 name, 3 bar code)
    qint32 impKeyEtiq = 0;  // noetiquette of the label format
    bool triImpressionCateg = false;
    bool triImpressionEquipe = false;
    bool triImpressionSautPageEquipe = false;
    bool isFiltreImpressionEquipe = false;
    QString impFiltreSexe;      // "M", "F" or ""
    QString impFiltreCategorie; // ticked categories joined by ","
};

// The rows a print reads: those of one race, of one event or of the whole
// competition.
enum class Portee { Course, Epreuve, Competition };

// The order of the grid that a list print follows: a column of the grid's
// table, ascending or not.
struct TriGrille {
    QString champ;
    bool decroissant = false;
};

// One print request, a value from the command to the printed page. The
// command says what is printed (the code, the frame of the options dialog,
// the kind of object) and over what (the competition, event, race or result,
// the scope of the rows); the options dialog completes a copy at its launch
// with the filter, the sort, the orientation and the options chosen, and
// hands it to the printed object, which prepares the print from the working
// database and this value alone.
struct PrintRequest {
    TypeImpression code = TypeImpression::Aucun;     // TypeImp
    CadreImpression cadre = CadreImpression::Aucune; // IndexOptionImpression
    ClasseImprimable classe = ClasseImprimable::cCompetition;
    reference::TypeGestion typeGestion = reference::TypeGestion::Individuel;

    Portee portee = Portee::Course;
    qint32 noCompetition = 0;         // the competition printed: its heading lines
    qint32 noEpreuve = 0;             // the event printed, or the race's event
    qint32 noCourse = 0;              // the race printed (0: none)
    std::optional<qint64> noResultat; // the result whose laps are printed (code 11)
    // The result range of the race that this workstation keeps its input to
    // (multi-station use): only its rows of that race are printed.
    std::optional<qint16> plageResultat;
    // The bib range of the event that this workstation keeps its entries to
    // (multi-station use): the entries print of the event starts its bib
    // range from the bibs inside it.
    std::optional<rules::PlageDossards> plageDossards;
    TriGrille triGrille; // entries and team lists: the grid's order
    // Ekiden team results and qualified teams: the filters of the event's
    // team results page, so that the print shows the teams the page shows.
    rules::CriteresFiltreEquipe criteresEquipes{};
    // Qualified lists: the order of the criteria grid of the race that prints.
    rules::TriQualif triCriteres{};
    // Podium print: 0 individual, 2 team podiums; -1 both (the Ekiden
    // podiums in an Ekiden competition).
    qint8 typePodium = -1;

    // Chosen in the options dialog, set at its launch.
    SqlStatement filtre;                                          // Filtre: a condition without WHERE
    TriImpression tri = TriImpression::Aucun;                     // Tri
    QPageLayout::Orientation orientation = QPageLayout::Portrait; // Orientation (statistics)
    OptionsResultats resultats;
    OptionsEngagements engagements;
    qint16 indiceCourseResInterImp = -1; // Ekiden leg after which the ranking is printed; -1 none
    QString impChallenge;                // statistics: the participant type chosen

    // Placing table: the points of each place ("1P" -> 10...), as the dialog saved them.
    OrderedMap<qint32> pointsPlacingTable;

    // A request of `code`, in the frame of the options dialog that the code
    // opens under the competitions' management type.
    static PrintRequest of(TypeImpression code, reference::TypeGestion gestion = reference::TypeGestion::Individuel);

    // ImpOnCompet: the rows of the whole competition (the entries frame
    // then offers no break).
    bool competitionEntiere() const { return portee == Portee::Competition; }
    bool ekiden() const { return typeGestion == reference::TypeGestion::Ekiden; }
};

// The frame of the options dialog that a print code opens (-1 none).
CadreImpression cadreImpression(TypeImpression code, reference::TypeGestion gestion);

// The key of the request's team list in the form of a tree node key:
// "12_6" the teams with a result in race 12, "3_2" the teams entered in
// event 3, "1_1" the teams of competition 1.
QString cleListeEquipes(const PrintRequest &demande);
// The key of the teams with a result in the race: "12_6" for race 12.
QString cleEquipesCourse(qint32 noCourse);

} // namespace qp::printing
