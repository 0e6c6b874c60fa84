#pragma once

// The plain SQL that some benchmarks set beside the program's steps: the
// least work SQLite can do for the same rows.

#include "core/HelpersSql.h"
#include "platform/Database.h"

#include <QFile>
#include <QString>

namespace qp::bench
{

// A race's team ranking: the first `membres` finishers of each team by a
// window function, the totals of the first `comptent` of the complete teams
// by one grouped insert, the members marked and the teams placed by
// RANK() OVER; every join on an indexed key, one transaction.
inline void classementEquipesSql(Database &db, qint32 noCourse, int membres, int comptent)
{
    Transaction t(db);
    db.exec(QStringLiteral("CREATE TEMP TABLE m AS SELECT r.noresultat, e.noequipe, r.place, ROW_NUMBER() "
                           "OVER (PARTITION BY e.noequipe ORDER BY r.place, r.noresultat) AS rang FROM "
                           "tResultat r JOIN tEngagement_Individuel e ON e.noengagement = r.noengagement "
                           "WHERE r.nocourse = ? AND r.place < 9999990 AND e.noequipe IS NOT NULL"),
            {noCourse});
    db.exec(QStringLiteral("CREATE INDEX temp.m_equipe ON m (noequipe, rang)"));
    db.exec(QStringLiteral("INSERT INTO tResultatEquipe (nocourse, noequipe, nomequipe, indiceequipe, placecumuln, "
                           "lastplace) SELECT ?, m.noequipe, q.nomequipe, q.indiceequipe, SUM(m.place), "
                           "MAX(m.place) FROM m JOIN tEquipe q ON q.noequipe = m.noequipe WHERE m.rang <= ? "
                           "GROUP BY m.noequipe HAVING COUNT(*) = ?"),
            {noCourse, comptent, comptent});
    db.exec(QStringLiteral("UPDATE tResultat SET noresultatequipe = x.nre FROM (SELECT m.noresultat AS no, "
                           "re.noresultatequipe AS nre FROM m JOIN tResultatEquipe re ON re.noequipe = m.noequipe "
                           "AND re.nocourse = ? WHERE m.rang <= ?) x WHERE tResultat.noresultat = x.no"),
            {noCourse, membres});
    db.exec(QStringLiteral("UPDATE tResultatEquipe SET place = x.rk FROM (SELECT noresultatequipe AS no, RANK() "
                           "OVER (ORDER BY placecumuln, lastplace) AS rk FROM tResultatEquipe WHERE nocourse = ?) x "
                           "WHERE tResultatEquipe.noresultatequipe = x.no"),
            {noCourse});
    db.exec(QStringLiteral("DROP TABLE m"));
    t.commit();
}

// The rows of a query copied by one INSERT ... SELECT into a table of a
// database of their own, `cible` (replaced).
inline void copieSql(Database &db, const SqlStatement &requete, const QString &cible)
{
    QFile::remove(cible);
    db.exec(QStringLiteral("ATTACH DATABASE ? AS copie"), {cible});
    db.exec(QStringLiteral("CREATE TABLE copie.tImprime1 AS ") + requete.sql, requete.params);
    db.exec(QStringLiteral("DETACH DATABASE copie"));
}

} // namespace qp::bench
