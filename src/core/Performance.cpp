#include "core/Performance.h"

#include "core/CelluleFichier.h"
#include "core/ErrorHandler.h"
#include "core/Runtime.h"

#include <algorithm>
#include <limits>

namespace qp
{

bool performanceDonnee(const QVariant &n)
{
    if (n.isNull())
        return false;
    const qint64 v = n.toLongLong();
    return v != 0 && v != kPerformanceVide;
}

QString conditionPerformanceDonnee(const QString &colonne)
{
    return QStringLiteral("(%1 IS NOT NULL AND %1 NOT IN (0, %2))").arg(colonne).arg(kPerformanceVide);
}

namespace
{

bool isTimeMask(const QString &mask)
{
    return mask == kMasqueTemps || mask == kMasqueHeure;
}

// A part this large is far beyond 32 bits once placed; bounding every part
// by it keeps hours x 10000 inside 64 bits for the range check to refuse.
constexpr double kPartMax = 1e12;

// The part of a digit text as a whole number; an empty part is 0.
qint64 partValue(QStringView part)
{
    if (part.size() <= 12) {
        qint64 v = 0;
        bool digits = true;
        for (const QChar c : part) {
            if (c < u'0' || c > u'9') {
                digits = false;
                break;
            }
            v = v * 10 + (c.unicode() - u'0');
        }
        if (digits)
            return v;
    }
    // Not a plain short digit text: read it as the runtime did.
    return static_cast<qint64>(std::clamp(val(part.toString()), -kPartMax, kPartMax));
}

} // namespace

namespace
{

// A text of one to nine digits, the form of nearly every stored time and
// distance: its value, read without the general number reader.
std::optional<qint64> shortDigits(const QString &raw)
{
    if (raw.isEmpty() || raw.size() > 9)
        return std::nullopt;
    qint64 v = 0;
    for (const QChar c : raw) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

} // namespace

PerformanceFormatee FormaterPerformance(const QString &mask, const QString &raw, bool zeroFill)
{
    if (raw == QLatin1String("99999999") || raw == QLatin1String("0") || raw.isEmpty())
        return {QString(""), raw};
    qint64 whole = 0;
    if (const std::optional<qint64> digits = shortDigits(raw)) {
        whole = *digits;
    } else {
        const QString upper = raw.toUpper();
        for (const QString &status : kStatutPerf)
            if (upper == status)
                return {status, raw};
        const auto number = toNumber(raw);
        if (!number)
            raiseMessage(1013);
        const auto rounded = toLong(*number);
        if (!rounded)
            rt::raise(rt::kOverflow);
        if (*rounded < 0)
            raiseMessage(1013);
        whole = *rounded;
    }
    const QString brut = QString::number(whole);

    const QString digits = isTimeMask(mask) ? QString::number(NormaliserTemps(brut)) : brut;

    QString m = mask;
    const qsizetype positions = mask.count(u'x') + mask.count(u'X');
    if (digits.size() > positions)
        m.prepend(QString(digits.size() - positions, u'x'));

    // Filled from the right: the last digit takes the last position.
    QString out(m.size(), Qt::Uninitialized);
    qsizetype at = m.size();
    qsizetype next = digits.size() - 1;
    for (qsizetype i = m.size() - 1; i >= 0; --i) {
        const QChar c = m[i];
        if (c != u'x')
            out[--at] = c;
        else if (next >= 0)
            out[--at] = digits[next--];
        else if (zeroFill)
            out[--at] = u'0';
    }
    while (at < out.size() && !(out[at] >= u'0' && out[at] <= u'9'))
        ++at;
    return {out.mid(at), brut};
}

PerformanceFormatee FormaterPerformanceSaisie(const QString &mask, const QString &typed)
{
    const QString texte = typed.trimmed();
    // The number typed reads as a file's decimal cell: digits, then at most
    // one separator with digits on both sides. toNumber would also take a
    // sign and an exponent ("1e3" as 1000), and ".5" or "12." are half
    // numbers nobody means. No upper bound here: a number beyond 32 bits is
    // the overflow FormaterPerformance raises.
    if (!texte.isEmpty() && !GetCodeStatutPerf(texte) &&
        !lireDecimalCellule(texte, std::numeric_limits<double>::max()).lue())
        raiseMessage(1013);
    return FormaterPerformance(mask, texte);
}

PerformanceFormatee LirePerformanceBoite(const QString &mask, const QString &shown)
{
    const QString texte = shown.trimmed();
    // The text a box shows once it was left: the number its digits make,
    // written with the mask. Anything else is read as typed.
    const bool chiffres = std::any_of(texte.cbegin(), texte.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (chiffres && texte.size() <= 32) {
        try {
            const QString nombre = QString::number(ExtraireNombre(texte));
            if (FormaterPerformance(mask, nombre).texte == texte)
                return {texte, nombre};
        } catch (const Error &) {
            // Not a text the box wrote: read as typed below.
        }
    }
    return FormaterPerformanceSaisie(mask, texte);
}

QString ChiffresPerformanceBoite(const QString &mask, const QString &shown)
{
    try {
        LirePerformanceBoite(mask, shown);
        return QString::number(ExtraireNombre(shown));
    } catch (const Error &) {
        return shown;
    }
}

TimeParts splitTime(QStringView time)
{
    if (time.size() <= 2)
        return {{}, {}, time};
    const QStringView rest = time.left(time.size() - 2);
    if (rest.size() <= 2)
        return {{}, rest, time.right(2)};
    return {rest.left(rest.size() - 2), rest.right(2), time.right(2)};
}

qint32 NormaliserTemps(const QString &time)
{
    const TimeParts parts = splitTime(time);
    qint64 s = partValue(parts.seconds);
    qint64 m = partValue(parts.minutes);
    qint64 h = partValue(parts.hours);
    if (s >= 60) {
        s -= 60;
        ++m;
    }
    if (m >= 60) {
        m -= 60;
        ++h;
    }
    const qint64 value = h * 10000 + m * 100 + s;
    if (value > std::numeric_limits<qint32>::max() || value < std::numeric_limits<qint32>::min())
        rt::raise(rt::kOverflow);
    return static_cast<qint32>(value);
}

std::optional<qint32> GetCodeStatutPerf(const QString &text)
{
    const QString upper = text.toUpper();
    if (upper == QLatin1String("DNF"))
        return kCodeDNF;
    if (upper == QLatin1String("DQ"))
        return kCodeDQ;
    if (upper == QLatin1String("NM"))
        return kCodeNM;
    if (upper == QLatin1String("DNS"))
        return kCodeDNS;
    return std::nullopt;
}

std::optional<qint32> GetPerformanceVide(const QString &ordreTri)
{
    if (ordreTri == QLatin1String("C"))
        return kPerformanceVide;
    if (ordreTri == QLatin1String("D"))
        return 0;
    return std::nullopt;
}

qint32 ExtraireNombre(const QString &text)
{
    if (text.size() > 32767)
        rt::raise(rt::kOverflow);
    qint64 value = 0;
    bool any = false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            continue;
        any = true;
        value = value * 10 + (c.unicode() - u'0');
        if (value > std::numeric_limits<qint32>::max())
            rt::raise(rt::kOverflow);
    }
    return any ? static_cast<qint32>(value) : kPerformanceVide;
}

} // namespace qp
