/*
 * Runs PatchDonnees and CorrigerCasseNationalite on a fixture database and compares the
 * nationalities left in tAthlete and tQualifiable. Answers are queued in the session's ui before
 * the call, since the patch asks its question while it runs; the recorded messages, status texts
 * and pointer are read back afterwards. The patch() cases come from a data table, with fill() and
 * read() keeping the same row order on both sides. The concurrency test opens the same file
 * through a second connection and uses an SQLite trace callback to write at a chosen instant.
 */
#include "Fixtures.h"

#include "database/maintenance/DataPatch.h"

#include <QSqlDriver>
#include <QTest>

#include <functional>
#include <sqlite3.h>
#include <utility>

using namespace qp;
using namespace qp::maintenance;
using namespace qp::test;

namespace
{
const QString kQuestion =
    "Le patch de la version 3.5.0 doit être appliqué pour assurer une meilleure cohérence des données. La rubrique "
    "nationalité doit être remplie par défaut à FRA pour tous les athlètes dont cette donnée est manquante.\r"
    "voulez-vous appliquer le patch ?";
using Nationalites = QList<QVariant>;

// Inserts one row per value, in list order. A null QVariant is stored as NULL and QString("") as
// an empty text, two forms of a missing nationality that the cases tell apart. The table name is
// concatenated because SQL cannot bind an identifier.
void fill(Database &db, const QString &table, const Nationalites &values)
{
    for (const QVariant &v : values)
        db.exec("INSERT INTO " + table + " (nom, nationalite) VALUES ('X', ?)", {v});
}

// Ordering by rowid gives back the insertion order of fill(), so the lists can be compared by
// position. NULL is spelled "<null>" because toString() would turn it into an empty string, the
// same as a stored empty text.
QStringList read(Database &db, const QString &table)
{
    QStringList out;
    for (const QVariantMap &r : db.rows("SELECT nationalite FROM " + table + " ORDER BY rowid"))
        out << (r.value("nationalite").isNull() ? QString("<null>") : r.value("nationalite").toString());
    return out;
}

// Runs an action once, when the connection starts its first transaction
// (before the engine takes it).
class AtFirstBegin
{
public:
    AtFirstBegin(Database &db, std::function<void()> action) : m_action(std::move(action))
    {
        const QVariant h = db.connection().driver()->handle();
        // The QVariant holds an sqlite3 * by value, so constData() points to that pointer and
        // needs one more dereference.
        m_handle = *static_cast<sqlite3 *const *>(h.constData());
        // SQLite keeps this object's address as the callback context, so the object must stay in
        // place and be destroyed before the connection closes.
        sqlite3_trace_v2(m_handle, SQLITE_TRACE_STMT, &AtFirstBegin::trace, this);
    }
    ~AtFirstBegin() { sqlite3_trace_v2(m_handle, 0, nullptr, nullptr); }
    // A copy would not be the registered context, and its destructor would switch off the trace of
    // the original.
    AtFirstBegin(const AtFirstBegin &) = delete;
    AtFirstBegin &operator=(const AtFirstBegin &) = delete;
    // An emptied m_action is the sign that the action ran, so the constructor must be given a
    // non-empty one.
    bool fired() const { return !m_action; }

private:
    static int trace(unsigned type, void *context, void *statement, void *)
    {
        auto *self = static_cast<AtFirstBegin *>(context);
        const QString sql = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt *>(statement)));
        // The prefix test also accepts forms such as BEGIN IMMEDIATE. The exchange empties
        // m_action before the call, so a later BEGIN finds nothing to run. The action finishes
        // inside this callback, while the traced connection does not yet hold the transaction's
        // lock, so another connection can still write.
        if (type == SQLITE_TRACE_STMT && self->m_action && sql.startsWith("BEGIN", Qt::CaseInsensitive))
            std::exchange(self->m_action, nullptr)();
        return 0;
    }
    sqlite3 *m_handle = nullptr;
    std::function<void()> m_action;
};
} // namespace

class TestDataPatch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void patch_data();
    void patch();
    void withoutQualifiableTable();
    void changeOfAnotherWorkstationKept_data();
    void changeOfAnotherWorkstationKept();
    void failureIsReportedAndTheStartGoesOn();
};

void TestDataPatch::patch_data()
{
    QTest::addColumn<Nationalites>("athletes");
    QTest::addColumn<Nationalites>("qualifiables");
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<int>("questions");
    QTest::addColumn<QStringList>("athletesAfter");
    QTest::addColumn<QStringList>("qualifiablesAfter");

    // Each word gets one capital and the apostrophe does not start a new word: "cote D'IVOIRE"
    // becomes "Cote D'ivoire". With nothing missing, no question is expected.
    QTest::newRow("all filled: case only")
        << Nationalites{"FRA", "bel", "Esp", "cote D'IVOIRE"} << Nationalites{"ITA"} << QList<Answer>{} << 0
        << QStringList{"Fra", "Bel", "Esp", "Cote D'ivoire"} << QStringList{"Ita"};
    // No leaves the gaps as they were, NULL and empty text alike, but the case correction still
    // turns "FRA" into "Fra".
    QTest::newRow("athletes missing, No")
        << Nationalites{"FRA", QVariant()} << Nationalites{QString("")} << QList<Answer>{Answer::No} << 1
        << QStringList{"Fra", "<null>"} << QStringList{""};
    QTest::newRow("athletes missing, Yes fills both after one question")
        << Nationalites{QVariant(), QString(""), "FRA"} << Nationalites{QVariant(), "BEL"} << QList<Answer>{Answer::Yes}
        << 1 << QStringList{"Fra", "Fra", "Fra"} << QStringList{"Fra", "Bel"};
    QTest::newRow("only qualifiables missing: asked once for them")
        << Nationalites{"FRA"} << Nationalites{QString("")} << QList<Answer>{Answer::Yes} << 1 << QStringList{"Fra"}
        << QStringList{"Fra"};
    QTest::newRow("only qualifiables missing, No")
        << Nationalites{"FRA"} << Nationalites{QVariant()} << QList<Answer>{Answer::No} << 1 << QStringList{"Fra"}
        << QStringList{"<null>"};
}

void TestDataPatch::patch()
{
    QFETCH(Nationalites, athletes);
    QFETCH(Nationalites, qualifiables);
    QFETCH(QList<Answer>, answers);
    QFETCH(int, questions);
    QFETCH(QStringList, athletesAfter);
    QFETCH(QStringList, qualifiablesAfter);

    // The final comparisons cover whole tables, so both must hold no rows before fill().
    MaintenanceSession s;
    s.openFixture(false);
    Database &db = s.ctx.session.database;
    fill(db, "tAthlete", athletes);
    fill(db, "tQualifiable", qualifiables);
    for (Answer a : answers)
        s.ui.answer(a);

    maintenance::PatchDonnees(s.ui, db);

    // The count is checked as well as the texts: a second question for tQualifiable would show
    // here.
    QCOMPARE(s.ui.messages.size(), questions);
    for (const MessageBox &m : s.ui.messages) {
        QCOMPARE(m.text, kQuestion);
        QCOMPARE(m.buttons, Buttons::YesNo);
        QCOMPARE(m.icon, Icon::Question);
    }
    QCOMPARE(read(db, "tAthlete"), athletesAfter);
    QCOMPARE(read(db, "tQualifiable"), qualifiablesAfter);
    QCOMPARE(s.ui.statusTexts.first().second, QString("Patch sur les données."));
    QCOMPARE(s.ui.lastStatus("Operation"), QString("Prêt"));
    QCOMPARE(s.ui.pointer, Pointer::Default);
}

void TestDataPatch::withoutQualifiableTable()
{
    MaintenanceSession s;
    s.openFixture(false);
    Database &db = s.ctx.session.database;
    // Without this table the patch must still ask once and treat tAthlete, with no error message
    // added.
    db.exec("DROP TABLE tQualifiable");
    fill(db, "tAthlete", {QVariant(), "fra"});
    s.ui.answer(Answer::Yes);
    maintenance::PatchDonnees(s.ui, db);
    QCOMPARE(s.ui.messages.size(), 1);
    QCOMPARE(read(db, "tAthlete"), (QStringList{"Fra", "Fra"}));
}

// Another workstation writes a nationality as the patch begins its work:
// what it wrote is what the patch finds, and is never written over.
void TestDataPatch::changeOfAnotherWorkstationKept_data()
{
    QTest::addColumn<QVariant>("written");
    QTest::addColumn<QStringList>("after");

    // The other connection turns "FRA" into this value just before the transaction. A patch
    // working from values read earlier could put "Fra" back; "Esp" must remain.
    QTest::newRow("upper case replaced by another") << QVariant("Esp") << QStringList{"Esp", "Bel"};
    QTest::newRow("upper case replaced by another in upper case") << QVariant("ITA") << QStringList{"Ita", "Bel"};
    // The case correction alone does not fill a gap, so the NULL stays.
    QTest::newRow("emptied") << QVariant() << QStringList{"<null>", "Bel"};
}

void TestDataPatch::changeOfAnotherWorkstationKept()
{
    QFETCH(QVariant, written);
    QFETCH(QStringList, after);

    MaintenanceSession s;
    s.openFixture(false);
    Database &db = s.ctx.session.database;
    db.exec("DELETE FROM tQualifiable");
    fill(db, "tAthlete", {"FRA", "Bel"});
    MaintenanceSession other;
    other.base->open(s.dbPath());
    // Declared after both sessions, so it is destroyed first, while the traced connection and the
    // captured one still exist.
    const AtFirstBegin meanwhile(db, [&] {
        other.ctx.session.database.exec("UPDATE tAthlete SET nationalite = ? WHERE nationalite = 'FRA'", {written});
    });

    maintenance::CorrigerCasseNationalite(s.ui, db, TableNationalite::Athlete);

    // Without this check the test could end without the competing write having taken place.
    QVERIFY(meanwhile.fired());
    QCOMPARE(read(db, "tAthlete"), after);
    // A second connection sees committed data, so this also shows that the correction was
    // committed.
    QCOMPARE(read(other.ctx.session.database, "tAthlete"), after);
}

// The missing table makes the patch fail; the error must end in one message instead of leaving as
// an exception, with status and pointer restored.
void TestDataPatch::failureIsReportedAndTheStartGoesOn()
{
    MaintenanceSession s;
    s.openFixture(false);
    s.ctx.session.database.exec("DROP TABLE tAthlete");
    maintenance::PatchDonnees(s.ui, s.ctx.session.database);
    QCOMPARE(s.ui.messages.size(), 1);
    QVERIFY(s.ui.lastMessage().endsWith("Erreur base de données."));
    QCOMPARE(s.ui.lastStatus("Operation"), QString("Prêt"));
    QCOMPARE(s.ui.pointer, Pointer::Default);
}

QTEST_GUILESS_MAIN(TestDataPatch)
#include "tst_datapatch.moc"
