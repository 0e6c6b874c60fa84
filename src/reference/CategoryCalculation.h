#pragma once

#include "reference/SeasonCalendar.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace qp
{
class Database;
} // namespace qp

namespace qp::reference
{

// How veteran categories are handled when an athlete's category is computed.
enum class CategoryMode : int {
    Plain = 0,   // plain categories only ("VE" for every veteran)
    Veteran = 1, // the detailed veteran categories (Vx) replace "VE"
    Master = 2   // exact age, master categories (Mx) only
};

// Age in the plain and veteran modes: the age the athlete reaches in the
// season of the reference date, changing on the category change date. Only
// the birth year counts.
int AgeSaison(const QDate &naissance, const QDate &reference, const SeasonCalendar &calendar);

// Age in master mode: whole years at the reference date (the birthday itself
// counts; 29 February falls on 1 March in a common year).
int AgeExact(const QDate &naissance, const QDate &reference);

// How an athlete's category is computed.
struct ReglesCategorie {
    SeasonCalendar calendrier;
    CategoryMode mode = CategoryMode::Plain;
    bool nonOfficielPrioritaire = false; // non-official categories before the official ones
};

// The rows of tCategorie, read once for the computations of a long operation
// (an import computes the category of each of its athletes).
class TableCategories
{
public:
    // Throws qp::Error on a database failure.
    static TableCategories lire(Database &db);

    // The code of the first row whose age range holds the age, for the mode
    // and the sex ("T" rows are of both), "TC" never, official categories
    // first unless `nonOfficielPrioritaire`, then by Ordre.
    std::optional<QString> categorie(int age, const QString &sexe, CategoryMode mode,
                                     bool nonOfficielPrioritaire) const;

private:
    struct Ligne {
        QString categorie;
        QString sexe;
        std::optional<qint64> ageDebut;
        std::optional<qint64> ageFin;
        bool officiel = false;
        bool vx = false;
        bool mx = false;
        std::optional<qint64> ordre;
    };
    QList<Ligne> m_lignes; // in the table's order
};

// The category of one athlete: the code of the first row of tCategorie whose
// age range holds the age, for the mode and the sex, official categories
// first unless the rules put the non-official ones first, then by Ordre.
// Nothing when none matches. An invalid date raises Incompatibilité de type
// (13); database failures are thrown. With `table` the rows are those read
// before, else they are read.
std::optional<QString> CalculCategorie(Database &db, const QDate &naissance, const QDate &reference,
                                       const QString &sexe, const ReglesCategorie &regles,
                                       const TableCategories *table = nullptr);

// True when tCategorie holds the code with Vx set (`veteran`) or Mx set (not
// `veteran`), and that sex when `sexe` is not empty. A database failure is
// thrown to the caller.
bool IsCategorieVxMx(Database &db, const QString &categorie, bool veteran, const QString &sexe = {});

} // namespace qp::reference
