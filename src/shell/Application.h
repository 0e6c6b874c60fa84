#pragma once

#include "core/AppContext.h"
#include "core/AttenteBase.h"
#include "database/maintenance/DatabaseStructure.h"
#include "shell/RouletteChamps.h"
#include "workspace/ExchangeCommands.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QTranslator>
#include <functional>
#include <memory>

namespace qp::printing
{
class cImpression;
class FenetresQt;
} // namespace qp::printing

namespace qp::maintenance
{
class WorkingDatabase;
} // namespace qp::maintenance

namespace qp::reference
{
class CategoryWindow;
} // namespace qp::reference

namespace qp::timing
{
class ChronoWindow;
} // namespace qp::timing

namespace qp::qualification
{
class FenetreQualifiable;
} // namespace qp::qualification

namespace qp::jury
{
class FenetreJury;
}

namespace qp::workspace
{
class CompetitionWindow;
class FenetrePodium;
class PopupMenuWidgets;
class Workspace;
} // namespace qp::workspace

namespace qp::shell
{

class CommandesImpression;
class MainWindow;
class OpenDialog;
class QtInteraction;
using maintenance::DatabaseStructure;
using maintenance::WorkingDatabase;
using reference::CategoryWindow;

struct ApplicationOptions {
    QString programFolder;
    QString settingsFile;                         // empty: the workstation's store
    Interaction *interaction = nullptr;           // empty: real dialogs over the main window
    std::function<QDateTime()> clock;             // empty: the system clock
    std::unique_ptr<DatabaseStructure> structure; // empty: the program's
};

// Files that start-up names for the rest of the run.
struct StartupFiles {
    QString fichierErrImport;       // <program>/ErrImport.log
    QString fichierErrImportRefOff; // <program>/ErrImportRefOff.log
    QString fichierAide;            // <base folder>/Aide/DocQuorelPD.pdf
};

// The program: its context, working database, print engine and main window,
// the start-up sequence and the shut-down sequence.
class Application
{
public:
    explicit Application(ApplicationOptions options);
    ~Application();
    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;

    // The start-up sequence: status tables, settings, Update.ini, the main
    // window maximised, the working database opened (the default one created
    // when missing), its structure checked and its data patched, then the
    // reminders. A failure is reported and leaves the window with the
    // restricted menus, from which another database can be loaded.
    void start();

    AppContext &context() { return m_ctx; }
    MainWindow &mainWindow() { return *m_window; }
    WorkingDatabase &workingDatabase() { return *m_base; }
    printing::cImpression *impression() const { return m_impression.get(); }
    printing::FenetresQt *fenetresImpression() const { return m_fenetresImpression.get(); }
    // The workspace's print commands and their routing.
    CommandesImpression &commandesImpression() { return *m_commandesImpression; }
    const StartupFiles &files() const { return m_files; }
    // Default path of the working database: <base folder>/base/Vindar.db.
    QString defaultDatabasePath() const;

    // The competition workspace, its window while it is open, the popup menus
    // and the opening dialog while it is shown.
    workspace::Workspace &workspace() { return *m_workspace; }
    workspace::CompetitionWindow *competitionWindow() const;
    workspace::PopupMenuWidgets &popups() { return *m_popups; }
    OpenDialog *openDialog() const;
    // The chronometer window while it is open.
    timing::ChronoWindow *chronoWindow() const;
    // The jury window while it is open.
    jury::FenetreJury *fenetreJury() const;
    // fCompet.InitForm: opens the workspace window (once) on the competitions,
    // or on a new competition of the type (1 Cross, 2 Ekiden, 3 Hors Stade).
    void ouvrirEspace(const QList<qint32> &tabCompet, quint8 typeNewCompet);

    // Imports that the start-up reminders start on Yes; while a subsystem is
    // not there (empty function) its reminder is not asked.
    std::function<void(bool blnMaj)> importerLicencie;
    std::function<void()> importerClub;

private:
    void wireCommands();
    void shutDown();
    void ensureWindowShown();
    // The print engine of the run, on the workstation's print database.
    void creerImpression();
    // "Clubs...": the club window, modal, on the working database.
    void ouvrirClubs();
    // "Catégories...": the category window, modeless, on the working database.
    void ouvrirCategories();
    // "Ouvrir...": the opening dialog (one at a time).
    void ouvrirDialogue();
    // "Nouvelle compétition": a competition added to the workspace when it is
    // the current child window, else the workspace opened on it.
    void nouvelleCompetition(quint8 type);
    void fermerEspace();
    bool libererBase();
    // "Chronomètre" > "Course" (0) or "Course en durée" (1): the window, once,
    // opened or switched to the mode.
    void ouvrirChrono(quint8 mode);
    // "Gestion des qualifiables...": the window, once, filled again when asked again.
    void ouvrirQualifiables();
    // "Jury...": the jury window of the selected competition (one at a time).
    void ouvrirJury();
    // Asked when the program is about to quit, before any window closes.
    bool fenetresAcceptentQuitter();
    // The folders of the file commands, read from the session when they run.
    workspace::DossiersEchange dossiersEchange();

    std::unique_ptr<QTranslator> m_traductionsQt; // before the windows, which it translates
    RouletteChamps m_roulette;                    // before the windows, whose boxes it serves
    AppContext m_ctx;
    std::unique_ptr<DatabaseStructure> m_structure;
    std::unique_ptr<WorkingDatabase> m_base;
    std::unique_ptr<QtInteraction> m_qtInteraction;
    std::unique_ptr<AttenteBase> m_attenteBase;        // the working database's waits, told through the port
    std::unique_ptr<workspace::Workspace> m_workspace; // outlives the window, which draws it
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<printing::cImpression> m_impression;
    std::unique_ptr<printing::FenetresQt> m_fenetresImpression;
    std::unique_ptr<CommandesImpression> m_commandesImpression; // the print commands of the workspace
    StartupFiles m_files;
    QPointer<CategoryWindow> m_categories;           // owned by the main window, deleted on close
    workspace::PopupMenuWidgets *m_popups = nullptr; // owned by the main window
    QPointer<workspace::CompetitionWindow> m_compet;
    QPointer<OpenDialog> m_ouvrir;
    QPointer<timing::ChronoWindow> m_chrono;
    QPointer<qualification::FenetreQualifiable> m_qualifiables;
    QPointer<workspace::FenetrePodium> m_podiums; // owned by the main window
    QPointer<jury::FenetreJury> m_jury;
};

} // namespace qp::shell
