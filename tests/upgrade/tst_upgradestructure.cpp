#include "UpgradeFixture.h"

#include "database/Catalogue.h"
#include "database/Properties.h"
#include "database/SchemaReader.h"
#include "database/upgrade/UpgradeDriver.h"
#include "testsupport/ScriptedInteraction.h"

#include <QTemporaryDir>
#include <QTest>

using namespace qp;
using namespace qp::test::upgrade;
using qp::test::ScriptedInteraction;

// The upgrade of the oldest structure gives, table by table, the structure of
// a new database.
class TestUpgradeStructure : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void oldestDatabaseReachesTheCatalogue();
};

void TestUpgradeStructure::oldestDatabaseReachesTheCatalogue()
{
    QTemporaryDir dir;
    const QString chemin = dir.filePath("Vindar.db");
    creerBaseInitiale(chemin);
    Database db;
    db.open(chemin);
    const QStringList avant = schema::compareSchema(schema::catalogue(), schema::readSchema(db));
    qWarning().noquote() << avant.size() << avant.join('\n');
    FakePackage paquet(db);
    ScriptedInteraction ui;
    UpgradeServices services;
    services.package = &paquet;
    const qint32 r = mFonctionBdd::MiseAJourStructureBdd(db, ui, services, false);
    if (r != -1)
        qWarning() << ui.messageTexts();
    QCOMPARE(r, -1);
    const QStringList diffs = schema::compareSchema(schema::catalogue(), schema::readSchema(db));
    if (!diffs.isEmpty())
        qWarning().noquote() << diffs.join('\n');
    QVERIFY(diffs.isEmpty());
    qWarning() << ui.messageTexts() << paquet.imports;
    QCOMPARE(schema::structureVersion(db).value_or(QString()), QString("3.33"));
}

QTEST_GUILESS_MAIN(TestUpgradeStructure)
#include "tst_upgradestructure.moc"
