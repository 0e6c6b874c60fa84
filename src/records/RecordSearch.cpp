/*
 * Finds the stored records that a performance equals or beats, in two ways meant to give the same
 * answer. One runs a query for each level; the other reads an event's records once, groups them by
 * level, sex and attachment, and filters them in memory. The in-memory way hands the timing kinds
 * "E" and "M" back to the queries, because they need scaled comparisons. Order, category list and
 * the rule of one record per category and level exist in both, so a change to one has to be made
 * in the other.
 */
#include "records/RecordSearch.h"

#include "core/Runtime.h"
#include "records/RecordLabels.h"
#include "records/RecordQueries.h"
#include "records/TexteNonNul.h"

#include <QSqlRecord>

namespace qp::records
{

namespace
{

// Codes compare as text, character by character, which matches numeric order only between codes of
// equal length: "099" comes before "145", but "99" does not. "145" itself is outside the first
// range; "300" and "350" are inside the second.
bool epreuveCourte(const QString &codeAppel)
{
    return codeAppel < QLatin1String("145") || (codeAppel >= QLatin1String("300") && codeAppel <= QLatin1String("350"));
}

// Rows are keyed by column names in lower case, whatever the spelling in the SQL, so `nom` has to
// be given in lower case.
QString champ(const QVariantMap &r, const char *nom)
{
    return nzText(r.value(QLatin1String(nom)));
}

} // namespace

// Category list and performance condition are prepared once, then one query runs for each level.
// The join to tCategorie can meet a record several times, as that table has a row per category and
// sex; DISTINCT brings it back to one.
RecordsBattus RechercherRecordBattu(Database &db, const RecordCherche &c)
{
    // Veterans do not follow the order of the official categories: their list is fixed to four
    // entries instead of running from a starting category.
    const bool veterans = c.categorie.compare(QLatin1String("VE"), Qt::CaseInsensitive) == 0;
    SqlInList categories;
    if (veterans)
        categories = SqlInList::of(
            {QStringLiteral("VE"), QStringLiteral("SE"), texteNonNul(c.categorieVx), texteNonNul(c.categorieMx)});
    else
        categories = GetListeCategOfficielle(db, c.categorie);

    // The performance condition, the same for every level.
    QString condition;
    QVariantList conditionParams;
    // Exact letters: a lower-case "e", like an empty kind, counts as unknown, and then the records
    // are compared without looking at their timing kind.
    const bool chronoConnu = c.chrono == QLatin1String("E") || c.chrono == QLatin1String("M");
    if (!chronoConnu) {
        condition = QStringLiteral(" AND PerformanceN >= ?");
        conditionParams << c.performance;
    } else if (epreuveCourte(c.codeAppel)) {
        // In a short event the kinds are not converted into each other: only records of the same
        // kind are compared.
        condition = QStringLiteral(" AND Chrono = ? AND PerformanceN >= ?");
        conditionParams << c.chrono << c.performance;
    } else if (c.chrono == QLatin1String("E")) {
        // The "M" records are scaled up inside the query. A performance of 12345 meets an "M"
        // record of 1235 as 12350, which it beats, but not one of 1234, which counts as 12340.
        condition =
            QStringLiteral(" AND ((Chrono = ? AND PerformanceN >= ?) OR (Chrono = ? AND PerformanceN * 10 >= ?))");
        conditionParams << QStringLiteral("E") << c.performance << QStringLiteral("M") << c.performance;
    } else {
        // The other direction scales the performance: 1234 becomes 12340 and is compared with the
        // "E" records as they are. The product is made in 64 bits so that the range test sees its
        // true value: 214748364 still passes, 214748365 raises the error.
        const qint64 dix = static_cast<qint64>(c.performance) * 10;
        if (dix > std::numeric_limits<qint32>::max() || dix < std::numeric_limits<qint32>::min())
            throw rt::error(rt::kOverflow);
        condition = QStringLiteral(" AND ((Chrono = ? AND PerformanceN >= ?) OR (Chrono = ? AND PerformanceN >= ?))");
        conditionParams << QStringLiteral("M") << c.performance << QStringLiteral("E") << static_cast<qint32>(dix);
    }

    RecordsBattus resultat;
    const OrderedMap<QString> niveaux = GetDicoNiveauRecord(false);
    for (const QString &niveau : niveaux.keys()) {
        // For N, E and M the query asks for an empty attachment, so a record of those levels that
        // carries one is not found.
        const QString rattachement = niveau == QLatin1String("D")   ? texteNonNul(c.noDept)
                                     : niveau == QLatin1String("R") ? texteNonNul(c.noLigue)
                                                                    : QString("");
        // Joined to tCategorie for its Ordre: the rows of one category come
        // together, the best of them first.
        const QString sql = QStringLiteral("SELECT DISTINCT tRecord.* FROM tRecord, tCategorie WHERE CodeAppel = ? "
                                           "AND Record = ? AND tRecord.Sexe = ? AND Rattachement = ?"
                                           " AND tRecord.Categorie IN ") +
                            categories.placeholders + condition +
                            QStringLiteral(" AND tCategorie.Categorie = tRecord.Categorie"
                                           " ORDER BY Ordre, PerformanceN");
        // Values follow the placeholders of the text: event, level, sex, attachment, then the IN
        // list, then the performance condition. Moving a part of the SQL means moving its values
        // here.
        QVariantList params{texteNonNul(c.codeAppel), niveau, texteNonNul(c.sexe), rattachement};
        params += categories.values;
        params += conditionParams;

        // A statement kept prepared: a race's detection runs it for each result.
        QString precedente("");
        // Rows of a category are neighbours, so remembering the previous category is enough to
        // keep its first row. ES 1100, ES 1120, SE 1150 gives ES 1100 and SE 1150. The memory
        // starts afresh for each level, so a category can come back once per level.
        for (const QVariantMap &r : db.rows(sql, params)) {
            resultat.trouve = true;
            const QVariant cat = r.value(QStringLiteral("categorie"));
            if (cat.isNull() || cat.toString() == precedente)
                continue;
            InfoRecordBattu info;
            info.performance = champ(r, "performance");
            info.performanceN = r.value(QStringLiteral("performancen")).toInt();
            info.categorie = cat.toString();
            info.nom = champ(r, "nom");
            info.prenom = champ(r, "prenom");
            info.niveau = niveau;
            resultat.records.append(info);
            precedente = info.categorie;
        }
    }
    return resultat;
}

namespace
{
// The separator character keeps the three parts apart, so that two different sets of values cannot
// run together into one key. Case folding makes "d" and "D" share a group, in place of the
// database's comparison without case.
QString cleGroupe(const QString &niveau, const QString &sexe, const QString &rattachement)
{
    return niveau.toCaseFolded() + QChar(0x1f) + sexe.toCaseFolded() + QChar(0x1f) + rattachement.toCaseFolded();
}
} // namespace

// The reference returned points into the cache and may stop being valid once another event is
// added, so it must be used before the next call. An event without records is cached too, as an
// empty set, and is not queried again.
const RechercheRecords::Groupes &RechercheRecords::recordsEpreuve(const QString &codeAppel)
{
    auto connue = m_epreuves.constFind(codeAppel);
    if (connue != m_epreuves.cend())
        return *connue;
    // As the search reads them: only the categories of tCategorie, by their
    // Ordre, then by performance.
    Groupes groupes;
    // MIN(Ordre) and EXISTS replace the join of the query search: a category with several rows in
    // tCategorie neither repeats its records nor loses its rank.
    for (const QVariantMap &r :
         m_db.rows(QStringLiteral("SELECT tRecord.*, (SELECT MIN(Ordre) FROM tCategorie WHERE tCategorie.Categorie = "
                                  "tRecord.Categorie) AS OrdreCategorie FROM tRecord WHERE CodeAppel = ? AND EXISTS "
                                  "(SELECT 1 FROM tCategorie WHERE tCategorie.Categorie = tRecord.Categorie) "
                                  "ORDER BY OrdreCategorie, PerformanceN, NoRecord"),
                   {texteNonNul(codeAppel)})) {
        Ligne l;
        l.info.performance = champ(r, "performance");
        l.info.performanceN = r.value(QStringLiteral("performancen")).toInt();
        l.info.categorie = r.value(QStringLiteral("categorie")).toString();
        l.info.nom = champ(r, "nom");
        l.info.prenom = champ(r, "prenom");
        l.niveau = champ(r, "record");
        l.sexe = champ(r, "sexe");
        l.rattachement = champ(r, "rattachement");
        // Kept as a variant beside the integer in `info`, where a missing value reads as 0 and
        // could pass for a real performance.
        l.performanceN = r.value(QStringLiteral("performancen"));
        if (r.value(QStringLiteral("categorie")).isNull())
            l.info.categorie = QString(); // a Null category: found, never taken
        // Appending keeps the order of the SELECT within each group; the search relies on it to
        // take the first record of a category.
        groupes[cleGroupe(l.niveau, l.sexe, l.rattachement)].append(l);
    }
    return *m_epreuves.insert(codeAppel, groupes);
}

const QStringList &RechercheRecords::categoriesOfficielles(const QString &categorie)
{
    // The key is the category as spelled by the caller: "es" and "ES" take two entries holding the
    // same list.
    auto connue = m_categories.constFind(categorie);
    if (connue == m_categories.cend())
        connue = m_categories.insert(categorie, ListeCategOfficielle(m_db, categorie));
    return *connue;
}

// Gives the same result as RechercherRecordBattu from the cached groups. A level costs one lookup
// by key, then a pass over the records of that group.
RecordsBattus RechercheRecords::rechercher(const RecordCherche &c)
{
    // The timing kinds compare other records: the search itself.
    if (c.chrono == QLatin1String("E") || c.chrono == QLatin1String("M"))
        return RechercherRecordBattu(m_db, c);
    // Text fields compare as the file's NOCASE collation does.
    const auto egal = [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; };
    QStringList categories;
    if (c.categorie.compare(QLatin1String("VE"), Qt::CaseInsensitive) == 0)
        categories = {QStringLiteral("VE"), QStringLiteral("SE"), texteNonNul(c.categorieVx),
                      texteNonNul(c.categorieMx)};
    else
        categories = categoriesOfficielles(c.categorie);
    const auto dansListe = [&](const QString &categorie) {
        for (const QString &x : categories)
            if (egal(x, categorie))
                return true;
        return false;
    };

    RecordsBattus resultat;
    // Safe to hold through the loop: nothing below adds an event to the cache.
    const Groupes &groupes = recordsEpreuve(c.codeAppel);
    for (const QString &niveau : m_niveaux) {
        const QString rattachement = niveau == QLatin1String("D")   ? texteNonNul(c.noDept)
                                     : niveau == QLatin1String("R") ? texteNonNul(c.noLigue)
                                                                    : QString("");
        // The key has to be composed exactly as in recordsEpreuve: level, sex, attachment. For N,
        // E and M the empty attachment selects the records without one.
        const auto groupe = groupes.constFind(cleGroupe(niveau, texteNonNul(c.sexe), rattachement));
        if (groupe == groupes.cend())
            continue;
        QString precedente("");
        for (const Ligne &l : *groupe) {
            // A record without a value is passed over, as SQL's >= would do with NULL. Equality
            // counts: for a performance of 1105, a record of 1105 is kept and one of 1100 is not.
            if (l.performanceN.isNull() || l.performanceN.toLongLong() < c.performance)
                continue;
            if (l.info.categorie.isNull()) {
                resultat.trouve = true;
                continue;
            }
            if (!dansListe(l.info.categorie))
                continue;
            // Set before the test for a repeated category, so it tells that a record matched,
            // whether or not this row is added to the list.
            resultat.trouve = true;
            if (l.info.categorie == precedente)
                continue;
            // A copy, because the cached line serves later searches and has no level in its
            // `info`; the level is filled in only on the copy.
            InfoRecordBattu info = l.info;
            info.niveau = niveau;
            resultat.records.append(info);
            precedente = info.categorie;
        }
    }
    return resultat;
}

} // namespace qp::records
