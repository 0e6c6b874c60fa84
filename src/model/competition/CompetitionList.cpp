/*
 * Reads the competitions for a selection list, with the values its filters offer, and deletes the
 * chosen ones. ListeCompetitions builds its SQL piece by piece from the filter, while the two code
 * lists share the helper colonne. Dates go through rules::stored::date, and an invalid one gives
 * an empty text or no period.
 */
#include "model/competition/CompetitionList.h"

#include "core/Names.h"
#include "core/Runtime.h"
#include "platform/Database.h"
#include "rules/StoredValues.h"

#include <QSqlQuery>

namespace qp::competition
{

QString LigneCompetition::date() const
{
    return debut.isValid() ? formatDate(debut) : QString();
}

// Year first with padded month and day, so that sorting the texts sorts the dates: 5 March 2024
// gives "2024/03/05".
QString LigneCompetition::dateInv() const
{
    return debut.isValid() ? debut.toString(QStringLiteral("yyyy/MM/dd")) : QString();
}

// Counts the whole table without the joins of ListeCompetitions, so it can exceed the length of an
// unfiltered list.
int NbCompetitions(Database &db)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM tCompetition")).toInt();
}

namespace
{
// Keeps the first column of each row, in the query's order.
QStringList colonne(Database &db, const QString &sql)
{
    QStringList out;
    QSqlQuery q = db.query(sql);
    while (q.next())
        out << q.value(0).toString();
    return out;
}
} // namespace

QStringList GetListeLigue(Database &db)
{
    return colonne(db,
                   QStringLiteral("SELECT DISTINCT NoLigue FROM tLigue WHERE NoLigue IS NOT NULL ORDER BY NoLigue"));
}

// Several leagues can share an inter-region, hence DISTINCT; empty codes are dropped as well as
// Null ones.
QStringList GetListeInterRegion(Database &db)
{
    return colonne(db, QStringLiteral("SELECT DISTINCT NoInterRegion FROM tLigue WHERE NoInterRegion IS NOT NULL "
                                      "AND NoInterRegion <> '' ORDER BY NoInterRegion"));
}

std::optional<PeriodeCompetitions> GetPeriode(Database &db)
{
    const QList<QVariantMap> rows = db.rows(
        QStringLiteral("SELECT MIN(DebutCompetition) AS datedeb, MAX(DebutCompetition) AS datefin FROM tCompetition"));
    if (rows.isEmpty())
        return std::nullopt;
    const QDate debut = rules::stored::date(rows.first().value(QStringLiteral("datedeb")));
    const QDate fin = rules::stored::date(rows.first().value(QStringLiteral("datefin")));
    // MIN and MAX return one row of Nulls for an empty table, so this test, not the one on rows,
    // catches that case.
    if (!debut.isValid() || !fin.isValid())
        return std::nullopt;
    return PeriodeCompetitions{debut.year(), fin.year()};
}

QList<LigneCompetition> ListeCompetitions(Database &db, const FiltreCompetitions &filtre)
{
    // The inner joins leave out a competition whose type, department or league has no matching
    // row.
    QString sql = QStringLiteral("SELECT c.NoCompetition, c.NomCompetition, c.DebutCompetition, c.LieuCompetition "
                                 "FROM tCompetition c "
                                 "INNER JOIN tTypeCompetition t ON t.NoTypeCompet = c.NoTypeCompet "
                                 "INNER JOIN tDept d ON d.NoDept = c.NoDept "
                                 "INNER JOIN tLigue l ON l.NoLigue = d.NoLigue "
                                 "WHERE t.TypeGestion = ?");
    // Values must be appended in the order of their placeholders: management type, year, then zone
    // code.
    QVariantList params{static_cast<int>(filtre.typeGestion)};
    if (filtre.annee) {
        // strftime gives text, so the cast is needed to compare it with a bound integer. A Null
        // start date gives a Null year and fails the test.
        sql += QStringLiteral(" AND CAST(strftime('%Y', c.DebutCompetition) AS INTEGER) = ?");
        params << *filtre.annee;
    }
    // Any other zone value adds no condition.
    if (filtre.zone == ZoneFiltre::Ligue) {
        sql += QStringLiteral(" AND l.NoLigue = ?");
        params << filtre.code;
    } else if (filtre.zone == ZoneFiltre::InterRegion) {
        sql += QStringLiteral(" AND l.NoInterRegion = ?");
        params << filtre.code;
    }
    // Latest first; the number settles equal dates and names, which keeps the order stable.
    sql +=
        QStringLiteral(" ORDER BY c.DebutCompetition DESC, c.NomCompetition%1, c.NoCompetition").arg(names::kCollate);
    QList<LigneCompetition> out;
    QSqlQuery q = db.query(sql, params);
    while (q.next()) {
        LigneCompetition l;
        l.noCompetition = q.value(0).toInt();
        l.nom = rules::stored::text(q.value(1));
        l.debut = rules::stored::date(q.value(2));
        l.lieu = rules::stored::text(q.value(3));
        out << l;
    }
    return out;
}

// Noun and adjective agree, and 0 stays singular: 0 gives "0 compétition disponible", 3 with
// selection gives "3 compétitions sélectionnées".
QString LibelleNbCompet(int n, bool selection)
{
    const QString s = n > 1 ? QStringLiteral("s") : QString();
    return QString::number(n) + QStringLiteral(" compétition") + s +
           (selection ? QStringLiteral(" sélectionnée") : QStringLiteral(" disponible")) + s;
}

void DeleteCompetitions(Database &db, const QList<qint32> &numbers)
{
    if (numbers.isEmpty())
        return;
    QStringList marks;
    QVariantList params;
    // One placeholder per number: three numbers give "?,?,?" in the IN list, with the values bound
    // in the same order.
    for (qint32 n : numbers) {
        marks << QStringLiteral("?");
        params << n;
    }
    Transaction t(db);
    db.exec(QStringLiteral("DELETE FROM tCompetition WHERE NoCompetition IN (%1)").arg(marks.join(QLatin1Char(','))),
            params);
    t.commit();
}

} // namespace qp::competition
