#pragma once

// The frame every text import runs in: the confirmation, the progress text,
// the import log started afresh, one write transaction around the importer,
// the counts written to the log and shown, and the user's choice between
// keeping and undoing an import with rejected lines. Nothing stored changes
// unless the import ends kept; any failure rolls everything back.

#include "core/ImportLog.h"
#include "platform/Database.h"
#include "platform/Interaction.h"

#include <QString>

namespace qp::exchange
{

class ImportTable;

// The import kinds of the dispatcher.
enum class TypeImportation : int {
    Licencies = 0,
    Clubs = 1,
    Niveaux = 2,
    CriteresClassementEquipe = 3,
    CriteresQualif = 4,
    Competition = 5,
    FichierChrono = 6,
    ListeDossards = 7,
    ListeTemps = 8,
    Engagements = 9,
    ResultatsInd = 10,
    ResultatsEkiden = 11,
    Records = 12,
    EpreuvesOfficielles = 13,
    FusionCompetition = 14,
    Qualifiables = 15,
};

// What one import or export carries from its dispatcher to its importer or
// exporter.
struct ContexteFichier {
    QString Fichier{};
    QString MsgConfirmation{};
    QString MsgFin{};
    QString MsgEnCours{};
    QString TypesLicenceInconnus{};
    TypeImportation TypeTraitement = TypeImportation::Engagements;
    qint64 NbLignes = 0;
    qint64 NbValides = 0;
    qint64 NbInvalides = 0;
};

// How an importer ended its work.
enum class ResultatImporteur {
    ToutImporte,     // no record rejected
    RejetsConsignes, // some records rejected and written to the log
    ArretUtilisateur // the user stopped it through one of its own questions
};

// What an importer works with: the database (inside the import's
// transaction), the port, the log and the context it counts into.
struct ImportRun {
    Database &db;
    Interaction &ui;
    ImportLog &log;
    ContexteFichier &contexte;

    // Writes the lines the import table refused, each as a block of the log,
    // and counts them as rejected.
    void consignerRejets(const ImportTable &table);
    // Writes one rejected line's block and counts it.
    void rejeter(qint64 ligne, const QStringList &raisons, const QString &texte, bool ligneVideAvantTexte = true);
    // Moves the progress bar to the share of `fait` over `total`.
    void progression(qint64 fait, qint64 total);
};

// One kind of text import. Throws qp::Error on failure: the driver rolls the
// import back and reports it.
class TextImporter
{
public:
    virtual ~TextImporter() = default;
    virtual ResultatImporteur importer(ImportRun &run) = 0;
};

// How the driver ended.
enum class FinImport {
    Termine, // committed (all lines, or the user kept a partial import)
    Annule,  // the user undid a partial import, or the importer stopped
    Refuse,  // the confirmation was refused: nothing opened or changed
    Echec    // an error ended it (shown to the user), nothing kept
};

struct IssueImport {
    FinImport fin = FinImport::Refuse;
    qint32 erreur = 0; // the error's number after a failure
};

struct OptionsImport {
    QString fichierLog; // the import log, started afresh
    // Whether a partial import can be undone from the count box. Every kind
    // runs in one transaction, so the choice is always offered.
    bool choixConserver = true;
};

// Runs one text import of the context's file through `importer`.
IssueImport ImporterFichierTexte(Database &db, Interaction &ui, ContexteFichier &contexte, TextImporter &importer,
                                 const OptionsImport &options);

} // namespace qp::exchange
