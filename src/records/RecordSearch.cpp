#include "records/RecordSearch.h"

#include "core/Runtime.h"
#include "records/RecordLabels.h"
#include "records/RecordQueries.h"

#include <QSqlRecord>

namespace qp::records
{

namespace
{

// An absent value binds as the empty text, never as Null.
QString texte(const QString &s)
{
    return s.isNull() ? QString("") : s;
}

bool epreuveCourte(const QString &codeAppel)
{
    return codeAppel < QLatin1String("145") || (codeAppel >= QLatin1String("300") && codeAppel <= QLatin1String("350"));
}

QString champ(const QSqlQuery &q, const QSqlRecord &r, const char *nom)
{
    return nzText(q.value(r.indexOf(QLatin1String(nom))));
}

} // namespace

RecordsBattus RechercherRecordBattu(Database &db, const RecordCherche &c)
{
    const bool veterans = c.categorie == QLatin1String("VE");
    SqlInList categories;
    if (veterans)
        categories =
            SqlInList::of({QStringLiteral("VE"), QStringLiteral("SE"), texte(c.categorieVx), texte(c.categorieMx)});
    else
        categories = GetListeCategOfficielle(db, c.categorie);

    // The performance condition, the same for every level.
    QString condition;
    QVariantList conditionParams;
    const bool chronoConnu = c.chrono == QLatin1String("E") || c.chrono == QLatin1String("M");
    if (!chronoConnu) {
        condition = QStringLiteral(" AND PerformanceN >= ?");
        conditionParams << c.performance;
    } else if (epreuveCourte(c.codeAppel)) {
        condition = QStringLiteral(" AND Chrono = ? AND PerformanceN >= ?");
        conditionParams << c.chrono << c.performance;
    } else if (c.chrono == QLatin1String("E")) {
        condition =
            QStringLiteral(" AND ((Chrono = ? AND PerformanceN >= ?) OR (Chrono = ? AND PerformanceN * 10 >= ?))");
        conditionParams << QStringLiteral("E") << c.performance << QStringLiteral("M") << c.performance;
    } else {
        const qint64 dix = static_cast<qint64>(c.performance) * 10;
        if (dix > std::numeric_limits<qint32>::max() || dix < std::numeric_limits<qint32>::min())
            throw rt::error(rt::kOverflow);
        condition = QStringLiteral(" AND ((Chrono = ? AND PerformanceN >= ?) OR (Chrono = ? AND PerformanceN >= ?))");
        conditionParams << QStringLiteral("M") << c.performance << QStringLiteral("E") << static_cast<qint32>(dix);
    }

    RecordsBattus resultat;
    const OrderedMap<QString> niveaux = GetDicoNiveauRecord(false);
    for (const QString &niveau : niveaux.keys()) {
        const QString rattachement = niveau == QLatin1String("D")   ? texte(c.noDept)
                                     : niveau == QLatin1String("R") ? texte(c.noLigue)
                                                                    : QString("");
        // Joined to tCategorie for its Ordre: the rows of one category come
        // together, the best of them first.
        const QString sql = QStringLiteral("SELECT DISTINCT tRecord.* FROM tRecord, tCategorie WHERE CodeAppel = ? "
                                           "AND Record = ? AND tRecord.Sexe = ? AND Rattachement = ?"
                                           " AND tRecord.Categorie IN ") +
                            categories.placeholders + condition +
                            QStringLiteral(" AND tCategorie.Categorie = tRecord.Categorie"
                                           " ORDER BY Ordre, PerformanceN");
        QVariantList params{texte(c.codeAppel), niveau, texte(c.sexe), rattachement};
        params += categories.values;
        params += conditionParams;

        QSqlQuery q = db.query(sql, params);
        const QSqlRecord r = q.record();
        const int colCategorie = r.indexOf(QStringLiteral("categorie"));
        QString precedente("");
        while (q.next()) {
            resultat.trouve = true;
            const QVariant cat = q.value(colCategorie);
            if (cat.isNull() || cat.toString() == precedente)
                continue;
            InfoRecordBattu info;
            info.performance = champ(q, r, "performance");
            info.performanceN = q.value(r.indexOf(QStringLiteral("performancen"))).toInt();
            info.categorie = cat.toString();
            info.nom = champ(q, r, "nom");
            info.prenom = champ(q, r, "prenom");
            info.niveau = niveau;
            resultat.records.append(info);
            precedente = info.categorie;
        }
    }
    return resultat;
}

} // namespace qp::records
