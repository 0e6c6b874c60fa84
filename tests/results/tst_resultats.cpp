// The silent computations of a race's results: numbering, row editing, bib
// and time lists, levels, official and real time, qualification.

#include "ResultsFixture.h"

#include "core/Performance.h"
#include "core/TimeArithmetic.h"
#include "model/races/ParamCourse.h"
#include "model/results/ImpressionDetailTours.h"
#include "model/results/ListesChrono.h"
#include "model/results/cResDetDuree.h"
#include "rules/DetailTours.h"
#include "rules/EditionResultats.h"
#include "rules/GestionReseau.h"
#include "rules/NiveauxTemps.h"
#include "rules/Numerotation.h"
#include "rules/PlagesCourse.h"
#include "rules/Qualification.h"

#include <QHash>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <optional>
#include <random>

using namespace qp;
using namespace qp::results;
using resultstest::Athlete;
using resultstest::Resultat;

class TestResultats : public QObject
{
    Q_OBJECT

private:
    resultstest::Fixture f;
    qint32 co = 0;

    // A race whose rows are given as "bib:perf:place:range" tokens (bib "-"
    // for a row without runner; perf a number or a status text; a trailing
    // "h" makes the entry hors-concours; a range makes the row the next one
    // of that result range), in order.
    void course(const QStringList &rows, const resultstest::OptionsCourse &o = {})
    {
        co = f.course(o);
        QHash<int, int> positions;
        for (const QString &token : rows) {
            const QStringList parts = token.split(':');
            Athlete a;
            a.hc = parts.value(1).endsWith('h');
            const QString perf = parts.value(1).remove('h');
            const QVariant e = parts[0] == "-" ? QVariant() : QVariant(f.entree(parts[0].toInt(), a));
            bool number = false;
            const qint32 n = perf.toInt(&number);
            const int plage = parts.value(3).toInt();
            f.resultat(co, {.noEngagement = e,
                            .performancen = number ? QVariant(n) : QVariant(kPerformanceVide),
                            .performance = number ? QString() : perf,
                            .place = parts.value(2).isEmpty() ? QVariant() : QVariant(parts.value(2).toInt()),
                            .noPlage = plage ? QVariant(plage) : QVariant(),
                            .placePlage = plage ? QVariant(++positions[plage]) : QVariant()});
        }
    }

    // A race run over a fixed duration of one hour (start segment 400 m,
    // laps of 1000 m) and one result for the bib.
    qint64 resultatDuree(qint32 dossard = 1, const Athlete &a = {})
    {
        if (co == 0) {
            co = f.course({.duree = true});
            f.db.exec("UPDATE tCourse SET distancedepart = 400, distancetour = 1000, duree = 10000 WHERE nocourse = ?",
                      {co});
        }
        return f.resultat(co, {.noEngagement = f.entree(dossard, a)});
    }
    // Laps "notour:typetour:performancen" ("-" for no time) of the result.
    void tours(qint64 noResultat, const QStringList &laps)
    {
        for (const QString &lap : laps) {
            const QStringList p = lap.split(':');
            f.db.exec("INSERT INTO tResultatDetailIndCrDuree (noresultat, notour, typetour, performancen, commentaire) "
                      "VALUES (?, ?, ?, ?, ?)",
                      {noResultat, p[0].toInt(), p[1].toInt(), p[2] == "-" ? QVariant() : QVariant(p[2].toInt()),
                       p.value(3).isEmpty() ? QVariant() : QVariant(p.value(3))});
        }
    }
    // The race's rows, placed ones first, "bib:place:time" ("-" for no bib).
    QStringList placesEtTemps()
    {
        return qp::test::firstColumn(f.db,
                                     "SELECT COALESCE(CAST(e.dossard AS TEXT), '-') || ':' || "
                                     "COALESCE(CAST(r.place AS TEXT), '') || ':' || "
                                     "COALESCE(CAST(r.performancen AS TEXT), '') FROM tResultat r LEFT JOIN "
                                     "tEngagement_Individuel e ON e.noengagement = r.noengagement "
                                     "WHERE r.nocourse = ? ORDER BY r.place IS NULL, r.place, r.noresultat",
                                     {co});
    }
    qint64 resultatDuDossard(int dossard)
    {
        return f.db
            .scalar("SELECT r.noresultat FROM tResultat r JOIN tEngagement_Individuel e ON "
                    "e.noengagement = r.noengagement WHERE e.dossard = ?",
                    {dossard})
            .toLongLong();
    }
    // "notour:typetour" of the result's laps in lap order.
    QStringList numeros(qint64 noResultat)
    {
        return qp::test::firstColumn(f.db,
                                     "SELECT notour || ':' || typetour || ':' || COALESCE(performancen, '-') FROM "
                                     "tResultatDetailIndCrDuree WHERE noresultat = ? ORDER BY notour",
                                     {noResultat});
    }

private slots:
    void initTestCase() {}
    void init()
    {
        f.fresh();
        f.competition();
        co = 0;
    }

    void regleNumerotation_data();
    void regleNumerotation();
    void numerotationParPerformance_data();
    void numerotationParPerformance();
    void numerotationApresSuppression();
    void suppressionSansPlaceZero_data();
    void suppressionSansPlaceZero();
    void lignesNonSaisiesSansPlace_data();
    void lignesNonSaisiesSansPlace();
    void renumerotationSansPlace_data();
    void renumerotationSansPlace();
    void plagesFermees_data();
    void plagesFermees();
    void numerotationAnnuleeEnEntier();
    void numerotationComparee();
    void tempsReel();
    void tempsReelLignesSansEngagement_data();
    void tempsReelLignesSansEngagement();
    void ordreAfficheApresLaLigneOuverte();
    void ajout_data();
    void ajout();
    void ligneSuivante_data();
    void ligneSuivante();
    void insertionEtSuppression();
    void decalageTemps_data();
    void decalageTemps();
    void statutsEnFinDeCourse();
    void adapteJeunesTousPremiers();
    void adapteJeunesLigneNonSaisie();
    void effacements();
    void effaceTempsGardeLesStatuts_data();
    void effaceTempsGardeLesStatuts();
    void categorie_data();
    void categorie();
    void listeDossards();
    void listeDossardsDuree();
    void listeDossardsEchec_data();
    void listeDossardsEchec();
    void listeDossardsDureeAvecDistances();
    void listeDossardsRevoitUnDossardCree_data();
    void listeDossardsRevoitUnDossardCree();
    void listeDossardsApresLaLigneOuverte_data();
    void listeDossardsApresLaLigneOuverte();
    void listeDossardsDansLaPlage_data();
    void listeDossardsDansLaPlage();
    void listeTemps_data();
    void listeTemps();
    void listeTempsLaisseLesStatuts_data();
    void listeTempsLaisseLesStatuts();
    void listeTempsApresLesPlaces_data();
    void listeTempsApresLesPlaces();
    void listeTempsPlacesLibres_data();
    void listeTempsPlacesLibres();
    void listesApresUnHorsConcours_data();
    void listesApresUnHorsConcours();
    void listeTempsDansLesPlages_data();
    void listeTempsDansLesPlages();
    void tempsRefusesParLeMasque_data();
    void tempsRefusesParLeMasque();
    void tempsRefuseLoinDeSonDossard();
    void niveaux();
    void tempsOfficielEtReel();
    void qualification_data();
    void qualification();
    void qualificationParEquipeRegionale_data();
    void qualificationParEquipeRegionale();
    void qualificationSansPerformance_data();
    void qualificationSansPerformance();
    void limitePlace_data();
    void limitePlace();
    void allureTour_data();
    void allureTour();
    void verificationVitesse_data();
    void verificationVitesse();
    void perfGlobale_data();
    void perfGlobale();
    void majAllureCourse();
    void majAllureDansLaPlage_data();
    void majAllureDansLaPlage();
    void distancesDeCourseChangees();
    void decalageTours_data();
    void decalageTours();
    void decalageToursGardeLeTourFinal();
    void saisieTours();
    void tourNegatifSignale();
    void allureDetailALaVirgule_data();
    void allureDetailALaVirgule();
    void lignesImpressionDetail();
};

// The rule alone, on rows in their order.
void TestResultats::regleNumerotation_data()
{
    QTest::addColumn<QStringList>("rows"); // perf or status, "h" for hors-concours
    QTest::addColumn<qint32>("start");
    QTest::addColumn<QList<qint32>>("places");
    QTest::newRow("worked example") << QStringList{"1", "1h", "1", "DNF", "1h", "1h", "1", "1"} << 0
                                    << QList<qint32>{1, 2, 2, 9999991, 3, 3, 3, 4};
    QTest::newRow("first hc") << QStringList{"1h", "1", "1"} << 0 << QList<qint32>{1, 1, 2};
    QTest::newRow("status only") << QStringList{"DQ", "dns", "Nm", "DNF"} << 0
                                 << QList<qint32>{9999992, 9999993, 9999994, 9999991};
    QTest::newRow("status between hc and next") << QStringList{"1h", "DQ", "1"} << 0 << QList<qint32>{1, 9999992, 1};
    QTest::newRow("counting from 4") << QStringList{"1", "1"} << 4 << QList<qint32>{5, 6};
    // "=p": no performance, at place p (the times cleared).
    QTest::newRow("cleared status keeps its place")
        << QStringList{"1", "=9999991", "1h", "=9999994", "1"} << 0 << QList<qint32>{1, 9999991, 2, 9999994, 2};
    QTest::newRow("cleared ranked row takes a number") << QStringList{"1", "=7", "1"} << 0 << QList<qint32>{1, 2, 3};
    QTest::newRow("time over a status place ranks")
        << QStringList{"1", "1=9999991", "1"} << 0 << QList<qint32>{1, 2, 3};
    QTest::newRow("empty") << QStringList{} << 0 << QList<qint32>{};
}

void TestResultats::regleNumerotation()
{
    QFETCH(QStringList, rows);
    QFETCH(qint32, start);
    QFETCH(QList<qint32>, places);
    std::vector<rules::LigneResultat> lignes;
    for (QString r : rows) {
        rules::LigneResultat l;
        l.hc = r.endsWith('h');
        const QStringList parts = r.remove('h').split('=');
        l.performance = parts[0] == "1" ? QString("10203") : parts[0];
        if (parts.size() > 1)
            l.place = parts[1].toInt();
        lignes.push_back(l);
    }
    const std::vector<qint32> got = rules::placesNumerotees(lignes, start);
    QCOMPARE(QList<qint32>(got.begin(), got.end()), places);
}

void TestResultats::numerotationParPerformance_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("duree");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("timed, status last") << QStringList{"1:3100", "2:DNF", "3:3000", "4:3050h", "5:3200"} << false
                                        << QStringList{"3:1", "4:2", "1:2", "5:3", "2:9999991"};
    QTest::newRow("duration, longest first")
        << QStringList{"1:5000", "2:7000", "3:6000"} << true << QStringList{"2:1", "3:2", "1:3"};
}

void TestResultats::numerotationParPerformance()
{
    QFETCH(QStringList, rows);
    QFETCH(bool, duree);
    QFETCH(QStringList, expected);
    course(rows, {.duree = duree});
    const rules::Numerotation n = rules::CalculerPlace(f.db, co);
    QCOMPARE(n.lignes, rows.size());
    QCOMPARE(f.classement(co), expected);
}

void TestResultats::numerotationApresSuppression()
{
    course({"1:1000:1", "2:1001:2", "3:1002:3", "4:1003:4", "5:1004:5"});
    const auto rows = f.db.rows("SELECT noresultat FROM tResultat WHERE nocourse = ? ORDER BY place", {co});
    f.db.exec("INSERT INTO tResultatDetailIndCrDuree (noresultat, notour) VALUES (?, 1)",
              {rows[3].value("noresultat")});
    Supprimer(f.db, f.contexte(co), {rows[3].value("noresultat").toLongLong()});
    QCOMPARE(f.classement(co), (QStringList{"1:1", "2:2", "3:3", "5:4"}));
    QCOMPARE(f.count("SELECT count(*) FROM tResultatDetailIndCrDuree"), 0);
    // The first row gone: counting starts from the first remaining place.
    Supprimer(f.db, f.contexte(co), {rows[0].value("noresultat").toLongLong()});
    QCOMPARE(f.classement(co), (QStringList{"2:2", "3:3", "5:4"}));
}

void TestResultats::suppressionSansPlaceZero_data()
{
    QTest::addColumn<QStringList>("rows"); // bib:perf:place
    QTest::addColumn<bool>("effacer");     // "Effacer toutes les places" first
    QTest::addColumn<int>("supprime");     // the bib deleted
    QTest::addColumn<QStringList>("expected");
    // No row holds a place: the race is numbered on from 1 by performance.
    QTest::newRow("places erased") << QStringList{"1:1000:1", "2:1001:2", "3:1002:3", "4:1003:4"} << true << 2
                                   << QStringList{"1:1", "3:2", "4:3"};
    // A row without a place comes after the placed ones.
    QTest::newRow("first row without place")
        << QStringList{"1:1000", "2:1001:1", "3:1002:2", "4:1003:3"} << false << 4 << QStringList{"2:1", "3:2", "1:3"};
    QTest::newRow("place 0 typed first") << QStringList{"1:1000:0", "2:1001:1", "3:1002:2"} << false << 3
                                         << QStringList{"1:1", "2:2"};
    QTest::newRow("counting on from 3") << QStringList{"1:1000:3", "2:1001:4", "3:1002:5"} << false << 2
                                        << QStringList{"1:3", "3:4"};
}

// Deleting a row numbers the race on from the first remaining row's place:
// a place 0 counts on from 1; a row without a place is numbered after the
// placed ones.
void TestResultats::suppressionSansPlaceZero()
{
    QFETCH(QStringList, rows);
    QFETCH(bool, effacer);
    QFETCH(int, supprime);
    QFETCH(QStringList, expected);
    course(rows);
    if (effacer)
        rules::EffacePlace(f.db, co);
    const qint64 no = f.db.scalar("SELECT r.noresultat FROM tResultat r JOIN tEngagement_Individuel e "
                                  "ON e.noengagement = r.noengagement WHERE e.dossard = ?",
                                  {supprime})
                          .toLongLong();
    Supprimer(f.db, f.contexte(co), {no});
    QCOMPARE(f.classement(co), expected);
}

void TestResultats::lignesNonSaisiesSansPlace_data()
{
    // "Calcul place" over a race with new rows left empty (no bib, no time):
    // they take no place and use no number; a row with a time and no bib,
    // or a bib and no time, is somebody's.
    QTest::addColumn<bool>("duree");
    QTest::addColumn<bool>("plages"); // network use, ranges 1 closed
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("timed race") << false << false << QStringList{"-:", "-:", "1:1", "2:2", "-:3", "3:4"};
    QTest::newRow("duration race") << true << false << QStringList{"-:", "-:", "1:1", "2:2", "-:3", "3:4"};
    QTest::newRow("closed range") << false << true << QStringList{"-:", "-:", "1:1", "2:2", "-:3", "3:4"};
}

void TestResultats::lignesNonSaisiesSansPlace()
{
    QFETCH(bool, duree);
    QFETCH(bool, plages);
    QFETCH(QStringList, expected);
    if (plages) {
        f.fresh();
        f.competition({.reseau = true});
    }
    co = f.course({.duree = duree});
    const QVariant plage = plages ? QVariant(1) : QVariant();
    if (plages)
        f.db.exec("INSERT INTO tGestionReseau (nocourse, poste, noplageresultat, plageresultatcloture) "
                  "VALUES (?, '', 1, -1)",
                  {co});
    const QVariant vide = duree ? QVariant(0) : QVariant(kPerformanceVide);
    const auto perf = [duree](int rang) { return duree ? QVariant(9000 - rang) : QVariant(3000 + rang); };
    int position = 0;
    const auto ligne = [&](QVariant engagement, QVariant performancen, QVariant place) {
        f.resultat(co, {.noEngagement = std::move(engagement),
                        .performancen = std::move(performancen),
                        .place = std::move(place),
                        .noPlage = plage,
                        .placePlage = plages ? QVariant(++position) : QVariant()});
    };
    // Empty new rows, one at place 1 beside the winner, outside any range.
    f.resultat(co, {.performancen = vide, .place = 1});
    ligne(QVariant(), vide, 2);
    ligne(f.entree(1), perf(1), QVariant());
    ligne(f.entree(2), perf(2), QVariant());
    ligne(QVariant(), perf(3), QVariant()); // a time without bib
    ligne(f.entree(3), vide, QVariant());   // a bib without time
    rules::CalculerPlace(f.db, co);
    QCOMPARE(f.classement(co), expected);
}

// A numbering by the current places (after a change of hors-concours
// status, after a deletion) numbers the placed rows first, by place, and the
// rows without a place on after them, by performance: a finisher whose place
// was cleared is neither ranked ahead of the winner nor left without a
// place. A status row takes its code wherever it stands; the open row the
// next finisher is typed into stays after the finishers. In network use a
// row of a result range keeps no place: its range's numbering gives it one.
void TestResultats::renumerotationSansPlace_data()
{
    QTest::addColumn<QStringList>("rows"); // bib:perf:place:range
    QTest::addColumn<bool>("reseau");      // network use, ranges 1 and 2 open
    QTest::addColumn<int>("supprime");     // the bib deleted; 0: a hors-concours change
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("hors-concours, a place cleared") << QStringList{"1:1000:1", "2:1001h:2", "3:1002:3", "4:1030"}
                                                    << false << 0 << QStringList{"1:1", "2:2", "3:2", "4:3"};
    QTest::newRow("hors-concours, a status without place")
        << QStringList{"1:1000:1", "5:DNF", "3:1002:2"} << false << 0 << QStringList{"1:1", "3:2", "5:9999991"};
    QTest::newRow("deletion, a place cleared")
        << QStringList{"1:1000:1", "2:1001:2", "3:1002:3", "4:1030"} << false << 2 << QStringList{"1:1", "3:2", "4:3"};
    QTest::newRow("deletion, two places cleared")
        << QStringList{"1:1000:1", "2:1001:2", "5:1050", "4:1030"} << false << 2 << QStringList{"1:1", "4:2", "5:3"};
    QTest::newRow("hors-concours, the open row before a place cleared")
        << QStringList{"1:1000:1", "2:1001:2", "-::3", "4:1030"} << false << 0
        << QStringList{"1:1", "2:2", "4:3", "-:4"};
    // Between two finishers (inserted and not typed yet) the open row would
    // hold a place the results leave out: it waits after them.
    QTest::newRow("hors-concours, the open row between two finishers")
        << QStringList{"1:1000:1", "-::2", "2:1001:3", "3:1002:4"} << false << 0
        << QStringList{"1:1", "2:2", "3:3", "-:4"};
    QTest::newRow("deletion, the open row first after the places cleared")
        << QStringList{"-::1", "1:1000", "2:1001", "3:1002"} << false << 2 << QStringList{"1:1", "3:2", "-:3"};
    QTest::newRow("deletion in network use, rows of open ranges")
        << QStringList{"11:1000::1", "12:1001::1", "21:1002::2"} << true << 12 << QStringList{"11:", "21:"};
}

void TestResultats::renumerotationSansPlace()
{
    QFETCH(QStringList, rows);
    QFETCH(bool, reseau);
    QFETCH(int, supprime);
    QFETCH(QStringList, expected);
    if (reseau) {
        f.fresh();
        f.competition({.reseau = true});
    }
    course(rows);
    if (reseau)
        for (int plage : {1, 2})
            f.db.exec("INSERT INTO tGestionReseau (nocourse, poste, noplageresultat, plageresultatcloture) "
                      "VALUES (?, 'P', ?, 0)",
                      {co, plage});
    if (supprime)
        Supprimer(f.db, f.contexte(co), {resultatDuDossard(supprime)});
    else
        rules::CalculerPlace(f.db, co, {.mode = rules::ModeNumerotation::ApresHc});
    QCOMPARE(f.classement(co), expected);
}

void TestResultats::plagesFermees_data()
{
    QTest::addColumn<bool>("troisiemeFermee");
    QTest::addColumn<QString>("information");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("range 2 open") << false << "Classement partiel pour les plages clôturées - n° 1,3 seulement"
                                  << QStringList{"21:", "11:1", "12:2", "31:3", "32:4"};
    QTest::newRow("all closed") << true << "" << QStringList{"11:1", "12:2", "21:3", "31:4", "32:5"};
}

void TestResultats::plagesFermees()
{
    QFETCH(bool, troisiemeFermee);
    QFETCH(QString, information);
    QFETCH(QStringList, expected);
    f.fresh();
    f.competition({.reseau = true});
    co = f.course();
    for (auto [plage, closed] : {std::pair{1, true}, {2, troisiemeFermee}, {3, true}})
        f.db.exec("INSERT INTO tGestionReseau (nocourse, poste, noplageresultat, plageresultatcloture) "
                  "VALUES (?, 'P', ?, ?)",
                  {co, plage, closed ? -1 : 0});
    // Entered in ranges: range 3 first, positions out of creation order.
    const QList<std::tuple<int, int, int>> rows{{3, 2, 32}, {1, 2, 12}, {3, 1, 31}, {2, 1, 21}, {1, 1, 11}};
    for (auto [plage, pos, bib] : rows)
        f.resultat(co,
                   {.noEngagement = f.entree(bib), .performancen = 1000 - bib, .noPlage = plage, .placePlage = pos});
    const rules::Numerotation n = rules::CalculerPlace(f.db, co);
    QVERIFY(n.plagesFermees);
    QCOMPARE(n.information, information);
    QCOMPARE(f.classement(co), expected);
}

void TestResultats::numerotationAnnuleeEnEntier()
{
    course({"1:1000:7", "2:1001:8", "3:1002:9"});
    f.db.exec("CREATE TRIGGER refuse BEFORE UPDATE OF place ON tResultat WHEN NEW.place = 3 "
              "BEGIN SELECT RAISE(ABORT, 'verrou'); END");
    QVERIFY_THROWS_EXCEPTION(Error, rules::CalculerPlace(f.db, co));
    QCOMPARE(f.classement(co), (QStringList{"1:7", "2:8", "3:9"}));
    QCOMPARE(f.db.transactionDepth(), 0);
}

namespace
{

// A second numbering, written apart from the program's, to compare with: the
// race's rows read unordered, sorted here and numbered by the plain rule.
struct LigneComparee {
    qint64 no = 0;
    std::optional<qint64> perf, perfInd, place;
    QString texte;
    bool hc = false;
};

std::optional<qint64> entier(const QVariant &v)
{
    return v.isNull() ? std::nullopt : std::optional<qint64>(v.toLongLong());
}

// Ascending with Null first, as the database orders.
int compare(std::optional<qint64> a, std::optional<qint64> b)
{
    if (a == b)
        return 0;
    return !a || (b && *a < *b) ? -1 : 1;
}

QHash<qint64, qint64> placesAttendues(Database &db, qint32 course, bool duree, bool apresHc, bool depuisPremiere)
{
    std::vector<LigneComparee> lignes;
    for (const QVariantMap &m : db.rows("SELECT r.noresultat, r.performancen, r.performanceindn, r.place, "
                                        "r.performance, e.hc FROM tResultat r LEFT JOIN tEngagement_Individuel e "
                                        "ON e.noengagement = r.noengagement WHERE r.nocourse = ?",
                                        {course}))
        lignes.push_back({m["noresultat"].toLongLong(), entier(m["performancen"]), entier(m["performanceindn"]),
                          entier(m["place"]), m["performance"].toString(), m["hc"].toInt() != 0});
    std::sort(lignes.begin(), lignes.end(), [&](const LigneComparee &a, const LigneComparee &b) {
        // By the places, the rows without one after the placed ones.
        int c =
            apresHc ? (a.place.has_value() != b.place.has_value() ? (a.place ? -1 : 1) : compare(a.place, b.place)) : 0;
        if (c == 0)
            c = duree ? -compare(a.perf, b.perf) : compare(a.perf, b.perf);
        if (c == 0 && duree)
            c = compare(a.perfInd, b.perfInd);
        return c != 0 ? c < 0 : a.no < b.no;
    });
    const QHash<QString, qint64> statuts{{"DNF", 9999991}, {"DQ", 9999992}, {"DNS", 9999993}, {"NM", 9999994}};
    // Counting on from the first row's place, when it is a ranked one: a
    // first row without place (or at a status place) counts from 1.
    const std::optional<qint64> premiere = lignes.empty() ? std::nullopt : lignes.front().place;
    qint64 compteur = depuisPremiere && premiere && *premiere >= 1 && *premiere < 9999991 ? *premiere - 1 : 0;
    bool hcAvant = false;
    QHash<qint64, qint64> places;
    for (const LigneComparee &l : lignes) {
        if (statuts.contains(l.texte.toUpper())) {
            places[l.no] = statuts[l.texte.toUpper()];
            continue;
        }
        if (!hcAvant)
            ++compteur;
        places[l.no] = compteur;
        hcAvant = l.hc;
    }
    return places;
}

} // namespace

// Random races (fixed seed) numbered by the program and by the plain rule
// above: ties, Null sort values, status texts in any case, runs of
// hors-concours, rows without entry, counting from the first place.
void TestResultats::numerotationComparee()
{
    std::mt19937 rng(18);
    auto tirage = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    const QStringList textes{"DNF", "dnf", "Dq", "DNS", "nM", "0h10'00''", "DN", "DNFX", ""};
    const qint32 autre = f.course();
    f.resultat(autre, {.noEngagement = f.entree(999), .performancen = 1, .place = 42});
    // One outer transaction: each numbering then runs in a savepoint, without
    // a write to disk per race.
    Transaction tr(f.db);
    for (int essai = 0; essai < 100; ++essai) {
        const bool duree = tirage(3) == 0;
        const rules::OptionsNumerotation options{.mode = tirage(2) ? rules::ModeNumerotation::ApresHc
                                                                   : rules::ModeNumerotation::Performance,
                                                 .depuisPremierePlace = tirage(2) == 0};
        co = f.course({.duree = duree});
        const int n = tirage(25);
        for (int i = 0; i < n; ++i) {
            const int genre = tirage(20);
            f.resultat(co, {.noEngagement = genre == 0 ? QVariant() : QVariant(f.entree(i + 1, {.hc = genre < 4})),
                            .performancen = genre == 4 ? QVariant() : QVariant(1000 + tirage(6)),
                            .performance = genre < 8 ? textes[tirage(textes.size())] : QString(),
                            .place = tirage(4) == 0 ? QVariant() : QVariant(1 + tirage(30))});
            if (duree)
                f.db.exec("UPDATE tResultat SET performanceindn = ? WHERE noresultat = last_insert_rowid()",
                          {tirage(3) == 0 ? QVariant() : QVariant(tirage(4))});
        }
        const QHash<qint64, qint64> attendu = placesAttendues(
            f.db, co, duree, options.mode == rules::ModeNumerotation::ApresHc, options.depuisPremierePlace);
        QCOMPARE(CalculerPlace(f.db, co, options).lignes, n);
        for (const QVariantMap &m : f.db.rows("SELECT noresultat, place FROM tResultat WHERE nocourse = ?", {co}))
            QCOMPARE(m["place"].toLongLong(), attendu.value(m["noresultat"].toLongLong()));
    }
    QCOMPARE(f.classement(autre), QStringList{"999:42"});
}

void TestResultats::tempsReel()
{
    course({"1:3000", "2:3000", "3:3000h", "4:2900"});
    f.db.exec("UPDATE tResultat SET tpsreel = 10 * noresultat");
    f.db.exec("UPDATE tResultat SET tpsreel = 1 WHERE noresultat = (SELECT max(noresultat) FROM tResultat)");
    // A row with a time and no entry stays outside and keeps its place.
    f.resultat(co, {.performancen = 1, .place = 77});
    QCOMPARE(rules::CalculerPlaceTempsReel(f.db, co), 4);
    QCOMPARE(f.classement(co), (QStringList{"4:1", "1:2", "2:3", "3:4", "-:77"}));
}

void TestResultats::tempsReelLignesSansEngagement_data()
{
    QTest::addColumn<QStringList>("rows"); // see course(); real time = performance
    QTest::addColumn<QStringList>("expected");
    // An extra time of a time list and the row "Nouveau" opened after it
    // hold places of their own and keep them.
    QTest::newRow("an extra time, then the open row")
        << QStringList{"2:1100:1", "1:1000:2", "-:2500:3", "-::4"} << QStringList{"1:1", "2:2", "-:3", "-:4"};
    QTest::newRow("the open row after a hors-concours finisher")
        << QStringList{"1:1000:1", "2:1100h:2", "-::2"} << QStringList{"1:1", "-:2", "2:2"};
    // The open row at place 1, given once the places were cleared: kept, it
    // sat beside the winner, and the next finisher typed into it took his
    // place. It takes the place "Nouveau" offers.
    QTest::newRow("the open row at the winner's place")
        << QStringList{"-::1", "1:1000", "2:1100"} << QStringList{"1:1", "2:2", "-:3"};
    QTest::newRow("the open row at the winner's place, an extra time last")
        << QStringList{"-::1", "1:1000", "2:1100", "-:2500:3"} << QStringList{"1:1", "2:2", "-:3", "-:4"};
    QTest::newRow("the open row at the winner's place, a hors-concours finisher last")
        << QStringList{"-::1", "1:1000", "2:1100h"} << QStringList{"1:1", "-:2", "2:2"};
}

// Numbered by real time, the rows without an entry are outside the join:
// they keep their places, and no place is held twice.
void TestResultats::tempsReelLignesSansEngagement()
{
    QFETCH(QStringList, rows);
    QFETCH(QStringList, expected);
    course(rows);
    f.db.exec("UPDATE tResultat SET tpsreel = performancen WHERE performancen <> ?", {kPerformanceVide});
    rules::CalculerPlaceTempsReel(f.db, co);
    QCOMPARE(f.classement(co), expected);
}

// Ctrl+R numbers the grid's order, sorted by place: the open row "Nouveau"
// gave place 1 once the places were cleared comes first there, and is
// numbered after the finishers (numbered first, it took the 1st place,
// which the results leave out, and the winner printed 2nd).
void TestResultats::ordreAfficheApresLaLigneOuverte()
{
    course({"1:3000", "2:1000", "3:2000"});
    f.resultat(co, {.place = 1});
    rules::CalculerPlace(f.db, co, {.mode = rules::ModeNumerotation::OrdreAffiche, .tri = {"place", false}});
    QCOMPARE(f.classement(co), (QStringList{"2:1", "3:2", "1:3", "-:4"}));
}

void TestResultats::ajout_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("jeune");
    QTest::addColumn<QString>("expected"); // bib-less new row's place
    QTest::newRow("empty race") << QStringList{} << false << "-:1";
    QTest::newRow("after 7") << QStringList{"1:1000:6", "2:1000:7"} << false << "-:8";
    QTest::newRow("after hc 7") << QStringList{"1:1000:6", "2:1000h:7"} << false << "-:7";
    QTest::newRow("after no place") << QStringList{"1:1000"} << false << "-:1";
    QTest::newRow("young") << QStringList{"1:1000:6"} << true << "-:1";
    // A status code is no place to count on from: the last ranked row is.
    QTest::newRow("after a DNF") << QStringList{"1:1000:1", "2:1100:2", "3:DNF:9999991"} << false << "-:3";
    QTest::newRow("after a DNF and a DQ, the last ranked hc")
        << QStringList{"1:1000:1", "2:1100h:2", "3:DNF:9999991", "4:dq:9999992"} << false << "-:2";
    QTest::newRow("after a DNS only") << QStringList{"1:DNS:9999993"} << false << "-:1";
}

void TestResultats::ajout()
{
    QFETCH(QStringList, rows);
    QFETCH(bool, jeune);
    QFETCH(QString, expected);
    course(rows, {.adapteJeune = jeune});
    const qint64 no = rules::AjouterEnFin(f.db, f.contexte(co));
    QCOMPARE(f.db.scalar("SELECT '-:' || place FROM tResultat WHERE noresultat = ?", {no}).toString(), expected);
    QCOMPARE(f.db.scalar("SELECT performancen FROM tResultat WHERE noresultat = ?", {no}).toInt(), kPerformanceVide);
}

void TestResultats::ligneSuivante_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("vides"); // rows without runner: "place" or "place:performancen"
    QTest::addColumn<bool>("ici");          // whether this workstation opened them
    QTest::addColumn<bool>("reseau");       // the competition on a shared base
    QTest::addColumn<QString>("expected");  // "reprise" (the empty row taken) or the new row's "-:place"
    QTest::newRow("empty race") << QStringList{} << QStringList{} << true << false << "-:1";
    QTest::newRow("after a finisher") << QStringList{"1:1000:1"} << QStringList{} << true << false << "-:2";
    QTest::newRow("an empty row left at the end")
        << QStringList{"1:1000:1"} << QStringList{"2"} << true << false << "reprise";
    QTest::newRow("an empty row before the status rows")
        << QStringList{"1:1000:1", "2:DNS:9999993"} << QStringList{"2"} << true << false << "reprise";
    QTest::newRow("a row with a time and no bib is typed")
        << QStringList{"1:1000:1"} << QStringList{"2:1100"} << true << false << "-:3";
    QTest::newRow("an empty row before a finisher")
        << QStringList{"1:1000:1", "2:1100:3"} << QStringList{"2"} << true << false << "-:4";
    // A runner without a place comes last in place order: the next place
    // counts on from the last placed row, not from nothing.
    QTest::newRow("a runner without a place at the end")
        << QStringList{"1:1000:1", "2:1100:2", "3:1200"} << QStringList{} << true << false << "-:3";
    // Another workstation's empty row is the one its user is typing into:
    // two workstations pressing "Nouveau" get a row each.
    QTest::newRow("an empty row another workstation opened")
        << QStringList{"1:1000:1"} << QStringList{"2"} << false << true << "-:3";
    QTest::newRow("its own empty row on a shared base")
        << QStringList{"1:1000:1"} << QStringList{"2"} << true << true << "reprise";
    QTest::newRow("an empty row an earlier run left, one workstation")
        << QStringList{"1:1000:1"} << QStringList{"2"} << false << false << "reprise";
}

// Entrée after the last time opens a row at once; left empty (the page
// changed), the next finisher goes into it, not into a row one place further.
void TestResultats::ligneSuivante()
{
    QFETCH(QStringList, rows);
    QFETCH(QStringList, vides);
    QFETCH(bool, ici);
    QFETCH(bool, reseau);
    QFETCH(QString, expected);
    if (reseau) {
        f.fresh();
        f.competition({.reseau = true});
    }
    course(rows);
    if (co == 0)
        co = f.course({});
    qint64 vide = 0;
    QSet<qint64> ouvertesIci;
    for (const QString &v : vides) {
        const QStringList p = v.split(':');
        vide = f.resultat(co, {.performancen = p.size() > 1 ? QVariant(p[1].toInt()) : QVariant(kPerformanceVide),
                               .place = p[0].toInt()});
        if (ici)
            ouvertesIci.insert(vide);
    }
    const int avant = f.db.scalar("SELECT count(*) FROM tResultat").toInt();
    const qint64 no = rules::LigneSuivante(f.db, f.contexte(co), ouvertesIci);
    if (expected == "reprise") {
        QCOMPARE(no, vide);
        QCOMPARE(f.db.scalar("SELECT count(*) FROM tResultat").toInt(), avant);
        return;
    }
    QCOMPARE(f.db.scalar("SELECT count(*) FROM tResultat").toInt(), avant + 1);
    QCOMPARE(f.db.scalar("SELECT '-:' || place FROM tResultat WHERE noresultat = ?", {no}).toString(), expected);
}

void TestResultats::insertionEtSuppression()
{
    QStringList rows;
    for (int i = 1; i <= 10; ++i)
        rows << QString("%1:%2:%1").arg(i).arg(1000 + i);
    course(rows);
    const qint64 at4 = f.db.scalar("SELECT noresultat FROM tResultat WHERE place = 4").toLongLong();
    const qint64 nouveau = Inserer(f.db, f.contexte(co), at4);
    QCOMPARE(f.db.scalar("SELECT place FROM tResultat WHERE noresultat = ?", {nouveau}).toInt(), 4);
    QCOMPARE(f.db.scalar("SELECT place FROM tResultat WHERE noresultat = ?", {at4}).toInt(), 5);
    QCOMPARE(f.db.scalar("SELECT max(place) FROM tResultat").toInt(), 11);
    QCOMPARE(f.db.scalar("SELECT group_concat(place) FROM (SELECT place FROM tResultat WHERE place < 4 ORDER BY "
                         "place)")
                 .toString(),
             QString("1,2,3"));
    Supprimer(f.db, f.contexte(co), {nouveau});
    QCOMPARE(f.db.scalar("SELECT place FROM tResultat WHERE noresultat = ?", {at4}).toInt(), 4);
    QCOMPARE(f.db.scalar("SELECT max(place) FROM tResultat").toInt(), 10);
}

void TestResultats::decalageTemps_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QList<bool>>("versLaFin"); // the shifts, one after the other, from the third row
    QTest::addColumn<QStringList>("expected");
    const QStringList cinq{"1:100:1", "2:200:2", "3:300:3", "4:400:4", "5:500:5"};
    QTest::newRow("toward the end") << cinq << QList<bool>{true} << QStringList{"100", "200", "-", "300", "400"};
    QTest::newRow("toward the start") << cinq << QList<bool>{false} << QStringList{"100", "200", "400", "500", "-"};
    // The DNF and the DQ keep their status, and no status lands on a
    // finisher's row: the times move between the timed rows only.
    const QStringList statuts{"1:100:1", "2:200:2", "3:300:3", "4:400:4", "5:DNF:9999991", "6:DQ:9999992"};
    QTest::newRow("toward the end, DNF and DQ")
        << statuts << QList<bool>{true} << QStringList{"100", "200", "-", "300", "DNF", "DQ"};
    QTest::newRow("toward the end then the start, DNF and DQ")
        << statuts << QList<bool>{true, false} << QStringList{"100", "200", "300", "-", "DNF", "DQ"};
    QTest::newRow("toward the start then the end, DNF and DQ")
        << statuts << QList<bool>{false, true} << QStringList{"100", "200", "-", "400", "DNF", "DQ"};
}

void TestResultats::decalageTemps()
{
    QFETCH(QStringList, rows);
    QFETCH(QList<bool>, versLaFin);
    QFETCH(QStringList, expected);
    course(rows);
    const qint64 third = f.db.scalar("SELECT noresultat FROM tResultat WHERE place = 3").toLongLong();
    for (bool fin : versLaFin)
        DecaleTemps(f.db, f.contexte(co), third, fin);
    QCOMPARE(qp::test::firstColumn(f.db, "SELECT CASE WHEN performance IN ('DNF', 'DQ') THEN performance ELSE "
                                         "COALESCE(performancen, '-') END FROM tResultat ORDER BY place"),
             expected);
    // The places stay with their rows.
    QCOMPARE(f.count("SELECT count(*) FROM tResultat WHERE place >= 9999991"),
             int(std::count_if(rows.cbegin(), rows.cend(), [](const QString &r) { return r.contains('D'); })));
    // A shift from a status row moves nothing.
    if (rows.size() > 5) {
        const QStringList avant = qp::test::firstColumn(f.db, "SELECT COALESCE(performance, performancen) FROM "
                                                              "tResultat ORDER BY place");
        const qint64 dnf = f.db.scalar("SELECT noresultat FROM tResultat WHERE place = 9999991").toLongLong();
        DecaleTemps(f.db, f.contexte(co), dnf, true);
        QCOMPARE(qp::test::firstColumn(f.db, "SELECT COALESCE(performance, performancen) FROM tResultat ORDER BY "
                                             "place"),
                 avant);
    }
}

// A DNF and a DQ at the end of the race: a bib list, then a row inserted at
// the DNF, follow the last ranked place; the statuses keep their codes.
void TestResultats::statutsEnFinDeCourse()
{
    course({"1:100:1", "2:200:2", "3:DNF:9999991", "4:DQ:9999992"});
    f.entree(5);
    const qint64 six = f.entree(6);
    QCOMPARE(ImportDossard(f.db, f.contexte(co), {{.ligne = 1, .dossard = 5, .performancen = 300}}, {}).ajoutes, 1);
    const qint64 dnf = f.db.scalar("SELECT noresultat FROM tResultat WHERE place = 9999991").toLongLong();
    const qint64 insere = Inserer(f.db, f.contexte(co), dnf);
    f.db.exec("UPDATE tResultat SET noengagement = ? WHERE noresultat = ?", {six, insere});
    QCOMPARE(f.classement(co), (QStringList{"1:1", "2:2", "5:3", "6:4", "3:9999991", "4:9999992"}));
}

// In an event adapted for young athletes every finisher stays first: a
// time list that inserts a missing bib, a renumbering after a deletion; the
// DNF keeps its code.
void TestResultats::adapteJeunesTousPremiers()
{
    course({"1:100:1", "2:200:1", "3:DNF:9999991"}, {.adapteJeune = true});
    f.entree(4);
    QList<LigneDossardTemps> lignes{{.ligne = 1, .dossard = 1, .performancen = 110},
                                    {.ligne = 2, .dossard = 4, .performancen = 150},
                                    {.ligne = 3, .dossard = 2, .performancen = 210}};
    ImportTemps(f.db, f.contexte(co), lignes, [](qint32) { return ChoixDossardAbsent::Inserer; });
    QCOMPARE(f.classement(co), (QStringList{"1:1", "2:1", "4:1", "3:9999991"}));
    QCOMPARE(qp::test::firstColumn(f.db, "SELECT e.dossard || ':' || r.performancen FROM tResultat r JOIN "
                                         "tEngagement_Individuel e ON e.noengagement = r.noengagement WHERE "
                                         "r.place = 1 ORDER BY e.dossard"),
             (QStringList{"1:110", "2:210", "4:150"}));
    const qint64 quatre = f.db.scalar("SELECT r.noresultat FROM tResultat r JOIN tEngagement_Individuel e ON "
                                      "e.noengagement = r.noengagement WHERE e.dossard = 4")
                              .toLongLong();
    Supprimer(f.db, f.contexte(co), {quatre});
    QCOMPARE(f.classement(co), (QStringList{"1:1", "2:1", "3:9999991"}));
    rules::UpdatePlaceForEpAdapteJeune(f.db, co);
    QCOMPARE(f.classement(co), (QStringList{"1:1", "2:1", "3:9999991"}));
}

// A race saved as adapted for young athletes: every finisher at place 1, a
// status row at its code, and a row nobody typed (the next finisher's empty
// row, at place 3) at none: it is no finisher.
void TestResultats::adapteJeunesLigneNonSaisie()
{
    course({"1:100:1", "2:DNF:9999991"});
    f.resultat(co, {.performancen = kPerformanceVide, .place = 3});
    f.resultat(co, {.performancen = 120, .place = 2});
    f.db.exec("UPDATE tCourse SET epadaptejeune = -1 WHERE nocourse = ?", {co});
    rules::UpdatePlaceForEpAdapteJeune(f.db, co);
    QCOMPARE(placesEtTemps(), (QStringList{"1:1:100", "-:1:120", "2:9999991:99999999", "-::99999999"}));
}

void TestResultats::effacements()
{
    course({"1:100:1", "2:200:2"}, {.duree = true});
    f.db.exec("INSERT INTO tResultatDetailIndCrDuree (noresultat, notour) SELECT noresultat, 1 FROM tResultat");
    rules::EffaceTemps(f.db, f.contexte(co));
    QCOMPARE(f.count("SELECT count(*) FROM tResultat WHERE performancen IS NULL"), 2);
    QCOMPARE(f.count("SELECT count(*) FROM tResultatDetailIndCrDuree"), 0);
    rules::EffacePlace(f.db, co);
    QCOMPARE(f.count("SELECT count(*) FROM tResultat WHERE place IS NULL"), 2);
}

// Clearing the times writes the time fields only: a DNF or NM row keeps its
// place code, after the ranked rows, through every numbering that follows. A
// time list then gives its times to the ranked rows in their order; a
// deletion numbers from the first remaining place.
void TestResultats::effaceTempsGardeLesStatuts_data()
{
    QTest::addColumn<QString>("suite"); // what follows the clearing
    QTest::addColumn<QStringList>("classement");
    QTest::addColumn<QStringList>("temps");
    QTest::newRow("time list") << "liste" << QStringList{"3:1", "5:2", "4:9999991", "6:9999994"}
                               << QStringList{"3:300", "4:", "5:400", "6:"};
    QTest::newRow("deletion") << "suppression" << QStringList{"5:2", "4:9999991", "6:9999994"}
                              << QStringList{"4:", "5:", "6:"};
    QTest::newRow("numbering") << "numerotation" << QStringList{"3:1", "5:2", "4:9999991", "6:9999994"}
                               << QStringList{"3:", "4:", "5:", "6:"};
}

void TestResultats::effaceTempsGardeLesStatuts()
{
    QFETCH(QString, suite);
    QFETCH(QStringList, classement);
    QFETCH(QStringList, temps);
    course({"3:100:1", "4:DNF:9999991", "5:200:2", "6:NM:9999994"});
    rules::EffaceTemps(f.db, f.contexte(co));
    QCOMPARE(f.classement(co), (QStringList{"3:1", "5:2", "4:9999991", "6:9999994"}));
    QCOMPARE(f.count("SELECT count(*) FROM tResultat WHERE nocourse = ? AND performance IS NULL", {co}), 4);
    if (suite == "numerotation") {
        rules::CalculerPlace(f.db, co);
    } else if (suite == "suppression") {
        const qint64 trois = f.db.scalar("SELECT r.noresultat FROM tResultat r JOIN tEngagement_Individuel e ON "
                                         "e.noengagement = r.noengagement WHERE e.dossard = 3")
                                 .toLongLong();
        Supprimer(f.db, f.contexte(co), {trois});
    } else {
        ImportTemps(f.db, f.contexte(co), {{.ligne = 1, .performancen = 300}, {.ligne = 2, .performancen = 400}},
                    [](qint32) { return ChoixDossardAbsent::Ignorer; });
    }
    QCOMPARE(f.classement(co), classement);
    QCOMPARE(qp::test::firstColumn(f.db,
                                   "SELECT e.dossard || ':' || COALESCE(CAST(r.performancen AS TEXT), '') "
                                   "FROM tResultat r JOIN tEngagement_Individuel e ON e.noengagement = "
                                   "r.noengagement WHERE r.nocourse = ? ORDER BY e.dossard",
                                   {co}),
             temps);
}

void TestResultats::categorie_data()
{
    QTest::addColumn<QString>("autorisees");
    QTest::addColumn<QString>("sexeCourse");
    QTest::addColumn<QString>("categorie");
    QTest::addColumn<QString>("sexe");
    QTest::addColumn<bool>("autorise");
    QTest::newRow("all, mixed") << "TC"
                                << ""
                                << "CA"
                                << "F" << true;
    QTest::newRow("men's race, woman") << "TC"
                                       << "M"
                                       << "SE"
                                       << "F" << false;
    QTest::newRow("not in list") << "SE"
                                 << ""
                                 << "CA"
                                 << "M" << false;
    QTest::newRow("in list") << "SE"
                             << "M"
                             << "SE"
                             << "M" << true;
}

void TestResultats::categorie()
{
    QFETCH(QString, autorisees);
    QFETCH(QString, sexeCourse);
    QFETCH(QString, categorie);
    QFETCH(QString, sexe);
    QFETCH(bool, autorise);
    co = f.course({.categorieAut = autorisees, .sexe = sexeCourse});
    const qint64 e = f.entree(5, {.categorie = categorie, .sexe = sexe});
    QCOMPARE(rules::IsCategorieAutorise(f.db, f.contexte(co), e), autorise);
}

void TestResultats::listeDossards()
{
    course({"1:1000:12"}, {.categorieAut = "SE", .controleCategorie = true});
    f.entree(2);
    f.entree(3, {.categorie = "CA"});
    QList<LigneDossardTemps> lignes{{.ligne = 1, .dossard = 2, .performancen = 3105},
                                    {.ligne = 2, .dossard = 1},
                                    {.ligne = 3, .dossard = 3},
                                    {.ligne = 4, .dossard = 9}};
    QList<qint32> asked;
    // Bib 3 is a cadet, bib 9 has no entry (no athlete): refuse 3, accept 9.
    const BilanDossards b = ImportDossard(f.db, f.contexte(co), lignes, [&](qint32 d) {
        asked << d;
        return d == 9;
    });
    QCOMPARE(asked, (QList<qint32>{3, 9}));
    QCOMPARE(b.ajoutes, 2);
    QCOMPARE(b.findings, (QList<Finding>{{637, "dossard", 2, " (Dossard 1)"}}));
    QCOMPARE(f.classement(co), (QStringList{"1:12", "2:13", "9:14"}));
    QCOMPARE(f.db.scalar("SELECT performance || '|' || tpsofficielformate FROM tResultat r JOIN "
                         "tEngagement_Individuel e ON e.noengagement = r.noengagement WHERE e.dossard = 2")
                 .toString(),
             QString("31'05''|31'05''"));
    // Bib 9's entry was created (bib, no athlete); bib 3's entry existed.
    QCOMPARE(f.count("SELECT count(*) FROM tEngagement_Individuel WHERE dossard = 9 AND noathlete IS NULL"), 1);
}

void TestResultats::listeDossardsEchec_data()
{
    QTest::addColumn<bool>("duree");
    QTest::addColumn<QString>("refus"); // the write that fails, on the list's third bib
    QTest::newRow("timed race") << false
                                << "CREATE TRIGGER refus BEFORE INSERT ON tResultat WHEN NEW.place = 3 BEGIN "
                                   "SELECT RAISE(ABORT, 'refus'); END";
    QTest::newRow("duration race") << true
                                   << "CREATE TRIGGER refus BEFORE INSERT ON tResultatDetailIndCrDuree WHEN "
                                      "NEW.notour = 3 BEGIN SELECT RAISE(ABORT, 'refus'); END";
}

void TestResultats::listeDossardsEchec()
{
    // Bib 9 has no entry: the import makes one, then fails on bib 3. Neither
    // the entry nor a result stays.
    QFETCH(bool, duree);
    QFETCH(QString, refus);
    co = f.course({.duree = duree});
    f.entree(2);
    f.entree(3);
    f.db.exec(refus);
    QList<LigneDossardTemps> lignes;
    int n = 0;
    for (int bib : {9, 2, 3})
        lignes << LigneDossardTemps{.ligne = ++n, .dossard = bib, .performancen = 1000 * n, .notour = n, .typetour = 1};
    QVERIFY_THROWS_EXCEPTION(Error, ImportDossard(f.db, f.contexte(co), lignes, {}));
    QCOMPARE(f.count("SELECT count(*) FROM tEngagement_Individuel WHERE dossard = 9"), 0);
    QCOMPARE(f.count("SELECT count(*) FROM tResultat"), 0);
    QCOMPARE(f.count("SELECT count(*) FROM tResultatDetailIndCrDuree"), 0);
}

void TestResultats::listeDossardsDuree()
{
    co = f.course({.duree = true});
    f.entree(12);
    f.entree(7);
    QList<LigneDossardTemps> lignes;
    int n = 0;
    for (int bib : {12, 12, 7, 12, 7})
        lignes << LigneDossardTemps{.ligne = ++n, .dossard = bib, .performancen = 1000 * n, .notour = n, .typetour = 1};
    const BilanDossards b = ImportDossard(f.db, f.contexte(co), lignes, {});
    QCOMPARE(b.ajoutes, 2);
    // 12 came back after 7: only its last run of lines stays; 7 likewise.
    QCOMPARE(qp::test::firstColumn(f.db, "SELECT e.dossard || ':' || d.notour FROM tResultatDetailIndCrDuree d JOIN "
                                         "tResultat r ON r.noresultat = d.noresultat JOIN tEngagement_Individuel e "
                                         "ON e.noengagement = r.noengagement ORDER BY d.noresultatdetail"),
             (QStringList{"12:4", "7:5"}));
}

void TestResultats::listeDossardsDureeAvecDistances()
{
    // The laps give each result its distance before the places are given:
    // 7 ran lap 5 (6000 m), 12 lap 4 (5000 m).
    co = f.course({.duree = true});
    f.db.exec("UPDATE tCourse SET distancedepart = 1000, distancetour = 1000 WHERE nocourse = ?", {co});
    f.entree(12);
    f.entree(7);
    QList<LigneDossardTemps> lignes;
    int n = 0;
    for (int bib : {12, 12, 7, 12, 7})
        lignes << LigneDossardTemps{.ligne = ++n, .dossard = bib, .performancen = 1000 * n, .notour = n, .typetour = 1};
    ImportDossard(f.db, f.contexte(co), lignes, {});
    QCOMPARE(qp::test::firstColumn(f.db,
                                   "SELECT e.dossard || ':' || r.performancen || ':' || r.performance || ':' || "
                                   "r.performanceindn || ':' || r.place FROM tResultat r JOIN "
                                   "tEngagement_Individuel e ON e.noengagement = r.noengagement ORDER BY r.place"),
             (QStringList{"7:6000:6km000m:5000:1", "12:5000:5km000m:4000:2"}));
}

void TestResultats::listeDossardsRevoitUnDossardCree_data()
{
    QTest::addColumn<bool>("duree");
    QTest::addColumn<QStringList>("rangs"); // bib:place (timed) or bib:lap numbers kept (duration)
    QTest::addColumn<int>("dejaClasses");
    // Bib 9 has no entry: its first line makes the entry and its result; its
    // next lines find them.
    QTest::newRow("timed race") << false << QStringList{"9:1", "2:2"} << 1;
    QTest::newRow("duration race") << true << QStringList{"2:3", "9:4"} << 0;
}

void TestResultats::listeDossardsRevoitUnDossardCree()
{
    QFETCH(bool, duree);
    QFETCH(QStringList, rangs);
    QFETCH(int, dejaClasses);
    co = f.course({.duree = duree});
    f.entree(2);
    QList<LigneDossardTemps> lignes;
    int n = 0;
    for (int bib : {9, 9, 2, 9})
        lignes << LigneDossardTemps{.ligne = ++n, .dossard = bib, .performancen = 1000 * n, .notour = n, .typetour = 1};
    if (!duree)
        lignes.removeAt(1);
    const BilanDossards b = ImportDossard(f.db, f.contexte(co), lignes, {});
    QCOMPARE(b.ajoutes, 2);
    QCOMPARE(b.findings.size(), dejaClasses);
    QCOMPARE(f.count("SELECT count(*) FROM tEngagement_Individuel WHERE dossard = 9"), 1);
    QCOMPARE(f.count("SELECT count(*) FROM tResultat"), 2);
    if (duree)
        QCOMPARE(qp::test::firstColumn(f.db, "SELECT e.dossard || ':' || group_concat(d.notour) FROM "
                                             "tResultatDetailIndCrDuree d JOIN tResultat r ON r.noresultat = "
                                             "d.noresultat JOIN tEngagement_Individuel e ON e.noengagement = "
                                             "r.noengagement GROUP BY e.dossard ORDER BY e.dossard"),
                 rangs);
    else
        QCOMPARE(f.classement(co), rangs);
}

void TestResultats::listeDossardsApresLaLigneOuverte_data()
{
    QTest::addColumn<int>("nouveaux"); // rows "Nouveau" opened after the finishers
    QTest::addColumn<QList<int>>("bibs");
    QTest::addColumn<QStringList>("expected"); // bib:place:time
    QTest::addColumn<int>("dejaClasses");
    QTest::newRow("one open row") << 1 << QList<int>{10, 11}
                                  << QStringList{"1:1:1000", "2:2:1001", "3:3:1002", "10:4:1100", "11:5:1101"} << 0;
    QTest::newRow("two open rows, one bib")
        << 2 << QList<int>{10} << QStringList{"1:1:1000", "2:2:1001", "3:3:1002", "10:4:1100", "-:5:99999999"} << 0;
    QTest::newRow("a bib already placed first")
        << 1 << QList<int>{2, 10} << QStringList{"1:1:1000", "2:2:1001", "3:3:1002", "10:4:1101"} << 1;
}

// A bib list after "Nouveau" left the next finisher's row open (no runner,
// no time, the next place): the first bib goes into that row and the next
// ones follow it. Counted on from the open row, the 4th finisher would be
// printed 5th, the open row being no result.
void TestResultats::listeDossardsApresLaLigneOuverte()
{
    QFETCH(int, nouveaux);
    QFETCH(QList<int>, bibs);
    QFETCH(QStringList, expected);
    QFETCH(int, dejaClasses);
    course({"1:1000:1", "2:1001:2", "3:1002:3"});
    for (int i = 0; i < nouveaux; ++i)
        rules::AjouterEnFin(f.db, f.contexte(co));
    QList<LigneDossardTemps> lignes;
    for (int i = 0; i < bibs.size(); ++i)
        lignes << LigneDossardTemps{.ligne = i + 1, .dossard = bibs[i], .performancen = 1100 + i};
    const BilanDossards b = ImportDossard(f.db, f.contexte(co), lignes, {});
    QCOMPARE(b.findings.size(), dejaClasses);
    QCOMPARE(placesEtTemps(), expected);
}

void TestResultats::listeDossardsDansLaPlage_data()
{
    QTest::addColumn<QString>("tenue");        // the workstation holding range 2
    QTest::addColumn<QStringList>("expected"); // bib:place:range/position
    QTest::newRow("range in force") << "POSTE-A"
                                    << QStringList{"11:1:1/1", "12:2:1/2", "21::2/1", "22::2/2", "23::2/3", "24::2/4"};
    // Taken over by another workstation: the list is refused, nothing kept.
    QTest::newRow("range taken over") << "POSTE-B"
                                      << QStringList{"11:1:1/1", "12:2:1/2", "21::2/1", "22::2/2", "-::2/3"};
}

// Network use, range 1 closed and numbered, range 2 this workstation's and
// in force: a bib list goes into range 2, its first bib into the row
// "Nouveau" left open there, the next ones after it, without places (the
// numbering of the closed ranges gives them). Written outside every range
// they were shown nowhere on the page and never placed.
void TestResultats::listeDossardsDansLaPlage()
{
    QFETCH(QString, tenue);
    QFETCH(QStringList, expected);
    f.fresh();
    f.competition({.reseau = true});
    course({"11:1000:1:1", "12:1001:2:1", "21:1002::2", "22:1003::2"});
    for (auto [numero, poste, cloture] : {std::tuple{1, "P", -1}, {2, "POSTE-A", 0}})
        f.db.exec("INSERT INTO tGestionReseau (nocourse, poste, noplageresultat, plageresultatcloture) "
                  "VALUES (?, ?, ?, ?)",
                  {co, poste, numero, cloture});
    const rules::PlagePoste poste{.defined = true, .active = true, .numero = 2, .poste = "POSTE-A"};
    rules::AjouterEnFin(f.db, f.contexte(co, poste));
    for (int bib : {23, 24})
        f.entree(bib);
    f.db.exec("UPDATE tGestionReseau SET poste = ? WHERE noplageresultat = 2", {tenue});
    QList<LigneDossardTemps> lignes;
    for (int bib : {23, 24})
        lignes << LigneDossardTemps{.ligne = bib - 22, .dossard = bib, .performancen = 1100 + bib};
    try {
        ImportDossard(f.db, f.contexte(co, poste), lignes, {});
        QVERIFY(tenue == "POSTE-A");
    } catch (const Error &e) {
        QCOMPARE(e.number(), customError(rules::message::kPlagePerdue));
    }
    QCOMPARE(qp::test::firstColumn(f.db,
                                   "SELECT COALESCE(CAST(e.dossard AS TEXT), '-') || ':' || "
                                   "COALESCE(CAST(r.place AS TEXT), '') || ':' || r.noplageresultat || '/' || "
                                   "r.placeplage FROM tResultat r LEFT JOIN tEngagement_Individuel e ON "
                                   "e.noengagement = r.noengagement WHERE r.nocourse = ? "
                                   "ORDER BY r.noplageresultat, r.placeplage",
                                   {co}),
             expected);
}

void TestResultats::listeTemps_data()
{
    QTest::addColumn<QList<int>>("bibs");      // 0: no bib
    QTest::addColumn<QList<int>>("answers");   // 0 insert, 1 ignore, 2 stop
    QTest::addColumn<QStringList>("expected"); // bib:place:time
    QTest::addColumn<int>("warnings");
    QTest::addColumn<QString>("refus");       // a write that fails: nothing of the list stays
    QTest::addColumn<QList<int>>("negatifs"); // lines whose time is negative
    QTest::newRow("in sequence, extra time")
        << QList<int>{0, 0, 0, 0} << QList<int>{} << QStringList{"1:1:101", "2:2:102", "3:3:103", "-:4:104"} << 0
        << QString() << QList<int>{};
    QTest::newRow("bib found ahead") << QList<int>{0, 3} << QList<int>{} << QStringList{"1:1:101", "2:2:", "3:3:102"}
                                     << 0 << QString() << QList<int>{};
    QTest::newRow("missing, insert") << QList<int>{1, 8, 0} << QList<int>{0}
                                     << QStringList{"1:1:101", "8:2:102", "2:3:103", "3:4:"} << 0 << QString()
                                     << QList<int>{};
    // The bib inserted is in the race when it comes again: its row takes the
    // time, nothing is asked twice.
    QTest::newRow("missing, insert, met again")
        << QList<int>{1, 8, 0, 8} << QList<int>{0} << QStringList{"1:1:101", "8:2:104", "2:3:103", "3:4:"} << 0
        << QString() << QList<int>{};
    QTest::newRow("missing, ignore") << QList<int>{1, 8, 0} << QList<int>{1}
                                     << QStringList{"1:1:101", "2:2:102", "3:3:103"} << 0 << QString() << QList<int>{};
    QTest::newRow("missing, stop") << QList<int>{1, 8, 0} << QList<int>{2} << QStringList{"1:1:101", "2:2:", "3:3:"}
                                   << 0 << QString() << QList<int>{};
    // The missing bib's entry is made, then its row cannot be: the entry and
    // the first line's time go too.
    QTest::newRow("missing, insert, failing")
        << QList<int>{1, 8, 0} << QList<int>{0} << QStringList{"1:1:", "2:2:", "3:3:"} << 0
        << "CREATE TRIGGER refus BEFORE INSERT ON tResultat WHEN NEW.place = 2 BEGIN SELECT RAISE(ABORT, 'refus'); "
           "END"
        << QList<int>{};
    // A time the mask refuses writes nothing and asks nothing: its row in
    // sequence keeps its time, the next line goes to the row after it.
    QTest::newRow("refused, in sequence")
        << QList<int>{0, 0, 0, 0} << QList<int>{} << QStringList{"1:1:101", "2:2:", "3:3:103", "-:4:104"} << 0
        << QString() << QList<int>{2};
    QTest::newRow("refused, bib found ahead")
        << QList<int>{0, 3, 0} << QList<int>{} << QStringList{"1:1:101", "2:2:", "3:3:", "-:4:103"} << 0 << QString()
        << QList<int>{2};
    QTest::newRow("refused, missing bib")
        << QList<int>{1, 8, 0} << QList<int>{} << QStringList{"1:1:101", "2:2:", "3:3:103"} << 0 << QString()
        << QList<int>{2};
    QTest::newRow("refused, beyond the rows")
        << QList<int>{0, 0, 0, 0, 0} << QList<int>{} << QStringList{"1:1:101", "2:2:102", "3:3:103", "-:4:105"} << 0
        << QString() << QList<int>{4};
}

void TestResultats::listeTemps()
{
    QFETCH(QList<int>, bibs);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, expected);
    QFETCH(int, warnings);
    QFETCH(QString, refus);
    QFETCH(QList<int>, negatifs);
    course({"1::1", "2::2", "3::3"});
    f.db.exec("UPDATE tResultat SET performancen = NULL");
    if (!refus.isEmpty())
        f.db.exec(refus);
    QList<LigneDossardTemps> lignes;
    for (int i = 0; i < bibs.size(); ++i)
        lignes << LigneDossardTemps{.ligne = i + 1,
                                    .dossard = bibs[i] ? QVariant(bibs[i]) : QVariant(),
                                    .performancen = negatifs.contains(i + 1) ? -(101 + i) : 101 + i};
    const auto absent = [&](qint32) { return static_cast<ChoixDossardAbsent>(answers.takeFirst()); };
    if (refus.isEmpty()) {
        const BilanTemps b = ImportTemps(f.db, f.contexte(co), lignes, absent);
        QCOMPARE(b.avertissements().size(), warnings);
        QList<int> refuses;
        for (const Finding &x : b.findings)
            if (x.message == 1013)
                refuses << x.row;
        QCOMPARE(refuses, negatifs);
    } else {
        QVERIFY_THROWS_EXCEPTION(Error, ImportTemps(f.db, f.contexte(co), lignes, absent));
        QCOMPARE(f.count("SELECT count(*) FROM tEngagement_Individuel WHERE dossard = 8"), 0);
    }
    QVERIFY(answers.isEmpty());
    QCOMPARE(placesEtTemps(), expected);
    // An entry is made for the missing bib only when its row is.
    QCOMPARE(f.count("SELECT count(*) FROM tEngagement_Individuel WHERE dossard = 8") > 0,
             expected.join(',').contains("8:"));
    QCOMPARE(f.count("SELECT count(*) FROM tResultat WHERE performancen < 0"), 0);
}

void TestResultats::listeTempsLaisseLesStatuts_data()
{
    QTest::addColumn<QList<int>>("bibs");      // 0: no bib
    QTest::addColumn<QStringList>("expected"); // bib:place:time
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<QStringList>("statuts"); // the status texts left, in place order
    // Bibs 1 and 2 finished, bib 3 did not, bib 4 was disqualified.
    QTest::newRow("more times than finishers")
        << QList<int>{0, 0, 0} << QStringList{"1:1:101", "2:2:102", "-:3:103", "3:9999991:", "4:9999992:"}
        << QStringList{} << QStringList{"dnf", "DQ"};
    // The runner finished after all: his row takes the time and loses his
    // status's code, without a new place, and the next line goes on from
    // it, without a place either.
    QTest::newRow("a status row's bib") << QList<int>{1, 3, 0}
                                        << QStringList{"1:1:101", "2:2:", "4:9999992:", "3::102", "-::103"}
                                        << QStringList{} << QStringList{"DQ"};
    QTest::newRow("bib inserted, then more times")
        << QList<int>{1, 8, 0, 0} << QStringList{"1:1:101", "8:2:102", "2:3:103", "-:4:104", "3:9999991:", "4:9999992:"}
        << QStringList{} << QStringList{"dnf", "DQ"};
}

// In sequence, a time list never writes over a DNF, DQ, DNS or NM row: the
// status stays, the times go to the timed rows, then to new rows. A line
// that names the bib of such a row gives that row its time.
void TestResultats::listeTempsLaisseLesStatuts()
{
    QFETCH(QList<int>, bibs);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, warnings);
    QFETCH(QStringList, statuts);
    course({"1::1", "2::2", "3:dnf:9999991", "4:DQ:9999992"});
    f.db.exec("UPDATE tResultat SET performancen = NULL");
    QList<LigneDossardTemps> lignes;
    for (int i = 0; i < bibs.size(); ++i)
        lignes << LigneDossardTemps{
            .ligne = i + 1, .dossard = bibs[i] ? QVariant(bibs[i]) : QVariant(), .performancen = 101 + i};
    const BilanTemps b = ImportTemps(f.db, f.contexte(co), lignes, [](qint32) { return ChoixDossardAbsent::Inserer; });
    QCOMPARE(b.avertissements(), warnings);
    QCOMPARE(placesEtTemps(), expected);
    QCOMPARE(qp::test::firstColumn(f.db, "SELECT performance FROM tResultat WHERE place > 9999990 ORDER BY place"),
             statuts);
}

// A time of a list that the mask refuses (a negative one) is written
// nowhere: it would rank first. The bib's row is made without time, its lap
// is not made, a time list's row keeps its time; the refusal is told (1013)
// with its line once the list is in.
// A time list over a race whose numbering left rows without a place after
// the placed ones: the time that reaches a finisher whose place was cleared
// gives him no place, nor the extra times after him; one that fills a row
// nobody typed gives it the following place, as to a new row. A deletion
// then ranks them after the placed rows, never ahead of the winner.
void TestResultats::listeTempsApresLesPlaces_data()
{
    QTest::addColumn<bool>("duree");
    QTest::addColumn<QString>("sansPlace"); // the row left without a place
    QTest::addColumn<QStringList>("importe");
    QTest::addColumn<QStringList>("apresSuppression"); // bib 3 deleted
    QTest::newRow("duration race, a row nobody typed")
        << true << "vide" << QStringList{"1:1:1000", "2:2:2000", "3:3:3000", "-:4:4000", "-:5:5000"}
        << QStringList{"1:1:1000", "2:2:2000", "-:3:4000", "-:4:5000"};
    QTest::newRow("timed race, a place cleared")
        << false << "efface" << QStringList{"1:1:1000", "2:2:2000", "3:3:3000", "4::4000", "-::5000"}
        << QStringList{"1:1:1000", "2:2:2000", "4:3:4000", "-:4:5000"};
}

void TestResultats::listeTempsApresLesPlaces()
{
    QFETCH(bool, duree);
    QFETCH(QString, sansPlace);
    QFETCH(QStringList, importe);
    QFETCH(QStringList, apresSuppression);
    const QString vide = duree ? "0" : "99999999";
    course({"1:" + vide + ":1", "2:" + vide + ":2", "3:" + vide + ":3"}, {.duree = duree});
    if (sansPlace == "vide")
        f.resultat(co, {.performancen = vide.toInt()});
    else
        f.resultat(co, {.noEngagement = f.entree(4), .performancen = vide.toInt()});
    QList<LigneDossardTemps> lignes;
    for (int i = 1; i <= 5; ++i)
        lignes << LigneDossardTemps{.ligne = i, .performancen = 1000 * i};
    ImportTemps(f.db, f.contexte(co), lignes, {});
    QCOMPARE(placesEtTemps(), importe);
    Supprimer(f.db, f.contexte(co), {resultatDuDossard(3)});
    QCOMPARE(placesEtTemps(), apresSuppression);
}

void TestResultats::listeTempsPlacesLibres_data()
{
    QTest::addColumn<QStringList>("rows");       // bib:perf:place
    QTest::addColumn<QStringList>("lignes");     // bib:time, "-" no bib, "x" a line the file refused
    QTest::addColumn<QStringList>("importe");    // bib:place:time
    QTest::addColumn<QStringList>("renumerote"); // after a change of hors-concours status
    QTest::newRow("a bib reached out of sequence")
        << QStringList{"1::1", "2::2", "3::3", "4::4", "5::5", "9:"} << QStringList{"-:1000", "9:2000", "-:3000"}
        << QStringList{"1:1:1000", "2:2:", "3:3:", "4:4:", "5:5:", "9::2000", "-::3000"}
        << QStringList{"1:1:1000", "2:2:", "3:3:", "4:4:", "5:5:", "9:6:2000", "-:7:3000"};
    QTest::newRow("a row nobody typed, then a time left over")
        << QStringList{"1::1", "2::2", "-:"} << QStringList{"-:1000", "-:2000", "-:3000", "-:4000"}
        << QStringList{"1:1:1000", "2:2:2000", "-:3:3000", "-:4:4000"}
        << QStringList{"1:1:1000", "2:2:2000", "-:3:3000", "-:4:4000"};
    QTest::newRow("a line refused where the placed rows end")
        << QStringList{"1::1", "2::2", "3::3", "4:"} << QStringList{"-:1000", "-:2000", "-:3000", "-:x", "-:5000"}
        << QStringList{"1:1:1000", "2:2:2000", "3:3:3000", "-:4:5000", "4::"}
        << QStringList{"1:1:1000", "2:2:2000", "3:3:3000", "-:4:5000", "4:5:"};
    QTest::newRow("a time refused where the placed rows end")
        << QStringList{"1::1", "2::2", "3::3", "4:"} << QStringList{"-:1000", "-:2000", "-:3000", "-:-4000", "-:5000"}
        << QStringList{"1:1:1000", "2:2:2000", "3:3:3000", "-:4:5000", "4::"}
        << QStringList{"1:1:1000", "2:2:2000", "3:3:3000", "-:4:5000", "4:5:"};
}

// A time list never writes a place another row holds. A row without a place
// that a time reaches keeps none, nor do the times left over after it: the
// renumbering places them after the placed rows, by time. A row nobody
// typed takes the following place, as a new row would; so do the times left
// over after a line refused where the placed rows end.
void TestResultats::listeTempsPlacesLibres()
{
    QFETCH(QStringList, rows);
    QFETCH(QStringList, lignes);
    QFETCH(QStringList, importe);
    QFETCH(QStringList, renumerote);
    course(rows);
    f.db.exec("UPDATE tResultat SET performancen = NULL");
    QList<LigneDossardTemps> liste;
    for (const QString &l : lignes) {
        const QStringList p = l.split(':');
        liste << LigneDossardTemps{.ligne = liste.size() + 1,
                                   .dossard = p[0] == "-" ? QVariant() : QVariant(p[0].toInt()),
                                   .performancen = p[1] == "x" ? QVariant() : QVariant(p[1].toInt()),
                                   .refusee = p[1] == "x"};
    }
    ImportTemps(f.db, f.contexte(co), liste, {});
    QCOMPARE(placesEtTemps(), importe);
    rules::CalculerPlace(f.db, co, {.mode = rules::ModeNumerotation::ApresHc});
    QCOMPARE(placesEtTemps(), renumerote);
}

void TestResultats::listesApresUnHorsConcours_data()
{
    QTest::addColumn<QStringList>("rows");     // the race before the list (see course())
    QTest::addColumn<int>("nouveaux");         // rows "Nouveau" opened after them
    QTest::addColumn<QStringList>("entrees");  // entries made first, "h" for hors-concours
    QTest::addColumn<bool>("temps");           // a time list, else a bib list
    QTest::addColumn<QStringList>("lignes");   // "bib:time", "-" for no bib
    QTest::addColumn<QList<int>>("reponses");  // to a missing bib: 0 insert, 1 ignore
    QTest::addColumn<QStringList>("expected"); // bib:place:time
    QTest::newRow("bib list, a hors-concours bib")
        << QStringList{} << 0 << QStringList{"1", "4h", "2", "3"} << false
        << QStringList{"1:1101", "4:1102", "2:1103", "3:1104"} << QList<int>{}
        << QStringList{"1:1:1101", "4:2:1102", "2:2:1103", "3:3:1104"};
    QTest::newRow("bib list, two hors-concours bibs in a row")
        << QStringList{} << 0 << QStringList{"1", "4h", "5h", "2"} << false
        << QStringList{"1:1101", "4:1102", "5:1103", "2:1104"} << QList<int>{}
        << QStringList{"1:1:1101", "4:2:1102", "5:2:1103", "2:2:1104"};
    QTest::newRow("bib list after a hors-concours finisher")
        << QStringList{"1:1000:1", "5:1001h:2"} << 0 << QStringList{"2", "3"} << false
        << QStringList{"2:1101", "3:1102"} << QList<int>{}
        << QStringList{"1:1:1000", "5:2:1001", "2:2:1101", "3:3:1102"};
    QTest::newRow("bib list into the row opened after a hors-concours finisher")
        << QStringList{"1:1000:1", "5:1001h:2"} << 1 << QStringList{"2", "3"} << false
        << QStringList{"2:1101", "3:1102"} << QList<int>{}
        << QStringList{"1:1:1000", "5:2:1001", "2:2:1101", "3:3:1102"};
    QTest::newRow("time list, a missing bib after a hors-concours finisher")
        << QStringList{"1::1", "4:h:2", "2::2", "3::3"} << 0 << QStringList{"8"} << true
        << QStringList{"-:101", "-:102", "8:103", "-:104", "-:105"} << QList<int>{0}
        << QStringList{"1:1:101", "4:2:102", "8:2:103", "2:3:104", "3:4:105"};
    QTest::newRow("time list, a missing bib after a finisher")
        << QStringList{"1::1", "4:h:2", "2::2", "3::3"} << 0 << QStringList{"8"} << true
        << QStringList{"-:101", "-:102", "-:103", "8:104", "-:105"} << QList<int>{0}
        << QStringList{"1:1:101", "4:2:102", "2:2:103", "8:3:104", "3:4:105"};
    // A hors-concours bib inserted takes the place the runner after him
    // keeps: nobody moves down.
    QTest::newRow("time list, a missing hors-concours bib")
        << QStringList{"1::1", "3::2", "4::3"} << 0 << QStringList{"9h"} << true
        << QStringList{"1:1000", "9:1100", "-:1200", "-:1300"} << QList<int>{0}
        << QStringList{"1:1:1000", "3:2:1200", "9:2:1100", "4:3:1300"};
    QTest::newRow("time list, a missing hors-concours bib after a hors-concours finisher")
        << QStringList{"1::1", "4:h:2", "2::2"} << 0 << QStringList{"9h"} << true
        << QStringList{"-:101", "-:102", "9:103", "-:104"} << QList<int>{0}
        << QStringList{"1:1:101", "4:2:102", "2:2:104", "9:2:103"};
    QTest::newRow("time list, a missing hors-concours bib after the last row")
        << QStringList{"1::1"} << 0 << QStringList{"9h"} << true << QStringList{"1:1000", "9:1100", "-:1200"}
        << QList<int>{0} << QStringList{"1:1:1000", "9:2:1100", "-:2:1200"};
    QTest::newRow("time list, a missing hors-concours bib before the open row")
        << QStringList{"1::1"} << 1 << QStringList{"9h"} << true << QStringList{"1:1000", "9:1100", "-:1200"}
        << QList<int>{0} << QStringList{"1:1:1000", "-:2:1200", "9:2:1100"};
    QTest::newRow("bib list, a hors-concours bib into the open row")
        << QStringList{"1:1000:1"} << 1 << QStringList{"9h", "2"} << false << QStringList{"9:1101", "2:1102"}
        << QList<int>{} << QStringList{"1:1:1000", "9:2:1101", "2:2:1102"};
    QTest::newRow("time list, times left over after a hors-concours finisher")
        << QStringList{"1::1", "4:h:2"} << 0 << QStringList{} << true << QStringList{"-:101", "-:102", "-:103", "-:104"}
        << QList<int>{} << QStringList{"1:1:101", "4:2:102", "-:2:103", "-:3:104"};
}

// A hors-concours finisher takes the place of the runner after him without
// using it up (the numbering's rule, "Nouveau"'s): the bibs of a list after
// him, a bib inserted after him by a time list, a time left over after him
// take his place, and the places stand as a renumbering by the current
// places gives them. Counted on past him, the runner after him printed one
// place too far (2nd of the race, shown 3rd), and a bib inserted after him
// ranked behind the runner it finished ahead of.
void TestResultats::listesApresUnHorsConcours()
{
    QFETCH(QStringList, rows);
    QFETCH(int, nouveaux);
    QFETCH(QStringList, entrees);
    QFETCH(bool, temps);
    QFETCH(QStringList, lignes);
    QFETCH(QList<int>, reponses);
    QFETCH(QStringList, expected);
    course(rows);
    if (temps)
        f.db.exec("UPDATE tResultat SET performancen = NULL");
    for (QString e : entrees) {
        Athlete a;
        a.hc = e.endsWith('h');
        f.entree(e.remove('h').toInt(), a);
    }
    for (int i = 0; i < nouveaux; ++i)
        rules::AjouterEnFin(f.db, f.contexte(co));
    QList<LigneDossardTemps> liste;
    for (const QString &l : lignes) {
        const QStringList p = l.split(':');
        liste << LigneDossardTemps{.ligne = liste.size() + 1,
                                   .dossard = p[0] == "-" ? QVariant() : QVariant(p[0].toInt()),
                                   .performancen = p[1].toInt()};
    }
    if (temps)
        ImportTemps(f.db, f.contexte(co), liste,
                    [&](qint32) { return static_cast<ChoixDossardAbsent>(reponses.takeFirst()); });
    else
        ImportDossard(f.db, f.contexte(co), liste, {});
    QVERIFY(reponses.isEmpty());
    QCOMPARE(placesEtTemps(), expected);
    rules::CalculerPlace(f.db, co, {.mode = rules::ModeNumerotation::ApresHc});
    QCOMPARE(placesEtTemps(), expected);
}

void TestResultats::listeTempsDansLesPlages_data()
{
    QTest::addColumn<int>("plage"); // this workstation's range in force, 0 none
    QTest::addColumn<int>("temps");
    QTest::addColumn<QStringList>("importe"); // bib:place:time
    QTest::addColumn<QStringList>("calcul");  // range 3 closed, then "Calcul place"
    QTest::newRow("no range in force") << 0 << 4
                                       << QStringList{"11:1:1001", "12:2:1002", "21::1003", "22::1004", "31::", "32::"}
                                       << QStringList{
                                              "11:1:1001", "12:2:1002", "31:3:", "32:4:", "21::1003", "22::1004"};
    QTest::newRow("an empty range in force") << 2 << 1 << QStringList{"11:1:", "12:2:", "31::", "32::", "-::1001"}
                                             << QStringList{"11:1:", "12:2:", "31:3:", "32:4:", "-::1001"};
}

// Network use, range 1 closed and numbered, ranges 2 and 3 open: the places
// of a range's rows are those its closed ranges are numbered with. A time
// list writes none on them, nor on a row it adds to this workstation's
// range: once range 3 is closed, its rows would share them.
void TestResultats::listeTempsDansLesPlages()
{
    QFETCH(int, plage);
    QFETCH(int, temps);
    QFETCH(QStringList, importe);
    QFETCH(QStringList, calcul);
    f.fresh();
    f.competition({.reseau = true});
    QStringList rows{"11::1:1", "12::2:1"};
    if (plage == 0)
        rows << "21:::2"
             << "22:::2";
    course(rows << "31:::3"
                << "32:::3");
    f.db.exec("UPDATE tResultat SET performancen = NULL");
    for (auto [numero, poste, cloture] : {std::tuple{1, "P", -1}, {2, "POSTE-A", 0}, {3, "P", 0}})
        f.db.exec("INSERT INTO tGestionReseau (nocourse, poste, noplageresultat, plageresultatcloture) "
                  "VALUES (?, ?, ?, ?)",
                  {co, poste, numero, cloture});
    QList<LigneDossardTemps> lignes;
    for (int i = 1; i <= temps; ++i)
        lignes << LigneDossardTemps{.ligne = i, .performancen = 1000 + i};
    const rules::PlagePoste poste{.defined = plage != 0, .active = plage != 0, .numero = 2, .poste = "POSTE-A"};
    ImportTemps(f.db, f.contexte(co, poste), lignes, {});
    QCOMPARE(placesEtTemps(), importe);
    f.db.exec("UPDATE tGestionReseau SET plageresultatcloture = -1 WHERE noplageresultat = 3");
    rules::CalculerPlace(f.db, co);
    QCOMPARE(placesEtTemps(), calcul);
}

void TestResultats::tempsRefusesParLeMasque_data()
{
    QTest::addColumn<QString>("liste");
    QTest::addColumn<QString>("bib2"); // performancen of bib 2's row, and its laps
    QTest::newRow("bib list") << "dossards"
                              << "null:0";
    QTest::newRow("bib list of laps") << "tours"
                                      << "0:0";
    QTest::newRow("time list") << "temps"
                               << "99999999:0";
}

void TestResultats::tempsRefusesParLeMasque()
{
    QFETCH(QString, liste);
    QFETCH(QString, bib2);
    const bool tours = liste == "tours";
    if (liste == "temps") {
        course({"1::1", "2::2"});
    } else {
        co = f.course({.duree = tours});
        f.entree(1);
        f.entree(2);
    }
    const QList<LigneDossardTemps> lignes{{.ligne = 1, .dossard = 1, .performancen = 3000, .notour = 1, .typetour = 1},
                                          {.ligne = 2, .dossard = 2, .performancen = -500, .notour = 1, .typetour = 1}};
    QList<Finding> findings;
    if (liste == "temps")
        findings = ImportTemps(f.db, f.contexte(co), lignes, {}).findings;
    else
        findings = ImportDossard(f.db, f.contexte(co), lignes, {}).findings;
    QVERIFY(!findings.isEmpty());
    QCOMPARE(findings.first(), (Finding{1013, "performance", 2}));
    QCOMPARE(f.count("SELECT count(*) FROM tResultat WHERE performancen < 0"), 0);
    QCOMPARE(f.count("SELECT count(*) FROM tResultatDetailIndCrDuree WHERE performancen < 0"), 0);
    QCOMPARE(qp::test::firstColumn(f.db, "SELECT COALESCE(CAST(r.performancen AS TEXT), 'null') || ':' || "
                                         "(SELECT count(*) FROM tResultatDetailIndCrDuree d WHERE d.noresultat = "
                                         "r.noresultat) FROM tResultat r JOIN tEngagement_Individuel e "
                                         "ON e.noengagement = r.noengagement WHERE e.dossard = 2"),
             QStringList{bib2});
    // Bib 1's time is written.
    QCOMPARE(f.count(tours ? "SELECT count(*) FROM tResultatDetailIndCrDuree WHERE performancen = 3000"
                           : "SELECT count(*) FROM tResultat WHERE performancen = 3000"),
             1);
}

// A refused time whose bib lies far before the row in sequence: nothing
// imported, so no "Temps importé" box, its refusal alone told.
void TestResultats::tempsRefuseLoinDeSonDossard()
{
    QStringList rangs;
    for (int i = 1; i <= 13; ++i)
        rangs << QStringLiteral("%1::%1").arg(i);
    course(rangs);
    QList<LigneDossardTemps> lignes;
    for (int i = 1; i <= 12; ++i)
        lignes << LigneDossardTemps{.ligne = i, .performancen = 1000 + i};
    lignes << LigneDossardTemps{.ligne = 13, .dossard = 1, .performancen = -500};
    const BilanTemps b = ImportTemps(f.db, f.contexte(co), lignes, {});
    QCOMPARE(b.findings, (QList<Finding>{{1013, "performance", 13}}));
    QCOMPARE(b.ecrits, 12);
    // The row in sequence keeps its time.
    QCOMPARE(f.count("SELECT count(*) FROM tResultat WHERE performancen = 99999999 AND place = 13"), 1);
}

void TestResultats::niveaux()
{
    co = f.course();
    f.db.exec("INSERT INTO tNiveau2010 (codeappel, sexe, categaut, n1, r1, d1) VALUES ('CRO', 'M', 'SE', 3000, "
              "3200, 3400), ('CRO', 'M', 'CA', 2800, 3000, 3100)");
    const qint64 se = f.entree(1);
    const qint64 ca = f.entree(2, {.categorie = "CA"});
    f.resultat(co, {.noEngagement = se, .performancen = 3050});
    f.resultat(co, {.noEngagement = ca, .performancen = 3050});
    f.resultat(co, {.noEngagement = f.entree(3)});
    CalculNiveau(f.db, f.contexte(co), {.avecCategorie = true});
    QCOMPARE(qp::test::firstColumn(f.db, "SELECT COALESCE(niveaures, '') FROM tResultat ORDER BY noresultat"),
             (QStringList{"R1", "D1", ""}));
    f.db.exec("UPDATE tResultat SET tpsreel = 2990 WHERE noengagement = ?", {se});
    CalculNiveau(f.db, f.contexte(co), {.avecCategorie = true, .modeTempsReel = true});
    QCOMPARE(f.db.scalar("SELECT niveaures FROM tResultat WHERE noengagement = ?", {se}).toString(), QString("N1"));
}

void TestResultats::tempsOfficielEtReel()
{
    co = f.course();
    f.db.exec("INSERT INTO tNiveau2010 (codeappel, sexe, categaut, ir4) VALUES ('CRO', 'M', 'SE', 3130)");
    struct Row {
        QString sexe, niveau;
        int perf, reel;
    };
    // The third one's real time is the empty time a status typed in "Tps
    // réel" stores: no real time, his performance stays.
    for (const Row &r : {Row{"M", "R2", 3300, 3245}, Row{"M", "R2", 3300, 3100}, Row{"M", "R2", 3300, 99999999},
                         Row{"M", "N3", 3300, 3000}, Row{"F", "D1", 3300, 3000}}) {
        const qint64 e = f.entree(1, {.sexe = r.sexe});
        f.db.exec("INSERT INTO tResultat (nocourse, noengagement, performancen, niveaures, tpsreel, tpsofficiel) "
                  "VALUES (?, ?, ?, ?, ?, ?)",
                  {co, e, r.perf, r.niveau, r.reel, r.perf});
    }
    QVERIFY(rules::UpdatePerformanceWithTpsReel(f.db, f.contexte(co)));
    QCOMPARE(qp::test::firstColumn(f.db, "SELECT performancen || '|' || COALESCE(performance, '') FROM tResultat "
                                         "ORDER BY noresultat"),
             (QStringList{"3245|32'45''", "3130|31'30''", "3300|", "3300|", "3300|"}));
    f.db.exec("UPDATE tResultat SET tpsreel = 3310, tpsreelformate = 'x', tpsofficiel = 3305, "
              "tpsofficielformate = '33''05''''' WHERE noresultat = (SELECT min(noresultat) FROM tResultat)");
    f.db.exec("UPDATE tResultat SET tpsofficiel = NULL WHERE noresultat = (SELECT max(noresultat) FROM tResultat)");
    rules::UpdatePerformanceWithTpsOfficiel(f.db, f.contexte(co));
    QCOMPARE(qp::test::firstColumn(f.db, "SELECT COALESCE(tpsreel, '-') || '|' || COALESCE(performancen, '-') || '|' "
                                         "|| COALESCE(performance, '-') FROM tResultat ORDER BY noresultat"),
             (QStringList{"-|3305|33'05''", "3100|3300|-", "-|3300|-", "3000|3300|-", "3000|-|-"}));
    // No candidate: nothing changes.
    f.db.exec("UPDATE tResultat SET niveaures = 'N1'");
    QVERIFY(!rules::UpdatePerformanceWithTpsReel(f.db, f.contexte(co)));
}

void TestResultats::qualification_data()
{
    QTest::addColumn<QString>("criteres"); // categ,sexe,nb,perfmin,condition,unite;...
    QTest::addColumn<QStringList>("expected");
    // Rows in place order: SE M x4 (the second hc), SE M DNF, CA M.
    QTest::newRow("no criterion") << "" << QStringList{"", "", "", "", "", ""};
    QTest::newRow("three SE men") << "SE,M,3,,," << QStringList{"qi", "", "qi", "qi", "", ""};
    QTest::newRow("three SE men, then TC") << "SE,M,3,,,;TC,M,,,," << QStringList{"qi", "", "qi", "qi", "", "qi"};
    QTest::newRow("minimum 3130") << "TC,M,,3130,," << QStringList{"qi", "", "qi", "", "", ""};
    QTest::newRow("first 2 places") << "TC,M,,,2,Premier(s)" << QStringList{"qi", "", "", "", "", ""};
    QTest::newRow("50 percent of 6") << "TC,M,,,50,%" << QStringList{"qi", "", "qi", "", "", ""};
}

void TestResultats::qualification()
{
    QFETCH(QString, criteres);
    QFETCH(QStringList, expected);
    co = f.course();
    struct Row {
        QString categ;
        bool hc;
        int perf;
        QString status;
    };
    int place = 0;
    for (const Row &r : {Row{"SE", false, 3100, ""}, Row{"SE", true, 3110, ""}, Row{"SE", false, 3130, ""},
                         Row{"SE", false, 3131, ""}, Row{"SE", false, 0, "DNF"}, Row{"CA", false, 3200, ""}}) {
        const qint64 e = f.entree(++place, {.categorie = r.categ, .hc = r.hc});
        f.resultat(co, {.noEngagement = e,
                        .performancen = r.perf ? QVariant(r.perf) : QVariant(),
                        .performance = r.status,
                        .place = r.status.isEmpty() ? place : kCodeDNF});
    }
    f.db.exec("UPDATE tResultat SET qualif = 'old'");
    for (const QString &c : criteres.split(';', Qt::SkipEmptyParts)) {
        const QStringList p = c.split(',');
        const auto v = [&](int i) { return p[i].isEmpty() ? QVariant() : QVariant(p[i]); };
        f.db.exec("INSERT INTO tQualifCourse (nocourse, categorie, sexe, nbathleteqind, perfminn, conditionq, "
                  "uniteconditionq) VALUES (?, ?, ?, ?, ?, ?, ?)",
                  {co, p[0], p[1], v(2), v(3), v(4), v(5)});
    }
    rules::CalculQualifAthlete(f.db, f.contexte(co), {});
    QCOMPARE(qp::test::firstColumn(f.db, "SELECT COALESCE(qualif, '') FROM tResultat ORDER BY noresultat"), expected);
}

void TestResultats::qualificationParEquipeRegionale_data()
{
    QTest::addColumn<QString>("methode");
    QTest::addColumn<QStringList>("expected");
    // Rows in place order: leagues ARA, BRE, ARA, none; departments 069, 035,
    // 038 (ARA), none. The qualified team is the one named "Auvergne" in
    // the league ranking, "Rhône" in the department ranking.
    QTest::newRow("league teams") << "1" << QStringList{"qe", "", "qe", ""};
    QTest::newRow("department teams") << "2" << QStringList{"qe", "", "", ""};
}

void TestResultats::qualificationParEquipeRegionale()
{
    QFETCH(QString, methode);
    QFETCH(QStringList, expected);
    f.fresh();
    f.competition({.methode = methode});
    co = f.course();
    f.db.exec("INSERT INTO tLigue (noligue, nomligue) VALUES ('ARA', 'Auvergne'), ('BRE', 'Bretagne') "
              "ON CONFLICT (noligue) DO UPDATE SET nomligue = excluded.nomligue");
    f.db.exec("INSERT INTO tDept (nodept, nomdept, noligue) VALUES ('069', 'Rhône', 'ARA'), "
              "('035', 'Ille-et-Vilaine', 'BRE'), ('038', 'Isère', 'ARA') "
              "ON CONFLICT (nodept) DO UPDATE SET nomdept = excluded.nomdept");
    // The team rows of the race's rankings hold the names of the league or
    // the department, as the ranking writes them.
    const QString qualifiee = methode == "1" ? "Auvergne" : "Rhône";
    for (const QString &nom : {qualifiee, methode == "1" ? QString("Bretagne") : QString("Ille-et-Vilaine")})
        f.db.exec("INSERT INTO tResultatEquipe (nocourse, nomequipe, place) VALUES (?, ?, 1)", {co, nom});
    const QList<QPair<QString, QString>> origines{{"ARA", "069"}, {"BRE", "035"}, {"ARA", "038"}, {"", ""}};
    int place = 0;
    for (const auto &[ligue, dept] : origines) {
        const qint64 e = f.entree(++place);
        f.db.exec("UPDATE tAthlete SET noligue = ?, nodept = ? WHERE noathlete = "
                  "(SELECT noathlete FROM tEngagement_Individuel WHERE noengagement = ?)",
                  {ligue.isEmpty() ? QVariant() : ligue, dept.isEmpty() ? QVariant() : dept, e});
        f.resultat(co, {.noEngagement = e, .performancen = 3000 + place, .place = place});
    }
    const rules::Qualification q = rules::CalculQualifAthlete(f.db, f.contexte(co), {{qualifiee + "_K", "1"}});
    QCOMPARE(qp::test::firstColumn(f.db, "SELECT COALESCE(qualif, '') FROM tResultat ORDER BY noresultat"), expected);
    QCOMPARE(q.parEquipe, static_cast<int>(expected.count("qe")));
}

void TestResultats::qualificationSansPerformance_data()
{
    // Only a number of athletes qualified: a runner who did not start, did
    // not finish or names nobody is never among them; the finishers are.
    QTest::addColumn<bool>("duree");
    QTest::addColumn<QString>("critere");
    QTest::addColumn<QString>("equipe"); // the qualified club team, by key
    // Rows in creation order: a finisher, a DNS at its status place, a DNS
    // still at a ranked place, a row that names no runner, a finisher.
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("own category") << false << "SE,M,9"
                                  << "" << QStringList{"qi", "", "", "", "qi"};
    QTest::newRow("all categories") << false << "TC,M,9"
                                    << "" << QStringList{"qi", "", "", "", "qi"};
    QTest::newRow("limit not used up by the non-starters") << false << "SE,M,2"
                                                           << "" << QStringList{"qi", "", "", "", "qi"};
    QTest::newRow("through the team") << false << ""
                                      << "team" << QStringList{"qe", "", "", "", "qe"};
    QTest::newRow("duration race, no distance") << true << "SE,M,9"
                                                << "" << QStringList{"qi", "", "", "", "qi"};
}

void TestResultats::qualificationSansPerformance()
{
    QFETCH(bool, duree);
    QFETCH(QString, critere);
    QFETCH(QString, equipe);
    QFETCH(QStringList, expected);
    co = f.course({.duree = duree});
    const qint64 club = f.insert("INSERT INTO tEquipe (nocompetition, nomequipe, indiceequipe) VALUES (?, 'Club', 1)",
                                 {f.noCompetition});
    const QVariant perf = duree ? QVariant(5000) : QVariant(3100);
    const QVariant sansPerf = duree ? QVariant(0) : QVariant(kPerformanceVide);
    const auto entree = [&](qint32 dossard) { return f.entree(dossard, {.noEquipe = club}); };
    f.resultat(co, {.noEngagement = entree(1), .performancen = perf, .place = 1});
    f.resultat(co, {.noEngagement = entree(2), .performancen = sansPerf, .performance = "DNS", .place = kCodeDNS});
    f.resultat(co, {.noEngagement = entree(3), .performancen = sansPerf, .performance = "dns", .place = 2});
    f.resultat(co, {.performancen = sansPerf, .place = 3});
    f.resultat(co, {.noEngagement = entree(5), .performancen = perf, .place = 4});
    if (duree) // a runner of the duration race who covered nothing
        f.db.exec("UPDATE tResultat SET performance = NULL WHERE nocourse = ? AND place = 2", {co});
    if (!critere.isEmpty()) {
        const QStringList p = critere.split(',');
        f.db.exec("INSERT INTO tQualifCourse (nocourse, categorie, sexe, nbathleteqind) VALUES (?, ?, ?, ?)",
                  {co, p[0], p[1], p[2].toInt()});
    }
    rules::EquipesQualifiees equipes;
    if (!equipe.isEmpty()) {
        f.db.exec("INSERT INTO tResultatEquipe (nocourse, noequipe, place) VALUES (?, ?, 1)", {co, club});
        equipes.insert(QString::number(club) + "_K", "1");
    }
    rules::CalculQualifAthlete(f.db, f.contexte(co), equipes);
    QCOMPARE(qp::test::firstColumn(f.db, "SELECT COALESCE(qualif, '') FROM tResultat ORDER BY noresultat"), expected);
}

void TestResultats::limitePlace_data()
{
    QTest::addColumn<int>("condition");
    QTest::addColumn<QString>("unite");
    QTest::addColumn<int>("classes");
    QTest::addColumn<int>("limite");
    QTest::newRow("2.5 -> 2") << 10 << "%" << 25 << 2;
    QTest::newRow("3.5 -> 4") << 10 << "%" << 35 << 4;
    QTest::newRow("places") << 10 << "Premier(s)" << 35 << 10;
}

void TestResultats::limitePlace()
{
    QFETCH(int, condition);
    QFETCH(QString, unite);
    QFETCH(int, classes);
    QFETCH(int, limite);
    QCOMPARE(rules::limitePlace(condition, unite, classes), limite);
}

void TestResultats::allureTour_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("perf");
    QTest::addColumn<QVariant>("precedente");
    QTest::addColumn<int>("depart");
    QTest::addColumn<QString>("vitesse");
    QTest::addColumn<QString>("allure");
    QTest::addColumn<int>("allureN");
    QTest::addColumn<bool>("negatif");
    const QVariant rien;
    // 6'12'' over 2000 m: 372 s, 19.35... km/h, 186 s per 1000 m.
    QTest::newRow("start segment") << 0 << QVariant(612) << rien << 2000 << "19.4"
                                   << "3'06''" << 306 << false;
    // 10'00'' - 6'12'' = 3'48'' over 1000 m.
    QTest::newRow("full lap") << 1 << QVariant(1000) << QVariant(612) << 2000 << "15.8"
                              << "3'48''" << 348 << false;
    // 1h01'30'' - 59'30'' = 2'00'' across the hour.
    QTest::newRow("across the hour") << 1 << QVariant(10130) << QVariant(5930) << 400 << "30.0"
                                     << "2'00''" << 200 << false;
    QTest::newRow("no previous lap") << 1 << QVariant(1000) << rien << 2000 << ""
                                     << "" << 99999999 << false;
    QTest::newRow("previous without time") << 1 << QVariant(1000) << QVariant(99999999) << 2000 << ""
                                           << "" << 99999999 << false;
    QTest::newRow("lap without time") << 1 << QVariant(99999999) << QVariant(612) << 2000 << ""
                                      << "" << 99999999 << false;
    QTest::newRow("earlier than the previous passage") << 1 << QVariant(500) << QVariant(612) << 2000 << ""
                                                       << "" << 99999999 << true;
    QTest::newRow("final lap") << 2 << QVariant(350) << QVariant(1000) << 2000 << ""
                               << "" << 99999999 << false;
    QTest::newRow("no start distance") << 0 << QVariant(612) << rien << 0 << ""
                                       << "" << 99999999 << false;
}

void TestResultats::allureTour()
{
    QFETCH(int, type);
    QFETCH(QVariant, perf);
    QFETCH(QVariant, precedente);
    QFETCH(int, depart);
    QFETCH(QString, vitesse);
    QFETCH(QString, allure);
    QFETCH(int, allureN);
    QFETCH(bool, negatif);
    const rules::AllureTour a =
        rules::CalculAllureTour({type, 1, perf}, precedente, {depart, 1000}, QStringLiteral("xxhxx'xx''"));
    QCOMPARE(a.negatif, negatif);
    QCOMPARE(a.allureVitesse.toString().replace(',', '.'), vitesse);
    QCOMPARE(a.allureVitesse.isNull(), vitesse.isEmpty());
    QCOMPARE(a.allureTemps, allure);
    QCOMPARE(a.allureTempsN, allureN);
}

void TestResultats::verificationVitesse_data()
{
    QTest::addColumn<QString>("commentaire");
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("vitesse");
    QTest::addColumn<bool>("reinit");
    QTest::addColumn<QString>("attendu"); // "=" untouched
    // Against a previous lap at 10.0 km/h.
    QTest::newRow("1.8 times faster") << "" << 1 << 18.0 << false << "";
    QTest::newRow("faster still") << "" << 1 << 18.1 << false << rules::kAlerteVitesse;
    QTest::newRow("1.8 times slower") << "" << 1 << 5.6 << false << "";
    QTest::newRow("slower still") << "" << 1 << 5.5 << false << rules::kAlerteVitesse;
    QTest::newRow("alert lifted") << rules::kAlerteVitesse << 1 << 12.0 << false << "";
    QTest::newRow("alert spelt as written") << "" << 1 << 18.1 << false << "Etes-vous sûr?";
    QTest::newRow("alert kept") << "Etes-vous sûr?" << 1 << 18.1 << false << "Etes-vous sûr?";
    // Only the check's own text is the check's to lift, as earlier builds
    // wrote it too.
    QTest::newRow("earlier builds' alert lifted") << "Êtes-vous sûr ?" << 1 << 12.0 << false << "";
    QTest::newRow("other spelling is a comment") << "Etes-vous sur ?" << 1 << 12.0 << false << "=";
    QTest::newRow("user's comment kept") << "chute" << 1 << 30.0 << false << "=";
    QTest::newRow("user's comment rewritten") << "chute" << 1 << 12.0 << true << "";
    QTest::newRow("start segment") << "" << 0 << 30.0 << true << "=";
    QTest::newRow("final lap") << "" << 2 << 30.0 << true << "=";
}

void TestResultats::verificationVitesse()
{
    QFETCH(QString, commentaire);
    QFETCH(int, type);
    QFETCH(double, vitesse);
    QFETCH(bool, reinit);
    QFETCH(QString, attendu);
    const std::optional<QString> c = rules::VerifierVitesseTour(commentaire, type, vitesse, 10.0, reinit);
    QCOMPARE(c.has_value(), attendu != "=");
    if (c)
        QCOMPARE(*c, attendu);
}

void TestResultats::perfGlobale_data()
{
    QTest::addColumn<QStringList>("laps");
    QTest::addColumn<QString>("attendu"); // performancen:performance:performanceindn
    QStringList onze;
    for (int n = 0; n <= 10; ++n)
        onze << QStringLiteral("%1:%2:%3").arg(n).arg(n == 0 ? 0 : 1).arg(200 + 400 * n);
    QTest::newRow("ten laps and a final lap") << (onze + QStringList{"11:2:350"}) << "10750:10km750m:350";
    QTest::newRow("ten laps") << onze << "10400:10km400m:4200";
    QTest::newRow("last lap without time") << (onze + QStringList{"11:1:-"}) << "10400:10km400m:4200";
    QTest::newRow("no lap with a value") << QStringList{"0:0:-", "1:1:99999999"} << "0::99999999";
    QTest::newRow("no lap") << QStringList{} << "0::99999999";
}

void TestResultats::perfGlobale()
{
    QFETCH(QStringList, laps);
    QFETCH(QString, attendu);
    const qint64 r = resultatDuree();
    f.db.exec("UPDATE tResultat SET performancen = 1, performance = 'x', performanceindn = 1 WHERE noresultat = ?",
              {r});
    tours(r, laps);
    rules::UpdatePerfGlobale(f.db, f.contexte(co), r);
    QCOMPARE(f.db.scalar("SELECT performancen || ':' || COALESCE(performance, '') || ':' || performanceindn FROM "
                         "tResultat WHERE noresultat = ?",
                         {r})
                 .toString(),
             attendu);
}

void TestResultats::majAllureCourse()
{
    // Every result of the race: paces, the speed check (a user's comment
    // rewritten), distances; the final lap has no pace.
    const qint64 a = resultatDuree(1);
    const qint64 b = resultatDuree(2);
    tours(a, {"0:0:200", "1:1:600", "2:1:1400:chute", "3:2:250"});
    tours(b, {"0:0:200", "1:1:500"});
    UpdateAllure(f.db, f.contexte(co), std::nullopt);
    QCOMPARE(
        qp::test::firstColumn(
            f.db, "SELECT noresultat || ':' || notour || ':' || COALESCE(allurevitesse, '-') || ':' || "
                  "COALESCE(alluretemps, '') || ':' || alluretempsn || ':' || COALESCE(commentaire, '') FROM "
                  "tResultatDetailIndCrDuree ORDER BY noresultat, notour")
            .replaceInStrings(",", "."),
        (QStringList{QStringLiteral("%1:0:12.0:5'00'':500:").arg(a), QStringLiteral("%1:1:15.0:4'00'':400:").arg(a),
                     QStringLiteral("%1:2:7.5:8'00'':800:%2").arg(a).arg(rules::kAlerteVitesse),
                     QStringLiteral("%1:3:-::99999999:").arg(a), QStringLiteral("%1:0:12.0:5'00'':500:").arg(b),
                     QStringLiteral("%1:1:20.0:3'00'':300:").arg(b)}));
    QCOMPARE(qp::test::firstColumn(f.db, "SELECT performancen || ':' || performanceindn FROM tResultat ORDER BY "
                                         "noresultat"),
             (QStringList{"2650:250", "1400:500"}));
}

void TestResultats::majAllureDansLaPlage_data()
{
    QTest::addColumn<bool>("reseau");
    QTest::addColumn<bool>("active");
    QTest::addColumn<QStringList>("calcules"); // bibs whose laps got their pace and distance
    QTest::newRow("range 1 in force") << true << true << QStringList{"1"};
    QTest::newRow("range 1 not in force") << true << false << QStringList{"1", "2"};
    QTest::newRow("no network use") << false << true << QStringList{"1", "2"};
}

// "Maj allure" over the whole race, as the import of a bib list runs it:
// only the workstation's range while it is in force.
void TestResultats::majAllureDansLaPlage()
{
    QFETCH(bool, reseau);
    QFETCH(bool, active);
    QFETCH(QStringList, calcules);
    const qint64 a = resultatDuree(1);
    const qint64 b = resultatDuree(2);
    f.db.exec("UPDATE tResultat SET noplageresultat = CASE noresultat WHEN ? THEN 1 ELSE 2 END", {a});
    f.db.exec("UPDATE tCompetition SET utilisationreseau = ?", {reseau ? -1 : 0});
    for (const qint64 r : {a, b})
        tours(r, {"0:0:200"});
    // 2'00'' over 400 m: 5'00'' per 1000 m.
    UpdateAllure(f.db, f.contexte(co, {.defined = true, .active = active, .numero = 1}), std::nullopt);
    QCOMPARE(qp::test::firstColumn(f.db, "SELECT e.dossard FROM tResultatDetailIndCrDuree d JOIN tResultat r ON "
                                         "r.noresultat = d.noresultat JOIN tEngagement_Individuel e ON "
                                         "e.noengagement = r.noengagement WHERE d.alluretempsn = 500 AND "
                                         "r.performancen = 400 ORDER BY e.dossard"),
             calcules);
}

void TestResultats::distancesDeCourseChangees()
{
    // Saving the race with other lap distances computes its results' laps
    // and distances again; the same distances leave them alone.
    const qint64 r = resultatDuree();
    tours(r, {"0:0:200", "1:1:600"});
    races::SaisieCourse s{.nomCourse = QString("Course"),
                          .epreuveDuree = true,
                          .distanceDepart = "500",
                          .distanceTour = "1000",
                          .duree = "10000"};
    auto distance = [&] { return f.db.scalar("SELECT performancen FROM tResultat WHERE noresultat = ?", {r}).toInt(); };
    f.db.exec("UPDATE tResultat SET performancen = 1");
    QCOMPARE(races::EnregistrerCourse(f.db, co, s, false).etat, races::EnregistrementCourse::Enregistree);
    QCOMPARE(distance(), 1500);
    QCOMPARE(f.db.scalar("SELECT alluretemps FROM tResultatDetailIndCrDuree WHERE notour = 0").toString(),
             QString("4'00''"));
    f.db.exec("UPDATE tResultat SET performancen = 1");
    QCOMPARE(races::EnregistrerCourse(f.db, co, s, false).etat, races::EnregistrementCourse::Enregistree);
    QCOMPARE(distance(), 1);
}

void TestResultats::decalageTours_data()
{
    QTest::addColumn<int>("courant");
    QTest::addColumn<bool>("versLaFin");
    QTest::addColumn<QStringList>("attendu");
    // The result's distance, text and last passage once shifted, and its
    // place against a runner of 1400 m whose last passage is at 700.
    QTest::addColumn<QString>("perfGlobale");
    QTest::addColumn<int>("place");
    QTest::newRow("delete the first lap")
        << 0 << false << QStringList{"0:0:600", "1:1:1000"} << "1400:1km400m:1000" << 2;
    QTest::newRow("delete the last lap") << 2 << false << QStringList{"0:0:200", "1:1:600"} << "1400:1km400m:600" << 1;
    QTest::newRow("delete a middle lap") << 1 << false << QStringList{"0:0:200", "1:1:1000"} << "1400:1km400m:1000"
                                         << 2;
    QTest::newRow("insert before the start")
        << 0 << true << QStringList{"0:0:-", "1:1:200", "2:1:600", "3:1:1000"} << "3400:3km400m:1000" << 1;
    QTest::newRow("insert before lap 2") << 2 << true << QStringList{"0:0:200", "1:1:600", "2:1:-", "3:1:1000"}
                                         << "3400:3km400m:1000" << 1;
}

void TestResultats::decalageTours()
{
    QFETCH(int, courant);
    QFETCH(bool, versLaFin);
    QFETCH(QStringList, attendu);
    QFETCH(QString, perfGlobale);
    QFETCH(int, place);
    const qint64 r = resultatDuree(1);
    const qint64 autre = resultatDuree(2);
    tours(r, {"0:0:200", "1:1:600", "2:1:1000"});
    tours(autre, {"0:0:300", "1:1:700"});
    const rules::ContexteCourse c = f.contexte(co);
    for (const qint64 no : {r, autre})
        rules::UpdatePerfGlobale(f.db, c, no);
    const qint64 lap =
        f.db.scalar("SELECT noresultatdetail FROM tResultatDetailIndCrDuree WHERE noresultat = ? AND notour = ?",
                    {r, courant})
            .toLongLong();
    const qint64 insere = rules::DecalerTours(f.db, c, r, lap, versLaFin, {});
    QCOMPARE(numeros(r), attendu);
    QCOMPARE(insere != 0, versLaFin);
    // Another result's laps never move.
    QCOMPARE(numeros(autre), (QStringList{"0:0:300", "1:1:700"}));
    // The result's performance is that of its laps as they now stand, and
    // the race is ranked on it.
    QCOMPARE(f.db.scalar("SELECT performancen || ':' || performance || ':' || performanceindn FROM tResultat "
                         "WHERE noresultat = ?",
                         {r})
                 .toString(),
             perfGlobale);
    rules::CalculerPlace(f.db, co);
    QCOMPARE(f.db.scalar("SELECT place FROM tResultat WHERE noresultat = ?", {r}).toInt(), place);
}

void TestResultats::decalageToursGardeLeTourFinal()
{
    // Deleting the start segment of a result whose only other lap is its
    // final partial lap: that lap keeps its kind, and its metres stay a
    // distance (as a start segment they would be read as a time).
    const qint64 r = resultatDuree(1);
    tours(r, {"0:0:200", "1:2:350"});
    const rules::ContexteCourse c = f.contexte(co);
    const qint64 lap =
        f.db.scalar("SELECT noresultatdetail FROM tResultatDetailIndCrDuree WHERE noresultat = ? AND notour = 0", {r})
            .toLongLong();
    QCOMPARE(rules::DecalerTours(f.db, c, r, lap, false, {}), qint64(0));
    QCOMPARE(numeros(r), (QStringList{"0:2:350"}));
    QCOMPARE(f.db.scalar("SELECT performancen FROM tResultat WHERE noresultat = ?", {r}).toInt(), 350);
}

void TestResultats::saisieTours()
{
    // The lap grid of a result as the lap frame drives it: laps added and
    // typed, the final lap, the buttons, deletion; every lap written gives
    // the result its distance.
    const qint64 r = resultatDuree(1);
    cResDetDuree detail(f.db, f.contexte(co));
    QSignalSpy ecrit(&detail, &cResDetDuree::perfGlobaleEcrite);
    QCOMPARE(detail.Affiche(r, 1), std::nullopt);
    QVERIFY(detail.caption().contains("dossard : 1"));
    QVERIFY(detail.caption().contains("(lg du tour : 1000m)"));
    grid::GridModel &g = detail.grille();
    // The captions of the columns (one of the two pace columns shows,
    // after the competition's pace unit).
    QStringList entetes;
    for (ColTour c : {ColTour::libtour, ColTour::performance, ColTour::allurevitesse, ColTour::alluretemps,
                      ColTour::cumul, ColTour::commentaire})
        entetes << g.headerData(g.column(c), Qt::Horizontal).toString();
    QCOMPARE(entetes, (QStringList{"Tour", "Temps", "km/h", "tp/1000", "Cumul", "Commentaire"}));
    QVERIFY(detail.boutonActif(BoutonTour::NouveauTour, -1));
    QVERIFY(!detail.boutonActif(BoutonTour::Supprimer, -1));

    auto taper = [&](int row, const QString &texte) {
        QVERIFY(g.setCell(row, g.column(ColTour::performance), texte));
        QVERIFY(g.commitRow().status == grid::RowCommit::Status::Written);
    };
    QCOMPARE(detail.Add(false), 0);
    taper(0, "200"); // 2'00'' over 400 m
    QCOMPARE(detail.Add(false), 1);
    taper(1, "600");
    QCOMPARE(g.value(1, ColTour::libtour).toString(), QString("Tour n° 1"));
    QCOMPARE(g.value(1, ColTour::alluretemps).toString(), QString("4'00''"));
    QCOMPARE(g.value(0, ColTour::libtour).toString(), QString("400 m"));
    QCOMPARE(g.value(1, ColTour::cumul).toString(), QString("1km400"));
    QCOMPARE(f.db.scalar("SELECT performance FROM tResultat WHERE noresultat = ?", {r}).toString(), QString("1km400m"));
    QVERIFY(!ecrit.isEmpty());
    QCOMPARE(ecrit.last().at(0).toLongLong(), r);
    // A lap far too fast for the previous one is flagged as it is written.
    QCOMPARE(detail.Add(false), 2);
    taper(2, "700");
    QCOMPARE(g.value(2, ColTour::commentaire).toString(), rules::kAlerteVitesse);
    QVERIFY(detail.boutonActif(BoutonTour::Supprimer, 2));
    QVERIFY(!detail.boutonActif(BoutonTour::Supprimer, 1));
    // "Dernier tour" on a lap that has a time adds the final lap; its
    // passage is a distance.
    QCOMPARE(detail.AddLastTour(), 3);
    taper(3, "350");
    QCOMPARE(g.value(3, ColTour::performance).toString(), QString("350m"));
    QCOMPARE(g.value(3, ColTour::libtour).toString(), QString("Final"));
    QCOMPARE(f.db.scalar("SELECT performancen || ':' || performanceindn FROM tResultat WHERE noresultat = ?", {r})
                 .toString(),
             QString("2750:350"));
    QVERIFY(!detail.boutonActif(BoutonTour::NouveauTour, 3));
    QVERIFY(!detail.boutonActif(BoutonTour::DernierTour, 3));
    // The final lap deleted: the buttons come back and the distance follows.
    QCOMPARE(detail.Delete(3), 2);
    QVERIFY(detail.boutonActif(BoutonTour::NouveauTour, 2));
    QCOMPARE(f.db.scalar("SELECT performancen FROM tResultat WHERE noresultat = ?", {r}).toInt(), 2400);
    // "Dernier tour" on a lap without time turns it into the final lap.
    QCOMPARE(detail.Add(false), 3);
    QCOMPARE(detail.AddLastTour(), 3);
    QCOMPARE(numeros(r), (QStringList{"0:0:200", "1:1:600", "2:1:700", "3:2:-"}));
    // A sort on another column is undone before a lap is added. "Temps"
    // sorts on the lap kind, then the time, both in the order asked: the
    // final lap is never among the timed laps.
    taper(3, "350");
    const auto ordre = [&g] {
        QStringList o;
        for (int i = 0; i < g.rowCount(); ++i)
            o << g.value(i, ColTour::typetour).toString() + ":" + g.value(i, ColTour::performancen).toString();
        return o;
    };
    QVERIFY(g.sortByColumn(g.column(ColTour::performance), false, {}));
    QCOMPARE(ordre(), (QStringList{"0:200", "1:600", "1:700", "2:350"}));
    QVERIFY(g.sortByColumn(g.column(ColTour::performance), true, {}));
    QCOMPARE(ordre(), (QStringList{"2:350", "1:700", "1:600", "0:200"}));
    // The speed sorts on its value: as text, 9,5 km/h came after 16,4.
    f.db.exec("UPDATE tResultatDetailIndCrDuree SET allurevitesse = CASE notour WHEN 0 THEN '16,4' WHEN 1 THEN '9,5' "
              "ELSE '36,0' END WHERE noresultat = ?",
              {r});
    QVERIFY(g.sortByColumn(g.column(ColTour::allurevitesse), false, {}));
    QStringList vitesses;
    for (int i = 0; i < g.rowCount(); ++i)
        vitesses << g.value(i, ColTour::allurevitesse).toString();
    QCOMPARE(vitesses, (QStringList{"9,5", "16,4", "36,0", "36,0"}));
    QVERIFY(g.sortByColumn(g.column(ColTour::performance), true, {}));
    detail.Delete(0);
    QCOMPARE(detail.Add(false), 3);
    QCOMPARE(g.value(3, ColTour::notour).toInt(), 3);
    // Deleting a result deletes its laps.
    rules::Supprimer(f.db, f.contexte(co), {r});
    QCOMPARE(f.count("SELECT count(*) FROM tResultatDetailIndCrDuree"), 0);
}

// A passage earlier than the previous lap's gives its lap no pace, and the
// user hears "Format de performance non valide": for a lap written in the
// grid, and for each such lap when the laps are computed again.
void TestResultats::tourNegatifSignale()
{
    const qint64 r = resultatDuree(1);
    const qint64 autre = resultatDuree(2);
    tours(r, {"0:0:600", "1:1:500", "2:1:900"});
    tours(autre, {"0:0:300", "1:1:200"});
    const QList<Finding> negatifs = rules::UpdateAllure(f.db, f.contexte(co), std::nullopt);
    QCOMPARE(negatifs, (QList<Finding>{{1013, "performance", int(r)}, {1013, "performance", int(autre)}}));
    QCOMPARE(qp::test::firstColumn(f.db,
                                   "SELECT COALESCE(alluretemps, '') FROM tResultatDetailIndCrDuree WHERE noresultat = "
                                   "? ORDER BY notour",
                                   {r}),
             (QStringList{"15'00''", "", "4'00''"}));

    cResDetDuree detail(f.db, f.contexte(co));
    detail.Affiche(r, 1);
    grid::GridModel &g = detail.grille();
    // Lap 2 typed before lap 1's passage.
    QVERIFY(g.setCell(2, g.column(ColTour::performance), "400"));
    grid::RowCommit ecrit = g.commitRow();
    QCOMPARE(ecrit.status, grid::RowCommit::Status::Written);
    QVERIFY(ecrit.warning);
    QCOMPARE(ecrit.warning->message, 1013);
    QCOMPARE(g.value(2, ColTour::alluretempsn).toInt(), kPerformanceVide);
    QVERIFY(g.setCell(2, g.column(ColTour::performance), "1000"));
    ecrit = g.commitRow();
    QCOMPARE(ecrit.status, grid::RowCommit::Status::Written);
    QVERIFY(!ecrit.warning);
    // "Maj allure" of the result shown: its one negative lap.
    const cResDetDuree::MajAllure maj = detail.UpdateAllure(true);
    QCOMPARE(maj.negatifs, (QList<Finding>{{1013, "performance", int(r)}}));
}

// The sheet's speeds, the laps' and the overall one, with one decimal and
// the system's decimal separator, as the individual results print theirs,
// however a lap's speed was stored; a time per kilometre as it stands.
void TestResultats::allureDetailALaVirgule_data()
{
    QTest::addColumn<bool>("francais");
    QTest::addColumn<QString>("unite");
    QTest::addColumn<QString>("stockee"); // the lap's allurevitesse, or alluretemps in unit 1
    QTest::addColumn<QString>("tour");
    QTest::addColumn<QString>("globale");
    QTest::newRow("point stored, C locale") << false << "0"
                                            << "14.7"
                                            << "14.7"
                                            << "12.4";
    QTest::newRow("point stored, French locale") << true << "0"
                                                 << "14.7"
                                                 << "14,7"
                                                 << "12,4";
    QTest::newRow("comma stored, C locale") << false << "0"
                                            << "14,7"
                                            << "14.7"
                                            << "12.4";
    QTest::newRow("comma stored, French locale") << true << "0"
                                                 << "14,7"
                                                 << "14,7"
                                                 << "12,4";
    QTest::newRow("whole speed") << false << "0"
                                 << "15"
                                 << "15.0"
                                 << "12.4";
    QTest::newRow("whole speed, French locale") << true << "0"
                                                << "15"
                                                << "15,0"
                                                << "12,4";
    // 3600 s / 12.4 km = 290 s a kilometre.
    QTest::newRow("time per km") << false << "1"
                                 << "4'05''"
                                 << "4'05''"
                                 << "4'50''";
}

void TestResultats::allureDetailALaVirgule()
{
    QFETCH(bool, francais);
    QFETCH(QString, unite);
    QFETCH(QString, stockee);
    QFETCH(QString, tour);
    QFETCH(QString, globale);
    // 12,400 m in the hour.
    const qint64 r = resultatDuree(1);
    tours(r, {"0:0:200"});
    f.db.exec("UPDATE tResultatDetailIndCrDuree SET allurevitesse = ?, alluretemps = ? WHERE noresultat = ?",
              {stockee, stockee, r});
    f.db.exec("UPDATE tResultat SET place = 1, performancen = 12400 WHERE noresultat = ?", {r});
    f.db.exec("UPDATE tCompetition SET uniteallure = ?", {unite});
    QLocale::setDefault(francais ? QLocale(QLocale::French, QLocale::France) : QLocale::c());
    const QList<QVariantMap> lignes = LignesDetailTours(f.db, f.contexte(co), std::nullopt);
    QLocale::setDefault(QLocale::c());
    QCOMPARE(lignes.size(), 1);
    QCOMPARE(lignes[0].value("allure0").toString(), tour);
    QCOMPARE(lignes[0].value("allure").toString(), globale);
}

void TestResultats::lignesImpressionDetail()
{
    // 1 lap, then 3 laps, then 5 laps, a hors-concours SE woman before a
    // ranked one, a DNF: the category places skip the hors-concours athlete.
    // A final lap alone ("Dernier tour" on a result without laps) is
    // numbered 0: its distance is its metres from the start.
    const qint64 r1 = resultatDuree(1, {.nom = "UN", .sexe = "F"});
    const qint64 r2 = resultatDuree(2, {.nom = "DEUX", .sexe = "F", .hc = true});
    const qint64 r3 = resultatDuree(3, {.nom = "TROIS", .sexe = "F"});
    const qint64 r4 = resultatDuree(4, {.nom = "QUATRE", .sexe = "F"});
    tours(r1, {"0:0:200"});
    tours(r2, {"0:0:200", "1:1:600", "2:1:1000"});
    tours(r3, {"0:0:200", "1:1:600", "2:1:1000", "3:1:1400", "4:2:300"});
    tours(r4, {"0:0:250"});
    tours(resultatDuree(5, {.nom = "CINQ", .sexe = "F"}), {"0:2:350"});
    // A finisher whose place was cleared comes after every placed row (it
    // came first, above the winner), and has no place in its category.
    const qint64 r6 = resultatDuree(6, {.nom = "SIX", .sexe = "F"});
    tours(r6, {"0:0:200"});
    UpdateAllure(f.db, f.contexte(co), std::nullopt);
    f.db.exec("UPDATE tResultat SET place = CASE noresultat WHEN ? THEN 1 WHEN ? THEN 2 WHEN ? THEN 3 WHEN ? THEN NULL "
              "ELSE 9999991 END",
              {r1, r2, r3, r6});
    const QList<QVariantMap> lignes = LignesDetailTours(f.db, f.contexte(co), std::nullopt);
    QStringList vues;
    for (const QVariantMap &l : lignes)
        vues << QStringList{l.value("nom").toString(),        l.value("place").toString(),
                            l.value("placecateg").toString(), l.value("libtour0").toString(),
                            l.value("cumul0").toString(),     l.value("libtour1").toString()}
                    .join('|');
    QCOMPARE(vues, (QStringList{"UN|1|1|400 m|0km400|", "DEUX|HC|HC|400 m|0km400|Tour n° 2",
                                "DEUX|HC|HC|Tour n° 1|1km400|", "TROIS|3|2|400 m|0km400|Tour n° 3",
                                "TROIS|3|2|Tour n° 1|1km400|Final", "TROIS|3|2|Tour n° 2|2km400|",
                                "QUATRE|||400 m|0km400|", "CINQ|||Final|0km350|", "SIX|||400 m|0km400|"}));
    // Speeds in km/h, and the overall pace over the hour (400 m).
    QCOMPARE(lignes[0].value("allure0").toString().replace(',', '.'), QString("12.0"));
    QCOMPARE(lignes[0].value("allure").toString().replace(',', '.'), QString("0.4"));
    // A bib range, and one result alone.
    const QList<QVariantMap> plage = LignesDetailTours(f.db, f.contexte(co), std::nullopt,
                                                       {QStringLiteral("(Dossard >= ? AND Dossard <= ?)"), {2, 3}});
    QCOMPARE(plage.size(), 5);
    const QList<QVariantMap> seul = LignesDetailTours(f.db, f.contexte(co), r3);
    QCOMPARE(seul.size(), 3);
    QCOMPARE(seul[0].value("placecateg").toString(), QString("1"));
    QVERIFY(LignesDetailTours(f.db, f.contexte(co), 0).isEmpty());
}

QTEST_GUILESS_MAIN(TestResultats)
#include "tst_resultats.moc"
