#include "model/ekiden/ImportEkiden.h"

#include "core/CelluleFichier.h"
#include "core/ImportLog.h"
#include "core/MessageTable.h"
#include "core/Performance.h"
#include "database/Catalogue.h"
#include "database/RowWriter.h"
#include "model/ekiden/cCourseEk.h"
#include "model/ekiden/cEpreuveEk.h"
#include "model/events/EntryImport.h"
#include "model/races/cCourses.h"
#include "rules/ClassementEkiden.h"
#include "rules/CriteresQualif.h"
#include "rules/RelaisEkiden.h"
#include "rules/TempsEkiden.h"

#include <QSet>
#include <QStringList>

#include <limits>
#include <utility>
#include <variant>

namespace qp::ekiden
{

using exchange::ImportRow;

namespace
{
// A number of the file, Null when the text is empty or no whole number.
QVariant nombreImporte(const ImportRow &row, const QString &colonne)
{
    bool ok = false;
    const qint64 n = row.text(colonne).trimmed().toLongLong(&ok);
    return ok && n >= 0 && n <= std::numeric_limits<qint32>::max() ? QVariant(n) : QVariant();
}

QVariant texteImporte(const ImportRow &row, const QString &colonne)
{
    const QString t = row.text(colonne);
    return t.isEmpty() ? QVariant() : QVariant(t);
}

QVariant perfTexteImporte(const QString &formatPerf, const QVariant &n)
{
    if (n.isNull())
        return {};
    return FormaterPerformance(formatPerf, n.toString()).texte;
}

// A row of the event refused, as the log tells it: the event's name and the
// reason, then every value of the row (the table's columns) each followed by
// a TAB.
QString ligneRefuseeEk(const EpreuveEkidenCible &epreuve, const QString &raison, const ImportRow &row)
{
    QString texte = QStringLiteral("Liste d'engagé(e)s : ") + epreuve.nomEpreuve + QStringLiteral(" / ") + raison +
                    QStringLiteral("\r\n");
    for (const QString &colonne : epreuve.colonnes)
        texte += row.text(colonne) + QLatin1Char('\t');
    return texte + QStringLiteral("\r\n");
}

// The leg of the event a row names by its bib or its licence; with a team
// entry, its own leg first, at the row's position first. A bib may repeat
// inside one team entry: a leg of the row's own team at another position
// than the row's is another runner's leg, not the row's.
std::optional<qint32> relaisImporte(Database &db, qint32 noEpreuve, bool parDossard, const QVariant &valeur,
                                    qint32 noEngagement, const QVariant &ordre)
{
    const QVariant position = ordre.isNull() ? QVariant(0) : ordre;
    const QVariant v =
        parDossard
            ? db.scalar(QStringLiteral("SELECT c.NoCompositionRelais FROM tCompositionRelais c "
                                       "JOIN tEngagementEkiden e ON e.NoEngagement = c.NoEngagement "
                                       "WHERE e.NoEpreuveCompetition = ? AND c.Dossard = ? "
                                       "AND NOT (c.NoEngagement = ? AND ? > 0 AND COALESCE(c.OrdreAthlete, 0) <> ?) "
                                       "ORDER BY (c.NoEngagement = ?) DESC, (c.OrdreAthlete = ?) DESC, "
                                       "c.NoCompositionRelais LIMIT 1"),
                        {noEpreuve, valeur, noEngagement, position, position, noEngagement, position})
            : db.scalar(QStringLiteral("SELECT c.NoCompositionRelais FROM tCompositionRelais c "
                                       "JOIN tEngagementEkiden e ON e.NoEngagement = c.NoEngagement "
                                       "JOIN tAthlete a ON a.NoAthlete = c.NoAthlete "
                                       "WHERE e.NoEpreuveCompetition = ? AND a.NoLicence = ? "
                                       "ORDER BY (c.NoEngagement = ?) DESC, (c.OrdreAthlete = ?) DESC, "
                                       "c.NoCompositionRelais LIMIT 1"),
                        {noEpreuve, valeur, noEngagement, position});
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    return v.toInt();
}

// The leg of a team entry at a row's position whose runner is the row's
// (or nobody yet), the legs the file already took left aside.
struct PositionRelais {
    qint32 noEngagement = 0;
    QVariant ordre;
};
std::optional<qint32> relaisALaPosition(Database &db, events::ImporteurLignes &lignes, const ImportRow &row,
                                        const PositionRelais &position, const QSet<qint32> &pris)
{
    if (position.ordre.isNull() || position.ordre.toLongLong() <= 0)
        return std::nullopt;
    Statement q(db, QStringLiteral("SELECT NoCompositionRelais, NoAthlete FROM tCompositionRelais WHERE "
                                   "NoEngagement = ? AND OrdreAthlete = ? ORDER BY NoCompositionRelais"));
    q.select({position.noEngagement, position.ordre});
    while (q.next()) {
        const auto relais = static_cast<qint32>(q.integer(0));
        if (!pris.contains(relais) && (q.isNull(1) || lignes.designe(row, static_cast<qint32>(q.integer(1)))))
            return relais;
    }
    return std::nullopt;
}

// The number cells of a row of team entries (its leg position, its bib),
// read as every import reads them: nothing when one is no number, with the
// reason told with its line.
struct NombresRelais {
    QVariant ordre;
    QVariant dossard;
};
std::variant<NombresRelais, QString> lireNombresRelais(const ImportRow &row)
{
    NombresRelais n;
    for (const auto &[colonne, valeur] :
         {std::pair{QStringLiteral("ordreathlete"), &n.ordre}, std::pair{QStringLiteral("dossard"), &n.dossard}}) {
        const NombreCellule cellule = lireEntierCellule(row.text(colonne));
        if (cellule.refusee()) {
            QString raison = raisonCelluleRefusee(cellule, colonne);
            if (row.ligne > 0)
                raison.insert(raison.size() - 1, QStringLiteral(", ligne %1 du fichier").arg(row.ligne));
            return raison;
        }
        if (cellule.lue())
            *valeur = cellule.entier;
    }
    return n;
}

// Whether a row names a runner or a leg: his name, first name or position
// (`ordre`, as read).
bool nommeRelayeur(const ImportRow &row, const QVariant &ordre)
{
    if (!ordre.isNull() && ordre.toLongLong() > 0)
        return true;
    for (const char *colonne : {"nom", "prenom"})
        if (!row.text(QLatin1String(colonne)).trimmed().isEmpty())
            return true;
    return false;
}
} // namespace

void ImporterEngagementEkiden(const athletes::AthleteContext &context, const EpreuveEkidenCible &epreuve,
                              QList<ImportRow> &rows, exchange::ImportRun &run, athletes::LicenceTypes &types,
                              exchange::ClesLignes &cles)
{
    Database &db = context.db;
    events::ImporteurLignes lignes(context, types);
    events::EquipesConnues &equipes = lignes.equipes();
    const QString colEpreuve = QStringLiteral("noepreuvecompetition");
    QString nomPrecedent, indicePrecedent;
    bool premier = true;
    bool sansEquipe = false;      // the last team looked up for a new team entry was none
    qint32 engagement = 0;        // the team entry the rows join
    QSet<qint32> relaisDuFichier; // the legs the rows made or took
    qint64 fait = 0;
    for (ImportRow &row : rows) {
        run.progression(++fait, rows.size());
        if (row.text(colEpreuve).toLongLong() != epreuve.noEpreuve)
            continue;
        // Another team's runner wearing a bib a line before gave: told as
        // the reading tells a line, and no row of its team's block.
        if (const QStringList doublon = cles.refus(row); !doublon.isEmpty()) {
            run.rejeter(row.ligne, doublon, row.texte);
            continue;
        }
        // Each refusal is logged with the row as it stands then, and counts
        // one refused: a line refused for its team entered already and for
        // its bib counts twice. The valid count is the legs written: a team
        // line counts nothing, a runner added to a team entered already
        // counts valid and refused. A results file counts too the legs and
        // team entries its lines take: it reads its results over the legs
        // entered, and counted for none, a run with a refused line would be
        // taken for one that stored nothing and undone, every result of the
        // file with it.
        QStringList refus;
        const auto refuser = [&](const QString &raison) { refus << ligneRefuseeEk(epreuve, raison, row); };
        bool prise = false;
        bool relaisEcrit = false;
        const auto terminer = [&] {
            if (run.log)
                for (const QString &texte : std::as_const(refus))
                    run.log->write(texte);
            run.contexte.NbInvalides += refus.size();
            if (relaisEcrit || (epreuve.engageInRes && prise))
                ++run.contexte.NbValides;
        };
        // A leg position or a bib that is no number refuses the line before
        // anything of it is looked up or stored ("2.0", "5-" or "-1" made a
        // leg in no race order, "1e3" bib 1000).
        const auto nombres = lireNombresRelais(row);
        if (const auto *raison = std::get_if<QString>(&nombres)) {
            refuser(*raison);
            terminer();
            continue;
        }
        const QVariant ordre = std::get<NombresRelais>(nombres).ordre;
        const QVariant dossard = std::get<NombresRelais>(nombres).dossard;
        const QVariant licence = texteImporte(row, QStringLiteral("nolicence"));

        bool nouvelEngagement = false;
        bool nouveauRelais = false;
        qint32 relais = 0;
        const QString nomEquipe = row.text(QStringLiteral("nomequipe"));
        const QString indice = row.text(QStringLiteral("indiceequipe"));
        const bool nouveauBloc = premier || sansEquipe || nomEquipe != nomPrecedent || indice != indicePrecedent;
        qint32 engagementLigne = engagement;
        if (nouveauBloc) {
            engagementLigne = 0;
            const std::optional<qint32> equipe =
                nomEquipe.isEmpty()
                    ? std::nullopt
                    : equipes.trouver(events::nomEquipeImporte(row), nombreImporte(row, "indiceequipe"));
            if (equipe)
                engagementLigne = db.scalar(QStringLiteral("SELECT NoEngagement FROM tEngagementEkiden WHERE "
                                                           "NoEquipe = ? AND NoEpreuveCompetition = ? ORDER BY "
                                                           "NoEngagement LIMIT 1"),
                                            {*equipe, epreuve.noEpreuve})
                                      .toInt();
            if (engagementLigne == 0)
                nouvelEngagement = true;
            else if (!epreuve.engageInRes)
                refuser(messageError(642).description());
            else
                prise = true;
        }
        // The row's leg: by its bib, else by its licence; a row without
        // either is a new leg, unless it opens a team block (a team line).
        if (!dossard.isNull() || !licence.isNull()) {
            const bool parDossard = !dossard.isNull();
            const std::optional<qint32> trouve = relaisImporte(db, epreuve.noEpreuve, parDossard,
                                                               parDossard ? dossard : licence, engagementLigne, ordre);
            if (!trouve) {
                nouveauRelais = true;
            } else if (!epreuve.engageInRes || relaisDuFichier.contains(*trouve)) {
                // A leg an earlier line of the file made or took is refused
                // to the later one too: it gave one runner two leg times.
                refuser(messageError(parDossard ? 632 : 627).description());
            } else {
                relais = *trouve;
                prise = true;
            }
        } else {
            // A team line (its team's columns alone) makes no leg; a runner
            // or a position named on the team's first line is its first leg
            // (the program's own export of a first runner without bib or
            // licence lost him, and his leg time with him).
            nouveauRelais = !nouveauBloc || nommeRelayeur(row, ordre);
            // Results read over the legs already there: the row's runner is
            // the one of its team's leg at its position (a file read twice
            // gave that runner a second leg).
            if (nouveauRelais && epreuve.engageInRes && engagementLigne != 0) {
                if (const std::optional<qint32> trouve =
                        relaisALaPosition(db, lignes, row, {engagementLigne, ordre}, relaisDuFichier)) {
                    relais = *trouve;
                    prise = true;
                    nouveauRelais = false;
                }
            }
        }

        // The runner first: a cell of a new runner its field refuses (a sex
        // neither M nor F, a licence or a birth value that does not read)
        // refuses the line before its team entry is made.
        std::optional<qint32> noAthlete;
        if (nouveauRelais && (engagementLigne != 0 || nouvelEngagement)) {
            const events::AthleteEtEquipe a = lignes.importer(row, {.equipe = false});
            if (a.refus) {
                refuser(*a.refus);
                // The next line opens its block again: this one made no
                // team entry.
                if (nouveauBloc)
                    premier = true;
                terminer();
                continue;
            }
            noAthlete = a.noAthlete;
        }
        if (nouveauBloc) {
            nomPrecedent = nomEquipe;
            indicePrecedent = indice;
            premier = false;
            engagement = engagementLigne;
        }
        if (nouvelEngagement) {
            // The team alone: no runner made from this call. A row naming no
            // team makes a team entry without team, and the next row opens a
            // block of its own.
            const events::AthleteEtEquipe e = lignes.importer(row, {.athlete = false});
            sansEquipe = !e.noEquipe;
            engagement =
                static_cast<qint32>(db.insert(QStringLiteral("INSERT INTO tEngagementEkiden "
                                                             "(NoEpreuveCompetition, NoEquipe, Commentaire) "
                                                             "VALUES (?, ?, ?)"),
                                              {epreuve.noEpreuve, e.noEquipe ? QVariant(*e.noEquipe) : QVariant(),
                                               texteImporte(row, QStringLiteral("commentaire"))}));
            prise = true;
        }
        // The file's position and bib as they stand: the import does not
        // apply the rules of a leg typed on the page.
        if (nouveauRelais && engagement != 0) {
            relais = static_cast<qint32>(db.insert(
                QStringLiteral("INSERT INTO tCompositionRelais (NoEngagement, NoAthlete, OrdreAthlete, Dossard) "
                               "VALUES (?, ?, ?, ?)"),
                {engagement, noAthlete ? QVariant(*noAthlete) : QVariant(), ordre, dossard}));
            prise = true;
            relaisEcrit = true;
        }
        if (relais != 0) {
            relaisDuFichier.insert(relais);
            row.valeurs.insert(QStringLiteral("nocompositionrelais"), QString::number(relais));
        }
        if (engagement != 0)
            row.valeurs.insert(QStringLiteral("noengagement"), QString::number(engagement));
        terminer();
        // Refused for its own cells above, a line leaves its bib to the
        // lines after it; one refused as a team, a bib or a runner already
        // entered keeps it.
        cles.prendre(row);
    }
}

void ImporterResultatsEkiden(Database &db, qint32 noEpreuve, const QList<ImportRow> &rows)
{
    const QString formatPerf = rules::FormatPerfEpreuveEkiden(db, noEpreuve);
    Statement equipe(db, QStringLiteral("UPDATE tEngagementEkiden SET Place = ?, Qualif = ?, PerformanceCumulN = ?, "
                                        "PerformanceCumul = ? WHERE NoEngagement = ? AND NoEpreuveCompetition = ?"));
    Statement resultat(db, QStringLiteral("INSERT INTO tResultat (NoCompositionRelais, NoCourse, Place, Qualif, "
                                          "PerformanceN, Performance, PerformanceIndN, PerformanceInd) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    qint64 courant = 0;
    for (const ImportRow &row : rows) {
        const qint64 noEngagement = row.text(QStringLiteral("noengagement")).toLongLong();
        if (noEngagement != 0 && noEngagement != courant) {
            courant = noEngagement;
            // The team's place is the file's team column: its "place" is
            // the leg's, which would stand as the place of a team the
            // ranking that follows leaves unnumbered.
            const QVariant cumul = events::nombreOuNull(row, QStringLiteral("performancecumuln"));
            equipe.exec({events::nombreOuNull(row, QStringLiteral("placeekiden")),
                         texteImporte(row, QStringLiteral("qualif")), cumul, perfTexteImporte(formatPerf, cumul),
                         noEngagement, noEpreuve});
        }
        const QVariant relais = nombreImporte(row, QStringLiteral("nocompositionrelais"));
        const QVariant course = nombreImporte(row, QStringLiteral("nocourse"));
        // A value its result field cannot take stops the import.
        const QVariant perf = events::nombreOuNull(row, QStringLiteral("performancen"));
        const QVariant perfInd = events::nombreOuNull(row, QStringLiteral("performanceindn"));
        const QVariant place = events::nombreOuNull(row, QStringLiteral("place"));
        // A leg row without any result (a runner who has not run) adds none.
        if (relais.isNull() || course.isNull() || (perf.isNull() && perfInd.isNull() && place.isNull()))
            continue;
        // The row's qualification mark goes with its leg result too.
        resultat.exec({relais, course, place, texteImporte(row, QStringLiteral("qualif")), perf,
                       perfTexteImporte(formatPerf, perf), perfInd, perfTexteImporte(formatPerf, perfInd)});
    }
}

EpreuveEkidenImport::EpreuveEkidenImport(athletes::AthleteContext context, qint32 noEpreuve,
                                         rules::CriteresFiltreEquipe criteres)
    : m_context(std::move(context)), m_noEpreuve(noEpreuve), m_criteres(std::move(criteres))
{
}

void EpreuveEkidenImport::SupprimerCourses(Database &db)
{
    db.exec(QStringLiteral("DELETE FROM tResultat WHERE NoCourse IN "
                           "(SELECT NoCourse FROM tCourse WHERE NoEpreuveCompetitionEk = ?)"),
            {m_noEpreuve});
    db.exec(QStringLiteral("DELETE FROM tCourse WHERE NoEpreuveCompetitionEk = ?"), {m_noEpreuve});
}

qint32 EpreuveEkidenImport::CourseRelais(Database &db, const QVariant &nomCourse, const QVariant &distanceCourse,
                                         int ordre)
{
    // Found by its order: two legs may bear one name ("5km").
    const QVariant trouvee = db.scalar(QStringLiteral("SELECT NoCourse FROM tCourse WHERE NoEpreuveCompetitionEk = ? "
                                                      "AND OrdreEdit = ? ORDER BY NoCourse LIMIT 1"),
                                       {m_noEpreuve, ordre});
    if (trouvee.isValid() && !trouvee.isNull())
        return trouvee.toInt();
    // Nine legs at most: a file asking for a tenth is refused whole.
    if (ordre > kMaxCoursesEkiden ||
        db.scalar(QStringLiteral("SELECT count(*) FROM tCourse WHERE NoEpreuveCompetitionEk = ?"), {m_noEpreuve})
                .toInt() >= kMaxCoursesEkiden)
        throw messageError(races::kMessageMaxCoursesEkiden, QStringLiteral("ImporterResultatEq"));
    bool ok = false;
    const qint64 distance = distanceCourse.toString().toLongLong(&ok);
    // A leg made as the event's races are made, with their defaults: made
    // bare, it ran on no day (the performance export left its series
    // undated) and had no team ranking kind or unit.
    OrderedDict champs(KeyMode::LowerCase);
    if (!nomCourse.isNull())
        champs.insert(QStringLiteral("nomcourse"), nomCourse.toString().left(schema::fieldSize(
                                                       QStringLiteral("tCourse"), QStringLiteral("nomcourse"))));
    champs.insert(QStringLiteral("distancecourse"), ok ? QVariant(distance) : QVariant());
    champs.insert(QStringLiteral("ordreedit"), ordre);
    const races::CourseNeuve course{
        .lien = cEpreuveEk::tablesEk().lienCourse,
        .noEpreuve = m_noEpreuve,
        .type = competition::TypeCompetition::Ekiden,
        .cpteInChallengeNat = Database::fromStored(
            db.scalar(QStringLiteral("SELECT c.CpteInChallengeNat FROM tCompetition c JOIN tEpreuveCompetitionEk e "
                                     "ON e.NoCompetition = c.NoCompetition WHERE e.NoEpreuveCompetition = ?"),
                      {m_noEpreuve}))};
    return static_cast<qint32>(
        schema::writeRow(db, QStringLiteral("tCourse"), races::valeursCourseNeuve(course, champs), std::nullopt));
}

void EpreuveEkidenImport::ImporterEngagement(exchange::ImportRun &run, QList<ImportRow> &rows,
                                             const QStringList &colonnes, exchange::ClesLignes &cles)
{
    athletes::LicenceTypes types = events::typesLicenceConnus(m_context.db);
    const QString nom = m_context.db
                            .scalar(QStringLiteral("SELECT NomEpreuve FROM tEpreuveCompetitionEk "
                                                   "WHERE NoEpreuveCompetition = ?"),
                                    {m_noEpreuve})
                            .toString();
    ImporterEngagementEkiden(m_context,
                             {.noEpreuve = m_noEpreuve, .nomEpreuve = nom, .engageInRes = true, .colonnes = colonnes},
                             rows, run, types, cles);
}

void EpreuveEkidenImport::ImporterResultats(exchange::ImportRun &run, const QList<ImportRow> &rows)
{
    (void)run;
    ImporterResultatsEkiden(m_context.db, m_noEpreuve, rows);
}

void EpreuveEkidenImport::CalculerPlace(Database &db)
{
    rules::CalculerPlaceEkiden(db, m_noEpreuve, m_criteres);
}

namespace
{
// A new Ekiden event of the competition, as the events collection makes
// one: the Ekiden call code, the name when there is one, a race per
// default leg.
qint32 creerEpreuveEkiden(Database &db, qint32 noCompetition, const QString &nom,
                          const QList<competition::EkidenLeg> &relais)
{
    const events::TablesEpreuve &tables = cEpreuveEk::tablesEk();
    OrderedDict epreuve(KeyMode::LowerCase);
    epreuve.insert(QStringLiteral("nocompetition"), noCompetition);
    epreuve.insert(QStringLiteral("codeappel"), rules::kCodeAppelEkiden);
    if (!nom.isEmpty())
        epreuve.insert(QStringLiteral("nomepreuve"),
                       nom.left(schema::fieldSize(tables.epreuve, QStringLiteral("nomepreuve"))));
    const auto no = static_cast<qint32>(schema::writeRow(db, tables.epreuve, epreuve, std::nullopt));
    const races::CourseNeuve course{
        .lien = tables.lienCourse,
        .noEpreuve = no,
        .type = competition::TypeCompetition::Ekiden,
        .cpteInChallengeNat = Database::fromStored(db.scalar(
            QStringLiteral("SELECT CpteInChallengeNat FROM tCompetition WHERE NoCompetition = ?"), {noCompetition}))};
    for (qsizetype i = 0; i < relais.size() && i < kMaxCoursesEkiden; ++i) {
        OrderedDict champs(KeyMode::LowerCase);
        champs.insert(QStringLiteral("ordreedit"), static_cast<qint32>(i + 1));
        champs.insert(QStringLiteral("nomcourse"), relais.at(i).libelle);
        champs.insert(QStringLiteral("distancecourse"), relais.at(i).distance);
        schema::writeRow(db, QStringLiteral("tCourse"), races::valeursCourseNeuve(course, champs), std::nullopt);
    }
    return no;
}
} // namespace

bool ImportEngagementsEkiden::verifierFichier(const QString &fichier, Interaction &ui, ImportLog *log)
{
    return events::verifierFichierEngagements(fichier, ui, log);
}

exchange::ResultatImporteur ImportEngagementsEkiden::importer(exchange::ImportRun &run)
{
    Database &db = m_context.db;
    const auto table = exchange::ImportTable::load(run.contexte.Fichier, events::optionsTableEngagements(), &run.ui);
    // Refused before the import began (verifierFichier): the file has
    // changed meanwhile.
    if (table->rows().isEmpty() && table->rejected().isEmpty())
        raiseMessage(863, QStringLiteral("ImporterEngagements"));
    run.consignerRejets(*table);
    // The events of the rows: the one asked, else the competition's Ekiden
    // event of the row's name (letter case counts), created when missing.
    QList<EpreuveEkidenCible> epreuves;
    for (const QVariantMap &e :
         db.rows(QStringLiteral("SELECT NoEpreuveCompetition, NomEpreuve FROM tEpreuveCompetitionEk "
                                "WHERE NoCompetition = ? ORDER BY NoEpreuveCompetition"),
                 {m_context.rules.noCompetition}))
        if (m_noEpreuve == 0 || e.value(QStringLiteral("noepreuvecompetition")).toInt() == m_noEpreuve)
            epreuves << EpreuveEkidenCible{.noEpreuve = e.value(QStringLiteral("noepreuvecompetition")).toInt(),
                                           .nomEpreuve = e.value(QStringLiteral("nomepreuve")).toString(),
                                           .colonnes = table->columns()};
    // The same name as the row before takes the same event without a look-up.
    std::optional<qint32> dernier;
    QString dernierNom;
    for (ImportRow &row : table->rows()) {
        qint32 no = m_noEpreuve;
        if (no == 0) {
            const QString nom = row.text(QStringLiteral("nomepreuve"));
            if (!dernier || nom != dernierNom) {
                dernierNom = nom;
                dernier.reset();
                for (const EpreuveEkidenCible &e : std::as_const(epreuves))
                    if (e.nomEpreuve == nom) {
                        dernier = e.noEpreuve;
                        break;
                    }
                if (!dernier) {
                    dernier = creerEpreuveEkiden(db, m_context.rules.noCompetition, nom, m_relais);
                    epreuves << EpreuveEkidenCible{
                        .noEpreuve = *dernier, .nomEpreuve = nom, .colonnes = table->columns()};
                }
            }
            no = *dernier;
        }
        row.valeurs.insert(QStringLiteral("noepreuvecompetition"), QString::number(no));
    }
    athletes::LicenceTypes types = events::typesLicenceConnus(db);
    // A runner's bib given by two lines of one event is told on the second,
    // which is refused, with its number; the legs of one team may share its
    // bib.
    exchange::ClesLignes cles({{.colonne = QStringLiteral("dossard"),
                                .portee = m_noEpreuve ? QStringList() : QStringList{QStringLiteral("nomepreuve")},
                                .proprietaire = exchange::colonnesEquipeEkiden()}});
    for (const EpreuveEkidenCible &e : epreuves)
        ImporterEngagementEkiden(m_context, e, table->rows(), run, types, cles);
    run.contexte.TypesLicenceInconnus = types.unknownFound.keys().join(QStringLiteral(" - "));
    return run.contexte.NbInvalides > 0 ? exchange::ResultatImporteur::RejetsConsignes
                                        : exchange::ResultatImporteur::ToutImporte;
}

exchange::ResultatImporteur ImportListeRelais::importer(exchange::ImportRun &run)
{
    exchange::ImportDossardsTemps lecture(m_dossards);
    exchange::ResultatImporteur r = lecture.importer(run);
    QList<rules::TempsDossard> lignes;
    for (const exchange::LigneDossardTemps &l : lecture.lignes())
        lignes << rules::TempsDossard{l.dossard, static_cast<qint32>(l.performancen.toLongLong()), l.ligne};
    const auto consigner = [&run, &r](const rules::TempsDossard &l, const QString &raison) {
        run.rejeter(l.ligne, {QStringLiteral("     ") + raison + l.dossard.toString()},
                    l.dossard.toString() + QLatin1Char('\t') + QString::number(l.temps));
        --run.contexte.NbValides;
        r = exchange::ResultatImporteur::RejetsConsignes;
    };
    if (m_dossards) {
        const rules::BilanDossardsRelais bilan = rules::ImportDossardsRelais(run.db, m_noCourse, lignes);
        for (const rules::TempsDossard &l : bilan.inconnus)
            consigner(l, QStringLiteral("Dossard d'aucun relayeur de ce parcours : "));
        for (const rules::TempsDossard &l : bilan.deja)
            consigner(l, messageError(637).description() + QStringLiteral(" : "));
    } else {
        // A bib on no result of the leg is told in the log, not skipped
        // unsaid: its time is not written, and an import told complete
        // would report that failure as success.
        for (const rules::TempsDossard &l : rules::ImportTemps(run.db, m_noCourse, lignes).inconnus)
            consigner(l, QStringLiteral("Dossard absent de la course : "));
    }
    return r;
}

} // namespace qp::ekiden
