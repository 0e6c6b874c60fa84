#pragma once

// The frame every text import runs in: the confirmation, the progress text,
// the import log started afresh, one write transaction around the importer,
// the counts written to the log and shown, and the user's choice between
// keeping and undoing an import with rejected lines. Nothing stored changes
// unless the import ends kept; any failure rolls everything back. No question
// is ever asked while the transaction is open: another workstation can go on
// writing while the user reads a box.

#include "core/ImportLog.h"
#include "platform/Database.h"
#include "platform/Interaction.h"
#include "platform/QuestionReplay.h"

#include <QList>
#include <QString>

#include <optional>

namespace qp::exchange
{

class ImportTable;
struct RejectedLine;

// The import kinds of the dispatcher: a byte, so that the list of the kinds
// is every value of it that names one.
enum class TypeImportation : quint8 {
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
    Jury = 16,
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
};

// What an importer works with: the database (inside the import's
// transaction), the port (progress only), the log (none on the pass that
// writes what the user chose to keep), the context it counts into and the
// answers to its questions.
struct ImportRun {
    Database &db;
    Interaction &ui;
    ImportLog *log;
    ContexteFichier &contexte;
    QuestionReplay *questions = nullptr;

    // A question met during the run: never asked while the transaction is
    // open (see QuestionReplay). Without a replay, the box's default.
    Answer demander(const MessageBox &box);

    // Writes the lines the import table refused, each as a block of the log,
    // and counts them as rejected.
    void consignerRejets(const ImportTable &table);
    // Writes one rejected line's block and counts it.
    void rejeter(qint64 ligne, const QStringList &raisons, const QString &texte, bool ligneVideAvantTexte = true);
    // Writes the text an importer made of a rejected record as it stands,
    // and counts the record.
    void rejeterTexte(const QString &texte);
    // Moves the progress bar to the share of `fait` over `total`.
    void progression(qint64 fait, qint64 total);
};

// One kind of text import. Throws qp::Error on failure: the driver rolls the
// import back and reports it.
class TextImporter
{
public:
    virtual ~TextImporter() = default;
    // The questions the import asks before it changes anything (whether to
    // replace what the file replaces), with no transaction open. False stops
    // the import: nothing is written.
    virtual bool preparer(Database &db, Interaction &ui)
    {
        (void)db;
        (void)ui;
        return true;
    }
    // Reads the file before the import's own questions: false when it gives
    // no row to import, which it has told (its refused lines written to
    // `log` when there is one). Nothing is then asked, deleted or added.
    virtual bool verifierFichier(const QString &fichier, Interaction &ui, ImportLog *log)
    {
        (void)fichier;
        (void)ui;
        (void)log;
        return true;
    }
    // Does the work inside the driver's transaction; its questions go through
    // run.demander(). It may run several times: to count, rolled back while
    // the user decides, and once more to write what the user kept, or again
    // after each question answered; each run starts from its own state.
    virtual ResultatImporteur importer(ImportRun &run) = 0;
    // What the import tells of its rows (an error that stopped them), from
    // its first run, once its transaction has ended and before the count
    // box; not after a failure.
    virtual void signaler(Interaction &ui) { (void)ui; }
    // What a run that stores nothing leaves as it was, told after the
    // counts ("Aucun résultat n'a été supprimé."); empty when it deletes
    // nothing.
    virtual QString rienModifie() const { return {}; }
};

// Tells that `fichier` gives no row to import (only its header, blank lines,
// or lines all refused, each named with its line and reason and written to
// `log`, or lines the format leaves out, `ecartees` saying why), then
// `rienModifie` ("Aucun résultat n'a été supprimé."). Answers false, for
// verifierFichier.
bool refuserFichierSansLigne(Interaction &ui, ImportLog *log, const ImportTable &table, const QString &fichier,
                             const QString &rienModifie, const QString &ecartees = {});
// The same for an import that reads its file line by line: the lines its
// reader refused.
bool refuserFichierSansLigne(Interaction &ui, ImportLog *log, const QList<RejectedLine> &refusees,
                             const QString &fichier, const QString &rienModifie, const QString &ecartees = {});

// How the driver ended.
enum class FinImport {
    Termine, // committed (all lines, or the user kept a partial import)
    Annule,  // the user undid a partial import, or a question stopped it
    Refuse,  // the confirmation was refused: nothing opened or changed
    Echec    // an error ended it (shown to the user), nothing kept
};

struct IssueImport {
    FinImport fin = FinImport::Refuse;
    qint32 erreur = 0; // the error's number after a failure
};

struct OptionsImport {
    QString fichierLog; // the import log, started afresh
    QString titre{};    // the title of the driver's boxes (empty: the program's name)
    // Told once a partial import is kept (empty: "Importation du fichier terminée.").
    QString finPartielle{};
    // The titles of the closing boxes when they differ from `titre`: the end
    // of a whole import (the context's MsgFin) and of a kept partial import.
    std::optional<QString> titreFin{};
    std::optional<QString> titreFinPartielle{};
    // An empty file imports nothing and ends as a whole import does (else it
    // is refused as an empty import file).
    bool fichierVideAdmis = false;
    // The log is started afresh only once the import's own questions are
    // answered: a question answered Cancel leaves the last import's log
    // (the jury file, whose reader asks before it opens its log).
    bool journalApresQuestions = false;
    // A partial import is kept as it is: its count box has an OK button only
    // (the imports of entries, results and qualifiable athletes, which the
    // user does not undo from there).
    bool partielGarde = false;
    // Rejected lines are an ordinary end (the bib and time lists): the lines
    // taken are kept, the rejected ones are in the log, and no count box is
    // shown.
    bool rejetsNormaux = false;
};

// Runs one text import of the context's file through `importer`. An import
// with rejected lines is rolled back before the count box offers to keep or
// undo it; kept, it runs again in a new transaction, which is committed only
// when it counts the same lines as the box showed (else nothing is kept and
// the user is told to start again). With `partielGarde`, it is committed at
// once and the count box only tells the counts. A run that stores no row
// keeps nothing (what it deleted comes back), whatever the options: its
// count box tells that nothing was imported and what stays as it was. What
// the import tells of its rows (an error that stopped them) comes before the
// count box.
IssueImport ImporterFichierTexte(Database &db, Interaction &ui, ContexteFichier &contexte, TextImporter &importer,
                                 const OptionsImport &options);

} // namespace qp::exchange
