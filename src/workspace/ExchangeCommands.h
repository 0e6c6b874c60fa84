#pragma once

// The workspace's file import and export commands: entries of the selected
// competition or event, results of the selected race, exports of entries,
// qualified athletes and results, each through the exchange text.

#include "database/upgrade/ReferencePackage.h"
#include "exchange/EkidenExchange.h"
#include "exchange/Qualifiables.h"
#include "exchange/TextExport.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <span>

namespace qp
{
class ProgramSettings;
}

namespace qp::workspace
{

class Workspace;

// What the commands read of the session and the settings when they run.
struct DossiersEchange {
    QString importExport;                                // the default folder of text files (base/ImportExport)
    QString fichierLog;                                  // ErrImport.log in the program's folder
    bool modeTempsReel = false;                          // the workstation's real-time setting
    qint64 tailleMaxDecompression = 512LL * 1024 * 1024; // largest file taken out of a zip
    // The folders of the last import and export, read and remembered by the
    // file dialogs (none: they always open in the default folder).
    ProgramSettings *settings = nullptr;
    QString dossierBase{}; // the folder of the database (base): a competition file is unpacked there
    // The official reference package that the upgrade of an older exchange
    // file may read (none: such a file is upgraded without it).
    std::function<std::unique_ptr<upgrade::ReferencePackage>()> paquetOfficiel{};
    QDate aujourdhui{};
};

// What an export command exports: the selected competition, event or race,
// the team results shown (an Ekiden event's, else the race's), or the
// result of the current row of the results grid.
enum class ObjetExporte { Competition, Epreuve, Course, ResultatsEquipe, Resultat };

// An export command of the workspace: its name, its kind and what it exports.
struct CommandeExport {
    const char *nom;
    exchange::TypeExportation type;
    ObjetExporte objet;
};

// Every export command of the workspace (the popups name them); each is
// registered by the function below that adds the commands of its kind.
std::span<const CommandeExport> commandesExport();

// "Importer..." of the main menu: an exchange file imported as a new
// competition; its number when the user chose to open it.
std::optional<qint32> ImporterCompetition(Database &db, Interaction &ui, const DossiersEchange &d);

// Adds the commands to the workspace's list; the popup menus start them.
// The folders are asked for when a command runs (they follow the session).
void ajouterCommandesEchange(Workspace &ws, std::function<DossiersEchange()> dossiers);

// The performance exports of the selected competition, race and Ekiden
// event, and of the current result of the results grid
// ("ExporterPerformanceCompet", "ExporterPerformanceCourse",
// "ExporterPerformanceEpreuve", "ExporterPerformanceResultat").
void ajouterCommandesPerformance(Workspace &ws, std::function<DossiersEchange()> dossiers);

// The window of a custom export, given the fields and whether the rows can
// be sorted (individual competitions): the user's choice, or nothing when
// cancelled.
using ChoisirColonnes =
    std::function<std::optional<exchange::ColonnesPersonnalisees>(const OrderedMap<QString> &champs, bool individuel)>;

// The custom exports of the selected competition or event
// ("ExporterPersoCompet", "ExporterPersoEp").
void ajouterCommandesExportPersonnalise(Workspace &ws, std::function<DossiersEchange()> dossiers,
                                        ChoisirColonnes choisir);

// The chronometer window, as its file commands see it.
class FenetreChrono
{
public:
    virtual ~FenetreChrono() = default;
    // Mode "Course en durée": the file carries the laps.
    virtual bool enDuree() const = 0;
    // The workstation whose records the file carries.
    virtual QString poste() const = 0;
    // The window's own last export folder ("" when none yet).
    virtual QString dossierExport() const = 0;
    virtual void setDossierExport(const QString &dossier) = 0;
    // The records are to be replaced: the clock stops.
    virtual void arreter() = 0;
    // Grid reloaded and paces updated.
    virtual void recharger() = 0;
};

// "Exporter un fichier temps..." (the file proposed "Chrono" in the window's
// last folder, else the exchange folder, which it then remembers).
void ExporterFichierTemps(Database &db, Interaction &ui, const DossiersEchange &d, FenetreChrono &fenetre);
// "Importer un fichier temps...": the captures held are replaced by the
// file's after the user agreed, which stops the clock; the window is
// reloaded whatever happened.
void ImporterFichierTemps(Database &db, Interaction &ui, const DossiersEchange &d, FenetreChrono &fenetre);

// The qualifiables window's import entries: the file (exchange text, or a
// zipped performance file whose member is taken out into a temporary
// folder) handed to the window. The rows stored ("C" and their
// NoQualifiable) after a kept import, else nothing.
std::optional<QStringList> ImporterQualifiables(Database &db, Interaction &ui, const DossiersEchange &d,
                                                exchange::ProprietaireQualifiables &fenetre,
                                                exchange::FormatQualifiables format);
// "Exporter les données..." of the qualifiables window.
void ExporterQualifiables(Interaction &ui, const DossiersEchange &d, exchange::ProprietaireQualifiables &fenetre);

// "Importer des résultats..." of an Ekiden event's team-results node.
void ImporterResultatsEkiden(Workspace &ws, const DossiersEchange &d, exchange::EpreuveEkidenImportee &epreuve);

} // namespace qp::workspace
