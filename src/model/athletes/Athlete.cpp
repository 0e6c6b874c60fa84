/*
 * Builds Athlete values from database rows and reads dates that arrive either as real dates or as
 * ISO text. GetAthlete fetches one row by number and hands it to Athlete::fromRow, and
 * texteNaissance relies on dateStockee to tell a stored date from a bare year or other text.
 */
#include "model/athletes/Athlete.h"

#include "core/Runtime.h"
#include "platform/Database.h"

namespace qp::athletes
{

// Map keys are compared case-sensitively, so the row must carry lower-case names; a field missing
// from it leaves a null value, or 0 for the two numbers.
Athlete Athlete::fromRow(const QVariantMap &row)
{
    const auto v = [&row](const char *field) { return row.value(QString::fromLatin1(field)); };
    Athlete a;
    a.noAthlete = v("noathlete").toInt();
    a.noCompetition = v("nocompetition").toInt();
    a.noLicence = v("nolicence");
    a.noClub = v("noclub");
    a.noDept = v("nodept");
    a.noLigue = v("noligue");
    a.categorie = v("categorie");
    a.sexe = v("sexe");
    a.nom = v("nom");
    a.prenom = v("prenom");
    a.anneeNaissance = v("anneenaissance");
    a.anPremLicence = v("anpremlicence");
    a.dateValidLicence = v("datevalidlicence");
    a.dateMutation = v("datemutation");
    a.codeMute = v("codemute");
    a.niveauClasseAn1 = v("niveauclassean_1");
    a.nationalite = v("nationalite");
    a.codeEtranger = v("codeetranger");
    a.dateCarteSejour = v("datecartesejour");
    a.datePremLicenceClub = v("datepremlicenceclub");
    a.dateMaj = v("datemaj");
    a.officiel = v("officiel");
    a.entraineur = v("entraineur");
    a.adresse1 = v("adresse1");
    a.adresse2 = v("adresse2");
    a.codePostal = v("codepostal");
    a.ville = v("ville");
    a.tel = v("tel");
    a.email = v("email");
    a.pratiquant = Database::fromStored(v("pratiquant"));
    a.typeLicence = v("typelicence");
    a.noClubReel = v("noclubreel");
    return a;
}

std::optional<Athlete> GetAthlete(Database &db, qint32 noAthlete)
{
    const QList<QVariantMap> rows = db.rows(QStringLiteral("SELECT * FROM tAthlete WHERE NoAthlete = ?"), {noAthlete});
    if (rows.isEmpty())
        return std::nullopt;
    return Athlete::fromRow(rows.first());
}

QDate dateStockee(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return v.toDate();
    // An ISO date fills ten characters, so "2008-05-14 00:00:00" is read as 2008-05-14.
    return parseIsoDate(QStringView(nzText(v)).left(10));
}

QVariant texteNaissance(const QVariant &v)
{
    // Null stays null here, where nzText would turn it into a text.
    if (v.isNull())
        return v;
    const QDate d = dateStockee(v);
    // "2008-05-14" becomes "14/05/2008", while a bare year goes through unchanged.
    return d.isValid() ? QVariant(formatDate(d)) : QVariant(nzText(v));
}

} // namespace qp::athletes
