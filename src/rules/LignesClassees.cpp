/*
 * Decides which rows of tResultat count and in what order they come, as SQL text to insert in
 * larger statements and as tests on values already read. The condition for a typed row is the
 * base: the conditions for placed rows and empty ranges, the result count and the real-time rule
 * are all built on it, so a change there moves them together. The lookups of the last place or
 * position do not use it and see untyped rows too.
 */
#include "rules/LignesClassees.h"

#include "core/Performance.h"
#include "platform/Database.h"

namespace qp::rules
{

namespace
{

// An empty `t` gives the bare column, "r" and "place" give "r.place". The name enters the
// statement as it stands, so it must be an alias or table name, not data.
QString colonneDe(const QString &t, const char *champ)
{
    return t.isEmpty() ? QLatin1String(champ) : t + QLatin1Char('.') + QLatin1String(champ);
}

} // namespace

QString conditionLigneSaisie(const QString &t)
{
    // The IS NOT NULL tests make a missing time false instead of NULL, so the condition can also
    // be negated. The outer parentheses keep its ORs together when a caller adds AND.
    const QString perfN = colonneDe(t, "performancen");
    const QString tpsReel = colonneDe(t, "tpsreel");
    // Each arg call fills the lowest numbers still open: the first takes %1 to %4, the empty time
    // every %5, the last %6 and %7. The calls must stay in this order.
    return QStringLiteral("(%1 IS NOT NULL OR %2 IS NOT NULL OR COALESCE(%3, '') <> '' OR "
                          "(%4 IS NOT NULL AND %4 NOT IN (0, %5)) OR COALESCE(%6, '') <> '' OR "
                          "(%7 IS NOT NULL AND %7 NOT IN (0, %5)))")
        .arg(colonneDe(t, "noengagement"), colonneDe(t, "nocompositionrelais"), colonneDe(t, "performance"), perfN)
        .arg(kPerformanceVide)
        .arg(colonneDe(t, "tpsreelformate"), tpsReel);
}

bool ligneSaisie(const ValeursLigne &v)
{
    // The same six terms as conditionLigneSaisie, in the same order; a term changed in one must be
    // changed in the other.
    return !v.noEngagement.isNull() || !v.noCompositionRelais.isNull() || !v.performance.isEmpty() ||
           performanceDonnee(v.performancen) || !v.tpsReelFormate.isEmpty() || performanceDonnee(v.tpsReel);
}

QString conditionLigneClassee(const QString &t)
{
    return QStringLiteral("(%1 IS NOT NULL AND %2)").arg(colonneDe(t, "place"), conditionLigneSaisie(t));
}

QString ordrePlaces(const QString &t, const QString &champ)
{
    const QString c = t.isEmpty() ? champ : t + QLatin1Char('.') + champ;
    // IS NULL yields 0 for a row with a value and 1 for one without, so places 2, null, 1 come out
    // as 1, 2, null.
    return QStringLiteral("%1 IS NULL, %1").arg(c);
}

QString ordreParcours(const QString &t)
{
    const QString c = colonneDe(t, "performanceindn");
    // Null is read as 0, so a null, a 0 and the empty time all give 1 on the first key and follow
    // the real leg times, which give 0.
    return QStringLiteral("COALESCE(%1, 0) IN (0, %2), %1").arg(c).arg(kPerformanceVide);
}

QString ordrePlages(const QString &t, bool decroissant)
{
    // Only the position is reversed, the ranges still ascend: range 1 position 2, range 1 position
    // 1, then range 2.
    return QStringLiteral("%1, %2%3")
        .arg(colonneDe(t, "noplageresultat"), colonneDe(t, "placeplage"),
             decroissant ? QStringLiteral(" DESC") : QString());
}

QString ordreTempsReel(const QString &t)
{
    const QString perfN = colonneDe(t, "performancen");
    return QStringLiteral("%1 IS NULL, %1, %2, %3").arg(perfN, colonneDe(t, "tpsreel"), colonneDe(t, "tpsofficiel"));
}

bool avecTempsParcours(const QVariant &performanceindn)
{
    return performanceDonnee(performanceindn);
}

bool avecTempsReel(const QVariant &tpsreel)
{
    return performanceDonnee(tpsreel);
}

QString conditionTempsReel(const QString &t)
{
    return conditionPerformanceDonnee(colonneDe(t, "tpsreel"));
}

std::optional<qint32> statutParcours(const QString &performanceInd, const QString &performance)
{
    if (const std::optional<qint32> statut = GetCodeStatutPerf(performanceInd))
        return statut;
    // Reached whenever the leg's text yields no code, not only when it is empty.
    return GetCodeStatutPerf(performance);
}

qint32 DernierePlace(Database &db, qint32 noCourse)
{
    // The bound keeps status codes out: places 1, 2 and 9999991 give 2. With no row left max is
    // NULL, turned into 0.
    return db
        .scalar(QStringLiteral("SELECT COALESCE(max(place), 0) FROM tResultat WHERE nocourse = ? AND place < ?"),
                {noCourse, kPlaceMaxi})
        .toInt();
}

DernierePlaceCourse DernierePlaceEtHc(Database &db, qint32 noCourse, std::optional<qint64> sauf)
{
    // MIN is 1 only if every row at that place is hors concours: one such row and one ordinary row
    // at place 12 give 0. A row without an entry counts as ordinary. Without `sauf` the parameter
    // is NULL, and IS NOT then keeps every numbered row, where <> would drop them all.
    const QList<QVariantMap> rows =
        db.rows(QStringLiteral("SELECT r.place AS place, MIN(CASE WHEN COALESCE(e.hc, 0) <> 0 THEN 1 ELSE 0 END) AS hc "
                               "FROM tResultat r LEFT JOIN tEngagement_Individuel e ON e.noengagement = r.noengagement "
                               "WHERE r.nocourse = ? AND r.place < ? AND r.noresultat IS NOT ? GROUP BY r.place "
                               "ORDER BY r.place DESC LIMIT 1"),
                {noCourse, kPlaceMaxi, sauf ? QVariant(*sauf) : QVariant()});
    if (rows.isEmpty())
        return {};
    return {rows.first().value(QStringLiteral("place")).toInt(), rows.first().value(QStringLiteral("hc")).toInt() != 0};
}

qint32 DernierePositionPlage(Database &db, qint32 noCourse, qint16 plage)
{
    return db
        .scalar(QStringLiteral("SELECT COALESCE(max(placeplage), 0) FROM tResultat WHERE nocourse = ? AND "
                               "noplageresultat = ?"),
                {noCourse, plage})
        .toInt();
}

QString conditionPlageSansResultat()
{
    // The subquery's alias must stay r, the default of conditionLigneSaisie. The enclosing query
    // must read tGestionReseau without an alias.
    return QStringLiteral("(tGestionReseau.NoCourse IS NULL OR tGestionReseau.NoPlageResultat IS NULL OR NOT EXISTS "
                          "(SELECT 1 FROM tResultat r WHERE r.nocourse = tGestionReseau.NoCourse AND "
                          "r.noplageresultat = tGestionReseau.NoPlageResultat AND ") +
           conditionLigneSaisie() + QStringLiteral("))");
}

qint32 NbResultatsSaisis(Database &db, qint32 noCourse, std::optional<qint16> plage)
{
    QString sql = QStringLiteral("SELECT count(*) FROM tResultat r WHERE r.nocourse = ? AND ") + conditionLigneSaisie();
    QVariantList params{noCourse};
    // The text and its value are added together, so the parameters keep the order of the question
    // marks.
    if (plage) {
        sql += QStringLiteral(" AND r.noplageresultat = ?");
        params << *plage;
    }
    return db.scalar(sql, params).toInt();
}

bool IsCourseWithTempsReel(Database &db, qint32 noCourse, std::optional<qint16> plage)
{
    // This first test looks at the whole race even when a range is given; only the count below is
    // limited to it. With 1500 typed results, 600 of them in range 2, the race passes without a
    // range and fails for range 2.
    if (db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM tResultat r WHERE r.nocourse = ? AND ") +
                      conditionTempsReel() + QStringLiteral(")"),
                  {noCourse})
            .toInt() == 0)
        return false;
    return NbResultatsSaisis(db, noCourse, plage) >= kNbResultatsTempsReel;
}

QString sqlCourseAvecTempsReel(const QString &noCourse)
{
    // The alias s leaves r free for the outer query, so `noCourse` may refer to r but not to s.
    // For a race without typed rows SUM is NULL, but the count 0 >= 1000 is false and makes the
    // whole expression false.
    return QStringLiteral("(SELECT SUM(CASE WHEN %1 THEN 1 ELSE 0 END) > 0 AND COUNT(*) >= %2 FROM tResultat s "
                          "WHERE s.nocourse = %3 AND %4)")
        .arg(conditionTempsReel(QStringLiteral("s")))
        .arg(kNbResultatsTempsReel)
        .arg(noCourse, conditionLigneSaisie(QStringLiteral("s")));
}

} // namespace qp::rules
