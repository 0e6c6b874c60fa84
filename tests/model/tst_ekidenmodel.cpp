#include "ModelFixture.h"

#include "grid/GridModel.h"
#include "model/athletes/AthleteSearch.h"
#include "model/competition/FormState.h"
#include "model/competition/cCompetition.h"
#include "model/competition/cCompetitions.h"
#include "model/ekiden/cEpreuveEk.h"
#include "model/events/cEpreuves.h"
#include "model/races/PageCourse.h"
#include "model/races/cCourse.h"
#include "model/races/cCourses.h"
#include "rules/ClassementEkiden.h"
#include "workspace/CommandesResultats.h"
#include "workspace/Workspace.h"

#include <QTest>

using namespace qp;
using namespace qp::competition;

// The Ekiden event's objects: persons ticked in the athlete search entered
// as legs of the open team entry; the leg checks of the event; the
// qualification commands of the workspace on relay teams.
class TestEkidenModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void listEntersLegsInOrder_data();
    void listEntersLegsInOrder();
    void listWithoutTeamEntry();
    void listFailureKeepsNothing();
    void legChecks();
    void qualificationCommandsQualifyTheRelayTeams();
    void criteriaOnEveryLegPage();

private:
    qint32 athlete(const QString &nom);
    qint32 equipe(const QString &nom, int legs);
    athletes::AthleteTrouve trouve(qint32 noAthlete, bool coche = true);
    QStringList legNames(qint32 noEngagement);

    modeltest::Base m_base;
    std::unique_ptr<WorkspaceState> m_state;
    std::unique_ptr<cCompetitions> m_competitions;
    cCompetition *m_compet = nullptr;
    ekiden::cEpreuveEk *m_ep = nullptr;
};

void TestEkidenModel::init()
{
    m_base.fresh();
    m_base.ui = test::ScriptedInteraction();
    m_state = std::make_unique<WorkspaceState>(m_base.services());
    m_state->typeGestion = TypeGestion::Ekiden;
    m_competitions = std::make_unique<cCompetitions>(*m_state);
    m_compet = &m_competitions->Item(m_competitions->AddNew(TypeCompetition::Ekiden));
    m_compet->param().affectDossardAuto = true;
    events::cEpreuve &e = m_compet->epreuves().Item(m_compet->epreuves().AddNew("Relais").key);
    m_ep = dynamic_cast<ekiden::cEpreuveEk *>(&e);
    QVERIFY(m_ep);
}

void TestEkidenModel::cleanup()
{
    m_competitions.reset();
    m_state.reset();
}

qint32 TestEkidenModel::athlete(const QString &nom)
{
    return qint32(m_base.insert("INSERT INTO tAthlete (NoCompetition, Nom, Prenom, Sexe, Categorie, Pratiquant) "
                                "VALUES (?, ?, 'Jean', 'M', 'SE', -1)",
                                {m_compet->NoCompetition(), nom}));
}

qint32 TestEkidenModel::equipe(const QString &nom, int legs)
{
    const qint64 eq =
        m_base.insert("INSERT INTO tEquipe (NoCompetition, NomEquipe) VALUES (?, ?)", {m_compet->NoCompetition(), nom});
    const qint32 en =
        qint32(m_base.insert("INSERT INTO tEngagementEkiden (NoEpreuveCompetition, NoEquipe) VALUES (?, ?)",
                             {m_ep->NoEpreuveCompetition(), eq}));
    for (int k = 1; k <= legs; ++k)
        m_base.insert("INSERT INTO tCompositionRelais (NoEngagement, NoAthlete, OrdreAthlete, Dossard) "
                      "VALUES (?, ?, ?, ?)",
                      {en, athlete(QString("%1%2").arg(nom).arg(k)), k, 10 * en + k});
    return en;
}

athletes::AthleteTrouve TestEkidenModel::trouve(qint32 noAthlete, bool coche)
{
    athletes::AthleteTrouve t;
    t.key = QString::number(noAthlete) + "_A";
    t.coche = coche;
    return t;
}

QStringList TestEkidenModel::legNames(qint32 noEngagement)
{
    QStringList out;
    QSqlQuery q = m_base.db.query("SELECT c.OrdreAthlete, c.Dossard, a.Nom FROM tCompositionRelais c "
                                  "LEFT JOIN tAthlete a ON a.NoAthlete = c.NoAthlete WHERE c.NoEngagement = ? "
                                  "ORDER BY c.OrdreAthlete",
                                  {noEngagement});
    while (q.next())
        out << QString("%1:%2:%3").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toString());
    return out;
}

void TestEkidenModel::listEntersLegsInOrder_data()
{
    QTest::addColumn<int>("legs");
    QTest::addColumn<QStringList>("ajoutes");
    QTest::addColumn<bool>("message636");

    // The other team's bib 21 is the event's highest: the new team takes the block 30.
    QTest::newRow("empty team") << 0 << QStringList{"1:31:ALPHA", "2:32:BETA", "3:33:GAMMA"} << true;
    QTest::newRow("seven legs: two more, then stop") << 7 << QStringList{"8:18:ALPHA", "9:19:BETA"} << true;
    QTest::newRow("full team") << 9 << QStringList{} << true;
}

// Ticked persons become legs in list order at the next positions with the
// team's bibs; an athlete already running a leg of the event is skipped and
// told once at the end (636); nine legs stop the run without a word.
void TestEkidenModel::listEntersLegsInOrder()
{
    QFETCH(int, legs);
    QFETCH(QStringList, ajoutes);
    const qint32 team = equipe("T", legs);
    const qint32 other = equipe("U", 1);
    const qint32 deja =
        m_base.db.scalar("SELECT NoAthlete FROM tCompositionRelais WHERE NoEngagement = ?", {other}).toInt();
    QList<athletes::AthleteTrouve> items{trouve(athlete("ALPHA")), trouve(athlete("NONCOCHE"), false), trouve(deja),
                                         trouve(athlete("BETA")), trouve(athlete("GAMMA"))};
    const QStringList avant = legNames(team);
    m_ep->noEngagementRelais = team;
    m_ep->EngageAthleteFromListe(items, false);
    QCOMPARE(legNames(team), avant + ajoutes);
    QVERIFY(m_base.ui.lastMessage().startsWith(
        QStringLiteral("Certains athlètes sélectionnés étaient déjà présents dans la liste d'engagé(e)s.")));
    QCOMPARE(m_base.ui.messages.size(), 1);
    // Only an entered item's key changes, to the athlete's own.
    QCOMPARE(items.at(0).key.endsWith("_A"), true);
}

// No team entry open: 813, nothing written.
void TestEkidenModel::listWithoutTeamEntry()
{
    QList<athletes::AthleteTrouve> items{trouve(athlete("ALPHA"))};
    const int before = m_base.count("SELECT count(*) FROM tCompositionRelais");
    m_ep->EngageAthleteFromListe(items, false);
    QVERIFY(m_base.ui.lastMessage().startsWith(QStringLiteral("Sélectionner une équipe avant d'engager un athlète.")));
    QCOMPARE(m_base.count("SELECT count(*) FROM tCompositionRelais"), before);
}

// A failure on the third person undoes the legs of the first two: the
// message comes once the write is over.
void TestEkidenModel::listFailureKeepsNothing()
{
    const qint32 team = equipe("T", 2);
    const qint32 panne = athlete("PANNE");
    m_base.db.exec(QString("CREATE TRIGGER tPanne BEFORE UPDATE OF NoAthlete ON tCompositionRelais "
                           "WHEN NEW.NoAthlete = %1 BEGIN SELECT RAISE(ABORT, 'panne'); END")
                       .arg(panne));
    QList<athletes::AthleteTrouve> items{trouve(athlete("ALPHA")), trouve(athlete("BETA")), trouve(panne)};
    const QStringList avant = legNames(team);
    m_ep->noEngagementRelais = team;
    m_ep->EngageAthleteFromListe(items, false);
    QCOMPARE(legNames(team), avant);
    QCOMPARE(m_base.ui.messages.size(), 1);
    QVERIFY(m_base.ui.lastMessage().contains("panne"));
}

// A bib is taken only by a leg of another team entry; an athlete runs one
// leg of the event; a leg is found by bib, licence or athlete.
void TestEkidenModel::legChecks()
{
    const qint32 a = equipe("A", 3);
    const qint32 b = equipe("B", 2);
    QVERIFY(m_ep->IsDossardUnique(10 * a + 1, a));
    QVERIFY(!m_ep->IsDossardUnique(10 * a + 1, b));
    QVERIFY(m_ep->IsDossardUnique(QVariant(), b));
    QVERIFY(m_ep->IsDossardUnique(999, b));
    const qint32 leg =
        m_base.db.scalar("SELECT NoCompositionRelais FROM tCompositionRelais WHERE Dossard = ?", {10 * a + 2}).toInt();
    const QVariant runner =
        m_base.db.scalar("SELECT NoAthlete FROM tCompositionRelais WHERE NoCompositionRelais = ?", {leg});
    QVERIFY(m_ep->IsAthleteEngager(runner));
    QVERIFY(!m_ep->IsAthleteEngager(runner, leg));
    QCOMPARE(m_ep->GetEngagement(10 * a + 2, events::CleEngagement::Dossard), leg);
    QCOMPARE(m_ep->GetEngagement(runner, events::CleEngagement::NoAthlete), leg);
    m_base.db.exec("UPDATE tAthlete SET NoLicence = '123\"4' WHERE NoAthlete = ?", {runner});
    QCOMPARE(m_ep->GetEngagement("123\"4", events::CleEngagement::NoLicence), leg);
    QCOMPARE(m_ep->GetEngagement(QVariant(), events::CleEngagement::Dossard), 0);
}

// "Calcul des qualifications" of an Ekiden event or competition qualifies
// the relay teams against the event's criteria.
void TestEkidenModel::qualificationCommandsQualifyTheRelayTeams()
{
    const qint32 a = equipe("A", 6);
    const qint32 b = equipe("B", 6);
    m_base.db.exec("UPDATE tEquipe SET Categorie = 'SE', Sexe = 'M'");
    m_base.db.exec("UPDATE tAthlete SET NoClub = '075001'");
    const QList<qint32> legs = [this] {
        QList<qint32> l;
        QSqlQuery q =
            m_base.db.query("SELECT NoCourse FROM tCourse WHERE NoEpreuveCompetitionEk = ? ORDER BY OrdreEdit",
                            {m_ep->NoEpreuveCompetition()});
        while (q.next())
            l << q.value(0).toInt();
        return l;
    }();
    for (const auto &[team, fin] : QList<QPair<qint32, int>>{{a, 20000}, {b, 21000}})
        for (int k = 0; k < legs.size(); ++k)
            m_base.db.exec("INSERT INTO tResultat (NoCourse, NoCompositionRelais, PerformanceN) "
                           "SELECT ?, NoCompositionRelais, ? FROM tCompositionRelais WHERE NoEngagement = ? "
                           "AND OrdreAthlete = ?",
                           {legs.at(k), k == legs.size() - 1 ? fin : 1000 * (k + 1), team, k + 1});
    m_base.db.exec("INSERT INTO tQualifCourse (NoEpreuveCompetition, Categorie, Sexe, PerfMinN) "
                   "VALUES (?, 'SE', 'M', 20000)",
                   {m_ep->NoEpreuveCompetition()});
    rules::CalculerPlaceEkiden(m_base.db, m_ep->NoEpreuveCompetition());
    cleanup();
    workspace::Workspace ws(m_base.services());
    workspace::ajouterCommandesResultats(ws, {});
    const qint32 compet = m_base.db.scalar("SELECT NoCompetition FROM tCompetition").toInt();
    ws.InitForm({compet}, 0);
    ws.NodeClick(QString("%1_1").arg(compet));
    QVERIFY(ws.commandes().run("CalculQualifCompet"));
    QCOMPARE(m_base.db
                 .scalar("SELECT group_concat(ifnull(Qualif, '-'), '') FROM "
                         "(SELECT Qualif FROM tEngagementEkiden ORDER BY NoEngagement)")
                 .toString(),
             QStringLiteral("q-"));
}

// The criteria of an Ekiden event on the page of each leg: one added on leg
// 2 shows on leg 1, keyed by the event; the proposals of the Ekiden code
// replace them whichever leg imports them.
void TestEkidenModel::criteriaOnEveryLegPage()
{
    races::cCourse &leg1 = m_ep->courses().Item(1);
    races::cCourse &leg2 = m_ep->courses().Item(2);
    const qint32 ep = m_ep->NoEpreuveCompetition();
    {
        races::PageCourse page(*m_state, [&leg2] { return &leg2; });
        page.AfficheParam();
        QVERIFY(page.grilleQualif());
        page.AddCritereQualif();
    }
    QCOMPARE(
        m_base.count("SELECT count(*) FROM tQualifCourse WHERE NoEpreuveCompetition = ? AND NoCourse IS NULL", {ep}),
        1);
    races::PageCourse page(*m_state, [&leg1] { return &leg1; });
    page.AfficheParam();
    QVERIFY(page.grilleQualif());
    QCOMPARE(page.grilleQualif()->rowCount(), 1);
    m_base.db.exec("INSERT INTO tClassementQualif (NoTypeCompet, CodeAppel, Categorie, Sexe, NiveauCompet, CodeCommun, "
                   "NbAthleteQInd) VALUES (?, '296', 'SE', 'M', ?, 'G', 3), (?, '296', 'VE', 'M', ?, 'G', 2)",
                   {QString::number(m_compet->NoTypeCompetition()), m_compet->param().niveauCompet,
                    QString::number(m_compet->NoTypeCompetition()), m_compet->param().niveauCompet});
    page.form().setText("categorie", "SE");
    page.form().setText("sexe", "M");
    page.importerCriteresQualif();
    QCOMPARE(
        m_base.count("SELECT count(*) FROM tQualifCourse WHERE NoEpreuveCompetition = ? AND NoCourse IS NULL", {ep}),
        2);
    QCOMPARE(rules::ConditionsQualifEkiden(m_base.db, ep), QStringLiteral("Qualif: SEM->3; VEM->2"));
    QVERIFY(m_base.ui.messages.isEmpty());
}

QTEST_GUILESS_MAIN(TestEkidenModel)
#include "tst_ekidenmodel.moc"
