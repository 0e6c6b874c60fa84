/*
 * Answers small questions for grids, lists and windows: which field to sort on, where a window
 * goes, which item matches, whether a field exists. Most of the functions work on their arguments
 * alone; the last two read the database, and the table check passes the driver's record to the
 * same name search that serves any other record. Nothing is kept between calls but the constant
 * table of sort fields.
 */
#include "core/HelpersGrille.h"

#include "core/Runtime.h"

#include <QHash>
#include <algorithm>
#include <numeric>

namespace qp
{

QString GetChampTriNumerique(const QString &champ)
{
    static const QHash<QString, QString> sortFields = {
        {QStringLiteral("perfengagement"), QStringLiteral("perfengagementn")},
        {QStringLiteral("performance"), QStringLiteral("performancen")},
        {QStringLiteral("performancecumul"), QStringLiteral("performancecumuln")},
        {QStringLiteral("performanceind"), QStringLiteral("performanceindn")},
        {QStringLiteral("perfmin"), QStringLiteral("perfminn")},
        {QStringLiteral("libtour"), QStringLiteral("notour")},
        {QStringLiteral("cumul"), QStringLiteral("notour")},
    };
    return sortFields.value(champ, champ);
}

void TrierTableau(QList<qint32> &keys, QList<qint32> &values)
{
    // With lists of unequal length only the common part is sorted; the tail of the longer one
    // stays as it is.
    const qsizetype n = std::min(keys.size(), values.size());
    QList<qsizetype> order(n);
    std::iota(order.begin(), order.end(), 0);
    // Positions are sorted rather than keys, so that one order serves both lists: keys 3, 1, 2
    // give the order 1, 2, 0.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return keys[a] < keys[b]; });
    // Filled apart first, because writing straight into the lists would overwrite entries still to
    // be read.
    QList<qint32> k(n), v(n);
    for (qsizetype i = 0; i < n; ++i) {
        k[i] = keys[order[i]];
        v[i] = values[order[i]];
    }
    for (qsizetype i = 0; i < n; ++i) {
        keys[i] = k[i];
        values[i] = v[i];
    }
}

bool IsChampExiste(const QSqlRecord &record, const QString &champ)
{
    for (int i = 0; i < record.count(); ++i)
        if (record.fieldName(i).compare(champ, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString CleControlePage(const QString &nomControle)
{
    // A name of three characters or fewer gives an empty key.
    return nomControle.mid(3).toLower();
}

Position CentrerForm(const Position &current, double width, double height, double screenWidth, double screenHeight)
{
    Position p = current;
    // A window 800 wide on a screen 1000 wide gets a left of 100.
    if (screenWidth > width)
        p.left = (screenWidth - width) / 2;
    if (screenHeight > height)
        p.top = (screenHeight - height) / 2;
    return p;
}

std::optional<int> IndexItemPremiersCaracteres(const QStringList &items, const QString &valeur, int n)
{
    for (int i = 0; i < items.size(); ++i) {
        const QString debut = n > 0 ? items[i].left(n) : items[i];
        if (debut.compare(valeur, Qt::CaseInsensitive) == 0)
            return i;
    }
    return std::nullopt;
}

std::optional<LigueDept> LireLigueDeptEquipe(Database &db, const EquipeCherchee &equipe)
{
    QString sql = QStringLiteral("SELECT NoLigue, NoDept FROM tEquipe WHERE NoCompetition = ? AND NomEquipe = ?");
    QVariantList params{equipe.noCompetition, equipe.nomEquipe};
    // Without a numeric index the name alone decides.
    if (isNumeric(equipe.indiceEquipe)) {
        sql += QStringLiteral(" AND IndiceEquipe = ?");
        params << *toNumber(nzText(equipe.indiceEquipe));
    }
    // When several rows match, the lowest NoEquipe is taken.
    sql += QStringLiteral(" ORDER BY NoEquipe");
    QSqlQuery q = db.query(sql, params);
    if (!q.next())
        return std::nullopt;
    return LigueDept{nzText(q.value(0)), nzText(q.value(1))};
}

bool IsChampExisteTable(Database &db, const QString &champ, const QString &table)
{
    // The driver reads the table's columns by name: nothing is pasted into SQL.
    return IsChampExiste(db.connection().record(table), champ);
}

} // namespace qp
