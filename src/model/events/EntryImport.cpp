#include "model/events/EntryImport.h"

#include "core/ErrorHandler.h"
#include "core/Names.h"
#include "core/Performance.h"
#include "database/RowWriter.h"
#include "exchange/ExchangeText.h"
#include "model/athletes/Athlete.h"
#include "model/athletes/LicenseeUpdate.h"
#include "model/competition/cCompetitions.h"
#include "reference/AthleteLookup.h"
#include "reference/Clubs.h"
#include "reference/ReferenceAdapter.h"
#include "rules/EquipesSaisie.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>

namespace qp::events
{

using exchange::ImportRow;

namespace
{

QVariant ouNull(const ImportRow &row, const QString &column)
{
    const QString v = row.text(column);
    return v.isEmpty() ? QVariant() : QVariant(v);
}

struct ClubResolu {
    QVariant noClub{};
    QVariant noDept{};
    QVariant noLigue{};
};

// The club of a number (or its master club), with the department made of the
// first three characters of its number and the club's league. As for a
// typed licence, a department the base does not list is taken all the same
// (a base may list only a few): the athletes of a club of the club file
// were imported without department or league.
std::optional<ClubResolu> resoudreClub(const athletes::AthleteContext &context, const QVariant &noClub)
{
    if (noClub.toString().isEmpty())
        return std::nullopt;
    const auto club = reference::GetClubAvecMaitre(context.db, noClub, std::nullopt, context.rules.clubMaitre);
    if (!club)
        return std::nullopt;
    const reference::LieuClub lieu = reference::lieuDuClub(
        *club, reference::GetLigueDepartement(context.db, club->noClub.left(3)), reference::PrioriteLigue::Club);
    return ClubResolu{.noClub = club->noClub, .noDept = lieu.noDept, .noLigue = lieu.noLigue};
}

// What a new athlete's row leaves unsaid, completed as a typed licence is:
// the person of the licensee file (surname, first name, sex, birth date)
// unless the row names someone else, so that the licence passes its check
// and the category is computed; the club of the licensee file (its
// department and league with it), its licence type and nationality; a
// nationality still unknown is "Fra".
void completerAthleteImporte(const athletes::AthleteContext &context, const ImportRow &row, const QString &licence,
                             OrderedDict &champs, std::optional<ClubResolu> &resolu)
{
    const auto manque = [&champs](const char *champ) { return nzText(champs.value(QLatin1String(champ))).isEmpty(); };
    const char *const identite[] = {"nom", "prenom", "sexe", "anneenaissance"};
    const bool sansClub = row.text(QStringLiteral("noclub")).isEmpty();
    if (!licence.isEmpty() && (sansClub || manque("typelicence") || manque("nationalite") ||
                               std::any_of(std::cbegin(identite), std::cend(identite), manque))) {
        const QList<QVariantMap> licencies =
            context.db.rows(QStringLiteral("SELECT nom, prenom, sexe, datenaissance, noclub, nationalite, typelicence "
                                           "FROM tLicencie WHERE nolicence = ?"),
                            {licence});
        if (!licencies.isEmpty()) {
            const QVariantMap &l = licencies.first();
            const QString nom = row.text(QStringLiteral("nom"));
            if (nom.isEmpty() || names::same(nom, nzText(l.value(QStringLiteral("nom"))))) {
                const QDate naissance = athletes::dateStockee(l.value(QStringLiteral("datenaissance")));
                const std::pair<const char *, QString> personne[] = {
                    {"nom", nzText(l.value(QStringLiteral("nom"))).left(20)},
                    {"prenom", nzText(l.value(QStringLiteral("prenom"))).left(15)},
                    {"sexe", nzText(l.value(QStringLiteral("sexe")))},
                    {"anneenaissance", naissance.isValid() ? formatDate(naissance) : QString()}};
                for (const auto &[champ, valeur] : personne)
                    if (manque(champ) && !valeur.isEmpty())
                        champs.insert(QLatin1String(champ), valeur);
            }
            if (sansClub) {
                if (std::optional<ClubResolu> club = resoudreClub(context, l.value(QStringLiteral("noclub")))) {
                    resolu = club;
                    champs.insert(QStringLiteral("noclub"), club->noClub);
                    champs.insert(QStringLiteral("nodept"), club->noDept);
                    champs.insert(QStringLiteral("noligue"), club->noLigue);
                }
            }
            for (const char *champ : {"typelicence", "nationalite"})
                if (manque(champ) && !nzText(l.value(QLatin1String(champ))).isEmpty())
                    champs.insert(QLatin1String(champ), l.value(QLatin1String(champ)));
        }
    }
    if (manque("nationalite"))
        champs.insert(QStringLiteral("nationalite"), QStringLiteral("Fra"));
}

// The athlete fields a row gives as they are (Null when empty).
const QStringList kChampsTels = {QStringLiteral("categorie"),  QStringLiteral("anneenaissance"),
                                 QStringLiteral("sexe"),       QStringLiteral("typelicence"),
                                 QStringLiteral("adresse1"),   QStringLiteral("adresse2"),
                                 QStringLiteral("codepostal"), QStringLiteral("ville"),
                                 QStringLiteral("tel"),        QStringLiteral("email")};

// Whether the names a row gives are those of a person (accents and case
// aside, as names are compared everywhere); a name the row leaves empty
// says nothing against it (a line may give the licence alone).
bool nomsDeLaLigne(const ImportRow &row, const QVariant &nom, const QVariant &prenom)
{
    const QString n = row.text(QStringLiteral("nom"));
    const QString p = row.text(QStringLiteral("prenom"));
    return (n.isEmpty() || names::same(n, nzText(nom))) && (p.isEmpty() || names::same(p, nzText(prenom)));
}

// The athlete of the competition a row designates, the athlete's club, and
// whether the row's licence belongs to another athlete of the competition.
struct AthleteDesigne {
    std::optional<qint32> noAthlete{};
    QVariant noClub{};
    bool licenceDUnAutre = false;
};

// The competition's athlete a row designates. A row with a licence number
// finds the athlete of that licence when the row's names are its own, or
// those the licensee table holds for that licence (the update from the
// licensee table may have rewritten them); else the licence is another
// person's, mistyped: the row is a new athlete, without it. A row without
// licence, entering an individual event, finds an athlete without licence of
// its names, accents and case aside, whose sex and birth year do not differ
// from the row's, and who is not entered in that event yet: two namesakes of
// one file stay two athletes.
AthleteDesigne athleteReutilisable(const athletes::AthleteContext &context, const ImportRow &row,
                                   std::optional<qint32> noEpreuveInd)
{
    const QString licence = row.text(QStringLiteral("nolicence"));
    QList<QVariantMap> trouves;
    if (!licence.isEmpty()) {
        // "+nocompetition": the licence's index, not the competition's, finds the row.
        trouves = context.db.rows(QStringLiteral("SELECT noathlete, nom, prenom, noclub FROM tAthlete WHERE "
                                                 "+nocompetition = ? AND nolicence = ? ORDER BY noathlete LIMIT 1"),
                                  {context.rules.noCompetition, licence});
        if (!trouves.isEmpty()) {
            const QVariantMap &a = trouves.first();
            if (!nomsDeLaLigne(row, a.value(QStringLiteral("nom")), a.value(QStringLiteral("prenom")))) {
                const QList<QVariantMap> licencies =
                    context.db.rows(QStringLiteral("SELECT nom, prenom FROM tLicencie WHERE nolicence = ?"), {licence});
                if (licencies.isEmpty() || !nomsDeLaLigne(row, licencies.first().value(QStringLiteral("nom")),
                                                          licencies.first().value(QStringLiteral("prenom"))))
                    return AthleteDesigne{.licenceDUnAutre = true};
            }
        }
    } else if (noEpreuveInd) {
        const QString nom = row.text(QStringLiteral("nom")).left(20);
        const QString sexe = row.text(QStringLiteral("sexe")).trimmed();
        const QString annee = row.text(QStringLiteral("anneenaissance")).trimmed().right(4);
        trouves = context.db.rows(
            QStringLiteral("SELECT a.noathlete, a.noclub FROM tAthlete a WHERE a.nomrecherche = ? AND "
                           "a.prenomrecherche = ? AND a.nocompetition = ? AND COALESCE(a.nolicence, '') = '' "
                           "AND (? = '' OR COALESCE(a.sexe, '') = '' OR a.sexe = ?) "
                           "AND (? = '' OR COALESCE(a.anneenaissance, '') = '' OR substr(a.anneenaissance, -4) = ?) "
                           "AND NOT EXISTS (SELECT 1 FROM tEngagement_Individuel e WHERE e.noathlete = a.noathlete "
                           "AND e.noepreuvecompetition = ?) ORDER BY a.noathlete LIMIT 1"),
            {names::fold(nom), names::fold(row.text(QStringLiteral("prenom")).left(15)), context.rules.noCompetition,
             sexe, sexe, annee, annee, *noEpreuveInd});
    }
    if (trouves.isEmpty())
        return {};
    return AthleteDesigne{.noAthlete = trouves.first().value(QStringLiteral("noathlete")).toInt(),
                          .noClub = trouves.first().value(QStringLiteral("noclub"))};
}

// Whether a finding of the athlete writer is the licence check's refusal
// (the others: a value its field refused, an unreadable birth value).
bool refusDeLicence(const Finding &f)
{
    return f.message != schema::kMessageValeurIncorrecte && f.message != 628;
}

// What a new athlete was written without, for the import log: a value its
// field refused, the row's licence number refused by the licence check.
QStringList remarquesAthlete(const ImportRow &row, const athletes::SavedAthlete &saved)
{
    QStringList remarques;
    const QString licence = row.text(QStringLiteral("nolicence"));
    for (const Finding &f : saved.findings) {
        const QString texte = GetLibErreur(customError(f.message));
        if (f.message == schema::kMessageValeurIncorrecte)
            remarques << QStringLiteral("     ") + f.field + QStringLiteral(" : ") + texte;
        else if (refusDeLicence(f) && !licence.isEmpty())
            remarques << QStringLiteral("     Licence %1 non enregistrée : ").arg(licence) + texte;
    }
    return remarques;
}

struct AthleteAligne {
    ClubResolu club{};
    bool categorieConnue = false;
    // Why the licensee's data were not written, for the import log.
    std::optional<QString> remarque{};
};

// A new athlete stored with the row's licence, brought in line with the
// licensee table (names, club and real club, department and league of the
// club, category computed again) when the licensee is the row's person by
// the surname; what the licensee row leaves empty keeps the file's value.
// The club, department and league it then holds are those its team takes.
// A licensee row the athlete cannot take (a value its field refuses) leaves
// the athlete as the file made it, and the log says so.
std::optional<AthleteAligne> alignerSurLicencie(const athletes::AthleteContext &context, const ImportRow &row,
                                                const QString &licence, const athletes::SavedAthlete &saved)
{
    if (licence.isEmpty() || std::any_of(saved.findings.cbegin(), saved.findings.cend(), refusDeLicence))
        return std::nullopt;
    std::optional<QString> remarque;
    try {
        athletes::UpdateAthleteFromLicencie(context, {.licence = licence,
                                                      .noAthlete = saved.noAthlete,
                                                      .nom = row.text(QStringLiteral("nom")),
                                                      .write = true,
                                                      .keepWhereLicenseeEmpty = true});
    } catch (const Error &e) {
        remarque = QStringLiteral("     Licence %1 non mise à jour d'après le référentiel licence : ").arg(licence) +
                   (e.source().isEmpty() ? QString() : e.source() + QStringLiteral(" : ")) + e.description();
    }
    const QList<QVariantMap> stored =
        context.db.rows(QStringLiteral("SELECT noclub, nodept, noligue, categorie FROM tAthlete WHERE noathlete = ?"),
                        {saved.noAthlete});
    if (stored.isEmpty())
        return std::nullopt;
    const QVariantMap &a = stored.first();
    const QString categorie = nzText(a.value(QStringLiteral("categorie")));
    return AthleteAligne{.club = {.noClub = a.value(QStringLiteral("noclub")),
                                  .noDept = a.value(QStringLiteral("nodept")),
                                  .noLigue = a.value(QStringLiteral("noligue"))},
                         .categorieConnue = !categorie.isEmpty() && categorie != u'?',
                         .remarque = remarque};
}

// Why the category of a new athlete the row gives none of was not computed
// from the birth value and sex it was written with (the row's, else the
// licensee's), for the import log; nothing when it was.
std::optional<QString> categorieNonCalculee(const ImportRow &row, const OrderedDict &champs,
                                            const athletes::SavedAthlete &saved)
{
    if (saved.categorieCalculee || !row.text(QStringLiteral("categorie")).isEmpty())
        return std::nullopt;
    const QString annee = nzText(champs.value(QStringLiteral("anneenaissance")));
    const QString sexe = nzText(champs.value(QStringLiteral("sexe")));
    if (annee.isEmpty() || sexe.isEmpty())
        return QStringLiteral("     Catégorie non calculée : année de naissance ou sexe absent.");
    for (const Finding &f : saved.findings)
        if (f.message == 628)
            return QStringLiteral("     Catégorie non calculée : année de naissance '%1' non valide.").arg(annee);
    return QStringLiteral("     Catégorie non calculée : aucune catégorie pour l'année de naissance %1 et le "
                          "sexe %2.")
        .arg(annee, sexe);
}

} // namespace

EquipesConnues::EquipesConnues(Database &db, qint32 noCompetition) : m_db(db)
{
    Statement q(db, QStringLiteral("SELECT NoEquipe, NomEquipe, IndiceEquipe FROM tEquipe WHERE NoCompetition = ? "
                                   "ORDER BY NoEquipe"));
    q.select({noCompetition});
    while (q.next())
        garder(static_cast<qint32>(q.integer(0)), q.text(1), q.value(2));
}

QString EquipesConnues::cle(const QString &nom)
{
    // Names compared as everywhere, accents and case aside: the import writes
    // a team's name without accents while its club's name keeps them
    // ("Athle Boulogne" and "Athlé Boulogne" are one club).
    return names::fold(nom);
}

void EquipesConnues::garder(qint32 no, const QString &nom, const QVariant &indice)
{
    QList<Equipe> &memeNom = m_parNom[cle(nom)];
    for (const Equipe &e : std::as_const(memeNom))
        if (e.no == no)
            return;
    auto at = memeNom.begin();
    while (at != memeNom.end() && at->no < no)
        ++at;
    memeNom.insert(at, Equipe{no, indice});
}

void EquipesConnues::ajouter(qint32 noEquipe)
{
    Statement q(m_db, QStringLiteral("SELECT NomEquipe, IndiceEquipe FROM tEquipe WHERE NoEquipe = ?"));
    q.select({noEquipe});
    if (q.next())
        garder(noEquipe, q.text(0), q.value(1));
}

bool EquipesConnues::nomConnu(const QString &nom) const
{
    return m_parNom.contains(cle(nom));
}

std::optional<qint32> EquipesConnues::trouver(const QString &nom, const QVariant &indice) const
{
    const auto it = m_parNom.constFind(cle(nom));
    if (it == m_parNom.cend())
        return std::nullopt;
    const bool avecIndice = isNumeric(indice);
    for (const Equipe &e : *it) {
        if (!avecIndice || (!e.indice.isNull() && e.indice.toDouble() == val(nzText(indice))))
            return e.no;
    }
    return std::nullopt;
}

AthleteEtEquipe ImporterEngagementLigne(const athletes::AthleteContext &context, const ImportRow &row,
                                        const OptionsLigne &options)
{
    athletes::LicenceTypes *types = options.types;
    EquipesConnues *equipes = options.equipes;
    schema::RowInserter *athletes = options.athletes;
    AthleteEtEquipe out;
    std::optional<ClubResolu> resolu;
    // The club of an athlete found in the competition.
    QVariant clubReutilise;
    // The athlete.
    if (!row.text(QStringLiteral("nolicence")).isEmpty() || !row.text(QStringLiteral("nom")).isEmpty()) {
        const AthleteDesigne designe = athleteReutilisable(context, row, options.noEpreuveInd);
        out.noAthlete = designe.noAthlete;
        clubReutilise = designe.noClub;
        // A licence another athlete of the competition holds is not the
        // row's: the new athlete is made without it, and not brought in line
        // with that licensee (it would take the other athlete's licence).
        const QString licence = designe.licenceDUnAutre ? QString() : row.text(QStringLiteral("nolicence"));
        if (designe.licenceDUnAutre)
            out.remarques
                << QStringLiteral("     Licence %1 non enregistrée : ").arg(row.text(QStringLiteral("nolicence"))) +
                       GetLibErreur(customError(625));
        if (!out.noAthlete) {
            OrderedDict champs(KeyMode::LowerCase);
            champs.reserve(row.valeurs.size() + 2);
            // A line without category, with or without its column: computed
            // from the birth year and the sex, "?" when it cannot be.
            if (!row.has(QStringLiteral("categorie")))
                champs.insert(QStringLiteral("categorie"), QStringLiteral("?"));
            // The row's values in its order, each read once.
            for (const auto &[column, valeur] : row.valeurs) {
                const QString texte = valeur.toString();
                const QVariant ouNul = texte.isEmpty() ? QVariant() : QVariant(texte);
                if (column == u"nolicence") {
                    if (!designe.licenceDUnAutre)
                        champs.insert(column, ouNul);
                } else if (column == u"nom")
                    champs.insert(column, texte.isEmpty() ? QVariant() : QVariant(texte.left(20)));
                else if (column == u"prenom")
                    champs.insert(column, texte.isEmpty() ? QVariant() : QVariant(texte.left(15)));
                else if (column == u"nationalite")
                    champs.insert(column,
                                  valeur.isValid() && texte.isEmpty() ? QVariant(QStringLiteral("Fra")) : valeur);
                else if (column == u"pratiquant") {
                    if (const auto oui = exchange::lireOuiNon(texte))
                        champs.insert(column, *oui);
                } else if (column == u"categorie")
                    champs.insert(column, texte.isEmpty() ? QVariant(QStringLiteral("?")) : ouNul);
                else if (kChampsTels.contains(column))
                    champs.insert(column, ouNul);
                else if (column == u"noclub") {
                    resolu = resoudreClub(context, valeur);
                    if (resolu) {
                        champs.insert(QStringLiteral("noclub"), resolu->noClub);
                        champs.insert(QStringLiteral("nodept"), resolu->noDept);
                        champs.insert(QStringLiteral("noligue"), resolu->noLigue);
                    } else {
                        resolu = ClubResolu{};
                        if (row.has(QStringLiteral("nodept"))) {
                            resolu->noDept = ouNull(row, QStringLiteral("nodept"));
                            champs.insert(QStringLiteral("nodept"), resolu->noDept);
                        }
                        if (row.has(QStringLiteral("noligue"))) {
                            resolu->noLigue = ouNull(row, QStringLiteral("noligue"));
                            champs.insert(QStringLiteral("noligue"), resolu->noLigue);
                        }
                    }
                }
            }
            completerAthleteImporte(context, row, licence, champs, resolu);
            const athletes::SavedAthlete saved = athletes::AddAthlete(context, champs, types, athletes);
            out.noAthlete = saved.noAthlete;
            const std::optional<AthleteAligne> aligne = alignerSurLicencie(context, row, licence, saved);
            if (aligne)
                resolu = aligne->club;
            out.remarques << remarquesAthlete(row, saved);
            if (aligne && aligne->remarque)
                out.remarques << *aligne->remarque;
            if (const std::optional<QString> categorie = categorieNonCalculee(row, champs, saved);
                categorie && !(aligne && aligne->categorieConnue)) {
                out.remarques << *categorie;
                out.categorieNonCalculee = true;
            }
        }
    }

    // The team: named by the row, else after the athlete's club.
    QString nomEquipe = row.text(QStringLiteral("nomequipe")).left(30);
    QVariant indice = ouNull(row, QStringLiteral("indiceequipe"));
    if (nomEquipe.isEmpty()) {
        const QVariant club =
            resolu && !resolu->noClub.toString().isEmpty() ? resolu->noClub : row.value(QStringLiteral("noclub"));
        if (const auto c = reference::GetClubAvecMaitre(context.db, club, std::nullopt, context.rules.clubMaitre);
            c && !club.toString().isEmpty())
            nomEquipe = c->nomClub.trimmed();
        indice = QVariant();
    }
    if (nomEquipe.isEmpty()) {
        // An athlete without club enters the competition's team of those
        // without licence, as a typed one does (Ctrl+L).
        const bool sansClub = nzText(clubReutilise).isEmpty() && !(resolu && !nzText(resolu->noClub).isEmpty());
        if (options.equipeSansClub && out.noAthlete && sansClub) {
            std::optional<qint32> trouvee =
                equipes ? equipes->trouver(competition::kEquipeNonLicencie, QVariant()) : std::nullopt;
            if (!trouvee) {
                if (const auto faite = competition::equipeNonLicencie(context.db, context.rules.noCompetition))
                    trouvee = faite->equipe.noEquipe;
                if (trouvee && equipes)
                    equipes->ajouter(*trouvee);
            }
            out.noEquipe = trouvee;
        }
        return out;
    }
    std::optional<qint32> trouvee;
    if (equipes) {
        trouvee = equipes->trouver(nomEquipe, indice);
    } else {
        const QList<rules::Equipe> found =
            rules::GetRstEquipe(context.db, rules::TeamLookup::ByName, nomEquipe, context.rules.noCompetition, indice);
        if (!found.isEmpty())
            trouvee = found.first().noEquipe;
    }
    if (trouvee) {
        out.noEquipe = *trouvee;
        if (row.has(QStringLiteral("typeparticipant"))) {
            OrderedDict champs(KeyMode::LowerCase);
            champs.insert(QStringLiteral("noequipe"), *trouvee);
            champs.insert(QStringLiteral("typeparticipant"), ouNull(row, QStringLiteral("typeparticipant")));
            rules::UpdateEquipe(context.db, rules::TeamKey::ByNumber, champs, context.rules.noCompetition);
        }
        return out;
    }
    OrderedDict champs(KeyMode::LowerCase);
    if (row.has(QStringLiteral("typeparticipant")))
        champs.insert(QStringLiteral("typeparticipant"), ouNull(row, QStringLiteral("typeparticipant")));
    champs.insert(QStringLiteral("nomequipe"), nomEquipe);
    champs.insert(QStringLiteral("indiceequipe"), indice);
    const std::pair<const char *, const char *> renvois[] = {{"noclubequipe", "noclub"},
                                                             {"nodeptequipe", "nodept"},
                                                             {"ligueequipe", "noligue"},
                                                             {"categorieekiden", "categorie"},
                                                             {"sexeekiden", "sexe"}};
    for (const auto &[colonne, champ] : renvois)
        if (!row.text(QLatin1String(colonne)).isEmpty())
            champs.insert(QLatin1String(champ), row.text(QLatin1String(colonne)));
    if (resolu) {
        if (row.has(QStringLiteral("noclub")) && !champs.contains(QStringLiteral("noclub")))
            champs.insert(QStringLiteral("noclub"), resolu->noClub);
        if (row.has(QStringLiteral("nodept")) && !champs.contains(QStringLiteral("nodept")))
            champs.insert(QStringLiteral("nodept"), resolu->noDept);
        if (row.has(QStringLiteral("noligue")) && !champs.contains(QStringLiteral("noligue")))
            champs.insert(QStringLiteral("noligue"), resolu->noLigue);
    }
    // A name none of the competition's teams has (they are all known here)
    // needs no look-up before the team is added.
    out.noEquipe = equipes && !equipes->nomConnu(nomEquipe)
                       ? rules::AjouterEquipe(context.db, context.rules.noCompetition, champs)
                       : rules::AddEquipeIfNotExist(context.db, context.rules.noCompetition, champs);
    if (equipes)
        equipes->ajouter(*out.noEquipe);
    return out;
}

athletes::LicenceTypes typesLicenceConnus(Database &db)
{
    athletes::LicenceTypes types;
    const QList<QVariantMap> rows = db.rows(QStringLiteral(
        "SELECT typelicence, typelicenceobsolete, typelicenceremplace FROM tTypeLicence ORDER BY valtypelicence"));
    for (const QVariantMap &row : rows) {
        const QString type = row.value(QStringLiteral("typelicence")).toString().toUpper();
        if (type.isEmpty())
            continue;
        types.known.insert(type);
        if (Database::fromStored(row.value(QStringLiteral("typelicenceobsolete"))))
            types.replacements.insert(type, row.value(QStringLiteral("typelicenceremplace")).toString().toUpper());
    }
    return types;
}

namespace
{

QString formatPerf(Database &db, qint32 noCompetition)
{
    const QString f =
        db.scalar(QStringLiteral("SELECT formatperf FROM tCompetition WHERE nocompetition = ?"), {noCompetition})
            .toString();
    return f.isEmpty() ? kMasqueTemps : f;
}

QVariant ouiNonStocke(const ImportRow &row, const QString &column)
{
    return Database::toStored(exchange::lireOuiNon(row.text(column)).value_or(false));
}

// Why a row cannot make an entry with an athlete: a licence number of the
// wrong form (too long, quotes), or neither licence nor name (after the
// cleaner, a name of dropped characters only is none). Nothing when it can.
std::optional<QString> sansAthlete(const ImportRow &row, const QString &licence, bool dossardSuffit)
{
    if (!licence.isEmpty())
        return reference::VerifierSaisieTexte(licence, kLongueurLicence)
                   ? std::nullopt
                   : std::optional<QString>(GetLibErreur(customError(626)));
    if (!row.text(QStringLiteral("nom")).trimmed().isEmpty() || dossardSuffit)
        return std::nullopt;
    return QStringLiteral("Ni licence ni nom : la ligne ne désigne aucun athlète");
}

// The licence types the competition allows, when it checks them (an entry
// typed of another type asks whether to enter the athlete). The import asks
// nothing: it enters the athlete and the log notes the line.
class TypesAutorises
{
public:
    TypesAutorises(Database &db, qint32 noCompetition) : m_db(db), m_noCompetition(noCompetition)
    {
        m_controle = Database::fromStored(db.scalar(
            QStringLiteral("SELECT controlelicenceaut FROM tCompetition WHERE nocompetition = ?"), {noCompetition}));
    }
    // The athlete's licence type when the competition does not allow it.
    std::optional<QString> refuse(std::optional<qint32> noAthlete) const
    {
        if (!m_controle || !noAthlete)
            return std::nullopt;
        const QString type =
            nzText(m_db.scalar(QStringLiteral("SELECT typelicence FROM tAthlete WHERE noathlete = ?"), {*noAthlete}));
        if (type.isEmpty())
            return std::nullopt;
        auto it = m_connus.constFind(type);
        if (it == m_connus.cend())
            it = m_connus.insert(type, reference::IsTypeLicenceAutoriseeCompet(m_db, type, m_noCompetition));
        return *it ? std::nullopt : std::optional<QString>(type);
    }

private:
    Database &m_db;
    qint32 m_noCompetition = 0;
    bool m_controle = false;
    mutable QHash<QString, bool> m_connus;
};

QVariant nombre(const ImportRow &row, const QString &column)
{
    const QString v = row.text(column);
    if (v.isEmpty())
        return {};
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    return ok ? QVariant(n) : QVariant(v);
}

} // namespace

void ImporterEngagement(const athletes::AthleteContext &context, const EpreuveImportee &epreuve, QList<ImportRow> &rows,
                        exchange::ImportRun &run, athletes::LicenceTypes &types)
{
    Database &db = context.db;
    Transaction savepoint(db);
    const QString masque = formatPerf(db, context.rules.noCompetition);
    const QString numero = QString::number(epreuve.noEpreuve);
    Statement insert(db, QStringLiteral("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, "
                                        "noequipe, dossard, typeengagement, commentaire, perfengagementn, "
                                        "perfengagement, cotisationpaye, certifmedicalfourni, invite, hc) "
                                        "VALUES (?, ?, ?, ?, COALESCE(?, 'E'), ?, ?, ?, ?, ?, ?, ?)"));
    EquipesConnues equipes(db, context.rules.noCompetition);
    schema::RowInserter athletes(db, QStringLiteral("tAthlete"));
    const TypesAutorises typesAutorises(db, context.rules.noCompetition);
    QSet<QString> dossardsVus;
    // The event's entries by bib and by licence, kept up to date as rows are
    // entered, so that a row costs no scan of the event.
    QHash<qint64, qint64> parDossard;
    QHash<QString, qint64> parLicence;
    // Sized once for the file's rows: growing, they would hash every key again.
    dossardsVus.reserve(rows.size());
    parDossard.reserve(rows.size());
    parLicence.reserve(rows.size());
    {
        QSqlQuery q = db.query(QStringLiteral("SELECT e.noengagement, e.dossard, a.nolicence FROM "
                                              "tEngagement_Individuel e LEFT JOIN tAthlete a ON a.noathlete = "
                                              "e.noathlete WHERE e.noepreuvecompetition = ? ORDER BY e.noengagement"),
                               {epreuve.noEpreuve});
        while (q.next()) {
            const qint64 no = q.value(0).toLongLong();
            if (!q.value(1).isNull() && !parDossard.contains(q.value(1).toLongLong()))
                parDossard.insert(q.value(1).toLongLong(), no);
            const QString l = q.value(2).toString().toUpper();
            if (!l.isEmpty() && !parLicence.contains(l))
                parLicence.insert(l, no);
        }
    }
    qint64 fait = 0;
    // The rows of this event met so far.
    qint64 compteur = 0;
    for (ImportRow &row : rows) {
        run.progression(++fait, rows.size());
        if (row.text(QStringLiteral("noepreuvecompetition")) != numero)
            continue;
        ++compteur;
        const QString licence = row.text(QStringLiteral("nolicence"));
        const QString licenceMaj = licence.toUpper();
        QString dossard = row.text(QStringLiteral("dossard"));
        // A bib met earlier in this file is not taken twice.
        if (!dossard.isEmpty() && dossardsVus.contains(dossard))
            dossard.clear();
        if (!dossard.isEmpty())
            dossardsVus.insert(dossard);

        auto rejeter = [&](const QString &raison) {
            QString texte = QStringLiteral("Ligne: ") + QString::number(compteur) +
                            QStringLiteral(" ->Liste d'engagé(e)s : ") + epreuve.nomEpreuve + QStringLiteral(" / ") +
                            raison + kCrLf;
            for (const QString &colonne : epreuve.colonnes)
                texte += (colonne == u"dossard" ? dossard : row.text(colonne)) + QLatin1Char('\t');
            run.rejeterTexte(texte + kCrLf);
        };
        QVariant existant;
        if (!dossard.isEmpty()) {
            if (const auto it = parDossard.constFind(dossard.toLongLong()); it != parDossard.cend())
                existant = *it;
            if (existant.isValid() && !epreuve.engageInRes) {
                // The bib belongs to another entry: the row is entered without it.
                dossard.clear();
                existant = QVariant();
            }
        }
        // A licence the event holds already, entered before the import or by
        // a line above: a results line without bib takes that entry; an
        // entries line is refused, also with a bib of its own, rather than
        // entering the athlete twice (or a second athlete without licence).
        if (!licence.isEmpty() && (!epreuve.engageInRes || (dossard.isEmpty() && !existant.isValid()))) {
            if (const auto it = parLicence.constFind(licenceMaj); it != parLicence.cend())
                existant = *it;
            if (existant.isValid() && !epreuve.engageInRes) {
                rejeter(GetLibErreur(customError(627)));
                continue;
            }
        }
        if (epreuve.course && epreuve.course->controleCategorie) {
            const ControleCourse &c = *epreuve.course;
            const QString sexe = row.text(QStringLiteral("sexe"));
            const QString categorie = row.text(QStringLiteral("categorie"));
            if ((!c.sexe.isEmpty() && sexe.compare(c.sexe, Qt::CaseInsensitive) != 0) ||
                !reference::IsCategorieInDico(c.categoriesAutorisees, categorie)) {
                rejeter(GetLibErreur(customError(639)));
                continue;
            }
        }
        if (epreuve.engageInRes && existant.isValid()) {
            row.valeurs.insert(QStringLiteral("noengagement"), existant.toString());
            ++run.contexte.NbValides;
            continue;
        }
        // A new entry needs its athlete: a licence of the right form, or a
        // name (a result's bib alone makes an entry to complete, as a bib list).
        if (const std::optional<QString> raison =
                sansAthlete(row, licence, epreuve.engageInRes && !dossard.isEmpty())) {
            rejeter(*raison);
            continue;
        }
        const AthleteEtEquipe ae = ImporterEngagementLigne(context, row,
                                                           {.types = &types,
                                                            .equipes = &equipes,
                                                            .athletes = &athletes,
                                                            .noEpreuveInd = epreuve.noEpreuve,
                                                            .equipeSansClub = true});
        const QString perfN = row.text(QStringLiteral("perfengagementn"));
        QVariant perfTexte;
        if (!perfN.isEmpty()) {
            try {
                perfTexte = FormaterPerformance(masque, perfN).texte;
            } catch (const Error &e) {
                rejeter(e.description());
                continue;
            }
        }
        const qint64 noEngagement =
            insert.insert({epreuve.noEpreuve, ae.noAthlete ? QVariant(*ae.noAthlete) : QVariant(),
                           ae.noEquipe ? QVariant(*ae.noEquipe) : QVariant(),
                           dossard.isEmpty() ? QVariant() : QVariant(dossard.toLongLong()),
                           ouNull(row, QStringLiteral("typeengagement")), ouNull(row, QStringLiteral("commentaire")),
                           nombre(row, QStringLiteral("perfengagementn")), perfTexte,
                           ouiNonStocke(row, QStringLiteral("cotisationpaye")),
                           ouiNonStocke(row, QStringLiteral("certifmedicalfourni")),
                           ouiNonStocke(row, QStringLiteral("invite")), ouiNonStocke(row, QStringLiteral("hc"))});
        row.valeurs.insert(QStringLiteral("noengagement"), QString::number(noEngagement));
        QStringList remarques = ae.remarques;
        if (const std::optional<QString> refuse = typesAutorises.refuse(ae.noAthlete))
            remarques << QStringLiteral("     Type de licence %1 non autorisé sur la compétition : l'athlète est "
                                        "engagé.")
                             .arg(*refuse);
        run.noter(row.ligne, remarques, row.texte);
        if (ae.categorieNonCalculee)
            ++run.contexte.CategoriesNonCalculees;
        if (!dossard.isEmpty())
            parDossard.insert(dossard.toLongLong(), noEngagement);
        if (!licence.isEmpty() && !parLicence.contains(licenceMaj))
            parLicence.insert(licenceMaj, noEngagement);
        ++run.contexte.NbValides;
    }
    savepoint.commit();
}

exchange::ImportTableOptions optionsTableEngagements()
{
    exchange::ImportTableOptions options;
    options.keyColumns = {QStringLiteral("noepreuvecompetition"), QStringLiteral("noengagement"),
                          QStringLiteral("nocompositionrelais")};
    // Values bound for number fields must read as numbers.
    options.checkValue = [](const QString &column, const QString &value) -> std::optional<QString> {
        static const QStringList nombres = {QStringLiteral("dossard"),         QStringLiteral("indiceequipe"),
                                            QStringLiteral("perfengagementn"), QStringLiteral("place"),
                                            QStringLiteral("performancen"),    QStringLiteral("tpsofficiel"),
                                            QStringLiteral("tpsreel"),         QStringLiteral("ordreathlete")};
        if (value.isEmpty() || !nombres.contains(column))
            return std::nullopt;
        bool ok = false;
        const qlonglong n = value.toLongLong(&ok);
        if (!ok || n < 0 || n > 2147483647LL)
            return QStringLiteral("valeur incorrecte!");
        return std::nullopt;
    };
    return options;
}

exchange::ResultatImporteur ImportEngagements::importer(exchange::ImportRun &run)
{
    Database &db = m_context.db;
    const auto table = exchange::ImportTable::load(run.contexte.Fichier, optionsTableEngagements(), &run.ui);
    run.consignerRejets(*table);
    QList<ImportRow> &rows = table->rows();

    // Each row's event: the target event, or the competition's event of the
    // row's name (created when missing; the same name as the row before
    // takes the same event without a look-up).
    QList<std::pair<qint32, QString>> epreuves;
    if (m_noEpreuve) {
        const QString nom = db.scalar(QStringLiteral("SELECT nomepreuve FROM tEpreuveCompetitionInd "
                                                     "WHERE noepreuvecompetition = ?"),
                                      {*m_noEpreuve})
                                .toString();
        epreuves.append({*m_noEpreuve, nom});
        for (ImportRow &row : rows)
            row.valeurs.insert(QStringLiteral("noepreuvecompetition"), QString::number(*m_noEpreuve));
    } else {
        std::optional<qint32> dernier;
        QString dernierNom;
        for (ImportRow &row : rows) {
            const QString nom = row.text(QStringLiteral("nomepreuve"));
            if (!dernier || nom != dernierNom) {
                dernierNom = nom;
                const QList<QVariantMap> found =
                    db.rows(QStringLiteral("SELECT noepreuvecompetition, nomepreuve FROM tEpreuveCompetitionInd "
                                           "WHERE nocompetition = ? ORDER BY noepreuvecompetition"),
                            {m_context.rules.noCompetition});
                dernier.reset();
                for (const QVariantMap &e : found)
                    if (e.value(QStringLiteral("nomepreuve")).toString() == nom) {
                        dernier = e.value(QStringLiteral("noepreuvecompetition")).toInt();
                        break;
                    }
                if (!dernier) {
                    db.exec(QStringLiteral("INSERT INTO tEpreuveCompetitionInd (nocompetition, nomepreuve) "
                                           "VALUES (?, ?)"),
                            {m_context.rules.noCompetition, nom.left(100)});
                    dernier = db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toInt();
                }
                bool connu = false;
                for (const auto &e : std::as_const(epreuves))
                    connu = connu || e.first == *dernier;
                if (!connu)
                    epreuves.append({*dernier, nom});
            }
            row.valeurs.insert(QStringLiteral("noepreuvecompetition"), QString::number(*dernier));
        }
    }

    athletes::LicenceTypes types = typesLicenceConnus(db);
    for (const auto &[numero, nom] : std::as_const(epreuves))
        ImporterEngagement(m_context, {.noEpreuve = numero, .nomEpreuve = nom, .colonnes = table->columns()}, rows, run,
                           types);
    run.contexte.TypesLicenceInconnus = types.unknownFound.keys().join(QStringLiteral(" - "));
    return run.contexte.NbInvalides > 0 ? exchange::ResultatImporteur::RejetsConsignes
                                        : exchange::ResultatImporteur::ToutImporte;
}

} // namespace qp::events
