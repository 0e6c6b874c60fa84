/*
 * Answers small questions for data entry with one query each, or with a fixed list for the
 * duration events. The functions share no state and write nothing. Null stored values get their
 * own treatment: they match anything in a person comparison and become an empty text for an event
 * name.
 */
#include "rules/RecherchesSaisie.h"

#include "platform/Database.h"

#include <QSqlQuery>

namespace qp::rules
{

namespace
{
// Exact comparison, letter case included; Null on either side is equal.
bool samePart(const QVariant &a, const QVariant &b)
{
    return a.isNull() || b.isNull() || a.toString() == b.toString();
}
} // namespace

LicenceHolder IsLicenceAttribuee(Database &db, const QString &licence, qint32 noCompetition, const Person &person)
{
    // The unary plus leaves the value of NoCompetition unchanged; under SQLite it keeps an index
    // on that column from being used.
    const QList<QVariantMap> rows =
        db.rows(QStringLiteral("SELECT NoAthlete, Nom, Prenom, Sexe FROM tAthlete "
                               "WHERE NoLicence = ? AND +NoCompetition = ? ORDER BY NoAthlete"),
                {licence, noCompetition});
    for (const QVariantMap &r : rows) {
        if (r.value(QStringLiteral("noathlete")).toLongLong() == person.noAthlete)
            continue;
        if (samePart(r.value(QStringLiteral("nom")), person.nom) &&
            samePart(r.value(QStringLiteral("prenom")), person.prenom) &&
            samePart(r.value(QStringLiteral("sexe")), person.sexe))
            continue;
        // The first row that is neither the edited athlete nor the same person settles the answer.
        return licence.contains(QLatin1Char('?')) ? LicenceHolder::OtherShared : LicenceHolder::Other;
    }
    return LicenceHolder::Free;
}

std::optional<QString> GetNomEpreuveFromCodeAppel(Database &db, const QString &codeAppel)
{
    QSqlQuery q = db.query(QStringLiteral("SELECT NomEpreuve FROM tEpreuve WHERE CodeAppel = ?"), {codeAppel});
    if (!q.next())
        return std::nullopt;
    // The empty text tells an event without a name from a code that no event has.
    return q.value(0).isNull() ? QString("") : q.value(0).toString();
}

bool IsEpreuveDuree(const QString &codeAppel)
{
    // Codes are compared as text, so "0929" would not match "929".
    static const QStringList codes = {"929", "930", "945", "960", "975", "298", "286", "283", "285"};
    return codes.contains(codeAppel);
}

bool IsCategorieExiste(Database &db, const QString &categorie, bool officielSeulement)
{
    const QString sql = QStringLiteral("SELECT 1 FROM tCategorie WHERE Categorie = ?") +
                        (officielSeulement ? QStringLiteral(" AND CategOfficiel <> 0") : QString());
    return !db.scalar(sql, {categorie}).isNull();
}

} // namespace qp::rules
