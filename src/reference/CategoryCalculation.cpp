/*
 * Turns a birth date and a reference date into a category code: the mode decides whether the age
 * is counted by season or to the day, and that age is then matched against the rows of tCategorie.
 * The rows are held in memory, so a caller with many athletes can read them once and pass them to
 * each computation. The Vx and Mx check stands apart and queries the database directly.
 */
#include "reference/CategoryCalculation.h"

#include "core/Runtime.h"
#include "platform/Database.h"

namespace qp::reference
{

int AgeSaison(const QDate &naissance, const QDate &reference, const SeasonCalendar &cal)
{
    const int year = reference.year();
    // A season takes the number of the year after the one it starts in: with a start on 1
    // September, 15 October 2024 is in season 2025.
    const int saison = reference >= dateSerial(year, cal.seasonStartMonth, cal.seasonStartDay) ? year + 1 : year;
    // The categories change within the season when their change date comes
    // before the season start; otherwise the change of the season's first
    // calendar year already took place.
    const bool changeBeforeStart = dateSerial(saison, cal.categoryChangeMonth, cal.categoryChangeDay) <
                                   dateSerial(saison, cal.seasonStartMonth, cal.seasonStartDay);
    const int changeYear = changeBeforeStart ? saison : saison - 1;
    int age = saison - naissance.year();
    // Born in 2010, on 15 October 2024 in season 2025: 15, less one while a change date of 1
    // January 2025 is still ahead, so 14.
    if (reference < dateSerial(changeYear, cal.categoryChangeMonth, cal.categoryChangeDay))
        --age;
    return age;
}

int AgeExact(const QDate &naissance, const QDate &reference)
{
    int age = reference.year() - naissance.year();
    // Born 29 February 2008, on 28 February 2023: 15 by the years, but the birthday falls on 1
    // March, so 14.
    if (dateSerial(reference.year(), naissance.month(), naissance.day()) > reference)
        --age;
    return age;
}

TableCategories TableCategories::lire(Database &db)
{
    TableCategories table;
    Statement q(db, QStringLiteral("SELECT Categorie, Sexe, AgeDebut, AgeFin, CategOfficiel, Vx, Mx, Ordre FROM "
                                   "tCategorie ORDER BY rowid"));
    q.select({});
    // A Null stays distinct from 0: a row lacking either age bound is never chosen, and a missing
    // Ordre sorts first.
    const auto nombre = [&q](int colonne) {
        return q.isNull(colonne) ? std::nullopt : std::optional<qint64>(q.integer(colonne));
    };
    // A stored boolean is -1 or 0; Null is false.
    const auto vrai = [&q](int colonne) { return !q.isNull(colonne) && q.integer(colonne) != 0; };
    while (q.next())
        table.m_lignes.append({.categorie = q.text(0),
                               .sexe = q.text(1),
                               .ageDebut = nombre(2),
                               .ageFin = nombre(3),
                               .officiel = vrai(4),
                               .vx = vrai(5),
                               .mx = vrai(6),
                               .ordre = nombre(7)});
    return table;
}

std::optional<QString> TableCategories::categorie(int age, const QString &sexe, CategoryMode mode,
                                                  bool nonOfficielPrioritaire) const
{
    // The codes and the sex compare without letter case, as their columns do.
    const auto meme = [](const QString &a, QLatin1StringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; };
    const Ligne *meilleure = nullptr;
    // Official rows first (last with `nonOfficielPrioritaire`), then by Ordre,
    // a Null Ordre before any other; equal rows in the table's order.
    const auto avant = [nonOfficielPrioritaire](const Ligne &a, const Ligne &b) {
        if (a.officiel != b.officiel)
            return nonOfficielPrioritaire ? b.officiel : a.officiel;
        // The two differ here, so at most one is Null.
        if (a.ordre != b.ordre)
            return !a.ordre || (b.ordre && *a.ordre < *b.ordre);
        return false;
    };
    for (const Ligne &l : m_lignes) {
        // Both bounds are inclusive: a range of 14 to 15 holds 15 and drops 16.
        if (!l.ageDebut || !l.ageFin || *l.ageDebut > age || *l.ageFin + 1 <= age)
            continue;
        // Rows to skip: "VE" and Mx rows in veteran mode, all but Mx rows in master mode, Vx and
        // Mx rows in plain mode.
        if (mode == CategoryMode::Veteran  ? (meme(l.categorie, QLatin1StringView("VE")) || l.mx)
            : mode == CategoryMode::Master ? !l.mx
                                           : (l.vx || l.mx))
            continue;
        if (meme(l.categorie, QLatin1StringView("TC")) ||
            !(meme(l.sexe, QLatin1StringView("T")) || l.sexe.compare(sexe, Qt::CaseInsensitive) == 0))
            continue;
        // Only a strictly better row replaces the one kept, so the first of equals wins.
        if (!meilleure || avant(l, *meilleure))
            meilleure = &l;
    }
    if (!meilleure)
        return std::nullopt;
    return meilleure->categorie;
}

std::optional<QString> CalculCategorie(Database &db, const QDate &naissance, const QDate &reference,
                                       const QString &sexe, const ReglesCategorie &regles, const TableCategories *table)
{
    // Checked before any arithmetic, since an invalid QDate answers year 0 and would still yield
    // an age.
    if (!naissance.isValid() || !reference.isValid())
        rt::raise(rt::kTypeMismatch);
    const CategoryMode mode = regles.mode;
    const int age = mode == CategoryMode::Master ? AgeExact(naissance, reference)
                                                 : AgeSaison(naissance, reference, regles.calendrier);
    if (table)
        return table->categorie(age, sexe, mode, regles.nonOfficielPrioritaire);
    return TableCategories::lire(db).categorie(age, sexe, mode, regles.nonOfficielPrioritaire);
}

bool IsCategorieVxMx(Database &db, const QString &categorie, bool veteran, const QString &sexe)
{
    QString sql = QStringLiteral("SELECT count(*) FROM tCategorie WHERE Categorie = ? AND ");
    sql += veteran ? QStringLiteral("COALESCE(Vx, 0) <> 0") : QStringLiteral("COALESCE(Mx, 0) <> 0");
    QVariantList params{categorie};
    // Here the sex must be the row's own: a "T" row does not count for another sex, unlike in the
    // category search.
    if (!sexe.isEmpty()) {
        sql += QStringLiteral(" AND Sexe = ?");
        params << sexe;
    }
    return db.scalar(sql, params).toInt() > 0;
}

} // namespace qp::reference
