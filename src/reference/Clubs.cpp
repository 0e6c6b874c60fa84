#include "reference/Clubs.h"

#include "core/ErrorHandler.h"
#include "core/Names.h"
#include "core/Runtime.h"
#include "platform/Database.h"
#include "reference/FillerSteps.h"
#include "reference/SqlText.h"

#include <QSqlQuery>

namespace qp::reference
{

bool aClubMaitre(const QVariant &noClubMaitre)
{
    return !isNullOrBlank(noClubMaitre);
}

QString sqlSansClubMaitre(const QString &alias)
{
    const QString col = alias.isEmpty() ? QStringLiteral("NoClubMaitre") : alias + QStringLiteral(".NoClubMaitre");
    return QStringLiteral("COALESCE(TRIM(%1), '') = ''").arg(col);
}

QString sqlAvecClubMaitre(const QString &alias)
{
    const QString col = alias.isEmpty() ? QStringLiteral("NoClubMaitre") : alias + QStringLiteral(".NoClubMaitre");
    return QStringLiteral("COALESCE(TRIM(%1), '') <> ''").arg(col);
}

namespace
{

QString compteurSuivant(const QString &compteur)
{
    const int n = static_cast<int>(val(compteur.left(2)));
    const QString lettre = compteur.right(1);
    if (n == 99)
        return QStringLiteral("01") + (lettre.isEmpty() ? QString() : QString(QChar(lettre[0].unicode() + 1)));
    return QStringLiteral("%1").arg(n + 1, 2, 10, QLatin1Char('0')) + lettre;
}

} // namespace

QString GetNoClubLibre(const std::function<bool(const QString &)> &estPris, const QString &prefixe,
                       const QString &compteurDepart)
{
    QString compteur = compteurDepart;
    do {
        compteur = compteurSuivant(compteur);
    } while (estPris(prefixe + compteur));
    return prefixe + compteur;
}

QString GetNoClubLibre(Database &db, const QString &prefixe, const QString &compteurDepart)
{
    return GetNoClubLibre(
        [&db](const QString &no) {
            return db.scalar(QStringLiteral("SELECT count(*) FROM tClub WHERE NoClub = ?"), {no}).toInt() > 0;
        },
        prefixe, compteurDepart);
}

QString GetLibImpClubMSL(bool maitre, const QString &nomClub, const QString &sigleMaitre)
{
    const QString lib = maitre ? nomClub.trimmed() : sigleMaitre.trimmed() + QStringLiteral(" - ") + nomClub.trimmed();
    return lib.left(kLongueurLibImpClubMSL);
}

qint32 MajLibelleClubMaitre(Database &db, Interaction &ui)
{
    try {
        Transaction t(db);
        const auto clubs =
            db.rows(QStringLiteral("SELECT c.NoClub, c.NoClubMaitre, c.NomClub, m.SigleClub FROM tClub c "
                                   "LEFT JOIN tClub m ON c.NoClubMaitre = m.NoClub ORDER BY c.NoClub"));
        for (const QVariantMap &c : clubs) {
            const QString lib = GetLibImpClubMSL(!aClubMaitre(c.value("noclubmaitre")), nzText(c.value("nomclub")),
                                                 nzText(c.value("sigleclub")));
            db.exec(QStringLiteral("UPDATE tClub SET LibImpClubMSL = ? WHERE NoClub = ?"), {lib, c.value("noclub")});
        }
        t.commit();
        return -1;
    } catch (const Error &e) {
        TraiteErreur(ui, e);
        return e.number();
    }
}

qint32 MajNoClubReel(Database &db, qint32 noCompetition)
{
    try {
        db.exec(QStringLiteral("UPDATE tAthlete SET NoClubReel = CASE "
                               "WHEN EXISTS (SELECT 1 FROM tLicencie l WHERE l.NoLicence = tAthlete.NoLicence) "
                               "THEN (SELECT l.NoClub FROM tLicencie l WHERE l.NoLicence = tAthlete.NoLicence LIMIT 1) "
                               "ELSE tAthlete.NoClub END "
                               "WHERE NoClubReel IS NULL AND NoCompetition = ?"),
                {noCompetition});
        return -1;
    } catch (const Error &e) {
        return e.number();
    }
}

qint32 RemplacerClubParClubMaitre(Database &db, bool versClubMaitre, qint32 noCompetition)
{
    try {
        if (versClubMaitre) {
            db.exec(QStringLiteral("UPDATE tAthlete SET NoClub = (SELECT c.NoClubMaitre FROM tClub c "
                                   "WHERE c.NoClub = tAthlete.NoClub) "
                                   "WHERE NoCompetition = ? AND NoClub IS NOT NULL AND EXISTS "
                                   "(SELECT 1 FROM tClub c WHERE c.NoClub = tAthlete.NoClub AND %1)")
                        .arg(sqlAvecClubMaitre(QStringLiteral("c"))),
                    {noCompetition});
        } else {
            db.exec(QStringLiteral(
                        "UPDATE tAthlete SET NoClub = NoClubReel WHERE NoCompetition = ? AND NoClubReel IS NOT NULL"),
                    {noCompetition});
        }
        return -1;
    } catch (const Error &e) {
        return e.number();
    }
}

qint32 GetClub(Database &db, const QVariant &noClub, QVariantMap &row, bool clubLuiMeme)
{
    try {
        const QList<QVariantMap> rows = clubLuiMeme
                                            ? db.rows(QStringLiteral("SELECT * FROM tClub WHERE NoClub = ?"), {noClub})
                                            : db.rows(QStringLiteral("SELECT m.* FROM tClub c INNER JOIN tClub m "
                                                                     "ON c.NoClubMaitre = m.NoClub WHERE c.NoClub = ?"),
                                                      {noClub});
        if (!rows.isEmpty()) {
            row = rows.first();
            return -1;
        }
        if (!clubLuiMeme)
            return GetClub(db, noClub, row, true);
        row.clear();
        return 0;
    } catch (const Error &e) {
        return e.number();
    }
}

qint32 GetLigueDepartement(Database &db, const QVariant &noDept, QString &noLigue)
{
    try {
        const auto rows = db.rows(QStringLiteral("SELECT NoLigue FROM tDept WHERE NoDept = ?"), {noDept});
        if (rows.isEmpty())
            return 0;
        noLigue = nzText(rows.first().value("noligue"));
        return -1;
    } catch (const Error &e) {
        return e.number();
    }
}

qint32 IsLigueExiste(Database &db, const QVariant &noLigue)
{
    try {
        return db.scalar(QStringLiteral("SELECT count(*) FROM tLigue WHERE NoLigue = ?"), {noLigue}).toInt() > 0 ? -1
                                                                                                                 : 0;
    } catch (const Error &e) {
        return e.number();
    }
}

namespace
{

// The list fillers of this module set no item data.
void remplir(PickList &o, QSqlQuery &q, bool choixVide, int &maxLongueur,
             const std::function<QString(const QSqlQuery &)> &texte)
{
    remplirDepuisRequete(o, q, choixVide, std::nullopt, maxLongueur, [&texte](const QSqlQuery &r) {
        return EntreeListe{texte(r), std::nullopt};
    });
}

} // namespace

void RemplirListeDepartement(Database &db, PickList &o, const QString &noLigue, bool choixVide, int &maxLongueur)
{
    QString sql = QStringLiteral("SELECT NoDept FROM tDept");
    QVariantList params;
    if (!noLigue.isEmpty()) {
        sql += QStringLiteral(" WHERE NoLigue = ?");
        params << noLigue;
    }
    sql += QStringLiteral(" ORDER BY NoDept");
    QSqlQuery q = db.query(sql, params);
    remplir(o, q, choixVide, maxLongueur, [](const QSqlQuery &r) { return nzText(r.value(0)); });
}

void RemplirListeLigue(Database &db, PickList &o, bool avecNoms, bool choixVide, int &maxLongueur)
{
    // The table's own order: the order in which its rows were written.
    QSqlQuery q = db.query(QStringLiteral("SELECT NoLigue, NomLigue FROM tLigue ORDER BY rowid"));
    remplir(o, q, choixVide, maxLongueur, [avecNoms](const QSqlQuery &r) {
        QString t = nzText(r.value(0));
        if (avecNoms)
            t += QStringLiteral(" - ") + nzText(r.value(1));
        return t;
    });
}

void RemplirListeClub(Database &db, PickList &o, bool maitresSeuls, bool avecNumeros, const QString &noLigue,
                      const QString &noDept, bool avecNoms, bool choixVide, const QString &prefixeNoClub,
                      int &maxLongueur)
{
    QString sql = QStringLiteral("SELECT NoClub, NomClub FROM tClub");
    QVariantList params;
    if (!noDept.isEmpty()) {
        sql += QStringLiteral(" WHERE substr(NoClub, 1, 3) = ? COLLATE NOCASE");
        params << noDept;
    } else if (!noLigue.isEmpty()) {
        sql += QStringLiteral(" WHERE NoLigue = ?");
        params << noLigue;
    } else {
        sql += QStringLiteral(" WHERE 1 = 1");
    }
    if (maitresSeuls)
        sql += QStringLiteral(" AND ") + sqlSansClubMaitre();
    if (!prefixeNoClub.isEmpty()) {
        sql += QStringLiteral(" AND ") + likePrefixCondition(QStringLiteral("NoClub"));
        params << likePrefix(prefixeNoClub);
    }
    sql += avecNoms ? QStringLiteral(" ORDER BY NomClub") + names::kCollate + QStringLiteral(", NoClub")
                    : QStringLiteral(" ORDER BY NoClub");
    QSqlQuery q = db.query(sql, params);
    remplir(o, q, choixVide, maxLongueur, [avecNumeros, avecNoms](const QSqlQuery &r) {
        QString t;
        if (avecNumeros)
            t += nzText(r.value(0));
        if (avecNumeros && avecNoms)
            t += QStringLiteral(" - ");
        if (avecNoms)
            t += nzText(r.value(1));
        return t;
    });
}

} // namespace qp::reference
