#include "model/athletes/AthleteWriter.h"

#include "core/Names.h"
#include "database/Catalogue.h"
#include "database/RowWriter.h"
#include "database/ValueConversion.h"
#include "platform/Database.h"
#include "reference/ReferenceAdapter.h"
#include "rules/Validation.h"

namespace qp::athletes
{

namespace
{

const QString kWrittenTable = QStringLiteral("tAthlete");

// The category of the dictionary's birth value and sex, when it holds both
// and the birth value is not Null; nothing when the rules give none. An
// unreadable birth value gives nothing and a finding (628) for the caller to
// show once the write has ended.
std::optional<QString> computedCategory(const AthleteContext &c, const OrderedDict &fields, QList<Finding> &findings)
{
    if (!fields.contains(QStringLiteral("anneenaissance")) || !fields.contains(QStringLiteral("sexe")))
        return std::nullopt;
    const QVariant birth = fields.value(QStringLiteral("anneenaissance"));
    if (birth.isNull())
        return std::nullopt;
    try {
        return reference::CategorieCalcul(c.db, birth.toString(), nzText(fields.value(QStringLiteral("sexe"))),
                                          c.rules.reglesCategorie());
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
// dictionary describes (the athlete being changed is not another person).
std::optional<Finding> checkLicence(const AthleteContext &c, const OrderedDict &fields, std::optional<qint32> own)
{
    rules::ValidationDict dict(KeyMode::LowerCase);
    dict.reserve(5);
    for (const QString &f : {QStringLiteral("nom"), QStringLiteral("prenom"), QStringLiteral("sexe")}) {
        if (fields.contains(f))
            dict.insert(f, rules::ValidationItem{fields.value(f), {}});
    }
    if (own)
        dict.insert(QStringLiteral("noathlete"), rules::ValidationItem{*own, {}});
    dict.insert(QStringLiteral("nolicence"), rules::ValidationItem{fields.value(QStringLiteral("nolicence")), {}});
    return rules::ControleDonnees(
        c.db, dict,
        rules::ValidationContext{.today = c.rules.categories.aujourdhui, .noCompetition = c.rules.noCompetition});
}

} // namespace

SavedAthlete SaveAthlete(const AthleteContext &c, const OrderedDict &fields, std::optional<qint32> noAthlete,
                         LicenceTypes *types, schema::RowInserter *nouveaux)
{
    const schema::TableDef &table = schema::table(kWrittenTable);
    const bool existing = noAthlete && rowExists(c.db, *noAthlete);
    SavedAthlete saved;
    schema::FieldValues values;
    values.reserve(fields.size() + 5);
    const auto put = [&](const QString &name, const QVariant &value) {
        const schema::FieldDef *def = table.field(name);
        if (!def || def->autoIncrement)
            return; // a key that names no athlete field is left out
        if (!schema::convertValue(value, def->type)) {
            saved.findings << Finding{.message = schema::kMessageValeurIncorrecte, .field = name};
            return;
        }
        values.append({name, value});
    };

    for (const auto &[name, value] : fields) {
        if (name == QLatin1String("nolicence")) {
            if (std::optional<Finding> refused = checkLicence(c, fields, existing ? noAthlete : std::nullopt)) {
                saved.findings << *refused;
                continue;
            }
            put(name, value);
        } else if (name == QLatin1String("nationalite")) {
            put(name, properCased(value));
        } else if (name == QLatin1String("prenom")) {
            put(name, nameCased(value));
        } else if (name == QLatin1String("nom")) {
            put(name, value.isNull() ? value : QVariant(value.toString().toUpper()));
        } else if (name == QLatin1String("pratiquant")) {
            const std::optional<QVariant> stored = schema::convertValue(value, schema::FieldType::Boolean);
            put(name, stored ? QVariant(Database::fromStored(*stored)) : value);
        } else if (name == QLatin1String("categorie")) {
            const std::optional<QString> computed = computedCategory(c, fields, saved.findings);
            saved.categorieCalculee = computed.has_value();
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
    // Defaults complete a new athlete; an existing one keeps what it has.
    if (!existing) {
        const OrderedDict defaults{{QStringLiteral("codemute"), 0},
                                   {QStringLiteral("pratiquant"), true},
                                   {QStringLiteral("nationalite"), QStringLiteral("?")},
                                   {QStringLiteral("categorie"), QStringLiteral("?")}};
        for (const auto &[name, value] : defaults) {
            if (!fields.contains(name))
                values.append({name, value});
        }
    }
    values.append({QStringLiteral("nocompetition"), c.rules.noCompetition});
    if (nouveaux && !existing)
        saved.noAthlete = static_cast<qint32>(nouveaux->insert(values));
    else
        saved.noAthlete = static_cast<qint32>(
            schema::writeRow(c.db, kWrittenTable, values, existing ? std::optional<qint64>(*noAthlete) : std::nullopt));
    return saved;
}

SavedAthlete UpdateAthleteFromDico(const AthleteContext &c, const OrderedDict &fields, std::optional<qint32> noAthlete)
{
    const schema::TableDef &table = schema::table(kWrittenTable);
    SavedAthlete saved;
    const bool existing = noAthlete && rowExists(c.db, *noAthlete, c.rules.noCompetition);
    schema::FieldValues values;
    for (const schema::FieldDef &def : table.fields) {
        const QString name = def.name.toLower();
        if (!fields.contains(name) || def.autoIncrement || name == QLatin1String("nocompetition"))
            continue;
        const QVariant value = fields.value(name);
        if (name == QLatin1String("nationalite")) {
            values.append({name, properCase(nzText(value))});
        } else if (name == QLatin1String("prenom")) {
            values.append({name, names::cased(nzText(value))});
        } else if (name == QLatin1String("categorie")) {
            const std::optional<QString> computed = computedCategory(c, fields, saved.findings);
            values.append({name, computed ? QVariant(*computed) : value});
        } else {
            values.append({name, value});
        }
    }
    // With a licence and no club, the licensee's club (or its master club).
    if (!fields.contains(QStringLiteral("noclub")) && fields.contains(QStringLiteral("nolicence"))) {
        const reference::AthletesTrouves licencies =
            reference::RechercherLicencie(c.db, reference::ModeRecherche::Licence,
                                          fields.value(QStringLiteral("nolicence")), {.dansLicencies = true});
        if (licencies.origine == reference::OrigineAthlete::Licencies) {
            if (const std::optional<reference::Club> club = reference::GetClubAvecMaitre(
                    c.db, licencies.lignes.first().value(QStringLiteral("noclub")), std::nullopt, c.rules.clubMaitre))
                values.append({QStringLiteral("noclub"), club->noClub});
        }
    }
    values.append({QStringLiteral("nocompetition"), c.rules.noCompetition});
    saved.noAthlete = static_cast<qint32>(
        schema::writeRow(c.db, kWrittenTable, values, existing ? std::optional<qint64>(*noAthlete) : std::nullopt));
    return saved;
}

} // namespace qp::athletes
