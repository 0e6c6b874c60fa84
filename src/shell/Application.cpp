#include "shell/Application.h"

#include "core/ErrorHandler.h"
#include "core/FileDialogs.h"
#include "core/HelpersPoste.h"
#include "core/ProgramSettings.h"
#include "core/Runtime.h"
#include "database/maintenance/Archive.h"
#include "database/maintenance/Compaction.h"
#include "database/maintenance/DataPatch.h"
#include "database/maintenance/FileCheck.h"
#include "database/maintenance/LoadDatabase.h"
#include "database/maintenance/Reminders.h"
#include "database/maintenance/UpdaterFile.h"
#include "database/maintenance/WorkingDatabase.h"
#include "database/upgrade/PrenomF.h"
#include "exchange/CriteriaImport.h"
#include "exchange/Leftovers.h"
#include "grid/ui/GridView.h"
#include "jury/ui/FenetreJury.h"
#include "model/athletes/AthleteSearch.h"
#include "model/athletes/Contextes.h"
#include "model/competition/cCompetition.h"
#include "model/events/cEpreuve.h"
#include "model/races/cCourse.h"
#include "model/results/cResultat.h"
#include "platform/Documents.h"
#include "platform/FileReplace.h"
#include "printing/Impression.h"
#include "printing/ui/DialogueImpression.h"
#include "printing/ui/FenetreEtat.h"
#include "printing/ui/FenetresQt.h"
#include "qualification/ui/FenetreQualifiable.h"
#include "reference/ListFillers.h"
#include "reference/ReferenceAdapter.h"
#include "reference/ui/CategoryWindow.h"
#include "reference/ui/ClubWindow.h"
#include "reference_import/ReferenceCommands.h"
#include "shell/AffectDossardDialog.h"
#include "shell/CommandesImpression.h"
#include "shell/FenetreExport.h"
#include "shell/FenetreRecord.h"
#include "shell/GuardedApplication.h"
#include "shell/HelpCommands.h"
#include "shell/LayoutWidgets.h"
#include "shell/MainWindow.h"
#include "shell/MenuNames.h"
#include "shell/OpenDialog.h"
#include "shell/ParamDialog.h"
#include "shell/ProgramStructure.h"
#include "shell/QtInteraction.h"
#include "shell/QtTranslations.h"
#include "shell/SplashWindow.h"
#include "shell/StatusPanes.h"
#include "timing/ui/ChronoWindow.h"
#include "workspace/CommandesDossards.h"
#include "workspace/CommandesReseau.h"
#include "workspace/CommandesResultats.h"
#include "workspace/CommandesTours.h"
#include "workspace/ExchangeCommands.h"
#include "workspace/LecteurCodeBarre.h"
#include "workspace/Workspace.h"
#include "workspace/ui/CommandesRecords.h"
#include "workspace/ui/CompetitionWindow.h"
#include "workspace/ui/FenetrePodium.h"
#include "workspace/ui/MajLicencieDialog.h"
#include "workspace/ui/PopupMenuWidgets.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace qp::shell
{

Application::Application(ApplicationOptions options)
    : m_traductionsQt(installerTraductionsQt()),
      m_structure(options.structure ? std::move(options.structure) : std::make_unique<ProgramStructure>(m_ctx.settings))
{
    m_ctx.session.programFolder = QDir::cleanPath(QDir(options.programFolder).absolutePath());
    if (options.settingsFile.isEmpty()) {
        // The workstation's settings, shared by every user of the installation.
        const QString fichier =
            Settings::installationFile(QDir::cleanPath(m_ctx.session.programFolder + QStringLiteral("/..")));
        const bool premier = !QFileInfo::exists(fichier);
        m_ctx.settings.open(fichier);
        // Earlier versions kept them in each user's own store: the first user
        // to start brings his in.
        if (premier) {
            const Settings propres;
            if (!propres.names().isEmpty())
                m_ctx.settings.store().adopt(propres);
        }
    } else {
        m_ctx.settings.open(options.settingsFile);
    }
    m_ctx.clock.set(std::move(options.clock));
    m_base = std::make_unique<maintenance::WorkingDatabase>(m_ctx.session, *m_structure);
    m_window = std::make_unique<MainWindow>();
    m_window->statusPanes().setClock(m_ctx.clock);
    if (options.interaction) {
        m_ctx.interaction = options.interaction;
    } else {
        m_qtInteraction = std::make_unique<QtInteraction>();
        m_qtInteraction->setMainWindow(m_window.get());
        m_qtInteraction->setProgressPane(m_window->statusPanes().progress());
        m_qtInteraction->setWorkingDatabase(&m_ctx.session.database);
        StatusPanes *panes = &m_window->statusPanes();
        m_qtInteraction->statusSink = [panes](const QString &key, const QString &text) { panes->setText(key, text); };
        m_ctx.interaction = m_qtInteraction.get();
    }
    m_window->setInteraction(m_ctx.interaction);
    // An error that leaves a handler is told through the program's port.
    if (GuardedApplication *app = GuardedApplication::instance())
        app->setReporting(m_ctx.interaction, &m_ctx.session.database);
    // Whatever writes into the working database, a wait for another
    // workstation that lasts is said in the status bar, told by the
    // connection itself.
    m_attenteBase = std::make_unique<AttenteBase>(*m_ctx.interaction);
    m_ctx.session.database.setBusyWaiter(m_attenteBase.get());
    // A settings write of the start-up that waits for another writer says
    // so in the main window, shown for it.
    m_ctx.settings.avantAvisAttente = [this] { ensureWindowShown(); };
    m_window->onUnload = [this] { shutDown(); };
    // Every window agrees to the program's end before any closes (the
    // chronometer asks to clear its records).
    m_window->beforeClosingChildren = [this] { return fenetresAcceptentQuitter(); };

    competition::ModelServices services;
    services.db = &m_ctx.session.database;
    services.ui = m_ctx.interaction;
    services.clock = &m_ctx.clock;
    services.ekidenLegs = [this] {
        const StartupSettings &s = m_ctx.settings.startup;
        QList<competition::EkidenLeg> legs;
        for (const auto &[leg, libelle] : s.libelleEkiden)
            legs << competition::EkidenLeg{libelle, toLong(val(s.distanceEkiden.value(leg))).value_or(0)};
        return legs;
    };
    services.calendrierSaison = [this] { return reference::calendrierSaison(m_ctx.settings.startup); };
    // Read afresh each time: the setting may be changed while the program runs.
    services.nomPoste = [this] { return NomPoste(&m_ctx.settings.store()).GetNomPoste(); };
    services.modeTempsReel = [this] { return m_ctx.settings.startup.modeTempsReel; };
    m_workspace = std::make_unique<workspace::Workspace>(std::move(services), [this](qint32 noCompetition) {
        reference::MajClubReelAthlete(m_ctx.session.database, m_ctx.ui(), noCompetition);
    });
    const auto dossiersEchange = [this] { return this->dossiersEchange(); };
    workspace::ajouterCommandesEchange(*m_workspace, dossiersEchange);
    workspace::ajouterCommandesPerformance(*m_workspace, dossiersEchange);
    workspace::ajouterCommandesExportPersonnalise(*m_workspace, dossiersEchange,
                                                  [this](const OrderedMap<QString> &champs, bool individuel) {
                                                      FenetreExport fenetre(champs, individuel, m_window.get());
                                                      return fenetre.InitForm();
                                                  });
    m_commandesImpression = std::make_unique<CommandesImpression>(*m_workspace, m_base->db(), m_ctx.ui(),
                                                                  [this] { return m_ctx.impression; });
    m_commandesImpression->enregistrer();
    workspace::ajouterCommandesDossards(*m_workspace, [this] {
        AffectDossardDialog dialogue(m_ctx.ui(), m_window.get());
        return dialogue.InitForm();
    });
    workspace::ajouterCommandesReseau(*m_workspace);
    m_workspace->commandes().add(QStringLiteral("UpdateAtheleWithRefLicence"), [this](const QVariantList &) {
        if (competition::cCompetition *c = m_workspace->competition()) {
            workspace::MajLicencieDialog dialogue(athletes::contexteAthlete(*c), QStringLiteral("anneenaissance"),
                                                  m_window.get());
            dialogue.exec();
        }
    });
    m_workspace->commandes().add(QStringLiteral("GestionJury"), [this](const QVariantList &) { ouvrirJury(); });
    workspace::ajouterCommandesResultats(*m_workspace, [this] { return m_ctx.settings.startup.modeTempsReel; });
    workspace::ajouterCommandesTours(*m_workspace);
    workspace::ajouterCommandesRecords(*m_workspace, m_window.get());
    // The reader's menu item holds the user's wish; the "Lcb" pane shows
    // while the reader works on the page shown.
    auto *lecteur = new workspace::LecteurCodeBarre(*m_workspace);
    QObject::connect(lecteur, &workspace::LecteurCodeBarre::modeChanged, m_window.get(),
                     [this](int mode) { m_window->statusPanes().setPaneVisible(QStringLiteral("Lcb"), mode != 0); });
    m_window->setCommand(menu::lecteurCodeBar(0), [this, lecteur] {
        // The click has already turned the check mark over: it is the wish.
        QAction *item = m_window->action(menu::lecteurCodeBar(0));
        const bool souhait = item->isChecked();
        if (!m_workspace->competitions()) {
            item->setChecked(!souhait);
            return;
        }
        const int mode = lecteur->ActivateLecteurCB(souhait);
        if (mode == 0 && souhait)
            m_ctx.ui().message(QStringLiteral("Placez-vous sur les résultats individuels ou sur les engagements en "
                                              "mode liste d'une course pour activer le lecteur codeBarre."),
                               Buttons::Ok, Icon::Information);
        item->setChecked(mode != 0);
    });
    m_window->setCommand(menu::lecteurCodeBar(1), [this] { workspace::TestConfigLcb(m_ctx.ui()); });
    // A label scanned into a box of its own: no row of the grids is read.
    m_window->setLignes(menu::lecteurCodeBar(1), workspace::LignesEnCours::Laissees);
    m_window->typeGestion = [this] { return static_cast<int>(m_workspace->typeGestion()); };
    QObject::connect(m_workspace.get(), &workspace::Workspace::openChanged, m_window.get(),
                     [this] { m_window->GestionMenuPrincipal(m_ctx.session.niveauMenu); });
    // A menu item, like a popup's, starts once the rows typed in the
    // workspace and the podium window are written; one that touches no row
    // starts as they stand. A deletion writes the workspace's rows but the
    // one it deletes as it starts (its own guard).
    m_window->avantCommande = [this](workspace::LignesEnCours lignes) {
        if (lignes == workspace::LignesEnCours::Laissees)
            return true;
        const bool espace = !m_compet || lignes == workspace::LignesEnCours::Supprimees || m_workspace->quitterLignes();
        return espace && (!m_podiums || m_podiums->grille().leaveRow());
    };
    m_popups = new workspace::PopupMenuWidgets(
        m_window.get(), m_workspace->commandes(), [this] { return m_workspace->typeGestion(); },
        [this](const std::function<void()> &command, workspace::LignesEnCours lignes) {
            m_window->runCommand(command, lignes);
        });
    // The bib assignment items follow the lock of the competition selected.
    m_workspace->addEtapeSelection(
        workspace::EtapeSelection::CompetitionChoisie, [this](const QString &, const QString &) {
            if (const auto etats = workspace::ActiverMenuAffectDossard(m_workspace->competition()))
                for (const auto &[nom, enabled] : *etats)
                    m_popups->setDisabled(nom, !enabled);
        });
    m_base->menuLevelChanged = [this] { m_window->GestionMenuPrincipal(m_ctx.session.niveauMenu); };
    wireCommands();
}

Application::~Application()
{
    if (GuardedApplication *app = GuardedApplication::instance())
        app->clearReporting(m_ctx.interaction);
    // The print windows live in the main window: they go first.
    m_ctx.impression = nullptr;
    m_fenetresImpression.reset();
    m_window.reset();
    m_base.reset();
    m_ctx.session.database.setBusyWaiter(nullptr);
}

QString Application::defaultDatabasePath() const
{
    return m_ctx.session.baseFolder + QStringLiteral("/base/Vindar.db");
}

void Application::wireCommands()
{
    MainWindow &w = *m_window;
    w.setCommand(menu::competition(2), [this] { ouvrirClubs(); });
    w.setCommand(menu::competition(3), [this] { ouvrirCategories(); });
    w.setCommand(menu::competition(4), [this, fenetre = std::make_shared<QPointer<FenetreRecord>>()] {
        if (!*fenetre)
            *fenetre = new FenetreRecord(m_base->db(), m_ctx.ui(), m_ctx.clock, m_window.get());
        (*fenetre)->DemarreRecord();
    });
    w.setCommand(menu::competition(6), [this] { ouvrirQualifiables(); });
    w.setCommand(menu::base(0), [this] {
        maintenance::ArchiverBdd(*m_base, m_ctx.settings, m_ctx.clock, m_ctx.ui(), [this] { return libererBase(); });
    });
    w.setCommand(menu::base(1), [this] {
        // The filter editor writes its edited row into the file it shows
        // first; refused, nothing else is loaded.
        if (m_fenetresImpression && !m_fenetresImpression->fermerEditeurs())
            return;
        maintenance::ChargerBdd(*m_base, m_ctx.settings, m_ctx.ui(), [this] { return libererBase(); });
    });
    w.setCommand(menu::competition(0), [this] { ouvrirDialogue(); });
    w.setCommand(menu::competition(5), [this] {
        if (!m_base->isOpen())
            return;
        if (const auto no = workspace::ImporterCompetition(m_base->db(), m_ctx.ui(), dossiersEchange()))
            OuvrirCompetitions(m_window.get(), {*no}, [this](const QList<qint32> &tab, int type) {
                ouvrirEspace(tab, static_cast<quint8>(type));
            });
    });
    for (int i = 0; i < 3; ++i)
        w.setCommand(menu::nouvelleCompetition(i), [this, i] { nouvelleCompetition(static_cast<quint8>(i + 1)); });
    w.setCommand(menu::competition(8), [this] { fermerEspace(); });
    w.setCommand(menu::competition(7), [this] {
        ParamDialog dialogue(m_ctx.settings, m_ctx.ui(), m_ctx.clock.today(), m_window.get());
        dialogue.InitForm();
    });
    w.setCommand(menu::base(2), [this] { maintenance::CompacterBdd(*m_base, m_ctx.settings, m_ctx.ui()); });
    for (const bool ajout : {false, true})
        w.setCommand(menu::majPrenomsF(ajout ? 1 : 0), [this, ajout] {
            if (!m_base->isOpen())
                return;
            try {
                upgrade::ImporterPrenomF(m_base->db(), m_ctx.ui(), ajout);
            } catch (const Error &e) {
                TraiteErreur(m_ctx.ui(), e);
            }
        });
    using reference_import::TypeImportation;
    const auto reference = [this](TypeImportation kind, bool option) {
        if (m_base->isOpen())
            reference_import::importerReference(reference_import::ReferenceContext::of(m_ctx), kind, option);
    };
    w.setCommand(menu::majLicencies(0), [reference] { reference(TypeImportation::Licencies, false); });
    w.setCommand(menu::majLicencies(1), [reference] { reference(TypeImportation::Licencies, true); });
    w.setCommand(menu::maj(1), [reference] { reference(TypeImportation::Clubs, false); });
    w.setCommand(menu::majRecords(0), [reference] { reference(TypeImportation::Records, false); });
    w.setCommand(menu::majRecords(1), [reference] { reference(TypeImportation::Records, true); });
    w.setCommand(menu::maj(2), [this] {
        exchange::importerCriteres(reference_import::ReferenceContext::of(m_ctx),
                                   exchange::TableCriteres::ClassementEquipe);
    });
    w.setCommand(menu::maj(3), [this] {
        exchange::importerCriteres(reference_import::ReferenceContext::of(m_ctx),
                                   exchange::TableCriteres::ClassementQualif);
    });
    w.setCommand(menu::maj(7), [reference] { reference(TypeImportation::Deo, false); });
    w.setCommand(menu::maj(8), [reference] { reference(TypeImportation::Nationalites, false); });
    w.setCommand(menu::maj(12), [this] {
        if (m_base->isOpen())
            reference_import::DemandeMajReferentielsOfficiels(reference_import::ReferenceContext::of(m_ctx));
    });
    // The start-up reminders of old licensee and club data start the same imports.
    importerLicencie = [reference](bool blnMaj) { reference(TypeImportation::Licencies, blnMaj); };
    importerClub = [reference] { reference(TypeImportation::Clubs, false); };
    for (int i = 0; i < 2; ++i)
        w.setCommand(menu::chronometre(i), [this, i] { ouvrirChrono(static_cast<quint8>(i)); });
    w.setCommand(menu::aide(0), [this] { OuvrirDocument(m_ctx.ui(), m_files.fichierAide, TypeDocument::Aide); });
    w.setCommand(menu::aide(1),
                 [this] { OuvrirDocument(m_ctx.ui(), m_files.fichierErrImport, TypeDocument::FichierTexte); });
    w.setCommand(menu::aide(2),
                 [this] { m_ctx.ui().message(GetTexteRaccourciClavier(), Buttons::Ok, Icon::Information); });
    w.setCommand(menu::aide(3), [this] { AfficherAPropos(m_window.get(), m_ctx.settings, *m_base); });
    // The help, the import log, the shortcuts and the about box read no row
    // of the grids: a row refused in its cell does not keep them closed.
    for (int i = 0; i < 4; ++i)
        w.setLignes(menu::aide(i), workspace::LignesEnCours::Laissees);
}

void Application::ouvrirClubs()
{
    if (!m_base->isOpen())
        return;
    reference::ClubWindow fenetre(m_base->db(), m_ctx.ui(), m_ctx.clock, m_window.get());
    fenetre.InitForm();
}

void Application::ouvrirCategories()
{
    if (!m_base->isOpen())
        return;
    // One category window: asked again, it is filled again and brought to
    // the front.
    if (!m_categories) {
        m_categories = new CategoryWindow(m_base->db(), m_ctx.ui(), m_window.get());
        m_categories->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_categories->InitForm();
    m_categories->raise();
    m_categories->activateWindow();
}

workspace::CompetitionWindow *Application::competitionWindow() const
{
    return m_compet;
}

OpenDialog *Application::openDialog() const
{
    return m_ouvrir;
}

void Application::ouvrirEspace(const QList<qint32> &tabCompet, quint8 typeNewCompet)
{
    if (!m_base->isOpen())
        return;
    QMdiSubWindow *sub = nullptr;
    if (!m_compet) {
        m_compet = new workspace::CompetitionWindow(*m_workspace, *m_popups, workspace::standardPages());
        sub =
            m_window->mdiArea()->addSubWindow(m_compet, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                            Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
        sub->setObjectName(QStringLiteral("fCompetSub"));
        sub->setAttribute(Qt::WA_DeleteOnClose);
        // Activated, the workspace brings the jury window back in front of
        // it: the workspace takes no input while the jury is open, and the
        // jury must not end behind it.
        QObject::connect(m_window->mdiArea(), &QMdiArea::subWindowActivated, sub, [this, sub](QMdiSubWindow *active) {
            if (active != sub)
                return;
            // Activated, the workspace is maximised again.
            if (!sub->isMaximized())
                sub->showMaximized();
            m_workspace->Activate();
            if (!m_jury)
                return;
            // Once the activation, which raises the workspace (and takes the
            // jury out of its maximised state), is over; whole in the area.
            auto *jury = qobject_cast<QMdiSubWindow *>(m_jury->parentWidget());
            if (!jury)
                return;
            QTimer::singleShot(0, jury, [jury, zone = m_window->mdiArea()] {
                const QRect visible = zone->viewport()->rect();
                if (!jury->isMaximized() && !visible.contains(jury->geometry())) {
                    jury->resize(jury->size().boundedTo(visible.size()));
                    jury->move(visible.center() - QPoint(jury->width() / 2, jury->height() / 2));
                }
                jury->raise();
            });
        });
        // Shown maximised; restored, it takes the screen's rule.
        sub->resize(taillePleinEcran(m_window->screen()->size(), m_window->mdiArea()->size()));
    } else {
        sub = qobject_cast<QMdiSubWindow *>(m_compet->parentWidget());
    }
    m_workspace->InitForm(tabCompet, typeNewCompet);
    if (sub) {
        sub->showMaximized();
        m_window->mdiArea()->setActiveSubWindow(sub);
    }
    m_window->GestionMenuPrincipal(m_ctx.session.niveauMenu);
}

void Application::ouvrirDialogue()
{
    if (!m_base->isOpen())
        return;
    if (m_ouvrir) {
        m_ouvrir->raise();
        m_ouvrir->activateWindow();
        return;
    }
    auto *dialogue = new OpenDialog(
        m_ctx.session, m_ctx.settings, m_ctx.ui(), *m_workspace, *m_popups,
        [this](const QList<qint32> &numbers) {
            OuvrirCompetitions(m_window.get(), numbers, [this](const QList<qint32> &tab, int type) {
                ouvrirEspace(tab, static_cast<quint8>(type));
            });
        },
        m_window.get());
    dialogue->setAttribute(Qt::WA_DeleteOnClose);
    dialogue->onActivation = [this] { m_window->GestionMenuPrincipal(m_ctx.session.niveauMenu); };
    m_ouvrir = dialogue;
    try {
        if (dialogue->InitForm())
            return;
    } catch (const Error &e) {
        TraiteErreur(m_ctx.ui(), e);
    }
    delete dialogue;
}

workspace::DossiersEchange Application::dossiersEchange()
{
    return {.importExport = m_ctx.session.baseFolder + QStringLiteral("/ImportExport"),
            .fichierLog = m_ctx.session.fichierErrImport(),
            .modeTempsReel = m_ctx.settings.startup.modeTempsReel,
            .settings = &m_ctx.settings,
            .dossierBase = m_ctx.session.baseFolder + QStringLiteral("/base"),
            .paquetOfficiel = [this]() -> std::unique_ptr<upgrade::ReferencePackage> {
                return reference_import::paquetOfficiel(m_ctx.session, m_ctx.settings, m_ctx.ui());
            },
            .aujourdhui = m_ctx.clock.today()};
}

timing::ChronoWindow *Application::chronoWindow() const
{
    return m_chrono;
}

void Application::ouvrirChrono(quint8 mode)
{
    if (!m_base->isOpen())
        return;
    QMdiSubWindow *sub = nullptr;
    if (!m_chrono) {
        try {
            // The journal of the presses on the workstation's own disk: it
            // stays writable when the base's shared folder is held or out of
            // reach, and workstations sharing that folder never meet it.
            m_chrono = new timing::ChronoWindow(
                m_base->db(), m_ctx.clock, m_ctx.ui(), NomPoste(&m_ctx.settings.store()).GetNomPoste(),
                [this] { return dossiersEchange(); }, timing::dossierJournauxChrono());
        } catch (const Error &e) {
            TraiteErreur(m_ctx.ui(), e);
            return;
        }
        m_chrono->setPanneauChrono(
            [this](bool visible) { m_window->statusPanes().setPaneVisible(QStringLiteral("Chrono"), visible); });
        // The workspace's cell check, with the competition and event chosen
        // there when it has one (the bib range of this workstation).
        m_chrono->session().controleCellule = [this](const QString &champ, const QString &valeur, qint64 noChrono) {
            if (competition::cCompetition *c = m_workspace->competition()) {
                events::cEpreuve *e = m_workspace->epreuve();
                return athletes::ControleCelluleChrono(
                    athletes::contexteCellule(*c, e ? std::optional(e->reglesDossards()) : std::nullopt), champ, valeur,
                    noChrono);
            }
            athletes::CellContext contexte{m_base->db(), m_ctx.ui()};
            contexte.validation.today = m_ctx.clock.today();
            return athletes::ControleCelluleChrono(contexte, champ, valeur, noChrono);
        };
        sub =
            m_window->mdiArea()->addSubWindow(m_chrono, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                            Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
        sub->setObjectName(QStringLiteral("fChronoSub"));
        sub->setAttribute(Qt::WA_DeleteOnClose);
    } else {
        sub = qobject_cast<QMdiSubWindow *>(m_chrono->parentWidget());
    }
    const bool premier = sub && !sub->isVisible();
    m_chrono->InitForm(mode == 1 ? timing::ModeChrono::Duree : timing::ModeChrono::Course);
    if (sub) {
        sub->show();
        // Opened the first time, it is centred; then it stays where it was put.
        if (premier)
            centrerForm(m_chrono);
        m_window->mdiArea()->setActiveSubWindow(sub);
    }
}

bool Application::fenetresAcceptentQuitter()
{
    // Every window agrees before any closes: one that refuses (a refused
    // row, a cancelled question) leaves them all open as they were. The
    // chronometer comes last: its agreement clears its records, which
    // nothing after it may undo.
    if (m_compet && !(m_workspace->quitterLignes() && m_workspace->quitterPage()))
        return false;
    if (m_podiums && !m_podiums->grille().leaveRow())
        return false;
    if (m_qualifiables && !m_qualifiables->preparerQuitter())
        return false;
    if (m_jury && !m_jury->preparerQuitter())
        return false;
    return !m_chrono || m_chrono->preparerQuitter();
}

void Application::ouvrirQualifiables()
{
    if (!m_base->isOpen())
        return;
    // One window: asked again, it is filled again and brought to the front.
    QMdiSubWindow *sub = nullptr;
    if (!m_qualifiables) {
        m_qualifiables = new qualification::FenetreQualifiable(
            m_ctx, [this] { return dossiersEchange(); }, [this] { return m_ctx.impression; });
        sub = m_window->mdiArea()->addSubWindow(m_qualifiables);
        sub->setObjectName(QStringLiteral("fQualifiableSub"));
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->resize(taillePleinEcran(m_window->screen()->size(), m_window->mdiArea()->size()));
    } else {
        sub = qobject_cast<QMdiSubWindow *>(m_qualifiables->parentWidget());
    }
    m_qualifiables->InitForm();
    if (sub) {
        sub->showMaximized();
        m_window->mdiArea()->setActiveSubWindow(sub);
    }
}

jury::FenetreJury *Application::fenetreJury() const
{
    return m_jury;
}

void Application::ouvrirJury()
{
    competition::cCompetition *c = m_workspace->competition();
    if (!c || m_jury)
        return;
    jury::ServicesJury services;
    services.db = &m_base->db();
    services.ui = &m_ctx.ui();
    services.rechercher = [this](const athletes::CriteresRecherche &criteres) {
        // The workspace stays on this competition while the window is open.
        const competition::cCompetition *compet = m_workspace->competition();
        return compet ? athletes::GetListeAthleteFromCritete(*compet, criteres) : athletes::ResultatRecherche{};
    };
    services.imprimer = [this] { m_workspace->commandes().run(QStringLiteral("DemandeImpressionJury")); };
    services.aujourdhui = [this] { return m_ctx.clock.today(); };
    services.dossiers = [this] {
        return jury::DossiersJury{m_ctx.session.baseFolder + QStringLiteral("/ImportExport"),
                                  m_ctx.session.fichierErrImport()};
    };
    services.clubMaitre = c->param().clubMaitre;
    m_jury = new jury::FenetreJury(std::move(services), c->NoCompetition(), c->NomCompetition());
    // A child window, so that the print preview it asks for comes in front.
    QMdiSubWindow *sub = m_window->mdiArea()->addSubWindow(
        m_jury, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    sub->setObjectName(QStringLiteral("fCommunJurySub"));
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // The workspace takes no input while the jury is open.
    if (m_compet) {
        m_compet->setEnabled(false);
        QObject::connect(m_jury.data(), &QObject::destroyed, m_compet.data(),
                         [compet = m_compet] { compet->setEnabled(true); });
    }
    m_jury->DemarrerJury();
    // Shown as the workspace is (maximised, as a rule), in front of it.
    sub->resize(sub->sizeHint().expandedTo(QSize(780, 500)));
    sub->show();
    const QSize zone = m_window->mdiArea()->size();
    sub->move(std::max(0, (zone.width() - sub->width()) / 2), std::max(0, (zone.height() - sub->height()) / 2));
    m_window->mdiArea()->setActiveSubWindow(sub);
}

void Application::nouvelleCompetition(quint8 type)
{
    QMdiSubWindow *courante = m_window->mdiArea()->currentSubWindow();
    if (m_compet && courante && courante->widget() == m_compet.data() && m_workspace->isOpen())
        m_workspace->commandes().run(QStringLiteral("AddCompetition"), {type});
    else
        ouvrirEspace({}, type);
}

void Application::fermerEspace()
{
    if (!m_compet)
        return;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(m_compet->parentWidget()))
        sub->close();
    else
        m_compet->close();
}

bool Application::libererBase()
{
    // The workspace and the category window hold rows they loaded: left open
    // over an archive's reset or another file, they would show rows that are
    // gone and write into the other base. The workspace writes the row being
    // typed as it closes; a refused row keeps it open, and the operation waits.
    fermerEspace();
    if (m_workspace->isOpen())
        return false;
    if (m_categories)
        m_categories->close();
    if (m_qualifiables)
        m_qualifiables->parentWidget()->close();
    return true;
}

void Application::creerImpression()
{
    const QString fichier = NomPoste(&m_ctx.settings.store()).GetNomBaseTemp(NomPoste::kBaseImpression);
    m_impression = std::make_unique<printing::cImpression>(
        m_ctx.ui(), printing::BaseImpression::cheminPour(m_ctx.session.baseFolder, fichier));
    m_ctx.impression = m_impression.get();
    m_impression->setImagesEtat([this] {
        const StartupSettings &copies = m_ctx.settings.startup;
        return reports::ReportPictures{copies.imgEtatG, copies.imgEtatD, copies.imgEtatP};
    });
    m_fenetresImpression = std::make_unique<printing::FenetresQt>(m_base->db(), m_ctx.ui(), *m_impression,
                                                                  m_window->mdiArea(), m_window.get());
    m_impression->setFenetres(m_fenetresImpression.get());
    m_window->onActivation = [this] {
        if (m_compet && m_workspace)
            m_workspace->Activate();
    };
    m_window->enfantRetenu = [this] {
        const QWidget *dialogue = m_fenetresImpression ? m_fenetresImpression->dialogue() : nullptr;
        return dialogue && dialogue->isVisible();
    };
    // A PDF goes where the exports go: the last export's folder, else ImportExport.
    m_fenetresImpression->choisirFichierPdf = [this](FileRequest demande) {
        demande.folder = dossiersEchange().importExport;
        return choisirFichierEchange(m_ctx.settings, m_ctx.ui(), SensEchange::Export, std::move(demande));
    };
    m_fenetresImpression->visualiseurOuvert = [this](bool ouvert) {
        m_window->GestionMenuPrincipal(m_ctx.session.niveauMenu, ouvert ? QVariantList{1} : QVariantList{});
    };
    printing::ConfigImpression &options = m_fenetresImpression->modele();
    options.modeTempsReel = [this] { return m_ctx.settings.startup.modeTempsReel; };
    options.chargerPoints = [this] { return m_ctx.settings.GetPointsPlacingTable(); };
    options.enregistrerPoints = [this](const OrderedMap<qint32> &points) {
        return m_ctx.settings.SetPointsPlacingTable(m_ctx.ui(), points);
    };
    m_window->setCommand(menu::kFermerImp, [this] { m_fenetresImpression->fermerVisualiseur(); });
    // Closing the preview reads no row of the grids.
    m_window->setLignes(menu::kFermerImp, workspace::LignesEnCours::Laissees);
    // The results page's "Filtre impression...": the filter editor on its race.
    m_workspace->commandes().add(QStringLiteral("AfficheFiltreResultat"), [this](const QVariantList &) {
        const results::cResultat *r = m_workspace->resultat();
        if (!r)
            return;
        const races::cCourse &course = r->Parent();
        const rules::CompetitionRow &p = course.competition().param();
        const qint32 noCourse = course.NoCourse();
        // Closed, the editor shows the race's results page again: its button
        // counts the filters just kept. Only while that page is the one shown
        // (the tree may have moved on), its row being typed written first.
        const auto fermee = [this, noCourse] {
            results::cResultat *courant = m_workspace->resultat();
            if (courant && courant->Parent().NoCourse() == noCourse && m_workspace->quitterLignes())
                courant->Affiche();
        };
        m_fenetresImpression->afficherFiltresResultat({.noCourse = noCourse,
                                                       .nomCourse = course.NomCourse(),
                                                       .noCompetition = p.noCompetition,
                                                       .categorieVx = p.categorieVx,
                                                       .categorieMx = p.categorieMx},
                                                      fermee);
    });
    // The podium window of the competition or of the selected race.
    const auto ouvrirPodiums = [this](const races::GestionPodium::Ouverture &ouverture) {
        if (!m_podiums)
            m_podiums = new workspace::FenetrePodium(
                m_base->db(), m_ctx.ui(),
                [this](records::TypePodium type, qint32 noCompetition, qint32 noCourse) {
                    m_commandesImpression->ImprimerPodiums(static_cast<int>(type), noCompetition, noCourse);
                    // The preview opens in the main window: the podium window
                    // steps behind it.
                    if (const QWidget *apercu = m_fenetresImpression->visualiseur(); apercu && apercu->isVisible())
                        m_podiums->lower();
                },
                m_window.get());
        m_podiums->InitForm(ouverture);
    };
    m_workspace->commandes().add(
        QStringLiteral("GestionPodiumCompet"), [this, ouvrirPodiums](const QVariantList &args) {
            if (competition::cCompetition *c = m_workspace->competition())
                ouvrirPodiums({c->NomCompetition(), static_cast<records::TypePodium>(args.value(0).toInt()),
                               c->NoCompetition(), 0});
        });
    m_workspace->commandes().add(
        QStringLiteral("GestionPodiumCourse"), [this, ouvrirPodiums](const QVariantList &args) {
            if (races::cCourse *course = m_workspace->course())
                ouvrirPodiums({course->NomCourse(), static_cast<records::TypePodium>(args.value(0).toInt()),
                               course->competition().NoCompetition(), course->NoCourse()});
        });
}

void Application::ensureWindowShown()
{
    if (!m_window->isVisible())
        m_window->showMaximized();
}

void Application::start()
{
    Session &session = m_ctx.session;
    ProgramSettings &settings = m_ctx.settings;
    Interaction &ui = m_ctx.ui();
    try {
        session.statutPerf = {QStringLiteral("DNF"), QStringLiteral("DQ"), QStringLiteral("DNS"), QStringLiteral("NM")};
        session.niveauCompet = reference::kNiveauxCompetition;
        session.baseFolder = QDir::cleanPath(session.programFolder + QStringLiteral("/.."));
        m_files.fichierErrImport = session.fichierErrImport();
        m_files.fichierErrImportRefOff = session.fichierErrImportRefOff();
        m_files.fichierAide = session.baseFolder + QStringLiteral("/Aide/DocQuorelPD.pdf");
        // What a killed import or export left behind goes first.
        exchange::SupprimerRestesEchanges(session.baseFolder + QStringLiteral("/base"), QDir::tempPath());

        // Settings lines that could not be read are said once; the values
        // that could be read stay in use, and the next write leaves them out.
        if (const QString copie = settings.store().copieIllisible(); !copie.isEmpty())
            ui.message(QStringLiteral("Le fichier des paramètres %1 contient des lignes illisibles : leurs valeurs "
                                      "reprennent leur valeur par défaut. Une copie du fichier a été gardée sous %2.")
                           .arg(QDir::toNativeSeparators(settings.store().filePath()), QDir::toNativeSeparators(copie)),
                       Buttons::Ok, Icon::Exclamation);
        const QString absent = QStringLiteral(" ");
        const bool premierDemarrage = settings.GetBase() == absent;
        if (premierDemarrage)
            settings.SetBase(ui, defaultDatabasePath());
        session.databasePath = settings.GetBase();
        // The working database is made on the very first start only. Later a
        // file that has gone missing, the default one too, is reported and
        // never replaced by an empty one, into which a race day would be typed.
        if (premierDemarrage && memeFichier(session.databasePath, defaultDatabasePath()) &&
            !QFileInfo::exists(session.databasePath)) {
            m_structure->createDatabase(session.databasePath);
        }

        StartupSettings &copies = settings.startup;
        copies.ouvrirTypeCompet = settings.GetOuvrirTypeCompet();
        copies.ouvrirAnnee = settings.GetOuvrirAnnee();
        copies.ouvrirLigue = settings.GetOuvrirLigue();
        copies.ouvrirInterReg = settings.GetOuvrirInterReg();
        copies.modeTempsReel = settings.IsModeTempsReel();
        if (settings.GetDateArchivage() == absent)
            settings.SetDateArchivage(ui, formatDate(m_ctx.clock.today()));
        maintenance::InitFichierMiseAJour(settings, session);
        InitParametresDefaut(settings, session, ui);
        creerImpression();

        m_window->showMaximized();
        m_window->GestionMenuPrincipal(session.niveauMenu);

        // A file that is damaged, read-only or not the program's is reported
        // here, before anything is written into it.
        maintenance::controlerFichierBdd(session.databasePath, QStringLiteral("OuvrirBdd"));
        m_base->open(session.databasePath);
        if (!m_base->controlerVersionBdd(ui))
            return;
        if (!m_base->markerExistedAtOpen())
            maintenance::PatchDonnees(ui, m_base->db());
        QCoreApplication::processEvents();
        // A failing reminder (a stored date that is not a date) ends the
        // start-up as any other step does: the database is released.
        maintenance::ControlerMajLicencie(settings, m_ctx.clock, ui, importerLicencie);
        maintenance::ControlerMajClub(settings, m_ctx.clock, ui, importerClub);
        maintenance::ControlerChangementSaison(*m_base, settings, m_ctx.clock, ui);
    } catch (const Error &e) {
        TraiteErreur(ui, e);
        // Without a database only "Base", "Fenêtre", "?" and "Quitter" are
        // usable, so that another base can be loaded (which sets the level).
        m_base->close();
        if (!m_impression)
            creerImpression();
        ensureWindowShown();
        m_window->GestionMenuPrincipal(0);
    }
}

void Application::shutDown()
{
    // An edited filter row is written before the database is compacted and closed.
    if (m_fenetresImpression)
        m_fenetresImpression->fermerEditeurs();
    if (m_base->isOpen()) {
        const qint64 reference = toLong(val(m_ctx.settings.GetTailleBdd())).value_or(0);
        if (maintenance::IsCompactageNecessaire(*m_base, m_ctx.ui(), reference))
            maintenance::CompacterBdd(*m_base, m_ctx.settings, m_ctx.ui());
    }
    // The child windows are closed already; the free-standing ones go now,
    // before their database.
    if (m_categories)
        m_categories->close();
    m_base->close();
}

} // namespace qp::shell
