/*
 * Exercises the functions that change a table's structure in place: creating tables, adding,
 * moving, converting and dropping fields, and handling indexes and relations. The usual pattern is
 * to build a small database, make one change, then read the structure back with readTable or
 * readSchema and the rows with plain SQL, so that definition and data are both checked. Refused
 * changes are tested for their error and often for what must remain untouched afterwards. A
 * recurring concern is the rebuild of a table that others refer to: it must not set off cascades,
 * lose the counter or run with foreign keys on.
 */
#include "database/SchemaChange.h"
#include "database/SchemaReader.h"
#include "database/upgrade/PatchBDD.h"
#include "platform/Database.h"
#include "testsupport/DatabaseRows.h"
#include "testsupport/Failures.h"

#include <QTemporaryDir>
#include <QTest>

using namespace qp;
using namespace qp::schema;

namespace
{

// A small licensee table keyed by a Long licence number, with an athlete table
// depending on it by a cascading relation, like the tables of an old database.
struct Fixture {
    // Declared before db, so that the database object is destroyed before its directory is
    // deleted.
    QTemporaryDir dir;
    Database db;

    Fixture()
    {
        db.open(dir.filePath("t.db"), true);
        TableDef lic;
        lic.name = "tLicencie";
        lic.fields = {FieldDef::of("nolicence", FieldType::Long), FieldDef::text("nom", 50),
                      FieldDef::text("prenom", 50), FieldDef::of("datenaissance", FieldType::Date)};
        lic.indexes = {IndexDef{"PrimaryKey", {"nolicence"}, true, true}};
        createTable(db, lic);

        TableDef ath;
        ath.name = "tAthlete";
        ath.fields = {FieldDef::counter("noathlete"), FieldDef::of("nolicence", FieldType::Long),
                      FieldDef::text("nomPrenom", 40), FieldDef::of("anneenaissance", FieldType::Long)};
        // This index bears the name of its only field, whereas the licensee key is called
        // PrimaryKey; lookups by fields have to find both.
        ath.indexes = {IndexDef{"PrimaryKey", {"noathlete"}, true, true}, IndexDef{"nolicence", {"nolicence"}}};
        createTable(db, ath);
        // Both tables must exist by now. The key side comes first, then the dependent side:
        // deleting a licensee deletes the athletes with that number.
        createRelation(db, {"LicAthlete", "tLicencie", "nolicence", "tAthlete", "nolicence", kRelationCascade});

        // The two numbers sort differently by type: 7 comes before 123456 as a number, but
        // "123456" comes before "7" as text. Tests that convert the column therefore order by
        // another field.
        db.exec("INSERT INTO tLicencie VALUES (123456, 'DUPONT', 'Jean', '1980-05-01'), (7, 'MARTIN', 'Léa', NULL)");
        // The third athlete has no licence. A Null does not violate a foreign key, so this row
        // must survive conversions and cascades with its Null intact.
        db.exec("INSERT INTO tAthlete (nolicence, nomPrenom, anneenaissance) VALUES (123456, 'DUPONT Jean', 1980), "
                "(7, 'MARTIN Léa', 1999), (NULL, 'SANS Licence', NULL)");
    }

    // One column as texts, Null shown as "<null>".
    QStringList column(const QString &sql) { return test::firstColumn(db, sql); }
};

} // namespace

// Each slot builds its own database, or works on plain definitions without one, so none depends on
// rows or structure left by another.
class TestSchemaChange : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tableTestIgnoresCase();
    void indexFoundByFieldsWhateverItsName();
    void licenceNumberBecomesTextKeepingKeyOrderAndRelation();
    void textWithoutSizeGetsDefaultSize();
    void renamedFieldKeepsValues();
    void unconvertibleValueFailsAndChangesNothing();
    void conversions_data();
    void conversions();
    void typedColumnsConvertLikeTheEngine();
    void rebuildingAParentKeepsChildrenAndCounter();
    void fieldPlacement();
    void fieldOrderPutsTheNamedFieldsFirst();
    void indexedFieldCannotBeDropped();
    void primaryIndexReplaced();
    void enforcedRelationRefusesOrphansAndRollsBack();
    void unenforcedRelationIsRecorded();
    void insideTransactionNeedsForeignKeysOff();
    void createdTableReadsBackAsDefined();
    void comparisonListsDifferences();
};

void TestSchemaChange::tableTestIgnoresCase()
{
    Fixture f;
    QVERIFY(schema::tableExists(f.db, "TLICENCIE"));
    QVERIFY(!schema::tableExists(f.db, "tRecord"));
    // The definition is written tRECORD and looked up in other spellings: storedTableName has to
    // give back the spelling used at creation, and a second creation has to fail.
    TableDef t{"tRECORD", {FieldDef::counter("norecord")}, {IndexDef{"norecord", {"norecord"}, true, true}}};
    createTable(f.db, t);
    QVERIFY(schema::tableExists(f.db, "trecord"));
    QCOMPARE(storedTableName(f.db, "TRECORD"), QString("tRECORD"));
    QVERIFY_THROWS_EXCEPTION(Error, createTable(f.db, t));
}

void TestSchemaChange::indexFoundByFieldsWhateverItsName()
{
    Fixture f;
    // Fields are described with a plus sign before each name. A table without a matching index
    // gives an empty result, while an unknown table throws, so callers can tell the two apart.
    auto pk = schema::findIndexByFields(f.db, "tLicencie", "+nolicence");
    QVERIFY(pk);
    QCOMPARE(pk->name, QString("PrimaryKey"));
    QVERIFY(pk->primary);
    QCOMPARE(schema::findIndexByFields(f.db, "tAthlete", "+nolicence")->name, QString("nolicence"));
    QVERIFY(!schema::findIndexByFields(f.db, "tLicencie", "+nom"));
    QVERIFY_THROWS_EXCEPTION(Error, schema::findIndexByFields(f.db, "tNowhere", "+nom"));
}

// Converts both ends of a relation from number to text, the key side first. Between the two calls
// the ends have different types, and the relation must still be there and still cascade once both
// are done.
void TestSchemaChange::licenceNumberBecomesTextKeepingKeyOrderAndRelation()
{
    Fixture f;
    const auto pk = schema::findIndexByFields(f.db, "tLicencie", "+nolicence");
    // Type code 10 is Text, as the type check below confirms. The index found beforehand is passed
    // along with the change, and the key must still be primary afterwards.
    upgrade::ModifierChamp(f.db, "nolicence", "tLicencie", {.type = schema::FieldType(10), .taille = 10, .index = pk});
    const auto idx = schema::findIndexByFields(f.db, "tAthlete", "+nolicence");
    upgrade::ModifierChamp(f.db, "nolicence", "tAthlete", {.type = schema::FieldType(10), .taille = 10, .index = idx});

    const TableDef lic = readTable(f.db, "tLicencie");
    QCOMPARE(lic.fieldNames(), QStringList({"nolicence", "nom", "prenom", "datenaissance"}));
    QCOMPARE(lic.fields[0].type, FieldType::Text);
    QCOMPARE(lic.fields[0].size, 10);
    // The call did not ask for empty texts to be allowed, so the converted field refuses them; the
    // insert of '' further down proves it on the actual table.
    QVERIFY(!lic.fields[0].allowZeroLength);
    QVERIFY(lic.index("PrimaryKey") && lic.index("PrimaryKey")->primary);
    // typeof shows how the value is really stored; comparing the value alone would not tell the
    // text "7" from the number 7.
    QCOMPARE(f.column("SELECT typeof(nolicence) || ':' || nolicence FROM tLicencie ORDER BY nom"),
             QStringList({"text:123456", "text:7"}));
    QCOMPARE(f.column("SELECT nolicence FROM tAthlete ORDER BY noathlete"), QStringList({"123456", "7", "<null>"}));
    QVERIFY(readTable(f.db, "tAthlete").index("nolicence"));

    // The relation still cascades, and the empty text is refused now.
    f.db.exec("DELETE FROM tLicencie WHERE nolicence = '7'");
    // Of three athletes, the one with licence 7 goes with its licensee. The one without a licence
    // stays, which leaves two.
    QCOMPARE(f.db.scalar("SELECT count(*) FROM tAthlete").toInt(), 2);
    QVERIFY_THROWS_EXCEPTION(Error, f.db.exec("INSERT INTO tLicencie (nolicence) VALUES ('')"));
    QVERIFY(compareSchema(readSchema(f.db), readSchema(f.db)).isEmpty());
    QVERIFY(readSchema(f.db).relation("LicAthlete"));
}

// Leaves out the size in a change to Text. The field then gets kDefaultTextSize, and empty texts
// stay refused even though the call passes texteVideAutorise as true.
void TestSchemaChange::textWithoutSizeGetsDefaultSize()
{
    Fixture f;
    upgrade::ModifierChamp(f.db, "anneenaissance", "tAthlete",
                           {.type = schema::FieldType(10), .texteVideAutorise = true});
    const FieldDef *fd = readTable(f.db, "tAthlete").field("anneenaissance");
    QCOMPARE(fd->type, FieldType::Text);
    QCOMPARE(fd->size, kDefaultTextSize);
    QVERIFY(!fd->allowZeroLength);
    // Positions count from 0, so 3 is the fourth and last place, the one the field held before the
    // change.
    QCOMPARE(readTable(f.db, "tAthlete").fieldIndex("anneenaissance"), std::optional<int>(3));
    QCOMPARE(f.column("SELECT anneenaissance FROM tAthlete ORDER BY noathlete"),
             QStringList({"1980", "1999", "<null>"}));
    // An index not given is left as it was.
    QVERIFY(readTable(f.db, "tAthlete").index("nolicence"));
}

// Renames and resizes in one call. The new name keeps the spelling given, while later lookups such
// as field("nom") ignore case.
void TestSchemaChange::renamedFieldKeepsValues()
{
    Fixture f;
    upgrade::ModifierChamp(
        f.db, "nomPrenom", "tAthlete",
        {.type = schema::FieldType(10), .taille = 20, .texteVideAutorise = true, .nouveauNom = "NOM"});
    const TableDef t = readTable(f.db, "tAthlete");
    QCOMPARE(t.fieldNames(), QStringList({"noathlete", "nolicence", "NOM", "anneenaissance"}));
    QVERIFY(!t.hasField("nomPrenom") && !t.hasField("champamodifier"));
    QCOMPARE(t.field("nom")->size, 20);
    QCOMPARE(f.column("SELECT nom FROM tAthlete ORDER BY noathlete"),
             QStringList({"DUPONT Jean", "MARTIN Léa", "SANS Licence"}));
    // A name already used by another field is refused.
    QCOMPARE(
        test::numeroErreur([&] {
            // numeroErreur runs the lambda and gives the number of the error raised, so each
            // refusal is checked for its cause and not merely for having failed.
            upgrade::ModifierChamp(
                f.db, "NOM", "tAthlete",
                {.type = schema::FieldType(10), .taille = 20, .texteVideAutorise = true, .nouveauNom = "nolicence"});
        }),
        kErrFieldExists);
    QCOMPARE(test::numeroErreur([&] {
                 upgrade::ModifierChamp(f.db, "nom", "tAthlete",
                                        {.type = schema::FieldType(99), .taille = 20, .texteVideAutorise = true});
             }),
             kErrInvalidType);
    // An unknown field is reported with kErrNoSuchTable although the table itself exists; code
    // that handles this number must not conclude that the table is missing.
    QCOMPARE(test::numeroErreur([&] {
                 upgrade::ModifierChamp(f.db, "absent", "tAthlete",
                                        {.type = schema::FieldType(10), .taille = 20, .texteVideAutorise = true});
             }),
             kErrNoSuchTable);
}

void TestSchemaChange::unconvertibleValueFailsAndChangesNothing()
{
    Fixture f;
    // The first row is made convertible so that the failure depends on the later rows. Afterwards
    // "12" must still be text, which shows that no partial conversion was kept.
    f.db.exec("UPDATE tAthlete SET nomPrenom = '12' WHERE noathlete = 1");
    // "MARTIN Léa" is no number: the change fails and nothing is lost.
    QCOMPARE(test::numeroErreur(
                 [&] { upgrade::ModifierChamp(f.db, "nomPrenom", "tAthlete", {.type = schema::FieldType(4)}); }),
             kErrConversion);
    const TableDef t = readTable(f.db, "tAthlete");
    QCOMPARE(t.field("nomPrenom")->type, FieldType::Text);
    QCOMPARE(f.column("SELECT nomPrenom FROM tAthlete ORDER BY noathlete"),
             QStringList({"12", "MARTIN Léa", "SANS Licence"}));
    // A failed change must also clean up after itself: no transaction left open, and foreign keys
    // enforced again.
    QCOMPARE(f.db.transactionDepth(), 0);
    QVERIFY(foreignKeysEnabled(f.db));
    // A number too large for the 16-bit type is no loss either.
    QCOMPARE(test::numeroErreur(
                 [&] { upgrade::ModifierChamp(f.db, "nolicence", "tAthlete", {.type = schema::FieldType(3)}); }),
             kErrConversion);
    // 123456 is above 32767, the largest signed 16-bit number. The conversion has to fail rather
    // than cut the value down.
    QCOMPARE(f.db.scalar("SELECT nolicence FROM tAthlete WHERE noathlete = 1").toInt(), 123456);
}

// Each row gives a value as stored, the code of the type to convert to, the value expected and the
// storage class SQLite must report for it. The storage class matters because 7 and 7.0 look alike
// once turned into text.
void TestSchemaChange::conversions_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("typeCode");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<QString>("expectedType");
    QTest::newRow("long to text") << QVariant(123456) << 10 << QVariant("123456") << "text";
    // A whole double loses its decimal part in text: 12.0 becomes "12", not "12.0".
    QTest::newRow("whole double to text") << QVariant(12.0) << 10 << QVariant("12") << "text";
    QTest::newRow("double to text") << QVariant(1.5) << 12 << QVariant("1.5") << "text";
    QTest::newRow("text to long") << QVariant(" 42 ") << 4 << QVariant(42) << "integer";
    // Decimal commas are accepted in texts, so "3,25" reads as 3.25.
    QTest::newRow("decimal comma to double") << QVariant("3,25") << 7 << QVariant(3.25) << "real";
    // A half goes to the even neighbour: 2.5 gives 2, where the usual rounding away from zero
    // would give 3.
    QTest::newRow("half to even") << QVariant(2.5) << 4 << QVariant(2) << "integer";
    // An empty text stands for no value, so it becomes Null and not 0.
    QTest::newRow("empty text to long is null") << QVariant("") << 4 << QVariant() << "null";
    // True is stored as -1, so 5 does not stay 5 and does not become 1.
    QTest::newRow("number to boolean") << QVariant(5) << 1 << QVariant(-1) << "integer";
    QTest::newRow("text to boolean") << QVariant("Vrai") << 1 << QVariant(-1) << "integer";
    QTest::newRow("byte range") << QVariant(255) << 2 << QVariant(255) << "integer";
    // Slashed dates are read day first: 01/05/1980 is the first of May, not the fifth of January.
    QTest::newRow("french date text") << QVariant("01/05/1980") << 8 << QVariant("1980-05-01") << "text";
    // Dates and clock times as the parameter pages take them.
    QTest::newRow("clock time text") << QVariant("9:30") << 8 << QVariant("1899-12-30T09:30:00") << "text";
    QTest::newRow("clock time with seconds") << QVariant("9:05:07") << 8 << QVariant("1899-12-30T09:05:07") << "text";
    QTest::newRow("two-digit year") << QVariant("14/12/26") << 8 << QVariant("2026-12-14") << "text";
    QTest::newRow("dotted date") << QVariant("14.12.2026") << 8 << QVariant("2026-12-14") << "text";
    QTest::newRow("date and time") << QVariant("14/12/2026 10:30") << 8 << QVariant("2026-12-14T10:30:00") << "text";
    // The fraction is a share of the day: 0.4375 × 24 = 10.5 hours, that is 10:30.
    QTest::newRow("time serial") << QVariant(0.4375) << 8 << QVariant("1899-12-30T10:30:00") << "text";
    // Whole serials count days from 1899-12-30. 1 January 1980 is 29221, and 121 days later, at
    // 29342, comes 1 May. With no fraction, the result has no time part.
    QTest::newRow("date serial") << QVariant(29342) << 8 << QVariant("1980-05-01") << "text";
    QTest::newRow("long to double") << QVariant(7) << 7 << QVariant(7.0) << "real";
}

void TestSchemaChange::conversions()
{
    QFETCH(QVariant, stored);
    QFETCH(int, typeCode);
    QFETCH(QVariant, expected);
    QFETCH(QString, expectedType);
    QTemporaryDir dir;
    Database db;
    db.open(dir.filePath("c.db"), true);
    // A column without a declared type keeps each value as it was stored
    // (it reads back as a Memo), so every source kind can be tried.
    db.exec("CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, v)");
    db.exec("INSERT INTO t (v) VALUES (NULL)");
    // The value is bound rather than written into the SQL, so it reaches the column with the type
    // the data row gave it. The table has a single row, so no WHERE is needed.
    db.exec("UPDATE t SET v = ?", {stored});
    // A size is given only for code 10; the other types are passed 0.
    upgrade::ModifierChamp(
        db, "v", "t",
        {.type = schema::FieldType(typeCode), .taille = typeCode == 10 ? 20 : 0, .texteVideAutorise = true});
    QCOMPARE(db.scalar("SELECT typeof(v) FROM t").toString(), expectedType);
    const QVariant v = db.scalar("SELECT v FROM t");
    // Null needs its own test: a Null variant and an empty text both turn into "", so the
    // comparison of texts would accept either.
    if (!expected.isValid())
        QVERIFY(v.isNull());
    else
        QCOMPARE(v.toString(), expected.toString());
}

// Repeats some conversions on columns with a declared type, where SQLite has already applied the
// column's affinity on insert. The untyped column of the previous test cannot show that.
void TestSchemaChange::typedColumnsConvertLikeTheEngine()
{
    QTemporaryDir dir;
    Database db;
    db.open(dir.filePath("d.db"), true);
    createTable(db, {"tResultatEquipe",
                     {FieldDef::counter("no"), FieldDef::of("placecumuln", FieldType::Double),
                      FieldDef::of("place", FieldType::Long)},
                     {IndexDef{"no", {"no"}, true, true}}});
    // 99999999 must come out in plain digits without an exponent, 12.0 without its decimals, and
    // the Null in place must stay Null instead of turning into 0.
    db.exec("INSERT INTO tResultatEquipe (placecumuln, place) VALUES (12.0, 3), (99999999, 9999991), (1.5, NULL)");
    upgrade::ModifierChamp(db, "placecumuln", "tResultatEquipe",
                           {.type = schema::FieldType(10), .taille = 12, .texteVideAutorise = true});
    upgrade::ModifierChamp(db, "place", "tResultatEquipe", {.type = schema::FieldType(7)});
    QStringList got;
    for (const QVariantMap &r : db.rows("SELECT typeof(placecumuln) AS a, placecumuln AS b, typeof(place) AS c FROM "
                                        "tResultatEquipe ORDER BY no"))
        got << r.value("a").toString() + ":" + r.value("b").toString() + ":" + r.value("c").toString();
    QCOMPARE(got, QStringList({"text:12:real", "text:99999999:real", "text:1.5:null"}));
}

// Rebuilds a table that another one depends on. With foreign keys on, dropping a parent table in
// SQLite first deletes its rows, which would cascade to tEpreuve; the two events still being there
// shows this did not happen.
void TestSchemaChange::rebuildingAParentKeepsChildrenAndCounter()
{
    QTemporaryDir dir;
    Database db;
    db.open(dir.filePath("p.db"), true);
    createTable(db, {"tCompetition",
                     {FieldDef::counter("nocompetition"), FieldDef::text("nom", 50)},
                     {IndexDef{"PrimaryKey", {"nocompetition"}, true, true}}});
    createTable(db, {"tEpreuve",
                     {FieldDef::counter("noepreuve"), FieldDef::of("nocompetition", FieldType::Long)},
                     {IndexDef{"PrimaryKey", {"noepreuve"}, true, true}}});
    createRelation(db, {"CompEp", "tCompetition", "nocompetition", "tEpreuve", "nocompetition", kRelationCascade});
    // Uses keys 1 to 3, so the counter stands at 3 even after competition 3 is deleted.
    for (int i = 0; i < 3; ++i)
        db.exec("INSERT INTO tCompetition (nom) VALUES ('c')");
    db.exec("INSERT INTO tEpreuve (nocompetition) VALUES (1), (2)");
    db.exec("DELETE FROM tCompetition WHERE nocompetition = 3"); // its key must not come back

    addField(db, "tCompetition", FieldDef::of("nbjour", FieldType::Long));
    setFieldOrder(db, "tCompetition", {"nocompetition", "nbjour", "nom"});
    QCOMPARE(db.scalar("SELECT count(*) FROM tEpreuve").toInt(), 2);
    db.exec("INSERT INTO tCompetition (nom) VALUES ('d')");
    // The next key must be 4. A counter worked out again from the remaining rows, 1 and 2, would
    // hand out 3 a second time.
    QCOMPARE(db.scalar("SELECT max(nocompetition) FROM tCompetition").toInt(), 4);
    // The cascade still works after the parent was rebuilt.
    db.exec("DELETE FROM tCompetition WHERE nocompetition = 1");
    // Events existed for competitions 1 and 2; only the one for competition 2 is left.
    QCOMPARE(db.scalar("SELECT count(*) FROM tEpreuve").toInt(), 1);
    QVERIFY(readTable(db, "tCompetition").fields[0].autoIncrement);
}

// Covers the three ways of placing a new field: at the end, after a named field and at a given
// position counted from 0.
void TestSchemaChange::fieldPlacement()
{
    Fixture f;
    addField(f.db, "tLicencie", FieldDef::text("TYPELICENCE", 10));
    addFieldAfter(f.db, "tLicencie", FieldDef::of("PRATIQUANT", FieldType::Boolean), "prenom");
    addFieldAt(f.db, "tLicencie", FieldDef::of("RANG", FieldType::Integer), 0);
    QCOMPARE(readTable(f.db, "tLicencie").fieldNames(),
             QStringList({"RANG", "nolicence", "nom", "prenom", "PRATIQUANT", "datenaissance", "TYPELICENCE"}));
    // Existing rows get Null in a new field, also for a Boolean. COALESCE makes this visible,
    // since joining a Null with || would make the whole text Null.
    QCOMPARE(f.column("SELECT nom || ':' || COALESCE(pratiquant, '<null>') FROM tLicencie ORDER BY nom"),
             QStringList({"DUPONT:<null>", "MARTIN:<null>"}));
    // FieldDef::text allows empty texts unless its third argument is false.
    QVERIFY(readTable(f.db, "tLicencie").field("typelicence")->allowZeroLength);
    QVERIFY_THROWS_EXCEPTION(Error, addField(f.db, "tLicencie", FieldDef::text("nom", 10)));
    QVERIFY_THROWS_EXCEPTION(Error, addFieldAfter(f.db, "tLicencie", FieldDef::text("x", 10), "absent"));
    dropField(f.db, "tLicencie", "rang");
    // Four original fields and three added ones, less RANG, make six.
    QCOMPARE(readTable(f.db, "tLicencie").fields.size(), 6);
}

void TestSchemaChange::fieldOrderPutsTheNamedFieldsFirst()
{
    Fixture f;
    // A field the table lacks fails the whole change.
    QVERIFY_THROWS_EXCEPTION(Error,
                             setFieldOrder(f.db, "tLicencie", {"nom", "nolicence", "prenom", "datenaissance", "x"}));
    // The order is the old one: the failed call must not have moved the fields it did know.
    QCOMPARE(readTable(f.db, "tLicencie").fieldNames(), QStringList({"nolicence", "nom", "prenom", "datenaissance"}));
    // The list only sets the order. Its capitals must not replace the stored spelling of the
    // names.
    setFieldOrder(f.db, "tLicencie", {"NOM", "PRENOM", "NOLICENCE", "DATENAISSANCE"});
    QCOMPARE(readTable(f.db, "tLicencie").fieldNames(), QStringList({"nom", "prenom", "nolicence", "datenaissance"}));
    QCOMPARE(f.db.scalar("SELECT nom FROM tLicencie WHERE nolicence = 7").toString(), QString("MARTIN"));
    // The fields the list leaves out stay, after the named ones, in their order.
    setFieldOrder(f.db, "tLicencie", {"datenaissance", "nolicence"});
    QCOMPARE(readTable(f.db, "tLicencie").fieldNames(), QStringList({"datenaissance", "nolicence", "nom", "prenom"}));
    QCOMPARE(f.column("SELECT nolicence || ':' || nom || ':' || prenom FROM tLicencie ORDER BY nolicence"),
             QStringList({"7:MARTIN:Léa", "123456:DUPONT:Jean"}));
}

// A field is held by its index and by its relation, and both must go before dropField accepts it.
// The test removes them one at a time to show that each is enough to block the drop.
void TestSchemaChange::indexedFieldCannotBeDropped()
{
    Fixture f;
    try {
        dropField(f.db, "tAthlete", "nolicence");
        // Reached only if nothing was thrown; without it the test would pass when the field was
        // wrongly dropped.
        QFAIL("an indexed field was dropped");
    } catch (const Error &e) {
        QCOMPARE(e.number(), kErrFieldInIndex);
    }
    dropIndex(f.db, "tAthlete", "nolicence");
    QVERIFY_THROWS_EXCEPTION(Error, dropField(f.db, "tAthlete", "nolicence")); // still in a relation
    dropRelation(f.db, "LicAthlete");
    dropField(f.db, "tAthlete", "nolicence");
    QVERIFY(!readTable(f.db, "tAthlete").hasField("nolicence"));
    // The native statement that the last structure step uses works on our tables too.
    f.db.exec("ALTER TABLE TATHLETE DROP COLUMN anneenaissance");
    QCOMPARE(readTable(f.db, "tAthlete").fieldNames(), QStringList({"noathlete", "nomPrenom"}));
}

// Widens a primary key from two fields to four on a table with rows: drop the old key, add the
// field, fill it, then create the new key under the same name.
void TestSchemaChange::primaryIndexReplaced()
{
    QTemporaryDir dir;
    Database db;
    db.open(dir.filePath("k.db"), true);
    createTable(db, {"tClassementEquipe",
                     {FieldDef::text("categorie", 5), FieldDef::text("sexe", 1), FieldDef::text("notypecompet", 5)},
                     {IndexDef{"PrimaryKey", {"categorie", "sexe"}, true, true}}});
    db.exec("INSERT INTO tClassementEquipe VALUES ('SE', 'M', '1')");
    // Keys compare without regard to case, so ('se', 'm') is a duplicate of ('SE', 'M').
    QVERIFY_THROWS_EXCEPTION(Error, db.exec("INSERT INTO tClassementEquipe VALUES ('se', 'm', '2')"));
    dropIndex(db, "tClassementEquipe", "PrimaryKey");
    addField(db, "tClassementEquipe", FieldDef::text("TYPECROSS", 2));
    // Filled before the key is created, so that the existing row has a value in each key field.
    db.exec("UPDATE tClassementEquipe SET typecross = 'CC'");
    createIndex(db, "tClassementEquipe",
                IndexDef{"PrimaryKey", {"categorie", "sexe", "notypecompet", "typecross"}, true, true});
    // Differs from the first row only in the fourth field, CL against CC, so it is accepted by the
    // new key and would have been refused by the old one.
    db.exec("INSERT INTO tClassementEquipe VALUES ('SE', 'M', '1', 'CL')");
    QVERIFY_THROWS_EXCEPTION(Error, db.exec("INSERT INTO tClassementEquipe VALUES ('SE', 'M', '1', 'cl')"));
    const TableDef t = readTable(db, "tClassementEquipe");
    QCOMPARE(t.primaryIndex()->name, QString("PrimaryKey"));
    // The index was defined with "typecross", but its description shows the name as the table
    // stores it.
    QCOMPARE(t.primaryIndex()->fieldsDescription(), QString("+categorie;+sexe;+notypecompet;+TYPECROSS"));
    createIndex(db, "tClassementEquipe", IndexDef{"sexe", {"sexe"}});
    QCOMPARE(findIndexByFields(db, "tClassementEquipe", "+sexe")->name, QString("sexe"));
    QVERIFY_THROWS_EXCEPTION(Error, createIndex(db, "tClassementEquipe", IndexDef{"sexe", {"categorie"}}));
}

void TestSchemaChange::enforcedRelationRefusesOrphansAndRollsBack()
{
    Fixture f;
    createTable(f.db, {"tDEO",
                       {FieldDef::counter("nodeo"), FieldDef::of("nolicence", FieldType::Long)},
                       {IndexDef{"nodeo", {"nodeo"}, true, true}}});
    // No relation covers tDEO yet, so a licence number unknown to tLicencie can be inserted.
    f.db.exec("INSERT INTO tDEO (nolicence) VALUES (999)");
    try {
        createRelation(f.db, {"LicDEO", "tLicencie", "nolicence", "tDEO", "nolicence", kRelationCascade});
        QFAIL("a relation over an orphan row was created");
    } catch (const Error &e) {
        QCOMPARE(e.number(), kErrIntegrity);
    }
    // After the refusal neither a trace of the relation nor a loss of rows may remain: the orphan
    // is still the table's only row.
    QVERIFY(!readSchema(f.db).relation("LicDEO"));
    QCOMPARE(f.db.scalar("SELECT count(*) FROM tDEO").toInt(), 1);
    // A relation must start from a key.
    QVERIFY_THROWS_EXCEPTION(
        Error, createRelation(f.db, {"NomDEO", "tLicencie", "nom", "tDEO", "nolicence", kRelationCascade}));
    // Relation names are unique in the whole database, so LicAthlete is refused even between other
    // tables.
    QVERIFY_THROWS_EXCEPTION(
        Error, createRelation(f.db, {"LicAthlete", "tLicencie", "nolicence", "tDEO", "nolicence", kRelationCascade}));
}

void TestSchemaChange::unenforcedRelationIsRecorded()
{
    Fixture f;
    createTable(f.db, {"tNATIONALITE",
                       {FieldDef::text("nationalite", 3, false), FieldDef::text("libnationalite", 100)},
                       {IndexDef{"nationalite", {"nationalite"}, true, true}}});
    addField(f.db, "tAthlete", FieldDef::text("NATIONALITE", 3));
    // This relation starts from tAthlete.nationalite, which is not a key. That is refused for an
    // enforced relation but accepted here, since only the description is recorded.
    createRelation(f.db,
                   {"NatAthlete", "tAthlete", "nationalite", "tNationalite", "nationalite", kRelationNotEnforced});
    const RelationDef *r = readSchema(f.db).relation("natathlete");
    QVERIFY(r);
    QCOMPARE(r->attributes, kRelationNotEnforced);
    QCOMPARE(r->foreignTable, QString("tNationalite"));
    // Not enforced: an athlete may carry a nationality that the table lacks.
    f.db.exec("UPDATE tAthlete SET nationalite = 'Zzz'");
    dropRelation(f.db, "NatAthlete");
    QVERIFY(!readSchema(f.db).relation("NatAthlete"));
}

// A rebuild inside a transaction needs foreign keys switched off beforehand, because SQLite
// ignores that setting while a transaction is open. The three blocks try it with the keys on,
// switched off too late, and switched off in time.
void TestSchemaChange::insideTransactionNeedsForeignKeysOff()
{
    Fixture f;
    {
        Transaction t(f.db);
        try {
            setFieldOrder(f.db, "tLicencie", {"nom", "nolicence", "prenom", "datenaissance"});
            QFAIL("a rebuild ran with foreign keys on");
        } catch (const Error &e) {
            QCOMPARE(e.number(), kErrForeignKeysOn);
        }
    }
    // The lambda turns the two declarations into the single expression the macro takes.
    QVERIFY_THROWS_EXCEPTION(Error, [&] {
        Transaction t(f.db);
        ForeignKeysOff off(f.db);
    }());
    {
        // The order of these two objects matters twice. Enforcement must go off before the
        // transaction begins, and since destruction runs in reverse, the rollback comes first and
        // enforcement returns once no transaction is open.
        ForeignKeysOff off(f.db);
        Transaction t(f.db);
        setFieldOrder(f.db, "tLicencie", {"nom", "nolicence", "prenom", "datenaissance"});
        upgrade::ModifierChamp(f.db, "nolicence", "tLicencie", {.type = schema::FieldType(10), .taille = 10});
        // The parent was rebuilt twice without its athletes being deleted along with the old
        // table.
        QCOMPARE(f.db.scalar("SELECT count(*) FROM tAthlete").toInt(), 3);
        // Rolled back with the transaction, as an upgrade that fails later.
    }
    QVERIFY(foreignKeysEnabled(f.db));
    const TableDef lic = readTable(f.db, "tLicencie");
    QCOMPARE(lic.fieldNames().first(), QString("nolicence"));
    QCOMPARE(lic.fields.first().type, FieldType::Long);
    QCOMPARE(f.db.scalar("SELECT count(*) FROM tAthlete").toInt(), 3);
}

// Defines a table with many kinds of field, creates it and requires compareTable to find no
// difference on reading it back. The inserts then check that the rules are enforced on rows and
// not just recorded.
void TestSchemaChange::createdTableReadsBackAsDefined()
{
    QTemporaryDir dir;
    Database db;
    db.open(dir.filePath("r.db"), true);
    TableDef t;
    t.name = "tTous";
    FieldDef required = FieldDef::text("rattachement", 5);
    // Required forbids Null but not the empty text: below, '' is accepted in rattachement and NULL
    // is refused.
    required.required = true;
    FieldDef withDefault = FieldDef::text("nodept", 3);
    withDefault.defaultValue = QString("001");
    FieldDef number = FieldDef::of("nbjour", FieldType::Long);
    number.defaultValue = 1;
    // The last name contains a double quote, which has to be doubled inside a quoted SQL
    // identifier or the statement would break.
    t.fields = {FieldDef::counter("no"),
                FieldDef::of("b", FieldType::Boolean),
                FieldDef::of("y", FieldType::Byte),
                FieldDef::of("i", FieldType::Integer),
                number,
                FieldDef::of("d", FieldType::Double),
                FieldDef::of("dt", FieldType::Date),
                FieldDef::text("z", 12),
                FieldDef::text("nz", 4, false),
                FieldDef::memo("m", false),
                FieldDef::memo("mz"),
                required,
                withDefault,
                FieldDef::text("quote\"d", 10)};
    t.indexes = {IndexDef{"no", {"no"}, true, true}, IndexDef{"pair", {"nz", "i"}}, IndexDef{"u", {"z"}, false, true}};
    createTable(db, t);
    const QStringList diffs = compareTable(t, readTable(db, "TTOUS"));
    QVERIFY2(diffs.isEmpty(), qPrintable(diffs.join('\n')));
    db.exec("INSERT INTO tTous (rattachement) VALUES ('')");
    // Both fields were left out of the insert, so these are the defaults. The department keeps its
    // leading zeros because it is text.
    QCOMPARE(db.scalar("SELECT nodept || ':' || nbjour FROM tTous").toString(), QString("001:1"));
    QVERIFY_THROWS_EXCEPTION(Error, db.exec("INSERT INTO tTous (rattachement) VALUES (NULL)"));
    // rattachement is filled in these two inserts, so only the empty text in nz or m can cause the
    // refusal.
    QVERIFY_THROWS_EXCEPTION(Error, db.exec("INSERT INTO tTous (rattachement, nz) VALUES ('x', '')"));
    QVERIFY_THROWS_EXCEPTION(Error, db.exec("INSERT INTO tTous (rattachement, m) VALUES ('x', '')"));
    // A Memo keeps its text as text (no numeric affinity).
    db.exec("INSERT INTO tTous (rattachement, mz) VALUES ('x', '0123')");
    QCOMPARE(db.scalar("SELECT mz FROM tTous WHERE mz IS NOT NULL").toString(), QString("0123"));
}

void TestSchemaChange::comparisonListsDifferences()
{
    TableDef expected{"tX",
                      {FieldDef::counter("no"), FieldDef::text("a", 10), FieldDef::text("b", 10)},
                      {IndexDef{"no", {"no"}, true, true}, IndexDef{"a", {"a"}}}};
    TableDef actual = expected;
    QVERIFY(compareTable(expected, actual).isEmpty());
    // After the resize and the swap the fields are no, b and a with size 20. Together with the
    // index now on b, three differences are expected.
    actual.fields[1].size = 20;
    actual.fields.swapItemsAt(1, 2);
    actual.indexes[1].fields = {"b"};
    const QStringList diffs = compareTable(expected, actual);
    QCOMPARE(diffs.size(), 3);
    // Field positions in the messages count from 0, so field 1 is the second one.
    QVERIFY(diffs.join('\n').contains("field 1 is b, expected a"));
    QVERIFY(diffs.join('\n').contains("index a is +b, expected +a"));

    SchemaDef e{{expected}, {RelationDef{"R", "tX", "no", "tY", "no", kRelationCascade}}};
    // The relation is the same as in e apart from letter case and attributes. Only the attributes
    // may be reported, which shows that names compare without regard to case.
    SchemaDef a{{expected, TableDef{"tY", {}, {}}}, {RelationDef{"r", "TX", "NO", "TY", "NO", kRelationNotEnforced}}};
    const QStringList sd = compareSchema(e, a);
    // The numbers are the raw attribute values: 2 for kRelationNotEnforced and 4352 for
    // kRelationCascade. Tables are listed before relations.
    QCOMPARE(sd, QStringList({"unexpected table tY", "relation R has attributes 2, expected 4352"}));
}

// The .moc file is included after this line because the class with Q_OBJECT is defined in a source
// file, not in a header.
QTEST_GUILESS_MAIN(TestSchemaChange)
#include "tst_schemachange.moc"
