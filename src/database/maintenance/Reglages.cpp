/*
 * Reads and writes settings as text and converts that text to numbers and dates. Numbers are read
 * leniently, with 0 as the fallback, whereas an unreadable date or a failed write throws Error.
 */
#include "database/maintenance/Reglages.h"

#include "platform/Error.h"

#include <QDate>
#include <QRegularExpression>
#include <cmath>

namespace qp::reglages {

QString lire(const Settings &settings, const QString &name)
{
    const QString v = settings.raw(name);
    return v.isEmpty() ? absent() : v;
}

void ecrire(Settings &settings, const QString &name, const QString &value)
{
    if (!settings.writeRaw(name, value))
        throw Error(customError(10613), QStringLiteral("Impossible de créer la clé dans la base de registre"),
                    QStringLiteral("base de registre"));
}

double valeurNumerique(const QString &text)
{
    // A point is the only decimal sign: "12.5 km" gives 12.5, ".5" gives 0.5, and "3,7" stops at
    // 3.
    static const QRegularExpression leading(QStringLiteral("^\\s*([-+]?\\d*\\.?\\d+)"));
    const auto m = leading.match(text);
    return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

// Relies on the default floating-point rounding mode: 2.5 gives 2 and 3.5 gives 4.
qint64 arrondiPair(double value) { return static_cast<qint64>(std::nearbyint(value)); }

QString formatDate(const QDate &date) { return date.toString(QStringLiteral("dd/MM/yyyy")); }

QDate lireDate(const QString &text)
{
    // Trimming turns the absent() marker into an empty text, which fails both formats and throws.
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    // Accepts days and months without a leading zero, such as "5/3/2024"; an impossible date such
    // as "31/02/2024" fails here too.
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("d/M/yyyy"));
    if (!d.isValid())
        throw Error(13, QStringLiteral("Incompatibilité de type"), QStringLiteral("Quorel Pedral"));
    return d;
}

} // namespace qp::reglages
