#include "model/events/EntryImport.h"

#include "core/CelluleFichier.h"
#include "core/ErrorHandler.h"
#include "core/ImportLog.h"
#include "core/MessageTable.h"
#include "core/Names.h"
#include "core/Performance.h"
#include "database/Catalogue.h"
#include "exchange/ExchangeText.h"
#include "reference/AthleteLookup.h"
#include "reference/ReferenceAdapter.h"
#include "reference_import/LicenceTypeUpkeep.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <array>
#include <limits>
#include <memory>

namespace qp::events
{

using exchange::ImportRow;

namespace
{

QString formatPerf(Database &db, qint32 noCompetition)
{
    const QString f =
        db.scalar(QStringLiteral("SELECT formatperf FROM tCompetition WHERE nocompetition = ?"), {noCompetition})
            .toString();
    return f.isEmpty() ? kMasqueTemps : f;
}

// The cells of a row's entry, read before anything of the row is stored.
struct ValeursEngagement {
    QVariant dossard; // Null when the row gives none
    QVariant perfN;
    QVariant perfTexte;
    std::array<QVariant, 4> ouiNon{};
};

const std::array<QString, 4> &colonnesOuiNon()
{
    static const std::array<QString, 4> kColonnes = {QStringLiteral("cotisationpaye"),
                                                     QStringLiteral("certifmedicalfourni"), QStringLiteral("invite"),
                                                     QStringLiteral("hc")};
    return kColonnes;
}

// A refused number cell, with its line in the file.
QString refusNombre(const NombreCellule &cellule, const QString &colonne, const ImportRow &row)
{
    QString raison = raisonCelluleRefusee(cellule, colonne);
    raison.insert(raison.size() - 1, ligneDuFichier(row));
    return raison;
}

// A yes/no cell: empty gives False; yes/no words, or digits (0 False, any
// other True). Anything else ("Peut-être", "1e3") is no value of the column.
std::optional<QVariant> ouiNonStocke(const QString &texte)
{
    if (texte.trimmed().isEmpty())
        return Database::toStored(false);
    if (const std::optional<bool> oui = lireOuiNonCellule(texte))
        return Database::toStored(*oui);
    return std::nullopt;
}

// The entry's texts, measured against their fields.
const std::array<TexteAMesurer, 2> &textesEngagement()
{
    static const std::array<TexteAMesurer, 2> kTextes = {
        TexteAMesurer{QStringLiteral("typeengagement"),
                      &schema::field(QStringLiteral("tEngagement_Individuel"), QStringLiteral("typeengagement"))},
        TexteAMesurer{QStringLiteral("commentaire"),
                      &schema::field(QStringLiteral("tEngagement_Individuel"), QStringLiteral("commentaire"))}};
    return kTextes;
}

// The bib of a row, read before its entry is looked up: a bib that is no
// number refuses the line.
std::optional<QString> lireDossard(const ImportRow &row, ValeursEngagement &v)
{
    const NombreCellule n = lireEntierCellule(row.text(QStringLiteral("dossard")));
    if (n.refusee())
        return refusNombre(n, QStringLiteral("dossard"), row);
    if (n.lue())
        v.dossard = n.entier;
    return std::nullopt;
}

// The cells of a new entry alone: its entry performance and its yes/no
// columns (a row that takes an entry already there reads none of them). A
// cell its column cannot take refuses the whole line before its athlete and
// team are made: stopped there, the event would keep an athlete of a line it
// does not enter, and say nothing of the line.
std::optional<QString> lireCellulesNouvelEngagement(const ImportRow &row, const QStringList &colonnes,
                                                    const QString &masque, ValeursEngagement &v)
{
    for (QVariant &o : v.ouiNon)
        o = Database::toStored(false);
    for (const QString &colonne : colonnes) {
        if (colonne == QLatin1StringView("perfengagementn")) {
            const NombreCellule n = lireEntierCellule(row.text(colonne));
            if (n.refusee())
                return refusNombre(n, colonne, row);
            if (n.lue()) {
                try {
                    const PerformanceFormatee f = FormaterPerformance(masque, QString::number(n.entier));
                    const NombreCellule brut = lireEntierCellule(f.brut);
                    if (!brut.lue())
                        throw rt::error(rt::kOverflow, colonne);
                    v.perfN = brut.entier;
                    v.perfTexte = f.texte;
                } catch (const Error &) {
                    NombreCellule tropGrand = n;
                    tropGrand.tropGrand = true;
                    return refusNombre(tropGrand, colonne, row);
                }
            }
        } else if (const auto *it = std::find(colonnesOuiNon().cbegin(), colonnesOuiNon().cend(), colonne);
                   it != colonnesOuiNon().cend()) {
            const std::optional<QVariant> oui = ouiNonStocke(row.text(colonne));
            if (!oui)
                return refusOuiNon(row, colonne);
            v.ouiNon[static_cast<std::size_t>(it - colonnesOuiNon().cbegin())] = *oui;
        }
    }
    // A text longer than its field: written whole, it would overflow it.
    return refusTexteTropLong(row, textesEngagement());
}

// A column the event's rows read: one the file lacks stops the event.
void exigerColonne(const EpreuveImportee &epreuve, const QString &colonne)
{
    if (!epreuve.colonnes.contains(colonne))
        throw Error(exchange::kColonneAbsente, QStringLiteral("Élément non trouvé dans cette collection."), colonne);
}

// The rows of one event: each gets an entry (a new one, or with
// `engageInRes` the one already holding its bib or licence), or is refused.
// What the log gets of them (the refused rows) is gathered in their order,
// for the caller to write. An error met on a row
// (a value an entry field cannot take, a column the file lacks) stops the
// event's rows: the entries made before it stay.
class EngagementsEpreuve
{
public:
    EngagementsEpreuve(const athletes::AthleteContext &context, const EpreuveImportee &epreuve, ImporteurLignes &lignes,
                       exchange::ImportRun &run)
        : m_context(context), m_epreuve(epreuve), m_lignes(lignes), m_run(run),
          m_masque(formatPerf(context.db, context.rules.noCompetition)),
          m_insertion(context.db, QStringLiteral("INSERT INTO tEngagement_Individuel (noepreuvecompetition, "
                                                 "noathlete, noequipe, dossard, typeengagement, commentaire, "
                                                 "perfengagementn, perfengagement, cotisationpaye, "
                                                 "certifmedicalfourni, invite, hc) VALUES (?, ?, ?, ?, "
                                                 "?, ?, ?, ?, ?, ?, ?, ?)"))
    {
        // Sized once for the file's lines: growing, they would hash every key again.
        const qsizetype taille = static_cast<qsizetype>(std::max<qint64>(run.contexte.NbLignes, 0));
        m_dossardsVus.reserve(taille);
        m_licencesVues.reserve(taille);
        m_parDossard.reserve(taille);
        m_parLicence.reserve(taille);
        // The event's entries by bib and by licence, kept up to date as rows
        // are entered, so that a row costs no scan of the event.
        Statement q(context.db, QStringLiteral("SELECT e.noengagement, e.dossard, a.nolicence, e.noathlete FROM "
                                               "tEngagement_Individuel e LEFT JOIN tAthlete a ON a.noathlete = "
                                               "e.noathlete WHERE e.noepreuvecompetition = ? ORDER BY "
                                               "e.noengagement"));
        q.select({epreuve.noEpreuve});
        while (q.next()) {
            const qint64 no = q.integer(0);
            if (!q.isNull(1) && !m_parDossard.contains(q.integer(1)))
                m_parDossard.insert(q.integer(1), no);
            const QString l = q.text(2).toUpper();
            if (!l.isEmpty() && !m_parLicence.contains(l))
                m_parLicence.insert(l, {no, static_cast<qint32>(q.integer(3))});
        }
    }

    // One row of the event (nothing once an error stopped the event).
    void importer(ImportRow &row);
    // The log's text of the rows so far.
    const QString &journal() const { return m_journal; }
    // The error that stopped the event's rows.
    const std::optional<Error> &erreur() const { return m_erreur; }
    qint32 numero() const { return m_epreuve.noEpreuve; }

private:
    struct Engage {
        qint64 noEngagement = 0;
        qint32 noAthlete = 0;
    };
    // Whether the row keeps its keys: entered, or refused as the event
    // refuses a runner already there (its bib and licence still met).
    bool traiter(ImportRow &row);
    void rejeter(const ImportRow &row, const QString &raison);
    QString ligneJournal(const ImportRow &row, const QString &raison) const;
    // The entry of the event a licence designates, as the entries grid finds
    // it: a licence that does not begin with a number designates none.
    qint64 parLicence(const QString &licence) const;
    // The entry of the event whose athlete holds the row's licence, when the
    // row names that athlete (or names nobody).
    std::optional<Engage> memePersonneEngagee(const ImportRow &row, const QString &licence);
    // The new entry of a row; nothing when the row is refused (a cell of its
    // new athlete), logged and counted.
    std::optional<qint64> nouvelEngagement(ImportRow &row, const ValeursEngagement &valeurs);
    void ecrireValeur(ImportRow &row, const QString &colonne, const QString &valeur);

    const athletes::AthleteContext &m_context;
    const EpreuveImportee m_epreuve;
    ImporteurLignes &m_lignes;
    exchange::ImportRun &m_run;
    const QString m_masque;
    Statement m_insertion;
    // A bib one line of the event alone gives: a second line giving it is
    // refused and told (its runner was entered without it, and nothing
    // said; a results file gave one runner two finishes). Taken by the
    // line once it is kept, so that a line refused for its own cells leaves
    // its bib to the lines after it.
    exchange::ClesLignes m_cles{{{.colonne = QStringLiteral("dossard")}}};
    // The bibs and the licences of the rows of the event met.
    QSet<QString> m_dossardsVus;
    QSet<QString> m_licencesVues;
    QHash<qint64, qint64> m_parDossard;
    QHash<QString, Engage> m_parLicence;
    // The entries the rows of the event were given, made or taken.
    QSet<qint64> m_prises;
    // The rows of this event met so far.
    qint64 m_compteur = 0;
    QString m_journal;
    std::optional<Error> m_erreur;
};

QString EngagementsEpreuve::ligneJournal(const ImportRow &row, const QString &raison) const
{
    QString texte = QStringLiteral("Ligne: ") + QString::number(m_compteur) +
                    QStringLiteral(" ->Liste d'engagé(e)s : ") + m_epreuve.nomEpreuve + QStringLiteral(" / ") + raison +
                    kCrLf;
    for (const QString &colonne : m_epreuve.colonnes)
        texte += row.text(colonne) + QLatin1Char('\t');
    return texte + kCrLf;
}

void EngagementsEpreuve::rejeter(const ImportRow &row, const QString &raison)
{
    m_journal += ligneJournal(row, raison);
    ++m_run.contexte.NbInvalides;
}

void EngagementsEpreuve::ecrireValeur(ImportRow &row, const QString &colonne, const QString &valeur)
{
    if (row.has(colonne))
        row.valeurs.insert(colonne, valeur);
}

qint64 EngagementsEpreuve::parLicence(const QString &licence) const
{
    if (val(licence) == 0)
        return 0;
    const auto it = m_parLicence.constFind(licence.toUpper());
    return it == m_parLicence.cend() ? 0 : it->noEngagement;
}

std::optional<EngagementsEpreuve::Engage> EngagementsEpreuve::memePersonneEngagee(const ImportRow &row,
                                                                                  const QString &licence)
{
    const auto it = m_parLicence.constFind(licence.toUpper());
    if (it == m_parLicence.cend() || it->noAthlete == 0 || !m_lignes.designe(row, it->noAthlete))
        return std::nullopt;
    return *it;
}

void EngagementsEpreuve::importer(ImportRow &row)
{
    if (m_erreur)
        return;
    // Told as the reading tells a line, with its number in the file; not
    // one of the event's rows.
    if (const QStringList doublon = m_cles.refus(row); !doublon.isEmpty()) {
        m_run.rejeter(row.ligne, doublon, row.texte);
        return;
    }
    ++m_compteur;
    try {
        if (traiter(row))
            m_cles.prendre(row);
    } catch (const Error &e) {
        // The engine's failures end the whole import (undone); the row's
        // own stop the event: what it entered before stays, the row itself
        // stores nothing (what it reads is asked before it stores). The
        // error is told once the write has ended; the row is refused, its
        // line in the log with the error, and the rows after it are not
        // read: the counts are the rows read and those stored.
        if (e.fromDatabase())
            throw;
        m_erreur = e;
        const QString colonne = e.number() == exchange::kColonneAbsente && !e.source().isEmpty()
                                    ? QStringLiteral(" (colonne « %1 »)").arg(e.source())
                                    : QString();
        rejeter(row, e.description() + colonne);
    }
}

bool EngagementsEpreuve::traiter(ImportRow &row)
{
    exigerColonne(m_epreuve, QStringLiteral("dossard"));
    exigerColonne(m_epreuve, QStringLiteral("nolicence"));
    // A line whose bib does not read is refused before anything of it is
    // looked up or stored.
    ValeursEngagement valeurs;
    if (const std::optional<QString> refus = lireDossard(row, valeurs)) {
        rejeter(row, *refus);
        return false;
    }
    QString dossard = row.text(QStringLiteral("dossard"));
    QString licence = row.text(QStringLiteral("nolicence"));
    // A bib met earlier in the event's rows is not taken twice.
    if (!dossard.isEmpty() && m_dossardsVus.contains(dossard)) {
        dossard.clear();
        ecrireValeur(row, QStringLiteral("dossard"), dossard);
    }
    // A licence met earlier is dropped, the row then another person's: the
    // same person named again is refused below (a results file too: dropped,
    // his licence made him a new athlete and a second finish).
    if (!licence.isEmpty() && m_licencesVues.contains(licence) && !memePersonneEngagee(row, licence)) {
        licence.clear();
        ecrireValeur(row, QStringLiteral("nolicence"), licence);
    }

    qint64 noEngagement = 0;
    bool nouvelle = false;
    bool rejetee = false;
    if (!dossard.isEmpty()) {
        // Bib 0 as any other ("00" too): a bib always designates its entry.
        noEngagement = m_parDossard.value(valeurs.dossard.toLongLong(), 0);
        if (noEngagement == 0) {
            nouvelle = true;
        } else if (!m_epreuve.engageInRes) {
            // The bib belongs to another entry: the row is entered without it.
            noEngagement = 0;
            dossard.clear();
            ecrireValeur(row, QStringLiteral("dossard"), dossard);
            nouvelle = true;
        }
    } else if (!licence.isEmpty()) {
        noEngagement = parLicence(licence);
        if (noEngagement == 0) {
            nouvelle = true;
        } else if (!m_epreuve.engageInRes) {
            rejeter(row, GetLibErreur(customError(627)));
            rejetee = true;
        }
    } else {
        nouvelle = true;
    }
    // One runner has one finish from a results file: an entry an earlier line
    // took (by its bib or its licence) is refused to the later line, told,
    // where it gave that entry two results.
    if (m_epreuve.engageInRes && noEngagement != 0 && m_prises.contains(noEngagement)) {
        noEngagement = 0;
        rejeter(row, GetLibErreur(customError(627)));
        rejetee = true;
    }
    // One person is entered once in an event: a row naming the athlete of an
    // entry of its licence (a bib of its own or a licence the grid does not
    // look up) is refused as the grid refuses it. A results line too: its
    // own bib made a copy of him placed, his entry left without result.
    if (nouvelle && !licence.isEmpty()) {
        if (const std::optional<Engage> engage = memePersonneEngagee(row, licence)) {
            // A refused results line takes no entry: it would make its result.
            noEngagement = m_epreuve.engageInRes ? 0 : engage->noEngagement;
            nouvelle = false;
            rejeter(row, GetLibErreur(customError(627)));
            rejetee = true;
        }
    }

    if (m_epreuve.course && !rejetee && m_epreuve.course->controleCategorie) {
        const ControleCourse &c = *m_epreuve.course;
        exigerColonne(m_epreuve, QStringLiteral("sexe"));
        bool autorisee = c.sexe.isEmpty() || row.text(QStringLiteral("sexe")).compare(c.sexe, Qt::CaseInsensitive) == 0;
        if (autorisee) {
            exigerColonne(m_epreuve, QStringLiteral("categorie"));
            autorisee = reference::IsCategorieInDico(c.categoriesAutorisees, row.text(QStringLiteral("categorie")));
        }
        // A line the race does not take gives no result and takes no bib
        // nor licence: the next line with that bib (the runner's own, his
        // sex or category set right) was refused as a key given twice, or
        // entered without its bib, and his finish lost.
        if (!autorisee) {
            rejeter(row, GetLibErreur(customError(639)));
            return false;
        }
    }

    if (nouvelle) {
        // Read only for the entry they make.
        if (const std::optional<QString> refus =
                lireCellulesNouvelEngagement(row, m_epreuve.colonnes, m_masque, valeurs)) {
            rejeter(row, *refus);
            return false;
        }
        const std::optional<qint64> nouveau = nouvelEngagement(row, valeurs);
        if (!nouveau)
            return false;
        noEngagement = *nouveau;
    } else if (!rejetee)
        ++m_run.contexte.NbValides;

    if (!dossard.isEmpty())
        m_dossardsVus.insert(dossard);
    if (!licence.isEmpty())
        m_licencesVues.insert(licence);
    if (noEngagement != 0) {
        row.valeurs.insert(QStringLiteral("noengagement"), QString::number(noEngagement));
        if (!rejetee)
            m_prises.insert(noEngagement);
    }
    return true;
}

std::optional<qint64> EngagementsEpreuve::nouvelEngagement(ImportRow &row, const ValeursEngagement &valeurs)
{
    const AthleteEtEquipe ae = m_lignes.importer(row, {.colonnes = &m_epreuve.colonnes});
    if (ae.refus) {
        rejeter(row, *ae.refus);
        return std::nullopt;
    }
    // A file without a column leaves the field's own default.
    QVariant typeEngagement = QStringLiteral("E");
    QVariant commentaire;
    for (const QString &colonne : m_epreuve.colonnes) {
        if (colonne == QLatin1StringView("typeengagement"))
            typeEngagement = texteOuNull(row, colonne);
        else if (colonne == QLatin1StringView("commentaire"))
            commentaire = texteOuNull(row, colonne);
    }
    // The bib a repeated or taken bib lost is not stored.
    const QVariant dossard = row.text(QStringLiteral("dossard")).isEmpty() ? QVariant() : valeurs.dossard;
    const QVariant &perfN = valeurs.perfN;
    const QVariant &perfTexte = valeurs.perfTexte;
    const auto &ouiNon = valeurs.ouiNon;
    const qint64 noEngagement =
        m_insertion.insert({m_epreuve.noEpreuve, ae.noAthlete ? QVariant(*ae.noAthlete) : QVariant(),
                            ae.noEquipe ? QVariant(*ae.noEquipe) : QVariant(), dossard, typeEngagement, commentaire,
                            perfN, perfTexte, ouiNon[0], ouiNon[1], ouiNon[2], ouiNon[3]});
    ++m_run.contexte.NbValides;
    if (!dossard.isNull())
        m_parDossard.insert(dossard.toLongLong(), noEngagement);
    const QString licence = ae.licence.toUpper();
    if (!licence.isEmpty() && ae.noAthlete && !m_parLicence.contains(licence))
        m_parLicence.insert(licence, {noEngagement, *ae.noAthlete});
    return noEngagement;
}

// Writes what the log gets of an event's rows (none on a run that writes
// what the user kept).
void ecrireJournal(exchange::ImportRun &run, const EngagementsEpreuve &epreuve)
{
    if (run.log && !epreuve.journal().isEmpty())
        run.log->write(epreuve.journal());
}

} // namespace

athletes::LicenceTypes typesLicenceConnus(Database &db)
{
    athletes::LicenceTypes types;
    QSqlQuery q = db.query(QStringLiteral("SELECT typelicence FROM tTypeLicence ORDER BY valtypelicence"));
    while (q.next())
        if (const QString type = q.value(0).toString().toUpper(); !type.isEmpty())
            types.known.insert(type);
    // The competition file's rule: only an obsolete type that names its
    // replacement is replaced; another keeps its code.
    for (const auto &[obsolete, remplacement] : reference_import::GetDicoTypesLicenceObsoletes(db))
        types.replacements.insert(obsolete, remplacement.toUpper());
    return types;
}

IssueEngagements ImporterEngagement(const athletes::AthleteContext &context, const EpreuveImportee &epreuve,
                                    QList<ImportRow> &rows, exchange::ImportRun &run, athletes::LicenceTypes &types)
{
    Transaction savepoint(context.db);
    ImporteurLignes lignes(context, types);
    EngagementsEpreuve engagements(context, epreuve, lignes, run);
    const QString numero = QString::number(epreuve.noEpreuve);
    qint64 fait = 0;
    for (ImportRow &row : rows) {
        run.progression(++fait, rows.size());
        if (row.text(QStringLiteral("noepreuvecompetition")) == numero)
            engagements.importer(row);
    }
    ecrireJournal(run, engagements);
    savepoint.commit();
    return {engagements.erreur()};
}

bool verifierFichierEngagements(const QString &fichier, Interaction &ui, ImportLog *log)
{
    // A file of its header lines alone (or blank lines) holds no entry: told
    // as the other imports tell it, where the missing import table stopped
    // the import on an engine error ("Variable objet ou variable de bloc
    // With non définie") or ended it on the success message. Nothing is
    // asked, created or deleted for it.
    exchange::LecteurImport lecteur(fichier, optionsTableEngagements());
    if (lecteur.ligneSuivante())
        return true;
    return exchange::refuserFichierSansLigne(ui, log, QList<exchange::RejectedLine>(), fichier,
                                             QStringLiteral("Aucun engagement n'a été importé."));
}

exchange::ImportTableOptions optionsTableEngagements()
{
    exchange::ImportTableOptions options;
    options.keyColumns = {QStringLiteral("noepreuvecompetition"), QStringLiteral("noengagement"),
                          QStringLiteral("nocompositionrelais")};
    return options;
}

namespace
{

// The events of an entries file into a competition: each row's event is the
// competition's event of the row's name (case counts, the blanks around it
// do not), created when missing. They are taken in the order of the competition's events as the
// workspace holds them (by name, then number), the events the file makes
// after them in the order it makes them.
class EpreuvesDuFichier
{
public:
    EpreuvesDuFichier(Database &db, qint32 noCompetition, QStringList colonnes)
        : m_db(db), m_noCompetition(noCompetition), m_colonnes(std::move(colonnes))
    {
        Statement q(db, QStringLiteral("SELECT noepreuvecompetition, nomepreuve FROM tEpreuveCompetitionInd WHERE "
                                       "nocompetition = ? ORDER BY nomepreuve") +
                            names::kCollate + QStringLiteral(", noepreuvecompetition"));
        q.select({noCompetition});
        while (q.next()) {
            const qint32 no = static_cast<qint32>(q.integer(0));
            m_ordre.append({.noEpreuve = no, .nomEpreuve = q.text(1), .colonnes = m_colonnes});
            // The cells are read without their blanks around: an event named
            // "  Élite  " is found by the file the program exported of it,
            // which made a second event "Élite" of its entries (a wrong
            // result).
            const QString cle = q.text(1).trimmed();
            if (!m_parNom.contains(cle))
                m_parNom.insert(cle, no);
        }
    }
    // The event of a row's name.
    qint32 numero(const QString &nom)
    {
        // The same name as the row before: the same event, without a look-up.
        if (m_dernier != 0 && nom == m_dernierNom)
            return m_dernier;
        m_dernierNom = nom;
        auto it = m_parNom.constFind(nom.trimmed());
        if (it == m_parNom.cend()) {
            // A name longer than the event's field fails the import.
            schema::checkValueLength(QStringLiteral("tEpreuveCompetitionInd"), QStringLiteral("nomepreuve"), nom);
            const qint64 no = m_db.insert(QStringLiteral("INSERT INTO tEpreuveCompetitionInd (nocompetition, "
                                                         "nomepreuve) VALUES (?, ?)"),
                                          {m_noCompetition, nom});
            it = m_parNom.insert(nom.trimmed(), static_cast<qint32>(no));
            m_ordre.append({.noEpreuve = static_cast<qint32>(no), .nomEpreuve = nom, .colonnes = m_colonnes});
        }
        m_dernier = *it;
        m_nommees.insert(m_dernier);
        return m_dernier;
    }
    // The first of the events in their order, as soon as it is known while
    // the file is read: the competition's first, or the first the file makes
    // when the competition had none.
    std::optional<qint32> premiere() const
    {
        if (m_ordre.isEmpty())
            return std::nullopt;
        return m_ordre.first().noEpreuve;
    }
    // The events the file names, in their order.
    QList<EpreuveImportee> nommees() const
    {
        QList<EpreuveImportee> out;
        for (const EpreuveImportee &e : m_ordre)
            if (m_nommees.contains(e.noEpreuve))
                out.append(e);
        return out;
    }

private:
    Database &m_db;
    qint32 m_noCompetition = 0;
    QStringList m_colonnes;
    QHash<QString, qint32> m_parNom;
    QList<EpreuveImportee> m_ordre;
    QSet<qint32> m_nommees;
    qint32 m_dernier = 0;
    QString m_dernierNom;
};

} // namespace

exchange::ResultatImporteur ImportEngagements::importer(exchange::ImportRun &run)
{
    m_erreurs.clear();
    Database &db = m_context.db;
    // The lines are read as the loader reads them; each column is then read
    // as its entry or athlete field takes it. Taken into the one event
    // asked, every line is of that event.
    const exchange::ImportTableOptions options = optionsTableEngagements();
    auto lecteur = std::make_unique<exchange::LecteurImport>(run.contexte.Fichier, options);
    const QStringList colonnes = lecteur->columns();
    athletes::LicenceTypes types = typesLicenceConnus(db);
    ImporteurLignes lignes(m_context, types);

    // Each row's event: the target event, or the competition's event of the
    // row's name. The events are taken one after the other: the first one
    // as the file is read, when it is known then, each other one on a
    // further reading of its lines.
    EpreuvesDuFichier parNom(db, m_context.rules.noCompetition, colonnes);
    std::optional<EpreuveImportee> cible;
    if (m_noEpreuve)
        cible = EpreuveImportee{.noEpreuve = *m_noEpreuve,
                                .nomEpreuve = db.scalar(QStringLiteral("SELECT nomepreuve FROM tEpreuveCompetitionInd "
                                                                       "WHERE noepreuvecompetition = ?"),
                                                        {*m_noEpreuve})
                                                  .toString(),
                                .colonnes = colonnes};
    // The event of each line after the header, 0 for a line that is no row.
    QList<qint32> epreuveDeLigne;
    const qint64 total = run.contexte.NbLignes + 1;
    const auto rangee = [](ImportRow &row, qint32 noEpreuve) {
        row.valeurs.insert(QStringLiteral("noepreuvecompetition"), QString::number(noEpreuve));
    };
    // The unknown licence types each event met, as the file gives them, in
    // the events' order.
    QStringList typesInconnus;
    const auto terminer = [this, &run, &types, &typesInconnus](const EngagementsEpreuve &engagements) {
        ecrireJournal(run, engagements);
        // An event stopped by an error names none of its types.
        if (engagements.erreur())
            m_erreurs.append(*engagements.erreur());
        else
            typesInconnus << types.unknownFound.values();
        types.unknownFound = {};
    };

    std::unique_ptr<EngagementsEpreuve> premiere;
    ImportRow row;
    exchange::RejectedLine rejet;
    bool lignesDeDonnees = false;
    // Blank lines are none (the one reader skips them).
    while (lecteur->ligneSuivante()) {
        run.progression(lecteur->lineNumber(), total);
        lignesDeDonnees = true;
        // The lines the reading refuses are logged first, as they come.
        if (!lecteur->lire(row, rejet)) {
            run.rejeter(rejet.ligne, rejet.raisons, rejet.texte);
            epreuveDeLigne << 0;
            continue;
        }
        const qint32 numero = cible ? cible->noEpreuve : parNom.numero(row.text(QStringLiteral("nomepreuve")));
        epreuveDeLigne << numero;
        if (!premiere) {
            if (cible)
                premiere = std::make_unique<EngagementsEpreuve>(m_context, *cible, lignes, run);
            else if (parNom.premiere() == numero)
                premiere = std::make_unique<EngagementsEpreuve>(m_context, parNom.nommees().first(), lignes, run);
        }
        if (!premiere || premiere->numero() != numero)
            continue;
        rangee(row, numero);
        premiere->importer(row);
    }
    // Refused before the import began (verifierFichier); the same file
    // read again without a data line has changed meanwhile.
    if (!lignesDeDonnees)
        raiseMessage(863, QStringLiteral("ImporterEngagements"));
    if (premiere)
        terminer(*premiere);

    if (!cible) {
        for (const EpreuveImportee &epreuve : parNom.nommees()) {
            if (premiere && premiere->numero() == epreuve.noEpreuve)
                continue;
            lecteur = std::make_unique<exchange::LecteurImport>(run.contexte.Fichier, options);
            EngagementsEpreuve engagements(m_context, epreuve, lignes, run);
            qsizetype i = 0;
            while (lecteur->ligneSuivante()) {
                run.progression(lecteur->lineNumber(), total);
                if (epreuveDeLigne.value(i++, 0) != epreuve.noEpreuve)
                    continue;
                // Read as the first reading read it.
                if (!lecteur->lire(row, rejet))
                    continue;
                rangee(row, epreuve.noEpreuve);
                engagements.importer(row);
            }
            terminer(engagements);
        }
    }
    premiere.reset();
    run.contexte.TypesLicenceInconnus = typesInconnus.join(QStringLiteral(" - "));
    // An event stopped by an error does not end on the success message.
    return run.contexte.NbInvalides > 0 || !m_erreurs.isEmpty() ? exchange::ResultatImporteur::RejetsConsignes
                                                                : exchange::ResultatImporteur::ToutImporte;
}

void ImportEngagements::signaler(Interaction &ui)
{
    // Shown once the import's write has ended.
    for (const Error &e : std::as_const(m_erreurs))
        TraiteErreur(ui, e);
}

} // namespace qp::events
