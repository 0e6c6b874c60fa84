#include "reference_import/ImportRun.h"

#include "core/ImportLog.h"
#include "core/Runtime.h"
#include "platform/TextFile.h"

namespace qp::reference_import
{

namespace
{

// The progress bar and the busy pointer for the length of a pass.
class ProgressScope
{
public:
    // `lines`: the lines after the header, which the bar counts.
    ProgressScope(Interaction &ui, qint64 lines) : m_ui(ui), m_lines(lines)
    {
        m_ui.setPointer(Pointer::Busy);
        m_ui.showProgress(100);
        m_ui.setProgress(0);
        m_ui.processEvents();
    }
    ~ProgressScope()
    {
        m_ui.hideProgress();
        m_ui.setPointer(Pointer::Default);
    }
    ProgressScope(const ProgressScope &) = delete;
    ProgressScope &operator=(const ProgressScope &) = delete;

    // After line `lineNumber` of the file (the header counted): the share of
    // the file up to the next line to read, and the window's events.
    void step(qint64 lineNumber)
    {
        m_ui.setProgress(percentRead(lineNumber + 1, m_lines));
        m_ui.processEvents();
    }

private:
    Interaction &m_ui;
    qint64 m_lines;
};

// The lines of a file and whether one after its header gives anything.
// Blank lines are none (the one reader skips them): the end of a file saved
// by a spreadsheet, not rows. Read as rows, they were a levels file's points
// line without points, a nationality without code that stopped the import,
// or lines each refused, and a file that gives nothing would be taken as the
// whole table. A line gives data only when the format takes it for a row of
// what the file replaces (a levels file's points line is none).
struct FileShape {
    qint64 lines = 0;
    bool givesData = false;
};

TabFileOptions readingOf(const ReferenceFormat &format)
{
    return {.headerLines = format.headerLines(),
            .fields = format.fields(),
            .hexadecimalLines = format.hexadecimalLines(),
            .positionalLines = format.positionalLines()};
}

FileShape shapeOf(const QString &path, const ReferenceFormat &format)
{
    FileShape shape;
    TabFileReader reader(path, readingOf(format));
    while (!shape.givesData && reader.next())
        shape.givesData = format.givesRow(reader.line());
    shape.lines = countLines(path);
    return shape;
}

struct PassCounts {
    qint64 valid = 0;
    qint64 invalid = 0;
    // The valid lines that are rows of what the file replaces.
    qint64 rows = 0;
};

// One pass over the file, storing as it reads; the first pass logs the
// rejected lines (the second, after the user kept the valid ones, has no log).
// Each line the reader gives is valid or invalid: a line the reading itself
// refuses (a byte that does not decode, fields past the format's) never
// reaches the format.
PassCounts runPass(Database &db, Interaction &ui, ReferenceFormat &format, const QString &path, qint64 lines,
                   ImportLog *log)
{
    TabFileReader reader(path, readingOf(format));
    ProgressScope progress(ui, lines - format.headerLines());
    format.beginPass(db);
    PassCounts counts;
    while (reader.next()) {
        const TabLine &line = reader.line();
        format.noteLine(line);
        const LineCheck check = line.readable() ? format.importLine(line) : LineCheck::reject(line.refusal);
        if (check.accepted()) {
            ++counts.valid;
            if (format.givesRow(line))
                ++counts.rows;
        } else {
            ++counts.invalid;
            format.lineRefused(line);
            if (log) {
                log->write(check.failures);
                if (!check.reasons.isEmpty())
                    log->writeRejectedLine(line.number, check.reasons, line.text, check.emptyLineBeforeRaw);
            }
        }
        progress.step(reader.lineNumber());
    }
    return counts;
}

} // namespace

int percentRead(qint64 nextLine, qint64 lines)
{
    if (lines <= 0)
        return 100;
    return static_cast<int>(roundHalfEven(100.0 * double(std::min(nextLine, lines)) / double(lines)));
}

QString insertSql(const QString &table, const QStringList &columns)
{
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

ImportOptions ImportOptions::ofFile(const QString &title, const QString &path, const QString &logPath)
{
    return {.title = title, .partialText = partialImportText(path, logPath), .logPath = logPath};
}

QString partialImportText(const QString &path, const QString &logPath)
{
    return QStringLiteral("Importation du fichier '") + path + QStringLiteral("' terminée.\r\n\r\n") +
           // The double blanks are the program's own text, kept as they are.
           QStringLiteral("Toutes  les  données n'ont pas été  importées  avec succès!\r\n\r\n") +
           QStringLiteral("Les descriptions des erreurs ainsi que les numéros de ligne\r\n") +
           QStringLiteral("des enregistrements invalides sont stockés  dans le fichier \r\n") + QStringLiteral("'") +
           logPath + QStringLiteral("'.");
}

QString finalQuestion(const QString &partialText, qint64 valid, qint64 invalid, const QString &lastLine)
{
    return partialText + QStringLiteral("\r\n\r\n") +
           QStringLiteral("Nombre d'enreg. lus            : %1\r\n").arg(valid + invalid) +
           QStringLiteral("Nombre d'enreg. valides      : %1\r\n").arg(valid) +
           QStringLiteral("Nombre d'enreg. invalides   : %1\r\n\r\n").arg(invalid) + lastLine;
}

Error changeDuringImport(const QString &source)
{
    return Error(kDatabaseErrorNumber,
                 QStringLiteral("Le fichier ou la base de données a changé pendant l'importation : "
                                "rien n'a été importé. Veuillez recommencer l'importation."),
                 source);
}

Error withBusyText(const Error &error)
{
    if (error.number() != kDatabaseBusyNumber)
        return error;
    return Error(kDatabaseBusyNumber,
                 QStringLiteral("La base de données est occupée par un autre poste : l'importation n'a pas pu "
                                "être faite. Veuillez recommencer dans quelques instants."),
                 error.source(), error.databaseText());
}

namespace
{

ImportOutcome importFile(Database &db, Interaction &ui, ReferenceFormat &format, const QString &path,
                         const ImportOptions &options)
{
    const FileShape shape = shapeOf(path, format);
    const qint64 lines = shape.lines;
    ImportLog log(options.logPath, ImportLog::Mode::Replace);
    // A file without its header line fails as reading past its end does.
    if (format.missingHeaderFails() && lines < format.headerLines())
        throw rt::error(rt::kInputPastEnd, QStringLiteral("runImport"));
    // A header alone, or with blank lines, gives no row: the import would
    // empty the table of what the file replaces and put nothing in its place.
    if (!shape.givesData) {
        log.close();
        if (options.beepWhenEmpty)
            ui.beep();
        // Past its header, a file whose lines give no row says why.
        const QString texte =
            lines > format.headerLines() ? format.noRowText() : QStringLiteral("Fichier d'importation vide !");
        ui.message(texte, Buttons::Ok, Icon::Exclamation, DefaultButton::First,
                   options.emptyTitle.isEmpty() ? options.title : options.emptyTitle);
        return {.refus = texte};
    }

    PassCounts counts;
    {
        Transaction transaction(db);
        counts = runPass(db, ui, format, path, lines, &log);
        if (counts.invalid == 0) {
            format.endPass(db);
            transaction.commit();
            log.close();
            return {ImportResult::AllImported, {}};
        }
        // The question waits with no transaction open.
    }

    log.writeCounts(counts.valid, counts.invalid);
    log.close();
    ui.beep();
    ImportOutcome outcome{ImportResult::NothingImported, log.text()};
    // No row valid: a Yes would keep the deletions alone, where the import
    // deletes. The counts are the file's lines, a levels file's points line
    // included.
    if (counts.rows == 0 && !format.asksWithoutValidLine()) {
        outcome.refus = finalQuestion(options.partialText, counts.valid, counts.invalid,
                                      QStringLiteral("L'importation n'a pas été effectuée !"));
        ui.message(outcome.refus, Buttons::Ok, Icon::Exclamation, DefaultButton::First, options.title);
        return outcome;
    }
    if (ui.message(
            finalQuestion(options.partialText, counts.valid, counts.invalid, QStringLiteral("Voulez-vous continuer ?")),
            Buttons::YesNo, Icon::Information, DefaultButton::Second, options.title) != Answer::Yes)
        return outcome;

    Transaction transaction(db);
    const PassCounts again = runPass(db, ui, format, path, lines, nullptr);
    if (again.valid != counts.valid || again.invalid != counts.invalid)
        throw changeDuringImport(QStringLiteral("runImport"));
    format.endPass(db);
    transaction.commit();
    outcome.result = ImportResult::PartlyImported;
    return outcome;
}

} // namespace

ImportOutcome runImport(Database &db, Interaction &ui, ReferenceFormat &format, const QString &path,
                        const ImportOptions &options)
{
    try {
        return importFile(db, ui, format, path, options);
    } catch (const Error &e) {
        throw withBusyText(e);
    }
}

} // namespace qp::reference_import
