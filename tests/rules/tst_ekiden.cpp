#include "RulesFixture.h"

#include "rules/ClassementEkiden.h"
#include "rules/ContexteCourse.h"
#include "rules/CriteresQualif.h"
#include "rules/EditionResultats.h"
#include "rules/ImpressionEkiden.h"
#include "rules/RelaisEkiden.h"
#include "rules/TempsEkiden.h"
#include "testsupport/DatabaseRows.h"

#include <QTest>

using namespace qp;
using namespace qp::rules;

namespace
{
// A stored time or its absence, in the tables below: -1 is Null, -2 no row.
constexpr qint64 kNul = -1;
constexpr qint64 kSansLigne = -2;

QVariant enValeur(qint64 v)
{
    return v == kNul ? QVariant() : QVariant(v);
}
} // namespace

// Ekiden relays from a database and an event number: the legs of a team
// entry, the leg times, the team times, ranking and qualification.
class TestEkiden : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();

    void addLeg_data();
    void addLeg();
    void addRefusals();
    void swapAndPositions();
    void deletions();
    void deletionsOfEntriesChangedElsewhere();

    void legTimeFromCumulative_data();
    void legTimeFromCumulative();
    void cumulativeFromLegTimes_data();
    void cumulativeFromLegTimes();
    void sharedBibAndTimeList();
    void bibOfALeg_data();
    void bibOfALeg();
    void legPlaces();
    void bibList();
    void shiftOnALeg_data();
    void shiftOnALeg();

    void teamTime_data();
    void teamTime();
    void ranking_data();
    void ranking();
    void teamEntryWithoutTeamIsNotRanked();
    void qualification_data();
    void qualification();
    void conditions_data();
    void conditions();
    void conditionsInTheCriteriaOrder_data();
    void conditionsInTheCriteriaOrder();
    void quotesInFilters();
    void criteriaOfTheEvent_data();
    void criteriaOfTheEvent();
    void legsShareCategoryAndSex();
    void printRows_data();
    void printRows();
    void printAfterLeg();
    void qualifiedSheet();
    void qualifiedSheetOfTheCompetition();

private:
    qint64 equipe(const QString &nom, const QString &categorie = "SE", const QString &sexe = "M",
                  const QString &commentaire = {}, const QString &type = {});
    qint64 athlete(const QString &nom, const QString &club = "075001", const QString &sexe = "M");
    // A team entry whose legs wear the bibs (positions 1, 2, ...), each run by a new athlete.
    qint64 engagement(qint64 noEquipe, const QList<qint64> &dossards, const QString &club = "075001",
                      const QString &sexe = "M");
    qint64 relais(qint64 noEngagement, int ordre);
    // A result on a leg (0-based) of the team entry: cumulative and leg time.
    qint64 resultat(qint64 noEngagement, int leg, const QVariant &cumul, const QVariant &parcours = {});
    // A stored value, a Null of any type read as Null.
    QVariant champ(const QString &sql, const QVariantList &params)
    {
        const QVariant v = m_base.db.scalar(sql, params);
        return v.isNull() ? QVariant() : v;
    }

    rulestest::Base m_base;
    qint64 m_compet = 0, m_ep = 0;
    QList<qint32> m_courses;
};

void TestEkiden::init()
{
    m_base.fresh();
    m_compet = m_base.insert("INSERT INTO tCompetition (NomCompetition, FormatPerf) VALUES ('Ekiden', ?)",
                             {QStringLiteral("xxhxx'xx''")});
    m_ep =
        m_base.insert("INSERT INTO tEpreuveCompetitionEk (NoCompetition, NomEpreuve) VALUES (?, 'Relais')", {m_compet});
    m_courses.clear();
    for (int i = 1; i <= 3; ++i)
        m_courses << qint32(m_base.insert("INSERT INTO tCourse (NoEpreuveCompetitionEk, OrdreEdit, NomCourse) "
                                          "VALUES (?, ?, ?)",
                                          {m_ep, i, QString("Relais %1").arg(i)}));
}

qint64 TestEkiden::equipe(const QString &nom, const QString &categorie, const QString &sexe, const QString &commentaire,
                          const QString &type)
{
    const qint64 e = m_base.insert("INSERT INTO tEquipe (NoCompetition, NomEquipe, Categorie, Sexe, TypeParticipant) "
                                   "VALUES (?, ?, ?, ?, ?)",
                                   {m_compet, nom, categorie, sexe, type.isEmpty() ? QVariant() : QVariant(type)});
    return m_base.insert("INSERT INTO tEngagementEkiden (NoEpreuveCompetition, NoEquipe, Commentaire) VALUES (?, ?, ?)",
                         {m_ep, e, commentaire.isEmpty() ? QVariant() : QVariant(commentaire)});
}

qint64 TestEkiden::athlete(const QString &nom, const QString &club, const QString &sexe)
{
    return m_base.insert("INSERT INTO tAthlete (NoCompetition, Nom, Prenom, NoClub, Sexe, Categorie) "
                         "VALUES (?, ?, 'Jean', ?, ?, 'SE')",
                         {m_compet, nom, club, sexe});
}

qint64 TestEkiden::engagement(qint64 noEquipe, const QList<qint64> &dossards, const QString &club, const QString &sexe)
{
    int ordre = 0;
    for (qint64 d : dossards)
        m_base.insert("INSERT INTO tCompositionRelais (NoEngagement, NoAthlete, OrdreAthlete, Dossard) "
                      "VALUES (?, ?, ?, ?)",
                      {noEquipe, athlete(QString("A%1").arg(d), club, sexe), ++ordre, enValeur(d)});
    return noEquipe;
}

qint64 TestEkiden::relais(qint64 noEngagement, int ordre)
{
    return m_base.db
        .scalar("SELECT NoCompositionRelais FROM tCompositionRelais WHERE NoEngagement = ? AND OrdreAthlete = ?",
                {noEngagement, ordre})
        .toLongLong();
}

qint64 TestEkiden::resultat(qint64 noEngagement, int leg, const QVariant &cumul, const QVariant &parcours)
{
    return m_base.insert("INSERT INTO tResultat (NoCourse, NoCompositionRelais, PerformanceN, Performance, "
                         "PerformanceIndN, PerformanceInd) VALUES (?, ?, ?, ?, ?, ?)",
                         {m_courses.at(leg), relais(noEngagement, leg + 1), cumul,
                          cumul.isNull() ? QVariant() : QVariant(cumul.toString()), parcours,
                          parcours.isNull() ? QVariant() : QVariant(QString("p%1").arg(parcours.toString()))});
}

// A new leg takes the lowest free position; with automatic bibs it wears its
// team's tens and its position, the team's tens being those of its bibs or
// the block above the event's highest bib; without, the bib of the last leg.
void TestEkiden::addLeg_data()
{
    QTest::addColumn<bool>("auto_");
    QTest::addColumn<QList<qint64>>("equipe"); // the team's legs (positions 1...)
    QTest::addColumn<QList<qint64>>("autres"); // another team's bibs
    QTest::addColumn<int>("supprime");         // a position deleted first (0: none)
    QTest::addColumn<int>("ordre");
    QTest::addColumn<qint64>("dossard");
    QTest::addColumn<QList<qint32>>("plage"); // this workstation's range, none when empty

    QTest::newRow("first leg of the event")
        << true << QList<qint64>{} << QList<qint64>{} << 0 << 1 << qint64(11) << QList<qint32>{};
    // With a range, a new team's block is found inside it: the event's
    // highest bib may be another workstation's.
    QTest::newRow("range: after its highest bib")
        << true << QList<qint64>{} << QList<qint64>{55} << 0 << 1 << qint64(61) << QList<qint32>{51, 80};
    QTest::newRow("range below another's bibs: its first ten")
        << true << QList<qint64>{} << QList<qint64>{55} << 0 << 1 << qint64(21) << QList<qint32>{21, 50};
    QTest::newRow("above the event's highest")
        << true << QList<qint64>{} << QList<qint64>{37} << 0 << 1 << qint64(41) << QList<qint32>{};
    QTest::newRow("next position") << true << QList<qint64>{41, 42, 43} << QList<qint64>{} << 0 << 4 << qint64(44)
                                   << QList<qint32>{};
    // A bib typed by hand on the last leg: the next leg wears it plus one.
    QTest::newRow("after a bib typed by hand")
        << true << QList<qint64>{41, 47} << QList<qint64>{} << 0 << 3 << qint64(48) << QList<qint32>{};
    QTest::newRow("leg without bib, team tens")
        << true << QList<qint64>{61, kNul} << QList<qint64>{52} << 0 << 3 << qint64(63) << QList<qint32>{};
    QTest::newRow("team without any bib")
        << true << QList<qint64>{kNul, kNul} << QList<qint64>{52} << 0 << 3 << qint64(63) << QList<qint32>{};
    // A last leg wearing bib 0 (given while bibs were not automatic): the
    // block above the event's highest bib, whatever the team's own.
    QTest::newRow("last leg with bib 0, event's highest 52")
        << true << QList<qint64>{kNul, 0} << QList<qint64>{52} << 0 << 3 << qint64(63) << QList<qint32>{};
    QTest::newRow("last leg with bib 0, team's own highest 52")
        << true << QList<qint64>{52, 0} << QList<qint64>{} << 0 << 3 << qint64(63) << QList<qint32>{};
    QTest::newRow("last leg with bib 0 beside a team on 52")
        << true << QList<qint64>{41, 0} << QList<qint64>{52} << 0 << 3 << qint64(63) << QList<qint32>{};
    QTest::newRow("last leg with bib 0, range: above its highest bib")
        << true << QList<qint64>{41, 0} << QList<qint64>{75} << 0 << 3 << qint64(53) << QList<qint32>{41, 70};
    QTest::newRow("hole after a delete") << true << QList<qint64>{21, 22, 23, 24, 25, 26, 27, 28, 29} << QList<qint64>{}
                                         << 3 << 3 << qint64(23) << QList<qint32>{};
    // The bib of the position left free is worn by another leg (typed by
    // hand): the last leg's bib plus one.
    QTest::newRow("hole after a delete, its bib worn")
        << true << QList<qint64>{11, 12, 22} << QList<qint64>{} << 2 << 2 << qint64(23) << QList<qint32>{};
    QTest::newRow("manual: last leg's bib")
        << false << QList<qint64>{7, 7} << QList<qint64>{} << 0 << 3 << qint64(7) << QList<qint32>{};
    QTest::newRow("manual: first leg") << false << QList<qint64>{} << QList<qint64>{} << 0 << 1 << qint64(0)
                                       << QList<qint32>{};
    // The last leg's bib, none when it has none: not an earlier leg's.
    QTest::newRow("manual: last leg without bib")
        << false << QList<qint64>{7, kNul} << QList<qint64>{} << 0 << 3 << qint64(0) << QList<qint32>{};
}

void TestEkiden::addLeg()
{
    QFETCH(bool, auto_);
    QFETCH(QList<qint64>, equipe);
    QFETCH(QList<qint64>, autres);
    QFETCH(int, supprime);
    const qint64 team = engagement(this->equipe("T"), equipe);
    if (!autres.isEmpty())
        engagement(this->equipe("Autre"), autres);
    if (supprime)
        SupprimerRelais(m_base.db, qint32(relais(team, supprime)));
    QFETCH(QList<qint32>, plage);
    std::optional<PlageDossards> poste;
    if (plage.size() == 2)
        poste = PlageDossards{plage.at(0), plage.at(1)};
    const RelaisAjoute a = AjouterRelais(m_base.db, qint32(m_ep), qint32(team), {.dossardAuto = auto_, .plage = poste});
    QTEST(a.ordre, "ordre");
    QTEST(a.dossard.toLongLong(), "dossard");
    QCOMPARE(champ("SELECT Dossard FROM tCompositionRelais WHERE NoCompositionRelais = ?", {a.noCompositionRelais})
                 .toLongLong(),
             a.dossard.toLongLong());
    // Positions stay unique.
    QCOMPARE(m_base.count("SELECT count(*) FROM (SELECT OrdreAthlete FROM tCompositionRelais WHERE NoEngagement = ? "
                          "GROUP BY OrdreAthlete HAVING count(*) > 1)",
                          {team}),
             0);
}

// 815 at the tenth leg, 656 for a bib outside this workstation's range:
// nothing written either way.
void TestEkiden::addRefusals()
{
    const qint64 full = engagement(equipe("Full"), {21, 22, 23, 24, 25, 26, 27, 28, 29});
    const qint64 before = m_base.count("SELECT count(*) FROM tCompositionRelais");
    try {
        AjouterRelais(m_base.db, qint32(m_ep), qint32(full), {.dossardAuto = true});
        QFAIL("a tenth leg was added");
    } catch (const Error &e) {
        QCOMPARE(e.number(), customError(815));
    }
    const qint64 team = engagement(equipe("Range"), {41, 42, 43, 44, 45, 46, 47, 48});
    try {
        AjouterRelais(m_base.db, qint32(m_ep), qint32(team), {.dossardAuto = true, .plage = PlageDossards{21, 48}});
        QFAIL("a bib outside the range was given");
    } catch (const Error &e) {
        QCOMPARE(e.number(), customError(656));
    }
    // A range whose tens are all taken gives a new team nothing.
    engagement(equipe("Full range"), {81});
    try {
        AjouterRelais(m_base.db, qint32(m_ep), qint32(equipe("Next")),
                      {.dossardAuto = true, .plage = PlageDossards{81, 90}});
        QFAIL("a bib outside the range was given to a new team");
    } catch (const Error &e) {
        QCOMPARE(e.number(), customError(656));
    }
    // No bib past the largest (2147483647): the next leg of a team in the
    // last tens, or a new team above it, is refused (it wrapped to a
    // negative bib).
    const qint64 haut =
        engagement(equipe("Top"), {2147483641, 2147483642, 2147483643, 2147483644, 2147483645, 2147483646, 2147483647});
    for (const qint64 e : {haut, equipe("Above")}) {
        try {
            AjouterRelais(m_base.db, qint32(m_ep), qint32(e), {.dossardAuto = true});
            QFAIL("a bib past the largest was given");
        } catch (const Error &err) {
            QCOMPARE(err.number(), customError(1195));
        }
    }
    QCOMPARE(m_base.count("SELECT count(*) FROM tCompositionRelais"), before + 16);
    QCOMPARE(m_base.count("SELECT count(*) FROM tCompositionRelais WHERE Dossard < 0"), 0);
    m_base.db.exec("DELETE FROM tCompositionRelais WHERE Dossard > 2147483600");
    // Inside the range it is given.
    QCOMPARE(AjouterRelais(m_base.db, qint32(m_ep), qint32(team), {.dossardAuto = true, .plage = PlageDossards{21, 50}})
                 .dossard.toInt(),
             49);
    // The team's block against the range.
    QVERIFY(IsEquipeHorsPlage(PlageDossards{21, 50}, GetDizaineDossardMax(m_base.db, qint32(m_ep), 0) + 10));
}

// A runner moved to another position swaps with its runner; the bibs stay
// with the positions. The popup offers the positions of the other legs.
void TestEkiden::swapAndPositions()
{
    const qint64 team = engagement(equipe("T"), {41, 42, 44, 45});
    m_base.db.exec("UPDATE tCompositionRelais SET OrdreAthlete = 4 WHERE Dossard = 44");
    m_base.db.exec("UPDATE tCompositionRelais SET OrdreAthlete = 5 WHERE Dossard = 45");
    const qint32 deux = qint32(relais(team, 2));
    const qint64 athlete2 =
        champ("SELECT NoAthlete FROM tCompositionRelais WHERE NoCompositionRelais = ?", {deux}).toLongLong();
    QCOMPARE(PositionsOrdreAthlete(m_base.db, deux), (QList<int>{1, 4, 5}));
    QVERIFY(!ChangeOrdreAthleteRelais(m_base.db, deux, 3)); // nobody at 3
    QVERIFY(!ChangeOrdreAthleteRelais(m_base.db, deux, 2));
    QVERIFY(ChangeOrdreAthleteRelais(m_base.db, deux, 5));
    QCOMPARE(champ("SELECT NoAthlete FROM tCompositionRelais WHERE NoEngagement = ? AND OrdreAthlete = 5", {team})
                 .toLongLong(),
             athlete2);
    QCOMPARE(champ("SELECT Dossard FROM tCompositionRelais WHERE NoCompositionRelais = ?", {deux}).toInt(), 45);
    QCOMPARE(
        champ("SELECT Dossard FROM tCompositionRelais WHERE NoEngagement = ? AND OrdreAthlete = 2", {team}).toInt(),
        42);
    const qint64 seul = engagement(equipe("Seul"), {51});
    QCOMPARE(PositionsOrdreAthlete(m_base.db, qint32(relais(seul, 1))), QList<int>{});
}

// A leg with a result is not deleted (763); team entries with results are
// kept and named (764), the others go with their legs.
void TestEkiden::deletions()
{
    const qint64 a = engagement(equipe("A"), {11, 12});
    const qint64 b = engagement(equipe("B"), {21, 22});
    const qint64 r = resultat(a, 1, 3000, 1500);
    try {
        SupprimerRelais(m_base.db, qint32(relais(a, 2)));
        QFAIL("a leg with a result was deleted");
    } catch (const Error &e) {
        QCOMPARE(e.number(), customError(763));
    }
    QVERIFY(IsEngagementHaveResultat(m_base.db, qint32(a)));
    QVERIFY(!IsEngagementHaveResultat(m_base.db, qint32(a), qint32(r)));
    QCOMPARE(SupprimerEngagementsEkiden(m_base.db, {qint32(a), qint32(b)}).gardes, QList<qint32>{qint32(a)});
    QCOMPARE(m_base.count("SELECT count(*) FROM tEngagementEkiden"), 1);
    QCOMPARE(m_base.count("SELECT count(*) FROM tCompositionRelais WHERE NoEngagement = ?", {b}), 0);
}

// Several team entries deleted, one changed by another workstation since
// they were read: that one is kept, with its legs; the others go all the same.
void TestEkiden::deletionsOfEntriesChangedElsewhere()
{
    const qint64 a = engagement(equipe("A"), {11, 12});
    const qint64 b = engagement(equipe("B"), {21, 22});
    const qint64 c = engagement(equipe("C"), {31, 32});
    const auto lu = [this](qint64 no) { return *schema::readRow(m_base.db, QStringLiteral("tEngagementEkiden"), no); };
    const QHash<qint32, schema::FieldValues> lus{{qint32(a), lu(a)}, {qint32(b), lu(b)}, {qint32(c), lu(c)}};
    m_base.db.exec("UPDATE tEngagementEkiden SET Commentaire = 'vu' WHERE NoEngagement = ?", {b});
    m_base.db.exec("DELETE FROM tCompositionRelais WHERE NoEngagement = ?", {c});
    m_base.db.exec("DELETE FROM tEngagementEkiden WHERE NoEngagement = ?", {c});
    const SuppressionEngagementsEkiden bilan =
        SupprimerEngagementsEkiden(m_base.db, {qint32(a), qint32(b), qint32(c)}, lus);
    QCOMPARE(bilan.changees, QList<qint32>{qint32(b)});
    QCOMPARE(bilan.supprimes, (QList<qint32>{qint32(a), qint32(c)}));
    QVERIFY(bilan.gardes.isEmpty());
    QCOMPARE(test::firstColumn(m_base.db, "SELECT NoEngagement FROM tEngagementEkiden"),
             QStringList{QString::number(b)});
    QCOMPARE(m_base.count("SELECT count(*) FROM tCompositionRelais WHERE NoEngagement = ?", {b}), 2);
    QCOMPARE(m_base.count("SELECT count(*) FROM tCompositionRelais"), 2);
}

// The leg time of a cumulative time: the first leg's is the time itself; a
// later one's the time less the team's at the previous leg in edition order.
void TestEkiden::legTimeFromCumulative_data()
{
    QTest::addColumn<int>("leg");
    QTest::addColumn<qint64>("precedent"); // the team's cumulative time at the previous leg
    QTest::addColumn<QVariant>("saisi");
    QTest::addColumn<QVariant>("attendu"); // Null: no leg time; -1016: the error
    QTest::addColumn<bool>("trou");        // legs numbered 1, 3, 4

    QTest::newRow("first leg") << 0 << kSansLigne << QVariant(3210) << QVariant(3210) << false;
    QTest::newRow("second leg") << 1 << qint64(3210) << QVariant(10500) << QVariant(3250) << false;
    QTest::newRow("equal to previous") << 1 << qint64(3210) << QVariant(3210) << QVariant(-1016) << false;
    QTest::newRow("below previous") << 1 << qint64(3210) << QVariant(3000) << QVariant(-1016) << false;
    // The previous leg not timed yet holds the empty marker: above any time.
    QTest::newRow("previous is the marker") << 1 << qint64(99999999) << QVariant(10500) << QVariant(-1016) << false;
    QTest::newRow("previous cleared") << 1 << kNul << QVariant(10500) << QVariant() << false;
    QTest::newRow("no previous result") << 1 << kSansLigne << QVariant(10500) << QVariant() << false;
    QTest::newRow("typed marker") << 1 << qint64(3210) << QVariant(99999999) << QVariant() << false;
    QTest::newRow("typed nothing") << 0 << kSansLigne << QVariant() << QVariant() << false;
    // Leg 3 follows leg 1: no race is the leg before it.
    QTest::newRow("gap in leg numbers") << 1 << qint64(3210) << QVariant(10500) << QVariant() << true;
}

void TestEkiden::legTimeFromCumulative()
{
    QFETCH(int, leg);
    QFETCH(qint64, precedent);
    QFETCH(QVariant, saisi);
    QFETCH(QVariant, attendu);
    QFETCH(bool, trou);
    if (trou)
        for (int i = 1; i < 3; ++i)
            m_base.db.exec("UPDATE tCourse SET OrdreEdit = ? WHERE NoCourse = ?", {i + 2, m_courses.at(i)});
    const qint64 team = engagement(equipe("T"), {11, 12, 13});
    if (precedent != kSansLigne && leg > 0)
        resultat(team, leg - 1, enValeur(precedent));
    try {
        const std::optional<qint32> t = GetResIndCalcul(m_base.db, m_courses.at(leg), qint32(team), saisi);
        QCOMPARE(t ? QVariant(*t) : QVariant(), attendu);
    } catch (const Error &e) {
        QCOMPARE(attendu, QVariant(-1016));
        QCOMPARE(e.number(), customError(1016));
    }
}

// Cumulative times from leg times: the sum runs from the first leg; from the
// first leg without a leg time (or a result) on, no cumulative time.
void TestEkiden::cumulativeFromLegTimes_data()
{
    QTest::addColumn<QList<qint64>>("parcours"); // per leg; kSansLigne: no result on that leg
    QTest::addColumn<QList<qint64>>("cumuls");   // per leg result written
    QTest::addColumn<QString>("texte");          // the last leg's text

    QTest::newRow("all legs") << QList<qint64>{10000, 5530, 5845} << QList<qint64>{10000, 15530, 25415} << "2h54'15''";
    QTest::newRow("second erased") << QList<qint64>{10000, kNul, 5845} << QList<qint64>{10000, kNul, kNul} << "";
    QTest::newRow("first without") << QList<qint64>{kNul, 5530, 5845} << QList<qint64>{kNul, kNul, kNul} << "";
    QTest::newRow("marker is no time") << QList<qint64>{10000, 99999999, 5845} << QList<qint64>{10000, kNul, kNul}
                                       << "";
    QTest::newRow("no result on a leg") << QList<qint64>{10000, kSansLigne, 5845} << QList<qint64>{10000, kNul} << "";
    QTest::newRow("carry over the hour") << QList<qint64>{5959, 1, 5959} << QList<qint64>{5959, 10000, 15959}
                                         << "1h59'59''";
}

void TestEkiden::cumulativeFromLegTimes()
{
    QFETCH(QList<qint64>, parcours);
    QFETCH(QList<qint64>, cumuls);
    const qint64 team = engagement(equipe("T"), {11, 12, 13});
    QList<qint64> ids;
    for (int i = 0; i < parcours.size(); ++i)
        if (parcours.at(i) != kSansLigne)
            ids << resultat(team, i, 99999999, enValeur(parcours.at(i)));
    QCOMPARE(SetResCumul(m_base.db, qint32(team), QStringLiteral("xxhxx'xx''")), int(ids.size()));
    for (int i = 0; i < ids.size(); ++i)
        QCOMPARE(champ("SELECT PerformanceN FROM tResultat WHERE NoResultat = ?", {ids.at(i)}), enValeur(cumuls.at(i)));
    QTEST(champ("SELECT Performance FROM tResultat WHERE NoResultat = ?", {ids.last()}).toString(), "texte");
}

// A bib worn on every leg of a team names the leg at the race's position;
// a time list writes the cumulative and the leg time, logs the bibs on no
// result and creates nothing.
void TestEkiden::sharedBibAndTimeList()
{
    const qint64 team = engagement(equipe("T"), {7, 7, 7});
    const qint64 other = engagement(equipe("U"), {21, 22, 23});
    for (int leg = 0; leg < 3; ++leg)
        QCOMPARE(*RelaisDuDossard(m_base.db, m_courses.at(leg), 7), qint32(relais(team, leg + 1)));
    QCOMPARE(RelaisDuDossard(m_base.db, m_courses.at(0), 99), std::nullopt);
    const qint64 r1 = resultat(team, 0, 3000, 3000);
    const qint64 r2 = resultat(team, 1, 99999999, 99999999);
    const qint64 u2 = resultat(other, 1, 99999999, 99999999);
    const qint64 before = m_base.count("SELECT count(*) FROM tResultat");
    const BilanImportTemps b =
        ImportTemps(m_base.db, m_courses.at(1), {{7, 5000}, {99, 4000}, {22, 7000}, {QVariant(), 1}, {7, 6000}});
    QCOMPARE(b.ecrits, 3);
    QCOMPARE(b.inconnus.size(), 1);
    QCOMPARE(b.inconnus.first().dossard.toInt(), 99);
    QCOMPARE(m_base.count("SELECT count(*) FROM tResultat"), before);
    QCOMPARE(champ("SELECT PerformanceN FROM tResultat WHERE NoResultat = ?", {r2}).toInt(), 6000);
    QCOMPARE(champ("SELECT PerformanceIndN FROM tResultat WHERE NoResultat = ?", {r2}).toInt(), 3000);
    QCOMPARE(champ("SELECT PerformanceInd FROM tResultat WHERE NoResultat = ?", {r2}).toString(), "30'00''");
    // The other team has no time at leg 1: its leg time stays empty.
    QCOMPARE(champ("SELECT PerformanceN FROM tResultat WHERE NoResultat = ?", {u2}).toInt(), 7000);
    QVERIFY(champ("SELECT PerformanceIndN FROM tResultat WHERE NoResultat = ?", {u2}).isNull());
    QCOMPARE(champ("SELECT PerformanceN FROM tResultat WHERE NoResultat = ?", {r1}).toInt(), 3000);
}

// A bib typed on a leg names that leg's runner: the team's leg at the
// race's position, or one whose position nobody gave; the runner of another
// leg is told by his position, never taken (a runner runs one leg).
void TestEkiden::bibOfALeg_data()
{
    QTest::addColumn<QList<qint64>>("dossards"); // the team's legs 1, 2, 3
    QTest::addColumn<int>("sansPosition");       // a leg (1-based) whose position is empty; 0: none
    QTest::addColumn<int>("course");             // the race typed on (0-based)
    QTest::addColumn<int>("dossard");
    QTest::addColumn<int>("relaisTrouve"); // the leg found (1-based); 0: none
    QTest::addColumn<int>("autrePosition");
    QTest::newRow("the leg's runner") << QList<qint64>{11, 12, 13} << 0 << 1 << 12 << 2 << 0;
    QTest::newRow("the first leg's runner on the second") << QList<qint64>{11, 12, 13} << 0 << 1 << 11 << 0 << 1;
    QTest::newRow("the last leg's runner on the first") << QList<qint64>{11, 12, 13} << 0 << 0 << 13 << 0 << 3;
    QTest::newRow("the team's bib on every leg") << QList<qint64>{7, 7, 7} << 0 << 2 << 7 << 3 << 0;
    QTest::newRow("a leg without position") << QList<qint64>{11, 12, 13} << 1 << 1 << 11 << 1 << 0;
    QTest::newRow("no runner") << QList<qint64>{11, 12, 13} << 0 << 1 << 99 << 0 << 0;
}

void TestEkiden::bibOfALeg()
{
    QFETCH(QList<qint64>, dossards);
    QFETCH(int, sansPosition);
    QFETCH(int, course);
    QFETCH(int, dossard);
    QFETCH(int, relaisTrouve);
    QFETCH(int, autrePosition);
    const qint64 team = engagement(equipe("T"), dossards);
    const qint64 attendu = relaisTrouve > 0 ? relais(team, relaisTrouve) : 0;
    if (sansPosition > 0)
        m_base.db.exec("UPDATE tCompositionRelais SET OrdreAthlete = NULL WHERE NoCompositionRelais = ?",
                       {relais(team, sansPosition)});
    const DossardRelais trouve = ChercherDossardRelais(m_base.db, m_courses.at(course), dossard);
    QCOMPARE(trouve.relais.value_or(0), qint32(attendu));
    QCOMPARE(trouve.autrePosition.value_or(0), autrePosition);
    QCOMPARE(RelaisDuDossard(m_base.db, m_courses.at(course), dossard), trouve.relais);
}

// The team time is the cumulative time of the last leg when the team has a
// result on every leg; the detail holds one item per leg.
void TestEkiden::teamTime_data()
{
    QTest::addColumn<QList<qint64>>("cumuls"); // per leg; kSansLigne: no result
    QTest::addColumn<QList<int>>("sansTexte"); // legs whose result has no leg time
    QTest::addColumn<int>("jusquA");
    QTest::addColumn<qint64>("temps");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QList<int>>("numeros"); // the legs' OrdreEdit; empty: 1, 2, 3

    const qint64 vide = 99999999;
    // The detail lists the leg times of the results present, in leg order.
    QTest::newRow("complete") << QList<qint64>{3000, 6000, 9000} << QList<int>{} << 0 << qint64(9000) << "(p1,p2,p3)"
                              << QList<int>{};
    QTest::newRow("leg missing") << QList<qint64>{3000, kSansLigne, 9000} << QList<int>{} << 0 << vide << "(p1,p3)"
                                 << QList<int>{};
    QTest::newRow("first leg missing") << QList<qint64>{kSansLigne, 6000, 9000} << QList<int>{} << 0 << vide
                                       << "(p2,p3)" << QList<int>{};
    QTest::newRow("first leg time missing")
        << QList<qint64>{3000, 6000, 9000} << QList<int>{0} << 0 << qint64(9000) << "(p2,p3)" << QList<int>{};
    QTest::newRow("second leg time missing")
        << QList<qint64>{3000, 6000, 9000} << QList<int>{1} << 0 << qint64(9000) << "(p1,,p3)" << QList<int>{};
    QTest::newRow("last without time") << QList<qint64>{3000, 6000, vide} << QList<int>{} << 0 << vide << "(p1,p2,p3)"
                                       << QList<int>{};
    QTest::newRow("last cleared") << QList<qint64>{3000, 6000, kNul} << QList<int>{} << 0 << vide << "(p1,p2,p3)"
                                  << QList<int>{};
    QTest::newRow("no result") << QList<qint64>{kSansLigne, kSansLigne, kSansLigne} << QList<int>{} << 0 << vide << "()"
                               << QList<int>{};
    QTest::newRow("after leg 2") << QList<qint64>{3000, 6000, kSansLigne} << QList<int>{} << 2 << qint64(6000)
                                 << "(p1,p2)" << QList<int>{};
    QTest::newRow("after leg 2, missing")
        << QList<qint64>{kSansLigne, 6000, 9000} << QList<int>{} << 2 << vide << "(p2)" << QList<int>{};
    // The last leg must be numbered as the count of legs: a leg number
    // skipped leaves every team incomplete, ranked up to the legs before it.
    QTest::newRow("legs 1, 2, 4") << QList<qint64>{3000, 6000, 9000} << QList<int>{} << 0 << vide << "(p1,p2,p3)"
                                  << QList<int>{1, 2, 4};
    QTest::newRow("legs 1, 2, 4, after leg 2")
        << QList<qint64>{3000, 6000, 9000} << QList<int>{} << 2 << qint64(6000) << "(p1,p2)" << QList<int>{1, 2, 4};
    QTest::newRow("legs 1, 2, 4, after leg 4")
        << QList<qint64>{3000, 6000, 9000} << QList<int>{} << 4 << vide << "(p1,p2,p3)" << QList<int>{1, 2, 4};
    QTest::newRow("legs 0, 1, 2") << QList<qint64>{3000, 6000, 9000} << QList<int>{} << 0 << vide << "(p1,p2,p3)"
                                  << QList<int>{0, 1, 2};
    QTest::newRow("legs 2, 3, 4, after leg 3")
        << QList<qint64>{3000, 6000, 9000} << QList<int>{} << 3 << vide << "(p1,p2)" << QList<int>{2, 3, 4};
}

void TestEkiden::teamTime()
{
    QFETCH(QList<qint64>, cumuls);
    QFETCH(QList<int>, sansTexte);
    QFETCH(int, jusquA);
    QFETCH(QList<int>, numeros);
    if (numeros.isEmpty())
        numeros = {1, 2, 3};
    for (int i = 0; i < 3; ++i)
        m_base.db.exec("UPDATE tCourse SET OrdreEdit = ? WHERE NoCourse = ?", {numeros.at(i), m_courses.at(i)});
    const qint64 team = engagement(equipe("T"), {11, 12, 13});
    qsizetype presents = 0;
    for (int i = 0; i < cumuls.size(); ++i) {
        if (cumuls.at(i) == kSansLigne)
            continue;
        resultat(team, i, enValeur(cumuls.at(i)), sansTexte.contains(i) ? QVariant() : QVariant(i + 1));
        if (jusquA == 0 || numeros.at(i) <= jusquA)
            ++presents;
    }
    const TempsEquipeEkiden t = CalculerTempsEquipe(m_base.db, qint32(m_ep), qint32(team), jusquA);
    QTEST(qint64(t.temps), "temps");
    QTEST(t.detail, "detail");
    QCOMPARE(t.complete, t.temps != 99999999);
    // The detailed print's legs: one per result counted.
    QCOMPARE(t.parcours.size(), presents);
    QCOMPARE(t.premierDossard.isNull(), presents == 0);
    // The whole event gives the same.
    QCOMPARE(CalculerTempsEquipes(m_base.db, qint32(m_ep), jusquA).value(qint32(team)).detail, t.detail);
}

// Ranking: complete teams within the filters by time, equal times by entry;
// incomplete ones lose their place unless every team is ranked; teams
// outside the filters keep theirs; no qualification mark changes.
void TestEkiden::ranking_data()
{
    QTest::addColumn<QString>("sexe");
    QTest::addColumn<bool>("toutes");
    QTest::addColumn<QList<QVariant>>("places"); // A, B (tie with A, entered later), C (incomplete), F (woman)

    QTest::newRow("default") << "" << false << QList<QVariant>{2, 3, QVariant(), 1};
    QTest::newRow("every team") << "" << true << QList<QVariant>{2, 3, 4, 1};
    QTest::newRow("men only") << "M" << false << QList<QVariant>{1, 2, QVariant(), 77};
    QTest::newRow("women only") << "F" << true << QList<QVariant>{77, 77, 77, 1};
}

void TestEkiden::ranking()
{
    QFETCH(QString, sexe);
    QFETCH(bool, toutes);
    QFETCH(QList<QVariant>, places);
    QList<qint64> teams;
    teams << engagement(equipe("A"), {11, 12, 13}) << engagement(equipe("B"), {21, 22, 23})
          << engagement(equipe("C"), {31, 32, 33}) << engagement(equipe("F", "SE", "F"), {41, 42, 43}, "075001", "F");
    const QList<QList<qint64>> cumuls{
        {3000, 6000, 9000}, {3000, 6000, 9000}, {3000, 6000, kSansLigne}, {3000, 6000, 8000}};
    for (int t = 0; t < teams.size(); ++t)
        for (int leg = 0; leg < 3; ++leg)
            if (cumuls.at(t).at(leg) != kSansLigne)
                resultat(teams.at(t), leg, cumuls.at(t).at(leg), 3000);
    m_base.db.exec("UPDATE tEngagementEkiden SET Place = 77, Qualif = 'q'");
    CriteresFiltreEquipe criteres;
    criteres.sexe = sexe;
    criteres.equipeTouteClasse = toutes;
    CalculerPlaceEkiden(m_base.db, qint32(m_ep), criteres);
    for (int t = 0; t < teams.size(); ++t)
        QCOMPARE(champ("SELECT Place FROM tEngagementEkiden WHERE NoEngagement = ?", {teams.at(t)}), places.at(t));
    // Every time written; the marks stay, the incomplete team's too.
    QCOMPARE(champ("SELECT PerformanceCumul FROM tEngagementEkiden WHERE NoEngagement = ?", {teams.at(0)}).toString(),
             "1h30'00''");
    QCOMPARE(champ("SELECT PerformanceCumulN FROM tEngagementEkiden WHERE NoEngagement = ?", {teams.at(2)}).toInt(),
             99999999);
    QCOMPARE(test::firstColumn(m_base.db, "SELECT COALESCE(Qualif, '-') FROM tEngagementEkiden ORDER BY NoEngagement"),
             (QStringList{"q", "q", "q", "q"}));
    QCOMPARE(champ("SELECT DetailC FROM tEngagementEkiden WHERE NoEngagement = ?", {teams.at(2)}).toString(),
             "(p3000,p3000)");
    // The page's list follows the filters.
    PorteeEquipesEkiden portee{.noEpreuveEk = qint32(m_ep), .criteres = criteres};
    const QList<EquipeEkidenRow> shown = GetEquipesEkiden(m_base.db, portee);
    QCOMPARE(shown.size(), qsizetype(std::count_if(places.cbegin(), places.cend(),
                                                   [](const QVariant &p) { return !p.isNull() && p.toInt() != 77; })));
}

// A team entry whose team is not filled in (or was deleted) is not listed
// nor numbered with the teams.
void TestEkiden::teamEntryWithoutTeamIsNotRanked()
{
    const qint64 a = engagement(equipe("A"), {11, 12, 13});
    const qint64 sans = engagement(equipe("Sans"), {21, 22, 23});
    m_base.db.exec("UPDATE tEngagementEkiden SET NoEquipe = NULL WHERE NoEngagement = ?", {sans});
    for (const qint64 e : {a, sans})
        for (int leg = 0; leg < 3; ++leg)
            resultat(e, leg, 3000 * (leg + 1), 3000);
    CalculerPlaceEkiden(m_base.db, qint32(m_ep));
    QCOMPARE(champ("SELECT Place FROM tEngagementEkiden WHERE NoEngagement = ?", {a}), QVariant(1));
    QVERIFY(champ("SELECT Place FROM tEngagementEkiden WHERE NoEngagement = ?", {sans}).isNull());
    const QList<EquipeEkidenRow> shown = GetEquipesEkiden(m_base.db, {.noEpreuveEk = qint32(m_ep), .criteres = {}});
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().noEngagement, qint32(a));
}

// Qualification of the teams shown: the team's category and sex criterion,
// then "TC"; one club and one sex; within the criterion's minimum time, or
// whatever the time, incomplete teams shown too, when it has none. A number
// of teams of the criterion adds no rule.
void TestEkiden::qualification_data()
{
    QTest::addColumn<QList<QVariantList>>("criteres"); // categorie, sexe, perfminn, nbathleteqind
    QTest::addColumn<QString>("attendu");              // marks of A (9000), B (9500), Mixed (8000), Incomplete

    QTest::newRow("no criteria") << QList<QVariantList>{} << "----";
    QTest::newRow("time limit") << QList<QVariantList>{{"SE", "M", 9000, QVariant()}} << "q---";
    QTest::newRow("limit 0 is none") << QList<QVariantList>{{"SE", "M", 0, QVariant()}} << "qq-q";
    QTest::newRow("no limit") << QList<QVariantList>{{"SE", "M", QVariant(), QVariant()}} << "qq-q";
    QTest::newRow("a count is no rule") << QList<QVariantList>{{"SE", "M", QVariant(), 1}} << "qq-q";
    QTest::newRow("count and time") << QList<QVariantList>{{"SE", "M", 9000, 1}} << "q---";
    QTest::newRow("all categories") << QList<QVariantList>{{"TC", "M", 9500, QVariant()}} << "qq--";
    QTest::newRow("other sex") << QList<QVariantList>{{"SE", "F", QVariant(), QVariant()}} << "----";
    QTest::newRow("category then TC") << QList<QVariantList>{{"SE", "M", 8000, QVariant()},
                                                             {"TC", "M", 9500, QVariant()}}
                                      << "qq--";
}

void TestEkiden::qualification()
{
    QFETCH(QList<QVariantList>, criteres);
    QFETCH(QString, attendu);
    const qint64 a = engagement(equipe("A"), {11, 12, 13});
    const qint64 b = engagement(equipe("B"), {21, 22, 23});
    const qint64 mixte = engagement(equipe("Mixte"), {31, 32, 33});
    m_base.db.exec("UPDATE tAthlete SET NoClub = '069001' WHERE Nom = 'A32'");
    const qint64 incomplete = engagement(equipe("I"), {41, 42, 43});
    const QList<QPair<qint64, qint64>> temps{{a, 9000}, {b, 9500}, {mixte, 8000}};
    for (const auto &[team, t] : temps) {
        resultat(team, 0, 3000, 3000);
        resultat(team, 1, 6000, 3000);
        resultat(team, 2, t, t - 6000);
    }
    resultat(incomplete, 0, 3000, 3000);
    for (const QVariantList &c : criteres)
        m_base.insert("INSERT INTO tQualifCourse (NoEpreuveCompetition, Categorie, Sexe, PerfMinN, NbAthleteQInd) "
                      "VALUES (?, ?, ?, ?, ?)",
                      {m_ep, c.at(0), c.at(1), c.at(2), c.at(3)});
    m_base.db.exec("UPDATE tEngagementEkiden SET Qualif = 'q'");
    // Every team shown, the incomplete one too.
    CalculerPlaceEkiden(m_base.db, qint32(m_ep), {.equipeTouteClasse = true});
    GetQualifEquipeEkiden(m_base.db, qint32(m_ep), {.equipeTouteClasse = true});
    QString marks;
    for (qint64 team : {a, b, mixte, incomplete})
        marks += champ("SELECT Qualif FROM tEngagementEkiden WHERE NoEngagement = ?", {team}).toString() == "q"
                     ? QLatin1Char('q')
                     : QLatin1Char('-');
    QCOMPARE(marks, attendu);
}

void TestEkiden::conditions_data()
{
    QTest::addColumn<QList<QVariantList>>("criteres"); // categorie, sexe, nbathleteqind, perfmin
    QTest::addColumn<QString>("texte");

    QTest::newRow("none") << QList<QVariantList>{} << "Qualif: ";
    QTest::newRow("count") << QList<QVariantList>{{"SE", "M", 3, QVariant()}} << "Qualif: SEM->3";
    QTest::newRow("both") << QList<QVariantList>{{"SE", "M", 3, "1h00'00''"}} << "Qualif: SEM->3 ou 1h00'00''";
    QTest::newRow("time") << QList<QVariantList>{{"SE", "F", QVariant(), "1h00'00''"}} << "Qualif: SEF->1h00'00''";
    QTest::newRow("two") << QList<QVariantList>{{"VE", "M", 2, QVariant()}, {"SE", "M", 3, QVariant()}}
                         << "Qualif: SEM->3; VEM->2";
    QList<QVariantList> many;
    for (int i = 0; i < 40; ++i)
        many << QVariantList{"SE", "M", 100 + i, QVariant()};
    QTest::newRow("cut at 255") << many << QString();
}

void TestEkiden::conditionsInTheCriteriaOrder_data()
{
    QTest::addColumn<QString>("champ");
    QTest::addColumn<bool>("decroissant");
    QTest::addColumn<QString>("texte");
    QTest::newRow("by category") << "categorie" << false << "Qualif: SEM->3; VEM->2";
    QTest::newRow("by category, descending") << "categorie" << true << "Qualif: VEM->2; SEM->3";
    QTest::newRow("by qualified") << "nbathleteqind" << false << "Qualif: VEM->2; SEM->3";
    QTest::newRow("by qualified, descending") << "nbathleteqind" << true << "Qualif: SEM->3; VEM->2";
}

// The conditions follow the sort of the criteria grid that prints.
void TestEkiden::conditionsInTheCriteriaOrder()
{
    QFETCH(QString, champ);
    QFETCH(bool, decroissant);
    QFETCH(QString, texte);
    m_base.insert("INSERT INTO tQualifCourse (NoEpreuveCompetition, Categorie, Sexe, NbAthleteQInd) "
                  "VALUES (?, 'VE', 'M', 2), (?, 'SE', 'M', 3)",
                  {m_ep, m_ep});
    QCOMPARE(ConditionsQualifEkiden(m_base.db, qint32(m_ep), {.champ = champ, .decroissant = decroissant}), texte);
}

void TestEkiden::conditions()
{
    QFETCH(QList<QVariantList>, criteres);
    QFETCH(QString, texte);
    for (const QVariantList &c : criteres)
        m_base.insert("INSERT INTO tQualifCourse (NoEpreuveCompetition, Categorie, Sexe, NbAthleteQInd, PerfMin) "
                      "VALUES (?, ?, ?, ?, ?)",
                      {m_ep, c.at(0), c.at(1), c.at(2), c.at(3)});
    const QString s = ConditionsQualifEkiden(m_base.db, qint32(m_ep));
    if (texte.isEmpty()) {
        QCOMPARE(s.size(), 255);
        QVERIFY(s.startsWith("Qualif: SEM->100; SEM->101"));
    } else {
        QCOMPARE(s, texte);
    }
}

// Quotes in a team's name, comment or participant type are values like any
// other: the filters find them and nothing else.
void TestEkiden::quotesInFilters()
{
    const QString drole = QStringLiteral("L'\"équipe\" ') OR 1=1 --");
    const qint64 a = engagement(equipe(drole, "SE", "M", drole, "C'\""), {11, 12, 13});
    const qint64 b = engagement(equipe("Autre", "SE", "M", "x"), {21, 22, 23});
    for (qint64 team : {a, b}) {
        resultat(team, 0, 3000, 3000);
        resultat(team, 1, 6000, 3000);
        resultat(team, 2, 9000, 3000);
    }
    CriteresFiltreEquipe f;
    f.commentaire = drole;
    f.typeParticipant = "C'\"";
    CalculerPlaceEkiden(m_base.db, qint32(m_ep), f);
    QCOMPARE(champ("SELECT Place FROM tEngagementEkiden WHERE NoEngagement = ?", {a}).toInt(), 1);
    QVERIFY(champ("SELECT Place FROM tEngagementEkiden WHERE NoEngagement = ?", {b}).isNull());
    const QList<EquipeEkidenRow> rows = GetEquipesEkiden(m_base.db, {.noEpreuveEk = qint32(m_ep), .criteres = f});
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().nomEquipe, drole);
}

// The proposals of the Ekiden code replace the event's criteria, whichever
// leg asks: rows keyed by the event, reused in order, left-overs deleted.
void TestEkiden::criteriaOfTheEvent_data()
{
    QTest::addColumn<int>("existants");
    QTest::addColumn<QString>("sexe");
    QTest::addColumn<int>("attendus");

    QTest::addColumn<QVariant>("nbQEq");   // of the proposals
    QTest::addColumn<QVariant>("ligne");   // the leg's row afterwards
    QTest::addColumn<QVariant>("equipes"); // the leg's number of qualified teams, none without proposal

    QTest::newRow("3 over 5") << 5 << "M" << 3 << QVariant(4) << QVariant(4) << QVariant(4);
    QTest::newRow("3 over 2") << 2 << "M" << 3 << QVariant(4) << QVariant(4) << QVariant(4);
    QTest::newRow("no proposal") << 2 << "F" << 0 << QVariant(4) << QVariant() << QVariant();
    // A proposal without number: the row keeps it Null, the race counts 0.
    QTest::newRow("no number of teams") << 0 << "M" << 3 << QVariant() << QVariant() << QVariant(0);
}

void TestEkiden::criteriaOfTheEvent()
{
    QFETCH(int, existants);
    QFETCH(QString, sexe);
    QFETCH(int, attendus);
    QFETCH(QVariant, nbQEq);
    QFETCH(QVariant, ligne);
    QFETCH(QVariant, equipes);
    for (const auto &[categorie, sexeProp, code, groupe] :
         QList<std::tuple<QString, QString, QString, QString>>{{"SE", "M", "296", "G1"},
                                                               {"VE", "M", "296", "G1"},
                                                               {"JU", "F", "296", "G1"},
                                                               {"SE", "M", "001", "G2"},
                                                               {"SE", "F", "001", "G3"}})
        m_base.db.exec("INSERT INTO tClassementQualif (NoTypeCompet, CodeAppel, Categorie, Sexe, NiveauCompet, "
                       "CodeCommun, NbAthleteQInd, NbQEq) VALUES ('2', ?, ?, ?, 'N', ?, 3, ?)",
                       {code, categorie, sexeProp, groupe, nbQEq});
    QList<qint32> cles;
    for (int i = 0; i < existants; ++i)
        cles << AddCritereQualifEkiden(m_base.db, qint32(m_ep));
    const BilanImportQualif b = UpdateQualifEkiden(m_base.db, m_courses.at(1), {"SE", sexe, "2", "N", {}, {}});
    QCOMPARE(b.proposes, qsizetype(attendus));
    const QList<QualifCourseRow> rows = LireCriteresEpreuveEkiden(m_base.db, qint32(m_ep));
    QCOMPARE(rows.size(), attendus);
    QCOMPARE(m_base.count("SELECT count(*) FROM tQualifCourse WHERE NoCourse IS NOT NULL"), 0);
    for (const QualifCourseRow &r : rows)
        QVERIFY(cles.contains(r.noQualifCourse) || cles.size() < attendus);
    QCOMPARE(champ("SELECT NbQEq FROM tCourse WHERE NoCourse = ?", {m_courses.at(1)}), ligne);
    QCOMPARE(b.nbEquipeQ ? QVariant(*b.nbEquipeQ) : QVariant(), equipes);
}

// Saving a leg gives every leg of the relay its category and sex, none as
// an empty text; a runner found on a result of the race by athlete or bib.
void TestEkiden::legsShareCategoryAndSex()
{
    m_base.db.exec("UPDATE tCourse SET Categorie = 'CA', Sexe = 'M'");
    const qint64 individuelle =
        m_base.insert("INSERT INTO tEpreuveCompetitionInd (NoCompetition, NomEpreuve) VALUES (?, 'Cross')", {m_compet});
    const qint32 autre = qint32(m_base.insert(
        "INSERT INTO tCourse (NoEpreuveCompetitionInd, Categorie, Sexe) VALUES (?, 'JU', 'F')", {individuelle}));
    m_base.db.exec("UPDATE tCourse SET Categorie = 'SE', Sexe = NULL WHERE NoCourse = ?", {m_courses.at(2)});
    PartagerCategorieSexeEkiden(m_base.db, m_courses.at(2));
    QCOMPARE(m_base.count("SELECT count(*) FROM tCourse WHERE NoEpreuveCompetitionEk = ? AND Categorie = 'SE' "
                          "AND Sexe = ''",
                          {m_ep}),
             3);
    QCOMPARE(champ("SELECT Sexe FROM tCourse WHERE NoCourse = ?", {autre}).toString(), "F");

    const qint64 team = engagement(equipe("T"), {11, 12, 13});
    const qint64 r = resultat(team, 0, 3000, 3000);
    const QVariant athlete = champ("SELECT NoAthlete FROM tCompositionRelais WHERE Dossard = 11", {});
    QCOMPARE(ResultatDuCoureur(m_base.db, m_courses.at(0), ChampRelais::Dossard, 11), std::optional<qint32>(qint32(r)));
    QCOMPARE(ResultatDuCoureur(m_base.db, m_courses.at(0), ChampRelais::Athlete, athlete),
             std::optional<qint32>(qint32(r)));
    QCOMPARE(ResultatDuCoureur(m_base.db, m_courses.at(0), ChampRelais::Dossard, 11, qint32(r)), std::nullopt);
    QCOMPARE(ResultatDuCoureur(m_base.db, m_courses.at(1), ChampRelais::Dossard, 11), std::nullopt);
    QCOMPARE(ResultatDuCoureur(m_base.db, m_courses.at(0), ChampRelais::Dossard, QVariant()), std::nullopt);
}

// The print lines: one per team, or per pair of legs in detail; a team
// without any leg result prints one line.
void TestEkiden::printRows_data()
{
    QTest::addColumn<bool>("detail");
    QTest::addColumn<bool>("classees");
    QTest::addColumn<QStringList>("lignes"); // team:ordreedit:nomcourse0|nomcourse1:dossarddiz

    QTest::newRow("simple") << false << true << QStringList{"B:0:|:21", "A:0:|:11", "Vide:0:|:0"};
    QTest::newRow("detailed") << true << true
                              << QStringList{"B:0:Relais 1 :|Relais 2 ::21", "B:2:Relais 3 :|:21",
                                             "A:0:Relais 1 :|Relais 2 ::11", "A:2:Relais 3 :|:11", "Vide:0:|:0"};
    // Teams without a place yet (no ranking made): each team's lines stay
    // together under its heading.
    QTest::newRow("detailed, not ranked")
        << true << false
        << QStringList{"A:0:Relais 1 :|Relais 2 ::11", "A:2:Relais 3 :|:11", "B:0:Relais 1 :|Relais 2 ::21",
                       "B:2:Relais 3 :|:21", "Vide:0:|:0"};
}

void TestEkiden::printRows()
{
    QFETCH(bool, detail);
    QFETCH(bool, classees);
    const qint64 a = engagement(equipe("A"), {11, 12, 13});
    const qint64 b = engagement(equipe("B"), {21, 22, 23});
    engagement(equipe("Vide"), {31, 32, 33});
    for (const auto &[team, fin] : QList<QPair<qint64, int>>{{a, 9000}, {b, 8000}}) {
        resultat(team, 0, 3000, 3000);
        resultat(team, 1, 6000, 3000);
        resultat(team, 2, fin, fin - 6000);
    }
    if (classees)
        CalculerPlaceEkiden(m_base.db, qint32(m_ep), {.equipeTouteClasse = true});
    QStringList lignes;
    for (const QVariantMap &l :
         LignesResultatsEkiden(m_base.db, qint32(m_ep), {.detail = detail, .criteres = {.equipeTouteClasse = true}}))
        lignes << QString("%1:%2:%3|%4:%5")
                      .arg(l.value("nomequipe").toString())
                      .arg(l.value("ordreedit").toInt())
                      .arg(l.value("nomcourse0").toString(), l.value("nomcourse1").toString())
                      .arg(l.value("dossarddiz").toInt());
    QTEST(lignes, "lignes");
}

// After leg 2: the teams with legs 1 and 2, ranked by their time there; the
// stored ranking is left alone. The title names the legs up to the second.
void TestEkiden::printAfterLeg()
{
    const qint64 a = engagement(equipe("A"), {11, 12, 13});
    const qint64 b = engagement(equipe("B"), {21, 22, 23});
    const qint64 c = engagement(equipe("C"), {31, 32, 33});
    resultat(a, 0, 3000, 3000);
    resultat(a, 1, 6500, 3500);
    resultat(a, 2, 9000, 2500);
    resultat(b, 0, 3100, 3100);
    resultat(b, 1, 6000, 2900);
    resultat(c, 0, 2000, 2000);
    CalculerPlaceEkiden(m_base.db, qint32(m_ep));
    const QString stored = "SELECT group_concat(ifnull(Place, '-') || '/' || PerformanceCumulN) FROM tEngagementEkiden";
    const QVariant before = champ(stored, {});
    QStringList lignes;
    for (const QVariantMap &l : LignesResultatsEkiden(m_base.db, qint32(m_ep), {.jusquA = 2}))
        lignes << QString("%1:%2:%3:%4")
                      .arg(l.value("place").toInt())
                      .arg(l.value("nomequipe").toString(), l.value("performancecumul").toString(),
                           l.value("detailc").toString());
    QCOMPARE(lignes, (QStringList{"1:B:1h00'00'':(p3100,p2900)", "2:A:1h05'00'':(p3000,p3500)"}));
    QCOMPARE(champ(stored, {}), before);
    QCOMPARE(CoursesJusqua(m_base.db, qint32(m_ep), 2), (QStringList{"Relais 1", "Relais 2"}));
    // Asked beyond the last leg: every leg; a leg number missing from the
    // sequence ends the list there.
    QCOMPARE(CoursesJusqua(m_base.db, qint32(m_ep), 5), (QStringList{"Relais 1", "Relais 2", "Relais 3"}));
    m_base.db.exec("UPDATE tCourse SET OrdreEdit = 4 WHERE NomCourse = 'Relais 2' AND NoEpreuveCompetitionEk = ?",
                   {m_ep});
    QCOMPARE(CoursesJusqua(m_base.db, qint32(m_ep), 3), QStringList{"Relais 1"});
}

// The sheet: the event's line on its first leg with its conditions, the
// qualified teams linked to it with their league and department.
void TestEkiden::qualifiedSheet()
{
    const qint64 a = engagement(equipe("A"), {11, 12, 13});
    const qint64 b = engagement(equipe("B"), {21, 22, 23});
    m_base.db.exec("UPDATE tEquipe SET NoLigue = 'IDF', NoDept = '75'");
    m_base.db.exec("UPDATE tEngagementEkiden SET Qualif = 'q', Place = 1, PerformanceCumulN = 9000, "
                   "PerformanceCumul = ? WHERE NoEngagement = ?",
                   {QStringLiteral("1h30'00''"), a});
    m_base.db.exec("UPDATE tEngagementEkiden SET Place = 2, PerformanceCumulN = 9500 WHERE NoEngagement = ?", {b});
    m_base.insert("INSERT INTO tQualifCourse (NoEpreuveCompetition, Categorie, Sexe, NbAthleteQInd) "
                  "VALUES (?, 'SE', 'M', 3)",
                  {m_ep});
    const FeuilleQualifEkiden f = LignesQualifiesEkiden(m_base.db, {.noCompetition = qint32(m_compet)});
    QCOMPARE(f.epreuves.size(), 1);
    QCOMPARE(f.epreuves.first().value("nocourse").toInt(), m_courses.first());
    QCOMPARE(f.epreuves.first().value("condqualif").toString(), "Qualif: SEM->3");
    QCOMPARE(f.equipes.size(), 1);
    QCOMPARE(f.equipes.first().value("liguedept").toString(), "IDF / 75");
    QCOMPARE(f.equipes.first().value("cumul").toString(), "1h30'00''");
    QCOMPARE(f.equipes.first().value("nocourse").toInt(), m_courses.first());
}

// The whole competition: one line per event by event name, each on its
// first leg with its own conditions (none: "Qualif: "), then the teams
// marked "q" by event number and place, each linked to its event's line.
void TestEkiden::qualifiedSheetOfTheCompetition()
{
    const qint64 autre = m_base.insert(
        "INSERT INTO tEpreuveCompetitionEk (NoCompetition, NomEpreuve) VALUES (?, 'Ancien relais')", {m_compet});
    // Its legs typed out of order: the second leg first.
    const qint64 autre2 = m_base.insert(
        "INSERT INTO tCourse (NoEpreuveCompetitionEk, OrdreEdit, NomCourse) VALUES (?, 2, 'Ancien 2')", {autre});
    const qint64 autre1 = m_base.insert(
        "INSERT INTO tCourse (NoEpreuveCompetitionEk, OrdreEdit, NomCourse) VALUES (?, 1, 'Ancien 1')", {autre});
    QVERIFY(autre2 < autre1);
    m_base.insert("INSERT INTO tQualifCourse (NoEpreuveCompetition, Categorie, Sexe, NbAthleteQInd) "
                  "VALUES (?, 'SE', 'M', 2)",
                  {m_ep});
    // Event, team, place, mark; the teams of the later event typed first.
    const QList<std::tuple<qint64, QString, int, QString>> equipes{{autre, "W", 2, "q"}, {autre, "X", 1, "q"},
                                                                   {autre, "Y", 3, ""},  {m_ep, "B", 2, "q"},
                                                                   {m_ep, "A", 1, "q"},  {m_ep, "C", 3, "Q"}};
    for (const auto &[ep, nom, place, qualif] : equipes) {
        const qint64 e = m_base.insert("INSERT INTO tEquipe (NoCompetition, NomEquipe, Categorie, Sexe) "
                                       "VALUES (?, ?, 'SE', 'M')",
                                       {m_compet, nom});
        m_base.insert("INSERT INTO tEngagementEkiden (NoEpreuveCompetition, NoEquipe, Place, Qualif) "
                      "VALUES (?, ?, ?, ?)",
                      {ep, e, place, qualif});
    }
    const FeuilleQualifEkiden f = LignesQualifiesEkiden(m_base.db, {.noCompetition = qint32(m_compet)});
    QStringList epreuves;
    for (const QVariantMap &l : f.epreuves)
        epreuves << QStringLiteral("%1|%2|%3")
                        .arg(l.value("nocourse").toString(), l.value("nomepreuve").toString(),
                             l.value("condqualif").toString());
    QCOMPARE(epreuves, (QStringList{QStringLiteral("%1|Ancien relais|Qualif: ").arg(autre1),
                                    QStringLiteral("%1|Relais|Qualif: SEM->2").arg(m_courses.first())}));
    QStringList equipesQ;
    for (const QVariantMap &l : f.equipes)
        equipesQ << QStringLiteral("%1|%2|%3")
                        .arg(l.value("place").toString(), l.value("nomequipe").toString(),
                             l.value("nocourse").toString());
    QCOMPARE(equipesQ, (QStringList{QStringLiteral("1|A|%1").arg(m_courses.first()),
                                    QStringLiteral("2|B|%1").arg(m_courses.first()),
                                    QStringLiteral("1|X|%1").arg(autre1), QStringLiteral("2|W|%1").arg(autre1)}));
}

// The times shifted by one row on leg 2 from team B's row (A, B, C in
// place order): the cumulative times move in both entry modes, the leg
// times stay; team A, above the row, keeps its time.
void TestEkiden::shiftOnALeg_data()
{
    QTest::addColumn<bool>("parcours");    // leg times typed, cumulative ones follow
    QTest::addColumn<bool>("versLaFin");   // shifted toward the end
    QTest::addColumn<QStringList>("legs"); // "team:cumulative:leg time" on legs 2 and 3, "-" for none

    // The cumulative times move from B's row, whichever time is typed; no
    // leg time moves or is derived again, and leg 3 stays as it was.
    const QStringList versLaFin{"A:2000:1000", "B:-:1100", "C:2200:2200", "A:3000:1000", "B:3300:1100", "C:3600:200"};
    const QStringList versLeDebut{"A:2000:1000", "B:3400:1100", "C:-:2200", "A:3000:1000", "B:3300:1100", "C:3600:200"};
    QTest::newRow("cumulative, toward the end") << false << true << versLaFin;
    QTest::newRow("cumulative, toward the start") << false << false << versLeDebut;
    QTest::newRow("leg times, toward the end") << true << true << versLaFin;
    QTest::newRow("leg times, toward the start") << true << false << versLeDebut;
}

void TestEkiden::shiftOnALeg()
{
    QFETCH(bool, parcours);
    QFETCH(bool, versLaFin);
    QFETCH(QStringList, legs);
    m_base.db.exec("UPDATE tCompetition SET SaisieTempsParcours = ?", {Database::toStored(parcours)});
    const QList<std::pair<QString, QList<int>>> equipes{{"A", {1000, 1000, 2000, 1000, 3000, 1000}},
                                                        {"B", {1100, 1100, 2200, 1100, 3300, 1100}},
                                                        {"C", {1200, 1200, 3400, 2200, 3600, 200}}};
    qint64 ligneB = 0;
    int place = 0;
    for (const auto &[nom, temps] : equipes) {
        const qint64 e = engagement(equipe(nom), {kNul, kNul, kNul});
        for (int leg = 0; leg < 3; ++leg) {
            const qint64 r = resultat(e, leg, temps.at(2 * leg), temps.at(2 * leg + 1));
            if (leg == 1) {
                m_base.db.exec("UPDATE tResultat SET Place = ? WHERE NoResultat = ?", {++place, r});
                if (nom == QLatin1String("B"))
                    ligneB = r;
            }
        }
    }
    // B's row and C's are written.
    QCOMPARE(DecaleTemps(m_base.db, chargerContexte(m_base.db, m_courses.at(1)), ligneB, versLaFin), 2);
    QStringList lues;
    for (int leg = 1; leg < 3; ++leg)
        for (const QVariantMap &r :
             m_base.db.rows("SELECT q.NomEquipe, r.PerformanceN, r.PerformanceIndN FROM tResultat r "
                            "JOIN tCompositionRelais c ON c.NoCompositionRelais = r.NoCompositionRelais "
                            "JOIN tEngagementEkiden e ON e.NoEngagement = c.NoEngagement "
                            "JOIN tEquipe q ON q.NoEquipe = e.NoEquipe WHERE r.NoCourse = ? ORDER BY q.NomEquipe",
                            {m_courses.at(leg)})) {
            const auto texte = [&r](const char *champ) {
                const QVariant v = r.value(champ);
                return v.isNull() ? QStringLiteral("-") : v.toString();
            };
            lues << texte("nomequipe") + ":" + texte("performancen") + ":" + texte("performanceindn");
        }
    QCOMPARE(lues, legs);
}

// The places of a leg: by cumulative time, no ties (equal times by entry
// order), a status keeps its fixed place, and rows without a runner yet
// take part.
void TestEkiden::legPlaces()
{
    const qint64 a = engagement(equipe("A"), {11, 12, 13});
    const qint64 b = engagement(equipe("B"), {21, 22, 23});
    const qint64 c = engagement(equipe("C"), {31, 32, 33});
    const qint64 d = engagement(equipe("D"), {41, 42, 43});
    const qint64 ra = resultat(a, 1, 10500, 5000);
    const qint64 rb = resultat(b, 1, 10450, 5000);
    const qint64 rc = resultat(c, 1, 10500, 5000);
    const qint64 rd = resultat(d, 1, 99999999, 99999999);
    m_base.db.exec("UPDATE tResultat SET Performance = 'DNF' WHERE NoResultat = ?", {rd});
    const qint64 sansTemps = resultat(d, 2, QVariant());
    m_base.db.exec("UPDATE tResultat SET NoCourse = ? WHERE NoResultat = ?", {m_courses.at(1), sansTemps});
    QCOMPARE(CalculerPlaceRelais(m_base.db, m_courses.at(1)), 5);
    const auto places = [&] {
        QList<int> p;
        for (qint64 r : {ra, rb, rc, rd, sansTemps})
            p << champ("SELECT Place FROM tResultat WHERE NoResultat = ?", {r}).toInt();
        return p;
    };
    QCOMPARE(places(), (QList<int>{2, 1, 3, 9999991, 4}));
    // A deletion closes the gap; the first row keeps its place.
    m_base.db.exec("DELETE FROM tResultat WHERE NoResultat = ?", {ra});
    m_base.db.exec("UPDATE tResultat SET Place = Place + 4 WHERE NoResultat <> ? AND Place < 9999990", {rd});
    CalculerPlaceRelais(m_base.db, m_courses.at(1), NumerotationRelais::ApresSuppression);
    QCOMPARE(places().mid(1), (QList<int>{5, 6, 9999991, 7}));
}

// A bib list on a leg: each bib's leg placed next with its times; a bib on
// no leg, or a leg already in the race, is reported and adds nothing.
void TestEkiden::bibList()
{
    const qint64 a = engagement(equipe("A"), {11, 12, 13});
    const qint64 b = engagement(equipe("B"), {21, 22, 23});
    engagement(equipe("C"), {31, 32, 33});
    resultat(a, 0, 3000, 3000);
    resultat(b, 0, 3100, 3100);
    const BilanDossardsRelais bilan =
        ImportDossardsRelais(m_base.db, m_courses.at(1),
                             {{22, 6000, 1}, {99, 6100, 2}, {12, 2900, 3}, {22, 6200, 4}, {11, 6300, 5}, {32, 0, 6}});
    QCOMPARE(bilan.ajoutes, 3);
    // 11 is the first leg's runner: no runner of the second.
    QCOMPARE(bilan.inconnus.size(), 2);
    QCOMPARE(bilan.inconnus.first().ligne, 2);
    QCOMPARE(bilan.inconnus.last().ligne, 5);
    QCOMPARE(bilan.deja.size(), 1);
    QCOMPARE(bilan.deja.first().ligne, 4);
    QStringList rows;
    QSqlQuery q = m_base.db.query("SELECT c.Dossard, r.Place, r.PerformanceN, r.PerformanceIndN FROM tResultat r "
                                  "JOIN tCompositionRelais c ON c.NoCompositionRelais = r.NoCompositionRelais "
                                  "WHERE r.NoCourse = ? ORDER BY r.Place",
                                  {m_courses.at(1)});
    while (q.next())
        rows << QString("%1:%2:%3:%4")
                    .arg(q.value(0).toInt())
                    .arg(q.value(1).toInt())
                    .arg(q.value(2).toInt())
                    .arg(q.value(3).isNull() ? QString("-") : q.value(3).toString());
    // Bib 12's time is below its team's at leg 1: no leg time (empty, as
    // when it is typed). Bib 32 without a time: a new row, both times the
    // empty marker.
    QCOMPARE(rows, (QStringList{"22:1:6000:2900", "12:2:2900:-", "32:3:99999999:99999999"}));
}

QTEST_GUILESS_MAIN(TestEkiden)
#include "tst_ekiden.moc"
