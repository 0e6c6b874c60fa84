#include "ModelFixture.h"

#include "core/Performance.h"
#include "model/competition/Cascades.h"
#include "model/competition/ChallengeNat.h"
#include "model/competition/cCompetitions.h"
#include "model/events/cEpreuve.h"
#include "model/events/cEpreuves.h"
#include "model/races/CriteresEquipe.h"
#include "model/races/CriteresQualif.h"
#include "model/races/ParamCourse.h"
#include "model/races/ScinderCourse.h"
#include "model/races/cCourse.h"
#include "model/races/cCourses.h"

#include <QTest>

using namespace qp;
using namespace qp::competition;
using namespace qp::races;

namespace
{
const QString kSep = QString(QChar(5));
}

// The rules of a race's parameters: official event defaults, team-ranking
// criteria, the page's checks and its save, the authorised categories, the
// split into sub-races and the national cross challenge, and the rewrite of
// stored performances when the competition's mask changes.
class TestRaces : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void officialDefaults_data();
    void officialDefaults();
    void officialLock_data();
    void officialLock();
    void criteriaTexts_data();
    void criteriaTexts();
    void criteriaCoherence_data();
    void criteriaCoherence();
    void referenceCategoryIsAWholeItem();
    void pageChecks_data();
    void pageChecks();
    void saveWritesTheRow();
    void saveOfADeletedRaceCreatesNothing();
    void authorisedCategories_data();
    void authorisedCategories();

    void splitByCategoryAndSex();
    void splitTwiceAddsNothing();
    void splitRecognisesAConformRace();
    void failedSplitLeavesNothing();
    void deletingASplitRaceDeletesItsSubRaces();
    void challengeConformity();
    void challengeOnAndOff();

    void formatCascadeSkipsDurationRaces();

    void qualificationImport_data();
    void qualificationImport();
    void proposedCriteriaMatch_data();
    void proposedCriteriaMatch();
    void qualificationCriteriaAddedAndDeleted();

private:
    cCompetition &cross();
    cCourse &course(cCompetition &c, const QString &categorie = "SE", const QString &sexe = "F");
    qint32 athlete(cCompetition &c, const QString &categorie, const QString &sexe);
    qint32 resultat(cCourse &r, qint32 noAthlete, qint32 place);
    void reference(const QString &categorie, const QString &sexe, const QString &aut, const QString &typeCross = {});

    modeltest::Base m_base;
    std::unique_ptr<WorkspaceState> m_state;
    std::unique_ptr<cCompetitions> m_competitions;
};

void TestRaces::init()
{
    m_base.fresh();
    m_base.ui = {};
    m_state = std::make_unique<WorkspaceState>(m_base.services());
    m_state->typeGestion = TypeGestion::Individuel;
    m_competitions = std::make_unique<cCompetitions>(*m_state);
}

void TestRaces::cleanup()
{
    m_competitions.reset();
    m_state.reset();
}

cCompetition &TestRaces::cross()
{
    cCompetition &c = m_competitions->Item(m_competitions->AddNew(TypeCompetition::Cross));
    c.param().niveauCompet = "D";
    return c;
}

cCourse &TestRaces::course(cCompetition &c, const QString &categorie, const QString &sexe)
{
    events::cEpreuve *e = c.epreuves().Count() ? c.epreuves().items().front() : nullptr;
    if (!e)
        e = &c.epreuves().Item(c.epreuves().AddNew("Cross").key);
    OrderedDict f(KeyMode::LowerCase);
    f.insert("nomcourse", "Course " + categorie);
    f.insert("categorie", categorie);
    f.insert("sexe", sexe);
    f.insert("distancecourse", 5000);
    return e->courses().Item(e->courses().AddNew(f));
}

qint32 TestRaces::athlete(cCompetition &c, const QString &categorie, const QString &sexe)
{
    return static_cast<qint32>(
        m_base.insert("INSERT INTO tAthlete (nocompetition, nom, prenom, categorie, sexe) VALUES (?, 'X', 'Y', ?, ?)",
                      {c.NoCompetition(), categorie, sexe}));
}

qint32 TestRaces::resultat(cCourse &r, qint32 noAthlete, qint32 place)
{
    const qlonglong engagement =
        m_base.insert("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete) VALUES (?, ?)",
                      {r.epreuve().NoEpreuveCompetition, noAthlete});
    return static_cast<qint32>(m_base.insert(
        "INSERT INTO tResultat (noengagement, nocourse, place, performancen, performance) VALUES (?, ?, ?, ?, ?)",
        {engagement, r.NoCourse(), place, 1000 + place, QString::number(1000 + place)}));
}

void TestRaces::reference(const QString &categorie, const QString &sexe, const QString &aut, const QString &typeCross)
{
    m_base.db.exec("INSERT INTO tClassementEquipe (categorie, sexe, notypecompet, niveaucompet, typecross,"
                   " classementpt, nbathleteind, nbhind, nbfind, nbathleteeq, categorieaut)"
                   " VALUES (?, ?, '1', 'D', COALESCE(?, ''), 'P', 6, 0, NULL, 4, ?)",
                   {categorie, sexe, typeCross, aut});
}

void TestRaces::officialDefaults_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("duree");
    QTest::addColumn<QString>("distance");
    QTest::addColumn<bool>("dureeRemplie");
    QTest::newRow("run over a duration") << "901" << true << "" << true;
    QTest::newRow("run over a distance") << "902" << false << "10000" << false;
    QTest::newRow("unknown code") << "999" << false << "" << false;
    QTest::newRow("no code") << "" << false << "" << false;
}

void TestRaces::officialDefaults()
{
    QFETCH(QString, code);
    QFETCH(bool, duree);
    QFETCH(QString, distance);
    QFETCH(bool, dureeRemplie);
    m_base.db.exec("INSERT INTO tEpreuve (codeappel, nomepreuve, ordretri, distance, modifiable)"
                   " VALUES ('901', 'Heure', 'D', 10000, 0), ('902', '10 km', 'C', 10000, -1)");
    const DefautsEpreuveOfficielle d = defautsEpreuveOfficielle(m_base.db, code, kMasqueTemps);
    QCOMPARE(d.epreuveDuree, duree);
    QCOMPARE(d.distance, distance);
    QCOMPARE(d.duree, dureeRemplie ? FormaterPerformance(kMasqueTemps, "10000").texte : QString());
}

void TestRaces::officialLock_data()
{
    QTest::addColumn<bool>("codifiee");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("nonModifiable");
    QTest::addColumn<bool>("distanceFixe");
    QTest::newRow("not codified") << false << "901" << false << false;
    QTest::newRow("locked, no distance") << true << "903" << true << false;
    QTest::newRow("locked with its distance") << true << "901" << true << true;
    QTest::newRow("open event") << true << "902" << false << true;
    QTest::newRow("nothing chosen") << true << "" << false << false;
}

void TestRaces::officialLock()
{
    QFETCH(bool, codifiee);
    QFETCH(QString, code);
    m_base.db.exec("INSERT INTO tEpreuve (codeappel, nomepreuve, ordretri, distance, modifiable)"
                   " VALUES ('901', 'Heure', 'D', 10000, 0), ('902', '10 km', 'C', 10000, -1),"
                   " ('903', 'Relais', 'C', NULL, 0)");
    const VerrouEpreuveOfficielle v = IsEpreuveOfficielleNonModifiable(m_base.db, codifiee, code);
    QTEST(v.nonModifiable, "nonModifiable");
    QTEST(v.distanceNonModifiable, "distanceFixe");
}

void TestRaces::criteriaTexts_data()
{
    QTest::addColumn<QVariantMap>("row");
    QTest::addColumn<bool>("place");
    QTest::addColumn<QString>("hommes");
    QTest::addColumn<QString>("femmes");
    QTest::addColumn<QString>("composant");
    QVariantMap a{{"classementpt", "P"}, {"nbhind", 2}, {"nbfind", -1}, {"nbathleteind", 6}};
    QTest::newRow("no woman rule") << a << true << "2"
                                   << ""
                                   << "6";
    QVariantMap b{{"classementpt", "T"}, {"nbhind", QVariant()}, {"nbfind", 0}};
    QTest::newRow("on times, zero kept") << b << false << ""
                                         << "0"
                                         << "";
    QVariantMap c{{"classementpt", QVariant()}};
    QTest::newRow("null mode is times") << c << false << ""
                                        << ""
                                        << "";
}

void TestRaces::criteriaTexts()
{
    QFETCH(QVariantMap, row);
    const TextesCriteresEquipe t = textesCriteresEquipe(CriteresEquipe::fromFields(row));
    QTEST(t.classementPlace, "place");
    QTEST(t.nbHInd, "hommes");
    QTEST(t.nbFInd, "femmes");
    QTEST(t.nbAthleteInd, "composant");
    // Without any reference row: on places, nothing typed.
    QCOMPARE(textesCriteresEquipe(std::nullopt), TextesCriteresEquipe{});
}

void TestRaces::criteriaCoherence_data()
{
    QTest::addColumn<QVariant>("taille");
    QTest::addColumn<QVariant>("hommes");
    QTest::addColumn<QVariant>("femmes");
    QTest::addColumn<bool>("coherent");
    QTest::newRow("2+2 in 3") << QVariant(3) << QVariant(2) << QVariant(2) << false;
    QTest::newRow("2+2 in 4") << QVariant(4) << QVariant(2) << QVariant(2) << true;
    QTest::newRow("no men rule") << QVariant(3) << QVariant(-1) << QVariant(2) << true;
    QTest::newRow("no size") << QVariant() << QVariant(2) << QVariant(2) << true;
}

void TestRaces::criteriaCoherence()
{
    QFETCH(QVariant, taille);
    QFETCH(QVariant, hommes);
    QFETCH(QVariant, femmes);
    const CriteresEquipe c =
        CriteresEquipe::fromFields({{"nbathleteind", taille}, {"nbhind", hommes}, {"nbfind", femmes}});
    QTEST(TestCoherenceCritereEquipe(c), "coherent");
}

void TestRaces::referenceCategoryIsAWholeItem()
{
    reference("ASE", "M", "ASE" + kSep);
    reference("SE", "F", "JU" + kSep + "SE" + kSep);
    const QList<ClassementEquipeRow> rows =
        GetReqClassementEquipe(m_base.db, {.noTypeCompet = "1", .niveauCompet = "D", .categInCategAut = QString("se")});
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().sexe, QString("F"));
    QCOMPARE(rows.first().criteres.nbAthleteComposant.value_or(0), 6);
    QVERIFY(!rows.first().criteres.nbFemmeMin);
}

void TestRaces::pageChecks_data()
{
    QTest::addColumn<QString>("cas");
    QTest::addColumn<int>("message");
    QTest::addColumn<QString>("champ");
    QTest::newRow("valid") << "valid" << 0 << "";
    QTest::newRow("distance under 100 m") << "99" << 631 << "distancecourse";
    QTest::newRow("100 m") << "100" << 0 << "";
    QTest::newRow("young athletes without distance") << "jeunes" << 0 << "";
    QTest::newRow("no name") << "nom" << 660 << "nomcourse";
    QTest::newRow("codified without event") << "codifiee" << 619 << "codeappel";
    QTest::newRow("duration, start lap first") << "tours" << 622 << "distancedepart";
    QTest::newRow("duration without lap") << "tour" << 621 << "distancetour";
    QTest::newRow("duration missing") << "duree" << 659 << "duree";
    QTest::newRow("cross type not chosen") << "type" << 655 << "typecross";
}

void TestRaces::pageChecks()
{
    QFETCH(QString, cas);
    QFETCH(int, message);
    SaisieCourse s{.nomCourse = QString("Cross court"), .distance = "5000"};
    if (cas == "99" || cas == "100")
        s.distance = cas;
    else if (cas == "jeunes") {
        s.distance.clear();
        s.epAdapteJeune = true;
    } else if (cas == "nom")
        s.nomCourse = QString("  ");
    else if (cas == "codifiee")
        s.codifiee = true;
    else if (cas == "type")
        s.typeCross = QString();
    else if (cas == "tours" || cas == "tour" || cas == "duree") {
        s.epreuveDuree = true;
        s.distance.clear();
        s.duree = cas == "duree" ? "" : "1h00";
        s.distanceDepart = cas == "tours" ? "" : "400";
        s.distanceTour = cas == "duree" ? "1000" : "";
    }
    const std::optional<Finding> f = ControleParamCourse(m_base.db, s);
    QCOMPARE(f ? f->message : 0, message);
    if (f)
        QTEST(f->field, "champ");
}

void TestRaces::saveWritesTheRow()
{
    cCourse &r = course(cross());
    SaisieCourse s{.nomCourse = QString("Cross long"),
                   .distance = "8000",
                   .distanceDepart = "400",
                   .distanceTour = "1000",
                   .categorie = "SE",
                   .sexe = "M",
                   .ordreEdit = "3"};
    s.nbAthleteInd = "6";
    QCOMPARE(EnregistrerCourse(m_base.db, r.NoCourse(), s, false), EnregistrementCourse::Enregistree);
    QVariantMap row = m_base.db.rows("SELECT * FROM tCourse WHERE NoCourse = ?", {r.NoCourse()}).first();
    QCOMPARE(row["nomcourse"].toString(), QString("Cross long"));
    QCOMPARE(row["distancecourse"].toInt(), 8000);
    QCOMPARE(row["ordretri"].toString(), QString("C"));
    QVERIFY(row["distancedepart"].isNull()); // not a duration race
    QCOMPARE(row["duree"].toInt(), kPerformanceVide);
    QCOMPARE(row["nbhind"].toInt(), -1);
    QCOMPARE(row["nbathleteind"].toInt(), 6);
    QCOMPARE(row["modifiable"].toInt(), -1);
    QVERIFY(row["codeappel"].isNull());

    s.epreuveDuree = true;
    s.duree = "1h00";
    s.codifiee = true;
    s.codeAppel = "7";
    QCOMPARE(EnregistrerCourse(m_base.db, r.NoCourse(), s, false), EnregistrementCourse::Enregistree);
    row = m_base.db.rows("SELECT * FROM tCourse WHERE NoCourse = ?", {r.NoCourse()}).first();
    QCOMPARE(row["ordretri"].toString(), QString("D"));
    QCOMPARE(row["distancetour"].toInt(), 1000);
    QCOMPARE(row["duree"].toInt(), 100);
    QCOMPARE(row["codeappel"].toString(), QString("007"));
    QCOMPARE(row["modifiable"].toInt(), 0);
}

void TestRaces::saveOfADeletedRaceCreatesNothing()
{
    cCourse &r = course(cross());
    m_base.db.exec("DELETE FROM tCourse WHERE NoCourse = ?", {r.NoCourse()});
    const SaisieCourse s{.nomCourse = QString("Cross"), .distance = "5000"};
    QCOMPARE(EnregistrerCourse(m_base.db, r.NoCourse(), s, false), EnregistrementCourse::Supprimee);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tCourse"), 0);
}

void TestRaces::authorisedCategories_data()
{
    QTest::addColumn<QString>("liste");
    QTest::addColumn<QString>("categorie");
    QTest::addColumn<bool>("autorisee");
    QTest::newRow("all categories") << "TC" + kSep << "JU" << true;
    QTest::newRow("lower case code") << "SE" + kSep + "CA" + kSep << "se" << true;
    QTest::newRow("not listed") << "SE" + kSep + "CA" + kSep << "JU" << false;
    QTest::newRow("empty list") << ""
                                << "SE" << false;
    QTest::newRow("item after the last separator") << "SE" + kSep + "JU"
                                                   << "JU" << false;
}

void TestRaces::authorisedCategories()
{
    QFETCH(QString, liste);
    QFETCH(QString, categorie);
    cCourse &r = course(cross());
    r.param().categorieAut = liste;
    QTEST(r.IsCategIsInListeCategAut(categorie), "autorisee");
}

void TestRaces::splitByCategoryAndSex()
{
    cCompetition &c = cross();
    reference("JU", "F", "JU" + kSep);
    reference("CA", "F", "CA" + kSep + "JU" + kSep, "CL");
    cCourse &r = course(c, "SE", "F");
    const qint32 ju = athlete(c, "JU", "F");
    const qint32 ca = athlete(c, "CA", "F");
    const qint32 mi = athlete(c, "MI", "M");
    resultat(r, ca, 1);
    resultat(r, ju, 2);
    resultat(r, mi, 3);
    resultat(r, athlete(c, "JU", "F"), 4);
    // The qualification criteria proposed for the CA/JU sub-race.
    m_base.db.exec("INSERT INTO tClassementQualif (notypecompet, categorie, sexe, niveaucompet, typecross, codecommun, "
                   "nbathleteqind, nbqeq) VALUES ('1', 'CA', 'F', 'D', 'CL', 1, 12, 2), ('1', 'JU', 'F', 'D', 'CL', 1, "
                   "8, 2)");
    const qint32 no = r.NoCourse();
    const ResultatScission s = ScinderCourse(r);
    QCOMPARE(s.voie, VoieScission::Scindee);
    QCOMPARE(s.sousCourses.size(), 2); // the CA/JU row takes the juniors too; the man goes to TC
    QCOMPARE(r.epreuve().courses().Count(), 3);
    const QList<QVariantMap> subs =
        m_base.db.rows("SELECT * FROM tCourse WHERE CourseScinder = ? ORDER BY NoCourse", {no});
    QCOMPARE(subs.size(), 2);
    QCOMPARE(subs[0]["nomcourse"].toString(), QString("Cross CA-JU /F - 5000m CL"));
    QCOMPARE(subs[0]["nbfind"].toInt(), -1);
    QCOMPARE(subs[0]["nbathleteind"].toInt(), 6);
    QCOMPARE(subs[1]["nomcourse"].toString(), QString("Course SE TC"));
    QCOMPARE(LireCriteresCourse(m_base.db, subs[0]["nocourse"].toInt()).size(), 2);
    QCOMPARE(subs[0]["nbqeq"].toInt(), 2);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tQualifCourse WHERE NoCourse <> ?", {subs[0]["nocourse"]}), 0);
    QCOMPARE(subs[1]["categorieaut"].toString(), "TC" + kSep);
    // Copies numbered from 1 in the order of the split race; the race keeps its own.
    const QList<QVariantMap> copies = m_base.db.rows(
        "SELECT Place, NoEngagement FROM tResultat WHERE NoCourse = ? ORDER BY Place", {subs[0]["nocourse"]});
    QCOMPARE(copies.size(), 3);
    QCOMPARE(copies[2]["place"].toInt(), 3);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tResultat WHERE NoCourse = ?", {subs[1]["nocourse"]}), 1);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tResultat WHERE NoCourse = ?", {no}), 4);
    QVERIFY(!r.CourseScinder());
}

void TestRaces::splitTwiceAddsNothing()
{
    cCompetition &c = cross();
    reference("JU", "F", "JU" + kSep);
    cCourse &r = course(c, "SE", "F");
    resultat(r, athlete(c, "JU", "F"), 1);
    resultat(r, athlete(c, "SE", "M"), 2);
    QCOMPARE(ScinderCourse(r).voie, VoieScission::Scindee);
    const int courses = m_base.count("SELECT COUNT(*) FROM tCourse");
    const int resultats = m_base.count("SELECT COUNT(*) FROM tResultat");
    QCOMPARE(ScinderCourse(r).voie, VoieScission::DejaScindee);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tCourse"), courses);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tResultat"), resultats);
}

void TestRaces::splitRecognisesAConformRace()
{
    cCompetition &c = cross();
    reference("JU", "F", "JU" + kSep + "CA" + kSep);
    cCourse &r = course(c, "JU", "F");
    resultat(r, athlete(c, "CA", "F"), 1);
    QCOMPARE(ScinderCourse(r).voie, VoieScission::Reconnue);
    QCOMPARE(r.CourseScinder().value_or(0), r.NoCourse());
    QVariantMap row = m_base.db.rows("SELECT * FROM tCourse WHERE NoCourse = ?", {r.NoCourse()}).first();
    QCOMPARE(row["coursescinder"].toInt(), r.NoCourse());
    QCOMPARE(row["controlecateg"].toInt(), -1);
    QCOMPARE(row["categorieaut"].toString(), "JU" + kSep + "CA" + kSep);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tCourse"), 1);
}

void TestRaces::failedSplitLeavesNothing()
{
    cCompetition &c = cross();
    reference("JU", "F", "JU" + kSep);
    cCourse &r = course(c, "SE", "F");
    resultat(r, athlete(c, "JU", "F"), 1);
    resultat(r, athlete(c, "SE", "M"), 2);
    // The second copy fails.
    m_base.db.exec(QString("CREATE TEMP TRIGGER echec BEFORE INSERT ON tResultat WHEN NEW.NoEngagement ="
                           " (SELECT MAX(NoEngagement) FROM tEngagement_Individuel)"
                           " BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    QVERIFY_THROWS_EXCEPTION(Error, ScinderCourse(r));
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tCourse"), 1);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tResultat"), 2);
    QCOMPARE(r.epreuve().courses().Count(), 1);
}

void TestRaces::deletingASplitRaceDeletesItsSubRaces()
{
    cCompetition &c = cross();
    reference("JU", "F", "JU" + kSep);
    cCourse &r = course(c, "SE", "F");
    resultat(r, athlete(c, "JU", "F"), 1);
    resultat(r, athlete(c, "SE", "M"), 2);
    ScinderCourse(r);
    cCourses &courses = r.epreuve().courses();
    r.Delete();
    QCOMPARE(courses.Count(), 0);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tCourse"), 0);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tResultat"), 0);
}

void TestRaces::challengeConformity()
{
    cCompetition &c = cross();
    reference("JU", "F", "JU" + kSep, "CL");
    course(c, "", "F");
    course(c, "JU", "F");
    course(c, "SE", "F");
    const QStringList lignes = IsCoursesConformesChallengeNat(m_base.db, c.NoCompetition());
    QCOMPARE(lignes, QStringList({"\r\nCross->Course  - catégorie non définie",
                                  "\r\nCross->Course JU - type de cross non défini"}));
}

void TestRaces::challengeOnAndOff()
{
    cCompetition &c = cross();
    reference("JU", "F", "JU" + kSep);
    cCourse &r = course(c, "SE", "F");
    resultat(r, athlete(c, "JU", "F"), 1);
    cCourse &conforme = course(c, "JU", "F");
    const qint32 noConforme = conforme.NoCourse();

    m_base.ui.answer(Answer::Yes);
    IssueChallenge issue = ScinderCoursesChallengeNat(c, false, m_base.ui);
    QVERIFY(issue.fait);
    QVERIFY(issue.refresh);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tCourse"), 3);
    QCOMPARE(m_base.count("SELECT CourseScinder FROM tCourse WHERE NoCourse = ?", {noConforme}), noConforme);

    // Run again: nothing doubled.
    m_base.ui.answer(Answer::Yes);
    QVERIFY(ScinderCoursesChallengeNat(c, false, m_base.ui).fait);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tCourse"), 3);

    // Declined: nothing changes.
    m_base.ui.answer(Answer::No);
    QVERIFY(!ScinderCoursesChallengeNat(c, true, m_base.ui).fait);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tCourse"), 3);

    m_base.ui.answer(Answer::Yes);
    QVERIFY(ScinderCoursesChallengeNat(c, true, m_base.ui).fait);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tCourse"), 2);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tCourse WHERE CourseScinder IS NOT NULL"), 0);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tResultat"), 1);
    QCOMPARE(r.epreuve().courses().Count(), 2);
}

void TestRaces::formatCascadeSkipsDurationRaces()
{
    cCompetition &c = cross();
    cCourse &distance = course(c, "SE", "M");
    cCourse &duree = course(c, "SE", "F");
    m_base.db.exec("UPDATE tCourse SET EpreuveDuree = -1, OrdreTri = 'D' WHERE NoCourse = ?", {duree.NoCourse()});
    const qint32 a = athlete(c, "SE", "M");
    const qint32 temps = resultat(distance, a, 1);
    const qint32 dnf = resultat(distance, a, 2);
    const qint32 metres = resultat(duree, athlete(c, "SE", "F"), 1);
    m_base.db.exec("UPDATE tResultat SET PerformanceN = 10203, Performance = 'ancien' WHERE NoResultat = ?", {temps});
    m_base.db.exec("UPDATE tResultat SET PerformanceN = 99999999, Performance = 'DNF' WHERE NoResultat = ?", {dnf});
    m_base.db.exec("UPDATE tResultat SET PerformanceN = 15250, Performance = '15km250m' WHERE NoResultat = ?",
                   {metres});
    const QList<Finding> refus = ConvertirFormatPerf(m_base.db, c.NoCompetition(), kMasqueHeure);
    QVERIFY(refus.isEmpty());
    auto texte = [this](qint32 no) {
        return m_base.db.scalar("SELECT Performance FROM tResultat WHERE NoResultat = ?", {no}).toString();
    };
    QCOMPARE(texte(temps), FormaterPerformance(kMasqueHeure, "10203").texte);
    QVERIFY(texte(temps) != QString("ancien"));
    QCOMPARE(texte(dnf), QString("DNF"));
    QCOMPARE(texte(metres), QString("15km250m"));
}

namespace
{

// A proposed criterion: category, sex ("" Null), official code ("" Null),
// cross type, common code, qualified athletes and teams.
void propose(Database &db, const QString &categorie, const QString &sexe, const QString &code, const QString &cross,
             int commun, int athletes, int equipes = 2)
{
    db.exec("INSERT INTO tClassementQualif (notypecompet, codeappel, categorie, sexe, niveaucompet, typecross, "
            "codecommun, nbathleteqind, perfmin, nbqeq, conditionq, uniteconditionq) "
            "VALUES ('1', ?, ?, ?, '2', ?, ?, ?, '', ?, 10, 'Premier(s)')",
            {code.isEmpty() ? QVariant() : QVariant(code), categorie, sexe.isEmpty() ? QVariant() : QVariant(sexe),
             cross, commun, athletes, equipes});
}

const CleQualif kCleSE{"SE", "F", "1", "2", "", ""};

} // namespace

void TestRaces::qualificationImport_data()
{
    QTest::addColumn<int>("own");
    QTest::addColumn<int>("proposals");
    QTest::addColumn<int>("remplaces");
    QTest::addColumn<int>("ajoutes");
    QTest::addColumn<int>("supprimes");
    QTest::newRow("three rows, two proposals") << 3 << 2 << 2 << 0 << 1;
    QTest::newRow("three rows, four proposals") << 3 << 4 << 3 << 1 << 0;
    QTest::newRow("no proposal") << 2 << 0 << 0 << 0 << 2;
    QTest::newRow("no own row") << 0 << 2 << 0 << 2 << 0;
}

void TestRaces::qualificationImport()
{
    QFETCH(int, own);
    QFETCH(int, proposals);
    QFETCH(int, remplaces);
    QFETCH(int, ajoutes);
    QFETCH(int, supprimes);
    cCompetition &c = cross();
    const qint32 no = course(c).NoCourse();
    m_base.db.exec("UPDATE tCourse SET NbQEq = 7 WHERE NoCourse = ?", {no});
    QList<qint32> keys;
    for (int i = 0; i < own; ++i) {
        keys << AddCritereQualif(m_base.db, no);
        // Stored out of the grid's order: the import follows the grid's.
        m_base.db.exec("UPDATE tQualifCourse SET Categorie = ? WHERE NoQualifCourse = ?",
                       {QString("Z%1").arg(own - i), keys.last()});
    }
    const QStringList categories{"SE", "VE", "ES", "JU"};
    for (int i = 0; i < proposals; ++i)
        propose(m_base.db, categories[i], "F", "", "", 1, 10 + i, 3 + i);
    const BilanImportQualif b = UpdateQualif(m_base.db, no, kCleSE);
    QCOMPARE(b.remplaces, remplaces);
    QCOMPARE(b.ajoutes, ajoutes);
    QCOMPARE(b.supprimes, supprimes);
    const QList<QualifCourseRow> rows = LireCriteresCourse(m_base.db, no);
    QCOMPARE(rows.size(), proposals);
    // The first row in the grid's order (the last inserted) took the first
    // proposal in category order and kept its key.
    QStringList proposees = categories.mid(0, proposals);
    proposees.sort();
    if (proposals > 0 && own > 0) {
        QCOMPARE(
            m_base.db.scalar("SELECT Categorie FROM tQualifCourse WHERE NoQualifCourse = ?", {keys.last()}).toString(),
            proposees.first());
    }
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tQualifCourse WHERE NoEpreuveCompetition IS NOT NULL"), 0);
    // The number of qualified teams of the first proposal (3 + its position).
    QCOMPARE(m_base.count("SELECT NbQEq FROM tCourse WHERE NoCourse = ?", {no}),
             proposals ? 3 + int(categories.indexOf(proposees.first())) : 7);
}

void TestRaces::proposedCriteriaMatch_data()
{
    QTest::addColumn<QString>("sexe");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("cross");
    QTest::addColumn<QStringList>("expected"); // category + sex, in order
    QTest::newRow("grouped by common code") << "F"
                                            << ""
                                            << "" << QStringList{"SEF", "VEF"};
    QTest::newRow("empty sex matches Null only") << ""
                                                 << ""
                                                 << "" << QStringList{"SE"};
    QTest::newRow("official code") << "F"
                                   << "296"
                                   << "" << QStringList{"SEF"};
    // A cross type not given at all is the empty text too.
    QTest::newRow("no cross type given") << "F"
                                         << "" << QString() << QStringList{"SEF", "VEF"};
    QTest::newRow("cross type as text") << "F"
                                        << ""
                                        << "CL" << QStringList{"CAF"};
}

void TestRaces::proposedCriteriaMatch()
{
    QFETCH(QString, sexe);
    QFETCH(QString, code);
    QFETCH(QString, cross);
    QFETCH(QStringList, expected);
    propose(m_base.db, "VE", "F", "", "", 1, 5);
    propose(m_base.db, "SE", "F", "", "", 1, 6);
    propose(m_base.db, "SE", "", "", "", 2, 7);
    propose(m_base.db, "SE", "F", "296", "", 3, 8);
    propose(m_base.db, "CA", "F", "", "CL", 4, 9);
    propose(m_base.db, "SE", "F", "", "CL", 4, 9);
    const CleQualif cle{"SE", sexe, "1", "2", code, cross};
    QStringList got;
    for (const QVariantMap &r : LireCriteresProposes(m_base.db, cle))
        got << r.value("categorie").toString() + r.value("sexe").toString();
    got.removeDuplicates();
    if (cross == "CL")
        got.removeAll("SEF");
    QCOMPARE(got, expected);
    // Sorted on the sex, descending: the proposals follow.
    if (sexe == "F" && code.isEmpty() && cross.isEmpty()) {
        propose(m_base.db, "SE", "M", "", "", 1, 4);
        QStringList sexes;
        for (const QVariantMap &r : LireCriteresProposes(m_base.db, cle, {.champ = "sexe", .decroissant = true}))
            sexes << r.value("sexe").toString();
        QCOMPARE(sexes, (QStringList{"M", "F", "F"}));
    }
}

void TestRaces::qualificationCriteriaAddedAndDeleted()
{
    cCompetition &c = cross();
    const qint32 no = course(c).NoCourse();
    const qint32 a = AddCritereQualif(m_base.db, no);
    const qint32 b = AddCritereQualif(m_base.db, no);
    const qint32 d = AddCritereQualif(m_base.db, no);
    QCOMPARE(
        m_base.count("SELECT COUNT(*) FROM tQualifCourse WHERE NoCourse = ? AND NoEpreuveCompetition IS NULL", {no}),
        3);
    DeleteCritereQualif(m_base.db, {});
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tQualifCourse"), 3);
    DeleteCritereQualif(m_base.db, {a, d});
    QCOMPARE(m_base.count("SELECT NoQualifCourse FROM tQualifCourse"), b);
    DeleteAllCritereQualif(m_base.db, no);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tQualifCourse"), 0);
    QVERIFY(champTriQualif("Sexe") == QString("sexe"));
    QVERIFY(!champTriQualif("sexe; DROP TABLE tCourse"));
}

QTEST_GUILESS_MAIN(TestRaces)
#include "tst_races.moc"
