#pragma once

// The results import of one individual race: the race's results replaced by
// the rows of a file (exchange text, or the outside timing program's
// format), each row matched to an entry of the event (by bib, else by
// licence) or entered, then the results' levels, ranking times and team
// places recomputed, all in the import's one transaction.

#include "exchange/ImportDriver.h"
#include "exchange/ImportTable.h"
#include "model/athletes/AthleteWriter.h"

#include <QList>
#include <QVariantMap>

#include <optional>

namespace qp::results
{

// The recomputations that follow a results import (levels, ranking time,
// team places, qualification), run inside the import's transaction. The
// results subsystem plugs its own in; without one nothing is recomputed.
class RecalculApresImport
{
public:
    virtual ~RecalculApresImport() = default;
    virtual void recalculer(Database &db, qint32 noCourse) = 0;
};

// The recomputations of an individual race after its results were imported:
// levels without the athletes' categories, the ranking time (the official
// time in real-time mode; the real time for a race of 1,000 results or more
// of a competition from 2010 on), the levels with the categories, and the
// places on real times when real times were taken.
class RecalculResultatsInd : public RecalculApresImport
{
public:
    explicit RecalculResultatsInd(bool modeTempsReel) : m_modeTempsReel(modeTempsReel) {}
    void recalculer(Database &db, qint32 noCourse) override;

protected:
    bool modeTempsReel() const { return m_modeTempsReel; }

private:
    bool m_modeTempsReel;
};

enum class FormatResultats { TexteEchange = 0, Gmcap = 1 };

struct OptionsImportResultats {
    qint32 noCourse = 0;
    FormatResultats format = FormatResultats::TexteEchange;
    RecalculApresImport *recalcul = nullptr;
};

// The question asked before a race's results are replaced.
QString questionSuppressionResultats(qint64 nombre);

struct CourseImportee;

// Kind 10. The race's results are deleted inside the transaction, after the
// user agreed (asked before it opens): a file that then fails to load leaves
// them in place.
class ImportResultatsInd : public exchange::TextImporter
{
public:
    ImportResultatsInd(athletes::AthleteContext context, OptionsImportResultats options)
        : m_context(std::move(context)), m_options(options)
    {
    }
    // A file that gives no row is refused before the question that deletes
    // the race's results.
    bool verifierFichier(const QString &fichier, Interaction &ui, ImportLog *log) override;
    bool preparer(Database &db, Interaction &ui) override;
    exchange::ResultatImporteur importer(exchange::ImportRun &run) override;
    // What the reading of the file found, in file order (the seconds the
    // mask cannot take), then the error that stopped the rows.
    void signaler(Interaction &ui) override;
    QString rienModifie() const override { return QStringLiteral("Aucun résultat n'a été supprimé."); }

private:
    exchange::ImportTableOptions optionsTable(const CourseImportee &course);
    athletes::AthleteContext m_context;
    OptionsImportResultats m_options;
    // The race's results as the deletion question counted them.
    QList<QVariantMap> m_resultatsLus;
    QList<Finding> m_constatsLecture; // of the last run
    // The lines of a Gmcap file dropped unsaved (without place) while it
    // was checked.
    struct {
        qint64 sansPlace = 0;
    } m_ecartees;
    std::optional<Error> m_arret; // what stopped the entries of the last run
};

} // namespace qp::results
