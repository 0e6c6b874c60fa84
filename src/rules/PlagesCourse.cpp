/*
 * Answers what a race's rows in tGestionReseau say about its result ranges, and guards writes into
 * them. GetListePlageCloture collects the closed ranges and notes whether one is open;
 * IsCourseHavePlageCloture rests on it. PlacePlageSuivante has VerifierPlageTenue check the
 * workstation's hold on the range before it gives a position.
 */
#include "rules/PlagesCourse.h"

#include "core/MessageTable.h"
#include "platform/Database.h"
#include "rules/GestionReseau.h"
#include "rules/LignesClassees.h"

namespace qp::rules
{

bool IsCourseHaveResultatIndivForPlage(Database &db, qint32 noCourse, qint16 noPlage)
{
    // A row nobody typed there (the row "Nouveau" left empty) is no result:
    // the range may still be renumbered or deleted.
    return NbResultatsSaisis(db, noCourse, noPlage) > 0;
}

QList<qint16> PlagesCloturees::numeros() const
{
    QList<qint16> out;
    for (const auto &p : plages)
        out << p.second;
    return out;
}

QString PlagesCloturees::liste() const
{
    if (plages.isEmpty())
        return QStringLiteral("0");
    QStringList out;
    for (const auto &p : plages)
        out << QString::number(p.second);
    return out.join(QLatin1Char(','));
}

PlagesCloturees GetListePlageCloture(Database &db, qint32 noCourse)
{
    PlagesCloturees out;
    QSqlQuery q = db.query(QStringLiteral("SELECT NoGestionReseau, NoPlageResultat, PlageResultatCloture "
                                          "FROM tGestionReseau WHERE NoCourse = ? "
                                          "ORDER BY NoPlageResultat, NoGestionReseau"),
                           {noCourse});
    // With ranges 1 and 3 closed and 2 open, the list holds 1 and 3 and toutesCloturees is false.
    // Without rows the flag stays true, so a caller has to test vide() as well.
    while (q.next()) {
        if (Database::fromStored(q.value(2)))
            out.plages.append({q.value(0).toInt(), static_cast<qint16>(q.value(1).toInt())});
        else
            out.toutesCloturees = false;
    }
    return out;
}

bool IsCourseHavePlageCloture(Database &db, qint32 noCourse)
{
    return !GetListePlageCloture(db, noCourse).vide();
}

bool IsPlageDefined(Database &db, qint32 noCourse, bool comptePlageCloture)
{
    QString sql = QStringLiteral("SELECT count(*) FROM tGestionReseau WHERE NoCourse = ?");
    // A Null closed flag counts as open.
    if (!comptePlageCloture)
        sql += QStringLiteral(" AND COALESCE(PlageResultatCloture, 0) = 0");
    return db.scalar(sql, {noCourse}).toInt() > 0;
}

void VerifierPlageTenue(Database &db, const QString &poste, qint32 noCourse, qint16 noPlage)
{
    // A workstation without a name is refused before any query.
    if (poste.isEmpty() ||
        db.scalar(QStringLiteral("SELECT count(*) FROM tGestionReseau WHERE NoCourse = ? AND NoPlageResultat = ? "
                                 "AND Poste = ? COLLATE NOCASE AND COALESCE(PlageResultatCloture, 0) = 0"),
                  {noCourse, noPlage, poste})
                .toInt() == 0)
        throw messageError(message::kPlagePerdue, QStringLiteral("VerifierPlageTenue"));
}

qint32 PlacePlageSuivante(Database &db, const QString &poste, qint32 noCourse, qint16 noPlage)
{
    VerifierPlageTenue(db, poste, noCourse, noPlage);
    // Nothing is reserved here: until the caller stores the row, a second call gets the same
    // number. After a highest position of 7 the answer is 8.
    return DernierePositionPlage(db, noCourse, noPlage) + 1;
}

int EffacePlace(Database &db, qint32 noCourse)
{
    // Status codes held as places go too. Rows already without a place are left out, so the count
    // is of places really lost.
    return db.exec(QStringLiteral("UPDATE tResultat SET Place = NULL WHERE NoCourse = ? AND Place IS NOT NULL"),
                   {noCourse});
}

} // namespace qp::rules
