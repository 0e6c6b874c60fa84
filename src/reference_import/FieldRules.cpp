/*
 * Checks and converts single cells of the import files, without any shared state. The readers
 * return an empty optional, or a Champ with its reason, when a cell does not fit, which leaves the
 * caller to refuse the line. The functions on column values work with Error instead: valeurRefusee
 * returns it and exigerValeur throws it.
 */
#include "reference_import/FieldRules.h"

#include "core/Runtime.h"
#include "database/Catalogue.h"

namespace qp::reference_import
{

// An empty field is blank too. Only the plain space counts: a tab makes the field non-blank.
bool isBlank(QStringView field)
{
    for (QChar c : field)
        if (c != u' ')
            return false;
    return true;
}

// The length must match exactly, and only the digits 0 to 9 pass, not those of other scripts. An
// empty field passes for a count of 0.
bool isDigits(QStringView field, qsizetype count)
{
    if (field.size() != count)
        return false;
    for (QChar c : field)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

std::optional<QDate> readDate(QStringView field)
{
    if (isBlank(field))
        return std::nullopt;
    // The files' usual dd/mm/yyyy, read without the general reader (digits
    // checked first, so their value is plain arithmetic).
    const auto nombre = [](QStringView digits) {
        int v = 0;
        for (const QChar c : digits)
            v = v * 10 + (c.unicode() - u'0');
        return v;
    };
    // The size is tested first so that the indexes stay in range. A date of this form that does
    // not exist, such as 31/02/2024, ends here and never reaches parseDate.
    if (field.size() == 10 && field[2] == u'/' && field[5] == u'/' && isDigits(field.left(2), 2) &&
        isDigits(field.mid(3, 2), 2) && isDigits(field.right(4), 4)) {
        const QDate d(nombre(field.right(4)), nombre(field.mid(3, 2)), nombre(field.left(2)));
        if (d.isValid())
            return d;
        return std::nullopt;
    }
    // Eight digits are read as year, month, day: "20240315" is 15 March 2024. If that is no real
    // date, as with "15032024" (month 20), the field still goes on to parseDate.
    if (isDigits(field, 8)) {
        const QDate d(nombre(field.left(4)), nombre(field.mid(4, 2)), nombre(field.mid(6, 2)));
        if (d.isValid())
            return d;
    }
    // A day and month without year has no year to take here (year 0 does
    // not exist): the reference files always write it.
    const QDate d = parseDate(field.toString(), QDate());
    if (d.isValid())
        return d;
    return std::nullopt;
}

QString storedDate(const QDate &date)
{
    // yyyy-MM-dd, written by hand: the import writes it for every date.
    QString out(10, u'-');
    // Writes the digits from the right and pads with zeros: month 3 puts "3" at index 6, then "0"
    // at index 5. Indexes 4 and 7 are never written and keep their dash.
    auto put = [&](qsizetype at, int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            out[at + i] = QChar(u'0' + value % 10);
    };
    put(0, date.year(), 4);
    put(5, date.month(), 2);
    put(8, date.day(), 2);
    return out;
}

// Only the first character decides, in either case: "Oui" is true, "n" is false. A leading space
// gives nothing.
std::optional<bool> readFlag(QStringView field)
{
    if (field.isEmpty())
        return std::nullopt;
    const QChar c = field.front().toUpper();
    if (c == u'O')
        return true;
    if (c == u'N')
        return false;
    return std::nullopt;
}

// Takes official codes only: "12M", which the events file may hold, is refused here.
Champ codeAppel(QStringView field)
{
    if (isBlank(field))
        return {{}, kIndent + QStringLiteral("code appel absent!")};
    if (!isDigits(field, 3))
        return {{}, kIndent + QStringLiteral("Le Code Appel doit être numérique sur 3 chiffres!")};
    return {field.toString(), {}};
}

// Accepts either case and returns upper case. Spaces are not trimmed, so "F " is refused.
Champ sexe(QStringView field)
{
    if (isBlank(field))
        return {{}, kIndent + QStringLiteral("code sexe absent!")};
    const QString valeur = field.toString().toUpper();
    if (valeur != u"F" && valeur != u"M")
        return {{}, kIndent + QStringLiteral("Le code sexe est incorrect!")};
    return {valeur, {}};
}

// Folds A to Z alone, by adding 32 ("A" is 65, "a" is 97); accented letters keep their case and so
// stay distinct.
QString keyFold(QStringView key)
{
    QString out = key.toString();
    for (QChar &c : out)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return out;
}

int fieldSize(const char *table, const char *field)
{
    return schema::fieldSize(QString::fromLatin1(table), QString::fromLatin1(field));
}

// A size of 0 or less means the column has no limit.
bool fits(const QString &value, int size)
{
    return size <= 0 || value.size() <= size;
}

Error erreurDoublon(const QString &source)
{
    return Error(kDoublon,
                 QStringLiteral("Les modifications apportées à la table n'ont pas été effectuées car elles créeraient "
                                "des doublons dans l'index ou la clé primaire."),
                 source);
}

QString raisonTropLong(const QString &field, int size)
{
    return kIndent + QStringLiteral("La valeur saisie est trop longue : le champ %1 prend %2 caractères au plus!")
                         .arg(field)
                         .arg(size);
}

std::optional<Error> valeurRefusee(const QString &table, const QString &field, const QVariant &value)
{
    try {
        schema::checkValueLength(table, field, value);
    } catch (const Error &e) {
        return e;
    }
    // A null string passes; only a string that is present but empty is held against the column's
    // allowZeroLength.
    if (value.typeId() == QMetaType::QString && !value.isNull() && value.toString().isEmpty()) {
        const schema::FieldDef &f = schema::field(table, field);
        if (f.isText() && !f.allowZeroLength)
            return Error(kZeroLengthRefused,
                         QStringLiteral("Le champ '%1.%2' ne peut pas être une chaîne de longueur nulle.")
                             .arg(schema::table(table).name, f.name),
                         QStringLiteral("%1.%2").arg(table, field));
    }
    return std::nullopt;
}

// For callers that cannot go on with a refused value; valeurRefusee gives the same verdict without
// throwing it.
void exigerValeur(const QString &table, const QString &field, const QVariant &value)
{
    if (std::optional<Error> refus = valeurRefusee(table, field, value))
        throw *refus;
}

} // namespace qp::reference_import
