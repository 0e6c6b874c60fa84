#pragma once

// Podiums: detection of the first places of a group, the groups of a
// competition or race, the rows of a group, the podiums to print or export,
// and their deletion. Every value is bound; a group key is parsed to numbers
// before it reaches a statement.

#include "core/HelpersSql.h"
#include "records/ControlePodium.h"
#include "records/TypePodium.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace qp
{
class Database;
}

namespace qp::records
{

// A group key: the race (or Ekiden event) and, for team podiums, the print
// filter (0 for the ranking without filter).
struct CleGroupe {
    qint32 numero = 0;
    std::optional<qint32> filtre;
    bool operator==(const CleGroupe &) const = default;
};

// "12" or "12_3": the numbers of the key; nothing when a part is not a whole
// number (the key never reaches a statement then).
std::optional<CleGroupe> DecouperCleGroupe(const QString &cle);
// The same, raising qp::Error with a clear message for a key that is not one.
CleGroupe cleGroupeValide(const QString &cle);

// The podium level letter of a competition level 0 to 5 ("D" ... "M"); ""
// for any other value.
QString GetCodeNiveauPodium(const QVariant &niveauCompet);

// Places given by one detection.
struct DetectionPodiums {
    int podiums = 0; // podium rows written
};

// DetecterPodiums: gives the first three podium places of the group, in one
// transaction (nothing is written when it fails). Results with a status
// place (DNF, DQ, DNS, NM) get none, nor does a race adapted to young
// athletes (every finisher placed 1); an individual podium goes to an
// athlete without nationality (none, or "?" as entered without one) or of
// nationality "Fra", each tied row tested on its own; each gets the place
// the race gives him among them (tied results share a place and the next
// place counts them). Podiums the group already has keep their places, and
// take none from the others; a podium row without a place is written over
// when its result takes one. A group whose podiums reach the third place
// already is left as it is.
DetectionPodiums DetecterPodiums(Database &db, TypePodium type, const QString &cle);

// Whether a podium's `placepodium` gives it a place: a row left without one
// (emptied, 0 or a letter typed) holds none, validated or not.
bool placeDonnee(const QVariant &placePodium);

// One group of podiums.
struct GroupePodiums {
    QVariant niveauCompet;
    qint32 noEpreuve = 0; // listeruptniv2
    QString cle;          // listerupt
    QString nom;          // nomrupt
    QString codeFamille;
    QString categorie; // of the race (empty for Ekiden groups)
    QString sexe;
};

// The groups of the competition, or of one race when `noCourse` is not 0:
// one per race (individual), one per race and print filter present among its
// team results (team; a race without team results gives filter 0), one per
// Ekiden event with team entries (Ekiden, always the whole competition).
// `suffixe` ends the individual titles with " - Individuel".
QList<GroupePodiums> GetGroupesPodium(Database &db, TypePodium type, qint32 noCompetition, qint32 noCourse,
                                      bool suffixe);

// The rows of one group for the podium grid: every result of the group with
// its podium when it has one (columns place, placen, performancen,
// performance, nom, prenom, nationalite, categorie, sexe, noligue, nodept,
// nomclub, the fields of tPodium, noresultat). The result link of a row
// without podium holds the result's number, so that a first write creates
// the podium of that result. The club label and team composition are the
// group's competition's.
SqlStatement GetReqPodiumsGroupe(Database &db, TypePodium type, const QString &cle);

// The podiums to print or export: those of one result, of one race (of one
// Ekiden event), or of the whole competition, ordered by event, race and
// podium place.
struct PorteePodiums {
    qint32 noCompetition = 0;
    qint32 noCourse = 0;   // the race, or the Ekiden event; 0: the competition
    qint64 noResultat = 0; // 0: none
    // The performance export leaves out the races of a national-challenge
    // competition that were not split.
    bool exclusionChallenge = false;
};
SqlStatement GetReqImpressionPodium(Database &db, TypePodium type, const PorteePodiums &portee);

// The podium check's rows, read from the print query of the database.
SourcePodiums sourcePodiums(Database &db);

// The podiums of the group, deleted in one transaction; a team key without
// filter part deletes every team ranking's podiums of the race. Answers the
// rows deleted.
int SupprimerPodiumsGroupe(Database &db, TypePodium type, const QString &cle);
// One podium.
int SupprimerPodium(Database &db, qint64 noPodium);
// A second podium of the same result: same level and attachment, not
// validated, nothing else. Answers its number; nothing when the podium is
// gone (no copy made).
std::optional<qint64> DupliquerPodium(Database &db, qint64 noPodium);

// "3 podiums ,seulement 1 validé": the podiums of a group and those
// validated.
QString TexteNbPodium(qint64 podiums, qint64 valides);

} // namespace qp::records
