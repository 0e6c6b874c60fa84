#include "model/events/EntryImportLine.h"

#include "core/CelluleFichier.h"
#include "core/ErrorHandler.h"
#include "core/MessageTable.h"
#include "core/Names.h"
#include "database/Catalogue.h"
#include "database/SearchKeys.h"
#include "database/ValueConversion.h"
#include "exchange/ExchangeText.h"
#include "model/athletes/LicenseeUpdate.h"
#include "reference/Clubs.h"
#include "rules/EquipesSaisie.h"
#include "rules/Validation.h"

#include <QDate>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <limits>

namespace qp::events
{

using exchange::ImportRow;

QVariant texteOuNull(const ImportRow &row, const QString &column)
{
    const QString v = row.text(column);
    return v.isEmpty() ? QVariant() : QVariant(v);
}

// A number of the file for a number field; a text that is none, or a number
// the field cannot hold, stops the import, as the field would refuse it.
QVariant nombreOuNull(const ImportRow &row, const QString &colonne)
{
    const QString text = row.text(colonne);
    if (text.isEmpty())
        return {};
    const auto refus = [&](const QString &raison) {
        return Error(3421,
                     QStringLiteral("Erreur de conversion de type de données : la valeur « %1 » de la colonne %2 "
                                    "(ligne %3) %4.")
                         .arg(text.left(50), colonne, QString::number(row.ligne), raison),
                     QStringLiteral("Importer"));
    };
    bool ok = false;
    qlonglong n = text.toLongLong(&ok);
    if (!ok) {
        const double d = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (!ok)
            throw refus(QStringLiteral("n'est pas un nombre"));
        ok = std::abs(d) < 1e18;
        n = ok ? static_cast<qlonglong>(std::rint(d)) : 0;
    }
    if (!ok || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        throw refus(QStringLiteral("dépasse la capacité de son champ"));
    return n;
}

// The log gives each reason one line: the message's first line alone.
QString raisonCellule(const ImportRow &row, int message, const QString &colonne)
{
    QString raison = GetLibErreur(customError(message)).section(kCrLf, 0, 0);
    QStringList ou;
    if (!colonne.isEmpty()) {
        QString cellule = QStringLiteral("colonne « %1 »").arg(colonne);
        if (const QString valeur = row.text(colonne); !valeur.isEmpty())
            cellule += QStringLiteral(" : « %1 »").arg(valeur.left(40));
        ou << cellule;
    }
    if (row.ligne > 0)
        ou << QStringLiteral("ligne %1 du fichier").arg(row.ligne);
    if (!ou.isEmpty())
        raison += QStringLiteral(" (") + ou.join(QStringLiteral(", ")) + QLatin1Char(')');
    return raison;
}

std::optional<bool> lireOuiNonCellule(const QString &texte)
{
    if (const std::optional<bool> oui = exchange::lireOuiNon(texte))
        return oui;
    const NombreCellule n = lireEntierCellule(texte);
    if (!n.lue())
        return std::nullopt;
    return n.entier != 0;
}

QString ligneDuFichier(const ImportRow &row)
{
    return row.ligne > 0 ? QStringLiteral(", ligne %1 du fichier").arg(row.ligne) : QString();
}

QString refusOuiNon(const ImportRow &row, const QString &colonne)
{
    return QStringLiteral("« %1 » n'est ni oui ni non (colonne « %2 »%3)")
        .arg(row.text(colonne).trimmed().left(40), colonne, ligneDuFichier(row));
}

std::optional<QString> refusTexteTropLong(const ImportRow &row, std::span<const TexteAMesurer> textes)
{
    for (const auto &[colonne, champ] : textes)
        if (!schema::valueFits(*champ, row.value(colonne)))
            return raisonCellule(row, schema::kMessageValueTooLong, colonne);
    return std::nullopt;
}

namespace
{

// The sizes of the fields the names are cut to (the catalogue's, fixed for
// the program's life: looked up once, not per row).
int tailleNom()
{
    static const int taille = schema::fieldSize(QStringLiteral("tAthlete"), QStringLiteral("nom"));
    return taille;
}

int taillePrenom()
{
    static const int taille = schema::fieldSize(QStringLiteral("tAthlete"), QStringLiteral("prenom"));
    return taille;
}

} // namespace

QString nomImporte(const ImportRow &row)
{
    return row.text(QStringLiteral("nom")).left(tailleNom());
}

QString prenomImporte(const ImportRow &row)
{
    return row.text(QStringLiteral("prenom")).left(taillePrenom());
}

QString nomEquipeImporte(const ImportRow &row)
{
    static const int taille = schema::fieldSize(QStringLiteral("tEquipe"), QStringLiteral("nomequipe"));
    return row.text(QStringLiteral("nomequipe")).left(taille);
}

namespace
{

// A column a step of the row reads: one the file lacks stops the row.
void exigerColonne(const OptionsLigne &options, const QString &colonne)
{
    if (options.colonnes && !options.colonnes->contains(colonne))
        throw Error(exchange::kColonneAbsente, QStringLiteral("Élément non trouvé dans cette collection."), colonne);
}

// Whether the names a row gives are those of a person (accents and case
// aside, as names are compared everywhere); a name the row leaves empty
// says nothing against it (a line may give the licence alone).
bool nomsDeLaLigne(const ImportRow &row, const QVariant &nom, const QVariant &prenom)
{
    const QString n = row.text(QStringLiteral("nom"));
    const QString p = row.text(QStringLiteral("prenom"));
    return (n.isEmpty() || names::same(n, nzText(nom))) && (p.isEmpty() || names::same(p, nzText(prenom)));
}

// The athlete fields a row gives as they are (Null when empty).
bool champTelQuel(const QString &column)
{
    static const QStringList champs = {QStringLiteral("categorie"),  QStringLiteral("anneenaissance"),
                                       QStringLiteral("sexe"),       QStringLiteral("typelicence"),
                                       QStringLiteral("adresse1"),   QStringLiteral("adresse2"),
                                       QStringLiteral("codepostal"), QStringLiteral("ville"),
                                       QStringLiteral("tel"),        QStringLiteral("email")};
    return champs.contains(column);
}

// Whether a finding of the athlete writer is the licence check's refusal
// (the others: a value its field refused, an unreadable birth value).
bool refusDeLicence(const Finding &f)
{
    return f.message != schema::kMessageValeurIncorrecte && f.message != schema::kMessageValueTooLong &&
           f.message != 628;
}

// Why a new athlete's row is refused: the first cell the athlete writer
// refuses (the row's licence number refused by the licence check, a birth
// value no category can be computed from, a value its field cannot take or
// that is longer than its field). Stored without it, the athlete would be
// another person (without licence, without category) and the import would
// end on its success.
std::optional<QString> refusAthlete(const ImportRow &row, const QList<Finding> &findings)
{
    const bool licence = !row.text(QStringLiteral("nolicence")).isEmpty();
    for (const Finding &f : findings)
        if (f.message == 628 || f.message == schema::kMessageValeurIncorrecte ||
            f.message == schema::kMessageValueTooLong || (refusDeLicence(f) && licence))
            return raisonCellule(row, f.message, f.field);
    return std::nullopt;
}

// A sex is M or F (none when empty); any other code is no sex.
std::optional<QString> refusSexe(const ImportRow &row)
{
    const QString sexe = row.text(QStringLiteral("sexe")).trimmed();
    if (sexe.isEmpty() || sexe.compare(QStringLiteral("M"), Qt::CaseInsensitive) == 0 ||
        sexe.compare(QStringLiteral("F"), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return raisonCellule(row, rules::message::kSexe, QStringLiteral("sexe"));
}

const QString kAthletes = QStringLiteral("tAthlete");

// A sex as the grids store it: "m" and "f" in capitals (kept as written, an
// athlete "f" was neither a man nor a woman to the team rules, a team "f" no
// women's team); another value as the file gives it.
QString sexeStocke(const QString &valeur)
{
    const QString haut = valeur.toUpper();
    return haut == u"M" || haut == u"F" ? haut : valeur;
}

// The first of a row's team texts that is longer than the team's field it
// fills (the team's name is cut to its field; its index is a number).
std::optional<QString> refusEquipe(const ImportRow &row)
{
    static const TexteAMesurer kChamps[] = {
        {QStringLiteral("typeparticipant"),
         &schema::field(QStringLiteral("tEquipe"), QStringLiteral("typeparticipant"))},
        {QStringLiteral("noclubequipe"), &schema::field(QStringLiteral("tEquipe"), QStringLiteral("noclub"))},
        {QStringLiteral("nodeptequipe"), &schema::field(QStringLiteral("tEquipe"), QStringLiteral("nodept"))},
        {QStringLiteral("ligueequipe"), &schema::field(QStringLiteral("tEquipe"), QStringLiteral("noligue"))},
        {QStringLiteral("categorieekiden"), &schema::field(QStringLiteral("tEquipe"), QStringLiteral("categorie"))},
        {QStringLiteral("sexeekiden"), &schema::field(QStringLiteral("tEquipe"), QStringLiteral("sexe"))}};
    return refusTexteTropLong(row, kChamps);
}

// An athlete row being made: the values of its fields by place, each set
// by the last value a writer gives it (a name of no field is left out), in
// its stored form (as the row stores it and reads it back). The row is kept
// as it is inserted, its names in place from the start.
class RangeeAthlete
{
public:
    RangeeAthlete() : m_ligne(ligneVide()) {}
    // Sets the field at `place` (none for -1) to a value, `stockee` its
    // stored form when the caller has it.
    void poser(qsizetype place, const QVariant &value, const QVariant *stockee)
    {
        if (place < 0)
            return;
        m_ligne[place].second =
            stockee ? *stockee
                    : schema::convertValue(value, athletes::champsAthlete().defs[place]->type).value_or(value);
    }
    // Sets the values `produire` hands (name, value, place among the
    // athlete's fields, -1 for none) when the row's fields take them all;
    // else changes nothing and answers the first value refused, as the
    // athlete's writer would refuse it.
    template <typename Produire> std::optional<Error> poserSiPris(Produire &&produire)
    {
        const athletes::ChampsAthlete &champs = athletes::champsAthlete();
        QVarLengthArray<std::pair<qsizetype, QVariant>, 48> pris;
        std::optional<Error> refus;
        produire([&](const QString &, const QVariant &value, qsizetype place) {
            if (refus || place < 0)
                return;
            const schema::FieldDef *def = champs.defs[place];
            std::optional<QVariant> stockee = schema::convertValue(value, def->type);
            if (!stockee)
                refus = messageError(schema::kMessageValeurIncorrecte, def->name);
            else if (!schema::valueFits(*def, *stockee))
                refus = messageError(schema::kMessageValueTooLong, def->name);
            else
                pris.append({place, std::move(*stockee)});
        });
        if (refus)
            return refus;
        for (auto &[place, valeur] : pris)
            m_ligne[place].second = std::move(valeur);
        return std::nullopt;
    }
    QVariant valeur(const QString &name) const
    {
        const athletes::ChampsAthlete &champs = athletes::champsAthlete();
        const qsizetype place = champs.places.find(name);
        return place < 0 ? QVariant() : m_ligne[place].second;
    }
    // The row to insert: every field, Null for those not given.
    const schema::FieldValues &ligne() const { return m_ligne; }

private:
    // Every field by place, none given.
    static const schema::FieldValues &ligneVide()
    {
        static const schema::FieldValues vide = [] {
            schema::FieldValues ligne;
            for (const QString &nom : athletes::champsAthlete().noms)
                ligne.append({nom, QVariant()});
            return ligne;
        }();
        return vide;
    }
    schema::FieldValues m_ligne;
};

} // namespace

// ---------------------------------------------------------------------------
// The competition's teams

EquipesConnues::EquipesConnues(Database &db, qint32 noCompetition) : m_db(db), m_noCompetition(noCompetition)
{
    Statement q(db, QStringLiteral("SELECT NoEquipe, NomEquipe, IndiceEquipe, TypeParticipant FROM tEquipe WHERE "
                                   "NoCompetition = ? ORDER BY NoEquipe"));
    q.select({noCompetition});
    while (q.next())
        garder(static_cast<qint32>(q.integer(0)), q.text(1), q.value(2), q.value(3));
}

QString EquipesConnues::cle(const QString &nom)
{
    // Names compared as everywhere, accents and case aside: the import writes
    // a team's name without accents while its club's name keeps them
    // ("Athle Boulogne" and "Athlé Boulogne" are one club), and the blanks
    // around a name are no part of it.
    return names::fold(QStringView(nom).trimmed());
}

void EquipesConnues::garder(qint32 no, const QString &nom, const QVariant &indice, const QVariant &typeParticipant)
{
    m_typeParticipant.insert(no, typeParticipant);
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
    Statement q(m_db,
                QStringLiteral("SELECT NomEquipe, IndiceEquipe, TypeParticipant FROM tEquipe WHERE NoEquipe = ?"));
    q.select({noEquipe});
    if (q.next())
        garder(noEquipe, q.text(0), q.value(1), q.value(2));
}

void EquipesConnues::changerTypeParticipant(qint32 noEquipe, const QVariant &type)
{
    // A team named by many rows is written once, and again only when a row
    // gives it another type.
    const auto it = m_typeParticipant.constFind(noEquipe);
    if (it != m_typeParticipant.cend() && it->isNull() == type.isNull() && it->toString() == type.toString())
        return;
    OrderedDict champs(KeyMode::LowerCase);
    champs.insert(QStringLiteral("noequipe"), noEquipe);
    champs.insert(QStringLiteral("typeparticipant"), type);
    rules::UpdateEquipe(m_db, rules::TeamKey::ByNumber, champs, m_noCompetition);
    m_typeParticipant.insert(noEquipe, type);
}

const QString &EquipesConnues::cleDe(const QString &nom) const
{
    auto it = m_cles.constFind(nom);
    if (it == m_cles.cend())
        it = m_cles.insert(nom, cle(nom));
    return *it;
}

bool EquipesConnues::nomConnu(const QString &nom) const
{
    return m_parNom.contains(cleDe(nom));
}

std::optional<qint32> EquipesConnues::trouver(const QString &nom, const QVariant &indice) const
{
    const auto it = m_parNom.constFind(cleDe(nom));
    if (it == m_parNom.cend())
        return std::nullopt;
    const bool avecIndice = isNumeric(indice);
    for (const Equipe &e : *it) {
        if (!avecIndice || (!e.indice.isNull() && e.indice.toDouble() == val(nzText(indice))))
            return e.no;
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// The rows

ImporteurLignes::ImporteurLignes(const athletes::AthleteContext &context, athletes::LicenceTypes &types)
    : m_references(context.db, context.rules.clubMaitre), m_context(context), m_types(types),
      m_equipes(context.db, context.rules.noCompetition), m_parLicence(),
      m_champsLicencie(athletes::champsLicencieCompares()),
      m_lectureLicencie(context.db, QStringLiteral("SELECT %1 FROM tLicencie WHERE nolicence = ?")
                                        .arg(m_champsLicencie.join(QStringLiteral(", ")))),
      m_athleteParNo(context.db, QStringLiteral("SELECT noathlete, nom, prenom, noclub, typelicence FROM tAthlete "
                                                "WHERE noathlete = ?")),
      m_nouveaux(context.db, kAthletes)
{
    m_context.references = &m_references;
    m_licencie.champs = m_champsLicencie;
    m_licencie.valeurs.resize(m_champsLicencie.size());
    Database &db = context.db;

    Statement q(db, QStringLiteral("SELECT noathlete, nolicence FROM tAthlete WHERE nocompetition = ? ORDER BY "
                                   "noathlete"));
    q.select({context.rules.noCompetition});
    while (q.next()) {
        const QString cle = athletes::cleSansCasse(q.text(1));
        if (!cle.isEmpty() && !m_parLicence.contains(cle))
            m_parLicence.insert(cle, static_cast<qint32>(q.integer(0)));
    }
}

ImporteurLignes::AthleteConnu ImporteurLignes::athlete(qint32 no)
{
    m_athleteParNo.select({no});
    if (!m_athleteParNo.next())
        return AthleteConnu{.no = no};
    return AthleteConnu{no, m_athleteParNo.value(1), m_athleteParNo.value(2), m_athleteParNo.value(3),
                        m_athleteParNo.value(4)};
}

ImporteurLignes::~ImporteurLignes() = default;

const ImporteurLignes::Licencie *ImporteurLignes::licencie(const QString &licence)
{
    m_lectureLicencie.select({licence});
    if (!m_lectureLicencie.next())
        return nullptr;
    // The same fields each time: their values replaced in place.
    for (qsizetype i = 0; i < m_licencie.valeurs.size(); ++i)
        m_licencie.valeurs[i] = m_lectureLicencie.value(static_cast<int>(i));
    return &m_licencie;
}

QVariant ImporteurLignes::Licencie::value(QLatin1StringView name) const
{
    for (qsizetype i = 0; i < champs.size(); ++i)
        if (champs[i] == name)
            return valeurs[i];
    return {};
}

// The club of a number (or its master club); when the base lists the
// department made of the first three characters of its number, that
// department and the club's league.
std::optional<ImporteurLignes::ClubResolu> ImporteurLignes::resoudreClub(const QVariant &noClub)
{
    if (noClub.toString().isEmpty())
        return std::nullopt;
    const reference::Club *club = m_references.club(noClub);
    if (!club)
        return std::nullopt;
    ClubResolu resolu{.noClub = club->noClub};
    if (m_references.ligueDepartement(club->noClub.left(3))) {
        resolu.departementConnu = true;
        resolu.noDept = club->noClub.left(3);
        resolu.noLigue = club->noLigue.isEmpty() ? QVariant() : QVariant(club->noLigue);
    }
    return resolu;
}

// The competition's athlete a row designates. A row with a licence number
// finds the athlete of that licence when the row's names are its own, or
// those the licensee table holds for that licence (the update from the
// licensee table may have rewritten them); else the licence is another
// person's, mistyped: the row is a new athlete, without it. A row without
// licence designates nobody: it makes a new athlete.
ImporteurLignes::AthleteDesigne ImporteurLignes::designer(const ImportRow &row)
{
    const QString licence = row.text(QStringLiteral("nolicence"));
    if (licence.isEmpty())
        return {};
    const auto it = m_parLicence.constFind(athletes::cleSansCasse(licence));
    if (it == m_parLicence.cend())
        return {};
    const AthleteConnu connu = athlete(*it);
    if (nomsDeLaLigne(row, connu.nom, connu.prenom))
        return {.athlete = connu};
    const Licencie *l = licencie(licence);
    if (l && nomsDeLaLigne(row, l->value(QLatin1StringView("nom")), l->value(QLatin1StringView("prenom"))))
        return {.athlete = connu};
    return {.licenceDUnAutre = true};
}

bool ImporteurLignes::designe(const ImportRow &row, qint32 noAthlete)
{
    const AthleteConnu connu = athlete(noAthlete);
    if (nomsDeLaLigne(row, connu.nom, connu.prenom))
        return true;
    const Licencie *l = licencie(row.text(QStringLiteral("nolicence")));
    return l && nomsDeLaLigne(row, l->value(QLatin1StringView("nom")), l->value(QLatin1StringView("prenom")));
}

AthleteEtEquipe ImporteurLignes::importer(const ImportRow &row, const OptionsLigne &options)
{
    AthleteEtEquipe out;
    std::optional<ClubResolu> resolu;
    if (options.athlete) {
        exigerColonne(options, QStringLiteral("nolicence"));
        exigerColonne(options, QStringLiteral("nom"));
    }
    // The columns the team step reads, asked before the athlete is made: a
    // row that stops there stores nothing.
    if (options.athlete && options.equipe) {
        exigerColonne(options, QStringLiteral("nomequipe"));
        exigerColonne(options, row.text(QStringLiteral("nomequipe")).isEmpty() ? QStringLiteral("noclub")
                                                                               : QStringLiteral("indiceequipe"));
    }
    // A team's text longer than its field refuses the row before anything
    // of it is stored (written whole, it would overflow the team's field).
    if (options.athlete && options.equipe) {
        out.refus = refusEquipe(row);
        if (out.refus)
            return out;
    }
    if (options.athlete &&
        (!row.text(QStringLiteral("nolicence")).isEmpty() || !row.text(QStringLiteral("nom")).isEmpty())) {
        exigerColonne(options, QStringLiteral("prenom"));
        const AthleteDesigne designe = designer(row);
        // A licence another athlete of the competition holds is not the
        // row's: the new athlete is made without it, and not brought in line
        // with that licensee (it would take the other athlete's licence).
        if (designe.athlete) {
            out.noAthlete = designe.athlete->no;
            out.typeLicence = nzText(designe.athlete->typeLicence);
            out.licence = row.text(QStringLiteral("nolicence"));
        } else {
            nouvelAthlete(row, designe.licenceDUnAutre ? QString() : row.text(QStringLiteral("nolicence")),
                          designe.licenceDUnAutre, out, resolu);
            if (out.refus)
                return out;
        }
    }
    if (options.equipe)
        equipe(row, options, resolu, out);
    return out;
}

void ImporteurLignes::nouvelAthlete(const ImportRow &row, const QString &licence, bool licenceDUnAutre,
                                    AthleteEtEquipe &out, std::optional<ClubResolu> &resolu)
{
    out.refus = refusSexe(row);
    if (out.refus)
        return;
    OrderedDict champs(KeyMode::LowerCase);
    champs.reserve(row.valeurs.size() + 4);
    // A line without category, with or without its column: computed from
    // the birth year and the sex, "?" when it cannot be.
    if (!row.has(QStringLiteral("categorie")))
        champs.insert(QStringLiteral("categorie"), QStringLiteral("?"));
    // The row's values in its order, each read once.
    for (const auto &[column, valeur] : row.valeurs) {
        const QString texte = valeur.toString();
        const QVariant ouNul = texte.isEmpty() ? QVariant() : QVariant(texte);
        if (column == QLatin1StringView("nolicence")) {
            if (!licenceDUnAutre)
                champs.insert(column, ouNul);
        } else if (column == QLatin1StringView("nom")) {
            champs.insert(column, texte.isEmpty() ? QVariant() : QVariant(nomImporte(row)));
        } else if (column == QLatin1StringView("prenom")) {
            champs.insert(column, texte.isEmpty() ? QVariant() : QVariant(prenomImporte(row)));
        } else if (column == QLatin1StringView("nationalite")) {
            champs.insert(column, valeur.isValid() && texte.isEmpty() ? QVariant(QStringLiteral("Fra")) : valeur);
        } else if (column == QLatin1StringView("pratiquant")) {
            // Read as the entry's yes/no cells: empty gives "no" (the writer
            // leaves a flag of no value unwritten, so it is given here); a
            // cell that is neither a yes nor a no refuses the line (left
            // out, it made the athlete practising whatever the file said).
            const std::optional<bool> oui = texte.isEmpty() ? std::nullopt : lireOuiNonCellule(texte);
            if (!texte.isEmpty() && !oui) {
                out.refus = refusOuiNon(row, column);
                return;
            }
            champs.insert(column, oui.value_or(false));
        } else if (column == QLatin1StringView("categorie")) {
            champs.insert(column, ouNul);
        } else if (column == QLatin1StringView("sexe")) {
            champs.insert(column, texte.isEmpty() ? QVariant() : QVariant(sexeStocke(texte)));
        } else if (champTelQuel(column)) {
            champs.insert(column, ouNul);
        } else if (column == QLatin1StringView("noclub")) {
            resolu = resoudreClub(valeur);
            if (resolu) {
                champs.insert(QStringLiteral("noclub"), resolu->noClub);
                if (resolu->departementConnu) {
                    champs.insert(QStringLiteral("nodept"), resolu->noDept);
                    champs.insert(QStringLiteral("noligue"), resolu->noLigue);
                }
            } else {
                resolu = ClubResolu{};
                if (row.has(QStringLiteral("nodept"))) {
                    resolu->noDept = texteOuNull(row, QStringLiteral("nodept"));
                    champs.insert(QStringLiteral("nodept"), resolu->noDept);
                }
                if (row.has(QStringLiteral("noligue"))) {
                    resolu->noLigue = texteOuNull(row, QStringLiteral("noligue"));
                    champs.insert(QStringLiteral("noligue"), resolu->noLigue);
                }
            }
        }
    }

    // The licensee row, read once: what the row leaves unsaid, then the
    // update that brings the athlete in line with it.
    const Licencie *l = licence.isEmpty() ? nullptr : licencie(licence);
    const auto manque = [&champs](const QString &champ) {
        const QVariant *v = champs.find(champ);
        return !v || nzText(*v).isEmpty();
    };
    // The licensee is the row's person unless the row names someone else by
    // the surname.
    const QString nomLigne = row.text(QStringLiteral("nom"));
    const bool personneDuLicencie =
        l && (nomLigne.isEmpty() || names::same(nomLigne, nzText(l->value(QLatin1StringView("nom")))));
    if (l) {
        // Completed as a typed licence is: the person of the licensee file
        // (surname, first name, sex, birth date) unless the row names someone
        // else, so that the licence passes its check and the category is
        // computed; the club of the licensee file (its department and league
        // with it), its licence type and nationality.
        if (personneDuLicencie) {
            const QDate naissance = athletes::dateStockee(l->value(QLatin1StringView("datenaissance")));
            const std::pair<QString, QString> personne[] = {
                {QStringLiteral("nom"), nzText(l->value(QLatin1StringView("nom"))).left(tailleNom())},
                {QStringLiteral("prenom"), nzText(l->value(QLatin1StringView("prenom"))).left(taillePrenom())},
                {QStringLiteral("sexe"), nzText(l->value(QLatin1StringView("sexe")))},
                {QStringLiteral("anneenaissance"), naissance.isValid() ? formatDate(naissance) : QString()}};
            for (const auto &[champ, valeur] : personne)
                if (manque(champ) && !valeur.isEmpty())
                    champs.insert(champ, valeur);
        }
        if (personneDuLicencie) {
            if (row.text(QStringLiteral("noclub")).isEmpty()) {
                if (std::optional<ClubResolu> club = resoudreClub(l->value(QLatin1StringView("noclub")))) {
                    resolu = club;
                    champs.insert(QStringLiteral("noclub"), club->noClub);
                    if (club->departementConnu) {
                        champs.insert(QStringLiteral("nodept"), club->noDept);
                        champs.insert(QStringLiteral("noligue"), club->noLigue);
                    }
                }
            }
            for (const char *champ : {"typelicence", "nationalite"}) {
                const QString nom = QLatin1StringView(champ);
                if (manque(nom) && !nzText(l->value(QLatin1StringView(champ))).isEmpty())
                    champs.insert(nom, l->value(QLatin1StringView(champ)));
            }
        }
    }

    // No athlete of the competition holds the licence (the row would have
    // found it): its holder is not looked up again.
    // The unknown licence types of a refused line are not met.
    athletes::LicenceTypes types = m_types;
    RangeeAthlete rangee;
    const athletes::AthletePrepare prepare =
        athletes::preparerAthlete(m_context, champs, std::nullopt, &types, true,
                                  [&rangee](const QString &, const QVariant &value, qsizetype place,
                                            const QVariant *stockee) { rangee.poser(place, value, stockee); });
    out.refus = refusAthlete(row, prepare.findings);
    if (out.refus)
        return;
    m_types = std::move(types);

    // Stored with the row's licence, the athlete is brought in line with the
    // licensee table (names, club and real club, department and league of
    // the club, category computed again) when the licensee is the row's
    // person by the surname; what the licensee row leaves empty keeps the
    // file's value. The club, department and league it then holds are those
    // its team takes. A licensee row the athlete cannot take (a value its
    // field refuses) leaves the athlete as the file made it. The athlete is
    // written once, with the merged values.
    const bool licenceGardee =
        !licence.isEmpty() && std::none_of(prepare.findings.cbegin(), prepare.findings.cend(), refusDeLicence);
    if (licenceGardee && personneDuLicencie) {
        const athletes::LectureAthlete stockee = [&rangee](const QString &name) { return rangee.valeur(name); };
        const athletes::MiseAJourLicencie maj = athletes::comparerAuLicencie(m_context, l->valeurs, &stockee, false);
        if (maj.comparison.differs) {
            QList<Finding> ignorees;
            (void)rangee.poserSiPris([&](const athletes::SortiePreparee &sortie) {
                athletes::preparerDepuisValeursDonnees(m_context, maj.update, ignorees, false, sortie);
            });
        }
    }

    const qint32 no = static_cast<qint32>(m_nouveaux.insertStockees(rangee.ligne()));
    out.noAthlete = no;

    const auto ecrite = [&rangee](const QString &champ) { return rangee.valeur(champ); };
    out.typeLicence = nzText(ecrite(QStringLiteral("typelicence")));
    out.licence = nzText(ecrite(QStringLiteral("nolicence")));
    if (const QString stockee = nzText(ecrite(QStringLiteral("nolicence")));
        !stockee.isEmpty() && !m_parLicence.contains(athletes::cleSansCasse(stockee)))
        m_parLicence.insert(athletes::cleSansCasse(stockee), no);
    if (licenceGardee)
        resolu = ClubResolu{.noClub = ecrite(QStringLiteral("noclub")),
                            .noDept = ecrite(QStringLiteral("nodept")),
                            .noLigue = ecrite(QStringLiteral("noligue"))};
}

void ImporteurLignes::equipe(const ImportRow &row, const OptionsLigne &options, const std::optional<ClubResolu> &resolu,
                             AthleteEtEquipe &out)
{
    // Named by the row, else after the athlete's club, else the row's.
    exigerColonne(options, QStringLiteral("nomequipe"));
    QString nomEquipe = nomEquipeImporte(row);
    QVariant indice;
    if (!nomEquipe.isEmpty()) {
        exigerColonne(options, QStringLiteral("indiceequipe"));
        indice = texteOuNull(row, QStringLiteral("indiceequipe"));
    } else {
        exigerColonne(options, QStringLiteral("noclub"));
        QVariant club = resolu ? resolu->noClub : QVariant();
        if (nzText(club).isEmpty())
            club = row.value(QStringLiteral("noclub"));
        if (const reference::Club *c = nzText(club).isEmpty() ? nullptr : m_references.club(club))
            nomEquipe = c->nomClub.trimmed();
    }
    // Neither a team name nor a club: no team.
    if (nomEquipe.isEmpty())
        return;
    if (const std::optional<qint32> trouvee = m_equipes.trouver(nomEquipe, indice)) {
        out.noEquipe = *trouvee;
        if (row.has(QStringLiteral("typeparticipant")))
            m_equipes.changerTypeParticipant(*trouvee, texteOuNull(row, QStringLiteral("typeparticipant")));
        return;
    }
    // A new team without the athlete step: its club, department and league
    // are those of the row's team club.
    std::optional<ClubResolu> resoluEquipe = resolu;
    if (!options.athlete) {
        exigerColonne(options, QStringLiteral("noclubequipe"));
        resoluEquipe = resoudreClub(row.value(QStringLiteral("noclubequipe")));
    }
    OrderedDict champs(KeyMode::LowerCase);
    if (row.has(QStringLiteral("typeparticipant")))
        champs.insert(QStringLiteral("typeparticipant"), texteOuNull(row, QStringLiteral("typeparticipant")));
    champs.insert(QStringLiteral("nomequipe"), nomEquipe);
    champs.insert(QStringLiteral("indiceequipe"), indice);
    const std::pair<const char *, const char *> renvois[] = {{"noclubequipe", "noclub"},
                                                             {"nodeptequipe", "nodept"},
                                                             {"ligueequipe", "noligue"},
                                                             {"categorieekiden", "categorie"},
                                                             {"sexeekiden", "sexe"}};
    for (const auto &[colonne, champ] : renvois)
        if (const QString valeur = row.text(QLatin1String(colonne)); !valeur.isEmpty())
            champs.insert(QLatin1String(champ), qstrcmp(champ, "sexe") == 0 ? sexeStocke(valeur) : valeur);
    if (resoluEquipe) {
        if (row.has(QStringLiteral("noclub")) && !champs.contains(QStringLiteral("noclub")))
            champs.insert(QStringLiteral("noclub"), resoluEquipe->noClub);
        if (row.has(QStringLiteral("nodept")) && !champs.contains(QStringLiteral("nodept")))
            champs.insert(QStringLiteral("nodept"), resoluEquipe->noDept);
        if (row.has(QStringLiteral("noligue")) && !champs.contains(QStringLiteral("noligue")))
            champs.insert(QStringLiteral("noligue"), resoluEquipe->noLigue);
    }
    // A name none of the competition's teams has (they are all known here)
    // needs no look-up before the team is added.
    try {
        out.noEquipe = !m_equipes.nomConnu(nomEquipe)
                           ? rules::AjouterEquipe(m_context.db, m_context.rules.noCompetition, champs)
                           : rules::AddEquipeIfNotExist(m_context.db, m_context.rules.noCompetition, champs).noEquipe;
    } catch (const Error &e) {
        // A value the team cannot take (an index that is no number): the
        // entry gets no team.
        if (e.fromDatabase())
            throw;
        return;
    }
    m_equipes.ajouter(*out.noEquipe);
}

} // namespace qp::events
