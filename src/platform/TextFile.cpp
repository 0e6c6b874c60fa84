#include "platform/TextFile.h"

#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>

namespace qp
{

namespace
{

// Code points of the bytes 0x80 to 0x9F; the others are those of Latin-1.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char toByte(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<char>(u);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u)
            return static_cast<char>(0x80 + i);
    return '?';
}

Error fileError(qint32 number, const QString &path, const QString &reason)
{
    const QString text = number == kFileNotFoundNumber
                             ? QStringLiteral("Fichier introuvable : %1").arg(path)
                             : QStringLiteral("Erreur d'accès au fichier %1 (%2)").arg(path, reason);
    return Error(number, text, QStringLiteral("Quorel Pedral"));
}

constexpr qsizetype kChunk = 256 * 1024;

Error undecodableUtf16(const QString &path, const QString &reason)
{
    return Error(kFileAccessNumber,
                 QStringLiteral("Le fichier %1 ne peut pas être lu : il est écrit en UTF-16 et %2.").arg(path, reason),
                 QStringLiteral("Quorel Pedral"));
}

// Whether every surrogate of `text` is half of a pair: the decoder takes
// them one by one, and half a pair is no character.
bool pairedSurrogates(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return false;
    }
    return true;
}

// The UTF-8 byte-order mark, which a line of a file pasted after another
// may start with.
constexpr QByteArrayView kUtf8Mark("\xEF\xBB\xBF");

// `bytes` decoded into `out`, whose room serves line after line. Answers
// the first byte the code page leaves without a character (which keeps its
// own code point), -1 when there is none.
int decodeInto(QByteArrayView bytes, QString &out)
{
    out.resize(bytes.size());
    char16_t *c = reinterpret_cast<char16_t *>(out.data());
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.data());
    int undefined = -1;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (b[i] - 0x80u < 0x20u) {
            c[i] = kHigh[b[i] - 0x80];
            if (c[i] == b[i] && undefined < 0)
                undefined = b[i];
        } else {
            c[i] = char16_t(b[i]);
        }
    }
    return undefined;
}

// What a line's bytes are as UTF-8.
struct Utf8Scan {
    bool valid = true;  // every byte is part of a UTF-8 character
    bool multi = false; // at least one character of several bytes
    int badByte = -1;   // the first byte that is not, when invalid
};

// The length of the UTF-8 character at `i` (0 when the bytes there are not
// one). Overlong forms, surrogates and code points beyond U+10FFFF are not.
qsizetype utf8CharLength(const unsigned char *b, qsizetype i, qsizetype n)
{
    const unsigned char c = b[i];
    if (c < 0x80)
        return 1;
    qsizetype len = 0;
    char32_t cp = 0;
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + len > n)
        return 0;
    for (qsizetype k = 1; k < len; ++k) {
        if ((b[i + k] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (b[i + k] & 0x3F);
    }
    if ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
        return 0;
    return len;
}

// The whole line is scanned: a byte that is no UTF-8 does not hide the
// UTF-8 characters after it.
Utf8Scan scanUtf8(QByteArrayView bytes)
{
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    Utf8Scan scan;
    for (qsizetype i = 0; i < n;) {
        const qsizetype len = utf8CharLength(b, i, n);
        if (len == 0) {
            if (scan.valid)
                scan.badByte = b[i];
            scan.valid = false;
            ++i;
            continue;
        }
        scan.multi = scan.multi || len > 1;
        i += len;
    }
    return scan;
}

bool hasHighByte(QByteArrayView bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    return false;
}

enum class Utf16 { No, LittleEndian, BigEndian };

// UTF-16 by its byte-order mark (`markSize` 2) or, without one, by NUL bytes
// in one of every two of the first bytes.
Utf16 utf16Of(QByteArrayView head, qsizetype &markSize)
{
    markSize = 0;
    const auto *b = reinterpret_cast<const unsigned char *>(head.data());
    if (head.size() >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
        markSize = 2;
        return Utf16::LittleEndian;
    }
    if (head.size() >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
        markSize = 2;
        return Utf16::BigEndian;
    }
    qsizetype evenNul = 0, oddNul = 0;
    for (qsizetype i = 0; i < head.size(); ++i)
        if (b[i] == 0)
            (i % 2 == 0 ? evenNul : oddNul) += 1;
    // Latin text in UTF-16 has a NUL in every other byte; a stray NUL in a
    // text file does not make it UTF-16.
    if ((evenNul + oddNul) * 4 < head.size() || std::min(evenNul, oddNul) * 10 > evenNul + oddNul)
        return Utf16::No;
    return oddNul > evenNul ? Utf16::LittleEndian : Utf16::BigEndian;
}

constexpr qsizetype kHeadSize = 512;

} // namespace

QString fromWindows1252(QByteArrayView bytes)
{
    QString out = QString::fromLatin1(bytes);
    char16_t *c = reinterpret_cast<char16_t *>(out.data());
    const qsizetype n = out.size();
    for (qsizetype i = 0; i < n; ++i)
        if (c[i] >= 0x80 && c[i] < 0xA0)
            c[i] = kHigh[c[i] - 0x80];
    return out;
}

QByteArray toWindows1252(QStringView text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    char *b = out.data();
    for (qsizetype i = 0; i < text.size(); ++i)
        b[i] = toByte(text[i].unicode());
    return out;
}

QString decodeHexLine(QStringView line)
{
    auto group = [](QStringView g) -> char {
        uint value = 0;
        for (QChar c : g) {
            const char16_t u = c.unicode();
            uint digit = 0;
            if (u >= u'0' && u <= u'9')
                digit = u - u'0';
            else if (u >= u'a' && u <= u'f')
                digit = u - u'a' + 10;
            else if (u >= u'A' && u <= u'F')
                digit = u - u'A' + 10;
            else
                return 0;
            value = value * 16 + digit;
        }
        return static_cast<char>(value);
    };
    QByteArray bytes;
    bytes.reserve(line.size() / 2 + 1);
    for (qsizetype i = 0; i < line.size(); i += 2)
        bytes.append(group(line.mid(i, 2)));
    return fromWindows1252(bytes);
}

QString referenceLine(const QString &line)
{
    return line.contains(QLatin1Char('\t')) ? line : decodeHexLine(line);
}

QList<QStringView> splitFields(QStringView line)
{
    QList<QStringView> fields;
    fields.reserve(line.count(QLatin1Char('\t')) + 1);
    qsizetype start = 0;
    for (;;) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'), start);
        if (tab < 0) {
            if (start < line.size() || fields.isEmpty())
                fields.append(line.mid(start));
            return fields;
        }
        fields.append(line.mid(start, tab - start));
        start = tab + 1;
    }
}

LineReader::LineReader(const QString &path) : m_file(path)
{
    if (!QFileInfo(path).isFile())
        throw fileError(kFileNotFoundNumber, path, {});
    if (!m_file.open(QIODevice::ReadOnly))
        throw fileError(kFileAccessNumber, path, m_file.errorString());
    m_size = m_file.size();

    const QByteArray head = m_file.peek(kHeadSize);
    qsizetype markSize = 0;
    const Utf16 utf16 = utf16Of(head, markSize);
    if (utf16 != Utf16::No) {
        // Read whole and held as UTF-8: the federation's files are small, and
        // the line search then works on bytes as for the other encodings.
        const QByteArray bytes = m_file.readAll();
        if (m_file.error() != QFileDevice::NoError)
            throw fileError(kFileAccessNumber, path, m_file.errorString());
        const QByteArrayView units = QByteArrayView(bytes).sliced(markSize);
        // A character is two bytes: an odd count is a byte lost or added,
        // which shifts every character after it.
        if (units.size() % 2 != 0)
            throw undecodableUtf16(path, QStringLiteral("un octet y manque ou y est de trop"));
        QStringDecoder decoder(utf16 == Utf16::LittleEndian ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                               QStringConverter::Flag::Stateless);
        const QString text = decoder.decode(units);
        if (decoder.hasError() || !pairedSurrogates(text))
            throw undecodableUtf16(path, QStringLiteral("un caractère y est coupé"));
        // Line ends read with their bytes swapped: two bytes lost or added
        // on the way (an even count again) shifted the characters between.
        if (text.contains(QChar(0x0D00)) || text.contains(QChar(0x0A00)))
            throw undecodableUtf16(path, QStringLiteral("des octets y manquent ou y sont de trop"));
        m_buffer = text.toUtf8();
        m_size = m_buffer.size();
        m_eof = true;
        m_encoding = Encoding::Utf8;
        return;
    }
    if (head.startsWith("\xEF\xBB\xBF")) {
        m_file.skip(3);
        m_consumed = 3;
        m_encoding = Encoding::Utf8;
    }
}

void LineReader::decodeLine(QByteArrayView bytes, QString &line)
{
    m_undecoded.reset();
    if (bytes.startsWith(kUtf8Mark))
        bytes = bytes.sliced(kUtf8Mark.size());
    if (m_encoding == Encoding::Utf8) {
        if (hasHighByte(bytes)) {
            if (const Utf8Scan scan = scanUtf8(bytes); !scan.valid)
                m_undecoded = UndecodedByte{static_cast<unsigned char>(scan.badByte), true};
        }
        line = QString::fromUtf8(bytes);
        return;
    }
    if (hasHighByte(bytes)) {
        const Utf8Scan scan = scanUtf8(bytes);
        if (scan.valid) {
            m_utf8Lines = true;
            line = QString::fromUtf8(bytes);
            return;
        }
        if (!scan.multi) {
            m_windows1252Lines = true;
        } else if (m_utf8Lines || !m_windows1252Lines) {
            // UTF-8 characters beside a byte that is none (a spreadsheet's
            // UTF-8 file with one stray Windows-1252 byte pasted in): read
            // either way, part of the line would be letters nobody wrote
            // ("Hélène" stored "HÃ©lÃ¨ne"). Only where the file has read as
            // Windows-1252 alone so far are they two characters of its own.
            m_undecoded = UndecodedByte{static_cast<unsigned char>(scan.badByte), true};
            line = QString::fromUtf8(bytes);
            return;
        }
    }
    if (const int undefined = decodeInto(bytes, line); undefined >= 0)
        m_undecoded = UndecodedByte{static_cast<unsigned char>(undefined), false};
}

bool LineReader::fill()
{
    if (m_eof)
        return false;
    m_buffer.remove(0, m_pos);
    m_pos = 0;
    const qsizetype before = m_buffer.size();
    m_buffer.resize(before + kChunk);
    const qint64 n = m_file.read(m_buffer.data() + before, kChunk);
    if (n < 0) {
        m_buffer.resize(before);
        throw fileError(kFileAccessNumber, m_file.fileName(), m_file.errorString());
    }
    m_buffer.resize(before + n);
    if (n == 0)
        m_eof = true;
    return n > 0;
}

bool LineReader::atEnd()
{
    while (m_pos >= m_buffer.size())
        if (!fill())
            return true;
    return false;
}

bool LineReader::readLine(QString &line)
{
    if (atEnd())
        return false;
    for (;;) {
        const char *data = m_buffer.constData();
        const qsizetype size = m_buffer.size();
        const char *start = data + m_pos;
        const char *end = data + size;
        const char *lf = static_cast<const char *>(std::memchr(start, '\n', end - start));
        const char *cr = static_cast<const char *>(std::memchr(start, '\r', (lf ? lf : end) - start));
        const char *stop = cr ? cr : lf;
        if (stop) {
            qsizetype next = stop - data + 1;
            // A CR at the end of the buffer may be the first half of CR LF.
            if (cr && next == size && !m_eof) {
                fill();
                continue;
            }
            if (cr && next < m_buffer.size() && m_buffer.at(next) == '\n')
                ++next;
            data = m_buffer.constData();
            decodeLine(QByteArrayView(data + m_pos, stop - start), line);
            m_consumed += next - m_pos;
            m_pos = next;
            ++m_lineNumber;
            return true;
        }
        if (!fill()) {
            // The last line has no end.
            decodeLine(QByteArrayView(m_buffer.constData() + m_pos, m_buffer.size() - m_pos), line);
            m_consumed += m_buffer.size() - m_pos;
            m_pos = m_buffer.size();
            ++m_lineNumber;
            return true;
        }
    }
}

int LineReader::percentRead() const
{
    if (m_size <= 0)
        return 100;
    return static_cast<int>(std::min<qint64>(100, m_consumed * 100 / m_size));
}

qint64 countLines(const QString &path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile())
        throw fileError(kFileNotFoundNumber, path, {});
    if (!file.open(QIODevice::ReadOnly))
        throw fileError(kFileAccessNumber, path, file.errorString());
    qsizetype markSize = 0;
    const QByteArray head = file.peek(kHeadSize);
    if (utf16Of(head, markSize) != Utf16::No) {
        // Line ends are not single bytes in UTF-16: counted as the reader reads.
        file.close();
        LineReader reader(path);
        QString line;
        while (reader.readLine(line)) {
        }
        return reader.lineNumber();
    }
    if (head.startsWith("\xEF\xBB\xBF"))
        file.skip(3);
    QByteArray buffer(kChunk, Qt::Uninitialized);
    qint64 lines = 0;
    char last = '\n';
    bool pendingCr = false;
    for (;;) {
        const qint64 n = file.read(buffer.data(), kChunk);
        if (n < 0)
            throw fileError(kFileAccessNumber, path, file.errorString());
        if (n == 0)
            break;
        for (qint64 i = 0; i < n; ++i) {
            const char c = buffer[i];
            if (c == '\n') {
                if (!pendingCr)
                    ++lines;
                pendingCr = false;
            } else if (c == '\r') {
                ++lines;
                pendingCr = true;
            } else {
                pendingCr = false;
            }
            last = c;
        }
    }
    if (last != '\n' && last != '\r')
        ++lines;
    return lines;
}

TextWriter::TextWriter(const QString &path, Mode mode) : m_file(path)
{
    const QIODevice::OpenMode how =
        QIODevice::WriteOnly | (mode == Mode::Append ? QIODevice::Append : QIODevice::Truncate);
    if (!m_file.open(how))
        throw fileError(kFileAccessNumber, path, m_file.errorString());
}

void TextWriter::write(QStringView text)
{
    const QByteArray bytes = toWindows1252(text);
    if (m_file.write(bytes) != bytes.size())
        throw fileError(kFileAccessNumber, m_file.fileName(), m_file.errorString());
}

void TextWriter::writeLine(QStringView text)
{
    write(text);
    write(u"\r\n");
}

void TextWriter::writeFields(const QStringList &values)
{
    QString record;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            record += QLatin1Char('\t');
        QString v = values[i];
        for (QChar &c : v)
            if (c == u'\t' || c == u'\r' || c == u'\n')
                c = u' ';
        record += v;
    }
    writeLine(record);
}

void TextWriter::close()
{
    if (!m_file.isOpen())
        return;
    if (!m_file.flush()) {
        const QString reason = m_file.errorString();
        m_file.close();
        throw fileError(kFileAccessNumber, m_file.fileName(), reason);
    }
    m_file.close();
}

} // namespace qp
