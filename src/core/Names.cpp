#include "core/Names.h"

#include "platform/NameCollation.h"

#include <string>

namespace qp::names
{

QString folded(QStringView column)
{
    return QString::fromLatin1(collation::kFoldFunction) + u'(' + column.toString() + u')';
}

QString foldedFullName(QStringView nameColumn, QStringView firstNameColumn)
{
    // Each part is folded without its blanks around, so the only blank
    // TRIM can find at either end is the joining one.
    return QStringLiteral("TRIM(COALESCE(%1, '') || ' ' || COALESCE(%2, ''))")
        .arg(folded(nameColumn), folded(firstNameColumn));
}

SqlStatement sameAs(QStringView foldedColumn, const QString &value)
{
    return {foldedColumn.toString() + QStringLiteral(" = ?"), {fold(value)}};
}

SqlStatement startsWith(QStringView foldedColumn, const QString &typed)
{
    // Every text that begins with the key lies between the key and the key
    // followed by the last code point; the comparison is by bytes, so a
    // typed % or _ is a plain character. The blanks before the typed text
    // are no part of the name; one typed after a word ends that word ("le "
    // finds "Le Bris", not "Leroy").
    const QStringView t = typed;
    qsizetype fin = t.size();
    while (fin > 0 && t[fin - 1].isSpace())
        --fin;
    QString key = fold(t);
    if (fin > 0 && fin < t.size()) {
        const QByteArray blanks = t.mid(fin).toUtf8();
        std::string out;
        collation::foldEvery(std::string_view(blanks.constData(), static_cast<size_t>(blanks.size())), out);
        key += QString::fromUtf8(out.data(), static_cast<qsizetype>(out.size()));
    }
    const QString after = key + QString::fromUcs4(U"\U0010FFFF", 1);
    return {QStringLiteral("(%1 >= ? AND %1 < ?)").arg(foldedColumn), {key, after}};
}

namespace
{

// The folded form of a name in UTF-8, as the database's fold function gives it.
std::string foldUtf8(QStringView name)
{
    const QByteArray utf8 = name.toUtf8();
    std::string out;
    out.reserve(static_cast<size_t>(utf8.size()));
    collation::fold(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())), out);
    return out;
}

} // namespace

QString fold(QStringView name)
{
    const std::string out = foldUtf8(name);
    return QString::fromUtf8(out.data(), static_cast<qsizetype>(out.size()));
}

int compare(QStringView a, QStringView b)
{
    const QByteArray ua = a.toUtf8();
    const QByteArray ub = b.toUtf8();
    return collation::compare(std::string_view(ua.constData(), static_cast<size_t>(ua.size())),
                              std::string_view(ub.constData(), static_cast<size_t>(ub.size())));
}

bool same(QStringView a, QStringView b)
{
    // Compared in UTF-8, as folded: the same texts as in UTF-16, without
    // making them.
    return foldUtf8(a) == foldUtf8(b);
}

QVariant typedOver(const QVariant &typed, const QVariant &stored)
{
    const QString before = stored.isNull() ? QString() : stored.toString();
    if (typed.isNull() || before.trimmed().isEmpty() || !same(typed.toString(), before))
        return typed;
    return stored;
}

QString cased(const QString &name)
{
    QString out = name.trimmed().toLower();
    bool start = true;
    for (QChar &c : out) {
        if (c == u' ' || c == u'-' || c == u'\'' || c == u'\u2019') {
            start = true;
            continue;
        }
        if (start)
            c = c.toUpper();
        start = false;
    }
    return out;
}

} // namespace qp::names
