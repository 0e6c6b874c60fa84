#pragma once

// The import table: a file of the exchange text read whole into a temporary
// SQLite file and checked before anything stored changes. Line 1 (labels) is
// skipped, line 2 names the columns, every further line is a row. A header
// that cannot be read refuses the file; a line that cannot be read is
// rejected with its number and reasons, and the other lines stay.

#include "core/Runtime.h"
#include "core/TabFile.h"
#include "platform/Database.h"
#include "platform/PrivateFolder.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace qp
{
class Interaction;
} // namespace qp

namespace qp::exchange
{

// Error numbers of a header that refuses the file, as the old engine
// numbered the faults of a table definition.
inline constexpr qint32 kColonneEnDouble = 3191; // a field defined twice
inline constexpr qint32 kColonneAbsente = 3265;  // a field not found
inline constexpr qint32 kChampTropPetit = 3163;  // a value longer than its field

// The size of a text of the import table.
inline constexpr int kTailleChampImport = 255;

// One data line of the file: its number in the file (counting the header
// lines) and its values by lower-case column name. A column the line holds
// no field for has no value (invalid QVariant), an empty field the empty text.
struct ImportRow {
    qint64 ligne = 0;
    QString texte{}; // the line as read, for the log
    OrderedDict valeurs{KeyMode::LowerCase};

    QVariant value(const QString &column) const { return valeurs.value(column); }
    // The value as text, "" for none.
    QString text(const QString &column) const
    {
        const QVariant *v = valeurs.find(column);
        return v ? v->toString() : QString();
    }
    bool has(const QString &column) const { return valeurs.contains(column); }
};

// A cell that reads as a number, spaces around it aside.
bool estNombre(const QString &text);

// The reason (indented for the log) a row is refused for the first of
// `colonnes` it holds that is no whole number (digits alone): nothing when
// each is digits or empty. Every such cell is read by the one cell reader.
std::optional<QString> nombreRefuse(const ImportRow &row, const QStringList &colonnes);
// The same for time cells (hhmmss, minutes and seconds below 60, zero
// refused), read by the one time reader.
std::optional<QString> tempsRefuse(const ImportRow &row, const QStringList &colonnes);

// A line refused while reading: its number, the reasons (each already
// indented for the log) and the line as read.
struct RejectedLine {
    qint64 ligne = 0;
    QStringList raisons;
    QString texte;
};

// A column whose value one line of the file alone may give (a bib): a
// second line giving it is refused and told, where it made two finishes of
// one runner or entered a runner without the bib the file gave.
struct CleUnique {
    QString colonne;
    // Compared as a whole number ("05" is bib 5), else as a text, letter
    // case aside.
    bool nombre = true;
    // Columns whose values keep keys apart (the event of an entries file of
    // several events: a bib is one runner's in each event).
    QStringList portee{};
    // Columns naming who owns the key: lines that give the same values
    // there, the first of them not empty, give it again freely (the legs of
    // one Ekiden team may wear one bib); another line's repeat is refused.
    QStringList proprietaire{};
};

// The keys the lines of a file give. A line is checked when its turn comes
// and takes its keys only once it is kept: a line refused afterwards (a cell
// its entry or its runner cannot take) takes nothing from the lines after
// it, whose same bib is then theirs.
class ClesLignes
{
public:
    explicit ClesLignes(QList<CleUnique> cles = {});
    // The reasons (indented for the log) the row is refused for a key a kept
    // line took before it; none when it gives no such key.
    QStringList refus(const ImportRow &row);
    // The row keeps its keys (checked first by `refus`).
    void prendre(const ImportRow &row);
    // Whether `refus` refused the line of this number.
    bool refusee(qint64 ligne) const { return m_refusees.contains(ligne); }

private:
    QStringList clesDe(const ImportRow &row);

    QList<CleUnique> m_cles;
    FileKeys m_lignes;
    // The owner of each key taken, for the keys that name one.
    QHash<QString, QString> m_proprietaires;
    // The keys of the last row checked, made once for both steps.
    qint64 m_ligneVue = -1;
    QStringList m_clesVues;
    QSet<qint64> m_refusees;
};

struct ImportTableOptions {
    // Empty columns that the importer fills with the keys it finds.
    QStringList keyColumns{};
    // Whether name columns are cleaned and "0" read empty (the loader's
    // rules); the line-by-line readers keep the values as the cells read.
    // Values are trimmed either way.
    bool reglesChargement = true;
    // Columns where "0" is a value, read as any other. A bib 0 is a
    // runner's bib, which finds him whatever it is: read as empty, a results
    // file made him a second entry, placed, his own left without result, and
    // the program's own files of entries and relay legs read back lost it.
    // A "0" in any other column is read empty.
    QStringList zeroLu{QStringLiteral("dossard")};
    // A file without names (the outside timing program's results): line 1 is
    // skipped, the data start at line 2, and the field at position i is the
    // column `colonnesFixes[i]` (an empty name is not read).
    QStringList colonnesFixes{};
    // Each row as read, before it is kept: may change its values, or refuse
    // it with its reason (indented for the log), or drop it unsaved
    // (`garder` false: neither kept nor counted).
    std::function<std::optional<QString>(ImportRow &row, bool &garder)> apresLecture{};
    // The fields read on each line, from the first (0: every field).
    int maxChamps = 0;
    // As the criteria files are read: a file of its labels line alone names
    // no column and holds no record (else it is an empty import file).
    bool lignesCommeLues = false;
};

// The data lines of an exchange text file read one at a time, with the
// import table's rules (its header read and checked first): an import that
// takes each line as it comes holds one line at a time, not the file. The
// lines are those of the one reader (core/TabFile): blank lines are none,
// a line with more fields than line 2 names, or a byte that does not
// decode, is refused.
class LecteurImport
{
public:
    // Opens the file and reads its header. Throws Error as ImportTable::load.
    LecteurImport(const QString &path, const ImportTableOptions &options);
    ~LecteurImport();
    LecteurImport(const LecteurImport &) = delete;
    LecteurImport &operator=(const LecteurImport &) = delete;

    // The columns of line 2 in file order, then the key columns.
    const QStringList &columns() const { return m_columns; }

    // The next record of the file (false at the end), its number (counting
    // the header lines) in lineNumber().
    bool ligneSuivante();
    qint64 lineNumber() const;
    int percentRead() const;
    // The record as a row: true with `row` filled, false with the reasons it
    // is refused in `rejet` (none: the row is dropped unsaved).
    bool lire(ImportRow &row, RejectedLine &rejet);

private:
    std::unique_ptr<TabFileReader> m_reader;
    ImportTableOptions m_options;
    QStringList m_columns;
    QList<QString> m_parPosition;   // position in the line -> column name (empty: not read)
    QList<bool> m_nomParPosition;   // position in the line -> a name column (cleaned)
    QList<bool> m_tempsParPosition; // position in the line -> a time column (a zero is none)
    QList<bool> m_zeroParPosition;  // position in the line -> a column where "0" is read as it stands
};

class ImportTable
{
public:
    // Reads the whole file. Throws Error when the file cannot be read, is
    // empty ("Fichier d'importation vide !", 863) or its line 2 cannot name
    // the columns.
    static std::unique_ptr<ImportTable> load(const QString &path, const ImportTableOptions &options,
                                             Interaction *progress = nullptr);
    // A table of rows read from another layout (the performance file): its
    // columns in order, its rows and the rows refused while reading.
    static std::unique_ptr<ImportTable> fromRows(QStringList columns, QList<ImportRow> rows,
                                                 QList<RejectedLine> rejected);
    ~ImportTable();

    // The columns of line 2 in file order, then the key columns.
    const QStringList &columns() const { return m_columns; }
    bool hasColumn(const QString &column) const { return m_columns.contains(column.toLower()); }
    QList<ImportRow> &rows() { return m_rows; }
    const QList<ImportRow> &rows() const { return m_rows; }
    const QList<RejectedLine> &rejected() const { return m_rejected; }
    // Lines of the file, header lines included.
    qint64 lineCount() const { return m_lineCount; }
    // Rows stored in the temporary table (checks the staging).
    qint64 storedRows();

private:
    ImportTable();
    void openDatabase();
    void createTable();
    void store(const ImportRow &row);

    // The staging base's folder, in the system's temporary folder: one a
    // killed program left goes at the next start (exchange/Leftovers.h).
    PrivateFolder m_dir;
    Database m_db;
    std::unique_ptr<Statement> m_insert;
    QStringList m_columns;
    QList<ImportRow> m_rows;
    QList<RejectedLine> m_rejected;
    qint64 m_lineCount = 0;
};

} // namespace qp::exchange
