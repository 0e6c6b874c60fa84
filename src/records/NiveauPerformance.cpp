#include "records/NiveauPerformance.h"

#include "core/Runtime.h"

#include <QSqlField>
#include <QSqlRecord>

namespace qp::records
{

bool IsGrille2010(const QDate &debutCompetition)
{
    return debutCompetition.isValid() && debutCompetition >= QDate(2010, 1, 1);
}

QString CategorieNiveau(const QString &categorie, bool grille2010)
{
    const QString first = categorie.left(1).toUpper();
    if (first != QLatin1String("M") && first != QLatin1String("F"))
        return categorie;
    return grille2010 ? categorie.mid(1) : QStringLiteral("V");
}

QVariant GetNiveau(Database &db, const LigneNiveau &ligne, const QString &colonne)
{
    const QDate &debutCompetition = ligne.debutCompetition;
    try {
        const bool g2010 = IsGrille2010(debutCompetition);
        const QString table = g2010 ? QStringLiteral("tNiveau2010") : QStringLiteral("tNiveau");
        // The column is an identifier: it must be one of the grid's own.
        const QSqlRecord columns = db.connection().record(table);
        const int at = columns.indexOf(colonne);
        if (colonne.isEmpty() || at < 0)
            return {};
        const QString column = columns.fieldName(at);
        QSqlQuery q = db.query(QStringLiteral("SELECT \"%1\" FROM %2 WHERE CodeAppel = ? AND Sexe = ? "
                                              "AND instr(upper(COALESCE(CategAut, '')), upper(?)) <> 0 "
                                              "ORDER BY rowid")
                                   .arg(column, table),
                               {ligne.codeAppel, ligne.sexe, CategorieNiveau(ligne.categorie, g2010)});
        if (!q.next())
            return {};
        return q.value(0);
    } catch (...) {
        return {};
    }
}

QVariant GetNiveauResultat(Database &db, const LigneNiveau &ligne, const QVariant &performance, const QString &ordreTri)
{
    if (performance.isNull() || nzText(performance).isEmpty())
        return {};
    const QString mapped = CategorieNiveau(ligne.categorie, IsGrille2010(ligne.debutCompetition));
    const NiveauPerformance n = CalculNiveauPerformance(
        db, {ligne.codeAppel, CLng(performance), ordreTri, mapped + ligne.sexe, ligne.debutCompetition, true});
    if (!n.ligneTrouvee || n.niveau.isNull())
        return {};
    return n.niveau;
}

namespace
{

// Columns of a grid row that are no level threshold.
bool isThreshold(const QString &field)
{
    static const QStringList others = {QStringLiteral("codeappel"), QStringLiteral("sexe"), QStringLiteral("categaut"),
                                       QStringLiteral("chrono"), QStringLiteral("formatperf")};
    return !others.contains(field.toLower());
}

// Whether CategAut holds the category as one of its two-character pieces.
bool holdsCategory(const QString &categAut, const QString &categorie)
{
    for (qsizetype i = 0; i + 2 <= categAut.size(); i += 2)
        if (categAut.mid(i, 2).compare(categorie, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

NiveauPerformance CalculNiveauPerformance(Database &db, const PerformanceANiveler &p)
{
    const QString &codeAppel = p.codeAppel;
    const QString &ordreTri = p.ordreTri;
    const QString &categorieSexe = p.categorieSexe;
    const QDate &debutCompetition = p.debutCompetition;
    const bool g2010 = IsGrille2010(debutCompetition);
    const QString table = g2010 ? QStringLiteral("tNiveau2010") : QStringLiteral("tNiveau");
    // The sex is the last character. The category sought is the first two
    // characters of the code in tNiveau2010 ("SEM" gives SE, "1M" gives 1M);
    // the old grid writes each category as one letter ("SEV": seniors,
    // espoirs, veterans), so there the first letter of the code ("SEM"
    // gives S, "VM" gives V).
    const QString sexe = categorieSexe.right(1);
    const bool withCategory = categorieSexe.size() > 1;
    const QString categorie = !withCategory ? QString() : categorieSexe.left(g2010 ? 2 : 1);
    // A database of the current structure has no old grid: a competition
    // before 2010 then has no level rather than a failure.
    if (!g2010 && !db.tableExists(table))
        return {};

    QString sql = QStringLiteral("SELECT n.*, e.FormatPerf FROM %1 n LEFT JOIN tEpreuve e ON n.CodeAppel = e.CodeAppel "
                                 "WHERE n.CodeAppel = ? AND n.Sexe = ?")
                      .arg(table);
    QVariantList params{codeAppel, sexe};
    if (withCategory) {
        sql += QStringLiteral(" AND instr(upper(COALESCE(n.CategAut, '')), upper(?)) > 0");
        params << categorie;
    }
    // The grid's rows in the table's own order: the first that fits wins.
    sql += QStringLiteral(" ORDER BY n.rowid");
    QSqlQuery q = db.query(sql, params);

    bool found = false;
    while (q.next()) {
        // In tNiveau2010 the category must be one of the two-character
        // pieces, not two characters across a piece boundary.
        if (!g2010 || !withCategory || holdsCategory(nzText(q.value(QStringLiteral("CategAut"))), categorie)) {
            found = true;
            break;
        }
    }
    if (!found)
        return {};

    const QSqlRecord row = q.record();
    qint32 perf = p.performance;
    if (!p.chronoInchange && nzText(row.value(QStringLiteral("Chrono"))) == QLatin1String("M") &&
        nzText(row.value(QStringLiteral("FormatPerf"))).contains(QLatin1String("''x"))) {
        QString digits = QString::number(perf);
        digits.chop(1);
        perf = static_cast<qint32>(val(digits));
    }

    NiveauPerformance result;
    result.ligneTrouvee = true;
    const bool smallerIsBetter = ordreTri == QLatin1String("C");
    if (!smallerIsBetter && ordreTri != QLatin1String("D"))
        return result;
    for (int i = 0; i < row.count(); ++i) {
        const QString name = row.fieldName(i);
        const QVariant threshold = row.value(i);
        if (!isThreshold(name) || threshold.isNull())
            continue;
        const qint64 t = threshold.toLongLong();
        if (smallerIsBetter ? perf <= t : perf >= t) {
            result.niveau = name;
            return result;
        }
    }
    return result;
}

} // namespace qp::records
