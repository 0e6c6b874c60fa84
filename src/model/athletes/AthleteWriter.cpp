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

#include <QVarLengthArray>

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

qsizetype ChampsAthlete::place(const QString &name) const
{
    if (const qsizetype at = places.find(name); at >= 0)
        return at;
    // A name in other letters' case.
    return places.find(name.toLower());
}

const schema::FieldDef *ChampsAthlete::champ(const QString &name) const
{
    const qsizetype at = place(name);
    return at < 0 ? nullptr : defs[at];
}

AthletePrepare preparerAthlete(const AthleteContext &c, const OrderedDict &fields, std::optional<qint32> existant,
                               LicenceTypes *types, bool licenceLibre, const SortieAthlete &sortie)
{
    const ChampsAthlete &champs = champsAthlete();
    AthletePrepare prepare;
    const auto put = [&](const QString &name, const QVariant &value) {
        const qsizetype place = champs.place(name);
        if (place < 0)
            return; // a key that names no athlete field is left out
        const std::optional<QVariant> stockee = schema::convertValue(value, champs.defs[place]->type);
        if (!stockee) {
            prepare.findings << Finding{.message = schema::kMessageValeurIncorrecte, .field = name};
            return;
        }
        // A text longer than its field is refused as the field refuses it:
        // written whole, it would overflow every screen, print and file.
        if (!schema::valueFits(*champs.defs[place], *stockee)) {
            prepare.findings << Finding{.message = schema::kMessageValueTooLong, .field = name};
            return;
        }
        sortie(name, value, place, &*stockee);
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
            // A flag not known (Null, blank) is no "not practising": it is
            // not written, the athlete keeping his own (a new one none,
            // which counts as practising at the licence check).
            if (stored && stored->isNull())
                continue;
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
                sortie(name, value, champs.place(name), nullptr);
        }
    }
    const QString noCompetition = QStringLiteral("nocompetition");
    sortie(noCompetition, c.rules.noCompetition, champs.place(noCompetition), nullptr);
    return prepare;
}

AthletePrepare preparerAthlete(const AthleteContext &c, const OrderedDict &fields, std::optional<qint32> existant,
                               LicenceTypes *types, bool licenceLibre)
{
    schema::FieldValues values;
    values.reserve(fields.size() + 5);
    AthletePrepare prepare =
        preparerAthlete(c, fields, existant, types, licenceLibre,
                        [&values](const QString &name, const QVariant &value, qsizetype, const QVariant *) {
                            values.append({name, value});
                        });
    prepare.values = std::move(values);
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
// of a dictionary or of a list of values, each field once, handed in order
// to `sortie` with the field's place among the athlete's fields.
template <typename Paires, typename Sortie>
void preparerPairesVers(const AthleteContext &c, const Paires &fields, QList<Finding> &findings, bool clubDuLicencie,
                        Sortie &&sortie)
{
    const ChampsAthlete &champs = champsAthlete();
    for (const auto &[name, value] : fields) {
        const qsizetype place = champs.place(name);
        if (place < 0 || name == QLatin1String("nocompetition"))
            continue;
        if (name == QLatin1String("nationalite")) {
            sortie(name, properCase(nzText(value)), place);
        } else if (name == QLatin1String("prenom")) {
            sortie(name, names::cased(nzText(value)), place);
        } else if (name == QLatin1String("categorie")) {
            const std::optional<QString> computed =
                computedCategory(c, valeurDonnee(fields, QLatin1StringView("anneenaissance")),
                                 valeurDonnee(fields, QLatin1StringView("sexe")), findings);
            sortie(name, computed ? QVariant(*computed) : value, place);
        } else {
            sortie(name, value, place);
        }
    }
    // With a licence and no club, the licensee's club (or its master club).
    const QVariant *licence = valeurDonnee(fields, QLatin1StringView("nolicence"));
    if (clubDuLicencie && licence && !valeurDonnee(fields, QLatin1StringView("noclub"))) {
        const reference::AthletesTrouves licencies =
            reference::RechercherLicencie(c.db, reference::ModeRecherche::Licence, *licence, {.dansLicencies = true});
        if (licencies.origine == reference::OrigineAthlete::Licencies) {
            if (const std::optional<reference::Club> club =
                    clubAvecMaitre(c, licencies.lignes.first().value(QStringLiteral("noclub")))) {
                const QString noClub = QStringLiteral("noclub");
                sortie(noClub, club->noClub, champs.place(noClub));
            }
        }
    }
    const QString noCompetition = QStringLiteral("nocompetition");
    sortie(noCompetition, c.rules.noCompetition, champs.place(noCompetition));
}

template <typename Paires>
schema::FieldValues preparerPaires(const AthleteContext &c, const Paires &fields, QList<Finding> &findings,
                                   bool clubDuLicencie)
{
    schema::FieldValues values;
    values.reserve(fields.size() + 2);
    preparerPairesVers(c, fields, findings, clubDuLicencie,
                       [&values](const QString &name, const QVariant &value, qsizetype) {
                           values.append({name, value});
                       });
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

bool valeurVide(const QVariant &value)
{
    // A text is looked at in place; another value read as text.
    return value.isNull() ||
           (value.typeId() == QMetaType::QString ? static_cast<const QString *>(value.constData())->isEmpty()
                                                 : value.toString().isEmpty());
}

namespace
{

// The pairs of a list whose value is not empty, read where they are.
class PairesDonnees
{
public:
    explicit PairesDonnees(const schema::FieldValues &paires)
    {
        for (const std::pair<QString, QVariant> &paire : paires)
            if (!valeurVide(paire.second))
                m_donnees.append(&paire);
    }

    class const_iterator
    {
    public:
        explicit const_iterator(const std::pair<QString, QVariant> *const *at) : m_at(at) {}
        const std::pair<QString, QVariant> &operator*() const { return **m_at; }
        const_iterator &operator++()
        {
            ++m_at;
            return *this;
        }
        bool operator!=(const const_iterator &autre) const { return m_at != autre.m_at; }

    private:
        const std::pair<QString, QVariant> *const *m_at;
    };

    const_iterator begin() const { return const_iterator(m_donnees.cbegin()); }
    const_iterator end() const { return const_iterator(m_donnees.cend()); }
    qsizetype size() const { return m_donnees.size(); }

private:
    QVarLengthArray<const std::pair<QString, QVariant> *, 48> m_donnees;
};

} // namespace

void preparerDepuisValeursDonnees(const AthleteContext &c, const schema::FieldValues &fields, QList<Finding> &findings,
                                  bool clubDuLicencie, const SortiePreparee &sortie)
{
    preparerPairesVers(c, PairesDonnees(fields), findings, clubDuLicencie, sortie);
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
