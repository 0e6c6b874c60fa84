#pragma once

// The record candidates as the record management window changes them: a
// candidate added for one result, the current reference record of a claim,
// copies and deletions.

#include "database/RowWriter.h"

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

// A new candidate for the individual result `noResultat` or, when it is 0,
// the Ekiden team entry `noEngagement`: the athlete's (team's) category as
// record category, the event's record kind and the label, the level left
// empty, not sent for homologation. Its key; nothing when the result is not
// there.
std::optional<qint32> AjouterCandidatResultat(Database &db, qint32 noResultat, qint32 noEngagement);

// The claim of a candidate: what the reference record is looked up with.
struct Revendication {
    QString codeAppel;
    QString categorie; // the record category
    QString sexe;
    QString niveau;
    QString noLigue; // attachment of level R
    QString noDept;  // attachment of level D
};

// The current reference record of the claim: the first by timing kind.
struct RecordActuel {
    QVariant performance;
    QVariant performanceN;
    QVariant nom;
    QVariant prenom;
};
std::optional<RecordActuel> RechercherRecordActuel(Database &db, const Revendication &claim);

// A copy of the candidate (its result, reference, level, category, kind and
// label), not yet sent for homologation, made only while the candidate
// holds `lu` (what was read of it): else the collision is thrown and nothing
// made. Its key.
qint32 DupliquerCandidat(Database &db, qint32 noRecordAthlete, const schema::FieldValues &lu);

// Deletes the candidates (each key with what was read of it) in one
// transaction and clears the record mark of each result left without any
// candidate. A candidate changed elsewhere since it was read deletes none
// (schema::notDeleted thrown); one deleted elsewhere is gone as asked.
void SupprimerCandidats(Database &db, const QList<std::pair<qint32, schema::FieldValues>> &candidats);

// "3 records identifiés ,seulement 1 en instance d'homologation": the
// candidates shown and those sent for homologation.
QString TexteNbRecord(int candidats, int enInstance);

} // namespace qp::rules
