/*
 * Converts typed or stored text and variants to numbers, dates and times, and formats some of them
 * back to text. The readers signal failure through their return value: an empty optional, an
 * invalid QDate or QTime, or 0 from val. Only the strict conversions throw: CLng and CInt pass
 * through numberOf, which reads texts with toNumber, then through toLong or toInt16, which round
 * half to even and check the range, and a failure at any stage goes to rt::raise. Nothing here
 * changes shared state: the static table and patterns are constant once built, and the date
 * readers are handed today's date by their caller.
 */
#include "core/Runtime.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace qp
{

namespace rt
{

QString standardDescription(qint32 number)
{
    // Built once, on the first call, then only read.
    static const QHash<qint32, QString> texts = {
        {3, QStringLiteral("Return sans GoSub")},
        {5, QStringLiteral("Argument ou appel de procédure incorrect")},
        {6, QStringLiteral("Dépassement de capacité")},
        {7, QStringLiteral("Mémoire insuffisante")},
        {9, QStringLiteral("L'indice n'appartient pas à la sélection")},
        {10, QStringLiteral("Ce tableau est fixe ou temporairement verrouillé")},
        {11, QStringLiteral("Division par zéro")},
        {13, QStringLiteral("Incompatibilité de type")},
        {14, QStringLiteral("Espace de chaîne insuffisant")},
        {51, QStringLiteral("Erreur interne")},
        {52, QStringLiteral("Nom ou numéro de fichier incorrect")},
        {53, QStringLiteral("Fichier introuvable")},
        {54, QStringLiteral("Mode d'accès au fichier incorrect")},
        {55, QStringLiteral("Fichier déjà ouvert")},
        {57, QStringLiteral("Erreur d'entrée/sortie de périphérique")},
        {58, QStringLiteral("Fichier déjà existant")},
        {61, QStringLiteral("Disque plein")},
        {62, QStringLiteral("L'entrée dépasse la fin de fichier")},
        {68, QStringLiteral("Périphérique non disponible")},
        {70, QStringLiteral("Permission refusée")},
        {71, QStringLiteral("Disque non prêt")},
        {75, QStringLiteral("Erreur d'accès au chemin/fichier")},
        {76, QStringLiteral("Chemin d'accès introuvable")},
        {91, QStringLiteral("Variable objet ou variable de bloc With non définie")},
        {94, QStringLiteral("Utilisation incorrecte de Null")},
    };
    return texts.value(number, QStringLiteral("Erreur définie par l'application ou par l'objet"));
}

Error error(qint32 number, const QString &source)
{
    return Error(number, standardDescription(number), source);
}

// Throws the Error by value with the default source, so callers such as numberOf can treat the
// code after it as unreachable.
void raise(qint32 number)
{
    throw error(number);
}

} // namespace rt

// ---------------------------------------------------------------------------

namespace
{
// Narrower than the blank test in toNumber, which also takes form feed and vertical tab.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}
} // namespace

double val(const QString &text)
{
    // A whole number (bibs, licences): read here, exact below 2^53; a
    // decimal part, an exponent or more digits take the general reading.
    {
        qsizetype i = 0;
        const qsizetype n = text.size();
        const QChar *c = text.constData();
        const auto sauterBlancs = [&] {
            while (i < n && isBlank(c[i]))
                ++i;
        };
        sauterBlancs();
        bool negatif = false;
        if (i < n && (c[i] == u'+' || c[i] == u'-'))
            negatif = c[i++] == u'-';
        quint64 entier = 0;
        int chiffres = 0;
        // Blanks are skipped after each digit, so "1 2" gives 12. The limit of 15 digits keeps the
        // total at or below 999999999999999, which a double holds exactly; a sixteenth digit is
        // left unread and sends the text to the general reading.
        for (sauterBlancs(); i < n && c[i] >= u'0' && c[i] <= u'9' && chiffres < 15; sauterBlancs()) {
            entier = entier * 10 + (c[i++].unicode() - u'0');
            ++chiffres;
        }
        // True when the character that stopped the loop could still belong to the number. "12abc"
        // ends here with 12, while "12.5", ".5" and "12e3" start again below from the beginning of
        // the text.
        const bool suite = i < n && ((c[i] >= u'0' && c[i] <= u'9') || c[i] == u'.' || c[i] == u'e' || c[i] == u'E' ||
                                     c[i] == u'd' || c[i] == u'D');
        if (!suite) {
            if (chiffres == 0)
                return 0.0;
            const double v = static_cast<double>(entier);
            return negatif ? -v : v;
        }
    }
    // Blanks are removed first, so the scan below needs no skipping and "1 .5" reads as 1.5.
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (!isBlank(c))
            s.append(c);

    qsizetype i = 0;
    QString num;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        num.append(s[i++]);
    bool digits = false;
    // isDigit also accepts the decimal digits of other scripts; the test below 128 keeps the scan
    // to 0-9.
    while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) {
        num.append(s[i++]);
        digits = true;
    }
    if (i < s.size() && s[i] == u'.') {
        num.append(s[i++]);
        while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) {
            num.append(s[i++]);
            digits = true;
        }
    }
    // A sign or a point without a digit is no number: "-" and "." give 0.
    if (!digits)
        return 0.0;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E' || s[i] == u'd' || s[i] == u'D')) {
        // The exponent is read ahead into its own text and joined only if it has a digit, so
        // "12e+" still gives 12.
        qsizetype j = i + 1;
        QString exp = QStringLiteral("e");
        if (j < s.size() && (s[j] == u'+' || s[j] == u'-'))
            exp.append(s[j++]);
        bool expDigits = false;
        while (j < s.size() && s[j].isDigit() && s[j].unicode() < 128) {
            exp.append(s[j++]);
            expDigits = true;
        }
        if (expDigits)
            num.append(exp);
    }
    bool ok = false;
    const double v = num.toDouble(&ok);
    return ok ? v : 0.0;
}

std::optional<double> toNumber(const QString &text)
{
    // Hand-written scan (called for every typed or formatted performance):
    // blanks, sign, blanks, digits [sep digits] [e sign digits], blanks.
    const qsizetype n = text.size();
    const QChar *c = text.constData();
    auto isAsciiDigit = [](QChar ch) { return ch >= u'0' && ch <= u'9'; };
    auto isSpace = [](QChar ch) {
        return ch == u' ' || ch == u'\t' || ch == u'\n' || ch == u'\r' || ch == u'\f' || ch == u'\v';
    };
    qsizetype i = 0;
    while (i < n && isSpace(c[i]))
        ++i;
    QByteArray canonical;
    canonical.reserve(n + 2);
    // The sign goes straight into the canonical text and the blanks after it are dropped, so "- 5"
    // is converted as "-5".
    if (i < n && (c[i] == u'+' || c[i] == u'-'))
        canonical.append(char(c[i++].unicode()));
    while (i < n && isSpace(c[i]))
        ++i;
    // Set by digits on either side of the separator: ",5" reads as 0.5, but "," alone is refused.
    bool digits = false;
    while (i < n && isAsciiDigit(c[i])) {
        canonical.append(char(c[i++].unicode()));
        digits = true;
    }
    if (i < n && (c[i] == u'.' || c[i] == u',')) {
        ++i;
        canonical.append('.');
        while (i < n && isAsciiDigit(c[i])) {
            canonical.append(char(c[i++].unicode()));
            digits = true;
        }
    }
    if (!digits)
        return std::nullopt;
    if (i < n && (c[i] == u'e' || c[i] == u'E')) {
        qsizetype j = i + 1;
        QByteArray exp("e");
        if (j < n && (c[j] == u'+' || c[j] == u'-'))
            exp.append(char(c[j++].unicode()));
        bool expDigits = false;
        while (j < n && isAsciiDigit(c[j])) {
            exp.append(char(c[j++].unicode()));
            expDigits = true;
        }
        // Stricter than val: an exponent without digits refuses the whole text, so "12e" is not a
        // number here.
        if (!expDigits)
            return std::nullopt;
        canonical.append(exp);
        i = j;
    }
    while (i < n && isSpace(c[i]))
        ++i;
    // Anything left over refuses the text. "12abc" and "1 2" give nothing here, where val gives 12
    // for both.
    if (i != n)
        return std::nullopt;
    bool ok = false;
    const double v = canonical.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

bool isNumeric(const QString &text)
{
    return toNumber(text).has_value();
}

bool isNumeric(const QVariant &value)
{
    if (value.isNull())
        return false;
    // Booleans count as numbers, in line with numberOf, which converts them. Dates and other types
    // fall to the default and are not numeric.
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return isNumeric(value.toString());
    default:
        return false;
    }
}

double roundHalfEven(double value)
{
    // NaN and infinities come back unchanged, so a caller that casts the result must test for them
    // itself, as toLong and toInt16 do.
    if (!std::isfinite(value))
        return value;
    const double floor = std::floor(value);
    const double diff = value - floor;
    if (diff < 0.5)
        return floor;
    if (diff > 0.5)
        return floor + 1.0;
    // An exact half goes to the even side: 2.5 has floor 2 and gives 2, 3.5 has floor 3 and gives
    // 4. For -2.5 the floor is -3 and fmod returns -1, which is why the test compares with 0 and
    // not with 1; the result is -2.
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

QString localDecimal(double value, int decimals)
{
    // The application's locale is the system's: the program never sets
    // another (tests do, to stand for a workstation of another language).
    QLocale poste;
    poste.setNumberOptions(QLocale::OmitGroupSeparator);
    if (decimals >= 0)
        return poste.toString(value, 'f', decimals);
    // Whole numbers are written without decimals or exponent. The bound keeps the cast within 64
    // bits, and infinities fail it; from 1e15 on, the 'g' format below takes over.
    if (value == std::floor(value) && std::abs(value) < 1e15)
        return QString::number(static_cast<qlonglong>(value));
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 is written as 0.3 with the locale's
    // separator.
    return poste.toString(value, 'g', 15);
}

double roundHalfEven(double value, int decimals)
{
    // Zero or negative places mean a whole number; a negative count does not round to tens or
    // hundreds.
    if (decimals <= 0 || !std::isfinite(value))
        return roundHalfEven(value);
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    // A decimal half (0.25 at one place, 372.35 ...) rarely is exact in binary:
    // treat a value within a few ulps of a half as that half.
    const double floor = std::floor(scaled);
    const double diff = scaled - floor;
    // The tolerance grows with the scaled value, as the error of the product does. 1.015 at two
    // places scales to just under 101.5; taken as a half above the odd 101, it gives 102 and so
    // 1.02, where a plain comparison would give 1.01.
    const double eps = 1e-9 * std::max(1.0, std::fabs(scaled));
    double r;
    if (std::fabs(diff - 0.5) <= eps)
        r = std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
    else
        r = diff < 0.5 ? floor : floor + 1.0;
    return r / scale;
}

std::optional<qint32> toLong(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double r = roundHalfEven(value);
    // The range is tested after rounding and before the cast, which would be undefined for a value
    // that does not fit. 2147483647.4 rounds down and passes; 2147483647.5 rounds to 2147483648
    // and gives nothing.
    if (r < static_cast<double>(std::numeric_limits<qint32>::min()) ||
        r > static_cast<double>(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return static_cast<qint32>(r);
}

std::optional<qint16> toInt16(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double r = roundHalfEven(value);
    // Tested on the rounded value: 32767.5 becomes 32768 and is refused, while -32768.5 goes to
    // the even -32768 and is accepted.
    if (r < -32768.0 || r > 32767.0)
        return std::nullopt;
    return static_cast<qint16>(r);
}

namespace
{
double numberOf(const QVariant &value)
{
    if (value.isNull())
        rt::raise(rt::kTypeMismatch);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? -1.0 : 0.0;
    // Texts go through toNumber rather than QVariant's own conversion, so "2,5" is accepted with
    // its comma and "12abc" raises a type mismatch.
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
        const auto n = toNumber(value.toString());
        if (!n)
            rt::raise(rt::kTypeMismatch);
        return *n;
    }
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok)
        rt::raise(rt::kTypeMismatch);
    return d;
}
} // namespace

// "2,5" gives 2 and "3,5" gives 4. A type mismatch is raised inside numberOf, before the range is
// looked at, so an empty optional here can only mean overflow.
qint32 CLng(const QVariant &value)
{
    const auto r = toLong(numberOf(value));
    if (!r)
        rt::raise(rt::kOverflow);
    return *r;
}

// Same path as CLng with the 16-bit range: 40000 overflows here but passes CLng.
qint16 CInt(const QVariant &value)
{
    const auto r = toInt16(numberOf(value));
    if (!r)
        rt::raise(rt::kOverflow);
    return *r;
}

QString properCase(const QString &text)
{
    QString out = text.toLower();
    bool start = true;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (out[i] == u' ') {
            start = true;
            continue;
        }
        if (start)
            out[i] = out[i].toUpper();
        // The first character after a space uses up the word start even when it is not a letter,
        // so the letters after an opening quote or digit stay lower case.
        start = false;
    }
    return out;
}

int expandYear(int year)
{
    if (year >= 0 && year <= 29)
        return 2000 + year;
    if (year >= 30 && year <= 99)
        return 1900 + year;
    return year;
}

QString formatDate(const QDate &date)
{
    if (!date.isValid())
        return {};
    // Written by hand for the years of four digits (the imports write dates
    // by the hundred thousand; the locale's formatter is slow).
    const int y = date.year();
    // The array below has room for exactly four year digits; other years take the slower
    // formatter.
    if (y < 1 || y > 9999)
        return date.toString(QStringLiteral("dd/MM/yyyy"));
    const int d = date.day();
    const int m = date.month();
    const char16_t text[10] = {char16_t(u'0' + d / 10),   char16_t(u'0' + d % 10),       u'/',
                               char16_t(u'0' + m / 10),   char16_t(u'0' + m % 10),       u'/',
                               char16_t(u'0' + y / 1000), char16_t(u'0' + y / 100 % 10), char16_t(u'0' + y / 10 % 10),
                               char16_t(u'0' + y % 10)};
    // The length is passed because the array has no terminator. QString copies the characters, so
    // the local array may go out of scope.
    return QString(reinterpret_cast<const QChar *>(text), 10);
}

namespace
{
// The date pattern below read by hand for ASCII text, which is what the
// imports meet by the hundred thousand. Nothing when the text is not ASCII.
std::optional<QDate> parseAsciiDate(const QString &text, const QDate &today)
{
    // Two kinds of failure are kept apart: an empty optional hands the text to the pattern in
    // parseDate, while an invalid QDate is a final answer and the pattern is not tried.
    const qsizetype n = text.size();
    const QChar *c = text.constData();
    for (qsizetype i = 0; i < n; ++i)
        if (c[i].unicode() >= 0x80)
            return std::nullopt;
    auto space = [](QChar ch) {
        return ch == u' ' || ch == u'\t' || ch == u'\n' || ch == u'\r' || ch == u'\f' || ch == u'\v';
    };
    // Reads at most maxCount digits, moves i past them and returns how many it read. A surplus
    // digit stays in place and fails the next check: in "123/4" the day is 12 and the 3 is not a
    // separator.
    auto digits = [&](qsizetype &i, int maxCount, int &value) {
        int count = 0;
        value = 0;
        while (i < n && count < maxCount && c[i] >= u'0' && c[i] <= u'9') {
            value = value * 10 + (c[i].unicode() - u'0');
            ++i;
            ++count;
        }
        return count;
    };
    qsizetype i = 0;
    while (i < n && space(c[i]))
        ++i;
    int day = 0;
    int month = 0;
    // The end test must come before c[i] is read as the separator.
    if (digits(i, 2, day) == 0 || i >= n)
        return QDate();
    const QChar sep = c[i];
    if (sep != u'/' && sep != u'.' && sep != u'-')
        return QDate();
    ++i;
    if (digits(i, 2, month) == 0)
        return QDate();
    int year = today.year();
    // The year must follow the same separator as the month. In "5/3-2024" the dash is left unread
    // and the final check refuses the text.
    if (i < n && c[i] == sep) {
        ++i;
        int y = 0;
        const int count = digits(i, 4, y);
        // One or two digits are expanded and four are taken as they stand; three are refused as
        // ambiguous between the two.
        if (count == 0 || count == 3)
            return QDate();
        year = count <= 2 ? expandYear(y) : y;
    }
    while (i < n && space(c[i]))
        ++i;
    if (i != n)
        return QDate();
    // QDate checks the calendar itself, so a month 13 or a 31 February comes out invalid.
    return QDate(year, month, day);
}
} // namespace

QDate parseDate(const QString &text, const QDate &today)
{
    if (const std::optional<QDate> d = parseAsciiDate(text, today))
        return *d;
    // Holds the same rules as parseAsciiDate, with \2 demanding the same separator twice; a change
    // to the accepted formats must be made in both places.
    static const QRegularExpression re(QStringLiteral(R"(^\s*(\d{1,2})([/.-])(\d{1,2})(?:\2(\d{1,4}))?\s*$)"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return {};
    const int day = m.captured(1).toInt();
    const int month = m.captured(3).toInt();
    int year = today.year();
    // Group 4 is empty when no year was typed, and the year of today then stands.
    if (m.capturedLength(4) > 0) {
        year = m.captured(4).toInt();
        if (m.capturedLength(4) <= 2)
            year = expandYear(year);
        else if (m.capturedLength(4) == 3)
            return {};
    }
    return QDate(year, month, day);
}

QDate parseIsoDate(QStringView text)
{
    const auto chiffre = [&text](qsizetype i) { return text[i] >= u'0' && text[i] <= u'9'; };
    // The length is tested first, which keeps the fixed indexes within the text. "2024-03-15" is
    // then cut into 2024, 3 and 15.
    if (text.size() == 10 && text[4] == u'-' && text[7] == u'-' && chiffre(0) && chiffre(1) && chiffre(2) &&
        chiffre(3) && chiffre(5) && chiffre(6) && chiffre(8) && chiffre(9)) {
        const auto n = [&text](qsizetype i, qsizetype len) {
            int v = 0;
            for (qsizetype k = i; k < i + len; ++k)
                v = v * 10 + (text[k].unicode() - u'0');
            return v;
        };
        return QDate(n(0, 4), n(5, 2), n(8, 2));
    }
    // Any other shape, such as a date followed by a time, is left to Qt's own reader.
    return QDate::fromString(text, Qt::ISODate);
}

QTime parseTime(const QString &text)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?\s*$)"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return {};
    const int h = m.captured(1).toInt();
    const int mi = m.captured(2).toInt();
    // Missing seconds count as zero: "8:5" reads as 08:05:00.
    const int s = m.capturedLength(3) > 0 ? m.captured(3).toInt() : 0;
    return QTime(h, mi, s); // invalid beyond 23:59:59
}

bool isDate(const QString &text, const QDate &today)
{
    if (parseDate(text, today).isValid() || parseTime(text).isValid())
        return true;
    const QString t = text.trimmed();
    // After trimming, the first space parts the date from the time, in that order only. Extra
    // spaces between them go to parseTime, whose pattern allows leading blanks.
    const qsizetype space = t.indexOf(u' ');
    if (space < 0)
        return false;
    return parseDate(t.left(space), today).isValid() && parseTime(t.mid(space + 1)).isValid();
}

bool isDate(const QVariant &value, const QDate &today)
{
    if (value.isNull())
        return false;
    // Date and time types are accepted by type alone, without a validity check; only a QString is
    // parsed. A byte array is refused, unlike in isNumeric.
    switch (value.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        return true;
    case QMetaType::QString:
        return isDate(value.toString(), today);
    default:
        return false;
    }
}

} // namespace qp
