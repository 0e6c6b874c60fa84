#include "GridFixture.h"

#include "grid/GridModel.h"
#include "testsupport/TestFiles.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace qp;
using namespace qp::grid;
using gridtest::EntryCol;

namespace
{
// Another grid's columns.
#define QP_TEST_TEAM_COLUMNS(X) X(tEquipe, nomequipe)
QP_GRID_COLUMNS(TeamCol, QP_TEST_TEAM_COLUMNS)
} // namespace

// The table model of the grids, without a view: rows read in their sort
// order, typed values checked, the pending row written by key when it is
// left, refusals leaving everything as it was.
class TestGridModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void readsTheRowsInTheSortOrder();
    void declarationFaultsAreFoundAtOnce_data();
    void declarationFaultsAreFoundAtOnce();
    void typedValues_data();
    void typedValues();
    void emptyCellEmptiedAgainIsNoEdit_data();
    void emptyCellEmptiedAgainIsNoEdit();
    void refusedValueLeavesTheRowAsItWas();
    void derivedColumnsFollowAnAcceptedValue();
    void pendingRowIsWrittenWhenLeft();
    void joinedColumnsFollowTheWrittenKey();
    void refusedRowStaysPending();
    void newRowIsInsertedWithItsKey();
    void untouchedNewRowGoesAway();
    void revertDropsThePendingChanges();
    void failedWriteKeepsTheRow();
    void rowChangedElsewhereSinceRead_data();
    void rowChangedElsewhereSinceRead();
    void valueBuiltFromAnotherCell_data();
    void valueBuiltFromAnotherCell();
    void joinedRowChangedElsewhereSinceRead();
    void deletionOfARowChangedElsewhere_data();
    void deletionOfARowChangedElsewhere();
    void sortByHeader_data();
    void sortByHeader();
    void sortOfAnEmptyGridChangesNothing();
    void namesSortInFrenchOrder();
    void emptyYesNoSortsAsNo();
    void clearCellFollowsTheField();
    void deletedRowsGoInOneTransaction();
    void rowValueHelpers();
    void columnSettingsChangeAtRunTime();
    void displayTexts_data();
    void displayTexts();
    void passesTheModelTester();

private:
    GridModel &model(Declaration d = gridtest::entryGrid());
    QVariant dbValue(const QString &sql, const QVariantList &params = {}) { return m_db.scalar(sql, params); }

    test::DatabaseCopies m_copies;
    Database m_db;
    gridtest::Data m_data;
    std::unique_ptr<GridModel> m_model;
};

void TestGridModel::initTestCase()
{
    m_copies.create();
}

void TestGridModel::init()
{
    m_db.open(m_copies.copy());
    m_data = gridtest::fill(m_db, 5);
}

void TestGridModel::cleanup()
{
    m_model.reset();
    m_db.close();
}

GridModel &TestGridModel::model(Declaration d)
{
    m_model = std::make_unique<GridModel>(m_db, std::move(d));
    m_model->setQuery(gridtest::entryQuery(m_data.event));
    m_model->reload();
    return *m_model;
}

void TestGridModel::readsTheRowsInTheSortOrder()
{
    GridModel &m = model();
    QCOMPARE(m.rowCount(), 5);
    QCOMPARE(m.columnCount(), static_cast<int>(EntryCol::Count));
    for (int r = 0; r < 5; ++r) {
        QCOMPARE(m.value(r, EntryCol::dossard).toInt(), r + 1);
        QCOMPARE(m.value(r, EntryCol::nom).toString(), gridtest::kNames[r]);
    }
    QCOMPARE(m.headerData(2, Qt::Horizontal).toString(), QString("Nom"));
    QCOMPARE(m.value(1, EntryCol::nomequipe).toString(), QString("Pau"));
    QCOMPARE(m.column("nomequipe"), static_cast<int>(EntryCol::nomequipe));
    QCOMPARE(m.column("absent"), -1);
    // A column is named once: its enumerator and its field come from one row.
    QCOMPARE(field(EntryCol::perfengagementn), QString("perfengagementn"));
    QVERIFY_THROWS_EXCEPTION(Error, m.column(TeamCol::nomequipe));
}

void TestGridModel::declarationFaultsAreFoundAtOnce_data()
{
    QTest::addColumn<int>("fault");
    QTest::newRow("writable column of a table the grid does not write") << 0;
    QTest::newRow("writable key") << 1;
    QTest::newRow("key that is no column") << 2;
    QTest::newRow("field in capitals") << 3;
    QTest::newRow("column of an unknown table field") << 4;
    QTest::newRow("sort on a field the grid lacks") << 5;
}

void TestGridModel::declarationFaultsAreFoundAtOnce()
{
    QFETCH(int, fault);
    Declaration d = gridtest::entryGrid();
    switch (fault) {
    case 0:
        d.columns[static_cast<int>(EntryCol::nom)].writable = true; // of the athlete, not joined here
        break;
    case 1:
        d.columns[static_cast<int>(EntryCol::noengagement)].writable = true;
        break;
    case 2:
        d.base.key = "noresultat";
        break;
    case 3:
        d.columns[0].field = "Dossard";
        break;
    case 4:
        d.columns[1].table = "tEquipe";
        break;
    case 5:
        d.defaultSort = {"place", false};
        break;
    }
    QVERIFY_THROWS_EXCEPTION(Error, GridModel(m_db, d));
}

// A cell that holds nothing (Null, or the empty text) emptied again, by its
// text erased or blanks alone, is no edit: no pending row, no value written
// for a fill-in to start from, whichever empty the field stores.
void TestGridModel::emptyCellEmptiedAgainIsNoEdit_data()
{
    QTest::addColumn<QVariant>("stored"); // the comment before
    QTest::addColumn<QString>("typed");
    QTest::newRow("Null, erased") << QVariant() << "";
    QTest::newRow("Null, blanks") << QVariant() << "   ";
    QTest::newRow("empty text, blanks") << QVariant(QString("")) << " ";
}

void TestGridModel::emptyCellEmptiedAgainIsNoEdit()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, typed);
    m_db.exec("UPDATE tEngagement_Individuel SET commentaire = ?", {stored});
    GridModel &m = model();
    int ecrites = 0;
    connect(&m, &GridModel::valueWritten, this, [&ecrites] { ++ecrites; });
    QVERIFY(m.setCell(0, m.column(EntryCol::commentaire), typed));
    QVERIFY(!m.hasPending());
    QCOMPARE(ecrites, 0);
}

void TestGridModel::typedValues_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QVariant>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QVariant>("value"); // the cell afterwards
    QTest::addColumn<int>("message");    // of the refusal, 0 for none
    QTest::addColumn<int>("outcome");    // CellOutcome of the refusal

    const int restore = static_cast<int>(CellOutcome::RefuseRestore);
    const int refuse = static_cast<int>(CellOutcome::Refuse);
    const auto col = [](EntryCol c) { return static_cast<int>(c); };
    QTest::newRow("bib") << col(EntryCol::dossard) << QVariant("12") << true << QVariant("12") << 0 << 0;
    QTest::newRow("bib refused by the grid's check")
        << col(EntryCol::dossard) << QVariant("1a") << false << QVariant(1) << 629 << restore;
    QTest::newRow("first name refused, typed text kept")
        << col(EntryCol::prenom) << QVariant("X") << false << QVariant("Prénom") << 0 << refuse;
    QTest::newRow("comment longer than its field")
        << col(EntryCol::commentaire) << QVariant(QString(81, 'a')) << false << QVariant() << 714 << restore;
    QTest::newRow("comment as long as its field")
        << col(EntryCol::commentaire) << QVariant(QString(80, 'a')) << true << QVariant(QString(80, 'a')) << 0 << 0;
    QTest::newRow("letters in a number") << col(EntryCol::perfengagementn) << QVariant("abc") << false
                                         << QVariant(10005) << 893 << restore;
    QTest::newRow("yes typed in a Yes/No cell")
        << col(EntryCol::hc) << QVariant("oui") << true << QVariant(-1) << 0 << 0;
    QTest::newRow("nonsense in a Yes/No cell")
        << col(EntryCol::hc) << QVariant("peut-être") << false << QVariant(0) << 893 << restore;
    QTest::newRow("emptied text that allows the empty text")
        << col(EntryCol::commentaire) << QVariant("") << true << QVariant(QString("")) << 0 << 0;
    QTest::newRow("blanks alone, emptied as Delete empties")
        << col(EntryCol::commentaire) << QVariant("   ") << true << QVariant(QString("")) << 0 << 0;
    QTest::newRow("emptied licence (no empty text) becomes Null")
        << col(EntryCol::nolicence) << QVariant("") << true << QVariant() << 0 << 0;
    QTest::newRow("locked column") << col(EntryCol::noengagement) << QVariant("7") << false << QVariant() << 0 << -1;
}

void TestGridModel::typedValues()
{
    QFETCH(int, column);
    QFETCH(QVariant, typed);
    QFETCH(bool, accepted);
    QFETCH(QVariant, value);
    QFETCH(int, message);
    QFETCH(int, outcome);

    Declaration d = gridtest::entryGrid();
    d.cellCheck = [](RowEdit &row, CellEdit &cell) {
        if (cell.field == "dossard" && !cell.typed.toString().toInt())
            return CellVerdict::restore(Finding{.message = 629, .field = cell.field});
        if (cell.field == "prenom" && cell.typed.toString().size() < 2)
            return CellVerdict::refuse();
        return CellVerdict::accept();
    };
    // A comment stored, that an emptied cell replaces.
    m_db.exec("UPDATE tEngagement_Individuel SET commentaire = 'Note'");
    GridModel &m = model(d);
    const QVariant before = m.value(0, column);
    QCOMPARE(m.setData(m.index(0, column), typed), accepted);
    if (accepted) {
        QCOMPARE(m.value(0, column), value);
        QCOMPARE(m.pendingRow(), 0);
        QVERIFY(!m.lastRefusal());
        return;
    }
    QCOMPARE(m.value(0, column), before);
    QVERIFY(!m.hasPending());
    if (outcome < 0) {
        QVERIFY(!m.lastRefusal());
        return;
    }
    QVERIFY(m.lastRefusal());
    QCOMPARE(static_cast<int>(m.lastRefusal()->outcome), outcome);
    QCOMPARE(m.lastRefusal()->finding.has_value(), message != 0);
    if (message)
        QCOMPARE(m.lastRefusal()->finding->message, message);
    if (value.isValid())
        QCOMPARE(before, value);
}

void TestGridModel::refusedValueLeavesTheRowAsItWas()
{
    // A check that writes a derived column and then refuses leaves nothing.
    Declaration d = gridtest::entryGrid();
    d.cellCheck = [](RowEdit &row, CellEdit &) {
        row.setValue(EntryCol::commentaire, "écrit par le contrôle");
        return CellVerdict::restore();
    };
    GridModel &m = model(d);
    QVERIFY(!m.setCell(2, m.column(EntryCol::dossard), "40"));
    QVERIFY(m.value(2, EntryCol::commentaire).isNull());
    QVERIFY(!m.hasPending());
}

void TestGridModel::derivedColumnsFollowAnAcceptedValue()
{
    // The check sees the typed value in its cell, normalises it and fills
    // the columns that follow from it.
    Declaration d = gridtest::entryGrid();
    d.cellCheck = [](RowEdit &row, CellEdit &cell) {
        if (cell.field == "sexe") {
            row.setValue(EntryCol::sexe, row.text(EntryCol::sexe).toUpper());
            row.setValue(EntryCol::categorie, row.value(EntryCol::sexe).toString() == "F" ? "SEF" : "SEM");
        }
        return CellVerdict::accept();
    };
    GridModel &m = model(d);
    QSignalSpy written(&m, &GridModel::valueWritten);
    QVERIFY(m.setCell(0, m.column(EntryCol::sexe), "f"));
    QCOMPARE(m.value(0, EntryCol::sexe).toString(), QString("F"));
    QCOMPARE(m.value(0, EntryCol::categorie).toString(), QString("SEF"));
    QCOMPARE(written.count(), 1);
    QCOMPARE(written[0][1].toInt(), m.column(EntryCol::sexe));
    QCOMPARE(m.recordValue(0, m.column(EntryCol::sexe)).toString(), QString("M"));
}

void TestGridModel::pendingRowIsWrittenWhenLeft()
{
    GridModel &m = model();
    const QVariant key = m.key(1);
    QVERIFY(m.setCell(1, m.column(EntryCol::dossard), "42"));
    QVERIFY(m.setCell(1, m.column(EntryCol::hc), true));
    QVERIFY(m.setCell(1, m.column(EntryCol::nom), "AUTRE")); // joined: shown, never written
    // Nothing reaches the database while the row is being edited.
    QCOMPARE(dbValue("SELECT dossard FROM tEngagement_Individuel WHERE noengagement = ?", {key}).toInt(), 2);
    // Another row cannot be edited meanwhile.
    QVERIFY(!m.setCell(2, m.column(EntryCol::dossard), "43"));

    QSignalSpy rowWritten(&m, &GridModel::rowWritten);
    const RowCommit c = m.commitRow();
    QCOMPARE(c.status, RowCommit::Status::Written);
    QCOMPARE(rowWritten.count(), 1);
    QVERIFY(!m.hasPending());
    QCOMPARE(dbValue("SELECT dossard FROM tEngagement_Individuel WHERE noengagement = ?", {key}).toInt(), 42);
    QCOMPARE(dbValue("SELECT hc FROM tEngagement_Individuel WHERE noengagement = ?", {key}).toInt(), -1);
    QCOMPARE(dbValue("SELECT nom FROM tAthlete WHERE nom = 'AUTRE'"), QVariant());
    // The row is read back: the joined name shows the stored athlete again.
    QCOMPARE(m.value(1, EntryCol::nom).toString(), QString("BERNARD"));
    QCOMPARE(m.value(1, EntryCol::dossard).toInt(), 42);
}

void TestGridModel::joinedColumnsFollowTheWrittenKey()
{
    GridModel &m = model();
    m.setValue(0, m.column(EntryCol::noequipe), m_data.team2);
    QCOMPARE(m.commitRow().status, RowCommit::Status::Written);
    QCOMPARE(m.value(0, EntryCol::nomequipe).toString(), QString("Pau"));
}

void TestGridModel::refusedRowStaysPending()
{
    Declaration d = gridtest::entryGrid();
    d.rowCheck = [](RowEdit &row) {
        if (row.value(EntryCol::dossard).toInt() > 100)
            return RowVerdict::refuse(Finding{.message = 656, .field = "dossard"}, "dossard");
        return RowVerdict::accept();
    };
    GridModel &m = model(d);
    QVERIFY(m.setCell(3, m.column(EntryCol::commentaire), "note"));
    QVERIFY(m.setCell(3, m.column(EntryCol::dossard), "400"));
    RowCommit c = m.commitRow();
    QCOMPARE(c.status, RowCommit::Status::Refused);
    QVERIFY(!c.left());
    QCOMPARE(c.faultColumn, m.column(EntryCol::dossard));
    QCOMPARE(c.finding->message, 656);
    QCOMPARE(m.pendingRow(), 3);
    QCOMPARE(m.value(3, EntryCol::commentaire).toString(), QString("note"));
    QCOMPARE(dbValue("SELECT count(*) FROM tEngagement_Individuel WHERE commentaire = 'note'").toInt(), 0);
    // Mended, the row goes.
    QVERIFY(m.setCell(3, m.column(EntryCol::dossard), "40"));
    QCOMPARE(m.commitRow().status, RowCommit::Status::Written);
    QCOMPARE(dbValue("SELECT dossard FROM tEngagement_Individuel WHERE commentaire = 'note'").toInt(), 40);
}

void TestGridModel::newRowIsInsertedWithItsKey()
{
    GridModel &m = model();
    const int row = *m.appendRow({{"noepreuvecompetition", m_data.event}});
    QCOMPARE(row, 5);
    QVERIFY(m.isNewRow(row));
    QVERIFY(m.key(row).isNull());
    QVERIFY(m.setCell(row, m.column(EntryCol::dossard), "6"));
    QVERIFY(m.setCell(row, m.column(EntryCol::commentaire), "O'Neil \"le rapide\""));
    QCOMPARE(m.commitRow().status, RowCommit::Status::Written);
    const QVariant key = m.key(row);
    QVERIFY(!key.isNull());
    QCOMPARE(dbValue("SELECT commentaire FROM tEngagement_Individuel WHERE noengagement = ?", {key}).toString(),
             QString("O'Neil \"le rapide\""));
    // The column defaults of the table apply to what the grid did not give.
    QCOMPARE(dbValue("SELECT typeengagement FROM tEngagement_Individuel WHERE noengagement = ?", {key}).toString(),
             QString("E"));
    QCOMPARE(m.rowOfKey(key), row);
}

void TestGridModel::untouchedNewRowGoesAway()
{
    GridModel &m = model();
    QCOMPARE(m.appendRow(), std::optional<int>(5));
    QCOMPARE(m.rowCount(), 6);
    QCOMPARE(m.commitRow().status, RowCommit::Status::Unchanged);
    QCOMPARE(m.rowCount(), 5);
    QCOMPARE(dbValue("SELECT count(*) FROM tEngagement_Individuel").toInt(), 5);
}

void TestGridModel::revertDropsThePendingChanges()
{
    GridModel &m = model();
    QVERIFY(m.setCell(0, m.column(EntryCol::dossard), "99"));
    m.revertRow();
    QVERIFY(!m.hasPending());
    QCOMPARE(m.value(0, EntryCol::dossard).toInt(), 1);
    m.appendRow({{"dossard", 7}});
    m.revertRow();
    QCOMPARE(m.rowCount(), 5);
}

void TestGridModel::failedWriteKeepsTheRow()
{
    GridModel &m = model();
    QVERIFY(m.setCell(0, m.column(EntryCol::dossard), "77"));
    // The file refuses the write (a value its rules refuse): the row stays
    // pending with what was typed.
    m_db.exec("CREATE TRIGGER refuse BEFORE UPDATE ON tEngagement_Individuel BEGIN SELECT RAISE(ABORT, 'refusé'); END");
    const RowCommit c = m.commitRow();
    QCOMPARE(c.status, RowCommit::Status::Failed);
    QVERIFY(c.error);
    QCOMPARE(m.pendingRow(), 0);
    QCOMPARE(m.value(0, EntryCol::dossard).toString(), QString("77"));
}

// Another workstation writes on the row this one read (its own connection on
// the same file) before this one leaves the row it typed. A row is written
// only while it still holds what was read of it: the cells written and the
// links that say whose it is. Otherwise nothing is written, the row is shown
// as it now stands, the value typed where the other typed too waits to be
// typed again, the others stay typed.
void TestGridModel::rowChangedElsewhereSinceRead_data()
{
    QTest::addColumn<QString>("other");     // what the other workstation writes on bib 1's row
    QTest::addColumn<QStringList>("typed"); // cells typed here: field=value
    QTest::addColumn<int>("status");        // RowCommit::Status
    QTest::addColumn<QString>("stored");    // the row in the base afterwards: dossard|commentaire|perf|noathlete
    QTest::addColumn<QString>("shown");     // the row in the grid afterwards, the same fields
    QTest::addColumn<bool>("pending");      // what was typed here still waits in the row
    QTest::addColumn<QString>("retype");    // the text offered again in its cell
    const int written = static_cast<int>(RowCommit::Status::Written);
    const int failed = static_cast<int>(RowCommit::Status::Failed);
    QTest::newRow("nothing changed") << "" << QStringList{"commentaire=ici"} << written << "1|ici|10005''|1"
                                     << "1|ici|10005''|1" << false << "";
    QTest::newRow("another cell changed: both kept") << "perfengagement='9999''''', perfengagementn=9999"
                                                     << QStringList{"commentaire=ici"} << written << "1|ici|9999''|1"
                                                     << "1|ici|9999''|1" << false << "";
    QTest::newRow("the same cell changed")
        << "commentaire='là-bas'" << QStringList{"commentaire=ici"} << failed << "1|là-bas|10005''|1"
        << "1|là-bas|10005''|1" << false << "ici";
    QTest::newRow("the same cell changed in its case only")
        << "commentaire='ICI'" << QStringList{"commentaire=Ici"} << failed << "1|ICI|10005''|1"
        << "1|ICI|10005''|1" << false << "Ici";
    QTest::newRow("the same cell changed to the value typed here")
        << "commentaire='ici'" << QStringList{"commentaire=ici"} << failed << "1|ici|10005''|1"
        << "1|ici|10005''|1" << false << "";
    QTest::newRow("the same cell and another typed here: the other stays typed")
        << "commentaire='là-bas'" << QStringList{"commentaire=ici", "dossard=8"} << failed << "1|là-bas|10005''|1"
        << "8|là-bas|10005''|1" << true << "ici";
    QTest::newRow("the row given another athlete: another runner's now")
        << "noathlete=2" << QStringList{"commentaire=ici"} << failed << "1||10005''|2"
        << "1||10005''|2" << false << "";
    QTest::newRow("the row given another bib")
        << "dossard=9" << QStringList{"perfengagement=1200"} << failed << "9||10005''|1"
        << "9||10005''|1" << false << "";
}

void TestGridModel::rowChangedElsewhereSinceRead()
{
    QFETCH(QString, other);
    QFETCH(QStringList, typed);
    QFETCH(int, status);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(bool, pending);
    QFETCH(QString, retype);
    GridModel &m = model();
    const QVariant key = m.key(0);
    for (const QString &cell : std::as_const(typed)) {
        const QString field = cell.section('=', 0, 0);
        QVERIFY(m.setCell(0, m.column(field), cell.section('=', 1)));
        if (field == "perfengagement")
            m.setValue(0, m.column(EntryCol::perfengagementn), cell.section('=', 1).toInt());
    }
    if (!other.isEmpty()) {
        Database poste;
        poste.open(m_db.path());
        QCOMPARE(poste.exec("UPDATE tEngagement_Individuel SET " + other + " WHERE noengagement = ?", {key}), 1);
    }
    const RowCommit c = m.commitRow();
    QCOMPARE(static_cast<int>(c.status), status);
    const auto row = [](const QVariantList &v) {
        QStringList t;
        for (const QVariant &x : v)
            t << x.toString();
        return t.join('|');
    };
    const QString where = " FROM tEngagement_Individuel WHERE noengagement = ?";
    QCOMPARE(row({dbValue("SELECT dossard" + where, {key}), dbValue("SELECT commentaire" + where, {key}),
                  dbValue("SELECT perfengagement" + where, {key}), dbValue("SELECT noathlete" + where, {key})}),
             stored);
    const int r = m.rowOfKey(key);
    QVERIFY(r >= 0);
    QCOMPARE(row({m.value(r, EntryCol::dossard), m.value(r, EntryCol::commentaire),
                  m.value(r, EntryCol::perfengagement), m.value(r, EntryCol::noathlete)}),
             shown);
    QCOMPARE(m.hasPending(), pending);
    QCOMPARE(c.retype, retype);
    if (c.status == RowCommit::Status::Failed) {
        // Told in French as a row changed elsewhere; the row is where the
        // grid holds it now.
        QVERIFY(c.error);
        QCOMPARE(c.error->number(), kRowChangedNumber);
        QVERIFY2(c.error->description().startsWith("Cette ligne a été modifiée sur un autre poste"),
                 qPrintable(c.error->description()));
        QCOMPARE(c.row, r);
        QCOMPARE(c.faultColumn >= 0, !retype.isEmpty());
    }
    if (pending) {
        // What stays typed is written at the next leave, over nothing the
        // other wrote.
        QCOMPARE(m.commitRow().status, RowCommit::Status::Written);
        QCOMPARE(dbValue("SELECT commentaire" + where, {key}).toString(), QString("là-bas"));
        QCOMPARE(dbValue("SELECT dossard" + where, {key}).toInt(), 8);
    }
}

// A value worked out from another cell of the row (here the performance
// masked by the check, as if from the free information) is written only
// while that cell still holds what was read; when another workstation
// changed it, nothing typed on the row is kept to be written over it, and
// the first cell typed is offered again. A text kept as typed is built from
// nothing.
void TestGridModel::valueBuiltFromAnotherCell_data()
{
    QTest::addColumn<QString>("other");     // what the other workstation writes on bib 1's row
    QTest::addColumn<QStringList>("typed"); // cells typed here: field=value
    QTest::addColumn<int>("status");        // RowCommit::Status
    QTest::addColumn<QString>("stored");    // dossard|hc|perfengagement|commentaire in the base afterwards
    QTest::addColumn<QString>("retype");    // the cell offered again: field=text
    const int written = static_cast<int>(RowCommit::Status::Written);
    const int failed = static_cast<int>(RowCommit::Status::Failed);
    QTest::newRow("its source changed") << "commentaire='là-bas'" << QStringList{"perfengagement=1200"} << failed
                                        << "1|0|10005''|là-bas"
                                        << "perfengagement=1200''";
    QTest::newRow("its source changed, another cell typed too")
        << "commentaire='là-bas'" << QStringList{"perfengagement=1200", "dossard=8"} << failed << "1|0|10005''|là-bas"
        << "dossard=8";
    QTest::newRow("its source typed here too")
        << "hc=-1" << QStringList{"commentaire=ici", "perfengagement=1200"} << written << "1|-1|1200''|ici"
        << "";
    QTest::newRow("another cell changed") << "hc=-1" << QStringList{"perfengagement=1200"} << written << "1|-1|1200''|"
                                          << "";
    QTest::newRow("its source changed, the value kept as typed")
        << "commentaire='là-bas'" << QStringList{"perfengagement=vite"} << written << "1|0|vite|là-bas"
        << "";
    QTest::newRow("its source changed, only another cell typed")
        << "commentaire='là-bas'" << QStringList{"dossard=8"} << written << "8|0|10005''|là-bas"
        << "";
}

void TestGridModel::valueBuiltFromAnotherCell()
{
    QFETCH(QString, other);
    QFETCH(QStringList, typed);
    QFETCH(int, status);
    QFETCH(QString, stored);
    QFETCH(QString, retype);
    Declaration d = gridtest::entryGrid();
    d.column(EntryCol::perfengagement).builtFrom = {"commentaire"};
    d.cellCheck = [](RowEdit &row, CellEdit &cell) {
        bool nombre = false;
        if (cell.field == "perfengagement" && (row.text(cell.column).toInt(&nombre), nombre))
            row.setValue(cell.column, row.text(cell.column) + "''");
        return CellVerdict::accept();
    };
    GridModel &m = model(d);
    const QVariant key = m.key(0);
    for (const QString &cell : std::as_const(typed))
        QVERIFY(m.setCell(0, m.column(cell.section('=', 0, 0)), cell.section('=', 1)));
    {
        Database poste;
        poste.open(m_db.path());
        QCOMPARE(poste.exec("UPDATE tEngagement_Individuel SET " + other + " WHERE noengagement = ?", {key}), 1);
    }
    const RowCommit c = m.commitRow();
    QCOMPARE(static_cast<int>(c.status), status);
    QStringList base;
    for (const char *field : {"dossard", "hc", "perfengagement", "commentaire"})
        base << dbValue(QStringLiteral("SELECT %1 FROM tEngagement_Individuel WHERE noengagement = ?").arg(field),
                        {key})
                    .toString();
    QCOMPARE(base.join('|'), stored);
    QCOMPARE(c.retype, retype.section('=', 1));
    if (c.status != RowCommit::Status::Failed)
        return;
    QVERIFY(c.error);
    QCOMPARE(c.error->number(), kRowChangedNumber);
    QCOMPARE(c.faultColumn, m.column(retype.section('=', 0, 0)));
    // Nothing waits to be written over the row as it now stands.
    QVERIFY(!m.hasPending());
    QCOMPARE(m.value(0, EntryCol::commentaire).toString(), QString("là-bas"));
    QCOMPARE(m.commitRow().status, RowCommit::Status::Unchanged);
}

// A name typed on an entry goes to the athlete the row shows, only while his
// row holds the name read and the entry still holds him; a row another
// workstation deleted is told as deleted and leaves the grid.
void TestGridModel::joinedRowChangedElsewhereSinceRead()
{
    Declaration d = gridtest::entryGrid();
    d.column(EntryCol::nom).writable = true;
    d.joined = {{"tAthlete", "noathlete", "noathlete"}};
    GridModel &m = model(d);
    const QVariant key0 = m.key(0), key1 = m.key(1), key2 = m.key(2);
    const QVariant athlete0 = m.value(0, EntryCol::noathlete), athlete1 = m.value(1, EntryCol::noathlete),
                   athlete2 = m.value(2, EntryCol::noathlete);
    Database poste;
    poste.open(m_db.path());

    // The athlete renamed elsewhere: nothing written.
    QVERIFY(m.setCell(0, m.column(EntryCol::nom), "MARTINEZ"));
    poste.exec("UPDATE tAthlete SET nom = 'MARTINO' WHERE noathlete = ?", {athlete0});
    RowCommit c = m.commitRow();
    QCOMPARE(c.status, RowCommit::Status::Failed);
    QCOMPARE(dbValue("SELECT nom FROM tAthlete WHERE noathlete = ?", {athlete0}).toString(), QString("MARTINO"));
    QCOMPARE(m.value(m.rowOfKey(key0), EntryCol::nom).toString(), QString("MARTINO"));
    QCOMPARE(c.retype, QString("MARTINEZ"));

    // The entry given another athlete elsewhere: the name typed is not given
    // to the athlete the row no longer holds.
    QVERIFY(m.setCell(1, m.column(EntryCol::nom), "BERNARDI"));
    poste.exec("UPDATE tEngagement_Individuel SET noathlete = ? WHERE noengagement = ?", {athlete2, key1});
    c = m.commitRow();
    QCOMPARE(c.status, RowCommit::Status::Failed);
    QCOMPARE(dbValue("SELECT nom FROM tAthlete WHERE noathlete = ?", {athlete1}).toString(), QString("BERNARD"));
    QCOMPARE(dbValue("SELECT nom FROM tAthlete WHERE noathlete = ?", {athlete2}).toString(), QString("DUBOIS"));
    QCOMPARE(m.value(m.rowOfKey(key1), EntryCol::nom).toString(), QString("DUBOIS"));
    QVERIFY(!m.hasPending());

    // The entry deleted elsewhere.
    QVERIFY(m.setCell(2, m.column(EntryCol::commentaire), "ici"));
    poste.exec("DELETE FROM tEngagement_Individuel WHERE noengagement = ?", {key2});
    c = m.commitRow();
    QCOMPARE(c.status, RowCommit::Status::Failed);
    QCOMPARE(c.error->number(), kRowDeletedNumber);
    QVERIFY2(c.error->description().contains("supprimée sur un autre poste"), qPrintable(c.error->description()));
    QVERIFY2(c.error->description().contains("« Info. libre » : ici"), qPrintable(c.error->description()));
    QCOMPARE(m.rowOfKey(key2), -1);
    QCOMPARE(m.rowCount(), 4);
    QVERIFY(!m.hasPending());
    QCOMPARE(c.row, -1);
    // Left again, nothing more is said: the row is no longer there.
    QCOMPARE(m.commitRow().status, RowCommit::Status::Unchanged);
}

// Rows deleted from the grid go only while they hold what was read: a row
// another workstation typed on meanwhile is kept, shown as it stands and
// told once; the other rows of the deletion go all the same; a row it deleted
// is gone as asked.
void TestGridModel::deletionOfARowChangedElsewhere_data()
{
    QTest::addColumn<QString>("other");
    QTest::addColumn<int>("entriesLeft");
    QTest::addColumn<QString>("told"); // empty: nothing told
    QTest::addColumn<int>("kept");     // the bib kept and shown as it stands, 0 for none
    const QString unGarde = "Une de ces lignes a été modifiée sur un autre poste depuis que vous l'avez lue : elle "
                            "n'a pas été supprimée.\r\n1 autre ligne a été supprimée.";
    QTest::newRow("nothing changed") << "" << 3 << "" << 0;
    QTest::newRow("a time typed elsewhere on one of them")
        << "UPDATE tEngagement_Individuel SET perfengagement = '1''', perfengagementn = 1 WHERE dossard = 3" << 4
        << unGarde << 3;
    QTest::newRow("one of them given another athlete")
        << "UPDATE tEngagement_Individuel SET noathlete = noathlete + 1 WHERE dossard = 3" << 4 << unGarde << 3;
    QTest::newRow("both changed elsewhere")
        << "UPDATE tEngagement_Individuel SET commentaire = 'vu' WHERE dossard IN (1, 3)" << 5
        << "2 de ces lignes ont été modifiées sur un autre poste depuis que vous les avez lues : rien n'a été "
           "supprimé."
        << 3;
    QTest::newRow("one of them deleted elsewhere")
        << "DELETE FROM tEngagement_Individuel WHERE dossard = 3" << 3 << "" << 0;
}

void TestGridModel::deletionOfARowChangedElsewhere()
{
    QFETCH(QString, other);
    QFETCH(int, entriesLeft);
    QFETCH(QString, told);
    QFETCH(int, kept);
    GridModel &m = model();
    if (!other.isEmpty()) {
        Database poste;
        poste.open(m_db.path());
        poste.exec(other);
    }
    QString dit;
    try {
        m.deleteRows({0, 2});
    } catch (const Error &e) {
        QCOMPARE(e.number(), kRowChangedNumber);
        dit = e.description();
    }
    QVERIFY2(told.isEmpty() ? dit.isEmpty() : dit.startsWith(told), qPrintable(dit));
    QCOMPARE(dbValue("SELECT count(*) FROM tEngagement_Individuel").toInt(), entriesLeft);
    // The grid holds the rows still stored.
    QCOMPARE(m.rowCount(), entriesLeft);
    if (kept != 0) {
        // Shown as it stands.
        int row = -1;
        for (int r = 0; r < m.rowCount(); ++r)
            if (m.value(r, EntryCol::dossard).toInt() == kept)
                row = r;
        QVERIFY(row >= 0);
        QCOMPARE(m.value(row, EntryCol::perfengagement).toString(),
                 dbValue("SELECT perfengagement FROM tEngagement_Individuel WHERE dossard = ?", {kept}).toString());
        QCOMPARE(m.value(row, EntryCol::noathlete).toInt(),
                 dbValue("SELECT noathlete FROM tEngagement_Individuel WHERE dossard = ?", {kept}).toInt());
    }
}

void TestGridModel::sortByHeader_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QString>("sortField");
    QTest::addColumn<QStringList>("names");
    const QStringList byName = {"BERNARD", "DUBOIS", "MARTIN", "ROBERT", "THOMAS"};
    QStringList reversed(byName.rbegin(), byName.rend());
    QTest::newRow("name") << static_cast<int>(EntryCol::nom) << false << "nom" << byName;
    QTest::newRow("name, Shift held") << static_cast<int>(EntryCol::nom) << true << "nom" << reversed;
    // The performance shown as text sorts on its number (counting down here).
    QTest::newRow("performance by its number")
        << static_cast<int>(EntryCol::perfengagement) << false << "perfengagementn"
        << QStringList{"ROBERT", "THOMAS", "DUBOIS", "BERNARD", "MARTIN"};
}

void TestGridModel::sortByHeader()
{
    QFETCH(int, column);
    QFETCH(bool, descending);
    QFETCH(QString, sortField);
    QFETCH(QStringList, names);
    GridModel &m = model();
    const QVariant dubois = m.key(2);
    const std::optional<int> row = m.sortByColumn(column, descending, dubois);
    QVERIFY(row);
    QCOMPARE(m.key(*row), dubois);
    QCOMPARE(m.sort(), (Sort{sortField, descending}));
    QStringList got;
    for (int r = 0; r < m.rowCount(); ++r)
        got << m.value(r, EntryCol::nom).toString();
    QCOMPARE(got, names);
}

void TestGridModel::sortOfAnEmptyGridChangesNothing()
{
    GridModel &m = model();
    m.setQuery(gridtest::entryQuery(-1));
    m.reload();
    QCOMPARE(m.rowCount(), 0);
    QVERIFY(!m.sortByColumn(m.column(EntryCol::nom), true, {}));
    QCOMPARE(m.sort(), (Sort{"dossard", false}));
}

void TestGridModel::namesSortInFrenchOrder()
{
    const QStringList names = {"Zoé", "Émile", "eric", "Eve", "Élodie"};
    for (int i = 0; i < names.size(); ++i)
        m_db.exec("UPDATE tAthlete SET nom = ? WHERE nolicence = ?", {names[i], QStringLiteral("L%1").arg(i)});
    GridModel &m = model();
    QVERIFY(m.sortByColumn(m.column(EntryCol::nom), false, {}));
    QStringList got;
    for (int r = 0; r < m.rowCount(); ++r)
        got << m.value(r, EntryCol::nom).toString();
    QCOMPARE(got, (QStringList{"Élodie", "Émile", "eric", "Eve", "Zoé"}));
}

// An empty Yes/No cell sorts as No: rows tied on the sort keep their order
// whatever rows have the flag unset or set to No.
void TestGridModel::emptyYesNoSortsAsNo()
{
    m_db.exec("UPDATE tEngagement_Individuel SET hc = NULL WHERE dossard IN (2, 4)");
    m_db.exec("UPDATE tEngagement_Individuel SET hc = -1 WHERE dossard = 5");
    Declaration d = gridtest::entryGrid();
    d.defaultSort = {"commentaire", false};
    d.tieBreak = {"hc", "noengagement"};
    GridModel &m = model(std::move(d));
    QStringList got;
    for (int r = 0; r < m.rowCount(); ++r)
        got << m.value(r, EntryCol::dossard).toString();
    QCOMPARE(got, (QStringList{"5", "1", "2", "3", "4"}));
}

void TestGridModel::clearCellFollowsTheField()
{
    GridModel &m = model();
    m.clearCell(0, m.column(EntryCol::perfengagement));
    QCOMPARE(m.value(0, EntryCol::perfengagement), QVariant(QString(""))); // Text allowing ""
    QCOMPARE(m.value(0, EntryCol::perfengagementn).toInt(), 99999999);     // its twin: no performance
    m.clearCell(0, m.column(EntryCol::dossard));
    QVERIFY(m.value(0, EntryCol::dossard).isNull());
    m.clearCell(0, m.column(EntryCol::noengagement)); // locked
    QVERIFY(!m.value(0, EntryCol::noengagement).isNull());
    QCOMPARE(m.commitRow().status, RowCommit::Status::Written);
    QCOMPARE(dbValue("SELECT perfengagementn FROM tEngagement_Individuel WHERE noengagement = ?", {m.key(0)}).toInt(),
             99999999);

    // In a race run over a fixed duration no performance is 0.
    Declaration d = gridtest::entryGrid();
    d.fixedDuration = [] { return true; };
    GridModel &duree = model(d);
    QVERIFY(duree.setCell(1, duree.column(EntryCol::perfengagement), ""));
    QCOMPARE(duree.value(1, EntryCol::perfengagementn).toInt(), 0);
}

void TestGridModel::deletedRowsGoInOneTransaction()
{
    GridModel &m = model();
    const QVariant kept = m.key(1);
    m.deleteRows({0, 2, 2});
    QCOMPARE(m.rowCount(), 3);
    QCOMPARE(m.key(0), kept);
    QCOMPARE(dbValue("SELECT count(*) FROM tEngagement_Individuel").toInt(), 3);

    // A failure on the way leaves both the grid and the table as they were.
    m_db.exec("CREATE TRIGGER refuse BEFORE DELETE ON tEngagement_Individuel WHEN old.dossard = 5 "
              "BEGIN SELECT RAISE(ABORT, 'refusé'); END");
    QVERIFY_THROWS_EXCEPTION(Error, m.deleteRows({0, 2}));
    QCOMPARE(m.rowCount(), 3);
    QCOMPARE(dbValue("SELECT count(*) FROM tEngagement_Individuel").toInt(), 3);
}

void TestGridModel::rowValueHelpers()
{
    // A fill-in keeps the row's other values, drops its changes, writes its
    // keys and puts the kept values back.
    GridModel &m = model();
    QVERIFY(m.setCell(0, m.column(EntryCol::commentaire), "gardé"));
    QVERIFY(m.setCell(0, m.column(EntryCol::perfengagement), ""));
    const OrderedMap<QString> kept =
        m.rowTexts(0, GridModel::Fields::Except, {"noathlete", "nom", "prenom", "noequipe", "nomequipe"});
    QVERIFY(kept.contains("noengagement")); // a hidden key is kept too
    QVERIFY(!kept.contains("nom"));
    QCOMPARE(kept.value("perfengagement"), QString("")); // an emptied cell is kept as ""
    QCOMPARE(m.rowTexts(0, GridModel::Fields::Only, {"dossard", "hc"}).keys(), (QStringList{"dossard", "hc"}));

    m.discardChanges();
    QCOMPARE(m.pendingRow(), 0);
    QVERIFY(m.value(0, EntryCol::commentaire).isNull());
    m.setValue(0, m.column(EntryCol::noequipe), m_data.team2);
    m.setRowTexts(0, kept);
    QCOMPARE(m.value(0, EntryCol::commentaire).toString(), QString("gardé"));
    QVERIFY(m.value(0, EntryCol::perfengagement).isNull()); // written back as Null
    QCOMPARE(m.commitRow().status, RowCommit::Status::Written);
    QCOMPARE(m.value(0, EntryCol::nomequipe).toString(), QString("Pau"));

    // Nothing differs: nothing is written, the row does not become pending.
    m.setRowTexts(1, m.rowTexts(1, GridModel::Fields::Except, {}));
    QVERIFY(!m.hasPending());
    // A new row whose changes are discarded stays, empty.
    const int row = *m.appendRow({{"dossard", 9}});
    m.discardChanges();
    QCOMPARE(m.rowCount(), row + 1);
    QVERIFY(m.value(row, EntryCol::dossard).isNull());
}

void TestGridModel::columnSettingsChangeAtRunTime()
{
    GridModel &m = model();
    QSignalSpy header(&m, &GridModel::headerDataChanged);
    Column c = m.columnDef(m.column(EntryCol::commentaire));
    c.caption = "Commentaire";
    c.locked = true;
    // What the column is and where it is written stay.
    c.field = "ignoré";
    c.table = "tAthlete";
    c.writable = false;
    m.setColumn(m.column(EntryCol::commentaire), c);
    QCOMPARE(header.count(), 1);
    QCOMPARE(m.headerData(m.column(EntryCol::commentaire), Qt::Horizontal).toString(), QString("Commentaire"));
    const Column &apres = m.columnDef(m.column(EntryCol::commentaire));
    QVERIFY(apres.field == "commentaire" && apres.table == "tEngagement_Individuel" && apres.writable);
    QVERIFY(!m.setCell(0, m.column(EntryCol::commentaire), "x"));
    QVERIFY(!(m.flags(m.index(0, m.column(EntryCol::commentaire))) & Qt::ItemIsEditable));
}

void TestGridModel::displayTexts_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("yes") << static_cast<int>(Format::YesNo) << QVariant(-1) << "Oui";
    QTest::newRow("no") << static_cast<int>(Format::YesNo) << QVariant(0) << "Non";
    QTest::newRow("Yes/No Null") << static_cast<int>(Format::YesNo) << QVariant() << "";
    QTest::newRow("short date") << static_cast<int>(Format::ShortDate) << QVariant("2024-03-05") << "05/03/2024";
    QTest::newRow("short date with a time")
        << static_cast<int>(Format::ShortDate) << QVariant("2024-03-05T10:00:00") << "05/03/2024";
    QTest::newRow("one decimal") << static_cast<int>(Format::OneDecimal) << QVariant(12.46) << "12,5";
    QTest::newRow("text") << static_cast<int>(Format::Text) << QVariant(42) << "42";
}

void TestGridModel::displayTexts()
{
    QFETCH(int, format);
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QCOMPARE(GridModel::displayText(Column{.field = "x", .format = static_cast<Format>(format)}, value), text);
}

void TestGridModel::passesTheModelTester()
{
    GridModel &m = model();
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(m.setCell(0, m.column(EntryCol::dossard), "10"));
    QCOMPARE(m.commitRow().status, RowCommit::Status::Written);
    const int row = *m.appendRow({{"noepreuvecompetition", m_data.event}});
    QVERIFY(m.setCell(row, m.column(EntryCol::dossard), "11"));
    QCOMPARE(m.commitRow().status, RowCommit::Status::Written);
    m.appendRow();
    m.revertRow();
    m.sortByColumn(m.column(EntryCol::nom), true, m.key(0));
    m.deleteRows({1});
    m.reload();
    m.clear();
}

QTEST_GUILESS_MAIN(TestGridModel)
#include "tst_gridmodel.moc"
