/*
 * Exercises bib numbering and entry statistics through a database that init() prepares again
 * before each test function and each data row. The `_data` functions fill named columns, and the
 * matching test fetches them by the same names, so a column and its QFETCH must change together.
 * Tests that need entries write them with engager() or statistiques(), call the rules, then
 * compare either the returned value or the bibs read back by dossards(). Event and competition ids
 * live in members set by init(), while statistiques() returns the ids of the races and teams it
 * adds. Expected bibs and counts are worked out by hand from those rows, so adding an entry to a
 * shared setup changes many of them.
 */
#include "RulesFixture.h"

#include "core/Runtime.h"
#include "rules/AffectationDossards.h"
#include "rules/Dossards.h"
#include "rules/PlagesExclusion.h"
#include "rules/StatistiquesEngagement.h"

#include <QTest>

using namespace qp;
using namespace qp::rules;

// Bibs: the next-bib walk over the exclusion ranges, the dialog's input
// checks, the assignment runs (scope, selection, order, failure) and the bib
// queries.
class TestDossards : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this by its name before every test function and every data row, so no row sees
    // the bibs or entries left by the one before.
    void init();

    void walk_data();
    void walk();
    void saisie_data();
    void saisie();

    void triAffectation_data();
    void triAffectation();
    void assignment_data();
    void assignment();
    void failingRunChangesNothing_data();
    void failingRunChangesNothing();
    void duplicateReport();
    void maxMinWithinRange();
    void deleteOverCompetition();
    void uniqueness();

    void statisticsCounts_data();
    void statisticsCounts();
    void statisticsLines();

private:
    // The competition's entries, teams and results that the statistics count
    // (and an entry of another competition, never counted).
    struct Stat {
        // Generated ids of two races and three teams. The other competition's race and team are
        // not kept here, since no test needs to address them.
        qint64 c1 = 0, c2 = 0, alpha = 0, beta = 0, sansNom = 0;
    };
    // Inserts its rows anew at each call, so a test calls it once: a second call would double the
    // counts.
    Stat statistiques();
    // Two events of one competition and a third of another; athletes
    // entered with the given bibs.
    qint64 engager(qint64 epreuve, const QString &nom, const QString &sexe, QVariant dossard,
                   const QString &type = QStringLiteral("I"), const QString &categorie = QStringLiteral("SE"));
    // Bibs of one event in athlete name order, whatever order the entries were made in. An entry
    // without a bib gives an empty QVariant, which stays distinct from bib 0.
    QList<QVariant> dossards(qint64 epreuve);

    rulestest::Base m_base;
    // Events 1 and 2 belong to m_compet and event 3 to m_autreCompet. Event 3 is the control: what
    // is put there must neither change nor be counted when a rule works on m_compet.
    qint64 m_compet = 0, m_autreCompet = 0, m_ep1 = 0, m_ep2 = 0, m_ep3 = 0;
};

// The competitions are inserted before the events because the events carry their ids. Seniors is
// created before Cadets, the reverse of alphabetical order, which lets the tests tell creation
// order from name order.
void TestDossards::init()
{
    m_base.fresh();
    m_compet = m_base.insert("INSERT INTO tCompetition (NomCompetition) VALUES ('Cross')");
    m_autreCompet = m_base.insert("INSERT INTO tCompetition (NomCompetition) VALUES ('Autre')");
    m_ep1 = m_base.insert("INSERT INTO tEpreuveCompetitionInd (NoCompetition, NomEpreuve) VALUES (?, 'Seniors')",
                          {m_compet});
    m_ep2 = m_base.insert("INSERT INTO tEpreuveCompetitionInd (NoCompetition, NomEpreuve) VALUES (?, 'Cadets')",
                          {m_compet});
    m_ep3 = m_base.insert("INSERT INTO tEpreuveCompetitionInd (NoCompetition, NomEpreuve) VALUES (?, 'Ailleurs')",
                          {m_autreCompet});
}

// Creates a new athlete at each call, even for a name already used, then the entry that points to
// it. Returns the entry's id, not the athlete's; uniqueness() relies on that. An empty QVariant as
// bib is stored as NULL.
qint64 TestDossards::engager(qint64 epreuve, const QString &nom, const QString &sexe, QVariant dossard,
                             const QString &type, const QString &categorie)
{
    const qint64 athlete = m_base.insert("INSERT INTO tAthlete (Nom, Prenom, Sexe, Categorie) VALUES (?, 'A', ?, ?)",
                                         {nom, sexe, categorie});
    return m_base.insert("INSERT INTO tEngagement_Individuel (NoEpreuveCompetition, NoAthlete, Dossard, "
                         "TypeEngagement) VALUES (?, ?, ?, ?)",
                         {epreuve, athlete, dossard, type});
}

QList<QVariant> TestDossards::dossards(qint64 epreuve)
{
    QList<QVariant> out;
    // Sorting by name and then by entry id gives a fixed order even when names are equal. The row
    // maps are read with lower-case keys although the query writes Dossard.
    for (const QVariantMap &r :
         m_base.db.rows("SELECT e.Dossard FROM tEngagement_Individuel e JOIN tAthlete a ON a.NoAthlete = e.NoAthlete "
                        "WHERE e.NoEpreuveCompetition = ? ORDER BY a.Nom, e.NoEngagement",
                        {epreuve}))
        out << (r.value("dossard").isNull() ? QVariant() : QVariant(r.value("dossard").toInt()));
    return out;
}

// `premier` is the first candidate bib and `attendus` the bibs the walk must hand out from there.
// The length of `attendus` also sets how many steps walk() takes.
void TestDossards::walk_data()
{
    QTest::addColumn<QString>("exclusion");
    QTest::addColumn<qint64>("premier");
    QTest::addColumn<QList<qint64>>("attendus");

    QTest::newRow("none") << "" << qint64(1) << QList<qint64>{1, 2, 3};
    QTest::newRow("5;10-20;45 from 1") << "5;10-20;45" << qint64(1) << QList<qint64>{1, 2, 3, 4, 6, 7, 8, 9, 21, 22};
    // The start lies inside 10-20, so the first bib handed out is 21, not 15.
    QTest::newRow("5;10-20;45 from 15") << "5;10-20;45" << qint64(15) << QList<qint64>{21, 22};
    QTest::newRow("5;10-20;45 from 20") << "5;10-20;45" << qint64(20) << QList<qint64>{21};
    QTest::newRow("around 45") << "5;10-20;45" << qint64(43) << QList<qint64>{43, 44, 46, 47};
    // Only 20 is blocked: 19 is free although it lies between the two numbers, and the next free
    // bib after it is 21.
    QTest::newRow("reversed range is its lower bound") << "20-10" << qint64(19) << QList<qint64>{19, 21};
    // Leaving 10-20 lands on 21, which is still inside 15-30, so the walk has to go on to 31. One
    // jump per step is not enough unless the ranges are merged first.
    QTest::newRow("overlapping ranges") << "10-20;15-30" << qint64(9) << QList<qint64>{9, 31};
    QTest::newRow("unsorted text") << "15-30;10-20" << qint64(9) << QList<qint64>{9, 31};
    // The 0-3 item blocks nothing, so 1, 2 and 3 are handed out, while the 5 beside it still
    // counts: 4 is followed by 6.
    QTest::newRow("range from 0 ignored") << "5;0-3" << qint64(1) << QList<qint64>{1, 2, 3, 4, 6};
    QTest::newRow("first bib excluded") << "1-3" << qint64(1) << QList<qint64>{4, 5};
    // The three items touch, so one step from 1 must cross 2-3, 4-6 and 7 to reach 8.
    QTest::newRow("adjacent ranges") << "2-3;4-6;7" << qint64(1) << QList<qint64>{1, 8};
    // The inner range must not pull the walk back: after 10-50 the next bib is 51, not the 31 that
    // follows 20-30.
    QTest::newRow("nested ranges") << "10-50;20-30" << qint64(10) << QList<qint64>{51};
    // The text ends with a semicolon and a blank. The last range still applies, and the empty tail
    // adds no exclusion.
    QTest::newRow("blanks after the last range") << "5;10-20; " << qint64(9) << QList<qint64>{9, 21};
}

void TestDossards::walk()
{
    QFETCH(QString, exclusion);
    QFETCH(qint64, premier);
    QFETCH(QList<qint64>, attendus);
    const rules::PlagesExclusion plages = rules::PlagesExclusion::depuisTexte(exclusion);
    QList<qint64> obtenus;
    // GetDossardSuivant gives the first free bib strictly above its argument, so the walk starts
    // one below `premier`; starting at `premier` itself would skip it. Each result is then the
    // argument of the next call.
    qint64 dossard = premier - 1;
    for (qsizetype i = 0; i < attendus.size(); ++i)
        obtenus << (dossard = plages.GetDossardSuivant(dossard));
    QCOMPARE(obtenus, attendus);
}

// Each row gives the two texts typed in the dialog, then the expected message number and the field
// it is attached to. Accepted rows leave the field empty, and saisie() does not look at it.
void TestDossards::saisie_data()
{
    QTest::addColumn<QString>("premier");
    QTest::addColumn<QString>("exclusion");
    QTest::addColumn<int>("message"); // 0: accepted
    QTest::addColumn<QString>("champ");

    QTest::newRow("defaults") << "1"
                              << "" << 0 << "";
    QTest::newRow("example") << "1"
                             << "5;10-20;45" << 0 << "";
    // A 0 is accepted after the first item, whereas a text that begins with 0 is refused by the
    // "05" row below. walk_data() shows that such a range then blocks nothing.
    QTest::newRow("range from 0") << "1"
                                  << "5;0-3" << 0 << "";
    QTest::newRow("first not numeric") << "a"
                                       << "" << rules::kMessageFormatDossard << rules::kChampPremierDossard;
    QTest::newRow("first empty") << ""
                                 << "" << rules::kMessageFormatDossard << rules::kChampPremierDossard;
    // One above 2147483647, the largest signed 32-bit value; the next row checks that the limit
    // itself is accepted.
    QTest::newRow("first too big") << "2147483648"
                                   << "" << rules::kMessageFormatDossard << rules::kChampPremierDossard;
    QTest::newRow("first largest") << "2147483647"
                                   << "" << 0 << "";
    // Both texts are wrong here. The refusal must name the first-bib field, which fixes the order
    // of the two checks.
    QTest::newRow("first checked before the text")
        << "x"
        << ";" << rules::kMessageFormatDossard << rules::kChampPremierDossard;
    QTest::newRow("starts with 0") << "1"
                                   << "05" << rules::kMessagePlageExclusion << rules::kChampPlageExclusion;
    QTest::newRow("starts with ;") << "1"
                                   << ";5" << rules::kMessagePlageExclusion << rules::kChampPlageExclusion;
    QTest::newRow("ends with ;") << "1"
                                 << "5;" << rules::kMessagePlageExclusion << rules::kChampPlageExclusion;
    QTest::newRow("ends with -") << "1"
                                 << "5-" << rules::kMessagePlageExclusion << rules::kChampPlageExclusion;
    QTest::newRow("comma") << "1"
                           << "5,6" << rules::kMessagePlageExclusion << rules::kChampPlageExclusion;
    QTest::newRow("letters") << "1"
                             << "5;a" << rules::kMessagePlageExclusion << rules::kChampPlageExclusion;
    QTest::newRow("space") << "1"
                           << "5; 6" << rules::kMessagePlageExclusion << rules::kChampPlageExclusion;
    // Blanks after the text are none of it; before it or between its items
    // they are.
    QTest::newRow("blanks after") << "1"
                                  << "5;10-20  " << 0 << "";
    QTest::newRow("blanks after a last ;") << "1"
                                           << "5;10-20; " << 0 << "";
    QTest::newRow("blanks before") << "1"
                                   << " 5" << rules::kMessagePlageExclusion << rules::kChampPlageExclusion;
    // Differs from the empty text of the "defaults" row, which is accepted: blanks with nothing
    // before them are refused.
    QTest::newRow("blanks alone") << "1"
                                  << "   " << rules::kMessagePlageExclusion << rules::kChampPlageExclusion;
    QTest::newRow("blank inside an item") << "1"
                                          << "5 ;6" << rules::kMessagePlageExclusion << rules::kChampPlageExclusion;
    // The limit also holds for the numbers inside the exclusion text: 3000000000 does not fit a
    // signed 32-bit integer.
    QTest::newRow("number too big") << "1"
                                    << "5-3000000000" << rules::kMessagePlageExclusion << rules::kChampPlageExclusion;
}

void TestDossards::saisie()
{
    QFETCH(QString, premier);
    QFETCH(QString, exclusion);
    QFETCH(int, message);
    QFETCH(QString, champ);
    const std::optional<Finding> refus = rules::IsSaisieValide(premier, exclusion);
    // An empty optional means the input is accepted. This comparison comes first because a failed
    // QCOMPARE leaves the function, so the checks below run only for a refusal that was expected.
    QCOMPARE(refus.has_value(), message != 0);
    if (refus) {
        QCOMPARE(refus->message, message);
        QCOMPARE(refus->field, champ);
    }
}

// Each case: the entries of events 1 and 2 (name order within an event), the
// run and the bibs expected afterwards.
void TestDossards::triAffectation_data()
{
    // The rows cover the eight combinations of the three ticks. The priority tick changes the
    // result only when category and team are both ticked, where it decides which of the two sorts
    // first.
    QTest::addColumn<bool>("categorie");
    QTest::addColumn<bool>("equipe");
    QTest::addColumn<bool>("prioriteEquipe");
    QTest::addColumn<rules::TriAffectation>("tri");
    using T = rules::TriAffectation;
    QTest::newRow("no box") << false << false << false << T::NomPrenom;
    QTest::newRow("no box, priority ignored") << false << false << true << T::NomPrenom;
    QTest::newRow("category") << true << false << false << T::CategorieNomPrenom;
    QTest::newRow("category, priority ignored") << true << false << true << T::CategorieNomPrenom;
    QTest::newRow("team") << false << true << false << T::EquipeNomPrenom;
    QTest::newRow("team, priority ignored") << false << true << true << T::EquipeNomPrenom;
    QTest::newRow("both, category first") << true << true << false << T::CategorieEquipeNomPrenom;
    QTest::newRow("both, team first") << true << true << true << T::EquipeCategorieNomPrenom;
}

// The dialog's three ticks give the order of a run.
void TestDossards::triAffectation()
{
    QFETCH(bool, categorie);
    QFETCH(bool, equipe);
    QFETCH(bool, prioriteEquipe);
    QFETCH(rules::TriAffectation, tri);
    QCOMPARE(rules::triAffectation({.categorie = categorie, .equipe = equipe, .prioriteEquipe = prioriteEquipe}), tri);
}

// The five columns are the scope, the uniqueness flag, the options, and the bibs expected in
// events 1 and 2 after the run. Expected lists follow athlete name order, not the order in which
// bibs were given out, and an empty QVariant stands for an entry without a bib.
void TestDossards::assignment_data()
{
    QTest::addColumn<bool>("surCompetition");
    QTest::addColumn<bool>("unique");
    QTest::addColumn<rules::OptionsAffectation>("options");
    QTest::addColumn<QList<QVariant>>("ep1");
    QTest::addColumn<QList<QVariant>>("ep2");

    // Event 1 holds (by name): ALBERT M I 50, BRUNO M E -, CLAIRE F I 7,
    // DENISE F I 1; event 2 holds EMILE M I 1, FABIEN M I 2, GERARD M I 3.
    rules::OptionsAffectation base;
    // Every case starts from a copy of these options and changes only what it tests. Rows that
    // leave dossFirst alone expect numbering to begin at 1.
    base.affectation = true;
    using L = QList<QVariant>;

    // Event 2 also holds bibs 1 to 3, but without the uniqueness flag that does not hinder event 1
    // from using them.
    QTest::newRow("one event by name") << false << false << base << L{1, 2, 3, 4} << L{1, 2, 3};
    // Event 2 holds 1 to 3, so event 1 starts at 4. Bib 5 is usable because its holder is in the
    // other competition, and 7 because CLAIRE's old bib is itself being replaced by this run.
    QTest::newRow("unique over the competition skips other events' bibs")
        << false << true << base << L{4, 5, 6, 7} << L{1, 2, 3};
    rules::OptionsAffectation exclusion = base;
    exclusion.dossPlage = QStringLiteral("2-3");
    QTest::newRow("exclusions") << false << false << exclusion << L{1, 4, 5, 6} << L{1, 2, 3};
    rules::OptionsAffectation premier = base;
    premier.dossFirst = 100;
    QTest::newRow("first bib") << false << false << premier << L{100, 101, 102, 103} << L{1, 2, 3};
    rules::OptionsAffectation sansEquipes = base;
    sansEquipes.exclureEq = true;
    // BRUNO is the only entry of type E. He is passed over without using up a number, so CLAIRE
    // gets 2, not 3.
    QTest::newRow("team entries excluded") << false << false << sansEquipes << L{1, QVariant(), 2, 3} << L{1, 2, 3};
    rules::OptionsAffectation sansInd = base;
    sansInd.exclureInd = true;
    // Only BRUNO is numbered and gets 1, while DENISE keeps her own 1. Duplicates are accepted
    // when the uniqueness flag is off, and entries outside the selection are not touched.
    QTest::newRow("individual entries excluded") << false << false << sansInd << L{50, 1, 7, 1} << L{1, 2, 3};
    rules::OptionsAffectation aucun = sansInd;
    aucun.exclureEq = true;
    QTest::newRow("both excluded: nothing changes") << false << true << aucun << L{50, QVariant(), 7, 1} << L{1, 2, 3};
    rules::OptionsAffectation femmes = base;
    femmes.filtre = QStringLiteral("F");
    QTest::newRow("women only, bibs of the men kept")
        << false << false << femmes << L{50, QVariant(), 1, 2} << L{1, 2, 3};
    // Bibs 1 to 3 are held by the men of event 2, so CLAIRE and DENISE get 4 and 5. ALBERT keeps
    // 50 and BRUNO stays without a bib, since the filter leaves them out.
    QTest::newRow("women only, unique: the men's bibs are skipped")
        << false << true << femmes << L{50, QVariant(), 4, 5} << L{1, 2, 3};
    // The count is not restarted between events: event 1 takes 1 to 4 and event 2 goes on with 5.
    // Seniors comes before Cadets, so events are not taken in name order here.
    QTest::newRow("competition: event order, numbers run on") << true << false << base << L{1, 2, 3, 4} << L{5, 6, 7};
    // Old bibs of event 2 do not block the run, because both events are being renumbered. Skipping
    // 2-3 gives 1, 4, 5, 6 and then 7, 8, 9.
    QTest::newRow("competition, unique") << true << true << exclusion << L{1, 4, 5, 6} << L{7, 8, 9};
    rules::OptionsAffectation categorie = base;
    categorie.tri = rules::triAffectation({.categorie = true});
    // The CA entries come before the SE ones: CLAIRE 1, DENISE 2, ALBERT 3, BRUNO 4. Read back by
    // name, this gives 3, 4, 1, 2.
    QTest::newRow("category first") << false << false << categorie << L{3, 4, 1, 2} << L{1, 2, 3};
}

void TestDossards::assignment()
{
    QFETCH(bool, surCompetition);
    QFETCH(bool, unique);
    QFETCH(rules::OptionsAffectation, options);
    QFETCH(QList<QVariant>, ep1);
    QFETCH(QList<QVariant>, ep2);

    // The starting bibs are chosen so that a run touching too much or too little shows: an
    // isolated 50, a missing one, and a 1 that also exists in event 2.
    engager(m_ep1, "ALBERT", "M", 50, "I", "SE");
    engager(m_ep1, "BRUNO", "M", QVariant(), "E", "SE");
    engager(m_ep1, "CLAIRE", "F", 7, "I", "CA");
    engager(m_ep1, "DENISE", "F", 1, "I", "CA");
    engager(m_ep2, "EMILE", "M", 1);
    engager(m_ep2, "FABIEN", "M", 2);
    engager(m_ep2, "GERARD", "M", 3);
    engager(m_ep3, "HORS", "M", 5); // another competition: never counted

    // A competition id of 0 limits the run to the event. With a non-zero id the whole competition
    // is numbered, even though the event id is still passed.
    rules::AffecterDossards(m_base.db,
                            rules::DemandeAffectation{static_cast<qint32>(m_ep1),
                                                      surCompetition ? static_cast<qint32>(m_compet) : 0, unique},
                            options);
    QCOMPARE(dossards(m_ep1), ep1);
    QCOMPARE(dossards(m_ep2), ep2);
    QCOMPARE(dossards(m_ep3), QList<QVariant>{5});
}

// A run that fails part-way (a database failure, a bib beyond the largest
// possible) leaves every bib as it was.
void TestDossards::failingRunChangesNothing_data()
{
    QTest::addColumn<bool>("trigger");
    QTest::addColumn<qint64>("premier");
    QTest::addColumn<int>("numero");
    // Numbering A, B and C from 1 makes C's bib the 3 that the trigger refuses, after numbers have
    // already been worked out for the two others.
    QTest::newRow("database failure on the third bib") << true << qint64(1) << int(kDatabaseErrorNumber);
    // From 2147483646, A and B still fit with 2147483646 and 2147483647, but C would need
    // 2147483648, which is past the signed 32-bit limit.
    QTest::newRow("beyond the largest bib")
        << false << qint64(2147483646) << int(customError(rules::kMessageDossardTropGrand));
}

void TestDossards::failingRunChangesNothing()
{
    QFETCH(bool, trigger);
    QFETCH(qint64, premier);
    QFETCH(int, numero);
    engager(m_ep1, "A", "M", 10);
    engager(m_ep1, "B", "M", 20);
    engager(m_ep1, "C", "M", 30);
    // RAISE(ABORT) undoes only the statement that fired the trigger and leaves an open SQLite
    // transaction open. Restoring the earlier updates is therefore up to AffecterDossards, and
    // that is what this case puts to the test.
    if (trigger)
        m_base.db.exec("CREATE TRIGGER panne BEFORE UPDATE OF Dossard ON tEngagement_Individuel "
                       "WHEN NEW.Dossard = 3 BEGIN SELECT RAISE(ABORT, 'panne'); END");
    rules::OptionsAffectation options;
    options.affectation = true;
    options.dossFirst = premier;
    try {
        rules::AffecterDossards(m_base.db, rules::DemandeAffectation{static_cast<qint32>(m_ep1), 0, true}, options);
        QFAIL("the run should fail");
    } catch (const Error &e) {
        QCOMPARE(e.number(), numero);
    }
    // The old bibs must be back for A and B too, not just for C where the run stopped. The depth
    // check after it makes sure no transaction stays open for the next caller.
    QCOMPARE(dossards(m_ep1), (QList<QVariant>{10, 20, 30}));
    QCOMPARE(m_base.db.transactionDepth(), 0);
}

void TestDossards::duplicateReport()
{
    // 7 occurs three times, 12 twice and 3 once. The report must name each repeated bib once, in
    // ascending order, and leave 3 out.
    for (int d : {12, 7, 12, 3, 7, 7})
        engager(m_ep1, "X", "M", d);
    // Two zeros and two missing bibs follow. Neither pair may appear in the report, since both
    // stand for an entry without a real bib.
    engager(m_ep1, "Y", "M", 0);
    engager(m_ep1, "Z", "M", 0);
    engager(m_ep1, "N", "M", QVariant());
    engager(m_ep1, "N", "M", QVariant());
    QCOMPARE(rules::TestUniciteDossard(m_base.db, m_ep1, "Seniors"), QString("dossard non unique sur Seniors (7, 12)"));
    QCOMPARE(rules::TestUniciteDossard(m_base.db, m_ep2, "Cadets"), QString());
    // 3 is now used once in each event. The competition report is only checked for being
    // non-empty, so its wording is not fixed here.
    engager(m_ep2, "W", "M", 3);
    QCOMPARE(rules::TestUniciteDossardCompetition(m_base.db, m_compet).isEmpty(), false);
}

void TestDossards::maxMinWithinRange()
{
    // The scope is an event id followed by a competition id, with 0 for the one not used. Without
    // any bib in scope the result is nullopt rather than 0.
    const rules::PorteeDossards event{static_cast<qint32>(m_ep1), 0};
    QCOMPARE(GetMaxDossard(m_base.db, event), std::nullopt);
    for (int d : {5, 120, 150, 250})
        engager(m_ep1, "X", "M", d);
    engager(m_ep2, "Y", "M", 400);
    QCOMPARE(GetMaxDossard(m_base.db, event), 250);
    QCOMPARE(GetMinDossard(m_base.db, event), 5);
    // With a range, bibs outside it are ignored: of 5, 120, 150 and 250 only 120 and 150 lie in
    // 100-199, which gives 150 here and 120 as the minimum.
    QCOMPARE(GetMaxDossard(m_base.db, event, rules::PlageDossards{100, 199}), 150);
    QCOMPARE(GetMinDossard(m_base.db, event, rules::PlageDossards{100, 199}), 120);
    QCOMPARE(GetMaxDossard(m_base.db, event, rules::PlageDossards{300, 399}), std::nullopt);
    QCOMPARE(GetMaxDossard(m_base.db, rules::PorteeDossards{0, static_cast<qint32>(m_compet)}), 400);
    // The bib of a new entry: one above the highest in the range, the range's
    // first when it is empty, refused when the range is full.
    QCOMPARE(rules::DossardAutomatique(m_base.db, event, std::nullopt), 251);
    // 150 is the highest bib within 100-199, so the next is 151. The 250 outside the range plays
    // no part, nor does the unused 100 at its start.
    QCOMPARE(rules::DossardAutomatique(m_base.db, event, rules::PlageDossards{100, 199}), 151);
    QCOMPARE(rules::DossardAutomatique(m_base.db, event, rules::PlageDossards{300, 399}), 300);
    try {
        // Only 150 is taken in 140-150, yet the range counts as full: the candidate is one above
        // the highest bib, 151 falls outside, and the gap from 140 to 149 is not searched.
        rules::DossardAutomatique(m_base.db, event, rules::PlageDossards{140, 150});
        QFAIL("a full range has no bib left");
    } catch (const Error &e) {
        QCOMPARE(e.number(), customError(rules::kMessageHorsPlage));
    }
}

void TestDossards::deleteOverCompetition()
{
    engager(m_ep1, "A", "M", 1);
    engager(m_ep2, "B", "M", 2);
    engager(m_ep3, "C", "M", 3);
    QCOMPARE(DeleteDossard(m_base.db, rules::PorteeDossards{static_cast<qint32>(m_ep2), 0}), 1);
    QCOMPARE(dossards(m_ep1), QList<QVariant>{1});
    // B lost its bib in the call above, so only A's is removed now and counted. C, in the other
    // competition, keeps its 3.
    QCOMPARE(DeleteDossard(m_base.db, rules::PorteeDossards{0, static_cast<qint32>(m_compet)}),
             1); // bibs already gone are not counted
    QCOMPARE(dossards(m_ep1), QList<QVariant>{QVariant()});
    QCOMPARE(dossards(m_ep3), QList<QVariant>{3});
}

void TestDossards::uniqueness()
{
    const qint64 a = engager(m_ep1, "A", "M", 1);
    engager(m_ep2, "B", "M", 2);
    // The last member sets how far the check looks: false for the event alone, true for the whole
    // competition.
    const rules::PorteeUnicite epreuve{static_cast<qint32>(m_ep1), static_cast<qint32>(m_compet), false};
    const rules::PorteeUnicite competition{static_cast<qint32>(m_ep1), static_cast<qint32>(m_compet), true};
    QVERIFY(IsDossardUnique(m_base.db, epreuve, QVariant(), 0));
    // The last argument is the id of an entry to leave out of the search, so that saving an entry
    // with its bib unchanged is not refused. With 0 no entry is left out, and the same bib 1
    // counts as taken on the next line.
    QVERIFY(IsDossardUnique(m_base.db, epreuve, 1, a)); // its own bib
    QVERIFY(!IsDossardUnique(m_base.db, epreuve, 1, 0));
    // Bib 2 is held only in event 2, so it is free within event 1 but taken across the
    // competition.
    QVERIFY(IsDossardUnique(m_base.db, epreuve, 2, 0));
    QVERIFY(!IsDossardUnique(m_base.db, competition, 2, 0));
    // A query that cannot run tells "not free" by throwing.
    m_base.db.exec("ALTER TABLE tEngagement_Individuel RENAME TO tAutre");
    QVERIFY_THROWS_EXCEPTION(Error, IsDossardUnique(m_base.db, competition, 3, 0));
}

// Builds the data behind all the statistics tests: three races, four teams and seven entries, one
// race, team and entry of which belong to the other competition. The expected counts are derived
// from the engage() calls at the end, so changing one of those means recounting the rows of
// statisticsCounts_data().
TestDossards::Stat TestDossards::statistiques()
{
    Stat s;
    auto course = [this](qint64 epreuve, const char *nom, int ordre) {
        return m_base.insert("INSERT INTO tCourse (NoEpreuveCompetitionInd, NomCourse, OrdreEdit) VALUES (?, ?, ?)",
                             {epreuve, nom, ordre});
    };
    s.c1 = course(m_ep1, "Course A", 1);
    s.c2 = course(m_ep2, "Course B", 1);
    const qint64 c3 = course(m_ep3, "Course C", 1);
    auto equipe = [this](qint64 compet, QVariant nom, QVariant ligue, QVariant dept, QVariant type) {
        return m_base.insert("INSERT INTO tEquipe (NoCompetition, NomEquipe, NoLigue, NoDept, TypeParticipant) "
                             "VALUES (?, ?, ?, ?, ?)",
                             {compet, nom, ligue, dept, type});
    };
    s.alpha = equipe(m_compet, "Alpha", "ARA", "069", "CL");
    s.beta = equipe(m_compet, "Beta", "IDF", "075", QVariant());
    // A team with an empty name, no league and no department, but with a participant type. It
    // separates the counts that include every team from the lists that show named ones only.
    s.sansNom = equipe(m_compet, "", QVariant(), QVariant(), "CD");
    // Has the same name, league, department and type as Alpha, so a query that matches on these
    // without checking the competition would count one entry too many.
    const qint64 ailleurs = equipe(m_autreCompet, "Alpha", "ARA", "069", "CL");
    // An entry, its athlete (category, sex, foreign class) and its result
    // in the race (level, qualification) when it has one.
    auto engage = [this](qint64 epreuve, const char *categ, const char *sexe, QVariant etranger, QVariant equipe,
                         qint64 course, QVariant niveau, QVariant qualif) {
        const qint64 a = m_base.insert("INSERT INTO tAthlete (Nom, Prenom, Sexe, Categorie, CodeEtranger) "
                                       "VALUES ('X', 'Y', ?, ?, ?)",
                                       {sexe, categ, etranger});
        const qint64 e = m_base.insert(
            "INSERT INTO tEngagement_Individuel (NoEpreuveCompetition, NoAthlete, NoEquipe) VALUES (?, ?, ?)",
            {epreuve, a, equipe});
        // A race of 0 means entered without a result. Such an entry appears in the entered counts
        // but not among the finishers.
        if (course != 0)
            m_base.insert("INSERT INTO tResultat (NoEngagement, NoCourse, NiveauRes, Qualif) VALUES (?, ?, ?, ?)",
                          {e, course, niveau, qualif});
    };
    engage(m_ep1, "SE", "M", QVariant(), s.alpha, s.c1, "R1", "qi");
    engage(m_ep1, "SE", "F", 1, s.alpha, s.c1, "R1", "");
    engage(m_ep1, "SE", "F", 0, s.beta, s.c1, "N2", "qe");
    // The only entry without a result: it makes six entered against five finishers in the main
    // competition.
    engage(m_ep1, "CA", "M", QVariant(), s.sansNom, 0, QVariant(), QVariant());
    engage(m_ep2, "CA", "M", 2, s.beta, s.c2, QVariant(), QVariant());
    // The only entry without a team. It counts per event and per race but drops out of the
    // per-team totals.
    engage(m_ep2, "CA", "F", QVariant(), QVariant(), s.c2, "R1", QVariant());
    engage(m_ep3, "SE", "M", 1, ailleurs, c3, "R1", "qi");
    return s;
}

void TestDossards::statisticsCounts_data()
{
    // The count asked, its arguments by name (a race, event or team given
    // by its fixture name), the filter's participant type, and the count.
    QTest::addColumn<QString>("compte");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("filtre");
    QTest::addColumn<qint64>("attendu");

    QTest::newRow("entered, competition") << "EngageEpreuve" << QStringList{"0", "", ""} << "" << qint64(6);
    QTest::newRow("entered, event") << "EngageEpreuve" << QStringList{"ep1", "", ""} << "" << qint64(4);
    QTest::newRow("entered, category total") << "EngageEpreuve" << QStringList{"0", "SE", ""} << "" << qint64(3);
    QTest::newRow("entered, sex total") << "EngageEpreuve" << QStringList{"0", "", "F"} << "" << qint64(3);
    QTest::newRow("entered, event category sex") << "EngageEpreuve" << QStringList{"ep1", "SE", "F"} << "" << qint64(2);
    QTest::newRow("entered, none of that category")
        << "EngageEpreuve" << QStringList{"ep2", "SE", ""} << "" << qint64(0);
    QTest::newRow("entered per team, not the other competition's namesake")
        << "EngageEquipe" << QStringList{"Alpha", "", ""} << "" << qint64(2);
    // Five of the six entries have a team. The unnamed team's entry is included, the entry without
    // a team is not.
    QTest::newRow("entered per team, total: the unnamed team too")
        << "EngageEquipe" << QStringList{"", "", ""} << "" << qint64(5);
    QTest::newRow("entered per team, category and sex")
        << "EngageEquipe" << QStringList{"Beta", "CA", "M"} << "" << qint64(1);
    QTest::newRow("entered per team, name in another case")
        << "EngageEquipe" << QStringList{"ALPHA", "", ""} << "" << qint64(2);
    QTest::newRow("finishers, category and sex in another case")
        << "ArrivantCourse" << QStringList{"c1", "se", "f"} << "" << qint64(2);
    QTest::newRow("finishers, competition") << "ArrivantCourse" << QStringList{"0", "", ""} << "" << qint64(5);
    QTest::newRow("finishers, race and sex") << "ArrivantCourse" << QStringList{"c1", "", "F"} << "" << qint64(2);
    QTest::newRow("finishers, race and category") << "ArrivantCourse" << QStringList{"c2", "CA", ""} << "" << qint64(2);
    QTest::newRow("finishers per team") << "ArrivantEquipe" << QStringList{"Beta", "", ""} << "" << qint64(2);
    // Of the five finishers one has no team, which leaves four. The unnamed team adds nothing, as
    // its only entry has no result.
    QTest::newRow("finishers per team, total") << "ArrivantEquipe" << QStringList{"", "", ""} << "" << qint64(4);
    // The classes 1, 0 and 2 give three. Class 0 is a real value: only a NULL code means the
    // athlete is not foreign.
    QTest::newRow("foreign finishers, any class, code 0 included")
        << "EtrangerCourse" << QStringList{"0", "-1"} << "" << qint64(3);
    QTest::newRow("foreign finishers of a race") << "EtrangerCourse" << QStringList{"c1", "-1"} << "" << qint64(2);
    QTest::newRow("foreign finishers, code 0") << "EtrangerCourse" << QStringList{"0", "0"} << "" << qint64(1);
    QTest::newRow("foreign finishers, code 2") << "EtrangerCourse" << QStringList{"c2", "2"} << "" << qint64(1);
    // Both finishers are Alpha's. The CD team's entry has no result, Beta has no participant type,
    // and one finisher has no team.
    QTest::newRow("finishers with any participant type") << "TypePartCourse" << QStringList{"0", ""} << "" << qint64(2);
    QTest::newRow("finishers of one participant type") << "TypePartCourse" << QStringList{"0", "CL"} << "" << qint64(2);
    QTest::newRow("race without typed teams") << "TypePartCourse" << QStringList{"c2", ""} << "" << qint64(0);
    QTest::newRow("foreign entered (not finishers), every team")
        << "EtrangerEquipe" << QStringList{"0", "-1"} << "" << qint64(3);
    QTest::newRow("foreign entered of a team") << "EtrangerEquipe" << QStringList{"alpha", "-1"} << "" << qint64(1);
    QTest::newRow("foreign entered of a team and class")
        << "EtrangerEquipe" << QStringList{"beta", "2"} << "" << qint64(1);
    QTest::newRow("entered with a participant type, unfinished counted")
        << "TypePartEquipe" << QStringList{"0", ""} << "" << qint64(3);
    QTest::newRow("entered of a team of one participant type")
        << "TypePartEquipe" << QStringList{"alpha", "cl"} << "" << qint64(2);
    QTest::newRow("entered of one participant type") << "TypePartEquipe" << QStringList{"0", "CD"} << "" << qint64(1);
    QTest::newRow("team without participant type") << "TypePartEquipe" << QStringList{"beta", ""} << "" << qint64(0);
    // Four of the five finishers have a level; the result with a NULL level is left out.
    QTest::newRow("results at any level") << "Niveau" << QStringList{"0", "", ""} << "" << qint64(4);
    QTest::newRow("results at a level") << "Niveau" << QStringList{"0", "R1", ""} << "" << qint64(3);
    QTest::newRow("results at a level, race and sex") << "Niveau" << QStringList{"c1", "R1", "F"} << "" << qint64(1);
    QTest::newRow("results at any level, filtered") << "Niveau" << QStringList{"0", "", ""} << "CL" << qint64(2);
    QTest::newRow("qualified of a league")
        << "Qualifiable" << QStringList{"0", "ARA", "", "0", "qi"} << "" << qint64(1);
    // The only "qe" result belongs to Beta, in department 075 but not in league ARA. Had the
    // department been used in place of the league, the count would be 1.
    QTest::newRow("league before department")
        << "Qualifiable" << QStringList{"0", "ARA", "075", "0", "qe"} << "" << qint64(0);
    QTest::newRow("qualified of a league in another case")
        << "Qualifiable" << QStringList{"0", "ara", "", "0", "qi"} << "" << qint64(1);
    QTest::newRow("qualified of a department")
        << "Qualifiable" << QStringList{"0", "", "075", "0", "qe"} << "" << qint64(1);
    QTest::newRow("not qualified of a team")
        << "Qualifiable" << QStringList{"0", "", "", "alpha", ""} << "" << qint64(1);
    // An empty mark and a NULL one both count as not qualified: one result of the first kind and
    // two of the second give three. The entry without a result is not among them.
    QTest::newRow("not qualified, anyone") << "Qualifiable" << QStringList{"0", "", "", "0", ""} << "" << qint64(3);
    QTest::newRow("qualified in a race, filtered")
        << "Qualifiable" << QStringList{"c1", "", "", "0", "qi"} << "CL" << qint64(1);
}

void TestDossards::statisticsCounts()
{
    QFETCH(QString, compte);
    QFETCH(QStringList, args);
    QFETCH(QString, filtre);
    QFETCH(qint64, attendu);
    const Stat s = statistiques();
    // The lookup is case-sensitive, and the data rows depend on it: "alpha" becomes a team id,
    // while "Alpha" or "ALPHA" stays text and is used as a team name.
    const QHash<QString, qint64> noms = {{"ep1", m_ep1}, {"ep2", m_ep2},     {"c1", s.c1},
                                         {"c2", s.c2},   {"alpha", s.alpha}, {"beta", s.beta}};
    // Text that is no fixture name is read as a number, which is how "0" and "-1" reach the calls
    // unchanged.
    auto n = [&](int i) { return static_cast<qint32>(noms.value(args.at(i), args.at(i).toLongLong())); };
    const rules::FiltreStat f{filtre.isEmpty() ? std::nullopt : std::optional<QString>(filtre)};
    const rules::StatistiquesEngagement stat(m_base.db, static_cast<qint32>(m_compet));
    // Building this table runs none of the queries; only the chosen entry is called. That matters
    // because a row supplies just the arguments its own count needs, and args[4] would be out of
    // range for most of the others.
    const QHash<QString, std::function<qint64()>> comptes = {
        {"EngageEpreuve", [&] { return stat.GetNbEngageFromEpreuve(n(0), args[1], args[2]); }},
        {"EngageEquipe", [&] { return stat.GetNbEngageFromEquipe(args[0], args[1], args[2]); }},
        {"ArrivantCourse", [&] { return stat.GetNbArrivantFromCourse(n(0), args[1], args[2]); }},
        {"ArrivantEquipe", [&] { return stat.GetNbArrivantFromEquipe(args[0], args[1], args[2]); }},
        {"EtrangerCourse", [&] { return stat.GetNbEtrangerFromCourse(n(0), n(1)); }},
        {"TypePartCourse", [&] { return stat.GetNbTypePartFromCourse(n(0), args[1]); }},
        {"EtrangerEquipe", [&] { return stat.GetNbEtrangerFromEquipe(n(0), n(1)); }},
        {"TypePartEquipe", [&] { return stat.GetNbTypePartFromEquipe(n(0), args[1]); }},
        {"Niveau", [&] { return stat.GetNbNiveauFromCourse(n(0), args[1], args[2], f); }},
        {"Qualifiable", [&] { return stat.GetNbQualifiableFromCourse(n(0), args[1], args[2], n(3), args[4], f); }}};
    QCOMPARE(comptes.value(compte)(), attendu);

    // The whole tables the prints read at once give each cell the same.
    auto cle = [&]() -> std::optional<QString> {
        // The tables take an absent key as the request for the total, where the direct counts take
        // 0 or an empty name.
        if (args[0] == "0" || args[0].isEmpty())
            return std::nullopt;
        // Ids are turned into text so that races, events and teams share one key type. Folding the
        // case lets "ALPHA" find the cell of the team Alpha.
        return rules::cleSansCasse(noms.contains(args[0]) ? QString::number(n(0)) : args[0]);
    };
    const QHash<QString, std::function<qint64()>> tables = {
        {"EngageEpreuve", [&] { return stat.GetComptesEngageEpreuve().compte(cle(), args[1], args[2]); }},
        {"EngageEquipe", [&] { return stat.GetComptesEngageEquipe().compte(cle(), args[1], args[2]); }},
        {"ArrivantCourse", [&] { return stat.GetComptesArrivantCourse().compte(cle(), args[1], args[2]); }},
        {"ArrivantEquipe", [&] { return stat.GetComptesArrivantEquipe().compte(cle(), args[1], args[2]); }},
        {"Qualifiable",
         [&] {
             // Every mark other than "qi" and "qe" selects the column for results without a mark;
             // the data rows use an empty text for it.
             const auto marque = args[4] == "qi"   ? rules::ComptesQualifiable::Qi
                                 : args[4] == "qe" ? rules::ComptesQualifiable::Qe
                                                   : rules::ComptesQualifiable::SansMarque;
             return stat.GetComptesQualifiable(f).compte(n(0), args[1], args[2], n(3), marque);
         }},
        {"EtrangerCourse", [&] { return stat.GetComptesEtrangerCourse().compte(cle(), args[1]); }},
        {"EtrangerEquipe", [&] { return stat.GetComptesEtrangerEquipe().compte(cle(), args[1]); }},
        {"TypePartCourse", [&] { return stat.GetComptesTypePartCourse().compte(cle(), args[1]); }},
        {"TypePartEquipe", [&] { return stat.GetComptesTypePartEquipe().compte(cle(), args[1]); }},
        {"Niveau", [&] { return stat.GetComptesNiveau(f).compte(cle(), args[1], args[2]); }}};
    // The tables have a column per foreign-athlete code and per participant
    // type: "any" is no column of theirs.
    bool colonne = true;
    if (compte.startsWith("Etranger"))
        colonne = args[1] != "-1";
    else if (compte.startsWith("TypePart"))
        colonne = !args[1].isEmpty();
    // The table's answer is held against the same expected number as the direct count, so the two
    // ways of counting cannot drift apart unnoticed.
    if (tables.contains(compte) && colonne)
        QCOMPARE(tables.value(compte)(), attendu);
}

void TestDossards::statisticsLines()
{
    const Stat s = statistiques();
    const rules::StatistiquesEngagement stat(m_base.db, static_cast<qint32>(m_compet));
    // Turns each row into one text, the chosen fields joined by a blank, so that order and content
    // are checked in one comparison. Field names are given in lower case, as in dossards().
    auto colonne = [](const QList<QVariantMap> &rows, const QStringList &fields) {
        QStringList out;
        for (const QVariantMap &r : rows) {
            QStringList parts;
            for (const QString &f : fields)
                parts << r.value(f).toString();
            out << parts.join(' ');
        }
        return out;
    };
    // Name order, not creation order: Seniors was inserted first.
    QCOMPARE(colonne(stat.GetReqStatEngageEpreuve(), {"nomepreuve"}), (QStringList{"Cadets", "Seniors"}));
    // Named teams only, the other competition's left out.
    QCOMPARE(colonne(stat.GetReqStatEngageEquipe(), {"nomequipe"}), (QStringList{"Alpha", "Beta"}));
    QCOMPARE(colonne(stat.GetReqStatArrivantEquipe(), {"nomequipe"}), (QStringList{"Alpha", "Beta"}));
    // Every team with entries, the unnamed one too.
    QCOMPARE(stat.GetReqStatTypePartEquipe().size(), 3);
    // Races by event name: Cadets before Seniors.
    QCOMPARE(colonne(stat.GetReqStatArrivantCourse(), {"nomcourse"}), (QStringList{"Course B", "Course A"}));
    QCOMPARE(colonne(stat.GetReqEnteteCourse(), {"nocourse"}),
             (QStringList{QString::number(s.c2), QString::number(s.c1)}));
    // The unnamed team has no result and does not appear, nor does the finisher without a team.
    QCOMPARE(colonne(stat.GetReqStatQualifiable({}), {"noligue", "nodept", "nomequipe"}),
             (QStringList{"ARA 069 Alpha", "IDF 075 Beta"}));
    QCOMPARE(colonne(stat.GetReqStatQualifiable({QStringLiteral("CL")}), {"nomequipe"}), QStringList{"Alpha"});
    // Headers: by sex, then the category's order; each pair once.
    QCOMPARE(colonne(stat.GetReqEnteteCategorieSexe(), {"categorie", "sexe"}),
             (QStringList{"CA F", "SE F", "CA M", "SE M"}));
    // Each type is listed once. Beta's missing type gives no header, while CD is there although
    // its only entry has no result.
    QCOMPARE(colonne(stat.GetReqEnteteTypeParticipant(), {"typeparticipant"}), (QStringList{"CD", "CL"}));
    // R1 is inserted first but with fewer points, so finding N2 ahead of R1 can only come from the
    // points.
    m_base.db.exec("INSERT INTO tNiveauPoint (Niveau, Point) VALUES ('R1', 10), ('N2', 30)");
    // Levels by sex, the most points first.
    QCOMPARE(colonne(stat.GetReqEnteteNiveau({}), {"niveaures", "sexe"}), (QStringList{"N2 F", "R1 F", "R1 M"}));
    // The filter keeps Alpha's results only. N2 disappears with Beta, and R1 for women remains
    // through Alpha's own entry.
    QCOMPARE(colonne(stat.GetReqEnteteNiveau({QStringLiteral("CL")}), {"niveaures", "sexe"}),
             (QStringList{"R1 F", "R1 M"}));
    // A category in the order of its rows, even for an athlete of the other
    // sex: a woman put in M35 comes after F35.
    engager(m_ep1, "Z", "F", QVariant(), "", "M35");
    engager(m_ep1, "W", "F", QVariant(), "", "F35");
    QCOMPARE(colonne(stat.GetReqEnteteCategorieSexe(), {"categorie", "sexe"}),
             (QStringList{"CA F", "SE F", "F35 F", "M35 F", "CA M", "SE M"}));
    // A competition without entries: no header, so nothing to print.
    QVERIFY(rules::StatistiquesEngagement(m_base.db, static_cast<qint32>(m_compet) + 100)
                .GetReqEnteteCategorieSexe()
                .isEmpty());
    // Events, and the races by their event, in French order: an accented or
    // lower-case initial among the others.
    m_base.db.exec("UPDATE tEpreuveCompetitionInd SET NomEpreuve = 'élites' WHERE NoEpreuveCompetition = ?", {m_ep1});
    m_base.db.exec("UPDATE tEpreuveCompetitionInd SET NomEpreuve = 'Masters' WHERE NoEpreuveCompetition = ?", {m_ep2});
    QCOMPARE(colonne(stat.GetReqStatEngageEpreuve(), {"nomepreuve"}), (QStringList{"élites", "Masters"}));
    // The races follow the new event names, so Course A now comes first, the opposite of the check
    // above. The same `stat` object is used throughout, so it must not hold on to the earlier
    // lists.
    QCOMPARE(colonne(stat.GetReqStatArrivantCourse(), {"nomcourse"}), (QStringList{"Course A", "Course B"}));
    QCOMPARE(colonne(stat.GetReqEnteteCourse(), {"nocourse"}),
             (QStringList{QString::number(s.c1), QString::number(s.c2)}));
}

// Generates a main() with a QCoreApplication, so the tests need no display. The moc file is
// included after it because the Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TestDossards)
#include "tst_dossards.moc"
