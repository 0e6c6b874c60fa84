#pragma once

// The course every reference import follows: the file is read line by line
// in one transaction, each rejected line goes to the import log with its
// number and its reasons, and the accepted lines are stored. When lines were
// rejected the transaction is rolled back and the user is asked, with no
// transaction open, whether the valid lines are kept; only then is the file
// stored again and committed. A file that gives no row (no line after its
// header, or blank ones only) changes nothing and is told so, without a
// question; so does a file none of whose lines is valid, unless its import
// deletes nothing (see asksWithoutValidLine): keeping such a file would only
// delete what the table held.

#include "core/TabFile.h"
#include "platform/Database.h"
#include "platform/Interaction.h"
#include "reference_import/FieldRules.h"

#include <QString>
#include <QStringList>
#include <variant>

namespace qp::reference_import
{

// How an import ended. A failure is thrown as qp::Error; nothing of the
// import remains then.
enum class ImportResult {
    AllImported,     // every line stored and committed
    PartlyImported,  // lines rejected, the user kept the valid ones
    NothingImported, // empty file, the user declined, or nothing valid
};

struct ImportOutcome {
    ImportResult result = ImportResult::NothingImported;
    // What the import wrote to its log when lines were rejected (else empty).
    QString logText;
    // The box by which the import refused a file that gives no row (empty,
    // or none of its lines valid), without a question; empty otherwise. An
    // import run inside another work (the structure upgrade) tells it again
    // when that work is undone with the box.
    QString refus{};
};

// What the import of one line found: no reason and no failure means the
// line is accepted.
struct LineCheck {
    QStringList reasons;
    // The log puts an empty line between the reasons and the line, except
    // after a duplicate key and the two-line family reason of the events.
    bool emptyLineBeforeRaw = true;
    // What the database refused while the line was stored (a value too long
    // for its field, a key taken twice), as the log writes it, before the
    // reasons. Such a line counts invalid; what of it was stored stays.
    QString failures{};

    bool accepted() const { return reasons.isEmpty() && failures.isEmpty(); }
    static LineCheck ok() { return {}; }
    static LineCheck reject(const QString &reason, bool emptyLineBeforeRaw = true)
    {
        return {QStringList{reason}, emptyLineBeforeRaw};
    }
    // A key that an earlier line of the file already took ("(NoClub)").
    static LineCheck duplicate(const QString &keyName)
    {
        return reject(QStringLiteral("     Doublon dans la clé ") + keyName + QStringLiteral(" !"), false);
    }
};

// A line refused for `texte`, indented as every reason of the log.
inline LineCheck refus(const QString &texte)
{
    return LineCheck::reject(kIndent + texte);
}

// A line's parse: its row, or why it is refused. `store` is run on an
// accepted row and gives the line's outcome (a key taken twice refuses it).
template <typename Row, typename Store> LineCheck accept(std::variant<Row, LineCheck> &&parsed, Store &&store)
{
    if (auto *refused = std::get_if<LineCheck>(&parsed))
        return *refused;
    return store(std::get<Row>(parsed));
}

// The progress of an import after a line: the number of the next line to
// read (`nextLine`, as the file numbers its lines, header included) against
// the `lines` that follow the header, as a whole percentage, halves to even.
int percentRead(qint64 nextLine, qint64 lines);

// "INSERT INTO table (columns) VALUES (?, ...)": the one statement of a
// format's rows.
QString insertSql(const QString &table, const QStringList &columns);

// One reference file format: the checks of its lines and the storing of
// the accepted ones. A pass may run twice (see the file comment): each pass
// starts from `beginPass`, which resets whatever the format remembers.
class ReferenceFormat
{
public:
    virtual ~ReferenceFormat() = default;

    // Lines at the head of the file that are skipped unread.
    virtual int headerLines() const { return 0; }
    // Lines up to this number (the header counted) that stand by their
    // place: read even when blank (TabFileOptions::positionalLines).
    virtual qint64 positionalLines() const { return 0; }
    // The fields of a line (0: any number). A line with more is refused
    // unless those past them are blank: its values would be shifted off
    // their columns, or dropped.
    virtual qsizetype fields() const { return 0; }
    // Whether a file too short to hold its header fails (reading past its
    // end) rather than being an empty file.
    virtual bool missingHeaderFails() const { return false; }
    // Whether a line without TAB is in the hexadecimal line form.
    virtual bool hexadecimalLines() const { return false; }
    // Whether the line, accepted, is a row of what the file replaces: a file
    // none of whose lines is one keeps everything, since the import would
    // delete what it holds and put nothing in its place.
    virtual bool givesRow(const TabLine &line) const
    {
        (void)line;
        return true;
    }
    // Whether a file none of whose lines is valid is asked about as any file
    // with rejected lines ("Voulez-vous continuer ?", "Non" by default). Not
    // where the pass deletes what the file's rows replace: a Yes would keep
    // the deletions alone, the table emptied, so the import ends on a warning
    // with OK alone and changes nothing (that warning is also the licensees'
    // and the clubs' own way).
    virtual bool asksWithoutValidLine() const { return false; }
    // The box of a file that has lines after its header but none that can
    // give a row.
    virtual QString noRowText() const { return QStringLiteral("Fichier d'importation vide !"); }

    // Start of a pass, inside the import's transaction: deletions, prepared
    // statements, the keys that stay in the table.
    virtual void beginPass(Database &db) = 0;
    // Takes note of the key a line names, before its check, whether the
    // line is then taken or refused, by its check or by the reading itself
    // (a byte that does not decode, fields past the format's): a format
    // whose stored rows go by key keeps the row of a refused line.
    virtual void noteLine(const TabLine &line) { (void)line; }
    // Told of a line refused, by its check or by the reading itself, after
    // whatever it stored of it: a format that replaced something by the
    // line's values puts back what the line no longer replaces.
    virtual void lineRefused(const TabLine &line) { (void)line; }
    // Checks one line (its number, text and cells as the one reader gives
    // them) and stores what the format keeps of it. Throws Error for a
    // failure that ends the whole import.
    virtual LineCheck importLine(const TabLine &line) = 0;
    // End of a pass whose rows are about to be committed.
    virtual void endPass(Database &db) { (void)db; }
};

struct ImportOptions {
    QString title{};       // title of the boxes
    QString emptyTitle{};  // title of the empty-file box (the title when empty)
    QString partialText{}; // head of the final question
    QString logPath{};     // the import's log, started afresh
    bool beepWhenEmpty = true;

    // The options of an importer that names its own file and log at the
    // head of its final question.
    static ImportOptions ofFile(const QString &title, const QString &path, const QString &logPath);
};

// Runs one import of `path`. When no line at all is valid the import ends on
// a warning with OK only ("L'importation n'a pas été effectuée !"), unless
// the format asks then (asksWithoutValidLine). Throws Error when the file or
// the log cannot be used, the database is busy past its waiting time, or the
// engine refuses a row; the transaction is then rolled back.
ImportOutcome runImport(Database &db, Interaction &ui, ReferenceFormat &format, const QString &path,
                        const ImportOptions &options);

// The failure to report for `error`: a database that another workstation
// kept busy past the waiting time gets a plain French explanation.
Error withBusyText(const Error &error);

// The failure of a kept partial import whose second run did not count the
// lines the user was shown: nothing is kept.
Error changeDuringImport(const QString &source);

// The partial-import text of a chosen file and its log.
QString partialImportText(const QString &path, const QString &logPath);

// The final question's text: the partial-import text, the counts and its
// last line.
QString finalQuestion(const QString &partialText, qint64 valid, qint64 invalid, const QString &lastLine);

} // namespace qp::reference_import
