/*
 * Checks licence-type masks and the lists built from them, then the nationality and status lists.
 * The database cases each open their own Fixture, and those on licence types load the same four
 * rows through typesLicence, so no case leans on what another left behind. A mask holds one bit
 * per type, at the position given by the row's third column: 5 is 1 + 4, hence COMP and tp365.
 * Several cases turn on ENCA, the obsolete type, which some lists hide while its bit stays in the
 * stored mask.
 */
#include "RefFixture.h"

#include "core/ErrorHandler.h"
#include "core/Runtime.h"
#include "reference/LicenceTypes.h"
#include "reference/Nationalities.h"
#include "reference/ReferenceAdapter.h"

#include <QTest>

using namespace qp;
using namespace qp::reference;
using namespace qp::schema;
using reftest::Fixture;

namespace
{
// The third column is the bit position, so the types weigh 1, 2, 4 and 8 in a mask and 15 selects
// all four. The -1 on ENCA marks it obsolete. tp365 is stored in lower case, which lets the cases
// tell a result in the stored spelling from one put in upper case.
void typesLicence(Database &db)
{
    db.exec("INSERT INTO tTypeLicence VALUES ('COMP','Compétition',0,0,NULL)");
    db.exec("INSERT INTO tTypeLicence VALUES ('LOIS','Loisirs',1,0,NULL)");
    db.exec("INSERT INTO tTypeLicence VALUES ('tp365','Titre participation 365',2,0,NULL)");
    db.exec("INSERT INTO tTypeLicence VALUES ('ENCA','Encadrement',3,-1,NULL)");
}
} // namespace

class TestLicenceTypes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void masks_data();
    void masks();
    void maskOverflowIsAnError();
    void fillsTheThreeKindsOfTarget();
    void ticksTheCompetitionsTypes();
    void maskOfTickedItemsLosesHiddenTypes();
    void codesOfAMask_data();
    void codesOfAMask();
    void authorisation();
    void filterListOfTypes();
    void filterListReportsFailure();
    void nationalities();
    void statuses();
};

void TestLicenceTypes::masks_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("0") << 0 << QStringList();
    QTest::newRow("9") << 9 << QStringList{"K0", "K3"};
    // 37 is 32 + 4 + 1, so bits 0, 2 and 5, listed from the lowest up.
    QTest::newRow("37") << 37 << QStringList{"K0", "K2", "K5"};
    QTest::newRow("bit 30") << (1 << 30) << QStringList{"K30"};
}

void TestLicenceTypes::masks()
{
    QFETCH(int, mask);
    QFETCH(QStringList, keys);
    const OrderedDict bits = reference::DecomposerMasque(mask);
    QCOMPARE(bits.keys(), keys);
    // The value of an entry is the bare bit number and its key the same number after a K.
    // CalculerMasque then has to rebuild the starting mask from that dictionary.
    for (const auto &e : bits)
        QCOMPARE(QString("K") + e.second.toString(), e.first);
    QCOMPARE(reference::CalculerMasque(bits), mask);
}

void TestLicenceTypes::maskOverflowIsAnError()
{
    OrderedDict bits;
    // An int mask of 32 bits ends at bit 30 for positive values; 2 to the power 31 is one more
    // than the largest int, so the call must raise an Error rather than return a negative mask.
    bits.insert("K31", 31);
    try {
        reference::CalculerMasque(bits);
        QFAIL("bit 31 cannot be represented");
    } catch (const Error &e) {
        QCOMPARE(e.number(), rt::kOverflow);
    }
}

void TestLicenceTypes::fillsTheThreeKindsOfTarget()
{
    Fixture f(false);
    typesLicence(f.db);
    // The last flag decides whether obsolete types are listed: false here leaves ENCA out, true in
    // the two calls below brings it back.
    const PickList lv = reference::RemplirListeTypeLicence(f.db, PickListKind::ListView, true, false);
    QCOMPARE(lv.texts(), (QStringList{"Compétition (COMP)", "Loisirs (LOIS)", "Titre participation 365 (tp365)"}));
    QCOMPARE(lv.keys(), (QStringList{"COMP", "LOIS", "tp365"}));
    QCOMPARE(lv[2].tag, QString("2"));
    const PickList combo = reference::RemplirListeTypeLicence(f.db, PickListKind::Combo, true, true);
    QCOMPARE(combo.texts(), (QStringList{"COMP", "LOIS", "tp365", "ENCA"}));
    // A dictionary is keyed by the upper-case code (TP365) and holds the bit number as text,
    // whereas the list view keeps the stored spelling as key and the bit number as tag.
    const PickList dico = reference::RemplirListeTypeLicence(f.db, PickListKind::Dictionary, false, true);
    QCOMPARE(dico.keys(), (QStringList{"COMP", "LOIS", "TP365", "ENCA"}));
    QCOMPARE(dico[3].text, QString("3"));
}

void TestLicenceTypes::ticksTheCompetitionsTypes()
{
    Fixture f(false);
    typesLicence(f.db);
    f.db.exec("INSERT INTO tCompetition (NoCompetition, TypeLicenceAut) VALUES (1, 9), (2, NULL)");
    PickList lv = reference::RemplirListeTypeLicence(f.db, PickListKind::ListView, false, false);
    // Ticked beforehand to prove that the call also clears: mask 9 is 8 + 1, without bit 1, so
    // LOIS must end up unticked.
    lv[1].checked = true;
    reference::CocherTypeLicenceAut(f.db, 1, lv);
    // Bit 3 (obsolete ENCA) has no item: ignored.
    QCOMPARE((QList<bool>{lv[0].checked, lv[1].checked, lv[2].checked}), (QList<bool>{true, false, false}));
    // A NULL mask counts as no type at all, so the tick left on COMP by the previous call goes
    // too.
    reference::CocherTypeLicenceAut(f.db, 2, lv);
    QVERIFY(!lv[0].checked && !lv[1].checked && !lv[2].checked);
    // Without a list the stored bits come back as they are, K3 included, since no item is needed
    // to carry them.
    QCOMPARE(reference::CocherTypeLicenceAut(f.db, 1).keys(), (QStringList{"K0", "K3"}));
    QVERIFY(reference::CocherTypeLicenceAut(f.db, 99).isEmpty());
}

void TestLicenceTypes::maskOfTickedItemsLosesHiddenTypes()
{
    Fixture f(false);
    typesLicence(f.db);
    f.db.exec("INSERT INTO tCompetition (NoCompetition, TypeLicenceAut) VALUES (1, 13)"); // 0, 2 and obsolete 3
    PickList lv = reference::RemplirListeTypeLicence(f.db, PickListKind::ListView, false, false);
    reference::CocherTypeLicenceAut(f.db, 1, lv);
    // The mask is summed from the ticked items alone: 1 + 4 = 5. The 8 of ENCA has no item and
    // drops out, so storing this result over the 13 would withdraw that type from the competition.
    QCOMPARE(reference::GetMasqueTypeLicenceAut(lv), 5);
    for (PickItem &i : lv.items())
        i.checked = false;
    QCOMPARE(reference::GetMasqueTypeLicenceAut(lv), 0);
}

void TestLicenceTypes::codesOfAMask_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<QString>("codes");
    QTest::newRow("none") << 0 << "";
    QTest::newRow("upper case, value order") << 12 << "TP365;ENCA";
    QTest::newRow("all") << 15 << "COMP;LOIS;TP365;ENCA";
    // 48 is 16 + 32, bits 4 and 5, which no row uses: they are passed over without an error.
    QTest::newRow("unknown bits") << 48 << "";
}

void TestLicenceTypes::codesOfAMask()
{
    QFETCH(int, mask);
    QFETCH(QString, codes);
    Fixture f(false);
    typesLicence(f.db);
    // Asked twice on the same database: the second answer must equal the first.
    QCOMPARE(reference::GetListeTypeLicenceAut(f.db, mask), codes);
    QCOMPARE(reference::GetListeTypeLicenceAut(f.db, mask), codes);
}

void TestLicenceTypes::authorisation()
{
    Fixture f(false);
    typesLicence(f.db);
    f.db.exec("INSERT INTO tCompetition (NoCompetition, TypeLicenceAut) VALUES (1, 5), (2, NULL)");
    QVERIFY(reference::IsTypeLicenceAutorise(f.db, "COMP", 5));
    QVERIFY(reference::IsTypeLicenceAutorise(f.db, "TP365", 5)); // codes compare without regard to case
    QVERIFY(!reference::IsTypeLicenceAutorise(f.db, "LOIS", 5));
    // -1 has all bits set, so only the unknown code can cause the refusal.
    QVERIFY(!reference::IsTypeLicenceAutorise(f.db, "XXX", -1));
    // Quotes are part of the code compared; they are not stripped.
    QVERIFY(!reference::IsTypeLicenceAutorise(f.db, "\"COMP\"", 5));
    QVERIFY(reference::IsTypeLicenceAutoriseeCompet(f.db, "COMP", 1));
    QVERIFY(!reference::IsTypeLicenceAutoriseeCompet(f.db, "COMP", 2)); // Null mask: nothing allowed
    QVERIFY(!reference::IsTypeLicenceAutoriseeCompet(f.db, "COMP", 3)); // no such competition
}

void TestLicenceTypes::filterListOfTypes()
{
    Fixture f(false);
    typesLicence(f.db);
    OrderedDict ticked;
    ticked.insert("LOIS", "LOIS");
    const std::optional<PickList> lv = reference::GetListeTypeLicence(f.db, f.ui, &ticked);
    QVERIFY(lv);
    // Ordered by code here, not by bit position, and obsolete ENCA is listed. Index 2 is therefore
    // LOIS, the one ticked.
    QCOMPARE(lv->keys(), (QStringList{"COMP", "ENCA", "LOIS", "tp365"}));
    QVERIFY((*lv)[2].checked && !(*lv)[0].checked);
}

void TestLicenceTypes::filterListReportsFailure()
{
    Fixture f(false);
    // Without its table the query must fail. The caller then gets an empty optional, and the user
    // one dialog naming the procedure.
    f.db.exec("DROP TABLE tTypeLicence");
    QVERIFY(!reference::GetListeTypeLicence(f.db, f.ui));
    QCOMPARE(f.ui.errorDialogs.size(), 1);
    QCOMPARE(f.ui.errorDialogs.first().procedure, QString("GetListeTypeLicence"));
}

void TestLicenceTypes::nationalities()
{
    Fixture f(false);
    // Only the rows of this case, not those a new base holds.
    f.db.exec("DELETE FROM tNationalite");
    f.db.exec("INSERT INTO tNationalite VALUES ('Fra','France'),('BEL','Belgique'),('ESP','Espagne'),('BEN','Bénin')");
    PickList combo = reference::RemplirListeNationalite(f.db, true, true);
    QCOMPARE(combo.texts(), (QStringList{"", "BEL - Belgique", "BEN - Bénin", "ESP - Espagne", "Fra - France"}));
    // "BEL - Belgique" is the longest text: 3 + 3 + 8 = 14 characters.
    QCOMPARE(combo.longueurMax(), 14);
    combo = reference::RemplirListeNationalite(f.db, false, false, "belgique"); // first three letters only
    QCOMPARE(combo.texts(), (QStringList{"BEL"}));
    // The % is taken literally; as a wildcard it would have matched BEL and BEN.
    combo = reference::RemplirListeNationalite(f.db, false, false, "B%");
    QVERIFY(combo.isEmpty());
    combo = reference::RemplirListeNationalite(f.db, false, false, "be");
    QCOMPARE(combo.texts(), (QStringList{"BEL", "BEN"}));
}

void TestLicenceTypes::statuses()
{
    QCOMPARE(reference::GetDicoStatutNationalite().size(), 6);
    QCOMPARE(reference::GetLibStatutNationalite(2), QString("Etranger non AELE non muté"));
    // The six statuses are numbered from 0 to 5, so 6 is the first unknown one and gives an empty
    // label.
    QCOMPARE(reference::GetLibStatutNationalite(6), QString());
    PickList combo = reference::RemplirComboStatutNationalite(std::nullopt);
    QCOMPARE(combo.selected, -1);
    QCOMPARE(combo.texts(), (QStringList{"Français non muté", "Etranger non muté", "Etranger non AELE non muté",
                                         "Français muté", "Etranger AELE muté", "Etranger non AELE muté"}));
    // selected is a row index and itemData the status number; they agree here because the rows
    // follow the numbers.
    combo = reference::RemplirComboStatutNationalite(3);
    QCOMPARE(combo[combo.selected].text, QString("Français muté"));
    QCOMPARE(*combo[combo.selected].itemData, 3);
}

QTEST_GUILESS_MAIN(TestLicenceTypes)
#include "tst_licencetypes.moc"
