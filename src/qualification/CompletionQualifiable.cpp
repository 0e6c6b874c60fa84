/*
 * Turns a licence number or an event code into the values that complete a row, without writing any
 * row itself. A licence goes through the licensee search, then its club through clubQualifiable,
 * and its birth date and the competition date through lireDate before the category is computed. An
 * unknown licence still yields the full set of columns, with Null values.
 */
#include "qualification/CompletionQualifiable.h"

#include "core/Runtime.h"
#include "platform/Database.h"
#include "reference/AthleteLookup.h"
#include "reference/Clubs.h"
#include "rules/RecherchesSaisie.h"

namespace qp::qualification
{

QDate lireDate(const QVariant &valeur, const QDate &aujourdhui)
{
    if (valeur.isNull())
        return {};
    if (valeur.metaType().id() == QMetaType::QDate)
        return valeur.toDate();
    const QString t = valeur.toString().trimmed();
    // Ten characters drop a time part: "2024-03-09 00:00:00" reads as 2024-03-09. "09/03/2024" is
    // no ISO date and goes on to parseDate.
    const QDate iso = QDate::fromString(t.left(10), Qt::ISODate);
    return iso.isValid() ? iso : parseDate(t, aujourdhui);
}

std::optional<ClubQualifiable> clubQualifiable(Database &db, const QVariant &noClub, bool clubMaitre)
{
    const std::optional<reference::Club> club = reference::GetClubAvecMaitre(db, noClub, !clubMaitre, clubMaitre);
    if (!club)
        return std::nullopt;
    ClubQualifiable c{club->noClub, {}, {}};
    // The department is the first three characters of the club's number, 075 for a club 075012.
    // Department and league both stay Null unless it is found.
    const QString dept = club->noClub.left(3);
    if (reference::GetLigueDepartement(db, dept)) {
        c.noDept = dept;
        c.noLigue = club->noLigue.isEmpty() ? QVariant() : QVariant(club->noLigue);
    }
    return c;
}

QVariantMap AffecterLicencie(Database &db, Interaction &ui, const QVariant &noLicence, const QVariant &debutCompetition,
                             const OptionsCompletion &options)
{
    const QString licence = noLicence.isNull() ? QString() : noLicence.toString();
    QVariantMap lic;
    if (!licence.isEmpty()) {
        const reference::AthletesTrouves t = reference::RechercherLicencie(
            db, reference::ModeRecherche::Licence, licence, {.dansLicencies = true, .naissanceLicencie = true});
        lic = t.premiere();
    }
    const auto valeur = [&lic](const char *champ) {
        const QVariant v = lic.value(QLatin1String(champ));
        return v.isValid() ? v : QVariant();
    };
    QVariantMap r;
    r.insert(QStringLiteral("nom"), valeur("nom"));
    r.insert(QStringLiteral("prenom"), valeur("prenom"));
    r.insert(QStringLiteral("sexe"), valeur("sexe"));
    // The birth date as the birth text of the row (dd/MM/yyyy).
    const QVariant naissance = valeur("anneenaissance");
    const QDate dateNaissance = lireDate(naissance, options.categories.aujourdhui);
    // A birth text that cannot be read as a date is kept as it stands. The category computation
    // below takes its birth date from this entry, so it must be filled first.
    r.insert(QStringLiteral("anneenaissance"),
             naissance.isNull() ? QVariant()
                                : QVariant(dateNaissance.isValid() ? formatDate(dateNaissance) : naissance.toString()));
    const QVariant noClub = valeur("noclub");
    if (const std::optional<ClubQualifiable> club =
            noClub.isNull() ? std::nullopt : clubQualifiable(db, noClub, options.clubMaitre)) {
        r.insert(QStringLiteral("noclub"), club->noClub);
        r.insert(QStringLiteral("nodept"), club->noDept);
        r.insert(QStringLiteral("noligue"), club->noLigue);
    } else {
        // A club that is not found keeps the licensee's number, without department or league.
        r.insert(QStringLiteral("noclub"), noClub);
        r.insert(QStringLiteral("nodept"), QVariant());
        r.insert(QStringLiteral("noligue"), QVariant());
    }
    const QVariant nat = valeur("nationalite");
    r.insert(QStringLiteral("nationalite"),
             nat.isNull() || nat.toString().isEmpty() ? QVariant() : QVariant(properCase(nat.toString())));
    QVariant categorie = valeur("categorie");
    const QDate date = lireDate(debutCompetition, options.categories.aujourdhui);
    // A licensee without a category stays without one, and a missing birth or competition date
    // leaves the stored category. Otherwise the computed one replaces it, Null included.
    if (!categorie.isNull() && date.isValid() && !naissance.isNull()) {
        reference::OptionsCategorieCalcul o = options.categories;
        o.reference = date;
        const std::optional<QString> c = reference::GetCategorieCalcul(
            db, ui, r.value(QStringLiteral("anneenaissance")).toString(), valeur("sexe").toString(), o);
        categorie = c ? QVariant(*c) : QVariant();
    }
    r.insert(QStringLiteral("categorie"), categorie);
    return r;
}

EpreuveQualifiable AffecterEpreuve(Database &db, const QString &codeAppel)
{
    EpreuveQualifiable e;
    if (const std::optional<QString> nom = rules::GetNomEpreuveFromCodeAppel(db, codeAppel))
        e.nomCourse = *nom;
    // The flag depends on the code alone, so it can be set even when no name was found.
    e.epreuveDuree = rules::IsEpreuveDuree(codeAppel);
    return e;
}

} // namespace qp::qualification
