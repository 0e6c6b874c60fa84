#include "model/athletes/LicenseeUpdate.h"

#include "core/Names.h"
#include "database/Catalogue.h"
#include "database/SearchKeys.h"
#include "model/athletes/AthleteWriter.h"
#include "platform/Database.h"
#include "reference/Clubs.h"
#include "reference/ReferenceAdapter.h"

namespace qp::athletes
{

namespace
{

bool isNumber(schema::FieldType t)
{
    return t == schema::FieldType::Byte || t == schema::FieldType::Integer || t == schema::FieldType::Long ||
           t == schema::FieldType::Double;
}

bool sameText(const QVariant &a, const QVariant &b)
{
    return nzText(a).compare(nzText(b), Qt::CaseInsensitive) == 0;
}

// One licensee row: throws for a failed search, nothing when not found.
std::optional<QVariantMap> search(Database &db, const QString &licence, std::optional<qint32> noCompetition)
{
    const reference::AthletesTrouves trouves =
        reference::RechercherLicencie(db, reference::ModeRecherche::Licence, licence,
                                      {.dansCompetition = noCompetition.has_value(),
                                       .dansLicencies = !noCompetition,
                                       .noCompetition = noCompetition.value_or(0)});
    const reference::OrigineAthlete attendue =
        noCompetition ? reference::OrigineAthlete::Competition : reference::OrigineAthlete::Licencies;
    if (trouves.origine == attendue)
        return trouves.lignes.first();
    return std::nullopt;
}

} // namespace

std::optional<LicenseeComparison> UpdateAthleteFromLicencie(const AthleteContext &c, const LicenseeUpdate &u)
{
    const std::optional<QVariantMap> licensee = search(c.db, u.licence, std::nullopt);
    if (!licensee)
        return std::nullopt;
    // Names compared as names: the imports take accents off (PERON is the
    // licensee PÉRON).
    if (!u.nom.isEmpty() && !names::same(u.nom, nzText(licensee->value(QStringLiteral("nom")))))
        return std::nullopt;
    const std::optional<QVariantMap> athlete = search(c.db, u.licence, c.rules.noCompetition);

    LicenseeComparison result;
    OrderedDict update(KeyMode::LowerCase);
    bool differs = false;
    const auto compareOld = [&](const QString &name) {
        if (athlete)
            result.oldValues.insert(name, nzText(athlete->value(name)));
    };

    const QDate birth = dateStockee(licensee->value(QStringLiteral("datenaissance")));
    const QString birthText = birth.isValid() ? formatDate(birth) : QString();
    const schema::TableDef &athletes = schema::table(QStringLiteral("tAthlete"));
    for (const schema::FieldDef &def : schema::table(QStringLiteral("tLicencie")).fields) {
        const QString name = def.name.toLower();
        // Only the fields the athlete has too (the birth date goes to its birth
        // field); the search keys follow the names.
        if ((!athletes.hasField(name) && name != QLatin1String("datenaissance")) ||
            schema::isSearchKey(athletes.name, name))
            continue;
        const QVariant value = licensee->value(name);
        if (name == QLatin1String("noclub")) {
            update.insert(QStringLiteral("noclubreel"), value);
            if (const std::optional<reference::Club> club =
                    reference::GetClubAvecMaitre(c.db, value, std::nullopt, c.rules.clubMaitre)) {
                const QString noClub = club->noClub;
                update.insert(name, noClub);
                result.newValues.insert(name, noClub);
                // The department's league, as the licensee table's update has
                // it; a department the base does not list (it may list only a
                // few) is the club's all the same, with the club's league, as
                // for a typed licence.
                const reference::LieuClub lieu = reference::lieuDuClub(
                    *club, reference::GetLigueDepartement(c.db, noClub.left(3)), reference::PrioriteLigue::Departement);
                if (!lieu.noDept.isNull())
                    update.insert(QStringLiteral("nodept"), lieu.noDept);
                if (!lieu.noLigue.isNull() || !lieu.noDept.isNull())
                    update.insert(QStringLiteral("noligue"), lieu.noLigue);
                if (athlete && (!sameText(athlete->value(name), noClub) ||
                                !sameText(athlete->value(QStringLiteral("noclubreel")), value)))
                    differs = true;
            }
            compareOld(name);
        } else if (name == QLatin1String("categorie")) {
            reference::OptionsCategorieCalcul options = c.rules.categories;
            options.nonOfficielPrioritaire = false;
            options.reference = c.rules.debutCompetition;
            const std::optional<QString> computed =
                reference::CategorieCalcul(c.db, birthText, nzText(licensee->value(QStringLiteral("sexe"))), options);
            const QVariant categorie = computed ? QVariant(*computed) : value;
            update.insert(name, categorie);
            result.newValues.insert(name, categorie);
            if (athlete && !sameText(athlete->value(name), categorie))
                differs = true;
            compareOld(name);
        } else if (name == QLatin1String("datenaissance")) {
            // Compared and written through the athlete's birth field.
            update.insert(name, value);
            const QString key = QStringLiteral("anneenaissance");
            update.insert(key, birth.isValid() ? QVariant(birthText) : QVariant());
            result.newValues.insert(key, birthText);
            if (athlete) {
                const QString held = nzText(athlete->value(key));
                const std::optional<double> year = toNumber(held);
                if (year ? (!birth.isValid() || static_cast<int>(*year) != birth.year())
                         : held.compare(birthText, Qt::CaseInsensitive) != 0)
                    differs = true;
            }
            compareOld(key);
        } else {
            update.insert(name, value);
            if (isNumber(def.type))
                result.newValues.insert(name, value.isNull() ? QVariant() : QVariant(value.toDouble()));
            else if (def.type == schema::FieldType::Date)
                result.newValues.insert(name,
                                        dateStockee(value).isValid() ? formatDate(dateStockee(value)) : QString());
            else
                result.newValues.insert(name, nzText(value));
            if (name == QLatin1String("datemaj") || !athlete)
                continue;
            const QVariant held = athlete->value(name);
            if (def.isText())
                differs = differs || !sameText(held, value);
            else if (!held.isNull() && !value.isNull() && held.toString() != value.toString())
                differs = differs || !(def.type == schema::FieldType::Boolean &&
                                       Database::fromStored(held) == Database::fromStored(value));
            compareOld(name);
        }
    }

    result.differs = !athlete || differs;
    if (u.write && result.differs) {
        if (u.keepWhereLicenseeEmpty) {
            OrderedDict given(KeyMode::LowerCase);
            for (const auto &[name, value] : update)
                if (!nzText(value).isEmpty())
                    given.insert(name, value);
            update = given;
        }
        result.written = UpdateAthleteFromDico(c, update, u.noAthlete).noAthlete;
    }
    return result;
}

} // namespace qp::athletes
