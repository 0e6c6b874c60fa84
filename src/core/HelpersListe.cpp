/*
 * Writes ticked items as a stored list and reads such a list back. The display text and the SQL
 * list both go through GetDicoFromListe, so both see upper-cased items and both throw on a
 * duplicate.
 */
#include "core/HelpersListe.h"

namespace qp
{

namespace
{
constexpr qint32 kCleDejaAssociee = 457;
}

QVariant GetListeCocheeTexte(const QList<QPair<QString, bool>> &items)
{
    QString liste;
    bool any = false;
    for (const auto &[text, ticked] : items) {
        if (!ticked)
            continue;
        liste += text + kSeparateurListe;
        any = true;
    }
    return any ? QVariant(liste) : QVariant();
}

std::optional<OrderedMap<QString>> GetDicoFromListe(const QVariant &liste)
{
    const QString text = nzText(liste);
    if (text.isEmpty())
        return std::nullopt;
    OrderedMap<QString> dico;
    qsizetype start = 0;
    for (qsizetype sep = text.indexOf(kSeparateurListe); sep >= 0; sep = text.indexOf(kSeparateurListe, start)) {
        // Upper-cased before the add, so "a" and "A" in one list collide.
        const QString item = text.mid(start, sep - start).toUpper();
        if (!dico.add(item, item))
            throw Error(kCleDejaAssociee,
                        QStringLiteral("Cette clé est déjà associée à un élément de cette collection"), rt::kSource);
        start = sep + 1;
    }
    return dico;
}

QString GetLibListe(const QVariant &liste)
{
    const auto dico = GetDicoFromListe(liste);
    if (!dico)
        return QString("");
    return QStringList(dico->values()).join(QLatin1Char('-'));
}

SqlInList GetSqlInListe(const QVariant &liste)
{
    const auto dico = GetDicoFromListe(liste);
    if (!dico)
        return {};
    // A text without any separator gives an empty dictionary, not a missing one, and so ends here
    // with the empty value alone.
    return SqlInList::of(QStringList{QString("")} + dico->values());
}

} // namespace qp
