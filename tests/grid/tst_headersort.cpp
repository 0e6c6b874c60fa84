// A header click on a column that shows a value held as text beside its
// number (a time, a performance, points) orders the rows by the number: as
// text, 10'05'' came before 9'58''. Every grid of the program's list, every
// column of its declaration: nothing here names a grid or a column, so that
// one added later is swept as well.

#include "core/HelpersGrille.h"
#include "database/Catalogue.h"
#include "grid/GridModel.h"
#include "shell/GrillesProgramme.h"

#include <QTest>

#include <algorithm>
#include <optional>

using namespace qp;

namespace
{

bool estNombre(schema::FieldType t)
{
    return t == schema::FieldType::Byte || t == schema::FieldType::Integer || t == schema::FieldType::Long ||
           t == schema::FieldType::Double;
}

// The numeric twin of a column shown as text: the number F + "n" beside the
// text F, or F beside its text F + "formate". Taken from the catalogue for a
// stored field, or from the fields the grid's query computes (a stored text
// with no number beside it, as the lap's speed, gets one there).
std::optional<QString> jumeauNumerique(const grid::Column &c, const QList<grid::Column> &colonnes)
{
    QStringList candidats{c.field + QLatin1Char('n')};
    if (c.field.endsWith(QLatin1String("formate")))
        candidats << c.field.chopped(7);
    const auto calcule = [&colonnes](const QString &f) {
        return std::ranges::any_of(colonnes, [&f](const grid::Column &o) { return o.table.isEmpty() && o.field == f; });
    };
    if (c.table.isEmpty()) {
        for (const QString &f : candidats)
            if (std::ranges::any_of(colonnes, [&f](const grid::Column &o) { return o.field == f; }))
                return f;
        return std::nullopt;
    }
    const schema::TableDef &t = schema::table(c.table);
    const schema::FieldDef *shown = t.field(c.field);
    if (!shown || !shown->isText())
        return std::nullopt;
    for (const QString &f : candidats)
        if (const schema::FieldDef *twin = t.field(f); (twin && estNombre(twin->type)) || (!twin && calcule(f)))
            return f;
    return std::nullopt;
}

} // namespace

class TestHeaderSort : public QObject
{
    Q_OBJECT
private slots:
    void textColumnsSortOnTheirNumber_data();
    void textColumnsSortOnTheirNumber();
    void sweepFindsColumns();
};

void TestHeaderSort::textColumnsSortOnTheirNumber_data()
{
    QTest::addColumn<int>("grille");
    QTest::addColumn<int>("colonne");
    QTest::addColumn<QString>("jumeau");
    const QList<shell::GrilleProgramme> grilles = shell::grillesProgramme();
    for (int n = 0; n < grilles.size(); ++n) {
        const shell::GrilleProgramme &g = grilles[n];
        for (int i = 0; i < g.table.size(); ++i) {
            const grid::Column &c = g.table[i];
            if (c.caption.isEmpty() || !c.visible || !c.sortable)
                continue;
            if (const std::optional<QString> twin = jumeauNumerique(c, g.table))
                QTest::newRow(qPrintable(g.proprietaire + QStringLiteral(" / ") + c.caption)) << n << i << *twin;
        }
    }
}

void TestHeaderSort::textColumnsSortOnTheirNumber()
{
    QFETCH(int, grille);
    QFETCH(int, colonne);
    QFETCH(QString, jumeau);
    const QList<grid::Column> colonnes = shell::grillesProgramme().at(grille).table;
    QVERIFY2(std::ranges::any_of(colonnes, [&jumeau](const grid::Column &o) { return o.field == jumeau; }),
             qPrintable(jumeau + " is not among the grid's fields: the header click cannot sort on it"));
    const QString tri = grid::headerSortField(colonnes, colonne);
    // The cumulated distance of a lap sorts on the lap number, as the lap's
    // label does: within a result's laps, the distance grows with the lap.
    if (colonnes[colonne].field == QLatin1String("cumul") && tri == QLatin1String("notour"))
        return;
    QCOMPARE(tri, jumeau);
}

// The sweep above reads the program's list: a list without its grids, or
// twins no longer found, would pass it empty.
void TestHeaderSort::sweepFindsColumns()
{
    int colonnes = 0;
    for (const shell::GrilleProgramme &g : shell::grillesProgramme())
        for (const grid::Column &c : g.table)
            colonnes += c.visible && jumeauNumerique(c, g.table) ? 1 : 0;
    QVERIFY(colonnes > 0);
}

QTEST_GUILESS_MAIN(TestHeaderSort)
#include "tst_headersort.moc"
