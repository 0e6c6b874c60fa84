/*
 * Checks the lookup functions of the reference module against a real database: athletes and
 * licensees, list entries, event masks, licence numbers, master clubs and cleared cells. Each test
 * builds its own Fixture, so rows inserted or tables dropped by one test do not reach the next.
 * The athlete tests share the rows written by athletes(), and their expected numbers and row
 * counts depend on them. Table-driven tests take their cases from the slot of the same name ending
 * in _data, where plain integers stand for outcomes; origine() turns the search's codes into the
 * enum.
 */
#include "RefFixture.h"

#include "core/ErrorHandler.h"
#include "reference/AthleteLookup.h"
#include "reference/GridCells.h"
#include "reference/ReferenceAdapter.h"
#include "testsupport/Failures.h"

#include <QTest>

using namespace qp;
using namespace qp::reference;
using namespace qp::schema;
using reftest::Fixture;

namespace
{
// The search's outcome under the numbers the search's cases are written with.
OrigineAthlete origine(int code)
{
    // Only the negative codes have a case; 0 in the result column falls to the default and means
    // that nothing was found.
    switch (code) {
    case -1:
        return OrigineAthlete::Competition;
    case -2:
        return OrigineAthlete::Licencies;
    case -3:
        return OrigineAthlete::AutreCompetition;
    default:
        return OrigineAthlete::Aucune;
    }
}

// Athlete numbers are given explicitly because athleteOfACompetition compares them. Changing a row
// here can change the expected values of several cases at once, for example a third O'Neil Jean in
// competition 1 would break the count of 2.
void athletes(Database &db)
{
    // The values are bound in column order, so the apostrophe of O'Neil needs no doubling here,
    // unlike text written into the SQL itself.
    const QString sql =
        "INSERT INTO tAthlete (NoAthlete, NoCompetition, NoLicence, NoClub, Categorie, Sexe, Nom, Prenom,"
        " AnneeNaissance) VALUES (?,?,?,?,?,?,?,?,?)";
    db.exec(sql, {1, 1, "L1", "075001", "SE", "M", "O'Neil", "Jean", "1990"});
    // No licence, and sex F while the competition lookup asks for M.
    db.exec(sql, {2, 1, QVariant(), "075001", "SE", "F", "Durand", "Anne \"Nanou\"", "1991"});
    // The only athlete outside competition 1. His licence L3 is also in tLicencie, which lets the
    // search cases tell which source is asked first.
    db.exec(sql, {3, 2, "L3", "075002", "V1", "M", "Martin", "Paul", "1980"});
    // Same name, sex and category as athlete 1; only licence, club and birth year tell them apart.
    db.exec(sql, {4, 1, "L4", "075002", "SE", "M", "O'Neil", "Jean", "1992"});
    // Names as other tools or old files leave them: no first name, blanks
    // around a name.
    db.exec(sql, {5, 1, "L5", "075001", "SE", "M", "DUPONT", QVariant(), "1990"});
    db.exec(sql, {6, 1, "L6", "075001", "SE", "M", " LEROY", "Theo ", "1991"});
    // The first name is empty text here but NULL for athlete 5, so both forms of a missing first
    // name are covered.
    db.exec(sql, {7, 1, "L7", "075001", "SE", "M", "Dupuis", "", "1991"});
    // L9 exists only among the licensees, L3 in both tables. L10 has blanks stored after the name
    // and before the first name.
    db.exec("INSERT INTO tLicencie (NoLicence, Nom, Prenom, DateNaissance, Sexe, NoClub) VALUES "
            "('L9','Petit','Luc','1985-05-04','M','092001'),('L3','Martin','Paul','1980-01-01','M','075002'),"
            "('L8','Lefèvre','Élodie','1995-02-03','F','075002'),('L10','Blanc ',' Marie','1995-02-03','F','075002')");
}
} // namespace

class TestLookups : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs the private slots in the order of declaration, and runs a slot once for each
    // row of its _data partner.
    void athleteOfACompetition_data();
    void athleteOfACompetition();
    void athleteSearch_data();
    void athleteSearch();
    void licenseeRowsCarryTheirBirthDate();
    void comboIndex_data();
    void comboIndex();
    void eventMaskAndTextCheck();
    void licenceNumberCheck_data();
    void licenceNumberCheck();
    void clubMaitreRule();
    void clearedCells();
    void realClubsAndMasterClubsOfACompetition();
};

// The found column holds the expected NoAthlete, with 0 for no athlete.
void TestLookups::athleteOfACompetition_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("prenom");
    QTest::addColumn<QVariant>("licence");
    QTest::addColumn<QVariant>("birth");
    QTest::addColumn<QVariant>("club");
    QTest::addColumn<int>("competition");
    QTest::addColumn<int>("found");
    // Nobody is called x y, so athlete 4 can only come from the licence.
    QTest::newRow("by licence") << "x"
                                << "y" << QVariant("L4") << QVariant() << QVariant() << 1 << 4;
    // L3 belongs to an athlete of competition 2, so it finds nobody in competition 1 and the names
    // decide. Athletes 1 and 4 both fit; 1 is expected.
    QTest::newRow("licence elsewhere: by name") << "o'neil"
                                                << "JEAN" << QVariant("L3") << QVariant() << QVariant() << 1 << 1;
    // The typed apostrophe is the curly one and the stored one is straight, so the comparison has
    // to level these as well as accents and case.
    QTest::newRow("licence elsewhere: by name, accents aside")
        << "O’NÉIL"
        << "Jéan" << QVariant("L3") << QVariant() << QVariant() << 1 << 1;
    // The year 1992 rules out athlete 1, born in 1990.
    QTest::newRow("birth narrows") << "O'Neil"
                                   << "Jean" << QVariant() << QVariant("1992") << QVariant() << 1 << 4;
    QTest::newRow("club narrows") << "O'Neil"
                                  << "Jean" << QVariant() << QVariant() << QVariant("075002") << 1 << 4;
    QTest::newRow("double quote in a name") << "Durand"
                                            << "Anne \"Nanou\"" << QVariant() << QVariant() << QVariant() << 1
                                            << 0; // category SE but sex F: not asked with F
    // Martin Paul exists as athlete 3, but in category V1 while the test asks for SE.
    QTest::newRow("every competition") << "Martin"
                                       << "Paul" << QVariant() << QVariant() << QVariant() << 0 << 0;
    // The same request with licence L3 does find athlete 3, so a licence match is not held to the
    // category.
    QTest::newRow("other competition only") << "Martin"
                                            << "Paul" << QVariant("L3") << QVariant() << QVariant() << 0 << 3;
    // The blanks around a name are no part of it, on either side.
    QTest::newRow("stored with blanks around") << "leroy"
                                               << "THEO" << QVariant() << QVariant() << QVariant() << 1 << 6;
    // The typed text equals the stored one, blanks included, and must still match once blanks are
    // ignored.
    QTest::newRow("stored with blanks, its own text") << " LEROY"
                                                      << "Theo " << QVariant() << QVariant() << QVariant() << 1 << 6;
    QTest::newRow("empty first name, typed blank") << "Dupuis"
                                                   << " " << QVariant() << QVariant() << QVariant() << 1 << 7;
}

// Category SE and sex M are fixed for every row. An empty result becomes 0, which cannot be
// mistaken for an athlete since the numbers start at 1.
void TestLookups::athleteOfACompetition()
{
    QFETCH(QString, nom);
    QFETCH(QString, prenom);
    QFETCH(QVariant, licence);
    QFETCH(QVariant, birth);
    QFETCH(QVariant, club);
    QFETCH(int, competition);
    QFETCH(int, found);
    Fixture f(false);
    athletes(f.db);
    // The braces fill the request by position: name, first name, licence, birth, category, sex,
    // club, competition.
    const std::optional<qint32> noAthlete =
        reference::RechercherAthleteCompetition(f.db, {nom, prenom, licence, birth, "SE", "M", club, competition});
    QCOMPARE(noAthlete.value_or(0), found);
}

// The mode is cast to ModeRecherche: in these rows 0 searches by licence, 1 by joined name and
// first name, 2 by athlete number, 4 by licence and names joined with double underscores. The
// result column uses the codes of origine().
void TestLookups::athleteSearch_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("inCompet");
    QTest::addColumn<bool>("inLicensees");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("rows");
    QTest::newRow("licence in the competition") << 0 << QVariant("L1") << true << true << -1 << 1;
    QTest::newRow("licence of a licensee") << 0 << QVariant("L9") << true << true << -2 << 1;
    // Competition 1 is searched but L3 is in competition 2; with the licensees left out, the
    // athlete of the other competition is the answer.
    QTest::newRow("other competition") << 0 << QVariant("L3") << true << false << -3 << 1;
    // With the licensees included, L3 is found in tLicencie first and the other competition no
    // longer counts.
    QTest::newRow("licensee before other competition") << 0 << QVariant("L3") << true << true << -2 << 1;
    // Athlete 3 still has L3, yet nothing is found: with both sources off, other competitions are
    // not searched either.
    QTest::newRow("without the competition") << 0 << QVariant("L3") << false << false << 0 << 0;
    // Athletes 1 and 4 share the name, hence two rows.
    QTest::newRow("name and first name, any case") << 1 << QVariant("o'neil jean") << true << false << -1 << 2;
    QTest::newRow("name and first name, accents aside") << 1 << QVariant("LEFEVRE ELODIE") << true << true << -2 << 1;
    // The blanks around each name are no part of it: the athlete without
    // first name ("DUPONT " joined) is found by his name, with or without
    // the joining blank; names stored with blanks by their own text or
    // without them.
    QTest::newRow("no first name") << 1 << QVariant("DUPONT") << true << false << -1 << 1;
    QTest::newRow("no first name, joining blank typed") << 1 << QVariant("dupont ") << true << false << -1 << 1;
    QTest::newRow("empty first name") << 1 << QVariant("  Dupuis") << true << false << -1 << 1;
    QTest::newRow("stored with blanks, its own text") << 1 << QVariant(" LEROY Theo ") << true << false << -1 << 1;
    QTest::newRow("stored with blanks, typed without") << 1 << QVariant("Leroy Théo") << true << false << -1 << 1;
    QTest::newRow("licensee stored with blanks") << 1 << QVariant("BLANC MARIE") << true << true << -2 << 1;
    // Only outer blanks are ignored, so DU PONT does not match DUPONT.
    QTest::newRow("a blank inside is kept") << 1 << QVariant("DU PONT") << true << true << 0 << 0;
    QTest::newRow("a longer name") << 1 << QVariant("DUPONTE") << true << true << 0 << 0;
    // Athlete 3 is reported from the other competition even though the licensees are included.
    QTest::newRow("athlete number") << 2 << QVariant("3") << true << true << -3 << 1;
    QTest::newRow("athlete number never a licensee") << 2 << QVariant("99") << false << true << 0 << 0;
    // An empty value is accepted as a number and finds nobody, as no athlete has number 0.
    QTest::newRow("empty number is 0") << 2 << QVariant("") << true << false << 0 << 0;
    QTest::newRow("licence, name, first name") << 4 << QVariant("L4__O'Neil__Jean") << true << false << -1 << 1;
    // L4 exists, but its first name is Jean: all three parts must match.
    QTest::newRow("wrong parts") << 4 << QVariant("L4__O'Neil__Paul") << true << false << 0 << 0;
    QTest::newRow("licence, names as names") << 4 << QVariant("L6__leroy__THÉO") << true << false << -1 << 1;
    QTest::newRow("licence, licensee's names as names")
        << 4 << QVariant("L8__LEFEVRE__elodie ") << true << true << -2 << 1;
}

// Origin and row count are both compared, so duplicates from the right source also fail. The
// search always runs from competition 1.
void TestLookups::athleteSearch()
{
    QFETCH(int, mode);
    QFETCH(QVariant, value);
    QFETCH(bool, inCompet);
    QFETCH(bool, inLicensees);
    QFETCH(int, result);
    QFETCH(int, rows);
    Fixture f(false);
    athletes(f.db);
    const AthletesTrouves trouves =
        reference::RechercherAthlete(f.db, ModeRecherche(mode), value,
                                     {.dansCompetition = inCompet, .dansLicencies = inLicensees, .noCompetition = 1});
    QCOMPARE(trouves.origine, origine(result));
    QCOMPARE(trouves.lignes.size(), rows);
}

// A licensee's row gives the birth date under the athlete's key, anneenaissance, and as the full
// date rather than the year.
void TestLookups::licenseeRowsCarryTheirBirthDate()
{
    Fixture f(false);
    athletes(f.db);
    const AthletesTrouves trouves = reference::RechercherLicencie(f.db, ModeRecherche::NomPrenom, "Petit Luc",
                                                                  {.dansLicencies = true, .noCompetition = 1});
    QCOMPARE(trouves.origine, OrigineAthlete::Licencies);
    QCOMPARE(trouves.lignes.first().value("anneenaissance").toString(), QString("1985-05-04"));
    // L9 is known only to tLicencie, so this search has to read the dropped table. The failure
    // must come out as a database error, not as an empty result.
    f.db.exec("DROP TABLE tLicencie");
    QCOMPARE(test::numeroErreur([&] {
                 reference::RechercherAthlete(f.db, ModeRecherche::Licence, "L9",
                                              {.dansLicencies = true, .noCompetition = 1});
             }),
             kDatabaseErrorNumber);
}

// With n at 0 the whole text is compared; otherwise n counts the leading characters to compare, or
// those left off the end when allButLast is set. An index of -1 means no match.
void TestLookups::comboIndex_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("byData");
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("allButLast");
    QTest::addColumn<int>("index");
    QTest::newRow("whole text, any case") << QVariant("bel - belgique") << false << 0 << false << 1;
    QTest::newRow("first three") << QVariant("esp") << false << 3 << false << 2;
    // Only the entry is cut to three characters, not the value, so ESPA is compared with ESP and
    // fails.
    QTest::newRow("longer value") << QVariant("ESPA") << false << 3 << false << -1;
    QTest::newRow("by item data") << QVariant(7) << true << 0 << false << 2;
    QTest::newRow("item data ignores texts") << QVariant("Fra - France") << true << 0 << false << -1;
    // Fra - France has 12 characters; without the last 9, Fra remains.
    QTest::newRow("all but the last 9") << QVariant("Fra") << false << 9 << true << 0;
    QTest::newRow("none") << QVariant("ITA") << false << 3 << false << -1;
}

// The item data 5, 6 and 7 differ from the positions 0, 1 and 2, so returning one for the other
// would show.
void TestLookups::comboIndex()
{
    QFETCH(QVariant, value);
    QFETCH(bool, byData);
    QFETCH(int, n);
    QFETCH(bool, allButLast);
    QFETCH(int, index);
    PickList combo;
    combo.addText("Fra - France", 5);
    combo.addText("BEL - Belgique", 6);
    combo.addText("ESP - Espagne", 7);
    QCOMPARE(reference::RechercherIndexListe(combo, value, byData, n, allButLast).value_or(-1), index);
}

void TestLookups::eventMaskAndTextCheck()
{
    Fixture f(false);
    // Quotes are doubled inside the SQL text, so the stored mask is xxhxx'xx''.
    f.db.exec("INSERT INTO tEpreuve (CodeAppel, NomEpreuve, FormatPerf) VALUES "
              "('100','Cross','xxhxx''xx'''''),('101','Sans',NULL)");
    QCOMPARE(reference::GetFormatPerfEpreuve(f.db, "100"), QString("xxhxx'xx''"));
    // A NULL mask and an unknown event code both give an empty text.
    QCOMPARE(reference::GetFormatPerfEpreuve(f.db, "101"), QString(""));
    QCOMPARE(reference::GetFormatPerfEpreuve(f.db, "999"), QString(""));
    // The length limit is inclusive: 10 characters pass, 11 do not. Either kind of quote is
    // refused even in a short text.
    QVERIFY(reference::VerifierSaisieTexte("1234567890", 10));
    QVERIFY(!reference::VerifierSaisieTexte("12345678901", 10));
    QVERIFY(!reference::VerifierSaisieTexte("a'b", 10));
    QVERIFY(!reference::VerifierSaisieTexte("a\"b", 10));
}

void TestLookups::licenceNumberCheck_data()
{
    QTest::addColumn<QString>("licence");
    QTest::addColumn<bool>("show");
    QTest::addColumn<bool>("valid");
    QTest::newRow("ten characters") << "1234567890" << true << true;
    QTest::newRow("eleven, shown") << "12345678901" << true << false;
    QTest::newRow("apostrophe, silent") << "12'4" << false << false;
    QTest::newRow("double quote") << "12\"4" << true << false;
}

// The check returns the reason for refusal, or nothing when the number is accepted.
void TestLookups::licenceNumberCheck()
{
    QFETCH(QString, licence);
    QFETCH(bool, show);
    QFETCH(bool, valid);
    Fixture f(false);
    const std::optional<QString> refus = reference::ControlerNoLicence(f.ui, licence, show);
    // The ten and eleven character cases only test the boundary while this constant is 10.
    QCOMPARE(kLongueurLicence, 10);
    QCOMPARE(refus.has_value(), !valid);
    if (!refus) {
        QVERIFY(f.ui.messages.isEmpty());
        return;
    }
    QCOMPARE(*refus, QString("Format de licence non valide (10 car., ' et \" interdit)"));
    // The show flag decides only whether the message is displayed; the reason is returned either
    // way.
    QCOMPARE(f.ui.messages.size(), show ? 1 : 0);
}

// For fCompet the open competition's own choice overrides the setting, which counts only when no
// competition is open. For fQualifiable the setting decides whatever the competition says.
void TestLookups::clubMaitreRule()
{
    Fixture f(false);
    f.db.exec("INSERT INTO tClub (NoClub, NomClub, NoClubMaitre) VALUES "
              "('075001','Maître',NULL),('075002','Section','075001')");
    f.ctx.settings.store().writeRaw("ClubMaitre", "1");
    QVERIFY(reference::IsClubMaitreActif(f.ctx.settings, "fCompet", std::nullopt)); // no competition open
    QVERIFY(!reference::IsClubMaitreActif(f.ctx.settings, "fCompet", false));
    QVERIFY(reference::IsClubMaitreActif(f.ctx.settings, "fQualifiable", false));
    // The setting is now reversed, so both results must flip with their own source.
    f.ctx.settings.store().writeRaw("ClubMaitre", "0");
    QVERIFY(!reference::IsClubMaitreActif(f.ctx.settings, "fQualifiable", true));
    QVERIFY(reference::IsClubMaitreActif(f.ctx.settings, "fCompet", true));

    // Without an explicit choice the last argument decides: true gives the master 075001, false
    // keeps the section 075002.
    QCOMPARE(reference::GetClubAvecMaitre(f.db, "075002", std::nullopt, true)->noClub, QString("075001"));
    QCOMPARE(reference::GetClubAvecMaitre(f.db, "075002", std::nullopt, false)->noClub, QString("075002"));
    // An explicit choice wins.
    QCOMPARE(reference::GetClubAvecMaitre(f.db, "075002", true, true)->noClub, QString("075002"));
    // 075001 has no master, so it is returned itself.
    QCOMPARE(reference::GetClubAvecMaitre(f.db, "075001", false, false)->noClub, QString("075001"));
}

// Clearing gives NULL except for a text field with the flag set, which gets an empty text.
void TestLookups::clearedCells()
{
    QVERIFY(reference::ValeurCelluleEffacee(KindChamp::Long, true).isNull());
    QVERIFY(reference::ValeurCelluleEffacee(KindChamp::Byte, false).isNull());
    QVERIFY(reference::ValeurCelluleEffacee(KindChamp::Text, false).isNull());
    const QVariant empty = reference::ValeurCelluleEffacee(KindChamp::Text, true);
    // Both conditions are needed, because a null QVariant also converts to an empty string.
    QVERIFY(!empty.isNull() && empty.toString().isEmpty());
    QVERIFY(reference::ValeurCelluleEffacee(KindChamp::Other, true).isNull());

    // The field name comes back in lower case with an n added. The value is 0 when the flag is
    // true and 99999999 when it is false.
    const auto duree = reference::EffacerCelluleGrillePerf("Performance", true);
    QVERIFY(duree);
    QCOMPARE(duree->champ, QString("performancen"));
    QCOMPARE(duree->valeur, 0);
    const auto temps = reference::EffacerCelluleGrillePerf("perfmin", false);
    QCOMPARE(temps->champ, QString("perfminn"));
    QCOMPARE(temps->valeur, 99999999);
    QCOMPARE(reference::EffacerCelluleGrillePerf("perfengagement", false)->champ, QString("perfengagementn"));
    // A column that is not one of the performance fields gives no result.
    QVERIFY(!reference::EffacerCelluleGrillePerf("dossard", false));
    QCOMPARE(reference::GetTypeLicenceDefaut(), QString("COMP"));
}

// The real club must be recorded before the master club replaces NoClub, since it is what the last
// step restores from.
void TestLookups::realClubsAndMasterClubsOfACompetition()
{
    Fixture f(false);
    f.db.exec("INSERT INTO tClub (NoClub, NomClub, NoClubMaitre) VALUES "
              "('075001','Maître',NULL),('075002','Section','075001')");
    f.db.exec("INSERT INTO tAthlete (NoCompetition, NoClub) VALUES (1,'075002')");
    QVERIFY(reference::MajClubReelAthlete(f.db, f.ui, 1));
    reference::MajClubAthleteCompet(f.db, 1, true);
    // Joining with NULL gives NULL in SQL, so this also fails if either club is missing. The
    // athlete now counts for 075001 and keeps 075002 as real club.
    QCOMPARE(f.db.scalar("SELECT NoClub || '/' || NoClubReel FROM tAthlete").toString(), QString("075001/075002"));
    reference::MajClubAthleteCompet(f.db, 1, false);
    QCOMPARE(f.db.scalar("SELECT NoClub FROM tAthlete").toString(), QString("075002"));

    // Dropped last, as the steps above need the table. The update then returns false and shows one
    // message instead of throwing.
    f.db.exec("DROP TABLE tLicencie");
    QVERIFY(!reference::MajClubReelAthlete(f.db, f.ui, 1));
    QCOMPARE(f.ui.messages.size(), 1);
    QVERIFY(f.ui.lastMessage().endsWith("Erreur base de données."));
}

// No widget is created here, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(TestLookups)
#include "tst_lookups.moc"
