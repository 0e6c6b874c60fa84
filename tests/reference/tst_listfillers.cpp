/*
 * Checks the functions that turn database rows, lists read by the caller or fixed tables into
 * PickList objects for combos, list views and dictionaries. Cases on teams share the rows loaded
 * by the free function teams; the others insert their own or use what the fixture brings. Expected
 * lists are compared whole, so order, duplicates and the optional blank first item are checked
 * together with the content. What itemData, key and tag carry differs from one filler to another,
 * and the cases pin this down for each.
 */
#include "RefFixture.h"

#include "reference/ListFillers.h"

#include <QTest>

using namespace qp;
using namespace qp::reference;
using namespace qp::schema;
using reftest::Fixture;

namespace
{
// Teams 1 and 2 share a name and differ by index, while AB's and A%B hold characters that mean
// something in SQL. Team 4 gets no entry in any event, so it can appear only when a whole
// competition or all of them are listed.
void teams(Database &db)
{
    // Competition 1: event 10 with a race 100; competition 2 has its own team.
    db.exec("INSERT INTO tEquipe (NoEquipe, NoCompetition, NomEquipe, IndiceEquipe, TypeParticipant) VALUES "
            "(1,1,'Club X',1,'Club'),(2,1,'Club X',2,'Club'),(3,1,'AB''s',1,'Ligue'),(4,1,'A%B',1,''),"
            "(5,2,'Autre',1,'Dept'),(6,2,'Étoile',1,'Club')");
    // Entries 1 and 2 put teams 1 and 2 in event 10, entry 3 puts team 3 in event 11. The results
    // below carry the same entries on to races 100 and 101.
    db.exec("INSERT INTO tEngagement_Individuel (NoEngagement, NoEquipe, NoEpreuveCompetition) VALUES "
            "(1,1,10),(2,2,10),(3,3,11)");
    db.exec("INSERT INTO tResultat (NoEngagement, NoCourse) VALUES (1,100),(2,100),(3,101)");
    // The Ekiden path has one more step: a result of race 200 points to relay composition 70,
    // which points to entry 7, and that to team 3 in event 20.
    db.exec("INSERT INTO tEngagementEkiden (NoEngagement, NoEquipe, NoEpreuveCompetition) VALUES (7,3,20)");
    db.exec("INSERT INTO tCompositionRelais (NoCompositionRelais, NoEngagement) VALUES (70,7)");
    db.exec("INSERT INTO tResultat (NoCompositionRelais, NoCourse) VALUES (70,200)");
}
} // namespace

// Qt Test runs the private slots in the order declared and calls a slot once per row of the slot
// of the same name ending in _data. A new case must be declared here to be run.
class TestListFillers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void categories_data();
    void categories();
    void categoriesOneItemPerCode();
    void categoriesTicksAndIcons();
    void categoriesOfAnEvent();
    void teams_data();
    void teams();
    void teamsWithIndexAndOnePerName();
    void participantTypes();
    void typesAndCommentsInFrenchOrder();
    void eventsRacesComments();
    void fixedLists();
    void workstations();
    void teamRankingCategories();
};

void TestListFillers::categories_data()
{
    // The kind travels as an int, which a test column takes without registering the enum as a
    // metatype; categories() casts it back.
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("vx");
    QTest::addColumn<bool>("mx");
    QTest::addColumn<bool>("keepVE");
    QTest::addColumn<QStringList>("codes");
    const QStringList plain = {"TC", "EA", "PO", "BE", "MI", "CA", "JU", "ES", "SE"};
    const QStringList vx = {"V1", "V2", "V3", "V4"};
    const QStringList mx = {"M35", "M40", "M45"};
    // With neither flag the general code VE stays although garderVE is false. Once vx or mx is
    // set, the combo lists the detailed codes in its place.
    QTest::newRow("combo, no flag: VE stays")
        << int(PickListKind::Combo) << false << false << false << plain + QStringList{"VE"};
    QTest::newRow("combo, veterans") << int(PickListKind::Combo) << true << false << false << plain + vx;
    QTest::newRow("combo, masters") << int(PickListKind::Combo) << false << true << false << plain + mx;
    // garderVE is true both here and in the dictionary row, yet only the list view shows VE,
    // placed just before V1.
    QTest::newRow("list view keeps VE") << int(PickListKind::ListView) << true << false << true
                                        << plain + QStringList{"VE"} + vx;
    QTest::newRow("dictionary never VE") << int(PickListKind::Dictionary) << true << false << true << plain + vx;
}

void TestListFillers::categories()
{
    QFETCH(int, kind);
    QFETCH(bool, vx);
    QFETCH(bool, mx);
    QFETCH(bool, keepVE);
    QFETCH(QStringList, codes);
    Fixture f;
    const PickList o =
        reference::RemplirListeCategorie(f.db, PickListKind(kind), {.vx = vx, .mx = mx, .garderVE = keepVE});
    // Order and count are checked apart for a combo: the first comparison ignores repeats, the
    // second fails if a code came out once per sex.
    if (o.kind() == PickListKind::Combo) {
        QStringList once;
        for (const QString &t : o.texts()) // one row per sex with equal Ordre: DISTINCT keeps one
            if (!once.contains(t))
                once << t;
        QCOMPARE(once, codes);
        QCOMPARE(o.size(), codes.size());
    } else {
        QCOMPARE(o.texts(), codes);
    }
    // The longest code has three characters with masters (M35) and two otherwise.
    QCOMPARE(o.longueurMax(), mx ? 3 : 2);
}

// Same code, two values of Ordre: DISTINCT can't merge such rows, so the combo shows SE twice. The
// list view and the dictionary are keyed by code and keep one.
void TestListFillers::categoriesOneItemPerCode()
{
    Fixture f(false);
    reftest::addCategory(f.db, "SE", 20, 39, 8, true, false, false, {"M"});
    reftest::addCategory(f.db, "SE", 20, 39, 9, true, false, false, {"F"}); // another Ordre
    const PickList combo = reference::RemplirListeCategorie(f.db, PickListKind::Combo, {.choixVide = true});
    const PickList lv = reference::RemplirListeCategorie(f.db, PickListKind::ListView, {.choixVide = true});
    const PickList dico = reference::RemplirListeCategorie(f.db, PickListKind::Dictionary, {.choixVide = true});
    QCOMPARE(combo.texts(), (QStringList{"", "SE", "SE"}));
    QCOMPARE(lv.texts(), (QStringList{"", "SE"}));
    // The key is the code followed by _C, while the blank item has an empty key. Look items up
    // with the suffix.
    QCOMPARE(lv[1].key, QString("SE_C"));
    QCOMPARE(dico.keys(), (QStringList{"", "SE_C"}));
    QCOMPARE(dico[1].text, QString("SE"));
}

void TestListFillers::categoriesTicksAndIcons()
{
    Fixture f;
    CategoryDict ticked;
    ticked.add("V1", "V1");
    const OptionsListeCategorie options{.vx = true, .coches = ticked, .icone = true};
    const PickList lv = reference::RemplirListeCategorie(f.db, PickListKind::ListView, options);
    // indexOfKey gives an optional, so dereferencing it relies on V1 being listed, which the vx
    // option ensures.
    const qsizetype v1 = *lv.indexOfKey("V1_C");
    QVERIFY(lv[v1].checked);
    QCOMPARE(lv[v1].icon, QString("Fleche"));
    QCOMPARE(lv[v1].tag, QString("V1"));
    QVERIFY(!lv[*lv.indexOfKey("SE_C")].checked);
    // The same options go to a combo, whose first item must show neither tick nor icon.
    const PickList combo = reference::RemplirListeCategorie(f.db, PickListKind::Combo, options);
    QVERIFY(!combo[0].checked && combo[0].icon.isEmpty());
}

void TestListFillers::categoriesOfAnEvent()
{
    Fixture f;
    // SE is given twice to check that two athletes of one category yield one item.
    f.db.exec("INSERT INTO tAthlete (NoCompetition, Categorie) VALUES (1,'SE'),(1,'V2'),(1,'SE')");
    // The caller reads the categories of its event's athletes.
    QList<CategorieListee> categories;
    // The join can match several rows of tCategorie for one code; DISTINCT merges those with the
    // same flags and Ordre. The columns are read back by lower-case names, whatever their case in
    // the query.
    for (const QVariantMap &r : f.db.rows("SELECT DISTINCT a.Categorie, c.Vx, c.Mx, c.Ordre FROM tAthlete a "
                                          "INNER JOIN tCategorie c ON a.Categorie = c.Categorie "
                                          "WHERE a.NoCompetition = ? ORDER BY c.Ordre, a.Categorie",
                                          {1}))
        categories.append({r.value("categorie").toString(), Database::fromStored(r.value("vx")),
                           Database::fromStored(r.value("mx"))});
    // The list passed in bounds the result: vx is on, yet V1, V3 and V4 stay out because no
    // athlete of the competition has them.
    const PickList lv =
        reference::RemplirListeCategorie(f.db, PickListKind::ListView, {.vx = true, .categoriesEpreuve = categories});
    QCOMPARE(lv.texts(), (QStringList{"SE", "V2"}));
}

// A scope key runs from the narrowest level to the widest and ends with a number that goes with
// the level: 101_11_1_6 is race 101 of event 11 in competition 1. An empty key sets no limit. The
// management column chooses the tables followed, 1 for individual entries and 2 for Ekiden.
void TestListFillers::teams_data()
{
    QTest::addColumn<QString>("scope");
    QTest::addColumn<int>("management");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QStringList>("names");
    // Club X comes twice because teams 1 and 2 aren't merged unless asked. Étoile sorts as an E.
    QTest::newRow("every competition") << "" << 1 << ""
                                       << QStringList{"A%B", "AB's", "Autre", "Club X", "Club X", "Étoile"};
    QTest::newRow("competition") << "1_1" << 1 << "" << QStringList{"A%B", "AB's", "Club X", "Club X"};
    QTest::newRow("event") << "10_1_2" << 1 << "" << QStringList{"Club X", "Club X"};
    QTest::newRow("race") << "101_11_1_6" << 1 << "" << QStringList{"AB's"};
    QTest::newRow("Ekiden event") << "20_1_2" << 2 << "" << QStringList{"AB's"};
    QTest::newRow("Ekiden race") << "200_20_1_6" << 2 << "" << QStringList{"AB's"};
    QTest::newRow("prefix, any case") << "" << 1 << "club" << QStringList{"Club X", "Club X"};
    QTest::newRow("prefix with apostrophe") << "1_1" << 1 << "AB'" << QStringList{"AB's"};
    // Read as a wildcard, A% would also bring AB's and Autre.
    QTest::newRow("prefix with % is literal") << "" << 1 << "A%" << QStringList{"A%B"};
    QTest::newRow("prefix without its accent") << "" << 1 << "ET" << QStringList{"Étoile"};
}

// The loader is called as ::teams because the bare name, inside this class, finds the member
// function, which takes no argument.
void TestListFillers::teams()
{
    QFETCH(QString, scope);
    QFETCH(int, management);
    QFETCH(QString, prefix);
    QFETCH(QStringList, names);
    Fixture f(false);
    ::teams(f.db);
    const PickList combo = reference::RemplirListeEquipe(
        f.db, {.cleScope = scope, .typeGestion = TypeGestion(management), .prefixeNom = prefix});
    QCOMPARE(combo.texts(), names);
}

void TestListFillers::teamsWithIndexAndOnePerName()
{
    Fixture f(false);
    ::teams(f.db);
    PickList combo =
        reference::RemplirListeEquipe(f.db, {.cleScope = "100_10_1_6", .choixVide = true, .avecIndice = true});
    QCOMPARE(combo.texts(), (QStringList{"", "Club X 1", "Club X 2"}));
    // The blank item carries 0. Both teams carry the same 6, so itemData can't tell one team from
    // another.
    QCOMPARE(*combo[0].itemData, 0);
    QCOMPARE(*combo[1].itemData, 6);
    QCOMPARE(*combo[2].itemData, 6);
    QCOMPARE(combo.longueurMax(), 8);
    // With one entry per name, the lowest index stands for the team: Club X 1 stays and Club X 2
    // goes.
    combo = reference::RemplirListeEquipe(f.db, {.cleScope = "100_10_1_6", .avecIndice = true, .unParNom = true});
    QCOMPARE(combo.texts(), (QStringList{"Club X 1"}));
    // A list view key starts with the team number, which does identify the team. Teams 4, 3, 1, 2
    // is the order of their names, then of their index.
    const PickList lv = reference::RemplirListeEquipe(f.db, {.cleScope = "1_1"}, PickListKind::ListView);
    QCOMPARE(lv.keys(), (QStringList{"4_8", "3_8", "1_8", "2_8"}));

    // One entry per name, a name being the same whatever its accents, case
    // and the blanks around it (as a team typed is found): "Elan", "elan"
    // and "Élan " were three entries of one team name.
    f.db.exec("INSERT INTO tEquipe (NoEquipe, NoCompetition, NomEquipe, IndiceEquipe) VALUES "
              "(10,3,'Elan',1),(11,3,'Élan ',2),(12,3,'elan',3),(13,3,'Elite',1)");
    // Teams 10, 11 and 12 fold into one entry that shows the spelling and index of the first, Elan
    // 1. Elite is a different name and stays.
    combo = reference::RemplirListeEquipe(f.db, {.cleScope = "3_1", .avecIndice = true, .unParNom = true});
    QCOMPARE(combo.texts(), (QStringList{"Elan 1", "Elite 1"}));
    combo = reference::RemplirListeEquipe(f.db, {.cleScope = "3_1", .unParNom = true});
    QCOMPARE(combo.texts(), (QStringList{"Elan", "Elite"}));
}

void TestListFillers::participantTypes()
{
    Fixture f(false);
    ::teams(f.db);
    // Competition 0 means all of them: Dept exists only in competition 2. Club, held by three
    // teams, is listed once, and the empty type of team 4 adds no second blank.
    PickList combo = reference::RemplirListeTypeParticipant(f.db, 0, "", true);
    QCOMPARE(combo.texts(), (QStringList{"", "Club", "Dept", "Ligue"}));
    // Unlike the blank team, which carries 0, this blank has no itemData at all: test it before
    // dereferencing.
    QVERIFY(!combo[0].itemData);
    // The prefix ignores case, so l finds Ligue.
    combo = reference::RemplirListeTypeParticipant(f.db, 1, "l", false);
    QCOMPARE(combo.texts(), (QStringList{"Ligue"}));
    QCOMPARE(combo.longueurMax(), 5);
}

void TestListFillers::typesAndCommentsInFrenchOrder()
{
    // Labels typed by the secretariat list as a French reader looks for
    // them: an accented initial among its letter, case aside.
    Fixture f(false);
    // A comparison by character code would give Club, Scolaire, entreprise, Élite: capitals first,
    // accented letters last.
    f.db.exec("INSERT INTO tEquipe (NoEquipe, NoCompetition, NomEquipe, TypeParticipant) VALUES "
              "(1,1,'A','Scolaire'),(2,1,'B','Élite'),(3,1,'C','entreprise'),(4,1,'D','Club')");
    QCOMPARE(reference::RemplirListeTypeParticipant(f.db, 1, QString(), false).texts(),
             (QStringList{"Club", "Élite", "entreprise", "Scolaire"}));
    // The comments below name only their event; this row is what ties event 1 to competition 1.
    f.db.exec("INSERT INTO tEpreuveCompetitionInd (NoEpreuveCompetition, NoCompetition, NomEpreuve) VALUES (1,1,'X')");
    f.db.exec("INSERT INTO tEngagement_Individuel (NoEpreuveCompetition, Commentaire) VALUES "
              "(1,'vétéran'),(1,'Étranger'),(1,'licence'),(1,'éCole')");
    QCOMPARE(reference::RemplirListeCommentaire(f.db, 1, 1, QString(), false).texts(),
             (QStringList{"éCole", "Étranger", "licence", "vétéran"}));
}

void TestListFillers::eventsRacesComments()
{
    Fixture f(false);
    f.db.exec("INSERT INTO tEpreuveCompetitionInd (NoEpreuveCompetition, NoCompetition, NomEpreuve) VALUES "
              "(1,1,'ABC'),(2,1,'AB'),(3,1,'XAB'),(4,2,'ABD')");
    // XAB has AB but not at its start, and ABD belongs to competition 2, so both are left out.
    PickList combo = reference::RemplirComboEpreuve(f.db, 1, "AB", true);
    QCOMPARE(combo.texts(), (QStringList{"", "AB", "ABC"}));
    // For events itemData is the event number: ABC was inserted as 1.
    QCOMPARE(*combo[2].itemData, 1);
    // Without a prefix: every event of the competition, by name in French order.
    f.db.exec("INSERT INTO tEpreuveCompetitionInd (NoEpreuveCompetition, NoCompetition, NomEpreuve) VALUES "
              "(5,1,'Écoles'),(6,1,'élite'),(7,1,'Minimes')");
    QCOMPARE(reference::RemplirComboEpreuve(f.db, 1, QString(), false).texts(),
             (QStringList{"AB", "ABC", "Écoles", "élite", "Minimes", "XAB"}));

    // The print order runs against the race numbers, so the expected list shows which of the two
    // is followed.
    f.db.exec("INSERT INTO tCourse (NoCourse, NoEpreuveCompetitionInd, NomCourse, OrdreEdit) VALUES (10,1,'Course "
              "A',3),(11,1,'Course B',1)");
    // The caller reads its races and comments; the fillers list them.
    QList<CourseListee> courses;
    for (const QVariantMap &r : f.db.rows(
             "SELECT NoCourse, NomCourse, OrdreEdit FROM tCourse WHERE NoEpreuveCompetitionInd = ? ORDER BY OrdreEdit",
             {1}))
        courses.append({r.value("nomcourse").toString(), r.value("ordreedit").toInt()});
    // The filler has no database here: it keeps the order of the list it receives and adds the
    // blank in front.
    combo = reference::RemplirComboCourse(courses, true);
    QCOMPARE(combo.texts(), (QStringList{"", "Course B", "Course A"}));
    QCOMPARE(*combo[1].itemData, 1); // the print order, not the race number
    QCOMPARE(combo.longueurMax(), 8);

    // The empty comment is dropped by the caller's query, not by the filler, which gets only a and
    // b.
    f.db.exec("INSERT INTO tEngagement_Individuel (NoEpreuveCompetition, Commentaire) VALUES (1,'b'),(1,'a'),(1,'')");
    QStringList commentaires;
    for (const QVariantMap &r : f.db.rows("SELECT DISTINCT Commentaire FROM tEngagement_Individuel "
                                          "WHERE NoEpreuveCompetition = ? AND Commentaire <> '' ORDER BY Commentaire",
                                          {1}))
        commentaires << r.value("commentaire").toString();
    combo = reference::RemplirComboCommentaire(commentaires, false);
    QCOMPARE(combo.texts(), (QStringList{"a", "b"}));
    QCOMPARE(combo.longueurMax(), 1);
}

void TestListFillers::fixedLists()
{
    PickList combo;
    combo = reference::RemplirComboNiveauCompet(std::nullopt);
    QCOMPARE(combo.size(), 6);
    // -1 means no row is selected, so check it before using selected as an index.
    QCOMPARE(combo.selected, -1);
    combo = reference::RemplirComboNiveauCompet(3);
    QCOMPARE(combo[combo.selected].text, QString("National"));
    QCOMPARE(*combo[5].itemData, 5);
    combo = reference::RemplirComboTypeCross();
    QCOMPARE(combo.texts(), (QStringList{"Cross Court", "Cross Long"}));
    QCOMPARE(reference::GetCodeTypeCross("Cross Long"), QString("CL"));
    // Both lookups need the exact case and return an empty string for anything else, as with cl
    // below.
    QCOMPARE(reference::GetCodeTypeCross("cross court"), QString(""));
    QCOMPARE(reference::GetLibTypeCross("CC"), QString("Cross Court"));
    QCOMPARE(reference::GetLibTypeCross("cl"), QString(""));
}

void TestListFillers::workstations()
{
    const OrderedDict d = reference::ChargerListePoste();
    // Numbers 0 to 30 make 31 entries, each keyed by its number followed by _K; number 0 is the
    // single-station entry, Monoposte.
    QCOMPARE(d.size(), 31);
    QCOMPARE(d.value("0_K").toString(), QString("Monoposte"));
    QCOMPARE(d.value("30_K").toString(), QString("Poste30"));
    // The combo takes no argument and lists the same stations in number order, so row 30 is
    // Poste30.
    const PickList combo = reference::RemplirComboDictionnaire();
    QCOMPARE(combo.size(), 31);
    QCOMPARE(combo[0].text, QString("Monoposte"));
    QCOMPARE(combo[30].text, QString("Poste30"));
    QCOMPARE(combo.selected, -1);
}

void TestListFillers::teamRankingCategories()
{
    Fixture f(false);
    // The codes are folded to upper case, so se and SE give one key. EA, whose TypeCross is empty,
    // must not be listed.
    f.db.exec("INSERT INTO tClassementEquipe (Categorie, Sexe, NoTypeCompet, NiveauCompet, TypeCross) VALUES "
              "('se','M','1','N','CC'),('SE','F','1','N','CL'),('V1','M','1','N','CC'),('EA','M','1','N','')");
    QCOMPARE(reference::GetListeCategClassementEquipe(f.db).keys(), (QStringList{"SE", "V1"}));
}

// This main creates a QCoreApplication, so the cases need no display. The .moc include is required
// because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestListFillers)
#include "tst_listfillers.moc"
