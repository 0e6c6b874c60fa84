// Two workstations on one base, typing the same rows. A row is written only
// while it still holds what this workstation read of it: the cells it writes
// and the links that say whose it is (the entry, the athlete, the bib, the
// team, the relay leg). Swept over every grid of the program (taken from
// the program's list of its grids, so that a grid added later is swept
// without being named): another workstation, with its own connection on the
// base, changes the cell being typed, another cell of the row, the row's
// link, or deletes the row; then this one types and leaves the cell and the
// row. Expected, from the rule: the other's values all still stored; nothing
// typed here written where it collided, nor onto another runner; the
// collision told exactly once; and where nothing collided, the value typed
// stored as it is when one workstation types alone.

#include "BancGrilles.h"

#include "database/Catalogue.h"
#include "database/RowWriter.h"
#include "grid/GridModel.h"
#include "grid/ui/GridDelegate.h"
#include "grid/ui/GridView.h"
#include "platform/Database.h"
#include "shell/GrillesProgramme.h"
#include "testsupport/BancSaisie.h"
#include "testsupport/GridTyping.h"
#include "testsupport/ProgramRun.h"
#include "testsupport/ScriptedInteraction.h"
#include "workspace/ui/CompetitionWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QSqlQuery>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using namespace qp;
using namespace qp::test;
using namespace qp::test::grilles;
using grid::ui::GridDelegate;
using grid::ui::GridView;

namespace
{

// What the other workstation does on the row this one types on.
enum class Autre {
    Rien,         // nothing: the value typed is stored as when alone
    MemeCellule,  // the cell typed here, another value
    AutreCellule, // another cell of the same row
    Relie,        // the row given another entry, athlete, bib, team or leg
    Supprime      // the row deleted
};

const char *nomAutre(Autre a)
{
    switch (a) {
    case Autre::Rien:
        return "nothing elsewhere";
    case Autre::MemeCellule:
        return "the same cell changed elsewhere";
    case Autre::AutreCellule:
        return "another cell changed elsewhere";
    case Autre::Relie:
        return "the row re-linked elsewhere";
    case Autre::Supprime:
        return "the row deleted elsewhere";
    }
    return "";
}

// How the cell is left (Enter, Tab), then the row (Down, a click on another
// row, another node of the tree or, for a window, its close box).
enum class Sortie { EntreeBas, TabBas, EntreeClic, TabAilleurs, EntreeAilleurs };

const char *nomSortie(Sortie s)
{
    switch (s) {
    case Sortie::EntreeBas:
        return "Enter, Down";
    case Sortie::TabBas:
        return "Tab, Down";
    case Sortie::EntreeClic:
        return "Enter, a click on another row";
    case Sortie::TabAilleurs:
        return "Tab, the tree or the close box";
    case Sortie::EntreeAilleurs:
        return "Enter, the tree or the close box";
    }
    return "";
}

// The key of the row of `table` that the grid's row `ligne` shows: its own
// key for the base table, the joined key column's value for a joined table.
QVariant cleDansTable(const grid::GridModel &m, int ligne, const QString &table)
{
    const grid::Declaration &d = m.declaration();
    if (schema::sameName(d.base.table, table))
        return m.key(ligne);
    for (const grid::JoinedTable &j : d.joined)
        if (schema::sameName(j.table, table))
            return m.recordValue(ligne, m.column(j.keyColumn));
    return {};
}

QString champCle(const QString &table)
{
    const schema::TableDef &t = schema::table(table);
    const schema::IndexDef *pk = t.primaryIndex();
    return pk && !pk->fields.isEmpty() ? pk->fields.first() : QString();
}

// A value of the field that is neither what the row holds nor `evite`.
QVariant autreValeur(const schema::FieldDef &f, const QVariant &actuelle, const QString &evite)
{
    using schema::FieldType;
    switch (f.type) {
    case FieldType::Boolean:
        return Database::fromStored(actuelle) ? 0 : -1;
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long:
    case FieldType::Double: {
        qint64 n = actuelle.toLongLong() % 50 + 7;
        while (QString::number(n) == evite || n == actuelle.toLongLong())
            ++n;
        return n;
    }
    case FieldType::Date:
        return QStringLiteral("2001-02-03");
    default: {
        QString t = QStringLiteral("ZQ");
        if (t.compare(evite, Qt::CaseInsensitive) == 0 || t == actuelle.toString())
            t = QStringLiteral("QZ");
        return f.size > 0 ? t.left(f.size) : t;
    }
    }
}

// A visible, editable column of the row written into the base or a joined
// table, other than `colonne` and in the same table as it, that the value
// typed in `colonne` does not write too (`derives`): -1 when none.
int autreColonneEcrite(const GridView &v, int colonne, const QSet<QString> &derives)
{
    const grid::GridModel &m = *v.gridModel();
    const QString table = m.columnDef(colonne).table;
    for (int c = 0; c < m.columnCount(); ++c) {
        const grid::Column &col = m.columnDef(c);
        if (c != colonne && col.writable && !col.locked && col.visible && !v.isColumnHidden(c) &&
            schema::sameName(col.table, table) && col.field != m.columnDef(colonne).field &&
            !schema::isLinkField(col.table, col.field) && !derives.contains(col.field))
            return c;
    }
    return -1;
}

// A link column of the base table the grid shows, whose value on the other
// row differs from that of `ligne`: -1 when none.
int colonneLien(const grid::GridModel &m, int ligne)
{
    const int autre = 1 - ligne;
    for (int c = 0; c < m.columnCount(); ++c) {
        const grid::Column &col = m.columnDef(c);
        if (schema::sameName(col.table, m.declaration().base.table) && schema::isLinkField(col.table, col.field) &&
            col.field != m.declaration().base.key && schema::table(col.table).hasField(col.field) && m.rowCount() > 1 &&
            !m.recordValue(autre, c).isNull() &&
            m.recordValue(autre, c).toString() != m.recordValue(ligne, c).toString())
            return c;
    }
    return -1;
}

// The tables a deletion of a row of `table` can reach through the cascades.
QStringList tablesAtteintes(const QString &table)
{
    QStringList out{table};
    for (qsizetype i = 0; i < out.size(); ++i)
        for (const schema::RelationDef &r : schema::catalogue().relationsFrom(out[i]))
            if (r.cascadeDelete() && !out.contains(r.foreignTable, Qt::CaseInsensitive))
                out << r.foreignTable;
    return out;
}

QString texteChangement(const Changement &c)
{
    if (c.ajoutee)
        return QStringLiteral("%1 row %2 added").arg(c.table).arg(c.ligne);
    if (c.otee)
        return QStringLiteral("%1 row %2 removed").arg(c.table).arg(c.ligne);
    return QStringLiteral("%1 row %2 %3=%4").arg(c.table).arg(c.ligne).arg(c.champ, c.apres.toString());
}

QStringList textesChangements(const QList<Changement> &l)
{
    QStringList out;
    for (const Changement &c : l)
        out << texteChangement(c);
    out.sort();
    return out;
}

} // namespace

class TestMultiStation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyWrittenGridIsSwept();
    void anotherWorkstationOnTheRowTyped_data();
    void anotherWorkstationOnTheRowTyped();
    void everyWrittenCellChangedElsewhere_data();
    void everyWrittenCellChangedElsewhere();
    void cleanupTestCase();

private:
    Banc &banc();
    // The surface's valid value, or none.
    static std::optional<ValeurPrise> valeurDe(const QString &surface);
    // The other workstation's write, as its own connection makes it; the
    // tables it changed noted, so that the base is put back after the case.
    void ecrireAilleurs(const QString &sql, const QVariantList &params, const QStringList &tables);
    // The row and cell typed over on the surface shown (`v`), and the key of
    // the typed cell's row in its own table.
    struct Ligne {
        int ligne = -1;
        int colonne = -1;
        QVariant cleTable;
    };
    std::optional<Ligne> ligneTapee(int surface, GridView *&v);
    // The value typed into the row, then the cell and the row left that way.
    void taperEtQuitter(GridView &v, int ligne, int colonne, const QString &texte, Sortie sortie);
    // The fields the surface's value, typed alone, writes besides itself.
    QSet<QString> champsDerives(int surface);
    std::unique_ptr<Banc> m_banc;
    QHash<int, QSet<QString>> m_derives;
};

Banc &TestMultiStation::banc()
{
    if (!m_banc) {
        m_banc = std::make_unique<Banc>();
        m_banc->preparer();
    }
    return *m_banc;
}

void TestMultiStation::cleanupTestCase()
{
    m_banc.reset();
}

std::optional<ValeurPrise> TestMultiStation::valeurDe(const QString &surface)
{
    for (const ValeurPrise &v : valeursPrises())
        if (v.surface == surface)
            return v;
    return std::nullopt;
}

void TestMultiStation::ecrireAilleurs(const QString &sql, const QVariantList &params, const QStringList &tables)
{
    Banc &b = banc();
    {
        Database poste;
        poste.open(b.db().path());
        QVERIFY2(poste.exec(sql, params) >= 1, qPrintable(sql));
    }
    for (const QString &t : tables)
        b.db().exec(QStringLiteral("INSERT OR IGNORE INTO qp_modifiees VALUES (?)"), {t});
}

// Every grid of the program that writes a typed cell into the base has a
// surface here and a value its rule takes, so that the sweep below types
// into it; a grid added later fails here until it has both.
void TestMultiStation::everyWrittenGridIsSwept()
{
    Banc &b = banc();
    QStringList manquantes;
    for (const shell::GrilleProgramme &g : shell::grillesProgramme()) {
        const bool ecrite = std::any_of(g.table.begin(), g.table.end(), [](const grid::Column &c) {
            return c.writable && !c.locked && c.visible && !c.table.isEmpty();
        });
        if (!ecrite)
            continue;
        bool atteinte = false;
        for (const Surface &s : std::as_const(b.surfaces))
            if (s.colonnes == g.colonnes && valeurDe(s.nom))
                atteinte = true;
        if (!atteinte)
            manquantes << g.proprietaire;
    }
    QVERIFY2(manquantes.isEmpty(), qPrintable("not swept: " + manquantes.join(", ")));
}

void TestMultiStation::anotherWorkstationOnTheRowTyped_data()
{
    QTest::addColumn<int>("surface");
    QTest::addColumn<Autre>("autre");
    QTest::addColumn<Sortie>("sortie");
    Banc &b = banc();
    for (int s = 0; s < b.surfaces.size(); ++s) {
        if (!valeurDe(b.surfaces[s].nom))
            continue;
        for (const Autre a : {Autre::Rien, Autre::MemeCellule, Autre::AutreCellule, Autre::Relie, Autre::Supprime})
            for (const Sortie o :
                 {Sortie::EntreeBas, Sortie::TabBas, Sortie::EntreeClic, Sortie::TabAilleurs, Sortie::EntreeAilleurs})
                QTest::newRow(
                    qPrintable(QStringLiteral("%1 / %2 / %3").arg(b.surfaces[s].nom, nomAutre(a), nomSortie(o))))
                    << s << a << o;
    }
}

void TestMultiStation::anotherWorkstationOnTheRowTyped()
{
    QFETCH(int, surface);
    QFETCH(Autre, autre);
    QFETCH(Sortie, sortie);
    Banc &b = banc();
    const ValeurPrise valeur = *valeurDe(b.surfaces[surface].nom);
    // What the value typed writes besides itself (a ranking, a validity
    // code): no other workstation's cell to keep.
    const QSet<QString> derives = champsDerives(surface);
    GridView *v = nullptr;
    const auto laisser = qScopeGuard([&b, &v] { b.laisser(v); });
    const std::optional<Ligne> l = ligneTapee(surface, v);
    QVERIFY(l);
    grid::GridModel &m = *v->gridModel();
    const int colonne = l->colonne;
    const int ligne = l->ligne;
    const grid::Column col = m.columnDef(colonne);
    const QString base = m.declaration().base.table;
    const QVariant cle = m.key(ligne);
    QVERIFY(!cle.isNull());

    // What the other workstation writes, and what must still be stored.
    QString champAutre;
    QString tableAutre;
    QVariant cleAutre;
    QVariant valeurAutre;
    switch (autre) {
    case Autre::Rien:
        break;
    case Autre::MemeCellule:
    case Autre::AutreCellule: {
        const int c = autre == Autre::MemeCellule ? colonne : autreColonneEcrite(*v, colonne, derives);
        if (c < 0)
            QSKIP("no other cell of that table on the row");
        tableAutre = m.columnDef(c).table;
        champAutre = m.columnDef(c).field;
        cleAutre = cleDansTable(m, ligne, tableAutre);
        QVERIFY(!cleAutre.isNull());
        valeurAutre = autreValeur(*schema::table(tableAutre).field(champAutre), m.recordValue(ligne, c), valeur.tape);
        ecrireAilleurs(
            QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(tableAutre, champAutre, champCle(tableAutre)),
            {valeurAutre, cleAutre}, {tableAutre});
        break;
    }
    case Autre::Relie: {
        const int c = colonneLien(m, ligne);
        if (c < 0)
            QSKIP("the grid shows no link of its rows");
        tableAutre = base;
        champAutre = m.columnDef(c).field;
        cleAutre = cle;
        valeurAutre = m.recordValue(1 - ligne, c);
        ecrireAilleurs(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(base, champAutre, champCle(base)),
                       {valeurAutre, cle}, {base});
        break;
    }
    case Autre::Supprime:
        ecrireAilleurs(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(base, champCle(base)), {cle},
                       tablesAtteintes(base));
        break;
    }
    const QStringList avant = textesChangements(b.instantane->changements());
    b.ui.messages.clear();
    b.ui.errorDialogs.clear();

    taperEtQuitter(*v, ligne, colonne, valeur.tape, sortie);

    if (!champAutre.isEmpty() && autre != Autre::Supprime) {
        const QVariant stocke =
            b.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(champAutre, tableAutre, champCle(tableAutre)),
                     {cleAutre});
        QVERIFY2(stocke.toString() == valeurAutre.toString(),
                 qPrintable(QStringLiteral("%1.%2 = %3, the other wrote %4")
                                .arg(tableAutre, champAutre, stocke.toString(), valeurAutre.toString())));
    }
    const QStringList boites = b.ui.messageTexts();
    const QStringList apres = textesChangements(b.instantane->changements());
    // A cell a value written here was worked out from (a record's label from
    // its category) collides as the value itself would.
    QStringList sources;
    for (int c = 0; c < m.columnCount(); ++c)
        if (derives.contains(m.columnDef(c).field))
            sources += m.columnDef(c).builtFrom;
    const bool collision = autre == Autre::MemeCellule || autre == Autre::Relie || autre == Autre::Supprime ||
                           (autre == Autre::AutreCellule && sources.contains(champAutre));
    if (collision) {
        // Told once; nothing of this one's stored: the base holds what the
        // other workstation left, and only that.
        QVERIFY2(boites.size() == 1, qPrintable(boites.join(" | ")));
        QVERIFY2(boites.first().startsWith(autre == Autre::Supprime
                                               ? QStringLiteral("Cette ligne a été supprimée sur un autre poste")
                                               : QStringLiteral("Cette ligne a été modifiée sur un autre poste")),
                 qPrintable(boites.first()));
        QVERIFY2(apres == avant, qPrintable(apres.join(", ") + " / " + avant.join(", ")));
    } else {
        QVERIFY2(boites.isEmpty(), qPrintable(boites.join(" | ")));
        // The value typed stored in its field, as when alone; the other's
        // kept beside it.
        const QVariant tapee =
            b.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(col.field, col.table, champCle(col.table)),
                     {l->cleTable});
        QCOMPARE(tapee.toString(), valeur.montre);
        const QString tapeeIci =
            QStringLiteral("%1 row %2 %3=").arg(col.table).arg(l->cleTable.toLongLong()).arg(col.field);
        for (const QString &c : avant)
            QVERIFY2(apres.contains(c) || c.startsWith(tapeeIci, Qt::CaseInsensitive),
                     qPrintable(c + " lost: " + apres.join(", ")));
    }
}

std::optional<TestMultiStation::Ligne> TestMultiStation::ligneTapee(int surface, GridView *&v)
{
    Banc &b = banc();
    const ValeurPrise valeur = *valeurDe(b.surfaces[surface].nom);
    v = b.montrerDeNouveau(surface);
    if (!v || !v->gridModel() || v->gridModel()->rowCount() < 2)
        return std::nullopt;
    grid::GridModel &m = *v->gridModel();
    const int colonne = m.column(valeur.champ);
    if (colonne < 0)
        return std::nullopt;
    const grid::Column col = m.columnDef(colonne);
    const auto montre = [&](int r) { return m.data(m.index(r, colonne), Qt::DisplayRole).toString() == valeur.montre; };
    // The row typed over does not show the value already (typed again, it
    // is no edit): the first that does not, else the first emptied first.
    int ligne = montre(0) ? (montre(1) ? -1 : 1) : 0;
    if (ligne < 0) {
        const QVariant cle = cleDansTable(m, 0, col.table);
        b.db().exec(
            QStringLiteral("UPDATE %1 SET %2 = NULL WHERE %3 = ?").arg(col.table, col.field, champCle(col.table)),
            {cle});
        const QVariant cleGrille = m.key(0);
        m.reload();
        ligne = m.rowOfKey(cleGrille);
        if (ligne < 0 || montre(ligne))
            return std::nullopt;
    }
    return Ligne{ligne, colonne, cleDansTable(m, ligne, col.table)};
}

void TestMultiStation::taperEtQuitter(GridView &v, int ligne, int colonne, const QString &texte, Sortie sortie)
{
    Banc &b = banc();
    grid::GridModel &m = *v.gridModel();
    const QVariant cle = m.key(ligne);
    QApplication::setActiveWindow(v.window());
    v.setFocus();
    v.setCurrentCell(ligne, colonne);
    v.editCurrent();
    QLineEdit *e = v.cellEditor();
    QVERIFY(e);
    e->selectAll();
    taperTexte(e, texte);
    const bool entree = sortie == Sortie::EntreeBas || sortie == Sortie::EntreeClic || sortie == Sortie::EntreeAilleurs;
    QTest::keyClick(e, entree ? Qt::Key_Return : Qt::Key_Tab);
    QCoreApplication::processEvents();
    // The row left next, unless the cell's way left it already (Tab from
    // the row's last cell).
    const int ici = m.rowOfKey(cle);
    if (!v.isVisible() || (!m.hasPending() && v.currentRow() != ici)) {
        QCoreApplication::processEvents();
        return;
    }
    // The other row: below, or above the last one.
    const int autre = ici == m.rowCount() - 1 ? ici - 1 : ici + 1;
    switch (sortie) {
    case Sortie::EntreeBas:
    case Sortie::TabBas:
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &v,
                        autre > ici ? Qt::Key_Down : Qt::Key_Up);
        break;
    case Sortie::EntreeClic:
        if (v.isEditing() && !v.cellEditor()->isModified())
            QTest::keyClick(v.cellEditor(), Qt::Key_Escape);
        QTest::mouseClick(v.viewport(), Qt::LeftButton, {}, v.visualRect(m.index(autre, colonne)).center());
        break;
    case Sortie::TabAilleurs:
    case Sortie::EntreeAilleurs: {
        // The tree when it is in the grid's own window; else the window's
        // close box (a top-level window, or a window of the main one's).
        const auto fenetre = [](QWidget *w) -> QWidget * {
            for (QWidget *p = w; p; p = p->parentWidget())
                if (qobject_cast<QMdiSubWindow *>(p) || p->isWindow())
                    return p;
            return nullptr;
        };
        QWidget *sienne = fenetre(&v);
        if (sienne && sienne == fenetre(b.compet()->tree()))
            b.cliquer(b.compet()->keyOf(b.compet()->tree()->topLevelItem(0)));
        else if (sienne)
            sienne->close();
        break;
    }
    }
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

QSet<QString> TestMultiStation::champsDerives(int surface)
{
    if (const auto it = m_derives.constFind(surface); it != m_derives.cend())
        return *it;
    // The value typed alone, its row left: every field of its row that was
    // written then, whatever its value (a ranking writes its places again).
    Banc &b = banc();
    QSet<QString> derives;
    GridView *v = nullptr;
    if (const std::optional<Ligne> l = ligneTapee(surface, v)) {
        const grid::Column col = v->gridModel()->columnDef(l->colonne);
        const schema::TableDef &table = schema::table(col.table);
        b.db().exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS qp_ecrits (champ TEXT PRIMARY KEY)"));
        b.db().exec(QStringLiteral("DELETE FROM qp_ecrits"));
        for (const schema::FieldDef &f : table.fields)
            b.db().exec(QStringLiteral("CREATE TEMP TRIGGER \"qp_ecrit_%2\" AFTER UPDATE OF \"%2\" ON main.\"%1\" "
                                       "WHEN new.rowid = %3 BEGIN INSERT OR IGNORE INTO qp_ecrits VALUES ('%2'); END")
                            .arg(table.name, f.name)
                            .arg(l->cleTable.toLongLong()));
        taperEtQuitter(*v, l->ligne, l->colonne, valeurDe(b.surfaces[surface].nom)->tape, Sortie::EntreeBas);
        QSqlQuery q = b.db().query(QStringLiteral("SELECT champ FROM qp_ecrits"));
        while (q.next())
            if (q.value(0).toString().compare(col.field, Qt::CaseInsensitive) != 0)
                derives.insert(q.value(0).toString().toLower());
        for (const schema::FieldDef &f : table.fields)
            b.db().exec(QStringLiteral("DROP TRIGGER IF EXISTS \"qp_ecrit_%1\"").arg(f.name));
    }
    b.laisser(v);
    m_derives.insert(surface, derives);
    return derives;
}

// Every cell a user can type into that the grid writes, on every grid: the
// other workstation changed that very cell since this one read the row.
// The value typed here, whatever its rule makes of it, never replaces the
// other's, and one box is told (the collision, or the value's own refusal).
void TestMultiStation::everyWrittenCellChangedElsewhere_data()
{
    QTest::addColumn<int>("surface");
    QTest::addColumn<int>("colonne");
    Banc &b = banc();
    for (int s = 0; s < b.surfaces.size(); ++s) {
        GridView *v = b.montrerDeNouveau(s);
        if (!v || !v->gridModel() || v->gridModel()->rowCount() < 2) {
            QTest::newRow(qPrintable(b.surfaces[s].nom + " : not driven")) << s << -1;
            continue;
        }
        const grid::GridModel &m = *v->gridModel();
        for (int c = 0; c < m.columnCount(); ++c) {
            const grid::Column &col = m.columnDef(c);
            if (v->isColumnHidden(c) || !col.writable || col.locked || col.table.isEmpty() ||
                !b.surfaces[s].balayee(col.field) || !(m.flags(m.index(0, c)) & Qt::ItemIsEditable))
                continue;
            const QVariant autreLigne = m.recordValue(1, c);
            if (autreLigne.isNull() || autreLigne.toString() == m.recordValue(0, c).toString())
                continue;
            QTest::newRow(qPrintable(QStringLiteral("%1 / %2").arg(b.surfaces[s].nom, col.field))) << s << c;
        }
        b.laisser(v);
    }
}

void TestMultiStation::everyWrittenCellChangedElsewhere()
{
    QFETCH(int, surface);
    QFETCH(int, colonne);
    QVERIFY2(colonne >= 0, "not driven");
    Banc &b = banc();
    GridView *v = b.montrerDeNouveau(surface);
    QVERIFY(v);
    const auto laisser = qScopeGuard([&b, &v] { b.laisser(v); });
    grid::GridModel &m = *v->gridModel();
    const grid::Column col = m.columnDef(colonne);
    const QVariant cle = cleDansTable(m, 0, col.table);
    const QVariant cleGrille = m.key(0);
    QVERIFY(!cle.isNull());
    // The value typed: the one the cell holds on the next row, typed as its
    // editor shows it (a time as its digits).
    const QString tape = GridDelegate::editorText(col, m.data(m.index(1, colonne), Qt::EditRole).toString());
    const QVariant autre = autreValeur(*schema::table(col.table).field(col.field), m.recordValue(0, colonne), tape);
    ecrireAilleurs(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(col.table, col.field, champCle(col.table)),
                   {autre, cle}, {col.table});
    b.ui.messages.clear();
    b.ui.errorDialogs.clear();
    QApplication::setActiveWindow(v->window());
    v->setFocus();
    v->setCurrentCell(0, colonne);
    if (col.format == grid::Format::YesNo) {
        // A Yes/No cell takes O or N, written at once.
        QTest::keyClick(v, Database::fromStored(m.recordValue(1, colonne)) ? Qt::Key_O : Qt::Key_N);
    } else {
        v->editCurrent();
        QLineEdit *e = v->cellEditor();
        QVERIFY(e);
        e->selectAll();
        taperTexte(e, tape);
        // Down leaves the cell and the row at once.
        QTest::keyClick(e, Qt::Key_Down);
    }
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const QVariant stocke = b.scalar(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(col.field, col.table, champCle(col.table)), {cle});
    QCOMPARE(stocke.toString(), autre.toString());
    QStringList boites = b.ui.messageTexts();
    for (const auto &d : std::as_const(b.ui.errorDialogs))
        boites << d.message;
    // Told once, the collision or the value's own refusal; nothing told only
    // when what was typed no longer concerns that row (a name typed that
    // picked another runner for the grid's row).
    QVERIFY2(boites.size() <= 1, qPrintable(boites.join(" | ")));
    if (boites.isEmpty()) {
        const int ici = m.rowOfKey(cleGrille);
        QVERIFY(ici >= 0);
        QVERIFY2(cleDansTable(m, ici, col.table).toString() != cle.toString(),
                 "the typed value was neither written nor told");
    }
}

QP_PROGRAM_TEST_MAIN(TestMultiStation)
#include "tst_multistation.moc"
