#include "CompetitionFileFixture.h"

#include "database/Properties.h"
#include "database/upgrade/UpgradeDriver.h"
#include "exchange/FichierCompetition.h"
#include "platform/Database.h"
#include "testsupport/DatabaseRows.h"
#include "testsupport/ScriptedInteraction.h"
#include "testsupport/TestFiles.h"
#include "upgrade/UpgradeFixture.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

using namespace qp;
using namespace kzbttest;
using exchange::ModeImportCompetition;

namespace
{

QByteArray empreinte(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Every row of every table of the database, as text (the working database
// compared before and after a refused import).
[[maybe_unused]] QStringList dump(Database &db)
{
    QStringList lignes;
    QStringList tables = db.tables();
    tables.sort();
    for (const QString &t : tables) {
        QSqlQuery q = db.query(QStringLiteral("SELECT * FROM \"%1\" ORDER BY 1").arg(t));
        while (q.next()) {
            QStringList v;
            for (int i = 0; i < q.record().count(); ++i)
                v << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
            lignes << t + QLatin1Char(':') + v.join(QLatin1Char('|'));
        }
    }
    return lignes;
}

// Both views, the first differing rows shown whole.
bool memesVues(const QStringList &obtenu, const QStringList &attendu)
{
    for (qsizetype i = 0; i < std::min(obtenu.size(), attendu.size()); ++i)
        if (obtenu[i] != attendu[i]) {
            qWarning().noquote() << "obtenu :" << obtenu[i] << "\nattendu :" << attendu[i];
            return false;
        }
    if (obtenu.size() != attendu.size())
        qWarning().noquote() << "obtenu" << obtenu.size() << "lignes, attendu" << attendu.size();
    return obtenu.size() == attendu.size();
}

} // namespace

class TestCompetitionFile : public QObject
{
    Q_OBJECT

private:
    test::DatabaseCopies m_copies;
    QTemporaryDir m_dir;
    int m_n = 0;

    QString fichier(const QString &nom = QStringLiteral("compet"))
    {
        return m_dir.filePath(nom + QString::number(++m_n) + ".kzbt");
    }

    exchange::OptionsImportCompetition options(ModeImportCompetition mode = ModeImportCompetition::Nouvelle,
                                               qint32 cible = 0)
    {
        return {.mode = mode,
                .noCompetitionCible = cible,
                .services = {},
                .dossierTemporaire = m_dir.filePath("tmp"),
                .aujourdhui = QDate(2026, 3, 1)};
    }

    // Exports the competition `no` of `db` and returns the file.
    QString exporter(Database &db, qint64 no)
    {
        test::ScriptedInteraction ui;
        const QString f = fichier();
        exchange::ExporterFichierCompetition(db, ui, f, static_cast<qint32>(no));
        return f;
    }

private slots:
    void initTestCase() { m_copies.create(); }

    void roundTripKeepsEveryRowAndLink_data()
    {
        QTest::addColumn<bool>("ekiden");
        QTest::newRow("individuelle") << false;
        QTest::newRow("ekiden") << true;
    }
    void roundTripKeepsEveryRowAndLink()
    {
        QFETCH(bool, ekiden);
        Database source;
        source.open(m_copies.copy());
        remplirIndividuelle(source, "Autre"); // not exported
        const qint64 no = ekiden ? remplirEkiden(source, "Ekiden") : remplirIndividuelle(source, "Course de la ville");
        const QString f = exporter(source, no);

        // The file holds the competition's rows only, with the structure version.
        Database lu;
        lu.openReadOnly(f);
        QCOMPARE(lu.scalar("SELECT COUNT(*) FROM tCompetition").toInt(), 1);
        QCOMPARE(lu.scalar("SELECT nocompetition FROM tCompetition").toLongLong(), no);
        QCOMPARE(schema::structureVersion(lu).value_or(QString()), QString(schema::kStructureVersion));
        QCOMPARE(lu.scalar("SELECT COUNT(*) FROM tCategorie").toInt(),
                 source.scalar("SELECT COUNT(*) FROM tCategorie").toInt());
        QCOMPARE(lu.scalar("SELECT COUNT(*) FROM tClub").toInt(), ekiden ? 0 : 2);
        QCOMPARE(lu.scalar("SELECT COUNT(*) FROM tResultat").toInt(), ekiden ? 4 : 3);
        QCOMPARE(lu.scalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' OR type = 'view'").toInt(), 0);
        lu.close();

        // Into a database that already holds competitions: new keys.
        Database cible;
        cible.open(m_copies.copy());
        remplirEkiden(cible, "Déjà là");
        remplirIndividuelle(cible, "Déjà là aussi");
        test::ScriptedInteraction ui;
        const auto issue = exchange::ImporterFichierCompetition(cible, ui, f, options());
        QVERIFY(issue.importe);
        QVERIFY(issue.noCompetition != no);
        QVERIFY(issue.doublons.isEmpty());
        QVERIFY(issue.remarques.isEmpty());
        QVERIFY(ui.messages.isEmpty());
        QCOMPARE(cible.scalar("SELECT nomcompetition FROM tCompetition WHERE nocompetition = ?", {issue.noCompetition})
                     .toString(),
                 ekiden ? QString("Ekiden") : QString("Course de la ville"));
        QVERIFY(firstColumnEmpty(cible, "PRAGMA foreign_key_check"));
        // Exported again, the competition gives the same rows and links.
        const QString retour = exporter(cible, issue.noCompetition);
        QVERIFY(memesVues(vueFichier(retour), vueFichier(f)));
        // The private copy is gone; the user's file is as it was.
        QVERIFY(QDir(m_dir.filePath("tmp")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    }

    void crossRacesAreNumberedOnInTheirEvent()
    {
        Database source;
        source.open(m_copies.copy());
        const qint64 no = remplirIndividuelle(source, "Cross", 1);
        const QString f = exporter(source, no);
        Database cible;
        cible.open(m_copies.copy());
        test::ScriptedInteraction ui;
        const auto issue = exchange::ImporterFichierCompetition(cible, ui, f, options());
        QCOMPARE(test::firstColumn(cible,
                                   "SELECT c.nomcourse || ':' || c.ordreedit FROM tCourse c JOIN "
                                   "tEpreuveCompetitionInd e ON e.noepreuvecompetition = c.noepreuvecompetitionind "
                                   "WHERE e.nocompetition = ? ORDER BY c.nocourse",
                                   {issue.noCompetition}),
                 (QStringList{"Course H:1", "Course H - 2:2", "Poussins:1"}));
    }

    void olderFileIsUpgradedOnItsCopy()
    {
        Database source;
        source.open(m_copies.copy());
        const qint64 no = remplirIndividuelle(source, "Ancienne");
        const QString f = exporter(source, no);

        // The same rows in a file of an older structure.
        Database travail;
        travail.open(m_copies.copy());
        test::upgrade::FakePackage paquet(travail);
        upgrade::UpgradeServices services;
        services.package = &paquet;
        services.working = &travail;
        const QString ancien = fichier("ancien");
        const QString versionAncienne = upgrade::versionsEtapes().at(upgrade::versionsEtapes().size() - 3);
        {
            Database a;
            a.open(ancien, true);
            schema::createTables(a, test::upgrade::structureEchangeInitiale());
            test::ScriptedInteraction ui;
            upgrade::mettreAJourJusqua(a, ui, services, versionAncienne);
            a.query("ATTACH DATABASE ? AS neuf", {f});
            Transaction t(a);
            for (const QString &table : exchange::tablesFichierCompetition()) {
                if (!a.tableExists(table))
                    continue;
                QStringList communes;
                QSqlQuery q = a.query(QStringLiteral("SELECT * FROM main.\"%1\" LIMIT 0").arg(table));
                for (int i = 0; i < q.record().count(); ++i)
                    if (schema::table(table).hasField(q.record().fieldName(i)))
                        communes << QStringLiteral("\"%1\"").arg(q.record().fieldName(i));
                a.exec(QStringLiteral("INSERT OR REPLACE INTO main.\"%1\" (%2) SELECT %2 FROM neuf.\"%1\"")
                           .arg(table, communes.join(',')));
            }
            t.commit();
            a.query("DETACH DATABASE neuf");
        }
        const QByteArray avant = empreinte(ancien);
        test::ScriptedInteraction ui;
        ui.answer(Answer::Yes); // the structure question
        auto o = options();
        o.services.package = &paquet;
        const auto issue = exchange::ImporterFichierCompetition(travail, ui, ancien, o);
        QVERIFY(issue.importe);
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(empreinte(ancien), avant);
        const QString retour = exporter(travail, issue.noCompetition);
        // The fields the older structure lacked come empty.
        QStringList absents;
        QStringList tablesAbsentes;
        {
            Database a;
            a.openReadOnly(ancien);
            for (const QString &table : exchange::tablesFichierCompetition()) {
                if (!a.tableExists(table)) {
                    tablesAbsentes << table + ':';
                    continue;
                }
                QSqlQuery q = a.query(QStringLiteral("SELECT * FROM \"%1\" LIMIT 0").arg(table));
                for (const QString &champ : schema::table(table).fieldNames())
                    if (q.record().indexOf(champ) < 0)
                        absents << table.toLower() + '.' + champ;
            }
        }
        QStringList attendu = vueFichier(f, absents);
        QStringList obtenu = vueFichier(retour, absents);
        // Tables the older file did not hold bring nothing.
        attendu.removeIf([&](const QString &l) {
            return std::any_of(tablesAbsentes.cbegin(), tablesAbsentes.cend(),
                               [&](const QString &t) { return l.startsWith(t); });
        });
        QVERIFY(!tablesAbsentes.isEmpty());
        QVERIFY(memesVues(obtenu, attendu));
    }

private:
    static bool firstColumnEmpty(Database &db, const QString &sql) { return test::firstColumn(db, sql).isEmpty(); }
};

QTEST_GUILESS_MAIN(TestCompetitionFile)
#include "tst_competitionfile.moc"
