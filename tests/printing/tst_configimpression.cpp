// The options dialog's behaviour, on its model: the filter clause of every
// frame with its bound values, the sort, the options handed over, the
// label-format check, the margins, the placing-table points, the limit's
// two forms and a stored filter put into the controls.

#include "PrintBench.h"

#include "core/Runtime.h"
#include "printing/ImpressionResultatsInd.h"
#include "printing/reports/ReportDesign.h"
#include "testsupport/TestFiles.h"

#include <QTest>

using namespace qp;
using namespace qp::printing;
using namespace printtest;

// QTest keeps the cells of a data table as QVariant values, so the enums used as columns are
// declared as metatypes here, before the first addColumn or QFETCH that names them.
Q_DECLARE_METATYPE(CadreImpression)
Q_DECLARE_METATYPE(TypeImpression)
Q_DECLARE_METATYPE(TriImpression)
Q_DECLARE_METATYPE(Portee)
Q_DECLARE_METATYPE(ClasseImprimable)

namespace
{
// The texts of the boxes shown (the error handler ends them with a line break).
QStringList messages(const qp::test::ScriptedInteraction &ui)
{
    QStringList out;
    for (const QString &t : ui.messageTexts())
        out << t.trimmed();
    return out;
}

// Turns the bound values into text, so that numbers and strings fit in one expected list: a bound
// 4500 is compared as "4500".
QStringList textes(const QVariantList &valeurs)
{
    QStringList out;
    for (const QVariant &v : valeurs)
        out << v.toString();
    return out;
}

// COALESCE counts a NULL as 0, so an entry whose payment or certificate field was never filled is
// selected too. The comment needs both of its tests, since NULL and an empty text both mean that
// there is none.
const QString kLitiges =
    " AND (COALESCE(CotisationPaye, 0) = 0 OR COALESCE(CertifMedicalFourni, 0) = 0 OR Invite <> 0 OR "
    "(tEngagement_Individuel.Commentaire IS NOT NULL AND tEngagement_Individuel.Commentaire <> ''))";
// The LEFT JOIN keeps entries that have no result and gives them a NULL result number, which the
// WHERE then picks out.
const QString kNonPresents = " AND TENGAGEMENT_INDIVIDUEL.NOENGAGEMENT IN (SELECT TENGAGEMENT_INDIVIDUEL.NOENGAGEMENT "
                             "FROM TENGAGEMENT_INDIVIDUEL LEFT JOIN TRESULTAT ON TENGAGEMENT_INDIVIDUEL.NOENGAGEMENT = "
                             "TRESULTAT.NOENGAGEMENT WHERE TRESULTAT.NORESULTAT IS NULL)";
} // namespace

// Every test builds its own BancImpression, so no database row, tick or message passes from one
// data row or test to the next. Inside a test, several requests often share one bench on purpose,
// to show what a new request resets and what it keeps.
class TestConfigImpression : public QObject
{
    Q_OBJECT

private slots:
    void clause_data();
    void clause();
    void allCategoriesRowWhileTheTicksSaySo_data();
    void allCategoriesRowWhileTheTicksSaySo();
    void quotesSelectLiterally();
    void bibBoundThatIsNotANumberIsRefused_data();
    void bibBoundThatIsNotANumberIsRefused();
    void sort_data();
    void sort();
    void handOverByFrame();
    void labelsWithoutFormat_data();
    void labelsWithoutFormat();
    void marginsBothDecimalSigns();
    void points();
    void limitForms();
    void limitTypedIsItsDigitsAlone_data();
    void limitTypedIsItsDigitsAlone();
    void storedFilterApplied();
    void setUpByFrame();
    void resultsTeamsOfTheRace_data();
    void resultsTeamsOfTheRace();
    void resultsCategoriesOfTheEvent_data();
    void resultsCategoriesOfTheEvent();
    void cancelAndNoActiveWindowEndTheCycle();
    void pressesDuringALaunchWait();
    void labelFormatEditorHandsBackItsChoice();
};

// Gives, for a frame and a series of actions, the exact clause text, the values bound to its
// question marks in their order, and what the call writes into the request. The comparison is
// literal, down to the capitals of "TRUE" and "True", which differ between frames. The last column
// is read for the entries frame alone, so other rows leave it empty.
void TestConfigImpression::clause_data()
{
    QTest::addColumn<CadreImpression>("cadre");
    QTest::addColumn<int>("gestion");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("valeurs");
    QTest::addColumn<bool>("filtre");
    QTest::addColumn<QStringList>("sexeCategories"); // entries: ImpFiltreSexe, ImpFiltreCategorie
    using C = CadreImpression;
    const QStringList nc;
    // The clause starts from a condition that is always true, so that each filter can add its
    // piece with " AND " without knowing whether it is the first.
    QTest::newRow("race, no filter") << C::ResultatsCourse << 1 << nc << "TRUE" << nc << false << nc;
    QTest::newRow("race, Ekiden") << C::ResultatsCourse << 2 << nc << "True" << nc << false << nc;
    // The double's limit clause keeps the digits of the text, so 4500 is bound whether it is
    // handed the typed digits or the displayed 45'00''.
    QTest::newRow("race, time limit typed 4500")
        << C::ResultatsCourse << 1
        << QStringList{"check:chkLimitePerf(0)", "text:txtLimitePerf=4500", "focusout:txtLimitePerf"}
        << "TRUE AND PerformanceN <= ?" << QStringList{"4500"} << false << nc;
    // The double counts from a best time of 10000: 10000 * 110 / 100 = 11000.
    QTest::newRow("race, 110 %") << C::ResultatsCourse << 1
                                 << QStringList{"check:chkLimitePerf(1)", "text:txtLimitePerf=110",
                                                "focusout:txtLimitePerf"}
                                 << "TRUE AND PerformanceN <= ?" << QStringList{"11000"} << false << nc;
    QTest::newRow("race, sex M and two categories")
        << C::ResultatsCourse << 1
        << QStringList{"check:chkFiltreCateg(0)", "option:optSexe(1)", "tick:lvwCategorie(0)=JU",
                       "tick:lvwCategorie(0)=SE"}
        << "TRUE AND tAthlete.Sexe = ? AND tAthlete.Categorie IN (?,?)" << QStringList{"M", "JU", "SE"} << true << nc;
    // With the filter on and nothing ticked, an empty text is bound. The IN list stays valid SQL
    // and selects no athlete who has a category, instead of dropping the filter.
    QTest::newRow("race, categories with none ticked")
        << C::ResultatsCourse << 1 << QStringList{"check:chkFiltreCateg(0)"} << "TRUE AND tAthlete.Categorie IN (?)"
        << QStringList{""} << true << nc;
    // The number 0 is bound first and the ticked teams follow, so two teams take three question
    // marks. With none ticked, as in the next row, 0 remains alone and the list is still valid
    // SQL.
    QTest::newRow("race, two teams") << C::ResultatsCourse << 1
                                     << QStringList{"check:chkFiltreEq(0)", "tick:lvwEquipe(0)=AC Paris 1",
                                                    "tick:lvwEquipe(0)=US Ivry 1"}
                                     << "TRUE AND tEquipe.NoEquipe IN (?,?,?)" << QStringList{"0", "12", "15"} << true
                                     << nc;
    QTest::newRow("race, teams with none ticked")
        << C::ResultatsCourse << 1 << QStringList{"check:chkFiltreEq(0)"} << "TRUE AND tEquipe.NoEquipe IN (?)"
        << QStringList{"0"} << true << nc;
    // The values follow the order of the pieces in the clause, not that of the actions. The
    // participant type is typed here and taken as it is, whereas in the entries frame a typed one
    // is ignored. The ranking and empty-name pieces bind nothing, so only four values remain.
    QTest::newRow("race, every other filter")
        << C::ResultatsCourse << 1 << QStringList{"click:cmdActionResInd(2)",      "text:cboTypeParticipant(0)=CLUB",
                                                  "check:chkFiltreClassement(0)",  "check:chkFiltreCommentaire(0)",
                                                  "text:txtCommentaire(0)=VIP",    "check:chkImprimeDossNR(0)",
                                                  "check:chkfiltreTypeLicence(0)", "tick:lvwTypeLicence(0)=COMP",
                                                  "check:chkFiltreStructure(0)",   "tick:lvwStructure(0)=ARA"}
        << "TRUE AND TypeParticipant = ? AND tEquipe.NoEquipe IS NOT NULL AND COALESCE(ClassementEq, 0) = 0 AND "
           "tEngagement_Individuel.Commentaire = ? AND (Nom IS "
           "NULL OR Nom = '') AND tAthlete.TypeLicence IN (?) AND tAthlete.NoLigue IN (?)"
        << QStringList{"CLUB", "VIP", "COMP", "ARA"} << true << nc;
    // The option switches the list from leagues to departments, and the column in the clause with
    // it. Codes are bound as text: 001 would lose its zeros as a number.
    QTest::newRow("competition, departments 001 and 976")
        << C::Resultats << 1
        << QStringList{"check:chkFiltreStructure(1)", "option:optStructureResIndCompet(1)", "tick:lvwStructure(1)=001",
                       "tick:lvwStructure(1)=976"}
        << "True AND tAthlete.NoDept IN (?,?)" << QStringList{"001", "976"} << true << nc;
    QTest::newRow("competition, sex F") << C::Resultats << 1
                                        << QStringList{"check:chkFiltreCateg(1)", "option:optSexeResIndCompet(2)",
                                                       "tick:lvwCategorie(1)=SE"}
                                        << "True AND tAthlete.Sexe = ? AND tAthlete.Categorie IN (?)"
                                        << QStringList{"F", "SE"} << true << nc;
    // The object offers 1 to 300 as its bib range, and typing 250 replaces the upper bound. The
    // piece for missing results carries no value, so only the two bibs are bound.
    QTest::newRow("entries 1 to 250 missing from the results")
        << C::Engagements << 1
        << QStringList{"text:txtPlageDeb(3)=1", "text:txtPlageFin(3)=250", "check:chkEngagSpecif(4)"}
        << "Dossard >= ? AND Dossard <= ?" + kNonPresents << QStringList{"1", "250"} << false << QStringList{"", ""};
    // The boxes have to be emptied by hand, because the set-up filled them with 1 and 300. An
    // empty box then adds no piece at all.
    QTest::newRow("entries, both bib boxes empty")
        << C::Engagements << 1 << QStringList{"text:txtPlageDeb(3)=", "text:txtPlageFin(3)="} << "TRUE" << nc << false
        << QStringList{"", ""};
    // The sex counts only together with the category filter: without its tick neither the clause
    // nor the heading takes it.
    QTest::newRow("entries, sex without the category filter")
        << C::Engagements << 1 << QStringList{"text:txtPlageDeb(3)=", "text:txtPlageFin(3)=", "option:optSexeEng(1)"}
        << "TRUE" << nc << false << QStringList{"", ""};
    // The actions run in another order than the clause on purpose: the pieces have a fixed order,
    // with the disputes at the end. The heading gets the sex and the ticked categories, joined by
    // a comma, and the team list starts with its 0 as in the race frame.
    QTest::newRow("entries, sex and categories, disputes last")
        << C::Engagements << 1 << QStringList{"text:txtPlageDeb(3)=",        "text:txtPlageFin(3)=",
                                              "check:chkEngagSpecif(2)",     "check:chkFiltreCateg(3)",
                                              "option:optSexeEng(2)",        "tick:lvwCategorie(3)=JU",
                                              "tick:lvwCategorie(3)=SE",     "check:chkFiltreEq(3)",
                                              "tick:lvwEquipe(3)=US Ivry 1", "select:cboTypeParticipant(3)=ENT",
                                              "check:chkImprimeDossNR(3)"}
        << "TRUE AND TypeParticipant = ? AND (Nom IS NULL OR Nom = '') AND tAthlete.Sexe = ? AND tAthlete.Categorie "
           "IN (?,?) AND tEquipe.NoEquipe IN (?,?)" +
               kLitiges
        << QStringList{"ENT", "F", "JU", "SE", "0", "15"} << false << QStringList{"F", "JU,SE"};
    QTest::newRow("entries, typed participant type is not a choice")
        << C::Engagements << 1
        << QStringList{"text:txtPlageDeb(3)=", "text:txtPlageFin(3)=", "text:cboTypeParticipant(3)=ENT"} << "TRUE" << nc
        << false << QStringList{"", ""};
    // Unlike the entries frame, this one keeps both bounds when the boxes are empty and binds 0
    // for each, so the clause asks for bibs from 0 to 0.
    QTest::newRow("lap details, both boxes empty")
        << C::CourseDuree << 1 << QStringList{"text:txtDossardMin(6)=", "text:txtDossardMax(6)="}
        << "(Dossard >= ? AND Dossard <= ?)" << QStringList{"0", "0"} << false << nc;
    // The blanks around 40 are dropped before the number is read.
    QTest::newRow("lap details, 12 to 40")
        << C::CourseDuree << 1 << QStringList{"text:txtDossardMin(6)=12", "text:txtDossardMax(6)= 40 "}
        << "(Dossard >= ? AND Dossard <= ?)" << QStringList{"12", "40"} << false << nc;
    QTest::newRow("statistics, no participant type") << C::Statistiques << 1 << nc << "" << nc << false << nc;
    // This clause has no true condition in front, since it is appended to a query that already has
    // conditions; hence the leading " AND", and an empty text when no type is chosen.
    QTest::newRow("statistics, a participant type")
        << C::Statistiques << 1 << QStringList{"select:cboTypeParticipant(9)=CLUB"}
        << " AND tEquipe.TypeParticipant = ?" << QStringList{"CLUB"} << false << nc;
    // These frames must answer an empty clause, not even "TRUE". The index is put into the row
    // name so that a failure tells which frame it was.
    for (C autre : {C::Presse, C::Ekiden, C::PlacingTable, C::EngagementsEkiden, C::Aucune})
        QTest::newRow(qPrintable(QStringLiteral("frame %1 has no filter").arg(indexCadre(autre))))
            << autre << 1 << nc << "" << nc << false << nc;
}

void TestConfigImpression::clause()
{
    QFETCH(CadreImpression, cadre);
    QFETCH(int, gestion);
    QFETCH(QStringList, actions);
    QFETCH(QString, sql);
    QFETCH(QStringList, valeurs);
    QFETCH(bool, filtre);
    QFETCH(QStringList, sexeCategories);
    BancImpression b;
    b.gestion = qp::reference::TypeGestion(gestion);
    // Set before ouvrir(), because the set-up reads the range to fill the bib boxes.
    b.objet.minDossard = 1;
    b.objet.maxDossard = 300;
    b.ouvrir(cadre, cadre == CadreImpression::Engagements ? TypeImpression::EngagementEpreuve
                                                          : TypeImpression::ResultatIndCourse);
    b.jouer(actions);
    PrintRequest demande;
    // The call has two results: the clause it returns, and the filter flag and heading texts it
    // writes into the request given to it.
    const SqlStatement clause = b.modele->GetCodeFiltreImpression(demande);
    QCOMPARE(clause.sql, sql);
    QCOMPARE(textes(clause.params), valeurs);
    QVERIFY2(b.ui.messages.isEmpty(), qPrintable(b.ui.lastMessage()));
    QCOMPARE(demande.resultats.filtreImp, filtre);
    // Only the rows of this frame carry two texts; at() on the empty list of the others would be
    // out of range.
    if (cadre == CadreImpression::Engagements) {
        QCOMPARE(demande.engagements.impFiltreSexe, sexeCategories.at(0));
        QCOMPARE(demande.engagements.impFiltreCategorie, sexeCategories.at(1));
    }
}

// The all-categories row "TC" of a category list keeps every category only
// while it is ticked alone or with every other row: "Toutes les catégories"
// ticks it with the rest, and a category unticked afterwards is left out.
// Otherwise the piece and the entries' heading are the ticked rows' texts,
// in the list's order. The same in the race, competition and entries frames.
void TestConfigImpression::allCategoriesRowWhileTheTicksSaySo_data()
{
    QTest::addColumn<CadreImpression>("cadre");
    QTest::addColumn<bool>("toutes");          // "Toutes les catégories" pressed first
    QTest::addColumn<QStringList>("coches");   // then these ticked
    QTest::addColumn<QStringList>("decoches"); // and these unticked
    QTest::addColumn<bool>("piece");           // a category piece in the clause
    const struct {
        CadreImpression cadre;
        const char *nom;
    } cadres[] = {{CadreImpression::ResultatsCourse, "race"},
                  {CadreImpression::Resultats, "competition"},
                  {CadreImpression::Engagements, "entries"}};
    const QStringList nc;
    for (const auto &c : cadres) {
        // Starts a row and already streams its first column, the frame. The cases below add only
        // the other four values, in the order of the columns. Three frames with six cases each
        // make 18 rows.
        const auto ligne = [&c](const char *cas) -> QTestData & {
            return QTest::addRow("%s, %s", c.nom, cas) << c.cadre;
        };
        ligne("TC alone") << false << QStringList{"TC"} << nc << false;
        // "TC" with a single category is neither alone nor part of a full list, so both are bound
        // as ordinary texts: IN (?,?) with TC and SE.
        ligne("TC and SE") << false << QStringList{"TC", "SE"} << nc << true;
        ligne("every row") << true << nc << nc << false;
        ligne("every row, SE unticked") << true << nc << QStringList{"SE"} << true;
        // All real categories remain ticked, yet without "TC" they are listed one by one in the
        // clause.
        ligne("every row, TC unticked") << true << nc << QStringList{"TC"} << true;
        ligne("SE alone") << false << QStringList{"SE"} << nc << true;
    }
}

void TestConfigImpression::allCategoriesRowWhileTheTicksSaySo()
{
    QFETCH(CadreImpression, cadre);
    QFETCH(bool, toutes);
    QFETCH(QStringList, coches);
    QFETCH(QStringList, decoches);
    QFETCH(bool, piece);
    BancImpression b;
    const bool engagements = cadre == CadreImpression::Engagements;
    // The frame and the kind of print have to agree, so the code is derived from the frame.
    b.ouvrir(cadre, engagements                           ? TypeImpression::EngagementEpreuve
                    : cadre == CadreImpression::Resultats ? TypeImpression::ResultatIndCompetition
                                                          : TypeImpression::ResultatIndCourse);
    const int i = indexCadre(cadre);
    const QString liste = QStringLiteral("lvwCategorie(%1)").arg(i);
    b.agir(QStringLiteral("check:chkFiltreCateg(%1)").arg(i));
    // The button that ticks every row has index 0 in all three frames, but its control name
    // differs from frame to frame.
    if (toutes)
        b.agir(engagements                           ? QStringLiteral("click:cmdActionEngagement(0)")
               : cadre == CadreImpression::Resultats ? QStringLiteral("click:cmdActionResIndCompet(0)")
                                                     : QStringLiteral("click:cmdActionResInd(0)"));
    for (const QString &t : coches)
        b.agir(QStringLiteral("tick:%1=%2").arg(liste, t));
    for (const QString &t : decoches)
        b.agir(QStringLiteral("untick:%1=%2").arg(liste, t));
    // The rows ticked, in the list's order.
    QStringList attendues;
    // The expected rows are built from the list itself, not from the order of the test's ticks.
    // After the button, everything but the unticked rows is expected; otherwise just the rows that
    // were ticked.
    for (const QString &t : b.c(liste).liste.texts())
        if (toutes ? !decoches.contains(t) : coches.contains(t))
            attendues << t;
    PrintRequest demande;
    const SqlStatement clause = b.modele->GetCodeFiltreImpression(demande);
    const QString debut = engagements ? QStringLiteral("TRUE")
                          : i == 0    ? QStringLiteral("TRUE")
                                      : QStringLiteral("True");
    // A piece needs one question mark for each ticked row, bound in the list's order. Without a
    // piece the clause is its opening condition alone, but the results frames still report a
    // filter, as the filter box itself is ticked.
    if (piece) {
        QStringList marques(attendues.size(), QStringLiteral("?"));
        QCOMPARE(clause.sql, debut + QStringLiteral(" AND tAthlete.Categorie IN (") + marques.join(',') + ')');
        QCOMPARE(textes(clause.params), attendues);
    } else {
        QCOMPARE(clause.sql, debut);
        QVERIFY(clause.params.isEmpty());
    }
    // The heading names every ticked row, "TC" among them.
    if (engagements)
        QCOMPARE(demande.engagements.impFiltreCategorie, attendues.join(','));
    else
        QVERIFY(demande.resultats.filtreImp);
    QVERIFY2(b.ui.messages.isEmpty(), qPrintable(b.ui.lastMessage()));
}

// The type has a single and a double quote and would end the SQL text early if it were pasted in.
// As a bound value it must find exactly team 16, the one that stores it. Running the query proves
// more than a comparison of texts could.
void TestConfigImpression::quotesSelectLiterally()
{
    BancImpression b;
    b.ouvrir(CadreImpression::Statistiques, TypeImpression::StatNiveau);
    b.agir(QStringLiteral("select:cboTypeParticipant(9)=O'N\"x"));
    PrintRequest demande;
    const SqlStatement clause = b.modele->GetCodeFiltreImpression(demande);
    // As a statistics query appends it to its own conditions.
    const QList<QVariantMap> rows =
        b.db.rows(QStringLiteral("SELECT noequipe FROM tEquipe WHERE nocompetition = ?") + clause.sql,
                  QVariantList{1} + clause.params);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().value("noequipe").toInt(), 16);
}

// Each row types one wrong text into one box, across four frames, so that no frame can read its
// numbers more loosely than another.
void TestConfigImpression::bibBoundThatIsNotANumberIsRefused_data()
{
    QTest::addColumn<CadreImpression>("cadre");
    QTest::addColumn<TypeImpression>("type");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    using C = CadreImpression;
    using T = TypeImpression;
    // A bib or a count is its digits alone: a sign, an exponent, a decimal
    // part or a unit makes none ("40 km" was bib 40, "-5" a bib nobody wears).
    for (const char *t : {"12a", "+5", "-5"})
        QTest::newRow(qPrintable(QStringLiteral("entries from %1").arg(t)))
            << C::Engagements << T::EngagementEpreuve << "txtPlageDeb(3)" << t;
    QTest::newRow("entries to 1e3") << C::Engagements << T::EngagementEpreuve << "txtPlageFin(3)"
                                    << "1e3";
    // 2147483648 is one more than the largest signed 32-bit number: it is made of digits alone but
    // does not fit, and is refused like the others.
    for (const char *t : {"12.5 à", "40 km", "2147483648"})
        QTest::newRow(qPrintable(QStringLiteral("lap details %1").arg(t)))
            << C::CourseDuree << T::ResultatIndCourse << "txtDossardMax(6)" << t;
    QTest::newRow("last place 1e3") << C::ResultatsCourse << T::ResultatIndCourse << "txtPlageFin(0)"
                                    << "1e3";
    QTest::newRow("press athletes 4b") << C::Presse << T::ResultatPresse << "txtNbResPresse(0)"
                                       << "4b";
}

// A bound or a count that is no number is refused at the launch: nothing is
// printed and the dialog stays open for the correction.
void TestConfigImpression::bibBoundThatIsNotANumberIsRefused()
{
    QFETCH(CadreImpression, cadre);
    QFETCH(TypeImpression, type);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    BancImpression b;
    b.ouvrir(cadre, type);
    b.jouer({QStringLiteral("text:%1=%2").arg(box, typed)});
    // The object would accept the request, so only the check in the dialog can hold the launch
    // back.
    b.objet.preparation = [](cImpression &) { return true; };
    b.agir(QStringLiteral("click:cmdPrinter(0)"));
    QCOMPARE(messages(b.ui), QStringList{"Valeur incorrecte."});
    // Nothing recorded by the object means that the refusal came before the launch, and no
    // recorded closing means that the dialog can still be corrected.
    QCOMPARE(b.objet.demandesRecues.size(), 0);
    QCOMPARE(b.fenetres.fermetures, 0);
    // The same box in the same open dialog now gets a proper number. The old message is cleared
    // first, so the empty list shows that the second launch raised none.
    b.jouer({QStringLiteral("text:%1=12").arg(box)});
    b.ui.messages.clear();
    b.agir(QStringLiteral("click:cmdPrinter(0)"));
    QCOMPARE(messages(b.ui), QStringList{});
    QCOMPARE(b.objet.demandesRecues.size(), 1);
}

void TestConfigImpression::sort_data()
{
    QTest::addColumn<CadreImpression>("cadre");
    QTest::addColumn<int>("gestion");
    QTest::addColumn<bool>("duree");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<TriImpression>("tri");
    using C = CadreImpression;
    using T = TriImpression;
    const QStringList nc;
    // In these scripts the filter is ticked before its break, because a break belongs to its
    // filter: unticking the category filter takes the category break with it.
    const QStringList categ{"check:chkFiltreCateg(0)", "check:ChkRutptureCateg(0)"};
    const QStringList equipe{"check:chkFiltreEq(0)", "check:ChkRutptureEquipe(0)"};
    QTest::newRow("race by category") << C::ResultatsCourse << 1 << false << categ << T::CourseCategorie;
    QTest::newRow("race by team") << C::ResultatsCourse << 1 << false << equipe << T::CourseEquipe;
    // The category break is ticked last and unticks the team break, so the category decides the
    // sort.
    QTest::newRow("both breaks ticked: category")
        << C::ResultatsCourse << 1 << false << equipe + categ << T::CourseCategorie;
    QTest::newRow("race by place") << C::ResultatsCourse << 1 << false << nc << T::CoursePlace;
    // Whether a race has a fixed duration is answered by the object, not by a control, which is
    // why this column exists.
    QTest::newRow("fixed-duration race") << C::ResultatsCourse << 1 << true << nc << T::CoursePlaceDuree;
    QTest::newRow("Ekiden by category") << C::ResultatsCourse << 2 << false << categ << T::CourseCategorieEkiden;
    QTest::newRow("Ekiden by team") << C::ResultatsCourse << 2 << false << equipe << T::CourseEquipeEkiden;
    QTest::newRow("Ekiden leg") << C::ResultatsCourse << 2 << false << nc << T::CourseEkiden;
    // With a management type of 0, neither individual nor Ekiden, the race frame has no sort to
    // offer.
    QTest::newRow("no management type") << C::ResultatsCourse << 0 << false << nc << T::Aucun;
    // This row has the Ekiden type, and the competition frame still gives its one sort by events.
    QTest::newRow("competition") << C::Resultats << 2 << false << nc << T::Epreuves;
    QTest::newRow("press") << C::Presse << 1 << false << nc << T::Presse;
    QTest::newRow("entries") << C::Engagements << 1 << false << nc << T::Aucun;
}

void TestConfigImpression::sort()
{
    QFETCH(CadreImpression, cadre);
    QFETCH(int, gestion);
    QFETCH(bool, duree);
    QFETCH(QStringList, actions);
    QFETCH(TriImpression, tri);
    BancImpression b;
    b.gestion = qp::reference::TypeGestion(gestion);
    // The object's answer and the management type must be in place before the request is opened.
    b.objet.duree = duree;
    b.ouvrir(cadre);
    b.jouer(actions);
    // The rows each sort prints, in its order: tst_impressionlistes.
    QCOMPARE(b.modele->GetCodeTriImpression(), tri);
}

// Runs one print cycle after another on the same bench and reads the request the object received
// each time. The object prepares nothing, so no page is printed; what matters is that the controls
// were copied into the request, and that options of another frame do not leak into it.
void TestConfigImpression::handOverByFrame()
{
    BancImpression b;
    // The object's last place is 48, but 10 is typed into the box below, and the typed number must
    // win.
    b.objet.maxPlace = 48;
    b.objet.filtresEquipe = {{7, QStringLiteral("Masters")}};
    b.objet.filtres = {
        {.nofiltre = 3, .nocourse = 1, .nomfiltre = QStringLiteral("Filles"), .sexe = QStringLiteral("F")}};
    b.ouvrir(CadreImpression::ResultatsCourse);
    b.jouer({"check:chkAffichClEq(0)", "select:cboFiltreEq=Masters", "select:cboFiltreIndiv=Filles",
             "text:txtPlageFin(0)=10", "check:ChkRutptureCateg(0)"});
    b.agir(QStringLiteral("click:cmdPrinter(0)"));
    QCOMPARE(b.objet.demandesRecues.size(), 1);
    OptionsResultats r = b.recue().resultats;
    QVERIFY(r.triImpressionCateg && !r.triImpressionEquipe && r.affichClEqImp && !r.impFiltreEnreg);
    QCOMPARE(r.impPlaceMax, 10);
    // -1 says that no number of athletes was asked for: that box belongs to the press frame. An
    // empty box there gives 0, which is a different answer.
    QCOMPARE(r.impNbAthlete, -1);
    // The team filter is handed over by its number, 7, while the individual filter is handed over
    // by its name.
    QCOMPARE(r.impNoFiltreEq, std::optional<qint32>(7));
    QCOMPARE(r.impNomFiltreSelected, QStringLiteral("Filles"));
    QVERIFY(r.filtreImp);
    // Launched: the cycle ends even though nothing was printed.
    QCOMPARE(b.fenetres.fermetures, 1);

    // Press: empty boxes hand over 0 athletes and 0 teams, FiltreImp false.
    b.ouvrir(CadreImpression::Presse, TypeImpression::ResultatPresse);
    b.jouer({"text:txtNbResPresse(0)=", "text:txtNbResPresse(1)="});
    b.agir(QStringLiteral("click:cmdPrinter(0)"));
    r = b.recue().resultats;
    QCOMPARE(r.impNbAthlete, 0);
    QCOMPARE(r.impNbEquipe, 0);
    QVERIFY(r.affichClEqImp && !r.filtreImp);

    // Entries: a hidden break never sets a break; labels carry the format.
    b.db.exec("INSERT INTO tFormatEtiquette (nomformat, taillepolice, libformat, tailleetiq) VALUES "
              "('3 col x 8 lignes', 12, 'Mon format', 3)");
    b.ouvrir(CadreImpression::Engagements, TypeImpression::EngagementCompetition);
    // For a whole competition the breaks are hidden, yet the script ticks one. The checks below
    // want the tick ignored as a break and as a page break, while the team filter, which is a
    // visible control, still counts.
    b.jouer(
        {"check:chkFiltreEq(3)", "check:ChkRutptureEquipe(3)", "check:chkEngagSpecif(3)", "option:optFormatEtiq(2)"});
    b.modele->choisirElement(QStringLiteral("cboFormatEtiq"), b.indexTexte("cboFormatEtiq", "Mon format"));
    b.agir(QStringLiteral("click:cmdPrinter(0)"));
    const OptionsEngagements e = b.recue().engagements;
    QCOMPARE(e.impSpecif, quint8(3));
    QCOMPARE(e.impTypeEtiq, quint8(2));
    // The database chose the key itself, so the test asks only that there is one.
    QVERIFY(e.impKeyEtiq > 0);
    QVERIFY(!e.triImpressionEquipe && !e.triImpressionSautPageEquipe && e.isFiltreImpressionEquipe);

    // Ekiden legs: the chosen leg's order, -1 for the simple print.
    b.objet.legs = {{QStringLiteral("Relais 1"), 1}, {QStringLiteral("Relais 2"), 2}};
    b.ouvrir(CadreImpression::Ekiden, TypeImpression::ResultatEkidenInter);
    b.jouer({"select:cboParcours=Relais 2"});
    b.agir(QStringLiteral("click:cmdPrinter(0)"));
    // The number handed over is the one paired with the leg's text, not the row's position in the
    // list: "Relais 2" is row 1 and gives 2.
    QCOMPARE(b.recue().indiceCourseResInterImp, qint16(2));
    b.classe = ClasseImprimable::cResultatEqEk;
    b.ouvrir(CadreImpression::Aucune, TypeImpression::ResultatEqSimple);
    b.agir(QStringLiteral("click:cmdPrinter(0)"));
    QCOMPARE(b.recue().indiceCourseResInterImp, qint16(-1));

    // Statistics: the challenge and the orientation.
    b.ouvrir(CadreImpression::Statistiques, TypeImpression::StatQualifiable);
    // The orientation box appears for this statistic; setUpByFrame() checks that it stays hidden
    // for another.
    QVERIFY(b.c("frasOption(0)").visible);
    b.jouer({"select:cboTypeParticipant(9)=ENT", "option:optOrientation9(0)"});
    b.agir(QStringLiteral("click:cmdPrinter(0)"));
    QCOMPARE(b.recue().impChallenge, QStringLiteral("ENT"));
    QCOMPARE(b.recue().orientation, QPageLayout::Landscape);
    // Covers all the cycles above at once: none of them may have shown a message.
    QVERIFY(b.ui.messages.isEmpty());
}

void TestConfigImpression::labelsWithoutFormat_data()
{
    QTest::addColumn<CadreImpression>("cadre");
    QTest::addColumn<QString>("etiquettes");
    QTest::newRow("individual entries") << CadreImpression::Engagements << "chkEngagSpecif(3)";
    QTest::newRow("Ekiden entries") << CadreImpression::EngagementsEkiden << "chkEngagEkSpecif";
}

// The new database does contain label formats, but none is selected when the dialog opens. A
// launch of labels must therefore stop with a message, send nothing to the object and leave the
// dialog open. The Ekiden frame borrows the same box of label options, so the rule is checked
// there too.
void TestConfigImpression::labelsWithoutFormat()
{
    QFETCH(CadreImpression, cadre);
    QFETCH(QString, etiquettes);
    BancImpression b;
    b.objet.preparation = [](cImpression &) { return true; };
    b.ouvrir(cadre, TypeImpression::EngagementEpreuve);
    b.agir(QStringLiteral("check:") + etiquettes);
    QVERIFY(b.c("frasOptionEtiquette").visible);
    // Uses the second print button, not the first one that other tests press: the check has to
    // cover both ways of launching.
    b.agir(QStringLiteral("click:cmdPrinter(1)"));
    QCOMPARE(messages(b.ui), QStringList{"Aucun format d'étiquette défini."});
    QCOMPARE(b.objet.demandesRecues.size(), 0);
    QCOMPARE(b.fenetres.fermetures, 0);
}

void TestConfigImpression::marginsBothDecimalSigns()
{
    // A refused text would come out as -1, which equals none of the expected margins, so value_or
    // cannot hide a failure.
    QCOMPARE(ConfigImpression::lireMarge(QStringLiteral("2,5")).value_or(-1), 2.5);
    QCOMPARE(ConfigImpression::lireMarge(QStringLiteral(" 2.5 ")).value_or(-1), 2.5);
    // An empty box is no margin.
    QCOMPARE(ConfigImpression::lireMarge(QStringLiteral("  ")).value_or(-1), 0.0);
    // A margin is its digits alone: read for their leading number, these
    // were margins nobody typed (-1, 5, 1000, 4, 0.5 cm...).
    for (const char *t : {"abc", " 2.5 cm", "-1", "+5", "1e3", "4b", ".5", "12."})
        QVERIFY2(!ConfigImpression::lireMarge(QString::fromLatin1(t)), t);
    BancImpression b;
    // A real design is loaded from the test data, because the margins are checked where the launch
    // leaves them: in the design's own fields.
    b.objet.etat = qp::reports::ReportDesign::load(qp::test::dataPath(QStringLiteral("reports/equipes_course.xml")));
    b.objet.preparation = [](cImpression &) { return true; };
    b.ouvrir(CadreImpression::Aucune, TypeImpression::Equipes);
    // Each of the four boxes gets its own case: a comma as decimal sign, a negative number, an
    // empty text and a very large number. Leaving a box is what checks and rewrites it; entering
    // it first is what lets the old margin come back after a refusal.
    b.jouer({"text:txtMarge(0)=2,5", "focusin:txtMarge(0)", "focusout:txtMarge(0)", "focusin:txtMarge(1)",
             "text:txtMarge(1)=-1", "focusout:txtMarge(1)", "focusin:txtMarge(2)", "text:txtMarge(2)=",
             "focusout:txtMarge(2)", "focusin:txtMarge(3)", "text:txtMarge(3)=12000000", "focusout:txtMarge(3)"});
    // The box is rewritten in the form of the current locale, so the expected text is built the
    // same way and the test does not depend on the machine's settings.
    QCOMPARE(b.c("txtMarge(0)").texte, QLocale().toString(2.5));
    // Refused when left: told, and the margin it replaced is back.
    QCOMPARE(messages(b.ui), QStringList{"Valeur incorrecte."});
    // The -1 was refused, and the 1 that stood there before the focus came in is shown again.
    QCOMPARE(b.c("txtMarge(1)").texte, QStringLiteral("1"));
    QCOMPARE(b.c("txtMarge(2)").texte, QStringLiteral("0"));
    // Written back without group separator, which would read as a decimal
    // part.
    QCOMPARE(ConfigImpression::lireMarge(b.c("txtMarge(3)").texte).value_or(-1), 12000000.0);
    b.jouer({"text:txtMarge(3)=1"});
    b.agir(QStringLiteral("click:cmdPrinter(0)"));
    // Centimetres become the design's units at 567 to the centimetre: 2.5 * 567 = 1417.5 on the
    // left, 1 * 567 = 567 on the right and 0 at the top, from boxes 0, 1 and 2.
    QCOMPARE(b.objet.etat->LeftMargin, 1417.5);
    QCOMPARE(b.objet.etat->RightMargin, 567.0);
    QCOMPARE(b.objet.etat->TopMargin, 0.0);
    // No print database was prepared: the launch says so, and nothing stays open.
    QCOMPARE(b.ui.messages.size(), 2);
    QVERIFY(!b.moteur->base().isOpen());
    // A margin typed and not left is read at the launch: refused there,
    // nothing is printed.
    const qsizetype demandes = b.objet.demandesRecues.size();
    b.jouer({"text:txtMarge(3)=4b"});
    b.agir(QStringLiteral("click:cmdPrinter(0)"));
    // The messages of the earlier steps are still in the list, so only the last one is looked at.
    QCOMPARE(messages(b.ui).constLast(), QStringLiteral("Valeur incorrecte."));
    QCOMPARE(b.objet.demandesRecues.size(), demandes);
}

void TestConfigImpression::points()
{
    BancImpression b;
    // Settings 1_PT = 10 and 3_PT = 6.
    b.pointsStockes.insert(QStringLiteral("1P"), 10);
    // There is no entry for the second place: a gap in the stored keys is allowed, and the rows
    // below must keep their own keys and ranks.
    b.pointsStockes.insert(QStringLiteral("3P"), 6);
    b.ouvrir(CadreImpression::PlacingTable, TypeImpression::PlacingTable);
    // Joins the key, the points and the rank of each row, so that a whole table can be compared at
    // a glance. It reads the control again at every call.
    auto liste = [&b] {
        QStringList out;
        for (const PickItem &i : b.c("lvwPT").liste.items())
            out << i.key + QLatin1Char(' ') + i.text + QLatin1Char(' ') + i.tag;
        return out;
    };
    QCOMPARE(liste(), (QStringList{"1P 10 1er", "3P 6 3ème"}));
    QCOMPARE(b.c("lvwPT").infobulle, QStringLiteral("Cliquer pour modifier la valeur"));
    b.agir(QStringLiteral("click:cmdActionPT(0)"));
    // Keys stay unique after the gap.
    QCOMPARE(liste().last(), QStringLiteral("4P 5 4ème"));
    // Points are their digits alone (with a decimal part, rounded): a
    // leading number read from "1e3", "+5" or "7 pts" made points nobody typed.
    const QStringList refuses{"0", "-2", "abc", "0.4", "1e3", "+5", "7 pts", ".5", " ", "", "12,", "3000000000"};
    for (const QString &t : refuses)
        b.modele->modifierPoints(0, t);
    // One message for each refused text, no more and no fewer; the first row, which they were all
    // aimed at, must still have its 10 points.
    QCOMPARE(messages(b.ui), QStringList(refuses.size(), QStringLiteral("Valeur incorrecte.")));
    QCOMPARE(liste().first(), QStringLiteral("1P 10 1er"));
    // Halves go to the even neighbour: 12.5 becomes 12, while 13,5 below becomes 14. Plain
    // rounding up would give 13 here. Both decimal signs are accepted.
    b.modele->modifierPoints(1, QStringLiteral("12.5"));
    QCOMPARE(liste().at(1), QStringLiteral("3P 12 3ème"));
    b.modele->modifierPoints(1, QStringLiteral("13,5"));
    QCOMPARE(liste().at(1), QStringLiteral("3P 14 3ème"));
    b.modele->modifierPoints(1, QStringLiteral(" 9 "));
    QCOMPARE(liste().at(1), QStringLiteral("3P 9 3ème"));
    // Four presses for three rows: the last one meets an empty list and must do nothing.
    b.agir(QStringLiteral("click:cmdActionPT(1)"));
    b.agir(QStringLiteral("click:cmdActionPT(1)"));
    b.agir(QStringLiteral("click:cmdActionPT(1)"));
    b.agir(QStringLiteral("click:cmdActionPT(1)"));
    QVERIFY(liste().isEmpty());
    b.agir(QStringLiteral("click:cmdActionPT(0)"));
    b.agir(QStringLiteral("click:cmdActionPT(0)"));
    // A new row gets one point less than the row above, as the 5 after the 6 showed, but not less
    // than 1. The first row of an empty table starts at 1, so the second has 1 as well.
    QCOMPARE(liste(), (QStringList{"1P 1 1er", "2P 1 2ème"}));
    // Saved at the launch, numbered from 1; a new request reloads them.
    b.modele->modifierPoints(0, QStringLiteral("7"));
    b.agir(QStringLiteral("click:cmdPrinter(0)"));
    // None of the edits before the launch may have saved: exactly one save is counted, with the
    // rows as they stood at the press.
    QCOMPARE(b.enregistrements, 1);
    QCOMPARE(b.pointsStockes.keys(), (QStringList{"1P", "2P"}));
    QCOMPARE(b.pointsStockes.values(), (QList<qint32>{7, 1}));
    b.ouvrir(CadreImpression::PlacingTable, TypeImpression::PlacingTable);
    // This added row is abandoned with the cancel button. The table opened next must show two rows
    // again, read from the stored points and not from the dialog's memory.
    b.agir(QStringLiteral("click:cmdActionPT(0)"));
    b.agir(QStringLiteral("click:cmdPrinter(2)"));
    b.ouvrir(CadreImpression::PlacingTable, TypeImpression::PlacingTable);
    QCOMPARE(liste(), (QStringList{"1P 7 1er", "2P 1 2ème"}));
}

// The limit box has two forms: a display form while the focus is elsewhere, and bare digits while
// it is being edited. Follows the change between them for a time and for a percentage, and the way
// the two ticks replace each other.
void TestConfigImpression::limitForms()
{
    BancImpression b;
    b.ouvrir(CadreImpression::ResultatsCourse);
    QVERIFY(!b.c("txtLimitePerf").visible);
    b.jouer({"check:chkLimitePerf(0)"});
    QVERIFY(b.c("txtLimitePerf").visible);
    b.jouer({"text:txtLimitePerf=4500", "focusout:txtLimitePerf"});
    // The last two digits are seconds and those before them minutes: 4500 is 45'00''.
    QCOMPARE(b.c("txtLimitePerf").texte, QStringLiteral("45'00''"));
    b.jouer({"focusin:txtLimitePerf"});
    QCOMPARE(b.c("txtLimitePerf").texte, QStringLiteral("4500"));
    // 4575 is 45 minutes and 75 seconds, which is carried over to 46'15''. Entering and leaving
    // once more shows that the form is stable and is not converted a second time.
    b.jouer({"text:txtLimitePerf=4575", "focusout:txtLimitePerf", "focusin:txtLimitePerf", "focusout:txtLimitePerf"});
    QCOMPARE(b.c("txtLimitePerf").texte, QStringLiteral("46'15''"));
    // The percentage unticks the time limit and starts from an empty value.
    b.jouer({"check:chkLimitePerf(1)"});
    QVERIFY(!b.c("chkLimitePerf(0)").coche);
    QVERIFY(b.c("txtLimitePerf").visible);
    QCOMPARE(b.c("txtLimitePerf").texte, QString());
    b.jouer({"text:txtLimitePerf=110", "focusout:txtLimitePerf"});
    QCOMPARE(b.c("txtLimitePerf").texte, QStringLiteral("110%"));
    b.jouer({"focusin:txtLimitePerf"});
    QCOMPARE(b.c("txtLimitePerf").texte, QStringLiteral("110"));
    b.jouer({"text:txtLimitePerf=", "focusout:txtLimitePerf"});
    // An empty percentage stays empty: leaving the box must not put a lone "%" into it.
    QCOMPARE(b.c("txtLimitePerf").texte, QString());
    b.jouer({"uncheck:chkLimitePerf(1)"});
    QVERIFY(!b.c("txtLimitePerf").visible);
    // A time with letters is refused and emptied.
    b.jouer({"check:chkLimitePerf(0)", "text:txtLimitePerf=45a", "focusout:txtLimitePerf"});
    // This is the only message of the whole test, so all the steps before it have passed without
    // one.
    QCOMPARE(messages(b.ui), QStringList{"Format de performance non valide"});
    QCOMPARE(b.c("txtLimitePerf").texte, QString());
}

// Each row gives the text typed, what the box shows after it is left, and the message expected,
// where an empty message stands for none.
void TestConfigImpression::limitTypedIsItsDigitsAlone_data()
{
    QTest::addColumn<int>("kind"); // 0 the time limit, 1 the percentage
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown"); // the box once left
    QTest::addColumn<QString>("message");
    const QString format = "Format de performance non valide";
    // A time limit that is not a whole number of digits is refused and the
    // box emptied ("1e3" was 10'00'', "45.5" 46'').
    for (const char *t : {"1e3", "+5", "-5", "12,7", "45.5", ".5"})
        QTest::newRow(qPrintable(QStringLiteral("time %1").arg(t))) << 0 << t << "" << format;
    QTest::newRow("time with blanks around") << 0 << " 4500 "
                                             << "45'00''"
                                             << "";
    // Zero, however many digits, is no limit, as "0" is: 0'' kept no row.
    QTest::newRow("time 000000") << 0 << "000000"
                                 << ""
                                 << "";
    QTest::newRow("percent 1e3") << 1 << "1e3"
                                 << ""
                                 << "Valeur incorrecte.";
    // A percentage is a whole number here, unlike the margins and the points, which take a decimal
    // part.
    QTest::newRow("percent 12,5") << 1 << "12,5"
                                  << ""
                                  << "Valeur incorrecte.";
    // A sign typed by the user is accepted and must not be doubled when the display form is
    // written.
    QTest::newRow("percent with its sign") << 1 << "110%"
                                           << "110%"
                                           << "";
}

void TestConfigImpression::limitTypedIsItsDigitsAlone()
{
    QFETCH(int, kind);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    BancImpression b;
    b.ouvrir(CadreImpression::ResultatsCourse);
    // Enters the box before typing, as a user would, so that the text goes in while the box is in
    // its editing form.
    b.jouer({QStringLiteral("check:chkLimitePerf(%1)").arg(kind), "focusin:txtLimitePerf",
             QStringLiteral("text:txtLimitePerf=%1").arg(typed), "focusout:txtLimitePerf"});
    QCOMPARE(messages(b.ui), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(b.c("txtLimitePerf").texte, shown);
}

void TestConfigImpression::storedFilterApplied()
{
    BancImpression b;
    // The stored categories each end with the character \x05. Take care when adding one that
    // begins with a letter from A to F: the compiler would read it as part of the escape, so
    // \x05CA is one character, and the literal must be split after the 05.
    b.objet.filtres = {{.nofiltre = 1,
                        .nocourse = 1,
                        .nomfiltre = QStringLiteral("Filles SE JU"),
                        .categories = QStringLiteral("SE\x05JU\x05"),
                        .sexe = QStringLiteral("F"),
                        .performance = QStringLiteral("45'00''"),
                        .performancen = 4500,
                        .unitelimitation = QStringLiteral("temps maxi")},
                       {.nofiltre = 2,
                        .nocourse = 1,
                        .nomfiltre = QStringLiteral("Toutes"),
                        .categories = QStringLiteral("TC\x05"),
                        .typeparticipant = QStringLiteral("ENT")},
                       {.nofiltre = 3, .nocourse = 1, .nomfiltre = QStringLiteral("Vide")},
                       {.nofiltre = 5,
                        .nocourse = 1,
                        .nomfiltre = QStringLiteral("Entreprises"),
                        .typeparticipant = QStringLiteral(" ent ")}};
    b.ouvrir(CadreImpression::ResultatsCourse);
    // The stored filters come in the object's order, after an empty item that stands for no
    // choice.
    QCOMPARE(b.c("cboFiltreIndiv").liste.texts(), (QStringList{"", "Filles SE JU", "Toutes", "Vide", "Entreprises"}));
    // The empty first item changes nothing.
    b.modele->choisirElement(QStringLiteral("cboFiltreIndiv"), 0);
    // Before a filter is applied, the extra filters are collapsed: their button shows and their
    // box does not. Choosing a filter that sets something swaps the two, as the checks after the
    // next choice show.
    QVERIFY(b.c("cmdActionResInd(2)").visible);
    QVERIFY(!b.c("frasOption0(0)").visible);

    b.agir(QStringLiteral("select:cboFiltreIndiv=Filles SE JU"));
    QVERIFY(!b.c("cmdActionResInd(2)").visible);
    QVERIFY(b.c("frasOption0(0)").visible);
    QVERIFY(b.c("chkFiltreCateg(0)").coche);
    QVERIFY(b.c("frassOption0(0)").visible);
    // SE was stored before JU, but the ticks are read in the list's order. The sex "F" chooses
    // option 2.
    QCOMPARE(b.coches(QStringLiteral("lvwCategorie(0)")), (QStringList{"JU", "SE"}));
    QVERIFY(b.c("optSexe(2)").coche && !b.c("optSexe(0)").coche);
    QVERIFY(b.c("chkLimitePerf(0)").coche && !b.c("chkLimitePerf(1)").coche);
    // The stored value shows in its display form and stays so when the focus
    // goes back to the list.
    QCOMPARE(b.c("txtLimitePerf").texte, QStringLiteral("45'00''"));
    b.jouer({"focusin:cboFiltreIndiv", "focusout:cboFiltreIndiv"});
    QCOMPARE(b.c("txtLimitePerf").texte, QStringLiteral("45'00''"));
    PrintRequest demande;
    // The controls set by the filter give the same clause as if they had been worked by hand: the
    // limit first, then the sex, then the two categories.
    QCOMPARE(b.modele->GetCodeFiltreImpression(demande).sql,
             QStringLiteral("TRUE AND PerformanceN <= ? AND tAthlete.Sexe = ? AND tAthlete.Categorie IN (?,?)"));

    b.agir(QStringLiteral("select:cboFiltreIndiv=Toutes"));
    // A stored "TC" ticks every row of the list, not only its own, so that it goes on meaning all
    // categories.
    QCOMPARE(b.coches(QStringLiteral("lvwCategorie(0)")).size(), b.c("lvwCategorie(0)").liste.size());
    QVERIFY(b.c("optSexe(0)").coche);
    // The first filter's limit must not survive into this one, which stores none: the tick and the
    // box both go.
    QVERIFY(!b.c("chkLimitePerf(0)").coche && !b.c("txtLimitePerf").visible);
    QCOMPARE(b.c("cboTypeParticipant(0)").texte, QStringLiteral("ENT"));

    // No categories and no sex: no category filter, the sex left as it was.
    b.agir(QStringLiteral("option:optSexe(1)"));
    b.agir(QStringLiteral("select:cboFiltreIndiv=Vide"));
    QVERIFY(!b.c("chkFiltreCateg(0)").coche);
    QVERIFY(!b.c("frassOption0(0)").visible);
    // The participant type is replaced even by an empty one, while the sex keeps its last choice.
    // The difference matters little to the print, as the sex counts only with the category filter,
    // which is off here.
    QVERIFY(b.c("optSexe(1)").coche);
    QCOMPARE(b.c("cboTypeParticipant(0)").texte, QString());
    // A stored type is the listed one it names, and prints as listed.
    b.agir(QStringLiteral("select:cboFiltreIndiv=Entreprises"));
    // The stored text is " ent ": its blanks are dropped and its case is ignored when it is looked
    // up, and the listed spelling ENT is what the box shows and the clause binds.
    QCOMPARE(b.c("cboTypeParticipant(0)").texte, QStringLiteral("ENT"));
    const SqlStatement type = b.modele->GetCodeFiltreImpression(demande);
    QCOMPARE(type.sql, QStringLiteral("TRUE AND TypeParticipant = ?"));
    QCOMPARE(type.params, QVariantList{QStringLiteral("ENT")});
    QVERIFY(b.ui.messages.isEmpty());
}

// Opens one frame after another on a single bench and checks which controls are shown, filled or
// reset by the set-up. The cycles are ended with cmdPrinter(2), the cancel button, before the next
// request. Because the bench is shared, the order of the blocks matters: some checks look for a
// tick left by the request before.
void TestConfigImpression::setUpByFrame()
{
    BancImpression b;
    b.objet.maxPlace = 0;
    // Breaks untick each other; unticking the category filter drops the breaks.
    b.ouvrir(CadreImpression::ResultatsCourse);
    QCOMPARE(b.c("txtPlageFin(0)").texte, QStringLiteral("0"));
    // Ticking the team break after the category break must take the first one away, and the lines
    // below check the same in the other direction.
    b.jouer(
        {"check:chkFiltreCateg(0)", "check:chkFiltreEq(0)", "check:ChkRutptureCateg(0)", "check:ChkRutptureEquipe(0)"});
    QVERIFY(!b.c("ChkRutptureCateg(0)").coche);
    b.jouer({"check:ChkRutptureCateg(0)"});
    QVERIFY(!b.c("ChkRutptureEquipe(0)").coche);
    b.jouer({"uncheck:chkFiltreCateg(0)"});
    QVERIFY(!b.c("ChkRutptureCateg(0)").coche);
    QVERIFY(!b.c("frassOption0(0)").visible);
    // The caption of the button follows the option beside it: leagues first, departments once
    // option 1 is chosen. The list is filled again with the matching codes.
    QCOMPARE(b.c("cmdActionResInd(4)").libelle, QStringLiteral("Toutes les ligues"));
    b.jouer({"option:optStructure(1)"});
    QCOMPARE(b.c("cmdActionResInd(4)").libelle, QStringLiteral("Tous les dept."));
    QVERIFY(b.c("lvwStructure(0)").liste.texts().contains(QStringLiteral("001")));
    // A new request collapses the filters behind their button again.
    b.agir(QStringLiteral("click:cmdPrinter(2)"));
    b.ouvrir(CadreImpression::ResultatsCourse);
    QVERIFY(!b.c("frasOption0(0)").visible && b.c("cmdActionResInd(2)").visible);
    // The ticks made under the first request are gone too, so a new request does not inherit a
    // filter that its collapsed box would hide.
    QVERIFY(!b.c("chkFiltreEq(0)").coche);
    QCOMPARE(b.c("cmdActionResInd(4)").libelle, QStringLiteral("Toutes les ligues"));
    // Ekiden: neither the stored filters, nor the team ranking, nor the limits.
    b.agir(QStringLiteral("click:cmdPrinter(2)"));
    // The management type goes into the request, so it must change before ouvrir(). It is put back
    // after the block for the entries that follow.
    b.gestion = qp::reference::TypeGestion::Ekiden;
    b.ouvrir(CadreImpression::ResultatsCourse);
    for (const char *n : {"cboFiltreIndiv", "chkAffichClEq(0)", "chkLimitePerf(0)", "chkLimitePerf(1)",
                          "chkFiltreClassement(0)", "chkFiltreCommentaire(0)"})
        QVERIFY2(!b.c(QString::fromLatin1(n)).visible, n);
    b.agir(QStringLiteral("click:cmdPrinter(2)"));
    b.gestion = qp::reference::TypeGestion::Individuel;

    // Entries: special prints exclude each other; the breaks follow.
    b.objet.minDossard = 101;
    // An invalid QVariant stands for an event without a highest bib. The box must then be empty,
    // not 0.
    b.objet.maxDossard = QVariant();
    b.ouvrir(CadreImpression::Engagements, TypeImpression::EngagementEpreuve);
    QCOMPARE(b.c("txtPlageDeb(3)").texte, QStringLiteral("101"));
    QCOMPARE(b.c("txtPlageFin(3)").texte, QString());
    // Choosing labels shows their options and takes the breaks away, since a break makes no sense
    // there.
    b.jouer({"check:chkEngagSpecif(3)"});
    QVERIFY(b.c("frasOptionEtiquette").visible && !b.c("ChkRutptureCateg(3)").visible);
    b.jouer({"check:chkEngagSpecif(2)"});
    QVERIFY(!b.c("chkEngagSpecif(3)").coche && !b.c("frasOptionEtiquette").visible);
    QVERIFY(!b.c("ChkRutptureEquipe(3)").visible);
    b.jouer({"uncheck:chkEngagSpecif(2)"});
    // The page break follows the team break's visibility, whatever its value...
    QVERIFY(b.c("ChkRutptureEquipe(3)").visible && b.c("chkSautPageEquipe(3)").visible);
    // ...until the team break is clicked.
    b.jouer({"check:chkFiltreEq(3)", "check:ChkRutptureEquipe(3)", "uncheck:ChkRutptureEquipe(3)"});
    QVERIFY(!b.c("chkSautPageEquipe(3)").visible);
    b.jouer({"check:ChkRutptureEquipe(3)"});
    QVERIFY(b.c("chkSautPageEquipe(3)").visible);
    b.jouer({"check:ChkRutptureCateg(3)"});
    QVERIFY(!b.c("ChkRutptureEquipe(3)").coche && !b.c("chkSautPageEquipe(3)").visible);
    // "non présents" alone: the set-up shows the breaks again.
    b.jouer({"check:chkEngagSpecif(4)"});
    b.agir(QStringLiteral("click:cmdPrinter(2)"));
    b.ouvrir(CadreImpression::Engagements, TypeImpression::EngagementEpreuve);
    // This tick outlives the cancel and the new request, while the breaks it had hidden are shown
    // by the set-up.
    QVERIFY(b.c("chkEngagSpecif(4)").coche && b.c("ChkRutptureCateg(3)").visible);
    b.agir(QStringLiteral("click:cmdPrinter(2)"));
    // The whole competition hides them.
    b.ouvrir(CadreImpression::Engagements, TypeImpression::EngagementCompetition);
    // The tick left over from before is removed first, so that the breaks can be hidden by the
    // scope of the request alone.
    b.jouer({"uncheck:chkEngagSpecif(4)"});
    QVERIFY(!b.c("ChkRutptureCateg(3)").visible);
    QVERIFY(b.c("lvwCategorie(3)").liste.texts().contains(QStringLiteral("TC")));
    b.agir(QStringLiteral("click:cmdPrinter(2)"));

    // Ekiden entries: the label options move into frame 8.
    b.ouvrir(CadreImpression::EngagementsEkiden, TypeImpression::EngagementEpreuve);
    // There is a single box of label options, shared by both entries frames: the set-up changes
    // its container instead of keeping two copies.
    QCOMPARE(b.c("frasOptionEtiquette").conteneur, QStringLiteral("fraImpOption(8)"));
    // Without a label format editor "..." is not offered.
    QVERIFY(!b.c("cmdActionOptionEtiquette(0)").visible);
    QVERIFY(!b.c("frasOptionEtiquette").visible);
    b.agir(QStringLiteral("click:cmdPrinter(2)"));
    // Legs: the first one chosen; none without legs.
    b.ouvrir(CadreImpression::Ekiden, TypeImpression::ResultatEkidenInter);
    // Without legs nothing is selected, and -1 is the value for that. With one leg, the next
    // request selects row 0 by itself.
    QCOMPARE(b.c("cboParcours").liste.selected, -1);
    b.agir(QStringLiteral("click:cmdPrinter(2)"));
    b.objet.legs = {{QStringLiteral("Relais 1"), 1}};
    b.ouvrir(CadreImpression::Ekiden, TypeImpression::ResultatEkidenInter);
    QCOMPARE(b.c("cboParcours").liste.selected, 0);
    b.agir(QStringLiteral("click:cmdPrinter(2)"));
    // Lap details: the race's bib range.
    b.objet.minDossard = 3;
    b.objet.maxDossard = 88;
    b.ouvrir(CadreImpression::CourseDuree, TypeImpression::DetailCourse);
    QCOMPARE(b.c("txtDossardMin(6)").texte + "-" + b.c("txtDossardMax(6)").texte, QStringLiteral("3-88"));
    b.agir(QStringLiteral("click:cmdPrinter(2)"));
    // Statistics: the orientation for the qualifiable athletes only.
    b.ouvrir(CadreImpression::Statistiques, TypeImpression::StatNiveau);
    QVERIFY(!b.c("frasOption(0)").visible);
    b.agir(QStringLiteral("click:cmdPrinter(2)"));
    // Only one frame at a time; the real-time boxes for individual results in real-time mode.
    b.modele->modeTempsReel = [] { return true; };
    b.ouvrir(CadreImpression::Presse, TypeImpression::ResultatPresse);
    // Goes through all the controls by name instead of checking a few, so that a frame left
    // visible by any of the earlier requests would appear in the list.
    QStringList visibles;
    for (const QString &n : b.modele->noms())
        if (n.startsWith(QLatin1String("fraImpOption(")) && b.c(n).visible)
            visibles << n;
    QCOMPARE(visibles, QStringList{"fraImpOption(4)"});
    QVERIFY(b.c("chkImprimeTempsReel(1)").visible);
    b.agir(QStringLiteral("click:cmdPrinter(2)"));
    b.classe = ClasseImprimable::cResultatEk;
    b.ouvrir(CadreImpression::Presse, TypeImpression::ResultatPresse);
    // The mode is still on: here it is the class of the request that keeps the box hidden.
    QVERIFY(!b.c("chkImprimeTempsReel(1)").visible);
    QVERIFY(b.ui.messages.isEmpty());
}

// The team list of an event's or a competition's results: the teams with a
// result in the race the request chose (the first race printed).
void TestConfigImpression::resultsTeamsOfTheRace_data()
{
    QTest::addColumn<TypeImpression>("code");
    QTest::addColumn<Portee>("portee");
    QTest::newRow("competition") << TypeImpression::ResultatIndCompetition << Portee::Competition;
    QTest::newRow("event") << TypeImpression::ResultatIndEpreuve << Portee::Epreuve;
}

void TestConfigImpression::resultsTeamsOfTheRace()
{
    QFETCH(TypeImpression, code);
    QFETCH(Portee, portee);
    BancImpression b;
    // Race 7 has results of AC Paris and Le Puy; US Ivry has none there.
    b.db.exec("INSERT INTO tCourse (nocourse, noepreuvecompetitionind, nomcourse) VALUES (7, 1, 'Seniors')");
    // The SELECT makes one result for each entry of teams 12 and 16, without having to know the
    // entry numbers the database gave.
    b.db.exec("INSERT INTO tResultat (noengagement, nocourse) SELECT noengagement, 7 FROM tEngagement_Individuel "
              "WHERE noequipe IN (12, 16)");
    // The scope and the race number are fields of the bench that ouvrir() copies into the request,
    // so they are set before it.
    b.portee = portee;
    b.noCourse = 7;
    b.ouvrir(CadreImpression::Resultats, code);
    // A team is listed by its name followed by its index: "Le Puy" with index 2 is "Le Puy 2".
    QCOMPARE(b.c("lvwEquipe(1)").liste.texts(), (QStringList{"AC Paris 1", "Le Puy 2"}));
    b.agir(QStringLiteral("click:cmdPrinter(2)"));
}

// The category lists of the results frames, filled by the real results
// object: the categories of the athletes entered in the race's event (the
// relay runners of an Ekiden), not every category of the reference table.
void TestConfigImpression::resultsCategoriesOfTheEvent_data()
{
    QTest::addColumn<ClasseImprimable>("classe");
    QTest::addColumn<CadreImpression>("cadre");
    QTest::addColumn<TypeImpression>("code");
    QTest::newRow("race") << ClasseImprimable::cResultatInd << CadreImpression::ResultatsCourse
                          << TypeImpression::ResultatIndCourse;
    QTest::newRow("Ekiden leg") << ClasseImprimable::cResultatEk << CadreImpression::ResultatsCourse
                                << TypeImpression::ResultatIndCourse;
    QTest::newRow("event") << ClasseImprimable::cResultatInd << CadreImpression::Resultats
                           << TypeImpression::ResultatIndEpreuve;
    QTest::newRow("competition") << ClasseImprimable::cResultatInd << CadreImpression::Resultats
                                 << TypeImpression::ResultatIndCompetition;
}

void TestConfigImpression::resultsCategoriesOfTheEvent()
{
    QFETCH(ClasseImprimable, classe);
    QFETCH(CadreImpression, cadre);
    QFETCH(TypeImpression, code);
    BancImpression b;
    // Event 1 has a senior man and a junior woman; a cadet runs in event 2 only.
    b.db.exec("INSERT INTO tAthlete (noathlete, nom, categorie, sexe) VALUES (1, 'Aubert', 'SE', 'M'), "
              "(2, 'Bénédicte', 'JU', 'F'), (3, 'Carré', 'CA', 'M')");
    if (classe == ClasseImprimable::cResultatEk) {
        // Relay teams have no athlete on the entry itself: runners hang on it through the
        // composition. Entry 1, in event 1, has the senior and the junior; entry 2, in event 2,
        // has the cadet.
        b.db.exec("INSERT INTO tEngagementEkiden (noengagement, noepreuvecompetition, noequipe) VALUES (1, 1, 12), "
                  "(2, 2, 15)");
        b.db.exec("INSERT INTO tCompositionRelais (noengagement, noathlete, ordreathlete) VALUES (1, 1, 1), "
                  "(1, 2, 2), (2, 3, 1)");
    } else {
        // Athlete 1 goes to the entry of team 12 and athlete 2 to that of team 16. The entry of
        // team 15 keeps no athlete, so the list must also cope with an entry that has no category.
        b.db.exec("UPDATE tEngagement_Individuel SET noathlete = CASE noequipe WHEN 12 THEN 1 ELSE 2 END WHERE "
                  "noequipe IN (12, 16)");
        b.db.exec("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete) VALUES (2, 3)");
    }
    // The real object replaces the bench's double here, so the request is built by hand and given
    // straight to the engine instead of going through ouvrir().
    ImpressionResultatsInd resultats(b.db, b.ui);
    PrintRequest d =
        PrintRequest::of(code, classe == ClasseImprimable::cResultatEk ? qp::reference::TypeGestion::Ekiden
                                                                       : qp::reference::TypeGestion::Individuel);
    d.cadre = cadre;
    d.classe = classe;
    d.portee = code == TypeImpression::ResultatIndCourse    ? Portee::Course
               : code == TypeImpression::ResultatIndEpreuve ? Portee::Epreuve
                                                            : Portee::Competition;
    d.noCompetition = 1;
    d.noEpreuve = 1;
    d.noCourse = 7;
    b.moteur->Imprime(resultats, d);
    const int i = cadre == CadreImpression::ResultatsCourse ? 0 : 1;
    QStringList categories = b.c(QStringLiteral("lvwCategorie(%1)").arg(i)).liste.texts();
    // Sorted because the test is about which categories are listed, not about their order.
    categories.sort();
    // The cadet of event 2 must not appear, even for the whole competition, as the race decides
    // the event. The list has no "TC" row either.
    QCOMPARE(categories, (QStringList{"JU", "SE"}));
    b.agir(QStringLiteral("click:cmdPrinter(2)"));
}

void TestConfigImpression::cancelAndNoActiveWindowEndTheCycle()
{
    BancImpression b;
    QList<bool> actif;
    // Records the calls that release or block the window behind the dialog: false when a request
    // opens, true when its cycle ends. A missing true would leave that window blocked.
    b.modele->activerFenetre = [&actif](bool a) { actif << a; };
    b.ouvrir(CadreImpression::Aucune, TypeImpression::Equipes);
    QCOMPARE(actif, QList<bool>{false});
    b.agir(QStringLiteral("click:cmdPrinter(2)"));
    QCOMPARE(actif, (QList<bool>{false, true}));
    QCOMPARE(b.fenetres.fermetures, 1);
    // Nothing of the request stays in the dialog.
    QCOMPARE(b.modele->demande().code, TypeImpression::Aucun);
    b.ouvrir(CadreImpression::Aucune, TypeImpression::Equipes);
    // Closing the dialog directly must end the cycle as the cancel button does, with one closing
    // recorded and the window active again.
    b.modele->fermer();
    QCOMPARE(b.fenetres.fermetures, 2);
    QCOMPARE(actif.last(), true);
    // Without an active child window the dialog closes at once.
    b.modele->fenetreActive = [] { return false; };
    b.ouvrir(CadreImpression::Aucune, TypeImpression::Equipes);
    // The third closing comes from the opening itself, with no button pressed; the press that
    // follows then finds no request to launch.
    QCOMPARE(b.fenetres.fermetures, 3);
    b.agir(QStringLiteral("click:cmdPrinter(0)"));
    QCOMPARE(b.objet.demandesRecues.size(), 0);
}

void TestConfigImpression::pressesDuringALaunchWait()
{
    BancImpression b;
    // Starts at -1, so that the 0 checked at the end proves that the preparation really ran and
    // looked.
    int fermetures = -1;
    // Runs in the middle of the launch, when the object has already recorded the request. Both
    // presses have to be ignored: a cancel taken at this point would end the cycle under a running
    // print, and a second launch would record a second request.
    b.objet.preparation = [&b, &fermetures](cImpression &) {
        // Escape (Annuler) and a second "Aperçu ..." while the first one runs.
        b.modele->cliquer(QStringLiteral("cmdPrinter(2)"));
        b.modele->cliquer(QStringLiteral("cmdPrinter(0)"));
        fermetures = b.fenetres.fermetures;
        return false;
    };
    b.ouvrir(CadreImpression::Aucune, TypeImpression::Equipes);
    b.agir(QStringLiteral("click:cmdPrinter(0)"));
    QCOMPARE(b.objet.demandesRecues.size(), 1);
    QCOMPARE(fermetures, 0);
    // The one closing comes from the launch itself, after the preparation has returned.
    QCOMPARE(b.fenetres.fermetures, 1);
}

void TestConfigImpression::labelFormatEditorHandsBackItsChoice()
{
    BancImpression b;
    // Takes a format that the new database already holds and finds its key by the label size, so
    // the test does not depend on how the keys are numbered.
    const qint32 choisi = b.db.scalar("SELECT noetiquette FROM tFormatEtiquette WHERE tailleetiq = 4").toInt();
    QList<qint32> reponses{choisi, 0};
    int ouvertures = 0;
    // Set before ouvrir(), as the "..." button is shown only when there is an editor to call. The
    // answers are taken in turn, first a real key, then 0.
    b.modele->editerFormats = [&]() -> std::optional<qint32> {
        ++ouvertures;
        // The editor adds a format before it closes.
        b.db.exec("INSERT INTO tFormatEtiquette (nomformat, libformat) VALUES ('A', 'A nouveau')");
        return reponses.takeFirst();
    };
    b.ouvrir(CadreImpression::Engagements, TypeImpression::EngagementEpreuve);
    b.agir(QStringLiteral("check:chkEngagSpecif(3)"));
    QVERIFY(b.c("cmdActionOptionEtiquette(0)").visible);
    QCOMPARE(b.c("cboFormatEtiq").liste.size(), 7);
    // Seven formats are listed, but none is preselected: the user, or the editor, has to choose
    // one.
    QCOMPARE(b.c("cboFormatEtiq").liste.selected, -1);
    b.agir(QStringLiteral("click:cmdActionOptionEtiquette(0)"));
    const PickList &formats = b.c("cboFormatEtiq").liste;
    // The list is read again after the editor closes, so it holds the format added meanwhile: 7 +
    // 1 = 8. The editor's answer is a key, and the row selected is the one that carries it,
    // wherever it now stands in the list.
    QCOMPARE(formats.size(), 8);
    QCOMPARE(formats[formats.selected].itemData, std::optional<int>(choisi));
    QCOMPARE(formats.texts().last(), QStringLiteral("A nouveau"));
    // Closed without a choice: the last one chosen stays selected.
    b.agir(QStringLiteral("click:cmdActionOptionEtiquette(0)"));
    QCOMPARE(ouvertures, 2);
    // The editor added one more format, so the list was filled anew; the selection must be found
    // again by its key and not merely kept as a row number.
    QCOMPARE(b.c("cboFormatEtiq").liste[b.c("cboFormatEtiq").liste.selected].itemData, std::optional<int>(choisi));
    QVERIFY(b.c("frasOptionEtiquette").visible);
}

QTEST_MAIN(TestConfigImpression)
#include "tst_configimpression.moc"
