#include "testsupport/LongNamePrints.h"

#include "database/NewDatabase.h"
#include "model/competition/ImpressionStatistiques.h"
#include "platform/Database.h"
#include "printing/EtiquettesEngagement.h"
#include "printing/Impression.h"
#include "printing/PrintRequest.h"
#include "printing/reports/ReportDesign.h"
#include "printing/reports/ReportLayout.h"
#include "testsupport/ScriptedInteraction.h"

#include <QDate>
#include <QHash>
#include <QTemporaryDir>
#include <QVariantMap>

namespace qp::test
{

using reports::ReportData;
using reports::ReportDesign;
using reports::TableData;

namespace
{

using Ligne = QVariantMap;
using namespace nomslongs;

// --- the people -----------------------------------------------------------

struct Athlete {
    QString nom;
    QString prenom;
    QString nationalite; // as printed: "(Mar)", empty for a French athlete
    QString club;        // team name, without its index
    int indice;
    QString noclub;
    QString categorie;
    QString sexe;
    int annee;
    QString licence;
    int dossard;
    QString ligue;
    QString dept;
    QString performance; // "DNF", "DQ" for the status results
    bool hc = false;
};

const QString kRueil = QStringLiteral("UNION ATHLÉTIQUE DE RUEIL-MALMAISON");
const QString kNanterre = QStringLiteral("ASPTT NANTERRE");

QList<Athlete> athletes()
{
    QList<Athlete> a = {
        {QStringLiteral("DE LA FONTAINE-SAINT-ÉTIENNE"), QStringLiteral("Jean-Édouard"), QString(), kClubBoulogne, 1,
         QStringLiteral("092012"), QStringLiteral("SE"), QStringLiteral("M"), 1992, QStringLiteral("1234567"), 1234,
         QStringLiteral("IDF"), QStringLiteral("092"), QStringLiteral("1h02'30''")},
        {QStringLiteral("LÉVÊQUE-DUPONT-MONTMORENCY"), QStringLiteral("François-Xavier"), kNationaliteLeveque,
         kClubBoulogne, 2, QStringLiteral("092012"), QStringLiteral("V1"), QStringLiteral("M"), 1978,
         QStringLiteral("1234662"), 1240, QStringLiteral("IDF"), QStringLiteral("092"), QStringLiteral("1h05'12''")},
        {QStringLiteral("COUREURAVECUNNOMLONG5"), QStringLiteral("Jean-Baptiste"), QString(), kRueil, 1,
         QStringLiteral("092034"), QStringLiteral("SE"), QStringLiteral("M"), 1995, QStringLiteral("987654"), 1251,
         QStringLiteral("IDF"), QStringLiteral("092"), QStringLiteral("1h08'30''")},
        {QStringLiteral("N'DIAYE-FALL"), QStringLiteral("Marie-Thérèse"), QStringLiteral("(Sen)"), kClubBoulogne, 1,
         QStringLiteral("092012"), QStringLiteral("SE"), QStringLiteral("F"), 1990, QStringLiteral("1122334"), 1262,
         QStringLiteral("IDF"), QStringLiteral("092"), QStringLiteral("1h11'48''"), true},
        {QStringLiteral("O'CONNOR-VAN DEN BERGHE"), QStringLiteral("Anne-Sophie"), QStringLiteral("(Bel)"),
         kClubBoulogne, 2, QStringLiteral("092012"), QStringLiteral("V2"), QStringLiteral("F"), 1968,
         QStringLiteral("1345678"), 1270, QStringLiteral("IDF"), QStringLiteral("092"), QStringLiteral("1h15'07''")},
        {QStringLiteral("MARTIN"), QStringLiteral("Léa"), QString(), kNanterre, 1, QStringLiteral("092045"),
         QStringLiteral("ES"), QStringLiteral("F"), 2003, QStringLiteral("2233445"), 1288, QStringLiteral("IDF"),
         QStringLiteral("092"), QStringLiteral("2h15'07''")},
        {QStringLiteral("GRANDJEAN-DESCHAMPS"), QStringLiteral("Pierre-Emmanuel"), QString(), kClubBoulogne, 1,
         QStringLiteral("092012"), QStringLiteral("V2"), QStringLiteral("M"), 1965, QStringLiteral("1456789"), 1301,
         QStringLiteral("IDF"), QStringLiteral("092"), QStringLiteral("DNF")},
        {QStringLiteral("BILLAUD-LAMOTTE"), QStringLiteral("Charles-Henri"), QString(), kRueil, 1,
         QStringLiteral("092034"), QStringLiteral("SE"), QStringLiteral("M"), 1988, QStringLiteral("1567890"), 1315,
         QStringLiteral("IDF"), QStringLiteral("092"), QStringLiteral("DQ")},
    };
    // Enough ordinary runners for a second page.
    for (int i = 0; i < 40; ++i)
        a.insert(6, Athlete{QStringLiteral("DUPONT-MOREAU%1").arg(40 - i, 2, 10, QLatin1Char('0')),
                            QStringLiteral("Anne-Laure"), QString(), i % 2 ? kClubBoulogne : kRueil, 1 + i % 2,
                            QStringLiteral("092012"), QStringLiteral("SE"), QStringLiteral("F"), 1991,
                            QString::number(3000000 + i), 1400 + i, QStringLiteral("IDF"), QStringLiteral("092"),
                            QStringLiteral("2h%1'%2''").arg(16 + i / 2).arg(i % 60, 2, 10, QLatin1Char('0'))});
    return a;
}

QString nomPrenom(const Athlete &a)
{
    return a.nom + QLatin1Char(' ') + a.prenom;
}

QString equipe(const Athlete &a)
{
    return a.club + QLatin1Char(' ') + QString::number(a.indice);
}

bool classe(const Athlete &a)
{
    return a.performance != QLatin1String("DNF") && a.performance != QLatin1String("DQ");
}

// The athlete's columns, under the names the print tables give them (a
// column is found whatever its case).
Ligne identite(const Athlete &a)
{
    Ligne l;
    l.insert(QStringLiteral("DOSSARD"), a.dossard);
    l.insert(QStringLiteral("NOM"), a.nom);
    l.insert(QStringLiteral("PRENOM"), a.prenom);
    l.insert(QStringLiteral("NomPrenom"), nomPrenom(a));
    l.insert(QStringLiteral("NATIONALITE"), a.nationalite);
    l.insert(QStringLiteral("CATEGORIE"), a.categorie);
    l.insert(QStringLiteral("SEXE"), a.sexe);
    l.insert(QStringLiteral("NOCLUB"), a.noclub);
    l.insert(QStringLiteral("ANNEENAISSANCE"), a.annee);
    l.insert(QStringLiteral("NOLIGUE"), a.ligue);
    l.insert(QStringLiteral("NODEPT"), a.dept);
    l.insert(QStringLiteral("NOLICENCE"), a.licence);
    return l;
}

// --- the tables -------------------------------------------------------------

// The fields a design (and its subreports) declares for a table.
void champsDeclares(const ReportDesign &etat, const QString &table, QStringList &champs)
{
    for (const reports::TableDecl &t : etat.tables())
        if (t.name.compare(table, Qt::CaseInsensitive) == 0)
            for (const QString &f : t.fields)
                if (!champs.contains(f, Qt::CaseInsensitive))
                    champs << f;
    for (const reports::Section &s : etat.sections())
        for (const reports::ReportObject &o : s.objects)
            if (o.subreport)
                champsDeclares(*o.subreport, table, champs);
}

// A print table: the fields the design declares and those the rows give;
// a field a row does not give is Null.
void ajouterTable(ReportData &donnees, const ReportDesign &etat, const QString &nom, const QList<Ligne> &lignes)
{
    TableData t;
    t.name = nom;
    champsDeclares(etat, nom, t.columns);
    for (const Ligne &l : lignes)
        for (auto it = l.cbegin(); it != l.cend(); ++it)
            if (!t.columns.contains(it.key(), Qt::CaseInsensitive))
                t.columns << it.key();
    for (const Ligne &l : lignes) {
        QVector<QVariant> valeurs(t.columns.size());
        for (auto it = l.cbegin(); it != l.cend(); ++it)
            for (qsizetype c = 0; c < t.columns.size(); ++c)
                if (t.columns.at(c).compare(it.key(), Qt::CaseInsensitive) == 0)
                    valeurs[c] = it.value();
        t.rows << valeurs;
    }
    donnees.addTable(std::move(t));
}

// The four lines of the competition, then the print's own.
Ligne titres(const QStringList &propres)
{
    QStringList lignes = {
        QStringLiteral("Championnat départemental de cross-country et de courses hors stade des Hauts-de-Seine"),
        QStringLiteral("dimanche 12 janvier 2025 - Boulogne-Billancourt, parc départemental de l'Île Saint-Germain"),
        QStringLiteral("Qualificatif pour les championnats régionaux d'Île-de-France"),
        QStringLiteral("Athlétic Club de Boulogne-Billancourt et comité départemental d'athlétisme")};
    lignes += propres;
    Ligne l;
    for (qsizetype i = 0; i < lignes.size(); ++i)
        l.insert(QStringLiteral("titre%1").arg(i + 1), lignes.at(i));
    return l;
}

struct Impression {
    QString nom;
    QString etat;
    std::function<void(ReportDesign &)> faconner;
    QList<std::pair<QString, QList<Ligne>>> tables;
};

LongNamePrint construire(const Impression &i)
{
    const std::shared_ptr<ReportDesign> etat = ReportDesign::loadNamed(i.etat);
    LongNamePrint p{i.nom, i.etat, i.faconner, {}};
    for (const auto &[nom, lignes] : i.tables)
        ajouterTable(p.donnees, *etat, nom, lignes);
    return p;
}

// A print whose preparation shapes nothing on its design: its own heading
// lines and its rows.
Impression sansFaconnage(const QString &etat, const QStringList &titresPropres, const QList<Ligne> &lignes)
{
    return Impression{etat,
                      etat,
                      [](ReportDesign &) {},
                      {{QStringLiteral("tTitre"), {titres(titresPropres)}}, {QStringLiteral("tImprime1"), lignes}}};
}

// --- individual and team results ---------------------------------------------

const QString kCourse = QStringLiteral("Semi-marathon des Hauts-de-Seine - hommes et femmes");
const QString kCourse2 = QStringLiteral("Cross court des masters et des espoirs de la ligue");
const QString kEpreuve = QStringLiteral("Courses hors stade du dimanche matin");

struct OptionsResultats {
    bool filtre = false;      // a result filter: the real place in the second column
    bool tempsReel = false;   // real times in the licence column
    bool vitesse = false;     // pace shown as a speed
    bool competition = false; // two races, stored filters
    bool clubs = false;       // the competition prints its clubs' labels
};

QList<Ligne> lignesResultats(const OptionsResultats &o, int noCourse, const QString &nomCourse,
                             const QString &nomFiltre)
{
    QList<Ligne> lignes;
    QHash<QString, int> parCategorie;
    int place = 0;
    for (const Athlete &a : athletes()) {
        Ligne l;
        const QString categorie = a.categorie + a.sexe;
        l.insert(QStringLiteral("CategorieSexe"), categorie);
        l.insert(QStringLiteral("NomEpreuve"), kEpreuve + QStringLiteral(" %1").arg(noCourse));
        l.insert(QStringLiteral("NomCourse"), nomCourse);
        l.insert(QStringLiteral("commentaire"), QStringLiteral("Départ commun, arrivée sur la piste du stade"));
        l.insert(QStringLiteral("Performance"), a.performance);
        l.insert(QStringLiteral("NomPrenom"), nomPrenom(a));
        l.insert(QStringLiteral("Nationalite"), a.nationalite);
        l.insert(QStringLiteral("NomEquipe"), equipe(a));
        l.insert(QStringLiteral("AnneeNaissance"), QString::number(a.annee).right(2));
        l.insert(QStringLiteral("NoLigue"), a.ligue);
        l.insert(QStringLiteral("NoDept"), a.dept);
        l.insert(QStringLiteral("NoLicence"), o.tempsReel && classe(a) ? QStringLiteral("1h02'31''") : a.licence);
        l.insert(QStringLiteral("Dossard"), a.dossard);
        l.insert(QStringLiteral("NOCOURSE"), noCourse);
        l.insert(QStringLiteral("OrdreEdit"), noCourse);
        l.insert(QStringLiteral("HeureCourse"), QStringLiteral("09:30"));
        l.insert(QStringLiteral("EpreuveDuree"), QStringLiteral("Non"));
        l.insert(QStringLiteral("nomfiltre"), nomFiltre);
        l.insert(QStringLiteral("distance"), QStringLiteral("21km097m"));
        l.insert(QStringLiteral("imprimeeq"), -1);
        l.insert(QStringLiteral("nomfiltreselected"), QStringLiteral("Equipes masculines et féminines de la ligue"));
        if (classe(a)) {
            ++place;
            const int parCat = a.hc ? 0 : ++parCategorie[categorie];
            l.insert(QStringLiteral("place"), a.hc ? QStringLiteral("HC") : QString::number(place));
            l.insert(QStringLiteral("placen"), place);
            l.insert(QStringLiteral("placecateg"), a.hc       ? QStringLiteral("HC")
                                                   : o.filtre ? QString::number(place + 120)
                                                              : QString::number(parCat));
            l.insert(QStringLiteral("allure"), o.vitesse ? QStringLiteral("20,3") : QStringLiteral("2'58''"));
        }
        lignes << l;
    }
    return lignes;
}

// The team ranking of a race (simple: one line per team; detailed: one
// line per member).
QList<Ligne> lignesEquipes(int noCourse, bool detail)
{
    struct Equipe {
        QString nom;
        QString detailC;
        QString detailNc;
        QString cumul;
    };
    const QList<Equipe> equipes = {
        {kEquipeBoulogne1, QStringLiteral("1 (1234), 4 (1262), 9 (1301), 12 (1420), 15 (1422)"),
         QStringLiteral("21 (1424), 33 (1426)"), QStringLiteral("41 pt")},
        {kEquipeBoulogne2, QStringLiteral("2 (1240), 5 (1270), 10 (1421), 13 (1423), 16 (1425)"),
         QStringLiteral("22 (1427)"), QStringLiteral("46 pt")},
        {kEquipeRueil, QStringLiteral("3 (1251), 8 (1315), 11 (1400), 14 (1402), 17 (1404)"), QString(),
         QStringLiteral("53 pt")}};
    QList<Ligne> lignes;
    int place = 0;
    for (const Equipe &e : equipes) {
        ++place;
        const int membres = detail ? 6 : 1;
        for (int m = 0; m < membres; ++m) {
            Ligne l;
            l.insert(QStringLiteral("Place"), place);
            l.insert(QStringLiteral("LigueDept"), QStringLiteral("IDF / 092"));
            l.insert(QStringLiteral("nomfiltre"), QString(""));
            l.insert(QStringLiteral("nomequipe"), e.nom);
            l.insert(QStringLiteral("cumul"), m == 0 ? e.cumul : e.cumul.chopped(3));
            l.insert(QStringLiteral("nocourse"), noCourse);
            l.insert(QStringLiteral("noepreuvecompetition"), 1);
            l.insert(QStringLiteral("libPerfcumul"), QStringLiteral("Nb points"));
            l.insert(QStringLiteral("qualif"), place == 1 ? QStringLiteral("Q") : QString());
            l.insert(QStringLiteral("nomfiltreselected"), QString(""));
            l.insert(QStringLiteral("PlaceRupture"), place);
            if (detail) {
                const Athlete a = athletes().at(m == 0 ? place - 1 : 5 + m);
                l.insert(QStringLiteral("dossard"), a.dossard);
                l.insert(QStringLiteral("typeparticipant"), QStringLiteral("CLUB"));
                l.insert(QStringLiteral("noclub"), a.noclub);
                l.insert(QStringLiteral("nomprenom"),
                         m == 0 ? (place == 1 ? kNomLeveque + QLatin1Char(' ') + kNationaliteLeveque : kNomFontaine)
                                : nomPrenom(a));
                l.insert(QStringLiteral("categorie"), a.categorie);
                l.insert(QStringLiteral("sexe"), a.sexe);
                l.insert(QStringLiteral("anneenaissance"), a.annee);
                l.insert(QStringLiteral("placedetail"), QString::number(place + 3 * m));
                l.insert(QStringLiteral("placecompte"), m < 5 ? -1 : 0);
            } else {
                l.insert(QStringLiteral("DetailC"), e.detailC);
                l.insert(QStringLiteral("DetailNc"), e.detailNc);
            }
            lignes << l;
        }
    }
    return lignes;
}

void sousEtatEquipesSimple(ReportDesign &etat)
{
    etat.setSuppress(QStringLiteral("Subreport1_Texte5"), false);
    etat.setSuppress(QStringLiteral("Subreport1_Texte6"), false);
    for (const char *s : {"Subreport1_Texte8", "Subreport1_Texte9", "Subreport1_Section8", "Subreport1_Section5",
                          "Subreport1_Section14"})
        etat.setSuppress(QLatin1String(s), true);
}

// What the results' preparation sets on either design from its options.
QString legendeLicence(const OptionsResultats &o)
{
    return o.tempsReel ? QStringLiteral("Tps réel") : QStringLiteral("Licence");
}

QString legendeEquipe(const OptionsResultats &o)
{
    return o.clubs ? QStringLiteral("Club / Equipe") : QStringLiteral("Equipe");
}

void legendesResultats(ReportDesign &e, const OptionsResultats &o)
{
    e.SetText(QStringLiteral("Texte29"), legendeLicence(o));
    e.SetText(QStringLiteral("TextePr1"), o.filtre ? QStringLiteral("Pl. réelle") : QStringLiteral("Pl/cat"));
    e.SetText(QStringLiteral("TexteTp1"), o.vitesse ? QStringLiteral("km/h") : QStringLiteral("tp/1000"));
    sousEtatEquipesSimple(e);
}

// crptResultat_Ind: one race, or the races of the competition each under
// its own heading.
void faconnerAPlat(ReportDesign &e, const OptionsResultats &o)
{
    legendesResultats(e, o);
    const bool uneCourse = !o.competition;
    for (const char *s : {"Section3", "Section12", "Section15"})
        e.setSuppress(QLatin1String(s), uneCourse);
    e.setSuppress(QStringLiteral("Section11"), !uneCourse);
    e.setSuppress(QStringLiteral("Section4"), false);
    e.setSuppress(QStringLiteral("Section2"), false);
    e.SetText(QStringLiteral("TextePr2"), e.Text(QStringLiteral("TextePr1")));
    e.SetText(QStringLiteral("TexteTp2"), e.Text(QStringLiteral("TexteTp1")));
    e.SetText(QStringLiteral("TexteEquipe1"), legendeEquipe(o));
    e.SetText(QStringLiteral("TexteEquipe2"), legendeEquipe(o));
    if (!uneCourse)
        e.SetText(QStringLiteral("Texte8"), legendeLicence(o));
}

Ligne titresEquipes()
{
    return titres({QStringLiteral("Résultats par équipe : ") + kCourse, QString(), QStringLiteral("09:30"),
                   QStringLiteral("21km097m")});
}

QList<Impression> resultats()
{
    QList<Impression> out;
    for (const bool competition : {false, true}) {
        OptionsResultats o;
        o.filtre = o.tempsReel = o.vitesse = o.competition = o.clubs = competition;
        const QString filtre =
            competition ? QStringLiteral("Masters hommes et femmes de la ligue d'Île-de-France") : QStringLiteral(" ");
        QList<Ligne> lignes = lignesResultats(o, 1, kCourse, filtre);
        QList<Ligne> equipes = lignesEquipes(1, false);
        if (competition) {
            lignes += lignesResultats(o, 2, kCourse2, filtre);
            equipes += lignesEquipes(2, false);
        }
        out << Impression{competition ? QStringLiteral("crptResultat_Ind, la compétition, filtre et temps réels")
                                      : QStringLiteral("crptResultat_Ind, une course"),
                          QStringLiteral("crptResultat_Ind"),
                          [o](ReportDesign &e) { faconnerAPlat(e, o); },
                          {{QStringLiteral("tTitre"),
                            {titres({competition ? QStringLiteral("Résultats individuels : sur la compétition")
                                                 : QStringLiteral("Résultats individuels : ") + kCourse})}},
                           {QStringLiteral("tTitre2"), {titresEquipes()}},
                           {QStringLiteral("tImprime1"), lignes},
                           {QStringLiteral("tImprime2"), equipes}}};
    }
    for (const bool parEquipe : {false, true}) {
        OptionsResultats o;
        o.filtre = o.tempsReel = o.clubs = parEquipe;
        o.vitesse = !parEquipe;
        QList<Ligne> lignes = lignesResultats(o, 1, kCourse, QStringLiteral(" "));
        std::stable_sort(lignes.begin(), lignes.end(), [parEquipe](const Ligne &a, const Ligne &b) {
            const QString cle = parEquipe ? QStringLiteral("NomEquipe") : QStringLiteral("CategorieSexe");
            return a.value(cle).toString() < b.value(cle).toString();
        });
        out << Impression{parEquipe ? QStringLiteral("crptResultat_Ind_Categ, par équipe, filtre et temps réels")
                                    : QStringLiteral("crptResultat_Ind_Categ, par catégorie"),
                          QStringLiteral("crptResultat_Ind_Categ"),
                          [o, parEquipe](ReportDesign &e) {
                              legendesResultats(e, o);
                              e.setSuppress(QStringLiteral("Section9"), false);
                              e.setSuppress(QStringLiteral("Section3"), false);
                              e.SetText(QStringLiteral("TexteEquipe"), legendeEquipe(o));
                              e.setFormula(QStringLiteral("Rupture"),
                                           parEquipe ? QStringLiteral("{tImprime1.NomEquipe}")
                                                     : QStringLiteral("{tImprime1.CategorieSexe} "));
                              const reports::ReportObject *champ6 = e.object(QStringLiteral("Champ6"));
                              e.setWidth(QStringLiteral("Champ6"), parEquipe ? 4000 : 1000);
                              e.setLeft(QStringLiteral("Champ28"), 2 * champ6->left + champ6->width + 60);
                          },
                          {{QStringLiteral("tTitre"),
                            {titres({QStringLiteral("Résultats individuels : ") + kCourse, QStringLiteral("09:30"),
                                     QStringLiteral("21km097m")})}},
                           {QStringLiteral("tTitre2"), {titresEquipes()}},
                           {QStringLiteral("tImprime1"), lignes},
                           {QStringLiteral("tImprime2"), lignesEquipes(1, false)}}};
    }
    for (const bool detail : {false, true})
        out << Impression{detail ? QStringLiteral("crptResultat_Eq, détaillé")
                                 : QStringLiteral("crptResultat_Eq, simple"),
                          QStringLiteral("crptResultat_Eq"),
                          [detail](ReportDesign &e) {
                              e.setSuppress(QStringLiteral("Texte5"), detail);
                              e.setSuppress(QStringLiteral("Texte6"), detail);
                              e.setSuppress(QStringLiteral("Texte8"), !detail);
                              e.setSuppress(QStringLiteral("Texte9"), !detail);
                              e.setSuppress(QStringLiteral("Section11"), true);
                              e.setSuppress(QStringLiteral("Section14"), false);
                          },
                          {{QStringLiteral("tTitre2"),
                            {titres({QStringLiteral("Résultats par équipe : ") + kCourse + QStringLiteral(" (SE-V1M)"),
                                     QStringLiteral("Départ commun, arrivée sur la piste du stade"),
                                     QStringLiteral("09:30"), QStringLiteral("21km097m")})}},
                           {QStringLiteral("tImprime2"), lignesEquipes(1, detail)}}};
    return out;
}

// --- Ekiden ---------------------------------------------------------------

const QString kEkiden = QStringLiteral("Ekiden des entreprises de Boulogne-Billancourt et de Sèvres");

QList<Impression> ekiden()
{
    const QStringList parcours = {
        QStringLiteral("Premier relais - 5 km"),   QStringLiteral("Deuxième relais - 10 km"),
        QStringLiteral("Troisième relais - 5 km"), QStringLiteral("Quatrième relais - 10 km"),
        QStringLiteral("Cinquième relais - 5 km"), QStringLiteral("Sixième relais - 7,195 km")};
    const QList<Athlete> a = athletes();
    auto equipeEkiden = [](int i) { return i == 0 ? kClubBoulogne : i == 1 ? kClubBoulogne : kRueil; };
    QList<Impression> out;
    for (const bool detail : {false, true}) {
        QList<Ligne> lignes;
        for (int e = 0; e < 3; ++e)
            for (int r = 0; r < (detail ? 3 : 1); ++r) {
                Ligne l;
                l.insert(QStringLiteral("noengagement"), e + 1);
                l.insert(QStringLiteral("noequipe"), e + 1);
                l.insert(QStringLiteral("place"), e + 1);
                l.insert(QStringLiteral("nomequipe"), equipeEkiden(e));
                l.insert(QStringLiteral("indiceequipe"), e == 1 ? 2 : 1);
                l.insert(QStringLiteral("dossarddiz"), 101 + 10 * e);
                l.insert(QStringLiteral("performancecumul"), QStringLiteral("2h%1'07''").arg(25 + e * 7));
                l.insert(QStringLiteral("detailc"), QString());
                l.insert(QStringLiteral("qualif"), e == 0 ? QStringLiteral("Q") : QString());
                l.insert(QStringLiteral("record"), e == 0 ? QStringLiteral("RD") : QString());
                l.insert(QStringLiteral("noclub"), QStringLiteral("092012"));
                l.insert(QStringLiteral("typeparticipant"), QStringLiteral("ENTREPRISE"));
                l.insert(QStringLiteral("categorie"), QStringLiteral("SE"));
                l.insert(QStringLiteral("sexe"), QStringLiteral("M"));
                l.insert(QStringLiteral("ordreedit"), 2 * r);
                if (detail)
                    for (int k = 0; k < 2; ++k) {
                        const Athlete &c = a.at((2 * r + k + e) % 6);
                        const QString s = QString::number(k);
                        l.insert(QStringLiteral("nomcourse") + s, parcours.at(2 * r + k) + QStringLiteral(" :"));
                        l.insert(QStringLiteral("performance") + s, QStringLiteral("1h0%1'17''").arg(k + r));
                        l.insert(QStringLiteral("nomprenom") + s,
                                 nomPrenom(c) +
                                     (c.nationalite.isEmpty() ? QString() : QLatin1Char(' ') + c.nationalite));
                        l.insert(QStringLiteral("categoriesexe") + s, c.categorie + c.sexe);
                        l.insert(QStringLiteral("licence") + s, c.licence);
                    }
                lignes << l;
            }
        out << Impression{
            detail ? QStringLiteral("crptResultat_Ekiden, détaillé") : QStringLiteral("crptResultat_Ekiden, simple"),
            QStringLiteral("crptResultat_Ekiden"),
            [detail](ReportDesign &e) {
                e.setSuppress(QStringLiteral("Section10"), detail);
                e.setSuppress(QStringLiteral("Section13"), !detail);
                e.setSuppress(QStringLiteral("Section14"), !detail);
            },
            {{QStringLiteral("tTitre"),
              {titres({QStringLiteral("Résultats : ") + kEkiden + QStringLiteral(" après le 2ème parcours (") +
                           parcours.at(0) + QStringLiteral(" - ") + parcours.at(1) + QLatin1Char(')'),
                       QStringLiteral("10:15")})}},
             {QStringLiteral("tImprime1"), lignes}}};
    }
    {
        QList<Ligne> lignes;
        for (int e = 0; e < 3; ++e)
            for (int r = 0; r < 6; ++r) {
                const Athlete &c = a.at((r + e) % 6);
                Ligne l = identite(c);
                l.insert(QStringLiteral("INDICEEQUIPE"), e == 1 ? 2 : 1);
                l.insert(QStringLiteral("NOMEQUIPE"), equipeEkiden(e));
                l.insert(QStringLiteral("noclubequipe"), QStringLiteral("092012"));
                l.insert(QStringLiteral("categorieequipe"), QStringLiteral("SE"));
                l.insert(QStringLiteral("sexeequipe"), QStringLiteral("M"));
                l.insert(QStringLiteral("TYPEPARTICIPANT"), QStringLiteral("ENTREPRISE"));
                l.insert(QStringLiteral("DOSSARD"), 101 + 10 * e + r);
                l.insert(QStringLiteral("NOEQUIPE"), e + 1);
                l.insert(QStringLiteral("NomPrenom"),
                         nomPrenom(c) + (c.nationalite.isEmpty() ? QString() : QLatin1Char(' ') + c.nationalite));
                l.insert(QStringLiteral("Equipe"), equipeEkiden(e));
                l.insert(QStringLiteral("ordre"), QString::number(r + 1) + QStringLiteral(" :"));
                l.insert(QStringLiteral("nomcourse"), parcours.at(r));
                lignes << l;
            }
        out << sansFaconnage(QStringLiteral("crptEngagement_Ek"),
                             {QStringLiteral("Engagements - ") + kEkiden,
                              QStringLiteral("Six relais, départ et arrivée devant l'hôtel de ville")},
                             lignes);
    }
    return out;
}

// --- lap details ------------------------------------------------------------

QList<Impression> detailsTours()
{
    QList<Impression> out;
    for (const bool vitesse : {true, false}) {
        QList<Ligne> lignes;
        const QList<Athlete> a = athletes();
        int noResultat = 0;
        QHash<QString, int> parCategorie;
        int place = 0;
        for (const Athlete &c : a.mid(0, 6) + a.mid(6, 6)) {
            ++noResultat;
            const int tours = 23 - noResultat; // laps run: rows of 12, 11, ...
            const int lignesResultat = tours / 2 + 1;
            ++place;
            const QString cle = c.categorie + c.sexe;
            const int parCat = c.hc ? 0 : ++parCategorie[cle];
            for (int r = 0; r < lignesResultat; ++r) {
                Ligne l = identite(c);
                l.insert(QStringLiteral("noresultat"), noResultat);
                l.insert(QStringLiteral("notour"), r + 1);
                l.insert(QStringLiteral("place"), c.hc ? QStringLiteral("HC") : QString::number(place));
                l.insert(QStringLiteral("performancecumul"), QStringLiteral("%1km%2").arg(75 - noResultat).arg(580));
                l.insert(QStringLiteral("nomequipe"), equipe(c));
                l.insert(QStringLiteral("allure"), vitesse ? QStringLiteral("12,6") : QStringLiteral("4'46''"));
                l.insert(QStringLiteral("placecateg"), c.hc ? QStringLiteral("HC") : QString::number(parCat));
                for (int k = 0; k < 2; ++k) {
                    const int tour = k == 0 ? r + 1 : lignesResultat + r + 1;
                    if (tour > tours)
                        continue;
                    const QString s = QString::number(k);
                    l.insert(QStringLiteral("libtour") + s, QStringLiteral("Tour n° %1").arg(tour));
                    l.insert(QStringLiteral("performance") + s,
                             QStringLiteral("1h%1'17''").arg(tour % 60, 2, 10, QLatin1Char('0')));
                    l.insert(QStringLiteral("allure") + s, vitesse ? QStringLiteral("12,6") : QStringLiteral("4'46''"));
                    l.insert(QStringLiteral("cumul") + s, QStringLiteral("%1km%2").arg(tour * 3).arg(580));
                }
                lignes << l;
            }
        }
        const QString unite = vitesse ? QStringLiteral("km/h") : QStringLiteral("tp/1000");
        out << Impression{vitesse ? QStringLiteral("crptResultat_Detail, km/h")
                                  : QStringLiteral("crptResultat_Detail, tp/1000"),
                          QStringLiteral("crptResultat_Detail"),
                          [unite](ReportDesign &e) {
                              for (const char *t : {"Texte18", "Texte5", "Texte10"})
                                  e.SetText(QLatin1String(t), unite);
                          },
                          {{QStringLiteral("tTitre"),
                            {titres({QStringLiteral("Résultats course en durée - 24 heures de Boulogne-Billancourt"),
                                     QStringLiteral("lg du tour : 3580 m"),
                                     QStringLiteral("Boucle du parc, ravitaillement au kilomètre 2"),
                                     QStringLiteral("10:00"), QStringLiteral("24:00:00")})}},
                           {QStringLiteral("tImprime1"), lignes}}};
    }
    return out;
}

// --- entries and labels -----------------------------------------------------

QList<Ligne> lignesEngagements(bool sautPage, bool etiquettes)
{
    QList<Ligne> lignes;
    for (const Athlete &a : athletes().mid(0, 12)) {
        Ligne l = identite(a);
        l.insert(QStringLiteral("Equipe"), equipe(a));
        l.insert(QStringLiteral("TYPEENGAGEMENT"), QStringLiteral("E"));
        l.insert(QStringLiteral("HC"), a.hc ? QStringLiteral("Oui") : QString(""));
        l.insert(QStringLiteral("NOMEPREUVE"), kEpreuve);
        l.insert(QStringLiteral("NOENGAGEMENT"), a.dossard);
        l.insert(QStringLiteral("COMMENTAIRE"), QStringLiteral("Retrait des dossards au gymnase Paul-Souriau"));
        l.insert(QStringLiteral("TYPEPARTICIPANT"), QStringLiteral("CLUB"));
        l.insert(QStringLiteral("COTISATIONPAYE"), a.hc ? QStringLiteral("Non") : QStringLiteral("Oui"));
        l.insert(QStringLiteral("CERTIFMEDICALFOURNI"), QStringLiteral("Non"));
        l.insert(QStringLiteral("INVITE"), a.hc ? QStringLiteral("Oui") : QStringLiteral("Non"));
        l.insert(QStringLiteral("commentaireengagement"),
                 QStringLiteral("Certificat médical à présenter au retrait du dossard, licence de l'an dernier"));
        l.insert(QStringLiteral("CODEPOSTAL"), QStringLiteral("92100"));
        l.insert(QStringLiteral("ADRESSE1"), QStringLiteral("Résidence Les Jardins de l'Île Saint-Germain, bât. C"));
        l.insert(QStringLiteral("ADRESSE2"), QStringLiteral("127 boulevard Jean-Jaurès prolongé"));
        l.insert(QStringLiteral("VILLE"), QStringLiteral("BOULOGNE-BILLANCOURT CEDEX"));
        if (etiquettes)
            l.insert(QStringLiteral("dossardtxt"), QString::number(a.dossard));
        else
            l.insert(QStringLiteral("sautpageequipe"), sautPage ? -1 : 0);
        lignes << l;
    }
    return lignes;
}

void libelleTotal(ReportDesign &e, const QString &texte)
{
    e.SetText(QStringLiteral("Texte27"), texte);
    const reports::ReportObject *libelle = e.object(QStringLiteral("Texte27"));
    const int largeur = reports::textWidth(libelle->font, texte);
    e.setWidth(QStringLiteral("Texte27"), largeur + largeur / 8 + 60);
    e.setLeft(QStringLiteral("Champ8"), libelle->left + libelle->width);
    const reports::ReportObject *compte = e.object(QStringLiteral("Champ8"));
    e.setLeft(QStringLiteral("Champ25"), compte->left + compte->width);
}

QList<Impression> engagements()
{
    QList<Impression> out;
    struct Variante {
        QString nom;
        QString etat;
        QString titre;
        QString total; // empty: the design's own
        QString equipe;
        bool groupe;
        bool sautPage;
    };
    const QList<Variante> variantes = {
        {QStringLiteral("CrptEngagement_Ind, une épreuve"), QStringLiteral("CrptEngagement_Ind"),
         QStringLiteral("Engagements : ") + kEpreuve, QStringLiteral("Nombre d'engagés :"),
         QStringLiteral("Equipe (avec n°)"), false, false},
        {QStringLiteral("CrptEngagement_Ind, par équipe, une page par équipe"), QStringLiteral("CrptEngagement_Ind"),
         QStringLiteral("Engagements :  sur la compétition"), QStringLiteral("Nombre d'engagés :"),
         QStringLiteral("Club / Equipe"), true, true},
        {QStringLiteral("CrptEngagement_Ind, engagés absents des résultats"), QStringLiteral("CrptEngagement_Ind"),
         QStringLiteral("Engagés non présents dans les résultats :") + kEpreuve,
         QStringLiteral("Nombre d'engagés non présents dans les résultats :"), QStringLiteral("Club / Equipe"), true,
         false},
        {QStringLiteral("CrptEngagement_Ind_Affich"), QStringLiteral("CrptEngagement_Ind_Affich"),
         QStringLiteral("Engagements : ") + kEpreuve, QString(), QStringLiteral("Equipe (avec n°)"), false, false},
        {QStringLiteral("CrptEngagement_Ind_Affich, par équipe"), QStringLiteral("CrptEngagement_Ind_Affich"),
         QStringLiteral("Engagements :  sur la compétition"), QString(), QStringLiteral("Club / Equipe"), true, true},
        {QStringLiteral("crptEngagement_Ind_Litige"), QStringLiteral("crptEngagement_Ind_Litige"),
         QStringLiteral("Litiges : ") + kEpreuve, QString(), QStringLiteral("Club / Equipe"), true, false}};
    for (const Variante &v : variantes)
        out << Impression{v.nom,
                          v.etat,
                          [v](ReportDesign &e) {
                              if (!v.total.isEmpty())
                                  libelleTotal(e, v.total);
                              e.setFormula(QStringLiteral("Rupture"), v.sautPage
                                                                          ? QStringLiteral("{tImprime1.EQUIPE}")
                                                                          : QStringLiteral("{tImprime1.NOMEPREUVE}"));
                              e.SetText(QStringLiteral("Texte8"), v.equipe);
                              e.SetText(QStringLiteral("Texte19"), v.equipe);
                              e.setSuppress(QStringLiteral("Section1"), !v.groupe);
                              e.setSuppress(QStringLiteral("Section5"), v.groupe);
                              e.setSuppress(QStringLiteral("Section8"), v.sautPage);
                              e.setSuppress(QStringLiteral("Section6"), !v.sautPage);
                          },
                          {{QStringLiteral("tTitre"), {titres({v.titre})}},
                           {QStringLiteral("tImprime1"), [v] {
                                QList<Ligne> l = lignesEngagements(v.sautPage, false);
                                if (v.sautPage)
                                    std::stable_sort(l.begin(), l.end(), [](const Ligne &a, const Ligne &b) {
                                        return a.value(QStringLiteral("Equipe")).toString() <
                                               b.value(QStringLiteral("Equipe")).toString();
                                    });
                                return l;
                            }()}}};
    const QStringList etiquettes = {QStringLiteral("crptEtiquette_2_7"),    QStringLiteral("crptEtiquette_2_8"),
                                    QStringLiteral("crptEtiquette_3_7"),    QStringLiteral("crptEtiquette_3_8"),
                                    QStringLiteral("crptEtiquette_3_8_M1"), QStringLiteral("crptEtiquette_3_7_M1"),
                                    QStringLiteral("crptEtiquette_2_7_M1")};
    for (const QString &etat : etiquettes)
        for (quint8 sorte = 0; sorte <= 3; ++sorte)
            out << Impression{
                QStringLiteral("%1, étiquettes de sorte %2").arg(etat).arg(sorte),
                etat,
                [sorte](ReportDesign &e) { printing::EtiquettesEngagement::FaconnerEtiquettes(e, sorte, 10); },
                {{QStringLiteral("tImprime1"), lignesEngagements(false, true)}}};
    {
        QList<Ligne> equipes;
        const QStringList noms = {kClubBoulogne, kClubBoulogne, kRueil, kNanterre,
                                  QStringLiteral("ENTENTE ATHLÉTIQUE DE SAINT-GERMAIN-EN-LAYE ET DU PECQ")};
        for (qsizetype i = 0; i < noms.size(); ++i) {
            Ligne l;
            l.insert(QStringLiteral("NOEQUIPE"), i + 1);
            l.insert(QStringLiteral("NOCOMPETITION"), 1);
            l.insert(QStringLiteral("NODEPT"), QStringLiteral("092"));
            l.insert(QStringLiteral("NOLIGUE"), QStringLiteral("IDF"));
            l.insert(QStringLiteral("NOCLUB"), QStringLiteral("0920%1").arg(12 + i));
            l.insert(QStringLiteral("NOMEQUIPE"), noms.at(i));
            l.insert(QStringLiteral("INDICEEQUIPE"), i == 1 ? 2 : 1);
            l.insert(QStringLiteral("TYPEPARTICIPANT"), QStringLiteral("ENTREPRISE"));
            l.insert(QStringLiteral("CLASSEMENTEQ"), i == 3 ? QStringLiteral("Oui") : QString(""));
            equipes << l;
        }
        out << sansFaconnage(QStringLiteral("crptEquipe_Ind"), {QStringLiteral("Liste des équipes")}, equipes);
    }
    return out;
}

// --- qualification, placing table, records, podiums, jury, transfers ---------

QList<Impression> autres()
{
    const QList<Athlete> a = athletes().mid(0, 8);
    QList<Impression> out;
    {
        Ligne course;
        course.insert(QStringLiteral("NOCOURSE"), 1);
        course.insert(QStringLiteral("NOMCOURSE"), kCourse);
        course.insert(QStringLiteral("NomEpreuve"), kEpreuve);
        course.insert(
            QStringLiteral("condqualif"),
            QStringLiteral("Qualifiés : les 20 premiers de chaque catégorie et les 5 premières équipes "
                           "complètes ; les athlètes étrangers sont qualifiés dans la limite de 2 par équipe."));
        course.insert(QStringLiteral("nbequipesq"), 3);
        QList<Ligne> individuels;
        int place = 0;
        for (const Athlete &c : a) {
            if (!classe(c))
                continue;
            Ligne l = identite(c);
            l.insert(QStringLiteral("NOCOURSE"), 1);
            l.insert(QStringLiteral("PLACE"), ++place);
            l.insert(QStringLiteral("NOMEQUIPE"), c.club);
            l.insert(QStringLiteral("INDICEEQUIPE"), c.indice);
            l.insert(QStringLiteral("PERFORMANCE"), c.performance);
            l.insert(QStringLiteral("QUALIF"), QStringLiteral("qi"));
            individuels << l;
        }
        QList<Ligne> equipes;
        const QStringList noms = {kClubBoulogne, kClubBoulogne, kRueil};
        for (int i = 0; i < 3; ++i) {
            Ligne l;
            l.insert(QStringLiteral("NOCOURSE"), 1);
            l.insert(QStringLiteral("PLACE"), i + 1);
            l.insert(QStringLiteral("NOMEQUIPE"), noms.at(i));
            l.insert(QStringLiteral("INDICEEQUIPE"), i == 1 ? 2 : 1);
            l.insert(QStringLiteral("LIGUEDEPT"), QStringLiteral("IDF / 092"));
            l.insert(QStringLiteral("libPerfcumul"), QStringLiteral("Nb points"));
            l.insert(QStringLiteral("cumul"), QStringLiteral("%1 pt").arg(41 + 5 * i));
            l.insert(QStringLiteral("DETAILC"), QStringLiteral("1 (1234), 4 (1262), 9 (1301), 12 (1420), 15 (1422)"));
            // Members who do not score print on a line of their own.
            if (i == 0)
                l.insert(QStringLiteral("DETAILNC"), QStringLiteral("21 (1503), 34 (1640)"));
            l.insert(QStringLiteral("QUALIF"), QStringLiteral("qe"));
            equipes << l;
        }
        out << Impression{
            QStringLiteral("crptQualif"),
            QStringLiteral("crptQualif"),
            [](ReportDesign &e) {
                e.setSuppress(QStringLiteral("Section1"), true);
                e.setSuppress(QStringLiteral("Section3"), false);
                e.setSuppress(QStringLiteral("Section11"), false);
                e.setSuppress(QStringLiteral("Section12"), false);
                e.SetText(QStringLiteral("Texte8"), QStringLiteral("Nom de l'équipe + n°"));
            },
            {{QStringLiteral("tTitre"), {titres({QStringLiteral("Qualification sur la course : ") + kCourse})}},
             {QStringLiteral("tImprime1"), {course}},
             {QStringLiteral("tImprime12"), individuels},
             {QStringLiteral("tImprime2"), equipes}}};
    }
    {
        QList<Ligne> lignes;
        for (const Athlete &c : a) {
            Ligne l;
            l.insert(QStringLiteral("CODEAPPEL"), QStringLiteral("SEMI"));
            l.insert(QStringLiteral("NOLICENCE"), c.licence.toInt());
            l.insert(QStringLiteral("NODEPT"), c.dept);
            l.insert(QStringLiteral("NOLIGUE"), c.ligue);
            l.insert(QStringLiteral("NOCLUB"), c.noclub);
            l.insert(QStringLiteral("NOMCLUB"), c.club);
            l.insert(QStringLiteral("CATEGORIE"), c.categorie);
            l.insert(QStringLiteral("SEXE"), c.sexe);
            l.insert(QStringLiteral("NOMCOMPETITION"),
                     QStringLiteral("Semi-marathon international de Rueil-Malmaison"));
            l.insert(QStringLiteral("LIEUCOMPETITION"), QStringLiteral("Rueil-Malmaison"));
            l.insert(QStringLiteral("CRITEREVALID"), QStringLiteral("C1?"));
            l.insert(QStringLiteral("PERFORMANCE"), classe(c) ? c.performance : QStringLiteral("1h12'00''"));
            l.insert(QStringLiteral("DEBUTCOMPETITION"), QDate(2025, 1, 12));
            l.insert(QStringLiteral("NOM"), c.nom);
            l.insert(QStringLiteral("PRENOM"), c.prenom);
            l.insert(QStringLiteral("ANNEENAISSANCE"), c.annee);
            l.insert(QStringLiteral("NATIONALITE"), c.nationalite);
            l.insert(QStringLiteral("NOMCOURSE"), QStringLiteral("Semi-marathon - championnat de France"));
            l.insert(QStringLiteral("PLACE"), 12);
            l.insert(QStringLiteral("QUALIF"), QStringLiteral("Q"));
            l.insert(QStringLiteral("minima"), QStringLiteral("1h15'00''"));
            lignes << l;
        }
        out << Impression{QStringLiteral("crptQualifiable"),
                          QStringLiteral("crptQualifiable"),
                          [](ReportDesign &) {},
                          {{QStringLiteral("tTitre"),
                            {Ligne{{QStringLiteral("titre1"), QStringLiteral("Gestion des qualifiables")},
                                   {QStringLiteral("titre2"), QStringLiteral("Niveau Interrégional")},
                                   {QStringLiteral("titre3"),
                                    QStringLiteral("C1 : performance réalisée sur une course classante du calendrier "
                                                   "fédéral ; ? : à vérifier par la commission des courses hors "
                                                   "stade avant la clôture des engagements.")}}}},
                           {QStringLiteral("tImprime1"), lignes}}};
    }
    {
        QList<Ligne> lignes;
        const QStringList noms = {kClubBoulogne, kClubBoulogne, kRueil, kNanterre};
        for (int i = 0; i < 4; ++i) {
            Ligne l;
            l.insert(QStringLiteral("NOEQUIPE"), i + 1);
            l.insert(QStringLiteral("NOMEQUIPE"), noms.at(i));
            l.insert(QStringLiteral("INDICEEQUIPE"), i == 1 ? 2 : 1);
            l.insert(QStringLiteral("PLACE"), i + 1);
            l.insert(QStringLiteral("point"), 180 - 20 * i);
            l.insert(QStringLiteral("detailc"),
                     QStringLiteral("50 (1), 45 (2), 40 (3), 36 (4), 32 (5), 29 (6), 26 (7), 23 (8), 20 (9), 18 (10)"));
            lignes << l;
        }
        out << sansFaconnage(QStringLiteral("crptStatPT"),
                             {QStringLiteral("Classement par points et par équipes"),
                              QStringLiteral("Semi-marathon des Hauts-de-Seine - hommes et femmes")},
                             lignes);
    }
    {
        QList<Ligne> lignes;
        for (int i = 0; i < 4; ++i) {
            const Athlete &c = a.at(i);
            Ligne l;
            l.insert(QStringLiteral("NORECORDATHLETE"), i + 1);
            l.insert(QStringLiteral("PERFORMANCEREF"), QStringLiteral("1h03'12''"));
            l.insert(QStringLiteral("RECORD"), QStringLiteral("Record départemental des Hauts-de-Seine"));
            l.insert(QStringLiteral("CATEGORIERECORD"), c.categorie);
            l.insert(QStringLiteral("NOMREF"), QStringLiteral("VAN DER MEERSCH-LACROIX"));
            l.insert(QStringLiteral("PRENOMREF"), QStringLiteral("Jean-Christophe"));
            l.insert(QStringLiteral("LIBRECORD"), QStringLiteral("Semi-marathon - record des masters hommes"));
            // The records' print writes the first name after the name.
            l.insert(QStringLiteral("NOM"), nomPrenom(c));
            l.insert(QStringLiteral("PRENOM"), c.prenom);
            l.insert(QStringLiteral("CATEGORIE"), c.categorie);
            l.insert(QStringLiteral("SEXE"), c.sexe);
            l.insert(QStringLiteral("NATIONALITE"), c.nationalite);
            l.insert(QStringLiteral("NODEPT"), c.dept);
            l.insert(QStringLiteral("NOLIGUE"), c.ligue);
            l.insert(QStringLiteral("NomClub"), c.club);
            l.insert(QStringLiteral("NomEpreuve"), QStringLiteral("Semi-marathon des Hauts-de-Seine"));
            l.insert(QStringLiteral("CodeAppel"), QStringLiteral("SEMI"));
            l.insert(QStringLiteral("Recordegalite"), i == 1 ? -1 : 0);
            l.insert(QStringLiteral("Performance"), c.performance);
            lignes << l;
        }
        out << sansFaconnage(QStringLiteral("crptRecord"), {QStringLiteral("Détection des records")}, lignes);
    }
    for (const bool ekiden : {false, true}) {
        QList<Ligne> lignes;
        const QStringList titresPlaces = {QStringLiteral("Champion départemental"),
                                          QStringLiteral("Vice-champion départemental"),
                                          QStringLiteral("Troisième du championnat départemental")};
        for (int i = 0; i < 6; ++i) {
            const Athlete &c = a.at(i);
            Ligne l;
            l.insert(QStringLiteral("NIVEAUPODIUM"),
                     i < 3 ? QStringLiteral("Départemental - Seniors hommes - Hauts-de-Seine")
                           : QStringLiteral("Régional - Masters hommes - Île-de-France"));
            l.insert(QStringLiteral("LIBPODIUM"), titresPlaces.at(i % 3));
            l.insert(QStringLiteral("NoLigue"), c.ligue);
            l.insert(QStringLiteral("NoDept"), c.dept);
            l.insert(QStringLiteral("NomClub"), ekiden ? QString() : c.club);
            l.insert(QStringLiteral("Nom"), ekiden ? equipe(c) : c.nom);
            l.insert(QStringLiteral("Prenom"), ekiden ? QString() : c.prenom);
            l.insert(QStringLiteral("Nationalite"), ekiden ? QString() : c.nationalite);
            l.insert(QStringLiteral("Performance"), classe(c) ? c.performance : QStringLiteral("1h19'59''"));
            l.insert(QStringLiteral("NomCourse"), kCourse);
            l.insert(QStringLiteral("listerupt"), 1);
            l.insert(QStringLiteral("nomrupt"), ekiden ? kEkiden : kCourse);
            l.insert(QStringLiteral("typegestionpodium"), ekiden ? 2 : 1);
            lignes << l;
        }
        out << Impression{ekiden ? QStringLiteral("crptPodium, Ekiden") : QStringLiteral("crptPodium"),
                          QStringLiteral("crptPodium"),
                          [ekiden](ReportDesign &e) {
                              e.setSuppress(QStringLiteral("Section4"), ekiden);
                              e.setSuppress(QStringLiteral("Section5"), ekiden);
                          },
                          {{QStringLiteral("tTitre"), {titres({QStringLiteral("Détection des podiums")})}},
                           {QStringLiteral("tImprime12"), lignes}}};
    }
    {
        QList<Ligne> lignes;
        const QStringList fonctions = {QStringLiteral("Juge-arbitre des courses hors stade"),
                                       QStringLiteral("Chronométreur électronique"),
                                       QStringLiteral("Officiel logistique et sécurité")};
        for (int i = 0; i < 6; ++i) {
            const Athlete &c = a.at(i);
            Ligne l;
            l.insert(QStringLiteral("NOJURY"), i + 1);
            l.insert(QStringLiteral("nolicence"), c.licence);
            l.insert(QStringLiteral("NOCLUB"), c.noclub);
            l.insert(QStringLiteral("NOLIGUE"), c.ligue);
            l.insert(QStringLiteral("NOM"), c.nom);
            l.insert(QStringLiteral("PRENOM"), c.prenom);
            l.insert(QStringLiteral("FONCTION"), fonctions.at(i % 3));
            l.insert(QStringLiteral("SOUSDOMAINE"), QStringLiteral("Courses hors stade et cross-country"));
            l.insert(QStringLiteral("QUALITE"), QStringLiteral("Fédéral"));
            l.insert(QStringLiteral("DATEJURY"), QDate(2025, 1, 12));
            l.insert(QStringLiteral("NOMCLUB"), c.club);
            lignes << l;
        }
        out << sansFaconnage(QStringLiteral("crptJury"), {QStringLiteral("Liste des jurys de la compétition")}, lignes);
    }
    {
        QList<Ligne> lignes;
        for (int i = 0; i < 6; ++i) {
            const Athlete &c = a.at(i);
            Ligne l;
            l.insert(QStringLiteral("NomCompetition"),
                     QStringLiteral("Championnat départemental de cross-country des Hauts-de-Seine"));
            l.insert(QStringLiteral("Ville"), QStringLiteral("Boulogne-Billancourt"));
            l.insert(QStringLiteral("Jour"), QStringLiteral("12/01/2025"));
            l.insert(QStringLiteral("NoClub"), c.noclub);
            l.insert(QStringLiteral("NomClub"), c.club.left(43));
            l.insert(QStringLiteral("NoLicence"), c.licence);
            l.insert(QStringLiteral("Athlete"), nomPrenom(c).left(30));
            l.insert(QStringLiteral("NoCategorie"), c.categorie + c.sexe);
            l.insert(QStringLiteral("DateMutation"), QDate(2024, 9, 1));
            l.insert(QStringLiteral("CodeEtranger"), i < 3 ? 1 : 2);
            l.insert(QStringLiteral("DateCarteSejour"), QDate(2026, 8, 31));
            l.insert(QStringLiteral("nationalite"), QStringLiteral("MAR"));
            l.insert(QStringLiteral("Rupture"), i < 2 ? 1 : 3);
            l.insert(QStringLiteral("LibRupture"),
                     i < 2 ? QStringLiteral("Français mutés") : QStringLiteral("Etrangers non mutés"));
            l.insert(QStringLiteral("LibCodeEtanger"),
                     i < 2 ? QString("")
                           : QStringLiteral("Code %1 : étranger résidant en France depuis plus de cinq ans")
                                 .arg(i < 3 ? 1 : 2));
            lignes << l;
        }
        out << Impression{QStringLiteral("crptStatListeMute"),
                          QStringLiteral("crptStatListeMute"),
                          [](ReportDesign &) {},
                          {{QStringLiteral("tStat"), lignes}}};
    }
    return out;
}

// --- statistics -------------------------------------------------------------

// The statistics lay their columns out as they prepare them: they are
// printed through their own preparations, on a working database of the
// long-name competition.
struct BaseStatistiques {
    QTemporaryDir dossier;
    Database db;
    ScriptedInteraction ui;
    std::unique_ptr<printing::cImpression> moteur;
    qint32 competition = 0;

    BaseStatistiques()
    {
        const QString chemin = dossier.filePath(QStringLiteral("Vindar.db"));
        schema::createDatabase(chemin);
        db.open(chemin);
        moteur = std::make_unique<printing::cImpression>(ui, dossier.filePath(QStringLiteral("base/POSTEImpr.db")));
        db.exec(QStringLiteral("INSERT INTO tCompetition (NomCompetition, LieuCompetition, DebutCompetition, "
                               "TitreCompetition, Organisateur) VALUES (?, ?, '2025-01-12', ?, ?)"),
                {QStringLiteral("Championnat départemental de cross-country et de courses hors stade des "
                                "Hauts-de-Seine"),
                 QStringLiteral("Boulogne-Billancourt, parc départemental de l'Île Saint-Germain"),
                 QStringLiteral("Qualificatif pour les championnats régionaux d'Île-de-France"),
                 QStringLiteral("Athlétic Club de Boulogne-Billancourt et comité départemental d'athlétisme")});
        competition = nouveau();
        db.exec(QStringLiteral("INSERT INTO tNiveauPoint (Niveau, Point) VALUES ('A', 10), ('B', 5)"));
        const qint32 epreuve =
            inserer(QStringLiteral("INSERT INTO tEpreuveCompetitionInd (NoCompetition, NomEpreuve) VALUES (?, ?)"),
                    {competition, kEpreuve});
        const QStringList courses = {kCourse, kCourse2, QStringLiteral("Cross long des seniors et des masters"),
                                     QStringLiteral("Course des jeunes - benjamins et minimes")};
        QList<qint32> noCourses;
        for (qsizetype i = 0; i < courses.size(); ++i)
            noCourses << inserer(QStringLiteral("INSERT INTO tCourse (NoEpreuveCompetitionInd, NomCourse, "
                                                "OrdreEdit) VALUES (?, ?, ?)"),
                                 {epreuve, courses.at(i), i + 1});
        QHash<QString, qint32> equipes;
        const QList<Athlete> tous = athletes();
        int dossard = 0;
        for (const Athlete &a : tous) {
            const QString cle = equipe(a);
            if (!equipes.contains(cle))
                equipes.insert(cle, inserer(QStringLiteral("INSERT INTO tEquipe (NoCompetition, NomEquipe, "
                                                           "IndiceEquipe, NoLigue, NoDept, TypeParticipant) VALUES "
                                                           "(?, ?, ?, ?, ?, ?)"),
                                            {competition, a.club, a.indice, a.ligue, a.dept,
                                             a.indice == 1 ? QStringLiteral("ENTREPRISE") : QStringLiteral("CLUB")}));
            ++dossard;
            const qint32 athlete = inserer(
                QStringLiteral("INSERT INTO tAthlete (NoCompetition, Nom, Prenom, Categorie, Sexe, CodeEtranger, "
                               "NoLigue, NoDept) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {competition, a.nom, a.prenom, a.categorie, a.sexe,
                 a.nationalite.isEmpty() ? QVariant() : QVariant(dossard % 3), a.ligue, a.dept});
            const qint32 engagement = inserer(QStringLiteral("INSERT INTO tEngagement_Individuel "
                                                             "(NoEpreuveCompetition, NoAthlete, NoEquipe, Dossard) "
                                                             "VALUES (?, ?, ?, ?)"),
                                              {epreuve, athlete, equipes.value(cle), a.dossard});
            db.exec(QStringLiteral("INSERT INTO tResultat (NoEngagement, NoCourse, Place, Performance, NiveauRes, "
                                   "Qualif) VALUES (?, ?, ?, ?, ?, ?)"),
                    {engagement, noCourses.at(dossard % courses.size()), classe(a) ? QVariant(dossard) : QVariant(),
                     a.performance, dossard % 2 ? QStringLiteral("A") : QStringLiteral("B"),
                     dossard % 3 == 0   ? QStringLiteral("qi")
                     : dossard % 3 == 1 ? QStringLiteral("qe")
                                        : QString()});
        }
    }

    qint32 inserer(const QString &sql, const QVariantList &valeurs)
    {
        db.exec(sql, valeurs);
        return nouveau();
    }
    qint32 nouveau() { return db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toInt(); }
};

QList<LongNamePrint> statistiques()
{
    const auto base = std::make_shared<BaseStatistiques>();
    using printing::TypeImpression;
    const QList<std::pair<TypeImpression, QString>> sortes = {
        {TypeImpression::StatEngageEpreuve, QStringLiteral("engagés par épreuve")},
        {TypeImpression::StatEngageEquipe, QStringLiteral("engagés par équipe")},
        {TypeImpression::StatArrivantCourse, QStringLiteral("arrivants par course")},
        {TypeImpression::StatArrivantEquipe, QStringLiteral("arrivants par équipe")},
        {TypeImpression::StatChallengeCourse, QStringLiteral("étrangers, mutés et challenges par course")},
        {TypeImpression::StatChallengeEquipe, QStringLiteral("étrangers, mutés et challenges par équipe")},
        {TypeImpression::StatNiveau, QStringLiteral("niveaux")},
        {TypeImpression::StatQualifiable, QStringLiteral("qualifiables")}};
    QList<LongNamePrint> out;
    for (const auto &[code, nom] : sortes) {
        printing::PrintRequest demande = printing::PrintRequest::of(code);
        demande.noCompetition = base->competition;
        const bool qualifiables = code == TypeImpression::StatQualifiable;
        const QString etat = qualifiables ? QStringLiteral("crptStat_Qualifiable") : QStringLiteral("CrptStat_Categ");
        auto preparer = [base, demande, qualifiables](ReportDesign &e) {
            if (qualifiables)
                competition::PreparerStatQualifiable(base->db, *base->moteur, demande, e);
            else
                competition::PreparerStatistiques(base->db, *base->moteur, demande, e);
        };
        const std::shared_ptr<ReportDesign> design = ReportDesign::loadNamed(etat);
        preparer(*design);
        out << LongNamePrint{etat + QStringLiteral(", ") + nom, etat, preparer,
                             ReportData::load(base->moteur->base().bdd(), design->tablesRead())};
    }
    return out;
}

} // namespace

QList<LongNamePrint> longNamePrints()
{
    QList<LongNamePrint> out;
    for (const QList<Impression> &famille : {resultats(), ekiden(), detailsTours(), engagements(), autres()})
        for (const Impression &i : famille)
            out << construire(i);
    out += statistiques();
    return out;
}

} // namespace qp::test
