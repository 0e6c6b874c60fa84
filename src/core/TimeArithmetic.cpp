#include "core/TimeArithmetic.h"

#include "core/ErrorHandler.h"
#include "core/Performance.h"
#include "core/Runtime.h"

#include <QDateTime>
#include <cmath>
#include <limits>

namespace qp
{

namespace
{

qint32 checked32(qint64 v)
{
    if (v > std::numeric_limits<qint32>::max() || v < std::numeric_limits<qint32>::min())
        rt::raise(rt::kOverflow);
    return static_cast<qint32>(v);
}

// An operand as the time formatting reads it: a negative value is no time
// (message 1013).
void checkOperand(qint32 t)
{
    if (t < 0)
        raiseMessage(1013);
}

// Seconds of an hhmmss text, each part read by the leading-number reader.
double secondsOfText(const QString &time)
{
    const TimeParts parts = splitTime(time);
    return val(parts.seconds.toString()) + val(parts.minutes.toString()) * 60 + val(parts.hours.toString()) * 3600;
}

// num / den rounded to a whole number, a half going to the even neighbour,
// in whole numbers so that an exact half is seen as one (den > 0).
qint64 divideHalfEven(qint64 num, qint64 den)
{
    qint64 q = num / den;
    qint64 r = num % den;
    if (r < 0) {
        q -= 1;
        r += den;
    }
    if (2 * r > den || (2 * r == den && q % 2 != 0))
        ++q;
    return q;
}

} // namespace

qint64 SecondesDeTemps(qint64 time)
{
    const qint64 h = time / 10000;
    const qint64 m = (time / 100) % 100;
    const qint64 s = time % 100;
    return h * 3600 + m * 60 + s;
}

qint64 TempsDeSecondes(qint64 seconds)
{
    const qint64 a = seconds < 0 ? -seconds : seconds;
    const qint64 v = (a / 3600) * 10000 + ((a % 3600) / 60) * 100 + a % 60;
    return seconds < 0 ? -v : v;
}

qint32 AjouterTemps(qint32 a, qint32 b)
{
    checkOperand(a);
    checkOperand(b);
    return checked32(TempsDeSecondes(SecondesDeTemps(a) + SecondesDeTemps(b)));
}

qint32 SoustraireTemps(qint32 a, qint32 b)
{
    if (a == kPerformanceVide)
        a = 0;
    if (b == kPerformanceVide)
        b = 0;
    checkOperand(a);
    checkOperand(b);
    return checked32(TempsDeSecondes(SecondesDeTemps(a) - SecondesDeTemps(b)));
}

qint32 MultiplierTemps(const QString &time, double factor)
{
    const double scaled = roundHalfEven(secondsOfText(time) * factor);
    if (!std::isfinite(scaled) || std::fabs(scaled) > 1e15)
        rt::raise(rt::kOverflow);
    return checked32(TempsDeSecondes(static_cast<qint64>(scaled)));
}

std::optional<qint64> ValeurAllureVitesse(const QVariant &time, int mode, const QVariant &distance)
{
    if (!time.isValid() || time.isNull() || !distance.isValid() || distance.isNull())
        return std::nullopt;
    const qint32 t = CLng(time);
    if (t == 0 || t == kPerformanceVide)
        return std::nullopt;
    const double d = CLng(distance);
    if (!(d > 0))
        return std::nullopt;

    // Whole seconds and metres: pace and speed are exact fractions, rounded
    // without passing through a floating-point product.
    // A time of hhmmss digits; a negative one is read as its text is.
    const auto f = t >= 0 ? SecondesDeTemps(t) : static_cast<qint64>(secondsOfText(QString::number(t)));
    if (f == 0)
        rt::raise(rt::kDivisionByZero);
    const auto metres = static_cast<qint64>(d);

    if (mode == 0) {
        // km/h = 3.6 * metres / seconds, in tenths: 36 * metres / seconds.
        return f > 0 ? divideHalfEven(36 * metres, f) : -divideHalfEven(36 * metres, -f);
    }
    if (mode != 1)
        return std::nullopt;
    const auto p = toLong(static_cast<double>(divideHalfEven(1000 * f, metres)));
    if (!p)
        rt::raise(rt::kOverflow);
    return TempsDeSecondes(*p);
}

QString TexteAllureVitesse(qint64 valeur, int mode, const QString &mask)
{
    if (mode == 0)
        return localDecimal(static_cast<double>(valeur) / 10, 1);
    return FormaterPerformance(mask, QString::number(valeur)).texte;
}

QString CalculAllureVitesse(const QVariant &time, int mode, const QVariant &distance, const QString &mask)
{
    const std::optional<qint64> valeur = ValeurAllureVitesse(time, mode, distance);
    return valeur ? TexteAllureVitesse(*valeur, mode, mask) : QString("");
}

QString FormaterHeure(const QString &text, const QDate &today)
{
    if (text.isEmpty())
        return text;
    QString t = text;
    if (t.size() == 4 && !t.contains(u':'))
        t = t.left(2) + u':' + t.right(2);
    if (!isDate(t, today))
        raiseMessage(638);
    return t;
}

QString texteHeure(const QVariant &heure)
{
    if (heure.isNull())
        return {};
    const QString texte = heure.toString();
    const QDateTime dt = QDateTime::fromString(texte, Qt::ISODate);
    if (dt.isValid())
        return dt.toString(QStringLiteral("hh:mm"));
    const QTime t = QTime::fromString(texte, Qt::ISODate);
    return t.isValid() ? t.toString(QStringLiteral("hh:mm")) : texte;
}

} // namespace qp
