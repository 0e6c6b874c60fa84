#include "model/athletes/AthleteWriter.h"

#include "core/Names.h"
#include "database/Catalogue.h"
#include "database/RowWriter.h"
#include "database/SearchKeys.h"
#include "database/ValueConversion.h"
#include "model/athletes/ReferencesLues.h"
#include "platform/Database.h"
#include "reference/ReferenceAdapter.h"
#include "rules/Validation.h"

namespace qp::athletes
{

namespace
{

const QString kWrittenTable = QStringLiteral("tAthlete");

// The category of a birth value and a sex (null: not given), when both are
// given and the birth value is not Null; nothing when the rules give none.
// An unreadable birth value gives nothing and a finding (628) for the caller
// to show once the write has ended.
std::optional<QString> computedCategory(const AthleteContext &c, const QVariant *birthGiven, const QVariant *sex,
                                        QList<Finding> &findings)
{
    if (!birthGiven || !sex || birthGiven->isNull())
        return std::nullopt;
    const QVariant &birth = *birthGiven;
    try {
        return categorieCalculee(c, birth.toString(), nzText(*sex), reglesCategorie(c));
    } catch (const Error &e) {
        if (e.number() != customError(628))
            throw;
        findings << Finding{.message = 628, .field = QStringLiteral("anneenaissance"), .context = birth.toString()};
        return std::nullopt;
    }
}

QVariant properCased(const QVariant &v)
{
    return v.isNull() ? v : QVariant(properCase(v.toString()));
}

QVariant nameCased(const QVariant &v)
{
    return v.isNull() ? v : QVariant(names::cased(v.toString()));
}

bool rowExists(Database &db, qint32 noAthlete, std::optional<qint32> noCompetition = std::nullopt)
{
    if (noCompetition)
        return !db.scalar(QStringLiteral("SELECT 1 FROM tAthlete WHERE NoAthlete = ? AND NoCompetition = ?"),
                          {noAthlete, *noCompetition})
                    .isNull();
    return !db.scalar(QStringLiteral("SELECT 1 FROM tAthlete WHERE NoAthlete = ?"), {noAthlete}).isNull();
}

// The licence number checked as for a typed one, against the person the
// dictionary describes (the athlete being changed is not another person);
// with `libre` nobody holds it.
std::optional<Finding> checkLicence(const AthleteContext &c, const OrderedDict &fields, std::optional<qint32> own,
                                    bool libre)
{
    rules::ValidationDict dict(KeyMode::LowerCase);
    dict.reserve(5);
    // The names only say whose number it is: without a holder to look up
    // (`libre`) they take no part in the check.
    static const QString kNoms[] = {QStringLiteral("nom"), QStringLiteral("prenom")};
    if (!libre)
        for (const QString &f : kNoms)
            if (fields.contains(f))
                dict.insert(f, rules::ValidationItem{fields.value(f), {}});
    if (const QString sexe = QStringLiteral("sexe"); fields.contains(sexe))
        dict.insert(sexe, rules::ValidationItem{fields.value(sexe), {}});
    if (own)
        dict.insert(QStringLiteral("noathlete"), rules::ValidationItem{*own, {}});
    dict.insert(QStringLiteral("nolicence"), rules::ValidationItem{fields.value(QStringLiteral("nolicence")), {}});
    return rules::ControleDonnees(
        c.db, dict,
        rules::ValidationContext{.today = c.rules.categories.aujourdhui,
                                 .noCompetition = libre ? std::nullopt : std::optional(c.rules.noCompetition)});
}

} // namespace

const ChampsAthlete &champsAthlete()
{
    static const ChampsAthlete champs = [] {
        ChampsAthlete c;
        for (const schema::FieldDef &def : schema::table(kWrittenTable).fields) {
            const QString nom = def.name.toLower();
            if (def.autoIncrement || schema::isSearchKey(kWrittenTable, nom))
                continue;
            c.places.insert(nom, c.defs.size());
            c.noms.append(nom);
            c.defs.append(&def);
        }
        return c;
    }();
    return champs;
}

const schema::FieldDef *ChampsAthlete::champ(const QString &name) const
{
    if (const auto it = places.constFind(name); it != places.cend())
        return defs[*it];
    // A name in other letters' case.
    const auto it = places.constFind(name.toLower());
    return it == places.cend() ? nullptr : defs[*it];
}

AthletePrepare preparerAthlete(const AthleteContext &c, const OrderedDict &fields, std::optional<qint32> existant,
                               LicenceTypes *types, bool licenceLibre)
{
    const ChampsAthlete &champs = champsAthlete();
    AthletePrepare prepare;
    schema::FieldValues &values = prepare.values;
    values.reserve(fields.size() + 5);
    const auto put = [&](const QString &name, const QVariant &value) {
        const schema::FieldDef *def = champs.champ(name);
        if (!def)
            return; // a key that names no athlete field is left out
        if (!schema::convertValue(value, def->type)) {
            prepare.findings << Finding{.message = schema::kMessageValeurIncorrecte, .field = name};
            return;
        }
        values.append({name, value});
    };

    for (const auto &[name, value] : fields) {
        if (name == QLatin1String("nolicence")) {
            if (std::optional<Finding> refused = checkLicence(c, fields, existant, licenceLibre)) {
                prepare.findings << *refused;
                continue;
            }
            put(name, value);
        } else if (name == QLatin1String("nationalite")) {
            put(name, properCased(value));
        } else if (name == QLatin1String("prenom")) {
            put(name, nameCased(value));
        } else if (name == QLatin1String("nom")) {
            put(name, value.isNull() ? value : QVariant(value.toString().trimmed().toUpper()));
        } else if (name == QLatin1String("pratiquant")) {
            const std::optional<QVariant> stored = schema::convertValue(value, schema::FieldType::Boolean);
            put(name, stored ? QVariant(Database::fromStored(*stored)) : value);
        } else if (name == QLatin1String("categorie")) {
            const std::optional<QString> computed =
                computedCategory(c, fields.find(QStringLiteral("anneenaissance")), fields.find(QStringLiteral("sexe")),
                                 prepare.findings);
            prepare.categorieCalculee = computed.has_value();
            put(name, computed ? QVariant(*computed) : value);
        } else if (name == QLatin1String("typelicence")) {
            QVariant type = value;
            if (types && !value.isNull()) {
                const QString key = value.toString().toUpper();
                if (types->replacements.contains(key))
                    type = types->replacements.value(key);
                else if (!types->known.contains(key))
                    types->unknownFound.add(key, value.toString());
            }
            put(name, type);
        } else if (name != QLatin1String("nocompetition")) {
            put(name, value);
        }
    }
    // Defaults complete a new athlete; an existing one keeps what it has:
    // "?" and Null written over it would lose the category, nationality and
    // licence type it holds.
    if (!existant) {
        static const std::pair<QString, QVariant> defaults[] = {{QStringLiteral("codemute"), 0},
                                                                {QStringLiteral("pratiquant"), true},
                                                                {QStringLiteral("nationalite"), QStringLiteral("?")},
                                                                {QStringLiteral("categorie"), QStringLiteral("?")}};
        for (const auto &[name, value] : defaults) {
            if (!fields.contains(name))
                values.append({name, value});
        }
    }
    values.append({QStringLiteral("nocompetition"), c.rules.noCompetition});
    return prepare;
}

SavedAthlete SaveAthlete(const AthleteContext &c, const OrderedDict &fields, std::optional<qint32> noAthlete,
                         LicenceTypes *types, schema::RowInserter *nouveaux)
{
    const bool existing = noAthlete && rowExists(c.db, *noAthlete);
    const AthletePrepare prepare = preparerAthlete(c, fields, existing ? noAthlete : std::nullopt, types);
    SavedAthlete saved{.findings = prepare.findings, .categorieCalculee = prepare.categorieCalculee};
    if (nouveaux && !existing)
        saved.noAthlete = static_cast<qint32>(nouveaux->insert(prepare.values));
    else
        saved.noAthlete = static_cast<qint32>(schema::writeRow(
            c.db, kWrittenTable, prepare.values, existing ? std::optional<qint64>(*noAthlete) : std::nullopt));
    return saved;
}

namespace
{

// The value of a field among the pairs given (the first), null when absent.
template <typename Paires> const QVariant *valeurDonnee(const Paires &fields, QLatin1StringView name)
{
    for (const auto &[key, value] : fields)
        if (key == name)
            return &value;
    return nullptr;
}

// The values UpdateAthleteFromDico writes for the pairs (lower-case names)
// of a dictionary or of a list of values, each field once.
template <typename Paires>
schema::FieldValues preparerPaires(const AthleteContext &c, const Paires &fields, QList<Finding> &findings,
                                   bool clubDuLicencie)
{
    const ChampsAthlete &champs = champsAthlete();
    schema::FieldValues values;
    values.reserve(fields.size() + 2);
    for (const auto &[name, value] : fields) {
        const schema::FieldDef *def = champs.champ(name);
        if (!def || name == QLatin1String("nocompetition"))
            continue;
        if (name == QLatin1String("nationalite")) {
            values.append({name, properCase(nzText(value))});
        } else if (name == QLatin1String("prenom")) {
            values.append({name, names::cased(nzText(value))});
        } else if (name == QLatin1String("categorie")) {
            const std::optional<QString> computed =
                computedCategory(c, valeurDonnee(fields, QLatin1StringView("anneenaissance")),
                                 valeurDonnee(fields, QLatin1StringView("sexe")), findings);
            values.append({name, computed ? QVariant(*computed) : value});
        } else {
            values.append({name, value});
        }
    }
    // With a licence and no club, the licensee's club (or its master club).
    const QVariant *licence = valeurDonnee(fields, QLatin1StringView("nolicence"));
    if (clubDuLicencie && licence && !valeurDonnee(fields, QLatin1StringView("noclub"))) {
        const reference::AthletesTrouves licencies =
            reference::RechercherLicencie(c.db, reference::ModeRecherche::Licence, *licence, {.dansLicencies = true});
        if (licencies.origine == reference::OrigineAthlete::Licencies) {
            if (const std::optional<reference::Club> club =
                    clubAvecMaitre(c, licencies.lignes.first().value(QStringLiteral("noclub"))))
                values.append({QStringLiteral("noclub"), club->noClub});
        }
    }
    values.append({QStringLiteral("nocompetition"), c.rules.noCompetition});
    return values;
}

} // namespace

schema::FieldValues preparerDepuisDico(const AthleteContext &c, const OrderedDict &fields, QList<Finding> &findings,
                                       bool clubDuLicencie)
{
    return preparerPaires(c, fields, findings, clubDuLicencie);
}

schema::FieldValues preparerDepuisValeurs(const AthleteContext &c, const schema::FieldValues &fields,
                                          QList<Finding> &findings, bool clubDuLicencie)
{
    return preparerPaires(c, fields, findings, clubDuLicencie);
}

SavedAthlete UpdateAthleteFromDico(const AthleteContext &c, const OrderedDict &fields, std::optional<qint32> noAthlete)
{
    SavedAthlete saved;
    const bool existing = noAthlete && rowExists(c.db, *noAthlete, c.rules.noCompetition);
    const schema::FieldValues values = preparerDepuisDico(c, fields, saved.findings);
    saved.noAthlete = static_cast<qint32>(
        schema::writeRow(c.db, kWrittenTable, values, existing ? std::optional<qint64>(*noAthlete) : std::nullopt));
    return saved;
}

} // namespace qp::athletes
