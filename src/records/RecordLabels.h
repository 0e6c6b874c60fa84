#pragma once

// Vocabulary of records and podiums: kinds, levels, titles, event families
// and the labels built from them.

#include "core/Runtime.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace qp::records
{

// Label dictionaries, built on each call, keys in table order. With
// `avecLibelle` the key is the code followed by its label ("Rd - record"),
// otherwise the code alone; the item is always the label.
OrderedMap<QString> GetDicoTypeRecord(bool avecLibelle);
OrderedMap<QString> GetDicoNiveauRecord(bool avecLibelle);
OrderedMap<QString> GetDicoNiveauPodium(bool avecLibelle);
// Places 1 to 100: "Champion(ne)", "Vice champion(ne)", then "3ème (place)"...
OrderedMap<QString> GetDicoTitrePodium(bool avecLibelle);

// Record level code of the performance export: "M" -> "MO", "E" -> "EU",
// "N" -> "NA", "R" -> "RG", "D" -> "DP", anything else "".
QString GetCodeNiveauRecord(const QString &niveau);

// "Record Régional  (PCA) SEM - 10 km route": kind, level, attachment (the
// department for level D, the league for R), category (with the sex when the
// category has fewer than 3 characters) and " - " with the event name when
// there is one; cut to 59 characters and "." beyond 60. The call code does
// not enter the label.
struct RecordDecrit {
    QString codeAppel;
    QString nomEpreuve;
    QString categorie;
    QString sexe;
    QString niveau;
    QString typeRecord;
    QString noLigue;
    QString noDept;
};
QString GetLibelleRecord(const RecordDecrit &record);

// "Champion(ne) National SEM": title of the place, level, category (with the
// sex when the category has 2 characters or fewer). A place or letter not in
// the dictionaries gives the empty text for its part.
QString GetLibellePodium(const QString &categorie, const QString &sexe, const QString &niveau, int place);

// The heading of a level's records or podiums in their prints: the level's
// label, a blank, the category part, then, for a departmental level ("D")
// or a regional one ("R"), " - " and the department or the league when the
// row has one ("Départemental ESF - 075"; "Départemental ESF" without).
QString LibelleNiveauPrint(const QString &libelleNiveau, const QString &categorie, const QString &niveau,
                           const QString &noDept, const QString &noLigue);

// The six competition levels, index = level code: "Départemental" ... "Mondial".
QStringList InitListeNiveauCompet();

// Event families of the records window: number (its position in the family
// combo), code of tEpreuve.CodeFamille, label. Number 12 ("Toutes") filters
// nothing.
struct FamilleEpreuve {
    int numero;
    QString code;
    QString libelle;
};
const QList<FamilleEpreuve> &FamillesEpreuve();
inline constexpr int kToutesFamilles = 12;

} // namespace qp::records
