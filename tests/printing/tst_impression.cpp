// The print database of the workstation and the print engine's cycle:
// tables cloned from a model, heading lines, the file re-created for every
// print, the staging copy and the re-sort, and the road from a request to
// the viewer, with Escape and the failures that end the cycle.

#include "PrintDoubles.h"

#include "database/SchemaReader.h"
#include "platform/Error.h"
#include "printing/BaseImpression.h"
#include "printing/Impression.h"
#include "printing/ImpressionsPreparees.h"
#include "printing/reports/ReportDesign.h"
#include "testsupport/ScriptedInteraction.h"
#include "testsupport/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace qp;
using namespace qp::printing;
using namespace printtest;
using schema::FieldDef;
using schema::FieldType;

namespace
{
// Packs the type, the size and the zero-length rule into one string, so that a single comparison
// catches a change in each of them: a 255-character text column that accepts empty strings reads
// as Text(255)+vide.
QString typeDe(const schema::FieldDef &f)
{
    return schema::fieldTypeName(f.type, f.size) + (f.allowZeroLength ? QStringLiteral("+vide") : QString());
}

// Reads rows in rowid order, which for a table filled by plain inserts is the order of writing.
// The sort under test must therefore lie in the stored rows themselves. Table and column names are
// pasted into the SQL text, so they have to be plain identifiers.
QList<QVariantList> lignes(Database &db, const QString &table, const QStringList &colonnes)
{
    QList<QVariantList> out;
    QSqlQuery q = db.query(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(colonnes.join(','), table));
    while (q.next()) {
        QVariantList l;
        for (int i = 0; i < colonnes.size(); ++i)
            l << q.value(i);
        out << l;
    }
    return out;
}
} // namespace

// Qt Test runs the private slots as tests, except init and those ending in _data, which supply the
// rows for the test of the same name. A new test has to be declared there to be run; chemin()
// stays outside the slots because it is only a helper.
class TestImpression : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test and before each data row, so every run starts in a fresh
    // folder and no print file carries over from the one before.
    void init();
    void clonedKinds_data();
    void clonedKinds();
    void headingTable_data();
    void headingTable();
    void headingDayAndPlace_data();
    void headingDayAndPlace();
    void recreatedOverThePreviousFile();
    void fileThatCannotBeRemovedIsNamed();
    void rowsByNameAndStagingCopy();
    void resortKeepsTheDefinition();
    void impAnneeNaissance_data();
    void impAnneeNaissance();
    void requestToViewerAndPrinter();
    void escapeStopsBeforeTheViewer();
    void failuresReachTheCaller();
    void preparedPrints();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // Gives the same path for the whole of one test, which lets a test put a file or a folder in
    // place before the database is created there.
    QString chemin() const { return BaseImpression::cheminPour(m_dir->path(), QStringLiteral("POSTE1Impr.db")); }
};

void TestImpression::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

void TestImpression::clonedKinds_data()
{
    QTest::addColumn<QList<FieldDef>>("modele");
    // Lists the model's own fields only; the extra column is appended by the test itself. Each
    // model needs at least two fields, since the test looks at the second one.
    QTest::addColumn<QStringList>("attendu");
    // The example of the print database: Text 10, Boolean, Long, Date.
    QTest::newRow("text boolean long date")
        << QList<FieldDef>{FieldDef::text("nom", 10, false), FieldDef::of("hc", FieldType::Boolean),
                           FieldDef::of("dossard", FieldType::Long), FieldDef::of("datemutation", FieldType::Date)}
        << QStringList{"Text(255)+vide", "Text(3)+vide", "Long", "Date"};
    // The counter comes out as a plain Long, and the memo, declared here without zero length,
    // comes out accepting it.
    QTest::newRow("other kinds kept, key dropped")
        << QList<FieldDef>{FieldDef::counter("noresultat"), FieldDef::of("indiceequipe", FieldType::Integer),
                           FieldDef::of("typetour", FieldType::Byte), FieldDef::of("vitesse", FieldType::Double),
                           FieldDef::memo("categories", false)}
        << QStringList{"Long", "Integer", "Byte", "Double", "Memo+vide"};
}

void TestImpression::clonedKinds()
{
    QFETCH(QList<FieldDef>, modele);
    QFETCH(QStringList, attendu);
    BaseImpression base(chemin());
    base.CreerBaseImpression();
    // The third argument adds columns after the cloned ones. They keep their declared size:
    // dossardtxt stays at 10 characters, while the model's text of 10 is widened to 255.
    base.CreerTableImpression(TableImpression::tImprime1, modele, {FieldDef::text("dossardtxt", 10, true)});
    const schema::TableDef t = schema::readTable(base.bdd(), QStringLiteral("tImprime1"));
    QStringList types;
    for (const FieldDef &f : t.fields)
        types << typeDe(f);
    attendu << QStringLiteral("Text(10)+vide");
    QCOMPARE(types, attendu);
    QCOMPARE(t.fields.first().name, modele.first().name);
    // Together with the Long expected for noresultat, this shows that the key of the model does
    // not follow into the print table.
    QVERIFY(!t.primaryIndex());
    // The words the preparations write fit the former Boolean columns.
    if (modele.at(1).type == FieldType::Boolean) {
        // Oui is three characters, exactly the width of the Text(3) that replaces a Boolean. The
        // row gives the first column as NOM though the model says nom, and leaves the other
        // columns out.
        base.ecrire(TableImpression::tImprime1)->ajouter({{"NOM", "X"}, {"hc", "Oui"}});
        QCOMPARE(base.bdd().scalar("SELECT hc FROM tImprime1").toString(), QStringLiteral("Oui"));
    }
}

void TestImpression::headingTable_data()
{
    QTest::addColumn<bool>("standard");
    QTest::addColumn<QStringList>("champs");
    QTest::addColumn<QVariantList>("valeurs");
    // The four competition lines come first, in the order name, day and place, title, organiser,
    // so the print's own lines start at titre5. Without the competition they start at titre1.
    QTest::newRow("with the standard lines")
        << true << QStringList{"titre1", "titre2", "titre3", "titre4", "titre5", "titre6"}
        << QVariantList{"Cross de Vincennes", "samedi 15 mars 2008 - Vincennes",
                        "Championnat",        "CA Vincennes",
                        "Résultats",          "Course A"};
    QTest::newRow("without them") << false << QStringList{"titre1", "titre2"} << QVariantList{"Résultats", "Course A"};
}

void TestImpression::headingTable()
{
    QFETCH(bool, standard);
    QFETCH(QStringList, champs);
    QFETCH(QVariantList, valeurs);
    // The competition as the working database holds it.
    Database travail;
    travail.open(m_dir->filePath(QStringLiteral("travail.db")), true);
    travail.exec("CREATE TABLE tCompetition (nocompetition INTEGER PRIMARY KEY, nomcompetition TEXT, "
                 "debutcompetition TEXT, lieucompetition TEXT, titrecompetition TEXT, organisateur TEXT)");
    travail.exec("INSERT INTO tCompetition VALUES (3, 'Cross de Vincennes', '2008-03-15T00:00:00', 'Vincennes', "
                 "'Championnat', 'CA Vincennes')");
    BaseImpression base(chemin());
    base.CreerBaseImpression();
    // The explicit std::optional gives both branches of the conditional a common type; a bare
    // heading and std::nullopt would not have one.
    base.CreerTableTitre(TableImpression::tTitre,
                         standard ? std::optional(EnteteCompetition::lire(travail, 3)) : std::nullopt,
                         {QStringLiteral("Résultats"), QStringLiteral("Course A")});
    const schema::TableDef t = schema::readTable(base.bdd(), QStringLiteral("tTitre"));
    QCOMPARE(t.fieldNames(), champs);
    for (const FieldDef &f : t.fields)
        QCOMPARE(typeDe(f), QStringLiteral("Text(255)+vide"));
    // The expected list holds one row, so this checks the number of rows as well as the texts: the
    // heading table has a single row with one column per line.
    QCOMPARE(lignes(base.bdd(), QStringLiteral("tTitre"), champs), QList<QVariantList>{valeurs});
    // A competition that is not there gives empty lines.
    QCOMPARE(EnteteCompetition::lire(travail, 4).nomCompetition, QString());
}

void TestImpression::headingDayAndPlace_data()
{
    // The day written out, " - ", the place as stored: the dash stands
    // whichever of them is missing.
    QTest::addColumn<QDate>("debut");
    QTest::addColumn<QString>("lieu");
    QTest::addColumn<QString>("titre");
    QTest::newRow("both") << QDate(2008, 3, 15) << "Vincennes"
                          << "samedi 15 mars 2008 - Vincennes";
    // The first of the month is written as a plain 1, without the French ordinal ending.
    QTest::newRow("first of the month") << QDate(2026, 11, 1) << "Lyon"
                                        << "dimanche 1 novembre 2026 - Lyon";
    QTest::newRow("no place") << QDate(2008, 3, 15) << ""
                              << "samedi 15 mars 2008 - ";
    // The place is not trimmed: the three spaces after the dash are one from the separator and two
    // from the place.
    QTest::newRow("blank place") << QDate(2008, 3, 15) << "  "
                                 << "samedi 15 mars 2008 -   ";
    // A default QDate is invalid and must contribute no text at all, which leaves the separator at
    // the start of the line.
    QTest::newRow("no day") << QDate() << "Vincennes"
                            << " - Vincennes";
    QTest::newRow("neither") << QDate() << ""
                             << " - ";
}

void TestImpression::headingDayAndPlace()
{
    QFETCH(QDate, debut);
    QFETCH(QString, lieu);
    QFETCH(QString, titre);
    EnteteCompetition entete;
    entete.debutCompetition = debut;
    entete.lieuCompetition = lieu;
    // The title is built from the heading alone, through a static call, so no print database has
    // to exist here.
    QCOMPARE(BaseImpression::titreDate(entete), titre);
}

void TestImpression::recreatedOverThePreviousFile()
{
    BaseImpression base(chemin());
    base.CreerBaseImpression();
    QVERIFY(QFile::exists(chemin()));
    base.CreerTableImpression(TableImpression::tImprime1, {FieldDef::of("dossard", FieldType::Long)});
    // The old file holds a table and a row at this point, so the empty table list checked after
    // the second creation can only come from a new file.
    base.ecrire(TableImpression::tImprime1)->ajouterLigne({12});
    // The next print starts from an empty file, with the previous one still open.
    base.CreerBaseImpression();
    QVERIFY(base.isOpen());
    QVERIFY(base.bdd().tables().isEmpty());
    // A file left by a print that failed on another run is replaced as well.
    base.fermer();
    // The database is closed first, so that the test can overwrite its file with bytes that are
    // not a database. Creation must replace such a file, not try to open it.
    QFile rebut(chemin());
    QVERIFY(rebut.open(QIODevice::WriteOnly | QIODevice::Truncate));
    rebut.write("pas une base");
    rebut.close();
    base.CreerBaseImpression();
    QVERIFY(base.bdd().tables().isEmpty());
}

void TestImpression::fileThatCannotBeRemovedIsNamed()
{
    // A folder in the file's place cannot be removed as a file.
    QVERIFY(QDir().mkpath(chemin()));
    BaseImpression base(chemin());
    base.setAttenteEssai(0);
    try {
        base.CreerBaseImpression();
        // Reached only when no exception was thrown. An exception of another type than Error is
        // not caught here and fails the test too.
        QFAIL("created");
    } catch (const Error &e) {
        // The message must show the path with the separators of the platform, so the expected path
        // is converted before the search.
        QVERIFY2(e.description().contains(QDir::toNativeSeparators(chemin())), qPrintable(e.description()));
    }
    QVERIFY(!base.isOpen());
}

void TestImpression::rowsByNameAndStagingCopy()
{
    BaseImpression base(chemin());
    base.CreerBaseImpression();
    base.CreerTableImpression(TableImpression::tImptemp,
                              {FieldDef::text("NomEquipe", 30), FieldDef::of("Place", FieldType::Long),
                               FieldDef::of("PerformanceCumulN", FieldType::Long)});
    auto ecriture = base.ecrire(TableImpression::tImptemp);
    // Names compared without regard to case; a name the table lacks is left out.
    ecriture->ajouter({{"nomequipe", "B"}, {"PLACE", 2}, {"performancecumuln", 4500}, {"autre", 1}});
    ecriture->ajouter({{"NomEquipe", "A"}, {"Place", 1}, {"PerformanceCumulN", 4400}});
    // This row carries the value that the first copy filters out. It also has the highest place,
    // so it shows up at the head of the second copy, which has no filter.
    ecriture->ajouter({{"NomEquipe", "C"}, {"Place", 3}, {"PerformanceCumulN", 99999999}});
    ecriture->ajouter({{"NomEquipe", "D"}, {"Place", 1}, {"PerformanceCumulN", 4400}});
    // Written order is B 2, A 1, C 3, D 1. The condition drops C, whose value is 99999999, and the
    // ascending sort on Place puts A and D before B. The compared value is bound to the
    // placeholder, not written into the SQL.
    base.copierEtape(TableImpression::tImprime1,
                     {QStringLiteral("PerformanceCumulN IS NOT NULL AND PerformanceCumulN <> ?"), {99999999}},
                     {{QStringLiteral("Place"), false}});
    // Rows in print order; equal places keep the order they were written in.
    QCOMPARE(lignes(base.bdd(), QStringLiteral("tImprime1"), {"NomEquipe", "Place"}),
             (QList<QVariantList>{{"A", 1}, {"D", 1}, {"B", 2}}));
    // The printed table is made anew by the copy.
    base.copierEtape(TableImpression::tImprime1, {}, {{QStringLiteral("Place"), true}});
    QCOMPARE(lignes(base.bdd(), QStringLiteral("tImprime1"), {"NomEquipe"}),
             (QList<QVariantList>{{"C"}, {"B"}, {"A"}, {"D"}}));
}

void TestImpression::resortKeepsTheDefinition()
{
    BaseImpression base(chemin());
    base.CreerBaseImpression();
    base.CreerTableImpression(TableImpression::tImprime1,
                              {FieldDef::text("CategorieSexe", 6), FieldDef::of("Ordre", FieldType::Long),
                               FieldDef::of("Placen", FieldType::Long), FieldDef::of("imprimeeq", FieldType::Boolean)});
    auto ecriture = base.ecrire(TableImpression::tImprime1);
    // Values go in by position. Each row gives three values for four columns, so imprimeeq gets
    // none.
    const QList<QVariantList> lignesEcrites = {{"SEM", 2, 3}, {"JUM", 1, 2}, {"SEM", 2, 1}, {"JUM", 1, 5}};
    for (const QVariantList &l : lignesEcrites)
        ecriture->ajouterLigne(l);
    const schema::TableDef avant = schema::readTable(base.bdd(), QStringLiteral("tImprime1"));
    // Ordre 1 brings the two JUM rows first and Ordre 2 the two SEM rows. Placen then runs
    // downwards inside each group: 5, 2 and 3, 1.
    base.retrierImprime1(
        {{QStringLiteral("Ordre"), false}, {QStringLiteral("CategorieSexe"), false}, {QStringLiteral("Placen"), true}});
    QCOMPARE(lignes(base.bdd(), QStringLiteral("tImprime1"), {"CategorieSexe", "Placen"}),
             (QList<QVariantList>{{"JUM", 5}, {"JUM", 2}, {"SEM", 3}, {"SEM", 1}}));
    QCOMPARE(schema::readTable(base.bdd(), QStringLiteral("tImprime1")).fieldNames(), avant.fieldNames());
    // The Boolean became Text(3) when the table was first created. Cloning that definition again
    // by the usual rule would widen it to Text(255), so the width shows that the re-sort keeps the
    // definition as it stands.
    QCOMPARE(typeDe(schema::readTable(base.bdd(), QStringLiteral("tImprime1")).fields.last()),
             QStringLiteral("Text(3)+vide"));
}

void TestImpression::impAnneeNaissance_data()
{
    // Held as QVariant so that a missing year and an empty one stay two different cases.
    QTest::addColumn<QVariant>("annee");
    QTest::addColumn<int>("nbCar");
    QTest::addColumn<QVariant>("attendu");
    // The count keeps the last characters of the year: two of 1985 give 85, and four give the
    // whole year.
    QTest::newRow("1985 on two") << QVariant("1985") << 2 << QVariant("85");
    QTest::newRow("number on four") << QVariant(1985) << 4 << QVariant("1985");
    QTest::newRow("empty stays empty") << QVariant(QString("")) << 2 << QVariant(QString(""));
    QTest::newRow("null stays null") << QVariant() << 2 << QVariant();
}

void TestImpression::impAnneeNaissance()
{
    // QFETCH needs the exact type of the data column, so the count is fetched as int and narrowed
    // to qint16 only in the call.
    QFETCH(QVariant, annee);
    QFETCH(int, nbCar);
    QFETCH(QVariant, attendu);
    const QVariant lu = cImpression::ImpAnneeNaissance(annee, qint16(nbCar));
    // Null and empty both turn into an empty string, so the text comparison alone could not tell
    // them apart.
    QCOMPARE(lu.isNull(), attendu.isNull());
    QCOMPARE(lu.toString(), attendu.toString());
}

namespace
{
// A teams list prepared as a printed object does it: heading and rows.
bool preparerListe(cImpression &moteur)
{
    // The file has to be created before its tables, and the tables before the rows.
    moteur.CreerBaseImpression();
    // An empty heading still takes up the four competition lines, so this text lands in titre5, as
    // in the heading test above.
    moteur.base().CreerTableTitre(TableImpression::tTitre, EnteteCompetition{},
                                  {QStringLiteral("Engagements : Cross long")});
    moteur.base().CreerTableImpression(
        TableImpression::tImprime1,
        {FieldDef::of("DOSSARD", FieldType::Long), FieldDef::text("NomPrenom", 60), FieldDef::text("CATEGORIE", 5)});
    // Groups the sixty inserts into one transaction, which must be committed before the function
    // reports that the rows are ready.
    Transaction t(moteur.base().bdd());
    auto ecriture = moteur.base().ecrire(TableImpression::tImprime1);
    // Entries 1 to 30 are SE and 31 to 60 are JU. The page count checked further down depends on
    // this number of rows, so changing it means checking that count again.
    for (int i = 1; i <= 60; ++i)
        ecriture->ajouterLigne({i, QStringLiteral("ATHLETE %1").arg(i), i <= 30 ? "SE" : "JU"});
    t.commit();
    return true;
}
// A request of the sixty entries through an engine whose windows are doubles.
struct Cycle {
    // The order of the members matters twice. The engine is built on ui, so ui must come before
    // it, and members are destroyed in reverse, so the engine goes before the windows and the
    // interaction it was given. The tests also unpack the members by position with structured
    // bindings.
    test::ScriptedInteraction ui;
    FenetresTest fenetres;
    cImpression moteur;
    ImprimableTest objet;
    explicit Cycle(const QString &chemin) : moteur(ui, chemin)
    {
        moteur.setFenetres(&fenetres);
        objet.etat = qp::reports::ReportDesign::load(test::dataPath(QStringLiteral("reports/liste_categories.xml")));
        objet.preparation = preparerListe;
    }
};
} // namespace

void TestImpression::requestToViewerAndPrinter()
{
    Cycle c(chemin());
    // Bound by reference, because the engine points to the windows inside this very object.
    auto &[ui, fenetres, moteur, objet] = c;
    PrintRequest demande = PrintRequest::of(TypeImpression::EngagementEpreuve);
    demande.noEpreuve = 7;
    // This step only opens the dialog. The preparation runs in the object's own Imprime, and the
    // layout in LanceImpression, so a test plays the part of the dialog by calling those two in
    // turn.
    moteur.Imprime(objet, demande);
    // The dialog opens for the object, on the request as the command made it.
    QCOMPARE(fenetres.ouvertures, QList<Imprimable *>{&objet});
    // The test never sets this frame; it follows from the type the request was made with.
    QCOMPARE(fenetres.demandes.last().cadre, CadreImpression::Engagements);
    QCOMPARE(fenetres.demandes.last().noEpreuve, 7);
    // The pointer is the design held by the object, so the caller must not delete it. It remains
    // usable for the second print below.
    reports::ReportDesign *etat = objet.Imprime(moteur, demande);
    QCOMPARE(etat, objet.etat.get());
    etat->Verify(moteur.base().bdd());
    // With true the engine shows the pages and then prints them; with false it stops at showing
    // them.
    QVERIFY(moteur.LanceImpression(*etat, true));
    QCOMPARE(fenetres.affichages.size(), 1);
    QCOMPARE(fenetres.affichages.first()->pageCount(), 3);
    QCOMPARE(fenetres.impressions, 1);
    // Progress was shown and put away; the status says "Prêt" again.
    QVERIFY(!ui.progressVisible);
    QCOMPARE(ui.progressValues.last(), 100);
    QCOMPARE(ui.lastStatus(QStringLiteral("Operation")), QStringLiteral("Prêt"));
    QCOMPARE(ui.pointer, Pointer::Default);
    moteur.CloseImpression();
    QVERIFY(!moteur.base().isOpen());
    QCOMPARE(fenetres.fermetures, 1);
    // "Aperçu ..." only shows.
    moteur.Imprime(objet, demande);
    // Closing the print also closed its database, so the object has to prepare it again before the
    // next launch.
    QVERIFY(objet.Imprime(moteur, demande));
    QVERIFY(moteur.LanceImpression(*etat, false));
    QCOMPARE(fenetres.impressions, 1);
    QCOMPARE(fenetres.affichages.size(), 2);
}

void TestImpression::escapeStopsBeforeTheViewer()
{
    Cycle c(chemin());
    auto &[ui, fenetres, moteur, objet] = c;
    const PrintRequest demande = PrintRequest::of(TypeImpression::EngagementEpreuve);
    moteur.Imprime(objet, demande);
    QVERIFY(objet.Imprime(moteur, demande));
    // Escape is already pending when the layout starts, so the launch returns false and no page
    // reaches the viewer.
    ui.pressEscapeAfter(0);
    QVERIFY(!moteur.LanceImpression(*objet.etat, true));
    QVERIFY(fenetres.affichages.isEmpty());
    QCOMPARE(ui.lastMessage(), QStringLiteral("Impression interrompue."));
    QVERIFY(!ui.progressVisible);
    // Escape while printing: the pages were shown, the print says it stopped.
    ui.resetEscape();
    // With this value the layout runs to its end. The interruption now comes from the outcome the
    // window double reports, which is why one display is counted. The database prepared for the
    // first attempt is still open, so no new preparation is needed.
    ui.pressEscapeAfter(-1);
    fenetres.issue = IssueImpression::Interrompue;
    QVERIFY(!moteur.LanceImpression(*objet.etat, true));
    QCOMPARE(fenetres.affichages.size(), 1);
    // One message for each of the two interrupted launches.
    QCOMPARE(ui.messageTexts().count(QStringLiteral("Impression interrompue.")), 2);
}

void TestImpression::failuresReachTheCaller()
{
    Cycle c(chemin());
    auto &[ui, fenetres, moteur, objet] = c;
    // Prepares everything normally, then removes the heading table and still reports success, so
    // the failure appears only once the design is checked or laid out.
    objet.preparation = [](cImpression &m) {
        preparerListe(m);
        m.base().bdd().exec("DROP TABLE tTitre");
        return true;
    };
    const PrintRequest demande = PrintRequest::of(TypeImpression::EngagementEpreuve);
    moteur.Imprime(objet, demande);
    QVERIFY(objet.Imprime(moteur, demande));
    QVERIFY_THROWS_EXCEPTION(Error, objet.etat->Verify(moteur.base().bdd()));
    // The launch must fail by itself, even for a caller that ignored Verify, and must put the
    // progress and the pointer back although it leaves by an exception.
    QVERIFY_THROWS_EXCEPTION(Error, moteur.LanceImpression(*objet.etat, false));
    QVERIFY(fenetres.affichages.isEmpty());
    QVERIFY(!ui.progressVisible);
    QCOMPARE(ui.pointer, Pointer::Default);
    // Without a prepared database there is nothing to lay out.
    moteur.CloseImpression();
    // Opening the dialog again does not rebuild the database, since the object's own Imprime is
    // not called this time.
    moteur.Imprime(objet, demande);
    QVERIFY_THROWS_EXCEPTION(Error, moteur.LanceImpression(*objet.etat, false));
}

// A print that is a code, a design and a preparation: the preparation gets
// the working database and the request; the object keeps the design, shows
// the wait message once there are rows and says when there is nothing to
// print.
void TestImpression::preparedPrints()
{
    test::ScriptedInteraction ui;
    cImpression moteur(ui, chemin());
    Database travail;
    travail.open(m_dir->filePath(QStringLiteral("travail.db")), true);
    ImpressionsPreparees impressions(travail, ui);
    QList<qint32> competitions;
    bool donnees = true;
    // The message is given without its ending; the text asking the user to wait is added when it
    // is shown.
    impressions.ajouter(TypeImpression::Jury, QStringLiteral("crptEquipe_Ind"),
                        QStringLiteral("Préparation de l'impression du jury."),
                        [&](Database &db, cImpression &m, const PrintRequest &demande, reports::ReportDesign &) {
                            // Comparing addresses proves that the preparation gets the very
                            // objects of this test, not copies. The list grows by one for each
                            // such call, so its size also serves as a call counter.
                            if (&db == &travail && &m == &moteur)
                                competitions << demande.noCompetition;
                            if (donnees)
                                m.CreerBaseImpression();
                            return donnees;
                        });
    PrintRequest demande = PrintRequest::of(TypeImpression::Jury);
    demande.noCompetition = 3;
    reports::ReportDesign *etat = impressions.Imprime(moteur, demande);
    QVERIFY(etat);
    QCOMPARE(etat->name(), QStringLiteral("crptEquipe_Ind"));
    QCOMPARE(competitions, QList<qint32>{3});
    QVERIFY(ui.statusTexts.contains(
        {QStringLiteral("Operation"), QStringLiteral("Préparation de l'impression du jury.  Veuillez patienter ...")}));
    // A second request prepares again but returns the same design, which is loaded once and kept.
    QCOMPARE(impressions.Imprime(moteur, demande), etat);
    QVERIFY(ui.messages.isEmpty());
    // donnees is captured by reference, so changing it after the registration changes what the
    // next preparation returns.
    QCOMPARE(ui.pointer, Pointer::Default);
    // Nothing to print: the box alone, no wait message nor pointer.
    donnees = false;
    // Drops the messages of the two successful prints, so that the empty list expected below
    // speaks for the next call alone.
    ui.statusTexts.clear();
    QVERIFY(!impressions.Imprime(moteur, demande));
    QCOMPARE(ui.messageTexts(), QStringList{"Aucune donnée à imprimer !"});
    QCOMPARE(ui.statusTexts, (QList<QPair<QString, QString>>{}));
    QCOMPARE(ui.pointer, Pointer::Default);
    // A code it does not print: nothing prepared, nothing said.
    QVERIFY(!impressions.Imprime(moteur, PrintRequest::of(TypeImpression::Records)));
    // Three calls in all: two with rows and one without. The request for Records added none, and
    // the single message box is the one from the print without data.
    QCOMPARE(competitions.size(), 3);
    QCOMPARE(ui.messages.size(), 1);
}

// The test class is declared in this source file and not in a header, so the output of moc has to
// be included at its end.
QTEST_MAIN(TestImpression)
#include "tst_impression.moc"
