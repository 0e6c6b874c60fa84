#pragma once

// The entry import: the rows of an exchange text file become entries of the
// individual events of a competition (events created by name) or of one
// event, with their athletes and teams found or created. The file is read
// line by line, each line taken as it comes (one line held at a time); every
// row refused is logged, and the whole import is the driver's one
// transaction.

#include "exchange/ImportDriver.h"
#include "exchange/ImportTable.h"
#include "model/athletes/AthleteWriter.h"
#include "model/events/EntryImportLine.h"
#include "reference/CategoryList.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qp::events
{

// The race whose category control applies to the rows (results import).
struct ControleCourse {
    qint32 noCourse = 0;
    bool controleCategorie = false;
    QString sexe{};
    // The race's authorised categories, read once from its stored list.
    std::optional<reference::CategoryDict> categoriesAutorisees{};
};

struct EpreuveImportee {
    qint32 noEpreuve = 0;
    QString nomEpreuve{};
    // The import table's columns in order: a refused row is logged with its
    // values in that order.
    QStringList colonnes{};
    // Rows whose bib (or licence) is already entered take that entry instead
    // of being refused (results import).
    bool engageInRes = false;
    std::optional<ControleCourse> course{};
};

// Gives each row of `rows` that belongs to the event an entry: a new one, or
// with `engageInRes` the one already holding its bib or licence. The entry's
// number is written into the row's "noengagement"; refused rows are logged
// and counted through `run`, each as "Ligne: " and its number among the
// event's rows, " ->Liste d'engagé(e)s : ", the event's name, " / " and the
// reason, then its values each followed by a TAB. A cell the row reads that
// its field refuses (a bib, a new entry's cells, its new athlete's sex,
// licence or birth value) refuses the row: nothing of it is stored. A bib an
// earlier row of the event gave refuses the row, told with its number in the
// file; a row refused for its own cells gives its bib to none. Runs as
// a savepoint of the import. An error met on a row (a column the file lacks)
// stops the event's rows, what was entered before it kept: the error is
// answered, not logged, for the caller to show once its write has ended.
// The engine's errors are thrown.
struct IssueEngagements {
    std::optional<Error> erreur{};
};
IssueEngagements ImporterEngagement(const athletes::AthleteContext &context, const EpreuveImportee &epreuve,
                                    QList<exchange::ImportRow> &rows, exchange::ImportRun &run,
                                    athletes::LicenceTypes &types);

// The licence types the import knows (the reference tables).
athletes::LicenceTypes typesLicenceConnus(Database &db);

// Whether an entries file (individual or Ekiden) holds a data line; one
// without (its header lines alone, or blank lines) is told as every import
// tells a file that gives no line, and answers false.
bool verifierFichierEngagements(const QString &fichier, Interaction &ui, ImportLog *log);

// Kind 9: entries into a competition (rows sorted to their events by name,
// missing events created) or into one individual event.
class ImportEngagements : public exchange::TextImporter
{
public:
    ImportEngagements(athletes::AthleteContext context, std::optional<qint32> noEpreuve)
        : m_context(std::move(context)), m_noEpreuve(noEpreuve)
    {
    }
    // A file without a data line is refused before anything is read into
    // the competition.
    bool verifierFichier(const QString &fichier, Interaction &ui, ImportLog *log) override
    {
        return verifierFichierEngagements(fichier, ui, log);
    }
    exchange::ResultatImporteur importer(exchange::ImportRun &run) override;
    // The errors that stopped events, once the import's write has ended.
    void signaler(Interaction &ui) override;

private:
    athletes::AthleteContext m_context;
    std::optional<qint32> m_noEpreuve;
    QList<Error> m_erreurs;
};

// The options of the import table of an entry file.
exchange::ImportTableOptions optionsTableEngagements();

} // namespace qp::events
