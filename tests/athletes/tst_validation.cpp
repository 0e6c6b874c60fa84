/*
 * Tests three checks on entered data: ControleDonnees on a dictionary of values about to be
 * stored, ControleSaisieCellule on one typed grid cell, and ControlePrenomSexe on a first name and
 * its sex. A refusal is identified by its message number, and the tables use 0 for an accepted
 * value. The first check writes the value to store into the dictionary it is given, the second
 * writes into the row's cells, and the third may ask a question and add to tPrenomF. Dates that
 * affect the result come from the context, and answers come from a script, so neither the clock
 * nor a user is involved.
 */
#include "AthleteFixture.h"

#include "database/Catalogue.h"
#include "grid/RowEdit.h"
#include "model/athletes/CellCheck.h"
#include "model/athletes/PrenomsFeminins.h"
#include "rules/Validation.h"
#include "testsupport/DatabaseRows.h"
#include "testsupport/ScriptedInteraction.h"

#include <QTest>

using namespace qp;
using namespace qp::athletes;

// Makes the type known to Qt's meta-type system, which lets cellDerivedColumns carry its list of
// (column, value) pairs through a test column.
Q_DECLARE_METATYPE(QList<QVariantList>)

namespace
{
// Marks an expected value to store that the check must leave as the caller
// left it (the items start with an invalid value).
const QVariant kUntouched;
} // namespace

// The central check of the values about to be stored, by its tables, and
// the check of a typed grid cell with the columns that follow from it.
class TestValidation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The template is built once, but init and cleanup surround every data row as well as every
    // test function. licenceHolder relies on it: it adds the same licences again for each of its
    // rows.
    void initTestCase() { m_f.createTemplate(); }
    void init() { m_f.open(); }
    void cleanup() { m_f.close(); }

    void fieldRules_data();
    void fieldRules();
    void bibRangeAndUniqueness_data();
    void bibRangeAndUniqueness();
    void licenceHolder_data();
    void licenceHolder();
    void firstRefusalEndsTheWalk();

    void cellTooLongForItsField();
    void cellDerivedColumns_data();
    void cellDerivedColumns();
    void cellLicenceOfARowWithoutSex();
    void cellCheckOnly();

    void femaleFirstNames_data();
    void femaleFirstNames();
    void femaleFirstNamesOtherAnswers_data();
    void femaleFirstNamesOtherAnswers();

private:
    // The dictionary is taken by reference because the check writes its stored values there, and
    // the tests read them back afterwards. With the default context there is no competition
    // selected and no bib rule.
    std::optional<Finding> check(rules::ValidationDict &d, const rules::ValidationContext &c = {})
    {
        return rules::ControleDonnees(m_f.db, d, c);
    }
    athletetest::Fixture m_f;
};

void TestValidation::fieldRules_data()
{
    // The field, its value as entered, the context keys added before it, the
    // message of the refusal (0: accepted) and the value to store.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("entered");
    QTest::addColumn<QVariantMap>("context");
    QTest::addColumn<int>("message");
    QTest::addColumn<QVariant>("stored");

    // Both this and kUntouched are invalid variants. As an entered value it stands for Null; as an
    // expected value it asks for the same thing as kUntouched, a stored value that is still
    // invalid.
    const QVariant null;
    const QVariantMap none;
    const QVariantMap duree{{"epreuveduree", 1}};
    const QVariantMap pasDuree{{"epreuveduree", 0}};
    // QTest requires each value to have exactly the type of its column, hence the conversion of
    // the field name to QString here rather than in every row.
    const auto row = [&](const char *name, const char *field, const QVariant &entered, const QVariantMap &context,
                         int message, const QVariant &stored) {
        QTest::newRow(name) << QString(field) << entered << context << message << stored;
    };
    row("sexe f", "sexe", "f", none, 0, "F");
    row("sexe x", "sexe", "x", none, 623, kUntouched);
    row("sexe empty", "sexe", "", none, 623, kUntouched);
    row("sexe Null", "sexe", null, none, 623, kUntouched);
    row("competition number of five digits", "titrecompetition", "12345", none, 645, kUntouched);
    row("competition number with a letter", "titrecompetition", "12a456", none, 645, kUntouched);
    // Six digits, nothing else: a point or an exponent is no digit.
    row("competition number 1.2345", "titrecompetition", "1.2345", none, 645, kUntouched);
    row("competition number 1e3456", "titrecompetition", "1e3456", none, 645, kUntouched);
    row("competition number 12345.", "titrecompetition", "12345.", none, 645, kUntouched);
    row("competition number", "titrecompetition", "123456", none, 0, "123456");
    // The category is put in capitals and cut to five characters: "seniors" becomes "SENIO".
    row("category seniors", "categorie", "seniors", none, 0, "SENIO");
    row("category ?", "categorie", "?", none, 648, kUntouched);
    row("category empty", "categorie", "", none, 648, kUntouched);
    row("nationality fra", "nationalite", "fra", none, 0, "Fra");
    row("nationality of two letters", "nationalite", "fr", none, 647, kUntouched);
    row("team index empty", "indiceequipe", "", none, 0, null);
    row("team index 2", "indiceequipe", "2", none, 0, "2");
    row("team index letter", "indiceequipe", "b", none, 630, kUntouched);
    // Numbers are their digits alone.
    for (const char *pasNombre : {"1e3", "+5", "-1", ".5", "2,5"}) {
        QTest::addRow("team index %s", pasNombre)
            << QString("indiceequipe") << QVariant(pasNombre) << none << 630 << kUntouched;
    }
    // Each of these is six characters long, the length a competition number needs, so it is the
    // characters that get it refused and not the length. The blanks around 1234 are not trimmed
    // away, unlike those around a team index below.
    for (const char *pasNombre : {"12e345", "+12345", "-12345", "1234,5", " 1234 "}) {
        QTest::addRow("competition number %s", pasNombre)
            << QString("titrecompetition") << QVariant(pasNombre) << none << 645 << kUntouched;
    }
    row("competition number 000000", "titrecompetition", "000000", none, 0, "000000");
    row("team index 0", "indiceequipe", "0", none, 0, "0");
    // The blanks are dropped before the digits are judged. The expected 3 is an integer, but
    // fieldRules compares texts, so "3" would pass as well.
    row("team index with blanks", "indiceequipe", " 3 ", none, 0, 3);
    // The pair 99 and 100 pins the lower limit for a race distance. An empty distance is refused
    // too, unless the event has a fixed duration.
    row("distance 99", "distancecourse", "99", pasDuree, 631, kUntouched);
    row("distance 100", "distancecourse", "100", pasDuree, 0, "100");
    row("distance empty, fixed duration", "distancecourse", "", duree, 0, kUntouched);
    row("distance empty", "distancecourse", "", pasDuree, 631, kUntouched);
    // The lap distance is judged only when the duration is fixed. Otherwise even letters are
    // accepted, and nothing is written to store.
    row("lap distance letters", "distancetour", "abc", pasDuree, 0, kUntouched);
    row("lap distance letters, fixed duration", "distancetour", "abc", duree, 621, kUntouched);
    row("start distance Null, fixed duration", "distancedepart", null, duree, 622, kUntouched);
    row("start distance", "distancedepart", "250", duree, 0, "250");
    row("duration empty, fixed duration", "duree", "", duree, 659, kUntouched);
    row("duration Null, fixed duration", "duree", null, duree, 659, kUntouched);
    row("duration empty", "duree", "", pasDuree, 0, kUntouched);
    // The digits are joined and not converted to minutes: 1h30 gives 130, not 90. A text without a
    // digit therefore leaves nothing to store and is refused.
    row("duration 1h30", "duree", "1h30", duree, 0, 130);
    row("duration without digits", "duree", "une heure", duree, 659, kUntouched);
    // Empty and Null differ here: with modifiable at 1 an empty code is refused but a Null one
    // passes. With modifiable at 0 the empty text is accepted and stored as an empty text, not as
    // Null.
    row("event code empty, official race", "codeappel", "", QVariantMap{{"modifiable", 1}}, 619, kUntouched);
    row("event code empty", "codeappel", "", QVariantMap{{"modifiable", 0}}, 0, "");
    row("event code Null, official race", "codeappel", null, QVariantMap{{"modifiable", 1}}, 0, null);
    row("cross type empty", "typecross", "", none, 655, kUntouched);
    row("race name of blanks", "nomcourse", "   ", none, 660, kUntouched);
    row("entry type i", "typeengagement", "i", none, 0, "I");
    row("entry type -", "typeengagement", "-", none, 0, "-");
    row("entry type x", "typeengagement", "x", none, 634, kUntouched);
    row("name", "nom", "dupont", none, 0, "DUPONT");
    row("name empty", "nom", "", none, 0, kUntouched);
    row("first name", "prenom", "jean-pierre", none, 0, "Jean-Pierre");
    row("first name with an apostrophe", "prenom", "MARIE o'NEILL", none, 0, "Marie O'Neill");
    row("department empty", "nodept", "", none, 0, kUntouched);
    // The department and the league are looked up, so these rows need 001 and ARA to be in the
    // base the fixture opens, and 999 and ZZZ to be absent from it.
    row("department", "nodept", "001", none, 0, "001");
    row("unknown department", "nodept", "999", none, 613, kUntouched);
    row("league", "noligue", "ara", none, 0, "ARA");
    row("unknown league", "noligue", "ZZZ", none, 624, kUntouched);
    // A year of two digits is completed to four, 85 giving 1985, whereas a full date is stored as
    // typed once it is known to exist. 31 February has the right form and is still refused.
    row("birth year of two digits", "anneenaissance", "85", none, 0, "1985");
    row("birth date", "anneenaissance", "15/03/1985", none, 0, "15/03/1985");
    row("birth date that does not exist", "anneenaissance", "31/02/1990", none, 628, kUntouched);
    row("bib with a letter", "dossard", "1a", none, 629, kUntouched);
    // The context holds no bib rules in this test, so only the form of the number counts. The
    // range and the uniqueness have their own test, bibRangeAndUniqueness.
    row("bib, no event selected", "dossard", "12", none, 0, "12");
    row("licence of 11 characters", "nolicence", "12345678901", none, 626, kUntouched);
    row("licence with an apostrophe", "nolicence", "12'45", none, 626, kUntouched);
    row("licence with a double quote", "nolicence", "12\"45", none, 626, kUntouched);
    // A performance keeps its text, unlike the duration above, which is reduced to its digits.
    row("entry performance", "perfengagement", "1h02", none, 0, "1h02");
}

void TestValidation::fieldRules()
{
    QFETCH(QString, field);
    QFETCH(QVariant, entered);
    QFETCH(QVariantMap, context);
    QFETCH(int, message);
    QFETCH(QVariant, stored);

    rules::ValidationDict d(KeyMode::LowerCase);
    for (auto it = context.cbegin(); it != context.cend(); ++it)
        d.insert(it.key(), rules::ValidationItem{it.value(), {}});
    d.insert(field, rules::ValidationItem{entered, {}});
    // The day is fixed so that rules on birth years give the same answer whenever the test is run.
    const std::optional<Finding> f = check(d, {.today = QDate(2025, 3, 1)});
    QCOMPARE(f.has_value(), message != 0);
    if (f) {
        // For a refused row the message and the field at fault are compared, and the test stops
        // there. The stored column counts for accepted rows.
        QCOMPARE(f->message, message);
        QCOMPARE(f->field, field);
        return;
    }
    const QVariant got = d.value(field).stored;
    // An invalid expected value means that the check wrote nothing: the item was inserted with an
    // invalid stored value and must still have it.
    if (!stored.isValid()) {
        QVERIFY2(!got.isValid(), qPrintable(got.toString()));
        return;
    }
    // Null and the empty text both print as an empty string, so the null state is compared
    // separately. The values themselves are compared as text, which lets an integer 130 match
    // "130".
    QCOMPARE(got.isNull(), stored.isNull());
    QCOMPARE(got.toString(), stored.toString());
}

void TestValidation::bibRangeAndUniqueness_data()
{
    QTest::addColumn<QString>("bib");
    QTest::addColumn<bool>("timingList");
    QTest::addColumn<int>("message");
    // The range runs from 100 to 199, both ends included, so 199 passes and 200 is refused. 150
    // lies inside it and can fail only because it is held.
    QTest::newRow("above the range") << "200" << false << 656;
    QTest::newRow("top of the range") << "199" << false << 0;
    QTest::newRow("held by another entry") << "150" << false << 632;
    QTest::newRow("held, in the timing list") << "150" << true << 0;
}

void TestValidation::bibRangeAndUniqueness()
{
    QFETCH(QString, bib);
    QFETCH(bool, timingList);
    QFETCH(int, message);
    QList<std::pair<qint32, qint32>> asked;
    // Stands in for the lookup of bibs already given: every bib but 150 is free. It also notes
    // each question, so the test can see what was asked and whether anything was. The lists it
    // captures by reference must outlive the check.
    const rules::BibRules rules{.inputRange = std::pair{100, 199}, .isUnique = [&](qint32 b, qint32 entry) {
                                    asked.append({b, entry});
                                    return b != 150;
                                }};
    rules::ValidationDict d = rules::validationDict({{"noengagement", 7}, {"dossard", bib}});
    // The presence of a nochrono key is what marks the timing list here. The held bib 150 is then
    // accepted.
    if (timingList)
        d.insert("nochrono", rules::ValidationItem{3, {}});
    const std::optional<Finding> f = check(d, {.bibs = rules});
    QCOMPARE(f ? f->message : 0, message);
    if (message == 632)
        QCOMPARE(asked, (QList<std::pair<qint32, qint32>>{{150, 7}})); // the entry's own bib is not counted
    // A repeated bib is not merely tolerated in the timing list: the lookup is not called at all.
    if (timingList)
        QVERIFY(asked.isEmpty());
}

void TestValidation::licenceHolder_data()
{
    QTest::addColumn<QString>("licence");
    QTest::addColumn<QString>("prenom");
    QTest::addColumn<bool>("inCompetition");
    QTest::addColumn<int>("message");
    // The holder of 111 is DUPONT Jean, M, and the check is made with that name and sex, so the
    // first name alone decides. It is compared with its case: "Jean" is the same person, "JEAN" is
    // another and gives 625. A licence with a question mark may be shared, so 11? is accepted
    // although DURAND Luc has it.
    QTest::newRow("same person entered twice") << "111"
                                               << "Jean" << true << 0;
    QTest::newRow("first name in another case") << "111"
                                                << "JEAN" << true << 625;
    QTest::newRow("shared licence with ?") << "11?"
                                           << "Paul" << true << 0;
    QTest::newRow("held by another person") << "111"
                                            << "Paul" << true << 625;
    QTest::newRow("no competition selected") << "111"
                                             << "Paul" << false << 0;
    QTest::newRow("held in another competition only") << "222"
                                                      << "Paul" << true << 0;
}

void TestValidation::licenceHolder()
{
    QFETCH(QString, licence);
    QFETCH(QString, prenom);
    QFETCH(bool, inCompetition);
    QFETCH(int, message);
    m_f.addAthlete("111", "DUPONT", "Jean", "M");
    m_f.addAthlete("11?", "DURAND", "Luc", "M");
    // Licence 222 is held in this second competition only. It must not count against an entry in
    // the selected one.
    const qlonglong other =
        m_f.db.query("INSERT INTO tCompetition (nomcompetition) VALUES ('Autre')").lastInsertId().toLongLong();
    m_f.addAthlete("222", "MARTIN", "Eve", "F", other);
    rules::ValidationDict d =
        rules::validationDict({{"nom", "DUPONT"}, {"prenom", prenom}, {"sexe", "M"}, {"nolicence", licence}});
    rules::ValidationContext c;
    // Left unset, the competition gives the check nowhere to look for another holder, and licence
    // 111 is accepted for Paul as well.
    if (inCompetition)
        c.noCompetition = static_cast<qint32>(m_f.competition);
    const std::optional<Finding> f = check(d, c);
    QCOMPARE(f ? f->message : 0, message);
}

void TestValidation::firstRefusalEndsTheWalk()
{
    // Both are wrong; the birth value comes first and decides, and the
    // licence is never looked up (no competition is even needed).
    rules::ValidationDict d =
        rules::validationDict({{"nom", "dupont"}, {"anneenaissance", "xx"}, {"nolicence", "12345678901"}});
    // The licence has eleven characters and would by itself give 626, as in fieldRules_data.
    // Getting 628 shows that the walk stopped at the birth value.
    const std::optional<Finding> f = check(d);
    QCOMPARE(f->message, 628);
    QCOMPARE(d.value("nom").stored.toString(), QString("DUPONT")); // visited before: written
    QVERIFY(!d.value("anneenaissance").stored.isValid());          // the failing item: as it was
}

// ---------------------------------------------------------------------------
// The cell check on a grid row

namespace
{

// An athlete row with its team beside it.
#define QP_TEST_ATHLETE_COLUMNS(X)                                                                                     \
    X(tAthlete, nolicence)                                                                                             \
    X(tAthlete, nom)                                                                                                   \
    X(tAthlete, prenom)                                                                                                \
    X(tAthlete, sexe)                                                                                                  \
    X(tAthlete, anneenaissance)                                                                                        \
    X(tAthlete, categorie)                                                                                             \
    X(tAthlete, nodept)                                                                                                \
    X(tAthlete, noligue)                                                                                               \
    X(tEquipe, nomequipe)                                                                                              \
    X(tEquipe, indiceequipe)                                                                                           \
    X(tAthlete, noathlete)
// Builds the Col enumeration from the list above, one value per column in the same order. Tests
// use int(Col::...) as an index into the cells, so a column added to the list needs its value at
// the same place in Row::record.
QP_GRID_COLUMNS(Col, QP_TEST_ATHLETE_COLUMNS)

grid::Declaration athleteRow()
{
    grid::Declaration d;
    grid::setColumns<Col>(d);
    return d;
}

// One row of the grid: its cells, its record, and the typed value in its cell.
struct Row {
    // Members are initialised in the order they are declared, and cells copies record, so record
    // has to stay above it. The eleven values follow the order of the columns. A test changes
    // cells and leaves record as the state before typing.
    grid::Declaration declaration = athleteRow();
    QList<QVariant> record{"", "DUPONT", "Jean", "M", "1990", "SE", "001", "ARA", "Bayonne", 2, 1};
    QList<QVariant> cells = record;
};

} // namespace

void TestValidation::cellTooLongForItsField()
{
    test::ScriptedInteraction ui;
    const CellContext context{m_f.db, ui};
    // The limit is read from the schema rather than written here, so the two lengths tried, the
    // size itself and one more, stay on either side of it if the field changes.
    const int size = schema::fieldSize("tAthlete", "nom");
    for (int length : {size, size + 1}) {
        Row r;
        r.cells[int(Col::nom)] = QString(length, 'a');
        grid::RowEdit row(r.declaration, 0, r.cells, r.record, false);
        // The edit names the column number, the field, the value before typing and the typed
        // value. The typed value must also be in the row's cell already, as it would be in a grid.
        const grid::CellVerdict v =
            ControleSaisieCellule(context, row, {int(Col::nom), "nom", "DUPONT", r.cells[int(Col::nom)]});
        if (length == size) {
            QVERIFY(v.accepted());
            // An accepted name is rewritten in the cell, the small letters typed becoming
            // capitals.
            QCOMPARE(row.value(Col::nom).toString(), QString(length, 'A'));
        } else {
            QCOMPARE(v.outcome, grid::CellOutcome::RefuseRestore);
            QCOMPARE(v.finding->message, 714);
        }
    }
}

void TestValidation::cellDerivedColumns_data()
{
    // The typed column and value, then the cells expected afterwards.
    QTest::addColumn<int>("column");
    QTest::addColumn<QVariant>("typed");
    QTest::addColumn<QList<QVariantList>>("expected"); // (column, value) pairs
    using L = QList<QVariantList>;
    // Turns a column into the variant that a pair of the expected list needs; cellDerivedColumns
    // converts it back to an int.
    const auto c = [](Col col) { return QVariant(int(col)); };
    QTest::newRow("sex f: upper case, category of a woman")
        << int(Col::sexe) << QVariant("f") << L{{c(Col::sexe), "F"}, {c(Col::categorie), "SE"}};
    QTest::newRow("birth year 85: 1985, and its category")
        << int(Col::anneenaissance) << QVariant("85") << L{{c(Col::anneenaissance), "1985"}, {c(Col::categorie), "V1"}};
    // The same two-digit rule as for 85 gives the other century here: with the day set to 1 March
    // 2025, 10 becomes 2010 and 85 becomes 1985.
    QTest::newRow("birth year 10: 2010, a child")
        << int(Col::anneenaissance) << QVariant("10") << L{{c(Col::anneenaissance), "2010"}, {c(Col::categorie), "MI"}};
    QTest::newRow("birth year emptied: no category")
        << int(Col::anneenaissance) << QVariant("") << L{{c(Col::categorie), QVariant()}};
    QTest::newRow("department: its league")
        << int(Col::nodept) << QVariant("001") << L{{c(Col::nodept), "001"}, {c(Col::noligue), "ARA"}};
    // The two directions do not empty alike: clearing the department leaves the league as an empty
    // text, while typing a league makes the department Null. The test compares null states, so the
    // difference matters.
    QTest::newRow("department emptied: no league") << int(Col::nodept) << QVariant("") << L{{c(Col::noligue), ""}};
    QTest::newRow("league: upper case, no department")
        << int(Col::noligue) << QVariant("ara") << L{{c(Col::noligue), "ARA"}, {c(Col::nodept), QVariant()}};
    // The row starts with Bayonne and index 2. The index belonged to the former team, so it is
    // dropped with the name.
    QTest::newRow("team renamed: no index")
        << int(Col::nomequipe) << QVariant("Pau") << L{{c(Col::indiceequipe), QVariant()}};
    QTest::newRow("first name in proper case")
        << int(Col::prenom) << QVariant("marie claire") << L{{c(Col::prenom), "Marie Claire"}};
}

void TestValidation::cellDerivedColumns()
{
    QFETCH(int, column);
    QFETCH(QVariant, typed);
    QFETCH(QList<QVariantList>, expected);
    test::ScriptedInteraction ui;
    CellContext context{m_f.db, ui};
    context.validation.today = QDate(2025, 3, 1);
    context.competition = m_f.rules();
    // The fixture's rules are copied into the context and vx is turned on for this test; the birth
    // year 85 row expects V1 under these rules.
    context.competition->categories.vx = true;
    Row r;
    // An emptied cell is held as an invalid variant, not as an empty text, so the table's "" is
    // converted before the row is built.
    r.cells[column] = typed.toString().isEmpty() ? QVariant() : typed;
    grid::RowEdit row(r.declaration, 0, r.cells, r.record, false);
    // The field name comes from the declaration and the former value from the record, so one call
    // serves any column of the table.
    const grid::CellVerdict v = ControleSaisieCellule(
        context, row, {column, r.declaration.columns[column].field, r.record[column], r.cells[column]},
        {.afterSexe = CategorySource::Competition});
    QVERIFY(v.accepted());
    for (const QVariantList &e : expected) {
        const QVariant got = row.value(e[0].toInt());
        QCOMPARE(got.isNull(), e[1].isNull());
        QCOMPARE(got.toString(), e[1].toString());
    }
    // All these changes are made silently; a message would mean that the check had stopped to tell
    // or ask something.
    QVERIFY(ui.messages.isEmpty());
}

void TestValidation::cellLicenceOfARowWithoutSex()
{
    // A licence typed on a row whose sex is empty is checked as for a man.
    m_f.addAthlete("333", "DUPONT", "Jean", "M");
    test::ScriptedInteraction ui;
    CellContext context{m_f.db, ui};
    // Without a competition the holder of a licence is not looked up, and the second half of this
    // test could not be refused.
    context.validation.noCompetition = static_cast<qint32>(m_f.competition);
    Row r;
    // The sex is emptied, yet 333 is held by a man. Accepting DUPONT Jean is possible only if the
    // empty sex is taken as M.
    r.cells[int(Col::sexe)] = QVariant();
    r.cells[int(Col::noathlete)] = QVariant();
    r.cells[int(Col::nolicence)] = "333";
    grid::RowEdit row(r.declaration, 0, r.cells, r.record, true);
    QVERIFY(ControleSaisieCellule(context, row, {int(Col::nolicence), "nolicence", "", "333"}).accepted());
    // The first name is changed in r.cells after the RowEdit was made, and the same edit must see
    // it. It therefore has to work on these cells and not on a copy, and Row must outlive it. Paul
    // is not the holder of 333, hence 625.
    r.cells[int(Col::prenom)] = "Paul";
    const grid::CellVerdict other = ControleSaisieCellule(context, row, {int(Col::nolicence), "nolicence", "", "333"});
    QCOMPARE(other.finding->message, 625);
}

void TestValidation::cellCheckOnly()
{
    test::ScriptedInteraction ui;
    CellContext context{m_f.db, ui};
    context.competition = m_f.rules();
    Row r;
    r.cells[int(Col::sexe)] = "f";
    grid::RowEdit row(r.declaration, 0, r.cells, r.record, false);
    // With derive off the value is judged but nothing is written back, so a caller can check a
    // cell without changing its row.
    QVERIFY(ControleSaisieCellule(context, row, {int(Col::sexe), "sexe", "M", "f"},
                                  {.derive = false, .afterSexe = CategorySource::Competition})
                .accepted());
    // The cell keeps the small letter as typed, where cellDerivedColumns gets "F" for the same
    // entry. The category stays at the row's starting value.
    QCOMPARE(row.value(Col::sexe).toString(), QString("f"));
    QCOMPARE(row.value(Col::categorie).toString(), QString("SE"));
}

// The female first names are found as names are everywhere: accents and
// letter case aside. Every question is answered Yes.
void TestValidation::femaleFirstNames_data()
{
    QTest::addColumn<QString>("sexe");
    QTest::addColumn<QString>("prenom");
    QTest::addColumn<QString>("question");  // how the box begins; empty: none
    QTest::addColumn<QStringList>("table"); // afterwards
    const QString present = QStringLiteral("Ce prénom est présent");
    const QString absent = QStringLiteral("Ce prénom est absent");
    // The content of the table before the check, used as the expected content wherever nothing may
    // be added.
    const QStringList avant{QStringLiteral("Émilie")};
    QTest::newRow("woman, small letters") << "F"
                                          << "émilie" << QString() << avant;
    QTest::newRow("woman, capitals") << "f"
                                     << "ÉMILIE" << QString() << avant;
    QTest::newRow("woman, as stored") << "F"
                                      << "Émilie" << QString() << avant;
    QTest::newRow("man, small letters") << "M"
                                        << "émilie" << present << avant;
    QTest::newRow("man, capitals") << "m"
                                   << "ÉMILIE" << present << avant;
    QTest::newRow("woman, a new name") << "F"
                                       << "éloïse" << absent << QStringList{"Éloïse", "Émilie"};
    // The question depends on both sex and name: a man is asked about when the name is in the
    // table, a woman when it is not. A man's name that is absent therefore passes without a word
    // and is not added.
    QTest::newRow("man, a name not there") << "M"
                                           << "élie" << QString() << avant;
    // A first name of blanks is no name: asked about, nothing added.
    QTest::newRow("woman, blanks only") << "F"
                                        << "   " << absent << avant;
    // Added with a capital at the start of each word the blanks part, the
    // other letters small.
    QTest::newRow("woman, two words") << "F"
                                      << "anne MARIE" << absent << QStringList{"Anne Marie", "Émilie"};
    // Only a blank starts a new word here, so the part after the hyphen stays small. The prenom
    // rule in fieldRules_data differs: it gives "Jean-Pierre".
    QTest::newRow("woman, a hyphenated name") << "F"
                                              << "marie-claire" << absent << QStringList{"Marie-claire", "Émilie"};
    // Longer than the table's field: told, nothing added, the row goes on.
    QTest::newRow("woman, longer than the table takes") << "F"
                                                        << "Maximilienne Alix" << absent << avant;
    // A sex that is neither M nor F raises no question, even for a name the table holds.
    QTest::newRow("another sex") << "X"
                                 << "émilie" << QString() << avant;
}

// The answers other than Yes: No cancels for a man and goes on, adding
// nothing, for a woman; Cancel cancels.
void TestValidation::femaleFirstNamesOtherAnswers_data()
{
    QTest::addColumn<QString>("sexe");
    QTest::addColumn<QString>("prenom");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("goesOn");
    QTest::newRow("man, No") << "M"
                             << "Émilie" << int(Answer::No) << false;
    // Éloïse is absent from the table, so a woman with that name is asked about. No declines the
    // addition but lets the entry go on; Cancel in the next row stops it.
    QTest::newRow("woman, No") << "F"
                               << "Éloïse" << int(Answer::No) << true;
    QTest::newRow("woman, Cancel") << "F"
                                   << "Éloïse" << int(Answer::Cancel) << false;
}

void TestValidation::femaleFirstNamesOtherAnswers()
{
    QFETCH(QString, sexe);
    QFETCH(QString, prenom);
    QFETCH(int, answer);
    QFETCH(bool, goesOn);
    // The table is emptied and given a single name so that its whole content can be compared,
    // whatever names the base came with.
    m_f.db.exec("DELETE FROM tPrenomF");
    m_f.db.exec("INSERT INTO tPrenomF (prenom) VALUES ('Émilie')");
    test::ScriptedInteraction ui;
    ui.answer(static_cast<Answer>(answer));
    QCOMPARE(athletes::ControlePrenomSexe(m_f.db, ui, sexe, prenom), goesOn);
    QCOMPARE(ui.messages.size(), 1);
    // None of these answers may change the table, including the No that lets the entry go on.
    QCOMPARE(test::firstColumn(m_f.db, "SELECT prenom FROM tPrenomF"), QStringList{"Émilie"});
}

void TestValidation::femaleFirstNames()
{
    QFETCH(QString, sexe);
    QFETCH(QString, prenom);
    QFETCH(QString, question);
    QFETCH(QStringList, table);
    m_f.db.exec("DELETE FROM tPrenomF");
    m_f.db.exec("INSERT INTO tPrenomF (prenom) VALUES ('Émilie')");
    test::ScriptedInteraction ui;
    // Yes is the answer that goes on in both cases: it accepts a man with a listed name, and adds
    // the missing name of a woman when the table can take it.
    ui.answer(Answer::Yes);
    QVERIFY(athletes::ControlePrenomSexe(m_f.db, ui, sexe, prenom));
    // A name the table cannot take is told after the question.
    const bool tropLong = prenom.trimmed().size() > 15;
    // The question counts for one message and the notice of length for another. "Maximilienne
    // Alix" has 17 characters against the 15 allowed, so two are expected; a name of blanks is
    // trimmed to nothing and gives the question alone.
    QCOMPARE(ui.messages.size(), (question.isEmpty() ? 0 : 1) + (tropLong ? 1 : 0));
    if (!question.isEmpty())
        QVERIFY2(ui.messages.first().text.startsWith(question), qPrintable(ui.messages.first().text));
    if (tropLong)
        QVERIFY2(ui.lastMessage().contains("La valeur saisie est trop longue"), qPrintable(ui.lastMessage()));
    // The expected lists follow the order of this query, in which the accented capital É comes
    // after the plain letters: Marie-claire stands before Émilie.
    QCOMPARE(test::firstColumn(m_f.db, "SELECT prenom FROM tPrenomF ORDER BY prenom"), table);
}

QTEST_GUILESS_MAIN(TestValidation)
#include "tst_validation.moc"
