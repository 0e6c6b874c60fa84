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

bool RechercherRecordBattu(Database &db, const QString &codeAppel, const QString &categorie, const QString &sexe,
                           qint32 performance, const QString &noLigue, const QString &noDept,
                           QList<InfoRecordBattu> &records, const QString &jointure, const QString &ordre,
                           const QString &ordreManuel, const QString &chrono, const QString &categorieVx,
                           const QString &categorieMx)
{
    const bool veterans = categorie == QLatin1String("VE");
    SqlInList categories;
    if (veterans)
        categories =
            SqlInList::of({QStringLiteral("VE"), QStringLiteral("SE"), texte(categorieVx), texte(categorieMx)});
    else
        categories = ListeCategOfficielleSql(db, categorie);

    // The performance condition and its order, the same for every level.
    QString condition;
    QVariantList conditionParams;
    QString ordreRequete = ordre;
    const bool chronoConnu = chrono == QLatin1String("E") || chrono == QLatin1String("M");
    if (!chronoConnu) {
        condition = QStringLiteral(" AND PerformanceN >= ?");
        conditionParams << performance;
    } else if (epreuveCourte(codeAppel)) {
        condition = QStringLiteral(" AND Chrono = ? AND PerformanceN >= ?");
        conditionParams << chrono << performance;
    } else if (chrono == QLatin1String("E")) {
        condition =
            QStringLiteral(" AND ((Chrono = ? AND PerformanceN >= ?) OR (Chrono = ? AND PerformanceN * 10 >= ?))");
        conditionParams << QStringLiteral("E") << performance << QStringLiteral("M") << performance;
    } else {
        const qint64 dix = static_cast<qint64>(performance) * 10;
        if (dix > std::numeric_limits<qint32>::max() || dix < std::numeric_limits<qint32>::min())
            throw rt::error(rt::kOverflow);
        condition = QStringLiteral(" AND ((Chrono = ? AND PerformanceN >= ?) OR (Chrono = ? AND PerformanceN >= ?))");
        conditionParams << QStringLiteral("M") << performance << QStringLiteral("E") << static_cast<qint32>(dix);
        // Without an order of its own, the rows of one category would not
        // come together and the best of them would not come first.
        if (!ordreManuel.isEmpty())
            ordreRequete = ordreManuel;
    }

    // A call that takes no record must not leave the records of an earlier
    // call to be read as this one's.
    records.clear();
    bool trouve = false;
    const OrderedMap<QString> niveaux = GetDicoNiveauRecord(false);
    for (const QString &niveau : niveaux.keys()) {
        const QString rattachement = niveau == QLatin1String("D")   ? texte(noDept)
                                     : niveau == QLatin1String("R") ? texte(noLigue)
                                                                    : QString("");
        QString sql = QStringLiteral("SELECT DISTINCT tRecord.* FROM tRecord, tCategorie WHERE CodeAppel = ? "
                                     "AND Record = ? AND tRecord.Sexe = ? AND Rattachement = ?"
                                     " AND tRecord.Categorie IN ") +
                      categories.placeholders + condition + jointure + QLatin1Char(' ') + ordreRequete;
        QVariantList params{texte(codeAppel), niveau, texte(sexe), rattachement};
        params += categories.values;
        params += conditionParams;

        QSqlQuery q = db.query(sql, params);
        const QSqlRecord r = q.record();
        const int colCategorie = r.indexOf(QStringLiteral("categorie"));
        QString precedente("");
        bool lignes = false;
        while (q.next()) {
            lignes = true;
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
            records.append(info);
            precedente = info.categorie;
        }
        if (lignes)
            trouve = true;
    }
    return trouve;
}

bool RechercherRecordBattu(Database &db, const QString &codeAppel, const QString &categorie, const QString &sexe,
                           qint32 performance, const QString &noLigue, const QString &noDept,
                           QList<InfoRecordBattu> &records, const QString &chrono, const QString &categorieVx,
                           const QString &categorieMx)
{
    return RechercherRecordBattu(db, codeAppel, categorie, sexe, performance, noLigue, noDept, records,
                                 kJointureRecordCategorie, kOrdreRecordBattu, QString(""), chrono, categorieVx,
                                 categorieMx);
}

} // namespace qp::records
