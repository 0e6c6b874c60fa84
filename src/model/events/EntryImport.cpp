#include "model/events/EntryImport.h"

#include "core/ErrorHandler.h"
#include "core/ImportLog.h"
#include "core/Performance.h"
#include "exchange/ExchangeText.h"
#include "reference/AthleteLookup.h"
#include "reference/ReferenceAdapter.h"

#include <QHash>
#include <QSet>

#include <algorithm>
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
    // Whether the competition does not allow that licence type.
    bool refuse(const QString &type) const
    {
        if (!m_controle || type.isEmpty())
            return false;
        auto it = m_connus.constFind(type);
        if (it == m_connus.cend())
            it = m_connus.insert(type, reference::IsTypeLicenceAutoriseeCompet(m_db, type, m_noCompetition));
        return !*it;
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

// The rows of one event: each gets an entry (a new one, or with
// `engageInRes` the one already holding its bib or licence), or is refused.
// What the log gets of them (refused rows, rows taken with a remark) is
// gathered in their order, for the caller to write.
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
                                                 "COALESCE(?, 'E'), ?, ?, ?, ?, ?, ?, ?)")),
          m_typesAutorises(context.db, context.rules.noCompetition)
    {
        // Sized once for the file's lines: growing, they would hash every key again.
        const qsizetype taille = static_cast<qsizetype>(std::max<qint64>(run.contexte.NbLignes, 0));
        m_dossardsVus.reserve(taille);
        m_parDossard.reserve(taille);
        m_parLicence.reserve(taille);
        // The event's entries by bib and by licence, kept up to date as rows
        // are entered, so that a row costs no scan of the event.
        Statement q(context.db, QStringLiteral("SELECT e.noengagement, e.dossard, a.nolicence FROM "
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
                m_parLicence.insert(l, no);
        }
    }

    // One row of the event.
    void importer(ImportRow &row);
    // The log's text of the rows so far.
    const QString &journal() const { return m_journal; }

private:
    void rejeter(const ImportRow &row, const QString &dossard, const QString &raison);

    const athletes::AthleteContext &m_context;
    const EpreuveImportee m_epreuve;
    ImporteurLignes &m_lignes;
    exchange::ImportRun &m_run;
    const QString m_masque;
    Statement m_insertion;
    const TypesAutorises m_typesAutorises;
    QSet<QString> m_dossardsVus;
    QHash<qint64, qint64> m_parDossard;
    QHash<QString, qint64> m_parLicence;
    // The rows of this event met so far.
    qint64 m_compteur = 0;
    QString m_journal;
};

void EngagementsEpreuve::rejeter(const ImportRow &row, const QString &dossard, const QString &raison)
{
    m_journal += QStringLiteral("Ligne: ") + QString::number(m_compteur) + QStringLiteral(" ->Liste d'engagé(e)s : ") +
                 m_epreuve.nomEpreuve + QStringLiteral(" / ") + raison + kCrLf;
    for (const QString &colonne : m_epreuve.colonnes)
        m_journal += (colonne == u"dossard" ? dossard : row.text(colonne)) + QLatin1Char('\t');
    m_journal += kCrLf;
    ++m_run.contexte.NbInvalides;
}

void EngagementsEpreuve::importer(ImportRow &row)
{
    ++m_compteur;
    const QString licence = row.text(QStringLiteral("nolicence"));
    const QString licenceMaj = licence.toUpper();
    QString dossard = row.text(QStringLiteral("dossard"));
    // A bib met earlier in this file is not taken twice.
    if (!dossard.isEmpty() && m_dossardsVus.contains(dossard))
        dossard.clear();
    if (!dossard.isEmpty())
        m_dossardsVus.insert(dossard);

    QVariant existant;
    if (!dossard.isEmpty()) {
        if (const auto it = m_parDossard.constFind(dossard.toLongLong()); it != m_parDossard.cend())
            existant = *it;
        if (existant.isValid() && !m_epreuve.engageInRes) {
            // The bib belongs to another entry: the row is entered without it.
            dossard.clear();
            existant = QVariant();
        }
    }
    // A licence the event holds already, entered before the import or by a
    // line above: a results line without bib takes that entry; an entries
    // line is refused, also with a bib of its own, rather than entering the
    // athlete twice (or a second athlete without licence).
    if (!licence.isEmpty() && (!m_epreuve.engageInRes || (dossard.isEmpty() && !existant.isValid()))) {
        if (const auto it = m_parLicence.constFind(licenceMaj); it != m_parLicence.cend())
            existant = *it;
        if (existant.isValid() && !m_epreuve.engageInRes) {
            rejeter(row, dossard, GetLibErreur(customError(627)));
            return;
        }
    }
    if (m_epreuve.course && m_epreuve.course->controleCategorie) {
        const ControleCourse &c = *m_epreuve.course;
        const QString sexe = row.text(QStringLiteral("sexe"));
        const QString categorie = row.text(QStringLiteral("categorie"));
        if ((!c.sexe.isEmpty() && sexe.compare(c.sexe, Qt::CaseInsensitive) != 0) ||
            !reference::IsCategorieInDico(c.categoriesAutorisees, categorie)) {
            rejeter(row, dossard, GetLibErreur(customError(639)));
            return;
        }
    }
    if (m_epreuve.engageInRes && existant.isValid()) {
        row.valeurs.insert(QStringLiteral("noengagement"), existant.toString());
        ++m_run.contexte.NbValides;
        return;
    }
    // A new entry needs its athlete: a licence of the right form, or a name
    // (a result's bib alone makes an entry to complete, as a bib list).
    if (const std::optional<QString> raison = sansAthlete(row, licence, m_epreuve.engageInRes && !dossard.isEmpty())) {
        rejeter(row, dossard, *raison);
        return;
    }
    const AthleteEtEquipe ae = m_lignes.importer(row, {.noEpreuveInd = m_epreuve.noEpreuve, .equipeSansClub = true});
    const QString perfN = row.text(QStringLiteral("perfengagementn"));
    QVariant perfTexte;
    if (!perfN.isEmpty()) {
        try {
            perfTexte = FormaterPerformance(m_masque, perfN).texte;
        } catch (const Error &e) {
            rejeter(row, dossard, e.description());
            return;
        }
    }
    const qint64 noEngagement = m_insertion.insert(
        {m_epreuve.noEpreuve, ae.noAthlete ? QVariant(*ae.noAthlete) : QVariant(),
         ae.noEquipe ? QVariant(*ae.noEquipe) : QVariant(),
         dossard.isEmpty() ? QVariant() : QVariant(dossard.toLongLong()),
         texteOuNull(row, QStringLiteral("typeengagement")), texteOuNull(row, QStringLiteral("commentaire")),
         nombre(row, QStringLiteral("perfengagementn")), perfTexte, ouiNonStocke(row, QStringLiteral("cotisationpaye")),
         ouiNonStocke(row, QStringLiteral("certifmedicalfourni")), ouiNonStocke(row, QStringLiteral("invite")),
         ouiNonStocke(row, QStringLiteral("hc"))});
    row.valeurs.insert(QStringLiteral("noengagement"), QString::number(noEngagement));
    QStringList remarques = ae.remarques;
    if (ae.noAthlete && m_typesAutorises.refuse(ae.typeLicence))
        remarques << QStringLiteral("     Type de licence %1 non autorisé sur la compétition : l'athlète est engagé.")
                         .arg(ae.typeLicence);
    if (!remarques.isEmpty())
        m_journal += ImportLog::notedLineText(row.ligne, remarques, row.texte);
    if (ae.categorieNonCalculee)
        ++m_run.contexte.CategoriesNonCalculees;
    if (!dossard.isEmpty())
        m_parDossard.insert(dossard.toLongLong(), noEngagement);
    if (!licence.isEmpty() && !m_parLicence.contains(licenceMaj))
        m_parLicence.insert(licenceMaj, noEngagement);
    ++m_run.contexte.NbValides;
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

void ImporterEngagement(const athletes::AthleteContext &context, const EpreuveImportee &epreuve, QList<ImportRow> &rows,
                        exchange::ImportRun &run, athletes::LicenceTypes &types)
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

namespace
{

// The events of an entries file into a competition, in the order the file
// first names them: each row's event is the competition's event of the
// row's name (case counts), created when missing.
class EpreuvesDuFichier
{
public:
    EpreuvesDuFichier(Database &db, qint32 noCompetition) : m_db(db), m_noCompetition(noCompetition)
    {
        Statement q(db, QStringLiteral("SELECT noepreuvecompetition, nomepreuve FROM tEpreuveCompetitionInd WHERE "
                                       "nocompetition = ? ORDER BY noepreuvecompetition"));
        q.select({noCompetition});
        while (q.next())
            if (!m_parNom.contains(q.text(1)))
                m_parNom.insert(q.text(1), static_cast<qint32>(q.integer(0)));
    }
    // The event of a name; its place among the events of the file.
    qsizetype place(const QString &nom, const QStringList &colonnes)
    {
        // The same name as the row before: the same event, without a look-up.
        if (m_derniere >= 0 && nom == m_dernierNom)
            return m_derniere;
        m_dernierNom = nom;
        auto it = m_parNom.constFind(nom);
        if (it == m_parNom.cend()) {
            const qint64 no = m_db.insert(QStringLiteral("INSERT INTO tEpreuveCompetitionInd (nocompetition, "
                                                         "nomepreuve) VALUES (?, ?)"),
                                          {m_noCompetition, nom.left(100)});
            it = m_parNom.insert(nom, static_cast<qint32>(no));
        }
        m_derniere = -1;
        for (qsizetype i = 0; i < m_epreuves.size() && m_derniere < 0; ++i)
            if (m_epreuves[i].noEpreuve == *it)
                m_derniere = i;
        if (m_derniere < 0) {
            m_epreuves.append({.noEpreuve = *it, .nomEpreuve = nom, .colonnes = colonnes});
            m_derniere = m_epreuves.size() - 1;
        }
        return m_derniere;
    }
    QList<EpreuveImportee> &epreuves() { return m_epreuves; }

private:
    Database &m_db;
    qint32 m_noCompetition = 0;
    QHash<QString, qint32> m_parNom;
    QList<EpreuveImportee> m_epreuves;
    qsizetype m_derniere = -1;
    QString m_dernierNom;
};

} // namespace

exchange::ResultatImporteur ImportEngagements::importer(exchange::ImportRun &run)
{
    Database &db = m_context.db;
    const exchange::ImportTableOptions options = optionsTableEngagements();
    auto lecteur = std::make_unique<exchange::LecteurImport>(run.contexte.Fichier, options);
    const QStringList colonnes = lecteur->columns();
    athletes::LicenceTypes types = typesLicenceConnus(db);
    ImporteurLignes lignes(m_context, types);

    // Each row's event: the target event, or the competition's event of the
    // row's name. The events are taken one after the other, in the order the
    // file first names them: the first one as the file is read, each other
    // one on a further reading of its lines.
    EpreuvesDuFichier parNom(db, m_context.rules.noCompetition);
    QList<EpreuveImportee> cible;
    if (m_noEpreuve)
        cible.append({.noEpreuve = *m_noEpreuve,
                      .nomEpreuve = db.scalar(QStringLiteral("SELECT nomepreuve FROM tEpreuveCompetitionInd "
                                                             "WHERE noepreuvecompetition = ?"),
                                              {*m_noEpreuve})
                                        .toString(),
                      .colonnes = colonnes});
    QList<EpreuveImportee> &epreuves = m_noEpreuve ? cible : parNom.epreuves();
    // The event of each line after the header (its place), -1 for a line
    // that is no row.
    QList<qint32> epreuveDeLigne;
    const qint64 total = run.contexte.NbLignes + 1;
    const auto rangee = [](ImportRow &row, const EpreuveImportee &epreuve) {
        row.valeurs.insert(QStringLiteral("noepreuvecompetition"), QString::number(epreuve.noEpreuve));
    };

    std::unique_ptr<EngagementsEpreuve> premiere;
    QString line;
    ImportRow row;
    exchange::RejectedLine rejet;
    while (lecteur->ligneSuivante(line)) {
        run.progression(lecteur->lineNumber(), total);
        // A line with nothing on it is no record.
        if (line.isEmpty()) {
            epreuveDeLigne << -1;
            continue;
        }
        // The lines the reading refuses are logged first, as they come.
        if (!lecteur->lire(line, lecteur->lineNumber(), row, rejet)) {
            run.rejeter(rejet.ligne, rejet.raisons, rejet.texte);
            epreuveDeLigne << -1;
            continue;
        }
        const qsizetype place = m_noEpreuve ? 0 : parNom.place(row.text(QStringLiteral("nomepreuve")), colonnes);
        epreuveDeLigne << static_cast<qint32>(place);
        if (place != 0)
            continue;
        if (!premiere)
            premiere = std::make_unique<EngagementsEpreuve>(m_context, epreuves.first(), lignes, run);
        rangee(row, epreuves.first());
        premiere->importer(row);
    }
    if (premiere)
        ecrireJournal(run, *premiere);
    premiere.reset();

    for (qsizetype place = 1; place < epreuves.size(); ++place) {
        lecteur = std::make_unique<exchange::LecteurImport>(run.contexte.Fichier, options);
        EngagementsEpreuve engagements(m_context, epreuves[place], lignes, run);
        qsizetype i = 0;
        while (lecteur->ligneSuivante(line)) {
            run.progression(lecteur->lineNumber(), total);
            if (epreuveDeLigne.value(i++, -1) != place)
                continue;
            // Read as the first reading read it.
            if (!lecteur->lire(line, lecteur->lineNumber(), row, rejet))
                continue;
            rangee(row, epreuves[place]);
            engagements.importer(row);
        }
        ecrireJournal(run, engagements);
    }
    run.contexte.TypesLicenceInconnus = types.unknownFound.keys().join(QStringLiteral(" - "));
    return run.contexte.NbInvalides > 0 ? exchange::ResultatImporteur::RejetsConsignes
                                        : exchange::ResultatImporteur::ToutImporte;
}

} // namespace qp::events
