/*
 * Turns version texts into pairs of numbers and compares them, the major part first and the minor
 * part only on a tie.
 */
#include "database/upgrade/VersionText.h"

#include "core/Runtime.h"

namespace qp::upgrade::version
{

Numero lire(const QString &text)
{
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point < 0)
        throw rt::error(rt::kInvalidCall, QStringLiteral("ComparerVersionStructure"));
    // The minor part is a whole number, not a decimal: "3.10" gives 3 and 10, "3.1" gives 3 and 1.
    return Numero{CInt(QVariant(text.left(point))), CInt(QVariant(text.mid(point + 1)))};
}

Comparaison comparer(const QString &stored, const QString &other)
{
    const Numero a = lire(stored);
    const Numero b = lire(other);
    if (a.majeur != b.majeur)
        return a.majeur < b.majeur ? Comparaison::PlusAncienne : Comparaison::PlusRecente;
    if (a.mineur != b.mineur)
        return a.mineur < b.mineur ? Comparaison::PlusAncienne : Comparaison::PlusRecente;
    return Comparaison::Egale;
}

} // namespace qp::upgrade::version
