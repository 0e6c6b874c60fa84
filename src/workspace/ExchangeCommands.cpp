#include "workspace/ExchangeCommands.h"

#include "core/ErrorHandler.h"
#include "core/FileDialogs.h"
#include "core/ImportLog.h"
#include "core/MessageTable.h"
#include "core/ProgramSettings.h"
#include "core/StatusMessage.h"
#include "database/upgrade/ConfirmerEcrasement.h"
#include "exchange/ChronoFile.h"
#include "exchange/ExchangeText.h"
#include "exchange/FichierCompetition.h"
#include "exchange/Leftovers.h"
#include "exchange/PerformanceExport.h"
#include "exchange/TextExport.h"
#include "model/athletes/Contextes.h"
#include "model/competition/cCompetition.h"
#include "model/ekiden/ImportEkiden.h"
#include "model/ekiden/cEpreuveEk.h"
#include "model/events/EntryImport.h"
#include "model/events/cEpreuve.h"
#include "model/races/RequetesRecordObjet.h"
#include "model/races/cCourse.h"
#include "model/results/PageResultatsInd.h"
#include "model/results/ResultImport.h"
#include "model/results/cResultat.h"
#include "model/teams/RecalculImport.h"
#include "records/ControlesExport.h"
#include "records/Podiums.h"
#include "workspace/Workspace.h"

#include "core/HelpersZip.h"
#include "platform/PrivateFolder.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <memory>

namespace qp::workspace
{

namespace
{

const QString kContinuerEchange = QStringLiteral("\r\nVoulez-vous continuer ?");

// The performance archives' password: the setting, its default without one.
QString motDePasseExportPerf(const DossiersEchange &d)
{
    return d.settings ? d.settings->GetMotDePasseExportPerf() : kMotDePasseExportPerfDefaut;
}

// The dialog opens in the folder of the last file of its kind (import or
// export), else in `dossier`, else in the exchange folder.
QString choisirFichier(Interaction &ui, const DossiersEchange &d, bool ouvrir,
                       const QString &filtre = kFiltreFichierTexte, const QString &dossier = {},
                       const QString &nom = {})
{
    QDir().mkpath(d.importExport);
    const FileRequest request{.title = ouvrir ? QStringLiteral("Importation") : QStringLiteral("Exportation"),
                              .folder = dossier.isEmpty() ? d.importExport : dossier,
                              .fileName = nom,
                              .filter = filtre};
    if (d.settings)
        return choisirFichierEchange(*d.settings, ui, ouvrir ? SensEchange::Import : SensEchange::Export, request);
    return ouvrir ? ui.chooseOpenFile(request) : ui.chooseSaveFile(request);
}

QString choisirFichier(Workspace &ws, const DossiersEchange &d, bool ouvrir)
{
    return choisirFichier(ws.ui(), d, ouvrir);
}

struct TextesImport {
    QString confirmation; // before "Voulez-vous continuer ?"
    QString fin;
    QString enCours;
    // The entries, results and qualifiables imports keep a partial import
    // (their count box has an OK button only).
    bool partielGarde = false;
    // The bib and time lists end normally with rejected lines (no count box).
    bool rejetsNormaux = false;
};

// Runs one import of a chosen file through the driver.
exchange::IssueImport lancerImport(Database &db, Interaction &ui, const DossiersEchange &d,
                                   exchange::TextImporter &importeur, const TextesImport &textes,
                                   exchange::ContexteFichier &c)
{
    c.MsgConfirmation = textes.confirmation + kContinuerEchange;
    c.MsgFin = textes.fin;
    c.MsgEnCours = textes.enCours;
    return exchange::ImporterFichierTexte(
        db, ui, c, importeur,
        {.fichierLog = d.fichierLog, .partielGarde = textes.partielGarde, .rejetsNormaux = textes.rejetsNormaux});
}

// Runs one import and tells about unknown licence types; the open
// competitions are read again after the entries and results files (the bib
// and time lists only change the race shown, which refreshes itself).
void importer(Workspace &ws, const DossiersEchange &d, exchange::TextImporter &importeur, const TextesImport &textes,
              bool relireCompetitions = true)
{
    exchange::ContexteFichier c;
    c.Fichier = choisirFichier(ws, d, true);
    if (c.Fichier.isEmpty())
        return;
    const exchange::IssueImport issue = lancerImport(ws.state().db(), ws.ui(), d, importeur, textes, c);
    if (issue.fin == exchange::FinImport::Termine) {
        if (!c.TypesLicenceInconnus.isEmpty())
            ws.ui().message(
                QStringLiteral("Certains types de licence importés n'existent pas dans votre référentiel Type "
                               "licence :") +
                    c.TypesLicenceInconnus +
                    QStringLiteral("\r\nVous devez mettre à jour votre référentiel Type "
                                   "licence."),
                Buttons::Ok, Icon::Exclamation);
        if (relireCompetitions)
            ws.RefreshListeCompet();
    }
}

// Whether an exporter's own error is shown before the dispatcher's one
// message: the text and qualifiables exporters leave the user with that
// message alone.
enum class ErreurExporteur { Montree, Tue };

// An exporter's failure: its error when it is shown, then the dispatcher's
// one message.
void echecExport(Interaction &ui, const Error &e, ErreurExporteur erreur = ErreurExporteur::Montree)
{
    if (erreur == ErreurExporteur::Montree)
        TraiteErreur(ui, e);
    ui.message(GetLibErreur(customError(865)), Buttons::Ok, Icon::Exclamation);
}

// Runs an exporter with the wait text in the status bar; once it is over,
// before a failure is told, the progress goes and "Prêt" comes back. True
// when it did not fail. A failure is told as echecExport tells it.
bool exporterAvecStatut(Interaction &ui, const std::function<void()> &exporteur,
                        ErreurExporteur erreur = ErreurExporteur::Montree)
{
    const auto terminer = [&ui] {
        ui.hideProgress();
        AfficheMessageStatut(ui, QString(), false);
    };
    AfficheMessageStatut(ui, QStringLiteral("Exportation de données en cours."), true);
    try {
        exporteur();
    } catch (const Error &e) {
        terminer();
        echecExport(ui, e, erreur);
        return false;
    }
    terminer();
    return true;
}

// The status text of a bib list, from the command's start to its end and
// while the race's rows are written.
const QString kMiseAJourAllure = QStringLiteral("Mise à jour de l'allure");

// A bib or time list of the race shown: the file's lines are read, then the
// race's results apply them inside the import's transaction.
class ListeCourse : public exchange::TextImporter
{
public:
    ListeCourse(results::PageResultatsInd &saisie, bool dossards)
        : m_saisie(saisie), m_lecture(dossards), m_dossards(dossards)
    {
    }
    bool verifierFichier(const QString &fichier, Interaction &ui, ImportLog *log) override
    {
        return m_lecture.verifierFichier(fichier, ui, log);
    }
    exchange::ResultatImporteur importer(exchange::ImportRun &run) override
    {
        const exchange::ResultatImporteur r = m_lecture.importer(run);
        const auto demander = [&run](const MessageBox &box) { return run.demander(box); };
        if (m_dossards)
            AfficheMessageStatut(run.ui, kMiseAJourAllure, true);
        m_bilan = m_dossards ? m_saisie.ImportDossard(m_lecture.lignes(), demander)
                             : m_saisie.ImportTemps(m_lecture.sequence(), demander);
        return r;
    }
    void signaler(Interaction &) override { m_saisie.AfficherBilanListe(m_bilan); }

private:
    results::PageResultatsInd &m_saisie;
    results::PageResultatsInd::BilanListe m_bilan;
    exchange::ImportDossardsTemps m_lecture;
    bool m_dossards;
};

void exporter(Workspace &ws, const DossiersEchange &d, exchange::TypeExportation type, exchange::PorteeExport portee,
              const ChoisirColonnes &choisir = {})
{
    const QString fichier = choisirFichier(ws, d, false);
    if (fichier.isEmpty())
        return;
    exchange::DemandeExport demande{.fichier = fichier, .type = type};
    // The columns are chosen once an existing file may be replaced; the file
    // is replaced only by a complete export, so a cancelled choice leaves it
    // as it was.
    if (type == exchange::TypeExportation::Personnalise)
        demande.personnalise = [&] { return choisir(exchange::GetLibelleChampExport(), ws.state().isIndividuel()); };
    // An Ekiden competition exports its relay members.
    std::unique_ptr<exchange::ExportSource> source;
    if (ws.state().isIndividuel())
        source = std::make_unique<exchange::ExportIndividuel>(ws.state().db(), portee);
    else
        source = std::make_unique<exchange::ExportEkiden>(ws.state().db(), portee);
    exporterAvecStatut(
        ws.ui(), [&] { exchange::ExporterTexte(ws.ui(), demande, *source); }, ErreurExporteur::Tue);
}

// An exchange file read as a new competition or merged into `cible`: the
// file, the confirmation, the import, then the log and what it found. The
// import's number when it was committed.
std::optional<qint32> importerCompetition(Database &db, Interaction &ui, const DossiersEchange &d,
                                          exchange::ModeImportCompetition mode, qint32 cible)
{
    const bool fusion = mode == exchange::ModeImportCompetition::Fusion;
    // Competition files are kept in "base" until a file has been chosen.
    const QString fichier = choisirFichier(ui, d, true, kFiltreFichierCompetition, d.dossierBase);
    if (fichier.isEmpty())
        return std::nullopt;
    if (ui.message((fusion ? QStringLiteral("Ce traitement opère la fusion de 2 compétitions.")
                           : QStringLiteral("Ce traitement opère l'importation d'une nouvelle compétition.")) +
                       kContinuerEchange,
                   Buttons::YesNo, Icon::Question) != Answer::Yes)
        return std::nullopt;
    AfficheMessageStatut(ui, QStringLiteral("Importation d'une compétition en cours."), true);
    std::unique_ptr<upgrade::ReferencePackage> paquet = d.paquetOfficiel ? d.paquetOfficiel() : nullptr;
    exchange::OptionsImportCompetition options{.mode = mode,
                                               .noCompetitionCible = cible,
                                               .services = {},
                                               .dossierTemporaire = d.dossierBase,
                                               .aujourdhui = d.aujourdhui};
    options.services.package = paquet.get();
    exchange::IssueImportCompetition issue;
    try {
        issue = exchange::ImporterFichierCompetition(db, ui, fichier, options);
    } catch (const Error &e) {
        AfficheMessageStatut(ui, pret(), false);
        // The reason in French; the engine's own text in the log. A refused
        // upgrade ("Abandon procédure") is told for a new competition only.
        if (!fusion || e.number() != customError(894))
            TraiteErreur(ui, e, {.contexte = noterDetailErreur(e, d.fichierLog, ImportLog::Mode::Replace)});
        return std::nullopt;
    }
    AfficheMessageStatut(ui, pret(), false);
    if (!issue.doublons.isEmpty() || !issue.remarques.isEmpty()) {
        try {
            ImportLog log(d.fichierLog, ImportLog::Mode::Replace);
            log.write(issue.doublons);
            for (const QString &r : std::as_const(issue.remarques))
                log.writeLine(r);
        } catch (const Error &e) {
            TraiteErreur(ui, e);
        }
    }
    if (!issue.doublons.isEmpty())
        ui.message(QStringLiteral("Certains engagements n'ont pas été importés car déjà présents dans la compétition "
                                  "ou des résultats apparaissent en doublon.") +
                       kCrLf + QStringLiteral("Vous pouvez consulter le journal des erreurs : ") + d.fichierLog,
                   Buttons::Ok, Icon::Information);
    if (!issue.typesLicenceInconnus.isEmpty())
        ui.message(QStringLiteral("Certains types de licence importés n'existent pas dans votre référentiel Type "
                                  "licence :") +
                       issue.typesLicenceInconnus + kCrLf +
                       QStringLiteral("Vous devez mettre à jour votre référentiel Type licence."),
                   Buttons::Ok, Icon::Exclamation);
    return issue.noCompetition;
}

} // namespace

std::span<const CommandeExport> commandesExport()
{
    using exchange::TypeExportation;
    static constexpr CommandeExport kExports[] = {
        {"ExporterCompetition", TypeExportation::Competition, ObjetExporte::Competition},
        {"ExporterEngageCompet", TypeExportation::Engages, ObjetExporte::Competition},
        {"ExporterQualifCompet", TypeExportation::Qualifies, ObjetExporte::Competition},
        {"ExporterEngageEp", TypeExportation::Engages, ObjetExporte::Epreuve},
        {"ExporterQualifEp", TypeExportation::Qualifies, ObjetExporte::Epreuve},
        {"ExporterEngageCo", TypeExportation::Engages, ObjetExporte::Course},
        {"ExporterQualifCo", TypeExportation::Qualifies, ObjetExporte::Course},
        {"ExporterResultatInd", TypeExportation::Resultats, ObjetExporte::Course},
        {"ExporterResultatEq", TypeExportation::Resultats, ObjetExporte::ResultatsEquipe},
        {"ExporterPersoCompet", TypeExportation::Personnalise, ObjetExporte::Competition},
        {"ExporterPersoEp", TypeExportation::Personnalise, ObjetExporte::Epreuve},
        {"ExporterPerformanceCompet", TypeExportation::Performance, ObjetExporte::Competition},
        {"ExporterPerformanceCourse", TypeExportation::Performance, ObjetExporte::Course},
        {"ExporterPerformanceEpreuve", TypeExportation::Performance, ObjetExporte::Epreuve},
        {"ExporterPerformanceResultat", TypeExportation::Performance, ObjetExporte::Resultat},
    };
    return kExports;
}

std::optional<qint32> ImporterCompetition(Database &db, Interaction &ui, const DossiersEchange &d)
{
    const auto no = importerCompetition(db, ui, d, exchange::ModeImportCompetition::Nouvelle, 0);
    if (!no)
        return std::nullopt;
    if (ui.message(QStringLiteral("Importation de la compétition terminée avec succès.") + kCrLf +
                       QStringLiteral("Voulez-vous ouvrir la compétition ?"),
                   Buttons::YesNo, Icon::Question) != Answer::Yes)
        return std::nullopt;
    return no;
}

void ajouterCommandesEchange(Workspace &ws, std::function<DossiersEchange()> dossiers)
{
    const auto d = std::move(dossiers);
    Commandes &cmd = ws.commandes();
    const auto exporterCompetition = [&ws, d](const QVariantList &) {
        competition::cCompetition *c = ws.competition();
        if (!c)
            return;
        const DossiersEchange dossiers = d();
        QString fichier = choisirFichier(ws.ui(), dossiers, false, kFiltreFichierCompetition, dossiers.dossierBase);
        if (fichier.isEmpty())
            return;
        // A name typed without its extension: the import's chooser shows
        // only .kzbt files.
        if (QFileInfo(fichier).suffix().isEmpty())
            fichier += QStringLiteral(".kzbt");
        // The file is replaced only once the new one is complete.
        bool remplacer = true;
        if (exporterAvecStatut(ws.ui(),
                               [&] {
                                   remplacer = upgrade::ConfirmerEcrasementFichier(ws.ui(), fichier);
                                   if (remplacer)
                                       exchange::ExporterFichierCompetition(ws.state().db(), ws.ui(), fichier,
                                                                            c->NoCompetition());
                               }) &&
            remplacer)
            ws.ui().message(exchange::texteFinExport(exchange::TypeExportation::Competition), Buttons::Ok,
                            Icon::Information);
    };
    cmd.add(QStringLiteral("FusionCompetition"), [&ws, d](const QVariantList &) {
        competition::cCompetition *c = ws.competition();
        if (!c || !ws.quitterLignes() || !ws.quitterPage())
            return;
        if (!importerCompetition(ws.state().db(), ws.ui(), d(), exchange::ModeImportCompetition::Fusion,
                                 c->NoCompetition()))
            return;
        // The workspace opened again on its competitions shows the merged
        // data; nothing more is said.
        ws.RefreshListeCompet();
    });
    const auto engages = [&ws, d](std::optional<qint32> noEpreuve) {
        competition::cCompetition *c = ws.competition();
        if (!c)
            return;
        // An Ekiden competition enters team entries and their legs.
        std::unique_ptr<exchange::TextImporter> importeur;
        if (ws.state().isIndividuel())
            importeur = std::make_unique<events::ImportEngagements>(athletes::contexteAthlete(*c), noEpreuve);
        else
            importeur = std::make_unique<ekiden::ImportEngagementsEkiden>(
                athletes::contexteAthlete(*c), noEpreuve.value_or(0), ws.state().ekidenLegs());
        importer(ws, d(), *importeur,
                 {QStringLiteral("Ce traitement opère l'importation des engagements."),
                  QStringLiteral("Importation des engagements terminée avec succès."),
                  QStringLiteral("Importation des engagements en cours."), true});
    };
    cmd.add(QStringLiteral("ImporterEngageCompet"), [engages](const QVariantList &) { engages(std::nullopt); });
    cmd.add(QStringLiteral("ImporterEngageEp"), [&ws, engages](const QVariantList &) {
        if (events::cEpreuve *e = ws.epreuve())
            engages(e->NoEpreuveCompetition());
    });
    cmd.add(QStringLiteral("ImporterResultatInd"), [&ws, d](const QVariantList &args) {
        competition::cCompetition *c = ws.competition();
        races::cCourse *course = ws.course();
        if (!c || !course)
            return;
        // The first argument chooses the outside timing program's format.
        const auto format =
            args.value(0).toInt() == 1 ? results::FormatResultats::Gmcap : results::FormatResultats::TexteEchange;
        const DossiersEchange dossiers = d();
        teams::RecalculCourseImportee recalcul(dossiers.modeTempsReel, course->triQualif);
        results::ImportResultatsInd importeur(
            athletes::contexteAthlete(*c), {.noCourse = course->NoCourse(), .format = format, .recalcul = &recalcul});
        importer(ws, dossiers, importeur,
                 {QStringLiteral("Ce traitement opère l'importation des résultats."),
                  QStringLiteral("Importation des résultats terminée avec succès."),
                  QStringLiteral("Importation des résultats en cours."), true});
    });

    // The results of an Ekiden event: its races replaced by the file's legs.
    cmd.add(QStringLiteral("ImporterResultatEq"), [&ws, d](const QVariantList &) {
        competition::cCompetition *c = ws.competition();
        events::cEpreuve *e = ws.epreuve();
        if (!c || !e || ws.state().isIndividuel())
            return;
        // The teams are ranked as the event's team results page lists them.
        const auto *ek = dynamic_cast<const ekiden::cEpreuveEk *>(e);
        ekiden::EpreuveEkidenImport epreuve(athletes::contexteAthlete(*c), e->NoEpreuveCompetition(),
                                            ek ? ek->criteresResultats : rules::CriteresFiltreEquipe{});
        // The competitions are read again after it, the event's new races with them.
        ImporterResultatsEkiden(ws, d(), epreuve);
    });

    const auto liste = [&ws, d](bool dossards) {
        const auto lancerListe = [&ws, &d, dossards](exchange::TextImporter &importeur) {
            // A list ends with "Prêt" and no end text, whether or not some
            // lines were refused (those are in the log).
            importer(ws, d(), importeur,
                     {dossards ? QStringLiteral("Ce traitement opère l'importation de dossards dans une course.")
                               : QStringLiteral("Ce traitement opère l'importation et la mise à jour des temps dans "
                                                "une course."),
                      QString(), QStringLiteral("Importation des données du chronomètre en cours."), false, true},
                     false);
        };
        // The lists of an Ekiden leg go to its leg results by bib.
        if (ws.state().isEkiden()) {
            if (races::cCourse *course = ws.course()) {
                ekiden::ImportListeRelais importeur(course->NoCourse(), dossards);
                lancerListe(importeur);
                // The leg's page and node show the rows the list wrote.
                if (results::cResultat *r = ws.resultat()) {
                    if (results::PageResultatsInd *saisie = r->saisie())
                        saisie->rafraichir();
                    ws.raise(Evenement::ResultatIndCountChanged, *r, -1);
                }
            }
            return;
        }
        results::cResultat *r = ws.resultat();
        if (r && !r->saisie())
            r->Affiche();
        results::PageResultatsInd *saisie = r ? r->saisie() : nullptr;
        if (!saisie)
            return;
        if (dossards)
            AfficheMessageStatut(ws.ui(), kMiseAJourAllure, true);
        ListeCourse importeur(*saisie, dossards);
        lancerListe(importeur);
        if (dossards)
            AfficheMessageStatut(ws.ui(), QString(), false);
        // A list may have made entries through the event, and a run the
        // import rolled back takes them with it: the entries grid follows.
        saisie->relireEngagements();
        saisie->rafraichir();
        ws.raise(Evenement::ResultatIndCountChanged, *r, -1);
    };
    cmd.add(QStringLiteral("ImporterDossardRes"), [liste](const QVariantList &) { liste(true); });
    cmd.add(QStringLiteral("ImporterTempsRes"), [liste](const QVariantList &) { liste(false); });

    const auto portee = [&ws](ObjetExporte objet) -> std::optional<exchange::PorteeExport> {
        competition::cCompetition *c = ws.competition();
        if (!c)
            return std::nullopt;
        exchange::PorteeExport p{.noCompetition = c->NoCompetition()};
        if (objet != ObjetExporte::Competition) {
            events::cEpreuve *e = ws.epreuve();
            if (!e)
                return std::nullopt;
            p.noEpreuve = e->NoEpreuveCompetition();
        }
        if (objet == ObjetExporte::Course) {
            races::cCourse *course = ws.course();
            if (!course)
                return std::nullopt;
            p.noCourse = course->NoCourse();
        }
        return p;
    };
    for (const CommandeExport &e : commandesExport()) {
        using exchange::TypeExportation;
        if (e.type == TypeExportation::Competition) {
            cmd.add(QLatin1String(e.nom), exporterCompetition);
            continue;
        }
        if (e.type != TypeExportation::Engages && e.type != TypeExportation::Qualifies &&
            e.type != TypeExportation::Resultats)
            continue;
        const TypeExportation type = e.type;
        const ObjetExporte objet = e.objet;
        cmd.add(QLatin1String(e.nom), [&ws, d, type, objet, portee](const QVariantList &) {
            // The team results: an Ekiden event's, else the race's.
            const ObjetExporte lu = objet != ObjetExporte::ResultatsEquipe ? objet
                                    : ws.state().isIndividuel()            ? ObjetExporte::Course
                                                                           : ObjetExporte::Epreuve;
            if (const auto p = portee(lu))
                exporter(ws, d(), type, *p);
        });
    }
}

namespace
{

// A performance export of the selected competition, Ekiden event, race or
// result: the checks (the podiums for a whole competition, the records for
// it or for one race or Ekiden event; a single result has none), the
// archive chosen, the export run.
void exporterPerformance(Workspace &ws, const DossiersEchange &d, qint32 noObjet, qint64 noResultat,
                         const QString &suffixe)
{
    competition::cCompetition *c = ws.competition();
    if (!c)
        return;
    Database &db = ws.state().db();
    const qint32 noCompetition = c->NoCompetition();
    if (noResultat == 0 && ws.competitions() &&
        !records::ControlerAvantExport(ws.ui(), records::sourcePodiums(db),
                                       races::sourceDetection(*ws.competitions(), db),
                                       {.cheminJournal = d.fichierLog,
                                        .typeGestion = ws.state().isIndividuel() ? 1 : 2,
                                        .noCompetition = noCompetition,
                                        .noObjet = noObjet}))
        return;
    const QString fichier = choisirFichier(ws.ui(), d, false, kFiltreFichierZip, {},
                                           exchange::GetNomFichierExportPerf(db, noCompetition, suffixe));
    if (fichier.isEmpty())
        return;
    try {
        exchange::ExporterPerformance(
            ws.ui(), db,
            {.portee = {noCompetition, noObjet, qint32(noResultat)},
             .options = {.modeTempsReel = d.modeTempsReel,
                         .aujourdhui = d.aujourdhui.isValid() ? d.aujourdhui : ws.state().today()},
             .cheminArchive = fichier,
             .motDePasse = motDePasseExportPerf(d),
             .fichierLog = d.fichierLog});
    } catch (const Error &e) {
        // The export reports its own outcome; an error that escapes it
        // (the database gone) ends like any other export's failure.
        AfficheMessageStatut(ws.ui(), pret(), false);
        echecExport(ws.ui(), e);
        return;
    }
    AfficheMessageStatut(ws.ui(), pret(), false);
}

} // namespace

void ajouterCommandesPerformance(Workspace &ws, std::function<DossiersEchange()> dossiers)
{
    const auto d = std::move(dossiers);
    const auto course = [&ws, d](const QVariantList &) {
        if (races::cCourse *course = ws.course())
            exporterPerformance(ws, d(), course->NoCourse(), 0,
                                ws.state()
                                    .db()
                                    .scalar(QStringLiteral("SELECT COALESCE(nomcourse, '') || COALESCE(categorie, "
                                                           "'') || COALESCE(sexe, '') FROM tCourse WHERE nocourse = ?"),
                                            {course->NoCourse()})
                                    .toString());
    };
    const auto resultat = [&ws, d](const QVariantList &) {
        // The result of the current row of the results grid, in its race,
        // named after its athlete (a leg's runner in an Ekiden).
        results::cResultat *r = ws.resultat();
        results::PageResultatsInd *s = r ? r->saisie() : nullptr;
        races::cCourse *course = ws.course();
        competition::DataControls &donnees = ws.state().donnees();
        if (!s || !course || donnees.model(grid::Grille::Resultats) != &s->grille())
            return;
        const int row = donnees.currentRow(grid::Grille::Resultats);
        if (row < 0 || row >= s->grille().rowCount())
            return;
        const qint64 noResultat = s->noResultat(row);
        const QString nom =
            ws.state()
                .db()
                .scalar(QStringLiteral("SELECT a.nom FROM tResultat r LEFT JOIN tCompositionRelais cr ON "
                                       "cr.nocompositionrelais = r.nocompositionrelais LEFT JOIN "
                                       "tEngagement_Individuel g ON g.noengagement = r.noengagement AND "
                                       "r.nocompositionrelais IS NULL JOIN tAthlete a ON a.noathlete = "
                                       "COALESCE(cr.noathlete, g.noathlete) WHERE r.noresultat = ?"),
                        {noResultat})
                .toString();
        exporterPerformance(ws, d(), course->NoCourse(), noResultat, nom);
    };
    for (const CommandeExport &e : commandesExport()) {
        if (e.type != exchange::TypeExportation::Performance)
            continue;
        Commandes::Run run;
        switch (e.objet) {
        case ObjetExporte::Competition:
            run = [&ws, d](const QVariantList &) { exporterPerformance(ws, d(), 0, 0, {}); };
            break;
        case ObjetExporte::Epreuve:
            run = [&ws, d](const QVariantList &) {
                if (events::cEpreuve *e = ws.epreuve())
                    exporterPerformance(ws, d(), e->NoEpreuveCompetition(), 0, e->NomEpreuve());
            };
            break;
        case ObjetExporte::Course:
            run = course;
            break;
        case ObjetExporte::Resultat:
            run = resultat;
            break;
        case ObjetExporte::ResultatsEquipe:
            continue;
        }
        ws.commandes().add(QLatin1String(e.nom), std::move(run));
    }
}

void ajouterCommandesExportPersonnalise(Workspace &ws, std::function<DossiersEchange()> dossiers,
                                        ChoisirColonnes choisir)
{
    const auto lancer = [&ws, d = std::move(dossiers), choisir = std::move(choisir)](bool epreuve) {
        competition::cCompetition *c = ws.competition();
        if (!c)
            return;
        exchange::PorteeExport p{.noCompetition = c->NoCompetition()};
        if (epreuve) {
            events::cEpreuve *e = ws.epreuve();
            if (!e)
                return;
            p.noEpreuve = e->NoEpreuveCompetition();
        }
        exporter(ws, d(), exchange::TypeExportation::Personnalise, p, choisir);
    };
    for (const CommandeExport &e : commandesExport())
        if (e.type == exchange::TypeExportation::Personnalise)
            ws.commandes().add(QLatin1String(e.nom), [lancer, epreuve = e.objet == ObjetExporte::Epreuve](
                                                         const QVariantList &) { lancer(epreuve); });
}

void ExporterFichierTemps(Database &db, Interaction &ui, const DossiersEchange &d, FenetreChrono &fenetre)
{
    const QString fichier =
        choisirFichier(ui, d, false, kFiltreFichierTexte, fenetre.dossierExport(), QStringLiteral("Chrono"));
    if (fichier.isEmpty())
        return;
    fenetre.setDossierExport(QFileInfo(fichier).absolutePath());
    exporterAvecStatut(ui, [&] { exchange::ExporterChrono(db, ui, fichier, fenetre.enDuree(), fenetre.poste()); });
}

void ImporterFichierTemps(Database &db, Interaction &ui, const DossiersEchange &d, FenetreChrono &fenetre)
{
    // Asked first; the captures are deleted only inside the import, so a
    // cancelled dialog or a file that fails keeps them.
    const bool vider =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM tChrono WHERE COALESCE(poste, '') = COALESCE(?, '')"),
                  {fenetre.poste()})
            .toLongLong() > 0;
    if (vider && ui.message(QStringLiteral("Les données du chronomètre vont être effacées.") + kContinuerEchange,
                            Buttons::YesNo, Icon::Question, DefaultButton::Second) != Answer::Yes)
        return;
    fenetre.arreter();
    exchange::ContexteFichier c;
    c.Fichier = choisirFichier(ui, d, true);
    if (!c.Fichier.isEmpty()) {
        exchange::ImportFichierChrono importeur(vider, fenetre.poste());
        lancerImport(db, ui, d, importeur,
                     {QStringLiteral("Ce traitement opère l'importation d'un fichier chronomètre pour modification."),
                      QStringLiteral("Importation des données du chronomètre terminée avec succès."),
                      QStringLiteral("Importation des données du chronomètre en cours.")},
                     c);
    }
    fenetre.recharger();
}

std::optional<QStringList> ImporterQualifiables(Database &db, Interaction &ui, const DossiersEchange &d,
                                                exchange::ProprietaireQualifiables &fenetre,
                                                exchange::FormatQualifiables format)
{
    const bool zip = format == exchange::FormatQualifiables::FichierExportPerf;
    exchange::ContexteFichier c;
    c.Fichier = choisirFichier(ui, d, true, zip ? kFiltreFichierZip : kFiltreFichierTexte);
    if (c.Fichier.isEmpty())
        return std::nullopt;
    // The member is taken out into a folder of its own, removed with it: a
    // file of the same name beside the zip is neither replaced nor deleted.
    PrivateFolder dossierExtrait(QDir::tempPath(), exchange::kPrefixeExtractionPerf);
    if (zip) {
        if (!dossierExtrait.isValid()) {
            TraiteErreur(ui, Error(kFileAccessNumber,
                                   QStringLiteral("Le dossier temporaire %1 ne peut pas recevoir le fichier à "
                                                  "décompresser.")
                                       .arg(QDir::toNativeSeparators(QDir::tempPath())),
                                   QStringLiteral("ImporterQualifiables")));
            return std::nullopt;
        }
        // The member and password the performance export writes with.
        const QString membre = exchange::NomMembreExportPerf(c.Fichier);
        // A failed extraction is reported; the import then goes on and
        // reports the missing file.
        DecompresserFichier(ui, c.Fichier, membre, dossierExtrait.path(), motDePasseExportPerf(d),
                            d.tailleMaxDecompression);
        c.Fichier = dossierExtrait.filePath(membre);
    }
    exchange::ImportQualifiables importeur(fenetre, format);
    const exchange::IssueImport issue =
        lancerImport(db, ui, d, importeur,
                     {QStringLiteral("Ce traitement opère l'importation d'athlètes qualifiables."),
                      QStringLiteral("Importation des athlètes qualifiables terminée avec succès."),
                      QStringLiteral("Importation des athlètes qualifiables en cours."), true},
                     c);
    if (issue.fin != exchange::FinImport::Termine)
        return std::nullopt;
    return importeur.enregistrements();
}

void ExporterQualifiables(Interaction &ui, const DossiersEchange &d, exchange::ProprietaireQualifiables &fenetre)
{
    const QString fichier = choisirFichier(ui, d, false);
    if (fichier.isEmpty())
        return;
    exporterAvecStatut(
        ui, [&] { exchange::ExporterQualifiables(ui, fichier, fenetre); }, ErreurExporteur::Tue);
}

void ImporterResultatsEkiden(Workspace &ws, const DossiersEchange &d, exchange::EpreuveEkidenImportee &epreuve)
{
    exchange::ImportResultatsEkiden importeur(epreuve);
    importer(ws, d, importeur,
             {QStringLiteral("Ce traitement opère l'importation des résultats."),
              QStringLiteral("Importation des résultats terminée avec succès."),
              QStringLiteral("Importation des résultats en cours."), true});
}

} // namespace qp::workspace
