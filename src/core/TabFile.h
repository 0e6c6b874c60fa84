#pragma once

// The one reader of the tab-separated files the program imports, race-day
// files and the federation's reference files alike. What a file is made of
// is settled here once, so that every import reads a sound file whole and
// refuses the same faults the same way; each import then says only what its
// own columns mean.
//
// - Encodings and line ends: those of LineReader (Windows-1252, UTF-8 with
//   or without its mark, UTF-16 with its mark or found by its NUL bytes; CR
//   LF, LF, a lone CR; a mark at the start of a line further on dropped). A
//   UTF-16 file that does not decode whole is refused at its opening.
// - Header lines: the first lines of the file, as they stand (blank or not:
//   a header skipped unread must not take the first record's place).
// - Blank lines (nothing but spaces and TABs) are no lines, wherever they
//   stand after the header: a spreadsheet's file often ends with one, and
//   read as a record it was refused, or stopped the import. A line that
//   stands by its place in the file (positionalLines) is read all the same.
// - A line with a byte its encoding does not read is refused, told with its
//   number: its text would be stored with a character nobody wrote.
// - Fields: cut at each TAB. A line with fewer fields than the format is
//   taken, the missing ones empty. A line with more is refused, unless every
//   field past the format's is blank (a TAB at the end of a line, an empty
//   last column): its values would be shifted off their columns or dropped.
// - Cells: spaces around a value are no part of it (" 075010 " is the club
//   075010); numbers are read by the one cell reader (core/CelluleFichier).
// - Keys: a key given by two lines of one file is told on the second, which
//   is refused (FileKeys).
// - Counts: each line the reader hands out is one record, which its import
//   counts valid or refused, never neither.

#include "core/CelluleFichier.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <optional>

namespace qp
{

class LineReader;

struct TabFileOptions {
    // Lines at the head of the file read as they stand (labels, names).
    int headerLines = 0;
    // The fields a data line may hold (0: any number). Set it later from a
    // names line with TabFileReader::setFieldCount.
    qsizetype fields = 0;
    // A line without TAB is in the program's hexadecimal line form (the
    // federation's licensee and club files).
    bool hexadecimalLines = false;
    // Whether a TAB at the very end of a line opens one more, empty, field
    // (the exchange text's rule) or none (the federation's files, whose
    // importers leave the columns past the line's end unexamined).
    bool trailingTabField = false;
    // Lines up to this number (the header counted) stand by their place in
    // the file (a levels file's points line): handed out even when blank,
    // so that such a line is read for what it holds, never passed over.
    qint64 positionalLines = 0;
};

// A line that holds nothing: spaces, TABs and other blanks alone.
bool isBlankLine(QStringView line);

// One record of a file as the reader hands it out.
struct TabLine {
    qint64 number = 0; // its number in the file, counting from 1, headers included
    QString text;      // as decoded (for the log)
    // Its cells, spaces around them aside; blank fields past the format's
    // count are not among them. Views into `text`, valid until the next line.
    QList<QStringView> cells;
    // The same fields as they stand, spaces included (the exchange text's
    // rule that a field of exactly "0" is empty looks at them).
    QList<QStringView> fields;
    // Why the reading itself refuses the line (indented for the log), or
    // empty when it reads.
    QString refusal;

    bool readable() const { return refusal.isEmpty(); }
    // The cell at `i`, empty past the line's end.
    QStringView cell(qsizetype i) const { return i < cells.size() ? cells.at(i) : QStringView(); }
    // A whole-number or decimal cell through the one cell reader.
    NombreCellule whole(qsizetype i, qint64 maximum = kMaxEntierCellule) const
    {
        return lireEntierCellule(cell(i), maximum);
    }
    NombreCellule decimal(qsizetype i, double maximum = kMaxEntierCellule) const
    {
        return lireDecimalCellule(cell(i), maximum);
    }
};

// A line of text as the reader cuts it (a line of a file the reader did not
// read: a test's, a names line).
TabLine tabLine(const QString &text, const TabFileOptions &options = {});

class TabFileReader
{
public:
    // Opens the file and reads its header lines. Throws Error when the file
    // is missing, cannot be read or does not decode (a UTF-16 file).
    explicit TabFileReader(const QString &path, const TabFileOptions &options = {});
    ~TabFileReader();
    TabFileReader(const TabFileReader &) = delete;
    TabFileReader &operator=(const TabFileReader &) = delete;

    // The header lines as read: fewer than asked when the file ends first.
    const QStringList &headers() const { return m_headers; }
    // The fields a data line may hold, from now on (0: any number).
    void setFieldCount(qsizetype fields) { m_options.fields = fields; }

    // The next line that holds something; false at the end of the file.
    // Throws Error when the file cannot be read any further.
    bool next();
    const TabLine &line() const { return m_line; }
    // The number of the last line read (a blank one included).
    qint64 lineNumber() const;
    // Lines handed out by next() so far.
    qint64 linesRead() const { return m_linesRead; }
    // Share of the file read so far, 0 to 100.
    int percentRead() const;

private:
    std::unique_ptr<LineReader> m_reader;
    TabFileOptions m_options;
    QStringList m_headers;
    QString m_raw;
    TabLine m_line;
    qint64 m_linesRead = 0;
};

// The reason of a line whose fields past the format's `fields` are not all
// blank, for a line of `found` fields.
QString tooManyFieldsReason(qsizetype found, qsizetype fields);

// The keys the lines of one file gave, each taken by the first line that
// gives it (a key of a refused line is not taken).
class FileKeys
{
public:
    // Nothing when `key` is new, which line `line` then takes; else the line
    // that gave it first. An empty key is no key.
    std::optional<qint64> take(const QString &key, qint64 line);
    // The line that gave `key`, without taking it.
    std::optional<qint64> find(const QString &key) const;
    void clear() { m_lines.clear(); }

private:
    QHash<QString, qint64> m_lines;
};

// How a key of a file compares: a number by its value ("05" is 5), a text
// by its letters, letter case aside (as the database compares keys). Empty
// when the cell gives no key.
QString numberKey(QStringView cell);
QString textKey(QStringView cell);

// Why a line is refused for a key an earlier line gave, indented for the
// log: "     Doublon dans la clé (dossard) : « 5 » est déjà donné ligne 3 !"
QString keyTwiceReason(const QString &keyName, QStringView value, qint64 firstLine);

} // namespace qp
