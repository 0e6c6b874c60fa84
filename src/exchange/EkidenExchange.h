#pragma once

// The results of a whole Ekiden event read from the exchange text: after the
// user agreed to replace the event's races, the file is read whole into the
// import table, the races are deleted, each row gets its event, the event's
// own objects enter the teams and legs, the rows they kept get the races of
// their leg orders (one per order), and the event stores the results and
// numbers the places, all in the import's one transaction.

#include "exchange/ImportDriver.h"
#include "exchange/ImportTable.h"

namespace qp::exchange
{

// What the import asks of the Ekiden event and its team results. Each member
// works inside the import's transaction and asks nothing.
class EpreuveEkidenImportee
{
public:
    virtual ~EpreuveEkidenImportee() = default;
    virtual qint32 NoEpreuveCompetition() const = 0;
    // Deletes every race of the event, their results with them.
    virtual void SupprimerCourses(Database &db) = 0;
    // The race of a leg: the one named `nomCourse` or edited at `ordre`,
    // else a new one (name and distance Null when not given).
    virtual qint32 CourseRelais(Database &db, const QVariant &nomCourse, const QVariant &distanceCourse, int ordre) = 0;
    // Finds or creates the team entries and their legs of the rows (the
    // bibs and relay athletes already present reused), writing noengagement
    // and nocompositionrelais into each row; refused rows counted and
    // logged through `run` and left without entry. A row giving a key `cles`
    // holds for an earlier row is refused (`cles` notes it); a row kept
    // takes its keys.
    virtual void ImporterEngagement(ImportRun &run, QList<ImportRow> &rows, const QStringList &colonnes,
                                    ClesLignes &cles) = 0;
    // Team rows into the team entries, leg rows into the leg results.
    virtual void ImporterResultats(ImportRun &run, const QList<ImportRow> &rows) = 0;
    // The team places by cumulated performance.
    virtual void CalculerPlace(Database &db) = 0;
    // What the event tells once the import's write has ended.
    virtual void signaler(Interaction &ui) { (void)ui; }
};

// The columns that name a team's block of lines in an Ekiden file: its
// lines follow each other, and its legs may share one bib.
const QStringList &colonnesEquipeEkiden();

// The options of the import table of an Ekiden results file.
ImportTableOptions optionsTableResultatsEkiden();
// The keys of its lines: a runner's bib, which the legs of one team may share.
QList<CleUnique> clesResultatsEkiden();

// The leg order of a row: the number `ordreathlete` starts with, 0 (a team
// row) when it starts with none.
int ordreRelais(const ImportRow &row);

// Kind 11.
class ImportResultatsEkiden : public TextImporter
{
public:
    explicit ImportResultatsEkiden(EpreuveEkidenImportee &epreuve) : m_epreuve(epreuve) {}
    // A file that gives no row is refused before the question.
    bool verifierFichier(const QString &fichier, Interaction &ui, ImportLog *log) override;
    // "Vous allez supprimer toutes les courses de l'Ekiden." No: nothing done.
    bool preparer(Database &db, Interaction &ui) override;
    ResultatImporteur importer(ImportRun &run) override;
    void signaler(Interaction &ui) override { m_epreuve.signaler(ui); }
    QString rienModifie() const override { return QStringLiteral("Aucune course de l'Ekiden n'a été supprimée."); }

private:
    EpreuveEkidenImportee &m_epreuve;
};

} // namespace qp::exchange
