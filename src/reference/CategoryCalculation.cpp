#include "reference/CategoryCalculation.h"

#include "core/Runtime.h"
#include "platform/Database.h"

namespace qp::reference
{

int AgeSaison(const QDate &naissance, const QDate &reference, const SeasonCalendar &cal)
{
    const int year = reference.year();
    const int saison = reference >= dateSerial(year, cal.seasonStartMonth, cal.seasonStartDay) ? year + 1 : year;
    // The categories change within the season when their change date comes
    // before the season start; otherwise the change of the season's first
    // calendar year already took place.
    const bool changeBeforeStart = dateSerial(saison, cal.categoryChangeMonth, cal.categoryChangeDay) <
                                   dateSerial(saison, cal.seasonStartMonth, cal.seasonStartDay);
    const int changeYear = changeBeforeStart ? saison : saison - 1;
    int age = saison - naissance.year();
    if (reference < dateSerial(changeYear, cal.categoryChangeMonth, cal.categoryChangeDay))
        --age;
    return age;
}

int AgeExact(const QDate &naissance, const QDate &reference)
{
    int age = reference.year() - naissance.year();
    if (dateSerial(reference.year(), naissance.month(), naissance.day()) > reference)
        --age;
    return age;
}

std::optional<QString> CalculCategorie(Database &db, const QDate &naissance, const QDate &reference,
                                       const QString &sexe, const ReglesCategorie &regles)
{
    if (!naissance.isValid() || !reference.isValid())
        rt::raise(rt::kTypeMismatch);
    const CategoryMode mode = regles.mode;
    const int age = mode == CategoryMode::Master ? AgeExact(naissance, reference)
                                                 : AgeSaison(naissance, reference, regles.calendrier);

    QString sql = QStringLiteral("SELECT Categorie, Mx FROM tCategorie WHERE AgeDebut <= ? AND AgeFin + 1 > ?");
    switch (mode) {
    case CategoryMode::Veteran:
        sql += QStringLiteral(" AND Categorie <> 'VE' AND COALESCE(Mx, 0) = 0");
        break;
    case CategoryMode::Master:
        sql += QStringLiteral(" AND COALESCE(Mx, 0) <> 0");
        break;
    default:
        sql += QStringLiteral(" AND COALESCE(Vx, 0) = 0 AND COALESCE(Mx, 0) = 0");
        break;
    }
    sql += QStringLiteral(" AND Categorie <> 'TC' AND (Sexe = 'T' OR Sexe = ?)");
    // Official categories first unless the non-official ones take precedence.
    sql += QStringLiteral(" ORDER BY CASE WHEN COALESCE(CategOfficiel, 0) <> 0 THEN 0 ELSE 1 END ");
    sql += regles.nonOfficielPrioritaire ? QStringLiteral("DESC") : QStringLiteral("ASC");
    sql += QStringLiteral(", Ordre ASC");

    const QVariant categorie = db.scalar(sql, {age, age, sexe});
    if (!categorie.isValid())
        return std::nullopt;
    return nzText(categorie);
}

bool IsCategorieVxMx(Database &db, const QString &categorie, bool veteran, const QString &sexe)
{
    QString sql = QStringLiteral("SELECT count(*) FROM tCategorie WHERE Categorie = ? AND ");
    sql += veteran ? QStringLiteral("COALESCE(Vx, 0) <> 0") : QStringLiteral("COALESCE(Mx, 0) <> 0");
    QVariantList params{categorie};
    if (!sexe.isEmpty()) {
        sql += QStringLiteral(" AND Sexe = ?");
        params << sexe;
    }
    return db.scalar(sql, params).toInt() > 0;
}

} // namespace qp::reference
