/*
 * Checks on a working database how data entry finds and writes teams and athletes and brings
 * athletes in line with licensees. The template database is made once; init() then opens a fresh
 * copy with one competition, three clubs and two licensees before each test, and cleanup() closes
 * it, so no row passes from one test to the next. Tests give their input through dict() and
 * context(), then usually read the stored row back by SQL, often through athleteField(), instead
 * of relying on the returned value alone. The last test fills an in-memory form from a search
 * result made by hand.
 */
#include "AthleteFixture.h"

#include "database/SearchKeys.h"
#include "model/athletes/AthleteWriter.h"
#include "model/athletes/LicenseeUpdate.h"
#include "model/athletes/PanneauLicence.h"
#include "model/competition/FormState.h"
#include "reference/AthleteLookup.h"
#include "rules/EquipesSaisie.h"
#include "rules/RecherchesSaisie.h"
#include "testsupport/ScriptedInteraction.h"

#include <QTest>

using namespace qp;
using namespace qp::athletes;

// The lookups and writers of data entry, checked on the database: teams
// found and added, athletes written from a field dictionary, an athlete
// compared with and brought in line with its licensee row.
class TestAthleteWriters : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before the first init(): open() copies this template for each test.
    void initTestCase() { m_f.createTemplate(); }
    void init();
    void cleanup() { m_f.close(); }

    void teamsByNameNumberAndClub();
    void teamAddedOnlyWhenMissing();
    void teamWrittenByNameOrNumber();
    void eventAndCategoryLookups();

    void newAthleteGetsItsDefaults();
    void categoryComputedWhenBirthAndSexAreGiven();
    void refusedLicenceIsReportedAndTheRowSaved();
    void licenceTypesOfTheImport();
    void existingAthleteKeepsWhatTheDictionaryLacks();
    void athleteRenamedKeepsItsOwnLicence();
    void lighterWriter();
    void lighterWriterTakesTheLicenseesClub();

    void licenseeNotFoundOrOfAnotherName();
    void athleteAbsentFromTheCompetition();
    void athleteComparedWithItsLicensee();
    void comparisonValues();
    void departmentAndLeagueFromTheClub_data();
    void departmentAndLeagueFromTheClub();

    void panelFilledFromLicence_data();
    void panelFilledFromLicence();

private:
    // Built anew at each call, so a test that changes a rule, such as clubMaitre, must keep its
    // own copy. The rules carry fixed dates in March 2025, so computed categories do not depend on
    // the day the tests run.
    AthleteContext context() { return AthleteContext{m_f.db, m_ui, m_f.rules()}; }
    // Only the fields listed are present. A field given as a null QVariant is therefore not the
    // same input as a field left out, and several tests rely on that difference.
    OrderedDict dict(std::initializer_list<std::pair<QString, QVariant>> fields)
    {
        OrderedDict d(KeyMode::LowerCase);
        for (const auto &[k, v] : fields)
            d.insert(k, v);
        return d;
    }
    QVariant athleteField(qint32 noAthlete, const QString &field)
    {
        // A column name cannot be a bound parameter, so it is put into the SQL text; the athlete
        // number is bound.
        return m_f.value(QStringLiteral("SELECT %1 FROM tAthlete WHERE noathlete = ?").arg(field), {noAthlete});
    }

    athletetest::Fixture m_f;
    test::ScriptedInteraction m_ui;
};

void TestAthleteWriters::init()
{
    m_f.open();
    // m_ui lives as long as the test object while the database is renewed, so what an earlier test
    // recorded must go before a test can assert that no error dialog was shown.
    m_ui.messages.clear();
    m_ui.errorDialogs.clear();
    Database &db = m_f.db;
    // Clubs: a master club, one of its sections, a club of no department.
    db.exec("INSERT INTO tClub (noclub, nomclub, noligue) VALUES ('001001', 'AC Bourg', 'ARA')");
    db.exec("INSERT INTO tClub (noclub, nomclub, noligue, noclubmaitre) VALUES ('001002', 'AC Bourg Section', 'ARA', "
            "'001001')");
    db.exec("INSERT INTO tClub (noclub, nomclub) VALUES ('ZZZ001', 'Club étranger')");
    // Licensees differ only by licence, name, club and birth date. The other fields are the same
    // for all, so a test that finds a difference between the two can trace it to those four.
    const auto licensee = [&](const char *licence, const char *nom, const char *club, const QVariant &naissance) {
        db.exec("INSERT INTO tLicencie (nolicence, nom, prenom, noclub, datenaissance, categorie, sexe, codemute, "
                "nationalite, pratiquant, typelicence, datemaj) VALUES (?, ?, 'Jean', ?, ?, 'SE', 'M', 0, 'Fra', -1, "
                "'COMP', '2025-01-10')",
                {licence, nom, club, naissance});
    };
    // Belongs to the section 001002, whose master club is 001001: this row shows which of the two
    // clubs a writer stores.
    licensee("100", "DUPONT", "001002", "1990-05-17");
    // Has no birth date, and the first three characters of its club name no department: the row
    // for the missing-value cases.
    licensee("200", "MARTIN", "ZZZ001", QVariant());
    schema::refreshLicenseeSearchKeys(db); // as every writer of licensees does
}

// ---------------------------------------------------------------------------
// Teams and lookups

void TestAthleteWriters::teamsByNameNumberAndClub()
{
    Database &db = m_f.db;
    const qlonglong c = m_f.competition;
    // Two teams share one name and differ by index, and only the first has a club. The double
    // quotes in the name check that it is matched whole and does not break the lookup.
    db.exec("INSERT INTO tEquipe (nocompetition, nomequipe, indiceequipe, noclub) VALUES (?, 'Le \"Stade\"', 1, "
            "'001001')",
            {c});
    db.exec("INSERT INTO tEquipe (nocompetition, nomequipe, indiceequipe) VALUES (?, 'Le \"Stade\"', 2)", {c});
    const QList<rules::Equipe> both = rules::GetRstEquipe(db, rules::TeamLookup::ByName, "Le \"Stade\"", c);
    QCOMPARE(both.size(), 2);
    QCOMPARE(both[0].indiceEquipe.toInt(), 1); // in the order of their numbers
    // The last argument narrows the search to one team index: 2 leaves one of the two rows.
    QCOMPARE(rules::GetRstEquipe(db, rules::TeamLookup::ByName, "Le \"Stade\"", c, 2).size(), 1);
    QCOMPARE(rules::GetRstEquipe(db, rules::TeamLookup::ByName, "Le \"Stade\"", c, "deux").size(),
             2); // not a number: ignored
    // A null number finds no team, not all of them.
    QVERIFY(rules::GetRstEquipe(db, rules::TeamLookup::ByNumber, QVariant(), c).isEmpty());
    QCOMPARE(rules::GetRstEquipe(db, rules::TeamLookup::ByNumber, both[1].noEquipe, c).first().nomEquipe,
             QString("Le \"Stade\""));
    // The second team has no club, so the search by club returns the first alone.
    QCOMPARE(rules::GetRstEquipe(db, rules::TeamLookup::ByClub, "001001", c).size(), 1);
    // The name exists in competition c, but lookups stay within the competition asked for, and c +
    // 1 has no team.
    QVERIFY(rules::GetRstEquipe(db, rules::TeamLookup::ByName, "Le \"Stade\"", c + 1).isEmpty());
}

void TestAthleteWriters::teamAddedOnlyWhenMissing()
{
    Database &db = m_f.db;
    const qint32 c = static_cast<qint32>(m_f.competition);
    // The first team of a competition, its name cased as names are.
    const rules::EquipeNommee faite =
        rules::AddEquipeIfNotExist(db, c, dict({{"nomequipe", "o'neil \"club\""}, {"noclub", "001001"}}));
    QVERIFY(faite.ajoutee);
    const qint32 first = faite.noEquipe;
    // The letter after the apostrophe is raised as well, giving O'Neil, while the one after the
    // double quote stays small.
    QCOMPARE(m_f.value("SELECT nomequipe FROM tEquipe WHERE noequipe = ?", {first}).toString(),
             QString("O'Neil \"club\""));
    QCOMPARE(m_f.value("SELECT noclub FROM tEquipe WHERE noequipe = ?", {first}).toString(), QString("001001"));
    // Found again, quote and all; no second row.
    const rules::EquipeNommee retrouvee = rules::AddEquipeIfNotExist(db, c, dict({{"nomequipe", "O'neil \"club\""}}));
    // The second call spells the name with a small n after the apostrophe and still reaches the
    // stored O'Neil, so the casing of the input does not create a duplicate.
    QCOMPARE(retrouvee.noEquipe, first);
    QVERIFY(!retrouvee.ajoutee);
    // A row of that name with index 1 is not the team without index.
    db.exec("INSERT INTO tEquipe (nocompetition, nomequipe, indiceequipe) VALUES (?, 'Pau', 1)", {c});
    const qint32 pau = rules::AddEquipeIfNotExist(db, c, dict({{"nomequipe", "Pau"}})).noEquipe;
    // The new team is stored with a null index, beside the row that has index 1.
    QVERIFY(m_f.value("SELECT indiceequipe FROM tEquipe WHERE noequipe = ?", {pau}).isNull());
    // An index given as null means the same as no index: the team just added is found again.
    QCOMPARE(rules::AddEquipeIfNotExist(db, c, dict({{"nomequipe", "Pau"}, {"indiceequipe", QVariant()}})).noEquipe,
             pau);
    // Index 1 leads to the row inserted by SQL, so the number differs from that of the team
    // without index.
    QVERIFY(rules::AddEquipeIfNotExist(db, c, dict({{"nomequipe", "Pau"}, {"indiceequipe", 1}})).noEquipe != pau);
    // Three rows in all: O'Neil, Pau with index 1 and Pau without index. The repeated calls have
    // added none.
    QCOMPARE(m_f.value("SELECT count(*) FROM tEquipe").toInt(), 3);
}

void TestAthleteWriters::teamWrittenByNameOrNumber()
{
    Database &db = m_f.db;
    const qint32 c = static_cast<qint32>(m_f.competition);
    const qlonglong one =
        db.query("INSERT INTO tEquipe (nocompetition, nomequipe, indiceequipe) VALUES (?, 'Pau', 1)", {c})
            .lastInsertId()
            .toLongLong();
    db.exec("INSERT INTO tEquipe (nocompetition, nomequipe, indiceequipe) VALUES (?, 'Pau', 2)", {c});
    // By name: the first row of that name, whatever its index; the key never changes.
    const qint32 written = rules::UpdateEquipe(
        db, rules::TeamKey::ByName, dict({{"nomequipe", "Pau"}, {"noequipe", 999}, {"typeparticipant", "ch"}}), c);
    // The 999 in the dictionary is not written: the team with index 1 keeps its number, and the
    // next check finds the new value under it.
    QCOMPARE(written, one);
    QCOMPARE(m_f.value("SELECT typeparticipant FROM tEquipe WHERE noequipe = ?", {one}).toString(), QString("ch"));
    // By number, the values unchanged (no proper case here).
    rules::UpdateEquipe(db, rules::TeamKey::ByNumber, dict({{"noequipe", written}, {"nomequipe", "pau uni"}}), c);
    // AddEquipeIfNotExist would have raised the initials; here the name stays in small letters.
    QCOMPARE(m_f.value("SELECT nomequipe FROM tEquipe WHERE noequipe = ?", {one}).toString(), QString("pau uni"));
    // Not found: a new team.
    const qint32 added = rules::UpdateEquipe(db, rules::TeamKey::ByName, dict({{"nomequipe", "Tarbes"}}), c);
    QVERIFY(added != one);
    // The dictionary names no competition, so the new row takes it from the last argument.
    QCOMPARE(m_f.value("SELECT nocompetition FROM tEquipe WHERE noequipe = ?", {added}).toInt(), c);
}

void TestAthleteWriters::eventAndCategoryLookups()
{
    Database &db = m_f.db;
    // The answer comes from the code alone; no event row has been inserted at this point.
    QVERIFY(rules::IsEpreuveDuree("298"));
    QVERIFY(rules::IsEpreuveDuree("929"));
    QVERIFY(!rules::IsEpreuveDuree("100"));
    db.exec("INSERT INTO tEpreuve (codeappel, nomepreuve) VALUES ('9A1', 'Cross long')");
    db.exec("INSERT INTO tEpreuve (codeappel) VALUES ('9A2')");
    QCOMPARE(rules::GetNomEpreuveFromCodeAppel(db, "9A1"), std::optional<QString>("Cross long"));
    // An event without a name answers with an empty text, and a code with no row answers with no
    // value, so a caller can tell an unnamed event from an unknown one.
    QCOMPARE(rules::GetNomEpreuveFromCodeAppel(db, "9A2"), std::optional<QString>(""));
    QVERIFY(!rules::GetNomEpreuveFromCodeAppel(db, "9A3"));
    db.exec("INSERT INTO tCategorie (categorie, sexe, categofficiel, ordre) VALUES ('LOI', 'M', 0, 101)");
    // The last argument limits the search to official categories. LOI was inserted as not
    // official, so it is found with false and missed with true.
    QVERIFY(rules::IsCategorieExiste(db, "LOI", false));
    QVERIFY(!rules::IsCategorieExiste(db, "LOI", true));
    // SE is not inserted by this test; it comes with the categories of the template.
    QVERIFY(rules::IsCategorieExiste(db, "SE", true));
    QVERIFY(!rules::IsCategorieExiste(db, "ZZ", false));
}

// ---------------------------------------------------------------------------
// The athlete writers

void TestAthleteWriters::newAthleteGetsItsDefaults()
{
    // Only a name and a sex are given, so what the checks below find beyond those two was
    // completed by the writer.
    const SavedAthlete saved = AddAthlete(context(), dict({{"nom", "dupont"}, {"sexe", "M"}}));
    QVERIFY(saved.findings.isEmpty());
    const std::optional<Athlete> a = GetAthlete(m_f.db, saved.noAthlete);
    QVERIFY(a);
    // AddAthlete puts the family name in capitals; UpdateAthleteFromDico stores it as given, as
    // lighterWriter shows.
    QCOMPARE(a->nom.toString(), QString("DUPONT"));
    QCOMPARE(a->sexe.toString(), QString("M"));
    QCOMPARE(a->codeMute.toInt(), 0);
    QVERIFY(a->pratiquant);
    // The licence type has no default and stays null, whereas nationality and category become a
    // question mark.
    QVERIFY(a->typeLicence.isNull());
    QCOMPARE(a->nationalite.toString(), QString("?"));
    QCOMPARE(a->categorie.toString(), QString("?"));
    // The competition comes from the rules in the context, not from the dictionary.
    QCOMPARE(a->noCompetition, m_f.competition);
}

void TestAthleteWriters::categoryComputedWhenBirthAndSexAreGiven()
{
    // Birth and sex are enough to compute the category, and the computed one wins: a woman born in
    // 1990 is SE in this 2025 competition, although CA was given.
    const SavedAthlete computed =
        AddAthlete(context(), dict({{"nom", "a"}, {"anneenaissance", "1990"}, {"sexe", "F"}, {"categorie", "CA"}}));
    QCOMPARE(athleteField(computed.noAthlete, "categorie").toString(), QString("SE"));
    // A null birth leaves nothing to compute from, so the given CA is stored.
    const SavedAthlete given =
        AddAthlete(context(), dict({{"nom", "b"}, {"anneenaissance", QVariant()}, {"sexe", "F"}, {"categorie", "CA"}}));
    QCOMPARE(athleteField(given.noAthlete, "categorie").toString(), QString("CA"));
    // An unreadable birth keeps the given category and is answered, not
    // shown: the caller's write is still open.
    const OrderedDict illisible = dict({{"nom", "c"}, {"anneenaissance", "abc"}, {"sexe", "F"}, {"categorie", "CA"}});
    // The finding carries the field and the refused text, so the caller can point to both. The two
    // writers called below must answer with the same finding.
    const QList<Finding> attendu{{.message = 628, .field = "anneenaissance", .context = "abc"}};
    const SavedAthlete added = AddAthlete(context(), illisible);
    QCOMPARE(athleteField(added.noAthlete, "categorie").toString(), QString("CA"));
    QCOMPARE(added.findings, attendu);
    // With no athlete number, the lighter writer adds an athlete too.
    const SavedAthlete lighter = UpdateAthleteFromDico(context(), illisible, std::nullopt);
    QCOMPARE(athleteField(lighter.noAthlete, "categorie").toString(), QString("CA"));
    QCOMPARE(lighter.findings, attendu);
    QVERIFY(m_ui.errorDialogs.isEmpty());
}

void TestAthleteWriters::refusedLicenceIsReportedAndTheRowSaved()
{
    // Licence 555 is already held in this competition by an athlete of another name, which is what
    // makes the writer refuse it below.
    m_f.addAthlete("555", "DURAND", "Luc", "M");
    const SavedAthlete saved = AddAthlete(
        context(),
        dict({{"nom", "DUPONT"}, {"prenom", "Jean"}, {"sexe", "M"}, {"nolicence", "555"}, {"inconnu", "ignoré"}}));
    // The one finding concerns the licence. The field inconnu, which the table does not have, is
    // passed over without a finding.
    QCOMPARE(saved.findings.size(), 1);
    QCOMPARE(saved.findings[0].message, 625);
    QVERIFY(saved.noAthlete > 0);
    // Only the licence is dropped, and the rest of the athlete is saved: a finding does not mean
    // that nothing was written.
    QVERIFY(athleteField(saved.noAthlete, "nolicence").isNull());
    QCOMPARE(athleteField(saved.noAthlete, "nom").toString(), QString("DUPONT"));
    // A value its field cannot take is left out and said.
    const SavedAthlete bad = AddAthlete(context(), dict({{"nom", "X"}, {"codemute", "abc"}}));
    QCOMPARE(bad.findings.size(), 1);
    QCOMPARE(bad.findings[0].message, 893);
    QCOMPARE(bad.findings[0].field, QString("codemute"));
}

void TestAthleteWriters::licenceTypesOfTheImport()
{
    // The caller owns this object and passes it to each call: the writer reads the replacements
    // and known types, and adds the unknown ones it meets.
    LicenceTypes types;
    types.replacements.insert("OLD", "COMP");
    types.known = {"COMP", "LOIS"};
    const SavedAthlete a = AddAthlete(context(), dict({{"nom", "a"}, {"typelicence", "old"}}), &types);
    // The replacement is stored under OLD and the athlete has old: case does not count in the
    // match.
    QCOMPARE(athleteField(a.noAthlete, "typelicence").toString(), QString("COMP"));
    // Two athletes share the same unknown type. Each keeps it as typed, and it must still be
    // reported once.
    for (const char *nom : {"b", "c"}) {
        const SavedAthlete s = AddAthlete(context(), dict({{"nom", nom}, {"typelicence", "zz"}}), &types);
        QCOMPARE(athleteField(s.noAthlete, "typelicence").toString(), QString("zz"));
    }
    // Unknown types are gathered under their capitals, with the spelling met as the value, so zz
    // seen twice gives one entry.
    QCOMPARE(types.unknownFound.keys(), QStringList{"ZZ"});
    QCOMPARE(types.unknownFound.value("ZZ"), QString("zz"));
}

void TestAthleteWriters::existingAthleteKeepsWhatTheDictionaryLacks()
{
    // The defaults complete a new athlete only: an athlete saved with fewer
    // fields keeps its category, nationality and licence type.
    const SavedAthlete first = AddAthlete(
        context(), dict({{"nom", "a"}, {"categorie", "CA"}, {"nationalite", "bel"}, {"typelicence", "LOIS"}}));
    // The nationality is cased on the way in: bel is stored as Bel.
    QCOMPARE(athleteField(first.noAthlete, "nationalite").toString(), QString("Bel"));
    const SavedAthlete again = UpdateAthlete(context(), dict({{"prenom", "anne"}}), first.noAthlete);
    QCOMPARE(again.noAthlete, first.noAthlete);
    QCOMPARE(athleteField(first.noAthlete, "prenom").toString(), QString("Anne"));
    QCOMPARE(athleteField(first.noAthlete, "categorie").toString(), QString("CA"));
    QCOMPARE(athleteField(first.noAthlete, "nationalite").toString(), QString("Bel"));
    QCOMPARE(athleteField(first.noAthlete, "typelicence").toString(), QString("LOIS"));
    // An athlete number that no row has: a new athlete all the same.
    const SavedAthlete added = UpdateAthlete(context(), dict({{"nom", "b"}}), 99999);
    // The number asked for is not reused: the row gets its own number, so callers must go on with
    // the one returned.
    QVERIFY(added.noAthlete != 99999);
    // Being a new athlete, it does receive the defaults, unlike the one updated above.
    QCOMPARE(athleteField(added.noAthlete, "categorie").toString(), QString("?"));
}

void TestAthleteWriters::athleteRenamedKeepsItsOwnLicence()
{
    // addAthlete also refreshes the search keys, so the row can be found by name and licence like
    // one written by the program.
    const qint32 own = static_cast<qint32>(m_f.addAthlete("777", "DUPONT", "Jean", "M"));
    // The licence is already in the table under the former name. The check that refuses a licence
    // held by someone else must leave out the athlete being written, or no licensed athlete could
    // be renamed.
    const SavedAthlete s = UpdateAthlete(
        context(), dict({{"nom", "DUPONT-MARTIN"}, {"prenom", "Jean"}, {"sexe", "M"}, {"nolicence", "777"}}), own);
    QVERIFY(s.findings.isEmpty());
    QCOMPARE(athleteField(own, "nom").toString(), QString("DUPONT-MARTIN"));
    QCOMPARE(athleteField(own, "nolicence").toString(), QString("777"));
}

void TestAthleteWriters::lighterWriter()
{
    const qint32 id =
        UpdateAthleteFromDico(
            context(), dict({{"nom", "dupont"}, {"nationalite", QVariant()}, {"prenom", "jean"}, {"noathlete", 5}}),
            std::nullopt)
            .noAthlete;
    QCOMPARE(athleteField(id, "nom").toString(), QString("dupont")); // written unchanged
    // A null nationality is stored as an empty text here, where AddAthlete would put a question
    // mark.
    QCOMPARE(athleteField(id, "nationalite"), QVariant(QString("")));
    // The first name is cased even though the family name is left alone.
    QCOMPARE(athleteField(id, "prenom").toString(), QString("Jean"));
    // An athlete of another competition is not changed: a new one is added here.
    const qlonglong other =
        m_f.db.query("INSERT INTO tCompetition (nomcompetition) VALUES ('Autre')").lastInsertId().toLongLong();
    // A valid athlete number, but in another competition than the one in the rules.
    const qint32 elsewhere = static_cast<qint32>(m_f.addAthlete("888", "AILLEURS", "Eve", "F", other));
    // The number is treated as not found because its row belongs elsewhere, so ICI becomes a new
    // athlete of the current competition.
    const qint32 added = UpdateAthleteFromDico(context(), dict({{"nom", "ICI"}}), elsewhere).noAthlete;
    QVERIFY(added != elsewhere);
    QCOMPARE(athleteField(added, "nocompetition").toLongLong(), m_f.competition);
    // The row of the other competition must come through untouched.
    QCOMPARE(athleteField(elsewhere, "nom").toString(), QString("AILLEURS"));
}

void TestAthleteWriters::lighterWriterTakesTheLicenseesClub()
{
    // Kept in a variable because the club rule is switched on halfway through.
    AthleteContext c = context();
    // Only the licence is given; the club is read from the licensee who holds it.
    const qint32 own = UpdateAthleteFromDico(c, dict({{"nolicence", "100"}}), std::nullopt).noAthlete;
    QCOMPARE(athleteField(own, "noclub").toString(), QString("001002"));
    // From here on the licensee's club is replaced by its master club: 001002 leads to 001001.
    c.rules.clubMaitre = true;
    const qint32 master = UpdateAthleteFromDico(c, dict({{"nolicence", "100"}}), std::nullopt).noAthlete;
    QCOMPARE(athleteField(master, "noclub").toString(), QString("001001"));
    // A licence that no licensee has is no obstacle: the athlete is written, with a null club.
    const qint32 unknown = UpdateAthleteFromDico(c, dict({{"nolicence", "999"}}), std::nullopt).noAthlete;
    QVERIFY(athleteField(unknown, "noclub").isNull());
}

// ---------------------------------------------------------------------------
// The update from the licensee table

void TestAthleteWriters::licenseeNotFoundOrOfAnotherName()
{
    // An empty result means there is no licensee to compare with, either because the number is
    // unknown or because the name given is not the one on the licence.
    QVERIFY(!UpdateAthleteFromLicencie(context(), {.licence = "999"}));
    QVERIFY(!UpdateAthleteFromLicencie(context(), {.licence = "100", .nom = "MARTIN"}));
    // The name is compared without regard to case: dupont agrees with DUPONT.
    QVERIFY(UpdateAthleteFromLicencie(context(), {.licence = "100", .nom = "dupont"}));
}

void TestAthleteWriters::athleteAbsentFromTheCompetition()
{
    // Without the write flag this only compares. As the competition has no athlete with this
    // licence, the result differs and has no old values.
    const std::optional<LicenseeComparison> r = UpdateAthleteFromLicencie(context(), {.licence = "100"});
    QVERIFY(r->differs);
    QVERIFY(r->oldValues.isEmpty());
    QVERIFY(!r->written);
    // The same request with the write flag creates the missing athlete and returns its number in
    // written.
    const std::optional<LicenseeComparison> w = UpdateAthleteFromLicencie(context(), {.licence = "100", .write = true});
    QVERIFY(w->written);
    const std::optional<Athlete> a = GetAthlete(m_f.db, *w->written);
    QCOMPARE(a->nom.toString(), QString("DUPONT"));
    // The licensee's 1990-05-17 is stored day first in the athlete, while the update date below
    // keeps its year-first form.
    QCOMPARE(a->anneeNaissance.toString(), QString("17/05/1990"));
    QCOMPARE(a->categorie.toString(), QString("SE"));
    QCOMPARE(a->noClub.toString(), QString("001002"));
    // The real club equals the club because master clubs are off; with them on, the two part, as
    // the next test shows.
    QCOMPARE(a->noClubReel.toString(), QString("001002"));
    // The department is the start of the club number: 001002 gives 001, and the league ARA goes
    // with it.
    QCOMPARE(a->noDept.toString(), QString("001"));
    QCOMPARE(a->noLigue.toString(), QString("ARA"));
    QCOMPARE(a->dateMaj.toString(), QString("2025-01-10"));
    QCOMPARE(a->noCompetition, m_f.competition);
}

void TestAthleteWriters::athleteComparedWithItsLicensee()
{
    // Starts from an athlete just written from its licensee, so each difference found below comes
    // from the change made right before it.
    const qint32 id = *UpdateAthleteFromLicencie(context(), {.licence = "100", .write = true})->written;
    // Brought in line: nothing differs, whatever its update date.
    m_f.db.exec("UPDATE tAthlete SET datemaj = '2020-01-01' WHERE noathlete = ?", {id});
    QVERIFY(!UpdateAthleteFromLicencie(context(), {.licence = "100"})->differs);
    // A year of birth agrees with any date of that year.
    m_f.db.exec("UPDATE tAthlete SET anneenaissance = '1990' WHERE noathlete = ?", {id});
    QVERIFY(!UpdateAthleteFromLicencie(context(), {.licence = "100"})->differs);
    m_f.db.exec("UPDATE tAthlete SET anneenaissance = '1991' WHERE noathlete = ?", {id});
    // The year decides: 1991 cannot agree with a birth on 17/05/1990.
    QVERIFY(UpdateAthleteFromLicencie(context(), {.licence = "100"})->differs);
    m_f.db.exec("UPDATE tAthlete SET anneenaissance = '1990', prenom = 'JEAN' WHERE noathlete = ?", {id});
    QVERIFY(!UpdateAthleteFromLicencie(context(), {.licence = "100"})->differs); // case aside
    // With master clubs, the athlete must hold the master club beside its own.
    AthleteContext masters = context();
    masters.rules.clubMaitre = true;
    // The athlete still has 001002 as its club, where 001001 is now expected.
    QVERIFY(UpdateAthleteFromLicencie(masters, {.licence = "100"})->differs);
    const qint32 again =
        *UpdateAthleteFromLicencie(masters, {.licence = "100", .noAthlete = id, .write = true})->written;
    // The athlete number was passed along, so the row is brought in line in place and no second
    // athlete appears.
    QCOMPARE(again, id);
    QCOMPARE(athleteField(id, "noclub").toString(), QString("001001"));
    QCOMPARE(athleteField(id, "noclubreel").toString(), QString("001002"));
    // Comparing again right after the write finds nothing, so both apply the same club rule.
    // Otherwise each update would report the same athlete once more.
    QVERIFY(!UpdateAthleteFromLicencie(masters, {.licence = "100"})->differs);
}

void TestAthleteWriters::comparisonValues()
{
    // A licensee without birth date whose club names no department.
    const std::optional<LicenseeComparison> first =
        UpdateAthleteFromLicencie(context(), {.licence = "200", .write = true});
    const qint32 id = *first->written;
    QCOMPARE(athleteField(id, "noclub").toString(), QString("ZZZ001"));
    // ZZZ is no listed department and the athlete is new, so there is no earlier department or
    // league to keep: both stay null.
    QVERIFY(athleteField(id, "nodept").isNull());
    QVERIFY(athleteField(id, "noligue").isNull());
    // The new values hold every licensee field in the row's order, numbers
    // as numbers, the birth date again under the athlete's birth field last.
    QCOMPARE(first->newValues.keys(), (QStringList{"nolicence",
                                                   "nom",
                                                   "prenom",
                                                   "noclub",
                                                   "datenaissance",
                                                   "categorie",
                                                   "sexe",
                                                   "anpremlicence",
                                                   "datevalidlicence",
                                                   "datemutation",
                                                   "codemute",
                                                   "niveauclassean_1",
                                                   "nationalite",
                                                   "codeetranger",
                                                   "datecartesejour",
                                                   "datepremlicenceclub",
                                                   "datemaj",
                                                   "officiel",
                                                   "entraineur",
                                                   "adresse1",
                                                   "adresse2",
                                                   "codepostal",
                                                   "ville",
                                                   "pratiquant",
                                                   "typelicence",
                                                   "anneenaissance"}));
    // The column was filled with the integer 0, yet the value must come back as a double: code
    // that compares types has to expect that.
    QCOMPARE(first->newValues.value("codemute").typeId(), QMetaType::Double);
    QCOMPARE(first->newValues.value("nom").toString(), QString("MARTIN"));
    QVERIFY(first->newValues.contains("datemaj"));
    QVERIFY(!first->newValues.contains("nomrecherche")); // the program's own search keys are no athlete field
    // The athlete born in 1990 differs from a licensee without birth date.
    m_f.db.exec("UPDATE tAthlete SET anneenaissance = '1990' WHERE noathlete = ?", {id});
    const std::optional<LicenseeComparison> r = UpdateAthleteFromLicencie(context(), {.licence = "200"});
    QVERIFY(r->differs);
    // The old value is the athlete's own text, a bare year here, and not a full date.
    QCOMPARE(r->oldValues.value("anneenaissance").toString(), QString("1990"));
    // Old values are not limited to the fields that differ: this club is the same on both sides.
    QCOMPARE(r->oldValues.value("noclub").toString(), QString("ZZZ001"));
    // The update date is absent from the old values although the new ones have it, in keeping with
    // its not counting as a difference.
    QVERIFY(!r->oldValues.contains("datemaj"));
}

// The department is the club number's first three characters, with that
// department's league, only when the department table has it; otherwise the
// athlete keeps the department and league it had.
void TestAthleteWriters::departmentAndLeagueFromTheClub_data()
{
    // The first two columns describe the licensee's club; the last two are the department and
    // league expected in the athlete after the update.
    QTest::addColumn<QString>("club");
    QTest::addColumn<QString>("ligueClub");
    QTest::addColumn<QVariant>("nodept");
    QTest::addColumn<QVariant>("noligue");
    QTest::newRow("department listed") << "001003"
                                       << "ARA" << QVariant("001") << QVariant("ARA");
    // The club is registered in ARA, but its number starts with 002, and that department's league
    // is H-F. The department decides.
    QTest::newRow("department's league, not the club's") << "002003"
                                                         << "ARA" << QVariant("002") << QVariant("H-F");
    // 999 has the form of a department but is not listed, so 035 and BRE, set on the athlete
    // before the update, remain. The club's own league is not used in their place.
    QTest::newRow("digits naming no department") << "999003"
                                                 << "ARA" << QVariant("035") << QVariant("BRE");
    // Letters give the same result, here with a club whose league is empty.
    QTest::newRow("letters naming no department") << "ZZZ003"
                                                  << "" << QVariant("035") << QVariant("BRE");
}

void TestAthleteWriters::departmentAndLeagueFromTheClub()
{
    QFETCH(QString, club);
    QFETCH(QString, ligueClub);
    QFETCH(QVariant, nodept);
    QFETCH(QVariant, noligue);
    Database &db = m_f.db;
    db.exec("INSERT INTO tClub (noclub, nomclub, noligue) VALUES (?, 'Club', ?)", {club, ligueClub});
    db.exec("INSERT INTO tLicencie (nolicence, nom, prenom, noclub, datenaissance, categorie, sexe) VALUES "
            "('300', 'DURAND', 'Luc', ?, '1990-05-17', 'SE', 'M')",
            {club});
    // init() refreshed the keys before this licensee existed, so they must be refreshed again for
    // it to be found.
    schema::refreshLicenseeSearchKeys(db);
    // The athlete starts with a department and league that no club of the data rows leads to, so
    // values that were kept can be told from values that were set.
    const qint64 id = db.insert("INSERT INTO tAthlete (nocompetition, nolicence, nom, nodept, noligue) VALUES (?, "
                                "'300', 'DURAND', '035', 'BRE')",
                                {m_f.competition});
    const std::optional<LicenseeComparison> r =
        UpdateAthleteFromLicencie(context(), {.licence = "300", .noAthlete = qint32(id), .write = true});
    // Checked before the result is dereferenced below, since either level may be empty.
    QVERIFY(r && r->written);
    QCOMPARE(*r->written, qint32(id));
    // The club itself is taken in all the cases, even when it gives no department.
    QCOMPARE(athleteField(id, "noclub").toString(), club);
    QCOMPARE(athleteField(id, "nodept"), nodept);
    QCOMPARE(athleteField(id, "noligue"), noligue);
}

// ---------------------------------------------------------------------------
// The athlete fields of a panel filled from the athlete found for a licence:
// the athletes page and the entry form differ only by their league and
// nationality lists (codes, or "code - name").

void TestAthleteWriters::panelFilledFromLicence_data()
{
    // The first column chooses the form of the league and nationality lists, the second whether
    // the search found someone, and the third maps each field to the text it must show.
    QTest::addColumn<bool>("codeEtNom");
    QTest::addColumn<bool>("trouve");
    QTest::addColumn<QVariantMap>("attendu");
    // Fields that look alike in both panels. The licence stays 999 although the row found has 100,
    // the dates turn day first, and the club shows its name after its number in both.
    const QVariantMap commun{{"nolicence", "999"},
                             {"nom", "DUPONT"},
                             {"anneenaissance", "17/05/1990"},
                             {"datevalidlicence", "30/09/2025"},
                             {"noclub", "001002 - AC Bourg Section"},
                             {"sexe", "M"}};
    QVariantMap codes = commun;
    codes.insert("noligue", "ARA");
    codes.insert("nationalite", "Fra");
    QTest::newRow("athletes page") << false << true << codes;
    // The same athlete seen through lists of codes with names: ARA must select the entry that
    // begins with ARA.
    QVariantMap codeEtNom = commun;
    codeEtNom.insert("noligue", "ARA - Auvergne-Rhône-Alpes");
    codeEtNom.insert("nationalite", "Fra - France");
    QTest::newRow("entry form") << true << true << codeEtNom;
    // When nothing is found the panel is emptied, not left as it was; only the licence remains, so
    // the user can correct it.
    const QVariantMap vide{{"nolicence", "999"}, {"nom", ""},  {"anneenaissance", ""}, {"datevalidlicence", ""},
                           {"noclub", ""},       {"sexe", ""}, {"noligue", ""},        {"nationalite", ""}};
    QTest::newRow("found nowhere, athletes page") << false << false << vide;
    QTest::newRow("found nowhere, entry form") << true << false << vide;
}

void TestAthleteWriters::panelFilledFromLicence()
{
    QFETCH(bool, codeEtNom);
    QFETCH(bool, trouve);
    QFETCH(QVariantMap, attendu);
    competition::FormState p;
    for (const char *t : {"nolicence", "nom", "anneenaissance", "datevalidlicence"})
        p.addText(QLatin1String(t));
    // The club list starts empty, so the expected text with the club's name cannot come from a
    // prepared entry; init() has put that club in the database.
    p.addCombo(QStringLiteral("noclub"));
    p.addCombo(QStringLiteral("sexe"), {QStringLiteral("M"), QStringLiteral("F")});
    // The wanted league comes second in its list, and so does the nationality below, so falling
    // back to the first entry would fail the comparison.
    p.addCombo(QStringLiteral("noligue"),
               codeEtNom ? QStringList{"BFC - Bourgogne-Franche-Comté", "ARA - Auvergne-Rhône-Alpes"}
                         : QStringList{"BFC", "ARA"});
    p.addCombo(QStringLiteral("nationalite"),
               codeEtNom ? QStringList{"Bel - Belgique", "Fra - France"} : QStringList{"Bel", "Fra"});
    // What the panel shows before: all of it goes, the licence stays.
    for (const QString &tag : p.tags())
        p.setText(tag, tag == QLatin1String("nolicence") ? QStringLiteral("999") : QStringLiteral("ancien"));

    // Left as built when nobody is found: a result without rows.
    reference::AthletesTrouves trouves;
    if (trouve) {
        trouves.origine = reference::OrigineAthlete::Licencies;
        // Values take the form they have in the database, with year-first dates and bare codes, so
        // the display forms must come from the call below.
        trouves.lignes << QVariantMap{{"nolicence", "100"},
                                      {"nom", "DUPONT"},
                                      {"anneenaissance", "1990-05-17"},
                                      {"datevalidlicence", "2025-09-30"},
                                      {"noclub", "001002"},
                                      {"sexe", "M"},
                                      {"noligue", "ARA"},
                                      {"nationalite", "Fra"}};
    }
    RemplirChampsAthlete(p, m_f.db, trouves, true, codeEtNom ? ListesCodes::CodeEtNom : ListesCodes::Codes);
    // attendu names all eight fields of the panel, so a field left with its former text is caught
    // too.
    for (auto it = attendu.cbegin(); it != attendu.cend(); ++it)
        QCOMPARE(p.text(it.key()), it.value().toString());
}

// Runs without a graphical application, so no test here may create a widget; the panel is a
// FormState for that purpose.
QTEST_GUILESS_MAIN(TestAthleteWriters)
#include "tst_athletewriters.moc"
