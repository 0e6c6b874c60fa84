#pragma once

// The results import of one individual race: the race's results replaced by
// the rows of a file (exchange text, or the outside timing program's
// format), each row matched to an entry of the event (by bib, else by
// licence) or entered, then the results' levels, ranking times and team
// places recomputed, all in the import's one transaction.

#include "exchange/ImportDriver.h"
#include "exchange/ImportTable.h"
#include "model/athletes/AthleteWriter.h"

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

enum class FormatResultats { TexteEchange = 0, Gmcap = 1 };

struct OptionsImportResultats {
    qint32 noCourse = 0;
    FormatResultats format = FormatResultats::TexteEchange;
    RecalculApresImport *recalcul = nullptr;
};

// The question asked before a race's results are replaced.
QString questionSuppressionResultats(qint64 nombre);

// Kind 10. The race's results are deleted inside the transaction, after the
// user agreed: a file that then fails to load leaves them in place.
class ImportResultatsInd : public exchange::TextImporter
{
public:
    ImportResultatsInd(athletes::AthleteContext context, OptionsImportResultats options)
        : m_context(std::move(context)), m_options(options)
    {
    }
    exchange::ResultatImporteur importer(exchange::ImportRun &run) override;

private:
    athletes::AthleteContext m_context;
    OptionsImportResultats m_options;
};

} // namespace qp::results
