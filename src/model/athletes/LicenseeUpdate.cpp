/*
 * Compares an athlete with the licensee of the same licence and, on request, writes the licensee's
 * data over the athlete. The catalogue gives the list of shared fields once, and its order is also
 * the order of the values in the positional overload of the comparison. One pass over that list
 * builds the update, the values to show and the verdict whether anything differs. The update then
 * goes to the athlete's row, either against the values the caller has already read or through the
 * dictionary writer.
 */
#include "model/athletes/LicenseeUpdate.h"

#include "core/Names.h"
#include "database/Catalogue.h"
#include "database/SearchKeys.h"
#include "model/athletes/AthleteWriter.h"
#include "model/athletes/ReferencesLues.h"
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

// A value as the detail of the comparison shows it: a yes/no field as the
// grids show it ("Oui", "Non"), never as its stored -1 or 0; Null as the
// empty text; the rest as its text.
QString texteAffiche(const schema::FieldDef &def, const QVariant &v)
{
    if (def.type == schema::FieldType::Boolean && !valeurVide(v))
        return Database::fromStored(v) ? QStringLiteral("Oui") : QStringLiteral("Non");
    return nzText(v);
}

// Null and the empty text are equal here, and case does not count.
bool sameText(const QVariant &a, const QVariant &b)
{
    return nzText(a).compare(nzText(b), Qt::CaseInsensitive) == 0;
}

// One licensee row: throws for a failed search, nothing when not found.
std::optional<QVariantMap> search(Database &db, const QString &licence, std::optional<qint32> noCompetition)
{
    // Exactly one source is searched: the competition's athletes when a competition number is
    // given, the licensees otherwise.
    const reference::AthletesTrouves trouves =
        reference::RechercherLicencie(db, reference::ModeRecherche::Licence, licence,
                                      {.dansCompetition = noCompetition.has_value(),
                                       .dansLicencies = !noCompetition,
                                       .noCompetition = noCompetition.value_or(0)});
    const reference::OrigineAthlete attendue =
        noCompetition ? reference::OrigineAthlete::Competition : reference::OrigineAthlete::Licencies;
    // The origin is checked before the first row is taken, so a search that found nothing never
    // reaches first().
    if (trouves.origine == attendue)
        return trouves.lignes.first();
    return std::nullopt;
}

// The definition is a pointer into the catalogue's table, which must therefore stay in place as
// long as the list is used.
struct ChampLicencie {
    QString name; // lower case
    const schema::FieldDef *def = nullptr;
};

// The licensee's fields the athlete takes, in the table's order: the fields
// the athlete has too, and the birth date (to its birth field); the search
// keys follow the names. Worked out once from the catalogue.
const QList<ChampLicencie> &champsPris()
{
    static const QList<ChampLicencie> champs = [] {
        QList<ChampLicencie> out;
        const schema::TableDef &athletes = schema::table(QStringLiteral("tAthlete"));
        for (const schema::FieldDef &def : schema::table(QStringLiteral("tLicencie")).fields) {
            const QString name = def.name.toLower();
            // The birth date is let in by name because the athlete keeps it under another field,
            // "anneenaissance". Search keys are left out.
            if ((athletes.hasField(name) || name == QLatin1String("datenaissance")) &&
                !schema::isSearchKey(athletes.name, name))
                out.append({name, &def});
        }
        return out;
    }();
    return champs;
}

// The place of a field among champsPris().
qsizetype placeLicencie(QLatin1StringView name)
{
    const QList<ChampLicencie> &champs = champsPris();
    for (qsizetype i = 0; i < champs.size(); ++i)
        if (champs[i].name == name)
            return i;
    return -1;
}

} // namespace

// A caller of the overload that takes a list must give its values in this order, since they are
// matched by place alone.
QStringList champsLicencieCompares()
{
    QStringList noms;
    for (const ChampLicencie &c : champsPris())
        noms << c.name;
    return noms;
}

// Puts the licensee's values in the order of champsPris() and hands over to the positional
// overload. Without an athlete no reader is passed, so the lambda never touches the null pointer.
MiseAJourLicencie comparerAuLicencie(const AthleteContext &c, const QVariantMap &licencie, const QVariantMap *athlete,
                                     bool valeursAffichees)
{
    QList<QVariant> valeurs;
    valeurs.reserve(champsPris().size());
    for (const ChampLicencie &champ : champsPris())
        valeurs << licencie.value(champ.name);
    const LectureAthlete lecture = [athlete](const QString &name) { return athlete->value(name); };
    return comparerAuLicencie(c, valeurs, athlete ? &lecture : nullptr, valeursAffichees);
}

// The athlete is read through a function, field by field and only when needed: once a difference
// is known, further fields are read only if the values are to be shown.
MiseAJourLicencie comparerAuLicencie(const AthleteContext &c, const QList<QVariant> &licencie,
                                     const LectureAthlete *athlete, bool valeursAffichees)
{
    static const qsizetype placeNaissance = placeLicencie(QLatin1StringView("datenaissance"));
    static const qsizetype placeSexe = placeLicencie(QLatin1StringView("sexe"));
    // A field missing from the list has place -1 and reads as Null.
    const auto duLicencie = [&licencie](qsizetype place) { return place < 0 ? QVariant() : licencie.value(place); };
    MiseAJourLicencie out;
    LicenseeComparison &result = out.comparison;
    schema::FieldValues &update = out.update;
    // The club gives four values (its number, the real club, its department
    // and league), the birth date two.
    update.reserve(champsPris().size() + 4);
    bool differs = false;
    // Old values are collected only when they are to be shown and there is an athlete; otherwise
    // this call reads nothing.
    const auto compareOld = [&](const QString &name, const schema::FieldDef *def = nullptr) {
        if (athlete && valeursAffichees)
            result.oldValues.insert(name, def ? texteAffiche(*def, (*athlete)(name)) : nzText((*athlete)(name)));
    };
    const auto nouvelle = [&](const QString &name, const QVariant &valeur) {
        if (valeursAffichees)
            result.newValues.insert(name, valeur);
    };

    // Worked out before the loop because the category needs the birth date whatever the place of
    // the two fields in the table. An invalid date gives an empty text.
    const QDate birth = dateStockee(duLicencie(placeNaissance));
    const QString birthText = birth.isValid() ? formatDate(birth) : QString();
    const QList<ChampLicencie> &champs = champsPris();
    for (qsizetype place = 0; place < champs.size(); ++place) {
        const QString &name = champs[place].name;
        const schema::FieldDef &def = *champs[place].def;
        const QVariant value = licencie.value(place);
        if (name == QLatin1String("noclub")) {
            // The licensee's own club is kept as the real club, while "noclub" takes the club that
            // noClubAvecMaitre answers. When it answers none, "noclub" is neither written nor
            // compared.
            update.append({QStringLiteral("noclubreel"), value});
            if (const std::optional<QString> club = noClubAvecMaitre(c, value)) {
                const QString &noClub = *club;
                update.append({name, noClub});
                nouvelle(name, noClub);
                // The department of the club number and its league, when the
                // department table has it; else neither is written.
                const QString departement = noClub.left(3);
                // The department is the first three characters of the club number: "0750012" gives
                // "075". Both fields are written together or not at all, so a department never
                // stands beside the league of another.
                if (const std::optional<QString> ligue = ligueDepartement(c, departement)) {
                    update.append({QStringLiteral("nodept"), departement});
                    update.append({QStringLiteral("noligue"), *ligue});
                }
                // A change of either the club or the real club is a difference.
                if (athlete && !differs &&
                    (!sameText((*athlete)(name), noClub) || !sameText((*athlete)(QStringLiteral("noclubreel")), value)))
                    differs = true;
            }
            compareOld(name);
        } else if (name == QLatin1String("categorie")) {
            reference::OptionsCategorieCalcul options = reglesCategorie(c);
            // The priority of non-official categories is turned off for this computation, whatever
            // the competition's own setting.
            options.nonOfficielPrioritaire = false;
            const std::optional<QString> computed =
                categorieCalculee(c, birthText, nzText(duLicencie(placeSexe)), options);
            // The licensee's stored category serves only when none can be computed from the birth
            // date and the sex.
            const QVariant categorie = computed ? QVariant(*computed) : value;
            update.append({name, categorie});
            nouvelle(name, categorie);
            if (athlete && !differs && !sameText((*athlete)(name), categorie))
                differs = true;
            compareOld(name);
        } else if (name == QLatin1String("datenaissance")) {
            // Shown at its place; compared and written through the athlete's
            // birth field, which the row gives last.
            update.append({name, value});
            nouvelle(name, birthText);
        } else {
            update.append({name, value});
            if (valeursAffichees) {
                if (isNumber(def.type))
                    nouvelle(name, value.isNull() ? QVariant() : QVariant(value.toDouble()));
                else if (def.type == schema::FieldType::Date)
                    nouvelle(name, dateStockee(value).isValid() ? formatDate(dateStockee(value)) : QString());
                else
                    nouvelle(name, texteAffiche(def, value));
            }
            // The update date is written and shown but never makes the athlete differ; otherwise a
            // new date alone would call for a write.
            if (name == QLatin1String("datemaj") || !athlete)
                continue;
            // Once a field differs, the others are read for the values shown
            // only.
            if (differs) {
                compareOld(name, &def);
                continue;
            }
            const QVariant held = (*athlete)(name);
            // Texts are compared without regard to case, Null being empty. For the other types a
            // Null on either side is no difference, and two yes/no values stored differently are
            // equal when they mean the same.
            if (def.isText())
                differs = differs || !sameText(held, value);
            else if (!held.isNull() && !value.isNull() && held.toString() != value.toString())
                differs = differs || !(def.type == schema::FieldType::Boolean &&
                                       Database::fromStored(held) == Database::fromStored(value));
            compareOld(name, &def);
        }
    }

    // The birth date again, under the name of the athlete's birth field: the
    // last field of the licensee's row.
    const QString key = QStringLiteral("anneenaissance");
    update.append({key, birth.isValid() ? QVariant(birthText) : QVariant()});
    nouvelle(key, birthText);
    if (athlete && !differs) {
        const QString held = nzText((*athlete)(key));
        // An athlete may hold only a year. A held "1985" then matches any licensee born in 1985,
        // while a full date must match the whole text. A held year against a licensee without a
        // valid birth date is a difference.
        const std::optional<double> year = toNumber(held);
        if (year ? (!birth.isValid() || static_cast<int>(*year) != birth.year())
                 : held.compare(birthText, Qt::CaseInsensitive) != 0)
            differs = true;
    }
    compareOld(key);

    // Without an athlete the result always differs, which lets the caller's write go ahead.
    result.differs = !athlete || differs;
    return out;
}

// Drops the empty values and keeps the order of the rest, so that writing the result leaves the
// athlete's fields alone where the licensee has nothing.
schema::FieldValues valeursDonnees(const schema::FieldValues &update)
{
    schema::FieldValues given;
    given.reserve(update.size());
    for (const auto &[name, value] : update)
        if (!valeurVide(value))
            given.append({name, value});
    return given;
}

// Answers nothing when the licence is unknown or the name given is not the licensee's; an empty
// name skips that test. Otherwise the comparison is returned, with the number written when there
// was a write.
std::optional<LicenseeComparison> UpdateAthleteFromLicencie(const AthleteContext &c, const LicenseeUpdate &u)
{
    const std::optional<QVariantMap> licensee = search(c.db, u.licence, std::nullopt);
    if (!licensee)
        return std::nullopt;
    // Names compared as names: the imports take accents off (PERON is the
    // licensee PÉRON).
    if (!u.nom.isEmpty() && !names::same(u.nom, nzText(licensee->value(QStringLiteral("nom")))))
        return std::nullopt;
    // Values already read can stand for the athlete only with its number, which the direct write
    // below needs.
    const bool commeLu = u.lu && u.noAthlete;
    std::optional<QVariantMap> athlete;
    if (commeLu) {
        QVariantMap lu;
        // The comparison asks for fields by lower-case names, so the keys are lowered here; a key
        // in another case would read as Null.
        for (const auto &[name, value] : *u.lu)
            lu.insert(name.toLower(), value);
        athlete = std::move(lu);
    } else {
        athlete = search(c.db, u.licence, c.rules.noCompetition);
    }
    MiseAJourLicencie maj = comparerAuLicencie(c, *licensee, athlete ? &*athlete : nullptr);
    // The write needs both the caller's request and a difference, so an athlete already up to date
    // is not touched.
    if (u.write && maj.comparison.differs) {
        OrderedDict update(KeyMode::LowerCase);
        for (const auto &[name, value] : u.keepWhereLicenseeEmpty ? valeursDonnees(maj.update) : maj.update)
            update.insert(name, value);
        if (commeLu) {
            QList<Finding> findings;
            const schema::FieldValues values = preparerDepuisDico(c, update, findings);
            // The row is written by its number, with the values it was read with passed beside the
            // new ones.
            schema::writeRow(c.db, QStringLiteral("tAthlete"), values, *u.noAthlete, schema::asReadOf(values, *u.lu));
            maj.comparison.written = *u.noAthlete;
        } else {
            // The number reported is the one the writer answers, since the caller may have given
            // none.
            maj.comparison.written = UpdateAthleteFromDico(c, update, u.noAthlete).noAthlete;
        }
    }
    return maj.comparison;
}

} // namespace qp::athletes
