// The jury: the save of an official and the reference rows it adds, deletion
// and duplication, the jury file both ways, the jury list print and the jury
// window driven as a user would.

#include "database/SearchKeys.h"
#include "jury/FichierJury.h"
#include "jury/ImpressionJury.h"
#include "jury/Jury.h"
#include "jury/ui/FenetreJury.h"
#include "platform/Database.h"
#include "platform/TextFile.h"
#include "printing/Impression.h"
#include "printing/reports/ReportData.h"
#include "printing/reports/ReportDesign.h"
#include "printing/reports/ReportLayout.h"
#include "printing/reports/ReportPainter.h"
#include "testsupport/DatabaseRows.h"
#include "testsupport/PageText.h"
#include "testsupport/ScriptedInteraction.h"
#include "testsupport/TestFiles.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace qp;
using namespace qp::jury;
using qp::test::firstColumn;

namespace
{

// Two competitions (1: three days from 12/12/2026; 2: one day), two clubs
// (075002 a section of 075001, each of its own league), three licensees,
// two of them qualified.
void remplir(Database &db)
{
    db.exec("INSERT INTO tCompetition (nocompetition, nomcompetition, lieucompetition, debutcompetition, nbjour, "
            "clubmaitre) VALUES (1, 'Cross de Vindar', 'Vindar', '2026-12-12', 3, 0), "
            "(2, 'Corrida', 'Pedral', '2026-12-31', 1, 0)");
    db.exec("INSERT INTO tClub (noclub, nomclub, noligue, noclubmaitre, libimpclubmsl) VALUES "
            "('075001', 'AC Paris', 'MAY', NULL, 'AC PARIS'), ('075002', 'AC Paris Nord', 'ARA', '075001', "
            "'ACP - NORD')");
    db.exec("INSERT INTO tLicencie (nolicence, nom, prenom, noclub) VALUES ('123', 'DUPONT', 'JEAN', '075002'), "
            "('456', 'MARTIN', 'ANNE', '075001'), ('789', 'DURAND', 'PAUL', NULL)");
    db.exec("INSERT INTO tDEO (nolicence, libqualif, libqualifreduit, modifiable) VALUES "
            "('123', 'juge arbitre', 'JA', 0), ('456', 'starter', 'STA', 0)");
    schema::refreshLicenseeSearchKeys(db);
}

// The person search of the window: the licensee of a licence.
athletes::ResultatRecherche rechercheLicencie(Database &db, const athletes::CriteresRecherche &c)
{
    athletes::ResultatRecherche r;
    const QList<QVariantMap> l =
        db.rows("SELECT l.nom, l.prenom, c.nomclub FROM tLicencie l LEFT JOIN tClub c ON c.noclub = l.noclub "
                "WHERE l.nolicence = ? OR (? = '' AND l.nom = ?)",
                {c.licence, c.licence, c.nom});
    for (const QVariantMap &x : l) {
        athletes::AthleteTrouve a;
        a.nom = x.value("nom").toString();
        a.prenom = x.value("prenom").toString();
        a.nomClub = x.value("nomclub").toString();
        r.lignes << a;
    }
    r.trouve = !l.isEmpty();
    return r;
}

SaisieJury saisie(const QString &fonction = {}, const QString &qualite = {})
{
    SaisieJury s;
    s.nom = QStringLiteral("Dupont");
    s.prenom = QStringLiteral("jean");
    s.fonction = fonction;
    s.qualite = qualite;
    return s;
}

void ecrire(const QString &chemin, const QString &texte)
{
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(toWindows1252(texte));
}

const QString kEntete = QStringLiteral("Licence\tN° club\tN° ligue\tNom\tPrenom\tFonction\tSous domaine\tQualite\t"
                                       "Ordre édition fonction\tOrdre édition sous domaine\tDate jury\r\n"
                                       "nolicence\tnoclub\tnoligue\tnom\tprenom\tfonction\tsousdomaine\tqualite\t"
                                       "ordreeditfonction\tordreeditsousdomaine\tdatejury\r\n");

} // namespace

class TestJury : public QObject
{
    Q_OBJECT

    qp::test::DatabaseCopies m_copies;
    std::unique_ptr<QTemporaryDir> m_dir;
    Database m_db;
    qp::test::ScriptedInteraction m_ui;

    QString chemin(const QString &nom) const { return m_dir->filePath(nom); }
    DossiersJury dossiers() const { return {m_dir->path(), chemin(QStringLiteral("ErrImport.log"))}; }
    // What the jury window is given in these tests: this base, the scripted
    // port, the licensee search, a fixed day and the test folder.
    ServicesJury servicesFenetre()
    {
        ServicesJury services;
        services.db = &m_db;
        services.ui = &m_ui;
        services.rechercher = [this](const athletes::CriteresRecherche &c) { return rechercheLicencie(m_db, c); };
        services.aujourdhui = [] { return QDate(2026, 12, 13); };
        services.dossiers = [this] { return dossiers(); };
        return services;
    }
    int compter(const QString &sql, const QVariantList &params = {}) { return m_db.scalar(sql, params).toInt(); }
    QVariantMap ligneJury(qint32 no) { return m_db.rows("SELECT * FROM tJury WHERE nojury = ?", {no}).value(0); }
    // Imports `texte` as a jury file into the competition.
    bool importer(const QString &texte, qint32 noCompetition = 2, bool clubMaitre = false)
    {
        const QString f = chemin(QStringLiteral("jury.txt"));
        ecrire(f, texte);
        m_ui.answerFile(f);
        m_ui.answer(Answer::Yes); // "Ce traitement opère l'importation d'un jury."
        return ImporterJury(m_db, m_ui, noCompetition, clubMaitre, dossiers());
    }

private slots:
    void initTestCase() { m_copies.create(); }
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_db.close();
        m_db.open(m_copies.copy());
        remplir(m_db);
        m_ui = qp::test::ScriptedInteraction();
    }

    void abreviationQualite_data();
    void abreviationQualite();
    void enregistrementNouveau();
    void fonctionsSaisies();
    void qualiteSaisie();
    void blancsSeulsBoiteVide_data();
    void blancsSeulsBoiteVide();
    void officielDisparu();
    void jourSuivant_data();
    void jourSuivant();
    void duplicationEtSuppression();
    void lignesFichier_data();
    void lignesFichier();
    void completionParLicence_data();
    void completionParLicence();
    void allerRetour();
    void juryExistant_data();
    void juryExistant();
    void aucuneLigneValide();
    void journalParInstructionEchouee();
    void ligneEnormeCoupeeDansLeLog();
    void fichierSansColonneDuJury_data();
    void fichierSansColonneDuJury();
    void fichierUnicode_data();
    void fichierUnicode();
    void fichierSansOfficiel_data();
    void fichierSansOfficiel();
    void exportSansJury();
    void dialoguesDansImportExport();
    void listeImprimee();
    void fenetre();
    void triEnOrdreFrancais_data();
    void triEnOrdreFrancais();
    void suppressionDePlusieursTelsQueLus_data();
    void suppressionDePlusieursTelsQueLus();
    void ligueDuClubTrouve();
    void listePrenoms_data();
    void listePrenoms();
    void licenceParNom_data();
    void licenceParNom();
    void prenomChoisiDonneLaLicence();
    void licenceChercheeTelleQueTapee();
    void regleQualiteApresChaqueTouche();
    void qualiteGardeeHorsDeLaFenetre();
    void enregistrementEchoue();
    void fermetureAvecSaisie_data();
    void fermetureAvecSaisie();
    void cellulesHostiles_data();
    void cellulesHostiles();
    void fenetreMontreLeStocke_data();
    void fenetreMontreLeStocke();
    void completionDuNom_data();
    void completionDuNom();
    void completionDesListes_data();
    void completionDesListes();
    void chaqueLigneStockeeOuDite_data();
    void chaqueLigneStockeeOuDite();
};

void TestJury::abreviationQualite_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QVariant>("abreviation"); // invalid: refused
    QTest::newRow("vide") << "" << QVariant(QString());
    QTest::newRow("trois lettres") << "sta - starter" << QVariant("STA");
    QTest::newRow("quatre lettres") << "abcd - label" << QVariant("ABCD");
    QTest::newRow("cinq lettres") << "abcde - label" << QVariant();
    QTest::newRow("sans séparateur") << "STA starter" << QVariant();
    QTest::newRow("séparateur en tête") << " - libellé" << QVariant(QString());
    QTest::newRow("premier séparateur") << "ab - c - d" << QVariant("AB");
}

void TestJury::abreviationQualite()
{
    QFETCH(QString, texte);
    QFETCH(QVariant, abreviation);
    const std::optional<QString> a = AbreviationQualite(texte);
    QCOMPARE(a.has_value(), abreviation.isValid());
    if (a)
        QCOMPARE(*a, abreviation.toString());
}

void TestJury::enregistrementNouveau()
{
    SaisieJury s = saisie();
    s.nom = QStringLiteral("de la fontaine-marechal du pont"); // 31 characters
    s.prenom = QStringLiteral("jean-pierre marie louis");
    const int qualifs = compter("SELECT count(*) FROM tJuryQualif");
    const int deo = compter("SELECT count(*) FROM tDEO");
    const Enregistrement e = EnregistrerJury(m_db, 1, std::nullopt, s);
    QCOMPARE(e.issue, Enregistrement::Issue::Enregistre);
    const QVariantMap l = ligneJury(e.noJury);
    QCOMPARE(l.value("nocompetition").toInt(), 1);
    QCOMPARE(l.value("nom").toString(), QStringLiteral("DE LA FONTAINE-MAREC"));
    QCOMPARE(l.value("prenom").toString(), QStringLiteral("Jean-Pierre Mar"));
    // Empty texts: Null licence, club, league and date; empty texts elsewhere.
    for (const char *champ : {"nolicence", "noclub", "noligue", "datejury"})
        QVERIFY2(l.value(champ).isNull(), champ);
    for (const char *champ : {"fonction", "sousdomaine", "qualite"}) {
        QCOMPARE(l.value(champ).toString(), QString());
        QVERIFY2(!l.value(champ).isNull(), champ);
    }
    // An empty function, sub-domain or quality is looked up like any other:
    // the first save adds each with an empty label, after the typed ones.
    QVERIFY(e.fonctionAjoutee && e.sousDomaineAjoute && e.qualiteAjoutee);
    QCOMPARE(l.value("ordreeditfonction").toInt(), kPremierOrdreSaisi);
    QCOMPARE(l.value("ordreeditsousdomaine").toInt(), kPremierOrdreSaisi);
    QCOMPARE(compter("SELECT count(*) FROM tJuryQualif"), qualifs + 2);
    QCOMPARE(compter("SELECT count(*) FROM tJuryQualif WHERE libdonnee = '' AND modifiable <> 0 AND ordreedit = ?",
                     {kPremierOrdreSaisi}),
             2);
    QCOMPARE(compter("SELECT count(*) FROM tDEO"), deo + 1);
    QCOMPARE(compter("SELECT count(*) FROM tDEO WHERE libqualifreduit = '' AND libqualif = '' AND modifiable <> 0 "
                     "AND nolicence IS NULL"),
             1);
    // Later saves find them.
    const Enregistrement autre = EnregistrerJury(m_db, 1, std::nullopt, s);
    QVERIFY(!autre.fonctionAjoutee && !autre.sousDomaineAjoute && !autre.qualiteAjoutee);
    QCOMPARE(ligneJury(autre.noJury).value("ordreeditfonction").toInt(), kPremierOrdreSaisi);
    QCOMPARE(compter("SELECT count(*) FROM tJuryQualif"), qualifs + 2);
    QCOMPARE(compter("SELECT count(*) FROM tDEO"), deo + 1);
}

void TestJury::fonctionsSaisies()
{
    // The first function typed by a user comes after the delivered ones.
    const Enregistrement a = EnregistrerJury(m_db, 1, std::nullopt, saisie("chronométreur adjoint"));
    QVERIFY(a.fonctionAjoutee);
    QVariantMap l = ligneJury(a.noJury);
    QCOMPARE(l.value("fonction").toString(), QStringLiteral("Chronométreur adjoint"));
    QCOMPARE(l.value("ordreeditfonction").toInt(), kPremierOrdreSaisi);
    const Enregistrement b = EnregistrerJury(m_db, 1, std::nullopt, saisie("signaleur"));
    QCOMPARE(ligneJury(b.noJury).value("ordreeditfonction").toInt(), kPremierOrdreSaisi + 1);
    // Typed again in capitals: the row of the list, as it stands.
    const Enregistrement c = EnregistrerJury(m_db, 1, a.noJury, saisie("CHRONOMÉTREUR ADJOINT"));
    QVERIFY(!c.fonctionAjoutee);
    QCOMPARE(c.noJury, a.noJury);
    l = ligneJury(a.noJury);
    QCOMPARE(l.value("fonction").toString(), QStringLiteral("Chronométreur adjoint"));
    QCOMPARE(l.value("ordreeditfonction").toInt(), kPremierOrdreSaisi);
    QCOMPARE(compter("SELECT count(*) FROM tJuryQualif WHERE modifiable <> 0 AND typedonnee = 0"), 2);
    // A delivered function keeps its order.
    const Enregistrement d = EnregistrerJury(m_db, 1, std::nullopt, saisie("Directeur de réunion"));
    QCOMPARE(ligneJury(d.noJury).value("ordreeditfonction").toInt(), 10);
    // The list in French order: an accented capital among its letter.
    EnregistrerJury(m_db, 1, std::nullopt, saisie("épreuve"));
    QStringList libelles;
    for (const ElementQualif &e : ListeJuryQualif(m_db, TypeDonnee::Fonction))
        libelles << e.libelle;
    QVERIFY(libelles.indexOf("Épreuve") > libelles.indexOf("Directeur de réunion"));
    QVERIFY(libelles.indexOf("Épreuve") < libelles.indexOf("Juge arbitre général"));
    // A sub-domain has its own orders: the saves above added the empty one
    // first.
    SaisieJury s = saisie();
    s.sousDomaine = QStringLiteral("arrivée");
    const Enregistrement e = EnregistrerJury(m_db, 1, std::nullopt, s);
    QCOMPARE(ligneJury(e.noJury).value("ordreeditsousdomaine").toInt(), kPremierOrdreSaisi + 1);
    QCOMPARE(ligneJury(e.noJury).value("sousdomaine").toString(), QStringLiteral("Arrivée"));
}

void TestJury::qualiteSaisie()
{
    const Enregistrement a = EnregistrerJury(m_db, 1, std::nullopt, saisie({}, "jug - juge de marche"));
    QVERIFY(a.qualiteAjoutee);
    QCOMPARE(ligneJury(a.noJury).value("qualite").toString(), QStringLiteral("JUG"));
    const QVariantMap deo = m_db.rows("SELECT * FROM tDEO WHERE libqualifreduit = 'JUG'").value(0);
    QCOMPARE(deo.value("libqualif").toString(), QStringLiteral("Juge De Marche"));
    QVERIFY(deo.value("nolicence").isNull());
    QVERIFY(Database::fromStored(deo.value("modifiable")));
    QVERIFY(ListeQualites(m_db, {}).contains(QStringLiteral("JUG - Juge De Marche")));
    // The entry of the list finds the row.
    const Enregistrement b = EnregistrerJury(m_db, 1, std::nullopt, saisie({}, "JUG - Juge De Marche"));
    QVERIFY(!b.qualiteAjoutee);
    QCOMPARE(compter("SELECT count(*) FROM tDEO WHERE libqualifreduit = 'JUG'"), 1);
    // A quality of another form writes nothing.
    const int jurys = compter("SELECT count(*) FROM tJury");
    const Enregistrement c = EnregistrerJury(m_db, 1, std::nullopt, saisie("Nouvelle fonction", "juges - x"));
    QCOMPARE(c.issue, Enregistrement::Issue::FormatQualite);
    QCOMPARE(compter("SELECT count(*) FROM tJury"), jurys);
    QCOMPARE(compter("SELECT count(*) FROM tJuryQualif WHERE libdonnee = 'Nouvelle fonction'"), 0);
}

// Blanks alone in a box of the frame are an empty box: the official is
// stored as with the box left empty (a Null licence, an empty name, the
// empty function, sub-domain or quality), no blank label joins the lists,
// and a quality of blanks is no quality of another form.
void TestJury::blancsSeulsBoiteVide_data()
{
    QTest::addColumn<QString>("boite");
    QTest::addColumn<QString>("champ");
    QTest::addColumn<QVariant>("stocke");
    QTest::newRow("licence") << "licence"
                             << "nolicence" << QVariant();
    QTest::newRow("nom") << "nom"
                         << "nom" << QVariant(QString(""));
    QTest::newRow("prénom") << "prenom"
                            << "prenom" << QVariant(QString(""));
    QTest::newRow("fonction") << "fonction"
                              << "fonction" << QVariant(QString(""));
    QTest::newRow("sous-domaine") << "sousDomaine"
                                  << "sousdomaine" << QVariant(QString(""));
    QTest::newRow("qualité") << "qualite"
                             << "qualite" << QVariant(QString(""));
}

void TestJury::blancsSeulsBoiteVide()
{
    QFETCH(QString, boite);
    QFETCH(QString, champ);
    QFETCH(QVariant, stocke);
    const auto avec = [&](const QString &texte) {
        SaisieJury s;
        s.licence = QStringLiteral("123");
        s.nom = QStringLiteral("DUPONT");
        s.prenom = QStringLiteral("Jean");
        s.fonction = QStringLiteral("Juge arbitre général");
        s.sousDomaine = QStringLiteral("Sauts");
        s.qualite = QStringLiteral("JA - Juge Arbitre");
        QString *cible = boite == u"licence"       ? &s.licence
                         : boite == u"nom"         ? &s.nom
                         : boite == u"prenom"      ? &s.prenom
                         : boite == u"fonction"    ? &s.fonction
                         : boite == u"sousDomaine" ? &s.sousDomaine
                                                   : &s.qualite;
        *cible = texte;
        return s;
    };
    // A new official, then one stored whose box is typed over.
    const Enregistrement nouveau = EnregistrerJury(m_db, 1, std::nullopt, avec(QStringLiteral("   ")));
    QCOMPARE(nouveau.issue, Enregistrement::Issue::Enregistre);
    const SaisieJury montre = avec(QStringLiteral("x - X"));
    const Enregistrement stocke0 = EnregistrerJury(m_db, 1, std::nullopt, montre);
    const Enregistrement retape = EnregistrerJury(m_db, 1, stocke0.noJury, avec(QStringLiteral("  ")), &montre);
    QCOMPARE(retape.issue, Enregistrement::Issue::Enregistre);
    for (const qint32 no : {nouveau.noJury, stocke0.noJury}) {
        const QVariant v = ligneJury(no).value(champ);
        QCOMPARE(v.isNull(), stocke.isNull());
        QCOMPARE(v.toString(), stocke.toString());
    }
    QCOMPARE(compter("SELECT count(*) FROM tJuryQualif WHERE libdonnee <> '' AND trim(libdonnee) = ''"), 0);
    QCOMPARE(compter("SELECT count(*) FROM tDEO WHERE libqualifreduit <> '' AND trim(libqualifreduit) = ''"), 0);
}

void TestJury::officielDisparu()
{
    const Enregistrement a = EnregistrerJury(m_db, 1, std::nullopt, saisie());
    SupprimerJury(m_db, {a.noJury});
    // Another workstation deleted him: nothing is written, not even the
    // function the save would add.
    const Enregistrement b = EnregistrerJury(m_db, 1, a.noJury, saisie("Fonction nouvelle"));
    QCOMPARE(b.issue, Enregistrement::Issue::OfficielDisparu);
    QCOMPARE(compter("SELECT count(*) FROM tJury"), 0);
    QCOMPARE(compter("SELECT count(*) FROM tJuryQualif WHERE libdonnee = 'Fonction nouvelle'"), 0);
    // Nor an official of another competition under that number.
    const Enregistrement c = EnregistrerJury(m_db, 2, std::nullopt, saisie());
    QCOMPARE(EnregistrerJury(m_db, 1, c.noJury, saisie()).issue, Enregistrement::Issue::OfficielDisparu);
    QCOMPARE(ligneJury(c.noJury).value("nocompetition").toInt(), 2);
}

void TestJury::jourSuivant_data()
{
    QTest::addColumn<int>("nbJours");
    QTest::addColumn<int>("jour");    // index of the day, -1 none
    QTest::addColumn<int>("suivant"); // index of the answer, -1 nothing
    QTest::newRow("sans jour") << 0 << -1 << -1;
    QTest::newRow("un jour") << 1 << 0 << 0;
    QTest::newRow("premier de trois") << 3 << 0 << 1;
    QTest::newRow("deuxième de trois") << 3 << 1 << 2;
    QTest::newRow("dernier de trois") << 3 << 2 << 0;
    QTest::newRow("hors des jours") << 3 << 7 << 0;
    QTest::newRow("sans date") << 3 << -1 << 0;
}

void TestJury::jourSuivant()
{
    QFETCH(int, nbJours);
    QFETCH(int, jour);
    QFETCH(int, suivant);
    const QDate debut(2026, 12, 12);
    QList<QDate> jours;
    for (int i = 0; i < nbJours; ++i)
        jours << debut.addDays(i);
    const std::optional<QDate> j = jour < 0 ? std::nullopt : std::optional<QDate>(debut.addDays(jour));
    const std::optional<QDate> r = JourSuivant(jours, j);
    QCOMPARE(r.has_value(), suivant >= 0);
    if (r)
        QCOMPARE(*r, debut.addDays(suivant));
}

void TestJury::duplicationEtSuppression()
{
    QCOMPARE(JoursCompetition(m_db, 1), (QList<QDate>{QDate(2026, 12, 12), QDate(2026, 12, 13), QDate(2026, 12, 14)}));
    SaisieJury s = saisie("Starter");
    s.licence = QStringLiteral("123");
    s.noClub = QStringLiteral("075002");
    s.noLigue = QStringLiteral("ARA");
    s.date = QDate(2026, 12, 14);
    const qint32 a = EnregistrerJury(m_db, 1, std::nullopt, s).noJury;
    s.date = QDate(2026, 12, 12);
    const qint32 b = EnregistrerJury(m_db, 1, std::nullopt, s).noJury;
    const std::optional<qint32> copie = DupliquerJury(m_db, {a, b}, JoursCompetition(m_db, 1));
    QVERIFY(copie);
    const QList<Jury> jurys = ChargerJury(m_db, 1);
    QCOMPARE(jurys.size(), 4);
    // The last day goes round to the first; every other field is copied.
    QCOMPARE(jurys.at(2).dateJury, QDate(2026, 12, 12));
    QCOMPARE(jurys.at(3).dateJury, QDate(2026, 12, 13));
    QCOMPARE(jurys.at(3).noJury, *copie);
    Jury attendu = jurys.at(1);
    attendu.noJury = *copie;
    attendu.dateJury = QDate(2026, 12, 13);
    QCOMPARE(jurys.at(3), attendu);
    QCOMPARE(jurys.at(3).nomClub, QStringLiteral("AC Paris Nord"));
    SupprimerJury(m_db, {a, *copie});
    QCOMPARE(firstColumn(m_db, "SELECT nojury FROM tJury ORDER BY nojury"),
             (QStringList{QString::number(b), QString::number(jurys.at(2).noJury)}));
}

void TestJury::lignesFichier_data()
{
    QTest::addColumn<QString>("lignes"); // from line 2 (the names)
    QTest::addColumn<QStringList>("champs");
    QTest::addColumn<QStringList>("valeurs"); // of the first stored row
    QTest::addColumn<QStringList>("log");     // the log's "Ligne n°" lines
    QTest::addColumn<int>("officiels");       // stored

    const QString noms = "nolicence\tnom\tprenom\tfonction\tqualite\tordreeditfonction\tdatejury\r\n";
    const QStringList champs{"nom", "prenom", "fonction", "qualite", "ordreeditfonction", "datejury"};
    // After a line with wrong values, a valid one: the import has a line
    // to keep.
    const QString valide = "\tGRAND\r\n";
    QTest::newRow("valide") << noms + "\tPETIT\tLéa\tStarter\tsta\t12\t13/12/2026\r\n"
                            << champs << QStringList{"PETIT", "Léa", "Starter", "sta", "12", "2026-12-13"}
                            << QStringList{} << 1;
    QTest::newRow("qualité inconnue") << noms + "\tPETIT\tLéa\tStarter\tXYZ\t12\t13/12/2026\r\n"
                                      << champs << QStringList{"PETIT", "Léa", "Starter", "", "12", "2026-12-13"}
                                      << QStringList{} << 1;
    // A line with a refused value is stored without it, counted invalid.
    // Each refusal names its value and column.
    const QString pasUneDate =
        QStringLiteral("Ligne n° 3\tIncompatibilité de type : « %1 » n'est pas une date (colonne « datejury »)");
    QTest::newRow("date fausse") << noms + "\tPETIT\tLéa\tStarter\t\t12\tdemain\r\n" + valide << champs
                                 << QStringList{"PETIT", "Léa", "Starter", "", "12", ""}
                                 << QStringList{pasUneDate.arg("demain")} << 2;
    QTest::newRow("un jour qui n'est pas")
        << noms + "\tPETIT\tLéa\tStarter\t\t12\t31/02/2026\r\n" + valide << champs
        << QStringList{"PETIT", "Léa", "Starter", "", "12", ""} << QStringList{pasUneDate.arg("31/02/2026")} << 2;
    QTest::newRow("deux valeurs fausses")
        << noms + "\tPETIT\tLéa\tStarter\t\tdouze\tdemain\r\n" + valide << champs
        << QStringList{"PETIT", "Léa", "Starter", "", "", ""}
        << QStringList{"Ligne n° 3\t« douze » n'est pas un nombre (colonne « ordreeditfonction »)",
                       pasUneDate.arg("demain")}
        << 2;
    QTest::newRow("licence trop longue")
        << noms + "12345678901\tPETIT\t\t\t\t\t\r\n" + valide << QStringList{"nolicence", "nom"}
        << QStringList{"", "PETIT"}
        << QStringList{"Ligne n° 3\tLa valeur saisie est trop longue : « 12345678901 » a plus de 10 caractères "
                       "(colonne « nolicence »)"}
        << 2;
    QTest::newRow("prénom trop long") << noms + "\tPETIT\t" + QString(51, u'é') + "\tJuge\r\n" + valide
                                      << QStringList{"nom", "prenom", "fonction"} << QStringList{"PETIT", "", "Juge"}
                                      << QStringList{"Ligne n° 3\tLa valeur saisie est trop longue : « " +
                                                     QString(40, u'é') +
                                                     "… » a plus de 50 caractères (colonne « prenom »)"}
                                      << 2;
    QTest::newRow("noms en capitales, autre ordre") << "DATEJURY\tNOM\tFonction\r\n14/12/2026\tGRAND\tJuge\r\n"
                                                    << QStringList{"nom", "fonction", "datejury"}
                                                    << QStringList{"GRAND", "Juge", "2026-12-14"} << QStringList{} << 1;
    // Spaces around a name are no part of it: " nom" names the column nom,
    // whose name differs from the licensee's, which then gives nothing.
    QTest::newRow("nom précédé d'un blanc")
        << " nom\tfonction\tnolicence\r\nGRAND\tJuge\t123\r\n"
        << QStringList{"nom", "fonction"} << QStringList{"GRAND", "Juge"} << QStringList{} << 1;
    QTest::newRow("colonnes hors du dictionnaire")
        << "nojury\tnocompetition\tnom\tcouleur\r\n999\t1\tGRAND\tbleu\r\n"
        << QStringList{"nocompetition", "nom"} << QStringList{"2", "GRAND"} << QStringList{} << 1;
    // A line whose one value is refused adds an official holding nothing,
    // kept on Yes.
    QTest::newRow("seule valeur refusée")
        << noms + "\tPETIT\r\n\t\t\t\t\t\tdemain\r\n"
        << QStringList{"nom", "datejury"} << QStringList{"PETIT", ""}
        << QStringList{"Ligne n° 4\tIncompatibilité de type : « demain » n'est pas une date (colonne « datejury »)"}
        << 2;
    // A line that gives no name adds an official without a name, as the
    // jury window saves one.
    QTest::newRow("qualité inconnue seule") << noms + "\tPETIT\r\n\t\t\t\tXYZ\r\n"
                                            << QStringList{"nom"} << QStringList{"PETIT"} << QStringList{} << 2;
    QTest::newRow("fonction sans nom") << noms + "\tPETIT\r\n\t\t\tJuge\r\n"
                                       << QStringList{"nom"} << QStringList{"PETIT"} << QStringList{} << 2;
    // Values shifted past the names line's columns refuse their line.
    QTest::newRow("vingt tabulations en tête")
        << noms + "\tPETIT\r\n" + QString(20, u'\t') + "\tGRAND\tLéa\r\n"
        << QStringList{"nom"} << QStringList{"PETIT"}
        << QStringList{"Ligne n° 4\tLa ligne compte 23 champs alors que le fichier en a 7 : ses valeurs seraient "
                       "décalées, elle n'est pas lue!"}
        << 1;
    QTest::newRow("licence inconnue sans nom") << noms + "\tPETIT\r\n999\t\tLéa\tJuge\r\n"
                                               << QStringList{"nom"} << QStringList{"PETIT"} << QStringList{} << 2;
}

void TestJury::lignesFichier()
{
    QFETCH(QString, lignes);
    QFETCH(QStringList, champs);
    QFETCH(QStringList, valeurs);
    QFETCH(QStringList, log);
    QFETCH(int, officiels);
    if (!log.isEmpty())
        m_ui.answer(Answer::Yes); // keeps the line without its wrong values
    // After the case, lines that give nothing (empty, one TAB, blanks):
    // each would be an official without name, first name or licence, and
    // none is added.
    importer(QStringLiteral("titres\r\n") + lignes + QStringLiteral("\r\n\t\r\n   \r\n \t \t \t \t  \r\n"));
    const QList<QVariantMap> rows = m_db.rows("SELECT * FROM tJury WHERE nocompetition = 2 ORDER BY nojury");
    QCOMPARE(rows.size(), officiels);
    for (qsizetype i = 0; i < champs.size(); ++i)
        QCOMPARE(rows.first().value(champs.at(i)).toString(), valeurs.at(i));
    QFile f(dossiers().fichierLog);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QStringList lignesLog = fromWindows1252(f.readAll()).split(QStringLiteral("\r\n"));
    QStringList entrees;
    for (const QString &l : lignesLog)
        if (l.startsWith(QStringLiteral("Ligne n°")))
            entrees << l;
    QCOMPARE(entrees, log);
    if (!log.isEmpty()) {
        QVERIFY(lignesLog.contains(QStringLiteral("Nombre d'enreg. invalides   : 1")));
        QVERIFY(m_ui.messages.at(1).text.contains(QStringLiteral("Nombre d'enreg. invalides   : 1")));
        // Its head character for character, double blanks included.
        const QString tete = QStringLiteral("Importation du fichier '") + chemin("jury.txt") +
                             QStringLiteral("' terminée.\r\n\r\nToutes  les  données n'ont pas été  importées  avec "
                                            "succès!\r\n\r\nLes descriptions des erreurs ainsi que les numéros de "
                                            "ligne\r\ndes enregistrements invalides sont stockés  dans le fichier "
                                            "\r\n'") +
                             dossiers().fichierLog + QStringLiteral("'.\r\n\r\n");
        QVERIFY2(m_ui.messages.at(1).text.startsWith(tete), qPrintable(m_ui.messages.at(1).text));
        QCOMPARE(m_ui.messages.at(1).title, QStringLiteral("Importation du jury"));
        // Kept: the same head ends the import, under the program's title.
        QVERIFY(tete.startsWith(m_ui.lastMessage()));
        QCOMPARE(m_ui.messages.last().title, QString());
    } else {
        QCOMPARE(m_ui.lastMessage(), QStringLiteral("Importation du fichier '") + chemin("jury.txt") +
                                         QStringLiteral("' terminée.\r\nLe jury a été importé avec succès."));
        QCOMPARE(m_ui.messages.last().title, QStringLiteral("Importation du jury."));
    }
}

// The league of a completed official: with master clubs in use, that of
// his club's own row; without them, that of its master club's row (the
// club's own when it has none).
void TestJury::completionParLicence_data()
{
    QTest::addColumn<QString>("licence");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<bool>("clubMaitre");
    QTest::addColumn<QStringList>("attendu"); // nom, prenom, noclub, noligue
    QTest::newRow("sans nom") << "123"
                              << "" << false << QStringList{"DUPONT", "JEAN", "075002", "MAY"};
    QTest::newRow("même nom") << "123"
                              << "DUPONT" << false << QStringList{"DUPONT", "JEAN", "075002", "MAY"};
    QTest::newRow("clubs maîtres") << "123"
                                   << "" << true << QStringList{"DUPONT", "JEAN", "075002", "ARA"};
    QTest::newRow("club sans maître") << "456"
                                      << "" << false << QStringList{"MARTIN", "ANNE", "075001", "MAY"};
    QTest::newRow("club sans maître, clubs maîtres") << "456"
                                                     << "" << true << QStringList{"MARTIN", "ANNE", "075001", "MAY"};
    QTest::newRow("autre nom") << "123"
                               << "Dupont" << false << QStringList{"Dupont", "Paul", "", ""};
}

void TestJury::completionParLicence()
{
    QFETCH(QString, licence);
    QFETCH(QString, nom);
    QFETCH(bool, clubMaitre);
    QFETCH(QStringList, attendu);
    importer(QStringLiteral("t\r\nnolicence\tnom\tprenom\r\n%1\t%2\tPaul\r\n").arg(licence, nom), 2, clubMaitre);
    const QVariantMap l = m_db.rows("SELECT * FROM tJury WHERE nocompetition = 2").value(0);
    QCOMPARE((QStringList{l.value("nom").toString(), l.value("prenom").toString(), l.value("noclub").toString(),
                          l.value("noligue").toString()}),
             attendu);
}

void TestJury::allerRetour()
{
    SaisieJury s = saisie("Starter", "STA - Starter");
    s.licence = QStringLiteral("456");
    s.nom = QStringLiteral("MARTIN");
    s.prenom = QStringLiteral("Anne");
    s.noClub = QStringLiteral("075001");
    s.noLigue = QStringLiteral("MAY");
    s.sousDomaine = QStringLiteral("Départ\tet arrivée"); // a TAB of its own
    s.date = QDate(2026, 12, 13);
    EnregistrerJury(m_db, 1, std::nullopt, s);
    s = saisie("Juge", {});
    s.nom = QStringLiteral("Sans Licence");
    EnregistrerJury(m_db, 1, std::nullopt, s);
    // An official without a name, as the window saves one.
    s = saisie("Signaleur", {});
    s.nom.clear();
    s.prenom.clear();
    EnregistrerJury(m_db, 1, std::nullopt, s);

    const QString f = chemin(QStringLiteral("export.txt"));
    m_ui.answerFile(f);
    QVERIFY(ExporterJury(m_db, m_ui, 1, dossiers()));
    QVERIFY(m_ui.messages.isEmpty());
    QFile fichier(f);
    QVERIFY(fichier.open(QIODevice::ReadOnly));
    const QString texte = fromWindows1252(fichier.readAll());
    QVERIFY(texte.startsWith(kEntete));
    QVERIFY(texte.contains(QStringLiteral("456\t075001\tMAY\tMARTIN\tAnne\tStarter\tDépart et arrivée\tSTA\t")));
    QVERIFY(texte.contains(QStringLiteral("\t13/12/2026\r\n")));

    m_ui.answerFile(f);
    m_ui.answer(Answer::Yes);
    QVERIFY(ImporterJury(m_db, m_ui, 2, false, dossiers()));
    const QList<Jury> avant = ChargerJury(m_db, 1);
    const QList<Jury> apres = ChargerJury(m_db, 2);
    QCOMPARE(avant.size(), 3);
    QCOMPARE(apres.size(), avant.size());
    for (qsizetype i = 0; i < avant.size(); ++i) {
        Jury attendu = avant.at(i);
        attendu.noJury = apres.at(i).noJury;
        attendu.noCompetition = 2;
        attendu.sousDomaine.replace(u'\t', u' ');
        // Refreshed from the licensee table: its first name as it stands.
        if (attendu.noLicence == QLatin1String("456"))
            attendu.prenom = QStringLiteral("ANNE");
        QCOMPARE(apres.at(i), attendu);
        QVERIFY(apres.at(i).noJury != avant.at(i).noJury);
    }
}

void TestJury::juryExistant_data()
{
    QTest::addColumn<int>("reponse");       // to "La liste de jury n'est pas vide..."
    QTest::addColumn<bool>("partielle");    // the file has a wrong line, undone at the end
    QTest::addColumn<QStringList>("noms");  // competition 2 afterwards
    QTest::addColumn<bool>("journalGarde"); // the last import's log is left as it was
    QTest::newRow("Oui") << int(Answer::Yes) << false << QStringList{"NEUF"} << false;
    QTest::newRow("Non") << int(Answer::No) << false << QStringList{"ANCIEN", "NEUF"} << false;
    QTest::newRow("Annuler") << int(Answer::Cancel) << false << QStringList{"ANCIEN"} << true;
    QTest::newRow("Oui puis abandon") << int(Answer::Yes) << true << QStringList{"ANCIEN"} << false;
}

void TestJury::juryExistant()
{
    QFETCH(int, reponse);
    QFETCH(bool, partielle);
    QFETCH(QStringList, noms);
    QFETCH(bool, journalGarde);
    ecrire(dossiers().fichierLog, QStringLiteral("Journal d'une importation précédente\r\n"));
    SaisieJury s = saisie();
    s.nom = QStringLiteral("ancien");
    EnregistrerJury(m_db, 2, std::nullopt, s);
    m_ui = qp::test::ScriptedInteraction();
    const QString f = chemin(QStringLiteral("jury.txt"));
    ecrire(f, QStringLiteral("t\r\nnom\tdatejury\r\nNEUF\t\r\n") +
                  (partielle ? QStringLiteral("FAUX\tjamais\r\n") : QString()));
    m_ui.answerFile(f);
    m_ui.answer(Answer::Yes);
    m_ui.answer(static_cast<Answer>(reponse));
    if (partielle)
        m_ui.answer(Answer::No); // the count box: nothing kept
    ImporterJury(m_db, m_ui, 2, false, dossiers());
    QCOMPARE(firstColumn(m_db, "SELECT nom FROM tJury WHERE nocompetition = 2 ORDER BY nojury"), noms);
    QCOMPARE(m_ui.messages.at(1).text, QStringLiteral("La liste de jury n'est pas vide. Voulez-vous supprimer le "
                                                      "jury existant avant l'importation ?"));
    QCOMPARE(m_ui.messages.at(1).buttons, Buttons::YesNoCancel);
    QCOMPARE(m_ui.messages.at(1).defaultButton, DefaultButton::Second);
    QFile journal(dossiers().fichierLog);
    QVERIFY(journal.open(QIODevice::ReadOnly));
    QCOMPARE(journal.readAll().startsWith("Journal d'une importation"), journalGarde);
}

void TestJury::aucuneLigneValide()
{
    importer(QStringLiteral("t\r\ndatejury\r\njamais\r\n"));
    QCOMPARE(compter("SELECT count(*) FROM tJury WHERE nocompetition = 2"), 0);
    QVERIFY(m_ui.lastMessage().endsWith(QStringLiteral("L'importation n'a pas été effectuée !")));
    QCOMPARE(m_ui.messages.last().buttons, Buttons::Ok);
    QCOMPARE(m_ui.messages.last().icon, Icon::Exclamation);
    QCOMPARE(m_ui.messages.last().title, QStringLiteral("Importation du jury"));
}

// Each failing statement has its entry in the log: "Ligne n° ", the line's
// number in the file, a TAB and the error, then the line as read and an
// empty line; the counts close the log.
void TestJury::journalParInstructionEchouee()
{
    m_ui.answer(Answer::Yes); // the valid line kept
    const QString fausse = QStringLiteral("GRAND\tdouze\tdemain");
    importer(QStringLiteral("t\r\nnom\tordreeditfonction\tdatejury\r\n") + fausse + QStringLiteral("\r\nPETIT\r\n"));
    QFile f(dossiers().fichierLog);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString suite = QStringLiteral("\r\n") + fausse + QStringLiteral("\r\n\r\n");
    const QString entree = QStringLiteral("Ligne n° 3\t« douze » n'est pas un nombre (colonne « ordreeditfonction »)") +
                           suite +
                           QStringLiteral("Ligne n° 3\tIncompatibilité de type : « demain » n'est pas une date "
                                          "(colonne « datejury »)") +
                           suite;
    QCOMPARE(fromWindows1252(f.readAll()), entree + QString(70, QLatin1Char('-')) +
                                               QStringLiteral("\r\nNombre d'enreg. lus         : 2\r\n"
                                                              "Nombre d'enreg. valides     : 1\r\n"
                                                              "Nombre d'enreg. invalides   : 1\r\n"));
    // Stored without its two refused values, beside the valid line.
    QCOMPARE(firstColumn(m_db, "SELECT nom || '|' || COALESCE(ordreeditfonction, '') || '|' || "
                               "COALESCE(datejury, '') FROM tJury WHERE nocompetition = 2 ORDER BY nojury"),
             (QStringList{"GRAND||", "PETIT||"}));
}

// A refused line holding huge fields is written after each of its faults,
// cut short: the log stays small whatever the line's size.
void TestJury::ligneEnormeCoupeeDansLeLog()
{
    const QString enorme(1'000'000, QLatin1Char('A'));
    m_ui.answer(Answer::Yes); // the valid line kept
    importer(QStringLiteral("t\r\nnom\tprenom\tfonction\tordreeditfonction\tdatejury\r\n") + enorme +
             QLatin1Char('\t') + enorme + QLatin1Char('\t') + enorme + QStringLiteral("\tdouze\tdemain\r\n") +
             QStringLiteral("PETIT\tLéa\r\n"));
    QFile f(dossiers().fichierLog);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString log = fromWindows1252(f.readAll());
    QVERIFY2(log.size() < 10'000, qPrintable(QString::number(log.size())));
    const QStringList lignes = log.split(QStringLiteral("\r\n"));
    qsizetype fautes = 0;
    for (const QString &l : lignes)
        fautes += l.startsWith(QStringLiteral("Ligne n° 3\t")) ? 1 : 0;
    QCOMPARE(fautes, 5);
    const qsizetype longueur = 3 * enorme.size() + QStringLiteral("\t\t\tdouze\tdemain").size();
    const QString coupee =
        QString(1000, QLatin1Char('A')) + QStringLiteral(" [...] (ligne coupée : %1 caractères)").arg(longueur);
    QCOMPARE(lignes.count(coupee), 5);
    QVERIFY(log.contains(QStringLiteral("Nombre d'enreg. invalides   : 1")));
    QCOMPARE(compter("SELECT count(*) FROM tJury WHERE nocompetition = 2 AND nom = 'PETIT'"), 1);
}

void TestJury::fichierSansColonneDuJury_data()
{
    QTest::addColumn<QByteArray>("octets");
    QTest::newRow("ligne des noms sans colonne du jury") << QByteArray("t\r\nnojury\tcouleur\r\n12\tbleu\r\n\r\n");
    QTest::newRow("fichier de jury sans la ligne des noms")
        << toWindows1252(QStringLiteral("Licence\tN° club\tNom\r\n456\t075001\tMARTIN\r\n\t\tPETIT\r\n"));
    QTest::newRow("autre fichier texte") << QByteArray(
        "root:x:0:0:root:/root:/bin/bash\ndaemon:x:1:1:daemon:/usr/"
        "sbin:/usr/sbin/nologin\nbin:x:2:2:bin:/bin:/usr/sbin/nologin\n");
}

void TestJury::fichierUnicode_data()
{
    QTest::addColumn<QByteArray>("octets");
    const QString jury = kEntete + QStringLiteral("\t075001\tMAY\tLÉGER\tHélène\tStarter\t\t\t\t\t\r\n");
    QByteArray utf16("\xff\xfe");
    utf16.append(reinterpret_cast<const char *>(jury.utf16()), jury.size() * 2);
    QTest::newRow("UTF-16") << utf16;
    QTest::newRow("UTF-8 avec marque") << QByteArray("\xEF\xBB\xBF") + jury.toUtf8();
    QTest::newRow("UTF-8") << jury.toUtf8();
}

// A spreadsheet saves the jury file as UTF-16 or UTF-8: it reads as the
// Windows-1252 one does, accents included.
void TestJury::fichierUnicode()
{
    QFETCH(QByteArray, octets);
    const QString f = chemin(QStringLiteral("jury.txt"));
    QFile fichier(f);
    QVERIFY(fichier.open(QIODevice::WriteOnly));
    fichier.write(octets);
    fichier.close();
    m_ui.answerFile(f);
    m_ui.answer(Answer::Yes);
    QVERIFY(ImporterJury(m_db, m_ui, 2, false, dossiers()));
    QCOMPARE(firstColumn(m_db, "SELECT nom || ' ' || prenom FROM tJury WHERE nocompetition = 2"),
             (QStringList{QStringLiteral("LÉGER Hélène")}));
}

// A file whose second line names no column of the jury file would give,
// for each of its lines, an empty official, the import saying it succeeded
// (after deleting the officials when asked to): it is refused before the
// question that deletes them, which stay as they were.
void TestJury::fichierSansColonneDuJury()
{
    QFETCH(QByteArray, octets);
    for (const char *nom : {"ancien", "autre"}) {
        SaisieJury s = saisie();
        s.nom = QLatin1String(nom);
        EnregistrerJury(m_db, 2, std::nullopt, s);
    }
    const QString f = chemin(QStringLiteral("jury.txt"));
    QFile fichier(f);
    QVERIFY(fichier.open(QIODevice::WriteOnly));
    fichier.write(octets);
    fichier.close();
    m_ui.answerFile(f);
    m_ui.answer(Answer::Yes); // "Ce traitement opère l'importation d'un jury."
    m_ui.answer(Answer::Yes); // would delete the officials, were it asked
    QVERIFY(!ImporterJury(m_db, m_ui, 2, false, dossiers()));
    QCOMPARE(firstColumn(m_db, "SELECT nom FROM tJury WHERE nocompetition = 2 ORDER BY nojury"),
             (QStringList{"ANCIEN", "AUTRE"}));
    QCOMPARE(m_ui.messages.size(), 2);
    QCOMPARE(m_ui.lastMessage(),
             QStringLiteral("Le fichier ") + QDir::toNativeSeparators(f) +
                 QStringLiteral(" n'est pas un fichier de jury : sa deuxième ligne ne nomme aucune des colonnes "
                                "attendues (nolicence, noclub, noligue, nom, prenom, fonction, sousdomaine, qualite, "
                                "ordreeditfonction, ordreeditsousdomaine, datejury, séparées par des tabulations)."
                                "\r\nAucun membre du jury n'a été modifié."));
    QCOMPARE(m_ui.messages.last().icon, Icon::Exclamation);
    QCOMPARE(m_ui.messages.last().title, QStringLiteral("Importation du jury"));
}

void TestJury::fichierSansOfficiel_data()
{
    QTest::addColumn<QString>("texte");
    QTest::newRow("ligne des titres seule") << "Licence\tN° club\tNom\r\n";
    QTest::newRow("fichier vide") << "";
    QTest::newRow("un saut de ligne") << "\r\n";
    QTest::newRow("lignes vides") << kEntete + "\r\n\r\n";
    QTest::newRow("ligne de tabulations") << kEntete + "\t\t\t\t\t\t\t\t\t\t\r\n";
    QTest::newRow("lignes de blancs") << kEntete + "   \r\n \t \t \r\n";
    // Tabs shifted: one column still named, and no line gives it a value.
    QTest::newRow("colonnes décalées") << "t\r\nLicence\tnom\r\nDUPONT\r\nMARTIN\r\n";
    QTest::newRow("qualité inconnue seule") << "t\r\nqualite\r\nXYZ\r\n";
}

// A file that gives no official would import nothing, say the jury was
// imported, and lose the officials deleted first: it is refused before the
// question that deletes them, which stay as they were.
void TestJury::fichierSansOfficiel()
{
    QFETCH(QString, texte);
    SaisieJury s = saisie();
    s.nom = QStringLiteral("ancien");
    EnregistrerJury(m_db, 2, std::nullopt, s);
    m_ui.answer(Answer::Yes); // would delete the officials, were it asked
    QVERIFY(!importer(texte));
    QCOMPARE(firstColumn(m_db, "SELECT nom FROM tJury WHERE nocompetition = 2"), QStringList{"ANCIEN"});
    QCOMPARE(m_ui.messages.size(), 2);
    QCOMPARE(m_ui.lastMessage(), QStringLiteral("Le fichier ") + QDir::toNativeSeparators(chemin("jury.txt")) +
                                     QStringLiteral(" ne contient aucun membre du jury : aucune de ses lignes ne "
                                                    "donne de valeur sous les colonnes que nomme sa deuxième ligne."
                                                    "\r\nAucun membre du jury n'a été modifié."));
    QCOMPARE(m_ui.messages.last().icon, Icon::Exclamation);
    QCOMPARE(m_ui.messages.last().title, QStringLiteral("Importation du jury"));
}

// A new installation has no exchange folder yet: the jury's dialogs make it
// before they open there, as every import and export does.
void TestJury::dialoguesDansImportExport()
{
    EnregistrerJury(m_db, 1, std::nullopt, saisie("Starter", "STA - Starter"));
    const DossiersJury nouveaux{chemin(QStringLiteral("ImportExport")), chemin(QStringLiteral("ErrImport.log"))};
    QVERIFY(!QDir(nouveaux.dossier).exists());
    QVERIFY(!ExporterJury(m_db, m_ui, 1, nouveaux));
    QCOMPARE(m_ui.fileRequests.size(), 1);
    QCOMPARE(m_ui.fileRequests.last().folder, nouveaux.dossier);
    QVERIFY(QDir(nouveaux.dossier).exists());
    QVERIFY(QDir(nouveaux.dossier).removeRecursively());
    QVERIFY(!ImporterJury(m_db, m_ui, 2, false, nouveaux));
    QCOMPARE(m_ui.fileRequests.size(), 2);
    QCOMPARE(m_ui.fileRequests.last().folder, nouveaux.dossier);
    QVERIFY(QDir(nouveaux.dossier).exists());
    QVERIFY(m_ui.messages.isEmpty());

    // An existing file is replaced without a question, neither the dialog's
    // nor the export's.
    const QString f = chemin(QStringLiteral("jury.txt"));
    ecrire(f, QStringLiteral("ancien"));
    m_ui.answerFile(f);
    QVERIFY(ExporterJury(m_db, m_ui, 1, dossiers()));
    QVERIFY(!m_ui.fileRequests.last().confirmOverwrite);
    QVERIFY(m_ui.messages.isEmpty());
    QFile fichier(f);
    QVERIFY(fichier.open(QIODevice::ReadOnly));
    QVERIFY(fromWindows1252(fichier.readAll()).startsWith(kEntete));
}

// A competition without officials: the file is asked for, then the writer
// fails with the custom error 10812, which the message table lacks, shown in
// the error dialog with the runtime's description; the file the user had
// stays as it was.
void TestJury::exportSansJury()
{
    const QString f = chemin(QStringLiteral("vide.txt"));
    ecrire(f, QStringLiteral("ancien"));
    m_ui.answerFile(f);
    QVERIFY(!ExporterJury(m_db, m_ui, 1, dossiers()));
    QCOMPARE(m_ui.fileRequests.size(), 1);
    QVERIFY(m_ui.messages.isEmpty());
    QCOMPARE(m_ui.errorDialogs.size(), 1);
    const auto &d = m_ui.errorDialogs.first();
    QCOMPARE(d.procedure, QStringLiteral("ExporterJury"));
    QCOMPARE(d.number, customError(10812));
    QVERIFY2(d.message.startsWith(QStringLiteral("L'erreur suivante s'est déclenchée:")), qPrintable(d.message));
    QVERIFY2(d.message.contains(QStringLiteral("Erreur définie par l'application ou par l'objet")),
             qPrintable(d.message));
    QVERIFY2(d.message.contains(QStringLiteral(" No : ") + QString::number(customError(10812))), qPrintable(d.message));
    QVERIFY(!d.comment.isEmpty());
    QVERIFY(d.message.contains(d.comment));
    QFile fichier(f);
    QVERIFY(fichier.open(QIODevice::ReadOnly));
    QCOMPARE(fichier.readAll(), QByteArray("ancien"));
}

void TestJury::listeImprimee()
{
    printing::cImpression moteur(m_ui, chemin(QStringLiteral("base/posteImpr.db")));
    moteur.base().setAttenteEssai(0);
    const auto etat = reports::ReportDesign::loadNamed(QStringLiteral("crptJury"));
    QVERIFY(etat);
    printing::PrintRequest demande = printing::PrintRequest::of(printing::TypeImpression::Jury);
    demande.noCompetition = 1;
    QVERIFY(!PreparerListeJury(m_db, moteur, demande, *etat));

    // By day, then the function's order, then the sub-domain's; the club of
    // the licence, not the one chosen in the window.
    const auto officiel = [&](const char *nom, const char *licence, const char *fonction, const char *sousDomaine,
                              QDate jour) {
        SaisieJury s = saisie(fonction);
        s.nom = nom;
        s.licence = licence;
        s.noClub = QStringLiteral("075001");
        s.sousDomaine = sousDomaine;
        s.date = jour;
        EnregistrerJury(m_db, 1, std::nullopt, s);
    };
    officiel("CADET", "", "Juge arbitre général", "", QDate(2026, 12, 13));
    officiel("BENJAMIN", "456", "Starter", "", QDate(2026, 12, 12));
    officiel("ANCIEN", "123", "Directeur de réunion", "", QDate(2026, 12, 12));
    QVERIFY(PreparerListeJury(m_db, moteur, demande, *etat));
    QCOMPARE(firstColumn(moteur.base().bdd(), "SELECT NOM FROM tImprime1 ORDER BY rowid"),
             (QStringList{"ANCIEN", "BENJAMIN", "CADET"}));
    QCOMPARE(firstColumn(moteur.base().bdd(), "SELECT COALESCE(NOMCLUB, '-') FROM tImprime1 ORDER BY rowid"),
             (QStringList{"ACP - NORD", "AC PARIS", "-"}));
    QCOMPARE(firstColumn(moteur.base().bdd(), "SELECT titre5 FROM tTitre"),
             QStringList{"Liste des jurys de la compétition"});

    const reports::ReportData donnees = reports::ReportData::load(moteur.base().bdd(), etat->tablesRead());
    const std::optional<reports::PageModel> pages = reports::layoutReport(*etat, donnees);
    QVERIFY(pages);
    const QString texte = qp::test::pageText(*pages);
    QVERIFY(texte.contains(QStringLiteral("Liste des jurys de la compétition")));
    QVERIFY(texte.indexOf(QStringLiteral("12/12/2026")) < texte.indexOf(QStringLiteral("13/12/2026")));
    const QString pdf = chemin(QStringLiteral("jury.pdf"));
    reports::ReportPainter(*pages).writePdf(pdf);
    const QString lu = qp::test::pdfText(pdf);
    for (const char *attendu : {"Cross de Vindar", "Directeur de réunion", "ANCIEN", "ACP - NORD", "Starter",
                                "Juge arbitre général", "Nombre de membres du jury", "3"})
        QVERIFY2(lu.contains(QString::fromUtf8(attendu)), attendu);
}

void TestJury::fenetre()
{
    ServicesJury services = servicesFenetre();
    int impressions = 0;
    services.imprimer = [&impressions] { ++impressions; };
    FenetreJury w(services, 1, QStringLiteral("Cross de Vindar"));
    w.DemarrerJury();
    w.show();
    auto *frame = w.findChild<QGroupBox *>("fraMaj");
    auto *imprimer = w.findChild<QPushButton *>("cmdImprimer");
    auto *exporter = w.findChild<QPushButton *>("cmdExporter");
    auto *enregistrer = w.findChild<QPushButton *>("cmdEnregistrer");
    auto *licence = w.findChild<QLineEdit *>("txtLicence");
    auto *nom = w.findChild<QComboBox *>("cboNom");
    auto *fonction = w.findChild<QComboBox *>("cboFonction");
    auto *qualite = w.findChild<QComboBox *>("cboQualite");
    auto *club = w.findChild<QCheckBox *>("chkClub");
    auto *ligue = w.findChild<QComboBox *>("cboNoLigue");
    auto *date = w.findChild<QComboBox *>("cboDateJury");
    QTreeWidget *liste = w.liste();

    // None yet: the frame and the buttons of a list are hidden.
    QVERIFY(frame->isHidden());
    QVERIFY(imprimer->isHidden());
    QVERIFY(exporter->isHidden());
    QVERIFY(!w.actionMenu(1)->isEnabled());
    QVERIFY(!w.actionMenu(2)->isEnabled());

    // Added by licence and Enter, with a function of his own.
    w.actionMenu(0)->trigger();
    QVERIFY(frame->isVisible());
    QVERIFY(w.actionMenu(1)->isEnabled());
    QCOMPARE(date->currentText(), QStringLiteral("13/12/2026")); // today is a competition day
    QTest::keyClicks(licence, "123");
    QTest::keyClick(licence, Qt::Key_Return);
    QCOMPARE(nom->currentText(), QStringLiteral("DUPONT"));
    QVERIFY(club->isChecked());
    QCOMPARE(ligue->currentText(), QStringLiteral("ARA"));
    QVERIFY(qualite->isEnabled());
    QCOMPARE(qualite->count(), 1); // his own quality only
    QTest::mouseClick(w.findChild<QToolButton *>("cmdAction0"), Qt::LeftButton);
    QCOMPARE(qualite->count(), 2); // every quality
    fonction->setFocus();
    QTest::keyClicks(fonction, "ravitaillement");
    QVERIFY(enregistrer->isVisible());
    QTest::mouseClick(enregistrer, Qt::LeftButton);
    QVERIFY(m_ui.messages.isEmpty());
    QCOMPARE(liste->topLevelItemCount(), 1);
    QVariantMap l = m_db.rows("SELECT * FROM tJury").value(0);
    QCOMPARE(l.value("fonction").toString(), QStringLiteral("Ravitaillement"));
    QCOMPARE(l.value("ordreeditfonction").toInt(), kPremierOrdreSaisi);
    QCOMPARE(l.value("noclub").toString(), QStringLiteral("075002"));
    QCOMPARE(l.value("datejury").toString(), QStringLiteral("2026-12-13"));
    QVERIFY(enregistrer->isHidden());
    QVERIFY(imprimer->isVisible());
    QCOMPARE(liste->topLevelItem(0)->text(4), QStringLiteral("Ravitaillement"));
    QVERIFY(fonction->findText(QStringLiteral("Ravitaillement")) >= 0);

    // Duplicated: the copy serves the next day and is shown.
    w.actionMenu(2)->trigger();
    QCOMPARE(liste->topLevelItemCount(), 2);
    QCOMPARE(liste->currentItem()->text(7), QStringLiteral("14/12/2026"));
    QCOMPARE(date->currentText(), QStringLiteral("14/12/2026"));
    // And again from the last day: the first.
    w.actionMenu(2)->trigger();
    QCOMPARE(liste->currentItem()->text(7), QStringLiteral("12/12/2026"));

    // "Date" sorts by year, month and day. The save left the list sorted
    // (up, on the name): a click reverses the order, whichever column, and
    // a second click reverses it again.
    liste->header()->sectionClicked(7);
    const auto dates = [liste] {
        QStringList out;
        for (int i = 0; i < liste->topLevelItemCount(); ++i)
            out << liste->topLevelItem(i)->text(7);
        return out;
    };
    QCOMPARE(dates(), (QStringList{"14/12/2026", "13/12/2026", "12/12/2026"}));
    liste->header()->sectionClicked(7);
    QCOMPARE(dates(), (QStringList{"12/12/2026", "13/12/2026", "14/12/2026"}));

    // The quality format message: nothing written, the button stays.
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualItemRect(liste->topLevelItem(0)).center());
    qualite->setEditText(QStringLiteral("longue - qualité"));
    QTest::mouseClick(enregistrer, Qt::LeftButton);
    QCOMPARE(m_ui.lastMessage(), messageFormatQualite());
    QCOMPARE(m_ui.messages.last().icon, Icon::Exclamation);
    QVERIFY(enregistrer->isVisible());
    QCOMPARE(compter("SELECT count(*) FROM tJury WHERE qualite <> 'JA' AND qualite <> ''"), 0);

    // Two selected rows deleted after one question.
    liste->clearSelection();
    liste->topLevelItem(0)->setSelected(true);
    liste->topLevelItem(2)->setSelected(true);
    const QString reste = liste->topLevelItem(1)->text(7);
    m_ui.answer(Answer::Yes);
    w.actionMenu(1)->trigger();
    QCOMPARE(m_ui.lastMessage(), QStringLiteral("Vous allez supprimer le jury sélectionné.\rVoulez-vous continuer ?"));
    QCOMPARE(m_ui.messages.last().title, QStringLiteral("Suppression d'un jury"));
    QCOMPARE(liste->topLevelItemCount(), 1);
    QCOMPARE(liste->topLevelItem(0)->text(7), reste);
    QCOMPARE(compter("SELECT count(*) FROM tJury"), 1);

    // Names complete from the fourth character typed, as the list writes them.
    w.actionMenu(0)->trigger();
    nom->setFocus();
    QTest::keyClicks(nom, "dup");
    QCOMPARE(nom->currentText(), QStringLiteral("dup"));
    QTest::keyClicks(nom, "o");
    QCOMPARE(nom->currentText(), QStringLiteral("DUPONT"));
    QCOMPARE(nom->lineEdit()->selectedText(), QStringLiteral("NT"));

    // A licence nobody holds.
    w.actionMenu(0)->trigger();
    QTest::keyClicks(licence, "000");
    QTest::keyClick(licence, Qt::Key_Return);
    QCOMPARE(m_ui.lastMessage(), QStringLiteral("Personne non trouvée !"));
    QCOMPARE(nom->currentText(), QString());
    QVERIFY(!qualite->isEnabled());

    // Duplicating the pending new official alone copies nothing, shows no row.
    QCOMPARE(liste->topLevelItemCount(), 2);
    w.actionMenu(2)->trigger();
    QCOMPARE(liste->topLevelItemCount(), 1);
    QCOMPARE(compter("SELECT count(*) FROM tJury"), 1);
    QVERIFY(liste->selectedItems().isEmpty());
    // A click on another row drops the pending one.
    w.actionMenu(0)->trigger();
    QCOMPARE(liste->topLevelItemCount(), 2);
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualItemRect(liste->topLevelItem(0)).center());
    QCOMPARE(liste->topLevelItemCount(), 1);
    QCOMPARE(nom->currentText(), QStringLiteral("DUPONT"));

    // Export, then import into another competition: the same officials.
    const QString f = chemin(QStringLiteral("jury.txt"));
    m_ui.answerFile(f);
    QTest::mouseClick(exporter, Qt::LeftButton);
    QTest::mouseClick(imprimer, Qt::LeftButton);
    QCOMPARE(impressions, 1);
    w.close();
    FenetreJury autre(services, 2, QStringLiteral("Corrida"));
    autre.DemarrerJury();
    m_ui.answerFile(f);
    m_ui.answer(Answer::Yes);
    QTest::mouseClick(autre.findChild<QPushButton *>("cmdImporter"), Qt::LeftButton);
    QCOMPARE(autre.liste()->topLevelItemCount(), 1);
    QCOMPARE(autre.liste()->topLevelItem(0)->text(0), QStringLiteral("DUPONT"));
    QCOMPARE(autre.liste()->topLevelItem(0)->text(4), QStringLiteral("Ravitaillement"));
    QCOMPARE(autre.liste()->topLevelItem(0)->text(7), reste);
}

// Enter in the licence box searches the licence as typed: with a blank
// after it nobody holds it, and name and first name are cleared.
// Three officials selected and deleted while another workstation changed or
// deleted the one the frame shows: changed, he is kept and listed as he now
// stands, the two others deleted all the same, told once; deleted there, he
// is gone as asked, nothing told.
void TestJury::suppressionDePlusieursTelsQueLus_data()
{
    QTest::addColumn<QString>("autre"); // the other workstation's statement on the official shown
    QTest::addColumn<bool>("garde");    // he stays
    QTest::addColumn<QString>("dit");   // the one box after the question, or none
    QTest::newRow("his function changed") << "UPDATE tJury SET fonction = 'Juge' WHERE nojury = ?" << true
                                          << "Une de ces lignes a été modifiée sur un autre poste depuis que vous "
                                             "l'avez lue : elle n'a pas été supprimée.\r\n2 autres lignes ont été "
                                             "supprimées.\r\nElle est affichée telle qu'elle est maintenant.";
    QTest::newRow("deleted there") << "DELETE FROM tJury WHERE nojury = ?" << false << QString();
}

void TestJury::suppressionDePlusieursTelsQueLus()
{
    QFETCH(QString, autre);
    QFETCH(bool, garde);
    QFETCH(QString, dit);
    for (const char *nom : {"Alpha", "Bravo", "Charlie"}) {
        SaisieJury s = saisie("Starter");
        s.nom = QString::fromLatin1(nom);
        EnregistrerJury(m_db, 1, std::nullopt, s);
    }
    ServicesJury services = servicesFenetre();
    FenetreJury w(services, 1, QStringLiteral("Cross de Vindar"));
    w.DemarrerJury();
    w.show();
    QTreeWidget *liste = w.liste();
    QCOMPARE(liste->topLevelItemCount(), 3);
    const QString montre = w.findChild<QComboBox *>("cboNom")->currentText();
    const QVariant noMontre = m_db.scalar("SELECT nojury FROM tJury WHERE upper(nom) = upper(?)", {montre});
    QVERIFY2(!noMontre.isNull(), qPrintable(montre));
    for (int i = 0; i < liste->topLevelItemCount(); ++i)
        liste->topLevelItem(i)->setSelected(true);
    {
        Database poste;
        poste.open(m_db.path());
        QCOMPARE(poste.exec(autre, {noMontre}), 1);
    }
    m_ui.messages.clear();
    m_ui.answer(Answer::Yes);
    w.actionMenu(1)->trigger();
    QStringList dits = m_ui.messageTexts();
    QVERIFY(!dits.isEmpty());
    QCOMPARE(dits.takeFirst(), QStringLiteral("Vous allez supprimer le jury sélectionné.\rVoulez-vous continuer ?"));
    for (const auto &d : std::as_const(m_ui.errorDialogs))
        dits << d.message;
    // Told once, whole (the central handler may say more after it).
    QCOMPARE(dits.size(), dit.isEmpty() ? 0 : 1);
    QVERIFY2(dit.isEmpty() || dits.first().startsWith(dit), qPrintable(dits.value(0)));
    QCOMPARE(firstColumn(m_db, "SELECT nojury || ':' || fonction FROM tJury"),
             garde ? QStringList{noMontre.toString() + ":Juge"} : QStringList());
    // The list shows him as he now stands.
    QCOMPARE(liste->topLevelItemCount(), garde ? 1 : 0);
    if (garde)
        QCOMPARE(liste->topLevelItem(0)->text(static_cast<int>(ColonneJury::Fonction)), QStringLiteral("Juge"));
}

void TestJury::licenceChercheeTelleQueTapee()
{
    ServicesJury services = servicesFenetre();
    FenetreJury w(services, 1, QStringLiteral("Cross de Vindar"));
    w.DemarrerJury();
    w.show();
    w.actionMenu(0)->trigger();
    auto *licence = w.findChild<QLineEdit *>("txtLicence");
    auto *nom = w.findChild<QComboBox *>("cboNom");
    licence->setFocus();
    QTest::keyClicks(licence, "123 ");
    QTest::keyClick(licence, Qt::Key_Return);
    QCOMPARE(m_ui.lastMessage(), QStringLiteral("Personne non trouvée !"));
    QCOMPARE(nom->currentText(), QString());
    QCOMPARE(licence->text(), QStringLiteral("123 "));
    licence->backspace();
    QTest::keyClick(licence, Qt::Key_Return);
    QCOMPARE(m_ui.messages.size(), 1);
    QCOMPARE(nom->currentText(), QStringLiteral("DUPONT"));
}

// The person search takes the league of the club it names, when the league
// list holds it; none when it does not.
// A click on a heading sorts the list on that column in French order (accents
// and case aside): up on an unsorted list, then each click reverses it.
void TestJury::triEnOrdreFrancais_data()
{
    QTest::addColumn<QList<int>>("clics");
    QTest::addColumn<QStringList>("attendu"); // the last clicked column, top to bottom
    QTest::newRow("nom") << QList<int>{0} << QStringList{"BERNARD", "ECHO", "ÉTIENNE", "ZOLA"};
    QTest::newRow("nom inversé") << QList<int>{0, 0} << QStringList{"ZOLA", "ÉTIENNE", "ECHO", "BERNARD"};
    QTest::newRow("prénom après le nom") << QList<int>{0, 1} << QStringList{"Zoé", "Élodie", "Bob", "anne"};
    QTest::newRow("prénom") << QList<int>{1, 1, 1} << QStringList{"anne", "Bob", "Élodie", "Zoé"};
    QTest::newRow("club") << QList<int>{3} << QStringList{"amis du sport", "Bretons", "Élan Nord", "Zèbre AC"};
    QTest::newRow("club inversé") << QList<int>{3, 3}
                                  << QStringList{"Zèbre AC", "Élan Nord", "Bretons", "amis du sport"};
}

void TestJury::triEnOrdreFrancais()
{
    QFETCH(QList<int>, clics);
    QFETCH(QStringList, attendu);
    m_db.exec("INSERT INTO tClub (noclub, nomclub, noligue) VALUES ('001001', 'Élan Nord', 'ARA'), "
              "('001002', 'Zèbre AC', 'ARA'), ('001003', 'amis du sport', 'ARA'), ('001004', 'Bretons', 'ARA')");
    m_db.exec("INSERT INTO tJury (nocompetition, nom, prenom, noclub, fonction, datejury) VALUES "
              "(1, 'ZOLA', 'anne', '001001', 'Juge', '2026-12-12'), (1, 'ÉTIENNE', 'Bob', '001002', 'Juge', "
              "'2026-12-12'), (1, 'BERNARD', 'Zoé', '001003', 'Juge', '2026-12-12'), (1, 'ECHO', 'Élodie', "
              "'001004', 'Juge', '2026-12-12')");
    FenetreJury w(servicesFenetre(), 1, QStringLiteral("Cross de Vindar"));
    w.DemarrerJury();
    w.show();
    QTreeWidget *liste = w.liste();
    QCOMPARE(liste->topLevelItemCount(), 4);
    for (int c : clics)
        liste->header()->sectionClicked(c);
    QStringList lu;
    for (int i = 0; i < liste->topLevelItemCount(); ++i)
        lu << liste->topLevelItem(i)->text(clics.last());
    QCOMPARE(lu, attendu);
}

void TestJury::ligueDuClubTrouve()
{
    m_db.exec("INSERT INTO tClub (noclub, nomclub, noligue) VALUES ('099001', 'Club Lointain', 'ZZZ')");
    m_db.exec("INSERT INTO tLicencie (nolicence, nom, prenom, noclub) VALUES ('321', 'LE GALL', 'GWENAËLLE', "
              "'075002'), ('654', 'LOIN', 'MARIE-THÉRÈSE', '099001')");
    schema::refreshLicenseeSearchKeys(m_db);
    ServicesJury services = servicesFenetre();
    services.clubMaitre = true;
    FenetreJury w(services, 1, QStringLiteral("Cross de Vindar"));
    w.DemarrerJury();
    w.resize(760, 520);
    w.show();
    auto *licence = w.findChild<QLineEdit *>("txtLicence");
    auto *prenom = w.findChild<QComboBox *>("cboPrenom");
    auto *ligue = w.findChild<QComboBox *>("cboNoLigue");
    auto *club = w.findChild<QComboBox *>("dbcClub");
    const auto chercher = [&](const char *no) {
        w.actionMenu(0)->trigger();
        licence->setFocus();
        QTest::keyClicks(licence, no);
        QTest::keyClick(licence, Qt::Key_Return);
    };
    chercher("321");
    QVERIFY2(m_ui.messages.isEmpty(), qPrintable(m_ui.lastMessage()));
    QCOMPARE(prenom->currentText(), QStringLiteral("GWENAËLLE"));
    QCOMPARE(club->currentText(), QStringLiteral("AC Paris Nord"));
    QCOMPARE(ligue->currentText(), QStringLiteral("ARA"));
    QVERIFY(prenom->lineEdit()->width() >= prenom->fontMetrics().horizontalAdvance(QStringLiteral("Gwenaëlle-Anne")));
    chercher("654");
    QCOMPARE(prenom->currentText(), QStringLiteral("MARIE-THÉRÈSE"));
    QCOMPARE(club->currentText(), QStringLiteral("Club Lointain"));
    QCOMPARE(ligue->currentIndex(), -1);
    QCOMPARE(ligue->findText(QStringLiteral("ZZZ")), -1);
}

// The first names of a name's licensees, every licensee's without a name,
// each in capitals.
void TestJury::listePrenoms_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QStringList>("prenoms");
    QTest::newRow("d'un nom") << "DUPONT" << QStringList{"JEAN", "LÉA"};
    QTest::newRow("sans nom") << "" << QStringList{"ANNE", "JEAN", "LÉA", "PAUL"};
    QTest::newRow("nom inconnu") << "PERSONNE" << QStringList{};
    // The names list shows names in capitals, accented ones included.
    QTest::newRow("capitales accentuées") << "LEFÈVRE" << QStringList{"ÉLODIE"};
}

void TestJury::listePrenoms()
{
    QFETCH(QString, nom);
    QFETCH(QStringList, prenoms);
    m_db.exec("INSERT INTO tLicencie (nolicence, nom, prenom) VALUES ('124', 'DUPONT', 'Léa'), "
              "('125', 'Lefèvre', 'Élodie')");
    schema::refreshLicenseeSearchKeys(m_db);
    if (nom.isEmpty())
        prenoms.insert(1, QStringLiteral("ÉLODIE"));
    QCOMPARE(ListePrenoms(m_db, nom), prenoms);
}

// The licence of a name and first name, whatever their case, accented
// capitals included; the first in licence order.
void TestJury::licenceParNom_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("prenom");
    QTest::addColumn<QString>("licence");
    QTest::newRow("prénom de la liste") << "DUPONT"
                                        << "LÉA"
                                        << "124";
    QTest::newRow("nom de la liste") << "LEFÈVRE"
                                     << "ÉLODIE"
                                     << "125";
    QTest::newRow("petites lettres") << "lefèvre"
                                     << "élodie"
                                     << "125";
    QTest::newRow("sans prénom") << "DUPONT"
                                 << ""
                                 << "123";
    QTest::newRow("autre prénom") << "DUPONT"
                                  << "ZOÉ"
                                  << "";
    QTest::newRow("sans nom") << ""
                              << "LÉA"
                              << "";
}

void TestJury::licenceParNom()
{
    QFETCH(QString, nom);
    QFETCH(QString, prenom);
    QFETCH(QString, licence);
    m_db.exec("INSERT INTO tLicencie (nolicence, nom, prenom) VALUES ('124', 'DUPONT', 'Léa'), "
              "('125', 'Lefèvre', 'Élodie')");
    schema::refreshLicenseeSearchKeys(m_db);
    QCOMPARE(GetLicenceParNom(m_db, nom, prenom), licence);
}

// "LÉA" picked in the first names of DUPONT finds the licensee written
// "Léa": her licence fills the box and the official is saved with it.
void TestJury::prenomChoisiDonneLaLicence()
{
    m_db.exec("INSERT INTO tLicencie (nolicence, nom, prenom, noclub) VALUES ('124', 'DUPONT', 'Léa', '075001')");
    schema::refreshLicenseeSearchKeys(m_db);
    ServicesJury services = servicesFenetre();
    FenetreJury w(services, 1, QStringLiteral("Cross de Vindar"));
    w.DemarrerJury();
    w.show();
    w.actionMenu(0)->trigger();
    auto *nom = w.findChild<QComboBox *>("cboNom");
    auto *prenom = w.findChild<QComboBox *>("cboPrenom");
    auto *licence = w.findChild<QLineEdit *>("txtLicence");
    nom->lineEdit()->setFocus();
    QTest::keyClicks(nom->lineEdit(), "DUPONT");
    QTest::mouseClick(w.findChild<QToolButton *>("cmdRecherche"), Qt::LeftButton);
    QCOMPARE(licence->text(), QStringLiteral("123"));
    const int lea = prenom->findText(QStringLiteral("LÉA"));
    QVERIFY(lea >= 0);
    prenom->setCurrentIndex(lea);
    emit prenom->activated(lea);
    QVERIFY2(m_ui.messages.isEmpty(), qPrintable(m_ui.lastMessage()));
    QCOMPARE(licence->text(), QStringLiteral("124"));
    QCOMPARE(prenom->currentText(), QStringLiteral("LÉA"));
    QTest::mouseClick(w.findChild<QPushButton *>("cmdEnregistrer"), Qt::LeftButton);
    QCOMPARE(firstColumn(m_db, "SELECT nolicence || ' ' || prenom FROM tJury"), QStringList{"124 Léa"});
}

// The quality rule (quality offered only to a licence holding one) runs
// after every key pressed in the name or the first name, not after a click.
// The licence box left for a menu or another window is not left for another
// box of the frame: the quality of an official without licence stays, and
// nothing counts as changed (the close question offered Oui to store the
// official without it). Left for a box of the frame, the rule applies.
void TestJury::qualiteGardeeHorsDeLaFenetre()
{
    m_db.exec("INSERT INTO tDEO (nolicence, libqualif, libqualifreduit, modifiable) VALUES (NULL, 'Juge arbitre', "
              "'JA', -1)");
    m_db.exec("INSERT INTO tJury (nocompetition, nom, prenom, fonction, qualite, datejury) VALUES (1, 'PETIT', "
              "'JEAN', 'Juge', 'JA', '2026-12-12')");
    FenetreJury w(servicesFenetre(), 1, QStringLiteral("Cross de Vindar"));
    w.DemarrerJury();
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    auto *licence = w.findChild<QLineEdit *>("txtLicence");
    auto *qualite = w.findChild<QComboBox *>("cboQualite");
    auto *fonction = w.findChild<QComboBox *>("cboFonction");
    auto *enregistrer = w.findChild<QPushButton *>("cmdEnregistrer");
    QCOMPARE(qualite->currentText().section(" - ", 0, 0), QStringLiteral("JA"));
    licence->setFocus();
    QVERIFY(licence->hasFocus());

    // A menu of the window opened, then another window activated.
    QMenu menu;
    menu.addAction(QStringLiteral("Gestion des courses"));
    menu.popup(w.mapToGlobal(QPoint(10, 10)));
    QTRY_VERIFY(menu.isVisible());
    menu.hide();
    QWidget autre;
    autre.show();
    autre.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&autre));
    QCOMPARE(qualite->currentText().section(" - ", 0, 0), QStringLiteral("JA"));
    QVERIFY(enregistrer->isHidden());

    // The window hidden behind another of the main window's area while the
    // box has the focus (the focus then goes to its next box, itself hidden).
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    licence->setFocus();
    QVERIFY(licence->hasFocus());
    w.findChild<QGroupBox *>("fraMaj")->hide();
    QCOMPARE(qualite->currentText().section(" - ", 0, 0), QStringLiteral("JA"));
    QVERIFY(enregistrer->isHidden());
    w.findChild<QGroupBox *>("fraMaj")->show();

    // Back in the window, the licence box left for the function: the rule.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    licence->setFocus();
    fonction->setFocus();
    QCOMPARE(qualite->currentText(), QString());
    QVERIFY(!qualite->isEnabled());
}

void TestJury::regleQualiteApresChaqueTouche()
{
    SaisieJury s = saisie("Starter", "STA - Starter");
    s.licence = QStringLiteral("456");
    s.nom = QStringLiteral("MARTIN");
    EnregistrerJury(m_db, 1, std::nullopt, s);
    ServicesJury services = servicesFenetre();
    FenetreJury w(services, 1, QStringLiteral("Cross de Vindar"));
    w.DemarrerJury();
    w.show();
    auto *nom = w.findChild<QComboBox *>("cboNom");
    auto *prenom = w.findChild<QComboBox *>("cboPrenom");
    auto *qualite = w.findChild<QComboBox *>("cboQualite");
    auto *toutes = w.findChild<QToolButton *>("cmdAction0");
    auto *licence = w.findChild<QLineEdit *>("txtLicence");
    QCOMPARE(licence->text(), QStringLiteral("456"));
    QVERIFY(qualite->isEnabled());

    // Another name typed, looked up with the search button: DURAND's
    // licence (no qualification) comes, the quality stays as it was.
    nom->lineEdit()->selectAll();
    QTest::keyClicks(nom->lineEdit(), "DURAND");
    QVERIFY(qualite->isEnabled());
    auto *recherche = w.findChild<QToolButton *>("cmdRecherche");
    QVERIFY(recherche->isVisible());
    QTest::mouseClick(recherche, Qt::LeftButton);
    QVERIFY2(m_ui.messages.isEmpty(), qPrintable(m_ui.lastMessage()));
    QCOMPARE(licence->text(), QStringLiteral("789"));
    QCOMPARE(prenom->currentText(), QStringLiteral("PAUL"));
    QVERIFY(qualite->isEnabled());
    // A key in the first name: the rule clears and disables the quality.
    qualite->setEditText(QStringLiteral("STA - Starter"));
    QTest::keyClick(prenom->lineEdit(), Qt::Key_End);
    QVERIFY(!qualite->isEnabled());
    QVERIFY(!toutes->isEnabled());
    QCOMPARE(qualite->currentText(), QString());
}

// A save that fails shows the failure's own description (warning icon, the
// program's title): the frame keeps what was typed, the button stays.
void TestJury::enregistrementEchoue()
{
    const Enregistrement a = EnregistrerJury(m_db, 1, std::nullopt, saisie("Starter"));
    ServicesJury services = servicesFenetre();
    FenetreJury w(services, 1, QStringLiteral("Cross de Vindar"));
    w.DemarrerJury();
    w.show();
    auto *fonction = w.findChild<QComboBox *>("cboFonction");
    auto *enregistrer = w.findChild<QPushButton *>("cmdEnregistrer");
    // Another workstation deletes the official shown.
    SupprimerJury(m_db, {a.noJury});
    fonction->setFocus();
    QTest::keyClicks(fonction, " adjoint");
    QTest::mouseClick(enregistrer, Qt::LeftButton);
    QCOMPARE(m_ui.lastMessage(), QStringLiteral("L'enregistrement a été supprimé."));
    QCOMPARE(m_ui.messages.last().icon, Icon::Exclamation);
    QCOMPARE(m_ui.messages.last().title, QString());
    QVERIFY(enregistrer->isVisible());
    QCOMPARE(fonction->currentText(), QStringLiteral("Starter adjoint"));
    QCOMPARE(compter("SELECT count(*) FROM tJury"), 0);
    // A database refusal: its description, not the central handler's form.
    m_db.exec("CREATE TRIGGER refus BEFORE INSERT ON tJury BEGIN SELECT RAISE(ABORT, 'refus'); END");
    w.actionMenu(0)->trigger();
    fonction->setFocus();
    QTest::keyClicks(fonction, "Juge");
    QTest::mouseClick(enregistrer, Qt::LeftButton);
    QVERIFY2(!m_ui.lastMessage().startsWith(QStringLiteral("L'erreur suivante")), qPrintable(m_ui.lastMessage()));
    QCOMPARE(m_ui.messages.last().icon, Icon::Exclamation);
    QVERIFY(m_ui.errorDialogs.isEmpty());
    QVERIFY(enregistrer->isVisible());
}

void TestJury::fermetureAvecSaisie_data()
{
    QTest::addColumn<bool>("saisie");   // an official typed, not saved
    QTest::addColumn<int>("reponse");   // to the question, when asked
    QTest::addColumn<bool>("fermee");   // the window has gone
    QTest::addColumn<int>("officiels"); // rows of tJury afterwards
    QTest::newRow("nothing typed: no question") << false << -1 << true << 0;
    QTest::newRow("typed, Yes saves") << true << int(Answer::Yes) << true << 1;
    QTest::newRow("typed, No drops") << true << int(Answer::No) << true << 0;
    QTest::newRow("typed, Cancel stays") << true << int(Answer::Cancel) << false << 0;
}

void TestJury::fermetureAvecSaisie()
{
    QFETCH(bool, saisie);
    QFETCH(int, reponse);
    QFETCH(bool, fermee);
    QFETCH(int, officiels);
    ServicesJury services = servicesFenetre();
    services.imprimer = [] {};
    FenetreJury w(services, 1, QStringLiteral("Cross de Vindar"));
    w.DemarrerJury();
    w.show();
    w.actionMenu(0)->trigger();
    if (saisie) {
        auto *licence = w.findChild<QLineEdit *>("txtLicence");
        QTest::keyClicks(licence, "123");
        QTest::keyClick(licence, Qt::Key_Return);
    }
    if (reponse >= 0)
        m_ui.answer(Answer(reponse));
    QTest::mouseClick(w.findChild<QPushButton *>("cmdFermer"), Qt::LeftButton);
    QCOMPARE(m_ui.messageTexts().contains(QStringLiteral("Voulez-vous enregistrer vos modifications ?")), saisie);
    QVERIFY(!m_ui.hasPendingAnswers());
    QCOMPARE(!w.isVisible(), fermee);
    QCOMPARE(compter("SELECT count(*) FROM tJury WHERE nocompetition = 1"), officiels);
    if (officiels)
        QCOMPARE(m_db.scalar("SELECT nom FROM tJury").toString(), QStringLiteral("DUPONT"));
}

void TestJury::cellulesHostiles_data()
{
    // The cell of the second official (line 4 of the file) in its column;
    // what it stores when it reads, else nothing.
    QTest::addColumn<QString>("colonne");
    QTest::addColumn<QString>("cellule");
    QTest::addColumn<bool>("refusee");
    QTest::addColumn<QString>("stockee");
    const QStringList hostiles{"abc", "1e3", "5-", "1,5", "12:30:45", "-500", "99:99:99", "99999999999"};
    for (const char *colonne : {"ordreeditfonction", "datejury"})
        for (const QString &cellule : hostiles)
            QTest::addRow("%s %s", colonne, qPrintable(cellule)) << colonne << cellule << true << QString();
    QTest::newRow("ordreeditfonction vide") << "ordreeditfonction" << QString() << false << QString();
    QTest::newRow("ordreeditfonction blancs") << "ordreeditfonction"
                                              << "   " << false << QString();
    QTest::newRow("ordreeditfonction zéros en tête") << "ordreeditfonction"
                                                     << "0012" << false << "12";
    QTest::newRow("datejury 32/12/2026") << "datejury"
                                         << "32/12/2026" << true << QString();
    QTest::newRow("datejury jour") << "datejury"
                                   << "14/12/2026" << false << "2026-12-14";
    QTest::newRow("datejury vide") << "datejury" << QString() << false << QString();
    QTest::newRow("nom très long") << "nom" << QString(100'000, u'A') << true << QString();
    QTest::newRow("licence très longue") << "nolicence" << QString(100'000, u'7') << true << QString();
}

// A value its field cannot take is left out of its line's official and told
// by its line in the log, the line counted invalid, and the import does not
// say it succeeded; declined at the count box, nothing changes, the
// officials deleted on the import's question included.
void TestJury::cellulesHostiles()
{
    QFETCH(QString, colonne);
    QFETCH(QString, cellule);
    QFETCH(bool, refusee);
    QFETCH(QString, stockee);
    SaisieJury s = saisie();
    s.nom = QStringLiteral("ancien");
    EnregistrerJury(m_db, 2, std::nullopt, s);
    const QStringList colonnes{"nolicence", "nom", "prenom", "ordreeditfonction", "datejury"};
    const auto ligne = [&](const QString &nom) {
        QStringList v{"", nom, "Luc", "", ""};
        if (nom == u"DEUX")
            v[colonnes.indexOf(colonne)] = cellule;
        return v.join(u'\t') + QStringLiteral("\r\n");
    };
    const QString fichier = chemin(QStringLiteral("jury.txt"));
    ecrire(fichier, QStringLiteral("titres\r\n") + colonnes.join(u'\t') + QStringLiteral("\r\n") + ligne("UN") +
                        ligne("DEUX") + ligne("TROIS"));
    m_ui.answerFile(fichier);
    m_ui.answer(Answer::Yes); // "Ce traitement opère l'importation d'un jury."
    m_ui.answer(Answer::Yes); // delete the officials there are
    if (refusee)
        m_ui.answer(Answer::No); // the count box: nothing kept
    ImporterJury(m_db, m_ui, 2, false, dossiers());
    const QStringList noms = firstColumn(m_db, "SELECT nom FROM tJury WHERE nocompetition = 2 ORDER BY nojury");
    QFile f(dossiers().fichierLog);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString log = fromWindows1252(f.readAll());
    const QString succes = QStringLiteral("Le jury a été importé avec succès.");
    if (refusee) {
        QCOMPARE(noms, QStringList{"ANCIEN"});
        QVERIFY2(log.startsWith(QStringLiteral("Ligne n° 4\t")), qPrintable(log.left(300)));
        QVERIFY(log.contains(QStringLiteral("Nombre d'enreg. invalides   : 1")));
        QVERIFY2(!m_ui.lastMessage().contains(succes), qPrintable(m_ui.lastMessage()));
        QVERIFY(m_ui.messages.at(2).text.contains(QStringLiteral("Nombre d'enreg. valides      : 2")));
    } else {
        QCOMPARE(noms, (QStringList{"UN", "DEUX", "TROIS"}));
        QCOMPARE(log, QString());
        QVERIFY2(m_ui.lastMessage().endsWith(succes), qPrintable(m_ui.lastMessage()));
        QCOMPARE(m_db.scalar("SELECT " + colonne + " FROM tJury WHERE nom = 'DEUX'").toString(), stockee);
    }
}

void TestJury::fenetreMontreLeStocke_data()
{
    // The stored official (competition 1: 12 to 14/12/2026), what the user
    // changes, and the row afterwards: datejury|noligue|noclub|prenom|
    // fonction|ordreeditfonction|sousdomaine|ordreeditsousdomaine. The
    // official was stored with the edit orders 5 and 7; the lists now give
    // "Juge" 20 and "Hors stade" 30: every save takes the lists' orders.
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("montree"); // the day the frame shows
    QTest::addColumn<QString>("changement");
    QTest::addColumn<QString>("apres");
    QTest::newRow("jour hors compétition, fonction changée")
        << "2026-12-20"
        << "20/12/2026"
        << "fonction"
        << "2026-12-20|ZZZ|099999|JEAN|Ravitaillement|10000|Hors stade|30";
    QTest::newRow("sans jour, fonction changée") << QString() << QString() << "fonction"
                                                 << "|ZZZ|099999|JEAN|Ravitaillement|10000|Hors stade|30";
    QTest::newRow("jour de la compétition, fonction changée")
        << "2026-12-13"
        << "13/12/2026"
        << "fonction"
        << "2026-12-13|ZZZ|099999|JEAN|Ravitaillement|10000|Hors stade|30";
    QTest::newRow("jour changé") << "2026-12-20"
                                 << "20/12/2026"
                                 << "date"
                                 << "2026-12-12|ZZZ|099999|JEAN|Juge|20|Hors stade|30";
    QTest::newRow("club retiré") << "2026-12-20"
                                 << "20/12/2026"
                                 << "club"
                                 << "2026-12-20|ZZZ||JEAN|Juge|20|Hors stade|30";
    QTest::newRow("changé puis remis") << "2026-12-20"
                                       << "20/12/2026"
                                       << "remis"
                                       << "2026-12-20|ZZZ|099999|JEAN|Juge|20|Hors stade|30";
}

// The frame shows the official as stored (a day outside the competition's
// days, no day, a league and a club the lists lack), and a save writes only
// what the user changed: the rest keeps its stored value, but for the
// function's and the sub-domain's edit orders, which are the lists'.
void TestJury::fenetreMontreLeStocke()
{
    QFETCH(QString, date);
    QFETCH(QString, montree);
    QFETCH(QString, changement);
    QFETCH(QString, apres);
    m_db.exec("INSERT INTO tJuryQualif (typedonnee, libdonnee, ordreedit, modifiable) VALUES "
              "(0, 'Juge', 20, 0), (1, 'Hors stade', 30, 0)");
    m_db.exec("INSERT INTO tJury (nocompetition, nolicence, nom, prenom, noclub, noligue, fonction, "
              "ordreeditfonction, sousdomaine, ordreeditsousdomaine, datejury) "
              "VALUES (1, NULL, 'PETIT', 'JEAN', '099999', 'ZZZ', 'Juge', 5, 'Hors stade', 7, ?)",
              {date.isEmpty() ? QVariant() : QVariant(date)});
    FenetreJury w(servicesFenetre(), 1, QStringLiteral("Cross de Vindar"));
    w.DemarrerJury();
    w.show();
    auto *dateJury = w.findChild<QComboBox *>("cboDateJury");
    auto *ligue = w.findChild<QComboBox *>("cboNoLigue");
    auto *club = w.findChild<QCheckBox *>("chkClub");
    auto *fonction = w.findChild<QComboBox *>("cboFonction");
    auto *enregistrer = w.findChild<QPushButton *>("cmdEnregistrer");
    QCOMPARE(dateJury->currentText(), montree);
    QCOMPARE(ligue->currentText(), QStringLiteral("ZZZ"));
    QVERIFY(club->isChecked());
    if (changement == u"fonction" || changement == u"remis") {
        fonction->setFocus();
        fonction->lineEdit()->selectAll();
        QTest::keyClicks(fonction, "Ravitaillement");
        if (changement == u"remis") {
            fonction->lineEdit()->selectAll();
            QTest::keyClicks(fonction, "Juge");
            // The list's "Juge arbitre..." is suggested: Delete drops it.
            QTest::keyClick(fonction, Qt::Key_Delete);
        }
    } else if (changement == u"date") {
        dateJury->setCurrentIndex(dateJury->findText(QStringLiteral("12/12/2026")));
        dateJury->activated(dateJury->currentIndex());
    } else if (changement == u"club") {
        club->click();
    }
    QVERIFY(enregistrer->isVisible());
    QTest::mouseClick(enregistrer, Qt::LeftButton);
    QVERIFY2(m_ui.messages.isEmpty(), qPrintable(m_ui.lastMessage()));
    const QVariantMap l = m_db.rows("SELECT * FROM tJury WHERE nom = 'PETIT'").value(0);
    QStringList valeurs;
    for (const char *champ : {"datejury", "noligue", "noclub", "prenom", "fonction", "ordreeditfonction", "sousdomaine",
                              "ordreeditsousdomaine"})
        valeurs << l.value(QLatin1String(champ)).toString();
    QCOMPARE(valeurs.join(u'|'), apres);
    // Shown again as stored.
    QCOMPARE(dateJury->currentText(), date == apres.section(u'|', 0, 0) ? montree : QStringLiteral("12/12/2026"));
}

void TestJury::completionDuNom_data()
{
    // Keys typed into the name box: letters and digits as text, "<" for
    // Backspace and ">" for Delete; the box's text and its selected part.
    QTest::addColumn<QString>("touches");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("selection");
    QTest::newRow("trois lettres") << "mar"
                                   << "mar" << QString();
    QTest::newRow("quatrième lettre") << "mart"
                                      << "MARTINE"
                                      << "INE";
    QTest::newRow("nom du licencié") << "martin"
                                     << "MARTINE"
                                     << "E";
    QTest::newRow("MARTIN par Suppr") << "martin>"
                                      << "MARTIN" << QString();
    QTest::newRow("MARTIN par retour arrière") << "martin<"
                                               << "MARTIN" << QString();
    QTest::newRow("retour arrière, puis une lettre") << "martin<<e"
                                                     << "MARTIe" << QString();
    QTest::newRow("aucun nom") << "martinx"
                               << "MARTINx" << QString();
    QTest::newRow("chiffre") << "ab12"
                             << "AB12C"
                             << "C";
}

// The name box completes, from its fourth character, on a letter or a digit
// released, from the names of the list as the list writes them; erasing
// completes nothing, so that a name shorter than a listed one can be typed.
void TestJury::completionDuNom()
{
    QFETCH(QString, touches);
    QFETCH(QString, texte);
    QFETCH(QString, selection);
    m_db.exec("DELETE FROM tDEO WHERE nolicence = '456'");
    m_db.exec("INSERT INTO tLicencie (nolicence, nom, prenom) VALUES ('321', 'MARTINE', 'LUCE'), "
              "('654', 'AB12C', 'LEO')");
    m_db.exec("INSERT INTO tDEO (nolicence, libqualif, libqualifreduit, modifiable) VALUES "
              "('321', 'starter', 'STA', 0), ('654', 'starter', 'STA', 0)");
    FenetreJury w(servicesFenetre(), 1, QStringLiteral("Cross de Vindar"));
    w.DemarrerJury();
    w.show();
    auto *nom = w.findChild<QComboBox *>("cboNom");
    QVERIFY(nom->findText(QStringLiteral("MARTIN")) < 0);
    w.actionMenu(0)->trigger();
    nom->setFocus();
    for (const QChar c : touches) {
        if (c == u'<')
            QTest::keyClick(nom, Qt::Key_Backspace);
        else if (c == u'>')
            QTest::keyClick(nom, Qt::Key_Delete);
        else
            QTest::keyClicks(nom, QString(c));
    }
    QCOMPARE(nom->currentText(), texte);
    QCOMPARE(nom->lineEdit()->selectedText(), selection);
}

void TestJury::completionDesListes_data()
{
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("touches");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("selection");
    QTest::newRow("fonction") << "cboFonction"
                              << "jug"
                              << "Juge Arbitre"
                              << "e Arbitre";
    QTest::newRow("sous domaine") << "cboSousDomaine"
                                  << "hor"
                                  << "Hors Stade"
                                  << "s Stade";
    QTest::newRow("qualité") << "cboQualite"
                             << "ja"
                             << "JA - Juge Arbitre"
                             << " - Juge Arbitre";
    QTest::newRow("prénom") << "cboPrenom"
                            << "jea"
                            << "JEAN"
                            << "N";
    QTest::newRow("aucune entrée") << "cboFonction"
                                   << "jux"
                                   << "Jux" << QString();
}

// The function, sub-domain, quality and first-name boxes complete from their
// lists on a letter released, and show the entry as the list writes it.
void TestJury::completionDesListes()
{
    QFETCH(QString, combo);
    QFETCH(QString, touches);
    QFETCH(QString, texte);
    QFETCH(QString, selection);
    m_db.exec("DELETE FROM tJuryQualif");
    m_db.exec("INSERT INTO tJuryQualif (typedonnee, libdonnee, ordreedit, modifiable) VALUES "
              "(0, 'Juge Arbitre', 1, 0), (0, 'Juge de Marche', 2, 0), (1, 'Hors Stade', 1, 0)");
    m_db.exec("INSERT INTO tLicencie (nolicence, nom, prenom) VALUES ('124', 'DUPONT', 'JEANNE')");
    FenetreJury w(servicesFenetre(), 1, QStringLiteral("Cross de Vindar"));
    w.DemarrerJury();
    w.show();
    w.actionMenu(0)->trigger();
    auto *licence = w.findChild<QLineEdit *>("txtLicence");
    QTest::keyClicks(licence, "123");
    QTest::keyClick(licence, Qt::Key_Return);
    auto *c = w.findChild<QComboBox *>(combo);
    QVERIFY(c->isEnabled());
    c->setEditText(QString());
    c->setFocus();
    QTest::keyClicks(c, touches);
    QCOMPARE(c->currentText(), texte);
    QCOMPARE(c->lineEdit()->selectedText(), selection);
    QCOMPARE(c->currentIndex() >= 0, !selection.isEmpty());
}

void TestJury::chaqueLigneStockeeOuDite_data()
{
    QTest::addColumn<QString>("tabulations"); // added to line 30
    QTest::addColumn<bool>("enTete");         // before its values, else after them
    QTest::addColumn<int>("stockes");
    QTest::newRow("vingt tabulations en tête") << QString(20, u'\t') << true << 51;
    QTest::newRow("vingt tabulations en fin") << QString(20, u'\t') << false << 52;
}

// A file of 54 lines, some repeated, one of them shifted by TABs: every
// line is stored or told, and the import says it succeeded only when each
// was stored.
void TestJury::chaqueLigneStockeeOuDite()
{
    QFETCH(QString, tabulations);
    QFETCH(bool, enTete);
    QFETCH(int, stockes);
    QString texte = kEntete;
    for (int i = 3; i <= 54; ++i) {
        // Lines 20 to 29 repeat lines 10 to 19.
        const int n = i >= 20 && i < 30 ? i - 10 : i;
        QString ligne = QStringLiteral("\t\t\tNOM%1\tLuc\tJuge\t\t\t\t\t13/12/2026").arg(n);
        if (i == 30)
            ligne = enTete ? tabulations + ligne : ligne + tabulations;
        texte += ligne + QStringLiteral("\r\n");
    }
    m_ui.answer(Answer::Yes); // keep what was imported
    importer(texte);
    QCOMPARE(compter("SELECT count(*) FROM tJury WHERE nocompetition = 2"), stockes);
    QCOMPARE(compter("SELECT count(*) FROM tJury WHERE nocompetition = 2 AND nom = 'NOM10'"), 2);
    QFile f(dossiers().fichierLog);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString log = fromWindows1252(f.readAll());
    const bool succes = m_ui.lastMessage().endsWith(QStringLiteral("Le jury a été importé avec succès."));
    QCOMPARE(succes, stockes == 52);
    QCOMPARE(log.contains(QStringLiteral("Ligne n° 30\t")), stockes != 52);
    if (stockes != 52)
        QVERIFY(log.contains(QStringLiteral("Nombre d'enreg. lus         : 52")));
}

QTEST_MAIN(TestJury)
#include "tst_jury.moc"
