// A row nobody typed, a DNF and a finisher with a time but no place, run
// through every ranking, numbering, count, print and export of a race of each
// kind (cross, road race, race over a fixed duration, Ekiden, race adapted to
// young athletes), driven as a user does; then the bib and time lists (a
// missing bib answered "Oui", with and without this workstation's range in
// force), the result ranges of several workstations, "Nouveau", the barcode
// reader and a bib list after a hors-concours finisher, "Nouveau" in every
// kind of race, a real time typed alone, every numbering (by performance, by
// place after a hors-concours change from the results or the entries and
// after a deletion, after a hors-concours bib typed, Ctrl+R and the race's
// split in the grid's order, a bib list of laps, an Ekiden leg, by closed
// ranges, by real time after a results import) with and without the open
// row after "Effacer des places", and the real-time flag, each followed by
// every print and export.
//
// What is right is counted by hand, here: the standing of each race after
// each act (who holds which place, who has none) and its counts. Every
// surface is read back against it: the results grid, the base, the tree's
// counts, the results prints with the range their dialog proposes (a
// race's, a leg's, the competition's with each of its races, the press with
// the first places of each), the exchange file and the results export, the
// statistics' totals. On every
// surface that shows places no two rows that are not hors-concours hold one
// place, and the places read 1..N without a gap; every row somebody typed is
// counted, printed and exported, no row nobody typed is.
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
// rank the added row after every placed one, print the DNF's status and count
// the added runner once in each count she belongs to.
//
// The prints are the workspace's print commands and the exports its export
// commands, read from their tables: one added later is run here unnamed. A
// command the program registers outside the table that asks for a print
// (every command is run to see, whatever its name), or one of the table that
// opens no print from any node, fails. The numberings are the program's
// callers of the rules' numbering, read from its sources: each is driven by a
// scenario that names it, and one added later without a scenario fails by
// its name.

#include "core/Performance.h"
#include "core/Settings.h"
#include "exchange/TextExport.h"
#include "grid/GridModel.h"
#include "grid/ui/GridView.h"
#include "model/competition/TreeKey.h"
#include "model/competition/cCompetition.h"
#include "model/events/EntriesGrid.h"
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
#include "rules/GestionReseau.h"
#include "rules/Numerotation.h"
#include "rules/TempsEkiden.h"
#include "shell/Application.h"
#include "shell/CommandesImpression.h"
#include "shell/FenetreExport.h"
#include "shell/MainWindow.h"
#include "shell/MenuNames.h"
#include "testsupport/DatabaseRows.h"
#include "testsupport/GridTyping.h"
#include "testsupport/PageText.h"
#include "testsupport/ProgramRun.h"
#include "testsupport/ScriptedInteraction.h"
#include "testsupport/SourceCallers.h"
#include "testsupport/TestFiles.h"
#include "workspace/ExchangeCommands.h"
#include "workspace/PopupMenus.h"
#include "workspace/Workspace.h"
#include "workspace/ui/CompetitionWindow.h"
#include "workspace/ui/PageResultatsInd.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <map>
#include <set>
#include <vector>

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
// Runner i of kCoureurs wears bib 2 (i + 1).
int dossardDe(std::size_t i)
{
    return 2 * static_cast<int>(i + 1);
}
// The runner a run adds apart: a woman of the first team, as the others
// entered in the event, bib 9.
const Coureur kAjoute = {"VASSEURIN", "Claire", "SE", "F", 0};
constexpr int kDossardAjoute = 9;
// Runners entered without a result, whom the lists and the typing of the
// scenarios bring in: bibs 11 and 13.
const Coureur kInscrits[] = {{"BLANCHETEAU", "Marc", "SE", "M", 1}, {"CHEVALLIER", "Anne", "JU", "F", 0}};
int dossardInscrit(std::size_t i)
{
    return 11 + 2 * static_cast<int>(i);
}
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
// The lines of a grid's rows: its visible columns' fields first; a row
// nobody typed, with its place (and its position in its range where the
// grid shows it); any other row, its cells.
const QString kColonnes = QStringLiteral("[colonnes] ");
const QString kLigneVide = QStringLiteral("[ligne que personne n'a saisie] place ");
const QString kPosition = QStringLiteral(" position ");
const QString kLigneGrille = QStringLiteral("[grille] ");
// What the print dialog shows in its boxes as it opens.
const QString kDialogue = QStringLiteral("[dialogue] ");
// What a run records of the print commands: those that opened a print.
const QString kCommandesOuvrantes = QStringLiteral("[commandes] qui ouvrent une impression");
// The race of the results page, then the races of the competition in the
// tree's order.
const QString kCourses = QStringLiteral("[courses]");
// This workstation's name.
const QString kPoste = QStringLiteral("POSTE1");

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
const QString kTelQuel = QStringLiteral("tel quel");
// The real times printed, where the dialog offers them: every row as it
// opens too.
const QString kTempsReels = QStringLiteral("temps réels");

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
            {"temps maxi", {{Geste::Coche, "chkLimitePerf(0)"}, {Geste::Saisie, "txtLimitePerf", "9999"}}},
            {"temps réels", {{Geste::Coche, "chkImprimeTempsReel(0)"}}}};
    case CadreImpression::Resultats:
        return {{"tel quel", {}},
                {"femmes",
                 {{Geste::Coche, "chkFiltreCateg(1)"},
                  {Geste::Clic, "cmdActionResIndCompet(0)"},
                  {Geste::Option, "optSexeResIndCompet(2)"}}},
                {"filtres enregistrés", {{Geste::Coche, "chkImpFiltre"}}},
                {"classement par équipe", {{Geste::Coche, "chkAffichClEq(1)"}}},
                {"temps réels", {{Geste::Coche, "chkImprimeTempsReel(2)"}}}};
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

// --- what is right, counted by hand --------------------------------------------

std::optional<qint32> nombre(const QString &texte)
{
    bool ok = false;
    const qint32 n = texte.trimmed().toInt(&ok);
    return ok ? std::optional<qint32>(n) : std::nullopt;
}

// A row of a race as it must stand: its runner (his bib; "-" a row with a
// time and no runner; "~" one whose only value is a real time; "_" a row
// nobody typed), its place (none, a place or a status code) and whether he
// runs hors-concours. A row nobody typed may
// have a position in a range, or a place left open: none, or the place after
// the last typed row (the one "Nouveau" offers the next finisher).
struct Rang {
    QString coureur;
    std::optional<qint32> place;
    bool hc = false;
    std::optional<qint32> position;
    bool positionDite = false; // the position is checked (none when `position` is empty)
    bool placeOuverte = false;
    bool facultatif = false; // the row may be there or not

    bool saisi() const { return coureur != QLatin1String("_"); }
    bool sansCoureur() const { return coureur == QLatin1String("-") || coureur == QLatin1String("~"); }
    bool statut() const { return place && *place >= kCodeDNF; }
};
using Classement = QList<Rang>;

// A standing written by hand: "2:1 4:2 6:3h 9:DNF 9:- _:8 _:-/1 _:* ?_:-",
// a bib (or "-", "~", "_"), its place ("-" none, "DNF" the status, "*" none or
// the next one), "h" for a runner hors-concours, "/n" its position in a
// range ("/-" none), "?" first for a row that may be there or not.
Classement classement(const QString &texte)
{
    Classement out;
    for (QString mot : texte.split(u' ', Qt::SkipEmptyParts)) {
        Rang r;
        if (mot.startsWith(u'?')) {
            r.facultatif = true;
            mot.remove(0, 1);
        }
        r.coureur = mot.section(u':', 0, 0);
        QString place = mot.section(u':', 1).section(u'/', 0, 0);
        if (mot.contains(u'/')) {
            r.positionDite = true;
            r.position = nombre(mot.section(u'/', 1));
        }
        if (place.endsWith(u'h')) {
            r.hc = true;
            place.chop(1);
        }
        if (place == QLatin1String("DNF"))
            r.place = kCodeDNF;
        else if (place == QLatin1String("*"))
            r.placeOuverte = true;
        else if (place != QLatin1String("-"))
            r.place = place.toInt();
        out << r;
    }
    return out;
}

// The acts of a run, in order, and the surfaces shown after each.
enum class Etape {
    Depart,           // as the competition opens (an adapted youth race: once saved so)
    HcOui,            // O typed on DURANDEAU's hors-concours cell
    HcNon,            // then N
    Suppression,      // "Supprimer" on LEROYER
    Renumerotee,      // Ctrl+R
    Classee,          // "Calcul place"
    Qualifiee,        // "Calcul des qualifications", and the prints after the numberings
    Liste,            // a time list of two times more than the rows
    ListeSuppression, // "Supprimer" on MOREAUX after it, and the prints then
};

Etape etapeDe(const QString &surface)
{
    static const std::map<QString, Etape> actes{
        {QStringLiteral("O sur Hc"), Etape::HcOui},
        {QStringLiteral("N sur Hc"), Etape::HcNon},
        {QStringLiteral("Supprimer"), Etape::Suppression},
        {QStringLiteral("Ctrl+R"), Etape::Renumerotee},
        {QStringLiteral("Calcul place"), Etape::Classee},
        {QStringLiteral("Calcul des qualifications"), Etape::Qualifiee},
        {QStringLiteral("arbre après la numérotation"), Etape::Qualifiee},
        {QStringLiteral("liste de temps"), Etape::Liste},
        {QStringLiteral("Supprimer après la liste de temps"), Etape::ListeSuppression}};
    if (const auto it = actes.find(surface); it != actes.end())
        return it->second;
    if (surface.startsWith(QStringLiteral("après la numérotation")))
        return Etape::Qualifiee;
    if (surface.startsWith(QStringLiteral("après la liste de temps")))
        return Etape::ListeSuppression;
    return Etape::Depart;
}

// The individual race of the fixture after each act (bib 2 MARTINEAU to 16
// GIRARDOT in arrival order, PETITJEAN hors-concours), counted by hand.
QString classementIndividuel(Etape e, bool jeunes)
{
    switch (e) {
    case Etape::Depart:
    case Etape::HcNon:
        return jeunes ? QStringLiteral("2:1 4:1 6:1h 8:1 10:1 12:1 14:1 16:1")
                      : QStringLiteral("2:1 4:2 6:3h 8:3 10:4 12:5 14:6 16:7");
    case Etape::HcOui:
        // DURANDEAU hors-concours: she and PETITJEAN share ROUXEL's number.
        return jeunes ? QStringLiteral("2:1 4:1h 6:1h 8:1 10:1 12:1 14:1 16:1")
                      : QStringLiteral("2:1 4:2h 6:2h 8:2 10:3 12:4 14:5 16:6");
    case Etape::Suppression:
    case Etape::Renumerotee:
    case Etape::Classee:
    case Etape::Qualifiee:
        // LEROYER deleted.
        return jeunes ? QStringLiteral("2:1 4:1 6:1h 8:1 12:1 14:1 16:1")
                      : QStringLiteral("2:1 4:2 6:3h 8:3 12:4 14:5 16:6");
    case Etape::Liste:
        // Nine times over seven rows: two rows with a time and no runner.
        return jeunes ? QStringLiteral("2:1 4:1 6:1h 8:1 12:1 14:1 16:1 -:1 -:1")
                      : QStringLiteral("2:1 4:2 6:3h 8:3 12:4 14:5 16:6 -:7 -:8");
    case Etape::ListeSuppression:
        // MOREAUX deleted.
        return jeunes ? QStringLiteral("2:1 4:1 6:1h 8:1 14:1 16:1 -:1 -:1")
                      : QStringLiteral("2:1 4:2 6:3h 8:3 14:4 16:5 -:6 -:7");
    }
    return {};
}

// The row a run adds, as it stands after each act, counted by hand.
QString rangAjoute(Sorte s, Ajout a, Etape e)
{
    switch (a) {
    case Ajout::TelQuel:
        return {};
    case Ajout::LigneVide:
        // The time list fills it as any row without a time: it is then the
        // first row with a time and no runner, as in the run "tel quel".
        if (e == Etape::Liste || e == Etape::ListeSuppression)
            return {};
        // No place over a fixed duration; none once saved as adapted for
        // young athletes.
        if (s == Sorte::Duree || s == Sorte::Jeunes)
            return QStringLiteral("_:-");
        switch (e) {
        case Etape::Depart:
        case Etape::HcNon:
            return QStringLiteral("_:8");
        case Etape::HcOui:
        case Etape::Suppression:
        case Etape::Renumerotee:
            return QStringLiteral("_:7");
        default:
            // Numbered by performance, it loses its place.
            return QStringLiteral("_:-");
        }
    case Ajout::Abandon:
        return QStringLiteral("9:DNF");
    case Ajout::SansPlace:
        if (s == Sorte::Jeunes)
            return QStringLiteral("9:1");
        // Numbered after every placed row from the first renumbering on.
        switch (e) {
        case Etape::Depart:
            return QStringLiteral("9:-");
        case Etape::HcNon:
            return QStringLiteral("9:8");
        default:
            return QStringLiteral("9:7");
        }
    }
    return {};
}

// The legs of the Ekiden, in order: three teams over the first three, the
// team a run adds on the first two (its second runner stops, or has a time
// and no leg time), every leg's open row at the place after its last runner.
QList<Classement> classementsEkiden(Ajout a)
{
    QStringList legs{QStringLiteral("11:1 21:2 31:3"),
                     QStringLiteral("12:1 22:2 32:3"),
                     QStringLiteral("13:1 23:2 33:3"),
                     QString(),
                     QString(),
                     QString()};
    if (a == Ajout::Abandon || a == Ajout::SansPlace)
        legs[0] += QStringLiteral(" 91:4");
    if (a == Ajout::Abandon)
        legs[1] += QStringLiteral(" 92:DNF");
    if (a == Ajout::SansPlace)
        legs[1] += QStringLiteral(" 92:-");
    if (a == Ajout::LigneVide)
        for (QString &l : legs)
            l += l.isEmpty() ? QStringLiteral("_:1") : QStringLiteral(" _:4");
    QList<Classement> out;
    for (const QString &l : std::as_const(legs))
        out << classement(l);
    return out;
}

// The races of a run of the sweep, in the tree's order, after act `e`.
QList<Classement> classementsAttendus(Sorte s, Ajout a, Etape e)
{
    if (s == Sorte::Ekiden)
        return classementsEkiden(a);
    return {classement(classementIndividuel(e, s == Sorte::Jeunes) + QLatin1Char(' ') + rangAjoute(s, a, e))};
}

// The bib of the runner a printed line names, when it names one.
std::optional<QString> dossardNomme(const QString &ligne)
{
    static const QRegularExpression relayeur(QStringLiteral("\\b(ALPHA|BRAVO|CHARLIE|DELTA|TARDIFS)-COUREUR(\\d)"));
    if (const QRegularExpressionMatch m = relayeur.match(ligne); m.hasMatch()) {
        static const std::map<QString, int> equipes{{QStringLiteral("ALPHA"), 10},
                                                    {QStringLiteral("BRAVO"), 20},
                                                    {QStringLiteral("CHARLIE"), 30},
                                                    {QStringLiteral("DELTA"), 40},
                                                    {QStringLiteral("TARDIFS"), 90}};
        return QString::number(equipes.at(m.captured(1)) + m.captured(2).toInt());
    }
    const auto nomme = [&ligne](const char *nom) {
        static QHash<const char *, QRegularExpression> motifs;
        auto it = motifs.find(nom);
        if (it == motifs.end())
            it = motifs.insert(nom, QRegularExpression(QStringLiteral("\\b%1\\b").arg(QString::fromUtf8(nom))));
        return it->match(ligne).hasMatch();
    };
    for (std::size_t i = 0; i < std::size(kCoureurs); ++i)
        if (nomme(kCoureurs[i].nom))
            return QString::number(dossardDe(i));
    if (nomme(kAjoute.nom))
        return QString::number(kDossardAjoute);
    for (std::size_t i = 0; i < std::size(kInscrits); ++i)
        if (nomme(kInscrits[i].nom))
            return QString::number(dossardInscrit(i));
    return std::nullopt;
}

// Whether the bib is an athlete's (the statistics count athletes).
bool dossardAthlete(const QString &dossard)
{
    const int n = dossard.toInt();
    if (n == kDossardAjoute || n == dossardInscrit(0) || n == dossardInscrit(1))
        return true;
    for (std::size_t i = 0; i < std::size(kCoureurs); ++i)
        if (n == dossardDe(i))
            return true;
    return false;
}

// --- reading what a surface shows ------------------------------------------------

// A row as a surface shows it: the runner (as in Rang), the number shown,
// whether it is shown hors-concours, the position in a range where shown.
struct RangVu {
    QString coureur;
    std::optional<qint32> place;
    bool hc = false;
    std::optional<qint32> position;

    bool saisi() const { return coureur != QLatin1String("_"); }
};
// The rows of one race, or of one block of a print (a category, a team, a
// stored filter); race 0 when the surface does not say which.
struct Bloc {
    qint32 course = 0;
    QList<RangVu> rangs;
};
enum class Genre { Grille, Base, Impression, Echange, ExportTexte, Autre };

QString textePlace(std::optional<qint32> p)
{
    if (!p)
        return QStringLiteral("sans place");
    if (*p >= kCodeDNF)
        return QStringLiteral("au statut %1").arg(*p);
    return QStringLiteral("place %1").arg(*p);
}

// The results grid: its fields line, its rows.
Bloc lireGrille(const QStringList &lignes)
{
    Bloc b;
    QStringList champs;
    for (const QString &l : lignes) {
        if (l.startsWith(kColonnes)) {
            champs = l.mid(kColonnes.size()).split(u'|');
        } else if (l.startsWith(kLigneVide)) {
            RangVu r{QStringLiteral("_")};
            const QString suite = l.mid(kLigneVide.size());
            r.place = nombre(suite.section(kPosition, 0, 0));
            if (suite.contains(kPosition))
                r.position = nombre(suite.section(kPosition, 1));
            b.rangs << r;
        } else if (l.startsWith(kLigneGrille)) {
            const QStringList cellules = l.mid(kLigneGrille.size()).split(u'|');
            const auto cellule = [&](const char *champ) {
                const qsizetype i = champs.indexOf(QLatin1String(champ));
                return i < 0 ? QString() : cellules.value(i).trimmed();
            };
            RangVu r;
            r.coureur = cellule("dossard").isEmpty() ? QStringLiteral("-") : cellule("dossard");
            r.place = nombre(cellule("place"));
            r.hc = cellule("hc") == QLatin1String("Oui");
            r.position = nombre(cellule("placeplage"));
            b.rangs << r;
        }
    }
    return b;
}

bool estGrilleResultats(const QStringList &lignes)
{
    return std::any_of(lignes.begin(), lignes.end(), [](const QString &l) {
        return l.startsWith(kColonnes) && l.split(u'|').contains(QStringLiteral("dossard")) &&
               (l.contains(QStringLiteral("[colonnes] place|")));
    });
}

// The base: "[base] race|runner|place|hc|position".
const QString kBase = QStringLiteral("[base] ");
QList<Bloc> lireBase(const QStringList &lignes)
{
    std::map<qint32, Bloc> parCourse;
    for (const QString &l : lignes) {
        if (!l.startsWith(kBase))
            continue;
        const QStringList c = l.mid(kBase.size()).split(u'|');
        Bloc &b = parCourse[c.value(0).toInt()];
        b.course = c.value(0).toInt();
        b.rangs << RangVu{c.value(1), nombre(c.value(2)), c.value(3) == QLatin1String("1"), nombre(c.value(4))};
    }
    QList<Bloc> out;
    for (auto &[no, b] : parCourse)
        out << b;
    return out;
}

// A performance as a sheet or a grid shows it: a time or a distance.
bool portePerformance(const QString &ligne)
{
    static const QRegularExpression perf(QStringLiteral("\\d'\\d\\d''|\\dkm\\d\\d\\dm"));
    return perf.match(ligne).hasMatch();
}

// A results print: the rows under each header "*Pl.*" that names runners,
// in blocks (a heading between rows starts another, a race's heading, its
// name and distance in bold, too); the number in the place column, "HC",
// or none. The team rows printed under the results are not read.
QList<Bloc> lireImpression(const QStringList &lignes, qint32 course)
{
    QList<Bloc> blocs;
    Bloc courant{course, {}};
    const auto fermer = [&] {
        if (!courant.rangs.isEmpty())
            blocs << courant;
        courant.rangs.clear();
    };
    qsizetype colonne = -1;
    qsizetype colonneNom = -1;
    bool coureurs = false;
    for (const QString &l : lignes) {
        if (l.contains(QStringLiteral("*Pl.*"))) {
            fermer();
            colonne = l.indexOf(QStringLiteral("*Pl.*"));
            colonneNom = l.indexOf(QStringLiteral("*Nom Prénom*"));
            coureurs = colonneNom >= 0;
            continue;
        }
        if (colonne < 0 || !coureurs || l.startsWith(QStringLiteral("=== page")))
            continue;
        const QString cellule = l.mid(colonne).section(u' ', 0, 0);
        std::optional<qint32> place;
        bool hc = false;
        if (cellule.size() > 2 && cellule.startsWith(u'*') && cellule.endsWith(u'*')) {
            const QString dedans = cellule.mid(1, cellule.size() - 2);
            hc = dedans == QLatin1String("HC");
            place = nombre(dedans);
        }
        const std::optional<QString> nomme = dossardNomme(l);
        const bool performance = portePerformance(l);
        const QString texte = l.trimmed();
        const bool titre = texte.size() > 2 && texte.startsWith(u'*') && texte.endsWith(u'*');
        if (!nomme && !place && !hc && (!performance || titre)) {
            if (!l.trimmed().isEmpty())
                fermer();
            continue;
        }
        RangVu r;
        r.place = place;
        r.hc = hc;
        if (nomme) {
            r.coureur = *nomme;
        } else {
            // No name: its bib last, past the names' column, when it has one
            // (a time has its pace last; a number before the names is the
            // place in the category).
            const QString dernier = l.simplified().section(u' ', -1);
            const bool dossard = nombre(dernier) && l.lastIndexOf(dernier) > colonneNom;
            r.coureur = dossard ? dernier : performance ? QStringLiteral("-") : QStringLiteral("_");
        }
        courant.rangs << r;
    }
    fermer();
    return blocs;
}

// The exchange file: "race|place|performance|leg time|bib|name|qualif|hc|real
// time".
QList<Bloc> lireEchange(const QStringList &lignes)
{
    std::map<qint32, Bloc> parCourse;
    for (const QString &l : lignes) {
        const QStringList c = l.split(u'|');
        if (c.size() < 8)
            continue;
        Bloc &b = parCourse[c.at(0).toInt()];
        b.course = c.at(0).toInt();
        RangVu r;
        const bool personne = c.at(4) == QLatin1String("-") && c.at(5) == QLatin1String("-");
        const bool sansTemps =
            c.at(2) == QLatin1String("-") && c.at(3) == QLatin1String("-") && c.value(8) != QLatin1String("1");
        r.coureur = !personne ? c.at(4) : sansTemps ? QStringLiteral("_") : QStringLiteral("-");
        r.place = nombre(c.at(1));
        r.hc = c.at(7) == QLatin1String("1");
        b.rangs << r;
    }
    QList<Bloc> out;
    for (auto &[no, b] : parCourse)
        out << b;
    return out;
}

// A text export: the line of its fields, then its rows, by race name.
QList<Bloc> lireExportTexte(const QStringList &lignes)
{
    QStringList champs;
    std::map<QString, Bloc> parCourse;
    for (const QString &l : lignes) {
        const QStringList c = l.split(u'\t');
        if (champs.isEmpty()) {
            if (c.contains(QStringLiteral("dossard")) && c.contains(QStringLiteral("place")))
                champs = c;
            continue;
        }
        if (c.size() < 2)
            continue;
        const auto cellule = [&](const char *champ) {
            const qsizetype i = champs.indexOf(QLatin1String(champ));
            return i < 0 ? QString() : c.value(i).trimmed();
        };
        RangVu r;
        const QString perf = cellule("performancen");
        const bool sansPerf = perf.isEmpty() || perf == QLatin1String("0") || perf == QLatin1String("99999999");
        r.coureur = !cellule("dossard").isEmpty()                                          ? cellule("dossard")
                    : cellule("nom").isEmpty() && sansPerf && cellule("tpsreel").isEmpty() ? QStringLiteral("_")
                                                                                           : QStringLiteral("-");
        r.place = nombre(cellule("place"));
        r.hc = cellule("hc") == QLatin1String("Oui");
        parCourse[cellule("nomcourse")].rangs << r;
    }
    QList<Bloc> out;
    for (auto &[nom, b] : parCourse)
        out << b;
    return out;
}

// The counts of the results nodes, in the tree's order.
QList<qint32> comptesArbre(const QStringList &lignes)
{
    static const QRegularExpression noeud(QStringLiteral("^Résultats individuels\\((\\d+)\\)$"));
    QList<qint32> out;
    for (const QString &l : lignes)
        if (const QRegularExpressionMatch m = noeud.match(l); m.hasMatch())
            out << m.captured(1).toInt();
    return out;
}

// The value a box of the print dialog showed as it opened.
std::optional<QString> valeurDialogue(const QStringList &lignes, const QString &controle)
{
    const QString debut = kDialogue + controle + QStringLiteral(" = ");
    for (const QString &l : lignes)
        if (l.startsWith(debut))
            return l.mid(debut.size());
    return std::nullopt;
}

// --- the judge --------------------------------------------------------------------

// A race of a run as it must stand, and what it is.
struct CourseAttendue {
    qint32 no = 0;
    Classement classement;
    bool jeunes = false; // every finisher first, and no place printed
    bool relais = false; // an Ekiden leg
};
struct Attendu {
    QList<CourseAttendue> courses; // in the tree's order
    qint32 balayee = 0;            // the race of the results page
    bool individuel = true;        // the statistics count individual races
    int engages = -1;              // the competition's entries, counted by hand (-1: not)
};

const CourseAttendue *courseAttendue(const Attendu &a, qint32 no)
{
    for (const CourseAttendue &c : a.courses)
        if (c.no == no)
            return &c;
    return nullptr;
}

int lignesSaisies(const Classement &c)
{
    return static_cast<int>(std::count_if(c.begin(), c.end(), [](const Rang &r) { return r.saisi(); }));
}

// What any surface that shows places must show: no two rows that are not
// hors-concours at one place, the places 1..N without a gap, a runner
// hors-concours at the number of the next one (or after the last).
QStringList invariants(const Bloc &b)
{
    QStringList fautes;
    std::map<qint32, QStringList> tenues;
    QList<std::pair<QString, qint32>> horsConcours;
    for (const RangVu &r : b.rangs) {
        if (!r.saisi() || !r.place || *r.place >= kCodeDNF)
            continue;
        if (r.hc)
            horsConcours << std::pair{r.coureur, *r.place};
        else
            tenues[*r.place] << r.coureur;
    }
    for (const auto &[place, coureurs] : tenues)
        if (coureurs.size() > 1)
            fautes << QStringLiteral("la place %1 est tenue par « %2 »")
                          .arg(place)
                          .arg(coureurs.join(QStringLiteral(" », « ")));
    if (!tenues.empty()) {
        const qint32 derniere = tenues.rbegin()->first;
        QStringList manquent;
        for (qint32 p = 1; p <= derniere && manquent.size() < 3; ++p)
            if (!tenues.count(p))
                manquent << QString::number(p);
        if (!manquent.isEmpty())
            fautes << QStringLiteral("les places ne lisent pas 1..%1 sans trou : manque %2")
                          .arg(derniere)
                          .arg(manquent.join(QStringLiteral(", ")));
        for (const auto &[coureur, place] : horsConcours)
            if (!tenues.count(place) && place != derniere + 1)
                fautes << QStringLiteral("« %1 » hors-concours à la place %2 que personne ne tient")
                              .arg(coureur)
                              .arg(place);
    }
    return fautes;
}

// How a row must show on a surface, and what it is compared with.
struct RangMontre {
    QString coureur;
    std::optional<qint32> place;
    bool hc = false;
    std::optional<qint32> position;
    bool positionDite = false;
    bool placeOuverte = false;
    bool facultatif = false;
};

// The rows a surface shows of one race against the standing counted by
// hand. A print shows "HC" for a runner hors-concours and no number for a
// status, a row without a place or a race adapted for young athletes (nor
// "HC" there); a race's print leaves out the rows outside the place range
// its dialog proposes (a range ending at 0 limits nothing), a leg's prints
// every row. The grid shows a status in the time's cell, not as a place.
// The base and the files hold the place as stored. A row nobody typed is
// shown only on the grid (and kept in the base); a row without a runner is
// in no text export (those list runners), only in the exchange file. The
// press keeps the first `presse` places of each race (a leg's by its
// runners' numbers), none hors-concours, none in a race adapted for young
// athletes (which prints no place).
QStringList comparer(const Classement &attendu, const QList<RangVu> &vu, Genre genre, const CourseAttendue &course,
                     std::optional<std::pair<qint32, qint32>> plage, std::optional<qint32> presse = std::nullopt)
{
    qint32 derniere = 0;
    for (const Rang &r : attendu)
        if (r.saisi() && r.place && !r.statut())
            derniere = std::max(derniere, *r.place);
    QList<RangMontre> restent;
    for (const Rang &r : attendu) {
        if (!r.saisi() && genre != Genre::Grille && genre != Genre::Base)
            continue;
        if (r.sansCoureur() && genre == Genre::ExportTexte)
            continue;
        RangMontre m{r.coureur, r.place, r.hc, r.position, r.positionDite, r.placeOuverte, r.facultatif};
        if (genre == Genre::Grille && r.statut())
            m.place.reset();
        if (genre == Genre::Impression) {
            if (presse && (!r.place || r.statut() || r.hc || course.jeunes || *r.place > *presse))
                continue;
            if (plage && plage->second > 0 && !course.relais &&
                (!r.place || *r.place < plage->first || *r.place > plage->second))
                continue;
            if (r.hc || r.statut() || course.jeunes)
                m.place.reset();
            if (course.jeunes)
                m.hc = false;
        }
        restent << m;
    }
    const auto memePlace = [derniere](const RangMontre &m, const RangVu &v) {
        return m.placeOuverte ? (!v.place || *v.place == derniere + 1) : m.place == v.place;
    };
    // A real time alone shows as a row with a time and no runner; a print
    // that leaves the real times out shows its place alone.
    const auto memeCoureur = [genre](const RangMontre &m, const RangVu &v) {
        if (m.coureur == QLatin1String("~"))
            return v.coureur == QLatin1String("-") || (genre == Genre::Impression && v.coureur == QLatin1String("_"));
        return m.coureur == v.coureur;
    };
    QStringList fautes;
    for (const RangVu &v : vu) {
        auto it = std::find_if(restent.begin(), restent.end(),
                               [&](const RangMontre &m) { return memeCoureur(m, v) && memePlace(m, v); });
        if (it == restent.end()) {
            it = std::find_if(restent.begin(), restent.end(), [&](const RangMontre &m) { return memeCoureur(m, v); });
            if (it == restent.end()) {
                fautes << QStringLiteral("« %1 » en trop, %2").arg(v.coureur, textePlace(v.place));
                continue;
            }
            fautes << QStringLiteral("« %1 » : %2 attendue, %3 vue")
                          .arg(v.coureur,
                               it->placeOuverte ? QStringLiteral("sans place ou place %1").arg(derniere + 1)
                                                : textePlace(it->place),
                               textePlace(v.place));
        } else if (it->hc != v.hc) {
            fautes << QStringLiteral("« %1 » %2 hors-concours")
                          .arg(v.coureur, it->hc ? QStringLiteral("attendu") : QStringLiteral("vu"));
        } else if (it->positionDite && it->position != v.position) {
            const auto texte = [](std::optional<qint32> p) {
                return p ? QStringLiteral("position %1").arg(*p) : QStringLiteral("aucune position");
            };
            fautes << QStringLiteral("« %1 » : %2 dans la plage attendue, %3 vue")
                          .arg(v.coureur, texte(it->position), texte(v.position));
        }
        restent.erase(it);
    }
    for (const RangMontre &m : std::as_const(restent))
        if (!m.facultatif)
            fautes << QStringLiteral("« %1 » absent (%2 attendue)").arg(m.coureur, textePlace(m.place));
    return fautes;
}

Genre genreDe(const QString &surface, const QStringList &lignes)
{
    if (std::any_of(lignes.begin(), lignes.end(), [](const QString &l) { return l.startsWith(kBase); }))
        return Genre::Base;
    if (estGrilleResultats(lignes))
        return Genre::Grille;
    if (surface.contains(QStringLiteral("export ExporterCompetition")))
        return Genre::Echange;
    if (surface.contains(QStringLiteral("export ")))
        return Genre::ExportTexte;
    if (surface.contains(QStringLiteral("impression ")))
        return Genre::Impression;
    return Genre::Autre;
}

// The race a print was asked for, as its request names it.
qint32 courseDemandee(const QString &surface)
{
    static const QRegularExpression course(QStringLiteral("course (\\d+)\\)"));
    const QRegularExpressionMatch m = course.match(surface);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// A print over the whole competition: every race of it.
bool impressionCompetition(const QString &surface)
{
    return surface.contains(QStringLiteral(", portée 2,"));
}

// The race of a block of a print: the one whose standing names its runners
// (a competition's print holds every race, a block each); none when it
// names nobody known.
std::optional<qint32> courseDesCoureurs(const Attendu &attendu, const Bloc &b)
{
    for (const RangVu &v : b.rangs) {
        if (!v.saisi() || v.coureur == QLatin1String("-"))
            continue;
        for (const CourseAttendue &c : attendu.courses)
            for (const Rang &r : c.classement)
                if (r.coureur == v.coureur)
                    return c.no;
    }
    return std::nullopt;
}

// A print of individual results.
bool impressionResultats(const QString &surface)
{
    return surface.contains(QStringLiteral("impression ImprimeResultatInd"));
}

// A print of individual results that shows every row of its race (as its
// dialog opens, the press print aside).
bool impressionComplete(const QString &surface)
{
    return impressionResultats(surface) &&
           (surface.endsWith(QStringLiteral("[") + kTelQuel + QStringLiteral("]")) ||
            surface.endsWith(QStringLiteral("[") + kTempsReels + QStringLiteral("]"))) &&
           !surface.contains(QStringLiteral(" oui ("));
}

// The athletes a press print keeps: as many as its choice types, or as
// its box shows as it opens (empty: none); nothing for another print.
std::optional<qint32> athletesPresse(const QString &surface, const QStringList &lignes)
{
    if (!surface.contains(QStringLiteral("(code 9,")))
        return std::nullopt;
    if (surface.endsWith(QStringLiteral("[2 athlètes et 1 équipe]")))
        return 2;
    if (surface.endsWith(QStringLiteral("[") + kTelQuel + QStringLiteral("]")))
        return nombre(valeurDialogue(lignes, QStringLiteral("txtNbResPresse(0)")).value_or(QString())).value_or(0);
    return std::nullopt;
}

// The last number of the first line that starts with `debut`.
std::optional<qint32> dernierNombre(const QStringList &lignes, const QString &debut)
{
    for (const QString &l : lignes) {
        if (!l.trimmed().startsWith(debut))
            continue;
        QString dernier = l.simplified().section(u' ', -1);
        dernier.remove(u'*');
        dernier.remove(u'_');
        return nombre(dernier);
    }
    return std::nullopt;
}

// Every fault of a surface against what is right: its places (the
// invariants, and the standing counted by hand where it shows a whole race),
// its counts.
QStringList juger(const QString &surface, const QStringList &lignes, const Attendu &attendu)
{
    QStringList fautes;
    const auto noter = [&](const QStringList &f) {
        for (const QString &x : f)
            fautes << surface + QStringLiteral(" : ") + x;
    };
    if (surface.startsWith(QStringLiteral("masse :")) || surface.startsWith(QStringLiteral("[commandes]")))
        return fautes;

    // The tree counts the rows somebody typed.
    if (const QList<qint32> vus = comptesArbre(lignes); !vus.isEmpty()) {
        QList<qint32> attendus;
        for (const CourseAttendue &c : attendu.courses)
            attendus << lignesSaisies(c.classement);
        if (vus != attendus) {
            const auto texte = [](const QList<qint32> &l) {
                QStringList t;
                for (qint32 n : l)
                    t << QString::number(n);
                return t.join(QStringLiteral(", "));
            };
            noter({QStringLiteral("les nœuds de résultats comptent %1 lignes, %2 attendues")
                       .arg(texte(vus), texte(attendus))});
        }
    }

    const Genre genre = genreDe(surface, lignes);
    QList<Bloc> blocs;
    switch (genre) {
    case Genre::Grille:
        blocs << lireGrille(lignes);
        blocs.first().course = attendu.balayee;
        break;
    case Genre::Base:
        blocs = lireBase(lignes);
        break;
    case Genre::Impression:
        blocs = lireImpression(lignes, courseDemandee(surface));
        for (Bloc &b : blocs)
            if (const std::optional<qint32> no = courseDesCoureurs(attendu, b))
                b.course = *no;
        break;
    case Genre::Echange:
        blocs = lireEchange(lignes);
        break;
    case Genre::ExportTexte:
        blocs = lireExportTexte(lignes);
        // An individual competition of the sweep has one race.
        if (attendu.individuel)
            for (Bloc &b : blocs)
                b.course = attendu.balayee;
        break;
    case Genre::Autre:
        break;
    }

    // No row nobody typed outside the grid; the places every surface of
    // results shows read 1..N.
    for (const Bloc &b : std::as_const(blocs)) {
        const CourseAttendue *c = courseAttendue(attendu, b.course);
        // A print that leaves the real times out shows a real time alone as
        // its place alone.
        QList<std::optional<qint32>> tempsReelsSeuls;
        if (c && genre == Genre::Impression)
            for (const Rang &r : c->classement)
                if (r.coureur == QLatin1String("~"))
                    tempsReelsSeuls << r.place;
        if (genre != Genre::Grille && genre != Genre::Base)
            for (const RangVu &r : b.rangs)
                if (!r.saisi() && !tempsReelsSeuls.removeOne(r.place))
                    noter({QStringLiteral("une ligne que personne n'a saisie y figure, %1").arg(textePlace(r.place))});
        if ((c && c->jeunes) || (genre == Genre::Impression && !impressionResultats(surface)))
            continue;
        // A leg in a text export is known by its name alone, which two legs
        // share: its rows are judged in the exchange file.
        if (genre == Genre::ExportTexte && !attendu.individuel)
            continue;
        // A text export of results lists runners: the places the rows
        // without one hold (counted by hand) are no gap there.
        Bloc complet = b;
        const bool places = std::any_of(b.rangs.begin(), b.rangs.end(), [](const RangVu &r) { return r.place; });
        if (genre == Genre::ExportTexte && c && places)
            for (const Rang &r : c->classement)
                if (r.sansCoureur() && r.place)
                    complet.rangs << RangVu{r.coureur, r.place, r.hc};
        noter(invariants(complet));
    }

    // The standing counted by hand, where the surface shows whole races.
    const std::optional<qint32> presse = genre == Genre::Impression ? athletesPresse(surface, lignes) : std::nullopt;
    const bool entier = genre == Genre::Grille || genre == Genre::Base || genre == Genre::Echange ||
                        (genre == Genre::ExportTexte && attendu.individuel &&
                         surface.contains(QStringLiteral("ExporterResultatInd"))) ||
                        (genre == Genre::Impression && (impressionComplete(surface) || presse));
    if (entier) {
        std::optional<std::pair<qint32, qint32>> plage;
        if (genre == Genre::Impression) {
            const std::optional<QString> debut = valeurDialogue(lignes, QStringLiteral("txtPlageDeb(0)"));
            const std::optional<QString> fin = valeurDialogue(lignes, QStringLiteral("txtPlageFin(0)"));
            if (debut && fin)
                plage = std::pair{nombre(*debut).value_or(0), nombre(*fin).value_or(0)};
        }
        for (const CourseAttendue &c : attendu.courses) {
            const bool concernee =
                genre == Genre::Echange || genre == Genre::Base ||
                (genre == Genre::Impression ? impressionCompetition(surface) || courseDemandee(surface) == c.no
                                            : c.no == attendu.balayee);
            if (!concernee)
                continue;
            QList<RangVu> vus;
            for (const Bloc &b : std::as_const(blocs))
                if (b.course == c.no)
                    vus += b.rangs;
            // Nothing printed: the box says so; every row of the race must print.
            QStringList f = comparer(c.classement, vus, genre, c, plage, presse);
            for (QString &x : f)
                x = QStringLiteral("course %1 : ").arg(c.no) + x;
            noter(f);
        }
    }

    // The counts: the rows of the exchange file, the last place the print
    // dialog proposes, the lines a sheet says it printed, the statistics'
    // totals.
    if (genre == Genre::Echange) {
        int saisies = 0;
        for (const CourseAttendue &c : attendu.courses)
            saisies += lignesSaisies(c.classement);
        const std::optional<qint32> vu = dernierNombre(lignes, QStringLiteral("lignes de résultat :"));
        if (vu != saisies)
            noter({QStringLiteral("%1 lignes de résultat, %2 attendues").arg(vu.value_or(-1)).arg(saisies)});
    }
    if (genre == Genre::Impression && surface.contains(QStringLiteral("ImprimeResultatInd (code 3,"))) {
        if (const CourseAttendue *c = courseAttendue(attendu, courseDemandee(surface))) {
            qint32 fin = 0;
            for (const Rang &r : c->classement)
                if (r.saisi() && r.place)
                    fin = std::max(fin, *r.place);
            // A leg's range ends at its number of rows, every row printed.
            if (c->relais)
                fin = lignesSaisies(c->classement);
            const std::optional<QString> vu = valeurDialogue(lignes, QStringLiteral("txtPlageFin(0)"));
            if (vu && nombre(*vu) != fin)
                noter({QStringLiteral("le dialogue propose les places jusqu'à %1, %2 attendu").arg(*vu).arg(fin)});
        }
    }
    if (genre == Genre::Impression) {
        static const QRegularExpression nombreLignes(QStringLiteral("_Nombre de lignes :_ _(\\d+)_"));
        QList<qint32> dits;
        for (const QString &l : lignes)
            if (const QRegularExpressionMatch m = nombreLignes.match(l); m.hasMatch())
                dits << m.captured(1).toInt();
        qint32 imprimees = 0;
        for (const Bloc &b : std::as_const(blocs))
            imprimees += static_cast<qint32>(b.rangs.size());
        if (dits.size() == 1 && dits.first() != imprimees)
            noter(
                {QStringLiteral("« Nombre de lignes » dit %1, %2 lignes imprimées").arg(dits.first()).arg(imprimees)});
    }
    if (attendu.individuel && surface.contains(QStringLiteral("impression ImprimerStatNb"))) {
        int arrivants = 0;
        for (const CourseAttendue &c : attendu.courses)
            for (const Rang &r : c.classement)
                if (r.saisi() && dossardAthlete(r.coureur))
                    ++arrivants;
        // The teams' challenges count entered athletes, not finishers.
        const bool engages = surface.contains(QStringLiteral("ImprimerStatNbEngage")) ||
                             surface.contains(QStringLiteral("ImprimerStatNbChallengeEquipe"));
        const int total = engages ? attendu.engages : arrivants;
        const std::optional<qint32> vu = dernierNombre(lignes, QStringLiteral("*Total ttes"));
        if (total >= 0 && vu != total)
            noter({QStringLiteral("le total compte %1 %2, %3 attendus")
                       .arg(vu.value_or(-1))
                       .arg(engages ? QStringLiteral("engagés") : QStringLiteral("arrivants"))
                       .arg(total)});
    }
    if (attendu.individuel && surface.contains(QStringLiteral("impression ImprimerStatQualifiable"))) {
        // Every entry with a result is qualified individually (I), through
        // its team (E) or not (NQ), once: the total column of the total's
        // lines.
        int arrivants = 0;
        for (const CourseAttendue &c : attendu.courses)
            for (const Rang &r : c.classement)
                if (r.saisi() && !r.sansCoureur())
                    ++arrivants;
        qsizetype colonne = -1;
        int total = 0;
        bool dansTotal = false;
        static const QRegularExpression compte(QStringLiteral("[A-Z]+:(\\d+)"));
        for (const QString &l : lignes) {
            if (l.contains(QStringLiteral("*Structure*")))
                colonne = l.lastIndexOf(QStringLiteral("*Total*"));
            if (l.trimmed().startsWith(QStringLiteral("*Total*")))
                dansTotal = true;
            else if (dansTotal && !compte.match(l).hasMatch())
                dansTotal = false;
            if (!dansTotal || colonne < 0)
                continue;
            for (auto it = compte.globalMatch(l); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                if (m.capturedStart() >= colonne - 2)
                    total += m.captured(1).toInt();
            }
        }
        if (total != arrivants)
            noter({QStringLiteral("les qualifiables comptent %1 arrivants, %2 attendus").arg(total).arg(arrivants)});
    }
    return fautes;
}

// With QP_VUES_BALAYAGE naming a folder, what each run saw is written there,
// one file a run, to look at or compare by hand.
void ecrireVues(const QString &run, const Vues &vues)
{
    const QString dossier = qEnvironmentVariable("QP_VUES_BALAYAGE");
    if (dossier.isEmpty())
        return;
    QFile f(dossier + QLatin1Char('/') + QString(run).replace(u'/', u'-') + QStringLiteral(".txt"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    for (const auto &[surface, lignes] : vues)
        f.write(
            (QStringLiteral("=== ") + surface + QLatin1Char('\n') + lignes.join(QLatin1Char('\n')) + QLatin1Char('\n'))
                .toUtf8());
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

    // How a run sets up its copy: the competition in network use (this
    // workstation "POSTE1"), real times typed, rows written before it opens.
    struct Preparation {
        bool reseau = false;
        bool tempsReel = false;
        std::function<void(Balayage &)> ecrire{};
    };

    // The program on a fresh copy of the competition, with the added row.
    void lancer(Ajout ajout) { lancer(ajout, Preparation{}); }
    void lancer(Ajout ajout, const Preparation &preparation)
    {
        m_app.reset();
        QFile::remove(base());
        QVERIFY(QFile::copy(m_install.path(QStringLiteral("modele.db")), base()));
        QFile(base()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QDir(m_install.path(QStringLiteral("exports"))).removeRecursively();
        QVERIFY(QDir().mkpath(m_install.path(QStringLiteral("exports"))));
        Settings reglages(m_install.settingsFile());
        QVERIFY(reglages.writeRaw(QStringLiteral("NomPoste"), kPoste));
        QVERIFY(reglages.writeRaw(QStringLiteral("Mode_Temps_Reel"),
                                  preparation.tempsReel ? QStringLiteral("O") : QStringLiteral("N")));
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
        if (preparation.reseau)
            db().exec(QStringLiteral("UPDATE tCompetition SET UtilisationReseau = -1 WHERE NoCompetition = ?"),
                      {m_noCompetition});
        if (preparation.ecrire)
            preparation.ecrire(*this);
        m_noMasse = db().scalar(QStringLiteral("SELECT MAX(NoCompetition) FROM tCompetition")).toInt();
        QList<qint32> competitions{m_noCompetition};
        if (m_noMasse != m_noCompetition)
            competitions << m_noMasse;
        m_app->ouvrirEspace(competitions, 0);
        QVERIFY(fenetre());
        fenetre()->tree()->expandAll();
        m_courses.clear();
        for (const QString &key : noeuds())
            if (competition::isNodeType(key, NodeType::Race))
                m_courses << competition::keyNumber(key);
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
        QStringList champs;
        for (int c = 0; c < m.columnCount(); ++c)
            if (m.columnDef(c).visible)
                champs << m.columnDef(c).field;
        out << kColonnes + champs.join(u'|');
        const int position = m.column(QStringLiteral("placeplage"));
        for (int r = 0; r < m.rowCount(); ++r) {
            if (m.column(QStringLiteral("dossard")) >= 0 && texte(r, QStringLiteral("dossard")).isEmpty() &&
                texte(r, QStringLiteral("nom")).isEmpty() && texte(r, QStringLiteral("performance")).isEmpty() &&
                texte(r, QStringLiteral("performanceind")).isEmpty() &&
                texte(r, QStringLiteral("tpsreelformate")).isEmpty()) {
                QString vide = kLigneVide + texte(r, QStringLiteral("place"));
                if (position >= 0 && m.columnDef(position).visible)
                    vide += kPosition + texte(r, QStringLiteral("placeplage"));
                out << vide;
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
    // once, in each choice of its dialog (only as it opens when
    // `telQuelSeul`). The commands that opened a print are recorded, and the
    // program's own print commands.
    void imprimer(Vues &vues, const QString &phase, bool telQuelSeul = false)
    {
        printing::cImpression &moteur = *m_app->impression();
        printing::FenetresImpression *avant = moteur.fenetres();
        FenetresSweep fenetres;
        moteur.setFenetres(&fenetres);
        QSet<QString> vues_;
        QSet<QString> ouvrantes;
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
                    if (!ouvertures.isEmpty())
                        ouvrantes.insert(nomCommande(c, args));
                    for (const auto &[objet, demande] : ouvertures) {
                        const QString nom = nomDemande(c, args, demande);
                        if (vues_.contains(nom))
                            continue;
                        vues_.insert(nom);
                        for (const ChoixDialogue &choix : choixDuCadre(demande.cadre)) {
                            const QString nomChoix = QString::fromUtf8(choix.nom);
                            if (telQuelSeul && nomChoix != kTelQuel && nomChoix != kTempsReels)
                                continue;
                            imprimerChoix(vues, phase + nom, *objet, demande, choix, fenetres);
                        }
                    }
                }
            }
        }
        moteur.setFenetres(avant);
        QStringList &enregistrees = vues[kCommandesOuvrantes];
        enregistrees += ouvrantes.values();
        enregistrees.removeDuplicates();
        enregistrees.sort();
    }

    static QString nomCommande(const shell::CommandeImpression &c, const QVariantList &args)
    {
        return QLatin1String(c.nom) + (args.value(0).toBool() ? QStringLiteral(" oui") : QString());
    }

    // The commands the program registers that ask for a print, whatever
    // their names: every command of the workspace, run from a node of each
    // type of the competition, without arguments and with each list its
    // popup items give it, every question declined and every window it
    // opens as a modal one closed. Run on a copy of its own: what they do
    // besides is not looked at.
    QStringList commandesQuiImpriment()
    {
        lancer(Ajout::TelQuel);
        if (QTest::currentTestFailed())
            return {};
        std::map<QString, QList<QVariantList>> arguments;
        const reference::TypeGestion gestion =
            ekiden() ? reference::TypeGestion::Ekiden : reference::TypeGestion::Individuel;
        const std::function<void(const workspace::PopupItem &)> parcourir = [&](const workspace::PopupItem &i) {
            QList<QVariantList> &a = arguments[i.command];
            if (!i.command.isEmpty() && !a.contains(i.argsFor(gestion)))
                a << i.argsFor(gestion);
            for (const workspace::PopupItem &sous : i.items)
                parcourir(sous);
        };
        for (const workspace::PopupMenu &m : workspace::popupMenus())
            for (const workspace::PopupItem &i : m.items)
                parcourir(i);
        std::map<NodeType, QString> parType;
        for (const QString &key : noeuds())
            if (const std::optional<NodeType> t = competition::nodeType(key))
                parType.emplace(*t, key);
        printing::cImpression &moteur = *m_app->impression();
        printing::FenetresImpression *avant = moteur.fenetres();
        FenetresSweep fenetres;
        moteur.setFenetres(&fenetres);
        QTimer modales;
        modales.setInterval(0);
        QObject::connect(&modales, &QTimer::timeout, [] {
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                d->reject();
        });
        modales.start();
        m_ui.declineAll(true);
        QStringList imprimantes;
        QSet<QString> table;
        for (const shell::CommandeImpression &c : shell::commandesImpression())
            table.insert(QLatin1String(c.nom));
        QStringList noms = ws().commandes().names();
        noms.sort();
        // A command of the table first, which asks for its print from the
        // results node: the watch on the prints sees it.
        noms.removeIf([&table](const QString &n) { return table.contains(n); });
        noms.prepend(QStringLiteral("ImprimeResultatInd"));
        const QString resultats = competition::nodeKey(cleDe(NodeType::Race, m_noCourse), NodeType::IndividualResults);
        parType.erase(NodeType::IndividualResults);
        QList<QString> cles{resultats};
        for (const auto &[type, key] : parType)
            cles << key;
        for (const QString &key : std::as_const(cles)) {
            for (const QString &nom : std::as_const(noms)) {
                if (imprimantes.contains(nom))
                    continue;
                QList<QVariantList> listes{QVariantList{}};
                for (const QVariantList &a : arguments[nom])
                    if (!listes.contains(a))
                        listes << a;
                for (const QVariantList &a : std::as_const(listes)) {
                    // Where the command before it left the tree, the node
                    // is chosen again.
                    if (!fenetre() || !fenetre()->item(key))
                        break;
                    if (ws().state().tree().selected() != key)
                        cliquer(key);
                    fenetres.ouvertures.clear();
                    ws().commandes().run(nom, a);
                    QCoreApplication::processEvents();
                    if (!fenetres.ouvertures.isEmpty() && !imprimantes.contains(nom))
                        imprimantes << nom;
                }
            }
        }
        m_ui.declineAll(false);
        m_ui.forgetAnswers();
        modales.stop();
        moteur.setFenetres(avant);
        m_app.reset();
        return imprimantes;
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
        // As the program's dialog: the real-time boxes in the real-time mode.
        dialogue.modeTempsReel = [this] { return m_app->context().settings.startup.modeTempsReel; };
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
                // The first runner's row, wherever the grid shows it.
                QVERIFY(page());
                const int r =
                    ligneDe(ekiden() ? QStringLiteral("ALPHA-COUREUR2") : QString::fromUtf8(kCoureurs[0].nom));
                page()->grille().setFocus();
                page()->grille().setCurrentCell(std::max(r, 0), int(ColRes::dossard));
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
            "COALESCE(a.Nom, '-'), COALESCE(r.Qualif, ''), CASE WHEN COALESCE(e.HC, 0) <> 0 THEN 1 ELSE 0 END, "
            "CASE WHEN COALESCE(r.TpsReelFormate, '') <> '' OR COALESCE(r.TpsReel, 0) NOT IN (0, 99999999) "
            "THEN 1 ELSE 0 END "
            "FROM tResultat r LEFT JOIN tEngagement_Individuel e ON "
            "e.NoEngagement = r.NoEngagement LEFT JOIN tCompositionRelais cr ON cr.NoCompositionRelais = "
            "r.NoCompositionRelais LEFT JOIN tAthlete a ON a.NoAthlete = COALESCE(e.NoAthlete, cr.NoAthlete) "
            "ORDER BY r.NoCourse, r.Place IS NULL, r.Place, r.NoResultat"));
        while (q.next()) {
            QStringList cellules;
            for (int i = 0; i < 9; ++i)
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
        vues[kBase + nom] = lignesBase();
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
        vues[kBase + QStringLiteral("épreuve adaptée jeunes enregistrée")] = lignesBase();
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

    // --- what the base holds, for the judge ---------------------------------------

    // The race of the results page first, then the races in the tree's order.
    QStringList courses() const
    {
        QStringList out{QString::number(m_noCourse)};
        for (qint32 no : m_courses)
            out << QString::number(no);
        return out;
    }

    // Every row of each race: "[base] race|runner|place|hc|position", the
    // runner its bib, "-" a row with a time and no runner, "_" a row nobody
    // typed (no runner, no time, no real or official time).
    QStringList lignesBase()
    {
        QStringList out;
        for (qint32 no : std::as_const(m_courses)) {
            QSqlQuery q = db().query(
                QStringLiteral(
                    "SELECT COALESCE(CAST(e.Dossard AS TEXT), CAST(cr.Dossard AS TEXT)), r.Place, "
                    "CASE WHEN COALESCE(e.HC, 0) <> 0 THEN 1 ELSE 0 END, r.PlacePlage, "
                    "CASE WHEN r.NoEngagement IS NOT NULL OR r.NoCompositionRelais IS NOT NULL OR "
                    "COALESCE(r.Performance, '') <> '' OR COALESCE(r.PerformanceN, 0) NOT IN (0, 99999999) OR "
                    "COALESCE(r.PerformanceIndN, 0) NOT IN (0, 99999999) OR r.TpsReel IS NOT NULL OR "
                    "r.TpsOfficiel IS NOT NULL THEN 1 ELSE 0 END FROM tResultat r LEFT JOIN tEngagement_Individuel "
                    "e ON e.NoEngagement = r.NoEngagement LEFT JOIN tCompositionRelais cr ON "
                    "cr.NoCompositionRelais = r.NoCompositionRelais WHERE r.NoCourse = ? ORDER BY r.NoResultat"),
                {no});
            while (q.next()) {
                const QString coureur = !q.value(0).isNull()      ? q.value(0).toString()
                                        : q.value(4).toInt() != 0 ? QStringLiteral("-")
                                                                  : QStringLiteral("_");
                out << kBase + QStringLiteral("%1|%2|%3|%4|%5")
                                   .arg(no)
                                   .arg(coureur, q.value(1).toString(), q.value(2).toString(), q.value(3).toString());
            }
        }
        return out;
    }

    // --- the scenarios: the lists, the ranges, the typing ------------------------

    // A runner of kInscrits entered in the race's event, without a result.
    void inscrire(std::size_t i)
    {
        const qint32 epreuve =
            db().scalar(QStringLiteral("SELECT NoEpreuveCompetitionInd FROM tCourse WHERE NoCourse = ?"), {m_noCourse})
                .toInt();
        const qint64 equipe =
            db().scalar(QStringLiteral("SELECT NoEquipe FROM tEquipe WHERE NoCompetition = ? ORDER BY NoEquipe "
                                       "LIMIT 1 OFFSET ?"),
                        {m_noCompetition, kInscrits[i].equipe})
                .toLongLong();
        engager(epreuve, kInscrits[i], equipe, dossardInscrit(i));
    }

    // The finisher VASSEURIN (bib 9) with a time and no place, or a DNF.
    void ajouterArrivant(Ajout ajout) { ajouterCoureur(ajout); }

    // A result range of the race: its number, its holder ("" free), closed
    // or not; its row's key.
    qint32 plage(qint32 numero, const QString &poste, bool cloturee)
    {
        return static_cast<qint32>(
            db().insert(QStringLiteral("INSERT INTO tGestionReseau (NoCourse, Poste, NoPlageResultat, "
                                       "PlageResultatCloture) VALUES (?, ?, ?, ?)"),
                        {m_noCourse, poste, numero, cloturee ? -1 : 0}));
    }
    // The row of bib `dossard`, typed in range `numero` at `position`, with
    // its place (none while the range is open).
    void dansPlage(int dossard, qint32 numero, qint32 position, std::optional<qint32> place)
    {
        db().exec(QStringLiteral("UPDATE tResultat SET NoPlageResultat = ?, PlacePlage = ?, Place = ? WHERE NoCourse "
                                 "= ? AND NoEngagement IN (SELECT NoEngagement FROM tEngagement_Individuel WHERE "
                                 "Dossard = ?)"),
                  {numero, position, place ? QVariant(*place) : QVariant(), m_noCourse, dossard});
    }
    // A row another workstation's "Nouveau" left in its range.
    void ligneVideDansPlage(qint32 numero)
    {
        db().exec(QStringLiteral("INSERT INTO tResultat (NoCourse, PerformanceN, PerformanceIndN, PlacePlage, "
                                 "NoPlageResultat) VALUES (?, 99999999, 99999999, 1, ?)"),
                  {m_noCourse, numero});
    }

    // An Ekiden team after the others (bibs `dossards` + leg), its second
    // runner stopped or with a time and no leg time.
    void equipeEkidenEnRetard(const QString &nom, int dossards, int temps, bool abandon)
    {
        const qint32 epreuve =
            db().scalar(QStringLiteral("SELECT NoEpreuveCompetitionEk FROM tCourse WHERE NoCourse = ?"), {m_noCourse})
                .toInt();
        m_relais.clear();
        QSqlQuery q = db().query(
            QStringLiteral("SELECT NoCourse FROM tCourse WHERE NoEpreuveCompetitionEk = ? ORDER BY OrdreEdit"),
            {epreuve});
        while (q.next())
            m_relais << q.value(0).toInt();
        q.finish();
        equipeEkiden(epreuve, nom, dossards, temps, 3, std::pair{2, abandon ? QStringLiteral("DNF") : QString()});
        rules::CalculerPlaceRelais(db(), m_relais.first());
    }

    // "Nouveau" on the results page.
    void nouveau()
    {
        resultats();
        QVERIFY(page());
        QPushButton &b = page()->bouton(BoutonRes::Nouveau);
        QVERIFY2(b.isVisible() && b.isEnabled(), "Nouveau");
        QTest::mouseClick(&b, Qt::LeftButton);
    }
    // Another node chosen: the results page left.
    void quitterPage() { cliquer(competition::objectKey(m_noCompetition, NodeType::Competition)); }

    // A bib, then a time, typed on the grid's current row, each cell ended
    // by Enter.
    void taperDossardEtTemps(const QString &dossard, const QString &temps)
    {
        QVERIFY(page());
        taperCellule(page()->grille(), int(ColRes::dossard), dossard);
        // The bib's check runs once the window reads its events.
        QCoreApplication::processEvents();
        QVERIFY(page());
        taperCellule(page()->grille(), int(ColRes::performance), temps);
        QCoreApplication::processEvents();
    }
    // A real time typed in "Tps réel" on the current row.
    void taperTempsReel(const QString &temps)
    {
        QVERIFY(page());
        taperCellule(page()->grille(), int(ColRes::tpsreelformate), temps);
        QCoreApplication::processEvents();
    }

    // A bib list ("ImporterDossardRes") or a time list ("ImporterTempsRes")
    // of the lines given, after its two header lines, confirmed; then the
    // answers given to the questions it asks.
    void liste(const char *commande, const QByteArray &lignes, const QList<Answer> &reponses = {},
               const QByteArray &entete = "Dossard\tTemps\r\ndossard\tperformancen\r\n")
    {
        const QString fichier = writeFile(m_install.path(QStringLiteral("exports/liste.txt")), entete + lignes);
        m_ui.answerFile(fichier);
        m_ui.answer(Answer::Yes);
        for (Answer a : reponses)
            m_ui.answer(a);
        resultats();
        QVERIFY(ws().commandes().run(QLatin1String(commande)));
    }

    // A bib list of laps over a fixed duration: each line a bib, a lap's
    // time, its number and its kind (0 from the start to the first lap, 1 a
    // lap).
    void listeDeTours(const QByteArray &lignes)
    {
        liste("ImporterDossardRes", lignes, {},
              "Dossard\tTemps\tTour\tType\r\ndossard\tperformancen\tnotour\ttypetour\r\n");
    }
    // O or N typed on the runner's hors-concours cell of the event's entry
    // list.
    void hcEngagement(const QString &nom, bool oui)
    {
        cliquer(competition::nodeKey(competition::parentObjectKey(cleDe(NodeType::Race, m_noCourse), NodeType::Event),
                                     NodeType::Entries));
        auto *g = fenetre()->currentPage()->findChild<grid::ui::GridView *>(QStringLiteral("dbgDonnee(0)"));
        QVERIFY2(g, "liste des engagés");
        const grid::GridModel &m = *g->gridModel();
        int r = 0;
        while (r < m.rowCount() && m.value(r, events::EntryListCol::nom).toString() != nom)
            ++r;
        QVERIFY2(r < m.rowCount(), qPrintable(nom));
        g->setFocus();
        g->setCurrentCell(r, int(events::EntryListCol::hc));
        QTest::keyClick(g, oui ? Qt::Key_O : Qt::Key_N);
    }
    // The competition saved as counting for the national cross challenge,
    // "Oui" to its question: its races split.
    void scinder()
    {
        cliquer(competition::objectKey(m_noCompetition, NodeType::Competition));
        QWidget *p = fenetre()->currentPage();
        QVERIFY(p);
        auto *challenge = p->findChild<QCheckBox *>(QStringLiteral("chk_cpteinchallengenat"));
        auto *enregistrer = p->findChild<QPushButton *>(QStringLiteral("cmdActionCompet(0)"));
        QVERIFY(challenge && enregistrer);
        QTest::mouseClick(challenge, Qt::LeftButton, {}, QPoint(5, challenge->height() / 2));
        QVERIFY(challenge->isChecked());
        // The page asks for the multi-station choice and the Kelvast number
        // of a competition of the challenge before it saves.
        auto *poste = p->findChild<QComboBox *>(QStringLiteral("cbo_multiposte"));
        auto *titre = p->findChild<QLineEdit *>(QStringLiteral("txt_titrecompetition"));
        QVERIFY(poste && titre);
        if (poste->currentIndex() < 0)
            poste->setCurrentIndex(poste->findText(QStringLiteral("Monoposte")));
        if (titre->text().isEmpty())
            QTest::keyClicks(titre, QStringLiteral("123456"));
        m_ui.answer(Answer::Yes);
        QTest::mouseClick(enregistrer, Qt::LeftButton);
    }
    // The barcode reader switched on, then a read of the bib on the results
    // page, typed into its grid.
    void lireCodeBarre(int dossard)
    {
        resultats();
        QAction *lecteur = m_app->mainWindow().action(shell::menu::lecteurCodeBar(0));
        QVERIFY(lecteur);
        if (!lecteur->isChecked())
            lecteur->trigger();
        QVERIFY(lecteur->isChecked());
        grid::ui::GridView &g = page()->grille();
        g.setFocus();
        if (g.currentRow() < 0)
            g.setCurrentCell(0, int(ColRes::dossard));
        taperCellule(g, int(ColRes::dossard), QStringLiteral("*%1*").arg(dossard));
        QCoreApplication::processEvents();
    }
    // The standing of a race as the base holds it: "bib:place" ("_" a row
    // without runner, "-" no place, "h" a runner hors-concours) in place
    // order, a hors-concours runner before the runner who shares his place.
    QString classementBase(qint32 noCourse)
    {
        return db()
            .scalar(QStringLiteral("SELECT group_concat(b, ' ') FROM (SELECT COALESCE(CAST(e.Dossard AS TEXT), '_') "
                                   "|| ':' || COALESCE(CAST(r.Place AS TEXT), '-') || CASE WHEN COALESCE(e.HC, 0) <> 0 "
                                   "THEN 'h' ELSE '' END AS b FROM tResultat r LEFT JOIN tEngagement_Individuel e ON "
                                   "e.NoEngagement = r.NoEngagement WHERE r.NoCourse = ? ORDER BY r.Place IS NULL, "
                                   "r.Place, CASE WHEN COALESCE(e.HC, 0) <> 0 THEN 0 ELSE 1 END, r.NoResultat)"),
                    {noCourse})
            .toString();
    }
    // The races split from the swept one, by number: their standings.
    QStringList sousCourses()
    {
        QStringList out;
        for (const QString &no : qp::test::firstColumn(db(),
                                                       QStringLiteral("SELECT NoCourse FROM tCourse WHERE "
                                                                      "CourseScinder = ? AND NoCourse <> ? ORDER BY "
                                                                      "NoCourse"),
                                                       {m_noCourse, m_noCourse}))
            out << classementBase(no.toInt());
        return out;
    }

    void hcSur(const QString &nom, bool oui)
    {
        resultats();
        hc(nom, oui);
    }
    void supprimer(const QString &nom)
    {
        resultats();
        grid::ui::GridView &g = page()->grille();
        const int r = ligneDe(nom);
        QVERIFY2(r >= 0, qPrintable(nom));
        g.setFocus();
        g.setCurrentCell(r, int(ColRes::dossard));
        m_ui.answer(Answer::Yes);
        QTest::mouseClick(&page()->bouton(BoutonRes::Supprimer), Qt::LeftButton);
    }
    void calculPlace()
    {
        resultats();
        QPushButton &b = page()->bouton(BoutonRes::CalculPlace);
        QVERIFY2(b.isVisible() && b.isEnabled(), "Calcul place");
        QTest::mouseClick(&b, Qt::LeftButton);
    }
    // "Effacer des places..." of the results node, confirmed.
    void effacerPlaces()
    {
        resultats();
        m_ui.answer(Answer::Yes);
        QVERIFY(ws().commandes().run(QStringLiteral("EffacerPlaceRes")));
    }
    // The switch of this workstation's range on the results page.
    void basculerPlage()
    {
        resultats();
        QVERIFY(page()->plageSaisie().isVisible());
        QTest::mouseClick(&page()->plageSaisie(), Qt::LeftButton);
    }
    bool plageEnVigueur()
    {
        resultats();
        return page()->plageSaisie().isVisible() && page()->plageSaisie().isChecked();
    }
    // An item of the ranges list's popup on the line of range `noGestionReseau`.
    void commandePlage(qint32 noGestionReseau, const char *commande)
    {
        cliquer(competition::parentObjectKey(cleDe(NodeType::Race, m_noCourse), NodeType::Event));
        events::cEpreuve *e = ws().epreuve();
        QVERIFY(e);
        e->listeReseau().selectionner(QString::number(noGestionReseau) + QStringLiteral("_CP"));
        QVERIFY2(e->listeReseau().ligneSelectionnee(), commande);
        QVERIFY(ws().commandes().run(QLatin1String(commande)));
    }
    // An item of the ranges list's popup on the line of the race without a
    // range.
    void commandeCourseSansPlage(const char *commande)
    {
        cliquer(competition::parentObjectKey(cleDe(NodeType::Race, m_noCourse), NodeType::Event));
        events::cEpreuve *e = ws().epreuve();
        QVERIFY(e);
        e->listeReseau().selectionner(QString::number(m_noCourse) + QStringLiteral("_CV"));
        QVERIFY2(e->listeReseau().ligneSelectionnee(), commande);
        QVERIFY(ws().commandes().run(QLatin1String(commande)));
    }
    // "Supprimer toutes les plages de saisie" on the event page.
    void supprimerToutesLesPlages()
    {
        cliquer(competition::parentObjectKey(cleDe(NodeType::Race, m_noCourse), NodeType::Event));
        auto *b = fenetre()->currentPage()->findChild<QPushButton *>(QStringLiteral("cmdActionEpreuve(2)"));
        QVERIFY(b && b->isVisible());
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // What another workstation does to the ranges, in the shared base.
    void autrePoste(const QString &poste, const std::function<void(rules::GestionReseau &)> &faire)
    {
        rules::GestionReseau g(db(), poste);
        faire(g);
    }
    // The race saved as adapted for young athletes.
    void adapter()
    {
        Vues vues;
        adapterJeunes(vues);
    }
    ScriptedInteraction &ui() { return m_ui; }
    // The name a scenario's views are written under.
    void nommer(const QString &nom) { m_nom = nom; }
    Database &bdd() { return db(); }
    qint32 noCourse() const { return m_noCourse; }

    // Ctrl+R on the results grid, its cursor and its order where they stand.
    void ctrlR()
    {
        if (!page())
            resultats();
        grid::ui::GridView &g = page()->grille();
        g.setFocus();
        if (g.currentRow() < 0)
            g.setCurrentCell(0, int(ColRes::dossard));
        QTest::keyClick(&g, Qt::Key_R, Qt::ControlModifier);
    }
    // The bibs of the swept race with their times, in place order then
    // position in a range: "bib:hhmmss" ("-" none).
    QString temps()
    {
        return db()
            .scalar(QStringLiteral("SELECT group_concat(b || ':' || t, ' ') FROM (SELECT "
                                   "COALESCE(CAST(e.Dossard AS TEXT), '-') AS b, COALESCE(CAST(r.PerformanceN AS "
                                   "TEXT), '-') AS t FROM tResultat r LEFT JOIN tEngagement_Individuel e ON "
                                   "e.NoEngagement = r.NoEngagement WHERE r.NoCourse = ? ORDER BY r.Place IS NULL, "
                                   "r.Place, r.NoPlageResultat, r.PlacePlage, r.NoResultat)"),
                    {m_noCourse})
            .toString();
    }

    // --- the road race's competition of 999 results --------------------------------

    // Its race.
    qint32 courseMasse()
    {
        return db()
            .scalar(QStringLiteral("SELECT MIN(c.NoCourse) FROM tCourse c JOIN tEpreuveCompetitionInd e ON "
                                   "e.NoEpreuveCompetition = c.NoEpreuveCompetitionInd WHERE e.NoCompetition = ?"),
                    {m_noMasse})
            .toInt();
    }
    // What `faire` does with that competition and its race swept.
    void surMasse(const std::function<void()> &faire)
    {
        const qint32 principale = m_noCompetition;
        const qint32 course = m_noCourse;
        m_noCompetition = m_noMasse;
        m_noCourse = courseMasse();
        faire();
        m_noCompetition = principale;
        m_noCourse = course;
        cliquer(competition::objectKey(m_noCompetition, NodeType::Competition));
    }
    // Its race, event and competition ranking on real times, and the flags
    // of its performance file.
    QStringList tempsReelsMasse()
    {
        QStringList out;
        surMasse([&] {
            cliquer(competition::objectKey(m_noCompetition, NodeType::Competition));
            out = tempsReels();
            Vues vues;
            exporter(vues, {}, exchange::TypeExportation::Performance);
            static const QRegularExpression drapeau(QStringLiteral("\\b(ESCTPSREEL|CCTPSREEL)=\"(\\w*)\""));
            for (const auto &[surface, lignes] : vues)
                for (const QString &l : lignes)
                    for (auto it = drapeau.globalMatch(l); it.hasNext();) {
                        const QRegularExpressionMatch m = it.next();
                        out << m.captured(1) + QStringLiteral(" = ") + m.captured(2);
                    }
        });
        // Each performance file says it alike.
        out.removeDuplicates();
        return out;
    }
    // Its results page: a real time typed in "Tps réel" of the row of the
    // bib, the row left.
    void tempsReelMasse(int dossard, const QString &texte)
    {
        surMasse([&] {
            resultats();
            grid::ui::GridView &g = page()->grille();
            const grid::GridModel &m = *g.gridModel();
            int ligne = -1;
            for (int r = 0; r < m.rowCount() && ligne < 0; ++r)
                if (m.value(r, ColRes::dossard).toInt() == dossard)
                    ligne = r;
            QVERIFY2(ligne >= 0, qPrintable(QString::number(dossard)));
            g.setFocus();
            g.setCurrentCell(ligne, int(ColRes::tpsreelformate));
            taperTempsReel(texte);
            quitterPage();
        });
    }
    // "Nouveau" on the race's results page, then "Format Quorel pedral..."
    // of its results, its questions answered Yes.
    void importerResultatsMasse(const QByteArray &contenu)
    {
        surMasse([&] {
            nouveau();
            resultats();
            m_ui.answerFile(writeFile(m_install.path(QStringLiteral("exports/resultats.txt")), contenu));
            m_ui.answer(Answer::Yes); // the confirmation
            m_ui.answer(Answer::Yes); // the race's results replaced
            QVERIFY(ws().commandes().run(QStringLiteral("ImporterResultatInd"), {0}));
        });
    }
    // Its rows as they stand: "bib:place" in place order, "_" a row nobody
    // typed.
    QStringList classementMasse()
    {
        return qp::test::firstColumn(
            db(),
            QStringLiteral("SELECT COALESCE(CAST(e.Dossard AS TEXT), '_') || ':' || COALESCE(CAST(r.Place AS TEXT), "
                           "'-') FROM tResultat r LEFT JOIN tEngagement_Individuel e ON e.NoEngagement = "
                           "r.NoEngagement WHERE r.NoCourse = ? ORDER BY r.Place IS NULL, r.Place, r.NoResultat"),
            {courseMasse()});
    }

    // The results grid, the base and the tree against the standings counted
    // by hand (each race of the competition in the tree's order); with
    // `surfaces`, every print as its dialog opens and every export too. The
    // faults, each on its surface.
    QStringList verifier(const QString &etape, const QStringList &classements, bool surfaces)
    {
        Vues vues;
        const QString prefixe = etape + QStringLiteral(" : ");
        vues[prefixe + QStringLiteral("grille")] = grilleResultats();
        vues[kBase + prefixe] = lignesBase();
        vues[prefixe + QStringLiteral("arbre")] = arbre();
        if (surfaces) {
            imprimer(vues, prefixe, true);
            exporter(vues, prefixe);
            quitterPage();
        }
        Attendu a;
        for (qsizetype i = 0; i < m_courses.size(); ++i)
            a.courses << CourseAttendue{m_courses.at(i), classement(classements.value(i)), m_sorte == Sorte::Jeunes,
                                        ekiden()};
        a.balayee = m_noCourse;
        a.individuel = !ekiden();
        QStringList fautes;
        for (const auto &[surface, lignes] : vues) {
            if (surface.contains(QStringLiteral("non conduite")) ||
                (!lignes.isEmpty() && lignes.first().startsWith(QStringLiteral("non conduite"))))
                fautes << surface + QStringLiteral(" : ") + lignes.value(0);
            fautes += juger(surface, lignes, a);
        }
        ecrireVues(m_nom + QStringLiteral(" - ") + etape, vues);
        return fautes;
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
        vues[kBase + QStringLiteral("grille")] = lignesBase();
        vues[kCourses] = courses();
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
    QList<qint32> m_courses; // the races of the swept competition, in the tree's order
    QString m_nom;
};

QString Balayage::motDePasse()
{
    return m_app->context().settings.GetMotDePasseExportPerf();
}

// --- comparing what the user sees with the run "tel quel" -----------------------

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
        return {QString::number(kDossardAjoute)};
    QStringList out;
    for (int k = 1; k <= 6; ++k)
        out << QString::number(90 + k);
    return out;
}

// The same, line for line.
QString differenceStricte(const QStringList &attendu, const QStringList &vu)
{
    if (attendu == vu)
        return {};
    for (qsizetype i = 0; i < std::max(attendu.size(), vu.size()); ++i)
        if (attendu.value(i) != vu.value(i))
            return QStringLiteral("ligne %1 : « %2 » attendu, « %3 » vu").arg(i + 1).arg(attendu.value(i), vu.value(i));
    return {};
}

// The grid's rows of one place, each block sorted: a race adapted for young
// athletes has every finisher at place 1, and the page sorts its rows by
// their creation while one of them has no place (a row nobody typed), by
// hors-concours flag and performance otherwise. The rows are the same.
QStringList placesEgalesTriees(QStringList lignes)
{
    for (qsizetype i = 0; i < lignes.size();) {
        if (!lignes.at(i).startsWith(kLigneGrille)) {
            ++i;
            continue;
        }
        const QString place = lignes.at(i).mid(kLigneGrille.size()).section(u'|', 0, 0);
        qsizetype j = i;
        while (j < lignes.size() && lignes.at(j).startsWith(kLigneGrille) &&
               lignes.at(j).mid(kLigneGrille.size()).section(u'|', 0, 0) == place)
            ++j;
        std::sort(lignes.begin() + i, lignes.begin() + j);
        i = j;
    }
    return lignes;
}

// A row nobody typed: the grids show it after every placed row (its place
// is judged on the standing counted by hand); a time list fills it as any
// row without a time, so one time fewer goes to a new row and its box says
// so; everything else is the same, line for line.
QString differenceLigneVide(const QString &surface, QStringList attendu, QStringList vu, Sorte sorte)
{
    QStringList autres;
    bool vide = false;
    for (const QString &l : std::as_const(vu)) {
        if (l.startsWith(kLigneVide)) {
            vide = true;
            continue;
        }
        if (vide && l.startsWith(kLigneGrille) && !l.mid(kLigneGrille.size()).section(u'|', 0, 0).isEmpty())
            return QStringLiteral("la ligne que personne n'a saisie est devant « %1 »").arg(l);
        if (!l.startsWith(kLigneGrille))
            vide = false;
        autres << l;
    }
    if (surface == QLatin1String("liste de temps")) {
        const auto boite = [](const QString &l) { return l.startsWith(QStringLiteral("[boîte] ")); };
        attendu.removeIf(boite);
        autres.removeIf(boite);
    }
    if (sorte == Sorte::Jeunes) {
        attendu = placesEgalesTriees(attendu);
        autres = placesEgalesTriees(autres);
    }
    return differenceStricte(attendu, autres);
}

// The runner a run adds who stops or has no place: in an Ekiden, the added
// team's second runner (its first runs and ranks as any other).
QString coureurArrete(Sorte sorte)
{
    return sorte == Sorte::Ekiden ? QStringLiteral("TARDIFS-COUREUR2") : QString::fromUtf8(kAjoute.nom);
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

// The numbers of a line, and the line with each of them masked.
QList<qint64> nombresDe(const QString &ligne)
{
    static const QRegularExpression n(QStringLiteral("\\d+"));
    QList<qint64> out;
    for (auto it = n.globalMatch(ligne); it.hasNext();)
        out << it.next().captured(0).toLongLong();
    return out;
}
QString masque(QString ligne)
{
    static const QRegularExpression n(QStringLiteral("\\d+"));
    return ligne.replace(n, QStringLiteral("#"));
}

// The counts of a surface against the run "tel quel": each the same or up
// to `ajoutees` more (the rows a run adds count once in each count they
// belong to; the totals are judged on the hand count).
QString differenceComptes(const QStringList &attendu, const QStringList &vu, int ajoutees)
{
    if (attendu.size() != vu.size())
        return QStringLiteral("%1 lignes de comptes attendues, %2 vues").arg(attendu.size()).arg(vu.size());
    for (qsizetype i = 0; i < attendu.size(); ++i) {
        if (masque(attendu.at(i)) != masque(vu.at(i)))
            return QStringLiteral("« %1 » attendu, « %2 » vu").arg(attendu.at(i), vu.at(i));
        const QList<qint64> a = nombresDe(attendu.at(i));
        const QList<qint64> v = nombresDe(vu.at(i));
        for (qsizetype k = 0; k < a.size(); ++k)
            if (v.value(k) < a.at(k) || v.value(k) > a.at(k) + ajoutees)
                return QStringLiteral("« %1 » compte %2 où « %3 » comptait %4, l'ajout compté au plus %5 fois")
                    .arg(vu.at(i).simplified())
                    .arg(v.value(k))
                    .arg(attendu.at(i).simplified())
                    .arg(a.at(k))
                    .arg(ajoutees);
    }
    return {};
}

// The DNF and the unplaced finisher: every other line as it was, the added
// runner's lines after every placed runner's of their block, the DNF with
// its status and without a number, the unplaced runner without a number
// where the others have one; every count the same or one more for each row
// added (a sheet's totals, a break's heading, a statistics table).
QString differenceAjout(const QString &surface, const QStringList &attendu, const QStringList &vu, Sorte sorte,
                        Ajout ajout)
{
    const QStringList noms = nomsAjoutes(sorte);
    // The rows an Ekiden run adds: its team's first two legs.
    const int ajouts = sorte == Sorte::Ekiden ? 2 : 1;
    // A statistics table, a team sheet, a count alone: every line the same
    // (the added runner's mention "5 (9)" among a team's aside), each number
    // the same or one more for each row added. A statistics table whose total
    // is counted by hand may give her a cell or a line of her own.
    if (std::none_of(attendu.begin(), attendu.end(),
                     [&](const QString &l) { return ligneDeCoureur(l, sorte) || l.startsWith(kLigneGrille); })) {
        QStringList dossards = dossardsAjoutes(sorte);
        static const QRegularExpression mention(QStringLiteral("_?\\d+ \\((\\d+)\\)_?"));
        const auto sansMention = [&](QString l) {
            for (auto it = mention.globalMatch(l); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                if (dossards.contains(m.captured(1)))
                    l.replace(m.captured(0), QString());
            }
            return l.simplified();
        };
        QStringList a;
        QStringList v;
        for (const QString &l : attendu)
            if (!l.startsWith(kDialogue))
                a << l.simplified();
        for (const QString &l : vu)
            if (!l.startsWith(kDialogue))
                v << sansMention(l);
        bool memeForme = a.size() == v.size();
        for (qsizetype i = 0; memeForme && i < a.size(); ++i)
            memeForme = masque(a.at(i)) == masque(v.at(i));
        const bool totalCompte =
            sorte != Sorte::Ekiden && (surface.contains(QStringLiteral("impression ImprimerStatNb")) ||
                                       surface.contains(QStringLiteral("impression ImprimerStatQualifiable")));
        if (!memeForme && totalCompte)
            return {};
        return differenceComptes(a, v, ajouts);
    }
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
    // The counts (the sheets' totals, a break's heading with its number of
    // rows, the rows of a file), compared apart; the print dialog's ranges
    // are judged on the hand count.
    static const QRegularExpression enteteRupture(QStringLiteral("^\\s*\\*[^*]+\\*\\s+_\\d+_\\s*$"));
    const auto compte = [](const QString &l) {
        return l.contains(QStringLiteral("Nombre d")) || l.contains(QStringLiteral("Total")) ||
               l.startsWith(QStringLiteral("lignes de résultat")) || enteteRupture.match(l).hasMatch();
    };
    const auto dialogue = [](const QString &l) { return l.startsWith(kDialogue); };
    // A performance file's keys are numbers in the order of its elements:
    // one element more numbers the next ones on.
    static const QRegularExpression cle(QStringLiteral("REF=\"\\d+\""));
    const auto sansCles = [](QString l) { return l.replace(cle, QStringLiteral("REF=\"#\"")); };
    // Once numbered, the finisher without a place has one, and the teams
    // and qualifications count her: only the order is looked at there.
    // Saved as adapted for young athletes, every finisher is placed first,
    // the one without a place too.
    const bool numerote = ajout == Ajout::SansPlace && (apresNumerotation(surface) || sorte == Sorte::Jeunes);
    QStringList comptesVus;
    QStringList comptesAttendus;
    for (qsizetype i = 0; i < vu.size(); ++i)
        if (!ajoutees.contains(i) && compte(vu.at(i)))
            comptesVus << vu.at(i);
    for (const QString &l : attendu)
        if (compte(l))
            comptesAttendus << l;
    if (!numerote) {
        if (const QString d = differenceComptes(comptesAttendus, comptesVus, ajouts); !d.isEmpty())
            return d;
        QStringList autres;
        for (qsizetype i = 0; i < vu.size(); ++i)
            if (!ajoutees.contains(i) && !compte(vu.at(i)) && !dialogue(vu.at(i)))
                autres << sansCles(vu.at(i));
        QStringList base;
        for (const QString &l : attendu)
            if (!compte(l) && !dialogue(l))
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
        const bool sansNumero = ajout == Ajout::Abandon || (ajout == Ajout::SansPlace && !numerote);
        if (sansNumero && tempsImprimes && numero(champs) &&
            !dossardsAjoutes(sorte).contains(champs.section(u' ', 0, 0))) {
            const bool numerotees = std::any_of(attendu.begin(), attendu.end(), [&](const QString &l) {
                return ligneDeCoureur(l, sorte) && numero(l);
            });
            if (numerotees)
                return QStringLiteral("« %1 » numéroté %2")
                    .arg(champs, ajout == Ajout::Abandon ? QStringLiteral("avec son statut DNF")
                                                         : QStringLiteral("sans place"));
        }
    }
    return {};
}

// Every fault of a run of the sweep against the standings counted by hand.
QStringList jugerBalayage(const Vues &vues, Sorte sorte, Ajout ajout)
{
    QStringList fautes;
    const auto courses = vues.find(kCourses);
    if (courses == vues.end())
        return {QStringLiteral("les courses du balayage ne sont pas connues")};
    for (const auto &[surface, lignes] : vues) {
        if (surface == kCourses)
            continue;
        const QString acte = surface.startsWith(kBase) ? surface.mid(kBase.size()) : surface;
        const QList<Classement> classements = classementsAttendus(sorte, ajout, etapeDe(acte));
        Attendu a;
        for (qsizetype i = 1; i < courses->second.size(); ++i)
            a.courses << CourseAttendue{courses->second.at(i).toInt(), classements.value(i - 1), sorte == Sorte::Jeunes,
                                        sorte == Sorte::Ekiden};
        a.balayee = courses->second.value(0).toInt();
        a.individuel = sorte != Sorte::Ekiden;
        // The entries of the fixture, and the runner a run adds.
        if (a.individuel)
            a.engages =
                static_cast<int>(std::size(kCoureurs)) + (ajout == Ajout::Abandon || ajout == Ajout::SansPlace ? 1 : 0);
        fautes += juger(surface, lignes, a);
    }
    return fautes;
}

// --- the scenarios ----------------------------------------------------------------

// The individual race of the fixture, counted by hand (bib:place).
const QString kDepart = QStringLiteral("2:1 4:2 6:3h 8:3 10:4 12:5 14:6 16:7");
const QString kDepartJeunes = QStringLiteral("2:1 4:1 6:1h 8:1 10:1 12:1 14:1 16:1");
// DURANDEAU (4) hors-concours.
const QString kHcOui = QStringLiteral("2:1 4:2h 6:2h 8:2 10:3 12:4 14:5 16:6");
// LEROYER (10) deleted.
const QString kSansLeroyer = QStringLiteral("2:1 4:2 6:3h 8:3 12:4 14:5 16:6");
// The legs of the Ekiden, the second one as given.
QStringList legsEkiden(const QString &deuxieme, const QString &premier = QStringLiteral("11:1 21:2 31:3"))
{
    return {premier, deuxieme, QStringLiteral("13:1 23:2 33:3"), QString(), QString(), QString()};
}

// The times of a list, one a line without bib, from 25'10'' on.
QByteArray temps(int n)
{
    QByteArray out;
    for (int i = 1; i <= n; ++i)
        out += "\t" + QByteArray::number(hhmmss(1500 + 10 * i)) + "\r\n";
    return out;
}

const QString kMartineau = QString::fromUtf8(kCoureurs[0].nom);
const QString kDurandeau = QString::fromUtf8(kCoureurs[1].nom);
const QString kLeroyer = QString::fromUtf8(kCoureurs[4].nom);

// A scenario: the kind of race it runs on, what the user does, and the
// standings counted by hand it checks on the way (faults added to `fautes`).
struct Scenario {
    QString nom;
    Sorte sorte;
    std::function<void(Balayage &, QStringList &)> jouer;
    // The callers of the numbering it drives, as the program's sources name
    // them ("path: Function → callee", SourceCallers).
    QStringList appelants{};
};

// The boxes shown since `depuis`, joined.
QString boitesDepuis(ScriptedInteraction &ui, qsizetype depuis)
{
    QStringList out;
    for (qsizetype i = depuis; i < ui.messages.size(); ++i)
        out << ui.messages.at(i).text.simplified();
    return out.join(QStringLiteral(" | "));
}

// The 1,000th runner of the road race's second competition, bib 6000,
// entered in its 10 km, finished in 56'40'' when `arrivee`.
void milliemeCoureuse(Balayage &b, bool arrivee)
{
    Database &db = b.bdd();
    const QVariant course = db.scalar(QStringLiteral("SELECT MAX(NoCourse) FROM tCourse"));
    const qint64 athlete =
        db.insert(QStringLiteral("INSERT INTO tAthlete (NoCompetition, Nom, Prenom, Categorie, Sexe) "
                                 "SELECT e.NoCompetition, 'COUREUSE1000', 'Anne', 'SE', 'F' FROM "
                                 "tEpreuveCompetitionInd e JOIN tCourse c ON "
                                 "c.NoEpreuveCompetitionInd = e.NoEpreuveCompetition WHERE "
                                 "c.NoCourse = ?"),
                  {course});
    const qint64 engagement =
        db.insert(QStringLiteral("INSERT INTO tEngagement_Individuel (NoEpreuveCompetition, NoAthlete, Dossard, HC, "
                                 "TypeEngagement) SELECT NoEpreuveCompetitionInd, ?, 6000, 0, 'E' FROM tCourse WHERE "
                                 "NoCourse = ?"),
                  {athlete, course});
    if (arrivee)
        db.exec(QStringLiteral("INSERT INTO tResultat (NoCourse, NoEngagement, Place, Performance, PerformanceN, "
                               "TpsOfficiel, TpsOfficielFormate) VALUES (?, ?, 1000, ?, 5640, 5640, ?)"),
                {course, engagement, texteTemps(5640), texteTemps(5640)});
}

// Range 1 closed and numbered, the first four runners in it at places 1,
// 2, 3 and 3; range 2 this workstation's and open, the other four in it
// without a place. Range 2's key.
qint32 plageDuPosteApresUneClose(Balayage &b)
{
    b.plage(1, {}, true);
    const qint32 plage2 = b.plage(2, kPoste, false);
    const int places[] = {1, 2, 3, 3};
    for (std::size_t i = 0; i < std::size(kCoureurs); ++i)
        b.dansPlage(dossardDe(i), i < 4 ? 1 : 2, static_cast<int>(i % 4) + 1,
                    i < 4 ? std::optional<qint32>(places[i]) : std::nullopt);
    return plage2;
}

// A time list of bib 20, which the race lacks, read with "Oui" to its
// questions: the question about the bib asked.
void listeDeTempsAvecUnAbsent(Balayage &b, const QByteArray &lignes, QStringList &fautes)
{
    const qsizetype boites0 = b.ui().messages.size();
    b.liste("ImporterTempsRes", lignes, {Answer::Yes});
    if (!boitesDepuis(b.ui(), boites0).contains(QStringLiteral("Le dossard 20 n'a pas été trouvé")))
        fautes << QStringLiteral("le dossard absent n'est pas demandé : %1").arg(boitesDepuis(b.ui(), boites0));
}

QList<Scenario> scenarios()
{
    QList<Scenario> out;
    using B = Balayage;
    const B::Preparation inscrits{.ecrire = [](B &b) {
        b.inscrire(0);
        b.inscrire(1);
    }};
    // Bib list: the bibs take the places after the last finisher, a bib
    // without an entry gets one; a deletion renumbers them.
    out << Scenario{QStringLiteral("liste de dossards"), Sorte::Cross, [inscrits](B &b, QStringList &fautes) {
                        b.lancer(Ajout::TelQuel, inscrits);
                        b.liste("ImporterDossardRes", "11\t\r\n13\t3600\r\n20\t\r\n");
                        fautes +=
                            b.verifier(QStringLiteral("liste de dossards"), {kDepart + " 11:8 13:9 20:10"}, false);
                        b.supprimer(kLeroyer);
                        fautes += b.verifier(QStringLiteral("liste de dossards, puis une suppression"),
                                             {kSansLeroyer + " 11:7 13:8 20:9"}, true);
                    }};
    // The same after the row "Nouveau" leaves: the 8th finisher is 8th (the
    // open row may take the first bib, or stay open after the last one).
    out << Scenario{QStringLiteral("liste de dossards après la ligne que « Nouveau » laisse"), Sorte::Cross,
                    [inscrits](B &b, QStringList &fautes) {
                        b.lancer(Ajout::TelQuel, inscrits);
                        b.nouveau();
                        b.quitterPage();
                        b.liste("ImporterDossardRes", "11\t\r\n13\t\r\n");
                        fautes += b.verifier(QStringLiteral("liste de dossards après la ligne ouverte"),
                                             {kDepart + " 11:8 13:9 ?_:*"}, false);
                        b.supprimer(kLeroyer);
                        fautes += b.verifier(QStringLiteral("liste de dossards après la ligne ouverte, puis une "
                                                            "suppression"),
                                             {kSansLeroyer + " 11:7 13:8 ?_:*"}, true);
                    }};
    // A line the file refuses between two bibs takes no place.
    out << Scenario{QStringLiteral("liste de dossards, une ligne refusée à la limite des places"), Sorte::Cross,
                    [inscrits](B &b, QStringList &fautes) {
                        b.lancer(Ajout::TelQuel, inscrits);
                        b.liste("ImporterDossardRes", "11\t\r\n1e3\t\r\n13\t\r\n");
                        fautes += b.verifier(QStringLiteral("liste de dossards avec une ligne refusée"),
                                             {kDepart + " 11:8 13:9"}, true);
                    }};
    const B::Preparation sansPlace{.ecrire = [](B &b) { b.ajouterArrivant(Ajout::SansPlace); }};
    // Time list: the placed rows take the times, a refused line its row in
    // sequence (VASSEURIN's, without a place), the time after it is an
    // extra one, with the following place; renumbered after a change of
    // hors-concours, the rows without a place come after the placed ones.
    out << Scenario{QStringLiteral("liste de temps, une ligne refusée à la limite des places"), Sorte::Cross,
                    [sansPlace](B &b, QStringList &fautes) {
                        b.lancer(Ajout::TelQuel, sansPlace);
                        b.liste("ImporterTempsRes", temps(8) + "\t-500\r\n\t5000\r\n");
                        fautes += b.verifier(QStringLiteral("liste de temps avec une ligne refusée"),
                                             {kDepart + " 9:- -:8"}, false);
                        b.hcSur(kDurandeau, true);
                        fautes += b.verifier(QStringLiteral("liste de temps avec une ligne refusée, puis O sur Hc"),
                                             {kHcOui + " -:7 9:8"}, true);
                    }};
    // A bib reached out of sequence (VASSEURIN, without a place) takes its
    // time and no place: an edited row gets none, and none another row
    // holds. The time after it goes to a new row, without a place (the
    // counter took the bib's row's: none). Renumbered, the placed rows come
    // first, then those without a place by time: VASSEURIN's 20'00'' before
    // the 30'00'' after it.
    out << Scenario{QStringLiteral("liste de temps, un dossard atteint hors séquence"), Sorte::Cross,
                    [sansPlace](B &b, QStringList &fautes) {
                        b.lancer(Ajout::TelQuel, sansPlace);
                        b.liste("ImporterTempsRes", "\t1000\r\n9\t2000\r\n\t3000\r\n");
                        fautes += b.verifier(QStringLiteral("liste de temps avec un dossard hors séquence"),
                                             {kDepart + " 9:- -:-"}, false);
                        b.hcSur(kDurandeau, true);
                        fautes += b.verifier(QStringLiteral("liste de temps avec un dossard hors séquence, puis O "
                                                            "sur Hc"),
                                             {kHcOui + " 9:7 -:8"}, true);
                    }};
    // Network use: range 1 closed and numbered, range 2 held by another
    // workstation, range 3 free. The list writes times, no place; range 3
    // closed, "Calcul place" numbers ranges 1 and 3, range 2 waits.
    out << Scenario{QStringLiteral("liste de temps en réseau, plages closes et ouvertes"), Sorte::Cross,
                    [](B &b, QStringList &fautes) {
                        qint32 plage3 = 0;
                        b.lancer(Ajout::TelQuel, {.reseau = true, .ecrire = [&plage3](B &b) {
                                                      b.plage(1, {}, true);
                                                      b.plage(2, QStringLiteral("POSTE2"), false);
                                                      plage3 = b.plage(3, {}, false);
                                                      b.dansPlage(2, 1, 1, 1);
                                                      b.dansPlage(4, 1, 2, 2);
                                                      b.dansPlage(6, 1, 3, 3);
                                                      b.dansPlage(8, 1, 4, 3);
                                                      b.dansPlage(10, 2, 1, {});
                                                      b.dansPlage(12, 2, 2, {});
                                                      b.dansPlage(14, 3, 1, {});
                                                      b.dansPlage(16, 3, 2, {});
                                                  }});
                        b.liste("ImporterTempsRes", temps(8));
                        fautes += b.verifier(QStringLiteral("liste de temps en réseau"),
                                             {QStringLiteral("2:1 4:2 6:3h 8:3 10:- 12:- 14:- 16:-")}, false);
                        b.commandePlage(plage3, "CloturePlageResultatGestionReseau");
                        b.calculPlace();
                        fautes += b.verifier(QStringLiteral("liste de temps en réseau, puis la plage 3 close et "
                                                            "numérotée"),
                                             {QStringLiteral("2:1 4:2 6:3h 8:3 14:4 16:5 10:- 12:-")}, true);
                    }};
    // This workstation's range taken over by another one before the list:
    // the extra time has no range to go to, the list is refused, nothing of
    // it stored.
    out << Scenario{
        QStringLiteral("liste de temps en réseau, plage reprise par un autre poste"), Sorte::Cross,
        [](B &b, QStringList &fautes) {
            qint32 plage2 = 0;
            b.lancer(Ajout::TelQuel, {.reseau = true, .ecrire = [&plage2](B &b) {
                                          b.plage(1, kPoste, false);
                                          plage2 = b.plage(2, {}, false);
                                          for (std::size_t i = 0; i < std::size(kCoureurs); ++i)
                                              b.dansPlage(dossardDe(i), 1, static_cast<int>(i) + 1, {});
                                      }});
            b.basculerPlage();
            const QString avant = b.bdd()
                                      .scalar(QStringLiteral("SELECT group_concat(COALESCE(PerformanceN, "
                                                             "'-'), ' ') FROM tResultat WHERE NoCourse = ?"),
                                              {b.noCourse()})
                                      .toString();
            b.autrePoste(QStringLiteral("POSTE3"),
                         [plage2](rules::GestionReseau &g) { QVERIFY(!g.UseReseauPlageResultat(plage2)); });
            const qsizetype boites0 = b.ui().messages.size();
            b.liste("ImporterTempsRes", temps(9));
            const QString apres = b.bdd()
                                      .scalar(QStringLiteral("SELECT group_concat(COALESCE(PerformanceN, "
                                                             "'-'), ' ') FROM tResultat WHERE NoCourse = ?"),
                                              {b.noCourse()})
                                      .toString();
            if (apres != avant)
                fautes << QStringLiteral("la liste refusée a écrit des temps : « %1 » devenu « %2 »").arg(avant, apres);
            if (!boitesDepuis(b.ui(), boites0).contains(QStringLiteral("ne tient plus la plage")))
                fautes << QStringLiteral("la liste ne dit pas la plage perdue : %1").arg(boitesDepuis(b.ui(), boites0));
            fautes += b.verifier(QStringLiteral("liste de temps, plage reprise"),
                                 {QStringLiteral("2:- 4:- 6:-h 8:- 10:- 12:- 14:- 16:-")}, true);
        }};
    // Network use: range 1 closed and numbered, range 2 this workstation's,
    // in force, its open row left by "Nouveau". A bib list goes into range
    // 2, its first bib into the open row, without places; range 2 closed,
    // "Calcul place" numbers them after its typed rows. Taken over by
    // another workstation first, the list is refused and nothing stays.
    for (const bool reprise : {false, true})
        out << Scenario{
            reprise ? QStringLiteral("liste de dossards en réseau, plage reprise par un autre poste")
                    : QStringLiteral("liste de dossards en réseau, dans la plage du poste"),
            Sorte::Cross, [reprise](B &b, QStringList &fautes) {
                qint32 plage2 = 0;
                qint32 plage3 = 0;
                b.lancer(Ajout::TelQuel, {.reseau = true, .ecrire = [&](B &b) {
                                              b.inscrire(0);
                                              b.inscrire(1);
                                              b.plage(1, {}, true);
                                              plage2 = b.plage(2, kPoste, false);
                                              plage3 = b.plage(3, {}, false);
                                              for (std::size_t i = 0; i < std::size(kCoureurs); ++i) {
                                                  const int places[] = {1, 2, 3, 3};
                                                  b.dansPlage(dossardDe(i), i < 4 ? 1 : 2, static_cast<int>(i % 4) + 1,
                                                              i < 4 ? std::optional<qint32>(places[i]) : std::nullopt);
                                              }
                                          }});
                b.basculerPlage();
                b.nouveau();
                b.quitterPage();
                if (reprise)
                    b.autrePoste(QStringLiteral("POSTE3"),
                                 [plage3](rules::GestionReseau &g) { QVERIFY(!g.UseReseauPlageResultat(plage3)); });
                const qsizetype boites0 = b.ui().messages.size();
                b.liste("ImporterDossardRes", "11\t\r\n13\t3600\r\n20\t\r\n");
                const bool refusee = boitesDepuis(b.ui(), boites0)
                                         .contains(QStringLiteral("Ce poste ne tient plus la plage de saisie : la "
                                                                  "saisie est refusée."));
                if (refusee != reprise)
                    fautes << QStringLiteral("la liste de dossards dit : %1").arg(boitesDepuis(b.ui(), boites0));
                if (reprise) {
                    if (b.plageEnVigueur())
                        b.basculerPlage();
                    fautes += b.verifier(QStringLiteral("liste de dossards, plage reprise"),
                                         {QStringLiteral("2:1 4:2 6:3h 8:3 10:- 12:- 14:- 16:- _:-/5")}, true);
                    return;
                }
                // Every row of the race shown again.
                b.basculerPlage();
                fautes +=
                    b.verifier(QStringLiteral("liste de dossards dans la plage"),
                               {QStringLiteral("2:1 4:2 6:3h 8:3 10:- 12:- 14:- 16:- 11:-/5 13:-/6 20:-/7")}, false);
                b.commandePlage(plage2, "CloturePlageResultatGestionReseau");
                b.calculPlace();
                fautes +=
                    b.verifier(QStringLiteral("liste de dossards dans la plage, puis la plage close et numérotée"),
                               {kDepart + " 11:8 13:9 20:10"}, true);
            }};
    // Network use, no range at all: as a workstation alone.
    out << Scenario{QStringLiteral("liste de temps en réseau sans plage"), Sorte::Cross, [](B &b, QStringList &fautes) {
                        b.lancer(Ajout::TelQuel, {.reseau = true});
                        b.liste("ImporterTempsRes", temps(9));
                        fautes +=
                            b.verifier(QStringLiteral("liste de temps en réseau sans plage"), {kDepart + " -:8"}, true);
                    }};
    // "Nouveau" on every kind of race, then the page left: the row takes
    // the place the race offers the next finisher (none over a fixed
    // duration, 1 in a race adapted for young athletes), or, with this
    // workstation's range in force, the next position in the range and no
    // place (nor any position over a fixed duration). It is counted,
    // printed and exported nowhere.
    for (const Sorte s : {Sorte::Cross, Sorte::Route, Sorte::Duree, Sorte::Ekiden, Sorte::Jeunes})
        for (const bool enPlage : {false, true}) {
            QStringList attendus;
            const QString vide = !enPlage            ? QStringLiteral("_:8")
                                 : s == Sorte::Duree ? QStringLiteral("_:-/-")
                                                     : QStringLiteral("_:-/1");
            switch (s) {
            case Sorte::Cross:
            case Sorte::Route:
                attendus = {kDepart + QLatin1Char(' ') + vide};
                break;
            case Sorte::Duree:
                attendus = {kDepart + QLatin1Char(' ') + (enPlage ? vide : QStringLiteral("_:-"))};
                break;
            case Sorte::Jeunes:
                attendus = {kDepartJeunes + QLatin1Char(' ') + (enPlage ? vide : QStringLiteral("_:1"))};
                break;
            case Sorte::Ekiden:
                attendus = legsEkiden(QStringLiteral("12:1 22:2 32:3 ") + (enPlage ? vide : QStringLiteral("_:4")));
                break;
            }
            out << Scenario{QStringLiteral("« Nouveau » sur une %1 %2")
                                .arg(nomSorte(s), enPlage ? QStringLiteral("avec la plage du poste en vigueur")
                                                          : QStringLiteral("sans plage")),
                            s, [s, enPlage, attendus](B &b, QStringList &fautes) {
                                b.lancer(Ajout::TelQuel, {.reseau = enPlage, .ecrire = [enPlage](B &b) {
                                                              if (enPlage)
                                                                  b.plage(1, kPoste, false);
                                                          }});
                                if (s == Sorte::Jeunes)
                                    b.adapter();
                                if (enPlage)
                                    b.basculerPlage();
                                b.nouveau();
                                b.quitterPage();
                                // Every row of the race shown again.
                                if (enPlage)
                                    b.basculerPlage();
                                fautes += b.verifier(QStringLiteral("« Nouveau »"), attendus, true);
                            }};
        }
    // "Nouveau" left open over a fixed duration, the page opened again and
    // "Nouveau" once more: the open row is taken again; with this
    // workstation's range in force a second row is added, without a place
    // nor a position as the first. Neither is counted, printed or exported.
    for (const bool enPlage : {false, true})
        out << Scenario{
            QStringLiteral("« Nouveau » deux fois sur une course à durée fixe, la page rouverte, %1")
                .arg(enPlage ? QStringLiteral("avec la plage du poste en vigueur") : QStringLiteral("sans plage")),
            Sorte::Duree, [enPlage](B &b, QStringList &fautes) {
                b.lancer(Ajout::TelQuel, {.reseau = enPlage, .ecrire = [enPlage](B &b) {
                                              if (enPlage)
                                                  b.plage(1, kPoste, false);
                                          }});
                if (enPlage)
                    b.basculerPlage();
                b.nouveau();
                b.quitterPage();
                b.nouveau();
                b.quitterPage();
                if (enPlage)
                    b.basculerPlage();
                fautes += b.verifier(QStringLiteral("« Nouveau » deux fois"),
                                     {kDepart + (enPlage ? " _:-/- _:-/-" : " _:-")}, true);
            }};
    // Ranges whose only rows nobody typed (this workstation's "Nouveau",
    // another's): renumbered, deleted one by one and all together, without
    // a word.
    out << Scenario{
        QStringLiteral("plages supprimées et renumérotées qu'une ligne vide occupe"), Sorte::Cross,
        [](B &b, QStringList &fautes) {
            qint32 plages[3] = {};
            b.lancer(Ajout::TelQuel, {.reseau = true, .ecrire = [&plages](B &b) {
                                          b.inscrire(0);
                                          plages[0] = b.plage(1, kPoste, false);
                                          plages[1] = b.plage(2, QStringLiteral("POSTE2"), false);
                                          plages[2] = b.plage(3, QStringLiteral("POSTE3"), false);
                                          b.ligneVideDansPlage(2);
                                          b.ligneVideDansPlage(3);
                                      }});
            b.basculerPlage();
            b.nouveau();
            b.quitterPage();
            b.basculerPlage();
            const qsizetype boites0 = b.ui().messages.size();
            const auto numero = [&b](qint32 plage) {
                return b.bdd()
                    .scalar(QStringLiteral("SELECT NoPlageResultat FROM tGestionReseau WHERE "
                                           "NoGestionReseau = ?"),
                            {plage})
                    .toInt();
            };
            b.ui().answerInput(QStringLiteral("7"));
            b.commandePlage(plages[2], "ModifyPlageGestionReseau");
            if (numero(plages[2]) != 7)
                fautes << QStringLiteral("la plage 3 n'est pas renumérotée 7 : %1").arg(boitesDepuis(b.ui(), boites0));
            b.commandePlage(plages[1], "DeletePlageGestionReseau");
            if (numero(plages[1]) != 0)
                fautes << QStringLiteral("la plage 2 n'est pas supprimée : %1").arg(boitesDepuis(b.ui(), boites0));
            b.ui().answer(Answer::Yes);
            b.supprimerToutesLesPlages();
            if (numero(plages[0]) != 0)
                fautes << QStringLiteral("« Supprimer toutes les plages de saisie » laisse la plage 1 : %1")
                              .arg(boitesDepuis(b.ui(), boites0));
            // Nothing said but the question "Supprimer toutes les plages de
            // saisie" asks first.
            const QString confirmation = QStringLiteral("Toutes les plages de saisie (sans résultats) de la liste "
                                                        "d'engagés vont être supprimées. Voulez-vous continuer ?");
            if (boitesDepuis(b.ui(), boites0) != confirmation)
                fautes << QStringLiteral("les plages sans résultat disent : %1").arg(boitesDepuis(b.ui(), boites0));
            // The rows nobody typed went with their ranges.
            fautes += b.verifier(QStringLiteral("plages supprimées"), {kDepart}, true);
            // A range 1 again, held here: its first finisher is its first row.
            b.ui().answerInput(QStringLiteral("1"));
            b.commandeCourseSansPlage("AddPlageGestionReseau");
            if (!b.plageEnVigueur())
                b.basculerPlage();
            b.nouveau();
            b.taperDossardEtTemps(QStringLiteral("11"), QStringLiteral("3500"));
            b.quitterPage();
            b.basculerPlage();
            fautes += b.verifier(QStringLiteral("une plage 1 à nouveau"), {kDepart + " 11:-/1 ?_:-/2"}, false);
        }};
    // This workstation's range taken over by another one while the open row
    // waits: the bib and time typed there are refused, and nothing of them
    // stays.
    out << Scenario{
        QStringLiteral("saisie dans une plage reprise par un autre poste"), Sorte::Cross,
        [](B &b, QStringList &fautes) {
            qint32 plage2 = 0;
            b.lancer(Ajout::TelQuel, {.reseau = true, .ecrire = [&plage2](B &b) {
                                          b.inscrire(0);
                                          b.plage(1, kPoste, false);
                                          plage2 = b.plage(2, {}, false);
                                      }});
            b.basculerPlage();
            b.nouveau();
            b.autrePoste(QStringLiteral("POSTE3"),
                         [plage2](rules::GestionReseau &g) { QVERIFY(!g.UseReseauPlageResultat(plage2)); });
            const qsizetype boites0 = b.ui().messages.size();
            b.taperDossardEtTemps(QStringLiteral("11"), QStringLiteral("3500"));
            b.quitterPage();
            // The whole race shown again, the range no longer held.
            if (b.plageEnVigueur())
                b.basculerPlage();
            if (!boitesDepuis(b.ui(), boites0)
                     .contains(QStringLiteral("Ce poste ne tient plus la plage de saisie : la saisie est "
                                              "refusée.")))
                fautes << QStringLiteral("la saisie refusée ne le dit pas : %1").arg(boitesDepuis(b.ui(), boites0));
            fautes += b.verifier(QStringLiteral("saisie dans une plage reprise"), {kDepart + " ?_:*"}, true);
        }};
    // A workstation without a range in a race whose ranges are all closed:
    // a finisher typed there is told as he is typed that he will not be
    // placed, and "Calcul place", which numbers the closed ranges, leaves
    // him without a place; never lost without a word.
    out << Scenario{
        QStringLiteral("saisie hors de toute plage, les plages closes"), Sorte::Cross, [](B &b, QStringList &fautes) {
            b.lancer(Ajout::TelQuel, {.reseau = true, .ecrire = [](B &b) {
                                          b.inscrire(0);
                                          b.plage(1, {}, true);
                                          b.plage(2, {}, true);
                                          for (std::size_t i = 0; i < std::size(kCoureurs); ++i) {
                                              const int places[] = {1, 2, 3, 3, 4, 5, 6, 7};
                                              b.dansPlage(dossardDe(i), i < 4 ? 1 : 2, static_cast<int>(i % 4) + 1,
                                                          places[i]);
                                          }
                                      }});
            b.nouveau();
            // A time after the last one: no box about it.
            const qsizetype boites0 = b.ui().messages.size();
            b.taperDossardEtTemps(QStringLiteral("11"), QStringLiteral("3500"));
            const QString dit = boitesDepuis(b.ui(), boites0);
            if (dit != QStringLiteral("Ce poste ne tient aucune plage de résultats de la course : ce "
                                      "résultat ne sera pas classé. Saisissez-le dans une plage."))
                fautes << QStringLiteral("l'arrivant 11 saisi hors de toute plage n'est pas signalé à la "
                                         "saisie : %1")
                              .arg(dit);
            b.quitterPage();
            b.calculPlace();
            // The page opens the next row once a time is typed.
            fautes += b.verifier(QStringLiteral("saisie hors de toute plage"), {kDepart + " 11:- ?_:*"}, true);
        }};
    // A real time typed alone on the open row: somebody typed the row; it
    // keeps the place "Nouveau" gave it, and is counted, printed, exported.
    out << Scenario{QStringLiteral("un temps réel saisi seul"), Sorte::Cross, [](B &b, QStringList &fautes) {
                        b.lancer(Ajout::TelQuel, {.tempsReel = true});
                        b.nouveau();
                        b.taperTempsReel(QStringLiteral("3010"));
                        b.quitterPage();
                        fautes += b.verifier(QStringLiteral("un temps réel seul"), {kDepart + " ~:8"}, true);
                    }};
    // "Effacer des places", then a deletion: the renumbering by the current
    // places numbers them as the performances stand, none stays without.
    out << Scenario{
        QStringLiteral("suppression après « Effacer des places »"), Sorte::Cross, [](B &b, QStringList &fautes) {
            b.lancer(Ajout::TelQuel);
            b.effacerPlaces();
            b.supprimer(kLeroyer);
            fautes += b.verifier(QStringLiteral("suppression après les places effacées"), {kSansLeroyer}, true);
        }};
    // An Ekiden leg with three runners timed, a DNF and a runner without a
    // leg time yet: the print's range is the leg's number of rows, and every
    // row prints (the DNF and the runner without time without a number).
    out << Scenario{QStringLiteral("relais avec un DNF et un coureur sans temps de parcours"), Sorte::Ekiden,
                    [](B &b, QStringList &fautes) {
                        b.lancer(Ajout::TelQuel, {.ecrire = [](B &b) {
                                     b.equipeEkidenEnRetard(QString::fromUtf8(kEquipeAjoutee), 90, 1700, true);
                                     b.equipeEkidenEnRetard(QStringLiteral("RELAIS DELTA"), 40, 1750, false);
                                 }});
                        fautes += b.verifier(QStringLiteral("relais"),
                                             legsEkiden(QStringLiteral("12:1 22:2 32:3 92:DNF 42:-"),
                                                        QStringLiteral("11:1 21:2 31:3 91:4 41:5")),
                                             true);
                    }};
    // "Effacer des places", then (or not) "Nouveau", which opens its row at
    // place 1 (none over a fixed duration), the finishers having none: every
    // numbering places the finishers 1..N and the open row after them or
    // nowhere. Numbered in its slot, the open row held the 1st place, which
    // the results leave out: the winner printed 2nd. Ctrl+R numbers the
    // order the grid shows, by place: the open row first, then the rows
    // without a place, the hors-concours one first (PETITJEAN, at the number
    // of the runner after him), then by time. "Calcul place" is offered
    // over a fixed duration, and on an Ekiden leg typed in result ranges
    // (one closed) in network use. Ctrl+R's prints and exports are read too.
    // Each names the caller of the numbering it drives (SourceCallers).
    struct Numerotation {
        const char *nom;
        QString appelant;
        Sorte sorte;
        void (*faire)(B &);
        QStringList avecOuverte; // the open row included
        QStringList sansOuverte;
        bool surfaces = false;
        B::Preparation preparation{};
    };
    const QString page = QStringLiteral("model/results/PageResultatsInd.cpp: PageResultatsInd::");
    // BLANCHETEAU entered hors-concours, typed on the row "Nouveau" opens
    // (place 1, the finishers having none; after the row left open, a row
    // after it): he takes the first place and MARTINEAU, the first of the
    // finishers by time after him, shares it; the row left open comes after
    // them or has none.
    const QString avecHc = QStringLiteral("11:1h 2:1 4:2 6:3h 8:3 10:4 12:5 14:6 16:7");
    const Numerotation numerotations[] = {
        {"Ctrl+R",
         page + QStringLiteral("Renumeroter → CalculerPlace"),
         Sorte::Cross,
         [](B &b) { b.ctrlR(); },
         {QStringLiteral("6:1h 2:1 4:2 8:3 10:4 12:5 14:6 16:7 _:*")},
         {QStringLiteral("6:1h 2:1 4:2 8:3 10:4 12:5 14:6 16:7")},
         true},
        {"O sur Hc",
         page + QStringLiteral("RenumeroterApresHc → CalculerPlace"),
         Sorte::Cross,
         [](B &b) { b.hcSur(kDurandeau, true); },
         {kHcOui + " _:*"},
         {kHcOui}},
        {"Supprimer",
         page + QStringLiteral("SupprimerConfirme → Supprimer"),
         Sorte::Cross,
         [](B &b) { b.supprimer(kLeroyer); },
         {kSansLeroyer + " _:*"},
         {kSansLeroyer}},
        {"Calcul place",
         page + QStringLiteral("CalculPlace → CalculerPlace"),
         Sorte::Duree,
         [](B &b) { b.calculPlace(); },
         {kDepart + " _:-"},
         {kDepart}},
        {"un dossard hors-concours saisi",
         page + QStringLiteral("SaisieDossardResultat → CalculerPlace"),
         Sorte::Cross,
         [](B &b) {
             b.nouveau();
             taperCellule(b.page()->grille(), int(ColRes::dossard), QString::number(dossardInscrit(0)));
             QCoreApplication::processEvents();
         },
         {avecHc + " _:*"},
         {avecHc},
         false,
         {.ecrire =
              [](B &b) {
                  b.inscrire(0);
                  b.bdd().exec(QStringLiteral("UPDATE tEngagement_Individuel SET HC = -1 WHERE Dossard = ?"),
                               {dossardInscrit(0)});
              }}},
        // Over a fixed duration the bibs 11 and 13 come with their laps: one
        // lap for 11 (1 km 400), two for 13 (2 km 400), the others three (3 km
        // 400).
        {"une liste de dossards et de tours",
         QStringLiteral("model/results/ListesChrono.cpp: ImportDossard → CalculerPlace"),
         Sorte::Duree,
         [](B &b) {
             b.listeDeTours("11\t200\t0\t0\r\n11\t410\t1\t1\r\n13\t200\t0\t0\r\n13\t405\t1\t1\r\n13\t810\t2\t1\r\n");
         },
         {kDepart + " 13:8 11:9 _:-"},
         {kDepart + " 13:8 11:9"},
         false,
         inscrits},
        {"Calcul place sur un relais",
         page + QStringLiteral("CalculPlace → CalculerPlaceRelais"),
         Sorte::Ekiden,
         [](B &b) { b.calculPlace(); },
         legsEkiden(QStringLiteral("12:1 22:2 32:3 _:*")),
         legsEkiden(QStringLiteral("12:1 22:2 32:3")),
         false,
         {.reseau = true, .ecrire = [](B &b) { b.plage(1, {}, true); }}},
    };
    for (const Numerotation &n : numerotations)
        for (const bool ouverte : {true, false})
            out << Scenario{QStringLiteral("%1 après « Effacer des places »%2")
                                .arg(QLatin1String(n.nom), ouverte ? QStringLiteral(" et « Nouveau »") : QString()),
                            n.sorte,
                            [n, ouverte](B &b, QStringList &fautes) {
                                b.lancer(Ajout::TelQuel, n.preparation);
                                b.effacerPlaces();
                                if (ouverte)
                                    b.nouveau();
                                n.faire(b);
                                fautes += b.verifier(QLatin1String(n.nom), ouverte ? n.avecOuverte : n.sansOuverte,
                                                     ouverte && n.surfaces);
                            },
                            {n.appelant}};
    // The numbering after an hors-concours flag typed in the event's entry
    // list, the race's results never shown: the race renumbered by the
    // entries' command (shown, its page would renumber it). The places
    // erased first (as "Effacer des places" leaves them), then (or not) the
    // row "Nouveau" opens there at place 1, nobody typing it: the finishers
    // by time, DURANDEAU sharing ROUXEL's place with PETITJEAN, the open row
    // after them or without a place.
    for (const bool ouverte : {true, false})
        out << Scenario{QStringLiteral("O sur Hc de la liste des engagés, les places effacées%1")
                            .arg(ouverte ? QStringLiteral(", une ligne ouverte") : QString()),
                        Sorte::Cross,
                        [ouverte](B &b, QStringList &fautes) {
                            b.lancer(Ajout::TelQuel, {.ecrire = [ouverte](B &b) {
                                         b.bdd().exec(QStringLiteral("UPDATE tResultat SET Place = "
                                                                     "NULL WHERE NoCourse = ?"),
                                                      {b.noCourse()});
                                         if (ouverte)
                                             b.bdd().exec(QStringLiteral("INSERT INTO tResultat (NoCourse, "
                                                                         "PerformanceN, PerformanceIndN, Place) "
                                                                         "VALUES (?, 99999999, 99999999, 1)"),
                                                          {b.noCourse()});
                                     }});
                            b.hcEngagement(kDurandeau, true);
                            fautes += b.verifier(QStringLiteral("O sur Hc des engagés"),
                                                 {ouverte ? kHcOui + " _:*" : kHcOui}, false);
                        },
                        {QStringLiteral("workspace/CommandesResultats.cpp: ModifWhenHc → CalculerPlace")}};
    // The competition saved for the national cross challenge after "Effacer
    // des places": the race's runners copied into sub-races by the
    // federation's criteria (a row for the women juniors alone, ROUXEL; the
    // others into the all-categories race), each numbered from 1 in the
    // order of the split race's grid, by place: none holds one, the
    // hors-concours PETITJEAN first, at MARTINEAU's place, then by time.
    // The split race keeps its rows, without places.
    out << Scenario{
        QStringLiteral("course scindée pour le challenge national après « Effacer des places »"),
        Sorte::Cross,
        [](B &b, QStringList &fautes) {
            b.lancer(Ajout::TelQuel, {.ecrire = [](B &b) {
                         b.bdd().exec(QStringLiteral("UPDATE tCourse SET Categorie = 'SE' WHERE "
                                                     "NoCourse = ?"),
                                      {b.noCourse()});
                         b.bdd().exec(QStringLiteral("UPDATE tCompetition SET NiveauCompet = '0'"));
                         b.bdd().exec(QStringLiteral("INSERT INTO tClassementEquipe (Categorie, Sexe, "
                                                     "NoTypeCompet, NiveauCompet, TypeCross, ClassementPT, "
                                                     "NbAthleteInd, NbHInd, NbAthleteEq, CategorieAut) SELECT "
                                                     "'JU', 'F', NoTypeCompet, NiveauCompet, '', 'P', 4, 0, 3, "
                                                     "'JU' || char(5) FROM tCompetition WHERE NoCompetition = "
                                                     "(SELECT MIN(NoCompetition) FROM tCompetition)"));
                     }});
            b.effacerPlaces();
            const qsizetype boites0 = b.ui().messages.size();
            b.scinder();
            const QStringList attendu{QStringLiteral("6:1h 2:1 4:2 10:3 12:4 14:5 16:6"), QStringLiteral("8:1")};
            if (b.sousCourses() != attendu)
                fautes << QStringLiteral("courses scindées : « %1 », « %2 » attendu (%3)")
                              .arg(b.sousCourses().join(QStringLiteral(" | ")), attendu.join(QStringLiteral(" | ")),
                                   boitesDepuis(b.ui(), boites0));
            if (b.classementBase(b.noCourse()) != QStringLiteral("6:-h 2:- 4:- 8:- 10:- 12:- 14:- 16:-"))
                fautes << QStringLiteral("la course scindée : « %1 »").arg(b.classementBase(b.noCourse()));
        },
        {QStringLiteral("model/races/ScinderCourse.cpp: ScinderCourse → CalculerPlace")}};
    // Network use, ranges 1 and 2 closed, a row another workstation's
    // "Nouveau" left first in range 2: "Calcul place" numbers the closed
    // ranges, the rows somebody typed 1..N; the row nobody typed takes none.
    out << Scenario{QStringLiteral("Calcul place par plages closes, une ligne vide dans une plage"), Sorte::Cross,
                    [](B &b, QStringList &fautes) {
                        b.lancer(Ajout::TelQuel, {.reseau = true, .ecrire = [](B &b) {
                                                      b.plage(1, {}, true);
                                                      b.plage(2, {}, true);
                                                      b.ligneVideDansPlage(2);
                                                      for (std::size_t i = 0; i < std::size(kCoureurs); ++i)
                                                          b.dansPlage(dossardDe(i), i < 4 ? 1 : 2,
                                                                      static_cast<int>(i % 4) + (i < 4 ? 1 : 2), {});
                                                  }});
                        b.calculPlace();
                        fautes += b.verifier(QStringLiteral("plages closes numérotées"), {kDepart + " _:-/1"}, false);
                    }};
    // The same with rows nobody typed that hold a place: one in range 2
    // (another workstation's "Nouveau", its place from before the ranges),
    // one outside every range ("Nouveau" here before the race was typed in
    // ranges). Neither keeps it: a place nobody runs in beside the
    // finishers numbered 1..N. So whoever asks for the numbering: "Calcul
    // place", or O on an hors-concours cell (DURANDEAU then shares ROUXEL's
    // place with PETITJEAN).
    const std::pair<const char *, bool> actesPlages[] = {{"Calcul place", false}, {"O sur Hc", true}};
    for (const auto &[acte, hc] : actesPlages)
        out << Scenario{
            QStringLiteral("%1 par plages closes, des lignes vides qui tiennent une place").arg(QLatin1String(acte)),
            Sorte::Cross, [hc](B &b, QStringList &fautes) {
                b.lancer(Ajout::TelQuel, {.reseau = true, .ecrire = [](B &b) {
                                              b.plage(1, {}, true);
                                              b.plage(2, {}, true);
                                              b.ligneVideDansPlage(2);
                                              b.bdd().exec(QStringLiteral("UPDATE tResultat SET Place = 5 WHERE "
                                                                          "NoCourse = ? AND NoEngagement IS NULL"),
                                                           {b.noCourse()});
                                              b.bdd().exec(QStringLiteral("INSERT INTO tResultat (NoCourse, "
                                                                          "PerformanceN, PerformanceIndN, Place) "
                                                                          "VALUES (?, 99999999, 99999999, 9)"),
                                                           {b.noCourse()});
                                              for (std::size_t i = 0; i < std::size(kCoureurs); ++i)
                                                  b.dansPlage(dossardDe(i), i < 4 ? 1 : 2,
                                                              static_cast<int>(i % 4) + (i < 4 ? 1 : 2), {});
                                          }});
                if (hc)
                    b.hcSur(kDurandeau, true);
                else
                    b.calculPlace();
                fautes += b.verifier(QStringLiteral("plages closes numérotées, lignes vides placées"),
                                     {(hc ? kHcOui : kDepart) + " _:-/1 _:-"}, false);
            }};
    // GIRARDOT, the last finisher (7th), hors-concours: the next finisher
    // shares his place, however he comes. "Nouveau" opens its row at 7; a
    // read of the barcode reader takes 7; a bib list gives its first bib 7,
    // and, that bib (BLANCHETEAU) hors-concours too, the next one 7 as well.
    const B::Preparation dernierHc{.ecrire = [](B &b) {
        b.inscrire(0);
        b.inscrire(1);
        b.bdd().exec(QStringLiteral("UPDATE tEngagement_Individuel SET HC = -1 WHERE Dossard = ?"), {dossardDe(7)});
    }};
    const QString departDernierHc = QStringLiteral("2:1 4:2 6:3h 8:3 10:4 12:5 14:6 16:7h");
    out << Scenario{QStringLiteral("« Nouveau » après un arrivant hors-concours"), Sorte::Cross,
                    [dernierHc, departDernierHc](B &b, QStringList &fautes) {
                        b.lancer(Ajout::TelQuel, dernierHc);
                        b.nouveau();
                        b.quitterPage();
                        fautes += b.verifier(QStringLiteral("« Nouveau » après un hors-concours"),
                                             {departDernierHc + " _:7"}, false);
                    }};
    out << Scenario{QStringLiteral("lecteur de code-barres après un arrivant hors-concours"), Sorte::Cross,
                    [dernierHc, departDernierHc](B &b, QStringList &fautes) {
                        b.lancer(Ajout::TelQuel, dernierHc);
                        b.lireCodeBarre(dossardInscrit(1));
                        b.quitterPage();
                        fautes += b.verifier(QStringLiteral("lecture après un hors-concours"),
                                             {departDernierHc + " 13:7"}, false);
                    }};
    out << Scenario{QStringLiteral("liste de dossards après un arrivant hors-concours"), Sorte::Cross,
                    [dernierHc, departDernierHc](B &b, QStringList &fautes) {
                        b.lancer(Ajout::TelQuel, {.ecrire = [dernierHc](B &b) {
                                     dernierHc.ecrire(b);
                                     b.bdd().exec(QStringLiteral("UPDATE tEngagement_Individuel SET "
                                                                 "HC = -1 WHERE Dossard = ?"),
                                                  {dossardInscrit(0)});
                                 }});
                        b.liste("ImporterDossardRes", "11\t\r\n13\t\r\n");
                        fautes += b.verifier(QStringLiteral("liste de dossards après un hors-concours"),
                                             {departDernierHc + " 11:7h 13:7"}, false);
                    }};
    // Time lists with a bib the race lacks, answered "Oui". Alone, the bib
    // is inserted at the place after the row before it, the rows after it
    // one place down, and the next time goes to the row after it. While
    // this workstation's range is in force (range 2, after range 1 closed
    // and numbered), the bib goes into the range at the position of the row
    // in sequence, without a place, and the range's finishers take the next
    // times in sequence; closed, the range numbers it in its place.
    out << Scenario{QStringLiteral("liste de temps, « Oui » pour un dossard absent"), Sorte::Cross,
                    [](B &b, QStringList &fautes) {
                        b.lancer(Ajout::TelQuel);
                        listeDeTempsAvecUnAbsent(b, "\t1000\r\n20\t1500\r\n\t2000\r\n", fautes);
                        if (!b.temps().startsWith(QStringLiteral("2:1000 20:1500 4:2000 ")))
                            fautes << QStringLiteral("les temps vont à « %1 »").arg(b.temps());
                        fautes += b.verifier(QStringLiteral("liste de temps, dossard inséré"),
                                             {QStringLiteral("2:1 20:2 4:3 6:4h 8:4 10:5 12:6 14:7 16:8")}, false);
                    }};
    // The bib first in the list, or after a time: it goes where the row in
    // sequence stands (before 10, or before 12), the times after it to the
    // range's finishers in sequence.
    struct AbsentDansLaPlage {
        const char *nom;
        QByteArray lignes;
        QString temps;
        QString enPlage;
        QString numerote;
        bool surfaces;
    };
    const AbsentDansLaPlage absents[] = {
        {"", "20\t1000\r\n\t1500\r\n\t2000\r\n\t2500\r\n", QStringLiteral("20:1000 10:1500 12:2000 14:2500 16:"),
         QStringLiteral("2:1 4:2 6:3h 8:3 20:-/1 10:-/2 12:-/3 14:-/4 16:-/5"),
         QStringLiteral("2:1 4:2 6:3h 8:3 20:4 10:5 12:6 14:7 16:8"), true},
        {", après un temps", "\t1000\r\n20\t1500\r\n\t2000\r\n\t2500\r\n",
         QStringLiteral("10:1000 20:1500 12:2000 14:2500 16:"),
         QStringLiteral("2:1 4:2 6:3h 8:3 10:-/1 20:-/2 12:-/3 14:-/4 16:-/5"),
         QStringLiteral("2:1 4:2 6:3h 8:3 10:4 20:5 12:6 14:7 16:8"), false},
    };
    for (const AbsentDansLaPlage &a : absents)
        out << Scenario{
            QStringLiteral("liste de temps, « Oui » pour un dossard absent, dans la plage du poste%1")
                .arg(QLatin1String(a.nom)),
            Sorte::Cross, [a](B &b, QStringList &fautes) {
                qint32 plage2 = 0;
                b.lancer(Ajout::TelQuel,
                         {.reseau = true, .ecrire = [&plage2](B &b) { plage2 = plageDuPosteApresUneClose(b); }});
                b.basculerPlage();
                listeDeTempsAvecUnAbsent(b, a.lignes, fautes);
                // Every row of the race shown again.
                b.basculerPlage();
                if (!b.temps().contains(a.temps))
                    fautes << QStringLiteral("les temps vont à « %1 », « %2 » attendu").arg(b.temps(), a.temps);
                fautes +=
                    b.verifier(QStringLiteral("liste de temps dans la plage, dossard inséré"), {a.enPlage}, false);
                b.commandePlage(plage2, "CloturePlageResultatGestionReseau");
                b.calculPlace();
                fautes += b.verifier(QStringLiteral("liste de temps dans la plage, puis la plage close et numérotée"),
                                     {a.numerote}, a.surfaces);
            }};
    // Bib lists in a race that checks categories: the bib without an entry
    // gets one without athlete, whose category the race does not take; "Oui"
    // enters it all the same, at the place after the bib before it, or,
    // while this workstation's range is in force, next in the range without
    // a place.
    const auto categories = [](B &b) {
        b.bdd().exec(QStringLiteral("UPDATE tCourse SET ControleCateg = -1, CategorieAut = ? WHERE NoCourse = ?"),
                     {QStringLiteral("SE") + QChar(5) + QStringLiteral("JU") + QChar(5), b.noCourse()});
    };
    for (const bool enPlage : {false, true})
        out << Scenario{
            QStringLiteral("liste de dossards, « Oui » pour un dossard absent%1")
                .arg(enPlage ? QStringLiteral(", dans la plage du poste") : QString()),
            Sorte::Cross, [enPlage, categories](B &b, QStringList &fautes) {
                qint32 plage2 = 0;
                b.lancer(Ajout::TelQuel, {.reseau = enPlage, .ecrire = [&](B &b) {
                                              b.inscrire(0);
                                              b.inscrire(1);
                                              categories(b);
                                              if (!enPlage)
                                                  return;
                                              plage2 = plageDuPosteApresUneClose(b);
                                          }});
                if (enPlage)
                    b.basculerPlage();
                const qsizetype boites0 = b.ui().messages.size();
                b.liste("ImporterDossardRes", "11\t\r\n20\t\r\n13\t3600\r\n", {Answer::Yes});
                if (!boitesDepuis(b.ui(), boites0).contains(QStringLiteral("Voulez-vous engager l'athlète ?")))
                    fautes << QStringLiteral("la catégorie du dossard absent n'est pas demandée : %1")
                                  .arg(boitesDepuis(b.ui(), boites0));
                if (!enPlage) {
                    fautes += b.verifier(QStringLiteral("liste de dossards, dossard absent engagé"),
                                         {kDepart + " 11:8 20:9 13:10"}, false);
                    return;
                }
                b.basculerPlage();
                fautes += b.verifier(QStringLiteral("liste de dossards dans la plage, dossard absent engagé"),
                                     {QStringLiteral("2:1 4:2 6:3h 8:3 10:-/1 12:-/2 14:-/3 16:-/4 11:-/5 20:-/6 "
                                                     "13:-/7")},
                                     false);
                b.commandePlage(plage2, "CloturePlageResultatGestionReseau");
                b.calculPlace();
                fautes += b.verifier(QStringLiteral("liste de dossards dans la plage, puis la plage close et "
                                                    "numérotée"),
                                     {kDepart + " 11:8 20:9 13:10"}, false);
            }};
    // The road race's second competition, its race of 999 results (bibs
    // 5001 to 5999, women seniors, 40'01'' to 56'39'', real times 3 s
    // better). A results file gives it 1,000 results, bib 6000 the last,
    // all at level R1 of its grid (IR4 at 39'00''): their real times rank
    // them, never better than 39'00''. 5500's real time of 38'00'' makes
    // her 1st at 39'00'', 6000's of 39'30'' 2nd, the others follow by bib.
    // "Nouveau" before the import leaves no row (the open row waits on the
    // race's page): the import replaces the race's results. The race, its
    // event and competition rank on real times, and the performance file
    // says so.
    const auto grilleNiveaux = [](B &b) {
        milliemeCoureuse(b, false);
        b.bdd().exec(QStringLiteral("UPDATE tCourse SET CodeAppel = 'ZZ9' WHERE NoCourse = (SELECT MAX(NoCourse) "
                                    "FROM tCourse)"));
        b.bdd().exec(QStringLiteral("INSERT INTO tNiveau2010 (CodeAppel, Sexe, CategAut, Chrono, IR4, R1) VALUES "
                                    "('ZZ9', 'F', 'SE', 'C', 3900, 99999998)"));
    };
    const QStringList avecTempsReels{QStringLiteral("compétition : 1"), QStringLiteral("10 km : 1"),
                                     QStringLiteral("10 km de masse : 1"), QStringLiteral("CCTPSREEL = O"),
                                     QStringLiteral("ESCTPSREEL = O")};
    out << Scenario{
        QStringLiteral("numérotation aux temps réels après un import de résultats, « Nouveau » avant"),
        Sorte::Route,
        [grilleNiveaux, avecTempsReels](B &b, QStringList &fautes) {
            b.lancer(Ajout::TelQuel, {.ecrire = grilleNiveaux});
            QByteArray fichier =
                "l\r\ndossard\tnolicence\tnom\tprenom\tsexe\tcategorie\tperformancen\ttpsreel\tduree\r\n";
            for (int i = 1; i <= 1000; ++i) {
                const int reel = i == 500 ? 2280 : i == 1000 ? 2370 : 2397 + i;
                fichier += QStringLiteral("%1\t\tCOUREUSE%2\tAnne\tF\tSE\t%3\t%4\t99999999\r\n")
                               .arg(5000 + i)
                               .arg(i, 4, 10, QChar(u'0'))
                               .arg(hhmmss(2400 + i))
                               .arg(hhmmss(reel))
                               .toLatin1();
            }
            b.importerResultatsMasse(fichier);
            QStringList attendu{QStringLiteral("5500:1"), QStringLiteral("6000:2")};
            for (int i = 1; i < 1000; ++i)
                if (i != 500)
                    attendu << QStringLiteral("%1:%2").arg(5000 + i).arg(i < 500 ? i + 2 : i + 1);
            const QStringList vu = b.classementMasse();
            if (vu != attendu) {
                qsizetype i = 0;
                while (i < vu.size() && i < attendu.size() && vu.at(i) == attendu.at(i))
                    ++i;
                fautes << QStringLiteral("import aux temps réels : %1 lignes, la %2e « %3 », « %4 » attendue")
                              .arg(vu.size())
                              .arg(i + 1)
                              .arg(vu.value(i), attendu.value(i));
            }
            if (const QStringList drapeaux = b.tempsReelsMasse(); drapeaux != avecTempsReels)
                fautes << QStringLiteral("import aux temps réels : %1").arg(drapeaux.join(QStringLiteral(", ")));
        },
        {QStringLiteral("model/results/ResultImport.cpp: RecalculResultatsInd::recalculer → CalculerPlaceTempsReel")}};
    // The same race without a real time and a 1,000th result: it does not
    // rank on real times. A status typed in "Tps réel" is no real time (the
    // cell keeps the status, the real time none); a time typed there is one.
    out << Scenario{
        QStringLiteral("courses aux temps réels : un DNF saisi dans « Tps réel »"), Sorte::Route,
        [avecTempsReels](B &b, QStringList &fautes) {
            b.lancer(Ajout::TelQuel, {.tempsReel = true, .ecrire = [](B &b) {
                                          b.bdd().exec(QStringLiteral("UPDATE tResultat SET TpsReel = NULL, "
                                                                      "TpsReelFormate = NULL WHERE NoCourse = "
                                                                      "(SELECT MAX(NoCourse) FROM tCourse)"));
                                          milliemeCoureuse(b, true);
                                      }});
            const QStringList sansTempsReels{QStringLiteral("compétition : 0"), QStringLiteral("10 km : 0"),
                                             QStringLiteral("10 km de masse : 0"), QStringLiteral("CCTPSREEL = N"),
                                             QStringLiteral("ESCTPSREEL = N")};
            const auto drapeaux = [&](const QString &etape, const QStringList &attendus) {
                if (const QStringList vus = b.tempsReelsMasse(); vus != attendus)
                    fautes << QStringLiteral("%1 : %2").arg(etape, vus.join(QStringLiteral(", ")));
            };
            drapeaux(QStringLiteral("sans temps réel"), sansTempsReels);
            b.tempsReelMasse(5001, QStringLiteral("DNF"));
            drapeaux(QStringLiteral("un DNF saisi dans « Tps réel »"), sansTempsReels);
            b.tempsReelMasse(5002, QStringLiteral("4001"));
            drapeaux(QStringLiteral("un temps réel saisi"), avecTempsReels);
        }};
    return out;
}

// What the sweep knows to differ from what is right and leaves to a later
// mend, each alone: the kind of race, the surface its faults show on, why.
struct DifferenceConnue {
    Sorte sorte;
    const char *surface;
    const char *pourquoi;
};
// None today.
const std::vector<DifferenceConnue> kDifferencesConnues{};

// Each known difference of the kind taken out of `fautes`, expected to fail
// alone: one that no longer shows fails the test.
void differencesConnues(Sorte sorte, QStringList &fautes)
{
    for (const DifferenceConnue &c : kDifferencesConnues) {
        if (c.sorte != sorte)
            continue;
        QStringList vues;
        for (const QString &f : std::as_const(fautes))
            if (f.contains(QLatin1String(c.surface)))
                vues << f;
        fautes.removeIf([&vues](const QString &f) { return vues.contains(f); });
        for (const QString &f : std::as_const(vues))
            qWarning().noquote() << QStringLiteral("(connu) ") + f;
        QEXPECT_FAIL("", c.pourquoi, Continue);
        QVERIFY2(vues.isEmpty(), c.surface);
    }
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

    // Each fault on a line of its own (a failure's message is cut short).
    static void dire(const QStringList &fautes)
    {
        for (const QString &f : fautes)
            qWarning().noquote() << f;
    }

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void sameForTheUser_data();
    void sameForTheUser();
    void printCommandsAreSwept();
    void numberingCallersAreSwept();
    void listsRangesAndTyping_data();
    void listsRangesAndTyping();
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
        for (Ajout a : {Ajout::TelQuel, Ajout::LigneVide, Ajout::Abandon, Ajout::SansPlace})
            QTest::newRow(qPrintable(nomSorte(s) + QStringLiteral(", ") + nomAjout(a))) << int(s) << int(a);
}

// Each run against the standings counted by hand; a run with a row added
// against the run "tel quel", surface by surface.
void TestUntypedRows::sameForTheUser()
{
    QFETCH(int, sorte);
    QFETCH(int, ajout);
    const auto s = Sorte(sorte);
    const auto a = Ajout(ajout);
    const Vues &attendu = telQuel(s);
    QVERIFY(!QTest::currentTestFailed());
    if (a == Ajout::TelQuel) {
        QStringList fautes = jugerBalayage(attendu, s, a);
        differencesConnues(s, fautes);
        dire(fautes);
        QVERIFY2(fautes.isEmpty(),
                 qPrintable(QStringLiteral("%1 faults against the hand count (above)").arg(fautes.size())));
        return;
    }
    Balayage b(s, *m_installations.at(s), m_ui);
    const Vues vu = b.balayer(a);
    QVERIFY(!QTest::currentTestFailed());
    ecrireVues(nomSorte(s) + QStringLiteral(", ") + nomAjout(a), vu);
    QStringList fautes = jugerBalayage(vu, s, a);
    for (const auto &[surface, lignes] : vu) {
        if (surface.startsWith(kBase) || surface.startsWith(QStringLiteral("[")))
            continue;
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
        const QString d = a == Ajout::LigneVide ? differenceLigneVide(surface, it->second, lignes, s)
                                                : differenceAjout(surface, it->second, lignes, s, a);
        if (!d.isEmpty())
            fautes << surface + QStringLiteral(" : ") + d;
    }
    for (const auto &[surface, lignes] : attendu)
        if (!surface.startsWith(QStringLiteral("[")) && !vu.count(surface) &&
            (a == Ajout::LigneVide || !surface.contains(QStringLiteral("liste de temps"))))
            fautes << surface + QStringLiteral(" : absent avec l'ajout");
    differencesConnues(s, fautes);
    dire(fautes);
    QVERIFY2(fautes.isEmpty(), qPrintable(QStringLiteral("%1 surfaces differ (above)").arg(fautes.size())));
}

// The program's print commands are the table's, and each command of the
// table opens a print from some node of some kind of competition. The
// program's are those of its commands that ask for a print, run on a copy
// of each kind's competition: named otherwise, one outside the table is
// not swept, and says so here.
void TestUntypedRows::printCommandsAreSwept()
{
    QSet<QString> ouvrantes;
    QSet<QString> programme;
    for (Sorte s : {Sorte::Cross, Sorte::Route, Sorte::Duree, Sorte::Ekiden, Sorte::Jeunes}) {
        const Vues &v = telQuel(s);
        QVERIFY(!QTest::currentTestFailed());
        for (const QString &c : v.at(kCommandesOuvrantes))
            ouvrantes.insert(c);
        // Each shape of tree once: an individual race, one over a fixed
        // duration with its laps, an Ekiden's legs (a road race and a race
        // adapted for young athletes have the cross's nodes).
        if (s == Sorte::Route || s == Sorte::Jeunes)
            continue;
        Balayage b(s, *m_installations.at(s), m_ui);
        for (const QString &c : b.commandesQuiImpriment())
            programme.insert(c);
        QVERIFY(!QTest::currentTestFailed());
    }
    QSet<QString> table;
    QStringList fautes;
    for (const shell::CommandeImpression &c : shell::commandesImpression()) {
        table.insert(QLatin1String(c.nom));
        QStringList variantes{QLatin1String(c.nom)};
        if (c.siVrai != printing::TypeImpression::Aucun)
            variantes << QLatin1String(c.nom) + QStringLiteral(" oui");
        for (const QString &v : variantes)
            if (!ouvrantes.contains(v))
                fautes << QStringLiteral("« %1 » n'ouvre aucune impression, de nul nœud").arg(v);
    }
    // The watch on the prints sees a print asked.
    if (!programme.contains(QStringLiteral("ImprimeResultatInd")))
        fautes << QStringLiteral("« ImprimeResultatInd » lancée hors du balayage n'est pas vue imprimer");
    for (const QString &c : std::as_const(programme))
        if (!table.contains(c))
            fautes << QStringLiteral("« %1 » imprime hors de la table des impressions : le balayage ne la conduit pas")
                          .arg(c);
    dire(fautes);
    QVERIFY2(fautes.isEmpty(), qPrintable(QStringLiteral("%1 print commands not swept (above)").arg(fautes.size())));
}

// The numbering's callers are the program's: every function of the program
// that calls the rules' numbering (the functions of rules/Numerotation.h, and
// those of the rules that call them), read from its sources, is driven by a
// scenario that names it. One added later fails here by its name until a
// scenario drives it; a scenario naming a caller the program no longer has
// fails too. The guide's sample competition is no user's act.
void TestUntypedRows::numberingCallersAreSwept()
{
    // The reading itself: a call through a rule of the folder and its own
    // helper, a call through a header included by another one; neither a
    // member call, a comment, a string, a file that does not include the
    // header, nor an excluded folder.
    const QHash<QString, QString> plantees{
        {QStringLiteral("rules/Num.h"), QStringLiteral("int Numeroter(int course);\nint Autre(int c);\n")},
        {QStringLiteral("rules/Num.cpp"),
         QStringLiteral("#include \"rules/Num.h\"\nint Numeroter(int c)\n{\n    return c;\n}\n")},
        {QStringLiteral("rules/Edit.h"), QStringLiteral("#include \"rules/Num.h\"\nint Supprimer(int c);\n")},
        {QStringLiteral("rules/Edit.cpp"),
         QStringLiteral("#include \"rules/Edit.h\"\nnamespace\n{\nint aide(int c)\n{\n    return Numeroter(c);\n}\n} "
                        "// namespace\nint Supprimer(int c)\n{\n    return aide(c);\n}\n")},
        {QStringLiteral("model/Page.cpp"),
         QStringLiteral("#include \"rules/Edit.h\"\nint Page::Calcul(int c)\n{\n    // Numeroter(c)\n    "
                        "x.Numeroter(c);\n    return rules::Supprimer(c);\n}\nint Page::Direct(int c) const\n{\n    "
                        "return Numeroter(c);\n}\nQString Page::Texte()\n{\n    return f(\"Numeroter(1)\");\n}\n")},
        {QStringLiteral("model/Sans.cpp"), QStringLiteral("int Sans(int c)\n{\n    return Numeroter(c);\n}\n")},
        {QStringLiteral("guide/G.cpp"),
         QStringLiteral("#include \"rules/Num.h\"\nvoid g()\n{\n    Numeroter(1);\n}\n")}};
    QCOMPARE(appelantsDe(plantees, QStringLiteral("rules/Num.h"), {QStringLiteral("guide/")}),
             (QStringList{QStringLiteral("model/Page.cpp: Page::Calcul → Supprimer"),
                          QStringLiteral("model/Page.cpp: Page::Direct → Numeroter")}));

    const QStringList programme = appelantsDe(qEnvironmentVariable("QP_SOURCE_DIR") + QStringLiteral("/src"),
                                              QStringLiteral("rules/Numerotation.h"), {QStringLiteral("guide/")});
    QVERIFY2(programme.size() >= 8, qPrintable(programme.join(QStringLiteral("\n"))));
    QSet<QString> balayes;
    for (const Scenario &s : scenarios())
        for (const QString &a : s.appelants)
            balayes.insert(a);
    QStringList fautes;
    for (const QString &a : programme)
        if (!balayes.contains(a))
            fautes << QStringLiteral("« %1 » numérote les places d'une course : aucun scénario ne la conduit").arg(a);
    for (const QString &a : std::as_const(balayes))
        if (!programme.contains(a))
            fautes << QStringLiteral("« %1 » ne numérote plus : le scénario qui la nomme ne conduit rien").arg(a);
    dire(fautes);
    QVERIFY2(fautes.isEmpty(), qPrintable(QStringLiteral("%1 callers (above)").arg(fautes.size())));
}

void TestUntypedRows::listsRangesAndTyping_data()
{
    QTest::addColumn<int>("scenario");
    const QList<Scenario> tous = scenarios();
    for (qsizetype i = 0; i < tous.size(); ++i)
        QTest::newRow(qPrintable(tous.at(i).nom)) << static_cast<int>(i);
}

// The bib and time lists, the ranges of several workstations, "Nouveau" in
// every kind of race and a real time typed alone, each followed by every
// print and export against the standings counted by hand.
void TestUntypedRows::listsRangesAndTyping()
{
    QFETCH(int, scenario);
    const Scenario s = scenarios().at(scenario);
    ScriptedInteraction ui;
    QStringList fautes;
    {
        Balayage b(s.sorte, *m_installations.at(s.sorte), ui);
        b.nommer(s.nom);
        s.jouer(b, fautes);
    }
    QVERIFY(!QTest::currentTestFailed());
    if (ui.hasPendingAnswers())
        fautes << QStringLiteral("une réponse préparée n'a pas été demandée");
    differencesConnues(s.sorte, fautes);
    dire(fautes);
    QVERIFY2(fautes.isEmpty(), qPrintable(QStringLiteral("%1 faults (above)").arg(fautes.size())));
}

QP_PROGRAM_TEST_MAIN(TestUntypedRows)
#include "tst_untypedrows.moc"
