/*
 * Reads a tab-separated text file line by line and cuts each line into fields and trimmed cells. A
 * line that cannot be used is still returned, with its refusal set, so a caller looks at the
 * refusal before using the cells. The key functions turn a cell into a comparable text, which
 * FileKeys maps to the first line that gave it; keyTwiceReason words the refusal of a repeat.
 */
#include "core/TabFile.h"

#include "platform/TextFile.h"

#include <limits>

namespace qp
{

namespace
{

// A value shown in a reason: a cell of a million characters is not copied whole.
constexpr qsizetype kTabValueShown = 40;

QString undecodedReason(const UndecodedByte &b)
{
    // Upper-casing also turns the prefix into "0X", hence the replacement: byte 233 goes from
    // "0xe9" through "0XE9" to "0xE9".
    const QString octet = QStringLiteral("0x%1").arg(b.byte, 2, 16, QLatin1Char('0')).toUpper().replace(u'X', u'x');
    if (b.utf8)
        return QStringLiteral("     L'octet %1 ne se lit pas en UTF-8, l'encodage du fichier : la ligne n'est pas lue!")
            .arg(octet);
    return QStringLiteral("     L'octet %1 ne correspond à aucun caractère : la ligne n'est pas lue!").arg(octet);
}

// Cuts `line.text` into its fields and cells; a refusal for fields past
// the format's that are not blank, unless the line is refused already.
void cutTabLine(TabLine &line, const TabFileOptions &options)
{
    const qsizetype limit = options.fields;
    line.cells.clear();
    line.fields.clear();
    const QStringView text(line.text);
    qsizetype count = 0;
    bool beyond = false;
    qsizetype start = 0;
    for (;;) {
        const qsizetype tab = text.indexOf(u'\t', start);
        // Without `trailingTabField` a final tab closes the last field instead of opening an empty
        // one: "a\tb\t" gives two fields, not three. The test on `count` still lets an empty line
        // give one empty field.
        if (tab < 0 && start == text.size() && count > 0 && !options.trailingTabField)
            break;
        const QStringView field = tab < 0 ? text.sliced(start) : text.sliced(start, tab - start);
        // A limit of 0 keeps every field; otherwise blank extras are dropped silently and only a
        // non-blank one sets `beyond`.
        if (limit == 0 || count < limit) {
            line.fields.append(field);
            line.cells.append(field.trimmed());
        } else if (!beyond && !isBlankLine(field)) {
            beyond = true;
        }
        // Counting goes on past the limit, since the refusal quotes the line's full number of
        // fields.
        ++count;
        if (tab < 0)
            break;
        start = tab + 1;
    }
    // An undecodable byte, noted by next() before the cut, keeps precedence as the reason.
    if (beyond && line.refusal.isEmpty())
        line.refusal = tooManyFieldsReason(count, limit);
}

} // namespace

TabLine tabLine(const QString &text, const TabFileOptions &options)
{
    TabLine line;
    line.text = text;
    cutTabLine(line, options);
    return line;
}

bool isBlankLine(QStringView line)
{
    for (const QChar c : line)
        if (c != u' ' && c != u'\t' && !c.isSpace())
            return false;
    return true;
}

TabFileReader::TabFileReader(const QString &path, const TabFileOptions &options)
    : m_reader(std::make_unique<LineReader>(path)), m_options(options)
{
    QString header;
    for (int i = 0; i < options.headerLines && m_reader->readLine(header); ++i)
        m_headers << header;
}

TabFileReader::~TabFileReader() = default;

qint64 TabFileReader::lineNumber() const
{
    return m_reader->lineNumber();
}

int TabFileReader::percentRead() const
{
    return m_reader->percentRead();
}

bool TabFileReader::next()
{
    while (m_reader->readLine(m_raw)) {
        // Blank lines up to `positionalLines` are returned, not skipped; later ones are passed
        // over and not counted in `m_linesRead`.
        if (isBlankLine(m_raw) && m_reader->lineNumber() > m_options.positionalLines)
            continue;
        m_line.number = m_reader->lineNumber();
        m_line.refusal.clear();
        // A tab shows that the line is plain text, even in a file with hexadecimal lines.
        if (m_options.hexadecimalLines && !m_raw.contains(u'\t'))
            m_line.text = decodeHexLine(m_raw);
        else
            m_line.text.swap(m_raw);
        if (const std::optional<UndecodedByte> &b = m_reader->undecoded())
            m_line.refusal = undecodedReason(*b);
        cutTabLine(m_line, m_options);
        ++m_linesRead;
        return true;
    }
    return false;
}

QString tooManyFieldsReason(qsizetype found, qsizetype fields)
{
    return QStringLiteral("     La ligne compte %1 champs alors que le fichier en a %2 : ses valeurs seraient "
                          "décalées, elle n'est pas lue!")
        .arg(found)
        .arg(fields);
}

// Gives nothing for a new key, which it records, or the line that first took it; a repeat leaves
// that first line in place. Empty keys are never recorded, so they never count as duplicates.
std::optional<qint64> FileKeys::take(const QString &key, qint64 line)
{
    if (key.isEmpty())
        return std::nullopt;
    const auto it = m_lines.constFind(key);
    if (it != m_lines.cend())
        return *it;
    m_lines.insert(key, line);
    return std::nullopt;
}

std::optional<qint64> FileKeys::find(const QString &key) const
{
    const auto it = m_lines.constFind(key);
    if (key.isEmpty() || it == m_lines.cend())
        return std::nullopt;
    return *it;
}

// Keys by the integer read, not by its spelling in the cell.
QString numberKey(QStringView cell)
{
    const NombreCellule n = lireEntierCellule(cell, std::numeric_limits<qint64>::max());
    // A cell that is no number keys by its text: it is refused anyway.
    return n.lue() ? QString::number(n.entier) : textKey(cell);
}

QString textKey(QStringView cell)
{
    QString key = cell.trimmed().toString();
    // Folds ASCII letters only: "É" stays as it is, while "A" (65) becomes "a" (97).
    for (QChar &c : key)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return key;
}

QString keyTwiceReason(const QString &keyName, QStringView value, qint64 firstLine)
{
    const QStringView v = value.trimmed();
    // A value of 40 characters is shown whole; one of 41 is cut to 40 and an ellipsis.
    const QString shown =
        v.size() <= kTabValueShown ? v.toString() : v.left(kTabValueShown).toString() + QStringLiteral("…");
    return QStringLiteral("     Doublon dans la clé (%1) : « %2 » est déjà donné ligne %3 !")
        .arg(keyName, shown)
        .arg(firstLine);
}

} // namespace qp
