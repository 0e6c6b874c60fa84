/*
 * Deletes qualifiable rows and rewrites their clubs in bulk, inside a transaction that each
 * function opens itself and commits once its last statement has succeeded. The functions share no
 * state, and the count they answer is what their statements report.
 */
#include "qualification/MajQualifiables.h"

#include "platform/Database.h"

namespace qp::qualification
{

qint64 SupprimerQualifiables(Database &db, const FiltreQualifiables *filtre)
{
    // Built before the transaction opens: a filter with an unreadable date throws here, with
    // nothing begun. The deletion goes through the list's own query, so it reaches the rows that
    // the window's filter selects.
    SqlStatement s = selectQualifiables(filtre);
    Transaction t(db);
    const qint64 n = db.exec(QStringLiteral("DELETE FROM tQualifiable WHERE noqualifiable IN "
                                            "(SELECT noqualifiable FROM (") +
                                 s.sql + QStringLiteral(") AS l)"),
                             s.params);
    t.commit();
    return n;
}

qint64 SupprimerLignes(Database &db, const QList<qint64> &lignes)
{
    Transaction t(db);
    Statement suppr(db, QStringLiteral("DELETE FROM tQualifiable WHERE noqualifiable = ?"));
    qint64 n = 0;
    for (const qint64 no : lignes)
        n += suppr.exec({no});
    t.commit();
    return n;
}

qint64 MajClubQualifiables(Database &db, bool clubMaitre, const QSet<qint64> *lignes)
{
    Transaction t(db);
    qint64 n = 0;
    if (clubMaitre) {
        // A master club number left empty names no club: taken, it would
        // wipe the row's club.
        const QList<QVariantMap> rows = db.rows(QStringLiteral(
            "SELECT q.noqualifiable AS noqualifiable, c.noclubmaitre AS noclubmaitre FROM tQualifiable q "
            "JOIN tClub c ON c.noclub = q.noclub WHERE q.noclub IS NOT NULL AND c.noclubmaitre IS NOT NULL "
            "AND c.noclubmaitre <> '' ORDER BY q.noclub, q.noqualifiable"));
        // The rows were read in full beforehand, so these updates cannot disturb the reading.
        Statement ecrire(db, QStringLiteral("UPDATE tQualifiable SET noclub = ? WHERE noqualifiable = ?"));
        for (const QVariantMap &r : rows) {
            const qint64 no = r.value(QStringLiteral("noqualifiable")).toLongLong();
            if (lignes && !lignes->contains(no))
                continue;
            n += ecrire.exec({r.value(QStringLiteral("noclubmaitre")), no});
        }
    } else {
        // In SQL a comparison with NULL is never true, so a row without club, or whose licensee
        // has none, is left as it is.
        n = db.exec(
            QStringLiteral("UPDATE tQualifiable SET noclub = (SELECT l.noclub FROM tLicencie l WHERE l.nolicence = "
                           "tQualifiable.nolicence) WHERE EXISTS (SELECT 1 FROM tLicencie l WHERE l.nolicence = "
                           "tQualifiable.nolicence AND l.noclub <> tQualifiable.noclub)"));
    }
    t.commit();
    return n;
}

} // namespace qp::qualification
