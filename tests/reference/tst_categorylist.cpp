/*
 * Checks the forms a choice of categories can take: ticked items or a dictionary, the stored text
 * in which a separator follows each code, the display text, and the values bound to an SQL IN
 * list. The helpers build stored texts and lists by hand, so the expected values do not come from
 * the functions under test. Two codes run through these tests: TC means all categories and
 * overrides the others, while VE brings the veteran codes found in the fixture's table. The last
 * tests cover displayed names and two-letter official codes, which need no database.
 */
#include "RefFixture.h"

#include "reference/CategoryList.h"

#include <QTest>

using namespace qp;
using namespace qp::reference;
using namespace qp::schema;
using reftest::Fixture;

namespace
{
// Character 5 is the separator of the stored text; it cannot be confused with a character of a
// code.
const QString S = QString(QChar(5));
// The separator also follows the last code. That matters, because a piece without one after it is
// not read back as a code.
QString liste(const QStringList &codes)
{
    QString t;
    for (const QString &c : codes)
        t += c + S;
    return t;
}
// Builds one item per code, in the given order, so the tests can address items by index.
PickList categoryView(const QStringList &codes, const QStringList &ticked)
{
    PickList lv(PickListKind::ListView);
    for (const QString &c : codes) {
        PickItem item;
        item.key = c + "_C";
        item.text = c;
        item.tag = c;
        item.checked = ticked.contains(c);
        lv.add(item);
    }
    return lv;
}
} // namespace

class TestCategoryList : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void listViewToText();
    void dictionaryToText();
    void textToDictionary_data();
    void textToDictionary();
    void membership_data();
    void membership();
    void displayAndSqlTexts_data();
    void displayAndSqlTexts();
    void boundInListMatchesRows();
    void allCategoriesTickGreysTheOthers();
    void tickAllCallsTheOwner();
    void displayName_data();
    void displayName();
    void officialCodes_data();
    void officialCodes();
};

void TestCategoryList::listViewToText()
{
    // With neither a list nor a dictionary the result is a null QVariant, and a list without any
    // tick gives null as well.
    QCOMPARE(reference::GetListeCategorieTexte(nullptr, nullptr), QVariant());
    PickList lv = categoryView({"SE", "EA", "TC", "V1"}, {"SE", "EA"});
    QCOMPARE(reference::GetListeCategorieTexte(&lv).toString(), liste({"SE", "EA"}));
    // SE, EA and now V1 are ticked too, yet the text holds just TC.
    lv[3].checked = true;
    lv[2].checked = true; // the all-categories item, wherever it stands
    QCOMPARE(reference::GetListeCategorieTexte(&lv).toString(), liste({"TC"}));
    PickList none = categoryView({"SE"}, {});
    QVERIFY(reference::GetListeCategorieTexte(&none).isNull());
}

void TestCategoryList::dictionaryToText()
{
    CategoryDict dico;
    // Added in an order that differs from the table's, since the text must follow the dictionary's
    // own order.
    dico.add("M35", "M35");
    dico.add("SE", "SE");
    QCOMPARE(reference::GetListeCategorieTexte(nullptr, &dico).toString(), liste({"M35", "SE"}));
    PickList lv = categoryView({"EA"}, {"EA"}); // a list view wins over the dictionary
    QCOMPARE(reference::GetListeCategorieTexte(&lv, &dico).toString(), liste({"EA"}));
}

void TestCategoryList::textToDictionary_data()
{
    QTest::addColumn<QVariant>("text");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("null") << QVariant() << false << QStringList();
    // Null and empty texts give no dictionary at all. A text without a separator, two rows below,
    // gives a dictionary that exists but is empty.
    QTest::newRow("empty text") << QVariant(QString("")) << false << QStringList();
    QTest::newRow("case folded once") << QVariant("se" + S + "SE" + S) << true << QStringList{"SE"};
    QTest::newRow("no trailing separator") << QVariant("SE") << true << QStringList();
    // Only SE is closed by a separator; EA after it is dropped.
    QTest::newRow("last piece ignored") << QVariant("SE" + S + "EA") << true << QStringList{"SE"};
    QTest::newRow("VE brings the veterans")
        << QVariant(liste({"SE", "VE"})) << true << QStringList{"SE", "VE", "V1", "V2", "V3", "V4"};
}

void TestCategoryList::textToDictionary()
{
    QFETCH(QVariant, text);
    QFETCH(bool, exists);
    QFETCH(QStringList, keys);
    // Needed because the codes that VE brings, V1 to V4, are read from the category table.
    Fixture f;
    const auto dico = reference::GetDicoCategorie(f.db, text);
    QCOMPARE(dico.has_value(), exists);
    if (dico)
        QCOMPARE(dico->keys(), keys);
}

void TestCategoryList::membership_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QVariant>("text");
    QTest::addColumn<bool>("in");
    QTest::newRow("veteran in VE") << "v4" << QVariant(liste({"VE"})) << true;
    QTest::newRow("master not in VE") << "M35" << QVariant(liste({"VE"})) << false;
    // The code does not have to exist in the table once the list holds TC.
    QTest::newRow("anything in TC") << "XYZ" << QVariant(liste({"TC"})) << true;
    QTest::newRow("listed, other case") << "ea" << QVariant(liste({"SE", "EA"})) << true;
    QTest::newRow("not listed") << "CA" << QVariant(liste({"SE", "EA"})) << false;
    QTest::newRow("null list") << "SE" << QVariant() << false;
    // Equal texts are not enough: without a separator the list holds no code, so nothing belongs
    // to it.
    QTest::newRow("no separator") << "SE" << QVariant("SE") << false;
}

void TestCategoryList::membership()
{
    QFETCH(QString, code);
    QFETCH(QVariant, text);
    QFETCH(bool, in);
    Fixture f;
    QCOMPARE(reference::IsCategorieInListe(f.db, code, text), in);
}

void TestCategoryList::displayAndSqlTexts_data()
{
    QTest::addColumn<QVariant>("text");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QVariantList>("sqlIn"); // the values bound to the IN list; none: no condition
    QTest::newRow("three codes") << QVariant(liste({"SE", "EA", "M35"})) << "SE-EA-M35"
                                 << QVariantList{"", "SE", "EA", "M35"};
    QTest::newRow("one code") << QVariant(liste({"SE"})) << "SE" << QVariantList{"", "SE"};
    // TC lifts the restriction, so no value is bound although SE is listed as well, and the
    // display text shrinks to TC.
    QTest::newRow("all categories") << QVariant(liste({"SE", "TC"})) << "TC" << QVariantList{};
    QTest::newRow("veterans") << QVariant(liste({"SE", "VE"})) << "SE-VE-V1-V2-V3-V4"
                              << QVariantList{"", "SE", "VE", "V1", "V2", "V3", "V4"};
    // Not the same as null: a text without a separator still binds one value and so still
    // restricts the query, while null sets no condition.
    QTest::newRow("without separator") << QVariant("SE") << "" << QVariantList{""};
    QTest::newRow("null") << QVariant() << "" << QVariantList{};
    QTest::newRow("apostrophe stays a value") << QVariant(liste({"A'B"})) << "A'B" << QVariantList{"", "A'B"};
}

void TestCategoryList::displayAndSqlTexts()
{
    QFETCH(QVariant, text);
    QFETCH(QString, display);
    QFETCH(QVariantList, sqlIn);
    Fixture f;
    QCOMPARE(reference::GetLibListeCategorie(f.db, text), display);
    QCOMPARE(reference::GetSqlInCategorie(f.db, text).values, sqlIn);
}

void TestCategoryList::boundInListMatchesRows()
{
    Fixture f;
    // The doubled quote is SQL's escape, so the stored category is A'B with one apostrophe.
    f.db.exec("INSERT INTO tAthlete (Nom, Categorie) VALUES ('a','SE'),('b','V2'),('c','EA'),('d','A''B')");
    const SqlInList in = reference::GetSqlInCategorie(f.db, liste({"VE", "A'B"}));
    // Seven values: the blank one that leads each list, VE, its veterans V1 to V4, and A'B. The
    // placeholders and the values must agree in number, or the query cannot be bound.
    QCOMPARE(in.placeholders, QString("(?,?,?,?,?,?,?)"));
    // The inner query sorts first, so that the names are joined in a known order.
    QCOMPARE(f.db.scalar("SELECT group_concat(Nom) FROM (SELECT Nom FROM tAthlete WHERE Categorie IN " +
                             in.placeholders + " ORDER BY Nom)",
                         in.values)
                 .toString(),
             QString("b,d"));
    QVERIFY(reference::GetSqlInCategorie(f.db, liste({"TC"})).isEmpty());
}

void TestCategoryList::allCategoriesTickGreysTheOthers()
{
    PickList lv = categoryView({"SE", "TC", "EA"}, {"SE"});
    reference::GererCocheToutesCategories(lv, 0); // not the all-categories item: nothing
    QVERIFY(!lv[2].ghosted && !lv[2].checked);
    // The tick is set by hand before the call: GererCocheToutesCategories reacts to the state it
    // finds on the item and does not change that item.
    lv[1].checked = true;
    reference::GererCocheToutesCategories(lv, 1);
    QVERIFY(lv[0].ghosted && lv[0].checked && lv[2].ghosted && lv[2].checked);
    QVERIFY(!lv[1].ghosted);
    // EA is unticked by hand as well. The call then takes the grey off SE and EA but restores no
    // earlier ticks, so SE stays ticked and EA does not.
    lv[1].checked = false;
    lv[2].checked = false;
    reference::GererCocheToutesCategories(lv, 1);
    QVERIFY(!lv[0].ghosted && lv[0].checked); // ticks stay as they are
    QVERIFY(!lv[2].ghosted && !lv[2].checked);
}

void TestCategoryList::tickAllCallsTheOwner()
{
    PickList lv = categoryView({"SE", "TC", "EA"}, {});
    QStringList seen;
    // The callback plays the owner's part. It runs for each item after the tick is set, hence the
    // + in all three entries, and its call for TC is what greys SE and EA.
    reference::CocherToutesCategories(
        lv,
        [&seen](PickList &l, qsizetype i) {
            seen << l[i].text + (l[i].checked ? "+" : "-");
            reference::GererCocheToutesCategories(l, i);
        },
        true);
    QCOMPARE(seen, (QStringList{"SE+", "TC+", "EA+"}));
    QVERIFY(lv[0].ghosted && lv[2].ghosted);
    // The callback may be left out; the items are then unticked without any call.
    reference::CocherToutesCategories(lv, nullptr, false);
    QVERIFY(!lv[0].checked && !lv[1].checked && !lv[2].checked);
}

void TestCategoryList::displayName_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("prenom");
    QTest::addColumn<QVariant>("nat");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("suffix");
    // The surname goes to capitals, and each word of the first name gets one capital. The
    // nationality follows in brackets.
    QTest::newRow("foreign") << "abc"
                             << "de fg" << QVariant("ESP") << "ABC De Fg (Esp)"
                             << "(Esp)";
    // The French code adds no suffix, whatever its case, and neither does a missing nationality.
    QTest::newRow("French") << "abc"
                            << "de fg" << QVariant("Fra") << "ABC De Fg"
                            << "";
    QTest::newRow("French lower case") << "abc"
                                       << "de fg" << QVariant("fra") << "ABC De Fg"
                                       << "";
    // A hyphen starts a new word too, so both halves of the first name get a capital.
    QTest::newRow("null") << "abc"
                          << "jean-pierre" << QVariant() << "ABC Jean-Pierre"
                          << "";
    QTest::newRow("Belgian") << "o'neil"
                             << "anne" << QVariant("BEL") << "O'NEIL Anne (Bel)"
                             << "(Bel)";
}

void TestCategoryList::displayName()
{
    QFETCH(QString, nom);
    QFETCH(QString, prenom);
    QFETCH(QVariant, nat);
    QFETCH(QString, display);
    QFETCH(QString, suffix);
    QCOMPARE(reference::GetNomAffiche(nom, prenom, nat), display);
    // The suffix comes without a leading space; GetNomAffiche puts the space in, and leaves none
    // behind when there is no suffix.
    QCOMPARE(reference::GetLibNationalite(nat), suffix);
}

void TestCategoryList::officialCodes_data()
{
    QTest::addColumn<QString>("codes");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("mask");
    // Outer blanks and lower case are accepted. SM is 32768 and SF is 16384, together 49152.
    QTest::newRow("senior men and women") << " smsf " << true << 49152;
    QTest::newRow("SMSF") << "SMSF" << true << 32768 + 16384;
    // A mask can come from a list that is not valid, so a mask other than 0 does not prove that
    // the codes are acceptable.
    QTest::newRow("all categories women: mask only") << "TF" << false << 1048576;
    QTest::newRow("unknown") << "XX" << false << 0;
    // The values are added and not combined bit by bit: 32768 + 32768 = 65536.
    QTest::newRow("twice adds twice") << "SMSM" << true << 65536;
    // SM is counted and the lone S adds nothing to the mask, but it makes the list invalid.
    QTest::newRow("odd length") << "SMS" << false << 32768;
    QTest::newRow("empty") << "" << false << 0;
    // The twenty codes fill the twenty lowest bits, 2^20 - 1 = 1048575. TF above is the next bit,
    // 2^20 = 1048576.
    QTest::newRow("every code") << "AMPMBMMMCMJMEMSMVMDMAFPFBFMFCFJFEFSFVFDF" << true << 1048575;
}

void TestCategoryList::officialCodes()
{
    QFETCH(QString, codes);
    QFETCH(bool, valid);
    QFETCH(int, mask);
    QCOMPARE(reference::IsListeCategorieValide(codes), valid);
    QCOMPARE(reference::GetMasqueCategorie(codes), mask);
}

QTEST_GUILESS_MAIN(TestCategoryList)
#include "tst_categorylist.moc"
