#pragma once

// The list of the qualifiables window: the filter in force, the sort and the
// query that every reload, check, deletion, export and print reads. Filter
// values are bound, never written into the statement.

#include "core/HelpersSql.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace qp
{
class Database;
}

namespace qp::qualification
{

// The filter in force: what "Filtrer" copied from the combos. An empty value
// filters nothing; a date text that reads as no date leaves the filter
// unusable (`dateIllisible`): the list cannot be read until it is changed.
struct FiltreQualifiables {
    QString course;    // NomCourse
    QString lieu;      // LieuCompetition
    QString club;      // NoClub (the first 6 characters of the club combo)
    QString nom;       // Nom, a space and Prenom
    QString ligue;     // NoLigue
    QString dept;      // NoDept
    QString categorie; // Categorie
    QString sexe;      // Sexe
    QDate date;        // DebutCompetition
    QString critere;   // CritereValid (the code letter)
    bool dateIllisible = false;

    bool operator==(const FiltreQualifiables &) const = default;
};

// The sort of the list: a field of the list (tQualifiable's fields and
// nomclub), ascending or not.
struct TriQualifiables {
    QString champ = QStringLiteral("criterevalid");
    bool decroissant = false;
};

// Sorts put before the window's own.
enum class TriPrealable {
    Aucun,
    CodeCategorieSexe, // the check: codeappel, categorie, sexe (consecutive rows share their minimum)
    CourseCritere      // the print: nomcourse, then criterevalid descending
};

// What the window shows: the filter in force, the sort and the level.
struct EtatQualifiables {
    FiltreQualifiables filtre{};
    TriQualifiables tri{};
    int niveau = 0; // NiveauCompet 0 to 5
};

// The values a filter combo of the window offers, read from the table: the
// races, dates (dd/MM/yyyy), places and people (name, a space and first
// name) of the qualifiable athletes, each once.
enum class ValeursFiltre { Course, Date, Lieu, NomPrenom };
QStringList valeursFiltre(Database &db, ValeursFiltre quoi);

// The lowest level (NiveauCompet) the table holds; 0 when it holds no row or
// no level.
int PremierNiveauQualifiables(Database &db);

// True for a field the list may be sorted on.
bool estChampTri(const QString &champ);

// The list's rows without order: every field of tQualifiable and the club's
// NomClub (empty when the club is unknown), filtered when a filter is given.
// A filter whose date is unreadable throws Error 13 (type mismatch).
SqlStatement selectQualifiables(const FiltreQualifiables *filtre);

// The list query in its order: the prior sort, the window's sort, then the
// row number so that reruns read the rows in the same order.
SqlStatement GetReqQualifiable(const FiltreQualifiables *filtre, const TriQualifiables &tri,
                               TriPrealable prealable = TriPrealable::Aucun);

} // namespace qp::qualification
