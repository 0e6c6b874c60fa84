#pragma once

// The relay legs of an Ekiden team entry (tCompositionRelais): adding a leg
// at its position with its bib, moving a runner to another position, the
// positions a runner may move to, deleting legs and team entries that have
// no result. Positions run from 1 to 9 and are unique within a team entry.

#include "database/RowWriter.h"
#include "rules/Dossards.h"

#include <QHash>
#include <QList>
#include <QVariant>
#include <optional>

namespace qp
{
class Database;
}

namespace qp::rules
{

// Most legs a team entry has, and its highest position.
inline constexpr int kMaxRelaisEquipe = 9;

namespace message
{
inline constexpr int kEquipeComplete = 815;      // "Vous avez atteint le nombre maximum d'athlètes par équipe."
inline constexpr int kEquipeNonChoisie = 813;    // "Sélectionner une équipe avant d'engager un athlète."
inline constexpr int kAthleteAvecResultat = 763; // "Suppression impossible: l'athlète possède des résultats"
inline constexpr int kEngagementsGardes = 764; // "Les engagements liés à des résultats n'ont pas été supprimés."
inline constexpr int kTempsInferieurCourse = 1016; // below the team's time at the previous leg
} // namespace message

struct OptionsRelais {
    // The competition gives bibs itself (AffectDossardAuto).
    bool dossardAuto = false;
    // This workstation's bib range of the event, in network use.
    std::optional<PlageDossards> plage{};
};

struct RelaisAjoute {
    qint32 noCompositionRelais = 0;
    qint32 ordre = 0;
    QVariant dossard;   // Null: no bib
    qint32 dizaine = 0; // the team's block of bibs
};

// Adds a leg to the team entry at its lowest free position. With automatic
// bibs the leg wears its team's tens + its position, the team's tens being
// those of its legs' bibs, else the first block above the event's highest
// bib (with a range, the highest bib inside it; the range's first ten when
// it holds none). Without, it wears the bib of the team's last leg (0 when
// the team has no leg or its last leg has no bib). Throws 815 when the nine positions are taken and 656 when the
// automatic bib lies outside this workstation's range; nothing is written.
RelaisAjoute AjouterRelais(Database &db, qint32 noEpreuveEk, qint32 noEngagement, const OptionsRelais &options);

// Moves the runner of a leg to another position of its team entry: the two
// legs swap positions and the bibs stay with the positions, in one
// transaction. False (nothing changed) when no leg of the team holds that
// position, or the position is the leg's own.
bool ChangeOrdreAthleteRelais(Database &db, qint32 noCompositionRelais, int nouvelOrdre);

// The positions the runner of a leg may move to: those held by the other
// legs of its team entry, ascending; none when the team has fewer than two
// legs.
QList<int> PositionsOrdreAthlete(Database &db, qint32 noCompositionRelais);

// Deletes a leg; throws 763 when it has a result (nothing deleted). Given
// `lu`, the leg as the grid read it, only while it still holds it: a leg
// another workstation changed since throws schema::notDeleted; one it
// deleted is gone as asked.
void SupprimerRelais(Database &db, qint32 noCompositionRelais, const schema::FieldValues &lu = {});

// Deletes the team entries that have no leg result, in one transaction.
// Given `lus` (the entries as the grid read them, by number), an entry
// another workstation changed since is kept (`changees`: the caller tells it,
// schema::notDeleted) and the others deleted all the same; one it deleted is
// gone as asked.
struct SuppressionEngagementsEkiden {
    QList<qint32> supprimes; // deleted, or gone already
    QList<qint32> gardes;    // kept: a leg has a result (message 764 when not empty)
    QList<qint32> changees;  // kept: changed elsewhere since read
};
SuppressionEngagementsEkiden SupprimerEngagementsEkiden(Database &db, const QList<qint32> &noEngagements,
                                                        const QHash<qint32, schema::FieldValues> &lus = {});

// Whether the team entry has a leg result other than `noResultatExclu`, in
// any leg of the event.
bool IsEngagementHaveResultat(Database &db, qint32 noEngagement, qint32 noResultatExclu = 0);

// Whether the athlete runs a leg of the event other than the leg
// `noCompositionRelaisExclu` (an athlete runs at most one leg of an event).
bool IsAthleteRelais(Database &db, qint32 noEpreuveEk, const QVariant &noAthlete, qint32 noCompositionRelaisExclu = 0);

// Which value names a leg.
enum class CleRelais { Dossard, NoLicence, NoAthlete };
// The first leg of the event whose bib, runner's licence or runner is the
// value; nothing for a Null or empty value or when none.
std::optional<qint32> RelaisDe(Database &db, qint32 noEpreuveEk, CleRelais cle, const QVariant &valeur);

// Whether a bib is free for a leg of the team entry: no leg of another team
// entry of the event (of every Ekiden event of the competition when bibs are
// unique over it, `noCompetition` not 0) wears it. A team's legs may share
// one. An empty bib is free.
bool IsDossardRelaisUnique(Database &db, qint32 noEpreuveEk, qint32 noCompetition, const QVariant &dossard,
                           qint32 noEngagement);

// Whether a leg position may be stored: 1 to 9.
constexpr bool IsOrdreRelaisValide(qint64 ordre)
{
    return ordre >= 1 && ordre <= kMaxRelaisEquipe;
}

// Whether another leg of the team entry holds that position.
bool IsOrdreRelaisPris(Database &db, qint32 noEngagement, qint32 ordre, qint32 noCompositionRelaisExclu = 0);

} // namespace qp::rules
