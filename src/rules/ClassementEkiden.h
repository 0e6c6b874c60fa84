#pragma once

// The team results of an Ekiden event, from a database and an event number:
// each team entry's time (its cumulative time at the end of the last leg),
// its leg-time detail, the ranking of the teams and their qualification
// against the event's criteria. Each operation is one transaction.

#include "core/HelpersSql.h"
#include "core/Performance.h"
#include "rules/CriteresQualif.h"
#include "rules/ReglesEquipe.h"
#include "rules/TempsEkiden.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace qp
{
class Database;
}

namespace qp::rules
{

// One leg result of a team as the detailed print shows it.
struct DetailParcours {
    QString performance{}; // leg time text
    QVariant dossard{};
    QString nomPrenom{};
    QString categorie{};
    QString sexe{};
    QString nomCourse{};
    QString licence{};
};

// The time of one team entry.
struct TempsEquipeEkiden {
    qint32 temps = kPerformanceVide; // 99999999 when incomplete
    bool complete = false;
    // The leg times of the results present, in leg order: "(t1,t2,t3)";
    // "(t2,t3)" without a result (or a leg time) on the first leg, "(t1,,t3)"
    // for a result without leg time on the second.
    QString detail = QStringLiteral("()");
    QVariant premierDossard{};        // bib of the team's first leg result
    QList<DetailParcours> parcours{}; // one per leg result, in leg order
};

// The legs a team time counts: every leg of the event, or those edited up to
// `jusquA` (an intermediate ranking after that leg) when it is 1 or more.
QList<CourseEkiden> CoursesComptees(const QList<CourseEkiden> &courses, qint32 jusquA);

// CalculerTempsEquipe of every team entry of the event (keyed by
// NoEngagement): a team is complete when it has a result on every counted
// leg and a time on the last one, that leg numbered (OrdreEdit) as the count
// of the event's legs, or as `jusquA`; its time is then that one.
QHash<qint32, TempsEquipeEkiden> CalculerTempsEquipes(Database &db, qint32 noEpreuveEk, qint32 jusquA = 0);
// The same for one team entry.
TempsEquipeEkiden CalculerTempsEquipe(Database &db, qint32 noEpreuveEk, qint32 noEngagement, qint32 jusquA = 0);

// A team entry of the event with its result fields, as the page and the
// prints read it.
struct EquipeEkidenRow {
    qint32 noEngagement = 0;
    qint32 noEpreuveCompetition = 0;
    qint32 noEquipe = 0;
    QString nomEquipe{};
    QVariant indiceEquipe{};
    QString noClub{};
    QString noLigue{};
    QString noDept{};
    QString typeParticipant{};
    QString categorie{};
    QString sexe{};
    QString commentaire{};
    QVariant performanceCumulN{};
    QString performanceCumul{};
    QVariant place{};
    QString detailC{};
    QString qualif{};
    QString record{};
    QString commentaireEpreuve{}; // the event's comment
};

// The order the teams are read in: a choice from this list only.
enum class OrdreEquipesEkiden { Place, PerformanceCumul, Engagement, NomEquipe };

struct PorteeEquipesEkiden {
    qint32 noEpreuveEk = 0;
    // Every Ekiden event of this competition instead of one event (not 0).
    qint32 noCompetition = 0;
    // The user's filters; none: every team entry.
    std::optional<CriteresFiltreEquipe> criteres{};
    OrdreEquipesEkiden ordre = OrdreEquipesEkiden::Place;
    bool decroissant = false;
};

// The statement of GetEquipesEkiden without its order: the grid of the
// team results orders it itself. Its columns are named as the fields.
SqlStatement RequeteEquipesEkiden(Database &db, const PorteeEquipesEkiden &portee);

// GetReqResEq: the team entries in scope that have a team (one whose team is
// not filled in, or was deleted, is not ranked); with the user's filters, those of
// the participant type, categories, sex and comment, and unless "classer
// toutes les équipes" only complete teams. Every value is bound.
QList<EquipeEkidenRow> GetEquipesEkiden(Database &db, const PorteeEquipesEkiden &portee);

struct BilanClassementEkiden {
    qint32 equipesCalculees = 0; // team times written
    qint32 equipesClassees = 0;  // places given
};

// CalculerPlace: every team time, "PerformanceCumul" and "DetailC" written,
// then the teams within the filters numbered by time (equal times by entry
// number). Incomplete teams within the filters lose their place unless every
// team is ranked, when they follow the complete ones. The qualification
// marks stay as they are. The event's record candidates are discarded.
BilanClassementEkiden CalculerPlaceEkiden(Database &db, qint32 noEpreuveEk, const CriteresFiltreEquipe &criteres = {});

// Ctrl+R: places 1, 2, 3 ... given in the order shown, no time changed; the
// event's record candidates are discarded, as after a ranking.
void RenumeroterPlacesEkiden(Database &db, qint32 noEpreuveEk, const QList<qint32> &noEngagements);

// Which field IsValeurUniqueEquipe compares.
enum class ChampUniqueEquipe { Club, Sexe };
// Whether the runners of the team entry's legs share one value of the field
// (a Null counts as a value); true without runners.
bool IsValeurUniqueEquipe(Database &db, qint32 noEngagement, ChampUniqueEquipe champ);

struct BilanQualifEkiden {
    qint32 qualifiees = 0;
};

// GetQualifEquipe: the teams within the filters (complete ones only unless
// every team is ranked), by place, checked against the event's criteria:
// that of the team's category and sex, then the all-categories one ("TC") of
// its sex, the first met in `triCriteres` (the order of the first leg's
// criteria grid) when two share a category and sex. A team qualifies when
// its runners are of one club and one sex and its time is within the
// criterion's `perfminn`; a criterion without a minimum qualifies it
// whatever its time. Marks "q", else Null.
BilanQualifEkiden GetQualifEquipeEkiden(Database &db, qint32 noEpreuveEk, const CriteresFiltreEquipe &criteres = {},
                                        const TriQualif &triCriteres = {});

// The conditions of the qualified-teams sheet: "Qualif: " and, for each
// criterion of the event in the order of the criteria grid of the leg that
// prints, "SEM->3 ou 1h00'00''", joined by "; "; cut to 255.
QString ConditionsQualifEkiden(Database &db, qint32 noEpreuveEk, const TriQualif &tri = {});

} // namespace qp::rules
