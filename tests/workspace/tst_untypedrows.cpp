// A row nobody typed, a DNF and a finisher with a time but no place, run
// through every ranking, numbering, count, print and export of a race of each
// kind (cross, road race, race over a fixed duration, Ekiden, race adapted to
// young athletes), driven as a user does.
//
// Each kind's competition is built once; the program then starts on a fresh
// copy of it for each run. The run "tel quel" records what the user sees: the
// tree's counts, the results and team results grids after each numbering and
// ranking, the pages of every print of the workspace's print commands in each
// choice the print dialog offers (as it opens, with a filter, a category or a
// team break, a place limit...), and the files of every export command. A run
// with a row nobody typed ("Nouveau" on the results page, then the page left)
// must show exactly the same. A run with a DNF, and one with a finisher whose
// place was cleared, must leave every other row its number and its order,
// rank the added row after every placed one and print the DNF's status.
//
// The prints are the workspace's print commands and the exports its export
// commands, read from their tables: one added later is run here unnamed.

#include "core/Performance.h"
#include "exchange/TextExport.h"
#include "grid/GridModel.h"
#include "grid/ui/GridView.h"
#include "model/competition/TreeKey.h"
#include "model/competition/cCompetition.h"
#include "model/events/cEpreuve.h"
#include "model/events/cEpreuves.h"
#include "model/races/cCourse.h"
#include "model/races/cCourses.h"
#include "model/results/PageResultatsInd.h"
#include "platform/Database.h"
#include "platform/Zip.h"
#include "printing/ConfigImpression.h"
#include "printing/FenetresImpression.h"
#include "printing/Impression.h"
#include "printing/PrintRequest.h"
#include "printing/reports/PageModel.h"
#include "rules/ClassementEkiden.h"
#include "rules/ClassementEquipe.h"
#include "rules/ContexteCourse.h"
#include "rules/DetailTours.h"
#include "rules/Numerotation.h"
#include "rules/TempsEkiden.h"
#include "shell/Application.h"
#include "shell/CommandesImpression.h"
#include "shell/FenetreExport.h"
#include "shell/MainWindow.h"
#include "shell/MenuNames.h"
#include "testsupport/PageText.h"
#include "testsupport/ProgramRun.h"
#include "testsupport/ScriptedInteraction.h"
#include "testsupport/TestFiles.h"
#include "workspace/ExchangeCommands.h"
#include "workspace/Workspace.h"
#include "workspace/ui/CompetitionWindow.h"
#include "workspace/ui/PageResultatsInd.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <map>

using namespace qp;
using namespace qp::test;
using competition::NodeType;
using printing::CadreImpression;
using results::BoutonRes;
using results::ColRes;

namespace
{

// --- the kinds of race and the runs ------------------------------------------

enum class Sorte { Cross, Route, Duree, Ekiden, Jeunes };
// What a run adds to the competition: nothing, a row nobody typed, a DNF, a
// finisher with a time whose place was cleared.
enum class Ajout { TelQuel, LigneVide, Abandon, SansPlace };

QString nomSorte(Sorte s)
{
    switch (s) {
    case Sorte::Cross:
        return QStringLiteral("cross");
    case Sorte::Route:
        return QStringLiteral("course sur route");
    case Sorte::Duree:
        return QStringLiteral("course en durée");
    case Sorte::Ekiden:
        return QStringLiteral("Ekiden");
    case Sorte::Jeunes:
        return QStringLiteral("épreuve adaptée jeunes");
    }
    return {};
}

QString nomAjout(Ajout a)
{
    switch (a) {
    case Ajout::TelQuel:
        return QStringLiteral("tel quel");
    case Ajout::LigneVide:
        return QStringLiteral("ligne que personne n'a saisie");
    case Ajout::Abandon:
        return QStringLiteral("DNF");
    case Ajout::SansPlace:
        return QStringLiteral("arrivant avec un temps sans place");
    }
    return {};
}

// The runners of an individual race: in arrival order, the third one
// hors-concours. Names long enough to be found alone on a printed line.
struct Coureur {
    const char *nom;
    const char *prenom;
    const char *categorie;
    const char *sexe;
    int equipe; // 0 or 1
    bool hc = false;
};
const Coureur kCoureurs[] = {
    {"MARTINEAU", "Paul", "SE", "M", 0}, {"DURANDEAU", "Léa", "SE", "F", 0}, {"PETITJEAN", "Hugo", "ES", "M", 1, true},
    {"ROUXEL", "Marie", "JU", "F", 1},   {"LEROYER", "Jean", "SE", "M", 1},  {"MOREAUX", "Chloé", "SE", "F", 0},
    {"FOURNIAL", "Luc", "JU", "M", 0},   {"GIRARDOT", "Emma", "ES", "F", 1},
};
// The runner a run adds apart: a woman of the first team, as the others
// entered in the event.
const Coureur kAjoute = {"VASSEURIN", "Claire", "SE", "F", 0};
// The Ekiden team a run adds apart, and its runners' name.
const char *const kEquipeAjoutee = "RELAIS TARDIFS";

const char *const kEquipes[] = {"ASPTT LYONNAISE", "ENTENTE DU SUD"};

// "12'34''" from hhmmss digits.
QString texteTemps(qint32 hhmmss)
{
    return FormaterPerformance(QStringLiteral("xxhxx'xx''"), QString::number(hhmmss)).texte;
}
qint32 hhmmss(qint32 s)
{
    return s / 3600 * 10000 + s / 60 % 60 * 100 + s % 60;
}

// What the user sees, by surface: lines of text.
using Vues = std::map<QString, QStringList>;
// The lines of a grid's rows: a row nobody typed, with its place shown; any
// other row, its cells.
const QString kLigneVide = QStringLiteral("[ligne que personne n'a saisie] place ");
const QString kLigneGrille = QStringLiteral("[grille] ");
// What the print dialog shows in its boxes as it opens.
const QString kDialogue = QStringLiteral("[dialogue] ");

// --- the print windows of the sweep ------------------------------------------

// The options dialog's openings recorded, the pages shown kept.
struct FenetresSweep : printing::FenetresImpression {
    QList<std::pair<printing::Imprimable *, printing::PrintRequest>> ouvertures;
    std::shared_ptr<const reports::PageModel> pages;
    void ouvrirOptions(printing::Imprimable &objet, const printing::PrintRequest &demande) override
    {
        ouvertures.append({&objet, demande});
    }
    void fermerOptions() override {}
    void afficherEtat(std::shared_ptr<const reports::PageModel> p) override { pages = std::move(p); }
    printing::IssueImpression imprimerEtat(const reports::PageModel &) override
    {
        return printing::IssueImpression::Abandonnee;
    }
};

// One choice of the print dialog: the acts on its controls, in order, made
// only when the frame shows them.
struct Geste {
    enum Sorte { Clic, Coche, Option, Saisie, Element } sorte;
    const char *controle;
    QString valeur{};
};
struct ChoixDialogue {
    const char *nom;
    QList<Geste> gestes;
};

// The choices the dialog offers for each frame: as it opens, then each
// filter, break, limit and option a user picks to see fewer or grouped
// rows. A frame not named prints as it opens.
QList<ChoixDialogue> choixDuCadre(CadreImpression cadre)
{
    const Geste filtres{Geste::Clic, "cmdActionResInd(2)"};
    const Geste categories{Geste::Coche, "chkFiltreCateg(0)"};
    const Geste toutesCategories{Geste::Clic, "cmdActionResInd(0)"};
    const Geste equipes{Geste::Coche, "chkFiltreEq(0)"};
    const Geste toutesEquipes{Geste::Clic, "cmdActionResInd(1)"};
    const Geste femmes{Geste::Option, "optSexe(2)"};
    const Geste limite{Geste::Saisie, "txtPlageFin(0)", QStringLiteral("2")};
    switch (cadre) {
    case CadreImpression::ResultatsCourse:
        return {
            {"tel quel", {}},
            {"femmes", {filtres, categories, toutesCategories, femmes}},
            {"rupture par catégorie", {filtres, categories, toutesCategories, {Geste::Coche, "ChkRutptureCateg(0)"}}},
            {"femmes, rupture par catégorie",
             {filtres, categories, toutesCategories, femmes, {Geste::Coche, "ChkRutptureCateg(0)"}}},
            {"rupture par équipe", {filtres, equipes, toutesEquipes, {Geste::Coche, "ChkRutptureEquipe(0)"}}},
            {"places 1 à 2", {limite}},
            {"femmes, places 1 à 2", {filtres, categories, toutesCategories, femmes, limite}},
            {"classement par équipe sous les résultats", {{Geste::Coche, "chkAffichClEq(0)"}}},
            {"filtre enregistré", {{Geste::Element, "cboFiltreIndiv", QStringLiteral("1")}}},
            {"temps maxi", {{Geste::Coche, "chkLimitePerf(0)"}, {Geste::Saisie, "txtLimitePerf", "9999"}}}};
    case CadreImpression::Resultats:
        return {{"tel quel", {}},
                {"femmes",
                 {{Geste::Coche, "chkFiltreCateg(1)"},
                  {Geste::Clic, "cmdActionResIndCompet(0)"},
                  {Geste::Option, "optSexeResIndCompet(2)"}}},
                {"filtres enregistrés", {{Geste::Coche, "chkImpFiltre"}}},
                {"classement par équipe", {{Geste::Coche, "chkAffichClEq(1)"}}}};
    case CadreImpression::Presse:
        return {{"tel quel", {}},
                {"2 athlètes et 1 équipe",
                 {{Geste::Saisie, "txtNbResPresse(0)", "2"}, {Geste::Saisie, "txtNbResPresse(1)", "1"}}}};
    case CadreImpression::Engagements:
        return {{"tel quel", {}},
                {"non présents dans les résultats", {{Geste::Coche, "chkEngagSpecif(4)"}}},
                {"rupture par catégorie",
                 {{Geste::Clic, "cmdActionEngagement(2)"},
                  {Geste::Coche, "chkFiltreCateg(3)"},
                  {Geste::Clic, "cmdActionEngagement(0)"},
                  {Geste::Coche, "ChkRutptureCateg(3)"}}}};
    case CadreImpression::Ekiden:
        return {{"tel quel", {}},
                {"après le 1er relais", {{Geste::Element, "cboParcours", QStringLiteral("1")}}},
                {"après le 2e relais", {{Geste::Element, "cboParcours", QStringLiteral("2")}}},
                {"après le 3e relais", {{Geste::Element, "cboParcours", QStringLiteral("3")}}}};
    default:
        return {{"tel quel", {}}};
    }
}

// --- the sweep -----------------------------------------------------------------

class Balayage
{
public:
    Balayage(Sorte sorte, TempInstall &install, ScriptedInteraction &ui) : m_sorte(sorte), m_install(install), m_ui(ui)
    {
    }
    ~Balayage() { m_app.reset(); }

    bool ekiden() const { return m_sorte == Sorte::Ekiden; }

    // --- building the kind's competition, once --------------------------------

    void construire()
    {
        demarrer();
        const int type = ekiden() ? 1 : m_sorte == Sorte::Route ? 2 : 0;
        m_app->mainWindow().action(shell::menu::nouvelleCompetition(type))->trigger();
        QVERIFY(ws().competition());
        m_noCompetition = ws().competition()->NoCompetition();
        QVERIFY(ws().commandes().run(QStringLiteral("AddEpreuve")));
        QVERIFY(ws().epreuve());
        const qint32 epreuve = ws().epreuve()->NoEpreuveCompetition();
        db().exec(QStringLiteral(
                      "UPDATE tCompetition SET NomCompetition = 'Challenge de la Saône', LieuCompetition "
                      "= 'Lyon', DebutCompetition = '2025-03-09', CompositionAutoEquipe = -1 WHERE NoCompetition = ?"),
                  {m_noCompetition});
        db().exec(QStringLiteral("DELETE FROM tEquipe WHERE NoCompetition = ?"), {m_noCompetition});
        if (ekiden())
            construireEkiden(epreuve);
        else
            construireIndividuel(epreuve);
        if (m_sorte == Sorte::Route)
            construireMasse();
        m_app.reset();
        QFile::remove(m_install.path(QStringLiteral("modele.db")));
        QVERIFY(QFile::copy(base(), m_install.path(QStringLiteral("modele.db"))));
    }

    void construireIndividuel(qint32 epreuve)
    {
        QVERIFY(ws().commandes().run(QStringLiteral("AddCourse")));
        QVERIFY(ws().course());
        m_noCourse = ws().course()->NoCourse();
        const bool duree = m_sorte == Sorte::Duree;
        // Teams of up to four runners, the first two placed of each scoring;
        // two qualified per category and sex.
        db().exec(QStringLiteral("UPDATE tCourse SET NomCourse = ?, DistanceCourse = ?, EpreuveDuree = ?, Duree = ?, "
                                 "DistanceDepart = ?, DistanceTour = ?, OrdreTri = ?, ClassementPT = 'P', "
                                 "NbAthleteInd = 4, NbAthleteEq = 2, NbHInd = -1, NbFInd = -1, NbEtrangerAut = -1, "
                                 "NbQEq = 1 WHERE NoCourse = ?"),
                  {duree ? QStringLiteral("Une heure de la Saône") : QStringLiteral("Course des Brotteaux"),
                   duree ? QVariant() : QVariant(10000), duree ? -1 : 0, duree ? QVariant(10000) : QVariant(),
                   duree ? QVariant(400) : QVariant(), duree ? QVariant(1000) : QVariant(),
                   duree ? QStringLiteral("D") : QStringLiteral("C"), m_noCourse});
        QList<qint64> equipes;
        for (const char *nom : kEquipes)
            equipes << db().insert(QStringLiteral("INSERT INTO tEquipe (NoCompetition, NomEquipe, IndiceEquipe, "
                                                  "NoLigue, NoDept, TypeParticipant, ClassementEq) VALUES "
                                                  "(?, ?, 1, 'ARA', '069', 'CL', 0)"),
                                   {m_noCompetition, QString::fromUtf8(nom)});
        int dossard = 0;
        for (const Coureur &c : kCoureurs) {
            ++dossard;
            const qint64 engagement = engager(epreuve, c, equipes.at(c.equipe), 2 * dossard);
            const qint64 resultat =
                db().insert(QStringLiteral("INSERT INTO tResultat (NoCourse, NoEngagement, "
                                           "Performance, PerformanceN, TpsOfficiel, "
                                           "TpsOfficielFormate, TpsReel, TpsReelFormate) "
                                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                            {m_noCourse, engagement, performance(dossard), performanceN(dossard),
                             duree ? QVariant() : performanceN(dossard), duree ? QVariant() : performance(dossard),
                             duree ? QVariant() : QVariant(performanceN(dossard).toInt() - 5),
                             duree ? QVariant() : QVariant(texteTemps(performanceN(dossard).toInt() - 5))});
            if (duree)
                tours(resultat, dossard);
        }
        if (duree)
            rules::UpdateAllure(db(), rules::chargerContexte(db(), m_noCourse), std::nullopt);
        db().exec(QStringLiteral("INSERT INTO tQualifCourse (NoCourse, Categorie, Sexe, NbAthleteQInd) VALUES "
                                 "(?, 'SE', 'M', 2), (?, 'SE', 'F', 2), (?, 'JU', 'F', 1)"),
                  {m_noCourse, m_noCourse, m_noCourse});
        db().exec(QStringLiteral("INSERT INTO tFiltreIndiv (NoCourse, NomFiltre, Sexe) VALUES (?, 'Féminines', 'F')"),
                  {m_noCourse});
        rules::CalculerPlace(db(), m_noCourse);
        rules::ClasserEquipes(db(), m_noCourse);
    }

    // A second road race competition: a race of 999 typed results with their
    // real times, one short of the thousand that makes a race rank on them.
    void construireMasse()
    {
        Transaction t(db());
        const qint64 compet = db().insert(
            QStringLiteral("INSERT INTO tCompetition (NoTypeCompet, NomCompetition, LieuCompetition, DebutCompetition, "
                           "FormatPerf, NiveauCompet, NoDept) SELECT NoTypeCompet, 'Foulées de masse', 'Villeurbanne', "
                           "'2025-03-09', FormatPerf, NiveauCompet, NoDept FROM tCompetition WHERE NoCompetition = ?"),
            {m_noCompetition});
        const qint64 epreuve = db().insert(
            QStringLiteral("INSERT INTO tEpreuveCompetitionInd (NoCompetition, NomEpreuve) VALUES (?, '10 km')"),
            {compet});
        const qint64 course =
            db().insert(QStringLiteral("INSERT INTO tCourse (NoEpreuveCompetitionInd, NomCourse, DistanceCourse, "
                                       "OrdreEdit, CodeAppel, OrdreTri) SELECT ?, '10 km de masse', 10000, 1, "
                                       "CodeAppel, 'C' FROM tCourse WHERE NoCourse = ?"),
                        {epreuve, m_noCourse});
        for (int i = 1; i <= kMasse; ++i) {
            const qint64 athlete = db().insert(QStringLiteral("INSERT INTO tAthlete (NoCompetition, Nom, Prenom, "
                                                              "Categorie, Sexe) VALUES (?, ?, 'Anne', 'SE', 'F')"),
                                               {compet, QStringLiteral("COUREUSE%1").arg(i, 4, 10, QChar(u'0'))});
            const qint64 engagement = db().insert(QStringLiteral("INSERT INTO tEngagement_Individuel "
                                                                 "(NoEpreuveCompetition, NoAthlete, Dossard, HC, "
                                                                 "TypeEngagement) VALUES (?, ?, ?, 0, 'E')"),
                                                  {epreuve, athlete, 5000 + i});
            const qint32 temps = hhmmss(2400 + i);
            db().exec(QStringLiteral("INSERT INTO tResultat (NoCourse, NoEngagement, Place, Performance, "
                                     "PerformanceN, TpsOfficiel, TpsOfficielFormate, TpsReel, TpsReelFormate) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {course, engagement, i, texteTemps(temps), temps, temps, texteTemps(temps), temps - 3,
                       texteTemps(temps - 3)});
        }
        t.commit();
    }
    static constexpr int kMasse = 999;

    qint64 engager(qint32 epreuve, const Coureur &c, qint64 equipe, int dossard)
    {
        const qint64 athlete = db().insert(
            QStringLiteral("INSERT INTO tAthlete (NoCompetition, Nom, Prenom, Categorie, "
                           "Sexe, NoLicence, AnneeNaissance, NoClub, NoLigue, NoDept) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, '069001', 'ARA', '069')"),
            {m_noCompetition, QString::fromUtf8(c.nom), QString::fromUtf8(c.prenom), QString::fromUtf8(c.categorie),
             QString::fromUtf8(c.sexe), QString::number(700000 + dossard), QStringLiteral("1995")});
        return db().insert(QStringLiteral("INSERT INTO tEngagement_Individuel (NoEpreuveCompetition, NoAthlete, "
                                          "NoEquipe, Dossard, HC, TypeEngagement) VALUES (?, ?, ?, ?, ?, 'E')"),
                           {epreuve, athlete, equipe, dossard, c.hc ? -1 : 0});
    }

    // The performance of the runner of bib `n`: a time 30 s after the one
    // before, or, over a fixed duration, 100 m less.
    QVariant performanceN(int n) const
    {
        return m_sorte == Sorte::Duree ? QVariant(12000 - 100 * n) : QVariant(hhmmss(1800 + 30 * n));
    }
    QString performance(int n) const
    {
        return m_sorte == Sorte::Duree
                   ? FormaterPerformance(QStringLiteral("xxxkmxxxm"), performanceN(n).toString()).texte
                   : texteTemps(performanceN(n).toInt());
    }
    // The laps of a result over a fixed duration.
    void tours(qint64 resultat, int n)
    {
        db().exec(QStringLiteral("INSERT INTO tResultatDetailIndCrDuree (NoResultat, NoTour, TypeTour, PerformanceN, "
                                 "Performance) VALUES (?, 0, 0, 200, '2''00''''')"),
                  {resultat});
        for (int k = 1; k <= 3; ++k)
            db().exec(QStringLiteral("INSERT INTO tResultatDetailIndCrDuree (NoResultat, NoTour, TypeTour, "
                                     "PerformanceN, Performance) VALUES (?, ?, 1, ?, ?)"),
                      {resultat, k, 400 + 10 * n + k, texteTemps(400 + 10 * n + k)});
    }

    void construireEkiden(qint32 epreuve)
    {
        {
            QSqlQuery q = db().query(
                QStringLiteral("SELECT NoCourse FROM tCourse WHERE NoEpreuveCompetitionEk = ? ORDER BY OrdreEdit"),
                {epreuve});
            while (q.next())
                m_relais << q.value(0).toInt();
        }
        QVERIFY(m_relais.size() >= 3);
        // Three teams over the first three legs.
        for (int e = 0; e < 3; ++e)
            equipeEkiden(epreuve, QStringLiteral("RELAIS %1").arg(QStringList{"ALPHA", "BRAVO", "CHARLIE"}.at(e)),
                         10 * (e + 1), 1500 + 20 * e, 3, {});
        for (qint32 relais : std::as_const(m_relais))
            rules::CalculerPlaceRelais(db(), relais);
        rules::CalculerPlaceEkiden(db(), epreuve);
        m_noCourse = m_relais.at(1);
    }

    // A team entry over `courus` legs, each run in `temps` seconds; the leg
    // `statut` (1-based), when given, ends with that status instead.
    void equipeEkiden(qint32 epreuve, const QString &nom, int dossards, int temps, int courus,
                      std::optional<std::pair<int, QString>> statut)
    {
        const qint64 equipe = db().insert(QStringLiteral("INSERT INTO tEquipe (NoCompetition, NomEquipe, IndiceEquipe, "
                                                         "NoLigue, NoDept, TypeParticipant, Categorie, Sexe) VALUES "
                                                         "(?, ?, 1, 'ARA', '069', 'CL', 'SE', 'M')"),
                                          {m_noCompetition, nom});
        const qint64 entree =
            db().insert(QStringLiteral("INSERT INTO tEngagementEkiden (NoEpreuveCompetition, NoEquipe) VALUES (?, ?)"),
                        {epreuve, equipe});
        qint32 cumul = 0;
        for (int k = 1; k <= m_relais.size(); ++k) {
            const qint64 athlete =
                db().insert(QStringLiteral("INSERT INTO tAthlete (NoCompetition, Nom, Prenom, Categorie, Sexe, "
                                           "NoLicence, NoClub, NoLigue, NoDept) VALUES (?, ?, ?, 'SE', 'M', ?, "
                                           "'069001', 'ARA', '069')"),
                            {m_noCompetition, nom.section(u' ', 1) + QStringLiteral("-COUREUR%1").arg(k),
                             QStringLiteral("Relayeur"), QString::number(800000 + dossards + k)});
            const qint64 relais = db().insert(QStringLiteral("INSERT INTO tCompositionRelais (NoEngagement, NoAthlete, "
                                                             "OrdreAthlete, Dossard) VALUES (?, ?, ?, ?)"),
                                              {entree, athlete, k, dossards + k});
            if (k > courus)
                continue;
            if (statut && statut->first == k) {
                if (statut->second.isEmpty()) {
                    // A time at the end of the leg, its place and leg time gone.
                    cumul += temps + 5;
                    db().exec(QStringLiteral("INSERT INTO tResultat (NoCourse, NoCompositionRelais, Performance, "
                                             "PerformanceN) VALUES (?, ?, ?, ?)"),
                              {m_relais.at(k - 1), relais, texteTemps(hhmmss(cumul)), hhmmss(cumul)});
                } else {
                    db().exec(QStringLiteral("INSERT INTO tResultat (NoCourse, NoCompositionRelais, Performance, "
                                             "Place) VALUES (?, ?, ?, 9999991)"),
                              {m_relais.at(k - 1), relais, statut->second});
                }
                return;
            }
            cumul += temps + 7 * k;
            const qint32 parcours = hhmmss(temps + 7 * k);
            db().exec(
                QStringLiteral("INSERT INTO tResultat (NoCourse, NoCompositionRelais, Performance, PerformanceN, "
                               "PerformanceInd, PerformanceIndN) VALUES (?, ?, ?, ?, ?, ?)"),
                {m_relais.at(k - 1), relais, texteTemps(hhmmss(cumul)), hhmmss(cumul), texteTemps(parcours), parcours});
        }
    }

    // --- a run -------------------------------------------------------------------

    // The program on a fresh copy of the competition, with the added row.
    void lancer(Ajout ajout)
    {
        m_app.reset();
        QFile::remove(base());
        QVERIFY(QFile::copy(m_install.path(QStringLiteral("modele.db")), base()));
        QFile(base()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QDir(m_install.path(QStringLiteral("exports"))).removeRecursively();
        QVERIFY(QDir().mkpath(m_install.path(QStringLiteral("exports"))));
        demarrer();
        m_noCompetition = db().scalar(QStringLiteral("SELECT MIN(NoCompetition) FROM tCompetition")).toInt();
        m_noCourse =
            db().scalar(ekiden() ? QStringLiteral("SELECT c.NoCourse FROM tCourse c JOIN "
                                                  "tEpreuveCompetitionEk e ON e.NoEpreuveCompetition = "
                                                  "c.NoEpreuveCompetitionEk ORDER BY c.OrdreEdit LIMIT 1 OFFSET 1")
                                 : QStringLiteral("SELECT MIN(NoCourse) FROM tCourse"))
                .toInt();
        if (ajout == Ajout::Abandon || ajout == Ajout::SansPlace)
            ajouterCoureur(ajout);
        m_noMasse = db().scalar(QStringLiteral("SELECT MAX(NoCompetition) FROM tCompetition")).toInt();
        QList<qint32> competitions{m_noCompetition};
        if (m_noMasse != m_noCompetition)
            competitions << m_noMasse;
        m_app->ouvrirEspace(competitions, 0);
        QVERIFY(fenetre());
        fenetre()->tree()->expandAll();
        if (ajout == Ajout::LigneVide) {
            // "Nouveau" after the last finisher, then another node chosen.
            for (const QString &key : touslesNoeuds())
                if (competition::isNodeType(key, NodeType::IndividualResults)) {
                    cliquer(key);
                    QVERIFY(page());
                    QPushButton &nouveau = page()->bouton(BoutonRes::Nouveau);
                    QVERIFY2(nouveau.isVisible() && nouveau.isEnabled(), qPrintable(key));
                    QTest::mouseClick(&nouveau, Qt::LeftButton);
                }
        }
        cliquer(competition::objectKey(m_noCompetition, NodeType::Competition));
    }

    // The DNF or the finisher whose place was cleared, written as they stand.
    void ajouterCoureur(Ajout ajout)
    {
        const bool abandon = ajout == Ajout::Abandon;
        if (ekiden()) {
            const qint32 epreuve =
                db().scalar(QStringLiteral("SELECT NoEpreuveCompetitionEk FROM tCourse WHERE NoCourse = ?"),
                            {m_noCourse})
                    .toInt();
            {
                QSqlQuery q = db().query(
                    QStringLiteral("SELECT NoCourse FROM tCourse WHERE NoEpreuveCompetitionEk = ? ORDER BY OrdreEdit"),
                    {epreuve});
                m_relais.clear();
                while (q.next())
                    m_relais << q.value(0).toInt();
            }
            // The slowest team: its second runner stops, or finishes with a
            // time whose leg time and place are gone.
            equipeEkiden(epreuve, QString::fromUtf8(kEquipeAjoutee), 90, 1700, 3,
                         std::pair{2, abandon ? QStringLiteral("DNF") : QString()});
            // Its first leg ranked with the others.
            rules::CalculerPlaceRelais(db(), m_relais.first());
            return;
        }
        const qint32 epreuve =
            db().scalar(QStringLiteral("SELECT NoEpreuveCompetitionInd FROM tCourse WHERE NoCourse = ?"), {m_noCourse})
                .toInt();
        const qint64 equipe =
            db().scalar(QStringLiteral("SELECT MIN(NoEquipe) FROM tEquipe WHERE NoCompetition = ?"), {m_noCompetition})
                .toLongLong();
        // A bib among the others': the bib ranges the dialog offers stay.
        const qint64 engagement = engager(epreuve, kAjoute, equipe, 9);
        // The slowest time of the race, or the least distance (the others
        // run laps of 1000 m after a start of 400 m: 3 km 400 at least).
        const int n = m_sorte == Sorte::Duree ? 100 : static_cast<int>(std::size(kCoureurs)) + 2;
        db().exec(QStringLiteral("INSERT INTO tResultat (NoCourse, NoEngagement, Performance, PerformanceN, Place, "
                                 "TpsOfficiel, TpsOfficielFormate) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  {m_noCourse, engagement, abandon ? QStringLiteral("DNF") : performance(n),
                   abandon ? QVariant() : performanceN(n), abandon ? QVariant(9999991) : QVariant(),
                   abandon || m_sorte == Sorte::Duree ? QVariant() : performanceN(n),
                   abandon || m_sorte == Sorte::Duree ? QVariant() : QVariant(performance(n))});
    }

    // --- driving the program -----------------------------------------------------

    void demarrer()
    {
        m_app = demarrerProgramme(m_install, m_ui, [] { return QDateTime(QDate(2025, 3, 10), QTime(9, 0)); });
    }
    QString base() const { return m_install.path(QStringLiteral("base/Vindar.db")); }
    Database &db() { return m_app->context().session.database; }
    workspace::Workspace &ws() { return m_app->workspace(); }
    workspace::CompetitionWindow *fenetre() { return m_app->competitionWindow(); }
    workspace::PageResultatsInd *page()
    {
        return qobject_cast<workspace::PageResultatsInd *>(fenetre()->currentPage());
    }

    void cliquer(const QString &key)
    {
        QTreeWidget *arbre = fenetre()->tree();
        QTreeWidgetItem *i = fenetre()->item(key);
        QVERIFY2(i, qPrintable(key));
        arbre->scrollToItem(i);
        QTest::mouseClick(arbre->viewport(), Qt::LeftButton, {}, arbre->visualItemRect(i).center());
    }
    // The keys of the tree's nodes, in its order.
    QStringList touslesNoeuds()
    {
        QStringList out;
        fenetre()->tree()->expandAll();
        for (QTreeWidgetItemIterator it(fenetre()->tree()); *it; ++it)
            out << fenetre()->keyOf(*it);
        return out;
    }
    // Those of the swept competition.
    QStringList noeuds()
    {
        QStringList out;
        const QString compet = competition::objectKey(m_noCompetition, NodeType::Competition);
        for (const QString &key : touslesNoeuds())
            if (competition::competitionKeyOf(key) == compet)
                out << key;
        return out;
    }
    QString cleDe(NodeType type, qint32 numero)
    {
        for (const QString &key : noeuds())
            if (competition::isNodeType(key, type) && competition::keyNumber(key) == numero)
                return key;
        return {};
    }
    // The results page of the swept race.
    void resultats()
    {
        cliquer(competition::nodeKey(cleDe(NodeType::Race, m_noCourse), NodeType::IndividualResults));
        QVERIFY(page());
    }
    // The texts the boxes showed since `depuis`.
    QStringList boites(qsizetype depuis)
    {
        QStringList out;
        for (qsizetype i = depuis; i < m_ui.messages.size(); ++i)
            out << QStringLiteral("[boîte] ") + m_ui.messages.at(i).text.simplified();
        return out;
    }

    // --- what the user sees ------------------------------------------------------

    // The tree's texts: every node's caption, its counts with it.
    QStringList arbre()
    {
        QStringList out;
        for (const QString &key : noeuds())
            out << fenetre()->item(key)->text(0);
        return out;
    }
    // A grid's rows as shown: the visible columns' texts. A row nobody typed
    // (no bib, no name, no time) shows as such, with its place.
    static QStringList lignesGrille(const grid::GridModel &m)
    {
        QStringList out;
        const auto texte = [&m](int r, const QString &champ) {
            const int c = m.column(champ);
            return c < 0 ? QString() : m.data(m.index(r, c), Qt::DisplayRole).toString().trimmed();
        };
        for (int r = 0; r < m.rowCount(); ++r) {
            if (m.column(QStringLiteral("dossard")) >= 0 && texte(r, QStringLiteral("dossard")).isEmpty() &&
                texte(r, QStringLiteral("nom")).isEmpty() && texte(r, QStringLiteral("performance")).isEmpty() &&
                texte(r, QStringLiteral("performanceind")).isEmpty()) {
                out << kLigneVide + texte(r, QStringLiteral("place"));
                continue;
            }
            QStringList cellules;
            for (int c = 0; c < m.columnCount(); ++c)
                if (m.columnDef(c).visible)
                    cellules << m.data(m.index(r, c), Qt::DisplayRole).toString();
            out << kLigneGrille + cellules.join(u'|');
        }
        return out;
    }
    QStringList grilleResultats()
    {
        resultats();
        return page() ? lignesGrille(*page()->grille().gridModel()) : QStringList{QStringLiteral("pas de page")};
    }

    // Whether the competition, its events and races rank on real times.
    QStringList tempsReels()
    {
        competition::cCompetition &c = *ws().competition();
        QStringList out{QStringLiteral("compétition : %1").arg(c.IsCourseWithTempsReel())};
        for (events::cEpreuve *e : c.epreuves().items()) {
            out << e->NomEpreuve() + QStringLiteral(" : %1").arg(e->IsCourseWithTempsReel());
            for (races::cCourse *course : e->courses().items())
                out << course->NomCourse() + QStringLiteral(" : %1").arg(course->IsCourseWithTempsReel());
        }
        return out;
    }

    // --- the prints --------------------------------------------------------------

    // Every print command from every node of the competition, each request
    // once, in each choice of its dialog.
    void imprimer(Vues &vues, const QString &phase)
    {
        printing::cImpression &moteur = *m_app->impression();
        printing::FenetresImpression *avant = moteur.fenetres();
        FenetresSweep fenetres;
        moteur.setFenetres(&fenetres);
        QSet<QString> vues_;
        for (const QString &key : noeuds()) {
            cliquer(key);
            for (const shell::CommandeImpression &c : shell::commandesImpression()) {
                QList<QVariantList> arguments{QVariantList{}};
                if (c.siVrai != printing::TypeImpression::Aucun)
                    arguments = {QVariantList{false}, QVariantList{true}};
                for (const QVariantList &args : arguments) {
                    fenetres.ouvertures.clear();
                    if (!ws().commandes().run(QLatin1String(c.nom), args)) {
                        vues[phase + QStringLiteral("non conduite : ") + QLatin1String(c.nom)] = {};
                        continue;
                    }
                    const auto ouvertures = fenetres.ouvertures;
                    for (const auto &[objet, demande] : ouvertures) {
                        const QString nom = nomDemande(c, args, demande);
                        if (vues_.contains(nom))
                            continue;
                        vues_.insert(nom);
                        for (const ChoixDialogue &choix : choixDuCadre(demande.cadre))
                            imprimerChoix(vues, phase + nom, *objet, demande, choix, fenetres);
                    }
                }
            }
        }
        moteur.setFenetres(avant);
    }

    QString nomDemande(const shell::CommandeImpression &c, const QVariantList &args,
                       const printing::PrintRequest &d) const
    {
        return QStringLiteral("impression %1%2 (code %3, objet %4, portée %5, épreuve %6, course %7)")
            .arg(QLatin1String(c.nom), args.value(0).toBool() ? QStringLiteral(" oui") : QString())
            .arg(int(d.code))
            .arg(int(d.classe))
            .arg(int(d.portee))
            .arg(d.noEpreuve)
            .arg(d.noCourse);
    }

    void imprimerChoix(Vues &vues, const QString &nom, printing::Imprimable &objet,
                       const printing::PrintRequest &demande, const ChoixDialogue &choix, FenetresSweep &fenetres)
    {
        printing::cImpression &moteur = *m_app->impression();
        printing::ConfigImpression dialogue(db(), m_ui, moteur);
        dialogue.Init(objet, demande);
        QStringList vu;
        // What the frame shows in its boxes as it opens (the last place...).
        for (const QString &n : dialogue.noms()) {
            const printing::Controle &c = dialogue.controle(n);
            if (c.type == printing::TypeControle::Texte && c.visible && visibleDansCadre(dialogue, n))
                vu << kDialogue + n + QStringLiteral(" = ") + c.texte;
        }
        for (const Geste &g : choix.gestes) {
            const QString n = QLatin1String(g.controle);
            if (!dialogue.existe(n) || !dialogue.controle(n).visible || !visibleDansCadre(dialogue, n)) {
                // A choice this frame does not offer.
                if (&g == &choix.gestes.first())
                    return;
                vues[nom + QStringLiteral(" [") + QString::fromUtf8(choix.nom) + QStringLiteral("]")] = {
                    QStringLiteral("le dialogue n'offre pas ") + n};
                return;
            }
            switch (g.sorte) {
            case Geste::Clic:
                dialogue.cliquer(n);
                break;
            case Geste::Coche:
                dialogue.cocher(n, true);
                break;
            case Geste::Option:
                dialogue.choisir(n);
                break;
            case Geste::Saisie:
                dialogue.focusEntre(n);
                dialogue.saisir(n, g.valeur);
                dialogue.focusQuitte(n);
                break;
            case Geste::Element:
                if (dialogue.controle(n).liste.items().size() <= g.valeur.toInt())
                    return;
                dialogue.choisirElement(n, g.valeur.toInt());
                break;
            }
        }
        const qsizetype boites0 = m_ui.messages.size();
        fenetres.pages.reset();
        dialogue.cliquer(QStringLiteral("cmdPrinter(0)"));
        vu << boites(boites0);
        if (fenetres.pages)
            vu << pageText(*fenetres.pages).split(u'\n');
        vues[nom + QStringLiteral(" [") + QString::fromUtf8(choix.nom) + QStringLiteral("]")] = vu;
    }

    // Whether the control sits in the visible frame (or in no frame).
    static bool visibleDansCadre(const printing::ConfigImpression &dialogue, const QString &n)
    {
        QString conteneur = dialogue.controle(n).conteneur;
        while (!conteneur.isEmpty()) {
            if (!dialogue.existe(conteneur) || !dialogue.controle(conteneur).visible)
                return false;
            conteneur = dialogue.controle(conteneur).conteneur;
        }
        return true;
    }

    // --- the exports -------------------------------------------------------------

    void exporter(Vues &vues, const QString &phase, std::optional<exchange::TypeExportation> seul = {})
    {
        for (const workspace::CommandeExport &e : workspace::commandesExport()) {
            if (seul && e.type != *seul)
                continue;
            const QString nom = phase + QStringLiteral("export ") + QLatin1String(e.nom);
            const std::optional<QString> noeud = noeudExporte(e.objet);
            if (!noeud) {
                vues[nom] = {QStringLiteral("non conduite : objet exporté inconnu")};
                continue;
            }
            if (noeud->isEmpty()) {
                vues[nom] = {QStringLiteral("aucun objet de ce genre dans la compétition")};
                continue;
            }
            cliquer(*noeud);
            if (e.objet == workspace::ObjetExporte::Resultat) {
                // The first row of the results grid.
                QVERIFY(page());
                page()->grille().setFocus();
                page()->grille().setCurrentCell(0, int(ColRes::dossard));
            }
            const QString fichier = m_install.path(QStringLiteral("exports/%1%2.%3")
                                                       .arg(QString::number(qHash(phase)))
                                                       .arg(QLatin1String(e.nom))
                                                       .arg(extension(e.type)));
            m_ui.answerFile(fichier);
            QTimer colonnes;
            if (e.type == exchange::TypeExportation::Personnalise) {
                // Every field, rows by race and place.
                colonnes.setInterval(0);
                QObject::connect(&colonnes, &QTimer::timeout, [&colonnes] {
                    auto *f = qobject_cast<shell::FenetreExport *>(QApplication::activeModalWidget());
                    if (!f)
                        return;
                    colonnes.stop();
                    QTest::mouseClick(f->cmdAction(0), Qt::LeftButton);
                    if (f->optTri(1)->isVisible())
                        QTest::mouseClick(f->optTri(1), Qt::LeftButton);
                    QTest::mouseClick(f->cmdAction(2), Qt::LeftButton);
                });
                colonnes.start();
            }
            const qsizetype boites0 = m_ui.messages.size();
            if (!ws().commandes().run(QLatin1String(e.nom))) {
                vues[nom] = {QStringLiteral("non conduite : pas de commande")};
                continue;
            }
            QStringList vu = boites(boites0);
            vu.replaceInStrings(m_install.root(), QStringLiteral("<installation>"));
            vu << lireExport(e.type, fichier);
            vues[nom] = vu;
        }
    }

    // The node an export is asked from: none when the kind of object is not
    // known here; empty when the competition has none.
    std::optional<QString> noeudExporte(workspace::ObjetExporte objet)
    {
        const QString course = cleDe(NodeType::Race, m_noCourse);
        switch (objet) {
        case workspace::ObjetExporte::Competition:
            return competition::objectKey(m_noCompetition, NodeType::Competition);
        case workspace::ObjetExporte::Epreuve:
            return competition::parentObjectKey(course, NodeType::Event);
        case workspace::ObjetExporte::Course:
            return course;
        case workspace::ObjetExporte::ResultatsEquipe:
            return ekiden() ? competition::nodeKey(competition::parentObjectKey(course, NodeType::Event),
                                                   NodeType::EkidenTeamResults)
                            : competition::nodeKey(course, NodeType::RaceTeamResults);
        case workspace::ObjetExporte::Resultat:
            return competition::nodeKey(course, NodeType::IndividualResults);
        }
        return std::nullopt;
    }

    static QString extension(exchange::TypeExportation type)
    {
        switch (type) {
        case exchange::TypeExportation::Competition:
            return QStringLiteral("kzbt");
        case exchange::TypeExportation::Performance:
            return QStringLiteral("zip");
        default:
            return QStringLiteral("txt");
        }
    }

    // The file as the other side reads it: the text's lines, the exchange
    // file's results, the performance file's elements.
    QStringList lireExport(exchange::TypeExportation type, const QString &fichier)
    {
        if (!QFile::exists(fichier))
            return {QStringLiteral("aucun fichier")};
        switch (type) {
        case exchange::TypeExportation::Competition:
            return lireFichierCompetition(fichier);
        case exchange::TypeExportation::Performance:
            return lirePerformances(fichier);
        default: {
            QFile f(fichier);
            if (!f.open(QIODevice::ReadOnly))
                return {QStringLiteral("illisible")};
            QStringDecoder decodeur("windows-1252");
            const QString texte = decodeur(f.readAll());
            return texte.split(QStringLiteral("\r\n"));
        }
        }
    }

    // The results the exchange file carries to the other installation, with
    // their runners.
    QStringList lireFichierCompetition(const QString &fichier)
    {
        Database fichierCompet;
        fichierCompet.open(fichier);
        QStringList out;
        QSqlQuery q = fichierCompet.query(QStringLiteral(
            "SELECT r.NoCourse, COALESCE(CAST(r.Place AS TEXT), '-'), COALESCE(r.Performance, '-'), "
            "COALESCE(r.PerformanceInd, '-'), COALESCE(CAST(COALESCE(e.Dossard, cr.Dossard) AS TEXT), '-'), "
            "COALESCE(a.Nom, '-'), COALESCE(r.Qualif, '') FROM tResultat r LEFT JOIN tEngagement_Individuel e ON "
            "e.NoEngagement = r.NoEngagement LEFT JOIN tCompositionRelais cr ON cr.NoCompositionRelais = "
            "r.NoCompositionRelais LEFT JOIN tAthlete a ON a.NoAthlete = COALESCE(e.NoAthlete, cr.NoAthlete) "
            "ORDER BY r.NoCourse, r.Place IS NULL, r.Place, r.NoResultat"));
        while (q.next()) {
            QStringList cellules;
            for (int i = 0; i < 7; ++i)
                cellules << q.value(i).toString();
            out << cellules.join(u'|');
        }
        q.finish();
        out << QStringLiteral("lignes de résultat : %1")
                   .arg(fichierCompet.scalar(QStringLiteral("SELECT COUNT(*) FROM tResultat")).toInt());
        fichierCompet.close();
        return out;
    }

    // The performance file's elements, one a line.
    QStringList lirePerformances(const QString &fichier)
    {
        const QString dossier = m_install.path(QStringLiteral("exports/xml"));
        QDir(dossier).removeRecursively();
        QDir().mkpath(dossier);
        QStringList out;
        for (const QString &m : zip::memberNames(fichier)) {
            if (const zip::Result r = zip::extractFile(fichier, m, dossier, motDePasse()); !r)
                return {QStringLiteral("illisible : ") + r.error};
            QFile f(dossier + QLatin1Char('/') + m);
            if (!f.open(QIODevice::ReadOnly))
                return {QStringLiteral("illisible")};
            const QString texte = QString::fromUtf8(f.readAll());
            for (const QString &element : texte.split(u'<', Qt::SkipEmptyParts))
                out << QLatin1Char('<') + element.trimmed();
        }
        return out;
    }
    QString motDePasse();

    // --- numbering and ranking ---------------------------------------------------

    // The race's team ranking, plain and for the women, as the team results
    // page shows it after "Calcul place".
    void classerEquipes(Vues &vues, const QString &phase)
    {
        const QString course = cleDe(NodeType::Race, m_noCourse);
        const QString cle = ekiden() ? competition::nodeKey(competition::parentObjectKey(course, NodeType::Event),
                                                            NodeType::EkidenTeamResults)
                                     : competition::nodeKey(course, NodeType::RaceTeamResults);
        const auto grille = [this](const char *nom) -> QStringList {
            auto *vue = fenetre()->currentPage()->findChild<grid::ui::GridView *>(QLatin1String(nom));
            return vue ? lignesGrille(*vue->gridModel()) : QStringList{QStringLiteral("pas de grille")};
        };
        const char *nomGrille = ekiden() ? "dbgDonnee(10)" : "dbgDonnee(8)";
        cliquer(cle);
        QWidget *p = fenetre()->currentPage();
        QVERIFY(p);
        qsizetype boites0 = m_ui.messages.size();
        auto *calcul = p->findChild<QPushButton *>(QStringLiteral("cmdActionResEq(0)"));
        QVERIFY(calcul);
        QTest::mouseClick(calcul, Qt::LeftButton);
        vues[phase + QStringLiteral("classement par équipe")] = boites(boites0) + grille(nomGrille);
        if (!phase.isEmpty())
            return;
        // The women's ranking, kept as a filter (or applied, on an Ekiden).
        auto *sexe = p->findChild<QComboBox *>(QStringLiteral("cboSexe(14)"));
        QVERIFY(sexe);
        sexe->setCurrentIndex(sexe->findText(QStringLiteral("F")));
        boites0 = m_ui.messages.size();
        auto *ajouter = p->findChild<QPushButton *>(ekiden() ? QStringLiteral("cmdActionCritereFiltreClassementEq(0)")
                                                             : QStringLiteral("cmdActionCritereFiltreClassementEq(1)"));
        QVERIFY(ajouter);
        m_ui.answerInput(QStringLiteral("Féminines"));
        QTest::mouseClick(ajouter, Qt::LeftButton);
        if (ekiden())
            QTest::mouseClick(calcul, Qt::LeftButton);
        vues[phase + QStringLiteral("classement par équipe des femmes")] = boites(boites0) + grille(nomGrille);
        cliquer(cle);
    }

    // A results page act and the grid after it.
    void acte(Vues &vues, const QString &nom, const std::function<void()> &faire)
    {
        resultats();
        if (!page())
            return;
        const qsizetype boites0 = m_ui.messages.size();
        faire();
        QStringList vu = boites(boites0);
        vu << grilleResultats();
        vues[nom] = vu;
    }

    // The row of the runner `nom` in the results grid.
    int ligneDe(const QString &nom)
    {
        const grid::GridModel &m = *page()->grille().gridModel();
        for (int r = 0; r < m.rowCount(); ++r)
            if (m.value(r, ColRes::nom).toString() == nom)
                return r;
        return -1;
    }

    // O or N typed on the hors-concours cell of the runner.
    void hc(const QString &nom, bool oui)
    {
        grid::ui::GridView &g = page()->grille();
        const int r = ligneDe(nom);
        QVERIFY2(r >= 0, qPrintable(nom));
        g.setFocus();
        g.setCurrentCell(r, int(ColRes::hc));
        QTest::keyClick(&g, oui ? Qt::Key_O : Qt::Key_N);
    }

    // "Importer des temps...": a list of one time more than the race has rows.
    void listeDeTemps()
    {
        const int lignes = static_cast<int>(std::size(kCoureurs)) + 1;
        QByteArray contenu = "Dossard\tTemps\r\ndossard\tperformancen\r\n";
        for (int i = 1; i <= lignes; ++i)
            contenu +=
                "\t" + QByteArray::number(m_sorte == Sorte::Duree ? 11000 - 100 * i : hhmmss(1500 + 10 * i)) + "\r\n";
        const QString fichier = writeFile(m_install.path(QStringLiteral("exports/temps.txt")), contenu);
        m_ui.answerFile(fichier);
        m_ui.answer(Answer::Yes);
        resultats();
        QVERIFY(ws().commandes().run(QStringLiteral("ImporterTempsRes")));
    }

    // Every numbering and ranking of the race, each followed by the grid,
    // then every print and export again on the places they left.
    void numeroter(Vues &vues, Ajout ajout)
    {
        if (ekiden()) {
            classerEquipes(vues, QStringLiteral("après le classement : "));
            if (ajout == Ajout::TelQuel || ajout == Ajout::LigneVide) {
                acte(vues, QStringLiteral("liste de temps"), [this] { listeDeTemps(); });
                classerEquipes(vues, QStringLiteral("après la liste de temps : "));
            }
            return;
        }
        // First the numberings that keep the places (a finisher without a
        // place stays one), then those that number by performance and in
        // the grid's order.
        const QString hcCoureur = QString::fromUtf8(kCoureurs[1].nom);
        acte(vues, QStringLiteral("O sur Hc"), [this, hcCoureur] { hc(hcCoureur, true); });
        acte(vues, QStringLiteral("N sur Hc"), [this, hcCoureur] { hc(hcCoureur, false); });
        acte(vues, QStringLiteral("Supprimer"), [this] {
            grid::ui::GridView &g = page()->grille();
            const int r = ligneDe(QString::fromUtf8(kCoureurs[4].nom));
            QVERIFY(r >= 0);
            g.setFocus();
            g.setCurrentCell(r, int(ColRes::dossard));
            m_ui.answer(Answer::Yes);
            QTest::mouseClick(&page()->bouton(BoutonRes::Supprimer), Qt::LeftButton);
        });
        acte(vues, QStringLiteral("Ctrl+R"), [this] {
            grid::ui::GridView &g = page()->grille();
            g.setFocus();
            g.setCurrentCell(0, int(ColRes::dossard));
            QTest::keyClick(&g, Qt::Key_R, Qt::ControlModifier);
        });
        acte(vues, QStringLiteral("Calcul place"),
             [this] { QTest::mouseClick(&page()->bouton(BoutonRes::CalculPlace), Qt::LeftButton); });
        acte(vues, QStringLiteral("Calcul des qualifications"),
             [this] { QVERIFY(ws().commandes().run(QStringLiteral("CalculQualifCourse"), {true})); });
        classerEquipes(vues, QStringLiteral("après la numérotation : "));
        vues[QStringLiteral("arbre après la numérotation")] = arbre();
        imprimer(vues, QStringLiteral("après la numérotation : "));
        exporter(vues, QStringLiteral("après la numérotation : "));
        if (ajout == Ajout::TelQuel || ajout == Ajout::LigneVide) {
            // The times of a list over the rows in place order, one more
            // than the rows; then a deletion renumbers.
            acte(vues, QStringLiteral("liste de temps"), [this] { listeDeTemps(); });
            acte(vues, QStringLiteral("Supprimer après la liste de temps"), [this] {
                grid::ui::GridView &g = page()->grille();
                const int r = ligneDe(QString::fromUtf8(kCoureurs[5].nom));
                QVERIFY(r >= 0);
                g.setFocus();
                g.setCurrentCell(r, int(ColRes::dossard));
                m_ui.answer(Answer::Yes);
                QTest::mouseClick(&page()->bouton(BoutonRes::Supprimer), Qt::LeftButton);
            });
            imprimer(vues, QStringLiteral("après la liste de temps : "));
        }
    }

    // An adapted youth race: the box ticked on the race page, then saved.
    void adapterJeunes(Vues &vues)
    {
        cliquer(cleDe(NodeType::Race, m_noCourse));
        QWidget *p = fenetre()->currentPage();
        QVERIFY(p);
        auto *jeunes = p->findChild<QCheckBox *>(QStringLiteral("chkEpAdapteJeune"));
        auto *enregistrer = p->findChild<QPushButton *>(QStringLiteral("cmdActionCourse(0)"));
        QVERIFY(jeunes && enregistrer);
        const qsizetype boites0 = m_ui.messages.size();
        // On the box itself: the row is wider than its caption.
        QTest::mouseClick(jeunes, Qt::LeftButton, {}, QPoint(5, jeunes->height() / 2));
        QVERIFY(jeunes->isChecked());
        QTest::mouseClick(enregistrer, Qt::LeftButton);
        QStringList vu = boites(boites0);
        vu << grilleResultats();
        vues[QStringLiteral("épreuve adaptée jeunes enregistrée")] = vu;
    }

    // The competition of 999 results: whether it ranks on real times, and
    // its performance files.
    void masse(Vues &vues)
    {
        const qint32 principale = m_noCompetition;
        const qint32 course = m_noCourse;
        m_noCompetition = m_noMasse;
        m_noCourse = db().scalar(QStringLiteral("SELECT MIN(c.NoCourse) FROM tCourse c JOIN tEpreuveCompetitionInd e "
                                                "ON e.NoEpreuveCompetition = c.NoEpreuveCompetitionInd WHERE "
                                                "e.NoCompetition = ?"),
                                 {m_noMasse})
                         .toInt();
        cliquer(competition::objectKey(m_noCompetition, NodeType::Competition));
        vues[QStringLiteral("masse : courses aux temps réels")] = tempsReels();
        exporter(vues, QStringLiteral("masse : "), exchange::TypeExportation::Performance);
        m_noCompetition = principale;
        m_noCourse = course;
        cliquer(competition::objectKey(m_noCompetition, NodeType::Competition));
    }

    // Everything, in order.
    Vues balayer(Ajout ajout)
    {
        Vues vues;
        lancer(ajout);
        if (QTest::currentTestFailed())
            return vues;
        if (m_sorte == Sorte::Jeunes)
            adapterJeunes(vues);
        vues[QStringLiteral("arbre")] = arbre();
        vues[QStringLiteral("grille")] = grilleResultats();
        vues[QStringLiteral("courses aux temps réels")] = tempsReels();
        imprimer(vues, {});
        exporter(vues, {});
        classerEquipes(vues, {});
        if (m_noMasse != m_noCompetition)
            masse(vues);
        numeroter(vues, ajout);
        m_app.reset();
        return vues;
    }

private:
    Sorte m_sorte;
    TempInstall &m_install;
    ScriptedInteraction &m_ui;
    std::unique_ptr<shell::Application> m_app;
    qint32 m_noCompetition = 0;
    qint32 m_noMasse = 0; // the road race's competition of 999 results
    qint32 m_noCourse = 0;
    QList<qint32> m_relais;
};

QString Balayage::motDePasse()
{
    return m_app->context().settings.GetMotDePasseExportPerf();
}

// --- comparing what the user sees --------------------------------------------

// The names a run added, as they print.
QStringList nomsAjoutes(Sorte sorte)
{
    if (sorte == Sorte::Ekiden)
        return {QStringLiteral("TARDIFS"), QString::fromUtf8(kEquipeAjoutee)};
    return {QString::fromUtf8(kAjoute.nom)};
}

bool ligneAjoutee(const QString &ligne, const QStringList &noms)
{
    return std::any_of(noms.begin(), noms.end(), [&](const QString &n) { return ligne.contains(n); });
}

// A line of a runner of the fixture (each placed): it names one of them, and
// none of those a run added.
bool ligneDeCoureur(const QString &ligne, Sorte sorte)
{
    if (ligneAjoutee(ligne, nomsAjoutes(sorte)))
        return false;
    if (sorte == Sorte::Ekiden)
        return ligne.contains(QStringLiteral("-COUREUR")) || ligne.contains(QStringLiteral("RELAIS "));
    for (const Coureur &c : kCoureurs)
        if (ligne.contains(QString::fromUtf8(c.nom)))
            return true;
    return false;
}

// The bibs of the runners a run added.
QStringList dossardsAjoutes(Sorte sorte)
{
    if (sorte != Sorte::Ekiden)
        return {QStringLiteral("9")};
    QStringList out;
    for (int k = 1; k <= 6; ++k)
        out << QString::number(90 + k);
    return out;
}

// A row nobody typed: the same, line for line.
QString differenceStricte(const QStringList &attendu, const QStringList &vu)
{
    if (attendu == vu)
        return {};
    for (qsizetype i = 0; i < std::max(attendu.size(), vu.size()); ++i)
        if (attendu.value(i) != vu.value(i))
            return QStringLiteral("ligne %1 : « %2 » attendu, « %3 » vu").arg(i + 1).arg(attendu.value(i), vu.value(i));
    return {};
}

// A row nobody typed: the grids show it after every placed row, without a
// place, or with the place "Nouveau" offers the next finisher where the race
// offers one (every race but one run over a fixed duration, ranked on its
// distances); everything else is the same, line for line.
QString differenceLigneVide(const QStringList &attendu, const QStringList &vu, bool placeOfferte)
{
    QStringList autres;
    bool vide = false;
    for (const QString &l : vu) {
        if (l.startsWith(kLigneVide)) {
            const QString place = l.mid(kLigneVide.size());
            if (!place.isEmpty() && !placeOfferte)
                return QStringLiteral("la ligne que personne n'a saisie a la place %1").arg(place);
            vide = true;
            continue;
        }
        if (vide && l.startsWith(kLigneGrille) && !l.mid(kLigneGrille.size()).section(u'|', 0, 0).isEmpty())
            return QStringLiteral("la ligne que personne n'a saisie est devant « %1 »").arg(l);
        if (!l.startsWith(kLigneGrille))
            vide = false;
        autres << l;
    }
    return differenceStricte(attendu, autres);
}

// The runner a run adds who stops or has no place: in an Ekiden, the added
// team's second runner (its first runs and ranks as any other).
QString coureurArrete(Sorte sorte)
{
    return sorte == Sorte::Ekiden ? QStringLiteral("TARDIFS-COUREUR2") : QString::fromUtf8(kAjoute.nom);
}

// A performance as a sheet or a grid shows it: a time or a distance.
bool portePerformance(const QString &ligne)
{
    static const QRegularExpression perf(QStringLiteral("\\d'\\d\\d''|\\dkm\\d\\d\\dm"));
    return perf.match(ligne).hasMatch();
}

// The surfaces shown once the race was numbered by performance or in the
// grid's order: the finisher without a place has one there, as any other.
bool apresNumerotation(const QString &surface)
{
    static const QStringList numerotations{QStringLiteral("Ctrl+R"), QStringLiteral("Calcul place"),
                                           QStringLiteral("Calcul des qualifications")};
    return numerotations.contains(surface) || surface.startsWith(QStringLiteral("après la numérotation")) ||
           surface.startsWith(QStringLiteral("arbre après la numérotation"));
}

// The DNF and the unplaced finisher: every other line as it was, the added
// runner's lines after every placed runner's of their block, the DNF with
// its status, the unplaced runner without a number where the others have one.
QString differenceAjout(const QString &surface, const QStringList &attendu, const QStringList &vu, Sorte sorte,
                        Ajout ajout)
{
    const QStringList noms = nomsAjoutes(sorte);
    // A count, a statistics table: the added runner counts there as the
    // Part says; the rows of runners and of teams are what is compared.
    if (std::none_of(attendu.begin(), attendu.end(),
                     [&](const QString &l) { return ligneDeCoureur(l, sorte) || l.startsWith(kLigneGrille); }))
        return {};
    // The lines of the added rows, and those that refer to them by their
    // key (the elements of a performance file): an element's first
    // attribute is its key (PAREF="9"), which the others name.
    QSet<QString> cles;
    QSet<qsizetype> ajoutees;
    static const QRegularExpression premiereCle(QStringLiteral("^<\\w+ (\\w+REF=\"[^\"]*\")"));
    for (bool encore = true; encore;) {
        encore = false;
        for (qsizetype i = 0; i < vu.size(); ++i) {
            const QString &l = vu.at(i);
            if (ajoutees.contains(i) ||
                !(ligneAjoutee(l, noms) || std::any_of(cles.begin(), cles.end(), [&](const QString &c) {
                      return l.contains(QLatin1Char(' ') + c);
                  })))
                continue;
            ajoutees.insert(i);
            encore = true;
            if (const QRegularExpressionMatch m = premiereCle.match(l); m.hasMatch())
                cles.insert(m.captured(1));
        }
    }
    // The entry lists print each entry on two lines, the second (in italic:
    // its challenge and marks, its comment and address) naming nobody: it
    // goes with the added entry whose line it follows.
    for (qsizetype i = 1; i < vu.size(); ++i)
        if (ajoutees.contains(i - 1) && !ajoutees.contains(i) && vu.at(i).trimmed().startsWith(QLatin1Char('_')) &&
            vu.at(i).contains(QStringLiteral("Cotisation payée :")))
            ajoutees.insert(i);
    // What the Part lets the added rows change: the counts of rows (the
    // sheets' totals, a break's heading with its number of rows), the
    // print dialog's ranges (a status place ends the place range).
    static const QRegularExpression enteteRupture(QStringLiteral("^\\s*\\*[^*]+\\*\\s+_\\d+_\\s*$"));
    const auto compte = [](const QString &l) {
        return l.contains(QStringLiteral("Nombre d")) || l.contains(QStringLiteral("Total")) ||
               l.startsWith(QStringLiteral("lignes de résultat")) || l.startsWith(kDialogue) ||
               enteteRupture.match(l).hasMatch();
    };
    // A performance file's keys are numbers in the order of its elements:
    // one element more numbers the next ones on.
    static const QRegularExpression cle(QStringLiteral("REF=\"\\d+\""));
    const auto sansCles = [](QString l) { return l.replace(cle, QStringLiteral("REF=\"#\"")); };
    // Once numbered, the finisher without a place has one, and the teams
    // and qualifications count her: only the order is looked at there.
    // Saved as adapted for young athletes, every finisher is placed first,
    // the one without a place too.
    const bool numerote = ajout == Ajout::SansPlace && (apresNumerotation(surface) || sorte == Sorte::Jeunes);
    if (!numerote) {
        QStringList autres;
        for (qsizetype i = 0; i < vu.size(); ++i)
            if (!ajoutees.contains(i) && !compte(vu.at(i)))
                autres << sansCles(vu.at(i));
        QStringList base;
        for (const QString &l : attendu)
            if (!compte(l))
                base << sansCles(l);
        if (const QString d = differenceStricte(base, autres); !d.isEmpty())
            return d;
    }
    // Where the rows are shown in their order: the pages printed, the grids.
    // A file is read by a program, which takes the places it carries.
    const bool montre = surface.contains(QStringLiteral("impression ")) ||
                        std::any_of(vu.begin(), vu.end(), [](const QString &l) { return l.startsWith(kLigneGrille); });
    const QString arrete = coureurArrete(sorte);
    for (qsizetype i = 0; montre && i < vu.size(); ++i) {
        if (!ligneAjoutee(vu.at(i), noms))
            continue;
        // Below it, to the end of its block, no placed runner (a runner
        // with a performance: an entries list is in bib order).
        for (qsizetype j = i + 1; j < vu.size() && !vu.at(j).trimmed().isEmpty(); ++j) {
            if (ligneAjoutee(vu.at(j), noms))
                continue;
            if (!ligneDeCoureur(vu.at(j), sorte))
                break;
            if (!portePerformance(vu.at(j)))
                continue;
            return QStringLiteral("« %1 » classé devant « %2 »").arg(vu.at(i).simplified(), vu.at(j).simplified());
        }
        if (!vu.at(i).contains(arrete))
            continue;
        const QString champs = vu.at(i).simplified();
        const bool tempsImprimes = std::any_of(attendu.begin(), attendu.end(), portePerformance);
        if (ajout == Ajout::Abandon && tempsImprimes && !champs.contains(QStringLiteral("DNF")))
            return QStringLiteral("« %1 » sans son statut DNF").arg(champs);
        // A number first: a place, or a place in the category.
        static const QRegularExpression nombre(QStringLiteral("^\\d+$"));
        const auto numero = [](const QString &l) {
            return nombre.match(l.simplified().section(u' ', 0, 0).remove(u'*')).hasMatch();
        };
        if (ajout == Ajout::SansPlace && !numerote && tempsImprimes && numero(champs) &&
            !dossardsAjoutes(sorte).contains(champs.section(u' ', 0, 0))) {
            const bool numerotees = std::any_of(attendu.begin(), attendu.end(), [&](const QString &l) {
                return ligneDeCoureur(l, sorte) && numero(l);
            });
            if (numerotees)
                return QStringLiteral("« %1 » numéroté sans place").arg(champs);
        }
    }
    return {};
}

// With QP_VUES_BALAYAGE naming a folder, what each run saw is written there,
// one file a run, to look at or compare by hand.
void ecrireVues(const QString &run, const Vues &vues)
{
    const QString dossier = qEnvironmentVariable("QP_VUES_BALAYAGE");
    if (dossier.isEmpty())
        return;
    QFile f(dossier + QLatin1Char('/') + run + QStringLiteral(".txt"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    for (const auto &[surface, lignes] : vues)
        f.write(
            (QStringLiteral("=== ") + surface + QLatin1Char('\n') + lignes.join(QLatin1Char('\n')) + QLatin1Char('\n'))
                .toUtf8());
}

} // namespace

class TestUntypedRows : public QObject
{
    Q_OBJECT

    ScriptedInteraction m_ui;
    std::map<Sorte, std::unique_ptr<TempInstall>> m_installations;
    std::map<Sorte, Vues> m_telQuel;

    Vues &telQuel(Sorte sorte)
    {
        auto it = m_telQuel.find(sorte);
        if (it == m_telQuel.end()) {
            Balayage b(sorte, *m_installations.at(sorte), m_ui);
            it = m_telQuel.emplace(sorte, b.balayer(Ajout::TelQuel)).first;
            ecrireVues(nomSorte(sorte) + QStringLiteral(", ") + nomAjout(Ajout::TelQuel), it->second);
        }
        return it->second;
    }

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void sameForTheUser_data();
    void sameForTheUser();
};

void TestUntypedRows::initTestCase()
{
    exigerOutilsImpression(false);
    for (Sorte s : {Sorte::Cross, Sorte::Route, Sorte::Duree, Sorte::Ekiden, Sorte::Jeunes}) {
        auto install = std::make_unique<TempInstall>();
        Balayage b(s, *install, m_ui);
        b.construire();
        QVERIFY2(!QTest::currentTestFailed(), qPrintable(nomSorte(s)));
        m_installations.emplace(s, std::move(install));
    }
}

void TestUntypedRows::cleanupTestCase()
{
    m_telQuel.clear();
    m_installations.clear();
}

void TestUntypedRows::sameForTheUser_data()
{
    QTest::addColumn<int>("sorte");
    QTest::addColumn<int>("ajout");
    for (Sorte s : {Sorte::Cross, Sorte::Route, Sorte::Duree, Sorte::Ekiden, Sorte::Jeunes})
        for (Ajout a : {Ajout::LigneVide, Ajout::Abandon, Ajout::SansPlace})
            QTest::newRow(qPrintable(nomSorte(s) + QStringLiteral(", ") + nomAjout(a))) << int(s) << int(a);
}

void TestUntypedRows::sameForTheUser()
{
    QFETCH(int, sorte);
    QFETCH(int, ajout);
    const auto s = Sorte(sorte);
    const auto a = Ajout(ajout);
    const Vues &attendu = telQuel(s);
    QVERIFY(!QTest::currentTestFailed());
    Balayage b(s, *m_installations.at(s), m_ui);
    const Vues vu = b.balayer(a);
    QVERIFY(!QTest::currentTestFailed());
    ecrireVues(nomSorte(s) + QStringLiteral(", ") + nomAjout(a), vu);
    QStringList fautes;
    QStringList ouvertes;
    for (const auto &[surface, lignes] : vu) {
        if (surface.contains(QStringLiteral("non conduite")) ||
            (!lignes.isEmpty() && lignes.first().startsWith(QStringLiteral("non conduite"))) ||
            (!lignes.isEmpty() && lignes.first().startsWith(QStringLiteral("le dialogue n'offre pas")))) {
            fautes << surface + QStringLiteral(" : ") + lignes.value(0);
            continue;
        }
        const auto it = attendu.find(surface);
        if (it == attendu.end()) {
            fautes << surface + QStringLiteral(" : absent du balayage tel quel");
            continue;
        }
        QString d;
        if (a == Ajout::LigneVide) {
            // A time list fills the row left open as any row without a
            // time: one time fewer goes to a new row, and the box says so.
            QStringList base = it->second;
            QStringList lu = lignes;
            if (surface == QLatin1String("liste de temps")) {
                const auto boite = [](const QString &l) { return l.startsWith(QStringLiteral("[boîte] ")); };
                base.removeIf(boite);
                lu.removeIf(boite);
            }
            d = differenceLigneVide(base, lu, s != Sorte::Duree);
        } else {
            d = differenceAjout(surface, it->second, lignes, s, a);
        }
        if (d.isEmpty())
            continue;
        // Known and left: in a race adapted for young athletes every row
        // has place 1, the row "Nouveau" leaves too, and the grid orders the
        // equal places otherwise when such a row is there.
        if (a == Ajout::LigneVide && s == Sorte::Jeunes)
            ouvertes << surface + QStringLiteral(" : ") + d;
        else
            fautes << surface + QStringLiteral(" : ") + d;
    }
    for (const auto &[surface, lignes] : attendu)
        if (!vu.count(surface) && (a == Ajout::LigneVide || !surface.contains(QStringLiteral("liste de temps"))))
            fautes << surface + QStringLiteral(" : absent avec l'ajout");
    // Each surface that differs, on a line of its own (a failure's message
    // is cut short).
    for (const QString &f : std::as_const(fautes))
        qWarning().noquote() << f;
    for (const QString &f : std::as_const(ouvertes))
        qWarning().noquote() << QStringLiteral("(connu) ") + f;
    QVERIFY2(fautes.isEmpty(), qPrintable(QStringLiteral("%1 surfaces differ (above)").arg(fautes.size())));
    if (!ouvertes.isEmpty())
        QEXPECT_FAIL("", "a race adapted for young athletes orders its equal places otherwise", Continue);
    QVERIFY2(ouvertes.isEmpty(), qPrintable(QStringLiteral("%1 known surfaces differ (above)").arg(ouvertes.size())));
}

QP_PROGRAM_TEST_MAIN(TestUntypedRows)
#include "tst_untypedrows.moc"
