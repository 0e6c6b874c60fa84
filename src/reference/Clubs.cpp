/*
 * Finds free club numbers, builds print labels, looks up clubs and their leagues, and fills the
 * pick lists of departments, leagues and clubs. The master club rule exists once in C++ and twice
 * in SQL, so a change to one form needs the same change in the others. RemplacerClubParClubMaitre
 * overwrites an athlete's NoClub and can restore it only from NoClubReel, so MajNoClubReel has to
 * run before the move to master clubs. The list functions build their SQL and leave the reading of
 * the rows to remplirDepuisRequete.
 */
#include "reference/Clubs.h"

#include "core/Names.h"
#include "core/Runtime.h"
#include "platform/Database.h"
#include "reference/FillerSteps.h"
#include "reference/SqlText.h"

#include <QSqlQuery>

#include <algorithm>

namespace qp::reference
{

bool aClubMaitre(const QVariant &noClubMaitre)
{
    return !isNullOrBlank(noClubMaitre);
}

QString sqlSansClubMaitre(const QString &alias)
{
    const QString col = alias.isEmpty() ? QStringLiteral("NoClubMaitre") : alias + QStringLiteral(".NoClubMaitre");
    // COALESCE turns a Null into an empty text; without it the comparison would give Null and the
    // WHERE would drop the very clubs that name no master.
    return QStringLiteral("COALESCE(TRIM(%1), '') = ''").arg(col);
}

QString sqlAvecClubMaitre(const QString &alias)
{
    const QString col = alias.isEmpty() ? QStringLiteral("NoClubMaitre") : alias + QStringLiteral(".NoClubMaitre");
    return QStringLiteral("COALESCE(TRIM(%1), '') <> ''").arg(col);
}

namespace
{

// Splits the counter into its first two characters and its last one: "00A" gives "01A", "09A"
// gives "10A" and "99A" gives "01B".
QString compteurSuivant(const QString &compteur)
{
    const int n = static_cast<int>(val(compteur.left(2)));
    const QString lettre = compteur.right(1);
    if (n == 99)
        return QStringLiteral("01") + (lettre.isEmpty() ? QString() : QString(QChar(lettre[0].unicode() + 1)));
    // The zero padding keeps the number two characters wide, as the next call cuts the counter by
    // position.
    return QStringLiteral("%1").arg(n + 1, 2, 10, QLatin1Char('0')) + lettre;
}

} // namespace

QString GetNoClubLibre(const std::function<bool(const QString &)> &estPris, const QString &prefixe,
                       const QString &compteurDepart)
{
    QString compteur = compteurDepart;
    // The counter moves on before it is tested, so the starting value itself is never proposed:
    // from "00A", with 01A and 02A taken, the result is the prefix and "03A".
    do {
        compteur = compteurSuivant(compteur);
    } while (estPris(prefixe + compteur));
    return prefixe + compteur;
}

QString GetNoClubLibre(Database &db, const QString &prefixe, const QString &compteurDepart)
{
    // Runs one count query per candidate. Nothing is reserved: the number stays free until the
    // caller stores a club under it.
    return GetNoClubLibre(
        [&db](const QString &no) {
            return db.scalar(QStringLiteral("SELECT count(*) FROM tClub WHERE NoClub = ?"), {no}).toInt() > 0;
        },
        prefixe, compteurDepart);
}

QString GetLibImpClubMSL(bool maitre, const QString &nomClub, const QString &sigleMaitre)
{
    const QString lib = maitre ? nomClub.trimmed() : sigleMaitre.trimmed() + QStringLiteral(" - ") + nomClub.trimmed();
    // The cut comes after the parts are joined, so a long name loses its end: a three-letter sigle
    // and the separator take 6 characters and leave 37 for the name.
    return lib.left(kLongueurLibImpClubMSL);
}

void MajNoClubReel(Database &db, qint32 noCompetition)
{
    // EXISTS separates a missing licence from a licence without a club: the first falls back to
    // the athlete's NoClub, the second leaves NoClubReel Null.
    db.exec(QStringLiteral("UPDATE tAthlete SET NoClubReel = CASE "
                           "WHEN EXISTS (SELECT 1 FROM tLicencie l WHERE l.NoLicence = tAthlete.NoLicence) "
                           "THEN (SELECT l.NoClub FROM tLicencie l WHERE l.NoLicence = tAthlete.NoLicence LIMIT 1) "
                           "ELSE tAthlete.NoClub END "
                           "WHERE NoClubReel IS NULL AND NoCompetition = ?"),
            {noCompetition});
}

void RemplacerClubParClubMaitre(Database &db, bool versClubMaitre, qint32 noCompetition)
{
    if (versClubMaitre) {
        // The EXISTS test repeats the subquery's match; without it, athletes whose club is unknown
        // or is itself a master would get a Null NoClub. The move climbs one level only.
        db.exec(QStringLiteral("UPDATE tAthlete SET NoClub = (SELECT c.NoClubMaitre FROM tClub c "
                               "WHERE c.NoClub = tAthlete.NoClub) "
                               "WHERE NoCompetition = ? AND NoClub IS NOT NULL AND EXISTS "
                               "(SELECT 1 FROM tClub c WHERE c.NoClub = tAthlete.NoClub AND %1)")
                    .arg(sqlAvecClubMaitre(QStringLiteral("c"))),
                {noCompetition});
    } else {
        // Athletes without a real club are skipped, so they keep their present NoClub instead of
        // losing it.
        db.exec(QStringLiteral(
                    "UPDATE tAthlete SET NoClub = NoClubReel WHERE NoCompetition = ? AND NoClubReel IS NOT NULL"),
                {noCompetition});
    }
}

std::optional<Club> GetClub(Database &db, const QVariant &noClub, bool clubLuiMeme)
{
    // The inner join gives no row both when the club names no master and when the named master
    // does not exist.
    const QList<QVariantMap> rows = clubLuiMeme
                                        ? db.rows(QStringLiteral("SELECT * FROM tClub WHERE NoClub = ?"), {noClub})
                                        : db.rows(QStringLiteral("SELECT m.* FROM tClub c INNER JOIN tClub m "
                                                                 "ON c.NoClubMaitre = m.NoClub WHERE c.NoClub = ?"),
                                                  {noClub});
    if (!rows.isEmpty())
        return Club::depuisLigne(rows.first());
    // The second call asks for the club itself, so the recursion stops after one step.
    if (!clubLuiMeme)
        return GetClub(db, noClub, true);
    return std::nullopt;
}

std::optional<QString> GetLigueDepartement(Database &db, const QVariant &noDept)
{
    const auto rows = db.rows(QStringLiteral("SELECT NoLigue FROM tDept WHERE NoDept = ?"), {noDept});
    // No value means an unknown department, which lieuDuClub treats differently from a department
    // that exists without a league.
    if (rows.isEmpty())
        return std::nullopt;
    return nzText(rows.first().value(QStringLiteral("noligue")));
}

LieuClub lieuDuClub(const Club &club, const std::optional<QString> &ligueDepartement, PrioriteLigue priorite)
{
    const QString dept = club.noClub.left(3);
    // A number starting with "075" gives that department even when the base does not list it; one
    // starting with three blanks gives none unless a department league was passed.
    const bool chiffres =
        dept.size() == 3 && std::all_of(dept.cbegin(), dept.cend(), [](QChar c) { return c.isDigit(); });
    LieuClub lieu;
    if (ligueDepartement || chiffres)
        lieu.noDept = dept;
    const QString duClub = club.noLigue.trimmed().isEmpty() ? QString() : club.noLigue;
    const QString duDept = ligueDepartement.value_or(QString());
    // The two priorities are not symmetric. With Club, a blank club league gives way to the
    // department's. Otherwise the department's answer is taken whenever the department exists,
    // even if empty, and the club's league serves only when it does not.
    const QString ligue =
        priorite == PrioriteLigue::Club ? (duClub.isEmpty() ? duDept : duClub) : (ligueDepartement ? duDept : duClub);
    if (!ligue.isEmpty())
        lieu.noLigue = ligue;
    return lieu;
}

bool IsLigueExiste(Database &db, const QVariant &noLigue)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM tLigue WHERE NoLigue = ?"), {noLigue}).toInt() > 0;
}

namespace
{

// The list fillers of this module set no item data.
PickList remplir(PickListKind kind, QSqlQuery &q, bool choixVide,
                 const std::function<QString(const QSqlQuery &)> &texte)
{
    PickList o(kind);
    remplirDepuisRequete(o, q, choixVide, std::nullopt, [&texte](const QSqlQuery &r) {
        return EntreeListe{texte(r), std::nullopt};
    });
    return o;
}

} // namespace

PickList RemplirListeDepartement(Database &db, const QString &noLigue, bool choixVide, PickListKind kind)
{
    QString sql = QStringLiteral("SELECT NoDept FROM tDept");
    QVariantList params;
    if (!noLigue.isEmpty()) {
        sql += QStringLiteral(" WHERE NoLigue = ?");
        params << noLigue;
    }
    sql += QStringLiteral(" ORDER BY NoDept");
    QSqlQuery q = db.query(sql, params);
    return remplir(kind, q, choixVide, [](const QSqlQuery &r) { return nzText(r.value(0)); });
}

PickList RemplirListeLigue(Database &db, bool avecNoms, bool choixVide, PickListKind kind)
{
    // The table's own order: the order in which its rows were written.
    QSqlQuery q = db.query(QStringLiteral("SELECT NoLigue, NomLigue FROM tLigue ORDER BY rowid"));
    return remplir(kind, q, choixVide, [avecNoms](const QSqlQuery &r) {
        QString t = nzText(r.value(0));
        if (avecNoms)
            t += QStringLiteral(" - ") + nzText(r.value(1));
        return t;
    });
}

PickList RemplirListeClub(Database &db, const OptionsListeClub &options, PickListKind kind)
{
    QString sql = QStringLiteral("SELECT NoClub, NomClub FROM tClub");
    QVariantList params;
    if (!options.noDept.isEmpty()) {
        // The department is read from the first three characters of the club number, ignoring
        // ASCII case.
        sql += QStringLiteral(" WHERE substr(NoClub, 1, 3) = ? COLLATE NOCASE");
        params << options.noDept;
    } else if (!options.noLigue.isEmpty()) {
        sql += QStringLiteral(" WHERE NoLigue = ?");
        params << options.noLigue;
    } else {
        // A condition that is always true, so that the optional ones below can all start with AND.
        sql += QStringLiteral(" WHERE 1 = 1");
    }
    if (options.maitresSeuls)
        sql += QStringLiteral(" AND ") + sqlSansClubMaitre();
    if (!options.prefixeNoClub.isEmpty()) {
        sql += QStringLiteral(" AND ") + likePrefixCondition(QStringLiteral("NoClub"));
        // Values are bound by position, so each must be appended in the order of its question mark
        // in the SQL.
        params << likePrefix(options.prefixeNoClub);
    }
    // NoClub as second key keeps clubs of the same name in a fixed order.
    sql += options.avecNoms ? QStringLiteral(" ORDER BY NomClub") + names::kCollate + QStringLiteral(", NoClub")
                            : QStringLiteral(" ORDER BY NoClub");
    QSqlQuery q = db.query(sql, params);
    return remplir(kind, q, options.choixVide, [&options](const QSqlQuery &r) {
        QString t;
        if (options.avecNumeros)
            t += nzText(r.value(0));
        if (options.avecNumeros && options.avecNoms)
            t += QStringLiteral(" - ");
        if (options.avecNoms)
            t += nzText(r.value(1));
        return t;
    });
}

} // namespace qp::reference
